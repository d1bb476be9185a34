// The integer field: its conversion of the text, and the base field's checks on the result.
#include "Tarvo/controlesBase/campoEntero.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "soporte/gui.h"

using Tarvo::controlesBase::campoDecimal::ValorCampo;
using Tarvo::controlesBase::campoEntero::CampoEntero;

namespace {

// Checks how CampoEntero turns typed text into a ValorCampo and how esCorrecto() then judges it.
// Each test gets a fresh field that accepts 1950 to 2026 inclusive and at first rejects empty
// text. Whole numbers become a long long, empty text becomes monostate, and other text stays a
// string, which fails the check.
class Entero : public testing::Test {
protected:
    void SetUp() override {
        marco = new wxFrame(nullptr, wxID_ANY, "entero");
        campo = new CampoEntero(marco, wxID_ANY, L"Año", wxDefaultPosition, wxDefaultSize, 0, "", false,
                                L"Introduzca el año de las instalaciones entre 1950 y 2026",
                                {.mayorQ = {}, .mayorOIgualQ = 1950, .menorOIgualQ = 2026});
    }
    void TearDown() override {
        // wxWidgets defers deleting a top-level window, so events are processed afterwards.
        marco->Destroy();
        soporte::procesarEventos();
    }
    wxFrame* marco = nullptr;
    CampoEntero* campo = nullptr;
};

TEST_F(Entero, ConvierteElTexto) {
    // A decimal comma comes back as a point even in rejected text, blanks alone do not count as
    // empty, and digits too large for 64 bits stay text.
    const struct {
        const char* texto;
        ValorCampo valor;
    } casos[] = {
        {"", std::monostate{}},
        {"1990", 1990LL},
        {"-5", -5LL},
        {"+7", 7LL},
        {"007", 7LL},
        {"  1990 ", 1990LL},
        {"3.5", std::string("3.5")},
        {"3,5", std::string("3.5")},
        {"1990,0", std::string("1990.0")},
        {"abc", std::string("abc")},
        {"   ", std::string("   ")},
        {"+-5", std::string("+-5")},
        {"99999999999999999999", std::string("99999999999999999999")},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(campo->convertirEnTipoAdecuado(wxString::FromUTF8(c.texto)), c.valor) << c.texto;
        soporte::escribirTexto(campo, wxString::FromUTF8(c.texto));
        EXPECT_EQ(campo->GetValue(), c.valor) << c.texto;
    }
}

TEST_F(Entero, ComprobacionesDelCampoDecimal) {
    // Both limits are tried with their outer neighbours; "1990,0" fails despite its value because
    // it converts to a string.
    const struct {
        const char* texto;
        bool correcto;
    } casos[] = {{"", false},   {"1949", false}, {"1950", true}, {"2026", true},
                 {"2027", false}, {"1990.5", false}, {"1990,0", false}, {"año", false}};
    for (const auto& c : casos) {
        soporte::escribirTexto(campo, wxString::FromUTF8(c.texto));
        EXPECT_EQ(campo->esCorrecto(), c.correcto) << c.texto;
    }
    EXPECT_EQ(campo->GetName(), L"Año");
    EXPECT_EQ(campo->mensajeError, L"Introduzca el año de las instalaciones entre 1950 y 2026");
    // The same empty text failed in the table above; only the flag makes it pass.
    campo->SetValue("");
    campo->puedeSerVacio = true;
    EXPECT_TRUE(campo->esCorrecto());
}

}  // namespace
