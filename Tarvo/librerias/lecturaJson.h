// JSON reading shared by every reader of the system: RapidJSON's reader (or, for the common form of a
// text, leerComunEnSitio below) walks the text and calls a SAX handler; each number reaches it as its text
// and is converted with std::from_chars (exact, locale-independent), a number whose value does not hold its
// text gets that text where its value is built, and nesting is bounded while the tree is built. Input
// streams are bounded (a MemoryStream over the text), never read past it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Tarvo/librerias/documentoJson.h"
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tarvo::librerias::lecturaJson {

// A text read within its bounds (a MemoryStream: it reads as ending in '\0' past its end). The reader keeps
// its position in a local copy, and copies the plain runs of a string in blocks (below).
struct EntradaAcotada : rapidjson::MemoryStream {
    using rapidjson::MemoryStream::MemoryStream;
};

// RapidJSON output streams: one that appends what it is given to a text, and one that only counts it.
struct SalidaATexto {
    using Ch = char;
    std::string* texto;
    void Put(char c) { texto->push_back(c); }
    void Flush() {}
};
struct SalidaQueCuenta {
    using Ch = char;
    std::size_t contados = 0;
    void Put(char) { ++contados; }
    void Flush() {}
};

// The escape of each byte inside a JSON string as RapidJSON's writer writes it (UTF-8 to UTF-8, every byte
// from 0x80 up as it is): 0 for none, 'u' for \u00XX, else the letter after the backslash.
inline constexpr std::array<char, 256> kEscapeEnCadena = [] {
    std::array<char, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = 'u';
    t['\b'] = 'b';
    t['\t'] = 't';
    t['\n'] = 'n';
    t['\f'] = 'f';
    t['\r'] = 'r';
    t['"'] = '"';
    t['\\'] = '\\';
    return t;
}();

// Of a text: its length, its quotes, its backslashes, and its control bytes escaped in two bytes (\n) and
// in six (\u00XX): what its length written as a JSON string depends on. The count of a text written as a
// string follows from its own (escapada), so a text nested as a string in another, again and again, is
// counted without writing it.
struct CuentaEscapes {
    std::size_t largo = 0, comillas = 0, barras = 0, cortos = 0, largos = 0;

    static CuentaEscapes de(std::string_view s) {
        CuentaEscapes c{s.size()};
        for (char ch : s) {
            const char e = kEscapeEnCadena[static_cast<unsigned char>(ch)];
            if (!e) continue;
            if (e == '"') ++c.comillas;
            else if (e == '\\') ++c.barras;
            else if (e == 'u') ++c.largos;
            else ++c.cortos;
        }
        return c;
    }
    // The count of the text written as a JSON string: each escape adds a backslash (and \u00XX four
    // bytes more), the quotes around it two quotes.
    CuentaEscapes escapada() const {
        return {largo + 2 + comillas + barras + cortos + 5 * largos, comillas + 2, comillas + 2 * barras + cortos + largos};
    }
    void sumar(const CuentaEscapes& o) {
        largo += o.largo;
        comillas += o.comillas;
        barras += o.barras;
        cortos += o.cortos;
        largos += o.largos;
    }
};

// The bytes RapidJSON's writer writes for the text as a JSON string, its quotes included.
inline std::size_t largoComoCadena(std::string_view s) { return CuentaEscapes::de(s).escapada().largo; }

// What ends a plain run of a JSON string: its closing quote, an escape, or a control byte.
inline bool especialEnCadena(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// The byte a one-letter escape (\" \\ \/ \b \f \n \r \t) stands for, given its letter; 0 for any other.
inline char escapeDeUnaLetra(char e) {
    switch (e) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return 0;
    }
}

#if defined(__SSE2__)
// Of the sixteen bytes at `p`, those especialEnCadena takes, one bit each (bit 0 for the first).
inline int especialesEnBloque(const char* p) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i x = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(s, _mm_set1_epi8('"')), _mm_cmpeq_epi8(s, _mm_set1_epi8('\\'))),
                                   _mm_cmpeq_epi8(_mm_max_epu8(s, _mm_set1_epi8(0x1F)), _mm_set1_epi8(0x1F)));   // s <= 0x1F
    return _mm_movemask_epi8(x);
}
#endif

}  // namespace Tarvo::librerias::lecturaJson

