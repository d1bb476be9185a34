// The mobility page: on the left the tree of the open audit's vehicles under "Edificio Objeto", in the order of
// the audit's list, each with the icon of its vehicle class; on the right the header strip, the vehicle's detail
// panel and the section's add, modify and delete bar. Loading the module registers the page class with the host
// ("Tarvo.paneles.hojaFlota.HojaFlota").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "Tarvo/paneles/paginaRegistros.h"
#include "plataforma/secciones/movilidad/barraAcciones.h"
#include "plataforma/secciones/movilidad/vistaDetalle.h"

class wxImageList;
class wxTreeEvent;

namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::hojaFlota {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

// The five icon files of the tree, in the order of their indices (path components under DirectorioImagenes):
// the building, then the vehicle classes "Motocicleta", "Coche", "Furgoneta" (also any other class) and "Otro".
const std::vector<std::vector<std::string>>& archivosIconos();

// Its elementosArbol: the vehicle items of the last fill, in order.
class HojaFlota : public paginaRegistros::PaginaRegistros {
public:
    using VistaDetalle = movilidad::vistaDetalle::VistaDetalle;
    using BarraAcciones = movilidad::barraAcciones::BarraAcciones;

    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    // The caption is "CA - Movilidad" translated.
    HojaFlota(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
              const wxString& name);
    ~HojaFlota() override;

    // The section protocol.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) override;
    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<librerias::ormLigero::models::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbolMovilidad; }

    controlesBase::arbolFoco::ArbolFoco* arbolMovilidad = nullptr;
    VistaDetalle* vistaDetalle = nullptr;
    BarraAcciones* barraAcciones = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;

private:
    void OnArbolMovilidad(wxTreeEvent& event);
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);
};

}  // namespace Tarvo::paneles::hojaFlota
