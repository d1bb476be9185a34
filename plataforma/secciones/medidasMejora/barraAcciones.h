// Stand-in for the sibling improvement-measures button bar: "Añadir", "Modificar" and "Borrar" on the records
// (MedidaMejora) of the section page's tree, built as the consumption section's bar. "Borrar" on a measure that stands for an
// improvement set of the host project shows why it is not deleted ("Aviso") and deletes nothing: the next
// opening of the audit would bring it back.
#pragma once

#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

namespace Tarvo::paneles::medidasMejora::barraAcciones {

using Identificadores = instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar::Identificadores;
// The module's window ids, drawn once in this order: wxID_PANEL1 (no window), add, delete, modify.
const Identificadores& identificadores();

class BarraAcciones : public instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar {
public:
    // `parent` is the section page, which offers instalacionesTermicas::barraAcciones::PaginaSeccion.
    BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                  const wxString& name);
};

}  // namespace Tarvo::paneles::medidasMejora::barraAcciones
