/*
 * Runs the GUI tests inside a real wxWidgets application and gives them the means to act as a
 * user. One group of helpers hands made-up events straight to a window; the other sends keys and
 * clicks through the display and waits until they come back. Notices and file choosers are
 * answered from queues, while modal dialogs pass through a hook that shares one state with
 * ModalContestado and refuses any dialog a test did not expect. Further helpers prepare a
 * disposable installation and save pictures of windows. The main function starts wxWidgets,
 * registers the hook and runs the tests.
 */
#include "soporte/gui.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include <cairo.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/graphics.h>
#include <wx/imagpng.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/msgdlg.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <wx/clipbrd.h>

#include "plataforma/anfitrion/facilidades.h"
#include "soporte/carpetaTemporal.h"

namespace avisos = Tarvo::librerias::avisos;

namespace soporte {
namespace {

// The answer a test gave for the modal loops it expects, and the dialogs now in such a loop.
struct EstadoModal {
    // Empty means that no modal dialog is expected, and the hook then refuses any that appears.
    std::function<void(wxDialog&)> accion;
    int segundos = 10;
    // Points at the counter of the living ModalContestado, and is null when there is none.
    int* vistos = nullptr;
    // Filled when a dialog enters its loop and emptied when it leaves. A pointer kept elsewhere is
    // looked up here before it is used, since its dialog may be gone.
    std::vector<wxDialog*> abiertos;
};
EstadoModal& estadoModal() {
    static EstadoModal e;
    return e;
}

// Ends a dialog that its answer left open, so that a test never blocks.
class Vigilante : public wxTimer {
public:
    explicit Vigilante(wxDialog* dialogo) : dialogo_(dialogo) {}
    void Notify() override {
        auto& abiertos = estadoModal().abiertos;
        // The pointer is only compared until this check has passed: a dialog no longer in the list
        // may already be destroyed.
        if (std::find(abiertos.begin(), abiertos.end(), dialogo_) == abiertos.end()) return;
        // EndModal is valid only while the dialog is in its modal loop.
        if (dialogo_->IsModal()) {
            ADD_FAILURE() << "modal window still open after its answer: " << dialogo_->GetTitle().utf8_str();
            dialogo_->EndModal(wxID_CANCEL);
        }
    }

private:
    wxDialog* dialogo_;
};

}  // namespace

AvisosCapturados::AvisosCapturados() {
    // The responder keeps a pointer to this object, so the destructor has to take it away. There
    // is one responder for the process, so two of these objects should not live at once.
    avisos::establecerRespondedorAviso([this](const auto& p) {
        vistos_.push_back(p);
        if (!respuestas_.empty()) {
            // Prepared answers are used up in order, one for each notice.
            int r = respuestas_.front();
            respuestas_.pop_front();
            return r;
        }
        // With no answer left, a question gets Yes and a plain notice gets OK, so a test only
        // prepares the answers that differ.
        return (p.estilo & wxYES_NO) ? wxYES : wxOK;
    });
}

AvisosCapturados::~AvisosCapturados() { avisos::establecerRespondedorAviso({}); }

ArchivosElegidos::ArchivosElegidos() {
    avisos::establecerRespondedorArchivo([this](const auto& p) -> std::optional<std::string> {
        vistos_.push_back(p);
        // With no answer left, no file is chosen.
        if (respuestas_.empty()) return std::nullopt;
        auto r = respuestas_.front();
        respuestas_.pop_front();
        return r;
    });
}

ArchivosElegidos::~ArchivosElegidos() { avisos::establecerRespondedorArchivo({}); }

ModalContestado::ModalContestado(std::function<void(wxDialog&)> accion, int segundos) {
    // The state is overwritten, not stacked: a second object replaces the first, and when either
    // one ends no dialog is expected any more.
    estadoModal().accion = std::move(accion);
    estadoModal().segundos = segundos;
    estadoModal().vistos = &vistos_;
}

ModalContestado::~ModalContestado() {
    estadoModal().accion = {};
    // The counter is a member of this object, so the pointer to it must not outlive it.
    estadoModal().vistos = nullptr;
}

int ModalContestado::vistos() const { return vistos_; }

PortapapelesPropio::PortapapelesPropio() {
    // The clipboard belongs to the display, so the lock file is named after it: with DISPLAY ":99"
    // it is tarvo-portapapeles_99. Tests on different displays do not wait for each other.
    const char* pantalla = std::getenv("DISPLAY");
    std::string nombre = std::string(pantalla ? pantalla : "");
    for (char& c : nombre)
        if (c == '/' || c == ':') c = '_';
    const std::string ruta = (std::filesystem::temp_directory_path() / ("tarvo-portapapeles" + nombre)).string();
    descriptor_ = ::open(ruta.c_str(), O_RDWR | O_CREAT, 0600);
    // Waits here until any other process holding the lock lets go, then keeps the lock for the
    // life of this object.
    if (descriptor_ < 0 || ::flock(descriptor_, LOCK_EX) != 0) ADD_FAILURE() << "clipboard lock unavailable: " << ruta;
}

PortapapelesPropio::~PortapapelesPropio() {
    // Emptied while the lock is still held, so that the next holder does not find this test's
    // content.
    if (wxTheClipboard->Open()) {
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
    }
    if (descriptor_ >= 0) {
        ::flock(descriptor_, LOCK_UN);
        ::close(descriptor_);
    }
}

void procesarEventos() {
    // Handling one event can queue others, so several rounds are made. Without an application
    // nothing happens.
    for (int i = 0; i < 5; ++i) {
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
    }
}

void pulsarBoton(wxButton* boton) {
    // The event goes straight to the button and its handlers have finished when this function
    // returns; the display takes no part.
    wxCommandEvent evento(wxEVT_BUTTON, boton->GetId());
    evento.SetEventObject(boton);
    boton->ProcessWindowEvent(evento);
}

void elegirEnMenu(wxFrame* ventana, const std::string& barra, const std::string& entrada) {
    // The frame must have a menu bar. A missing entry is reported as a failure here, because an
    // event with wxNOT_FOUND as its id would reach no handler and go unnoticed.
    const int id = ventana->GetMenuBar()->FindMenuItem(wxString::FromUTF8(barra), wxString::FromUTF8(entrada));
    if (id == wxNOT_FOUND) {
        ADD_FAILURE() << "no menu entry " << barra << " › " << entrada;
        return;
    }
    wxCommandEvent evento(wxEVT_MENU, id);
    evento.SetEventObject(ventana);
    ventana->ProcessWindowEvent(evento);
}

void seleccionarElemento(wxTreeCtrl* arbol, const wxTreeItemId& item) { arbol->SelectItem(item); }

// SetValue also sends the text event, unlike ChangeValue, so handlers of the field run as they do
// for typing.
void escribirTexto(wxTextCtrl* campo, const wxString& texto) { campo->SetValue(texto); }

void elegirEnLista(wxChoice* lista, int indice) {
    // SetSelection sends no event, so the one a user's choice would cause is built by hand below.
    lista->SetSelection(indice);
    wxCommandEvent evento(wxEVT_CHOICE, lista->GetId());
    evento.SetEventObject(lista);
    evento.SetInt(indice);
    // An index such as -1, which clears the selection, has no text; the event then carries an
    // empty one.
    if (indice >= 0 && indice < static_cast<int>(lista->GetCount())) evento.SetString(lista->GetString(indice));
    lista->ProcessWindowEvent(evento);
}

void elegirOpcion(wxRadioButton* boton) {
    // Setting the value from code sends no event either, hence the one built below.
    boton->SetValue(true);
    wxCommandEvent evento(wxEVT_RADIOBUTTON, boton->GetId());
    evento.SetEventObject(boton);
    evento.SetInt(1);
    boton->HandleWindowEvent(evento);
}

void pulsarTecla(wxWindow* ventana, int codigo, int modificadores) {
    // Only the key press is sent. No character event or release follows, so handlers of those do
    // not run.
    wxKeyEvent evento(wxEVT_KEY_DOWN);
    evento.m_keyCode = codigo;
    evento.SetControlDown(modificadores & wxMOD_CONTROL);
    evento.SetShiftDown(modificadores & wxMOD_SHIFT);
    evento.SetAltDown(modificadores & wxMOD_ALT);
    evento.SetEventObject(ventana);
    evento.SetId(ventana->GetId());
    ventana->GetEventHandler()->ProcessEvent(evento);
}

void enfocar(wxWindow* ventana) {
    // Runs the focus handlers only; the real keyboard focus stays where it was.
    wxFocusEvent evento(wxEVT_SET_FOCUS, ventana->GetId());
    evento.SetEventObject(ventana);
    ventana->ProcessWindowEvent(evento);
}

namespace {
// Sees the release of one key, whichever window gets it.
class SueltaTecla : public wxEventFilter {
public:
    // A registered filter sees events before the windows do. The destructor must remove it, or
    // wxWidgets would go on calling a dead object.
    explicit SueltaTecla(int codigo) : codigo_(codigo) { wxEvtHandler::AddFilter(this); }
    ~SueltaTecla() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& evento) override {
        if (evento.GetEventType() == wxEVT_KEY_UP && static_cast<wxKeyEvent&>(evento).GetKeyCode() == codigo_)
            vista = true;
        // Event_Skip lets the event go on to its window, so watching changes nothing.
        return Event_Skip;
    }
    bool vista = false;

private:
    int codigo_;
};

// Sees the release of the pointer's left button, whichever window gets it.
class SueltaBoton : public wxEventFilter {
public:
    SueltaBoton() { wxEvtHandler::AddFilter(this); }
    ~SueltaBoton() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& evento) override {
        if (evento.GetEventType() == wxEVT_LEFT_UP) vista = true;
        return Event_Skip;
    }
    bool vista = false;
};

