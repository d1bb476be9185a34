// The general-data page: on the left the tree of the open audit's general-data records under "Edificio
// Objeto", each labelled with its building code as stored; on the right the header strip, the record's
// detail form (code and four report texts with their pictures) and the section's bar. The section holds one
// record per project: every tree load disables the bar's "Añadir" while the project's list holds a record
// and enables it when the list is empty (a project that never had the list leaves the button as it is).
// Loading the module registers "Tarvo.paneles.hojaPortada.HojaPortada" with the host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "Tarvo/paneles/paginaRegistros.h"

class wxImageList;
class wxTreeEvent;

namespace Tarvo::paneles::datosGenerales::vistaDetalle {
class VistaDetalle;
}
namespace Tarvo::paneles::datosGenerales::barraAcciones {
class BarraAcciones;
}
namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::hojaPortada {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

class HojaPortada : public paginaRegistros::PaginaRegistros {
public:
    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    // The caption is "CA - Datos generales" translated.
    HojaPortada(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);
    ~HojaPortada() override;

    // The section protocol.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) override;
    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<librerias::ormLigero::models::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbolDatosGenerales; }

    controlesBase::arbolFoco::ArbolFoco* arbolDatosGenerales = nullptr;
    datosGenerales::vistaDetalle::VistaDetalle* vistaDetalle = nullptr;
    datosGenerales::barraAcciones::BarraAcciones* barraAcciones = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;

private:
    void OnArbolDatosGenerales(wxTreeEvent& event);
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);
};

}  // namespace Tarvo::paneles::hojaPortada
