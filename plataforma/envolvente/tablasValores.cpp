/*
 * Computes an element's U by adding the insulation layers' resistances to a base resistance and
 * inverting the sum. The mass per area depends on the type alone.
 */
#include "plataforma/envolvente/tablasValores.h"

#include "plataforma/envolvente/tablasEnvolvente.h"

#include <cmath>

namespace Vadro::envolvente::tablasValores {
namespace {

// An unlisted type in contact with "terreno" also falls through to 0.40.
double resistenciaBase(const std::string& tipo, const std::string& contacto) {
    if (contacto == "terreno") {
        if (tipo == "Fachada") return 0.60;
        if (tipo == "Cubierta") return 0.50;
        if (tipo == "Suelo") return 0.80;
    }
    return 0.40;
}

double densidad(const std::string& tipo) {
    if (tipo == "Fachada") return 300.0;
    if (tipo == "Cubierta") return 350.0;
    if (tipo == "Suelo") return 400.0;
    return 250.0;
}

}  // namespace

ValoresCerramiento::ValoresCerramiento(const std::string& tipo, const std::string& enContactoCon,
                                       const DatosAislamiento& datosAislamiento, const std::string& modo) {
    if (modo != "Estimado") {
        throw ErrorEnvolvente("Tablas de valores: modo desconocido \"" + modo + "\"");
    }
    double R = resistenciaBase(tipo, enContactoCon);
    for (const auto& fila : datosAislamiento) {
        if (fila.empty()) throw ErrorEnvolvente("Tablas de valores: fila de aislamiento vacía");
        R += fila.front();
    }
    // Written as a negated comparison so that NaN fails too; isfinite stops infinity, which would
    // give U = 0. A row of -0.4 on the 0.40 base sums to zero and throws.
    if (!(R > 0.0) || !std::isfinite(R)) {
        throw ErrorEnvolvente("Tablas de valores: la resistencia total del cerramiento no es positiva");
    }
    // "Suelo" on "terreno" with rows 0.7 and 0.5 gives 1/(0.80 + 1.2) = 0.5.
    UCerramiento = 1.0 / R;
    densidadCerramiento = densidad(tipo);
}

}  // namespace Vadro::envolvente::tablasValores
