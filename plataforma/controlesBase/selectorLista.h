// A choice of (stored key, shown label) pairs: it shows the labels and selects and answers by stored key.
// It is never lower than its text needs in its font (a lower given height grows; the position stays).
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <wx/choice.h>

#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::controlesBase::selectorLista {

// A stored key: a text (UTF-8) or, in a few lists, an integer.
using Clave = std::variant<std::string, long long>;
using Opcion = std::pair<Clave, wxString>;
using Opciones = std::vector<Opcion>;

class SelectorLista : public wxChoice {
public:
    SelectorLista(wxWindow* parent, wxWindowID id, const Opciones& choices, const wxString& name,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0);

    // The stored key of the selected entry; the empty text when nothing is selected. It hides wxChoice's
    // label-based GetStringSelection() on purpose (reach that one as wxChoice::GetStringSelection()).
    Clave GetStringSelection();

    // Select the first entry whose stored key is `clave` (both names do the same); a key that is no
    // entry's clears the selection. No EVT_CHOICE is sent.
    void SetStringSelection(const Clave& clave);
    void SetStringSelectionValue(const Clave& clave);

    // Selects by index; an index out of range changes nothing (wxNOT_FOUND clears).
    void SetSelection(int n) override;

    // Replaces the entries (and `choices`), leaving no entry selected.
    void SetItems(const Opciones& lista);

    bool esCorrecto() const;  // an entry is selected

    Opciones choices;
    wxString mensajeError = Tarvo::rotulosIdioma::rotuloAnfitrion("Seleccione un valor");
};

}  // namespace Tarvo::controlesBase::selectorLista
