/*
 * Writes the picture files and offers the small widget helpers that the panel tests share. The PNG
 * has to be written first, because the upper-case copy and the Base64 text are both made from it.
 */
#include "paneles/iluminacion_soporte.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <wx/base64.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "Tarvo/paneles/visorFoto.h"
#include "soporte/gui.h"

namespace pruebaLuz {

Fotos::Fotos(const std::filesystem::path& carpeta, const std::string& extensionRota)
    : png((carpeta / "foto.png").string()),
      mayusculas((carpeta / "FOTO.JPG").string()),
      roto((carpeta / ("roto" + extensionRota)).string()) {
    wxImage foto(8, 8);
    EXPECT_TRUE(foto.SaveFile(png, wxBITMAP_TYPE_PNG));
    std::filesystem::copy_file(png, mayusculas);
    std::ofstream(roto) << "no es una imagen";
    std::ifstream f(png, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    base64 = std::string(wxBase64Encode(bytes.data(), bytes.size()).utf8_str());
}

void escribir(wxTextCtrl* campo, const char* texto) { soporte::escribirTexto(campo, wxString::FromUTF8(texto)); }

// The qualified call takes wxTextCtrl's own GetValue even for a derived numeric field, so the
// answer is the text on screen.
std::string texto(wxTextCtrl* campo) { return std::string(campo->wxTextCtrl::GetValue().utf8_str()); }

int visores(wxWindow* ventana) {
    int n = 0;
    for (wxWindow* hijo : ventana->GetChildren())
        if (dynamic_cast<Tarvo::paneles::visorFoto::Dialog1*>(hijo) && hijo->IsShown()) ++n;
    return n;
}

}  // namespace pruebaLuz
