/*
 * Checks the monthly heat-balance functions of metodoMensual against hand-worked values, from
 * month lengths and units through transfer coefficients, heat transfers, solar gains, time
 * constants and utilisation factors to intermittence and the grouping of hourly data. Small
 * doubles implement the element and climate interfaces; a ProyectoIso holds the elements through
 * shared pointers, so a test can keep its own pointer and read the call counters after the
 * calculation. Many results are compared with EXPECT_EQ on doubles, so expected expressions must
 * keep the same order of operations as the calculation: regrouping a sum can change the last bit
 * and fail the test.
 */
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/metodoMensual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <stdexcept>

namespace mm = Tarvo::librerias::puenteAnfitrion::ISO52016::metodoMensual;
using mm::Serie;

namespace {

// An opaque element with fixed values; the counters tell which accessors the calculation used.
class Opaco : public mm::CerramientoIso {
public:
    // Net and gross area are optional so that a test can leave out either or both and see which
    // one the calculation falls back on. The two orientation strings are separate on purpose: one
    // is what the element reports, the other is what its solar record carries, and some tests make
    // them disagree.
    Opaco(std::string tipo, std::optional<double> neta, std::optional<double> bruta, double u,
          std::string orientacion = "Sur", std::string valorOrientacion = "Sur", double areaC = 0.0)
        : tipo_(std::move(tipo)), neta_(neta), bruta_(bruta), u_(u), orientacion_(std::move(orientacion)),
          valor_(std::move(valorOrientacion)), areaC_(areaC) {}
    std::string getTipoCerramiento() const override { return tipo_; }
    std::optional<double> superficieNeta() const override { return neta_; }
    std::optional<double> superficie() const override { return bruta_; }
    // Records the temperature pair before answering with the fixed U, so a test can check both how
    // often it was asked and with which interior and exterior values.
    double uCorregida(double tI, double tE) const override {
        llamadasU.push_back({tI, tE});
        return u_;
    }
    std::string orientacion() const override { return orientacion_; }
    // The record takes the gross area, not the net one, and reports 0 when there is none, which
    // also brings its sky loss to 0.
    mm::AreaCaptadoraOpaco areaCaptadoraSolarEfectiva() const override {
        ++llamadasArea;
        return {areaC_, valor_, bruta_.value_or(0.0), u_};
    }
    // Mutable because the overridden accessors are const and still have to record their calls.
    mutable std::vector<std::pair<double, double>> llamadasU;
    mutable int llamadasArea = 0;

private:
    std::string tipo_;
    std::optional<double> neta_, bruta_;
    double u_;
    std::string orientacion_, valor_;
    double areaC_;
};

// Inherits the constructors, so a net area can be passed in, but reading it throws. This shows
// that a failing accessor is treated like a missing value instead of ending the whole sum.
class NetaQueFalla : public Opaco {
public:
    using Opaco::Opaco;
    std::optional<double> superficieNeta() const override { throw std::runtime_error("sin atributo"); }
};

// A glazing whose U ignores the temperatures. The type defaults to "Hueco"; passing "Lucernario"
// makes it a skylight, which changes the sky factor in the solar gains.
class Ventana : public mm::HuecoIso {
public:
    Ventana(double superficie, double u, Serie areas, std::string orientacion, std::string tipo = "Hueco")
        : s_(superficie), u_(u), areas_(std::move(areas)), orientacion_(std::move(orientacion)), tipo_(std::move(tipo)) {}
    double superficie() const override { return s_; }
    double uCorregida(double, double) const override { return u_; }
    // The record is filled by position: monthly areas, orientation, type, U and then surface. U
    // and surface are both doubles, so swapping them would compile without complaint.
    mm::AreaCaptadoraHueco areaCaptadoraSolarEfectiva() const override { return {areas_, orientacion_, tipo_, u_, s_}; }

private:
    double s_, u_;
    Serie areas_;
    std::string orientacion_, tipo_;
};

// Irradiance 100 W/m² on every orientation, except "Norte" with 50; counts its calls.
class ClimaFijo : public mm::ClimaIso {
public:
    Serie radiacionPorOrientacion(const std::string& o) const override {
        // Counted before the answer is built, so tests can prove that the climate was not
        // consulted for elements that are skipped.
        ++llamadas;
        return Serie(12, o == "Norte" ? 50.0 : 100.0);
    }
    mutable int llamadas = 0;
};

// The table has thirteen entries, twelve months and then the year; only the months are taken. It
// is the expected result wherever a coefficient of 1 meets a difference of 1 degree.
Serie primerosDoceT() { return Serie(mm::diccPeridosTiempo.t.begin(), mm::diccPeridosTiempo.t.begin() + 12); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

TEST(Periodos, TablaDeDuraciones) {
    const auto& t = mm::diccPeridosTiempo;
    // Durations are in megaseconds, so watts times an entry gives megajoules: January is 31 x
    // 86400 s = 2.6784 Ms. The uneven last digits are the exact doubles the table holds, and the
    // comparison below allows no tolerance.
    const double esperado[13] = {2.6784, 2.4191999999999996, 2.6784, 2.5919999999999996, 2.6784, 2.5919999999999996,
                                 2.6784, 2.6784, 2.5919999999999996, 2.6784, 2.5919999999999996, 2.6784,
                                 31.535999999999998};
    const char* nombres[13] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
                               "Septiembre", "Octubre", "Noviembre", "Diciembre", "Anno"};
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(t.t[i], esperado[i]) << i;
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(t.periodo[i], nombres[i]);
        EXPECT_EQ(t.horas[i], t.dias[i] * 24);
    }
    // The range stops before entry 12, since including the year would double the total. February
    // has 28 days, so leap years are not represented.
    EXPECT_EQ(std::accumulate(t.dias.begin(), t.dias.begin() + 12, 0), 365);
    EXPECT_EQ(std::accumulate(t.horas.begin(), t.horas.begin() + 12, 0), 8760);
    EXPECT_EQ(t.dias[12], 365);
    EXPECT_EQ(t.horas[12], 8760);
    EXPECT_EQ(mm::megaSeg, 5.9999999999999995e-05);
    double suma = 0.0;
    for (int i = 0; i < 12; ++i) suma += t.t[i];
    EXPECT_EQ(suma, 31.535999999999994);  // the year entry is not the sum of the months
}

