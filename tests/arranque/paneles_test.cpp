// The section pages handed to the host's notebook: list order, captions, none selected, no image.
#include "Tarvo/arranque.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>

#include "plataforma/anfitrion/ventanas.h"

namespace ar = Tarvo::arranque;

namespace {

// Runs inicializarPaneles against a real wxNotebook that already holds one page, then reads the
// outcome back from the notebook. Pagina is a bare panel that also implements PaginaTarvo, so its
// nombre() can supply the tab caption, while a plain wxPanel plays the window without that
// interface. The fixture's own page sits selected at index 0, so added pages start at index 1.
class Pagina : public wxPanel, public anfitrion::PaginaTarvo {
public:
    Pagina(wxWindow* parent, std::string nombre) : wxPanel(parent), nombre_(std::move(nombre)) {}
    anfitrion::ConPadreTarvo* parentTarvo() override { return nullptr; }
    std::string nombre() const override { return nombre_; }

private:
    std::string nombre_;
};

class Paneles : public testing::Test {
protected:
    void SetUp() override {
        ventana = new wxFrame(nullptr, wxID_ANY, "VADRO3");
        notebook = new wxNotebook(ventana, wxID_ANY);
        notebook->AddPage(new wxPanel(notebook), "Edificio", true);
    }
    // The notebook and its pages are children of the frame and go with it, so no test deletes the
    // pages it creates.
    void TearDown() override { ventana->Destroy(); }
    wxFrame* ventana = nullptr;
    wxNotebook* notebook = nullptr;
};

TEST_F(Paneles, AnadeLasPaginasEnOrdenSinSeleccionarNiImagen) {
    std::vector<wxWindow*> paginas = {new Pagina(notebook, "CA - Datos generales"), new Pagina(notebook, "CA - Otra iluminación"),
                                      new Pagina(notebook, "CA - Resumen")};
    ar::inicializarPaneles(notebook, paginas);
    ASSERT_EQ(notebook->GetPageCount(), 4u);
    EXPECT_EQ(notebook->GetSelection(), 0);
    // Shifted by one for the page from SetUp: paginas[0] is expected at index 1.
    for (std::size_t i = 0; i < paginas.size(); ++i) {
        EXPECT_EQ(notebook->GetPage(i + 1), paginas[i]);
        EXPECT_EQ(notebook->GetPageImage(i + 1), -1);
    }
    EXPECT_EQ(notebook->GetPageText(2).utf8_string(), "CA - Otra iluminación");
}

TEST_F(Paneles, UnaListaVaciaNoAnadeNada) {
    ar::inicializarPaneles(notebook);
    ar::inicializarPaneles(notebook, {});
    EXPECT_EQ(notebook->GetPageCount(), 1u);
}

TEST_F(Paneles, UnaPaginaSinNombreDetieneElBucle) {
    auto* buena = new Pagina(notebook, "CA - Movilidad");
    auto* ajena = new wxPanel(notebook);
    // All three windows exist before the call, but the throw at ajena leaves the third one out: 1
    // + 1 = 2 pages.
    EXPECT_THROW(ar::inicializarPaneles(notebook, {buena, ajena, new Pagina(notebook, "CA - Resumen")}), std::invalid_argument);
    ASSERT_EQ(notebook->GetPageCount(), 2u) << "the pages added before stay";
    EXPECT_EQ(notebook->GetPage(1), buena);
}

}  // namespace
