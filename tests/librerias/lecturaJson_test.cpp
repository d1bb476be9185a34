#include "Tarvo/librerias/lecturaJson.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "soporte/numerosFueraDeRango.h"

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

// A number beyond a double is an error, unless the reader takes non-finite values: then it reads as an
// infinity with its sign, also where RapidJSON's own grammar refuses it as too large.
TEST(LecturaJson, NumerosDemasiadoGrandes) {
    const std::string casos[] = {"1000000000000000000000e300", "-99999999999999999999e300", "1e400", "-1e309",
                                 "1e99999999999999999999", "9" + std::string(400, '0'), "-1" + std::string(400, '0') + ".5",
                                 "12.5e400", "1E+400"};
    for (const auto& c : casos) {
        lj::ResultadoLectura r;
        lista(c, r);
        EXPECT_EQ(r.codigo, rapidjson::kParseErrorNumberTooBig) << c;
        EXPECT_EQ(r.descripcion({}), "número demasiado grande para un double");
        auto d = lista(c, r, {0, true});
        ASSERT_TRUE(r.bien()) << c << ": " << r.descripcion({});
        EXPECT_EQ(d[0].GetDouble(), c[0] == '-' ? -HUGE_VAL : HUGE_VAL) << c;
    }
    lj::ResultadoLectura r;
    auto d = lista("NaN", r, {0, true});
    ASSERT_TRUE(r.bien());
    EXPECT_TRUE(std::isnan(d[0].GetDouble()));
    // The rest of the text is read as it was: texts that look like numbers, the numbers around, and an
    // error after an oversized number is still found where it is.
    rapidjson::Document doc;
    r = lj::leerTexto<kBanderas>(R"({"a": "1e400", "b\"1e400": [1e400, 2.5, -1e400], "c": 7})", doc, {0, true});
    ASSERT_TRUE(r.bien()) << r.descripcion({});
    EXPECT_EQ(std::string(doc["a"].GetString()), "1e400");
    EXPECT_EQ(doc["b\"1e400"][0].GetDouble(), HUGE_VAL);
    EXPECT_EQ(doc["b\"1e400"][1].GetDouble(), 2.5);
    EXPECT_EQ(doc["b\"1e400"][2].GetDouble(), -HUGE_VAL);
    EXPECT_EQ(doc["c"].GetInt(), 7);
    r = lj::leerTexto<kBanderas>("[1e400, 1.e5]", doc, {0, true});
    EXPECT_EQ(r.codigo, rapidjson::kParseErrorNumberMissFraction);
    EXPECT_EQ(r.posicion, 10u);
}

// A number that RapidJSON's own range check stops at reads as its value, or ends with its grammar's
// error where a short number would, whether or not non-finite values are taken.
class FueraDeRango : public testing::TestWithParam<std::tuple<soporte::NumeroFueraDeRango, bool>> {};

TEST_P(FueraDeRango, SeLeePorSuValorOSeRechazaPorSuGramatica) {
    const auto& [c, noFinitos] = GetParam();
    lj::ResultadoLectura r;
    auto d = lista(c.texto, r, {0, noFinitos});
    EXPECT_EQ(r.codigo, c.codigo) << r.descripcion({});
    if (c.codigo != rapidjson::kParseErrorNone) {
        EXPECT_EQ(r.posicion, 1 + c.posicion);
        return;
    }
    ASSERT_TRUE(r.bien());
    ASSERT_TRUE(d[0].IsDouble());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(d[0].GetDouble()), std::bit_cast<std::uint64_t>(c.valor)) << d[0].GetDouble();
}

INSTANTIATE_TEST_SUITE_P(Casos, FueraDeRango,
                         testing::Combine(testing::ValuesIn(soporte::numerosFueraDeRango()), testing::Bool()),
                         [](const auto& i) {
                             return std::get<0>(i.param).nombre + (std::get<1>(i.param) ? "_ConNoFinitos" : "_SinNoFinitos");
                         });

