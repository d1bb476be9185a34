// The translation of user texts: every text is written in Spanish and `_` gives it in the host's
// interface language, from the plug-in's own gettext catalogue (never the host's global translations).
// The catalogue has the domain "<plug-ins folder>.Tarvo" and lies in
// <Directorio>/<plug-ins folder>/Tarvo/Locale/<language>/LC_MESSAGES/<domain>.mo; when the host's language
// has none, the Spanish one is used, and without a Spanish one the module cannot load.
// The catalogue is opened on the first use of `_` (or of any function below), never at static init.
#pragma once

#include <memory>
#include <string>

#include <wx/string.h>

class wxTranslations;

namespace Tarvo::rotulosIdioma {

// An open message catalogue.
class Catalogo {
public:
    // Opens <carpeta>/<idioma>/LC_MESSAGES/<dominio>.mo (for "ca_ES" also "ca"); nothing when there is no
    // readable catalogue there or `idioma` is not a language code. Never logs nor throws.
    static std::shared_ptr<const Catalogo> abrir(const std::string& carpeta, const std::string& dominio,
                                                 const std::string& idioma);
    ~Catalogo();
    Catalogo(const Catalogo&) = delete;
    Catalogo& operator=(const Catalogo&) = delete;

    // The translation of `texto`, or `texto` itself when the catalogue lacks it. The empty text gives the
    // catalogue's header entry.
    wxString traducir(const wxString& texto) const;
    // The form of a text for the number `n` by the catalogue's plural forms; without an entry, `singular`
    // for one and `plural` otherwise.
    wxString traducir(const wxString& singular, const wxString& plural, unsigned n) const;
    const std::string& idioma() const { return idioma_; }    // the language actually opened
    const std::string& dominio() const { return dominio_; }

private:
    Catalogo(std::unique_ptr<wxTranslations> mensajes, std::string idioma, std::string dominio, wxString cabecera);
    std::unique_ptr<wxTranslations> mensajes_;  // a private set of translations: never the process-wide one
    std::string idioma_;
    std::string dominio_;
    wxString cabecera_;
};

// True for a usable language code: two or three letters, optionally "_" or "-" and a region of two
// letters or three digits ("es", "ca", "pt_BR", "es-419"). Anything else never becomes part of a path.
bool esCodigoIdioma(const std::string& codigo);

// "%s.Tarvo" with the plug-ins folder name in place of "%s".
std::string dominioCatalogo(const std::string& nombreCarpetaPlugins);

// <Directorio>/<nombreCarpetaPlugins>/Tarvo/Locale
std::string carpetaTraduccion(const std::string& directorio, const std::string& nombreCarpetaPlugins);

// The catalogue for `idioma` in `carpeta`, or the "es" one when that cannot be opened. Throws
// std::runtime_error when neither can.
std::shared_ptr<const Catalogo> abrirCatalogo(const std::string& carpeta, const std::string& dominio,
                                              const std::string& idioma);

// The module's values, set on first use: the host's interface language (as the host gave it), the
// catalogue folder and the open catalogue. Throw when the host's language cannot be read or no catalogue
// (not even "es") can be opened.
const std::string& idioma();
const std::string& DirectorioTraduccionPlugins();
const Catalogo& t();

// The translation function: a Spanish text (UTF-8) in, the text of the host's language out.
wxString _(const char* texto);
wxString _(const std::string& texto);
wxString _(const wxString& texto);
// The same for a text that names a number `n`: the Spanish singular and plural in, the form for `n` out.
wxString _n(const char* singular, const char* plural, unsigned n);

// A wx text as the UTF-8 bytes the records, messages and window names are kept in.
std::string texto(const wxString& s);

// Marks a Spanish text written in one place and passed to `_` later through a variable, so that the
// message catalogues hold it (the catalogue checks read `N_` as they read `_`). The text itself, untranslated.
constexpr const char* N_(const char* texto) { return texto; }

// The stand-in host's own texts (its menus, pages, widgets and messages) through the same catalogue: as
// `_`, but the Spanish text itself while no catalogue can be opened (a host tool, or a test, run without
// the installation folder). Never throws.
wxString rotuloAnfitrion(const char* texto);

}  // namespace Tarvo::rotulosIdioma

using Tarvo::rotulosIdioma::_;
using Tarvo::rotulosIdioma::_n;
using Tarvo::rotulosIdioma::N_;
