/*
 * Checks the degree-hour coefficient of twenty climate zones, and that other text is refused.
 */
#include "Tarvo/librerias/puenteAnfitrion/caes/auxiliares.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

using Tarvo::librerias::puenteAnfitrion::caes::auxiliares::coeficienteGgradosHora;

TEST(CoeficienteGradosHora, LasVeinteZonas) {
    const std::pair<const char*, int> tabla[] = {
        {"A1", 23}, {"A2", 24}, {"A3", 25}, {"A4", 26}, {"B1", 30}, {"B2", 31}, {"B3", 32},
        {"B4", 33}, {"C1", 44}, {"C2", 45}, {"C3", 46}, {"C4", 46}, {"D1", 60}, {"D2", 60},
        {"D3", 61}, {"D4", 62}, {"E1", 74}, {"E2", 74}, {"E3", 75}, {"E4", 76},
    };
    for (const auto& [zona, g] : tabla) EXPECT_EQ(coeficienteGgradosHora(zona), g) << zona;
}

TEST(CoeficienteGradosHora, ZonaDesconocidaEsError) {
    // Without an argument no zone is chosen, which is an error too. Zone names must match exactly:
    // lower case, stray spaces and zones outside the table all throw.
    EXPECT_THROW(coeficienteGgradosHora(), std::out_of_range);
    for (const char* zona : {"", "c4", "C4 ", " C4", "C 4", "A5", "F1", "alpha"})
        EXPECT_THROW(coeficienteGgradosHora(zona), std::out_of_range) << '"' << zona << '"';
}
