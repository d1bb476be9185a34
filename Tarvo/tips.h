// The help texts (tooltips) of the input controls of each section's detail panel. A section page calls
// its function right after building its detail panel. The panel's controls are found by their window
// names (the name given when the control is created), searched among the panel's descendants.
#pragma once

#include <stdexcept>
#include <string>

class wxWindow;

namespace Tarvo::tips {

// A listed control is missing from the panel: names the control. The controls of the earlier rows
// keep their new tooltips; the later rows are left as they were.
class ControlAusente : public std::runtime_error {
public:
    explicit ControlAusente(const std::string& atributo);
    const std::string& atributo() const { return atributo_; }

private:
    std::string atributo_;
};

// Each sets, in a fixed order, the translated tooltip of each named control of `self`.
void tipsOtrosEquipos(wxWindow* self);
void tipsInstalacionesTermicas(wxWindow* self);
void tipsEstandaresGestion(wxWindow* self);
void tipsMovilidad(wxWindow* self);
void tipsRenovable(wxWindow* self);
void tipsIluminacion(wxWindow* self);
void tipsDatosGenerales(wxWindow* self);
void tipsMejoras(wxWindow* self);
void tipsConsumos(wxWindow* self);

}  // namespace Tarvo::tips
