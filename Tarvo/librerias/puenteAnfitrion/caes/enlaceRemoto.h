// Client of the identity server (OAuth2 password grant, token introspection, user profile) and of the
// CAE server (the post of one energy-savings action with its sheet and report file).
//
// Settings, read at every call; an environment variable wins over the settings file:
//   server                   TARVO_CAES_SERVER                   (default "https://identidad.tarvo.es/")
//   serverCaes               TARVO_CAES_SERVER_CAES              (default "http://127.0.0.1:8000/gestion/")
//   client_id                TARVO_CAES_CLIENT_ID
//   client_secret            TARVO_CAES_CLIENT_SECRET
//   passwordUsuarioConsulta  TARVO_CAES_PASSWORD_USUARIO_CONSULTA
//   tokenComprobacion        TARVO_CAES_TOKEN_COMPROBACION
//   tiempoConexion           TARVO_CAES_TIEMPO_CONEXION          (seconds, default 5)
//   tiempoTotal              TARVO_CAES_TIEMPO_TOTAL             (seconds, default 60)
// The settings file is $TARVO_CAES_AJUSTES, or else ~/.config/tarvo/caes.conf, with "name = value"
// lines ('#' starts a comment). It is refused unless it belongs to the user and only the user can read it.
// When every one of the eight variables is set, the file is not read (it may be missing).
// Credentials and tokens go over plain HTTP only to a loopback address; any other server must be HTTPS
// (certificates verified).
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

#include "Tarvo/librerias/documentoJson.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::enlaceRemoto {

using Campos = std::map<std::string, std::string>;   // form fields, name to value
using Cabeceras = std::map<std::string, std::string>;  // request headers, name to value

// A request that could not be made or whose reply cannot be used (the caller's error).
struct ErrorEnlace : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The settings as the module reads them now (for callers that want to check the configuration).
struct Ajustes {
    std::string server;
    std::string serverCaes;
    std::string client_id;
    std::string client_secret;
    std::string passwordUsuarioConsulta;
    std::string tokenComprobacion;
    long tiempoConexionMs = 5000;
    long tiempoTotalMs = 60000;
};
Ajustes leerAjustes();  // throws ErrorEnlace for a settings file that others can read or a bad value

// An address as it may be shown: scheme, host, port and path; no user, password, query or fragment.
std::string direccionVisible(const std::string& direccion);

// The token text on success; otherwise the identity server's reply map, or the connection-failure map
// {"error_description": "Problema con la conexión con el servidor"} when the server cannot be reached.
// Throws ErrorEnlace for a reply that is not JSON, or an error reply without "error_description".
std::variant<std::string, rapidjson::Document> getToken(const std::string& user = {},
                                                        const std::string& password = {});

// The introspection reply of `token` (authorised with tokenComprobacion), or the connection-failure map.
rapidjson::Document compruebaToken(const std::string& token = {});

// The profile of the user that `token` stands for, or the connection-failure map.
rapidjson::Document getUserInfo(const std::string& token = {});

// Posts one action to serverCaes + "creacionActuacionCaeDesdeVadro/" through `conexion`. Without a token, one
// is asked for the query account first. The decoded reply; when the post or the token request failed, the
// map {"error": "error", "motivo": …}, whose "motivo" is the text of the "Error" box shown to the user: the
// sheet that the field "ficha" carries, which step failed, at which address (never with a user or password
// in it) and why, in words the user can act on (credentials refused, server not reachable, time-out, a
// refusal in the server's own words); no credential or token is ever part of it. Throws ErrorEnlace only
// when the settings cannot be read.
rapidjson::Document postCreacionActuacionCae(const Campos& dicc = {},
                                             const std::optional<std::string>& token = std::nullopt,
                                             const std::optional<std::string>& file = std::nullopt);

// POST of `dicc` (multipart with the part "upload_file" when `file` names a file, else form-encoded).
// The decoded reply; after any failure the "Error" box is shown (which sheet, the address and why, as for
// postCreacionActuacionCae) and nothing is returned.
std::optional<rapidjson::Document> conexion(const Campos& dicc = {}, const std::string& direccionUrl = {},
                                            const Cabeceras& headers = {},
                                            const std::optional<std::string>& file = std::nullopt);

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::enlaceRemoto
