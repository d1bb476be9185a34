// The section protocol that every section page follows (built into the module
// Tarvo.paneles.instalacionesTermicas.barraAcciones, which the other sections' pages and bars load): what a
// page offers its bar (PaginaSeccion), what
// a detail panel offers its page (PanelSeccion), the bars' shared base (BarraSeccion), the guard of every
// page's and panel's event handlers (protegerManejador), the refusal a page shows when its panel fails its
// checks, and the refresh from the host.
//
// A store, as a bar runs it on its page and the page on its detail panel:
//  1. The bar takes the action word, the window name of the pressed button: "anadirBoton" or "modificarBoton".
//  2. For a modify the bar looks up the record of the tree's selection; without one it says so and goes on
//     at step 6.
//  3. The page's cogerDatosDelPanel has the panel run the store (PanelSeccion::guardar): its controls are
//     checked (comprobarDatos).
//  4. When a control fails, the refusal is shown (mostrarRechazo); nothing is stored.
//  5. Otherwise the panel stores its controls (cogerDatos): into a new record of the open project for
//     "anadirBoton", into the looked-up record otherwise; then, on the sections whose records check
//     themselves, the record's own check: a new record it refuses is deleted; an existing one keeps what was
//     written on the sections whose panels say so (conservaLoEscrito), and gets back what it held on the others.
//  6. The bar has the page rebuild its tree and selects again what was selected, or the added record.
// Its bars: the thermal-installations bar has one button, "Modificar", which stores the detail panel into the
// installation selected in the page's tree; the add, modify and delete bar of the consumption and renewable
// sections is built the same way (same look, same lookup of the selected record, same hand-over of the action
// word to the page, same closing refresh of the tree), says so when "Modificar" finds no record selected
// (the form keeps what was typed) and asks before deleting.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "Tarvo/librerias/ormLigero/models.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/lienzoBase.h"

class wxButton;
class wxCommandEvent;

namespace anfitrion {
class ConPadreTarvo;
}

namespace Tarvo::controlesBase::arbolFoco {
class ArbolFoco;
}

namespace Tarvo::paneles::protocoloSeccion {

namespace orm = Tarvo::librerias::ormLigero::models;

// What a section page offers its button bar.
class PaginaSeccion {
public:
    virtual ~PaginaSeccion() = default;
    // The page's tree (arbolInstalacionesTermicas, arbolConsumo, arbolRenovable, …).
    virtual controlesBase::arbolFoco::ArbolFoco* arbolSeccion() = 0;
    // Checks the detail panel for the action ("anadirBoton", "modificarBoton") and, when it passes, has the
    // panel create a record (add) or store itself into `instancia` (modify); otherwise shows the refusal.
    virtual void cogerDatosDelPanel(const std::string& accion,
                                    const std::shared_ptr<orm::Model>& instancia = nullptr) = 0;
    // Empties the tree and fills it anew from the open project.
    virtual void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol) = 0;
};

// What a section page's detail panel offers its page (steps 3 to 5 of a store, run here once) and the tree's
// selection. The panel gives its own steps: its widget check (comprobarDatos) and the copy of its controls
// into a record (escribirDatos).
class PanelSeccion {
public:
    virtual ~PanelSeccion() = default;
    // Shows the record in the panel's controls; null clears them.
    virtual void cargarDatos(const std::shared_ptr<orm::Model>& instancia) = 0;
    // The widget check for the action: (every control passes its own check, the list of those that fail,
    // built with ListadoErrores). Stores nothing.
    virtual std::pair<bool, std::string> comprobarDatos(const std::string& accion) = 0;
    // Steps 3 to 5: the widget check; when a control fails, the refusal (mostrarRechazo) and nothing stored;
    // otherwise cogerDatos.
    void guardar(const std::string& accion, const std::shared_ptr<orm::Model>& instancia);
    // Copies the controls into the record ("anadirBoton" on a section that adds records: a new one of the
    // open project, std::runtime_error when none is open; otherwise `instancia`, nothing for none), then, on
    // a section whose records check themselves, the record's own check: when the record has errors, a box
    // "Aviso" lists each failing field with its first error ("Revise los siguientes campos:\n", then
    // "- {verbose_name}: {error}\n" per field, as the model gives them), shown once a record the store created
    // is deleted; a record that existed keeps what was written when the panel's conservaLoEscrito says so, and
    // otherwise gets back exactly what it held.
    void cogerDatos(const std::string& accion = {}, const std::shared_ptr<orm::Model>& instancia = nullptr);

protected:
    // `clase`: the record class "anadirBoton" creates (null: the section only modifies records);
    // `compruebaRegistros`: whether a store ends with the record's own check.
    explicit PanelSeccion(const orm::Clase* clase, bool compruebaRegistros = true)
        : clase_(clase), compruebaRegistros_(compruebaRegistros) {}
    // The panel's own part of a store: its controls into `registro`.
    virtual void escribirDatos(orm::Model& registro) = 0;
    // Whether an existing record that its own check refuses keeps the values just written (and the box names
    // what to put right) rather than getting back what it held before the store.
    virtual bool conservaLoEscrito() const { return false; }

    // The answer of a widget check being built: each failing control adds "{0}: {1}" of its window name (or
    // the subject given) and its message, the first after "  - ", each further one after "\n   - ".
    class ListadoErrores {
    public:
        void anotar(const wxString& quien, const wxString& mensaje);
        // A control of the forms (a field or a choice) by its own check and message.
        template <class Control>
        void comprobar(const Control* control) {
            if (!control->esCorrecto()) anotar(control->GetName(), control->mensajeError);
        }
        std::pair<bool, std::string> respuesta() const { return {texto_.empty(), texto_}; }

