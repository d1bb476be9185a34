// The energy supply's detail panel on the example project: its form, the cost grid's shape and formatting,
// the values in and out of the grid, the yearly total and the fuel price, and the record exchange with its
// widget and model checks.
#include "Tarvo/paneles/consumoEnergetico/vistaDetalle.h"

#include <clocale>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "Tarvo/controlesBase/tablaEditable.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "soporte/gui.h"
#include "soporte/localeComa.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace vd = Tarvo::paneles::consumoEnergetico::vistaDetalle;
using pruebaSecciones::utf8;
using Tarvo::estadoComun::vg;
using Tarvo::models::Consumo;
using vd::VistaDetalle;

// The tests use this as the selected energy name. It is the same text that a record stores in
// "tipoEnergia", for example "Electricidad".
std::string clave(Tarvo::controlesBase::selectorLista::SelectorLista* s) {
    return std::get<std::string>(s->GetStringSelection());
}

// The grid's own attributes of a cell (defaults merged), which it paints the cell with.
struct AtributosDeCelda : wxGrid {
    using wxGrid::GetCellAttr;
};

// The colour the grid's renderer paints a cell with, taken at its left edge and mid-height, where a centred
// text leaves the background ("rgb(r, g, b)").
std::string fondoPintado(wxGrid* grid, int fila, int columna) {
    // Only the size is kept, so the cell is drawn at the origin of a bitmap of its own. For a
    // merged cell the rectangle spans all the columns it joins.
    const wxSize tamano = grid->CellToRect(fila, columna).GetSize();
    wxBitmap lienzo(tamano);
    {
        // The inner block ends the memory DC before the bitmap is converted, because a bitmap
        // still selected into a DC must not be read.
        wxMemoryDC dc(lienzo);
        // The using-declaration makes the member nameable here, yet its pointer still has wxGrid
        // as its class. It can therefore be called on any wxGrid, with no cast of the grid to the
        // helper struct.
        wxGridCellAttr* (wxGrid::*atributosDe)(int, int) const = &AtributosDeCelda::GetCellAttr;
        // GetCellAttr hands over a counted reference. The smart pointer takes it and releases it
        // on leaving the block, so nothing is released by hand.
        const wxGridCellAttrPtr atributos((grid->*atributosDe)(fila, columna));
        atributos->GetRendererPtr(grid, fila, columna)
            ->Draw(*grid, *atributos, dc, wxRect(tamano), fila, columna, false);
    }
    const wxImage imagen = lienzo.ConvertToImage();
    // A row 45 pixels high gives y = 22. Together with x = 2 this lands on background, since the
    // value cells centre their text.
    const int y = tamano.y / 2;
    return utf8(wxColour(imagen.GetRed(2, y), imagen.GetGreen(2, y), imagen.GetBlue(2, y)).GetAsString(wxC2S_CSS_SYNTAX));
}

// Gives each test a freshly opened example project, a capture of the notices shown and a new panel
// in its own frame. The project and the capture are members, so they exist before SetUp builds the
// panel and outlive the TearDown that destroys it. Tests may therefore alter prices, records or
// the project without affecting one another.
class PanelConsumo : public testing::Test {
protected:
    // The frame owns the panel and the panel owns the grid. The three pointers are borrowed and
    // need no delete.
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        panel = new VistaDetalle(marco, -1, wxPoint(230, 83), wxSize(770, 500), 0, "vistaDetalle");
        grid = panel->listaCoste;
    }
    // Destroying a top-level window is deferred by wxWidgets. The events are run here so that the
    // frame and its panel are really gone before the project closes.
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    std::string celda(int r, int c) const { return utf8(grid->GetCellValue(r, c)); }
    // The user ends the editing of a cell with a new text: the grid's own cell-change event.
    void editar(int r, int c, const std::string& texto) {
        // SetCellValue raises no event, so the change is announced by hand, and only after the
        // text is in place: the panel's handler reads the grid. Tests that call SetCellValue
        // directly do so to leave the total and the colours untouched.
        grid->SetCellValue(r, c, wxString::FromUTF8(texto));
        wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, r, c);
        grid->GetEventHandler()->ProcessEvent(e);
    }
    // Fills each value cell with a number: twelve months of 100, which add up to the 1200 put in
    // the total, and 1200 in the price and the yearly cost as well. No event is raised and the
    // chosen energy is left as it was, so a test can call this again to reset the grid's texts.
    void rellenarValido(const char* nombre = "Suministro eléctrico") {
        panel->nombre->SetValue(wxString::FromUTF8(nombre));
        panel->descripcion->SetValue("Contador general");
        for (int c = 0; c < 12; ++c) grid->SetCellValue(0, c, "100");
        for (int r = 1; r < 4; ++r) grid->SetCellValue(r, 0, "1200");
    }
    // Builds a record holding just the given fields. A field left out stays unset, and the grid
    // shows it as "None".
    std::shared_ptr<orm::Model> consumo(std::initializer_list<orm::Tabla::Entrada> valores) {
        auto r = Consumo::meta().crear();
        for (const auto& [nombre, valor] : valores) r->set(nombre, valor);
        return r;
    }
    // Asks the project again on each call, so the count reflects what the last store or refusal
    // left behind.
    std::vector<std::shared_ptr<Consumo>> consumos() const { return vg.proyecto->listaDe<Consumo>("consumos"); }
    // Returns the price object of the host project itself, so setting a price here changes what
    // the panel finds at its next choice.
    orm::RefObjeto precios() const { return vg.proyecto->proyectoInterfazVadro()->getObjeto("preciosEnergia"); }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    VistaDetalle* panel = nullptr;
    Tarvo::controlesBase::tablaEditable::MyGrid* grid = nullptr;
};

