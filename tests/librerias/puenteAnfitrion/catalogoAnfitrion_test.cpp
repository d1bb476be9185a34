/*
 * Pins the host's fuel catalogue: its pairs of stored key and shown name with their order, and the
 * lookup from one to the other.
 */
#include "Tarvo/librerias/puenteAnfitrion/catalogoAnfitrion.h"

#include <gtest/gtest.h>

namespace cat = Tarvo::librerias::puenteAnfitrion::catalogoAnfitrion;

TEST(CatalogoAnfitrion, OchoCombustiblesEnSuOrden) {
    const std::vector<std::pair<std::string, std::string>> esperado{
        {"Gas Natural", "Gas Natural"},
        {"Gasóleo-C", "Gasóleo-C"},
        {"Electricidad", "Electricidad"},
        {"GLP", "GLP"},
        {"Carbón", "Carbón"},
        {"Biocarburante", "Biocarburante"},
        {"Biomasa/Renovable", "Biomasa no densificada"},
        {"BiomasaDens", "Biomasa densificada (pelets)"},
    };
    // Vector equality also fixes the order, so moving an entry fails here even if no text changes.
    EXPECT_EQ(cat::diccCombustibles(), esperado);
}

TEST(CatalogoAnfitrion, BusquedaExacta) {
    EXPECT_EQ(cat::nombreCombustible("Biomasa/Renovable"), "Biomasa no densificada");
    EXPECT_EQ(cat::nombreCombustible("BiomasaDens"), "Biomasa densificada (pelets)");
    EXPECT_EQ(cat::nombreCombustible("Gasóleo-C"), "Gasóleo-C");
    EXPECT_FALSE(cat::nombreCombustible("Gasoil-A"));
    // Keys match whole and with their accents: neither the unaccented spelling nor a key followed
    // by more text finds an entry.
    EXPECT_FALSE(cat::nombreCombustible("Gasoleo-C"));
    EXPECT_FALSE(cat::nombreCombustible("Electricidad + Gasolina"));
}
