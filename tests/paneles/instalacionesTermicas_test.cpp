// The thermal installation's detail panel on the example project: its frame, the three layouts, loading and
// clearing, the widget and model checks, storing, and the picture file's extension (the picture buttons are
// tested with the other panels' in imagenUnica_test.cpp).
#include "Tarvo/paneles/instalacionesTermicas/vistaDetalle.h"

#include <algorithm>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/statbox.h>

#include "Tarvo/controlesBase/campoEntero.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/ayudasDetalle.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "soporte/gui.h"

namespace {

namespace vd = Tarvo::paneles::instalacionesTermicas::vistaDetalle;
using Tarvo::estadoComun::vg;
using Tarvo::models::InstalacionTermica;
using Tarvo::paneles::ayudasDetalle::extensionImagen;
using pruebaSecciones::utf8;
using vd::VistaDetalle;

// Names of installations in the example project, given to ejemplo.instalacion() to get the record.
// The boiler stands for the installations that are not lighting: loading it hides the lamp group.
constexpr const char* kCaldera = "Caldera central de gas natural";
constexpr const char* kPortal = "Alumbrado del portal y escaleras";       // lighting, known by test
constexpr const char* kTrasteros = "Alumbrado de los trasteros";           // lighting, estimated

// Bold is how the panel marks a label whose field must be filled in, so the tests check it
// together with puedeSerVacio: bold when that is false, normal when it is true.
bool negrita(wxWindow* w) { return w->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }
// The text comes back as a std::string, so it is compared with the literals directly, without
// utf8().
std::string clave(Tarvo::controlesBase::selectorLista::SelectorLista* s) {
    return std::get<std::string>(s->GetStringSelection());
}

// gtest builds a new fixture for each test: ejemplo and avisos are constructed before SetUp() and
// destroyed after TearDown(), in reverse order. The project is therefore open for as long as the
// panel exists. The panel belongs to the frame, so no test deletes it.
class PanelInstalaciones : public testing::Test {
protected:
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        panel = new VistaDetalle(marco, -1, wxPoint(230, 83), wxSize(770, 500), 0, "vistaDetalle");
    }
    void TearDown() override {
        // Destroying a frame is deferred in wxWidgets: it is deleted, with the panel inside it,
        // when pending events are handled. The pass that follows gives that deletion its turn
        // before the notices and the project go.
        marco->Destroy();
        soporte::procesarEventos();
    }
    // Fills the form with values every check accepts.
    void rellenarValido() {
        // The control-system group is left alone. With its box ticked and its description empty,
        // the check would still refuse the form.
        panel->descripcion->SetValue("Caldera revisada");
        panel->anno->SetValue("1998");
        panel->factorAjuste->SetValue("0.99");
    }
    // SetValue() on a wxCheckBox sends no event, so the panel's handler would not run. The click
    // is imitated by building the event with the box as its source and the new state as its
    // integer, and sending it through the box itself.
    void marcarSistema(bool marcado) {
        panel->sistemaControlCheckBox->SetValue(marcado);
        wxCommandEvent e(wxEVT_CHECKBOX, panel->sistemaControlCheckBox->GetId());
        e.SetEventObject(panel->sistemaControlCheckBox);
        e.SetInt(marcado);
        panel->sistemaControlCheckBox->ProcessWindowEvent(e);
    }
    // The upper limit is the current year, read from the clock at run time, so the expected text
    // is built here and not written as a literal.
    std::string mensajeAnno() const {
        return "Introduzca el año de las instalaciones entre 1950 y " + std::to_string(wxDateTime::Now().GetYear());
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    VistaDetalle* panel = nullptr;
};

TEST_F(PanelInstalaciones, ElPanelNuevoTieneSusControlesYSuEstadoInicial) {
    const auto& ids = vd::identificadores();
    EXPECT_EQ(panel->GetId(), ids.wxID_PANEL1);
    // The id passed in, 4711, is ignored. The last argument sets the parent member alone, while
    // the window's real parent is still the frame; without it, both are the frame. This second
    // panel is a local, so it is gone before TearDown() destroys the frame.
    VistaDetalle otro(marco, 4711, wxPoint(0, 0), wxSize(770, 500), 0, "otro", panel);
    EXPECT_EQ(otro.GetId(), ids.wxID_PANEL1);
    EXPECT_EQ(otro.parent, panel);
    EXPECT_EQ(otro.GetParent(), marco);
    EXPECT_EQ(panel->parent, marco);

    // Controls share ids in pairs, so neither a handler nor a search by id can tell one of a pair
    // from the other. The picture button also carries the refresh button's name.
    EXPECT_EQ(panel->imagenButton->GetId(), panel->actualizarButton->GetId());
    EXPECT_EQ(panel->borrarButton->GetId(), panel->verButton->GetId());
    EXPECT_EQ(panel->descripcion->GetId(), panel->descripcionClaseFuncion->GetId());
    EXPECT_EQ(utf8(panel->actualizarButton->GetLabel()), "Actualizar listado de instalaciones");
    EXPECT_EQ(panel->actualizarButton->GetRect(), wxRect(0, 10, 300, 20));
    EXPECT_EQ(utf8(panel->imagenButton->GetName()), "actualizarButton");
    EXPECT_FALSE(panel->verButton->IsEnabled());
    EXPECT_FALSE(panel->borrarButton->IsEnabled());
    EXPECT_TRUE(panel->imagenButton->IsEnabled());

    // These names reach the user: comprobarDatos() puts them before each message, as in "Año:
    // ...". Two fields are called "Descripcion", so in that list only the message tells which one
    // failed.
    EXPECT_EQ(utf8(panel->descripcion->GetName()), "Descripcion");
    EXPECT_EQ(utf8(panel->anno->GetName()), "Año");
    EXPECT_EQ(utf8(panel->factorAjuste->GetName()), "Factor de ajuste");
    EXPECT_EQ(utf8(panel->descripcionClaseFuncion->GetName()), "Descripcion");
    EXPECT_EQ(utf8(panel->anno->mensajeError), mensajeAnno());
    EXPECT_EQ(panel->anno->mayorOIgualQ, 1950.0);
    EXPECT_EQ(panel->anno->menorOIgualQ, double(wxDateTime::Now().GetYear()));
    EXPECT_EQ(panel->factorAjuste->mayorOIgualQ, 0.0);
    EXPECT_TRUE(panel->descripcionClaseFuncion->puedeSerVacio);
    EXPECT_FALSE(negrita(panel->descripcionClaseFuncionText));
    EXPECT_TRUE(negrita(panel->annoText));
    EXPECT_EQ(utf8(panel->claseFuncionText->GetLabel()),
              "¿Qué clase de función de eficiencia\nBAC tiene el edificio?");
    EXPECT_EQ(utf8(panel->caracteristicasStaticBox->GetLabel()), "Características");
    EXPECT_EQ(panel->caracteristicasStaticBox->GetForegroundColour(), wxColour(0, 0, 100));
    EXPECT_EQ(panel->caracteristicasStaticBox->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);

    // The layout for no installation.
    EXPECT_FALSE(panel->iluminacionStaticBox->IsShown());
    EXPECT_FALSE(panel->iluminacionChoice->IsShown());
    EXPECT_FALSE(panel->claseFuncionText->IsShown());
    EXPECT_FALSE(panel->claseFuncionChoice->IsShown());
    EXPECT_EQ(panel->claseFuncionChoice->GetSelection(), 0);
    EXPECT_EQ(panel->sistemaControlStaticBox->GetPosition(), wxPoint(0, 280));
    // The box starts at y = 305, but loading an installation that is not lighting puts it at 307.
    // The starting layout and that one are not the same, though the frame and the description
    // agree at 280 and 340.
    EXPECT_EQ(panel->sistemaControlCheckBox->GetPosition(), wxPoint(25, 305));
    EXPECT_EQ(panel->descripcionClaseFuncionText->GetPosition(), wxPoint(25, 340));
    EXPECT_EQ(panel->descripcionClaseFuncion->GetPosition(), wxPoint(150, 340));
    EXPECT_TRUE(panel->imagenString.empty());
    EXPECT_TRUE(panel->imageFile.empty());
}

// Layout per kind of installation: where the control-system group lands and what the lamp type does.
TEST_F(PanelInstalaciones, CadaTipoDeInstalacionTieneSuDisposicion) {
    // The rows run in order on a single panel, and the order matters: the fourth expects the lamp
    // choice disabled only because the third left it so. The last three numbers are the heights of
    // the frame, the box and its description; a lighting installation pushes the frame down by 75,
    // from 280 to 355, to make room for the lamp group.
    const struct {
        const char* nombre;
        bool iluminacionVisible;
        bool lamparaHabilitada;
        int yCaja, yCasilla, yDescripcion;
    } casos[] = {
        {kPortal, true, true, 355, 380, 415},
        {kCaldera, false, true, 280, 307, 340},      // the enabled state is kept from the lighting before
        {kTrasteros, true, false, 355, 380, 415},
        {"Bomba circuladora de calefacción", false, false, 280, 307, 340},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        panel->cargarDatos(ejemplo.instalacion(c.nombre));
        EXPECT_EQ(panel->iluminacionStaticBox->IsShown(), c.iluminacionVisible);
        EXPECT_EQ(panel->iluminacionText->IsShown(), c.iluminacionVisible);
        EXPECT_EQ(panel->iluminacionChoice->IsShown(), c.iluminacionVisible);
        EXPECT_EQ(panel->iluminacionChoice->IsEnabled(), c.lamparaHabilitada);
        EXPECT_EQ(panel->sistemaControlStaticBox->GetPosition(), wxPoint(0, c.yCaja));
        EXPECT_EQ(panel->sistemaControlCheckBox->GetPosition(), wxPoint(25, c.yCasilla));
        EXPECT_EQ(panel->claseFuncionText->GetPosition(), wxPoint(280, c.yCasilla));
        EXPECT_EQ(panel->claseFuncionChoice->GetPosition(), wxPoint(480, c.yCasilla));
        EXPECT_EQ(panel->descripcionClaseFuncionText->GetPosition(), wxPoint(25, c.yDescripcion));
        EXPECT_EQ(panel->descripcionClaseFuncion->GetPosition(), wxPoint(150, c.yDescripcion));
        EXPECT_TRUE(panel->sistemaControlStaticBox->IsShown());
        EXPECT_TRUE(panel->descripcionClaseFuncion->IsShown());
    }
    // Without a stored lamp type the choice keeps what it showed (the last lighting record's, copied from the
    // host because its lamps are estimated); with one, it shows it.
    auto portal = ejemplo.instalacion(kPortal);
    // Makes sure the record holds no value at all. If it held one, the next check would show a
    // loaded lamp type and not the one kept by the choice.
    EXPECT_TRUE(portal->get("tipoIluminacion").esNada());
    panel->cargarDatos(portal);
    EXPECT_EQ(clave(panel->iluminacionChoice), "Fluorescencia lineal de 26 mm");
    portal->set("tipoIluminacion", "Fluorescencia compacta");
    // The same record is loaded twice, so cargarDatos() has to read its fields again and not skip
    // a record it already shows.
    panel->cargarDatos(portal);
    EXPECT_EQ(clave(panel->iluminacionChoice), "Fluorescencia compacta");
    EXPECT_EQ(panel->iluminacionStaticBox->GetPosition(), wxPoint(0, 280));
    EXPECT_EQ(panel->iluminacionText->GetPosition(), wxPoint(25, 307));
    EXPECT_EQ(panel->iluminacionChoice->GetPosition(), wxPoint(150, 305));
}

// Going from an installation to another of the same kind shows, hides or moves no control: each such change
// has the toolkit lay out and draw the whole window again, at every click in the tree.
TEST_F(PanelInstalaciones, OtraInstalacionDelMismoTipoNoMueveNiMuestraNada) {
    std::vector<std::string> cambios;
    bool mirando = false;
    // Each direct child reports when it is shown, hidden or moved, but only while mirando is true.
    // The child is captured by value because the loop variable changes, and Skip() lets the
    // control's own handling go on.
    for (wxWindow* hijo : panel->GetChildren()) {
        hijo->Bind(wxEVT_SHOW, [&, hijo](wxShowEvent& e) {
            if (mirando) cambios.push_back(pruebaSecciones::utf8(hijo->GetName()) + (e.IsShown() ? " mostrado" : " oculto"));
            e.Skip();
        });
        hijo->Bind(wxEVT_MOVE, [&, hijo](wxMoveEvent& e) {
            if (mirando) cambios.push_back(pruebaSecciones::utf8(hijo->GetName()) + " movido");
            e.Skip();
        });
    }
    // The pairs are two different installations that are not lighting, the same one loaded twice,
    // and two lighting ones. The last pair also turns the lamp choice from enabled to disabled,
    // which is allowed: only showing and moving are watched.
    const struct {
        const char* primera;
        const char* segunda;
    } casos[] = {{kCaldera, "Bomba circuladora de calefacción"}, {kCaldera, kCaldera}, {kPortal, kTrasteros}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.primera) + " -> " + c.segunda);
        panel->cargarDatos(ejemplo.instalacion(c.primera));
        // Events still pending from the first load are handled before the list is emptied and the
        // watch begins. Otherwise a late move would be blamed on the second load.
        soporte::procesarEventos();
        cambios.clear();
        mirando = true;
        panel->cargarDatos(ejemplo.instalacion(c.segunda));
        soporte::procesarEventos();
        mirando = false;
        EXPECT_EQ(cambios, std::vector<std::string>{});
    }
    // A change of kind still moves and shows what it must.
    mirando = true;
    // The last pair left the lighting layout on screen, so the boiler has to hide the lamp group.
    // This also proves that the handlers do record, without which the empty lists above would mean
    // nothing.
    panel->cargarDatos(ejemplo.instalacion(kCaldera));
    mirando = false;
    EXPECT_NE(std::find(cambios.begin(), cambios.end(), "iluminacionChoice oculto"), cambios.end());
}

