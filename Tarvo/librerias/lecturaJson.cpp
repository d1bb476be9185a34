// JSON numbers read from their text, and the descriptions of a failed read.
#include "Tarvo/librerias/lecturaJson.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include <rapidjson/error/en.h>
#include <rapidjson/internal/dtoa.h>

namespace Tarvo::librerias::lecturaJson {

namespace {

bool digito(char c) { return c >= '0' && c <= '9'; }

// Whether a nonzero decimal number that std::from_chars found out of range is too large (rather than
// too small): its decimal exponent, counted from the first significant digit, is not negative.
bool demasiadoGrande(std::string_view t) {
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool significativo = false;
    long long enteras = 0, cerosDecimales = 0;
    for (; i < t.size() && digito(t[i]); ++i) {
        significativo = significativo || t[i] != '0';
        if (significativo) ++enteras;
    }
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && digito(t[i]); ++i)
            if (!significativo) {
                if (t[i] == '0') ++cerosDecimales;
                else significativo = true;
            }
    long long exponente = enteras > 0 ? enteras - 1 : -(cerosDecimales + 1);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negativo = i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        long long e = 0;
        constexpr long long tope = 1'000'000'000'000LL;  // far beyond any double's range, short of overflow
        for (; i < t.size() && digito(t[i]); ++i) e = std::min(tope, e * 10 + (t[i] - '0'));
        exponente += negativo ? -e : e;
    }
    return exponente >= 0;
}

// Where a number's text has its first '.' and its first 'e' or 'E' (npos for none), and whether it
// holds an 'I' or 'N' ("Infinity", "NaN"): one pass over the text.
struct Marcas {
    std::size_t punto = std::string_view::npos;
    std::size_t exponente = std::string_view::npos;
    bool literal = false;
    bool soloCifras() const { return punto == std::string_view::npos && exponente == std::string_view::npos && !literal; }
};
Marcas marcas(std::string_view t) {
    Marcas m;
    for (std::size_t i = 0; i < t.size(); ++i) {
        switch (t[i]) {
            case '.': m.punto = std::min(m.punto, i); break;
            case 'e':
            case 'E': m.exponente = std::min(m.exponente, i); break;
            case 'I':
            case 'N': m.literal = true; break;
            default: break;
        }
    }
    return m;
}

// Whether a number's text lies beyond what RapidJSON's own range check takes: a positive exponent beyond
// 308 ("0e400") or an integer part of over 308 digits.
bool fueraDeEscala(std::string_view t, const Marcas& m) {
    const std::size_t e = m.exponente;
    const std::size_t inicio = (!t.empty() && t[0] == '-') ? 1 : 0;
    if (std::min({e, m.punto, t.size()}) - inicio > 308) return true;
    if (e == std::string_view::npos || (e + 1 < t.size() && t[e + 1] == '-')) return false;
    std::size_t i = e + 1 + (e + 1 < t.size() && t[e + 1] == '+');
    while (i < t.size() && t[i] == '0') ++i;
    return t.size() - i > 3 || (t.size() - i == 3 && t.substr(i) > "308");
}

// A number as RapidJSON's grammar reads it at t[i].
struct Token {
    std::size_t fin = 0;  // its end, or where its error is; i when no number starts at i
    rapidjson::ParseErrorCode error = rapidjson::kParseErrorNone;  // a fraction or exponent without digits
    std::size_t enteras = 0;                                       // digits of the integer part
    std::size_t exponente = 0;  // where the exponent's digits begin; 0 without an exponent
    bool cero = false;          // every digit before the exponent is 0
    bool entero = false;        // digits only
    bool literal = false;       // "Infinity", "Inf" or "NaN", with or without a minus
};

Token token(const char* t, std::size_t i, std::size_t n) {
    Token k;
    k.fin = i;
    std::size_t j = i + (t[i] == '-' ? 1 : 0);
    for (std::string_view palabra : {std::string_view("Infinity"), std::string_view("Inf"), std::string_view("NaN")})
        if (std::string_view(t + j, n - j).substr(0, palabra.size()) == palabra) {
            k.fin = j + palabra.size();
            k.literal = true;
            return k;
        }
    if (j >= n || !digito(t[j])) return k;
    const std::size_t a = j;
    k.cero = t[j] == '0';
    if (t[j] == '0') ++j;
    else
        while (j < n && digito(t[j])) ++j;
    k.enteras = j - a;
    k.entero = j >= n || (t[j] != '.' && t[j] != 'e' && t[j] != 'E');
    if (j < n && t[j] == '.') {
        if (++j >= n || !digito(t[j])) {
            k.fin = j;
            k.error = rapidjson::kParseErrorNumberMissFraction;
            return k;
        }
        for (; j < n && digito(t[j]); ++j) k.cero = k.cero && t[j] == '0';
    }
    if (j < n && (t[j] == 'e' || t[j] == 'E')) {
        if (++j < n && (t[j] == '+' || t[j] == '-')) ++j;
        if (j >= n || !digito(t[j])) {
            k.fin = j;
            k.error = rapidjson::kParseErrorNumberMissExponent;
            return k;
        }
        k.exponente = j;
        while (j < n && digito(t[j])) ++j;
    }
    k.fin = j;
    return k;
}

