// The improvement-measures detail panel on the example project, opened by the real start-up: built inside a
// small page that holds a measures tree and passes its selection to the panel as the section page does, with
// a logical parent chain up to a recording plug-in menu.
#include "Tarvo/paneles/medidasMejora/vistaDetalle.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/statbox.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "soporte/gui.h"
#include "soporte/registro.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::controlesBase::arbolFoco::ArbolFoco;
using Tarvo::controlesBase::rotuloFijo::RotuloFijo;
using Tarvo::controlesBase::selectorLista::Clave;
using Tarvo::controlesBase::selectorLista::SelectorLista;
using Tarvo::estadoComun::vg;
using Tarvo::models::MedidaMejora;
using Tarvo::paneles::medidasMejora::vistaDetalle::VistaDetalle;
using Tarvo::paneles::medidasMejora::vistaDetalle::claveFuente;
using Tarvo::paneles::medidasMejora::vistaDetalle::identificadores;
using pruebaSecciones::utf8;

// Names of two host measures in the example project. medida() finds them by exact text, so they
// must match the stored names byte for byte. The accents are UTF-8, which is why tests pass them
// through wxString::FromUTF8 before typing them into a control.
constexpr const char* kConjunto1 = "Aislamiento térmico de fachadas y cubierta (SATE)";
constexpr const char* kConjunto2 = "Sustitución de caldera por bomba de calor aerotérmica";

// The plug-in menu at the top of the chain: records its calls and what had happened before each.
struct Llamada {
    // Which menu call this was: "cerrar" or "abrir". The fields after it are copies taken at the
    // moment of the call, so a test can tell what had already happened by then.
    std::string que;
    std::optional<std::string> panelSeleccionado;
    int exportaciones;
    bool eventoNulo;
};
class MenuFalso : public anfitrion::MenuComplementoTarvo {
public:
    // The application is held by reference, so it must outlive this menu. The fixture ensures that
    // by declaring ejemplo before menu.
    explicit MenuFalso(const vadro::Aplicacion& app) : app_(app) {}
    // Closing has no event, so true is a filler here. eventoNulo carries information just for the
    // "abrir" entries.
    void cerrarPanelesComplemento() override { apuntar("cerrar", true); }
    void OnMenuClickAbrirAuditoria(wxCommandEvent* evento) override { apuntar("abrir", evento == nullptr); }
    std::vector<Llamada> llamadas;

private:
    // Copies the selected section key and the running count of stores into the entry. Reading them
    // after the click instead would show the final state and prove nothing about the order of the
    // steps.
    void apuntar(const char* que, bool nulo) {
        llamadas.push_back({que, vg.panelSeleccionado, app_.llamadasActualizarInformacionExtra, nulo});
    }
    const vadro::Aplicacion& app_;
};
// Top link of the parent chain. It has no parent of its own, so a walk upwards ends here, and its
// menu can be swapped or left null to play a chain without a plug-in menu.
struct Portamenu : anfitrion::ConPadreTarvo, anfitrion::PortaMenuTarvo {
    anfitrion::MenuComplementoTarvo* menu = nullptr;
    anfitrion::ConPadreTarvo* parentTarvo() override { return nullptr; }
    anfitrion::MenuComplementoTarvo* menuComplementoTarvo() override { return menu; }
};
// A link that offers no menu. It sits between the page and Portamenu, so the menu is reached only
// by walking past the page's direct parent.
struct Intermedio : anfitrion::ConPadreTarvo {
    anfitrion::ConPadreTarvo* arriba = nullptr;
    anfitrion::ConPadreTarvo* parentTarvo() override { return arriba; }
};

// The measures page as far as the panel sees it: the tree of the open project's measures, whose selection is
// shown in the panel, and the panel at its place.
class PaginaPrueba : public wxPanel,
                     public anfitrion::ConPadreTarvo,
                     public Tarvo::paneles::protocoloSeccion::PaginaSeccion {
public:
    // The tree is created before the panel, so arbolSeccion() already returns a valid tree while
    // the panel is being constructed. The selection handler uses both, and so it is bound after
    // them.
    PaginaPrueba(wxWindow* padre, anfitrion::ConPadreTarvo* arriba)
        : wxPanel(padre, wxID_ANY, wxPoint(0, 0), wxSize(1000, 700)), arriba_(arriba) {
        arbolMedidasMejora = new ArbolFoco(this, wxID_ANY, wxPoint(0, 0), wxSize(220, 600), wxTR_HAS_BUTTONS,
                                           "arbolMedidasMejora");
        vistaDetalle = new VistaDetalle(this, -1, wxPoint(230, 83), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
        // diccElementos maps id to item, so the selected item is looked up backwards. The root, or
        // no selection, matches no entry and leaves medida null, and cargarDatos(nullptr) is what
        // empties the form.
        arbolMedidasMejora->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) {
            const wxTreeItemId elegido = arbolMedidasMejora->GetSelection();
            std::shared_ptr<MedidaMejora> medida;
            for (const auto& [id, item] : arbolMedidasMejora->diccElementos)
                if (item == elegido) medida = buscar(id);
            vistaDetalle->cargarDatos(medida);
        });
        cargarArbol(arbolMedidasMejora);
    }
    ArbolFoco* arbolSeccion() override { return arbolMedidasMejora; }
    // Does nothing: the tests call the panel's own cogerDatos() directly, with the button name
    // and, for a change, the measure.
    void cogerDatosDelPanel(const std::string&, const std::shared_ptr<orm::Model>&) override {}
    // Rebuilds the tree from the project's list. The items and the id map are emptied together,
    // because the stored item ids stop being valid once the items are deleted.
    void cargarArbol(ArbolFoco* arbol) override {
        arbol->DeleteAllItems();
        arbol->diccElementos.clear();
        raiz = arbol->AddRoot("Edificio Objeto");
        // A project without the list still gets its root, so there is an item to select when no
        // measure is meant.
        if (!vg.proyecto->tiene("medidasMejora")) return;
        for (const auto& m : vg.proyecto->listaDe<MedidaMejora>("medidasMejora"))
            arbol->diccElementos[m->getEntero("id")] =
                arbol->AppendItem(raiz, wxString::FromUTF8(m->getTexto("nombre")));
    }
    anfitrion::ConPadreTarvo* parentTarvo() override { return arriba_; }

    // Looks the measure up through the model's manager, limited to the open project. The cast
    // yields null when the object found is not a MedidaMejora.
    static std::shared_ptr<MedidaMejora> buscar(long long id) {
        return std::dynamic_pointer_cast<MedidaMejora>(
            MedidaMejora::meta().objects().get({{"proyecto", vg.proyecto}, {"id", id}}));
    }

    // The tree and the panel are child windows, deleted by wxWidgets along with the page. These
    // pointers must not be used after construir() has replaced the page.
    ArbolFoco* arbolMedidasMejora = nullptr;
    VistaDetalle* vistaDetalle = nullptr;
    // Set anew by each cargarArbol(), so an earlier copy is stale after a reload. Selecting it is
    // how the tests ask for an empty form.
    wxTreeItemId raiz;

private:
    anfitrion::ConPadreTarvo* arriba_;
};

