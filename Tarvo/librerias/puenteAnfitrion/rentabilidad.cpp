#include "Tarvo/librerias/puenteAnfitrion/rentabilidad.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tarvo::librerias::puenteAnfitrion::rentabilidad {
namespace {

// A measure set's cash flows as the net present value needs them at any rate: the escalated savings
// A·(1+e)^i of each whole year (they do not depend on the rate, so a scan computes them once) and the
// two terms that do not depend on the year.
struct Flujos {
    double inversion;
    double mantenimiento;  // M·L, the life as given
    std::vector<double> ahorros;
    int signoAhorros = 1;  // 1: every year >= 0, -1: every year <= 0 (finite), 0: mixed or not finite
};

Flujos flujos(double inversion, double ahorro, double incremento, double mantenimiento, double vida) {
    if (!std::isfinite(vida) || vida > vidaUtilMaxima) {
        throw ErrorArgumento("vidaUtil debe ser finita y no superar " + std::to_string(vidaUtilMaxima) +
                             " años: " + std::to_string(vida));
    }
    const struct {
        const char* nombre;
        double valor;
    } importes[] = {{"inversionInicial", inversion},
                    {"ahorroEconomicoAnual", ahorro},
                    {"tasaIncrementoPrecioEnergia", incremento},
                    {"costesMantenimientoAnual", mantenimiento}};
    for (const auto& [nombre, valor] : importes)
        if (!std::isfinite(valor)) throw ErrorArgumento(std::string(nombre) + " debe ser finito: " + std::to_string(valor));
    // Whole years: int(L + 1) - 1, never below zero.
    double anos = std::trunc(vida + 1.0) - 1.0;
    Flujos f{inversion, mantenimiento * vida, {}, 1};
    if (!std::isfinite(f.mantenimiento)) throw ErrorArgumento("el mantenimiento de toda la vida útil no es finito");
    bool positivos = true, negativos = true;
    const auto n = anos > 0.0 ? static_cast<std::size_t>(anos) : 0u;
    f.ahorros.reserve(n);
    for (std::size_t i = 1; i <= n; ++i) {
        const double a = ahorro == 0.0 ? 0.0 : ahorro * std::pow(1.0 + incremento, static_cast<double>(i));
        if (!std::isfinite(a)) {
            throw ErrorArgumento("el ahorro del año " + std::to_string(i) +
                                 " con el incremento del precio de la energía no es un número finito");
        }
        positivos = positivos && std::isfinite(a) && a >= 0.0;
        negativos = negativos && std::isfinite(a) && a <= 0.0;
        f.ahorros.push_back(a);
    }
    f.signoAhorros = positivos ? 1 : (negativos ? -1 : 0);
    return f;
}

double van(const Flujos& f, double tasa) {
    double ahorrosFuturos = 0.0;
    const double base = 1.0 + tasa;
    for (std::size_t i = 0; i < f.ahorros.size(); ++i) {
        double descuento = std::pow(base, static_cast<double>(i + 1));
        if (descuento == 0.0) throw ErrorDivisionPorCero("división por cero: (1 + tasaRetornoInversion) ** año es 0");
        ahorrosFuturos += f.ahorros[i] / descuento;
    }
    const double valor = (-f.inversion + ahorrosFuturos) - f.mantenimiento;
    if (!std::isfinite(valor)) {
        throw ErrorArgumento("el valor actual neto a la tasa " + std::to_string(tasa) + " no es un número finito");
    }
    return valor;
}

// One scan of rates lo + k·step, k = 0 … c − 1. tasaA is the last visited rate with a positive value
// before the first negative one (lo when there is none); when no rate is negative, tasaA is the last
// positive one of all the visited rates and tasaB is absent.
struct Barrido {
    double tasaA;
    std::optional<double> tasaB;
};

// The values of one scan, each computed at most once, and the terms of net present value it has evaluated:
// the scan stops with an error when they would pass terminosPorBarridoMaximos.
class ValoresBarrido {
public:
    ValoresBarrido(const Flujos& f, double lo, double step) : f_(f), lo_(lo), step_(step) {}
    double tasa(long k) const { return lo_ + static_cast<double>(k) * step_; }
    double operator()(long k) {
        for (const auto& [kk, v] : hechos_) {
            if (kk == k) return v;
        }
        const double v = evaluar(k);
        hechos_.emplace_back(k, v);
        return v;
    }
    // The value at rate k, computed now and not kept.
    double evaluar(long k) {
        terminos_ += std::max<double>(1.0, static_cast<double>(f_.ahorros.size()));  // no whole year counts as one
        if (terminos_ > terminosPorBarridoMaximos) {
            throw ErrorArgumento("el barrido ha evaluado demasiados términos del valor actual neto (más de " +
                                 std::to_string(terminosPorBarridoMaximos) + ") con una vida de " +
                                 std::to_string(f_.ahorros.size()) + " años");
        }
        return van(f_, tasa(k));
    }

private:
    const Flujos& f_;
    double lo_, step_;
    double terminos_ = 0.0;
    std::vector<std::pair<long, double>> hechos_;
};

// First k in [a, b) whose value satisfies `cumple`, or b, for a condition that is false and then true
// along the scan. Long scans first gallop from a (a rate of return is usually low in the range).
template <class Condicion>
long primeroQueCumple(ValoresBarrido& valor, long a, long b, Condicion cumple) {
    long bajo = a, alto = b;  // every k < bajo fails; alto satisfies it, or is b
    if (b - a > 64) {
        long k = a, salto = 1;
        while (true) {
            if (k > b - 1) k = b - 1;
            if (k < bajo) break;
            if (cumple(valor(k))) {
                alto = k;
                break;
            }
            bajo = k + 1;
            if (k == b - 1) break;
            k = a + salto;
            salto *= 2;
        }
    }
    while (bajo < alto) {
        const long m = bajo + (alto - bajo) / 2;
        if (cumple(valor(m))) alto = m;
        else bajo = m + 1;
    }
    return bajo;
}

Barrido barrer(const Flujos& f, double lo, double hi, double step) {
    if (!std::isfinite(step) || step <= 0.0) {
        throw ErrorArgumento("step debe ser un número positivo: " + std::to_string(step));
    }
    if (!std::isfinite(lo) || !std::isfinite(hi)) throw ErrorArgumento("tasaInicial y tasaFinal deben ser finitas");
    const double cuenta = std::ceil((hi - lo) / step);
    // Beyond 2^53 neighbouring indices of the range are no longer told apart.
    if (cuenta > 9007199254740992.0) {
        throw ErrorArgumento("el barrido visitaría demasiadas tasas: " + std::to_string(cuenta));
    }
    const long c = cuenta > 0.0 ? static_cast<long>(cuenta) : 0;
    ValoresBarrido valor(f, lo, step);
    Barrido r{lo, std::nullopt};
    if (c == 0) return r;

    // When every year's escalated saving has one sign, each discounted term moves one way as the rate
    // rises (1 + rate > 0), and floating-point rounding keeps that order as long as neighbouring rates
    // are far apart compared with the precision of pow. The value is then monotonic along the scan, and
    // a search gives the same answer as visiting every rate in turn.
    const double escala = 1.0 + std::fmax(std::fabs(lo), std::fabs(hi));
    const bool ordenado = f.signoAhorros != 0 && 1.0 + lo > 0.0 && std::isfinite(f.inversion) &&
                          std::isfinite(f.mantenimiento) && step >= 1e-6 * escala;
    // The lowest rate has the smallest 1 + rate: if any rate divides by zero, this one does.
    if (ordenado && 1.0 + lo < 1.0) valor(0);
    if (ordenado && f.signoAhorros > 0) {  // non-increasing
        const long negativo = primeroQueCumple(valor, 0, c, [](double v) { return v < 0.0; });
        long noPositivo = 0;
        if (negativo > 0) {
            noPositivo = valor(negativo - 1) > 0.0
                             ? negativo
                             : primeroQueCumple(valor, 0, negativo - 1, [](double v) { return !(v > 0.0); });
        }
        if (noPositivo > 0) r.tasaA = valor.tasa(noPositivo - 1);
        if (negativo < c) r.tasaB = valor.tasa(negativo);
        return r;
    }
    if (ordenado) {  // non-decreasing: negative at the first rate or never
        if (valor(0) < 0.0) {
            r.tasaB = lo;
        } else if (valor(c - 1) > 0.0) {
            r.tasaA = valor.tasa(c - 1);
        }
        return r;
    }
    // Rate by rate, each value computed once and not kept.
    for (long k = 0; k < c; ++k) {
        const double v = valor.evaluar(k);
        if (v > 0.0) r.tasaA = valor.tasa(k);
        if (v < 0.0) {
            r.tasaB = valor.tasa(k);
            return r;
        }
    }
    return r;
}

}  // namespace

