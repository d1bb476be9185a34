/*
 * Exchanges requests with an identity server and with a second server that receives action posts,
 * and hands back their replies as JSON. Each exchange takes its settings from environment
 * variables, a private file and built-in defaults, in that order of precedence. Requests end in
 * enviar, which checks the address before libcurl gets it, and the replies pass through
 * decodificar. Failures travel as ErrorEnlace, with FalloPeticion for those where no reply was
 * read. The identity calls turn an unreachable server into an error map, while the action post
 * first needs a token and reports failures to the user before returning.
 */
#include "Tarvo/librerias/puenteAnfitrion/caes/enlaceRemoto.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include <curl/curl.h>
#include <wx/defs.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::enlaceRemoto {
namespace {

constexpr const char* textoSinConexion = "Problema con la conexión con el servidor";
constexpr const char* usuarioConsulta = "usuarioConsulta";

// ---- settings -------------------------------------------------------------------------------------

struct Ajuste {
    // Key of the setting in the file and in the map that leerAjustes builds.
    const char* nombre;
    // Environment variable that takes precedence over the file.
    const char* variable;
};
// A setting must be listed here for its variable to be looked at, and the file is skipped when all
// the variables listed are set.
constexpr std::array<Ajuste, 8> ajustesConocidos{{
    {"server", "TARVO_CAES_SERVER"},
    {"serverCaes", "TARVO_CAES_SERVER_CAES"},
    {"client_id", "TARVO_CAES_CLIENT_ID"},
    {"client_secret", "TARVO_CAES_CLIENT_SECRET"},
    {"passwordUsuarioConsulta", "TARVO_CAES_PASSWORD_USUARIO_CONSULTA"},
    {"tokenComprobacion", "TARVO_CAES_TOKEN_COMPROBACION"},
    {"tiempoConexion", "TARVO_CAES_TIEMPO_CONEXION"},
    {"tiempoTotal", "TARVO_CAES_TIEMPO_TOTAL"},
}};

// Cuts blanks at both ends and keeps those inside: " a b\r" gives "a b". The carriage return is in
// the set so that files with CRLF line ends yield clean values. A text of blanks alone gives an
// empty one.
std::string recortar(const std::string& s) {
    const char* blancos = " \t\r\n";
    auto a = s.find_first_not_of(blancos);
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(blancos) - a + 1);
}

// The settings file's contents, read only when it belongs to the user and nobody else may use it.
std::optional<std::string> leerArchivoAjustes() {
    std::string ruta;
    bool explicito = false;
    // An empty variable counts as unset. The origin of the path is remembered because a missing
    // file is acceptable at the default place but an error when the user named it.
    if (const char* r = std::getenv("TARVO_CAES_AJUSTES"); r && *r) {
        ruta = r;
        explicito = true;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        ruta = std::string(home) + "/.config/tarvo/caes.conf";
    } else {
        return std::nullopt;
    }
    const std::string archivo = "archivo de ajustes de conexión " + ruta;
    // O_NONBLOCK: a FIFO in its place is refused below instead of waiting for a writer.
    int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT && !explicito) return std::nullopt;
        if (errno == ENOENT)
            throw ErrorEnlace("El " + archivo + " no existe: créelo o corrija la variable TARVO_CAES_AJUSTES");
        // O_NOFOLLOW makes open fail with ELOOP when the last component of the path is a symbolic
        // link.
        if (errno == ELOOP)
            throw ErrorEnlace("El " + archivo + " es un enlace simbólico: indique la ruta del archivo mismo");
        if (errno == EACCES)
            throw ErrorEnlace("El " + archivo + " no se puede leer: debe ser suyo y legible por usted (chmod 600 " + ruta + ")");
        throw ErrorEnlace("No se puede abrir el " + archivo + " (" + std::strerror(errno) + ")");
    }
    // Closes the descriptor on the normal return and on each throw below. It holds the address of
    // fd, which is declared earlier and so outlives it.
    std::unique_ptr<int, void (*)(int*)> cierre(&fd, [](int* f) { ::close(*f); });
    struct stat st {};
    // The checks use the open descriptor and not the path, so the file examined is the one that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw ErrorEnlace("El " + archivo + " no es un archivo normal: indique un archivo de texto");
    if (st.st_uid != ::geteuid())
        throw ErrorEnlace("El " + archivo + " es de otro usuario: debe ser del usuario que ejecuta el programa (chown)");
    // One permission bit for group or others is enough to refuse: mode 0640 masked with 0077
    // leaves 0040, while 0600 leaves 0.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw ErrorEnlace("El " + archivo + " lo pueden leer otros usuarios: déjelo solo para el suyo (chmod 600 " + ruta + ")");
    std::string contenido;
    std::array<char, 4096> bloque{};
    for (ssize_t n; (n = ::read(fd, bloque.data(), bloque.size())) != 0;) {
        // A read interrupted by a signal is retried. Negative results must be dealt with before
        // the cast below, which would turn -1 into a huge size.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw ErrorEnlace("No se puede leer el " + archivo + " (" + std::strerror(errno) + ")");
        contenido.append(bloque.data(), static_cast<std::size_t>(n));
    }
    return contenido;
}