template <>
struct rapidjson::StreamTraits<Tarvo::librerias::lecturaJson::EntradaAcotada> {
    enum { copyOptimization = 1 };
};

// The plain runs of a string are found sixteen bytes at a time (unaligned loads, none past the text's end)
// and copied whole, and its one-letter escapes (\" \\ \/ \b \f \n \r \t)
// written as the reader writes them; the scan stops at the closing quote, a \u or invalid escape, a
// control byte or the end of the text, which the reader then handles as it always does (the same
// result and errors). Loads never pass the text's end.
template <>
template <>
inline void rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator>::
    ScanCopyUnescapedString<Tarvo::librerias::lecturaJson::EntradaAcotada,
                            rapidjson::GenericReader<rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator>::StackStream<char>>(
        Tarvo::librerias::lecturaJson::EntradaAcotada& is, StackStream<char>& os) {
    namespace lj = Tarvo::librerias::lecturaJson;
    const char* p = is.src_;
    const char* const fin = is.end_;
    for (;;) {
        const char* const inicio = p;
#if defined(__SSE2__)
        for (; fin - p >= 16; p += 16)
            if (const int r = lj::especialesEnBloque(p)) {
                p += __builtin_ctz(static_cast<unsigned>(r));   // at that byte: the loop below stops there
                break;
            }
#endif
        while (p != fin && !lj::especialEnCadena(*p)) ++p;
        if (p != inicio) {
            const auto n = static_cast<rapidjson::SizeType>(p - inicio);
            std::memcpy(os.Push(n), inicio, n);
        }
        if (p == fin || *p != '\\' || fin - p < 2) break;
        const char e = lj::escapeDeUnaLetra(p[1]);
        if (!e) break;
        os.Put(e);
        p += 2;
    }
    is.src_ = p;
}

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
    bool conTexto = false;  // the value does not hold the text as written (see textoLeido)
};
// Converts the text of a number as RapidJSON's grammar accepts it (also "Infinity", "-Infinity", "NaN").
// False when the text is not a number.
bool convertirNumero(std::string_view texto, Numero& numero);

// RapidJSON's own range checks refuse some numbers before any handler sees them: zeros with an exponent
// beyond 308 ("0e400"), integer parts of over 308 digits ("1" and 400 zeros "e-390", which is 1e10) and
// numbers too large for a double. This rewrites each such number of a JSON text (outside its strings), in
// place and with the same length, as one RapidJSON takes and that reads as the same value (a zero with
// its sign, the same double, or still too large: "9e308", "-9e0308"), so that offsets stay those of the
// text. A number that is malformed anyway (a fraction or an exponent without digits) is left as it is.
// Whether anything was rewritten.
bool reescribirFueraDeRango(char* texto, std::size_t longitud);

// The error of a read of `texto` (or of its rewrite above) as the grammar gives it: RapidJSON's range
// check stops at a malformed number with an integer part of over 308 digits before its grammar does, and
// such a number ends with its own error ("1" and 400 zeros "e": the exponent's digits are missing there),
// as a shorter one would. Any other result is returned as it is.
rapidjson::ParseResult errorDeNumero(std::string_view texto, rapidjson::ParseResult resultado);

