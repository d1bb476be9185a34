// Stand-in for the sibling general-data button bar: "Añadir" and "Modificar" on the general data
// (DatosGenerales) of the page's tree arbolDatosGenerales, built as the consumption section's bar. The
// section keeps one record per project, which is never deleted: the bar has no "Borrar" (borrarBoton null).
#pragma once

#include "Tarvo/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

namespace Tarvo::paneles::datosGenerales::barraAcciones {
// What the section changes on the bar it has built: no delete button.
void sinBorrar(protocoloSeccion::BarraAnadirModificarBorrar& barra);
}

extern template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::DatosGenerales::meta, &Tarvo::paneles::datosGenerales::barraAcciones::sinBorrar>;

namespace Tarvo::paneles::datosGenerales::barraAcciones {

class BarraAcciones : public protocoloSeccion::BarraDeSeccion<
                          &models::DatosGenerales::meta, &sinBorrar> {
public:
    using BarraDeSeccion::BarraDeSeccion;
};

}  // namespace Tarvo::paneles::datosGenerales::barraAcciones
