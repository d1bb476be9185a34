/*
 * Implements a small object mapper whose classes are described at run time: each class holds named
 * members (fields, values, operations, computed attributes) and each object holds an ordered list
 * of named attributes. Reading or writing a name resolves it along the class's base chain, and a
 * field's descriptor then keeps the value in the object under a slot derived from the field's
 * name. Objects made by a class with a register are listed there with a numeric id, and
 * validation, duplication, deletion, JSON text and SQLite rows all work from those members and
 * attributes. Lookups are cached per class and dropped when a declaration counter moves, so
 * references into a cache must not outlive a new declaration. Stored documents are loaded only
 * into classes declared beforehand. Caches, position hints and nesting counters are plain static
 * or member state without locks, which supposes one thread at a time.
 */
#include "Tarvo/librerias/ormLigero/models.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <unordered_set>

// RapidJSON scans strings sixteen bytes at a time where the processor allows it.
#if defined(__SSE4_2__)
#define RAPIDJSON_SSE42
#elif defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include <rapidjson/document.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sqlite3.h>

#include "Tarvo/librerias/numeros.h"

namespace Tarvo::librerias::ormLigero::models {

namespace {

// Module name under which the library registers its own classes. leerHijo compares against it, so
// a stored document cannot ask for a descriptor or for the bare model class to be built.
constexpr const char* kModuloLibreria = "Tarvo.librerias.ormLigero.models";
constexpr const char* kObligatorio = "El campo es obligatorio";
// Nesting limits: documents inside documents, and arrays/objects inside one plain value.
constexpr int kProfundidadDocumentos = 12;
// Bounds the recursion of copiaProfunda, SalidaJson::valor and desdeJson. The outermost value has
// depth 0 and the test is "greater than", so a value 128 levels down is still accepted and one at
// level 129 throws.
constexpr int kProfundidadValores = 128;

// The depth limit of nested documents was passed: an error of the whole load, never absorbed.
struct ErrorProfundidad : ErrorValor {
    using ErrorValor::ErrorValor;
};

// Stamp of the current set of declarations. Registering a class or declaring a member raises it,
// and Clase::cache compares it with the stamp of its own data. It starts at 1 while a new cache is
// stamped 0, so a fresh cache also takes the renewal path and gets a proper stamp.
std::uint64_t& generacionDeclaraciones() {
    static std::uint64_t g = 1;
    return g;
}
// Raised when setAtributoPropio writes an attribute called "id". Manager::siguienteId trusts its
// remembered maximum only while this number is unchanged, so an id written by hand forces a new
// scan of the register.
std::uint64_t& generacionIds() {
    static std::uint64_t g = 1;
    return g;
}

// Where reported lines go. An empty function means standard output. The function-local static
// guarantees that the sink exists even when a static initialiser elsewhere writes a line early.
std::function<void(const std::string&)>& salidaLineas() {
    static std::function<void(const std::string&)> s;
    return s;
}

bool contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

std::string minusculas(std::string s) {
    // The cast to unsigned char is needed: std::tolower is undefined for negative arguments, which
    // bytes of 0x80 and above would give where char is signed.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ------------------------------------------------------------------------------------------
// UTF-8 and Windows-1252.

// Code points of 0x80..0x9F in Windows-1252; 0 marks the five undefined bytes.
constexpr char32_t kCp1252Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Cuts the code point into groups of six bits behind a lead byte that states the length. 0x20AC
// takes the three-byte branch: 0xE0 | 2 gives E2, 0x80 | 0x02 gives 82 and 0x80 | 0x2C gives AC.
// Nothing is validated here, so the caller must pass a real code point.
void anadirUtf8(std::string& s, char32_t c) {
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Next code point of UTF-8 text at `i`; nullopt on a malformed sequence.
std::optional<char32_t> siguienteUtf8(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int n;
    char32_t c;
    // The high bits of the lead byte give the number of continuation bytes still to come, and the
    // remaining low bits begin the code point. A stray continuation byte such as 0x85 matches no
    // pattern and is refused.
    if ((b & 0xE0) == 0xC0) { n = 1; c = b & 0x1F; }
    else if ((b & 0xF0) == 0xE0) { n = 2; c = b & 0x0F; }
    else if ((b & 0xF8) == 0xF0) { n = 3; c = b & 0x07; }
    else return std::nullopt;
    // The last continuation byte sits at index i + n, so that index must exist. With three bytes
    // of text, i = 1 and n = 2, the index would be 3 and the sequence is cut short.
    if (i + static_cast<std::size_t>(n) >= s.size()) return std::nullopt;
    for (int k = 1; k <= n; ++k) {
        auto x = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((x & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (x & 0x3F);
    }
    // Smallest code point that may use each length. C0 80 decodes to 0, which is below 0x80 and
    // therefore an overlong form. Surrogates and values above 0x10FFFF are refused too. The
    // position moves on success alone, so after a failure it still points at the bad lead byte.
    static constexpr char32_t minimo[4] = {0, 0x80, 0x800, 0x10000};
    if (c < minimo[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    i += static_cast<std::size_t>(n) + 1;
    return c;
}

// Strict check without building any text: it refuses truncated sequences, overlong forms,
// surrogates and code points above 0x10FFFF. Empty text is valid. Codecs, the JSON writer and the
// JSON loader rely on it before they treat bytes as UTF-8.
bool esUtf8Valido(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* fin = p + s.size();
    while (p < fin) {
        // Runs of ASCII, eight bytes at a time.
        while (fin - p >= 8) {
            std::uint64_t w;
            // The copy reads eight bytes from an address that may not be aligned, which a pointer
            // cast would not allow. A set high bit in any of the eight means a non-ASCII byte, and
            // the byte-wise part below then takes over from the same position.
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull) break;
            p += 8;
        }
        // The eight-byte loop may have consumed the text exactly, so the end is tested again
        // before the next byte is read.
        if (p >= fin) break;
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t n;
        char32_t cp;
        // Two-byte leads begin at C2 because C0 and C1 could only encode values below 0x80.
        // Four-byte leads stop at F4 because F5 and above would pass 0x10FFFF. The overlong cases
        // of three and four bytes are left to the range tests after the loop.
        if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
        else if (c >= 0xF0 && c <= 0xF4) { n = 3; cp = c & 0x07; }
        else return false;
        // A lead byte and n continuation bytes need n + 1 bytes, so having just n left is already
        // too few.
        if (static_cast<std::size_t>(fin - p) <= n) return false;
        for (std::size_t k = 1; k <= n; ++k) {
            if ((p[k] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[k] & 0x3F);
        }
        if (n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
        if (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
        p += n + 1;
    }
    return true;
}

// Counts the bytes that do not continue a sequence, which equals the number of code points when
// the text is valid UTF-8. "año" has four bytes and gives 3, so limits on length count characters
// and not bytes.
std::size_t longitudUtf8(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool esCp1252(std::string_view codificacion) {
    std::string c = minusculas(std::string(codificacion));
    return c == "cp1252" || c == "windows-1252" || c == "windows1252";
}

// The encoding of a class may be declared as bytes or as text. A value of another kind, null
// included, falls back to cp1252.
std::string nombreCodificacion(const Valor& v) {
    if (v.esBytes()) return v.comoBytes().bytes;
    if (v.esTexto()) return v.comoTexto();
    return "cp1252";
}

// ------------------------------------------------------------------------------------------
// Text forms.

std::string textoEntero(std::int64_t i) { return std::to_string(i); }

// Quotes a text for messages: it's becomes 'it\'s'. Quotes and backslashes are the only characters
// escaped, so a line break stays as it is and the result is meant for reading, not for being
// parsed again.
std::string reprTexto(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'' || c == '\\') r += '\\';
        r += c;
    }
    return r + "'";
}

// Declared ahead because sequences and single values call each other: a list prints its elements
// through repr, and repr comes back to lists through textoDe.
std::string repr(const Valor& v);

std::string textoSecuencia(const std::vector<Valor>& l, const char* abre, const char* cierra) {
    std::string r = abre;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (i) r += ", ";
        r += repr(l[i]);
    }
    return r + cierra;
}

// Differs from textoDe in quoting texts and bytes. Containers use it for their elements, so a list
// holding a and 1 prints as ['a', 1], while the text a on its own prints without quotes.
std::string repr(const Valor& v) {
    if (v.esTexto()) return reprTexto(v.comoTexto());
    if (v.esBytes()) return reprTexto(v.comoBytes().bytes);
    return textoDe(v);
}

// A decimal at twelve significant digits (the form in which stored decimals are matched).
double doceCifras(double d) {
    // Infinity and NaN have no digits to round and pass unchanged. For the rest the trip through
    // text does the rounding: 0.30000000000000004 prints as 0.3 and is read back as 0.3. If the
    // reader did not accept the text, the original value would be kept.
    if (!std::isfinite(d)) return d;
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 12);  // never the locale's
    return numeros::leerDecimal(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))).value_or(d);
}

// ------------------------------------------------------------------------------------------
// Dates.

bool esBisiesto(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }
// The month must already be known to lie in 1..12, since it indexes the table directly. leerFecha
// tests the month before it calls this.
int diasDelMes(int a, int m) {
    static constexpr int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && esBisiesto(a) ? 29 : d[m - 1];
}

// Day/month/four-digit year, nothing before or after; the date must exist.
std::optional<Fecha> leerFecha(std::string_view t) {
    // Takes as many digits as it can up to the maximum and leaves the position after them. Fewer
    // digits than the minimum is a failure. The small maximum also keeps the sum far from
    // overflow.
    auto numero = [&](std::size_t& i, std::size_t minimo, std::size_t maximo) -> std::optional<int> {
        std::size_t ini = i;
        while (i < t.size() && i - ini < maximo && t[i] >= '0' && t[i] <= '9') ++i;
        if (i - ini < minimo) return std::nullopt;
        int v = 0;
        for (std::size_t k = ini; k < i; ++k) v = v * 10 + (t[k] - '0');
        return v;
    };
    std::size_t i = 0;
    auto d = numero(i, 1, 2);
    if (!d || i >= t.size() || t[i] != '/') return std::nullopt;
    ++i;
    auto m = numero(i, 1, 2);
    if (!m || i >= t.size() || t[i] != '/') return std::nullopt;
    ++i;
    auto a = numero(i, 4, 4);
    // The whole text must be used up. In "1/2/20245" the year stops at 2024 and a digit is left
    // over, so the text is refused, and so is one with a trailing space.
    if (!a || i != t.size()) return std::nullopt;
    // The order of the tests matters: the month is checked first because diasDelMes indexes by it.
    // 29/02/2024 passes, since 2024 is divisible by 4 and not by 100, while 29/02/2023 fails
    // because the day is above 28. Year 0000 is refused as well.
    if (*m < 1 || *m > 12 || *d < 1 || *d > diasDelMes(*a, *m) || *a < 1) return std::nullopt;
    return Fecha{*a, *m, *d};
}

// ------------------------------------------------------------------------------------------
// The library's own classes.

Clase& claseObjeto() {
    // Declared at first use and once: registering the same module and name again would throw. The
    // static reference gives that single declaration, and the meta functions of the library's
    // other classes follow the same pattern.
    static Clase& c = Clase::declarar<Objeto>("Objeto", kModuloLibreria, nullptr);
    return c;
}

// Descriptor class names that nombresCampos accepts as fields. A descriptor of another class, such
// as a plain Descriptor, is still read and written through its rules but does not appear among the
// field names, and so gets no column and no place among the fields written to JSON.
const std::array<std::string_view, 9>& tiposDeDescriptor() {
    static const std::array<std::string_view, 9> t = {"CharField",  "FloatField",    "IntegerField",
                                                       "BooleanField", "ChoiceField", "ListField",
                                                       "ForeignKey", "OneToOneField", "DateField"};
    return t;
}

bool esTipoDeDescriptor(std::string_view nombreClase) {
    for (auto t : tiposDeDescriptor())
        if (t == nombreClase) return true;
    return false;
}

bool esRelacion(const DescriptorBase& d) {
    // Compares the identity of the class and not derivation, so a class derived from a relation
    // would not count as one.
    return &d.clase() == &ForeignKey::meta() || &d.clase() == &OneToOneField::meta();
}
bool esForeignKey(const DescriptorBase& d) { return &d.clase() == &ForeignKey::meta(); }
bool esOneToOne(const DescriptorBase& d) { return &d.clase() == &OneToOneField::meta(); }

// Stores each admitted option under its own name ("default" as "val"), given or default; an option
// the class does not list is refused.
void aplicarOpciones(Objeto& d, const Nombrados& dadas,
                     std::initializer_list<std::pair<const char*, Valor>> admitidas) {
    // All the given names are checked before the first option is stored, so an unknown name leaves
    // the descriptor without any options instead of half configured.
    for (const auto& [nombre, valor] : dadas) {
        bool conocida = false;
        for (const auto& a : admitidas)
            if (nombre == a.first) conocida = true;
        if (!conocida) throw ErrorTipo("Opción desconocida para " + d.clase().nombre() + ": '" + nombre + "'");
    }
    for (const auto& [nombre, defecto] : admitidas) {
        const Valor* dada = dadas.buscar(nombre);
        // The default is kept as "val" because that is the option the read path falls back on. A
        // field created with default 5 and not yet written on an object reads 5 there, and nothing
        // is stored in the object.
        std::string guardado = std::string_view(nombre) == "default" ? "val" : nombre;
        d.setAtributoPropio(guardado, dada ? *dada : defecto);
    }
}

bool verdadero(const Valor& v) { return v.esVerdadero(); }

// Replaces the first occurrence and no more. A message without the mark comes back unchanged.
std::string reemplazar(std::string texto, std::string_view marca, const std::string& por) {
    auto p = texto.find(marca);
    if (p != std::string::npos) texto.replace(p, marca.size(), por);
    return texto;
}

}  // namespace

// ==========================================================================================
// Values.

Valor Valor::lista(std::initializer_list<Valor> elementos) {
    // The elements sit behind a shared pointer, so copies of a list value refer to the same list
    // and a change through one is seen through the others. Tuples share in the same way, but over
    // a constant vector.
    return Valor(std::make_shared<std::vector<Valor>>(elementos));
}
Valor Valor::tupla(std::initializer_list<Valor> elementos) {
    return Valor(models::Tupla{std::make_shared<const std::vector<Valor>>(elementos)});
}
Valor Valor::mapa(std::initializer_list<Tabla::Entrada> entradas) {
    auto m = std::make_shared<Tabla>();
    for (const auto& e : entradas) m->poner(e.first, e.second);
    return Valor(m);
}
Valor Valor::bytes(std::string b) { return Valor(models::Bytes{std::move(b)}); }

// Null, false, zero and empty texts, bytes and containers count as false. Dates, objects and
// classes have no empty form and count as true. Options such as "required" are read through this,
// so the number 1 works as true.
bool Valor::esVerdadero() const {
    switch (tipo()) {
        case Tipo::Nada: return false;
        case Tipo::Booleano: return std::get<bool>(v_);
        case Tipo::Entero: return std::get<std::int64_t>(v_) != 0;
        case Tipo::Decimal: return std::get<double>(v_) != 0.0;
        case Tipo::Texto: return !std::get<std::string>(v_).empty();
        case Tipo::Bytes: return !std::get<models::Bytes>(v_).bytes.empty();
        case Tipo::Lista: return !std::get<models::Lista>(v_)->empty();
        case Tipo::Tupla: return !std::get<models::Tupla>(v_).elementos->empty();
        case Tipo::Mapa: return !std::get<models::Mapa>(v_)->empty();
        default: return true;
    }
}

namespace {
[[noreturn]] void tipoEquivocado(const char* esperado, const Valor& v) {
    throw ErrorTipo(std::string("Se esperaba ") + esperado + " y el valor es " + repr(v));
}
}  // namespace

// The accessors with a fixed kind do not convert: comoEntero refuses a boolean and comoDecimal
// refuses an integer. Each throws ErrorTipo with the offending value in the message.
bool Valor::comoBool() const {
    if (!esBool()) tipoEquivocado("un booleano", *this);
    return std::get<bool>(v_);
}
std::int64_t Valor::comoEntero() const {
    if (!esEntero()) tipoEquivocado("un entero", *this);
    return std::get<std::int64_t>(v_);
}
double Valor::comoDecimal() const {
    if (!esDecimal()) tipoEquivocado("un decimal", *this);
    return std::get<double>(v_);
}
// The one accessor that converts: true gives 1.0 and the integer 3 gives 3.0. Integers beyond 2^53
// may lose precision here, which is why equality between integers does not go through it.
double Valor::numero() const {
    if (esDecimal()) return std::get<double>(v_);
    if (esEntero()) return static_cast<double>(std::get<std::int64_t>(v_));
    if (esBool()) return std::get<bool>(v_) ? 1.0 : 0.0;
    tipoEquivocado("un número", *this);
}
const std::string& Valor::comoTexto() const {
    if (!esTexto()) tipoEquivocado("un texto", *this);
    return std::get<std::string>(v_);
}
const models::Bytes& Valor::comoBytes() const {
    if (!esBytes()) tipoEquivocado("un texto de bytes", *this);
    return std::get<models::Bytes>(v_);
}
models::Fecha Valor::comoFecha() const {
    if (!esFecha()) tipoEquivocado("una fecha", *this);
    return std::get<models::Fecha>(v_);
}
const models::Lista& Valor::comoLista() const {
    if (!esLista()) tipoEquivocado("una lista", *this);
    return std::get<models::Lista>(v_);
}
const models::Tupla& Valor::comoTupla() const {
    if (!esTupla()) tipoEquivocado("una tupla", *this);
    return std::get<models::Tupla>(v_);
}
const models::Mapa& Valor::comoMapa() const {
    if (!esMapa()) tipoEquivocado("un mapa", *this);
    return std::get<models::Mapa>(v_);
}
const RefObjeto& Valor::comoObjeto() const {
    if (!esObjeto()) tipoEquivocado("un objeto", *this);
    return std::get<RefObjeto>(v_);
}
const models::Clase& Valor::comoClase() const {
    if (!esClase()) tipoEquivocado("una clase", *this);
    return *std::get<const models::Clase*>(v_);
}

namespace {
bool secuenciasIguales(const std::vector<Valor>& a, const std::vector<Valor>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}
bool esAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}
}  // namespace

// Equality across kinds. Booleans, integers and decimals compare by number, so true, 1 and 1.0 are
// all equal. Filters, choice lists and the count of repeated values depend on this.
bool operator==(const Valor& a, const Valor& b) {
    using T = Valor::Tipo;
    if (a.esNumero() && b.esNumero()) {
        if (a.esDecimal() || b.esDecimal()) return a.numero() == b.numero();
        // When no decimal takes part, both sides are compared as 64-bit integers. Converting to
        // double could make two large, different integers look equal.
        auto entero = [](const Valor& v) { return v.esBool() ? (v.comoBool() ? 1 : 0) : v.comoEntero(); };
        return entero(a) == entero(b);
    }
    // Text and bytes match only when the bytes are plain ASCII, because above that range the same
    // bytes could stand for other characters in another encoding. The next line swaps the
    // operands, so the rule is written once.
    if (a.tipo() == T::Texto && b.tipo() == T::Bytes) return esAscii(b.comoBytes().bytes) && a.comoTexto() == b.comoBytes().bytes;
    if (a.tipo() == T::Bytes && b.tipo() == T::Texto) return b == a;
    if (a.tipo() != b.tipo()) return false;
    switch (a.tipo()) {
        case T::Nada: return true;
        case T::Texto: return a.comoTexto() == b.comoTexto();
        case T::Bytes: return a.comoBytes() == b.comoBytes();
        case T::Fecha: return a.comoFecha() == b.comoFecha();
        // Two values that share one list are equal without looking at the elements. Otherwise the
        // elements are compared one by one and in order.
        case T::Lista: return a.comoLista() == b.comoLista() || secuenciasIguales(*a.comoLista(), *b.comoLista());
        case T::Tupla: return secuenciasIguales(*a.comoTupla().elementos, *b.comoTupla().elementos);
        case T::Mapa: {
            const Tabla& x = *a.comoMapa();
            const Tabla& y = *b.comoMapa();
            // With equal sizes it is enough that each name of one map is in the other with an
            // equal value. The order of the entries does not count.
            if (x.size() != y.size()) return false;
            for (const auto& [k, v] : x) {
                const Valor* o = y.buscar(k);
                if (!o || !(*o == v)) return false;
            }
            return true;
        }
        // Objects are equal when they are the same object, not when their attributes agree.
        // duplicar uses this to find which relations of a child point at the object being copied.
        case T::Objeto: return a.comoObjeto() == b.comoObjeto();
        case T::Clase: return &a.comoClase() == &b.comoClase();
        default: return false;
    }
}

// The day-first form, which leerFecha can read back and which is written to the database: day 5 of
// month 3 of 2024 gives 05/03/2024. textoDe prints the same date as 2024-03-05, so the two are not
// interchangeable.
std::string textoFecha(const Fecha& f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", f.dia, f.mes, f.anio);
    return buf;
}

std::string textoDe(const Valor& v) {
    switch (v.tipo()) {
        case Valor::Tipo::Nada: return "None";
        case Valor::Tipo::Booleano: return v.comoBool() ? "True" : "False";
        case Valor::Tipo::Entero: return textoEntero(v.comoEntero());
        case Valor::Tipo::Decimal: return numeros::textoDecimal(v.comoDecimal());
        case Valor::Tipo::Texto: return v.comoTexto();
        case Valor::Tipo::Bytes: return v.comoBytes().bytes;
        case Valor::Tipo::Fecha: {
            char buf[32];
            Fecha f = v.comoFecha();
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", f.anio, f.mes, f.dia);
            return buf;
        }
        case Valor::Tipo::Lista: return textoSecuencia(*v.comoLista(), "[", "]");
        case Valor::Tipo::Tupla: return textoSecuencia(*v.comoTupla().elementos, "(", ")");
        case Valor::Tipo::Mapa: {
            std::string r = "{";
            bool primero = true;
            for (const auto& [k, x] : *v.comoMapa()) {
                if (!primero) r += ", ";
                primero = false;
                r += reprTexto(k) + ": " + repr(x);
            }
            return r + "}";
        }
        case Valor::Tipo::Objeto: {
            const Objeto& o = *v.comoObjeto();
            std::string r = "<" + o.clase().modulo() + "." + o.clase().nombre() + " object";
            // The id is shown when it is an integer. It is read as a stored attribute, without the
            // class rules, so printing an object runs no computed attribute.
            if (auto id = o.atributoPropio("id"); id && id->esEntero()) r += " id=" + textoEntero(id->comoEntero());
            return r + ">";
        }
        case Valor::Tipo::Clase: return "<class '" + v.comoClase().modulo() + "." + v.comoClase().nombre() + "'>";
    }
    return "";
}

// Builds a new map in which the texts of the first level become bytes values holding the same
// UTF-8 bytes; nothing is re-encoded. Texts inside nested lists or maps stay texts, and the input
// map is not changed.
Valor encoded_dict(const Valor& in_dict) {
    if (!in_dict.esMapa()) throw ErrorAtributo("encoded_dict: el valor no es un mapa: " + repr(in_dict));
    auto nuevo = std::make_shared<Tabla>();
    for (const auto& [k, v] : *in_dict.comoMapa())
        nuevo->poner(k, v.esTexto() ? Valor(Bytes{v.comoTexto()}) : v);
    return Valor(nuevo);
}

// Turns stored bytes into UTF-8. Under UTF-8 they are checked and returned as they are. Under
// cp1252 a byte below 0x80 or from 0xA0 up is its own code point, so E9 becomes C3 A9, and the
// range between goes through the table, so 80 becomes E2 82 AC. Undefined bytes throw unless the
// caller asks for them to be dropped.
std::string decodificar(std::string_view bytes, std::string_view codificacion, bool omitirIndefinidos) {
    std::string c = minusculas(std::string(codificacion));
    if (c == "utf-8" || c == "utf8") {
        if (!esUtf8Valido(bytes)) throw ErrorCodificacion("Texto UTF-8 no válido");
        return std::string(bytes);
    }
    if (!esCp1252(codificacion)) throw ErrorCodificacion("Codificación desconocida: " + std::string(codificacion));
    std::string r;
    r.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) {
        if (b < 0x80 || b >= 0xA0) {
            anadirUtf8(r, b);
        } else if (char32_t cp = kCp1252Alto[b - 0x80]) {
            anadirUtf8(r, cp);
        } else if (!omitirIndefinidos) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "El byte 0x%02X no está definido en cp1252", b);
            throw ErrorCodificacion(buf);
        }
    }
    return r;
}