// A number's own text kept in its value. A number that neither a double nor a 64-bit integer holds
// exactly as written (a whole number beyond 64 bits, one beyond a double's range, too large or too small,
// "Infinity", "NaN", a zero with an exponent beyond 308), and a decimal whose text is shorter than RapidJSON's
// writer would write its double ("1e5", written 100000.0), carries the text it was read with, and the writers
// below write that text; any other number carries none and costs nothing. The text rides in bytes of the
// value that RapidJSON leaves unused for numbers, so it follows the value wherever the value is moved or a
// number copied; a number set anew carries none. Texts are held once per distinct text for the process.
std::string_view textoLeido(const rapidjson::Value& v);
// Where the text's number rides in a number value (see textoLeido): RapidJSON keeps a number in the first
// eight bytes of a value and its kind in the last two, and leaves the six between zero.
constexpr std::size_t kDesplazamientoTexto = 8, kBytesTexto = 6;
// Whether the value is a number that carries its text, from its own bytes (no look-up).
inline bool llevaTexto(const rapidjson::Value& v) {
    if (!v.IsNumber()) return false;
    std::uint64_t n = 0;
    std::memcpy(&n, reinterpret_cast<const unsigned char*>(&v) + kDesplazamientoTexto, kBytesTexto);
    return n != 0;
}
// A deep copy that keeps the texts (RapidJSON's own copy of arrays and objects drops them).
rapidjson::Value copiar(const rapidjson::Value& v, rapidjson::MemoryPoolAllocator<>& asignador);

// Gives the number value the text it was read with (see textoLeido).
void ponerTextoLeido(rapidjson::Value& numero, std::string_view texto);

// The first member of an object whose key an earlier member of it has: its place, or the member count when
// no key repeats. One pass over the keys through an open-addressing table of their places (hashed on every
// byte of a key), which a few dozen keys keep on the stack; a handful are compared pair by pair.
rapidjson::SizeType primeraClaveRepetida(const rapidjson::Value& objeto);

// A key that an object of a tree already has: the object, the member that repeats it, and the path of keys
// and places from the root to the object ("a.b[1]"; empty for the root itself).
struct ClaveRepetida {
    const rapidjson::Value* objeto = nullptr;
    rapidjson::SizeType miembro = 0;
    std::string ruta;
    std::string_view clave() const {
        const rapidjson::Value& n = objeto->MemberBegin()[miembro].name;
        return {n.GetString(), n.GetStringLength()};
    }
};
// The first repeated key of the tree in the order of its text; nothing when no object repeats one. One walk
// with its own stack (no depth is too deep); each object's keys are looked at once, on the way in, and the
// path is spelt out only for the key found.
std::optional<ClaveRepetida> claveRepetida(const rapidjson::Value& raiz);

// The value a document's SAX handler built last (the top of the document's stack, which RapidJSON keeps
// to itself): see ultimoValor below.
struct UltimoValor {
    rapidjson::Value* valor = nullptr;
};

}  // namespace Tarvo::librerias::lecturaJson

// A member of the document is the only way to its stack: Populate with an UltimoValor builds nothing and
// points it at the value the handler calls made last.
template <>
template <>
inline rapidjson::Document& rapidjson::Document::Populate<Tarvo::librerias::lecturaJson::UltimoValor>(
    Tarvo::librerias::lecturaJson::UltimoValor& u) {
    u.valor = stack_.GetSize() >= sizeof(ValueType) ? stack_.template Top<ValueType>() : nullptr;
    return *this;
}