// Runs the display's events until `hecho` holds; false after five seconds.
template <class Condicion>
bool esperarPantalla(Condicion hecho) {
    // The condition is tried before anything is waited for, so one that already holds costs no
    // time.
    for (wxStopWatch reloj; !hecho() && reloj.Time() < 5000;) {
        wxTheApp->Yield(true);
        wxMilliSleep(2);
    }
    // Tried once more, so that a condition met in the last round still counts.
    return hecho();
}

// The frame of `ventana` raised, with the display's keyboard.
void activarMarco(wxWindow* ventana) {
    auto* marco = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(ventana));
    // A fatal assertion leaves only this function, which is why the callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(marco, nullptr);
    if (marco->IsActive()) return;
    marco->Raise();
    // On a display where the keyboard follows the pointer, the frame gets it only with the pointer
    // inside. The spot is near the top right corner: a client area 800 wide gives (795, 5).
    wxUIActionSimulator().MouseMove(marco->ClientToScreen(wxPoint(marco->GetClientSize().x - 5, 5)));
    ASSERT_TRUE(esperarPantalla([&] { return marco->IsActive(); })) << "the frame never got the display's keyboard";
}
}  // namespace

void teclaEnPantalla(wxWindow* ventana, int codigo, int modificadores) {
    ASSERT_NO_FATAL_FAILURE(activarMarco(ventana));
    // The filter must exist before the key is sent, or its release could pass unseen.
    SueltaTecla suelta(codigo);
    wxUIActionSimulator().Char(codigo, modificadores);
    EXPECT_TRUE(esperarPantalla([&] { return suelta.vista; })) << "key " << codigo << " never came back from the display";
}