TEST_F(PanelConsumo, ElFormularioNuevo) {
    const auto& ids = vd::identificadores();
    EXPECT_EQ(panel->GetId(), ids.wxID_PANEL1);
    EXPECT_EQ(panel->parent, marco);
    // The id 4711 is ignored: the panel takes its own fixed id. The last argument sets only the
    // logical "parent", while the window parent stays the frame; without it, as in SetUp, both are
    // the frame. This second panel is a local object, so it is destroyed before TearDown destroys
    // the frame.
    VistaDetalle otro(marco, 4711, wxPoint(0, 0), wxSize(770, 500), 0, "otro", panel);
    EXPECT_EQ(otro.GetId(), ids.wxID_PANEL1);
    EXPECT_EQ(otro.parent, panel);
    EXPECT_EQ(otro.GetParent(), marco);
    EXPECT_EQ(otro.listaCoste->GetId(), grid->GetId());

    // The window names matter beyond this test, because the check's messages use them as labels:
    // "Nombre", "Descripción" and "tipoEnergiaChoice" appear there as written here.
    const struct {
        wxWindow* control;
        const char* nombre;
        wxRect lugar;
    } controles[] = {
        {panel->consumoStaticBox, "tipoConsumo", {0, 10, 720, 60}},
        {panel->nombre, "Nombre", {150, 30, 190, 21}},
        {panel->caracteristicasStaticBox, "caracteristicasStaticBox", {0, 80, 720, 120}},
        {panel->descripcion, "Descripción", {150, 100, 520, 81}},
        {panel->consumoEnergeticoStaticBox, "consumoEnergeticoStaticBox", {0, 210, 720, 280}},
        {panel->tipoEnergiaChoice, "tipoEnergiaChoice", {150, 230, 190, 21}},
        {panel->listaCoste, "grid", {25, 260, 675, 230}},
    };
    for (const auto& c : controles) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(utf8(c.control->GetName()), c.nombre);
        soporte::esperarLugar(c.control, c.lugar);
        EXPECT_EQ(c.control->GetParent(), panel);
    }
    for (wxStaticBox* caja : {panel->consumoStaticBox, panel->caracteristicasStaticBox,
                              panel->consumoEnergeticoStaticBox}) {
        EXPECT_EQ(caja->GetForegroundColour(), wxColour(0, 0, 100));
        EXPECT_EQ(caja->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
    }
    EXPECT_TRUE(panel->descripcion->IsMultiLine());
    EXPECT_EQ(utf8(panel->descripcion->mensajeError), "Introduzca una descripcón");
    EXPECT_EQ(utf8(panel->nombreText->GetLabel()), "Nombre");
    EXPECT_EQ(panel->nombreText->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);

    // Nothing loaded: "Electricidad", empty fields, an empty grid (the price cell too).
    EXPECT_EQ(panel->tipoEnergiaChoice->GetSelection(), 3);
    EXPECT_EQ(clave(panel->tipoEnergiaChoice), "Electricidad");
    // These are the same thirteen choices, indices 0 to 12, whose prices are tested further down.
    EXPECT_EQ(panel->tipoEnergiaChoice->GetCount(), 13u);
    EXPECT_EQ(panel->nombre->GetValue(), "");
    // The price cell is empty although "Electricidad" is selected: building the panel does not
    // fetch a price. Clearing it with cargarDatos(nullptr) does, and then shows 0.19.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 12; ++c) EXPECT_EQ(celda(r, c), "") << r << "," << c;
}

