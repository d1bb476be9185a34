// The user actions on projects of 1, 10 and 100 units of the example (bench/resumen/proyectoEscalado.h), in
// the stand-in host with the plug-in's real modules, driven by real wx events: opening the audit with all its
// pages (also at 180 units), each summary listing shown for the first time and again, and "Actualizar
// resumen" on each; and the whole opening (file and audit) of the example with 489,000 bare other-equipment
// records, against Debian's Python reading the same file and each extra-information record's text.
// Run under a display (xvfb-run -a bin/bench_resumen). The counter "MB" is the resident memory after the
// action, "filas" the rows of the listing, "bytes" what its grid holds for them, "vecesApertura" the action's time over the audit's opening at the
// same scale measured in the same run, "vecesPython" the opening over Python's read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>

#include "Tarvo/librerias/documentoJson.h"
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Tarvo/paneles/resumen/vistaDetalle.h"
#include "bench/resumen/proyectoEscalado.h"
#include "bench/soporte/wxBench.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "soporte/carpetaTemporal.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/menuTarvo.h"
#include "plataforma/vadro/ventanaPrincipal.h"

namespace {

namespace fs = std::filesystem;
using bench::procesarEventos;
using bench::wx;
using Tarvo::paneles::resumen::vistaDetalle::Tabla;
using Tarvo::paneles::resumen::vistaDetalle::VistaDetalle;

// A modal box during a benchmark is a failure: it is closed at once and counted.

double megasResidentes() {
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind("VmRSS:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
    return 0.0;
}

VistaDetalle* buscarVista(wxWindow* w) {
    if (auto* v = dynamic_cast<VistaDetalle*>(w)) return v;
    for (wxWindow* hijo : w->GetChildren())
        if (VistaDetalle* v = buscarVista(hijo)) return v;
    return nullptr;
}

// One scaled project open in the host, its audit stored in it by a first opening and a save.
class Anfitrion {
public:
    // `sueltos` bare other-equipment records are added to the saved audit, which is then opened again from
    // the file (the box that names the records missing a number is expected then, once).
    explicit Anfitrion(int unidades, int sueltos = 0)
        : unidades(unidades), sueltos(sueltos), cargador(std::string(TARVO_BUILD) + "/lib") {
        carpeta = soporte::carpetaNueva("bench-resumen-" + std::to_string(unidades) + "-");
        std::ifstream ejemplo(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro", std::ios::binary);
        std::stringstream texto;
        texto << ejemplo.rdbuf();
        archivo = (carpeta / "escalado.vadro").string();
        std::ofstream(archivo, std::ios::binary) << benchResumen::proyectoEscalado(texto.str(), unidades);
        anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
        anfitrion::facilidades().directorioDoc = carpeta.string();
        app.instalarComoGlobal();
        app.abrir(archivo);
        ventana = new vadro::VentanaPrincipalVadro(app, cargador);
        abrir();
        if (!ventana->guardarArchivo(archivo)) throw std::runtime_error("the scaled project could not be saved");
        ventana->cerrarAuditoria();
        if (sueltos > 0) {
            anadirSueltos();
            abrirTodo();
        } else {
            abrir();
        }
    }

    // The whole opening: the host file read, then the audit with its pages, and what they leave pending;
    // the seconds of each of the three when asked.
    void abrirTodo(double* fases = nullptr) {
        auto inicio = std::chrono::steady_clock::now();
        auto fase = [&](int i) {
            const auto ahora = std::chrono::steady_clock::now();
            if (fases) fases[i] = std::chrono::duration<double>(ahora - inicio).count();
            inicio = ahora;
        };
        if (!ventana->abrirArchivo(archivo)) throw std::runtime_error("the project could not be opened");
        fase(0);
        abrir();
        fase(1);
        procesarEventos();
        fase(2);
    }
    ~Anfitrion() {
        ventana->cerrarAuditoria();
        ventana->salirSinPreguntar = true;
        ventana->Destroy();
        procesarEventos();
        anfitrion::restablecerFacilidades();
        fs::remove_all(carpeta);
    }

    void abrir() {
        ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
        if (!ventana->menu().auditoriaAbierta()) throw std::runtime_error(ventana->menu().ultimoError());
    }
    void reabrir() {
        ventana->cerrarAuditoria();
        procesarEventos();
        abrir();
    }
    // The saved audit of the file with `sueltos` more bare records, each {"className": "OtroEquipo",
    // "classModuleName": "Tarvo.models"}.
    void anadirSueltos() {
        std::ifstream entrada(archivo, std::ios::binary);
        std::stringstream texto;
        texto << entrada.rdbuf();
        rapidjson::Document d;
        d.Parse(texto.str().c_str());
        if (d.HasParseError() || !d["informacionExtra"].IsArray()) throw std::runtime_error("the saved project has no audit");
        auto& a = d.GetAllocator();
        for (auto& r : d["informacionExtra"].GetArray()) {
            rapidjson::Value& informacion = r["informacion"];
            rapidjson::Document auditoria;
            auditoria.Parse(informacion.GetString(), informacion.GetStringLength());
            if (auditoria.HasParseError() || !auditoria.IsObject() || !auditoria.HasMember("className")) continue;
            auto& aa = auditoria.GetAllocator();
            if (!auditoria.HasMember("otrosEquipos"))
                auditoria.AddMember("otrosEquipos", rapidjson::Value(rapidjson::kArrayType), aa);
            rapidjson::Value& lista = auditoria["otrosEquipos"];
            const rapidjson::Value suelto(R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models"})", aa);
            for (int i = 0; i < sueltos; ++i)
                lista.PushBack(rapidjson::Value(suelto.GetString(), suelto.GetStringLength(), aa), aa);
            rapidjson::StringBuffer b;
            rapidjson::Writer<rapidjson::StringBuffer> w(b);
            auditoria.Accept(w);
            informacion.SetString(b.GetString(), static_cast<rapidjson::SizeType>(b.GetSize()), a);
        }
        rapidjson::StringBuffer b;
        rapidjson::Writer<rapidjson::StringBuffer> w(b);
        d.Accept(w);
        std::ofstream(archivo, std::ios::binary | std::ios::trunc) << std::string(b.GetString(), b.GetSize());
    }

    // The summary panel of the open audit (after a refresh that reopened it, the new one).
    VistaDetalle* vista() {
        ventana->menu().destruirPaginasCerradas();
        for (wxWindow* p : ventana->menu().paginasAbiertas())
            if (VistaDetalle* v = buscarVista(p)) return v;
        throw std::runtime_error("the audit has no summary page");
    }

    bench::Wx& wx_ = wx();  // first: the members below need the toolkit
    const int unidades;
    const int sueltos;
    vadro::CargadorModulos cargador;
    vadro::Aplicacion app;
    vadro::VentanaPrincipalVadro* ventana = nullptr;
    fs::path carpeta;
    std::string archivo;
};

// One project at a time: a benchmark of another scale replaces it.
std::unique_ptr<Anfitrion>& anfitrionActual() {
    static std::unique_ptr<Anfitrion> actual;
    return actual;
}

Anfitrion& anfitrionDe(int unidades, int sueltos = 0) {
    std::unique_ptr<Anfitrion>& actual = anfitrionActual();
    if (!actual || actual->unidades != unidades || actual->sueltos != sueltos) {
        actual.reset();
        actual = std::make_unique<Anfitrion>(unidades, sueltos);
    }
    return *actual;
}

// The audit's opening at each scale, as last measured in this run (seconds, best of the repetitions): the
// listings' times are given over it.
std::map<int, double>& aperturas() {
    static std::map<int, double> a;
    return a;
}

double segundosDesde(std::chrono::steady_clock::time_point inicio) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Seconds that Debian's python3 takes, at best of three, to read the project file and each of its extra
// information records' text with the json module; 0 when it cannot be run.
double segundosPython(const std::string& archivo) {
    const std::string orden = "/usr/bin/python3 -c '"
                              "import json, sys, time\n"
                              "m = []\n"
                              "for _ in range(3):\n"
                              "    s = time.perf_counter()\n"
                              "    d = json.load(open(sys.argv[1], encoding=\"utf-8\"))\n"
                              "    t = [json.loads(r[\"informacion\"]) for r in d[\"informacionExtra\"] or []]\n"
                              "    m.append(time.perf_counter() - s)\n"
                              "print(min(m))\n"
                              "' " + archivo;
    FILE* f = ::popen(orden.c_str(), "r");
    if (!f) return 0;
    double segundos = 0;
    if (std::fscanf(f, "%lf", &segundos) != 1) segundos = 0;
    ::pclose(f);
    return segundos;
}

void elegir(wxRadioButton* boton) {
    boton->SetValue(true);
    wxCommandEvent evento(wxEVT_RADIOBUTTON, boton->GetId());
    evento.SetEventObject(boton);
    evento.SetInt(1);
    boton->HandleWindowEvent(evento);
}

void pulsar(wxButton* boton) {
    wxCommandEvent evento(wxEVT_BUTTON, boton->GetId());
    evento.SetEventObject(boton);
    boton->GetEventHandler()->ProcessEvent(evento);
}

struct Listado {
    wxRadioButton* VistaDetalle::*boton;
    Tabla* VistaDetalle::*tabla;
};
const Listado listados[] = {
    {&VistaDetalle::sinAgrupar, &VistaDetalle::listadoResumenSinAgrupar},
    {&VistaDetalle::agrupados, &VistaDetalle::listadoResumenAgrupados},
    {&VistaDetalle::agrupadosPorCombustibles, &VistaDetalle::listadoResumenAgrupadosPorCombustibles},
    {&VistaDetalle::agrupadosPorMejoras, &VistaDetalle::listadoResumenAgrupadosPorMejoras},
    {&VistaDetalle::instalacionPorMejoras, &VistaDetalle::listadoInstalacionPorMejoras},
};

// `segundos` the action's time, given over the opening at the same scale when that ran before; "bytes" the
// bytes the listing's grid holds for its rows.
void terminar(benchmark::State& state, int filas = -1, double segundos = 0, Tabla* tabla = nullptr) {
    state.counters["MB"] = megasResidentes();
    if (tabla) state.counters["bytes"] = static_cast<double>(Tarvo::paneles::resumen::vistaDetalle::bytesDeFilas(tabla));
    if (filas >= 0) state.counters["filas"] = filas;
    const auto apertura = aperturas().find(static_cast<int>(state.range(0)));
    if (segundos > 0 && apertura != aperturas().end()) state.counters["vecesApertura"] = segundos / apertura->second;
    if (wx().gancho.vistos) state.SkipWithError("a message box was shown");
}

void BM_AbrirAuditoria(benchmark::State& state) {
    const int unidades = static_cast<int>(state.range(0));
    Anfitrion& h = anfitrionDe(unidades);
    for (auto _ : state) {
        state.PauseTiming();
        h.ventana->cerrarAuditoria();
        procesarEventos();
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        h.abrir();
        const double s = segundosDesde(inicio);
        auto [it, nuevo] = aperturas().try_emplace(unidades, s);
        if (!nuevo && s < it->second) it->second = s;
    }
    terminar(state);
}

// The whole opening of the example with 489,000 bare other-equipment records: the file, the audit with its
// pages (the box naming the records without a number, closed at once) and what is pending after it.
void BM_AbrirSueltos(benchmark::State& state) {
    Anfitrion& h = anfitrionDe(1, static_cast<int>(state.range(0)));
    const double python = segundosPython(h.archivo);
    double mejor = 0, fases[3] = {}, fasesMejor[3] = {};
    for (auto _ : state) {
        state.PauseTiming();
        h.ventana->cerrarAuditoria();
        procesarEventos();
        wx().gancho.vistos = 0;
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        h.abrirTodo(fases);
        const double s = segundosDesde(inicio);
        if (mejor == 0 || s < mejor) {
            mejor = s;
            std::copy(fases, fases + 3, fasesMejor);
        }
        state.PauseTiming();
        if (wx().gancho.vistos != 1) state.SkipWithError("the opening did not show the one box of records without a number");
        wx().gancho.vistos = 0;
        state.ResumeTiming();
    }
    state.counters["MB"] = megasResidentes();
    state.counters["archivo_MB"] = static_cast<double>(fs::file_size(h.archivo)) / 1e6;
    state.counters["filas"] = h.vista()->listadoResumenSinAgrupar->GetNumberRows();
    // The best opening's parts: the host file, the audit with its pages, what was pending after them.
    state.counters["archivo_s"] = fasesMejor[0];
    state.counters["auditoria_s"] = fasesMejor[1];
    state.counters["pendiente_s"] = fasesMejor[2];
    state.counters["python_s"] = python;
    if (python == 0) state.SkipWithError("/usr/bin/python3 could not be run");
    else state.counters["vecesPython"] = mejor / python;
}

// The listing's first display: the panel of a fresh opening, which shows the first listing.
void BM_ListadoPrimeraVez(benchmark::State& state) {
    Anfitrion& h = anfitrionDe(static_cast<int>(state.range(0)));
    const Listado& l = listados[state.range(1)];
    int filas = 0;
    double mejor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        h.reabrir();
        VistaDetalle* v = h.vista();
        if (state.range(1) == 0) elegir(v->agrupados);  // the first listing is already there
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        elegir(v->*l.boton);
        const double s = segundosDesde(inicio);
        if (mejor == 0 || s < mejor) mejor = s;
        filas = (v->*l.tabla)->GetNumberRows();
    }
    terminar(state, filas, mejor, h.vista()->*l.tabla);
}

void BM_ListadoOtraVez(benchmark::State& state) {
    Anfitrion& h = anfitrionDe(static_cast<int>(state.range(0)));
    const Listado& l = listados[state.range(1)];
    VistaDetalle* v = h.vista();
    elegir(v->*l.boton);
    double mejor = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        elegir(v->*l.boton);
        const double s = segundosDesde(inicio);
        if (mejor == 0 || s < mejor) mejor = s;
    }
    terminar(state, (v->*l.tabla)->GetNumberRows(), mejor, v->*l.tabla);
}

void BM_ActualizarResumen(benchmark::State& state) {
    Anfitrion& h = anfitrionDe(static_cast<int>(state.range(0)));
    const Listado& l = listados[state.range(1)];
    int filas = 0;
    double mejor = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VistaDetalle* v = h.vista();
        elegir(v->*l.boton);
        state.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        pulsar(v->actualizarButton);
        const double s = segundosDesde(inicio);
        if (mejor == 0 || s < mejor) mejor = s;
        state.PauseTiming();
        v = h.vista();
        filas = (v->*l.tabla)->GetNumberRows();
        state.ResumeTiming();
    }
    terminar(state, filas, mejor);
}