void escribirEnPantalla(wxWindow* ventana, const std::string& texto) {
    // Each key has to come back before the next is sent, which keeps their order. The frame is
    // checked every time because a key may have moved the keyboard elsewhere. The loop takes
    // single bytes, so the text must be ASCII.
    for (char c : texto) {
        // A letter's key events carry its capital.
        ASSERT_NO_FATAL_FAILURE(activarMarco(ventana));
        // The cast is needed because toupper is undefined for negative values. For 'a' the filter
        // waits for the code of 'A'.
        SueltaTecla suelta(std::toupper(static_cast<unsigned char>(c)));
        ASSERT_TRUE(wxUIActionSimulator().Char(c));
        ASSERT_TRUE(esperarPantalla([&] { return suelta.vista; })) << "key " << c << " never came back from the display";
    }
}

void clicEnPantalla(wxWindow* ventana, wxPoint punto) {
    ASSERT_NO_FATAL_FAILURE(activarMarco(ventana));
    // With no point given the click goes to the middle: a client area of 100 × 40 gives (50, 20).
    if (punto == wxDefaultPosition) punto = wxPoint(ventana->GetClientSize().x / 2, ventana->GetClientSize().y / 2);
    const wxPoint enPantalla = ventana->ClientToScreen(punto);
    wxUIActionSimulator simulador;
    simulador.MouseMove(enPantalla);
    // The pointer moves through the display, so the click must wait for it or it could land at the
    // old place.
    ASSERT_TRUE(esperarPantalla([&] { return wxGetMousePosition() == enPantalla; }))
        << "the pointer never reached " << enPantalla.x << "," << enPantalla.y;
    SueltaBoton suelta;
    ASSERT_TRUE(simulador.MouseClick());
    ASSERT_TRUE(esperarPantalla([&] { return suelta.vista; })) << "the click never came back from the display";
}

// Sends the same close event as the title bar's button, so a handler may still refuse it.
void cerrarConAspa(wxWindow* ventana) { ventana->Close(); }

