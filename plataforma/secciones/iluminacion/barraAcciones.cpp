/*
 * Supplies the single instantiation of the bar template declared extern by the header.
 */
#include "plataforma/secciones/iluminacion/barraAcciones.h"

template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<&Tarvo::models::Iluminacion::meta>;
