// What the tests of the other-equipment, mobility and improvement-measures pages share: the look of an item,
// the icons of a page's image list against their files, and the place of a page's four children.
#pragma once

#include <string>
#include <vector>

#include <wx/treebase.h>

class wxImageList;
class wxTreeCtrl;
class wxWindow;

namespace pruebaPaginas {

// Bold, in (0, 64, 128), with that image in the normal state and none in the selected one.
void comprobarElemento(wxTreeCtrl* arbol, const wxTreeItemId& item, const std::string& texto, int icono);
// The root: "Edificio Objeto", black, bold, image 0, expanded (when it has children).
void comprobarRaiz(wxTreeCtrl* arbol);
// Each image of the list is 14 × 14 and shows, pixel for pixel, the file (path under DirectorioImagenes) of
// its index.
void comprobarIconos(const wxImageList& lista, const std::vector<std::string>& archivos);
// The tree at (0, 8) 216 × 584, the strip at (230, 8) 770 × 75, the panel at (230, 83) 770 × 500 and the bar
// at (230, 600) 770 × `altoBarra`.
void comprobarHijos(wxWindow* arbol, wxWindow* franja, wxWindow* panel, wxWindow* barra, int altoBarra);

// The children of an item, in order.
std::vector<wxTreeItemId> hijos(wxTreeCtrl* arbol, const wxTreeItemId& item);

}  // namespace pruebaPaginas