TEST_F(PanelConsumo, LaTablaTieneSuFormaYSuFormato) {
    // Kept as a lambda so the same checks run on the new grid and again after loading. An ASSERT
    // inside leaves only the lambda, but it does stop the loops from indexing a grid of the wrong
    // size.
    auto comprobarForma = [&] {
        ASSERT_EQ(grid->GetNumberRows(), 4);
        ASSERT_EQ(grid->GetNumberCols(), 12);
        const char* meses[] = {"Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic"};
        for (int c = 0; c < 12; ++c) EXPECT_EQ(utf8(grid->GetColLabelValue(c)), meses[c]);
        const char* filas[] = {"Consumo\nmensual\n(kWh/mes)", "Consumo\ntotal\n(kWh/año)", "Coste\n(€/kWh)",
                               "Coste total\n(€/año)"};
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(utf8(grid->GetRowLabelValue(r)), filas[r]);
            EXPECT_EQ(grid->GetRowSize(r), 45);
        }
        // Rows 1 to 3 are each one cell merged across the twelve columns. Their value sits in
        // column 0, and columns 1 to 11 still exist underneath, able to hold text that nobody
        // sees.
        for (int r = 1; r < 4; ++r) {
            int filasUnidas = 0, columnasUnidas = 0;
            grid->GetCellSize(r, 0, &filasUnidas, &columnasUnidas);
            EXPECT_EQ(filasUnidas, 1);
            EXPECT_EQ(columnasUnidas, 12);
        }
        for (const auto& v : vd::kCeldasValor) {
            int h = 0, ve = 0;
            grid->GetCellAlignment(v.fila, v.columna, &h, &ve);
            EXPECT_EQ(h, wxALIGN_CENTRE) << v.campo;
            EXPECT_EQ(ve, wxALIGN_CENTRE) << v.campo;
        }
        // Grey sets the computed total apart from the cells the user fills in. It is not
        // read-only, though: text typed there is accepted and then replaced by the sum.
        EXPECT_EQ(grid->GetCellBackgroundColour(1, 0), wxColour(192, 192, 192));
        EXPECT_EQ(grid->GetCellBackgroundColour(2, 0), grid->GetDefaultCellBackgroundColour());
        EXPECT_FALSE(grid->CanDragColSize(0));
        EXPECT_FALSE(grid->CanDragRowSize(0));
        EXPECT_FALSE(grid->IsReadOnly(1, 0));
    };
    comprobarForma();
    // The widths are checked on the new grid only, outside the lambda, so they are not part of
    // what is verified after loading.
    for (int c = 0; c < 12; ++c) EXPECT_EQ(grid->GetColSize(c), 48);
    EXPECT_EQ(grid->GetColMinimalAcceptableWidth(), 48);

    // Loading, clearing and loading again keep the shape; formatting twice is formatting once.
    auto r = consumo({{"consumoEnero", 245.5}});
    panel->cargarDatos(r);
    panel->cargarDatos(nullptr);
    panel->cargarDatos(r);
    panel->formateaTabla();
    comprobarForma();
}

TEST_F(PanelConsumo, LosValoresEntranEnLaTablaConSuFormaDeTexto) {
    // Decimals are written with at most twelve significant digits and keep a ".0" when whole. So
    // 0.1 + 0.2, which is 0.30000000000000004 in binary, shows as "0.3", and 123456789012.0 still
    // fits while 1e12 moves to exponent form. Small values change form between 0.0001 and 0.00001.
    // An integer gets no ".0", a text passes unchanged and a null becomes "None".
    const struct {
        orm::Valor valor;
        const char* texto;
    } casos[] = {
        {12.5, "12.5"},           {150.0, "150.0"},     {0.0, "0.0"},         {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333"}, {123456789012.0, "123456789012.0"}, {1e12, "1e+12"},
        {1.5e13, "1.5e+13"},      {0.0001, "0.0001"},   {0.00001, "1e-05"},   {0.000015, "1.5e-05"},
        {orm::Valor(), "None"},   {"12,5", "12,5"},     {7, "7"},
    };
    auto r = consumo({});
    for (const auto& c : casos) {
        // The same record is reloaded for each case, so each value must also replace the text of
        // the one before it.
        r->set("costeAnual", c.valor);
        panel->cargarDatos(r);
        EXPECT_EQ(celda(3, 0), c.texto);
    }

    auto fuente = consumo({{"consumoEnero", 245.5}, {"consumoAnual", 150.0}, {"costeFijoMensual", 0.1}});
    // The first twelve entries of kCeldasValor are the months in order, so index 11 is December
    // and receives 110.0. The months now add up to 905.5, far from the 90.0 stored next as the
    // yearly total.
    for (int i = 1; i < 12; ++i) fuente->set(vd::kCeldasValor[i].campo, 10.0 * i);
    fuente->set("consumoAnual", 90.0);   // not the sum of the months: shown as stored
    panel->cargarDatos(fuente);
    EXPECT_EQ(celda(0, 0), "245.5");
    EXPECT_EQ(celda(0, 11), "110.0");
    EXPECT_EQ(celda(1, 0), "90.0");
    EXPECT_EQ(celda(2, 0), "0.1");
    EXPECT_EQ(celda(3, 0), "None");

    panel->cargarDatosTabla(nullptr);   // everything emptied, the hidden cells too
    // Column 5 of row 2 lies under the merged price cell. Stale text there would be invisible, so
    // emptying has to reach all 48 cells and not just the ones drawn. Unlike cargarDatos(nullptr),
    // this call also leaves the price cell empty.
    grid->SetCellValue(2, 5, "oculto");
    panel->cargarDatosTabla(nullptr);
    for (int fila = 0; fila < 4; ++fila)
        for (int c = 0; c < 12; ++c) EXPECT_EQ(celda(fila, c), "");
}

TEST_F(PanelConsumo, LosValoresSalenDeLaTablaComoNumerosOTextos) {
    // Surrounding spaces are dropped and one decimal comma is read as a point, so "12,5" gives
    // 12.5. Whatever is not a plain finite number stays as the text typed: "1.234,5" mixes both
    // separators, "1 000" has an inner space, and "1e400" overflows a double. Keeping the text
    // lets the model refuse the field later, rather than storing a wrong number.
    const struct {
        const char* texto;
        orm::Valor valor;
    } casos[] = {
        {" 12.5 ", 12.5}, {"1e3", 1000.0}, {".5", 0.5}, {"7", 7.0}, {"-3", -3.0}, {"inf", "inf"}, {"nan", "nan"},
        {"-Infinity", "-Infinity"}, {"1e400", "1e400"}, {"12,5", 12.5}, {"1.234,5", "1.234,5"}, {"1 000", "1 000"}, {"", ""},
        {"None", "None"}, {"+-1", "+-1"}, {"kWh", "kWh"},
    };
    auto r = consumo({});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        grid->SetCellValue(3, 0, c.texto);
        panel->cogerDatosTabla(*r);
        const orm::Valor v = r->get("costeAnual");
        EXPECT_EQ(v, c.valor);
        // The kind is compared as well as the value, so "7" must come out as a decimal and not
        // merely as something equal to 7.
        EXPECT_EQ(v.esDecimal(), c.valor.esDecimal());
    }

    // Twelve significant digits there and back.
    auto fuente = consumo({{"consumoEnero", 1.0 / 3.0}, {"consumoFebrero", 12345678901234.0}});
    panel->cargarDatos(fuente);
    panel->cogerDatosTabla(*fuente);
    EXPECT_EQ(fuente->get("consumoEnero"), orm::Valor(0.333333333333));
    EXPECT_EQ(fuente->get("consumoFebrero"), orm::Valor(12345678901200.0));
    EXPECT_EQ(fuente->get("costeAnual"), orm::Valor("None"));
}

