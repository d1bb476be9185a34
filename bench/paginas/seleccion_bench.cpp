// A click on a record of a section page's tree, as the auditor goes from record to record, on projects of 1,
// 10 and 100 units of the example (bench/resumen/proyectoEscalado.h), in the stand-in host with the plug-in's
// real modules: the page is the notebook's shown page, and each click of the mouse on an item, sent through
// the display, is timed until the tree has selected it, the window has drawn since and the application is
// idle again. Every page with a tree is measured; the counters give the
// slowest selection ("max_ms") and the records of the tree ("registros").
// Run under a display (xvfb-run -a bin/bench_seleccion). SELECCION_TRAZA=1 writes each click's time and the
// windows it had drawn (with their areas) to the error output; SELECCION_SIN_RATON=1 selects through the
// tree's own call instead of the mouse, to tell the toolkit's part from the pointer's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "bench/resumen/proyectoEscalado.h"
#include "bench/soporte/wxBench.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/menuTarvo.h"
#include "plataforma/vadro/ventanaPrincipal.h"
#include "soporte/carpetaTemporal.h"

namespace {

namespace fs = std::filesystem;
using bench::procesarEventos;
using bench::wx;
using Tarvo::controlesBase::arbolFoco::ArbolFoco;
using Tarvo::paneles::protocoloSeccion::PaginaSeccion;

// A modal box during a benchmark is a failure: it is closed at once and counted.

// One scaled project open in the host's shown window, its audit stored in it by a first opening and a save.
class Anfitrion {
public:
    explicit Anfitrion(int unidades) : unidades(unidades), cargador(std::string(TARVO_BUILD) + "/lib") {
        carpeta = soporte::carpetaNueva("bench-seleccion-" + std::to_string(unidades) + "-");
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
        ventana->SetSize(1280, 900);
        ventana->Show();
        abrir();
        if (!ventana->guardarArchivo(archivo)) throw std::runtime_error("the scaled project could not be saved");
        ventana->cerrarAuditoria();
        procesarEventos();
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
        procesarEventos();
    }
    // The open pages that have a record tree, by their caption.
    std::vector<std::pair<std::string, wxWindow*>> paginasConArbol() {
        std::vector<std::pair<std::string, wxWindow*>> r;
        for (wxWindow* p : ventana->menu().paginasAbiertas())
            if (auto* s = dynamic_cast<PaginaSeccion*>(p); s && s->arbolSeccion())
                r.emplace_back(dynamic_cast<anfitrion::PaginaTarvo*>(p)->nombre(), p);
        return r;
    }
    // Shows the page in the notebook.
    void mostrar(wxWindow* pagina) {
        wxNotebook* notebook = ventana->notebook();
        for (std::size_t i = 0; i < notebook->GetPageCount(); ++i)
            if (notebook->GetPage(i) == pagina) notebook->SetSelection(i);
        procesarEventos();
    }

