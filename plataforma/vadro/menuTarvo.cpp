/*
 * Opens and closes the audit's pages in the host notebook and turns failures into log entries and
 * message boxes. Opening loads the modules, starts the project through the entry points they
 * registered, builds the pages from a fixed table and has them initialised before they count as
 * open. Closing moves them from paginas_ to cerradas_, where they wait to be destroyed; a
 * non-empty paginas_ is what marks the audit as open. The menu's close entry exports first, while
 * cerrarPanelesComplemento by itself only commits pending table edits.
 */
#include "plataforma/vadro/menuTarvo.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <wx/menu.h>
#include <wx/notebook.h>

#include "Tarvo/controlesBase/tablaEditable.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/accionesAnfitrion.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/documento.h"

namespace vadro {

namespace avisos = Tarvo::librerias::avisos;

// The order here is the order in which abrir builds the pages, and the first one built is the
// default selection. The table is static, so the pointers abrir takes to its entries stay valid.
const std::vector<MenuComplementoTarvo::DefinicionPagina>& MenuComplementoTarvo::definicionesPaginas() {
    static const std::vector<DefinicionPagina> paginas = {
        {"Tarvo.paneles.hojaPortada", "HojaPortada", "hojaPortada", ""},
        {"Tarvo.paneles.hojaClima", "HojaClima", "hojaClima", "instalacionesTermicas"},
        {"Tarvo.paneles.hojaLuz", "HojaLuz", "hojaLuz", ""},
        {"Tarvo.paneles.hojaConsumos", "HojaConsumos", "hojaConsumos", ""},
        {"Tarvo.paneles.hojaRenovables", "HojaRenovables", "hojaRenovables", ""},
        {"Tarvo.paneles.hojaAparatos", "HojaAparatos", "hojaAparatos", ""},
        {"Tarvo.paneles.hojaFlota", "HojaFlota", "hojaFlota", ""},
        {"Tarvo.paneles.hojaNormas", "HojaNormas", "hojaNormas", ""},
        {"Tarvo.paneles.hojaPropuestas", "HojaPropuestas", "hojaPropuestas", "mejoras"},
        {"Tarvo.paneles.hojaBalance", "HojaBalance", "hojaBalance", "resumen"},
    };
    return paginas;
}

// Neither the windows nor the loader are owned here; they must outlive every call that uses them.
MenuComplementoTarvo::MenuComplementoTarvo(wxNotebook* notebook, wxWindow* ventana, CargadorModulos& cargador)
    : notebook_(notebook), ventana_(ventana), cargador_(cargador) {}

// The windows themselves belong to the notebook; whoever closes the main window closes the audit first.
MenuComplementoTarvo::~MenuComplementoTarvo() = default;

wxMenu* MenuComplementoTarvo::crearSubmenu() {
    auto* menu = new wxMenu;
    const int idAbrir = wxWindow::NewControlId();
    const int idCerrar = wxWindow::NewControlId();
    const int idXML = wxWindow::NewControlId();
    using Tarvo::rotulosIdioma::rotuloAnfitrion;
    menu->Append(idAbrir, rotuloAnfitrion("Abrir auditoría"));
    menu->Append(idCerrar, rotuloAnfitrion("Cerrar auditoría"));
    menu->AppendSeparator();
    menu->Append(idXML, rotuloAnfitrion("Generar XML de la auditoría"));
    // The handlers capture this, so the object must live as long as the window can deliver these
    // commands. Passing the event's address marks a call from the menu, whose error box may be
    // shown at once.
    ventana_->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { OnMenuClickAbrirAuditoria(&e); }, idAbrir);
    ventana_->Bind(wxEVT_MENU, [this](wxCommandEvent&) { cerrarConservandoCambios(); }, idCerrar);
    ventana_->Bind(wxEVT_MENU, [this](wxCommandEvent&) { generarXML(); }, idXML);
    return menu;
}

void MenuComplementoTarvo::retirar(const std::vector<wxWindow*>& paginas) {
    for (auto it = paginas.rbegin(); it != paginas.rend(); ++it) {
        wxWindow* pagina = *it;
        // Looked up afresh for each page, since a removal shifts the indices after it. A page
        // without a tab, possible when abrir fails midway, is still hidden and queued.
        int idx = notebook_->FindPage(pagina);
        if (idx != wxNOT_FOUND) notebook_->RemovePage(static_cast<size_t>(idx));
        pagina->Hide();
        // A page queued twice would be destroyed twice.
        if (std::find(cerradas_.begin(), cerradas_.end(), pagina) == cerradas_.end()) cerradas_.push_back(pagina);
    }
}

