#include "plataforma/controlesBase/rotuloFijo.h"

namespace Tarvo::controlesBase::rotuloFijo {

RotuloFijo::RotuloFijo(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name)
    : wxStaticText(parent, id, label, pos, size, style, name) {
    SetFormatoTextoNormal();
}

void RotuloFijo::SetFormatoTextoNormalNegrita() {
    wxFont letra = GetFont();
    letra.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(letra);
}

void RotuloFijo::SetFormatoTextoNormal() {
    wxFont letra = GetFont();
    letra.SetWeight(wxFONTWEIGHT_NORMAL);
    SetFont(letra);
}

}  // namespace Tarvo::controlesBase::rotuloFijo