TEST(Periodos, TokWhYLogaritmo) {
    // Megajoules to kilowatt hours, a division by 3.6: 36 / 3.6 = 10. The sign is kept, so a loss
    // stays negative.
    EXPECT_EQ(mm::tokWh(36), 10.0);
    EXPECT_EQ(mm::tokWh(0), 0.0);
    EXPECT_EQ(mm::tokWh(-3.6), -1.0);
    EXPECT_EQ(mm::tokWh(100), 27.77777777777778);
    // Unlike the standard functions, which return an infinity or NaN here, these wrappers throw.
    // The tests of the utilisation and intermittence factors below expect the same exception
    // types.
    EXPECT_THROW(mm::ln(0.0), std::domain_error);
    EXPECT_THROW(mm::ln(-1.0), std::domain_error);
    EXPECT_THROW(mm::exp(1000.0), std::overflow_error);
    EXPECT_EQ(mm::exp(0.0), 1.0);
}

// ---------------------------------------------------------------------------------------------------------------

TEST(Coeficientes, GetHxRecortaAlaListaMasCorta) {
    // With no input the result is twelve zeros rather than an empty list, so it can be added to
    // other monthly series.
    EXPECT_EQ(mm::getHx(), Serie(12, 0.0));
    const double sup[] = {2.0};
    const Serie us[] = {{0.5, 1.0}};
    // Each month is the surface times that month's U: 2 x 0.5 = 1 and 2 x 1.0 = 2. The length
    // follows the U list, not the twelve months.
    EXPECT_EQ(mm::getHx({.listSuperficies = sup, .listUCerramientos = us}), (Serie{1.0, 2.0}));
    const double dos[] = {2.0, 3.0};
    // Two surfaces but one U list: only the first pair counts, and the 3.0 is dropped. The factor
    // btrx then doubles {1, 2} to {2, 4}.
    EXPECT_EQ(mm::getHx({.listSuperficies = dos, .listUCerramientos = us, .btrx = 2.0}), (Serie{2.0, 4.0}));
}

TEST(Coeficientes, CerramientosPorTipo) {
    // Four facades cover the ways an area can be found: net present, gross only, neither, and a
    // net area that throws. The roof is there to show that other types are left alone.
    auto f1 = std::make_shared<Opaco>("Fachada", 10.0, 12.0, 0.5);
    auto f2 = std::make_shared<Opaco>("Fachada", std::nullopt, 4.0, 1.0);
    auto f3 = std::make_shared<Opaco>("Fachada", std::nullopt, std::nullopt, 1.0);
    auto f4 = std::make_shared<NetaQueFalla>("Fachada", 99.0, 2.0, 1.0);
    auto c = std::make_shared<Opaco>("Cubierta", 20.0, std::nullopt, 0.25);
    mm::ProyectoIso p{{f1, f2, f3, f4, c}, std::nullopt, std::nullopt};
    Serie tI(13, 20.0), tE(13, 5.0);
    Serie h = mm::getCoeficientesTransferenciaCalorPorTransmisionCerramientos(
        {.p = &p, .tipoCerramiento = "Fachada", .temperaturasInteriores = tI, .temperaturasExteriores = tE});
    EXPECT_EQ(h, Serie(12, 11.0));  // 10 x 0.5 (net area) + 4 x 1 + 0 x 1 + 2 x 1 (failing net area counts as absent)
    EXPECT_EQ(f1->llamadasU.size(), 13u);  // asked for all thirteen pairs; the sum keeps twelve months
    EXPECT_EQ(f1->llamadasU[0], (std::pair<double, double>{20.0, 5.0}));
    EXPECT_EQ(c->llamadasU.size(), 0u);
    // The type is matched with its exact case, so "fachada" finds nothing and gives twelve zeros
    // even though no temperatures were passed.
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorTransmisionCerramientos({.p = &p, .tipoCerramiento = "fachada"}),
              Serie(12, 0.0));
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorTransmisionCerramientos({.p = &p, .tipoCerramiento = "Cubierta"}),
              Serie{});  // records but no temperatures: empty U lists
    // The temperature lists are paired up to the shorter one, so eleven exterior values leave
    // eleven months although the interior list has thirteen.
    Serie corta(11, 0.0);
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorTransmisionCerramientos(
                  {.p = &p, .tipoCerramiento = "Cubierta", .temperaturasInteriores = tI, .temperaturasExteriores = corta})
                  .size(),
              11u);
    // The default arguments carry no project, which is an error here; the glazing function below
    // answers the same case with zeros.
    EXPECT_THROW(mm::getCoeficientesTransferenciaCalorPorTransmisionCerramientos(), std::invalid_argument);
}