void MenuComplementoTarvo::cerrarPanelesComplemento() {
    llamadas_.push_back({"cerrar", false});
    if (paginas_.empty()) return;
    // Commits cell edits in progress while the pages still count as open; if this throws, paginas_
    // is intact.
    for (wxWindow* pagina : paginas_) Tarvo::controlesBase::tablaEditable::confirmarEdiciones(pagina);
    std::vector<wxWindow*> paginas;
    // Emptied before the tabs go, so code that runs during the removal already sees the audit
    // closed and a nested call returns early.
    paginas.swap(paginas_);
    retirar(paginas);
    if (notebook_->GetPageCount() > 0) notebook_->SetSelection(0);  // the host page "Edificio"
}

void MenuComplementoTarvo::exportarAuditoria() {
    const anfitrion::ArranqueComplemento* arranque = anfitrion::arranque();
    if (!auditoriaAbierta() || !arranque || !arranque->hayProyecto || !arranque->hayProyecto()) return;
    if (!arranque->exportarAInterfazVadro) throw std::runtime_error("el arranque no ofrece la exportación de la auditoría");
    // An edit still in a cell has to be committed first, or the export would miss it.
    for (wxWindow* pagina : paginas_) Tarvo::controlesBase::tablaEditable::confirmarEdiciones(pagina);
    try {
        arranque->exportarAInterfazVadro();
    } catch (const std::exception& e) {
        // The log gets the whole chain; the user reads the audit's own words.
        throw ErrorDocumento(std::string("no se ha podido exportar la auditoría: ") + e.what(), e.what());
    }
}

// What the audit holds stays in the open project, so the host's question on leaving covers it.
void MenuComplementoTarvo::cerrarConservandoCambios() {
    try {
        exportarAuditoria();
    } catch (const std::exception& e) {
        informarError("No se ha podido cerrar la auditoría.", e, ventana_);
        return;
    }
    try {
        cerrarPanelesComplemento();
    } catch (const std::exception& e) {
        // Only logged, without a box: by now the export has already succeeded.
        anfitrion::registro(anfitrion::Nivel::error, "No se ha podido cerrar la auditoría.", anfitrion::descripcionExcepcion(e));
    }
}

void MenuComplementoTarvo::destruirPaginasCerradas() {
    std::vector<wxWindow*> cerradas;
    // The list is taken over first, so a page queued while these are being destroyed goes into a
    // fresh list and does not disturb the loop.
    cerradas.swap(cerradas_);
    for (wxWindow* pagina : cerradas) pagina->Destroy();
}

// The start-up module and every page module that is installed; entry points already registered (a module
// loaded before) need no loading.
void MenuComplementoTarvo::cargarModulos() {
    if (!anfitrion::arranque()) cargador_.cargar(kModuloArranque);
    for (const auto& d : definicionesPaginas())
        if (cargador_.existe(d.modulo)) cargador_.cargar(d.modulo);
}

void MenuComplementoTarvo::abrir() {
    cargarModulos();
    // Asked for only after loading, because the modules register their entry points then.
    const anfitrion::ArranqueComplemento* arranque = anfitrion::arranque();
    if (!arranque || !arranque->inicializarProyecto || !arranque->inicializarPaneles)
        throw std::runtime_error(std::string("el módulo ") + kModuloArranque + " no ha registrado sus entradas");
    arranque->inicializarProyecto();
    if (!arranque->hayProyecto || !arranque->hayProyecto())
        throw std::runtime_error("el arranque no ha dejado ningún proyecto abierto");

    std::vector<wxWindow*> construidas;
    std::vector<const DefinicionPagina*> definiciones;
    try {
        for (const auto& d : definicionesPaginas()) {
            // The key joins module and class, as in "Tarvo.paneles.hojaClima.HojaClima".
            const anfitrion::FabricaPagina* fabrica = anfitrion::buscarPagina(std::string(d.modulo) + "." + d.clase);
            if (!fabrica) continue;  // a section whose module is not there yet
            wxWindow* pagina = (*fabrica)(notebook_, wxID_ANY, wxDefaultPosition, wxSize(1000, 700),
                                          wxTAB_TRAVERSAL, wxString::FromUTF8(d.nombreVentana));
            if (!pagina) throw std::runtime_error(std::string("la página ") + d.clase + " no se ha creado");
            // Recorded as soon as it exists, so that a failure in a later page still retires this
            // one.
            construidas.push_back(pagina);
            // Kept in step with construidas, as skipped sections shift the positions: without
            // HojaClima, index 1 is HojaLuz in both lists.
            definiciones.push_back(&d);
        }
        arranque->inicializarPaneles(notebook_, construidas);
    } catch (...) {
        retirar(construidas);  // all or nothing: no page stays, none is destroyed inside this call
        throw;
    }
    // Set only once initialisation has succeeded; until then auditoriaAbierta is false.
    paginas_ = construidas;

    std::string seccion = arranque->panelSeleccionado ? arranque->panelSeleccionado() : std::string();
    wxWindow* elegida = paginas_.empty() ? nullptr : paginas_.front();
    // A section of "resumen" picks HojaBalance if it was built; an empty or unknown one leaves the
    // first page chosen.
    for (std::size_t i = 0; i < definiciones.size(); ++i)
        if (!seccion.empty() && seccion == definiciones[i]->seccion) elegida = paginas_[i];
    if (elegida) {
        int idx = notebook_->FindPage(elegida);
        if (idx != wxNOT_FOUND) notebook_->SetSelection(static_cast<size_t>(idx));
    }
}

