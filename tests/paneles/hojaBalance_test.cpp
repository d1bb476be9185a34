// The summary page on the example project: its three children and caption, the tree that holds the building
// alone whatever the project's records, the summary view under it, and the page in the stand-in host with the
// other pages of its kind: built by the plug-in menu, captioned, and reaching the menu up the parent chain.
#include "Tarvo/paneles/hojaBalance.h"

#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/resumen/vistaDetalle.h"
#include "paneles/secciones_soporte.h"
#include "paneles/ventanaAnfitrion_soporte.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/vadro/menuTarvo.h"
#include "soporte/gui.h"

namespace {

namespace hb = Tarvo::paneles::hojaBalance;
using hb::HojaBalance;
using pruebaSecciones::utf8;
using Tarvo::estadoComun::vg;

class PaginaBalance : public testing::Test {
protected:
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        hoja = new HojaBalance(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaBalance");
        arbol = hoja->arbolResumen;
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaBalance* hoja = nullptr;
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
};

TEST_F(PaginaBalance, TresHijosSinBarraYSuRotulo) {
    EXPECT_EQ(hoja->nombre(), "CA - Resumen");
    EXPECT_EQ(hoja->parent, marco);
    EXPECT_EQ(hoja->vistaDetalle->parent, hoja);
    EXPECT_EQ(arbol->GetId(), hb::wxID_PANEL1TREECTRL1());
    EXPECT_EQ(utf8(arbol->GetName()), "arbolResumen");
    EXPECT_EQ(arbol->GetRect(), wxRect(0, 8, 216, 584));
    EXPECT_EQ(utf8(hoja->vistaDetalle->GetName()), "vistaDetalle");
    EXPECT_EQ(hoja->vistaDetalle->GetRect(), wxRect(230, 83, 770, 500));
    EXPECT_EQ(utf8(hoja->franjaTitulo->GetName()), "franjaTitulo");
    EXPECT_EQ(hoja->franjaTitulo->GetRect(), wxRect(230, 8, 770, 75));
    // Nothing where the other pages have their bar, and only the tree carries the tree's id.
    EXPECT_EQ(hoja->GetChildren().size(), 3u);
    for (wxWindow* hijo : hoja->GetChildren()) {
        EXPECT_LT(hijo->GetRect().GetBottom(), 600) << utf8(hijo->GetName());
        if (hijo != arbol) {
            EXPECT_NE(hijo->GetId(), hb::wxID_PANEL1TREECTRL1());
        }
    }
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaBalance.HojaBalance"), nullptr);
}

TEST_F(PaginaBalance, ElArbolSoloTieneElEdificio) {
    // Records of every kind the other pages list: none shows here.
    for (auto* clase : {&Tarvo::models::Iluminacion::meta, &Tarvo::models::EstandaresGestion::meta,
                        &Tarvo::models::DatosGenerales::meta}) {
        auto r = clase().crear();
        r->set("proyecto", vg.proyecto);
    }
    for (int vez = 0; vez < 2; ++vez) {
        const wxTreeItemId raiz = arbol->GetRootItem();
        EXPECT_EQ(utf8(arbol->GetItemText(raiz)), "Edificio Objeto");
        EXPECT_EQ(arbol->GetItemTextColour(raiz), wxColour("black"));
        EXPECT_TRUE(arbol->IsBold(raiz));
        EXPECT_EQ(arbol->GetChildrenCount(raiz), 0u);
        EXPECT_EQ(arbol->GetImageList(), nullptr);
        EXPECT_TRUE(arbol->diccElementos.empty());
        EXPECT_TRUE(hoja->elementosArbol.empty());
        hoja->cargarArbol(arbol);
    }
}

TEST_F(PaginaBalance, ElegirLaRaizNoCambiaElResumen) {
    auto* vista = hoja->vistaDetalle;
    ASSERT_TRUE(vista->sinAgrupar->GetValue());
    const int filas = vista->listadoResumenSinAgrupar->GetNumberRows();
    EXPECT_GT(filas, 1);
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    soporte::enfocar(arbol);
    EXPECT_TRUE(vista->sinAgrupar->GetValue());
    EXPECT_TRUE(vista->listadoResumenSinAgrupar->IsShown());
    EXPECT_EQ(vista->listadoResumenSinAgrupar->GetNumberRows(), filas);
    EXPECT_TRUE(avisos.vistos().empty());
}

// The Tab key pressed on the display goes from the tree into the summary and its listing; Tab at the listing's
// last cell hands the focus on (round to the tree: nothing after it takes the focus), and Shift+Tab at its
// first cell back to the control before it.
TEST_F(PaginaBalance, ElTabuladorAtraviesaElListado) {
    auto* tabla = hoja->vistaDetalle->listadoResumenSinAgrupar;
    ASSERT_TRUE(tabla->IsShown());
    auto enTabla = [&] {
        wxWindow* foco = wxWindow::FindFocus();
        return foco && (foco == tabla || tabla->IsDescendant(foco));
    };
    arbol->SetFocus();
    for (int vez = 0; vez < 10 && !enTabla(); ++vez) soporte::teclaEnPantalla(arbol, WXK_TAB);
    ASSERT_TRUE(enTabla());
    tabla->SetGridCursor(tabla->GetNumberRows() - 1, tabla->GetNumberCols() - 1);
    soporte::teclaEnPantalla(tabla, WXK_TAB);
    EXPECT_EQ(wxWindow::FindFocus(), arbol);
    soporte::teclaEnPantalla(tabla, WXK_TAB, wxMOD_SHIFT);
    ASSERT_TRUE(enTabla());
    tabla->SetGridCursor(0, 0);
    soporte::teclaEnPantalla(tabla, WXK_TAB, wxMOD_SHIFT);
    EXPECT_FALSE(enTabla());
    EXPECT_TRUE(hoja->vistaDetalle->IsDescendant(wxWindow::FindFocus()));
}

TEST(PaginaBalanceSinAuditoria, NoSeConstruye) {
    pruebaSecciones::EjemploAbierto ejemplo;
    wxFrame* marco = pruebaSecciones::crearMarco();
    vg.proyecto.reset();
    EXPECT_THROW(new HojaBalance(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaBalance"),
                 std::runtime_error);
    marco->Destroy();
    soporte::procesarEventos();
}

// The stand-in host's real main window, notebook and plug-in menu build the four pages of this area from the
// modules in its folder; each joins the notebook under its caption, and the summary view reaches the menu.
TEST(PaginasEnElAnfitrion, ElMenuLasConstruyeYElResumenLlegaAlMenu) {
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    pruebaSecciones::VentanaAnfitrion ventana(ejemplo, {"Tarvo.arranque", "Tarvo.paneles.hojaPortada",
                                                        "Tarvo.paneles.hojaLuz", "Tarvo.paneles.hojaNormas",
                                                        "Tarvo.paneles.hojaBalance"});
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    ASSERT_EQ(ventana->menu().ultimoError(), "");
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;

    std::vector<std::string> pestanas;
    HojaBalance* hoja = nullptr;
    for (size_t i = 0; i < ventana->notebook()->GetPageCount(); ++i) {
        pestanas.push_back(utf8(ventana->notebook()->GetPageText(i)));
        if (auto* h = dynamic_cast<HojaBalance*>(ventana->notebook()->GetPage(i))) hoja = h;
    }
    // The host's own page first, then the plug-in pages in the menu's order (the thermal page comes in as a
    // module these pages load).
    const std::vector<std::string> esperadas = {"Edificio",
                                                "CA - Datos generales",
                                                "CA - Descripción instalalaciones",
                                                "CA - Otra iluminación",
                                                "CA - Estándares de Gestión",
                                                "CA - Resumen"};
    EXPECT_EQ(pestanas, esperadas);
    ASSERT_NE(hoja, nullptr);
    EXPECT_EQ(hoja->parent, ventana->notebook());
    EXPECT_EQ(&anfitrion::menuPorCadena(hoja->vistaDetalle, 3), &ventana->menu());
}

}  // namespace
