// The insulation tool on interior partitions: upper and vertical partitions, floors over crawl spaces,
// over garages and buried spaces and over spaces above ground, and the two table searches.
#include "Tarvo/librerias/puenteAnfitrion/mejoraAislante.h"

#include "librerias/puenteAnfitrion/mejoraAislante_soporte.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace Tarvo::librerias::puenteAnfitrion::mejoraAislante;
using Vadro::envolvente::Cerramiento;
using soporte::aislante::elemento;
using soporte::aislante::mensajeDeError;
using soporte::aislante::proyecto;
using soporte::aislante::TablasAnotadas;
using testing::ElementsAre;
using testing::HasSubstr;

// Runs the tool on the given tables, so that t.llamadas holds its lookups in order. The tests that
// call the free function directly check only the result or the error. The insulation adds a
// resistance of e / lambda: 0.04 / 0.04 = 1.0 in most cases.
Elemento mejorar(const Elemento& c, const TablasAnotadas& t, double e, double lambda) {
    return AnadirAislamientoACerramiento(c, t).anadirAislamientoACerramiento(e, lambda);
}

// ---- Upper horizontal and vertical partitions ----

std::shared_ptr<Cerramiento> particion(const char* contacto, const char* modo, const char* normativa) {
    auto c = elemento(contacto, modo, "Partición Interior");
    c->superficie = 20.0;
    // A value far from the 20 m² of the partition, so that reading it by mistake would show up in
    // the logged lookups and in the result.
    c->superficieCerramiento = 999.0;  // read only by the estimated handler
    c->proyecto = proyecto(normativa);
    return c;
}

TEST(MejoraAislanteParticiones, PorDefectoConvierteConElFactorAntesYDespues) {
    struct Caso { const char* contacto; const char* normativa; double e; double nuevaU; const char* inicial; } casos[] = {
        {"horizontal superior", "Anterior", 0.04, 0.5279479831390876, "caso1(20.0, 20.0, Ninguno, 1)"},
        {"vertical", "Anterior", 0.04, 0.5279479831390876, "caso1(20.0, 20.0, Ninguno, 1)"},
        {"horizontal superior", "CTE 2019", 0.04, 0.4452714535901927, "caso1(20.0, 20.0, AisladoParticion, 0)"},
        // Zero thickness still moves an old building from ("Ninguno", 1) to ("AisladoParticion", 0).
        {"vertical", "Anterior", 0.0, 1.5424839691713434, "caso1(20.0, 20.0, Ninguno, 1)"},
    };
    for (const auto& k : casos) {
        TablasAnotadas t;
        auto c = particion(k.contacto, "Por defecto", k.normativa);
        c->UAlmacenada = 1.0;
        auto r = mejorar(c, t, k.e, 0.04);
        // A partition defined by default is left as it was and the improvement comes back in
        // another object, now in "Conocidas" mode; the last check of the loop confirms that the
        // original received no U.
        ASSERT_NE(r.get(), c.get());
        EXPECT_NEAR(*r->uConocida, k.nuevaU, 1e-12) << k.contacto << " " << k.normativa;
        EXPECT_EQ(r->modoDefinicionU, "Conocidas");
        EXPECT_THAT(t.llamadas, ElementsAre(k.inicial, "caso1(20.0, 20.0, AisladoParticion, 0)"));
        EXPECT_FALSE(c->uConocida.has_value());
    }
}

TEST(MejoraAislanteParticiones, ConocidaCambiaSuUEnSuSitio) {
    auto c = particion("vertical", "Conocidas", "CTE 2019");
    c->uConocida = 0.5;
    auto r = anadirAislamientoACerramiento(c, 0.04, 0.04);
    // In "Conocidas" mode the element passed in is itself changed and returned, so a caller who
    // needs the old U must keep it beforehand.
    EXPECT_EQ(r.get(), c.get());
    EXPECT_NEAR(*c->uConocida, 0.30808845804301727, 1e-12);  // 1 / (1/0.5 + 1/b), b = 0.8027
}

