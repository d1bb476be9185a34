#include "plataforma/secciones/medidasMejora/barraAcciones.h"

#include <wx/button.h>
#include <wx/msgdlg.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::paneles::medidasMejora::barraAcciones {

const Identificadores& identificadores() {
    static const Identificadores ids =
        instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar::reservarIdentificadores();
    return ids;
}

BarraAcciones::BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, models::MedidaMejora::meta(),
                                 identificadores()) {
    // Bound after the bar's own delete handler, so it runs first and lets the event go on only for the
    // auditor's own measures.
    borrarBoton->Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            bool deLaCertificacion = false;
            instalacionesTermicas::barraAcciones::protegerManejador("No se ha podido borrar la medida.", [&] {
                auto medida = registroSeleccionado();
                deLaCertificacion = medida && medida->get("esMedidaVadro").esNumero() &&
                                    medida->get("esMedidaVadro").numero() != 0.0;
            });
            if (!deLaCertificacion) {
                event.Skip();
                return;
            }
            Tarvo::librerias::avisos::mostrarAviso(
                std::string(_("Las medidas de mejora del certificado no se pueden borrar desde la auditoría.")
                                .utf8_str()),
                std::string(_("Aviso").utf8_str()), wxOK | wxCENTRE);
        },
        borrarBoton->GetId());
}

}  // namespace Tarvo::paneles::medidasMejora::barraAcciones
