/*
 * Builds the host's main window and turns its File commands into calls on the application object.
 * Starting a new project, opening one and closing the window first pass through preguntarGuardar,
 * which may export the open audit and save, and a false answer stops the first two. Failures are
 * caught inside the action, shown to the user and returned as false. The actions don't touch the
 * title or the summary page: the application calls alCambiarEstado, which the constructor sets and
 * the destructor clears. Plug-in pages are closed first and destroyed later, from the idle handler
 * or at window close.
 */
#include "plataforma/vadro/ventanaPrincipal.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include "Tarvo/controlesBase/tablaEditable.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/accionesAnfitrion.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/menuTarvo.h"

namespace vadro {

namespace avisos = Tarvo::librerias::avisos;
using Tarvo::rotulosIdioma::rotuloAnfitrion;

namespace {

std::string utf8(const wxString& s) { return s.utf8_string(); }

// A refused open, reload or save: logged with its technical account, shown as "<what failed>" and the
// sentence for the user under it.
void informarRechazo(const wxString& que, const std::exception& e, wxWindow* ventana) {
    anfitrion::registro(anfitrion::Nivel::error, utf8(que), anfitrion::descripcionExcepcion(e));
    // An ErrorDocumento carries a sentence meant for the user, apart from its technical text;
    // other exceptions have just what(), which is then shown as it is.
    const auto* documento = dynamic_cast<const ErrorDocumento*>(&e);
    avisos::mostrarAviso(utf8(que) + "\n" + (documento ? documento->mensaje() : std::string(e.what())),
                         utf8(rotuloAnfitrion("Error")), wxOK | wxICON_ERROR, ventana);
}

}  // namespace

// The wx parent and the logical parent are passed apart: the first owns the window, the second is
// kept as a plain pointer that parentTarvo hands on and must outlive the notebook.
NotebookVadro::NotebookVadro(wxWindow* parent, anfitrion::ConPadreTarvo* padreTarvo)
    : wxNotebook(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "notebookVadro"), padreTarvo_(padreTarvo) {
    // A cell still being edited on the page left takes what was typed into it before the page goes. The changes
    // of a notebook inside a page come here too: those are its own.
    Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [this](wxBookCtrlEvent& evento) {
        // Skip lets the page change go on through the usual handling; nothing here vetoes it. The
        // event comes before the switch, so GetCurrentPage is still the page being left.
        evento.Skip();
        if (evento.GetEventObject() == this)
            Tarvo::controlesBase::tablaEditable::confirmarEdiciones(GetCurrentPage());
    });
}

// The order matters: the plug-in menu object takes the finished notebook, and crearMenus asks that
// object for its submenu, so both must exist first. The child windows made with new belong to
// their wx parents and are not deleted here.
VentanaPrincipalVadro::VentanaPrincipalVadro(Aplicacion& aplicacion, CargadorModulos& cargador)
    : wxFrame(nullptr, wxID_ANY, "VADRO3", wxDefaultPosition, wxSize(1060, 820)),
      aplicacion_(aplicacion),
      cargador_(cargador),
      principal_(std::make_unique<PrincipalDocumento>(aplicacion)) {
    notebook_ = new NotebookVadro(this, this);
    auto* pagina = new wxPanel(notebook_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "paginaEdificio");
    resumen_ = new wxTextCtrl(pagina, wxID_ANY, "", wxDefaultPosition, wxSize(980, 680),
                              wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "resumenEdificio");
    auto* caja = new wxBoxSizer(wxVERTICAL);
    caja->Add(resumen_, 1, wxEXPAND | wxALL, 8);
    pagina->SetSizer(caja);
    notebook_->AddPage(pagina, rotuloAnfitrion("Edificio"), true);
    auto* principalCaja = new wxBoxSizer(wxVERTICAL);
    principalCaja->Add(notebook_, 1, wxEXPAND);
    SetSizer(principalCaja);
    SetMinClientSize(wxSize(1010, 760));

    menu_ = std::make_unique<MenuComplementoTarvo>(notebook_, this, cargador);
    crearMenus();
    Bind(wxEVT_IDLE, &VentanaPrincipalVadro::OnIdle, this);
    Bind(wxEVT_CLOSE_WINDOW, &VentanaPrincipalVadro::OnClose, this);

    aplicacion_.establecerPrincipal(this);
    // The callback captures this window, so it must be removed before the window goes; the
    // destructor does that.
    aplicacion_.alCambiarEstado = [this] {
        actualizarTitulo();
        refrescarPaginaEdificio();
    };
    // The callback covers later changes, so the first title and page text are filled in by hand.
    actualizarTitulo();
    refrescarPaginaEdificio();
}

