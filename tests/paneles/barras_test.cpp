// The add, modify and delete bars of the consumption and renewable sections, on their pages (the stand-in
// host's sibling pages, with the sections' real detail panels) over the example project: the buttons, adding,
// the refusal, modifying the selected record, and deleting it after the confirmation answered yes or no.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/controlesBase/campoEntero.h"
#include "Tarvo/controlesBase/tablaEditable.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/avisoSiNo.h"
#include "Tarvo/paneles/consumoEnergetico/barraAcciones.h"
#include "Tarvo/paneles/renovable/barraAcciones.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "plataforma/secciones/hojaConsumos.h"
#include "plataforma/secciones/hojaRenovables.h"
#include "soporte/gui.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
using barras = Tarvo::paneles::protocoloSeccion::BarraAnadirModificarBorrar;
using pruebaSecciones::hijoConTexto;
using pruebaSecciones::textosHijos;
using pruebaSecciones::utf8;
using Tarvo::estadoComun::vg;
using vadro::secciones::hojaSencilla::HojaSencilla;

struct Seccion {
    const char* nombre;
    std::function<HojaSencilla*(wxWindow*)> crear;
    const char* lista;                       // the project's related list
    orm::Clase& (*clase)();
    const char* nombreArbol;
    // Valid values for a record named `nombre`.
    std::function<void(HojaSencilla*, const std::string& nombre)> rellenar;
};

using vadro::secciones::hojaConsumos::HojaConsumos;
using vadro::secciones::hojaRenovables::HojaRenovables;

void escribir(wxTextCtrl* campo, const std::string& texto) { campo->SetValue(wxString::FromUTF8(texto)); }
// The name field of either page's panel.
wxTextCtrl* campoNombre(HojaSencilla* h) {
    if (auto* consumos = dynamic_cast<HojaConsumos*>(h)) return consumos->panel->nombre;
    return static_cast<HojaRenovables*>(h)->panel->nombre;
}

const Seccion kSecciones[] = {
    {"consumos",
     [](wxWindow* p) -> HojaSencilla* {
         return new vadro::secciones::hojaConsumos::HojaConsumos(p, -1, wxPoint(0, 0), wxSize(1000, 700),
                                                                 wxTAB_TRAVERSAL, "hojaConsumos");
     },
     "consumos", &Tarvo::models::Consumo::meta, "arbolConsumo",
     [](HojaSencilla* h, const std::string& nombre) {
         auto* panel = static_cast<HojaConsumos*>(h)->panel;
         escribir(panel->nombre, nombre);
         escribir(panel->descripcion, "Contador general");
         soporte::elegirEnLista(panel->tipoEnergiaChoice, 0);   // its price into the grid
         for (int mes = 0; mes < 12; ++mes) panel->listaCoste->SetCellValue(0, mes, "3333.3");
         panel->listaCoste->SetCellValue(1, 0, "40000");
         panel->listaCoste->SetCellValue(3, 0, "3000");
     }},
    {"renovables",
     [](wxWindow* p) -> HojaSencilla* {
         return new vadro::secciones::hojaRenovables::HojaRenovables(p, -1, wxPoint(0, 0), wxSize(1000, 700),
                                                                     wxTAB_TRAVERSAL, "hojaRenovables");
     },
     "renovables", &Tarvo::models::Renovable::meta, "arbolRenovable",
     [](HojaSencilla* h, const std::string& nombre) {
         auto* panel = static_cast<HojaRenovables*>(h)->panel;
         escribir(panel->nombre, nombre);
         soporte::elegirEnLista(panel->tipoEnergiaChoice, 1);
         escribir(panel->descripcion, "Colectores solares");
         escribir(panel->energiaGenerada, "2200");
         escribir(panel->anno, "2015");
     }},
};

void PrintTo(const Seccion& seccion, std::ostream* salida) { *salida << seccion.nombre; }

