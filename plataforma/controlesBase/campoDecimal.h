// A number field: a CampoTexto whose value is the number its text denotes, checked against optional bounds.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "plataforma/controlesBase/campoTexto.h"

namespace Tarvo::controlesBase::campoDecimal {

// The value of a field: none (empty text), an integer, a decimal, or the text itself (UTF-8) when it is
// no number.
using ValorCampo = std::variant<std::monostate, long long, double, std::string>;

// Optional bounds of the value: mayorQ (>), mayorOIgualQ (>=), menorOIgualQ (<=).
struct Limites {
    std::optional<double> mayorQ;
    std::optional<double> mayorOIgualQ;
    std::optional<double> menorOIgualQ;
};

// A field's value as a number: numbers as they are, a text read as a typed number; nothing otherwise.
std::optional<double> numeroDe(const ValorCampo& valor);

class CampoDecimal : public campoTexto::CampoTexto {
public:
    CampoDecimal(wxWindow* parent, wxWindowID id, const wxString& name, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0, const wxString& value = wxString(),
                 bool puedeSerVacio = false, const wxString& mensajeError = Tarvo::rotulosIdioma::rotuloAnfitrion("Introduzca un número"),
                 const Limites& limites = {});

    // Text to value. Here: blanks around are ignored; the empty text gives none; a number as typed
    // (optional sign, digits with at most one decimal point or, in its place, one decimal comma, optional
    // exponent) gives a decimal; anything else gives the text unchanged. Subclasses replace it.
    virtual ValorCampo convertirEnTipoAdecuado(const wxString& value) const;

    // The field's value, convertirEnTipoAdecuado of its text. It hides wxTextCtrl::GetValue() on purpose
    // (the text stays available as wxTextCtrl::GetValue()); SetValue still takes the text.
    ValorCampo GetValue();

    // None: puedeSerVacio; a number: within the bounds; a text: false.
    bool esCorrecto() const override;

    std::optional<double> mayorQ;
    std::optional<double> mayorOIgualQ;
    std::optional<double> menorOIgualQ;
};

}  // namespace Tarvo::controlesBase::campoDecimal
