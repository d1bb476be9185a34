// The yes/no question: its answer after a real modal loop (yes, no, close box) and its layout.
#include "Tarvo/paneles/avisoSiNo.h"

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include "soporte/gui.h"

using Tarvo::paneles::avisoSiNo::Dialog1;
namespace aviso = Tarvo::paneles::avisoSiNo;

namespace {

// Exercises the dialog in two ways: the answer tests go through preguntar, which runs it modally
// and reads `dev` afterwards, while the layout tests build it unshown and inspect its controls
// directly. The fixture gives each dialog a shown parent frame, created before the test and
// destroyed after it. The last test needs no window and checks the identifiers alone, so it stands
// outside the fixture.
class AvisoSiNo : public testing::Test {
protected:
    void SetUp() override {
        soporte::instalacionPrueba();
        barra = new wxFrame(nullptr, wxID_ANY, "barra");
        barra->Show();
    }
    void TearDown() override {
        barra->Destroy();
        // Destroying a top-level window only queues its deletion, so events are processed here to
        // let it finish before the next test builds its own frame.
        soporte::procesarEventos();
    }
    // Shows the dialog modally and has `accion` answer it from inside its loop; the answer `dev`.
    bool preguntar(const std::function<void(Dialog1&)>& accion) {
        Dialog1 dialogo(barra, wxString::FromUTF8("¿Desea eliminar el elemento \"Caldera\"?"));
        // The answer starts as no, so a true result can only have been set during the modal loop.
        EXPECT_FALSE(dialogo.dev);
        // This must exist before ShowModal, which blocks until the dialog closes. The cast relies
        // on the dialog under test being the one modal opened here.
        soporte::ModalContestado respuesta([&](wxDialog& d) { accion(static_cast<Dialog1&>(d)); });
        dialogo.ShowModal();
        EXPECT_EQ(respuesta.vistos(), 1);
        EXPECT_FALSE(dialogo.IsShown());
        // The answer is read from the dialog object, still alive in this scope; the return value
        // of ShowModal is not used.
        return dialogo.dev;
    }
    wxFrame* barra = nullptr;
};

TEST_F(AvisoSiNo, AceptarContestaQueSi) {
    EXPECT_TRUE(preguntar([](Dialog1& d) { soporte::pulsarBoton(d.botonAceptar); }));
}

TEST_F(AvisoSiNo, CancelarContestaQueNo) {
    EXPECT_FALSE(preguntar([](Dialog1& d) { soporte::pulsarBoton(d.botonCancelar); }));
}

TEST_F(AvisoSiNo, ElAspaContestaQueNo) {
    EXPECT_FALSE(preguntar([](Dialog1& d) { soporte::cerrarConAspa(&d); }));
}

TEST_F(AvisoSiNo, DisposicionConElTamanoPorDefecto) {
    const wxString pregunta = wxString::FromUTF8("¿Desea eliminar el elemento \"Caldera\"?");
    Dialog1 d(barra, pregunta);
    EXPECT_EQ(d.GetTitle(), "Aviso");
    EXPECT_EQ(d.GetPosition(), wxPoint(300, 380));
    EXPECT_EQ(d.GetSize(), wxSize(392, 125));
    EXPECT_EQ(d.GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(d.staticText1->GetLabel(), pregunta);
    // The text keeps a 32 pixel margin on both sides: 392 - 64 = 328.
    EXPECT_EQ(d.staticText1->GetRect(), wxRect(32, 16, 328, 40));
    // The button pair is centred: half of 392 is 196, so the left edges fall at 196 - 106 = 90 and
    // 196 + 6 = 202, leaving 32 pixels between the buttons.
    EXPECT_EQ(d.botonAceptar->GetRect(), wxRect(90, 60, 80, 23));
    EXPECT_EQ(d.botonCancelar->GetRect(), wxRect(202, 60, 80, 23));
    EXPECT_EQ(d.botonAceptar->GetLabel(), "Aceptar");
    EXPECT_EQ(d.botonCancelar->GetLabel(), "Cancelar");
    EXPECT_EQ(d.botonAceptar->GetName(), "botonAceptar");
}

TEST_F(AvisoSiNo, SoloElAnchoColocaLosControles) {
    // Expected values follow from the width: 500 gives 250 - 106 = 144, 250 + 6 = 256 and 500 - 64
    // = 436. At 393 the half rounds down to 196, so the buttons stay at 90 and 202 while the text
    // gains a pixel. A height of 300 moves nothing.
    const struct {
        wxSize tamano;
        int aceptar, cancelar, anchoTexto;
    } casos[] = {{{500, 125}, 144, 256, 436}, {{393, 125}, 90, 202, 329}, {{392, 300}, 90, 202, 328}};
    for (const auto& c : casos) {
        Dialog1 d(barra, wxString::FromUTF8("¿Desea eliminar el elemento \"Caldera\"?"), c.tamano);
        EXPECT_EQ(d.GetSize(), c.tamano);
        EXPECT_EQ(d.botonAceptar->GetPosition(), wxPoint(c.aceptar, 60));
        EXPECT_EQ(d.botonCancelar->GetPosition(), wxPoint(c.cancelar, 60));
        EXPECT_EQ(d.staticText1->GetSize(), wxSize(c.anchoTexto, 40));
    }
}

// A long record name is shown whole: wrapped at its blanks to the question's width, or, for a word wider
// than that, in a wider dialog; the question's area, the buttons under it and the dialog grow to hold it.
TEST_F(AvisoSiNo, UnNombreLargoSeMuestraEnteroYLosBotonesQuedanDebajo) {
    // The two cases grow in different directions: many short words add lines at the default width,
    // while sixty unbroken letters force a wider dialog but still fit the default height of 40.
    const struct {
        const char* que;
        wxString pregunta;
        bool masAncho, masAlto;
    } casos[] = {
        {"a long name with blanks",
         wxString::FromUTF8("¿Desea eliminar el elemento \"Caldera de condensación de la planta baja del bloque norte, "
                            "junto al cuarto de contadores y la sala de calderas antigua, que da servicio a las "
                            "viviendas de las escaleras A, B y C y al local comercial de la planta calle\"?"),
         false, true},
        {"a name without blanks", wxString::FromUTF8("¿Desea eliminar el elemento \"") + wxString('X', 60) + "\"?", true,
         false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Dialog1 d(barra, c.pregunta);
        const wxRect area = d.staticText1->GetRect();
        wxString mostrada = d.staticText1->GetLabel();
        EXPECT_NE(mostrada.Find('\n'), wxNOT_FOUND);  // more than one line
        // Wrapping swaps one blank for one line break, so turning the breaks back into blanks must
        // give the original question exactly.
        mostrada.Replace("\n", " ");
        EXPECT_EQ(mostrada, c.pregunta);
        wxClientDC dc(d.staticText1);
        dc.SetFont(d.staticText1->GetFont());
        const wxSize texto = dc.GetMultiLineTextExtent(d.staticText1->GetLabel());
        // The null escape character turns off escaping in wxSplit, so a backslash in a label would
        // not hide a line break.
        for (const wxString& linea : wxSplit(d.staticText1->GetLabel(), '\n', '\0'))
            EXPECT_LE(d.staticText1->GetTextExtent(linea).x, area.width) << linea;
        EXPECT_GE(area.height, texto.y);
        EXPECT_EQ(area.height > 40, c.masAlto);
        EXPECT_EQ(area.GetTopLeft(), wxPoint(32, 16));
        EXPECT_EQ(d.GetSize().GetWidth() > 392, c.masAncho);
        EXPECT_EQ(area.width, d.GetSize().GetWidth() - 64);
        // The buttons keep their distance below the question, centred, and inside the dialog.
        EXPECT_EQ(d.botonAceptar->GetPosition(), wxPoint(d.GetSize().GetWidth() / 2 - 106, area.GetBottom() + 1 + 4));
        // GetBottom is the last row inside the rectangle, so adding 1 reaches the first row below
        // it and 4 is the gap. With the default area that is 55 + 1 + 4 = 60.
        EXPECT_EQ(d.botonCancelar->GetPosition(), wxPoint(d.GetSize().GetWidth() / 2 + 6, area.GetBottom() + 1 + 4));
        // The space under the buttons stays as in the default layout, 125 - 82 = 43, however tall
        // the question grows.
        EXPECT_EQ(d.GetSize().GetHeight() - d.botonAceptar->GetRect().GetBottom(), 125 - (60 + 23 - 1));
    }
}

TEST(AvisoSiNoIds, CuatroIdsPropiosYFijos) {
    const auto& ids = aviso::identificadores();
    const wxWindowID todos[] = {ids.wxID_DIALOG1, ids.wxID_DIALOG1BOTONACEPTAR, ids.wxID_DIALOG1BOTONCANCELAR,
                                ids.wxID_DIALOG1STATICTEXT1};
    for (std::size_t i = 0; i < 4; ++i) {
        // An identifier inside the toolkit's reserved range could be mistaken for a stock one such
        // as wxID_OK.
        EXPECT_FALSE(todos[i] >= wxID_LOWEST && todos[i] <= wxID_HIGHEST) << i;
        for (std::size_t j = i + 1; j < 4; ++j) EXPECT_NE(todos[i], todos[j]);
    }
    // The same address on a second call shows that the set is built once and shared, not made
    // anew.
    EXPECT_EQ(&aviso::identificadores(), &ids);
}

}  // namespace
