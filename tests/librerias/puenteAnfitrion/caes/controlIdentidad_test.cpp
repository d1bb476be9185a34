/*
 * Checks three validators of Spanish identity numbers. A failed check returns false, while text
 * whose first character makes it unusable throws std::invalid_argument for the NIE and the CIF.
 */
#include "Tarvo/librerias/puenteAnfitrion/caes/controlIdentidad.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace Tarvo::librerias::puenteAnfitrion::caes::controlIdentidad;

namespace {

struct Caso {
    const char* texto;
    bool esperado;
};

TEST(ControlIdentidad, DNI) {
    // The letter is picked by the number modulo 23: 12345678 leaves 14, which is Z, and 23 leaves
    // 0, which is T as for zero. The first eight characters are read as an integer, so leading
    // blanks and one sign are accepted; -1 wraps round to 22, which is E. Text after the ninth
    // character is ignored.
    const Caso casos[] = {
        {"12345678Z", true},   {"12345678z", true},   {"12345678A", false}, {"00000000T", true},
        {"00000023T", true},   {"00000001R", true},   {"00000022E", true},  {"00000022T", false},
        {"12345678", false},   {"1234567Z", false},   {"", false},          {"123456789", false},
        {"12345678ZXYZ", true}, {"1234567 L", true},  {" 1234567L", true},  {"+1234567L", true},
        {"-0000001E", true},   {"1234A678Z", false},  {"1234 678Z", false}, {"123+4567Z", false},
        {"++234567Z", false},  {"        T", false},  {"12345678\xc3\x91", false},
    };
    for (const auto& c : casos) EXPECT_EQ(comprobacionLetraDNI(c.texto), c.esperado) << '"' << c.texto << '"';
}

TEST(ControlIdentidad, NIE) {
    const Caso casos[] = {
        {"X1234567L", true}, {"x1234567l", true}, {"Y1234567L", false}, {"Y1234567X", true},
        {"Z1234567R", true}, {"z1234567r", true}, {"X1234567A", false}, {"X123456", false},
    };
    for (const auto& c : casos) EXPECT_EQ(comprobacionLetraNIE(c.texto), c.esperado) << c.texto;
    // The prefix letter stands for its digit: X, Y, Z behave as the DNI with 0, 1, 2 in front.
    for (const char* resto : {"7654321A", "0000000T", "9999999B", "1111111H"}) {
        EXPECT_EQ(comprobacionLetraNIE(std::string("X") + resto), comprobacionLetraDNI(std::string("0") + resto));
        EXPECT_EQ(comprobacionLetraNIE(std::string("Y") + resto), comprobacionLetraDNI(std::string("1") + resto));
        EXPECT_EQ(comprobacionLetraNIE(std::string("Z") + resto), comprobacionLetraDNI(std::string("2") + resto));
    }
    // A wrong control letter is an answer, false; a wrong prefix is an error.
    for (const char* malo : {"", "A1234567L", "11234567L", " X1234567L"})
        EXPECT_THROW(comprobacionLetraNIE(malo), std::invalid_argument) << '"' << malo << '"';
}

TEST(ControlIdentidad, CIF) {
    // The first character settles these cases: a digit gives false, a letter or a dash true. Empty
    // text has none, so it throws.
    const Caso casos[] = {
        {"B12345678", true}, {"12345678B", false}, {"B", true}, {"a", true}, {"0", false}, {"-1234", true},
    };
    for (const auto& c : casos) EXPECT_EQ(comprobacionCIF(c.texto), c.esperado) << c.texto;
    EXPECT_THROW(comprobacionCIF(""), std::invalid_argument);
}

}  // namespace
