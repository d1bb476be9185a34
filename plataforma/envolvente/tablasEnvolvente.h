// The host's envelope tables as one object: what a caller of the appendix tables and the value tables
// reaches through. The host's own instance forwards to apendiceE and tablasValores; a caller that must see
// other tables (another regulation, a test) passes its own derived object.
#pragma once

#include "plataforma/envolvente/tablasValores.h"

#include <stdexcept>
#include <string>

namespace Vadro::envolvente {

// What the host's envelope element and tables throw on a missing attribute or a value they cannot take.
class ErrorEnvolvente : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TablasEnvolvente {
public:
    virtual ~TablasEnvolvente() = default;

    virtual double camaraSanitaria(double Bprima, double R) const;
    virtual double cubiertaTerreno(double U, double profundidad) const;
    virtual double particionesInterioresCaso1(double Ap, double Ae, const std::string& casoAislamiento,
                                              int indiceGradoVentilacion) const;
    virtual double particionesInterioresCaso2(double Ap, double Up, double Ae, int indiceGradoVentilacion,
                                              double V) const;
    virtual double particionesInterioresResistencias(double UsinResistencias, const std::string& posicion) const;
    virtual tablasValores::ValoresCerramiento valoresCerramiento(const std::string& tipo,
                                                                 const std::string& enContactoCon,
                                                                 const tablasValores::DatosAislamiento& datos,
                                                                 const std::string& modo) const;
};

// The host's tables (one instance for the life of the process).
const TablasEnvolvente& tablasAnfitrion();

}  // namespace Vadro::envolvente
