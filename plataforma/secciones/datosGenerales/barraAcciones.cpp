#include "plataforma/secciones/datosGenerales/barraAcciones.h"

#include <wx/button.h>

#include "Tarvo/models.h"

namespace Tarvo::paneles::datosGenerales::barraAcciones {

const Identificadores& identificadores() {
    static const Identificadores ids =
        instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar::reservarIdentificadores();
    return ids;
}

BarraAcciones::BarraAcciones(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
    : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, models::DatosGenerales::meta(),
                                 identificadores()) {
    borrarBoton->Destroy();
    borrarBoton = nullptr;
}

}  // namespace Tarvo::paneles::datosGenerales::barraAcciones