TEST(Coeficientes, HuecosPuentesYVentilacion) {
    mm::ProyectoIso sinColecciones;
    // A missing collection, a missing project and an empty collection all give twelve zeros.
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorTransmisionHuecos({.p = &sinColecciones}), Serie(12, 0.0));
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorTransmisionHuecos(), Serie(12, 0.0));
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorPuentesTermicos(&sinColecciones), Serie(12, 0.0));
    mm::ProyectoIso p;
    p.huecosIso.emplace();
    Serie tI(12, 20.0), tE(12, 0.0);
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorTransmisionHuecos({.p = &p, .temperaturasInteriores = tI, .temperaturasExteriores = tE}),
              Serie(12, 0.0));
    p.huecosIso->push_back(std::make_shared<Ventana>(2.0, 2.5, Serie(12, 1.0), "Sur"));
    // 2.0 m² x 2.5 = 5 in every month.
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorTransmisionHuecos({.p = &p, .temperaturasInteriores = tI, .temperaturasExteriores = tE}),
              Serie(12, 5.0));
    p.puentesTermicosIso = std::vector<mm::PuenteTermicoIso>{{10.0, 0.1}, {5.0, 0.2}};
    // Length times linear transmittance, added up: 10 x 0.1 + 5 x 0.2 = 2. No temperatures are
    // involved, so the value is the same for the twelve months.
    EXPECT_EQ(mm::getCoeficientesTransferenciaCalorPorPuentesTermicos(&p), Serie(12, 2.0));

    const double q[] = {0.1, 0.2}, b[] = {1.0};
    // Flows and factors are paired up to the shorter list, so the flow 0.2 has no factor and adds
    // nothing.
    EXPECT_EQ(mm::getHve(q, b), 1211.224 * 0.1);
    EXPECT_EQ(mm::getHve(), 0.0);
}

// ---------------------------------------------------------------------------------------------------------------

TEST(Transferencias, TransmisionYVentilacion) {
    EXPECT_TRUE(mm::getTransferenciaTotalDeCalorPorTransmision().empty());
    EXPECT_TRUE(mm::getTransferenciaTotalDeCalorPorVentilacion().empty());
    Serie uno(13, 1.0), int21(13, 21.0), ext20(13, 20.0);
    // Coefficient x (interior - exterior) x duration: 1 x (21 - 20) x t. Thirteen inputs still
    // give twelve results, so the year entry is not used here, unlike in the internal gains below.
    EXPECT_EQ(mm::getTransferenciaTotalDeCalorPorTransmision({.htr = uno, .thetaIntSet = int21, .thetaExt = ext20}),
              primerosDoceT());
    // A view of the first eleven values, without copying them; the shortest of the three lists
    // sets the length of the result.
    std::span<const double> once(ext20.data(), 11);
    EXPECT_EQ(mm::getTransferenciaTotalDeCalorPorTransmision({.htr = uno, .thetaIntSet = int21, .thetaExt = once}).size(), 11u);
    const double h[] = {2.0}, a[] = {20.0}, e[] = {25.0};
    // A warmer exterior gives a negative transfer, meaning heat coming in: 2 x (20 - 25) x 2.6784
    // = -26.784. It is not clamped to zero.
    EXPECT_EQ(mm::getTransferenciaTotalDeCalorPorTransmision({.htr = h, .thetaIntSet = a, .thetaExt = e}),
              Serie{2.0 * -5.0 * 2.6784});
    // Ventilation uses the same formula, so equal inputs must give identical doubles.
    EXPECT_EQ(mm::getTransferenciaTotalDeCalorPorVentilacion({.hVe = h, .thetaIntSet = a, .thetaExt = e}),
              mm::getTransferenciaTotalDeCalorPorTransmision({.htr = h, .thetaIntSet = a, .thetaExt = e}));
}

TEST(Transferencias, GananciasInternas) {
    EXPECT_EQ(mm::getTransferenciaDeCalorPorOcupacionSensible(), Serie(12, 0.0));
    EXPECT_EQ(mm::getTransferenciaDeCalorPorIluminacion(), Serie(12, 0.0));
    Serie doce(12, 1.0), trece(13, 1.0), catorce(14, 1.0);
    EXPECT_EQ(mm::getTransferenciaDeCalorPorOcupacionSensible(doce), primerosDoceT());
    Serie todos(mm::diccPeridosTiempo.t.begin(), mm::diccPeridosTiempo.t.end());
    // Gains accept thirteen values and then include the year entry; a fourteenth value has no
    // duration to multiply and is cut off.
    EXPECT_EQ(mm::getTransferenciaDeCalorPorIluminacion(trece), todos);
    EXPECT_EQ(mm::getTransferenciaDeCalorPorIluminacion(catorce).size(), 13u);
    const double tres[] = {-1.0, 2.0, 3.0};
    // A short list gives a short result, and a negative gain passes through with its sign.
    EXPECT_EQ(mm::getTransferenciaDeCalorPorOcupacionSensible(tres), (Serie{-2.6784, 2 * 2.4191999999999996, 3 * 2.6784}));
}

// ---------------------------------------------------------------------------------------------------------------

