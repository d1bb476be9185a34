#include "plataforma/secciones/otrosEquipos/barraAcciones.h"

template class Tarvo::paneles::instalacionesTermicas::barraAcciones::BarraDeSeccion<&Tarvo::models::OtroEquipo::meta>;