class Barras : public testing::TestWithParam<Seccion> {
protected:
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        hoja = GetParam().crear(marco);
        arbol = hoja->arbolSeccion();
        barra = dynamic_cast<barras*>(hoja->barraAcciones);
        ASSERT_NE(barra, nullptr);
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // Item handles may be reused by a rebuild, so the root's text tells a rebuilt tree from an untouched one.
    void marcarArbol() { arbol->SetItemText(arbol->GetRootItem(), "sin reconstruir"); }
    bool reconstruido() const { return utf8(arbol->GetItemText(arbol->GetRootItem())) == "Edificio Objeto"; }
    std::vector<std::shared_ptr<orm::Model>> registros() const {
        return vg.proyecto->listaDe<orm::Model>(GetParam().lista);
    }
    void anadir(const std::string& nombre) {
        GetParam().rellenar(hoja, nombre);
        soporte::pulsarBoton(barra->anadirBoton);
    }
    void seleccionar(const std::string& nombre) {
        const wxTreeItemId item = hijoConTexto(arbol, nombre);
        ASSERT_TRUE(item.IsOk()) << nombre;
        soporte::seleccionarElemento(arbol, item);
        soporte::enfocar(arbol);
    }
    // Presses "Borrar"; a confirmation is answered with "Aceptar" (true) or "Cancelar"; its question is kept.
    int borrar(bool aceptar) {
        soporte::ModalContestado respuesta([&](wxDialog& d) {
            auto& dialogo = static_cast<Tarvo::paneles::avisoSiNo::Dialog1&>(d);
            pregunta = utf8(dialogo.staticText1->GetLabel());
            soporte::pulsarBoton(aceptar ? dialogo.botonAceptar : dialogo.botonCancelar);
        });
        soporte::pulsarBoton(barra->borrarBoton);
        return respuesta.vistos();
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaSencilla* hoja = nullptr;
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
    barras* barra = nullptr;
    std::string pregunta;
};

TEST_P(Barras, LosTresBotonesEnFila) {
    EXPECT_EQ(barra->GetRect(), wxRect(230, 600, 770, 100));
    EXPECT_EQ(barra->parent, hoja);
    const struct {
        wxButton* boton;
        const char* etiqueta;
        const char* nombre;
        int x;
    } botones[] = {{barra->anadirBoton, "Añadir", "anadirBoton", 0},
                   {barra->modificarBoton, "Modificar", "modificarBoton", 90},
                   {barra->borrarBoton, "Borrar", "borrarBoton", 225}};
    for (const auto& b : botones) {
        SCOPED_TRACE(b.nombre);
        EXPECT_EQ(utf8(b.boton->GetLabel()), b.etiqueta);
        EXPECT_EQ(utf8(b.boton->GetName()), b.nombre);
        EXPECT_EQ(b.boton->GetRect(), wxRect(b.x, 0, 75, 23));
        EXPECT_EQ(b.boton->GetForegroundColour(), wxColour(0, 64, 128));
        EXPECT_EQ(b.boton->GetBackgroundColour(), wxColour("white"));
    }
    EXPECT_NE(barra->anadirBoton->GetId(), barra->modificarBoton->GetId());
    EXPECT_TRUE(textosHijos(arbol).empty());   // the example's audit has none yet
    EXPECT_FALSE(vg.proyecto->tieneAtributo(GetParam().lista));
}

// The bar's colours hide the toolkit's greyed look, so a disabled button drops them until it is enabled
// again.
TEST_P(Barras, UnBotonDesactivadoSeVeDesactivado) {
    const wxColour azul(0, 64, 128), blanco("white");
    for (wxButton* boton : {barra->anadirBoton, barra->modificarBoton, barra->borrarBoton}) {
        SCOPED_TRACE(utf8(boton->GetName()));
        boton->Disable();
        EXPECT_NE(boton->GetForegroundColour(), azul);
        EXPECT_NE(boton->GetBackgroundColour(), blanco);
        boton->Enable();
        EXPECT_EQ(boton->GetForegroundColour(), azul);
        EXPECT_EQ(boton->GetBackgroundColour(), blanco);
    }
}

TEST_P(Barras, AnadirCreaElRegistroYElArbolLoLista) {
    anadir("Primero");
    EXPECT_TRUE(avisos.vistos().empty());
    ASSERT_EQ(registros().size(), 1u);
    EXPECT_EQ(registros()[0]->getTexto("nombre"), "Primero");
    EXPECT_EQ(textosHijos(arbol), std::vector<std::string>{"Primero"});

    // With a record selected the add still creates a new one, leaves the selected record as it was and
    // selects the new one.
    seleccionar("Primero");
    anadir("Segundo");
    EXPECT_TRUE(avisos.vistos().empty());
    ASSERT_EQ(registros().size(), 2u);
    EXPECT_EQ(registros()[0]->getTexto("nombre"), "Primero");
    EXPECT_EQ(textosHijos(arbol), (std::vector<std::string>{"Primero", "Segundo"}));
    const wxTreeItemId elegido = arbol->GetSelection();
    ASSERT_TRUE(elegido.IsOk());
    EXPECT_EQ(utf8(arbol->GetItemText(elegido)), "Segundo");
}

TEST_P(Barras, UnPanelQueNoPasaSusComprobacionesNoCreaNada) {
    GetParam().rellenar(hoja, "");
    marcarArbol();
    soporte::pulsarBoton(barra->anadirBoton);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se puede añadir el equipo. Necesita revisar los siguientes campos:\n   - Nombre: Introduzca un nombre");
    EXPECT_TRUE(registros().empty());
    EXPECT_TRUE(reconstruido());  // all the same

    // A record refused by its own checks after the widget checks passed is deleted again.
    const std::size_t vivos = GetParam().clase().objects().all()->size();
    GetParam().rellenar(hoja, "Repetido");
    soporte::pulsarBoton(barra->anadirBoton);
    soporte::pulsarBoton(barra->anadirBoton);   // the same name twice: the name must be unique
    ASSERT_EQ(avisos.vistos().size(), 2u);
    const std::string& modelo = avisos.vistos()[1].texto;
    EXPECT_EQ(modelo.rfind("Revise los siguientes campos:\n- ", 0), 0u) << modelo;
    EXPECT_EQ(registros().size(), 1u);
    EXPECT_EQ(GetParam().clase().objects().all()->size(), vivos + 1);
}

TEST_P(Barras, ModificarGuardaElPanelEnElRegistroElegido) {
    anadir("Original");
    arbol->Unselect();
    marcarArbol();
    soporte::pulsarBoton(barra->modificarBoton);   // nothing selected: it says so, nothing changes
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "Seleccione en el árbol el elemento que desea modificar o pulse \"Añadir\" para crear uno nuevo.");
    EXPECT_EQ(registros()[0]->getTexto("nombre"), "Original");
    EXPECT_TRUE(reconstruido());
    seleccionar("Original");
    escribir(campoNombre(hoja), "Cambiado");
    soporte::pulsarBoton(barra->modificarBoton);
    EXPECT_EQ(avisos.vistos().size(), 1u);
    ASSERT_EQ(registros().size(), 1u);
    EXPECT_EQ(registros()[0]->getTexto("nombre"), "Cambiado");
    EXPECT_EQ(textosHijos(arbol), std::vector<std::string>{"Cambiado"});
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    escribir(campoNombre(hoja), "Otro");
    soporte::pulsarBoton(barra->modificarBoton);   // the root: it says so, nothing is stored
    EXPECT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(registros()[0]->getTexto("nombre"), "Cambiado");
}

