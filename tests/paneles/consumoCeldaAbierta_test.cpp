// The consumption page inside the host, driven with the display's own pointer and keyboard: a value typed into a
// cost cell whose editor is still open counts for what is clicked or pressed next, with no Tab or Return between:
// "Modificar", "Añadir", another page of the notebook, the save. Built twice: Spanish, and Catalan with
// IDIOMA_PRUEBA_CATALAN.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/grid.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/tablaEditable.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/consumoEnergetico/vistaDetalle.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/secciones/hojaConsumos.h"
#include "plataforma/vadro/menuTarvo.h"
#include "soporte/ventanaEjemplo.h"

namespace {

namespace fs = std::filesystem;
namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::estadoComun::vg;
using vadro::secciones::hojaConsumos::HojaConsumos;

#ifdef IDIOMA_PRUEBA_CATALAN
constexpr bool kCatalan = true;
#else
constexpr bool kCatalan = false;
#endif

std::string leerArchivo(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class CeldaAbierta : public soporte::VentanaEjemplo {
protected:
    CeldaAbierta() : VentanaEjemplo("tarvo-celda-", IDIOMA_PRUEBA) {}
    void SetUp() override {
        VentanaEjemplo::SetUp();
        soporte::elegirEnMenu(ventana, kCatalan ? "Complements" : "Complementos",
                              kCatalan ? "Obrir l'auditoria" : "Abrir auditoría");
        ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
        for (wxWindow* p : ventana->menu().paginasAbiertas())
            if (auto* h = dynamic_cast<HojaConsumos*>(p)) hoja = h;
        ASSERT_NE(hoja, nullptr);
        irAPagina(hoja);
        grid = hoja->panel->listaCoste;
    }
    void irAPagina(wxWindow* pagina) {
        wxNotebook* notebook = ventana->notebook();
        notebook->SetSelection(static_cast<size_t>(notebook->FindPage(pagina)));
        soporte::procesarEventos();
    }
    wxButton* boton(const char* nombre) const {
        return dynamic_cast<wxButton*>(wxWindow::FindWindowByName(nombre, hoja));
    }
    std::vector<std::shared_ptr<Tarvo::models::Consumo>> consumos() const {
        return vg.proyecto->listaDe<Tarvo::models::Consumo>("consumos");
    }
    // A supply stored through the page, whose price is 0,18 €/kWh, selected in the tree and shown.
    std::shared_ptr<Tarvo::models::Consumo> consumoGuardado() {
        hoja->arbolConsumo->SelectItem(hoja->arbolConsumo->GetRootItem());
        hoja->panel->nombre->SetValue("Suministro general");
        hoja->panel->descripcion->SetValue("Contador de la entrada");
        for (int c = 0; c < 12; ++c) grid->SetCellValue(0, c, "100");
        grid->SetCellValue(1, 0, "1200");
        grid->SetCellValue(2, 0, "0,18");
        grid->SetCellValue(3, 0, "216");
        soporte::pulsarBoton(boton("anadirBoton"));
        EXPECT_TRUE(avisos.vistos().empty());
        if (consumos().size() != 1) {
            ADD_FAILURE() << consumos().size() << " supplies";
            return nullptr;
        }
        EXPECT_EQ(consumos()[0]->get("costeFijoMensual"), orm::Valor(0.18));
        return consumos()[0];
    }
    // The auditor clicks a cell of the grid and types into it; the cell's editor is left open.
    void teclearEnCelda(int fila, int columna, const std::string& texto) {
        wxWindow* celdas = grid->GetGridWindow();
        const wxRect rect = grid->CellToRect(fila, columna);
        ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(celdas, grid->CalcScrolledPosition(rect.GetPosition()) +
                                                           wxPoint(rect.width / 2, rect.height / 2)));
        ASSERT_EQ(grid->GetGridCursorRow(), fila);
        ASSERT_EQ(grid->GetGridCursorCol(), columna);
        ASSERT_NO_FATAL_FAILURE(soporte::escribirEnPantalla(celdas, texto));
        ASSERT_TRUE(grid->IsCellEditControlShown());
    }

    HojaConsumos* hoja = nullptr;
    Tarvo::controlesBase::tablaEditable::MyGrid* grid = nullptr;
};

// "Modificar" clicked with the price cell's editor open stores what the cell shows.
TEST_F(CeldaAbierta, ModificarGuardaLoTecleadoEnLaCeldaAbierta) {
    const auto registro = consumoGuardado();
    ASSERT_NE(registro, nullptr);
    ASSERT_NO_FATAL_FAILURE(teclearEnCelda(2, 0, "0.77"));
    ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(boton("modificarBoton")));
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    EXPECT_EQ(registro->get("costeFijoMensual"), orm::Valor(0.77)) << orm::textoDe(registro->get("costeFijoMensual"));
    EXPECT_EQ(grid->GetCellValue(2, 0), "0.77");
}

