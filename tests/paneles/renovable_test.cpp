// The renewable installation's detail panel on the example project: its form, loading and clearing, the
// widget and model checks, taking a record, the energy type and batteries (the picture buttons are tested with
// the other panels' in imagenUnica_test.cpp).
#include "Tarvo/paneles/renovable/vistaDetalle.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/statbox.h>

#include "Tarvo/controlesBase/campoEntero.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "soporte/gui.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace vd = Tarvo::paneles::renovable::vistaDetalle;
using pruebaSecciones::utf8;
using Tarvo::estadoComun::vg;
using Tarvo::models::Renovable;
using vd::VistaDetalle;

bool negrita(wxWindow* w) { return w->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }
// The selection has to hold a std::string, since std::get takes that alternative alone; the tests
// call this while an entry of the list is selected, and not after the selection is removed.
std::string clave(Tarvo::controlesBase::selectorLista::SelectorLista* s) {
    return std::get<std::string>(s->GetStringSelection());
}
// The qualified call picks wxTextCtrl's own GetValue even where a field class declares one of its
// own, so the tests compare the characters standing in the control and not a converted value.
std::string textoDe(wxTextCtrl* campo) { return utf8(campo->wxTextCtrl::GetValue()); }

class PanelRenovable : public testing::Test {
protected:
    // The panel is created as a child of the frame, which owns it from then on. The id passed is
    // -1, yet the first test expects the panel's own fixed id.
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        panel = new VistaDetalle(marco, -1, wxPoint(230, 83), wxSize(770, 500), 0, "vistaDetalle");
    }
    // Destroying the frame deletes the panel with it, so the panel must not be deleted here. A
    // top-level window is not deleted on the spot but from the event loop; processing the events
    // completes that while the example project is still open.
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // Fills the fields that the check demands while the battery box is unticked. The energy type
    // and the box keep the state they have, and the name can be chosen because the model refuses a
    // repeated one.
    void rellenarValido(const char* nombre = "Placas de la cubierta") {
        panel->nombre->SetValue(wxString::FromUTF8(nombre));
        panel->descripcion->SetValue("Doce paneles");
        panel->anno->SetValue("2015");
        panel->energiaGenerada->SetValue("2200");
    }
    // SetValue on a check box sends no event, so the click is imitated by hand: the value is set
    // first, then the event carries the same value to the panel's handlers. ProcessWindowEvent
    // runs them before it returns, so the caller can look at the battery controls at once.
    void marcarBaterias(bool marcado) {
        panel->baterias->SetValue(marcado);
        wxCommandEvent e(wxEVT_CHECKBOX, panel->baterias->GetId());
        e.SetEventObject(panel->baterias);
        e.SetInt(marcado);
        panel->baterias->ProcessWindowEvent(e);
    }
    // The four battery controls, all shown (true), all hidden (false); a mix fails.
    void esperarBaterias(bool mostradas) {
        EXPECT_EQ(panel->capacidadBateriasText->IsShown(), mostradas);
        EXPECT_EQ(panel->capacidadBaterias->IsShown(), mostradas);
        EXPECT_EQ(panel->descripcionBateriasText->IsShown(), mostradas);
        EXPECT_EQ(panel->descripcionBaterias->IsShown(), mostradas);
    }
    // Sets just the fields given and leaves the others as crear() made them. Without a "proyecto"
    // entry the record does not appear in renovables(); a test that wants it counted there has to
    // pass the project.
    std::shared_ptr<orm::Model> renovable(std::initializer_list<orm::Tabla::Entrada> valores) {
        auto r = Renovable::meta().crear();
        for (const auto& [nombre, valor] : valores) r->set(nombre, valor);
        return r;
    }
    // Asks the project again on each call, so the result shows records added or removed since the
    // last one. The tests take element 0 after making sure that there is exactly one.
    std::vector<std::shared_ptr<Renovable>> renovables() const {
        return vg.proyecto->listaDe<Renovable>("renovables");
    }
    // The upper year comes from the clock, so the expected text moves with the calendar: a run in
    // 2030 expects "entre 1950 y 2030".
    static std::string mensajeAnno() {
        return "Introduzca el año de las instalaciones entre 1950 y " + std::to_string(wxDateTime::Now().GetYear());
    }

    // Members are built in this order before SetUp runs, so the project is open and the notices
    // are being captured before the panel exists. They are destroyed in reverse order after
    // TearDown, when the window is already gone.
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    VistaDetalle* panel = nullptr;
};