namespace Tarvo::librerias::lecturaJson {

// The value the document's handler calls (Double, Int64, …) made last; null before any.
inline rapidjson::Value* ultimoValor(rapidjson::Document& d) {
    UltimoValor u;
    d.Populate(u);
    return u.valor;
}

// Writes a value through a RapidJSON writer, each number that carries its text as that text.
template <class Escritor>
bool escribir(const rapidjson::Value& raiz, Escritor& w) {
    struct Paso {
        const rapidjson::Value* v;
        rapidjson::SizeType i;
    };
    std::vector<Paso> pila;
    const rapidjson::Value* v = &raiz;
    for (;;) {
        if (v) {
            bool bien = true;
            switch (v->GetType()) {
                case rapidjson::kObjectType:
                    bien = w.StartObject();
                    pila.push_back({v, 0});
                    break;
                case rapidjson::kArrayType:
                    bien = w.StartArray();
                    pila.push_back({v, 0});
                    break;
                case rapidjson::kNumberType:
                    if (const std::string_view t = textoLeido(*v); !t.empty())
                        bien = w.RawValue(t.data(), t.size(), rapidjson::kNumberType);
                    else
                        bien = v->Accept(w);
                    break;
                default: bien = v->Accept(w);
            }
            if (!bien) return false;
        }
        if (pila.empty()) return true;
        Paso& p = pila.back();
        if (p.v->IsObject()) {
            if (p.i == p.v->MemberCount()) {
                if (!w.EndObject(p.i)) return false;
                pila.pop_back();
                v = nullptr;
                continue;
            }
            const auto& m = p.v->MemberBegin()[p.i++];
            if (!w.Key(m.name.GetString(), m.name.GetStringLength(), true)) return false;
            v = &m.value;
        } else {
            if (p.i == p.v->Size()) {
                if (!w.EndArray(p.i)) return false;
                pila.pop_back();
                v = nullptr;
                continue;
            }
            v = &(*p.v)[p.i++];
        }
    }
}

// The text without a leading UTF-8 byte-order mark, which is read as nothing.
std::string_view sinMarcaDeOrden(std::string_view texto);

// How a read ended: RapidJSON's code and offset, or one of ours.
struct ResultadoLectura {
    rapidjson::ParseErrorCode codigo = rapidjson::kParseErrorNone;
    std::size_t posicion = 0;          // byte offset of the error
    bool profundidadExcedida = false;  // codigo is kParseErrorTermination then
    std::size_t conTexto = 0;          // numbers read that carry their text (see textoLeido)
    bool bien() const { return codigo == rapidjson::kParseErrorNone; }
    // A short description in Spanish ("anidamiento de más de 64 niveles", "número demasiado grande", …).
    std::string descripcion(const OpcionesLectura& opciones) const;
};

// A SAX handler in front of another one: numbers arrive as text (kParseNumbersAsStringsFlag) and reach
// the inner handler as Int64, Uint64 or Double; StartObject/StartArray beyond the depth limit stop the read.
// A string or key holding a UTF-16 surrogate stops it too: RapidJSON refuses a lone high surrogate escape
// but encodes a lone low one (\uDC00-\uDFFF) as three bytes that are not UTF-8 (ED B0-BF ..), which no
// writer would write again; both are refused the same way (codigo() gives RapidJSON's code for them).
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
    bool String(const char* s, rapidjson::SizeType n, bool copia) { return sinSustitutos(s, n) && m_.String(s, n, copia); }
    bool Key(const char* s, rapidjson::SizeType n, bool copia) { return sinSustitutos(s, n) && m_.Key(s, n, copia); }
    bool StartObject() { return entrar() && m_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { --nivel_; return m_.EndObject(n); }
    bool StartArray() { return entrar() && m_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { --nivel_; return m_.EndArray(n); }
    // Each number is converted from its text; a document's value that does not hold the text gets it at once.
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        const std::string_view texto =
            reescrito_ ? original_.substr(reescrito_->Tell() - n, n) : std::string_view(s, n);
        Numero x;
        if (!convertirNumero(texto, x)) return false;
        if (x.conTexto) [[unlikely]]
            return conSuTexto(x, texto);
        return numero(x);
    }
    // The text read is a copy of `original` in which reescribirFueraDeRango rewrote numbers, read through
    // `flujo` (a plain MemoryStream, which the reader reads as it is, so that its place at a number's end
    // is the number's end): each number is taken from `original` at that place, as it was written.
    void leerReescrito(const rapidjson::MemoryStream& flujo, std::string_view original) {
        reescrito_ = &flujo;
        original_ = original;
    }

    bool profundidadExcedida() const { return profundo_; }
    std::size_t conTexto() const { return conTexto_; }
    // The code of a read through this handler that RapidJSON ended with `codigo`.
    rapidjson::ParseErrorCode codigo(rapidjson::ParseErrorCode deLector) const {
        if (desbordado_) return rapidjson::kParseErrorNumberTooBig;
        if (sustituto_) return rapidjson::kParseErrorStringUnicodeSurrogateInvalid;
        return deLector;
    }

private:
    bool numero(const Numero& x) {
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
    // Out of the way of the common numbers, which carry no text.
    __attribute__((noinline)) bool conSuTexto(const Numero& x, std::string_view texto) {
        ++conTexto_;
        if (!numero(x)) return false;
        if constexpr (std::is_same_v<Manejador, rapidjson::Document>)
            if (rapidjson::Value* v = ultimoValor(m_)) ponerTextoLeido(*v, texto);
        return true;
    }
    bool sinSustitutos(const char* s, rapidjson::SizeType n) {
        const char* fin = s + n;
        auto sustituto = [&](const char* p) { return p + 1 < fin && static_cast<unsigned char>(p[1]) >= 0xA0; };
        if (n < 64) {
            // Most keys and texts are short: eight bytes at a time up to one that holds 0xED, then byte by
            // byte, costs less than calls of memchr.
            const char* p = s;
            for (; fin - p >= 8; p += 8) {
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                const std::uint64_t x = w ^ 0xEDEDEDEDEDEDEDEDull;   // a zero byte where w holds 0xED
                if ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) break;
            }
            for (; p != fin; ++p)
                if (static_cast<unsigned char>(*p) == 0xED && sustituto(p)) return !(sustituto_ = true);
            return true;
        }
        for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\xED', static_cast<std::size_t>(fin - p))));
             ++p)
            if (sustituto(p)) return !(sustituto_ = true);
        return true;
    }
    bool entrar() {
        if (o_.profundidadMaxima && ++nivel_ > o_.profundidadMaxima) profundo_ = true;
        return !profundo_;
    }
    Manejador& m_;
    const OpcionesLectura& o_;
    unsigned nivel_ = 0;
    std::size_t conTexto_ = 0;
    const rapidjson::MemoryStream* reescrito_ = nullptr;
    std::string_view original_;
    bool profundo_ = false;
    bool desbordado_ = false;
    bool sustituto_ = false;
};