TEST(MejoraAislanteParticiones, EstimadaBuscaElCasoDelElementoYConvierte) {
    TablasAnotadas t;
    auto c = particion("horizontal superior", "Estimadas", "CTE 2019");
    c->superficieCerramiento = 30.0;
    c->modoDefinicionUparticion = "Estimada";
    c->casoAislamiento = "Ninguno";
    c->gradoVentilacion = 2;
    c->UAlmacenada = 1.2;
    // With this flag set, the lookup after the improvement uses "AisladoCerramiento" instead of
    // "AisladoParticion".
    c->tieneAislamientoElCerramiento = true;
    auto r = mejorar(c, t, 0.04, 0.04);
    ASSERT_NE(r.get(), c.get());
    EXPECT_NEAR(*r->uConocida, 0.18680389148849583, 1e-12);
    // The first lookup takes the element's own case and ventilation grade, the second the improved
    // case with grade 0. Both use its own enclosure of 30 m², which the other modes do not read.
    EXPECT_THAT(t.llamadas, ElementsAre("caso1(20.0, 30.0, Ninguno, 2)", "caso1(20.0, 30.0, AisladoCerramiento, 0)"));
}

// When the partition's own U is known there is no initial factor to undo, so a single lookup is
// expected, the one for the improved state. The stored U, the case and the grade are left unset.
// Both elements start from U 0.5: 1 / (1 / 0.5 + 1.0) = 1/3.
TEST(MejoraAislanteParticiones, EstimadaConUPropiaConocidaNoLeeNiCasoNiGradoNiU) {
    auto porTransmitancia = particion("vertical", "Estimadas", "CTE 2019");
    porTransmitancia->superficieCerramiento = 30.0;
    porTransmitancia->modoDefinicionUparticion = "Conocida";
    porTransmitancia->UparticionConocidaDefinidaPorTransmitanciaTermica = true;
    porTransmitancia->UParticionConocida = 0.5;
    auto porSistema = particion("vertical", "Estimadas", "CTE 2019");
    porSistema->superficieCerramiento = 30.0;
    porSistema->modoDefinicionUparticion = "Conocida";  // empty truth value: the construction system's U
    porSistema->sistemaConstructivoParticion = Vadro::envolvente::SistemaConstructivo{{}, 0.5};
    for (const auto& c : {porTransmitancia, porSistema}) {
        TablasAnotadas t;
        auto r = mejorar(c, t, 0.04, 0.04);
        EXPECT_NEAR(*r->uConocida, 0.28639819769079133, 1e-12);  // b("AisladoParticion", 0) · 1/3
        EXPECT_THAT(t.llamadas, ElementsAre("caso1(20.0, 30.0, AisladoParticion, 0)"));
    }
}

// The mode has to match exactly: "Conocidas" has a rule and the singular does not. The error must
// come before any change, so the U stays at 0.5.
TEST(MejoraAislanteParticiones, ModoEnSingularNoTieneRegla) {
    auto c = particion("vertical", "Conocida", "CTE 2019");
    c->uConocida = 0.5;
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("no hay regla para una partición interior definida por \"Conocida\""));
    EXPECT_EQ(c->uConocida, 0.5);
}

TEST(MejoraAislanteParticiones, SinNormativaEsUnError) {
    auto c = particion("vertical", "Conocidas", "CTE 2019");
    c->uConocida = 0.5;
    // A project without general data replaces the complete one; the regulation, which decides the
    // initial case, is then not there to be read.
    c->proyecto = std::make_shared<Vadro::envolvente::ProyectoEnvolvente>();
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("falta el atributo \"proyecto.datosGenerales\""));
}

// ---- Floors over a crawl space ----

std::shared_ptr<Cerramiento> sobreCamara(const char* modo, double superficie, double U) {
    auto c = elemento("horizontal inferior", modo, "Suelo");
    c->tipoEspacioNoHabitable = "Cámara Sanitaria";
    c->superficie = superficie;
    // With 77 m, B' would be 100 / (0.5 · 77) = 2.6 instead of 5, so the logged lookups would give
    // away a mode that read it by mistake.
    c->perimetro = 77.0;  // read only by the estimated operation
    c->UAlmacenada = U;
    // Only a known element starts with uConocida, which lets the default case check that the
    // original is still without one.
    if (std::string(modo) == "Conocidas") c->uConocida = U;
    return c;
}

