/*
 * Checks how a month of hourly set-points is reduced to the single value used in the calculation.
 * The hours are split into runs at or away from the continuous set-point, short set-backs are
 * absorbed into it, and long, distant ones are dropped as intermittency. Runs that the outdoor
 * temperature makes pointless are dropped next, and the remaining hours are averaged. The first
 * tests fix each step and its limits, the middle ones work out whole results by hand, and the last
 * compares the direct functions with the chain of steps on generated schedules.
 */
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/metodoMensual.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace mm = Tarvo::librerias::puenteAnfitrion::ISO52016::metodoMensual;
using mm::ListaRachas;
using mm::Serie;

namespace {
// Expands pairs of value and hours: {{20, 2}, {16, 1}} gives 20, 20, 16. Counts must not be
// negative, since the cast would turn them into huge sizes.
Serie repite(std::initializer_list<std::pair<double, int>> tramos) {
    Serie s;
    for (auto [v, n] : tramos) s.insert(s.end(), static_cast<std::size_t>(n), v);
    return s;
}
}  // namespace

TEST(Rachas, DivisionEnRachas) {
    // A run breaks where the hours reach or leave the set-point 20, not at every change of value:
    // 17, 17, 15, 15 is one run.
    struct Caso { Serie valores; ListaRachas rachas; } casos[] = {
        {{20, 20, 20, 17, 17, 15, 15, 20, 20}, {{20, 20, 20}, {17, 17, 15, 15}, {20, 20}}},
        {{20, 17, 12, 20}, {{20}, {17, 12}, {20}}},
        {{17, 20}, {{17}, {20}}},
        {{18, 18, 18}, {{18, 18, 18}}},
        {{20, 20}, {{20, 20}}},
        {{5}, {{5}}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(mm::devuelveRachas(c.valores, 20), c.rachas);
        // Joining the runs gives back the original hours, so splitting loses nothing and keeps the
        // order.
        EXPECT_EQ(mm::serializaListaRachas(c.rachas), c.valores);
    }
    EXPECT_THROW(mm::devuelveRachas(Serie{}, 20), std::invalid_argument);
    // Joining no runs is valid, because the filters may drop them all. The mean of nothing throws,
    // so callers have to test for an empty list first.
    EXPECT_TRUE(mm::serializaListaRachas({}).empty());
    EXPECT_EQ(mm::media(Serie{20, 21}), 20.5);
    EXPECT_EQ(mm::media(Serie{1, 2}), 1.5);
    EXPECT_THROW(mm::media(Serie{}), std::domain_error);
}

TEST(Rachas, ModoB) {
    ListaRachas rachas{{20, 20}, {17}, {20, 20}, {15, 15, 15, 15, 15, 15}, {20}};
    // The threshold is a third of the time constant, 15 / 3 = 5 hours. The single hour at 17 is
    // raised to 20 and merges with its neighbours into 2 + 1 + 2 = 5 hours; the six hours at 15
    // stay.
    EXPECT_EQ(mm::filtroModoB(rachas, 20, 15), (ListaRachas{{20, 20, 20, 20, 20}, {15, 15, 15, 15, 15, 15}, {20}}));
    EXPECT_EQ(mm::filtroModoB(rachas, 20, 3), rachas);  // threshold 1.0 hour: nothing is shorter
    // The threshold is now about 33 hours, so every set-back is absorbed and one run of 12 hours
    // remains.
    EXPECT_EQ(mm::filtroModoB(rachas, 20, 100), (ListaRachas{Serie(12, 20)}));
    // 4 hours are absorbed with the 5.0-hour threshold, 5 hours stay.
    EXPECT_EQ(mm::filtroModoB({{20}, {16, 16, 16, 16}, {20}}, 20, 15), (ListaRachas{Serie(6, 20)}));
    EXPECT_EQ(mm::filtroModoB({{20}, Serie(5, 16), {20}}, 20, 15).size(), 3u);
    EXPECT_THROW(mm::filtroModoB({}, 20, 15), std::invalid_argument);
}

TEST(Rachas, ModoAYFiltrosDeApagado) {
    ListaRachas seis{Serie(6, 15)}, lejos18{Serie(6, 18)}, cinco{Serie(5, 0)};
    // A run is dropped only when it is both longer than 5 x tau and more than 3 K from the
    // set-point: here 6 hours against 5, and 5 K.
    EXPECT_TRUE(mm::filtroModoA(seis, 20, 1).empty());
    EXPECT_EQ(mm::filtroModoA(lejos18, 20, 1), lejos18);
    EXPECT_EQ(mm::filtroModoA(cinco, 20, 1), cinco);               // exactly 5 x tau stays
    EXPECT_EQ(mm::filtroModoA({Serie(6, 17)}, 20, 1).size(), 1u);  // exactly 3 K stays
    // With tau 0 any length is too long, so distance alone decides: 15 goes, and 20, at the
    // set-point, stays.
    EXPECT_TRUE(mm::filtroModoA({{15}}, 20, 0).empty());
    EXPECT_EQ(mm::filtroModoA({{20}}, 20, 0).size(), 1u);

    ListaRachas r{{10, 10}, {12}, {9}};
    // Heating keeps only runs warmer than outdoors. At 10 degrees outside, the run at exactly 10
    // goes as well as the one at 9.
    EXPECT_EQ(mm::filtroModoCalefaccion(r, 10), (ListaRachas{{12}}));
    EXPECT_EQ(mm::filtroModoRefrigeracion(r, -20), (ListaRachas{{9}}));  // 10 = -20 + 30 is dropped
    EXPECT_TRUE(mm::filtroModoCalefaccion(r, 50).empty());
}

TEST(Consignas, ContinuasYFracciones) {
    Serie lista = repite({{20, 496}, {16, 248}});
    // The continuous set-point is the highest value for heating and the lowest for cooling.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionContinua(lista), 20);
    EXPECT_EQ(mm::determinacionConsignaRefrigeracionContinua(lista), 16);
    EXPECT_EQ(mm::determinacionFraccionHorasEnConsignaCalefaccion(lista), 496.0 / 744.0);
    EXPECT_EQ(mm::determinacionFraccionHorasEnConsignaCalefaccion(repite({{20, 1}, {19.9, 1}})), 0.5);
    // One hour at the set-point makes its whole day count: one day of two.
    EXPECT_EQ(mm::determinacionFraccionDiasEnConsignaRefrigeracion(repite({{25, 1}, {30, 47}})), 0.5);
    // Days are counted in blocks of 24 hours but divided by the exact length: one day over 30 / 24
    // = 1.25 gives 0.8.
    EXPECT_EQ(mm::determinacionFraccionDiasEnConsignaRefrigeracion(repite({{30, 24}, {25, 1}, {30, 5}})), 0.8);
    // Both the full day and the started one contain the set-point, so 2 / 1.25 = 1.6: the fraction
    // is not capped at 1.
    EXPECT_EQ(mm::determinacionFraccionDiasEnConsignaRefrigeracion(repite({{25, 1}, {30, 23}, {25, 6}})), 1.6);
    EXPECT_EQ(mm::determinacionFraccionDiasEnConsignaRefrigeracion(Serie(48, 24.0)), 1.0);
    for (auto f : {mm::determinacionConsignaCalefaccionContinua, mm::determinacionConsignaRefrigeracionContinua,
                   mm::determinacionFraccionHorasEnConsignaCalefaccion, mm::determinacionFraccionDiasEnConsignaRefrigeracion}) {
        EXPECT_THROW(f(Serie{}), std::invalid_argument);
    }
    EXPECT_THROW(mm::determinacionConsignaCalefaccionCalculo(), std::invalid_argument);
    EXPECT_THROW(mm::determinacionConsignaRefrigeracionCalculo(), std::invalid_argument);
}

TEST(Consignas, CalculoValoresTrabajados) {
    Serie calefaccion{20, 20, 18, 20, 20, 16, 16, 16, 20, 20};
    // With tau 6 the threshold is 2 hours: the hour at 18 counts as 20 and the three at 16 stay,
    // so (7 x 20 + 3 x 16) / 10 = 18.8.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo(
                  {.listaValoresMensualesConsigna = calefaccion, .constanteTiempoEdificio = 6, .temperaturaExteriorMedia = 10.0}),
              18.8);
    // At 17 degrees outside, the run at 16 needs no heating and drops out, leaving only hours at
    // 20.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo(
                  {.listaValoresMensualesConsigna = calefaccion, .constanteTiempoEdificio = 6, .temperaturaExteriorMedia = 17.0}),
              20.0);
    Serie refrigeracion = repite({{25, 8}, {100, 16}, {25, 8}, {100, 16}});
    // Runs at 100 reach the cooling limit, 20 + 30 = 50, and are dropped, so they do not pull up
    // the mean.
    EXPECT_EQ(mm::determinacionConsignaRefrigeracionCalculo(
                  {.listaValoresMensualesConsigna = refrigeracion, .temperaturaExteriorMedia = 20.0}),
              25.0);
    Serie apagado(24, 100.0);
    // Every hour is dropped here, and cooling then answers 100, where heating would answer 0.
    EXPECT_EQ(mm::determinacionConsignaRefrigeracionCalculo({.listaValoresMensualesConsigna = apagado, .temperaturaExteriorMedia = 20.0}),
              100.0);
}

