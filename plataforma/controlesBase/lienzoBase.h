// The base panel of section pages, header strips and detail panels: a wxPanel whose children sit at
// absolute positions, in the forms' font (set when the panel is made, so its controls inherit it).
#pragma once

#include <wx/panel.h>

namespace Tarvo::controlesBase::lienzoBase {

class LienzoBase : public wxPanel {
public:
    LienzoBase() = default;  // two-step creation: Create() later
    LienzoBase(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
               const wxString& name = wxPanelNameStr);

    // The second step of the two-step creation; it hides wxPanel::Create on purpose.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);
};

}  // namespace Tarvo::controlesBase::lienzoBase
