// The insulation tool: its entry, elements against the outside air and against the ground.
#include "Tarvo/librerias/puenteAnfitrion/mejoraAislante.h"

#include "librerias/puenteAnfitrion/mejoraAislante_soporte.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tarvo::librerias::puenteAnfitrion::mejoraAislante;
using Vadro::envolvente::Cerramiento;
using soporte::aislante::elemento;
using soporte::aislante::mensajeDeError;
using testing::HasSubstr;

// The cast to a reference throws std::bad_cast when the result is another kind of element, so a
// wrong type ends the test instead of being read as a Cerramiento. The pointer must not be null.
Cerramiento& comoCerramiento(const Elemento& e) { return dynamic_cast<Cerramiento&>(*e); }

// ---- Entry ----

TEST(MejoraAislanteEntrada, ContactoDesconocidoDevuelveElMismoElementoSinTocarlo) {
    // The contact is compared exactly: a capital letter, a trailing space or an empty text each
    // make it unknown, and an unknown contact is no error.
    for (const char* contacto : {"Aire", "aire ", "exterior", ""}) {
        auto c = elemento(contacto, "Estimadas");
        // A stored U gives the tool something to work from, so the empty uConocida below shows
        // that it did not calculate, not that it had no data.
        c->UAlmacenada = 0.5;
        auto r = anadirAislamientoACerramiento(c, 0.04, 0.04);
        EXPECT_EQ(r.get(), c.get()) << contacto;
        EXPECT_FALSE(c->uConocida.has_value());
    }
}

TEST(MejoraAislanteEntrada, SinContactoEsUnErrorQueNombraElAtributo) {
    auto c = elemento("aire", "Estimadas");
    // A contact that is absent differs from an empty text: the empty one returns the element
    // untouched, the absent one raises the error.
    c->enContactoCon.reset();
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("Cerramiento \"Elemento de prueba\": falta el atributo \"enContactoCon\""));
}

// ---- Outside air ----

TEST(MejoraAislanteAire, ValoresDeLosEjemplos) {
    // The new U is 1 / (1/U + e/lambda), rounded to three decimals. For the first row, 1/0.5 +
    // 0.04/0.04 = 3, which gives 0.333. For the fourth, 0.741 + 2.5 = 3.241, which gives 0.309.
    // The last row adds no thickness, so it shows the rounding alone: 0.4567 becomes 0.457.
    struct Caso { double U, e, lambda, nuevaU; } casos[] = {
        {0.5, 0.04, 0.04, 0.333}, {2.0, 0.1, 0.04, 0.333}, {1.0, 0.05, 0.035, 0.412},
        {1.35, 0.08, 0.032, 0.309}, {0.95, 0.08, 0.032, 0.281}, {0.4567, 0.0, 1.0, 0.457},
    };
    for (const auto& k : casos) {
        auto c = elemento("aire", "Conocidas");
        c->uConocida = k.U;
        // With the layers flag off, the mass is not taken from a construction system, so none has
        // to be set here.
        c->definidoPorCapas = false;
        auto r = anadirAislamientoACerramiento(c, k.e, k.lambda);
        EXPECT_EQ(r.get(), c.get());
        EXPECT_EQ(c->uConocida, k.nuevaU) << k.U << " " << k.e << " " << k.lambda;
    }
}

TEST(MejoraAislanteAire, PorDefectoYEstimadasDevuelvenElElementoConvertido) {
    for (const char* modo : {"Por defecto", "Estimadas"}) {
        auto c = elemento("aire", modo);
        c->UAlmacenada = 0.5;
        // The 210.0 is the mass per square metre that has to reappear as masaM2Conocida in the
        // converted element.
        c->sistemaConstructivo = Vadro::envolvente::SistemaConstructivo{210.0, {}};
        c->definidoPorCapas = true;
        auto r = anadirAislamientoACerramiento(c, 0.04, 0.04);
        // Fatal on purpose: if the tool returned the element it was given, the later checks on the
        // new and the old one would contradict each other and hide the cause.
        ASSERT_NE(r.get(), c.get()) << modo;
        auto& nuevo = comoCerramiento(r);
        EXPECT_EQ(nuevo.modoDefinicionU, "Conocidas");
        EXPECT_EQ(nuevo.uConocida, 0.333);
        EXPECT_EQ(nuevo.U(), 0.333);
        EXPECT_EQ(nuevo.masaM2Conocida, 210.0);
        EXPECT_EQ(nuevo.nombre, "Elemento de prueba");
        // The element called stays as it was.
        EXPECT_EQ(c->modoDefinicionU, modo);
        EXPECT_FALSE(c->uConocida.has_value());
        EXPECT_EQ(c->definidoPorCapas, true);
    }
}

