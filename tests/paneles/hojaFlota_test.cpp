// The mobility page on the example project: its children and caption, the tree of the vehicles with the icon
// of each class, selection into the detail panel and storing through the section's bar.
#include "Tarvo/paneles/hojaFlota.h"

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
namespace hf = Tarvo::paneles::hojaFlota;
using hf::HojaFlota;
using pruebaSecciones::textosHijos;
using pruebaSecciones::utf8;
using pruebaPaginas::hijos;
using Tarvo::estadoComun::vg;
using Tarvo::models::Vehiculo;

// Drives a real mobility page inside a test frame and compares its tree, form and bar with the
// vehicle list of the shared project. Tests either create vehicles directly on vg.proyecto and
// call cargarArbol, or fill the form by control name and press a button of the bar, which stores
// the vehicle and reloads the tree. Both routes end in the same two indexes: elementosArbol, in
// list order, and diccElementos, keyed by record id. Notices are collected in avisos, so a refusal
// can be checked as text.
class PaginaFlota : public testing::Test {
protected:
    // The members are constructed before SetUp runs, so the example project is already open when
    // the page's constructor reads it.
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        hoja = new HojaFlota(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaFlota");
        arbol = hoja->arbolMovilidad;
    }
    // Destroying a top-level wx window is deferred, so the pending events are processed before the
    // next test starts. The page is a child of the frame and goes with it.
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // Setting "proyecto" is what puts the vehicle into the project's "vehiculos" list. The tree
    // knows nothing of it until cargarArbol runs.
    std::shared_ptr<Vehiculo> vehiculo(const std::string& nombre, const std::string& clase) {
        return orm::crear<Vehiculo>({{"nombre", nombre}, {"clase", clase}, {"proyecto", vg.proyecto}});
    }
    // The cast is not checked at run time: the name must belong to a text control, and the choices
    // go through lista. An unknown name makes at() throw.
    wxTextCtrl* campo(const char* nombre) { return static_cast<wxTextCtrl*>(hoja->vistaDetalle->controles.at(nombre)); }
    wxChoice* lista(const char* nombre) { return static_cast<wxChoice*>(hoja->vistaDetalle->controles.at(nombre)); }

    // Declared first, so the project is opened before the page exists and closed after avisos is
    // gone. The raw pointers below own nothing; wx deletes the windows.
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaFlota* hoja = nullptr;
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
};

TEST_F(PaginaFlota, LaPaginaNuevaTieneSusCuatroHijosYSuRotulo) {
    EXPECT_EQ(hoja->nombre(), "CA - Movilidad");
    EXPECT_EQ(hoja->parent, marco);
    EXPECT_EQ(arbol->GetId(), hf::wxID_PANEL1TREECTRL1());
    EXPECT_EQ(utf8(arbol->GetName()), "arbolMovilidad");
    pruebaPaginas::comprobarHijos(arbol, hoja->franjaTitulo, hoja->vistaDetalle, hoja->barraAcciones, 100);
    EXPECT_EQ(hoja->vistaDetalle->parent, hoja);
    EXPECT_EQ(hoja->barraAcciones->parent, hoja);
    for (const char* control : {"nombre", "claseChoice", "tipoChoice", "unidades", "descripcion", "tipoEnergiaChoice",
                                "distancia", "ratioConsumo", "consumoEnergiaFinal"}) {
        SCOPED_TRACE(control);
        EXPECT_NE(hoja->vistaDetalle->controles.at(control)->GetToolTip(), nullptr);
    }
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaFlota.HojaFlota"), nullptr);
}

TEST_F(PaginaFlota, SinVehiculosSoloLaRaiz) {
    // The project has no "vehiculos" attribute at all until a first vehicle is linked to it, so
    // the page must cope with a missing list.
    EXPECT_FALSE(vg.proyecto->tieneAtributo("vehiculos"));
    pruebaPaginas::comprobarRaiz(arbol);
    EXPECT_TRUE(textosHijos(arbol).empty());
    EXPECT_TRUE(arbol->diccElementos.empty());

    vehiculo("Pasajero", "Coche")->delete_();   // the list exists and is empty: the same tree
    ASSERT_TRUE(vg.proyecto->tieneAtributo("vehiculos"));
    hoja->cargarArbol(arbol);
    pruebaPaginas::comprobarRaiz(arbol);
    EXPECT_TRUE(textosHijos(arbol).empty());
    EXPECT_TRUE(arbol->diccElementos.empty());
    EXPECT_TRUE(hoja->elementosArbol.empty());
}

