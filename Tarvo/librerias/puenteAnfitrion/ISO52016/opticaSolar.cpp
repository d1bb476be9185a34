/*
 * Estimates month by month the solar gain factor of a glazing described only by its U-value and
 * its gain factor g, and also evaluates functions on a rectangular grid. Sun geometry turns the
 * typical day of a month into a declination and then an angle of incidence. Separately, U and g
 * are reduced to one equivalent layer with a transmittance, a reflectance and a share of absorbed
 * heat that flows inwards. factorSolarCalculado joins both paths by scaling the layer's properties
 * with angle-dependent curves and capping the result at g. Angles are in radians throughout; the
 * only shared state is two constant monthly tables built at start-up.
 */
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/opticaSolar.h"

#include "Tarvo/librerias/numeros.h"

#include <cmath>
#include <numbers>
#include <iostream>
#include <ostream>
#include <stdexcept>

namespace Tarvo::librerias::puenteAnfitrion::ISO52016::opticaSolar {
namespace {

constexpr double pi = std::numbers::pi;

double radianes(double grados) { return grados * pi / 180; }

// Only a divisor of exactly zero throws; a NaN divisor passes through and gives NaN.
double dividir(double a, double b, const char* que) {
    if (b == 0.0) throw std::domain_error(std::string("division by zero: ") + que);
    return a / b;
}

// NaN is let through on purpose by the second test, so it propagates, while zero and negative
// values throw.
double ln(double x) {
    if (!(x > 0.0) && !std::isnan(x)) throw std::domain_error("logarithm of a number that is not positive");
    return std::log(x);
}

// An argument outside the range means polar day or night. At latitude 80° and declination 20°,
// -tan(20°) x tan(80°) is about -2.06, so it throws.
double arcoCoseno(double x) {
    if (x < -1.0 || x > 1.0) throw std::domain_error("arc cosine outside [-1, 1]: the sun does not rise or set");
    return std::acos(x);
}

// Linear blend across the middle U band: X1 at U = 4.5, X2 at U = 3.4.
double mezclaBandas(double x1, double x2, double U) { return x1 + (x2 - x1) / -1.1 * (U - 4.5); }

// Chooses by U band: the high-U value above 4.5, the low-U one below 3.4, the blend in between.
template <class Alta, class Baja>
double porBanda(double U, Alta alta, Baja baja) {
    // The alternatives arrive as callables, so outside the middle band just one fit is evaluated
    // and a zero divisor in the other cannot throw. Both limits, 3.4 and 4.5, belong to the blend;
    // U = 3.95 gives the plain mean of the two fits.
    if (U > 4.5) return alta();
    if (U < 3.4) return baja();
    return mezclaBandas(alta(), baja(), U);
}

double cuartica(double c, double a4, double a3, double a2, double a1, double a0) {
    return a4 * std::pow(c, 4) + a3 * std::pow(c, 3) + a2 * std::pow(c, 2) + a1 * c + a0;
}

}  // namespace

namespace porDefecto {
const double latitud40 = radianes(40.0);
const double latitud45 = radianes(45.0);
const double latitud4041 = radianes(40.41);
const double declinacion0 = radianes(0.0);
const double declinacion20 = radianes(20.0);
const double inclinacion90 = radianes(90.0);
const double acimuth0 = radianes(0.0);
const double anguloHorario10 = radianes(10.0);
}  // namespace porDefecto

// ---------------------------------------------------------------------------------------------------------------

int diaDelAnno(std::chrono::year_month_day fecha) {
    using namespace std::chrono;
    // Checked before the conversion, because a date such as 30 February would otherwise be counted
    // as a day in March.
    if (!fecha.ok()) throw std::invalid_argument("not a calendar date");
    // The added 1 makes 1 January day 1, so 31 December is 365, or 366 in a leap year.
    return (sys_days{fecha} - sys_days{fecha.year() / January / 1}).count() + 1;
}

int diaDelAnno(std::chrono::local_seconds fecha) {
    using namespace std::chrono;
    // floor rounds towards the past, so times before 1970 also fall on their own calendar day.
    return diaDelAnno(year_month_day{floor<days>(fecha)});
}

// Cosine approximation of the declination over a 365-day year. Day 355 gives a full turn and the
// minimum of -23.45°; day 172 comes very close to +23.45°.
double anguloDeclinacion(int nDia) {
    return (-23.45 * pi / 180) * std::cos(2 * pi * (nDia + 10) / 365.0);
}

// Hour angle of sunset, measured from solar noon. With declination 0 the argument is 0 and the
// angle is π/2, six hours after noon.
double anguloAnochecer(double latitud, double declinacion) {
    return arcoCoseno(-std::tan(declinacion) * std::tan(latitud));
}

double anguloAmanecer(double latitud, double declinacion) { return -anguloAnochecer(latitud, declinacion); }

// The arc from sunrise to sunset as a share of a full turn, in hours: with declination 0 it is π,
// which gives 12 h. Throws where the sun does not rise or set.
double duracionDia(double latitud, double declinacion) {
    double anguloDuracionDia = anguloAnochecer(latitud, declinacion) - anguloAmanecer(latitud, declinacion);
    return anguloDuracionDia / 2.0 / pi * 24.0;
}

// Angle between the sun's direction and the surface normal. With inclination 0 the sum reduces to
// sL x sD + cL x cD x cW, the zenith angle of the sun. An acimuth of 0 on a tilted surface faces
// the equator at northern latitudes. A result above π/2 means the sun is behind the surface, and
// it is returned as it is.
double anguloIncidenciaRadiacionSolar(const ArgsIncidencia& a) {
    double sL = std::sin(a.latitud), cL = std::cos(a.latitud);
    double sD = std::sin(a.declinacion), cD = std::cos(a.declinacion);
    double sB = std::sin(a.inclinacionSuperficie), cB = std::cos(a.inclinacionSuperficie);
    double sZ = std::sin(a.acimuth), cZ = std::cos(a.acimuth);
    double sW = std::sin(a.anguloHorario), cW = std::cos(a.anguloHorario);
    double cosTheta = sL * sD * cB - cL * sD * sB * cZ + cL * cD * cW * cB + sL * cD * cW * sB * cZ + cD * sW * sB * sZ;
    // Rounding can carry the cosine just past ±1 on valid geometry (a horizontal surface at noon with the latitude
    // equal to the declination); the angle is then 0 or π.
    if (cosTheta > 1.0) cosTheta = 1.0;
    if (cosTheta < -1.0) cosTheta = -1.0;
    return std::acos(cosTheta);
}

// ---------------------------------------------------------------------------------------------------------------

double rIw(double U) {
    // Zero and negative U-values take this branch, where ln throws.
    if (U < 5.85) return dividir(1.0, 0.359073 * ln(U) + 6.949915, "inside film resistance");
    return dividir(1.0, 1.788041 * U - 2.886625, "inside film resistance");
}

double rOw(double U) { return dividir(1.0, 0.025342 * U + 29.163853, "outside film resistance"); }

// What remains of the total resistance 1/U once both surface films are taken out. For U = 2: 0.5 -
// 0.1389 - 0.0342 = 0.3269 m²K/W.
double rLw(double U) {
    double interior = rIw(U);
    return dividir(1.0, U, "layer resistance") - interior - rOw(U);
}

double determineLayerThickness(double U) {
    double rL = rLw(U);
    // The checked division comes first, so a layer resistance of zero throws here and never
    // reaches the plain division below. For U = 2, 1/rL is 3.06 and the thickness becomes 0.05914
    // - 0.00714 / 0.3269 = 0.0373.
    if (dividir(1.0, rL, "layer resistance") > 7.0) return 0.002;
    return 0.05914 - 0.00714 / rL;
}

double determineLayerThermalConductivity(double U) {
    double espesor = determineLayerThickness(U);
    return dividir(espesor, rLw(U), "layer resistance");
}

// Directly transmitted part of SHGC, from fits chosen first by U band and then by SHGC. For U = 2
// and SHGC = 0.6 the low-U fit gives 0.5243.
double determineLayerSolarTransmittance(double U, double SHGC) {
    auto alta = [&] { return SHGC < 0.7206 ? 0.939998 * std::pow(SHGC, 2) + 0.20332 * SHGC : 1.30415 * SHGC - 0.30515; };
    auto baja = [&] {
        return SHGC <= 0.15 ? 0.4104 * SHGC : 0.085775 * std::pow(SHGC, 2) + 0.963954 * SHGC - 0.084958;
    };
    return porBanda(U, alta, baja);
}

double rIs(double U, double SHGC) {
    // The gain that is not transmitted directly, that is, heat absorbed in the glazing and
    // released inwards. Both film fits of this kind, here and in rOs, depend on it; for U = 2 and
    // SHGC = 0.6 it is 0.0757.
    double d = SHGC - determineLayerSolarTransmittance(U, SHGC);
    double d2 = std::pow(d, 2.0), d3 = std::pow(d, 3.0);
    auto alta = [&] {
        return dividir(1.0, 29.436546 * d3 - 21.943415 * d2 + 9.945872 * d + 7.426151, "inside film resistance");
    };
    auto baja = [&] {
        return dividir(1.0, 199.8208128 * d3 - 90.639733 * d2 + 19.737055 * d + 6.766575, "inside film resistance");
    };
    return porBanda(U, alta, baja);
}

double rOs(double U, double SHGC) {
    double d = SHGC - determineLayerSolarTransmittance(U, SHGC);
    auto alta = [&] { return dividir(1.0, 2.225824 * d + 20.57708, "outside film resistance"); };
    auto baja = [&] { return dividir(1.0, 5.763355 * d + 20.541528, "outside film resistance"); };
    return porBanda(U, alta, baja);
}

// Absorbed heat is treated as released in the middle of the layer, so the inward share is the
// resistance towards the outside over the total. For U = 2 and SHGC = 0.6: (0.0477 + 0.1634) /
// 0.5023 = 0.420.
double inwardFlowingFraction(double U, double SHGC) {
    double exterior = rOs(U, SHGC);
    double capa = rLw(U);
    double interior = rIs(U, SHGC);
    return dividir(exterior + 0.5 * capa, exterior + capa + interior, "inward-flowing fraction");
}

double solarReflectances(double U, double SHGC) {
    double Tsol = determineLayerSolarTransmittance(U, SHGC);
    double fracInward = inwardFlowingFraction(U, SHGC);
    // Dividing the indirect gain by the inward share recovers the whole absorbed fraction; what is
    // neither transmitted nor absorbed is reflected. With the values above: 1 - 0.5243 - 0.0757 /
    // 0.420 = 0.296.
    return 1 - Tsol - dividir(SHGC - Tsol, fracInward, "solar reflectance");
}

// ---------------------------------------------------------------------------------------------------------------

double transmisionNormalizada(double U, double /*SHGC*/, double anguloIncidencia) {
    double c = std::cos(anguloIncidencia);
    double curvaC = cuartica(c, 0.771, -0.638, 1.576, 2.448, -0.00204);
    if (U >= 4.54) return curvaC;
    double curvaJ = cuartica(c, 3.744, -8.836, 6.018, 0.0847, 0.000483);
    if (U <= 3.41) return curvaJ;
    // Linear passage between the two curves, so there is no jump at either limit; U = 3.975 weighs
    // both equally. A NaN U-value fails all the comparisons and reaches the throw.
    if (U > 3.41 && U < 4.54) return curvaJ + (curvaC - curvaJ) / 1.13 * (U - 3.41);
    throw std::domain_error("U-value is not a number");
}

double reflexionNormalizada(double /*U*/, double SHGC, double anguloIncidencia) {
    double c = std::cos(anguloIncidencia);
    double curvaC = cuartica(c, 57.5, -165.0, 178.0, -88.8, 18.8);
    // The curves switch at 0.35 without a blend. The second comparison is not redundant: it lets a
    // NaN coefficient fall through to the throw.
    if (SHGC >= 0.35) return curvaC;
    if (SHGC < 0.35) return cuartica(c, 4.49, -12.7, 14.0, -7.5, 2.69);
    throw std::domain_error("solar heat gain coefficient is not a number");
}

// ---------------------------------------------------------------------------------------------------------------

const std::array<int, 12> diasCaracteristicosDeCadaMes = [] {
    using namespace std::chrono;
    constexpr unsigned diaDelMes[12] = {15, 14, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
    std::array<int, 12> dias{};
    // 2019 is not a leap year, which matches the 365-day formula of anguloDeclinacion: 14 February
    // is day 45 and 15 December day 349.
    for (unsigned m = 0; m < 12; ++m) dias[m] = diaDelAnno(year{2019} / month{m + 1} / day{diaDelMes[m]});
    return dias;
}();

// Must stay below diasCaracteristicosDeCadaMes: objects in one source file are initialised in
// order of definition, and this table reads that one.
const SerieMensual declinacionTipicasDeCadaMes = [] {
    SerieMensual d{};
    for (std::size_t m = 0; m < 12; ++m) d[m] = anguloDeclinacion(diasCaracteristicosDeCadaMes[m]);
    return d;
}();

// ---------------------------------------------------------------------------------------------------------------

SerieMensual factorSolarCalculado(double U, double g, const ArgsFactorSolar& a) {
    SerieMensual theta{}, RN{}, TN{}, resultado{};
    for (std::size_t m = 0; m < 12; ++m) {
        theta[m] = anguloIncidenciaRadiacionSolar({.latitud = a.latitud,
                                                   .declinacion = declinacionTipicasDeCadaMes[m],
                                                   .inclinacionSuperficie = a.inclinacionSuperficie,
                                                   .acimuth = a.anguloOrientacion,
                                                   .anguloHorario = a.anguloOrientacion});
    }
    for (std::size_t m = 0; m < 12; ++m) RN[m] = reflexionNormalizada(U, g, theta[m]);
    for (std::size_t m = 0; m < 12; ++m) TN[m] = transmisionNormalizada(U, g, theta[m]);
    // These three depend on U and g alone, so they are computed once for the twelve months.
    double transmisionSolar = determineLayerSolarTransmittance(U, g);
    double reflexionSolar = solarReflectances(U, g);
    double fracionFlujoCalorHaciaElInterior = inwardFlowingFraction(U, g);
    SerieMensual factores{};
    for (std::size_t m = 0; m < 12; ++m) {
        double tS = transmisionSolar * TN[m];
        double rS = reflexionSolar * RN[m];
        double absorcion = (1.0 - tS) - rS;
        // The scaled transmittance and reflectance can add up to more than 1, which would leave a
        // negative absorption; written this way, the test also turns NaN into 0.
        if (!(absorcion > 0.0)) absorcion = 0.0;
        double f = tS + absorcion * fracionFlujoCalorHaciaElInterior;
        // The factor never exceeds g, and a NaN factor also yields g because the comparison is
        // false. With U = 2, g = 0.6 and curve values of 0.8 and 1.5, f = 0.4194 + 0.1372 x 0.420
        // = 0.477, which is kept.
        factores[m] = f < g ? f : g;
    }
    SerieMensual amanecer{}, anochecer{};
    // Throws at latitudes where the sun does not rise or set on a typical day, so no month is
    // returned at all.
    for (std::size_t m = 0; m < 12; ++m) amanecer[m] = anguloAmanecer(a.latitud, declinacionTipicasDeCadaMes[m]);
    for (std::size_t m = 0; m < 12; ++m) anochecer[m] = anguloAnochecer(a.latitud, declinacionTipicasDeCadaMes[m]);
    for (std::size_t m = 0; m < 12; ++m) {
        bool deDia = a.anguloOrientacion > amanecer[m] && a.anguloOrientacion < anochecer[m];
        resultado[m] = deDia ? factores[m] : g;
    }
    return resultado;
}

// ---------------------------------------------------------------------------------------------------------------

std::vector<double> espaciado(const EspecEspaciado& e) {
    if (e.numero < 0) throw std::invalid_argument("number of values must not be negative");
    std::vector<double> v(static_cast<std::size_t>(e.numero));
    if (e.numero == 0) return v;
    // A single value has no interval, and the step below would divide by zero.
    if (e.numero == 1) {
        v[0] = e.primero;
        return v;
    }
    double paso = (e.ultimo - e.primero) / static_cast<double>(e.numero - 1);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i) * paso + e.primero;
    // Sets the end exactly, since the accumulated rounding of i x step could miss it. From 0 to 1
    // with 5 values, the step is 0.25.
    v.back() = e.ultimo;
    return v;
}

Malla2d npmap2d(const std::function<double(double, double)>& fun, const EspecEspaciado& x_spec,
                const EspecEspaciado& y_spec, bool doPrint, std::ostream* salida) {
    std::vector<double> xs = espaciado(x_spec), ys = espaciado(y_spec);
    // The stream is borrowed, with standard output used when none is given.
    std::ostream& out = salida ? *salida : std::cout;
    Malla2d malla;
    // Runs on across rows, so printed points are numbered 0 to points - 1 over the whole grid.
    std::size_t i = 0;
    // One row per y and one column per x, with x varying fastest. No y values give an empty grid;
    // no x values give empty rows. An exception from fun ends the call, leaving earlier printed
    // lines in the stream.
    for (double y : ys) {
        std::vector<double> filaX, filaY, filaZ;
        for (double x : xs) {
            double z = fun(x, y);
            if (doPrint) {
                out << '[' << i << ", " << numeros::textoMaquina(x) << ", " << numeros::textoMaquina(y) << ", "
                    << numeros::textoMaquina(z) << "]\n";
            }
            filaX.push_back(x);
            filaY.push_back(y);
            filaZ.push_back(z);
            ++i;
        }
        malla.X.push_back(std::move(filaX));
        malla.Y.push_back(std::move(filaY));
        malla.Z.push_back(std::move(filaZ));
    }
    return malla;
}

}  // namespace Tarvo::librerias::puenteAnfitrion::ISO52016::opticaSolar
