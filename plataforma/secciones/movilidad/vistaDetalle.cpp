/*
 * Describes the vehicle form as data and hands it to the shared plain-field panel, which does the
 * work. seccion() builds the field list, and the constructor passes it to the base, which makes
 * one row per field and later moves values between those rows and a Vehiculo record. When a record
 * is written, the completar hook runs last and settles an attribute that the form does not show.
 */
#include "plataforma/secciones/movilidad/vistaDetalle.h"

#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/secciones/hojaSencilla.h"

namespace Tarvo::paneles::movilidad::vistaDetalle {

namespace hojaSencilla = vadro::secciones::hojaSencilla;
using hojaSencilla::Campo;
namespace li = Tarvo::listados;

namespace {

// The fields of the form, in their order on screen.
const hojaSencilla::Seccion& seccion() {
    // Static because the panel keeps a reference to the description, not a copy; a local object
    // would leave that reference dangling.
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.clase = &Tarvo::models::Vehiculo::meta;
        const char* numero = N_("Introduzca un número mayor o igual que 0.");
        // Each entry gives window name, record attribute, caption, kind, list source, whether it
        // may be empty, and error text. So the control "claseChoice" edits the attribute "clase".
        // N_ only marks the texts; the panel translates them when it builds its rows.
        r.campos = {
            {"nombre", "nombre", N_("Nombre"), Campo::Tipo::Texto, nullptr, false, N_("Introduzca un nombre")},
            {"claseChoice", "clase", N_("Clase de vehículo"), Campo::Tipo::Lista, &li::listadoClaseVehiculo, false,
             N_("Seleccione una clase")},
            {"tipoChoice", "tipo", N_("Tipo de vehículo"), Campo::Tipo::Lista, &li::listadoTipoVehiculo, false,
             N_("Seleccione un tipo")},
            {"unidades", "unidades", N_("Número de vehículos"), Campo::Tipo::Entero, nullptr, false,
             N_("Introduzca un número entero")},
            {"descripcion", "descripcion", N_("Descripción"), Campo::Tipo::Texto, nullptr, false,
             N_("Introduzca la descripción")},
            {"tipoEnergiaChoice", "tipoEnergia", N_("Tipo de energía"), Campo::Tipo::Lista, &li::listadoTipos, false,
             N_("Seleccione un tipo de energía")},
            {"distancia", "distancia", N_("Kilómetros totales"), Campo::Tipo::Decimal, nullptr, false, numero},
            {"ratioConsumo", "ratioConsumo", N_("Ratio de consumo (kWh/km)"), Campo::Tipo::Decimal, nullptr, false,
             numero},
            {"consumoEnergiaFinal", "consumoEnergiaFinal", N_("Consumo de energía final (kWh)"), Campo::Tipo::Decimal,
             nullptr, false, numero},
        };
        // The form has no recharge share: an integer, as the record stores it (its default is 0.0).
        r.completar = [](Tarvo::librerias::ormLigero::models::Model& m) {
            // An integer already stored, say 40, is kept; any other value, such as 0.0, becomes
            // the integer 0.
            if (!m.get("porcentajeRecarga").esEntero()) m.set("porcentajeRecarga", 0);
        };
        return r;
    }();
    return s;
}

}  // namespace

VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : VistaSencilla(seccion(), parent_, id, pos, size, style, name) {}

VistaDetalle::~VistaDetalle() = default;

}  // namespace Tarvo::paneles::movilidad::vistaDetalle
