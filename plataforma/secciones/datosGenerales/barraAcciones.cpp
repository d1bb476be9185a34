/*
 * Takes the delete button off an already built bar and instantiates the bar template that the
 * header declares extern.
 */
#include "plataforma/secciones/datosGenerales/barraAcciones.h"

#include <wx/button.h>

namespace Tarvo::paneles::datosGenerales::barraAcciones {

void sinBorrar(protocoloSeccion::BarraAnadirModificarBorrar& barra) {
    // Destroy() leaves borrarBoton pointing at a dead window, hence the null.
    barra.borrarBoton->Destroy();
    barra.borrarBoton = nullptr;
}

}  // namespace Tarvo::paneles::datosGenerales::barraAcciones

template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::DatosGenerales::meta, &Tarvo::paneles::datosGenerales::barraAcciones::sinBorrar>;
