/*
 * Checks the solar optics functions against worked values, identities and an independent vector
 * calculation. The tests follow the calculation itself: day number and declination, sunset and
 * incidence angles, the single layer that stands for a glazing of given U and g, the angular
 * modifiers, and then the monthly solar factor that builds on them. A failure near the top can
 * therefore cause those further down, so look at the first one first. Angles are passed in
 * radians; degrees serve only for reading. The last tests cover the grid helper and run the
 * finished program as a separate process.
 */
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/opticaSolar.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "soporte/carpetaTemporal.h"

namespace os = Tarvo::librerias::puenteAnfitrion::ISO52016::opticaSolar;
using namespace std::chrono;

namespace {
constexpr double pi = std::numbers::pi;
double rad(double grados) { return grados * pi / 180; }
double grad(double radianes) { return radianes * 180 / pi; }

struct Vec { double x, y, z; };
double punto(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The incidence test uses a left-handed frame (west, north, up), which flips the sign of this
// product. That is harmless there because only its length is taken.
Vec cruz(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double norma(Vec a) { return std::sqrt(punto(a, a)); }
}  // namespace

// ---------------------------------------------------------------------------------------------------------------

TEST(Geometria, DiaDelAnnoYDeclinacion) {
    // Days count from 1 and include the leap day: 22 December 2019 is 334 + 22 = 356, while 31
    // December 2020 reaches 366.
    EXPECT_EQ(os::diaDelAnno(year{2019} / December / 22), 356);
    EXPECT_EQ(os::diaDelAnno(year{2020} / December / 31), 366);
    EXPECT_EQ(os::diaDelAnno(year{2019} / January / 1), 1);
    // A time point is cut down to its date: 23:59 on 1 March 2020 still gives 31 + 29 + 1 = 61.
    EXPECT_EQ(os::diaDelAnno(local_days{year{2020} / March / 1} + hours{23} + minutes{59}), 61);
    // chrono builds an impossible date without complaint, so the function itself has to reject it.
    EXPECT_THROW(os::diaDelAnno(year{2019} / February / 29), std::invalid_argument);

    // The expected values fit -23.45° x cos(2π (n + 10) / 365). At n = 355 the argument is one
    // full turn, so the minimum is met exactly; at n = 80 it is 88.77° and the declination about
    // -0.50°, or -0.00881 rad.
    EXPECT_DOUBLE_EQ(os::anguloDeclinacion(355), rad(-23.45));
    EXPECT_NEAR(os::anguloDeclinacion(356), -0.40922, 5e-6);
    EXPECT_NEAR(grad(os::anguloDeclinacion(356)), -23.4465, 5e-5);
    EXPECT_NEAR(os::anguloDeclinacion(172), 0.40926, 5e-6);
    EXPECT_NEAR(os::anguloDeclinacion(80), -0.00881, 5e-6);
}

TEST(Geometria, AmanecerAnochecerYDuracion) {
    // Sunset follows from cos ω = -tan L tan δ, and sunrise is its negative. When L or δ is zero
    // the product vanishes, which leaves π/2 and 12 h whatever the other angle is.
    EXPECT_EQ(os::anguloAnochecer(), pi / 2);
    EXPECT_EQ(os::anguloAmanecer(), -pi / 2);
    EXPECT_EQ(os::duracionDia(), 12.0);
    EXPECT_EQ(os::duracionDia(rad(63.0), 0.0), 12.0);
    EXPECT_EQ(os::duracionDia(0.0, rad(-20.0)), 12.0);
    double l = rad(40.41);
    // tan 40.41° x tan 21.3118° is about 0.332, whose arc cosine is 70.60°. At 15° per hour on
    // both sides of noon the day lasts 2 x 70.60 / 15 = 9.41 h.
    EXPECT_NEAR(grad(os::anguloAnochecer(l, rad(-21.3118))), 70.60, 5e-3);
    EXPECT_NEAR(os::duracionDia(l, rad(-21.3118)), 9.4135, 5e-4);
    EXPECT_NEAR(grad(os::anguloAnochecer(l, rad(23.3034))), 111.51, 5e-3);
    EXPECT_NEAR(os::duracionDia(l, rad(23.3034)), 14.8684, 5e-4);
    // tan 70° x tan 23° is about 1.17, outside the domain of the arc cosine: the sun does not set
    // that day. The three functions must report it rather than return NaN.
    EXPECT_THROW(os::anguloAnochecer(rad(70), rad(23)), std::domain_error);
    EXPECT_THROW(os::anguloAmanecer(rad(70), rad(23)), std::domain_error);
    EXPECT_THROW(os::duracionDia(rad(70), rad(23)), std::domain_error);
}

TEST(Geometria, AnguloDeIncidencia) {
    // The angle for the default arguments, seen as radians, cosine and degrees. A changed default
    // would show up here.
    EXPECT_NEAR(os::anguloIncidenciaRadiacionSolar(), 1.14557, 5e-6);
    EXPECT_NEAR(std::cos(os::anguloIncidenciaRadiacionSolar()), 0.41252, 5e-6);
    EXPECT_NEAR(grad(os::anguloIncidenciaRadiacionSolar()), 65.64, 5e-3);
    // Horizontal at noon: |L - δ| whatever the azimuth.
    for (double acimut : {0.0, 1.0, -2.5}) {
        EXPECT_NEAR(os::anguloIncidenciaRadiacionSolar({.latitud = rad(40), .declinacion = 0.0, .inclinacionSuperficie = 0.0,
                                                        .acimuth = acimut, .anguloHorario = 0.0}),
                    0.69813, 5e-6);
    }
    // Vertical facing south at noon: π/2 - (L - δ); facing north: beyond π/2.
    EXPECT_NEAR(os::anguloIncidenciaRadiacionSolar({.latitud = rad(40), .declinacion = rad(10), .anguloHorario = 0.0}),
                pi / 2 - rad(30), 1e-12);
    // The angle is 90° + 30° = 120°: the sun is behind the surface and the cosine negative. The
    // obtuse angle must come back as it is, not clamped at π/2.
    EXPECT_GT(os::anguloIncidenciaRadiacionSolar({.latitud = rad(40), .declinacion = rad(10), .acimuth = pi, .anguloHorario = 0.0}),
              pi / 2);
}

TEST(Geometria, CosenoRecortadoCuandoLatitudIgualDeclinacion) {
    // Rounding carries the cosine past 1 for some of these; the angle is then 0, never a failure or NaN.
    for (double grados = -23.0; grados <= 23.0; grados += 0.37) {
        double x = rad(grados);
        double theta = os::anguloIncidenciaRadiacionSolar(
            {.latitud = x, .declinacion = x, .inclinacionSuperficie = 0.0, .acimuth = 0.0, .anguloHorario = 0.0});
        EXPECT_FALSE(std::isnan(theta)) << grados;
        // The arc cosine is steep near 1: a cosine one rounding step short, 1 - 1.1e-16, already
        // gives √(2.2e-16) = 1.5e-8 rad. A tighter tolerance would fail on rounding alone.
        EXPECT_NEAR(theta, 0.0, 2e-8) << grados;
    }
}

// Runs 4500 combinations through a second route that shares no formula with the function under
// test: build the sun and the surface normal as unit vectors and measure the angle between them.
TEST(Geometria, IncidenciaEsElAnguloEntreSolYNormal) {
    for (double L : {-60.0, -35.0, 0.0, 28.0, 40.41, 66.0}) {
        for (double d : {-23.45, -10.0, 0.0, 15.0, 23.45}) {
            for (double beta : {0.0, 30.0, 90.0, 135.0, 180.0}) {
                for (double zs : {-180.0, -90.0, -30.0, 0.0, 45.0, 180.0}) {
                    // At -150° the sun can be below the horizon. The angle is still plain
                    // geometry, so the function must not apply a horizon test of its own.
                    for (double w : {-150.0, -60.0, 0.0, 10.0, 90.0}) {
                        double l = rad(L), de = rad(d), b = rad(beta), z = rad(zs), h = rad(w);
                        // Local frame: x west, y north, z up. The sun from its equatorial position.
                        Vec polo{0, std::cos(l), std::sin(l)}, ecuadorMeridiano{0, -std::sin(l), std::cos(l)}, oeste{1, 0, 0};
                        // Sums three perpendicular parts: cos δ cos ω towards the equator's
                        // meridian point, cos δ sin ω towards the west and sin δ towards the pole.
                        // With L = δ = 0 and ω = 90° only (1, 0, 0) is left, the sun setting due
                        // west.
                        Vec sol{std::cos(de) * std::cos(h) * ecuadorMeridiano.x + std::cos(de) * std::sin(h) * oeste.x + std::sin(de) * polo.x,
                                std::cos(de) * std::cos(h) * ecuadorMeridiano.y + std::cos(de) * std::sin(h) * oeste.y + std::sin(de) * polo.y,
                                std::cos(de) * std::cos(h) * ecuadorMeridiano.z + std::cos(de) * std::sin(h) * oeste.z + std::sin(de) * polo.z};
                        // The normal: tilted by beta from the zenith towards the azimuth (south rotated towards west).
                        Vec normal{std::sin(b) * std::sin(z), -std::sin(b) * std::cos(z), std::cos(b)};
                        // atan2 of the cross product's length and the dot product stays accurate
                        // near 0 and π, where an arc cosine loses digits. The reference is thus
                        // better than the value it judges.
                        double esperado = std::atan2(norma(cruz(sol, normal)), punto(sol, normal));
                        double theta = os::anguloIncidenciaRadiacionSolar(
                            {.latitud = l, .declinacion = de, .inclinacionSuperficie = b, .acimuth = z, .anguloHorario = h});
                        EXPECT_NEAR(theta, esperado, 1e-7) << L << " " << d << " " << beta << " " << zs << " " << w;
                    }
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

TEST(CapaEquivalente, ResistenciasEspesorYConductividad) {
    // The formula changes at U = 5.85, and the limit itself belongs to the upper branch. The two
    // branches do not meet, so the small step from 0.131853 to 0.132041 is expected.
    EXPECT_NEAR(os::rIw(5.85), 0.132041, 6e-7);
    EXPECT_NEAR(os::rIw(5.8499999), 0.131853, 6e-7);
    EXPECT_EQ(os::rIw(1.0), 1 / 6.949915);
    // NAN marks a value that is not checked. In the first row rLw is what the films leave of the
    // total resistance: 1 / 2.8 - 0.136619 - 0.034206 = 0.186318. The conductivity is thickness
    // over rLw, as in 0.002 / 0.08156 = 0.024522.
    struct Caso { double U, rIw, rOw, rLw, espesor, conductividad; } casos[] = {
        {2.8, 0.136619, 0.034206, 0.186318, 0.020818, 0.111736},
        {4.0, NAN, NAN, 0.081560, 0.002, 0.024522},
    };
    for (const auto& c : casos) {
        if (!std::isnan(c.rIw)) {
            EXPECT_NEAR(os::rIw(c.U), c.rIw, 6e-7);
            EXPECT_NEAR(os::rOw(c.U), c.rOw, 6e-7);
        }
        EXPECT_NEAR(os::rLw(c.U), c.rLw, 6e-7);
        EXPECT_NEAR(os::determineLayerThickness(c.U), c.espesor, 6e-7);
        EXPECT_NEAR(os::determineLayerThermalConductivity(c.U), c.conductividad, 6e-7);
    }
    // At U = 10 the films alone exceed 1 / U, so rLw turns slightly negative. The thickness
    // formula still applies, 0.05914 + 0.00714 / 0.000688 or about 10.44, and the conductivity
    // comes out negative. Dividing by so small a number magnifies rounding, hence the wider 5e-3.
    EXPECT_NEAR(os::rLw(10.0), -0.000688, 6e-7);
    EXPECT_NEAR(os::determineLayerThickness(10.0), 10.438043, 5e-3);
    EXPECT_LT(os::determineLayerThermalConductivity(10.0), 0.0);
    // Between U = 3.19 and U = 3.2 the thickness passes from the formula in rLw to the constant
    // 0.002.
    EXPECT_EQ(os::determineLayerThickness(3.19), 0.05914 - 0.00714 / os::rLw(3.19));
    EXPECT_EQ(os::determineLayerThickness(3.2), 0.002);
    // Zero and negative U must fail in the functions built on the resistances too, not only in the
    // resistances themselves.
    for (double U : {0.0, -1.0}) {
        EXPECT_THROW(os::rIw(U), std::domain_error);
        EXPECT_THROW(os::rLw(U), std::domain_error);
        EXPECT_THROW(os::determineLayerThermalConductivity(U), std::domain_error);
        EXPECT_THROW(os::inwardFlowingFraction(U, 0.5), std::domain_error);
        EXPECT_THROW(os::solarReflectances(U, 0.5), std::domain_error);
    }
}

TEST(CapaEquivalente, TablaSolar) {
    // The rows for U = 4.5 and U = 5.0 share Tsol, rIs and rOs at the same g, yet differ in N,
    // because N also depends on U directly. The NAN again skips a check.
    struct Caso { double U, g, Tsol, rIs, rOs, N, r; } casos[] = {
        {5.0, 0.5, 0.336660, 0.116366, 0.047754, 0.325980, 0.162265},
        {2.0, 0.6, 0.524293, 0.127746, 0.047669, 0.420285, 0.295575},
        {4.0, 0.5, 0.373843, 0.120337, 0.047523, 0.354033, 0.269814},
        {4.5, 0.5, 0.336660, 0.116366, 0.047754, 0.343118, NAN},
    };
    for (const auto& c : casos) {
        EXPECT_NEAR(os::determineLayerSolarTransmittance(c.U, c.g), c.Tsol, 6e-7) << c.U;
        EXPECT_NEAR(os::rIs(c.U, c.g), c.rIs, 6e-7) << c.U;
        EXPECT_NEAR(os::rOs(c.U, c.g), c.rOs, 6e-7) << c.U;
        EXPECT_NEAR(os::inwardFlowingFraction(c.U, c.g), c.N, 6e-7) << c.U;
        if (!std::isnan(c.r)) {
            EXPECT_NEAR(os::solarReflectances(c.U, c.g), c.r, 6e-7) << c.U;
        }
    }
    EXPECT_NEAR(os::determineLayerSolarTransmittance(5.0, 0.8), 0.738170, 6e-7);
    EXPECT_NEAR(os::determineLayerSolarTransmittance(2.0, 0.1), 0.041040, 6e-7);
    // The limits in g are exact: 0.15 still belongs to the proportional branch for low U, and
    // 0.7206 already to the straight line for high U.
    EXPECT_EQ(os::determineLayerSolarTransmittance(2.0, 0.15), 0.4104 * 0.15);
    EXPECT_EQ(os::determineLayerSolarTransmittance(5.0, 0.7206), 1.30415 * 0.7206 - 0.30515);
}

TEST(CapaEquivalente, FactorSolarSeRecomponeDeLaCapa) {
    // g = Tsol + (1 - Tsol - r) N at normal incidence, in every band of U.
    for (double U : {0.8, 1.4, 2.0, 2.8, 3.4, 3.9, 4.5, 5.0, 5.85, 6.5}) {
        for (double g : {0.1, 0.15, 0.3, 0.5, 0.7206, 0.85}) {
            double Tsol = os::determineLayerSolarTransmittance(U, g), r = os::solarReflectances(U, g);
            double N = os::inwardFlowingFraction(U, g);
            // Ties three functions together without relying on tabulated values. For U = 5 and g =
            // 0.5: 0.33666 + (1 - 0.33666 - 0.162265) x 0.32598 = 0.5. Several U and g values sit
            // on band limits, where a wrong comparison would mix two bands.
            EXPECT_NEAR(Tsol + (1 - Tsol - r) * N, g, 1e-12) << U << " " << g;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

TEST(Modificadores, TablaDeCurvas) {
    // tC and tJ are the transmission curves reached with U = 4.54 and U = 3.41; rC and rJ the
    // reflection curves on either side of g = 0.35, a limit that belongs to rC.
    struct Caso { double grados, tC, tJ, rC, rJ; } casos[] = {
        {0, 4.154960, 1.011183, 0.500000, 0.980000},  {30, 3.319285, 0.954185, 0.570050, 0.971543},
        {45, 2.484140, 0.881377, 1.047608, 1.019071}, {60, 1.584398, 0.676833, 1.868750, 1.133125},
        {75, 0.729519, 0.289140, 5.137925, 1.486640}, {90, -0.002040, 0.000483, 18.800000, 2.690000},
    };
    for (const auto& c : casos) {
        double a = rad(c.grados);
        EXPECT_NEAR(os::transmisionNormalizada(4.54, 0.5, a), c.tC, 6e-7) << c.grados;
        EXPECT_NEAR(os::transmisionNormalizada(3.41, 0.5, a), c.tJ, 6e-7) << c.grados;
        EXPECT_NEAR(os::reflexionNormalizada(1.0, 0.35, a), c.rC, 6e-7) << c.grados;
        EXPECT_NEAR(os::reflexionNormalizada(1.0, 0.3499, a), c.rJ, 6e-7) << c.grados;
        // At this low U the transmission ignores g, and at this g the reflection ignores U.
        EXPECT_EQ(os::transmisionNormalizada(2.0, 0.1, a), os::transmisionNormalizada(2.0, 0.9, a));
        EXPECT_EQ(os::reflexionNormalizada(1.0, 0.6, a), os::reflexionNormalizada(6.0, 0.6, a));
    }
    // U = 4.0 lies between the two curves and is interpolated from 3.41 to 4.54: the weight is
    // 0.59 / 1.13 = 0.5221, so at 0° the result is 1.011183 + 0.5221 x (4.154960 - 1.011183) =
    // 2.6526.
    EXPECT_NEAR(os::transmisionNormalizada(4.0, 0.5, 0.0), 2.652624, 6e-7);
    EXPECT_NEAR(os::transmisionNormalizada(4.0, 0.5, rad(60)), 1.150694, 6e-7);
    EXPECT_NEAR(os::transmisionNormalizada(5.0, 0.5, pi), 0.534960, 6e-7);
    EXPECT_NEAR(os::transmisionNormalizada(1.0, 0.5, pi), 18.513783, 6e-7);
    // NaN fails each ordered comparison, so it would slip through the band selection unless it
    // were rejected explicitly.
    EXPECT_THROW(os::transmisionNormalizada(NAN, 0.5, 0.0), std::domain_error);
    EXPECT_THROW(os::reflexionNormalizada(1.0, NAN, 0.0), std::domain_error);
}

// ---------------------------------------------------------------------------------------------------------------

TEST(Tablas, DiasYDeclinacionesTipicas) {
    // The 15th of each month in a 365-day year, except February, which uses the 14th (31 + 14 =
    // 45).
    const std::array<int, 12> dias{15, 45, 74, 105, 135, 166, 196, 227, 258, 288, 319, 349};
    EXPECT_EQ(os::diasCaracteristicosDeCadaMes, dias);
    for (std::size_t m = 0; m < 12; ++m) {
        // Exact equality: the table must hold what the function returns for that day, not a
        // rounded copy.
        EXPECT_EQ(os::declinacionTipicasDeCadaMes[m], os::anguloDeclinacion(dias[m]));
        EXPECT_LE(std::fabs(os::declinacionTipicasDeCadaMes[m]), rad(23.45) + 1e-15);
    }
    EXPECT_NEAR(grad(os::declinacionTipicasDeCadaMes[0]), -21.3118, 5e-5);
    EXPECT_NEAR(os::declinacionTipicasDeCadaMes[0], -0.37196, 5e-6);
    EXPECT_NEAR(grad(os::declinacionTipicasDeCadaMes[5]), 23.3034, 5e-5);
    EXPECT_NEAR(grad(os::declinacionTipicasDeCadaMes[10]), -19.0894, 5e-5);
}

TEST(FactorSolar, EjemploTrabajadoU2g06) {
    os::SerieMensual fs = os::factorSolarCalculado(2.0, 0.6);
    // January to November as worked out; December from the 15th (day 349).
    const double esperado[12] = {0.6, 0.6, 0.545299, 0.411668, 0.250237, 0.183107,
                                 0.209152, 0.325672, 0.498976, 0.591053, 0.6, 0.6};
    for (std::size_t m = 0; m < 12; ++m) EXPECT_NEAR(fs[m], esperado[m], 6e-7) << m;
    // Winter months give g itself, bit for bit, because the result is capped at g.
    EXPECT_EQ(fs[0], 0.6);
    EXPECT_EQ(fs, os::factorSolarCalculado(2.0, 0.6, {.latitud = rad(40.41)}));
    // The incidence angles of the worked example.
    auto theta = [](std::size_t m) {
        return grad(os::anguloIncidenciaRadiacionSolar({.latitud = rad(40.41), .declinacion = os::declinacionTipicasDeCadaMes[m],
                                                        .acimuth = 0.0, .anguloHorario = 0.0}));
    };
    // For a vertical south window at noon the incidence angle equals the sun's height, 90° - L +
    // δ. January: 90 - 40.41 - 21.312 = 28.278.
    EXPECT_NEAR(theta(0), 28.278, 5e-4);
    EXPECT_NEAR(theta(2), 46.671, 5e-4);
    EXPECT_NEAR(theta(5), 72.893, 5e-4);
}

TEST(FactorSolar, OrientacionesYHorasDeSol) {
    const double g = 0.6;
    // Read as hour angles, these lie beyond the widest sunset of the year, 111.51° in June, so the
    // sun never faces the window and g is returned.
    for (double orientacion : {pi, -pi, 1.5 * pi}) {
        os::SerieMensual fs = os::factorSolarCalculado(2.0, g, {.anguloOrientacion = orientacion});
        for (double f : fs) EXPECT_EQ(f, g) << orientacion;
    }
    for (double orientacion : {rad(90.0), rad(-90.0)}) {
        os::SerieMensual fs = os::factorSolarCalculado(1.4, g, {.anguloOrientacion = orientacion});
        // These six months have a negative declination, so the sun sets before its hour angle
        // reaches 90°. January's sunset, for instance, is at 70.60°.
        for (std::size_t m : {0u, 1u, 2u, 9u, 10u, 11u}) EXPECT_EQ(fs[m], g) << m;
        for (std::size_t m = 0; m < 12; ++m) {
            // With the sun at ±90° and a window facing the same way, latitude drops out and the
            // declination alone separates the two directions.
            EXPECT_NEAR(os::anguloIncidenciaRadiacionSolar({.latitud = rad(40.41), .declinacion = os::declinacionTipicasDeCadaMes[m],
                                                            .acimuth = orientacion, .anguloHorario = orientacion}),
                        std::fabs(os::declinacionTipicasDeCadaMes[m]), 1e-12);
        }
    }
    // An orientation exactly at April's sunset keeps g for April only.
    double ocaso = os::anguloAnochecer(rad(40.41), os::declinacionTipicasDeCadaMes[3]);
    EXPECT_EQ(os::factorSolarCalculado(2.0, g, {.anguloOrientacion = ocaso})[3], g);
    // Never above g, for any glazing and orientation.
    for (double U : {1.0, 3.0, 4.0, 5.7}) {
        for (double gg : {0.2, 0.5, 0.8}) {
            for (double o : {-2.0, -0.7, 0.0, 0.4, 1.2}) {
                for (double f : os::factorSolarCalculado(U, gg, {.anguloOrientacion = o, .inclinacionSuperficie = rad(60)})) {
                    EXPECT_LE(f, gg);
                }
            }
        }
    }
    EXPECT_THROW(os::factorSolarCalculado(0.0, g), std::domain_error);
    // tan 75° x tan 21.31° is about 1.46, so January has no sunrise and the error of the sunset
    // angle must come through.
    EXPECT_THROW(os::factorSolarCalculado(2.0, g, {.latitud = rad(75.0)}), std::domain_error);
}

// ---------------------------------------------------------------------------------------------------------------

TEST(Malla, Npmap2d) {
    std::ostringstream salida;
    // Each axis is {start, end, number of points} with both ends included. Rows follow y and
    // columns follow x, and the printed lines hold a running index, x, y and the result.
    auto m = os::npmap2d([](double x, double y) { return x + y; }, {0, 1, 3}, {0, 2, 2}, true, &salida);
    using Filas = std::vector<std::vector<double>>;
    EXPECT_EQ(m.X, (Filas{{0, 0.5, 1}, {0, 0.5, 1}}));
    EXPECT_EQ(m.Y, (Filas{{0, 0, 0}, {2, 2, 2}}));
    EXPECT_EQ(m.Z, (Filas{{0, 0.5, 1}, {2, 2.5, 3}}));
    EXPECT_EQ(salida.str(), "[0, 0, 0, 0]\n[1, 0.5, 0, 0.5]\n[2, 1, 0, 1]\n[3, 0, 2, 2]\n[4, 0.5, 2, 2.5]\n[5, 1, 2, 3]\n");

    int llamadas = 0;
    std::function<double(double, double, const int&)> f3 = [&](double x, double y, const int& p) {
        ++llamadas;
        return x * y * p;
    };
    // The trailing 10 is handed to the function as its extra parameter. The counter shows one call
    // per grid point.
    auto m3 = os::npmap2d(f3, {1, 2, 2}, {1, 1, 1}, false, 10);
    EXPECT_EQ(m3.Z, (Filas{{10, 20}}));
    EXPECT_EQ(llamadas, 2);
    // No points in x still leaves one empty row for each of the four y values, and the function is
    // not called.
    auto vacia = os::npmap2d([&](double, double) { return ++llamadas; }, {0, 1, 0}, {0, 1, 4});
    EXPECT_TRUE(vacia.Z.size() == 4 && vacia.Z[0].empty());
    EXPECT_EQ(llamadas, 2);
    EXPECT_THROW(os::npmap2d([](double, double) { return 0.0; }, {0, 1, -1}, {0, 1, 1}), std::invalid_argument);
}

TEST(Programa, ImprimeYDibujaElFactorSolar) {
    const soporte::CarpetaTemporal carpeta("opticaSolar-");
    const auto svg = carpeta.ruta() / "opticaSolar_prueba.svg";
    // The quotes keep paths with spaces whole, since popen passes the command to a shell.
    std::string orden = std::string("\"") + OPTICA_SOLAR_PROGRAMA + "\" \"" + svg.string() + "\"";
    FILE* tubo = popen(orden.c_str(), "r");
    ASSERT_NE(tubo, nullptr);
    std::string salida;
    char buf[512];
    while (std::fgets(buf, sizeof buf, tubo)) salida += buf;
    // The output has been read to its end by now, so the program cannot be stuck on a full pipe;
    // the status then tells whether it finished properly.
    ASSERT_EQ(pclose(tubo), 0);
    // -π/3, that is the -60° of the drawing's title.
    EXPECT_EQ(salida.substr(0, salida.find('\n')), "anguloOrientacion: -1.0471975511965976");
    EXPECT_NE(salida.find("factor solar calculado: [0.5, 0.5, 0.5, 0.5, 0.48"), std::string::npos);
    std::ifstream f(svg);
    std::stringstream contenido;
    contenido << f.rdbuf();
    EXPECT_NE(contenido.str().find("Factor solar calculado orientacion: -60.0 - U: 3.0 - g: 0.5"), std::string::npos);
    EXPECT_NE(contenido.str().find(">Dia del año<"), std::string::npos);
    EXPECT_NE(contenido.str().find(">Factor solar<"), std::string::npos);
    EXPECT_NE(contenido.str().find("<polyline"), std::string::npos);
}
