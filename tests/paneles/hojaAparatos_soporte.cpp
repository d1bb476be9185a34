/*
 * Compares the items, icons and child windows of a page with fixed expected values, and lists an
 * item's children for the tests to walk. The functions keep no state and only read the controls
 * they are given. A failed ASSERT leaves just the function it is in, so the calling test goes on
 * with its next line.
 */
#include "paneles/hojaAparatos_soporte.h"

#include <gtest/gtest.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "Tarvo/tablasBase.h"
#include "paneles/secciones_soporte.h"

namespace pruebaPaginas {

using pruebaSecciones::utf8;

void comprobarElemento(wxTreeCtrl* arbol, const wxTreeItemId& item, const std::string& texto, int icono) {
    // Callers check items in loops; the trace adds the item's text to a failure, which would
    // otherwise not say which item it was.
    SCOPED_TRACE(texto);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(utf8(arbol->GetItemText(item)), texto);
    EXPECT_EQ(arbol->GetItemTextColour(item), wxColour(0, 64, 128));
    EXPECT_TRUE(arbol->IsBold(item));
    EXPECT_EQ(arbol->GetItemImage(item, wxTreeItemIcon_Normal), icono);
    EXPECT_EQ(arbol->GetItemImage(item, wxTreeItemIcon_Selected), -1);
}

void comprobarRaiz(wxTreeCtrl* arbol) {
    const wxTreeItemId raiz = arbol->GetRootItem();
    ASSERT_TRUE(raiz.IsOk());
    EXPECT_EQ(utf8(arbol->GetItemText(raiz)), "Edificio Objeto");
    EXPECT_EQ(arbol->GetItemTextColour(raiz), wxColour("black"));
    EXPECT_TRUE(arbol->IsBold(raiz));
    EXPECT_EQ(arbol->GetItemImage(raiz), 0);
    // A root without children cannot show itself expanded.
    if (arbol->ItemHasChildren(raiz)) {
        EXPECT_TRUE(arbol->IsExpanded(raiz));
    }
}

void comprobarIconos(const wxImageList& lista, const std::vector<std::string>& archivos) {
    // Fatal on failure, because the loop uses the same index for the list and for the names.
    ASSERT_EQ(lista.GetImageCount(), static_cast<int>(archivos.size()));
    for (std::size_t i = 0; i < archivos.size(); ++i) {
        SCOPED_TRACE(archivos[i]);
        const wxImage enLista = lista.GetBitmap(static_cast<int>(i)).ConvertToImage();
        ASSERT_EQ(enLista.GetSize(), wxSize(14, 14));
        wxImage archivo(wxString::FromUTF8(Tarvo::tablasBase::DirectorioImagenes() + "/" + archivos[i]));
        ASSERT_TRUE(archivo.IsOk());
        // Both sizes are asserted first so that the pixel loops stay inside both images.
        ASSERT_EQ(archivo.GetSize(), wxSize(14, 14));
        int distintos = 0;
        for (int x = 0; x < 14; ++x)
            for (int y = 0; y < 14; ++y) {
                // Pixels differ if just one is transparent, or if both are opaque and a colour
                // channel differs. The colour under two transparent pixels is ignored, as it is
                // never seen.
                const bool ta = enLista.IsTransparent(x, y), tb = archivo.IsTransparent(x, y);
                if (ta != tb || (!ta && (enLista.GetRed(x, y) != archivo.GetRed(x, y) ||
                                         enLista.GetGreen(x, y) != archivo.GetGreen(x, y) ||
                                         enLista.GetBlue(x, y) != archivo.GetBlue(x, y))))
                    ++distintos;
            }
        EXPECT_EQ(distintos, 0);
    }
}

void comprobarHijos(wxWindow* arbol, wxWindow* franja, wxWindow* panel, wxWindow* barra, int altoBarra) {
    EXPECT_EQ(arbol->GetRect(), wxRect(0, 8, 216, 584));
    EXPECT_TRUE(arbol->HasFlag(wxTR_HAS_BUTTONS));
    EXPECT_EQ(franja->GetRect(), wxRect(230, 8, 770, 75));
    EXPECT_EQ(utf8(franja->GetName()), "franjaTitulo");
    EXPECT_EQ(panel->GetRect(), wxRect(230, 83, 770, 500));
    EXPECT_EQ(utf8(panel->GetName()), "vistaDetalle");
    EXPECT_EQ(barra->GetRect(), wxRect(230, 600, 770, altoBarra));
    EXPECT_EQ(utf8(barra->GetName()), "barraAcciones");
}

std::vector<wxTreeItemId> hijos(wxTreeCtrl* arbol, const wxTreeItemId& item) {
    std::vector<wxTreeItemId> r;
    wxTreeItemIdValue cookie;
    // The cookie holds the position of the walk, so the same one goes to both calls. An item
    // without children gives an empty vector.
    for (wxTreeItemId h = arbol->GetFirstChild(item, cookie); h.IsOk(); h = arbol->GetNextChild(item, cookie))
        r.push_back(h);
    return r;
}

}  // namespace pruebaPaginas
