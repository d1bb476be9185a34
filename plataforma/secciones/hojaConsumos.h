// The stand-in energy-consumption page (sibling section): the supplies of the open audit under "Edificio
// Objeto", the section's real detail panel (Tarvo.paneles.consumoEnergetico.vistaDetalle) and its add,
// modify and delete bar. Loading the module registers "Tarvo.paneles.hojaConsumos.HojaConsumos" with the host.
// Here also the page shape both sibling pages share: the stand-in page with a section's real panel.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/consumoEnergetico/vistaDetalle.h"
#include "plataforma/secciones/hojaSencilla.h"

namespace vadro::secciones::hojaConsumos {

// A stand-in section page whose detail panel is the section's real one: `Panel` offers the section
// protocol (cargarDatos, comprobarDatos, cogerDatos over the section's records) and is built as the real
// pages build it, at (230, 83), 770 × 500, named "vistaDetalle". The plain-field panel of HojaSencilla is
// not kept: the section description has no fields, and the tree's selection goes to `panel`.
template <class Panel>
class HojaConPanel : public hojaSencilla::HojaSencilla {
public:
    // The tooltip table finds controls by window name, while the real panels name their input fields by
    // their display names: the controls listed here take the table's names while the tips are set.
    using Renombres = std::vector<std::pair<const char*, wxWindow*>>;

    HojaConPanel(const hojaSencilla::Seccion& seccion, void (*tips)(wxWindow*), const std::string& nombreArbol,
                 wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name)
        : HojaSencilla(seccion, nombreArbol, parent, id, pos, size, style, name), seccion_(seccion), tips_(tips) {
        arbol_->Unbind(wxEVT_TREE_SEL_CHANGED, &HojaSencilla::OnArbol, static_cast<HojaSencilla*>(this),
                       arbol_->GetId());
        vistaDetalle->Destroy();
        vistaDetalle = nullptr;
        panel = new Panel(this, wxID_ANY, wxPoint(230, 83), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
        arbol_->Bind(wxEVT_TREE_SEL_CHANGED, &HojaConPanel::OnArbolSeccion, this, arbol_->GetId());
    }
    ~HojaConPanel() override {
        if (arbol_) arbol_->Unbind(wxEVT_TREE_SEL_CHANGED, &HojaConPanel::OnArbolSeccion, this, arbol_->GetId());
    }

    void cargarArbol(Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol) override {
        reconstruyendo_ = true;
        struct Fin {
            bool& bandera;
            ~Fin() { bandera = false; }
        } fin{reconstruyendo_};
        HojaSencilla::cargarArbol(arbol);
    }

    void cogerDatosDelPanel(const std::string& accion,
                            const std::shared_ptr<hojaSencilla::orm::Model>& instancia = nullptr) override {
        const auto [datosCorrectos, mensajeError] = panel->comprobarDatos(accion);
        if (datosCorrectos) panel->cogerDatos(accion, instancia);
        else Tarvo::paneles::instalacionesTermicas::barraAcciones::mostrarRechazo(accion, mensajeError);
    }

    void OnArbolSeccion(wxTreeEvent&) {
        if (reconstruyendo_) return;
        Tarvo::paneles::instalacionesTermicas::barraAcciones::protegerManejador(
            "No se ha podido mostrar el elemento.", [this] {
                const wxTreeItemId elemento = arbol_->GetSelection();
                std::shared_ptr<hojaSencilla::orm::Model> instancia;
                for (const auto& [clave, item] : arbol_->diccElementos)
                    if (elemento.IsOk() && item == elemento)
                        instancia = seccion_.clase().objects().get(
                            {{"proyecto", Tarvo::estadoComun::vg.proyecto}, {"id", clave}});
                panel->cargarDatos(instancia);
            });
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

    const hojaSencilla::Seccion& seccion_;
    void (*tips_)(wxWindow*);
    bool reconstruyendo_ = false;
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
