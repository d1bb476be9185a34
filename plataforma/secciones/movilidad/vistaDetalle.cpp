#include "plataforma/secciones/movilidad/vistaDetalle.h"

#include "Tarvo/listados.h"
#include "Tarvo/models.h"

namespace Tarvo::paneles::movilidad::vistaDetalle {

namespace hojaSencilla = vadro::secciones::hojaSencilla;
using hojaSencilla::Campo;
namespace li = Tarvo::listados;

const hojaSencilla::Seccion& seccion() {
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = "CA - Movilidad";
        r.clase = &Tarvo::models::Vehiculo::meta;
        r.lista = "vehiculos";
        const char* numero = "Introduzca un número mayor o igual que 0.";
        r.campos = {
            {"nombre", "nombre", "Nombre", Campo::Tipo::Texto, nullptr, false, "Introduzca un nombre"},
            {"claseChoice", "clase", "Clase de vehículo", Campo::Tipo::Lista, &li::listadoClaseVehiculo, false,
             "Seleccione una clase"},
            {"tipoChoice", "tipo", "Tipo de vehículo", Campo::Tipo::Lista, &li::listadoTipoVehiculo, false,
             "Seleccione un tipo"},
            {"unidades", "unidades", "Número de vehículos", Campo::Tipo::Entero, nullptr, false,
             "Introduzca un número entero"},
            {"descripcion", "descripcion", "Descripción", Campo::Tipo::Texto, nullptr, false,
             "Introduzca la descripción"},
            {"tipoEnergiaChoice", "tipoEnergia", "Tipo de energía", Campo::Tipo::Lista, &li::listadoTipos, false,
             "Seleccione un tipo de energía"},
            {"distancia", "distancia", "Kilómetros totales", Campo::Tipo::Decimal, nullptr, false, numero},
            {"ratioConsumo", "ratioConsumo", "Ratio de consumo (kWh/km)", Campo::Tipo::Decimal, nullptr, false,
             numero},
            {"consumoEnergiaFinal", "consumoEnergiaFinal", "Consumo de energía final (kWh)", Campo::Tipo::Decimal,
             nullptr, false, numero},
        };
        // The form has no recharge share: an integer, as the record stores it (its default is 0.0).
        r.completar = [](Tarvo::librerias::ormLigero::models::Model& m) {
            if (!m.get("porcentajeRecarga").esEntero()) m.set("porcentajeRecarga", 0);
        };
        return r;
    }();
    return s;
}

VistaDetalle::VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : hojaSencilla::VistaDetalle(seccion(), parent, id, pos, size, style, name) {}

}  // namespace Tarvo::paneles::movilidad::vistaDetalle
