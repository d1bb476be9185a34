// Peak memory of the stand-in host on large projects: `vadro` opening a project with its audit, and opening
// it and saving it with "Guardar como", each in a process of its own whose peak resident memory is read when
// it ends. Two projects: the example's audit with many bare other-equipment records (each stored as
// {"className": "OtroEquipo", "classModuleName": "Tarvo.models"}), and the example's building repeated 300
// times (bench/resumen/proyectoEscalado.h) with its audit as the audit saves it.
// Run under a display: xvfb-run -a bin/bench_memoria [--benchmark_filter=Sueltos]. Counters: "archivo_MB"
// the project file, "pico_MB" the process's peak, "MB_por_MB" what the peak exceeds the peak of opening the
// example (the program itself, its modules and a small project) by, per MB that the file exceeds the
// example's file by, "veces_abrir" the peak of opening and saving over the peak of opening alone.
// AbrirEdificioConNumeroAjeno/300/<1 or 0> opens the building (with its audit, or the host's part alone) with
// one number among its host's decimals written as another program writes it (1.00605, which the writer
// would write 1.0060500000000002), each open of the two done in turn in the same run: "veces_tiempo" and "veces_pico" are its time and peak over those of the same file
// without that number, each counted as the excess over opening the example. TARVO_VADRO names another vadro
// to measure (an older build, for a before and after).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <utility>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Tarvo/librerias/documentoJson.h"
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench/resumen/proyectoEscalado.h"
#include "soporte/carpetaTemporal.h"

