/*
 * Runs the monthly energy calculation on a small box building whose results can be worked out by
 * hand, then changes one input at a time and compares. A project is first loaded with the building
 * and the general data, and then calculated; errors can arise in either step. The answer is a list
 * of variants: monthly heating, monthly cooling, and the share of each per building element. Two
 * pieces of state outlive a test, the installation's data directory and the forced test response,
 * so the tests that change them also restore them.
 */
#include "plataforma/ISO52016/vinculosAnfitrion.h"

#include "Tarvo/librerias/puenteAnfitrion/ISO52016/meteoDatos.h"
#include "plataforma/anfitrion/facilidades.h"

#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

namespace va = Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion;

namespace {

// A 10 m x 10 m x 3 m box on the ground: four walls (U 0.5; the south one holds a 6 m² window), a roof (U 0.4),
// a ground floor (U 0.6), 40 m of thermal bridges (ψ 0.1), 0.5 air changes per hour, 4 W/m² internal gains.
va::DatosIniciales caja() {
    va::DatosIniciales d;
    // The optional number before the gross area is the net area. The south wall gives 30 - 6 = 24
    // m² because of its window; where it is absent the full area counts.
    d.cerramientos = {
        {"Muro N", "Fachada", "aire", std::nullopt, 30.0, 0.5, "Norte"},
        {"Muro E", "Fachada", "aire", std::nullopt, 30.0, 0.5, "Este"},
        {"Muro O", "Fachada", "aire", std::nullopt, 30.0, 0.5, "Oeste"},
        {"Muro S", "Fachada", "aire", 24.0, 30.0, 0.5, "Sur"},
        {"Cubierta", "Cubierta", "aire", std::nullopt, 100.0, 0.4, "Techo"},
        {"Solera", "Suelo", "terreno", std::nullopt, 100.0, 0.6, "Suelo"},
    };
    // The 20 is the frame's percentage: 6 x (1 - 0.20) x 0.6 = 2.88 m² of effective solar area.
    d.huecos = {{"Ventana S", 6.0, 2.5, 20.0, 0.6, "Sur"}};
    d.puentesTermicos = {{"Perímetro", 40.0, 0.1}};
    return d;
}

va::DatosGlobales globales() {
    va::DatosGlobales g;
    g.HE1 = "D3";
    g.superficie = 100.0;
    g.programa = "Residencial";
    g.calculoMensual.renovacionesHora = 0.5;
    g.calculoMensual.volumen = 300.0;
    va::ClimaMensual c;
    c.temperaturasExteriores = {6.2, 7.4, 10.6, 12.5, 16.4, 21.6, 25.2, 24.6, 20.6, 15.0, 9.6, 6.6};
    // The keys must match the orientations used by the building, because an unknown one makes the
    // calculation throw. The floor's "Suelo" needs no series.
    c.radiacion["Sur"] = {120, 130, 135, 120, 105, 95, 105, 125, 140, 140, 120, 110};
    c.radiacion["Techo"] = {90, 125, 175, 215, 255, 290, 300, 260, 200, 140, 100, 80};
    c.radiacion["Norte"] = {25, 35, 50, 65, 85, 100, 95, 75, 55, 40, 28, 22};
    c.radiacion["Este"] = {60, 80, 110, 130, 150, 165, 175, 160, 125, 90, 65, 55};
    // Has to follow the assignment of "Este", or it would copy an empty series.
    c.radiacion["Oeste"] = c.radiacion["Este"];
    g.calculoMensual.clima = c;
    return g;
}

va::RespuestaDemandas calcula(const va::DatosIniciales& d, const va::DatosGlobales& g) {
    va::ProyectoISO52016 p;
    p.creaDesdeDatosEdificio(d, g);
    return p.calculaDemandasISO52016();
}

// Returns a reference into r. Called on a temporary answer, it is valid only until the end of that
// statement, so copy the series if it is needed later. A wrong index or the wrong kind of entry
// throws.
const va::SerieMensual& serie(const va::RespuestaDemandas& r, std::size_t i) { return std::get<va::SerieMensual>(r.at(i)); }
double total(const va::SerieMensual& s) { return std::accumulate(s.begin(), s.end(), 0.0); }

// The forced response stays set between calls. TearDown also runs after a failed assertion, so
// later tests get the real calculation back.
class Ganchos : public ::testing::Test {
protected:
    void TearDown() override { va::pruebas::fijarRespuesta(va::pruebas::Respuesta::normal); }
};

}  // namespace

