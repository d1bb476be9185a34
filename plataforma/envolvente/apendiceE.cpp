/*
 * Computes transmittances and reduction ratios for parts of the envelope that face the ground or
 * an unheated space. The calculations add resistances in series and conductances in parallel, then
 * pass the answer through resultado, which turns a non-positive or non-finite value into an
 * ErrorEnvolvente. The two partition cases take their air changes from renovacionesHora and return
 * a share of the total heat-loss coefficient, not a transmittance.
 */
#include "plataforma/envolvente/apendiceE.h"

#include "plataforma/envolvente/tablasEnvolvente.h"

#include <cmath>
#include <numbers>

namespace Vadro::envolvente::apendiceE {
namespace {

void exigirPositivo(double x, const char* que) {
    // Written as a negation so that NaN is refused too; infinity needs the second test.
    if (!(x > 0.0) || !std::isfinite(x)) {
        throw ErrorEnvolvente(std::string("Tablas de la envolvente: ") + que + " debe ser un número positivo");
    }
}

double resultado(double x, const char* tabla) {
    if (!std::isfinite(x) || !(x > 0.0)) {
        throw ErrorEnvolvente(std::string("Tablas de la envolvente: ") + tabla +
                              " no da un valor positivo para estos datos");
    }
    return x;
}

// EN ISO 13370 suspended floor: ground, crawl-space walls and ventilation.
constexpr double lambdaTerreno = 2.0;  // W/(m·K)
constexpr double espesorMuros = 0.3;   // m
constexpr double Rsi = 0.17, Rse = 0.04;
constexpr double alturaSobreTerreno = 0.3, Umuros = 1.5;  // m, W/(m²·K)
constexpr double aberturas = 0.002, viento = 4.0, proteccion = 0.05;  // m²/m, m/s, –

}  // namespace

double renovacionesHora(int indice) {
    static constexpr double n[] = {0.1, 0.5, 1.0, 3.0, 10.0};
    // The range is checked before the index reaches the array; 2, for instance, gives 1.0 air
    // changes per hour.
    if (indice < 0 || indice > 4) {
        throw ErrorEnvolvente("Tablas de la envolvente: grado de ventilación " + std::to_string(indice) +
                              " fuera de 0…4");
    }
    return n[indice];
}

double camaraSanitaria(double Bprima, double R) {
    exigirPositivo(Bprima, "la dimensión característica B'");
    const double Uf = 1.0 / (Rsi + R + Rsi);
    const double dg = espesorMuros + lambdaTerreno * (Rsi + Rse);
    const double pb = std::numbers::pi * Bprima;
    const double Ug = 2.0 * lambdaTerreno / (pb + dg) * std::log(pb / dg + 1.0);
    const double Ux = (2.0 * alturaSobreTerreno * Umuros + 1450.0 * aberturas * viento * proteccion) / Bprima;
    // Ground and crawl-space losses act in parallel, and their sum lies in series with the floor.
    // For B' = 10 and R = 1, Uf is 0.746, Ug 0.473 and Ux 0.148, which gives about 0.339.
    return resultado(1.0 / (1.0 / Uf + 1.0 / (Ug + Ux)), "camaraSanitaria");
}

double cubiertaTerreno(double U, double profundidad) {
    exigirPositivo(U, "la transmitancia de la cubierta");
    // The soil adds its own resistance: U = 0.5 under 1 m gives 1 / (2 + 0.5) = 0.4, and depth 0
    // leaves U unchanged.
    return resultado(1.0 / (1.0 / U + profundidad / lambdaTerreno), "cubiertaTerreno");
}

double particionesInterioresCaso1(double Ap, double Ae, const std::string& casoAislamiento, int indice) {
    exigirPositivo(Ap, "la superficie de la partición");
    exigirPositivo(Ae, "la superficie del cerramiento");
    // An unknown case must stop here, since the selections below would treat it as uninsulated on
    // both sides.
    if (casoAislamiento != "Ninguno" && casoAislamiento != "AisladoParticion" &&
        casoAislamiento != "AisladoCerramiento") {
        throw ErrorEnvolvente("Tablas de la envolvente: caso de aislamiento desconocido \"" + casoAislamiento + "\"");
    }
    const double Up = casoAislamiento == "AisladoParticion" ? 0.5 : 2.0;
    const double Ue = casoAislamiento == "AisladoCerramiento" ? 0.5 : 2.0;
    const double Hiu = Ap * Up;
    const double Hue = Ae * (Ue + 0.34 * renovacionesHora(indice) * 1.0);
    // With Ap = 20, Ae = 10, "AisladoParticion" and index 1, Hiu is 10 and Hue is 10 × 2.17 =
    // 21.7, so the ratio is about 0.685.
    return resultado(Hue / (Hiu + Hue), "particionesInterioresCaso1");
}

double particionesInterioresCaso2(double Ap, double Up, double Ae, int indice, double V) {
    exigirPositivo(Ap, "la superficie de la partición");
    exigirPositivo(Up, "la transmitancia de la partición");
    exigirPositivo(Ae, "la superficie del cerramiento");
    exigirPositivo(V, "el volumen del espacio no habitable");
    // Here ventilation scales with the real volume. Ae = 10, index 1 and V = 50 give 10 + 8.5 =
    // 18.5; with Ap × Up = 20 the ratio is about 0.48.
    const double Hue = Ae * 1.0 + 0.34 * renovacionesHora(indice) * V;
    return resultado(Hue / (Ap * Up + Hue), "particionesInterioresCaso2");
}

double particionesInterioresResistencias(double U, const std::string& posicion) {
    exigirPositivo(U, "la transmitancia sin resistencias superficiales");
    double Rs;
    if (posicion == "HorizontalInferior") {
        Rs = 0.17 + 0.17;
    } else if (posicion == "HorizontalSuperior") {
        Rs = 0.10 + 0.10;
    } else if (posicion == "Vertical") {
        Rs = 0.13 + 0.13;
    } else {
        throw ErrorEnvolvente("Tablas de la envolvente: posición desconocida \"" + posicion + "\"");
    }
    // U comes in without surface resistances, so both faces are added here: U = 2 in "Vertical"
    // gives 1 / (0.5 + 0.26), about 1.32.
    return resultado(1.0 / (1.0 / U + Rs), "particionesInterioresResistencias");
}

}  // namespace Vadro::envolvente::apendiceE