// Turns a setting written in seconds into whole milliseconds; an empty text gives the default,
// which is already in milliseconds.
long milisegundos(const std::string& nombre, const std::string& texto, long porDefecto) {
    if (texto.empty()) return porDefecto;
    auto s = numeros::leerDecimal(texto);
    // Written as !(*s > 0) so that a value that is not a number is refused along with zero and
    // negatives.
    if (!s || !(*s > 0) || *s > 86400) throw ErrorEnlace("Valor no válido en el ajuste " + nombre);
    // 1.5 gives 1500. A tiny value such as 0.0004 rounds to 0 and is raised to 1, because libcurl
    // does not take a timeout of 0 as an immediate one but falls back to its own default.
    return std::max(1L, static_cast<long>(std::llround(*s * 1000)));
}

// ---- addresses ------------------------------------------------------------------------------------

struct Url {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> h{curl_url(), curl_url_cleanup};
    std::string parte(CURLUPart p) const {
        char* v = nullptr;
        // A part that the address does not have and a failed query both give an empty text, so
        // callers cannot tell them apart.
        if (curl_url_get(h.get(), p, &v, 0) != CURLUE_OK) return {};
        std::string r(v);
        // The text belongs to libcurl and is released with curl_free once it has been copied.
        curl_free(v);
        return r;
    }
};

Url analizar(const std::string& direccion) {
    Url u;
    // No flag for a default or guessed scheme is passed, so a text such as "host/path" is refused.
    // A handle that could not be created ends in the same error.
    if (!u.h || curl_url_set(u.h.get(), CURLUPART_URL, direccion.c_str(), 0) != CURLUE_OK)
        throw ErrorEnlace("Dirección no válida");
    return u;
}

// Resolves a relative reference against a base address (RFC 3986, section 5).
std::string resolver(const std::string& base, const char* relativa) {
    Url u = analizar(base);
    if (curl_url_set(u.h.get(), CURLUPART_URL, relativa, 0) != CURLUE_OK) throw ErrorEnlace("Dirección no válida");
    return u.parte(CURLUPART_URL);
}

// Decides from the text alone, with no name lookup: "localhost", an IPv4 address starting with
// 127, or the IPv6 loopback. Another name that happens to resolve to this machine gives false.
bool esLoopback(std::string host) {
    if (host == "localhost") return true;
    // IPv6 hosts come in brackets inside a URL, and inet_pton does not accept them.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

// Credentials travel in the clear only to this machine; anything else must be HTTPS.
// True for a plain-HTTP address on this machine.
bool comprobarTransporte(const std::string& direccion) {
    Url u = analizar(direccion);
    std::string esquema = u.parte(CURLUPART_SCHEME);
    if (esquema == "https") return false;
    if (esquema == "http" && esLoopback(u.parte(CURLUPART_HOST))) return true;
    throw ErrorEnlace("Conexión rechazada: el servidor debe usar HTTPS");
}

// ---- requests -------------------------------------------------------------------------------------

struct FalloPeticion : ErrorEnlace {
    FalloPeticion(const std::string& texto, bool sinConexion, CURLcode codigo)
        : ErrorEnlace(texto), sinConexion(sinConexion), codigo(codigo) {}
    // True when the server could not be reached or did not finish in time. getToken and identidad
    // then give a result instead of passing the exception on.
    bool sinConexion;
    // Kept so that causa can choose its words by the kind of failure.
    CURLcode codigo;
};

struct Respuesta {
    long estado = 0;
    std::string cuerpo;
};

// Holds one of two bodies. With multipart set, archivo must be set too; otherwise formulario must
// hold a value, even an empty one, since enviar dereferences them unchecked. The pointers own
// nothing, so the fields and bytes must outlive the request.
struct Cuerpo {
    std::optional<std::string> formulario;  // form-encoded body
    const Campos* multipart = nullptr;      // fields of a multipart body
    const std::string* archivo = nullptr;   // bytes of its "upload_file" part
    std::string nombreArchivo;
};

void iniciarCurl() {
    // A local static is initialised once even when several threads arrive together. A failure is
    // remembered too, so later calls throw without trying again.
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!iniciado) throw ErrorEnlace("No se pudo iniciar el cliente HTTP");
}

