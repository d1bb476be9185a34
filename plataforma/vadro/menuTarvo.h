// The host's plug-in menu: opens the audit (start-up, the section pages, their tabs) and closes every
// plug-in page. Closed pages are hidden and kept, parented to the notebook, until the main loop is idle:
// a page that closes all pages from its own handler stays usable until that handler returns.
#pragma once

#include <string>
#include <vector>

#include "plataforma/anfitrion/ventanas.h"

class wxMenu;
class wxNotebook;
class wxWindow;

namespace vadro {

class CargadorModulos;

class MenuComplementoTarvo : public anfitrion::MenuComplementoTarvo {
public:
    // One section page the menu builds: its module, its class, its window name, and the key of
    // vg.panelSeleccionado that selects it after a reopen ("" for none).
    struct DefinicionPagina {
        const char* modulo;
        const char* clase;
        const char* nombreVentana;
        const char* seccion;
    };
    static const std::vector<DefinicionPagina>& definicionesPaginas();
    static constexpr const char* kModuloArranque = "Tarvo.arranque";
    static constexpr const char* kModuloXML = "Vadro.auditoriaXML";

    // `ventana` is where deferred message boxes are posted and the menu's parent window.
    MenuComplementoTarvo(wxNotebook* notebook, wxWindow* ventana, CargadorModulos& cargador);
    ~MenuComplementoTarvo() override;

    void cerrarPanelesComplemento() override;
    void OnMenuClickAbrirAuditoria(wxCommandEvent* event) override;

    // The "Tarvo" submenu, its entries bound on the main window.
    wxMenu* crearSubmenu();
    void generarXML();
    // Hands the open audit to the host document (its extra information), as a save does first; nothing when
    // no audit is open. Throws when the export fails.
    void exportarAuditoria();
    // "Cerrar auditoría": exports, then closes; a failed export is reported and the audit stays open.
    void cerrarConservandoCambios();

    bool auditoriaAbierta() const { return !paginas_.empty(); }
    const std::vector<wxWindow*>& paginasAbiertas() const { return paginas_; }
    std::size_t paginasCerradasPendientes() const { return cerradas_.size(); }
    // Destroys the closed pages. The main window calls it at idle time of the main loop; tests that run
    // without a main loop call it themselves.
    void destruirPaginasCerradas();

    // Test hooks: every call in order, ("cerrar" | "abrir", event null?).
    struct Llamada {
        std::string que;
        bool eventoNulo = false;
    };
    const std::vector<Llamada>& llamadas() const { return llamadas_; }
    const std::string& ultimoError() const { return ultimoError_; }

private:
    void abrir();
    void cargarModulos();
    void retirar(const std::vector<wxWindow*>& paginas);
    void mostrarError(const std::string& texto, bool diferido);

    wxNotebook* notebook_;
    wxWindow* ventana_;
    CargadorModulos& cargador_;
    std::vector<wxWindow*> paginas_;
    std::vector<wxWindow*> cerradas_;
    std::vector<Llamada> llamadas_;
    std::string ultimoError_;
};

}  // namespace vadro
