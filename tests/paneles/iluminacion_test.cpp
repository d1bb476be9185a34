// The lighting detail panel on the example project: its form, the derived annual consumption, the widget and
// record checks with their texts, storing new and existing records, loading and clearing (the picture buttons
// are tested with the other panels' in imagenUnica_test.cpp).
#include "Tarvo/paneles/iluminacion/vistaDetalle.h"


#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tooltip.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/tips.h"
#include "paneles/iluminacion_soporte.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "soporte/gui.h"

namespace {

namespace vd = Tarvo::paneles::iluminacion::vistaDetalle;
namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::estadoComun::vg;
using Tarvo::models::Iluminacion;
using pruebaSecciones::utf8;
using pruebaLuz::escribir;
using pruebaLuz::texto;
using vd::VistaDetalle;

bool negrita(wxWindow* w) { return w->GetFont().GetWeight() == wxFONTWEIGHT_BOLD; }
// Gives the key stored for the chosen entry, not the label on screen: "LED" for the entry shown as
// "LED Spot (puntual, bombilla)". The records hold these keys.
std::string clave(Tarvo::controlesBase::selectorLista::SelectorLista* s) {
    return std::get<std::string>(s->GetStringSelection());
}


// Adds to the shared panel fixture a way to fill the form and a way to make a record without it,
// so that storing and loading can be tested apart.
class PanelIluminacion : public pruebaLuz::PanelEnEjemplo<VistaDetalle> {
protected:
    // Types a form that every control check accepts.
    void rellenar(const char* nombre, const char* potencia = "100", const char* horas = "2000") {
        // The yearly consumption is not typed: it follows from the power and the hours, and with
        // the defaults becomes 100 × 2000 / 1000 = 200. The picture is left as it was.
        escribir(panel->nombre, nombre);
        escribir(panel->descripcion, "Focos del jardín");
        escribir(panel->potenciaInstalada, potencia);
        escribir(panel->numeroHoras, horas);
        soporte::elegirEnLista(panel->iluminacionChoice, 10);  // "LED"
        soporte::elegirEnLista(panel->tipoChoice, 0);          // "Exterior"
    }
    std::vector<std::shared_ptr<Iluminacion>> iluminaciones() const {
        return vg.proyecto->listaDe<Iluminacion>("iluminaciones");
    }
    // Writes the attributes straight into the model, so none of the panel's checks run. The two
    // types are given as keys, as the panel would store them, and no picture is set.
    std::shared_ptr<Iluminacion> registro(double potencia, double horas) {
        auto r = orm::crear<Iluminacion>();
        r->set("proyecto", vg.proyecto);
        r->set("nombre", "Farolas");
        r->set("descripcion", "Farolas del aparcamiento");
        r->set("potenciaInstalada", potencia);
        r->set("numeroHoras", horas);
        r->set("tipoIluminacion", "LED");
        r->set("tipoTipo", "Parking interior");
        return r;
    }
};

TEST_F(PanelIluminacion, ElPanelNuevoTieneSuFormulario) {
    const auto& ids = vd::identificadores();
    comprobarIdentidad(ids.wxID_PANEL1);
    // These extra panels live on the stack although the frame is their parent. They are destroyed
    // at the end of the test, before TearDown destroys the frame, and so are not deleted twice.
    VistaDetalle segundo(marco, -1, wxPoint(0, 0), wxSize(770, 500), 0, "segundo");
    EXPECT_EQ(segundo.nombre->GetId(), panel->nombre->GetId());  // the ids belong to the module
    EXPECT_EQ(segundo.tipoChoice->GetId(), panel->tipoChoice->GetId());
    // The host's folder is the one asked the first time.
    const std::string carpeta = anfitrion::facilidades().directorio;
    EXPECT_EQ(vd::Directorio(), carpeta);
    // Changes the host's folder after the module has already asked for it; a third panel must not
    // make it ask again.
    anfitrion::facilidades().directorio = "/otra/carpeta";
    VistaDetalle tercero(marco, -1, wxPoint(0, 0), wxSize(770, 500), 0, "tercero");
    EXPECT_EQ(vd::Directorio(), carpeta);
    // The facilities are shared by the whole program, so the folder is put back for the tests that
    // follow. The checks above are non-fatal, so this line is reached even if one of them fails.
    anfitrion::facilidades().directorio = carpeta;

    // Two pairs of controls share an id, so neither an event bound by id nor a search by id can
    // tell the two of a pair apart; use the member pointers.
    EXPECT_EQ(panel->verButton->GetId(), panel->borrarButton->GetId());
    EXPECT_EQ(panel->tipoText->GetId(), panel->tipoChoice->GetId());
    EXPECT_EQ(utf8(panel->nombre->GetName()), "Nombre");
    EXPECT_EQ(utf8(panel->descripcion->GetName()), "descripcion");
    EXPECT_EQ(texto(panel->nombre), "Iluminación");
    EXPECT_EQ(panel->nombre->GetRect(), wxRect(170, 10, 190, 21));
    EXPECT_EQ(panel->descripcion->GetRect(), wxRect(150, 56, 520, 81));
    EXPECT_TRUE(panel->descripcion->IsMultiLine());
    // Several window names do not match the member that holds the control, as here and in
    // "consumoAnualsUnidadesText" below. Code that looks a control up by window name has to use
    // these spellings.
    EXPECT_EQ(utf8(panel->imagenButton->GetName()), "actualizarButton");
    EXPECT_EQ(utf8(panel->imagenButton->GetLabel()), "Cargar imagen");
    EXPECT_EQ(panel->borrarButton->GetRect(), wxRect(580, 10, 90, 20));
    // Without a picture only loading one is possible; viewing and deleting wait until there is
    // something to act on.
    EXPECT_TRUE(panel->imagenButton->IsEnabled());
    EXPECT_FALSE(panel->verButton->IsEnabled());
    EXPECT_FALSE(panel->borrarButton->IsEnabled());
    // The consumption is worked out from two other fields, so the user cannot type in it.
    EXPECT_FALSE(panel->consumoAnual->IsEnabled());
    EXPECT_EQ(texto(panel->consumoAnual), "");
    EXPECT_EQ(utf8(panel->consumoAnualUnidadesText->GetName()), "consumoAnualsUnidadesText");
    EXPECT_EQ(utf8(panel->numeroHorasUnidadesText->GetLabel()), "h/año");
    EXPECT_EQ(utf8(panel->potenciaInstalada->mensajeError), "Introduzca una potencia instalada correcta");

    // The labels of the fields to be filled in are bold, and that of the calculated consumption is
    // not. The casts give the list a single element type, which the loop needs.
    for (wxWindow* w : {static_cast<wxWindow*>(panel->nombreText), static_cast<wxWindow*>(panel->descripcionText),
                        static_cast<wxWindow*>(panel->potenciaInstaladaText),
                        static_cast<wxWindow*>(panel->numeroHorasText), static_cast<wxWindow*>(panel->iluminacionText),
                        static_cast<wxWindow*>(panel->tipoText)})
        EXPECT_TRUE(negrita(w)) << utf8(w->GetName());
    EXPECT_FALSE(negrita(panel->consumoAnualText));
    EXPECT_FALSE(negrita(panel->potenciaInstaladaUnidadesText));

    for (wxStaticBox* caja : {panel->CaracteristicasLineaText, panel->eficienciaEnergeticaText,
                              panel->iluminacionStaticBox, panel->tipoStaticBox}) {
        EXPECT_EQ(caja->GetForegroundColour(), wxColour(0, 0, 100));
        EXPECT_EQ(caja->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
        EXPECT_EQ(caja->GetFont().GetPointSize(), 8);
    }
    EXPECT_EQ(utf8(panel->eficienciaEnergeticaText->GetLabel()), "Eficiencia energética");
    EXPECT_EQ(panel->tipoStaticBox->GetRect(), wxRect(0, 365, 710, 60));
    EXPECT_EQ(panel->iluminacionChoice->GetCount(), 12u);
    // Entry 10 is the one that rellenar() chooses; its label differs from the key "LED" that ends
    // up in the record.
    EXPECT_EQ(utf8(panel->iluminacionChoice->GetString(10)), "LED Spot (puntual, bombilla)");
    EXPECT_EQ(panel->tipoChoice->GetCount(), 6u);
    EXPECT_TRUE(panel->imageFile.empty());
    EXPECT_TRUE(panel->imagenString.empty());
}

TEST_F(PanelIluminacion, LasAyudasLleganALosControlesQueConservanSuNombre) {
    // tipsIluminacion runs inside conNombresDeAtributo, and afterwards the controls must have both
    // their help texts and their usual window names.
    panel->conNombresDeAtributo([this] { Tarvo::tips::tipsIluminacion(panel); });
    ASSERT_NE(panel->nombre->GetToolTip(), nullptr);
    EXPECT_EQ(utf8(panel->nombre->GetToolTip()->GetTip()), "Nombre para la instalación de iluminación");
    ASSERT_NE(panel->numeroHoras->GetToolTip(), nullptr);
    ASSERT_NE(panel->descripcion->GetToolTip(), nullptr);
    EXPECT_EQ(utf8(panel->nombre->GetName()), "Nombre");
    EXPECT_EQ(utf8(panel->descripcion->GetName()), "descripcion");
    // An exception from inside passes through to the caller, and the names must be back in place
    // even then.
    EXPECT_THROW(panel->conNombresDeAtributo([] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(utf8(panel->nombre->GetName()), "Nombre");
}

// The figure is power × hours / 1000, recalculated as the text changes: 1500 × 2000 / 1000 =
// 3000.0 and 36.5 × 2500 / 1000 = 91.25. Zero hours give "0.0", not an empty field. Negative power
// and 9000 hours are calculated as well, because limits are not applied while typing.
TEST_F(PanelIluminacion, ElConsumoAnualSigueALaPotenciaYLasHoras) {
    const struct {
        const char* potencia;
        const char* horas;
        const char* consumo;
    } casos[] = {
        {"1500", "2000", "3000.0"}, {"60", "8760", "525.6"}, {"36.5", "2500", "91.25"}, {"0.1", "3", "0.0003"},
        {"1", "1", "0.001"},        {"60", "0", "0.0"},       {"-10", "8760", "-87.6"}, {"100", "9000", "900.0"},
    };
    for (const auto& c : casos) {
        escribir(panel->potenciaInstalada, c.potencia);
        escribir(panel->numeroHoras, c.horas);
        EXPECT_EQ(texto(panel->consumoAnual), c.consumo) << c.potencia << " × " << c.horas;
    }
    // A power or hours that are no plain number leave the figure empty; a decimal comma is a number.
    const struct {
        // "nan" and "inf" are refused even though a C++ conversion would accept them, and so is
        // "1e999", which is beyond the range of a double. "1.234,5", with both a point and a
        // comma, is not a number here either.
        const char* potencia;
        const char* horas;
        const char* consumo;
    } raros[] = {
        {"+-5", "1000", ""}, {"nan(1)", "1000", ""}, {"nan", "1000", ""}, {"inf", "1000", ""},
        {"abc", "1000", ""}, {"50", "", ""},         {"50", "1e999", ""}, {"1,5", "1000", "1.5"},
        {"36,5", "2500", "91.25"}, {"1.234,5", "1000", ""},
    };
    for (const auto& c : raros) {
        // Each row starts from 100 × 9000 / 1000 = 900.0, so an empty result shows that the old
        // figure was really removed and not that it was never there.
        escribir(panel->potenciaInstalada, "100");
        escribir(panel->numeroHoras, "9000");
        ASSERT_EQ(texto(panel->consumoAnual), "900.0");
        escribir(panel->potenciaInstalada, c.potencia);
        escribir(panel->numeroHoras, c.horas);
        EXPECT_EQ(texto(panel->consumoAnual), c.consumo) << c.potencia << " × " << c.horas;
    }
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PanelIluminacion, LaComprobacionDeLosControles) {
    // Fresh: only the name is filled.
    auto [correcto, listado] = panel->comprobarDatos("anadirBoton");
    EXPECT_FALSE(correcto);
    // The list follows the order of the form. The first entry is indented by two spaces, and each
    // later one begins with a line break and three. The name is missing from it because a new
    // panel already has one, and the consumption is there because without power and hours it is
    // empty.
    EXPECT_EQ(listado,
              "  - descripcion: Introduzca una descripción"
              "\n   - potenciaInstalada: Introduzca una potencia instalada correcta"
              "\n   - numeroHoras: Introduzca un número"
              "\n   - consumoAnual: Introduzca un número"
              "\n   - iluminacionChoice: Seleccione un valor"
              "\n   - tipoChoice: Seleccione un valor");

    rellenar("Jardín");
    // The action does not influence this check: adding, modifying and an empty action give the
    // same answer, with an empty list when all is well.
    for (const char* accion : {"anadirBoton", "modificarBoton", ""})
        EXPECT_EQ(panel->comprobarDatos(accion), std::make_pair(true, std::string())) << accion;

    escribir(panel->numeroHoras, "muchas");   // and so no derived figure either
    EXPECT_EQ(panel->comprobarDatos("anadirBoton"),
              std::make_pair(false, std::string("  - numeroHoras: Introduzca un número"
                                                "\n   - consumoAnual: Introduzca un número")));

    // Valid hours bring the consumption back by themselves (100 × 100 / 1000 = 10), so neither
    // field appears in the next list.
    escribir(panel->numeroHoras, "100");
    escribir(panel->nombre, "");
    panel->tipoChoice->SetSelection(wxNOT_FOUND);
    escribir(panel->descripcion, "");
    // The description was emptied last and is still listed before the type, since the order is
    // that of the form and not that of the edits.
    EXPECT_EQ(panel->comprobarDatos("modificarBoton").second,
              "  - Nombre: Introduzca un nombre\n   - descripcion: Introduzca una descripción"
              "\n   - tipoChoice: Seleccione un valor");
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PanelIluminacion, AnadirCreaElRegistroEnElProyecto) {
    // The project has no list of lighting records at all before the first add, so the panel must
    // cope with that and not just with an empty list.
    EXPECT_FALSE(vg.proyecto->tiene("iluminaciones"));
    rellenar("Jardín", "36.5", "2500");
    // Stands in for loading a picture with the button; on storing, the panel copies this text to
    // the record's "imagen".
    panel->imagenString = "iVBORw0KGgo=";
    panel->cogerDatos("anadirBoton");
    ASSERT_EQ(iluminaciones().size(), 1u);
    const auto r = iluminaciones()[0];
    EXPECT_EQ(r->getTexto("nombre"), "Jardín");
    EXPECT_EQ(r->getTexto("descripcion"), "Focos del jardín");
    EXPECT_EQ(r->get("potenciaInstalada").numero(), 36.5);
    EXPECT_EQ(r->get("numeroHoras").numero(), 2500.0);
    EXPECT_EQ(r->getTexto("tipoIluminacion"), "LED");
    EXPECT_EQ(r->getTexto("tipoTipo"), "Exterior");
    EXPECT_EQ(r->getTexto("imagen"), "iVBORw0KGgo=");
    // The consumption is not stored, so it has to be worked out again whenever a record is loaded.
    EXPECT_FALSE(r->tiene("consumoAnual"));
    EXPECT_TRUE(avisos.vistos().empty());

    // The same name again: the record check refuses it and the new record goes.
    panel->cogerDatos("anadirBoton", r);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    // It says 2 times because the new record is already in the project when the check runs: the
    // check counts it together with the first "Jardín".
    EXPECT_EQ(avisos.vistos()[0].texto,
              "Revise los siguientes campos:\n"
              "- Nombre de la iluminación: El atributo 'nombre' con el valor 'Jardín'se encuentra repetido 2 veces\n");
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(iluminaciones().size(), 1u);
    // Looks at all the stored records and not only at the project's list: the refused one must be
    // deleted, not merely unlinked.
    EXPECT_EQ(Iluminacion::meta().objects().all()->size(), 1u);

    // Hours above the year's: refused too.
    escribir(panel->nombre, "Pista");
    // The field check accepts 9000, being a number; the limit of 8760 (365 × 24) belongs to the
    // record check, which runs when storing. The new name leaves the hours as the only complaint.
    escribir(panel->numeroHoras, "9000");
    panel->cogerDatos("anadirBoton");
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[1].texto,
              "Revise los siguientes campos:\n- Número de horas equivalente: El valor debe ser inferior o igual a "
              "8760\n");
    EXPECT_EQ(iluminaciones().size(), 1u);
}

TEST_F(PanelIluminacion, ModificarCambiaElRegistroYLoConservaConErrores) {
    rellenar("Jardín");
    panel->cogerDatos("anadirBoton");
    rellenar("Pista");
    panel->cogerDatos("anadirBoton");
    ASSERT_EQ(iluminaciones().size(), 2u);
    // Records are listed in the order in which they were added, so position 1 is "Pista".
    const auto pista = iluminaciones()[1];

    panel->cargarDatos(pista);
    escribir(panel->potenciaInstalada, "250");
    // Unlike the repeated add, a modify under the record's own name is no duplicate, because there
    // is still only one record called "Pista".
    panel->cogerDatos("modificarBoton", pista);  // same name: passes
    EXPECT_TRUE(avisos.vistos().empty());
    EXPECT_EQ(pista->get("potenciaInstalada").numero(), 250.0);

    escribir(panel->nombre, "Jardín");
    escribir(panel->numeroHoras, "9000");
    panel->cogerDatos("modificarBoton", pista);
    // Both faults, the name taken by the other record and the excessive hours, come together in a
    // single notice.
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_NE(avisos.vistos()[0].texto.find("- Nombre de la iluminación: "), std::string::npos);
    EXPECT_NE(avisos.vistos()[0].texto.find("- Número de horas equivalente: "), std::string::npos);
    // The record stays in the project with the values written, for the auditor to put right.
    EXPECT_EQ(iluminaciones().size(), 2u);
    EXPECT_EQ(pista->getTexto("nombre"), "Jardín");
    EXPECT_EQ(pista->get("numeroHoras").numero(), 9000.0);
    // The form still showed the power stored before, so the refused modify wrote the same 250
    // again.
    EXPECT_EQ(pista->get("potenciaInstalada").numero(), 250.0);
    EXPECT_EQ(pista->get("superficie").numero(), 0.0);  // never written by the panel
}

TEST_F(PanelIluminacion, CargarYVaciarElFormulario) {
    auto r = registro(1500.0, 2000.0);
    r->set("imagen", "iVBORw0KGgo=");
    panel->cargarDatos(r);
    EXPECT_EQ(texto(panel->nombre), "Farolas");
    // Numbers are shown with a decimal part even when whole, so 1500 reads "1500.0".
    EXPECT_EQ(texto(panel->potenciaInstalada), "1500.0");
    EXPECT_EQ(texto(panel->numeroHoras), "2000.0");
    // Calculated on loading, 1500 × 2000 / 1000, since the record does not hold it.
    EXPECT_EQ(texto(panel->consumoAnual), "3000.0");
    EXPECT_EQ(clave(panel->iluminacionChoice), "LED");
    EXPECT_EQ(utf8(panel->iluminacionChoice->wxChoice::GetStringSelection()), "LED Spot (puntual, bombilla)");
    EXPECT_EQ(clave(panel->tipoChoice), "Parking interior");
    EXPECT_EQ(panel->imagenString, "iVBORw0KGgo=");
    // The record's picture text is not empty, which enables viewing and deleting it.
    EXPECT_TRUE(panel->verButton->IsEnabled());
    EXPECT_TRUE(panel->borrarButton->IsEnabled());

    auto largo = registro(1234.5678901234, 1.0);
    panel->cargarDatos(largo);
    // At most twelve significant digits are shown: 1234.5678901234 becomes 1234.56789012, four
    // digits before the point and eight after. The field therefore shows less than the record
    // holds.
    EXPECT_EQ(texto(panel->potenciaInstalada), "1234.56789012");
    // This record has no picture, so loading it must also drop the one left by the previous
    // record.
    EXPECT_FALSE(panel->verButton->IsEnabled());

    // Loads the full record again so that the null that follows has text, a picture and enabled
    // buttons to clear.
    panel->cargarDatos(r);
    panel->cargarDatos(nullptr);
    for (wxTextCtrl* campo : {static_cast<wxTextCtrl*>(panel->nombre), static_cast<wxTextCtrl*>(panel->descripcion),
                              static_cast<wxTextCtrl*>(panel->potenciaInstalada),
                              static_cast<wxTextCtrl*>(panel->numeroHoras)})
        EXPECT_EQ(texto(campo), "") << utf8(campo->GetName());
    // Clearing goes back to the first entry, whereas a new panel has nothing chosen and its check
    // asks for a value.
    EXPECT_EQ(panel->iluminacionChoice->GetSelection(), 0);
    EXPECT_EQ(texto(panel->consumoAnual), "");  // no power, no hours: no figure
    EXPECT_TRUE(panel->imagenString.empty());
    EXPECT_FALSE(panel->verButton->IsEnabled());
    EXPECT_FALSE(panel->borrarButton->IsEnabled());
    EXPECT_TRUE(avisos.vistos().empty());
}

}  // namespace
