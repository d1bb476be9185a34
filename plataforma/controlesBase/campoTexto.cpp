/*
 * Builds a text control that keeps its own rule for empty text and the message that goes with a
 * failure.
 */
#include "plataforma/controlesBase/campoTexto.h"

namespace Tarvo::controlesBase::campoTexto {

CampoTexto::CampoTexto(wxWindow* parent, wxWindowID id, const wxString& name, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& value, bool puedeSerVacio_,
                       const wxString& mensajeError_)
    : wxTextCtrl(parent, id, value, pos, size, style, wxDefaultValidator, name),
      puedeSerVacio(puedeSerVacio_),
      mensajeError(mensajeError_) {}

// The text is not trimmed, so blanks alone count as filled in.
bool CampoTexto::esCorrecto() const { return puedeSerVacio || !wxTextCtrl::GetValue().empty(); }

}  // namespace Tarvo::controlesBase::campoTexto
