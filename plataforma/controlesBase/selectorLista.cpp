/*
 * Keeps the key and label pairs beside the native control, which holds the labels alone. Entry i
 * of choices and item i of the control must be the same option, because selecting and reading by
 * key translate through that index. SetItems therefore replaces both lists together.
 */
#include "plataforma/controlesBase/selectorLista.h"

#include <algorithm>

#include <wx/arrstr.h>

#include "Tarvo/controlesBase/letraFormularios.h"

namespace Tarvo::controlesBase::selectorLista {
namespace {
wxArrayString etiquetas(const Opciones& lista) {
    wxArrayString r;
    for (const auto& [clave, etiqueta] : lista) r.Add(etiqueta);
    return r;
}
}  // namespace

SelectorLista::SelectorLista(wxWindow* parent, wxWindowID id, const Opciones& choices_, const wxString& name,
                             const wxPoint& pos, const wxSize& size, long style)
    : wxChoice(parent, id, pos, size, etiquetas(choices_), style, wxDefaultValidator, name),
      choices(choices_) {
    // The theme cuts the selected text at the bottom below the height the text asks for.
    const wxSize tam = GetSize();
    const int alto = letraFormularios::altoLista(GetFont());
    if (tam.y < alto) SetSize(wxSize(tam.x, alto));
}

Clave SelectorLista::GetStringSelection() {
    int n = GetSelection();
    // The empty key is the text alternative even in a list of integer keys, so check for it before
    // taking an integer.
    if (n == wxNOT_FOUND || n >= static_cast<int>(choices.size())) return std::string();
    return choices[static_cast<std::size_t>(n)].first;
}

void SelectorLista::SetStringSelection(const Clave& clave) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // Variants of different types are never equal: the text "2" does not match the integer 2.
        if (choices[i].first == clave) {
            wxChoice::SetSelection(static_cast<int>(i));
            return;
        }
    }
    wxChoice::SetSelection(wxNOT_FOUND);
}

void SelectorLista::SetStringSelectionValue(const Clave& clave) { SetStringSelection(clave); }

void SelectorLista::SetSelection(int n) {
    // With 3 entries, 0 to 2 select and 3 is ignored.
    if (n == wxNOT_FOUND || (n >= 0 && n < static_cast<int>(GetCount()))) wxChoice::SetSelection(n);
}

void SelectorLista::SetItems(const Opciones& lista) {
    choices = lista;
    wxChoice::Set(etiquetas(lista));
    wxChoice::SetSelection(wxNOT_FOUND);
}

bool SelectorLista::esCorrecto() const { return wxChoice::GetSelection() != wxNOT_FOUND; }

}  // namespace Tarvo::controlesBase::selectorLista