double formulaVan(double inversionInicial, double ahorroEconomicoAnual, double tasaIncrementoPrecioEnergia,
                  double costesMantenimientoAnual, double tasaRetornoInversion, double vidaUtil) {
    return van(flujos(inversionInicial, ahorroEconomicoAnual, tasaIncrementoPrecioEnergia, costesMantenimientoAnual,
                      vidaUtil),
               tasaRetornoInversion);
}

double formulaVan(const ArgumentosVan& a) {
    return formulaVan(a.inversionInicial, a.ahorroEconomicoAnual, a.tasaIncrementoPrecioEnergia,
                      a.costesMantenimientoAnual, a.tasaRetornoInversion, a.vidaUtil);
}

ParTasas funcionTirAproximacion(double inversionInicial, double ahorroEconomicoAnual,
                                double tasaIncrementoPrecioEnergia, double costesMantenimientoAnual, double vidaUtil,
                                double tasaInicial, double tasaFinal, double step) {
    const Flujos f =
        flujos(inversionInicial, ahorroEconomicoAnual, tasaIncrementoPrecioEnergia, costesMantenimientoAnual, vidaUtil);
    const Barrido b = barrer(f, tasaInicial, tasaFinal, step);
    if (!b.tasaB) return {std::nullopt, std::nullopt};
    return {b.tasaA, b.tasaB};
}