TEST(GananciasSolares, RadiacionAlCieloYAreaEfectiva) {
    EXPECT_EQ(mm::potenciaPorRadiacionTermicaAlCielo(), 1.0 * 0.0414 * 0.9 * 10.0 * 4.14 * 12.3);
    // The sky loss is proportional to the sky factor, and halving a double is exact, so equality
    // can be asked for without a tolerance.
    EXPECT_EQ(mm::potenciaPorRadiacionTermicaAlCielo({.FSky = 1.0, .Uc = 2.0, .Ac = 3.0}),
              2 * mm::potenciaPorRadiacionTermicaAlCielo({.FSky = 0.5, .Uc = 2.0, .Ac = 3.0}));
    EXPECT_EQ(mm::getAreaSolarEfectivaElementoOpaco(), 0.6 * 0.0414 * 1.0 * 10);
}

TEST(GananciasSolares, Acristalados) {
    EXPECT_EQ(mm::getTransferenciaDeCalorPorGananciasSolaresElementosAcristalados(), Serie(12, 0.0));
    mm::ProyectoIso p;
    p.huecosIso.emplace();
    ClimaFijo clima;
    EXPECT_EQ(mm::getTransferenciaDeCalorPorGananciasSolaresElementosAcristalados(&p, &clima), Serie(12, 0.0));
    // With no glazing to evaluate, the climate is not asked at all.
    EXPECT_EQ(clima.llamadas, 0);
    p.huecosIso->push_back(std::make_shared<Ventana>(2.0, 3.0, Serie(12, 1.5), "Sur"));
    p.huecosIso->push_back(std::make_shared<Ventana>(1.0, 2.0, Serie(12, 0.5), "Norte", "Lucernario"));
    Serie q = mm::getTransferenciaDeCalorPorGananciasSolaresElementosAcristalados(&p, &clima);
    // The sky factor depends on the type: 0.5 for the ordinary window and 1.0 for the skylight,
    // whatever its orientation says.
    double cieloVentana = 0.5 * 0.0414 * 3.0 * 2.0 * 4.14 * 12.3, cieloLucernario = 1.0 * 0.0414 * 2.0 * 1.0 * 4.14 * 12.3;
    // Gain minus sky loss for each glazing, summed in the order of insertion: about (150 - 6.32) +
    // (25 - 4.22) = 164.46 W. The leading 0.0 is the starting value of the sum, and q[0] is then
    // about 440.5 MJ.
    double potencia = (0.0 + (1.0 * 1.5 * 100.0 - cieloVentana)) + (1.0 * 0.5 * 50.0 - cieloLucernario);
    ASSERT_EQ(q.size(), 12u);
    EXPECT_EQ(q[0], potencia * 2.6784);
    EXPECT_EQ(q[1], potencia * 2.4191999999999996);
    // A glazing with a shorter monthly series shortens the result for good.
    p.huecosIso->push_back(std::make_shared<Ventana>(1.0, 2.0, Serie(3, 0.5), "Sur"));
    EXPECT_EQ(mm::getTransferenciaDeCalorPorGananciasSolaresElementosAcristalados(&p, &clima).size(), 3u);
    // Once there are glazings, a null climate is reported with an exception instead of being used.
    EXPECT_THROW(mm::getTransferenciaDeCalorPorGananciasSolaresElementosAcristalados(&p, nullptr), std::invalid_argument);
}

TEST(GananciasSolares, OpacosYPorTipo) {
    auto fachada = std::make_shared<Opaco>("Fachada", std::nullopt, 10.0, 0.5, "Sur", "Sur", 0.24);
    auto cubierta = std::make_shared<Opaco>("Cubierta", std::nullopt, 20.0, 0.4, "Techo", "Cubierta", 0.2);
    // The floor's record says "Fachada" and has a large area of 9.0, so wrongly counting or
    // skipping it would change the totals clearly.
    auto suelo = std::make_shared<Opaco>("Suelo", std::nullopt, 30.0, 0.6, "Suelo", "Fachada", 9.0);
    auto medianera = std::make_shared<Opaco>("Medianera", std::nullopt, 5.0, 1.0, "Este", "Medianera", 3.0);
    mm::ProyectoIso p{{fachada, cubierta, suelo, medianera}, std::nullopt, std::nullopt};
    ClimaFijo clima;
    Serie q = mm::getTransferenciaDeCalorPorGananciasSolaresElementosOpacos(&p, &clima);
    EXPECT_EQ(suelo->llamadasArea, 0);  // a floor is left out before its record is asked for
    EXPECT_EQ(clima.llamadas, 2);        // the party wall is skipped without asking the climate
    // The facade uses a sky factor of 0.5 and the roof 1.0: about 24 - 5.27 = 18.73 W and 20 -
    // 16.87 = 3.13 W, which together give q[0] near 58.6 MJ.
    double f = 1.0 * 0.24 * 100.0 - 0.5 * 0.0414 * 0.5 * 10.0 * 4.14 * 12.3;
    double c = 1.0 * 0.2 * 100.0 - 1.0 * 0.0414 * 0.4 * 20.0 * 4.14 * 12.3;
    EXPECT_EQ(q[0], ((0.0 + f) + c) * 2.6784);

    auto porTipo = mm::getTransferenciaDeCalorPorGananciasSolaresPorTipoElementosOpacos(&p, &clima);
    // The five categories are present even when no element falls into them, so callers can read
    // any of the keys checked below.
    EXPECT_EQ(porTipo.size(), 5u);
    EXPECT_EQ(suelo->llamadasArea, 1);  // asked here, and counted as a facade by its record's value
    // The floor joins the facades with the facade sky factor: about 18.73 + (900 - 18.97) = 899.8
    // W. This is why the totals by type need not add up to the total of the function above, which
    // leaves the floor out.
    double fachadas = (0.0 + f) + (1.0 * 9.0 * 100.0 - 0.5 * 0.0414 * 0.6 * 30.0 * 4.14 * 12.3);
    EXPECT_EQ(porTipo["Fachada"][0], fachadas * 2.6784);
    EXPECT_EQ(porTipo["Cubierta"][0], (0.0 + c) * 2.6784);
    EXPECT_EQ(porTipo["Suelo"], Serie(12, 0.0));
    EXPECT_EQ(porTipo["Medianera"], Serie(12, 0.0));
    EXPECT_EQ(porTipo["Partición Interior"], Serie(12, 0.0));
    mm::ProyectoIso vacio;
    // A null climate is accepted while there is no element to evaluate; a null project is not, as
    // the last check shows.
    EXPECT_EQ(mm::getTransferenciaDeCalorPorGananciasSolaresPorTipoElementosOpacos(&vacio, nullptr).size(), 5u);
    EXPECT_THROW(mm::getTransferenciaDeCalorPorGananciasSolaresElementosOpacos(), std::invalid_argument);
    EXPECT_THROW(mm::getTransferenciaDeCalorPorGananciasSolaresPorTipoElementosOpacos(), std::invalid_argument);
}

