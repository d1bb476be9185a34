// Stand-in for the sibling other-equipment button bar: "Añadir", "Modificar" and "Borrar" on the records
// (OtroEquipo) of the section page's tree, built as the consumption section's bar.
#pragma once

#include "Tarvo/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

extern template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::OtroEquipo::meta>;

namespace Tarvo::paneles::otrosEquipos::barraAcciones {

class BarraAcciones : public protocoloSeccion::BarraDeSeccion<&models::OtroEquipo::meta> {
public:
    using BarraDeSeccion::BarraDeSeccion;
};

}  // namespace Tarvo::paneles::otrosEquipos::barraAcciones
