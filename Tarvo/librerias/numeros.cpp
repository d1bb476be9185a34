/*
 * Turns doubles into text and back without using the process locale. Rounding and display start
 * from the exact decimal digits of the value, which expandir writes out and recortar cuts to
 * length; the callers then place the point and the sign. redondear reads back the text of
 * fijoRedondeado, so a rounded number and its printed form agree. Text is read by leerDecimal, and
 * leerNumeroEscrito first brings what was typed into the form that reader takes.
 */
#include "Tarvo/librerias/numeros.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace Tarvo::librerias::numeros {
namespace {

// Exact decimal expansion of a finite double: its digits without sign or point, and the position
// of the point (number of integer digits). A double has at most 1074 fractional digits.
struct Expansion {
    bool negativo = false;
    std::string digitos;
    int punto = 0;
};

Expansion expandir(double x) {
    // The largest double has 309 integer digits, so with the point and 1100 decimals the text
    // needs at most 1410 characters.
    static thread_local char buf[1500];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::fixed, 1100);
    std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    Expansion e;
    e.negativo = std::signbit(x);
    auto p = s.find('.');
    e.digitos.assign(s.substr(0, p));
    // Fixed before the zeros at the end are trimmed, because trimming can reach the integer part:
    // 1200 leaves "12" with punto 4, and recortar pads it again.
    e.punto = static_cast<int>(e.digitos.size());
    e.digitos.append(s.substr(p + 1));
    while (e.digitos.size() > 1 && e.digitos.back() == '0') e.digitos.pop_back();
    return e;
}

// Keeps `n` digits of `d` (n may exceed the size: zeros are added), rounding the magnitude half up.
// Answers true when the carry added a leading digit.
bool recortar(std::string& d, int n) {
    if (n < 0) {
        d = "0";
        return false;
    }
    // The digits are exact, so the first dropped one decides alone: "0125" cut to 3 sees the 5 and
    // gives "013".
    bool sube = static_cast<int>(d.size()) > n && d[static_cast<size_t>(n)] >= '5';
    d.resize(static_cast<size_t>(n), '0');
    if (!sube) return false;
    for (int i = n - 1; i >= 0; --i) {
        if (d[static_cast<size_t>(i)] == '9') {
            d[static_cast<size_t>(i)] = '0';
        } else {
            ++d[static_cast<size_t>(i)];
            return false;
        }
    }
    // Reached only when every kept digit was 9, or none was kept: "9996" cut to 3 becomes "000"
    // and then "1000", so the caller must move its point.
    d.insert(d.begin(), '1');
    return true;
}

std::string noFinito(double x) {
    if (std::isnan(x)) return "nan";
    return x < 0 ? "-inf" : "inf";
}

}  // namespace

std::string fijoRedondeado(double x, int decimales) {
    if (!std::isfinite(x)) return noFinito(x);
    if (decimales < 0) decimales = 0;
    Expansion e = expandir(x);
    int n = e.punto + decimales;
    std::string d = e.digitos;
    if (n < 0) {
        d = std::string(static_cast<size_t>(decimales) + 1, '0');
        n = static_cast<int>(d.size());
        e.punto = 1;
    } else if (recortar(d, n)) {
        ++e.punto;
    }
    std::string entero = d.substr(0, static_cast<size_t>(e.punto));
    std::string fraccion = d.substr(static_cast<size_t>(e.punto));
    size_t nz = entero.find_first_not_of('0');
    entero = nz == std::string::npos ? "0" : entero.substr(nz);
    // -0.001 with two places ends as "0.00": the sign goes once only zeros are left.
    bool cero = entero == "0" && fraccion.find_first_not_of('0') == std::string::npos;
    std::string s = (e.negativo && !cero) ? "-" : "";
    s += entero;
    if (decimales > 0) s += "." + fraccion;
    return s;
}

double redondear(double x, int decimales) {
    if (!std::isfinite(x)) return x;
    std::string s = fijoRedondeado(x, decimales);
    double v = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return (v == 0.0 && std::signbit(x)) ? -0.0 : v;
}

