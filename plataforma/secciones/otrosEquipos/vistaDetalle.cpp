#include "plataforma/secciones/otrosEquipos/vistaDetalle.h"

#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::paneles::otrosEquipos::vistaDetalle {

namespace hojaSencilla = vadro::secciones::hojaSencilla;
using hojaSencilla::Campo;
namespace li = Tarvo::listados;

const hojaSencilla::Seccion& seccion() {
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = N_("CA - Otros equipos");
        r.clase = &Tarvo::models::OtroEquipo::meta;
        r.lista = "otrosEquipos";
        r.campos = {
            {"nombre", "nombre", N_("Nombre"), Campo::Tipo::Texto, nullptr, false, N_("Introduzca un nombre")},
            {"categoriaChoice", "categoria", N_("Categoría"), Campo::Tipo::Lista, &li::listadoCategoriaOtrosEquipos,
             false, N_("Seleccione una categoría")},
            {"descripcion", "descripcion", N_("Descripción"), Campo::Tipo::Texto, nullptr, false,
             N_("Introduzca la descripción")},
            {"tipoEnergiaChoice", "tipoEnergia", N_("Tipo de energía"), Campo::Tipo::Lista, &li::listadoTipoEnergia,
             false, N_("Seleccione un tipo de energía")},
            {"consumoTotal", "consumoTotal", N_("Consumo total (kWh)"), Campo::Tipo::Decimal, nullptr, false,
             N_("Introduzca un número mayor o igual que 0.")},
            {"consumoUnitario", "consumoUnitario", N_("Consumo unitario (kWh)"), Campo::Tipo::Decimal, nullptr, false,
             N_("Introduzca un número mayor o igual que 0.")},
            {"unidades", "unidades", N_("Unidades"), Campo::Tipo::Entero, nullptr, false, N_("Introduzca un número entero")},
        };
        return r;
    }();
    return s;
}

VistaDetalle::VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : hojaSencilla::VistaDetalle(seccion(), parent, id, pos, size, style, name) {}

}  // namespace Tarvo::paneles::otrosEquipos::vistaDetalle