// Calls f(i, token) for each number of the text outside its strings.
template <class F>
void recorrerNumeros(const char* t, std::size_t n, F&& f) {
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (c == '"') {
            // The string ends at the next quote after an even run of backslashes (none included).
            for (std::size_t j = i + 1;; j = i + 1) {
                const void* comilla = std::memchr(t + j, '"', n - j);
                if (!comilla) return;
                i = static_cast<std::size_t>(static_cast<const char*>(comilla) - t);
                std::size_t barras = 0;
                while (i - barras > j && t[i - barras - 1] == '\\') ++barras;
                if (barras % 2 == 0) break;
            }
            continue;
        }
        if (c != '-' && c != 'I' && c != 'N' && !digito(c)) continue;
        const Token k = token(t, i, n);
        if (k.fin == i) continue;
        f(i, k);
        i = k.fin - 1;
    }
}

// Writes `mantisa` "e" `exponente` over `cuerpo` (a number without its sign), the exponent's digits
// padded with zeros to the body's length, which must be enough.
void escribirConExponente(char* cuerpo, std::size_t largo, std::string_view mantisa, std::string_view exponente) {
    const bool negativo = !exponente.empty() && exponente.front() == '-';
    if (!exponente.empty() && (exponente.front() == '-' || exponente.front() == '+')) exponente.remove_prefix(1);
    std::string r(mantisa);
    r += negativo ? "e-" : "e";
    r.append(largo - r.size() - exponente.size(), '0');
    r += exponente;
    std::memcpy(cuerpo, r.data(), largo);
}

}  // namespace

bool reescribirFueraDeRango(char* t, std::size_t n) {
    bool cambiado = false;
    recorrerNumeros(t, n, [&](std::size_t i, const Token& k) {
        if (k.error || k.literal) return;
        if (k.cero) {
            // Zero with any exponent is zero: the exponent's digits become zeros.
            if (k.exponente) {
                std::fill(t + k.exponente, t + k.fin, '0');
                cambiado = true;
            }
            return;
        }
        Numero x;
        char* cuerpo = t + i + (t[i] == '-' ? 1 : 0);
        const std::size_t largo = static_cast<std::size_t>(t + k.fin - cuerpo);
        // Too large needs at least five characters besides the sign ("1e309").
        if (largo >= 5 && convertirNumero(std::string_view(t + i, k.fin - i), x) && x.tipo == Numero::Tipo::desbordado) {
            escribirConExponente(cuerpo, largo, "9", "308");
            cambiado = true;
        } else if (k.enteras > 308 && x.tipo == Numero::Tipo::decimal) {
            // The shortest text of the same double ("1e+10"), far shorter than the body.
            char corto[32];
            const auto r = std::to_chars(corto, corto + sizeof corto, std::fabs(x.decimal), std::chars_format::scientific);
            const std::string_view s(corto, static_cast<std::size_t>(r.ptr - corto));
            const std::size_t e = s.find('e');
            escribirConExponente(cuerpo, largo, s.substr(0, e), s.substr(e + 1));
            cambiado = true;
        }
    });
    return cambiado;
}

rapidjson::ParseResult errorDeNumero(std::string_view texto, rapidjson::ParseResult resultado) {
    const std::size_t i = resultado.Offset();
    if (resultado.Code() != rapidjson::kParseErrorNumberTooBig || i >= texto.size()) return resultado;
    const Token k = token(texto.data(), i, texto.size());
    if (k.fin == i || !k.error) return resultado;
    return rapidjson::ParseResult(k.error, k.fin);
}

std::string_view sinMarcaDeOrden(std::string_view texto) {
    constexpr std::string_view marca = "\xEF\xBB\xBF";
    return texto.substr(0, marca.size()) == marca ? texto.substr(marca.size()) : texto;
}