// ---------------------------------------------------------------------------------------------------------------

TEST(Dinamica, CapacidadYConstanteDeTiempo) {
    EXPECT_EQ(mm::getCapacidadCalorificaInterna(), 100.0 * 165000.0);
    EXPECT_EQ(mm::getCapacidadCalorificaInterna(200.0, "Pesado"), 200.0 * 260000.0);
    // Class names are matched with their exact case; "pesado" is unknown and falls back to 165000,
    // the same value as the default.
    EXPECT_EQ(mm::getCapacidadCalorificaInterna(200.0, "pesado"), 200.0 * 165000.0);
    EXPECT_EQ(mm::getCapacidadCalorificaInterna(1.0, "Muy ligero"), 80000.0);
    EXPECT_EQ(mm::getCapacidadCalorificaInterna(1.0, "Muy pesado"), 370000.0);
    const double ht[] = {100.0}, hv[] = {50.0}, cero[] = {0.0};
    // Capacity / 3600 / (transmission + ventilation), in hours: 16500000 / 3600 / 150 = 30.56.
    EXPECT_EQ(mm::getConstanteTiempoEdificio({.cm = 100.0 * 165000.0, .hTradj = ht, .hVeadj = hv}), Serie{30.555555555555554});
    // Zero losses would divide by zero, so the number of hours in a year is returned instead.
    EXPECT_EQ(mm::getConstanteTiempoEdificio({.cm = 1.0, .hTradj = cero, .hVeadj = cero}), Serie{8760});
    Serie doce(12, 1.0), trece(13, 1.0);
    EXPECT_EQ(mm::getConstanteTiempoEdificio({.cm = 3600.0, .hTradj = doce, .hVeadj = trece}).size(), 12u);
    EXPECT_TRUE(mm::getConstanteTiempoEdificio().empty());
    const double taus[] = {15.0, 30.0, 0.0};
    // 1 + tau / 15 for heating and cooling: 15 gives 2, 30 gives 3, and a time constant of 0
    // leaves 1.
    EXPECT_EQ(mm::getAlfaH(taus), (Serie{2.0, 3.0, 1.0}));
    EXPECT_EQ(mm::getAlfaC(taus), (Serie{2.0, 3.0, 1.0}));
}

TEST(Dinamica, RelacionesGananciaPerdida) {
    EXPECT_EQ(mm::getGammaHCalefaccion(50.0, 100.0), 0.5);
    // A loss of zero or less gives a ratio of 0, not an infinite or negative one.
    EXPECT_EQ(mm::getGammaHCalefaccion(50.0, 0.0), 0.0);
    EXPECT_EQ(mm::getGammaHCalefaccion(50.0, -10.0), 0.0);
    EXPECT_EQ(mm::getGammaCRefrigeracion(50.0, 100.0), 0.5);
    EXPECT_EQ(mm::getGammaCRefrigeracion(50.0, -10.0), 0.0);
}