TEST_F(PanelConsumo, LasCeldasVacias) {
    rellenarValido();
    EXPECT_FALSE(panel->hayValoresTablaVacios());
    grid->SetCellValue(2, 5, "");   // hidden under the price cell: not a value cell
    EXPECT_FALSE(panel->hayValoresTablaVacios());
    // One cell of each kind is tried: the price, the total and a month. A single space already
    // counts as filled, because this test looks only for empty text and does not judge whether the
    // content is a number.
    for (const auto& [fila, columna] : {std::pair{2, 0}, std::pair{1, 0}, std::pair{0, 7}}) {
        rellenarValido();
        grid->SetCellValue(fila, columna, "");
        EXPECT_TRUE(panel->hayValoresTablaVacios()) << fila << "," << columna;
        grid->SetCellValue(fila, columna, " ");
        EXPECT_FALSE(panel->hayValoresTablaVacios()) << fila << "," << columna;
    }
}

TEST_F(PanelConsumo, ElTotalAnualSigueALosMeses) {
    // Any cell change recomputes the total, even one outside the months. With no month filled the
    // sum is written as "0.0" and not left blank.
    editar(3, 0, "500");   // any cell: the empty months sum 0.0
    EXPECT_EQ(celda(1, 0), "0.0");
    editar(0, 0, "100");
    editar(0, 1, "200.5");
    editar(0, 2, "1,5");   // a decimal comma counts as typed
    // 100 + 200.5 + 1.5 = 302.0. The comma is understood for the sum, but the month keeps the text
    // as it was typed.
    EXPECT_EQ(celda(1, 0), "302.0");
    EXPECT_EQ(celda(0, 2), "1,5");
    EXPECT_EQ(grid->GetCellTextColour(1, 0), grid->GetDefaultCellTextColour());

    // A month that is no number is not counted, and both it and the total say so in red.
    const wxColour rojo(255, 0, 0);
    // Each text replaces the previous one in April, so the total must stay at 302.0 throughout.
    // The red has to fall on April and the total alone, hence the look at March, whose "1,5" is
    // valid.
    for (const char* noNumero : {"abc", "1.234,5", "+-5", "1,2,3", "inf", "nan", "-infinity", "1e400"}) {
        SCOPED_TRACE(noNumero);
        editar(0, 3, noNumero);
        EXPECT_EQ(celda(1, 0), "302.0");
        EXPECT_EQ(grid->GetCellTextColour(0, 3), rojo);
        EXPECT_EQ(grid->GetCellTextColour(1, 0), rojo);
        EXPECT_EQ(grid->GetCellTextColour(0, 2), grid->GetDefaultCellTextColour());
    }
    EXPECT_EQ(celda(3, 0), "500");   // the yearly cost is never derived
    editar(1, 0, "lo que sea");   // typed into the total: replaced by the sum
    EXPECT_EQ(celda(1, 0), "302.0");
    editar(0, 3, "");   // an empty month is no mistake in the making
    EXPECT_EQ(grid->GetCellTextColour(0, 3), grid->GetDefaultCellTextColour());
    EXPECT_EQ(grid->GetCellTextColour(1, 0), grid->GetDefaultCellTextColour());
    // April is left red on purpose before a record is loaded, so the colours seen next come from
    // the load and not from an edit.
    editar(0, 3, "x");
    panel->cargarDatosTabla(consumo({{"consumoEnero", 5.0}, {"consumoFebrero", "otro"}}));
    EXPECT_EQ(grid->GetCellTextColour(0, 1), rojo);   // a loaded month that is no number shows it too
    EXPECT_EQ(grid->GetCellTextColour(0, 0), grid->GetDefaultCellTextColour());

    // Adding 0.1 ten times in binary gives 0.9999999999999999, and writing twelve digits turns
    // that into "1.0". The months are set silently, and the single edit then triggers one sum over
    // all of them.
    for (int c = 0; c < 12; ++c) grid->SetCellValue(0, c, c < 10 ? "0.1" : "");
    editar(0, 0, "0.1");
    EXPECT_EQ(celda(1, 0), "1.0");
    for (int c = 0; c < 12; ++c) grid->SetCellValue(0, c, "");
    editar(0, 0, "1e12");
    EXPECT_EQ(celda(1, 0), "1e+12");
    EXPECT_EQ(grid->GetCellTextColour(1, 0), grid->GetDefaultCellTextColour());
    // Months that each read but whose sum is out of range: the total says so in red.
    editar(0, 1, "1e308");
    // Each month fits a double, but 2e308 is above its maximum of about 1.8e308. The months
    // therefore keep their normal colour and only the total turns red.
    editar(0, 2, "1e308");
    EXPECT_EQ(grid->GetCellTextColour(0, 2), grid->GetDefaultCellTextColour());
    EXPECT_EQ(grid->GetCellTextColour(1, 0), rojo);
    editar(0, 2, "");
    EXPECT_EQ(grid->GetCellTextColour(1, 0), grid->GetDefaultCellTextColour());
    editar(0, 1, "");

    // A decimal-comma locale changes neither the reading nor the writing.
    const soporte::LocaleComa coma;
    editar(0, 0, "12.5");
    EXPECT_EQ(celda(1, 0), "12.5");
    editar(0, 0, "12,5");
    EXPECT_EQ(celda(1, 0), "12.5");
}

