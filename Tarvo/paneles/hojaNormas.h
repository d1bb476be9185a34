// The management-standards page: on the left the tree of the open audit's management-standards records
// under "Edificio Objeto"; on the right the header strip, the record's detail form and the section's bar.
// The section holds one record per project: every tree load disables the bar's "Añadir" while the
// project's list holds a record and enables it when the list is empty (a project that never had the list
// leaves the button as it is). Selecting an item shows or hides the voluntary-certificate description after
// the form's check box. Loading the module registers "Tarvo.paneles.hojaNormas.HojaNormas" with the host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "Tarvo/paneles/paginaRegistros.h"

class wxImageList;
class wxTreeEvent;

namespace Tarvo::paneles::estandaresGestion::vistaDetalle {
class VistaDetalle;
}
namespace Tarvo::paneles::estandaresGestion::barraAcciones {
class BarraAcciones;
}
namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::hojaNormas {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

class HojaNormas : public paginaRegistros::PaginaRegistros {
public:
    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    // The caption is "CA - Estándares de Gestión" translated.
    HojaNormas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
               const wxString& name);
    ~HojaNormas() override;

    // The section protocol.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) override;
    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<librerias::ormLigero::models::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbolEstandaresGestion; }

    controlesBase::arbolFoco::ArbolFoco* arbolEstandaresGestion = nullptr;
    estandaresGestion::vistaDetalle::VistaDetalle* vistaDetalle = nullptr;
    estandaresGestion::barraAcciones::BarraAcciones* barraAcciones = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;

private:
    void OnArbolEstandaresGestion(wxTreeEvent& event);
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);
};

}  // namespace Tarvo::paneles::hojaNormas
