#include "plataforma/secciones/hojaRenovables.h"

#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/renovable/barraAcciones.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"

namespace vadro::secciones::hojaRenovables {

using hojaSencilla::Campo;

namespace {

const bool registrada = [] {
    anfitrion::registrarPagina("Tarvo.paneles.hojaRenovables.HojaRenovables",
                               [](wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name) -> wxWindow* {
                                   return new HojaRenovables(parent, id, pos, size, style, name);
                               });
    return true;
}();

}  // namespace

const hojaSencilla::Seccion& seccion() {
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = "CA - Renovables";
        r.clase = &Tarvo::models::Renovable::meta;
        r.lista = "renovables";
        const char* numero = "Introduzca un número mayor o igual que 0.";
        r.campos = {
            {"nombre", "nombre", "Nombre", Campo::Tipo::Texto, nullptr, false, "Introduzca un nombre"},
            {"tipoEnergiaChoice", "tipoEnergia", "Tipo de energía", Campo::Tipo::Lista,
             &Tarvo::listados::listadoTipoEnergiaRenovable, false, "Seleccione un tipo de energía"},
            {"baterias", "baterias", "¿Dispone de baterías?", Campo::Tipo::Casilla, nullptr, true, ""},
            {"capacidadBaterias", "capacidadBaterias", "Capacidad", Campo::Tipo::Decimal, nullptr, true, numero},
            {"descripcionBaterias", "descripcionBaterias", "Descripción de las baterías", Campo::Tipo::Texto, nullptr,
             true, ""},
            {"descripcion", "descripcion", "Descripción", Campo::Tipo::Texto, nullptr, true, ""},
            {"energiaGenerada", "energiaGenerada", "Energía generada (kWh / año)", Campo::Tipo::Decimal, nullptr,
             false, numero},
            {"anno", "anno", "Año", Campo::Tipo::Entero, nullptr, false, "Introduzca el año"},
        };
        r.iconos = {{"edificioObjeto.ico"}, {"renovables", "renovable.png"}, {"renovables", "renovable.png"}};
        r.tips = &Tarvo::tips::tipsRenovable;
        r.crearBarra = [](wxWindow* pagina) -> wxWindow* {
            return new Tarvo::paneles::renovable::barraAcciones::BarraAcciones(
                pagina, wxID_ANY, wxPoint(230, 600), wxSize(770, 100), wxTAB_TRAVERSAL, "barraAcciones");
        };
        return r;
    }();
    return s;
}

HojaRenovables::HojaRenovables(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : HojaSencilla(seccion(), "arbolRenovable", parent, id, pos, size, style, name), arbolRenovable(arbol_) {
    (void)registrada;
}

}  // namespace vadro::secciones::hojaRenovables