// libcurl calls this for each piece of the reply body. Returning a number other than the bytes
// received would make it abort the transfer.
size_t acumular(char* datos, size_t tam, size_t n, void* destino) {
    static_cast<std::string*>(destino)->append(datos, tam * n);
    return tam * n;
}

// Percent-encodes a key or value so that its own '&' or '=' cannot split the form: "a&b" becomes
// "a%26b". An empty value stays empty, because libcurl then measures the terminated text itself.
std::string codificar(CURL* c, const std::string& valor) {
    char* e = curl_easy_escape(c, valor.data(), static_cast<int>(valor.size()));
    if (!e) throw ErrorEnlace("No se pudo codificar el formulario");
    std::string r(e);
    curl_free(e);
    return r;
}

std::string formulario(CURL* c, const std::vector<std::pair<std::string, std::string>>& campos) {
    std::string cuerpo;
    for (const auto& [k, v] : campos) {
        // The separator goes before each field but the first: a = "1 2" and b = "" give
        // "a=1%202&b=".
        if (!cuerpo.empty()) cuerpo += '&';
        cuerpo += codificar(c, k) + '=' + codificar(c, v);
    }
    return cuerpo;
}

using Curl = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
Curl nuevoCurl() {
    // The global setup has to come before the first handle is created.
    iniciarCurl();
    Curl c(curl_easy_init(), curl_easy_cleanup);
    if (!c) throw ErrorEnlace("No se pudo iniciar el cliente HTTP");
    return c;
}

