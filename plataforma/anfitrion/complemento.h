// Where the plug-in's loaded modules announce themselves to the host: each page module registers a factory
// for its page class, and the start-up module registers its entry points. Modules fill these when they are
// loaded; the host looks them up by name and never loads code because a document names it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

class wxNotebook;

namespace anfitrion {

// Builds a section page with the six arguments of a page constructor. It may throw, and must do so before
// it creates the window, so that no half-built child stays in the notebook.
using FabricaPagina = std::function<wxWindow*(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                              const wxSize& size, long style, const wxString& name)>;

// `clase` is the page's full name, module path and class: "Tarvo.paneles.hojaLuz.HojaLuz".
void registrarPagina(const std::string& clase, FabricaPagina fabrica);
const FabricaPagina* buscarPagina(const std::string& clase);

// The start-up module's entry points and the two values of the shared audit state the menu needs.
struct ArranqueComplemento {
    std::function<void()> inicializarProyecto;
    std::function<void(wxNotebook* notebook, const std::vector<wxWindow*>& listadoPaneles)> inicializarPaneles;
    std::function<bool()> hayProyecto;                 // vg.proyecto is not null
    std::function<std::string()> panelSeleccionado;    // vg.panelSeleccionado ("" when unset)
    std::function<void()> exportarAInterfazVadro;      // vg.proyecto->exportarAInterfazVadro()
    // The open document was saved under a new path: what the audit keeps beside the project follows it.
    std::function<void()> proyectoGuardadoComo;
};

void registrarArranque(ArranqueComplemento entradas);
// The registered entry points, or null when the start-up module has not been loaded.
const ArranqueComplemento* arranque();

// Host-side commands offered by sibling modules (the audit-XML writer, for instance): the host's menu entry
// loads the module and runs the command registered under its name, with the main window as parent.
using AccionAnfitrion = std::function<void(wxWindow* ventana)>;
void registrarAccion(const std::string& nombre, AccionAnfitrion accion);
const AccionAnfitrion* buscarAccion(const std::string& nombre);

// Tests: forget every registration.
void olvidarRegistrosComplemento();

}  // namespace anfitrion
