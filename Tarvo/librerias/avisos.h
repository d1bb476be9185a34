// The one seam through which the plug-in shows modal message boxes and file dialogs.
// Tests install a responder and answer every box without a window ever blocking.
#pragma once

#include <functional>
#include <optional>
#include <string>

class wxWindow;

namespace Tarvo::librerias::avisos {

// What a box asked: its text, its caption and the wxMessageBox style bits (wxOK, wxYES_NO, wxICON_…).
struct PeticionAviso {
    std::string texto;
    std::string titulo;
    long estilo = 0;
};

// A file dialog's request: the dialog's message, start folder, wildcard and wx style bits.
struct PeticionArchivo {
    std::string mensaje;
    std::string carpeta;
    std::string comodin;
    long estilo = 0;
};

// Shows a modal message box (wxMessageBox) and answers as it does: wxOK, wxYES, wxNO or wxCANCEL.
int mostrarAviso(const std::string& texto, const std::string& titulo, long estilo, wxWindow* padre = nullptr);

// Shows a file dialog; the chosen full path, or nothing when the user cancels.
std::optional<std::string> elegirArchivo(const PeticionArchivo& peticion, wxWindow* padre = nullptr);

// Test hooks: while set, these answer in place of the real boxes. An empty function restores them.
using RespondedorAviso = std::function<int(const PeticionAviso&)>;
using RespondedorArchivo = std::function<std::optional<std::string>(const PeticionArchivo&)>;
void establecerRespondedorAviso(RespondedorAviso respondedor);
void establecerRespondedorArchivo(RespondedorArchivo respondedor);

}  // namespace Tarvo::librerias::avisos