TEST(Conductor, CajaConNecesidadesComprobadasAMano) {
    // Worked by hand: H_tr = 3 x 15 + 12 + 40 + 60 + 15 + 4 = 176 W/K, H_ve = 1211.224 x 150 / 3600 = 50.4677 W/K,
    // τ = 16.5e6 / 3600 / 226.4677 = 20.238 h, a = 2.3492; gains 400 W plus window (2.88 m² x I_S) and opaque
    // absorption (0.024 U A I) net of sky radiation; η from γ and a; needs in kWh.
    va::RespuestaDemandas r = calcula(caja(), globales());
    ASSERT_EQ(r.size(), 4u);
    // The utilisation exponent in the note above is a = 1 + τ / 15 = 1 + 20.238 / 15 = 2.3492.
    // From June to September the heating need is exactly zero.
    const double calefaccion[12] = {1776.3261152606383, 1374.8936027080508, 949.7991818022879, 631.8750035186766,
                                    148.64370393372192, 0.0, 0.0, 0.0, 0.0, 323.2387100740862, 1167.3041484642768,
                                    1741.224592448544};
    const double refrigeracion[12] = {8.084965553150912, 11.628022045373617, 26.574466970132057, 35.147837714208286,
                                      74.93048847451986, 269.54679863629167, 793.0389390847997, 697.3265844584258,
                                      208.92746390731682, 47.89551080795061, 12.646545312282266, 6.955014477792613};
    const auto& h = serie(r, 0);
    const auto& c = serie(r, 1);
    ASSERT_EQ(h.size(), 12u);
    ASSERT_EQ(c.size(), 12u);
    for (std::size_t m = 0; m < 12; ++m) {
        // The 1 + x makes the tolerance absolute for months without need and relative for the
        // large ones: 1e-9 in July, about 1.8e-6 for January's 1776 kWh.
        EXPECT_NEAR(h[m], calefaccion[m], 1e-9 * (1 + calefaccion[m])) << m;
        EXPECT_NEAR(c[m], refrigeracion[m], 1e-9 * (1 + refrigeracion[m])) << m;
    }
}

TEST(Conductor, RepartoPorElementos) {
    va::RespuestaDemandas r = calcula(caja(), globales());
    const auto& porH = std::get<va::RepartoPorElemento>(r.at(2));
    const auto& porC = std::get<va::RepartoPorElemento>(r.at(3));
    // Six enclosures, one window and one thermal bridge. Ventilation has no entry, which is why
    // the shares add up to less than the whole need.
    EXPECT_EQ(porH.size(), 8u);
    EXPECT_EQ(porC.size(), 8u);
    // The elements share H_tr / (H_tr + H_ve) of each month's need; the roof 40 / 226.4677 of it.
    double htr = 176.0, ht = 176.0 + 1211.224 * (0.5 * 300 / 3600.0);
    for (std::size_t m = 0; m < 12; ++m) {
        double suma = 0.0;
        for (const auto& [nombre, s] : porH) suma += s.at(m);
        // 176 / 226.4677 is about 0.777, so some 22 % of each month's need belongs to ventilation
        // and is missing from the sum.
        EXPECT_NEAR(suma, serie(r, 0)[m] * htr / ht, 1e-9);
        EXPECT_NEAR(porH.at("Cubierta")[m], serie(r, 0)[m] * 40.0 / ht, 1e-9);
        EXPECT_NEAR(porC.at("Ventana S")[m], serie(r, 1)[m] * 15.0 / ht, 1e-9);
    }
}