TEST_F(PanelInstalaciones, CargarMuestraElRegistroYVaciarLoLimpia) {
    auto caldera = ejemplo.instalacion(kCaldera);
    // The record is given a value for every field, other than those its kind hides, so that the
    // clearing further down has something to remove.
    caldera->set("descripcion", "Caldera atmosférica de 70 kW");
    caldera->set("anno", 1995);
    caldera->set("factorAjuste", 0.85);
    caldera->set("tieneSistema", true);
    caldera->set("clase", "B (BAC avanzado)");
    caldera->set("descripcionSistema", "Reloj programador");
    caldera->set("imagen", "iVBORw0KGgo=");
    panel->cargarDatos(caldera);
    // The qualified call reads the raw text of the control, whatever GetValue() the field's own
    // class may offer. That shows the exact form of the numbers: 1995 with no decimals and 0.85
    // with a point.
    EXPECT_EQ(utf8(panel->descripcion->wxTextCtrl::GetValue()), "Caldera atmosférica de 70 kW");
    EXPECT_EQ(utf8(panel->anno->wxTextCtrl::GetValue()), "1995");
    EXPECT_EQ(utf8(panel->factorAjuste->wxTextCtrl::GetValue()), "0.85");
    EXPECT_TRUE(panel->sistemaControlCheckBox->GetValue());
    EXPECT_TRUE(panel->claseFuncionText->IsShown());
    EXPECT_TRUE(panel->claseFuncionChoice->IsShown());
    EXPECT_EQ(clave(panel->claseFuncionChoice), "B (BAC avanzado)");
    EXPECT_FALSE(panel->descripcionClaseFuncion->puedeSerVacio);
    EXPECT_TRUE(negrita(panel->descripcionClaseFuncionText));
    EXPECT_EQ(utf8(panel->descripcionClaseFuncion->GetValue()), "Reloj programador");
    // The picture's text is copied unchanged, and holding one is what enables the view and delete
    // buttons.
    EXPECT_EQ(panel->imagenString, "iVBORw0KGgo=");
    EXPECT_TRUE(panel->verButton->IsEnabled());
    EXPECT_TRUE(panel->borrarButton->IsEnabled());

    panel->cargarDatos(nullptr);
    EXPECT_EQ(panel->descripcion->wxTextCtrl::GetValue(), "");
    EXPECT_EQ(panel->anno->wxTextCtrl::GetValue(), "");
    EXPECT_EQ(panel->factorAjuste->wxTextCtrl::GetValue(), "");
    EXPECT_FALSE(panel->sistemaControlCheckBox->GetValue());
    EXPECT_FALSE(panel->claseFuncionChoice->IsShown());
    // Clearing picks class D; it does not leave the B of the record shown before.
    EXPECT_EQ(clave(panel->claseFuncionChoice), "D (BAC con baja eficiencia energética)");
    EXPECT_EQ(panel->descripcionClaseFuncion->GetValue(), "");
    EXPECT_EQ(panel->iluminacionChoice->GetSelection(), 0);
    EXPECT_TRUE(panel->imagenString.empty());
    EXPECT_FALSE(panel->verButton->IsEnabled());
    // Clearing keeps the last record's required flag and layout.
    EXPECT_FALSE(panel->descripcionClaseFuncion->puedeSerVacio);
    EXPECT_TRUE(negrita(panel->descripcionClaseFuncionText));
    EXPECT_EQ(panel->sistemaControlStaticBox->GetPosition(), wxPoint(0, 280));

    // Text forms: a factor of one, the default empty year; no control system hides the class.
    auto split = ejemplo.instalacion("Equipos split de las viviendas");
    // A description stored without a control system is still shown on loading. Unticking the box
    // by hand empties that text, so loading must not end with the same clearing.
    split->set("descripcionSistema", "Termostato");
    panel->cargarDatos(split);
    EXPECT_EQ(panel->factorAjuste->wxTextCtrl::GetValue(), "1.0");
    EXPECT_EQ(panel->anno->wxTextCtrl::GetValue(), "");
    EXPECT_FALSE(panel->claseFuncionChoice->IsShown());
    EXPECT_TRUE(panel->descripcionClaseFuncion->puedeSerVacio);
    EXPECT_FALSE(negrita(panel->descripcionClaseFuncionText));
    EXPECT_EQ(panel->descripcionClaseFuncion->GetValue(), "Termostato");
}

