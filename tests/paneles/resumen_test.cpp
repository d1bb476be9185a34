// The summary view on the example project opened by the real start-up: the five grids and their columns, the
// choice of the listing shown, each listing's rows and figures, the refresh that empties a grid before
// refilling it, and the update of the measure listings (export, pages closed and the audit reopened from
// inside the button's handler, the old panel usable until the handler returns).
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <algorithm>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/arrstr.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/radiobut.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/resumen/vistaDetalle.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"
#include "soporte/gui.h"
#include "soporte/localeComa.h"
#include "soporte/registro.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::estadoComun::vg;
using Tarvo::paneles::resumen::vistaDetalle::identificadores;
using Tarvo::paneles::resumen::vistaDetalle::Tabla;
using Tarvo::paneles::resumen::vistaDetalle::textoConsumo;
using Tarvo::paneles::resumen::vistaDetalle::VistaDetalle;
using pruebaSecciones::utf8;
using Filas = std::vector<std::vector<std::string>>;

// The written rows of a grid (the trailing empty row left out; a test fails when it is not empty).
Filas filas(Tabla* t, int columnas = -1) {
    Filas r;
    const int n = t->GetNumberRows();
    if (columnas < 0) columnas = t->GetNumberCols();
    for (int f = 0; f < n; ++f) {
        std::vector<std::string> fila;
        bool vacia = true;
        for (int c = 0; c < columnas; ++c) {
            fila.push_back(utf8(t->GetCellValue(f, c)));
            vacia = vacia && fila.back().empty();
        }
        if (f == n - 1) {
            EXPECT_TRUE(vacia) << "the last row is not empty";
            break;
        }
        r.push_back(fila);
    }
    return r;
}

std::vector<std::string> cabeceras(Tabla* t) {
    std::vector<std::string> r;
    for (int c = 0; c < t->GetNumberCols(); ++c) r.push_back(utf8(t->GetColLabelValue(c)));
    return r;
}

// The width the widest text of a column takes on screen: its cells in the cell font, its heading's lines in
// the label font.
int anchoDelTexto(Tabla* t, int columna) {
    wxClientDC dc(t);
    int ancho = 0;
    auto medir = [&](const wxString& texto) { ancho = std::max(ancho, dc.GetTextExtent(texto).x); };
    dc.SetFont(t->GetDefaultCellFont());
    for (int f = 0; f < t->GetNumberRows(); ++f) medir(t->GetCellValue(f, columna));
    dc.SetFont(t->GetLabelFont());
    for (const wxString& linea : wxSplit(t->GetColLabelValue(columna), '\n', '\0')) medir(linea);
    return ancho;
}

// Each column keeps the width its listing gives it where its texts fit there; a column whose widest text
// needs more is widened to that text, and no further than a margin beyond it.
void esperarAnchos(Tabla* t, std::initializer_list<int> dados) {
    int columna = 0;
    for (int dado : dados) {
        SCOPED_TRACE("column " + std::to_string(columna));
        const int texto = anchoDelTexto(t, columna), ancho = t->GetColSize(columna);
        if (texto + 12 <= dado) {
            EXPECT_EQ(ancho, dado);
        } else {
            EXPECT_GE(ancho, dado);
            EXPECT_GT(ancho, texto);
            EXPECT_LE(ancho, std::max(dado, texto + 24));
        }
        ++columna;
    }
}

void celdaCambiada(Tabla* t) {
    wxGridEvent evento(t->GetId(), wxEVT_GRID_CELL_CHANGED, t, 0, 0);
    t->GetEventHandler()->ProcessEvent(evento);
}

// The plug-in menu of a stand-in main window: closing hides the pages and keeps them for later destruction;
// opening runs the real start-up and builds a new page.
struct MenuFalso : anfitrion::MenuComplementoTarvo {
    std::vector<std::string> llamadas;
    std::function<void()> alCerrar, alAbrir;
    void cerrarPanelesComplemento() override {
        llamadas.push_back("cerrar");
        if (alCerrar) alCerrar();
    }
    void OnMenuClickAbrirAuditoria(wxCommandEvent* evento) override {
        llamadas.push_back(evento ? "abrir" : "abrir sin evento");
        if (alAbrir) alAbrir();
    }
};

struct Principal : wxFrame, anfitrion::ConPadreTarvo, anfitrion::PortaMenuTarvo {
    Principal() : wxFrame(nullptr, wxID_ANY, "principal", wxPoint(0, 0), wxSize(1024, 760)) {}
    MenuFalso menu;
    anfitrion::ConPadreTarvo* parentTarvo() override { return nullptr; }
    anfitrion::MenuComplementoTarvo* menuComplementoTarvo() override { return &menu; }
};

// The window the host builds the pages in (its notebook).
struct Cuaderno : wxPanel, anfitrion::ConPadreTarvo {
    Cuaderno(Principal* p) : wxPanel(p, wxID_ANY, wxPoint(0, 0), wxSize(1010, 710)), principal(p) {}
    Principal* principal;
    anfitrion::ConPadreTarvo* parentTarvo() override { return principal; }
};