TEST(Conductor, MedianeraAdiabaticaYCaudalDirecto) {
    va::DatosIniciales d = caja();
    va::DatosGlobales g = globales();
    g.calculoMensual.renovacionesHora.reset();
    g.calculoMensual.volumen.reset();
    // The same 150 m³/h as 0.5 changes of 300 m³, now given directly in m³/s. The other two inputs
    // are cleared so that this one has to be used.
    g.calculoMensual.caudalVentilacion = 150.0 / 3600.0;
    va::SerieMensual base = serie(calcula(d, g), 0);
    d.cerramientos.push_back({"Medianera", "Medianera", "aire", std::nullopt, 30.0, 1.2, "Este"});
    va::RespuestaDemandas r = calcula(d, g);
    // At 30 m² x 1.2 the added wall would lose 36 W/K if it counted. It must leave the need
    // untouched to the last bit and still be listed, with twelve zeros.
    EXPECT_EQ(serie(r, 0), base);
    EXPECT_EQ(std::get<va::RepartoPorElemento>(r.at(2)).at("Medianera"), va::SerieMensual(12, 0.0));
}

TEST(Conductor, HorariosConstantesNoCambianNada) {
    va::DatosGlobales g = globales();
    va::RespuestaDemandas sin = calcula(caja(), g);
    // 20 °C and 25 °C all year are the setpoints that also apply when none are given, so the
    // hourly route must arrive at the same needs as the monthly one.
    g.calculoMensual.horariosConsigna = va::HorariosConsigna{std::vector<double>(8760, 20.0), std::vector<double>(8760, 25.0)};
    va::RespuestaDemandas con = calcula(caja(), g);
    for (std::size_t m = 0; m < 12; ++m) {
        EXPECT_DOUBLE_EQ(serie(con, 0)[m], serie(sin, 0)[m]) << m;
        EXPECT_DOUBLE_EQ(serie(con, 1)[m], serie(sin, 1)[m]) << m;
    }
}

TEST(Conductor, HorarioConReduccionNocturnaBajaLaCalefaccion) {
    va::DatosGlobales g = globales();
    std::vector<double> cal(8760), ref(8760, 25.0);
    for (std::size_t i = 0; i < 8760; ++i) cal[i] = (i % 24) < 7 ? 15.0 : 20.0;  // 7-hour night set-back to 15 °C
    for (std::size_t i = 0; i < 8760; ++i) {
        // Hour 0 starts the first day of a week, so days 5 and 6 are its weekend: hours 120 to 167
        // the first time. A setpoint of 100 °C is never reached, which switches cooling off.
        if ((i / 24) % 7 >= 5) ref[i] = 100.0;  // no cooling at weekends
    }
    g.calculoMensual.horariosConsigna = va::HorariosConsigna{cal, ref};
    va::RespuestaDemandas r = calcula(caja(), g);
    double continua = total(serie(calcula(caja(), globales()), 0));
    EXPECT_LT(total(serie(r, 0)), continua);
    // A loose lower bound: the set-back covers 7 of 24 hours by 5 °C, so it must not wipe out most
    // of the heating.
    EXPECT_GT(total(serie(r, 0)), 0.5 * continua);
    for (double v : serie(r, 0)) EXPECT_GE(v, 0.0);
    for (double v : serie(r, 1)) EXPECT_GE(v, 0.0);
}

TEST(Conductor, FactorSolarMensualConLatitud) {
    va::DatosGlobales g = globales();
    // In degrees here. Setting it replaces the constant g of the window with a monthly series.
    g.calculoMensual.latitud = 40.41;
    va::RespuestaDemandas r = calcula(caja(), g);
    // The monthly g of a south window falls below 0.6 in summer: less cooling than with g constant.
    EXPECT_LT(total(serie(r, 1)), total(serie(calcula(caja(), globales()), 1)));
}

