// Stand-in for the sibling mobility button bar: "Añadir", "Modificar" and "Borrar" on the records
// (Vehiculo) of the section page's tree, built as the consumption section's bar.
#pragma once

#include "Tarvo/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

extern template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::Vehiculo::meta>;

namespace Tarvo::paneles::movilidad::barraAcciones {

class BarraAcciones : public protocoloSeccion::BarraDeSeccion<&models::Vehiculo::meta> {
public:
    using BarraDeSeccion::BarraDeSeccion;
};

}  // namespace Tarvo::paneles::movilidad::barraAcciones