TEST(MejoraAislanteAire, ConocidaPorCapasCopiaLaMasaYDejaDeSerPorCapas) {
    auto c = elemento("aire", "Conocidas");
    c->uConocida = 0.5;
    c->definidoPorCapas = true;
    c->sistemaConstructivo = Vadro::envolvente::SistemaConstructivo{180.0, {}};
    // A value unlike the system's 180.0, so that the check can tell copying the mass from leaving
    // it alone.
    c->masaM2Conocida = 99.0;
    anadirAislamientoACerramiento(c);  // 0.0 m, 1.0 W/(m·K): nothing added, still rewritten
    EXPECT_EQ(c->definidoPorCapas, false);
    EXPECT_EQ(c->masaM2Conocida, 180.0);
    EXPECT_EQ(c->uConocida, 0.5);

    auto d = elemento("aire", "Conocidas");
    d->uConocida = 0.5;
    // The counterpart: without layers the known mass of 99.0 must survive, although the U is still
    // improved.
    d->definidoPorCapas = false;
    d->masaM2Conocida = 99.0;
    anadirAislamientoACerramiento(d, 0.04, 0.04);
    EXPECT_EQ(d->masaM2Conocida, 99.0);
    EXPECT_EQ(d->uConocida, 0.333);
}

TEST(MejoraAislanteAire, DosMejorasSeguidasPartenDeLaUYaMejorada) {
    auto c = elemento("aire", "Estimadas");
    c->UAlmacenada = 0.5;
    // The first call converts and returns a new element, now in mode "Conocidas". The second
    // therefore takes the in-place path and returns the same pointer.
    auto primero = anadirAislamientoACerramiento(c, 0.04, 0.04);
    auto segundo = anadirAislamientoACerramiento(primero, 0.04, 0.04);
    EXPECT_EQ(segundo.get(), primero.get());
    EXPECT_EQ(segundo->uConocida, 0.25);  // 1 / (1/0.333 + 1) = 0.2498…
}

TEST(MejoraAislanteAire, DivisionesPorCeroSonErroresYNoCambianNada) {
    auto c = elemento("aire", "Conocidas");
    c->uConocida = 0.5;
    // No construction system is set although the layers flag is on. The errors expected below are
    // still those of the U calculation, which means that it comes before the mass is looked up.
    c->definidoPorCapas = true;
    // A zero conductivity fails in e / lambda, the first of three separate divisions, each with
    // its own text.
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.0); }),
                HasSubstr("Cerramiento \"Elemento de prueba\": división por cero en la resistencia del nuevo aislamiento"));
    EXPECT_EQ(c->uConocida, 0.5);
    EXPECT_EQ(c->definidoPorCapas, true);

    // A known U of zero has no inverse, so the failure moves to the initial resistance.
    c->uConocida = 0.0;
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("división por cero en la resistencia inicial (1 / U)"));
    c->uConocida = 0.5;
    // 1/0.5 + (−0.08/0.04) = 0: a zero total resistance.
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, -0.08, 0.04); }),
                HasSubstr("división por cero en la transmitancia mejorada"));
    // A NaN thickness is not a division by zero; it is caught by a separate check that values are
    // finite.
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, NAN, 0.04); }), HasSubstr("valor no finito"));
    EXPECT_EQ(c->uConocida, 0.5);
}

TEST(MejoraAislanteAire, SinMasaDelSistemaConstructivoNoEscribeNada) {
    auto c = elemento("aire", "Conocidas");
    c->uConocida = 0.5;
    c->definidoPorCapas = true;
    // The U can be calculated here (1/0.5 + 1 = 3), so the missing mass is what stops the call.
    // Both fields keep their old values, so the mass has to be read before the first write.
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("falta el atributo \"sistemaConstructivo\""));
    EXPECT_EQ(c->definidoPorCapas, true);
    EXPECT_EQ(c->uConocida, 0.5);
}

