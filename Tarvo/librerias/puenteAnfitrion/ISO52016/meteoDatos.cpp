/*
 * Loads two JSON documents that lie back to back in one file and turns them into typed maps,
 * throwing ErrorDatosClima with the path and the place of the error when the shape is not the
 * expected one. leerDatosClima reads the bytes into memory and draws both documents from a single
 * stream, so the position left by the first parse is where the second begins. Only then are the
 * two trees checked and converted. datosInstalacion keeps one result for the whole process, and
 * climas and valoresMensuales hand out references into it.
 */
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/meteoDatos.h"

#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/numeros.h"
#include "plataforma/anfitrion/facilidades.h"

#include "Tarvo/librerias/documentoJson.h"
#include <rapidjson/memorystream.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Tarvo::librerias::puenteAnfitrion::ISO52016::meteoDatos {
namespace {

constexpr std::size_t tamanoMaximo = 8u << 20;  // bytes; the real file is a few tens of kilobytes
constexpr unsigned profundidadMaxima = 8;       // the format needs 3

// Reads the next JSON document of the stream and leaves the stream just after it.
rapidjson::Document siguienteDocumento(rapidjson::MemoryStream& flujo, const std::string& ruta, const char* nombre) {
    // Without the stop-when-done flag the parser would report the second document as an error
    // after the first. The iterative flag keeps nesting off the call stack, and the encoding flag
    // turns malformed UTF-8 into a parse error.
    constexpr unsigned opciones = rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseIterativeFlag |
                                  rapidjson::kParseValidateEncodingFlag;
    // Plain data only: nesting deeper than the format could ever need stops the read before it builds anything.
    rapidjson::Document documento;
    const auto resultado = lecturaJson::leerDocumento<opciones>(flujo, documento, {profundidadMaxima, false});
    if (resultado.profundidadExcedida) {
        throw ErrorDatosClima(ruta + ": " + nombre + " anida más de " + std::to_string(profundidadMaxima) + " niveles");
    }
    // Tested ahead of the general failure so that a file cut short before this document gets its
    // own message instead of a byte position.
    if (resultado.codigo == rapidjson::kParseErrorDocumentEmpty) {
        throw ErrorDatosClima(ruta + ": el archivo termina antes de " + nombre);
    }
    if (!resultado.bien()) {
        throw ErrorDatosClima(ruta + ": " + nombre + " dañado en el byte " + std::to_string(resultado.posicion) + ": " +
                              resultado.descripcion({}));
    }
    return documento;
}

std::vector<double> serie(const rapidjson::Value& v, std::size_t minimo, std::size_t maximo, const std::string& donde) {
    if (!v.IsArray() || v.Size() < minimo || v.Size() > maximo) {
        throw ErrorDatosClima(donde + " debe ser una lista de " + std::to_string(minimo) +
                              (minimo == maximo ? "" : " o " + std::to_string(maximo)) + " números");
    }
    std::vector<double> r;
    for (const auto& x : v.GetArray()) {
        if (!x.IsNumber()) throw ErrorDatosClima(donde + " debe ser una lista de números");
        r.push_back(x.GetDouble());
    }
    return r;
}

std::array<double, 12> doceMeses(const rapidjson::Value& v, const std::string& donde) {
    const auto s = serie(v, 12, 12, donde);
    std::array<double, 12> r{};
    std::copy(s.begin(), s.end(), r.begin());
    return r;
}

// The reference points into `objeto`, so it lasts only as long as the parsed document. Callers
// check IsObject first, because FindMember requires an object.
const rapidjson::Value& miembro(const rapidjson::Value& objeto, const char* clave, const std::string& donde) {
    auto it = objeto.FindMember(clave);
    if (it == objeto.MemberEnd()) throw ErrorDatosClima(donde + ": falta \"" + clave + "\"");
    return it->value;
}

Climas leerClimas(const rapidjson::Value& raiz, const std::string& ruta) {
    if (!raiz.IsObject()) throw ErrorDatosClima(ruta + ": climas debe ser un objeto zona -> clima");
    Climas r;
    for (const auto& [zona, valor] : raiz.GetObject()) {
        const std::string donde = ruta + ": climas[\"" + zona.GetString() + "\"]";
        // The count works together with the two lookups below: two members, both names found, so
        // there can be no extra key and no repeated one.
        if (!valor.IsObject() || valor.MemberCount() != 2) {
            throw ErrorDatosClima(donde + " debe tener solo \"temperaturasExteriores\" y \"radiacion\"");
        }
        Clima c;
        c.temperaturasExteriores = doceMeses(miembro(valor, "temperaturasExteriores", donde), donde + ".temperaturasExteriores");
        const auto& radiacion = miembro(valor, "radiacion", donde);
        // Same reasoning as above: ten members and ten distinct names found leave no room for
        // unknown or duplicate orientations.
        if (!radiacion.IsObject() || radiacion.MemberCount() != orientaciones.size()) {
            throw ErrorDatosClima(donde + ".radiacion debe tener exactamente las " + std::to_string(orientaciones.size()) +
                                  " orientaciones");
        }
        for (const char* o : orientaciones) {
            c.radiacion[o] = doceMeses(miembro(radiacion, o, donde + ".radiacion"), donde + ".radiacion." + o);
        }
        // RapidJSON keeps repeated keys as separate members, and emplace does not overwrite, so a
        // zone that appears twice is reported rather than silently resolved.
        if (!r.emplace(zona.GetString(), std::move(c)).second) throw ErrorDatosClima(donde + " repetida");
    }
    return r;
}

ValoresMensuales leerValoresMensuales(const rapidjson::Value& raiz, const std::string& ruta) {
    if (!raiz.IsObject()) throw ErrorDatosClima(ruta + ": valoresMensuales debe ser un objeto nombre -> lista");
    ValoresMensuales r;
    for (const auto& [nombre, valor] : raiz.GetObject()) {
        const std::string donde = ruta + ": valoresMensuales[\"" + nombre.GetString() + "\"]";
        if (!r.emplace(nombre.GetString(), serie(valor, 12, 13, donde)).second) throw ErrorDatosClima(donde + " repetida");
    }
    return r;
}

const DatosClima& datosInstalacion() {
    // A function-local static is initialised once even with concurrent first callers. If the
    // initialiser throws it stays uninitialised, which is what lets a later call retry.
    static const DatosClima datos = leerDatosClima(rutaDatosClima(anfitrion::rutaActual()));
    return datos;
}

}  // namespace