// The summary page as the section's page holds the panel.
struct Pagina : Tarvo::controlesBase::lienzoBase::LienzoBase, anfitrion::PaginaTarvo {
    Pagina(Cuaderno* c) : LienzoBase(c, wxID_ANY, wxPoint(0, 0), wxSize(1000, 700)), parent(c) {
        vistaDetalle = new VistaDetalle(this, -1, wxPoint(230, 83), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    }
    wxWindow* parent;
    VistaDetalle* vistaDetalle;
    std::string nombre() const override { return "CA - Resumen"; }
    anfitrion::ConPadreTarvo* parentTarvo() override { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }
};

// What the auditor has entered in the example's audit: the boiler's adjustment factor, other equipment, a
// vehicle, two renewable installations, other lighting, the first host measure's factor, two measures of
// the auditor's own and the price of electricity.
void anotarAuditoria(pruebaSecciones::EjemploAbierto& ejemplo) {
    namespace m = Tarvo::models;
    const orm::Valor p(vg.proyecto);
    ejemplo.instalacion("Caldera central de gas natural")->set("factorAjuste", 0.99);
    orm::crear<m::OtroEquipo>({{"nombre", "Ascensor"}, {"tipoEnergia", "Electricidad"}, {"consumoTotal", 4980.0},
                               {"proyecto", p}});
    orm::crear<m::Vehiculo>({{"nombre", "Furgoneta de mantenimiento"}, {"tipoEnergia", "Gasoil-A"},
                             {"consumoEnergiaFinal", 4500.0}, {"proyecto", p}});
    orm::crear<m::Renovable>({{"nombre", "Placas del garaje"}, {"tipoEnergia", "Electricidad"},
                              {"energiaGenerada", 450.0}, {"proyecto", p}});
    orm::crear<m::Renovable>({{"nombre", "Biomasa comunitaria"}, {"tipoEnergia", "Térmica"},
                              {"energiaGenerada", 2200.0}, {"proyecto", p}});
    orm::crear<m::Iluminacion>({{"nombre", "Garaje"}, {"potenciaInstalada", 2540.0}, {"numeroHoras", 2190.0},
                                {"proyecto", p}});
    auto medidas = m::MedidaMejora::meta().objects().filter({{"proyecto", p}});
    medidas->front()->set("factorAjuste", 0.9);
    orm::crear<m::MedidaMejora>({{"nombre", "LED en el aparcamiento"}, {"esMedidaVadro", false}, {"tipo", "Iluminación"},
                                 {"fuenteEnergiaAhorrada", "Electricidad"}, {"energiaAhorrada", 1971.0},
                                 {"factorAjuste", 1.0}, {"coste", 1200.0}, {"incrementoConsumo", orm::Valor()},
                                 {"proyecto", p}});
    orm::crear<m::MedidaMejora>({{"nombre", "Furgoneta eléctrica de mantenimiento"}, {"esMedidaVadro", false},
                                 {"tipo", "Movilidad"}, {"fuenteEnergiaAhorrada", "Gasoil-A"},
                                 {"energiaAhorrada", 4500.0}, {"factorAjuste", 1.0}, {"coste", 28000.0},
                                 {"incrementoConsumo", 1250.5}, {"fuenteOtraEnergia", "Electricidad"},
                                 {"proyecto", p}});
    orm::crear<m::Consumo>({{"tipoEnergia", "Electricidad"}, {"costeFijoMensual", 0.19}, {"proyecto", p}});
}

class Resumen : public ::testing::Test {
protected:
    void SetUp() override {
        anotarAuditoria(ejemplo);
        marco = pruebaSecciones::crearMarco();
        vista = new VistaDetalle(marco, -1, wxPoint(0, 0), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    std::vector<Tabla*> tablas() const {
        return {vista->listadoResumenSinAgrupar, vista->listadoResumenAgrupados,
                vista->listadoResumenAgrupadosPorCombustibles, vista->listadoResumenAgrupadosPorMejoras,
                vista->listadoInstalacionPorMejoras};
    }
    // Each radio button with the grid of its listing, the one shown first last.
    std::vector<std::pair<wxRadioButton*, Tabla*>> listados() const {
        return {{vista->agrupados, vista->listadoResumenAgrupados},
                {vista->agrupadosPorCombustibles, vista->listadoResumenAgrupadosPorCombustibles},
                {vista->agrupadosPorMejoras, vista->listadoResumenAgrupadosPorMejoras},
                {vista->instalacionPorMejoras, vista->listadoInstalacionPorMejoras},
                {vista->sinAgrupar, vista->listadoResumenSinAgrupar}};
    }
    // The one grid shown (a test failure when not exactly one is).
    Tabla* mostrada() const {
        Tabla* r = nullptr;
        int n = 0;
        for (Tabla* t : tablas())
            if (t->IsShown()) r = t, ++n;
        EXPECT_EQ(n, 1);
        return r;
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    VistaDetalle* vista = nullptr;
};

TEST_F(Resumen, LasCincoTablasTienenSusColumnasYNingunaFilaSalvoLaMostrada) {
    EXPECT_EQ(cabeceras(vista->listadoResumenAgrupados),
              (std::vector<std::string>{"Combustible", "Servicio", "Consumo (kWh/año)"}));
    EXPECT_EQ(cabeceras(vista->listadoResumenSinAgrupar),
              (std::vector<std::string>{"Nombre", "Servicio", "Tipología", "Combustible", "Consumo\n(kWh/año)",
                                        "Factor\najuste", "Proviene\nde VADRO3"}));
    EXPECT_EQ(cabeceras(vista->listadoInstalacionPorMejoras),
              (std::vector<std::string>{"Nombre\nmedida", "Nombre instalación", "Servicio", "Tipología", "Combustible",
                                        "Consumo antes\nmedida (kWh/año)", "Consumo despues\nmedida (kWh/año)",
                                        "% \nahorro", "Factor\najuste", "Proviene\nde VADRO3"}));
    EXPECT_EQ(cabeceras(vista->listadoResumenAgrupadosPorCombustibles),
              (std::vector<std::string>{"Combustible", "Consumo (kWh/año)"}));
    EXPECT_EQ(cabeceras(vista->listadoResumenAgrupadosPorMejoras),
              (std::vector<std::string>{"Nombre", "Ahorro\neconómico (€)", "Factor\nde ajuste",
                                        "Costo de\nla medida (€)", "Proviene\nde VADRO3"}));

    // The panel opens on the ungrouped listing, built once (one clear); the others have no rows.
    EXPECT_TRUE(vista->sinAgrupar->GetValue());
    EXPECT_EQ(mostrada(), vista->listadoResumenSinAgrupar);
    EXPECT_EQ(vista->listadoResumenSinAgrupar->vecesClearGrid, 1);
    EXPECT_GT(vista->listadoResumenSinAgrupar->GetNumberRows(), 1);
    for (Tabla* t : tablas()) {
        EXPECT_FALSE(t->IsEditable());
        if (t != vista->listadoResumenSinAgrupar) {
            EXPECT_EQ(t->GetNumberRows(), 0);
        }
    }

    const auto& ids = identificadores();
    EXPECT_EQ(vista->GetId(), ids.wxID_PANEL1);
    EXPECT_EQ(vista->listadoResumenAgrupados->GetId(), ids.wxID_PANEL1GRID3);
    EXPECT_EQ(vista->listadoResumenAgrupadosPorMejoras->GetId(), ids.wxID_PANEL1GRID4);
    EXPECT_EQ(vista->parent, marco);
    EXPECT_EQ(utf8(vista->actualizarButton->GetLabel()), "Actualizar resumen");

    // A second panel, with a real parent: the same ids; `parent` is the real parent, the window parent stays.
    wxWindow* otro = new wxPanel(marco);
    auto* segunda = new VistaDetalle(marco, 77, wxPoint(0, 0), wxSize(770, 500), 0, "vistaDetalle", otro);
    EXPECT_EQ(segunda->GetId(), ids.wxID_PANEL1);
    EXPECT_EQ(segunda->parent, otro);
    EXPECT_EQ(segunda->GetParent(), marco);
}

TEST_F(Resumen, CadaBotonMuestraSuTablaYLaRellena) {
    for (const auto& [boton, tabla] : listados()) {
        const int antes = tabla->vecesClearGrid;
        soporte::elegirOpcion(boton);
        EXPECT_EQ(mostrada(), tabla) << utf8(boton->GetLabel());
        EXPECT_EQ(tabla->vecesClearGrid, antes + 1) << utf8(boton->GetLabel());
        EXPECT_GT(tabla->GetNumberRows(), 1) << utf8(boton->GetLabel());
    }
    // Choosing a measure listing neither exports nor reopens.
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 0);
    EXPECT_FALSE(vg.panelSeleccionado.has_value());

    // The same choice again rebuilds the listing.
    const int antes = vista->listadoResumenSinAgrupar->vecesClearGrid;
    soporte::elegirOpcion(vista->sinAgrupar);
    EXPECT_EQ(vista->listadoResumenSinAgrupar->vecesClearGrid, antes + 1);
}

// Every listing of the example shows each text of its cells and headings whole.
TEST_F(Resumen, NingunListadoCortaSusTextos) {
    for (const auto& [boton, t] : listados()) {
        soporte::elegirOpcion(boton);
        ASSERT_GT(t->GetNumberRows(), 1);
        for (int c = 0; c < t->GetNumberCols(); ++c)
            EXPECT_LT(anchoDelTexto(t, c), t->GetColSize(c)) << utf8(boton->GetLabel()) << ", column " << c;
    }
}

// A listing of many rows whose texts differ in their glyphs, with many more distinct texts than the column
// measures exactly and numbers of every size and sign, under a locale that groups digits: every column is
// wider than each of its cells and its heading by the grid's margin, and no more than a few pixels wider.
TEST_F(Resumen, LosAnchosCubrenElTextoMasAnchoDeCadaColumna) {
    const soporte::LocaleComa espanol(LC_NUMERIC);
    const orm::Valor p(vg.proyecto);
    const wxString letras = wxString::FromUTF8("iIl1.,:;|'jftrWMmw@%ÆŒ—ÑÁáéíóúàèòçÇ·ïüAVTaToLTPYfifl  ");
    const char* energias[] = {"Electricidad", "Gas Natural", "Gasóleo-C", "Biomasa/Renovable"};
    std::uint32_t semilla = 12345;
    auto azar = [&](std::uint32_t n) {
        semilla = semilla * 1664525u + 1013904223u;
        return (semilla >> 8) % n;
    };
    for (int i = 0; i < 1500; ++i) {
        // Short names of any glyphs, and many longer ones that differ only in their digits, which are as wide
        // as each other: more than the column measures, all with the same bound.
        wxString nombre = wxString::FromUTF8("Climatizadora de la planta baja número ") + wxString::Format("%d", 1000 + i);
        if (i % 5 != 0) {
            nombre.clear();
            const std::uint32_t largo = 1 + azar(16);
            for (std::uint32_t k = 0; k < largo; ++k) nombre += letras[azar(static_cast<std::uint32_t>(letras.size()))];
        }
        // Magnitudes from tenths to billions, both signs, some that round up to one digit more.
        double consumo = std::pow(10.0, static_cast<double>(azar(10))) * (1.0 + azar(1000) / 1000.0);
        if (i % 7 == 0) consumo = 9999.96;
        if (i % 3 == 0) consumo = -consumo;
        orm::crear<Tarvo::models::OtroEquipo>({{"nombre", nombre.utf8_string()},
                                               {"tipoEnergia", energias[azar(4)]},
                                               {"consumoTotal", consumo},
                                               {"proyecto", p}});
    }
    soporte::pulsarBoton(vista->actualizarButton);
    Tabla* t = vista->listadoResumenSinAgrupar;
    ASSERT_GT(t->GetNumberRows(), 1500);
    const int dados[] = {114, 100, 124, 90, 80, 80, 80};
    for (int c = 0; c < t->GetNumberCols(); ++c) {
        const int texto = anchoDelTexto(t, c), ancho = t->GetColSize(c);
        // The grid's margin of 10 px beside the widest text, as when it sizes a column to its contents.
        EXPECT_LE(texto + 10, ancho) << "column " << c;
        EXPECT_LE(ancho, std::max(dados[c], texto + 30)) << "column " << c;
    }
}

// A listing wider than its view draws a horizontal scroll bar below its rows, which takes its own room, and not
// an overlay that shows only while the pointer moves.
TEST_F(Resumen, UnListadoMasAnchoQueSuVistaMuestraSuBarra) {
    soporte::elegirOpcion(vista->instalacionPorMejoras);
    Tabla* t = vista->listadoInstalacionPorMejoras;
    marco->Show();
    soporte::procesarEventos();
    int columnas = 0;
    for (int c = 0; c < t->GetNumberCols(); ++c) columnas += t->GetColSize(c);
    ASSERT_GT(columnas, t->GetGridWindow()->GetClientSize().x);
    // The room below the cells beyond the borders, which a listing that fits its view shows alone, is the
    // bar's; an overlay counts only its slim indicator, which it draws while the pointer moves.
    const int ocupado = t->GetSize().y - t->GetClientSize().y;
    const wxRect lugar(t->GetScreenPosition() - marco->ClientToScreen(wxPoint(0, 0)), t->GetSize());
    const std::string ruta = "listado-con-barra.png";
    ASSERT_TRUE(soporte::capturarVentana(marco, ruta));
    wxImage captura;
    ASSERT_TRUE(captura.LoadFile(wxString::FromUTF8(ruta), wxBITMAP_TYPE_PNG));
    Tabla* estrecha = vista->listadoResumenAgrupadosPorCombustibles;
    soporte::elegirOpcion(vista->agrupadosPorCombustibles);
    soporte::procesarEventos();
    const int bordes = estrecha->GetSize().y - estrecha->GetClientSize().y;
    EXPECT_GE(ocupado - bordes, 8);
    // Drawn: along the bar's middle, below the columns, no pixel has the cells' white.
    const int y = lugar.GetBottom() - (ocupado - bordes) / 2 - bordes / 2;
    int blancos = 0;
    for (int x = lugar.GetLeft() + t->GetRowLabelSize(); x < lugar.GetRight() - ocupado; ++x)
        blancos += captura.GetRed(x, y) == 255 && captura.GetGreen(x, y) == 255 && captura.GetBlue(x, y) == 255;
    EXPECT_EQ(blancos, 0);
}

// A listing is one stop of Tab pressed on the display: from any of its cells Tab and Shift+Tab leave it at
// once, Tab from the control before it comes back in, and the arrow keys walk its cells out to the last column.
TEST_F(Resumen, UnListadoEsUnaSolaParadaDelTabulador) {
    soporte::elegirOpcion(vista->instalacionPorMejoras);
    Tabla* t = vista->listadoInstalacionPorMejoras;
    marco->Show();
    soporte::procesarEventos();
    auto enLaTabla = [t] {
        wxWindow* foco = wxWindow::FindFocus();
        return foco && (foco == t || t->IsDescendant(foco));
    };
    for (int modificadores : {wxMOD_NONE, wxMOD_SHIFT}) {
        SCOPED_TRACE(modificadores);
        t->GetGridWindow()->SetFocus();
        t->SetGridCursor(3, 2);
        soporte::teclaEnPantalla(t, WXK_TAB, modificadores);
        EXPECT_FALSE(enLaTabla());
        EXPECT_EQ(t->GetGridCursorRow(), 3);
        EXPECT_EQ(t->GetGridCursorCol(), 2);
    }
    vista->instalacionPorMejoras->SetFocus();
    soporte::teclaEnPantalla(vista->instalacionPorMejoras, WXK_TAB);
    ASSERT_TRUE(enLaTabla());
    t->SetGridCursor(0, 0);
    soporte::teclaEnPantalla(t, WXK_DOWN);
    const int ultima = t->GetNumberCols() - 1;
    for (int c = 0; c < ultima; ++c) soporte::teclaEnPantalla(t, WXK_RIGHT);
    EXPECT_EQ(t->GetGridCursorRow(), 1);
    EXPECT_EQ(t->GetGridCursorCol(), ultima);
    EXPECT_TRUE(t->IsVisible(1, ultima, true));
}

TEST_F(Resumen, UnaCeldaCambiadaTraeSuTablaSinTocarLaEleccion) {
    soporte::elegirOpcion(vista->agrupados);
    const int filasPorMejoras = vista->listadoResumenAgrupadosPorMejoras->GetNumberRows();
    celdaCambiada(vista->listadoResumenAgrupadosPorMejoras);
    EXPECT_EQ(mostrada(), vista->listadoResumenAgrupadosPorMejoras);
    EXPECT_TRUE(vista->agrupados->GetValue());
    EXPECT_EQ(vista->listadoResumenAgrupadosPorMejoras->GetNumberRows(), filasPorMejoras);
    // Its neighbour with the same id answers its own event only.
    celdaCambiada(vista->listadoInstalacionPorMejoras);
    EXPECT_EQ(mostrada(), vista->listadoInstalacionPorMejoras);
    // The next radio choice puts them in agreement again.
    soporte::elegirOpcion(vista->agrupados);
    EXPECT_EQ(mostrada(), vista->listadoResumenAgrupados);
}

TEST_F(Resumen, AgrupadosPorServiciosYCombustiblesDelEjemplo) {
    soporte::elegirOpcion(vista->agrupados);
    EXPECT_EQ(filas(vista->listadoResumenAgrupados), (Filas{
                                                         {"Gas Natural", "Instalación ACS", "4455.0"},
                                                         {"Gas Natural", "Instalación Cal", "35640.0"},
                                                         {"Electricidad", "Instalación Ref", "540.0"},
                                                         {"Electricidad", "Contribuciones renovables", "-3150.0"},
                                                         {"Electricidad", "Iluminación", "3232.3"},
                                                         {"Electricidad", "Ventiladores", "350.0"},
                                                         {"Electricidad", "Bombeo", "280.0"},
                                                         {"Electricidad", "Otros Equipos", "4980.0"},
                                                         {"Gasoil-A", "Movilidad", "4500.0"},
                                                         {"Electricidad", "Otras renovables", "-450.0"},
                                                         {"Térmica", "Otras renovables", "-2200.0"},
                                                         {"Electricidad", "Otra iluminación", "5562.6"},
                                                     }));
    esperarAnchos(vista->listadoResumenAgrupados, {195, 195, 195});
    int horizontal = 0, vertical = 0;
    vista->listadoResumenAgrupados->GetCellAlignment(0, 2, &horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_RIGHT);
    EXPECT_EQ(vertical, wxALIGN_CENTRE);
}

TEST_F(Resumen, AgrupadosPorCombustiblesDelEjemplo) {
    soporte::elegirOpcion(vista->agrupadosPorCombustibles);
    EXPECT_EQ(filas(vista->listadoResumenAgrupadosPorCombustibles), (Filas{
                                                                        {"Gas Natural", "40095.0"},
                                                                        {"Gasóleo-A", "4500.0"},
                                                                        {"Electricidad", "11344.9"},
                                                                        {"Térmica", "-2200.0"},
                                                                    }));
    esperarAnchos(vista->listadoResumenAgrupadosPorCombustibles, {285, 285});
}

TEST_F(Resumen, ListadoSinAgruparDelEjemplo) {
    EXPECT_EQ(filas(vista->listadoResumenSinAgrupar),
              (Filas{
                  {"Caldera central de gas natural", "Instalación ACS", "Equipo de calefacción y ACS", "Gas Natural",
                   "4455.0", "1.0", "Sí"},
                  {"Caldera central de gas natural", "Instalación Cal", "Equipo de calefacción y ACS", "Gas Natural",
                   "35640.0", "1.0", "Sí"},
                  {"Equipos split de las viviendas", "Instalación Ref", "Equipo de sólo refrigeración", "Electricidad",
                   "540.0", "1.0", "Sí"},
                  {"Fotovoltaica de la cubierta", "Contribuciones renovables", "Contribuciones energética",
                   "Electricidad", "-3150.0", "1.0", "Sí"},
                  {"Alumbrado del portal y escaleras", "Iluminación", "Equipos de iluminación", "Electricidad",
                   "2184.0", "1.0", "Sí"},
                  {"Alumbrado de los trasteros", "Iluminación", "Equipos de iluminación", "Electricidad", "1048.3",
                   "1.0", "Sí"},
                  {"Extractores de las cocinas", "Ventiladores", "Ventiladores", "Electricidad", "350.0", "1.0", "Sí"},
                  {"Bomba circuladora de calefacción", "Bombeo", "Equipos de bombeo", "Electricidad", "280.0", "1.0",
                   "Sí"},
                  {"Ascensor", "Otros Equipos", "Otros Equipos", "Electricidad", "4980.0", "1.0", "No"},
                  {"Furgoneta de mantenimiento", "Movilidad", "Movilidad", "Gasoil-A", "4500.0", "1.0", "No"},
                  {"Placas del garaje", "Renovable", "Renovable", "Electricidad", "-450.0", "1.0", "No"},
                  {"Biomasa comunitaria", "Renovable", "Renovable", "Térmica", "-2200.0", "1.0", "No"},
                  {"Garaje", "Iluminación", "Iluminación", "Electricidad", "5562.6", "1.0", "No"},
              }));
    esperarAnchos(vista->listadoResumenSinAgrupar, {114, 100, 124, 90, 80, 80, 80});
    int horizontal = 0, vertical = 0;
    vista->listadoResumenSinAgrupar->GetCellAlignment(8, 6, &horizontal, &vertical);
    EXPECT_EQ(horizontal, wxALIGN_RIGHT);
    EXPECT_EQ(vertical, wxALIGN_CENTRE);
}

// Other equipment: the whole kWh (cut, not rounded); no number leaves the cell empty and the listing goes on.
TEST_F(Resumen, OtrosEquiposSinAgruparMuestranLosKWhEnteros) {
    const orm::Valor p(vg.proyecto);
    orm::crear<Tarvo::models::OtroEquipo>(
        {{"nombre", "Nevera"}, {"tipoEnergia", "Electricidad"}, {"consumoTotal", 99.9}, {"proyecto", p}});
    orm::crear<Tarvo::models::OtroEquipo>(
        {{"nombre", "Horno"}, {"tipoEnergia", "Gas Natural"}, {"consumoTotal", orm::Valor()}, {"proyecto", p}});
    soporte::pulsarBoton(vista->actualizarButton);
    const Filas r = filas(vista->listadoResumenSinAgrupar);
    ASSERT_EQ(r.size(), 15u);
    EXPECT_EQ(r[9], (std::vector<std::string>{"Nevera", "Otros Equipos", "Otros Equipos", "Electricidad", "99.0",
                                              "1.0", "No"}));
    EXPECT_EQ(r[10], (std::vector<std::string>{"Horno", "Otros Equipos", "Otros Equipos", "Gas Natural", "", "1.0",
                                               "No"}));
    EXPECT_EQ(r[11][0], "Furgoneta de mantenimiento");
}

TEST_F(Resumen, MedidasDeMejoraDelEjemplo) {
    soporte::elegirOpcion(vista->agrupadosPorMejoras);
    const Filas r = filas(vista->listadoResumenAgrupadosPorMejoras);
    ASSERT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0], (std::vector<std::string>{"Aislamiento térmico de fachadas y cubierta (SATE)", "1060.3", "0.9",
                                              "46500.0", "Sí"}));
    EXPECT_EQ(r[1], (std::vector<std::string>{"Sustitución de caldera por bomba de calor aerotérmica", "1068.0", "1.0",
                                              "38000.0", "Sí"}));
    EXPECT_EQ(r[7], (std::vector<std::string>{"LED en el aparcamiento", "374.5", "1.0", "1200.0", "No"}));
    EXPECT_EQ(r[8], (std::vector<std::string>{"Furgoneta eléctrica de mantenimiento", "-", "1.0", "28000.0", "No"}));
    esperarAnchos(vista->listadoResumenAgrupadosPorMejoras, {115, 90, 65, 85, 70});
}

TEST_F(Resumen, MedidasPorInstalacionDelEjemplo) {
    soporte::elegirOpcion(vista->instalacionPorMejoras);
    const Filas r = filas(vista->listadoInstalacionPorMejoras);
    ASSERT_EQ(r.size(), 63u);
    // The first host set: each installation and service with its consumption before and after.
    EXPECT_EQ(r[1], (std::vector<std::string>{"Aislamiento térmico de fachadas y cubierta (SATE)",
                                              "Caldera central de gas natural", "Instalación Cal",
                                              "Equipo de calefacción y ACS", "Gas Natural", "35640.0", "20178.5",
                                              "43.4", "1.0", "Sí"}));
    // The second: the boiler removed, the heat pump new.
    EXPECT_EQ(r[8], (std::vector<std::string>{"Sustitución de caldera por bomba de calor aerotérmica",
                                              "Caldera central de gas natural", "Instalación ACS",
                                              "Equipo de calefacción y ACS", "Gas Natural", "4455.0", "0.0", "100.0",
                                              "1.0", "Sí"}));
    // The auditor's own measures: the saving as a negative "after", the other energy's rise as a second row.
    EXPECT_EQ(r[60], (std::vector<std::string>{"LED en el aparcamiento", "-", "Iluminación", "-", "Electricidad",
                                               "0.0", "-1971.0", "100.0", "1.0", "No"}));
    EXPECT_EQ(r[61], (std::vector<std::string>{"Furgoneta eléctrica de mantenimiento", "-", "Movilidad", "-",
                                               "Gasoil-A", "0.0", "-4500.0", "100.0", "1.0", "No"}));
    EXPECT_EQ(r[62], (std::vector<std::string>{"Furgoneta eléctrica de mantenimiento", "-", "Movilidad", "-",
                                               "Electricidad", "0.0", "1250.5", "100.0", "1.0", "No"}));
    esperarAnchos(vista->listadoInstalacionPorMejoras, {114, 120, 100, 114, 90, 110, 110, 55, 50, 70});
}


// The full listing of the host measures, row by row as it was written before repeated rows were shared:
// for each host measure its set's installation records (each a fresh list), one row per service present.
Filas filasDeMedidasDelAnfitrion() {
    namespace m = Tarvo::models;
    static const char* const bloques[][4] = {
        {"porcAhorroConsumoTotalACS", "consumoTotalProyectoACS", "consumoTotalACS", "servicioACS"},
        {"porcAhorroConsumoTotalCal", "consumoTotalProyectoCal", "consumoTotalCal", "servicioCal"},
        {"porcAhorroConsumoTotalRef", "consumoTotalProyectoRef", "consumoTotalRef", "servicioRef"},
        {"porcAhorroEnergiaGenerada", "energiaGeneradaProyecto", "energiaGenerada", nullptr},
        {"porcAhorroEnergiaConsumida", "energiaConsumidaProyecto", "energiaConsumida", nullptr},
        {"porcAhorroConsumoTotalIluminacion", "consumoTotalProyectoIluminacion", "consumoTotalIluminacion", nullptr},
        {"porcAhorroConsumoTotalVentilador", "consumoTotalProyectoVentilador", "consumoTotalVentilador", nullptr},
        {"porcAhorroConsumoTotalBombas", "consumoTotalProyectoBombas", "consumoTotalBombas", nullptr},
    };
    auto texto = [](const orm::Valor& v) { return v.esTexto() ? v.comoTexto() : orm::textoDe(v); };
    auto numero = [](const orm::Valor& v) { return utf8(textoConsumo(v.numero())); };
    Filas r;
    const auto medidas = m::MedidaMejora::meta().objects().filter({{"proyecto", orm::Valor(vg.proyecto)}});
    for (const auto& registro : *medidas) {
        const auto medida = std::dynamic_pointer_cast<m::MedidaMejora>(registro);
        if (!medida->get("esMedidaVadro").esVerdadero() || !medida->get("medidaMejoraInterfazVadro").esVerdadero())
            continue;
        const std::string conjunto = texto(medida->get("medidaMejoraInterfazVadro").comoObjeto()->get("nombre"));
        for (const orm::Tabla& d : medida->listadoInstalaciones())
            for (const auto& b : bloques) {
                if (!d.contiene(b[0])) continue;
                const orm::Valor& factor = d.at("factorAjuste");
                r.push_back({conjunto, texto(d.at("nombre")), texto(d.at(b[3] ? b[3] : "servicio")),
                             texto(d.at("tipologia")), texto(d.at("combustible")), numero(d.at(b[1])),
                             numero(d.at(b[2])), numero(d.at(b[0])), factor.esNada() ? "-" : numero(factor), "Sí"});
            }
    }
    return r;
}

// More host measures on the sets of the example's: `veces` more of each, named after it.
void repetirMedidasDelAnfitrion(int veces) {
    namespace m = Tarvo::models;
    const orm::Valor p(vg.proyecto);
    std::vector<orm::Valor> conjuntos;
    const auto medidas = m::MedidaMejora::meta().objects().filter({{"proyecto", p}});
    for (const auto& medida : *medidas)
        if (medida->get("esMedidaVadro").esVerdadero()) conjuntos.push_back(medida->get("medidaMejoraInterfazVadro"));
    for (int i = 0; i < veces; ++i)
        for (const orm::Valor& conjunto : conjuntos)
            orm::crear<m::MedidaMejora>({{"nombre", "Repetida " + std::to_string(i)}, {"esMedidaVadro", true},
                                         {"medidaMejoraInterfazVadro", conjunto}, {"factorAjuste", 1.0},
                                         {"proyecto", p}});
}

// The rows of the host measures in the listing by installation and measure are those of the full listing,
// cell by cell, with each set once or several times over.
TEST_F(Resumen, MedidasPorInstalacionSonLasDelListadoCompleto) {
    int anadidas = 0;
    for (int veces : {0, 1, 3}) {
        SCOPED_TRACE("repeated " + std::to_string(veces));
        repetirMedidasDelAnfitrion(veces - anadidas);
        anadidas = veces;
        soporte::elegirOpcion(vista->instalacionPorMejoras);
        const Filas esperadas = filasDeMedidasDelAnfitrion();
        // The auditor's own measures' rows, which do not come from the host ("No"), left out.
        Filas mostradas = filas(vista->listadoInstalacionPorMejoras);
        std::erase_if(mostradas, [](const std::vector<std::string>& f) { return f.back() == "No"; });
        ASSERT_EQ(mostradas.size(), esperadas.size());
        for (std::size_t i = 0; i < esperadas.size(); ++i)
            ASSERT_EQ(mostradas[i], esperadas[i]) << "row " << i;
        esperarAnchos(vista->listadoInstalacionPorMejoras, {114, 120, 100, 114, 90, 110, 110, 55, 50, 70});
    }
}

// Rows that repeat earlier ones hold no cells of their own: forty more copies of each host measure add
// hundreds of rows and no more than a few bytes each.
TEST_F(Resumen, LasFilasRepetidasNoOcupanMemoria) {
    repetirMedidasDelAnfitrion(1);
    soporte::elegirOpcion(vista->instalacionPorMejoras);
    Tabla* t = vista->listadoInstalacionPorMejoras;
    const int filasAntes = t->GetNumberRows();
    const std::size_t bytesAntes = Tarvo::paneles::resumen::vistaDetalle::bytesDeFilas(t);
    ASSERT_GT(bytesAntes, 0u);
    repetirMedidasDelAnfitrion(40);
    soporte::elegirOpcion(vista->instalacionPorMejoras);
    const int nuevas = t->GetNumberRows() - filasAntes;
    const std::size_t crecidos = Tarvo::paneles::resumen::vistaDetalle::bytesDeFilas(t) - bytesAntes;
    ASSERT_GT(nuevas, 40 * 50);
    // A row of this listing is ten cells of eight bytes.
    EXPECT_LT(crecidos, static_cast<std::size_t>(nuevas) * 8) << nuevas << " rows";
}

// The host's installations as the listings read them.
std::shared_ptr<Tarvo::models::InstalacionInterfazVadro> anfitriona(const std::string& nombre) {
    for (const auto& i :
         vg.proyecto->proyectoInterfazVadro()->listaDe<Tarvo::models::InstalacionInterfazVadro>("instalaciones"))
        if (i->getTexto("nombre") == nombre) return i;
    ADD_FAILURE() << "no host installation named " << nombre;
    return nullptr;
}

// Ambient energy comes in two groups (fuel none, fuel the empty text), both shown as "Medioambiente"; a
// contribution's consumed energy on the empty fuel is shown as "Medioambiente" too.
TEST_F(Resumen, MedioambienteEnDosGrupos) {
    anfitriona("Equipos split de las viviendas")->set("combustible", orm::Valor());
    auto fotovoltaica = anfitriona("Fotovoltaica de la cubierta");
    fotovoltaica->set("combustible", "");
    fotovoltaica->set("energiaConsumida", 100.0);
    soporte::elegirOpcion(vista->agrupadosPorCombustibles);
    EXPECT_EQ(filas(vista->listadoResumenAgrupadosPorCombustibles), (Filas{
                                                                        {"Gas Natural", "40095.0"},
                                                                        {"Gasóleo-A", "4500.0"},
                                                                        {"Electricidad", "10804.9"},
                                                                        {"Térmica", "-2200.0"},
                                                                        {"Medioambiente", "540.0"},
                                                                        {"Medioambiente", "100.0"},
                                                                    }));
    soporte::elegirOpcion(vista->agrupados);
    const Filas r = filas(vista->listadoResumenAgrupados);
    ASSERT_GE(r.size(), 5u);
    EXPECT_EQ(r[2], (std::vector<std::string>{"Medioambiente", "Instalación Ref", "540.0"}));
    EXPECT_EQ(r[3], (std::vector<std::string>{"Electricidad", "Contribuciones renovables", "-3150.0"}));
    EXPECT_EQ(r[4], (std::vector<std::string>{"Medioambiente", "Contribuciones renovables", "100.0"}));
}

// A host installation that no audit record is tied to counts with the factor 1.0 in every listing.
TEST_F(Resumen, SinRegistroDeAuditoriaElFactorEsUno) {
    anfitriona("Caldera central de gas natural")->quitarAtributo("instalacionTermicaTarvo");
    anfitriona("Extractores de las cocinas")->quitarAtributo("instalacionTermicaTarvo");
    soporte::elegirOpcion(vista->agrupadosPorCombustibles);
    const Filas r = filas(vista->listadoResumenAgrupadosPorCombustibles);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], (std::vector<std::string>{"Gas Natural", "40500.0"}));
    EXPECT_EQ(r[2], (std::vector<std::string>{"Electricidad", "11344.9"}));
    soporte::elegirOpcion(vista->sinAgrupar);
    EXPECT_EQ(filas(vista->listadoResumenSinAgrupar)[0][4], "4500.0");
}

