// The stand-in renewable-installations page (sibling section): the renewable installations of the open audit
// under "Edificio Objeto", a small form (name, energy, batteries, description, energy generated, year) and the
// section's add, modify and delete bar. Loading the module registers
// "Tarvo.paneles.hojaRenovables.HojaRenovables" with the host.
#pragma once

#include "plataforma/secciones/hojaSencilla.h"

namespace vadro::secciones::hojaRenovables {

const hojaSencilla::Seccion& seccion();

class HojaRenovables : public hojaSencilla::HojaSencilla {
public:
    HojaRenovables(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name);

    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbolRenovable;
};

}  // namespace vadro::secciones::hojaRenovables
