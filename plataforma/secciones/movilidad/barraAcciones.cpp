#include "plataforma/secciones/movilidad/barraAcciones.h"

template class Tarvo::paneles::instalacionesTermicas::barraAcciones::BarraDeSeccion<&Tarvo::models::Vehiculo::meta>;