// A listing empties its grid first: cleared, and all its rows (here three left over) deleted at once;
// its columns stay. A grid that has no rows yet is only cleared.
TEST_F(Resumen, ElListadoVaciaSuTablaDeUnaVez) {
    Tabla* t = vista->listadoResumenAgrupadosPorCombustibles;
    ASSERT_EQ(t->GetNumberRows(), 0);
    soporte::elegirOpcion(vista->agrupadosPorCombustibles);
    EXPECT_EQ(t->vecesClearGrid, 1);
    EXPECT_EQ(t->vecesDeleteRows, 0);
    const Filas listado = filas(t);
    const int filasListado = t->GetNumberRows();
    t->AppendRows(3);
    const int clears = t->vecesClearGrid, borrados = t->vecesDeleteRows;
    soporte::elegirOpcion(vista->agrupadosPorCombustibles);
    EXPECT_EQ(t->GetNumberRows(), filasListado);
    EXPECT_EQ(filas(t), listado);
    EXPECT_EQ(t->vecesClearGrid, clears + 1);
    EXPECT_EQ(t->vecesDeleteRows, borrados + 1);
    EXPECT_EQ(t->GetNumberCols(), 2);
}

// "Actualizar resumen" rebuilds the listing shown from the records as they are now: nothing is kept.
TEST_F(Resumen, ActualizarRehaceElListadoDesdeCero) {
    soporte::elegirOpcion(vista->agrupados);
    ASSERT_EQ(filas(vista->listadoResumenAgrupados).size(), 12u);
    auto luces = Tarvo::models::Iluminacion::meta().objects().filter({{"proyecto", orm::Valor(vg.proyecto)}});
    for (const auto& l : std::vector<std::shared_ptr<orm::Model>>(luces->begin(), luces->end())) l->delete_();
    orm::crear<Tarvo::models::OtroEquipo>({{"nombre", "Bomba de la piscina"}, {"tipoEnergia", "Electricidad"},
                                           {"consumoTotal", 20.5}, {"proyecto", orm::Valor(vg.proyecto)}});
    soporte::pulsarBoton(vista->actualizarButton);
    const Filas r = filas(vista->listadoResumenAgrupados);
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[7], (std::vector<std::string>{"Electricidad", "Otros Equipos", "5000.5"}));
    EXPECT_EQ(r.back(), (std::vector<std::string>{"Térmica", "Otras renovables", "-2200.0"}));
    // Nothing was exported for a consumption listing.
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 0);
    EXPECT_TRUE(avisos.vistos().empty());
}

