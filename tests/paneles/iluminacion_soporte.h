// What the lighting, general data and single-picture panel tests share: picture files for the file-dialog seam,
// typing UTF-8 text into a field, and counting the image viewers that a window owns.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "paneles/secciones_soporte.h"
#include "soporte/gui.h"

class wxTextCtrl;
class wxWindow;

namespace pruebaLuz {

// In `carpeta`: an 8 × 8 PNG (`png`), the same bytes under an upper-case .JPG name (`mayusculas`), a file
// with an accepted extension that is no picture (`roto`, ending in `extensionRota`), and the Base64 text
// the host makes of the PNG (`base64`).
struct Fotos {
    Fotos(const std::filesystem::path& carpeta, const std::string& extensionRota);
    std::string png, mayusculas, roto, base64;
};

void escribir(wxTextCtrl* campo, const char* texto);  // replaces the text (wxEVT_TEXT)
std::string texto(wxTextCtrl* campo);                 // the text shown, UTF-8
int visores(wxWindow* ventana);                       // image viewers shown, children of `ventana`

// A detail panel of class P built as its page builds it, in a frame, on the example project with the audit open;
// every box answered and recorded.
template <class P>
class PanelEnEjemplo : public testing::Test {
protected:
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        panel = new P(marco, -1, wxPoint(230, 83), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // The panel's window id is the module's whatever the caller passes, and the logical parent is the
    // real_parent when one is given, the window parent otherwise.
    void comprobarIdentidad(wxWindowID idPanel) {
        EXPECT_EQ(panel->GetId(), idPanel);
        EXPECT_EQ(panel->parent, marco);
        P otro(marco, 4711, wxPoint(0, 0), wxSize(770, 500), 0, "otro", panel);
        EXPECT_EQ(otro.GetId(), idPanel);
        EXPECT_EQ(otro.parent, panel);
        EXPECT_EQ(otro.GetParent(), marco);
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    P* panel = nullptr;
};

}  // namespace pruebaLuz
