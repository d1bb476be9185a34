// The lighting page on the example project: its children and caption, the tree of the project's lighting
// records in list order, selection into the lighting form, adding and modifying through the bar and the
// refusal of a form that fails its checks.
#include "Tarvo/paneles/hojaLuz.h"

#include <functional>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/tooltip.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/iluminacion/vistaDetalle.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "plataforma/secciones/iluminacion/barraAcciones.h"
#include "soporte/gui.h"

namespace {

namespace hl = Tarvo::paneles::hojaLuz;
using hl::HojaLuz;
using pruebaSecciones::hijoConTexto;
using pruebaSecciones::textosHijos;
using pruebaSecciones::utf8;
using Tarvo::estadoComun::vg;
using Tarvo::models::Iluminacion;

// Exercises a real lighting page in a test frame, from the tree through the form to the bar and
// back to the project's records. Records come into the project either through nueva, followed by
// an explicit cargarArbol, or through a filled form and the add button. Selecting an item loads
// its record into the form, and modify writes the form into the selected record. Two kinds of
// refusal are kept apart: a form that fails its own checks writes nothing, while a repeated name
// is noticed only after the record has been written.
class PaginaLuz : public testing::Test {
protected:
    // The page loads its tree while it is being built, so ejemplo must already have opened the
    // project; as a member it is constructed before SetUp.
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        hoja = new HojaLuz(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaLuz");
        arbol = hoja->arbolIluminacion;
    }
    // The frame takes the page with it. Processing the events lets wx finish the deferred deletion
    // while the project is still open.
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // The cast gives null if the metadata were to create another type, and the next line would
    // then fail. Only the name and the project are set, so the description of such a record reads
    // as empty. Linking the project puts the record at the end of "iluminaciones".
    std::shared_ptr<Iluminacion> nueva(const std::string& nombre) {
        auto r = std::dynamic_pointer_cast<Iluminacion>(Iluminacion::meta().crear());
        r->set("nombre", nombre);
        r->set("proyecto", vg.proyecto);
        return r;
    }
    // Returns a vector of its own, so callers can delete records while walking it. It can also be
    // called before the project has the attribute and then yields no records.
    std::vector<std::shared_ptr<Iluminacion>> registros() const {
        return vg.proyecto->listaDe<Iluminacion>("iluminaciones");
    }
    // Fills the form so that it passes its checks, but presses nothing. The 400 W and 1500 h are
    // the values the tests later look for in the stored record.
    void rellenarValido(const std::string& nombre) {
        auto* vista = hoja->vistaDetalle;
        soporte::escribirTexto(vista->nombre, wxString::FromUTF8(nombre));
        soporte::escribirTexto(vista->descripcion, wxString::FromUTF8("Focos LED del jardín"));
        soporte::escribirTexto(vista->potenciaInstalada, "400");
        soporte::escribirTexto(vista->numeroHoras, "1500");
        soporte::elegirEnLista(vista->iluminacionChoice, 1);
        soporte::elegirEnLista(vista->tipoChoice, 1);
    }

