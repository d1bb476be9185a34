// The audit records with a Catalan interface (its own process: labels are translated once, at declaration).
#include <gtest/gtest.h>

#include "Tarvo/models.h"
#include "plataforma/anfitrion/facilidades.h"

namespace m = Tarvo::models;
namespace orm = Tarvo::librerias::ormLigero::models;

namespace {

// The initializer runs before any test body, so the host's language is already "ca" when
// declararModelos() translates the labels. Setting it after that call would come too late.
const bool preparado = [] {
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "ca";
    return true;
}();

}  // namespace

TEST(ModelosCatalan, EtiquetasTraducidasAlDeclarar) {
    m::declararModelos();
    anfitrion::facilidades().idioma = "es";  // a later change of the host's language reaches no label
    auto medida = orm::crear<m::MedidaMejora>();
    medida->set("esMedidaVadro", true);
    // With esMedidaVadro set, an empty factorAjuste is an error, and the errors carry the field's
    // label: that is how the test gets at the translations.
    medida->set("factorAjuste", orm::Valor());
    medida->set("nombre", "Cambio");
    auto e = medida->getDiccErrores();
    ASSERT_TRUE(e.contiene("factorAjuste"));
    EXPECT_EQ(e.at("factorAjuste").verbose_name, "Factor d'ajust");
    EXPECT_EQ(e.at("tipo").verbose_name, "Tipus de mesura");
    EXPECT_EQ(e.at("caracteristicas").verbose_name, "Característiques de la mesura de millora");
}

TEST(ModelosCatalan, LaEtiquetaTraducidaDaElIconoPeroNoEsUnTipoValido) {
    auto medida = orm::crear<m::MedidaMejora>();
    medida->set("tipo", "Mobilitat");
    // The icon lookup accepts the Catalan label, while the validity check below refuses the same
    // kind of text.
    EXPECT_EQ(medida->posicionIcono(), 9);
    medida->set("tipo", "Altres equips");
    medida->set("categoria", "Puntos de carga");
    EXPECT_EQ(medida->posicionIcono(), 5);
    auto e = medida->getDiccErrores();
    ASSERT_TRUE(e.contiene("tipo"));
    // The labels are Catalan but this message stays in Spanish, and it is compared whole.
    EXPECT_EQ(e.at("tipo").error, std::vector<std::string>{"El campo no es válido"});

    auto consumo = orm::crear<m::Consumo>();
    consumo->set("tipoEnergia", "Electricitat");  // a label, not a key
    EXPECT_EQ(consumo->posicionIcono(), 12);
}