// "Añadir" clicked with the last empty cell's editor open adds the record with it, without a refusal.
TEST_F(CeldaAbierta, AnadirGuardaLoTecleadoEnLaCeldaAbierta) {
    hoja->arbolConsumo->SelectItem(hoja->arbolConsumo->GetRootItem());
    hoja->panel->nombre->SetValue("Suministro general");
    hoja->panel->descripcion->SetValue("Contador de la entrada");
    for (int c = 0; c < 12; ++c) grid->SetCellValue(0, c, "100");
    grid->SetCellValue(1, 0, "1200");
    grid->SetCellValue(2, 0, "0,18");
    ASSERT_NO_FATAL_FAILURE(teclearEnCelda(3, 0, "216"));
    ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(boton("anadirBoton")));
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    ASSERT_EQ(consumos().size(), 1u);
    EXPECT_EQ(consumos()[0]->get("costeAnual"), orm::Valor(216.0)) << orm::textoDe(consumos()[0]->get("costeAnual"));
}

// A month that is no number, typed and left open, is refused at the first click of "Modificar", in the
// interface's language, and the record keeps what it held.
TEST_F(CeldaAbierta, UnMesQueNoEsNumeroSeRechazaALaPrimera) {
    const auto registro = consumoGuardado();
    ASSERT_NE(registro, nullptr);
    const std::string antes = registro->serializarInstanciaJson();
    ASSERT_NO_FATAL_FAILURE(teclearEnCelda(0, 3, "abc"));
    ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(boton("modificarBoton")));
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto,
              kCatalan ? "No es pot modificar l'equip. Cal revisar els camps següents:\n   - Consum energètic: Reviseu "
                         "els valors de la taula"
                       : "No se puede modificar el equipo. Necesita revisar los siguientes campos:\n   - Consumo "
                         "energético: Revise los valores de la tabla");
    EXPECT_EQ(registro->serializarInstanciaJson(), antes);
    EXPECT_EQ(grid->GetCellValue(0, 3), "abc");
    EXPECT_TRUE(soporte::capturarVentana(ventana, std::string(TARVO_BUILD) + "/capturas/consumoCeldaAbierta_" +
                                                      IDIOMA_PRUEBA + ".png"));
}

// A click on another page's tab: the page change finds the cell holding what was typed, and leaves the editor
// closed; back on the page, "Modificar" stores it.
TEST_F(CeldaAbierta, CambiarDePaginaDejaLoTecleadoEnLaCelda) {
    const auto registro = consumoGuardado();
    ASSERT_NE(registro, nullptr);
    ASSERT_NO_FATAL_FAILURE(teclearEnCelda(2, 0, "0.77"));
    wxNotebook* notebook = ventana->notebook();
    const int propia = notebook->FindPage(hoja);
    const int otra = propia == 0 ? 1 : propia - 1;
    wxPoint pestana;
    for (int x = 1; x < notebook->GetClientSize().x && pestana == wxPoint(); x += 3)
        for (int y = 1; y < 40 && pestana == wxPoint(); y += 3)
            if (notebook->HitTest(wxPoint(x, y)) == otra) pestana = wxPoint(x + 6, y + 6);
    ASSERT_NE(pestana, wxPoint()) << "no tab of page " << otra;
    std::vector<std::string> alCambiar;
    auto mirar = [&](wxBookCtrlEvent& e) {
        e.Skip();
        alCambiar.push_back(grid->GetCellValue(2, 0).utf8_string());
    };
    // Where the window hears of the change, once the notebook has.
    ventana->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, mirar);
    ventana->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, mirar);
    ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(notebook, pestana));
    ventana->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGING, mirar);
    ventana->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, mirar);
    EXPECT_EQ(alCambiar, (std::vector<std::string>{"0.77", "0.77"}));
    ASSERT_EQ(notebook->GetSelection(), otra);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(grid->GetCellValue(2, 0), "0.77");
    irAPagina(hoja);
    ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(boton("modificarBoton")));
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    EXPECT_EQ(registro->get("costeFijoMensual"), orm::Valor(0.77)) << orm::textoDe(registro->get("costeFijoMensual"));
}

