// The toolkits' own texts in the interface's language: the environment gettext reads, and wxWidgets' catalogue.
#include "plataforma/vadro/idiomaToolkits.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <wx/translation.h>

#include "Tarvo/rotulosIdioma.h"

namespace vadro {

std::string idiomaParaToolkits(const std::string& idioma) {
    return Tarvo::rotulosIdioma::esCodigoIdioma(idioma) ? idioma : "es";
}

void idiomaDeMensajes(const std::string& idioma) {
    if (const char* todas = std::getenv("LC_ALL"); todas && *todas) {
        setenv("LANG", todas, 1);
        unsetenv("LC_ALL");
    }
    setenv("LANGUAGE", idiomaParaToolkits(idioma).c_str(), 1);
    const char* mensajes = std::setlocale(LC_MESSAGES, "");
    if (!mensajes || std::strcmp(mensajes, "C") == 0 || std::strcmp(mensajes, "POSIX") == 0) {
        setenv("LC_MESSAGES", "C.UTF-8", 1);
        std::setlocale(LC_MESSAGES, "");
    }
}

void idiomaDeWx(const std::string& idioma) {
    auto* traducciones = new wxTranslations;
    traducciones->SetLanguage(wxString::FromUTF8(idiomaParaToolkits(idioma)));
    traducciones->AddStdCatalog();
    wxTranslations::Set(traducciones);
}

}  // namespace vadro
