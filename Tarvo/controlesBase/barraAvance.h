// The progress dialog of the plug-in: the toolkit's progress dialog with the plug-in icon.
#pragma once

#include <wx/progdlg.h>

namespace Tarvo::controlesBase::barraAvance {

class BarraAvance : public wxProgressDialog {
public:
    BarraAvance(const wxString& title, const wxString& message, int maximum = 100, wxWindow* parent = nullptr,
                int style = wxPD_APP_MODAL | wxPD_AUTO_HIDE);
};

}  // namespace Tarvo::controlesBase::barraAvance
