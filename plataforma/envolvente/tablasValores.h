// The host's envelope value tables: the transmittance and the mass per area that the host gives an opaque
// element from its type, its contact and its insulation data (EN ISO 6946 layer addition).
#pragma once

#include <string>
#include <vector>

namespace Vadro::envolvente::tablasValores {

// The insulation data of an element: one row per insulation layer, each row's first item its thermal
// resistance in m²·K/W (further items are ignored).
using DatosAislamiento = std::vector<std::vector<double>>;

// The value-table result for (tipo, enContactoCon, datosAislamiento, modo):
//   UCerramiento = 1/(R0 + Σ row[0]), R0 the base construction with its surface resistances:
//     0.60 "Fachada"/"terreno", 0.50 "Cubierta"/"terreno", 0.80 "Suelo"/"terreno", 0.40 any other pair;
//   densidadCerramiento = 300 "Fachada", 350 "Cubierta", 400 "Suelo", 250 any other type (kg/m²).
// Only the mode "Estimado" exists. An empty row, another mode or a total resistance that is not
// positive throws `ErrorEnvolvente` (tablasEnvolvente.h).
class ValoresCerramiento {
public:
    ValoresCerramiento(const std::string& tipo, const std::string& enContactoCon,
                       const DatosAislamiento& datosAislamiento, const std::string& modo);

    double UCerramiento;         // W/(m²·K)
    double densidadCerramiento;  // kg/m²
};

}  // namespace Vadro::envolvente::tablasValores
