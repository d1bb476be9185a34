// The improvement-measures panel inside the real measures page, opened by the stand-in host's plug-in menu on
// the example project: a host measure shown from the tree, its factor stored with the section's bar, the
// refresh of the measure sets through the page's parent chain up to the host's menu, and the type list as
// other equipment comes in while the page stands behind another.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/hojaPropuestas.h"
#include "Tarvo/paneles/medidasMejora/vistaDetalle.h"
#include "paneles/secciones_soporte.h"
#include "paneles/ventanaAnfitrion_soporte.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "plataforma/vadro/menuTarvo.h"
#include "soporte/gui.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::estadoComun::vg;
using Tarvo::models::MedidaMejora;
using Tarvo::paneles::hojaPropuestas::HojaPropuestas;
using pruebaSecciones::hijoConTexto;
using pruebaSecciones::utf8;

constexpr const char* kConjunto1 = "Aislamiento térmico de fachadas y cubierta (SATE)";

// The measures page of the audit the host's menu has opened.
class PanelMedidasEnElAnfitrion : public testing::Test {
protected:
    void SetUp() override {
        ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
        ASSERT_EQ(ventana->menu().ultimoError(), "");
        hoja = ventana.pagina<HojaPropuestas>();
        ASSERT_NE(hoja, nullptr);
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    pruebaSecciones::VentanaAnfitrion ventana{ejemplo, {"Tarvo.arranque", "Tarvo.paneles.hojaPropuestas"}};
    HojaPropuestas* hoja = nullptr;
};

TEST_F(PanelMedidasEnElAnfitrion, MuestraGuardaElFactorYActualizaDesdeElAnfitrion) {
    auto* panel = hoja->vistaDetalle;
    EXPECT_EQ(panel->parent, hoja);
    EXPECT_EQ(&anfitrion::menuPorCadena(panel, 3), &ventana->menu());

    // A host measure from the tree: only its factor is editable, the saving shown follows the factor.
    soporte::seleccionarElemento(hoja->arbolMedidasMejora, hijoConTexto(hoja->arbolMedidasMejora, kConjunto1));
    EXPECT_EQ(utf8(panel->nombre->GetValue()), kConjunto1);
    EXPECT_FALSE(panel->nombre->IsEnabled());
    EXPECT_TRUE(panel->factorAjuste->IsEnabled());
    EXPECT_EQ(utf8(panel->energia->wxTextCtrl::GetValue()), "15617.65");
    soporte::escribirTexto(panel->factorAjuste, "0.9");
    EXPECT_EQ(utf8(panel->energia->wxTextCtrl::GetValue()), "14055.89");

    // First opened, the measure already shows its set's description, locked as at every later opening.
    EXPECT_EQ(utf8(panel->caracteristicas->GetValue()).rfind("Sistema de aislamiento térmico por el exterior", 0), 0u);
    EXPECT_FALSE(panel->caracteristicas->IsEnabled());

    // Stored with the bar: a measure without description takes the one the auditor writes.
    MedidaMejora::meta().objects().get({{"proyecto", vg.proyecto}, {"nombre", kConjunto1}})->set("caracteristicas", "");
    soporte::seleccionarElemento(hoja->arbolMedidasMejora, hoja->arbolMedidasMejora->GetRootItem());
    soporte::seleccionarElemento(hoja->arbolMedidasMejora, hijoConTexto(hoja->arbolMedidasMejora, kConjunto1));
    soporte::escribirTexto(panel->factorAjuste, "0.9");
    EXPECT_TRUE(panel->caracteristicas->IsEnabled());
    panel->caracteristicas->SetValue("SATE de 8 cm");
    soporte::pulsarBoton(hoja->barraAcciones->modificarBoton);
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;
    auto medida = std::dynamic_pointer_cast<MedidaMejora>(
        MedidaMejora::meta().objects().get({{"proyecto", vg.proyecto}, {"nombre", kConjunto1}}));
    ASSERT_NE(medida, nullptr);
    EXPECT_DOUBLE_EQ(medida->getDecimal("factorAjuste"), 0.9);
    EXPECT_DOUBLE_EQ(medida->getDecimal("energiaAhorrada"), 15617.65);  // before the factor
    EXPECT_EQ(medida->getTexto("caracteristicas"), "SATE de 8 cm");
    // Shown again, the description is the host measure's own and locked.
    soporte::seleccionarElemento(hoja->arbolMedidasMejora, hoja->arbolMedidasMejora->GetRootItem());
    soporte::seleccionarElemento(hoja->arbolMedidasMejora, hijoConTexto(hoja->arbolMedidasMejora, kConjunto1));
    EXPECT_EQ(utf8(panel->caracteristicas->GetValue()), "SATE de 8 cm");
    EXPECT_EQ(utf8(panel->energia->wxTextCtrl::GetValue()), "14055.89");
    EXPECT_FALSE(panel->caracteristicas->IsEnabled());

    const auto proyectoAntes = vg.proyecto;
    const std::size_t llamadasAntes = ventana->menu().llamadas().size();
    soporte::pulsarBoton(panel->actualizarButton);
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;
    EXPECT_EQ(ventana->menu().ultimoError(), "");
    EXPECT_EQ(vg.panelSeleccionado, std::optional<std::string>("mejoras"));
    EXPECT_NE(vg.proyecto, proyectoAntes);
    const auto& llamadas = ventana->menu().llamadas();
    ASSERT_EQ(llamadas.size(), llamadasAntes + 2);
    EXPECT_EQ(llamadas[llamadasAntes].que, "cerrar");
    EXPECT_EQ(llamadas[llamadasAntes + 1].que, "abrir");
    EXPECT_TRUE(llamadas[llamadasAntes + 1].eventoNulo);
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 1);