TEST_F(PanelRenovable, ElFormularioNuevo) {
    const auto& ids = vd::identificadores();
    EXPECT_EQ(panel->GetId(), ids.wxID_PANEL1);
    EXPECT_EQ(panel->parent, marco);
    // The last argument sets the member "parent" alone: the window's real parent is still the
    // frame, while without that argument both are the frame, as for the fixture's panel. The id
    // 4711 is not adopted. This second panel lives on the stack and so is destroyed at the end of
    // the test, before TearDown destroys the frame.
    VistaDetalle otro(marco, 4711, wxPoint(0, 0), wxSize(770, 500), 0, "otro", panel);
    EXPECT_EQ(otro.GetId(), ids.wxID_PANEL1);
    EXPECT_EQ(otro.parent, panel);
    EXPECT_EQ(otro.GetParent(), marco);
    // Two panels alive at once give their controls the same ids, so an id tells which control it
    // is but not which panel it belongs to.
    EXPECT_EQ(otro.nombre->GetId(), panel->nombre->GetId());

    // The names matter beyond this table: comprobarDatos puts a failing field's name before its
    // message, as in "Año: Introduzca...", so renaming a field changes what the user reads.
    const struct {
        wxWindow* control;
        const char* nombre;
        wxRect lugar;
    } controles[] = {
        {panel->tipoRenovableStaticBox, "tipoRenovable", {0, 10, 720, 150}},
        {panel->nombre, "Nombre", {160, 30, 190, 21}},
        {panel->imagenButton, "actualizarButton", {370, 30, 90, 20}},
        {panel->verButton, "verButton", {480, 30, 80, 20}},
        {panel->borrarButton, "borrarButton", {580, 30, 90, 20}},
        {panel->tipoEnergiaChoice, "tipoEnergiaChoice", {160, 60, 190, 21}},
        {panel->baterias, "baterias", {370, 60, 276, 20}},
        {panel->capacidadBaterias, "Capacidad de las baterías", {160, 90, 190, 21}},
        {panel->descripcionBaterias, "Descripción de las baterías", {480, 90, 190, 51}},
        {panel->caracteristicasStaticBox, "caracteristicasStaticBox", {0, 170, 720, 150}},
        {panel->descripcion, "Descripción", {160, 190, 520, 81}},
        {panel->anno, "Año", {160, 280, 190, 21}},
        {panel->consumoEnergeticoStaticBox, "consumoEnergeticoStaticBox", {0, 330, 720, 160}},
        {panel->energiaGenerada, "Energía generada (kWh/año)", {160, 350, 190, 21}},
    };
    for (const auto& c : controles) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(utf8(c.control->GetName()), c.nombre);
        soporte::esperarLugar(c.control, c.lugar);
        // The static boxes are siblings of the fields they surround, not their parents, so every
        // position in the table is relative to the panel: the name field at (160, 30) lies within
        // the box that starts at (0, 10).
        EXPECT_EQ(c.control->GetParent(), panel);
    }
    EXPECT_EQ(panel->imagenButton->GetId(), ids.wxID_PANEL1ACTUALIZARBUTTON);
    EXPECT_EQ(panel->borrarButton->GetId(), ids.wxID_PANEL1VERBUTTON);
    EXPECT_EQ(panel->verButton->GetId(), ids.wxID_PANEL1VERBUTTON);
    EXPECT_EQ(utf8(panel->tipoEnergiaText->GetLabel()), "Tipo de energía\ngenerada");
    EXPECT_EQ(panel->tipoEnergiaText->GetPosition(), wxPoint(25, 62));
    EXPECT_EQ(utf8(panel->capacidadBateriasText->GetLabel()), "Capacidad de\nlas baterías (kWh)");
    EXPECT_EQ(utf8(panel->baterias->GetLabel()), "¿Dispone de baterías?");
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from pointers to different classes.
    for (wxWindow* r : {static_cast<wxWindow*>(panel->nombreText), static_cast<wxWindow*>(panel->tipoEnergiaText),
                        static_cast<wxWindow*>(panel->capacidadBateriasText), static_cast<wxWindow*>(panel->annoText),
                        static_cast<wxWindow*>(panel->energiaGeneradaText)})
        EXPECT_TRUE(negrita(r)) << utf8(r->GetName());
    for (wxStaticBox* caja : {panel->tipoRenovableStaticBox, panel->caracteristicasStaticBox,
                              panel->consumoEnergeticoStaticBox}) {
        EXPECT_EQ(caja->GetForegroundColour(), wxColour(0, 0, 100));
        EXPECT_EQ(caja->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
        EXPECT_EQ(caja->GetFont().GetPointSize(), 8);
    }

    // Checks of the fields.
    EXPECT_FALSE(panel->nombre->puedeSerVacio);
    EXPECT_EQ(utf8(panel->nombre->mensajeError), "Introduzca un nombre");
    // These two limits are exclusive and the year's two are inclusive: an energy of 0 fails the
    // check, as a later test shows, while 1950 and the current year pass.
    EXPECT_EQ(panel->capacidadBaterias->mayorQ, 0.0);
    EXPECT_EQ(panel->energiaGenerada->mayorQ, 0.0);
    EXPECT_EQ(panel->anno->mayorOIgualQ, 1950.0);
    EXPECT_EQ(panel->anno->menorOIgualQ, double(wxDateTime::Now().GetYear()));
    EXPECT_EQ(utf8(panel->anno->mensajeError), mensajeAnno());

    // State A: electricity, the box shown and unticked, the battery controls hidden, no picture.
    EXPECT_EQ(panel->tipoEnergiaChoice->GetSelection(), 0);
    EXPECT_EQ(clave(panel->tipoEnergiaChoice), "Electricidad");
    EXPECT_TRUE(panel->baterias->IsShown());
    EXPECT_FALSE(panel->baterias->GetValue());
    esperarBaterias(false);
    // With no picture held, loading one is the only picture action on offer; viewing and deleting
    // wait until there is something to act on.
    EXPECT_TRUE(panel->imagenButton->IsEnabled());
    EXPECT_FALSE(panel->verButton->IsEnabled());
    EXPECT_FALSE(panel->borrarButton->IsEnabled());
    EXPECT_TRUE(panel->imagenString.empty());
    EXPECT_TRUE(panel->imageFile.empty());
    EXPECT_EQ(textoDe(panel->nombre), "");
    EXPECT_EQ(textoDe(panel->anno), "");
}