TEST(MejoraAislanteAire, ConversionQueNoDevuelveElementoEsUnError) {
    // Stands for an element whose conversion yields nothing. The tool must turn the null pointer
    // into its own error before using it.
    struct SinConversion : Cerramiento {
        std::shared_ptr<Vadro::envolvente::ElementoEnvolvente> convertirACerramientoConocido() const override {
            return nullptr;
        }
    };
    auto c = std::make_shared<SinConversion>();
    c->nombre = "Muro";
    c->enContactoCon = "aire";
    // This mode matters: an element already in "Conocidas" is changed in place and would not reach
    // the conversion.
    c->modoDefinicionU = "Por defecto";
    c->UAlmacenada = 1.0;
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("Cerramiento \"Muro\": la conversión a U conocida no devolvió ningún cerramiento"));
}

// ---- Against the ground ----

std::shared_ptr<Cerramiento> terreno(const char* tipo, const char* modo) { return elemento("terreno", modo, tipo); }

// A default wall is converted into an estimated one, not a known one. The layer's 0.05/0.035 =
// 1.42857 is stored as 1.429, and the depth of 2.0 is replaced by 0.5 in the new element while the
// old one keeps its own.
TEST(MejoraAislanteTerreno, MuroPorDefectoPasaAEstimadoConLaResistenciaRedondeadaYMedioMetro) {
    auto c = terreno("Fachada", "Por defecto");
    c->UAlmacenada = 1.8;
    c->profundidad = 2.0;
    auto r = anadirAislamientoACerramiento(c, 0.05, 0.035);
    ASSERT_NE(r.get(), c.get());
    auto& n = comoCerramiento(r);
    EXPECT_EQ(n.modoDefinicionU, "Estimadas");
    EXPECT_EQ(n.tieneAislamiento, true);
    EXPECT_EQ(n.definidoPorTipoAislamiento, false);
    EXPECT_EQ(n.resistenciaAislamiento, 1.429);
    EXPECT_EQ(n.profundidad, 0.5);
    // Calculated from the stored 1.429, not from 1.42857, which would give 0.49296.
    EXPECT_DOUBLE_EQ(*n.U(), 0.49285362247412523);  // 1 / (0.60 + 1.429)
    EXPECT_EQ(c->modoDefinicionU, "Por defecto");
    EXPECT_EQ(c->profundidad, 2.0);
}

TEST(MejoraAislanteTerreno, CubiertaPorDefectoBajoMedioMetroDeTierra) {
    // The recording tables show which depth the tool asks for, something the rounded U alone would
    // not prove.
    soporte::aislante::TablasAnotadas tablas;
    auto c = terreno("Cubierta", "Por defecto");
    c->UAlmacenada = 2.0;
    c->espesorCapaProteccionTierra = 1.0;  // not read: a default roof always has 0.5 m
    // The class is built directly so that these tables can be passed in; the free function is
    // called without any.
    auto r = AnadirAislamientoACerramiento(c, tablas).anadirAislamientoACerramiento(0.04, 0.04);
    ASSERT_NE(r.get(), c.get());
    EXPECT_EQ(r->modoDefinicionU, "Conocidas");
    // The 1.5 is 1/2.0 from the stored U plus 0.04/0.04 from the new layer. Against the ground a
    // known U is rounded to two decimals, not three.
    EXPECT_EQ(r->uConocida, 0.57);  // 1 / (1.5 + 0.5/2) = 0.5714…
    // 350 + 1800 · 0.5, the mass with half a metre of earth.
    EXPECT_EQ(r->masaM2Conocida, 1250.0);
    EXPECT_THAT(tablas.llamadas, testing::ElementsAre("cubiertaTerreno(0.5)"));
    EXPECT_FALSE(c->uConocida.has_value());
}

