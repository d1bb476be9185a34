// The integer field (installation years): a CampoDecimal whose text converts to a whole number.
#pragma once

#include "plataforma/controlesBase/campoDecimal.h"

namespace Tarvo::controlesBase::campoEntero {

class CampoEntero : public campoDecimal::CampoDecimal {
public:
    using CampoDecimal::CampoDecimal;

    // The empty text gives none; every "," becomes "."; a base-10 integer (optional sign, blanks around)
    // gives that integer; anything else, or a number too large for 64 bits, gives the text after the
    // comma replacement. A decimal is never cut down to an integer.
    campoDecimal::ValorCampo convertirEnTipoAdecuado(const wxString& value) const override;
};

}  // namespace Tarvo::controlesBase::campoEntero
