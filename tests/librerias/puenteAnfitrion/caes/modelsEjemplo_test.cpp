// The energy-savings sheets computed from projects opened in the stand-in host: the fixture in tests/datos/caes
// and the example project in ejemplos/.
#include <gtest/gtest.h>

#include <map>

#include "librerias/puenteAnfitrion/caes/modelsAnfitrion.h"
#include "plataforma/vadro/aplicacion.h"

using namespace pruebasCaes;

namespace {

// A project file opened in the stand-in host and imported with its sets; actions are computed on demand.
class ProyectoAbierto : public testing::Test {
protected:
    // The import calls take no host argument, so app is made the global one and given its file
    // before they run. The base case is imported before the sets.
    void abrir(const std::string& ruta) {
        app.instalarComoGlobal();
        app.abrir(ruta);
        proyecto = puente::Proyecto::crear();
        proyecto->importarDeAplicacionVadroCasoBase();
        proyecto->importarDeVadroConjuntos();
    }

    // Takes the first set whose name matches exactly and builds a new action on each call, so
    // nothing computed for one set carries over to another.
    std::shared_ptr<caes::Actuacion> actuacion(const std::string& nombre) {
        for (const auto& c : proyecto->listaDe<puente::ConjuntoMedidaMejora>("conjuntos"))
            if (c->getTexto("nombre") == nombre) {
                auto a = caes::Actuacion::crear();
                // The set is linked before calculo(), which derives the sheets from it.
                a->set("conjunto", Valor(c));
                a->calculo();
                return a;
            }
        // ADD_FAILURE records the failure and carries on, and unlike FAIL it is allowed in a
        // function that returns a value. The caller then gets an action with no set instead of a
        // null pointer it would dereference.
        ADD_FAILURE() << "no hay conjunto " << nombre;
        return caes::Actuacion::crear();
    }

    // Asks the sheet for its dictionary again on each call. The value is returned by copy, so it
    // outlives that temporary dictionary. Both lookups use at(), so tests first assert the sheet
    // codes to be sure that index i exists.
    static Valor dato(const caes::Actuacion& a, std::size_t i, const char* clave) {
        return mapa(a.fichas().at(i)->get_dict_datos()).at(clave);
    }

