// The improvement-measures page on the example project: its children, caption and tooltips, the tree of the
// host's measures and the auditor's own with the icon of each kind, selection into the measure panel, storing
// through the section's bar with the refusal, and the bar's delete that keeps the host's measures.
#include "Tarvo/paneles/hojaPropuestas.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/avisoSiNo.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/medidasMejora/vistaDetalle.h"
#include "paneles/hojaAparatos_soporte.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "soporte/gui.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace hp = Tarvo::paneles::hojaPropuestas;
using hp::HojaPropuestas;
using pruebaSecciones::textosHijos;
using pruebaSecciones::utf8;
using pruebaPaginas::hijos;
using Tarvo::estadoComun::vg;
using Tarvo::models::MedidaMejora;

// The host's improvement sets of the example, in the order of the project's list.
const std::vector<std::string> kConjuntos = {
    "Aislamiento térmico de fachadas y cubierta (SATE)", "Sustitución de caldera por bomba de calor aerotérmica",
    "Aislamiento de la cubierta", "Sustitución de ventanas", "Renovación de la instalación solar térmica",
    "Alumbrado LED de las zonas comunes", "Rehabilitación integral del edificio"};

// Fixture with the page in a fresh frame over the example project. Measures are made straight in
// the model or through the bar, and the tests then compare the project's list, the tree and the
// recorded notices.
class PaginaPropuestas : public testing::Test {
protected:
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        hoja = new HojaPropuestas(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaPropuestas");
        arbol = hoja->arbolMedidasMejora;
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // Makes a measure of the auditor's own, linked to the project but not yet shown in the tree; a
    // test calls cargarArbol before looking for its item.
    std::shared_ptr<MedidaMejora> medida(const std::string& nombre, const std::string& tipo,
                                         const std::string& categoria = "") {
        return orm::crear<MedidaMejora>(
            {{"nombre", nombre}, {"tipo", tipo}, {"categoria", categoria}, {"proyecto", vg.proyecto}});
    }
    // Searches the project's current list on each call and gives the first match, so of two
    // measures with one name it finds the earlier. Null means that no measure has the name, which
    // is how the delete test proves a removal.
    std::shared_ptr<MedidaMejora> medidaLlamada(const std::string& nombre) {
        for (const auto& m : vg.proyecto->listaDe<MedidaMejora>("medidasMejora"))
            if (m->getTexto("nombre") == nombre) return m;
        return nullptr;
    }
    // Presses "Borrar"; a confirmation is answered "Aceptar". Answers how many were asked.
    int borrar() {
        // The answer has to be in place before the press, since a modal dialog would block the
        // button's handler. The cast relies on the yes/no box being the only dialog that reaches
        // this point; plain notices go to avisos and are not counted, as the refused delete shows
        // with 0.
        soporte::ModalContestado respuesta([](wxDialog& d) {
            soporte::pulsarBoton(static_cast<Tarvo::paneles::avisoSiNo::Dialog1&>(d).botonAceptar);
        });
        soporte::pulsarBoton(hoja->barraAcciones->borrarBoton);
        return respuesta.vistos();
    }

    // Declared first, so the project outlives the recorder declared after it; the windows are
    // already gone by then, destroyed in TearDown.
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaPropuestas* hoja = nullptr;
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
};

TEST_F(PaginaPropuestas, LaPaginaNuevaTieneSusCuatroHijosYSuRotulo) {
    EXPECT_EQ(hoja->nombre(), "CA - Medidas de mejora");
    EXPECT_EQ(hoja->parent, marco);
    EXPECT_EQ(arbol->GetId(), hp::wxID_PANEL1TREECTRL1());
    EXPECT_EQ(utf8(arbol->GetName()), "arbolMedidasMejora");
    pruebaPaginas::comprobarHijos(arbol, hoja->franjaTitulo, hoja->vistaDetalle, hoja->barraAcciones, 100);
    // The panel's logical owner is the page, and through it the window the page was built under.
    EXPECT_EQ(hoja->vistaDetalle->parent, hoja);
    EXPECT_EQ(hoja->barraAcciones->parent, hoja);
    // The help texts are on the panel's controls, which keep their own window names.
    const auto* panel = hoja->vistaDetalle;
    // The controls are of different classes, so the table holds them as wxWindow, which is enough
    // to read a tooltip.
    const struct {
        wxWindow* control;
        const char* ayuda;
    } ayudas[] = {{panel->nombre, "Nombre para la mejora"},
                  {panel->tipoChoice, "Tipo de medida"},
                  {panel->caracteristicas, "Características detalladas de la mejora"},
                  {panel->otrosDatos, "Información adicional de la mejora"},
                  {panel->coste, "Coste de la mejora"},
                  {panel->vidaUtil, "Vida útil de la mejora"},
                  {panel->energia, "kWh de energia ahorrada con la medida de mejora"},
                  {panel->incrementoConsumo, "kWh consumidos de más debido a la mejora"}};
    for (const auto& a : ayudas) {
        SCOPED_TRACE(a.ayuda);
        // Stops the test on a control without help, because the next line dereferences the
        // tooltip.
        ASSERT_NE(a.control->GetToolTip(), nullptr);
        EXPECT_EQ(utf8(a.control->GetToolTip()->GetTip()), a.ayuda);
    }
    // These window names differ from the member names, and the refusal text checked further down
    // calls this field "Nombre", so replacing them with the member names would show.
    EXPECT_EQ(utf8(panel->nombre->GetName()), "Nombre");
    EXPECT_EQ(utf8(panel->caracteristicas->GetName()), "Descripcion");
    // A control with no help text keeps no tooltip at all, not an empty one.
    EXPECT_EQ(panel->factorAjuste->GetToolTip(), nullptr);
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaPropuestas.HojaPropuestas"), nullptr);
}

TEST_F(PaginaPropuestas, LasMedidasDelAnfitrionLlevanSuLogoEnElOrdenDeLaLista) {
    pruebaPaginas::comprobarRaiz(arbol);
    EXPECT_EQ(textosHijos(arbol), kConjuntos);
    ASSERT_EQ(hoja->elementosArbol.size(), kConjuntos.size());
    ASSERT_EQ(arbol->diccElementos.size(), kConjuntos.size());
    // elementosArbol must list the root's children in the order in which the tree shows them,
    // since other tests reach an item by its position.
    EXPECT_EQ(hijos(arbol, arbol->GetRootItem()), hoja->elementosArbol);
    for (const std::string& nombre : kConjuntos) {
        auto m = medidaLlamada(nombre);
        ASSERT_NE(m, nullptr) << nombre;
        // Goes from the name to the record, from its id to the item, and back to the item's text,
        // so a crossed pair in diccElementos would be caught. Icon 1 is the one all the host's
        // measures carry.
        pruebaPaginas::comprobarElemento(arbol, arbol->diccElementos.at(m->getEntero("id")), nombre, 1);
    }
}

// For "Otros equipos" the category picks the icon, from 2 to 5; for the other types in the table
// the type alone does, with the category left empty. "Cargador rápido" in "Puntos de carga" gets
// 5, for instance, while "Movilidad" gets 9 by itself.
TEST_F(PaginaPropuestas, CadaClaseDeMedidaConSuIcono) {
    const struct {
        const char* nombre;
        const char* tipo;
        const char* categoria;
        int icono;
    } casos[] = {
        {"Bomba de calor de la piscina", "Otros equipos", "Otros sistemas de clima y ACS", 2},
        {"Variador de frecuencia en la depuradora", "Otros equipos", "Sistemas y equipos", 3},
        {"Recuperación de agua", "Otros equipos", "Procesos propios del edificio", 4},
        {"Cargador rápido", "Otros equipos", "Puntos de carga", 5},
        {"LED en el aparcamiento", "Otra iluminación", "", 7},
        {"Ampliación de la fotovoltaica", "Otras renovables", "", 8},
        {"Furgoneta eléctrica de mantenimiento", "Movilidad", "", 9},
        {"Programación horaria del alumbrado", "Sistema de control", "", 10},
        {"LED en el aparcamiento", "Otra iluminación", "", 7},   // the same name: its own item
    };
    std::vector<std::shared_ptr<MedidaMejora>> medidas;
    // Created in table order, so medidas[i] is the record of casos[i] in the loop below.
    for (const auto& c : casos) medidas.push_back(medida(c.nombre, c.tipo, c.categoria));
    hoja->cargarArbol(arbol);
    hoja->cargarArbol(arbol);   // twice: nothing doubled

    // 7 measures of the host plus 9 from the table make 16.
    const std::size_t total = kConjuntos.size() + std::size(casos);
    ASSERT_EQ(hoja->elementosArbol.size(), total);
    // Two of the measures share a name and yet both count here, because the map goes by record id
    // and not by text.
    ASSERT_EQ(arbol->diccElementos.size(), total);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const wxTreeItemId item = arbol->diccElementos.at(medidas[i]->getEntero("id"));
        // The auditor's own measures come after the host's, in order of creation: the first case
        // is item 7 and the last is item 15.
        EXPECT_EQ(item, hoja->elementosArbol[kConjuntos.size() + i]);
        pruebaPaginas::comprobarElemento(arbol, item, casos[i].nombre, casos[i].icono);
    }
    // Icon 6 is in the list but none of these measures uses it. It still has to hold its place, or
    // the icons from 7 on would shift.
    for (const wxTreeItemId& item : hoja->elementosArbol) EXPECT_NE(arbol->GetItemImage(item), 6);
}