// One request (POST when a body is given, else GET). Throws FalloPeticion when no reply was read.
Respuesta enviar(CURL* c, const Ajustes& aj, const std::string& direccion, const Cabeceras& cabeceras,
                 const Cuerpo* cuerpo) {
    // Done before anything is prepared, so a refused address never gets headers or a body. The
    // result also decides about the proxy below.
    const bool local = comprobarTransporte(direccion);
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> lista(nullptr, curl_slist_free_all);
    auto anadir = [&](const std::string& linea) {
        // A line break inside a value would end the header there and send the rest as a further
        // line of the request.
        if (linea.find_first_of("\r\n") != std::string::npos) throw ErrorEnlace("Cabecera HTTP no válida");
        curl_slist* n = curl_slist_append(lista.get(), linea.c_str());
        if (!n) throw ErrorEnlace("Sin memoria");
        // Appending returns the head of the same list, so the old pointer is let go first; reset
        // alone would free the list still in use. When the append fails, the list remains owned
        // and is freed on the throw.
        lista.release();
        lista.reset(n);
    };
    // "Name;" is libcurl's way to send a header with an empty value; "Name:" with nothing after it
    // would remove the header.
    for (const auto& [k, v] : cabeceras) anadir(v.empty() ? k + ";" : k + ": " + v);
    // Drops the Expect header that libcurl may add to a larger post, which would make it wait for
    // an interim reply before sending the body.
    anadir("Expect:");

    std::unique_ptr<curl_mime, decltype(&curl_mime_free)> mime(nullptr, curl_mime_free);
    Respuesta r;
    // libcurl keeps the addresses of this buffer, the reply body and the lists, so they must stay
    // alive until curl_easy_perform returns.
    std::array<char, CURL_ERROR_SIZE> error{};
    curl_easy_setopt(c, CURLOPT_URL, direccion.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as an ordinary reply. Following it would send the request to an
    // address that comprobarTransporte has not checked.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, besides being valid.
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Stops libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The empty text also overrides a proxy named in the environment variables.
    if (local) curl_easy_setopt(c, CURLOPT_PROXY, "");  // clear text never leaves this machine
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, aj.tiempoConexionMs);
    // This limit covers the whole transfer, connection phase included.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, aj.tiempoTotalMs);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error.data());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, acumular);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &r.cuerpo);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, lista.get());
    if (cuerpo && cuerpo->multipart) {
        mime.reset(curl_mime_init(c));
        for (const auto& [k, v] : *cuerpo->multipart) {
            curl_mimepart* p = curl_mime_addpart(mime.get());
            curl_mime_name(p, k.c_str());
            // The explicit length keeps zero bytes inside a value; libcurl makes its own copy of
            // the data.
            curl_mime_data(p, v.data(), v.size());
        }
        // The report goes last, after the fields.
        curl_mimepart* p = curl_mime_addpart(mime.get());
        curl_mime_name(p, "upload_file");
        curl_mime_filename(p, cuerpo->nombreArchivo.c_str());
        curl_mime_type(p, "application/octet-stream");
        curl_mime_data(p, cuerpo->archivo->data(), cuerpo->archivo->size());
        curl_easy_setopt(c, CURLOPT_MIMEPOST, mime.get());
    } else if (cuerpo) {
        // With the size given, libcurl does not stop at a zero byte. CURLOPT_POSTFIELDS below
        // makes the request a POST and does not copy the text, which therefore has to stay in
        // place during the transfer.
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(cuerpo->formulario->size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, cuerpo->formulario->c_str());
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    CURLcode res = curl_easy_perform(c);
    if (res != CURLE_OK) {
        // A timeout counts as no connection even if the server had accepted it. Certificate and
        // TLS failures do not, so the identity calls pass them on as exceptions.
        bool sinConexion = res == CURLE_COULDNT_CONNECT || res == CURLE_COULDNT_RESOLVE_HOST ||
                           res == CURLE_COULDNT_RESOLVE_PROXY || res == CURLE_OPERATION_TIMEDOUT;
        // The buffer holds libcurl's detailed message when there is one; otherwise the general
        // text for the code is used.
        throw FalloPeticion(error[0] ? error.data() : curl_easy_strerror(res), sinConexion, res);
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.estado);
    return r;
}

// The reply body as JSON. A reply outside 2xx counts only when it is an object with an "error" member.
rapidjson::Document decodificar(const Respuesta& r) {
    rapidjson::Document d;
    // The iterative parser uses no recursion, so deeply nested JSON cannot exhaust the call stack.
    // Parsing comes before the status check, so a 502 with an HTML page is reported as not being
    // JSON.
    if (auto leido = lecturaJson::leerTexto<rapidjson::kParseIterativeFlag>(r.cuerpo, d); !leido.bien())
        throw ErrorEnlace(std::string("La respuesta del servidor no es JSON: ") + leido.descripcion({}));
    // A 400 with {"error": "invalid_grant"} is returned for the caller to interpret, while a 500
    // with [] throws.
    if ((r.estado < 200 || r.estado > 299) && !(d.IsObject() && d.HasMember("error")))
        throw ErrorEnlace("El servidor respondió con el estado HTTP " + std::to_string(r.estado));
    return d;
}

// The key is stored by reference, so it must be a literal or outlive the document; the value is
// copied into the document's allocator.
rapidjson::Document mapaDeTexto(const char* clave, const char* valor) {
    rapidjson::Document d(rapidjson::kObjectType);
    d.AddMember(rapidjson::StringRef(clave), rapidjson::Value(valor, d.GetAllocator()), d.GetAllocator());
    return d;
}

// Uses the key under which getToken also looks for a server's refusal, so both results can be read
// in the same way.
rapidjson::Document sinConexion() { return mapaDeTexto("error_description", textoSinConexion); }

// An identity-server exchange with the settings `aj`: the decoded reply. Throws FalloPeticion when no
// reply was read, ErrorEnlace for one that cannot be used.
rapidjson::Document intercambioIdentidad(const Ajustes& aj, const char* ruta, const Cabeceras& cabeceras,
                                         const std::vector<std::pair<std::string, std::string>>* campos) {
    std::string direccion = resolver(aj.server, ruta);
    Curl c = nuevoCurl();
    Cuerpo cuerpo;
    if (campos) cuerpo.formulario = formulario(c.get(), *campos);
    // Without fields no body is passed, and enviar makes a GET.
    return decodificar(enviar(c.get(), aj, direccion, cabeceras, campos ? &cuerpo : nullptr));
}

// The same with the settings read now: the decoded reply, or nothing when the server cannot be reached.
std::optional<rapidjson::Document> identidad(const char* ruta, const Cabeceras& cabeceras,
                              const std::vector<std::pair<std::string, std::string>>* campos) {
    try {
        return intercambioIdentidad(leerAjustes(), ruta, cabeceras, campos);
    } catch (const FalloPeticion& f) {
        // Connection failures alone become an empty result. Bad settings, refused addresses and
        // unusable replies leave as exceptions.
        if (f.sinConexion) return std::nullopt;
        throw;
    }
}

// The token request of the password grant for `user`.
rapidjson::Document peticionToken(const Ajustes& aj, const std::string& user, const std::string& password) {
    const std::vector<std::pair<std::string, std::string>> campos{{"client_id", aj.client_id},
                                                                   {"client_secret", aj.client_secret},
                                                                   {"grant_type", "password"},
                                                                   {"username", user},
                                                                   {"password", password}};
    return intercambioIdentidad(
        aj, "o/token/", {{"content-type", "application/x-www-form-urlencoded"}, {"cache-control", "no-cache"}}, &campos);
}

// ---- what a failed action post tells the user ---------------------------------------------------------

std::string segundos(long ms) { return numeros::textoDecimal(static_cast<double>(ms) / 1000.0); }

// Why a request failed, in words the user can act on, after the step that names the server.
std::string causa(const std::exception& e, const Ajustes& aj) {
    // Only FalloPeticion carries a libcurl code; other exceptions keep their own message.
    if (const auto* f = dynamic_cast<const FalloPeticion*>(&e)) {
        switch (f->codigo) {
            case CURLE_COULDNT_CONNECT:
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
                return "el servidor no se puede alcanzar en esa dirección; compruebe la dirección en los ajustes, "
                       "la red y que el servidor esté en marcha (" + std::string(f->what()) + ")";
            case CURLE_OPERATION_TIMEDOUT:
                return "el servidor no ha contestado a tiempo (tiempoConexion " + segundos(aj.tiempoConexionMs) +
                       " s, tiempoTotal " + segundos(aj.tiempoTotalMs) + " s); inténtelo más tarde (" + f->what() + ")";
            case CURLE_PEER_FAILED_VERIFICATION:
            case CURLE_SSL_CONNECT_ERROR:
            case CURLE_SSL_CERTPROBLEM:
            case CURLE_SSL_CACERT_BADFILE:
                return "no se ha podido establecer la conexión segura con el servidor (" + std::string(f->what()) + ")";
            default:
                return f->what();
        }
    }
    return e.what();
}

// A refused token request: which credentials the identity server turned down, with its own words.
std::string rechazoToken(const rapidjson::Document& d) {
    auto textoDe = [&](const char* clave) {
        auto it = d.IsObject() ? d.FindMember(clave) : d.MemberEnd();
        return it != d.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
    };
    const std::string error = textoDe("error"), descripcion = textoDe("error_description");
    std::string s;
    // These two are standard OAuth 2.0 error codes, and each points to different settings: the
    // client's pair or the password of the query account.
    if (error == "invalid_client")
        s = "el servidor de identidad ha rechazado las credenciales del cliente; revise client_id y client_secret en "
            "los ajustes";
    else if (error == "invalid_grant")
        s = "el servidor de identidad ha rechazado la cuenta de consulta; revise passwordUsuarioConsulta en los ajustes";
    else
        s = "el servidor de identidad ha rechazado la petición del token";
    // Joins what the server said: both texts give "invalid_grant: description", one stands alone,
    // and with neither the brackets are left out.
    const std::string suyo = descripcion.empty() ? error : (error.empty() ? descripcion : error + ": " + descripcion);
    return suyo.empty() ? s : s + " (" + suyo + ")";
}

// A text to be shown, with every credential of the settings and the token in use masked, whatever a server
// may have echoed.
std::string sinSecretos(std::string t, const Ajustes& aj, const std::string& portador) {
    for (const std::string* secreto : {&aj.client_secret, &aj.passwordUsuarioConsulta, &aj.tokenComprobacion, &portador}) {
        // An empty text is found at each position, so searching for it would fill the message with
        // asterisks without end.
        if (secreto->empty()) continue;
        // Stepping over the three asterisks keeps the search from matching inside its own
        // replacement, for instance with a secret that is itself "*".
        for (std::size_t i = 0; (i = t.find(*secreto, i)) != std::string::npos; i += 3) t.replace(i, secreto->size(), "***");
    }
    return t;
}

// The code of the sheet that the field "ficha" of an action post carries, or nothing.
std::string codigoFicha(const Campos& dicc) {
    auto ficha = dicc.find("ficha");
    rapidjson::Document d;
    // The field is itself JSON text. A missing field, unreadable JSON or a value other than an
    // object gives an empty code, and the message then leaves out the line about the sheet.
    if (ficha == dicc.end() || !lecturaJson::leerTexto<rapidjson::kParseIterativeFlag>(ficha->second, d).bien() ||
        !d.IsObject())
        return {};
    auto codigo = d.FindMember("codigo");
    return codigo != d.MemberEnd() && codigo->value.IsString() ? std::string(codigo->value.GetString()) : std::string();
}

// The account's first line, naming the sheet, in the interface's language; in Spanish when the catalogue
// cannot be read, since the box must say what failed all the same.
std::string lineaFicha(const std::string& ficha) {
    // Kept in Spanish here because it serves both as the text to translate and as the fallback.
    const char* plantilla = N_("No se ha podido enviar la ficha %s de la actuación.");
    wxString traducida;
    try {
        traducida = rotulosIdioma::_(plantilla);
    } catch (const std::exception&) {
        traducida = wxString::FromUTF8(plantilla);
    }
    // The code goes in as an argument and not as part of the format, so a percent sign in it is
    // printed as it is.
    return rotulosIdioma::texto(wxString::Format(traducida, wxString::FromUTF8(ficha)));
}

// What the user is told of a failed action post: the sheet it carried, then the step that failed, where and why;
// with every secret masked. It is written to the standard output and shown in the modal "Error" box.
std::string avisarFallo(const Campos& dicc, const std::string& paso, const Ajustes& aj, const std::string& portador) {
    const std::string ficha = codigoFicha(dicc);
    // Masking comes after the two parts are joined, so it also covers the sheet code. Output, box
    // and return value share this one masked text.
    const std::string texto = sinSecretos((ficha.empty() ? "" : lineaFicha(ficha) + "\n") + paso, aj, portador);
    std::cout << texto << std::endl;
    avisos::mostrarAviso(texto, "Error", wxOK | wxICON_ERROR);
    return texto;
}

// The action-failure map, with the step that failed and why in "motivo".
rapidjson::Document falloEnvio(const std::string& motivo) {
    rapidjson::Document d = mapaDeTexto("error", "error");
    // The reason is copied, since the document outlives the text passed in.
    d.AddMember("motivo", rapidjson::Value(motivo.c_str(), d.GetAllocator()), d.GetAllocator());
    return d;
}

std::string leerBytes(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) throw ErrorEnlace("No se puede abrir el archivo " + ruta);
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The iterators stop at a read error just as at the end of the file, so this test is what
    // tells a broken read from a complete one.
    if (f.bad()) throw ErrorEnlace("No se puede leer el archivo " + ruta);
    return bytes;
}

