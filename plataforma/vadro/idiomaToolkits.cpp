// The toolkits' own texts in the interface's language: the environment gettext reads, and wxWidgets' catalogue.
#include "plataforma/vadro/idiomaToolkits.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <wx/translation.h>

#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"
#include "plataforma/anfitrion/facilidades.h"

namespace vadro {

namespace {

// The variables of the locale categories other than the messages one, each of which LC_ALL overrides.
constexpr const char* kCategoriasSinMensajes[] = {
    "LC_CTYPE", "LC_NUMERIC",   "LC_TIME",      "LC_COLLATE",     "LC_MONETARY", "LC_PAPER",
    "LC_NAME",  "LC_ADDRESS",   "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

std::string codigoOEspanol(const std::string& idioma) {
    return Tarvo::rotulosIdioma::esCodigoIdioma(idioma) ? idioma : "es";
}

}  // namespace

std::string idiomaDeLaInterfaz() {
    namespace r = Tarvo::rotulosIdioma;
    try {
        const std::string carpetaPlugins = Tarvo::tablasBase::elegirCarpetaPlugins();
        const auto catalogo =
            r::abrirCatalogo(r::carpetaTraduccion(anfitrion::LocalizadorCarpetas().Directorio(), carpetaPlugins),
                             r::dominioCatalogo(carpetaPlugins), anfitrion::idiomaInterfaz());
        return catalogo->idioma();
    } catch (const std::exception&) {
        return "es";
    }
}

void idiomaDeMensajes(const std::string& idioma) {
    // LC_ALL would hold the messages category to its locale: each other category gets LC_ALL's value under
    // its own name, which wins over LANG and over that category's own variable as LC_ALL did.
    if (const char* todas = std::getenv("LC_ALL"); todas && *todas) {
        const std::string valor = todas;
        for (const char* categoria : kCategoriasSinMensajes) setenv(categoria, valor.c_str(), 1);
        setenv("LC_MESSAGES", valor.c_str(), 1);
        unsetenv("LC_ALL");
    }
    setenv("LANGUAGE", codigoOEspanol(idioma).c_str(), 1);
    const char* mensajes = std::setlocale(LC_MESSAGES, "");
    if (!mensajes || std::strcmp(mensajes, "C") == 0 || std::strcmp(mensajes, "POSIX") == 0) {
        setenv("LC_MESSAGES", "C.UTF-8", 1);
        std::setlocale(LC_MESSAGES, "");
    }
}

void idiomaDeWx(const std::string& idioma) {
    auto* traducciones = new wxTranslations;
    traducciones->SetLanguage(wxString::FromUTF8(codigoOEspanol(idioma)));
    traducciones->AddStdCatalog();
    wxTranslations::Set(traducciones);
}

}  // namespace vadro
