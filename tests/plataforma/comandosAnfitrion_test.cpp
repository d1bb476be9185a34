// The host commands "Envolvente › Añadir aislamiento…" and "Complementos › Tarvo › Actuación CAE…" through the
// main window's real menu, on a copy of the example project, with the plug-in's real modules; the CAE window
// sends to a server on 127.0.0.1 started here.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/models.h"
#include "librerias/puenteAnfitrion/caes/servidorPrueba.h"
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
namespace caes = Tarvo::librerias::puenteAnfitrion::caes::models;
using testing::HasSubstr;

// Looks the control up by its window name and checks its class. The result is null both when no
// window has that name and when the one found is of another class. The failure is recorded with
// ADD_FAILURE because the ASSERT macros can only be used in functions that return void; the test
// therefore goes on after it.
template <class T>
T* control(wxWindow& ventana, const char* nombre) {
    auto* c = dynamic_cast<T*>(ventana.FindWindow(wxString::FromUTF8(nombre)));
    if (!c) ADD_FAILURE() << "no control " << nombre;
    return c;
}

// Converts through UTF-8 whatever the locale, so that labels such as "W/m²K" or "—" compare equal
// to the literals of the tests. Some tests have a local variable of this same name, which hides
// the function from there to the end of its block.
std::string texto(const wxString& s) { return std::string(s.utf8_str()); }

// Gives each test a folder of its own with a copy of the example, a program object with that copy
// open and a real main window over it. Tests reach the commands through menu() and read the
// outcome from three places: the controls of the modal window, the boxes collected in `avisos` and
// the document held by `app`.
class ComandosAnfitrion : public testing::Test {
protected:
    void SetUp() override {
        carpeta = soporte::carpetaNueva(std::string("vadro-comandos-") +
                                        testing::UnitTest::GetInstance()->current_test_info()->name() + "-");
        // The tests work on a copy because some of them save over this very path or rewrite the
        // file between two openings; the example in the source tree also serves as the reference
        // that results are compared with.
        fs::copy_file(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro", carpeta / "almendros12.vadro",
                      fs::copy_options::overwrite_existing);
        // These settings are global to the process, so they are made before the project is opened
        // and the window built, and TearDown puts them back for the next test.
        anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
        anfitrion::facilidades().directorioDoc = carpeta.string();
        anfitrion::facilidades().registroEnStderr = false;
        app.instalarComoGlobal();
        app.abrir((carpeta / "almendros12.vadro").string());
        // A plain pointer, since wxWidgets top-level windows are ended with Destroy() and not with
        // delete. The window is built once the project is open, the same order that the test with
        // another session follows when it replaces this window.
        ventana = new vadro::VentanaPrincipalVadro(app, cargador);
    }
    void TearDown() override {
        // The order matters: the audit's pages are closed while their window exists, and Destroy()
        // only schedules the deletion of a top-level window, so events are processed afterwards to
        // let it happen while `app` and `cargador`, which the window was built with, are still
        // alive. The folder goes last, when nothing has the project open any more.
        ventana->cerrarAuditoria();
        ventana->Destroy();
        soporte::procesarEventos();
        anfitrion::restablecerFacilidades();
        fs::remove_all(carpeta);
    }

    // Chooses the entry of a menu of the main window's bar, as the user does; `enVentana` runs inside the
    // modal window the command opens.
    void menu(const char* barra, const char* entrada, std::function<void(wxDialog&)> enVentana) {
        // FindMenuItem looks through submenus too, which is why "Actuación CAE…" is found under
        // "Complementos" without naming the "Tarvo" submenu between them. A wrong text gives
        // wxNOT_FOUND; the ASSERT then leaves this helper only, and the calling test continues
        // with whatever initial values its variables had.
        const int id = ventana->GetMenuBar()->FindMenuItem(wxString::FromUTF8(barra), wxString::FromUTF8(entrada));
        ASSERT_NE(id, wxNOT_FOUND) << barra << " › " << entrada;
        // Must exist before the event is sent: the command shows its modal window inside
        // ProcessWindowEvent, which does not return until that window is closed. By the time
        // menu() returns the callback has run, so callers can capture locals by reference and read
        // them afterwards. A callback has to close the window itself, with "Cancelar" or an
        // accepted "Aceptar", or the call would not come back.
        soporte::ModalContestado contestado(std::move(enVentana));
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(ventana);
        ventana->ProcessWindowEvent(e);
        EXPECT_EQ(contestado.vistos(), 1) << "the command opened no window";
    }

    // Elements are counted from zero in the order of the file: 0 is "Fachada norte", 3 "Cubierta"
    // and 4 "Suelo sobre garaje". It hands out a reference and not a copy, so callers keep the
    // document in a named local for as long as they use the element.
    const rapidjson::Value& cerramiento(const vadro::Documento& d, rapidjson::SizeType i) {
        return vadro::listaEnvolvente(d.envolvente(), "cerramientos")[i];
    }

    fs::path carpeta;
    vadro::CargadorModulos cargador{std::string(TARVO_BUILD) + "/lib"};
    vadro::Aplicacion app;
    // The window in use now, not necessarily the one SetUp made: a test may destroy it and store a
    // new one here, and TearDown then destroys that one.
    vadro::VentanaPrincipalVadro* ventana = nullptr;
    // Collects the message boxes shown during the whole test and is not emptied between the cases
    // of a loop. Tests with several cases therefore note the count first and compare with it,
    // instead of expecting a fixed number.
    soporte::AvisosCapturados avisos;
};

// ---- Envolvente › Añadir aislamiento… -------------------------------------------------------------

void pulsar(wxDialog& d, wxWindowID id) { soporte::pulsarBoton(dynamic_cast<wxButton*>(d.FindWindow(id))); }

// What one run of the window with "Calcular" showed, closed with "Cancelar".
struct Calculo {
    // The two labels as the window prints them, rounded and with their unit. The second is "—"
    // when no result could be computed.
    std::string uAntes, uDespues;
};

// The contact is chosen after the element so that it replaces the element's own; -1 skips that
// step. The labels are read straight after the click, which works because the button's handler has
// finished when pulsarBoton returns. The window is left open for the caller to close.
Calculo calcular(wxDialog& d, int elemento, int contacto, const char* espesor, const char* conductividad) {
    soporte::elegirEnLista(control<wxChoice>(d, "elementoChoice"), elemento);
    if (contacto >= 0) soporte::elegirEnLista(control<wxChoice>(d, "contactoChoice"), contacto);
    soporte::escribirTexto(control<wxTextCtrl>(d, "espesorText"), espesor);
    soporte::escribirTexto(control<wxTextCtrl>(d, "conductividadText"), conductividad);
    soporte::pulsarBoton(control<wxButton>(d, "calcularButton"));
    return {texto(control<wxStaticText>(d, "uAntesText")->GetLabel()), texto(control<wxStaticText>(d, "uDespuesText")->GetLabel())};
}