// The action post (multipart with the report when `file` names one, else form-encoded): the decoded reply.
// Throws for any failure.
rapidjson::Document enviarActuacion(const Ajustes& aj, const Campos& dicc, const std::string& direccionUrl,
                                    const Cabeceras& headers, const std::optional<std::string>& file) {
    Curl c = nuevoCurl();
    Cuerpo cuerpo;
    // Declared at this level because cuerpo.archivo points to it until enviar returns.
    std::string bytes;
    // An empty path is treated as no file.
    if (file && !file->empty()) {
        bytes = leerBytes(*file);
        auto barra = file->find_last_of('/');
        // Sends the last component alone: "/tmp/a/informe.pdf" goes out as "informe.pdf".
        cuerpo.nombreArchivo = barra == std::string::npos ? *file : file->substr(barra + 1);
        cuerpo.multipart = &dicc;
        cuerpo.archivo = &bytes;
    } else {
        cuerpo.formulario = formulario(c.get(), {dicc.begin(), dicc.end()});
    }
    return decodificar(enviar(c.get(), aj, direccionUrl, headers, &cuerpo));
}

// `conexion`, with what the user was told after a failure in `fallo`.
std::optional<rapidjson::Document> conexionContada(const Campos& dicc, const std::string& direccionUrl,
                                                   const Cabeceras& headers, const std::optional<std::string>& file,
                                                   std::string& fallo) {
    // Declared outside the try so that the handler can use it. If reading the settings is what
    // failed, it is still in its initial state there.
    Ajustes aj;
    try {
        aj = leerAjustes();
        return enviarActuacion(aj, dicc, direccionUrl, headers, file);
    } catch (const std::exception& e) {
        std::string portador;
        // The token is taken out of the header so that it can be masked: "Bearer abc" gives "abc".
        // Without that prefix the whole value is masked.
        if (auto a = headers.find("Authorization"); a != headers.end())
            portador = a->second.rfind("Bearer ", 0) == 0 ? a->second.substr(7) : a->second;
        fallo = avisarFallo(dicc,
                            "No se ha podido entregar la ficha al servidor CAE (" + direccionVisible(direccionUrl) +
                                "): " + causa(e, aj),
                            aj, portador);
        return std::nullopt;
    }
}

}  // namespace