// An escaped UTF-16 surrogate that is not half of a pair is refused, the low one as the high one: no
// writer could write the bytes it would give.
TEST(LecturaJson, UnSustitutoSueltoSeRechaza) {
    struct Caso { const char* texto; bool bien; } casos[] = {
        {R"(["\uDC00"])", false}, {R"(["a\uDFFFb"])", false}, {R"({"\uDC01": 1})", false},
        {R"(["\uD800"])", false}, {R"(["\uD800x"])", false}, {R"(["\uDBFF\uDBFF"])", false},
        {R"(["\uD83D\uDE00", "\uE000", "\uD7FF", "힣"])", true},
    };
    for (const auto& c : casos) {
        rapidjson::Document d;
        for (const bool validando : {true, false}) {
            auto r = validando ? lj::leerTexto<kBanderas>(c.texto, d) : lj::leerTexto<rapidjson::kParseIterativeFlag>(c.texto, d);
            EXPECT_EQ(r.bien(), c.bien) << c.texto;
            if (!c.bien) {
                EXPECT_EQ(r.codigo, rapidjson::kParseErrorStringUnicodeSurrogateInvalid) << c.texto;
            }
        }
    }
}

TEST(LecturaJson, LaMarcaDeOrdenDelPrincipioNoEsNada) {
    EXPECT_EQ(lj::sinMarcaDeOrden("\xEF\xBB\xBF{}"), "{}");
    EXPECT_EQ(lj::sinMarcaDeOrden("\xEF\xBB\xBF"), "");
    EXPECT_EQ(lj::sinMarcaDeOrden("{}"), "{}");
    EXPECT_EQ(lj::sinMarcaDeOrden("\xEF\xBB{}"), "\xEF\xBB{}");
    EXPECT_EQ(lj::sinMarcaDeOrden(" \xEF\xBB\xBF{}"), " \xEF\xBB\xBF{}");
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

// A number whose value does not hold its text carries the text, wherever it stands (strings and keys that
// look like numbers are not numbers); any other number carries none. A writer writes the texts, also after
// the values are moved or copied; a number set anew writes its value.
TEST(LecturaJson, LosNumerosQueSuValorNoGuardaLlevanSuTexto) {
    const std::string largo(400, '9');
    const std::string texto = R"({"1e400": "1e400", "a": [1e400, 2, -1E+309, )" + largo +
                              R"(, 1e308, 0.5, 18446744073709551615, 18446744073709551616, -9223372036854775809],
        "b": {"c": Infinity, "d": -Infinity, "e": NaN, "x": [0e400, -0E+400, 1e-400, 0e308, 1.5e-323]},
        "f": "\"1e999", "g": 123456789012345678901234567890, "h": 1.8446744073709552e19})";
    rapidjson::Document d;
    const auto r = lj::leerTexto<kBanderas | rapidjson::kParseNanAndInfFlag>(texto, d, lj::OpcionesLectura{0, true});
    ASSERT_TRUE(r.bien()) << r.codigo << " " << r.posicion;
    const struct {
        const rapidjson::Value& v;
        std::string texto;
    } casos[] = {
        {d["a"][0], "1e400"}, {d["a"][1], ""}, {d["a"][2], "-1E+309"}, {d["a"][3], largo}, {d["a"][4], ""},
        {d["a"][5], ""}, {d["a"][6], ""}, {d["a"][7], "18446744073709551616"}, {d["a"][8], "-9223372036854775809"},
        {d["b"]["c"], "Infinity"}, {d["b"]["d"], "-Infinity"}, {d["b"]["e"], "NaN"}, {d["b"]["x"][0], "0e400"},
        {d["b"]["x"][1], "-0E+400"}, {d["b"]["x"][2], "1e-400"}, {d["b"]["x"][3], ""}, {d["b"]["x"][4], ""},
        {d["g"], "123456789012345678901234567890"}, {d["h"], "1.8446744073709552e19"},
    };
    for (const auto& c : casos) EXPECT_EQ(lj::textoLeido(c.v), c.texto) << c.texto;
    // Also where the only such number is one RapidJSON's range check stops at.
    rapidjson::Document solo;
    ASSERT_TRUE(lj::leerTexto<kBanderas>("[0.0e388, 1]", solo).bien());
    EXPECT_EQ(lj::textoLeido(solo[0]), "0.0e388");
    // RapidJSON's shorter forms of the non-finite numbers are numbers as well.
    ASSERT_TRUE(lj::leerTexto<kBanderas | rapidjson::kParseNanAndInfFlag>("[-Inf, Inf, -NaN, 1e400]", solo, {0, true}).bien());
    const std::string cortos[] = {"-Inf", "Inf", "-NaN", "1e400"};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(lj::textoLeido(solo[i]), cortos[i]);

    rapidjson::Document otro;
    rapidjson::Value copia = lj::copiar(d, otro.GetAllocator());
    std::swap(copia["a"][7], copia["a"][8]);
    copia["g"].SetDouble(1e29);
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteNanAndInfFlag>
        w(b);
    ASSERT_TRUE(lj::escribir(copia, w));
    EXPECT_EQ(std::string(b.GetString(), b.GetSize()),
              R"({"1e400":"1e400","a":[1e400,2,-1E+309,)" + largo +
                  R"(,1e308,0.5,18446744073709551615,-9223372036854775809,18446744073709551616],"b":{"c":Infinity,"d":-Infinity,"e":NaN,"x":[0e400,-0E+400,1e-400,0.0,1.5e-323]},"f":"\"1e999","g":1e29,"h":1.8446744073709552e19})");
}