TEST_F(PanelConsumo, PegarActualizaElTotalUnaVez) {
    soporte::PortapapelesPropio portapapeles;
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard takes ownership of the data object, so it is not deleted here. The tabs split
    // the text into twelve columns.
    wxTheClipboard->SetData(new wxTextDataObject("10\t20\t30\t40\t50\t60\t70\t80\t90\t100\t110\t120"));
    wxTheClipboard->Close();
    int veces = 0;
    // Skip is essential. This handler was bound last and runs first, so without it the event would
    // stop here and the panel would never update the total.
    grid->Bind(wxEVT_GRID_CELL_CHANGED, [&](wxGridEvent& e) {
        ++veces;
        e.Skip();
    });
    grid->SetGridCursor(0, 0);
    soporte::pulsarTecla(grid, 'V', wxMOD_CONTROL);
    soporte::procesarEventos();
    EXPECT_EQ(celda(0, 11), "120");
    // 10 + 20 + ... + 120 = 780. Twelve cells change but just one event is raised, so the sum is
    // computed once for the whole paste.
    EXPECT_EQ(celda(1, 0), "780.0");
    EXPECT_EQ(veces, 1);
}

// Tab pressed on the display from the grid's first cell stops once on each of the fifteen cells drawn, in
// reading order, and the next press leaves the grid.
TEST_F(PanelConsumo, TabParaUnaVezEnCadaCeldaVisible) {
    // Keyboard focus needs a window that is really on screen, so this test shows the frame.
    marco->Show();
    grid->SetFocus();
    grid->SetGridCursor(0, 0);
    std::vector<std::pair<int, int>> paradas{grid->currentcell()};
    // The limit of 48 is the number of cells in the grid, 4 by 12. It ends the loop even if Tab
    // never left the grid, and the comparison below then fails instead of the test hanging.
    for (int pulsaciones = 0; pulsaciones < 48; ++pulsaciones) {
        soporte::teclaEnPantalla(grid, WXK_TAB);
        wxWindow* foco = wxWindow::FindFocus();
        // The focus may sit on one of the grid's inner windows, so any descendant counts as still
        // being in the grid. The press that takes the focus out adds no stop.
        if (!foco || !grid->IsDescendant(foco)) break;
        paradas.push_back(grid->currentcell());
    }
    // Twelve months and then column 0 of the three merged rows make fifteen stops. A stop on a
    // hidden column, a repeated cell or a missed one would make the lists differ.
    std::vector<std::pair<int, int>> visibles;
    for (int c = 0; c < 12; ++c) visibles.emplace_back(0, c);
    for (int r = 1; r < 4; ++r) visibles.emplace_back(r, 0);
    EXPECT_EQ(paradas, visibles);
}

