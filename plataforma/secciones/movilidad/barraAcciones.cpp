/*
 * Provides the single instantiation of the Vehiculo bar that the header declares extern.
 */
#include "plataforma/secciones/movilidad/barraAcciones.h"

template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<&Tarvo::models::Vehiculo::meta>;
