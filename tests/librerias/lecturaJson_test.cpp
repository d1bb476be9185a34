#include "Tarvo/librerias/lecturaJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace lj = Tarvo::librerias::lecturaJson;

namespace {

constexpr unsigned kBanderas = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag |
                               rapidjson::kParseFullPrecisionFlag;

// The document of `[<numero>]`.
rapidjson::Document lista(const std::string& numero, lj::ResultadoLectura& r, const lj::OpcionesLectura& o = {}) {
    rapidjson::Document d;
    r = lj::leerTexto<kBanderas | rapidjson::kParseNanAndInfFlag>("[" + numero + "]", d, o);
    return d;
}

}  // namespace

// Numbers are the value of their text: zeros with any exponent are zero, magnitudes below the smallest
// double are zero (with their sign), whole numbers keep their integer kind.
TEST(LecturaJson, NumerosExactos) {
    struct Caso { const char* texto; double valor; } casos[] = {
        {"0e308", 0.0},
        {"0.000e-100", 0.0},
        {"0.000e100", 0.0},
        {"0E40", 0.0},
        {"-0.0e5", -0.0},
        {"0.00000000000000000000000000000000000000000000000000000001e-300", 0.0},
        {"-1e-400", -0.0},
        {"1e-99999999999999999999", 0.0},
        {"0.1", 0.1},
        {"450.75", 450.75},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9e-324", 4.9e-324},
        {"18446744073709551616", 18446744073709551616.0},
        {"123456789012345678901234567890e-10", 12345678901234567890.1234567890},
    };
    for (const auto& c : casos) {
        lj::ResultadoLectura r;
        auto d = lista(c.texto, r);
        ASSERT_TRUE(r.bien()) << c.texto << ": " << r.descripcion({});
        ASSERT_TRUE(d[0].IsDouble()) << c.texto;
        EXPECT_EQ(d[0].GetDouble(), c.valor) << c.texto;
        EXPECT_EQ(std::signbit(d[0].GetDouble()), std::signbit(c.valor)) << c.texto;
    }
    lj::ResultadoLectura r;
    auto d = lista("-9223372036854775808", r);
    ASSERT_TRUE(d[0].IsInt64());
    EXPECT_EQ(d[0].GetInt64(), INT64_MIN);
    d = lista("18446744073709551615", r);
    ASSERT_TRUE(d[0].IsUint64());
    EXPECT_EQ(d[0].GetUint64(), UINT64_MAX);
    d = lista("1", r);
    EXPECT_TRUE(d[0].IsInt());
}

// A number beyond a double is an error, unless the reader takes non-finite values (RapidJSON's grammar
// itself refuses the plainly oversized ones).
TEST(LecturaJson, NumerosDemasiadoGrandes) {
    struct Caso { const char* texto; bool infinitoSiSeAdmite; } casos[] = {
        {"1000000000000000000000e300", true}, {"-99999999999999999999e300", true},
        {"1e400", false}, {"1e99999999999999999999", false},
    };
    for (const auto& c : casos) {
        lj::ResultadoLectura r;
        lista(c.texto, r);
        EXPECT_EQ(r.codigo, rapidjson::kParseErrorNumberTooBig) << c.texto;
        EXPECT_EQ(r.descripcion({}), "número demasiado grande para un double");
        auto d = lista(c.texto, r, {0, true});
        ASSERT_EQ(r.bien(), c.infinitoSiSeAdmite) << c.texto;
        if (c.infinitoSiSeAdmite) {
            EXPECT_EQ(d[0].GetDouble(), c.texto[0] == '-' ? -HUGE_VAL : HUGE_VAL) << c.texto;
        }
    }
    lj::ResultadoLectura r;
    auto d = lista("NaN", r, {0, true});
    ASSERT_TRUE(r.bien());
    EXPECT_TRUE(std::isnan(d[0].GetDouble()));
}

TEST(LecturaJson, ProfundidadLimitada) {
    rapidjson::Document d;
    lj::OpcionesLectura o{3, false};
    EXPECT_TRUE(lj::leerTexto<kBanderas>("[[[1]]]", d, o).bien());
    auto r = lj::leerTexto<kBanderas>("[[[{}]]]", d, o);
    EXPECT_TRUE(r.profundidadExcedida);
    EXPECT_EQ(r.descripcion(o), "anidamiento de más de 3 niveles");
}

// The text is read within its bytes: a truncated multi-byte sequence at the very end of a buffer that has
// no terminator is an encoding error, not a read past it.
TEST(LecturaJson, NoLeeMasAllaDelTexto) {
    const std::string casos[] = {"{\"f\xEF", "[\"\xF0\x9F", "{\"a\":1", "[1e", "\"\xC3"};
    for (const auto& c : casos) {
        auto exacto = std::make_unique<char[]>(c.size());
        std::copy(c.begin(), c.end(), exacto.get());
        rapidjson::Document d;
        auto r = lj::leerTexto<kBanderas>(std::string_view(exacto.get(), c.size()), d);
        EXPECT_FALSE(r.bien()) << c;
        EXPECT_LE(r.posicion, c.size()) << c;
    }
}