TEST_F(PanelConsumo, ElegirCombustiblePoneSuPrecio) {
    const struct {
        int indice;
        const char* precio;
    } casos[] = {
        {0, "0.075"}, {1, ""}, {2, "0.105"}, {3, "0.19"}, {4, "0.12"}, {5, "0.045"}, {6, "0.1"},
        {7, "0.04"},  {8, "0.065"}, {9, ""}, {10, ""}, {11, ""}, {12, ""},
    };
    grid->SetCellValue(1, 0, "77");
    grid->SetCellValue(3, 0, "88");
    for (const auto& c : casos) {
        // A typed text is put back before each choice, so an expected "" proves that a fuel
        // without a price empties the cell, and a price proves that it overwrites what was typed.
        grid->SetCellValue(2, 0, "tecleado");
        soporte::elegirEnLista(panel->tipoEnergiaChoice, c.indice);
        EXPECT_EQ(celda(2, 0), c.precio) << c.indice;
    }
    EXPECT_EQ(celda(1, 0), "77");
    EXPECT_EQ(celda(3, 0), "88");

    // Read anew at every choice: a changed host price, a price given as text.
    precios()->set("precioElectricidad", 0.2);
    soporte::elegirEnLista(panel->tipoEnergiaChoice, 3);
    EXPECT_EQ(celda(2, 0), "0.2");
    // A price held as text enters the cell as it is, comma included, with no conversion to "0.12".
    precios()->set("precioGLP", "0,12");
    soporte::elegirEnLista(panel->tipoEnergiaChoice, 4);
    EXPECT_EQ(celda(2, 0), "0,12");

    // A host project without that price: the cell keeps its text and nothing is shown.
    precios()->quitarAtributo("precioCarbon");
    soporte::elegirEnLista(panel->tipoEnergiaChoice, 0);
    EXPECT_EQ(celda(2, 0), "0,12");
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PanelConsumo, VaciarOfreceElPrecioDeLaElectricidad) {
    panel->cargarDatos(consumo({{"nombre", "Gas"}, {"descripcion", "Caldera"}, {"tipoEnergia", "Gas Natural"},
                                {"consumoEnero", 5.0}}));
    EXPECT_EQ(utf8(panel->nombre->GetValue()), "Gas");
    EXPECT_EQ(clave(panel->tipoEnergiaChoice), "Gas Natural");
    panel->cargarDatos(nullptr);
    EXPECT_EQ(panel->nombre->GetValue(), "");
    EXPECT_EQ(panel->descripcion->GetValue(), "");
    EXPECT_EQ(clave(panel->tipoEnergiaChoice), "Electricidad");
    // Clearing selects "Electricidad" and offers its price, so the one value cell left with text
    // is the price in row 2.
    for (const auto& v : vd::kCeldasValor)
        EXPECT_EQ(celda(v.fila, v.columna), v.fila == 2 ? "0.19" : "") << v.campo;

    // With the price object null, and further down with no project at all, clearing must still
    // work. It then leaves the price empty instead of keeping the earlier 0.19.
    vg.proyecto->proyectoInterfazVadro()->set("preciosEnergia", orm::Valor());
    panel->cargarDatos(nullptr);
    EXPECT_EQ(celda(2, 0), "");
    // The local copy keeps the project alive while the shared pointer is empty. It has to be put
    // back before the test ends, since the rest of the program reaches the project through it.
    auto proyecto = vg.proyecto;
    vg.proyecto.reset();
    panel->cargarDatos(nullptr);
    EXPECT_EQ(celda(2, 0), "");
    vg.proyecto = proyecto;
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PanelConsumo, LaComprobacionListaLosFallosEnOrden) {
    rellenarValido();
    EXPECT_EQ(panel->comprobarDatos("anadirBoton"), std::make_pair(true, std::string()));

    // Two faults far apart in the form, with valid fields between them: only the failing ones are
    // listed, joined in the form's order.
    panel->nombre->SetValue("");
    grid->SetCellValue(0, 4, "");
    EXPECT_EQ(panel->comprobarDatos("modificarBoton"),
              std::make_pair(false, std::string("  - Nombre: Introduzca un nombre\n   - Consumo energético: Revise "
                                                "los valores de la tabla")));
    panel->descripcion->SetValue("");
    panel->tipoEnergiaChoice->SetSelection(wxNOT_FOUND);
    // The expected text further down is still "Seleccione un tipo de energía", so a message set on
    // the control beforehand does not reach the list.
    panel->tipoEnergiaChoice->mensajeError = "otro mensaje";
    EXPECT_EQ(panel->comprobarDatos("anadirBoton").second,
              "  - Nombre: Introduzca un nombre\n   - Descripción: Introduzca una descripcón\n   - "
              "tipoEnergiaChoice: Seleccione un tipo de energía\n   - Consumo energético: Revise los valores de "
              "la tabla");
}

// A refusal for empty value cells ("Coste total (€/año)" among them) or cells that are no number marks each
// one red; a mark goes once its cell holds a number, and every mark with the next record shown.
TEST_F(PanelConsumo, LasCeldasVaciasRechazadasSeVenMarcadas) {
    const std::string rojo = "rgb(255, 0, 0)", gris = "rgb(192, 192, 192)";
    rellenarValido();
    // The unmarked colour is taken by painting the cell rather than written as a constant, so the
    // test does not depend on the desktop theme.
    const std::string blanco = fondoPintado(grid, 3, 0);
    ASSERT_NE(blanco, rojo);
    // Emptied without an event. An edit would recompute the sum and fill the total again, and its
    // mark could not be tested.
    for (const auto& [fila, columna] : {std::pair{3, 0}, std::pair{0, 4}, std::pair{1, 0}})
        grid->SetCellValue(fila, columna, "");
    grid->SetCellValue(0, 7, "x");   // no number: refused and marked as an empty cell is
    EXPECT_EQ(fondoPintado(grid, 3, 0), blanco);   // no mark before a check
    EXPECT_FALSE(panel->comprobarDatos("anadirBoton").first);
    EXPECT_EQ(fondoPintado(grid, 3, 0), rojo);
    EXPECT_EQ(fondoPintado(grid, 0, 4), rojo);
    EXPECT_EQ(fondoPintado(grid, 0, 7), rojo);
    EXPECT_EQ(fondoPintado(grid, 1, 0), rojo);
    EXPECT_EQ(fondoPintado(grid, 2, 0), blanco);
    EXPECT_EQ(fondoPintado(grid, 0, 3), blanco);
    // The marked texts stay readable, a month that is no number (red of its own) among them.
    editar(0, 7, "x");
    // Text that is no number is normally red, which would vanish on the red mark. Marked cells
    // therefore use white text, and both colours return to normal once a number is entered.
    EXPECT_EQ(fondoPintado(grid, 0, 7), rojo);
    for (const auto& [fila, columna] : {std::pair{0, 7}, std::pair{3, 0}, std::pair{0, 4}})
        EXPECT_EQ(grid->GetCellTextColour(fila, columna), *wxWHITE) << fila << "," << columna;
    editar(0, 7, "5");
    EXPECT_EQ(fondoPintado(grid, 0, 7), blanco);
    EXPECT_EQ(grid->GetCellTextColour(0, 7), grid->GetDefaultCellTextColour());
    editar(0, 7, "x");

    editar(3, 0, "1200");   // the total follows the months again, so it is filled too
    EXPECT_EQ(fondoPintado(grid, 3, 0), blanco);
    EXPECT_EQ(grid->GetCellTextColour(3, 0), grid->GetDefaultCellTextColour());
    // Removing a mark restores the cell's own background, which for the total is grey and not the
    // white of the others.
    EXPECT_EQ(fondoPintado(grid, 1, 0), gris);
    EXPECT_EQ(fondoPintado(grid, 0, 4), rojo);
    panel->cargarDatos(nullptr);
    EXPECT_EQ(fondoPintado(grid, 0, 4), blanco);
    EXPECT_EQ(fondoPintado(grid, 1, 0), gris);
}

