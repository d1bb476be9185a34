// The base panel of section pages, header strips and detail panels: a plain wxPanel whose children sit at
// absolute positions.
#pragma once

#include <wx/panel.h>

namespace Tarvo::controlesBase::lienzoBase {

class LienzoBase : public wxPanel {
public:
    LienzoBase() = default;  // two-step creation: Create() later
    LienzoBase(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
               const wxString& name = wxPanelNameStr);
};

}  // namespace Tarvo::controlesBase::lienzoBase
