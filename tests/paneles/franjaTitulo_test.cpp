// The header strip: the logo chosen by the host's language, its place at the strip's right end, and the
// one window id of every strip, and no focus for it. Built twice: with the host's language "es" and with "ca".
#include "Tarvo/paneles/franjaTitulo.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

#include "soporte/gui.h"

// The language is fixed for the process at the first strip, so each language has its own executable
// (and its own test names).
#ifdef IDIOMA_PRUEBA_CATALAN
#define Franja FranjaCatalan
#endif

using Tarvo::paneles::franjaTitulo::FranjaTitulo;
namespace franja = Tarvo::paneles::franjaTitulo;

namespace {

class Franja : public testing::Test {
protected:
    void SetUp() override {
        soporte::instalacionPrueba(IDIOMA_PRUEBA);
        pagina = new wxFrame(nullptr, wxID_ANY, "CA - Instalaciones", wxDefaultPosition, wxSize(1100, 700));
        pagina->Show();
    }
    void TearDown() override {
        pagina->Destroy();
        soporte::procesarEventos();
    }
    FranjaTitulo* crear(wxWindowID id = -1, wxObject* realParent = nullptr) {
        return new FranjaTitulo(pagina, id, wxPoint(230, 8), wxSize(770, 75), wxTAB_TRAVERSAL, "franjaTitulo",
                                realParent);
    }
    wxFrame* pagina = nullptr;
};

#ifndef IDIOMA_PRUEBA_CATALAN
TEST(ArchivoLogo, SoloCaEsCatalan) {
    EXPECT_EQ(franja::archivoLogo("ca"), "logoTarvo3Catalan.png");
    for (const char* otro : {"es", "CA", "", "ca_ES", "en"}) EXPECT_EQ(franja::archivoLogo(otro), "logoTarvo3.png") << otro;
}
#endif

TEST_F(Franja, MuestraElLogoDelIdiomaDelAnfitrion) {
    EXPECT_EQ(franja::idioma(), IDIOMA_PRUEBA);
    FranjaTitulo* f = crear();
    ASSERT_TRUE(f->imagenCabeceraArch.IsOk());
    // The two logos differ in width: 230 pixels the Catalan one, 210 the general one.
    const int ancho = std::string(IDIOMA_PRUEBA) == "ca" ? 230 : 210;
    EXPECT_EQ(f->imagenCabeceraArch.GetWidth(), ancho);
    EXPECT_EQ(f->imagenCabecera->GetBitmap().GetWidth(), ancho);
}

TEST_F(Franja, ElLogoQuedaArribaAlFinalDeLaFranja) {
    FranjaTitulo* f = crear();
    f->Layout();
    const int w = f->imagenCabeceraArch.GetWidth();
    EXPECT_EQ(f->GetPosition(), wxPoint(230, 8));
    EXPECT_EQ(f->GetSize(), wxSize(770, 75));
    EXPECT_EQ(f->imagenCabecera->GetPosition(), wxPoint(740 - w, 0));
    f->SetSize(wxSize(900, 75));
    soporte::procesarEventos();
    EXPECT_EQ(f->imagenCabecera->GetPosition(), wxPoint(900 - 30 - w, 0));

    wxSizeEvent tamano(wxSize(900, 75), f->GetId());
    tamano.SetEventObject(f);
    f->ProcessWindowEvent(tamano);
    EXPECT_TRUE(tamano.GetSkipped());  // not consumed: the default handling still gets it
}

TEST_F(Franja, TodasLasFranjasTienenElMismoId) {
    FranjaTitulo* una = crear(-1);
    FranjaTitulo* otra = crear(77);
    EXPECT_EQ(una->GetId(), franja::wxID_PANEL1());
    EXPECT_EQ(otra->GetId(), franja::wxID_PANEL1());
    EXPECT_EQ(una->GetName(), "franjaTitulo");
}

// As on a page: the buttons' bar, then the strip, then the form. The Tab key, pressed on the display,
// goes from the bar's last button on to the form, and Shift+Tab from there back to the button.
TEST_F(Franja, NoTomaElFoco) {
    auto* fondo = new wxPanel(pagina, wxID_ANY, wxDefaultPosition, wxSize(1100, 700), wxTAB_TRAVERSAL);
    auto* borrar = new wxButton(fondo, wxID_ANY, "Borrar", wxPoint(10, 100));
    auto* f = new FranjaTitulo(fondo, -1, wxPoint(230, 8), wxSize(770, 75), wxTAB_TRAVERSAL, "franjaTitulo");
    auto* siguiente = new wxButton(fondo, wxID_ANY, "Nombre", wxPoint(10, 200));
    EXPECT_FALSE(f->AcceptsFocus());
    EXPECT_FALSE(f->AcceptsFocusFromKeyboard());
    pagina->Raise();
    wxUIActionSimulator simulador;
    simulador.MouseMove(fondo->ClientToScreen(wxPoint(600, 400)));  // the display's keys go where the pointer is
    borrar->SetFocus();
    soporte::procesarEventos();
    ASSERT_EQ(wxWindow::FindFocus(), borrar);
    // The key's events take a few turns of the event loop to come back from the display.
    auto tras = [](int tecla, int modificadores) {
        wxUIActionSimulator().Char(tecla, modificadores);
        wxWindow* antes = wxWindow::FindFocus();
        for (int vez = 0; vez < 100 && wxWindow::FindFocus() == antes; ++vez) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        return wxWindow::FindFocus();
    };
    EXPECT_EQ(tras(WXK_TAB, wxMOD_NONE), siguiente);
    EXPECT_EQ(tras(WXK_TAB, wxMOD_SHIFT), borrar);
}

TEST_F(Franja, PadreLogicoYPadreDeVentana) {
    FranjaTitulo* sinReal = crear();
    EXPECT_EQ(sinReal->parent, pagina);
    wxObject propietario;
    FranjaTitulo* conReal = crear(-1, &propietario);
    EXPECT_EQ(conReal->parent, &propietario);
    EXPECT_EQ(conReal->GetParent(), pagina);
}

}  // namespace