namespace {
// Whether RapidJSON's writer (Writer::Double with its default decimal places, as every writer here has it)
// writes the double longer than the text it was read from. Its longest form takes 25 bytes
// ("-0.0000012345678901234567"), so no longer text is. Not only texts with an exponent ("1e5", written
// 100000.0) are shorter: the writer's digits are not always the shortest that read back to the double
// (1.00605 is written 1.0060500000000002, 0.00000491 as 0.0000049099999999999999).
bool escritoMasLargo(std::string_view t, double x) {
    if (t.size() >= 25) return false;
    char escrito[32];
    return static_cast<std::size_t>(rapidjson::internal::dtoa(x, escrito) - escrito) > t.size();
}

// Whether a text without an exponent has 17 significant digits or more, which the writer never writes
// longer: it gives at most 17 digits, in the same places.
bool diecisieteCifras(std::string_view t, const Marcas& m) {
    if (m.exponente != std::string_view::npos) return false;
    const std::size_t primera = t.find_first_not_of("-0.");
    return primera != std::string_view::npos && t.size() - primera - (m.punto != std::string_view::npos && m.punto > primera) >= 17;
}

// The short forms most numbers have, digits with at most one point: an integer of up to 18 digits, and a
// decimal of up to 22 decimals whose digits make a whole number below 2^53, which a double holds exactly,
// as it holds the power of ten; one division, correctly rounded, gives the double nearest the text, as
// from_chars does. False for any other text.
bool convertirCorto(std::string_view t, Numero& numero) {
    static constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negativo = t[0] == '-';
    std::uint64_t cifras = 0;
    std::size_t contadas = 0, decimales = 0;
    bool punto = false;
    for (std::size_t i = negativo ? 1 : 0; i < t.size(); ++i) {
        const char c = t[i];
        if (digito(c)) {
            if (++contadas > 18) return false;
            cifras = cifras * 10 + static_cast<std::uint64_t>(c - '0');
            decimales += punto;
        } else if (c == '.' && !punto) {
            punto = true;
        } else {
            return false;
        }
    }
    if (contadas == 0) return false;
    if (!punto) {
        numero.tipo = Numero::Tipo::entero;
        numero.entero = negativo ? -static_cast<std::int64_t>(cifras) : static_cast<std::int64_t>(cifras);
        return true;
    }
    if (decimales == 0 || decimales > 22 || cifras >= (std::uint64_t{1} << 53)) return false;
    const double x = static_cast<double>(cifras) / kPotencias[decimales];
    numero.tipo = Numero::Tipo::decimal;
    numero.decimal = negativo ? -x : x;
    // The writer gives a decimal of up to two digits, or of up to five and at least 1, digits no longer
    // than its text's (each such text has been tried), so only other texts are written to compare.
    const bool cabe = cifras < 100 || (cifras < 100000 && static_cast<double>(cifras) >= kPotencias[decimales]);
    numero.conTexto = !cabe && escritoMasLargo(t, numero.decimal);
    return true;
}
}  // namespace

bool convertirNumero(std::string_view t, Numero& numero) {
    if (t.empty()) return false;
    if (t.size() <= 20 && convertirCorto(t, numero)) return true;
    const char* inicio = t.data();
    const char* fin = inicio + t.size();
    const Marcas m = marcas(t);
    if (m.soloCifras()) {
        if (auto r = std::from_chars(inicio, fin, numero.entero); r.ec == std::errc() && r.ptr == fin) {
            numero.tipo = Numero::Tipo::entero;
            return true;
        }
        if (auto r = std::from_chars(inicio, fin, numero.natural); r.ec == std::errc() && r.ptr == fin) {
            numero.tipo = Numero::Tipo::natural;
            return true;
        }
    }
    double x = 0;
    auto r = std::from_chars(inicio, fin, x);
    if (r.ptr != fin) return false;
    numero.tipo = Numero::Tipo::decimal;
    if (r.ec == std::errc::result_out_of_range) {
        const bool negativo = t.front() == '-';
        if (demasiadoGrande(t)) {
            numero.tipo = Numero::Tipo::desbordado;
            x = negativo ? -HUGE_VAL : HUGE_VAL;
        } else {
            x = negativo ? -0.0 : 0.0;
        }
    } else if (r.ec != std::errc()) {
        return false;
    }
    if (!std::isfinite(x)) numero.tipo = Numero::Tipo::desbordado;  // "Infinity", "NaN"
    numero.decimal = x;
    numero.conTexto = r.ec != std::errc() || numero.tipo == Numero::Tipo::desbordado ||
                      (m.punto == std::string_view::npos && m.exponente == std::string_view::npos) ||
                      fueraDeEscala(t, m) || (numero.tipo == Numero::Tipo::decimal && !diecisieteCifras(t, m) && escritoMasLargo(t, x));
    return true;
}

