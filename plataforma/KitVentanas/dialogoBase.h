// The dialog base of the plug-in's small dialogs: a wxDialog in the forms' font. It has no close handler of its own, so
// Close() hides the dialog (ending its modal loop when shown modally) and never destroys it.
#pragma once

#include <wx/dialog.h>

namespace KitVentanas::dialogoBase {

class DialogoBase : public wxDialog {
public:
    DialogoBase() = default;  // two-step creation: Create() later
    // `pos` in screen coordinates, `size` the outer size.
    DialogoBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
                const wxString& name = wxDialogNameStr);

    // The second step of the two-step creation; it hides wxDialog::Create on purpose.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE,
                const wxString& name = wxDialogNameStr);
};

}  // namespace KitVentanas::dialogoBase