std::string direccionVisible(const std::string& direccion) {
    try {
        Url u = analizar(direccion);
        std::string s = u.parte(CURLUPART_SCHEME) + "://" + u.parte(CURLUPART_HOST);
        // The port appears when the address names one.
        if (std::string puerto = u.parte(CURLUPART_PORT); !puerto.empty()) s += ":" + puerto;
        return s + u.parte(CURLUPART_PATH);
    } catch (const std::exception&) {
        return "(dirección no válida)";
    }
}

Ajustes leerAjustes() {
    std::map<std::string, std::string> valores;
    // Every setting given by a variable leaves nothing to the file, which is then not read at all.
    const bool todasEnEntorno = std::all_of(ajustesConocidos.begin(), ajustesConocidos.end(),
                                            [](const Ajuste& a) { return std::getenv(a.variable) != nullptr; });
    // A variable set to an empty text also counts as given.
    if (auto contenido = todasEnEntorno ? std::nullopt : leerArchivoAjustes()) {
        std::istringstream lineas(*contenido);
        for (std::string linea; std::getline(lineas, linea);) {
            linea = recortar(linea);
            if (linea.empty() || linea[0] == '#') continue;
            // The first '=' splits the line, so a value may contain more of them: "client_secret =
            // a=b" gives "a=b". A repeated name keeps its last value, and a line without '=' is
            // skipped.
            auto igual = linea.find('=');
            if (igual == std::string::npos) continue;
            valores[recortar(linea.substr(0, igual))] = recortar(linea.substr(igual + 1));
        }
    }
    // Must run after the file has been read, so that the variables win. An empty variable replaces
    // the file's value as well, which leaves the default.
    for (const auto& a : ajustesConocidos)
        if (const char* v = std::getenv(a.variable)) valores[a.nombre] = v;

    Ajustes aj;
    // An absent setting and an empty one both give the default.
    auto valor = [&](const char* nombre, const char* porDefecto = "") {
        auto it = valores.find(nombre);
        return it == valores.end() || it->second.empty() ? std::string(porDefecto) : it->second;
    };
    aj.server = valor("server", "https://identidad.tarvo.es/");
    // postCreacionActuacionCae appends its path to this text directly, so a configured value needs
    // its final slash.
    aj.serverCaes = valor("serverCaes", "http://127.0.0.1:8000/gestion/");
    aj.client_id = valor("client_id");
    aj.client_secret = valor("client_secret");
    aj.passwordUsuarioConsulta = valor("passwordUsuarioConsulta");
    aj.tokenComprobacion = valor("tokenComprobacion");
    aj.tiempoConexionMs = milisegundos("tiempoConexion", valor("tiempoConexion"), 5000);
    aj.tiempoTotalMs = milisegundos("tiempoTotal", valor("tiempoTotal"), 60000);
    return aj;
}

