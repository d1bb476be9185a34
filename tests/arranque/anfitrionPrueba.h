// A running stand-in host for the audit project's tests: the application object with one `.vadro`
// document written to a folder of its own, the log captured, and small builders of document parts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "soporte/registro.h"

namespace pruebaArranque {

// The parts of a document, as JSON texts; an empty `informacionExtra` leaves the key out.
struct Partes {
    std::string proyecto = R"({"nombre": "Casa", "programa": "Residencial", "perfilDeUso": "Residencial", "superficie": 100.0})";
    std::string instalaciones = "[]";
    std::string resultados = "{}";
    std::string conjuntos = "[]";
    std::string informacionExtra = "null";
};
std::string documento(const Partes& p);

// A host installation entry: {"clase": …, "nombre": …, "tipoInstalacion": …, <resto>}.
std::string instalacion(const std::string& clase, const std::string& nombre, const std::string& tipo, const std::string& resto = "");
// A boiler of gas serving hot water and heating, with the given per-m² consumptions.
std::string caldera(const std::string& nombre, double consumoACS = 10.0, double consumoCal = 80.0);
// A set: its installations (raw JSON list, or empty for a copy of the base) and results (raw JSON map).
std::string conjunto(const std::string& nombre, const std::string& instalaciones = "", const std::string& resultados = "{}",
                     const std::string& claseMedida = "MedidaMejoraInstalaciones");
// A JSON string literal of `texto` (for a stored audit inside a document).
std::string cadena(const std::string& texto);

using Entrada = soporte::RegistroCapturado::Linea;

class Anfitrion {
public:
    Anfitrion();
    ~Anfitrion();
    // Writes the document as <carpeta>/<archivo> and opens it in the application.
    void abrir(const std::string& json, const std::string& archivo = "casa.vadro");
    // The stored extra-information records of the open document, (nombre, informacion) in order.
    std::vector<std::pair<std::string, std::string>> informacionExtra() const;

    soporte::RegistroCapturado capturado;  // the host's log while the host lives
    vadro::Aplicacion app;
    std::filesystem::path carpeta;
    std::vector<Entrada>& registro = capturado.lineas;
};

}  // namespace pruebaArranque