TEST_F(PanelInstalaciones, LaComprobacionListaLosControlesQueFallan) {
    const std::string anno = "Año: " + mensajeAnno();
    // Each row is a form and the answer expected. The first fault is preceded by two spaces and a
    // dash, the later ones by a line break, three spaces and a dash, in the order of the form. The
    // limits are inclusive for the factor: 0 passes and -1 fails. The year 1949 falls just below
    // the lowest one allowed.
    const struct {
        const char* descripcion;
        const char* anno;
        const char* factor;
        bool sistema;
        const char* descripcionSistema;
        bool correcto;
        std::string listado;
    } casos[] = {
        {"Caldera", "1998", "0.99", false, "", true, ""},
        {"Caldera", "1949", "1", false, "", false, "  - " + anno},
        {"Caldera", "", "1", false, "", false, "  - " + anno},
        {"", "dos mil", "-1", false, "", false,
         "  - Descripcion: Introduzca una descripción\n   - " + anno +
             "\n   - Factor de ajuste: Introduzca un número mayor o igual que 0."},
        {"Caldera", "1998", "0", true, "", false,
         "  - Descripcion: Introduzca la descripción del sistema de control"},
        {"Caldera", "1998", "0", true, "Reloj", true, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.listado);
        panel->descripcion->SetValue(wxString::FromUTF8(c.descripcion));
        panel->anno->SetValue(c.anno);
        panel->factorAjuste->SetValue(c.factor);
        // The box goes before its description: the handler decides whether that text may be empty,
        // and unticking erases it, so a text written earlier could be lost.
        marcarSistema(c.sistema);
        panel->descripcionClaseFuncion->SetValue(c.descripcionSistema);
        // The action's name changes nothing, not even an unknown one. Asking three times in a row
        // also shows that the check leaves the form alone and does not pile up messages from one
        // call to the next.
        for (const char* accion : {"modificarBoton", "anadirBoton", "otra"}) {
            const auto [correcto, listado] = panel->comprobarDatos(accion);
            EXPECT_EQ(correcto, c.correcto);
            EXPECT_EQ(listado, c.listado);
        }
    }
}

