// The other-equipment page: on the left the tree of the open audit's other equipment under "Edificio Objeto",
// one node per equipment category (always the four, in their fixed order, once the audit has its list of
// equipment) with the records of that category under it; on the right the header strip, the equipment's detail
// panel and the section's add, modify and delete bar. Loading the module registers the page class with the host
// ("Tarvo.paneles.hojaAparatos.HojaAparatos").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "Tarvo/paneles/paginaRegistros.h"
#include "plataforma/secciones/otrosEquipos/barraAcciones.h"
#include "plataforma/secciones/otrosEquipos/vistaDetalle.h"

class wxImageList;
class wxTreeEvent;

namespace Tarvo::models {
class OtroEquipo;
}
namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::hojaAparatos {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

// The thirteen icon files of the tree, in the order of their indices (path components under
// DirectorioImagenes): the building; the records of the four categories; four not used on this page; the four
// category nodes.
const std::vector<std::vector<std::string>>& archivosIconos();
// The four category keys (the stored `categoria`), in the tree's order.
const std::vector<std::string>& categorias();

// Its elementosArbol: each category node of the last fill, then its records.
class HojaAparatos : public paginaRegistros::PaginaRegistros {
public:
    using VistaDetalle = otrosEquipos::vistaDetalle::VistaDetalle;
    using BarraAcciones = otrosEquipos::barraAcciones::BarraAcciones;
    using Equipos = std::vector<std::shared_ptr<models::OtroEquipo>>;

    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    // The caption is "CA - Otros equipos" translated.
    HojaAparatos(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);
    ~HojaAparatos() override;

    // The section protocol.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) override;
    // One category node under `root`, labelled `nombreCategoriaegoria` (a translated category key, which picks
    // the node's icon; any other text gets none), with the items of `listado` under it.
    void anadirHijo(const wxTreeItemId& root, controlesBase::arbolFoco::ArbolFoco* arbol, const Equipos& listado,
                    const wxString& nombreCategoriaegoria);
    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<librerias::ormLigero::models::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbolOtrosEquipos; }

    controlesBase::arbolFoco::ArbolFoco* arbolOtrosEquipos = nullptr;
    VistaDetalle* vistaDetalle = nullptr;
    BarraAcciones* barraAcciones = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;

private:
    void OnArbolOtrosEquipos(wxTreeEvent& event);
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);
};

}  // namespace Tarvo::paneles::hojaAparatos
