/*
 * Translates the interface texts from a compiled gettext catalogue chosen by the host's interface
 * language. The first call that needs it builds one shared state: the language, the catalogue
 * folder and the open catalogue, tried for the exact code, then for the bare language, then for
 * Spanish. The translation functions go through that state and give back the source text when the
 * catalogue has no entry. If no catalogue opens they throw, except rotuloAnfitrion(), which falls
 * back to its argument.
 */
#include "Tarvo/rotulosIdioma.h"

#include <cstdint>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <vector>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "Tarvo/tablasBase.h"
#include "plataforma/anfitrion/facilidades.h"

namespace Tarvo::rotulosIdioma {
namespace {

// The languages to try for a code, most specific first ("ca_ES" -> "ca_ES", "ca").
std::vector<std::string> variantesIdioma(const std::string& codigo) {
    std::vector<std::string> variantes{codigo};
    const auto corte = codigo.find_first_of("_-");
    if (corte != std::string::npos) variantes.push_back(codigo.substr(0, corte));
    return variantes;
}

// Loads the one catalogue file it was made for, whatever language wxTranslations asks it for.
class CargadorArchivo : public wxTranslationsLoader {
public:
    CargadorArchivo(wxString ruta, wxString idioma) : ruta_(std::move(ruta)), idioma_(std::move(idioma)) {}
    wxMsgCatalog* LoadCatalog(const wxString& dominio, const wxString&) override {
        return wxMsgCatalog::CreateFromFile(ruta_, dominio);
    }
    // wxTranslations looks for the wanted language in this list before it asks for a catalogue, so
    // it must name the same variant as SetLanguage().
    wxArrayString GetAvailableTranslations(const wxString&) const override {
        wxArrayString idiomas;
        idiomas.push_back(idioma_);
        return idiomas;
    }

private:
    wxString ruta_;
    wxString idioma_;
};

// The header entry (the translation of the empty message id) of a compiled catalogue file, which
// wxWidgets does not keep among the messages.
wxString leerCabecera(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    auto leer32 = [&f](std::uint32_t& v) { return static_cast<bool>(f.read(reinterpret_cast<char*>(&v), 4)); };
    std::uint32_t magia = 0, revision = 0, numero = 0, originales = 0, traducciones = 0;
    if (!leer32(magia) || !leer32(revision) || !leer32(numero) || !leer32(originales) || !leer32(traducciones))
        return {};
    // Numbers are read in the machine's byte order. A magic number that comes out reversed marks a
    // file written in the other order, and orden() then swaps each number used.
    const bool invertido = magia == 0xde120495u;
    if (magia != 0x950412deu && !invertido) return {};
    auto orden = [invertido](std::uint32_t v) { return invertido ? __builtin_bswap32(v) : v; };
    if (orden(numero) == 0) return {};
    std::uint32_t longitud = 0, posicion = 0;
    f.seekg(orden(originales));
    // Message ids are sorted, so an empty one can only be the first. Its table entry is a length
    // and an offset, and a length of 0 is enough to recognise it.
    if (!leer32(longitud) || orden(longitud) != 0) return {};  // the first message id is the empty one
    f.seekg(orden(traducciones));
    // The table of translations runs parallel to that of the ids, so its first entry locates the
    // header text.
    if (!leer32(longitud) || !leer32(posicion)) return {};
    std::string texto(orden(longitud), '\0');
    f.seekg(orden(posicion));
    if (!f.read(texto.data(), static_cast<std::streamsize>(texto.size()))) return {};
    return wxString::FromUTF8(texto);
}

struct Estado {
    std::string idioma;
    std::string carpeta;
    std::shared_ptr<const Catalogo> catalogo;
};

const Estado& estado() {
    // Built once, on first use, and kept until the process ends, so references into it stay valid.
    // If abrirCatalogo() throws, the static remains uninitialised and the next call tries again.
    // `idioma` is the language asked for, even when the Spanish catalogue was opened instead.
    static const Estado e = [] {
        Estado nuevo;
        nuevo.idioma = anfitrion::idiomaInterfaz();
        nuevo.carpeta = carpetaTraduccion(tablasBase::Directorio(), tablasBase::nombreCarpetaPlugins());
        nuevo.catalogo =
            abrirCatalogo(nuevo.carpeta, dominioCatalogo(tablasBase::nombreCarpetaPlugins()), nuevo.idioma);
        return nuevo;
    }();
    return e;
}

}  // namespace

Catalogo::Catalogo(std::unique_ptr<wxTranslations> mensajes, std::string idioma, std::string dominio,
                   wxString cabecera)
    : mensajes_(std::move(mensajes)),
      idioma_(std::move(idioma)),
      dominio_(std::move(dominio)),
      cabecera_(std::move(cabecera)) {}

Catalogo::~Catalogo() = default;

std::shared_ptr<const Catalogo> Catalogo::abrir(const std::string& carpeta, const std::string& dominio,
                                                const std::string& idioma) {
    // The code becomes a folder name in the path below, so anything not shaped like a language
    // code ends here with null.
    if (!esCodigoIdioma(idioma)) return nullptr;
    wxLogNull sinRegistro;
    for (const std::string& variante : variantesIdioma(idioma)) {
        const std::string ruta = tablasBase::unirRuta({carpeta, variante, "LC_MESSAGES", dominio + ".mo"});
        const wxString rutaWx = wxString::FromUTF8(ruta);
        if (!wxFileName::FileExists(rutaWx)) continue;
        auto mensajes = std::make_unique<wxTranslations>();
        mensajes->SetLoader(new CargadorArchivo(rutaWx, wxString::FromUTF8(variante)));
        mensajes->SetLanguage(wxString::FromUTF8(variante));
        // The loader and the language must be set before this call. wxLANGUAGE_UNKNOWN keeps
        // wxTranslations from skipping a catalogue because its language is taken to be that of the
        // message ids, as could happen with English. A file that fails to load passes the turn to
        // the next variant.
        if (!mensajes->AddCatalog(wxString::FromUTF8(dominio), wxLANGUAGE_UNKNOWN)) continue;
        return std::shared_ptr<const Catalogo>(
            new Catalogo(std::move(mensajes), variante, dominio, leerCabecera(ruta)));
    }
    return nullptr;
}

wxString Catalogo::traducir(const wxString& texto) const {
    // As in gettext, the empty id stands for the catalogue's header, which was read separately
    // when it was opened.
    if (texto.empty()) return cabecera_;
    const wxString* traduccion = mensajes_->GetTranslatedString(texto, wxString::FromUTF8(dominio_));
    return traduccion ? *traduccion : texto;
}

wxString Catalogo::traducir(const wxString& singular, const wxString& plural, unsigned n) const {
    const wxString* traduccion = mensajes_->GetTranslatedString(singular, n, wxString::FromUTF8(dominio_));
    // Without a translation the choice is between two forms only: 1 takes the singular; 0, 2 and
    // above take the plural.
    return traduccion ? *traduccion : n == 1 ? singular : plural;
}

bool esCodigoIdioma(const std::string& codigo) {
    // The whole text must match: "ca", "ca_ES" and "es-419" pass, while "ca_ES.UTF-8" and an empty
    // code do not.
    static const std::regex patron("[A-Za-z]{2,3}([_-]([A-Za-z]{2}|[0-9]{3}))?");
    return std::regex_match(codigo, patron);
}

std::string dominioCatalogo(const std::string& nombreCarpetaPlugins) { return nombreCarpetaPlugins + ".Tarvo"; }

std::string carpetaTraduccion(const std::string& directorio, const std::string& nombreCarpetaPlugins) {
    return tablasBase::unirRuta({directorio, nombreCarpetaPlugins, "Tarvo", "Locale"});
}

std::shared_ptr<const Catalogo> abrirCatalogo(const std::string& carpeta, const std::string& dominio,
                                              const std::string& idioma) {
    if (auto catalogo = Catalogo::abrir(carpeta, dominio, idioma)) return catalogo;
    // An interface in "de_DE" with neither a "de_DE" nor a "de" catalogue ends up with the Spanish
    // one.
    if (auto catalogo = Catalogo::abrir(carpeta, dominio, "es")) return catalogo;
    throw std::runtime_error("No se encuentra el catálogo de traducción \"es\" del dominio " + dominio + " en " +
                             carpeta);
}

const std::string& idioma() { return estado().idioma; }
const std::string& DirectorioTraduccionPlugins() { return estado().carpeta; }
const Catalogo& t() { return *estado().catalogo; }

wxString _(const char* texto) { return t().traducir(wxString::FromUTF8(texto)); }
wxString _(const std::string& texto) { return t().traducir(wxString::FromUTF8(texto)); }
wxString _(const wxString& texto) { return t().traducir(texto); }
wxString _n(const char* singular, const char* plural, unsigned n) {
    return t().traducir(wxString::FromUTF8(singular), wxString::FromUTF8(plural), n);
}

std::string texto(const wxString& s) { return std::string(s.utf8_str()); }

wxString rotuloAnfitrion(const char* texto) {
    try {
        return _(texto);
    } catch (const std::exception&) {
        return wxString::FromUTF8(texto);
    }
}

}  // namespace Tarvo::rotulosIdioma