// The application is held by reference and can go on after the window, so both ways back to this
// window are cut here. The main window is unset just when it is still this one, which leaves
// another registered window in place.
VentanaPrincipalVadro::~VentanaPrincipalVadro() {
    aplicacion_.alCambiarEstado = nullptr;
    if (aplicacion_.main() == this) aplicacion_.establecerPrincipal(nullptr);
}

anfitrion::MenuComplementoTarvo* VentanaPrincipalVadro::menuComplementoTarvo() { return menu_.get(); }
void VentanaPrincipalVadro::calculoCalificacion() { principal_->calculoCalificacion(); }
const anfitrion::ObjEdificio& VentanaPrincipalVadro::objEdificio() const { return principal_->objEdificio(); }

// Needs menu_ to be set. The menus end up owned by the bar and the bar by the frame, and the
// handlers are bound on the frame, where the menu events arrive.
void VentanaPrincipalVadro::crearMenus() {
    auto* archivo = new wxMenu;
    archivo->Append(wxID_NEW, rotuloAnfitrion("Nuevo"));
    archivo->Append(wxID_OPEN, rotuloAnfitrion("Abrir…"));
    archivo->Append(wxID_SAVE, rotuloAnfitrion("Guardar"));
    archivo->Append(wxID_SAVEAS, rotuloAnfitrion("Guardar como…"));
    // An identifier reserved by wxWidgets, so that it doesn't meet the standard ones or those of
    // other controls; it has to be kept until the handler is bound below.
    const int idRecargar = wxWindow::NewControlId();
    archivo->Append(idRecargar, rotuloAnfitrion("Recargar datos del edificio"));
    archivo->AppendSeparator();
    archivo->Append(wxID_EXIT, rotuloAnfitrion("Salir"));
    // The host commands over the plug-in's insulation tool and CAE actions, run from their own modules.
    auto* envolvente = new wxMenu;
    const int idAislamiento = wxWindow::NewControlId();
    envolvente->Append(idAislamiento, rotuloAnfitrion("Añadir aislamiento…"));
    // The plug-in's own entries come from menu_; the host's CAE entry is added to the same
    // submenu, after a separator.
    wxMenu* tarvo = menu_->crearSubmenu();
    tarvo->AppendSeparator();
    const int idActuacionCae = wxWindow::NewControlId();
    tarvo->Append(idActuacionCae, rotuloAnfitrion("Actuación CAE…"));
    auto* complementos = new wxMenu;
    complementos->AppendSubMenu(tarvo, "Tarvo");
    auto* barra = new wxMenuBar;
    barra->Append(archivo, rotuloAnfitrion("Archivo"));
    barra->Append(envolvente, rotuloAnfitrion("Envolvente"));
    barra->Append(complementos, rotuloAnfitrion("Complementos"));
    SetMenuBar(barra);
    // The true or false of the File actions is dropped in these handlers, since an action has
    // already told the user of its failure.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { nuevoProyecto(); }, wxID_NEW);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAbrir(); }, wxID_OPEN);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnGuardar(); }, wxID_SAVE);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnGuardarComo(); }, wxID_SAVEAS);
    // Leaving goes through Close, so the menu entry and the window's close button both reach
    // OnClose and its question.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { recargarDatos(); }, idRecargar);
    // The two texts cover different outcomes: the first is for a tool that is not installed, the
    // second for an action that fails.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        ejecutarAccionAnfitrion(cargador_, kAccionAislamiento, this,
                                utf8(rotuloAnfitrion("La herramienta de aislamiento no está instalada.")),
                                utf8(rotuloAnfitrion("No se ha podido añadir el aislamiento.")));
    }, idAislamiento);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) {
        ejecutarAccionAnfitrion(cargador_, kAccionActuacionCae, this,
                                utf8(rotuloAnfitrion("El módulo de actuaciones CAE no está instalado.")),
                                utf8(rotuloAnfitrion("No se ha podido preparar la actuación CAE.")));
    }, idActuacionCae);
}

