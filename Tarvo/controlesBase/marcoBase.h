// The plug-in's own frame: a wxFrame with the light-grey background, the forms' font and the plug-in icon. Also the
// application-modal switch of its windows (wxWidgets 3.2 has no MakeModal).
#pragma once

#include <any>
#include <functional>
#include <stdexcept>
#include <type_traits>

#include <wx/frame.h>

namespace Tarvo::controlesBase::marcoBase {

class MarcoBase : public wxFrame {
public:
    explicit MarcoBase(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = wxString(),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);
};

// The plug-in icon "icono.ico" of the images folder, read afresh; an empty icon when the file is missing or
// unreadable (no message).
wxIcon iconoComplemento();

// MakeModal(ventana, true) disables every other top-level window; MakeModal(ventana, false) enables again
// the windows that the matching call disabled. A second true on the same window first undoes the first.
// Destroying the window undoes its state too.
void MakeModal(wxWindow* ventana, bool modal);

// The wizards' closing: MakeModal(false) on the wizard, Destroy() it, and make `parent` the modal window
// again when MakeModal(true) had made it one (a parent that never was modal is left as it is, so closing
// a modeless wizard disables nothing). Failures are swallowed and the wizard is always destroyed.
void cerrarAsistente(wxWindow* asistente, wxWindow* parent) noexcept;

// The panel classes a wizard is given: each builds one panel with the wizard as parent. A body class also
// receives the wizard's specific part when the caller gave one (nullptr otherwise).
using ClasePanel = std::function<wxWindow*(wxWindow* parent)>;
using ClasePanelCuerpo = std::function<wxWindow*(wxWindow* parent, const std::any* panelParteEspecifica)>;

template <class Panel>
ClasePanel clasePanel() {
    return [](wxWindow* parent) -> wxWindow* { return new Panel(parent); };
}

// Builds Panel(parent) without a specific part and Panel(parent, part) with one; a class that lacks the
// constructor asked for fails at that call.
template <class Panel>
ClasePanelCuerpo clasePanelCuerpo() {
    return [](wxWindow* parent, const std::any* parte) -> wxWindow* {
        if (parte) {
            if constexpr (std::is_constructible_v<Panel, wxWindow*, const std::any&>) return new Panel(parent, *parte);
            throw std::invalid_argument("la clase del panel no admite panelParteEspecifica");
        }
        if constexpr (std::is_constructible_v<Panel, wxWindow*>) return new Panel(parent);
        throw std::invalid_argument("la clase del panel necesita panelParteEspecifica");
    };
}

}  // namespace Tarvo::controlesBase::marcoBase
