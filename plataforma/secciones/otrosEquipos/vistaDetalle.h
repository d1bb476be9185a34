// Stand-in for the sibling other-equipment detail panel: the stand-in sections' panel of plain fields with an
// equipment's fields; its controls bear the window names the section's tooltips know (nombre, categoriaChoice,
// descripcion, tipoEnergiaChoice, consumoTotal, consumoUnitario, unidades).
#pragma once

#include "plataforma/secciones/vistaSencilla.h"

namespace Tarvo::paneles::otrosEquipos::vistaDetalle {

// Built as (page, id, pos, size, style, name); its `parent` is the page.
class VistaDetalle : public vadro::secciones::vistaSencilla::VistaSencilla {
public:
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);
    ~VistaDetalle() override;
};

}  // namespace Tarvo::paneles::otrosEquipos::vistaDetalle
