// Building blocks of the monthly energy-need method (EN ISO 13790 with the ISO 52016-1 intermittency
// corrections): coefficients, monthly transfers, gains, dynamics, utilisation and intermittency factors and the
// calculation set-points derived from hourly schedules. The monthly balance itself is composed by the caller.
//
// Conventions:
// - Monthly series: January at position 0. Energies in MJ (W x Ms), kWh only through `tokWh`; durations from
//   `diccPeridosTiempo`; time constants in hours; heat transfer coefficients in W/K; temperatures in °C.
// - Functions that walk several lists walk them in parallel from position 0 and stop at the end of the shortest;
//   every result is a new list and no argument is changed.
// - Functions with several defaulted arguments take an option struct, to be filled with designated initialisers:
//   `getTransferenciaTotalDeCalorPorTransmision({.htr = h, .thetaIntSet = consignas, .thetaExt = exteriores})`.
//   List members are spans: they view the caller's data for the duration of the call; an omitted list views the
//   module's default list, built once.
// - Where a calculation is undefined (division by zero, logarithm of a number that is not positive, a power or
//   exponential too large to represent) the function throws std::domain_error (std::overflow_error for the
//   overflows); no NaN or infinity is handed back in its place.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::librerias::puenteAnfitrion::ISO52016::metodoMensual {

using Serie = std::vector<double>;

// ---------------------------------------------------------------------------------------------------------------
// Periods, units and conversions

inline constexpr int minut = 60;                   // seconds per minute
inline constexpr double megaSeg = 60 * 0.000001;   // 5.9999999999999995e-05: 60 x megaSeg turns minutes into Ms

// The month table: twelve months, January first, then the whole year at position 12.
struct TablaPeriodos {
    std::array<const char*, 13> periodo;  // "Enero" … "Diciembre", "Anno"
    std::array<int, 13> dias;             // days (February always 28; 365 for the year)
    std::array<int, 13> horas;            // hours (days x 24; 8760 for the year)
    std::array<double, 13> t;             // duration in Ms: hours x minut x megaSeg, left to right
};

