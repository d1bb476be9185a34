// The toolkits' own texts follow the interface's language whatever the system's locale (built twice: a
// Spanish interface on the "C" system locale, and with IDIOMA_PRUEBA_CATALAN a Catalan interface on a Spanish
// system): the labels GTK draws on its stock buttons and wxWidgets' own texts. Only the messages category
// leaves the user's locale: numbers keep the one the C library gives the environment.
#include "plataforma/vadro/idiomaToolkits.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <locale.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <libintl.h>

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/stockitem.h>
#include <wx/translation.h>

#include "plataforma/anfitrion/facilidades.h"
#include "soporte/carpetaTemporal.h"

extern char** environ;

namespace {

#ifdef IDIOMA_PRUEBA_CATALAN
constexpr const char* kIdioma = "ca";
constexpr const char* kSistema = "es_ES.UTF-8";
#else
constexpr const char* kIdioma = "es";
constexpr const char* kSistema = "C";
#endif

const std::string kInstalacion = std::string(TARVO_BUILD) + "/instalacion";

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

// The language the interface speaks is that of the catalogue the plug-in opens: its own when it has one, else
// Spanish, as also for a value that is no language code or a folder without catalogues.
TEST(IdiomaToolkits, ElIdiomaDeLaInterfazEsElDelCatalogoQueSeAbre) {
    auto& f = anfitrion::facilidades();
    const anfitrion::Facilidades antes = f;
    soporte::CarpetaTemporal vacia("tarvo-sin-catalogos-");
    struct Fila {
        const char* idioma;
        std::string directorio;
        const char* esperado;
    };
    const Fila filas[] = {{"ca", kInstalacion, "ca"},    {"ca_ES", kInstalacion, "ca"}, {"es", kInstalacion, "es"},
                          {"fr", kInstalacion, "es"},    {"pt_BR", kInstalacion, "es"}, {"../es", kInstalacion, "es"},
                          {"", kInstalacion, "es"},      {"ca", vacia.ruta().string(), "es"}};
    for (const Fila& fila : filas) {
        f.idioma = fila.idioma;
        f.directorio = fila.directorio;
        EXPECT_EQ(vadro::idiomaDeLaInterfaz(), fila.esperado) << fila.idioma << " en " << fila.directorio;
    }
    f.modoDesarrollador = false;  // the catalogues of the "Plugins" folder
    f.idioma = "ca";
    f.directorio = kInstalacion;
    EXPECT_EQ(vadro::idiomaDeLaInterfaz(), "ca");
    f.idiomaFalla = true;
    EXPECT_EQ(vadro::idiomaDeLaInterfaz(), "es");
    f = antes;
}

// ---- Start-ups in a process of their own: the environment is the one a user starts the program with, and
// nothing else runs while it changes.

constexpr const char* kVariableHijo = "TARVO_PRUEBA_IDIOMA_HIJO";

struct Categoria {
    int id;
    const char* nombre;
};
const Categoria kCategorias[] = {{LC_CTYPE, "LC_CTYPE"},
                                 {LC_NUMERIC, "LC_NUMERIC"},
                                 {LC_TIME, "LC_TIME"},
                                 {LC_COLLATE, "LC_COLLATE"},
                                 {LC_MONETARY, "LC_MONETARY"},
                                 {LC_PAPER, "LC_PAPER"},
                                 {LC_NAME, "LC_NAME"},
                                 {LC_ADDRESS, "LC_ADDRESS"},
                                 {LC_TELEPHONE, "LC_TELEPHONE"},
                                 {LC_MEASUREMENT, "LC_MEASUREMENT"},
                                 {LC_IDENTIFICATION, "LC_IDENTIFICATION"}};

// The child's side: the host's start-up for the interface language `idioma`, then what the summary's module
// does when it loads (the user's default locale for every category). Answers "clave=valor" lines: the figure
// 280 as the summary writes it, the categories other than the messages one that differ from the user's
// default for the untouched environment, and the toolkits' labels.
std::string arranqueEnElHijo(const std::string& idioma) {
    std::ostringstream r;
    std::map<int, std::string> porDefecto;
    if (!std::setlocale(LC_ALL, "")) return "error=el entorno nombra un locale que no existe\n";
    for (const Categoria& c : kCategorias) porDefecto[c.id] = std::setlocale(c.id, nullptr);
    std::setlocale(LC_ALL, "C");

    auto& f = anfitrion::facilidades();
    f.idioma = idioma;
    f.directorio = kInstalacion;
    const std::string toolkits = vadro::idiomaDeLaInterfaz();
    vadro::idiomaDeMensajes(toolkits);
    wxInitializer wx;
    if (!wx.IsOk()) return "error=wxWidgets no arranca\n";
    vadro::idiomaDeWx(toolkits);

    if (!std::setlocale(LC_ALL, "")) return "error=el locale del usuario ya no se puede elegir\n";
    std::string distintas;
    for (const Categoria& c : kCategorias)
        if (porDefecto[c.id] != std::setlocale(c.id, nullptr))
            distintas += std::string(c.nombre) + ":" + porDefecto[c.id] + "->" + std::setlocale(c.id, nullptr) + " ";
    // As the summary writes its figures: one decimal, the locale's mark and grouping (the "'" flag).
    static const std::string formato = "%'.1f";
    char cifra[32];
    std::snprintf(cifra, sizeof cifra, formato.c_str(), 280.0);
    r << "cifra=" << cifra << "\ndistintas=" << distintas << "\ngtkCancelar=" << rotuloGtk("_Cancel")
      << "\ngtkAceptar=" << rotuloGtk("_OK") << "\nwxCancelar=" << wxGetStockLabel(wxID_CANCEL, wxSTOCK_NOFLAGS).utf8_string()
      << "\nwxSi=" << wxGetStockLabel(wxID_YES, wxSTOCK_NOFLAGS).utf8_string()
      << "\nwxAbrir=" << wxGetStockLabel(wxID_OPEN, wxSTOCK_NOFLAGS).utf8_string() << "\n";
    return r.str();
}

// A child started with kVariableHijo does its start-up before the tests' main and ends there.
const bool esHijo = [] {
    const char* idioma = std::getenv(kVariableHijo);
    if (!idioma) return false;
    const std::string r = arranqueEnElHijo(idioma);
    std::fwrite(r.data(), 1, r.size(), stdout);
    std::fflush(stdout);
    std::_Exit(0);
}();

// LOCPATH for the children when the system lacks es_ES.UTF-8 or C.UTF-8 (glibc then looks only there, so
// both are built), "" when it has both. Throws when they cannot be built: the cases would check nothing.
const std::string& locpathDeLosHijos() {
    static const std::string carpeta = [] {
        auto existe = [](const char* nombre) {
            locale_t l = newlocale(LC_ALL_MASK, nombre, nullptr);
            if (l) freelocale(l);
            return l != nullptr;
        };
        if (existe("es_ES.UTF-8") && existe("C.UTF-8")) return std::string();
        static const std::filesystem::path raiz = soporte::carpetaNueva("tarvo-locales-hijos-");
        for (const char* orden : {"localedef -i es_ES -f UTF-8 '%s/es_ES.UTF-8' >/dev/null 2>&1",
                                  "localedef -i C -f UTF-8 '%s/C.UTF-8' >/dev/null 2>&1"}) {
            char linea[4096];
            std::snprintf(linea, sizeof linea, orden, raiz.c_str());
            if (std::system(linea) != 0) throw std::runtime_error(std::string("no se ha podido: ") + linea);
        }
        return raiz.string();
    }();
    return carpeta;
}

// Runs this test program again with the user's locale variables `locale` (and no other), starting the host for
// `idioma`; answers the child's lines by key.
std::map<std::string, std::string> arrancarEnHijo(const std::vector<std::string>& locale, const std::string& idioma) {
    std::vector<std::string> entorno;
    for (char** v = environ; *v; ++v) {
        const std::string var = *v;
        const std::string nombre = var.substr(0, var.find('='));
        if (nombre == "LANG" || nombre == "LANGUAGE" || nombre == "LOCPATH" || nombre.rfind("LC_", 0) == 0 ||
            nombre == kVariableHijo)
            continue;
        entorno.push_back(var);
    }
    for (const std::string& v : locale) entorno.push_back(v);
    if (!locpathDeLosHijos().empty()) entorno.push_back("LOCPATH=" + locpathDeLosHijos());
    entorno.push_back(std::string(kVariableHijo) + "=" + idioma);
    std::vector<char*> envp;
    for (std::string& v : entorno) envp.push_back(v.data());
    envp.push_back(nullptr);
    char programa[] = "/proc/self/exe";
    char* argv[] = {programa, nullptr};

    std::map<std::string, std::string> r;
    int tubo[2];
    if (::pipe(tubo) != 0) return {{"error", std::string("pipe: ") + std::strerror(errno)}};
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::dup2(tubo[1], STDOUT_FILENO);
        ::close(tubo[0]);
        ::close(tubo[1]);
        ::execve(programa, argv, envp.data());
        ::_exit(127);
    }
    ::close(tubo[1]);
    std::string salida;
    char trozo[512];
    for (ssize_t n; (n = ::read(tubo[0], trozo, sizeof trozo)) > 0;) salida.append(trozo, static_cast<std::size_t>(n));
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0) r["error"] = "el proceso hijo no ha terminado bien";
    std::istringstream lineas(salida);
    for (std::string linea; std::getline(lineas, linea);) {
        const auto igual = linea.find('=');
        if (igual != std::string::npos) r[linea.substr(0, igual)] = linea.substr(igual + 1);
    }
    return r;
}

