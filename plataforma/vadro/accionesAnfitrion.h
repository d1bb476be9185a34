// Runs a host command that a sibling module offers: loads the module when it is installed, finds the command
// it registered under its module path and runs it with the main window as parent. A command that is not
// installed is told in an "Aviso" box; any failure goes to the log and to an "Error" box (both through the
// message-box seam).
#pragma once

#include <exception>
#include <string>

class wxWindow;

namespace vadro {

class CargadorModulos;

// The host commands of the sibling modules, each registered under its module path.
inline constexpr const char* kAccionAislamiento = "Vadro.aislamientoEnvolvente";  // "Envolvente › Añadir aislamiento…"
inline constexpr const char* kAccionActuacionCae = "Vadro.actuacionCae";         // "Complementos › Tarvo › Actuación CAE…"

// `noInstalado`: the box's text when the module is not there; `fallo`: the first line of the error box.
void ejecutarAccionAnfitrion(CargadorModulos& cargador, const std::string& modulo, wxWindow* ventana,
                             const std::string& noInstalado, const std::string& fallo);

// A failure of a host command: `que` and the exception's detail to the log, `que` and its text in an "Error" box.
void informarError(const std::string& que, const std::exception& e, wxWindow* ventana);

}  // namespace vadro