// The update of a measure listing from a page in the host's chain of windows: the audit is exported, the
// pages are closed and the audit opened again from inside the handler; the reopened summary shows the
// listing, built once from the reopened project, and the closed page's grid, emptied, is not filled again.
// The old page is destroyed only after the handler has returned.
TEST(ResumenActualizado, ExportaCierraReabreYElResumenNuevoMuestraElListado) {
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    anotarAuditoria(ejemplo);
    auto* principal = new Principal();
    principal->Show();
    auto* cuaderno = new Cuaderno(principal);
    auto* vieja = new Pagina(cuaderno);
    Pagina* nueva = nullptr;
    bool viejaVivaAlAbrir = false;
    principal->menu.alCerrar = [&] { vieja->Hide(); };
    principal->menu.alAbrir = [&] {
        ejemplo.abrirAuditoria();
        // A measure only the reopened project has.
        orm::crear<Tarvo::models::MedidaMejora>(
            {{"nombre", "Medida tras reabrir"}, {"esMedidaVadro", false}, {"fuenteEnergiaAhorrada", "Electricidad"},
             {"energiaAhorrada", 100.0}, {"factorAjuste", 1.0}, {"coste", 10.0}, {"proyecto", orm::Valor(vg.proyecto)}});
        nueva = new Pagina(cuaderno);
        viejaVivaAlAbrir = vieja->vistaDetalle->listadoResumenAgrupadosPorMejoras->GetNumberRows() == 0;  // emptied
    };
    EXPECT_EQ(&anfitrion::menuPorCadena(vieja->vistaDetalle, 3), &principal->menu);

    VistaDetalle* panel = vieja->vistaDetalle;
    soporte::elegirOpcion(panel->agrupadosPorMejoras);
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 0);
    const auto proyectoAntes = vg.proyecto;
    const int clearsViejos = panel->listadoResumenAgrupadosPorMejoras->vecesClearGrid;
    soporte::pulsarBoton(panel->actualizarButton);

    EXPECT_EQ(principal->menu.llamadas, (std::vector<std::string>{"cerrar", "abrir sin evento"}));
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 1);
    EXPECT_EQ(vg.panelSeleccionado, std::optional<std::string>("resumen"));
    EXPECT_NE(vg.proyecto, proyectoAntes);
    EXPECT_TRUE(viejaVivaAlAbrir);
    EXPECT_EQ(panel->listadoResumenAgrupadosPorMejoras->GetNumberRows(), 0);
    EXPECT_EQ(panel->listadoResumenAgrupadosPorMejoras->vecesClearGrid, clearsViejos + 1);
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;
    // The reopened summary shows the listing the refresh was made from, with the reopened project's
    // figures, the audit's own measures exported and read back.
    ASSERT_NE(nueva, nullptr);
    EXPECT_TRUE(nueva->vistaDetalle->agrupadosPorMejoras->GetValue());
    EXPECT_TRUE(nueva->vistaDetalle->listadoResumenAgrupadosPorMejoras->IsShown());
    EXPECT_FALSE(nueva->vistaDetalle->listadoResumenSinAgrupar->IsShown());
    EXPECT_EQ(nueva->vistaDetalle->listadoResumenAgrupadosPorMejoras->vecesClearGrid, 1);
    const Filas r = filas(nueva->vistaDetalle->listadoResumenAgrupadosPorMejoras);
    ASSERT_EQ(r.size(), 10u);
    auto fila = [&](const std::string& nombre) {
        for (const auto& f : r)
            if (f[0] == nombre) return f;
        return std::vector<std::string>{};
    };
    EXPECT_EQ(fila("Aislamiento térmico de fachadas y cubierta (SATE)")[1], "1060.3");
    EXPECT_EQ(fila("LED en el aparcamiento")[1], "374.5");
    EXPECT_EQ(r[9], (std::vector<std::string>{"Medida tras reabrir", "19.0", "1.0", "10.0", "No"}));

    // The same from the listing by installation and measure.
    soporte::elegirOpcion(nueva->vistaDetalle->instalacionPorMejoras);
    const Filas porInstalacion = filas(nueva->vistaDetalle->listadoInstalacionPorMejoras);
    vieja->Destroy();
    vieja = nueva;
    principal->menu.llamadas.clear();
    panel = nueva->vistaDetalle;
    soporte::pulsarBoton(panel->actualizarButton);
    EXPECT_EQ(principal->menu.llamadas, (std::vector<std::string>{"cerrar", "abrir sin evento"}));
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 2);
    EXPECT_EQ(panel->listadoInstalacionPorMejoras->GetNumberRows(), 0);
    EXPECT_TRUE(nueva->vistaDetalle->instalacionPorMejoras->GetValue());
    EXPECT_TRUE(nueva->vistaDetalle->listadoInstalacionPorMejoras->IsShown());
    EXPECT_EQ(nueva->vistaDetalle->listadoInstalacionPorMejoras->vecesClearGrid, 1);
    // One row more: the measure made at the second reopening.
    auto hechasTrasReabrir = [](const Filas& f) {
        return std::count_if(f.begin(), f.end(), [](const auto& fila) { return fila[0] == "Medida tras reabrir"; });
    };
    const Filas reabierta = filas(nueva->vistaDetalle->listadoInstalacionPorMejoras);
    EXPECT_EQ(reabierta.size(), porInstalacion.size() + 1);
    EXPECT_EQ(hechasTrasReabrir(porInstalacion), 1);
    EXPECT_EQ(hechasTrasReabrir(reabierta), 2);
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;

    principal->Destroy();
    soporte::procesarEventos();
}