TEST(Consignas, CalculoCasosLimite) {
    Serie constante(744, 21.0);
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo({.listaValoresMensualesConsigna = constante, .temperaturaExteriorMedia = 5.0}), 21.0);
    // A set-point equal to the outdoor temperature already counts as needing no heating, so
    // nothing remains.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo({.listaValoresMensualesConsigna = constante, .temperaturaExteriorMedia = 21.0}), 0);
    EXPECT_EQ(mm::determinacionConsignaRefrigeracionCalculo({.listaValoresMensualesConsigna = constante, .temperaturaExteriorMedia = 5.0}), 21.0);
    // The limit is -9 + 30 = 21, exactly the set-point, and a run at the limit is dropped.
    EXPECT_EQ(mm::determinacionConsignaRefrigeracionCalculo({.listaValoresMensualesConsigna = constante, .temperaturaExteriorMedia = -9.0}), 100.0);
    EXPECT_EQ(mm::determinacionFraccionHorasEnConsignaCalefaccion(constante), 1.0);
    EXPECT_EQ(mm::determinacionFraccionDiasEnConsignaRefrigeracion(constante), 1.0);

    // Default time constant 15 h: a 4-hour set-back counts at the set-point, a 5-hour one at its own values.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo({.listaValoresMensualesConsigna = repite({{20, 10}, {16, 4}, {20, 10}})}), 20.0);
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo({.listaValoresMensualesConsigna = repite({{20, 10}, {16, 5}, {20, 10}})}),
              (20.0 * 20 + 16.0 * 5) / 25);
    // 75 hours are never removed by mode A; 76 hours more than 3 K away are.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo({.listaValoresMensualesConsigna = repite({{20, 25}, {10, 75}})}),
              (20.0 * 25 + 10.0 * 75) / 100);
    // 76 hours exceed 5 x 15 = 75 and lie 10 K away, so only the hours at 20 are averaged.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo({.listaValoresMensualesConsigna = repite({{20, 24}, {10, 76}})}), 20.0);
    // The same 76 hours at 17 are exactly 3 K away and therefore stay in the mean.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo({.listaValoresMensualesConsigna = repite({{20, 24}, {17, 76}})}),
              (20.0 * 24 + 17.0 * 76) / 100);
    // Everything removed as intermittency and switch-off: 0 for heating.
    EXPECT_EQ(mm::determinacionConsignaCalefaccionCalculo(
                  {.listaValoresMensualesConsigna = repite({{20, 24}, {10, 100}}), .temperaturaExteriorMedia = 25.0}),
              0);
}

