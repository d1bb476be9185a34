/*
 * Provides the button bar for Consumo records by passing that model's meta and one shared set of
 * window ids to the base class, where the buttons' work is done.
 */
#include "Tarvo/paneles/consumoEnergetico/barraAcciones.h"

#include "Tarvo/models.h"

namespace Tarvo::paneles::consumoEnergetico::barraAcciones {

const Identificadores& identificadores() {
    // Reserved at the first call, then shared by later bars.
    static const Identificadores ids =
        protocoloSeccion::BarraAnadirModificarBorrar::reservarIdentificadores();
    return ids;
}

BarraAcciones::BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, models::Consumo::meta(), identificadores()) {}

}  // namespace Tarvo::paneles::consumoEnergetico::barraAcciones
