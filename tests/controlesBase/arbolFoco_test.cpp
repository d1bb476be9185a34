// The section tree: its background, and the item it gives selection and focus back to after a rebuild.
#include "Tarvo/controlesBase/arbolFoco.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "soporte/gui.h"

using Tarvo::controlesBase::arbolFoco::ArbolFoco;

namespace {

class Arbol : public testing::Test {
protected:
    void SetUp() override {
        soporte::instalacionPrueba();
        marco = new wxFrame(nullptr, wxID_ANY, "arbol");
        arbol = new ArbolFoco(marco, wxID_ANY, wxPoint(0, 8), wxSize(216, 584), wxTR_HAS_BUTTONS, "arbolPruebas");
        marco->Show();
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    // What a page does: delete everything, a root, then one item per record id, kept in diccElementos.
    void reconstruir(const std::vector<long long>& ids) {
        arbol->DeleteAllItems();
        wxTreeItemId raiz = arbol->AddRoot("Edificio Objeto");
        arbol->diccElementos = {};
        for (long long id : ids) arbol->diccElementos[id] = arbol->AppendItem(raiz, "registro " + std::to_string(id));
        arbol->Expand(raiz);
    }
    std::string seleccion() const {
        wxTreeItemId item = arbol->GetSelection();
        return item.IsOk() ? arbol->GetItemText(item).utf8_string() : "";
    }
    wxFrame* marco = nullptr;
    ArbolFoco* arbol = nullptr;
};

TEST_F(Arbol, FondoAzulClaroYSinFoco) {
    EXPECT_EQ(arbol->GetBackgroundColour(), wxColour(236, 238, 255));
    EXPECT_TRUE(arbol->diccElementos.empty());
    EXPECT_FALSE(arbol->foco.IsOk());
    reconstruir({1, 2});
    arbol->SelectItem(arbol->diccElementos.at(2));
    arbol->actualizarFoco();  // never had the focus: selects nothing, the selection stays
    EXPECT_EQ(seleccion(), "registro 2");
}

TEST_F(Arbol, LlevaElNombreConElQueSeConstruye) { EXPECT_EQ(arbol->GetName().utf8_string(), "arbolPruebas"); }

TEST_F(Arbol, ConservaElRegistroEnfocadoTrasReconstruir) {
    reconstruir({4, 7, 9});
    soporte::seleccionarElemento(arbol, arbol->diccElementos.at(7));
    soporte::enfocar(arbol);
    EXPECT_TRUE(arbol->foco == arbol->diccElementos.at(7));

    reconstruir({4, 7, 9, 12});  // every old item is gone
    EXPECT_FALSE(arbol->foco.IsOk());
    arbol->actualizarFoco();
    EXPECT_EQ(seleccion(), "registro 7");
    EXPECT_TRUE(arbol->GetFocusedItem() == arbol->diccElementos.at(7));
    EXPECT_TRUE(arbol->foco == arbol->diccElementos.at(7));

    reconstruir({4, 7});  // a second rebuild, without a new focus event
    arbol->actualizarFoco();
    EXPECT_EQ(seleccion(), "registro 7");
}

TEST_F(Arbol, RegistroBorradoOFocoSinElementoNoSeleccionanNada) {
    reconstruir({1, 2});
    soporte::seleccionarElemento(arbol, arbol->diccElementos.at(2));
    soporte::enfocar(arbol);
    reconstruir({1});  // the record was deleted
    arbol->SelectItem(arbol->diccElementos.at(1));
    arbol->actualizarFoco();
    EXPECT_EQ(seleccion(), "registro 1");  // unchanged: no item shows record 2 any more

    reconstruir({1});
    arbol->ClearFocusedItem();
    soporte::enfocar(arbol);  // no focused item at that moment
    EXPECT_FALSE(arbol->foco.IsOk());
    arbol->SelectItem(arbol->diccElementos.at(1));
    arbol->actualizarFoco();
    EXPECT_EQ(seleccion(), "registro 1");
}

TEST_F(Arbol, ConservaLaRaiz) {
    reconstruir({3});
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    soporte::enfocar(arbol);
    reconstruir({3});
    arbol->actualizarFoco();
    EXPECT_EQ(seleccion(), "Edificio Objeto");
}

TEST_F(Arbol, LaSeleccionLlegaALaPaginaYElFocoSigueSuCamino) {
    reconstruir({5, 6});
    std::vector<long long> cargados;
    arbol->Bind(wxEVT_TREE_SEL_CHANGED, [&](wxTreeEvent& e) {
        for (const auto& [id, item] : arbol->diccElementos)
            if (item == e.GetItem()) cargados.push_back(id);
    });
    soporte::seleccionarElemento(arbol, arbol->diccElementos.at(6));
    EXPECT_EQ(cargados, std::vector<long long>{6});

    wxFocusEvent foco(wxEVT_SET_FOCUS, arbol->GetId());
    foco.SetEventObject(arbol);
    arbol->OnGotFocus(foco);
    EXPECT_TRUE(foco.GetSkipped());
}

}  // namespace
