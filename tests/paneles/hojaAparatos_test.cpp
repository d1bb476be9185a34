// The other-equipment page on the example project: its children and caption, the tree of the four category
// nodes with the records under them (order, texts, icons, what is left out), selection into the detail panel,
// and storing through the section's bar with the refusal.
#include "Tarvo/paneles/hojaAparatos.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "paneles/hojaAparatos_soporte.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/complemento.h"
#include "soporte/gui.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace ha = Tarvo::paneles::hojaAparatos;
using ha::HojaAparatos;
using pruebaSecciones::utf8;
using pruebaPaginas::hijos;
using Tarvo::estadoComun::vg;
using Tarvo::models::OtroEquipo;

// Each text is both the value stored in a record's `categoria` and the label of its node, so it
// must match the page's own exactly. They are in the order of the nodes and of the category list:
// kClima is 0 and kCarga is 3.
constexpr const char* kClima = "Otros sistemas de clima y ACS";
constexpr const char* kSistemas = "Sistemas y equipos";
constexpr const char* kProcesos = "Procesos propios del edificio";
constexpr const char* kCarga = "Puntos de carga";

class PaginaAparatos : public testing::Test {
protected:
    // The page reads the open project while it is built, so `ejemplo`, a member created before
    // SetUp runs, has to be ready by now.
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        hoja = crear();
        arbol = hoja->arbolOtrosEquipos;
    }
    void TearDown() override {
        // A frame is not deleted at once but when events are processed. Doing that here removes
        // the page while the example project is still open, since the members are destroyed after
        // TearDown.
        marco->Destroy();
        soporte::procesarEventos();
    }
    HojaAparatos* crear() {
        return new HojaAparatos(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaAparatos");
    }
    // The default project is evaluated at each call, so it is the one open at that moment.
    // Creating the record does not refresh the tree; a test has to call cargarArbol afterwards.
    std::shared_ptr<OtroEquipo> equipo(const std::string& nombre, const std::string& categoria,
                                       orm::Valor proyecto = orm::Valor(vg.proyecto)) {
        return orm::crear<OtroEquipo>({{"nombre", nombre}, {"categoria", categoria}, {"proyecto", proyecto}});
    }
    // An unknown name throws from at(), but the type is not checked: a text asked for by the name
    // of a choice would be misused silently.
    wxTextCtrl* campo(const char* nombre) { return static_cast<wxTextCtrl*>(hoja->vistaDetalle->controles.at(nombre)); }
    wxChoice* lista(const char* nombre) { return static_cast<wxChoice*>(hoja->vistaDetalle->controles.at(nombre)); }
    // Fills the whole form with valid values except those passed in, so an empty name leaves
    // exactly one field to refuse. Nothing is stored until a button is pressed.
    void rellenar(const std::string& nombre, int categoria) {
        campo("nombre")->SetValue(wxString::FromUTF8(nombre));
        soporte::elegirEnLista(lista("categoriaChoice"), categoria);
        campo("descripcion")->SetValue("Motor de 7,5 kW");
        soporte::elegirEnLista(lista("tipoEnergiaChoice"), 3);
        campo("consumoTotal")->SetValue("2100");
        campo("consumoUnitario")->SetValue("2100");
        campo("unidades")->SetValue("1");
    }
    // Only the direct children, in the order of the tree; the root gives the categories, not the
    // records below them.
    std::vector<std::string> textos(const wxTreeItemId& item) {
        std::vector<std::string> r;
        for (const wxTreeItemId& h : hijos(arbol, item)) r.push_back(utf8(arbol->GetItemText(h)));
        return r;
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaAparatos* hoja = nullptr;
    // Always the tree of `hoja`; a second page made with crear() does not change it.
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
};

TEST_F(PaginaAparatos, LaPaginaNuevaTieneSusCuatroHijosYSuRotulo) {
    EXPECT_EQ(hoja->nombre(), "CA - Otros equipos");
    EXPECT_EQ(hoja->parent, marco);
    EXPECT_EQ(arbol->GetId(), ha::wxID_PANEL1TREECTRL1());
    EXPECT_EQ(utf8(arbol->GetName()), "arbolOtrosEquipos");
    pruebaPaginas::comprobarHijos(arbol, hoja->franjaTitulo, hoja->vistaDetalle, hoja->barraAcciones, 150);
    EXPECT_EQ(hoja->vistaDetalle->parent, hoja);
    EXPECT_EQ(hoja->barraAcciones->parent, hoja);
    ASSERT_NE(hoja->barraAcciones->anadirBoton, nullptr);
    for (const char* control : {"nombre", "categoriaChoice", "descripcion", "tipoEnergiaChoice", "consumoTotal",
                                "consumoUnitario", "unidades"}) {
        SCOPED_TRACE(control);
        EXPECT_NE(hoja->vistaDetalle->controles.at(control)->GetToolTip(), nullptr);
    }
    EXPECT_EQ(utf8(campo("nombre")->GetToolTip()->GetTip()), "Nombre para el equipo");

    // A second page of the module uses the same tree id; each sees only its own tree.
    HojaAparatos* otra = crear();
    // The id belongs to the module and not to one page, so two pages open at once have trees with
    // equal ids.
    EXPECT_EQ(otra->arbolOtrosEquipos->GetId(), arbol->GetId());
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaAparatos.HojaAparatos"), nullptr);
}

TEST_F(PaginaAparatos, SinListaDeEquiposSoloLaRaiz) {
    EXPECT_FALSE(vg.proyecto->tieneAtributo("otrosEquipos"));   // the example's audit has none yet
    // The root has no children here, so the shared check leaves out whether it is expanded.
    pruebaPaginas::comprobarRaiz(arbol);
    EXPECT_TRUE(hijos(arbol, arbol->GetRootItem()).empty());
    EXPECT_TRUE(arbol->diccElementos.empty());
    // The root itself is in neither container, so both are empty although the tree has one item.
    EXPECT_TRUE(hoja->elementosArbol.empty());
}

TEST_F(PaginaAparatos, LaListaVaciaMuestraLasCuatroCategorias) {
    // An empty list and a missing one are different cases: the categories appear as soon as the
    // list exists, even without records.
    equipo("Pasajero", kClima)->delete_();   // the list now exists, and is empty
    ASSERT_TRUE(vg.proyecto->tieneAtributo("otrosEquipos"));
    // The page was built before the list existed and does not follow the change by itself.
    hoja->cargarArbol(arbol);
    pruebaPaginas::comprobarRaiz(arbol);
    const auto nodos = hijos(arbol, arbol->GetRootItem());
    ASSERT_EQ(nodos.size(), 4u);
    const char* claves[] = {kClima, kSistemas, kProcesos, kCarga};
    for (int i = 0; i < 4; ++i) {
        // The icons of the nodes start at 9 in the image list, one for each category: "Puntos de
        // carga", i = 3, has 12.
        pruebaPaginas::comprobarElemento(arbol, nodos[i], claves[i], 9 + i);
        EXPECT_TRUE(hijos(arbol, nodos[i]).empty());
    }
    // elementosArbol includes the category nodes, while diccElementos is keyed by the id of a
    // record and so holds none of them.
    EXPECT_EQ(hoja->elementosArbol, nodos);
    EXPECT_TRUE(arbol->diccElementos.empty());
}

TEST_F(PaginaAparatos, LosEquiposCuelganDeSuCategoriaPorOrdenDeId) {
    auto ascensor = equipo("Ascensor", kSistemas);
    auto recarga = equipo("Puntos de recarga del garaje", kCarga);
    auto depuradora = equipo("Depuradora de la piscina", kSistemas);
    auto split = equipo("Split del portal", kClima);
    auto repetido = equipo("Ascensor", kSistemas);   // the same name: its own item
    // This one and the next two must be left out, each for its own reason: no category, a category
    // that no node has, and another project although the category is a valid one.
    auto sinCategoria = equipo("Sin categoría", "");
    auto rara = equipo("Categoría rara", "Otra cosa");
    auto otroProyecto = orm::crear<Tarvo::models::Proyecto>();
    auto ajeno = equipo("De otro proyecto", kProcesos, orm::Valor(otroProyecto));
    // The project's list in another order than the ids: the tree follows the ids.
    auto lista = vg.proyecto->getLista("otrosEquipos");
    // Reverses the project's own list in place, so a tree built in list order would show the
    // second "Ascensor" and the pool's equipment the wrong way round.
    std::reverse(lista->begin(), lista->end());
    hoja->cargarArbol(arbol);

    const auto nodos = hijos(arbol, arbol->GetRootItem());
    ASSERT_EQ(nodos.size(), 4u);
    EXPECT_EQ(textos(nodos[0]), std::vector<std::string>{"Split del portal"});
    EXPECT_EQ(textos(nodos[1]), (std::vector<std::string>{"Ascensor", "Depuradora de la piscina", "Ascensor"}));
    EXPECT_TRUE(textos(nodos[2]).empty());
    EXPECT_EQ(textos(nodos[3]), std::vector<std::string>{"Puntos de recarga del garaje"});
    EXPECT_TRUE(arbol->IsExpanded(nodos[1]));

    const struct {
        std::shared_ptr<OtroEquipo> equipo;
        int icono;
    } mostrados[] = {{split, 1}, {ascensor, 2}, {depuradora, 2}, {repetido, 2}, {recarga, 4}};
    // Five of the eight records are shown. The two with the same name count separately, because
    // the key is the id. The expected icons follow the category's position plus one: 1 for
    // climate, 2 for systems, 4 for charging points.
    ASSERT_EQ(arbol->diccElementos.size(), std::size(mostrados));
    for (const auto& m : mostrados)
        pruebaPaginas::comprobarElemento(arbol, arbol->diccElementos.at(m.equipo->getEntero("id")),
                                         m.equipo->getTexto("nombre"), m.icono);
    for (const auto& fuera : {sinCategoria, rara, ajeno})
        EXPECT_EQ(arbol->diccElementos.count(fuera->getEntero("id")), 0u) << fuera->getTexto("nombre");
    // Each node, then the records under it.
    const std::vector<wxTreeItemId> esperados = {
        nodos[0], arbol->diccElementos.at(split->getEntero("id")),
        nodos[1], arbol->diccElementos.at(ascensor->getEntero("id")),
        arbol->diccElementos.at(depuradora->getEntero("id")), arbol->diccElementos.at(repetido->getEntero("id")),
        nodos[2], nodos[3], arbol->diccElementos.at(recarga->getEntero("id"))};
    // Nine entries, four nodes and five records, in the order in which they are seen from top to
    // bottom. A node without records, such as nodos[2], still takes its place.
    EXPECT_EQ(hoja->elementosArbol, esperados);

    // A rebuild after a deletion leaves no trace of the deleted record.
    depuradora->delete_();
    hoja->cargarArbol(arbol);
    // One record fewer than before: 5 - 1 = 4 in the dictionary and 4 nodes + 4 records = 8 in the
    // list.
    EXPECT_EQ(arbol->diccElementos.size(), 4u);
    EXPECT_EQ(hoja->elementosArbol.size(), 8u);
    // The nodes are fetched again because the rebuild replaced the items, and the ids in `nodos`
    // belong to the old ones.
    EXPECT_EQ(textos(hijos(arbol, arbol->GetRootItem())[1]), (std::vector<std::string>{"Ascensor", "Ascensor"}));
}

TEST_F(PaginaAparatos, UnaCategoriaDesconocidaNoLlevaIcono) {
    equipo("Ascensor", kSistemas);
    hoja->cargarArbol(arbol);
    // Called directly with an empty third argument, for which there is no icon; the item is still
    // added, after the four categories, with -1 as its image.
    hoja->anadirHijo(arbol->GetRootItem(), arbol, {}, "Sin icono");
    const auto nodos = hijos(arbol, arbol->GetRootItem());
    ASSERT_EQ(nodos.size(), 5u);
    EXPECT_EQ(arbol->GetItemImage(nodos[4]), -1);
    EXPECT_EQ(utf8(arbol->GetItemText(nodos[4])), "Sin icono");
}

TEST_F(PaginaAparatos, LosIconosSiguenElOrdenFijo) {
    // The tree uses the very list that the page holds, not a copy, so the page has to keep it for
    // as long as the tree draws from it.
    EXPECT_EQ(arbol->GetImageList(), hoja->iconosArbol.get());
    // Items refer to their icon by its position: 0 is the root, 1 to 4 are used for records and 9
    // to 12 for the category nodes. A file inserted in the middle would shift the icons after it
    // without any error.
    pruebaPaginas::comprobarIconos(
        *hoja->iconosArbol,
        {"edificioObjeto.ico", "otrosEquipos/mixto3.ico", "otrosEquipos/electrodomesticos.png",
         "otrosEquipos/tratamientoAgua.png", "otrosEquipos/elevador.png", "otrosEquipos/edificio.png",
         "otrosEquipos/consumo.png", "otrosEquipos/parking.png", "otrosEquipos/vending.png", "otrosEquipos/verde.png",
         "otrosEquipos/rojo.png", "otrosEquipos/azul.png", "otrosEquipos/naranja.png"});
}

TEST_F(PaginaAparatos, ElegirUnEquipoLoCargaYLaRaizOUnaCategoriaVacianElPanel) {
    auto ascensor = equipo("Ascensor", kSistemas);
    ascensor->set("descripcion", "Ascensor de 6 personas");
    hoja->cargarArbol(arbol);
    const wxTreeItemId item = arbol->diccElementos.at(ascensor->getEntero("id"));
    soporte::seleccionarElemento(arbol, item);
    EXPECT_EQ(utf8(campo("nombre")->GetValue()), "Ascensor");
    EXPECT_EQ(utf8(campo("descripcion")->GetValue()), "Ascensor de 6 personas");
    // Index 1 is the second category, kSistemas: the stored text has to be turned back into a
    // position in the list.
    EXPECT_EQ(lista("categoriaChoice")->GetSelection(), 1);

    // A category node has no record behind it, so choosing it must clear what the previous item
    // loaded instead of leaving it on show.
    soporte::seleccionarElemento(arbol, hijos(arbol, arbol->GetRootItem())[1]);   // its category node
    EXPECT_EQ(utf8(campo("nombre")->GetValue()), "");
    EXPECT_EQ(lista("categoriaChoice")->GetSelection(), wxNOT_FOUND);

    soporte::seleccionarElemento(arbol, item);
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    EXPECT_EQ(utf8(campo("nombre")->GetValue()), "");

    // A record deleted since the last rebuild: its item hands over nothing.
    soporte::seleccionarElemento(arbol, item);
    ascensor->delete_();
    // The selection goes to the root first so that choosing the item again is a real change. The
    // tree is not rebuilt, so the item is still there although its record is gone.
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    soporte::seleccionarElemento(arbol, item);
    EXPECT_EQ(utf8(campo("nombre")->GetValue()), "");
    // The deleted record is passed over silently: the panel is emptied and no message appears.
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PaginaAparatos, LaBarraAnadeYModificaYElRechazoNoCreaNada) {
    rellenar("", 1);
    soporte::pulsarBoton(hoja->barraAcciones->anadirBoton);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se puede añadir el equipo. Necesita revisar los siguientes campos:\n   - nombre: Introduzca un nombre");
    // The refusal comes before any record is created: not even the empty list exists, which would
    // have brought the four categories into the tree.
    EXPECT_FALSE(vg.proyecto->tieneAtributo("otrosEquipos"));
    EXPECT_TRUE(hijos(arbol, arbol->GetRootItem()).empty());

    rellenar("Ascensor", 1);
    soporte::pulsarBoton(hoja->barraAcciones->anadirBoton);
    // The count is still the one of the earlier refusal. If the add is refused as well, the
    // failure prints the text of that message.
    ASSERT_EQ(avisos.vistos().size(), 1u) << avisos.vistos().back().texto;
    const auto equipos = vg.proyecto->listaDe<OtroEquipo>("otrosEquipos");
    ASSERT_EQ(equipos.size(), 1u);
    EXPECT_EQ(equipos[0]->getTexto("categoria"), kSistemas);
    EXPECT_EQ(equipos[0]->getDecimal("consumoTotal"), 2100.0);
    // cargarArbol is not called here: storing through the bar has to rebuild the tree by itself.
    const auto nodos = hijos(arbol, arbol->GetRootItem());
    ASSERT_EQ(nodos.size(), 4u);
    EXPECT_EQ(textos(nodos[1]), std::vector<std::string>{"Ascensor"});

    // Modify: the selected record takes the form, and moves to its new category.
    soporte::seleccionarElemento(arbol, arbol->diccElementos.at(equipos[0]->getEntero("id")));
    soporte::enfocar(arbol);
    campo("nombre")->SetValue("Ascensor principal");
    soporte::elegirEnLista(lista("categoriaChoice"), 3);
    soporte::pulsarBoton(hoja->barraAcciones->modificarBoton);
    EXPECT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(equipos[0]->getTexto("nombre"), "Ascensor principal");
    // Index 3 in the list is kCarga, the fourth node. The old node is checked too, since an item
    // left behind there would show the record twice.
    EXPECT_EQ(textos(hijos(arbol, arbol->GetRootItem())[3]), std::vector<std::string>{"Ascensor principal"});
    EXPECT_TRUE(textos(hijos(arbol, arbol->GetRootItem())[1]).empty());

    // The refusal of a modify names the action "modificar" and changes nothing.
    campo("descripcion")->SetValue("");
    // Called directly with the record, so the outcome does not depend on the selection. The other
    // fields keep their values from the modify above, which is why only the description is listed.
    hoja->cogerDatosDelPanel("modificarBoton", equipos[0]);
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[1].texto,
              "No se puede modificar el equipo. Necesita revisar los siguientes campos:\n   - descripcion: "
              "Introduzca la descripción");
    // The description is still the one that rellenar gave, so the check runs before anything is
    // written to the record.
    EXPECT_EQ(equipos[0]->getTexto("descripcion"), "Motor de 7,5 kW");
}

// A plain TEST, because the fixture would open the example project.
TEST(PaginaAparatosSinAuditoria, NoSeConstruyeSinProyectoAbierto) {
    // `vg` is shared by the whole process, so this also catches a project left open by an earlier
    // test, which would make the rest meaningless.
    ASSERT_EQ(Tarvo::estadoComun::vg.proyecto, nullptr);
    wxFrame* marco = pruebaSecciones::crearMarco();
    EXPECT_THROW(new HojaAparatos(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hoja"),
                 std::runtime_error);
    // The exception leaves the constructor after the window may already have joined its parent.
    // The frame must not keep a half-built child, since it would delete it again when it is
    // destroyed.
    EXPECT_TRUE(marco->GetChildren().empty());
    marco->Destroy();
    soporte::procesarEventos();
}

}  // namespace