TEST_P(Barras, BorrarPreguntaYSoloBorraTrasAceptar) {
    anadir("Suministro \"viejo\"");
    anadir("Otro");
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    marcarArbol();
    EXPECT_EQ(borrar(true), 0);   // nothing to delete: no question, no rebuild
    EXPECT_FALSE(reconstruido());

    seleccionar("Suministro \"viejo\"");
    marcarArbol();
    auto registro = registros()[0];
    const long long id = registro->getEntero("id");
    EXPECT_EQ(borrar(false), 1);
    EXPECT_EQ(pregunta, "¿Desea borrar el elemento \"Suministro \"viejo\"\"?");
    EXPECT_EQ(registros().size(), 2u);
    EXPECT_FALSE(reconstruido());
    EXPECT_NE(GetParam().clase().objects().get({{"id", id}}), nullptr);

    EXPECT_EQ(borrar(true), 1);
    EXPECT_EQ(registros().size(), 1u);
    EXPECT_EQ(GetParam().clase().objects().get({{"id", id}}), nullptr);
    EXPECT_TRUE(reconstruido());
    EXPECT_EQ(textosHijos(arbol), std::vector<std::string>{"Otro"});
    EXPECT_TRUE(avisos.vistos().empty());
}

// The Tab key pressed on the display takes the focus from the tree through the form (across the consumption
// grid too) to the bar's buttons, and from the last button round to the tree again.
TEST_P(Barras, ElTabuladorVaDelArbolAlFormularioYALosBotones) {
    // The page's child that holds the focus, by its window name. While a choice has it the toolkit names no
    // window: the focus is still where it was.
    std::vector<std::string> zonas;
    auto zona = [&]() -> std::string {
        wxWindow* foco = wxWindow::FindFocus();
        if (!foco) return zonas.empty() ? "ninguna" : zonas.back();
        for (wxWindow* w = foco; w; w = w->GetParent())
            if (w->GetParent() == hoja) return utf8(w->GetName());
        return "fuera";
    };
    arbol->SetFocus();
    zonas.push_back(zona());
    for (int vez = 0; vez < 100 && (zonas.size() == 1 || zonas.back() != zonas.front()); ++vez) {
        soporte::teclaEnPantalla(arbol, WXK_TAB);
        if (zona() != zonas.back()) zonas.push_back(zona());
    }
    const std::string nombreArbol = GetParam().nombreArbol;
    EXPECT_EQ(zonas, (std::vector<std::string>{nombreArbol, "vistaDetalle", "barraAcciones", nombreArbol}));
}

INSTANTIATE_TEST_SUITE_P(Secciones, Barras, testing::ValuesIn(kSecciones),
                         [](const testing::TestParamInfo<Seccion>& i) { return std::string(i.param.nombre); });

TEST(PaginasHermanas, SeRegistranEnElAnfitrion) {
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaConsumos.HojaConsumos"), nullptr);
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaRenovables.HojaRenovables"), nullptr);
}

}  // namespace
