/*
 * Shows the audit's vehicles as a flat tree and ties it to a detail panel. A fill reads the list
 * from vg.proyecto and adds one item per vehicle; a selection runs the other way, from tree item
 * to record to cargarDatos. The windows must exist before the icons, because the image list is
 * attached to the tree, and estrenar runs last, when both are ready.
 */
#include "Tarvo/paneles/hojaFlota.h"

#include <stdexcept>

#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"

namespace Tarvo::paneles::hojaFlota {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using protocoloSeccion::protegerManejador;
using models::Vehiculo;

namespace {

const paginaRegistros::RegistroPagina<HojaFlota> registro("Tarvo.paneles.hojaFlota.HojaFlota");

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() { return registro.idArbol(); }

const std::vector<std::vector<std::string>>& archivosIconos() {
    // The order gives the image indices: edificioObjeto.ico is 0, coche.png is 2 and otros.png is
    // 4. A change of order here has to go together with the values that posicionIcono() returns.
    static const std::vector<std::vector<std::string>> archivos = {
        {"edificioObjeto.ico"},          {"movilidad", "moto.png"},  {"movilidad", "coche.png"},
        {"movilidad", "furgoneta.png"}, {"movilidad", "otros.png"},
    };
    return archivos;
}

HojaFlota::HojaFlota(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : PaginaRegistros(parent_) {
    // Tested before any window is made, because cargarArbol reads vg.proyecto without a check of
    // its own.
    if (!vg.proyecto) throw std::runtime_error("la página de movilidad necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    iniciaIconosArbol();
    estrenar(_("CA - Movilidad"));
}

// Emptying the tree can raise selection events; the shared flag lets OnArbolMovilidad drop them
// while the page is being destroyed.
HojaFlota::~HojaFlota() { paginaRegistros::soltarArbol(arbolMovilidad, reconstruyendo_); }

void HojaFlota::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                            long style_prnt, const wxString& name_prnt) {
    crearPagina(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);

    arbolMovilidad = crearArbol(wxID_PANEL1TREECTRL1(), "arbolMovilidad", &HojaFlota::OnArbolMovilidad);
    vistaDetalle = crearVista<VistaDetalle>();
    tips::tipsMovilidad(vistaDetalle);
    barraAcciones = crearBarra<BarraAcciones>();
    franjaTitulo = crearFranja();
}

void HojaFlota::iniciaIconosArbol() {
    // The returned list is kept in the page, since the tree goes on using its images after this
    // call.
    iconosArbol = paginaRegistros::iconosDeArchivos(arbolMovilidad, archivosIconos());
}

void HojaFlota::cargarArbol(ArbolFoco* arbol) {
    // Holds the rebuild flag for this scope, so it is released on an exception too and the handler
    // does not stay blocked.
    const paginaRegistros::Reconstruyendo enObras(reconstruyendo_);
    const wxTreeItemId raiz = paginaRegistros::empezarArbol(arbol);
    elementosArbol.clear();
    // No vehicle is filtered out, so elementosArbol ends with one item per entry of the list, in
    // the same order; an empty list leaves the root alone.
    for (const auto& vehiculo : vg.proyecto->listaDe<Vehiculo>("vehiculos"))
        elementosArbol.push_back(paginaRegistros::anadirRegistro(arbol, raiz, *vehiculo, vehiculo->posicionIcono()));
    arbol->Expand(raiz);
}

void HojaFlota::OnArbolMovilidad(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar el vehículo.", [this] {
        // A choice that is not a Vehiculo, or no choice, becomes null in the cast and is passed to
        // cargarDatos as null.
        vistaDetalle->cargarDatos(
            std::dynamic_pointer_cast<Vehiculo>(paginaRegistros::registroElegido(arbolMovilidad, Vehiculo::meta())));
    });
}

void HojaFlota::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace Tarvo::paneles::hojaFlota
