// The editable grid: copy and paste through the real clipboard, the cell-change event after a paste, the
// map between shown labels and stored texts, and Tab and Shift+Tab pressed on the display.
#include "Tarvo/controlesBase/tablaEditable.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "plataforma/KitVentanas/tablaEditable.h"
#include "soporte/gui.h"

using Tarvo::controlesBase::tablaEditable::MyGrid;

namespace {

void ponerEnPortapapeles(const wxString& texto) {
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(texto));
    wxTheClipboard->Close();
}

wxString leerPortapapeles() {
    wxTextDataObject datos;
    if (!wxTheClipboard->Open()) return "<closed>";
    wxTheClipboard->GetData(datos);
    wxTheClipboard->Close();
    return datos.GetText();
}

class Tabla : public testing::Test {
protected:
    // The plug-in's fixed settings (the forms' font among them) are read from the host's folders once per
    // process, when a widget first needs them: the folders are set before any widget is made.
    void SetUp() override {
        soporte::instalacionPrueba();
        marco = new wxFrame(nullptr, wxID_ANY, "tabla");
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    MyGrid* crear(int filas, int columnas) {
        auto* g = new MyGrid(marco, wxID_ANY, wxDefaultPosition, wxSize(600, 200), wxRAISED_BORDER);
        g->CreateGrid(filas, columnas);
        for (int r = 0; r < filas; ++r)
            for (int c = 0; c < columnas; ++c) g->SetCellValue(r, c, "x");
        return g;
    }
    // Every cell's shown text, row by row, "|" between cells and "/" between rows.
    static std::string contenido(MyGrid* g) {
        std::string s;
        for (int r = 0; r < g->GetNumberRows(); ++r) {
            for (int c = 0; c < g->GetNumberCols(); ++c) s += g->wxGrid::GetCellValue(r, c).utf8_string() + "|";
            s += "/";
        }
        return s;
    }
    soporte::PortapapelesPropio portapapeles;
    wxFrame* marco = nullptr;
};

TEST_F(Tabla, CopiarUnaCeldaSeleccionada) {
    MyGrid* g = crear(2, 3);
    g->SetCellValue(0, 1, "5");
    g->SelectBlock(0, 1, 0, 1);
    soporte::pulsarTecla(g, 'C', wxMOD_CONTROL);
    EXPECT_EQ(leerPortapapeles(), "\t5\t\t\n\t\t\t\n");
}

TEST_F(Tabla, CopiarSinSeleccionOSinCeldas) {
    MyGrid* g = crear(4, 12);
    g->ClearSelection();
    g->copy();
    const wxString linea = wxString('\t', 12) + "\n";
    EXPECT_EQ(leerPortapapeles(), linea + linea + linea + linea);

    ponerEnPortapapeles("antes");
    MyGrid* vacia = crear(0, 3);
    vacia->copy();
    EXPECT_EQ(leerPortapapeles(), "");
}

TEST_F(Tabla, CopiarDevuelveLosTextosGuardados) {
    MyGrid* g = crear(1, 2);
    g->ampliaDiccionarioTraduccion({{"Gas natural (ca)", "Gas Natural"}});
    g->SetCellValue(0, 0, "Gas Natural");
    g->SelectRow(0);
    g->copy();
    EXPECT_EQ(leerPortapapeles(), "Gas Natural\tx\t\n");
}

struct Celda {
    int fila, columna;
    const char* texto;
};

TEST_F(Tabla, PegarUnBloque) {
    const struct {
        int columna;  // of the cursor, in row 0
        const char* texto;
        std::vector<Celda> escritas;  // every other cell keeps its "x"
    } casos[] = {
        {0, "1\t2\n3", {{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}}},
        {11, "1\t2\n3", {{0, 11, "1"}, {1, 11, "3"}}},
        {0, "1\t2\r\n3\r\n", {{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}, {2, 0, ""}}},
        {5, "a\t\n\t", {{0, 5, "a"}, {0, 6, ""}, {1, 5, ""}, {1, 6, ""}}},
    };
    for (const auto& c : casos) {
        MyGrid* g = crear(4, 12);
        g->SetGridCursor(0, c.columna);
        ponerEnPortapapeles(c.texto);
        soporte::pulsarTecla(g, 'V', wxMOD_CONTROL);
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 12; ++k) {
                std::string esperado = "x";
                for (const Celda& e : c.escritas)
                    if (e.fila == r && e.columna == k) esperado = e.texto;
                EXPECT_EQ(g->GetCellValue(r, k).utf8_string(), esperado) << c.texto << " at " << r << "," << k;
            }
        }
        g->Destroy();
    }
}

