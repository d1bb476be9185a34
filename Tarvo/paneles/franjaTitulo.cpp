/*
 * Builds a strip that shows one logo against its right edge. The interface language picks the
 * file, the image is decoded once at construction, and a sizer places it. Each size change lays
 * the strip out again and repaints it.
 */
#include "Tarvo/paneles/franjaTitulo.h"

#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/windowid.h>

#include "Tarvo/tablasBase.h"
#include "plataforma/anfitrion/facilidades.h"

namespace Tarvo::paneles::franjaTitulo {

const std::string& idioma() {
    // A language change in the host during the run is not seen.
    static const std::string codigo = anfitrion::idiomaInterfaz();
    return codigo;
}

wxWindowID wxID_PANEL1() {
    static const wxWindowIDRef id = wxWindow::NewControlId();
    return id;
}

std::string archivoLogo(const std::string& codigoIdioma) {
    return codigoIdioma == "ca" ? "logoTarvo3Catalan.png" : "logoTarvo3.png";
}

FranjaTitulo::FranjaTitulo(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxObject* real_parent)
    : parent(real_parent ? real_parent : parent_) {
    _init_ctrls(parent_, id, pos, size, style, name);
}

void FranjaTitulo::_init_ctrls(wxWindow* prnt, wxWindowID, const wxPoint& posi, const wxSize& siz, long styles,
                               const wxString& name) {
    Create(prnt, wxID_PANEL1(), posi, siz, styles, name);
    m_container.DisableSelfFocus();  // the strip holds nothing to act on

    const wxString ruta =
        wxString::FromUTF8(tablasBase::unirRuta({tablasBase::DirectorioImagenes(), archivoLogo(idioma())}));
    // LoadFile cannot decode a PNG without this handler; the lookup avoids registering it twice.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (wxFileName::FileExists(ruta)) {
        wxLogNull sinAvisos;  // an unreadable logo leaves the strip empty, as a missing one does
        imagenCabeceraArch.LoadFile(ruta, wxBITMAP_TYPE_ANY);
    }

    auto* sizer = new wxGridBagSizer(0, 1);
    // Without a logo the control is still created, with an empty bitmap, so the layout is the
    // same.
    imagenCabecera = new wxStaticBitmap(
        this, wxID_ANY, imagenCabeceraArch.IsOk() ? wxBitmap(imagenCabeceraArch) : wxBitmap());
    sizer->Add(imagenCabecera, wxGBPosition(0, 1), wxGBSpan(1, 1), wxRIGHT | wxALIGN_RIGHT, 30);
    // The empty column 0 takes all spare width and pushes the logo in column 1 to the right, 30
    // pixels from the edge.
    sizer->AddGrowableCol(0);
    SetSizer(sizer);
    Bind(wxEVT_SIZE, &FranjaTitulo::OnSizeWindow, this);
}

void FranjaTitulo::OnSizeWindow(wxSizeEvent& event) {
    // Lets other handlers of the size event run too.
    event.Skip();
    Layout();
    Refresh();
}

}  // namespace Tarvo::paneles::franjaTitulo
