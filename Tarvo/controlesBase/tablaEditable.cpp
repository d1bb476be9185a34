#include "Tarvo/controlesBase/tablaEditable.h"

#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "Tarvo/controlesBase/letraFormularios.h"

namespace Tarvo::controlesBase::tablaEditable {
namespace {
constexpr int teclaC = 67;
constexpr int teclaV = 86;

// Splits at every separator, keeping empty pieces ("" gives one empty piece).
std::vector<wxString> partir(const wxString& texto, wxUniChar separador) {
    std::vector<wxString> piezas(1);
    for (wxUniChar c : texto) {
        if (c == separador) piezas.emplace_back();
        else piezas.back() += c;
    }
    return piezas;
}
}  // namespace

void tabularPorCeldas(wxGrid* rejilla) {
    rejilla->SetTabBehaviour(wxGrid::Tab_Wrap);
    // The focus is on the grid's cell area; the toolkit's own step out of it would otherwise stop on the grid
    // itself, which gives it straight back to the cells.
    rejilla->SetCanFocus(false);
    rejilla->Bind(wxEVT_GRID_TABBING, [rejilla](wxGridEvent& evento) {
        const bool adelante = !evento.ShiftDown();
        const int filas = rejilla->GetNumberRows(), columnas = rejilla->GetNumberCols();
        const int fila = rejilla->GetGridCursorRow(), columna = rejilla->GetGridCursorCol();
        // The cells in reading order; a cell hidden under one drawn over several is no stop.
        int posicion = fila < 0 || columna < 0 ? -1 : fila * columnas + columna;
        int alto = 1, ancho = 1;
        while (posicion >= 0) {
            posicion += adelante ? 1 : -1;
            if (posicion < 0 || posicion >= filas * columnas) posicion = -1;
            else if (rejilla->GetCellSize(posicion / columnas, posicion % columnas, &alto, &ancho) !=
                     wxGrid::CellSpan_Inside)
                break;
        }
        if (posicion >= 0) {
            rejilla->GoToCell(posicion / columnas, posicion % columnas);  // what is typed is kept
            return;
        }
        rejilla->DisableCellEditControl();  // what is typed is kept, and the step starts from the cells
        rejilla->Navigate(adelante ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
    });
}

void confirmarAlSalir(wxGrid* rejilla) {
    // An editor's control is made once per grid, the first time the editor is shown, and lives with the grid.
    rejilla->Bind(wxEVT_GRID_EDITOR_CREATED, [rejilla](wxGridEditorCreatedEvent& creado) {
        creado.Skip();
        wxWindow* editor = creado.GetWindow();
        if (!editor) return;
        editor->Bind(wxEVT_KILL_FOCUS, [rejilla](wxFocusEvent& foco) {
            foco.Skip();  // the toolkit's own handling closes the editor later; its text is already in the cell
            if (rejilla->IsCellEditControlShown()) rejilla->SaveEditControlValue();
        });
    });
}

void confirmarEdicion(wxGrid* rejilla) {
    if (rejilla && rejilla->IsCellEditControlEnabled()) rejilla->DisableCellEditControl();
}

void confirmarEdiciones(wxWindow* ventana) {
    if (!ventana) return;
    confirmarEdicion(dynamic_cast<wxGrid*>(ventana));
    for (wxWindow* hijo : ventana->GetChildren()) confirmarEdiciones(hijo);
}

MyGrid::MyGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxGrid(parent, id, pos, size, style) {
    letraFormularios::aplicarLetraRejilla(this);
    tabularPorCeldas(this);
    confirmarAlSalir(this);
    Bind(wxEVT_KEY_DOWN, &MyGrid::Key, this);
}

std::pair<int, int> MyGrid::currentcell() const {
    int fila = GetGridCursorRow();
    int columna = GetGridCursorCol();
    return {fila, columna};
}

void MyGrid::Key(wxKeyEvent& event) {
    bool atendida = false;
    if (event.ControlDown() && event.GetKeyCode() == teclaC) {
        copy();
        atendida = true;
    }
    if (event.ControlDown() && event.GetKeyCode() == teclaV) {
        paste();
        auto [fila, columna] = currentcell();
        wxGridEvent cambio(GetId(), wxEVT_GRID_CELL_CHANGED, this, fila, columna);
        GetEventHandler()->QueueEvent(cambio.Clone());
        atendida = true;
    }
    // wxGrid's own Ctrl+C would put its own text on the clipboard in place of ours: the keys handled here
    // stop here; every other key with a code goes on to the grid.
    if (!atendida && event.GetKeyCode() != 0) event.Skip();
}

void MyGrid::copy() {
    wxString texto;
    const int filas = GetNumberRows(), columnas = GetNumberCols();
    for (int r = 0; r < filas; ++r) {
        for (int c = 0; c < columnas; ++c) {
            if (IsInSelection(r, c)) texto += GetCellValue(r, c);
            texto += '\t';
            if (c == columnas - 1) texto += '\n';
        }
    }
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(texto));
        wxTheClipboard->Close();
    }
}

void MyGrid::paste() {
    if (!wxTheClipboard->Open()) return;
    wxTextDataObject datos;
    wxTheClipboard->GetData(datos);
    wxTheClipboard->Close();
    wxString texto = datos.GetText();
    texto.Replace("\r", "");
    std::vector<std::vector<wxString>> lineas;
    for (const wxString& linea : partir(texto, '\n')) lineas.push_back(partir(linea, '\t'));

    auto [filaCursor, columnaCursor] = currentcell();
    if (filaCursor < 0 || columnaCursor < 0) return;  // no cursor cell: nowhere to paste
    std::size_t i = 0;
    for (int r = filaCursor; r < GetNumberRows(); ++r, ++i) {
        std::size_t j = 0;
        for (int c = columnaCursor; c < GetNumberCols(); ++c, ++j) {
            if (i >= lineas.size() || j >= lineas[i].size()) break;
            SetCellValue(r, c, lineas[i][j]);
        }
    }
}

void MyGrid::SetCellValue(int fila, int columna, const wxString& stringSinTraducir) {
    wxString mostrado = stringSinTraducir;
    if (!stringSinTraducir.empty()) {
        for (const auto& [etiqueta, guardado] : traduccion) {
            if (guardado == stringSinTraducir) {
                mostrado = etiqueta;
                break;
            }
        }
    }
    wxGrid::SetCellValue(fila, columna, mostrado);
}

wxString MyGrid::GetCellValue(int fila, int columna) const {
    wxString mostrado = wxGrid::GetCellValue(fila, columna);
    auto it = traduccion.find(mostrado);
    return it == traduccion.end() ? mostrado : it->second;
}

void MyGrid::ampliaDiccionarioTraduccion(const std::map<wxString, wxString>& nuevoDiccionario) {
    for (const auto& [etiqueta, guardado] : nuevoDiccionario) traduccion[etiqueta] = guardado;
}

}  // namespace Tarvo::controlesBase::tablaEditable
