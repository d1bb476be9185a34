/*
 * Checks which tooltips the tips functions put on the controls of a detail panel, and in which
 * words. A test builds a panel whose controls carry given window names, passes it to one of the
 * functions, then reads the tooltips back by name and compares them with Catalan text. Language
 * and installation directory are global settings fixed before the tests run, so the expected
 * strings depend on them. Controls that should stay without a tooltip are also created, and a
 * missing control is expected to raise an exception that names it.
 */
#include "Tarvo/tips.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "plataforma/anfitrion/facilidades.h"
#include "soporte/gui.h"

namespace tips = Tarvo::tips;

namespace {

// Catalan interface: every tooltip comes from the Catalan catalogue.
const bool preparado = [] {
    // The lambda runs while the globals are initialized, before a test body can ask for a text.
    // The bool has no other use than to give it an initializer to run from.
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "ca";
    return true;
}();

// A small detail panel inside a frame, with one text control per name (a check box for "baterias").
class PanelDePrueba {
public:
    // The names become wxWidgets window names, which is how the tips functions can tell the
    // controls apart. They must therefore match the names those functions look for, letter by
    // letter.
    explicit PanelDePrueba(std::initializer_list<const char*> nombres) {
        marco_ = new wxFrame(nullptr, wxID_ANY, "pruebas");
        panel_ = new wxPanel(marco_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "vistaDetalle");
        // Position, size, style and validator are spelled out with neutral values only because the
        // window name is the last constructor parameter.
        for (const char* nombre : nombres) {
            wxWindow* control;
            // Converting to std::string compares the characters; comparing the two const char*
            // directly would compare addresses.
            if (std::string(nombre) == "baterias")
                control = new wxCheckBox(panel_, wxID_ANY, wxString::FromUTF8("¿Dispone de baterías?"),
                                         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, nombre);
            else
                control = new wxTextCtrl(panel_, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                         wxDefaultValidator, nombre);
            // Kept under the same name so that tip() can reach the control directly, without
            // relying on the window search that the tests exercise.
            controles_[nombre] = control;
        }
    }
    // Destroying the frame also deletes the panel and its controls, so they are not deleted one by
    // one. wxWidgets defers the deletion of a top-level window, hence the event processing
    // afterwards, before the next test builds its own frame.
    ~PanelDePrueba() { marco_->Destroy(); soporte::procesarEventos(); }
    wxWindow* panel() const { return panel_; }
    // The tooltip text of a control, or nothing when it has none.
    std::optional<std::string> tip(const char* nombre) const {
        // at() throws for a name that was not given to the constructor, so a misspelt name in a
        // test fails instead of passing as a control without tooltip.
        wxToolTip* t = controles_.at(nombre)->GetToolTip();
        // No tooltip gives nullopt, which differs from an empty text. Compared with an expected
        // string it is simply unequal, so the check fails without dereferencing a null pointer.
        if (!t) return std::nullopt;
        return t->GetTip().utf8_string();
    }

private:
    // Raw pointers because wxWidgets parents own their children; only the frame has to be
    // destroyed by this class.
    wxFrame* marco_;
    wxPanel* panel_;
    std::map<std::string, wxWindow*> controles_;
};

// Both Spanish forms of the installation description (one lacks two blanks) read the same in Catalan.
const std::optional<std::string> kDescripcionInstalacion =
    "Descripció detallada de la instal·lació. Com a mínim cal indicar: tipus d'instal·lació, marca, model, "
    "potència, rendiment, tipus de control i horari de funcionament, explicant la metodologia d'obtenció de les "
    "dades.";

}  // namespace

// The fifth control, "superficie", is there to show that a control outside the function's set is
// left alone and causes no error.
TEST(Tips, IluminacionPoneCuatroTextos) {
    PanelDePrueba p{"nombre", "potenciaInstalada", "numeroHoras", "descripcion", "superficie"};
    tips::tipsIluminacion(p.panel());
    EXPECT_EQ(p.tip("nombre"), "Nom per a la instal·lació d'il·luminació");
    EXPECT_EQ(p.tip("potenciaInstalada"), "Potència instal·lada de la instal·lació d'il·luminació");
    EXPECT_EQ(p.tip("numeroHoras"), "Nre. d'hores equivalents de funcionament de la il·luminació");
    EXPECT_EQ(p.tip("descripcion"),
              "Descripció detallada de les característiques de la instal·lació d'il·luminació que no formen part "
              "de la certificació.");
    EXPECT_EQ(p.tip("superficie"), std::nullopt);
}

