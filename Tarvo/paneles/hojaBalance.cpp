/*
 * Builds a page of three child windows whose tree shows nothing but its root. The constructor
 * checks for an open audit, creates the children, stores the caption and then fills the tree, in
 * that order, since cargarArbol works on the tree that _init_ctrls made. The destructor empties
 * that tree before the base classes take the window apart.
 */
#include "Tarvo/paneles/hojaBalance.h"

#include <stdexcept>

#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/paneles/resumen/vistaDetalle.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/complemento.h"

namespace Tarvo::paneles::hojaBalance {

using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using resumen::vistaDetalle::VistaDetalle;

namespace {

const paginaRegistros::RegistroPagina<HojaBalance> registro("Tarvo.paneles.hojaBalance.HojaBalance");

}  // namespace

// The id comes from registro, so this must not be called during another file's static
// initialisation, when registro may not be built yet.
wxWindowID wxID_PANEL1TREECTRL1() { return registro.idArbol(); }

HojaBalance::HojaBalance(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
    : parent(parent_) {
    if (!vg.proyecto) throw std::runtime_error("la página de resumen necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    // Translated once, here, and kept as UTF-8; nombre() returns this text, so a later change of
    // language does not reach it.
    nombre_ = std::string(_("CA - Resumen").utf8_str());
    elementosArbol.clear();
    cargarArbol(arbolResumen);
}

HojaBalance::~HojaBalance() {
    // As every record page: the tree's items go while it is whole, before the page's children.
    bool soltando = false;
    // soltarArbol takes a flag by reference; no selection handler of this page reads one, so a
    // local serves.
    paginaRegistros::soltarArbol(arbolResumen, soltando);
}

void HojaBalance::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                              long style_prnt, const wxString& name_prnt) {
    Create(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    parent = prnt;

    // The record pages' layout, without the bar.
    using paginaRegistros::kArbol;
    using paginaRegistros::kFranja;
    using paginaRegistros::kVista;
    // The three children have the page as parent, so wxWidgets deletes them with it and the raw
    // pointers need no delete.
    arbolResumen = new ArbolFoco(this, wxID_PANEL1TREECTRL1(), kArbol.GetPosition(), kArbol.GetSize(),
                                 wxTR_HAS_BUTTONS, "arbolResumen");
    vistaDetalle =
        new VistaDetalle(this, wxID_ANY, kVista.GetPosition(), kVista.GetSize(), wxTAB_TRAVERSAL, "vistaDetalle");
    franjaTitulo = new franjaTitulo::FranjaTitulo(this, wxID_ANY, kFranja.GetPosition(), kFranja.GetSize(),
                                                  wxTAB_TRAVERSAL, "franjaTitulo");
}

// Null when the parent window is not also a ConPadreTarvo, so a caller must test the result.
anfitrion::ConPadreTarvo* HojaBalance::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void HojaBalance::cargarArbol(ArbolFoco* arbol) {
    // The root of every section tree; this tree has no image list, so the root shows no icon.
    const wxTreeItemId raiz = paginaRegistros::empezarArbol(arbol);
    elementosArbol.clear();
    arbol->Expand(raiz);
}

}  // namespace Tarvo::paneles::hojaBalance