TEST_F(PanelRenovable, LosLimitesDelAnno) {
    const int actual = wxDateTime::Now().GetYear();
    // Takes each limit and its neighbour outside the range: 1950 passes and 1949 fails, the
    // current year passes and the next one fails. An empty field and a text that is no number fail
    // as well.
    const struct {
        std::string anno;
        bool correcto;
    } casos[] = {{"1950", true}, {std::to_string(actual), true}, {"1949", false},
                 {std::to_string(actual + 1), false}, {"", false}, {"dos mil", false}};
    for (const auto& c : casos) {
        panel->anno->SetValue(c.anno);
        EXPECT_EQ(panel->anno->esCorrecto(), c.correcto) << c.anno;
    }
}

// One panel goes through all the loads in turn, so each step starts with what the previous one
// left on show and has to replace it, not merely fill a fresh form.
TEST_F(PanelRenovable, CargarMuestraElRegistroYVaciarLoLimpia) {
    auto placas = renovable({{"nombre", "Placas de la cubierta"}, {"tipoEnergia", "Electricidad"}, {"baterias", true},
                             {"capacidadBaterias", 5.0}, {"descripcionBaterias", "Baterías de litio, 48 V"},
                             {"descripcion", "Módulos monocristalinos"}, {"energiaGenerada", 1234.5},
                             {"anno", 2015}, {"imagen", "iVBORw0KGgo="}});
    panel->cargarDatos(placas);
    EXPECT_EQ(textoDe(panel->nombre), "Placas de la cubierta");
    EXPECT_EQ(clave(panel->tipoEnergiaChoice), "Electricidad");
    EXPECT_TRUE(panel->baterias->IsShown());
    EXPECT_TRUE(panel->baterias->GetValue());
    esperarBaterias(true);
    // The capacity is a decimal and keeps its ".0", while the year, stored as an integer, is shown
    // as "2015" without one.
    EXPECT_EQ(textoDe(panel->capacidadBaterias), "5.0");
    EXPECT_EQ(textoDe(panel->descripcionBaterias), "Baterías de litio, 48 V");
    EXPECT_EQ(textoDe(panel->descripcion), "Módulos monocristalinos");
    EXPECT_EQ(textoDe(panel->energiaGenerada), "1234.5");
    EXPECT_EQ(textoDe(panel->anno), "2015");
    EXPECT_EQ(panel->imagenString, "iVBORw0KGgo=");
    // The two buttons follow from the record holding a picture text; the text itself is kept in
    // imagenString unchanged.
    EXPECT_TRUE(panel->verButton->IsEnabled());
    EXPECT_TRUE(panel->borrarButton->IsEnabled());

    // Number forms: a whole decimal with ".0", twelve significant digits, no value as nothing.
    const struct {
        orm::Valor valor;
        const char* texto;
    } numeros[] = {{1500.0, "1500.0"}, {2.0 / 3.0, "0.666666666667"}, {orm::Valor(), ""}, {"1,5", "1,5"}};
    // The same record is altered and loaded again. The missing value comes after 0.666666666667,
    // so it shows that the old number is wiped, and the stored text "1,5" shows that a value that
    // is not a number is displayed as it stands.
    for (const auto& n : numeros) {
        placas->set("energiaGenerada", n.valor);
        panel->cargarDatos(placas);
        EXPECT_EQ(textoDe(panel->energiaGenerada), n.texto);
    }

    // Loading no record is how the form is emptied. It is done after a full record with batteries
    // and a picture, so fields, box, battery controls and buttons all have something to lose.
    panel->cargarDatos(nullptr);
    const std::vector<wxTextCtrl*> campos = {panel->nombre,      panel->capacidadBaterias, panel->descripcionBaterias,
                                             panel->descripcion, panel->energiaGenerada,   panel->anno};
    for (wxTextCtrl* campo : campos)
        EXPECT_EQ(textoDe(campo), "") << utf8(campo->GetName());
    EXPECT_EQ(clave(panel->tipoEnergiaChoice), "Electricidad");
    EXPECT_TRUE(panel->baterias->IsShown());
    EXPECT_FALSE(panel->baterias->GetValue());
    esperarBaterias(false);
    EXPECT_TRUE(panel->imagenString.empty());
    EXPECT_FALSE(panel->verButton->IsEnabled());
    EXPECT_FALSE(panel->borrarButton->IsEnabled());

    // A thermal record ends unticked and hidden, whatever it holds; one without batteries hides them.
    panel->cargarDatos(renovable({{"nombre", "Solar térmica"}, {"tipoEnergia", "Térmica"}, {"baterias", true}}));
    EXPECT_EQ(clave(panel->tipoEnergiaChoice), "Térmica");
    EXPECT_FALSE(panel->baterias->IsShown());
    EXPECT_FALSE(panel->baterias->GetValue());
    esperarBaterias(false);
    // This load follows the thermal record, so the box has to be brought back into view as well as
    // left unticked.
    panel->cargarDatos(renovable({{"tipoEnergia", "Electricidad"}, {"baterias", false}}));
    EXPECT_TRUE(panel->baterias->IsShown());
    esperarBaterias(false);
}