// "numeroHoras" is left out on purpose. The checks fix the order of work: "nombre" and
// "potenciaInstalada" come before the gap and keep their tooltips, while "descripcion" comes after
// it and gets none. Reordering the entries in tipsIluminacion would break this test.
TEST(Tips, ControlAusenteDetieneLaFilaYLoNombra) {
    PanelDePrueba p{"nombre", "potenciaInstalada", "descripcion"};
    try {
        tips::tipsIluminacion(p.panel());
        // FAIL() returns from the test, so the checks after the catch run only when the exception
        // was thrown.
        FAIL() << "no error";
    } catch (const tips::ControlAusente& e) {
        EXPECT_EQ(e.atributo(), "numeroHoras");
        EXPECT_NE(std::string(e.what()).find("numeroHoras"), std::string::npos);
    }
    // Only the presence of a tooltip matters here; the wording is checked in the previous test.
    EXPECT_TRUE(p.tip("nombre"));
    EXPECT_TRUE(p.tip("potenciaInstalada"));
    EXPECT_EQ(p.tip("descripcion"), std::nullopt);
}

// A second call must leave the same single text, neither appended to nor removed.
TEST(Tips, DosLlamadasDejanUnSoloTip) {
    PanelDePrueba p{"descripcion"};
    tips::tipsInstalacionesTermicas(p.panel());
    tips::tipsInstalacionesTermicas(p.panel());
    EXPECT_EQ(p.tip("descripcion"), kDescripcionInstalacion);
}

TEST(Tips, OtrosEquipos) {
    PanelDePrueba p{"nombre", "categoriaChoice", "descripcion", "tipoEnergiaChoice", "consumoTotal",
                    "consumoUnitario", "unidades"};
    tips::tipsOtrosEquipos(p.panel());
    EXPECT_EQ(p.tip("nombre"), "Nom per a l'equip");
    EXPECT_EQ(p.tip("categoriaChoice"), "Categoria a la qual pertany");
    // The same constant as for the thermal installations: both functions must end in an identical
    // Catalan text.
    EXPECT_EQ(p.tip("descripcion"), kDescripcionInstalacion);
    EXPECT_EQ(p.tip("tipoEnergiaChoice"), "Tipus d'energia utilitzada per l'equip");
    EXPECT_EQ(p.tip("consumoTotal"), "Consum total de l'equip");
    EXPECT_EQ(p.tip("consumoUnitario"), "Consum unitari de l'equip");
    EXPECT_EQ(p.tip("unidades"), "Nombre d'equips iguals");
}

// All nine controls expect a tooltip. EXPECT_EQ continues after a mismatch, so one run reports
// every wrong text.
TEST(Tips, Movilidad) {
    PanelDePrueba p{"nombre", "claseChoice", "tipoChoice", "unidades", "descripcion", "tipoEnergiaChoice",
                    "distancia", "ratioConsumo", "consumoEnergiaFinal"};
    tips::tipsMovilidad(p.panel());
    EXPECT_EQ(p.tip("nombre"), "Nom per al vehicle");
    EXPECT_EQ(p.tip("claseChoice"), "Classe a la qual pertany el vehicle");
    EXPECT_EQ(p.tip("tipoChoice"), "Tipus al qual pertany el vehicle");
    EXPECT_EQ(p.tip("unidades"), "Nombre de vehicles");
    EXPECT_EQ(p.tip("descripcion"), "Descripció detallada del vehicle");
    EXPECT_EQ(p.tip("tipoEnergiaChoice"), "Tipus d'energia utilitzada pel vehicle");
    EXPECT_EQ(p.tip("distancia"), "Distància total de tots els vehicles de la flota");
    EXPECT_EQ(p.tip("ratioConsumo"), "Ràtio de consum del vehicle");
    EXPECT_EQ(p.tip("consumoEnergiaFinal"), "Consum d'energia final del vehicle");
}

TEST(Tips, RenovableConCasillaDeBaterias) {
    PanelDePrueba p{"nombre", "tipoEnergiaChoice", "baterias", "capacidadBaterias", "descripcionBaterias",
                    "descripcion", "energiaGenerada"};
    tips::tipsRenovable(p.panel());
    EXPECT_EQ(p.tip("nombre"), "Nom per a la renovable");
    EXPECT_EQ(p.tip("tipoEnergiaChoice"), "Tipus d'energia utilitzada per la renovable");
    // The tooltip is in Catalan although the check box label is in Spanish, so the text cannot
    // have been taken from the label.
    EXPECT_EQ(p.tip("baterias"), "Disposa de bateries?");
    EXPECT_EQ(p.tip("capacidadBaterias"), "Capacitat de les bateries");
    EXPECT_EQ(p.tip("descripcionBaterias"), "Descripció detallada de les bateries");
    EXPECT_EQ(p.tip("descripcion"), "Descripció detallada de la instal·lació renovable");
    EXPECT_EQ(p.tip("energiaGenerada"), "Energia generada per la instal·lació renovable");
}

