/*
 * Builds a section page from a Seccion and links its tree to its detail form. The constructor
 * makes tree, form, bar and header strip in turn; cargarArbol fills the tree from the open
 * project's list, and a selection goes through OnArbol to mostrarRegistro. Both mostrarRegistro
 * and cogerDatosDelPanel are virtual, so a derived page can use another panel. The flag
 * reconstruyendo_ keeps selection events quiet while the tree is being rebuilt.
 */
#include "plataforma/secciones/hojaSencilla.h"

#include <stdexcept>

#include <wx/bitmap.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"

namespace vadro::secciones::hojaSencilla {

namespace barras = Tarvo::paneles::protocoloSeccion;
namespace paginas = Tarvo::paneles::paginaRegistros;
using Tarvo::controlesBase::arbolFoco::ArbolFoco;
using Tarvo::estadoComun::vg;

HojaSencilla::HojaSencilla(const Seccion& seccion, const std::string& nombreArbol, wxWindow* parent_, wxWindowID id,
                           const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : PaginaRegistros(parent_), seccion_(seccion) {
    // Checked before any window is created, since cargarArbol dereferences vg.proyecto without a
    // test.
    if (!vg.proyecto) throw std::runtime_error("la página necesita la auditoría abierta");
    crearPagina(parent_, id, pos, size, style, name);
    arbol_ = crearArbol(wxID_ANY, nombreArbol.c_str(), &HojaSencilla::OnArbol);
    vistaDetalle = crearVista<vistaSencilla::VistaSencilla>(wxTAB_TRAVERSAL, seccion_);
    if (seccion_.tips) seccion_.tips(vistaDetalle);
    barraAcciones = seccion_.crearBarra(this);
    franjaTitulo = crearFranja();
    // Comes after crearArbol because the image list is made for arbol_.
    iniciaIconosArbol();
    estrenar(_(seccion_.nombre));
}

HojaSencilla::~HojaSencilla() { paginas::soltarArbol(arbol_, reconstruyendo_); }

void HojaSencilla::iniciaIconosArbol() { iconosArbol = paginas::iconosDeArchivos(arbol_, seccion_.iconos); }

void HojaSencilla::cargarArbol(ArbolFoco* arbol) {
    // Marks the rebuild until this scope ends, by return or exception, so OnArbol ignores the
    // selection changes it causes.
    const paginas::Reconstruyendo enObras(reconstruyendo_);
    const wxTreeItemId raiz = paginas::empezarArbol(arbol);
    elementosArbol.clear();
    for (const auto& registro : vg.proyecto->listaDe<Tarvo::models::Registro>(seccion_.lista)) {
        // An index past the image list falls back to icon 0: with 3 images, 2 is kept and 5
        // becomes 0.
        const int icono = registro->posicionIcono();
        elementosArbol.push_back(
            paginas::anadirRegistro(arbol, raiz, *registro, icono < iconosArbol->GetImageCount() ? icono : 0));
    }
    arbol->Expand(raiz);
}

void HojaSencilla::OnArbol(wxTreeEvent&) {
    if (reconstruyendo_) return;
    barras::protegerManejador("No se ha podido mostrar el elemento.",
                              [this] { mostrarRegistro(paginas::registroElegido(arbol_, seccion_.clase())); });
}

// Virtual calls made while the HojaSencilla constructor runs land here, even for a derived page,
// so the plain form must exist until that constructor is done.
void HojaSencilla::mostrarRegistro(const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->cargarDatos(instancia);
}

void HojaSencilla::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace vadro::secciones::hojaSencilla
