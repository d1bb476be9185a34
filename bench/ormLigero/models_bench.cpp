// An audit-sized object graph: one project with 10,000 child records of three classes (about twenty
// fields each), written to JSON, loaded back into a fresh project, and validated record by record. The load
// reports "vecesPython": how many times as long Python's json module takes to read the same text into plain
// dictionaries (each stored child read as well), measured once in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "soporte/carpetaTemporal.h"

#include "Tarvo/librerias/ormLigero/models.h"

namespace orm = Tarvo::librerias::ormLigero::models;

namespace {

constexpr const char* kModulo = "bench.auditoria";
// Both the building loop and the count check in BM_CargarJson use this number, so changing it here
// keeps them in agreement.
constexpr int kRegistros = 10000;

// The parent of the graph. It declares no child lists itself: "equipos", "luminarias" and
// "suministros" come from the related_name of each record class's "proyecto" key.
class Obra : public orm::Model {
public:
    static orm::Clase& meta() {
        // The static reference makes the declaration run once, on the first call. Later calls
        // return the same class object, so meta() can be called freely from other declarations and
        // from the benchmarks.
        static orm::Clase& c = orm::Clase::declarar<Obra>("Obra", kModulo)
                                   .registro()
                                   .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre"}}))
                                   .campo("superficie", orm::FloatField::crear({{"min", 0.0}}));
        return c;
    }
};

// The fields every record class shares, the way audit records share theirs through a base class.
orm::Clase& declararRegistro(orm::Clase& c, const char* lista) {
    // Adds to the class it is given and returns that same reference, so a caller can go on
    // chaining, as Luminaria does with its validator. The "proyecto" key calls Obra::meta(), so
    // declaring any record class declares Obra first. `lista` is the name under which the
    // project's children of this class are read back with listaDe, so it has to differ between the
    // record classes.
    c.registro()
        .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre"}, {"max_length", 80}, {"required", true}}))
        .campo("descripcion", orm::CharField::crear({{"verbose_name", "Descripción"}}))
        .campo("potencia", orm::FloatField::crear({{"verbose_name", "Potencia"}, {"min", 0.0}}))
        .campo("rendimiento", orm::FloatField::crear({{"min", 0.0}, {"max", 1.5}}))
        .campo("horas", orm::FloatField::crear({{"min", 0.0}, {"max", 8760.0}}))
        .campo("factorAjuste", orm::FloatField::crear({{"minNoPuedeSerIgual", 0.0}, {"max", 2.0}}))
        .campo("coste", orm::FloatField::crear({{"min", 0.0}}))
        .campo("vidaUtil", orm::IntegerField::crear({{"min", 0}}))
        .campo("unidades", orm::IntegerField::crear({{"min", 1}}))
        .campo("anio", orm::IntegerField::crear({{"min", 1900}, {"max", 2100}}))
        .campo("activo", orm::BooleanField::crear({{"default", true}}))
        .campo("regulado", orm::BooleanField::crear({}))
        .campo("combustible", orm::ChoiceField::crear({{"choices", orm::Valor::lista({"Gas Natural", "Electricidad", "Gasóleo"})}}))
        .campo("servicio", orm::ChoiceField::crear({{"choices", orm::Valor::lista({"Calefacción", "ACS", "Refrigeración"})}}))
        .campo("tipo", orm::CharField::crear({{"max_length", 40}}))
        .campo("observaciones", orm::CharField::crear({}))
        .campo("consumos", orm::ListField::crear({{"max_length", 13}}))
        .campo("imagen", orm::CharField::crear({}))
        .campo("codigo", orm::CharField::crear({{"max_length", 20}}))
        .campo("proyecto", orm::ForeignKey::crear({{"model", Obra::meta()}, {"related_name", lista}}));
    return c;
}

class Equipo : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = declararRegistro(orm::Clase::declarar<Equipo>("Equipo", kModulo), "equipos");
        return c;
    }
};
class Luminaria : public orm::Model {
public:
    static orm::Clase& meta() {
        // Luminaria alone has a validator of its own. The shared "potencia" field only sets a
        // minimum, and this one checks it again as a required field, so validating a Luminaria
        // does more work than validating the other two classes.
        static orm::Clase& c = declararRegistro(orm::Clase::declarar<Luminaria>("Luminaria", kModulo), "luminarias")
                                   .validador("potencia", [](orm::Model& m, const orm::Nombrados&) {
                                       return m.getListaErroresDeDescriptor("potencia", {{"required", true}});
                                   });
        return c;
    }
};
class Suministro : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = declararRegistro(orm::Clase::declarar<Suministro>("Suministro", kModulo), "suministros");
        return c;
    }
};

