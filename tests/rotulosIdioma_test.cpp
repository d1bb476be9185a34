/*
 * Checks how interface texts get translated: the catalogue's name and folder follow the plugins
 * folder, the language code is validated, and a catalogue is opened with Spanish as the fallback.
 * Most tests open a catalogue directly, either from the installation staged by the build or from a
 * temporary folder filled with copies of its files, so they share no state. The last test goes
 * through the module's own catalogue, which is built at first use from the host's settings and
 * then kept. Tests that change those settings restore them at the end.
 */
#include "Tarvo/rotulosIdioma.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Tarvo/tablasBase.h"
#include "plataforma/anfitrion/facilidades.h"
#include "soporte/carpetaTemporal.h"

namespace ri = Tarvo::rotulosIdioma;
namespace fs = std::filesystem;

namespace {

// The build must have staged this tree before the tests run; it holds both a Plugins_Tarvo and a
// Plugins folder.
const std::string instalacion = std::string(TARVO_BUILD) + "/instalacion";

// Comparing UTF-8 bytes keeps accented texts independent of the locale the tests run in.
std::string utf8(const wxString& s) { return s.utf8_string(); }

// Copies the staged catalogue of `idioma` into `carpeta` as `idiomaDestino` under `dominio`.
void copiar(const soporte::CarpetaTemporal& carpeta, const std::string& idioma, const std::string& idiomaDestino,
            const std::string& dominio) {
    // The gettext layout: folder / language / LC_MESSAGES / domain.mo.
    fs::path destino = carpeta.ruta() / idiomaDestino / "LC_MESSAGES";
    fs::create_directories(destino);
    // Throws when the source is missing or the target exists, so a broken setup stops the test.
    // Source and target language may differ, which lets a test put the Catalan file under another
    // name.
    fs::copy_file(instalacion + "/Plugins_Tarvo/Tarvo/Locale/" + idioma + "/LC_MESSAGES/Plugins_Tarvo.Tarvo.mo",
                  destino / (dominio + ".mo"));
}

}  // namespace

TEST(RotulosIdioma, DominioYCarpetaSegunLaCarpetaDePlugins) {
    EXPECT_EQ(ri::dominioCatalogo("Plugins_Tarvo"), "Plugins_Tarvo.Tarvo");
    EXPECT_EQ(ri::dominioCatalogo("Plugins"), "Plugins.Tarvo");
    EXPECT_EQ(ri::carpetaTraduccion("/opt/vadro", "Plugins_Tarvo"), "/opt/vadro/Plugins_Tarvo/Tarvo/Locale");
    EXPECT_EQ(ri::carpetaTraduccion("/opt/vadro", "Plugins"), "/opt/vadro/Plugins/Tarvo/Locale");
}

TEST(RotulosIdioma, DominioYCarpetaParaCadaEstadoDelIndicadorDeDesarrollo) {
    struct Caso {
        // An unset mode counts as development and gives the Plugins_Tarvo folder; only a mode that
        // reads as false gives Plugins.
        std::optional<bool> modo;
        // Makes reading the mode fail. The last row combines it with false and still expects
        // Plugins_Tarvo, so a failed read counts like an unset mode.
        bool falla;
        const char* dominio;
        const char* carpeta;
    } casos[] = {
        {std::nullopt, false, "Plugins_Tarvo.Tarvo", "/opt/vadro/Plugins_Tarvo/Tarvo/Locale"},
        {true, false, "Plugins_Tarvo.Tarvo", "/opt/vadro/Plugins_Tarvo/Tarvo/Locale"},
        {false, false, "Plugins.Tarvo", "/opt/vadro/Plugins/Tarvo/Locale"},
        {false, true, "Plugins_Tarvo.Tarvo", "/opt/vadro/Plugins_Tarvo/Tarvo/Locale"},
    };
    for (const Caso& c : casos) {
        // Each case starts from the default settings, so nothing set by the previous row carries
        // over.
        anfitrion::restablecerFacilidades();
        anfitrion::facilidades().directorio = "/opt/vadro";
        anfitrion::facilidades().modoDesarrollador = c.modo;
        anfitrion::facilidades().modoDesarrolladorFalla = c.falla;
        const Tarvo::tablasBase::Ajustes a = Tarvo::tablasBase::leerAjustes();
        EXPECT_EQ(ri::dominioCatalogo(a.nombreCarpetaPlugins), c.dominio);
        EXPECT_EQ(ri::carpetaTraduccion(a.Directorio, a.nombreCarpetaPlugins), c.carpeta);
    }
    anfitrion::restablecerFacilidades();
}

