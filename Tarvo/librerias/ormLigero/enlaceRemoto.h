// The plug-in's update check (JSON and plain-text services) and the download of a JSON document.
// Each call is one HTTP GET with a connect and a total time-out (TARVO_ENLACE_TIEMPO_CONEXION and
// TARVO_ENLACE_TIEMPO_TOTAL in seconds, by default 5 and 60).
#pragma once

#include <stdexcept>
#include <string>

#include "Tarvo/librerias/documentoJson.h"

namespace Tarvo::librerias::ormLigero::enlaceRemoto {

// A request the HTTP client could not make, or a reply outside 2xx (after redirections).
struct ErrorPeticion : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reply's members as the service sent them; (true, "") after any failure.
struct VersionComprobada {
    rapidjson::Document esVersionActual;
    rapidjson::Document urlVersionActual;
};

// GET "http://<server>/controlUsoComplemento/comprobarVersion/<nombre>/<version>" (name and version
// percent-encoded). Every failure is logged as a warning "Exception" and reported as the current version.
VersionComprobada comprobarVersionActualComplemento(const std::string& versionActual = {},
                                                    const std::string& nombreComplemento = {},
                                                    const std::string& server = {});

// GET "<server>/esLaVersionActual/<fabricante>/<version>" (maker key and version percent-encoded): true
// when the body is exactly "True", and after any failure.
bool OnComprobarVersionActual(const std::string& server = {}, const std::string& fabricante = {},
                              const std::string& versionActual = {});

// GET "<server>/<funcionURL>" and the body as JSON; an empty array for a body that is not JSON.
// Throws ErrorPeticion when the request fails.
rapidjson::Document descargaDatosEnJSONDelServidor(const std::string& server = {}, const std::string& funcionURL = {});

}  // namespace Tarvo::librerias::ormLigero::enlaceRemoto
