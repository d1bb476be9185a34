/*
 * Defines the energy-consumption page by a section description and a constructor, leaving tree,
 * selection and storing to the base classes. HojaSencilla builds the page from the description,
 * HojaConPanel swaps in the real panel, and only then are the tooltips set.
 */
#include "plataforma/secciones/hojaConsumos.h"

#include "Tarvo/models.h"
#include "Tarvo/controlesBase/tablaEditable.h"
#include "Tarvo/paneles/consumoEnergetico/barraAcciones.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "Tarvo/rotulosIdioma.h"

namespace vadro::secciones::hojaConsumos {

namespace {

// Constructed at static initialisation, which is what registers the page under this name.
const Tarvo::paneles::paginaRegistros::RegistroPagina<HojaConsumos> registro(
    "Tarvo.paneles.hojaConsumos.HojaConsumos");

}  // namespace

const hojaSencilla::Seccion& seccion() {
    // Fields and tips stay unset: the plain form is discarded, and the tips go to the real panel
    // instead.
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = N_("CA - Consumos energéticos");
        r.clase = &Tarvo::models::Consumo::meta;
        r.lista = "consumos";
        r.iconos = {{"edificioObjeto.ico"}};
        // Index 0 is the building icon, 1 to 13 the consumption picture, 14 entries in all.
        for (int i = 0; i < 13; ++i) r.iconos.push_back({"consumos", "consumo.png"});
        r.crearBarra = [](wxWindow* pagina) -> wxWindow* {
            using Tarvo::paneles::consumoEnergetico::barraAcciones::BarraAcciones;
            return Tarvo::paneles::paginaRegistros::barraEn<BarraAcciones>(pagina);
        };
        return r;
    }();
    return s;
}

HojaConsumos::HojaConsumos(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : HojaConPanel(seccion(), &Tarvo::tips::tipsConsumos, "arbolConsumo", parent, id, pos, size, style, name),
      arbolConsumo(arbol_) {
    // The left-hand names are worn only while the tips are set; ponerTips then restores the
    // controls' own names.
    ponerTips({{"nombre", panel->nombre},
               {"descripcion", panel->descripcion},
               {"listaCoste", panel->listaCoste}});
}

}  // namespace vadro::secciones::hojaConsumos
