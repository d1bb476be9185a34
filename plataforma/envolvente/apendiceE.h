// The host's envelope appendix tables: reduction factors, buried roofs, floors over crawl spaces and the
// surface resistances of interior partitions, as closed forms of the standard methods (EN ISO 6946 layer
// addition, EN ISO 13370 suspended floors and earth layers, EN ISO 13789 reduction factors).
//
// Every function checks its arguments and throws `ErrorEnvolvente` (tablasEnvolvente.h) on a value it cannot take
// (a zero or negative area, an unknown insulation case, a ventilation grade outside 0…4, an unknown position).
#pragma once

#include <string>

namespace Vadro::envolvente::apendiceE {

// Air changes per hour of a non-habitable space by its ventilation grade index (EN ISO 13789, table of
// typical air change rates): 0 → 0.1, 1 → 0.5, 2 → 1.0, 3 → 3.0, 4 → 10.0.
double renovacionesHora(int indiceGradoVentilacion);

// Floor over a crawl space (EN ISO 13370, suspended floor), U in W/(m²·K), for the characteristic dimension
// `Bprima` (m, > 0) and the thermal resistance `R` (m²·K/W) of the floor deck without surface resistances:
//   1/U = 1/Uf + 1/(Ug + Ux), Uf = 1/(0.17 + R + 0.17),
//   Ug = 2λ/(πB' + dg)·ln(πB'/dg + 1), λ = 2.0 W/(m·K), dg = 0.3 + λ·(0.17 + 0.04) = 0.72 m,
//   Ux = (2·h·Uw + 1450·ε·v·fw)/B' = (2·0.3·1.5 + 1450·0.002·4·0.05)/B' = 1.48/B'.
// Continuous and strictly falling as R grows; at B' = 5, R = 0 it gives 0.7778…
double camaraSanitaria(double Bprima, double R);

// A roof under an earth layer `profundidad` m thick (λ of the earth 2.0 W/(m·K)), from the roof's own `U`:
//   1/(1/U + profundidad/2.0).
double cubiertaTerreno(double U, double profundidad);

// Reduction factor b of a partition of area `Ap` towards a non-habitable space whose enclosure to the
// outside has the area `Ae` (EN ISO 13789: b = Hue/(Hiu + Hue)), with nominal transmittances:
//   Hiu = Ap·Up, Up = 0.5 when `casoAislamiento` is "AisladoParticion", else 2.0;
//   Hue = Ae·(Ue + 0.34·n·1 m), Ue = 0.5 when "AisladoCerramiento", else 2.0; n = renovacionesHora(index).
// `casoAislamiento` is "Ninguno", "AisladoParticion" or "AisladoCerramiento".
double particionesInterioresCaso1(double Ap, double Ae, const std::string& casoAislamiento, int indiceGradoVentilacion);

// Reduction factor b of a partition of area `Ap` and own transmittance `Up` towards a non-habitable space of
// enclosure area `Ae` and volume `V` (EN ISO 13789), the enclosure taken at Ue = 1.0 W/(m²·K):
//   b = (Ae·1.0 + 0.34·n·V)/(Ap·Up + Ae·1.0 + 0.34·n·V), n = renovacionesHora(index).
// Up·b rises strictly with Up, towards (Ae + 0.34·n·V)/Ap.
double particionesInterioresCaso2(double Ap, double Up, double Ae, int indiceGradoVentilacion, double V);

// Transmittance of a partition with its two surface resistances (EN ISO 6946) from its transmittance
// `UsinResistencias` without them: 1/(1/U + Rsi + Rsi') with 0.17 + 0.17 for "HorizontalInferior" (heat flowing
// down), 0.10 + 0.10 for "HorizontalSuperior" (up) and 0.13 + 0.13 for "Vertical".
double particionesInterioresResistencias(double UsinResistencias, const std::string& posicion);

}  // namespace Vadro::envolvente::apendiceE
