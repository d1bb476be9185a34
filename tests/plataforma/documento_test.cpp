/*
 * Checks how a project is read, changed in memory, written and saved, and how the application, the
 * rating step and the command line use it. Many tests follow one circle: parse a text, change the
 * tree, write it, parse the result and compare the texts, so a loss in either direction shows.
 * Errors are compared as whole messages, which fixes both the wording and the place they name.
 * Tests that write do so in a temporary folder of their own, and count its entries where a
 * leftover temporary file would matter. The host's facilities are global to the process, so the
 * test that changes them restores them at its end.
 */
#include <gtest/gtest.h>

#include <functional>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/documento.h"
#include "plataforma/vadro/opciones.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/numerosFueraDeRango.h"

#include <rapidjson/error/en.h>
#include "soporte/nombreCaso.h"

namespace {

namespace fs = std::filesystem;
using vadro::Documento;
using vadro::ErrorDocumento;

// Both paths start at the source folder given by the build. kDatos ends in a slash, so a file name
// is simply appended to it.
const std::string kEjemplo = std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro";
const std::string kDatos = std::string(TARVO_FUENTES) + "/tests/datos/";

// Reads in binary mode, so comparisons are byte for byte, line breaks included. A file that cannot
// be opened gives an empty text and no error of its own.
std::string leerArchivo(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A folder of one test (soporte::CarpetaTemporal) that a test may have made read-only.
class CarpetaTemporal {
public:
    // The body of a destructor runs before its members are destroyed, so the folder is writable
    // again by the time carpeta_ goes, even when a failed ASSERT ended the test early. The
    // error_code form keeps the destructor from throwing.
    ~CarpetaTemporal() {
        std::error_code ec;
        fs::permissions(ruta(), fs::perms::owner_all, ec);
    }
    // Answers a string because the document's functions take their paths as strings. It only joins
    // the names: nothing is created, so a test can also name a file in a folder that does not
    // exist.
    std::string operator/(const std::string& nombre) const { return (ruta() / nombre).string(); }
    const fs::path& ruta() const { return carpeta_.ruta(); }

private:
    soporte::CarpetaTemporal carpeta_{"vadro-prueba-"};
};

// Turns the outcome of a read into a text. The name given here is the "prueba.vadro: " that starts
// the expected messages, and a text that reads well answers "(sin error)", so a missing error
// fails the comparison and shows why.
std::string mensajeDe(const std::string& texto) {
    try {
        Documento::desdeTexto(texto, "prueba.vadro");
    } catch (const ErrorDocumento& e) {
        return e.what();
    }
    return "(sin error)";
}

// Has only the format, the version and the three project values; lists such as the installations
// are absent, and it must still read. Its text takes two lines, so it differs from both forms the
// writer gives.
const char* kMinimo = R"({"formato": "vadro-standin", "version": 1,
  "proyecto": {"nombre": "Casa", "programa": "Residencial", "superficie": 90.0}})";

TEST(DocumentoVadro, ElEjemploSeLeeGuardaYReleeIgual) {
    Documento d = Documento::leer(kEjemplo);
    CarpetaTemporal carpeta;
    d.guardar(carpeta / "copia.vadro");
    Documento otra = Documento::leer(carpeta / "copia.vadro");
    // Equality of RapidJSON trees ignores the order of the members and takes 90 and 90.0 as equal.
    // The comparison of the texts on the next line is the one that notices a changed order or
    // number form.
    EXPECT_EQ(otra.raiz(), d.raiz());
    EXPECT_EQ(otra.texto(), d.texto());
    // The committed example is written as the host writes it, byte for byte.
    EXPECT_EQ(leerArchivo(carpeta / "copia.vadro"), leerArchivo(kEjemplo));
    // The path kept by the document is absolute and normalised, whatever form it was given in.
    EXPECT_EQ(*otra.rutaArchivo(), fs::absolute(carpeta / "copia.vadro").lexically_normal().string());
}

// Keys the program does not know must survive a read and a write, since another version or another
// program may have put them there.
TEST(DocumentoVadro, GuardaClavesDesconocidasNumerosYTextosTalCual) {
    const std::string texto = R"({"formato": "vadro-standin", "version": 1, "zExtra": {"b": [1, 2.0, 1e-7]},
      "proyecto": {"nombre": "Caña «ñ»", "programa": "Residencial", "superficie": 90, "anno": 2015.0,
                   "futuro": null}, "informacionExtra": [{"nombre": "Tarvo", "informacion": "{\"a\": \"é\"}"}]})";
    Documento d = Documento::desdeTexto(texto);
    std::string salida = d.texto();
    EXPECT_NE(salida.find("\"zExtra\": {"), std::string::npos);
    // The comma is part of the search: 90 written as 90.0 would not match.
    EXPECT_NE(salida.find("\"superficie\": 90,"), std::string::npos);
    EXPECT_NE(salida.find("\"anno\": 2015.0,"), std::string::npos);
    EXPECT_NE(salida.find("\"futuro\": null"), std::string::npos);
    EXPECT_NE(salida.find("Caña «ñ»"), std::string::npos);
    EXPECT_NE(salida.find(R"("informacion": "{\"a\": \"é\"}")"), std::string::npos);
    // Written text is a fixed point: reading it and writing it again gives the same bytes.
    EXPECT_EQ(Documento::desdeTexto(salida).texto(), salida);
    // The kind of number follows its text: 90 stays an integer, and 2015.0 a double although its
    // value is whole.
    EXPECT_TRUE(d.raiz()["proyecto"]["superficie"].IsInt());
    EXPECT_TRUE(d.raiz()["proyecto"]["anno"].IsDouble());
}

// A whole number beyond 64 bits is written back with the digits it was read with, also beside another
// that reads as the same double and after a decimal of that value, and what is written reads back the same.
TEST(DocumentoVadro, LosEnterosDeMasDe64BitsSeGuardanConSusCifras) {
    // The first is 2^64, one more than an unsigned 64-bit integer holds, and the third is one
    // below the lowest signed one. The first two both become the double 2^64, so the digits cannot
    // be recovered from the value, nor looked up by it.
    const std::string numeros[] = {"18446744073709551616", "18446744073709551617", "-9223372036854775809",
                                   "123456789012345678901234567890", "-1" + std::string(300, '0')};
    // 18446744073709553000 is 1384 above 2^64, where neighbouring doubles are 4096 apart, so it
    // also reads as 2^64. Coming first, it would be the one found if the written digits were
    // looked up by value.
    std::string texto = R"({"formato": "vadro-standin", "version": 1, "decimal": 18446744073709553000.0,
      "proyecto": {"nombre": "Casa", "programa": "Residencial", "superficie": 90.0})";
    for (std::size_t i = 0; i < std::size(numeros); ++i)
        texto += ", \"claveDelFuturo" + std::to_string(i) + "\": " + numeros[i];
    // The closing brace is added only here, after the loop has appended the numbered keys to the
    // root object.
    const std::string salida = Documento::desdeTexto(texto + "}").texto();
    // Each number is searched together with its key, so two numbers that had swapped their digits
    // would be noticed.
    for (std::size_t i = 0; i < std::size(numeros); ++i)
        EXPECT_NE(salida.find("\"claveDelFuturo" + std::to_string(i) + "\": " + numeros[i]), std::string::npos)
            << numeros[i] << " en\n" << salida;
    EXPECT_NE(salida.find("\"decimal\": 18446744073709553000.0,"), std::string::npos) << salida;
    EXPECT_EQ(Documento::desdeTexto(salida).texto(), salida);
}

