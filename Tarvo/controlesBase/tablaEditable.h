// The editable table of the detail panels: a wxGrid with Ctrl+C / Ctrl+V of tab- and line-feed-separated
// text through the clipboard, and a map between the labels cells show and the texts the program stores. Here
// also the Tab key of every grid of the forms, and the end of a cell's editing when the user turns elsewhere.
#pragma once

#include <map>
#include <utility>

#include <wx/grid.h>

namespace Tarvo::controlesBase::tablaEditable {

// Tab moves the grid's cursor to the next cell of its row, and from the row's end to the start of the next
// row; Shift+Tab goes back the same way. A cell drawn over several is one stop: the cells it hides are
// passed over. Tab at the grid's last cell and Shift+Tab at its first move the focus on to the next and the
// previous control.
void tabularPorCeldas(wxGrid* rejilla);

// What is typed into a cell counts as soon as the user turns to anything else: the moment the cell's editor
// loses the focus (a click on a button, the tree, a tab of the notebook, another field, another cell), its
// text goes into the cell, with the grid's cell-change events, before the click itself is handled. The
// toolkit's grid would only do so at its next idle time, after the handler of the click had read the old text.
void confirmarAlSalir(wxGrid* rejilla);
// Ends the editing of the open cell of `rejilla`, if one is open: its text goes into the cell, with the grid's
// cell-change events, and the editor closes, as Return does. Whatever reads or leaves the grid calls it first.
void confirmarEdicion(wxGrid* rejilla);
// The same for every grid that is `ventana` or lies under it.
void confirmarEdiciones(wxWindow* ventana);

class MyGrid : public wxGrid {
public:
    MyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

    std::pair<int, int> currentcell() const;  // (row, column) of the grid cursor

    // Key-down handler: Ctrl+C copies, Ctrl+V pastes and then queues a cell-change event (a wxGridEvent of
    // the cursor cell); every other key with a code is passed on to the grid's own handling.
    void Key(wxKeyEvent& event);

    // The whole grid as text: per row one tab-terminated field per column (selected cells' stored texts,
    // the others empty) and a line feed; put on the clipboard when it opens.
    void copy();
    // Clipboard text into the grid from the cursor cell, clipped at the grid's edges; carriage returns are
    // dropped, every field reached is written (empty ones too).
    void paste();

    // Stored text in, its label shown; the shown label back as its stored text. They hide wxGrid's own.
    void SetCellValue(int fila = 0, int columna = 0, const wxString& stringSinTraducir = wxString());
    wxString GetCellValue(int fila = 0, int columna = 0) const;

    // Merges shown label -> stored text entries into `traduccion` (existing labels take the new text).
    void ampliaDiccionarioTraduccion(const std::map<wxString, wxString>& nuevoDiccionario = {});

    std::map<wxString, wxString> traduccion;  // shown label -> stored text
};

}  // namespace Tarvo::controlesBase::tablaEditable