TEST_F(PaginaPropuestas, LosIconosSiguenElOrdenFijo) {
    // The page keeps the image list in a smart pointer and the tree only refers to it.
    // SetImageList leaves ownership with the caller, whereas AssignImageList would have the list
    // deleted twice.
    EXPECT_EQ(arbol->GetImageList(), hoja->iconosArbol.get());
    // The position in this list is the number that the other tests compare: "logoVadro.ico" is 1,
    // "instalacionesTermicas/iluminacion.ico" is 7 and "otrosEquipos/ofimatica.png" is 10.
    // Inserting or reordering an entry changes the icon of every kind after it.
    pruebaPaginas::comprobarIconos(
        *hoja->iconosArbol,
        {"edificioObjeto.ico", "logoVadro.ico", "otrosEquipos/mixto3.ico", "otrosEquipos/electrodomesticos.png",
         "otrosEquipos/tratamientoAgua.png", "otrosEquipos/elevador.png",
         "instalacionesTermicas/calefaccionRefrigeracionAguaCaliente.ico", "instalacionesTermicas/iluminacion.ico",
         "instalacionesTermicas/contribuciones.ico", "movilidad/coche.png", "otrosEquipos/ofimatica.png"});
}

TEST_F(PaginaPropuestas, ElegirUnaMedidaLaMuestraYLaRaizVaciaElPanel) {
    const std::string nombre = kConjuntos[1];
    // Finds the item by the record's id, so the test does not depend on where the measure stands
    // in the tree.
    const wxTreeItemId item = arbol->diccElementos.at(medidaLlamada(nombre)->getEntero("id"));
    soporte::seleccionarElemento(arbol, item);
    EXPECT_EQ(utf8(hoja->vistaDetalle->nombre->GetValue()), nombre);
    // The panel shows the chosen measure at this point, so the empty name afterwards is the work
    // of selecting the root.
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    EXPECT_EQ(utf8(hoja->vistaDetalle->nombre->GetValue()), "");
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PaginaPropuestas, LaBarraAnadeLaMedidaYElRechazoNoCreaNada) {
    // Counted beforehand because the example project already brings measures of its own.
    const std::size_t antes = vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size();
    soporte::pulsarBoton(hoja->barraAcciones->anadirBoton);   // an empty form
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    const std::string& texto = avisos.vistos()[0].texto;
    // Only the start is fixed: the heading and the name as the first field complained of. The
    // complaints about the other fields follow it and are printed if the comparison fails.
    EXPECT_EQ(texto.rfind("No se puede añadir el equipo. Necesita revisar los siguientes campos:\n   - Nombre: ", 0),
              0u)
        << texto;
    EXPECT_EQ(vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size(), antes);

    // otrosDatos and incrementoConsumo are left as they are and the add still succeeds, so the
    // form does not demand that they be filled in.
    auto* panel = hoja->vistaDetalle;
    panel->nombre->SetValue("LED en el aparcamiento");
    soporte::elegirEnLista(panel->tipoChoice, 1);   // "Otra iluminación"
    panel->caracteristicas->SetValue(wxString::FromUTF8("Sustitución de 30 tubos fluorescentes por LED"));
    panel->energia->SetValue("1971");
    panel->factorAjuste->SetValue("1");
    panel->coste->SetValue("2400");
    panel->vidaUtil->SetValue("15");
    soporte::pulsarBoton(hoja->barraAcciones->anadirBoton);
    // The single notice is still the earlier refusal; a second one would mean that the filled form
    // was refused too, and its text is printed.
    ASSERT_EQ(avisos.vistos().size(), 1u) << avisos.vistos().back().texto;
    auto nueva = medidaLlamada("LED en el aparcamiento");
    ASSERT_NE(nueva, nullptr);
    EXPECT_EQ(nueva->getTexto("tipo"), "Otra iluminación");
    // The press alone has reloaded the tree, with the new measure last and with the icon of "Otra
    // iluminación".
    EXPECT_EQ(textosHijos(arbol).back(), "LED en el aparcamiento");
    EXPECT_EQ(arbol->GetItemImage(hoja->elementosArbol.back()), 7);
}

