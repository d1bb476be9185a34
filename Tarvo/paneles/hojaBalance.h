// The summary page: the summary view (its listings of consumption and of improvement measures) below the
// header strip, beside a tree that holds the building alone. It edits no record: no bar, no image list, no
// selection handler. The summary view reaches the host's plug-in menu up the parent chain through this page
// and the window the page was built under. Loading the module registers "Tarvo.paneles.hojaBalance.HojaBalance".
#pragma once

#include <string>
#include <vector>

#include <wx/treebase.h>

#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

namespace Tarvo::controlesBase::arbolFoco {
class ArbolFoco;
}
namespace Tarvo::paneles::resumen::vistaDetalle {
class VistaDetalle;
}
namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace Tarvo::paneles::hojaBalance {

// The tree's window id, drawn once for the process.
wxWindowID wxID_PANEL1TREECTRL1();

class HojaBalance : public controlesBase::lienzoBase::LienzoBase, public anfitrion::PaginaTarvo {
public:
    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown; an
    // error of the summary view's first listing reaches the caller.
    HojaBalance(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);
    ~HojaBalance() override;

    // Empties the tree and gives it the building root alone.
    void cargarArbol(controlesBase::arbolFoco::ArbolFoco* arbol);

    // The notebook caption, "CA - Resumen" translated.
    std::string nombre() const override { return nombre_; }
    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the window the host built the page under; not owned
    controlesBase::arbolFoco::ArbolFoco* arbolResumen = nullptr;
    resumen::vistaDetalle::VistaDetalle* vistaDetalle = nullptr;
    franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;
    std::vector<wxTreeItemId> elementosArbol;  // always empty: the tree lists no records

private:
    void _init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                     long style_prnt, const wxString& name_prnt);

    std::string nombre_;
};

}  // namespace Tarvo::paneles::hojaBalance