TEST_F(PanelRenovable, LaComprobacionListaLosControlesQueFallan) {
    const std::string anno = "Año: " + mensajeAnno();
    // The listing follows the order of the form. The first line is indented by two spaces and the
    // following ones by three. In the fourth row the ticked box brings in the batteries: a
    // capacity of "0" is not above 0 and the description is empty, so both are listed after the
    // name, and the valid year and energy are not.
    const struct {
        const char* nombre;
        bool baterias;
        const char* capacidad;
        const char* descripcionBaterias;
        const char* descripcion;
        const char* anno;
        const char* energia;
        bool correcto;
        std::string listado;
    } casos[] = {
        {"Placas", false, "", "", "Doce paneles", "2015", "2200", true, ""},
        {"Placas", false, "-3", "", "Doce paneles", "2015", "2200", true, ""},   // unticked: not examined
        {"", false, "", "", "Doce paneles", "2015", "0", false,
         "  - Nombre: Introduzca un nombre\n   - Energía generada (kWh/año): Introduzca un número"},
        {"", true, "0", "", "Doce paneles", "2015", "2200", false,
         "  - Nombre: Introduzca un nombre\n   - Capacidad de las baterías: Introduzca un número"
         "\n   - Descripción de las baterías: Introduzca una descripción"},
        {"Placas", true, "10", "Litio", "", "1949", "abc", false,
         "  - Descripción: Introduzca una descripción\n   - " + anno +
             "\n   - Energía generada (kWh/año): Introduzca un número"},
        {"Placas", true, "10", "Litio", "Doce paneles", "2015", "2200", true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.listado);
        panel->nombre->SetValue(c.nombre);
        // Setting the box from code does not run the panel's handler, so the battery fields stay
        // hidden here even when ticked. The expected listings therefore require the check to go by
        // the box's value and not by what is visible.
        panel->baterias->SetValue(c.baterias);
        panel->capacidadBaterias->SetValue(c.capacidad);
        panel->descripcionBaterias->SetValue(wxString::FromUTF8(c.descripcionBaterias));
        panel->descripcion->SetValue(wxString::FromUTF8(c.descripcion));
        panel->anno->SetValue(c.anno);
        panel->energiaGenerada->SetValue(c.energia);
        // Adding and modifying must give the same verdict, and checking twice in a row must not
        // change the result.
        for (const char* accion : {"anadirBoton", "modificarBoton"}) {
            const auto [correcto, listado] = panel->comprobarDatos(accion);
            EXPECT_EQ(correcto, c.correcto);
            EXPECT_EQ(listado, c.listado);
        }
    }
}