    // The old page is off the notebook but alive until the host destroys it; the new one is on show.
    EXPECT_EQ(ventana->notebook()->FindPage(hoja), wxNOT_FOUND);
    EXPECT_EQ(utf8(panel->GetName()), "vistaDetalle");
    HojaPropuestas* nueva = ventana.pagina<HojaPropuestas>();
    ASSERT_NE(nueva, nullptr);
    EXPECT_NE(nueva, hoja);
    EXPECT_EQ(ventana->notebook()->GetCurrentPage(), nueva);
    ventana->menu().destruirPaginasCerradas();
    EXPECT_EQ(pruebaSecciones::textosHijos(nueva->arbolMedidasMejora).size(),
              vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size());
}

// The first other equipment of the audit is stored while the measures page stands behind another one: once the
// page is brought up its type choice offers "Otros equipos" first, without a tree selection, and the type
// already chosen for the measure being written stays chosen.
TEST_F(PanelMedidasEnElAnfitrion, LaListaDeTiposSigueAlPrimerOtroEquipoEnCuantoSeMuestra) {
    auto* tipos = hoja->vistaDetalle->tipoChoice;
    auto etiquetas = [tipos] {
        std::vector<std::string> r;
        for (unsigned i = 0; i < tipos->GetCount(); ++i) r.push_back(utf8(tipos->GetString(i)));
        return r;
    };
    wxNotebook* cuaderno = ventana->notebook();
    cuaderno->SetSelection(static_cast<size_t>(cuaderno->FindPage(hoja)));
    soporte::procesarEventos();
    ASSERT_EQ(etiquetas(), (std::vector<std::string>{"Movilidad", "Otra iluminación", "Otras renovables",
                                                    "Sistema de control"}));
    soporte::elegirEnLista(tipos, 3);

    cuaderno->SetSelection(0);  // the host's page "Edificio"
    soporte::procesarEventos();
    orm::crear<Tarvo::models::OtroEquipo>({{"nombre", "Ascensor"}, {"proyecto", orm::Valor(vg.proyecto)}});
    cuaderno->SetSelection(static_cast<size_t>(cuaderno->FindPage(hoja)));
    soporte::procesarEventos();
    EXPECT_EQ(etiquetas(), (std::vector<std::string>{"Otros equipos", "Movilidad", "Otra iluminación",
                                                    "Otras renovables", "Sistema de control"}));
    EXPECT_EQ(utf8(tipos->wxChoice::GetStringSelection()), "Sistema de control");
    EXPECT_TRUE(avisos.vistos().empty());
}

}  // namespace
