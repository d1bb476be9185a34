// A field caption: a static text that shows in bold while its field is required; it keeps room for its text
// in either weight.
#pragma once

#include <wx/stattext.h>

namespace Tarvo::controlesBase::rotuloFijo {

class RotuloFijo : public wxStaticText {
public:
    RotuloFijo(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxStaticTextNameStr);

    void SetFormatoTextoNormalNegrita();  // the look of a required field
    void SetFormatoTextoNormal();         // the look of an optional field

private:
    void ponerPeso(wxFontWeight peso);
};

}  // namespace Tarvo::controlesBase::rotuloFijo
