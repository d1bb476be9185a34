/*
 * Checks the starting values of the shared state object, and that a write through one name is seen
 * through another.
 */
#include "Tarvo/estadoComun.h"

#include <gtest/gtest.h>

#include <type_traits>

using Tarvo::estadoComun::vg;

TEST(EstadoComun, ValoresAlCargar) {
    EXPECT_EQ(vg.proyecto, nullptr);
    EXPECT_EQ(vg.nombreComplemento, "");
    EXPECT_FALSE(vg.esVersionActualComplemento.has_value());
    EXPECT_FALSE(vg.panelSeleccionado.has_value());
    static_assert(std::is_same_v<decltype(vg.numeroPanelesInicial), double>);
    EXPECT_EQ(vg.numeroPanelesInicial, 0.0);
}

TEST(EstadoComun, UnValorEscritoLoVeTodoLector) {
    Tarvo::estadoComun::EstadoComun& otraVista = Tarvo::estadoComun::vg;
    vg.panelSeleccionado = "mejoras";
    EXPECT_EQ(otraVista.panelSeleccionado, "mejoras");
    // The object outlives the test, so the field is emptied again for later ones.
    vg.panelSeleccionado.reset();
}
