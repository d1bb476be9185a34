/*
 * Runs the host's window, menu and project against a small plug-in made of callbacks and test
 * pages, in place of the real modules. Opening the audit goes from the menu to the registered
 * start-up and then to the page factories, whose pages join the notebook; closing takes them out
 * but leaves their destruction for later, so that a page can close itself from its own handler.
 * Saving and closing call the export, which hands its text to the application. The callbacks read
 * the fixture's fields when they are called, so a test can change an outcome after registering
 * them. Registration has to come before the audit is opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/menuTarvo.h"
#include "plataforma/vadro/ventanaPrincipal.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"

namespace {

namespace fs = std::filesystem;

// The sample in the source tree. Tests work on copies of it, because saving writes over the
// project that is open.
const std::string kEjemplo = std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro";

// Raised by the constructor of PaginaPrueba and lowered by its destructor. It tells a page that
// was only taken out of the notebook from one that has been destroyed.
int paginasVivas = 0;

// A detail panel as the plug-in's are: it stores its page as logical parent, and its button runs the
// export, close and reopen sequence from inside its own handler.
class PanelPrueba : public wxPanel, public anfitrion::ConPadreTarvo {
public:
    // `pagina` is the wx parent, which owns and destroys the panel; `padre` is the logical parent
    // that the walk to the menu follows. They are separate so that the walk does not depend on
    // wx's own parents.
    explicit PanelPrueba(wxWindow* pagina, anfitrion::ConPadreTarvo* padre) : wxPanel(pagina), padre_(padre) {
        boton = new wxButton(this, wxID_ANY, "Actualizar");
        boton->Bind(wxEVT_BUTTON, &PanelPrueba::OnActualizar, this);
    }
    // First step of the walk that menuPorCadena makes: panel to page, page to notebook, notebook
    // to window.
    anfitrion::ConPadreTarvo* parentTarvo() override { return padre_; }

    wxButton* boton;
    bool anidarBucle = false;   // run a nested loop (as a modal box would) between the close and the reopen
    // What the handler managed to do, in order. Tests read it afterwards through the old page,
    // which has to be alive still.
    std::vector<std::string> pasos;

private:
    void OnActualizar(wxCommandEvent&) {
        // Three steps up from the panel is the window, which holds the menu. This call closes the
        // very page whose button is being handled.
        anfitrion::menuPorCadena(this, 3).cerrarPanelesComplemento();
        // Reads the page's name after the close: if closing had destroyed the page, this and all
        // that follows would use freed memory.
        pasos.push_back("cerrado, " + std::string(GetParent()->GetName().utf8_str()) + " sigue viva");
        // Exit has to be called while the loop is running, so it is queued before Run. Waking idle
        // makes the nested loop send idle events, the moment at which a careless host would
        // destroy the closed pages.
        if (anidarBucle) {
            wxGUIEventLoop bucle;
            CallAfter([&bucle] { bucle.Exit(); });
            wxWakeUpIdle();
            bucle.Run();
            pasos.push_back("tras el bucle anidado");
        }
        // Walks the chain again, now from a page no longer in the notebook: it still works because
        // the logical parents are stored pointers. The null event tells the host that the call
        // comes from a plug-in handler.
        anfitrion::menuPorCadena(this, 3).OnMenuClickAbrirAuditoria(nullptr);
        boton->SetLabel("Hecho");  // the old panel is still usable after the reopen
        pasos.push_back("reabierto");
    }
    anfitrion::ConPadreTarvo* padre_;
};

class PaginaPrueba : public wxPanel, public anfitrion::PaginaTarvo {
public:
    // `name` is the window's name, such as "hojaClima", and `nombre` the label of its tab. The
    // cast goes across from wxWindow to the logical-parent interface and gives null for a parent
    // that does not implement it.
    PaginaPrueba(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style, const wxString& name,
                 std::string nombre)
        : wxPanel(parent, id, pos, size, style, name), padre_(dynamic_cast<anfitrion::ConPadreTarvo*>(parent)), nombre_(std::move(nombre)) {
        ++paginasVivas;
        // The page passes itself twice, as wx parent and as logical parent. The panel belongs to
        // the page and goes with it.
        panel = new PanelPrueba(this, this);
    }
    ~PaginaPrueba() override { --paginasVivas; }
    anfitrion::ConPadreTarvo* parentTarvo() override { return padre_; }
    std::string nombre() const override { return nombre_; }

    PanelPrueba* panel;

private:
    anfitrion::ConPadreTarvo* padre_;
    std::string nombre_;
};

class MenuTarvo : public testing::Test {
protected:
    void SetUp() override {
        // Registrations are global to the process, so whatever an earlier test left must go before
        // this one adds its own.
        anfitrion::olvidarRegistrosComplemento();
        // A new folder with no modules in it, so the pages and start-up a test sees are those it
        // registers itself.
        carpetaModulos = soporte::carpetaNueva("vadro-modulos-");
        cargador = std::make_unique<vadro::CargadorModulos>(carpetaModulos.string());
        app.instalarComoGlobal();
        // The project is copied into the temporary folder before it is opened, so "Guardar" in a
        // test leaves the sample as it was.
        fs::copy_file(kEjemplo, carpetaModulos / "almendros12.vadro", fs::copy_options::overwrite_existing);
        app.abrir((carpetaModulos / "almendros12.vadro").string());
        // The window works on this application and this loader, so both exist before it and
        // outlive it. It is created with new because wx destroys top-level windows itself, through
        // Destroy.
        ventana = new vadro::VentanaPrincipalVadro(app, *cargador);
        paginasVivas = 0;
        anfitrion::facilidades().registroEnStderr = false;
    }
    void TearDown() override {
        // The order matters: the audit closes while its window exists, Destroy only schedules the
        // window's deletion, and processing events carries it out. Only then are the registrations
        // forgotten, whose callbacks point into this fixture.
        ventana->cerrarAuditoria();
        ventana->Destroy();
        soporte::procesarEventos();
        anfitrion::olvidarRegistrosComplemento();
        anfitrion::restablecerFacilidades();
        fs::remove_all(carpetaModulos);
        // Every test ends by checking that no page outlived its window, including pages that were
        // closed but not yet destroyed.
        EXPECT_EQ(paginasVivas, 0);
    }

    // A start-up that opens a project and adds the pages as the plug-in's does.
    void registrarArranque() {
        // The lambdas capture `this` and look at the fields on each call. Setting falloExportacion
        // or panelSeleccionado later in a test therefore takes effect without registering again.
        anfitrion::ArranqueComplemento a;
        a.inicializarProyecto = [this] {
            // Counted before the possible throw, so failed openings count as well.
            ++aperturas;
            if (falloArranque) throw std::runtime_error(*falloArranque);
            hayProyecto = true;
        };
        a.inicializarPaneles = [](wxNotebook* notebook, const std::vector<wxWindow*>& paginas) {
            // Adds the pages in the order received, without selecting any. The cast expects pages
            // built by registrarPagina; one of another class would give null here.
            for (wxWindow* p : paginas) notebook->AddPage(p, wxString::FromUTF8(dynamic_cast<PaginaPrueba*>(p)->nombre()), false, -1);
        };
        a.hayProyecto = [this] { return hayProyecto; };
        a.panelSeleccionado = [this] { return panelSeleccionado; };
        a.exportarAInterfazVadro = [this] {
            // The export counts the attempt and throws before handing anything over, so a failed
            // one leaves the project's data as they were.
            ++exportaciones;
            if (falloExportacion) throw std::runtime_error("la auditoría no se puede serializar");
            // Without a fixed `auditoria` the text carries the counter: {"exportado": 1}, then
            // {"exportado": 2}, so each export looks like a change. Tests that need two equal
            // exports set `auditoria`.
            app.entregarInformacionExtra({{"Tarvo", auditoria.value_or("{\"exportado\": " + std::to_string(exportaciones) + "}")}});
            app.actualizarInformacionExtra();
        };
        a.proyectoGuardadoComo = [this] {
            // The path is noted before the possible throw, and is read from the application, which
            // by then must already have the new one.
            guardadosComo.push_back(*app.documento()->rutaArchivo());
            if (falloGuardadoComo) throw std::runtime_error("Las imágenes de la auditoría no se han podido copiar.");
        };
        anfitrion::registrarArranque(std::move(a));
    }

    void registrarPagina(const char* clase, const char* nombre, bool falla = false) {
        // The lambda keeps the two pointers and not copies of the texts, so they must outlive the
        // registration. The callers pass string literals, which do.
        anfitrion::registrarPagina(clase, [nombre, falla](wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                                         long style, const wxString& name) -> wxWindow* {
            // Throws before creating the page, so a failing factory leaves no half-built window
            // and does not touch the count of live pages.
            if (falla) throw std::runtime_error(std::string("la página ") + nombre + " no se puede construir");
            // The size and style that the host gives to the pages, checked on each construction.
            // These do not stop the test, so the page is still built when one differs.
            EXPECT_EQ(size, wxSize(1000, 700));
            EXPECT_EQ(style, wxTAB_TRAVERSAL);
            return new PaginaPrueba(parent, id, pos, size, style, name, nombre);
        });
    }

    // The full class name is the key the host looks for; the window's name comes from its module
    // part, so "Tarvo.paneles.hojaClima.HojaClima" gives "hojaClima". The second argument is the
    // tab's label.
    void registrarTresPaginas() {
        registrarPagina("Tarvo.paneles.hojaPortada.HojaPortada", "CA - Datos generales");
        registrarPagina("Tarvo.paneles.hojaClima.HojaClima", "CA - Descripción instalalaciones");
        registrarPagina("Tarvo.paneles.hojaPropuestas.HojaPropuestas", "CA - Medidas de mejora");
    }

    // Labels of all the tabs, the host's own "Edificio" included. With the audit closed the list
    // therefore has one element, not none.
    std::vector<std::string> pestanas() {
        std::vector<std::string> r;
        for (size_t i = 0; i < ventana->notebook()->GetPageCount(); ++i) r.emplace_back(ventana->notebook()->GetPageText(i).utf8_str());
        return r;
    }

    std::string titulo() { return std::string(ventana->GetTitle().utf8_str()); }

    // Null when the page at that position is not one of the test's, as with the host's page at 0.
    // Plug-in pages start at 1.
    PaginaPrueba* pagina(size_t i) { return dynamic_cast<PaginaPrueba*>(ventana->notebook()->GetPage(i)); }

    void menu(const char* barra, const char* entrada) { soporte::elegirEnMenu(ventana, barra, entrada); }

    // Hands the event straight to the button's handlers and returns when they have finished.
    // Nothing waits in a queue, so a test can look at the results on its next line.
    void pulsar(wxButton* boton) {
        wxCommandEvent e(wxEVT_BUTTON, boton->GetId());
        e.SetEventObject(boton);
        boton->GetEventHandler()->ProcessEvent(e);
    }

    fs::path carpetaModulos;
    std::unique_ptr<vadro::CargadorModulos> cargador;
    vadro::Aplicacion app;
    // Not owned by the fixture: TearDown asks wx to destroy it.
    vadro::VentanaPrincipalVadro* ventana = nullptr;
    // Stands in for the message boxes: it records each one and gives the prepared answer, so no
    // test waits for a person. The list grows through the test, hence the checks on its size
    // before an index is used.
    soporte::AvisosCapturados avisos;
    bool hayProyecto = false;
    std::string panelSeleccionado;
    std::optional<std::string> falloArranque;
    bool falloExportacion = false;
    std::optional<std::string> auditoria;  // what the export hands over (by default, a text of its own each time)
    std::vector<std::string> guardadosComo;
    bool falloGuardadoComo = false;
    int aperturas = 0;
    int exportaciones = 0;
};

TEST_F(MenuTarvo, LaCadenaDePadresLlegaAlMenu) {
    auto* notebook = ventana->notebook();
    EXPECT_EQ(notebook->parentTarvo(), ventana);
    EXPECT_EQ(ventana->parentTarvo(), nullptr);
    EXPECT_EQ(ventana->menuComplementoTarvo(), &ventana->menu());
    registrarArranque();
    registrarTresPaginas();
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    PanelPrueba* panel = pagina(1)->panel;
    // The steps are page (1), notebook (2) and window (3). The calls below try one step fewer and
    // one more, and each mistake has its own error text.
    EXPECT_EQ(&anfitrion::menuPorCadena(panel, 3), &ventana->menu());
    try {
        anfitrion::menuPorCadena(panel, 2);  // the notebook holds no menu
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "la ventana alcanzada no tiene menuComplementoTarvo");
    }
    try {
        anfitrion::menuPorCadena(panel, 4);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "la ventana no tiene padre en el salto 4");
    }
}

TEST_F(MenuTarvo, AbrirAnadeLasPaginasTrasLaDelAnfitrionYCerrarLasQuita) {
    registrarArranque();
    registrarTresPaginas();
    // An event that is not null means that the user chose the entry in the menu; null means a call
    // from plug-in code. The host records which it was and shows errors at different moments.
    wxCommandEvent evento(wxEVT_MENU);
    ventana->menu().OnMenuClickAbrirAuditoria(&evento);
    EXPECT_EQ(pestanas(), (std::vector<std::string>{"Edificio", "CA - Datos generales", "CA - Descripción instalalaciones",
                                                    "CA - Medidas de mejora"}));
    EXPECT_EQ(ventana->notebook()->GetSelection(), 1);  // no section asked: the first plug-in page
    EXPECT_EQ(ventana->notebook()->GetPage(2)->GetName(), "hojaClima");
    EXPECT_TRUE(avisos.vistos().empty());

    ventana->menu().cerrarPanelesComplemento();
    EXPECT_EQ(pestanas(), std::vector<std::string>{"Edificio"});
    EXPECT_EQ(ventana->notebook()->GetSelection(), 0);
    // Destroying here would be wrong if the close came from one of these pages. They wait in the
    // menu's list until the main loop is idle or destruirPaginasCerradas is called.
    EXPECT_EQ(paginasVivas, 3);  // removed and hidden, not destroyed
    EXPECT_EQ(ventana->menu().paginasCerradasPendientes(), 3u);
    soporte::procesarEventos();  // idle without the main loop destroys nothing
    EXPECT_EQ(paginasVivas, 3);
    ventana->menu().destruirPaginasCerradas();
    EXPECT_EQ(paginasVivas, 0);
    ventana->menu().cerrarPanelesComplemento();  // nothing open: nothing happens

    // Names the section to show after opening: "mejoras" leads to the third plug-in page, where
    // the empty text of the first opening led to the first one.
    panelSeleccionado = "mejoras";
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);  // a second opening closes the first pages
    EXPECT_EQ(pestanas().size(), 4u);
    EXPECT_EQ(ventana->notebook()->GetPageText(ventana->notebook()->GetSelection()), "CA - Medidas de mejora");
    // One opening at the start and two just above. The second of these runs the start-up again
    // even though the audit was already open.
    EXPECT_EQ(aperturas, 3);
    std::vector<std::string> llamadas;
    for (const auto& l : ventana->menu().llamadas()) llamadas.push_back(l.que + (l.eventoNulo ? "(nulo)" : "(evento)"));
    // A call is recorded on entry, so the close that the last opening makes comes after its own
    // "abrir(nulo)". The close with nothing open is recorded too.
    EXPECT_EQ(llamadas, (std::vector<std::string>{"abrir(evento)", "cerrar(evento)", "cerrar(evento)", "abrir(nulo)",
                                                  "abrir(nulo)", "cerrar(evento)"}));
}

TEST_F(MenuTarvo, UnaPaginaQueCierraTodoDesdeSuManejadorSigueVivaHastaQueVuelve) {
    registrarArranque();
    registrarTresPaginas();
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    // Keeps a pointer to the old page across the reopen. It stays valid until
    // destruirPaginasCerradas below, and must not be used after that.
    PaginaPrueba* vieja = pagina(2);
    vieja->panel->anidarBucle = true;  // idle events of a nested loop must not destroy the caller
    panelSeleccionado = "instalacionesTermicas";
    pulsar(vieja->panel->boton);
    EXPECT_EQ(vieja->panel->pasos,
              (std::vector<std::string>{"cerrado, hojaClima sigue viva", "tras el bucle anidado", "reabierto"}));
    EXPECT_EQ(vieja->panel->boton->GetLabel(), "Hecho");
    EXPECT_EQ(pestanas().size(), 4u);
    // The same position holds another object. The old page is still alive, so its address cannot
    // have been reused and the comparison is sound.
    EXPECT_NE(pagina(2), vieja);
    EXPECT_EQ(ventana->notebook()->GetSelection(), 2);
    // Three closed pages and the three that replaced them. Destroying the closed ones leaves the
    // open ones alone.
    EXPECT_EQ(paginasVivas, 6);
    ventana->menu().destruirPaginasCerradas();
    EXPECT_EQ(paginasVivas, 3);
}

// The same sequence inside the real main loop: the closed pages go at its next idle time.
TEST_F(MenuTarvo, ElBuclePrincipalDestruyeLasPaginasCerradasAlQuedarOcioso) {
    registrarArranque();
    registrarTresPaginas();
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    PaginaPrueba* vieja = pagina(2);
    vieja->panel->anidarBucle = true;
    std::vector<int> vivas;
    wxTimer fin;
    fin.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        vivas.push_back(paginasVivas);
        wxTheApp->ExitMainLoop();
    });
    // Queued so that the click happens inside the running main loop. Done before MainLoop, it
    // would repeat the previous test, in which idle time destroys nothing.
    wxTheApp->CallAfter([&] {
        pulsar(vieja->panel->boton);
        vivas.push_back(paginasVivas);  // right after the handler: the old pages are still there
        // The timer gives the loop time to become idle, then notes the count and ends it. Ending
        // it in this function could leave no idle time in between.
        fin.StartOnce(300);
    });
    wxTheApp->MainLoop();
    // Six straight after the handler, old and new pages together, and three once the loop had been
    // idle.
    EXPECT_EQ(vivas, (std::vector<int>{6, 3}));
    EXPECT_EQ(ventana->menu().paginasCerradasPendientes(), 0u);
}

TEST_F(MenuTarvo, SinElModuloDeArranqueDaErrorYNoHayAuditoria) {
    wxCommandEvent evento(wxEVT_MENU);
    // Nothing is registered, so the host looks for the module's library in the folder, which has
    // none. The call comes with an event, so the box is already there when it returns.
    ventana->menu().OnMenuClickAbrirAuditoria(&evento);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Error");
    EXPECT_EQ(avisos.vistos()[0].texto, "No se ha podido abrir la auditoría.\nno se encuentra el módulo Tarvo.arranque (" +
                                            (carpetaModulos / "libTarvo.arranque.so").string() + ")");
    EXPECT_EQ(pestanas(), std::vector<std::string>{"Edificio"});

    // From inside a plug-in handler (no event) the box waits for the handler to return.
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    // Still one box: showing it at once would run a nested loop inside the plug-in's handler. The
    // second appears when events are processed.
    EXPECT_EQ(avisos.vistos().size(), 1u);
    soporte::procesarEventos();
    EXPECT_EQ(avisos.vistos().size(), 2u);

    // A module file that is not a library: the loader's reason reaches the box, the host goes on.
    std::ofstream(carpetaModulos / "libTarvo.arranque.so") << "no es una biblioteca";
    ventana->menu().OnMenuClickAbrirAuditoria(&evento);
    ASSERT_EQ(avisos.vistos().size(), 3u);
    // Only the start of the text is checked, because the rest is the system loader's own reason
    // and can vary between systems.
    EXPECT_NE(avisos.vistos()[2].texto.find("no se ha podido cargar el módulo Tarvo.arranque"), std::string::npos)
        << avisos.vistos()[2].texto;
}

TEST_F(MenuTarvo, UnFalloAlConstruirNoDejaPaginasMediasEnElNotebook) {
    registrarArranque();
    registrarPagina("Tarvo.paneles.hojaPortada.HojaPortada", "CA - Datos generales");
    // The first page is built and the second throws, so the host has to undo an opening that is
    // half done.
    registrarPagina("Tarvo.paneles.hojaLuz.HojaLuz", "CA - Otra iluminación", true);
    wxCommandEvent evento(wxEVT_MENU);
    ventana->menu().OnMenuClickAbrirAuditoria(&evento);
    EXPECT_EQ(pestanas(), std::vector<std::string>{"Edificio"});
    EXPECT_FALSE(ventana->menu().auditoriaAbierta());
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto, "No se ha podido abrir la auditoría.\nla página CA - Otra iluminación no se puede construir");
    // The finished page did not reach the notebook, yet it exists and is set aside like a closed
    // one. It is not destroyed on the spot.
    EXPECT_EQ(paginasVivas, 1);  // the page built before the failure waits for idle time
    ventana->menu().destruirPaginasCerradas();
    EXPECT_EQ(paginasVivas, 0);

    // Now the start-up itself throws, before any page is built, so there is nothing to set aside
    // and the count stays at 0.
    falloArranque = "el proyecto no se puede abrir";
    ventana->menu().OnMenuClickAbrirAuditoria(&evento);
    EXPECT_EQ(avisos.vistos().back().texto, "No se ha podido abrir la auditoría.\nel proyecto no se puede abrir");
    EXPECT_EQ(paginasVivas, 0);
}

TEST_F(MenuTarvo, GuardarExportaAntesYUnFalloDeExportacionNoGuarda) {
    registrarArranque();
    registrarTresPaginas();
    fs::path destino = carpetaModulos / "guardado.vadro";
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    ASSERT_TRUE(ventana->guardarArchivo(destino.string()));
    EXPECT_EQ(exportaciones, 1);
    // Read back from disk and not from the application, to show that the export ran before the
    // file was written and that its text is in it.
    vadro::Documento guardado = vadro::Documento::leer(destino.string());
    EXPECT_EQ(std::string(guardado.raiz()["informacionExtra"][0]["informacion"].GetString()), "{\"exportado\": 1}");
    EXPECT_FALSE(app.modificado());
    EXPECT_EQ(titulo(), "VADRO3 \u2013 guardado.vadro");

    falloExportacion = true;
    // The export fails before anything is written, so the destination is not even created. Saving
    // without it would leave a file whose audit is out of date.
    EXPECT_FALSE(ventana->guardarArchivo((carpetaModulos / "otro.vadro").string()));
    EXPECT_FALSE(fs::exists(carpetaModulos / "otro.vadro"));
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Error");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se ha podido guardar el proyecto.\nLa auditoría no se ha podido pasar al proyecto y el archivo no se ha "
              "guardado.\nla auditoría no se puede serializar");
}

// "Cerrar auditoría" keeps what the audit holds in the open project, which then counts as modified; an
// export that fails keeps the audit open.
TEST_F(MenuTarvo, CerrarAuditoriaConservaSusCambiosEnElProyecto) {
    registrarArranque();
    registrarTresPaginas();
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    // Closing has to export first, as the pages hold what was typed. If that fails the audit stays
    // open, or the user's work would be lost with the pages.
    falloExportacion = true;
    menu("Complementos", "Cerrar auditoría");
    EXPECT_TRUE(ventana->menu().auditoriaAbierta());
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Error");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se ha podido cerrar la auditoría.\nno se ha podido exportar la auditoría: la auditoría no se puede serializar");

    falloExportacion = false;
    // A recognisable text, so the check below can tell this export from what the sample already
    // held.
    auditoria = "{\"registro\": \"nuevo\"}";
    menu("Complementos", "Cerrar auditoría");
    EXPECT_FALSE(ventana->menu().auditoriaAbierta());
    EXPECT_EQ(pestanas(), std::vector<std::string>{"Edificio"});
    ASSERT_TRUE(app.documento()->informacionExtra()->IsArray());
    EXPECT_EQ(std::string((*app.documento()->informacionExtra())[0]["informacion"].GetString()), *auditoria);
    // Closing moves the audit into the project in memory and not into the file, hence the asterisk
    // in the title and the question on leaving.
    EXPECT_TRUE(app.modificado());
    EXPECT_EQ(titulo(), "VADRO3 \u2013 almendros12.vadro *");
    avisos.responder(wxCANCEL);
    // False means that the caller must not go on: the user cancelled.
    EXPECT_FALSE(ventana->preguntarGuardar());  // leaving asks about it
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[1].texto, "¿Desea guardar los cambios del proyecto?");
}

// A save leaves nothing to ask about on leaving, audit open or not, until the audit holds something else.
TEST_F(MenuTarvo, SalirJustoDespuesDeGuardarNoVuelveAPreguntar) {
    registrarArranque();
    registrarTresPaginas();
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    // Fixed, because leaving exports again to find out whether anything changed. The default text
    // differs on each export and would bring up the question every time.
    auditoria = "{\"registros\": 1}";
    menu("Archivo", "Guardar");
    EXPECT_FALSE(app.modificado());
    EXPECT_TRUE(ventana->preguntarGuardar());
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    EXPECT_FALSE(app.modificado());
    EXPECT_EQ(titulo(), "VADRO3 \u2013 almendros12.vadro");

    // Same audit, other content: nobody marked the project as modified, so only a new export can
    // discover the difference.
    auditoria = "{\"registros\": 2}";  // something typed after the save
    avisos.responder(wxCANCEL);
    EXPECT_FALSE(ventana->preguntarGuardar());
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto, "¿Desea guardar los cambios del proyecto?");

    // An export that fails leaves it unknown: the question is asked.
    menu("Archivo", "Guardar");
    falloExportacion = true;
    avisos.responder(wxCANCEL);
    EXPECT_FALSE(ventana->preguntarGuardar());
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[1].texto, "¿Desea guardar los cambios del proyecto?");
}

// "Guardar como…" adds the projects' extension to a name typed without one; a project of that full name is
// asked about before it is replaced. The start-up hears of every new path while the audit is open.
TEST_F(MenuTarvo, GuardarComoAnadeLaExtensionQueFalta) {
    registrarArranque();
    registrarTresPaginas();
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    const std::string carpeta = carpetaModulos.string() + "/";
    struct Caso {
        const char* escrito;
        const char* guardado;
    } casos[] = {{"casa", "casa.vadro"}, {"casa.vadro", "casa.vadro"}, {"Casa B.VADRO", "Casa B.VADRO"}, {"casa.v2", "casa.v2"}};
    for (const auto& c : casos) {
        soporte::ArchivosElegidos archivos;
        archivos.responder(carpeta + c.escrito);
        menu("Archivo", "Guardar como…");
        EXPECT_EQ(*app.documento()->rutaArchivo(), carpeta + c.guardado) << c.escrito;
        EXPECT_TRUE(fs::is_regular_file(carpeta + c.guardado)) << c.escrito;
    }
    EXPECT_FALSE(fs::exists(carpeta + "casa"));
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    // Saved as casa.vadro, then again as casa.vadro (no new path), then the other two.
    EXPECT_EQ(guardadosComo, (std::vector<std::string>{carpeta + "casa.vadro", carpeta + "Casa B.VADRO", carpeta + "casa.v2"}));

    // "casa" again: casa.vadro exists, so the host asks; "No" writes nothing.
    const std::string antes = vadro::Documento::leer(carpeta + "casa.vadro").texto();
    // Changes what a save would write, so the comparison with `antes` would notice a file replaced
    // in spite of the "No".
    auditoria = "{\"otra\": true}";
    {
        soporte::ArchivosElegidos archivos;
        archivos.responder(carpeta + "casa");
        avisos.responder(wxNO);
        menu("Archivo", "Guardar como…");
    }
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto, "Ya existe el proyecto " + carpeta + "casa.vadro. ¿Desea reemplazarlo?");
    EXPECT_EQ(vadro::Documento::leer(carpeta + "casa.vadro").texto(), antes);
    // After the "No" the project keeps the path of its last save, casa.v2, and not the one that
    // was rejected.
    EXPECT_EQ(*app.documento()->rutaArchivo(), carpeta + "casa.v2");
    {
        soporte::ArchivosElegidos archivos;
        archivos.responder(carpeta + "casa");
        avisos.responder(wxYES);
        menu("Archivo", "Guardar como…");
    }
    EXPECT_EQ(*app.documento()->rutaArchivo(), carpeta + "casa.vadro");
    // The same steps with "Yes" do replace the file, which also shows that the earlier comparison
    // could have failed.
    EXPECT_NE(vadro::Documento::leer(carpeta + "casa.vadro").texto(), antes);

    // What the start-up could not carry over is told; the project is saved all the same.
    falloGuardadoComo = true;
    {
        soporte::ArchivosElegidos archivos;
        archivos.responder(carpeta + "otra.vadro");
        menu("Archivo", "Guardar como…");
    }
    EXPECT_TRUE(fs::is_regular_file(carpeta + "otra.vadro"));
    EXPECT_FALSE(app.modificado());
    // The two questions about replacing and this notice. otra.vadro did not exist, so nothing was
    // asked this time.
    ASSERT_EQ(avisos.vistos().size(), 3u);
    EXPECT_EQ(avisos.vistos()[2].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[2].texto, "Las imágenes de la auditoría no se han podido copiar.");
}

TEST_F(MenuTarvo, TituloYPaginaEdificio) {
    EXPECT_EQ(titulo(), "VADRO3 \u2013 almendros12.vadro");
    app.entregarInformacionExtra({{"Tarvo", "{}"}});
    app.actualizarInformacionExtra();
    // Handing over data and applying them marks the project as modified, and the title follows
    // without another action.
    EXPECT_EQ(titulo(), "VADRO3 \u2013 almendros12.vadro *");
    std::string texto = ventana->textoPaginaEdificio();
    EXPECT_NE(texto.find("Edificio: Edificio de viviendas Calle de los Almendros 12\n"), std::string::npos);
    EXPECT_NE(texto.find("Superficie útil: 450.0 m²\n"), std::string::npos);
    EXPECT_NE(texto.find("  - Bomba circuladora de calefacción  [BombaConocida, bombas]\n"), std::string::npos);
    EXPECT_NE(texto.find("Conjuntos de medidas de mejora (7):\n"), std::string::npos);
    avisos.responder(wxNO);
    EXPECT_TRUE(ventana->nuevoProyecto());  // modified: it asks first
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto, "¿Desea guardar los cambios del proyecto?");
    // The mask keeps only the button flags: the box must offer yes, no and cancel, since without
    // the last there would be no way to stay in the project.
    EXPECT_EQ(avisos.vistos()[0].estilo & (wxYES_NO | wxCANCEL), wxYES_NO | wxCANCEL);
    EXPECT_EQ(titulo(), "VADRO3 \u2013 Proyecto nuevo");
}

TEST_F(MenuTarvo, GuardarLosCambiosDeUnProyectoSinArchivoPideDondeYCancelarNoSigue) {
    namespace avisosTarvo = Tarvo::librerias::avisos;
    // A new project has no path, so answering yes to saving cannot write straight away and has to
    // ask for one.
    app.nuevo();
    app.entregarInformacionExtra({{"Tarvo", "{}"}});
    app.actualizarInformacionExtra();
    std::optional<std::string> respuesta;  // the file dialog is cancelled first
    std::vector<std::string> pedidos;
    // The lambda holds references to two local variables, so it is removed at the end of the test,
    // before they go out of scope. An empty answer stands for a cancelled dialog.
    avisosTarvo::establecerRespondedorArchivo([&](const avisosTarvo::PeticionArchivo& p) {
        pedidos.push_back(p.mensaje);
        return respuesta;
    });
    // Cancelling the second dialog cancels the whole action: going on to the new project would
    // lose changes that the user had just asked to keep.
    EXPECT_FALSE(ventana->nuevoProyecto());  // "Sí", then the file dialog is cancelled: nothing goes on
    EXPECT_TRUE(app.modificado());
    respuesta = (carpetaModulos / "nuevo.vadro").string();
    EXPECT_TRUE(ventana->nuevoProyecto());
    EXPECT_TRUE(fs::exists(carpetaModulos / "nuevo.vadro"));
    EXPECT_EQ(pedidos, (std::vector<std::string>{"Guardar el proyecto como", "Guardar el proyecto como"}));
    avisosTarvo::establecerRespondedorArchivo({});
}

TEST_F(MenuTarvo, AbrirUnArchivoMaloMuestraErrorYConservaElProyecto) {
    // A file of a version that is not admitted is refused while it is being read, so the open
    // project is not replaced.
    EXPECT_FALSE(ventana->abrirArchivo(std::string(TARVO_FUENTES) + "/tests/datos/version2.vadro"));
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Error");
    EXPECT_NE(avisos.vistos()[0].texto.find("versión 2 no admitida"), std::string::npos);
    EXPECT_EQ(app.documento()->proyecto()["nombre"], "Edificio de viviendas Calle de los Almendros 12");
}

// The file is read and checked once, before the question about the open project's changes: what it held
// then is what opens, even when it is spoilt while the question is shown.
TEST_F(MenuTarvo, AbrirAbreElArchivoTalComoSeComproboAntesDePreguntar) {
    namespace avisosTarvo = Tarvo::librerias::avisos;
    const fs::path otro = carpetaModulos / "otro.vadro";
    fs::copy_file(kEjemplo, otro);
    // Forces the question, which is the moment this test uses to spoil the file.
    app.marcarModificado(true);
    std::vector<std::string> preguntas;
    avisosTarvo::establecerRespondedorAviso([&](const avisosTarvo::PeticionAviso& p) {
        preguntas.push_back(p.texto);
        // Overwrites the file while the question is on screen, after the host has read it. A
        // second reading would find this text and fail.
        std::ofstream(otro, std::ios::binary | std::ios::trunc) << "no es un proyecto";
        return wxNO;
    });
    EXPECT_TRUE(ventana->abrirArchivo(otro.string()));
    EXPECT_EQ(preguntas, (std::vector<std::string>{"¿Desea guardar los cambios del proyecto?"}));
    EXPECT_EQ(app.documento()->rutaArchivo(), otro.string());
    // The name comes from the copy already in memory, although the file no longer holds a project.
    EXPECT_EQ(app.documento()->proyecto()["nombre"], "Edificio de viviendas Calle de los Almendros 12");
    EXPECT_FALSE(app.modificado());
}

// Opening the open project's own file after saving its changes there opens what was saved, whatever path
// leads to the file: the next save writes the change again.
TEST_F(MenuTarvo, AbrirSuPropioArchivoTrasGuardarloAbreLoGuardado) {
    // A copy of the path, because the application's own one changes as the cases open the project
    // through other routes.
    const fs::path archivo = *app.documento()->rutaArchivo();
    const fs::path carpeta = archivo.parent_path();
    // The folder has to exist for "sub/.." to lead anywhere: the system resolves each part of a
    // path in turn.
    fs::create_directory(carpeta / "sub");
    fs::create_symlink(archivo, carpeta / "enlace.vadro");
    const std::string relativa = fs::relative(archivo, fs::current_path()).string();
    ASSERT_TRUE(fs::path(relativa).is_relative());
    struct Caso {
        const char* nombre;
        fs::path abierto;   // the path the project was opened through
        std::string otra;   // the path "Abrir…" is given
    };
    const Caso casos[] = {
        {"la misma ruta", archivo, archivo.string()},
        {"abierto por un enlace, se abre el archivo", carpeta / "enlace.vadro", archivo.string()},
        {"abierto el archivo, se abre por un enlace", archivo, (carpeta / "enlace.vadro").string()},
        {"una ruta relativa", archivo, relativa},
        {"una ruta con ..", archivo, (carpeta / "sub" / ".." / archivo.filename()).string()},
    };
    int vez = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts again from the sample, so a change saved by the previous one cannot
        // make this one pass.
        fs::copy_file(kEjemplo, archivo, fs::copy_options::overwrite_existing);
        app.abrir(c.abierto.string());
        // The number differs in each case, 1 to 5, which ties the text found at the end to this
        // round.
        const std::string cambio = "{\"cambio\": " + std::to_string(++vez) + "}";
        app.entregarInformacionExtra({{"Tarvo", cambio}});
        app.actualizarInformacionExtra();
        ASSERT_TRUE(app.modificado());
        // The boxes of earlier rounds stay in the list, so the new one is found by its position
        // and not as the first.
        const std::size_t vistos = avisos.vistos().size();
        avisos.responder(wxYES);
        // The answer is yes, so the changes are saved to the same file that is being opened. Here
        // the text read before the question is already old, and what was saved has to be opened in
        // its place.
        EXPECT_TRUE(ventana->abrirArchivo(c.otra));
        ASSERT_EQ(avisos.vistos().size(), vistos + 1);
        EXPECT_EQ(avisos.vistos()[vistos].texto, "¿Desea guardar los cambios del proyecto?");
        EXPECT_FALSE(app.modificado());
        // Writes the project just opened over the file. Had the older text been opened, this save
        // would erase the change without a warning.
        menu("Archivo", "Guardar");
        const vadro::Documento guardado = vadro::Documento::leer(archivo.string());
        const rapidjson::Value* extra = guardado.informacionExtra();
        ASSERT_TRUE(extra && extra->IsArray() && extra->Size() == 1u);
        EXPECT_EQ((*extra)[0]["informacion"].GetString(), cambio);
        // Saving through the link must write the file it points to. Replacing the link with a
        // regular file would leave two separate projects.
        EXPECT_TRUE(fs::is_symlink(carpeta / "enlace.vadro"));
    }
}

}  // namespace
