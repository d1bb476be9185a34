/*
 * Defines the renewable-installations page in the same way as the consumption page: a static
 * description feeds the base constructors, which build the tree, bar and real panel, and the body
 * here adds the tooltips. Selections in the tree and requests to store a record reach the panel
 * through the overrides in HojaConPanel.
 */
#include "plataforma/secciones/hojaRenovables.h"

#include "Tarvo/models.h"
#include "Tarvo/paneles/renovable/barraAcciones.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "Tarvo/rotulosIdioma.h"

namespace vadro::secciones::hojaRenovables {

namespace {

// This namespace-scope object registers the page before any code asks for it by name.
const Tarvo::paneles::paginaRegistros::RegistroPagina<HojaRenovables> registro(
    "Tarvo.paneles.hojaRenovables.HojaRenovables");

}  // namespace

const hojaSencilla::Seccion& seccion() {
    // Static because the page keeps a reference to the description, which must outlive it.
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.nombre = N_("CA - Renovables");
        r.clase = &Tarvo::models::Renovable::meta;
        r.lista = "renovables";
        // The position in this list is the icon index a record reports: 0 the building, 1 and 2
        // the same picture.
        r.iconos = {{"edificioObjeto.ico"}, {"renovables", "renovable.png"}, {"renovables", "renovable.png"}};
        r.crearBarra = [](wxWindow* pagina) -> wxWindow* {
            using Tarvo::paneles::renovable::barraAcciones::BarraAcciones;
            return Tarvo::paneles::paginaRegistros::barraEn<BarraAcciones>(pagina);
        };
        return r;
    }();
    return s;
}

HojaRenovables::HojaRenovables(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
    : HojaConPanel(seccion(), &Tarvo::tips::tipsRenovable, "arbolRenovable", parent, id, pos, size, style, name),
      arbolRenovable(arbol_) {
    // Needs `panel`, which the base constructor has already built by this point.
    ponerTips({{"nombre", panel->nombre},
               {"capacidadBaterias", panel->capacidadBaterias},
               {"descripcionBaterias", panel->descripcionBaterias},
               {"descripcion", panel->descripcion},
               {"energiaGenerada", panel->energiaGenerada}});
}

}  // namespace vadro::secciones::hojaRenovables
