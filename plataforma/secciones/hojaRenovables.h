// The stand-in renewable-installations page (sibling section): the renewable installations of the open audit
// under "Edificio Objeto", the section's real detail panel (Tarvo.paneles.renovable.vistaDetalle) and its
// add, modify and delete bar. Loading the module registers "Tarvo.paneles.hojaRenovables.HojaRenovables"
// with the host.
#pragma once

#include "Tarvo/paneles/renovable/vistaDetalle.h"
#include "plataforma/secciones/hojaConsumos.h"

namespace vadro::secciones::hojaRenovables {

const hojaSencilla::Seccion& seccion();

class HojaRenovables : public hojaConsumos::HojaConPanel<Tarvo::paneles::renovable::vistaDetalle::VistaDetalle> {
public:
    HojaRenovables(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name);

    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbolRenovable;
};

}  // namespace vadro::secciones::hojaRenovables