TEST(MejoraAislanteCamaraSanitaria, PorDefectoYConocidaTomanElSueloComoUnCuadrado) {
    // 100 m²: perimeter 40 m, B' = 5 m; U 0.6 is met at R = 0.36, and R + 1.0 gives 0.37798… → 0.38.
    TablasAnotadas t;
    auto defecto = sobreCamara("Por defecto", 100.0, 0.6);
    auto r = mejorar(defecto, t, 0.04, 0.04);
    ASSERT_NE(r.get(), defecto.get());
    // The result is rounded to two decimals here, hence the exact comparison; the estimated mode
    // below returns the unrounded value.
    EXPECT_EQ(r->uConocida, 0.38);
    EXPECT_EQ(r->modoDefinicionU, "Conocidas");
    // The search raises the floor's resistance from 0 in steps of 0.01 and looks up the table once
    // for each trial, until the U it gives is close enough to the stored one.
    EXPECT_EQ(t.llamadas.size(), 38u);  // 37 trials (0 … 0.36) and the improved floor
    EXPECT_EQ(t.llamadas.front(), "camaraSanitaria(5.0)");
    EXPECT_EQ(t.llamadas.back(), "camaraSanitaria(5.0)");
    EXPECT_FALSE(defecto->uConocida.has_value());

    auto conocida = sobreCamara("Conocidas", 100.0, 0.6);
    auto s = anadirAislamientoACerramiento(conocida, 0.04, 0.04);
    EXPECT_EQ(s.get(), conocida.get());
    EXPECT_EQ(conocida->uConocida, 0.38);
}

// Here B' comes from the element's own perimeter: 100 / (0.5 · 50) = 4. The known U of 2.0 gives
// the resistance 0.5 directly, and the search run for the third element arrives at the same 0.5,
// so all three end at the same U.
TEST(MejoraAislanteCamaraSanitaria, EstimadaUsaSuPerimetroYNoRedondea) {
    // Perimeter 50 m: B' = 4 m.
    auto porTransmitancia = sobreCamara("Estimadas", 100.0, 0.6);
    porTransmitancia->UAlmacenada.reset();  // never read on this path
    porTransmitancia->perimetro = 50.0;
    porTransmitancia->modoDefinicionUparticion = "Conocida";
    porTransmitancia->UparticionConocidaDefinidaPorTransmitanciaTermica = true;
    porTransmitancia->UParticionConocida = 2.0;  // R 0.5, + 1.0
    auto porSistema = sobreCamara("Estimadas", 100.0, 0.6);
    porSistema->UAlmacenada.reset();
    porSistema->perimetro = 50.0;
    porSistema->modoDefinicionUparticion = "Conocida";
    porSistema->UparticionConocidaDefinidaPorTransmitanciaTermica = false;
    porSistema->sistemaConstructivoParticion = Vadro::envolvente::SistemaConstructivo{{}, 2.0};
    for (const auto& c : {porTransmitancia, porSistema}) {
        auto r = anadirAislamientoACerramiento(c, 0.04, 0.04);
        ASSERT_NE(r.get(), c.get());
        EXPECT_NEAR(*r->uConocida, 0.37857310461111165, 1e-12);
    }

    auto buscando = sobreCamara("Estimadas", 100.0, 0.6);
    buscando->perimetro = 50.0;
    buscando->modoDefinicionUparticion = "Conocidas";  // plural: not known, so it searches (R 0.5)
    EXPECT_NEAR(*anadirAislamientoACerramiento(buscando, 0.04, 0.04)->uConocida, 0.3785731046111116, 1e-12);
}

// The tolerance includes its limit. The fixed table gives 0.02 for any resistance, so if an error
// of exactly 0.01 did not end the search, no later trial could do so either.
TEST(MejoraAislanteCamaraSanitaria, UnErrorDeExactamenteUnaCentesimaTerminaLaBusqueda) {
    TablasAnotadas t;
    t.camara = [](double, double) { return 0.02; };
    auto c = sobreCamara("Conocidas", 100.0, 0.01);  // |0.02 − 0.01| is exactly the double 0.01
    // Zero thickness adds no resistance: the two lookups are the only trial and the improved
    // floor, and the U ends at the table's 0.02 instead of the original 0.01.
    mejorar(c, t, 0.0, 1.0);
    EXPECT_EQ(t.llamadas.size(), 2u);
    EXPECT_EQ(c->uConocida, 0.02);
}

