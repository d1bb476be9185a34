#include "plataforma/secciones/estandaresGestion/barraAcciones.h"

template class Tarvo::paneles::instalacionesTermicas::barraAcciones::BarraDeSeccion<
    &Tarvo::models::EstandaresGestion::meta>;
