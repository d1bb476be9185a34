/*
 * Shows the audit's management standards in a tree, with a detail panel whose
 * voluntary-certificate description appears only while its box is checked. Construction goes from
 * windows to icons to estrenar, and the order matters more here than the tree alone would need: a
 * fill also uses the add button, so the action bar must exist by then. Fills and the destructor
 * hold reconstruyendo_ so that the selection handler ignores the events they cause.
 */
#include "Tarvo/paneles/hojaNormas.h"

#include <stdexcept>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/secciones/estandaresGestion/barraAcciones.h"
#include "plataforma/secciones/estandaresGestion/vistaDetalle.h"

namespace Tarvo::paneles::hojaNormas {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using estandaresGestion::barraAcciones::BarraAcciones;
using estandaresGestion::vistaDetalle::VistaDetalle;
using protocoloSeccion::protegerManejador;
using models::EstandaresGestion;

namespace {

const paginaRegistros::RegistroPagina<HojaNormas> registro("Tarvo.paneles.hojaNormas.HojaNormas");

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() { return registro.idArbol(); }

HojaNormas::HojaNormas(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : paginaRegistros::PaginaRegistros(parent_) {
    // Refuses to build without an audit, as cargarArbol follows vg.proyecto with no test for null.
    if (!vg.proyecto) throw std::runtime_error("la página de estándares de gestión necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    iniciaIconosArbol();
    estrenar(_("CA - Estándares de Gestión"));
}

// The items go while the handler's target is still whole, and the flag makes the handler ignore
// any selection change this brings.
HojaNormas::~HojaNormas() { paginaRegistros::soltarArbol(arbolEstandaresGestion, reconstruyendo_); }

void HojaNormas::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                             long style_prnt, const wxString& name_prnt) {
    crearPagina(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);

    arbolEstandaresGestion =
        crearArbol(wxID_PANEL1TREECTRL1(), "arbolEstandaresGestion", &HojaNormas::OnArbolEstandaresGestion);
    vistaDetalle = crearVista<VistaDetalle>(0);
    tips::tipsEstandaresGestion(vistaDetalle);
    barraAcciones = crearBarra<BarraAcciones>();
    franjaTitulo = crearFranja();
}

void HojaNormas::iniciaIconosArbol() {
    // The page keeps the image list, because the tree refers to it for as long as it shows icons.
    iconosArbol = paginaRegistros::iconosSeccion(arbolEstandaresGestion, {"estandaresGestion", "actuacion.png"});
}

void HojaNormas::cargarArbol(ArbolFoco* arbol) {
    const paginaRegistros::Reconstruyendo enObras(reconstruyendo_);
    const wxTreeItemId raiz = paginaRegistros::empezarArbol(arbol);
    elementosArbol.clear();
    // Here registro names the record of the loop, not the registration object at the top of the
    // file.
    for (const auto& registro : vg.proyecto->listaDe<EstandaresGestion>("estandaresGestion"))
        elementosArbol.push_back(paginaRegistros::anadirRegistro(arbol, raiz, *registro, registro->posicionIcono()));
    // Called on each fill, so the add button is matched again to the list after every rebuild,
    // whether records were added or removed. It needs barraAcciones to be set already.
    paginaRegistros::unSoloRegistro("estandaresGestion", barraAcciones->anadirBoton);
    arbol->Expand(raiz);
}

void HojaNormas::OnArbolEstandaresGestion(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar el estándar de gestión.", [this] {
        // The chosen record goes on as the base model pointer, without the cast to its own class
        // that would turn another type into null.
        vistaDetalle->cargarDatos(paginaRegistros::registroElegido(arbolEstandaresGestion, EstandaresGestion::meta()));
        // Read after cargarDatos, so that the box reflects the record just loaded and not the one
        // before it.
        if (!vistaDetalle->certificadoVoluntarioCheckBox->IsChecked()) {
            vistaDetalle->descripcionVoluntarioText->Hide();
            vistaDetalle->descripcionVoluntario->Hide();
        }
        // The opposite case is needed because the same controls serve one record after another:
        // after an unchecked record has hidden the label and the text, a checked one has to bring
        // both back.
        if (vistaDetalle->certificadoVoluntarioCheckBox->IsChecked()) {
            vistaDetalle->descripcionVoluntarioText->Show();
            vistaDetalle->descripcionVoluntario->Show();
        }
    });
}

void HojaNormas::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    // The page only passes the request on; what the action means is decided in the panel's
    // guardar.
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace Tarvo::paneles::hojaNormas
