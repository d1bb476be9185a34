/*
 * Checks the table of monthly fractions of time with the blinds down, keyed by climate zone, solar
 * threshold and orientation. The tests read it through the model's shared register, either whole
 * as a list or one row at a time by its exact three keys. Some compare reference rows, others
 * check properties over the whole table, such as unique keys and fractions within 0 and 1. One
 * test adds a row and must remove it again, because the size and count checks rely on the register
 * being as it was loaded.
 */
#include "Tarvo/librerias/puenteAnfitrion/horarioLamas.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

namespace hl = Tarvo::librerias::puenteAnfitrion::horarioLamas;
namespace orm = Tarvo::librerias::ormLigero::models;
using hl::HorarioLamas;

namespace {

// Finds a row by exact match on its three keys; the pointer is empty when there is none. The
// threshold is an orm::Valor so that a test can pass a number or a text and see that they are told
// apart.
std::shared_ptr<HorarioLamas> fila(const char* zona, orm::Valor umbral, const char* orientacion) {
    return HorarioLamas::meta().objects().getDe<HorarioLamas>(
        {{"zonaClimatica", zona}, {"umbralActivacionProteccionSolar", umbral}, {"orientacion", orientacion}});
}

// Months are numbered from 1 in fraccionMes but from 0 in the result: January is element 0 and
// December element 11.
std::vector<double> meses(const HorarioLamas& h) {
    std::vector<double> r;
    for (int m = 1; m <= 12; ++m) r.push_back(h.fraccionMes(m));
    return r;
}

}  // namespace

TEST(HorarioLamas, TablaCompleta) {
    const auto lista = hl::listadoInstanciasPersianasBajadas();
    ASSERT_EQ(lista->size(), 846u);
    EXPECT_EQ(lista, HorarioLamas::meta().objects().all());  // the register itself
    // The list holds pointers to the base model, so each row is cast before its own accessors can
    // be used; a row of another type would give an empty pointer.
    auto primera = std::dynamic_pointer_cast<HorarioLamas>(lista->front());
    ASSERT_TRUE(primera);
    EXPECT_EQ(primera->zonaClimatica(), "D3");
    EXPECT_EQ(primera->get("umbralActivacionProteccionSolar"), orm::Valor(200.0));
    EXPECT_TRUE(primera->get("umbralActivacionProteccionSolar").esDecimal());
    EXPECT_EQ(primera->orientacion(), "Techo");
    EXPECT_EQ(primera->getDecimal("enero"), 0.7);
    EXPECT_EQ(primera->getEntero("id"), 1);
    auto ultima = std::dynamic_pointer_cast<HorarioLamas>(lista->back());
    ASSERT_TRUE(ultima);
    EXPECT_EQ(ultima->zonaClimatica(), "A1c");
    EXPECT_EQ(ultima->umbralActivacionProteccionSolar(), 500.0);
    EXPECT_EQ(ultima->orientacion(), "Norte");
    EXPECT_EQ(meses(*ultima), std::vector<double>(12, 0.0));
    EXPECT_EQ(ultima->getEntero("id"), 846);
}

