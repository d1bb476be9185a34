/*
 * Creates the wxDialog and then puts its contents in the forms' font; the full constructor and the
 * two-step creation both go through Create, so neither route misses the font.
 */
#include "plataforma/KitVentanas/dialogoBase.h"

#include "Tarvo/controlesBase/letraFormularios.h"

namespace KitVentanas::dialogoBase {

DialogoBase::DialogoBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name) {
    Create(parent, id, title, pos, size, style, name);
}

bool DialogoBase::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name) {
    if (!wxDialog::Create(parent, id, title, pos, size, style, name)) return false;
    // Needs an existing window, so it comes after the base creation has succeeded.
    Tarvo::controlesBase::letraFormularios::aplicarLetra(this);
    return true;
}

}  // namespace KitVentanas::dialogoBase
