// A text field that carries its own check: with `puedeSerVacio` false the empty text is an error, and a
// panel lists a failing field as "<GetName()>: <mensajeError>".
#pragma once

#include <wx/textctrl.h>

#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::controlesBase::campoTexto {

class CampoTexto : public wxTextCtrl {
public:
    // `name` is the field's display name (GetName()); `style` 0 or wxTE_MULTILINE.
    CampoTexto(wxWindow* parent, wxWindowID id, const wxString& name, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxString& value = wxString(),
               bool puedeSerVacio = false, const wxString& mensajeError = Tarvo::rotulosIdioma::rotuloAnfitrion("Introduzca un valor"));

    // True when the current text passes the field's checks; evaluated afresh at each call.
    virtual bool esCorrecto() const;

    bool puedeSerVacio;     // panels switch it at run time
    wxString mensajeError;
};

}  // namespace Tarvo::controlesBase::campoTexto
