/*
 * Builds a panel with the back and next buttons of an assistant and hands their clicks to the
 * parent window, which takes part by implementing ReceptorMandos.
 */
#include "plataforma/piezasComunes/mandosAsistente.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace Tarvo::piezasComunes::mandosAsistente {

MandosAsistente::MandosAsistente(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "mandosAsistente") {
    botonAnterior = new wxButton(this, wxID_ANY, "< Anterior", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 "botonAnterior");
    botonSiguiente = new wxButton(this, wxID_ANY, "Siguiente >", wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "botonSiguiente");
    botonAnterior->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        // The parent is looked up at each click, and the cast gives null for one that is not a
        // ReceptorMandos; the click then has no effect.
        if (auto* receptor = dynamic_cast<ReceptorMandos*>(GetParent())) receptor->OnButtonAnterior(e);
    });
    botonSiguiente->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
        if (auto* receptor = dynamic_cast<ReceptorMandos*>(GetParent())) receptor->OnButtonSiguiente(e);
    });
    auto* fila = new wxBoxSizer(wxHORIZONTAL);
    // The spacer takes the spare width and keeps both buttons at the right edge.
    fila->AddStretchSpacer(1);
    fila->Add(botonAnterior, 0, wxALL, 8);
    // No left border here: the first button's own border already leaves the 8 pixel gap.
    fila->Add(botonSiguiente, 0, wxTOP | wxBOTTOM | wxRIGHT, 8);
    SetSizer(fila);
}

}  // namespace Tarvo::piezasComunes::mandosAsistente