TEST_F(Tabla, PegarLoCopiadoVaciaLasCeldasNoSeleccionadas) {
    MyGrid* origen = crear(1, 3);
    origen->SetCellValue(0, 0, "7");
    origen->SelectBlock(0, 0, 0, 0);
    origen->copy();  // "7\t\t\t\n"
    MyGrid* destino = crear(2, 5);
    destino->SetGridCursor(0, 0);
    destino->paste();
    EXPECT_EQ(contenido(destino), "7||||x|/|x|x|x|x|/");
}

TEST_F(Tabla, PegarSinTextoEscribeVacioEnElCursor) {
    MyGrid* g = crear(2, 2);
    g->SetGridCursor(1, 1);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    g->paste();
    EXPECT_EQ(contenido(g), "x|x|/x||/");
}

TEST_F(Tabla, TrasPegarLlegaUnCambioDeCeldaYaPegado) {
    MyGrid* g = crear(3, 3);
    g->SetGridCursor(1, 2);
    std::vector<std::string> recibidos;
    g->Bind(
        wxEVT_GRID_CELL_CHANGED,
        [&](wxGridEvent& e) {
            recibidos.push_back(std::to_string(e.GetRow()) + "," + std::to_string(e.GetCol()) + "=" +
                                g->GetCellValue(1, 2).utf8_string());
        },
        g->GetId());
    ponerEnPortapapeles("9");
    soporte::pulsarTecla(g, 'V', wxMOD_CONTROL);
    EXPECT_TRUE(recibidos.empty());  // queued, not sent from inside the key handler
    soporte::procesarEventos();
    ASSERT_EQ(recibidos.size(), 1u);
    EXPECT_EQ(recibidos[0], "1,2=9");

    soporte::pulsarTecla(g, 'C', wxMOD_CONTROL);
    soporte::pulsarTecla(g, 'V');  // no Control: no paste
    soporte::procesarEventos();
    EXPECT_EQ(recibidos.size(), 1u);
}

TEST_F(Tabla, TraduccionEntreEtiquetaYTextoGuardado) {
    MyGrid* g = crear(1, 3);
    EXPECT_TRUE(g->traduccion.empty());
    g->ampliaDiccionarioTraduccion();
    EXPECT_TRUE(g->traduccion.empty());
    g->ampliaDiccionarioTraduccion({{"L", "K1"}, {"vacio", ""}});
    g->ampliaDiccionarioTraduccion({{"L", "K2"}});
    EXPECT_EQ(g->traduccion.at("L"), "K2");

    g->SetCellValue(0, 0, "K2");
    EXPECT_EQ(g->wxGrid::GetCellValue(0, 0), "L");
    EXPECT_EQ(g->GetCellValue(0, 0), "K2");
    g->SetCellValue(0, 1, "L");  // L is no stored text: shown as given, read back as K2
    EXPECT_EQ(g->wxGrid::GetCellValue(0, 1), "L");
    EXPECT_EQ(g->GetCellValue(0, 1), "K2");
    g->SetCellValue(0, 2, "");
    EXPECT_EQ(g->wxGrid::GetCellValue(0, 2), "");
}

TEST_F(Tabla, CeldaDelCursor) {
    MyGrid* g = crear(3, 4);
    g->SetGridCursor(2, 1);
    EXPECT_EQ(g->currentcell(), std::make_pair(2, 1));
}

// Tab and Shift+Tab walk a grid shaped as the consumption table (its last rows each one cell over every
// column) cell by cell, row after row, one stop per cell drawn; past its last cell and before its first they
// go on to the controls beside it.
struct Tabulacion {
    const char* nombre;
    const char* desde;  // where the focus is when the key is pressed: "tabla", "antes" or "despues"
    int fila, columna;  // the cursor then
    int modificadores;
    int filaTras, columnaTras;  // the cursor afterwards; -1: the focus has left the grid
    const char* control;        // where the focus is afterwards: "tabla", "antes" or "despues"
};

