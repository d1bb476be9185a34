/*
 * Computes the share of a yearly total that falls in each month, either from the days of the month
 * or from the building's calculated demands. The demand path checks that a host is running, lets
 * it rate the building, hands the building data to the monthly driver and takes its four answers
 * apart by type; each series is then divided by its own total.
 */
#include "Tarvo/repartoMeses.h"

#include "plataforma/anfitrion/aplicacion.h"

#include <string>
#include <variant>

namespace Tarvo::repartoMeses {
namespace {

Coeficientes partesDias() {
    constexpr int dias[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    Coeficientes r;
    r.reserve(12);
    for (int d : dias) r.push_back(static_cast<double>(d) / 365.0);
    return r;
}

template <class T>
T tomar(vinculos::RespuestaDemandas& respuesta, std::size_t i, const char* nombre) {
    // get_if gives null when the variant holds another type, and the error then names the value
    // and its position counted from one. The caller must have checked the size; the value is moved
    // out, so it can be taken only once.
    if (auto* v = std::get_if<T>(&respuesta[i])) return std::move(*v);
    throw ErrorValor(std::string("la respuesta del cálculo mensual no trae ") + nombre + " en la posición " +
                     std::to_string(i + 1));
}

}  // namespace

Coeficientes getCoeficientesRepartoMensualACS() { return partesDias(); }

Coeficientes getCoeficientesRepartoMensualIlum(const std::any&) { return partesDias(); }

CalculoISO52016 getCalculoISO52016() {
    anfitrion::AplicacionVadro* application = anfitrion::application();
    if (!application || !application->main()) {
        throw ErrorSinAnfitrion("no hay aplicación anfitriona en marcha (application.main)");
    }
    application->main()->calculoCalificacion();
    const anfitrion::ObjEdificio& objEdificio = application->main()->objEdificio();
    vinculos::ProyectoISO52016 p;
    p.creaDesdeDatosEdificio(objEdificio.datosIniciales, objEdificio.datosGlobales);
    vinculos::RespuestaDemandas respuesta = p.calculaDemandasISO52016();
    if (respuesta.size() > 4) {
        throw ErrorValor("demasiados valores para desempaquetar (se esperaban 4, hay " + std::to_string(respuesta.size()) + ")");
    }
    if (respuesta.size() < 4) {
        throw ErrorValor("faltan valores para desempaquetar (se esperaban 4, hay " + std::to_string(respuesta.size()) + ")");
    }
    // Braced initialisers are evaluated left to right, so the first value of a wrong type is the
    // one reported.
    return {tomar<vinculos::SerieMensual>(respuesta, 0, "la serie de calefacción"),
            tomar<vinculos::SerieMensual>(respuesta, 1, "la serie de refrigeración"),
            tomar<vinculos::RepartoPorElemento>(respuesta, 2, "el reparto de calefacción por elementos"),
            tomar<vinculos::RepartoPorElemento>(respuesta, 3, "el reparto de refrigeración por elementos")};
}

Coeficientes tantoPorUnoMensual(const vinculos::SerieMensual& serie) {
    double suma = 0.0;
    for (double v : serie) suma += v;
    Coeficientes r;
    r.reserve(serie.size());
    // Values 30, 10 and 0 sum to 40 and give 0.75, 0.25 and 0. Without the zero test, a series of
    // zeros would give 0/0, which is NaN.
    for (double v : serie) r.push_back(suma == 0.0 ? 0.0 : v / suma);
    return r;
}

std::pair<Coeficientes, Coeficientes> getCoeficientesRepartoMensualCalefaccionYRefrigeracion() {
    const CalculoISO52016 c = getCalculoISO52016();
    return {tantoPorUnoMensual(c.repartoMensualDdaCal), tantoPorUnoMensual(c.repartoMensualDdaRef)};
}

}  // namespace Tarvo::repartoMeses
