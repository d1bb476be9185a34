// The host program's command line and its environment equivalents (the command line wins).
//   vadro [ARCHIVO.vadro] [--abrir-auditoria] [--idioma=CODIGO] [--modo-desarrollador=si|no]
//         [--directorio=DIR] [--directorio-doc=DIR] [--registro=FICHERO] [--guardar-como=RUTA] [--salir]
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vadro {

struct OpcionesVadro {
    std::optional<std::string> archivo;
    bool abrirAuditoria = false;
    std::string idioma = "es";
    std::optional<bool> modoDesarrollador;  // unset: the flag is not defined
    std::optional<std::string> directorio;
    std::optional<std::string> directorioDoc;
    std::optional<std::string> registro;
    std::optional<std::string> guardarComo;
    bool salir = false;
};

class ErrorOpciones : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

using LectorEntorno = std::function<std::optional<std::string>(const char* nombre)>;
std::optional<std::string> leerEntorno(const char* nombre);

// `argumentos` without the program name. Throws ErrorOpciones naming the offending argument.
OpcionesVadro analizarOpciones(const std::vector<std::string>& argumentos, const LectorEntorno& entorno = leerEntorno);

const char* usoVadro();

}  // namespace vadro