// A cell whose editor is still open counts with what was typed into it, for the check and for the store: its
// editing is ended first.
TEST_F(PanelConsumo, LaCeldaQueSeEstaEditandoCuentaConLoTecleado) {
    // Opens the real editor and puts text in its control without closing it, so the cell still
    // holds its old value. The calls are wrapped in ASSERT_NO_FATAL_FAILURE because an ASSERT
    // inside the lambda leaves only the lambda.
    const auto abrirEditor = [&](int fila, int columna, const char* texto) {
        grid->SetGridCursor(fila, columna);
        grid->EnableCellEditControl();
        ASSERT_TRUE(grid->IsCellEditControlShown());
        wxGridCellEditor* editor = grid->GetCellEditor(fila, columna);
        auto* campo = dynamic_cast<wxTextCtrl*>(editor->GetControl());
        // GetCellEditor returns a counted reference, which is released here. The grid keeps its
        // own reference, so the text control remains valid afterwards.
        editor->DecRef();
        ASSERT_NE(campo, nullptr);
        campo->SetValue(texto);
    };
    rellenarValido();
    grid->SetCellValue(2, 0, "0,18");
    ASSERT_NO_FATAL_FAILURE(abrirEditor(0, 3, "abc"));
    // The check closes the editor before it reads the cells. Otherwise it would see the old "100"
    // and accept the form. "0,18" is a valid number, so the refusal comes from "abc" alone, and
    // the total becomes 11 × 100 = 1100.0.
    EXPECT_EQ(panel->comprobarDatos("modificarBoton"),
              std::make_pair(false, std::string("  - Consumo energético: Revise los valores de la tabla")));
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(celda(0, 3), "abc");
    EXPECT_EQ(celda(1, 0), "1100.0");   // the total follows the month, as after Tab

    grid->SetCellValue(0, 3, "100");
    ASSERT_NO_FATAL_FAILURE(abrirEditor(2, 0, "0.77"));
    EXPECT_TRUE(panel->comprobarDatos("modificarBoton").first);
    auto r = consumo({});
    // The second editor is still open when the values are collected, so cogerDatosTabla must close
    // it too. The 0.77 was already placed in its cell by the check before.
    ASSERT_NO_FATAL_FAILURE(abrirEditor(3, 0, "216"));
    panel->cogerDatosTabla(*r);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(r->get("costeFijoMensual"), orm::Valor(0.77));
    EXPECT_EQ(r->get("costeAnual"), orm::Valor(216.0));
}

TEST_F(PanelConsumo, AnadirYModificarGuardanElFormulario) {
    auto ajeno = consumo({{"nombre", "Ajeno"}});
    rellenarValido();
    soporte::elegirEnLista(panel->tipoEnergiaChoice, 0);   // gas: its price into the grid
    grid->SetCellValue(3, 0, "90.5");
    // The record passed along with "anadirBoton" is not written to: adding creates a new one, and
    // "Ajeno" keeps its name.
    panel->cogerDatos("anadirBoton", ajeno);
    EXPECT_TRUE(avisos.vistos().empty());
    ASSERT_EQ(consumos().size(), 1u);
    auto r = consumos()[0];
    EXPECT_EQ(r->getTexto("nombre"), "Suministro eléctrico");
    EXPECT_EQ(r->getTexto("descripcion"), "Contador general");
    EXPECT_EQ(r->getTexto("tipoEnergia"), "Gas Natural");
    EXPECT_EQ(r->get("consumoMarzo"), orm::Valor(100.0));
    EXPECT_TRUE(r->get("consumoMarzo").esDecimal());
    EXPECT_EQ(r->get("costeFijoMensual"), orm::Valor(0.075));
    EXPECT_EQ(r->get("costeAnual"), orm::Valor(90.5));
    EXPECT_EQ(r->getObjeto("proyecto"), vg.proyecto);
    EXPECT_EQ(ajeno->getTexto("nombre"), "Ajeno");

    panel->cargarDatos(r);
    panel->nombre->SetValue("Gas de la caldera");
    editar(0, 0, "250");
    // With "modificarBoton" the given record is changed in place, so the project still holds one.
    // Its total was recomputed by the edit: 250 + 11 × 100 = 1350.
    panel->cogerDatos("modificarBoton", r);
    EXPECT_TRUE(avisos.vistos().empty());
    ASSERT_EQ(consumos().size(), 1u);
    EXPECT_EQ(r->getTexto("nombre"), "Gas de la caldera");
    EXPECT_EQ(r->get("consumoEnero"), orm::Valor(250.0));
    EXPECT_EQ(r->get("consumoAnual"), orm::Valor(1350.0));
}