TEST(MejoraAislanteTerreno, SueloPorDefectoPerimetroYProfundidad) {
    struct Caso {
        std::optional<double> longitud, altura;
        double superficie, profundidad, perimetro;
        bool enForjado;
    } casos[] = {
        {10.0, 5.0, 50.0, 0.5, 30.0, false},       // exactly 0.5 m deep counts as shallow
        {{}, 5.0, 64.0, 0.3, 32.0, false},         // empty side: 4·√A
        {10.0, 0.0, 64.0, 1.2, 32.0, true},        // zero side: 4·√A; deeper: resistenciaForjado
    };
    // With both sides given, the perimeter is 2 · (10 + 5) = 30. With a side empty or zero it
    // comes from the area: 4 · √64 = 32. The depth is kept as given, unlike that of a default
    // wall.
    for (const auto& k : casos) {
        auto c = terreno("Suelo", "Por defecto");
        c->UAlmacenada = 1.0;
        c->longitud = k.longitud;
        c->altura = k.altura;
        c->superficie = k.superficie;
        c->profundidad = k.profundidad;
        auto r = anadirAislamientoACerramiento(c, 0.1, 0.04);
        ASSERT_NE(r.get(), c.get());
        auto& n = comoCerramiento(r);
        EXPECT_EQ(n.modoDefinicionU, "Estimadas");
        EXPECT_EQ(n.perimetro, k.perimetro);
        EXPECT_EQ(n.profundidad, k.profundidad);
        EXPECT_EQ(n.tipoInstalacionAislamiento, "Continuo");
        EXPECT_EQ(n.modoDefinirResistencia, "Conocida");
        EXPECT_EQ(n.definidoPorEspesorAislamiento, false);
        EXPECT_EQ(n.tieneAislamiento, true);
        // The layer's 0.1/0.04 = 2.5 goes into exactly one of the two resistance fields, chosen by
        // depth. The next check makes sure that the other stays empty.
        EXPECT_EQ(k.enForjado ? n.resistenciaForjado : n.resistenciaAislamiento, 2.5);
        EXPECT_FALSE((k.enForjado ? n.resistenciaAislamiento : n.resistenciaForjado).has_value());
    }
}

TEST(MejoraAislanteTerreno, MuroEstimadoSumaLaResistenciaAnteriorEnSuSitio) {
    auto porTipo = terreno("Fachada", "Estimadas");
    porTipo->tieneAislamiento = true;
    porTipo->definidoPorTipoAislamiento = true;
    porTipo->arrayDatosAislamiento = {{0.5}, {0.25}};  // 1 / UCerramiento = 0.60 + 0.75
    auto r = anadirAislamientoACerramiento(porTipo, 0.04, 0.04);
    EXPECT_EQ(r.get(), porTipo.get());
    // The previous resistance is the whole 1 / UCerramiento, 1.35, and the new layer adds
    // 0.04/0.04 = 1.
    EXPECT_EQ(porTipo->resistenciaAislamiento, 2.35);
    EXPECT_EQ(porTipo->definidoPorTipoAislamiento, false);

    auto porResistencia = terreno("Fachada", "Estimadas");
    porResistencia->tieneAislamiento = true;
    porResistencia->definidoPorTipoAislamiento = false;
    porResistencia->resistenciaAislamiento = 0.8;
    anadirAislamientoACerramiento(porResistencia, 0.05, 0.035);
    // 0.8 + 0.05/0.035 = 2.22857, so the earlier resistance is added unrounded and the sum rounded
    // to three decimals.
    EXPECT_EQ(porResistencia->resistenciaAislamiento, 2.229);

    auto sinAislamiento = terreno("Fachada", "Estimadas");
    // Without earlier insulation the sum starts from nothing, and the two flags have to be written
    // so that the new resistance counts.
    sinAislamiento->tieneAislamiento = false;
    anadirAislamientoACerramiento(sinAislamiento, 0.05, 0.035);
    EXPECT_EQ(sinAislamiento->tieneAislamiento, true);
    EXPECT_EQ(sinAislamiento->definidoPorTipoAislamiento, false);
    EXPECT_EQ(sinAislamiento->resistenciaAislamiento, 1.429);

    auto espesorCero = terreno("Fachada", "Estimadas");
    espesorCero->tieneAislamiento = true;
    espesorCero->definidoPorTipoAislamiento = false;
    espesorCero->resistenciaAislamiento = 0.12345;
    // The default arguments add 0.0/1.0 = 0, yet the field is rewritten: 0.12345 comes back as
    // 0.123.
    anadirAislamientoACerramiento(espesorCero);
    EXPECT_EQ(espesorCero->resistenciaAislamiento, 0.123);
}

