// The plug-in's own top-level windows: base frame, progress dialog and the two wizards (panels, sizes,
// closing and the hand-back of the application-modal state).
#include <any>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "Tarvo/controlesBase/asistenteLlano.h"
#include "Tarvo/controlesBase/asistentePasos.h"
#include "Tarvo/controlesBase/barraAvance.h"
#include "Tarvo/controlesBase/marcoBase.h"
#include "plataforma/piezasComunes/mandosAsistente.h"
#include "plataforma/piezasComunes/rotuloAsistente.h"
#include "soporte/gui.h"

using namespace Tarvo::controlesBase;
using asistenteLlano::AsistenteLlano;
using asistentePasos::AsistentePasos;
using Tarvo::piezasComunes::mandosAsistente::MandosAsistente;
namespace fs = std::filesystem;

namespace {

// A body panel that tells how it was built.
class Cuerpo : public wxPanel {
public:
    // An empty value marks the parent-only overload, and the reset keeps a value left by an
    // earlier panel from passing as this one's.
    explicit Cuerpo(wxWindow* parent) : wxPanel(parent) { ultimaParte.reset(); }
    Cuerpo(wxWindow* parent, const std::any& parte) : wxPanel(parent) { ultimaParte = parte; }
    // Shared by every Cuerpo, so it tells only of the panel built last: a test reads it before
    // building another wizard.
    static inline std::any ultimaParte;
};

// A button panel of the plain wizard, as its outside callers give one.
class Botones : public wxPanel {
public:
    // The parent must be an AsistenteLlano, because the static_cast below is unchecked. The
    // handlers keep that raw pointer, which works because the panel is a child of the wizard and
    // is destroyed with it.
    explicit Botones(wxWindow* parent) : wxPanel(parent) {
        aceptar = new wxButton(this, wxID_ANY, "Aceptar", wxPoint(10, 5));
        cancelar = new wxButton(this, wxID_ANY, "Cancelar", wxPoint(120, 5));
        // The -1 leaves the width free. The 40 is the height the plain wizard's button row is
        // later expected to have.
        SetMinSize(wxSize(-1, 40));
        auto* asistente = static_cast<AsistenteLlano*>(parent);
        aceptar->Bind(wxEVT_BUTTON, [asistente](wxCommandEvent& e) { asistente->OnButtonAceptar(e); });
        cancelar->Bind(wxEVT_BUTTON, [asistente](wxCommandEvent& e) { asistente->OnButtonCancelar(e); });
    }
    wxButton* aceptar;
    wxButton* cancelar;
};

// A weak reference turns null when its window is destroyed, so this can be asked after the raw
// pointer has gone stale.
bool existe(const wxWeakRef<wxWindow>& ventana) { return ventana.get() != nullptr; }

// Gives each test a visible main window at a known place and size, and clears away whatever
// top-level windows the test leaves. The tests create wizards with new and mostly never delete
// them, relying on that sweep.
class Ventanas : public testing::Test {
protected:
    void SetUp() override {
        soporte::instalacionPrueba();
        // The outer rectangle, 1000x700 at (100, 100), has its centre at (600, 450), which the
        // centring checks are built around.
        principal = new wxFrame(nullptr, wxID_ANY, "VADRO3", wxPoint(100, 100), wxSize(1000, 700));
        principal->Show();
    }
    void TearDown() override {
        // Destroy() on a top-level window only queues its deletion, so the list being walked keeps
        // its entries until the events are processed below.
        for (wxWindow* w : wxTopLevelWindows) w->Destroy();
        soporte::procesarEventos();
    }
    static std::string imagenes() { return soporte::instalacionPrueba() + "/Plugins_Tarvo/Tarvo/imagenes"; }
    wxFrame* principal = nullptr;
};

TEST_F(Ventanas, MarcoBaseComoLoConstruyenLosAsistentes) {
    // The wide literal keeps the accented letter independent of the locale's narrow encoding.
    auto* marco = new marcoBase::MarcoBase(principal, wxID_ANY, L"Título", wxDefaultPosition, wxSize(640, 320),
                                           wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
    EXPECT_EQ(marco->GetTitle(), L"Título");
    EXPECT_EQ(marco->GetSize(), wxSize(640, 320));
    EXPECT_TRUE(marco->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_EQ(marco->GetBackgroundColour(), wxColour(240, 240, 240));
    ASSERT_TRUE(marco->GetIcon().IsOk());
    EXPECT_EQ(marco->GetIcon().GetWidth(), 32);
}

TEST_F(Ventanas, MarcoBaseConSusSieteArgumentos) {
    auto* marco = new marcoBase::MarcoBase(nullptr, 4321, "Otro", wxPoint(20, 30), wxSize(300, 200),
                                           wxCAPTION | wxCLOSE_BOX, "marcoPruebas");
    EXPECT_EQ(marco->GetId(), 4321);
    EXPECT_EQ(marco->GetTitle(), "Otro");
    EXPECT_EQ(marco->GetPosition(), wxPoint(20, 30));
    EXPECT_EQ(marco->GetSize(), wxSize(300, 200));
    // wxRESIZE_BORDER is in the mask but not in the expected value, so the check also fails if the
    // frame adds a resizable border that the caller did not ask for.
    EXPECT_EQ(marco->GetWindowStyleFlag() & (wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER), wxCAPTION | wxCLOSE_BOX);
    EXPECT_EQ(marco->GetName(), "marcoPruebas");
}

// Swaps the icon file between constructions to show that each frame reads it from disk anew. The
// order matters: back up, overwrite, build, remove, build again, restore.
TEST_F(Ventanas, ElIconoSeLeeEnCadaConstruccion) {
    const fs::path icono = fs::path(imagenes()) / "icono.ico";
    const fs::path guardado = fs::path(imagenes()) / "icono.ico.bak";
    fs::copy_file(icono, guardado, fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(imagenes()) / "edificioObjeto.ico", icono, fs::copy_options::overwrite_existing);
    auto* segundo = new marcoBase::MarcoBase(nullptr);
    ASSERT_EQ(segundo->GetIcons().GetIconCount(), 1u);
    // Taken by index, since GetIcon() chooses by the system's icon size. The width of 14 tells the
    // swapped file from the usual icon, which the other tests expect to be 32 wide.
    EXPECT_EQ(segundo->GetIcons().GetIconByIndex(0).GetWidth(), 14);
    fs::remove(icono);
    auto* sinIcono = new marcoBase::MarcoBase(nullptr);  // a missing file: no icon and no message
    EXPECT_TRUE(sinIcono->GetIcons().IsEmpty());
    // The backup goes back under its first name, so the folder ends as it began.
    fs::rename(guardado, icono);
}

TEST_F(Ventanas, BarraAvanceConElIconoDelComplemento) {
    auto* barra = new barraAvance::BarraAvance("Calculando", "Paso 1", 50, principal, wxPD_AUTO_HIDE);
    EXPECT_EQ(barra->GetTitle(), "Calculando");
    EXPECT_EQ(barra->GetMessage(), "Paso 1");
    EXPECT_EQ(barra->GetRange(), 50);
    ASSERT_TRUE(barra->GetIcon().IsOk());
    EXPECT_EQ(barra->GetIcon().GetWidth(), 32);
    // The value stays below the range of 50 because reaching it would finish the dialog, and
    // wxPD_AUTO_HIDE would then hide it.
    EXPECT_TRUE(barra->Update(10, "Paso 2"));
    EXPECT_EQ(barra->GetValue(), 10);
    EXPECT_EQ(barra->GetMessage(), "Paso 2");
    // A toolkit dialog with the same arguments supplies the colour to compare with, so no fixed
    // system colour is assumed. It shows that the progress dialog keeps the native background
    // instead of the grey of MarcoBase.
    wxProgressDialog plano("Calculando", "Paso 1", 50, principal, wxPD_AUTO_HIDE);
    EXPECT_EQ(barra->GetBackgroundColour(), plano.GetBackgroundColour());
    barra->Destroy();
}

TEST_F(Ventanas, AsistentePasosPorDefecto) {
    auto* w = new AsistentePasos(principal, asistentePasos::claseRotuloAsistente(),
                                 marcoBase::clasePanelCuerpo<Cuerpo>());
    EXPECT_EQ(w->GetTitle(), "");
    EXPECT_EQ(w->GetSize(), wxSize(880, 500));
    EXPECT_TRUE(w->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    // With the main window at (100, 100), half of 1000 puts the centre at x = 600, so an 880-wide
    // wizard starts at 160. Vertically, 100 + 350 = 450 and a 500-high wizard starts at 200.
    // Comparing with the parent's actual rectangle still holds if the window manager moved it.
    EXPECT_EQ(w->GetRect().GetLeft() + 440, principal->GetRect().GetLeft() + 500);  // centred over its parent
    EXPECT_EQ(w->GetRect().GetTop() + 250, principal->GetRect().GetTop() + 350);
    EXPECT_TRUE(w->parent == principal);
    EXPECT_NE(dynamic_cast<Tarvo::piezasComunes::rotuloAsistente::RotuloAsistente*>(w->franjaTitulo), nullptr);
    EXPECT_NE(dynamic_cast<Cuerpo*>(w->panelCuerpo), nullptr);
    EXPECT_NE(dynamic_cast<MandosAsistente*>(w->barraAcciones), nullptr);
    EXPECT_FALSE(Cuerpo::ultimaParte.has_value());  // built with its parent alone
    EXPECT_FALSE(w->IsShown());

    w->Show();
    // The sizer gives the three rows their rectangles here, so they can be measured only after
    // this call.
    w->Layout();
    const wxSize cliente = w->GetClientSize();
    const wxRect cabecera = w->franjaTitulo->GetRect(), cuerpo = w->panelCuerpo->GetRect(),
                 botones = w->barraAcciones->GetRect();
    EXPECT_EQ(cabecera.GetTop(), 0);
    // wxRect::GetBottom() is the last row of pixels inside the rectangle (top + height - 1), so
    // the + 1 gives the first row below it. The same adjustment is used in the other stacking
    // checks.
    EXPECT_EQ(cuerpo.GetTop(), cabecera.GetBottom() + 1);
    EXPECT_EQ(botones.GetTop(), cuerpo.GetBottom() + 1);
    EXPECT_EQ(botones.GetBottom() + 1, cliente.GetHeight());
    for (const wxRect& fila : {cabecera, cuerpo, botones}) EXPECT_EQ(fila.GetWidth(), cliente.GetWidth());

    w->SetSize(wxSize(1000, 640));  // only the body row grows taller
    w->Layout();
    EXPECT_EQ(w->franjaTitulo->GetSize().GetHeight(), cabecera.GetHeight());
    EXPECT_EQ(w->barraAcciones->GetSize().GetHeight(), botones.GetHeight());
    // The window grew from 500 to 640, and the whole 140 must go to the body while the header and
    // the buttons keep their heights.
    EXPECT_EQ(w->panelCuerpo->GetSize().GetHeight(), cuerpo.GetHeight() + 140);
    EXPECT_EQ(w->panelCuerpo->GetSize().GetWidth(), w->GetClientSize().GetWidth());
}

TEST_F(Ventanas, AsistentePasosConParteEspecificaYMargen) {
    int parte = 42;
    auto* w = new AsistentePasos(principal, asistentePasos::claseRotuloAsistente(),
                                 marcoBase::clasePanelCuerpo<Cuerpo>(), asistentePasos::claseMandosAsistente(),
                                 std::any(&parte), "Asistente CAE", wxSize(700, 400), 12);
    // Checked before the second wizard is built: that one passes an empty value, and either
    // constructor of Cuerpo would then leave ultimaParte empty.
    ASSERT_TRUE(Cuerpo::ultimaParte.has_value());
    // The any holds an int*, and any_cast needs exactly that type. Comparing addresses shows that
    // the caller's own object reached the panel, not a copy of it.
    EXPECT_EQ(std::any_cast<int*>(Cuerpo::ultimaParte), &parte);
    EXPECT_EQ(w->GetTitle(), "Asistente CAE");
    w->Show();
    w->Layout();
    const wxRect cabecera = w->franjaTitulo->GetRect(), cuerpo = w->panelCuerpo->GetRect(),
                 botones = w->barraAcciones->GetRect();
    EXPECT_EQ(cuerpo.GetLeft(), 12);
    // The margin of 12 lies on the left, right, top and bottom of the body alone: it starts 12
    // below the header, is 24 narrower than the client area, and the buttons start 12 below it.
    EXPECT_EQ(cuerpo.GetTop(), cabecera.GetBottom() + 1 + 12);
    EXPECT_EQ(cuerpo.GetWidth(), w->GetClientSize().GetWidth() - 24);
    EXPECT_EQ(botones.GetTop(), cuerpo.GetBottom() + 1 + 12);

    auto* sinMargen = new AsistentePasos(principal, asistentePasos::claseRotuloAsistente(),
                                         marcoBase::clasePanelCuerpo<Cuerpo>(), asistentePasos::claseMandosAsistente(),
                                         {}, "", wxSize(700, 400), 0);
    sinMargen->Show();
    sinMargen->Layout();
    EXPECT_EQ(sinMargen->panelCuerpo->GetRect().GetLeft(), 0);
    EXPECT_EQ(sinMargen->panelCuerpo->GetSize().GetWidth(), sinMargen->GetClientSize().GetWidth());
}

// The step wizard cannot do without its header and body classes, though its button class has a
// default. The plain wizard needs both body and buttons, so giving the body alone still throws.
// When a constructor throws, the new expression frees the memory itself.
TEST_F(Ventanas, SinClasesObligatoriasNoSeConstruyen) {
    EXPECT_THROW(new AsistentePasos(principal), std::invalid_argument);
    EXPECT_THROW(new AsistenteLlano(principal), std::invalid_argument);
    EXPECT_THROW(new AsistenteLlano(principal, marcoBase::clasePanelCuerpo<Cuerpo>()), std::invalid_argument);
}

TEST_F(Ventanas, CadaBotonYElAspaCierranElAsistente) {
    auto pasos = [&] {
        return new AsistentePasos(principal, asistentePasos::claseRotuloAsistente(),
                                  marcoBase::clasePanelCuerpo<Cuerpo>());
    };
    auto* siguiente = pasos();
    auto* anterior = pasos();
    auto* aspa = pasos();
    // Taken while the wizards are alive, because the raw pointers must not be used once the events
    // have been processed.
    wxWeakRef<wxWindow> a(siguiente), b(anterior), c(aspa);
    // The cast relies on MandosAsistente being the button panel built when no class is given.
    soporte::pulsarBoton(static_cast<MandosAsistente*>(siguiente->barraAcciones)->botonSiguiente);
    soporte::pulsarBoton(static_cast<MandosAsistente*>(anterior->barraAcciones)->botonAnterior);
    soporte::cerrarConAspa(aspa);
    // Closing only queues the destruction, so the weak references are looked at after the pending
    // events have run.
    soporte::procesarEventos();
    EXPECT_FALSE(existe(a));
    EXPECT_FALSE(existe(b));
    EXPECT_FALSE(existe(c));

    auto llano = [&] {
        return new AsistenteLlano(principal, marcoBase::clasePanelCuerpo<Cuerpo>(), marcoBase::clasePanel<Botones>());
    };
    auto* aceptar = llano();
    auto* cancelar = llano();
    auto* huerfano = new AsistenteLlano(nullptr, marcoBase::clasePanelCuerpo<Cuerpo>(), marcoBase::clasePanel<Botones>());
    wxWeakRef<wxWindow> d(aceptar), e(cancelar), f(huerfano);
    // The click goes through the handler bound in Botones to the wizard's OnButtonAceptar, which
    // must close it; the cancel button takes the matching path.
    soporte::pulsarBoton(static_cast<Botones*>(aceptar->barraAcciones)->aceptar);
    soporte::pulsarBoton(static_cast<Botones*>(cancelar->barraAcciones)->cancelar);
    soporte::cerrarConAspa(huerfano);  // no parent: destroyed without error
    soporte::procesarEventos();
    EXPECT_FALSE(existe(d));
    EXPECT_FALSE(existe(e));
    EXPECT_FALSE(existe(f));
    // None of these wizards was made modal, so closing them must leave the main window usable.
    EXPECT_TRUE(principal->IsEnabled());
}

TEST_F(Ventanas, AsistenteLlanoSinCabeceraNiFlotante) {
    auto* w = new AsistenteLlano(principal, marcoBase::clasePanelCuerpo<Cuerpo>(), marcoBase::clasePanel<Botones>(),
                                 {}, "Llano", wxSize(600, 300));
    EXPECT_FALSE(w->HasFlag(wxFRAME_FLOAT_ON_PARENT));
    EXPECT_EQ(w->GetSize(), wxSize(600, 300));
    // No margin was passed, which leaves this optional empty; with no header either, the body
    // starts at the very top of the client area.
    EXPECT_FALSE(w->borderPanelCuerpo.has_value());
    w->Show();
    w->Layout();
    EXPECT_EQ(w->panelCuerpo->GetRect().GetTop(), 0);
    EXPECT_EQ(w->barraAcciones->GetRect().GetBottom() + 1, w->GetClientSize().GetHeight());
    EXPECT_EQ(w->barraAcciones->GetSize().GetHeight(), 40);
}

// Nests two modal wizards and closes them from the inside out. The unrelated frame shows that
// modality reaches windows outside the parent chain.
TEST_F(Ventanas, CerrarDevuelveLaModalidadAlAsistenteExterior) {
    auto* otra = new wxFrame(nullptr, wxID_ANY, "otra ventana");
    otra->Show();
    auto* exterior = new AsistentePasos(principal, asistentePasos::claseRotuloAsistente(),
                                        marcoBase::clasePanelCuerpo<Cuerpo>());
    exterior->Show();
    marcoBase::MakeModal(exterior, true);
    auto* interior = new AsistentePasos(exterior, asistentePasos::claseRotuloAsistente(),
                                        marcoBase::clasePanelCuerpo<Cuerpo>());
    interior->Show();
    marcoBase::MakeModal(interior, true);
    // The outer wizard was enabled until now; making the inner one modal disables it too, leaving
    // a single usable window.
    EXPECT_FALSE(exterior->IsEnabled());
    EXPECT_FALSE(principal->IsEnabled());
    EXPECT_TRUE(interior->IsEnabled());

    soporte::pulsarBoton(static_cast<MandosAsistente*>(interior->barraAcciones)->botonSiguiente);
    soporte::procesarEventos();
    EXPECT_TRUE(exterior->IsEnabled());  // the outer wizard is the modal window again
    // Closing the inner wizard must not simply enable every window: the main window and the
    // unrelated frame stay blocked while the outer wizard is still modal.
    EXPECT_FALSE(principal->IsEnabled());
    EXPECT_FALSE(otra->IsEnabled());

    soporte::cerrarConAspa(exterior);
    soporte::procesarEventos();
    // With the last modal wizard gone, everything is usable again.
    EXPECT_TRUE(principal->IsEnabled());
    EXPECT_TRUE(otra->IsEnabled());
}

// The counterpart of the nested case: a wizard that never was modal has no modality to hand back.
// If closing made its parent modal regardless, the unrelated frame would end up disabled.
TEST_F(Ventanas, CerrarUnAsistenteNoModalNoDesactivaNada) {
    auto* otra = new wxFrame(nullptr, wxID_ANY, "otra ventana");
    otra->Show();
    auto* w = new AsistentePasos(principal, asistentePasos::claseRotuloAsistente(),
                                 marcoBase::clasePanelCuerpo<Cuerpo>());
    w->Show();
    soporte::cerrarConAspa(w);
    soporte::procesarEventos();
    EXPECT_TRUE(principal->IsEnabled());
    EXPECT_TRUE(otra->IsEnabled());
}

// A body with a few controls, for a look at the wizard on screen.
class CuerpoEjemplo : public wxPanel {
public:
    // Controls stand at fixed positions with no sizer, and each belongs to the panel, which
    // deletes it.
    explicit CuerpoEjemplo(wxWindow* parent) : wxPanel(parent) {
        SetBackgroundColour(*wxWHITE);
        new wxStaticText(this, wxID_ANY, "Paso 1 de 3: conjunto de medidas de mejora", wxPoint(20, 20));
        new wxStaticText(this, wxID_ANY, L"Nombre de la actuación:", wxPoint(20, 60));
        new wxTextCtrl(this, wxID_ANY, "Aislamiento de fachada", wxPoint(200, 55), wxSize(300, -1));
        new wxStaticText(this, wxID_ANY, "Sector:", wxPoint(20, 100));
        auto* sector = new wxChoice(this, wxID_ANY, wxPoint(200, 95), wxSize(300, -1));
        // The entries are added before SetSelection(0), which needs an item at that index.
        sector->Append("Residencial");
        sector->Append("Terciario");
        sector->SetSelection(0);
    }
};

// Leaves a picture in the build folder for a person to look at. The test checks only that the
// capture succeeded, not what the image shows.
TEST_F(Ventanas, CapturaDeUnAsistente) {
    auto* w = new AsistentePasos(principal, asistentePasos::claseRotuloAsistente(),
                                 marcoBase::clasePanelCuerpo<CuerpoEjemplo>(), asistentePasos::claseMandosAsistente(),
                                 {}, "Asistente de actuaciones CAE", wxSize(880, 500), 12);
    w->Show();
    w->Layout();
    // Does nothing when the folder is already there, so repeated runs work.
    fs::create_directories(fs::path(TARVO_BUILD) / "capturas");
    EXPECT_TRUE(soporte::capturarVentana(w, (fs::path(TARVO_BUILD) / "capturas" / "asistentePasos.png").string()));
}

}  // namespace
