// What the plug-in asks of its host program: the developer flag, the folders, the interface language,
// the image-to-text routine and the application log. The plug-in calls the free functions below; the
// host (or a test) fills the settable facilities before any plug-in module loads.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace anfitrion {

enum class Nivel { depuracion, informacion, aviso, error };

// The developer-mode flag: nothing when the host does not define it. May throw (a host whose setting
// cannot be read).
std::optional<bool> modoDesarrollador();

// The host's interface language as a short code ("es", "ca", …). May throw.
std::string idiomaInterfaz();

// The Base64 text (standard alphabet, one line) of a picture file's bytes, or nothing when the file
// cannot be read, is not a picture the host can read, or is too large. Never throws.
std::optional<std::string> imagenATexto(const std::string& ruta);

// The host's application log. Never shows a window.
void registro(Nivel nivel, const std::string& mensaje, const std::string& detalle = {});

// The text a log entry carries for a caught exception: its demangled type, ": " and what().
std::string descripcionExcepcion(const std::exception& e);

// The host's folder locator: built with no arguments; each call asks the host afresh.
class LocalizadorCarpetas {
public:
    LocalizadorCarpetas();
    std::string Directorio() const;     // the host's installation folder
    std::string DirectorioDoc() const;  // the user's documents folder
};

// The installation folder as a module-level value (the same folder as Directorio()). May throw.
std::string rutaActual();

// The host's side: one settable set of facilities for the process. The stand-in host fills it from its
// command line and environment; tests set each member, including the failure modes.
struct Facilidades {
    std::optional<bool> modoDesarrollador;
    bool modoDesarrolladorFalla = false;
    std::string idioma = "es";
    bool idiomaFalla = false;
    std::string directorio;
    std::string directorioDoc;
    bool localizadorFalla = false;    // the constructor throws
    bool directorioFalla = false;     // Directorio() throws
    bool directorioDocFalla = false;  // DirectorioDoc() throws
    bool rutaActualFalla = false;
    std::size_t tamanoMaximoImagen = 20u << 20;
    // Where log lines go besides standard error (tests capture them here).
    std::function<void(Nivel, const std::string&, const std::string&)> sumidero;
    bool registroEnStderr = true;
};

Facilidades& facilidades();
void restablecerFacilidades();  // back to the defaults (tests)

}  // namespace anfitrion
