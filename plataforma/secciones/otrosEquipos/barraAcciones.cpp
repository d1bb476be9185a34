#include "plataforma/secciones/otrosEquipos/barraAcciones.h"

#include "Tarvo/models.h"

namespace Tarvo::paneles::otrosEquipos::barraAcciones {

const Identificadores& identificadores() {
    static const Identificadores ids =
        instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar::reservarIdentificadores();
    return ids;
}

BarraAcciones::BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, models::OtroEquipo::meta(),
                                 identificadores()) {}

}  // namespace Tarvo::paneles::otrosEquipos::barraAcciones
