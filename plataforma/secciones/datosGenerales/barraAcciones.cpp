#include "plataforma/secciones/datosGenerales/barraAcciones.h"

#include <wx/button.h>

namespace Tarvo::paneles::datosGenerales::barraAcciones {

void sinBorrar(instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar& barra) {
    barra.borrarBoton->Destroy();
    barra.borrarBoton = nullptr;
}

}  // namespace Tarvo::paneles::datosGenerales::barraAcciones

template class Tarvo::paneles::instalacionesTermicas::barraAcciones::BarraDeSeccion<
    &Tarvo::models::DatosGenerales::meta, &Tarvo::paneles::datosGenerales::barraAcciones::sinBorrar>;
