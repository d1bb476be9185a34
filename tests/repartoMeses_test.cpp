/*
 * Checks the monthly shares of hot water, lighting, heating and cooling with a fake host
 * application in place of the real one. For heating and cooling, the code under test asks the
 * installed application to run its rating, reads the building that run leaves behind, and
 * calculates the monthly demand from it. The fixture installs the fake application and a normal
 * driver answer before each of its tests and puts both globals back afterwards. Single tests then
 * swap the building, make the rating fail or change the driver's answer to see which error comes
 * out.
 */
#include "Tarvo/repartoMeses.h"

#include "Tarvo/librerias/puenteAnfitrion/ISO52016/meteoDatos.h"
#include "plataforma/anfitrion/aplicacion.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <optional>

namespace rm = Tarvo::repartoMeses;
namespace vinculos = Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion;
namespace md = Tarvo::librerias::puenteAnfitrion::ISO52016::meteoDatos;

namespace {

// Holds an empty building until calculoCalificacion has run, so a calculation that gives sensible
// demand also shows that the rating ran before the building was read.
class PrincipalFalso : public anfitrion::PrincipalVadro {
public:
    void calculoCalificacion() override {
        // Counted before the possible throw, so a failed run counts as well.
        ++llamadas;
        if (falla) throw std::runtime_error(*falla);
        objEdificio_ = construir();  // the rating run leaves fresh building data
    }
    const anfitrion::ObjEdificio& objEdificio() const override { return objEdificio_; }

