#include "plataforma/secciones/iluminacion/barraAcciones.h"

template class Tarvo::paneles::instalacionesTermicas::barraAcciones::BarraDeSeccion<&Tarvo::models::Iluminacion::meta>;