// The inverse of decodificar. It fails on text that is not valid UTF-8 and on a character the
// target encoding lacks, instead of substituting something, so nothing is lost silently on the way
// to the database.
std::string codificar(std::string_view texto, std::string_view codificacion) {
    std::string c = minusculas(std::string(codificacion));
    if (c == "utf-8" || c == "utf8") {
        if (!esUtf8Valido(texto)) throw ErrorCodificacion("Texto UTF-8 no válido");
        return std::string(texto);
    }
    if (!esCp1252(codificacion)) throw ErrorCodificacion("Codificación desconocida: " + std::string(codificacion));
    std::string r;
    r.reserve(texto.size());
    std::size_t i = 0;
    while (i < texto.size()) {
        auto cp = siguienteUtf8(texto, i);
        if (!cp) throw ErrorCodificacion("Texto UTF-8 no válido");
        // Code points 0x80..0x9F are deliberately not copied across: the bytes of that range mean
        // other characters in cp1252. They go to the table search, which does not hold them, and
        // end in the error.
        if (*cp < 0x80 || (*cp >= 0xA0 && *cp <= 0xFF)) {
            r += static_cast<char>(*cp);
            continue;
        }
        bool hallado = false;
        // The zero entries mark undefined bytes and are skipped, so they never count as a match. A
        // hit at index k gives byte 0x80 + k: the first entry, 0x20AC, becomes byte 0x80.
        for (int k = 0; k < 32; ++k)
            if (kCp1252Alto[k] && kCp1252Alto[k] == *cp) {
                r += static_cast<char>(0x80 + k);
                hallado = true;
                break;
            }
        if (!hallado) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "El carácter U+%04X no se puede codificar en cp1252", static_cast<unsigned>(*cp));
            throw ErrorCodificacion(buf);
        }
    }
    return r;
}

void fijarSalida(std::function<void(const std::string& linea)> salida) { salidaLineas() = std::move(salida); }

// Channel for problems that do not stop the work, such as a stored child that cannot be loaded.
// The line goes to the sink set with fijarSalida, or to standard output when there is none.
void escribirLinea(const std::string& linea) {
    if (salidaLineas()) salidaLineas()(linea);
    else std::cout << linea << std::endl;
}

// ==========================================================================================
// Classes.

struct HashTexto {
    using is_transparent = void;
    // Hashes a view, and the alias above marks the hash as transparent, so tables keyed by
    // std::string can be searched with a string_view without building a string. The standard
    // guarantees that equal string and view contents hash alike.
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The outcome of looking one name up along a class's chain, together with facts worked out later
// on demand. Entries live in the class's cache table; an unordered map does not move its elements
// when it grows, so pointers to them hold until the whole cache is renewed.
struct Resuelto {
    const Miembro* miembro = nullptr;
    const Clase* declarante = nullptr;
    // A field read (and written, unless it is a date) the common way: its value slot on objects of the
    // class that resolved it. -1 not yet known, 0 not such a field, 1 read only, 2 read and write.
    int campoSimple = -1;
    bool sinNombre = false;
    std::string ranura;
    bool ranuraDePadre = false;   // the slot's name holds "instanciaPadre" (an upward link when an object)
    // Where the name (or the field's slot) stood last time in an attribute table: objects of one class
    // mostly keep their attributes in the same order.
    std::size_t pista = 0;
    // The operation "validador_<name>" along the chain, looked up once.
    bool validadorBuscado = false;
    const Miembro* validador = nullptr;
};

// All of this is computed from the declarations of the class and its bases, each part when first
// asked for. It is thrown away as a whole when any class changes, so nothing here may be the sole
// copy of a fact.
struct Clase::Cache {
    std::uint64_t generacion = 0;
    std::unordered_map<std::string, Resuelto, HashTexto, std::equal_to<>> resueltos;
    std::unordered_map<const DescriptorBase*, std::optional<std::string>> ranuras;
    std::optional<std::vector<std::string>> nombresCampos;
    std::optional<std::vector<std::string>> camposUnicos;   // the same, each name once at its first place
    std::string inicioJson;                                   // {"className": ..., "classModuleName": ...
    std::vector<std::string> clavesJson;                      // ", \"<field>\": " per unique field
    std::vector<Resuelto*> resueltosJson;                     // the resolution of each unique field
    // The relation fields of the chain (nombresCampos order, repeats kept) with their descriptors.
    std::shared_ptr<const std::vector<std::pair<std::string, std::shared_ptr<DescriptorBase>>>> relaciones;
    std::unordered_set<std::string, HashTexto, std::equal_to<>> conjuntoCampos;
    bool campoConGuion = false;        // some field name begins with "_"
    int tieneValidadores = -1;         // -1 not yet known
    bool registroBuscado = false;
    Manager* registro = nullptr;
};

// One named attribute, holding either a value or a weak link to an object above it. A parent holds
// its children strongly through its list or attribute; the link back is weak so that the two do
// not keep each other alive.
struct Objeto::Atributo {
    std::string nombre;
    Valor valor;
    std::weak_ptr<Objeto> debil;
    bool esDebil = false;

    Valor leer() const {
        if (!esDebil) return valor;
        return Valor(debil.lock());
    }
};

// Gives the free functions of this file access to class caches and to the attribute list of
// objects. The cache is handed out as modifiable even from a constant class, since filling it does
// not change what the class declares.
struct AccesoInterno {
    static Clase::Cache& cache(const Clase& c) { return const_cast<Clase::Cache&>(c.cache()); }
    static void fijarClase(Objeto& o, const Clase* c) { o.clase_ = c; }
    // The value held under a plain attribute, without copying it; nullptr when absent or an upward link.
    static const Valor* referencia(const Objeto& o, std::string_view nombre, std::size_t* pista = nullptr);
    // The value of a name read through the class rules without copying it, when it is a field read the
    // common way or a plain attribute; nullptr otherwise (the caller then reads it with get).
    static const Valor* leerSinCopia(const Objeto& o, std::string_view nombre);
    static const Valor* leerSinCopia(const Objeto& o, std::string_view nombre, Resuelto& r);
    static Resuelto& resolverCampo(const Clase& c, std::string_view nombre);
    // Objeto::set for a name already resolved on the object's class.
    static void escribir(Objeto& o, std::string_view nombre, Valor valor);
    static void escribir(Objeto& o, std::string_view nombre, Valor valor, Resuelto& r);
};

namespace {
// An option of a descriptor. Descriptors of one kind keep their options in one order, so the place
// found last time (remembered per length of the name) is tried first.
template <std::size_t N>
const Valor& opcionRef(const Objeto& d, const char (&nombre)[N]) {
    static const Valor nada;
    static std::size_t pista = 0;
    const Valor* v = AccesoInterno::referencia(d, std::string_view(nombre, N - 1), &pista);
    return v ? *v : nada;
}
// An option that is absent reads as null, through one static value, so a reference can be returned
// in both cases. The reference points into the descriptor's attribute list and holds until that
// list changes.
const Valor& opcionRef(const Objeto& d, const char* nombre) {
    static const Valor nada;
    const Valor* v = AccesoInterno::referencia(d, nombre);
    return v ? *v : nada;
}
}  // namespace

namespace {
// Owner of all declared classes. They are never removed, so a class reference stays valid for the
// rest of the program; the second index finds a class by module and name together.
struct Registro {
    std::deque<std::unique_ptr<Clase>> clases;
    std::map<std::pair<std::string, std::string>, Clase*, std::less<>> porNombre;
};
Registro& registroClases() {
    static Registro r;
    return r;
}
}  // namespace

Clase::Clase(std::string nombre, std::string modulo, const Clase* base, Fabrica fabrica)
    : nombre_(std::move(nombre)), modulo_(std::move(modulo)), base_(base), fabrica_(std::move(fabrica)) {}

Clase::~Clase() = default;

// A pair of module and name can be declared once; a second attempt throws before anything is
// stored. Raising the declaration counter makes the class caches renew themselves at their next
// use.
Clase& Clase::registrar(std::string nombre, std::string modulo, const Clase* base, Fabrica fabrica) {
    Registro& r = registroClases();
    auto clave = std::make_pair(modulo, nombre);
    if (r.porNombre.count(clave))
        throw ErrorValor("La clase " + nombre + " del módulo " + modulo + " ya está declarada");
    r.clases.push_back(std::unique_ptr<Clase>(new Clase(nombre, modulo, base, std::move(fabrica))));
    Clase* c = r.clases.back().get();
    r.porNombre.emplace(std::move(clave), c);
    ++generacionDeclaraciones();
    return *c;
}

const Clase* Clase::buscarRegistrada(std::string_view modulo, std::string_view nombre) {
    Registro& r = registroClases();
    auto it = r.porNombre.find(std::make_pair(std::string(modulo), std::string(nombre)));
    return it == r.porNombre.end() ? nullptr : it->second;
}

// All the declaring methods end here. The counter is global, so a member added to a base class is
// also seen by derived classes that had already cached their look-ups. Returning the class lets
// declarations be chained.
Clase& Clase::declararMiembro(std::string nombre, Miembro m) {
    propias_.poner(nombre, std::move(m));
    ++generacionDeclaraciones();
    return *this;
}

// Declares the member "objects" with its own list of instances. Since it is looked up along the
// chain, a derived class that declares no register shares that of its nearest base that has one.
Clase& Clase::registro() {
    Miembro m;
    m.tipo = Miembro::Tipo::Registro;
    m.registro = std::make_shared<Manager>();
    return declararMiembro("objects", std::move(m));
}

Clase& Clase::campo(std::string nombre, std::shared_ptr<DescriptorBase> descriptor) {
    if (!descriptor) throw ErrorTipo("Descriptor nulo para " + nombre);
    Miembro m;
    m.tipo = Miembro::Tipo::Descriptor;
    m.descriptor = std::move(descriptor);
    return declararMiembro(std::move(nombre), std::move(m));
}

Clase& Clase::valor(std::string nombre, Valor v) {
    Miembro m;
    m.tipo = Miembro::Tipo::ValorClase;
    m.valor = std::move(v);
    return declararMiembro(std::move(nombre), std::move(m));
}

Clase& Clase::operacion(std::string nombre, Operacion op) {
    Miembro m;
    m.tipo = Miembro::Tipo::Operacion;
    m.operacion = std::move(op);
    return declararMiembro(std::move(nombre), std::move(m));
}

// Stores the check twice under "validador_<attribute>": as it is, for validation, which then needs
// no list value in between, and wrapped as an operation returning a list, so that it can also be
// called by name like the others.
Clase& Clase::validador(std::string_view atributo, Validador v) {
    Miembro m;
    m.tipo = Miembro::Tipo::Operacion;
    m.validador = v;
    m.operacion = [v](Model& o, const Nombrados& n) {
        auto lista = std::make_shared<std::vector<Valor>>();
        for (auto& t : v(o, n)) lista->push_back(Valor(std::move(t)));
        return Valor(lista);
    };
    return declararMiembro("validador_" + std::string(atributo), std::move(m));
}

Clase& Clase::calculado(std::string nombre, std::function<Valor(const Objeto&)> f) {
    Miembro m;
    m.tipo = Miembro::Tipo::Calculado;
    m.calculado = std::move(f);
    return declararMiembro(std::move(nombre), std::move(m));
}

bool Clase::esModelo() const {
    for (const Clase* c = this; c; c = c->base_)
        if (c == &Model::meta()) return true;
    return false;
}

// A class counts as derived from itself, because the walk starts at the class and not at its base.
bool Clase::derivaDe(const Clase& otra) const {
    for (const Clase* c = this; c; c = c->base_)
        if (c == &otra) return true;
    return false;
}

std::vector<const Clase*> Clase::cadena() const {
    std::vector<const Clase*> r;
    for (const Clase* c = this; c; c = c->base_) r.push_back(c);
    return r;
}

std::string Clase::textoCadena() const {
    std::string r = "(";
    for (const Clase* c = this; c; c = c->base_) {
        if (c != this) r += ", ";
        r += "<class '" + c->modulo_ + "." + c->nombre_ + "'>";
    }
    return r + ")";
}

const Clase::Cache& Clase::cache() const {
    if (!cache_) cache_ = std::make_unique<Cache>();
    // A stale stamp empties the whole cache instead of mending it. References taken from it before
    // are then dangling, so they have to be used up before anything that may declare a class or
    // member.
    if (cache_->generacion != generacionDeclaraciones()) {
        *cache_ = Cache{};
        cache_->generacion = generacionDeclaraciones();
    }
    return *cache_;
}

const Miembro* Clase::miembroPropio(std::string_view nombre) const { return propias_.buscar(nombre); }

namespace {
// Walks from the class to its bases and stops at the first declaration, so a derived class hides
// its base's member. Names found nowhere are stored too, with a null member, which makes later
// look-ups of plain attributes quick.
Resuelto& resolver(const Clase& clase, std::string_view nombre,
                   std::unordered_map<std::string, Resuelto, HashTexto, std::equal_to<>>& tabla) {
    auto it = tabla.find(nombre);
    if (it != tabla.end()) return it->second;
    Resuelto r;
    for (const Clase* c = &clase; c; c = c->base())
        if (const Miembro* m = c->miembroPropio(nombre)) {
            r.miembro = m;
            r.declarante = c;
            break;
        }
    return tabla.emplace(std::string(nombre), r).first->second;
}
}  // namespace

const Miembro* Clase::buscarMiembro(std::string_view nombre) const {
    auto& c = const_cast<Cache&>(cache());
    return resolver(*this, nombre, c.resueltos).miembro;
}

// The class of the chain where the name is declared, or null when no class declares it. It may be
// a base of this class.
const Clase* Clase::getClaseBaseDescriptor(std::string_view nombreDescriptor) const {
    auto& c = const_cast<Cache&>(cache());
    return resolver(*this, nombreDescriptor, c.resueltos).declarante;
}

// Reads a name on the class itself, with no object. A field gives its descriptor, a relation gives
// null and a class value gives the value. For the register, operations and computed attributes the
// answer is null; a name that is not declared throws.
Valor Clase::get(std::string_view nombre) const {
    const Miembro* m = buscarMiembro(nombre);
    if (!m) throw ErrorAtributo("La clase " + nombre_ + " no tiene el atributo '" + std::string(nombre) + "'");
    switch (m->tipo) {
        case Miembro::Tipo::Descriptor: return m->descriptor->leer(nullptr, *this);
        case Miembro::Tipo::ValorClase: return m->valor;
        default: return Valor();
    }
}

bool Clase::tieneRegistro() const {
    auto& c = const_cast<Cache&>(cache());
    // The flag tells "not looked up yet" from "looked up and absent", which a null pointer alone
    // could not. A member called "objects" that is not a register counts as having none.
    if (!c.registroBuscado) {
        c.registroBuscado = true;
        const Miembro* m = resolver(*this, "objects", c.resueltos).miembro;
        c.registro = m && m->tipo == Miembro::Tipo::Registro ? m->registro.get() : nullptr;
    }
    return c.registro != nullptr;
}

Manager& Clase::objects() const {
    if (!tieneRegistro())
        throw ErrorAtributo("La clase " + nombre_ + " no tiene el atributo 'objects'");
    // The cache can be read directly because tieneRegistro has just renewed it and filled this
    // pointer.
    return *cache_->registro;
}

// Field names of the class first, then those of each base in turn. A field redeclared in a derived
// class appears once per declaration; camposUnicos removes the repeats. The set of names and the
// underscore flag are filled in the same pass, so their readers call this first.
const std::vector<std::string>& Clase::nombresCampos() const {
    auto& c = const_cast<Cache&>(cache());
    if (!c.nombresCampos) {
        std::vector<std::string> r;
        for (const Clase* k = this; k; k = k->base_)
            for (const auto& [nombre, m] : k->propias_)
                if (m.tipo == Miembro::Tipo::Descriptor && esTipoDeDescriptor(m.descriptor->clase().nombre()))
                    r.push_back(nombre);
        c.conjuntoCampos = {r.begin(), r.end()};
        c.campoConGuion = std::any_of(r.begin(), r.end(), [](const std::string& n) { return !n.empty() && n[0] == '_'; });
        c.nombresCampos = std::move(r);
    }
    return *c.nombresCampos;
}

// A bare object: no id, no place in the register, no initial relation slots. Copies of whole
// object graphs use it so that they do not enter a register. The class is set afterwards because
// the factory's constructor may have left a default one.
std::shared_ptr<Objeto> Clase::instanciar() const {
    auto o = fabrica_();
    o->clase_ = this;
    return o;
}

std::shared_ptr<Model> Clase::crear(const Nombrados& valores) const {
    // Asking for the register first means that a class without one throws before any object has
    // been built.
    Manager& registro = objects();
    auto o = fabrica_();
    auto m = std::dynamic_pointer_cast<Model>(o);
    if (!m) throw ErrorTipo("La clase " + nombre_ + " no es un modelo");
    m->clase_ = this;
    // The id is taken before the object joins the list. The call also brings the register's
    // remembered maximum up to date, which the lines after the insertion then extend by one
    // object.
    std::int64_t id = registro.siguienteId();
    m->atributos_.reserve(nombresCampos().size() + 4);
    // Placed directly instead of through setAtributoPropio, which would raise the id counter and
    // force a full scan at each creation. The object is new, so no attribute of that name can
    // exist yet.
    m->atributos_.push_back(Objeto::Atributo{"id", Valor(id), {}, false});
    ListaModelos& lista = *registro.listadoObjetos;
    lista.push_back(m);
    // Keeps the remembered state in step with the list just extended. Without these four lines
    // siguienteId would find a different size and last element and scan the whole register again
    // for the next object.
    registro.cacheMax_ = std::max(registro.cacheMax_, id);
    registro.cacheTam_ = lista.size();
    registro.cacheUltimo_ = m.get();
    registro.cacheGeneracion_ = generacionIds();
    m->inicializaDescriptoresANone();
    // Given values go through the ordinary write rules and come last, so a relation replaces the
    // null slot left above. The object is already registered by then. A given "id" overrides the
    // assigned one and makes the next creation rescan for the maximum.
    for (const auto& [nombre, valor] : valores) m->set(nombre, valor);
    return m;
}

// Puts a new list in place of the old one instead of emptying it, so code still walking the
// previous list is not disturbed. With an empty register the ids start again at 1.
void Clase::reset() const { objects().listadoObjetos = std::make_shared<ListaModelos>(); }

// One match is returned, none leads to a new object that takes the criteria as its values, and
// several are an error because no choice between them would be justified.
std::shared_ptr<Model> Clase::getOrCreate(const Nombrados& criterios) const {
    auto encontrados = objects().filter(criterios);
    if (encontrados->size() == 1) return encontrados->front();
    if (encontrados->empty()) return crear(criterios);
    throw ErrorGeneral("Multiples intancias encontradas.");
}

// Covers the class's own relations, not inherited ones, as rows of field name, kind of relation
// and target class name. Sorting by name makes the result independent of the order of declaration.
std::vector<std::vector<std::string>> Clase::listaDescriptoresClase() const {
    std::vector<std::vector<std::string>> r;
    for (const auto& [nombre, m] : propias_)
        if (m.tipo == Miembro::Tipo::Descriptor && esRelacion(*m.descriptor)) {
            Valor modelo = m.descriptor->opcion("model");
            r.push_back({nombre, m.descriptor->clase().nombre(), modelo.esClase() ? modelo.comoClase().nombre() : "NoneType"});
        }
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return r;
}

void Clase::imprimeInstanciasClase(std::string_view separador) const {
    auto primero = objects().first();
    if (!primero) {
        escribirLinea(nombre_ + ": Tabla vacía");
        return;
    }
    // The columns are those of the first object, and the heading and all the rows use that same
    // list. An empty register prints a single line saying so.
    auto nombres = primero->getNombresAtributosInstancia();
    std::string cabecera;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (i) cabecera += separador;
        cabecera += nombres[i];
    }
    escribirLinea(cabecera);
    const auto registro = objects().all();   // held: a read below may replace the register
    for (const auto& o : *registro) {
        std::string linea;
        bool primeraColumna = true;
        for (const auto& n : nombres) {
            if (n.empty() || !o->tieneAtributo(n)) continue;
            if (!primeraColumna) linea += separador;
            primeraColumna = false;
            linea += textoDe(*o->atributoPropio(n));
        }
        escribirLinea(linea);
    }
}

