// The stand-in host's main window: the notebook with the host page "Edificio" and the plug-in pages, the
// File, envelope and plug-in menus, and the end of the parent chain that plug-in panels walk to reach the menu.
#pragma once

#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/notebook.h>

#include "plataforma/anfitrion/aplicacion.h"
#include "plataforma/anfitrion/ventanas.h"

class wxTextCtrl;

namespace vadro {

class Aplicacion;
class CargadorModulos;
class MenuComplementoTarvo;
class PrincipalDocumento;

// The notebook: its logical parent is the main window.
class NotebookVadro : public wxNotebook, public anfitrion::ConPadreTarvo {
public:
    NotebookVadro(wxWindow* parent, anfitrion::ConPadreTarvo* padreTarvo);
    anfitrion::ConPadreTarvo* parentTarvo() override { return padreTarvo_; }

private:
    anfitrion::ConPadreTarvo* padreTarvo_;
};

class VentanaPrincipalVadro : public wxFrame,
                              public anfitrion::ConPadreTarvo,
                              public anfitrion::PortaMenuTarvo,
                              public anfitrion::PrincipalVadro {
public:
    VentanaPrincipalVadro(Aplicacion& aplicacion, CargadorModulos& cargador);
    ~VentanaPrincipalVadro() override;

    anfitrion::ConPadreTarvo* parentTarvo() override { return nullptr; }
    anfitrion::MenuComplementoTarvo* menuComplementoTarvo() override;
    void calculoCalificacion() override;
    const anfitrion::ObjEdificio& objEdificio() const override;

    MenuComplementoTarvo& menu() { return *menu_; }
    NotebookVadro* notebook() { return notebook_; }
    PrincipalDocumento& principal() { return *principal_; }

    // The File actions; each reports its own failure through the modal-box seam and answers whether it
    // succeeded. Saving exports the open audit first.
    bool nuevoProyecto();
    bool abrirArchivo(const std::string& ruta);
    bool guardarArchivo(const std::string& ruta);
    // Re-reads everything but the extra information from the file ("Recargar datos del edificio").
    bool recargarDatos();
    // Asks whether to save when the document is modified or the audit is open; false means "Cancelar".
    bool preguntarGuardar();
    // Closes the audit and destroys its pages (before the document goes).
    void cerrarAuditoria();

    // Quit without asking (scripted runs).
    bool salirSinPreguntar = false;

    void actualizarTitulo();
    void refrescarPaginaEdificio();
    std::string textoPaginaEdificio() const;

private:
    void crearMenus();
    void OnGuardar();
    bool OnGuardarComo();  // false when cancelled or failed
    void OnAbrir();
    void OnIdle(wxIdleEvent& event);
    void OnClose(wxCloseEvent& event);

    Aplicacion& aplicacion_;
    CargadorModulos& cargador_;
    std::unique_ptr<PrincipalDocumento> principal_;
    NotebookVadro* notebook_ = nullptr;
    wxTextCtrl* resumen_ = nullptr;
    std::unique_ptr<MenuComplementoTarvo> menu_;
};

}  // namespace vadro
