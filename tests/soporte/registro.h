// Test support: the host's log lines captured for one scope.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/anfitrion/facilidades.h"

namespace soporte {

// While alive, every line logged through the host is kept in `lineas` and not written to standard error. On
// release the host's sink and its standard-error flag are back as they were, even when a failed assertion
// left the test early, so no sink outlives what it writes to.
class RegistroCapturado {
public:
    struct Linea {
        anfitrion::Nivel nivel;
        std::string mensaje, detalle;
    };

    RegistroCapturado()
        : sumideroAnterior_(std::move(anfitrion::facilidades().sumidero)),
          stderrAnterior_(anfitrion::facilidades().registroEnStderr) {
        anfitrion::facilidades().registroEnStderr = false;
        anfitrion::facilidades().sumidero = [this](anfitrion::Nivel n, const std::string& m, const std::string& d) {
            lineas.push_back({n, m, d});
        };
    }
    ~RegistroCapturado() {
        anfitrion::facilidades().sumidero = std::move(sumideroAnterior_);
        anfitrion::facilidades().registroEnStderr = stderrAnterior_;
    }
    RegistroCapturado(const RegistroCapturado&) = delete;
    RegistroCapturado& operator=(const RegistroCapturado&) = delete;

    // The messages logged at `nivel`, in order; with `conDetalle`, each as "message | detail".
    std::vector<std::string> mensajes(anfitrion::Nivel nivel, bool conDetalle = false) const {
        std::vector<std::string> r;
        for (const Linea& l : lineas)
            if (l.nivel == nivel) r.push_back(conDetalle ? l.mensaje + " | " + l.detalle : l.mensaje);
        return r;
    }

    std::vector<Linea> lineas;  // in the order logged

private:
    std::function<void(anfitrion::Nivel, const std::string&, const std::string&)> sumideroAnterior_;
    bool stderrAnterior_;
};

}  // namespace soporte