namespace {

namespace fs = std::filesystem;

const std::string kVadro = std::getenv("TARVO_VADRO") ? std::getenv("TARVO_VADRO") : std::string(TARVO_BUILD) + "/bin/vadro";
const std::string kEjemplo = std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro";

std::string leer(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void escribir(const fs::path& ruta, const std::string& texto) {
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f << texto;
    if (!f) throw std::runtime_error("cannot write " + ruta.string());
}

std::string json(const rapidjson::Value& v) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    v.Accept(w);
    return std::string(b.GetString(), b.GetSize());
}

// Runs vadro on `proyecto` with the audit opened (and saved to `guardarComo` when given), then exits; the
// peak resident memory of that process in MB. A run that fails throws.
double picoVadro(const fs::path& proyecto, const std::string& guardarComo = {}, bool auditoria = true) {
    std::vector<std::string> argumentos{kVadro, proyecto.string(), "--salir"};
    if (auditoria) argumentos.insert(argumentos.begin() + 2, "--abrir-auditoria");
    if (!guardarComo.empty()) argumentos.push_back("--guardar-como=" + guardarComo);
    std::vector<char*> argv;
    for (auto& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t hijo = ::fork();
    if (hijo < 0) throw std::runtime_error("fork failed");
    if (hijo == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execv(argv[0], argv.data());
        std::_Exit(127);
    }
    int estado = 0;
    struct rusage uso {};
    if (::wait4(hijo, &estado, 0, &uso) != hijo) throw std::runtime_error("wait4 failed");
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        throw std::runtime_error("vadro failed on " + proyecto.string() + " (status " + std::to_string(estado) + ")");
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

// The projects, made once: the example saved with its audit, the bare records built into that audit, the
// scaled building saved with its audit.
struct Proyectos {
    soporte::CarpetaTemporal carpeta{"bench-memoria-"};
    fs::path base = carpeta.ruta() / "base.vadro";

    double picoBase = 0;      // opening the example with its audit
    double tiempoBase = 0;    // s, the least of three
    double picoBaseAnfitrion = 0, tiempoBaseAnfitrion = 0;   // the same without opening the audit (when measured)
    double archivoBase = 0;

    Proyectos() {
        fs::copy_file(kEjemplo, carpeta.ruta() / "ejemplo.vadro");
        picoVadro(carpeta.ruta() / "ejemplo.vadro", base.string());
        picoBase = picoVadro(base);
        for (int i = 0; i < 3; ++i) {
            const auto inicio = std::chrono::steady_clock::now();
            picoVadro(base);
            const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
            tiempoBase = i == 0 ? t : std::min(tiempoBase, t);
        }
        archivoBase = static_cast<double>(fs::file_size(base)) / 1e6;
    }

    // The example's audit with `registros` more bare other-equipment records.
    fs::path sueltos(int registros) {
        const fs::path ruta = carpeta.ruta() / ("sueltos" + std::to_string(registros) + ".vadro");
        if (fs::exists(ruta)) return ruta;
        rapidjson::Document d;
        d.Parse(leer(base).c_str());
        auto& a = d.GetAllocator();
        for (auto& r : d["informacionExtra"].GetArray()) {
            rapidjson::Document auditoria;
            rapidjson::Value& informacion = r["informacion"];
            auditoria.Parse(informacion.GetString(), informacion.GetStringLength());
            if (auditoria.HasParseError() || !auditoria.IsObject() || !auditoria.HasMember("className")) continue;
            auto& aa = auditoria.GetAllocator();
            if (!auditoria.HasMember("otrosEquipos")) auditoria.AddMember("otrosEquipos", rapidjson::Value(rapidjson::kArrayType), aa);
            rapidjson::Value& lista = auditoria["otrosEquipos"];
            const rapidjson::Value suelto(R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models"})", aa);
            for (int i = 0; i < registros; ++i) lista.PushBack(rapidjson::Value(suelto.GetString(), suelto.GetStringLength(), aa), aa);
            const std::string texto = json(auditoria);
            informacion.SetString(texto.c_str(), static_cast<rapidjson::SizeType>(texto.size()), a);
        }
        escribir(ruta, json(d));
        return ruta;
    }

    // The example's building `unidades` times, with its audit as the audit saves it.
    fs::path edificio(int unidades) {
        const fs::path ruta = carpeta.ruta() / ("edificio" + std::to_string(unidades) + ".vadro");
        if (fs::exists(ruta)) return ruta;
        const fs::path escalado = carpeta.ruta() / "escalado.vadro";
        escribir(escalado, benchResumen::proyectoEscalado(leer(kEjemplo), unidades));
        picoVadro(escalado, ruta.string());
        fs::remove(escalado);
        return ruta;
    }

    // The building `unidades` times with the project's "superficie" followed by a key this host does not
    // know, holding 1.00605 as another program writes it.
    fs::path edificioConNumeroAjeno(int unidades) {
        const fs::path ruta = carpeta.ruta() / ("edificioAjeno" + std::to_string(unidades) + ".vadro");
        if (fs::exists(ruta)) return ruta;
        std::string texto = leer(edificio(unidades));
        const std::size_t superficie = texto.find("\"superficie\"");
        const std::size_t fin = superficie == std::string::npos ? superficie : texto.find_first_of(",}", superficie);
        if (fin == std::string::npos) throw std::runtime_error("no superficie in the building");
        texto.insert(fin, ", \"escalaDeOtroPrograma\": 1.00605");
        escribir(ruta, texto);
        return ruta;
    }
};

Proyectos& proyectos() {
    static Proyectos p;
    return p;
}

// The peak of opening each project, for the ratio of the run that also saves it.
std::map<std::string, double>& picosAbrir() {
    static std::map<std::string, double> m;
    return m;
}

void medir(benchmark::State& estado, const fs::path& proyecto, bool guardar) {
    const double archivo = static_cast<double>(fs::file_size(proyecto)) / 1e6;
    double pico = 0;
    for (auto _ : estado) {
        const auto inicio = std::chrono::steady_clock::now();
        pico = picoVadro(proyecto, guardar ? (proyecto.parent_path() / "guardado.vadro").string() : std::string());
        estado.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
    }
    estado.counters["archivo_MB"] = archivo;
    estado.counters["pico_MB"] = pico;
    estado.counters["MB_por_MB"] = (pico - proyectos().picoBase) / (archivo - proyectos().archivoBase);
    if (!guardar) picosAbrir()[proyecto.string()] = pico;
    else if (auto it = picosAbrir().find(proyecto.string()); it != picosAbrir().end())
        estado.counters["veces_abrir"] = pico / it->second;
}

void BM_AbrirSueltos(benchmark::State& e) { medir(e, proyectos().sueltos(static_cast<int>(e.range(0))), false); }
void BM_AbrirYGuardarSueltos(benchmark::State& e) { medir(e, proyectos().sueltos(static_cast<int>(e.range(0))), true); }
void BM_AbrirEdificio(benchmark::State& e) { medir(e, proyectos().edificio(static_cast<int>(e.range(0))), false); }
void BM_AbrirYGuardarEdificio(benchmark::State& e) { medir(e, proyectos().edificio(static_cast<int>(e.range(0))), true); }

// The time (s) and peak (MB) of opening the project (with its audit or not), the least of this and `menor`.
std::pair<double, double> abrir(const fs::path& proyecto, bool auditoria, std::pair<double, double> menor) {
    {
        const auto inicio = std::chrono::steady_clock::now();
        const double pico = picoVadro(proyecto, {}, auditoria);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        menor = {std::min(menor.first, t), std::min(menor.second, pico)};
    }
    return menor;
}

void BM_AbrirEdificioConNumeroAjeno(benchmark::State& estado) {
    const int unidades = static_cast<int>(estado.range(0));
    const bool auditoria = estado.range(1) != 0;
    const fs::path ajeno = proyectos().edificioConNumeroAjeno(unidades), propio = proyectos().edificio(unidades);
    Proyectos& p = proyectos();
    if (!auditoria && p.picoBaseAnfitrion == 0) {
        p.tiempoBaseAnfitrion = 1e300;
        for (int i = 0; i < 3; ++i) {
            const auto [t, pico] = abrir(p.base, false, {1e300, 1e300});
            p.tiempoBaseAnfitrion = std::min(p.tiempoBaseAnfitrion, t);
            p.picoBaseAnfitrion = pico;
        }
    }
    const double tiempoBase = auditoria ? p.tiempoBase : p.tiempoBaseAnfitrion;
    const double picoBase = auditoria ? p.picoBase : p.picoBaseAnfitrion;
    std::pair<double, double> conNumero{1e300, 1e300}, sinNumero{1e300, 1e300};
    for (auto _ : estado) {
        // In turn, so that whatever the machine does meanwhile weighs on both.
        for (int i = 0; i < 3; ++i) {
            sinNumero = abrir(propio, auditoria, sinNumero);
            conNumero = abrir(ajeno, auditoria, conNumero);
        }
        estado.SetIterationTime(conNumero.first);
    }
    estado.counters["archivo_MB"] = static_cast<double>(fs::file_size(ajeno)) / 1e6;
    estado.counters["s_sin_numero"] = sinNumero.first;
    estado.counters["s_con_numero"] = conNumero.first;
    estado.counters["pico_MB_sin_numero"] = sinNumero.second;
    estado.counters["pico_MB_con_numero"] = conNumero.second;
    estado.counters["veces_tiempo"] = (conNumero.first - tiempoBase) / (sinNumero.first - tiempoBase);
    estado.counters["veces_pico"] = (conNumero.second - picoBase) / (sinNumero.second - picoBase);
}

BENCHMARK(BM_AbrirSueltos)->Arg(500000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AbrirYGuardarSueltos)->Arg(500000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AbrirEdificio)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AbrirYGuardarEdificio)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_AbrirEdificioConNumeroAjeno)->Args({300, 1})->Args({300, 0})->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
