// Internal rate of return of one measure: a typical case and the longest search.
#include "Tarvo/librerias/puenteAnfitrion/rentabilidad.h"

#include <benchmark/benchmark.h>

namespace rt = Tarvo::librerias::puenteAnfitrion::rentabilidad;

namespace {

// 1000 invested, 100 a year over 20 years (rate of return about 0.0775).
void TirMedidaTipica(benchmark::State& estado) {
    for (auto _ : estado) benchmark::DoNotOptimize(rt::tir({1000.0}, 100.0, 0.0, {}, {20.0}));
}
BENCHMARK(TirMedidaTipica);

// Rate of return near the top of the first scan (about 199) with a 50-year life.
void TirPeorCaso(benchmark::State& estado) {
    for (auto _ : estado) benchmark::DoNotOptimize(rt::tir({1.0}, 199.0, 0.0, {}, {50.0}));
}
BENCHMARK(TirPeorCaso);

// Savings of alternating sign (a price change below -100 %): no order to exploit, so every one of the
// 2000 rates of the first scan is visited, 50 years each; there is no rate of return.
void TirBarridoCompletoSinOrden(benchmark::State& estado) {
    for (auto _ : estado) benchmark::DoNotOptimize(rt::tir({-1000.0}, 100.0, -1.5, {}, {50.0}));
}
BENCHMARK(TirBarridoCompletoSinOrden)->Unit(benchmark::kMicrosecond);

}  // namespace