// Whole numbers beyond 64 bits that read as one double keep each its own digits when the tree changes: a set
// that followed the base case takes a copy of the element replaced, informacionExtra is taken from another
// project or replaced (dropping a number read before the others).
TEST(DocumentoVadro, LasCifrasSiguenASuNumeroCuandoElArbolCambia) {
    // All four read as 1e20.
    const std::string n1 = "100000000000000000001", n2 = "100000000000000000002", n3 = "100000000000000000003",
                      n4 = "100000000000000000004";
    // The note goes in without quotes: it is a JSON number with its digits, not a text.
    auto elemento = [](const std::string& nombre, const std::string& nota) {
        return R"({"nombre": ")" + nombre + R"(", "superficie": 10.0, "U": 1.5, "nota": )" + nota + "}";
    };
    // The order of reading is n4 in informacionExtra, then n2 in element A and n1 in element B.
    // The set "Mejora" lists no elements of its own, so it follows the base case.
    const std::string texto = R"({"formato": "vadro-standin", "version": 1,
      "informacionExtra": [{"nombre": "Otro", "informacion": "{}", "nota": )" + n4 + R"(}],
      "proyecto": {"nombre": "Casa", "programa": "Residencial", "superficie": 90.0},
      "envolvente": {"cerramientos": [)" + elemento("A", n2) + ", " + elemento("B", n1) + R"(]},
      "conjuntos": [{"nombre": "Mejora"}]})";
    // Brings n3 and n4 from another document, where they have other positions than in the first. A
    // copy has to bring the digits along with the value, since here too they all read as 1e20.
    const std::string otro = R"({"formato": "vadro-standin", "version": 1,
      "proyecto": {"nombre": "Otra", "programa": "Residencial", "superficie": 90.0},
      "informacionExtra": [{"nombre": "Tarvo", "informacion": "{}", "nota": )" + n3 + R"(}],
      "actuacionesCae": [{"conjunto": "Mejora", "fichas": [{"idEnServidor": )" + n4 + "}]}]}";
    // The expected fragments are written without blanks and in the order in which the output must
    // hold them.
    const struct {
        const char* nombre;
        std::function<void(Documento&)> cambio;
        std::vector<std::string> esperados;
    } casos[] = {
        {"reemplazarCerramiento",
         [](Documento& d) {
             // The new A has no note and a U of 0.5. The set followed the old A, so it must
             // receive a copy with U 1.5 and n2, which is why n2 is expected after B's n1.
             rapidjson::Document e;
             e.Parse(R"({"nombre": "A", "superficie": 10.0, "U": 0.5})");
             // The parsed element ends with this lambda, before the text is written, so the
             // document must hold a copy that does not point into it.
             d.reemplazarCerramiento(0, e);
         },
         {"\"nota\":" + n4, "\"nombre\":\"B\",\"superficie\":10.0,\"U\":1.5,\"nota\":" + n1,
          "\"nombre\":\"A\",\"superficie\":10.0,\"U\":1.5,\"nota\":" + n2}},
        {"copiarInformacionExtraDe", [&](Documento& d) { d.copiarInformacionExtraDe(Documento::desdeTexto(otro)); },
         {"\"nota\":" + n2, "\"nota\":" + n1, "\"nota\":" + n3}},
        {"copiarActuacionesCaeDe", [&](Documento& d) { d.copiarActuacionesCaeDe(Documento::desdeTexto(otro)); },
         {"\"nota\":" + n4, "\"nota\":" + n2, "\"nota\":" + n1, "\"idEnServidor\":" + n4}},
        {"reemplazarInformacionExtra", [](Documento& d) { d.reemplazarInformacionExtra({{"Tarvo", "{}"}}); },
         {"\"nota\":" + n2, "\"nota\":" + n1}},
    };
    for (const auto& c : casos) {
        // Each case starts from a fresh document, so one change does not influence the next.
        Documento d = Documento::desdeTexto(texto);
        c.cambio(d);
        const std::string salida = d.texto();
        std::string junto = salida;   // the text without its blanks
        // Taking out blanks and line breaks makes the check independent of the indentation. None
        // of the expected fragments contains either.
        std::erase_if(junto, [](char ch) { return ch == ' ' || ch == '\n'; });
        std::size_t desde = 0;
        for (const std::string& e : c.esperados) {
            // The search goes on from the end of the previous match, so order counts as well as
            // presence. After copying informacionExtra, n3 must come after n2 and n1, although the
            // original text had that key before both elements.
            const std::size_t donde = junto.find(e, desde);
            EXPECT_NE(donde, std::string::npos) << c.nombre << ": " << e << " en\n" << salida;
            // A miss leaves the position as it was, so the remaining fragments are still looked
            // for and reported.
            if (donde != std::string::npos) desde = donde + e.size();
        }
        EXPECT_EQ(Documento::desdeTexto(salida).texto(), salida) << c.nombre;
    }
}

// A number that RapidJSON's own range check stops at reads as its value, or the project is refused with
// the number's own error and place.
class NumeroFueraDeRangoVadro : public testing::TestWithParam<soporte::NumeroFueraDeRango> {};

// Takes one of two ways by the error code of the case: a code means the whole project must be
// refused, and none means the number must read as the given value.
TEST_P(NumeroFueraDeRangoVadro, SeLeePorSuValorOSeRechazaPorSuGramatica) {
    const auto& c = GetParam();
    const std::string antes = R"({"formato": "vadro-standin", "version": 1, "claveDelFuturo": )";
    const std::string texto =
        antes + c.texto + R"(, "proyecto": {"nombre": "Casa", "programa": "Residencial", "superficie": 90.0}})";
    if (c.codigo != rapidjson::kParseErrorNone) {
        EXPECT_EQ(mensajeDe(texto), "prueba.vadro: JSON no válido en la línea 1, columna " +
                                        std::to_string(antes.size() + c.posicion + 1) + ": " +
                                        rapidjson::GetParseError_En(c.codigo));
        return;
    }
    const Documento d = Documento::desdeTexto(texto);
    const double leido = d.raiz()["claveDelFuturo"].GetDouble();
    // The bits are compared because == takes 0.0 and -0.0 as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(leido), std::bit_cast<std::uint64_t>(c.valor)) << leido;
}

// GoogleTest needs names that are unique and made of letters, digits and underscores, so each case
// brings its own.
INSTANTIATE_TEST_SUITE_P(Casos, NumeroFueraDeRangoVadro, testing::ValuesIn(soporte::numerosFueraDeRango()),
                         [](const auto& i) { return i.param.nombre; });

// FAIL ends the test if the read returns, so only an ErrorDocumento with the exact message passes.
// The message starts with the path as it was given to the read.
TEST(DocumentoVadro, UnArchivoMalFormadoDaUnErrorClaro) {
    try {
        Documento::leer(kDatos + "malformado.vadro");
        FAIL() << "se esperaba un error";
    } catch (const ErrorDocumento& e) {
        EXPECT_EQ(std::string(e.what()), kDatos + "malformado.vadro: JSON no válido en la línea 8, columna 3: Missing a name for object member.");
    }
}

// Here the error names the key "version" in place of a line and a column, and says both the
// version found and the one accepted.
TEST(DocumentoVadro, UnArchivoDeOtraVersionDaUnErrorClaro) {
    try {
        Documento::leer(kDatos + "version2.vadro");
        FAIL() << "se esperaba un error";
    } catch (const ErrorDocumento& e) {
        EXPECT_EQ(std::string(e.what()),
                  kDatos + "version2.vadro: version: versión 2 no admitida: este programa lee la versión 1");
    }
}

// The message must begin with "prueba.vadro: ", as the printing of a case cuts off those 14
// characters, and a shorter message would make substr throw.
struct CasoMalo {
    const char* texto;
    const char* mensaje;
};

class DocumentoMalo : public testing::TestWithParam<CasoMalo> {};

// One comparison covers the refusal, its wording and its place. A text accepted by mistake gives
// "(sin error)", which equals none of the messages.
TEST_P(DocumentoMalo, NombraLoQueFalla) { EXPECT_EQ(mensajeDe(GetParam().texto), GetParam().mensaje); }

