// Fixtures of the insulation tool's tests: elements built in a line, and tables that record their calls.
#pragma once

#include "Tarvo/librerias/numeros.h"
#include "Tarvo/librerias/puenteAnfitrion/mejoraAislante.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace soporte::aislante {

using Vadro::envolvente::Cerramiento;

// Sets just the name, contact, definition mode and type; a test adds the fields its path reads.
// The name is fixed because expected error texts quote it.
inline std::shared_ptr<Cerramiento> elemento(const std::string& contacto, const std::string& modo,
                                             const std::string& tipo = "Fachada") {
    auto c = std::make_shared<Cerramiento>();
    c->nombre = "Elemento de prueba";
    c->enContactoCon = contacto;
    c->modoDefinicionU = modo;
    c->tipo = tipo;
    return c;
}

// The project is filled while still mutable and returned as a pointer to const, so a test chooses
// its values here and not afterwards.
inline std::shared_ptr<const Vadro::envolvente::ProyectoEnvolvente> proyecto(const std::string& normativa,
                                                                            double alturaMediaLibre = 2.5) {
    auto p = std::make_shared<Vadro::envolvente::ProyectoEnvolvente>();
    p->datosGenerales = Vadro::envolvente::ProyectoEnvolvente::DatosGenerales{normativa};
    p->alturaMediaLibre = alturaMediaLibre;
    return p;
}

// The text of the tool's error that `f` raises (a test failure when it raises none).
template <class F>
std::string mensajeDeError(F&& f) {
    // Another exception type is not caught here; it leaves the helper and fails the test through
    // the framework.
    try {
        f();
    } catch (const Tarvo::librerias::puenteAnfitrion::mejoraAislante::ErrorMejoraAislante& e) {
        return e.what();
    }
    // ADD_FAILURE records the failure and lets the function go on, whereas FAIL() returns without
    // a value and does not compile in a function that returns a string.
    ADD_FAILURE() << "no ErrorMejoraAislante";
    return "";
}

// The host's tables, with every call written down and any of the look-ups replaceable.
struct TablasAnotadas : Vadro::envolvente::TablasEnvolvente {
    // Mutable because the look-ups are const in the interface and still have to write to this log.
    mutable std::vector<std::string> llamadas;
    // While a hook is empty the base table answers, so a test that sets none gets the real values
    // along with the log.
    std::function<double(double, double)> camara;
    std::function<double(double, double, double, int, double)> caso2;

    static std::string n(double x) { return Tarvo::librerias::numeros::textoDecimal(x); }

    // Logged before the look-up runs, so a call that throws still leaves its entry. R goes to the
    // hook or the base but is not part of the text.
    double camaraSanitaria(double B, double R) const override {
        llamadas.push_back("camaraSanitaria(" + n(B) + ")");
        return camara ? camara(B, R) : TablasEnvolvente::camaraSanitaria(B, R);
    }
    // There is no hook for this one: it is logged and then answered by the base table.
    double particionesInterioresCaso1(double Ap, double Ae, const std::string& caso, int i) const override {
        llamadas.push_back("caso1(" + n(Ap) + ", " + n(Ae) + ", " + caso + ", " + std::to_string(i) + ")");
        return TablasEnvolvente::particionesInterioresCaso1(Ap, Ae, caso, i);
    }
    // Up is left out of the logged text, so an expected entry has four values: Ap, Ae, i and V.
    double particionesInterioresCaso2(double Ap, double Up, double Ae, int i, double V) const override {
        llamadas.push_back("caso2(" + n(Ap) + ", " + n(Ae) + ", " + std::to_string(i) + ", " + n(V) + ")");
        return caso2 ? caso2(Ap, Up, Ae, i, V) : TablasEnvolvente::particionesInterioresCaso2(Ap, Up, Ae, i, V);
    }
    double particionesInterioresResistencias(double U, const std::string& posicion) const override {
        llamadas.push_back("resistencias(" + n(U) + ", " + posicion + ")");
        return TablasEnvolvente::particionesInterioresResistencias(U, posicion);
    }
    double cubiertaTerreno(double U, double profundidad) const override {
        llamadas.push_back("cubiertaTerreno(" + n(profundidad) + ")");
        return TablasEnvolvente::cubiertaTerreno(U, profundidad);
    }
};

}  // namespace soporte::aislante
