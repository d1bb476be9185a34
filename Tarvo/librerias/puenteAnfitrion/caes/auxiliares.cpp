/*
 * Maps a climate zone text to its whole-number coefficient by a linear search of a fixed table,
 * and throws when no entry equals the text.
 */
#include "Tarvo/librerias/puenteAnfitrion/caes/auxiliares.h"

#include <array>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace Tarvo::librerias::puenteAnfitrion::caes::auxiliares {

int coeficienteGgradosHora(const std::string& zonaClimaticaHE1) {
    // Built at compile time from views of the literals, so a successful lookup allocates nothing;
    // zones may share a value, as C3 and C4 do.
    static constexpr std::array<std::pair<std::string_view, int>, 20> diccCoeficienteZonaClimatica{{
        {"A1", 23}, {"A2", 24}, {"A3", 25}, {"A4", 26},
        {"B1", 30}, {"B2", 31}, {"B3", 32}, {"B4", 33},
        {"C1", 44}, {"C2", 45}, {"C3", 46}, {"C4", 46},
        {"D1", 60}, {"D2", 60}, {"D3", 61}, {"D4", 62},
        {"E1", 74}, {"E2", 74}, {"E3", 75}, {"E4", 76},
    }};
    for (const auto& [zona, g] : diccCoeficienteZonaClimatica)
        if (zona == zonaClimaticaHE1) return g;
    throw std::out_of_range("zona climática sin coeficiente: " + zonaClimaticaHE1);
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::auxiliares
