// The host's insulation window and audit-XML box in Catalan, with the shipped catalogue and the plug-in's
// real modules: what they show is Catalan, and the insulation tool still gets the Spanish texts it compares.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "plataforma/vadro/menuTarvo.h"
#include "plataforma/vadro/ventanaPrincipal.h"
#include "soporte/gui.h"
#include "soporte/ventanaEjemplo.h"

namespace {

namespace fs = std::filesystem;

// Gives UTF-8 bytes whatever the locale, so a text with accents compares equal to the literals
// below.
std::string utf8(const wxString& s) { return s.utf8_string(); }

class ComandosEnCatalan : public soporte::VentanaEjemplo {
protected:
    ComandosEnCatalan() : VentanaEjemplo("vadro-catalan-", "ca") {}
};

template <class T>
T* control(wxWindow& ventana, const char* nombre) {
    // FindWindow answers null for an unknown name and dynamic_cast null for a control of another
    // class, so both end in the same failure. It does not stop the test: the caller gets null.
    auto* c = dynamic_cast<T*>(ventana.FindWindow(nombre));
    if (!c) ADD_FAILURE() << "no control " << nombre;
    return c;
}

std::vector<std::string> opciones(wxChoice* c) {
    std::vector<std::string> r;
    // A null control gives an empty list, which then differs from the expected texts.
    for (unsigned i = 0; c && i < c->GetCount(); ++i) r.push_back(utf8(c->GetString(i)));
    return r;
}

// The choices speak Catalan; the roof's own "Por defecto" is found and shown as "Per defecte", and "Calcular"
// gives the U the tool gives in Spanish, so the tool got the Spanish texts behind the Catalan ones.
TEST_F(ComandosEnCatalan, LaVentanaDeAislamientoMuestraLasOpcionesTraducidas) {
    // Filled while the dialog is open and compared after the menu command has returned.
    struct {
        std::vector<std::string> contactos, modos, espacios;
        std::string modoCubierta, uAntes, uDespues, contactoElegido;
    } visto;
    // Set up before the menu entry is chosen, because the handler has to work the dialog and close
    // it while it is open.
    soporte::ModalContestado contestado([&](wxDialog& d) {
        soporte::elegirEnLista(control<wxChoice>(d, "elementoChoice"), 3);  // "Cubierta"
        visto.contactos = opciones(control<wxChoice>(d, "contactoChoice"));
        visto.modos = opciones(control<wxChoice>(d, "modoChoice"));
        visto.espacios = opciones(control<wxChoice>(d, "espacioChoice"));
        visto.modoCubierta = utf8(control<wxChoice>(d, "modoChoice")->GetStringSelection());
        soporte::escribirTexto(control<wxTextCtrl>(d, "espesorText"), "0,08");
        soporte::escribirTexto(control<wxTextCtrl>(d, "conductividadText"), "0,04");
        soporte::pulsarBoton(control<wxButton>(d, "calcularButton"));
        visto.uAntes = utf8(control<wxStaticText>(d, "uAntesText")->GetLabel());
        visto.uDespues = utf8(control<wxStaticText>(d, "uDespuesText")->GetLabel());
        // Chosen only after both U values were read, so the calculation ran with the contact the
        // window had offered for the roof.
        soporte::elegirEnLista(control<wxChoice>(d, "contactoChoice"), 1);
        visto.contactoElegido = utf8(control<wxChoice>(d, "contactoChoice")->GetStringSelection());
        // Pending layout and painting are done first, so the picture shows the last choice.
        d.Layout();
        d.Update();
        soporte::procesarEventos();
        fs::create_directories(fs::path(TARVO_BUILD) / "capturas");
        EXPECT_TRUE(soporte::capturarVentana(&d, (fs::path(TARVO_BUILD) / "capturas" / "aislamientoCatalan.png").string()));
        soporte::pulsarBoton(dynamic_cast<wxButton*>(d.FindWindow(wxID_CANCEL)));
    });
    soporte::elegirEnMenu(ventana, "Envolupant", "Afegir aïllament…");
    ASSERT_EQ(contestado.vistos(), 1);
    EXPECT_EQ(visto.contactos, (std::vector<std::string>{"aire", "terreny", "horitzontal superior", "horitzontal inferior",
                                                         "vertical"}));
    EXPECT_EQ(visto.modos, (std::vector<std::string>{"Per defecte", "Estimades", "Conegudes"}));
    EXPECT_EQ(visto.espacios,
              (std::vector<std::string>{"Cambra sanitària", "Garatge/espai soterrat", "Local en superfície"}));
    EXPECT_EQ(visto.modoCubierta, "Per defecte");
    EXPECT_EQ(visto.uAntes, "0.95 W/m²K");
    // A thickness of 0.08 at a conductivity of 0.04 adds a resistance of 2: 1 / (1/0.95 + 2) =
    // 0.3276, shown as 0.328.
    EXPECT_EQ(visto.uDespues, "0.328 W/m²K");
    EXPECT_EQ(visto.contactoElegido, "terreny");
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
}

TEST_F(ComandosEnCatalan, ElAvisoDelXMLValidoEstaEnCatalan) {
    soporte::elegirEnMenu(ventana, "Complements", "Obrir l'auditoria");
    // Stops with the menu's last error, since the checks below suppose an open audit.
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    soporte::elegirEnMenu(ventana, "Complements", "Generar l'XML de l'auditoria");
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Avís");
    EXPECT_EQ(avisos.vistos()[0].texto, "Fitxer XML vàlid: " + (carpeta.ruta() / "almendros12AuditoriaTarvo.xml").string());
}

}  // namespace
