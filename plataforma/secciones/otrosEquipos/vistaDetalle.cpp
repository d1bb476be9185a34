#include "plataforma/secciones/otrosEquipos/vistaDetalle.h"

#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/secciones/hojaSencilla.h"

namespace Tarvo::paneles::otrosEquipos::vistaDetalle {

namespace hojaSencilla = vadro::secciones::hojaSencilla;
using hojaSencilla::Campo;
namespace li = Tarvo::listados;
namespace orm = Tarvo::librerias::ormLigero::models;

namespace {

// The fields of the form, in their order on screen.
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

}  // namespace

class VistaDetalle::Formulario : public hojaSencilla::Formulario {
public:
    using hojaSencilla::Formulario::Formulario;
    using hojaSencilla::Formulario::escribirDatos;
};

VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : PanelSeccion(&seccion().clase()), parent(parent_), formulario_(std::make_unique<Formulario>(seccion())) {
    Create(parent_, id, pos, size, style, name);
    formulario_->construir(this);
    controles = formulario_->controles;
}

VistaDetalle::~VistaDetalle() = default;

void VistaDetalle::cargarDatos(const std::shared_ptr<orm::Model>& instancia) { formulario_->cargarDatos(instancia); }

std::pair<bool, std::string> VistaDetalle::comprobarDatos(const std::string& accion) {
    return formulario_->comprobarDatos(accion);
}

void VistaDetalle::escribirDatos(orm::Model& instancia) { formulario_->escribirDatos(instancia); }

anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

}  // namespace Tarvo::paneles::otrosEquipos::vistaDetalle
