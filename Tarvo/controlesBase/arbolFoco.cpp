#include "Tarvo/controlesBase/arbolFoco.h"

#include "Tarvo/controlesBase/letraFormularios.h"
#include "Tarvo/tablasBase.h"

namespace Tarvo::controlesBase::arbolFoco {

ArbolFoco::ArbolFoco(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : wxTreeCtrl(parent, id, pos, size, style, wxDefaultValidator, name) {
    SetBackgroundColour(tablasBase::colorAzulClaro());
    // The tree draws its items, bold ones too, in the font it was last given; it has inherited the forms'
    // font already, which it takes as no change: it is given another one first.
    const wxFont letra = letraFormularios::letraFormularios();
    SetFont(letra.Bold());
    SetFont(letra);
    Bind(wxEVT_SET_FOCUS, &ArbolFoco::OnGotFocus, this);
    Bind(wxEVT_TREE_DELETE_ITEM, &ArbolFoco::OnItemBorrado, this);
}

ArbolFoco::~ArbolFoco() {
    Unbind(wxEVT_SET_FOCUS, &ArbolFoco::OnGotFocus, this);
    Unbind(wxEVT_TREE_DELETE_ITEM, &ArbolFoco::OnItemBorrado, this);
}

void ArbolFoco::OnGotFocus(wxFocusEvent& evt) {
    auto* arbol = dynamic_cast<wxTreeCtrl*>(evt.GetEventObject());
    foco = arbol ? arbol->GetFocusedItem() : wxTreeItemId();
    idFoco_.reset();
    focoEnRaiz_ = foco.IsOk() && foco == GetRootItem();
    if (foco.IsOk()) {
        for (const auto& [id, item] : diccElementos) {
            if (item == foco) {
                idFoco_ = id;
                break;
            }
        }
    }
    evt.Skip();
}

void ArbolFoco::OnItemBorrado(wxTreeEvent& evt) {
    // A deleted item must never be selected again: forget the handle, keep what it showed.
    if (foco.IsOk() && evt.GetItem() == foco) foco = wxTreeItemId();
    evt.Skip();
}

void ArbolFoco::actualizarFoco() {
    if (!foco.IsOk()) {
        if (idFoco_) {
            auto it = diccElementos.find(*idFoco_);
            if (it != diccElementos.end() && it->second.IsOk()) foco = it->second;
        } else if (focoEnRaiz_ && GetRootItem().IsOk()) {
            foco = GetRootItem();
        }
    }
    if (foco.IsOk()) {
        SelectItem(foco);
        SetFocusedItem(foco);
    }
    Update();
}

}  // namespace Tarvo::controlesBase::arbolFoco
