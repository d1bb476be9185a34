// Opening an audit of 10,000 records stored in a host project: restore, correction and reconciliation
// with the host's 40 installations and 20 measure sets.
#include <benchmark/benchmark.h>

#include <memory>

#include "Tarvo/arranque.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "arranque/anfitrionPrueba.h"

namespace m = Tarvo::models;
namespace orm = Tarvo::librerias::ormLigero::models;
using orm::Valor;

namespace {

constexpr int kInstalaciones = 40;
constexpr int kConjuntos = 20;

// Prepares the stored audit in a fixed order: open a host document with installations and measure
// sets, start the project, add records, export, save and open again.
std::unique_ptr<pruebaArranque::Anfitrion> preparar() {
    auto h = std::make_unique<pruebaArranque::Anfitrion>();
    pruebaArranque::Partes p;
    p.instalaciones = "[";
    // The separator goes before every item but the first, so the text stays a valid JSON array.
    for (int i = 0; i < kInstalaciones; ++i) p.instalaciones += (i ? ", " : "") + pruebaArranque::caldera("Caldera " + std::to_string(i));
    p.instalaciones += "]";
    p.resultados = R"({"enFinalCal_GasNatural": 80.0, "enFinalACS_GasNatural": 10.0, "ddaNetaCal": 68.0, "ddaNetaRef": 9.0})";
    p.conjuntos = "[";
    for (int i = 0; i < kConjuntos; ++i)
        p.conjuntos += (i ? ", " : "") + pruebaArranque::conjunto("Conjunto " + std::to_string(i), "",
                                                                 R"({"enFinalCal_Electricidad": 20.0, "ddaNetaCal": 60.0})");
    p.conjuntos += "]";
    h->abrir(pruebaArranque::documento(p));
    // Has to run before the next statement reads the project from the shared state.
    Tarvo::arranque::inicializarProyecto();

    auto proyecto = Tarvo::estadoComun::vg.proyecto;
    // Starts at 40 + 20 = 60 for the host's items; the calls below add 980 + 3000 + 2000 + 2000 +
    // 1000 + 960 = 9940, which makes 10,000.
    int registros = kInstalaciones + kConjuntos;
    // `valores` is a by-value parameter whose "nombre" is overwritten on each turn, giving
    // "Consumo 0", "Consumo 1" and so on; the other values are shared by the whole batch.
    auto anadir = [&](orm::Clase& c, int cuantos, const char* prefijo, orm::Nombrados valores) {
        for (int i = 0; i < cuantos; ++i) {
            valores.poner("nombre", std::string(prefijo) + std::to_string(i));
            c.crear(valores)->set("proyecto", Valor(proyecto));
        }
        registros += cuantos;
    };
    anadir(m::MedidaMejora::meta(), 980, "Propia ", {{"tipo", "Iluminación"}, {"energiaAhorrada", 100.0}, {"coste", 50.0}});
    anadir(m::Consumo::meta(), 3000, "Consumo ", {{"tipoEnergia", "Electricidad"}, {"consumoEnero", 120.0}, {"consumoAnual", 1440.0}});
    anadir(m::OtroEquipo::meta(), 2000, "Equipo ", {{"categoria", "Ofimatica"}, {"consumoTotal", 300.0}, {"descripcion", "PC"}});
    anadir(m::Iluminacion::meta(), 2000, "Zona ", {{"superficie", 50.0}, {"potenciaInstalada", 400.0}, {"numeroHoras", 2000.0}});
    anadir(m::Vehiculo::meta(), 1000, "Vehículo ", {{"unidades", 2}, {"descripcion", "Reparto"}});
    anadir(m::Renovable::meta(), 960, "Renovable ", {});
    // Changing one of the counts without balancing another stops the benchmark here.
    if (registros != 10000) throw std::logic_error("the stored audit must hold 10,000 records");
    // The export comes before the save, and the document is then opened again from the same path,
    // so the timed runs start from what was stored.
    proyecto->exportarAInterfazVadro();
    h->app.guardar(h->app.documento()->rutaArchivo().value());
    h->app.abrir(h->app.documento()->rutaArchivo().value());
    return h;
}

void BM_AbrirAuditoria10000(benchmark::State& state) {
    // Static because the library may call this function several times while it chooses the
    // iteration count. The preparation runs once, outside the timed loop, and the host stays alive
    // for every run.
    static std::unique_ptr<pruebaArranque::Anfitrion> h = preparar();
    for (auto _ : state) {
        Tarvo::arranque::inicializarProyecto();
        benchmark::DoNotOptimize(Tarvo::estadoComun::vg.proyecto);
    }
    auto p = Tarvo::estadoComun::vg.proyecto;
    // Read after the loop, so the list lookups are not timed. The counters show how many records
    // the last opening restored; 3000 consumption records were added.
    state.counters["consumos"] = static_cast<double>(p->getLista("consumos")->size());
    state.counters["medidas"] = static_cast<double>(p->getLista("medidasMejora")->size());
}
BENCHMARK(BM_AbrirAuditoria10000)->Unit(benchmark::kMillisecond);

}  // namespace