void esperarLugar(wxWindow* control, const wxRect& lugar) {
    const wxRect tiene = control->GetRect();
    // A choice control may be taller than asked, so its height is only checked as a minimum;
    // position and width must still match exactly.
    if (!dynamic_cast<wxChoice*>(control)) {
        EXPECT_EQ(tiene, lugar);
        return;
    }
    EXPECT_EQ(tiene.GetPosition(), lugar.GetPosition());
    EXPECT_EQ(tiene.width, lugar.width);
    EXPECT_GE(tiene.height, lugar.height);
}

const std::string& instalacionPrueba(const std::string& idioma) {
    // The folder is built once per process, at the first call; later calls only set the host's
    // facilities again.
    static const std::string carpeta = [] {
        namespace fs = std::filesystem;
        // A fresh folder of its own: a folder named after the process id may be left over from an earlier run.
        static const fs::path raiz = carpetaNueva("tarvo-gui-");
        const fs::path fuentes = fs::path(TARVO_FUENTES) / "datos" / "imagenes";
        const fs::path complemento = raiz / "Plugins_Tarvo" / "Tarvo";
        fs::create_directories(complemento);
        // The two source folders differ only in the case of their first letter and go to different
        // places, so the file system must tell them apart.
        fs::copy(fuentes / "imagenes", complemento / "imagenes", fs::copy_options::recursive);
        fs::copy(fuentes / "Imagenes", raiz / "Imagenes", fs::copy_options::recursive);
        for (const char* lengua : {"es", "ca"}) {
            const fs::path mensajes = complemento / "Locale" / lengua / "LC_MESSAGES";
            fs::create_directories(mensajes);
            const fs::path po = mensajes / "vacio.po";
            // The catalogue has a header but no texts, so each text is shown as its Spanish key,
            // whatever the language. The stream closes with this statement, before msgfmt reads
            // the file.
            std::ofstream(po) << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
            const std::string orden =
                "msgfmt -o '" + (mensajes / "Plugins_Tarvo.Tarvo.mo").string() + "' '" + po.string() + "'";
            if (std::system(orden.c_str()) != 0) ADD_FAILURE() << "msgfmt failed: " << orden;
        }
        // Registered after raiz has been built, so it runs before raiz is destroyed and can still
        // use it. Being static, raiz needs no capture.
        std::atexit([] {
            std::error_code ignorado;
            std::filesystem::remove_all(raiz, ignorado);
        });
        return raiz.string();
    }();
    // Set on every call, not just the first, because a test may have changed or reset the
    // facilities since.
    anfitrion::facilidades().directorio = carpeta;
    anfitrion::facilidades().directorioDoc = carpeta;
    anfitrion::facilidades().idioma = idioma;
    return carpeta;
}

bool catalogosReales() {
    namespace fs = std::filesystem;
    // Needs instalacionPrueba first: it sets this folder and creates the language folders the
    // files are copied into. A catalogue that is already open does not change.
    const fs::path instalacion = fs::path(anfitrion::facilidades().directorio) / "Plugins_Tarvo" / "Tarvo";
    for (const char* lengua : {"es", "ca"}) {
        const fs::path desde = fs::path(TARVO_BUILD) / "instalacion" / "Plugins_Tarvo" / "Tarvo" / "Locale" / lengua /
                               "LC_MESSAGES" / "Plugins_Tarvo.Tarvo.mo";
        if (!fs::exists(desde)) {
            ADD_FAILURE() << "no shipped catalogue at " << desde;
            return false;
        }
        fs::copy_file(desde, instalacion / "Locale" / lengua / "LC_MESSAGES" / "Plugins_Tarvo.Tarvo.mo",
                      fs::copy_options::overwrite_existing);
    }
    return true;
}