// Shows the file name without its folder, and a star for unsaved changes: "VADRO3 – casa.vadro *".
// With no document, or one without a path, the name is the label for a new project.
void VentanaPrincipalVadro::actualizarTitulo() {
    // The three escaped bytes are the UTF-8 form of the en dash. A hexadecimal escape runs on over
    // any hex digit that follows, so the space after it also ends it.
    std::string titulo = "VADRO3 \xE2\x80\x93 ";
    const Documento* d = aplicacion_.documento();
    if (d && d->rutaArchivo()) titulo += std::filesystem::path(*d->rutaArchivo()).filename().string();
    else titulo += utf8(rotuloAnfitrion("Proyecto nuevo"));
    if (aplicacion_.modificado()) titulo += " *";
    SetTitle(wxString::FromUTF8(titulo));
}

// Builds the page text from the document's JSON. The name, program, area and class fields are read
// without a test, so the document must hold them with those types; having no document gives one
// sentence instead.
std::string VentanaPrincipalVadro::textoPaginaEdificio() const {
    const Documento* d = aplicacion_.documento();
    if (!d) return utf8(rotuloAnfitrion("No hay ningún proyecto abierto."));
    const auto& p = d->proyecto();
    std::ostringstream s;
    s << utf8(rotuloAnfitrion("Edificio:")) << " " << p["nombre"].GetString() << "\n";
    s << utf8(rotuloAnfitrion("Archivo:")) << " "
      << (d->rutaArchivo() ? *d->rutaArchivo() : utf8(rotuloAnfitrion("(sin guardar)"))) << "\n";
    s << utf8(rotuloAnfitrion("Programa:")) << " " << p["programa"].GetString() << "\n";
    s << utf8(rotuloAnfitrion("Superficie útil:")) << " "
      << Tarvo::librerias::numeros::textoDecimal(p["superficie"].GetDouble()) << " m²\n\n";
    s << utf8(rotuloAnfitrion("Instalaciones")) << " (" << d->instalaciones().Size() << "):\n";
    for (const auto& i : d->instalaciones().GetArray()) {
        s << "  - " << i["nombre"].GetString() << "  [" << i["clase"].GetString();
        // The installation type is optional and appears after the class when it is a string:
        // "[Caldera, mixto2]", else "[Caldera]".
        if (i.HasMember("tipoInstalacion") && i["tipoInstalacion"].IsString()) s << ", " << i["tipoInstalacion"].GetString();
        s << "]\n";
    }
    s << "\n" << utf8(rotuloAnfitrion("Conjuntos de medidas de mejora")) << " (" << d->conjuntos().Size() << "):\n";
    for (const auto& c : d->conjuntos().GetArray()) s << "  - " << c["nombre"].GetString() << "\n";
    return s.str();
}

void VentanaPrincipalVadro::refrescarPaginaEdificio() {
    // ChangeValue replaces the text without sending a text-changed event, which SetValue would
    // send.
    if (resumen_) resumen_->ChangeValue(wxString::FromUTF8(textoPaginaEdificio()));
}

// Closing leaves the pages waiting for destruction. Here they are destroyed at once, because the
// window is going and no later idle event can be counted on.
void VentanaPrincipalVadro::cerrarAuditoria() {
    menu_->cerrarPanelesComplemento();
    menu_->destruirPaginasCerradas();
}