namespace {

constexpr unsigned kSinValidar = rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag;

// The tree as text, each number as the text it carries.
std::string comoTexto(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteNanAndInfFlag>
        w(b);
    EXPECT_TRUE(lj::escribir(v, w));
    return std::string(b.GetString(), b.GetSize());
}

// Reading `texto` in place in a copy gives what reading the text gives: the result and the tree.
void enSitioComoElTexto(const std::string& texto, const lj::OpcionesLectura& opciones) {
    rapidjson::Document entero, enSitio;
    std::vector<char> copia;
    const auto a = lj::leerTexto<kSinValidar>(texto, entero, opciones);
    const auto b = lj::leerTextoEnSitio<kSinValidar>(texto, copia, enSitio, opciones);
    EXPECT_EQ(b.codigo, a.codigo);
    EXPECT_EQ(b.posicion, a.posicion);
    EXPECT_EQ(b.profundidadExcedida, a.profundidadExcedida);
    EXPECT_EQ(b.conTexto, a.conTexto);
    if (a.bien() && b.bien()) {
        EXPECT_EQ(comoTexto(enSitio), comoTexto(entero));
    }
}

}  // namespace

namespace {
// A double as RapidJSON's writer writes it.
std::string escritoPorRapidJson(double x) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    EXPECT_TRUE(w.Double(x));
    return std::string(b.GetString(), b.GetSize());
}
}  // namespace

