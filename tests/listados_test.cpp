/*
 * Checks the choice lists and mapping tables as the Spanish interface builds them: row counts, key
 * order, labels, exact lookup and the links between tables. The language and installation
 * directory are set during static initialisation, and the tests then read one shared set of tables
 * through the li:: accessors, without changing it. Lists hold rows with a stored key and a
 * displayed label, while the dictionaries are walked in insertion order or searched by key. Many
 * checks rely on positions, so moving a row affects several tests at once. A second language needs
 * a separate process, since the tables keep the one they were built with.
 */
#include "Tarvo/listados.h"

#include <gtest/gtest.h>

#include "plataforma/anfitrion/facilidades.h"

namespace li = Tarvo::listados;

namespace {

// Spanish interface, staged installation tree: set before the tables are first built.
const bool preparado = [] {
    // Both settings must precede the first accessor call of the process; changing them later would
    // leave the tables already built as they are.
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "es";
    return true;
}();

// Counterpart of li::claves for the displayed text: it copies the labels in row order, so an index
// into the result is also the row's index in the list.
std::vector<std::string> etiquetas(const li::Listado& l) {
    std::vector<std::string> r;
    for (const auto& fila : l) r.push_back(fila.etiqueta);
    return r;
}

}  // namespace

// The keys of this list are integers and not texts, and "Sí" is 0 while "No" is 1. Reading the key
// as a truth value would therefore invert the answer.
TEST(Listados, SiNoTieneClavesEnteras) {
    // ASSERT and not EXPECT: with fewer rows the indexing below would run past the end, so the
    // test has to stop here.
    ASSERT_EQ(li::listadoSiNo().size(), 2u);
    EXPECT_EQ(li::listadoSiNo()[0].clave, 0);
    EXPECT_EQ(li::listadoSiNo()[0].etiqueta, "Sí");
    EXPECT_EQ(li::listadoSiNo()[1].clave, 1);
    EXPECT_EQ(li::listadoSiNo()[1].etiqueta, "No");
}

// Pins the size of each list, so that a row added or lost by accident shows up even where no other
// test looks at that list's contents.
TEST(Listados, NumeroDeFilasDeCadaLista) {
    const li::Listados& l = li::listados();
    struct Caso {
        const char* nombre;
        // A reference into the shared tables, valid throughout the test because they are built
        // once and stay in place.
        const li::Listado& lista;
        std::size_t filas;
    } casos[] = {
        {"listaTipoEquipoIluminacion", l.listaTipoEquipoIluminacion, 12},
        {"listadoTipoEnergia", l.listadoTipoEnergia, 13},
        {"listadoSistemaControlInstalacionesTermicas", l.listadoSistemaControlInstalacionesTermicas, 4},
        {"listadoCategoriaOtrosEquipos", l.listadoCategoriaOtrosEquipos, 4},
        {"listadoCategoria2ClimaACS", l.listadoCategoria2ClimaACS, 10},
        {"listadoCategoria2SistemasEquipos", l.listadoCategoria2SistemasEquipos, 5},
        {"listadoCategoria3SistemaElectrico", l.listadoCategoria3SistemaElectrico, 3},
        {"listadoCategoria3EquipoElectrico", l.listadoCategoria3EquipoElectrico, 5},
        {"listadoCategoria3TIC", l.listadoCategoria3TIC, 4},
        {"listadoCategoria3Termicos", l.listadoCategoria3Termicos, 2},
        {"listadoConsumoAnualOtrosEquipos", l.listadoConsumoAnualOtrosEquipos, 3},
        {"listadoModoObtencionOtrosEquipos", l.listadoModoObtencionOtrosEquipos, 2},
        {"listadoClaseVehiculo", l.listadoClaseVehiculo, 4},
        {"listadoTipoVehiculo", l.listadoTipoVehiculo, 3},
        {"listadoTiposElectricidad", l.listadoTiposElectricidad, 1},
        {"listadoTiposHidrido", l.listadoTiposHidrido, 1},
        {"listadoTiposMCI", l.listadoTiposMCI, 4},
        {"listadoTipos", l.listadoTipos, 6},
        {"listadoTipoEnergiaRenovable", l.listadoTipoEnergiaRenovable, 2},
        {"tablaZona1", l.tablaZona1, 9},
        {"tablaZona2", l.tablaZona2, 13},
        {"listadoOpcionesIluminacion", l.listadoOpcionesIluminacion, 2},
        {"listaTipoEquipo", l.listaTipoEquipo, 11},
        {"listaTipo", l.listaTipo, 6},
        {"listadoMejorasVADRO", l.listadoMejorasVADRO, 1},
        {"listadoMejoras", l.listadoMejoras, 4},
        {"listadoMejorasOtrosEquipos", l.listadoMejorasOtrosEquipos, 5},
        {"listadoMejorasCompleto", l.listadoMejorasCompleto, 6},
    };
    // EXPECT lets the loop go on after a mismatch, so one run names every list whose size is off.
    for (const Caso& c : casos) EXPECT_EQ(c.lista.size(), c.filas) << c.nombre;
}