TEST_F(PanelConsumo, UnRegistroQueNoPasaElModeloSeBorraSiEraNuevo) {
    rellenarValido("Repetido");
    panel->cogerDatos("anadirBoton");
    ASSERT_EQ(consumos().size(), 1u);
    // Counts the records of the whole model and not only those of the project. A refused record
    // that had been detached from the project but not deleted would show up here.
    const std::size_t vivos = Consumo::meta().objects().all()->size();
    // Both are set without an event and comprobarDatos is not called, so the model alone has to
    // refuse them. "-5" is read as a number and fails by its value, "12,5 kWh" stays a text, and
    // the name "Repetido" is already taken.
    grid->SetCellValue(0, 0, "-5");
    grid->SetCellValue(0, 1, "12,5 kWh");
    panel->cogerDatos("anadirBoton");
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    const std::string texto = avisos.vistos()[0].texto;
    // Searching backwards from position 0 can only match at the start, so this checks the
    // beginning of the message.
    EXPECT_EQ(texto.rfind("Revise los siguientes campos:\n- ", 0), 0u) << texto;
    EXPECT_NE(texto.find("- Nombre del consumo: El atributo 'nombre' con el valor 'Repetido'"), std::string::npos);
    EXPECT_NE(texto.find("- Consumo febrero (kWh): El campo tiene que ser un número decimal\n"), std::string::npos);
    EXPECT_NE(texto.find("- Consumo enero (kWh): "), std::string::npos);
    EXPECT_EQ(consumos().size(), 1u);
    EXPECT_EQ(Consumo::meta().objects().all()->size(), vivos);

    // A modified record that fails stays, is listed the same way and keeps exactly what it held.
    auto r = consumos()[0];
    // The form still holds the three faulty fields. The full serialized record is compared before
    // and after, so a field written and not restored would be noticed, whichever it is.
    const std::string antes = r->serializarInstanciaJson();
    panel->cogerDatos("modificarBoton", r);
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(consumos().size(), 1u);
    EXPECT_EQ(r->get("consumoFebrero"), orm::Valor(100.0));
    EXPECT_EQ(r->serializarInstanciaJson(), antes);
}

// Months that are not finite numbers, or whose sum is not, are refused with the model's usual message, on
// an add (no record) and on a modification (the record keeps the texts); the audit stays exportable.
TEST_F(PanelConsumo, LoNoFinitoSeRechazaYLaAuditoriaSeSigueExportando) {
    const struct {
        std::vector<std::pair<int, const char*>> meses;
        const char* campo;
    } casos[] = {
        {{{0, "inf"}}, "- Consumo enero (kWh): El campo tiene que ser un número decimal\n"},
        {{{4, "nan"}}, "- Consumo mayo (kWh): El campo tiene que ser un número decimal\n"},
        {{{1, "1e308"}, {2, "1e308"}}, "- Consumo anual (kWh / año): El campo tiene que ser un número decimal\n"},
    };
    rellenarValido("Existente");
    panel->cogerDatos("anadirBoton");
    ASSERT_EQ(consumos().size(), 1u);
    auto existente = consumos()[0];
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo);
        // Notices accumulate over the cases, so each case counts from where the previous one ended
        // and expects one more for each of its two actions.
        const std::size_t antes = avisos.vistos().size();
        for (const char* accion : {"anadirBoton", "modificarBoton"}) {
            // Refilling removes the faulty months of the previous round. The added record gets a
            // free name and the modified one keeps its own, so no duplicate-name fault mixes with
            // the one under test.
            rellenarValido(std::string(accion) == "anadirBoton" ? "Nuevo" : "Existente");
            // The months go in as edits so the total is recomputed. In the third case both months
            // are finite, and the fault appears only in that total, which is why the message names
            // the yearly field.
            for (const auto& [mes, texto] : c.meses) editar(0, mes, texto);
            panel->cogerDatos(accion, std::string(accion) == "anadirBoton" ? nullptr : existente);
        }
        ASSERT_EQ(avisos.vistos().size(), antes + 2);
        for (std::size_t i = antes; i < antes + 2; ++i) {
            const auto& visto = avisos.vistos()[i];
            EXPECT_EQ(visto.titulo, "Aviso");
            EXPECT_EQ(visto.texto.rfind("Revise los siguientes campos:\n- ", 0), 0u) << visto.texto;
            EXPECT_NE(visto.texto.find(c.campo), std::string::npos) << visto.texto;
        }
        ASSERT_EQ(consumos().size(), 1u);
        EXPECT_NO_THROW(vg.proyecto->exportarAInterfazVadro());
    }
}

}  // namespace