std::string ResultadoLectura::descripcion(const OpcionesLectura& opciones) const {
    if (profundidadExcedida)
        return "anidamiento de más de " + std::to_string(opciones.profundidadMaxima) + " niveles";
    if (codigo == rapidjson::kParseErrorNumberTooBig) return "número demasiado grande para un double";
    return rapidjson::GetParseError_En(codigo);
}

namespace {

// The texts numbers carry, each distinct text once, numbered from 1; 0 is no text.
struct TextosLeidos {
    std::mutex cerrojo;
    std::deque<std::string> textos;
    std::unordered_map<std::string_view, std::uint64_t> numeros;
};
TextosLeidos& textosLeidos() {
    static TextosLeidos* t = new TextosLeidos;   // lives as long as the values that name its texts
    return *t;
}

// Every copy of a number takes all sixteen bytes of its value.
static_assert(RAPIDJSON_48BITPOINTER_OPTIMIZATION && sizeof(rapidjson::Value) == 16,
              "the text of a number rides in the six bytes a number leaves unused");

std::uint64_t numeroDeTexto(const rapidjson::Value& v) {
    std::uint64_t n = 0;
    std::memcpy(&n, reinterpret_cast<const unsigned char*>(&v) + kDesplazamientoTexto, kBytesTexto);
    return n;
}

}  // namespace

std::string_view textoLeido(const rapidjson::Value& v) {
    if (!v.IsNumber()) return {};
    const std::uint64_t n = numeroDeTexto(v);
    if (!n) return {};
    TextosLeidos& t = textosLeidos();
    std::lock_guard<std::mutex> bloqueo(t.cerrojo);
    return n <= t.textos.size() ? std::string_view(t.textos[n - 1]) : std::string_view();
}

void ponerTextoLeido(rapidjson::Value& numero, std::string_view texto) {
    TextosLeidos& t = textosLeidos();
    std::uint64_t n = 0;
    {
        std::lock_guard<std::mutex> bloqueo(t.cerrojo);
        if (auto it = t.numeros.find(texto); it != t.numeros.end()) {
            n = it->second;
        } else {
            t.textos.emplace_back(texto);
            n = t.textos.size();
            t.numeros.emplace(t.textos.back(), n);
        }
    }
    std::memcpy(reinterpret_cast<unsigned char*>(&numero) + kDesplazamientoTexto, &n, kBytesTexto);
}

namespace {
// A key's hash from all its bytes, eight at a time; the last eight (or four) are loaded where they end, over
// bytes already taken if need be, so that no load passes the key nor waits on bytes copied one by one.
std::uint64_t hashDeClave(std::string_view k) {
    const char* p = k.data();
    const std::size_t n = k.size();
    std::uint64_t h = (n + 1) * 0x9E3779B97F4A7C15ull;
    auto mezclar = [&h](std::uint64_t w) {
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    };
    auto ocho = [p](std::size_t i) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        return w;
    };
    auto cuatro = [p](std::size_t i) {
        std::uint32_t w;
        std::memcpy(&w, p + i, 4);
        return std::uint64_t{w};
    };
    if (n >= 8) {
        for (std::size_t i = 0; i + 8 < n; i += 8) mezclar(ocho(i));
        mezclar(ocho(n - 8));
    } else if (n >= 4) {
        mezclar(cuatro(0) | cuatro(n - 4) << 32);
    } else if (n) {
        mezclar(static_cast<unsigned char>(p[0]) | static_cast<unsigned>(static_cast<unsigned char>(p[n / 2])) << 8 |
                static_cast<unsigned>(static_cast<unsigned char>(p[n - 1])) << 16);
    }
    return h ^ (h >> 29);
}
}  // namespace

