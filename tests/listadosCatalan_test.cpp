// The choice lists and mapping tables with a Catalan interface (its own process: the tables are built once).
#include <gtest/gtest.h>

#include "Tarvo/listados.h"
#include "plataforma/anfitrion/facilidades.h"

namespace li = Tarvo::listados;

namespace {

const bool preparado = [] {
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "ca";
    return true;
}();

}  // namespace

TEST(ListadosCatalan, EtiquetasTraducidasClavesIntactas) {
    const auto& e = li::listadoTipoEnergia();
    EXPECT_EQ(e[0].clave, "Gas Natural");
    EXPECT_EQ(e[0].etiqueta, "Gas natural");
    EXPECT_EQ(e[1].clave, "Gasoil-A");
    EXPECT_EQ(e[1].etiqueta, "Gasoil-A");
    EXPECT_EQ(e[3].etiqueta, "Electricitat");
    EXPECT_EQ(e[4].etiqueta, "GLP");  // not in the Catalan catalogue: Spanish
    EXPECT_EQ(li::listaTipoEquipoIluminacion()[0].etiqueta, "");
    EXPECT_EQ(li::listaTipoEquipoIluminacion()[10].etiqueta, "LED Spot (puntual, bombeta)");
    EXPECT_EQ(li::listadoTipos()[2].etiqueta, "Benzina");
    EXPECT_EQ(li::listadoMejorasCompleto()[2].clave, "Movilidad");
    EXPECT_EQ(li::listadoMejorasCompleto()[2].etiqueta, "Mobilitat");
}

TEST(ListadosCatalan, TipologiasTraducidas) {
    const auto& d = li::dictTipologia();
    EXPECT_EQ(d.size(), 12u);
    EXPECT_EQ(*d.buscar("ACS"), "Equip d'ACS");
    EXPECT_EQ(*d.buscar("bombas"), "Equips de bombament");
    EXPECT_EQ(*d.buscar("renovable"), "Medi ambient");
    EXPECT_EQ(*d.buscar("calefaccion"), "Equipo de sólo calefacción");
}

TEST(ListadosCatalan, LasMedidasCatalanasReemplazanLasTraducidas) {
    // Eight Spanish keys translate to texts that entries 19 to 25 also hold: those entries replace the
    // values in place, so the table keeps 18 entries in the order of first insertion.
    const auto& d = li::dictMedidasMejora();
    EXPECT_EQ(d.size(), 18u);
    EXPECT_EQ(d.begin()->first, "Il·luminació");
    EXPECT_EQ(d.begin()->second, "Otra iluminación");
    EXPECT_EQ(*d.buscar("Altres equips"), "Otros equipos");
    EXPECT_EQ(*d.buscar("Mobilitat"), "Movilidad");
    EXPECT_EQ(*d.buscar("Altra il·luminació"), "Otra iluminación");
    EXPECT_EQ(*d.buscar("ACS"), "Sistema de control");
    EXPECT_EQ(d.buscar("Movilidad"), nullptr);
    EXPECT_EQ(d.buscar("Iluminación"), nullptr);
}

TEST(ListadosCatalan, ElMapeoDeCategoriasNoSeTraduce) {
    EXPECT_TRUE(li::dictMapeoCategoria().contiene("Ofimatica"));
    EXPECT_EQ(li::dictMapeoCategoria().buscar("Aparcamiento")->categoria1, "Puntos de carga");
}
