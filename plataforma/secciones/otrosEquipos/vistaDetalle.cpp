/*
 * Describes the form for an OtroEquipo record as data for the shared plain-field panel. The
 * constructor passes the description from seccion() to the base, which builds the rows from it and
 * uses the same entries to load, check and write the record. A change to an entry therefore
 * affects the screen and the stored attribute together.
 */
#include "plataforma/secciones/otrosEquipos/vistaDetalle.h"

#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/secciones/hojaSencilla.h"

namespace Tarvo::paneles::otrosEquipos::vistaDetalle {

namespace hojaSencilla = vadro::secciones::hojaSencilla;
using hojaSencilla::Campo;
namespace li = Tarvo::listados;

namespace {

// The fields of the form, in their order on screen.
const hojaSencilla::Seccion& seccion() {
    // Built on the first call and kept until the program ends, since panels hold a reference to
    // it.
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.clase = &Tarvo::models::OtroEquipo::meta;
        // The order here sets the rows from top to bottom. The first name is the control's and the
        // second the record's: "categoriaChoice" edits "categoria". Only the Lista entries carry a
        // list source.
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
        // completar is not assigned here, so writing a record sets just the attributes listed
        // above.
        return r;
    }();
    return s;
}

}  // namespace

VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : VistaSencilla(seccion(), parent_, id, pos, size, style, name) {}

VistaDetalle::~VistaDetalle() = default;

}  // namespace Tarvo::paneles::otrosEquipos::vistaDetalle