rapidjson::SizeType primeraClaveRepetida(const rapidjson::Value& objeto) {
    const rapidjson::SizeType n = objeto.MemberCount();
    const auto* miembros = objeto.MemberBegin().operator->();
    auto clave = [miembros](rapidjson::SizeType i) {
        return std::string_view(miembros[i].name.GetString(), miembros[i].name.GetStringLength());
    };
    constexpr rapidjson::SizeType kPocas = 8;
    if (n <= kPocas) {
        for (rapidjson::SizeType i = 1; i < n; ++i)
            for (rapidjson::SizeType j = 0; j < i; ++j)
                if (clave(j) == clave(i)) return i;
        return n;
    }
    // Each slot holds a key's place plus one (0 is empty), in a table at least twice as large as the object.
    constexpr std::size_t kEnPila = 2048;
    std::size_t tam = 32;
    while (tam < 2 * static_cast<std::size_t>(n)) tam *= 2;
    std::uint32_t enPila[kEnPila];
    std::vector<std::uint32_t> grande;
    std::uint32_t* tabla = enPila;
    if (tam > kEnPila) {
        grande.assign(tam, 0);
        tabla = grande.data();
    } else {
        std::memset(tabla, 0, tam * sizeof *tabla);
    }
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        const std::string_view k = clave(i);
        for (std::size_t s = hashDeClave(k) & (tam - 1);; s = (s + 1) & (tam - 1)) {
            if (!tabla[s]) {
                tabla[s] = i + 1;
                break;
            }
            if (clave(tabla[s] - 1) == k) return i;
        }
    }
    return n;
}

std::optional<ClaveRepetida> claveRepetida(const rapidjson::Value& raiz) {
    struct Nivel {
        const rapidjson::Value* v;
        rapidjson::SizeType siguiente;   // the member or element to visit next
        rapidjson::SizeType repetida;    // in an object, its first member that repeats a key
    };
    std::vector<Nivel> pila;
    pila.reserve(16);
    auto entrar = [&pila](const rapidjson::Value& v) {
        if (v.IsObject()) pila.push_back({&v, 0, primeraClaveRepetida(v)});
        else if (v.IsArray()) pila.push_back({&v, 0, 0});
    };
    auto contenedor = [](const rapidjson::Value& v) { return v.IsObject() || v.IsArray(); };
    entrar(raiz);
    while (!pila.empty()) {
        Nivel& n = pila.back();
        const rapidjson::Value& v = *n.v;
        const bool objeto = v.IsObject();
        // Past the plain values, up to the next container (or, in an object, its repeated key).
        rapidjson::SizeType i = n.siguiente;
        if (objeto) {
            const auto* m = v.MemberBegin().operator->();
            const rapidjson::SizeType total = v.MemberCount();
            while (i < total && i != n.repetida && !contenedor(m[i].value)) ++i;
            if (i == total) {
                pila.pop_back();
                continue;
            }
        } else {
            const rapidjson::Value* e = v.Begin();
            const rapidjson::SizeType total = v.Size();
            while (i < total && !contenedor(e[i])) ++i;
            if (i == total) {
                pila.pop_back();
                continue;
            }
        }
        n.siguiente = i + 1;
        if (!objeto) {
            entrar(v[i]);
            continue;
        }
        if (i == n.repetida) {
            ClaveRepetida r{&v, i, {}};
            for (std::size_t k = 0; k + 1 < pila.size(); ++k) {
                const rapidjson::SizeType paso = pila[k].siguiente - 1;
                if (pila[k].v->IsObject()) {
                    const rapidjson::Value& nombre = pila[k].v->MemberBegin()[paso].name;
                    if (!r.ruta.empty()) r.ruta += '.';
                    r.ruta.append(nombre.GetString(), nombre.GetStringLength());
                } else {
                    r.ruta += "[" + std::to_string(paso) + "]";
                }
            }
            return r;
        }
        entrar(v.MemberBegin()[i].value);
    }
    return std::nullopt;
}

rapidjson::Value copiar(const rapidjson::Value& v, rapidjson::MemoryPoolAllocator<>& a) {
    switch (v.GetType()) {
        case rapidjson::kObjectType: {
            rapidjson::Value r(rapidjson::kObjectType);
            for (const auto& m : v.GetObject())
                r.AddMember(rapidjson::Value(m.name.GetString(), m.name.GetStringLength(), a), copiar(m.value, a), a);
            return r;
        }
        case rapidjson::kArrayType: {
            rapidjson::Value r(rapidjson::kArrayType);
            r.Reserve(v.Size(), a);
            for (const auto& e : v.GetArray()) r.PushBack(copiar(e, a), a);
            return r;
        }
        case rapidjson::kStringType: return rapidjson::Value(v.GetString(), v.GetStringLength(), a);
        default: {
            // Null, a truth value or a number owns nothing: its sixteen bytes are the value, a number's text
            // with them (as RapidJSON copies such a value).
            rapidjson::Value r;
            std::memcpy(static_cast<void*>(&r), static_cast<const void*>(&v), sizeof r);
            return r;
        }
    }
}

}  // namespace Tarvo::librerias::lecturaJson
