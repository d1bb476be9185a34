// Stand-in for the sibling management-standards detail form: the stand-in sections' panel of plain fields with
// the record's name, its seven yes/no answers and its two descriptions. The controls the section page reaches
// are typed members; their window names are those the tooltip table knows.
#pragma once

#include "plataforma/secciones/vistaSencilla.h"

class wxCheckBox;

namespace Tarvo::paneles::estandaresGestion::vistaDetalle {

// Built as (page, id, pos, size, style, name); its `parent` is the page.
class VistaDetalle : public vadro::secciones::vistaSencilla::VistaSencilla {
public:
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);
    ~VistaDetalle() override;

    wxWindow* nombre = nullptr;
    wxCheckBox* certificadoVoluntarioCheckBox = nullptr;
    wxWindow* descripcionVoluntarioText = nullptr;  // the caption of descripcionVoluntario
    wxWindow* descripcionVoluntario = nullptr;
    wxWindow* descripcionDetallada = nullptr;
};

}  // namespace Tarvo::paneles::estandaresGestion::vistaDetalle
