// Control-letter checks of Spanish tax identifiers (DNI, NIE) and the first-character check of a CIF.
#pragma once

#include <string>

namespace Tarvo::librerias::puenteAnfitrion::caes::controlIdentidad {

// True when the ninth character (either case) is the control letter of the number in the first eight.
// Any text it cannot read gives false; never throws.
bool comprobacionLetraDNI(const std::string& nif);

// The NIE prefix X, Y or Z (either case) stands for 0, 1 or 2; the rest is checked as a DNI.
// Throws std::invalid_argument for an empty text or another first character.
bool comprobacionLetraNIE(const std::string& nie);

// False when the first character is a decimal digit, true otherwise.
// Throws std::invalid_argument for an empty text.
bool comprobacionCIF(const std::string& cif);

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::controlIdentidad
