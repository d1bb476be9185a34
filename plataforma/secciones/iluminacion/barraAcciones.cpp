#include "plataforma/secciones/iluminacion/barraAcciones.h"

#include "Tarvo/models.h"

namespace Tarvo::paneles::iluminacion::barraAcciones {

const Identificadores& identificadores() {
    static const Identificadores ids =
        instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar::reservarIdentificadores();
    return ids;
}

BarraAcciones::BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, models::Iluminacion::meta(), identificadores()) {}

}  // namespace Tarvo::paneles::iluminacion::barraAcciones