// A decimal whose text is shorter than the writer's form of its double carries its text and is written as
// read; any other is written in the writer's form, and so is a number set anew. Texts with an exponent, and
// plain ones whose digits the writer does not give shortest.
// A read from a stream, which never holds the whole text, gives each number that needs it its text where
// its value is built: through a plain MemoryStream (byte by byte), the blocks of EntradaAcotada, and in place,
// the same texts as the read of the whole text, each number its own wherever it stands.
TEST(LecturaJson, LeerUnFlujoDaSuTextoACadaNumero) {
    const std::string texto = R"({"a": [1.00605, 2.5, 1e5], "b": {"c": 0.00000491, "d": 18446744073709551617},)"
                              R"( "e": "1.00605", "f": [[-1.00605e0], 7]})";
    const auto comprobar = [&](const rapidjson::Document& d) {
        EXPECT_EQ(lj::textoLeido(d["a"][0]), "1.00605");
        EXPECT_EQ(lj::textoLeido(d["a"][1]), "");
        EXPECT_EQ(lj::textoLeido(d["a"][2]), "1e5");
        EXPECT_EQ(lj::textoLeido(d["b"]["c"]), "0.00000491");
        EXPECT_EQ(lj::textoLeido(d["b"]["d"]), "18446744073709551617");
        EXPECT_EQ(lj::textoLeido(d["f"][0][0]), "-1.00605e0");
        EXPECT_EQ(lj::textoLeido(d["f"][1]), "");
        EXPECT_EQ(comoTexto(d), R"({"a":[1.00605,2.5,1e5],"b":{"c":0.00000491,"d":18446744073709551617},"e":"1.00605",)"
                                R"("f":[[-1.00605e0],7]})");
    };
    rapidjson::Document porBytes, porBloques, enSitio;
    rapidjson::MemoryStream bytes(texto.data(), texto.size());
    ASSERT_TRUE(lj::leerDocumento<kBanderas>(bytes, porBytes).bien());
    comprobar(porBytes);
    lj::EntradaAcotada bloques(texto.data(), texto.size());
    ASSERT_TRUE(lj::leerDocumento<kBanderas>(bloques, porBloques).bien());
    comprobar(porBloques);
    std::vector<char> copia;
    ASSERT_TRUE(lj::leerTextoEnSitio<kBanderas>(texto, copia, enSitio).bien());
    comprobar(enSitio);
    // A number alone is the document's root.
    rapidjson::Document solo;
    rapidjson::MemoryStream uno("1.00605", 7);
    ASSERT_TRUE(lj::leerDocumento<kBanderas>(uno, solo).bien());
    EXPECT_EQ(lj::textoLeido(solo), "1.00605");
}