namespace detalle {
inline constexpr std::array<int, 13> diasMes{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 365};
constexpr TablaPeriodos construyeTablaPeriodos() {
    TablaPeriodos tabla{{"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                         "Octubre", "Noviembre", "Diciembre", "Anno"},
                        diasMes, {}, {}};
    for (std::size_t i = 0; i < 13; ++i) {
        tabla.horas[i] = tabla.dias[i] * 24;
        tabla.t[i] = tabla.horas[i] * minut * megaSeg;
    }
    return tabla;
}
}  // namespace detalle

// Durations in Ms: 2.6784 for a 31-day month, 2.4191999999999996 for February, 31.535999999999998 for the year
// (position 12; it is not the sum of the twelve months).
inline constexpr TablaPeriodos diccPeridosTiempo = detalle::construyeTablaPeriodos();

// Natural logarithm; throws std::domain_error for zero or a negative number.
double ln(double x);
// Exponential; throws std::overflow_error when the result cannot be represented.
double exp(double x);

// MJ to kWh: megaJulio / 3.6.
double tokWh(double megaJulio);

// ---------------------------------------------------------------------------------------------------------------
// Element records and climate of the calling driver (what the coefficient and solar functions read)

// Collecting-area record of an opaque element.
struct AreaCaptadoraOpaco {
    double areaC = 0.0;         // effective solar collecting area, m², the same for every month
    std::string orientacion;    // orientation value, passed to the climate; also compared with the type texts
    double superficie = 0.0;    // area, m²
    double Uc = 0.0;            // U-value, W/(m²K)
};

// Collecting-area record of a glazing.
struct AreaCaptadoraHueco {
    Serie listadoAreas;            // monthly effective collecting areas, m², January first
    std::string orientacion;       // orientation value, passed to the climate
    std::string huecoOLucernario;  // "Hueco" for a window; any other text is a skylight
    double Uc = 0.0;               // U-value, W/(m²K)
    double superficie = 0.0;       // area, m²
};

// An opaque element as the driver offers it. An area accessor that answers nothing or throws counts as absent.
class CerramientoIso {
public:
    virtual ~CerramientoIso() = default;
    virtual std::string getTipoCerramiento() const = 0;  // "Fachada", "Cubierta", "Suelo", "Partición Interior", "Medianera"
    virtual std::optional<double> superficieNeta() const { return std::nullopt; }  // m², preferred
    virtual std::optional<double> superficie() const { return std::nullopt; }      // m²
    virtual double uCorregida(double tI, double tE) const = 0;                       // W/(m²K) for one month
    virtual std::string orientacion() const = 0;                                     // "Suelo" for floors
    virtual AreaCaptadoraOpaco areaCaptadoraSolarEfectiva() const = 0;
};

// A glazed element as the driver offers it.
class HuecoIso {
public:
    virtual ~HuecoIso() = default;
    virtual double superficie() const = 0;                      // m²
    virtual double uCorregida(double tI, double tE) const = 0;  // W/(m²K) for one month
    virtual AreaCaptadoraHueco areaCaptadoraSolarEfectiva() const = 0;
};

// A linear thermal bridge.
struct PuenteTermicoIso {
    double longitud = 0.0;  // m
    double fi = 0.0;        // W/(m·K)
};

// The zone as the driver offers it. The glazing and thermal-bridge collections may be absent.
struct ProyectoIso {
    std::vector<std::shared_ptr<const CerramientoIso>> cerramientosIso;
    std::optional<std::vector<std::shared_ptr<const HuecoIso>>> huecosIso;
    std::optional<std::vector<PuenteTermicoIso>> puentesTermicosIso;
};

// The climate as the driver offers it: mean monthly irradiance (W/m², January first) on a surface of the given
// orientation.
class ClimaIso {
public:
    virtual ~ClimaIso() = default;
    virtual Serie radiacionPorOrientacion(const std::string& orientacionVADRO3) const = 0;
};

// ---------------------------------------------------------------------------------------------------------------
// Heat transfer coefficients (W/K)

struct ArgsHx {
    std::span<const double> listSuperficies = {};     // area (m²) or length (m) per element
    std::span<const Serie> listUCerramientos = {};    // monthly transmittances per element
    double btrx = 1.0;                                 // adjustment factor
};
// btrx x sum of area x U, month by month; the number of months is the shortest U list met (twelve at most).
Serie getHx(const ArgsHx& args = {});

struct ArgsHtrCerramientos {
    const ProyectoIso* p = nullptr;                    // required: throws std::invalid_argument without it
    std::string_view tipoCerramiento = "";
    std::span<const double> temperaturasInteriores = {};
    std::span<const double> temperaturasExteriores = {};
};
// Opaque elements of one type (exact text); twelve 0.0 when none has that type.
Serie getCoeficientesTransferenciaCalorPorTransmisionCerramientos(const ArgsHtrCerramientos& args = {});

struct ArgsHtrHuecos {
    const ProyectoIso* p = nullptr;
    std::span<const double> temperaturasInteriores = {};
    std::span<const double> temperaturasExteriores = {};
};
// All glazings; twelve 0.0 without a project or without a glazing collection.
Serie getCoeficientesTransferenciaCalorPorTransmisionHuecos(const ArgsHtrHuecos& args = {});

// Twelve equal values, sum of longitud x fi; twelve 0.0 without a project or without bridges.
Serie getCoeficientesTransferenciaCalorPorPuentesTermicos(const ProyectoIso* p = nullptr);

// 1211.224 x sum of flow (m³/s) x adjustment factor.
double getHve(std::span<const double> listadoCaudalesVentilacion = {},
              std::span<const double> listadoFactoresAjuste = {});

// ---------------------------------------------------------------------------------------------------------------
// Monthly transfers (MJ)

struct ArgsTransmision {
    std::span<const double> htr = {};          // W/K per month
    std::span<const double> thetaIntSet = {};  // °C per month
    std::span<const double> thetaExt = {};     // °C per month
};
// htr x (thetaIntSet - thetaExt) x t per month (the twelve monthly durations only); not clamped.
Serie getTransferenciaTotalDeCalorPorTransmision(const ArgsTransmision& args = {});

struct ArgsVentilacion {
    std::span<const double> hVe = {};          // W/K per month (a series, not one number)
    std::span<const double> thetaIntSet = {};
    std::span<const double> thetaExt = {};
};
Serie getTransferenciaTotalDeCalorPorVentilacion(const ArgsVentilacion& args = {});

// ---------------------------------------------------------------------------------------------------------------
// Internal gains (MJ): power x t; twelve 0.0 for an empty list; a 13th entry uses the year's duration.

Serie getTransferenciaDeCalorPorOcupacionSensible(std::span<const double> potenciaMediaMensual = {});
Serie getTransferenciaDeCalorPorIluminacion(std::span<const double> potenciaMediaMensual = {});

// ---------------------------------------------------------------------------------------------------------------
// Solar gains and sky radiation

struct ArgsRadiacionCielo {
    double FSky = 1.0;  // view factor to the sky
    double Uc = 0.9;    // W/(m²K)
    double Ac = 10.0;   // m²
};
// FSky x 0.0414 x Uc x Ac x 4.14 x 12.3, in W.
double potenciaPorRadiacionTermicaAlCielo(const ArgsRadiacionCielo& args = {});

struct ArgsAreaSolarOpaco {
    double absortividadSolar = 0.6;
    double rSe = 0.0414;  // m²K/W
    double Uc = 1.0;      // W/(m²K)
    double Ac = 10;       // m²
};
// absortividadSolar x rSe x Uc x Ac, in m².
double getAreaSolarEfectivaElementoOpaco(const ArgsAreaSolarOpaco& args = {});

// Monthly gains of the glazings, net of sky radiation (view factor 0.5 for "Hueco", 1.0 otherwise), MJ.
// Twelve zeros without a project or without a glazing collection.
Serie getTransferenciaDeCalorPorGananciasSolaresElementosAcristalados(const ProyectoIso* p = nullptr,
                                                                      const ClimaIso* clima = nullptr);
// Monthly gains of the opaque elements, MJ: floors (orientacion "Suelo") are left out; roofs use the view factor
// 1.0, facades 0.5; records whose orientation value is "Suelo", "Medianera" or "Partición Interior" add nothing.
// Throws std::invalid_argument without a project, and when an element reaches the climate and there is none.
Serie getTransferenciaDeCalorPorGananciasSolaresElementosOpacos(const ProyectoIso* p = nullptr,
                                                                const ClimaIso* clima = nullptr);
// The same gains under the five keys "Fachada", "Cubierta", "Suelo", "Partición Interior" and "Medianera".
std::map<std::string, Serie> getTransferenciaDeCalorPorGananciasSolaresPorTipoElementosOpacos(
    const ProyectoIso* p = nullptr, const ClimaIso* clima = nullptr);

// ---------------------------------------------------------------------------------------------------------------
// Heat capacity, time constant and utilisation

// superficie (m²) x capacity per area of the class ("Muy ligero", "Ligero", "Medio", "Pesado", "Muy pesado";
// any other text counts as "Medio"), J/K.
double getCapacidadCalorificaInterna(double superficie = 100.0, std::string_view clase = "Medio");

struct ArgsConstanteTiempo {
    double cm = 0.0;                       // J/K
    std::span<const double> hTradj = {};   // W/K per month
    std::span<const double> hVeadj = {};   // W/K per month
};
// (cm / 3600) / (hT + hV) per month, in hours; 8760 for a month whose sum is zero.
Serie getConstanteTiempoEdificio(const ArgsConstanteTiempo& args = {});

// 1.0 + tau / 15.0 per month.
Serie getAlfaH(std::span<const double> constanteDeTiempo = {});
Serie getAlfaC(std::span<const double> constanteDeTiempo = {});

// gains / transfer when the transfer is positive, else 0.
double getGammaHCalefaccion(double qHgn, double qHht);
double getGammaCRefrigeracion(double qCgn, double qCht);

// Utilisation factor of the gains (heating) and of the losses (cooling). Throws std::domain_error for a gamma that
// is not a number and where the general formula is undefined (zero denominator, zero to a negative power) or
// std::overflow_error where a power cannot be represented.
double factorUtilizacionGanaciasCalefaccion(double gammaH = 1.0, double alfaH = 1.0);
double factorUtilizacionGanaciasRefrigeracion(double gammaC = 1.0, double alfaC = 1.0);

// ---------------------------------------------------------------------------------------------------------------
// Intermittency reduction factors of EN 13790 (one month)

struct ArgsReductorCalefaccion {
    double constanteDeTiempo = 15.0;  // h
    double gammaH = 1.0;
    double fraccionHoras = 0.42;      // fraction of hours at the normal set-point, also the lower bound
};
// 1 - 3.0 x (15.0 / tau) x gammaH x (1 - fraccionHoras), bounded below by fraccionHoras and then above by 1.0.
// A time constant of 0 takes the limit of a vanishing time constant instead of dividing by zero: fraccionHoras
// when gammaH x (1 - fraccionHoras) > 0, otherwise 1.0 (then the two bounds).
double factorReductorCalefaccionIntermitente(const ArgsReductorCalefaccion& args = {});

struct ArgsReductorRefrigeracion {
    double constanteDeTiempo = 15.0;
    double gammaC = 1.0;
    double fraccionDias = 0.71;
};
double factorReductorRefrigeracionIntermitente(const ArgsReductorRefrigeracion& args = {});

// ---------------------------------------------------------------------------------------------------------------
// Intermittency corrections of ISO 52016-1 (lists: one entry per month; defaults are twelve equal values)

namespace porDefecto {
extern const std::array<double, 12> doce20, doce10, doce0, doce05, doce08, doce15, doce8, doce1;
}

struct ArgsConsignaReducida {
    std::span<const double> temperaturasConsigna = porDefecto::doce20;
    std::span<const double> temperaturasReducida = porDefecto::doce10;
    std::span<const double> temperaturasExteriores = porDefecto::doce0;
};
// (tR - tE) / (tC - tE); with tC <= tE: 1.0, or 0.0 when also tR <= tE.
Serie reduccionDelSaltoTermicoAdimensionalConsignaReducida(const ArgsConsignaReducida& args = {});

struct ArgsLibreOscilacion {
    std::span<const double> temperaturasConsigna = porDefecto::doce20;
    std::span<const double> gammasModoContinuo = porDefecto::doce05;
    std::span<const double> temperaturasExteriores = porDefecto::doce0;
};
// gamma bounded to [0, 1]; 1.0 when tC <= tE.
Serie reduccionDelSaltoTermicoAdimensionalLibreOscilacion(const ArgsLibreOscilacion& args = {});

struct ArgsTiempoRelativo {
    std::span<const double> deltaTSetpointReducido = porDefecto::doce05;
    std::span<const double> deltaTLibreOscilacion = porDefecto::doce08;
    std::span<const double> constanteDeTiempo = porDefecto::doce15;
    double tiempoConsignaReducida = 8.0;  // h
};
// Relative time until the reduced set-point is reached. Twelve 0.0 for a period of 0 h or less. Throws
// std::domain_error where dTSPR > dTLO and dTLO is 1 (division by zero) or above 1 (logarithm of a negative).
Serie tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida(const ArgsTiempoRelativo& args = {});

struct ArgsPeriodoReducido {
    std::span<const double> fHRedLow = porDefecto::doce05;
    std::span<const double> deltaTLibreOscilacion = porDefecto::doce05;
    std::span<const double> deltaTSetpointReducido = porDefecto::doce05;
    double tiempoConsignaReducida = 8.0;  // h
    std::span<const double> constanteDeTiempo = porDefecto::doce15;
};
// Mean relative temperature difference during the reduced period. Twelve 1.0 for a period of 0 h or less. Throws
// std::domain_error for a time constant of 0.
Serie reduccionDelSaltoTermicoAdimensionalDuranteElPeriodoReducido(const ArgsPeriodoReducido& args = {});

struct ArgsFactorReductor {
    std::span<const double> duracionPeriodoReducido = porDefecto::doce8;        // h
    std::span<const double> numeroVecesSeRepiteALaSemana = porDefecto::doce1;
    std::span<const double> deltaTPeriodoTemperaturaReducida = porDefecto::doce05;
};
// (1 - d x n / 168) + (d x n / 168) x deltaT, bounded above by 1.0.
Serie factorReductor(const ArgsFactorReductor& args = {});

// (1 - f) + f x 0.3 with f = duracion x n / 24 / 7; not bounded.
double coeficienteReductorFrioIntermitencia(double duracionReduccionFinDesemana = 48,
                                            double numeroVecesSeRepiteALaSemana = 1);

// ---------------------------------------------------------------------------------------------------------------
// Grouping of hourly and daily values

// Mean of each block of 24 values (a shorter last block is averaged on its own).
Serie agrupaValoresHorariosEnDias(std::span<const double> valoresHorarios);
// Twelve lists of the days of each month of a 365-day year; short series leave later months empty.
std::vector<Serie> agrupaValoresDiariosEnMeses(std::span<const double> valoresDiarios);

// ---------------------------------------------------------------------------------------------------------------
// Set-point runs and filters

using Racha = Serie;                    // consecutive hourly values, all at the set-point or none at it
using ListaRachas = std::vector<Racha>;

// Splits hourly values into alternating runs at and off the set-point. Throws std::invalid_argument when empty.
ListaRachas devuelveRachas(std::span<const double> listaValoresMensuales, double temperaturaConsignaCalefaccion);
// Joins runs into one list of hourly values.
Serie serializaListaRachas(const ListaRachas& listaEnRachas);
// Runs shorter than tau / 3.0 hours take the set-point; the result is split afresh. Throws on an empty list.
ListaRachas filtroModoB(const ListaRachas& listaEnRachas, double temperaturaConsigna, double constanteTiempoEdificio);
// Runs longer than 5.0 x tau hours whose mean lies more than 3 K from the set-point are dropped.
ListaRachas filtroModoA(const ListaRachas& listaEnRachas, double temperaturaConsigna, double constanteTiempoEdificio);
// Keeps runs whose mean is above the mean outdoor temperature.
ListaRachas filtroModoCalefaccion(const ListaRachas& listaEnRachas, double temperaturaExteriorMedia);
// Keeps runs whose mean is below the mean outdoor temperature + 30.
ListaRachas filtroModoRefrigeracion(const ListaRachas& listaEnRachas, double temperaturaExteriorMedia);
// Arithmetic mean; throws std::domain_error for an empty list.
double media(std::span<const double> lista);

// ---------------------------------------------------------------------------------------------------------------
// Monthly calculation set-points and fractions (one month of hourly set-points). The functions throw
// std::invalid_argument for an empty list.

double determinacionConsignaCalefaccionContinua(std::span<const double> listaValoresMensualesConsigna);
double determinacionConsignaRefrigeracionContinua(std::span<const double> listaValoresMensualesConsigna);
// Hours exactly at the greatest value / number of hours.
double determinacionFraccionHorasEnConsignaCalefaccion(std::span<const double> listaValoresMensualesConsigna);
// Days (slices of 24 from the first value) in which the smallest value occurs / (number of values / 24.0).
double determinacionFraccionDiasEnConsignaRefrigeracion(std::span<const double> listaValoresMensualesConsigna);

struct ArgsConsignaCalculo {
    std::span<const double> listaValoresMensualesConsigna = {};
    double constanteTiempoEdificio = 15;    // h
    double temperaturaExteriorMedia = 0.0;  // °C
};
// Runs, mode B, mode A, heating filter, mean of what remains; 0 when nothing remains.
double determinacionConsignaCalefaccionCalculo(const ArgsConsignaCalculo& args = {});
// Runs, mode B, mode A, cooling filter, mean of what remains; 100.0 when nothing remains.
double determinacionConsignaRefrigeracionCalculo(const ArgsConsignaCalculo& args = {});

}  // namespace Tarvo::librerias::puenteAnfitrion::ISO52016::metodoMensual
