// The lighting page (other lighting, outside the energy certification): on the left the tree of the open
// audit's lighting records under "Edificio Objeto", in the order they were attached; on the right the header
// strip, the record's detail form and the section's bar, which has the page check and store the form and
// then rebuild the tree. Loading the module registers "Tarvo.paneles.hojaLuz.HojaLuz" with the host.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

class wxImageList;
class wxTreeEvent;

namespace Tarvo::paneles::iluminacion::vistaDetalle {
class VistaDetalle;
}
namespace Tarvo::paneles::iluminacion::barraAcciones {
class BarraAcciones;
}
namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::hojaLuz {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

class HojaLuz : public paginaRegistros::PaginaRegistros {
public:
    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    // The caption is "CA - Otra iluminación" translated.
    HojaLuz(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
            const wxString& name);
    ~HojaLuz() override;

    // The section protocol.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) override;
    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<librerias::ormLigero::models::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbolIluminacion; }

    controlesBase::arbolFoco::ArbolFoco* arbolIluminacion = nullptr;
    iluminacion::vistaDetalle::VistaDetalle* vistaDetalle = nullptr;
    iluminacion::barraAcciones::BarraAcciones* barraAcciones = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;

private:
    void OnArbolIluminacion(wxTreeEvent& event);
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);
};

}  // namespace Tarvo::paneles::hojaLuz
