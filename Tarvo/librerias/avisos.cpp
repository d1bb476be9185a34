/*
 * Sends each message box or file request to the installed responder if there is one, and otherwise
 * to the modal wxWidgets dialog, converting the strings from UTF-8 and the chosen path back to it.
 */
#include "Tarvo/librerias/avisos.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace Tarvo::librerias::avisos {
namespace {
// Built on the first call, so it is ready even when used during another source's static
// initialisation.
RespondedorAviso& respondedorAviso() {
    static RespondedorAviso r;
    return r;
}
RespondedorArchivo& respondedorArchivo() {
    static RespondedorArchivo r;
    return r;
}
}  // namespace

int mostrarAviso(const std::string& texto, const std::string& titulo, long estilo, wxWindow* padre) {
    if (auto& r = respondedorAviso()) return r(PeticionAviso{texto, titulo, estilo});
    return wxMessageBox(wxString::FromUTF8(texto), wxString::FromUTF8(titulo), estilo, padre);
}

std::optional<std::string> elegirArchivo(const PeticionArchivo& p, wxWindow* padre) {
    if (auto& r = respondedorArchivo()) return r(p);
    // A style of 0 falls back to wxFD_OPEN; the empty fourth argument proposes no file name.
    wxFileDialog dialogo(padre, wxString::FromUTF8(p.mensaje), wxString::FromUTF8(p.carpeta), wxString(),
                         wxString::FromUTF8(p.comodin), p.estilo ? p.estilo : static_cast<long>(wxFD_OPEN));
    if (dialogo.ShowModal() != wxID_OK) return std::nullopt;
    return std::string(dialogo.GetPath().utf8_str());
}

void establecerRespondedorAviso(RespondedorAviso r) { respondedorAviso() = std::move(r); }
void establecerRespondedorArchivo(RespondedorArchivo r) { respondedorArchivo() = std::move(r); }

}  // namespace Tarvo::librerias::avisos