    // Must be set before the rating runs: calling an empty std::function throws
    // std::bad_function_call. The fixture's SetUp does it.
    std::function<anfitrion::ObjEdificio()> construir;
    // When set, the rating throws this text and the previous building stays as it was.
    std::optional<std::string> falla;
    int llamadas = 0;

private:
    anfitrion::ObjEdificio objEdificio_;
};

class AplicacionFalsa : public anfitrion::AplicacionVadro {
public:
    void actualizarInformacionExtra() override {}
    anfitrion::PrincipalVadro* main() override { return &principal; }
    PrincipalFalso principal;
};

vinculos::ElementoOpaco elemento(std::string nombre, std::string tipo, double area, double U, std::string orientacion,
                                 std::string contacto = "aire") {
    vinculos::ElementoOpaco e;
    e.nombre = std::move(nombre);
    e.tipo = std::move(tipo);
    e.enContactoCon = std::move(contacto);
    e.superficie = area;
    e.U = U;
    e.orientacion = std::move(orientacion);
    return e;
}

// A 10 × 10 × 3 m house of one zone, south window, in the shipped climate of zone D3.
anfitrion::ObjEdificio casa(std::optional<double> temperaturaExteriorFija = std::nullopt) {
    anfitrion::ObjEdificio o;
    auto& ini = o.datosIniciales;
    for (const char* orientacion : {"Norte", "Este", "Sur", "Oeste"}) {
        ini.cerramientos.push_back(elemento(std::string("Fachada ") + orientacion, "Fachada", 30.0, 0.5, orientacion));
    }
    // Roof and floor take the 10 × 10 m plan, 100 m² each; each façade above is 10 × 3 = 30 m².
    ini.cerramientos.push_back(elemento("Cubierta", "Cubierta", 100.0, 0.4, "Techo"));
    ini.cerramientos.push_back(elemento("Solera", "Suelo", 100.0, 0.5, "Suelo", "terreno"));
    vinculos::Ventana v;
    v.nombre = "Ventana Sur";
    v.superficie = 10.0;
    v.Uhueco = 2.7;
    v.porcMarco = 20.0;
    v.g = 0.6;
    v.orientacion = "Sur";
    ini.huecos.push_back(v);
    auto& glo = o.datosGlobales;
    glo.HE1 = "D3";
    glo.superficie = 100.0;
    glo.programa = "Residencial";
    glo.calculoMensual.caudalVentilacion = 0.0175;
    // The climate file is read again for each building, so no test sees values changed by another.
    const md::Clima d3 = md::leerDatosClima(TARVO_FUENTES "/datos/clima.dump").climas.at("D3");
    vinculos::ClimaMensual clima{d3.temperaturasExteriores, d3.radiacion};
    // Only the temperatures are flattened; the radiation of D3 stays, and with it the sun through
    // the south window.
    if (temperaturaExteriorFija) clima.temperaturasExteriores.fill(*temperaturaExteriorFija);
    glo.calculoMensual.clima = clima;
    return o;
}

double suma(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

class RepartoMesesAnfitrion : public ::testing::Test {
protected:
    void SetUp() override {
        app.principal.construir = [] { return casa(); };
        anfitrion::establecerAplicacion(&app);
        // The driver's answer is global state, so it is set here and again in TearDown: a test
        // that ends early cannot leave a bad answer to the next one.
        vinculos::pruebas::fijarRespuesta(vinculos::pruebas::Respuesta::normal);
    }
    void TearDown() override {
        // The host keeps a bare pointer to app, which dies with the fixture; it has to be
        // withdrawn first or later code would follow a dangling pointer.
        anfitrion::establecerAplicacion(nullptr);
        vinculos::pruebas::fijarRespuesta(vinculos::pruebas::Respuesta::normal);
    }
    AplicacionFalsa app;
};

}  // namespace

TEST(RepartoMeses, DiasDelMesParaACSEIluminacion) {
    auto acs = rm::getCoeficientesRepartoMensualACS();
    ASSERT_EQ(acs.size(), 12u);
    // Compared exactly, not within a tolerance: each share must be the plain quotient, here 31 /
    // 365 ≈ 0.0849. February counts 28 days, so leap years play no part.
    EXPECT_EQ(acs[0], 31.0 / 365.0);
    EXPECT_EQ(acs[1], 28.0 / 365.0);
    EXPECT_EQ(acs[3], 30.0 / 365.0);
    EXPECT_EQ(acs[11], 31.0 / 365.0);
    double s = 0.0;
    for (double x : acs) s += x;
    // Rounding leaves the twelve shares, added from January on, just under 1. The exact value pins
    // every share to its last bit.
    EXPECT_EQ(s, 0.9999999999999999);
    acs[0] = 5.0;  // each call answers a new list
    EXPECT_EQ(rm::getCoeficientesRepartoMensualACS()[0], 31.0 / 365.0);
    const auto esperado = rm::getCoeficientesRepartoMensualACS();
    EXPECT_EQ(rm::getCoeficientesRepartoMensualIlum(), esperado);
    // The argument has no influence: an empty std::any, a text and a number all give the hot water
    // shares.
    EXPECT_EQ(rm::getCoeficientesRepartoMensualIlum(std::any{}), esperado);
    EXPECT_EQ(rm::getCoeficientesRepartoMensualIlum(std::string("edificio")), esperado);
    EXPECT_EQ(rm::getCoeficientesRepartoMensualIlum(42), esperado);
}

TEST(RepartoMeses, TantoPorUnoDeUnaSerie) {
    // The total is 100, so each value is divided by 100.
    EXPECT_EQ(rm::tantoPorUnoMensual({10.0, 30.0, 60.0}), (std::vector<double>{0.1, 0.3, 0.6}));
    EXPECT_EQ(rm::tantoPorUnoMensual(std::vector<double>(12, 1.0)), std::vector<double>(12, 1.0 / 12.0));
    EXPECT_EQ(rm::tantoPorUnoMensual({}), std::vector<double>{});
    // A total of zero must give zeros. Dividing by it would give NaN, which compares unequal even
    // to itself and would spread through later sums.
    EXPECT_EQ(rm::tantoPorUnoMensual(std::vector<double>(12, 0.0)), std::vector<double>(12, 0.0));
    EXPECT_EQ(rm::tantoPorUnoMensual({0.0, 0.0, 4.0, 0.0}), (std::vector<double>{0.0, 0.0, 1.0, 0.0}));
    // No value is clamped: a negative month keeps its sign.
    EXPECT_EQ(rm::tantoPorUnoMensual({-10.0, 30.0}), (std::vector<double>{-0.5, 1.5}));
}

TEST_F(RepartoMesesAnfitrion, CalculoMensualDelEdificioAbierto) {
    const auto c = rm::getCalculoISO52016();
    EXPECT_EQ(app.principal.llamadas, 1);
    ASSERT_EQ(c.repartoMensualDdaCal.size(), 12u);
    ASSERT_EQ(c.repartoMensualDdaRef.size(), 12u);
    EXPECT_GT(c.repartoMensualDdaCal[0], c.repartoMensualDdaCal[6]);  // more heating in January than in July
    EXPECT_GT(suma(c.repartoMensualDdaRef), 0.0);
    // The dictionaries by element use the element's name as their key, as given in casa().
    EXPECT_EQ(c.diccRepartoDdaCalEltos.count("Cubierta"), 1u);
    EXPECT_EQ(c.diccRepartoDdaRefEltos.count("Fachada Sur"), 1u);

    const auto [cal, ref] = rm::getCoeficientesRepartoMensualCalefaccionYRefrigeracion();
    EXPECT_EQ(app.principal.llamadas, 2);  // nothing is cached
    // The same building is built again for the second run, so the shares can be compared exactly
    // with those worked out from the first.
    EXPECT_EQ(cal, rm::tantoPorUnoMensual(c.repartoMensualDdaCal));
    EXPECT_EQ(ref, rm::tantoPorUnoMensual(c.repartoMensualDdaRef));
    EXPECT_NEAR(suma(cal), 1.0, 1e-12);
    EXPECT_NEAR(suma(ref), 1.0, 1e-12);
    EXPECT_GT(ref[6], ref[0]);
}

TEST_F(RepartoMesesAnfitrion, SinDemandaDeCalefaccionSoloEsaSerieEsCero) {
    app.principal.construir = [] { return casa(28.0); };  // 28 °C outside all year
    const auto c = rm::getCalculoISO52016();
    // Exact zeros are expected, with no small remainder, since any remainder would be scaled up
    // into shares that add up to 1.
    EXPECT_EQ(c.repartoMensualDdaCal, std::vector<double>(12, 0.0));
    const auto [cal, ref] = rm::getCoeficientesRepartoMensualCalefaccionYRefrigeracion();
    // The shares of a year without heating are zeros, while the cooling shares below still add up
    // to 1: each series is divided by its own total.
    EXPECT_EQ(cal, std::vector<double>(12, 0.0));
    EXPECT_NEAR(suma(ref), 1.0, 1e-12);
}

TEST_F(RepartoMesesAnfitrion, RespuestaDeOtroNumeroDeValores) {
    // Both a shorter and a longer answer are refused, so surplus values are not silently dropped.
    for (auto r : {vinculos::pruebas::Respuesta::tresValores, vinculos::pruebas::Respuesta::cincoValores}) {
        vinculos::pruebas::fijarRespuesta(r);
        EXPECT_THROW(rm::getCalculoISO52016(), rm::ErrorValor);
        EXPECT_THROW(rm::getCoeficientesRepartoMensualCalefaccionYRefrigeracion(), rm::ErrorValor);
    }
    // An error of the driver itself must come through with its own text, not turned into
    // ErrorValor.
    vinculos::pruebas::fijarRespuesta(vinculos::pruebas::Respuesta::lanza, "el cálculo mensual falla");
    try {
        rm::getCalculoISO52016();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "el cálculo mensual falla");
    }
}