void escalas(benchmark::internal::Benchmark* b, bool listados) {
    for (int unidades : {1, 10, 100}) {
        if (!listados) b->Args({unidades});
        else
            for (int l = 0; l < 5; ++l) b->Args({unidades, l});
    }
    // The opening alone also at 180 units: about the largest project (55 MB) the host reads at most 64 MB of.
    if (!listados) b->Args({180});
    // BENCH_REPETICIONES in the environment gives another number of repetitions (5 by default).
    const char* repeticiones = std::getenv("BENCH_REPETICIONES");
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)
        ->Repetitions(repeticiones ? std::max(1, std::atoi(repeticiones)) : 5)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_AbrirAuditoria)->Apply([](auto* b) { escalas(b, false); })->ArgNames({"unidades"});
BENCHMARK(BM_AbrirSueltos)
    ->Arg(489000)
    ->ArgNames({"sueltos"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ListadoPrimeraVez)->Apply([](auto* b) { escalas(b, true); })->ArgNames({"unidades", "listado"});
BENCHMARK(BM_ListadoOtraVez)->Apply([](auto* b) { escalas(b, true); })->ArgNames({"unidades", "listado"});
BENCHMARK(BM_ActualizarResumen)->Apply([](auto* b) { escalas(b, true); })->ArgNames({"unidades", "listado"});

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(bench::AplicacionBench);

// The host goes (its pages, its document and its folder) while the toolkit and the plug-in's modules are
// still there; the process then ends without running the toolkit's static destructors.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    anfitrionActual().reset();
    std::fflush(nullptr);
    std::_Exit(0);
}
