#include "Tarvo/librerias/puenteAnfitrion/rentabilidad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace rt = Tarvo::librerias::puenteAnfitrion::rentabilidad;

namespace {

const double infD = std::numeric_limits<double>::infinity();
const double nanD = std::numeric_limits<double>::quiet_NaN();

// Independent reference: the net present value written out directly, and its root found by bisection.
double vanReferencia(double I, double A, double e, double M, double r, int anos) {
    double s = -I - M * anos;
    for (int i = 1; i <= anos; ++i) s += A * std::pow((1 + e) / (1 + r), i);
    return s;
}

std::optional<double> tirReferencia(double I, double A, double e, double M, int anos) {
    double lo = 0.0, hi = 200.0;
    if (vanReferencia(I, A, e, M, lo, anos) < 0 || vanReferencia(I, A, e, M, hi, anos) > 0) return std::nullopt;
    for (int k = 0; k < 200; ++k) {
        double m = 0.5 * (lo + hi);
        (vanReferencia(I, A, e, M, m, anos) > 0 ? lo : hi) = m;
    }
    return lo;
}

// The plain scan, rate after rate, as a reference for funcionTirAproximacion.
rt::ParTasas barridoReferencia(double I, double A, double e, double M, double L, double lo, double hi, double step) {
    double tasaA = lo;
    long c = static_cast<long>(std::ceil((hi - lo) / step));
    for (long k = 0; k < c; ++k) {
        double t = lo + static_cast<double>(k) * step;
        double v = rt::formulaVan(I, A, e, M, t, L);
        if (v > 0) tasaA = t;
        if (v < 0) return {tasaA, t};
    }
    return {std::nullopt, std::nullopt};
}

}  // namespace

TEST(Rentabilidad, ValorActualNeto) {
    EXPECT_EQ(rt::formulaVan(1000, 100, 0, 0, 0, 10), 0.0);
    EXPECT_NEAR(rt::formulaVan(1000, 100, 0.02, 10, 0.03, 10), -151.87257, 5e-6);
    EXPECT_EQ(rt::formulaVan(1000, 100, 0, 10, 0, 10.5), -105.0);
    EXPECT_EQ(rt::formulaVan(1000, 100, 0.05, 0, 0.1, 0), -1000.0);
    EXPECT_EQ(rt::formulaVan(1000, 100, 0, 10, 0, -2.5), -975.0);  // no year; -10 × -2.5 adds 25
    EXPECT_EQ(rt::formulaVan(1000, 100, 0, 0, 0, 0.9999), -1000.0);
    EXPECT_EQ(rt::formulaVan(), 0.0);
    EXPECT_EQ(rt::formulaVan({.inversionInicial = 1000, .ahorroEconomicoAnual = 100, .vidaUtil = 10}), 0.0);
    // First year already escalated once and discounted once.
    EXPECT_DOUBLE_EQ(rt::formulaVan(0, 100, 0.1, 0, 0.0, 1), 100 * 1.1);
    EXPECT_DOUBLE_EQ(rt::formulaVan(0, 100, 0.0, 0, 0.25, 1), 80.0);
}

TEST(Rentabilidad, ValorActualNetoEntradasErroneas) {
    EXPECT_THROW(rt::formulaVan(1000, 100, 0, 0, -1.0, 10), rt::ErrorDivisionPorCero);
    EXPECT_EQ(rt::formulaVan(1000, 100, 0, 0, -1.0, 0), -1000.0);  // no year, nothing divided
    for (double vida : {infD, -infD, nanD, 1000.5, 1e300}) {
        EXPECT_THROW(rt::formulaVan(1000, 100, 0, 0, 0.05, vida), rt::ErrorArgumento) << vida;
    }
    EXPECT_NO_THROW(rt::formulaVan(1000, 100, 0, 0, 0.05, 1000.0));

    // Inputs whose value is no finite number fail, never answer inf or nan.
    const struct {
        double I, A, e, M, r, L;
    } extremos[] = {
        {1000, 100, 1.5, 0, 0.05, 900},   // the saving escalates past what a double holds
        {1000, 100, 1.5, 0, 1.5, 900},    // ... even where the discount would have matched it
        {1000, -100, 1.5, 0, 0.05, 900},  {nanD, 100, 0, 0, 0.05, 10}, {infD, 100, 0, 0, 0.05, 10},
        {1000, infD, 0, 0, 0.05, 10},     {1000, 100, nanD, 0, 0.05, 10}, {1000, 100, 0, infD, 0.05, 10},
        {1000, 100, 0, 1e308, 0.05, 900}, {1000, 100, 0, 0, nanD, 10},   {1000, 1e308, 0, 0, -0.9, 10},
    };
    for (const auto& c : extremos) {
        EXPECT_THROW(rt::formulaVan(c.I, c.A, c.e, c.M, c.r, c.L), rt::ErrorArgumento)
            << c.I << " " << c.A << " " << c.e << " " << c.M << " " << c.r << " " << c.L;
    }
    EXPECT_EQ(rt::formulaVan(1000, 0, 1.5, 0, 0.05, 900), -1000.0);  // nothing saved grows to nothing
    EXPECT_THROW(rt::tir({1000}, 100, 1.5, {}, {900}), rt::ErrorArgumento);
    EXPECT_THROW(rt::tir({nanD}, 100, 0, {}, {10}), rt::ErrorArgumento);
}