TEST_F(RepartoMesesAnfitrion, ErroresDelAnfitrionSinCambios) {
    app.principal.falla = "la calificación falla";
    try {
        rm::getCoeficientesRepartoMensualCalefaccionYRefrigeracion();
        // Reached only when nothing was thrown; without it the test would pass in silence.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "la calificación falla");
    }
    // The failure has to be cleared first: otherwise the rating would throw std::runtime_error
    // before the building is read, and the check for std::invalid_argument would fail.
    app.principal.falla.reset();
    app.principal.construir = [] {
        auto o = casa();
        o.datosGlobales.calculoMensual.caudalVentilacion.reset();  // the driver refuses a building without ventilation
        return o;
    };
    EXPECT_THROW(rm::getCalculoISO52016(), std::invalid_argument);
}

TEST(RepartoMeses, SinAplicacionAnfitrionaNadaSeEjecuta) {
    // Set explicitly because this test has no fixture and must not depend on what ran before it.
    anfitrion::establecerAplicacion(nullptr);
    EXPECT_THROW(rm::getCalculoISO52016(), rm::ErrorSinAnfitrion);
    EXPECT_THROW(rm::getCoeficientesRepartoMensualCalefaccionYRefrigeracion(), rm::ErrorSinAnfitrion);
    EXPECT_EQ(rm::getCoeficientesRepartoMensualACS().size(), 12u);  // the day shares need no host
}
