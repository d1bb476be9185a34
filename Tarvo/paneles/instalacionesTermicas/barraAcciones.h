// The thermal-installations section's button bar; the section protocol its bar follows, which every section
// shares, is Tarvo/paneles/protocoloSeccion.h.
#pragma once

#include <wx/string.h>

#include "Tarvo/paneles/protocoloSeccion.h"

class wxButton;
class wxCommandEvent;

namespace Tarvo::paneles::instalacionesTermicas::barraAcciones {

// The thermal-installations bar: "Modificar" only.
class BarraAcciones : public protocoloSeccion::BarraSeccion {
public:
    BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                  const wxString& name);

    void OnModificarBotonButton(wxCommandEvent& event);

    wxButton* modificarBoton = nullptr;
};

// The window id of the modify button, drawn once for the process.
wxWindowID wxID_PANEL1MODIFICARBOTON();

}  // namespace Tarvo::paneles::instalacionesTermicas::barraAcciones
