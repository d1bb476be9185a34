/*
 * Builds a two-panel window while it is constructed and sends both buttons and the close box to
 * one closing routine. The constructor centres the frame and passes its arguments to _init_ctrls,
 * which makes the panels as children, lays them out and binds the close event.
 * funcionCerrarPantalla then leaves the release of modality and the destruction to marcoBase.
 */
#include "Tarvo/controlesBase/asistenteLlano.h"

#include <stdexcept>

#include <wx/sizer.h>

namespace Tarvo::controlesBase::asistenteLlano {

AsistenteLlano::AsistenteLlano(wxWindow* parent_, ClasePanelCuerpo PanelCuerpo, ClasePanel BarraAcciones,
                               std::any panelParteEspecifica, const wxString& title, const wxSize& size,
                               std::optional<int> borderPanelCuerpo_)
    : MarcoBase(parent_, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_FRAME_STYLE),
      borderPanelCuerpo(borderPanelCuerpo_),
      parent(parent_) {
    Centre();
    _init_ctrls(parent_, PanelCuerpo, BarraAcciones, panelParteEspecifica);
}

void AsistenteLlano::_init_ctrls(wxWindow*, const ClasePanelCuerpo& PanelCuerpo, const ClasePanel& BarraAcciones,
                                 const std::any& panelParteEspecifica) {
    if (!PanelCuerpo) throw std::invalid_argument("AsistenteLlano necesita la clase del panel de cuerpo");
    // Null tells the body that no data was given. Otherwise the pointer leads to the constructor's
    // own argument, which is gone once construction ends, so a body must copy what it keeps.
    panelCuerpo = PanelCuerpo(this, panelParteEspecifica.has_value() ? &panelParteEspecifica : nullptr);
    if (!BarraAcciones) throw std::invalid_argument("AsistenteLlano necesita la clase de la barra de acciones");
    barraAcciones = BarraAcciones(this);

    auto* vbox = new wxBoxSizer(wxVERTICAL);
    auto* filaCuerpo = new wxBoxSizer(wxHORIZONTAL);
    if (borderPanelCuerpo) filaCuerpo->Add(panelCuerpo, 1, wxEXPAND | wxALL, *borderPanelCuerpo);
    else filaCuerpo->Add(panelCuerpo, 1, wxEXPAND);
    // Proportion 1 gives this row the height left over; the button row, with 0, keeps its own.
    vbox->Add(filaCuerpo, 1, wxEXPAND);
    auto* filaBotones = new wxBoxSizer(wxHORIZONTAL);
    filaBotones->Add(barraAcciones, 1, wxEXPAND);
    vbox->Add(filaBotones, 0, wxEXPAND);
    SetSizer(vbox);
    Bind(wxEVT_CLOSE_WINDOW, &AsistenteLlano::OnCloseWindow, this);
}

void AsistenteLlano::OnButtonAceptar(wxCommandEvent&) { funcionCerrarPantalla(); }
void AsistenteLlano::OnButtonCancelar(wxCommandEvent&) { funcionCerrarPantalla(); }
void AsistenteLlano::OnCloseWindow(wxCloseEvent&) { funcionCerrarPantalla(); }
void AsistenteLlano::funcionCerrarPantalla() { marcoBase::cerrarAsistente(this, parent); }

}  // namespace Tarvo::controlesBase::asistenteLlano
