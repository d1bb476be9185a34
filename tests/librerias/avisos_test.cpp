/*
 * Has a capture object answer message boxes instead of a user: wxNO goes to the yes/no box, the
 * OK-only box still gives wxOK, and both are recorded in order.
 */
#include "Tarvo/librerias/avisos.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "soporte/gui.h"

namespace avisos = Tarvo::librerias::avisos;

TEST(Avisos, ElRespondedorContestaYRegistraLaCaja) {
    soporte::AvisosCapturados cajas;
    cajas.responder(wxNO);
    EXPECT_EQ(avisos::mostrarAviso("¿Seguro?", "Aviso", wxYES_NO | wxICON_QUESTION), wxNO);
    EXPECT_EQ(avisos::mostrarAviso("Hecho", "Aviso", wxOK), wxOK);
    ASSERT_EQ(cajas.vistos().size(), 2u);
    EXPECT_EQ(cajas.vistos()[0].texto, "¿Seguro?");
    EXPECT_EQ(cajas.vistos()[1].titulo, "Aviso");
}
