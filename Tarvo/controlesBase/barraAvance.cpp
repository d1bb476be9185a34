#include "Tarvo/controlesBase/barraAvance.h"

#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/imagbmp.h>
#include <wx/log.h>

#include "Tarvo/tablasBase.h"

namespace Tarvo::controlesBase::barraAvance {

BarraAvance::BarraAvance(const wxString& title, const wxString& message, int maximum, wxWindow* parent,
                         int style)
    : wxProgressDialog(title, message, maximum, parent, style) {
    // The icon is read anew for every dialog; a missing or unreadable file leaves the toolkit's.
    const wxString ruta = wxString::FromUTF8(tablasBase::unirRuta({tablasBase::DirectorioImagenes(), "icono.ico"}));
    if (!wxFileName::FileExists(ruta)) return;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    wxLogNull sinAvisos;
    wxIcon icono;
    if (icono.LoadFile(ruta, wxBITMAP_TYPE_ICO)) SetIcon(icono);
}

}  // namespace Tarvo::controlesBase::barraAvance
