/*
 * Gives the plug-in's frames their common look and emulates modality for windows that are not
 * dialogs. A window is modal while the shared map holds a wxWindowDisabler for it, whose lifetime
 * keeps the other top-level windows disabled. MakeModal adds and removes those entries;
 * cerrarAsistente uses it to pass modality from a closing wizard back to its owner.
 */
#include "Tarvo/controlesBase/marcoBase.h"

#include <map>
#include <memory>

#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/imagbmp.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "Tarvo/controlesBase/letraFormularios.h"
#include "Tarvo/tablasBase.h"

namespace Tarvo::controlesBase::marcoBase {
namespace {
std::map<wxWindow*, std::unique_ptr<wxWindowDisabler>>& ventanasModales() {
    static std::map<wxWindow*, std::unique_ptr<wxWindowDisabler>> m;
    return m;
}
}  // namespace

MarcoBase::MarcoBase(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style, const wxString& name)
    : wxFrame(parent, id, title, pos, size, style, name) {
    SetBackgroundColour(tablasBase::colorGrisClaro());
    letraFormularios::aplicarLetra(this);
    SetIcon(iconoComplemento());
}

wxIcon iconoComplemento() {
    const wxString ruta = wxString::FromUTF8(tablasBase::unirRuta({tablasBase::DirectorioImagenes(), "icono.ico"}));
    wxIcon icono;
    if (!wxFileName::FileExists(ruta)) return icono;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    wxLogNull sinAvisos;  // an unreadable file leaves the window without icon, as a missing one does
    icono.LoadFile(ruta, wxBITMAP_TYPE_ICO);
    return icono;
}

void MakeModal(wxWindow* ventana, bool modal) {
    if (!ventana) return;
    auto& modales = ventanasModales();
    const bool conocida = modales.count(ventana) != 0;
    // Must come before the new disabler is made: assigning over a live one would destroy the old
    // one last, and that would re-enable the windows just disabled.
    modales.erase(ventana);  // re-enables what an earlier call disabled
    if (!modal) return;
    modales[ventana] = std::make_unique<wxWindowDisabler>(ventana);
    if (!conocida) {
        ventana->Bind(wxEVT_DESTROY, [ventana](wxWindowDestroyEvent& e) {
            // Destroy events of child windows also propagate up to here; only the window's own may
            // drop its entry, which would otherwise outlive it under a dangling key.
            if (e.GetWindow() == ventana) ventanasModales().erase(ventana);
            e.Skip();
        });
    }
}

void cerrarAsistente(wxWindow* asistente, wxWindow* parent) noexcept {
    try {
        MakeModal(asistente, false);
        asistente->Destroy();  // deleted once pending events are handled
        // An owner still in the map was modal before the wizard opened, so its disabler is
        // renewed; one that was not stays non-modal.
        if (parent && ventanasModales().count(parent)) MakeModal(parent, true);
    } catch (...) {
        asistente->Destroy();
    }
}

}  // namespace Tarvo::controlesBase::marcoBase