TEST(LecturaJson, UnDecimalMasCortoQueSuFormaEscritaSeEscribeComoSeLeyo) {
    const struct {
        const char* texto;
        const char* escrito;  // "" for the text itself, which the number carries
    } casos[] = {
        {"1e5", ""},      {"1E5", ""},      {"1e+05", ""},      {"-1e5", ""},          {"9e20", ""},
        {"1.5e3", ""},    {"2.5e-5", ""},   {"1.00605", ""},    {"-0.00000491", ""},   {"1.8446744073709552e19", ""},
        {"1e21", "1e21"}, {"1e-7", "1e-7"}, {"1E-7", "1e-7"},   {"0e0", "0.0"},        {"-0e5", "-0.0"},
        {"1e0", "1.0"},   {"123e-2", "1.23"}, {"1.2e1", "12.0"}, {"100000.0", "100000.0"}, {"1.5", "1.5"},
        {"0.125", "0.125"}, {"1.0060500000000002", "1.0060500000000002"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        lj::ResultadoLectura r;
        rapidjson::Document d = lista(c.texto, r);
        ASSERT_TRUE(r.bien());
        const bool lleva = *c.escrito == '\0';
        EXPECT_EQ(lj::textoLeido(d[0]), lleva ? c.texto : "");
        EXPECT_EQ(r.conTexto, lleva ? 1u : 0u);
        EXPECT_EQ(comoTexto(d), std::string("[") + (lleva ? c.texto : c.escrito) + "]");
        EXPECT_EQ(escritoPorRapidJson(d[0].GetDouble()).size() > std::strlen(c.texto), lleva);
        d[0].SetDouble(d[0].GetDouble());
        EXPECT_EQ(comoTexto(d), "[" + escritoPorRapidJson(d[0].GetDouble()) + "]");
    }
}

// The reading does not write decimals of up to two digits, or of up to five and at least 1, to compare:
// the writer gives every such text, with and without its sign, no more bytes than it has.
TEST(LecturaJson, LosDecimalesDePocasCifrasNoCrecenAlEscribirse) {
    std::size_t probados = 0;
    auto probar = [&](unsigned cifras, unsigned decimales) {
        std::string digitos = std::to_string(cifras);
        if (digitos.size() <= decimales) digitos.insert(0, decimales + 1 - digitos.size(), '0');
        const std::string texto = digitos.substr(0, digitos.size() - decimales) + "." + digitos.substr(digitos.size() - decimales);
        for (const std::string& t : {texto, "-" + texto}) {
            lj::Numero x;
            ASSERT_TRUE(lj::convertirNumero(t, x)) << t;
            ASSERT_LE(escritoPorRapidJson(x.decimal).size(), t.size()) << t;
            ASSERT_FALSE(x.conTexto) << t;
            ++probados;
        }
    };
    for (unsigned cifras = 0; cifras < 100; ++cifras)
        for (unsigned decimales = 1; decimales <= 22; ++decimales) probar(cifras, decimales);
    for (unsigned cifras = 100; cifras < 100000; ++cifras)
        for (unsigned decimales = 1, potencia = 10; decimales <= 4 && cifras >= potencia; ++decimales, potencia *= 10)
            probar(cifras, decimales);
    EXPECT_EQ(probados, 2u * (100 * 22 + 99900 + 99900 + 99000 + 90000));
}

// Strings are copied in blocks of sixteen bytes with their one-letter escapes: runs of every length around a
// block, each escape, a \u escape, a control byte, a bad escape and the end of the text read as the reader
// reads them byte by byte, with its errors at the same place.
TEST(LecturaJson, LasCadenasSeLeenEnterasYSusErroresEnSuSitio) {
    struct Caso {
        std::string texto;
        std::string valor;
        rapidjson::ParseErrorCode codigo = rapidjson::kParseErrorNone;
        std::size_t posicion = 0;
    };
    std::vector<Caso> casos = {
        {R"(["a\"b\\c\/d\be\ff\ng\rh\ti"])", "a\"b\\c/d\be\ff\ng\rh\ti"},
        {R"(["0123456789abcdef\"0123456789abcdef\\"])", "0123456789abcdef\"0123456789abcdef\\"},
        {R"(["\u00e9 \u20AC \ud83d\ude00 ñ"])", "é € \xF0\x9F\x98\x80 ñ"},
        {"[\"0123456789abcdefgh\x01\"]", "", rapidjson::kParseErrorStringEscapeInvalid, 20},
        {"[\"0123456789abcdefgh\\x\"]", "", rapidjson::kParseErrorStringEscapeInvalid, 20},
        {"[\"0123456789abcdefgh\\", "", rapidjson::kParseErrorStringEscapeInvalid, 20},
        {"[\"0123456789abcdefgh", "", rapidjson::kParseErrorStringMissQuotationMark, 20},
        {"[\"0123456789abcdefgh\\u12", "", rapidjson::kParseErrorStringUnicodeEscapeInvalidHex, 20},
    };
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string a(n, 'a'), b(40 - n, 'b');
        casos.push_back({"[\"" + a + "\\n" + b + "\"]", a + "\n" + b});
        casos.push_back({"[\"" + a + "\"]", a});
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        rapidjson::Document d;
        const auto r = lj::leerTexto<kSinValidar>(c.texto, d);
        EXPECT_EQ(r.codigo, c.codigo);
        EXPECT_EQ(r.posicion, c.posicion);
        if (c.codigo == rapidjson::kParseErrorNone && r.bien()) {
            EXPECT_EQ(std::string(d[0].GetString(), d[0].GetStringLength()), c.valor);
        }
    }
}