// Resets every class declared with registro() in this benchmark. A record class added to the graph
// has to be added here too, since both the building and the loading start from this call.
void vaciar() {
    Obra::meta().reset();
    Equipo::meta().reset();
    Luminaria::meta().reset();
    Suministro::meta().reset();
}

std::shared_ptr<Obra> construirGrafo() {
    vaciar();
    auto obra = orm::crear<Obra>({{"nombre", "Hospital comarcal"}, {"superficie", 12500.0}});
    // The order fixes which class each record gets through i % 3: record 0 is an Equipo, 1 a
    // Luminaria, 2 a Suministro, 3 an Equipo again. With 10,000 records that gives 3,334, 3,333
    // and 3,333.
    const orm::Clase* clases[3] = {&Equipo::meta(), &Luminaria::meta(), &Suministro::meta()};
    for (int i = 0; i < kRegistros; ++i) {
        // A new vector for each record, so that no two records are handed the same list.
        auto consumos = std::make_shared<std::vector<orm::Valor>>();
        // Twelve values, within the field's max_length of 13. For record 57, i % 50 is 7, so they
        // run from 107.0 to 109.75 in steps of 0.25.
        for (int m = 0; m < 12; ++m) consumos->push_back(orm::Valor(100.0 + i % 50 + m * 0.25));
        // The varying values stay inside the limits set in declararRegistro: "potencia" goes from
        // 1.5 to 11.1, "horas" from 2400 to 2699, "unidades" from 1 to 7 and "anio" from 2005 to
        // 2019. Keep new values within them, or BM_Validar will measure records with errors
        // instead of valid ones.
        clases[i % 3]->crear({{"nombre", "Registro " + std::to_string(i)},
                              {"descripcion", "Descripción del equipo número " + std::to_string(i) + " de la planta"},
                              {"potencia", 1.5 + (i % 97) * 0.1},
                              {"rendimiento", 0.92},
                              {"horas", 2400.0 + i % 300},
                              {"factorAjuste", 1.0},
                              {"coste", 1250.75 + i},
                              {"vidaUtil", 15},
                              {"unidades", 1 + i % 7},
                              {"anio", 2005 + i % 15},
                              {"activo", i % 5 != 0},
                              {"regulado", false},
                              {"combustible", "Gas Natural"},
                              {"servicio", "Calefacción"},
                              {"tipo", "Caldera estándar"},
                              {"observaciones", ""},
                              {"consumos", orm::Valor(consumos)},
                              {"imagen", orm::Valor()},
                              {"codigo", "EQ-" + std::to_string(i)},
                              {"proyecto", obra}});
    }
    return obra;
}

void BM_EscribirJson(benchmark::State& estado) {
    // Built before the loop, so the time reported is that of the serialization alone.
    auto obra = construirGrafo();
    std::size_t bytes = 0;
    for (auto _ : estado) {
        std::string json = obra->serializarInstanciaJson();
        bytes = json.size();
        benchmark::DoNotOptimize(json);
    }
    // The size of the last text written, in millions of bytes rather than in units of 1024 * 1024.
    estado.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_EscribirJson)->Unit(benchmark::kMillisecond);