TEST(Conductor, SinClimaTomaElDeLaZonaDeLaInstalacion) {
    // Points the climate lookup at the data kept with the sources. The setting is shared by the
    // whole process and is undone at the end of the test.
    anfitrion::facilidades().directorio = std::string(TARVO_FUENTES) + "/datos";
    va::DatosGlobales g = globales();
    g.calculoMensual.clima.reset();
    va::RespuestaDemandas r = calcula(caja(), g);
    const auto& d3 = Tarvo::librerias::puenteAnfitrion::ISO52016::meteoDatos::climas().at("D3");
    va::DatosGlobales explicito = globales();
    explicito.calculoMensual.clima = va::ClimaMensual{d3.temperaturasExteriores, d3.radiacion};
    // Leaving the climate out must equal passing the zone's own data by hand, to the last bit.
    EXPECT_EQ(serie(r, 0), serie(calcula(caja(), explicito), 0));
    EXPECT_GT(total(serie(r, 0)), 0.0);
    g.HE1 = "Z9";
    EXPECT_THROW(calcula(caja(), g), std::invalid_argument);
    anfitrion::restablecerFacilidades();
}

// Shows which step reports what. Calculating before loading is an error of use; missing
// ventilation data, three setpoints or a schedule of 8759 hours are refused on loading.
TEST(Conductor, EntradasQueNoSirven) {
    va::ProyectoISO52016 p;
    EXPECT_THROW(p.calculaDemandasISO52016(), std::logic_error);
    va::DatosGlobales sinVentilacion = globales();
    sinVentilacion.calculoMensual.volumen.reset();
    EXPECT_THROW(p.creaDesdeDatosEdificio(caja(), sinVentilacion), std::invalid_argument);
    va::DatosGlobales tresConsignas = globales();
    tresConsignas.calculoMensual.temperaturaConsignaCalefaccion = {20, 21, 22};
    EXPECT_THROW(p.creaDesdeDatosEdificio(caja(), tresConsignas), std::invalid_argument);
    va::DatosGlobales horarioCorto = globales();
    horarioCorto.calculoMensual.horariosConsigna = va::HorariosConsigna{std::vector<double>(8759, 20.0), std::vector<double>(8760, 25.0)};
    EXPECT_THROW(p.creaDesdeDatosEdificio(caja(), horarioCorto), std::invalid_argument);
    va::DatosIniciales orientacionRara = caja();
    orientacionRara.cerramientos[0].orientacion = "Noroeste";
    // Loading accepts the odd orientation. Only the calculation looks up its radiation and fails,
    // so this call stands outside the expectation.
    p.creaDesdeDatosEdificio(orientacionRara, globales());
    EXPECT_THROW(p.calculaDemandasISO52016(), std::invalid_argument);
}

TEST_F(Ganchos, RespuestasDePrueba) {
    // Forces answers of unusual length, or an exception, so that callers can be tested against
    // them.
    va::pruebas::fijarRespuesta(va::pruebas::Respuesta::tresValores);
    EXPECT_EQ(calcula(caja(), globales()).size(), 3u);
    va::pruebas::fijarRespuesta(va::pruebas::Respuesta::cincoValores);
    EXPECT_EQ(calcula(caja(), globales()).size(), 5u);
    va::pruebas::fijarRespuesta(va::pruebas::Respuesta::lanza, "sin cálculo");
    try {
        calcula(caja(), globales());
        // FAIL leaves the function without throwing, so the handler below cannot swallow it.
        FAIL() << "no lanzó";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "sin cálculo");
    }
    va::pruebas::fijarRespuesta(va::pruebas::Respuesta::normal);
    EXPECT_EQ(calcula(caja(), globales()).size(), 4u);
}
