// The plain wizard: a frame over a caller's window that stacks a body panel and a button panel built from
// the classes it is given (no header). Its handlers, like the close box, close it and hand the
// application-modal state back to the window it was opened over.
#pragma once

#include <any>
#include <optional>

#include "Tarvo/controlesBase/marcoBase.h"

class wxCloseEvent;

namespace Tarvo::controlesBase::asistenteLlano {

using marcoBase::ClasePanel;
using marcoBase::ClasePanelCuerpo;

class AsistenteLlano : public marcoBase::MarcoBase {
public:
    // Body and button classes have no default: building without either fails (std::invalid_argument).
    // `borderPanelCuerpo` leaves that margin around the body, as in the step wizard.
    AsistenteLlano(wxWindow* parent, ClasePanelCuerpo PanelCuerpo = {}, ClasePanel BarraAcciones = {},
                   std::any panelParteEspecifica = {}, const wxString& title = wxString(),
                   const wxSize& size = wxSize(880, 500), std::optional<int> borderPanelCuerpo = std::nullopt);

    virtual void OnButtonAceptar(wxCommandEvent& event);
    virtual void OnButtonCancelar(wxCommandEvent& event);
    virtual void OnCloseWindow(wxCloseEvent& event);
    virtual void funcionCerrarPantalla();

    std::optional<int> borderPanelCuerpo;
    wxWindow* parent;
    wxWindow* panelCuerpo = nullptr;
    wxWindow* barraAcciones = nullptr;

protected:
    void _init_ctrls(wxWindow* prnt, const ClasePanelCuerpo& PanelCuerpo, const ClasePanel& BarraAcciones,
                     const std::any& panelParteEspecifica);
};

}  // namespace Tarvo::controlesBase::asistenteLlano
