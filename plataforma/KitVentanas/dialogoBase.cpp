#include "plataforma/KitVentanas/dialogoBase.h"

namespace KitVentanas::dialogoBase {

DialogoBase::DialogoBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                         const wxSize& size, long style, const wxString& name)
    : wxDialog(parent, id, title, pos, size, style, name) {}

}  // namespace KitVentanas::dialogoBase
