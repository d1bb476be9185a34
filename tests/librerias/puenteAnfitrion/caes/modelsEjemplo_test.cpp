// The energy-savings sheets computed from a project opened in the stand-in host (tests/datos/caes).
#include <gtest/gtest.h>

#include <map>

#include "librerias/puenteAnfitrion/caes/modelsAnfitrion.h"
#include "plataforma/vadro/aplicacion.h"

using namespace pruebasCaes;

namespace {

class EjemploCaes : public testing::Test {
protected:
    void SetUp() override {
        app.instalarComoGlobal();
        app.abrir(std::string(TARVO_DATOS_CAES) + "/edificioCaes.vadro");
        proyecto = puente::Proyecto::crear();
        proyecto->importarDeAplicacionVadroCasoBase();
        proyecto->importarDeVadroConjuntos();
    }

    std::shared_ptr<caes::Actuacion> actuacion(const std::string& nombre) {
        for (const auto& c : proyecto->listaDe<puente::ConjuntoMedidaMejora>("conjuntos"))
            if (c->getTexto("nombre") == nombre) {
                auto a = caes::Actuacion::crear();
                a->set("conjunto", Valor(c));
                a->calculo();
                return a;
            }
        ADD_FAILURE() << "no hay conjunto " << nombre;
        return caes::Actuacion::crear();
    }

    static Valor dato(const caes::Actuacion& a, std::size_t i, const char* clave) {
        return mapa(a.fichas().at(i)->get_dict_datos()).at(clave);
    }

    vadro::Aplicacion app;
    std::shared_ptr<puente::Proyecto> proyecto;
};

TEST_F(EjemploCaes, AislamientoHasta25PorCiento) {
    auto a = actuacion("Aislamiento fachada norte");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES020"}));
    EXPECT_EQ(dato(*a, 0, "u_casoBase"), Valor(1.2));
    EXPECT_EQ(dato(*a, 0, "u_cM"), Valor(0.35));
    EXPECT_EQ(dato(*a, 0, "superficieEnvolvente"), Valor(80.0));
}

TEST_F(EjemploCaes, VentanasConFilaYAviso) {
    auto a = actuacion("Ventanas nuevas");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES070"}));
    EXPECT_EQ(dato(*a, 0, "huecos"), Valor::lista({Valor::mapa({{"UhuecoExistente", 5.7}, {"UhuecoMejorado", 1.46}, {"superficie", 6.0}})}));
    EXPECT_EQ(a->fichas()[0]->getTexto("avisoProcesado"),
              "El hueco Ventana cocina no se ha encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el "
              "caso base y en el mejorado\n");
    EXPECT_NE(dato(*a, 0, "justificacion").comoTexto().find("Ventana salón: (1 - 0.25) · 5.80W/m"), std::string::npos);
}

TEST_F(EjemploCaes, EnvolventeDeMasDel25PorCiento) {
    auto a = actuacion("Rehabilitación de la envolvente");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES010"}));
    EXPECT_EQ(dato(*a, 0, "K_casoBase"), Valor(1.131));
    EXPECT_EQ(dato(*a, 0, "K_cM"), Valor(0.587));
    EXPECT_EQ(dato(*a, 0, "superficieEnvolvente"), Valor(408.0));
}

TEST_F(EjemploCaes, InstalacionesBombaDeCalorSolarYLed) {
    auto a = actuacion("Aerotermia, solar y LED");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES060", "RES030", "TER030"}));
    EXPECT_EQ(dato(*a, 0, "demandaCalefaccion"), Valor(55.0));
    EXPECT_EQ(dato(*a, 0, "demandaACS"), Valor(1512.0));
    EXPECT_EQ(dato(*a, 0, "sCOPdhw"), Valor(2.8));
    EXPECT_EQ(dato(*a, 0, "sCOPbdc"), Valor(3.4));
    EXPECT_EQ(dato(*a, 0, "superficie"), Valor(120.0));
    EXPECT_EQ(dato(*a, 1, "e_st_anterior"), Valor(0.0));
    EXPECT_EQ(dato(*a, 1, "e_st_nueva"), Valor(720.0));
    EXPECT_EQ(dato(*a, 2, "potencia_anterior"), Valor(1.234));
    EXPECT_EQ(dato(*a, 2, "potencia_nueva"), Valor(0.617));
}

TEST_F(EjemploCaes, RehabilitacionProfundaYDocumentoDelEdificio) {
    auto a = actuacion("Rehabilitación profunda");
    ASSERT_EQ(codigos(*a), (std::vector<std::string>{"RES080"}));
    EXPECT_EQ(dato(*a, 0, "enFinalAntesActuacion"), Valor(11400.0));
    EXPECT_EQ(dato(*a, 0, "enFinalDespuesActuacion"), Valor(2760.0));
    std::string j = dato(*a, 0, "justificacion").comoTexto();
    for (const char* trozo : {"<br/>· Nombre: Caldera gas", "- Rendimiento estacional ACS: 85.0%", "<br/>· Nombre: Aerotermia",
                              "<br/> Fachada norte: 80.0 m², &nbsp; U base 1.2 W/m²K -> U mejora 0.3 W/m²K",
                              "<br/>ILUMINACIÓN: Consumo de energía final de 600 kWh de Electricidad"
                              "<br/>ACS: Consumo de energía final de 2640 kWh de GasNatural"
                              "<br/>CALEFACCIÓN: Consumo de energía final de 8160 kWh de GasNatural<br/>TOTAL CONSUMOS: 11400 kWh",
                              "<br/>CONTRIBUCIONES ENERGÉTICAS: Consumo de energía final de -240 kWh de Electricidad"})
        EXPECT_NE(j.find(trozo), std::string::npos) << trozo;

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
    vadro::Aplicacion app;
    app.instalarComoGlobal();
    app.abrir(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro");
    auto proyecto = puente::Proyecto::crear();
    proyecto->importarDeAplicacionVadroCasoBase();
    proyecto->importarDeVadroConjuntos();
    std::map<std::string, std::vector<std::string>> obtenidas;
    for (const auto& c : proyecto->listaDe<puente::ConjuntoMedidaMejora>("conjuntos")) {
        auto a = caes::Actuacion::crear();
        a->set("conjunto", Valor(c));
        a->calculo();
        obtenidas[c->getTexto("nombre")] = codigos(*a);
        for (const auto& f : a->fichas()) EXPECT_NO_THROW(f->get_dict_datos()) << f->getTexto("codigo");
        EXPECT_NO_THROW(a->get_dict_datos());
    }
    EXPECT_EQ(obtenidas["Aislamiento térmico de fachadas y cubierta (SATE)"], (std::vector<std::string>{"RES010"}));
    EXPECT_EQ(obtenidas["Sustitución de caldera por bomba de calor aerotérmica"], (std::vector<std::string>{"RES060"}));
}

}  // namespace
