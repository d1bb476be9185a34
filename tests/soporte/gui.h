// GUI test support: a real wxApp started before the tests run (under Xvfb), wxWidgets assertions turned
// into test failures, and every modal box answered through the plug-in's seam.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "Tarvo/librerias/avisos.h"

namespace soporte {

// Records every box the code under test showed and answers from a queue (default: wxOK / wxYES).
class AvisosCapturados {
public:
    AvisosCapturados();
    ~AvisosCapturados();
    void responder(int respuesta) { respuestas_.push_back(respuesta); }
    const std::vector<Tarvo::librerias::avisos::PeticionAviso>& vistos() const { return vistos_; }

private:
    std::vector<Tarvo::librerias::avisos::PeticionAviso> vistos_;
    std::deque<int> respuestas_;
};

// Runs pending events (idle and posted) so deferred work happens, as the main loop would.
void procesarEventos();

}  // namespace soporte
