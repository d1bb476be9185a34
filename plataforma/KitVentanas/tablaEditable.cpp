/*
 * Gives a wxGrid the forms' font, tabbing and commit-on-leave when it is constructed, and counts
 * clearing and row deletion before handing them to wxGrid.
 */
#include "plataforma/KitVentanas/tablaEditable.h"

#include "Tarvo/controlesBase/letraFormularios.h"
#include "Tarvo/controlesBase/tablaEditable.h"

namespace KitVentanas::tablaEditable {

MyGrid::MyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxGrid(parent, id, pos, size, style) {
    Tarvo::controlesBase::letraFormularios::aplicarLetraRejilla(this);
    Tarvo::controlesBase::tablaEditable::tabularPorCeldas(this);
    Tarvo::controlesBase::tablaEditable::confirmarAlSalir(this);
}

// Hides a non-virtual wxGrid method, so calls made through a wxGrid pointer are not counted.
void MyGrid::ClearGrid() {
    ++vecesClearGrid;
    wxGrid::ClearGrid();
}

// Counts the attempt even when wxGrid returns false.
bool MyGrid::DeleteRows(int pos, int numRows, bool updateLabels) {
    ++vecesDeleteRows;
    return wxGrid::DeleteRows(pos, numRows, updateLabels);
}

}  // namespace KitVentanas::tablaEditable
