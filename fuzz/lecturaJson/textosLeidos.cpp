// libFuzzer target: the texts numbers carry from a JSON read (any bytes, NaN and Infinity admitted) against
// an independent reference. RapidJSON's own reader gives each number's text in order (the range it refuses
// is passed with the same-length rewrite the reading uses, the text taken from the input at the same
// place); the C library and a plain scan decide which numbers a double or a 64-bit integer does not hold,
// RapidJSON's writer on the C library's double which decimals it would write longer, and each number's value is the C library's wherever that one is exact and in range.
// When the read succeeds, the numbers of the tree in document order carry exactly those texts, and what
// the writer writes reads back with the same texts and is written again the same. The reading of strings
// in blocks is checked against RapidJSON's own reading of them byte by byte (the same handler over a plain
// MemoryStream): the same result, error and place, and the same tree; the reading in place against the
// plain reading of the whole text, and the reading of a stream, which gives each number its text where
// its value is built, against the reading of the whole text. The first repeated key of the tree, and the
// length of each key and string written as a JSON string, are checked against plain references.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Tarvo/librerias/lecturaJson.h"

namespace lj = Tarvo::librerias::lecturaJson;

namespace {

constexpr unsigned kBanderas = rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag;

// Whether RapidJSON's writer writes the double in more bytes than the text has.
bool escritoMasLargo(double x, const std::string& t) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    if (!w.Double(x)) __builtin_trap();
    return b.GetSize() > t.size();
}

// Whether the reference says a number's text is not held by its value, or is shorter than the writer's form
// of it.
bool llevaTexto(const std::string& t) {
    for (const char* palabra : {"NaN", "Inf", "Infinity"})
        if (t == palabra || t == std::string("-") + palabra) return true;
    const std::size_t inicio = t[0] == '-' ? 1 : 0;
    const std::size_t e = t.find_first_of("eE");
    const std::size_t punto = t.find('.');
    const std::size_t enteras = std::min(std::min(e, punto), t.size()) - inicio;
    if (enteras > 308) return true;
    if (e != std::string::npos && t[e + 1] != '-') {
        long exponente = 0;
        for (std::size_t i = e + 1; i < t.size(); ++i)
            if (t[i] >= '0' && t[i] <= '9') exponente = std::min(exponente * 10 + (t[i] - '0'), 100000L);
        if (exponente > 308) return true;
    }
    if (e == std::string::npos && punto == std::string::npos) {
        errno = 0;
        if (inicio) (void)std::strtoll(t.c_str(), nullptr, 10);
        else (void)std::strtoull(t.c_str(), nullptr, 10);
        return errno == ERANGE;
    }
    const double x = std::strtod(t.c_str(), nullptr);
    bool digitoNoCero = false;
    for (std::size_t i = inicio; i < std::min(e, t.size()); ++i) digitoNoCero = digitoNoCero || (t[i] >= '1' && t[i] <= '9');
    return std::isinf(x) || (x == 0 && digitoNoCero) || escritoMasLargo(x, t);
}

// A number's value against the C library's conversion of its text, where that one is exact and in range:
// a 64-bit integer for digits alone, else the nearest double (a zero keeps its sign).
void valorComoLaBibliotecaC(const std::string& t) {
    lj::Numero x;
    if (!lj::convertirNumero(t, x)) __builtin_trap();
    if (t.find_first_of(".eEIN") == std::string::npos) {
        errno = 0;
        const long long n = std::strtoll(t.c_str(), nullptr, 10);
        if (errno == 0 && (x.tipo != lj::Numero::Tipo::entero || x.entero != n)) __builtin_trap();
        return;
    }
    if (t.find_first_of("IN") != std::string::npos) return;
    errno = 0;
    const double d = std::strtod(t.c_str(), nullptr);
    if (errno == 0 && (x.tipo != lj::Numero::Tipo::decimal || std::memcmp(&x.decimal, &d, sizeof d) != 0)) __builtin_trap();
}

struct Crudos : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Crudos> {
    const rapidjson::MemoryStream* flujo = nullptr;
    std::string_view original;
    std::vector<std::string> numeros;
    bool RawNumber(const char*, rapidjson::SizeType n, bool) {
        numeros.emplace_back(original.substr(flujo->Tell() - n, n));
        return true;
    }
};

void textosDelArbol(const rapidjson::Value& v, std::vector<std::string>& salida) {
    if (v.IsNumber()) salida.emplace_back(lj::textoLeido(v));
    else if (v.IsArray())
        for (const auto& e : v.GetArray()) textosDelArbol(e, salida);
    else if (v.IsObject())
        for (const auto& m : v.GetObject()) textosDelArbol(m.value, salida);
}

// The tree as text, each number as the text it carries (NaN is not equal to itself, so trees are compared
// through their texts).
std::string escribir(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteNanAndInfFlag>
        w(b);
    if (!lj::escribir(v, w)) __builtin_trap();
    return std::string(b.GetString(), b.GetSize());
}

bool igual(const lj::ResultadoLectura& a, const lj::ResultadoLectura& b) {
    return a.codigo == b.codigo && a.posicion == b.posicion && a.profundidadExcedida == b.profundidadExcedida &&
           a.conTexto == b.conTexto;
}