// ==========================================================================================
// Objects.


Objeto::Objeto() : clase_(&claseObjeto()) {}
Objeto::~Objeto() = default;

namespace {
template <class V>
auto* buscarAtributo(V& atributos, std::string_view nombre) {
    for (auto& a : atributos)
        if (a.nombre == nombre) return &a;
    return static_cast<decltype(&atributos[0])>(nullptr);
}
}  // namespace

bool Objeto::tieneAtributo(std::string_view nombre) const { return buscarAtributo(atributos_, nombre) != nullptr; }

// Reads what the object itself holds, without descriptors, computed attributes or class values. A
// missing attribute gives nullopt, which is different from one that is present and null.
std::optional<Valor> Objeto::atributoPropio(std::string_view nombre) const {
    if (auto* a = buscarAtributo(atributos_, nombre)) return a->leer();
    return std::nullopt;
}

// Writes straight into the attribute list without consulting the class. New names go to the end,
// so listings show attributes in the order they were first written.
void Objeto::setAtributoPropio(std::string_view nombre, Valor valor) {
    Atributo* a = buscarAtributo(atributos_, nombre);
    if (!a) {
        atributos_.push_back(Atributo{std::string(nombre), Valor(), {}, false});
        a = &atributos_.back();
    }
    if (nombre == "id") ++generacionIds();
    // An object stored under a name containing "instanciaPadre" is held weakly, so something else
    // has to keep it alive. Any other value makes the attribute an ordinary one again, and the
    // unused half is cleared so that it does not hold on to an old value.
    if (valor.esObjeto() && contiene(nombre, "instanciaPadre")) {
        a->debil = valor.comoObjeto();
        a->esDebil = true;
        a->valor = Valor();
    } else {
        a->debil.reset();
        a->esDebil = false;
        a->valor = std::move(valor);
    }
}

// Returns false when there is nothing to remove. Later attributes move down one place; remembered
// positions may then be off, which does no harm because each is checked against the name before
// use.
bool Objeto::quitarAtributoPropio(std::string_view nombre) {
    for (auto it = atributos_.begin(); it != atributos_.end(); ++it)
        if (it->nombre == nombre) {
            atributos_.erase(it);
            return true;
        }
    return false;
}

std::vector<std::string> Objeto::nombresAtributosPropios() const {
    std::vector<std::string> r;
    r.reserve(atributos_.size());
    for (const auto& a : atributos_) r.push_back(a.nombre);
    return r;
}

namespace {
[[noreturn]] void sinAtributo(const Objeto& o, std::string_view nombre) {
    throw ErrorAtributo("El objeto " + o.clase().nombre() + " no tiene el atributo '" + std::string(nombre) + "'");
}
}  // namespace

namespace {
template <class V>
auto* buscarConPista(V& atributos, std::string_view nombre, std::size_t& pista) {
    // The remembered place is a guess, tested by bounds and by name before it is trusted. A wrong
    // one costs a scan of the list and is corrected when the name is found.
    if (pista < atributos.size() && atributos[pista].nombre == nombre) return &atributos[pista];
    for (std::size_t i = 0; i < atributos.size(); ++i)
        if (atributos[i].nombre == nombre) {
            pista = i;
            return &atributos[i];
        }
    return static_cast<decltype(&atributos[0])>(nullptr);
}

// Tests the exact type on purpose. A class derived from one of these fields might read in its own
// way, so it must go through its leer method and not through the short cut. Relations are not
// listed for the same reason.
bool lecturaComun(const DescriptorBase& d) {
    const std::type_info& t = typeid(d);
    return t == typeid(Descriptor) || t == typeid(FloatField) || t == typeid(IntegerField) || t == typeid(CharField) ||
           t == typeid(BooleanField) || t == typeid(ListField) || t == typeid(ChoiceField) || t == typeid(DateField);
}
}  // namespace

Resuelto& AccesoInterno::resolverCampo(const Clase& c, std::string_view nombre) {
    Resuelto& r = resolver(c, nombre, cache(c).resueltos);
    // First request for this name on this class: decides whether reads and writes may go straight
    // to the slot. A date gets 1, as its write turns text into a date and cannot be skipped; the
    // other common fields get 2.
    if (r.campoSimple < 0) {
        r.campoSimple = 0;
        if (r.miembro && r.miembro->tipo == Miembro::Tipo::Descriptor && lecturaComun(*r.miembro->descriptor)) {
            const DescriptorBase& d = *r.miembro->descriptor;
            r.campoSimple = typeid(d) == typeid(DateField) ? 1 : 2;
            auto n = r.miembro->descriptor->snoop_name(c);
            r.sinNombre = !n;
            if (n) r.ranura = "_" + *n;
            r.ranuraDePadre = contiene(r.ranura, "instanciaPadre");
        }
    }
    return r;
}

// Returns null for an upward link as well as for a missing attribute, because a weak link has no
// stored value that could be pointed at.
const Valor* AccesoInterno::referencia(const Objeto& o, std::string_view nombre, std::size_t* pista) {
    std::size_t local = 0;
    const Objeto::Atributo* a = buscarConPista(o.atributos_, nombre, pista ? *pista : local);
    return a && !a->esDebil ? &a->valor : nullptr;
}

const Valor* AccesoInterno::leerSinCopia(const Objeto& o, std::string_view nombre) {
    return leerSinCopia(o, nombre, resolverCampo(*o.clase_, nombre));
}

// Gives a pointer into the object or its descriptor, good until either one's attributes change. A
// null answer does not mean the attribute is missing: it tells the caller to use get, which
// handles links, relations, computed attributes and class values.
const Valor* AccesoInterno::leerSinCopia(const Objeto& o, std::string_view nombre, Resuelto& r) {
    if (r.campoSimple > 0) {
        if (r.sinNombre) return nullptr;
        if (auto* a = buscarConPista(o.atributos_, r.ranura, r.pista)) return a->esDebil ? nullptr : &a->valor;
        // The field has not been written on this object, so the descriptor's default stands in for
        // it.
        return &opcionRef(*r.miembro->descriptor, "val");
    }
    if (r.miembro && (r.miembro->tipo == Miembro::Tipo::Descriptor || r.miembro->tipo == Miembro::Tipo::Calculado))
        return nullptr;
    return referencia(o, nombre, &r.pista);
}

// Order of precedence: fields and computed attributes first, then the object's own attribute, then
// the class value. So an "encoding" written on one object hides the class's. The register and
// operations read as null, and an unknown name throws.
Valor Objeto::get(std::string_view nombre) const {
    Resuelto& r = AccesoInterno::resolverCampo(*clase_, nombre);
    const Miembro* m = r.miembro;
    if (m) {
        if (r.campoSimple > 0) {
            if (r.sinNombre) throw ErrorTipo("El descriptor no es miembro de la clase " + clase_->nombre());
            if (auto* a = buscarConPista(atributos_, r.ranura, r.pista)) return a->leer();
            return opcionRef(*m->descriptor, "val");
        }
        if (m->tipo == Miembro::Tipo::Descriptor) return m->descriptor->leer(this, *clase_);
        if (m->tipo == Miembro::Tipo::Calculado) return m->calculado(*this);
    }
    if (auto* a = buscarConPista(atributos_, nombre, r.pista)) return a->leer();
    if (m) {
        if (m->tipo == Miembro::Tipo::ValorClase) return m->valor;
        return Valor();
    }
    sinAtributo(*this, nombre);
}

void Objeto::set(std::string_view nombre, Valor valor) { AccesoInterno::escribir(*this, nombre, std::move(valor)); }

void AccesoInterno::escribir(Objeto& o, std::string_view nombre, Valor valor) {
    escribir(o, nombre, std::move(valor), resolverCampo(*o.clase_, nombre));
}

// The write side of get. Common fields go to their slot, relations and dates through their
// descriptor, computed attributes are refused, and the rest becomes an attribute of the object.
// Writing the name of a class value therefore affects this object and leaves the class alone.
void AccesoInterno::escribir(Objeto& o, std::string_view nombre, Valor valor, Resuelto& r) {
    auto& atributos_ = o.atributos_;
    const Miembro* m = r.miembro;
    if (r.campoSimple == 2 && !r.sinNombre) {
        auto* a = buscarConPista(atributos_, r.ranura, r.pista);
        // Quick path for replacing one plain value by another. Objects are excluded because
        // storing one may call for a weak link, and that decision belongs to setAtributoPropio.
        if (a && !a->esDebil && !valor.esObjeto()) {
            a->valor = std::move(valor);
            return;
        }
        if (!a && !(valor.esObjeto() && r.ranuraDePadre)) {   // a new plain slot (never "id")
            // The new slot will stand at the current end of the list, so the hint is set before
            // the insertion, while the size still equals that index.
            r.pista = atributos_.size();
            atributos_.push_back(Objeto::Atributo{r.ranura, std::move(valor), {}, false});
            return;
        }
        o.setAtributoPropio(r.ranura, std::move(valor));
        return;
    }
    if (m && m->tipo == Miembro::Tipo::Descriptor) {
        m->descriptor->escribir(o, valor);
        return;
    }
    if (m && m->tipo == Miembro::Tipo::Calculado)
        throw ErrorAtributo("El atributo '" + std::string(nombre) + "' es de solo lectura");
    o.setAtributoPropio(nombre, std::move(valor));
}

// Removing a field is left to its descriptor: an ordinary field refuses with ErrorAtributo, while
// a relation takes the object out of its parent. For class values and operations just an attribute
// held by the object itself can be removed.
void Objeto::quitarAtributo(std::string_view nombre) {
    const Miembro* m = clase_->buscarMiembro(nombre);
    if (m && m->tipo == Miembro::Tipo::Descriptor) {
        m->descriptor->borrar(*this);
        return;
    }
    if (m && m->tipo == Miembro::Tipo::Calculado)
        throw ErrorAtributo("El atributo '" + std::string(nombre) + "' no se puede borrar");
    if (!quitarAtributoPropio(nombre)) sinAtributo(*this, nombre);
}

bool Objeto::tiene(std::string_view nombre) const {
    if (clase_->buscarMiembro(nombre)) return true;
    return tieneAtributo(nombre);
}

bool Objeto::ofrece(std::string_view operacion) const {
    const Miembro* m = clase_->buscarMiembro(operacion);
    // An operation declared with an empty function is a name without a body. It counts as existing
    // for tiene, but not as something that can be called.
    return m && m->tipo == Miembro::Tipo::Operacion && m->operacion;
}

Valor Objeto::llamar(std::string_view operacion, const Nombrados& nombrados) {
    const Miembro* m = clase_->buscarMiembro(operacion);
    // Calling an operation with an empty function fails in the same way as calling a name that
    // does not exist.
    if (!m || m->tipo != Miembro::Tipo::Operacion || !m->operacion) sinAtributo(*this, operacion);
    auto* modelo = dynamic_cast<Model*>(this);
    if (!modelo) throw ErrorTipo("La operación '" + std::string(operacion) + "' necesita un modelo");
    return m->operacion(*modelo, nombrados);
}

std::string Objeto::getTexto(std::string_view nombre) const { return get(nombre).comoTexto(); }
double Objeto::getDecimal(std::string_view nombre) const { return get(nombre).numero(); }
std::int64_t Objeto::getEntero(std::string_view nombre) const { return get(nombre).comoEntero(); }
bool Objeto::getBool(std::string_view nombre) const { return get(nombre).comoBool(); }
// A null attribute gives a null pointer, here and in getObjeto, while a value of the wrong kind
// throws. The list returned is the object's own and not a copy, so changes to it are changes to
// the object.
Lista Objeto::getLista(std::string_view nombre) const {
    Valor v = get(nombre);
    return v.esNada() ? nullptr : v.comoLista();
}
RefObjeto Objeto::getObjeto(std::string_view nombre) const {
    Valor v = get(nombre);
    return v.esNada() ? nullptr : v.comoObjeto();
}

// Keeps another object alive as long as this one. duplicar needs it for copied parents, to which
// the copy has only a weak link.
void Objeto::retener(RefObjeto o) {
    if (o) retenidos_.push_back(std::move(o));
}

// ==========================================================================================
// Managers.

Manager::Manager() : listadoObjetos(std::make_shared<ListaModelos>()) {}

std::shared_ptr<Model> Manager::first() const {
    return listadoObjetos->empty() ? nullptr : listadoObjetos->front();
}

// Unlike first, which returns null on an empty register, this throws.
std::shared_ptr<Model> Manager::last() const {
    if (listadoObjetos->empty()) throw ErrorIndice("list index out of range");
    return listadoObjetos->back();
}

// One more than the greatest numeric id in the register. Ids 3, 7 and 5 give 8, and an empty
// register gives 1. The maximum is remembered so that creating many objects in a row does not scan
// the list for each of them.
std::int64_t Manager::siguienteId() const {
    const ListaModelos& l = *listadoObjetos;
    if (l.empty()) {
        cacheMax_ = 0;
        cacheTam_ = 0;
        cacheUltimo_ = nullptr;
        cacheLista_ = &l;
        cacheGeneracion_ = generacionIds();
        return 1;
    }
    // The remembered maximum holds while it is the same list, of the same size, with the same last
    // object and with no id written since. A reset changes the first, an insertion or removal the
    // second, and an id set by hand the last.
    bool valida = cacheLista_ == &l && cacheTam_ == l.size() && cacheUltimo_ == l.back().get() &&
                  cacheGeneracion_ == generacionIds();
    if (!valida) {
        std::int64_t maximo = 0;
        bool alguno = false;
        for (const auto& o : l) {
            auto id = o->atributoPropio("id");
            if (!id || !id->esNumero()) continue;
            // A decimal id is rounded down, so 7.9 counts as 7 and the next id is 8. Ids that are
            // not numbers are skipped. The flag lets the first numeric id replace the initial 0,
            // so negative ids also give their true maximum.
            auto v = id->esDecimal() ? static_cast<std::int64_t>(std::floor(id->numero())) : static_cast<std::int64_t>(id->numero());
            if (!alguno || v > maximo) maximo = v;
            alguno = true;
        }
        cacheMax_ = maximo;
        cacheTam_ = l.size();
        cacheUltimo_ = l.back().get();
        cacheLista_ = &l;
        cacheGeneracion_ = generacionIds();
    }
    return cacheMax_ + 1;
}

// Narrows the register one criterion at a time, so an object has to meet them all. Without
// criteria the result is the live register list itself, and changing it changes the register; with
// criteria it is a new list. An object that lacks a named attribute makes the search throw.
std::shared_ptr<ListaModelos> Manager::filter(const Nombrados& criterios) const {
    if (criterios.empty()) return listadoObjetos;
    auto actual = listadoObjetos;
    for (const auto& [nombre, buscado] : criterios) {
        // Bytes are taken as cp1252 and turned into UTF-8, since bytes outside ASCII never equal a
        // text. Undefined bytes are dropped here instead of failing the search.
        Valor deseado = buscado.esBytes() ? Valor(decodificar(buscado.comoBytes().bytes, "cp1252", true)) : buscado;
        auto nuevo = std::make_shared<ListaModelos>();
        for (const auto& o : *actual)
            if (o->get(nombre) == deseado) nuevo->push_back(o);
        actual = nuevo;
    }
    return actual;
}

// No match gives null and more than one throws, so a caller that gets an object knows it was the
// sole match.
std::shared_ptr<Model> Manager::get(const Nombrados& criterios) const {
    auto r = filter(criterios);
    if (r->size() > 1) throw ErrorGeneral("Se han encontrado múltiples objetos");
    return r->empty() ? nullptr : r->front();
}

// ==========================================================================================
// Descriptors.

void DescriptorBase::borrar(Objeto& objeto) const {
    (void)objeto;
    throw ErrorAtributo("Un campo no se puede borrar");
}

std::vector<std::string> DescriptorBase::getListaErrores(const Valor& val) const {
    (void)val;
    return {};
}