    private:
        std::string texto_;
    };

private:
    // The record's own check after a store; undoes the store when it fails (see cogerDatos).
    void comprobarDatosNivelModels(const std::shared_ptr<orm::Model>& instancia, bool creado,
                                   const std::vector<std::pair<std::string, orm::Valor>>& anteriores);

    const orm::Clase* clase_;
    bool compruebaRegistros_;
};

// The refusal of a page whose panel fails its widget check: "No se puede", "añadir" (for "anadirBoton") or
// "modificar", "el equipo. Necesita revisar los siguientes campos:\n", joined by blanks, a blank and the list.
std::string textoRechazo(const std::string& accion, const std::string& listadoErrores);
// Shows it, captioned "Aviso".
void mostrarRechazo(const std::string& accion, const std::string& listadoErrores);

// Runs an event handler's work; a failure is logged at `nivel` (under `que`) and never leaves the handler.
void protegerManejador(const char* que, const std::function<void()>& trabajo,
                       anfitrion::Nivel nivel = anfitrion::Nivel::error);

// A page's refresh from the host: stores the audit into the host project, notes `panel` as the section to
// show again and has the host's plug-in menu (three logical parents up from `desde`) close every plug-in
// page and open the audit again, in this order. A step that fails ends the refresh there: it is logged under
// `que` and shown in a box "Aviso" with `que` and the step. A failing store leaves the pages, their forms
// and the section key as they were; a missing menu leaves the pages open, the audit already stored and the
// section key set.
void actualizarDesdeAnfitrion(anfitrion::ConPadreTarvo* desde, const std::string& panel, const char* que);

// The action word of a bar button's click: the pressed button's window name ("anadirBoton", …).
std::string nombreDelPulsado(const wxCommandEvent& event);

// What the section bars share.
class BarraSeccion : public controlesBase::lienzoBase::LienzoBase {
public:
    wxWindow* parent;  // the section page that built the bar; not owned

    // The record of the open project behind the tree's selection, or null (nothing, the root, no record).
    std::shared_ptr<orm::Model> registroSeleccionado() const;

protected:
    // `clase` is the record class of the section (its register is searched by id).
    BarraSeccion(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, const orm::Clase& clase);
    // A button in the bars' look: 75 × 23, text (0, 64, 128) on white, its click bound on itself.
    wxButton* crearBoton(wxWindowID id, const wxString& etiqueta, const wxString& nombre, const wxPoint& posicion,
                         std::function<void(wxCommandEvent&)> manejador);
    PaginaSeccion& pagina() const;
    // The page rebuilds its tree, then the tree takes its focus back.
    void refrescarArbol();
    // "Añadir" and "Modificar": runs `guardar` (the page checks and stores its form), then the page rebuilds
    // its tree. A record the press added is then selected, and the page's form shows it; otherwise the item
    // that now shows what was selected before (the record, or the root) is selected again without the page
    // hearing of it, so that after a refusal the form keeps what the user typed and pressing again stores it.
    void guardarYRefrescar(const std::function<void()>& guardar);

    const orm::Clase& clase_;
};

// The add, modify and delete bar of the consumption and renewable sections.
class BarraAnadirModificarBorrar : public BarraSeccion {
public:
    // The window ids of one bar module, drawn once in this order.
    struct Identificadores {
        wxWindowID wxID_PANEL1, wxID_PANEL1ANADIRBOTON, wxID_PANEL1BORRARBOTON, wxID_PANEL1MODIFICARBOTON;
    };
    // Four fresh ids in that order, reserved for the life of the process (each bar module draws its own once).
    static Identificadores reservarIdentificadores();

    void OnAnadirBotonButton(wxCommandEvent& event);
    void OnModificarBotonButton(wxCommandEvent& event);
    void OnBorrarBotonButton(wxCommandEvent& event);

    wxButton* anadirBoton = nullptr;
    wxButton* modificarBoton = nullptr;
    wxButton* borrarBoton = nullptr;

protected:
    BarraAnadirModificarBorrar(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name, const orm::Clase& clase, const Identificadores& ids);
};

// A section's add, modify and delete bar over the records of `clase` (its record class's meta): the section's
// bar module holds the one explicit instantiation, so that its window ids are drawn once, in that module;
// `ajustar` changes the bar once it stands.
inline void sinAjustes(BarraAnadirModificarBorrar&) {}
template <orm::Clase& (*clase)(), void (*ajustar)(BarraAnadirModificarBorrar&) = &sinAjustes>
class BarraDeSeccion : public BarraAnadirModificarBorrar {
public:
    // `parent` is the section page, which offers PaginaSeccion.
    BarraDeSeccion(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name);
    // The module's window ids, drawn once in this order: wxID_PANEL1 (no window), add, delete, modify.
    static const Identificadores& identificadores();
};

template <orm::Clase& (*clase)(), void (*ajustar)(BarraAnadirModificarBorrar&)>
BarraDeSeccion<clase, ajustar>::BarraDeSeccion(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style, const wxString& name)
    : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, clase(), identificadores()) {
    ajustar(*this);
}

template <orm::Clase& (*clase)(), void (*ajustar)(BarraAnadirModificarBorrar&)>
const BarraAnadirModificarBorrar::Identificadores& BarraDeSeccion<clase, ajustar>::identificadores() {
    static const Identificadores ids = reservarIdentificadores();
    return ids;
}

}  // namespace Tarvo::paneles::protocoloSeccion