TEST_F(PanelRenovable, AnadirCreaElRegistroDelProyecto) {
    auto ajeno = renovable({{"nombre", "Ajena"}});
    // Counted once the unrelated record exists, so the later "vivos + 1" stands for the record
    // that the add creates and nothing else.
    const std::size_t vivos = Renovable::meta().objects().all()->size();
    rellenarValido();
    marcarBaterias(true);
    panel->capacidadBaterias->SetValue("9.6");
    panel->descripcionBaterias->SetValue("Litio");
    // Stands in for the picture button: the panel's text is what cogerDatos has to copy to the
    // record.
    panel->imagenString = "QUJD";
    panel->cogerDatos("anadirBoton", ajeno);
    EXPECT_TRUE(avisos.vistos().empty());
    ASSERT_EQ(renovables().size(), 1u);
    EXPECT_EQ(Renovable::meta().objects().all()->size(), vivos + 1);
    auto r = renovables()[0];
    EXPECT_EQ(r->getTexto("nombre"), "Placas de la cubierta");
    EXPECT_EQ(r->getTexto("tipoEnergia"), "Electricidad");
    EXPECT_TRUE(r->getBool("baterias"));
    EXPECT_DOUBLE_EQ(r->getDecimal("capacidadBaterias"), 9.6);
    EXPECT_EQ(r->getTexto("descripcionBaterias"), "Litio");
    EXPECT_EQ(r->getTexto("descripcion"), "Doce paneles");
    EXPECT_DOUBLE_EQ(r->getDecimal("energiaGenerada"), 2200.0);
    EXPECT_EQ(r->get("anno"), orm::Valor(2015));
    // The kind is checked besides the value: the typed "2015" must be stored as an integer,
    // whereas the energy typed as "2200" is read back as a decimal.
    EXPECT_TRUE(r->get("anno").esEntero());
    EXPECT_EQ(r->getTexto("imagen"), "QUJD");
    EXPECT_EQ(r->getObjeto("proyecto"), vg.proyecto);
    EXPECT_EQ(ajeno->getTexto("nombre"), "Ajena");   // the record passed to an add is not touched

    // Modifying: a thermal record keeps what the hidden battery fields hold, unticked.
    soporte::elegirEnLista(panel->tipoEnergiaChoice, 1);
    panel->nombre->SetValue("Placas y colector");
    // An empty text has to overwrite the stored picture; modifying does not keep the old one.
    panel->imagenString.clear();
    panel->cogerDatos("modificarBoton", r);
    EXPECT_TRUE(avisos.vistos().empty());
    ASSERT_EQ(renovables().size(), 1u);
    EXPECT_EQ(r->getTexto("nombre"), "Placas y colector");
    EXPECT_EQ(r->getTexto("tipoEnergia"), "Térmica");
    EXPECT_FALSE(r->getBool("baterias"));
    EXPECT_DOUBLE_EQ(r->getDecimal("capacidadBaterias"), 9.6);
    EXPECT_EQ(r->getTexto("descripcionBaterias"), "Litio");
    EXPECT_EQ(r->getTexto("imagen"), "");

    panel->cogerDatos("modificarBoton", nullptr);   // no record to modify: nothing happens
    EXPECT_EQ(renovables().size(), 1u);
}