// The keys these tests read are held as strings. An empty selector also gives a string key, the
// empty one, which the "Cámaras frigoríficas" case below relies on.
std::string clave(const Clave& c) { return std::get<std::string>(c); }
std::string seleccion(SelectorLista* s) { return clave(s->GetStringSelection()); }
// Collects the keys in list order, not the labels shown beside them, so the comparisons check both
// the content and the order of a selector.
std::vector<std::string> claves(SelectorLista* s) {
    std::vector<std::string> r;
    for (const auto& [k, etiqueta] : s->choices) r.push_back(clave(k));
    return r;
}
// The qualified call takes the base control's text, whatever a derived field class does with
// GetValue(). The tests therefore compare the characters on show, such as "850.0", and not a
// parsed number.
std::string textoDe(wxTextCtrl* campo) { return utf8(campo->wxTextCtrl::GetValue()); }
bool negrita(RotuloFijo* r) { return r->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }
// Finds an entry by key, so tests do not depend on list positions. A missing key marks the test as
// failed but does not stop it: -1 is returned and the caller goes on.
int posicionDe(SelectorLista* s, const std::string& k) {
    for (std::size_t i = 0; i < s->choices.size(); ++i)
        if (clave(s->choices[i].first) == k) return static_cast<int>(i);
    ADD_FAILURE() << "no entry " << k;
    return -1;
}
void elegir(SelectorLista* s, const std::string& k) { soporte::elegirEnLista(s, posicionDe(s, k)); }
// SetValue() on a wxCheckBox sends no event, so the panel would not notice the change. The click
// is completed by building the event by hand, with SetInt() carrying the state that IsChecked()
// reads, and processing it at once.
void marcar(wxCheckBox* caja, bool valor) {
    caja->SetValue(valor);
    wxCommandEvent evento(wxEVT_CHECKBOX, caja->GetId());
    evento.SetEventObject(caja);
    evento.SetInt(valor ? 1 : 0);
    caja->ProcessWindowEvent(evento);
}

// Opens the example project for each test and builds the chain page, intermedio, portamenu, menu.
// Most tests select a measure in the tree, work the panel's controls, then compare the form, the
// stored measure, the notices or the menu's calls.
class PanelMedidas : public ::testing::Test {
protected:
    // The menu and both links are joined before construir(), so the panel is born into a complete
    // chain.
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        menu = std::make_unique<MenuFalso>(ejemplo.app);
        portamenu.menu = menu.get();
        intermedio.arriba = &portamenu;
        construir();
    }
    // Destroy() on a frame only schedules its deletion, so the pending events are run here. The
    // windows are then gone before the members they point to, such as intermedio, are destroyed.
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // Tests call this again when the panel must be born with other project data, for example after
    // otroEquipo(). The old page takes its tree and panel with it, and pagina and panel are
    // pointed at the new ones.
    void construir() {
        if (pagina) pagina->Destroy();
        pagina = new PaginaPrueba(marco, &intermedio);
        panel = pagina->vistaDetalle;
    }
    // Searches by the name currently stored, so a measure has to be fetched before it is renamed.
    // An unknown name records a failure and returns null.
    std::shared_ptr<MedidaMejora> medida(const std::string& nombre) {
        for (const auto& m : vg.proyecto->listaDe<MedidaMejora>("medidasMejora"))
            if (m->getTexto("nombre") == nombre) return m;
        ADD_FAILURE() << "no measure named " << nombre;
        return nullptr;
    }
    // A measure of the auditor's own, in the tree, selected and shown.
    std::shared_ptr<MedidaMejora> propia(const orm::Nombrados& valores) {
        // The order matters: the tree is filled from the project's list, so the measure must be
        // linked to the project before the reload, and mostrar() needs its item to exist already.
        auto m = orm::crear<MedidaMejora>(valores);
        m->set("proyecto", vg.proyecto);
        pagina->cargarArbol(pagina->arbolMedidasMejora);
        mostrar(m);
        return m;
    }
    void mostrar(const std::shared_ptr<MedidaMejora>& m) {
        // at() throws when the measure has no item, so a measure created by hand needs a
        // cargarArbol() first.
        const wxTreeItemId item = pagina->arbolMedidasMejora->diccElementos.at(m->getEntero("id"));
        // Selecting the item that is already selected brings no selection change, and the form
        // would keep its old contents. Going through the root first forces a real change, so
        // values set directly on the measure reach the form.
        if (pagina->arbolMedidasMejora->GetSelection() == item)
            soporte::seleccionarElemento(pagina->arbolMedidasMejora, pagina->raiz);
        soporte::seleccionarElemento(pagina->arbolMedidasMejora, item);
    }
    // Every check of the form passes: a measure of the auditor's own, typed in.
    void rellenarValido() {
        // The root empties the form, unlocks the inputs and brings back the full list of types,
        // whatever was on show before. The saved-energy source is left at its default
        // "Electricidad", and the increase stays empty because it is checked only with the
        // question ticked.
        soporte::seleccionarElemento(pagina->arbolMedidasMejora, pagina->raiz);
        panel->nombre->SetValue("Programador horario");
        elegir(panel->tipoChoice, "Sistema de control");
        panel->caracteristicas->SetValue("Reloj en el cuadro de la caldera");
        // With a factor of 1 the saving typed and the saving stored are the same number, so tests
        // that add this measure can compare 1200 directly.
        panel->factorAjuste->SetValue("1");
        panel->energia->SetValue("1200");
        panel->coste->SetValue("350");
        panel->vidaUtil->SetValue("10");
    }
    // Linking one piece of equipment to the project is what makes "Otros equipos" a fifth type. A
    // panel that is already built does not show it until actualizarListado() or a new construir().
    std::shared_ptr<orm::Model> otroEquipo() {
        auto e = orm::crear<Tarvo::models::OtroEquipo>({{"nombre", "Ascensor"}});
        e->set("proyecto", vg.proyecto);
        return e;
    }

    // Declared first, so the project is open before any other member is built and is closed after
    // the rest are gone. MenuFalso keeps a reference to its app.
    pruebaSecciones::EjemploAbierto ejemplo;
    // Collects the notices the panel raises. The list grows through the whole test, so a test with
    // several rounds has to compare against an earlier count.
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    std::unique_ptr<MenuFalso> menu;
    Portamenu portamenu;
    Intermedio intermedio;
    // Both windows belong to marco's window tree, not to the fixture, and are never deleted here
    // directly.
    PaginaPrueba* pagina = nullptr;
    VistaDetalle* panel = nullptr;
};

// ---- Module and construction ------------------------------------------------------------------------------

