// The yes/no question asked before a record is deleted: the caller's question above "Aceptar" and
// "Cancelar"; after ShowModal() `dev` is true only when "Aceptar" was pressed.
#pragma once

#include "plataforma/KitVentanas/dialogoBase.h"

class wxButton;
class wxStaticText;

namespace Tarvo::paneles::avisoSiNo {

// The module's window ids, reserved once in this order: the dialog, "Aceptar", "Cancelar", the question.
struct Identificadores {
    wxWindowID wxID_DIALOG1, wxID_DIALOG1BOTONACEPTAR, wxID_DIALOG1BOTONCANCELAR, wxID_DIALOG1STATICTEXT1;
};
const Identificadores& identificadores();

class Dialog1 : public KitVentanas::dialogoBase::DialogoBase {
public:
    // `cad` is shown as given; a question longer than its area is wrapped, and the dialog sized, to show it.
    Dialog1(wxWindow* parent, const wxString& cad, const wxSize& size = wxSize(392, 125));

    wxButton* botonAceptar = nullptr;
    wxButton* botonCancelar = nullptr;
    wxStaticText* staticText1 = nullptr;
    bool dev = false;

    void OnBotonAceptarButton(wxCommandEvent& event);
    void OnBotonCancelarButton(wxCommandEvent& event);

private:
    void _init_ctrls(wxWindow* prnt, const wxString& cad, const wxSize& size);
    void ajustarAlTexto(const wxSize& size);
};

}  // namespace Tarvo::paneles::avisoSiNo
