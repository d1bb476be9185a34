// Locale-independent numbers: the one rounding rule and the one display form used across the system.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tarvo::librerias::numeros {

// Rounds to `decimales` places, halves away from zero, judged on the exact binary value
// (2.675 is 2.67499999… and rounds to 2.67; 0.125 rounds to 0.13).
double redondear(double x, int decimales);

// The same rounding, as text with exactly `decimales` places ("1.50" for (1.5, 2)).
std::string fijoRedondeado(double x, int decimales);

// The display form of a decimal: 12 significant digits, trailing zeros dropped, ".0" on whole values,
// exponent form outside 1e-5 … 1e12 ("1200.0", "0.488", "1e-05", "1.23456789012e+13", "nan", "inf").
std::string textoDecimal(double x);

// The shortest text that reads back as the same double (machine formats: JSON, XML, SQL, HTTP).
std::string textoMaquina(double x);

// Reads a whole text as a decimal in C notation, whatever the process locale; nothing when it is not one.
std::optional<double> leerDecimal(std::string_view texto);

// Reads a number as a user types it, whatever the process locale: blanks at both ends dropped, an optional
// sign, digits with at most one decimal separator (a point, or one comma in its place when there is no
// point), at least one digit, an optional exponent; with `palabras`, also inf, infinity and nan in any case
// with an optional sign. Nothing for anything else ("+-5", "nan(1)", "1.234,5", units, the empty text) and
// for a number out of range.
std::optional<double> leerNumeroEscrito(std::string_view texto, bool palabras = false);

// A size in sentences: whole megabytes of 2^20 bytes, rounded up, so that a size over a limit of whole
// megabytes never reads as the limit ("64 MB" for 67108864 bytes, "73 MB" for 75502972, "0 MB" for 0).
std::string textoMegabytes(std::uintmax_t bytes);

}  // namespace Tarvo::librerias::numeros
