/*
 * Builds the general-data page and links its tree to its detail form. The constructor creates the
 * controls, loads the tree icons and then opens the page through estrenar. cargarArbol fills the
 * tree from the open project, and a selection sends the chosen record to vistaDetalle. Saving goes
 * the other way, through cogerDatosDelPanel. The flag reconstruyendo_ is shared by the fill, the
 * selection handler and the destructor, so that a tree being rebuilt does not load records.
 */
#include "Tarvo/paneles/hojaPortada.h"

#include <stdexcept>

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/datosGenerales/vistaDetalle.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/secciones/datosGenerales/barraAcciones.h"

namespace Tarvo::paneles::hojaPortada {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using datosGenerales::barraAcciones::BarraAcciones;
using datosGenerales::vistaDetalle::VistaDetalle;
using estadoComun::vg;
using protocoloSeccion::protegerManejador;
using models::DatosGenerales;

namespace {

// Constructed when the module loads, which is what registers the page. Functions below reuse the
// name registro for a record, and there it hides this object.
const paginaRegistros::RegistroPagina<HojaPortada> registro("Tarvo.paneles.hojaPortada.HojaPortada");

// The item text of a record: its building code exactly as stored; a code that is not text (never stored
// by the form nor by a stored audit) shows in its printed form.
wxString etiqueta(const orm::Model& registro) {
    const orm::Valor codigo = registro.get("codigoIdentificador");
    if (codigo.esTexto()) return wxString::FromUTF8(codigo.comoTexto());
    // A record without a code gets an empty label but still has its item in the tree.
    return codigo.esNada() ? wxString() : wxString::FromUTF8(orm::textoDe(codigo));
}

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() { return registro.idArbol(); }

HojaPortada::HojaPortada(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
    : paginaRegistros::PaginaRegistros(parent_) {
    // Checked before any control is created. A throw here destroys the base part, but ~HojaPortada
    // does not run.
    if (!vg.proyecto) throw std::runtime_error("la página de datos generales necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    iniciaIconosArbol();
    estrenar(_("CA - Datos generales"));
}

HojaPortada::~HojaPortada() { paginaRegistros::soltarArbol(arbolDatosGenerales, reconstruyendo_); }

void HojaPortada::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                              long style_prnt, const wxString& name_prnt) {
    crearPagina(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);

    arbolDatosGenerales =
        crearArbol(wxID_PANEL1TREECTRL1(), "arbolDatosGenerales", &HojaPortada::OnArbolDatosGenerales);
    vistaDetalle = crearVista<VistaDetalle>();
    // The lambda reads the member vistaDetalle, so the form must be assigned before this call.
    vistaDetalle->conNombresDeAtributo([this] { tips::tipsDatosGenerales(vistaDetalle); });
    barraAcciones = crearBarra<BarraAcciones>();
    franjaTitulo = crearFranja();
}

void HojaPortada::iniciaIconosArbol() {
    iconosArbol = paginaRegistros::iconosSeccion(arbolDatosGenerales, {"datosGenerales", "icono.png"});
}

void HojaPortada::cargarArbol(ArbolFoco* arbol) {
    // Lives until the function returns, so selection events raised while items are removed and
    // added are ignored by OnArbolDatosGenerales.
    const paginaRegistros::Reconstruyendo enObras(reconstruyendo_);
    const wxTreeItemId raiz = paginaRegistros::empezarArbol(arbol);
    elementosArbol.clear();
    for (const auto& registro : vg.proyecto->listaDe<DatosGenerales>("datosGenerales")) {
        const wxTreeItemId item = arbol->AppendItem(raiz, etiqueta(*registro));
        // Keyed by record id: a second record with the same id would replace the first one's entry
        // here, though both items stay in elementosArbol.
        arbol->diccElementos[registro->getEntero("id")] = item;
        elementosArbol.push_back(item);
        arbol->SetItemTextColour(item, wxColour(0, 64, 128));
        arbol->SetItemBold(item);
        arbol->SetItemImage(item, registro->posicionIcono(), wxTreeItemIcon_Normal);
    }
    // Uses the bar's button, so the tree can be filled only after _init_ctrls has created
    // barraAcciones.
    paginaRegistros::unSoloRegistro("datosGenerales", barraAcciones->anadirBoton);
    arbol->Expand(raiz);
}

void HojaPortada::OnArbolDatosGenerales(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se han podido mostrar los datos generales.", [this] {
        // The cast gives null when no record is chosen or it is of another type, and that null is
        // passed on to the form.
        vistaDetalle->cargarDatos(std::dynamic_pointer_cast<DatosGenerales>(
            paginaRegistros::registroElegido(arbolDatosGenerales, DatosGenerales::meta())));
    });
}

void HojaPortada::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace Tarvo::paneles::hojaPortada
