// The header row of the step wizard: a white band with the wizard's caption.
#pragma once

#include <wx/panel.h>

namespace Tarvo::piezasComunes::rotuloAsistente {

class RotuloAsistente : public wxPanel {
public:
    explicit RotuloAsistente(wxWindow* parent);
};

}  // namespace Tarvo::piezasComunes::rotuloAsistente
