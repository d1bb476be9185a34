// The toolkits' own texts follow the interface's language whatever the system's locale (built twice: a
// Spanish interface on the "C" system locale, and with IDIOMA_PRUEBA_CATALAN a Catalan interface on a Spanish
// system): the labels GTK draws on its stock buttons and wxWidgets' own texts.
#include "plataforma/vadro/idiomaToolkits.h"

#include <cstdlib>
#include <string>

#include <libintl.h>

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

namespace {

#ifdef IDIOMA_PRUEBA_CATALAN
constexpr const char* kIdioma = "ca";
constexpr const char* kSistema = "es_ES.UTF-8";
#else
constexpr const char* kIdioma = "es";
constexpr const char* kSistema = "C";
#endif

// GTK's label of a stock button, as it looks it up when it draws the button.
std::string rotuloGtk(const std::string& rotulo) {
    bind_textdomain_codeset("gtk30", "UTF-8");
    return dgettext("gtk30", ("Stock label\004" + rotulo).c_str());
}

struct Caso {
    const char* texto;
    const char* es;
    const char* ca;
};

TEST(IdiomaToolkits, LosTextosDeLosToolkitsSiguenElIdiomaDeLaInterfaz) {
    setenv("LC_ALL", kSistema, 1);
    vadro::idiomaDeMensajes(kIdioma);
    wxInitializer wx;
    ASSERT_TRUE(wx.IsOk());
    vadro::idiomaDeWx(kIdioma);
    const bool catalan = std::string(kIdioma) == "ca";

    const Caso gtk[] = {{"_Yes", "_Sí", "_Sí"},
                        {"_No", "_No", "_No"},
                        {"_Cancel", "_Cancelar", "_Cancel·la"},
                        {"_OK", "_Aceptar", "_D'acord"},
                        {"_Open", "_Abrir", "_Obre"}};
    for (const Caso& c : gtk) EXPECT_EQ(rotuloGtk(c.texto), catalan ? c.ca : c.es) << c.texto;

    EXPECT_EQ(wxGetTranslation(wxMessageBoxCaptionStr).utf8_string(), catalan ? "Missatge" : "Mensaje");
    EXPECT_EQ(wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS).utf8_string(), catalan ? "Cancel·la" : "Cancelar");
}

// A value that is no language code speaks Spanish, as the plug-in's own texts then do.
TEST(IdiomaToolkits, UnIdiomaQueNoEsUnCodigoEsEspanol) {
    EXPECT_EQ(vadro::idiomaParaToolkits("ca"), "ca");
    EXPECT_EQ(vadro::idiomaParaToolkits("pt_BR"), "pt_BR");
    EXPECT_EQ(vadro::idiomaParaToolkits("../es"), "es");
    EXPECT_EQ(vadro::idiomaParaToolkits(""), "es");
}

}  // namespace
