/*
 * Builds a white band at least 48 pixels high whose bold, enlarged text is the parent window's
 * title.
 */
#include "plataforma/piezasComunes/rotuloAsistente.h"

#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

namespace Tarvo::piezasComunes::rotuloAsistente {

RotuloAsistente::RotuloAsistente(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "rotuloAsistente") {
    SetBackgroundColour(*wxWHITE);
    wxString titulo;
    // The title is read once, at construction; an empty title, or a parent that is not a top-level
    // window, gives "Asistente".
    if (auto* ventana = dynamic_cast<wxTopLevelWindow*>(parent)) titulo = ventana->GetTitle();
    auto* texto = new wxStaticText(this, wxID_ANY, titulo.empty() ? wxString("Asistente") : titulo);
    texto->SetFont(texto->GetFont().Bold().Larger());
    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    fila->Add(texto, 1, wxALIGN_CENTER_VERTICAL | wxALL, 12);
    SetSizer(fila);
    SetMinSize(wxSize(-1, 48));
}

}  // namespace Tarvo::piezasComunes::rotuloAsistente