    // A member rather than a local of abrir(), so the global host is still alive when a test
    // computes its actions. Declared before proyecto, it is also destroyed after it.
    vadro::Aplicacion app;
    std::shared_ptr<puente::Proyecto> proyecto;
};

class EjemploCaes : public ProyectoAbierto {
protected:
    // GoogleTest creates a new fixture object for each test, so the project is opened and imported
    // afresh and a test may change it freely.
    void SetUp() override { abrir(std::string(TARVO_DATOS_CAES) + "/edificioCaes.vadro"); }
};

TEST_F(EjemploCaes, AislamientoHasta25PorCiento) {
    auto a = actuacion("Aislamiento fachada norte");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES020"}));
    EXPECT_EQ(dato(*a, 0, "u_casoBase"), Valor(1.2));
    // The improved value belongs to the set: the deep renovation set below brings the same 80 m²
    // north facade from 1.2 to 0.3, not to 0.35.
    EXPECT_EQ(dato(*a, 0, "u_cM"), Valor(0.35));
    EXPECT_EQ(dato(*a, 0, "superficieEnvolvente"), Valor(80.0));
}

TEST_F(EjemploCaes, VentanasConFilaYAviso) {
    auto a = actuacion("Ventanas nuevas");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES070"}));
    // A single row is expected: openings are paired by name between the base case and the improved
    // state, and the kitchen window, which has no partner, is left out of the list.
    EXPECT_EQ(dato(*a, 0, "huecos"), Valor::lista({Valor::mapa({{"UhuecoExistente", 5.7}, {"UhuecoMejorado", 1.46}, {"superficie", 6.0}})}));
    // The unpaired opening gives a warning on the sheet and does not stop the calculation.
    EXPECT_EQ(a->fichas()[0]->getTexto("avisoProcesado"),
              "El hueco Ventana cocina no se ha encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el "
              "caso base y en el mejorado\n");
    // The fragment stops at "W/m" because markup for the exponent follows. With a 25 % frame the
    // glass adds 0.75 · 5.80 = 4.35 to the 5.7 expected above.
    EXPECT_NE(dato(*a, 0, "justificacion").comoTexto().find("Ventana salón: (1 - 0.25) · 5.80W/m"), std::string::npos);
}

TEST_F(EjemploCaes, EnvolventeDeMasDel25PorCiento) {
    auto a = actuacion("Rehabilitación de la envolvente");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES010"}));
    EXPECT_EQ(dato(*a, 0, "K_casoBase"), Valor(1.131));
    EXPECT_EQ(dato(*a, 0, "K_cM"), Valor(0.587));
    // The area is what separates this set from the facade-only one: 408 m² is well past a quarter
    // of the envelope, so RES010 replaces RES020.
    EXPECT_EQ(dato(*a, 0, "superficieEnvolvente"), Valor(408.0));
}

TEST_F(EjemploCaes, InstalacionesBombaDeCalorSolarYLed) {
    auto a = actuacion("Aerotermia, solar y LED");
    // One set can yield several sheets. Their order is part of the check, because the indexes 0, 1
    // and 2 below depend on it.
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES060", "RES030", "TER030"}));
    EXPECT_EQ(dato(*a, 0, "demandaCalefaccion"), Valor(55.0));
    EXPECT_EQ(dato(*a, 0, "demandaACS"), Valor(1512.0));
    EXPECT_EQ(dato(*a, 0, "sCOPdhw"), Valor(2.8));
    EXPECT_EQ(dato(*a, 0, "sCOPbdc"), Valor(3.4));
    EXPECT_EQ(dato(*a, 0, "superficie"), Valor(120.0));
    // With no solar contribution in the base case the key is still present and holds zero; a
    // missing key would make at() fail.
    EXPECT_EQ(dato(*a, 1, "e_st_anterior"), Valor(0.0));
    EXPECT_EQ(dato(*a, 1, "e_st_nueva"), Valor(720.0));
    EXPECT_EQ(dato(*a, 2, "potencia_anterior"), Valor(1.234));
    EXPECT_EQ(dato(*a, 2, "potencia_nueva"), Valor(0.617));
}

TEST_F(EjemploCaes, RehabilitacionProfundaYDocumentoDelEdificio) {
    auto a = actuacion("Rehabilitación profunda");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES080"}));
    // The sum of the three base consumptions listed in the justification: 600 + 2640 + 8160 =
    // 11400 kWh.
    EXPECT_EQ(dato(*a, 0, "enFinalAntesActuacion"), Valor(11400.0));
    EXPECT_EQ(dato(*a, 0, "enFinalDespuesActuacion"), Valor(2760.0));
    std::string j = dato(*a, 0, "justificacion").comoTexto();
    // Fragments are searched one by one, so text between them may change. Literals with no comma
    // between them form one fragment, which fixes the order of the consumption lines and the total
    // right after them. The contribution is subtracted energy, hence its minus sign.
    for (const char* trozo : {"<br/>· Nombre: Caldera gas", "- Rendimiento estacional ACS: 85.0%", "<br/>· Nombre: Aerotermia",
                              "<br/> Fachada norte: 80.0 m², &nbsp; U base 1.2 W/m²K -> U mejora 0.3 W/m²K",
                              "<br/>ILUMINACIÓN: Consumo de energía final de 600 kWh de Electricidad"
                              "<br/>ACS: Consumo de energía final de 2640 kWh de GasNatural"
                              "<br/>CALEFACCIÓN: Consumo de energía final de 8160 kWh de GasNatural<br/>TOTAL CONSUMOS: 11400 kWh",
                              "<br/>CONTRIBUCIONES ENERGÉTICAS: Consumo de energía final de -240 kWh de Electricidad"})
        EXPECT_NE(j.find(trozo), std::string::npos) << trozo;

    // The building's details come from the action's own dictionary, not from that of a sheet.
    auto d = a->get_dict_datos();
    EXPECT_EQ(mapa(d).at("referenciaCatastral"), Valor("5528301VL0352N0001QT"));
    EXPECT_EQ(mapa(d).at("zonaClimatica"), Valor("D3"));
    EXPECT_EQ(mapa(d).at("planta"), Valor("Bajo"));
    EXPECT_TRUE(a->existeIntermediario());
    EXPECT_EQ(a->fichas()[0]->G(), Valor(61));
}

}  // namespace

