/*
 * Turns a field's text into a typed value and judges that value against the bounds. GetValue and
 * esCorrecto both go through the virtual convertirEnTipoAdecuado, so a subclass that replaces the
 * conversion changes what is returned and what is checked together. Nothing is cached: each call
 * reads the control's current text.
 */
#include "plataforma/controlesBase/campoDecimal.h"

#include "Tarvo/librerias/numeros.h"

namespace Tarvo::controlesBase::campoDecimal {

CampoDecimal::CampoDecimal(wxWindow* parent, wxWindowID id, const wxString& name, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& value, bool puedeSerVacio_,
                           const wxString& mensajeError_, const Limites& limites)
    : CampoTexto(parent, id, name, pos, size, style, value, puedeSerVacio_, mensajeError_),
      mayorQ(limites.mayorQ),
      mayorOIgualQ(limites.mayorOIgualQ),
      menorOIgualQ(limites.menorOIgualQ) {}

ValorCampo CampoDecimal::convertirEnTipoAdecuado(const wxString& value) const {
    wxString recortado = value;
    recortado.Trim(true).Trim(false);
    if (recortado.empty()) return std::monostate{};
    if (auto numero = librerias::numeros::leerNumeroEscrito(recortado.utf8_string())) return *numero;
    // The untrimmed text goes back, so the caller gets exactly what was typed.
    return value.utf8_string();
}

ValorCampo CampoDecimal::GetValue() { return convertirEnTipoAdecuado(wxTextCtrl::GetValue()); }

std::optional<double> numeroDe(const ValorCampo& valor) {
    if (const double* d = std::get_if<double>(&valor)) return *d;
    if (const long long* n = std::get_if<long long>(&valor)) return static_cast<double>(*n);
    if (const std::string* s = std::get_if<std::string>(&valor)) return librerias::numeros::leerNumeroEscrito(*s);
    // Only the empty value reaches this point.
    return std::nullopt;
}

bool CampoDecimal::esCorrecto() const {
    ValorCampo valor = convertirEnTipoAdecuado(wxTextCtrl::GetValue());
    if (std::holds_alternative<std::monostate>(valor)) return puedeSerVacio;
    if (std::holds_alternative<std::string>(valor)) return false;
    double x = std::holds_alternative<long long>(valor) ? static_cast<double>(std::get<long long>(valor))
                                                        : std::get<double>(valor);
    // The negated comparisons make a NaN fail whichever bound is set. With mayorQ at 0 the value 0
    // fails; with mayorOIgualQ at 0 it passes.
    if (mayorQ && !(x > *mayorQ)) return false;
    if (mayorOIgualQ && !(x >= *mayorOIgualQ)) return false;
    if (menorOIgualQ && !(x <= *menorOIgualQ)) return false;
    return true;
}

}  // namespace Tarvo::controlesBase::campoDecimal
