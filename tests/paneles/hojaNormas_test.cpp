// The management-standards page on the example project: its children, the tree of the project's record
// under the building, the one-record rule on the bar's add button, selection into the form with the
// voluntary-certificate description shown or hidden after the form's check box, storing through the bar
// and the refusal of a form that fails its checks.
#include "Tarvo/paneles/hojaNormas.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/secciones/estandaresGestion/barraAcciones.h"
#include "plataforma/secciones/estandaresGestion/vistaDetalle.h"
#include "soporte/gui.h"

namespace {

namespace hn = Tarvo::paneles::hojaNormas;
using hn::HojaNormas;
using pruebaSecciones::hijoConTexto;
using pruebaSecciones::textosHijos;
using pruebaSecciones::utf8;
using Tarvo::estadoComun::vg;
using Tarvo::models::EstandaresGestion;

// Runs a real management-standards page in a test frame and follows the project's records through
// tree, form and bar. Records are made with nuevo and shown by cargarArbol, or stored by the bar,
// which reloads the tree itself. Each load also sets the add button from the project's list:
// enabled when the list is empty, disabled from one record on, and left alone when the project has
// no list. Selecting an item fills the form and shows or hides the certificate description with
// its label.
class PaginaNormas : public testing::Test {
protected:
    // The frame is made once for each test, while the page has its own builder so that a test can
    // replace it on the same frame.
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        construir();
    }
    // wx deletes the frame later, during event processing, and the page with it, so none of the
    // pointers is freed here.
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // Overwrites hoja and arbol. An earlier page must be destroyed by the caller first, and
    // pointers taken from its form or bar are then no longer valid.
    void construir() {
        hoja = new HojaNormas(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaNormas");
        arbol = hoja->arbolEstandaresGestion;
    }
    // Writes straight to the project and so is not held back by the one-record rule, which acts on
    // the button; the tests use this to reach two records.
    std::shared_ptr<EstandaresGestion> nuevo(const std::string& nombre, bool certificado) {
        auto r = std::dynamic_pointer_cast<EstandaresGestion>(EstandaresGestion::meta().crear());
        r->set("nombre", nombre);
        r->set("checkCertificadoVoluntario", certificado);
        r->set("proyecto", vg.proyecto);
        return r;
    }
    // Gives null for a window that is not a text control. Callers use the result at once, so only
    // the form's text fields may be passed.
    wxTextCtrl* campo(wxWindow* w) { return dynamic_cast<wxTextCtrl*>(w); }
    // Builds a new vector on each call, so the deletion loop below does not disturb its own
    // iteration.
    std::vector<std::shared_ptr<EstandaresGestion>> registros() const {
        return vg.proyecto->listaDe<EstandaresGestion>("estandaresGestion");
    }

    // Opened before SetUp builds a page and closed after the windows are gone, since TearDown runs
    // before the members are destroyed.
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaNormas* hoja = nullptr;
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
};

TEST_F(PaginaNormas, LaPaginaNuevaTieneSusCuatroHijosYSuRotulo) {
    EXPECT_EQ(hoja->nombre(), "CA - Estándares de Gestión");
    EXPECT_EQ(hoja->parent, marco);
    EXPECT_EQ(arbol->GetId(), hn::wxID_PANEL1TREECTRL1());
    // The tree takes the left 216 pixels. The title, form and bar share the column from 230 to
    // 1000, with the form starting at 8 + 75 = 83, right under the title.
    EXPECT_EQ(arbol->GetRect(), wxRect(0, 8, 216, 584));
    EXPECT_EQ(hoja->vistaDetalle->GetRect(), wxRect(230, 83, 770, 500));
    EXPECT_EQ(hoja->vistaDetalle->parent, hoja);
    EXPECT_EQ(hoja->barraAcciones->GetRect(), wxRect(230, 600, 770, 100));
    EXPECT_EQ(hoja->barraAcciones->parent, hoja);
    EXPECT_EQ(hoja->franjaTitulo->GetRect(), wxRect(230, 8, 770, 75));
    // Fatal, because the next check reads the text through this pointer.
    ASSERT_NE(hoja->vistaDetalle->descripcionVoluntario->GetToolTip(), nullptr);
    EXPECT_EQ(utf8(hoja->vistaDetalle->descripcionVoluntario->GetToolTip()->GetTip()),
              "Indique la norma o el certificado.");
    ASSERT_NE(hoja->vistaDetalle->descripcionDetallada->GetToolTip(), nullptr);
    EXPECT_EQ(utf8(hoja->vistaDetalle->descripcionDetallada->GetToolTip()->GetTip()),
              "Indique una descripción detallada de los estándares de gestión implementados.");
    EXPECT_EQ(hoja->iconosArbol->GetImageCount(), 2);
    EXPECT_EQ(arbol->GetImageList(), hoja->iconosArbol.get());
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaNormas.HojaNormas"), nullptr);
}

TEST_F(PaginaNormas, SinListaSoloLaRaizYElBotonNoSeToca) {
    ASSERT_FALSE(vg.proyecto->tieneAtributo("estandaresGestion"));
    const wxTreeItemId raiz = arbol->GetRootItem();
    EXPECT_EQ(utf8(arbol->GetItemText(raiz)), "Edificio Objeto");
    EXPECT_EQ(arbol->GetItemTextColour(raiz), wxColour("black"));
    EXPECT_TRUE(arbol->IsBold(raiz));
    EXPECT_EQ(arbol->GetItemImage(raiz), 0);
    EXPECT_EQ(arbol->GetChildrenCount(raiz), 0u);  // (a root without children does not show as expanded)
    EXPECT_TRUE(arbol->diccElementos.empty());
    EXPECT_TRUE(hoja->elementosArbol.empty());
    auto* anadir = hoja->barraAcciones->anadirBoton;
    EXPECT_TRUE(anadir->IsEnabled());
    // With no list the load must leave the button as it finds it. It was enabled after
    // construction, so it is disabled by hand and must still be disabled after another load.
    anadir->Disable();
    hoja->cargarArbol(arbol);
    EXPECT_FALSE(anadir->IsEnabled());
}

TEST_F(PaginaNormas, LaReglaDeUnRegistroSigueALaListaEnCadaCarga) {
    auto* anadir = hoja->barraAcciones->anadirBoton;
    // The empty case comes last on purpose: by then the list exists and has been emptied, which
    // enables the button, unlike the missing list that leaves it untouched.
    const struct {
        int registros;
        bool habilitado;
    } casos[] = {{1, false}, {2, false}, {0, true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.registros);
        for (const auto& r : registros()) r->delete_();
        for (int i = 0; i < caso.registros; ++i) nuevo("Norma " + std::to_string(i + 1), false);
        ASSERT_TRUE(vg.proyecto->tieneAtributo("estandaresGestion"));
        // Puts the button in the opposite state first, so the load itself has to change it. With
        // one record it starts enabled and must end disabled.
        anadir->Enable(!caso.habilitado);
        hoja->cargarArbol(arbol);
        EXPECT_EQ(anadir->IsEnabled(), caso.habilitado);
        // A root without children does not count as expanded, so the case with 0 records expects
        // false.
        EXPECT_EQ(arbol->IsExpanded(arbol->GetRootItem()), caso.registros > 0);
        // Fatal, because the items are read by index below.
        ASSERT_EQ(hoja->elementosArbol.size(), static_cast<std::size_t>(caso.registros));
        EXPECT_EQ(arbol->diccElementos.size(), static_cast<std::size_t>(caso.registros));
        for (int i = 0; i < caso.registros; ++i) {
            const wxTreeItemId item = hoja->elementosArbol[i];
            EXPECT_EQ(utf8(arbol->GetItemText(item)), "Norma " + std::to_string(i + 1));
            EXPECT_EQ(arbol->GetItemTextColour(item), wxColour(0, 64, 128));
            EXPECT_TRUE(arbol->IsBold(item));
            EXPECT_EQ(arbol->GetItemImage(item), 1);
            // The record at position i of the list must lead to the item at position i of the
            // tree.
            EXPECT_EQ(arbol->diccElementos.at(registros()[i]->getEntero("id")), item);
        }
    }
    // A page built on a project that already holds its record starts with the button disabled.
    nuevo("Plan de gestión", false);
    // The old page goes before the new one is built on the same frame; anadir pointed into it and
    // is not used again, so the check reads the button through hoja.
    hoja->Destroy();
    construir();
    EXPECT_FALSE(hoja->barraAcciones->anadirBoton->IsEnabled());
}

TEST_F(PaginaNormas, ElegirMuestraElRegistroYLaDescripcionSegunLaCasilla) {
    // Only this record has the certificate flag and a description, so moving between the two items
    // must change both the text fields and their visibility.
    auto con = nuevo("Con certificado", true);
    con->set("descripcionVoluntario", "BREEAM Muy bueno");
    nuevo("Sin certificado", false);
    hoja->cargarArbol(arbol);
    auto* vista = hoja->vistaDetalle;
    soporte::seleccionarElemento(arbol, hijoConTexto(arbol, "Con certificado"));
    EXPECT_EQ(utf8(campo(vista->nombre)->GetValue()), "Con certificado");
    EXPECT_TRUE(vista->certificadoVoluntarioCheckBox->IsChecked());
    EXPECT_EQ(utf8(campo(vista->descripcionVoluntario)->GetValue()), "BREEAM Muy bueno");
    EXPECT_TRUE(vista->descripcionVoluntario->IsShown());
    EXPECT_TRUE(vista->descripcionVoluntarioText->IsShown());

    // The flag of this record is false, so loading it hides the field and its label together.
    soporte::seleccionarElemento(arbol, hijoConTexto(arbol, "Sin certificado"));
    EXPECT_FALSE(vista->descripcionVoluntario->IsShown());
    EXPECT_FALSE(vista->descripcionVoluntarioText->IsShown());
    // Ticking the box by hand leaves the pair as it is; the root clears the form, unticked.
    vista->certificadoVoluntarioCheckBox->SetValue(true);
    EXPECT_FALSE(vista->descripcionVoluntario->IsShown());
    // Selecting the first record again must bring the description back, so hiding it is not a
    // one-way step.
    soporte::seleccionarElemento(arbol, hijoConTexto(arbol, "Con certificado"));
    EXPECT_TRUE(vista->descripcionVoluntario->IsShown());
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    EXPECT_EQ(campo(vista->nombre)->GetValue(), "");
    EXPECT_FALSE(vista->certificadoVoluntarioCheckBox->IsChecked());
    EXPECT_FALSE(vista->descripcionVoluntario->IsShown());
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PaginaNormas, LaBarraAnadeUnaVezYDespuesModifica) {
    auto* vista = hoja->vistaDetalle;
    soporte::escribirTexto(campo(vista->nombre), wxString::FromUTF8("Gestión certificada"));
    // The flag and the description are stored as two separate attributes, and both are checked on
    // the record below.
    vista->certificadoVoluntarioCheckBox->SetValue(true);
    soporte::escribirTexto(campo(vista->descripcionVoluntario), "LEED Oro");
    soporte::pulsarBoton(hoja->barraAcciones->anadirBoton);
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;
    ASSERT_EQ(registros().size(), 1u);
    // Kept for the second half: the modified text is read through this same object, so modify must
    // update it and not store another.
    auto registro = registros()[0];
    EXPECT_EQ(registro->getTexto("nombre"), "Gestión certificada");
    EXPECT_TRUE(registro->getBool("checkCertificadoVoluntario"));
    EXPECT_EQ(registro->getTexto("descripcionVoluntario"), "LEED Oro");
    EXPECT_EQ(textosHijos(arbol), std::vector<std::string>{"Gestión certificada"});
    // The add has reloaded the tree, the list now holds one record, and the rule has disabled the
    // button that was just pressed.
    EXPECT_FALSE(hoja->barraAcciones->anadirBoton->IsEnabled());

    soporte::seleccionarElemento(arbol, hijoConTexto(arbol, "Gestión certificada"));
    soporte::escribirTexto(campo(vista->descripcionDetallada), "Contadores por planta");
    soporte::pulsarBoton(hoja->barraAcciones->modificarBoton);
    EXPECT_TRUE(avisos.vistos().empty());
    EXPECT_EQ(registros().size(), 1u);
    EXPECT_EQ(registro->getTexto("descripcionDetallada"), "Contadores por planta");
    // Modify reloads the tree as well; it finds one record again, so the button must not come
    // back.
    EXPECT_FALSE(hoja->barraAcciones->anadirBoton->IsEnabled());
}

TEST_F(PaginaNormas, ElRechazoNombraLaAccionYNoGuardaNada) {
    auto* anadir = hoja->barraAcciones->anadirBoton;
    // Disabled beforehand to show that a refused form does not change the button.
    anadir->Disable();
    // The form is untouched and its name empty, so both calls fail the same check. No record is
    // passed, and the empty action is worded as a modify.
    hoja->cogerDatosDelPanel("anadirBoton");
    hoja->cogerDatosDelPanel("");
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se puede añadir el equipo. Necesita revisar los siguientes campos:\n   - nombre: Introduzca un "
              "nombre");
    // rfind with position 0 can only match at the start, so a result of 0 means that the text
    // begins with these words.
    EXPECT_EQ(avisos.vistos()[1].texto.rfind("No se puede modificar el equipo.", 0), 0u);
    // The attribute appears with the first linked record, so its absence proves that nothing was
    // created, not even for a moment.
    EXPECT_FALSE(vg.proyecto->tieneAtributo("estandaresGestion"));
    EXPECT_FALSE(anadir->IsEnabled());
}

}  // namespace