// Finds the name under which a class reaches this descriptor. The cache keeps the slot form, so
// the leading underscore is cut off again on the way out. A failed search is remembered as well,
// and relations give nullopt because they name their slots themselves.
std::optional<std::string> DescriptorBase::snoop_name(const Clase& owner) const {
    auto& c = AccesoInterno::cache(owner);
    auto it = c.ranuras.find(this);
    if (it != c.ranuras.end()) {
        if (!it->second) return std::nullopt;
        return it->second->substr(1);
    }
    // The set sorts the names and so makes the choice definite: a descriptor declared as both "b"
    // and "a" gets the slot "_a", and both names share it. Each name is then resolved from the
    // class, so a declaration hidden by a derived class does not count.
    std::set<std::string> nombres;
    for (const Clase* k = &owner; k; k = k->base())
        for (const auto& [nombre, m] : k->declaraciones()) nombres.insert(nombre);
    std::optional<std::string> hallado;
    for (const auto& n : nombres) {
        const Miembro* m = owner.buscarMiembro(n);
        if (m && m->tipo == Miembro::Tipo::Descriptor && m->descriptor.get() == this && !esRelacion(*this)) {
            hallado = n;
            break;
        }
    }
    c.ranuras.emplace(this, hallado ? std::optional<std::string>("_" + *hallado) : std::nullopt);
    return hallado;
}

Valor DescriptorBase::opcion(std::string_view nombre) const {
    auto v = atributoPropio(nombre);
    return v ? *v : Valor();
}

namespace {
// The value slot "_<name>" of a field on objects of class `via`; ErrorTipo when the descriptor has no name.
const std::string& ranura(const DescriptorBase& d, const Clase& via) {
    auto& c = AccesoInterno::cache(via);
    auto it = c.ranuras.find(&d);
    if (it == c.ranuras.end()) {
        // Called for its side effect: it leaves the slot, or the fact that there is none, in the
        // table that is read next.
        d.snoop_name(via);
        it = c.ranuras.find(&d);
    }
    if (!it->second) throw ErrorTipo("El descriptor no es miembro de la clase " + via.nombre());
    return *it->second;
}
}  // namespace

// Naming the base in the call makes the base class register first. An operation with an empty
// function merely gives the name a member: tiene finds it, ofrece says no and reading it gives
// null. The field classes below declare their operations in this way.
Clase& Descriptor::meta() {
    static Clase& c = Clase::declarar<Descriptor>("Descriptor", kModuloLibreria, &Model::meta())
                          .operacion("snoop_name", {});
    return c;
}

std::shared_ptr<Descriptor> Descriptor::crear(const Nombrados& opciones) {
    auto d = std::make_shared<Descriptor>();
    // The class is fixed before the options are applied, because the check of options quotes the
    // class's name when it refuses one.
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones, {{"default", Valor()}, {"name", Valor("var")}});
    return d;
}

Valor Descriptor::leer(const Objeto* objeto, const Clase& via) const {
    // Read on the class and not on an object, a field yields its own descriptor. shared_from_this
    // needs the descriptor to be owned by a shared pointer, as the crear methods make it.
    if (!objeto) return Valor(std::const_pointer_cast<Objeto>(shared_from_this()));
    const std::string& r = ranura(*this, via);
    if (auto v = objeto->atributoPropio(r)) return *v;
    return opcion("val");
}

void Descriptor::escribir(Objeto& objeto, const Valor& valor) const {
    objeto.setAtributoPropio(ranura(*this, objeto.clase()), valor);
}

// ---- FloatField / IntegerField -----------------------------------------------------------

Clase& FloatField::meta() {
    static Clase& c = Clase::declarar<FloatField>("FloatField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {})
                          .operacion("getErrorVariableVacia", {})
                          .operacion("getErrorTipoVariable", {})
                          .operacion("getErrorValorMin", {})
                          .operacion("getErrorValorMax", {})
                          .operacion("getErrorValorMinNoPuedeSerIgual", {})
                          .operacion("getErrorValorMaxNoPuedeSerIgual", {});
    return c;
}

// Shared with IntegerField, so both kinds take the same options. "min" and "max" admit the bound
// itself; the two longer names are strict bounds that exclude it.
void FloatField::iniciar(FloatField& f, const Nombrados& opciones) {
    aplicarOpciones(f, opciones,
                    {{"default", Valor()},
                     {"verbose_name", Valor()},
                     {"min", Valor()},
                     {"max", Valor()},
                     {"minNoPuedeSerIgual", Valor()},
                     {"maxNoPuedeSerIgual", Valor()},
                     {"required", Valor(false)}});
}

std::shared_ptr<FloatField> FloatField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<FloatField>();
    AccesoInterno::fijarClase(*d, &meta());
    iniciar(*d, opciones);
    return d;
}

std::vector<std::string> FloatField::getErrorVariableVacia(const Valor&) const {
    if (verdadero(opcionRef(*this, "required"))) return {kObligatorio};
    return {};
}

// An integer is not taken as a decimal: 3.0 passes and 3 gives the message. The value is checked
// as stored, with no conversion.
std::optional<std::string> FloatField::getErrorTipoVariable(const Valor& val) const {
    if (val.esDecimal()) return std::nullopt;
    return "El campo tiene que ser un número decimal";
}

namespace {
// A bound left null is not checked. A bound or value that is not a number throws instead of giving
// a message, since that is a mistake in the declaration and not in the data. With min 5 and value
// 4, the test 4 < 5 holds and the message ends in "igual a 5".
std::optional<std::string> comprobarCota(const Valor& cota, const char* opcion, const Valor& val,
                                         const char* mensaje, bool (*falla)(double, double)) {
    if (cota.esNada()) return std::nullopt;
    if (!cota.esNumero() || !val.esNumero()) throw ErrorTipo(std::string("Cota no numérica: ") + opcion);
    if (falla(val.numero(), cota.numero())) return reemplazar(mensaje, "{0}", textoDe(cota));
    return std::nullopt;
}
}  // namespace

std::optional<std::string> FloatField::getErrorValorMin(const Valor& val) const {
    return comprobarCota(opcionRef(*this, "min"), "min", val, "El valor debe ser superior o igual a {0}",
                         [](double v, double c) { return v < c; });
}
std::optional<std::string> FloatField::getErrorValorMax(const Valor& val) const {
    return comprobarCota(opcionRef(*this, "max"), "max", val, "El valor debe ser inferior o igual a {0}",
                         [](double v, double c) { return v > c; });
}
std::optional<std::string> FloatField::getErrorValorMinNoPuedeSerIgual(const Valor& val) const {
    return comprobarCota(opcionRef(*this, "minNoPuedeSerIgual"), "minNoPuedeSerIgual", val, "El valor debe ser superior a {0}",
                         [](double v, double c) { return v <= c; });
}
std::optional<std::string> FloatField::getErrorValorMaxNoPuedeSerIgual(const Valor& val) const {
    return comprobarCota(opcionRef(*this, "maxNoPuedeSerIgual"), "maxNoPuedeSerIgual", val, "El valor debe ser inferior a {0}",
                         [](double v, double c) { return v >= c; });
}

// A null value can only break "required". A wrong type ends the check, because the bound tests
// would throw on something that is not a number. The bounds are then all tested, so with min and
// minNoPuedeSerIgual both at 10 the value 9 gives two messages.
std::vector<std::string> FloatField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return getErrorVariableVacia(val);
    if (auto e = getErrorTipoVariable(val)) return {*e};
    std::vector<std::string> r;
    for (auto e : {getErrorValorMin(val), getErrorValorMax(val), getErrorValorMinNoPuedeSerIgual(val),
                   getErrorValorMaxNoPuedeSerIgual(val)})
        if (e) r.push_back(*e);
    return r;
}

Clase& IntegerField::meta() {
    static Clase& c = Clase::declarar<IntegerField>("IntegerField", kModuloLibreria, &FloatField::meta())
                          .operacion("getErrorTipoVariable", {});
    return c;
}

std::shared_ptr<IntegerField> IntegerField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<IntegerField>();
    AccesoInterno::fijarClase(*d, &meta());
    iniciar(*d, opciones);
    return d;
}

// The options and bounds are those of FloatField and the type test alone differs: 3 passes here
// and 3.0 does not.
std::optional<std::string> IntegerField::getErrorTipoVariable(const Valor& val) const {
    if (val.esEntero()) return std::nullopt;
    return "El campo tiene que ser un número entero";
}

// ---- CharField ---------------------------------------------------------------------------

Clase& CharField::meta() {
    static Clase& c = Clase::declarar<CharField>("CharField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<CharField> CharField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<CharField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones,
                    {{"default", Valor()},
                     {"verbose_name", Valor()},
                     {"max_length", Valor()},
                     {"required", Valor(false)},
                     {"unico", Valor(false)},
                     {"is_email", Valor(false)}});
    return d;
}

namespace {
bool formaEmail(const std::string& texto) {
    static const std::regex patron("[A-Za-z0-9.%+-]+@[A-Za-z0-9.-]+.[A-Za-z]{2,}");
    if (std::regex_match(texto, patron)) return true;
    // One line break at the very end is tolerated; the rest must match the pattern in full. The
    // compiled pattern is static because building a regular expression is costly compared with
    // using it.
    return !texto.empty() && texto.back() == '\n' && std::regex_match(texto.substr(0, texto.size() - 1), patron);
}
}  // namespace

// Tests run from coarse to fine and the first failure is the single message. With is_email set, an
// empty text already fails on its form, even if the field is not required. Bytes may pass the form
// test but still stop at the type test. The "unico" option is not looked at here, as it needs the
// register.
std::vector<std::string> CharField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    if (verdadero(opcionRef(*this, "is_email"))) {
        if (!val.esTexto() && !val.esBytes()) return {"El campo tiene que ser unicode"};
        if (!formaEmail(val.esTexto() ? val.comoTexto() : val.comoBytes().bytes))
            return {"El campo tiene que tener formato email"};
    }
    if (!val.esTexto()) return {"El campo tiene que ser unicode"};
    if (val.comoTexto().empty() && verdadero(opcionRef(*this, "required"))) return {kObligatorio};
    const Valor& max = opcionRef(*this, "max_length");
    // The length is counted in code points: "señal" takes six bytes but passes a limit of 5. A
    // limit that is not an integer, null included, sets none.
    if (max.esEntero() && static_cast<std::int64_t>(longitudUtf8(val.comoTexto())) > max.comoEntero())
        return {reemplazar("El campo no puede tener más de {numeroCaracteres} caracteres", "{numeroCaracteres}",
                           textoDe(max))};
    return {};
}

// ---- BooleanField / ListField / ChoiceField ----------------------------------------------

Clase& BooleanField::meta() {
    static Clase& c = Clase::declarar<BooleanField>("BooleanField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<BooleanField> BooleanField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<BooleanField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones, {{"default", Valor()}, {"verbose_name", Valor()}, {"required", Valor(false)}});
    return d;
}

std::vector<std::string> BooleanField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    if (!val.esBool()) return {"El campo tiene que ser de tipo boolean"};
    return {};
}

Clase& ListField::meta() {
    static Clase& c = Clase::declarar<ListField>("ListField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<ListField> ListField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<ListField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones,
                    {{"default", Valor()}, {"verbose_name", Valor()}, {"max_length", Valor()}, {"required", Valor(false)}});
    return d;
}

// A required list must be present and not empty. The limit is inclusive, so with max_length 3 a
// list of three passes and one of four fails. A limit that is not a number throws, as a mistake in
// the declaration.
std::vector<std::string> ListField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    if (!val.esLista()) return {"El campo tiene que ser de tipo una lista"};
    const auto& l = *val.comoLista();
    if (l.empty() && verdadero(opcionRef(*this, "required"))) return {kObligatorio};
    const Valor& max = opcionRef(*this, "max_length");
    if (!max.esNada()) {
        if (!max.esNumero()) throw ErrorTipo("max_length no numérico");
        if (static_cast<double>(l.size()) > max.numero())
            return {reemplazar("La lista no puede tener más de {longitudMaxima} elementos", "{longitudMaxima}",
                               textoDe(max))};
    }
    return {};
}

Clase& ChoiceField::meta() {
    static Clase& c = Clase::declarar<ChoiceField>("ChoiceField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<ChoiceField> ChoiceField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<ChoiceField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones,
                    {{"default", Valor()}, {"verbose_name", Valor()}, {"choices", Valor()}, {"required", Valor(false)}});
    return d;
}

// Without choices any value is accepted. A list or tuple is searched by its elements and a map by
// its names, not its values; any other kind is taken as the single allowed value. Equality crosses
// number kinds, so the choice 1 also admits 1.0 and true.
std::vector<std::string> ChoiceField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    const Valor& opciones = opcionRef(*this, "choices");
    if (opciones.esNada()) return {};
    bool hallado = false;
    if (opciones.esLista()) {
        for (const auto& e : *opciones.comoLista()) hallado = hallado || e == val;
    } else if (opciones.esTupla()) {
        for (const auto& e : *opciones.comoTupla().elementos) hallado = hallado || e == val;
    } else if (opciones.esMapa()) {
        for (const auto& [k, v] : *opciones.comoMapa()) hallado = hallado || Valor(k) == val;
    } else {
        hallado = opciones == val;
    }
    if (!hallado) return {"El campo no es válido"};
    return {};
}

// ---- DateField ---------------------------------------------------------------------------

Clase& DateField::meta() {
    static Clase& c = Clase::declarar<DateField>("DateField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<DateField> DateField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<DateField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones,
                    {{"default", Valor()}, {"verbose_name", Valor()}, {"min", Valor()}, {"max", Valor()}, {"required", Valor(false)}});
    return d;
}

// Accepts a date, null or a text such as 5/3/2024, and keeps a date in the slot, so readers never
// meet the text form. The text is parsed before the slot is touched: a bad one throws and leaves
// the old value. This conversion is why dates are excluded from the direct write path.
void DateField::escribir(Objeto& objeto, const Valor& valor) const {
    const std::string& r = ranura(*this, objeto.clase());
    if (valor.esFecha() || valor.esNada()) {
        objeto.setAtributoPropio(r, valor);
        return;
    }
    if (valor.esTexto() || valor.esBytes()) {
        const std::string& t = valor.esTexto() ? valor.comoTexto() : valor.comoBytes().bytes;
        auto f = leerFecha(t);
        if (!f) throw ErrorValor("time data " + reprTexto(t) + " does not match format '%d/%m/%Y'");
        objeto.setAtributoPropio(r, Valor(*f));
        return;
    }
    throw ErrorTipo("Una fecha se escribe como fecha o como texto día/mes/año, no como " + repr(valor));
}

// Both bounds admit the bound day itself. Each is tested on its own, so a value can collect two
// messages when min is later than max. A bound that is not a date throws, since it is a mistake in
// the declaration.
std::vector<std::string> DateField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    if (!val.esFecha()) return {"El campo tiene que ser datetime.date"};
    std::vector<std::string> r;
    const Valor& min = opcionRef(*this, "min");
    const Valor& max = opcionRef(*this, "max");
    if (!min.esNada()) {
        if (!min.esFecha()) throw ErrorTipo("La cota min de una fecha tiene que ser una fecha");
        if (val.comoFecha() < min.comoFecha())
            r.push_back("La fecha no puede ser anterior a " + textoFecha(min.comoFecha()));
    }
    if (!max.esNada()) {
        if (!max.esFecha()) throw ErrorTipo("La cota max de una fecha tiene que ser una fecha");
        if (val.comoFecha() > max.comoFecha())
            r.push_back("La fecha no puede ser posterior a " + textoFecha(max.comoFecha()));
    }
    return r;
}

// ---- Relations ---------------------------------------------------------------------------

namespace {
// Target class of a relation. It throws when "model" is not a class, so a relation created without
// it fails here at first use and not when it is declared.
const Clase& modeloDe(const DescriptorBase& d) {
    Valor m = d.opcion("model");
    if (!m.esClase()) throw ErrorAtributo("La relación no tiene 'model'");
    return m.comoClase();
}

// The parent as an object that accepts attributes by name.
Objeto& padreObjeto(const Valor& instanciaPadre) {
    if (!instanciaPadre.esObjeto()) throw ErrorAtributo("El valor " + repr(instanciaPadre) + " no admite atributos");
    return *instanciaPadre.comoObjeto();
}

std::string textoOpcion(const DescriptorBase& d, const char* nombre) {
    Valor v = d.opcion(nombre);
    if (v.esTexto()) return v.comoTexto();
    if (v.esBytes()) return v.comoBytes().bytes;
    if (v.esNada()) return "";
    return textoDe(v);
}

// Looks for the very same object, not an equal one, and passes over elements that are not objects.
bool listaContiene(const std::vector<Valor>& l, const Objeto* o) {
    for (const auto& e : l)
        if (e.esObjeto() && e.comoObjeto().get() == o) return true;
    return false;
}
}  // namespace

// Relations are models with a register of their own, so each declared foreign key receives an id.
// nombreRanura builds on that id.
Clase& ForeignKey::meta() {
    static Clase& c = Clase::declarar<ForeignKey>("ForeignKey", kModuloLibreria, &Model::meta()).registro();
    return c;
}

std::shared_ptr<ForeignKey> ForeignKey::crear(const Nombrados& opciones) {
    // Names are checked before the relation is created, because creation enters it in the register
    // and uses up an id.
    for (const auto& [nombre, v] : opciones)
        if (nombre != "model" && nombre != "verbose_name" && nombre != "related_name" && nombre != "required")
            throw ErrorTipo("Opción desconocida para ForeignKey: '" + nombre + "'");
    auto d = std::dynamic_pointer_cast<ForeignKey>(meta().crear());
    auto opcion = [&](const char* n, Valor defecto) {
        const Valor* v = opciones.buscar(n);
        d->setAtributoPropio(n, v ? *v : defecto);
    };
    opcion("model", Valor());
    opcion("verbose_name", Valor());
    opcion("related_name", Valor(""));
    return d;
}

// Name under which a child holds its parent. A relation with id 3 to class Casa gives
// "instanciaPadreCasa_3". Thanks to the id, two relations from one class to the same target keep
// separate parents, and the prefix is what makes setAtributoPropio store the link weakly.
std::string ForeignKey::nombreRanura() const {
    // Built once per declaration, and again only if its id or model were changed by hand.
    struct Ranura {
        Valor id;
        const Clase* modelo = nullptr;
        std::string nombre;
    };
    static std::unordered_map<const ForeignKey*, Ranura> ranuras;
    auto id = atributoPropio("id");
    const Clase& modelo = modeloDe(*this);
    Ranura& r = ranuras[this];
    // The kind is compared besides the value because 1, 1.0 and true are equal to each other but
    // print differently, and the printed form is part of the slot's name.
    if (r.nombre.empty() || r.modelo != &modelo || !(r.id == (id ? *id : Valor())) || r.id.tipo() != (id ? id->tipo() : Valor::Tipo::Nada)) {
        r.id = id ? *id : Valor();
        r.modelo = &modelo;
        r.nombre = "instanciaPadre" + modelo.nombre() + "_" + (id ? textoDe(*id) : "None");
    }
    return r.nombre;
}

Valor ForeignKey::leer(const Objeto* objeto, const Clase&) const {
    if (!objeto) return Valor();
    auto v = objeto->atributoPropio(nombreRanura());
    return v ? *v : Valor();
}

namespace {
// The many-to-one write; `nuevo` says the child was built a moment ago by the loader, so no list can hold
// it yet and the membership test is skipped.
void escribirForeignKey(const ForeignKey& fk, Objeto& objeto, const Valor& instanciaPadre, bool nuevo) {
    // The upward link is written first. Null stops right after it: it clears the link, while
    // taking the child out of a parent's list is the work of borrar.
    objeto.setAtributoPropio(fk.nombreRanura(), instanciaPadre);
    if (instanciaPadre.esNada()) return;
    Objeto& padre = padreObjeto(instanciaPadre);
    std::string nombreLista = textoOpcion(fk, "related_name");
    // The parent's list is made on demand under the relation's related_name. From then on the
    // parent owns the child through the list, and the child refers to its parent weakly.
    if (!padre.tiene(nombreLista)) padre.set(nombreLista, Valor::lista());
    Valor lista = padre.get(nombreLista);
    if (!lista.esLista()) throw ErrorTipo("El atributo '" + nombreLista + "' del padre no es una lista");
    // Writing the same parent twice must not list the child twice. The search is linear, so the
    // loader, which knows that its child is new, skips it and avoids quadratic time on long lists.
    if (nuevo || !listaContiene(*lista.comoLista(), &objeto)) {
        lista.comoLista()->push_back(Valor(objeto.shared_from_this()));
        padre.set(nombreLista, lista);
    }
}
}  // namespace

void ForeignKey::escribir(Objeto& objeto, const Valor& instanciaPadre) const {
    escribirForeignKey(*this, objeto, instanciaPadre, false);
}

