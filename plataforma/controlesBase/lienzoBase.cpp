/*
 * Both ways of building the panel go through Create, which makes the window and then sets the
 * forms' font.
 */
#include "plataforma/controlesBase/lienzoBase.h"

#include "Tarvo/controlesBase/letraFormularios.h"

namespace Tarvo::controlesBase::lienzoBase {

LienzoBase::LienzoBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name) {
    Create(parent, id, pos, size, style, name);
}

bool LienzoBase::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                        const wxString& name) {
    // Without a window there is nothing to set a font on, so failure returns first.
    if (!wxPanel::Create(parent, id, pos, size, style, name)) return false;
    letraFormularios::aplicarLetra(this);
    return true;
}

}  // namespace Tarvo::controlesBase::lienzoBase