// Compares whole key sequences, so a changed spelling, a missing row and a swapped order all fail.
// The order matters because other tests, and li::posicion, identify rows by index.
TEST(Listados, ClavesEnSuOrden) {
    using V = std::vector<std::string>;
    // The parentheses around V{...} are required: the preprocessor does not treat braces as
    // grouping and would split the list at its commas into extra macro arguments.
    EXPECT_EQ(li::claves(li::listadoTipoEnergia()),
              (V{"Gas Natural", "Gasoil-A", "Gasóleo-C", "Electricidad", "GLP", "Carbón", "Biocarburante",
                 "Biomasa/Renovable", "BiomasaDens", "Electricidad + Gasolina", "Gasolina", "GLP + Gasolina",
                 "Gas Natural + Gasolina"}));
    EXPECT_EQ(li::claves(li::listaTipoEquipoIluminacion()),
              (V{"", "Incandescente", "Incandescentes halógenas", "Fluorescencia lineal de 26 mm",
                 "Fluorescencia lineal de 16 mm", "Fluorescencia compacta", "Sodio Blanco", "Vapor de Mercurio",
                 "Halogenuros metálicos", "Inducción", "LED", "LED Tube (lineal)"}));
    EXPECT_EQ(li::claves(li::listadoTipos()),
              (V{"Electricidad", "Electricidad + Gasolina", "Gasolina", "Gasoil-A", "GLP + Gasolina",
                 "Gas Natural + Gasolina"}));
    EXPECT_EQ(li::claves(li::listadoMejorasCompleto()),
              (V{"Medida de mejora del VADRO3", "Otros equipos", "Movilidad", "Otra iluminación",
                 "Otras renovables", "Sistema de control"}));
    EXPECT_EQ(li::claves(li::listadoSistemaControlInstalacionesTermicas()),
              (V{"A (BAC con alta eficiencia energética)", "B (BAC avanzado)", "C (BAC estándar)",
                 "D (BAC con baja eficiencia energética)"}));
    // Keys are compared byte for byte, so the spelling of "Máquinas expenedoras" is part of the
    // contract; the exact-match test below rejects "expendedoras" in this list.
    EXPECT_EQ(li::claves(li::listadoCategoria3EquipoElectrico()),
              (V{"Máquinas expenedoras", "Equipos elevadores y montacargas", "Electrodomésticos",
                 "Equipos de tratamiento de agua", "Otros equipos eléctricos"}));
    // The double spaces after the commas in "Almacenes,  archivos,  salas técnicas y cocinas"
    // belong to the key. Tidying them would make lookups with the present text fail.
    EXPECT_EQ(li::claves(li::tablaZona1()),
              (V{"Administrativo en general", "Salas de diagnóstico", "Pabellones de exposición o ferias",
                 "Aulas y laboratorios", "Habitaciones de hospital", "Zonas comunes",
                 "Almacenes,  archivos,  salas técnicas y cocinas", "Espacios deportivos", "Otros"}));
    EXPECT_EQ(li::claves(li::tablaZona2()),
              (V{"Administrativo en general", "Estaciones de transporte",
                 "Supermercados,  hipermercados y grandes almacenes", "Bibliotecas,  museos y galerías de arte",
                 "Zonas comunes en edificios residenciales", "Centros comerciales (excluidas tiendas)",
                 "Hostelería y restauración", "Religioso en general",
                 "Auditorios,  salas de actos,  usos múltiples,  convenciones,  espectáculos...",
                 "Tiendas y pequeño comercio", "Zonas comunes", "Habitaciones de hoteles,  hostales...", "Otros"}));
    EXPECT_EQ(li::claves(li::listadoOpcionesIluminacion()), (V{"Conocido(ensayado/justificado)", "Estimado"}));
    EXPECT_EQ(li::claves(li::listaTipo()), (V{"Exterior", "Ornamental", "Parking interior",
                                              "Alumbrado de emergencia", "Iluminación deportiva", "Otros"}));
    EXPECT_EQ(li::claves(li::listadoCategoria2ClimaACS()),
              (V{"Equipo de ACS", "Equipo de sólo calefacción", "Equipo de sólo refrigeración",
                 "Equipo de calefacción y refrigeración", "Equipo mixto de calefacción y ACS",
                 "Equipo mixto de calefacción, refrigeración y ACS", "Equipo de ventilación",
                 "Equipos de aire primario", "Equipos de bombeo", "Torres de refrigeración"}));
}