// Takes the child out of its parent's list; the link in the child stays as it was. A slot that was
// never written means there is nothing to undo. A null one throws ErrorAtributo, which delete_
// expects and ignores. A child missing from the list is an error.
void ForeignKey::borrar(Objeto& instancia) const {
    auto ranuraPadre = instancia.atributoPropio(nombreRanura());
    if (!ranuraPadre) return;
    if (ranuraPadre->esNada()) throw ErrorAtributo("'NoneType' object has no attribute");
    Objeto& padre = *ranuraPadre->comoObjeto();
    Valor lista = padre.get(textoOpcion(*this, "related_name"));
    if (!lista.esLista()) throw ErrorAtributo("El atributo del padre no es una lista");
    auto& l = *lista.comoLista();
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->esObjeto() && it->comoObjeto().get() == &instancia) {
            l.erase(it);
            return;
        }
    throw ErrorNoEncontrado("list.remove(x): x not in list");
}

std::vector<std::string> ForeignKey::getListaErrores(const Valor&) const { return {}; }

Clase& OneToOneField::meta() {
    static Clase& c = Clase::declarar<OneToOneField>("OneToOneField", kModuloLibreria, &Model::meta())
                          .registro()
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<OneToOneField> OneToOneField::crear(const Nombrados& opciones) {
    for (const auto& [nombre, v] : opciones)
        if (nombre != "model" && nombre != "verbose_name" && nombre != "related_name" && nombre != "required")
            throw ErrorTipo("Opción desconocida para OneToOneField: '" + nombre + "'");
    auto d = std::dynamic_pointer_cast<OneToOneField>(meta().crear());
    auto opcion = [&](const char* n, Valor defecto) {
        const Valor* v = opciones.buscar(n);
        d->setAtributoPropio(n, v ? *v : defecto);
    };
    opcion("model", Valor());
    opcion("related_name", Valor());
    opcion("verbose_name", Valor());
    opcion("required", Valor(false));
    return d;
}

// Unlike a foreign key's slot this one has no id, so relations of this kind from one class to the
// same target share it: "instanciaPadreCasa". It is also the name that inicializaDescriptoresANone
// sets to null.
std::string OneToOneField::nombreRanura() const { return "instanciaPadre" + modeloDe(*this).nombre(); }

namespace {
// Name of the attribute in the parent that holds the child: the related_name if given, otherwise
// the child's class name in lower case, so class Motor is reached as "motor".
std::string nombreEnPadre(const OneToOneField& d, const Objeto& hijo) {
    Valor rn = d.opcion("related_name");
    if (!rn.esNada()) return textoOpcion(d, "related_name");
    return minusculas(hijo.clase().nombre());
}
}  // namespace

Valor OneToOneField::leer(const Objeto* objeto, const Clase&) const {
    if (!objeto) return Valor();
    auto v = objeto->atributoPropio(nombreRanura());
    return v ? *v : Valor();
}

// The parent holds a single child here, so a second child written to the same parent takes the
// first one's place in that attribute. The child also gets the general link "instanciaPadre",
// beside the one named after the model. Null clears the named link and leaves the rest alone.
void OneToOneField::escribir(Objeto& objeto, const Valor& instanciaPadre) const {
    objeto.setAtributoPropio(nombreRanura(), instanciaPadre);
    std::string nombre = nombreEnPadre(*this, objeto);
    if (instanciaPadre.esNada()) return;
    Objeto& padre = padreObjeto(instanciaPadre);
    objeto.setAtributoPropio("instanciaPadre", instanciaPadre);
    padre.set(nombre, Valor(objeto.shared_from_this()));
}

void OneToOneField::borrar(Objeto& instancia) const {
    auto ranuraPadre = instancia.atributoPropio(nombreRanura());
    if (!ranuraPadre) return;
    if (ranuraPadre->esNada()) throw ErrorAtributo("'NoneType' object has no attribute");
    // The parent keeps the attribute, set to null, instead of losing it, so reading it later does
    // not throw.
    ranuraPadre->comoObjeto()->set(nombreEnPadre(*this, instancia), Valor());
}

std::vector<std::string> OneToOneField::getListaErrores(const Valor&) const {
    if (!verdadero(opcionRef(*this, "required"))) return {};
    Valor rn = opcion("related_name");
    if (rn.esNada()) return {};
    if (!modeloDe(*this).buscarMiembro(textoOpcion(*this, "related_name"))) return {kObligatorio};
    return {};
}

// ==========================================================================================
// Model.

Model::Model() { clase_ = &meta(); }
Model::~Model() = default;

Clase& Model::meta() {
    static Clase& c = [] () -> Clase& {
        // Built inside a lambda so that the whole declaration, operations included, runs once as
        // the initialiser of the static. The constructor of a model asks for this class too, so
        // objects exist only after it is declared.
        Clase& m = Clase::registrar("Model", kModuloLibreria, nullptr,
                                    [] { return std::static_pointer_cast<Objeto>(std::make_shared<Model>()); });
        // Defaults that a class changes by declaring a value of the same name. The first names
        // required attributes, rutaBaseDatos must be set before any database call, an empty
        // nombreTabla makes the table name come from module and class, and duplicarDescendientes
        // decides whether copying and deleting reach down to the children.
        m.valor("listaAtributosObligatorios", Valor::lista())
            .valor("rutaBaseDatos", Valor())
            .valor("nombreTabla", Valor())
            .valor("duplicarDescendientes", Valor(true))
            .valor("encoding", Valor::bytes("cp1252"));
        for (const char* op :
             {"esCorrecto", "getClaseBaseDescriptor", "getDiccionarioValoresDescriptores", "getInstanciaDescriptor",
              "getNombreInstanciaDescriptor", "getListaErroresDeDescriptor", "getDiccErrores", "getErroresDelDescriptor",
              "getErroresDelAtributo", "getListaErrores", "inicializaDescriptoresANone", "reset", "save", "delete",
              "duplicar", "listaDescriptoresClase", "getNombresDescriptoresInstancia", "getNombresAtributosInstancia",
              "getCamposDescriptores", "getOrCreate", "imprimeInstanciasClase", "crearColumnasTablaSqlite",
              "crearTablaSqlite", "rellenarTablaSqlite", "leerTablaSqlite", "informacionColumnasBaseDeDatos",
              "generarInstanciasDesdeLaBaseDeDatos", "existeInstanciaEnTablaSqlite", "leerInstanciaEnTablaSqlite",
              "existeTablaSqlite", "crearInstanciaEnTablaSqlite", "crearOActualizarInstanciaEnTablaSqlite",
              "actualizarInstanciaEnTablaSqlite", "eliminarTablaSqlite", "limpiarTablaSqlite", "borrarInstanciaEnTablaSqlite",
              "serializarInstanciaJson", "loadDesdeJson"})
            m.operacion(op, {});
        // Computed on each read, so it follows the class values in force at that moment. As with
        // other computed attributes, writing it on an object throws.
        m.calculado("nombreTablaSqlite", [](const Objeto& o) { return Valor(o.clase().nombreTablaSqlite()); });
        m.calculado("diccionarioTablaSqlite", [](const Objeto& o) {
            const auto* modelo = dynamic_cast<const Model*>(&o);
            if (!modelo) return Valor();
            return Valor(std::make_shared<Tabla>(modelo->diccionarioTablaSqlite()));
        });
        return m;
    }();
    return c;
}

// ---- Validation --------------------------------------------------------------------------

namespace {
const Miembro* validadorDe(const Clase& clase, std::string_view atributo) {
    auto& cache = AccesoInterno::cache(clase);
    // Learns once whether the chain declares any validator at all. Classes without one then skip
    // building the name "validador_<attribute>" and looking it up for each attribute checked.
    if (cache.tieneValidadores < 0) {
        cache.tieneValidadores = 0;
        for (const Clase* k = &clase; k; k = k->base())
            for (const auto& [nombre, m] : k->declaraciones())
                if (nombre.rfind("validador_", 0) == 0 && m.tipo == Miembro::Tipo::Operacion) cache.tieneValidadores = 1;
    }
    if (!cache.tieneValidadores) return nullptr;
    Resuelto& r = AccesoInterno::resolverCampo(clase, atributo);
    if (!r.validadorBuscado) {
        const Miembro* m = clase.buscarMiembro("validador_" + std::string(atributo));
        // A validator name declared with an empty body does not count, so the descriptor's own
        // checks still apply to that field.
        if (m && (m->tipo != Miembro::Tipo::Operacion || (!m->operacion && !m->validador))) m = nullptr;
        r.validador = m;
        r.validadorBuscado = true;
    }
    return r.validador;
}

std::vector<std::string> llamarValidador(const Miembro& m, Model& objeto, const Nombrados& nombrados) {
    // Prefers the function as it was given. An operation declared under a validator's name works
    // too: the elements of the list it returns become messages, and a result that is not a list
    // means no errors.
    if (m.validador) return m.validador(objeto, nombrados);
    Valor r = m.operacion(objeto, nombrados);
    std::vector<std::string> textos;
    if (r.esLista())
        for (const auto& e : *r.comoLista()) textos.push_back(e.esTexto() ? e.comoTexto() : textoDe(e));
    return textos;
}

// Decides which names count as plain attributes of an object. Fields are left out, as are the id,
// the register, upward links and names with double underscores at both ends. Value slots such as
// "_precio" do count, so callers that do not want them skip the leading underscore themselves.
bool esNombreListable(std::string_view n, const std::unordered_set<std::string, HashTexto, std::equal_to<>>& campos,
                      bool campoConGuion = true) {
    if (n.empty()) return false;
    if (n.size() >= 2 && n.substr(0, 2) == "__" && n.substr(n.size() - 2) == "__") return false;
    if (n == "objects" || n == "id" || contiene(n, "instanciaPadre")) return false;
    if (n[0] == '_' && !campoConGuion) return true;   // a value slot, and no field bears such a name
    return campos.find(n) == campos.end();
}

const std::unordered_set<std::string, HashTexto, std::equal_to<>>& conjuntoCampos(const Clase& c) {
    // The call fills the set and renews a stale cache; the set would be empty if it were read
    // without it.
    c.nombresCampos();
    return AccesoInterno::cache(c).conjuntoCampos;
}

const std::vector<std::string>& camposUnicos(const Clase& c) {
    auto& cache = AccesoInterno::cache(c);
    if (!cache.camposUnicos) {
        std::vector<std::string> r;
        // The search over what was already taken keeps each name at its first place, which is that
        // of the most derived class.
        for (const auto& n : c.nombresCampos())
            if (std::find(r.begin(), r.end(), n) == r.end()) r.push_back(n);
        cache.camposUnicos = std::move(r);
    }
    return *cache.camposUnicos;
}
}  // namespace

namespace {
// The names of listaAtributosObligatorios (read once per validation).
bool esObligatorio(const Valor& obligatorios, std::string_view atributo) {
    if (!obligatorios.esLista()) return false;
    for (const auto& e : *obligatorios.comoLista())
        if ((e.esTexto() && e.comoTexto() == atributo) || (e.esBytes() && e.comoBytes().bytes == atributo)) return true;
    return false;
}

std::vector<std::string> erroresDelAtributo(Model& o, std::string_view atributo, const Valor& obligatorios,
                                            const Nombrados& nombrados) {
    std::vector<std::string> r;
    const Miembro* validador = validadorDe(o.clase(), atributo);
    bool obligatorio = esObligatorio(obligatorios, atributo);
    // Leaves before reading the attribute when there is nothing to check, which is the usual case
    // for plain attributes.
    if (!validador && !obligatorio) return r;
    Valor v = o.get(atributo);
    // Required here means neither null nor an empty text or bytes; zero, false and an empty list
    // pass. A validator runs as well, so one attribute can collect messages of both kinds.
    if (obligatorio) {
        if (v.esNada()) r.push_back(kObligatorio);
        else if ((v.esTexto() && v.comoTexto().empty()) || (v.esBytes() && v.comoBytes().bytes.empty()))
            r.push_back(kObligatorio);
    }
    if (validador) {
        auto extra = llamarValidador(*validador, o, nombrados);
        r.insert(r.end(), extra.begin(), extra.end());
    }
    return r;
}

std::vector<std::string> erroresDelDescriptor(Model& o, std::string_view nombre, const Nombrados& nombrados) {
    // A validator of the class takes the place of the descriptor's checks altogether, the one for
    // repeated values included.
    if (const Miembro* v = validadorDe(o.clase(), nombre)) return llamarValidador(*v, o, nombrados);
    Resuelto& r = AccesoInterno::resolverCampo(o.clase(), nombre);
    if (!r.miembro || r.miembro->tipo != Miembro::Tipo::Descriptor) return {};
    const DescriptorBase& d = *r.miembro->descriptor;
    // Common fields are looked at in place. Others, such as relations, have to be read into a
    // local value, which the reference below then names, so the rest of the function treats both
    // alike.
    const Valor* sinCopia = r.campoSimple > 0 ? AccesoInterno::leerSinCopia(o, nombre, r) : nullptr;
    Valor copia;
    if (!sinCopia) copia = d.leer(&o, o.clase());
    const Valor& valor = sinCopia ? *sinCopia : copia;
    std::vector<std::string> errores = d.getListaErrores(valor);
    if (verdadero(opcionRef(d, "unico"))) {
        // The object itself is normally in the register and is counted, so a unique value gives 1
        // and the message appears from 2 on. Each check walks the whole register.
        int cuenta = 0;
        const auto registro = r.declarante->objects().all();   // held: a read may replace the register
        for (const auto& otro : *registro)
            if (d.leer(otro.get(), otro->clase()) == valor) ++cuenta;
        if (cuenta > 1)
            errores.push_back("El atributo '" + std::string(nombre) + "' con el valor '" + textoDe(valor) +
                              "'se encuentra repetido " + std::to_string(cuenta) + " veces");
    }
    return errores;
}
}  // namespace

std::vector<std::string> Model::getErroresDelAtributo(std::string_view atributo, const Nombrados& nombrados) {
    get(atributo);  // an attribute the object does not have is a failure
    return erroresDelAtributo(*this, atributo, get("listaAtributosObligatorios"), nombrados);
}

std::vector<std::string> Model::getErroresDelDescriptor(std::string_view nombreDescriptor, const Nombrados& nombrados) {
    return erroresDelDescriptor(*this, nombreDescriptor, nombrados);
}

DiccErrores Model::getDiccErrores(bool getErroresInstanciasRelacionadas, const Nombrados& nombrados) {
    DiccErrores dicc;
    const auto& campos = conjuntoCampos(clase());
    Valor obligatorios = get("listaAtributosObligatorios");
    // The names are gathered before anything is checked, because a validator may add attributes to
    // the object and so move the list that is being walked.
    std::vector<std::string> atributos;
    bool conGuion = AccesoInterno::cache(clase()).campoConGuion;
    for (const auto& a : atributos_)
        if (esNombreListable(a.nombre, campos, conGuion)) atributos.push_back(a.nombre);
    for (const auto& n : atributos) {
        auto errores = erroresDelAtributo(*this, n, obligatorios, nombrados);
        if (!errores.empty()) dicc.poner(n, EntradaError{n, std::move(errores)});
    }
    for (const auto& n : clase().nombresCampos()) {
        if (n == "listaAtributosObligatorios") continue;
        auto errores = erroresDelDescriptor(*this, n, nombrados);
        if (!errores.empty()) {
            // Messages are labelled with the field's verbose_name when it has one, but the entry
            // is keyed by the field name, so callers can match errors to fields.
            std::string etiqueta = n;
            const Miembro* m = clase().buscarMiembro(n);
            if (m && m->tipo == Miembro::Tipo::Descriptor) {
                const Valor& vn = opcionRef(*m->descriptor, "verbose_name");
                if (!vn.esNada()) etiqueta = vn.esTexto() ? vn.comoTexto() : textoDe(vn);
            }
            dicc.poner(n, EntradaError{etiqueta, std::move(errores)});
        }
        // Errors of a related object are merged under a joined name: an error on "nombre" of the
        // object in field "duenio" appears as "duenio_nombre". The related object is checked with
        // the default arguments, not with those given here.
        if (getErroresInstanciasRelacionadas) {
            Valor v = get(n);
            if (v.esObjeto())
                if (auto relacionado = std::dynamic_pointer_cast<Model>(v.comoObjeto()))
                    for (auto& [clave, entrada] : relacionado->getDiccErrores())
                        dicc.poner(n + "_" + clave, entrada);
        }
    }
    return dicc;
}

bool Model::esCorrecto(bool getErroresInstanciasRelacionadas, const Nombrados& nombrados) {
    return getDiccErrores(getErroresInstanciasRelacionadas, nombrados).empty();
}

// One text per entry, each message followed by a full stop and a space: a missing "Precio" gives
// "Precio: El campo es obligatorio. ", with the final space kept.
std::vector<std::string> Model::getListaErrores(bool getErroresInstanciasRelacionadas, const Nombrados& nombrados) {
    std::vector<std::string> r;
    for (const auto& [clave, entrada] : getDiccErrores(getErroresInstanciasRelacionadas, nombrados)) {
        std::string texto;
        for (const auto& e : entrada.error) texto += e + ". ";
        r.push_back(entrada.verbose_name + ": " + texto);
    }
    return r;
}

// Given options that the descriptor already has are written into it before the check. The
// descriptor belongs to the class and is shared by its objects, so the changed options stay in
// force after the call. Other names are ignored.
std::vector<std::string> Model::getListaErroresDeDescriptor(std::string_view nombreDescriptor, const Nombrados& opciones) {
    auto d = getInstanciaDescriptor(nombreDescriptor);
    if (!d) return {};
    for (const auto& [nombre, valor] : opciones)
        if (d->tieneAtributo(nombre)) d->setAtributoPropio(nombre, valor);
    return d->getListaErrores(d->leer(this, clase()));
}

// ---- Look-up and listing -----------------------------------------------------------------

const Clase* Model::getClaseBaseDescriptor(std::string_view nombreDescriptor) const {
    return clase().getClaseBaseDescriptor(nombreDescriptor);
}

std::shared_ptr<DescriptorBase> Model::getInstanciaDescriptor(std::string_view nombreDescriptor) const {
    const Clase* c = getClaseBaseDescriptor(nombreDescriptor);
    if (!c) return nullptr;
    const Miembro* m = c->miembroPropio(nombreDescriptor);
    return m && m->tipo == Miembro::Tipo::Descriptor ? m->descriptor : nullptr;
}

namespace {
std::string nombreTipoPython(const Valor& v) {
    switch (v.tipo()) {
        case Valor::Tipo::Nada: return "NoneType";
        case Valor::Tipo::Booleano: return "bool";
        case Valor::Tipo::Entero: return "int";
        case Valor::Tipo::Decimal: return "float";
        case Valor::Tipo::Texto: return "unicode";
        case Valor::Tipo::Bytes: return "str";
        case Valor::Tipo::Fecha: return "date";
        case Valor::Tipo::Lista: return "list";
        case Valor::Tipo::Tupla: return "tuple";
        case Valor::Tipo::Mapa: return "dict";
        case Valor::Tipo::Objeto: return v.comoObjeto()->clase().nombre();
        case Valor::Tipo::Clase: return "type";
    }
    return "";
}
}  // namespace

// Names the kind of member behind a name in the manner of Python's type names. A failure is
// reported as a line and gives an empty text, so the caller never sees an exception of the
// standard family.
std::string Model::getNombreInstanciaDescriptor(std::string_view nombreDescriptor) const {
    try {
        const Clase* c = getClaseBaseDescriptor(nombreDescriptor);
        if (!c) return "NoneType";
        const Miembro* m = c->miembroPropio(nombreDescriptor);
        switch (m->tipo) {
            case Miembro::Tipo::Descriptor: return m->descriptor->clase().nombre();
            case Miembro::Tipo::Registro: return "Manager";
            case Miembro::Tipo::Operacion: return "instancemethod";
            case Miembro::Tipo::Calculado: return "property";
            case Miembro::Tipo::ValorClase: return nombreTipoPython(m->valor);
        }
    } catch (const std::exception& e) {
        escribirLinea(e.what());
    }
    return "";
}

// Field values by name, as used for table rows. Relations are left out. Booleans turn into the
// texts "1" and "0", matching the text columns they are stored in, and a boolean field holding
// null keeps it.
Tabla Model::getDiccionarioValoresDescriptores() const {
    Tabla r;
    for (const auto& n : clase().nombresCampos()) {
        auto d = getInstanciaDescriptor(n);
        if (!d) continue;
        if (&d->clase() == &BooleanField::meta()) {
            Valor v = get(n);
            if (v == Valor(true)) r.poner(n, Valor("1"));
            else if (v == Valor(false)) r.poner(n, Valor("0"));
            else r.poner(n, v);
        } else if (!esRelacion(*d)) {
            r.poner(n, get(n));
        }
    }
    return r;
}

std::vector<std::string> Model::getNombresDescriptoresInstancia() const { return clase().nombresCampos(); }

std::vector<std::string> Model::getNombresAtributosInstancia() const {
    const auto& campos = conjuntoCampos(clase());
    std::vector<std::string> r;
    for (const auto& a : atributos_)
        if (esNombreListable(a.nombre, campos)) r.push_back(a.nombre);
    return r;
}

// Relations declared by the class itself; inherited ones are not included.
std::vector<std::shared_ptr<DescriptorBase>> Model::getCamposDescriptores() const {
    std::vector<std::shared_ptr<DescriptorBase>> r;
    for (const auto& [nombre, m] : clase().declaraciones())
        if (m.tipo == Miembro::Tipo::Descriptor && esRelacion(*m.descriptor)) r.push_back(m.descriptor);
    return r;
}

void Model::inicializaDescriptoresANone() {
    // Relations are models too and pass through here when they are created. They have no parents
    // to prepare, so they leave at once.
    if (&clase() == &ForeignKey::meta() || &clase() == &OneToOneField::meta()) return;
    for (const auto& d : getCamposDescriptores())
        setAtributoPropio("instanciaPadre" + modeloDe(*d).nombre(), Valor());
}

// ---- Deletion and duplication ------------------------------------------------------------

bool Model::delete_(const Clase* claseExclusionAscendente) {
    // The register may hold the last owner of this object: keep it alive until the deletion is done.
    const auto guarda = weak_from_this().lock();
    // The object leaves the register before its relations are undone, so a search made during the
    // rest of the deletion no longer finds it.
    if (clase().tieneRegistro()) {
        auto& l = *clase().objects().listadoObjetos;
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it->get() == this) {
                l.erase(it);
                break;
            }
    }
    bool descendientes = verdadero(get("duplicarDescendientes"));
    for (const auto& n : getNombresAtributosInstancia()) {
        Valor v = get(n);
        if (!v.esLista() || !descendientes) continue;
        // Works on a copy, because a deleted child may take itself out of this very list, which
        // would invalidate the iteration. The copy also keeps the children alive until the loop is
        // done.
        std::vector<Valor> copia = *v.comoLista();
        for (const auto& e : copia)
            if (e.esObjeto())
                if (auto hijo = std::dynamic_pointer_cast<Model>(e.comoObjeto())) hijo->delete_(&clase());
        set(n, Valor::lista());
    }
    for (const auto& n : getNombresDescriptoresInstancia()) {
        Valor v;
        try {
            v = get(n);
        } catch (const std::exception&) {
            continue;
        }
        // A child deleted by its parent gets the parent's class here and leaves that relation
        // alone: the parent empties its list itself after the loop.
        if (v.esObjeto() && &v.comoObjeto()->clase() == claseExclusionAscendente) continue;
        try {
            // Ordinary fields answer with ErrorAtributo because they cannot be deleted, and that
            // is ignored. In effect this step detaches the object from the parents it still has.
            quitarAtributo(n);
        } catch (const ErrorAtributo&) {
        }
    }
    return true;
}