// What the case must say, then its text (a test's name keeps the first 250 characters).
void PrintTo(const CasoMalo& c, std::ostream* os) {
    *os << std::string(c.mensaje).substr(std::string("prueba.vadro: ").size()) << " ← " << soporte::enUnaLinea(c.texto);
}
INSTANTIATE_TEST_SUITE_P(
    Casos, DocumentoMalo,
    testing::Values(
        CasoMalo{"", "prueba.vadro: JSON no válido en la línea 1, columna 1: The document is empty."},
        CasoMalo{"[1, 2]", "prueba.vadro: (raíz): se esperaba un objeto"},
        CasoMalo{R"({"version": 1})", "prueba.vadro: (raíz): falta la clave \"formato\": no es un proyecto .vadro"},
        CasoMalo{R"({"formato": "otro", "version": 1})",
                 "prueba.vadro: formato: formato desconocido; se esperaba \"vadro-standin\""},
        CasoMalo{R"({"formato": "vadro-standin", "version": "1"})", "prueba.vadro: version: se esperaba un número entero"},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1.0})", "prueba.vadro: version: se esperaba un número entero"},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1})", "prueba.vadro: (raíz): falta la clave \"proyecto\""},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, // nota
                     "proyecto": {}})",
                 "prueba.vadro: JSON no válido en la línea 1, columna 44: Missing a name for object member."},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial"}})",
                 "prueba.vadro: proyecto: falta la clave \"superficie\""},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": "90"}})",
                 "prueba.vadro: proyecto.superficie: se esperaba un número"},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0, "nombre": "B"}})",
                 "prueba.vadro: proyecto: clave \"nombre\" repetida"},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "instalaciones": [{"clase": "Caldera", "nombre": "C", "tipoInstalacion": "ACS"},
                     {"clase": "Caldera", "nombre": 7}]})",
                 "prueba.vadro: instalaciones[1].nombre: se esperaba un texto"},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "instalaciones": [{"clase": "Caldera", "nombre": "C", "tipoInstalacion": "ACS"},
                     {"clase": "Caldera", "nombre": "Bomba de calor"}]})",
                 "prueba.vadro: instalaciones[1]: falta la clave \"tipoInstalacion\" de la instalación \"Bomba de calor\""},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "instalaciones": [{"clase": "Caldera", "nombre": "C", "tipoInstalacion": null}]})",
                 "prueba.vadro: instalaciones[0].tipoInstalacion: se esperaba un texto"},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "instalaciones": [{"clase": "Caldera", "nombre": "C", "tipoInstalacion": "ACS"}],
                     "conjuntos": [{"nombre": "S", "instalaciones": [{"clase": "Caldera", "nombre": "D"}]}]})",
                 "prueba.vadro: conjuntos[0].instalaciones[0]: falta la clave \"tipoInstalacion\" de la instalación \"D\""},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "\uDC00"}})",
                 "prueba.vadro: JSON no válido en la línea 1, columna 75: The surrogate pair in string is invalid."},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "\uD800"}})",
                 "prueba.vadro: JSON no válido en la línea 1, columna 68: The surrogate pair in string is invalid."},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"\uDFFF": 1}})",
                 "prueba.vadro: JSON no válido en la línea 1, columna 65: The surrogate pair in string is invalid."},
        CasoMalo{"\xEF\xBB\xBF{\"formato\": 1,}", "prueba.vadro: JSON no válido en la línea 1, columna 15: Missing a name for object member."},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "instalaciones": [{"clase": "Caldera", "nombre": "C", "tipoInstalacion": "ACS"}],
                     "conjuntos": [{"nombre": "S", "instalaciones": [{"igualQue": "D"}]}]})",
                 "prueba.vadro: conjuntos[0].instalaciones[0].igualQue: no hay en el caso base ningún elemento llamado \"D\""},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "envolvente": {"huecos": [{"nombre": "V", "superficie": 2.0}]}})",
                 "prueba.vadro: envolvente.huecos[0]: falta la clave \"Uhueco\""},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "preciosEnergia": {"precioGLP": "0,12"}})",
                 "prueba.vadro: preciosEnergia.precioGLP: se esperaba un número o null"},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "informacionExtra": [{"nombre": "Tarvo"}]})",
                 "prueba.vadro: informacionExtra[0]: falta la clave \"informacion\""},
        CasoMalo{R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "A", "programa": "Residencial",
                     "superficie": 1.0}, "resultados": {"enFinal": null}})",
                 "prueba.vadro: resultados.enFinal: se esperaba un número"}));

// A byte-order mark at the start of the file is read as nothing; the project is written without it.
TEST(DocumentoVadro, UnaMarcaDeOrdenAlPrincipioNoEsNada) {
    // The marked and the plain text must write the same, so the mark neither enters the tree nor
    // comes back.
    const Documento d = Documento::desdeTexto(std::string("\xEF\xBB\xBF") + kMinimo, "prueba.vadro");
    EXPECT_EQ(d.texto(), Documento::desdeTexto(kMinimo, "prueba.vadro").texto());
    // Only one mark is skipped. The second is content, and since the first is not counted, the
    // error is at column 1.
    EXPECT_EQ(mensajeDe(std::string("\xEF\xBB\xBF\xEF\xBB\xBF") + kMinimo),
              "prueba.vadro: JSON no válido en la línea 1, columna 1: Invalid value.");
}

// A file reads as its text does: the same tree, or the same error at the same place, whatever part of the
// reading the text takes (a byte-order mark, numbers that keep their text, errors to place, the bound).
TEST(DocumentoVadro, UnArchivoSeLeeComoSuTexto) {
    const std::string minimo = kMinimo;
    // Has one number of 30 digits, which fits a double but not 64 bits, and one beyond the largest
    // double, about 1.8e308.
    const std::string conCifras = R"({"formato": "vadro-standin", "version": 1, "n": [123456789012345678901234567890, 1e400],
  "proyecto": {"nombre": "Casa", "programa": "Residencial", "superficie": 90.0}})";
    // Holds a string of 200000 bytes, so this text is far longer than the others and also serves
    // to try the bound on both sides.
    const std::string largo = R"({"formato": "vadro-standin", "version": 1, "relleno": ")" + std::string(200000, 'x') +
                              R"(", "proyecto": {"nombre": "Casa", "programa": "Residencial", "superficie": 90.0}})";
    struct Caso {
        // The bound defaults to 2^30 bytes, which none of the texts reaches, so it matters only in
        // the two cases that set it: exactly the size of the text, and one byte less.
        std::string texto;
        std::size_t maximo = std::size_t{1} << 30;
    } casos[] = {
        {minimo},
        {"\xEF\xBB\xBF" + minimo},
        {"\xEF\xBB\xBF\xEF\xBB\xBF" + minimo},
        {"\xEF\xBB"},
        {""},
        {"   \n\t "},
        {conCifras},
        {minimo + "\n\n   "},
        {minimo + std::string(1, '\0') + "resto"},
        {minimo.substr(0, minimo.size() - 1)},
        {minimo + " x"},
        {largo},
        {largo, largo.size()},
        {largo, largo.size() - 1},
        {R"({"formato": "vadro-standin", "version": 1, "n": 1e99999, "proyecto": {}})"},
        {R"({"formato": "vadro-standin", "version": 1, "t": "\xC3", "proyecto": {}})"},
        {R"({"formato": "vadro-standin", "version": 1, "version": 1, "proyecto": {}})"},
        {R"({"formato": "vadro-standin", "version": 2, "proyecto": {}})"},
        {std::string(100, '[') + std::string(100, ']')},
        {"{\n  \"formato\": \"vadro-standin\",\n  \"versión\": 1,\n  x\n}"},
    };
    CarpetaTemporal carpeta;
    // The same path is the file's and the name passed with the text. The messages begin with it,
    // so they could not agree otherwise.
    const std::string ruta = carpeta / "casa.vadro";
    // Makes one text of either outcome. The words in front keep a success from equalling an error,
    // and mensaje() is added so that both forms of the error are compared.
    auto resultado = [](auto&& leer) -> std::string {
        try {
            return "leído: " + leer().texto();
        } catch (const ErrorDocumento& e) {
            return std::string("error: ") + e.what() + " / " + e.mensaje();
        }
    };
    for (const auto& c : casos) {
        { std::ofstream(ruta, std::ios::binary | std::ios::trunc) << c.texto; }
        // The stream lived in its own block, so the file is closed and complete before it is read.
        vadro::LimitesLectura limites;
        limites.tamanoMaximo = c.maximo;
        const std::string delArchivo = resultado([&] { return Documento::leer(ruta, limites); });
        const std::string delTexto = resultado([&] { return Documento::desdeTexto(c.texto, ruta, limites); });
        // Compared inside EXPECT_TRUE and cut to 300 characters, because EXPECT_EQ would print
        // both texts of 200000 bytes on a failure.
        EXPECT_TRUE(delArchivo == delTexto) << soporte::enUnaLinea(c.texto.substr(0, 80)) << "\n"
                                            << delArchivo.substr(0, 300) << "\n" << delTexto.substr(0, 300);
    }
}

TEST(DocumentoVadro, LimitesDeProfundidadYTamano) {
    // The 200 brackets are all closed, so this is valid JSON and only its depth can refuse it. The
    // depth is reported before the root is found not to be an object.
    std::string hondo(200, '[');
    hondo += std::string(200, ']');
    EXPECT_EQ(mensajeDe(hondo), "prueba.vadro: anidamiento de más de 64 niveles");
    vadro::LimitesLectura pequeno;
    // Ten bytes are fewer than the minimal project has, so the size alone refuses it.
    pequeno.tamanoMaximo = 10;
    try {
        Documento::desdeTexto(kMinimo, "p.vadro", pequeno);
        FAIL();
    } catch (const ErrorDocumento& e) {
        // rfind with position 0 finds only a match at the start, so this checks how the message
        // begins and leaves the sizes after it open.
        EXPECT_EQ(std::string(e.what()).rfind("p.vadro: el archivo ocupa ", 0), 0u) << e.what();
    }
}