// Row i of the short list must equal row i + 1 of the lighting list, in key and label: 11 rows
// against 12. A lamp type added to one list therefore has to appear in the other at the matching
// place.
TEST(Listados, ListaTipoEquipoEsLaDeIluminacionSinLaFilaVacia) {
    const auto& con = li::listaTipoEquipoIluminacion();
    const auto& sin = li::listaTipoEquipo();
    EXPECT_EQ(con[0].clave, "");
    EXPECT_EQ(con[0].etiqueta, "");
    // Adding 1 to the smaller side avoids subtracting from an unsigned size, which would wrap
    // around if the list were empty.
    ASSERT_EQ(sin.size() + 1, con.size());
    for (std::size_t i = 0; i < sin.size(); ++i) {
        EXPECT_EQ(sin[i].clave, con[i + 1].clave);
        EXPECT_EQ(sin[i].etiqueta, con[i + 1].etiqueta);
    }
}

// In Spanish a label normally repeats its key. The exceptions are listed by key and not by list,
// so "LED" must carry its longer label in both lamp lists, and "Gasoil-A" must read "Gasóleo-A"
// wherever it appears.
TEST(Listados, EnEspanolCadaEtiquetaEsSuClaveSalvoSeis) {
    const li::Listados& l = li::listados();
    const std::map<std::string, std::string> distintas{
        {"LED", "LED Spot (puntual, bombilla)"},
        {"Gasoil-A", "Gasóleo-A"},
        {"Biomasa/Renovable", "Biomasa no densificada"},
        {"BiomasaDens", "Biomasa densificada (pelets)"},
    };
    // Pointers, because an initializer list cannot hold references and listing the objects
    // themselves would copy every list.
    for (const li::Listado* lista :
         {&l.listaTipoEquipoIluminacion, &l.listadoTipoEnergia, &l.listadoSistemaControlInstalacionesTermicas,
          &l.listadoCategoriaOtrosEquipos, &l.listadoCategoria2ClimaACS, &l.listadoCategoria2SistemasEquipos,
          &l.listadoCategoria3SistemaElectrico, &l.listadoCategoria3EquipoElectrico, &l.listadoCategoria3TIC,
          &l.listadoCategoria3Termicos, &l.listadoConsumoAnualOtrosEquipos, &l.listadoModoObtencionOtrosEquipos,
          &l.listadoClaseVehiculo, &l.listadoTipoVehiculo, &l.listadoTiposElectricidad, &l.listadoTiposHidrido,
          &l.listadoTiposMCI, &l.listadoTipos, &l.listadoTipoEnergiaRenovable, &l.tablaZona1, &l.tablaZona2,
          &l.listadoOpcionesIluminacion, &l.listaTipoEquipo, &l.listaTipo, &l.listadoMejorasVADRO,
          &l.listadoMejoras, &l.listadoMejorasOtrosEquipos, &l.listadoMejorasCompleto}) {
        for (const auto& fila : *lista) {
            // A key absent from the map must be its own label; a new row with a different label
            // needs an entry here.
            auto d = distintas.find(fila.clave);
            EXPECT_EQ(fila.etiqueta, d == distintas.end() ? fila.clave : d->second) << fila.clave;
        }
    }
    EXPECT_EQ(etiquetas(l.listadoTipos)[3], "Gasóleo-A");
    // rotulo() hands the label over as a wxString. The literal holds UTF-8 bytes, so it goes
    // through FromUTF8; a plain conversion would depend on the locale and could garble the "ó".
    EXPECT_EQ(l.listadoTipoEnergia[1].rotulo(), wxString::FromUTF8("Gasóleo-A"));
}

