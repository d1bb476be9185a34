// The thermal-installations page: on the left the tree of the open audit's thermal installations under
// "Edificio Objeto", kind after kind, each with the icon of its kind; on the right the header strip, the
// installation's detail panel and the bar whose "Modificar" stores the panel into the selected installation.
// Loading the module registers the page class with the host ("Tarvo.paneles.hojaClima.HojaClima").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

class wxBitmap;
class wxImageList;
class wxTreeEvent;

namespace Tarvo::models {
class InstalacionTermica;
}
namespace Tarvo::paneles::instalacionesTermicas::vistaDetalle {
class VistaDetalle;
}
namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::hojaClima {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

// The thirteen icon files of the tree, in the order of their indices: the building, then the twelve kinds.
// Each is a list of path components under DirectorioImagenes.
const std::vector<std::vector<std::string>>& archivosIconos();

// An icon file as a tree shows it: scaled to 14 × 14; a blank, transparent square when the file is missing or
// cannot be read, so that the icons after it keep their indices.
wxBitmap iconoArbol(const std::string& ruta);

// What a section tree starts from at every rebuild: emptied, with its diccElementos, then the root
// "Edificio Objeto" in black and bold with the open project's icon (normal state). Answers the root.
wxTreeItemId empezarArbol(controlesBase::arbolFoco::ArbolFoco* arbol);
// A record's item under the root: its stored name, dark blue (0, 64, 128) and bold, the icon given (normal
// state), recorded in diccElementos under the record's id.
wxTreeItemId anadirRegistro(controlesBase::arbolFoco::ArbolFoco* arbol, const wxTreeItemId& raiz,
                            const librerias::ormLigero::models::Model& registro, int icono);

class HojaClima : public controlesBase::lienzoBase::LienzoBase,
                  public anfitrion::PaginaTarvo,
                  public instalacionesTermicas::barraAcciones::PaginaSeccion {
public:
    using Instalaciones = std::vector<std::shared_ptr<models::InstalacionTermica>>;

    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    HojaClima(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
              const wxString& name);
    ~HojaClima() override;

    // The section protocol.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) override;
    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<librerias::ormLigero::models::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbolInstalacionesTermicas; }

    void OnArbolInstalacionesTermicas(wxTreeEvent& event);

    // The notebook caption, "CA - Descripción instalalaciones" translated.
    std::string nombre() const override { return nombre_; }
    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the window the host built the page under; not owned
    controlesBase::arbolFoco::ArbolFoco* arbolInstalacionesTermicas = nullptr;
    instalacionesTermicas::vistaDetalle::VistaDetalle* vistaDetalle = nullptr;
    instalacionesTermicas::barraAcciones::BarraAcciones* barraAcciones = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;
    std::unique_ptr<wxImageList> iconosArbol;  // owned; the tree only refers to it
    std::vector<wxTreeItemId> elementosArbol;  // the installation items of the last fill, in order

    // The installations of each kind at the last fill, in the order of the kinds.
    Instalaciones ACS, calefaccion, refrigeracion, mixto2, mixto3, contribuciones, iluminacion, ventilacion,
        ventiladores, bombas, torresRefrigeracion, clima;

private:
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);

    std::string nombre_;
    bool reconstruyendo_ = false;  // the tree's own events during a rebuild are not selections
};

}  // namespace Tarvo::paneles::hojaClima
