// Stand-in for the sibling improvement-measures button bar: "Añadir", "Modificar" and "Borrar" on the records
// (MedidaMejora) of the section page's tree, built as the consumption section's bar. "Borrar" on a measure
// that stands for an improvement set of the host project shows why it is not deleted ("Aviso") and deletes
// nothing: the next opening of the audit would bring it back.
#pragma once

#include "Tarvo/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

namespace Tarvo::paneles::medidasMejora::barraAcciones {
// What the section changes on the bar it has built: the delete button's guard.
void protegerMedidasDelCertificado(protocoloSeccion::BarraAnadirModificarBorrar& barra);
}

extern template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::MedidaMejora::meta, &Tarvo::paneles::medidasMejora::barraAcciones::protegerMedidasDelCertificado>;

namespace Tarvo::paneles::medidasMejora::barraAcciones {

class BarraAcciones : public protocoloSeccion::BarraDeSeccion<
                          &models::MedidaMejora::meta, &protegerMedidasDelCertificado> {
public:
    using BarraDeSeccion::BarraDeSeccion;
};

}  // namespace Tarvo::paneles::medidasMejora::barraAcciones
