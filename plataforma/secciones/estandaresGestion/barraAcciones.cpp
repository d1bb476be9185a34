/*
 * Supplies the single instantiation of the bar template declared extern by the header.
 */
#include "plataforma/secciones/estandaresGestion/barraAcciones.h"

template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<
    &Tarvo::models::EstandaresGestion::meta>;