// The common form of a JSON text, read in place without RapidJSON's general reader: objects, arrays,
// strings whose escapes are one letter (\" \\ \/ \b \f \n \r \t), numbers without an exponent, true, false
// and null, at most 64 levels deep, with blanks between them. The handler gets the very calls RapidJSON's
// reader makes reading such a text in place (kParseNumbersAsStringsFlag): each key and string unescaped
// where it stands and ended by a null byte, each number as its text. Anything else (\u, NaN, an exponent, a
// control byte, a null byte, bytes after the value, a grammar error) ends the read with false at once, the
// text partly written over: the caller then reads it again the general way. The audit's stored records,
// all of this form, read so in about six sevenths of the time RapidJSON's own in-place reader takes.
template <class Manejador>
bool leerComunEnSitio(char* texto, std::size_t n, Manejador& h) {
    constexpr unsigned kNiveles = 64;
    if (n > 0xFFFFFFFFu) return false;
    char* p = texto;
    char* const fin = texto + n;
    auto blanco = [&] {
        while (p != fin && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    };
    auto cifra = [&] { return p != fin && *p >= '0' && *p <= '9'; };
    // A string at its opening quote, unescaped in place: each plain run is moved down over the room its
    // escapes left (a whole block at a time, which never reaches bytes not yet read).
    auto cadena = [&](bool clave) __attribute__((always_inline)) {
        char* const inicio = ++p;
        char* destino = p;
        for (;;) {
#if defined(__SSE2__)
            while (fin - p >= 16) {
                const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                if (const int r = especialesEnBloque(p)) {
                    const int k = __builtin_ctz(static_cast<unsigned>(r));   // the run before that byte
                    if (p - destino >= 16)   // the whole block lands on bytes already read
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(destino), s);
                    else if (destino != p)
                        for (int i = 0; i < k; ++i) destino[i] = p[i];
                    destino += k;
                    p += k;
                    break;
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(destino), s);
                destino += 16;
                p += 16;
            }
#endif
            if (destino == p)
                while (p != fin && !especialEnCadena(*p)) destino = ++p;
            else
                while (p != fin && !especialEnCadena(*p)) *destino++ = *p++;
            if (p == fin || *p != '\\') break;
            if (fin - p < 2) return false;
            const char e = escapeDeUnaLetra(p[1]);
            if (!e) return false;
            *destino++ = e;
            p += 2;
        }
        if (p == fin || *p != '"') return false;
        *destino = '\0';
        ++p;
        const auto largo = static_cast<rapidjson::SizeType>(destino - inicio);
        return clave ? h.Key(inicio, largo, false) : h.String(inicio, largo, false);
    };
    // A key at its opening quote, with its colon.
    auto clave = [&]() __attribute__((always_inline)) {
        if (p == fin || *p != '"' || !cadena(true)) return false;
        blanco();
        if (p == fin || *p != ':') return false;
        ++p;
        return true;
    };
    auto literal = [&](std::string_view palabra) {
        if (static_cast<std::size_t>(fin - p) < palabra.size() || std::memcmp(p, palabra.data(), palabra.size()) != 0)
            return false;
        p += palabra.size();
        return true;
    };
    struct Nivel {
        bool objeto;
        rapidjson::SizeType cuenta;
    };
    Nivel niveles[kNiveles];
    unsigned nivel = 0;
    for (;;) {
        // A value.
        blanco();
        if (p == fin) return false;
        bool hecho = true;   // a whole value was read (not a container opened)
        switch (*p) {
            case '{':
            case '[': {
                const bool objeto = *p == '{';
                if (nivel == kNiveles || !(objeto ? h.StartObject() : h.StartArray())) return false;
                ++p;
                blanco();
                if (p != fin && *p == (objeto ? '}' : ']')) {
                    ++p;
                    if (!(objeto ? h.EndObject(0) : h.EndArray(0))) return false;
                    break;
                }
                niveles[nivel++] = {objeto, 0};
                if (objeto && !clave()) return false;
                hecho = false;
                break;
            }
            case '"':
                if (!cadena(false)) return false;
                break;
            case 't':
                if (!literal("true") || !h.Bool(true)) return false;
                break;
            case 'f':
                if (!literal("false") || !h.Bool(false)) return false;
                break;
            case 'n':
                if (!literal("null") || !h.Null()) return false;
                break;
            default: {
                char* const inicio = p;
                if (*p == '-') ++p;
                char* const cifras = p;
                if (p != fin && *p == '0') ++p;
                else if (cifra())
                    while (cifra()) ++p;
                else
                    return false;
                // RapidJSON's range check can refuse an integer part of over 308 digits: such a number
                // goes the general way (which reads it as leerTexto does).
                if (p - cifras > 308) return false;
                if (p != fin && *p == '.') {
                    ++p;
                    if (!cifra()) return false;
                    while (cifra()) ++p;
                }
                // So does an exponent, which this reader does not take. Without one, a fraction of any length
                // passes RapidJSON's range checks, and the number gets the same call as there.
                if (p != fin && (*p == 'e' || *p == 'E')) return false;
                if (!h.RawNumber(inicio, static_cast<rapidjson::SizeType>(p - inicio), false)) return false;
            }
        }
        if (!hecho) continue;
        // After a value: the next one of its container, or the container's end.
        for (;;) {
            blanco();
            if (nivel == 0) return p == fin;
            Nivel& actual = niveles[nivel - 1];
            ++actual.cuenta;
            if (p == fin) return false;
            if (*p == ',') {
                ++p;
                if (actual.objeto) {
                    blanco();
                    if (!clave()) return false;
                }
                break;
            }
            if (*p != (actual.objeto ? '}' : ']')) return false;
            ++p;
            --nivel;
            if (!(actual.objeto ? h.EndObject(actual.cuenta) : h.EndArray(actual.cuenta))) return false;
        }
    }
}

