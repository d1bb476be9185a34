// Stand-in for the sibling management-standards detail form: the record's name, its seven yes/no answers
// and its two descriptions in the plain rows of the stand-in host's section form. The controls the
// section page reaches are typed members; their window names are those the tooltip table knows.
#pragma once

#include <memory>
#include <string>

#include "plataforma/secciones/hojaSencilla.h"

class wxCheckBox;

namespace Tarvo::paneles::estandaresGestion::vistaDetalle {

// The fields of the form, in their order on screen, with short captions that fit the stand-in's rows.
const vadro::secciones::hojaSencilla::Seccion& seccion();

class VistaDetalle : public vadro::secciones::hojaSencilla::VistaDetalle {
public:
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);

    wxWindow* nombre = nullptr;
    wxCheckBox* certificadoVoluntarioCheckBox = nullptr;
    wxWindow* descripcionVoluntarioText = nullptr;  // the caption of descripcionVoluntario
    wxWindow* descripcionVoluntario = nullptr;
    wxWindow* descripcionDetallada = nullptr;
};

}  // namespace Tarvo::paneles::estandaresGestion::vistaDetalle
