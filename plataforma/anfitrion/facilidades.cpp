/*
 * One process-wide settings object stands behind the free functions and the folder locator. Its
 * failure flags make a getter throw before it returns a value, while the image reader turns its
 * failures into an empty result. Logging reads the same object, whose switch and sink decide where
 * a line lands.
 */
#include "plataforma/anfitrion/facilidades.h"

#include <wx/base64.h>
#include <wx/image.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace anfitrion {

Facilidades& facilidades() {
    static Facilidades f;
    return f;
}

// Assigning in place keeps references from facilidades() valid; the log sink is dropped as well.
void restablecerFacilidades() { facilidades() = Facilidades{}; }

std::optional<bool> modoDesarrollador() {
    if (facilidades().modoDesarrolladorFalla) throw std::runtime_error("modoDesarrollador no disponible");
    return facilidades().modoDesarrollador;
}

std::string idiomaInterfaz() {
    if (facilidades().idiomaFalla) throw std::runtime_error("idioma de la interfaz no disponible");
    return facilidades().idioma;
}

LocalizadorCarpetas::LocalizadorCarpetas() {
    if (facilidades().localizadorFalla) throw std::runtime_error("localizador de carpetas no disponible");
}

std::string LocalizadorCarpetas::Directorio() const {
    if (facilidades().directorioFalla) throw std::runtime_error("Directorio no disponible");
    return facilidades().directorio;
}

std::string LocalizadorCarpetas::DirectorioDoc() const {
    if (facilidades().directorioDocFalla) throw std::runtime_error("DirectorioDoc no disponible");
    return facilidades().directorioDoc;
}

std::string rutaActual() {
    if (facilidades().rutaActualFalla) throw std::runtime_error("rutaActual no disponible");
    return facilidades().directorio;
}

std::optional<std::string> imagenATexto(const std::string& ruta) {
    try {
        std::ifstream f(ruta, std::ios::binary);
        if (!f) return std::nullopt;
        f.seekg(0, std::ios::end);
        auto tam = f.tellg();
        // tellg gives -1 on failure, so the sign is tested before the unsigned cast. A file of
        // exactly the maximum size still passes.
        if (tam < 0 || static_cast<std::size_t>(tam) > facilidades().tamanoMaximoImagen) return std::nullopt;
        f.seekg(0);
        std::vector<char> bytes(static_cast<std::size_t>(tam));
        if (tam > 0 && !f.read(bytes.data(), tam)) return std::nullopt;
        // CanRead asks the registered wxImage handlers, so a picture whose format has no handler
        // registered gives nothing.
        if (!wxImage::CanRead(wxString::FromUTF8(ruta))) return std::nullopt;
        return std::string(wxBase64Encode(bytes.data(), bytes.size()).utf8_str());
    } catch (...) {
        return std::nullopt;
    }
}

std::string descripcionExcepcion(const std::exception& e) {
    const char* bruto = typeid(e).name();
    int estado = 0;
    // The demangler allocates with malloc, hence std::free as the deleter; if it fails, the raw
    // name is used. A std::runtime_error carrying "x" gives "std::runtime_error: x".
    std::unique_ptr<char, void (*)(void*)> limpio(abi::__cxa_demangle(bruto, nullptr, nullptr, &estado), std::free);
    return std::string(estado == 0 && limpio ? limpio.get() : bruto) + ": " + e.what();
}

void registro(Nivel nivel, const std::string& mensaje, const std::string& detalle) {
    // Indexed by the numeric value of Nivel, so the order must match the enum.
    static const char* nombres[] = {"DEBUG", "INFO", "WARNING", "ERROR"};
    auto& f = facilidades();
    if (f.registroEnStderr) {
        std::fprintf(stderr, "%s: %s%s%s\n", nombres[static_cast<int>(nivel)], mensaje.c_str(),
                     detalle.empty() ? "" : ": ", detalle.c_str());
    }
    if (f.sumidero) f.sumidero(nivel, mensaje, detalle);
}

}  // namespace anfitrion