TEST_F(ComandosAnfitrion, AislamientoMuestraLaUAntesYDespuesOElErrorYCancelarNoCambiaNada) {
    struct Caso {
        const char* que;
        int elemento;   // 0 Fachada norte … 3 Cubierta, 4 Suelo sobre garaje
        int contacto;   // -1: the element's own
        const char* espesor;
        const char* conductividad;
        const char* uAntes;
        const char* uDespues;
        const char* aviso;  // the box's caption and a part of its text, or null
        const char* textoAviso;
    };
    // The expected values follow from adding the layer's resistance, thickness over conductivity,
    // to that of the element. For the roof, 0.08 / 0.04 = 2 and 1 / (1 / 0.95 + 2) = 0.3276, shown
    // as 0.328; for the north façade, 0.04 / 0.04 = 1 and 1 / (1 / 1.35 + 1) = 0.5745, shown as
    // 0.574. In the last two cases the U before is still shown: data the element lacks give an
    // "Error" box, a badly typed number an "Aviso".
    const Caso casos[] = {
        {"air, default values", 3, -1, "0.08", "0.04", "0.95 W/m²K", "0.328 W/m²K", nullptr, nullptr},
        {"air, estimated values", 0, -1, "0.04", "0.04", "1.35 W/m²K", "0.574 W/m²K", nullptr, nullptr},
        {"decimal commas, as in every audit field", 3, -1, " 0,08", "0,04 ", "0.95 W/m²K", "0.328 W/m²K", nullptr, nullptr},
        {"a wall turned to the ground lacks what the tool asks", 1, 1, "0.04", "0.04", "1.35 W/m²K", "—", "Error",
         "Cerramiento \"Fachada sur\": falta el atributo \"tieneAislamiento\""},
        {"a thickness that is not a number", 3, -1, "cuatro", "0.04", "0.95 W/m²K", "—", "Aviso",
         "Escriba el espesor del aislamiento (m) como un número mayor que cero, por ejemplo 0,05."},
    };
    // The whole text of the document is kept, so a change to any key would show, even one
    // unrelated to insulation.
    const std::string antes = app.documento()->texto();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const std::size_t vistos = avisos.vistos().size();
        Calculo r;
        menu("Envolvente", "Añadir aislamiento…", [&](wxDialog& d) {
            r = calcular(d, c.elemento, c.contacto, c.espesor, c.conductividad);
            pulsar(d, wxID_CANCEL);
        });
        EXPECT_EQ(r.uAntes, c.uAntes);
        EXPECT_EQ(r.uDespues, c.uDespues);
        if (c.aviso) {
            // Stops the test if no box was added, because back() on an empty list is undefined
            // behaviour.
            ASSERT_EQ(avisos.vistos().size(), vistos + 1);
            EXPECT_EQ(avisos.vistos().back().titulo, c.aviso);
            EXPECT_THAT(avisos.vistos().back().texto, HasSubstr(c.textoAviso));
        } else {
            EXPECT_EQ(avisos.vistos().size(), vistos);
        }
        // Both checks are needed: the text shows that computing wrote nothing, the flag that the
        // user will not be asked to save a project that did not change.
        EXPECT_EQ(app.documento()->texto(), antes);
        EXPECT_FALSE(app.modificado());
    }
}

TEST_F(ComandosAnfitrion, AislamientoAceptadoEscribeElElementoYLosConjuntosConservanElSuyo) {
    // Each flag starts as the opposite of what is expected, so the test fails if the callback
    // never ran.
    bool espacioConCubierta = true, espacioConSuelo = false;
    menu("Envolvente", "Añadir aislamiento…", [&](wxDialog& d) {
        // The floor is visited first only to see the space list enabled. Choosing the roof
        // afterwards must disable it again and makes the roof the element that "Aceptar" writes.
        soporte::elegirEnLista(control<wxChoice>(d, "elementoChoice"), 4);
        espacioConSuelo = control<wxChoice>(d, "espacioChoice")->IsEnabled();  // below a lower partition only
        soporte::elegirEnLista(control<wxChoice>(d, "elementoChoice"), 3);
        espacioConCubierta = control<wxChoice>(d, "espacioChoice")->IsEnabled();
        soporte::escribirTexto(control<wxTextCtrl>(d, "espesorText"), "0.08");
        soporte::escribirTexto(control<wxTextCtrl>(d, "conductividadText"), "0.04");
        pulsar(d, wxID_OK);  // computes, then writes
    });
    EXPECT_TRUE(espacioConSuelo);
    EXPECT_FALSE(espacioConCubierta);
    // The text streamed after the macro is evaluated only when the check fails, that is, when
    // there is a first box to quote.
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    EXPECT_TRUE(app.modificado());
    EXPECT_THAT(texto(ventana->GetTitle()), HasSubstr("almendros12.vadro *"));

    // The roof is now of known U; what was not the tool's business keeps its place and spelling.
    const fs::path guardado = carpeta / "guardado.vadro";
    // Saved beside and read back from disk, so that the checks below cover what the file holds and
    // not just the document in memory.
    ASSERT_TRUE(ventana->guardarArchivo(guardado.string()));
    const vadro::Documento d = vadro::Documento::leer(guardado.string());
    const auto& cubierta = cerramiento(d, 3);
    EXPECT_EQ(cubierta["nombre"], "Cubierta");
    EXPECT_EQ(cubierta["orientacion"], "Techo");
    EXPECT_EQ(cubierta["modoDefinicionU"], "Conocidas");
    // The figure stored is the rounded one that the window showed, 0.328 and not 0.3276, and it
    // goes both to the known U and to the U in use. The comparison is exact because the text 0.328
    // reads back as the same double as the literal.
    EXPECT_EQ(cubierta["uConocida"].GetDouble(), 0.328);
    EXPECT_EQ(cubierta["U"].GetDouble(), 0.328);
    EXPECT_EQ(cubierta["masaM2Conocida"].GetDouble(), 350.0);
    EXPECT_FALSE(cubierta["definidoPorCapas"].GetBool());
    const vadro::Documento ejemplo = vadro::Documento::leer(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro");
    // A neighbouring element is compared with the untouched example by value; rapidjson's equality
    // does not depend on the order of the keys.
    EXPECT_TRUE(cerramiento(d, 0) == cerramiento(ejemplo, 0));

    // Each set still holds the roof it had: by reference before, written out now.
    const auto& conjuntos = d.raiz()["conjuntos"];
    // This set described its roof as a variation of the project's "Cubierta". Had the reference
    // stayed, the set would now be based on the insulated roof, so it is replaced by the full
    // element with the set's own U of 0.281. References to elements that did not change, such as
    // "Fachada norte", remain references.
    const auto& soloCubierta = conjuntos[2]["envolvente"]["cerramientos"];  // "basadaEn": "Cubierta", "U": 0.281
    EXPECT_EQ(soloCubierta[3]["modoDefinicionU"], "Por defecto");
    EXPECT_EQ(soloCubierta[3]["U"].GetDouble(), 0.281);
    EXPECT_FALSE(soloCubierta[3].HasMember("basadaEn"));
    EXPECT_EQ(soloCubierta[0]["igualQue"], "Fachada norte");
    // A set without an envelope took the project's, so it would have inherited the new roof. It
    // now receives an envelope of its own with the five elements: the roof is written out with its
    // former U of 0.95 and the others stay as references.
    const auto& caldera = conjuntos[1]["envolvente"]["cerramientos"];  // it had no envelope of its own
    ASSERT_EQ(caldera.Size(), 5u);
    EXPECT_EQ(caldera[3]["U"].GetDouble(), 0.95);
    EXPECT_EQ(caldera[3]["modoDefinicionU"], "Por defecto");
    EXPECT_EQ(caldera[4]["igualQue"], "Suelo sobre garaje");
}

// A layer of no or negative thickness or conductivity is refused with a message, also by "Aceptar", and the
// project keeps the element it had.
TEST_F(ComandosAnfitrion, UnaCapaSinEspesorOConductividadPositivosSeRechazaYNoSeEscribe) {
    const std::string espesor = "Escriba el espesor del aislamiento (m) como un número mayor que cero, por ejemplo 0,05.";
    const std::string conductividad =
        "Escriba la conductividad del aislamiento (W/mK) como un número mayor que cero, por ejemplo 0,035.";
    // The last member is a reference to one of the two strings above, which therefore have to be
    // declared first and outlive the table. "-0" counts as zero, and "1e999", too large for a
    // double, is refused like a thickness that is no positive number. In the conductivity cases
    // the thickness is valid, so that the box can only be about the conductivity.
    const struct {
        const char *espesor, *conductividad;
        const std::string& aviso;
    } casos[] = {{"-0.05", "0.032", espesor}, {"0", "0.032", espesor},          {"0,05", "-0,032", conductividad},
                 {"0.05", "0", conductividad}, {"0.05", "-0", conductividad}, {"1e999", "0.032", espesor}};
    const std::string antes = app.documento()->texto();
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.espesor) + " / " + c.conductividad);
        const std::size_t vistos = avisos.vistos().size();
        std::string uDespues;
        menu("Envolvente", "Añadir aislamiento…", [&](wxDialog& d) {
            soporte::elegirEnLista(control<wxChoice>(d, "elementoChoice"), 3);
            soporte::escribirTexto(control<wxTextCtrl>(d, "espesorText"), c.espesor);
            soporte::escribirTexto(control<wxTextCtrl>(d, "conductividadText"), c.conductividad);
            // A refused "Aceptar" leaves the window open, which is what allows the label to be
            // read and "Cancelar" to be pressed after it. The single new box counted below also
            // shows that the failed computation ended the command there, without a second message
            // from the writing step.
            pulsar(d, wxID_OK);  // would compute, then write
            uDespues = texto(control<wxStaticText>(d, "uDespuesText")->GetLabel());
            pulsar(d, wxID_CANCEL);
        });
        ASSERT_EQ(avisos.vistos().size(), vistos + 1);
        EXPECT_EQ(avisos.vistos().back().titulo, "Aviso");
        EXPECT_EQ(avisos.vistos().back().texto, c.aviso);
        EXPECT_EQ(uDespues, "—");
        EXPECT_EQ(app.documento()->texto(), antes);
        EXPECT_FALSE(app.modificado());
    }
}

