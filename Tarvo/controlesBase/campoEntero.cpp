/*
 * Converts the field's text to a 64-bit integer independently of the locale, or returns it as text
 * when it is not wholly a number.
 */
#include "Tarvo/controlesBase/campoEntero.h"

#include <cctype>
#include <charconv>

namespace Tarvo::controlesBase::campoEntero {

campoDecimal::ValorCampo CampoEntero::convertirEnTipoAdecuado(const wxString& value) const {
    if (value.empty()) return std::monostate{};
    wxString cambiado = value;
    cambiado.Replace(",", ".");
    const std::string texto = cambiado.utf8_string();

    std::size_t inicio = 0, fin = texto.size();
    while (inicio < fin && std::isspace(static_cast<unsigned char>(texto[inicio]))) ++inicio;
    while (fin > inicio && std::isspace(static_cast<unsigned char>(texto[fin - 1]))) --fin;
    const char* p = texto.data() + inicio;
    const char* ultimo = texto.data() + fin;
    if (p < ultimo && *p == '+') ++p;  // from_chars takes '-' but not '+'
    if (p < ultimo && std::isdigit(static_cast<unsigned char>(*p)) == 0 && *p != '-') return texto;
    // With the plus already skipped, from_chars would accept the rest and read "+-5" as -5.
    if (texto[inicio] == '+' && p < ultimo && *p == '-') return texto;  // "+-5"
    long long entero = 0;
    auto [resto, error] = std::from_chars(p, ultimo, entero);
    // Both tests count: "12,5" has become "12.5", from which from_chars reads 12 without error but
    // stops at the dot, so the text is returned.
    if (error == std::errc() && resto == ultimo) return entero;
    return texto;
}

}  // namespace Tarvo::controlesBase::campoEntero
