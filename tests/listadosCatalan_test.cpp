// The choice lists and mapping tables with a Catalan interface (its own process: the tables are built once).
#include <gtest/gtest.h>
#include <set>

#include "Tarvo/listados.h"
#include "plataforma/anfitrion/facilidades.h"

namespace li = Tarvo::listados;

namespace {

// The lambda is called in place, so both settings are made while this process initialises its
// globals, before the first TEST body runs. A table accessor called earlier than this would fix
// the labels in another language for the whole run.
const bool preparado = [] {
    // The explicit std::string turns the + into a string concatenation; two bare literals cannot
    // be added.
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "ca";
    return true;
}();

}  // namespace

// Rows are picked by position, so inserting or moving a row in a list breaks these checks even
// when its translation is right. In each pair the key must stay the Spanish text while the label
// follows the interface language.
TEST(ListadosCatalan, EtiquetasTraducidasClavesIntactas) {
    const auto& e = li::listadoTipoEnergia();
    EXPECT_EQ(e[0].clave, "Gas Natural");
    EXPECT_EQ(e[0].etiqueta, "Gas natural");
    EXPECT_EQ(e[1].clave, "Gasoil-A");
    // Key and label coincide here only because the Catalan text equals the key; the Spanish
    // interface labels this same row "Gasóleo-A".
    EXPECT_EQ(e[1].etiqueta, "Gasoil-A");
    EXPECT_EQ(e[3].etiqueta, "Electricitat");
    EXPECT_EQ(e[2].clave, "Gasóleo-C");
    EXPECT_EQ(e[2].etiqueta, "Gasoil-C");
    EXPECT_EQ(e[8].etiqueta, "Biomassa densificada (pèl·lets)");
    EXPECT_EQ(li::listaTipoEquipoIluminacion()[0].etiqueta, "");
    EXPECT_EQ(li::listaTipoEquipoIluminacion()[10].etiqueta, "LED Spot (puntual, bombeta)");
    EXPECT_EQ(li::listaTipoEquipoIluminacion()[10].clave, "LED");
    EXPECT_EQ(li::listadoTipos()[2].etiqueta, "Benzina");
    EXPECT_EQ(li::listadoMejorasCompleto()[2].clave, "Movilidad");
    EXPECT_EQ(li::listadoMejorasCompleto()[2].etiqueta, "Mobilitat");
}

// The internal keys are the same in both languages and only the values are translated. buscar
// returns a pointer, so each key looked up here has to exist before it is dereferenced.
TEST(ListadosCatalan, TipologiasTraducidas) {
    const auto& d = li::dictTipologia();
    EXPECT_EQ(d.size(), 12u);
    EXPECT_EQ(*d.buscar("ACS"), "Equip d'ACS");
    EXPECT_EQ(*d.buscar("bombas"), "Equips de bombament");
    EXPECT_EQ(*d.buscar("renovable"), "Medi ambient");
    EXPECT_EQ(*d.buscar("calefaccion"), "Equip només de calefacció");
    EXPECT_EQ(*d.buscar("climatizacion"), "Equip mixt de calefacció i refrigeració");
}

TEST(ListadosCatalan, LasMedidasCatalanasReemplazanLasTraducidas) {
    // Seven Spanish keys translate to texts that entries 19 to 25 also hold: those entries replace the
    // values in place, so the table keeps 18 entries in the order of first insertion.
    const auto& d = li::dictMedidasMejora();
    // 25 insertions, 7 of them landing on a key already present, leave 25 - 7 = 18.
    EXPECT_EQ(d.size(), 18u);
    EXPECT_EQ(d.begin()->first, "Il·luminació");
    EXPECT_EQ(d.begin()->second, "Otra iluminación");
    EXPECT_EQ(*d.buscar("Altres equips"), "Otros equipos");
    EXPECT_EQ(*d.buscar("Mobilitat"), "Movilidad");
    EXPECT_EQ(*d.buscar("Altra il·luminació"), "Otra iluminación");
    // "ACS" reads the same in both languages, so this key survives translation unchanged.
    EXPECT_EQ(*d.buscar("ACS"), "Sistema de control");
    EXPECT_EQ(*d.buscar("Ofimàtica"), "Otros equipos");
    EXPECT_EQ(*d.buscar("Màquines expenedores"), "Otros equipos");
    // The Spanish texts are no longer keys: the entry is now found under "Ofimàtica", and code
    // that looks up a measure has to use the translated text.
    EXPECT_EQ(d.buscar("Ofimatica"), nullptr);
    EXPECT_EQ(d.buscar("Movilidad"), nullptr);
    EXPECT_EQ(d.buscar("Iluminación"), nullptr);
}

