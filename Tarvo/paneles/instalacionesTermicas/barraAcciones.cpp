// The thermal-installations section's bar: "Modificar" only.
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

#include <wx/button.h>
#include <wx/event.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>
#include <wx/windowid.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::paneles::instalacionesTermicas::barraAcciones {

namespace avisos = Tarvo::librerias::avisos;
using protocoloSeccion::nombreDelPulsado;
using protocoloSeccion::protegerManejador;
using rotulosIdioma::texto;

wxWindowID wxID_PANEL1MODIFICARBOTON() {
    // The static reference keeps the id reserved until the process ends; if only the plain number
    // were kept, wxWidgets could later hand the same id to another control.
    static const wxWindowIDRef id = wxWindow::NewControlId();
    return id;
}

BarraAcciones::BarraAcciones(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : BarraSeccion(parent_, id, pos, size, style, name, models::InstalacionTermica::meta()) {
    modificarBoton = crearBoton(wxID_PANEL1MODIFICARBOTON(), _("Modificar"), "modificarBoton", wxPoint(0, 0),
                                [this](wxCommandEvent& e) { OnModificarBotonButton(e); });
    parent = parent_;
}

void BarraAcciones::OnModificarBotonButton(wxCommandEvent& event) {
    protegerManejador("No se ha podido modificar la instalación.", [&] {
        // The pressed button's name is read from the event first and then reaches the page as the
        // action, next to the record the data is for.
        const std::string accion = nombreDelPulsado(event);
        guardarYRefrescar([&] {
            // With nothing selected there is no record to modify, so the form's data is not
            // collected and the user is asked to select an element, under the toolkit's own
            // translated message caption.
            if (auto instancia = registroSeleccionado()) {
                pagina().cogerDatosDelPanel(accion, instancia);
            } else {
                avisos::mostrarAviso(texto(_("Seleccione el elemento en el arbol")), texto(wxGetTranslation(wxMessageBoxCaptionStr)),
                                     wxOK | wxCENTRE);
            }
        });
    });
}

}  // namespace Tarvo::paneles::instalacionesTermicas::barraAcciones
