/*
 * Binds the shared add, modify and delete bar to the Renovable record class and to four window
 * ids, drawn on the first call and then reused by each bar built later.
 */
#include "Tarvo/paneles/renovable/barraAcciones.h"

#include "Tarvo/models.h"

namespace Tarvo::paneles::renovable::barraAcciones {

const Identificadores& identificadores() {
    static const Identificadores ids =
        protocoloSeccion::BarraAnadirModificarBorrar::reservarIdentificadores();
    return ids;
}

BarraAcciones::BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, models::Renovable::meta(), identificadores()) {}

}  // namespace Tarvo::paneles::renovable::barraAcciones
