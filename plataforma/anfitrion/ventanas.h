// The host windows as the plug-in sees them: the logical parent chain its panels walk up to reach the
// host's plug-in menu, the menu itself, and what a plug-in page shows the host (its caption).
#pragma once

#include <string>

class wxCommandEvent;

namespace anfitrion {

class MenuComplementoTarvo;

// A window that stores the logical parent it was built with (not wx's GetParent()). Pages and panels of the
// plug-in, the host's notebook and its main window answer it; the main window's own parent is null.
class ConPadreTarvo {
public:
    virtual ~ConPadreTarvo() = default;
    virtual ConPadreTarvo* parentTarvo() = 0;
};

// The window that holds the plug-in menu (the host's main window).
class PortaMenuTarvo {
public:
    virtual ~PortaMenuTarvo() = default;
    virtual MenuComplementoTarvo* menuComplementoTarvo() = 0;
};

// The host's plug-in menu. cerrarPanelesComplemento() removes every plug-in page from the notebook and
// destroys the windows later, never inside the handler that asked; OnMenuClickAbrirAuditoria(nullptr)
// opens the audit again as the menu entry does.
class MenuComplementoTarvo {
public:
    virtual ~MenuComplementoTarvo() = default;
    virtual void cerrarPanelesComplemento() = 0;
    virtual void OnMenuClickAbrirAuditoria(wxCommandEvent* event) = 0;
};

// A plug-in section page: its caption ("CA - …") is what the notebook tab shows.
class PaginaTarvo : public ConPadreTarvo {
public:
    virtual std::string nombre() const = 0;
};

// The logical parents from a section's detail panel up to the main window: the section page, the notebook,
// the main window.
inline constexpr int kSaltosDesdePanelDetalle = 3;

// Walks the chain: from `desde`, `saltos` logical parents up, then that window's plug-in menu. Throws
// std::runtime_error naming the missing hop.
MenuComplementoTarvo& menuPorCadena(ConPadreTarvo* desde, int saltos = kSaltosDesdePanelDetalle);

}  // namespace anfitrion