TEST_F(PanelRenovable, UnRegistroQueNoPasaElModeloSeBorraSiEraNuevo) {
    rellenarValido("Repetida");
    panel->cogerDatos("anadirBoton");
    ASSERT_EQ(renovables().size(), 1u);
    // Counts all the live records of the type and not just the project's, so a rejected record
    // that had lost its project but still existed would be noticed.
    const std::size_t vivos = Renovable::meta().objects().all()->size();
    panel->cogerDatos("anadirBoton");   // the same name again: unique names only
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    const std::string texto = avisos.vistos()[0].texto;
    // A search for the prefix limited to position 0 tests that the text starts with it. The
    // wording of the model's message after the field's title is left open.
    EXPECT_EQ(texto.rfind("Revise los siguientes campos:\n- Nombre de la renovable: ", 0), 0u) << texto;
    EXPECT_EQ(texto.back(), '\n');
    EXPECT_EQ(renovables().size(), 1u);
    EXPECT_EQ(Renovable::meta().objects().all()->size(), vivos);

    // A modified record that fails is listed the same way and stays, with what it held.
    auto r = renovables()[0];
    // This record belongs to the project, hence two in the list afterwards. The form still says
    // "Repetida", so taking its data would give this record the name of the first one; the model
    // refuses and "Otra" has to survive.
    auto otra = renovable({{"nombre", "Otra"}, {"proyecto", vg.proyecto}});
    panel->cogerDatos("modificarBoton", otra);
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[1].texto, texto);
    EXPECT_EQ(renovables().size(), 2u);
    EXPECT_EQ(otra->getTexto("nombre"), "Otra");
}

// Follows the box and the list through their changes on one panel. Hiding the battery fields never
// empties them: the "12" typed at the start is read while hidden and again once the box is ticked
// anew.
TEST_F(PanelRenovable, TipoDeEnergiaYBaterias) {
    marcarBaterias(true);
    esperarBaterias(true);
    panel->capacidadBaterias->SetValue("12");
    // The accented text is converted explicitly from UTF-8; a plain char pointer would be read in
    // the encoding of the current locale.
    panel->descripcionBaterias->SetValue(wxString::FromUTF8("Plomo-ácido"));
    soporte::elegirEnLista(panel->tipoEnergiaChoice, 1);   // "Térmica": state C
    EXPECT_FALSE(panel->baterias->IsShown());
    EXPECT_FALSE(panel->baterias->GetValue());
    esperarBaterias(false);
    EXPECT_EQ(textoDe(panel->capacidadBaterias), "12");
    EXPECT_EQ(textoDe(panel->descripcionBaterias), "Plomo-ácido");
    soporte::elegirEnLista(panel->tipoEnergiaChoice, 0);   // back to A: the box unticked, the four hidden
    EXPECT_TRUE(panel->baterias->IsShown());
    EXPECT_FALSE(panel->baterias->GetValue());
    esperarBaterias(false);
    marcarBaterias(true);
    EXPECT_EQ(textoDe(panel->capacidadBaterias), "12");
    // Unticking by hand hides the four controls just as changing the energy type does, and
    // likewise leaves their text in place.
    marcarBaterias(false);
    esperarBaterias(false);
    EXPECT_EQ(textoDe(panel->descripcionBaterias), "Plomo-ácido");

    // No selection behaves as "Térmica".
    soporte::elegirEnLista(panel->tipoEnergiaChoice, wxNOT_FOUND);
    EXPECT_FALSE(panel->baterias->IsShown());
}

TEST_F(PanelRenovable, LaEnergiaGeneradaVuelveANegro) {
    // The red is set by hand, as a field marked wrong would have it, so that typing has a colour
    // to undo. The typed text must also survive the repainting.
    panel->energiaGenerada->SetForegroundColour(*wxRED);
    soporte::escribirTexto(panel->energiaGenerada, "35");
    EXPECT_EQ(panel->energiaGenerada->GetForegroundColour(), wxColour(0, 0, 0));
    EXPECT_EQ(textoDe(panel->energiaGenerada), "35");
}

}  // namespace
