// The consumption section's button bar: "Añadir", "Modificar" and "Borrar" on the energy supplies (Consumo)
// of the page's tree arbolConsumo.
#pragma once

#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"

namespace Tarvo::paneles::consumoEnergetico::barraAcciones {

using Identificadores = protocoloSeccion::BarraAnadirModificarBorrar::Identificadores;
// The module's window ids, drawn once in this order: wxID_PANEL1 (no window), add, delete, modify.
const Identificadores& identificadores();

class BarraAcciones : public protocoloSeccion::BarraAnadirModificarBorrar {
public:
    // `parent` is the section page, which offers protocoloSeccion::PaginaSeccion.
    BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                  const wxString& name);
};

}  // namespace Tarvo::paneles::consumoEnergetico::barraAcciones
