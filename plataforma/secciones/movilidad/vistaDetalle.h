// Stand-in for the sibling mobility detail panel: a small form of plain fields in the rows of the stand-in
// host's section form, following the section protocol; its controls bear the window names the section's
// tooltips know (nombre, claseChoice, tipoChoice, unidades, descripcion, tipoEnergiaChoice, distancia, ratioConsumo,
// consumoEnergiaFinal).
#pragma once

#include "plataforma/secciones/hojaSencilla.h"

namespace Tarvo::paneles::movilidad::vistaDetalle {

// The fields of the form, in their order on screen.
const vadro::secciones::hojaSencilla::Seccion& seccion();

// Built as (page, id, pos, size, style, name); its `parent` is the page.
class VistaDetalle : public vadro::secciones::hojaSencilla::VistaDetalle {
public:
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);
};

}  // namespace Tarvo::paneles::movilidad::vistaDetalle