TEST(ListadosCatalan, CadaListaDistingueSusFilasTraducidas) {
    // Two rows of one list that translate to the same label could not be told apart in its choice.
    const li::Listados& l = li::listados();
    // The references avoid copying the lists, and the name only serves the failure message.
    // Nothing enumerates the members of Listados, so a new list has to be added here by hand to be
    // checked.
    const struct {
        const char* nombre;
        const li::Listado& listado;
    } listas[] = {
        {"listaTipoEquipoIluminacion", l.listaTipoEquipoIluminacion},
        {"listadoTipoEnergia", l.listadoTipoEnergia},
        {"listadoSistemaControlInstalacionesTermicas", l.listadoSistemaControlInstalacionesTermicas},
        {"listadoCategoriaOtrosEquipos", l.listadoCategoriaOtrosEquipos},
        {"listadoCategoria2ClimaACS", l.listadoCategoria2ClimaACS},
        {"listadoCategoria2SistemasEquipos", l.listadoCategoria2SistemasEquipos},
        {"listadoCategoria3SistemaElectrico", l.listadoCategoria3SistemaElectrico},
        {"listadoCategoria3EquipoElectrico", l.listadoCategoria3EquipoElectrico},
        {"listadoCategoria3TIC", l.listadoCategoria3TIC},
        {"listadoCategoria3Termicos", l.listadoCategoria3Termicos},
        {"listadoConsumoAnualOtrosEquipos", l.listadoConsumoAnualOtrosEquipos},
        {"listadoModoObtencionOtrosEquipos", l.listadoModoObtencionOtrosEquipos},
        {"listadoClaseVehiculo", l.listadoClaseVehiculo},
        {"listadoTipoVehiculo", l.listadoTipoVehiculo},
        {"listadoTipos", l.listadoTipos},
        {"listadoTipoEnergiaRenovable", l.listadoTipoEnergiaRenovable},
        {"tablaZona1", l.tablaZona1},
        {"tablaZona2", l.tablaZona2},
        {"listadoOpcionesIluminacion", l.listadoOpcionesIluminacion},
        {"listaTipo", l.listaTipo},
        {"listadoMejorasCompleto", l.listadoMejorasCompleto},
    };
    for (const auto& lista : listas) {
        // A fresh set for each list: the same label may appear in two different lists, and only a
        // repeat within one list is an error.
        std::set<std::string> vistas;
        for (const li::Fila& fila : lista.listado)
            EXPECT_TRUE(vistas.insert(fila.etiqueta).second) << lista.nombre << ": " << fila.etiqueta;
    }
    // The Catalan label has single spaces after its commas, whereas the Spanish key of this row
    // has double ones.
    EXPECT_EQ(l.tablaZona2[8].etiqueta, "Auditoris, sales d'actes, usos múltiples, convencions, espectacles...");
    EXPECT_EQ(l.listadoCategoria3SistemaElectrico[1].etiqueta, "Sistema d'alimentació ininterrompuda (SAI)");
}

// Unlike the measures table, which loses "Ofimatica" under Catalan, this table keeps its Spanish
// keys, so lookups in it must not use translated text.
TEST(ListadosCatalan, ElMapeoDeCategoriasNoSeTraduce) {
    EXPECT_TRUE(li::dictMapeoCategoria().contiene("Ofimatica"));
    EXPECT_EQ(li::dictMapeoCategoria().buscar("Aparcamiento")->categoria1, "Puntos de carga");
}