namespace {
using Memo = std::unordered_map<const Objeto*, RefObjeto>;

// Declared ahead because values and objects copy each other: an object's attributes are values,
// and a value may hold an object.
Valor copiaProfunda(const Valor& v, Memo& memo, int profundidad = 0);

RefObjeto copiaObjeto(const Objeto& o, Memo& memo, int profundidad) {
    if (auto it = memo.find(&o); it != memo.end()) return it->second;
    auto copia = o.clase().instanciar();
    // Entered in the table before the attributes are copied. If the object is reached again from
    // inside itself, or from two places, the same copy is used, which ends cycles and preserves
    // sharing. The copy comes from instanciar, so it joins no register and carries the original's
    // id.
    memo.emplace(&o, copia);
    for (const auto& n : o.nombresAtributosPropios()) {
        Valor v = *o.atributoPropio(n);
        // Upward links keep pointing at the same objects: copying them would copy the whole graph above.
        if (contiene(n, "instanciaPadre")) copia->setAtributoPropio(n, v);
        else copia->setAtributoPropio(n, copiaProfunda(v, memo, profundidad + 1));
    }
    return copia;
}

// Containers are rebuilt all the way down, so the copy shares no list or map with the original.
// The table remembers objects and not containers: a list reached twice becomes two lists, and one
// that contains itself is stopped by the depth limit.
Valor copiaProfunda(const Valor& v, Memo& memo, int profundidad) {
    if (profundidad > kProfundidadValores) throw ErrorValor("Copia demasiado profunda");
    switch (v.tipo()) {
        case Valor::Tipo::Lista: {
            auto l = std::make_shared<std::vector<Valor>>();
            for (const auto& e : *v.comoLista()) l->push_back(copiaProfunda(e, memo, profundidad + 1));
            return Valor(l);
        }
        case Valor::Tipo::Tupla: {
            auto l = std::make_shared<std::vector<Valor>>();
            for (const auto& e : *v.comoTupla().elementos) l->push_back(copiaProfunda(e, memo, profundidad + 1));
            return Valor(Tupla{l});
        }
        case Valor::Tipo::Mapa: {
            auto m = std::make_shared<Tabla>();
            for (const auto& [k, e] : *v.comoMapa()) m->poner(k, copiaProfunda(e, memo, profundidad + 1));
            return Valor(m);
        }
        case Valor::Tipo::Objeto: return Valor(copiaObjeto(*v.comoObjeto(), memo, profundidad));
        default: return v;
    }
}

bool seCopiaTalCual(const Valor& v) { return v.esDecimal() || v.esBytes() || v.esTexto() || v.esNada(); }

std::string textoClase(const Clase& c) { return "<class '" + c.modulo() + "." + c.nombre() + "'>"; }
}  // namespace

std::shared_ptr<Model> Model::duplicar(const Nombrados& nombrados) {
    // The copy is made by crear, so it is a registered object with a new id, unlike the loose
    // copies that copiaProfunda makes.
    auto copia = clase().crear();
    bool descendientes = verdadero(get("duplicarDescendientes"));
    // Plain attributes come first and fields second, so that in the end the fields are set through
    // their own rules and given values can replace what was copied.
    for (const auto& n : getNombresAtributosInstancia()) {
        Valor v = get(n);
        if (v.esLista()) {
            auto nueva = std::make_shared<std::vector<Valor>>();
            // The empty list goes into the copy before it is filled. Both names refer to the same
            // list, and relations of the children's copies may add to it meanwhile.
            copia->set(n, Valor(nueva));
            if (!descendientes) continue;
            std::vector<Valor> elementos = *v.comoLista();
            for (const auto& e : elementos) {
                auto hijo = e.esObjeto() ? std::dynamic_pointer_cast<Model>(e.comoObjeto()) : nullptr;
                if (!hijo) {
                    Memo memo;
                    nueva->push_back(copiaProfunda(e, memo));
                    continue;
                }
                try {
                    // The child's copy hangs from the copy through the child's relations to this object.
                    Nombrados enlace;
                    for (const auto& campo : hijo->getNombresDescriptoresInstancia()) {
                        auto d = hijo->getInstanciaDescriptor(campo);
                        if (d && esRelacion(*d) && hijo->get(campo) == Valor(shared_from_this()))
                            enlace.poner(campo, Valor(copia));
                    }
                    auto copiaHijo = hijo->duplicar(enlace);
                    Valor actual = copia->get(n);
                    // A child's copy may already be here: when its relation was pointed at the new
                    // parent, the relation itself added it. The list is read again and the child
                    // is added just when it is missing. A child that cannot be copied is reported
                    // and left out.
                    if (actual.esLista() && !listaContiene(*actual.comoLista(), copiaHijo.get()))
                        actual.comoLista()->push_back(Valor(copiaHijo));
                } catch (const std::exception&) {
                    escribirLinea("Problemas aplicando el método duplicar a:  " + textoClase(hijo->clase()));
                }
            }
        } else if (v.esObjeto() && std::dynamic_pointer_cast<Model>(v.comoObjeto())) {
            auto objeto = std::dynamic_pointer_cast<Model>(v.comoObjeto());
            copia->set(n, descendientes ? Valor(objeto->duplicar({{"instanciaAscendente", Valor(copia)}})) : v);
        } else if (seCopiaTalCual(v)) {
            copia->set(n, v);
        } else {
            Memo memo;
            copia->set(n, copiaProfunda(v, memo));
        }
    }
    for (const auto& n : getNombresDescriptoresInstancia()) {
        // Values passed by the caller win over the original's. This is how a parent that is being
        // duplicated makes the copies of its children point at its own copy.
        if (const Valor* dado = nombrados.buscar(n)) {
            copia->set(n, *dado);
            continue;
        }
        Valor v = get(n);
        if (seCopiaTalCual(v)) {
            copia->set(n, v);
        } else {
            Memo memo;
            Valor c = copiaProfunda(v, memo);
            // A copied parent is held by the relation through a weak link alone and would vanish
            // at the end of this block. The copy therefore retains it before the link is written.
            if (c.esObjeto()) copia->retener(c.comoObjeto());
            copia->set(n, c);
        }
    }
    return copia;
}

// ==========================================================================================
// JSON.

namespace {

using EscritorJson = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                       rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;
using Documento = rapidjson::Document;
// The iterative parser keeps its state in its own stack and not in nested calls, so deeply nested
// input cannot exhaust the call stack. NaN and infinities are read because the writer may produce
// them.
constexpr unsigned kFlagsLectura = rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag;

// The escape of each byte inside a JSON string, as RapidJSON's writer puts it: 0 for none, 'u' for
// \u00XX, else the letter after the backslash.
constexpr std::array<char, 256> kEscapeJson = [] {
    std::array<char, 256> t{};
    // All control characters get the long form first, and those with a short escape are then
    // overwritten, so the order of these lines matters.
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

// One line of JSON: members separated by ", ", names from values by ": ". Numbers, booleans and null go
// through RapidJSON's writer; strings are escaped here the way that writer escapes them (byte for byte
// the same text), in one pass without its stream layers; only the separators are put by hand.
class SalidaJson {
public:
    SalidaJson() : buf_(nullptr, 1024), w_(buf_) {}
    void caracter(char c) { buf_.Put(c); }
    void literal(const char* s) {
        while (*s) buf_.Put(*s++);
    }
    // Copies its text without escaping anything, so it is for separators and fragments that are
    // already JSON.
    void literal(std::string_view s) {
        std::memcpy(buf_.Push(s.size()), s.data(), s.size());
    }
    void texto(std::string_view s) {
        if (!esUtf8Valido(s)) throw ErrorValor("Texto que no es UTF-8 válido: no se puede escribir en JSON");
        textoConfiado(s);
    }
    // A text this library wrote itself (a nested document): valid UTF-8 by construction.
    void textoConfiado(std::string_view s) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const std::size_t reserva = 2 + s.size() * 6;   // every byte as \u00XX at worst
        char* inicio = buf_.Push(reserva);
        char* p = inicio;
        *p++ = '"';
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            const char e = kEscapeJson[c];
            if (!e) {
                *p++ = ch;
                continue;
            }
            *p++ = '\\';
            *p++ = e;
            if (e == 'u') {
                *p++ = '0';
                *p++ = '0';
                *p++ = kHex[c >> 4];
                *p++ = kHex[c & 0xF];
            }
        }
        *p++ = '"';
        buf_.Pop(reserva - static_cast<std::size_t>(p - inicio));
    }
    void valor(const Valor& v, int profundidad = 0);
    std::string resultado() const { return std::string(buf_.GetString(), buf_.GetSize()); }
    void reservar(std::size_t n) {
        buf_.Reserve(n);
    }

private:
    rapidjson::StringBuffer buf_;
    // Declared after the buffer because it is built on it, and members are initialised in order of
    // declaration.
    EscritorJson w_;
};

void SalidaJson::valor(const Valor& v, int profundidad) {
    if (profundidad > kProfundidadValores) throw ErrorValor("Valor demasiado anidado para escribirlo en JSON");
    auto secuencia = [&](const std::vector<Valor>& l) {
        caracter('[');
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i) literal(", ");
            valor(l[i], profundidad + 1);
        }
        caracter(']');
    };
    switch (v.tipo()) {
        // The writer accepts one value as a complete document. Resetting it before each scalar
        // makes it ready for another without touching what the buffer already holds.
        case Valor::Tipo::Nada: w_.Reset(buf_); w_.Null(); break;
        case Valor::Tipo::Booleano: w_.Reset(buf_); w_.Bool(v.comoBool()); break;
        case Valor::Tipo::Entero: w_.Reset(buf_); w_.Int64(v.comoEntero()); break;
        case Valor::Tipo::Decimal: {
            const double d = v.comoDecimal();
            // Zero goes to the writer so that a negative zero keeps its sign. NaN and infinity
            // fail these comparisons and go there too. Below 1e15 a whole number fits the integer
            // type and the 24 reserved bytes: 250 is written as 250.0, and the ".0" makes it read
            // back as a decimal.
            if (d != 0.0 && std::fabs(d) < 1e15 && d == std::trunc(d)) {
                // A whole decimal: its digits and ".0", as RapidJSON's writer puts it (without the search
                // for the shortest digits).
                char* inicio = buf_.Push(24);
                char* fin = std::to_chars(inicio, inicio + 22, static_cast<long long>(d)).ptr;
                *fin++ = '.';
                *fin++ = '0';
                buf_.Pop(24 - static_cast<std::size_t>(fin - inicio));
            } else {
                w_.Reset(buf_);
                w_.Double(d);
            }
            break;
        }
        case Valor::Tipo::Texto: texto(v.comoTexto()); break;
        case Valor::Tipo::Bytes: {
            const std::string& b = v.comoBytes().bytes;
            // Bytes that form valid UTF-8 are written as such; otherwise they are read as cp1252
            // and undefined bytes are dropped. A lone E9 is not UTF-8, so it is written as é.
            texto(esUtf8Valido(b) ? b : decodificar(b, "cp1252", true));
            break;
        }
        case Valor::Tipo::Lista: secuencia(*v.comoLista()); break;
        case Valor::Tipo::Tupla: secuencia(*v.comoTupla().elementos); break;
        case Valor::Tipo::Mapa: {
            caracter('{');
            bool primero = true;
            for (const auto& [k, x] : *v.comoMapa()) {
                if (!primero) literal(", ");
                primero = false;
                texto(k);
                literal(": ");
                valor(x, profundidad + 1);
            }
            caracter('}');
            break;
        }
        default: throw ErrorTipo(repr(v) + " is not JSON serializable");
    }
}

// Plain kinds are written as they are; dates, objects and classes are not.
bool esPlano(const Valor& v) {
    switch (v.tipo()) {
        case Valor::Tipo::Fecha:
        case Valor::Tipo::Objeto:
        case Valor::Tipo::Clase: return false;
        default: return true;
    }
}

// Counts one level of nested documents for as long as it lives, so the count also goes down when
// an exception passes. Level 12 is admitted and level 13 throws; the constructor then takes its
// own increment back, because the destructor of an object that was not completed does not run.
struct Profundidad {
    explicit Profundidad(int& contador, const char* que) : c(contador) {
        if (++c > kProfundidadDocumentos) {
            --c;
            throw ErrorProfundidad(std::string("Documento demasiado anidado al ") + que);
        }
    }
    ~Profundidad() { --c; }
    int& c;
};

// Writing and loading are counted apart, and the load counter also picks the text buffer and
// document of the current level.
int& profundidadEscritura() {
    static int p = 0;
    return p;
}
int& profundidadCarga() {
    static int p = 0;
    return p;
}

std::string textoJson(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// Integers that fit 64 bits with sign stay integers; larger ones and fractions become decimals.
// Texts stay texts, so a date is recognised only when a date field receives the text. Too much
// nesting throws ErrorProfundidad, which stops the whole load.
Valor desdeJson(const rapidjson::Value& v, int profundidad = 0) {
    if (profundidad > kProfundidadValores) throw ErrorProfundidad("Valor JSON demasiado anidado");
    switch (v.GetType()) {
        case rapidjson::kNullType: return Valor();
        case rapidjson::kFalseType: return Valor(false);
        case rapidjson::kTrueType: return Valor(true);
        case rapidjson::kStringType: return Valor(textoJson(v));
        case rapidjson::kNumberType:
            if (v.IsInt64()) return Valor(static_cast<std::int64_t>(v.GetInt64()));
            return Valor(v.GetDouble());
        case rapidjson::kArrayType: {
            auto l = std::make_shared<std::vector<Valor>>();
            l->reserve(v.Size());
            for (const auto& e : v.GetArray()) l->push_back(desdeJson(e, profundidad + 1));
            return Valor(l);
        }
        case rapidjson::kObjectType: {
            auto m = std::make_shared<Tabla>();
            for (const auto& e : v.GetObject())
                m->poner(std::string_view(e.name.GetString(), e.name.GetStringLength()), desdeJson(e.value, profundidad + 1));
            return Valor(m);
        }
    }
    return Valor();
}

// Hands every JSON event to the document, but reads numbers from their text with std::from_chars: exact
// and locale-independent (RapidJSON's own full-precision path misbehaves on inputs such as 0E40).
class NumerosExactos {
public:
    explicit NumerosExactos(Documento& d) : d_(d) {}
    bool Null() { return d_.Null(); }
    bool Bool(bool b) { return d_.Bool(b); }
    bool Int(int i) { return d_.Int(i); }
    bool Uint(unsigned u) { return d_.Uint(u); }
    bool Int64(std::int64_t i) { return d_.Int64(i); }
    bool Uint64(std::uint64_t u) { return d_.Uint64(u); }
    bool Double(double x) { return d_.Double(x); }
    bool String(const char* s, rapidjson::SizeType n, bool copia) { return d_.String(s, n, copia); }
    bool Key(const char* s, rapidjson::SizeType n, bool copia) { return d_.Key(s, n, copia); }
    bool StartObject() { return d_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) { return d_.EndObject(n); }
    bool StartArray() { return d_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) { return d_.EndArray(n); }
    // The reader is told to deliver numbers as text, so they arrive here and not at the numeric
    // handlers above. Returning false makes the parse end with an error.
    bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
        std::string_view t(s, n);
        const char* fin = s + n;
        // Without a point, an exponent or the letters of Inf and NaN the number is an integer. It
        // is tried with sign first and without sign next: 18446744073709551615 fits the second,
        // and one more than that goes on to be read as a decimal.
        if (t.find_first_of(".eEIN") == std::string_view::npos) {
            std::int64_t i = 0;
            if (auto r = std::from_chars(s, fin, i); r.ec == std::errc() && r.ptr == fin) return d_.Int64(i);
            std::uint64_t u = 0;
            if (auto r = std::from_chars(s, fin, u); r.ec == std::errc() && r.ptr == fin) return d_.Uint64(u);
        }
        double x = 0;
        auto r = std::from_chars(s, fin, x);
        if (r.ptr != fin) return false;
        if (r.ec == std::errc::result_out_of_range) x = t.front() == '-' ? -HUGE_VAL : HUGE_VAL;
        else if (r.ec != std::errc()) return false;
        return d_.Double(x);
    }

private:
    Documento& d_;
};

// Parses in place: the document's strings stay in (and point into) the text, which is our own copy.
struct GeneradorJson {
    char* texto;  // null-terminated, changed by the parse
    rapidjson::ParseResult resultado;
    // The document calls this to receive its events. The result is kept in the struct because the
    // caller needs the error code and position, which the returned boolean does not carry.
    bool operator()(Documento& d) {
        rapidjson::InsituStringStream entrada(texto);
        rapidjson::Reader lector;
        NumerosExactos manejador(d);
        resultado = lector.Parse<kFlagsLectura | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseInsituFlag>(
            entrada, manejador);
        return !resultado.IsError();
    }
};

int& profundidadCarga();

