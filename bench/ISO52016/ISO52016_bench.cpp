// Timings of the monthly method: a year's calculation set-points from hourly schedules, one driver run for a
// 200-element zone, and the monthly solar factors of one glazing.
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/metodoMensual.h"
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/opticaSolar.h"
#include "plataforma/ISO52016/vinculosAnfitrion.h"

#include <benchmark/benchmark.h>

#include <span>
#include <string>

namespace mm = Tarvo::librerias::puenteAnfitrion::ISO52016::metodoMensual;
namespace os = Tarvo::librerias::puenteAnfitrion::ISO52016::opticaSolar;
namespace va = Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion;

namespace {

// Office-like schedules: heating 21 °C 8-18 h on weekdays, 16 °C set-back otherwise; cooling 25 °C in the same
// hours, off (100 °C) otherwise.
va::HorariosConsigna horarios() {
    // 8760 is 365 days of 24 hours, one value per hour of a year without a leap day.
    va::HorariosConsigna h{std::vector<double>(8760), std::vector<double>(8760)};
    for (std::size_t i = 0; i < 8760; ++i) {
        // Hour 0 is midnight on the first day, and days 0 to 4 of each week count as weekdays.
        // Hour 34 gives day 1 at 10 h, occupied; hour 130 gives day 5 at 10 h, not occupied.
        std::size_t hora = i % 24, dia = (i / 24) % 7;
        bool ocupado = dia < 5 && hora >= 8 && hora < 18;
        h.calefaccion[i] = ocupado ? 21.0 : 16.0;
        h.refrigeracion[i] = ocupado ? 25.0 : 100.0;
    }
    return h;
}

// Monthly mean outdoor temperatures, January first, the same twelve values that zona200 puts in
// its climate.
const double exteriores[12] = {6.2, 7.4, 10.6, 12.5, 16.4, 21.6, 25.2, 24.6, 20.6, 15.0, 9.6, 6.6};

void BM_ConsignasDeCalculoAnuales(benchmark::State& estado) {
    // Built before the timed loop, so the cost of filling the schedules is not measured.
    va::HorariosConsigna h = horarios();
    for (auto _ : estado) {
        // The offset restarts in each iteration; carried over, the spans would run past the end of
        // the schedules.
        std::size_t inicio = 0;
        for (std::size_t m = 0; m < 12; ++m) {
            std::size_t horas = static_cast<std::size_t>(mm::diccPeridosTiempo.horas[m]);
            // The spans are views of one month inside `h`, without a copy. With 744 hours in
            // January, February's view starts at index 744. The twelve lengths together must not
            // exceed 8760.
            std::span<const double> cal(h.calefaccion.data() + inicio, horas), ref(h.refrigeracion.data() + inicio, horas);
            benchmark::DoNotOptimize(mm::determinacionConsignaCalefaccionCalculo(
                {.listaValoresMensualesConsigna = cal, .constanteTiempoEdificio = 20.0, .temperaturaExteriorMedia = exteriores[m]}));
            benchmark::DoNotOptimize(mm::determinacionConsignaRefrigeracionCalculo(
                {.listaValoresMensualesConsigna = ref, .constanteTiempoEdificio = 20.0, .temperaturaExteriorMedia = exteriores[m]}));
            inicio += horas;
        }
    }
}
BENCHMARK(BM_ConsignasDeCalculoAnuales)->Unit(benchmark::kMicrosecond);

// 200 elements: 150 opaque (walls in eight orientations, roofs, floors, party walls), 40 windows, 10 bridges.
void zona200(va::DatosIniciales& d, va::DatosGlobales& g) {
    const char* orientaciones[] = {"Norte", "NE", "Este", "SE", "Sur", "SO", "Oeste", "NO"};
    for (int i = 0; i < 150; ++i) {
        std::string n = "C" + std::to_string(i);
        // The last digit of `i` picks the kind: 0 roof, 1 floor, 2 party wall, 15 of each, which
        // leaves 105 façades. Façade 13 takes orientation 13 % 8 = 5, "SO".
        if (i % 10 == 0) {
            d.cerramientos.push_back({n, "Cubierta", "aire", std::nullopt, 20.0, 0.4, "Techo"});
        } else if (i % 10 == 1) {
            d.cerramientos.push_back({n, "Suelo", "terreno", std::nullopt, 20.0, 0.6, "Suelo"});
        } else if (i % 10 == 2) {
            d.cerramientos.push_back({n, "Medianera", "aire", std::nullopt, 12.0, 1.0, "Este"});
        } else {
            d.cerramientos.push_back({n, "Fachada", "aire", 10.0, 12.0, 0.5, orientaciones[i % 8]});
        }
    }
    // 40 windows over eight orientations give five on each.
    for (int i = 0; i < 40; ++i) d.huecos.push_back({"H" + std::to_string(i), 2.0, 2.7, 20.0, 0.6, orientaciones[i % 8]});
    for (int i = 0; i < 10; ++i) d.puentesTermicos.push_back({"P" + std::to_string(i), 12.0, 0.15});
    g.HE1 = "D3";
    g.superficie = 600.0;
    g.programa = "Terciario";
    g.calculoMensual.caudalVentilacion = 0.5;
    va::ClimaMensual c;
    c.temperaturasExteriores = {6.2, 7.4, 10.6, 12.5, 16.4, 21.6, 25.2, 24.6, 20.6, 15.0, 9.6, 6.6};
    // The keys must be spelled as the elements' orientations. All eight get the same monthly
    // values, while the roofs' "Techo" has its own.
    for (const char* o : orientaciones) c.radiacion[o] = {60, 80, 110, 130, 150, 165, 175, 160, 125, 90, 65, 55};
    c.radiacion["Techo"] = {90, 125, 175, 215, 255, 290, 300, 260, 200, 140, 100, 80};
    g.calculoMensual.clima = c;
}

void BM_ConductorZona200Elementos(benchmark::State& estado) {
    va::DatosIniciales d;
    va::DatosGlobales g;
    // The input is prepared once, outside the timing.
    zona200(d, g);
    if (estado.range(0) == 1) g.calculoMensual.horariosConsigna = horarios();
    if (estado.range(0) == 2) g.calculoMensual.latitud = 40.41;
    for (auto _ : estado) {
        // A new project per iteration keeps results from one run out of the next; its creation
        // from the input is therefore part of the measured time.
        va::ProyectoISO52016 p;
        p.creaDesdeDatosEdificio(d, g);
        benchmark::DoNotOptimize(p.calculaDemandasISO52016());
    }
}
// 0: fixed set-points; 1: with hourly schedules; 2: monthly g of every window from factorSolarCalculado.
BENCHMARK(BM_ConductorZona200Elementos)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FactorSolarCalculado(benchmark::State& estado) {
    double U = 1.4;
    for (auto _ : estado) {
        benchmark::DoNotOptimize(os::factorSolarCalculado(U, 0.6, {.anguloOrientacion = 0.3}));
        // U climbs in steps of 0.1 from 1.4 to about 5.5 and then starts again, so consecutive
        // calls get different inputs and the time is an average over that range.
        U = U < 5.5 ? U + 0.1 : 1.4;
    }
}
BENCHMARK(BM_FactorSolarCalculado)->Unit(benchmark::kMicrosecond);

}  // namespace