TEST(Rentabilidad, AproximacionDeTasas) {
    struct Caso { double I, A, L, lo, hi, step; std::optional<double> a, b; } casos[] = {
        {1000, 100, 20, 0.0, 200.0, 0.1, 0.0, 0.1},
        {1000, 100, 20, 0.0, 0.1, 0.01, 0.07, 0.08},
        {1000, 50, 10, 0.0, 200.0, 0.1, 0.0, 0.0},            // negative at once: (lo, lo)
        {1000, 500, 10, 0.4, 0.5, 0.01, std::nullopt, std::nullopt},  // 0.40 … 0.49 all positive
        {-100, 0, 10, 0.0, 1.0, 0.1, std::nullopt, std::nullopt},     // never negative
        {1000, 100, 20, 0.5, 0.5, 0.1, std::nullopt, std::nullopt},   // no rate to visit
        {1000, 100, 20, 0.5, 0.2, 0.1, std::nullopt, std::nullopt},
        {1000, 100, 10, 0.0, 1.0, 0.1, std::nullopt, 0.1},            // value 0 at 0.0 is skipped
    };
    for (const auto& c : casos) {
        auto [a, b] = rt::funcionTirAproximacion(c.I, c.A, 0, 0, c.L, c.lo, c.hi, c.step);
        if (!c.b) {
            EXPECT_FALSE(a.has_value());
            EXPECT_FALSE(b.has_value());
            continue;
        }
        ASSERT_TRUE(b.has_value()) << c.I << " " << c.A << " " << c.lo;
        EXPECT_DOUBLE_EQ(*b, *c.b);
        if (c.a) EXPECT_DOUBLE_EQ(*a, *c.a);
        else EXPECT_EQ(*a, c.lo);  // no positive rate before the negative one
    }
    auto [a, b] = rt::funcionTirAproximacion(
        {.inversionInicial = 1000, .ahorroEconomicoAnual = 100, .vidaUtil = 20, .tasaInicial = 0.07, .tasaFinal = 0.08, .step = 0.001});
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(*a, 0.077, 1e-12);
    EXPECT_NEAR(*b, 0.078, 1e-12);
}

TEST(Rentabilidad, AproximacionIgualAlBarridoTasaATasa) {
    // Savings of every sign, price rises, maintenance and lives; the answer must be the one of the
    // plain rate-by-rate scan in every case.
    struct Caso { double I, A, e, M, L, lo, hi, step; } casos[] = {
        {1000, 100, 0, 0, 20, 0, 200, 0.1},     {1000, 100, 0.02, 10, 15, 0, 200, 0.1},
        {1, 199, 0, 0, 50, 0, 200, 0.1},        {1000, -100, 0, 0, 20, 0, 200, 0.1},
        {-1000, -100, 0, 0, 20, 0, 200, 0.1},   {1000, 100, -2.5, 0, 20, 0, 200, 0.1},
        {1000, 300, 0, 0, 7.5, -0.5, 3, 0.01},  {1000, 100, 0, 0, 20, -3, 1, 0.1},
        {2500, 300, 0, 0, 20, 0.1, 0.2, 0.01},  {0, 0, 0, 0, 20, 0, 1, 0.1},
        {-3000, -100, 0, 0, 20, 0, 200, 0.1},   {-2000, -100, 0, 0, 20, 0, 200, 0.1},
        {-1000, 100, -1.5, 0, 30, 0, 50, 0.1},  {1000, 100, 0, 0, 20, -0.5, 200, 0.1},
        {100, 150, 0, 0, 5, 0, 200, 0.1},
        {1000, 100, 0, 0, 20, 0.0770001, 0.0780001, 1e-7}, {1000, 100, 0, 0, 20, 0.0770001, 0.0780001, 2e-6},
    };
    for (const auto& c : casos) {
        auto esperado = barridoReferencia(c.I, c.A, c.e, c.M, c.L, c.lo, c.hi, c.step);
        auto obtenido = rt::funcionTirAproximacion(c.I, c.A, c.e, c.M, c.L, c.lo, c.hi, c.step);
        EXPECT_EQ(obtenido, esperado) << c.I << " " << c.A << " " << c.e << " " << c.L << " " << c.lo;
    }
}