TEST(Consignas, CalculoIgualALaCadenaDeRachasYFiltros) {
    // Random monthly schedules with set-backs, switch-offs and odd values, over several time constants and
    // outdoor temperatures: the calculation set-points equal the explicit chain of runs and filters, bit for bit.
    std::uint32_t semilla = 12345;
    // The seed is fixed, so a build generates the same schedules on each run and a failing case
    // can be repeated. Unsigned arithmetic wraps by definition, and the shift discards the low
    // bits, which repeat soonest in this kind of generator.
    auto aleatorio = [&](std::uint32_t n) {
        semilla = semilla * 1664525u + 1013904223u;
        return (semilla >> 8) % n;
    };
    // 20 is listed three times to make it more frequent. The index drawn below must match the
    // eleven entries.
    const double valores[] = {20, 20, 20, 18, 16, 15.5, 10, 25, 26, 28, 100};
    for (int caso = 0; caso < 300; ++caso) {
        Serie lista;
        std::size_t horas = 24 + aleatorio(720);
        while (lista.size() < horas) lista.insert(lista.end(), 1 + aleatorio(30), valores[aleatorio(11)]);
        // The last run can overshoot, so the list is cut to the chosen length, between 24 and 743
        // hours.
        lista.resize(horas);
        double tau = static_cast<double>(aleatorio(40)) + (caso % 2 ? 0.5 : 0.0);
        double exterior = static_cast<double>(aleatorio(40)) - 10.0;
        for (bool calefaccion : {true, false}) {
            double S = calefaccion ? mm::determinacionConsignaCalefaccionContinua(lista)
                                   : mm::determinacionConsignaRefrigeracionContinua(lista);
            // Mode B has to come before mode A: absorbing short set-backs merges runs and so
            // changes the lengths that mode A measures.
            ListaRachas r = mm::filtroModoA(mm::filtroModoB(mm::devuelveRachas(lista, S), S, tau), S, tau);
            r = calefaccion ? mm::filtroModoCalefaccion(r, exterior) : mm::filtroModoRefrigeracion(r, exterior);
            Serie quedan = mm::serializaListaRachas(r);
            // The empty list is handled first because media throws on it.
            double esperado = quedan.empty() ? (calefaccion ? 0.0 : 100.0) : mm::media(quedan);
            mm::ArgsConsignaCalculo args{.listaValoresMensualesConsigna = lista, .constanteTiempoEdificio = tau,
                                         .temperaturaExteriorMedia = exterior};
            double obtenido = calefaccion ? mm::determinacionConsignaCalefaccionCalculo(args)
                                          : mm::determinacionConsignaRefrigeracionCalculo(args);
            // The comparison is exact, so even adding the hours in another order could break it
            // through rounding.
            EXPECT_EQ(obtenido, esperado) << caso << (calefaccion ? " calefaccion" : " refrigeracion");
        }
    }
}
