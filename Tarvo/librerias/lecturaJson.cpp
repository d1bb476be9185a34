// JSON numbers read from their text, and the descriptions of a failed read.
#include "Tarvo/librerias/lecturaJson.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include <rapidjson/error/en.h>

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

// A number as RapidJSON's grammar reads it at t[i].
struct Token {
    std::size_t fin = 0;  // its end, or where its error is; i when no number starts at i
    rapidjson::ParseErrorCode error = rapidjson::kParseErrorNone;  // a fraction or exponent without digits
    std::size_t enteras = 0;                                       // digits of the integer part
    std::size_t exponente = 0;  // where the exponent's digits begin; 0 without an exponent
    bool cero = false;          // every digit before the exponent is 0
    bool entero = false;        // digits only
};

Token token(const char* t, std::size_t i, std::size_t n) {
    Token k;
    k.fin = i;
    std::size_t j = i + (t[i] == '-' ? 1 : 0);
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
        if (c != '-' && !digito(c)) continue;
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
        if (k.error) return;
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

std::vector<EnteroLargo> enterosLargos(std::string_view texto) {
    std::vector<EnteroLargo> r;
    std::set<double> valores;
    const auto conValor = [&](bool comoEnteros) {
        recorrerNumeros(texto.data(), texto.size(), [&](std::size_t i, const Token& k) {
            Numero x;
            const std::string_view t = texto.substr(i, k.fin - i);
            // Beyond 64 bits takes at least 19 digits (2^63 has 19); other whole numbers are not doubles.
            if (k.error || (k.entero && k.enteras < 19) || !convertirNumero(t, x) || x.tipo != Numero::Tipo::decimal)
                return;
            if (k.entero) {
                if (comoEnteros) valores.insert(x.decimal);
                r.push_back({std::string(t), x.decimal});
            } else if (!comoEnteros && valores.count(x.decimal)) {
                r.push_back({"", x.decimal});
            }
        });
    };
    conValor(true);
    if (r.empty()) return r;
    r.clear();
    conValor(false);
    return r;
}

std::string_view sinMarcaDeOrden(std::string_view texto) {
    constexpr std::string_view marca = "\xEF\xBB\xBF";
    return texto.substr(0, marca.size()) == marca ? texto.substr(marca.size()) : texto;
}

bool convertirNumero(std::string_view t, Numero& numero) {
    if (t.empty()) return false;
    const char* inicio = t.data();
    const char* fin = inicio + t.size();
    if (t.find_first_of(".eEIN") == std::string_view::npos) {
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
    return true;
}

std::string ResultadoLectura::descripcion(const OpcionesLectura& opciones) const {
    if (profundidadExcedida)
        return "anidamiento de más de " + std::to_string(opciones.profundidadMaxima) + " niveles";
    if (codigo == rapidjson::kParseErrorNumberTooBig) return "número demasiado grande para un double";
    return rapidjson::GetParseError_En(codigo);
}

std::vector<std::string_view> textosNoFinitos(std::string_view t) {
    std::vector<std::string_view> textos;
    auto esDeToken = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; };
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '"') {   // a string or key: passed over to its closing quote
            for (++i; i < t.size() && t[i] != '"'; ++i) i += t[i] == '\\';
            continue;
        }
        if (t[i] != '-' && t[i] != 'I' && t[i] != 'N' && !digito(t[i])) continue;
        // A number or token runs to the next separator: the text reads, so the token is one of its numbers.
        std::size_t fin = i;
        while (fin < t.size() && esDeToken(t[fin])) ++fin;
        Numero x;
        if (convertirNumero(t.substr(i, fin - i), x) && !std::isfinite(x.decimal)) textos.push_back(t.substr(i, fin - i));
        i = fin - 1;
    }
    return textos;
}

}  // namespace Tarvo::librerias::lecturaJson
