/*
 * Describes two audit forms as data and adds a guard to the delete button of a measures bar. Each
 * form description names the record class, the list the records belong to and the ordered fields
 * with their captions, value kinds and error texts; it holds no windows and no records. It is
 * built on first request and shared from then on. The bar works apart from them: it looks at the
 * selected record on each click and either stops the deletion with a notice or passes the click on
 * to the bar it derives from.
 */
#include "plataforma/secciones/aparatosFlota.h"

#include <wx/button.h>
#include <wx/msgdlg.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/listados.h"
#include "Tarvo/rotulosIdioma.h"

namespace vadro::secciones::aparatosFlota {

using hojaSencilla::Campo;
namespace li = Tarvo::listados;
namespace barras = Tarvo::paneles::instalacionesTermicas::barraAcciones;

// Sets no completar step, unlike the vehicle form, so the records of this form get nothing beyond
// its fields from here.
const hojaSencilla::Seccion& seccionOtrosEquipos() {
    // A function-local static: the lambda runs once, on the first call, and every caller gets a
    // reference to the same object, valid until the program ends. Changes to the fields belong
    // inside the lambda.
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = "CA - Otros equipos";
        // Stores the address of meta without calling it, so building the description does not
        // touch the model class yet.
        r.clase = &Tarvo::models::OtroEquipo::meta;
        r.lista = "otrosEquipos";
        // Where a pair of names differs, as in categoriaChoice and categoria, the second is the
        // plain attribute name. List fields take the address of their options, the others nullptr.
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

const hojaSencilla::Seccion& seccionMovilidad() {
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = "CA - Movilidad";
        r.clase = &Tarvo::models::Vehiculo::meta;
        r.lista = "vehiculos";
        // Three fields share this text. It points to a string literal, so it stays valid after the
        // lambda returns.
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
            // The test is on the kind of value, not on its size: the default 0.0 is not an integer
            // and becomes 0, an integer 40 is kept, and a decimal 12.5 would also become 0 rather
            // than be rounded.
            if (!m.get("porcentajeRecarga").esEntero()) m.set("porcentajeRecarga", 0);
        };
        return r;
    }();
    return s;
}

BarraMedidas::BarraMedidas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : Barra(parent, id, pos, size, style, name) {
    // Bound after the bar's own delete handler, so it runs first and lets the event go on only for the
    // auditor's own measures.
    borrarBoton->Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            // Stays false when nothing is selected or when esMedidaVadro holds no number or 0; a
            // value of 1 makes it true. The kind is checked before numero() is read.
            bool deLaCertificacion = false;
            barras::protegerManejador("No se ha podido borrar la medida.", [&] {
                auto medida = registroSeleccionado();
                deLaCertificacion = medida && medida->get("esMedidaVadro").esNumero() &&
                                    medida->get("esMedidaVadro").numero() != 0.0;
            });
            if (!deLaCertificacion) {
                // Without Skip() the event would end here and the bar's own handler would never
                // delete the measure.
                event.Skip();
                return;
            }
            // No Skip() on this path, so the measure stays. The texts go through utf8_str() to
            // keep their accents whatever the locale.
            Tarvo::librerias::avisos::mostrarAviso(
                std::string(_("Las medidas de mejora del certificado no se pueden borrar desde la auditoría.")
                                .utf8_str()),
                std::string(_("Aviso").utf8_str()), wxOK | wxCENTRE);
        },
        borrarBoton->GetId());
}

}  // namespace vadro::secciones::aparatosFlota