TEST_F(PanelMedidas, LaConstruccionDejaElFormularioVacioConSusListas) {
    // The page passes -1 as id, yet the panel ends up with the module's own identifier.
    EXPECT_EQ(panel->GetId(), identificadores().wxID_PANEL1);
    EXPECT_EQ(panel->parent, pagina);
    EXPECT_EQ(utf8(panel->GetName()), "vistaDetalle");
    EXPECT_EQ(utf8(panel->actualizarButton->GetLabel()), "Actualizar lista de medidas de mejora del certificado");
    EXPECT_EQ(utf8(panel->tipoMedidaStaticBox->GetLabel()), "Escoja el tipo de mejora");
    EXPECT_EQ(panel->tipoMedidaStaticBox->GetFont().GetFaceName(), "Tahoma");
    EXPECT_EQ(panel->consumoEnergeticoStaticBox->GetForegroundColour(), wxColour(0, 0, 100));

    // The example has no other equipment: four types, none selected.
    EXPECT_EQ(claves(panel->tipoChoice),
              (std::vector<std::string>{"Movilidad", "Otra iluminación", "Otras renovables", "Sistema de control"}));
    EXPECT_EQ(panel->tipoChoice->GetSelection(), wxNOT_FOUND);
    for (SelectorLista* fuente : {panel->fuenteEnergiaAhorrada, panel->fuenteOtraEnergia}) {
        EXPECT_EQ(fuente->GetCount(), 18u);
        EXPECT_EQ(seleccion(fuente), "Electricidad");
    }
    // The category selectors are filled and have a selection even while hidden. The third one is
    // empty because "Equipo de ACS" has no entries below it.
    EXPECT_EQ(seleccion(panel->categoriaChoice), "Otros sistemas de clima y ACS");
    EXPECT_EQ(seleccion(panel->categoria2Choice), "Equipo de ACS");
    EXPECT_EQ(panel->categoria3Choice->GetCount(), 0u);
    for (wxWindow* oculto : std::initializer_list<wxWindow*>{
             panel->categoriaText, panel->categoriaChoice, panel->categoria2Text, panel->categoria2Choice,
             panel->categoria3Text, panel->categoria3Choice, panel->fuenteOtraEnergiaText, panel->fuenteOtraEnergia,
             panel->incrementoConsumoText, panel->incrementoConsumo})
        EXPECT_FALSE(oculto->IsShown()) << utf8(oculto->GetName());
    EXPECT_TRUE(negrita(panel->nombreText));
    EXPECT_TRUE(negrita(panel->categoriaText));
    EXPECT_FALSE(negrita(panel->otrosDatosText));
    EXPECT_FALSE(panel->preguntaCheck->GetValue());
    EXPECT_EQ(textoDe(panel->factorAjuste), "");
    // The control names matter to the user as well: comprobarDatos() starts each item of its
    // message with the name of the control at fault, line break included.
    EXPECT_EQ(utf8(panel->caracteristicas->GetName()), "Descripcion");
    EXPECT_EQ(utf8(panel->fuenteEnergiaAhorrada->GetName()), "Fuente de energía\nahorrada");
}

// Identifiers belong to the module and not to one panel, so a second panel gets the same ones. The
// three category selectors also share a single id, and so an id alone cannot tell which of them
// sent an event.
TEST_F(PanelMedidas, DosPanelesCompartenIdentificadoresYElPadreLogicoPuedeSerOtro) {
    const wxWindowID tipo = panel->tipoChoice->GetId();
    const wxWindowID categoria = panel->categoriaChoice->GetId();
    EXPECT_EQ(panel->categoria2Choice->GetId(), categoria);
    EXPECT_EQ(panel->categoria3Choice->GetId(), categoria);
    construir();
    EXPECT_EQ(panel->tipoChoice->GetId(), tipo);
    EXPECT_EQ(panel->categoriaChoice->GetId(), categoria);

    // The last argument sets the logical parent apart from the window parent: parent is marco,
    // while GetParent() is still the page.
    auto* otro = new VistaDetalle(pagina, -1, wxPoint(0, 0), wxSize(770, 500), 0, "otro", marco);
    EXPECT_EQ(otro->parent, marco);
    EXPECT_EQ(otro->GetParent(), pagina);
    // A null logical parent falls back to the window parent, so parent is never left null here.
    auto* sinReal = new VistaDetalle(pagina, -1, wxPoint(0, 0), wxSize(770, 500), 0, "otro", nullptr);
    EXPECT_EQ(sinReal->parent, pagina);
}

TEST_F(PanelMedidas, LaListaDeTiposSigueALosOtrosEquiposDelProyecto) {
    auto equipo = otroEquipo();
    // The panel built before keeps its four types until the list is asked for again (on screen, at idle time).
    EXPECT_EQ(panel->tipoChoice->GetCount(), 4u);
    panel->actualizarListado();
    EXPECT_EQ(claves(panel->tipoChoice).size(), 5u);
    // The new type goes to the front and moves the others down by one position, a reason to choose
    // types by key in these tests.
    EXPECT_EQ(claves(panel->tipoChoice).front(), "Otros equipos");
    EXPECT_EQ(panel->tipoChoice->GetSelection(), wxNOT_FOUND);
    // A new panel reads the project's equipment while it is built, with no call to
    // actualizarListado().
    construir();
    EXPECT_EQ(panel->tipoChoice->GetCount(), 5u);

    // A host measure is offered its one type, whatever the project holds.
    panel->actualizarListado(medida(kConjunto1));
    EXPECT_EQ(claves(panel->tipoChoice), (std::vector<std::string>{"Medida de mejora del VADRO3"}));

    // The list exists but is empty: four again.
    equipo->delete_();
    // Checks that the project still has the attribute after the deletion. Without this the test
    // could pass by the "no list" path and would not show that an empty list counts as no
    // equipment.
    ASSERT_TRUE(vg.proyecto->tiene("otrosEquipos"));
    panel->actualizarListado();
    EXPECT_EQ(panel->tipoChoice->GetCount(), 4u);
    construir();
    EXPECT_EQ(panel->tipoChoice->GetCount(), 4u);
}

// ---- Category levels ----------------------------------------------------------------------------------------

TEST_F(PanelMedidas, LosNivelesDeCategoriaSiguenAlNivelDeArriba) {
    // "Otros equipos" is the one type that shows the categories, and it is offered only when the
    // project has other equipment, so the panel is rebuilt after adding some.
    otroEquipo();
    construir();
    elegir(panel->tipoChoice, "Otros equipos");
    EXPECT_TRUE(panel->categoriaChoice->IsShown());
    EXPECT_TRUE(panel->categoriaText->IsShown());
    EXPECT_EQ(seleccion(panel->categoriaChoice), "Otros sistemas de clima y ACS");
    EXPECT_TRUE(panel->categoria2Choice->IsShown());
    EXPECT_EQ(panel->categoria2Choice->GetCount(), 10u);
    EXPECT_EQ(seleccion(panel->categoria2Choice), "Equipo de ACS");
    EXPECT_FALSE(panel->categoria3Choice->IsShown());

    // Position 1 is "Sistemas y equipos". Choosing it refills the second level, whose first entry
    // has a third level, so all three selectors are now on show.
    soporte::elegirEnLista(panel->categoriaChoice, 1);
    EXPECT_EQ(seleccion(panel->categoria2Choice), "Sistema eléctrico");
    EXPECT_TRUE(panel->categoria3Choice->IsShown());
    EXPECT_EQ(seleccion(panel->categoria3Choice), "Transformadores del sistema de alimentación");

    // One row per second-level entry: its key, how many third-level entries it brings and the
    // first of them. Zero entries means an empty, hidden selector whose key reads as the empty
    // string.
    struct Caso {
        const char* segundo;
        std::size_t entradas;
        const char* primera;
    };
    for (const Caso& c : {Caso{"Equipos TIC", 4, "Impresoras"}, Caso{"Equipos eléctricos", 5, "Máquinas expenedoras"},
                          Caso{"Sistema térmico", 2, "Gasodomesticos"}, Caso{"Cámaras frigoríficas", 0, ""}}) {
        elegir(panel->categoria2Choice, c.segundo);
        // The shared id reaches only the second level's own handler: the second level keeps its choice.
        EXPECT_EQ(seleccion(panel->categoria2Choice), c.segundo);
        EXPECT_EQ(panel->categoria3Choice->GetCount(), c.entradas) << c.segundo;
        // The control's items and the list of keys are compared separately. If one were refilled
        // without the other, a position would point at the wrong key.
        EXPECT_EQ(panel->categoria3Choice->choices.size(), c.entradas) << c.segundo;
        EXPECT_EQ(panel->categoria3Choice->IsShown(), c.entradas > 0) << c.segundo;
        EXPECT_EQ(seleccion(panel->categoria3Choice), c.primera) << c.segundo;
        // The second and third levels appear without their labels, unlike the first level, whose
        // label is shown with it.
        EXPECT_FALSE(panel->categoria3Text->IsShown());
        EXPECT_FALSE(panel->categoria2Text->IsShown());
    }

    // The third level is rebuilt on every pass, the choice made there lost.
    elegir(panel->categoria2Choice, "Sistema térmico");
    elegir(panel->categoria3Choice, "Otros sistemas térmicos");
    elegir(panel->categoria2Choice, "Sistema térmico");
    EXPECT_EQ(seleccion(panel->categoria3Choice), "Gasodomesticos");

    // These first-level entries have nothing below them. The second level has to be emptied as
    // well as hidden, or it would keep entries of the former category.
    for (int posicion : {2, 3}) {
        soporte::elegirEnLista(panel->categoriaChoice, posicion);
        EXPECT_TRUE(panel->categoriaChoice->IsShown());
        EXPECT_FALSE(panel->categoria2Choice->IsShown());
        EXPECT_EQ(panel->categoria2Choice->GetCount(), 0u);
        EXPECT_FALSE(panel->categoria3Choice->IsShown());
    }

    // Another type hides every level; back to "Otros equipos" the first level keeps its choice.
    elegir(panel->tipoChoice, "Movilidad");
    EXPECT_FALSE(panel->categoriaChoice->IsShown());
    EXPECT_FALSE(panel->categoriaText->IsShown());
    // The first level is changed while hidden under "Movilidad". On the way back the second level
    // is filled from that new choice, not from the one that was on show before.
    soporte::elegirEnLista(panel->categoriaChoice, 1);
    elegir(panel->tipoChoice, "Otros equipos");
    EXPECT_EQ(seleccion(panel->categoriaChoice), "Sistemas y equipos");
    EXPECT_EQ(seleccion(panel->categoria2Choice), "Sistema eléctrico");
}