TEST(Tips, DatosGeneralesSoloTres) {
    PanelDePrueba p{"codigoIdentificador", "textoIntroduccionAntecedentes", "textoDatosGenerales",
                    "textoDatosGeneralesSistemas", "textoConclusionesConsideraciones"};
    tips::tipsDatosGenerales(p.panel());
    EXPECT_EQ(p.tip("codigoIdentificador"), "Codi identificador de l'edifici propi de l'organització");
    EXPECT_EQ(p.tip("textoIntroduccionAntecedentes"),
              "Descripció dels aspectes que han condicionat l'auditoria, com ara antecedents, objecte, abast, "
              "metodologia, disponibilitat d'informació i altres aspectes previs a l'auditoria");
    EXPECT_EQ(p.tip("textoDatosGenerales"),
              "Informació general de l'edifici, com ara l'activitat del centre, la distribució d'espais, "
              "l'ocupació i els horaris de funcionament");
    // These last two controls exist on the panel, so nullopt means they were skipped, not that
    // they were missing.
    EXPECT_EQ(p.tip("textoDatosGeneralesSistemas"), std::nullopt);
    EXPECT_EQ(p.tip("textoConclusionesConsideraciones"), std::nullopt);
}

TEST(Tips, MejorasEstandaresYConsumos) {
    PanelDePrueba m{"nombre", "tipoChoice", "caracteristicas", "otrosDatos", "coste", "vidaUtil", "energia",
                    "incrementoConsumo"};
    tips::tipsMejoras(m.panel());
    EXPECT_EQ(m.tip("tipoChoice"), "Tipus de mesura");
    EXPECT_EQ(m.tip("nombre"), "Nom per a la millora");
    EXPECT_EQ(m.tip("caracteristicas"), "Característiques detallades de la millora");
    EXPECT_EQ(m.tip("otrosDatos"), "Informació addicional de la millora");
    EXPECT_EQ(m.tip("coste"), "Cost de la millora");
    EXPECT_EQ(m.tip("vidaUtil"), "Vida útil de la millora");
    EXPECT_EQ(m.tip("energia"), "kWh d'energia estalviada amb la mesura de millora");
    EXPECT_EQ(m.tip("incrementoConsumo"), "kWh consumits de més a causa de la millora");

    // The earlier panel is still alive here, as objects last until the end of the test. "nombre"
    // exists in both the first and the third panel, so the search has to stay inside the panel
    // passed in; otherwise the third one could be left without its tooltip.
    PanelDePrueba e{"descripcionVoluntario", "descripcionDetallada"};
    tips::tipsEstandaresGestion(e.panel());
    EXPECT_EQ(e.tip("descripcionVoluntario"), "Indiqueu la norma o el certificat.");
    EXPECT_EQ(e.tip("descripcionDetallada"),
              "Indiqueu una descripció detallada dels estàndards de gestió implementats.");

    PanelDePrueba c{"nombre", "tipoEnergiaChoice", "descripcion", "listaCoste"};
    tips::tipsConsumos(c.panel());
    EXPECT_EQ(c.tip("nombre"), "Nom per definir el consum");
    EXPECT_EQ(c.tip("tipoEnergiaChoice"), "Tipus d'energia associada al consum");
    EXPECT_EQ(c.tip("descripcion"),
              "Descripció del sistema energètic, tipologia, escomesa, etc., i l'anàlisi dels consums energètics "
              "(setmanal, diari, horari), metodologia i conclusions de les anàlisis");
    EXPECT_EQ(c.tip("listaCoste"), "Taula informativa de consums");
}

// Built by hand because PanelDePrueba puts its controls directly on the panel. Here the text
// control is a grandchild, so a search limited to direct children would not find it.
TEST(Tips, ControlesEnUnSubpanelTambienSeEncuentran) {
    wxFrame* marco = new wxFrame(nullptr, wxID_ANY, "pruebas");
    wxPanel* panel = new wxPanel(marco);
    wxPanel* interior = new wxPanel(panel);
    auto* texto = new wxTextCtrl(interior, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 "descripcion");
    tips::tipsInstalacionesTermicas(panel);
    // Compares the pointer only; ASSERT stops the test at this point if the nested control was not
    // reached.
    ASSERT_NE(texto->GetToolTip(), nullptr);
    // A null panel is reported with the same exception type as a missing control, so callers can
    // handle both in one catch.
    EXPECT_THROW(tips::tipsInstalacionesTermicas(nullptr), tips::ControlAusente);
    marco->Destroy();
    soporte::procesarEventos();
}
