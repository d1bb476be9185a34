// GUI test support: a real wxApp started before the tests run (under Xvfb), wxWidgets assertions turned
// into test failures, every modal box and file dialog answered through the plug-in's seam, modal windows
// of the code under test answered from inside their own modal loop, and real events sent to controls.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/treebase.h>

#include "Tarvo/librerias/avisos.h"

class wxButton;
class wxChoice;
class wxDialog;
class wxFrame;
class wxRadioButton;
class wxTextCtrl;
class wxTreeCtrl;
class wxWindow;

namespace soporte {

// Records every box the code under test showed and answers from a queue (default: wxOK / wxYES).
class AvisosCapturados {
public:
    AvisosCapturados();
    ~AvisosCapturados();
    void responder(int respuesta) { respuestas_.push_back(respuesta); }
    const std::vector<Tarvo::librerias::avisos::PeticionAviso>& vistos() const { return vistos_; }

private:
    std::vector<Tarvo::librerias::avisos::PeticionAviso> vistos_;
    std::deque<int> respuestas_;
};

// Records every file dialog the code under test opened and answers from a queue (default: cancelled).
class ArchivosElegidos {
public:
    ArchivosElegidos();
    ~ArchivosElegidos();
    void responder(std::optional<std::string> ruta) { respuestas_.push_back(std::move(ruta)); }
    const std::vector<Tarvo::librerias::avisos::PeticionArchivo>& vistos() const { return vistos_; }

private:
    std::vector<Tarvo::librerias::avisos::PeticionArchivo> vistos_;
    std::deque<std::optional<std::string>> respuestas_;
};

// While alive, the next modal dialogs (wxDialog::ShowModal of the code under test) really run their modal
// loop, and `accion` runs inside it once per dialog (press one of its buttons, close it…). A dialog still
// modal `segundos` after `accion` fails the test and is ended with wxID_CANCEL.
class ModalContestado {
public:
    explicit ModalContestado(std::function<void(wxDialog&)> accion, int segundos = 10);
    ~ModalContestado();
    int vistos() const;  // modal loops entered so far

private:
    int vistos_ = 0;
};

// Holds the display's clipboard for this test while alive. Tests that run at the same time share one X
// display and so one clipboard: whoever copies and pastes takes this first (a lock between processes), and
// gives the clipboard up on release, so that no waiting process is left owning it.
class PortapapelesPropio {
public:
    PortapapelesPropio();
    ~PortapapelesPropio();
    PortapapelesPropio(const PortapapelesPropio&) = delete;
    PortapapelesPropio& operator=(const PortapapelesPropio&) = delete;

private:
    int descriptor_ = -1;
};

// Runs pending events (idle and posted) so deferred work happens, as the main loop would.
void procesarEventos();

// Real events through the controls' own event handlers, as the toolkit sends them on user input.
void pulsarBoton(wxButton* boton);                                 // wxEVT_BUTTON
void seleccionarElemento(wxTreeCtrl* arbol, const wxTreeItemId& item);  // selection, with its tree events
void escribirTexto(wxTextCtrl* campo, const wxString& texto);      // replaces the text, wxEVT_TEXT
void elegirEnLista(wxChoice* lista, int indice);                   // selection and wxEVT_CHOICE
void elegirOpcion(wxRadioButton* boton);                           // checked, wxEVT_RADIOBUTTON
void pulsarTecla(wxWindow* ventana, int codigo, int modificadores = 0);  // wxEVT_KEY_DOWN (wxMOD_…)
void enfocar(wxWindow* ventana);                                   // wxEVT_SET_FOCUS
// A key pressed and released on the display (with wxMOD_… held), as the user types it: the window's frame is
// raised, which gives it the display's keyboard, and the call returns once the key's release has reached the
// application; a key that never comes back fails the test.
void teclaEnPantalla(wxWindow* ventana, int codigo, int modificadores = 0);
// Text typed on the display the same way, key after key, into whichever window of that frame holds the keyboard.
void escribirEnPantalla(wxWindow* ventana, const std::string& texto);
// The display's pointer brought onto `punto` of `ventana` (its middle when not given) and its left button pressed
// and released there at once, as the user clicks, once the window's frame is raised; the call returns once the
// release has been handled.
void clicEnPantalla(wxWindow* ventana, wxPoint punto = wxDefaultPosition);
void cerrarConAspa(wxWindow* ventana);                             // the title bar's close box
// The entry `entrada` of the menu `barra` of the frame's menu bar (wxEVT_MENU); a missing entry fails the test.
void elegirEnMenu(wxFrame* ventana, const std::string& barra, const std::string& entrada);

// Checks that `control` stands at `lugar`; a choice may be higher than given (it grows to its text's height).
void esperarLugar(wxWindow* control, const wxRect& lugar);

// The installation folder of the tests, built once: the project's images (datos/imagenes) staged as the
// host has them, and empty Spanish and Catalan catalogues; the host facilities point at it (language
// `idioma`, developer flag unset). Call before any module reads its settings.
const std::string& instalacionPrueba(const std::string& idioma = "es");
// The shipped Spanish and Catalan catalogues of the build in place of the empty ones of the installation
// folder; false (and a test failure) when one is missing. Call after instalacionPrueba().
bool catalogosReales();

// Saves what the screen shows of `ventana` (its client area) as a PNG file; false when it cannot.
bool capturarVentana(wxWindow* ventana, const std::string& rutaPng);

}  // namespace soporte