TEST_F(PanelInstalaciones, LaCasillaDelSistemaDeControlMuestraYExigeSuDescripcion) {
    // With the other fields valid, the result of comprobarDatos() below depends on the
    // control-system group alone.
    rellenarValido();
    marcarSistema(true);
    EXPECT_TRUE(panel->claseFuncionText->IsShown());
    EXPECT_TRUE(panel->claseFuncionChoice->IsShown());
    EXPECT_FALSE(panel->descripcionClaseFuncion->puedeSerVacio);
    EXPECT_TRUE(negrita(panel->descripcionClaseFuncionText));
    panel->descripcionClaseFuncion->SetValue("Reloj");
    marcarSistema(false);
    EXPECT_EQ(panel->descripcionClaseFuncion->GetValue(), "");  // what was typed is lost
    EXPECT_TRUE(panel->descripcionClaseFuncion->puedeSerVacio);
    EXPECT_FALSE(panel->claseFuncionChoice->IsShown());
    EXPECT_FALSE(negrita(panel->descripcionClaseFuncionText));
    EXPECT_TRUE(panel->comprobarDatos("modificarBoton").first);
    // Ticking the box again does not bring back the erased text; the description starts empty.
    marcarSistema(true);
    EXPECT_EQ(panel->descripcionClaseFuncion->GetValue(), "");
}