class TabuladorEnLaTabla : public testing::TestWithParam<Tabulacion> {
protected:
    void SetUp() override {
        soporte::instalacionPrueba();
        marco = new wxFrame(nullptr, wxID_ANY, "tabla", wxPoint(0, 0), wxSize(500, 300));
        auto* fondo = new wxPanel(marco);
        antes = new wxButton(fondo, wxID_ANY, "antes", wxPoint(5, 5));
        tabla = new MyGrid(fondo, wxID_ANY, wxPoint(5, 40), wxSize(400, 150), wxRAISED_BORDER);
        tabla->CreateGrid(4, 3);
        tabla->SetCellSize(2, 0, 1, 3);
        tabla->SetCellSize(3, 0, 1, 3);
        despues = new wxButton(fondo, wxID_ANY, "despues", wxPoint(5, 200));
        marco->Show();
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    std::string donde() const {
        wxWindow* foco = wxWindow::FindFocus();
        if (foco == antes) return "antes";
        if (foco == despues) return "despues";
        return foco && (foco == tabla || tabla->IsDescendant(foco)) ? "tabla" : "otro";
    }
    // "42" typed on the display into the cell, then Tab.
    void teclearYTabular(int fila, int columna) {
        tabla->SetFocus();
        tabla->SetGridCursor(fila, columna);
        for (int tecla : {'4', '2'}) soporte::teclaEnPantalla(tabla, tecla);
        ASSERT_TRUE(tabla->IsCellEditControlShown());
        soporte::teclaEnPantalla(tabla, WXK_TAB);
        soporte::procesarEventos();
    }
    wxFrame* marco = nullptr;
    wxButton* antes = nullptr;
    wxButton* despues = nullptr;
    MyGrid* tabla = nullptr;
};

void PrintTo(const Tabulacion& caso, std::ostream* salida) { *salida << caso.nombre; }

TEST_P(TabuladorEnLaTabla, SigueLasCeldasYSaleEnLosExtremos) {
    const Tabulacion& caso = GetParam();
    tabla->SetGridCursor(caso.fila, caso.columna);
    const std::string desde = caso.desde;
    (desde == "antes" ? antes : desde == "despues" ? static_cast<wxWindow*>(despues) : tabla)->SetFocus();
    soporte::teclaEnPantalla(tabla, WXK_TAB, caso.modificadores);
    EXPECT_EQ(donde(), caso.control);
    if (caso.filaTras >= 0) {
        EXPECT_EQ(tabla->currentcell(), std::make_pair(caso.filaTras, caso.columnaTras));
    }
}

const Tabulacion kTabulaciones[] = {
    {"TabDesdeElControlAnteriorEntraEnLaTabla", "antes", 0, 0, wxMOD_NONE, 0, 0, "tabla"},
    {"TabALaCeldaDeAlLado", "tabla", 0, 0, wxMOD_NONE, 0, 1, "tabla"},
    {"TabAlFinalDeLaFilaALaSiguiente", "tabla", 0, 2, wxMOD_NONE, 1, 0, "tabla"},
    {"TabALaCeldaQueCubreLaFila", "tabla", 1, 2, wxMOD_NONE, 2, 0, "tabla"},
    {"TabDesdeLaCeldaQueCubreLaFilaALaSiguienteFila", "tabla", 2, 0, wxMOD_NONE, 3, 0, "tabla"},
    {"TabDesdeUnaCeldaTapadaALaSiguienteFila", "tabla", 2, 1, wxMOD_NONE, 3, 0, "tabla"},
    {"TabEnLaUltimaCeldaSaleAlSiguienteControl", "tabla", 3, 0, wxMOD_NONE, -1, -1, "despues"},
    {"MayusTabDesdeElSiguienteControlEntraEnLaTabla", "despues", 3, 0, wxMOD_SHIFT, 3, 0, "tabla"},
    {"MayusTabALaCeldaQueCubreLaFilaAnterior", "tabla", 3, 0, wxMOD_SHIFT, 2, 0, "tabla"},
    {"MayusTabALaCeldaDeAlLado", "tabla", 1, 1, wxMOD_SHIFT, 1, 0, "tabla"},
    {"MayusTabDesdeLaCeldaQueCubreLaFila", "tabla", 2, 0, wxMOD_SHIFT, 1, 2, "tabla"},
    {"MayusTabAlPrincipioDeLaFilaALaAnterior", "tabla", 1, 0, wxMOD_SHIFT, 0, 2, "tabla"},
    {"MayusTabEnLaPrimeraCeldaSaleAlControlAnterior", "tabla", 0, 0, wxMOD_SHIFT, -1, -1, "antes"},
};
INSTANTIATE_TEST_SUITE_P(Casos, TabuladorEnLaTabla, testing::ValuesIn(kTabulaciones),
                         [](const testing::TestParamInfo<Tabulacion>& info) { return std::string(info.param.nombre); });

// What is typed into the last cell is kept when Tab takes the focus on.
TEST_F(TabuladorEnLaTabla, LoEscritoEnLaUltimaCeldaSeQuedaAlSalir) {
    ASSERT_NO_FATAL_FAILURE(teclearYTabular(3, 0));
    EXPECT_EQ(donde(), "despues");
    EXPECT_FALSE(tabla->IsCellEditControlShown());
    EXPECT_EQ(tabla->GetCellValue(3, 0), "42");
}

// Typed into a cell over a whole row, Tab keeps the text and goes on to the next row's cell.
TEST_F(TabuladorEnLaTabla, LoEscritoEnUnaCeldaQueCubreLaFilaSeQuedaAlSeguir) {
    ASSERT_NO_FATAL_FAILURE(teclearYTabular(2, 0));
    EXPECT_EQ(donde(), "tabla");
    EXPECT_FALSE(tabla->IsCellEditControlShown());
    EXPECT_EQ(tabla->GetCellValue(2, 0), "42");
    EXPECT_EQ(tabla->currentcell(), std::make_pair(3, 0));
}

// A button clicked on the display while a cell's editor is open: the click's handler finds what was typed in the
// cell, in the forms' grid and in the toolkit's.
TEST_F(TabuladorEnLaTabla, UnClicFueraDeLaCeldaAbiertaLaEncuentraGuardada) {
    auto* deKit = new KitVentanas::tablaEditable::MyGrid(tabla->GetParent(), wxID_ANY, wxPoint(5, 40), wxSize(400, 150));
    deKit->CreateGrid(4, 3);
    wxGrid* rejilla = nullptr;
    std::string leido;
    despues->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { leido = rejilla->GetCellValue(1, 1).utf8_string(); });
    for (wxGrid* probada : {static_cast<wxGrid*>(tabla), static_cast<wxGrid*>(deKit)}) {
        SCOPED_TRACE(probada == tabla ? "forms" : "toolkit");
        rejilla = probada;
        for (wxGrid* otra : {static_cast<wxGrid*>(tabla), static_cast<wxGrid*>(deKit)}) otra->Show(otra == rejilla);
        leido.clear();
        rejilla->SetFocus();
        rejilla->SetGridCursor(1, 1);
        ASSERT_NO_FATAL_FAILURE(soporte::escribirEnPantalla(rejilla, "42"));
        ASSERT_TRUE(rejilla->IsCellEditControlShown());
        ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(despues));
        EXPECT_EQ(leido, "42");
        soporte::procesarEventos();
        EXPECT_FALSE(rejilla->IsCellEditControlShown());
        EXPECT_EQ(rejilla->GetCellValue(1, 1), "42");
    }
}