// Seconds that python3 takes, at best of five, to read `json` and every stored child below it into
// dictionaries; 0 when python3 cannot be run.
double segundosPython(const std::string& json) {
    // The folder has to outlive the Python process that reads from it. It does, because pclose
    // waits for that process before the function returns.
    soporte::CarpetaTemporal carpeta("bench-python-");
    const auto ruta = carpeta.ruta() / "auditoria.json";
    // The stream is a temporary, destroyed at the end of this statement. The file is therefore
    // flushed and closed before Python opens it.
    std::ofstream(ruta, std::ios::binary) << json;
    // The shell receives the script between single quotes, so the Python text may use double
    // quotes only. `leer` takes a list whose first element is a string starting with "{" for a
    // list of stored children and parses each of them in turn; a list of numbers such as
    // "consumos" is left as it is.
    const std::string orden = "python3 -c '"
                              "import json, sys, time\n"
                              "def leer(t):\n"
                              "    d = json.loads(t)\n"
                              "    for k, v in d.items():\n"
                              "        if isinstance(v, list) and v and isinstance(v[0], str) and v[0].startswith(\"{\"):\n"
                              "            d[k] = [leer(e) for e in v]\n"
                              "    return d\n"
                              "t = open(sys.argv[1], encoding=\"utf-8\").read()\n"
                              "m = []\n"
                              "for _ in range(5):\n"
                              "    s = time.perf_counter(); leer(t); m.append(time.perf_counter() - s)\n"
                              "print(min(m))\n"
                              "' " + ruta.string();
    FILE* f = ::popen(orden.c_str(), "r");
    if (!f) return 0;
    double segundos = 0;
    // popen starts a shell, so it can succeed even where python3 is absent. Then nothing readable
    // is printed, the scan fails and the result is the same 0 as for a failed popen.
    if (std::fscanf(f, "%lf", &segundos) != 1) segundos = 0;
    ::pclose(f);
    return segundos;
}

void BM_CargarJson(benchmark::State& estado) {
    // Only the text is kept: the graph it came from is not held by any variable here.
    std::string json = construirGrafo()->serializarInstanciaJson();
    const double python = segundosPython(json);
    // Zero means that no iteration has been timed yet, so the first time is taken whatever it is.
    double mejor = 0;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        estado.PauseTiming();
        vaciar();
        auto nueva = orm::crear<Obra>();
        estado.ResumeTiming();
        nueva->loadDesdeJson(json);
        benchmark::DoNotOptimize(nueva);
        const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        if (mejor == 0 || segundos < mejor) mejor = segundos;
        estado.PauseTiming();
        // The three lists together must hold every record written, 3,334 + 3,333 + 3,333, which
        // shows that the children were linked to the new project and not just parsed. The clock is
        // paused meanwhile.
        if (nueva->listaDe<orm::Model>("equipos").size() + nueva->listaDe<orm::Model>("luminarias").size() +
                nueva->listaDe<orm::Model>("suministros").size() != kRegistros)
            estado.SkipWithError("faltan registros");
        vaciar();
        nueva.reset();
        estado.ResumeTiming();
    }
    // A zero from segundosPython is a missing measurement, not a time, so the benchmark is marked
    // as failed rather than giving a ratio of 0.
    if (python == 0) estado.SkipWithError("python3 could not be run");
    else estado.counters["vecesPython"] = python / mejor;
}
BENCHMARK(BM_CargarJson)->Unit(benchmark::kMillisecond);

void BM_Validar(benchmark::State& estado) {
    auto obra = construirGrafo();
    // Pointers to the base class let the three record classes go in one vector, collected before
    // the loop so that looking up the lists is not timed.
    std::vector<std::shared_ptr<orm::Model>> registros;
    for (const char* lista : {"equipos", "luminarias", "suministros"})
        for (auto& r : obra->listaDe<orm::Model>(lista)) registros.push_back(r);
    std::size_t errores = 0;
    for (auto _ : estado) {
        // Starts again on each iteration, so the counter holds the total of one pass however many
        // iterations run. It adds the entries of each error dictionary: a record with two entries
        // counts twice.
        errores = 0;
        for (auto& r : registros) errores += r->getDiccErrores().size();
        benchmark::DoNotOptimize(errores);
    }
    estado.counters["conErrores"] = static_cast<double>(errores);
}
BENCHMARK(BM_Validar)->Unit(benchmark::kMillisecond);

}  // namespace