TEST_F(PaginaFlota, CadaVehiculoConElIconoDeSuClaseEnElOrdenDeLaLista) {
    // The icon is an index into the page's image list. An empty class and an unknown one such as
    // "Camión" both fall back to 3, the van. The last row repeats an earlier name, so items can
    // only be told apart by record id.
    const struct {
        const char* nombre;
        const char* clase;
        int icono;
    } casos[] = {
        {"Furgoneta de mantenimiento", "Furgoneta", 3}, {"Moto del conserje", "Motocicleta", 1},
        {"Coche de la comunidad", "Coche", 2},          {"Carretilla", "Otro", 4},
        {"Sin clase", "", 3},                            {"Clase rara", "Camión", 3},
        {"Coche de la comunidad", "Coche", 2},
    };
    std::vector<std::shared_ptr<Vehiculo>> vehiculos;
    for (const auto& c : casos) vehiculos.push_back(vehiculo(c.nombre, c.clase));
    hoja->cargarArbol(arbol);
    hoja->cargarArbol(arbol);   // twice: nothing doubled

    // Fatal, because the loop below indexes elementosArbol by the row number of the table.
    ASSERT_EQ(hoja->elementosArbol.size(), std::size(casos));
    ASSERT_EQ(arbol->diccElementos.size(), std::size(casos));
    EXPECT_EQ(hijos(arbol, arbol->GetRootItem()), hoja->elementosArbol);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const wxTreeItemId item = arbol->diccElementos.at(vehiculos[i]->getEntero("id"));
        EXPECT_EQ(item, hoja->elementosArbol[i]);
        pruebaPaginas::comprobarElemento(arbol, item, casos[i].nombre, casos[i].icono);
    }
    pruebaPaginas::comprobarRaiz(arbol);

    // The order of the project's list, not of the ids.
    auto lista = vg.proyecto->getLista("vehiculos");
    // The swap acts on the project's own list, as the next load shows. The ids stay as they were,
    // so a tree sorted by id would still put the van first.
    std::swap((*lista)[0], (*lista)[1]);
    hoja->cargarArbol(arbol);
    EXPECT_EQ(textosHijos(arbol)[0], "Moto del conserje");
    EXPECT_EQ(textosHijos(arbol)[1], "Furgoneta de mantenimiento");
}

TEST_F(PaginaFlota, LosIconosSiguenElOrdenFijo) {
    EXPECT_EQ(arbol->GetImageList(), hoja->iconosArbol.get());
    // The position in this list is the icon number used for the items: 0 building, 1 motorcycle, 2
    // car, 3 van, 4 other. Moving an entry would change the picture of each class behind it.
    pruebaPaginas::comprobarIconos(*hoja->iconosArbol, {"edificioObjeto.ico", "movilidad/moto.png",
                                                        "movilidad/coche.png", "movilidad/furgoneta.png",
                                                        "movilidad/otros.png"});
}

TEST_F(PaginaFlota, ElegirYGuardarUnVehiculo) {
    campo("nombre")->SetValue("Furgoneta de mantenimiento");
    // Entry 2 of the class list is stored as "Furgoneta", which in turn gives the item icon 3
    // below.
    soporte::elegirEnLista(lista("claseChoice"), 2);
    soporte::elegirEnLista(lista("tipoChoice"), 0);
    campo("unidades")->SetValue("1");
    campo("descripcion")->SetValue(wxString::FromUTF8("Furgoneta diésel"));
    soporte::elegirEnLista(lista("tipoEnergiaChoice"), 0);
    campo("distancia")->SetValue("6000");
    campo("ratioConsumo")->SetValue("0.75");
    campo("consumoEnergiaFinal")->SetValue("4500");
    soporte::pulsarBoton(hoja->barraAcciones->anadirBoton);
    ASSERT_TRUE(avisos.vistos().empty()) << avisos.vistos()[0].texto;
    const auto vehiculos = vg.proyecto->listaDe<Vehiculo>("vehiculos");
    ASSERT_EQ(vehiculos.size(), 1u);
    EXPECT_EQ(vehiculos[0]->getTexto("clase"), "Furgoneta");
    EXPECT_EQ(vehiculos[0]->getEntero("unidades"), 1);
    ASSERT_EQ(textosHijos(arbol), std::vector<std::string>{"Furgoneta de mantenimiento"});
    EXPECT_EQ(arbol->GetItemImage(hoja->elementosArbol[0]), 3);

    // The new vehicle is selected; selecting it again shows it; the root clears the form.
    const wxTreeItemId item = hoja->elementosArbol[0];
    EXPECT_TRUE(arbol->GetSelection() == item);
    // Moving to the root first makes the later selection of the item a real change. The name typed
    // in between must be overwritten, which proves that the form is filled again from the record.
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    campo("nombre")->SetValue("Otro");
    soporte::seleccionarElemento(arbol, item);
    EXPECT_EQ(utf8(campo("nombre")->GetValue()), "Furgoneta de mantenimiento");
    // Typed as 6000 and shown as 6000.0: the text now comes from the stored decimal, not from what
    // was typed.
    EXPECT_EQ(utf8(campo("distancia")->GetValue()), "6000.0");
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    EXPECT_EQ(utf8(campo("nombre")->GetValue()), "");
    soporte::seleccionarElemento(arbol, item);

    soporte::enfocar(arbol);
    // An empty ratio fails the form's check, so the modify is refused before anything reaches the
    // record, which keeps its 0.75.
    campo("ratioConsumo")->SetValue("");
    soporte::pulsarBoton(hoja->barraAcciones->modificarBoton);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se puede modificar el equipo. Necesita revisar los siguientes campos:\n   - ratioConsumo: "
              "Introduzca un número mayor o igual que 0.");
    EXPECT_EQ(vehiculos[0]->getDecimal("ratioConsumo"), 0.75);
    // The bar has rebuilt the tree and given the selection back.
    ASSERT_TRUE(arbol->GetSelection().IsOk());
    // The selection is compared by label, because the rebuild replaces the items and the id held
    // in item belongs to the earlier tree.
    EXPECT_EQ(utf8(arbol->GetItemText(arbol->GetSelection())), "Furgoneta de mantenimiento");
}

}  // namespace