// A key of the wrong kind in the file is named when the element is read, and nothing is written.
TEST_F(ComandosAnfitrion, UnDatoMalEscritoDelElementoSeNombraYNoSeEscribeNada) {
    std::string texto = app.documento()->texto();
    // The comma belongs to the text searched for, so another key can be put right behind it and
    // the file remains valid JSON. The check that follows matters: with an example spelt
    // differently, find() would give npos and replace() would throw.
    const std::string techo = "\"orientacion\": \"Techo\",";
    ASSERT_NE(texto.find(techo), std::string::npos);
    texto.replace(texto.find(techo), techo.size(), techo + " \"espesorAislamiento\": \"mucho\",");
    std::ofstream(carpeta / "malo.vadro") << texto;
    app.abrir((carpeta / "malo.vadro").string());
    // Taken after the damaged file is opened, since abrir() changes the document that `app` holds.
    const std::string antes = app.documento()->texto();
    menu("Envolvente", "Añadir aislamiento…", [&](wxDialog& d) {
        // Three boxes come from these steps: choosing the element reads it and fails once,
        // "Calcular" fails for the same cause, and "Aceptar", which computes before writing, fails
        // again. "Cancelar" adds none. The whole list is compared, so an extra, missing or
        // reordered box fails the test.
        calcular(d, 3, -1, "0.08", "0.04");
        pulsar(d, wxID_OK);
        pulsar(d, wxID_CANCEL);
    });
    std::vector<std::string> textos;
    for (const auto& a : avisos.vistos()) textos.push_back(a.titulo + ": " + a.texto);
    const std::string causa = "Cerramiento \"Cubierta\": \"espesorAislamiento\" debe ser un número";
    EXPECT_EQ(textos, (std::vector<std::string>{"Error: No se puede leer el elemento de la envolvente.\n" + causa,
                                                "Error: No se ha podido añadir el aislamiento.\n" + causa,
                                                "Error: No se ha podido añadir el aislamiento.\n" + causa}));
    EXPECT_EQ(app.documento()->texto(), antes);
    EXPECT_FALSE(app.modificado());
}

// What the document takes in place of an element is checked first; a refused one changes nothing.
TEST_F(ComandosAnfitrion, UnElementoQueNoSeLeeriaNoEntraEnElDocumento) {
    // A valid JSON object that lacks the key "U". At index 3 it is the element that is refused; at
    // index 9 it is the position, as the example has five elements, 0 to 4.
    rapidjson::Document sinU;
    sinU.Parse(R"({"nombre": "Cubierta", "superficie": 160.0})");
    struct Caso {
        std::size_t indice;
        const char* error;
    } casos[] = {{3, "envolvente.cerramientos[3]: falta la clave \"U\""},
                 {9, "envolvente.cerramientos: no hay ningún elemento en la posición 9"}};
    const std::string antes = app.documento()->texto();
    for (const Caso& c : casos) {
        try {
            // Reaching the line after this call means that the element was accepted, hence the
            // explicit failure. Only ErrorDocumento is caught, so an exception of another type
            // also fails the test. The text is compared after the throw to show that the check
            // comes before any part of the document is touched.
            app.documento()->reemplazarCerramiento(c.indice, sinU);
            ADD_FAILURE() << "accepted at " << c.indice;
        } catch (const vadro::ErrorDocumento& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.error));
        }
        EXPECT_EQ(app.documento()->texto(), antes);
    }
}

// The commands read the project through the bridge beside an open audit, which must still save.
TEST_F(ComandosAnfitrion, ConLaAuditoriaAbiertaLosComandosNoImpidenExportarla) {
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    ASSERT_TRUE(ventana->guardarArchivo((carpeta / "guardado.vadro").string()));  // the document now holds the audit
    // Opening each window and cancelling it is enough for this test, as the commands read the
    // project on opening. Saving to the same path must work before and after, without a box.
    menu("Envolvente", "Añadir aislamiento…", [](wxDialog& d) { pulsar(d, wxID_CANCEL); });
    menu("Complementos", "Actuación CAE…", [](wxDialog& d) { pulsar(d, wxID_CANCEL); });
    EXPECT_TRUE(ventana->guardarArchivo((carpeta / "guardado.vadro").string()));
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
}

// ---- Complementos › Tarvo › Actuación CAE… ---------------------------------------------------------