TEST(Dinamica, FactoresDeUtilizacion) {
    // Heating is (1 - g^a) / (1 - g^(a+1)): for g = 0.5 and a = 1, 0.5 / 0.75 = 0.667. Cooling
    // uses the negated exponents: (1 - 2) / (1 - 4) = 0.333. At g = 1 both would be 0 / 0, and a /
    // (a + 1) is used. A negative ratio has its own rule: 1 / g for heating, 1 for cooling.
    struct Caso { double gamma, a, calefaccion, refrigeracion; } casos[] = {
        {1.0, 1.0, 0.5, 0.5},
        {0.5, 1.0, 0.6666666666666666, 0.3333333333333333},
        {2.0, 1.0, 0.3333333333333333, 0.6666666666666666},
        {0.0, 2.0, 1.0, 1.0},
        {-2.0, 1.0, -0.5, 1.0},
        {1.0, 3.0, 0.75, 0.75},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(mm::factorUtilizacionGanaciasCalefaccion(c.gamma, c.a), c.calefaccion) << c.gamma << " " << c.a;
        EXPECT_EQ(mm::factorUtilizacionGanaciasRefrigeracion(c.gamma, c.a), c.refrigeracion) << c.gamma << " " << c.a;
    }
    EXPECT_EQ(mm::factorUtilizacionGanaciasCalefaccion(), 0.5);
    EXPECT_EQ(mm::factorUtilizacionGanaciasRefrigeracion(), 0.5);
    // A NaN fails every ordered comparison and could slip past range tests, so it has to be
    // rejected explicitly.
    EXPECT_THROW(mm::factorUtilizacionGanaciasCalefaccion(NAN, 1.0), std::domain_error);
    EXPECT_THROW(mm::factorUtilizacionGanaciasRefrigeracion(NAN, 1.0), std::domain_error);
    EXPECT_THROW(mm::factorUtilizacionGanaciasCalefaccion(0.0, -2.0), std::domain_error);  // 0 to a negative power
    EXPECT_THROW(mm::factorUtilizacionGanaciasCalefaccion(0.5, -1.0), std::domain_error);  // zero denominator
    EXPECT_THROW(mm::factorUtilizacionGanaciasRefrigeracion(2.0, -1.0), std::domain_error);
    // Here the special case for a ratio of 1 fails too, because a / (a + 1) divides by zero when a
    // is -1.
    EXPECT_THROW(mm::factorUtilizacionGanaciasCalefaccion(1.0, -1.0), std::domain_error);
    // 1e10 to the power 100 does not fit in a double, and this counts as an overflow, not as a
    // domain error.
    EXPECT_THROW(mm::factorUtilizacionGanaciasCalefaccion(1e10, 100.0), std::overflow_error);
}

TEST(Dinamica, UtilizacionContinuaEnGammaUno) {
    // The value at exactly 1 comes from a separate branch, so this checks that it joins the
    // general formula without a jump. Moving the ratio by d changes the factor by roughly d / 2,
    // about 5e-7 here, which stays inside the tolerance.
    for (double a : {0.5, 1.0, 2.0, 3.0, 7.5}) {
        double enUno = a / (a + 1.0);
        for (double d : {1e-6, -1e-6}) {
            EXPECT_NEAR(mm::factorUtilizacionGanaciasCalefaccion(1.0 + d, a), enUno, 1e-6) << a;
            EXPECT_NEAR(mm::factorUtilizacionGanaciasRefrigeracion(1.0 + d, a), enUno, 1e-6) << a;
        }
    }
}

