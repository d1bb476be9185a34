// Stand-in for the sibling general-data button bar: "Añadir" and "Modificar" on the general data
// (DatosGenerales) of the page's tree arbolDatosGenerales, built as the consumption section's bar. The
// section keeps one record per project, which is never deleted: the bar has no "Borrar" (borrarBoton null).
#pragma once

#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

namespace Tarvo::paneles::datosGenerales::barraAcciones {

using Identificadores = instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar::Identificadores;
// The module's window ids, drawn once in this order: wxID_PANEL1 (no window), add, delete, modify.
const Identificadores& identificadores();

class BarraAcciones : public instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar {
public:
    // `parent` is the section page, which offers instalacionesTermicas::barraAcciones::PaginaSeccion.
    BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                  const wxString& name);
};

}  // namespace Tarvo::paneles::datosGenerales::barraAcciones