// posicion matches the key alone and whole: one space fewer, one letter more or the displayed
// label in place of the key gives no result.
TEST(Listados, LasClavesSoloCoincidenExactamente) {
    EXPECT_FALSE(li::posicion(li::tablaZona1(), "Almacenes, archivos, salas técnicas y cocinas"));
    EXPECT_EQ(li::posicion(li::tablaZona1(), "Almacenes,  archivos,  salas técnicas y cocinas"), 6u);
    EXPECT_FALSE(li::posicion(li::tablaZona2(), "Habitaciones de hoteles, hostales..."));
    EXPECT_FALSE(li::posicion(li::listadoCategoria3EquipoElectrico(), "Máquinas expendedoras"));
    // Index 0 is a real hit, distinct from "not found", so callers must test whether there is a
    // result and not whether the index is nonzero.
    EXPECT_EQ(li::posicion(li::listadoCategoria3EquipoElectrico(), "Máquinas expenedoras"), 0u);
    // "Gasóleo-A" is what the user sees in row 1, but its key is "Gasoil-A"; labels are not
    // searched.
    EXPECT_FALSE(li::posicion(li::listadoTipoEnergia(), "Gasóleo-A"));
    // The same key may sit in several lists at different places, 0 here and 3 in the next, so a
    // position only has meaning together with its list.
    EXPECT_EQ(li::posicion(li::listadoTipoEnergiaRenovable(), "Electricidad"), 0u);
    EXPECT_EQ(li::posicion(li::listadoTipoEnergia(), "Electricidad"), 3u);
}

// The overload taking several lists joins their keys one list after another. The total is the
// plain sum of the sizes, 13 + 1 + 4 = 18, so a key shared by two lists would count twice.
TEST(Listados, ClavesUnidas) {
    EXPECT_EQ(li::claves({&li::listadoTipoEnergia(), &li::listadoTiposHidrido(), &li::listadoTiposMCI()}).size(),
              18u);
    auto nivel3 = li::claves({&li::listadoCategoria3SistemaElectrico(), &li::listadoCategoria3EquipoElectrico(),
                              &li::listadoCategoria3TIC(), &li::listadoCategoria3Termicos()});
    // 3 + 5 + 4 + 2 = 14 keys. The first and last ones then show that the lists are joined in the
    // order given.
    ASSERT_EQ(nivel3.size(), 14u);
    EXPECT_EQ(nivel3.front(), "Transformadores del sistema de alimentación");
    EXPECT_EQ(nivel3.back(), "Otros sistemas térmicos");
}

TEST(Listados, Tipologias) {
    const auto& d = li::dictTipologia();
    // Also guards the loop below, which indexes casos by the number of entries walked and would
    // overrun it if the table grew.
    ASSERT_EQ(d.size(), 12u);
    struct Caso {
        const char* clave;
        const char* etiqueta;
    } casos[] = {
        {"ACS", "Equipo de ACS"},
        {"calefaccion", "Equipo de sólo calefacción"},
        {"refrigeracion", "Equipo de sólo refrigeración"},
        {"mixto2", "Equipo de calefacción y ACS"},
        {"climatizacion", "Equipo mixto de calefacción y refrigeración"},
        {"mixto3", "Equipo mixto de calefacción, refrigeración y ACS"},
        {"iluminacion", "Equipos de iluminación"},
        {"ventiladores", "Equipo de ventilación"},
        {"ventilacion", "Equipos de aire primario"},
        {"bombas", "Equipos de bombeo"},
        {"torresRefrigeracion", "Torres de refrigeración"},
        {"renovable", "Medioambiente"},
    };
    // The dictionary has no index of its own, so a counter advances beside the iteration; this
    // checks insertion order as well as contents.
    std::size_t i = 0;
    for (const auto& [clave, etiqueta] : d) {
        EXPECT_EQ(clave, casos[i].clave);
        EXPECT_EQ(etiqueta, casos[i].etiqueta);
        ++i;
    }
    EXPECT_FALSE(d.contiene(""));
    // Key lookup is case-sensitive: the entry is "torresRefrigeracion", with a capital R.
    EXPECT_FALSE(d.contiene("torresrefrigeracion"));
}