// Reads one JSON text from the stream into `manejador` (a SAX handler) with the given RapidJSON flags.
// `original`, when given, is the text the stream's (a rewrite of it: see NumerosExactos::leerReescrito).
template <unsigned banderas, class Flujo, class Manejador>
ResultadoLectura leerSax(Flujo& flujo, Manejador& manejador, const OpcionesLectura& opciones = {},
                         const std::string_view* original = nullptr) {
    NumerosExactos<Manejador> exactos(manejador, opciones);
    if constexpr (std::is_same_v<Flujo, rapidjson::MemoryStream>)
        if (original) exactos.leerReescrito(flujo, *original);
    rapidjson::Reader lector;
    rapidjson::ParseResult r = lector.Parse<(banderas & ~rapidjson::kParseFullPrecisionFlag) |
                                            rapidjson::kParseNumbersAsStringsFlag>(flujo, exactos);
    return ResultadoLectura{exactos.codigo(r.Code()), r.Offset(), exactos.profundidadExcedida(), exactos.conTexto()};
}

// Reads one JSON text from the stream into the document (replacing what it held), each number that needs
// it with its text as read (see textoLeido).
template <unsigned banderas, class Flujo>
ResultadoLectura leerDocumento(Flujo& flujo, rapidjson::Document& documento, const OpcionesLectura& opciones = {},
                               const std::string_view* original = nullptr) {
    ResultadoLectura salida;
    auto generador = [&](rapidjson::Document& d) {
        salida = leerSax<banderas>(flujo, d, opciones, original);
        return salida.bien();
    };
    documento.Populate(generador);
    return salida;
}