// Reading in place in a copy gives what reading the text gives: the tree, the numbers' texts, the errors
// and their places; a text with a null byte is read as a whole as well.
TEST(LecturaJson, LeerEnSitioDaLoMismoQueLeerElTexto) {
    const std::string largo(400, '9');
    const std::string casos[] = {
        R"({"a": [1e400, 0.5, -0E+400, 123456789012345678901234567890, NaN], "b\"c": "x\ty\u00e9", "d": {}})",
        "{\"a\": [" + largo + "e-390, 0e400, 1.5]}",
        R"({"a": "sin cerrar)",
        R"({"a": tru})",
        R"(["\uDC00"])",
        "[[[[[[1]]]]]]",
        std::string("{\"a\": \"x\0y\"}", 13),
        "{\"a\": 1} x",
        "[1.e5]",
    };
    const lj::OpcionesLectura opciones{5, true};
    for (const auto& texto : casos) {
        SCOPED_TRACE(texto);
        enSitioComoElTexto(texto, opciones);
    }
    // The first text reads, with its numbers' texts.
    rapidjson::Document d;
    std::vector<char> copia;
    ASSERT_TRUE(lj::leerTextoEnSitio<kSinValidar>(casos[0], copia, d, opciones).bien());
    EXPECT_EQ(comoTexto(d), R"({"a":[1e400,0.5,-0E+400,123456789012345678901234567890,NaN],"b\"c":"x\tyé","d":{}})");
}

namespace {

// What the reader of the common form gives for `texto`, read in place in a copy into `d`: whether it read
// it (false when it left it to the general reader).
bool leerComun(const std::string& texto, std::vector<char>& copia, rapidjson::Document& d, const lj::OpcionesLectura& o) {
    copia.assign(texto.begin(), texto.end());
    copia.push_back('\0');
    bool leido = false;
    auto comun = [&](rapidjson::Document& documento) {
        lj::NumerosExactos<rapidjson::Document> exactos(documento, o);
        leido = lj::leerComunEnSitio(copia.data(), texto.size(), exactos);
        return leido;
    };
    d.Populate(comun);
    return leido;
}

std::string anidado(int niveles) { return std::string(static_cast<std::size_t>(niveles), '[') + "1" + std::string(static_cast<std::size_t>(niveles), ']'); }

}  // namespace