// An estimated roof uses its own earth thickness, 0.4, where a default one uses 0.5. The second
// row is recognisable in the result: 0.5 + 0.7 + 1 = 2.2.
TEST(MejoraAislanteTerreno, CubiertaEstimadaLeeLaSegundaFilaYConvierte) {
    soporte::aislante::TablasAnotadas tablas;
    auto c = terreno("Cubierta", "Estimadas");
    c->tieneAislamiento = true;
    c->arrayDatosAislamiento = {{0.3}, {0.7}};  // row 1: R = 0.5 + 0.7
    c->espesorCapaProteccionTierra = 0.4;
    c->UAlmacenada = 1.0;
    auto r = AnadirAislamientoACerramiento(c, tablas).anadirAislamientoACerramiento(0.04, 0.04);
    ASSERT_NE(r.get(), c.get());
    EXPECT_EQ(r->uConocida, 0.34);        // 1 / (0.5 + 2.2 + 0.4/2) = 0.3448…
    EXPECT_EQ(r->masaM2Conocida, 1070.0);  // 350 + 1800 · 0.4
    EXPECT_THAT(tablas.llamadas, testing::ElementsAre("cubiertaTerreno(0.4)"));

    // With no insulation, the table rows are not needed: none are set here and the call still
    // succeeds. The result is 1/1.7 = 0.588, rounded to 0.59.
    auto sin = terreno("Cubierta", "Estimadas");
    sin->tieneAislamiento = false;
    sin->espesorCapaProteccionTierra = 0.4;
    EXPECT_EQ(anadirAislamientoACerramiento(sin, 0.04, 0.04)->uConocida, 0.59);  // 1 / (0.5 + 1 + 0.4/2)
}

TEST(MejoraAislanteTerreno, CubiertaEstimadaConUnaSolaFilaEsUnError) {
    auto c = terreno("Cubierta", "Estimadas");
    c->tieneAislamiento = true;
    // The types are spelled out so that the braces mean one row with one value. The estimated roof
    // reads the second row, which does not exist here.
    c->arrayDatosAislamiento = Vadro::envolvente::tablasValores::DatosAislamiento{std::vector<double>{0.3}};
    c->espesorCapaProteccionTierra = 0.4;
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("\"arrayDatosAislamiento\" necesita al menos dos filas"));
}

TEST(MejoraAislanteTerreno, SueloEstimado) {
    // An existing 0.046 m layer is R 1.0; with 0.1 m at 0.04 the total is 3.5.
    auto somero = terreno("Suelo", "Estimadas");
    somero->tieneAislamiento = true;
    somero->definidoPorEspesorAislamiento = true;
    somero->espesorAislamiento = 0.046;
    // Exactly 0.5 m still counts as shallow, so the total of 3.5 goes into resistenciaAislamiento
    // and resistenciaForjado stays empty.
    somero->profundidad = 0.5;
    somero->tipoInstalacionAislamiento = "Perimetral";
    auto r = anadirAislamientoACerramiento(somero, 0.1, 0.04);
    EXPECT_EQ(r.get(), somero.get());
    EXPECT_EQ(somero->resistenciaAislamiento, 3.5);
    // An installation type already set is kept; the deep floor below has none and receives
    // "Continuo".
    EXPECT_EQ(somero->tipoInstalacionAislamiento, "Perimetral");
    EXPECT_EQ(somero->modoDefinirResistencia, "Conocida");
    EXPECT_EQ(somero->definidoPorEspesorAislamiento, false);
    EXPECT_FALSE(somero->resistenciaForjado.has_value());

    // Not given by thickness: the previous resistance is resistenciaForjado, even when shallow.
    auto porForjado = terreno("Suelo", "Estimadas");
    porForjado->tieneAislamiento = true;
    porForjado->definidoPorEspesorAislamiento = false;
    porForjado->resistenciaForjado = 0.75;
    porForjado->profundidad = 0.2;
    anadirAislamientoACerramiento(porForjado, 0.1, 0.04);
    // 0.75 + 0.1/0.04 = 3.25. The place read and the place written differ: the old value comes
    // from resistenciaForjado, while the shallow depth sends the total to resistenciaAislamiento.
    EXPECT_EQ(porForjado->resistenciaAislamiento, 3.25);
    EXPECT_EQ(porForjado->resistenciaForjado, 0.75);

    auto profundo = terreno("Suelo", "Estimadas");
    profundo->tieneAislamiento = false;
    // Deeper than 0.5 m, so the resistance is written to resistenciaForjado.
    profundo->profundidad = 1.5;
    anadirAislamientoACerramiento(profundo, 0.05, 0.035);
    EXPECT_EQ(profundo->resistenciaForjado, 1.429);
    EXPECT_EQ(profundo->tipoInstalacionAislamiento, "Continuo");
    EXPECT_EQ(profundo->tieneAislamiento, true);
}

