// The thermal-installations page: on the left the tree of the open audit's thermal installations under
// "Edificio Objeto", kind after kind, each with the icon of its kind; on the right the header strip, the
// installation's detail panel and the bar whose "Modificar" stores the panel into the selected installation.
// Loading the module registers the page class with the host ("Tarvo.paneles.hojaClima.HojaClima").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"
#include "Tarvo/paneles/paginaRegistros.h"

class wxTreeEvent;

namespace Tarvo::models {
class InstalacionTermica;
}
namespace Tarvo::paneles::instalacionesTermicas::vistaDetalle {
class VistaDetalle;
}

namespace Tarvo::paneles::hojaClima {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

// The thirteen icon files of the tree, in the order of their indices: the building, then the twelve kinds.
// Each is a list of path components under DirectorioImagenes.
const std::vector<std::vector<std::string>>& archivosIconos();

class HojaClima : public paginaRegistros::PaginaRegistros {
public:
    using Instalaciones = std::vector<std::shared_ptr<models::InstalacionTermica>>;

    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    // The caption is "CA - Descripción instalalaciones" translated.
    HojaClima(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
              const wxString& name);
    ~HojaClima() override;

    // The section protocol.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) override;
    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<librerias::ormLigero::models::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbolInstalacionesTermicas; }

    controlesBase::arbolFoco::ArbolFoco* arbolInstalacionesTermicas = nullptr;
    instalacionesTermicas::vistaDetalle::VistaDetalle* vistaDetalle = nullptr;
    instalacionesTermicas::barraAcciones::BarraAcciones* barraAcciones = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;

    // The installations of each kind at the last fill, in the order of the kinds.
    Instalaciones ACS, calefaccion, refrigeracion, mixto2, mixto3, contribuciones, iluminacion, ventilacion,
        ventiladores, bombas, torresRefrigeracion, clima;

private:
    void OnArbolInstalacionesTermicas(wxTreeEvent& event);
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);
};

}  // namespace Tarvo::paneles::hojaClima
