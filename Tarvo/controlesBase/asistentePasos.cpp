/*
 * Assembles a three-row window from panel factories and closes it by a single path. The
 * constructor hands the factories to _init_ctrls, which makes header, body and buttons, stacks
 * them in sizers kept as members, and binds the close event. As they stand here, the two step
 * buttons do the same as the close box: all end in funcionCerrarPantalla, which a subclass can
 * override to change them together.
 */
#include "Tarvo/controlesBase/asistentePasos.h"

#include <stdexcept>

#include <wx/sizer.h>

#include "plataforma/piezasComunes/rotuloAsistente.h"

namespace Tarvo::controlesBase::asistentePasos {

ClasePanel claseRotuloAsistente() { return marcoBase::clasePanel<piezasComunes::rotuloAsistente::RotuloAsistente>(); }
ClasePanel claseMandosAsistente() { return marcoBase::clasePanel<piezasComunes::mandosAsistente::MandosAsistente>(); }

// The float-on-parent style keeps the wizard above its owner and requires `parent_` not to be
// null.
AsistentePasos::AsistentePasos(wxWindow* parent_, ClasePanel FranjaTitulo, ClasePanelCuerpo PanelCuerpo,
                               ClasePanel BarraAcciones, std::any panelParteEspecifica, const wxString& title,
                               const wxSize& size, std::optional<int> borderPanelCuerpo_)
    : MarcoBase(parent_, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT),
      borderPanelCuerpo(borderPanelCuerpo_),
      parent(parent_) {
    Centre();
    _init_ctrls(parent_, FranjaTitulo, PanelCuerpo, BarraAcciones, panelParteEspecifica);
}

void AsistentePasos::_init_ctrls(wxWindow*, const ClasePanel& FranjaTitulo, const ClasePanelCuerpo& PanelCuerpo,
                                 const ClasePanel& BarraAcciones, const std::any& panelParteEspecifica) {
    // All three are checked before any is called, so a missing class throws with no panel made.
    if (!FranjaTitulo || !PanelCuerpo || !BarraAcciones)
        throw std::invalid_argument("AsistentePasos necesita las clases de sus tres paneles");
    // Creation order is also the default Tab order: header, body, buttons.
    franjaTitulo = FranjaTitulo(this);
    panelCuerpo = PanelCuerpo(this, panelParteEspecifica.has_value() ? &panelParteEspecifica : nullptr);
    barraAcciones = BarraAcciones(this);

    vbox = new wxBoxSizer(wxVERTICAL);
    hbox1 = new wxBoxSizer(wxHORIZONTAL);
    hbox1->Add(franjaTitulo, 1, wxEXPAND);
    vbox->Add(hbox1, 0, wxEXPAND);
    hbox2 = new wxBoxSizer(wxHORIZONTAL);
    if (borderPanelCuerpo) hbox2->Add(panelCuerpo, 1, wxEXPAND | wxALL, *borderPanelCuerpo);
    else hbox2->Add(panelCuerpo, 1, wxEXPAND);
    // Only the body row stretches: in a client area 460 high, with a header of 60 and buttons of
    // 40, it gets 360.
    vbox->Add(hbox2, 1, wxEXPAND);
    hbox3 = new wxBoxSizer(wxHORIZONTAL);
    hbox3->Add(barraAcciones, 1, wxEXPAND);
    vbox->Add(hbox3, 0, wxEXPAND);
    SetSizer(vbox);
    // The handler is virtual, so a subclass's override is the one that runs.
    Bind(wxEVT_CLOSE_WINDOW, &AsistentePasos::OnCloseWindow, this);
}

void AsistentePasos::OnButtonSiguiente(wxCommandEvent&) { funcionCerrarPantalla(); }
void AsistentePasos::OnButtonAnterior(wxCommandEvent&) { funcionCerrarPantalla(); }
void AsistentePasos::OnCloseWindow(wxCloseEvent&) { funcionCerrarPantalla(); }
void AsistentePasos::funcionCerrarPantalla() { marcoBase::cerrarAsistente(this, parent); }

}  // namespace Tarvo::controlesBase::asistentePasos
