// The tree of every section page: a wxTreeCtrl on the light-blue background that maps record ids to their
// items and remembers the item it had when it last gained the keyboard focus, to give selection and focus
// back after the page has rebuilt it. Its items are drawn in the forms' font (bold items in its bold); the
// pointer over an item shows the item's whole text in the toolkit's tooltip.
#pragma once

#include <map>
#include <optional>

#include <wx/treectrl.h>

namespace Tarvo::controlesBase::arbolFoco {

class ArbolFoco : public wxTreeCtrl {
public:
    ArbolFoco(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
              const wxString& name);
    // Unbinds its handlers first: the base class deletes every item, and sends their events, after this
    // part of the tree is gone.
    ~ArbolFoco() override;

    void OnGotFocus(wxFocusEvent& evt);  // remembers the focused item and lets the event go on

    // Selects and focuses the remembered item again, then repaints. After a rebuild the remembered item
    // no longer exists: the item that now shows the same record (or the new root, when the root was
    // remembered) takes its place; with none, nothing is selected.
    void actualizarFoco();

    std::map<long long, wxTreeItemId> diccElementos;  // record id -> item; written by the owning page
    wxTreeItemId foco;                                // invalid while none

private:
    void OnItemBorrado(wxTreeEvent& evt);

    // What `foco` showed when it was taken: a record id, or the root.
    std::optional<long long> idFoco_;
    bool focoEnRaiz_ = false;
};

}  // namespace Tarvo::controlesBase::arbolFoco
