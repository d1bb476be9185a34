#include "soporte/localeComa.h"

#include "soporte/carpetaTemporal.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace soporte {
namespace {

constexpr const char* kNombre = "es_ES.UTF-8";

// The folder holding the compiled locale, built on first use and removed at exit.
const std::string& carpetaLocales() {
    static const std::string carpeta = [] {
        namespace fs = std::filesystem;
        static const fs::path raiz = carpetaNueva("tarvo-locales-");
        std::atexit([] {
            std::error_code ignorado;
            fs::remove_all(raiz, ignorado);
        });
        const std::string orden =
            "localedef -i es_ES -f UTF-8 '" + (raiz / kNombre).string() + "' >/dev/null 2>&1";
        if (std::system(orden.c_str()) != 0)
            throw std::runtime_error("localedef no ha podido construir " + std::string(kNombre) +
                                     " (¿falta el paquete locales?): " + orden);
        return raiz.string();
    }();
    return carpeta;
}

}  // namespace

LocaleComa::LocaleComa(int categoria) : categoria_(categoria), anterior_(std::setlocale(categoria, nullptr)) {
    // The system's own copy first (the install script builds it): changing the environment is not safe once
    // other threads run, and GUI tests have the toolkit's. Without it, the locale is built here and glibc
    // reads LOCPATH while it is loaded; afterwards the locale stays chosen without it.
    bool elegido = std::setlocale(categoria, kNombre) != nullptr;
    if (!elegido) {
        const std::string& carpeta = carpetaLocales();
        const char* previo = std::getenv("LOCPATH");
        const std::string locpathAnterior = previo ? previo : "";
        ::setenv("LOCPATH", carpeta.c_str(), 1);
        elegido = std::setlocale(categoria, kNombre) != nullptr;
        if (previo) ::setenv("LOCPATH", locpathAnterior.c_str(), 1);
        else ::unsetenv("LOCPATH");
    }
    if (!elegido) throw std::runtime_error(std::string("no se ha podido elegir el locale ") + kNombre);
    if (categoria == LC_ALL || categoria == LC_NUMERIC) {
        if (std::string(std::localeconv()->decimal_point) != ",") {
            std::setlocale(categoria_, anterior_.c_str());
            throw std::runtime_error(std::string("el locale ") + kNombre + " no usa coma decimal");
        }
    }
}

LocaleComa::~LocaleComa() { std::setlocale(categoria_, anterior_.c_str()); }

}  // namespace soporte