TEST(DocumentoVadro, UnArchivoQueNoExisteDaUnErrorClaro) {
    try {
        Documento::leer("/no/existe/casa.vadro");
        FAIL();
    } catch (const ErrorDocumento& e) {
        // Only the beginning is compared: the path and what could not be done.
        EXPECT_EQ(std::string(e.what()).rfind("/no/existe/casa.vadro: no se puede leer", 0), 0u) << e.what();
    }
}

TEST(DocumentoVadro, GuardarEsAtomicoYNoDejaTemporales) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta / "casa.vadro";
    // The first save creates the file and the second replaces it, so both ways are taken before
    // the entries are counted.
    Documento::desdeTexto(kMinimo).guardar(ruta);
    Documento d = Documento::leer(ruta);
    d.reemplazarInformacionExtra({{"Tarvo", "{}"}});
    d.guardar(ruta);
    // One entry means that only the project is there; a temporary file left by either save would
    // be a second one.
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta.ruta()), fs::directory_iterator()), 1);
    // Saving keeps the file's permissions (the temporary file is created private).
    fs::permissions(ruta, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // The file is now 0644. Without the mode being carried over, the replacement would come out
    // with the private one of the temporary file.
    d.guardar(ruta);
    EXPECT_EQ(fs::status(ruta).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(Documento::leer(ruta).raiz()["informacionExtra"][0]["informacion"], "{}");

    // A folder that cannot be written: the old file stays as it was and the error names the path.
    const std::string antes = leerArchivo(ruta);
    // Without write permission on the folder no file can be created or renamed in it, even though
    // the project itself may be written.
    fs::permissions(carpeta.ruta(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root is not held back by the permission bits, so the save would succeed and the check would
    // say nothing.
    if (::geteuid() != 0) {
        EXPECT_THROW(Documento::nuevo().guardar(ruta), ErrorDocumento);
        EXPECT_EQ(leerArchivo(ruta), antes);
    }
    // Given back before the last check, so that the error there comes from the folder that does
    // not exist. A save does not create it.
    fs::permissions(carpeta.ruta(), fs::perms::owner_all);
    EXPECT_THROW(Documento::nuevo().guardar(carpeta / "no/existe.vadro"), ErrorDocumento);
}

// A minimal project with `valor` as its floor area and `extra` as one more key of the project.
std::string conSuperficie(const std::string& valor, const std::string& extra = "1") {
    // Both values are put in as they come, so a caller can pass any JSON, such as a list. The area
    // is on the second line after 20 characters, which places an error in it at column 21.
    return R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "Casa", "programa": "Residencial",
      "superficie": )" + valor + R"(, "extra": )" + extra + "}}";
}

// Numbers are the value of their text wherever they are; one beyond a double is a clear error.
TEST(DocumentoVadro, NumerosLeidosDeSuTexto) {
    // Far below the smallest double, about 4.9e-324, so its value is 0. It is not an error, unlike
    // a number that is too large.
    const std::string diminuto = "0.00000000000000000000000000000000000000000000000000000001e-300";
    // The zeros carry exponents that would look out of range by themselves: 0e308 is 0 whatever
    // its exponent says.
    struct Caso { std::string valor; double superficie; } casos[] = {
        {"0e308", 0.0}, {"0.000e-100", 0.0}, {"0.000e100", 0.0}, {diminuto, 0.0}, {"450.0", 450.0}, {"1e-400", 0.0},
    };
    for (const auto& c : casos) {
        // The tiny number also goes inside a list in "extra", so it is tried away from the places
        // the program knows.
        Documento d = Documento::desdeTexto(conSuperficie(c.valor, "[" + diminuto + "]"));
        EXPECT_EQ(d.proyecto()["superficie"].GetDouble(), c.superficie) << c.valor;
        EXPECT_EQ(d.proyecto()["extra"][0].GetDouble(), 0.0);
        EXPECT_EQ(Documento::desdeTexto(d.texto()).texto(), d.texto()) << c.valor;
    }
    // The exponent 300 would fit, but with the 21 zeros before it the value is 1e321, beyond the
    // largest double. The column is that of the number's first digit.
    EXPECT_EQ(mensajeDe(conSuperficie("1000000000000000000000e300")),
              "prueba.vadro: JSON no válido en la línea 2, columna 21: número demasiado grande para un double");
}

// A text that ends inside a multi-byte sequence is an encoding error, read within its own bytes.
TEST(DocumentoVadro, UnTextoCortadoNoSeLeeMasAllaDeSuFinal) {
    // EF announces three bytes, F0 four and C3 two, and each text ends before the sequence is
    // complete. The first two break off in a key and the last in a value.
    for (const char* final : {"{\"f\xEF", "{\"f\xF0\x9F", "{\"a\": \"\xC3"}) {
        std::string texto;
        texto.reserve(100 + std::strlen(final));  // exactly its size on the heap, so a read past it shows
        texto.append(100, ' ').append(final);
        EXPECT_EQ(mensajeDe(texto).rfind("prueba.vadro: JSON no válido en la línea 1", 0), 0u) << mensajeDe(texto);
    }
}

// The message of a save of `d` that fails ("(sin error)" when it succeeds).
std::string errorAlGuardar(const Documento& d, const std::string& ruta, const vadro::LimitesLectura& limites) {
    try {
        d.guardar(ruta, limites);
    } catch (const ErrorDocumento& e) {
        return e.what();
    }
    return "(sin error)";
}

// A minimal project saved in a folder of its own, with the bytes it was saved as.
struct ProyectoGuardado {
    // Members are initialised in the order they are declared, and each one uses those above it:
    // the path needs the folder, and the first save needs both the path and the document. Changing
    // the order would use members that do not exist yet.
    CarpetaTemporal carpeta;
    std::string ruta = carpeta / "casa.vadro";
    Documento d = Documento::desdeTexto(kMinimo);
    // The comma operator saves first and then reads, so this holds the bytes on disk, against
    // which a later save can be compared.
    std::string antes = (d.guardar(ruta), leerArchivo(ruta));
    // The message of a save that fails ("(sin error)" when it succeeds).
    std::string errorAlGuardar(const vadro::LimitesLectura& limites = {}) const {
        try {
            d.guardar(ruta, limites);
        } catch (const ErrorDocumento& e) {
            return e.what();
        }
        return "(sin error)";
    }
    // Counts every entry of the folder, hidden ones too. One means only the project, with no
    // temporary file.
    long archivos() const { return std::distance(fs::directory_iterator(carpeta.ruta()), fs::directory_iterator()); }
};

// Every check happens before the file is replaced: a text larger than the reader takes is written on one
// line when that fits, and otherwise nothing is written.
TEST(DocumentoVadro, GuardarSoloLoQueSePuedeVolverALeer) {
    ProyectoGuardado p;
    // The one-line form is 111 bytes and its line break makes 112. The bounds tried below are 112,
    // 111 and 110.
    const std::string compacto = R"({"formato":"vadro-standin","version":1,)"
                                 R"("proyecto":{"nombre":"Casa","programa":"Residencial","superficie":90.0}})" "\n";
    vadro::LimitesLectura limites;
    limites.tamanoMaximo = compacto.size();
    // Makes sure the indented text does not fit, as otherwise the one-line form would not be
    // tried.
    ASSERT_GT(p.d.texto().size(), limites.tamanoMaximo);
    EXPECT_EQ(p.errorAlGuardar(limites), "(sin error)");
    EXPECT_EQ(leerArchivo(p.ruta), compacto);
    // What was saved under a bound must open under that same bound, and then gives the same
    // indented text as the project in memory.
    EXPECT_EQ(Documento::leer(p.ruta, limites).texto(), p.d.texto());

    // A text that fills the bound is written without its final line break, as it reads.
    limites.tamanoMaximo = compacto.size() - 1;
    EXPECT_EQ(p.errorAlGuardar(limites), "(sin error)");
    EXPECT_EQ(leerArchivo(p.ruta), compacto.substr(0, compacto.size() - 1));
    EXPECT_EQ(Documento::leer(p.ruta, limites).texto(), p.d.texto());

    // The saves above replaced the file, so its first bytes are put back to have something the
    // refused save must leave alone.
    std::ofstream(p.ruta, std::ios::binary | std::ios::trunc) << p.antes;
    limites.tamanoMaximo = compacto.size() - 2;
    // Both sizes are given in MB, so the 111 bytes needed and the 110 allowed both read as 1 MB.
    EXPECT_EQ(p.errorAlGuardar(limites), p.ruta + ": el proyecto ocuparía 1 MB, más del máximo de 1 MB que se puede "
                                             "abrir; no se ha guardado");
    EXPECT_EQ(leerArchivo(p.ruta), p.antes);
    EXPECT_EQ(p.archivos(), 1);
}