// More resistance only lowers the U, so a target above the value at R = 0 cannot be met by going
// on. The step limit turns this into an error, and the element keeps its U.
TEST(MejoraAislanteCamaraSanitaria, BusquedaQueNoAlcanzaLaUEsUnError) {
    // The table gives at most 0.7778 for B' = 5 m: U 0.9 is out of its reach.
    auto c = sobreCamara("Conocidas", 100.0, 0.9);
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("Cerramiento \"Elemento de prueba\": la búsqueda de la resistencia del forjado sobre la "
                          "cámara sanitaria no alcanza U = 0.9 tras 10000 pasos desde 0.0"));
    EXPECT_EQ(c->uConocida, 0.9);
}

TEST(MejoraAislanteCamaraSanitaria, BusquedaQueSaltaPorEncimaDeLaUEsUnError) {
    // 4 m²: B' = 1 m, where the table falls by 0.023 between R = 0 and R = 0.01 (1.5371 → 1.5138).
    auto c = sobreCamara("Por defecto", 4.0, 1.5255);
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("no converge: entre 0.0 y 0.01 la tabla pasa de 1.53709023893 a 1.51382143738 sin "
                          "acercarse a U = 1.5255"));
}

TEST(MejoraAislanteCamaraSanitaria, DivisionesImposibles) {
    // The first two rows fail through the square: area 0 gives perimeter 0, and area -4 has no
    // side. The third has a valid partition U but perimeter 0, and the last a valid B' of 5 but a
    // U of 0, whose inverse is the starting resistance.
    struct Caso { const char* modo; double superficie; std::optional<double> perimetro, UParticion; const char* texto; } casos[] = {
        {"Por defecto", 0.0, {}, {}, "división por cero en B'"},
        {"Conocidas", -4.0, {}, {}, "raíz de un valor negativo en el perímetro"},
        {"Estimadas", 100.0, 0.0, 2.0, "división por cero en B'"},
        {"Estimadas", 100.0, 40.0, 0.0, "división por cero en la resistencia inicial del forjado"},
    };
    for (const auto& k : casos) {
        auto c = sobreCamara(k.modo, k.superficie, 0.6);
        // An empty optional leaves what the helper has set, so each row changes only the data that
        // its error depends on.
        if (k.perimetro) c->perimetro = k.perimetro;
        if (k.UParticion) {
            c->modoDefinicionUparticion = "Conocida";
            c->UparticionConocidaDefinidaPorTransmitanciaTermica = true;
            c->UParticionConocida = k.UParticion;
        }
        EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }), HasSubstr(k.texto))
            << k.modo;
    }
}

TEST(MejoraAislanteCamaraSanitaria, TablaQueNoDaUnNumeroEsUnError) {
    TablasAnotadas t;
    // The first trials give 1.0, too far from 0.5 to stop, and from about R = 0.05 the table gives
    // NaN. NaN fails every comparison with the tolerance, so it has to be detected on its own.
    t.camara = [](double, double R) { return R < 0.05 ? 1.0 : std::nan(""); };
    auto c = sobreCamara("Conocidas", 100.0, 0.5);
    EXPECT_THAT(mensajeDeError([&] { mejorar(c, t, 0.04, 0.04); }), HasSubstr("valor no finito en la tabla"));
    EXPECT_EQ(c->uConocida, 0.5);
}

// ---- Dispatch of lower partitions ----

TEST(MejoraAislanteHorizontalInferior, LocalEnSuperficieSigueLaReglaDelAireEnLosTresModos) {
    // A floor over a space above ground uses no table factor: 1 / (1 / 0.5 + 1.0) = 1/3, rounded
    // to three decimals. The three modes agree on the value and differ only in whether the element
    // itself is changed.
    for (const char* modo : {"Por defecto", "Conocidas", "Estimadas"}) {
        auto c = elemento("horizontal inferior", modo, "Suelo");
        c->tipoEspacioNoHabitable = "Local en superficie";
        c->UAlmacenada = 0.5;
        c->uConocida = 0.5;
        c->definidoPorCapas = false;
        auto r = anadirAislamientoACerramiento(c, 0.04, 0.04);
        EXPECT_EQ(r->uConocida, 0.333) << modo;
        EXPECT_EQ(r.get() == c.get(), std::string(modo) == "Conocidas") << modo;
    }
}