TEST(HorarioLamas, FilasDeReferencia) {
    // The expected months are compared with exact equality, so they have to be written with the
    // same decimals as the table.
    struct Caso { const char* zona; double umbral; const char* orientacion; std::vector<double> meses; } casos[] = {
        {"D3", 200, "Techo", {0.7, 0.84, 0.88, 0.91, 0.93, 0.95, 0.96, 0.96, 0.95, 0.88, 0.77, 0.66}},
        {"D3", 200, "Norte", {0, 0, 0, 0, 0.03, 0.11, 0.08, 0, 0, 0, 0, 0}},
        {"C2", 300, "Sur", {0.82, 0.8, 0.73, 0.63, 0.5, 0.53, 0.6, 0.75, 0.82, 0.78, 0.82, 0.78}},
        {"alpha1", 500, "Sur", {0.75, 0.69, 0.47, 0.09, 0, 0, 0, 0.01, 0.32, 0.61, 0.75, 0.77}},
        {"A1c", 500, "Norte", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"A1c", 200, "Techo", {0.82, 0.86, 0.91, 0.93, 0.91, 0.94, 0.95, 0.94, 0.89, 0.89, 0.87, 0.8}},
        {"C1c", 300, "Norte", {0, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : casos) {
        auto h = fila(c.zona, c.umbral, c.orientacion);
        ASSERT_TRUE(h) << c.zona << " " << c.umbral << " " << c.orientacion;
        EXPECT_EQ(meses(*h), c.meses) << c.zona << " " << c.umbral << " " << c.orientacion;
    }
    EXPECT_EQ(fila("D3", 200, "Techo")->getDecimal("julio"), 0.96);
}

TEST(HorarioLamas, CombinacionesAusentesYComparacionExacta) {
    // Two pairs of zone and threshold are missing for all nine orientations: A2c at 200 and A1c at
    // 300. The same zones are found at another threshold, which shows that the zone names
    // themselves are right.
    for (const char* o : {"Techo", "NE", "Este", "SE", "Sur", "SO", "Oeste", "NO", "Norte"}) {
        EXPECT_FALSE(fila("A2c", 200.0, o)) << o;
        EXPECT_FALSE(fila("A1c", 300.0, o)) << o;
        EXPECT_TRUE(fila("A2c", 300.0, o)) << o;
        EXPECT_TRUE(fila("A1c", 200.0, o)) << o;
    }
    EXPECT_TRUE(fila("alpha2", 300.0, "Oeste"));
    EXPECT_TRUE(fila("alpha2", 300, "Oeste"));     // the threshold compares as a number
    EXPECT_FALSE(fila("alpha2", "300", "Oeste"));  // not as text
    EXPECT_FALSE(fila("alpha2", 300.0, "oeste"));
    EXPECT_FALSE(fila("Alpha2", 300.0, "Oeste"));
    // A threshold between two tabulated ones is not moved to the nearest: 250 finds nothing,
    // although alpha2 has a row at 300.
    EXPECT_FALSE(fila("alpha2", 250.0, "Oeste"));
}

TEST(HorarioLamas, InvariantesDeLaTabla) {
    std::set<std::string> zonas, orientaciones;
    std::set<std::pair<std::string, double>> pares;
    std::set<std::tuple<std::string, double, std::string>> combinaciones;
    std::map<std::tuple<std::string, std::string, double>, std::vector<double>> porUmbral;
    int ceros = 0;
    for (const auto& m : *hl::listadoInstanciasPersianasBajadas()) {
        auto h = std::dynamic_pointer_cast<HorarioLamas>(m);
        ASSERT_TRUE(h);
        zonas.insert(h->zonaClimatica());
        orientaciones.insert(h->orientacion());
        pares.emplace(h->zonaClimatica(), h->umbralActivacionProteccionSolar());
        // emplace reports false for a key already in the set, so a second row with the same zone,
        // threshold and orientation fails here.
        EXPECT_TRUE(combinaciones.emplace(h->zonaClimatica(), h->umbralActivacionProteccionSolar(), h->orientacion()).second);
        const auto v = meses(*h);
        for (double x : v) {
            EXPECT_GE(x, 0.0);
            EXPECT_LE(x, 1.0) << h->zonaClimatica() << " " << h->umbralActivacionProteccionSolar();
        }
        if (v == std::vector<double>(12, 0.0)) ++ceros;
        porUmbral[{h->zonaClimatica(), h->orientacion(), h->umbralActivacionProteccionSolar()}] = v;
    }
    EXPECT_EQ(zonas.size(), 32u);
    EXPECT_EQ(orientaciones.size(), 9u);
    // 32 zones by 3 thresholds would be 96 pairs; less the two missing ones leaves 94, and 94 by 9
    // orientations gives the 846 rows.
    EXPECT_EQ(pares.size(), 94u);
    EXPECT_EQ(ceros, 62);
    // The fraction never grows when the threshold rises.
    for (const auto& [clave, v] : porUmbral) {
        const auto& [zona, orientacion, umbral] = clave;
        for (double mayor : {300.0, 500.0}) {
            auto it = porUmbral.find({zona, orientacion, mayor});
            // Each row is compared only with higher thresholds that exist: 200 with 300 and 500,
            // 300 with 500, and 500 with none. For A1c, which has no 300, only 200 against 500
            // remains.
            if (mayor <= umbral || it == porUmbral.end()) continue;
            for (int m = 0; m < 12; ++m) EXPECT_LE(it->second[m], v[m]) << zona << " " << orientacion << " " << m;
        }
    }
}

TEST(HorarioLamas, Campos) {
    auto h = fila("D3", 200, "Techo");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->getInstanciaDescriptor("septiembre")->opcion("verbose_name"),
              orm::Valor("Fraccion tiempo persianas bajadas en septiembre"));
    EXPECT_EQ(h->getNombreInstanciaDescriptor("enero"), "FloatField");
    EXPECT_EQ(h->getNombreInstanciaDescriptor("zonaClimatica"), "ChoiceField");
    EXPECT_EQ(h->getInstanciaDescriptor("umbralActivacionProteccionSolar")->opcion("choices"),
              orm::Valor::lista({200.0, 300.0, 500.0}));
    EXPECT_TRUE(h->esCorrecto());
    EXPECT_THROW(h->fraccionMes(13), orm::ErrorIndice);
}

TEST(HorarioLamas, ConstruirFilasNuevas) {
    const auto lista = hl::listadoInstanciasPersianasBajadas();
    const auto antes = lista->size();
    // A row needs 15 values, three keys and twelve months; this one has 14. The next two have the
    // right count but a text that is no number, first in March and then in the threshold.
    EXPECT_THROW(HorarioLamas::crear({"D3", "200", "Sur", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
                 orm::ErrorIndice);
    EXPECT_THROW(HorarioLamas::crear({"D3", "200", "Sur", "0", "0", "x", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
                 orm::ErrorValor);
    EXPECT_THROW(HorarioLamas::crear({"D3", "doscientos", "Sur", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}),
                 orm::ErrorValor);
    // The failed attempts must leave nothing behind in the register.
    EXPECT_EQ(lista->size(), antes);
    // The sixteenth value is beyond the twelve months and is ignored: December keeps 0.25.
    auto nueva = HorarioLamas::crear(
        {"Z9", "500", "Sur", "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1", "0.25", "sobra"});
    ASSERT_TRUE(nueva);
    // Ids follow on from the last row, so with the table as loaded this one gets 847.
    EXPECT_EQ(nueva->getEntero("id"), static_cast<std::int64_t>(antes) + 1);
    EXPECT_EQ(lista->size(), antes + 1);  // the list obtained earlier holds it too
    EXPECT_EQ(lista->back(), nueva);
    EXPECT_EQ(nueva->get("umbralActivacionProteccionSolar"), orm::Valor(500.0));
    EXPECT_EQ(nueva->getDecimal("enero"), 0.0);
    EXPECT_EQ(nueva->getDecimal("diciembre"), 0.25);
    EXPECT_EQ(fila("Z9", 500, "Sur"), nueva);
    nueva->delete_();  // the table is shared by the process's tests: it leaves as it came
    EXPECT_EQ(lista->size(), antes);
}