TEST(Dinamica, CalefaccionYRefrigeracionSeReflejan) {
    // eta_C(gamma) = eta_H(1 / gamma) for every positive gamma.
    for (double a : {1.0, 2.0, 4.0}) {
        for (double gamma : {0.1, 0.5, 0.9, 1.0, 1.3, 2.0, 10.0}) {
            // A tolerance is needed because 1 / gamma is rounded before it is raised to a power.
            // For example, gamma = 2 and a = 1 give 2/3 on both sides.
            EXPECT_NEAR(mm::factorUtilizacionGanaciasRefrigeracion(gamma, a),
                        mm::factorUtilizacionGanaciasCalefaccion(1.0 / gamma, a), 1e-12)
                << gamma << " " << a;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

TEST(IntermitenciaEN13790, Reductores) {
    EXPECT_EQ(mm::factorReductorCalefaccionIntermitente(), 0.42);
    EXPECT_EQ(mm::factorReductorRefrigeracionIntermitente(), 0.71);
    // 3 x 0.15 x 0.5 x 0.29 = 0.06525 is taken from 1, leaving 0.93475, which lies above the lower
    // bound of 0.71 and is returned unchanged.
    EXPECT_EQ(mm::factorReductorRefrigeracionIntermitente({.constanteDeTiempo = 100.0, .gammaC = 0.5, .fraccionDias = 0.71}),
              1 - 3.0 * (15.0 / 100.0) * 0.5 * (1 - 0.71));
    EXPECT_NEAR(mm::factorReductorRefrigeracionIntermitente({.constanteDeTiempo = 100.0, .gammaC = 0.5, .fraccionDias = 0.71}),
                0.93475, 1e-15);
    EXPECT_EQ(mm::factorReductorCalefaccionIntermitente({.constanteDeTiempo = 7.0, .fraccionHoras = 1.0}), 1.0);
    // A negative ratio would push the factor above 1, so it is capped at 1. The cap also wins over
    // the lower bound when the fraction itself is 1.2.
    EXPECT_EQ(mm::factorReductorCalefaccionIntermitente({.gammaH = -1.0}), 1.0);
    EXPECT_EQ(mm::factorReductorRefrigeracionIntermitente({.gammaC = -1.0}), 1.0);
    EXPECT_EQ(mm::factorReductorCalefaccionIntermitente({.fraccionHoras = 1.2}), 1.0);
}

// A time constant of 0 answers what a vanishing one gives: the fraction where gamma x (1 - fraction) > 0,
// 1 otherwise, for heating and cooling alike.
TEST(IntermitenciaEN13790, ReductoresConConstanteDeTiempoNula) {
    // In the last row gamma x (1 - fraction) is positive, -1 x -0.2, so the fraction 1.2 would be
    // the answer, but the cap brings it to 1. The small-ratio row shows that even 1e-6 is enough
    // to reach the fraction.
    const struct {
        const char* nombre;
        double gamma, fraccion, esperado;
    } casos[] = {
        {"usual month", 1.0, 0.42, 0.42},
        {"small ratio", 1e-6, 0.71, 0.71},
        {"no balance ratio", 0.0, 0.42, 1.0},
        {"negative ratio", -1.0, 0.42, 1.0},
        {"whole month at the set-point", 1.0, 1.0, 1.0},
        {"fraction above 1", 1.0, 1.2, 1.0},
        {"fraction above 1, negative ratio", -1.0, 1.2, 1.0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The tiny value goes through the ordinary formula and the zero cannot, so running both
        // against one expected value ties the special case to its limit.
        for (double tau : {0.0, 1e-9}) {
            EXPECT_EQ(mm::factorReductorCalefaccionIntermitente(
                          {.constanteDeTiempo = tau, .gammaH = c.gamma, .fraccionHoras = c.fraccion}),
                      c.esperado)
                << "tau " << tau;
            EXPECT_EQ(mm::factorReductorRefrigeracionIntermitente(
                          {.constanteDeTiempo = tau, .gammaC = c.gamma, .fraccionDias = c.fraccion}),
                      c.esperado)
                << "tau " << tau;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

TEST(IntermitenciaISO52016, ValoresPorDefecto) {
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalConsignaReducida(), Serie(12, 0.5));
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalLibreOscilacion(), Serie(12, 0.5));
    EXPECT_EQ(mm::tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida(), Serie(12, 1.0));
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalDuranteElPeriodoReducido(), Serie(12, 1.4375));
    EXPECT_EQ(mm::factorReductor(), Serie(12, 0.9761904761904762));
    EXPECT_EQ(mm::coeficienteReductorFrioIntermitencia(), 0.8);
}

TEST(IntermitenciaISO52016, ValoresTrabajados) {
    const double c20[] = {20}, r16[] = {16}, e5[] = {5}, c5[] = {5}, r3[] = {3}, r10[] = {10};
    // (reduced - exterior) / (set-point - exterior): 11 / 15 = 0.733.
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalConsignaReducida({c20, r16, e5}), Serie{0.7333333333333333});
    // With the set-point equal to the exterior the quotient has no value: a reduced temperature
    // below it gives 0, one above it gives 1.
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalConsignaReducida({c5, r3, e5}), Serie{0.0});
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalConsignaReducida({c5, r10, e5}), Serie{1.0});

    const double cs[] = {20, 20, 20, 20}, gammas[] = {-0.2, 0, 1, 1.3}, es[] = {5, 5, 5, 5};
    // With a nonzero temperature difference the result is the balance ratio held between 0 and 1,
    // so -0.2 becomes 0 and 1.3 becomes 1.
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalLibreOscilacion({cs, gammas, es}), (Serie{0.0, 0, 1, 1.0}));

    const double d08[] = {0.8}, d05[] = {0.5}, d10[] = {1.0}, d11[] = {1.1}, t15[] = {15.0};
    // (tau / period) x ln((1 - free) / (reduced - free)): 15 / 8 x ln(0.5 / 0.3) = 0.958. The
    // first list is the reduced set-point and the second the free-floating value.
    EXPECT_EQ(mm::tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida({d08, d05, t15, 8.0}), Serie{0.9577980445612322});
    // When both values are 1 there is no drop to wait for, and 0 is returned before the 0 / 0 can
    // arise.
    EXPECT_EQ(mm::tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida({d10, d10, t15, 8.0}), Serie{0.0});
    // One side of the quotient is 0 here, and 1.2 with 1.1 below makes the quotient -1; neither
    // has a usable logarithm.
    EXPECT_THROW(mm::tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida({d11, d10, t15, 8.0}), std::domain_error);
    const double d12[] = {1.2};
    EXPECT_THROW(mm::tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida({d12, d11, t15, 8.0}), std::domain_error);
    const double t0[] = {0.0};
    // The two zeros compare equal, so the sign of the result is not being checked.
    EXPECT_EQ(mm::tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida({d08, d05, t0, 8.0}), Serie{-0.0});

    const double f1[] = {1.0}, f0[] = {0.0}, lo03[] = {0.3}, sr09[] = {0.9};
    // With a relative time of 1 the exponential form applies: 0.5 + 0.5 x 1.875 x (1 - exp(-1 /
    // 1.875)) = 0.8875, where 1.875 is the time constant over the period.
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalDuranteElPeriodoReducido(
                  {.fHRedLow = f1, .deltaTLibreOscilacion = d05, .deltaTSetpointReducido = d05}),
              Serie{0.8875191692093451});
    // With a relative time of 0 only the reduced set-point counts, plus the cooling-down term: 0.9
    // + 1.875 x (1 - 0.9) = 1.0875. The result may exceed 1; the cap comes later, in
    // factorReductor.
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalDuranteElPeriodoReducido(
                  {.fHRedLow = f0, .deltaTLibreOscilacion = lo03, .deltaTSetpointReducido = sr09}),
              Serie{1.0875});
    EXPECT_THROW(mm::reduccionDelSaltoTermicoAdimensionalDuranteElPeriodoReducido({.constanteDeTiempo = t0}),
                 std::domain_error);

    const double d48[] = {48}, d168[] = {168}, n1[] = {1}, dt05[] = {0.5}, dt02[] = {0.2}, dt2[] = {2.0};
    // 1 - (hours x repetitions / 168) x (1 - reduction), with 168 hours in a week: 1 - 48 / 168 x
    // 0.5 = 0.857. A reduction of 2.0 would give more than 1 and is capped.
    EXPECT_EQ(mm::factorReductor({d48, n1, dt05}), Serie{0.8571428571428572});
    EXPECT_EQ(mm::factorReductor({d168, n1, dt02}), Serie{0.2});
    EXPECT_EQ(mm::factorReductor({d48, n1, dt2}), Serie{1.0});

    // 1 - 0.7 x hours x repetitions / 168: one day gives 0.9 and a full week 0.3.
    EXPECT_EQ(mm::coeficienteReductorFrioIntermitencia(24, 1), 0.9);
    EXPECT_EQ(mm::coeficienteReductorFrioIntermitencia(168, 1), 0.3);
    EXPECT_EQ(mm::coeficienteReductorFrioIntermitencia(0, 1), 1.0);
    // 48 x 5 = 240 hours is more than a week, and the coefficient reaches zero: 1 - 0.7 x 240 /
    // 168. Rounding can leave a tiny remainder, hence the tolerance.
    EXPECT_NEAR(mm::coeficienteReductorFrioIntermitencia(48, 5), 0.0, 1e-15);
}