    bench::Wx& wx_ = wx();  // first: the members below need the toolkit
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

// The pages measured, by caption, as the opening of one unit lists them.
const std::vector<std::string>& paginas() {
    static const std::vector<std::string> nombres = [] {
        std::vector<std::string> r;
        for (const auto& [nombre, pagina] : anfitrionDe(1).paginasConArbol()) r.push_back(nombre);
        return r;
    }();
    return nombres;
}

// When the mouse's press reached the application, and how many paints followed it.
class Pulsacion : public wxEventFilter {
public:
    Pulsacion() { wxEvtHandler::AddFilter(this); }
    ~Pulsacion() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& evento) override {
        // Two clicks soon after one another come as a double click.
        const bool pulsa = evento.GetEventType() == wxEVT_LEFT_DOWN || evento.GetEventType() == wxEVT_LEFT_DCLICK;
        if (pulsa && !llegada) llegada = std::chrono::steady_clock::now();
        if (evento.GetEventType() == wxEVT_PAINT && llegada) {
            ++pintados;
            if (std::getenv("SELECCION_TRAZA")) {
                auto* w = dynamic_cast<wxWindow*>(evento.GetEventObject());
                const wxRect r = w ? w->GetUpdateRegion().GetBox() : wxRect();
                std::fprintf(stderr, "  pinta %s %s %d,%d %dx%d\n", w ? wxString(w->GetClassInfo()->GetClassName()).utf8_str().data() : "?",
                             w ? w->GetName().utf8_str().data() : "", r.x, r.y, r.width, r.height);
            }
        }
        return Event_Skip;
    }
    std::optional<std::chrono::steady_clock::time_point> llegada;
    int pintados = 0;
};

// The mouse's click on an item, through the display, as the auditor clicks it: the time from the press's
// arrival to the moment the tree has the item selected, has been drawn since and the application has
// nothing left to do; none when the click does not select the item within 5 s.
std::optional<double> clicEn(ArbolFoco* arbol, const wxTreeItemId& item) {
    // The auditor scrolls to the item first. The pointer leaves the tree and rests longer than a double
    // click takes, so that the click is a click of its own (and no tooltip stands in its way).
    wxUIActionSimulator simulador;
    simulador.MouseMove(arbol->ClientToScreen(wxPoint(arbol->GetClientSize().x + 40, 10)));
    for (wxStopWatch reloj; reloj.Time() < 450;) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    arbol->EnsureVisible(item);
    procesarEventos();
    wxRect lugar;
    if (!arbol->GetBoundingRect(item, lugar, true) || !arbol->GetClientRect().Contains(lugar.GetTopLeft()))
        return std::nullopt;
    simulador.MouseMove(arbol->ClientToScreen(wxPoint(lugar.x + 4, lugar.y + lugar.height / 2)));
    procesarEventos();
    Pulsacion pulsacion;
    if (std::getenv("SELECCION_SIN_RATON")) {
        pulsacion.llegada = std::chrono::steady_clock::now();
        arbol->SelectItem(item);
    } else {
        simulador.MouseClick();
    }
    for (wxStopWatch reloj; reloj.Time() < 5000;) {
        wxTheApp->Yield(true);
        if (arbol->GetSelection() == item && pulsacion.pintados > 0 && !wxTheApp->Pending()) break;
    }
    procesarEventos();
    const auto fin = std::chrono::steady_clock::now();
    if (std::getenv("SELECCION_TRAZA")) {
        const wxPoint raton = arbol->ScreenToClient(wxGetMousePosition());
        wxRect ahora;
        arbol->GetBoundingRect(item, ahora, true);
        std::fprintf(stderr, "elegido %d llegada %d pintados %d lugar %d,%d %dx%d ahora %d,%d raton %d,%d cliente %dx%d\n",
                     arbol->GetSelection() == item, bool(pulsacion.llegada), pulsacion.pintados, lugar.x, lugar.y,
                     lugar.width, lugar.height, ahora.x, ahora.y, raton.x, raton.y, arbol->GetClientSize().x,
                     arbol->GetClientSize().y);
    }
    if (arbol->GetSelection() != item || !pulsacion.llegada) return std::nullopt;
    return std::chrono::duration<double>(fin - *pulsacion.llegada).count();
}

// Each iteration: a click on the next record of the tree (round the records, the root among them), timed
// until the window has drawn it and the application has no more to do.
void BM_ElegirEnArbol(benchmark::State& state, int unidades, const std::string& nombrePagina) {
    Anfitrion& h = anfitrionDe(unidades);
    wxWindow* pagina = nullptr;
    for (const auto& [nombre, p] : h.paginasConArbol())
        if (nombre == nombrePagina) pagina = p;
    if (!pagina) {
        state.SkipWithError("no such page");
        return;
    }
    h.mostrar(pagina);
    ArbolFoco* arbol = dynamic_cast<PaginaSeccion*>(pagina)->arbolSeccion();
    std::vector<wxTreeItemId> items{arbol->GetRootItem()};
    for (const auto& [id, item] : arbol->diccElementos) items.push_back(item);
    if (items.size() < 2) {
        state.SkipWithError("the page has no records");
        return;
    }
    h.ventana->Raise();
    arbol->SetFocus();
    procesarEventos();
    double maximo = 0.0;
    std::size_t siguiente = 1 % items.size();
    for (auto _ : state) {
        const std::optional<double> tiempo = clicEn(arbol, items[siguiente]);
        if (!tiempo) {
            state.SkipWithError("the click did not select the record");
            return;
        }
        const double segundos = *tiempo;
        state.SetIterationTime(segundos);
        maximo = std::max(maximo, segundos * 1000.0);
        if (std::getenv("SELECCION_TRAZA")) {
            timespec ts;
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::fprintf(stderr, "%zu %.2f ms fin %ld.%09ld\n", siguiente, segundos * 1000.0, ts.tv_sec, ts.tv_nsec);
        }
        siguiente = (siguiente + 1) % items.size();
    }
    state.counters["max_ms"] = maximo;
    state.counters["registros"] = static_cast<double>(items.size() - 1);
    if (wx().gancho.vistos) state.SkipWithError("a message box was shown");
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(bench::AplicacionBench);

// The host goes (its pages, its document and its folder) while the toolkit and the plug-in's modules are
// still there; the process then ends without running the toolkit's static destructors.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    for (int unidades : {1, 10, 100})
        for (const std::string& nombre : paginas())
            benchmark::RegisterBenchmark(("BM_ElegirEnArbol/" + std::to_string(unidades) + "/" + nombre).c_str(),
                                         BM_ElegirEnArbol, unidades, nombre)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(60);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    anfitrionActual().reset();
    std::fflush(nullptr);
    std::_Exit(0);
}
