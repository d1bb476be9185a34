/*
 * Checks two lookups for glazing behind shutters: the total solar transmittance by U and shutter
 * colour, and the July irradiation by climate zone and orientation. Both use exact text keys, and
 * an unknown key throws std::out_of_range instead of falling back to a default.
 */
#include "Tarvo/librerias/puenteAnfitrion/acristalaSombra.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace as = Tarvo::librerias::puenteAnfitrion::acristalaSombra;

TEST(AcristalaSombra, UmbralesDeTransmitanciaYColores) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // U is sorted into bands with limits at 1.8, 2.5 and 5.0, and each limit belongs to the band
    // below: black gives 0.1 at 2.5 but 0.14 at 2.51. The lowest band has no floor, so -3 behaves
    // like 0, and NaN yields a value instead of an error.
    struct Caso { double U; const char* color; double g; } casos[] = {
        {5.0, "blanco", 0.05},  {5.01, "blanco", 0.06}, {2.5, "negro", 0.1},   {2.51, "negro", 0.14},
        {1.8, "oscuro", 0.06},  {1.81, "oscuro", 0.08}, {0.0, "pastel", 0.05}, {-3.0, "pastel", 0.05},
        {nan, "negro", 0.08},   {6, "negro", 0.19},     {2.0, "blanco", 0.03}, {2.0, "pastel", 0.05},
        {3.0, "pastel", 0.08},  {5.7, "oscuro", 0.15},  {1.2, "blanco", 0.03},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(as::transmitanciaTotalDeEnergiaSolarAcristalamientosConPersianas(c.U, c.color), c.g)
            << c.U << " " << c.color;
    }
}

TEST(AcristalaSombra, ColorPorDefectoBlanco) {
    EXPECT_EQ(as::transmitanciaTotalDeEnergiaSolarAcristalamientosConPersianas(5.0), 0.05);
    EXPECT_EQ(as::transmitanciaTotalDeEnergiaSolarAcristalamientosConPersianas(6), 0.06);
}

TEST(AcristalaSombra, ColorDesconocidoEsClaveAusente) {
    for (const char* color : {"Blanco", "white", "", "negro "}) {
        try {
            as::transmitanciaTotalDeEnergiaSolarAcristalamientosConPersianas(2.0, color);
            ADD_FAILURE() << color;
        } catch (const std::out_of_range& e) {
            // The message must quote the key as received, which makes a trailing space or an empty
            // colour visible.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + color + "'"), std::string::npos);
        }
    }
}

TEST(AcristalaSombra, IrradiacionDeJulio) {
    const auto& t = as::diccionarioIrradiacionJulio;
    EXPECT_EQ(t.at("A1c").at("Techo"), 195.58);
    EXPECT_EQ(t.at("alpha4").at("SE"), 100.0);
    EXPECT_EQ(t.at("E1").at("Norte"), 56.67);
    EXPECT_EQ(t.at("B2c").at("Sur"), 55.18);
    EXPECT_EQ(t.at("D1").at("NO"), 82.96);
    EXPECT_EQ(t.at("A3").at("Oeste"), 124.7);
    EXPECT_EQ(t.at("B4").at("Norte"), 61.0);
    EXPECT_EQ(t.at("C4c").at("NE"), 107.93);
    ASSERT_EQ(t.size(), 32u);
    for (const auto& [zona, orientaciones] : t) {
        EXPECT_EQ(orientaciones.size(), 9u) << zona;
    }
    // Only the diagonal orientations are abbreviated; the others are spelled out, with a capital.
    EXPECT_THROW(t.at("E1").at("N"), std::out_of_range);
    EXPECT_THROW(t.at("E1").at("norte"), std::out_of_range);
    EXPECT_THROW(t.at("F1"), std::out_of_range);
    EXPECT_THROW(t.at("a3"), std::out_of_range);
}