bool capturarVentana(wxWindow* ventana, const std::string& rutaPng) {
    ventana->Raise();
    ventana->Refresh();
    ventana->Update();
    // Fifty rounds of at least 20 ms give the display a second or more to finish drawing.
    for (int i = 0; i < 50; ++i) {
        procesarEventos();
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    // Where the window really is on the X screen (without a window manager a dialog may not stand where it
    // asked to), and its client area.
    const wxRect zona(ventana->ClientToScreen(wxPoint(0, 0)), ventana->GetClientSize());
    wxBitmap mapa(zona.GetWidth(), zona.GetHeight());
    {
        wxScreenDC pantalla;
        // The screen's cairo surface keeps what an earlier read copied as a snapshot, and draws from it until
        // the surface is told that the screen changed: without this, every capture after the first in a
        // process would show the first one's pixels.
        if (wxGraphicsContext* contexto = pantalla.GetGraphicsContext()) {
            cairo_surface_t* superficie = cairo_get_target(static_cast<cairo_t*>(contexto->GetNativeContext()));
            cairo_surface_flush(superficie);
            cairo_surface_mark_dirty(superficie);
        }
        // Both contexts end with this block. The bitmap has to be released by the memory context
        // before it is saved below.
        wxMemoryDC memoria(mapa);
        memoria.Blit(0, 0, zona.GetWidth(), zona.GetHeight(), &pantalla, zona.GetX(), zona.GetY());
    }
    // Added only when missing, so repeated captures do not pile up handlers; wxImage owns the new
    // one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // The folder of the captures is made by whichever test first writes into it.
    std::error_code ec;
    // A failure here is not reported by itself: the save below then fails and the function returns
    // false.
    std::filesystem::create_directories(std::filesystem::path(rutaPng).parent_path(), ec);
    return mapa.SaveFile(wxString::FromUTF8(rutaPng), wxBITMAP_TYPE_PNG);
}

}  // namespace soporte

namespace {

// Modal windows either run for a test that expects them (soporte::ModalContestado answers them from
// inside their loop) or are refused: a window that reaches wx directly must never block a test run.
class GanchoModal : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialogo) override {
        auto& estado = soporte::estadoModal();
        // Returning an id from here makes ShowModal end with it without showing the dialog;
        // wxID_NONE, at the end, lets it run.
        if (!estado.accion) {
            ADD_FAILURE() << "modal window shown outside the seam: " << dialogo->GetTitle().utf8_str();
            return wxID_CANCEL;
        }
        ++*estado.vistos;
        estado.abiertos.push_back(dialogo);
        // Copied because the queued call runs later, when the shared state may hold another answer
        // or none.
        auto accion = estado.accion;
        const int segundos = estado.segundos;
        // The modal loop has not started yet at this point, so the answer is queued and runs from
        // inside it.
        wxTheApp->CallAfter([dialogo, accion, segundos] {
            auto& abiertos = soporte::estadoModal().abiertos;
            // The dialog may have closed before its turn came, and then the pointer must not be
            // used.
            if (std::find(abiertos.begin(), abiertos.end(), dialogo) == abiertos.end()) return;
            accion(*dialogo);
            auto* vigilante = new soporte::Vigilante(dialogo);
            // The time starts once the answer has returned: the default of 10 seconds becomes
            // 10000 ms.
            vigilante->StartOnce(segundos * 1000);
            dialogo->Bind(wxEVT_DESTROY, [vigilante](wxWindowDestroyEvent& e) {
                e.Skip();
                delete vigilante;
            });
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dialogo) override {
        auto& abiertos = soporte::estadoModal().abiertos;
        // From here on, a queued answer or a timer that still names this dialog finds it missing
        // and does nothing.
        abiertos.erase(std::remove(abiertos.begin(), abiertos.end(), dialogo), abiertos.end());
    }
};

// The application object of the tests: a real GUI application (GTK started), with no windows of its own.
class AplicacionPruebas : public wxApp {
public:
    // The base version is not called, so wxWidgets does not try to parse the command line.
    bool OnInit() override { return true; }
};

void afirmacionWx(const wxString& archivo, int linea, const wxString& funcion, const wxString& cond,
                  const wxString& msg) {
    // Turns a wxWidgets assertion into a test failure instead of the usual dialog, which would
    // wait for a user.
    ADD_FAILURE() << "wxWidgets assertion " << cond.utf8_str() << " in " << funcion.utf8_str() << " ("
                  << archivo.utf8_str() << ":" << linea << "): " << msg.utf8_str();
}

}  // namespace

// Registers the application class without a main function, since the one below has to start
// GoogleTest first.
wxIMPLEMENT_APP_NO_MAIN(AplicacionPruebas);

int main(int argc, char** argv) {
    // Goes first because it takes GoogleTest's own options out of the arguments before wxWidgets
    // receives them.
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();  // listing the tests needs no display
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    // wxEntryStart creates the application object but does not call its initialisation, so that is
    // done here.
    wxTheApp->CallOnInit();
    wxSetAssertHandler(afirmacionWx);
    GanchoModal gancho;
    gancho.Register();
    int resultado = RUN_ALL_TESTS();
    // The hook is taken out while wxWidgets is still running, before the cleanup below.
    gancho.Unregister();
    wxEntryCleanup();
    return resultado;
}