TEST(MejoraAislanteHorizontalInferior, EspacioOModoDesconocidoEsUnError) {
    auto espacio = elemento("horizontal inferior", "Conocidas", "Suelo");
    // The name of the space is compared exactly: a small s in "sanitaria" is enough to leave it
    // without a rule. The second element has a valid space but a mode in the singular.
    espacio->tipoEspacioNoHabitable = "Cámara sanitaria";
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(espacio, 0.04, 0.04); }),
                HasSubstr("no hay regla para un forjado sobre un espacio no habitable \"Cámara sanitaria\""));
    auto modo = elemento("horizontal inferior", "Estimada", "Suelo");
    modo->tipoEspacioNoHabitable = "Cámara Sanitaria";
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(modo, 0.04, 0.04); }),
                HasSubstr("definida por \"Estimada\""));
}

// ---- Floors over a garage or buried space ----

std::shared_ptr<Cerramiento> sobreGaraje(const char* modo, const char* normativa, double U) {
    auto c = elemento("horizontal inferior", modo, "Suelo");
    c->tipoEspacioNoHabitable = "Garaje/espacio enterrado";
    c->superficie = 40.0;
    c->superficieCerramiento = 999.0;     // read only by the estimated operation
    c->volumenEspacioNoHabitable = 999.0;  // likewise
    // The default and known modes take the volume from this clear height of 2.5 m: 40 · 2.5 = 100
    // m³.
    c->proyecto = proyecto(normativa, 2.5);
    c->UAlmacenada = U;
    if (std::string(modo) == "Conocidas") c->uConocida = U;
    return c;
}

TEST(MejoraAislanteGaraje, PorDefectoYConocidaConElVolumenDelProyecto) {
    // 40 m² under a clear height of 2.5 m: enclosure 40 m², volume 100 m².
    struct Caso { const char* modo; const char* normativa; double e; double nuevaU; const char* busqueda; } casos[] = {
        {"Por defecto", "CTE 2019", 0.04, 0.33, "caso2(40.0, 40.0, 0, 100.0)"},  // own U 0.90, improved 0.4737
        {"Conocidas", "CTE 2019", 0.04, 0.33, "caso2(40.0, 40.0, 0, 100.0)"},
        {"Por defecto", "Anterior", 0.04, 0.31, "caso2(40.0, 40.0, 1, 100.0)"},   // own U 0.75
        {"Conocidas", "CTE 2019", 0.0, 0.49, "caso2(40.0, 40.0, 0, 100.0)"},     // last trial 0.4919
    };
    for (const auto& k : casos) {
        TablasAnotadas t;
        auto c = sobreGaraje(k.modo, k.normativa, 0.5);
        auto r = mejorar(c, t, k.e, 0.04);
        // Zero thickness does not give back the 0.5: the search stops at the first trial within
        // 0.01, 0.4919, and that is rounded to 0.49.
        EXPECT_EQ(r->uConocida, k.nuevaU) << k.modo << " " << k.normativa;
        EXPECT_EQ(r.get() == c.get(), std::string(k.modo) == "Conocidas");
        EXPECT_EQ(t.llamadas.front(), k.busqueda);
        // The improved floor is looked up with grade 0 under both regulations, so an "Anterior"
        // building changes grade between the search and the result.
        EXPECT_EQ(t.llamadas.back(), "caso2(40.0, 40.0, 0, 100.0)");
    }
}

