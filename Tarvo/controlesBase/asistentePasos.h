// The step wizard: a frame over a caller's window that stacks a header panel, a body panel and a button
// panel built from the classes it is given. Every button handler, like the close box, closes it and hands
// the application-modal state back to the window it was opened over.
#pragma once

#include <any>
#include <optional>

#include "Tarvo/controlesBase/marcoBase.h"
#include "plataforma/piezasComunes/mandosAsistente.h"

class wxBoxSizer;
class wxCloseEvent;

namespace Tarvo::controlesBase::asistentePasos {

using marcoBase::ClasePanel;
using marcoBase::ClasePanelCuerpo;

ClasePanel claseRotuloAsistente();   // the default header class
ClasePanel claseMandosAsistente();   // the default button class

class AsistentePasos : public marcoBase::MarcoBase, public piezasComunes::mandosAsistente::ReceptorMandos {
public:
    // The body class has no default: building without one fails (std::invalid_argument).
    AsistentePasos(wxWindow* parent, ClasePanel FranjaTitulo = claseRotuloAsistente(),
                   ClasePanelCuerpo PanelCuerpo = {}, ClasePanel BarraAcciones = claseMandosAsistente(),
                   std::any panelParteEspecifica = {}, const wxString& title = wxString(),
                   const wxSize& size = wxSize(880, 500), std::optional<int> borderPanelCuerpo = std::nullopt);

    void OnButtonSiguiente(wxCommandEvent& event) override;
    void OnButtonAnterior(wxCommandEvent& event) override;
    virtual void OnCloseWindow(wxCloseEvent& event);
    // Ends modality, destroys the window and makes `parent` the modal window again when it was one.
    // Never fails.
    virtual void funcionCerrarPantalla();

    std::optional<int> borderPanelCuerpo;
    wxWindow* parent;
    wxWindow* franjaTitulo = nullptr;
    wxWindow* panelCuerpo = nullptr;
    wxWindow* barraAcciones = nullptr;
    wxBoxSizer* vbox = nullptr;
    wxBoxSizer* hbox1 = nullptr;
    wxBoxSizer* hbox2 = nullptr;
    wxBoxSizer* hbox3 = nullptr;

protected:
    void _init_ctrls(wxWindow* prnt, const ClasePanel& FranjaTitulo, const ClasePanelCuerpo& PanelCuerpo,
                     const ClasePanel& BarraAcciones, const std::any& panelParteEspecifica);
};

}  // namespace Tarvo::controlesBase::asistentePasos