struct Rotulos {
    const char* gtkCancelar;
    const char* gtkAceptar;
    const char* wxCancelar;
    const char* wxSi;
    const char* wxAbrir;
};
constexpr Rotulos kEspanol{"_Cancelar", "_Aceptar", "Cancelar", "Sí", "Abrir…"};
constexpr Rotulos kCatalan{"_Cancel·la", "_D'acord", "Cancel·la", "Sí", "Obre..."};

void esperarRotulos(const std::map<std::string, std::string>& r, const Rotulos& rotulos, const std::string& caso) {
    EXPECT_EQ(r.count("error"), 0u) << caso << ": " << (r.count("error") ? r.at("error") : "");
    auto valor = [&r](const char* clave) { return r.count(clave) ? r.at(clave) : std::string("(nada)"); };
    EXPECT_EQ(valor("gtkCancelar"), rotulos.gtkCancelar) << caso;
    EXPECT_EQ(valor("gtkAceptar"), rotulos.gtkAceptar) << caso;
    EXPECT_EQ(valor("wxCancelar"), rotulos.wxCancelar) << caso;
    EXPECT_EQ(valor("wxSi"), rotulos.wxSi) << caso;
    EXPECT_EQ(valor("wxAbrir"), rotulos.wxAbrir) << caso;
}

