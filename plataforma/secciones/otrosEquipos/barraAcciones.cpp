/*
 * Provides the single instantiation of the OtroEquipo bar that the header declares extern.
 */
#include "plataforma/secciones/otrosEquipos/barraAcciones.h"

template class Tarvo::paneles::protocoloSeccion::BarraDeSeccion<&Tarvo::models::OtroEquipo::meta>;
