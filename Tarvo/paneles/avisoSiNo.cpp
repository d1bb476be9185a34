#include "Tarvo/paneles/avisoSiNo.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/windowid.h>

#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::paneles::avisoSiNo {

const Identificadores& identificadores() {
    static const wxWindowIDRef dialogo = wxWindow::NewControlId(), aceptar = wxWindow::NewControlId(),
                               cancelar = wxWindow::NewControlId(), texto = wxWindow::NewControlId();
    static const Identificadores ids{dialogo, aceptar, cancelar, texto};
    return ids;
}

Dialog1::Dialog1(wxWindow* parent, const wxString& cad, const wxSize& size) { _init_ctrls(parent, cad, size); }

void Dialog1::_init_ctrls(wxWindow* prnt, const wxString& cad, const wxSize& size) {
    const Identificadores& ids = identificadores();
    const int mitad = size.GetWidth() / 2;
    Create(prnt, ids.wxID_DIALOG1, _("Aviso"), wxPoint(300, 380), size, wxDEFAULT_DIALOG_STYLE, wxString());
    SetBackgroundColour(wxColour("white"));

    botonAceptar = new wxButton(this, ids.wxID_DIALOG1BOTONACEPTAR, _("Aceptar"), wxPoint(mitad - 106, 60),
                                wxSize(80, 23), 0, wxDefaultValidator, "botonAceptar");
    botonAceptar->Bind(wxEVT_BUTTON, &Dialog1::OnBotonAceptarButton, this, ids.wxID_DIALOG1BOTONACEPTAR);
    botonCancelar = new wxButton(this, ids.wxID_DIALOG1BOTONCANCELAR, _("Cancelar"), wxPoint(mitad + 6, 60),
                                 wxSize(80, 23), 0, wxDefaultValidator, "botonCancelar");
    botonCancelar->Bind(wxEVT_BUTTON, &Dialog1::OnBotonCancelarButton, this, ids.wxID_DIALOG1BOTONCANCELAR);
    staticText1 = new wxStaticText(this, ids.wxID_DIALOG1STATICTEXT1, cad, wxPoint(32, 16),
                                   wxSize(size.GetWidth() - 64, 40), 0, "staticText1");
    dev = false;
}

void Dialog1::OnBotonAceptarButton(wxCommandEvent&) {
    dev = true;
    Close();
}

void Dialog1::OnBotonCancelarButton(wxCommandEvent&) {
    dev = false;
    Close();
}

}  // namespace Tarvo::paneles::avisoSiNo
