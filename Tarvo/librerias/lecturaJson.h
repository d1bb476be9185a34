// JSON reading shared by every reader of the system: RapidJSON checks the grammar, but each number is
// converted from its own text with std::from_chars (exact, locale-independent), and nesting is bounded
// while the tree is built. Input streams are bounded (a MemoryStream over the text), never read past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace Tarvo::librerias::lecturaJson {

struct OpcionesLectura {
    unsigned profundidadMaxima = 0;  // nesting of objects and arrays; 0 for no limit
    // "Infinity"/"NaN" (with kParseNanAndInfFlag) and numbers too large for a double are read as
    // non-finite values; otherwise a number too large is an error.
    bool admiteNoFinitos = false;
};

// A JSON number's text as a value: a whole number that fits is an integer, anything else a double
// (a magnitude below the smallest double reads as zero with its sign).
struct Numero {
    enum class Tipo { entero, natural, decimal, desbordado } tipo = Tipo::decimal;
    std::int64_t entero = 0;
    std::uint64_t natural = 0;
    double decimal = 0;  // ±HUGE_VAL when desbordado
};
// Converts the text of a number as RapidJSON's grammar accepts it (also "Infinity", "-Infinity", "NaN").
// False when the text is not a number.
bool convertirNumero(std::string_view texto, Numero& numero);

// How a read ended: RapidJSON's code and offset, or one of ours.
struct ResultadoLectura {
    rapidjson::ParseErrorCode codigo = rapidjson::kParseErrorNone;
    std::size_t posicion = 0;          // byte offset of the error
    bool profundidadExcedida = false;  // codigo is kParseErrorTermination then
    bool bien() const { return codigo == rapidjson::kParseErrorNone; }
    // A short description in Spanish ("anidamiento de más de 64 niveles", "número demasiado grande", …).
    std::string descripcion(const OpcionesLectura& opciones) const;
};

// A SAX handler in front of another one: numbers arrive as text (kParseNumbersAsStringsFlag) and reach
// the inner handler as Int64, Uint64 or Double; StartObject/StartArray beyond the depth limit stop the read.
template <class Manejador>
class NumerosExactos {
public:
    NumerosExactos(Manejador& interior, const OpcionesLectura& opciones) : m_(interior), o_(opciones) {}
    bool Null() { return m_.Null(); }
    bool Bool(bool b) { return m_.Bool(b); }
    bool Int(int i) { return m_.Int(i); }
    bool Uint(unsigned u) { return m_.Uint(u); }
    bool Int64(std::int64_t i) { return m_.Int64(i); }
    bool Uint64(std::uint64_t u) { return m_.Uint64(u); }
    bool Double(double x) { return m_.Double(x); }
    bool String(const char* s, rapidjson::SizeType n, bool copia) { return m_.String(s, n, copia); }
    bool Key(const char* s, rapidjson::SizeType n, bool copia) { return m_.Key(s, n, copia); }
    bool StartObject() { return entrar() && m_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { --nivel_; return m_.EndObject(n); }
    bool StartArray() { return entrar() && m_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { --nivel_; return m_.EndArray(n); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        Numero x;
        if (!convertirNumero(std::string_view(s, n), x)) return false;
        switch (x.tipo) {
            case Numero::Tipo::entero: return m_.Int64(x.entero);
            case Numero::Tipo::natural: return m_.Uint64(x.natural);
            case Numero::Tipo::decimal: return m_.Double(x.decimal);
            case Numero::Tipo::desbordado: break;
        }
        if (o_.admiteNoFinitos) return m_.Double(x.decimal);
        desbordado_ = true;
        return false;
    }

    bool profundidadExcedida() const { return profundo_; }
    bool numeroDesbordado() const { return desbordado_; }

private:
    bool entrar() {
        if (o_.profundidadMaxima && ++nivel_ > o_.profundidadMaxima) profundo_ = true;
        return !profundo_;
    }
    Manejador& m_;
    const OpcionesLectura& o_;
    unsigned nivel_ = 0;
    bool profundo_ = false;
    bool desbordado_ = false;
};

// Reads one JSON text from the stream into `manejador` (a SAX handler) with the given RapidJSON flags.
template <unsigned banderas, class Flujo, class Manejador>
ResultadoLectura leerSax(Flujo& flujo, Manejador& manejador, const OpcionesLectura& opciones = {}) {
    NumerosExactos<Manejador> exactos(manejador, opciones);
    rapidjson::Reader lector;
    rapidjson::ParseResult r = lector.Parse<(banderas & ~rapidjson::kParseFullPrecisionFlag) |
                                            rapidjson::kParseNumbersAsStringsFlag>(flujo, exactos);
    ResultadoLectura salida{r.Code(), r.Offset(), exactos.profundidadExcedida()};
    if (exactos.numeroDesbordado()) salida.codigo = rapidjson::kParseErrorNumberTooBig;
    return salida;
}

// Reads one JSON text from the stream into the document (replacing what it held).
template <unsigned banderas, class Flujo>
ResultadoLectura leerDocumento(Flujo& flujo, rapidjson::Document& documento, const OpcionesLectura& opciones = {}) {
    ResultadoLectura salida;
    auto generador = [&](rapidjson::Document& d) {
        salida = leerSax<banderas>(flujo, d, opciones);
        return salida.bien();
    };
    documento.Populate(generador);
    return salida;
}

// The same over a whole text (any bytes; it is never read past its end).
template <unsigned banderas>
ResultadoLectura leerTexto(std::string_view texto, rapidjson::Document& documento,
                           const OpcionesLectura& opciones = {}) {
    rapidjson::MemoryStream flujo(texto.data(), texto.size());
    return leerDocumento<banderas>(flujo, documento, opciones);
}

}  // namespace Tarvo::librerias::lecturaJson