// A project whose decimals the writer would write longer than its file has them (an exponent, digits the
// writer does not give shortest) saves them as they were read: a file that fills the bound saves within it.
TEST(DocumentoVadro, LosDecimalesSeGuardanComoSeLeyeronYElProyectoCabeEnLoQueOcupaba) {
    // Repeats 11 spellings 200 times, so any change of form adds up: 1e5 written as 100000.0 would
    // take 5 bytes more each time, 1000 in all.
    std::string numeros;
    for (int i = 0; i < 200; ++i)
        for (const char* n : {"1e5", "1E5", "1e+05", "-1e5", "9e20", "1.5e3", "2.5e-5", "1.00605", "0.00000491", "1e-7", "1.5"})
            numeros += std::string(numeros.empty() ? "" : ",") + n;
    const std::string texto = R"({"formato":"vadro-standin","version":1,)"
                              R"("proyecto":{"nombre":"Casa","programa":"Residencial","superficie":90.0},"n":[)" + numeros + "]}";
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta / "casa.vadro";
    std::ofstream(ruta, std::ios::binary) << texto;
    vadro::LimitesLectura limites;
    // The bound is exactly the file's size and the file is one line without a break, so no number
    // may grow by a single byte.
    limites.tamanoMaximo = texto.size();
    Documento d = Documento::leer(ruta, limites);
    EXPECT_EQ(errorAlGuardar(d, ruta, limites), "(sin error)");
    // The file comes out with the same bytes, capital E, plus sign and leading zero of the
    // exponents included.
    EXPECT_EQ(leerArchivo(ruta), texto);
    EXPECT_EQ(Documento::leer(ruta, limites).raiz(), d.raiz());
}

// The count of a save on one line, with informacionExtra replaced by records given by their lengths, is what
// the save writes once the records are handed over: a save bound to that count writes just that many bytes
// (a byte more takes the final line break), and one bound a byte less refuses. The tree had no informacionExtra, null, or records of its own; the
// texts take escapes, and numbers keep the text they were read with.
TEST(DocumentoVadro, ElTamanoContadoEnUnaLineaEsElQueEscribeElGuardado) {
    using Registros = std::vector<std::pair<std::string, std::string>>;
    // The digits beyond 64 bits and the -0.0 are counted by the text they were read with. The
    // quote and the line break in the name take two bytes each once escaped.
    const std::string sinInformacion = R"({"formato": "vadro-standin", "version": 1, "calculoMensual": {"n": [123456789012345678901234567890, 18446744073709551617, -0.0, 0.1]},
      "proyecto": {"nombre": "Casa \"grande\"\n", "programa": "Residencial", "superficie": 90.0}})";
    // The records hold control bytes, quotes and backslashes, which are longer in JSON than in
    // memory, and a two-byte letter. The case without records replaces what the example had with
    // an empty list.
    struct Caso {
        const char* que;
        std::string texto;
        Registros registros;
    } casos[] = {
        {"sin informacionExtra", sinInformacion, {{"Tarvo", "{\"a\": \"b\\\"\\u0001\"}"}}},
        {"informacionExtra null", kMinimo, {{"Otro", "x\ty"}, {"Tarvo", std::string("\x01\x7f\xc3\xb1\"\\", 6)}}},
        {"con registros", leerArchivo(kEjemplo), {}},
        {"registros sustituidos", R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "C", "programa": "Residencial", "superficie": 1},
           "informacionExtra": [{"nombre": "Tarvo", "informacion": "un texto largo que se sustituye"}]})",
         {{"Tarvo", "{}"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        CarpetaTemporal carpeta;
        const std::string ruta = carpeta / "casa.vadro";
        Documento d = Documento::desdeTexto(c.texto);
        std::vector<std::pair<std::size_t, std::size_t>> largos;
        vadro::RegistrosInformacionExtra registros;
        for (const auto& [nombre, informacion] : c.registros) {
            // Only the lengths are passed to the count, measured as JSON text, so the escapes are
            // already in them.
            largos.emplace_back(Documento::largoComoTextoJson(nombre), Documento::largoComoTextoJson(informacion));
            registros.emplace_back(nombre, informacion);
        }
        // Counted before the records are handed over, while the tree still has its old
        // informacionExtra. The count must therefore leave out the old records and add the new
        // ones.
        const std::size_t contado = d.tamanoEnUnaLinea(largos);
        d.reemplazarInformacionExtra(std::move(registros));
        vadro::LimitesLectura limites;
        // One byte less is tried first, while there is no file yet, so the check that none exists
        // proves that nothing was written.
        limites.tamanoMaximo = contado - 1;
        EXPECT_NE(errorAlGuardar(d, ruta, limites).find("el proyecto ocuparía"), std::string::npos);
        EXPECT_FALSE(fs::exists(ruta));
        limites.tamanoMaximo = contado;
        EXPECT_EQ(errorAlGuardar(d, ruta, limites), "(sin error)");
        EXPECT_EQ(fs::file_size(ruta), contado);
        EXPECT_EQ(Documento::leer(ruta, limites).raiz(), d.raiz());
        limites.tamanoMaximo = contado + 1;   // with its line break
        EXPECT_EQ(errorAlGuardar(d, ruta, limites), "(sin error)");
        // Line breaks inside texts are escaped, so the first real one is the last byte, at the
        // index that equals the count.
        EXPECT_EQ(leerArchivo(ruta).find('\n'), contado);
    }
}

// A project whose indented text passes the bound only after much of it has been written goes to its file
// on one line from the file's first byte.
TEST(DocumentoVadro, UnProyectoQueSoloCabeEnUnaLineaSeGuardaDesdeElPrincipio) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta / "grande.vadro";
    std::string compacto = R"({"formato":"vadro-standin","version":1,)"
                           R"("proyecto":{"nombre":"Casa","programa":"Residencial","superficie":90.0},)"
                           R"("calculoMensual":{"serie":[)";
    // Writes 100000 digits and the commas between them, 199999 bytes on one line. Indented, each
    // digit takes a line of its own with its blanks.
    for (int i = 0; i < 100000; ++i) compacto += (i ? "," : "") + std::to_string(i % 10);
    compacto += "]}}\n";
    const Documento d = Documento::desdeTexto(compacto);
    vadro::LimitesLectura limites;
    limites.tamanoMaximo = compacto.size();
    // The indented text must pass the bound by more than 128 KiB, so that a good part of it has
    // been written before it is known not to fit.
    ASSERT_GT(d.texto().size(), limites.tamanoMaximo + (std::size_t{1} << 17));
    d.guardar(ruta, limites);
    // The whole file is compared: a remainder of the indented attempt before or after the one-line
    // text would show.
    EXPECT_EQ(leerArchivo(ruta), compacto);
}