// Ticking shows the other energy source and its increase and makes their labels bold. Unticking
// only hides them, so the 250 typed here is back on the next tick.
TEST_F(PanelMedidas, LaPreguntaMuestraLaOtraEnergiaSinTocarSusValores) {
    marcar(panel->preguntaCheck, true);
    for (wxWindow* w : std::initializer_list<wxWindow*>{panel->fuenteOtraEnergiaText, panel->fuenteOtraEnergia,
                                                         panel->incrementoConsumoText, panel->incrementoConsumo})
        EXPECT_TRUE(w->IsShown());
    EXPECT_TRUE(negrita(panel->fuenteOtraEnergiaText));
    EXPECT_TRUE(negrita(panel->incrementoConsumoText));
    panel->incrementoConsumo->SetValue("250");
    marcar(panel->preguntaCheck, false);
    EXPECT_FALSE(panel->fuenteOtraEnergia->IsShown());
    EXPECT_FALSE(panel->incrementoConsumoText->IsShown());
    EXPECT_FALSE(negrita(panel->fuenteOtraEnergiaText));
    EXPECT_FALSE(negrita(panel->incrementoConsumoText));
    marcar(panel->preguntaCheck, true);
    EXPECT_EQ(textoDe(panel->incrementoConsumo), "250");
}

// ---- Showing a measure --------------------------------------------------------------------------------------

TEST_F(PanelMedidas, UnaMedidaDelAnfitrionSoloDejaCambiarElFactor) {
    // A host measure whose set gives no description takes the one the auditor writes.
    medida(kConjunto1)->set("caracteristicas", "");
    mostrar(medida(kConjunto1));
    EXPECT_TRUE(panel->caracteristicas->IsEnabled());
    EXPECT_FALSE(panel->nombre->IsEnabled());

    // The measure is edited while it is the one selected, so the form still shows the old values
    // until mostrar() passes through the root and loads it again.
    medida(kConjunto1)->set("factorAjuste", 0.9);
    medida(kConjunto1)->set("caracteristicas", "SATE");
    mostrar(medida(kConjunto1));
    EXPECT_EQ(textoDe(panel->nombre), kConjunto1);
    EXPECT_EQ(claves(panel->tipoChoice), (std::vector<std::string>{"Medida de mejora del VADRO3"}));
    EXPECT_EQ(seleccion(panel->tipoChoice), "Medida de mejora del VADRO3");
    EXPECT_EQ(seleccion(panel->fuenteEnergiaAhorrada), "Gas Natural");
    // Decimals are shown with a point and at least one decimal place, so whole numbers read "0.0"
    // or "30.0".
    EXPECT_EQ(textoDe(panel->factorAjuste), "0.9");
    EXPECT_EQ(textoDe(panel->energia), "14055.89");  // 15617.65 × 0.9 is a little above 14055.885
    EXPECT_EQ(textoDe(panel->incrementoConsumo), "0.0");
    EXPECT_EQ(textoDe(panel->coste), "46500.0");
    EXPECT_EQ(textoDe(panel->vidaUtil), "30.0");
    EXPECT_FALSE(panel->preguntaCheck->GetValue());
    EXPECT_FALSE(panel->fuenteOtraEnergia->IsShown());
    EXPECT_FALSE(panel->categoriaChoice->IsShown());
    EXPECT_TRUE(panel->factorAjuste->IsEnabled());
    // The host supplies these values, so the inputs are locked and the factor alone stays
    // editable. The description is locked here because the measure now has one, unlike in the
    // first step of this test.
    for (wxWindow* w : std::initializer_list<wxWindow*>{panel->nombre, panel->tipoChoice, panel->caracteristicas,
                                                         panel->otrosDatos, panel->energia, panel->coste,
                                                         panel->vidaUtil, panel->fuenteEnergiaAhorrada,
                                                         panel->fuenteOtraEnergia, panel->incrementoConsumo,
                                                         panel->preguntaCheck})
        EXPECT_FALSE(w->IsEnabled()) << utf8(w->GetName());

    // No click is needed: loading the measure ticks the question and shows the other energy source
    // with it.
    mostrar(medida(kConjunto2));
    EXPECT_TRUE(panel->preguntaCheck->GetValue());
    EXPECT_TRUE(panel->fuenteOtraEnergia->IsShown());
    EXPECT_EQ(seleccion(panel->fuenteOtraEnergia), "Electricidad");
    EXPECT_EQ(seleccion(panel->fuenteEnergiaAhorrada), "Gas Natural");

    // The root clears the form; the factor last shown stays, every input is editable again.
    soporte::seleccionarElemento(pagina->arbolMedidasMejora, pagina->raiz);
    EXPECT_EQ(textoDe(panel->nombre), "");
    EXPECT_EQ(textoDe(panel->energia), "");
    // The expected text is built from the second measure's stored factor, because that one was
    // shown last. Clearing the form leaves this field alone.
    EXPECT_EQ(textoDe(panel->factorAjuste), utf8(wxString::FromUTF8(orm::textoDe(
                                                    medida(kConjunto2)->get("factorAjuste")))));
    EXPECT_EQ(panel->tipoChoice->GetSelection(), wxNOT_FOUND);
    // The list goes from the host's single type back to the four of this project, so a new measure
    // can be given a type.
    EXPECT_EQ(panel->tipoChoice->GetCount(), 4u);
    EXPECT_EQ(seleccion(panel->fuenteEnergiaAhorrada), "Electricidad");
    EXPECT_EQ(seleccion(panel->fuenteOtraEnergia), "Electricidad");
    EXPECT_FALSE(panel->preguntaCheck->GetValue());
    EXPECT_FALSE(panel->fuenteOtraEnergia->IsShown());
    EXPECT_FALSE(panel->categoriaChoice->IsShown());
    for (wxWindow* w : std::initializer_list<wxWindow*>{panel->nombre, panel->tipoChoice, panel->energia,
                                                         panel->preguntaCheck, panel->coste})
        EXPECT_TRUE(w->IsEnabled()) << utf8(w->GetName());
}

