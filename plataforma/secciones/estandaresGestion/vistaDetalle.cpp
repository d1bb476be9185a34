#include "plataforma/secciones/estandaresGestion/vistaDetalle.h"

#include <stdexcept>

#include <wx/checkbox.h>

#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::paneles::estandaresGestion::vistaDetalle {

using vadro::secciones::hojaSencilla::Campo;

namespace {

wxWindow* hijo(wxWindow* form, const char* nombre) {
    wxWindow* w = wxWindow::FindWindowByName(nombre, form);
    if (!w) throw std::logic_error(std::string("the management-standards form has no ") + nombre);
    return w;
}

}  // namespace

const vadro::secciones::hojaSencilla::Seccion& seccion() {
    static const vadro::secciones::hojaSencilla::Seccion s = [] {
        vadro::secciones::hojaSencilla::Seccion r;
        r.clase = &models::EstandaresGestion::meta;
        r.lista = "estandaresGestion";
        const auto casilla = [](const char* control, const char* atributo, const char* rotulo) {
            return Campo{control, atributo, rotulo, Campo::Tipo::Casilla, nullptr, true, ""};
        };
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
             "Descripción detallada", Campo::Tipo::Texto, nullptr, true,
             ""},
        };
        return r;
    }();
    return s;
}

VistaDetalle::VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : vadro::secciones::hojaSencilla::VistaDetalle(seccion(), parent, id, pos, size, style, name) {
    nombre = controles.at("nombre");
    certificadoVoluntarioCheckBox = static_cast<wxCheckBox*>(controles.at("certificadoVoluntarioCheckBox"));
    descripcionVoluntarioText = hijo(this, "descripcionVoluntarioText");
    descripcionVoluntario = controles.at("descripcionVoluntario");
    descripcionDetallada = controles.at("descripcionDetallada");
}

}  // namespace Tarvo::paneles::estandaresGestion::vistaDetalle
