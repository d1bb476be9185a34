/*
 * Checks DNI and NIE control letters by reducing the number modulo 23 and comparing the letter at
 * that index with the ninth character. The NIE check rewrites its prefix as a digit and hands the
 * text to the DNI check; the CIF check stands alone and looks at the first character.
 */
#include "Tarvo/librerias/puenteAnfitrion/caes/controlIdentidad.h"

#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace Tarvo::librerias::puenteAnfitrion::caes::controlIdentidad {
namespace {

constexpr std::string_view letrasControl = "TRWAGMYFPDXBNJZSQVHLCKE";

bool esBlanco(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool esDigito(char c) { return c >= '0' && c <= '9'; }

// The remainder modulo 23 of a whole decimal number written with optional blanks around it and an
// optional sign; nothing when the text is anything else.
std::optional<int> restoEntero(std::string_view texto) {
    std::size_t i = 0, fin = texto.size();
    while (i < fin && esBlanco(texto[i])) ++i;
    while (fin > i && esBlanco(texto[fin - 1])) --fin;
    bool negativo = false;
    if (i < fin && (texto[i] == '+' || texto[i] == '-')) negativo = texto[i++] == '-';
    if (i == fin) return std::nullopt;
    int resto = 0;
    for (; i < fin; ++i) {
        if (!esDigito(texto[i])) return std::nullopt;
        // Reducing at each digit keeps the value under 230, so a long text cannot overflow.
        // 12345678 leaves 14, the index of 'Z'.
        resto = (resto * 10 + (texto[i] - '0')) % 23;
    }
    // Gives the non-negative remainder: -5 becomes 18, and the outer modulo turns 23 back into 0.
    return negativo ? (23 - resto) % 23 : resto;
}

char mayuscula(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

bool comprobacionLetraDNI(const std::string& nif) {
    auto resto = restoEntero(std::string_view(nif).substr(0, 8));
    // The size test must come before nif[8] is read.
    if (!resto || nif.size() < 9) return false;
    return mayuscula(nif[8]) == letrasControl[static_cast<std::size_t>(*resto)];
}

bool comprobacionLetraNIE(const std::string& nie) {
    if (nie.empty()) throw std::invalid_argument("NIE vacío");
    char digito;
    switch (mayuscula(nie[0])) {
        case 'X': digito = '0'; break;
        case 'Y': digito = '1'; break;
        case 'Z': digito = '2'; break;
        default: throw std::invalid_argument("prefijo de NIE desconocido");
    }
    // X1234567L is checked as 01234567L: remainder 19, letter L.
    std::string comoDNI = nie;
    comoDNI[0] = digito;
    return comprobacionLetraDNI(comoDNI);
}

bool comprobacionCIF(const std::string& cif) {
    if (cif.empty()) throw std::invalid_argument("CIF vacío");
    return !esDigito(cif[0]);
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::controlIdentidad