// Stored codes are translated to selector keys by claveFuente(): "Gasoil" becomes "Gasóleo-C".
// Codes without a translation, such as "GLP" or "BiomasaDens", come back unchanged and must be
// selector keys themselves.
TEST_F(PanelMedidas, LosCodigosDeFuenteDelAnfitrionSeMuestranConSuClave) {
    struct Caso {
        const char* guardada;
        const char* mostrada;
    };
    for (const Caso& c : {Caso{"GasNatural", "Gas Natural"}, Caso{"Gasoil", "Gasóleo-C"}, Caso{"Carbon", "Carbón"},
                          Caso{"BiomasaNoDens", "Biomasa/Renovable"}, Caso{"Electricidad", "Electricidad"},
                          Caso{"GLP", "GLP"}, Caso{"BiomasaDens", "BiomasaDens"}}) {
        EXPECT_EQ(claveFuente(c.guardada), c.mostrada);
        auto m = medida(kConjunto2);
        // Both source fields get the same code, so each round checks the two selectors with one
        // load.
        m->set("fuenteEnergiaAhorrada", c.guardada);
        m->set("fuenteOtraEnergia", c.guardada);
        mostrar(m);
        EXPECT_EQ(seleccion(panel->fuenteEnergiaAhorrada), c.mostrada);
        EXPECT_EQ(seleccion(panel->fuenteOtraEnergia), c.mostrada);
        // The root puts both selectors back to "Electricidad", so the next round cannot pass on
        // what this one left selected.
        soporte::seleccionarElemento(pagina->arbolMedidasMejora, pagina->raiz);
    }
}

TEST_F(PanelMedidas, UnaMedidaDeOtrosEquiposMuestraSusTresCategorias) {
    otroEquipo();
    construir();
    // Each level's entries depend on the level above, so the stored categories have to be applied
    // from the top down. "Servidores (CPD)" can be selected only once "Equipos TIC" has filled the
    // third level.
    auto servidores = propia({{"nombre", "Virtualización"}, {"tipo", "Otros equipos"}, {"categoria", "Sistemas y equipos"},
                              {"categoria2", "Equipos TIC"}, {"categoria3", "Servidores (CPD)"}, {"coste", 1.0},
                              {"vidaUtil", 5.0}, {"energiaAhorrada", 10.0}, {"incrementoConsumo", 0.0}});
    EXPECT_EQ(seleccion(panel->tipoChoice), "Otros equipos");
    EXPECT_EQ(seleccion(panel->categoriaChoice), "Sistemas y equipos");
    EXPECT_EQ(seleccion(panel->categoria2Choice), "Equipos TIC");
    EXPECT_EQ(seleccion(panel->categoria3Choice), "Servidores (CPD)");
    EXPECT_TRUE(panel->categoria3Choice->IsShown());

    // Shown straight after a measure with three levels. This category has nothing below it, so the
    // lower selectors have to disappear and not keep the former measure's choices.
    auto puntos = propia({{"nombre", "Cargadores"}, {"tipo", "Otros equipos"}, {"categoria", "Puntos de carga"},
                          {"coste", 1.0}, {"vidaUtil", 5.0}, {"energiaAhorrada", 10.0}});
    EXPECT_TRUE(panel->categoriaChoice->IsShown());
    EXPECT_EQ(seleccion(panel->categoriaChoice), "Puntos de carga");
    EXPECT_FALSE(panel->categoria2Choice->IsShown());
    EXPECT_FALSE(panel->categoria3Choice->IsShown());
    (void)servidores;
    (void)puntos;
}

// ---- The adjustment factor ----------------------------------------------------------------------------------

TEST_F(PanelMedidas, ElFactorEscalaLosValoresGuardadosDeLaMedidaSeleccionada) {
    // The form shows the saving with its factor applied: 1000 stored, times 0.85, gives "850.0".
    propia({{"nombre", "Detectores"}, {"tipo", "Otra iluminación"}, {"energiaAhorrada", 1000.0},
            {"incrementoConsumo", 0.0}, {"factorAjuste", 0.85}, {"coste", 100.0}, {"vidaUtil", 8.0}});
    EXPECT_EQ(textoDe(panel->energia), "850.0");
    EXPECT_EQ(textoDe(panel->incrementoConsumo), "0.0");
    struct Caso {
        const char* factor;
        const char* energia;
    };
    // Every change starts from the stored values; a factor that is no number changes nothing.
    for (const Caso& c : {Caso{"0.8", "800.0"}, Caso{"0.5", "500.0"}, Caso{"", "500.0"}, Caso{"abc", "500.0"},
                          Caso{" 1.234567e0 ", "1234.57"}, Caso{"-1", "-1000.0"}, Caso{"1e9", "1e+12"}}) {
        // With the stored 1000 as the base, 0.8 gives 800 and then 0.5 gives 500; scaling the text
        // on show would give 400. Blanks and exponents are accepted, and 1234.567 is rounded to
        // two decimals. The range is not enforced while typing, so -1 gives -1000.0.
        soporte::escribirTexto(panel->factorAjuste, c.factor);
        EXPECT_EQ(textoDe(panel->energia), c.energia) << c.factor;
    }

    // Unset increase: neither field follows the factor.
    propia({{"nombre", "Sensores"}, {"tipo", "Otra iluminación"}, {"energiaAhorrada", 1000.0}, {"factorAjuste", 0.85},
            {"coste", 100.0}, {"vidaUtil", 8.0}});
    // The load does not scale either: with no stored increase the saving is shown as 1000.0 in
    // spite of the factor 0.85.
    EXPECT_EQ(textoDe(panel->energia), "1000.0");
    EXPECT_EQ(textoDe(panel->incrementoConsumo), "");
    soporte::escribirTexto(panel->factorAjuste, "0.5");
    EXPECT_EQ(textoDe(panel->energia), "1000.0");

    // The root selected, as while a new measure is typed in: neither field follows, whatever they hold.
    soporte::seleccionarElemento(pagina->arbolMedidasMejora, pagina->raiz);
    panel->energia->SetValue("77");
    soporte::escribirTexto(panel->factorAjuste, "0.3");
    EXPECT_EQ(textoDe(panel->energia), "77");
    panel->incrementoConsumo->SetValue("5");
    // The comma is tried beside the point because both are accepted as decimal separators.
    for (const char* factor : {"0.5", "0,25", "1"}) {
        soporte::escribirTexto(panel->factorAjuste, factor);
        EXPECT_EQ(textoDe(panel->energia), "77") << factor;
        EXPECT_EQ(textoDe(panel->incrementoConsumo), "5") << factor;
    }
    // Nothing selected at all: the same.
    pagina->arbolMedidasMejora->Unselect();
    // The rest checks the state with no selected item at all, which differs from having the root
    // selected, so the test stops if the tree still reports one.
    ASSERT_FALSE(pagina->arbolMedidasMejora->GetSelection().IsOk());
    // Both fields are typed again, so the checks below do not depend on whether losing the
    // selection touched the form.
    panel->energia->SetValue("77");
    panel->incrementoConsumo->SetValue("5");
    soporte::escribirTexto(panel->factorAjuste, "0.5");
    EXPECT_EQ(textoDe(panel->energia), "77");
    EXPECT_EQ(textoDe(panel->incrementoConsumo), "5");
}

