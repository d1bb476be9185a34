/*
 * Checks how a climate file is read: two JSON objects one after the other, first the climates by
 * zone and then the monthly values. The small cases write a text built from two constants into a
 * temporary folder and read it back, or spoil that text and look for a piece of the error message.
 * One test reads the data file kept with the sources. The last one uses the accessors that keep
 * their first successful read for the whole process, so it depends on no earlier test having
 * called them; the others call the reader directly.
 */
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/meteoDatos.h"

#include "plataforma/anfitrion/facilidades.h"
#include "soporte/carpetaTemporal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <unistd.h>

namespace md = Tarvo::librerias::puenteAnfitrion::ISO52016::meteoDatos;
namespace fs = std::filesystem;

namespace {

// One zone with all ten orientations, the least the reader accepts. "Sur" has values of its own so
// that a test can tell it from the rest, and whole numbers such as 9 are mixed with decimals to
// show that both are read as doubles.
const std::string climasPequeno =
    R"({"D3": {"temperaturasExteriores": [5.2, 6.3, 9, 11.5, 15.4, 20.6, 24.3, 24, 19.8, 14.4, 8.7, 5.6],
               "radiacion": {"Norte": [1,2,3,4,5,6,7,8,9,10,11,12], "NE": [1,2,3,4,5,6,7,8,9,10,11,12],
                             "Este": [1,2,3,4,5,6,7,8,9,10,11,12], "SE": [1,2,3,4,5,6,7,8,9,10,11,12],
                             "Sur": [135.5,149.3,146.7,123.6,105.9,98.9,105.8,127.7,149.1,152.2,138.8,126.6],
                             "SO": [1,2,3,4,5,6,7,8,9,10,11,12], "Oeste": [1,2,3,4,5,6,7,8,9,10,11,12],
                             "NO": [1,2,3,4,5,6,7,8,9,10,11,12], "Techo": [1,2,3,4,5,6,7,8,9,10,11,12],
                             "Suelo": [0,0,0,0,0,0,0,0,0,0,0,0]}}})";
const std::string valoresPequeno = R"({"dias": [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]})";

// A folder of one test (soporte::CarpetaTemporal) for climate files.
class CarpetaTemporal {
public:
    // The temporary stream is destroyed at the end of its statement, so the file is flushed and
    // closed before the path is returned. Binary mode keeps the bytes as given. A second call with
    // the same name replaces the contents.
    std::string escribir(const std::string& contenido, const std::string& nombre = "clima.dump") const {
        std::ofstream(carpeta_.ruta() / nombre, std::ios::binary) << contenido;
        return (carpeta_.ruta() / nombre).string();
    }
    std::string ruta() const { return carpeta_.ruta().string(); }

private:
    soporte::CarpetaTemporal carpeta_{"tarvo-meteo-"};
};

