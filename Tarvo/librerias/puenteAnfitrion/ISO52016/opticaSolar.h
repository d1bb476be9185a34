// Solar geometry and glazing optics of the monthly method: day of year, declination, sunrise and sunset hour
// angles, day length and incidence angle; the equivalent layer of the simple glazing model (a glazing known only
// by its U-value and g-value); the angular modifiers of its transmittance and reflectance; and the twelve monthly
// solar factors of a glazing (`factorSolarCalculado`).
//
// Angles are radians in and out. Azimuths and hour angles: 0 = south / solar noon, positive towards the west
// (afternoon), negative towards the east, ±π north. Angle defaults are written in degrees and converted once, when
// the module is loaded. Where a calculation is undefined (arc cosine outside [−1, 1] for sunrise and sunset,
// logarithm of a U that is not positive, division by zero) the function throws std::domain_error; no NaN or
// infinity is handed back in its place.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <iosfwd>
#include <vector>

namespace Tarvo::librerias::puenteAnfitrion::ISO52016::opticaSolar {

using SerieMensual = std::array<double, 12>;  // January first

// Angle defaults, in radians (converted from degrees at load).
namespace porDefecto {
extern const double latitud40, latitud45, latitud4041, declinacion0, declinacion20, inclinacion90, acimuth0,
    anguloHorario10;
}

// ---------------------------------------------------------------------------------------------------------------
// Solar geometry

// Day of the year of a civil date, 1 = 1 January (366 on 31 December of a leap year); a time of day is ignored.
// Throws std::invalid_argument for a date that does not exist.
int diaDelAnno(std::chrono::year_month_day fecha);
int diaDelAnno(std::chrono::local_seconds fecha);

// Declination: (−23.45° in radians) x cos(2π (nDia + 10) / 365.0).
double anguloDeclinacion(int nDia);

// Sunset hour angle arccos(−tan δ tan L), in [0, π]; throws std::domain_error where the sun does not rise or set.
double anguloAnochecer(double latitud = porDefecto::latitud40, double declinacion = porDefecto::declinacion0);
// Sunrise hour angle, −anguloAnochecer.
double anguloAmanecer(double latitud = porDefecto::latitud40, double declinacion = porDefecto::declinacion0);
// Length of the day in hours, 24 ωs / π.
double duracionDia(double latitud = porDefecto::latitud40, double declinacion = porDefecto::declinacion0);

struct ArgsIncidencia {
    double latitud = porDefecto::latitud45;
    double declinacion = porDefecto::declinacion20;
    double inclinacionSuperficie = porDefecto::inclinacion90;  // 0 = horizontal facing up, π/2 = vertical
    double acimuth = porDefecto::acimuth0;
    double anguloHorario = porDefecto::anguloHorario10;
};
// Angle between the beam and the surface normal, in [0, π] (above π/2 the sun is behind the surface). The cosine
// is clamped to [−1, 1] before the arc cosine, so rounding on valid input never makes the call fail.
double anguloIncidenciaRadiacionSolar(const ArgsIncidencia& args = {});

// ---------------------------------------------------------------------------------------------------------------
// Equivalent layer of the simple glazing model (U in W/m²K, SHGC as a fraction)

double rIw(double U);                                   // inside film resistance, winter, m²K/W
double rOw(double U);                                   // outside film resistance, winter, m²K/W
double rLw(double U);                                   // layer resistance without its films, m²K/W
double determineLayerThickness(double U);               // m
double determineLayerThermalConductivity(double U);     // W/mK
double determineLayerSolarTransmittance(double U, double SHGC);
double rIs(double U, double SHGC);                      // inside film resistance, summer, m²K/W
double rOs(double U, double SHGC);                      // outside film resistance, summer, m²K/W
double inwardFlowingFraction(double U, double SHGC);    // share of the absorbed radiation flowing inwards
double solarReflectances(double U, double SHGC);        // reflectance of either face at normal incidence

// ---------------------------------------------------------------------------------------------------------------
// Angular modifiers (curves C and J, quartic in the cosine of the incidence angle; not limited to 1)

// Curve C for U >= 4.54, curve J for U <= 3.41, blended linearly in between. Reads U and the angle only.
double transmisionNormalizada(double U, double SHGC, double anguloIncidencia);
// Curve C for SHGC >= 0.35, else curve J. Reads SHGC and the angle only.
double reflexionNormalizada(double U, double SHGC, double anguloIncidencia);

// ---------------------------------------------------------------------------------------------------------------
// Module tables: the characteristic day of each month of 2019 (the 15th; February the 14th; December the 15th,
// day 349) and the declination on that day.

extern const std::array<int, 12> diasCaracteristicosDeCadaMes;
extern const SerieMensual declinacionTipicasDeCadaMes;

// ---------------------------------------------------------------------------------------------------------------
// Monthly solar factors of a glazing

struct ArgsFactorSolar {
    double anguloOrientacion = porDefecto::acimuth0;              // azimuth of the glazing
    double inclinacionSuperficie = porDefecto::inclinacion90;     // tilt from the horizontal
    double latitud = porDefecto::latitud4041;                     // site latitude, north positive
};
// Twelve solar factors, none above g: each month the characteristic day at the hour angle equal to the azimuth;
// g where that hour angle does not lie strictly between sunrise and sunset.
SerieMensual factorSolarCalculado(double U, double g, const ArgsFactorSolar& args = {});

// ---------------------------------------------------------------------------------------------------------------
// Grid evaluator

// Evenly spaced values from `primero` to `ultimo`, both included, `numero` of them.
struct EspecEspaciado {
    double primero = 0.0;
    double ultimo = 0.0;
    long numero = 0;  // throws std::invalid_argument when negative
};

struct Malla2d {
    std::vector<std::vector<double>> X, Y, Z;  // one row per y value, one column per x value
};

// Evaluates fun(x, y) over the grid, y in the outer loop and x in the inner one; with `doPrint` each point is
// written to `salida` (standard output by default) as "[i, x, y, z]".
Malla2d npmap2d(const std::function<double(double, double)>& fun, const EspecEspaciado& x_spec,
                const EspecEspaciado& y_spec, bool doPrint = false, std::ostream* salida = nullptr);

// The same with a value handed unchanged to every call of fun as its third argument.
template <class Punto>
Malla2d npmap2d(const std::function<double(double, double, const Punto&)>& fun, const EspecEspaciado& x_spec,
                const EspecEspaciado& y_spec, bool doPrint, const Punto& puntoEvaluacion,
                std::ostream* salida = nullptr) {
    return npmap2d([&](double x, double y) { return fun(x, y, puntoEvaluacion); }, x_spec, y_spec, doPrint, salida);
}

// Evenly spaced values as `npmap2d` takes them.
std::vector<double> espaciado(const EspecEspaciado& spec);

}  // namespace Tarvo::librerias::puenteAnfitrion::ISO52016::opticaSolar