// Any bytes, a null byte included: the read through the text's own stream against the byte-by-byte one,
// and the read in place against leerTexto.
void compararLecturas(const std::string& texto, const lj::OpcionesLectura& opciones) {
    rapidjson::Document porBloques, porBytes;
    lj::EntradaAcotada flujo(texto.data(), texto.size());
    rapidjson::MemoryStream referencia(texto.data(), texto.size());
    const lj::ResultadoLectura a = lj::leerDocumento<kBanderas>(flujo, porBloques, opciones);
    const lj::ResultadoLectura b = lj::leerDocumento<kBanderas>(referencia, porBytes, opciones);
    if (!igual(a, b) || flujo.Tell() != referencia.Tell()) __builtin_trap();
    if (a.bien() && escribir(porBloques) != escribir(porBytes)) __builtin_trap();

    rapidjson::Document entero, enSitio;
    std::vector<char> copia;
    const lj::ResultadoLectura c = lj::leerTexto<kBanderas>(texto, entero, opciones);
    const lj::ResultadoLectura e = lj::leerTextoEnSitio<kBanderas>(texto, copia, enSitio, opciones);
    if (!igual(c, e)) __builtin_trap();
    if (c.bien() && escribir(entero) != escribir(enSitio)) __builtin_trap();
    // A read of the stream gives each number its text as the read of the whole text does.
    if (a.bien() && (!c.bien() || escribir(porBloques) != escribir(entero))) __builtin_trap();
}

}  // namespace

// The first repeated key of the tree in the order of its text, by comparing each key with the earlier keys
// of its object, and the path to its object; and each key's and string's length written as a JSON string,
// against RapidJSON's writer.
struct Repetida {
    const rapidjson::Value* objeto = nullptr;
    rapidjson::SizeType miembro = 0;
    std::string ruta;
};
bool buscarRepetida(const rapidjson::Value& v, const std::string& ruta, Repetida& r) {
    auto largoEscrito = [](const rapidjson::Value& s) {
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        w.String(s.GetString(), s.GetStringLength());
        return b.GetSize();
    };
    auto largoContado = [](const rapidjson::Value& s) {
        return lj::largoComoCadena(std::string_view(s.GetString(), s.GetStringLength()));
    };
    if (v.IsString() && largoContado(v) != largoEscrito(v)) __builtin_trap();
    if (v.IsArray())
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
            if (buscarRepetida(v[i], ruta + "[" + std::to_string(i) + "]", r)) return true;
    if (!v.IsObject()) return false;
    const auto* m = v.MemberBegin().operator->();
    for (rapidjson::SizeType i = 0; i < v.MemberCount(); ++i) {
        if (largoContado(m[i].name) != largoEscrito(m[i].name)) __builtin_trap();
        for (rapidjson::SizeType j = 0; j < i; ++j)
            if (m[j].name == m[i].name) {
                r = {&v, i, ruta};
                return true;
            }
        const std::string clave(m[i].name.GetString(), m[i].name.GetStringLength());
        if (buscarRepetida(m[i].value, ruta.empty() ? clave : ruta + "." + clave, r)) return true;
    }
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    const lj::OpcionesLectura opciones{64, true};
    compararLecturas(texto, opciones);
    if (texto.find('\0') != std::string::npos) return 0;
    rapidjson::Document d;
    if (!lj::leerTexto<kBanderas>(texto, d, opciones).bien()) return 0;
    Repetida repetida;
    const bool hay = buscarRepetida(d, "", repetida);
    const auto hallada = lj::claveRepetida(d);
    if (hay != hallada.has_value()) __builtin_trap();
    if (hallada && (hallada->objeto != repetida.objeto || hallada->miembro != repetida.miembro || hallada->ruta != repetida.ruta))
        __builtin_trap();
    if (hallada && lj::primeraClaveRepetida(*hallada->objeto) != hallada->miembro) __builtin_trap();

    std::string copia = texto;
    lj::reescribirFueraDeRango(copia.data(), copia.size());
    rapidjson::MemoryStream flujo(copia.data(), copia.size());
    Crudos crudos;
    crudos.flujo = &flujo;
    crudos.original = texto;
    rapidjson::Reader lector;
    if (lector.Parse<kBanderas | rapidjson::kParseNumbersAsStringsFlag>(flujo, crudos).IsError()) __builtin_trap();

    std::vector<std::string> esperados;
    for (const std::string& n : crudos.numeros) {
        esperados.push_back(llevaTexto(n) ? n : std::string());
        valorComoLaBibliotecaC(n);
    }
    std::vector<std::string> leidos;
    textosDelArbol(d, leidos);
    if (leidos != esperados) __builtin_trap();

    // What is written reads back with the same texts and is written again byte for byte.
    const std::string escrito = escribir(d);
    rapidjson::Document otra;
    if (!lj::leerTexto<kBanderas>(escrito, otra, opciones).bien() || escribir(otra) != escrito) __builtin_trap();
    std::vector<std::string> releidos;
    textosDelArbol(otra, releidos);
    if (releidos != leidos) __builtin_trap();
    return 0;
}
