// The host's envelope element and tables (stand-in).
#include "plataforma/envolvente/apendiceE.h"
#include "plataforma/envolvente/cerramiento.h"
#include "plataforma/envolvente/tablasValores.h"

#include <gtest/gtest.h>

namespace {

namespace ap = Vadro::envolvente::apendiceE;
using Vadro::envolvente::Cerramiento;
using Vadro::envolvente::ErrorEnvolvente;
using Vadro::envolvente::tablasValores::ValoresCerramiento;

// Pins the numbers, limits and conversions of the envelope code. The first tests call the
// coefficient functions and the value table directly, with expected results written as fractions,
// and check which arguments throw ErrorEnvolvente. The later ones set the fields of a Cerramiento
// by hand, then check which stored value U() answers with and what each conversion changes. Both
// conversions return another element, and the source must keep its values. Each test builds its
// own objects, so they can run in any order.
TEST(EnvolventeTablas, ValoresDeLasFormas) {
    EXPECT_NEAR(ap::camaraSanitaria(5.0, 0.0), 0.7778329443816757, 1e-12);
    EXPECT_NEAR(ap::camaraSanitaria(5.0, 1.0), 0.4375174545166298, 1e-12);
    EXPECT_NEAR(ap::cubiertaTerreno(0.5, 0.5), 1.0 / 2.25, 1e-15);
    EXPECT_NEAR(ap::particionesInterioresCaso1(10, 10, "AisladoParticion", 0), 2.034 / 2.534, 1e-15);
    EXPECT_NEAR(ap::particionesInterioresCaso1(10, 10, "Ninguno", 1), 2.17 / 4.17, 1e-15);
    EXPECT_NEAR(ap::particionesInterioresCaso1(10, 10, "AisladoCerramiento", 2), 0.84 / 2.84, 1e-15);
    EXPECT_NEAR(ap::particionesInterioresCaso2(40, 1.0, 40, 1, 100), 57.0 / 97.0, 1e-15);
    EXPECT_NEAR(ap::particionesInterioresResistencias(0.5, "HorizontalInferior"), 1.0 / 2.34, 1e-15);
    EXPECT_NEAR(ap::particionesInterioresResistencias(0.5, "HorizontalSuperior"), 1.0 / 2.2, 1e-15);
    EXPECT_NEAR(ap::particionesInterioresResistencias(0.5, "Vertical"), 1.0 / 2.26, 1e-15);
    EXPECT_EQ(ap::renovacionesHora(4), 10.0);
}

TEST(EnvolventeTablas, LasTablasBuscadasSonMonotonas) {
    double anterior = ap::camaraSanitaria(5.0, 0.0);
    double anteriorGaraje = 0.1 * ap::particionesInterioresCaso2(40, 0.1, 40, 0, 100);
    // x runs from 0.01 to 5.00 and the values before the loop are those of x = 0, so the first
    // pass already compares two neighbours. The garage case is offset by 0.1, and its coefficient
    // is multiplied by that same argument, so it is the product that must rise.
    for (int i = 1; i <= 500; ++i) {
        const double x = i * 0.01;
        const double u = ap::camaraSanitaria(5.0, x);
        const double g = (0.1 + x) * ap::particionesInterioresCaso2(40, 0.1 + x, 40, 0, 100);
        EXPECT_LT(u, anterior);
        EXPECT_GT(g, anteriorGaraje);
        EXPECT_LE(g - anteriorGaraje, 0.01);  // never steps over the searches' tolerance
        anterior = u;
        anteriorGaraje = g;
    }
}

TEST(EnvolventeTablas, ArgumentosQueNoTomanSonErrores) {
    EXPECT_THROW(ap::camaraSanitaria(0.0, 1.0), ErrorEnvolvente);
    // Names match by exact case: "AisladoParticion" is accepted above, and only the first letter
    // differs here.
    EXPECT_THROW(ap::particionesInterioresCaso1(10, 10, "aisladoParticion", 0), ErrorEnvolvente);
    EXPECT_THROW(ap::particionesInterioresCaso1(10, 10, "Ninguno", 5), ErrorEnvolvente);
    EXPECT_THROW(ap::particionesInterioresCaso2(10, 1.0, 10, -1, 50), ErrorEnvolvente);
    EXPECT_THROW(ap::particionesInterioresCaso2(0, 1.0, 10, 1, 50), ErrorEnvolvente);
    EXPECT_THROW(ap::particionesInterioresResistencias(0.5, "Horizontal"), ErrorEnvolvente);
    EXPECT_THROW(ap::cubiertaTerreno(0.0, 0.5), ErrorEnvolvente);
    EXPECT_THROW(ValoresCerramiento("Fachada", "terreno", {{1.0}}, "Conocido"), ErrorEnvolvente);
    EXPECT_THROW(ValoresCerramiento("Fachada", "terreno", {{1.0}, {}}, "Estimado"), ErrorEnvolvente);
    // A buried façade adds 0.6 to the sum of its layers, so a layer of -0.6 makes the divisor of U
    // zero.
    EXPECT_THROW(ValoresCerramiento("Fachada", "terreno", {{-0.6}}, "Estimado"), ErrorEnvolvente);
}

TEST(EnvolventeTablas, TablasDeValores) {
    struct Caso { const char* tipo; const char* contacto; double U, densidad; } casos[] = {
        {"Fachada", "terreno", 1.0 / 1.6, 300.0},
        {"Cubierta", "terreno", 1.0 / 1.5, 350.0},
        {"Suelo", "terreno", 1.0 / 1.8, 400.0},
        {"Fachada", "aire", 1.0 / 1.4, 300.0},
    };
    for (const auto& k : casos) {
        // Only the first number of each row counts as resistance: 0.75 + 0.25 = 1.0, and 99.0 must
        // not alter it. With the fixed 0.6 of a buried façade that gives U = 1 / 1.6.
        ValoresCerramiento v(k.tipo, k.contacto, {{0.75, 99.0}, {0.25}}, "Estimado");
        EXPECT_DOUBLE_EQ(v.UCerramiento, k.U) << k.tipo << " " << k.contacto;
        EXPECT_EQ(v.densidadCerramiento, k.densidad);
    }
}

TEST(EnvolventeCerramiento, LaUDeUnElementoConocidoEsSuUConocida) {
    Cerramiento c;
    c.modoDefinicionU = "Estimadas";
    c.UAlmacenada = 1.2;
    c.uConocida = 0.4;
    EXPECT_EQ(c.U(), 1.2);
    c.modoDefinicionU = "Conocidas";
    EXPECT_EQ(c.U(), 0.4);
    // With the mode still "Conocidas", an empty known U gives an empty result; it does not fall
    // back to the stored 1.2.
    c.uConocida.reset();
    EXPECT_FALSE(c.U().has_value());
}

TEST(EnvolventeCerramiento, ConvertirAConocidoDaUnElementoNuevo) {
    Cerramiento c;
    c.nombre = "Cubierta";
    c.modoDefinicionU = "Por defecto";
    c.UAlmacenada = 0.95;
    c.definidoPorCapas = true;
    c.sistemaConstructivo = Vadro::envolvente::SistemaConstructivo{320.0, {}};
    c.superficie = 160.0;
    auto n = c.convertirACerramientoConocido();
    ASSERT_NE(n.get(), &c);
    EXPECT_EQ(n->modoDefinicionU, "Conocidas");
    // The known U is taken from the source's 0.95, and the known mass below from its construction
    // system's 320.0.
    EXPECT_EQ(n->uConocida, 0.95);
    EXPECT_EQ(n->masaM2Conocida, 320.0);
    EXPECT_EQ(n->definidoPorCapas, false);
    EXPECT_EQ(n->superficie, 160.0);
    EXPECT_EQ(n->nombre, "Cubierta");
    EXPECT_EQ(c.modoDefinicionU, "Por defecto");
    EXPECT_FALSE(c.uConocida.has_value());
    // Changing the known U afterwards must show in U(), which proves the new element really works
    // in known mode.
    n->uConocida = 0.3;
    EXPECT_EQ(n->U(), 0.3);
}

TEST(EnvolventeCerramiento, ConvertirAEstimadoFijaLoDadoYCalculaSuU) {
    Cerramiento c;
    c.tipo = "Suelo";
    c.enContactoCon = "terreno";
    c.modoDefinicionU = "Por defecto";
    c.UAlmacenada = 1.0;
    c.profundidad = 2.0;
    // The options leave this field unset, so it must carry over, whereas the depth they do give
    // replaces 2.0 with 1.5.
    c.tipoInstalacionAislamiento = "Perimetral";
    Vadro::envolvente::OpcionesCerramientoEstimado o;
    o.tieneAislamiento = true;
    o.resistenciaForjado = 1.2;
    o.profundidadEnterrado = 1.5;
    auto n = c.convertirACerramientoEstimado(o);
    // The reference form of dynamic_cast throws if the result is not a Cerramiento, so no null
    // check is needed.
    auto& e = dynamic_cast<Cerramiento&>(*n);
    EXPECT_EQ(e.modoDefinicionU, "Estimadas");
    EXPECT_EQ(e.tieneAislamiento, true);
    EXPECT_EQ(e.resistenciaForjado, 1.2);
    // Declaring insulation without its resistance leaves the resistance empty; no default is
    // filled in.
    EXPECT_FALSE(e.resistenciaAislamiento.has_value());
    EXPECT_EQ(e.profundidad, 1.5);
    EXPECT_EQ(e.tipoInstalacionAislamiento, "Perimetral");
    EXPECT_DOUBLE_EQ(*e.U(), 0.5);  // 1 / (0.80 + 1.2)
    // Stops the test here if the array is missing, since the next check dereferences it.
    ASSERT_TRUE(e.arrayDatosAislamiento.has_value());
    EXPECT_EQ(e.arrayDatosAislamiento->front().front(), 1.2);
    EXPECT_EQ(c.profundidad, 2.0);
    EXPECT_EQ(c.UAlmacenada, 1.0);
}

TEST(EnvolventeCerramiento, CasoYGradoAusentesSonErroresQueNombranElElemento) {
    Cerramiento c;
    c.nombre = "Partición al trastero";
    try {
        c.getCasoAislamiento();
        // Reached only if the getter does not throw; without it, a missing exception would pass
        // unnoticed.
        FAIL();
    } catch (const ErrorEnvolvente& e) {
        EXPECT_STREQ(e.what(), "Cerramiento \"Partición al trastero\": falta el atributo \"casoAislamiento\"");
    }
    EXPECT_THROW(c.getIndiceGradoVentilacion(), ErrorEnvolvente);
    c.casoAislamiento = "Ninguno";
    c.gradoVentilacion = 2;
    EXPECT_EQ(c.getCasoAislamiento(), "Ninguno");
    EXPECT_EQ(c.getIndiceGradoVentilacion(), 2);
}

}  // namespace
