// Stand-in for the sibling lighting button bar: "Añadir", "Modificar" and "Borrar" on the lighting records
// (Iluminacion) of the page's tree arbolIluminacion, built as the consumption section's bar.
#pragma once

#include "Tarvo/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

extern template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::Iluminacion::meta>;

namespace Tarvo::paneles::iluminacion::barraAcciones {

class BarraAcciones : public protocoloSeccion::BarraDeSeccion<&models::Iluminacion::meta> {
public:
    using BarraDeSeccion::BarraDeSeccion;
};

}  // namespace Tarvo::paneles::iluminacion::barraAcciones