// setenv is not safe once other threads run, and GTK's own threads read the environment at any time: the
// CAE client's variables are set once, before main starts the toolkit, and each test writes the settings
// file they point at (server addresses, and the credentials when configured).
const std::filesystem::path& carpetaAjustesCaes() {
    // Both objects are local statics: they are set up on the first call, a single time, and the
    // folder lasts until the program ends. The folder is declared first because the initialisation
    // of `listo` uses its path.
    static const soporte::CarpetaTemporal carpeta("vadro-caes-");
    static const bool listo = [] {
        const std::filesystem::path& c = carpeta.ruta();
        setenv("HOME", c.c_str(), 1);
        setenv("TARVO_CAES_AJUSTES", (c / "caes.conf").c_str(), 1);
        setenv("TARVO_CAES_EMAIL_CONTACTO", "caes@ejemplo.es", 1);
        for (const char* v : {"TARVO_CAES_SERVER", "TARVO_CAES_SERVER_CAES", "TARVO_CAES_CLIENT_ID",
                              "TARVO_CAES_CLIENT_SECRET", "TARVO_CAES_PASSWORD_USUARIO_CONSULTA",
                              "TARVO_CAES_TOKEN_COMPROBACION", "TARVO_CAES_TIEMPO_CONEXION", "TARVO_CAES_TIEMPO_TOTAL",
                              "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            unsetenv(v);
        return true;
    }();
    (void)listo;
    return carpeta.ruta();
}
// Nothing reads this constant; it exists for its initialisation, which runs before main and with
// it the calls to setenv and unsetenv.
[[maybe_unused]] const bool entornoCaesListo = !carpetaAjustesCaes().empty();

// Adds to the base fixture a local server that plays both parts, identity and CAE, and a settings
// file that points at it. Tests queue the replies with responder(), drive the window with menu()
// and then look at what the server received. Without a call to configurar() the file has addresses
// but no credentials.
class ActuacionCae : public ComandosAnfitrion {
protected:
    void SetUp() override {
        ComandosAnfitrion::SetUp();
        // The token is granted for the secret "secreto" only; another one gets a 401. A test
        // chooses between the two outcomes by the secret it passes to configurar(). The request is
        // noted in either case, so it counts in recibidas().
        srv.srv.Post("/o/token/", [this](const httplib::Request& req, httplib::Response& res) {
            srv.anotar(req);
            if (req.get_param_value("client_secret") == "secreto") {
                res.set_content(R"({"access_token": "tk-prueba"})", "application/json");
            } else {
                res.status = 401;
                res.set_content(R"({"error": "invalid_client"})", "application/json");
            }
        });
        srv.responderEnOrden("/gestion/creacionActuacionCaeDesdeVadro/");
        // The routes are registered before the server starts, and the settings are written after
        // it because they contain its address. The main window already exists at this point, so
        // the settings have to be read no earlier than when the command is used.
        srv.arrancar();
        escribirAjustes();
    }
    // The actions live in a registry shared by the whole process, not in the fixture, so they
    // outlast the window and the project and need their own reset. It comes after the base
    // TearDown, when no window can be using them.
    void TearDown() override {
        std::filesystem::remove(carpetaAjustesCaes() / "caes.conf");
        ComandosAnfitrion::TearDown();
        caes::Actuacion::meta().reset();  // the next test's windows start without the actions sent here
    }
    // The settings file: the test server for both addresses (or `servidorCaes` for the CAE one), and the
    // credentials once configured.
    void escribirAjustes() {
        const std::filesystem::path ruta = carpetaAjustesCaes() / "caes.conf";
        {
            // The inner block closes the stream, and so writes the contents out, before the
            // permissions are changed and before a window reads the file.
            std::ofstream f(ruta, std::ios::trunc);
            // The client appends its own paths to these addresses, so both end in a slash:
            // "server" plus "o/token/" for the token, and "serverCaes" plus
            // "creacionActuacionCaeDesdeVadro/" for the upload. These are the full addresses that
            // the error messages quote.
            f << "server = " << srv.base() << "/\n"
              << "serverCaes = " << (servidorCaes.empty() ? srv.base() : servidorCaes) << "/gestion/\n"
              << credenciales;
        }
        // The file may hold credentials, so it is left readable and writable by its owner alone.
        std::filesystem::permissions(ruta, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::replace);
    }
    // Replaces the whole block of credentials and rewrites the file. Anything a test adds to
    // `credenciales` must come after this call and be followed by escribirAjustes().
    void configurar(const std::string& secreto = "secreto") {
        credenciales = "client_id = cliente\nclient_secret = " + secreto + "\npasswordUsuarioConsulta = clave\n";
        escribirAjustes();
    }
    // Both are empty at first: without credentials sending is not configured, and without
    // `servidorCaes` the test server takes the uploads too. Assigning them has no effect until
    // escribirAjustes() runs.
    std::string credenciales, servidorCaes;
    void responder(int estado, std::string cuerpo) { srv.encolar(estado, std::move(cuerpo)); }
    // Picks the uploads out of all that the server received and leaves out the token requests. The
    // list covers the whole test, so cases in a loop compare it with an earlier count.
    std::vector<soporte::Recibida> envios() {
        std::vector<soporte::Recibida> r;
        for (auto& e : srv.recibidas())
            if (e.ruta == "/gestion/creacionActuacionCaeDesdeVadro/") r.push_back(e);
        return r;
    }

    // A copy of what the CAE window shows at one moment. The window is gone when menu() returns,
    // so tests take these copies inside the callback and check them later.
    struct Vista {
        std::string fichas, ajustes, respuesta;
        bool enviar = false;
    };
    static Vista vista(wxDialog& d) {
        std::string ajustes = texto(control<wxStaticText>(d, "ajustesText")->GetLabel());
        std::replace(ajustes.begin(), ajustes.end(), '\n', ' ');  // the label is wrapped to the window
        // The sheets are read as rendered text and not as their HTML source, so mark-up that was
        // not interpreted would show up here as text.
        return {texto(control<wxHtmlWindow>(d, "fichasText")->ToText()), ajustes,
                texto(control<wxTextCtrl>(d, "respuestaText")->GetValue()), control<wxButton>(d, "enviarButton")->IsEnabled()};
    }

    soporte::ServidorPrueba srv;
};

TEST_F(ActuacionCae, MuestraLasFichasYEnviaConLaRespuestaDelServidorOSuFallo) {
    configurar();
    // Replies are handed out in the order in which they are queued: the acceptance for the roof
    // and the refusal for the windows. The second press on the accepted sheet must not use one up;
    // if it did, the refusal would go to the wrong sheet.
    responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": 77})");
    responder(400, R"({"error": "Ficha rechazada"})");
    Vista cubierta, enviada, otraVez, ventanas, rechazada;
    std::string pagina;
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);  // "Aislamiento de la cubierta"
        cubierta = vista(d);
        // The source belongs to the window's parser, so a copy of its own is made for the checks
        // that run after the window has closed.
        pagina = texto(control<wxHtmlWindow>(d, "fichasText")->GetParser()->GetSource()->Clone());
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        enviada = vista(d);
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));  // accepted already: nothing goes
        otraVez = vista(d);
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 3);  // "Sustitución de ventanas"
        ventanas = vista(d);
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        rechazada = vista(d);
        pulsar(d, wxID_CANCEL);
    });
    EXPECT_THAT(cubierta.fichas, HasSubstr("RES020 – "));
    EXPECT_THAT(cubierta.fichas, HasSubstr("\nu_casoBase: "));
    // The justification is rendered, not shown as mark-up: its heading in bold, its Greek letters as such.
    EXPECT_THAT(cubierta.fichas, HasSubstr("Justificación:\n"));
    EXPECT_THAT(cubierta.fichas, HasSubstr("SITUACIÓN DE PARTIDA"));
    for (const char* marca : {"<font", "<strong>", "<br", "</", "<greek>", "&nbsp;"})
        EXPECT_THAT(cubierta.fichas, testing::Not(HasSubstr(marca))) << marca;
    EXPECT_THAT(pagina, HasSubstr("<font size='12'><strong>SITUACIÓN DE PARTIDA<br/></strong></font>"));
    EXPECT_THAT(cubierta.fichas, testing::Not(HasSubstr("ahorroEnergetico")));  // not sent yet
    EXPECT_TRUE(cubierta.enviar);
    EXPECT_EQ(cubierta.ajustes, "");
    EXPECT_EQ(cubierta.respuesta, "");

    EXPECT_EQ(enviada.respuesta, "Respuesta del servidor:\n  precioCAEkWh: 0.012\n  ahorroEnergetico: 1500.5\n  id: 77\n");
    // The answer's "precioCAEkWh" is shown in the sheet as "preciokWh", after the saving and not
    // before it, while the answer area lists the keys with the server's names and in its order.
    EXPECT_THAT(enviada.fichas, HasSubstr("ahorroEnergetico: 1500.5\npreciokWh: 0.012\n"));
    EXPECT_EQ(otraVez.respuesta,
              "El servidor ya ha aceptado las fichas de esta actuación: no se ha vuelto a enviar nada.");
    EXPECT_THAT(otraVez.fichas, HasSubstr("ahorroEnergetico: 1500.5\npreciokWh: 0.012\n"));

    EXPECT_THAT(ventanas.fichas, HasSubstr("RES070 – "));
    EXPECT_THAT(ventanas.fichas, HasSubstr("Avisos:\nEl hueco Ventanas este no se ha encontrado en el estado reformado"));
    const std::string rechazo =
        "No se ha podido enviar la ficha RES070 de la actuación.\nEl servidor CAE ha rechazado la ficha: Ficha rechazada";
    EXPECT_EQ(rechazada.respuesta, rechazo);
    EXPECT_THAT(rechazada.fichas, testing::Not(HasSubstr("ahorroEnergetico")));  // refused: no figures

    const auto e = envios();
    // Three presses but two uploads, because the repeated one sent nothing.
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].cabecera("Authorization"), "Bearer tk-prueba");
    EXPECT_THAT(e[0].campo("ficha"), HasSubstr("\"codigo\": \"RES020\""));
    EXPECT_THAT(e[1].campo("ficha"), HasSubstr("\"codigo\": \"RES070\""));
    ASSERT_EQ(avisos.vistos().size(), 1u);  // the refusal, in an error box
    EXPECT_EQ(avisos.vistos()[0].titulo, "Error");
    EXPECT_EQ(avisos.vistos()[0].estilo, wxOK | wxICON_ERROR);
    EXPECT_EQ(avisos.vistos()[0].texto, rechazo);
}

// Refused credentials and a server that cannot be reached: one error box that names the sheet, the step
// and the address, and what to check; no secret in it.
TEST_F(ActuacionCae, UnFalloDelEnvioDiceQuePasoFalloYPorQue) {
    soporte::PuertoMudo cerrado(false);
    const struct {
        const char* que;
        const char* secreto;
        bool identidadCerrada;
        std::string paso, causa;
    } casos[] = {
        {"secret refused", "otroSecreto", false, "No se ha podido pedir el token de acceso al servidor de identidad (" + srv.base() + "/o/token/): ",
         "el servidor de identidad ha rechazado las credenciales del cliente; revise client_id y client_secret en los "
         "ajustes (invalid_client)"},
        {"identity server down", "secreto", true,
         "No se ha podido pedir el token de acceso al servidor de identidad (" + cerrado.base() + "/o/token/): ",
         "el servidor no se puede alcanzar en esa dirección; compruebe la dirección en los ajustes, la red y que el "
         "servidor esté en marcha ("},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        configurar(c.secreto);
        // Adds a second "server" line to the file, and the later one takes effect. The expected
        // message names the closed port's address; with the first line in force the token would
        // have been granted and the sheet sent.
        if (c.identidadCerrada) {
            std::ofstream f(carpetaAjustesCaes() / "caes.conf", std::ios::app);
            f << "server = " << cerrado.base() << "/\n";
        }
        const std::size_t vistos = avisos.vistos().size();
        Vista v;
        menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
            soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
            soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
            v = vista(d);
            pulsar(d, wxID_CANCEL);
        });
        ASSERT_EQ(avisos.vistos().size(), vistos + 1);
        const auto& caja = avisos.vistos().back();
        EXPECT_EQ(caja.titulo, "Error");
        // rfind with position 0 tests that the text starts with the expected one. What follows the
        // last bracket, the detail of the connection failure, is not compared.
        EXPECT_EQ(caja.texto.rfind("No se ha podido enviar la ficha RES020 de la actuación.\n" + c.paso + c.causa, 0), 0u)
            << caja.texto;
        EXPECT_EQ(v.respuesta, caja.texto);
        // Neither the client's secret nor "clave", the password that configurar() writes, may
        // appear in the text that the user sees.
        EXPECT_EQ(caja.texto.find(c.secreto), std::string::npos);
        EXPECT_EQ(caja.texto.find("clave"), std::string::npos);
        // Without a token no upload is attempted.
        EXPECT_TRUE(envios().empty());
    }
}