// Without a plug-in menu up the chain the update is met after the export and the section key: logged and
// told in the refresh's box, and the listing is made in place all the same.
TEST(ResumenActualizado, SinMenuSeDiceYElListadoSeHaceIgual) {
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    const soporte::RegistroCapturado capturado;
    wxFrame* marco = pruebaSecciones::crearMarco();
    auto* vista = new VistaDetalle(marco, -1, wxPoint(0, 0), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    soporte::elegirOpcion(vista->agrupadosPorMejoras);
    ASSERT_GT(vista->listadoResumenAgrupadosPorMejoras->GetNumberRows(), 1);
    soporte::pulsarBoton(vista->actualizarButton);
    const std::vector<std::string> registro = capturado.mensajes(anfitrion::Nivel::error, true);
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_EQ(registro[0].rfind("No se ha podido actualizar el resumen.", 0), 0u);
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 1);
    EXPECT_EQ(vg.panelSeleccionado, std::optional<std::string>("resumen"));
    EXPECT_GT(vista->listadoResumenAgrupadosPorMejoras->GetNumberRows(), 1);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se ha podido actualizar el resumen.\nNo se ha encontrado el menú del complemento.");
    marco->Destroy();
    soporte::procesarEventos();
}

// Without an open audit nothing is built: the error reaches the builder and the parent keeps no child.
TEST(ResumenSinAuditoria, NoSeConstruye) {
    wxFrame* marco = pruebaSecciones::crearMarco();
    const std::size_t hijos = marco->GetChildren().size();
    vg.proyecto.reset();
    EXPECT_THROW(new VistaDetalle(marco, -1, wxPoint(0, 0), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle"),
                 std::runtime_error);
    EXPECT_EQ(marco->GetChildren().size(), hijos);
    marco->Destroy();
    soporte::procesarEventos();
}

// A listing that cannot be completed (here: a typology the table lacks) is logged and told to the user,
// and its grid shows no partial table; the panel is built all the same and the other listings work.
TEST(ResumenConFallo, ElListadoNoSeMuestraAMediasYSeAvisa) {
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    const soporte::RegistroCapturado capturado;
    anfitriona("Equipos split de las viviendas")->set("tipoInstalacion", "desconocido");
    wxFrame* marco = pruebaSecciones::crearMarco();
    auto* vista = new VistaDetalle(marco, -1, wxPoint(0, 0), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    const std::vector<std::string> registro = capturado.mensajes(anfitrion::Nivel::error);
    ASSERT_FALSE(registro.empty());
    EXPECT_EQ(registro[0], "No se ha podido mostrar el listado del resumen.");
    ASSERT_FALSE(avisos.vistos().empty());
    EXPECT_EQ(avisos.vistos()[0].texto, "No se ha podido mostrar el listado del resumen.");
    EXPECT_EQ(vista->listadoResumenSinAgrupar->GetNumberRows(), 0);
    // "Actualizar resumen" on the failing listing: the same box, the grid still empty. The grid was emptied
    // before the failure (three rows left over, deleted at once) and keeps its columns and their widths; empty,
    // it is only cleared.
    Tabla* t = vista->listadoResumenSinAgrupar;
    EXPECT_EQ(t->vecesDeleteRows, 0);
    t->AppendRows(3);
    t->SetColSize(1, 140);
    const int clears = t->vecesClearGrid;
    const std::size_t antes = avisos.vistos().size();
    soporte::pulsarBoton(vista->actualizarButton);
    ASSERT_EQ(avisos.vistos().size(), antes + 1);
    EXPECT_EQ(avisos.vistos().back().titulo, "Aviso");
    EXPECT_EQ(avisos.vistos().back().texto, "No se ha podido mostrar el listado del resumen.");
    EXPECT_EQ(t->GetNumberRows(), 0);
    EXPECT_EQ(t->vecesClearGrid, clears + 1);
    EXPECT_EQ(t->vecesDeleteRows, 1);
    EXPECT_EQ(t->GetNumberCols(), 7);
    EXPECT_EQ(t->GetColSize(1), 140);
    soporte::pulsarBoton(vista->actualizarButton);
    EXPECT_EQ(t->vecesClearGrid, clears + 2);
    EXPECT_EQ(t->vecesDeleteRows, 1);
    const std::size_t vistos = avisos.vistos().size();
    soporte::elegirOpcion(vista->agrupadosPorCombustibles);
    EXPECT_EQ(filas(vista->listadoResumenAgrupadosPorCombustibles).size(), 2u);
    EXPECT_EQ(avisos.vistos().size(), vistos);
    marco->Destroy();
    soporte::procesarEventos();
}

// A renewable contribution whose generated energy is empty (or any value that is not a number) gives no
// row of its own and adds nothing; every listing is complete all the same.
TEST_F(Resumen, ContribucionSinEnergiaNoDetieneLosListados) {
    struct Caso {
        wxRadioButton* boton;
        Tabla* tabla;
    };
    const Caso casos[] = {{vista->sinAgrupar, vista->listadoResumenSinAgrupar},
                          {vista->agrupados, vista->listadoResumenAgrupados},
                          {vista->agrupadosPorCombustibles, vista->listadoResumenAgrupadosPorCombustibles}};
    std::vector<Filas> antes;
    for (const Caso& c : casos) {
        soporte::elegirOpcion(c.boton);
        antes.push_back(filas(c.tabla));
    }
    for (const orm::Valor& vacio : {orm::Valor(""), orm::Valor(), orm::Valor("mucha")}) {
        anfitriona("Fotovoltaica de la cubierta")->set("energiaGenerada", vacio);
        std::vector<Filas> despues;
        for (const Caso& c : casos) {
            soporte::elegirOpcion(c.boton);
            despues.push_back(filas(c.tabla));
        }
        // The full listings less the photovoltaic row (the only generator) and its share of electricity.
        auto sin = [](Filas f, std::size_t columna, const std::string& texto) {
            std::erase_if(f, [&](const auto& fila) { return fila[columna] == texto; });
            return f;
        };
        EXPECT_EQ(despues[0], sin(antes[0], 0, "Fotovoltaica de la cubierta"));
        EXPECT_EQ(despues[1], sin(antes[1], 1, "Contribuciones renovables"));
        Filas combustibles = antes[2];
        ASSERT_EQ(combustibles[2], (std::vector<std::string>{"Electricidad", "11344.9"}));
        combustibles[2][1] = "14494.9";
        EXPECT_EQ(despues[2], combustibles);
        EXPECT_TRUE(avisos.vistos().empty());
    }
}

// Number cells: one decimal, the process locale's decimal mark and grouping.
TEST(TextoConsumo, UnDecimalSegunElLocale) {
    const std::string antes = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "C");
    const std::pair<double, const char*> casos[] = {
        {2000.0, "2000.0"}, {12345.67, "12345.7"}, {0.04, "0.0"}, {-0.0, "0.0"}, {-3.0, "-3.0"}, {100, "100.0"}};
    for (const auto& [valor, texto] : casos) EXPECT_EQ(utf8(textoConsumo(valor)), texto) << valor;

    {
        // A Spanish locale built for the test.
        const soporte::LocaleComa espanol(LC_NUMERIC);
        EXPECT_EQ(utf8(textoConsumo(2000.0)), "2.000,0");
        EXPECT_EQ(utf8(textoConsumo(12345.67)), "12.345,7");
        EXPECT_EQ(utf8(textoConsumo(-3.0)), "-3,0");
    }
    std::setlocale(LC_NUMERIC, antes.c_str());
}

}  // namespace
