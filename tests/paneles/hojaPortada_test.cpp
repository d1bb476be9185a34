// The general-data page on the example project: its children and caption, the tree of the project's
// general-data records labelled with their building codes, the one-record rule on the bar's add button,
// selection into the form, the course of a first add and a modify through the bar, and the refusal.
#include "Tarvo/paneles/hojaPortada.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/datosGenerales/vistaDetalle.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/secciones/datosGenerales/barraAcciones.h"
#include "soporte/gui.h"

namespace {

namespace hp = Tarvo::paneles::hojaPortada;
using hp::HojaPortada;
using pruebaSecciones::textosHijos;
using pruebaSecciones::utf8;
using Tarvo::estadoComun::vg;
using Tarvo::models::DatosGenerales;

// Fixture that builds the page in a fresh frame for each test. The tests look at the page, its
// tree and the project's records, and reload the tree themselves after changing records behind the
// page's back.
class PaginaPortada : public testing::Test {
protected:
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        construir();
    }
    void TearDown() override {
        // Destroy() on a frame only queues the deletion, so the events are processed here to have
        // the windows go while the example project and the notice recorder still exist.
        marco->Destroy();
        soporte::procesarEventos();
    }
    // The frame owns the page as its child window, so the raw pointers kept here are not deleted
    // by the fixture; arbol is a shortcut to the page's own tree.
    void construir() {
        hoja = new HojaPortada(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaPortada");
        arbol = hoja->arbolDatosGenerales;
    }
    // Makes a record directly in the model, past the form and its checks. Setting "proyecto" is
    // what brings it into the list that registros() reads; the tree does not show it until
    // cargarArbol runs.
    std::shared_ptr<DatosGenerales> nuevo(const std::string& codigo) {
        auto r = std::dynamic_pointer_cast<DatosGenerales>(DatosGenerales::meta().crear());
        r->set("codigoIdentificador", codigo);
        r->set("proyecto", vg.proyecto);
        return r;
    }
    // Returns a vector of its own, so a test can delete records while looping over the result.
    std::vector<std::shared_ptr<DatosGenerales>> registros() const {
        return vg.proyecto->listaDe<DatosGenerales>("datosGenerales");
    }

    // Declared first so that the project is open before anything else in the fixture exists and
    // closes after all of it.
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaPortada* hoja = nullptr;
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
};

TEST_F(PaginaPortada, LaPaginaNuevaTieneSusCuatroHijosYSuRotulo) {
    EXPECT_EQ(hoja->nombre(), "CA - Datos generales");
    EXPECT_EQ(hoja->parent, marco);
    EXPECT_EQ(arbol->GetId(), hp::wxID_PANEL1TREECTRL1());
    // The rectangles fit the 1000 × 700 page: the right column starts at 230 and is 770 wide (230
    // + 770 = 1000), the title ends where the detail panel starts (8 + 75 = 83), and the bar ends
    // at the bottom (600 + 100 = 700).
    EXPECT_EQ(arbol->GetRect(), wxRect(0, 8, 216, 584));
    EXPECT_EQ(hoja->vistaDetalle->GetRect(), wxRect(230, 83, 770, 500));
    EXPECT_EQ(hoja->vistaDetalle->parent, hoja);
    EXPECT_EQ(hoja->barraAcciones->GetRect(), wxRect(230, 600, 770, 100));
    EXPECT_EQ(hoja->barraAcciones->parent, hoja);
    // This page's bar has no delete button, so the pointer is null and must not be used without a
    // check.
    EXPECT_EQ(hoja->barraAcciones->borrarBoton, nullptr);
    EXPECT_EQ(hoja->franjaTitulo->GetRect(), wxRect(230, 8, 770, 75));
    ASSERT_NE(hoja->vistaDetalle->codigoIdentificador->GetToolTip(), nullptr);
    EXPECT_EQ(utf8(hoja->vistaDetalle->codigoIdentificador->GetToolTip()->GetTip()),
              "Código identificador del edificio propio de la organización");
    EXPECT_NE(hoja->vistaDetalle->textoDatosGenerales->GetToolTip(), nullptr);
    EXPECT_EQ(hoja->vistaDetalle->textoDatosGeneralesSistemas->GetToolTip(), nullptr);
    EXPECT_EQ(hoja->iconosArbol->GetImageCount(), 2);
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaPortada.HojaPortada"), nullptr);
}

TEST_F(PaginaPortada, ElArbolYLaReglaDeUnRegistro) {
    auto* anadir = hoja->barraAcciones->anadirBoton;
    // No list: the root alone, the button as the bar made it.
    ASSERT_FALSE(vg.proyecto->tieneAtributo("datosGenerales"));
    EXPECT_EQ(utf8(arbol->GetItemText(arbol->GetRootItem())), "Edificio Objeto");
    EXPECT_EQ(arbol->GetChildrenCount(arbol->GetRootItem()), 0u);
    EXPECT_TRUE(anadir->IsEnabled());
    // With no list in the project a reload leaves the button alone: it is disabled by hand first
    // and stays so. In the last case below, where the records existed and were deleted, the reload
    // does enable it.
    anadir->Disable();
    hoja->cargarArbol(arbol);
    EXPECT_FALSE(anadir->IsEnabled());

    // Codes shown exactly as stored, a single blank and the empty text included.
    const struct {
        std::vector<std::string> codigos;
        bool habilitado;
    } casos[] = {{{"ED-0042"}, false}, {{" ", ""}, false}, {{}, true}};
    for (const auto& caso : casos) {
        for (const auto& r : registros()) r->delete_();
        for (const auto& c : caso.codigos) nuevo(c);
        // The button starts in the opposite state, so the expected one can only come from
        // cargarArbol: for "ED-0042" it is enabled here and must end up disabled.
        anadir->Enable(!caso.habilitado);
        hoja->cargarArbol(arbol);
        EXPECT_EQ(textosHijos(arbol), caso.codigos);
        EXPECT_EQ(anadir->IsEnabled(), caso.habilitado);
        // The sizes have to match before the loop indexes elementosArbol and registros() by the
        // same position.
        ASSERT_EQ(hoja->elementosArbol.size(), caso.codigos.size());
        for (std::size_t i = 0; i < caso.codigos.size(); ++i) {
            const wxTreeItemId item = hoja->elementosArbol[i];
            // diccElementos is keyed by record id and elementosArbol follows the order of the
            // project's list, so both must lead to the same tree item.
            EXPECT_EQ(arbol->diccElementos.at(registros()[i]->getEntero("id")), item);
            EXPECT_EQ(arbol->GetItemTextColour(item), wxColour(0, 64, 128));
            EXPECT_TRUE(arbol->IsBold(item));
            EXPECT_EQ(arbol->GetItemImage(item), 1);
        }
    }
}

TEST_F(PaginaPortada, ElegirCargaCadaRegistroYLaRaizVaciaElFormulario) {
    auto primero = nuevo("ED-1");
    primero->set("antecedentes", "Auditoría de 2026");
    auto segundo = nuevo("ED-2");
    segundo->set("conclusiones", "Cambiar la caldera");
    hoja->cargarArbol(arbol);
    auto* vista = hoja->vistaDetalle;
    // Each record fills a different long text besides its code, which shows that the form takes
    // its values from the record chosen.
    soporte::seleccionarElemento(arbol, hoja->elementosArbol[0]);
    EXPECT_EQ(utf8(vista->codigoIdentificador->GetValue()), "ED-1");
    EXPECT_EQ(utf8(vista->textoIntroduccionAntecedentes->GetValue()), "Auditoría de 2026");
    soporte::seleccionarElemento(arbol, hoja->elementosArbol[1]);
    EXPECT_EQ(utf8(vista->codigoIdentificador->GetValue()), "ED-2");
    EXPECT_EQ(utf8(vista->textoConclusionesConsideraciones->GetValue()), "Cambiar la caldera");
    // The form still holds the second record here, so the empty fields prove that choosing the
    // root clears them.
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    EXPECT_EQ(vista->codigoIdentificador->GetValue(), "");
    EXPECT_EQ(vista->textoConclusionesConsideraciones->GetValue(), "");
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PaginaPortada, ElPrimerAltaYDespuesSoloModificar) {
    auto* vista = hoja->vistaDetalle;
    soporte::escribirTexto(vista->codigoIdentificador, "ALM-12");
    soporte::escribirTexto(vista->textoDatosGenerales, "Bloque de 12 viviendas");
    soporte::pulsarBoton(hoja->barraAcciones->anadirBoton);
    // A refusal would leave no record; reporting its text first makes the failure of the next
    // check understandable.
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;
    ASSERT_EQ(registros().size(), 1u);
    auto registro = registros()[0];
    EXPECT_EQ(registro->getTexto("codigoIdentificador"), "ALM-12");
    EXPECT_EQ(registro->getTexto("datosGenerales"), "Bloque de 12 viviendas");
    EXPECT_EQ(textosHijos(arbol), std::vector<std::string>{"ALM-12"});
    EXPECT_FALSE(hoja->barraAcciones->anadirBoton->IsEnabled());

    // Choose first, type afterwards: selecting an item loads its record into the form and would
    // overwrite the new code.
    soporte::seleccionarElemento(arbol, hoja->elementosArbol[0]);
    soporte::escribirTexto(vista->codigoIdentificador, "ALM-12B");
    soporte::pulsarBoton(hoja->barraAcciones->modificarBoton);
    EXPECT_TRUE(avisos.vistos().empty());
    ASSERT_EQ(registros().size(), 1u);
    // registro was taken before the change, so the new code in it shows that the same record was
    // modified and not replaced by another.
    EXPECT_EQ(registro->getTexto("codigoIdentificador"), "ALM-12B");
    EXPECT_EQ(textosHijos(arbol), std::vector<std::string>{"ALM-12B"});
    EXPECT_FALSE(hoja->barraAcciones->anadirBoton->IsEnabled());
}

TEST_F(PaginaPortada, ElRechazoDejaArbolYBotonComoEstaban) {
    auto existente = nuevo("ED-9");
    hoja->cargarArbol(arbol);
    soporte::escribirTexto(hoja->vistaDetalle->codigoIdentificador, "");
    // Called directly because the single record has already disabled the add button, so a press
    // could not reach this check.
    hoja->cogerDatosDelPanel("anadirBoton");
    hoja->cogerDatosDelPanel("modificarBoton", existente);
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se puede añadir el equipo. Necesita revisar los siguientes campos:\n   - codigoIdentificador: "
              "Introduzca un código identificador del edificio");
    // rfind with position 0 succeeds only at the start of the text, which makes this a "begins
    // with" test.
    EXPECT_EQ(avisos.vistos()[1].texto.rfind("No se puede modificar el equipo.", 0), 0u);
    ASSERT_EQ(registros().size(), 1u);
    // The refused modify has not touched the record: the empty code of the form was stopped before
    // being written.
    EXPECT_EQ(existente->getTexto("codigoIdentificador"), "ED-9");
    EXPECT_FALSE(hoja->barraAcciones->anadirBoton->IsEnabled());
}

}  // namespace