TEST_F(ActuacionCae, UnServidorQueNoContestaDaElMensajeDelClienteYLaFichaQuedaSinAhorro) {
    configurar();
    soporte::PuertoMudo cerrado(false);
    // Only the CAE address is changed: the test server still grants the token, and the failure
    // comes in the second step. The file has to be written again because configurar() wrote it
    // with the earlier address.
    servidorCaes = cerrado.base();
    escribirAjustes();
    Vista v;
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        v = vista(d);
        pulsar(d, wxID_CANCEL);
    });
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Error");
    EXPECT_EQ(avisos.vistos()[0].texto.rfind("No se ha podido enviar la ficha RES020 de la actuación.\nNo se ha podido "
                                             "entregar la ficha al servidor CAE (" + cerrado.base() +
                                                 "/gestion/creacionActuacionCaeDesdeVadro/): el servidor no se puede "
                                                 "alcanzar en esa dirección; compruebe la dirección en los ajustes, la "
                                                 "red y que el servidor esté en marcha (",
                                             0),
              0u)
        << avisos.vistos()[0].texto;
    EXPECT_EQ(v.respuesta, avisos.vistos()[0].texto);
    // The server answered nothing: no figure of its own is shown for the sheet.
    EXPECT_THAT(v.fichas, HasSubstr("RES020 – "));
    for (const char* cifra : {"ahorroEnergetico", "preciokWh"}) EXPECT_THAT(v.fichas, testing::Not(HasSubstr(cifra)));
}

// Closed and opened again, the window finds the set's action with the sheet the server accepted: "Enviar"
// sends nothing and asks for no token.
TEST_F(ActuacionCae, UnaFichaAceptadaNoSeEnviaOtraVezAlAbrirDeNuevoLaVentana) {
    configurar();
    responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": 77})");
    Vista primera, otraVentana;
    // The same steps run in two successive windows. The sheets kept in each Vista are those from
    // before the click and the answer is the one from after it, so the second round shows that the
    // figures were there before "Enviar" was pressed.
    for (Vista* v : {&primera, &otraVentana})
        menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
            soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
            const std::string antes = vista(d).fichas;
            soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
            *v = vista(d);
            v->fichas = antes;
            pulsar(d, wxID_CANCEL);
        });
    EXPECT_THAT(primera.fichas, testing::Not(HasSubstr("ahorroEnergetico")));
    EXPECT_EQ(primera.respuesta, "Respuesta del servidor:\n  precioCAEkWh: 0.012\n  ahorroEnergetico: 1500.5\n  id: 77\n");
    EXPECT_THAT(otraVentana.fichas, HasSubstr("ahorroEnergetico: 1500.5\npreciokWh: 0.012\n"));
    EXPECT_EQ(otraVentana.respuesta,
              "El servidor ya ha aceptado las fichas de esta actuación: no se ha vuelto a enviar nada.");
    EXPECT_EQ(envios().size(), 1u);
    const auto recibidas = srv.recibidas();
    // One token in two windows: an accepted sheet is recognised before the identity server is
    // asked.
    EXPECT_EQ(std::count_if(recibidas.begin(), recibidas.end(), [](const soporte::Recibida& e) { return e.ruta == "/o/token/"; }),
              1);
    EXPECT_TRUE(avisos.vistos().empty());
}

// The server's numbers are kept in the project as the server wrote them, digits no double holds among them.
TEST_F(ActuacionCae, LasCifrasDelServidorSeGuardanComoLasEscribio) {
    configurar();
    // A double has about 17 significant digits, so the 24 of this saving would not survive a
    // conversion; the number has to travel as text from the reply to the document.
    responder(200, R"({"precioCAEkWh": 1.00605, "ahorroEnergetico": 123456789012345678901234, "id": 77})");
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        pulsar(d, wxID_CANCEL);
    });
    ASSERT_EQ(envios().size(), 1u);
    // Read from the open document without saving: the acceptance is written into it as part of the
    // upload. The comma after 1.00605 in the check makes sure that no further digits follow.
    const std::string texto = app.documento()->texto();
    EXPECT_THAT(texto, HasSubstr("\"preciokWh\": 1.00605,"));
    EXPECT_THAT(texto, HasSubstr("\"ahorroEnergetico\": 123456789012345678901234"));
    EXPECT_TRUE(avisos.vistos().empty());
}

// The user's way through the window: choose the set, read the sheets, press "Enviar", read what it says.
struct Envio {
    // The sheets' text before and after pressing "Enviar", and what the answer area said
    // afterwards.
    std::string antes, despues, respuesta;
};

// An accepted sheet belongs to the set of its own project: another project whose set of that name is a
// lighting change shows its own sheet only, not yet sent.
TEST_F(ActuacionCae, UnaFichaAceptadaDeUnProyectoNoApareceEnOtro) {
    configurar();
    responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": 77})");
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);  // "Aislamiento de la cubierta"
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        pulsar(d, wxID_CANCEL);
    });
    ASSERT_EQ(envios().size(), 1u);

    rapidjson::Document b;
    {
        // The file on disk is still the plain example, since the upload changed only the document
        // in memory. The second project therefore starts without any stored acceptance, and one
        // appearing in it could only come from the actions left in memory.
        std::ifstream f(carpeta / "almendros12.vadro");
        const std::string t((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        b.Parse(t.c_str());
    }
    auto& conjuntos = b["conjuntos"];
    ASSERT_EQ(std::string(conjuntos[5]["nombre"].GetString()), "Alumbrado LED de las zonas comunes");
    // Set 5 is copied into place 2 and given the name of the set that was sent. Name and position
    // now coincide in both projects and only the measures differ. The copy and the new string use
    // the allocator of `b`, so the document owns them until it is written out.
    conjuntos[2] = Tarvo::librerias::lecturaJson::copiar(conjuntos[5], b.GetAllocator());
    conjuntos[2]["nombre"].SetString("Aislamiento de la cubierta", b.GetAllocator());
    rapidjson::StringBuffer texto;
    rapidjson::Writer<rapidjson::StringBuffer> w(texto);
    b.Accept(w);
    std::ofstream(carpeta / "otro.vadro") << texto.GetString();
    ventana->cerrarAuditoria();
    app.abrir((carpeta / "otro.vadro").string());

    Vista otro;
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
        otro = vista(d);
        pulsar(d, wxID_CANCEL);
    });
    EXPECT_THAT(otro.fichas, HasSubstr("TER030 – "));
    EXPECT_THAT(otro.fichas, testing::Not(HasSubstr("RES020")));
    EXPECT_THAT(otro.fichas, testing::Not(HasSubstr("ahorroEnergetico")));
    EXPECT_TRUE(otro.enviar);
}