// Returns an empty text when nothing is raised, so a caller searching for a message fails in that
// case as well. Other exception types pass through.
std::string mensajeDeError(const std::string& contenido) {
    CarpetaTemporal c;
    try {
        md::leerDatosClima(c.escribir(contenido));
    } catch (const md::ErrorDatosClima& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(MeteoDatos, ArchivoDeLaInstalacion) {
    const auto d = md::leerDatosClima(TARVO_FUENTES "/datos/clima.dump");
    ASSERT_EQ(d.climas.size(), 32u);
    // These are 32 different names; together with the size checked above, they leave no room for
    // an unexpected zone.
    for (const char* zona : {"A3", "A4", "B3", "B4", "C1", "C2", "C3", "C4", "D1", "D2", "D3", "E1", "A1c", "A2c",
                             "A3c", "A4c", "B1c", "B2c", "B3c", "B4c", "C1c", "C2c", "C3c", "C4c", "D1c", "D2c",
                             "D3c", "E1c", "alpha1", "alpha2", "alpha3", "alpha4"}) {
        // Stops here with the zone's name; otherwise the at() below would throw without saying
        // which one was absent.
        ASSERT_EQ(d.climas.count(zona), 1u) << zona;
        const auto& c = d.climas.at(zona);
        EXPECT_EQ(c.radiacion.size(), 10u);
        EXPECT_LT(c.temperaturasExteriores[0], c.temperaturasExteriores[6]) << zona;  // January colder than July
        EXPECT_GT(c.radiacion.at("Techo")[6], c.radiacion.at("Techo")[0]) << zona;
        EXPECT_EQ(c.radiacion.at("Suelo")[5], 0.0);
    }
    EXPECT_EQ(d.climas.at("D3").temperaturasExteriores[0], 5.2);
    EXPECT_LT(d.climas.at("E1").temperaturasExteriores[0], d.climas.at("A3").temperaturasExteriores[0]);
    const auto& dias = d.valoresMensuales.at("dias");
    // The reader accepts lists of 12 or 13 values, so the length is checked before the sum is
    // compared with the days of a year.
    ASSERT_EQ(dias.size(), 12u);
    EXPECT_EQ(dias[1], 28.0);
    EXPECT_EQ(std::accumulate(dias.begin(), dias.end(), 0.0), 365.0);
    // 31 days of 24 hours.
    EXPECT_EQ(d.valoresMensuales.at("horas")[0], 744.0);
}

TEST(MeteoDatos, RutaEnLaCarpetaDeInstalacion) {
    EXPECT_EQ(md::rutaDatosClima("/opt/vadro"), "/opt/vadro/clima.dump");
    // A trailing slash must not be doubled in the path.
    EXPECT_EQ(md::rutaDatosClima("/opt/vadro/"), "/opt/vadro/clima.dump");
    // A path that does not start at the root is refused, the empty one included, so the file found
    // cannot depend on the current directory.
    for (const char* relativa : {"", "opt/vadro", "./vadro", "../vadro"}) {
        EXPECT_THROW(md::rutaDatosClima(relativa), md::ErrorDatosClima) << relativa;
    }
}

TEST(MeteoDatos, DosObjetosUnoTrasOtro) {
    CarpetaTemporal c;
    // The second object starts at the byte after the first one's closing brace, so the reader has
    // to stop exactly there.
    auto d = md::leerDatosClima(c.escribir(climasPequeno + valoresPequeno));  // nothing between them
    EXPECT_EQ(d.climas.at("D3").radiacion.at("Sur")[6], 105.8);
    EXPECT_EQ(d.climas.at("D3").temperaturasExteriores[2], 9.0);
    EXPECT_EQ(d.valoresMensuales.at("dias")[11], 31.0);
    // A third object, even a damaged one, is never read.
    d = md::leerDatosClima(c.escribir(climasPequeno + "\n" + valoresPequeno + "\n{\"otro\": [1]}\n{{{{ basura"));
    EXPECT_EQ(d.climas.size(), 1u);
    EXPECT_EQ(d.valoresMensuales.size(), 1u);
}

// Numbers are read from their text: a zero with any exponent is zero, a magnitude below the smallest
// double is zero, and one beyond the largest is a damaged file.
TEST(MeteoDatos, NumerosLeidosDeSuTexto) {
    CarpetaTemporal c;
    // Twelve values, so the list length is valid and the numbers alone are tested. The fourth and
    // fifth are not zero as written, but lie below the smallest double, about 4.9e-324.
    const auto d = md::leerDatosClima(c.escribir(
        climasPequeno + R"({"dias": [0e308, 0.000e-100, 0.000e100, )"
                        R"(0.00000000000000000000000000000000000000000000000000000001e-300, 1e-400, 31.5, 1,1,1,1,1,1]})"));
    const auto& dias = d.valoresMensuales.at("dias");
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(dias[i], 0.0) << i;
    EXPECT_EQ(dias[5], 31.5);
    // 1e400 is beyond the largest double, about 1.8e308, and is refused instead of becoming
    // infinity.
    EXPECT_NE(mensajeDeError(climasPequeno + R"({"dias": [1e400,1,1,1,1,1,1,1,1,1,1,1]})")
                  .find("valoresMensuales dañado en el byte"),
              std::string::npos);
}

TEST(MeteoDatos, ReglasDeFallo) {
    // Two kinds of early end are told apart: a text that stops before an object begins, even after
    // blank lines, "termina antes de" that object, while one cut inside an object is "dañado". The
    // other rows are mostly well-formed JSON with the wrong shape.
    struct Caso { std::string contenido; const char* texto; } casos[] = {
        {climasPequeno, "termina antes de valoresMensuales"},
        {climasPequeno + "\n  \n", "termina antes de valoresMensuales"},
        {"", "termina antes de climas"},
        {climasPequeno.substr(0, 200), "climas dañado"},
        {climasPequeno + "{\"dias\": [1, 2,", "valoresMensuales dañado"},
        {climasPequeno + "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "anida más de"},
        {"[1, 2]" + valoresPequeno, "climas debe ser un objeto"},
        {climasPequeno + "[31, 28]", "valoresMensuales debe ser un objeto"},
        {climasPequeno + R"({"dias": [31, 28]})", "valoresMensuales[\"dias\"] debe ser una lista de 12 o 13"},
        {climasPequeno + R"({"dias": [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, "31"]})", "lista de números"},
        {R"({"D3": {"temperaturasExteriores": [1,2,3], "radiacion": {}}})" + valoresPequeno, "temperaturasExteriores debe ser una lista de 12"},
        {R"({"D3": {"temperaturasExteriores": [1,2,3,4,5,6,7,8,9,10,11,12], "radiacion": {"Norte": [1]}}})" + valoresPequeno,
         "exactamente las 10 orientaciones"},
        {R"({"D3": {"temperaturas": [1,2,3,4,5,6,7,8,9,10,11,12], "radiacion": {}}})" + valoresPequeno, "falta \"temperaturasExteriores\""},
        {R"({"D3": 5})" + valoresPequeno, "debe tener solo"},
        {climasPequeno + R"({"dias": [NaN, 1,1,1,1,1,1,1,1,1,1,1]})", "valoresMensuales dañado"},
    };
    for (const auto& c : casos) {
        const std::string e = mensajeDeError(c.contenido);
        EXPECT_NE(e.find(c.texto), std::string::npos) << c.texto << " | " << e;
    }
    // An orientation name in another form is not taken.
    std::string cambiado = climasPequeno;
    // Seven is the length of the name with its quotes. There are still ten orientations, so a
    // count would not notice the change; the names themselves have to be compared.
    cambiado.replace(cambiado.find("\"Oeste\""), 7, "\"oeste\"");
    EXPECT_NE(mensajeDeError(cambiado + valoresPequeno).find("falta \"Oeste\""), std::string::npos);
    EXPECT_THROW(md::leerDatosClima("/nonexistent/clima.dump"), md::ErrorDatosClima);
}

TEST(MeteoDatos, TamanoLimitado) {
    // Nine mebibytes of spaces after two valid objects: the content is correct, so the size is the
    // one reason to refuse it.
    std::string grande = climasPequeno + valoresPequeno + std::string(9u << 20, ' ');
    EXPECT_NE(mensajeDeError(grande).find("supera"), std::string::npos);
}

TEST(MeteoDatos, SeLeeUnaSolaVezAlPrimerUso) {
    // Everything here runs before the first successful read of the process.
    anfitrion::restablecerFacilidades();
    // The first two attempts fail, one because the current path cannot be obtained and one because
    // the folder is relative. Neither failure may be remembered, or the good read further down
    // could not happen.
    anfitrion::facilidades().rutaActualFalla = true;
    EXPECT_THROW(md::valoresMensuales(), std::runtime_error);
    anfitrion::facilidades().rutaActualFalla = false;
    anfitrion::facilidades().directorio = "instalacion";  // relative: refused, and nothing is kept
    EXPECT_THROW(md::climas(), md::ErrorDatosClima);
    CarpetaTemporal c;
    anfitrion::facilidades().directorio = c.ruta() + "/";
    c.escribir(climasPequeno + valoresPequeno);
    // The address is kept because equal contents would not prove that the second call returned the
    // same object.
    const md::Climas* primero = &md::climas();
    EXPECT_EQ(primero->at("D3").radiacion.at("Sur")[0], 135.5);
    fs::remove(fs::path(c.ruta()) / "clima.dump");  // a second use reads nothing
    EXPECT_EQ(&md::climas(), primero);
    // The one earlier call to valoresMensuales() failed and the file is now gone, so this value
    // must come from the read that climas() made: one read fills both.
    EXPECT_EQ(md::valoresMensuales().at("dias")[1], 28.0);
}
