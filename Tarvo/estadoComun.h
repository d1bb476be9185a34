// The process-wide state of the open audit, reached by every page, panel and calculation as `vg`.
// Readers take its values at the moment of use; nobody keeps a copy.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace Tarvo::models {
class Proyecto;
}

namespace Tarvo::estadoComun {

struct EstadoComun {
    // The open audit project: none until the start-up stores one, replaced on every opening. The project
    // and its records are held by their class managers; this is one more reference to it.
    std::shared_ptr<models::Proyecto> proyecto;
    // A value of its own, distinct from the setting of the same name (it starts empty).
    std::string nombreComplemento;
    std::optional<bool> esVersionActualComplemento;
    // The section to show after a reopen: "instalacionesTermicas", "mejoras" or "resumen".
    std::optional<std::string> panelSeleccionado;
    double numeroPanelesInicial = 0.0;
};

// The one state of the process (plain values only: built without asking the host anything).
extern EstadoComun vg;

}  // namespace Tarvo::estadoComun