void MenuComplementoTarvo::OnMenuClickAbrirAuditoria(wxCommandEvent* event) {
    // Recorded before any work, so a reopening with no event leaves ("abrir", true) followed by
    // ("cerrar", false).
    llamadas_.push_back({"abrir", event == nullptr});
    // Cleared so that an empty text afterwards means this attempt succeeded; the scripted run
    // counts its failures that way.
    ultimoError_.clear();
    try {
        // The old pages go before the new ones are built, so if abrir then fails, the audit is
        // left closed.
        if (!paginas_.empty()) cerrarPanelesComplemento();
        abrir();
    } catch (const std::exception& e) {
        ultimoError_ = e.what();
        anfitrion::registro(anfitrion::Nivel::error, "No se ha podido abrir la auditoría.", anfitrion::descripcionExcepcion(e));
        mostrarError(Tarvo::rotulosIdioma::rotuloAnfitrion("No se ha podido abrir la auditoría.").utf8_string() + "\n" +
                         e.what(),
                     event == nullptr);
    } catch (...) {
        // Exceptions of other types carry no text to show, so a fixed one keeps ultimoError_
        // non-empty.
        ultimoError_ = "error desconocido";
        anfitrion::registro(anfitrion::Nivel::error, "No se ha podido abrir la auditoría.", ultimoError_);
        mostrarError(Tarvo::rotulosIdioma::rotuloAnfitrion("No se ha podido abrir la auditoría.").utf8_string(),
                     event == nullptr);
    }
}

// From inside a plug-in handler (no event) the box waits for the handler to return: a modal loop here
// would run idle processing while the calling page is still on the stack.
void MenuComplementoTarvo::mostrarError(const std::string& texto, bool diferido) {
    const std::string titulo = Tarvo::rotulosIdioma::rotuloAnfitrion("Error").utf8_string();
    if (diferido) {
        // The texts are captured by value because the caller's strings are gone when the box
        // finally appears.
        ventana_->CallAfter(
            [texto, titulo, ventana = ventana_] { avisos::mostrarAviso(texto, titulo, wxOK | wxICON_ERROR, ventana); });
    } else {
        avisos::mostrarAviso(texto, titulo, wxOK | wxICON_ERROR, ventana_);
    }
}

void MenuComplementoTarvo::generarXML() {
    // The module is not run without an open audit. The notice is not titled "Error", so a scripted
    // run does not count it as a failure.
    if (!auditoriaAbierta()) {
        using Tarvo::rotulosIdioma::rotuloAnfitrion;
        avisos::mostrarAviso(rotuloAnfitrion("Abra primero la auditoría.").utf8_string(),
                             rotuloAnfitrion("Aviso").utf8_string(), wxOK | wxICON_INFORMATION, ventana_);
        return;
    }
    using Tarvo::rotulosIdioma::rotuloAnfitrion;
    ejecutarAccionAnfitrion(cargador_, kModuloXML, ventana_,
                            rotuloAnfitrion("El generador del XML de la auditoría no está instalado.").utf8_string(),
                            rotuloAnfitrion("No se ha podido generar el XML de la auditoría.").utf8_string());
}

}  // namespace vadro
