/*
 * Asks a server over HTTP whether a version is current, and downloads JSON documents. The three
 * public functions build an address and hand it to obtener, which runs one blocking libcurl
 * transfer and returns the body or throws ErrorPeticion. They differ in what they do with a
 * failure: both version checks catch it and answer that the version is current, while the download
 * lets a failed request reach its caller. Apart from libcurl's one-time initialisation, no state
 * is kept between calls, and each request uses a new handle.
 */
#include "Tarvo/librerias/ormLigero/enlaceRemoto.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <curl/curl.h>

#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/numeros.h"
#include "plataforma/anfitrion/facilidades.h"

namespace Tarvo::librerias::ormLigero::enlaceRemoto {
namespace {

// Reads a time in seconds from the environment and gives milliseconds: "2.5" becomes 2500. Unset,
// empty, unreadable, non-positive or NaN values, and those above 86400, fall back to the default.
long tiempoMs(const char* variable, long porDefecto) {
    const char* v = std::getenv(variable);
    if (!v || !*v) return porDefecto;
    auto s = numeros::leerDecimal(v);
    if (!s || !(*s > 0) || *s > 86400) return porDefecto;
    // At least 1, because a tiny value such as 0.0004 would round to 0, which libcurl does not
    // take as an immediate time-out but as its own default.
    return std::max(1L, static_cast<long>(std::llround(*s * 1000)));
}

// libcurl calls this once per piece of the body, so it appends. Returning a count other than the
// one received would make libcurl abort the transfer.
size_t acumular(char* datos, size_t tam, size_t n, void* destino) {
    static_cast<std::string*>(destino)->append(datos, tam * n);
    return tam * n;
}

// A path segment with everything but the unreserved characters percent-encoded.
std::string segmento(const std::string& texto) {
    // A "/" in the text becomes %2F, so it cannot split the path. The result belongs to libcurl
    // and must be released with curl_free.
    char* e = curl_easy_escape(nullptr, texto.data(), static_cast<int>(texto.size()));
    if (!e) throw ErrorPeticion("out of memory");
    std::string r(e);
    curl_free(e);
    return r;
}

// The whole body of a GET; a failure of the client or a status outside 2xx throws ErrorPeticion.
std::string obtener(const std::string& direccion) {
    // Initialised on the first request only; a failure is remembered and makes every later request
    // throw.
    static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!iniciado) throw ErrorPeticion("libcurl could not be initialised");
    // Declared before the easy handle so that it is destroyed after it: the transfer uses this URL
    // handle through CURLOPT_CURLU.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url) throw ErrorPeticion("out of memory");
    // With no flags the address must carry its scheme; "servidor/x" is refused here, before any
    // connection.
    if (CURLUcode u = curl_url_set(url.get(), CURLUPART_URL, direccion.c_str(), 0); u != CURLUE_OK)
        throw ErrorPeticion(curl_url_strerror(u));
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> c(curl_easy_init(), curl_easy_cleanup);
    if (!c) throw ErrorPeticion("libcurl could not be initialised");
    std::string cuerpo;
    std::array<char, CURL_ERROR_SIZE> error{};
    curl_easy_setopt(c.get(), CURLOPT_CURLU, url.get());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c.get(), CURLOPT_MAXREDIRS, 5L);
    // Makes a status of 400 or above fail the transfer, so an error page is not returned as a
    // body.
    curl_easy_setopt(c.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT_MS, tiempoMs("TARVO_ENLACE_TIEMPO_CONEXION", 5000));
    curl_easy_setopt(c.get(), CURLOPT_TIMEOUT_MS, tiempoMs("TARVO_ENLACE_TIEMPO_TOTAL", 60000));
    curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, error.data());
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, acumular);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &cuerpo);
    // The buffer starts zeroed, so an empty first character means libcurl left no detail and the
    // general text for the code is used.
    if (CURLcode r = curl_easy_perform(c.get()); r != CURLE_OK)
        throw ErrorPeticion(error[0] ? error.data() : curl_easy_strerror(r));
    return cuerpo;
}

}  // namespace

// The scheme is added here, so server is a bare host, with a port if needed; the other two
// functions expect it with its scheme.
VersionComprobada comprobarVersionActualComplemento(const std::string& versionActual,
                                                    const std::string& nombreComplemento, const std::string& server) {
    try {
        std::string cuerpo = obtener("http://" + server + "/controlUsoComplemento/comprobarVersion/" +
                                     segmento(nombreComplemento) + "/" + segmento(versionActual));
        rapidjson::Document d;
        if (!lecturaJson::leerTexto<rapidjson::kParseIterativeFlag>(cuerpo, d).bien())
            throw std::runtime_error("the reply is not JSON");
        if (!d.IsObject()) throw std::runtime_error("the reply is not a JSON object");
        auto actual = d.FindMember("esVersionActual");
        if (actual == d.MemberEnd()) throw std::out_of_range("esVersionActual");
        auto direccion = d.FindMember("urlVersionActual");
        if (direccion == d.MemberEnd()) throw std::out_of_range("urlVersionActual");
        VersionComprobada r;
        // Deep copy into the result's own allocator, since d and its memory end with this block.
        // The cast selects Value's assignment, as Document only takes another Document.
        static_cast<rapidjson::Value&>(r.esVersionActual) =
            lecturaJson::copiar(actual->value, r.esVersionActual.GetAllocator());
        static_cast<rapidjson::Value&>(r.urlVersionActual) =
            lecturaJson::copiar(direccion->value, r.urlVersionActual.GetAllocator());
        return r;
    } catch (const std::exception& e) {
        anfitrion::registro(anfitrion::Nivel::aviso, "Exception",
                            anfitrion::descripcionExcepcion(e) + " (comprobarVersionActualComplemento)");
    }
    VersionComprobada r;
    r.esVersionActual.SetBool(true);
    r.urlVersionActual.SetString("");
    return r;
}

bool OnComprobarVersionActual(const std::string& server, const std::string& fabricante,
                              const std::string& versionActual) {
    try {
        // The comparison is exact: "true" or "True" followed by a line break gives false.
        return obtener(server + "/esLaVersionActual/" + segmento(fabricante) + "/" + segmento(versionActual)) ==
               "True";
    } catch (const std::exception&) {
        return true;
    }
}

rapidjson::Document descargaDatosEnJSONDelServidor(const std::string& server, const std::string& funcionURL) {
    // funcionURL goes in unescaped, so it may hold several segments or a query; the caller must
    // encode what needs it.
    std::string cuerpo = obtener(server + "/" + funcionURL);
    rapidjson::Document d;
    // The iterative parser keeps its own stack, so a deeply nested reply does not exhaust the call
    // stack.
    if (!lecturaJson::leerTexto<rapidjson::kParseIterativeFlag>(cuerpo, d).bien())
        return rapidjson::Document(rapidjson::kArrayType);
    return d;
}

}  // namespace Tarvo::librerias::ormLigero::enlaceRemoto