// The project keeps what the server accepted: after closing and opening the audit, after reloading the
// building data, and after saving, quitting and opening the project in a program started at another time,
// the window shows the sheet with the server's figures and "Enviar" sends nothing and asks for no token.
TEST_F(ActuacionCae, LaAceptacionSeGuardaConElProyecto) {
    configurar();
    // For commands that open no modal window, where menu() would report a failure because it
    // expects exactly one.
    auto orden = [this](const char* barra, const char* entrada) {
        const int id = ventana->GetMenuBar()->FindMenuItem(wxString::FromUTF8(barra), wxString::FromUTF8(entrada));
        ASSERT_NE(id, wxNOT_FOUND) << barra << " › " << entrada;
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(ventana);
        ventana->ProcessWindowEvent(e);
        soporte::procesarEventos();
    };
    auto enviar = [&] {
        Envio e;
        menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
            soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
            e.antes = vista(d).fichas;
            soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
            e.despues = vista(d).fichas;
            e.respuesta = vista(d).respuesta;
            pulsar(d, wxID_CANCEL);
        });
        return e;
    };
    const fs::path ruta = carpeta / "almendros12.vadro";
    // Each case gives what happens between the upload and the second visit to the window. The
    // functions capture by reference and use the fixture's current window, which the last one
    // replaces.
    const struct {
        const char* que;
        std::function<void()> entre;
    } casos[] = {
        {"Cerrar auditoría, Abrir auditoría", [&] { orden("Complementos", "Cerrar auditoría"); orden("Complementos", "Abrir auditoría"); }},
        {"Recargar datos del edificio", [&] { orden("Archivo", "Recargar datos del edificio"); }},
        {"Guardar, Salir y abrir el proyecto en otra sesión",
         [&] {
             orden("Archivo", "Guardar");
             EXPECT_FALSE(app.modificado());
             ventana->cerrarAuditoria();
             ventana->Destroy();
             soporte::procesarEventos();
             // With the window destroyed and the actions in memory dropped, what the next window
             // shows can only come from the project file.
             caes::Actuacion::meta().reset();  // the program ends, and its actions with it
             std::string t;
             {
                 std::ifstream f(ruta);
                 t.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
             }
             // The saved project must carry neither the client's secret, nor the token, nor the
             // name of the password setting.
             for (const char* secreto : {"secreto", "tk-prueba", "passwordUsuarioConsulta"}) EXPECT_THAT(t, testing::Not(HasSubstr(secreto)));
             // The upload was made in a session that loaded the modules at another instant: its action's dates.
             const std::string ahora = caes::Actuacion::crear()->get("fechaInicio").comoTexto();
             // A new action's default start date has the same text as that of the action just
             // sent, so this finds the dates in the file and moves them to another day. The
             // acceptance must be recognised all the same. The loop ends because the text put in
             // does not contain the one searched for.
             for (std::size_t i; (i = t.find(ahora)) != std::string::npos;) t.replace(i, ahora.size(), "2020-01-02 03:04:05");
             std::ofstream(ruta, std::ios::trunc) << t;
             app.abrir(ruta.string());
             ventana = new vadro::VentanaPrincipalVadro(app, cargador);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Every case starts again from the plain example, as the last one writes over this path
        // and the earlier ones leave an acceptance in the open document.
        ventana->cerrarAuditoria();
        fs::copy_file(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro", ruta, fs::copy_options::overwrite_existing);
        app.abrir(ruta.string());
        orden("Complementos", "Abrir auditoría");
        responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": 77})");
        // Counts tokens and uploads together. The second visit must leave it at the same value,
        // which rules out both kinds of request at once.
        const std::size_t pedidas = srv.recibidas().size();
        const Envio primero = enviar();
        EXPECT_THAT(primero.antes, testing::Not(HasSubstr("ahorroEnergetico")));
        EXPECT_THAT(primero.despues, HasSubstr("ahorroEnergetico: 1500.5\npreciokWh: 0.012\n"));
        EXPECT_TRUE(app.modificado());
        ASSERT_EQ(srv.recibidas().size(), pedidas + 2);  // the token and the upload

        c.entre();
        const Envio otraVez = enviar();
        EXPECT_THAT(otraVez.antes, HasSubstr("ahorroEnergetico: 1500.5\npreciokWh: 0.012\n"));
        EXPECT_EQ(otraVez.respuesta, "El servidor ya ha aceptado las fichas de esta actuación: no se ha vuelto a enviar nada.");
        EXPECT_EQ(srv.recibidas().size(), pedidas + 2);
    }
    EXPECT_TRUE(avisos.vistos().empty());
}

// Kept acceptances of another shape are never taken up: the sheet shows as not sent and goes, and the answer
// says first why it went again; a value that is no list stays as it was, a record of the sheet's class gives
// way to the new acceptance.
TEST_F(ActuacionCae, UnaAceptacionGuardadaDeOtraFormaNoSeTomaYNoSePierdeNada) {
    configurar();
    // The two halves of a stored acceptance, to be joined with the value of "ficha" between them.
    // With the number 3 the record is damaged, as text is expected there; with the string "3" it
    // is well formed but differs from the sheet that would be sent now. In the fourth case
    // substr(1) drops the opening bracket so that the record follows an empty entry of the same
    // set, and only the first entry is looked at.
    const std::string registro = R"([{"conjunto": "Aislamiento de la cubierta", "posicion": 2, "fichas": [{"clase": )"
                                 R"("Ficha_Res020_envolvente_reformaMenos25", "enviado": {"ficha": )";
    const std::string cifras = R"(}, "idEnServidor": 77, "preciokWh": 0.012, "ahorroEnergetico": 1500.5}]}])";
    const struct {
        std::string guardado;
        bool seConserva;
        std::string porQue;
    } casos[] = {
        {R"({"conjunto": "Aislamiento de la cubierta"})", true,
         "El apartado actuacionesCae del proyecto no es una lista: no se toma de él ninguna ficha aceptada, no se "
         "guardará en él lo que acepte el servidor y se conserva tal como está.\n"},
        {registro + "3" + cifras, false,
         "La ficha RES020 se vuelve a enviar: lo que el proyecto guarda de su aceptación está incompleto o dañado.\n"},
        {registro + "\"3\"" + cifras, false,
         "La ficha RES020 se vuelve a enviar: el servidor aceptó otros datos que los que lleva ahora.\n"},
        {R"([{"conjunto": "Aislamiento de la cubierta", "posicion": 2, "fichas": []}, )" + registro.substr(1) + "\"3\"" +
             cifras,
         false,
         "La ficha RES020 se vuelve a enviar: lo que el proyecto guarda de su aceptación está en otra entrada de este "
         "conjunto en actuacionesCae, que no se toma.\n"},
        {R"([{"conjunto": "Aislamiento de la cubierta", "posicion": 2, "fichas": "ninguna"}])", false,
         "La ficha RES020 se vuelve a enviar: lo que el proyecto guarda de las fichas aceptadas de este conjunto no "
         "tiene la forma de una lista de fichas.\n"},
    };
    const fs::path ruta = carpeta / "otro.vadro";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        std::string t;
        {
            std::ifstream f(carpeta / "almendros12.vadro");
            t.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        // The last closing brace of the file is the root object's, so the new key becomes its last
        // one; the leading comma separates it from the key before.
        t.insert(t.rfind('}'), std::string(",\n  \"actuacionesCae\": ") + c.guardado + "\n");
        std::ofstream(ruta, std::ios::trunc) << t;
        app.abrir(ruta.string());
        rapidjson::Document antes;
        // A deep copy, because sending changes the document in place. The cast reaches the
        // assignment of Value, since Document itself can only be assigned from another Document.
        static_cast<rapidjson::Value&>(antes) =
            Tarvo::librerias::lecturaJson::copiar(*app.documento()->actuacionesCae(), antes.GetAllocator());
        responder(200, R"({"precioCAEkWh": 0.013, "ahorroEnergetico": 1600.0, "id": 78})");
        const std::size_t enviadas = envios().size();
        Vista v, enviada;
        menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
            soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
            v = vista(d);
            soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
            enviada = vista(d);
            pulsar(d, wxID_CANCEL);
        });
        EXPECT_THAT(v.fichas, HasSubstr("RES020 – "));
        EXPECT_THAT(v.fichas, testing::Not(HasSubstr("ahorroEnergetico")));
        EXPECT_EQ(envios().size(), enviadas + 1);
        EXPECT_EQ(enviada.respuesta, c.porQue + "Respuesta del servidor:\n  precioCAEkWh: 0.013\n  ahorroEnergetico: 1600.0\n  id: 78\n");
        const rapidjson::Value& despues = *app.documento()->actuacionesCae();
        // Equal only in the first case, where the value is no list and nothing may be added to it.
        // In the others the new acceptance, with id 78, has to be there.
        EXPECT_EQ(despues == antes, c.seConserva);
        rapidjson::StringBuffer escrito;
        rapidjson::Writer<rapidjson::StringBuffer> w(escrito);
        despues.Accept(w);
        if (!c.seConserva) {
            EXPECT_THAT(escrito.GetString(), HasSubstr("\"idEnServidor\":78,")) << escrito.GetString();
        }
    }
    // Giving up a stored acceptance is told in the answer area only; it is not treated as an error
    // and opens no box.
    EXPECT_TRUE(avisos.vistos().empty());
}

