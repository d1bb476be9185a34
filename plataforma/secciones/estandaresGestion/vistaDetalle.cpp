/*
 * Describes the management-standards form as data and lets the VistaSencilla base build it. The
 * description is made once, on first use, and handed to the base constructor; the constructor body
 * then picks out of the finished controls those the page reaches as typed members. The control
 * names in the description are therefore also the lookup keys of the constructor, and the two must
 * change together.
 */
#include "plataforma/secciones/estandaresGestion/vistaDetalle.h"

#include <stdexcept>

#include <wx/checkbox.h>

#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/secciones/hojaSencilla.h"

namespace Tarvo::paneles::estandaresGestion::vistaDetalle {

namespace hojaSencilla = vadro::secciones::hojaSencilla;
using hojaSencilla::Campo;

namespace {

// Fails at construction with the missing name in the message, rather than leaving a null member
// for the page to trip over later.
wxWindow* hijo(wxWindow* form, const char* nombre) {
    wxWindow* w = wxWindow::FindWindowByName(nombre, form);
    if (!w) throw std::logic_error(std::string("the management-standards form has no ") + nombre);
    return w;
}

// The fields of the form, in their order on screen, with short captions that fit the stand-in's rows.
const hojaSencilla::Seccion& seccion() {
    static const hojaSencilla::Seccion s = [] {
        hojaSencilla::Seccion r;
        r.clase = &models::EstandaresGestion::meta;
        // A check box has no option list and may stay empty, so it needs no error message; only
        // the window name, record field and caption vary.
        const auto casilla = [](const char* control, const char* atributo, const char* rotulo) {
            return Campo{control, atributo, rotulo, Campo::Tipo::Casilla, nullptr, true, ""};
        };
        // Only "nombre" has puedeSerVacio false, so it alone carries an error text.
        r.campos = {
            {"nombre", "nombre", N_("Nombre de la actuación"), Campo::Tipo::Texto, nullptr, false,
             N_("Introduzca un nombre")},
            casilla("ISO50001CheckBox", "checkISO50001", N_("Norma ISO-50.001")),
            casilla("ISO14001CheckBox", "checkISO14001", N_("Norma ISO-14.001")),
            casilla("certificadoVoluntarioCheckBox", "checkCertificadoVoluntario",
                    N_("Certificado voluntario")),
            {"descripcionVoluntario", "descripcionVoluntario", N_("Norma o certificado"),
             Campo::Tipo::Texto, nullptr, true, ""},
            casilla("personalEdificioCheckBox", "checkPersonalEdificio",
                    N_("Personal formado en energía")),
            casilla("gestorEnergeticoCheckBox", "checkGestorEnergetico",
                    N_("Gestor energético asignado")),
            casilla("gestionEnergeticaCheckBox", "checkGestionEnergetica",
                    N_("Gestión energética externa")),
            casilla("certificacionEMASCheckBox", "certificacionEMAS", N_("Certificación EMAS")),
            {"descripcionDetallada", "descripcionDetallada",
             N_("Descripción detallada"), Campo::Tipo::Texto, nullptr, true,
             ""},
        };
        return r;
    }();
    return s;
}

}  // namespace

VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : VistaSencilla(seccion(), parent_, id, pos, size, style, name) {
    nombre = controles.at("nombre");
    // The cast is unchecked: it relies on this field being of kind Casilla in seccion().
    certificadoVoluntarioCheckBox = static_cast<wxCheckBox*>(controles.at("certificadoVoluntarioCheckBox"));
    // The caption is found by window name, the control's name plus "Text", among this form's
    // descendants.
    descripcionVoluntarioText = hijo(this, "descripcionVoluntarioText");
    descripcionVoluntario = controles.at("descripcionVoluntario");
    descripcionDetallada = controles.at("descripcionDetallada");
}

VistaDetalle::~VistaDetalle() = default;

}  // namespace Tarvo::paneles::estandaresGestion::vistaDetalle
