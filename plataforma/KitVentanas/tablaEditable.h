// The read-only listing grid of the summary: a wxGrid in the forms' font, whose Tab key walks its cells and leaves
// it at either end as in the forms' grids, and whose cells, where editing is on, take what is typed as soon as
// the user turns elsewhere, as the forms' grids do. It counts its ClearGrid and DeleteRows calls so that tests can
// tell a cleared listing from a refilled one.
#pragma once

#include <wx/grid.h>

namespace KitVentanas::tablaEditable {

class MyGrid : public wxGrid {
public:
    MyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxWANTS_CHARS);

    void ClearGrid();
    bool DeleteRows(int pos = 0, int numRows = 1, bool updateLabels = true);

    int vecesClearGrid = 0;
    int vecesDeleteRows = 0;
};

}  // namespace KitVentanas::tablaEditable
