// Stand-in for the sibling management-standards button bar: "Añadir", "Modificar" and "Borrar" on the management
// standards (EstandaresGestion) of the page's tree arbolEstandaresGestion, built as the consumption section's bar.
#pragma once

#include "Tarvo/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

extern template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::EstandaresGestion::meta>;

namespace Tarvo::paneles::estandaresGestion::barraAcciones {

class BarraAcciones : public protocoloSeccion::BarraDeSeccion<&models::EstandaresGestion::meta> {
public:
    using BarraDeSeccion::BarraDeSeccion;
};

}  // namespace Tarvo::paneles::estandaresGestion::barraAcciones
