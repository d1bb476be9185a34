// The user actions on projects of 1, 10 and 100 units of the example (bench/resumen/proyectoEscalado.h), in
// the stand-in host with the plug-in's real modules, driven by real wx events: opening the audit with all its
// pages (also at 180 units), each summary listing shown for the first time and again, and "Actualizar
// resumen" on each.
// Run under a display (xvfb-run -a bin/bench_resumen). The counter "MB" is the resident memory after the
// action, "filas" the rows of the listing.
#include <benchmark/benchmark.h>

#include <cstdio>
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

#include "Tarvo/paneles/resumen/vistaDetalle.h"
#include "bench/resumen/proyectoEscalado.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "soporte/carpetaTemporal.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/menuTarvo.h"
#include "plataforma/vadro/ventanaPrincipal.h"

namespace {

namespace fs = std::filesystem;
using Tarvo::paneles::resumen::vistaDetalle::Tabla;
using Tarvo::paneles::resumen::vistaDetalle::VistaDetalle;

// A modal box during a benchmark is a failure: it is closed at once and counted.
struct GanchoModal : wxModalDialogHook {
    int vistos = 0;
    int Enter(wxDialog*) override { return ++vistos, wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

double megasResidentes() {
    std::ifstream f("/proc/self/status");
    std::string linea;
    while (std::getline(f, linea))
        if (linea.rfind("VmRSS:", 0) == 0) return std::stod(linea.substr(6)) / 1024.0;
    return 0.0;
}

void procesarEventos() {
    for (int i = 0; i < 3; ++i) {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

struct AplicacionBench : wxApp {
    bool OnInit() override { return true; }
};

struct Wx {
    Wx() {
        static int argc = 1;
        static char nombre[] = "bench_resumen";
        static char* argv[] = {nombre, nullptr};
        if (!wxEntryStart(argc, argv)) throw std::runtime_error("wxWidgets could not start (no display?)");
        wxTheApp->CallOnInit();
        gancho.Register();
    }
    GanchoModal gancho;
};

Wx& wx() {
    static Wx w;
    return w;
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
    explicit Anfitrion(int unidades) : unidades(unidades), cargador(std::string(TARVO_BUILD) + "/lib") {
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
        abrir();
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
    // The summary panel of the open audit (after a refresh that reopened it, the new one).
    VistaDetalle* vista() {
        ventana->menu().destruirPaginasCerradas();
        for (wxWindow* p : ventana->menu().paginasAbiertas())
            if (VistaDetalle* v = buscarVista(p)) return v;
        throw std::runtime_error("the audit has no summary page");
    }

    Wx& wx_ = wx();  // first: the members below need the toolkit
    const int unidades;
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

Anfitrion& anfitrionDe(int unidades) {
    std::unique_ptr<Anfitrion>& actual = anfitrionActual();
    if (!actual || actual->unidades != unidades) {
        actual.reset();
        actual = std::make_unique<Anfitrion>(unidades);
    }
    return *actual;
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

void terminar(benchmark::State& state, int filas = -1) {
    state.counters["MB"] = megasResidentes();
    if (filas >= 0) state.counters["filas"] = filas;
    if (wx().gancho.vistos) state.SkipWithError("a message box was shown");
}

void BM_AbrirAuditoria(benchmark::State& state) {
    Anfitrion& h = anfitrionDe(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        h.ventana->cerrarAuditoria();
        procesarEventos();
        state.ResumeTiming();
        h.abrir();
    }
    terminar(state);
}

// The listing's first display: the panel of a fresh opening, which shows the first listing.
void BM_ListadoPrimeraVez(benchmark::State& state) {
    Anfitrion& h = anfitrionDe(static_cast<int>(state.range(0)));
    const Listado& l = listados[state.range(1)];
    int filas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        h.reabrir();
        VistaDetalle* v = h.vista();
        if (state.range(1) == 0) elegir(v->agrupados);  // the first listing is already there
        state.ResumeTiming();
        elegir(v->*l.boton);
        filas = (v->*l.tabla)->GetNumberRows();
    }
    terminar(state, filas);
}

void BM_ListadoOtraVez(benchmark::State& state) {
    Anfitrion& h = anfitrionDe(static_cast<int>(state.range(0)));
    const Listado& l = listados[state.range(1)];
    VistaDetalle* v = h.vista();
    elegir(v->*l.boton);
    for (auto _ : state) elegir(v->*l.boton);
    terminar(state, (v->*l.tabla)->GetNumberRows());
}

void BM_ActualizarResumen(benchmark::State& state) {
    Anfitrion& h = anfitrionDe(static_cast<int>(state.range(0)));
    const Listado& l = listados[state.range(1)];
    int filas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VistaDetalle* v = h.vista();
        elegir(v->*l.boton);
        state.ResumeTiming();
        pulsar(v->actualizarButton);
        state.PauseTiming();
        v = h.vista();
        filas = (v->*l.tabla)->GetNumberRows();
        state.ResumeTiming();
    }
    terminar(state, filas);
}

void escalas(benchmark::internal::Benchmark* b, bool listados) {
    for (int unidades : {1, 10, 100}) {
        if (!listados) b->Args({unidades});
        else
            for (int l = 0; l < 5; ++l) b->Args({unidades, l});
    }
    // The opening alone also at 180 units: about the largest project (55 MB) the host reads at most 64 MB of.
    if (!listados) b->Args({180});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_AbrirAuditoria)->Apply([](auto* b) { escalas(b, false); })->ArgNames({"unidades"});
BENCHMARK(BM_ListadoPrimeraVez)->Apply([](auto* b) { escalas(b, true); })->ArgNames({"unidades", "listado"});
BENCHMARK(BM_ListadoOtraVez)->Apply([](auto* b) { escalas(b, true); })->ArgNames({"unidades", "listado"});
BENCHMARK(BM_ActualizarResumen)->Apply([](auto* b) { escalas(b, true); })->ArgNames({"unidades", "listado"});

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(AplicacionBench);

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
