// JSON numbers read from their text, and the descriptions of a failed read.
#include "Tarvo/librerias/lecturaJson.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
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

// The end of the longest JSON number at t[i] (RapidJSON reads as far), or i when none starts there.
std::size_t finNumero(const char* t, std::size_t i, std::size_t n) {
    std::size_t j = i;
    if (j < n && t[j] == '-') ++j;
    if (j < n && t[j] == '0') ++j;
    else if (j < n && digito(t[j]))
        while (j < n && digito(t[j])) ++j;
    else
        return i;
    if (j + 1 < n && t[j] == '.' && digito(t[j + 1]))
        for (j += 2; j < n && digito(t[j]);) ++j;
    if (j < n && (t[j] == 'e' || t[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < n && (t[k] == '+' || t[k] == '-')) ++k;
        if (k < n && digito(t[k]))
            for (j = k; j < n && digito(t[j]);) ++j;
    }
    return j;
}

}  // namespace

bool reescribirDesbordados(char* t, std::size_t n) {
    bool cambiado = false;
    bool enTexto = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = t[i];
        if (enTexto) {
            if (c == '\\') ++i;
            else if (c == '"') enTexto = false;
            continue;
        }
        if (c == '"') {
            enTexto = true;
            continue;
        }
        if (c != '-' && !digito(c)) continue;
        const std::size_t fin = finNumero(t, i, n);
        if (fin == i) continue;
        Numero x;
        // Too large needs at least five characters besides the sign ("1e309").
        char* p = t + i + (c == '-' ? 1 : 0);
        const std::size_t largo = static_cast<std::size_t>(t + fin - p);
        if (largo >= 5 && convertirNumero(std::string_view(t + i, fin - i), x) && x.tipo == Numero::Tipo::desbordado) {
            const std::string cuerpo =
                (largo == 5 ? std::string("9") : largo == 6 ? std::string("90") : "9." + std::string(largo - 6, '0')) + "e308";
            std::memcpy(p, cuerpo.data(), largo);
            cambiado = true;
        }
        i = fin - 1;
    }
    return cambiado;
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
