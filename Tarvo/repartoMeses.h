// Monthly distribution coefficients: the shares with which an annual quantity is spread over the twelve
// months, January first. Hot water and lighting go by the days of each month of a 365-day year; heating and
// cooling by the monthly demands of the building open in the host, computed afresh on every call (the
// host's rating run, then the monthly calculation driver). Nothing is cached or kept between calls.
#pragma once

#include "plataforma/ISO52016/vinculosAnfitrion.h"

#include <any>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Tarvo::repartoMeses {

namespace vinculos = Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion;

using Coeficientes = std::vector<double>;

// Twelve day shares: 31/365, 28/365, 31/365, 30/365, … (a new list on every call).
Coeficientes getCoeficientesRepartoMensualACS();
// The same twelve day shares; `objEdificio` is accepted and not used.
Coeficientes getCoeficientesRepartoMensualIlum(const std::any& objEdificio = {});

// The four values of the monthly demand calculation, in the order the driver answers them.
struct CalculoISO52016 {
    vinculos::SerieMensual repartoMensualDdaCal;          // monthly heating demands, kWh
    vinculos::SerieMensual repartoMensualDdaRef;          // monthly cooling demands, kWh
    vinculos::RepartoPorElemento diccRepartoDdaCalEltos;  // heating by element, passed through unread
    vinculos::RepartoPorElemento diccRepartoDdaRefEltos;  // cooling by element, passed through unread
};

// The demand answer does not hold exactly four values of the expected kinds.
struct ErrorValor : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};
// No host application (or no main window) is running.
struct ErrorSinAnfitrion : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs the host's rating calculation, then builds a ProyectoISO52016 from the host's building data
// (objEdificio.datosIniciales and datosGlobales, read after the rating run) and answers its
// calculaDemandasISO52016(). Errors of the host and of the driver reach the caller unchanged.
CalculoISO52016 getCalculoISO52016();

// Each value of the series divided by the sum of the series, in order. A series that sums to zero (no
// heating demand in a warm zone) gives zeros; an empty one gives an empty list.
Coeficientes tantoPorUnoMensual(const vinculos::SerieMensual& serie);

// (heating shares, cooling shares) of one fresh getCalculoISO52016(); each series on its own, so a
// zero series does not stop the other.
std::pair<Coeficientes, Coeficientes> getCoeficientesRepartoMensualCalefaccionYRefrigeracion();

}  // namespace Tarvo::repartoMeses