std::string textoDecimal(double x) {
    if (!std::isfinite(x)) return noFinito(x);
    if (x == 0.0) return std::signbit(x) ? "-0.0" : "0.0";
    constexpr int cifras = 12;
    Expansion e = expandir(x);
    size_t primera = e.digitos.find_first_not_of('0');
    std::string d = e.digitos.substr(primera);
    // Power of ten of the first nonzero digit: 1234.5 has punto 4 and primera 0, giving 3; 0.05
    // has punto 1 and primera 2, giving -2.
    int exponente = e.punto - static_cast<int>(primera) - 1;
    if (recortar(d, cifras)) {
        // The carry left a 1 and twelve zeros; dropping one zero restores the twelve digits, and
        // the value moves up one power of ten.
        d.pop_back();
        ++exponente;
    }
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    std::string s = e.negativo ? "-" : "";
    if (exponente < -4 || exponente >= cifras) {
        s += d.substr(0, 1);
        if (d.size() > 1) s += "." + d.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "e%c%02d", exponente < 0 ? '-' : '+', std::abs(exponente));
        return s + ex;
    }
    if (exponente < 0) {
        s += "0." + std::string(static_cast<size_t>(-exponente - 1), '0') + d;
    } else {
        // 1200 arrives as "12" with exponente 3 and is filled to "1200"; 12.5 arrives as "125"
        // with exponente 1 and splits into "12" and "5".
        std::string entero = d.substr(0, std::min(d.size(), static_cast<size_t>(exponente) + 1));
        entero.resize(static_cast<size_t>(exponente) + 1, '0');
        std::string fraccion = d.size() > entero.size() ? d.substr(entero.size()) : "0";
        s += entero + "." + fraccion;
    }
    return s;
}

std::string textoMaquina(double x) {
    if (!std::isfinite(x)) return noFinito(x);
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

std::optional<double> leerDecimal(std::string_view t) {
    double v = 0.0;
    // std::from_chars takes a minus sign but no plus sign.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || t.empty()) return std::nullopt;
    return v;
}

namespace {

bool esCifra(char c) { return c >= '0' && c <= '9'; }

bool esPalabraNumerica(std::string_view t) {
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) t.remove_prefix(1);
    std::string minusculas(t);
    for (char& c : minusculas)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return minusculas == "inf" || minusculas == "infinity" || minusculas == "nan";
}

}  // namespace

std::optional<double> leerNumeroEscrito(std::string_view t, bool palabras) {
    const auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!t.empty() && blanco(t.front())) t.remove_prefix(1);
    while (!t.empty() && blanco(t.back())) t.remove_suffix(1);
    // The words are matched whole, because from_chars would also take forms such as "nan(1)".
    if (palabras && esPalabraNumerica(t)) {
        std::string texto(t);
        if (texto.front() == '+') texto.erase(0, 1);
        return leerDecimal(texto);
    }

    // Sign, digits and one separator, then the exponent; the separator is always a point for the reader.
    std::string texto(t);
    std::size_t i = 0;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
    bool cifras = false, separador = false;
    for (; i < texto.size(); ++i) {
        if (esCifra(texto[i])) {
            cifras = true;
        } else if ((texto[i] == '.' || texto[i] == ',') && !separador) {
            separador = true;
            // "3,5" is read as 3.5. In "1.234,5" the comma is a second separator, so the scan
            // stops there and the test for the end of the text refuses it.
            texto[i] = '.';
        } else {
            break;
        }
    }
    if (!cifras) return std::nullopt;
    if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) ++i;
        const std::size_t inicio = i;
        while (i < texto.size() && esCifra(texto[i])) ++i;
        if (i == inicio) return std::nullopt;
    }
    if (i != texto.size()) return std::nullopt;
    const std::optional<double> v = leerDecimal(texto);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::string textoMegabytes(std::uintmax_t bytes) {
    constexpr std::uintmax_t mega = std::uintmax_t{1} << 20;
    // Adding the remainder test after the division cannot overflow, even for the largest size.
    return std::to_string(bytes / mega + (bytes % mega != 0)) + " MB";
}

}  // namespace Tarvo::librerias::numeros