TEST_F(PaginaPropuestas, BorrarQuitaLasPropiasYGuardaLasDelAnfitrion) {
    auto propia = medida("Programación horaria del alumbrado", "Sistema de control");
    // Without this reload diccElementos would have no entry for the new measure and at() would
    // throw further down.
    hoja->cargarArbol(arbol);
    const std::size_t antes = vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size();

    soporte::seleccionarElemento(arbol, arbol->diccElementos.at(medidaLlamada(kConjuntos[0])->getEntero("id")));
    // Zero confirmations: a measure of the host is refused with a notice before any question is
    // asked.
    EXPECT_EQ(borrar(), 0);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "Las medidas de mejora del certificado no se pueden borrar desde la auditoría.");
    EXPECT_EQ(vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size(), antes);

    soporte::seleccionarElemento(arbol, arbol->diccElementos.at(propia->getEntero("id")));
    // The auditor's own measure goes after one confirmation, answered by the helper.
    EXPECT_EQ(borrar(), 1);
    EXPECT_EQ(vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size(), antes - 1);
    EXPECT_EQ(medidaLlamada("Programación horaria del alumbrado"), nullptr);
    // No cargarArbol is called here: the delete itself refreshes the tree, which is back to the
    // host's measures in their order.
    EXPECT_EQ(textosHijos(arbol), kConjuntos);
    // Still only the notice from the refused delete, so the successful one adds none.
    EXPECT_EQ(avisos.vistos().size(), 1u);
}

}  // namespace
