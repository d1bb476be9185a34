#include "plataforma/controlesBase/campoDecimal.h"

#include <cctype>

#include "Tarvo/librerias/numeros.h"

namespace Tarvo::controlesBase::campoDecimal {
namespace {

// Optional sign, digits with at most one '.', at least one digit, optional exponent.
bool esNumeroC(const std::string& t) {
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    bool cifras = false, punto = false;
    for (; i < n; ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) cifras = true;
        else if (t[i] == '.' && !punto) punto = true;
        else break;
    }
    if (!cifras) return false;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t inicio = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        if (i == inicio) return false;
    }
    return i == n;
}

}  // namespace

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
    std::string texto = recortado.utf8_string();
    if (esNumeroC(texto)) {
        if (auto numero = librerias::numeros::leerDecimal(texto)) return *numero;
    }
    return value.utf8_string();
}

ValorCampo CampoDecimal::GetValue() { return convertirEnTipoAdecuado(wxTextCtrl::GetValue()); }

bool CampoDecimal::esCorrecto() const {
    ValorCampo valor = convertirEnTipoAdecuado(wxTextCtrl::GetValue());
    if (std::holds_alternative<std::monostate>(valor)) return puedeSerVacio;
    if (std::holds_alternative<std::string>(valor)) return false;
    double x = std::holds_alternative<long long>(valor) ? static_cast<double>(std::get<long long>(valor))
                                                        : std::get<double>(valor);
    if (mayorQ && !(x > *mayorQ)) return false;
    if (mayorOIgualQ && !(x >= *mayorOIgualQ)) return false;
    if (menorOIgualQ && !(x <= *menorOIgualQ)) return false;
    return true;
}

}  // namespace Tarvo::controlesBase::campoDecimal
