// The button row of the step wizard: "< Anterior" and "Siguiente >", handed to the wizard it sits in.
#pragma once

#include <wx/panel.h>

class wxButton;
class wxCommandEvent;

namespace Tarvo::piezasComunes::mandosAsistente {

// What a window holding the button row offers it.
class ReceptorMandos {
public:
    virtual void OnButtonAnterior(wxCommandEvent& event) = 0;
    virtual void OnButtonSiguiente(wxCommandEvent& event) = 0;

protected:
    ~ReceptorMandos() = default;
};

class MandosAsistente : public wxPanel {
public:
    explicit MandosAsistente(wxWindow* parent);

    wxButton* botonAnterior;
    wxButton* botonSiguiente;
};

}  // namespace Tarvo::piezasComunes::mandosAsistente