// An open audit is exported first: the question is asked only when the project then differs from what was
// last saved (or when the export fails, which leaves that unknown).
bool VentanaPrincipalVadro::preguntarGuardar() {
    if (salirSinPreguntar) return true;
    // With changes already pending the question comes anyway, and guardarArchivo exports by
    // itself, so the export is needed here just to find out whether the audit differs.
    if (!aplicacion_.modificado() && menu_->auditoriaAbierta()) {
        try {
            menu_->exportarAuditoria();
        } catch (const std::exception& e) {
            anfitrion::registro(anfitrion::Nivel::aviso, "No se ha podido exportar la auditoría.", anfitrion::descripcionExcepcion(e));
            // Marking the project as modified makes the question below appear, so an audit that
            // could not be exported is not dropped in silence.
            aplicacion_.marcarModificado(true);
        }
    }
    if (!aplicacion_.modificado()) return true;
    int r = avisos::mostrarAviso(utf8(rotuloAnfitrion("¿Desea guardar los cambios del proyecto?")), "VADRO3",
                                 wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    if (r == wxCANCEL) return false;
    if (r == wxYES) {
        const Documento* d = aplicacion_.documento();
        // A save that fails or is cancelled returns false here, which stops the caller before it
        // replaces the document.
        if (d && d->rutaArchivo()) return guardarArchivo(*d->rutaArchivo());
        return OnGuardarComo();
    }
    return true;
}

bool VentanaPrincipalVadro::nuevoProyecto() {
    if (!preguntarGuardar()) return false;
    // The panels are closed before the document changes under them; their pages are destroyed
    // later by OnIdle.
    if (menu_->auditoriaAbierta()) menu_->cerrarPanelesComplemento();
    aplicacion_.nuevo();
    return true;
}

// Works in the order read, ask, close the audit, replace. Reading first means that an unreadable
// file costs the user no question and leaves the audit open.
bool VentanaPrincipalVadro::abrirArchivo(const std::string& ruta) {
    std::optional<Documento> leido;
    try {
        leido = Documento::leer(ruta, aplicacion_.limites);  // a file that cannot be read leaves everything as it is
    } catch (const std::exception& e) {
        informarRechazo(rotuloAnfitrion("No se ha podido abrir el proyecto."), e, this);
        return false;
    }
    if (!preguntarGuardar()) return false;
    if (menu_->auditoriaAbierta()) menu_->cerrarPanelesComplemento();
    try {
        // The open project's own file may just have been saved over by the question: it is read as it is now.
        // Its own file is the one both paths lead to, through links and whatever the spelling of the path.
        const Documento* abierto = aplicacion_.documento();
        // With an error code, equivalent does not throw: if either path cannot be examined it
        // gives false, and the document read at the start is used.
        std::error_code ec;
        if (abierto && abierto->rutaArchivo() && std::filesystem::equivalent(*abierto->rutaArchivo(), ruta, ec))
            leido = Documento::leer(ruta, aplicacion_.limites);
        aplicacion_.abrir(std::move(*leido));
    } catch (const std::exception& e) {
        informarRechazo(rotuloAnfitrion("No se ha podido abrir el proyecto."), e, this);
        return false;
    }
    return true;
}

// Nothing is asked and the audit's panels are not closed.
bool VentanaPrincipalVadro::recargarDatos() {
    try {
        aplicacion_.recargar();
        return true;
    } catch (const std::exception& e) {
        informarRechazo(rotuloAnfitrion("No se han podido recargar los datos del edificio."), e, this);
        return false;
    }
}

// Exports the open audit into the document, writes the file, and then tells the plug-in about a
// new path. A failure in the first two steps returns false; one in the last is a warning, since
// the file is already written.
bool VentanaPrincipalVadro::guardarArchivo(const std::string& ruta) {
    const Documento* d = aplicacion_.documento();
    // Copied before saving, because guardar can change the document's path and the comparison
    // below needs the old one. A first save goes from no path to a path and so counts as a new
    // name.
    const std::optional<std::string> anterior = d ? d->rutaArchivo() : std::nullopt;
    try {
        try {
            menu_->exportarAuditoria();
        } catch (const ErrorDocumento& e) {
            // The wrapper keeps the technical account and puts a sentence before the user's
            // message that says the file was not saved. Exceptions of other types go straight to
            // the outer handler.
            throw ErrorDocumento(anfitrion::descripcionExcepcion(e),
                                 utf8(rotuloAnfitrion("La auditoría no se ha podido pasar al proyecto y el archivo no se ha "
                                                      "guardado.")) +
                                     "\n" + e.mensaje());
        }
        aplicacion_.guardar(ruta);
    } catch (const std::exception& e) {
        informarRechazo(rotuloAnfitrion("No se ha podido guardar el proyecto."), e, this);
        return false;
    }
    // Saved under a new name: the open audit takes the new path (its XML goes beside the new file) and the
    // images folder of the new name is made when missing.
    const anfitrion::ArranqueComplemento* arranque = anfitrion::arranque();
    if (menu_->auditoriaAbierta() && arranque && arranque->proyectoGuardadoComo &&
        aplicacion_.documento()->rutaArchivo() != anterior) {
        try {
            arranque->proyectoGuardadoComo();
        } catch (const std::exception& e) {
            anfitrion::registro(anfitrion::Nivel::aviso, e.what(), anfitrion::descripcionExcepcion(e));
            avisos::mostrarAviso(e.what(), utf8(rotuloAnfitrion("Aviso")), wxOK | wxICON_WARNING, this);
        }
    }
    return true;
}

void VentanaPrincipalVadro::OnGuardar() {
    const Documento* d = aplicacion_.documento();
    if (d && d->rutaArchivo()) guardarArchivo(*d->rutaArchivo());
    else OnGuardarComo();
}

bool VentanaPrincipalVadro::OnGuardarComo() {
    avisos::PeticionArchivo peticion;
    peticion.mensaje = utf8(rotuloAnfitrion("Guardar el proyecto como"));
    peticion.comodin = utf8(rotuloAnfitrion("Proyectos VADRO3 (*.vadro)|*.vadro"));
    peticion.estilo = wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    const Documento* d = aplicacion_.documento();
    // The dialog starts in the folder of the current file; a project never saved gives no folder.
    if (d && d->rutaArchivo()) peticion.carpeta = std::filesystem::path(*d->rutaArchivo()).parent_path().string();
    auto ruta = avisos::elegirArchivo(peticion, this);
    if (!ruta) return false;
    // A name typed without extension gets the projects' one, which "Abrir…" looks for; the dialog asked
    // about replacing the name as typed, so a project of the full name is asked about here.
    if (const std::string completa = conExtensionProyecto(*ruta); completa != *ruta) {
        *ruta = completa;
        // With the error code, exists does not throw; a path that cannot be examined counts as
        // absent and the save itself has to report the trouble.
        std::error_code ec;
        if (std::filesystem::exists(*ruta, ec)) {
            const wxString pregunta = wxString::Format(
                rotuloAnfitrion("Ya existe el proyecto %s. ¿Desea reemplazarlo?"), wxString::FromUTF8(*ruta));
            if (avisos::mostrarAviso(pregunta.utf8_string(), "VADRO3", wxYES_NO | wxICON_QUESTION, this) != wxYES) return false;
        }
    }
    return guardarArchivo(*ruta);
}

void VentanaPrincipalVadro::OnAbrir() {
    avisos::PeticionArchivo peticion;
    peticion.mensaje = utf8(rotuloAnfitrion("Abrir un proyecto"));
    peticion.comodin = utf8(rotuloAnfitrion("Proyectos VADRO3 (*.vadro)|*.vadro"));
    peticion.estilo = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    if (auto ruta = avisos::elegirArchivo(peticion, this)) abrirArchivo(*ruta);
}

// Closed plug-in pages go only when the main loop itself is idle: idle events of a nested modal loop may
// arrive while a closing page's handler is still on the stack.
void VentanaPrincipalVadro::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!wxTheApp) return;
    // The null test is needed: without a main loop GetActive may be null too, and the two would
    // compare equal.
    wxEventLoopBase* principal = wxTheApp->GetMainLoop();
    if (principal && wxEventLoopBase::GetActive() == principal) menu_->destruirPaginasCerradas();
}

void VentanaPrincipalVadro::OnClose(wxCloseEvent& event) {
    // The question is asked even when the close cannot be vetoed, so the user can still save; then
    // a cancel no longer stops the closing.
    if (!preguntarGuardar() && event.CanVeto()) {
        event.Veto();
        return;
    }
    cerrarAuditoria();
    // Destroy puts off the deletion of a top-level window until pending events are handled, so
    // this handler can return normally.
    Destroy();
}

}  // namespace vadro