TEST(IntermitenciaISO52016, PeriodoNuloYListasDesiguales) {
    const double tres[] = {0.5, 0.5, 0.5};
    // A period of zero or less means no reduction, and it is decided before the lists are looked
    // at: the answer has twelve entries although one list has three values and the other is empty.
    for (double t : {0.0, -1.0}) {
        EXPECT_EQ(mm::tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida({.deltaTSetpointReducido = tres, .tiempoConsignaReducida = t}),
                  Serie(12, 0.0));
        EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalDuranteElPeriodoReducido({.fHRedLow = {}, .tiempoConsignaReducida = t}),
                  Serie(12, 1.0));
    }
    // With a valid period the shortest list sets the length, and an empty list gives an empty
    // result.
    EXPECT_EQ(mm::reduccionDelSaltoTermicoAdimensionalConsignaReducida({.temperaturasReducida = tres}).size(), 3u);
    EXPECT_TRUE(mm::factorReductor({.duracionPeriodoReducido = {}}).empty());
}

// ---------------------------------------------------------------------------------------------------------------

TEST(Agrupacion, HorasEnDias) {
    Serie dos(48, 10.0);
    std::fill(dos.begin() + 24, dos.end(), 20.0);
    EXPECT_EQ(mm::agrupaValoresHorariosEnDias(dos), (Serie{10.0, 20.0}));
    Serie veinticinco(25, 1.0);
    veinticinco[24] = 7.0;
    // A trailing incomplete day is averaged over the hours it has: the single 7.0 gives 7.0, not 7
    // / 24.
    EXPECT_EQ(mm::agrupaValoresHorariosEnDias(veinticinco), (Serie{1.0, 7.0}));
    EXPECT_EQ(mm::agrupaValoresHorariosEnDias(Serie(23, 3.0)), Serie{3.0});
    Serie alterna(24);
    for (std::size_t i = 0; i < 24; ++i) alterna[i] = i % 2 ? 2 : 1;
    EXPECT_EQ(mm::agrupaValoresHorariosEnDias(alterna), Serie{1.5});
    EXPECT_EQ(mm::agrupaValoresHorariosEnDias(Serie(8760, 1.0)).size(), 365u);
    // Nothing limits the result to 365 days; the extra day of a leap year is kept here and dropped
    // only when days are grouped into months.
    EXPECT_EQ(mm::agrupaValoresHorariosEnDias(Serie(8784, 1.0)).size(), 366u);
    EXPECT_TRUE(mm::agrupaValoresHorariosEnDias(Serie{}).empty());
}

TEST(Agrupacion, DiasEnMeses) {
    Serie dias(366);
    // Each value is its own day index, so the first and last value of a month show directly where
    // it was cut: February runs from 31 to 58.
    std::iota(dias.begin(), dias.end(), 0.0);
    auto meses = mm::agrupaValoresDiariosEnMeses(std::span<const double>(dias.data(), 365));
    ASSERT_EQ(meses.size(), 12u);
    const std::size_t tamanos[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (std::size_t m = 0; m < 12; ++m) EXPECT_EQ(meses[m].size(), tamanos[m]);
    EXPECT_EQ(meses[0].front(), 0.0);
    EXPECT_EQ(meses[0].back(), 30.0);
    EXPECT_EQ(meses[1].front(), 31.0);
    EXPECT_EQ(meses[1].back(), 58.0);
    EXPECT_EQ(meses[11].front(), 334.0);
    EXPECT_EQ(meses[11].back(), 364.0);
    EXPECT_EQ(mm::agrupaValoresDiariosEnMeses(dias)[11].back(), 364.0);  // day 366 belongs to no month
    // Days fill the months in order until they run out: 31 go to January, the other 9 to February,
    // and the later months exist but are empty.
    auto cuarenta = mm::agrupaValoresDiariosEnMeses(std::span<const double>(dias.data(), 40));
    EXPECT_EQ(cuarenta[0].size(), 31u);
    EXPECT_EQ(cuarenta[1].size(), 9u);
    for (std::size_t m = 2; m < 12; ++m) EXPECT_TRUE(cuarenta[m].empty());
    auto vacio = mm::agrupaValoresDiariosEnMeses({});
    EXPECT_EQ(vacio.size(), 12u);
}