// A file whose mode lets nobody write is not replaced, not even by root; a replaced file keeps its owner.
TEST(DocumentoVadro, GuardarRespetaLaProteccionYElPropietario) {
    ProyectoGuardado p;
    // Changes the project, so a save that did happen leaves other bytes than the first one.
    p.d.reemplazarInformacionExtra({{"Tarvo", "{}"}});
    // Mode 0444: the folder can still be written, so replacing the file by a rename would be
    // possible and the refusal has to come from a check of the mode.
    fs::permissions(p.ruta, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(p.errorAlGuardar(), p.ruta + ": el archivo es de solo lectura y no se ha tocado; quite la "
                                           "protección contra escritura o guarde el proyecto con otro nombre");
    EXPECT_EQ(leerArchivo(p.ruta), p.antes);
    EXPECT_EQ(fs::status(p.ruta).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(p.archivos(), 1);

    // Owned by someone else (this test runs as root, which may give a file away).
    fs::permissions(p.ruta, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(::chown(p.ruta.c_str(), 12345, 23456), 0) << "la prueba necesita poder cambiar el propietario (root)";
    EXPECT_EQ(p.errorAlGuardar(), "(sin error)");
    struct stat st {};
    ASSERT_EQ(::stat(p.ruta.c_str(), &st), 0);
    // The save puts a new file in place of the old one, which would belong to the running user
    // unless owner, group and mode were carried over.
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 23456u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The contents did change, so the owner was kept by a real save and not because nothing was
    // written.
    EXPECT_NE(leerArchivo(p.ruta), p.antes);
}

// A project opened through a symbolic link is saved into the file the link leads to: the link stays as it
// was, the temporary file is made beside the real project and nothing is left behind.
TEST(DocumentoVadro, GuardarPorUnEnlaceEscribeElArchivoEnlazado) {
    struct Caso {
        const char* nombre;
        // A target that starts with @ lies under the test's own folder, whose path is known only
        // while running. The others are used as they are.
        std::vector<std::pair<const char*, const char*>> enlaces;  // (link, what it points to), last one opened
    } casos[] = {
        {"absoluto", {{"enlaces/casa.vadro", "@real/casa.vadro"}}},
        {"relativo", {{"enlaces/casa.vadro", "../real/casa.vadro"}}},
        {"en cadena", {{"enlaces/intermedio.vadro", "../real/casa.vadro"}, {"enlaces/casa.vadro", "intermedio.vadro"}}},
    };
    for (const auto& c : casos) {
        soporte::CarpetaTemporal carpeta;
        const fs::path raiz = carpeta.ruta();
        fs::create_directories(raiz / "real");
        fs::create_directories(raiz / "enlaces");
        const fs::path real = raiz / "real/casa.vadro";
        Documento::desdeTexto(kMinimo).guardar(real.string());
        // Mode 0640 differs from the private mode of a temporary file, so the check below shows
        // that it was carried over.
        fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        for (const auto& [enlace, destino] : c.enlaces) {
            // Skips the @ and makes the rest absolute. A relative target counts from the folder of
            // the link, so "../real/casa.vadro" in "enlaces" leads to "real".
            const std::string d = destino[0] == '@' ? (raiz / (destino + 1)).string() : destino;
            fs::create_symlink(d, raiz / enlace);
        }
        const fs::path abierto = raiz / c.enlaces.back().first;
        // Noted before the save, to see afterwards that the link itself was not rewritten.
        const fs::path apuntaba = fs::read_symlink(abierto);

        vadro::Aplicacion app;
        app.abrir(abierto.string());
        // Only hands the record over; the next call takes it into the document. Without both, the
        // save would write nothing new.
        app.entregarInformacionExtra({{"Tarvo", "{\"guardado\": true}"}});
        app.actualizarInformacionExtra();
        app.guardar(*app.documento()->rutaArchivo());

        EXPECT_TRUE(fs::is_symlink(abierto)) << c.nombre;
        EXPECT_EQ(fs::read_symlink(abierto), apuntaba) << c.nombre;
        // Reads the real file directly, so a copy written beside the link would not satisfy this.
        EXPECT_EQ(leerArchivo(real.string()), app.documento()->texto()) << c.nombre;
        EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
            << c.nombre;
        // Both folders are counted, since a temporary file could have been left beside the real
        // project or beside the link.
        EXPECT_EQ(std::distance(fs::directory_iterator(raiz / "real"), fs::directory_iterator()), 1) << c.nombre;
        EXPECT_EQ(std::distance(fs::directory_iterator(raiz / "enlaces"), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(c.enlaces.size())) << c.nombre;
        EXPECT_EQ(*app.documento()->rutaArchivo(), abierto.string()) << c.nombre << ": the project keeps the name it was opened by";
    }
}

// A link that leads round in a circle is a clear error, and no file appears.
TEST(DocumentoVadro, UnCirculoDeEnlacesNoSeGuarda) {
    soporte::CarpetaTemporal carpeta;
    // Each link names the other, so following them does not end. A link can be made before its
    // target exists.
    fs::create_symlink("b.vadro", carpeta.ruta() / "a.vadro");
    fs::create_symlink("a.vadro", carpeta.ruta() / "b.vadro");
    const std::string ruta = (carpeta.ruta() / "a.vadro").string();
    try {
        Documento::desdeTexto(kMinimo).guardar(ruta);
        ADD_FAILURE() << "saved through a circle of links";
    } catch (const ErrorDocumento& e) {
        // The reason is the system's own text for ELOOP, taken from strerror so the test does not
        // depend on the language of the system.
        EXPECT_EQ(std::string(e.what()), ruta + ": no se ha podido guardar (" + std::strerror(ELOOP) + ")");
    }
    // is_symlink looks at the link without following it, so it works on a circle and shows the
    // link was not replaced by a file.
    EXPECT_TRUE(fs::is_symlink(ruta));
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta.ruta()), fs::directory_iterator()), 2);
}

// Temporary files of killed saves go when the project is next opened or saved: only this program's own
// names for that project, and only those older than the running process.
TEST(DocumentoVadro, LosTemporalesViejosSeBorran) {
    // The names cleared are a dot, the project's file name, another dot and exactly six letters or
    // digits. The cases miss this by one thing each: five characters, a hyphen, seven characters,
    // no dot in front, another project, or a file that is too new.
    struct Caso { const char* nombre; bool viejo; bool seBorra; } casos[] = {
        {".casa.vadro.Ab3xYz", true, true},   {".casa.vadro.000000", true, true},
        {".casa.vadro.Ab3xYz", false, false}, {".casa.vadro.Ab3xY", true, false},
        {".casa.vadro.Ab3-Yz", true, false},  {".casa.vadro.Ab3xYz1", true, false},
        {"casa.vadro.Ab3xYz", true, false},   {".otra.vadro.Ab3xYz", true, false},
    };
    for (bool abriendo : {true, false}) {
        for (const auto& c : casos) {
            CarpetaTemporal carpeta;
            const std::string ruta = carpeta / "casa.vadro";
            Documento::desdeTexto(kMinimo).guardar(ruta);
            const std::string temporal = carpeta / c.nombre;
            std::ofstream(temporal) << "{\"a medio";
            // An hour back puts the file before the start of the test process. Without it the file
            // is newer than the process and must stay, as it may belong to a save under way.
            if (c.viejo) fs::last_write_time(temporal, fs::last_write_time(temporal) - std::chrono::hours(1));
            if (abriendo) {
                vadro::Aplicacion app;
                app.abrir(ruta);
            } else {
                // Goes through the document alone, so the cleaning must also happen in a save
                // without the application.
                Documento::leer(ruta).guardar(ruta);
            }
            EXPECT_EQ(fs::exists(temporal), !c.seBorra) << c.nombre << (abriendo ? " al abrir" : " al guardar");
        }
    }
}

// Replacing the extra information frees the texts it replaces.
TEST(DocumentoVadro, LaMemoriaNoCreceConCadaGuardado) {
    Documento d = Documento::desdeTexto(kMinimo);
    // 4 MiB, large enough to stand out against the memory of the rest of the tree.
    const std::string auditoria(4u << 20, 'x');
    d.reemplazarInformacionExtra({{"Tarvo", auditoria}});
    const std::size_t trasUno = d.memoriaReservada();
    for (int i = 0; i < 8; ++i) d.reemplazarInformacionExtra({{"Tarvo", auditoria}});
    // Eight more replacements may add less than 64 KiB in all, so keeping even one of the old
    // texts would fail.
    EXPECT_LT(d.memoriaReservada(), trasUno + (64u << 10));
    EXPECT_EQ(d.informacionExtra()->Size(), 1u);
    EXPECT_EQ((*d.informacionExtra())[0]["informacion"].GetStringLength(), auditoria.size());
    EXPECT_STREQ(d.raiz().MemberBegin()->name.GetString(), "formato");  // the keys keep their order
}

// Replacing informacionExtra or the CAE acceptances leaves the rest of the tree where it is, and what the
// document took stays its own when it is moved and when another document takes it up.
TEST(DocumentoVadro, ReemplazarUnaClaveNoCopiaElRestoDelArbol) {
    // Held in an optional so that the source can be destroyed after the move, while the test goes
    // on.
    std::optional<Documento> d(Documento::leer(kEjemplo));
    // The addresses are kept and compared after the replacements. A tree that had been copied or
    // rebuilt would have its values elsewhere.
    const rapidjson::Value* instalacion = &d->instalaciones()[0];
    const rapidjson::Value* nombre = &d->proyecto()["nombre"];
    rapidjson::Document cae;
    cae.Parse(R"([{"conjunto": "Mejora", "fichas": [{"codigo": "RES010", "idEnServidor": 7}]}])");
    for (int i = 0; i < 10; ++i) {
        d->reemplazarInformacionExtra({{"Tarvo", "{\"vez\": " + std::to_string(i) + "}"}});
        // The same parsed list is given each time, so the document must copy it and leave it whole
        // for the next turn.
        d->reemplazarActuacionesCae(cae);
    }
    EXPECT_EQ(&d->instalaciones()[0], instalacion);
    EXPECT_EQ(&d->proyecto()["nombre"], nombre);
    const std::string texto = d->texto();
    EXPECT_NE(texto.find(R"("informacion": "{\"vez\": 9}")"), std::string::npos);
    EXPECT_NE(texto.find(R"("idEnServidor": 7)"), std::string::npos);

    Documento movido = std::move(*d);
    // The source is destroyed before the moved document is read, so anything still owned by the
    // source would be gone.
    d.reset();
    EXPECT_EQ(movido.texto(), texto);
    Documento otro = Documento::leer(kEjemplo);
    otro.copiarInformacionExtraDe(movido);
    otro.copiarActuacionesCaeDe(movido);
    { Documento descartado = std::move(movido); }
    // The second document must hold its own copies, as the one they came from was destroyed in the
    // block above. The equal text also shows that both place the keys alike.
    EXPECT_EQ(otro.texto(), texto);
}

// The save reads back what it wrote: a text the reader refuses is refused with the reader's words, and
// leaves the target as it was; a number the reader takes only through its own text is saved as it was read.
TEST(DocumentoVadro, GuardarReleeLoQueEscribe) {
    // FF occurs in no UTF-8 text, and ED B0 80 would be the surrogate U+DC00, which UTF-8 does not
    // allow.
    const struct {
        const char* nombre;
        std::string informacion;
    } rechazados[] = {
        {"un byte que no es UTF-8", "{\"a\": \"\xFF\"}"},
        {"un sustituto UTF-16 suelto", "\xED\xB0\x80"},
    };
    for (const auto& c : rechazados) {
        ProyectoGuardado p;
        p.d.reemplazarInformacionExtra({{"Tarvo", c.informacion}});
        std::string esperado;
        try {
            // The expected error comes from reading the same text under the path of the save, so
            // the two messages can be compared whole.
            Documento::desdeTexto(p.d.texto(), p.ruta);
        } catch (const ErrorDocumento& e) {
            esperado = e.what();
        }
        // If the reader took the text there would be no error to expect, and the case would prove
        // nothing.
        ASSERT_FALSE(esperado.empty()) << c.nombre;
        EXPECT_EQ(p.errorAlGuardar(), esperado) << c.nombre;
        EXPECT_EQ(leerArchivo(p.ruta), p.antes) << c.nombre;
        EXPECT_EQ(p.archivos(), 1) << c.nombre;
    }
    ProyectoGuardado p;
    // Inserted just after the opening brace. The second number is 1 with 400 zeros and e-390, that
    // is 1e10, although its digits alone pass the range of a double.
    p.d = Documento::desdeTexto(std::string(kMinimo).insert(1, R"("cero": -0e400, "grande": 1)" + std::string(400, '0') + "e-390, "));
    EXPECT_EQ(p.errorAlGuardar(), "(sin error)");
    EXPECT_EQ(leerArchivo(p.ruta), p.d.texto());
    // The zero keeps its sign and its exponent: it is written from its own text and not from its
    // value.
    EXPECT_NE(leerArchivo(p.ruta).find(R"("cero": -0e400)"), std::string::npos);
}

TEST(DocumentoVadro, ResolverUnaListaDeConjunto) {
    Documento d = Documento::leer(kEjemplo);
    const auto& conjuntos = d.conjuntos();
    // Set 2: the boiler is left out, the heat pump is new, the other seven are exact copies.
    const vadro::IndiceBase base(d.instalaciones());
    auto resueltas = Documento::resolver(&conjuntos[1]["instalaciones"], base);
    ASSERT_EQ(resueltas.size(), 8u);
    // An entry that the set brings itself has no base entry and holds its own value in propio.
    EXPECT_EQ(resueltas[0].base, nullptr);
    EXPECT_STREQ((*resueltas[0].propio)["nombre"].GetString(), "Bomba de calor aerotérmica");
    // The base has eight entries. Without the boiler seven are left, which follow the new one at 1
    // to 7.
    for (std::size_t i = 1; i < 8; ++i) EXPECT_TRUE(resueltas[i].copiaExacta());
    EXPECT_STREQ((*resueltas[1].base)["nombre"].GetString(), "Equipos split de las viviendas");
    // No list: a copy of every base entry.
    EXPECT_EQ(Documento::resolver(nullptr, base).size(), 8u);
}

TEST(AplicacionVadro, ActualizarInformacionExtraTomaLoEntregado) {
    vadro::Aplicacion app;
    app.abrir(kEjemplo);
    int avisos = 0;
    // Counts the notices of a change of state, to tell a call that changed something from one that
    // did not.
    app.alCambiarEstado = [&] { ++avisos; };
    app.actualizarInformacionExtra();  // nothing handed over: nothing changes
    EXPECT_FALSE(app.modificado());
    EXPECT_TRUE(app.documento()->informacionExtra()->IsNull());

    app.entregarInformacionExtra({{"OtroComplemento", "x"}, {"Tarvo", "{\"className\": \"Proyecto\"}"}});
    EXPECT_TRUE(app.documento()->informacionExtra()->IsNull());  // handed over, not yet taken up
    // Taking up is a step of its own, so the document changes here and not when the records are
    // handed over.
    app.actualizarInformacionExtra();
    EXPECT_TRUE(app.modificado());
    // Both calls count, also the first one that found nothing to take, while only the second gave
    // a notice.
    EXPECT_EQ(app.llamadasActualizarInformacionExtra, 2);
    EXPECT_EQ(avisos, 1);
    const auto& ie = *app.documento()->informacionExtra();
    ASSERT_EQ(ie.Size(), 2u);
    EXPECT_EQ(ie[1]["nombre"], "Tarvo");
    EXPECT_EQ(ie[1]["informacion"], "{\"className\": \"Proyecto\"}");
}

TEST(AplicacionVadro, AbrirUnArchivoMaloConservaElDocumento) {
    vadro::Aplicacion app;
    app.abrir(kEjemplo);
    // The file is refused after another was open, so the new document must be read completely
    // before it takes the place of the old one.
    EXPECT_THROW(app.abrir(kDatos + "version2.vadro"), ErrorDocumento);
    ASSERT_TRUE(app.documentoAbierto());
    EXPECT_EQ(app.documento()->proyecto()["nombre"], "Edificio de viviendas Calle de los Almendros 12");
}

TEST(AplicacionVadro, RecargarReleeElEdificioYConservaLaInformacionExtra) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta / "casa.vadro";
    // A copy is used because the test changes the file on disk.
    fs::copy_file(kEjemplo, ruta);
    vadro::Aplicacion app;
    app.abrir(ruta);
    app.entregarInformacionExtra({{"Tarvo", "{\"en\": \"memoria\"}"}});
    app.actualizarInformacionExtra();
    // The host side changes the file meanwhile: the floor area.
    std::string texto = leerArchivo(ruta);
    // The text replaced has 19 characters and the new one as many. If the example no longer had
    // this area, find would give npos and replace would throw.
    texto.replace(texto.find("\"superficie\": 450.0"), 19, "\"superficie\": 455.0");
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
    app.recargar();
    EXPECT_EQ(app.documento()->proyecto()["superficie"].GetDouble(), 455.0);
    EXPECT_EQ((*app.documento()->informacionExtra())[0]["informacion"], "{\"en\": \"memoria\"}");
    // The record taken into the reloaded document is not in the file, so there is still something
    // to save.
    EXPECT_TRUE(app.modificado());
    // A new project has no file to read again, so the reload is an error.
    app.nuevo();
    EXPECT_THROW(app.recargar(), ErrorDocumento);
}

TEST(AplicacionVadro, NuevoEsUnEdificioResidencialVacio) {
    vadro::Aplicacion app;
    app.nuevo();
    const Documento& d = *app.documento();
    EXPECT_EQ(d.proyecto()["programa"], "Residencial");
    // The area is there with the value 0, because the reader refuses a project without that key.
    EXPECT_EQ(d.proyecto()["superficie"].GetDouble(), 0.0);
    EXPECT_EQ(d.instalaciones().Size(), 0u);
    EXPECT_EQ(d.conjuntos().Size(), 0u);
    EXPECT_TRUE(d.informacionExtra()->IsNull());
    EXPECT_FALSE(d.rutaArchivo().has_value());
    // A new project's text must pass the reader's checks, or it could be saved and not opened
    // again.
    EXPECT_NO_THROW(Documento::desdeTexto(d.texto()));
}

TEST(PrincipalDocumento, LaCalificacionDejaLosDatosDelEdificio) {
    vadro::Aplicacion app;
    vadro::PrincipalDocumento principal(app);
    // The failed call is counted too, which is why the count is 2 after the one that succeeds.
    EXPECT_THROW(principal.calculoCalificacion(), std::runtime_error);  // no document
    app.abrir(kEjemplo);
    principal.calculoCalificacion();
    EXPECT_EQ(principal.llamadasCalculoCalificacion, 2);
    const auto& obj = principal.objEdificio();
    ASSERT_EQ(obj.datosIniciales.cerramientos.size(), 5u);
    EXPECT_EQ(obj.datosIniciales.cerramientos[4].nombre, "Suelo sobre garaje");
    EXPECT_EQ(obj.datosIniciales.cerramientos[4].enContactoCon, "horizontal inferior");
    EXPECT_EQ(obj.datosIniciales.cerramientos[3].orientacion, "Techo");
    ASSERT_EQ(obj.datosIniciales.huecos.size(), 3u);
    EXPECT_EQ(obj.datosIniciales.huecos[1].superficie, 36.0);
    EXPECT_EQ(obj.datosIniciales.huecos[1].tipo, "Hueco");
    ASSERT_EQ(obj.datosIniciales.puentesTermicos.size(), 2u);
    EXPECT_EQ(obj.datosIniciales.puentesTermicos[0].fi, 0.8);
    EXPECT_EQ(obj.datosGlobales.HE1, "D3");
    EXPECT_EQ(obj.datosGlobales.superficie, 450.0);
    const auto& cm = obj.datosGlobales.calculoMensual;
    EXPECT_EQ(*cm.caudalVentilacion, 0.1969);
    EXPECT_EQ(cm.temperaturaConsignaCalefaccion, std::vector<double>{20.0});
    ASSERT_TRUE(cm.clima.has_value());
    EXPECT_EQ(cm.clima->temperaturasExteriores[0], 6.2);
    EXPECT_EQ(cm.clima->radiacion.at("Sur")[8], 190.0);
    // The example's own climate has six radiation entries. The climate of the zone has ten, which
    // tells the two apart further down.
    EXPECT_EQ(cm.clima->radiacion.size(), 6u);

    // Without a climate of its own, the zone's climate of the installation folder's clima.dump.
    anfitrion::facilidades().directorio = std::string(TARVO_FUENTES) + "/datos";
    vadro::Aplicacion otra;
    std::string sinClima = app.documento()->texto();
    // Renames the key in the text. An unknown key is no error, so the project reads as one without
    // a climate.
    sinClima.replace(sinClima.find("\"clima\""), 7, "\"otroClima\"");
    const soporte::CarpetaTemporal carpetaSinClima("vadro-sinclima-");
    const fs::path ruta = carpetaSinClima.ruta() / "sinClima.vadro";
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // when it is opened.
    std::ofstream(ruta) << sinClima;
    otra.abrir(ruta.string());
    vadro::PrincipalDocumento deOtra(otra);
    deOtra.calculoCalificacion();
    const auto& clima = *deOtra.objEdificio().datosGlobales.calculoMensual.clima;
    EXPECT_EQ(clima.radiacion.size(), 10u);
    // Only an order between two values is checked, so the test does not depend on the figures in
    // the data file.
    EXPECT_GT(clima.temperaturasExteriores[6], clima.temperaturasExteriores[0]);
    anfitrion::restablecerFacilidades();

    // A text here makes the next calculation fail although the project is open and was calculated
    // before.
    principal.falloCalculo = "calificación imposible";
    EXPECT_THROW(principal.calculoCalificacion(), std::runtime_error);
}

struct CasoOpciones {
    std::vector<std::string> argumentos;
    std::map<std::string, std::string> entorno;
    std::string esperado;  // a summary of the options, or "error: <text>"
};

// Writes the options as one line, so a case needs one comparison and a failure shows them all. A
// dash means not given, and developer mode has three states: not given, yes and no.
std::string resumen(const vadro::OpcionesVadro& o) {
    std::string s = "archivo=" + o.archivo.value_or("-") + " auditoria=" + (o.abrirAuditoria ? "si" : "no") +
                    " idioma=" + o.idioma + " desarrollador=" +
                    (o.modoDesarrollador ? (*o.modoDesarrollador ? "si" : "no") : "-") + " dir=" + o.directorio.value_or("-") +
                    " doc=" + o.directorioDoc.value_or("-") + " guardar=" + o.guardarComo.value_or("-") +
                    " salir=" + (o.salir ? "si" : "no");
    return s;
}

class OpcionesVadro : public testing::TestWithParam<CasoOpciones> {};

TEST_P(OpcionesVadro, LineaDeOrdenesYEntorno) {
    const auto& c = GetParam();
    // Takes the place of the process environment, so variables set on the machine do not change
    // the result. A missing variable gives nullopt, which differs from an empty one.
    auto entorno = [&](const char* n) -> std::optional<std::string> {
        auto it = c.entorno.find(n);
        if (it == c.entorno.end()) return std::nullopt;
        return it->second;
    };
    std::string obtenido;
    try {
        obtenido = resumen(vadro::analizarOpciones(c.argumentos, entorno));
    } catch (const vadro::ErrorOpciones& e) {
        // Errors go into the same text as the summaries, so both kinds of case share one
        // comparison.
        obtenido = std::string("error: ") + e.what();
    }
    EXPECT_EQ(obtenido, c.esperado);
}

// Prints the case as it would be typed in a shell, with the variables in front of the command.
void PrintTo(const CasoOpciones& c, std::ostream* os) {
    for (const auto& [variable, valor] : c.entorno) *os << variable << "=" << valor << " ";
    *os << "vadro";
    for (const auto& argumento : c.argumentos) *os << " " << argumento;
}
// Without options the language is es. When a variable and an argument give the same option the
// argument wins: VADRO_IDIOMA=ca with --idioma=es gives es. An option that needs a value is
// refused without one, and one that takes none is refused with one.
INSTANTIATE_TEST_SUITE_P(
    Casos, OpcionesVadro,
    testing::Values(
        CasoOpciones{{}, {}, "archivo=- auditoria=no idioma=es desarrollador=- dir=- doc=- guardar=- salir=no"},
        CasoOpciones{{"casa.vadro", "--abrir-auditoria", "--idioma=ca", "--modo-desarrollador=no", "--directorio=/i",
                      "--directorio-doc=/d", "--guardar-como=/t/x.vadro", "--salir"},
                     {},
                     "archivo=casa.vadro auditoria=si idioma=ca desarrollador=no dir=/i doc=/d guardar=/t/x.vadro salir=si"},
        CasoOpciones{{},
                     {{"VADRO_IDIOMA", "ca"}, {"VADRO_MODO_DESARROLLADOR", "si"}, {"VADRO_DIRECTORIO", "/e"},
                      {"VADRO_DIRECTORIO_DOC", "/f"}},
                     "archivo=- auditoria=no idioma=ca desarrollador=si dir=/e doc=/f guardar=- salir=no"},
        CasoOpciones{{"--idioma=es", "--modo-desarrollador=no"},
                     {{"VADRO_IDIOMA", "ca"}, {"VADRO_MODO_DESARROLLADOR", "si"}},
                     "archivo=- auditoria=no idioma=es desarrollador=no dir=- doc=- guardar=- salir=no"},
        CasoOpciones{{"--modo-desarrollador=quizas"}, {}, "error: --modo-desarrollador: se esperaba \"si\" o \"no\", no \"quizas\""},
        CasoOpciones{{"--idioma"}, {}, "error: --idioma necesita un valor (--idioma=…)"},
        CasoOpciones{{"--salir=si"}, {}, "error: --salir no lleva valor"},
        CasoOpciones{{"--borrar-todo"}, {}, "error: opción desconocida \"--borrar-todo\""},
        CasoOpciones{{"a.vadro", "b.vadro"}, {}, "error: sobra el argumento \"b.vadro\": solo se abre un proyecto"}));

}  // namespace