TEST(MejoraAislanteTerreno, SueloEstimadoSinProfundidadNoEscribeNada) {
    auto c = terreno("Suelo", "Estimadas");
    // The depth is left unset. It decides which field receives the resistance, so it must be read
    // before any write; otherwise the element would be left half changed.
    c->tieneAislamiento = false;
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.1, 0.04); }),
                HasSubstr("falta el atributo \"profundidad\""));
    EXPECT_EQ(c->tieneAislamiento, false);
    EXPECT_FALSE(c->modoDefinirResistencia.has_value());
}

TEST(MejoraAislanteTerreno, ConocidasSumanLaCapaEnSuSitio) {
    // Roof, wall and floor share one calculation, rounded to two decimals: 1/(1/0.5 + 1) = 0.333
    // gives 0.33, and for the wall 1/(1.25 + 1.4286) = 0.373 gives 0.37.
    struct Caso { const char* tipo; double uConocida, e, lambda, nuevaU; } casos[] = {
        {"Cubierta", 0.5, 0.04, 0.04, 0.33},
        {"Cubierta", 0.456, 0.0, 1.0, 0.46},  // zero thickness: the old U rounded to 2 decimals
        {"Fachada", 0.8, 0.05, 0.035, 0.37},
        {"Suelo", 0.5, 0.04, 0.04, 0.33},
    };
    for (const auto& k : casos) {
        auto c = terreno(k.tipo, "Conocidas");
        c->uConocida = k.uConocida;
        // Starts as true so that the check below can see the tool clear it.
        c->definidoPorTipoAislamiento = true;
        auto r = anadirAislamientoACerramiento(c, k.e, k.lambda);
        EXPECT_EQ(r.get(), c.get()) << k.tipo;
        EXPECT_EQ(c->uConocida, k.nuevaU) << k.tipo;
        EXPECT_EQ(c->definidoPorTipoAislamiento, false);
        EXPECT_EQ(c->modoDefinicionU, "Conocidas");
    }
}

TEST(MejoraAislanteTerreno, SinReglaEsUnErrorYConUConocidaNulaTambien) {
    auto medianera = terreno("Medianera", "Conocidas");
    // A valid U is given so that the type is the one thing wrong. Unlike an unknown contact, a
    // type or mode without a rule against the ground is an error.
    medianera->uConocida = 0.5;
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(medianera, 0.04, 0.04); }),
                HasSubstr("no hay regla para añadir aislamiento a un elemento \"Medianera\" en contacto con el "
                          "terreno definido por \"Conocidas\""));
    // The mode is compared exactly too: "Conocida" without its final s matches no rule.
    auto modo = terreno("Fachada", "Conocida");
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(modo, 0.04, 0.04); }),
                HasSubstr("definido por \"Conocida\""));

    auto cero = terreno("Cubierta", "Conocidas");
    cero->uConocida = 0.0;
    cero->definidoPorTipoAislamiento = true;
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(cero, 0.04, 0.04); }),
                HasSubstr("división por cero"));
    // The flag is still set, so the U is calculated before the flag is cleared.
    EXPECT_EQ(cero->definidoPorTipoAislamiento, true);
}

}  // namespace