// The factor scales what the form holds, not what the tree has selected: a new measure typed over the one
// on show keeps its own saving, whichever way the factor is typed.
TEST_F(PanelMedidas, ElFactorEscalaLoQueMuestraElFormulario) {
    // The whole sequence runs once with a decimal point and once with a comma. The factor is also
    // part of both names, because the second round would otherwise repeat names that the project
    // already holds.
    for (const char* factorTecleado : {"0.5", "0,5"}) {
        SCOPED_TRACE(factorTecleado);
        const std::string nombreA = std::string("Detectores ") + factorTecleado;
        auto a = propia({{"nombre", nombreA}, {"tipo", "Otra iluminación"}, {"caracteristicas", "En pasillos"},
                         {"fuenteEnergiaAhorrada", "Electricidad"}, {"energiaAhorrada", 1000.0},
                         {"incrementoConsumo", 0.0}, {"factorAjuste", 0.8}, {"coste", 100.0}, {"vidaUtil", 8.0}});
        ASSERT_EQ(textoDe(panel->energia), "800.0");

        panel->nombre->SetValue(wxString::FromUTF8(std::string("Sensores ") + factorTecleado));
        // Typing a saving makes it the new base. From here the factor works on 2000 and no longer
        // on the 1000 stored in the selected measure.
        soporte::escribirTexto(panel->energia, "2000");
        const std::string factor = factorTecleado;
        // The first keystroke is a factor of 0, which would turn the saving into 0. Ending at 2000
        // × 0.5 = 1000 shows that the base is remembered and not read back from the field between
        // keystrokes.
        for (std::size_t n = 1; n <= factor.size(); ++n)   // keystroke by keystroke
            soporte::escribirTexto(panel->factorAjuste, wxString::FromUTF8(factor.substr(0, n)));
        EXPECT_EQ(textoDe(panel->energia), "1000.0");
        EXPECT_EQ(textoDe(panel->incrementoConsumo), "0.0");

        panel->cogerDatos("anadirBoton");
        EXPECT_TRUE(avisos.vistos().empty());
        // A measure just added is the last one in the project's list.
        const auto nueva = vg.proyecto->listaDe<MedidaMejora>("medidasMejora").back();
        EXPECT_EQ(nueva->getTexto("nombre"), std::string("Sensores ") + factorTecleado);
        // What is stored is the typed 2000 together with the factor 0.5. The 1000 on show is
        // derived again by energiaAhorradaConFactor().
        EXPECT_DOUBLE_EQ(nueva->getDecimal("energiaAhorrada"), 2000.0);
        EXPECT_DOUBLE_EQ(nueva->getDecimal("factorAjuste"), 0.5);
        EXPECT_DOUBLE_EQ(nueva->energiaAhorradaConFactor(), 1000.0);
        EXPECT_DOUBLE_EQ(nueva->getDecimal("incrementoConsumo"), 0.0);
        // The other measure was still selected in the tree when the new one was added, and none of
        // the typed values may reach it.
        EXPECT_DOUBLE_EQ(a->getDecimal("energiaAhorrada"), 1000.0);
        EXPECT_DOUBLE_EQ(a->getDecimal("factorAjuste"), 0.8);

        // Untouched, the shown measure's stored saving is what the factor scales.
        mostrar(a);
        soporte::escribirTexto(panel->factorAjuste, "0.25");
        EXPECT_EQ(textoDe(panel->energia), "250.0");
        panel->cogerDatos("modificarBoton", a);
        // The form shows 250, yet the stored saving stays 1000 and the factor alone changes.
        // Storing the text on show would apply the factor a second time at the next load.
        EXPECT_DOUBLE_EQ(a->getDecimal("energiaAhorrada"), 1000.0);
        EXPECT_DOUBLE_EQ(a->getDecimal("factorAjuste"), 0.25);
    }
}

// ---- Checking -----------------------------------------------------------------------------------------------

TEST_F(PanelMedidas, LaComprobacionListaCadaControlEnSuOrden) {
    rellenarValido();
    // The result is a pair: whether the form passes, and the list of faults, which is empty when
    // it does.
    EXPECT_EQ(panel->comprobarDatos("anadirBoton"), std::make_pair(true, std::string()));

    panel->tipoChoice->SetSelection(wxNOT_FOUND);
    EXPECT_EQ(panel->comprobarDatos("anadirBoton"),
              std::make_pair(false, std::string("  - tipoChoice: Seleccione un tipo de mejora")));

    // Everything wrong, the question ticked: ten items; unticked: eight, whatever the other energy holds.
    panel->nombre->SetValue("");
    panel->caracteristicas->SetValue("");
    panel->fuenteEnergiaAhorrada->SetSelection(wxNOT_FOUND);
    // A real number outside the range, to show that the factor is checked against 0 and 1 and not
    // just for being a number. The saving below fails on the form of its text instead.
    panel->factorAjuste->SetValue("-2");
    panel->energia->SetValue("mucho");
    panel->fuenteOtraEnergia->SetSelection(wxNOT_FOUND);
    panel->incrementoConsumo->SetValue("");
    panel->coste->SetValue("caro");
    panel->vidaUtil->SetValue("");
    // Left empty on purpose: the other data are optional and add no item to the list.
    panel->otrosDatos->SetValue("");
    marcar(panel->preguntaCheck, true);
    std::vector<std::string> items = {
        "Nombre: Introduzca un nombre",
        "tipoChoice: Seleccione un tipo de mejora",
        "Descripcion: Introduzca la descripción",
        "Fuente de energía\nahorrada: Seleccione una fuente de energía ahorrada",
        "Factor de ajuste: Introduzca un número entre 0 y 1",
        "Energía ahorrada: Introduzca un número",
        "Fuente de otra energía: Seleccione una fuente de otra energía",
        "Incremento de consumo\n(kWh/año): Introduzca un número",
        "Coste de la medida (€): Introduzca un número en la parte de certificación",
        "Vida útil (años): Introduzca un número en la parte de certificación"};
    // Rebuilds the exact message: two spaces before the first dash, then a line break and three
    // spaces before each later one. items is captured by reference, so a second call reflects what
    // has been erased since.
    auto lista = [&] {
        std::string r;
        for (const auto& item : items) r += (r.empty() ? "  - " : "\n   - ") + item;
        return r;
    };
    const std::string todos = lista();
    EXPECT_EQ(panel->comprobarDatos("anadirBoton"), std::make_pair(false, todos));
    EXPECT_EQ(panel->comprobarDatos("modificarBoton"), std::make_pair(false, todos));
    marcar(panel->preguntaCheck, false);
    // Entries 6 and 7 are the other energy source and its increase, the two that are checked only
    // with the question ticked. The order of the rest stays the same.
    items.erase(items.begin() + 6, items.begin() + 8);
    const std::string sinOtra = lista();
    EXPECT_EQ(panel->comprobarDatos("modificarBoton"), std::make_pair(false, sinOtra));
}

// A host measure gets no exemption. The description it lacks is asked for, and an emptied factor
// is refused, although the auditor did not write the rest of the form.
TEST_F(PanelMedidas, UnaMedidaDelAnfitrionPasaLasMismasComprobaciones) {
    medida(kConjunto1)->set("caracteristicas", "");  // a set without description
    mostrar(medida(kConjunto1));
    EXPECT_EQ(panel->comprobarDatos("modificarBoton"),
              std::make_pair(false, std::string("  - Descripcion: Introduzca la descripción")));
    medida(kConjunto1)->set("caracteristicas", "SATE");
    mostrar(medida(kConjunto1));
    EXPECT_EQ(panel->comprobarDatos("modificarBoton"), std::make_pair(true, std::string()));
    soporte::escribirTexto(panel->factorAjuste, "");
    EXPECT_EQ(panel->comprobarDatos("modificarBoton"),
              std::make_pair(false, std::string("  - Factor de ajuste: Introduzca un número entre 0 y 1")));
}