// Whatever pair of variables gives the user's locale, numbers follow it as the C library resolves it (LC_ALL
// over LC_*, which win over LANG), every category but the messages one stays as it was, and the toolkits
// speak the interface's language.
TEST(IdiomaToolkits, SoloLosMensajesDejanElLocaleDelUsuario) {
    struct Fila {
        std::vector<std::string> locale;
        const char* cifra;
    };
    const Fila filas[] = {
        {{"LC_ALL=es_ES.UTF-8", "LC_NUMERIC=C.UTF-8"}, "280,0"},
        {{"LC_ALL=C.UTF-8", "LC_NUMERIC=es_ES.UTF-8"}, "280.0"},
        {{"LC_ALL=es_ES.UTF-8", "LC_MESSAGES=C"}, "280,0"},
        {{"LC_ALL=C"}, "280.0"},
        {{"LC_ALL=es_ES.UTF-8"}, "280,0"},
        {{"LANG=es_ES.UTF-8"}, "280,0"},
        {{"LANG=C.UTF-8", "LC_NUMERIC=es_ES.UTF-8"}, "280,0"},
        {{"LANG=es_ES.UTF-8", "LC_NUMERIC=C"}, "280.0"},
        {{"LC_MESSAGES=es_ES.UTF-8"}, "280.0"},
        {{"LC_MESSAGES=C.UTF-8"}, "280.0"},
        {{}, "280.0"},
    };
    const bool catalan = std::string(kIdioma) == "ca";
    for (const Fila& fila : filas) {
        std::string caso;
        for (const std::string& v : fila.locale) caso += v + " ";
        const auto r = arrancarEnHijo(fila.locale, kIdioma);
        EXPECT_EQ(r.count("cifra") ? r.at("cifra") : "(nada)", fila.cifra) << caso;
        EXPECT_EQ(r.count("distintas") ? r.at("distintas") : "(nada)", "") << caso;
        esperarRotulos(r, catalan ? kCatalan : kEspanol, caso);
    }
}

// A language the interface has no catalogue for speaks Spanish, the toolkits too; a regional code speaks the
// language of the catalogue it opens.
TEST(IdiomaToolkits, SinCatalogoDelIdiomaLosToolkitsHablanComoLaInterfaz) {
    struct Fila {
        const char* idioma;
        const Rotulos& rotulos;
    };
    const Fila filas[] = {{"fr", kEspanol}, {"pt_BR", kEspanol}, {"ca_ES", kCatalan}};
    for (const Fila& fila : filas)
        for (const char* sistema : {"LC_ALL=C", "LANG=es_ES.UTF-8"})
            esperarRotulos(arrancarEnHijo({sistema}, fila.idioma), fila.rotulos,
                           std::string(fila.idioma) + " con " + sistema);
}

}  // namespace
