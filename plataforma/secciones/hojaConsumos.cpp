#include "plataforma/secciones/hojaConsumos.h"

#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/consumoEnergetico/barraAcciones.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"

namespace vadro::secciones::hojaConsumos {

using hojaSencilla::Campo;

namespace {

const bool registrada = [] {
    anfitrion::registrarPagina("Tarvo.paneles.hojaConsumos.HojaConsumos",
                               [](wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name) -> wxWindow* {
                                   return new HojaConsumos(parent, id, pos, size, style, name);
                               });
    return true;
}();

const char* const kMeses[] = {"consumoEnero",   "consumoFebrero", "consumoMarzo",      "consumoAbril",
                              "consumoMayo",    "consumoJunio",   "consumoJulio",      "consumoAgosto",
                              "consumoSeptiembre", "consumoOctubre", "consumoNoviembre", "consumoDiciembre"};

}  // namespace

const hojaSencilla::Seccion& seccion() {
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = "CA - Consumos energéticos";
        r.clase = &Tarvo::models::Consumo::meta;
        r.lista = "consumos";
        r.campos = {
            {"nombre", "nombre", "Nombre", Campo::Tipo::Texto, nullptr, false, "Introduzca un nombre"},
            {"tipoEnergiaChoice", "tipoEnergia", "Tipo de energía", Campo::Tipo::Lista,
             &Tarvo::listados::listadoTipoEnergia, false, "Seleccione un tipo de energía"},
            {"descripcion", "descripcion", "Descripción", Campo::Tipo::Texto, nullptr, true, ""},
            {"listaCoste", "consumoAnual", "Consumo anual (kWh / año)", Campo::Tipo::Decimal, nullptr, false,
             "Introduzca un número mayor o igual que 0."},
            {"costeAnual", "costeAnual", "Coste total(€/año)", Campo::Tipo::Decimal, nullptr, false,
             "Introduzca un número mayor o igual que 0."},
            {"costeFijoMensual", "costeFijoMensual", "Coste variable(€/kWh)", Campo::Tipo::Decimal, nullptr, false,
             "Introduzca un número mayor o igual que 0."},
        };
        // The stand-in form has no month grid: the year is spread evenly over the months.
        r.completar = [](Tarvo::librerias::ormLigero::models::Model& m) {
            namespace orm = Tarvo::librerias::ormLigero::models;
            const orm::Valor anual = m.get("consumoAnual");
            for (const char* mes : kMeses) m.set(mes, anual.esNumero() ? orm::Valor(anual.numero() / 12.0) : anual);
        };
        r.iconos = {{"edificioObjeto.ico"}};
        for (int i = 0; i < 13; ++i) r.iconos.push_back({"consumos", "consumo.png"});
        r.tips = &Tarvo::tips::tipsConsumos;
        r.crearBarra = [](wxWindow* pagina) -> wxWindow* {
            return new Tarvo::paneles::consumoEnergetico::barraAcciones::BarraAcciones(
                pagina, wxID_ANY, wxPoint(230, 600), wxSize(770, 100), wxTAB_TRAVERSAL, "barraAcciones");
        };
        return r;
    }();
    return s;
}

HojaConsumos::HojaConsumos(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : HojaSencilla(seccion(), "arbolConsumo", parent, id, pos, size, style, name), arbolConsumo(arbol_) {
    (void)registrada;
}

}  // namespace vadro::secciones::hojaConsumos
