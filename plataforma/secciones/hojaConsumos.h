// The stand-in energy-consumption page (sibling section): the supplies of the open audit under "Edificio
// Objeto", the section's real detail panel (Tarvo.paneles.consumoEnergetico.vistaDetalle) and its add,
// modify and delete bar. Loading the module registers "Tarvo.paneles.hojaConsumos.HojaConsumos" with the host.
// Here also the page shape both sibling pages share: the stand-in page with a section's real panel.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/consumoEnergetico/vistaDetalle.h"
#include "plataforma/secciones/hojaSencilla.h"

namespace vadro::secciones::hojaConsumos {

// A stand-in section page whose detail panel is the section's real one: `Panel` offers the section
// protocol (cargarDatos, comprobarDatos, cogerDatos over the section's records) and is built where the
// record pages build theirs, named "vistaDetalle". The plain-field panel of HojaSencilla is not kept: the
// section description has no fields, and the tree's selection goes to `panel`.
template <class Panel>
class HojaConPanel : public hojaSencilla::HojaSencilla {
public:
    // The tooltip table finds controls by window name, while the real panels name their input fields by
    // their display names: the controls listed here take the table's names while the tips are set.
    using Renombres = std::vector<std::pair<const char*, wxWindow*>>;

    HojaConPanel(const hojaSencilla::Seccion& seccion, void (*tips)(wxWindow*), const std::string& nombreArbol,
                 wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name)
        : HojaSencilla(seccion, nombreArbol, parent, id, pos, size, style, name), tips_(tips) {
        vistaDetalle->Destroy();
        vistaDetalle = nullptr;
        panel = crearVista<Panel>();
        panel->MoveBeforeInTabOrder(barraAcciones);  // tree, form, then the buttons, as where the form stood
    }

    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<hojaSencilla::orm::Model>& instancia = nullptr) override {
        panel->guardar(accion, instancia);
    }

    Panel* panel = nullptr;

protected:
    // Sets the section's tooltips on the panel (call once the panel is built).
    void ponerTips(const Renombres& renombres) {
        std::vector<wxString> nombres;
        for (const auto& [nombreTabla, control] : renombres) {
            nombres.push_back(control->GetName());
            control->SetName(nombreTabla);
        }
        try {
            tips_(panel);
        } catch (...) {
            restaurar(renombres, nombres);
            throw;
        }
        restaurar(renombres, nombres);
    }

private:
    static void restaurar(const Renombres& renombres, const std::vector<wxString>& nombres) {
        for (std::size_t i = 0; i < renombres.size(); ++i) renombres[i].second->SetName(nombres[i]);
    }

    void mostrarRegistro(const std::shared_ptr<hojaSencilla::orm::Model>& instancia) override {
        panel->cargarDatos(instancia);
    }

    void (*tips_)(wxWindow*);
};

// The section as the page builds it.
const hojaSencilla::Seccion& seccion();

class HojaConsumos : public HojaConPanel<Tarvo::paneles::consumoEnergetico::vistaDetalle::VistaDetalle> {
public:
    HojaConsumos(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);

    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbolConsumo;
};

}  // namespace vadro::secciones::hojaConsumos
