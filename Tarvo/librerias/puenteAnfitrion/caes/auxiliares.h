// The degree-hour coefficient G of a climate zone of the building code (zones "A1" to "E4").
#pragma once

#include <string>

namespace Tarvo::librerias::puenteAnfitrion::caes::auxiliares {

// G for the zone text, matched exactly (upper-case letter, no blanks).
// Throws std::out_of_range for any other text, the empty one included.
int coeficienteGgradosHora(const std::string& zonaClimaticaHE1 = {});

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::auxiliares