TEST(Rentabilidad, RangoDeTasasSinAcumular) {
    // 0.4 + k·0.01 for k < ceil(9.999999999999998): 0.5 is not visited.
    auto [a, b] = rt::funcionTirAproximacion(1000, 500, 0, 0, 10, 0.4, 0.5, 0.01);
    EXPECT_FALSE(b.has_value());
    // ceil(10.000000000000009) = 11 rates: the last one is the upper end itself.
    const double lo = 0.14999999999999997, hi = 0.15999999999999998;
    ASSERT_EQ(std::ceil((hi - lo) / 0.001), 11.0);
    // One year, rate of return 0.1599999: only the eleventh rate is negative.
    auto [a2, b2] = rt::funcionTirAproximacion(1000, 1159.9999, 0, 0, 1, lo, hi, 0.001);
    ASSERT_TRUE(b2.has_value());
    EXPECT_EQ(*b2, lo + 10 * 0.001);
    EXPECT_EQ(*a2, lo + 9 * 0.001);
}

// A scan is limited by the terms of net present value it evaluates, not by the rates its range spans: a
// search over a wide range or a long life visits a handful of rates and is answered as the plain scan
// answers it; a scan that visits rate after rate stops with an error once its terms pass the limit.
TEST(Rentabilidad, AproximacionLimitadaPorLosTerminosEvaluados) {
    enum Esperado { comoElBarrido, ningunNegativo, rechazado };
    const struct {
        const char* nombre;
        double I, e, L, lo, hi, step;
        Esperado esperado = comoElBarrido;
    } casos[] = {
        {"2,000,000 rates of 20 years", 1000, 0, 20, 0, 2000, 0.001},
        {"2,000,001 rates of 20 years", 1000, 0, 20, 0, 2000.001, 0.001},
        {"100,000 rates of 401 years", 1000, 0, 401, 0, 100, 0.001},
        {"40,000 rates of 1000 years", 1000, 0, 1000, 0, 1, 0.000025},
        {"40,001 rates of 1000 years", 1000, 0, 1000, 0, 40001, 1},
        {"no whole year, 40,000,001 rates", 1000, 0, 0.5, 0, 40000001, 1},
        // Savings of both signs are scanned rate by rate; a gain keeps every value positive.
        {"40,000 rates of 1000 years visited", -1e6, -1.5, 1000, 0, 40000, 1, ningunNegativo},
        {"40,001 rates of 1000 years visited", -1e6, -1.5, 1000, 0, 40001, 1, rechazado},
        // A step finer than a millionth of 1 + the bounds is visited rate by rate even when the value falls.
        {"3,000,000 rates of 20 years visited", -1000, 0, 20, 0, 30, 1e-5, rechazado},
        {"750,000 rates of 401 years searched", -1000, 0, 401, 0, 30, 4e-5, ningunNegativo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto barrido = [&] { return rt::funcionTirAproximacion(c.I, 100, c.e, 0, c.L, c.lo, c.hi, c.step); };
        if (c.esperado == rechazado) EXPECT_THROW(barrido(), rt::ErrorArgumento);
        else if (c.esperado == ningunNegativo) EXPECT_EQ(barrido(), rt::ParTasas());
        else EXPECT_EQ(barrido(), barridoReferencia(c.I, 100, c.e, 0, c.L, c.lo, c.hi, c.step));
    }
}

TEST(Rentabilidad, AproximacionEntradasErroneas) {
    for (double step : {0.0, -0.1, nanD, infD}) {
        EXPECT_THROW(rt::funcionTirAproximacion(1000, 100, 0, 0, 20, 0, 1, step), rt::ErrorArgumento) << step;
    }
    EXPECT_THROW(rt::funcionTirAproximacion(1000, 100, 0, 0, 20, 0, 1, 1e-300), rt::ErrorArgumento);
    EXPECT_THROW(rt::funcionTirAproximacion(1000, 100, 0, 0, 20, 0, infD, 0.1), rt::ErrorArgumento);
    EXPECT_THROW(rt::funcionTirAproximacion(1000, 100, 0, 0, 20, nanD, 1, 0.1), rt::ErrorArgumento);
    EXPECT_THROW(rt::funcionTirAproximacion(1000, 100, 0, 0, infD, 0, 1, 0.1), rt::ErrorArgumento);
    EXPECT_THROW(rt::funcionTirAproximacion(1000, 100, 0, 0, 20, -1.0, 1, 0.1), rt::ErrorDivisionPorCero);
}

TEST(Rentabilidad, TasaInternaDeRetornoValoresDeReferencia) {
    auto t = rt::tir({1000}, 100, 0, {}, {20});
    ASSERT_TRUE(t);
    EXPECT_NEAR(*t, 0.077548, 5e-7);
    auto t2 = rt::tir({1000, 500}, 300, 0, {}, {10, 20});
    ASSERT_TRUE(t2);
    EXPECT_NEAR(*t2, 0.103157, 5e-7);
    EXPECT_EQ(t2, rt::tir({2500}, 300, 0, {}, {20}));  // 1000 over 10 years counts twice in 20
    auto t3 = rt::tir({1000}, 500, 0, {}, {10});   // the finer scan closes on the bracket's upper end
    ASSERT_TRUE(t3);
    EXPECT_NEAR(*t3, 0.4907, 1e-4);
    EXPECT_EQ(rt::tir({.arrayInversionInicial = {1000}, .ahorroEconomicoAnual = 100, .arrayVidaUtil = {20}}), t);
}

TEST(Rentabilidad, TasaInternaDeRetornoAusente) {
    EXPECT_FALSE(rt::tir({1000}, 50, 0, {}, {10}));    // negative at rate 0
    EXPECT_FALSE(rt::tir({-100}, 0, 0, {}, {10}));     // positive at every rate
    EXPECT_FALSE(rt::tir({0}, 0, 0, {}, {10}));        // 0 at every rate
    EXPECT_FALSE(rt::tir({1000}, 100, 0, {60}, {20})); // maintenance eats the saving
    EXPECT_FALSE(rt::tir({1000}, 100, 0, {}, {0.5}));  // no whole year of savings
}

TEST(Rentabilidad, TasaInternaDeRetornoListas) {
    // Only the pairs up to the shorter list count; the longest life is over every entry.
    EXPECT_EQ(rt::tir({1000, 99999}, 300, 0, {}, {10}), rt::tir({1000}, 300, 0, {}, {10}));
    EXPECT_EQ(rt::tir({1000}, 300, 0, {}, {10, 20}), rt::tir({2000}, 300, 0, {}, {20}));
    EXPECT_EQ(rt::tir({1000}, 300, 0, {10, 15}, {20}), rt::tir({1000}, 300, 0, {25}, {20}));
    EXPECT_THROW(rt::tir(), rt::ErrorArgumento);
    EXPECT_THROW(rt::tir({1000}, 100, 0, {}, {}), rt::ErrorArgumento);
    EXPECT_THROW(rt::tir({1000, 500}, 100, 0, {}, {10, 0}), rt::ErrorDivisionPorCero);
    EXPECT_NO_THROW(rt::tir({1000}, 100, 0, {}, {10, 0}));  // the life of 0 is not paired
    EXPECT_THROW(rt::tir({1000}, 100, 0, {}, {infD}), rt::ErrorArgumento);
    EXPECT_THROW(rt::tir({1000}, 100, 0, {}, {5000}), rt::ErrorArgumento);
}

TEST(Rentabilidad, TasaInternaDeRetornoFrenteABiseccion) {
    struct Caso { double I, A, e, M; int L; } casos[] = {
        {1000, 100, 0, 0, 20},   {1000, 500, 0, 0, 10},   {2500, 300, 0, 0, 20},  {1000, 200, 0.03, 0, 15},
        {5000, 800, 0.02, 50, 25}, {100, 150, 0, 0, 5},   {1000, 1200, 0, 0, 1},  {1000, 1300, 0, 0, 1},
        {1, 199, 0, 0, 50},      {1, 150, 0, 0, 50},      {1000, 110, 0.05, 5, 40}, {8000, 1000, -0.01, 0, 30},
        {1000, 2000, 0.1, 0, 3}, {1000, 1001, 0, 0, 1},
    };
    for (const auto& c : casos) {
        auto esperado = tirReferencia(c.I, c.A, c.e, c.M, c.L);
        auto obtenido = rt::tir({c.I}, c.A, c.e, {c.M}, {static_cast<double>(c.L)});
        ASSERT_EQ(obtenido.has_value(), esperado.has_value()) << c.I << " " << c.A << " " << c.L;
        if (esperado) {
            EXPECT_NEAR(*obtenido, *esperado, 2e-5 * (1 + *esperado)) << c.I << " " << c.A << " " << c.L;
        }
    }
    // A grid of measures: every rate that exists is found.
    int comparados = 0;
    for (double A = 60; A < 3000; A += 37) {
        for (int L = 1; L <= 40; L += 3) {
            auto esperado = tirReferencia(1000, A, 0, 0, L);
            auto obtenido = rt::tir({1000}, A, 0, {}, {static_cast<double>(L)});
            ASSERT_EQ(obtenido.has_value(), esperado.has_value()) << A << " " << L;
            if (!esperado) continue;
            ++comparados;
            EXPECT_NEAR(*obtenido, *esperado, 2e-5 * (1 + *esperado)) << A << " " << L;
        }
    }
    EXPECT_GT(comparados, 900);
}