    // Members are destroyed in reverse order, so the project outlives the capture of the notices.
    // The three pointers are set in SetUp and own nothing.
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaLuz* hoja = nullptr;
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
};

TEST_F(PaginaLuz, LaPaginaNuevaTieneSusCuatroHijosYSuRotulo) {
    EXPECT_EQ(hoja->nombre(), "CA - Otra iluminación");
    EXPECT_EQ(hoja->parent, marco);
    EXPECT_EQ(arbol->GetId(), hl::wxID_PANEL1TREECTRL1());
    // The four rectangles fit a page of 1000 by 700. The right column starts at 230 and is 770
    // wide, which ends at 1000; the title ends at 8 + 75 = 83, where the form begins; the bar ends
    // at 600 + 100 = 700.
    EXPECT_EQ(arbol->GetRect(), wxRect(0, 8, 216, 584));
    EXPECT_TRUE(arbol->HasFlag(wxTR_HAS_BUTTONS));
    EXPECT_EQ(hoja->vistaDetalle->GetRect(), wxRect(230, 83, 770, 500));
    EXPECT_EQ(hoja->vistaDetalle->parent, hoja);
    EXPECT_EQ(hoja->barraAcciones->GetRect(), wxRect(230, 600, 770, 100));
    EXPECT_EQ(hoja->barraAcciones->parent, hoja);
    EXPECT_EQ(hoja->franjaTitulo->GetRect(), wxRect(230, 8, 770, 75));
    // The help texts reach the name field, which keeps its own window name.
    ASSERT_NE(hoja->vistaDetalle->nombre->GetToolTip(), nullptr);
    EXPECT_EQ(utf8(hoja->vistaDetalle->nombre->GetToolTip()->GetTip()), "Nombre para la instalación de iluminación");
    EXPECT_EQ(utf8(hoja->vistaDetalle->nombre->GetName()), "Nombre");
    ASSERT_NE(hoja->vistaDetalle->numeroHoras->GetToolTip(), nullptr);
    EXPECT_EQ(hoja->iconosArbol->GetImageCount(), 2);
    EXPECT_EQ(arbol->GetImageList(), hoja->iconosArbol.get());
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaLuz.HojaLuz"), nullptr);
}

TEST_F(PaginaLuz, ElArbolSigueLaListaDelProyecto) {
    // Checks the starting point: the project has no list yet, and the tree built in that state
    // holds just the root.
    ASSERT_FALSE(vg.proyecto->tieneAtributo("iluminaciones"));
    EXPECT_EQ(utf8(arbol->GetItemText(arbol->GetRootItem())), "Edificio Objeto");
    EXPECT_EQ(arbol->GetItemImage(arbol->GetRootItem()), 0);
    EXPECT_TRUE(arbol->IsBold(arbol->GetRootItem()));
    EXPECT_EQ(arbol->GetChildrenCount(arbol->GetRootItem()), 0u);
    EXPECT_TRUE(arbol->diccElementos.empty());

    // Created out of alphabetical order and with a repeated name, so that neither sorting nor
    // merging by label could pass unnoticed.
    auto b = nueva("Baliza B");
    auto a = nueva("Aplique A");
    auto otra = nueva("Aplique A");
    hoja->cargarArbol(arbol);
    hoja->cargarArbol(arbol);  // twice: the same tree
    EXPECT_EQ(textosHijos(arbol), (std::vector<std::string>{"Baliza B", "Aplique A", "Aplique A"}));
    EXPECT_TRUE(arbol->IsExpanded(arbol->GetRootItem()));
    ASSERT_EQ(hoja->elementosArbol.size(), 3u);
    // The expected records in list order; entry i must match item i both by position and through
    // diccElementos.
    const std::shared_ptr<Iluminacion> orden[] = {b, a, otra};
    for (std::size_t i = 0; i < 3; ++i) {
        const wxTreeItemId item = hoja->elementosArbol[i];
        EXPECT_EQ(arbol->diccElementos.at(orden[i]->getEntero("id")), item);
        EXPECT_EQ(arbol->GetItemTextColour(item), wxColour(0, 64, 128));
        EXPECT_TRUE(arbol->IsBold(item));
        EXPECT_EQ(arbol->GetItemImage(item), 1);
    }
    // Two items with one label lead each to its own record.
    otra->set("descripcion", "La segunda");
    soporte::seleccionarElemento(arbol, hoja->elementosArbol[2]);
    EXPECT_EQ(utf8(hoja->vistaDetalle->descripcion->GetValue()), "La segunda");
    soporte::seleccionarElemento(arbol, hoja->elementosArbol[1]);
    // The other "Aplique A" has no description, so the text of the record shown before must have
    // been cleared.
    EXPECT_EQ(hoja->vistaDetalle->descripcion->GetValue(), "");

    // The local pointer keeps the object alive after the deletion, so its id can still be looked
    // up to prove that the entry has left diccElementos.
    b->delete_();
    hoja->cargarArbol(arbol);
    EXPECT_EQ(textosHijos(arbol), (std::vector<std::string>{"Aplique A", "Aplique A"}));
    EXPECT_EQ(arbol->diccElementos.count(b->getEntero("id")), 0u);
    EXPECT_EQ(hoja->elementosArbol.size(), 2u);
}

TEST_F(PaginaLuz, ElegirCargaElRegistroYLaRaizVaciaElFormulario) {
    auto r = nueva("Farolas del patio");
    r->set("potenciaInstalada", 250.0);
    r->set("numeroHoras", 2000.0);
    hoja->cargarArbol(arbol);
    // Finding the item by its text works here because the label is unique; with repeated names the
    // tests go through diccElementos or elementosArbol.
    soporte::seleccionarElemento(arbol, hijoConTexto(arbol, "Farolas del patio"));
    EXPECT_EQ(utf8(hoja->vistaDetalle->nombre->GetValue()), "Farolas del patio");
    // The qualified call reads the plain text of the underlying wxTextCtrl, so the format of the
    // number is compared as well: 250.0 keeps its decimal.
    EXPECT_EQ(utf8(hoja->vistaDetalle->potenciaInstalada->wxTextCtrl::GetValue()), "250.0");
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    EXPECT_EQ(hoja->vistaDetalle->nombre->GetValue(), "");
    EXPECT_EQ(hoja->vistaDetalle->potenciaInstalada->wxTextCtrl::GetValue(), "");
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PaginaLuz, LaBarraAnadeYModifica) {
    rellenarValido("Focos del jardín");
    soporte::pulsarBoton(hoja->barraAcciones->anadirBoton);
    // Reports each unexpected notice with its title and text, which says more than a failed count
    // when the add is refused.
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;
    ASSERT_EQ(registros().size(), 1u);
    // Held through the modify below: the new name must turn up in this same object, so a
    // replacement record would be caught.
    auto registro = registros()[0];
    EXPECT_EQ(registro->getTexto("nombre"), "Focos del jardín");
    EXPECT_DOUBLE_EQ(registro->getDecimal("potenciaInstalada"), 400.0);
    EXPECT_DOUBLE_EQ(registro->getDecimal("numeroHoras"), 1500.0);
    EXPECT_EQ(textosHijos(arbol), std::vector<std::string>{"Focos del jardín"});
    // The lighting section holds any number of records: the add button stays.
    EXPECT_TRUE(hoja->barraAcciones->anadirBoton->IsEnabled());

    // Modify works on the record of the selected item, so the selection has to come before the
    // typing, which it would otherwise overwrite.
    soporte::seleccionarElemento(arbol, hijoConTexto(arbol, "Focos del jardín"));
    soporte::escribirTexto(hoja->vistaDetalle->nombre, "Focos del huerto");
    soporte::pulsarBoton(hoja->barraAcciones->modificarBoton);
    EXPECT_TRUE(avisos.vistos().empty());
    ASSERT_EQ(registros().size(), 1u);
    EXPECT_EQ(registro->getTexto("nombre"), "Focos del huerto");
    EXPECT_EQ(textosHijos(arbol), std::vector<std::string>{"Focos del huerto"});
}

// A modify the record's own check refuses (the name of another record) names the repeated name, and the
// record keeps what was written and stays selected in the tree with the form as typed; pressed with the mouse
// and with the keyboard.
TEST_F(PaginaLuz, UnNombreRepetidoSeAvisaYElRegistroGuardaLoEscrito) {
    const struct {
        const char* como;
        std::function<void(wxButton*)> pulsar;
    } formas[] = {{"clic", [](wxButton* b) { soporte::pulsarBoton(b); }},
                  {"teclado", [](wxButton* b) {
                       // The Return key goes to the window with the focus, so the button must have
                       // it before the key is sent.
                       b->SetFocus();
                       soporte::teclaEnPantalla(b, WXK_RETURN);
                   }}};
    for (const auto& forma : formas) {
        SCOPED_TRACE(forma.como);
        // Each form of pressing starts from an empty list; records left by the first pass would
        // change the count of repeated names.
        for (const auto& r : registros()) r->delete_();
        auto garaje = nueva("Garaje");
        garaje->set("potenciaInstalada", 300.0);
        garaje->set("numeroHoras", 2000.0);
        auto portal = nueva("Portal");
        hoja->cargarArbol(arbol);
        // The capture keeps the notices of earlier passes, so each pass counts from its own
        // starting value: 0 to 1 with the mouse, then 1 to 2 with the keyboard.
        const std::size_t vistos = avisos.vistos().size();
        soporte::seleccionarElemento(arbol, arbol->diccElementos.at(garaje->getEntero("id")));
        ASSERT_EQ(utf8(hoja->vistaDetalle->nombre->GetValue()), "Garaje");
        rellenarValido("Portal");  // 1500 h, 400 W
        forma.pulsar(hoja->barraAcciones->modificarBoton);
        ASSERT_EQ(avisos.vistos().size(), vistos + 1);
        EXPECT_EQ(avisos.vistos().back().titulo, "Aviso");
        // The count of 2 includes the record being modified: garaje already holds "Portal" when
        // the names are compared, and portal is the other one.
        EXPECT_NE(avisos.vistos().back().texto.find("- Nombre de la iluminación: El atributo 'nombre' con el valor "
                                                    "'Portal'se encuentra repetido 2 veces"),
                  std::string::npos)
            << avisos.vistos().back().texto;
        EXPECT_EQ(garaje->getTexto("nombre"), "Portal");
        EXPECT_DOUBLE_EQ(garaje->getDecimal("numeroHoras"), 1500.0);
        EXPECT_DOUBLE_EQ(garaje->getDecimal("potenciaInstalada"), 400.0);
        EXPECT_EQ(registros().size(), 2u);
        EXPECT_EQ(textosHijos(arbol), (std::vector<std::string>{"Portal", "Portal"}));
        // Looked up again by id, because the tree has been rebuilt and both items now read
        // "Portal"; the label could not tell which one is selected.
        EXPECT_EQ(arbol->GetSelection(), arbol->diccElementos.at(garaje->getEntero("id")));
        EXPECT_EQ(utf8(hoja->vistaDetalle->nombre->GetValue()), "Portal");
        // "1500" is the text as typed. A form filled again from the record would show the decimal
        // format, 1500.0.
        EXPECT_EQ(utf8(hoja->vistaDetalle->numeroHoras->wxTextCtrl::GetValue()), "1500");
        // Put right, the same press stores it.
        soporte::escribirTexto(hoja->vistaDetalle->nombre, "Garaje y portal");
        forma.pulsar(hoja->barraAcciones->modificarBoton);
        // The total has not moved since the refusal, so the second press raised no notice.
        EXPECT_EQ(avisos.vistos().size(), vistos + 1);
        EXPECT_EQ(garaje->getTexto("nombre"), "Garaje y portal");
        EXPECT_EQ(textosHijos(arbol), (std::vector<std::string>{"Garaje y portal", "Portal"}));
    }
}

TEST_F(PaginaLuz, ElRechazoNombraLaAccionYNoGuardaNada) {
    rellenarValido("Focos del jardín");
    // Only the name is emptied after a valid fill, so the notice must list exactly one field.
    soporte::escribirTexto(hoja->vistaDetalle->nombre, "");
    const auto existente = nueva("Existente");
    const struct {
        const char* accion;
        const char* palabra;
    } casos[] = {{"anadirBoton", "añadir"}, {"modificarBoton", "modificar"}, {"", "modificar"}};
    // The action's name picks the verb of the notice: "anadirBoton" gives "añadir", while
    // "modificarBoton" and the empty name give "modificar". The calls go directly to the page,
    // without the bar.
    for (const auto& caso : casos) hoja->cogerDatosDelPanel(caso.accion, existente);
    // Fatal, because the loop reads one notice for each case, in the order of the calls.
    ASSERT_EQ(avisos.vistos().size(), std::size(casos));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(avisos.vistos()[i].titulo, "Aviso");
        EXPECT_EQ(avisos.vistos()[i].texto, std::string("No se puede ") + casos[i].palabra +
                                                " el equipo. Necesita revisar los siguientes campos:\n   - Nombre: "
                                                "Introduzca un nombre");
    }
    // The one record is existente, so the refused add created nothing. Its empty description shows
    // that the text typed in the form was not written either: the form's checks come before any
    // write.
    ASSERT_EQ(registros().size(), 1u);
    EXPECT_EQ(existente->getTexto("nombre"), "Existente");
    EXPECT_EQ(existente->getTexto("descripcion"), "");
}

}  // namespace
