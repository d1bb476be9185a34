// Economic figures of an improvement measure set: net present value over its life and internal rate of
// return. Amounts in one money unit of the caller's choosing; rates as fractions per year (0.03 = 3 %);
// lives in years.
#pragma once

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tarvo::librerias::puenteAnfitrion::rentabilidad {

// Longest useful life accepted (years). A non-finite or longer life is an error, not a near-endless sum.
inline constexpr double vidaUtilMaxima = 1000.0;
// Most work one scan may do: the terms of net present value it evaluates, one per whole year of the life at
// each rate it visits (a life of no whole year counting as one). A scan that reaches more (a tiny step, a
// huge range visited rate by rate) stops with an error rather than running on. Measured on the development
// machine (15 cores, shared with other builds): about 40 million terms a second, so a scan stops within
// about a second: 2,000,000 rates of a 20-year life, 40,000 rates of the longest life. A scan whose value
// falls with the rate (every year's saving of one sign, all rates above -1) searches its range and visits a
// handful of its rates when its step is at least a millionth of 1 + the larger of |tasaInicial| and
// |tasaFinal| (so a range of under a million rates); a finer step goes rate by rate like any other scan
// (a step of 1e-5 over 0 to 30 is 3,000,000 rates: at a 20-year life, a value that stays positive reaches
// the limit).
inline constexpr double terminosPorBarridoMaximos = 40000000.0;

// Bad input: a non-finite or too long life, a non-finite amount or rate, savings that escalate beyond
// what a double holds, a net present value that is no finite number, a non-positive or non-finite step,
// non-finite scan bounds, a scan that evaluates more terms than terminosPorBarridoMaximos, an empty list of
// lives.
struct ErrorArgumento : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
// A division by zero: a rate of exactly -1 with at least one year, or a life of 0 paired with an investment.
struct ErrorDivisionPorCero : std::domain_error {
    using std::domain_error::domain_error;
};

// The arguments by name (designated initialisers: formulaVan({.inversionInicial = 1000, ...})).
struct ArgumentosVan {
    double inversionInicial = 0.0;
    double ahorroEconomicoAnual = 0.0;
    double tasaIncrementoPrecioEnergia = 0.0;
    double costesMantenimientoAnual = 0.0;
    double tasaRetornoInversion = 0.0;
    double vidaUtil = 0.0;
};
struct ArgumentosTirAproximacion {
    double inversionInicial = 0.0;
    double ahorroEconomicoAnual = 0.0;
    double tasaIncrementoPrecioEnergia = 0.0;
    double costesMantenimientoAnual = 0.0;
    double vidaUtil = 0.0;
    double tasaInicial = 0.0;
    double tasaFinal = 1.0;
    double step = 0.1;
};
struct ArgumentosTir {
    std::vector<double> arrayInversionInicial = {};
    double ahorroEconomicoAnual = 0.0;
    double tasaIncrementoPrecioEnergia = 0.0;
    std::vector<double> arrayCostesMantenimientoAnual = {};
    std::vector<double> arrayVidaUtil = {};
};

// Net present value: -I + sum over the whole years i = 1..n of A·(1+e)^i / (1+r)^i, minus M·L, where n is
// the whole part of the life (0 for a negative life) and the maintenance counts the life as given.
double formulaVan(double inversionInicial = 0.0, double ahorroEconomicoAnual = 0.0,
                  double tasaIncrementoPrecioEnergia = 0.0, double costesMantenimientoAnual = 0.0,
                  double tasaRetornoInversion = 0.0, double vidaUtil = 0.0);
double formulaVan(const ArgumentosVan& a);

// Pair of rates (tasaA, tasaB): the scan visits tasaInicial + k·step for k = 0 … ceil((tasaFinal −
// tasaInicial)/step) − 1; tasaB is the first rate whose net present value is negative, tasaA the last
// visited rate before it whose value is positive (tasaInicial when there is none). Both absent when no
// visited rate has a negative value.
using ParTasas = std::pair<std::optional<double>, std::optional<double>>;
ParTasas funcionTirAproximacion(double inversionInicial = 0.0, double ahorroEconomicoAnual = 0.0,
                                double tasaIncrementoPrecioEnergia = 0.0, double costesMantenimientoAnual = 0.0,
                                double vidaUtil = 0.0, double tasaInicial = 0.0, double tasaFinal = 1.0,
                                double step = 0.1);
ParTasas funcionTirAproximacion(const ArgumentosTirAproximacion& a);

// Internal rate of return of a set of measures, each with its investment and life (paired position by
// position; each investment scaled by longest life / own life) and the summed yearly maintenance:
// scans of 0.1 over [0, 200), 0.01 and 0.001 inside the bracket found, then linear interpolation.
// Absent when the value at rate 0 is already negative or no rate below 200 has a negative value.
std::optional<double> tir(const std::vector<double>& arrayInversionInicial = {}, double ahorroEconomicoAnual = 0.0,
                          double tasaIncrementoPrecioEnergia = 0.0,
                          const std::vector<double>& arrayCostesMantenimientoAnual = {},
                          const std::vector<double>& arrayVidaUtil = {});
std::optional<double> tir(const ArgumentosTir& a);

}  // namespace Tarvo::librerias::puenteAnfitrion::rentabilidad
