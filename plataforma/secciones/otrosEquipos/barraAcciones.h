// Stand-in for the sibling other-equipment button bar: "Añadir", "Modificar" and "Borrar" on the records
// (OtroEquipo) of the section page's tree, built as the consumption section's bar.
#pragma once

#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

namespace Tarvo::paneles::otrosEquipos::barraAcciones {

using Identificadores = instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar::Identificadores;
// The module's window ids, drawn once in this order: wxID_PANEL1 (no window), add, delete, modify.
const Identificadores& identificadores();

class BarraAcciones : public instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar {
public:
    // `parent` is the section page, which offers instalacionesTermicas::barraAcciones::PaginaSeccion.
    BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                  const wxString& name);
};

}  // namespace Tarvo::paneles::otrosEquipos::barraAcciones