TEST_F(PanelInstalaciones, CogerDatosGuardaElFormularioEnLaInstalacion) {
    auto caldera = ejemplo.instalacion(kCaldera);
    // A boiler has no use for a lamp type. The value is planted so that the end of the test can
    // show that storing leaves it as it was.
    caldera->set("tipoIluminacion", "LED");
    panel->cargarDatos(caldera);
    rellenarValido();
    // The two hidden choices are treated differently. The class is stored even with the box
    // unticked, so index 2 arrives as "C (BAC estándar)"; the lamp type is stored only for a
    // lighting installation, so index 1 is ignored here.
    panel->claseFuncionChoice->SetSelection(2);   // hidden: the box is not ticked
    panel->iluminacionChoice->SetSelection(1);    // hidden: not a lighting installation
    panel->imagenString = "QUJD";
    panel->cogerDatos("modificarBoton", caldera);
    EXPECT_EQ(caldera->getTexto("descripcion"), "Caldera revisada");
    EXPECT_EQ(caldera->get("anno"), Tarvo::librerias::ormLigero::models::Valor(1998));
    // The year is typed as text but must be stored as an integer.
    EXPECT_TRUE(caldera->get("anno").esEntero());
    EXPECT_DOUBLE_EQ(caldera->getDecimal("factorAjuste"), 0.99);
    EXPECT_FALSE(caldera->getBool("tieneSistema"));
    EXPECT_EQ(caldera->getTexto("clase"), "C (BAC estándar)");
    EXPECT_EQ(caldera->getTexto("tipoIluminacion"), "LED");
    EXPECT_EQ(caldera->getTexto("imagen"), "QUJD");
    EXPECT_TRUE(avisos.vistos().empty());

    // A lighting installation takes the lamp type even with the choice disabled.
    auto trasteros = ejemplo.instalacion(kTrasteros);
    panel->cargarDatos(trasteros);
    // The case means something only while the choice is disabled, so the test stops here if it is
    // not. Index 10 of the list is "LED".
    ASSERT_FALSE(panel->iluminacionChoice->IsEnabled());
    rellenarValido();
    panel->iluminacionChoice->SetSelection(10);
    panel->cogerDatos("modificarBoton", trasteros);
    EXPECT_EQ(trasteros->getTexto("tipoIluminacion"), "LED");
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PanelInstalaciones, LaComprobacionDelModeloListaLosCamposYConservaLaInstalacion) {
    auto portal = ejemplo.instalacion(kPortal);
    panel->cargarDatos(portal);
    rellenarValido();
    panel->iluminacionChoice->SetSelection(0);    // the empty lamp type
    panel->cogerDatos("modificarBoton", portal);  // residential: accepted
    EXPECT_TRUE(avisos.vistos().empty());

    // The programme of the open project decides whether an empty lamp type is accepted. The same
    // choice that passed above is now refused, and the one notice expected comes from this second
    // call.
    vg.proyecto->proyectoInterfazVadro()->set("programa", "Terciario");
    panel->descripcion->SetValue("Portal revisado");
    panel->factorAjuste->SetValue("0.8");
    panel->cogerDatos("modificarBoton", portal);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    const std::string& texto = avisos.vistos()[0].texto;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the lamp message free.
    EXPECT_EQ(texto.rfind("Revise los siguientes campos:\n- Tipo de iluminación: ", 0), 0u) << texto;
    // The prefix already contains one line break, so just one more may follow; another field
    // listed on its own line would raise the count.
    EXPECT_EQ(std::count(texto.begin(), texto.end(), '\n'), 2);
    EXPECT_EQ(portal->getTexto("tipoIluminacion"), "");
    // The installation holds what the controls held, though its own check refused it.
    EXPECT_EQ(portal->getTexto("descripcion"), "Portal revisado");
    EXPECT_DOUBLE_EQ(portal->getDecimal("factorAjuste"), 0.8);
    // The refused installation stays in the project's list, which still has its eight.
    EXPECT_EQ(vg.proyecto->listaDe<InstalacionTermica>("instalacionesTermicas").size(), 8u);
}

