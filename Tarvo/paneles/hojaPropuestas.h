// The improvement-measures page: on the left the tree of the open audit's improvement measures under "Edificio
// Objeto", in the order of the audit's list, each with the icon of its kind (the host's logo for a measure that
// stands for an improvement set of the host project, the category's icon for a measure on other equipment); on
// the right the header strip, the measure's detail panel and the section's add, modify and delete bar. Loading
// the module registers the page class with the host ("Tarvo.paneles.hojaPropuestas.HojaPropuestas").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "Tarvo/paneles/paginaRegistros.h"
#include "plataforma/secciones/medidasMejora/barraAcciones.h"

class wxImageList;
class wxTreeEvent;

namespace Tarvo::paneles::medidasMejora::vistaDetalle {
class VistaDetalle;
}
namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::hojaPropuestas {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

// The eleven icon files of the tree, in the order of their indices (path components under DirectorioImagenes):
// the building; the host's logo; the four equipment categories; one no measure uses; other lighting, other
// renewables, mobility and control systems.
const std::vector<std::vector<std::string>>& archivosIconos();

// Its elementosArbol: the measure items of the last fill, in order.
class HojaPropuestas : public paginaRegistros::PaginaRegistros {
public:
    using VistaDetalle = medidasMejora::vistaDetalle::VistaDetalle;
    using BarraAcciones = medidasMejora::barraAcciones::BarraAcciones;

    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    // The caption is "CA - Medidas de mejora" translated.
    HojaPropuestas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name);
    ~HojaPropuestas() override;

    // The section protocol.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) override;
    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<librerias::ormLigero::models::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbolMedidasMejora; }

    controlesBase::arbolFoco::ArbolFoco* arbolMedidasMejora = nullptr;
    VistaDetalle* vistaDetalle = nullptr;
    BarraAcciones* barraAcciones = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;

private:
    void OnArbolMedidasMejora(wxTreeEvent& event);
    // The section's tooltips on the panel, whose controls the tooltip table knows by their member names.
    void ponerTips();
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);
};

}  // namespace Tarvo::paneles::hojaPropuestas
