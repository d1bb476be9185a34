/*
 * Passes each table call with its arguments unchanged to the apendiceE functions or to the
 * ValoresCerramiento constructor, so range checks and exceptions come from there. The methods are
 * virtual, so code holding a reference to the base reaches a derived object's tables without
 * knowing it.
 */
#include "plataforma/envolvente/tablasEnvolvente.h"

#include "plataforma/envolvente/apendiceE.h"

namespace Vadro::envolvente {

double TablasEnvolvente::camaraSanitaria(double Bprima, double R) const {
    return apendiceE::camaraSanitaria(Bprima, R);
}

double TablasEnvolvente::cubiertaTerreno(double U, double profundidad) const {
    return apendiceE::cubiertaTerreno(U, profundidad);
}

double TablasEnvolvente::particionesInterioresCaso1(double Ap, double Ae, const std::string& caso, int indice) const {
    return apendiceE::particionesInterioresCaso1(Ap, Ae, caso, indice);
}

double TablasEnvolvente::particionesInterioresCaso2(double Ap, double Up, double Ae, int indice, double V) const {
    return apendiceE::particionesInterioresCaso2(Ap, Up, Ae, indice, V);
}

double TablasEnvolvente::particionesInterioresResistencias(double U, const std::string& posicion) const {
    return apendiceE::particionesInterioresResistencias(U, posicion);
}

// Returns a freshly computed result by value; nothing is cached between calls.
tablasValores::ValoresCerramiento TablasEnvolvente::valoresCerramiento(const std::string& tipo,
                                                                       const std::string& enContactoCon,
                                                                       const tablasValores::DatosAislamiento& datos,
                                                                       const std::string& modo) const {
    return tablasValores::ValoresCerramiento(tipo, enContactoCon, datos, modo);
}

const TablasEnvolvente& tablasAnfitrion() {
    // Built on the first call, with initialisation that C++ guarantees to be thread-safe. The
    // object has no data members, so callers can share it.
    static const TablasEnvolvente tablas;
    return tablas;
}

}  // namespace Vadro::envolvente