namespace {

// The host engineer's example project: every set gives sheets that compute and document themselves.
TEST(EjemploAnfitrionCaes, CadaConjuntoDaFichasQueSeDocumentan) {
    // Declared before the project so that it outlives it; the steps then follow the same order as
    // ProyectoAbierto::abrir.
    vadro::Aplicacion app;
    app.instalarComoGlobal();
    app.abrir(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro");
    auto proyecto = puente::Proyecto::crear();
    proyecto->importarDeAplicacionVadroCasoBase();
    proyecto->importarDeVadroConjuntos();
    // Keyed by set name, so two sets with the same name would collapse into one entry and the
    // final count would show it.
    std::map<std::string, std::vector<std::string>> obtenidas;
    for (const auto& c : proyecto->listaDe<puente::ConjuntoMedidaMejora>("conjuntos")) {
        auto a = caes::Actuacion::crear();
        a->set("conjunto", Valor(c));
        a->calculo();
        obtenidas[c->getTexto("nombre")] = codigos(*a);
        // The loop goes on after a failure and prints the code of the sheet that threw.
        for (const auto& f : a->fichas()) EXPECT_NO_THROW(f->get_dict_datos()) << f->getTexto("codigo");
        EXPECT_NO_THROW(a->get_dict_datos());
    }
    EXPECT_EQ(obtenidas["Aislamiento térmico de fachadas y cubierta (SATE)"], (std::vector<std::string>{"RES010"}));
    EXPECT_EQ(obtenidas["Sustitución de caldera por bomba de calor aerotérmica"], (std::vector<std::string>{"RES060"}));
    EXPECT_EQ(obtenidas["Aislamiento de la cubierta"], (std::vector<std::string>{"RES020"}));
    EXPECT_EQ(obtenidas["Sustitución de ventanas"], (std::vector<std::string>{"RES070"}));
    EXPECT_EQ(obtenidas["Renovación de la instalación solar térmica"], (std::vector<std::string>{"RES030"}));
    EXPECT_EQ(obtenidas["Alumbrado LED de las zonas comunes"], (std::vector<std::string>{"TER030"}));
    EXPECT_EQ(obtenidas["Rehabilitación integral del edificio"], (std::vector<std::string>{"RES080"}));
    // Proves that the project has no sets beyond those named above. It also catches a renamed set:
    // looking up the old name with [] inserts an empty entry, which would raise the size to 8.
    EXPECT_EQ(obtenidas.size(), 7u);
}

// The example's sets one by one: the sheet each yields and the figures it computes from the project.
class EjemploAnfitrion : public ProyectoAbierto {
protected:
    void SetUp() override { abrir(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro"); }
};

TEST_F(EjemploAnfitrion, CifrasDeCadaFicha) {
    struct Caso {
        const char* conjunto;
        const char* codigo;
        // Just the figures worth pinning for the set; other keys of the sheet are not compared.
        orm::Nombrados datos;
    };
    // The figures agree across sheets. The previous solar energy plus the hot water demand is
    // 5737.5 + 3825 = 9562.5; the old installation covers 60 % of that and the new one 75 %, which
    // is 7171.9 after rounding.
    const Caso casos[] = {
        {"Aislamiento térmico de fachadas y cubierta (SATE)", "RES010",
         {{"K_casoBase", 1.56}, {"K_cM", 0.767}, {"superficieEnvolvente", 742.0}, {"duracion", 50.0}}},
        {"Sustitución de caldera por bomba de calor aerotérmica", "RES060",
         {{"demandaCalefaccion", 68.0}, {"demandaACS", 3825.0}, {"superficie", 450.0}, {"rendimientoCaldera", 0.92},
          {"sCOPbdc", 3.4}, {"sCOPdhw", 2.8}}},
        {"Aislamiento de la cubierta", "RES020", {{"u_casoBase", 0.95}, {"u_cM", 0.281}, {"superficieEnvolvente", 160.0}}},
        {"Renovación de la instalación solar térmica", "RES030", {{"e_st_anterior", 5737.5}, {"e_st_nueva", 7171.9}}},
        {"Alumbrado LED de las zonas comunes", "TER030",
         {{"potencia_anterior", 0.37}, {"potencia_nueva", 0.16}, {"tiempo_utilizacion", 2500}}},
        {"Rehabilitación integral del edificio", "RES080",
         {{"enFinalAntesActuacion", 41752.3}, {"enFinalDespuesActuacion", 6835.9}, {"duracion", 30.0}}},
    };
    for (const Caso& c : casos) {
        auto a = actuacion(c.conjunto);
        // Asserting exactly one sheet makes index 0 valid below. A mismatch ends the whole test,
        // so later cases are not run.
        ASSERT_EQ(codigos(*a), std::vector<std::string>{c.codigo}) << c.conjunto;
        Valor datos = a->fichas()[0]->get_dict_datos();
        for (const auto& [clave, valor] : c.datos) EXPECT_EQ(mapa(datos).at(clave), valor) << c.conjunto << ": " << clave;
    }
}

TEST_F(EjemploAnfitrion, LaCubiertaSolaNoLlegaAl25PorCiento) {
    auto a = actuacion("Aislamiento de la cubierta");
    auto conjunto = a->getObjeto<puente::ConjuntoMedidaMejora>("conjunto");
    ASSERT_TRUE(conjunto);
    // The ratio is kept unrounded and as a percentage from 0 to 100, hence the tolerance. At 21.56
    // it is below 25, which is why this set gives RES020.
    EXPECT_NEAR(conjunto->getDecimal("porcentaje_envolvente_rehabilitada"), 21.563342, 1e-6);  // 160 / 742
}

TEST_F(EjemploAnfitrion, VentanasConMarcoYBalconerasRenombradas) {
    auto a = actuacion("Sustitución de ventanas");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES070"}));
    Valor datos = a->fichas()[0]->get_dict_datos();
    // The rows are compared as a list, so their order counts. Their areas add up to the 60 m² used
    // in the heat loss totals below.
    EXPECT_EQ(mapa(datos).at("huecos"),
              Valor::lista({Valor::mapa({{"UhuecoExistente", 3.1}, {"UhuecoMejorado", 1.16}, {"superficie", 24.0}}),
                            Valor::mapa({{"UhuecoExistente", 3.1}, {"UhuecoMejorado", 1.16}, {"superficie", 36.0}})}));
    EXPECT_EQ(a->fichas()[0]->getTexto("avisoProcesado"),
              "El hueco Ventanas este no se ha encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el "
              "caso base y en el mejorado\n");
    const std::string j = mapa(datos).at("justificacion").comoTexto();
    // The unit as the justification writes it, with the exponent in markup; the fragments must
    // repeat it exactly to be found.
    const std::string m2K = "W/m<sup size=6 rise=3>2</sup>K";
    // Before: 0.75 · 3.30 + 0.25 · 2.50 = 3.10, and over 60 m² that is 186.0 W/K. After: 0.70 ·
    // 1.10 + 0.30 · 1.30 = 1.16, which gives 69.6 W/K.
    for (const std::string& trozo :
         {"Ventanas sur: (1 - 0.25) · 3.30" + m2K + " + 0.25 · 2.50" + m2K + " = 3.10" + m2K + " ->  (1 - 0.30) · 1.10" + m2K +
              " + 0.30 · 1.30" + m2K + " = 1.16" + m2K + " <br/>",
          "H_existentes</sub> = 186.0W/K   /  60.0m<sup size=6 rise=3>2</sup> = 3.10" + m2K,
          "H_mejorados</sub> = 69.6W/K /  60.0m<sup size=6 rise=3>2</sup> = 1.16" + m2K})
        EXPECT_NE(j.find(trozo), std::string::npos) << trozo;
    // The unpaired opening is named in the warning but takes no part in the calculation.
    EXPECT_EQ(j.find("Ventanas este:"), std::string::npos);
}

TEST_F(EjemploAnfitrion, RehabilitacionIntegralJustificaEquiposEnvolventeYConsumos) {
    auto a = actuacion("Rehabilitación integral del edificio");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES080"}));
    const std::string j = mapa(a->fichas()[0]->get_dict_datos()).at("justificacion").comoTexto();
    // The hot water figure can be checked against the heat pump sheet: a demand of 3825 divided by
    // a performance of 2.8 is 1366 kWh.
    for (const char* trozo : {"<br/>· Nombre: Caldera central de gas natural", "<br/>· Nombre: Bomba de calor aerotérmica",
                              "<br/> Fachada norte: 150.0 m², &nbsp; U base 1.35 W/m²K -> U mejora 0.309 W/m²K",
                              "<br/> Cubierta: 160.0 m², &nbsp; U base 0.95 W/m²K -> U mejora 0.281 W/m²K",
                              "<br/> Ventanas sur: 36.0 m²,&nbsp;  U base 3.1 W/m²K -> U mejora 1.16 W/m²K",
                              "<br/>ACS: Consumo de energía final de 4500 kWh de GasNatural"
                              "<br/>CALEFACCIÓN: Consumo de energía final de 36000 kWh de GasNatural<br/>TOTAL CONSUMOS: 41752 kWh",
                              "<br/>ACS: Consumo de energía final de 1366 kWh de Electricidad"
                              "<br/>CALEFACCIÓN: Consumo de energía final de 4301 kWh de Electricidad"})
        EXPECT_NE(j.find(trozo), std::string::npos) << trozo;
    EXPECT_EQ(j.find("Suelo sobre garaje"), std::string::npos) << "an unchanged element is not listed";
    // Finding the last occurrence exactly its own length before the end proves that the text
    // finishes with the total. It is the 6835.9 of the sheet rounded to a whole number.
    EXPECT_EQ(j.rfind("<br/>TOTAL CONSUMOS: 6836 kWh"), j.size() - std::string("<br/>TOTAL CONSUMOS: 6836 kWh").size());
}

}  // namespace
