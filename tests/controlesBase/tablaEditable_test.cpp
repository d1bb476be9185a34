// The editable grid: copy and paste through the real clipboard, the cell-change event after a paste, and
// the map between shown labels and stored texts.
#include "Tarvo/controlesBase/tablaEditable.h"

#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>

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
    void SetUp() override { marco = new wxFrame(nullptr, wxID_ANY, "tabla"); }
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

}  // namespace