// Reads a document into `d`; `validado` says the text is known to be valid UTF-8 (it came out of a
// checked document). The document's strings point into `copia` (the text's copy, parsed in place), which
// must outlive it; without one, the copy of the nesting level is used (paired with documentoDeNivel).
bool leerDocumento(Documento& d, const char* texto, std::size_t longitud, std::string& motivo,
                   bool validado = false, std::string* copiaPropia = nullptr) {
    // The in-place parser takes a null byte as the end of the text, so one in the middle would
    // silently cut the document off.
    if (std::memchr(texto, '\0', longitud)) {
        motivo = "el texto contiene un byte nulo";
        return false;
    }
    if (!validado && !esUtf8Valido(std::string_view(texto, longitud))) {
        motivo = "el texto no es UTF-8 válido";
        return false;
    }
    // RapidJSON's vector scan reads whole aligned 16-byte blocks, past the terminator: the text is read
    // from a copy of our own followed by sixteen zero bytes.
    static std::deque<std::string> copias;   // a deque: the copies of other levels never move
    // The depth of the load in progress picks the buffer. A child is parsed while its parent's
    // document is still being walked, and that document points into its own buffer, so the two
    // must not share one.
    auto nivel = static_cast<std::size_t>(std::max(profundidadCarga(), 0));
    if (copias.size() <= nivel) copias.resize(nivel + 1);
    std::string& copia = copiaPropia ? *copiaPropia : copias[nivel];
    copia.resize(longitud + 16);
    std::memcpy(copia.data(), texto, longitud);
    std::memset(copia.data() + longitud, 0, 16);
    // The copy must not be resized from here on: the parsed strings are addresses inside it. It
    // stays untouched until another document of the same level is read.
    GeneradorJson generador{copia.data(), {}};
    d.Populate(generador);
    if (generador.resultado.IsError()) {
        motivo = std::string("JSON no válido (") + rapidjson::GetParseError_En(generador.resultado.Code()) +
                 ", posición " + std::to_string(generador.resultado.Offset()) + ")";
        return false;
    }
    if (!d.IsObject()) {
        motivo = "el documento no es un objeto JSON";
        return false;
    }
    return true;
}

// One reusable document per nesting level for the stored children, so that loading thousands of
// children does not allocate a document each.
struct DocumentoReutilizable {
    // The order of the members matters: the allocator works on this memory and the document on the
    // allocator, so they are built in this order and destroyed in reverse. A small document fits
    // in the block and needs no further allocation.
    std::vector<char> memoria = std::vector<char>(1 << 16);
    rapidjson::MemoryPoolAllocator<> asignador{memoria.data(), memoria.size()};
    Documento documento{&asignador};
};

Documento& documentoDeNivel(int nivel) {
    static std::vector<std::unique_ptr<DocumentoReutilizable>> niveles;
    auto n = static_cast<std::size_t>(std::max(nivel, 0));
    while (niveles.size() <= n) niveles.push_back(std::make_unique<DocumentoReutilizable>());
    DocumentoReutilizable& r = *niveles[n];
    // The document lets go of its old contents before the allocator reclaims the memory under
    // them. The returned document is the same one each time for a level, so a child has to be
    // finished with before the next of that level is read.
    r.documento.SetNull();
    r.asignador.Clear();
    return r.documento;
}

// A stored child: a text holding the document of an object of a declared model class. The class is
// chosen only among the classes that using modules have declared; nothing is ever loaded for it.
struct Hijo {
    Documento* documento = nullptr;
    const Clase* clase = nullptr;
};

std::optional<Hijo> leerHijo(const rapidjson::Value& v, std::string& motivo) {
    if (!v.IsString()) {
        motivo = "no es un texto";
        return std::nullopt;
    }
    Hijo h;
    // The text comes from a document that has already been checked, hence the flag that skips a
    // second UTF-8 check. The document belongs to the current level and is overwritten by the next
    // call at that level.
    h.documento = &documentoDeNivel(profundidadCarga());
    if (!leerDocumento(*h.documento, v.GetString(), v.GetStringLength(), motivo, true)) return std::nullopt;
    const rapidjson::Value* nombre = nullptr;
    const rapidjson::Value* modulo = nullptr;
    for (const auto& m : h.documento->GetObject()) {
        std::string_view n(m.name.GetString(), m.name.GetStringLength());
        // The whole object is searched, so the two names may stand anywhere, and if one is
        // repeated the last one counts.
        if (n == "className") nombre = &m.value;
        else if (n == "classModuleName") modulo = &m.value;
    }
    if (!nombre || !modulo || !nombre->IsString() || !modulo->IsString()) {
        motivo = "el documento no nombra su clase";
        return std::nullopt;
    }
    h.clase = Clase::buscarRegistrada(textoJson(*modulo), textoJson(*nombre));
    // Beyond being declared, the class must be a model with a register, since the child is created
    // through it, and must not be one of the library's own. Failure is reported through the reason
    // text and not thrown, as the caller may still treat the value as plain text.
    if (!h.clase || h.clase->modulo() == kModuloLibreria || !h.clase->esModelo() || !h.clase->tieneRegistro()) {
        motivo = "la clase " + textoJson(*modulo) + "." + textoJson(*nombre) + " no está declarada";
        return std::nullopt;
    }
    return h;
}

// Declared ahead because loading a document builds children, and building a child loads its
// document.
void cargarDocumento(Model& duenio, const rapidjson::Value& documento);

// Builds a new registered object from a stored child and attaches it to the owner through its relations
// of kind `tipoRelacion` aimed at the owner's class name. On failure the half-built object is deleted
// again and the failure passed on.
// The relation fields of an object's class with their descriptors, found once per class.
std::shared_ptr<const std::vector<std::pair<std::string, std::shared_ptr<DescriptorBase>>>> relacionesDe(const Model& m) {
    auto& cache = AccesoInterno::cache(m.clase());
    if (!cache.relaciones) {
        auto r = std::make_shared<std::vector<std::pair<std::string, std::shared_ptr<DescriptorBase>>>>();
        // Field names may repeat when a derived class redeclares one, and the repeats are kept.
        // The descriptor is the one the class resolves for the name, so a hidden declaration is
        // not used.
        for (const auto& campo : m.clase().nombresCampos())
            if (auto d = m.getInstanciaDescriptor(campo); d && (esForeignKey(*d) || esOneToOne(*d)))
                r->emplace_back(campo, std::move(d));
        cache.relaciones = std::move(r);
    }
    return cache.relaciones;
}

std::shared_ptr<Model> construirHijo(Model& duenio, const Hijo& h, bool (*tipoRelacion)(const DescriptorBase&)) {
    // The child enters its class's register at once, before its contents are known to load. That
    // is why any failure below has to delete it again.
    auto hijo = h.clase->crear();
    try {
        {
            // The guard covers the loading of the contents and no more. While it lives the depth
            // is one higher, so grandchildren use the next level's document and buffer and leave
            // this child's document intact.
            Profundidad p(profundidadCarga(), "cargar");
            cargarDocumento(*hijo, *h.documento);
        }
        bool enlazado = false;
        const auto relaciones = relacionesDe(*hijo);   // held: the class cache may be renewed meanwhile
        for (const auto& [campo, d] : *relaciones) {
            // The target is compared by class name and not by identity, so a class of the same
            // name in another module also matches.
            if (!tipoRelacion(*d) || modeloDe(*d).nombre() != duenio.clase().nombre()) continue;
            Valor padre(duenio.shared_from_this());
            // The first link can skip the membership test because the child is brand new. A second
            // relation to the same owner may use the same list, where the child would already be,
            // so from then on the test is made.
            if (esForeignKey(*d)) escribirForeignKey(static_cast<const ForeignKey&>(*d), *hijo, padre, !enlazado);
            else hijo->set(campo, padre);
            enlazado = true;
        }
    } catch (...) {
        // A failure while cleaning up is swallowed so that the original one reaches the caller.
        try {
            hijo->delete_();
        } catch (const std::exception&) {
        }
        throw;
    }
    return hijo;
}

// Names a stored document may never set: the identity, the upward links, and every class member that is
// not a field or relation (the register, class values such as the table name or database path,
// operations, computed attributes).
bool nombreVedado(const Model& duenio, std::string_view k, Resuelto*& resuelto) {
    // For these names the resolution is not looked up and the pointer stays null, which is
    // harmless because the caller skips the member. When the answer is false the pointer is set,
    // and the caller relies on that.
    if (k == "id" || contiene(k, "instanciaPadre")) return true;
    resuelto = &AccesoInterno::resolverCampo(duenio.clase(), k);
    return resuelto->miembro && resuelto->miembro->tipo != Miembro::Tipo::Descriptor;
}

// Applies a document to an object member by member, in the order of the text. Declared fields take
// the converted value, arrays and texts may turn out to hold stored children, and the rest becomes
// a plain attribute. What was written before a failure stays written.
void cargarDocumento(Model& duenio, const rapidjson::Value& documento) {
    for (const auto& m : documento.GetObject()) {
        std::string_view k(m.name.GetString(), m.name.GetStringLength());
        if (k.empty()) throw ErrorValor("El documento tiene un miembro sin nombre");
        // Names with a leading underscore are internal slots, and the class names serve to choose
        // the class. Neither is data of the object, so both are passed over.
        if (k[0] == '_' || k == "className" || k == "classModuleName") continue;
        Resuelto* resuelto = nullptr;
        if (nombreVedado(duenio, k, resuelto)) continue;
        const rapidjson::Value& v = m.value;
        if (resuelto->miembro) {
            // Goes through the field's write rules, so a date field receives its text and stores a
            // date, and a text that is no date ends the load of this object.
            AccesoInterno::escribir(duenio, k, desdeJson(v), *resuelto);
            continue;
        }
        if (v.IsArray()) {
            std::string motivo;
            // The first element decides what the array is. If it is not a readable child, or the
            // array is empty, the whole array is kept as a plain list; otherwise each element is
            // treated as a child.
            std::optional<Hijo> primero = v.Empty() ? std::nullopt : leerHijo(v[0], motivo);
            if (!primero) {
                duenio.setAtributoPropio(k, desdeJson(v));
                continue;
            }
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                // The first child has already been parsed into this level's document, so it is
                // used as it is. Each later one overwrites that document, which works because the
                // previous child is complete by then.
                std::optional<Hijo> h = i == 0 ? std::move(primero) : leerHijo(v[i], motivo);
                try {
                    if (!h) throw ErrorValor(motivo);
                    // The child attaches itself through its own relation to the owner, in the list
                    // that the relation's related_name gives. The member's name in the document
                    // plays no part in that.
                    construirHijo(duenio, *h, esForeignKey);
                } catch (const ErrorProfundidad&) {
                    // This handler must come before the general one: passing the nesting limit
                    // ends the whole load, while any other failure costs just the element at hand.
                    throw;
                } catch (const std::exception& e) {
                    escribirLinea("Se ha omitido el elemento " + std::to_string(i) + " de '" + std::string(k) +
                                  "', que no se ha podido leer: " + e.what());
                }
            }
            continue;
        }
        std::string motivo;
        // A single text may hold a child in a one-to-one relation. If it is not such a document,
        // or the child fails to load, control falls through and the text is kept as a plain
        // attribute.
        if (auto h = leerHijo(v, motivo)) {
            try {
                construirHijo(duenio, *h, esOneToOne);
                continue;
            } catch (const ErrorProfundidad&) {
                throw;
            } catch (const std::exception&) {
            }
        }
        duenio.setAtributoPropio(k, desdeJson(v));
    }
}

}  // namespace

namespace {
// The parts of a class's documents that depend only on the class, written once by the JSON writer.
void fragmentosJson(const Clase& c, const std::string*& inicio, const std::vector<std::string>*& claves,
                    const std::vector<Resuelto*>*& resueltos) {
    auto& cache = AccesoInterno::cache(c);
    const auto& campos = camposUnicos(c);
    // The opening fragment begins with a brace once built, so an empty one means that nothing has
    // been prepared yet.
    if (cache.inicioJson.empty()) {
        // Entries of the resolution table stay where they are while others are added.
        for (const auto& n : campos) cache.resueltosJson.push_back(&AccesoInterno::resolverCampo(c, n));
        SalidaJson s;
        s.caracter('{');
        s.texto("className");
        s.literal(": ");
        s.texto(c.nombre());
        s.literal(", ");
        s.texto("classModuleName");
        s.literal(": ");
        s.texto(c.modulo());
        // For class Casa in module app the fragment is {"className": "Casa", "classModuleName":
        // "app" with no closing brace. Each field then adds its own fragment, such as , "precio":
        // followed by the value.
        cache.inicioJson = s.resultado();
        for (const auto& n : campos) {
            SalidaJson k;
            k.literal(", ");
            k.texto(n);
            k.literal(": ");
            cache.clavesJson.push_back(k.resultado());
        }
    }
    // The pointers lead into the class cache and hold until a class or member is declared.
    inicio = &cache.inicioJson;
    claves = &cache.clavesJson;
    resueltos = &cache.resueltosJson;
}
}  // namespace

// Writes the class names, then plain attributes, then fields. A child is a complete document
// stored as a text inside its parent's, so its quotes are escaped again at each level; leerHijo
// undoes exactly one level. Upward links are not written: loading a child restores them.
std::string Model::serializarInstanciaJson() const {
    Profundidad p(profundidadEscritura(), "escribir");
    SalidaJson s;
    const std::string* inicio = nullptr;
    const std::vector<std::string>* claves = nullptr;
    const std::vector<Resuelto*>* resueltos = nullptr;
    fragmentosJson(clase(), inicio, claves, resueltos);
    auto miembro = [&](std::string_view nombre) {
        s.literal(", ");
        s.texto(nombre);
        s.literal(": ");
    };
    s.literal(std::string_view(*inicio));
    const auto& campos = conjuntoCampos(clase());
    for (const auto& a : atributos_) {
        const std::string& n = a.nombre;
        if (n.empty() || n[0] == '_' || !esNombreListable(n, campos) || n == "datosOriginalVadro") continue;
        if (n == "className" || n == "classModuleName") continue;
        Valor v = get(n);
        // The first element decides: if it is a date, an object or a class, the list is treated as
        // one of children, and then each element must be a model or the call throws. A list that
        // starts with a plain value is written as an ordinary array.
        if (v.esLista() && !v.comoLista()->empty() && !esPlano(v.comoLista()->front())) {
            std::vector<std::string> documentos;
            for (const auto& e : *v.comoLista()) {
                auto hijo = e.esObjeto() ? std::dynamic_pointer_cast<Model>(e.comoObjeto()) : nullptr;
                if (!hijo) throw ErrorAtributo("Un elemento de '" + n + "' no se puede serializar: " + repr(e));
                documentos.push_back(hijo->serializarInstanciaJson());
            }
            std::size_t total = 0;
            // Room for each child with about an eighth more for the backslashes that escaping
            // adds, and 4 for the quotes and separator. It is an estimate; the buffer still grows
            // if it falls short.
            for (const auto& d : documentos) total += d.size() + d.size() / 8 + 4;
            s.reservar(total);
            miembro(n);
            s.caracter('[');
            for (std::size_t i = 0; i < documentos.size(); ++i) {
                if (i) s.literal(", ");
                s.textoConfiado(documentos[i]);
            }
            s.caracter(']');
        } else if (esPlano(v)) {
            SalidaJson prueba;
            prueba.valor(v);
            miembro(n);
            s.valor(v);
        } else if (v.esObjeto()) {
            auto hijo = std::dynamic_pointer_cast<Model>(v.comoObjeto());
            if (!hijo) continue;
            std::string documento;
            // The child is serialised before its name is written, so one that fails can be
            // reported and left out without leaving a name with no value in the text.
            try {
                documento = hijo->serializarInstanciaJson();
            } catch (const ErrorProfundidad&) {
                throw;
            } catch (const std::exception& e) {
                escribirLinea(e.what());
                continue;
            }
            miembro(n);
            s.textoConfiado(documento);
        }
    }
    // Plain attributes never bear a field's name, so each field is written once, under its name.
    const auto& unicos = camposUnicos(clase());
    for (std::size_t i = 0; i < unicos.size(); ++i) {
        const std::string& n = unicos[i];
        // A null pointer means that the field needs the full read, as relations do. Fields holding
        // dates or objects are not plain and are left out, their name included, while a relation
        // without a parent reads as null and is written as null.
        if (const Valor* sinCopia = AccesoInterno::leerSinCopia(*this, n, *(*resueltos)[i])) {
            if (!esPlano(*sinCopia)) continue;
            s.literal(std::string_view((*claves)[i]));
            s.valor(*sinCopia);
            continue;
        }
        Valor v = get(n);
        if (!esPlano(v)) continue;
        s.literal(std::string_view((*claves)[i]));
        s.valor(v);
    }
    s.caracter('}');
    return s.resultado();
}

void Model::loadDesdeJson(std::string_view string) {
    std::string motivo;
    std::string copia;   // the document's own text: a load started while another is under way keeps apart
    Documento documento;
    // The text is parsed and checked in full before the object is touched, so a malformed document
    // leaves it unchanged. The buffer is local and is declared before the document, and so
    // outlives the document that points into it.
    if (!leerDocumento(documento, string.data(), string.size(), motivo, false, &copia))
        throw ErrorValor("No se puede cargar el documento: " + motivo);
    Profundidad p(profundidadCarga(), "cargar");
    cargarDocumento(*this, documento);
}

// ==========================================================================================
// SQLite.

namespace {

// Quotes a name for SQL by doubling any quote inside it: a"b becomes "a""b". Names cannot be bound
// as parameters, so table and column names pass through here.
std::string comillas(std::string_view nombre) {
    std::string r = "\"";
    for (char c : nombre) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Column names reach a statement only when they are the class's declared fields or "id".
const std::string& columnaDeclarada(const Clase& c, const std::string& nombre) {
    if (nombre != "id" && !conjuntoCampos(c).count(nombre))
        throw ErrorValor("La columna '" + nombre + "' no es un campo de la clase " + c.nombre());
    return nombre;
}

std::string codificacionDe(const Clase& c) { return nombreCodificacion(c.get("encoding")); }

class Conexion {
public:
    explicit Conexion(const Clase& c, int esperaMs = 0) {
        Valor ruta = c.get("rutaBaseDatos");
        // The path is declared per class and is null by default, so database calls on a class that
        // sets none fail here with a clear message.
        if (!ruta.esTexto() && !ruta.esBytes())
            throw ErrorSqlite("La clase " + c.nombre() + " no tiene base de datos (rutaBaseDatos)");
        const std::string& r = ruta.esTexto() ? ruta.comoTexto() : ruta.comoBytes().bytes;
        int rc = sqlite3_open_v2(r.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // The message is read before closing because it belongs to the connection. SQLite
            // usually hands back a handle even when opening fails, and it has to be closed by hand
            // here, as the destructor does not run when the constructor throws.
            std::string m = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw ErrorSqlite(m);
        }
        if (esperaMs > 0) sqlite3_busy_timeout(db_, esperaMs);
    }
    ~Conexion() { sqlite3_close(db_); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Sentencia {
public:
    Sentencia(Conexion& c, const std::string& sql) : db_(c.db()) {
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st_, nullptr) != SQLITE_OK)
            throw ErrorSqlite(sqlite3_errmsg(db_));
    }
    // Finalising has to happen before the connection closes, since SQLite refuses to close one
    // with live statements. Users declare the connection first and the statement second, and
    // destruction in reverse order does the rest.
    ~Sentencia() { sqlite3_finalize(st_); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, which is needed because
    // callers pass temporary strings. Parameters are numbered from 1.
    void texto(int i, const std::string& bytes) { comprobar(sqlite3_bind_text(st_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT)); }
    void entero(int i, std::int64_t v) { comprobar(sqlite3_bind_int64(st_, i, v)); }
    void decimal(int i, double v) { comprobar(sqlite3_bind_double(st_, i, v)); }
    void nulo(int i) { comprobar(sqlite3_bind_null(st_, i)); }

    // Advances one row: true with a row ready to read, false when the statement is finished, and
    // an exception for anything else, a busy database included.
    bool paso() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw ErrorSqlite(sqlite3_errmsg(db_));
    }
    void ejecutar() {
        while (paso()) {
        }
    }
    // The current row; text as the stored bytes, or as text when `textoComoTexto`.
    FilaSqlite fila(bool textoComoTexto = false) const {
        FilaSqlite f;
        int n = sqlite3_column_count(st_);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st_, i)) {
                case SQLITE_INTEGER: f.push_back(Valor(static_cast<std::int64_t>(sqlite3_column_int64(st_, i)))); break;
                case SQLITE_FLOAT: f.push_back(Valor(sqlite3_column_double(st_, i))); break;
                case SQLITE_NULL: f.push_back(Valor()); break;
                default: {
                    const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
                    // The pointer is fetched before the length, the order SQLite prescribes. It
                    // may be null for an empty value, hence the substitute. Text keeps the
                    // encoding it was stored in, so by default it is returned as bytes for the
                    // caller to decode.
                    std::string b(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st_, i)));
                    f.push_back(textoComoTexto ? Valor(std::move(b)) : Valor(Bytes{std::move(b)}));
                }
            }
        }
        return f;
    }
    std::vector<FilaSqlite> filas(bool textoComoTexto = false) {
        std::vector<FilaSqlite> r;
        while (paso()) r.push_back(fila(textoComoTexto));
        return r;
    }

