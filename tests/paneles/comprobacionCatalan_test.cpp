// The record's own check after a store, with a Catalan interface (its own process: labels are translated once):
// the heading and every error text come from the catalogue, the values in them as they were.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "Tarvo/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"
#include "plataforma/anfitrion/facilidades.h"
#include "soporte/gui.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::models::Consumo;

const bool preparado = [] {
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "ca";
    return true;
}();

// A detail panel whose store writes what the test says.
class PanelDePrueba : public Tarvo::paneles::instalacionesTermicas::barraAcciones::PanelSeccion {
public:
    PanelDePrueba() : PanelSeccion(&Consumo::meta()) {}
    void cargarDatos(const std::shared_ptr<orm::Model>&) override {}
    std::pair<bool, std::string> comprobarDatos(const std::string&) override { return {true, {}}; }
    void escribirDatos(orm::Model& registro) override {
        registro.set("consumoEnero", -5.0);
        registro.set("consumoFebrero", "12,5 kWh");
    }
};

TEST(ComprobacionCatalan, ElMensajeDelRegistroSaleDelCatalogo) {
    Tarvo::models::declararModelos();
    auto primero = Consumo::meta().crear();
    auto segundo = Consumo::meta().crear();
    for (const auto& r : {primero, segundo}) r->set("nombre", "Caldera {1}'");
    soporte::AvisosCapturados avisos;
    PanelDePrueba panel;
    panel.cogerDatos("modificarBoton", segundo);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Avís");
    const std::string& texto = avisos.vistos()[0].texto;
    EXPECT_EQ(texto.rfind("Reviseu els camps següents:\n- ", 0), 0u) << texto;
    for (const char* linia : {": L'atribut 'nombre' amb el valor 'Caldera {1}'' es troba repetit 2 vegades\n",
                              ": El valor ha de ser superior o igual a 0.0\n", ": El camp ha de ser un nombre decimal\n"})
        EXPECT_NE(texto.find(linia), std::string::npos) << linia << "\n" << texto;
    EXPECT_EQ(texto.find("El campo"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("El valor debe"), std::string::npos) << texto;
    // The text as a box draws it.
    wxDialog caja(nullptr, wxID_ANY, wxString::FromUTF8(avisos.vistos()[0].titulo));
    auto* linias = new wxStaticText(&caja, wxID_ANY, wxString::FromUTF8(texto), wxPoint(12, 12));
    caja.SetClientSize(linias->GetBestSize() + wxSize(24, 24));
    caja.Show();
    EXPECT_TRUE(soporte::capturarVentana(&caja, std::string(TARVO_BUILD) + "/capturas/comprobacionCatalan.png"));
}

}  // namespace
