// The header strip at the top of every section page: the plug-in's logo at its right end (the Catalan one
// when the host's interface language is Catalan). It only shows: neither the mouse nor Tab gives it the focus.
#pragma once

#include <string>

#include <wx/image.h>

#include "plataforma/controlesBase/lienzoBase.h"

class wxStaticBitmap;
class wxSizeEvent;

namespace Tarvo::paneles::franjaTitulo {

// The host's interface-language code, asked once on first use and kept for the process.
const std::string& idioma();
// The window id of every strip, reserved once for the process.
wxWindowID wxID_PANEL1();
// The logo file for a language code: "logoTarvo3Catalan.png" for exactly "ca", else "logoTarvo3.png".
std::string archivoLogo(const std::string& codigoIdioma);

class FranjaTitulo : public controlesBase::lienzoBase::LienzoBase {
public:
    // `id` is accepted and not used: every strip has the id wxID_PANEL1(). `real_parent` is the logical
    // owner kept in `parent` (the window parent when null).
    FranjaTitulo(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, wxObject* real_parent = nullptr);

    wxObject* parent;
    wxImage imagenCabeceraArch;  // the decoded logo; empty when its file is missing or unreadable
    wxStaticBitmap* imagenCabecera = nullptr;

private:
    void _init_ctrls(wxWindow* prnt, wxWindowID id, const wxPoint& posi, const wxSize& siz, long styles,
                     const wxString& name);
    void OnSizeWindow(wxSizeEvent& event);
};

}  // namespace Tarvo::paneles::franjaTitulo
