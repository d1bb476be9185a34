// Solar protection of glazing: the total solar energy transmittance of a glazing with a blind, and the
// solar irradiation of July by climate zone and orientation.
#pragma once

#include <map>
#include <string>

namespace Tarvo::librerias::puenteAnfitrion::acristalaSombra {

// g-value (dimensionless) of a glazing of thermal transmittance U (W/m²K) with a blind of colour
// "blanco", "pastel", "oscuro" or "negro". U chooses the glass: > 5.0 single, > 2.5 double, > 1.8 double
// low-emissivity, otherwise (zero, negative or NaN included) triple low-emissivity. A colour outside the
// four words (compared exactly, case included) throws std::out_of_range naming the colour.
double transmitanciaTotalDeEnergiaSolarAcristalamientosConPersianas(double U, const std::string& color = "blanco");

// Climate zone code -> orientation ("Norte", "NE", "Este", "SE", "Sur", "SO", "Oeste", "NO", "Techo") ->
// irradiation accumulated over July in kWh/m². 32 zones × 9 orientations; read with at(), so a zone or
// orientation outside the table throws std::out_of_range.
using TablaIrradiacion = std::map<std::string, std::map<std::string, double>>;
extern const TablaIrradiacion diccionarioIrradiacionJulio;

}  // namespace Tarvo::librerias::puenteAnfitrion::acristalaSombra