// Gives the access token as text, or a map with "error_description" when the server refuses or
// cannot be reached. A reply with neither key throws.
std::variant<std::string, rapidjson::Document> getToken(const std::string& user, const std::string& password) {
    rapidjson::Document d;
    try {
        d = peticionToken(leerAjustes(), user, password);
    } catch (const FalloPeticion& f) {
        if (f.sinConexion) return sinConexion();
        throw;
    }
    if (!d.IsObject()) throw ErrorEnlace("Respuesta del servidor de identidad no válida");
    if (auto it = d.FindMember("access_token"); it != d.MemberEnd()) {
        if (!it->value.IsString()) throw ErrorEnlace("Respuesta del servidor de identidad no válida");
        // The explicit length keeps the token whole even if it contains a zero character.
        return std::string(it->value.GetString(), it->value.GetStringLength());
    }
    auto it = d.FindMember("error_description");
    if (it == d.MemberEnd()) throw ErrorEnlace("Respuesta del servidor de identidad sin access_token");
    std::cout << "Error: " << (it->value.IsString() ? it->value.GetString() : "") << std::endl;
    return d;
}

rapidjson::Document compruebaToken(const std::string& token) {
    std::vector<std::pair<std::string, std::string>> campos{{"token", token}};
    // The setting tokenComprobacion authorises the call; the token being examined travels in the
    // form.
    auto r = identidad("o/introspect/", {{"Authorization", "Bearer " + leerAjustes().tokenComprobacion}}, &campos);
    return r ? std::move(*r) : sinConexion();
}