// The common form (objects, arrays, strings with one-letter escapes, numbers without an exponent, the three
// words, blanks between) is read without the general reader into the same tree, with its strings ended by
// a null byte; anything else is left to it. Either way reading in place gives what reading the text gives.
TEST(LecturaJson, LaFormaComunSeLeeSinElLectorGeneralYDaElMismoArbol) {
    std::vector<std::string> comunes = {
        "{}", "[]", " \t\n\r{ \"a\" :\n[ 1 , 2 ] ,\"b\":{ } } \n", R"([[], {}, [[]], {"a": {}}])",
        R"({"a": 1, "b": -0, "c": 0.5, "d": -12.25, "e": 123456789012345678, "f": 18446744073709551615})",
        R"([99999999999999999999, -9223372036854775809, 0.1, 3.14159265358979323])",   // texts carried
        // Long numbers: a fraction of any length, the writer's longest form, an integer part of 308 digits.
        "[1234567890.123456789012345, -0.0000012345678901234567, 0." + std::string(400, '7') + "]",
        "[" + std::string(308, '9') + ", -" + std::string(308, '9') + ".5]",
        R"({"t": true, "f": false, "n": null, "v": [true, false, null]})",
        R"({"className": "Equipo", "nombre": "Descripción del número 7 \"ñ€\"", "x": "a\"b\\c\/d\be\ff\ng\rh\ti"})",
        anidado(64),
    };
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string a(n, 'a'), b(40 - n, 'b');
        comunes.push_back("[\"" + a + "\\n" + b + "\", \"" + a + "\"]");
        // Escapes enough to leave a gap of more than a block, then plain runs of every length.
        std::string escapes;
        for (std::size_t i = 0; i < 20; ++i) escapes += "\\\"";
        comunes.push_back("[\"" + escapes + a + "\\t" + b + escapes + a + "\"]");
    }
    const std::vector<std::string> otros = {
        R"(["\u00e9"])", "[NaN]", "[-Infinity]", "[1e5]", "[1E5]", "[01]", "[-]", "[1.]", "[.5]", "[tru]", "[nul]",
        "[1,]", R"({"a": 1,})", R"({"a" 1})", "{1: 2}", "[1] x", "[1]]", "[\"a\x01\"]", std::string("[\"x\0y\"]", 7),
        std::string("[1]\0", 4), R"(["\uDC00"])", "[\"a\xED\xA0\x80\"]", "[" + std::string(309, '9') + "]", "[",
        "[\"abc", "[\"a\\", R"(["a\x"])", "", "  ", anidado(65),
    };
    const lj::OpcionesLectura opciones{0, true};
    for (const auto& texto : comunes) {
        SCOPED_TRACE(texto);
        rapidjson::Document entero, comun;
        std::vector<char> copia;
        ASSERT_TRUE(lj::leerTexto<kSinValidar>(texto, entero, opciones).bien());
        ASSERT_TRUE(leerComun(texto, copia, comun, opciones));
        EXPECT_EQ(comoTexto(comun), comoTexto(entero));
        enSitioComoElTexto(texto, opciones);
    }
    for (const auto& texto : otros) {
        SCOPED_TRACE(texto);
        rapidjson::Document d;
        std::vector<char> copia;
        EXPECT_FALSE(leerComun(texto, copia, d, opciones));
        EXPECT_TRUE(d.IsNull());   // a read left to the general reader leaves the document as it was
        enSitioComoElTexto(texto, opciones);
    }
    // The depth limit stops the common reader as it stops the general one.
    for (const int niveles : {5, 6}) {
        SCOPED_TRACE(niveles);
        enSitioComoElTexto(anidado(niveles), lj::OpcionesLectura{5, true});
    }
    // Strings end in a null byte where they stand in the copy, as RapidJSON's reading in place leaves them.
    rapidjson::Document d;
    std::vector<char> copia;
    ASSERT_TRUE(leerComun(R"({"clave": "a\"b", "otra": ""})", copia, d, opciones));
    EXPECT_STREQ(d["clave"].GetString(), "a\"b");
    EXPECT_STREQ(d.MemberBegin()->name.GetString(), "clave");
    EXPECT_STREQ(d["otra"].GetString(), "");
    EXPECT_GE(d["clave"].GetString(), copia.data());
    EXPECT_LT(d["clave"].GetString(), copia.data() + copia.size());
}

// A UTF-16 surrogate written as its three bytes (ED A0-BF ..) is refused wherever it stands in a short
// text or key, and the bytes of U+D7FF (ED 9F BF) beside it are not.
TEST(LecturaJson, LosBytesDeUnSustitutoSeRechazanEnCualquierLugarDeUnTextoCorto) {
    for (std::size_t antes = 0; antes < 64; ++antes) {
        const std::string a(antes, 'a'), b(antes % 9, 'b');
        SCOPED_TRACE(antes);
        for (const bool clave : {false, true}) {
            rapidjson::Document d;
            const auto sustituto = clave ? "{\"" + a + "\xED\xB0\x80" + b + "\": 1}" : "[\"" + a + "\xED\xA0\x80" + b + "\"]";
            EXPECT_EQ(lj::leerTexto<kSinValidar>(sustituto, d).codigo, rapidjson::kParseErrorStringUnicodeSurrogateInvalid);
            const auto hangul = clave ? "{\"" + a + "\xED\x9F\xBF" + b + "\": 1}" : "[\"" + a + "\xED\x9F\xBF" + b + "\"]";
            EXPECT_TRUE(lj::leerTexto<kSinValidar>(hangul, d).bien());
        }
    }
}

