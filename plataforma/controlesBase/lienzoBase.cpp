#include "plataforma/controlesBase/lienzoBase.h"

namespace Tarvo::controlesBase::lienzoBase {

LienzoBase::LienzoBase(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                       const wxString& name)
    : wxPanel(parent, id, pos, size, style, name) {}

}  // namespace Tarvo::controlesBase::lienzoBase