TEST(RotulosIdioma, CodigosDeIdioma) {
    // The accepted codes are two or three letters, alone or followed by "_" or "-" and a region,
    // which may be digits as in "es-419". The rejected ones include path separators, encodings,
    // modifiers, a trailing space and a region left empty. The code becomes a folder name, so the
    // check has to cover the whole text, not just its start.
    struct Caso {
        const char* codigo;
        bool valido;
    } casos[] = {
        {"es", true}, {"ca", true}, {"ast", true}, {"pt_BR", true}, {"es-419", true}, {"ca_ES", true},
        {"", false}, {"e", false}, {"espanol", false}, {"../es", false}, {"ca/../es", false}, {"es_", false},
        {"es_ES.UTF-8", false}, {"ca@valencia", false}, {"es ", false}, {"e1", false}, {"/tmp", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(ri::esCodigoIdioma(c.codigo), c.valido) << c.codigo;
}

TEST(RotulosIdioma, CatalogoCatalanConRetornoAlEspanolDeLoQueFalta) {
    auto cat = ri::abrirCatalogo(instalacion + "/Plugins_Tarvo/Tarvo/Locale", "Plugins_Tarvo.Tarvo", "ca");
    EXPECT_EQ(cat->idioma(), "ca");
    EXPECT_EQ(utf8(cat->traducir("Electricidad")), "Electricitat");
    EXPECT_EQ(utf8(cat->traducir(wxString::FromUTF8("Otra iluminación"))), "Altra il·luminació");
    EXPECT_EQ(utf8(cat->traducir(wxString::FromUTF8("Equipo de sólo calefacción"))), "Equip només de calefacció");
    // The Spanish text is itself the key, so a text that is not in the catalogue comes back
    // unchanged.
    EXPECT_EQ(utf8(cat->traducir("Texto que nadie tradujo")), "Texto que nadie tradujo");
    // The lookup is case-sensitive: "Electricidad" is in the catalogue, but this spelling is not.
    EXPECT_EQ(utf8(cat->traducir("electricidad")), "electricidad");
    // In a gettext catalogue the empty key holds the header, whose Language field shows which file
    // was really loaded.
    EXPECT_NE(utf8(cat->traducir("")).find("Language: ca"), std::string::npos);
}

// A text that names a number takes the catalogue's plural form for it; one missing from the catalogue,
// the Spanish form for the number.
TEST(RotulosIdioma, LasFormasDePluralSonLasDelCatalogo) {
    // These two Spanish texts are the key in the catalogue as well as the forms expected for
    // Spanish, so they must match it letter for letter.
    const char* singular = "%d registro de la auditoría no se ha podido leer y se conserva aparte.";
    const char* plural = "%d registros de la auditoría no se han podido leer y se conservan aparte.";
    struct Caso {
        const char* idioma;
        // Zero takes the plural form in Catalan, as the third row shows.
        unsigned n;
        const char* forma;
    } casos[] = {
        {"ca", 1, "%d registre de l'auditoria no s'ha pogut llegir i es conserva a part."},
        {"ca", 2, "%d registres de l'auditoria no s'han pogut llegir i es conserven a part."},
        {"ca", 0, "%d registres de l'auditoria no s'han pogut llegir i es conserven a part."},
        {"es", 1, singular},
        {"es", 3, plural},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.idioma) + " " + std::to_string(c.n));
        auto cat = ri::abrirCatalogo(instalacion + "/Plugins_Tarvo/Tarvo/Locale", "Plugins_Tarvo.Tarvo", c.idioma);
        // The %d stays in the result: traducir picks the form for the number but does not insert
        // it.
        EXPECT_EQ(utf8(cat->traducir(wxString::FromUTF8(singular), wxString::FromUTF8(plural), c.n)), c.forma);
        EXPECT_EQ(utf8(cat->traducir("Un perro sin traducir", "Perros sin traducir", c.n)),
                  c.n == 1 ? "Un perro sin traducir" : "Perros sin traducir");
    }
}

TEST(RotulosIdioma, IdiomaSinCatalogoUsaElEspanol) {
    const std::string carpeta = instalacion + "/Plugins_Tarvo/Tarvo/Locale";
    // The first two are well-formed codes with no catalogue; the others are not language codes at
    // all. Both kinds end in Spanish without an error.
    for (const char* idioma : {"de", "fr_FR", "../../../etc", "ca/../de", ""}) {
        auto cat = ri::abrirCatalogo(carpeta, "Plugins_Tarvo.Tarvo", idioma);
        // idioma() tells the language of the catalogue that was opened, not the one asked for.
        EXPECT_EQ(cat->idioma(), "es") << idioma;
        EXPECT_EQ(utf8(cat->traducir("Electricidad")), "Electricidad");
        EXPECT_EQ(utf8(cat->traducir("Sin traducir")), "Sin traducir");
    }
}

TEST(RotulosIdioma, RegionCaeAlIdioma) {
    // With no catalogue for the region, the part before "_" is tried before Spanish.
    auto cat = ri::abrirCatalogo(instalacion + "/Plugins_Tarvo/Tarvo/Locale", "Plugins_Tarvo.Tarvo", "ca_ES");
    EXPECT_EQ(cat->idioma(), "ca");
}

