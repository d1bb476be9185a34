#include "Tarvo/paneles/avisoSiNo.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/stattext.h>
#include <wx/tokenzr.h>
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
    ajustarAlTexto(size);
    dev = false;
}

// A question that fits its area keeps the fixed layout. A longer one (a long record name) is wrapped at its
// blanks to the area's width; a word wider than the area widens the dialog, as far as the display allows;
// the lines beyond the area's height lengthen it and move the buttons and the dialog's bottom down by as
// much. The buttons stay centred under the question.
namespace {
// The extent of a text of one or more lines in the window's font.
wxSize medidaTexto(wxWindow* ventana, const wxString& texto) {
    wxClientDC dc(ventana);
    dc.SetFont(ventana->GetFont());
    return dc.GetMultiLineTextExtent(texto);
}
}  // namespace

void Dialog1::ajustarAlTexto(const wxSize& size) {
    const int anchoArea = size.GetWidth() - 64, altoArea = 40;
    const wxString pregunta = staticText1->GetLabel();
    const wxSize medida = medidaTexto(staticText1, pregunta);
    if (medida.x <= anchoArea && medida.y <= altoArea) return;
    int palabraMasAncha = 0;
    wxStringTokenizer palabras(pregunta, " \t\n");
    while (palabras.HasMoreTokens())
        palabraMasAncha = std::max(palabraMasAncha, staticText1->GetTextExtent(palabras.GetNextToken()).x);
    const int anchoPantalla = wxDisplay(static_cast<unsigned>(std::max(wxDisplay::GetFromWindow(this), 0)))
                                  .GetClientArea()
                                  .GetWidth();
    const int ancho = std::max(anchoArea, std::min(palabraMasAncha, anchoPantalla - 64 - 32));
    staticText1->Wrap(ancho);
    const int alto = std::max(altoArea, medidaTexto(staticText1, staticText1->GetLabel()).y);
    const int bajada = alto - altoArea;
    const wxSize total(ancho + 64, size.GetHeight() + bajada);
    const int mitad = total.GetWidth() / 2;
    staticText1->SetSize(32, 16, ancho, alto);
    botonAceptar->Move(mitad - 106, 60 + bajada);
    botonCancelar->Move(mitad + 6, 60 + bajada);
    SetSize(total);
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