// The same over a whole text (any bytes; it is never read past its end), each number that needs it with
// its text as written there.
template <unsigned banderas>
ResultadoLectura leerTexto(std::string_view texto, rapidjson::Document& documento,
                           const OpcionesLectura& opciones = {}) {
    EntradaAcotada flujo(texto.data(), texto.size());
    ResultadoLectura r = leerDocumento<banderas>(flujo, documento, opciones);
    if (r.codigo == rapidjson::kParseErrorNumberTooBig) {
        // Read again with the numbers RapidJSON refuses rewritten, each number taken from `texto`.
        std::string copia(texto);
        if (reescribirFueraDeRango(copia.data(), copia.size())) {
            rapidjson::MemoryStream otro(copia.data(), copia.size());
            r = leerDocumento<banderas>(otro, documento, opciones, &texto);
        }
        const rapidjson::ParseResult e = errorDeNumero(texto, rapidjson::ParseResult(r.codigo, r.posicion));
        r.codigo = e.Code();
        r.posicion = e.Offset();
    }
    return r;
}

// The same, reading a copy of the text in place: `copia` gets the text, and the document's strings point
// into it (it must outlive them; the text itself is never written). A text that does not read so to its
// very end (an error, a null byte, where the in-place read stops) is read by leerTexto, so the result is
// always the one leerTexto gives.
template <unsigned banderas>
ResultadoLectura leerTextoEnSitio(std::string_view texto, std::vector<char>& copia, rapidjson::Document& documento,
                                  const OpcionesLectura& opciones = {}) {
    // Ends in a null byte, where RapidJSON's in-place stream ends; no scan loads a byte past the text.
    copia.assign(texto.begin(), texto.end());
    copia.push_back('\0');
    if constexpr (!(banderas & rapidjson::kParseValidateEncodingFlag)) {
        bool leido = false;
        std::size_t conTexto = 0;
        auto comun = [&](rapidjson::Document& d) {
            NumerosExactos<rapidjson::Document> exactos(d, opciones);
            leido = leerComunEnSitio(copia.data(), texto.size(), exactos);
            conTexto = exactos.conTexto();
            return leido;
        };
        documento.Populate(comun);
        if (leido) {
            ResultadoLectura r;
            r.conTexto = conTexto;
            return r;
        }
        std::memcpy(copia.data(), texto.data(), texto.size());   // written over where the read stopped
    }
    rapidjson::InsituStringStream flujo(copia.data());
    const ResultadoLectura r = leerDocumento<banderas | rapidjson::kParseInsituFlag>(flujo, documento, opciones);
    if (r.bien() && flujo.Tell() == texto.size()) return r;
    return leerTexto<banderas>(texto, documento, opciones);
}

}  // namespace Tarvo::librerias::lecturaJson