std::string rutaDatosClima(const std::string& carpeta) {
    const std::filesystem::path p(carpeta);
    // A relative folder would make the file found depend on the working directory of the process.
    if (!p.is_absolute()) {
        throw ErrorDatosClima("la carpeta de instalación debe ser una ruta absoluta: \"" + carpeta + "\"");
    }
    return (p / "clima.dump").string();
}

DatosClima leerDatosClima(const std::string& ruta) {
    std::ifstream archivo(ruta, std::ios::binary);
    if (!archivo) throw ErrorDatosClima(ruta + ": no se puede abrir");
    std::string bytes;
    // One byte above the limit is enough to detect an oversized file without reading it whole:
    // 8388609 bytes read means too large, 8388608 is still accepted.
    bytes.resize(tamanoMaximo + 1);
    archivo.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Reaching the end before the buffer is full sets eofbit and failbit, which is the normal case
    // here, so only badbit counts as a read error.
    if (archivo.bad()) throw ErrorDatosClima(ruta + ": error de lectura");
    bytes.resize(static_cast<std::size_t>(archivo.gcount()));
    if (bytes.size() > tamanoMaximo) {
        throw ErrorDatosClima(ruta + ": supera " + numeros::textoMegabytes(tamanoMaximo));
    }
    // The stream does not copy the buffer, so `bytes` must stay alive and unchanged until both
    // documents are parsed.
    rapidjson::MemoryStream flujo(bytes.data(), bytes.size());
    const auto primero = siguienteDocumento(flujo, ruta, "climas");
    const auto segundo = siguienteDocumento(flujo, ruta, "valoresMensuales");
    return {leerClimas(primero, ruta), leerValoresMensuales(segundo, ruta)};
}

const Climas& climas() { return datosInstalacion().climas; }
const ValoresMensuales& valoresMensuales() { return datosInstalacion().valoresMensuales; }

}  // namespace Tarvo::librerias::puenteAnfitrion::ISO52016::meteoDatos
