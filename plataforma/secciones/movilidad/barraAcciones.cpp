#include "plataforma/secciones/movilidad/barraAcciones.h"

#include "Tarvo/models.h"

namespace Tarvo::paneles::movilidad::barraAcciones {

const Identificadores& identificadores() {
    static const Identificadores ids =
        instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar::reservarIdentificadores();
    return ids;
}

BarraAcciones::BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, models::Vehiculo::meta(),
                                 identificadores()) {}

}  // namespace Tarvo::paneles::movilidad::barraAcciones