TEST(RotulosIdioma, UnCodigoQueNoEsDeIdiomaNoEntraEnLaRuta) {
    // A catalogue reachable through "ca/../xx" is never opened: the code is not a language code.
    const soporte::CarpetaTemporal tmp("rotulos-");
    // The Catalan file sits where "ca/../xx" would lead, so following that path would give
    // "Electricitat" and the test would notice.
    copiar(tmp, "ca", "xx", "D.Tarvo");
    // The fallback needs a Spanish catalogue in the same folder; without one abrirCatalogo throws.
    copiar(tmp, "es", "es", "D.Tarvo");
    // The system resolves "ca/../xx" only if "ca" exists. Without this folder the path would fail
    // by itself and the test would prove nothing.
    fs::create_directories(tmp.ruta() / "ca");
    auto cat = ri::abrirCatalogo(tmp.ruta().string(), "D.Tarvo", "ca/../xx");
    EXPECT_EQ(cat->idioma(), "es");
    EXPECT_EQ(utf8(cat->traducir("Electricidad")), "Electricidad");
}

TEST(RotulosIdioma, CatalogoIlegibleUsaElEspanol) {
    const soporte::CarpetaTemporal tmp("rotulos-");
    copiar(tmp, "es", "es", "D.Tarvo");
    fs::create_directories(tmp.ruta() / "ca" / "LC_MESSAGES");
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // catalogue is opened.
    std::ofstream(tmp.ruta() / "ca" / "LC_MESSAGES" / "D.Tarvo.mo") << "esto no es un catálogo";
    auto cat = ri::abrirCatalogo(tmp.ruta().string(), "D.Tarvo", "ca");
    EXPECT_EQ(cat->idioma(), "es");
}

TEST(RotulosIdioma, SinCatalogoEspanolFalla) {
    const soporte::CarpetaTemporal tmp("rotulos-");
    copiar(tmp, "ca", "ca", "D.Tarvo");
    // German is missing and so is the Spanish fallback, which leaves nothing to open. The next
    // line shows that a language found directly does not need the Spanish file.
    EXPECT_THROW(ri::abrirCatalogo(tmp.ruta().string(), "D.Tarvo", "de"), std::runtime_error);
    EXPECT_EQ(ri::abrirCatalogo(tmp.ruta().string(), "D.Tarvo", "ca")->idioma(), "ca");
    EXPECT_THROW(ri::abrirCatalogo((tmp.ruta() / "no-existe").string(), "D.Tarvo", "es"), std::runtime_error);
}

TEST(RotulosIdioma, ElDominioDebeCoincidirConLaCarpetaDePlugins) {
    // Both staged trees exist; each holds only the domain named after its own folder.
    EXPECT_NO_THROW(ri::abrirCatalogo(ri::carpetaTraduccion(instalacion, "Plugins"), "Plugins.Tarvo", "es"));
    // The folder is right but the domain belongs to the other tree, so not even Spanish is found.
    EXPECT_THROW(ri::abrirCatalogo(ri::carpetaTraduccion(instalacion, "Plugins"), "Plugins_Tarvo.Tarvo", "es"),
                 std::runtime_error);
    EXPECT_THROW(ri::abrirCatalogo(ri::carpetaTraduccion(instalacion, "Plugins_Tarvo"), "Plugins.Tarvo", "es"),
                 std::runtime_error);
}

// The module's own state is built once per process: only this test touches it.
TEST(RotulosIdioma, ElModuloLeeElIdiomaDelAnfitrionAlPrimerUso) {
    // All settings must be in place before the first call to ri::t(), because the catalogue built
    // there is kept for the rest of the process.
    anfitrion::restablecerFacilidades();
    anfitrion::facilidades().directorio = instalacion;
    anfitrion::facilidades().modoDesarrollador = false;
    anfitrion::facilidades().idioma = "ca";
    anfitrion::facilidades().idiomaFalla = true;
    // A failed first use leaves nothing half built: once the flag is cleared, the next call builds
    // the catalogue.
    EXPECT_THROW(ri::t(), std::runtime_error);  // the host's language cannot be read: no catalogue
    anfitrion::facilidades().idiomaFalla = false;

    EXPECT_EQ(ri::idioma(), "ca");
    // With the development mode off the module takes the Plugins tree, and the domain in the next
    // check has to match it.
    EXPECT_EQ(ri::DirectorioTraduccionPlugins(), instalacion + "/Plugins/Tarvo/Locale");
    EXPECT_EQ(ri::t().dominio(), "Plugins.Tarvo");
    EXPECT_EQ(utf8(_("Electricidad")), "Electricitat");
    // The macro takes a literal, a std::string or a wxString; these lines go through each kind.
    EXPECT_EQ(utf8(_(std::string("Coche"))), "Cotxe");
    EXPECT_EQ(utf8(_(wxString("Furgoneta"))), "Furgoneta");
    EXPECT_EQ(utf8(_("Sin traducción")), "Sin traducción");

    anfitrion::facilidades().idioma = "es";  // later changes of the host's language do not count
    EXPECT_EQ(utf8(_("Coche")), "Cotxe");
    anfitrion::restablecerFacilidades();
}