// Every cell still being edited under a window is ended, once, with the grid's cell-change event.
TEST_F(TabuladorEnLaTabla, ConfirmarEdicionesTerminaLasEdicionesAbiertas) {
    int cambios = 0;
    tabla->Bind(wxEVT_GRID_CELL_CHANGED, [&](wxGridEvent& e) {
        ++cambios;
        e.Skip();
    });
    tabla->SetFocus();
    tabla->SetGridCursor(0, 2);
    ASSERT_NO_FATAL_FAILURE(soporte::escribirEnPantalla(tabla, "7"));
    ASSERT_TRUE(tabla->IsCellEditControlShown());
    Tarvo::controlesBase::tablaEditable::confirmarEdiciones(marco);
    EXPECT_FALSE(tabla->IsCellEditControlEnabled());
    EXPECT_EQ(tabla->GetCellValue(0, 2), "7");
    EXPECT_EQ(cambios, 1);
    Tarvo::controlesBase::tablaEditable::confirmarEdiciones(marco);  // nothing open: nothing changes
    Tarvo::controlesBase::tablaEditable::confirmarEdiciones(nullptr);
    EXPECT_EQ(cambios, 1);
}

// Escape still gives the cell back as it was, the focus leaving the editor with it.
TEST_F(TabuladorEnLaTabla, EscapeDejaLaCeldaComoEstaba) {
    tabla->SetCellValue(1, 1, "5");
    tabla->SetFocus();
    tabla->SetGridCursor(1, 1);
    ASSERT_NO_FATAL_FAILURE(soporte::escribirEnPantalla(tabla, "9"));
    ASSERT_TRUE(tabla->IsCellEditControlShown());
    soporte::teclaEnPantalla(tabla, WXK_ESCAPE);
    soporte::procesarEventos();
    EXPECT_FALSE(tabla->IsCellEditControlEnabled());
    EXPECT_EQ(tabla->GetCellValue(1, 1), "5");
}

// A grid without rows (a listing emptied by a failure) has no cell to walk: Tab and Shift+Tab go on at once.
TEST_F(TabuladorEnLaTabla, SinFilasNoRetieneElFoco) {
    tabla->DeleteRows(0, tabla->GetNumberRows());
    tabla->SetFocus();
    soporte::teclaEnPantalla(tabla, WXK_TAB);
    EXPECT_EQ(donde(), "despues");
    tabla->SetFocus();
    soporte::teclaEnPantalla(tabla, WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(donde(), "antes");
}

}  // namespace