// The first key of a tree that its object already has, in the order of the text, with the path to its
// object: in objects small and large (the table of places grows past what stays on the stack), with keys
// that differ in a single byte anywhere, and none where no key repeats.
TEST(LecturaJson, LaPrimeraClaveRepetidaSeHallaConLaRutaDeSuObjeto) {
    auto claves = [](std::size_t n, const std::string& repetida) {
        std::string d = "{";
        for (std::size_t i = 0; i < n; ++i) d += "\"clave-larga-de-prueba-" + std::to_string(100000 + i) + "-fin\": 0, ";
        return d + "\"" + repetida + "\": 1}";
    };
    struct Caso {
        std::string texto;
        const char* clave;   // null when no key repeats
        const char* ruta;
        rapidjson::SizeType miembro;
    };
    const Caso casos[] = {
        {R"({"a": 1, "b": 2})", nullptr, "", 0},
        {R"({"a": 1, "a": 2})", "a", "", 1},
        {R"({"": 1, "x": 2, "": 3})", "", "", 2},
        {R"({"z": 1, "b": 2, "z": 3, "b": 4})", "z", "", 2},
        {R"({"m": {"b": [0, {"c": 1, "c": 2}]}})", "c", "m.b[1]", 1},
        {R"([{"x": 1}, [{"y": 1, "y": 2}]])", "y", "[1][0]", 1},
        // The repetition met first in the text: inside the first member's value, before the second member.
        {R"({"a": {"x": 1, "x": 2}, "a": 3})", "x", "a", 1},
        {R"({"a": {"x": 1}, "a": {"y": 1, "y": 2}})", "a", "", 1},
        {claves(7, "clave-larga-de-prueba-100003-fin"), "clave-larga-de-prueba-100003-fin", "", 7},
        {claves(40, "clave-larga-de-prueba-100039-fin"), "clave-larga-de-prueba-100039-fin", "", 40},
        {claves(40, "clave-larga-de-prueba-100039-fim"), nullptr, "", 0},
        {claves(1500, "clave-larga-de-prueba-100000-fin"), "clave-larga-de-prueba-100000-fin", "", 1500},
        {claves(1500, "clave-larga-de-prueba-101500-fin"), nullptr, "", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.substr(0, 80));
        rapidjson::Document d;
        ASSERT_TRUE(lj::leerTexto<kBanderas>(c.texto, d).bien());
        const auto r = lj::claveRepetida(d);
        ASSERT_EQ(r.has_value(), c.clave != nullptr);
        if (!r) continue;
        EXPECT_EQ(r->clave(), c.clave);
        EXPECT_EQ(r->ruta, c.ruta);
        EXPECT_EQ(r->miembro, c.miembro);
        EXPECT_EQ(lj::primeraClaveRepetida(*r->objeto), c.miembro);
    }
}

// The length counted for a text written as a JSON string is what RapidJSON's writer writes for it, for
// every byte and for a text nested as a string in another, twice.
TEST(LecturaJson, ElLargoDeUnaCadenaEsElQueEscribeElEscritor) {
    auto escrito = [](std::string_view s) {
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        w.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
        return std::string(b.GetString(), b.GetSize());
    };
    for (int c = 0; c < 256; ++c) {
        const std::string s = "a" + std::string(1, static_cast<char>(c)) + "z";
        EXPECT_EQ(lj::largoComoCadena(s), escrito(s).size()) << c;
    }
    std::string todos;
    for (int c = 0; c < 256; ++c) todos += static_cast<char>(c);
    for (const std::string& s : {std::string(), std::string(R"({"a": "x\"y\\z\n"})"), todos}) {
        const std::string una = escrito(s), dos = escrito(una);
        EXPECT_EQ(lj::largoComoCadena(s), una.size());
        const lj::CuentaEscapes c = lj::CuentaEscapes::de(s);
        EXPECT_EQ(c.escapada().largo, una.size());
        EXPECT_EQ(c.escapada().escapada().largo, dos.size());
        EXPECT_EQ(c.escapada().escapada().escapada().largo, escrito(dos).size());
    }
}