// The estimated mode uses the element's own enclosure, volume and grade. Grade 2 is kept for the
// improved floor too, unlike in the other modes, and the result is not rounded.
TEST(MejoraAislanteGaraje, EstimadaConSusPropiosDatos) {
    auto base = [](double U) {
        auto c = sobreGaraje("Estimadas", "Anterior", U);
        c->superficieCerramiento = 60.0;
        c->volumenEspacioNoHabitable = 150.0;
        c->gradoVentilacion = 2;
        return c;
    };
    auto porTransmitancia = base(0.5);
    porTransmitancia->UAlmacenada.reset();
    porTransmitancia->modoDefinicionUparticion = "Conocida";
    porTransmitancia->UparticionConocidaDefinidaPorTransmitanciaTermica = true;
    porTransmitancia->UParticionConocida = 0.5;  // improved: 1 / (2 + 1) = 1/3

    auto porSistema = base(0.5);
    porSistema->UAlmacenada.reset();
    porSistema->modoDefinicionUparticion = "Conocida";
    // The system's U passes through the resistances table before the insulation is added. With 0.6
    // unchanged the improved U would be 1 / (1 / 0.6 + 1) = 0.375, above the 1/3 of the previous
    // element, whereas the expected result is slightly lower.
    porSistema->sistemaConstructivoParticion = Vadro::envolvente::SistemaConstructivo{{}, 0.6};

    auto buscando = base(0.45);
    // This mode has no known U, so the own U is searched for from the stored 0.45: 0.53 is found,
    // and 0.53 / 1.53 = 0.346 is the improved one.
    buscando->modoDefinicionUparticion = "Estimada";

    struct Caso { std::shared_ptr<Cerramiento> c; double nuevaU; const char* primera; } casos[] = {
        {porTransmitancia, 0.2975871313672922, "caso2(40.0, 60.0, 2, 150.0)"},
        {porSistema, 0.29699791298763845, "resistencias(0.6, HorizontalInferior)"},
        {buscando, 0.30796210019368697, "caso2(40.0, 60.0, 2, 150.0)"},  // own U 0.53
    };
    for (const auto& k : casos) {
        TablasAnotadas t;
        auto r = mejorar(k.c, t, 0.04, 0.04);
        ASSERT_NE(r.get(), k.c.get());
        EXPECT_NEAR(*r->uConocida, k.nuevaU, 1e-12);
        EXPECT_EQ(t.llamadas.front(), k.primera);
        EXPECT_EQ(t.llamadas.back(), "caso2(40.0, 60.0, 2, 150.0)");
    }
}

TEST(MejoraAislanteGaraje, BusquedasQueNoConvergen) {
    // Up·b runs from 0.0916 (Up 0.1) towards 1.085: 0.05 and 1.2 are out of reach.
    for (double U : {0.05, 1.2}) {
        auto c = sobreGaraje("Conocidas", "CTE 2019", U);
        EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                    HasSubstr("la búsqueda de la U propia del forjado sobre el garaje no alcanza U = " +
                              Tarvo::librerias::numeros::textoDecimal(U) + " tras 10000 pasos desde 0.1"));
        EXPECT_EQ(c->uConocida, U);
    }
    // A table whose b doubles at Up = 0.5 steps over U = 0.4 (0.245 → 0.5).
    TablasAnotadas t;
    // The jump is placed halfway between the trials 0.49 and 0.50, so that small rounding errors
    // in the accumulated steps cannot move it to another trial. The products 0.245 and 0.5 are
    // 0.155 and 0.1 away from the target, both outside the tolerance.
    t.caso2 = [](double, double Up, double, int, double) { return Up < 0.495 ? 0.5 : 1.0; };
    auto c = sobreGaraje("Por defecto", "CTE 2019", 0.4);
    EXPECT_THAT(mensajeDeError([&] { mejorar(c, t, 0.04, 0.04); }),
                HasSubstr("no converge: entre 0.49 y 0.5 la tabla pasa de 0.245 a 0.5 sin acercarse a U = 0.4"));
}

TEST(MejoraAislanteGaraje, SinAlturaMediaLibreEsUnError) {
    auto c = sobreGaraje("Por defecto", "CTE 2019", 0.5);
    // The project is copied and the copy put in its place, so only the clear height is missing;
    // without it the volume of the space below cannot be worked out.
    auto p = std::make_shared<Vadro::envolvente::ProyectoEnvolvente>(*c->proyecto);
    p->alturaMediaLibre.reset();
    c->proyecto = p;
    EXPECT_THAT(mensajeDeError([&] { anadirAislamientoACerramiento(c, 0.04, 0.04); }),
                HasSubstr("falta el atributo \"proyecto.alturaMediaLibre\""));
}

}  // namespace