// A file that cannot be opened gives an empty string and no failure here; the checks on the
// contents are what notice it.
std::string leer(const fs::path& ruta) {
    std::ifstream f(ruta);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The example project with `actuacionesCae` (a JSON text) under that key, written at `ruta`.
void conActuaciones(const fs::path& origen, const fs::path& ruta, const std::string& actuacionesCae) {
    std::string t = leer(origen);
    t.insert(t.rfind('}'), ",\n  \"actuacionesCae\": " + actuacionesCae + "\n");
    std::ofstream(ruta, std::ios::trunc) << t;
}

// The value of "actuacionesCae" in the project file at `ruta`, as its text there.
std::string actuacionesEscritas(const fs::path& ruta) {
    const std::string t = leer(ruta);
    const auto i = t.find("\"actuacionesCae\"");
    // The text returned runs from the key itself to the end of the file, and callers cut out the
    // part they need. When the key is missing the failure is recorded and an empty string
    // returned, because substr(npos) would throw.
    EXPECT_NE(i, std::string::npos) << ruta;
    return i == std::string::npos ? std::string() : t.substr(i);
}

// "Enviar" keeps the other sets' entries and the sent set's own keys as they were written: its numbers
// keep their digits through "Enviar", saving beside, opening that file and saving it again.
TEST_F(ActuacionCae, EnviarConservaLasOtrasAceptacionesYLasClavesDelConjuntoComoSeEscribieron) {
    configurar();
    const fs::path ruta = carpeta / "cifras.vadro";
    // These numbers change when they pass through a double: 18446744073709551617 is two more than
    // the largest unsigned 64-bit integer, and 1e5 would be written back as 100000.0. They appear
    // both in another set's entry and in another sheet of the set being sent, since both must keep
    // their spelling.
    conActuaciones(carpeta / "almendros12.vadro", ruta,
                   R"([{"conjunto": "Sustitución de ventanas", "posicion": 3, "fichas": [{"clase": "Otra", )"
                   R"("enviado": {"ficha": "x"}, "idEnServidor": 18446744073709551617, "preciokWh": 1.00605, )"
                   R"("ahorroEnergetico": 1e5, "cero": 0e400, "grande": 123456789012345678901234}]}, )"
                   R"({"conjunto": "Aislamiento de la cubierta", "posicion": 2, "otra": {"a": [1, 2]}, )"
                   R"("fichas": [{"clase": "Otra", "n": 1e5, "m": 18446744073709551617}]}])");
    app.abrir(ruta.string());
    responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": 77})");
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        pulsar(d, wxID_CANCEL);
    });
    ASSERT_EQ(envios().size(), 1u);
    const fs::path guardado = carpeta / "guardado.vadro", otraVez = carpeta / "otraVez.vadro";
    ASSERT_TRUE(ventana->guardarArchivo(guardado.string()));
    const std::string escrito = actuacionesEscritas(guardado);
    for (const char* cifra : {"18446744073709551617", "1.00605", "1e5", "0e400", "123456789012345678901234"})
        EXPECT_THAT(escrito, HasSubstr(cifra)) << escrito;
    for (const char* otra : {"18446744073709553000", "1.0060500000000002", "100000.0", "1.2345678901234569e23"})
        EXPECT_THAT(escrito, testing::Not(HasSubstr(otra))) << escrito;
    rapidjson::Document d;
    // The array is cut out from the first opening bracket to the last closing one, which works
    // because this key is the last of the file.
    ASSERT_TRUE(Tarvo::librerias::lecturaJson::leerTexto<0>(
                    escrito.substr(escrito.find('['), escrito.rfind(']') - escrito.find('[') + 1), d)
                    .bien())
        << escrito;
    ASSERT_TRUE(d.IsArray() && d.Size() == 2u) << escrito;
    // The entry of the set that was sent keeps its place in the list and its unknown key "otra".
    // The new acceptance is put before the sheet it already had, which stays behind it.
    const rapidjson::Value& propia = d[1];
    EXPECT_EQ(std::string(propia["conjunto"].GetString()), "Aislamiento de la cubierta");
    ASSERT_TRUE(propia.HasMember("otra")) << escrito;
    rapidjson::Document otra;
    otra.Parse(R"({"a": [1, 2]})");
    EXPECT_TRUE(propia["otra"] == otra) << escrito;
    ASSERT_TRUE(propia["fichas"].IsArray() && propia["fichas"].Size() == 2u) << escrito;
    EXPECT_EQ(propia["fichas"][0]["idEnServidor"].GetInt(), 77);
    EXPECT_EQ(std::string(propia["fichas"][1]["clase"].GetString()), "Otra");

    app.abrir(guardado.string());
    ASSERT_TRUE(ventana->guardarArchivo(otraVez.string()));
    // Compared as text, so that opening and saving again may not alter even spacing or the form of
    // a number.
    EXPECT_EQ(actuacionesEscritas(otraVez), escrito);
}

// The sets reordered: the set whose sheet the server accepted, now first, shows the server's figures and
// "Enviar" sends nothing; its entry stays the only one.
TEST_F(ActuacionCae, UnConjuntoQueSoloSeMueveConservaSuAceptacion) {
    configurar();
    responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": 77})");
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);  // "Aislamiento de la cubierta"
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        pulsar(d, wxID_CANCEL);
    });
    ASSERT_EQ(envios().size(), 1u);
    const fs::path guardado = carpeta / "guardado.vadro", movido = carpeta / "movido.vadro";
    ASSERT_TRUE(ventana->guardarArchivo(guardado.string()));
    {
        rapidjson::Document b;
        b.Parse(leer(guardado).c_str());
        ASSERT_FALSE(b.HasParseError());
        auto& conjuntos = b["conjuntos"];
        ASSERT_EQ(std::string(conjuntos[2]["nombre"].GetString()), "Aislamiento de la cubierta");
        // The set moves from place 2 to place 0 while its stored entry still says position 2. It
        // has to be found by its name, as no other set has it.
        conjuntos[0].Swap(conjuntos[2]);
        rapidjson::StringBuffer t;
        rapidjson::Writer<rapidjson::StringBuffer> w(t);
        b.Accept(w);
        std::ofstream(movido) << t.GetString();
    }
    app.abrir(movido.string());
    Vista antes, despues;
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 0);
        antes = vista(d);
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        despues = vista(d);
        pulsar(d, wxID_CANCEL);
    });
    EXPECT_THAT(antes.fichas, HasSubstr("RES020 – "));
    EXPECT_THAT(antes.fichas, HasSubstr("ahorroEnergetico: 1500.5\npreciokWh: 0.012\n"));
    EXPECT_EQ(despues.respuesta, "El servidor ya ha aceptado las fichas de esta actuación: no se ha vuelto a enviar nada.");
    EXPECT_EQ(envios().size(), 1u);
    const rapidjson::Value* guardadas = app.documento()->actuacionesCae();
    ASSERT_NE(guardadas, nullptr);
    ASSERT_TRUE(guardadas->IsArray());
    EXPECT_EQ(guardadas->Size(), 1u);
    EXPECT_TRUE(avisos.vistos().empty());
}

