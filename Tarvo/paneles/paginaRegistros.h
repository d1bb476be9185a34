// The base of every record page of the section protocol (the thermal-installations page and the pages built
// like it): the page window and its host-facing part, the steps that build a page (tree, detail panel, bar,
// header strip, first load) at the one layout all pages share, the page's entry in the host's registry and the
// tree helpers.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/treebase.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

class wxBitmap;
class wxImageList;
class wxTreeEvent;

namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::paginaRegistros {

// The layout every section page was drawn with (pixels, for the forms' 8-point font): the section tree at
// the left, the header strip at the top right, the detail panel below it and the section's bar below that.
inline const wxRect kArbol(0, 8, 216, 584);
inline const wxRect kFranja(230, 8, 770, 75);
inline const wxRect kVista(230, 83, 770, 500);
inline const wxPoint kLugarBarra(230, 600);
inline constexpr int kAnchoBarra = 770;
inline constexpr int kAltoBarra = 100;  // a bar may be higher

// The side of a tree icon, in pixels.
inline constexpr int kLadoIcono = 14;

// A page class in the host's registry under its full name ("Tarvo.paneles.hojaLuz.HojaLuz"): a page module
// holds one at namespace scope, so that loading the module registers the page. It also draws the page tree's
// window id, once for the process.
template <class Pagina>
class RegistroPagina {
public:
    explicit RegistroPagina(const char* clase) {
        anfitrion::registrarPagina(clase, [](wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                             long style, const wxString& name) -> wxWindow* {
            return new Pagina(parent, id, pos, size, style, name);
        });
    }
    wxWindowID idArbol() const {
        static const wxWindowIDRef id = wxWindow::NewControlId();
        return id;
    }
};

// The section's bar under `pagina`, at its place below the detail panel, `alto` high.
template <class Barra>
Barra* barraEn(wxWindow* pagina, int alto = kAltoBarra) {
    return new Barra(pagina, wxID_ANY, kLugarBarra, wxSize(kAnchoBarra, alto), wxTAB_TRAVERSAL, "barraAcciones");
}

// An icon file as a tree shows it: scaled to 14 × 14; a blank, transparent square when the file is missing or
// cannot be read, so that the icons after it keep their indices.
wxBitmap iconoArbol(const std::string& ruta);

// What a section tree starts from at every rebuild: emptied, with its diccElementos, then the root
// "Edificio Objeto" in black and bold with the open project's icon (normal state). Answers the root.
wxTreeItemId empezarArbol(controlesBase::arbolFoco::ArbolFoco* arbol);
// A record's item under the root: its stored name, dark blue (0, 64, 128) and bold, the icon given (normal
// state), recorded in diccElementos under the record's id.
wxTreeItemId anadirRegistro(controlesBase::arbolFoco::ArbolFoco* arbol, const wxTreeItemId& raiz,
                            const librerias::ormLigero::models::Model& registro, int icono);

// A tree's image list from icon files (each a list of path components under DirectorioImagenes), in the order
// of their indices, 14 × 14; set on the tree, owned by the caller.
std::unique_ptr<wxImageList> iconosDeArchivos(controlesBase::arbolFoco::ArbolFoco* arbol,
                                              const std::vector<std::vector<std::string>>& archivos);
// The image list of a section with one record icon: the building (index 0, edificioObjeto.ico) and the
// section's icon (index 1, path components under DirectorioImagenes).
std::unique_ptr<wxImageList> iconosSeccion(controlesBase::arbolFoco::ArbolFoco* arbol,
                                           std::initializer_list<std::string> icono);
// One record per project, applied after a tree load: while the project has its related list `lista`, the
// add button is disabled when the list holds a record and enabled when it is empty; a project without
// the list leaves the button as it is.
void unSoloRegistro(const std::string& lista, wxWindow* anadirBoton);
// The record of class `clase` of the open project behind the tree's selection; null for the root, nothing
// selected or an item that is not in diccElementos.
std::shared_ptr<librerias::ormLigero::models::Model> registroElegido(controlesBase::arbolFoco::ArbolFoco* arbol,
                                                                     const librerias::ormLigero::models::Clase& clase);
// Marks a tree rebuild while alive: the tree's own events meanwhile are not selections.
class Reconstruyendo {
public:
    explicit Reconstruyendo(bool& bandera) : bandera_(bandera) { bandera_ = true; }
    ~Reconstruyendo() { bandera_ = false; }
    Reconstruyendo(const Reconstruyendo&) = delete;
    Reconstruyendo& operator=(const Reconstruyendo&) = delete;

private:
    bool& bandera_;
};
// What a page does before its children go: the tree's items go while it is whole (their deletion events reach
// its own handlers, told apart by `reconstruyendo`), and the tree lets go of the page's image list.
void soltarArbol(controlesBase::arbolFoco::ArbolFoco* arbol, bool& reconstruyendo);
// What a record page of the section protocol holds besides its own children.
class PaginaRegistros : public controlesBase::lienzoBase::LienzoBase,
                        public anfitrion::PaginaTarvo,
                        public protocoloSeccion::PaginaSeccion {
public:
    // The notebook caption.
    std::string nombre() const override { return nombre_; }
    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the window the host built the page under; not owned
    std::unique_ptr<wxImageList> iconosArbol;  // owned; the tree only refers to it
    std::vector<wxTreeItemId> elementosArbol;  // the record items of the last load, in order

protected:
    explicit PaginaRegistros(wxWindow* parent) : parent(parent) {}

    // The first step of building a page: the window itself under `prnt`, with the system background.
    void crearPagina(wxWindow* prnt, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name);
    // The detail panel at kVista, of window style `estilo`; a panel whose constructor takes more in front of
    // the window's arguments is given them as `delante`. The section's bar below it, `alto` high.
    template <class Vista, class... Delante>
    Vista* crearVista(long estilo = wxTAB_TRAVERSAL, Delante&&... delante) {
        return new Vista(std::forward<Delante>(delante)..., this, wxID_ANY, kVista.GetPosition(), kVista.GetSize(),
                         estilo, "vistaDetalle");
    }
    template <class Barra>
    Barra* crearBarra(int alto = kAltoBarra) {
        return barraEn<Barra>(this, alto);
    }
    // The header strip above the detail panel (kFranja).
    franjaTitulo::FranjaTitulo* crearFranja();
    // The last step of building a page, once its children and icons stand: the caption `titulo` (translated)
    // and the first load of the section tree.
    void estrenar(const wxString& titulo);

    // The section tree at the page's left (kArbol), under the window name `nombreArbol`; its selection changes
    // go to `manejador`.
    template <class Pagina>
    controlesBase::arbolFoco::ArbolFoco* crearArbol(wxWindowID id, const char* nombreArbol,
                                                    void (Pagina::*manejador)(wxTreeEvent&)) {
        controlesBase::arbolFoco::ArbolFoco* arbol = nuevoArbol(id, nombreArbol);
        arbol->Bind(wxEVT_TREE_SEL_CHANGED, manejador, static_cast<Pagina*>(this), id);
        return arbol;
    }

    std::string nombre_;
    bool reconstruyendo_ = false;  // the tree's own events during a rebuild are not selections

private:
    controlesBase::arbolFoco::ArbolFoco* nuevoArbol(wxWindowID id, const char* nombreArbol);
};

}  // namespace Tarvo::paneles::paginaRegistros
