/*
 * Lists the audit's Iluminacion records in a tree and shows the chosen one in the detail form. The
 * constructor makes the windows, then the icons, then calls estrenar; each later fill empties the
 * tree and builds it again from vg.proyecto, so items from an earlier fill must not be kept. While
 * items are added or removed, reconstruyendo_ makes the selection handler return at once.
 */
#include "Tarvo/paneles/hojaLuz.h"

#include <stdexcept>

#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/paneles/iluminacion/vistaDetalle.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/secciones/iluminacion/barraAcciones.h"

namespace Tarvo::paneles::hojaLuz {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using iluminacion::barraAcciones::BarraAcciones;
using iluminacion::vistaDetalle::VistaDetalle;
using protocoloSeccion::protegerManejador;
using models::Iluminacion;
using paginaRegistros::Reconstruyendo;
using paginaRegistros::registroElegido;
using paginaRegistros::soltarArbol;

namespace {

// A namespace-scope object, so the page class is registered when the module loads, before any page
// exists; it also holds the tree's window id.
const paginaRegistros::RegistroPagina<HojaLuz> registro("Tarvo.paneles.hojaLuz.HojaLuz");

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() { return registro.idArbol(); }

HojaLuz::HojaLuz(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name)
    : PaginaRegistros(parent_) {
    // Comes first because the fill dereferences vg.proyecto; a throw here leaves no child windows
    // behind.
    if (!vg.proyecto) throw std::runtime_error("la página de iluminación necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    iniciaIconosArbol();
    estrenar(_("CA - Otra iluminación"));
}

// Done in the destructor's body, while the page's members still exist for a handler that the
// removal may call.
HojaLuz::~HojaLuz() { soltarArbol(arbolIluminacion, reconstruyendo_); }

void HojaLuz::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                          long style_prnt, const wxString& name_prnt) {
    crearPagina(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);

    arbolIluminacion = crearArbol(wxID_PANEL1TREECTRL1(), "arbolIluminacion", &HojaLuz::OnArbolIluminacion);
    vistaDetalle = crearVista<VistaDetalle>();
    // The tips are set through a lambda that looks up vistaDetalle when it runs, so the assignment
    // above must stay ahead of it.
    vistaDetalle->conNombresDeAtributo([this] { tips::tipsIluminacion(vistaDetalle); });
    barraAcciones = crearBarra<BarraAcciones>();
    franjaTitulo = crearFranja();
}

void HojaLuz::iniciaIconosArbol() {
    iconosArbol = paginaRegistros::iconosSeccion(arbolIluminacion, {"iluminacion", "iluminacion.ico"});
}

void HojaLuz::cargarArbol(ArbolFoco* arbol) {
    // Must come before empezarArbol, since removing the old items can already change the
    // selection.
    const Reconstruyendo enObras(reconstruyendo_);
    const wxTreeItemId raiz = paginaRegistros::empezarArbol(arbol);
    elementosArbol.clear();
    // Inside the loop registro is the lighting record and hides the file's registration object of
    // the same name.
    for (const auto& registro : vg.proyecto->listaDe<Iluminacion>("iluminaciones"))
        elementosArbol.push_back(paginaRegistros::anadirRegistro(arbol, raiz, *registro, registro->posicionIcono()));
    arbol->Expand(raiz);
}

void HojaLuz::OnArbolIluminacion(wxTreeEvent&) {
    // Without this return, a selection event in the middle of a fill would load the form from a
    // half-built tree.
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar la iluminación.", [this] {
        vistaDetalle->cargarDatos(
            std::dynamic_pointer_cast<Iluminacion>(registroElegido(arbolIluminacion, Iluminacion::meta())));
    });
}

void HojaLuz::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    // The form does the storing; the page passes the action and the instance on unchanged,
    // including the null instance that the header gives as default.
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace Tarvo::paneles::hojaLuz
