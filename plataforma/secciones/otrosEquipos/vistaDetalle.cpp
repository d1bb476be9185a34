#include "plataforma/secciones/otrosEquipos/vistaDetalle.h"

#include "Tarvo/listados.h"
#include "Tarvo/models.h"

namespace Tarvo::paneles::otrosEquipos::vistaDetalle {

namespace hojaSencilla = vadro::secciones::hojaSencilla;
using hojaSencilla::Campo;
namespace li = Tarvo::listados;

const hojaSencilla::Seccion& seccion() {
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = "CA - Otros equipos";
        r.clase = &Tarvo::models::OtroEquipo::meta;
        r.lista = "otrosEquipos";
        r.campos = {
            {"nombre", "nombre", "Nombre", Campo::Tipo::Texto, nullptr, false, "Introduzca un nombre"},
            {"categoriaChoice", "categoria", "Categoría", Campo::Tipo::Lista, &li::listadoCategoriaOtrosEquipos,
             false, "Seleccione una categoría"},
            {"descripcion", "descripcion", "Descripción", Campo::Tipo::Texto, nullptr, false,
             "Introduzca la descripción"},
            {"tipoEnergiaChoice", "tipoEnergia", "Tipo de energía", Campo::Tipo::Lista, &li::listadoTipoEnergia,
             false, "Seleccione un tipo de energía"},
            {"consumoTotal", "consumoTotal", "Consumo total (kWh)", Campo::Tipo::Decimal, nullptr, false,
             "Introduzca un número mayor o igual que 0."},
            {"consumoUnitario", "consumoUnitario", "Consumo unitario (kWh)", Campo::Tipo::Decimal, nullptr, false,
             "Introduzca un número mayor o igual que 0."},
            {"unidades", "unidades", "Unidades", Campo::Tipo::Entero, nullptr, false, "Introduzca un número entero"},
        };
        return r;
    }();
    return s;
}

VistaDetalle::VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : hojaSencilla::VistaDetalle(seccion(), parent, id, pos, size, style, name) {}

}  // namespace Tarvo::paneles::otrosEquipos::vistaDetalle