// ---- Storing ------------------------------------------------------------------------------------------------

TEST_F(PanelMedidas, AnadirCreaUnaMedidaDelProyectoConLoEscrito) {
    const std::size_t antes = vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size();
    rellenarValido();
    panel->otrosDatos->SetValue("Sin obra");
    // The question is unticked before the other source and the increase are filled in. Hiding
    // those controls neither empties them nor keeps their values from being stored.
    marcar(panel->preguntaCheck, false);
    elegir(panel->fuenteOtraEnergia, "GLP");
    panel->incrementoConsumo->SetValue("5");
    panel->cogerDatos("anadirBoton");
    EXPECT_TRUE(avisos.vistos().empty());
    const auto lista = vg.proyecto->listaDe<MedidaMejora>("medidasMejora");
    ASSERT_EQ(lista.size(), antes + 1);
    const auto nueva = lista.back();
    EXPECT_EQ(nueva->getObjeto("proyecto"), vg.proyecto);
    EXPECT_EQ(nueva->getTexto("nombre"), "Programador horario");
    EXPECT_EQ(nueva->getTexto("tipo"), "Sistema de control");
    EXPECT_EQ(nueva->getTexto("otrosDatos"), "Sin obra");
    EXPECT_EQ(nueva->getTexto("fuenteEnergiaAhorrada"), "Electricidad");
    EXPECT_DOUBLE_EQ(nueva->getDecimal("energiaAhorrada"), 1200.0);
    EXPECT_DOUBLE_EQ(nueva->getDecimal("coste"), 350.0);
    EXPECT_DOUBLE_EQ(nueva->getDecimal("factorAjuste"), 1.0);
    // The other energy is written from its hidden controls.
    EXPECT_EQ(nueva->getTexto("fuenteOtraEnergia"), "GLP");
    EXPECT_DOUBLE_EQ(nueva->getDecimal("incrementoConsumo"), 5.0);
    // "Sistema de control" is not "Otros equipos", so the categories preselected in the hidden
    // selectors are not written.
    EXPECT_EQ(nueva->getTexto("categoria"), "");
    EXPECT_FALSE(nueva->get("esMedidaVadro").comoBool());
}

TEST_F(PanelMedidas, UnNombreRepetidoAlAnadirNoDejaRegistroYAvisa) {
    const std::size_t antes = vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size();
    // Counts the measures of the model as a whole, not just those in the project's list. A
    // rejected measure left behind without a project would show up here and not in the first
    // count.
    const std::size_t registradas = MedidaMejora::meta().objects().filter()->size();
    rellenarValido();
    panel->nombre->SetValue(wxString::FromUTF8(kConjunto1));
    panel->cogerDatos("anadirBoton");
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    // rfind() with position 0 and result 0 is a "starts with" test. The fixed part of the notice
    // and the field at fault are checked, and the rest of the wording is left open.
    EXPECT_EQ(avisos.vistos()[0].texto.rfind("Revise los siguientes campos:\n- Nombre de la mejora: ", 0), 0u);
    EXPECT_EQ(avisos.vistos()[0].texto.back(), '\n');
    EXPECT_EQ(vg.proyecto->listaDe<MedidaMejora>("medidasMejora").size(), antes);
    EXPECT_EQ(MedidaMejora::meta().objects().filter()->size(), registradas);
}

TEST_F(PanelMedidas, ModificarGuardaElAhorroSinFactorYConservaLaMedida) {
    // The increase is 40 and not 0, so the test also catches an increase that is scaled wrongly
    // when stored.
    auto m = propia({{"nombre", "Detectores"}, {"tipo", "Otra iluminación"}, {"caracteristicas", "En pasillos"},
                     {"fuenteEnergiaAhorrada", "Electricidad"}, {"energiaAhorrada", 1000.0},
                     {"incrementoConsumo", 40.0}, {"factorAjuste", 0.8}, {"coste", 100.0}, {"vidaUtil", 8.0}});
    const auto id = m->getEntero("id");
    EXPECT_EQ(textoDe(panel->energia), "800.0");
    // Stored as shown, over and over: the saving stays the one before the factor.
    for (int vez = 0; vez < 3; ++vez) {
        // If the shown value were stored, each round would apply the factor again: 800 after the
        // first save, then 640, then 512. The saving must still be 1000 after three.
        panel->cogerDatos("modificarBoton", m);
        mostrar(m);
    }
    EXPECT_TRUE(avisos.vistos().empty());
    EXPECT_DOUBLE_EQ(m->getDecimal("energiaAhorrada"), 1000.0);
    EXPECT_DOUBLE_EQ(m->getDecimal("incrementoConsumo"), 40.0);
    EXPECT_DOUBLE_EQ(m->energiaAhorradaConFactor(), 800.0);
    // The same id proves that the change was written to the existing record and not to a new one
    // put in its place.
    EXPECT_EQ(m->getEntero("id"), id);

    // A saving the auditor types is the saving before the factor.
    soporte::escribirTexto(panel->energia, "1500");
    soporte::escribirTexto(panel->factorAjuste, "0.5");  // rescales the typed saving and the stored increase
    EXPECT_EQ(textoDe(panel->energia), "750.0");
    EXPECT_EQ(textoDe(panel->incrementoConsumo), "20.0");
    // Typed again after the factor, 1500 is once more taken as the saving before it. The result is
    // 1500 stored with 0.5, not 3000.
    soporte::escribirTexto(panel->energia, "1500");
    panel->cogerDatos("modificarBoton", m);
    EXPECT_DOUBLE_EQ(m->getDecimal("energiaAhorrada"), 1500.0);
    EXPECT_DOUBLE_EQ(m->getDecimal("factorAjuste"), 0.5);
    EXPECT_DOUBLE_EQ(m->getDecimal("incrementoConsumo"), 40.0);
}

// The shown saving is rounded: 15617.65 × 0.9 appears as 14055.89, and dividing that by 0.9 gives
// about 15617.656. Equality with the old value therefore needs the stored number to be kept when
// the field is untouched.
TEST_F(PanelMedidas, UnaMedidaDelAnfitrionGuardadaSinCambiosNoCambiaSuAhorro) {
    auto m = medida(kConjunto1);
    m->set("caracteristicas", "SATE");
    m->set("factorAjuste", 0.9);
    const double ahorro = m->getDecimal("energiaAhorrada");
    // The link to the host's own set must survive the save, together with the mark that this is a
    // host measure.
    const auto conjunto = m->getObjeto("medidaMejoraInterfazVadro");
    mostrar(m);
    panel->cogerDatos("modificarBoton", m);
    EXPECT_TRUE(avisos.vistos().empty());
    EXPECT_DOUBLE_EQ(m->getDecimal("energiaAhorrada"), ahorro);
    EXPECT_DOUBLE_EQ(m->getDecimal("factorAjuste"), 0.9);
    EXPECT_TRUE(m->get("esMedidaVadro").comoBool());
    EXPECT_EQ(m->getObjeto("medidaMejoraInterfazVadro"), conjunto);
    EXPECT_EQ(m->getTexto("fuenteEnergiaAhorrada"), "Gas Natural");
}

