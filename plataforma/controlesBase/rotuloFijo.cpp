#include "plataforma/controlesBase/rotuloFijo.h"

#include <algorithm>

#include "Tarvo/controlesBase/letraFormularios.h"

namespace Tarvo::controlesBase::rotuloFijo {

RotuloFijo::RotuloFijo(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                       const wxSize& size, long style, const wxString& name)
    : wxStaticText(parent, id, label, pos, size, style, name) {
    SetFormatoTextoNormal();
}

void RotuloFijo::SetFormatoTextoNormalNegrita() { ponerPeso(wxFONTWEIGHT_BOLD); }

void RotuloFijo::SetFormatoTextoNormal() { ponerPeso(wxFONTWEIGHT_NORMAL); }

// The toolkit resizes a caption to fit when its font changes, but measures the new font only once the main
// loop has run: until then the size is that of the old font. The caption grows here by what the new font
// needs more than the old one, measured in both fonts now.
void RotuloFijo::ponerPeso(wxFontWeight peso) {
    wxFont letra = GetFont();
    const wxSize antes = letraFormularios::tamanoTexto(this, GetLabelText());
    letra.SetWeight(peso);
    SetFont(letra);
    if (HasFlag(wxST_NO_AUTORESIZE)) return;
    const wxSize despues = letraFormularios::tamanoTexto(this, GetLabelText());
    const wxSize tam = GetSize();
    const wxSize nuevo(tam.x + std::max(0, despues.x - antes.x), tam.y + std::max(0, despues.y - antes.y));
    if (nuevo != tam) {
        SetSize(nuevo);
        CacheBestSize(nuevo);
    }
}

}  // namespace Tarvo::controlesBase::rotuloFijo