// With Spanish labels no two of the 25 insertions share a key, so Spanish and Catalan names live
// side by side. A measure stored under either name is thus resolved to the same Spanish type.
TEST(Listados, MedidasDeMejoraEnEspanol) {
    const auto& d = li::dictMedidasMejora();
    EXPECT_EQ(d.size(), 25u);
    EXPECT_EQ(*d.buscar("Ofimatica"), "Otros equipos");
    EXPECT_EQ(*d.buscar("ACS"), "Sistema de control");
    EXPECT_EQ(*d.buscar("Iluminación"), "Otra iluminación");
    EXPECT_EQ(*d.buscar("Sistemas climatización"), "Otras renovables");
    // The Catalan name is found although the interface is Spanish, and gives the same value as the
    // Spanish name above.
    EXPECT_EQ(*d.buscar("Sistemes climatització"), "Otras renovables");
    EXPECT_EQ(*d.buscar("Mesura de millora del VADRO3"), "Medida de mejora del VADRO3");
    // This table uses the spelling "expendedoras", unlike the equipment list, so a key taken from
    // that list finds nothing here.
    EXPECT_EQ(d.buscar("Máquinas expenedoras"), nullptr);
    EXPECT_EQ(*d.buscar("Máquinas expendedoras"), "Otros equipos");
    EXPECT_EQ(d.begin()->first, "Iluminación");
    // The last entry walked is the last one inserted, a Catalan name, which confirms that these
    // come after the Spanish ones.
    EXPECT_EQ((d.end() - 1)->first, "Altres renovables");
}

TEST(Listados, CadaMedidaCorregidaEsUnTipoValido) {
    // The Catalan lighting type included: it maps to "Otra iluminación", not to a type that cannot validate.
    EXPECT_EQ(*li::dictMedidasMejora().buscar("Il·luminació"), "Otra iluminación");
    // Each value has to be a key of listadoMejorasCompleto, and not merely a label. A new measure
    // that points to any other text fails here, with both texts in the message.
    for (const auto& [clave, valor] : li::dictMedidasMejora())
        EXPECT_TRUE(li::posicion(li::listadoMejorasCompleto(), valor)) << clave << " -> " << valor;
}

// Each old category name leads to up to three levels, from general to specific. The target texts
// need not repeat the key: "Aparatos elevadores y montacargas" becomes "Equipos elevadores y
// montacargas" at the third level, and "Electrodomesticos" gains its accent.
TEST(Listados, MapeoDeCategorias) {
    const auto& d = li::dictMapeoCategoria();
    ASSERT_EQ(d.size(), 8u);
    struct Caso {
        const char* clave;
        const char* c1;
        const char* c2;
        const char* c3;
    } casos[] = {
        {"Ofimatica", "Sistemas y equipos", "Equipos TIC", ""},
        {"Electrodomesticos", "Sistemas y equipos", "Equipos eléctricos", "Electrodomésticos"},
        {"Equipos de tratamiento de agua", "Sistemas y equipos", "Equipos eléctricos", "Equipos de tratamiento de agua"},
        {"Aparatos elevadores y montacargas", "Sistemas y equipos", "Equipos eléctricos",
         "Equipos elevadores y montacargas"},
        {"Procesos propios del edificio", "Procesos propios del edificio", "", ""},
        {"Consumo base", "", "", ""},
        {"Aparcamiento", "Puntos de carga", "", ""},
        {"Máquinas expendedoras", "Sistemas y equipos", "", ""},
    };
    std::size_t i = 0;
    for (const auto& [clave, niveles] : d) {
        EXPECT_EQ(clave, casos[i].clave);
        EXPECT_EQ(niveles.categoria1, casos[i].c1);
        EXPECT_EQ(niveles.categoria2, casos[i].c2);
        EXPECT_EQ(niveles.categoria3, casos[i].c3);
        ++i;
    }
    EXPECT_FALSE(d.contiene("Máquinas expenedoras"));
}

// Comparing addresses and not contents proves that the accessor refers into the one shared object
// and that a second call does not rebuild it. References kept by callers, as in these tests,
// depend on that.
TEST(Listados, SeConstruyenUnaVez) {
    EXPECT_EQ(&li::listadoTipoEnergia(), &li::listados().listadoTipoEnergia);
    EXPECT_EQ(&li::listados(), &li::listados());
}