ParTasas funcionTirAproximacion(const ArgumentosTirAproximacion& a) {
    return funcionTirAproximacion(a.inversionInicial, a.ahorroEconomicoAnual, a.tasaIncrementoPrecioEnergia,
                                  a.costesMantenimientoAnual, a.vidaUtil, a.tasaInicial, a.tasaFinal, a.step);
}

std::optional<double> tir(const std::vector<double>& arrayInversionInicial, double ahorroEconomicoAnual,
                          double tasaIncrementoPrecioEnergia, const std::vector<double>& arrayCostesMantenimientoAnual,
                          const std::vector<double>& arrayVidaUtil) {
    if (arrayVidaUtil.empty()) throw ErrorArgumento("arrayVidaUtil está vacía: no hay vida útil más longeva");
    double vidaMasLongeva = arrayVidaUtil.front();
    for (double v : arrayVidaUtil) {
        if (v > vidaMasLongeva) vidaMasLongeva = v;
    }
    double inversionTotal = 0.0;
    for (std::size_t i = 0; i < arrayInversionInicial.size() && i < arrayVidaUtil.size(); ++i) {
        if (arrayVidaUtil[i] == 0.0) throw ErrorDivisionPorCero("división por cero: vida útil 0 de la medida " + std::to_string(i));
        inversionTotal += arrayInversionInicial[i] * vidaMasLongeva / arrayVidaUtil[i];
    }
    double costesMantenimientoAnual = 0.0;
    for (double c : arrayCostesMantenimientoAnual) costesMantenimientoAnual += c;

    const Flujos f =
        flujos(inversionTotal, ahorroEconomicoAnual, tasaIncrementoPrecioEnergia, costesMantenimientoAnual, vidaMasLongeva);

    const Barrido primero = barrer(f, 0.0, 200.0, 0.1);
    if (!primero.tasaB) return std::nullopt;
    // A finer scan inside [a, b] never visits b itself (b's value is known to be negative). When it runs
    // out without a negative value, b closes the bracket. A bracket of one rate (negative already at the
    // lowest rate) has nothing to refine.
    auto refinar = [&](double a, double b, double step) -> std::optional<std::pair<double, double>> {
        const Barrido s = barrer(f, a, b, step);
        if (s.tasaB) return std::pair{s.tasaA, *s.tasaB};
        if (a < b) return std::pair{s.tasaA, b};
        return std::nullopt;
    };
    const auto segundo = refinar(primero.tasaA, *primero.tasaB, 0.01);
    if (!segundo) return std::nullopt;
    const auto tercero = refinar(segundo->first, segundo->second, 0.001);
    if (!tercero) return std::nullopt;
    const auto [tasaA3, tasaB3] = *tercero;
    const double vanA3 = van(f, tasaA3);
    const double vanB3 = van(f, tasaB3);
    return tasaA3 - ((tasaA3 - tasaB3) * vanA3) / (vanA3 - vanB3);
}

std::optional<double> tir(const ArgumentosTir& a) {
    return tir(a.arrayInversionInicial, a.ahorroEconomicoAnual, a.tasaIncrementoPrecioEnergia,
               a.arrayCostesMantenimientoAnual, a.arrayVidaUtil);
}

}  // namespace Tarvo::librerias::puenteAnfitrion::rentabilidad
