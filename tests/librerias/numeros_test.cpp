/*
 * Checks how numbers turn into text and back, mostly by running tables of inputs and expected
 * results through the library and printing the input when a row fails. The output side covers
 * fixed decimals, twelve significant digits, whole megabytes and a machine format. The input side
 * sets a strict reader, which rejects a comma, against a lenient one that accepts it as the
 * decimal mark.
 */
#include "Tarvo/librerias/numeros.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <optional>

#include "soporte/localeComa.h"

namespace n = Tarvo::librerias::numeros;

TEST(Numeros, RedondeoMitadLejosDeCeroSobreElValorBinario) {
    struct Caso { double x; int d; const char* texto; } casos[] = {
        {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {2.5, 0, "3"}, {-2.5, 0, "-3"},
        {2.675, 2, "2.67"},   // 2.67499999999999982236431605997495353221893310546875
        {0.48762, 3, "0.488"}, {0.28149, 3, "0.281"}, {152.37, 1, "152.4"}, {1.0005, 3, "1.000"},
        {9.9996, 3, "10.000"}, {-0.0004, 3, "0.000"}, {0.0, 2, "0.00"}, {1234.0, 0, "1234"},
        {1e-9, 3, "0.000"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(n::fijoRedondeado(c.x, c.d), c.texto) << c.x;
    }
    EXPECT_DOUBLE_EQ(n::redondear(0.48762, 3), 0.488);
    EXPECT_DOUBLE_EQ(n::redondear(1.234, 1), 1.2);
    // Exact equality on purpose: 2.675 * 100 rounds to 267.5 in double arithmetic, so scaling
    // before rounding would give 2.68.
    EXPECT_EQ(n::redondear(2.675, 2), 2.67);
}

// Twelve digits hide binary noise, so 0.1 + 0.2 reads 0.3. Whole values keep ".0" up to twelve
// integer digits; 1e12 needs thirteen and switches to an exponent.
TEST(Numeros, FormaDeMuestraDoceCifras) {
    struct Caso { double x; const char* texto; } casos[] = {
        {1200.0, "1200.0"}, {0.488, "0.488"}, {1.0 / 3.0, "0.333333333333"}, {2.0 / 3.0, "0.666666666667"},
        {1e-5, "1e-05"}, {0.0001, "0.0001"}, {123456789012.0, "123456789012.0"}, {1e12, "1e+12"},
        {12345678901234.0, "1.23456789012e+13"}, {-5.7, "-5.7"}, {0.0, "0.0"}, {99999999999.99999, "100000000000.0"},
        {0.1 + 0.2, "0.3"}, {1.457, "1.457"},
    };
    for (const auto& c : casos) EXPECT_EQ(n::textoDecimal(c.x), c.texto) << c.x;
}

// Sizes in sentences: whole megabytes rounded up, so a size past a limit never reads as the limit.
TEST(Numeros, TamanosEnMegabytes) {
    const struct {
        std::uintmax_t bytes;
        const char* texto;
    } casos[] = {{0, "0 MB"}, {1, "1 MB"}, {1048576, "1 MB"}, {1048577, "2 MB"}, {67108864, "64 MB"},
                 {75502972, "73 MB"}, {1073741824, "1024 MB"}, {1073741825, "1025 MB"}};
    // 75502972 bytes is 5500 past 72 MB, hence 73 MB.
    for (const auto& c : casos) EXPECT_EQ(Tarvo::librerias::numeros::textoMegabytes(c.bytes), c.texto) << c.bytes;
}

TEST(Numeros, FormatosDeMaquinaNoDependenDelLocale) {
    // Must stay a named object: a temporary would be destroyed before the expectations run.
    const soporte::LocaleComa coma;  // nothing below may use the comma
    EXPECT_EQ(n::textoMaquina(0.1), "0.1");
    EXPECT_EQ(n::textoMaquina(1e300), "1e+300");
    EXPECT_EQ(n::leerDecimal("3.25").value(), 3.25);
    EXPECT_EQ(n::leerDecimal("+2").value(), 2.0);
    EXPECT_FALSE(n::leerDecimal("3,25").has_value());
    EXPECT_FALSE(n::leerDecimal("").has_value());
    EXPECT_FALSE(n::leerDecimal("1.5x").has_value());
}

TEST(Numeros, UnNumeroEscritoAdmiteLaComaDecimal) {
    // An empty optional means rejected. The last column is the result with the flag set, which
    // admits infinity words but still refuses the overflowing 1e999.
    struct Caso { const char* texto; std::optional<double> sinPalabras, conPalabras; } casos[] = {
        {"0,85", 0.85, 0.85}, {" 1,5 ", 1.5, 1.5}, {"-2,5e1", -25.0, -25.0}, {",5", 0.5, 0.5}, {"3,", 3.0, 3.0},
        {"0.85", 0.85, 0.85}, {"+7", 7.0, 7.0}, {"1e3", 1000.0, 1000.0},
        {"1.234,5", {}, {}}, {"1,234,5", {}, {}}, {"1,2.3", {}, {}}, {"+-5", {}, {}}, {"-+5", {}, {}},
        {"nan(1)", {}, {}}, {"", {}, {}}, {"   ", {}, {}}, {",", {}, {}}, {"1e", {}, {}}, {"5 kWh", {}, {}},
        {"1e999", {}, {}}, {"0x10", {}, {}}, {"1 000", {}, {}},
        {"inf", {}, HUGE_VAL}, {"-Infinity", {}, -HUGE_VAL}, {"+inf", {}, HUGE_VAL},
    };
    std::setlocale(LC_ALL, "C");
    for (const auto& c : casos) {
        EXPECT_EQ(n::leerNumeroEscrito(c.texto), c.sinPalabras) << c.texto;
        EXPECT_EQ(n::leerNumeroEscrito(c.texto, true), c.conPalabras) << c.texto;
    }
    // NaN never equals itself, so it cannot be a table row. The assertion stops the test before an
    // empty optional is dereferenced.
    ASSERT_TRUE(n::leerNumeroEscrito("NaN", true).has_value());
    EXPECT_TRUE(std::isnan(*n::leerNumeroEscrito("NaN", true)));
    EXPECT_FALSE(n::leerNumeroEscrito("NaN").has_value());
}