private:
    void comprobar(int rc) {
        if (rc != SQLITE_OK) throw ErrorSqlite(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// A value bound in a written row: text in the class's encoding, booleans as 1/0, decimals at twelve
// significant digits, dates as day/month/year, other kinds by their text form.
void enlazarValor(Sentencia& s, int i, const Valor& v, const std::string& cod) {
    switch (v.tipo()) {
        case Valor::Tipo::Nada: s.nulo(i); break;
        case Valor::Tipo::Booleano: s.entero(i, v.comoBool() ? 1 : 0); break;
        case Valor::Tipo::Entero: s.entero(i, v.comoEntero()); break;
        case Valor::Tipo::Decimal: s.decimal(i, doceCifras(v.comoDecimal())); break;
        case Valor::Tipo::Texto: s.texto(i, codificar(v.comoTexto(), cod)); break;
        // Decoding and encoding again gives back the same bytes but proves that they are valid in
        // the class's encoding; an undefined byte throws here instead of entering the table.
        case Valor::Tipo::Bytes: s.texto(i, codificar(decodificar(v.comoBytes().bytes, cod), cod)); break;
        case Valor::Tipo::Fecha: s.texto(i, codificar(textoFecha(v.comoFecha()), cod)); break;
        default: s.texto(i, codificar(textoDe(v), cod));
    }
}

// A condition of a read, bound as the text of the value.
void enlazarCondicion(Sentencia& s, int i, const Valor& v, const std::string& cod) {
    std::string t;
    // All conditions are bound as text, and SQLite converts the text when the column is numeric:
    // for id 5 the text "5" is bound and still matches the integer column. Booleans and dates take
    // the same form that they have in written rows.
    if (v.esBytes()) t = decodificar(v.comoBytes().bytes, cod);
    else if (v.esBool()) t = v.comoBool() ? "1" : "0";
    else if (v.esFecha()) t = textoFecha(v.comoFecha());
    else t = textoDe(v);
    s.texto(i, codificar(t, cod));
}

std::string tipoColumna(const Clase& c, const std::string& campo) {
    const Miembro* m = c.buscarMiembro(campo);
    if (m && m->tipo == Miembro::Tipo::Descriptor) {
        const std::string& n = m->descriptor->clase().nombre();
        // Numeric fields share one column type. Booleans, dates and texts are stored as text, and
        // a relation column is TEXT as well.
        if (n == "FloatField" || n == "IntegerField") return "REAL";
    }
    return "TEXT";
}

// The distinct field names that have columns (relations excluded when `sinRelaciones`), first place kept.
std::vector<std::string> columnasDeCampos(const Clase& c, bool sinRelaciones) {
    std::vector<std::string> r;
    for (const auto& n : c.nombresCampos()) {
        if (std::find(r.begin(), r.end(), n) != r.end()) continue;
        if (sinRelaciones) {
            const Miembro* m = c.buscarMiembro(n);
            if (m && m->tipo == Miembro::Tipo::Descriptor && esRelacion(*m->descriptor)) continue;
        }
        r.push_back(n);
    }
    return r;
}

// Classes for which an update without search conditions does nothing. For other classes the
// object's own id is used as the condition in that case.
const std::array<std::string_view, 4> kClasesSinBusqueda = {"Compone", "CerramientoBD", "Material", "GrupoMaterial"};

Tabla mapaDe(const Valor& v, const char* nombre) {
    if (!v.esMapa()) throw ErrorTipo(std::string("'") + nombre + "' tiene que ser un mapa");
    return *v.comoMapa();
}

std::string condiciones(const Clase& c, const Tabla& mapa, std::vector<const Valor*>& valores) {
    std::string r;
    for (const auto& [k, v] : mapa) {
        // A comparison with NULL is never true in SQL, so null entries are left out instead of
        // making the condition fail for each row.
        if (v.esNada()) continue;
        if (!r.empty()) r += " AND ";
        r += comillas(columnaDeclarada(c, k)) + " = ?";
        // Stores addresses inside the given map, in the order of the question marks. The map has
        // to stay alive and unchanged until the values are bound. A map with id and nombre gives
        // "id" = ? AND "nombre" = ? and two addresses.
        valores.push_back(&v);
    }
    return r;
}

std::optional<std::int64_t> leerEnteroTexto(std::string t) {
    auto ini = t.find_first_not_of(" \t\n\r");
    auto fin = t.find_last_not_of(" \t\n\r");
    if (ini == std::string::npos) return std::nullopt;
    t = t.substr(ini, fin - ini + 1);
    std::int64_t v = 0;
    const char* p = t.data();
    // std::from_chars does not accept a plus sign, so it is skipped here. The rest must be a
    // number to its end: " +42 " gives 42, while "4.0", an empty text and a number too large for
    // 64 bits give nullopt.
    if (*p == '+') ++p;
    auto [q, ec] = std::from_chars(p, t.data() + t.size(), v);
    if (ec != std::errc() || q != t.data() + t.size()) return std::nullopt;
    return v;
}

}  // namespace

// A table name declared as text or bytes is used if it is not empty. Otherwise it is built from
// the module with its dots replaced: class Casa in module app.modelos gives app_modelos_Casa.
std::string Clase::nombreTablaSqlite() const {
    Valor propio = get("nombreTabla");
    if (propio.esTexto() && !propio.comoTexto().empty()) return propio.comoTexto();
    if (propio.esBytes() && !propio.comoBytes().bytes.empty()) return propio.comoBytes().bytes;
    std::string m = modulo_;
    std::replace(m.begin(), m.end(), '.', '_');
    return m + "_" + nombre_;
}

std::string Model::nombreTablaSqlite() const { return clase().nombreTablaSqlite(); }

Tabla Model::diccionarioTablaSqlite() const {
    std::string cod = codificacionDe(clase());
    Tabla r;
    for (auto [k, v] : getDiccionarioValoresDescriptores()) {
        if (v.esBytes()) v = Valor(decodificar(v.comoBytes().bytes, cod));
        // Null and empty values are stored as the word NULL, which
        // generarInstanciasDesdeLaBaseDeDatos turns back into null. An empty text therefore comes
        // back as null. Bytes are decoded just before, so empty bytes take this path too.
        if (v.esNada() || (v.esTexto() && v.comoTexto().empty())) v = Valor("NULL");
        r.poner(k, std::move(v));
    }
    return r;
}

// Does nothing to a table that already exists, even if fields have been added since;
// crearColumnasTablaSqlite is the method that adds missing columns.
void Clase::crearTablaSqlite() const {
    Conexion c(*this);
    std::string sql = "CREATE TABLE if not exists " + comillas(nombreTablaSqlite()) + " (\"id\" INTEGER PRIMARY KEY";
    for (const auto& n : columnasDeCampos(*this, false)) sql += ", " + comillas(n) + " " + tipoColumna(*this, n);
    sql += ");";
    Sentencia(c, sql).ejecutar();
}

std::vector<FilaSqlite> Clase::informacionColumnasBaseDeDatos() const {
    Conexion c(*this);
    // Each row describes one column, with its position first, its name second and its declared
    // type third, which is how the callers index it. A table that does not exist gives no rows.
    // Text is returned as text, because names and types are not in the class's encoding.
    Sentencia s(c, "PRAGMA table_info(" + comillas(nombreTablaSqlite()) + ")");
    return s.filas(true);
}

bool Clase::crearColumnasTablaSqlite(const std::vector<std::string>* excluidas) const {
    (void)excluidas;  // columns are compared by name: leaving names out of the comparison changes nothing
    std::set<std::string> existentes;
    for (const auto& fila : informacionColumnasBaseDeDatos())
        if (fila.size() > 1 && fila[1].esTexto()) existentes.insert(fila[1].comoTexto());
    // Tells the caller whether at least one column was added. The table must exist beforehand:
    // adding a column to a missing table is an SQLite error and throws.
    bool seHaCreadoColumna = false;
    for (const auto& n : columnasDeCampos(*this, true)) {
        if (existentes.count(n)) continue;
        Conexion c(*this);
        Sentencia(c, "ALTER TABLE " + comillas(nombreTablaSqlite()) + " ADD COLUMN " + comillas(n) + " " +
                         tipoColumna(*this, n) + ";")
            .ejecutar();
        seHaCreadoColumna = true;
    }
    return seHaCreadoColumna;
}

bool Clase::existeTablaSqlite() const {
    Conexion c(*this);
    Sentencia s(c, "SELECT name FROM sqlite_master WHERE type='table' AND name=?;");
    s.texto(1, nombreTablaSqlite());
    return s.paso();
}

void Clase::eliminarTablaSqlite() const {
    Conexion c(*this);
    Sentencia(c, "DROP TABLE if exists " + comillas(nombreTablaSqlite()) + ";").ejecutar();
}

// Empties the table but keeps it and its columns. A missing table is not an error here.
void Clase::limpiarTablaSqlite() const {
    if (!existeTablaSqlite()) return;
    Conexion c(*this);
    Sentencia(c, "DELETE FROM " + comillas(nombreTablaSqlite()) + ";").ejecutar();
}

std::vector<FilaSqlite> Clase::leerTablaSqlite() const {
    if (!existeTablaSqlite()) return {};
    Conexion c(*this);
    Sentencia s(c, "SELECT * FROM " + comillas(nombreTablaSqlite()) + ";");
    return s.filas();
}

void Clase::generarInstanciasDesdeLaBaseDeDatos() const {
    // The register is emptied first, so after the call it holds the objects of the table and none
    // of those from before. If a row fails to convert, the ones before it are already registered.
    reset();
    auto filas = leerTablaSqlite();
    auto columnas = informacionColumnasBaseDeDatos();
    std::string cod = codificacionDe(*this);
    for (const auto& fila : filas) {
        Nombrados mapa;
        // Values are matched to columns by the position SQLite reports. The declared type decides
        // the conversion, and a column with a type not handled below is left out of the object.
        for (const auto& col : columnas) {
            if (col.size() < 3 || !col[0].esEntero() || !col[1].esTexto()) continue;
            auto p = static_cast<std::size_t>(col[0].comoEntero());
            const std::string& n = col[1].comoTexto();
            std::string tipo = col[2].esTexto() ? col[2].comoTexto() : "";
            std::string mayus = tipo;
            for (char& ch : mayus) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (p >= fila.size()) continue;
            const Valor& v = fila[p];
            auto comoTexto = [&](const Valor& x) { return x.esBytes() ? decodificar(x.comoBytes().bytes, cod) : textoDe(x); };
            auto comoDecimal = [&](const Valor& x) {
                if (x.esNumero()) return x.numero();
                if (x.esBytes())
                    if (auto d = numeros::leerDecimal(comoTexto(x))) return *d;
                throw ErrorValor("could not convert to float: " + repr(x));
            };
            // Matches although the stored value is bytes, since ASCII bytes compare equal to the
            // same text. It comes before the conversions, so the word NULL in a numeric column
            // gives null and not an error.
            if (v == Valor("NULL")) {
                mapa.poner(n, Valor());
            } else if (mayus == "INTEGER") {
                if (v.esEntero()) mapa.poner(n, v);
                else if (v.esDecimal()) mapa.poner(n, Valor(static_cast<std::int64_t>(std::trunc(v.comoDecimal()))));
                else if (v.esBytes()) {
                    auto e = leerEnteroTexto(comoTexto(v));
                    if (!e) throw ErrorValor("invalid literal for int(): " + repr(v));
                    mapa.poner(n, Valor(*e));
                } else throw ErrorValor("int() argument must be a number: " + repr(v));
            } else if (mayus == "REAL" || contiene(tipo, "NUMBER")) {
                mapa.poner(n, Valor(comoDecimal(v)));
            } else if (mayus == "TEXT") {
                if (v.esBytes() && !v.comoBytes().bytes.empty()) mapa.poner(n, Valor(comoTexto(v)));
                else mapa.poner(n, v);
            } else if (contiene(tipo, "VARCHAR2")) {
                if (v.esNada()) throw ErrorValor("Columna VARCHAR2 sin valor");
                mapa.poner(n, Valor(comoTexto(v)));
            }
        }
        // The map includes the id column, so the object takes over its stored id in place of the
        // one that crear assigns first.
        crear(mapa);
    }
}

void Clase::rellenarTablaSqlite(const std::vector<std::string>& nombresCampos) const {
    // Held for the whole loop, so the list stays alive even if the register is replaced while rows
    // are written.
    auto lista = objects().all();
    for (const auto& o : *lista) {
        Nombrados mapa;
        if (nombresCampos.empty()) mapa = o->diccionarioTablaSqlite();
        else
            for (const auto& n : nombresCampos) mapa.poner(n, o->get(n));
        o->crearOActualizarInstanciaEnTablaSqlite(mapa);
    }
}

std::vector<FilaSqlite> Model::leerInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    if (!clase().existeTablaSqlite()) return {};
    // Conditions come in two forms: directly as field names and values, or as a map under
    // "diccAtributoABuscar". The local copy also serves as storage, since the collected addresses
    // point into it until the values are bound. Without a table there are no rows and no error.
    Tabla condicionesMapa = nombrados;
    if (const Valor* d = nombrados.buscar("diccAtributoABuscar")) condicionesMapa = mapaDe(*d, "diccAtributoABuscar");
    std::string cod = codificacionDe(clase());
    std::vector<const Valor*> valores;
    std::string sql = "SELECT * FROM " + comillas(nombreTablaSqlite()) + " WHERE " +
                      condiciones(clase(), condicionesMapa, valores);
    Conexion c(clase());
    Sentencia s(c, sql);
    for (std::size_t i = 0; i < valores.size(); ++i) enlazarCondicion(s, static_cast<int>(i + 1), *valores[i], cod);
    return s.filas();
}

bool Model::existeInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    // Without arguments the question is about this object's own row, found by its id.
    if (nombrados.empty()) return !leerInstanciaEnTablaSqlite({{"diccAtributoABuscar", Valor::mapa({{"id", get("id")}})}}).empty();
    return !leerInstanciaEnTablaSqlite(nombrados).empty();
}

void Model::crearInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    // The table is made on demand, so the first object saved needs no preparation.
    if (!clase().existeTablaSqlite()) clase().crearTablaSqlite();
    Tabla fila;
    // No arguments means all the object's fields. A call that carries both a row and search
    // conditions contributes the row, and the conditions are ignored in an insert. Otherwise the
    // arguments are the row.
    if (nombrados.empty()) fila = diccionarioTablaSqlite();
    else if (nombrados.contiene("diccionario") && nombrados.contiene("diccAtributoABuscar"))
        fila = mapaDe(nombrados.at("diccionario"), "diccionario");
    else fila = nombrados;
    // Rows carry the object's own id, so that the existence test, updates and inserts agree.
    if (!fila.contiene("id")) fila.poner("id", get("id"));
    std::string cod = codificacionDe(clase());
    std::string nombres, marcas;
    // Builds the names and the question marks in step. The values are bound further down by
    // walking the same map again, so both loops must see it in the same order and it must not
    // change in between.
    for (const auto& [k, v] : fila) {
        if (!nombres.empty()) {
            nombres += ", ";
            marcas += ", ";
        }
        nombres += comillas(columnaDeclarada(clase(), k));
        marcas += "?";
    }
    Conexion c(clase());
    Sentencia s(c, "INSERT INTO " + comillas(nombreTablaSqlite()) + " (" + nombres + ") VALUES (" + marcas + ")");
    int i = 1;
    for (const auto& [k, v] : fila) enlazarValor(s, i++, v, cod);
    s.ejecutar();
}

void Model::actualizarInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    // The wait is in milliseconds: the update retries for up to 50 seconds while another
    // connection holds a lock, instead of failing at once as the other operations do.
    Conexion c(clase(), 50000);
    Tabla busqueda;
    if (const Valor* b = nombrados.buscar("diccAtributoABuscar"); b && !b->esNada()) busqueda = mapaDe(*b, "diccAtributoABuscar");
    Tabla nuevos = nombrados.contiene("diccionario") ? mapaDe(nombrados.at("diccionario"), "diccionario") : diccionarioTablaSqlite();
    const std::string& nombreClase = clase().nombre();
    bool sinBusqueda = std::find(kClasesSinBusqueda.begin(), kClasesSinBusqueda.end(), nombreClase) != kClasesSinBusqueda.end();
    // With no conditions given, the row is the one with this object's id. Should the conditions
    // still be empty, the method returns, so an update never reaches the table without a condition
    // having been asked for.
    if (busqueda.empty() && !sinBusqueda) busqueda.poner("id", get("id"));
    if (busqueda.empty()) return;
    std::string cod = codificacionDe(clase());
    std::vector<const Valor*> valores;
    std::string asignaciones;
    for (const auto& [k, v] : nuevos) {
        // A null is not assigned, so that column keeps its value. The object's own dictionary has
        // the word NULL in place of nulls, so fields taken from there are cleared as expected.
        if (v.esNada()) continue;
        if (!asignaciones.empty()) asignaciones += ", ";
        asignaciones += comillas(columnaDeclarada(clase(), k)) + " = ?";
        valores.push_back(&v);
    }
    std::vector<const Valor*> valoresBusqueda;
    std::string donde = condiciones(clase(), busqueda, valoresBusqueda);
    Sentencia s(c, "UPDATE " + comillas(nombreTablaSqlite()) + " SET " + asignaciones + " WHERE " + donde);
    // One numbering runs through both parts, because SET stands before WHERE in the text. Two
    // assignments and one condition take parameters 1, 2 and 3.
    int i = 1;
    for (const Valor* v : valores) enlazarValor(s, i++, *v, cod);
    for (const Valor* v : valoresBusqueda) enlazarValor(s, i++, *v, cod);
    s.ejecutar();
}

void Model::crearOActualizarInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    Valor porId = Valor::mapa({{"id", get("id")}});
    if (nombrados.empty()) {
        Tabla t = diccionarioTablaSqlite();
        // The same arguments serve the test and the update: the first reads just the conditions
        // and the second also takes the row. If there is no such row, the insert receives the
        // plain field values and adds the id itself.
        Nombrados conBusqueda{{"diccionario", Valor(std::make_shared<Tabla>(t))}, {"diccAtributoABuscar", porId}};
        if (existeInstanciaEnTablaSqlite(conBusqueda)) actualizarInstanciaEnTablaSqlite(conBusqueda);
        else crearInstanciaEnTablaSqlite(t);
        return;
    }
    if (nombrados.contiene("diccAtributoABuscar")) {
        if (existeInstanciaEnTablaSqlite(nombrados)) actualizarInstanciaEnTablaSqlite(nombrados);
        else crearInstanciaEnTablaSqlite(nombrados);
        return;
    }
    // Field values by name: the row of this object is the one with its id.
    if (existeInstanciaEnTablaSqlite({{"diccAtributoABuscar", porId}})) actualizarInstanciaEnTablaSqlite({{"diccAtributoABuscar", porId}});
    else crearInstanciaEnTablaSqlite(nombrados);
}

void Model::borrarInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    if (!clase().existeTablaSqlite()) return;
    // Without arguments all the field values are conditions, so the row must still hold what the
    // object holds now. The conditions are bound in the same form as written rows, with decimals
    // at twelve digits, so that equal values do match.
    Tabla mapa = nombrados.empty() ? diccionarioTablaSqlite() : nombrados;
    std::string cod = codificacionDe(clase());
    std::vector<const Valor*> valores;
    std::string sql = "DELETE FROM " + comillas(nombreTablaSqlite()) + " WHERE " + condiciones(clase(), mapa, valores);
    Conexion c(clase());
    Sentencia s(c, sql);
    for (std::size_t i = 0; i < valores.size(); ++i) enlazarValor(s, static_cast<int>(i + 1), *valores[i], cod);
    s.ejecutar();
}

}  // namespace Tarvo::librerias::ormLigero::models