TEST_F(PanelMedidas, UnCambioRechazadoDevuelveLaMedidaASusValores) {
    auto m = propia({{"nombre", "Detectores"}, {"tipo", "Otra iluminación"}, {"caracteristicas", "En pasillos"},
                     {"fuenteEnergiaAhorrada", "Electricidad"}, {"energiaAhorrada", 1000.0},
                     {"incrementoConsumo", 0.0}, {"factorAjuste", 1.0}, {"coste", 100.0}, {"vidaUtil", 8.0}});
    // The new name belongs to another measure of the project, and that alone has the change
    // refused. The cost typed next is valid, so finding 100 again shows that the whole change is
    // undone and not just the name.
    panel->nombre->SetValue(wxString::FromUTF8(kConjunto2));
    panel->coste->SetValue("250");
    panel->cogerDatos("modificarBoton", m);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto.rfind("Revise los siguientes campos:\n- Nombre de la mejora: ", 0), 0u);
    EXPECT_EQ(m->getTexto("nombre"), "Detectores");
    EXPECT_DOUBLE_EQ(m->getDecimal("coste"), 100.0);
    // A refused addition removes its new record. A refused change must not do the same to a
    // measure that existed before.
    EXPECT_NE(PaginaPrueba::buscar(m->getEntero("id")), nullptr);  // still there
}

TEST_F(PanelMedidas, LasCategoriasSoloSeEscribenParaOtrosEquipos) {
    otroEquipo();
    construir();
    auto m = propia({{"nombre", "Virtualización"}, {"tipo", "Otros equipos"}, {"categoria", "Sistemas y equipos"},
                     {"categoria2", "Equipos TIC"}, {"categoria3", "Servidores (CPD)"}, {"caracteristicas", "CPD"},
                     {"fuenteEnergiaAhorrada", "Electricidad"}, {"coste", 1.0}, {"vidaUtil", 5.0},
                     {"energiaAhorrada", 10.0}, {"incrementoConsumo", 0.0}, {"factorAjuste", 1.0}});
    // With the type still "Otros equipos", a new third-level choice is written to the measure.
    elegir(panel->categoria3Choice, "Ordenadores");
    panel->cogerDatos("modificarBoton", m);
    EXPECT_EQ(m->getTexto("categoria3"), "Ordenadores");
    elegir(panel->tipoChoice, "Movilidad");
    panel->cogerDatos("modificarBoton", m);
    EXPECT_TRUE(avisos.vistos().empty());
    EXPECT_EQ(m->getTexto("tipo"), "Movilidad");
    // Changing to another type leaves the stored categories as they were: they are neither cleared
    // nor overwritten from the hidden selectors.
    EXPECT_EQ(m->getTexto("categoria"), "Sistemas y equipos");
    EXPECT_EQ(m->getTexto("categoria2"), "Equipos TIC");
    EXPECT_EQ(m->getTexto("categoria3"), "Ordenadores");
}

// ---- Refresh from the host ----------------------------------------------------------------------------------

TEST_F(PanelMedidas, ActualizarExportaMarcaMejorasCierraYReabre) {
    // The order under test is store the audit, set the section key, close the pages, reopen. The
    // first entry proves the first half, since at the moment of closing there was already one
    // store and the key was "mejoras".
    soporte::pulsarBoton(panel->actualizarButton);
    ASSERT_EQ(menu->llamadas.size(), 2u);
    EXPECT_EQ(menu->llamadas[0].que, "cerrar");
    EXPECT_EQ(menu->llamadas[0].panelSeleccionado, std::optional<std::string>("mejoras"));
    EXPECT_EQ(menu->llamadas[0].exportaciones, 1);
    EXPECT_EQ(menu->llamadas[1].que, "abrir");
    // The menu handler is called directly with no event behind it, so it has to accept a null
    // pointer.
    EXPECT_TRUE(menu->llamadas[1].eventoNulo);
    EXPECT_TRUE(avisos.vistos().empty());
}

// A refresh that cannot be done tells the user which step failed, and what the steps before it left: a
// failing store leaves the pages, the typed form and the section key as they were; a missing menu is met
// after the store and the section key, and leaves the pages and the typed form.
TEST_F(PanelMedidas, UnFalloAlActualizarSeMuestraYNoSigue) {
    // Throws in place of recording the close. Opening still goes through MenuFalso and would be
    // recorded, so an empty list of calls at the end means that the pages were not reopened.
    struct MenuQueNoCierra : MenuFalso {
        using MenuFalso::MenuFalso;
        void cerrarPanelesComplemento() override { throw std::runtime_error("el cuaderno no responde"); }
    };
    MenuQueNoCierra menuQueNoCierra(ejemplo.app);
    // Each notice begins with this line and ends with the sentence for the step that failed.
    const std::string cabecera = "No se ha podido actualizar la lista de medidas de mejora.\n";
    const struct {
        // One row per failing step. exportaciones and panelDespues state how far the refresh got:
        // a failed store gives 0 and leaves "resumen", while a failure after it gives 1 and
        // "mejoras".
        const char* caso;
        anfitrion::MenuComplementoTarvo* menu;
        bool sinAuditoria;
        const char* paso;
        int exportaciones;
        const char* panelDespues;
    } casos[] = {
        {"sin menú", nullptr, false, "No se ha encontrado el menú del complemento.", 1, "mejoras"},
        {"sin auditoría", menu.get(), true, "No se ha podido guardar la auditoría en el proyecto.", 0, "resumen"},
        {"no cierra", &menuQueNoCierra, false, "No se han podido cerrar las páginas del complemento.", 1, "mejoras"},
    };
    soporte::RegistroCapturado capturado;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // The captured log, the store counter, the menu and the section key are all reset for each
        // case, so that a case does not inherit results from the one before.
        capturado.lineas.clear();
        ejemplo.app.llamadasActualizarInformacionExtra = 0;
        portamenu.menu = c.menu;
        // Starts from another section, so that a change of the key to "mejoras" can be told from a
        // key left alone.
        vg.panelSeleccionado = "resumen";
        panel->nombre->SetValue("Escrito a medias");
        const auto proyecto = vg.proyecto;
        // Without an open project the audit cannot be stored. The pointer is kept in proyecto and
        // put back right after the click, because the later cases and the clean-up need the
        // project.
        if (c.sinAuditoria) vg.proyecto.reset();
        const std::size_t vistos = avisos.vistos().size();
        soporte::pulsarBoton(panel->actualizarButton);
        vg.proyecto = proyecto;
        // One notice per failed click, counted from the number already seen since the notices add
        // up over the cases.
        ASSERT_EQ(avisos.vistos().size(), vistos + 1);
        EXPECT_EQ(avisos.vistos().back().titulo, "Aviso");
        EXPECT_EQ(avisos.vistos().back().texto, cabecera + c.paso);
        // The error log gets the general sentence alone. The sentence about the failed step is in
        // the notice.
        EXPECT_EQ(capturado.mensajes(anfitrion::Nivel::error),
                  std::vector<std::string>{"No se ha podido actualizar la lista de medidas de mejora."});
        EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, c.exportaciones);
        EXPECT_EQ(vg.panelSeleccionado, std::optional<std::string>(c.panelDespues));
        EXPECT_EQ(textoDe(panel->nombre), "Escrito a medias");
    }
    // The recording menu was in place only for the failed store, which stops before any page is
    // closed.
    EXPECT_TRUE(menu->llamadas.empty());
    EXPECT_TRUE(menuQueNoCierra.llamadas.empty());   // never reopened after a failed close
}

}  // namespace
