// The section protocol: the store of a detail panel, the refusal, the handlers' guard, the refresh from the
// host, and the section bars' shared base and add, modify and delete bar.
#include "Tarvo/paneles/protocoloSeccion.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>

#include <wx/button.h>
#include <wx/event.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/avisoSiNo.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/anfitrion/ventanas.h"

namespace Tarvo::paneles::protocoloSeccion {

namespace avisos = Tarvo::librerias::avisos;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;

namespace {

using rotulosIdioma::texto;

// A bar button in the bars' colours while it is enabled; disabled, it takes the toolkit's own greyed look,
// which set colours would hide.
class BotonBarra : public wxButton {
public:
    using wxButton::wxButton;
    // wxNullColour takes a set colour back, so the control returns to the toolkit's default.
    void ponerColores(bool activo) {
        SetForegroundColour(activo ? wxColour(0, 64, 128) : wxNullColour);
        SetBackgroundColour(activo ? wxColour("white") : wxNullColour);
    }

protected:
    // wxWidgets calls this when the enabled state changes, so the colours follow without the
    // callers of Enable or Disable having to know about them.
    void DoEnable(bool activo) override {
        wxButton::DoEnable(activo);
        ponerColores(activo);
    }
};

}  // namespace

// The window name of the pressed button serves as the action's name, such as "anadirBoton", and
// the panels choose between adding and modifying by it. An event whose source is not a window
// gives an empty string.
std::string nombreDelPulsado(const wxCommandEvent& event) {
    auto* ventana = dynamic_cast<wxWindow*>(event.GetEventObject());
    return ventana ? rotulosIdioma::texto(ventana->GetName()) : std::string();
}

std::string textoRechazo(const std::string& accion, const std::string& listadoErrores) {
    // Anything other than "anadirBoton" is worded as a modification.
    const wxString palabra = accion == "anadirBoton" ? _("añadir") : _("modificar");
    const std::string cabecera = texto(_("No se puede")) + " " + texto(palabra) + " " +
                                 texto(_("el equipo. Necesita revisar los siguientes campos:\n"));
    // The extra space lines up the list: ListadoErrores starts its first entry with two spaces and
    // the later ones with three, so after this one every dash stands behind three spaces.
    return cabecera + " " + listadoErrores;
}

void mostrarRechazo(const std::string& accion, const std::string& listadoErrores) {
    avisos::mostrarAviso(textoRechazo(accion, listadoErrores), texto(_("Aviso")), wxOK | wxCENTRE);
}

void PanelSeccion::ListadoErrores::anotar(const wxString& quien, const wxString& mensaje) {
    // The first entry takes no line break, because the refusal's heading already ends in one.
    texto_ += texto_.empty() ? "  - " : "\n   - ";
    texto_ += texto(quien) + ": " + texto(mensaje);
}

void PanelSeccion::guardar(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    // The form is checked before anything is written: a refusal at this point leaves the record
    // untouched and creates none.
    const auto [datosCorrectos, listadoErrores] = comprobarDatos(accion);
    if (datosCorrectos) cogerDatos(accion, instancia);
    else mostrarRechazo(accion, listadoErrores);
}

void PanelSeccion::cogerDatos(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    // Adding makes a new record just when the panel has a class; without one, the action writes
    // into the record it was given.
    const bool crear = accion == "anadirBoton" && clase_;
    std::shared_ptr<orm::Model> registro = instancia;
    if (crear) {
        if (!vg.proyecto) throw std::runtime_error("no hay ninguna auditoría abierta");
        registro = clase_->crear();
        // The project is set before the panel writes its fields, so the record already belongs to
        // the open project when escribirDatos and the model's check see it.
        registro->set("proyecto", vg.proyecto);
    }
    if (!registro) return;  // a modification needs the record to store into
    // What the record held, to give it back when its own check refuses the store (on the panels that do not
    // keep what was written).
    std::vector<std::pair<std::string, orm::Valor>> anteriores;
    // Copies the record's own attributes before they are overwritten. A new record needs no copy,
    // since a refusal deletes it whole.
    if (!crear && !conservaLoEscrito())
        for (const std::string& nombre : registro->nombresAtributosPropios())
            anteriores.emplace_back(nombre, *registro->atributoPropio(nombre));
    // The store comes before the model's check because that check works on the record itself, not
    // on the form; hence the undo when it refuses.
    escribirDatos(*registro);
    if (compruebaRegistros_) comprobarDatosNivelModels(registro, crear, anteriores);
}

void PanelSeccion::comprobarDatosNivelModels(const std::shared_ptr<orm::Model>& instancia, bool creado,
                                             const std::vector<std::pair<std::string, orm::Valor>>& anteriores) {
    const orm::DiccErrores diccErrores = instancia->getDiccErrores();
    if (diccErrores.empty()) return;
    std::string mensaje = "Revise los siguientes campos:\n";
    // Shows the first message of a field, so an entry in the dictionary must hold at least one.
    for (const auto& [campo, entrada] : diccErrores)
        mensaje += "- " + entrada.verbose_name + ": " + entrada.error.front() + "\n";
    // A refused new record is removed again, so no half-valid one stays in the project.
    if (creado) {
        instancia->delete_();
    } else if (!conservaLoEscrito()) {
        // Undo in two passes. The first removes attributes that the store added: with a copy of
        // {nombre, ancho} and a record that now also has alto, alto goes. The second puts back the
        // old values, and sets just those that differ.
        for (const std::string& nombre : instancia->nombresAtributosPropios())
            if (std::none_of(anteriores.begin(), anteriores.end(), [&](const auto& a) { return a.first == nombre; }))
                instancia->quitarAtributoPropio(nombre);
        for (const auto& [nombre, valor] : anteriores)
            if (instancia->atributoPropio(nombre) != valor) instancia->setAtributoPropio(nombre, valor);
    }
    // The message comes after the undo, so the record is already back in its final state while the
    // dialog is open. On a panel that keeps what was written, the message is all that happens.
    avisos::mostrarAviso(mensaje, texto(_("Aviso")), wxOK | wxCENTRE);
}

// Event handlers run their work through here so that no C++ exception travels up into the
// toolkit's event loop. The failure goes to the host's log under `que`, and the rest of the work
// is skipped: if a save throws, for instance, the tree reload after it does not run.
void protegerManejador(const char* que, const std::function<void()>& trabajo, anfitrion::Nivel nivel) {
    try {
        trabajo();
    } catch (const std::exception& e) {
        anfitrion::registro(nivel, que, anfitrion::descripcionExcepcion(e));
    } catch (...) {
        anfitrion::registro(nivel, que, "excepción desconocida");
    }
}

void actualizarDesdeAnfitrion(anfitrion::ConPadreTarvo* desde, const std::string& panel, const char* que) {
    const wxString pasos[] = {_("No se ha podido guardar la auditoría en el proyecto."),
                              _("No se ha encontrado el menú del complemento."),
                              _("No se han podido cerrar las páginas del complemento."),
                              _("No se ha podido abrir de nuevo la auditoría.")};
    // Index into pasos of the step under way. It is raised before a step begins, so whatever
    // throws, the message names the right one: an exception from the first menuPorCadena finds
    // paso at 1 and reports that the menu was not found.
    std::size_t paso = 0;
    // The technical detail goes to the log; the user sees the general sentence and the one for the
    // failed step.
    auto avisar = [&](const std::string& detalle) {
        anfitrion::registro(anfitrion::Nivel::error, que, detalle);
        avisos::mostrarAviso(texto(_(que)) + "\n" + texto(pasos[paso]), texto(_("Aviso")),
                             wxOK | wxICON_ERROR | wxCENTRE);
    };
    try {
        if (!vg.proyecto) throw std::runtime_error("no hay ninguna auditoría abierta");
        vg.proyecto->exportarAInterfazVadro();
        // Set after the export has succeeded, so a failed export leaves the previous selection in
        // vg.
        vg.panelSeleccionado = panel;
        paso = 1;
        anfitrion::MenuComplementoTarvo& menu = anfitrion::menuPorCadena(desde, anfitrion::kSaltosDesdePanelDetalle);
        paso = 2;
        menu.cerrarPanelesComplemento();
        paso = 3;
        // The path is followed again after the close: the pages' windows are still there until the handler
        // has returned.
        anfitrion::menuPorCadena(desde, anfitrion::kSaltosDesdePanelDetalle).OnMenuClickAbrirAuditoria(nullptr);
    } catch (const std::exception& e) {
        avisar(anfitrion::descripcionExcepcion(e));
    } catch (...) {
        avisar("excepción desconocida");
    }
}

// ---------------------------------------------------------------------------------------------------

BarraSeccion::BarraSeccion(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, const orm::Clase& clase)
    : parent(nullptr), clase_(clase) {
    // The member `parent` is still null at this point; the derived bar sets it, and pagina()
    // throws until then.
    Create(parent_, id, pos, size, style, name);
}

wxButton* BarraSeccion::crearBoton(wxWindowID id, const wxString& etiqueta, const wxString& nombre,
                                   const wxPoint& posicion, std::function<void(wxCommandEvent&)> manejador) {
    auto* boton = new BotonBarra(this, id, etiqueta, posicion, wxSize(75, 23), 0, wxDefaultValidator, nombre);
    boton->Bind(wxEVT_BUTTON, std::move(manejador), id);
    // Creation does not pass through DoEnable, so the first colours are set by hand.
    boton->ponerColores(boton->IsEnabled());
    return boton;
}

PaginaSeccion& BarraSeccion::pagina() const {
    // The parent is known as a window; the cast crosses over to its section interface. It fails
    // for a null parent or a window that is not a section page, and the exception then ends in the
    // handler's guard.
    auto* p = dynamic_cast<PaginaSeccion*>(parent);
    if (!p) throw std::runtime_error("la barra no pertenece a una página de sección");
    return *p;
}

std::shared_ptr<orm::Model> BarraSeccion::registroSeleccionado() const {
    ArbolFoco* arbol = pagina().arbolSeccion();
    const wxTreeItemId elemento = arbol->GetSelection();
    std::shared_ptr<orm::Model> instancia;
    // Same walk from item to id as in registroElegido, with the bar's own class. The root or an
    // empty selection gives null, which the callers must handle.
    for (const auto& [clave, item] : arbol->diccElementos)
        if (elemento.IsOk() && item == elemento)
            instancia = clase_.objects().get({{"proyecto", vg.proyecto}, {"id", clave}});
    return instancia;
}

void BarraSeccion::refrescarArbol() {
    ArbolFoco* arbol = pagina().arbolSeccion();
    // The reload comes first, because the focus has to be settled on the new items. No selection
    // is restored, unlike in guardarYRefrescar.
    pagina().cargarArbol(arbol);
    arbol->actualizarFoco();
}

void BarraSeccion::guardarYRefrescar(const std::function<void()>& guardar) {
    ArbolFoco* arbol = pagina().arbolSeccion();
    // What the selection showed: item handles do not outlive the rebuild, record ids do.
    const wxTreeItemId elegido = arbol->GetSelection();
    // The root has no record id, so its selection is remembered separately.
    const bool enRaiz = elegido.IsOk() && elegido == arbol->GetRootItem();
    std::optional<long long> idElegido;
    for (const auto& [clave, item] : arbol->diccElementos)
        if (elegido.IsOk() && item == elegido) idElegido = clave;
    // Read before the save, this is the dividing line between old and new records. If it is 8 and
    // the save creates record 8, the reloaded tree has an id that is not below 8 and that item is
    // the new one; a save that modifies record 5 yields none.
    const std::int64_t primerIdNuevo = clase_.objects().siguienteId();

    // If the save throws, the tree has not been touched yet and keeps its items and selection.
    guardar();
    pagina().cargarArbol(arbol);

    wxTreeItemId anadido, mismo;
    for (const auto& [clave, item] : arbol->diccElementos) {
        // The ids are compared against the rebuilt map, whose handles are valid again; `elegido`
        // must not be used after the reload.
        if (clave >= primerIdNuevo) anadido = item;
        if (idElegido && clave == *idElegido) mismo = item;
    }
    // A new record takes precedence over the former selection. Without one, the former record is
    // selected again, or the root if that was chosen; if the record is gone or nothing was
    // selected, the selection is left alone.
    if (anadido.IsOk()) {
        arbol->SelectItem(anadido);  // through the page's own handler: the form shows the new record
        arbol->SetFocusedItem(anadido);
    } else if (const wxTreeItemId item = idElegido ? mismo : enRaiz ? arbol->GetRootItem() : wxTreeItemId();
               item.IsOk()) {
        // Selecting the same item again is no choice by the user. With both selection events
        // blocked, the page's handler does not run and the form keeps its contents, for example
        // the values typed before a refused save. The block lifts when `callado` goes out of
        // scope.
        wxEventBlocker callado(arbol, wxEVT_TREE_SEL_CHANGING);
        callado.Block(wxEVT_TREE_SEL_CHANGED);
        arbol->SelectItem(item);
        arbol->SetFocusedItem(item);
    }
    // Repaints at once instead of waiting for the event loop.
    arbol->Update();
}

// ---------------------------------------------------------------------------------------------------

BarraAnadirModificarBorrar::Identificadores BarraAnadirModificarBorrar::reservarIdentificadores() {
    // wxWidgets frees an automatic id when its last wxWindowIDRef goes. The static deque keeps the
    // references for the life of the process, so these ids are not given to another control while
    // plain copies of them are in use.
    static std::deque<wxWindowIDRef> reservados;
    wxWindowID ids[4];
    for (wxWindowID& id : ids) id = reservados.emplace_back(wxWindow::NewControlId());
    return {ids[0], ids[1], ids[2], ids[3]};
}

BarraAnadirModificarBorrar::BarraAnadirModificarBorrar(wxWindow* parent_, wxWindowID id, const wxPoint& pos,
                                                       const wxSize& size, long style, const wxString& name,
                                                       const orm::Clase& clase, const Identificadores& ids)
    : BarraSeccion(parent_, id, pos, size, style, name, clase) {
    // The names given here are the actions that nombreDelPulsado hands to the panel, so changing
    // "anadirBoton" would turn adding into modifying. With buttons 75 wide at 0, 90 and 225, the
    // gaps are 15 and 60 pixels, which sets the delete button apart.
    anadirBoton = crearBoton(ids.wxID_PANEL1ANADIRBOTON, _("Añadir"), "anadirBoton", wxPoint(0, 0),
                             [this](wxCommandEvent& e) { OnAnadirBotonButton(e); });
    modificarBoton = crearBoton(ids.wxID_PANEL1MODIFICARBOTON, _("Modificar"), "modificarBoton", wxPoint(90, 0),
                                [this](wxCommandEvent& e) { OnModificarBotonButton(e); });
    borrarBoton = crearBoton(ids.wxID_PANEL1BORRARBOTON, _("Borrar"), "borrarBoton", wxPoint(225, 0),
                             [this](wxCommandEvent& e) { OnBorrarBotonButton(e); });
    // Set once the buttons stand. Their handlers reach the page through this member, and they run
    // later, on a click.
    parent = parent_;
}

void BarraAnadirModificarBorrar::OnAnadirBotonButton(wxCommandEvent& event) {
    protegerManejador("No se ha podido añadir el elemento.", [&] {
        const std::string accion = nombreDelPulsado(event);
        // No record is passed: the panel is to create one, and guardarYRefrescar then finds it by
        // its id and selects it.
        guardarYRefrescar([&] { pagina().cogerDatosDelPanel(accion); });
    });
}

void BarraAnadirModificarBorrar::OnModificarBotonButton(wxCommandEvent& event) {
    protegerManejador("No se ha podido modificar el elemento.", [&] {
        const std::string accion = nombreDelPulsado(event);
        guardarYRefrescar([&] {
            // Looked up inside the save step, before the reload, while the selection still belongs
            // to the old tree. With no record selected, the user gets the hint and the tree is
            // reloaded all the same.
            if (auto instancia = registroSeleccionado()) {
                pagina().cogerDatosDelPanel(accion, instancia);
            } else {
                avisos::mostrarAviso(texto(_("Seleccione en el árbol el elemento que desea modificar o pulse "
                                             "\"Añadir\" para crear uno nuevo.")),
                                     texto(_("Aviso")), wxOK | wxCENTRE);
            }
        });
    });
}

void BarraAnadirModificarBorrar::OnBorrarBotonButton(wxCommandEvent&) {
    protegerManejador("No se ha podido borrar el elemento.", [&] {
        auto instancia = registroSeleccionado();
        // The root or an empty selection leaves nothing to delete, so no question is asked.
        if (!instancia) {
            pagina().arbolSeccion()->actualizarFoco();
            return;
        }
        const orm::Valor nombre = instancia->get("nombre");
        const wxString pregunta = _("¿Desea borrar el elemento \"") +
                                  wxString::FromUTF8(nombre.esTexto() ? nombre.comoTexto() : orm::textoDe(nombre)) +
                                  "\"?";
        // The answer is copied out so that the dialog is destroyed at the end of the block, before
        // the record goes and the tree is rebuilt.
        bool borrar = false;
        {
            avisoSiNo::Dialog1 dialogo(this, pregunta);
            dialogo.ShowModal();
            borrar = dialogo.dev;
        }
        if (!borrar) return;
        // Deleted before the reload, so the new tree no longer lists it. The plain refresh is
        // enough here, since the selected record no longer exists.
        instancia->delete_();
        refrescarArbol();
    });
}

}  // namespace Tarvo::paneles::protocoloSeccion
