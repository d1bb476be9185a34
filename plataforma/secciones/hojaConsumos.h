// The stand-in energy-consumption page (sibling section): the supplies of the open audit under "Edificio
// Objeto", a small form of name, energy, description and yearly figures, and the section's add, modify and
// delete bar. Loading the module registers "Tarvo.paneles.hojaConsumos.HojaConsumos" with the host.
#pragma once

#include "plataforma/secciones/hojaSencilla.h"

namespace vadro::secciones::hojaConsumos {

// The section as the page builds it.
const hojaSencilla::Seccion& seccion();

class HojaConsumos : public hojaSencilla::HojaSencilla {
public:
    HojaConsumos(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);

    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbolConsumo;
};

}  // namespace vadro::secciones::hojaConsumos