// A click on another record of the tree shows that record as it is stored: what was typed into the open cell
// of the one left goes with the form, into neither record.
TEST_F(CeldaAbierta, ElegirOtroRegistroMuestraElSuyo) {
    const auto primero = consumoGuardado();
    ASSERT_NE(primero, nullptr);
    auto segundo = Tarvo::models::Consumo::meta().crear();
    for (const auto& celda : Tarvo::paneles::consumoEnergetico::vistaDetalle::kCeldasValor)
        segundo->set(celda.campo, primero->get(celda.campo));
    segundo->set("nombre", "Suministro del garaje");
    segundo->set("descripcion", "Contador del garaje");
    segundo->set("tipoEnergia", "Electricidad");
    segundo->set("costeFijoMensual", 0.25);
    segundo->set("proyecto", vg.proyecto);
    hoja->cargarArbol(hoja->arbolConsumo);
    wxTreeItemId item;
    for (const auto& [clave, elemento] : hoja->arbolConsumo->diccElementos)
        if (clave == segundo->getEntero("id")) item = elemento;
    ASSERT_TRUE(item.IsOk());
    for (const auto& [clave, elemento] : hoja->arbolConsumo->diccElementos)
        if (clave == primero->getEntero("id")) hoja->arbolConsumo->SelectItem(elemento);
    ASSERT_EQ(grid->GetCellValue(2, 0), "0.18");

    ASSERT_NO_FATAL_FAILURE(teclearEnCelda(2, 0, "0.77"));
    wxRect rect;
    ASSERT_TRUE(hoja->arbolConsumo->GetBoundingRect(item, rect, true));
    ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(hoja->arbolConsumo, rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    soporte::procesarEventos();
    ASSERT_EQ(hoja->arbolConsumo->GetSelection(), item);
    EXPECT_FALSE(grid->IsCellEditControlEnabled());
    EXPECT_EQ(hoja->panel->nombre->GetValue(), "Suministro del garaje");
    EXPECT_EQ(grid->GetCellValue(2, 0), "0.25");
    EXPECT_EQ(primero->get("costeFijoMensual"), orm::Valor(0.18));
    EXPECT_EQ(segundo->get("costeFijoMensual"), orm::Valor(0.25));
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
}

// "Cerrar auditoría" with a cell's editor open closes the pages without a word; what was typed and not stored
// goes with the form, and the audit opened again shows the record as it was stored.
TEST_F(CeldaAbierta, CerrarLaAuditoriaConLaCeldaAbierta) {
    const auto registro = consumoGuardado();
    ASSERT_NE(registro, nullptr);
    const long long id = registro->getEntero("id");
    ASSERT_NO_FATAL_FAILURE(teclearEnCelda(2, 0, "0.77"));
    soporte::elegirEnMenu(ventana, kCatalan ? "Complements" : "Complementos",
                          kCatalan ? "Tancar l'auditoria" : "Cerrar auditoría");
    soporte::procesarEventos();
    ASSERT_FALSE(ventana->menu().auditoriaAbierta());
    ventana->menu().destruirPaginasCerradas();  // as the main loop does when idle
    soporte::procesarEventos();
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    soporte::elegirEnMenu(ventana, kCatalan ? "Complements" : "Complementos",
                          kCatalan ? "Obrir l'auditoria" : "Abrir auditoría");
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    ASSERT_EQ(consumos().size(), 1u);
    EXPECT_EQ(consumos()[0]->getEntero("id"), id);
    EXPECT_EQ(consumos()[0]->get("costeFijoMensual"), orm::Valor(0.18));
}

// Ctrl+S pressed after "Modificar", the price cell's editor left open before it, writes the typed price.
TEST_F(CeldaAbierta, GuardarEscribeLoTecleadoEnLaCeldaAbierta) {
    const auto registro = consumoGuardado();
    ASSERT_NE(registro, nullptr);
    ASSERT_NO_FATAL_FAILURE(teclearEnCelda(2, 0, "0.77"));
    ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(boton("modificarBoton")));
    const fs::path archivo = carpeta.ruta() / "almendros12.vadro";
    const std::string antes = leerArchivo(archivo);
    soporte::teclaEnPantalla(hoja->arbolConsumo, 'S', wxMOD_CONTROL);
    soporte::procesarEventos();
    const std::string guardado = leerArchivo(archivo);
    ASSERT_NE(guardado, antes) << "Ctrl+S saved nothing";
    // The audit's records are texts inside the audit's text, itself a text of the project: quotes come escaped.
    EXPECT_NE(guardado.find(R"(costeFijoMensual\\\": 0.77)"), std::string::npos);
    EXPECT_EQ(guardado.find(R"(costeFijoMensual\\\": 0.18)"), std::string::npos);
}

}  // namespace