rapidjson::Document getUserInfo(const std::string& token) {
    // Here the token itself authorises the request, which is a GET because no fields are passed.
    auto r = identidad("profile", {{"Authorization", "Bearer " + token}}, nullptr);
    return r ? std::move(*r) : sinConexion();
}

rapidjson::Document postCreacionActuacionCae(const Campos& dicc, const std::optional<std::string>& token,
                                             const std::optional<std::string>& file) {
    // Outside the try, so a settings error here reaches the caller as an exception and not as a
    // failure map.
    const Ajustes aj = leerAjustes();
    const std::string direccion = aj.serverCaes + "creacionActuacionCaeDesdeVadro/";
    std::string portador;
    if (token) {
        portador = *token;
    } else {
        // A token request that fails is the action's failure: nothing is posted with an error as token.
        const std::string paso = "No se ha podido pedir el token de acceso al servidor de identidad (" +
                                 direccionVisible(resolver(aj.server, "o/token/")) + "): ";
        // A refused request and a thrown error end alike: the user is told once, and the same text
        // comes back as "motivo". No token exists yet, so an empty one is passed for masking.
        try {
            rapidjson::Document d = peticionToken(aj, usuarioConsulta, aj.passwordUsuarioConsulta);
            auto it = d.IsObject() ? d.FindMember("access_token") : d.MemberEnd();
            if (it == d.MemberEnd() || !it->value.IsString()) return falloEnvio(avisarFallo(dicc, paso + rechazoToken(d), aj, {}));
            portador.assign(it->value.GetString(), it->value.GetStringLength());
        } catch (const std::exception& e) {
            return falloEnvio(avisarFallo(dicc, paso + causa(e, aj), aj, {}));
        }
    }
    std::string fallo;
    if (auto r = conexionContada(dicc, direccion, {{"Authorization", "Bearer " + portador}}, file, fallo)) return std::move(*r);
    // The user has already been told, so this just packs the same text for the caller.
    return falloEnvio(fallo);
}

std::optional<rapidjson::Document> conexion(const Campos& dicc, const std::string& direccionUrl,
                                            const Cabeceras& headers, const std::optional<std::string>& file) {
    // The text is dropped because the user has already seen it; the caller learns of the failure
    // from the empty result.
    std::string fallo;
    return conexionContada(dicc, direccionUrl, headers, file, fallo);
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::enlaceRemoto
