// The GUI test support itself: modal loops answered from inside, refused when unexpected, ended when left
// open; assertions as failures; file dialogs and control events.
#include "soporte/gui.h"

#include <filesystem>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

namespace avisos = Tarvo::librerias::avisos;

namespace {

// The dialog has no parent and lives on the heap, so nothing else deletes it: each test calls
// Destroy() once ShowModal() has returned, since ending the modal loop only hides the window.
wxDialog* nuevoDialogo() { return new wxDialog(nullptr, wxID_ANY, "prueba"); }

TEST(SoporteGui, UnModalEsperadoSeContestaDesdeSuBucle) {
    wxDialog* d = nuevoDialogo();
    bool dentro = false;
    // The action runs inside the loop that ShowModal() starts, so IsModal() must be true there and
    // EndModal() is valid. The helper has to exist before ShowModal() is called, or the dialog
    // would count as unexpected.
    soporte::ModalContestado respuesta([&](wxDialog& dialogo) {
        dentro = dialogo.IsModal();
        dialogo.EndModal(wxID_OK);
    });
    EXPECT_EQ(d->ShowModal(), wxID_OK);
    EXPECT_TRUE(dentro);
    EXPECT_EQ(respuesta.vistos(), 1);
    d->Destroy();
}

// Shows a dialog with no ModalContestado alive. It is a separate function because
// EXPECT_NONFATAL_FAILURE cannot use the test's local variables.
int modalSinRespuesta() {
    wxDialog* d = nuevoDialogo();
    int r = d->ShowModal();
    d->Destroy();
    return r;
}

TEST(SoporteGui, UnModalInesperadoSeRechaza) {
    // Static because the statement inside EXPECT_NONFATAL_FAILURE runs in another function, which
    // sees static variables but not ordinary locals. Starting at 0 shows that wxID_CANCEL really
    // came from the call.
    static int resultado = 0;
    EXPECT_NONFATAL_FAILURE(resultado = modalSinRespuesta(), "modal window shown outside the seam");
    EXPECT_EQ(resultado, wxID_CANCEL);
}

int modalQueSeQuedaAbierto() {
    wxDialog* d = nuevoDialogo();
    // The empty action never ends the dialog, so only the time limit can. One second instead of
    // the default ten keeps the test short.
    soporte::ModalContestado respuesta([](wxDialog&) {}, 1);
    int r = d->ShowModal();
    d->Destroy();
    return r;
}

TEST(SoporteGui, UnModalQueSuRespuestaDejaAbiertoSeTermina) {
    static int resultado = 0;
    EXPECT_NONFATAL_FAILURE(resultado = modalQueSeQuedaAbierto(), "modal window still open after its answer");
    EXPECT_EQ(resultado, wxID_CANCEL);
}

TEST(SoporteGui, LasAfirmacionesDeWxSonFallos) {
    EXPECT_NONFATAL_FAILURE(wxFAIL_MSG("comprobación de prueba"), "wxWidgets assertion");
}

// One answer is queued for two requests: the first takes the path, the second finds the queue
// empty and comes back as cancelled. Both are recorded, answered or not.
TEST(SoporteGui, DialogosDeArchivoPorLaCostura) {
    soporte::ArchivosElegidos archivos;
    archivos.responder(std::string("/tmp/foto.png"));
    avisos::PeticionArchivo peticion{"Seleccione una imagen del edificio", "/Imagenes", "*.png", wxFD_MULTIPLE};
    EXPECT_EQ(avisos::elegirArchivo(peticion), std::optional<std::string>("/tmp/foto.png"));
    EXPECT_EQ(avisos::elegirArchivo(peticion), std::nullopt);  // no more answers: cancelled
    ASSERT_EQ(archivos.vistos().size(), 2u);
    EXPECT_EQ(archivos.vistos()[0].carpeta, "/Imagenes");
    EXPECT_EQ(archivos.vistos()[0].estilo, wxFD_MULTIPLE);
}

TEST(SoporteGui, EventosRealesEnLosControles) {
    auto* marco = new wxFrame(nullptr, wxID_ANY, "controles");
    auto* boton = new wxButton(marco, wxID_ANY, L"Añadir");
    auto* texto = new wxTextCtrl(marco, wxID_ANY);
    auto* lista = new wxChoice(marco, wxID_ANY);
    lista->Append("uno");
    lista->Append("dos");
    // Each handler adds one line, and the whole list is compared at the end, so a missing,
    // repeated or out-of-order event fails the test.
    std::vector<std::string> vistos;
    boton->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { vistos.push_back("boton"); });
    texto->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) { vistos.push_back("texto " + e.GetString().utf8_string()); });
    lista->Bind(wxEVT_CHOICE, [&](wxCommandEvent& e) { vistos.push_back("lista " + std::to_string(e.GetInt())); });
    marco->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        vistos.push_back("tecla " + std::to_string(e.GetKeyCode()) + (e.ControlDown() ? " ctrl" : ""));
    });
    soporte::pulsarBoton(boton);
    soporte::escribirTexto(texto, "12");
    soporte::elegirEnLista(lista, 1);
    // The key code of 'V' is 86, and wxMOD_CONTROL must reach the handler as ControlDown(), which
    // gives "tecla 86 ctrl".
    soporte::pulsarTecla(marco, 'V', wxMOD_CONTROL);
    EXPECT_EQ(vistos, (std::vector<std::string>{"boton", "texto 12", "lista 1", "tecla 86 ctrl"}));
    EXPECT_EQ(lista->GetSelection(), 1);
    marco->Destroy();
    // Destroy() on a frame only queues its deletion; processing events here carries it out while
    // the variables captured by the handlers still exist.
    soporte::procesarEventos();
}

// Each capture reads the screen as it is now: a window painted another colour between two captures shows its
// new colour in the second.
TEST(SoporteGui, CadaCapturaLeeLaPantallaDeAhora) {
    auto* marco = new wxFrame(nullptr, wxID_ANY, "colores", wxPoint(0, 0), wxSize(200, 150));
    // As the frame's only child, the panel is stretched over the whole client area, so the middle
    // pixel of a capture has its colour.
    auto* panel = new wxPanel(marco);
    marco->Show();
    const std::string ruta = (std::filesystem::path(TARVO_BUILD) / "capturas" / "soporteColores.png").string();
    for (const wxColour& color : {wxColour(200, 30, 30), wxColour(30, 30, 200), wxColour(30, 160, 30)}) {
        SCOPED_TRACE(color.GetAsString().utf8_string());
        panel->SetBackgroundColour(color);
        // Every round writes to the same path, so a failed capture must stop the test here;
        // otherwise the previous colour's file would be read.
        ASSERT_TRUE(soporte::capturarVentana(marco, ruta));
        wxImage captura;
        ASSERT_TRUE(captura.LoadFile(wxString::FromUTF8(ruta), wxBITMAP_TYPE_PNG));
        const wxPoint medio(captura.GetWidth() / 2, captura.GetHeight() / 2);
        EXPECT_EQ(wxColour(captura.GetRed(medio.x, medio.y), captura.GetGreen(medio.x, medio.y),
                           captura.GetBlue(medio.x, medio.y)).GetAsString().utf8_string(),
                  color.GetAsString().utf8_string());
    }
    marco->Destroy();
    soporte::procesarEventos();
}

}  // namespace