// What the project keeps that belongs to no set, a second entry of a set and a value that is no list are
// named in the log when the project opens, and saved as they were.
TEST_F(ActuacionCae, LoQueNoSeTomaDeLasAceptacionesSeNombraAlAbrirYSeGuardaTalCual) {
    std::vector<std::string> registro;
    // Keeps the warnings only, so other log lines cannot disturb the comparison of whole lists. It
    // is installed after SetUp has opened the example, and the list is emptied before each
    // opening.
    anfitrion::facilidades().sumidero = [&](anfitrion::Nivel n, const std::string& m, const std::string&) {
        if (n == anfitrion::Nivel::aviso) registro.push_back(m);
    };
    const std::string entrada = R"({"conjunto": "Aislamiento de la cubierta", "posicion": 2, "fichas": []})";
    // Messages count entries from 1 and quote the position as stored. In the second case entry 1
    // is taken, entry 2 names no set, entry 3 is the bare number 5, and entries 4 and 5 repeat the
    // set of the first, one with the same position and one with another. A different position
    // alone gives no warning, as the last case shows, when there is a single entry for that name.
    const struct {
        std::string guardado;
        std::vector<std::string> lineas;
    } casos[] = {
        {R"("dañado")",
         {"El apartado actuacionesCae del proyecto no es una lista: no se toma de él ninguna ficha aceptada por el "
          "servidor CAE, no se guarda en él ninguna nueva y se conserva tal como está."}},
        {"[" + entrada + R"(, {"conjunto": "No existe", "posicion": 7}, 5, )" + entrada + R"(, {"conjunto": )"
         R"("Aislamiento de la cubierta", "posicion": 0}])",
         {"En el proyecto, la entrada 2 de actuacionesCae (conjunto «No existe», posición 7) no corresponde a ningún "
          "conjunto de medidas de mejora: no se toma y se conserva tal como está.",
          "En el proyecto, la entrada 3 de actuacionesCae (sin el nombre de un conjunto) no corresponde a ningún "
          "conjunto de medidas de mejora: no se toma y se conserva tal como está.",
          "En el proyecto, la entrada 4 de actuacionesCae (conjunto «Aislamiento de la cubierta», posición 2) es otra "
          "entrada de un conjunto que ya tiene la suya: no se toma y se conserva tal como está.",
          "En el proyecto, la entrada 5 de actuacionesCae (conjunto «Aislamiento de la cubierta», posición 0) es otra "
          "entrada de un conjunto que ya tiene la suya: no se toma y se conserva tal como está."}},
        {"[" + entrada + "]", {}},
        {R"([{"conjunto": "Aislamiento de la cubierta", "posicion": 0, "fichas": []}])", {}},  // a set that moved
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        const fs::path ruta = carpeta / "guardadas.vadro", guardado = carpeta / "guardado.vadro";
        conActuaciones(carpeta / "almendros12.vadro", ruta, c.guardado);
        registro.clear();
        app.abrir(ruta.string());
        EXPECT_EQ(registro, c.lineas);
        ASSERT_TRUE(ventana->guardarArchivo(guardado.string()));
        rapidjson::Document antes, despues;
        antes.Parse(c.guardado.c_str());
        const std::string escrito = actuacionesEscritas(guardado);
        // The text goes on after the value with the end of the file, so the parser is told to stop
        // once the value is complete; without that flag the rest would be an error. Values are
        // compared and not text, because spacing may change on saving.
        despues.Parse<rapidjson::kParseStopWhenDoneFlag>(escrito.substr(escrito.find(':') + 1).c_str());
        EXPECT_TRUE(antes == despues) << escrito;
    }
}

// A server that takes the upload and does not answer: while the window waits, its answer area says what goes
// where and for how long at most, the cursor is busy and the window takes no input; a click on "Cerrar"
// meanwhile does nothing once the time-out has ended the wait.
TEST_F(ActuacionCae, MientrasEsperaAlServidorLaVentanaLoDiceYNoTomaClics) {
    // What the server's thread sees while the window waits. The initial values are the opposite of
    // the expected ones, so a field that was never filled in fails its check.
    struct Durante {
        std::string respuesta;
        bool ventanaActiva = true, ocupado = false;
        int clic = -1;
    };
    // Carries the observation from the server's thread to the test's. It can be set only once,
    // which suits a test with a single upload.
    std::promise<Durante> durante;
    wxDialog* dialogo = nullptr;
    wxTextCtrl* area = nullptr;
    wxPoint cerrar;
    // A second server for the upload alone, while the fixture's one still grants the token. Within
    // this test its name hides the namespace alias of the same name.
    soporte::ServidorPrueba caes;
    caes.srv.Post("/gestion/creacionActuacionCaeDesdeVadro/", [&](const httplib::Request& req, httplib::Response& res) {
        caes.anotar(req);
        // The window's thread is waiting for this very reply: what it shows now, it shows while it waits.
        Durante d{texto(area->GetValue()), dialogo->IsEnabled(), wxIsBusy()};
        // A click of the display's pointer on "Cerrar", from another process.
        const std::string clic = "xdotool mousemove 0 0 mousemove --sync " + std::to_string(cerrar.x) + " " + std::to_string(cerrar.y) +
                                 " click 1";
        // Zero means that the command ran and ended well. The test needs xdotool and a display
        // that it can move the pointer on.
        d.clic = std::system(clic.c_str());
        durante.set_value(d);
        // 2.5 s against a limit of 1.5 s: the client gives up first, and the reply written
        // afterwards comes too late to count.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // past the client's time-out
        res.set_content("{}", "application/json");
    });
    caes.arrancar();
    configurar();
    servidorCaes = caes.base();
    // Added after configurar(), which would otherwise overwrite it, and before the file is written
    // again.
    credenciales += "tiempoTotal = 1.5\n";
    escribirAjustes();
    Vista antes, despues;
    bool abierta = false;
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        dialogo = &d;
        area = control<wxTextCtrl>(d, "respuestaText");
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
        // An older text is put in the answer area so that the message seen during the wait is
        // known to have replaced it. ChangeValue sets it without sending a text event.
        area->ChangeValue("lo que dijo el envío anterior");
        const fs::path capturas = fs::path(TARVO_BUILD) / "capturas";
        fs::create_directories(capturas);
        EXPECT_TRUE(soporte::capturarVentana(&d, (capturas / "actuacionCae_antesDeEnviar_es.png").string()));
        wxWindow* boton = d.FindWindow(wxID_CANCEL);
        // The centre of the button in screen coordinates, worked out beforehand because the
        // server's thread needs it while the window's own thread is blocked.
        cerrar = boton->ClientToScreen(wxPoint(boton->GetClientSize().x / 2, boton->GetClientSize().y / 2));
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));
        // Whatever reached the window while it waited is handled by now.
        for (wxStopWatch reloj; reloj.Time() < 500;) {
            wxTheApp->Yield(true);
            wxMilliSleep(10);
        }
        abierta = d.IsShown();
        despues = vista(d);
        pulsar(d, wxID_CANCEL);
    });
    // Has to come before the future is read: if no upload had arrived, nothing would have set the
    // promise and get() would wait for ever.
    ASSERT_EQ(caes.recibidas().size(), 1u);
    const Durante d = durante.get_future().get();
    // The 3 s are two requests of 1.5 s each, one for the token and one for the single sheet of
    // this set.
    EXPECT_EQ(d.respuesta, "Enviando al servidor CAE (" + caes.base() +
                               "/gestion/creacionActuacionCaeDesdeVadro/): RES020.\nSe espera la respuesta como mucho 3 s: "
                               "cada petición, la del token de acceso y la de cada ficha, acaba a los 1.5 s (tiempoTotal).");
    EXPECT_FALSE(d.ventanaActiva);
    EXPECT_TRUE(d.ocupado);
    EXPECT_EQ(d.clic, 0);
    EXPECT_TRUE(abierta) << "the click made during the wait closed the window";
    ASSERT_EQ(avisos.vistos().size(), 1u);
    // The connection limit of 5.0 s is the client's default, as the settings file gives only the
    // total one.
    EXPECT_THAT(avisos.vistos()[0].texto, HasSubstr("el servidor no ha contestado a tiempo (tiempoConexion 5.0 s, tiempoTotal 1.5 s)"));
    EXPECT_EQ(despues.respuesta, avisos.vistos()[0].texto);
    EXPECT_FALSE(wxIsBusy());
}

// configurar() is not called, so the file has the addresses and no credentials. The sheets are
// still computed and shown, and sending is refused in the window itself: the server receives no
// request, not even for a token, and the box repeats the sentence already shown in the settings
// label.
TEST_F(ActuacionCae, SinAjustesCalculaYMuestraYDiceQueEnviarLosNecesita) {
    Vista v;
    menu("Complementos", "Actuación CAE…", [&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "conjuntoChoice"), 2);
        v = vista(d);
        soporte::pulsarBoton(control<wxButton>(d, "enviarButton"));  // disabled; the event still says why
        pulsar(d, wxID_CANCEL);
    });
    EXPECT_THAT(v.fichas, HasSubstr("RES020 – "));
    EXPECT_FALSE(v.enviar);
    EXPECT_EQ(v.ajustes,
              "Para enviar la actuación hay que configurar el servidor CAE: las variables TARVO_CAES_* o el archivo de "
              "ajustes (client_id, client_secret y passwordUsuarioConsulta).");
    EXPECT_TRUE(srv.recibidas().empty());
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto, v.ajustes);
}

}  // namespace