TEST_F(PanelInstalaciones, LaExtensionDeLaImagen) {
    // The extension runs from the last dot of the file name and comes back in lower case:
    // "plano.tar.tif" gives ".tif". Dots in a folder, or only at the start of the name, give none.
    // The function does not judge the result: ".jpeg" is returned though the picture button
    // refuses it.
    const struct {
        const char* ruta;
        const char* extension;
    } casos[] = {
        {"/fotos/FOTO.JPG", ".jpg"}, {"C:\\fotos\\Foto.Png", ".png"}, {"/a.b/plano", ""}, {"/fotos/.jpg", ""},
        {"/fotos/..png", ""},        {"/fotos/plano.jpeg", ".jpeg"}, {"plano.tar.tif", ".tif"},
    };
    for (const auto& c : casos) EXPECT_EQ(extensionImagen(c.ruta), c.extension) << c.ruta;
}

}  // namespace

namespace {

// The panel outside any page: no plug-in menu up its chain. The refresh stores the audit and marks its
// section first, then says that the menu is missing; the form keeps what was typed.
TEST_F(PanelInstalaciones, ActualizarSinMenuExportaMarcaLaSeccionYLoDice) {
    // A different section is set first, so that finding "instalacionesTermicas" at the end proves
    // that the refresh wrote it.
    vg.panelSeleccionado = "resumen";
    // Only the description is filled in, so the form would not pass comprobarDatos(). The single
    // notice below is about the menu, which shows that the refresh does not check the form.
    panel->descripcion->SetValue("Escrita a medias");
    soporte::pulsarBoton(panel->actualizarButton);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se ha podido actualizar el listado de instalaciones.\nNo se ha encontrado el menú del complemento.");
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 1);
    EXPECT_EQ(vg.panelSeleccionado, std::optional<std::string>("instalacionesTermicas"));
    EXPECT_EQ(utf8(panel->descripcion->GetValue()), "Escrita a medias");
}

}  // namespace
