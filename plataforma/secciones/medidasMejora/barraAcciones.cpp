/*
 * Puts a guard in front of the delete button of the improvement-measures bar and instantiates the
 * bar template with that guard as its adjustment. The guard reads the selected record at each
 * click, then either passes the event on or shows a notice and stops there.
 */
#include "plataforma/secciones/medidasMejora/barraAcciones.h"

#include <wx/button.h>
#include <wx/msgdlg.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::paneles::medidasMejora::barraAcciones {

void protegerMedidasDelCertificado(protocoloSeccion::BarraAnadirModificarBorrar& barra) {
    // Bound after the bar's own delete handler, so it runs first and lets the event go on only for the
    // auditor's own measures.
    barra.borrarBoton->Bind(
        wxEVT_BUTTON,
        [&barra](wxCommandEvent& event) {
            bool deLaCertificacion = false;
            protocoloSeccion::protegerManejador("No se ha podido borrar la medida.", [&] {
                auto medida = barra.registroSeleccionado();
                // The order matters: no selection ends the test first, and numero() is read only
                // from a numeric value. A flag of 1 blocks deletion; 0 or a non-number does not.
                deLaCertificacion = medida && medida->get("esMedidaVadro").esNumero() &&
                                    medida->get("esMedidaVadro").numero() != 0.0;
            });
            if (!deLaCertificacion) {
                // Skip() lets the search for handlers continue to the bar's own; without it the
                // click would end here.
                event.Skip();
                return;
            }
            Tarvo::librerias::avisos::mostrarAviso(
                std::string(_("Las medidas de mejora del certificado no se pueden borrar desde la auditoría.")
                                .utf8_str()),
                std::string(_("Aviso").utf8_str()), wxOK | wxCENTRE);
        },
        barra.borrarBoton->GetId());
}

}  // namespace Tarvo::paneles::medidasMejora::barraAcciones

template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::MedidaMejora::meta, &Tarvo::paneles::medidasMejora::barraAcciones::protegerMedidasDelCertificado>;
