// Stand-in monthly-calculation driver: turns the host's base-case building (envelope, windows, thermal bridges)
// and its global data (zone, floor area, programme, monthly-calculation inputs, climate) into a zone for the
// monthly method and composes the monthly heating and cooling balance from the functions of metodoMensual.
//
// The host fills the plain structs below from its project file (`calculoMensual` holds the document's
// monthly-calculation inputs, with their documented defaults) and calls, in this order:
//     ProyectoISO52016 p;
//     p.creaDesdeDatosEdificio(objEdificio.datosIniciales, objEdificio.datosGlobales);
//     auto respuesta = p.calculaDemandasISO52016();   // four values, see RespuestaDemandas
//
// The balance, month by month (energies in MJ until the final kWh conversion):
//   H_tr  = Σ by type (Fachada, Cubierta, Suelo, Partición Interior) A·U + Σ windows A·U + Σ bridges L·ψ;
//           party walls ("Medianera") are adiabatic and do not enter H_tr;
//   H_ve  = 1211.224 · q · b_ve;
//   Q_ht  = Q_tr + Q_ve at the heating (cooling) set-point;   Q_gn = Q_int + Q_sol (glazed + opaque, net of sky);
//   τ     = C_m / 3600 / (H_tr + H_ve),   a = 1 + τ / 15,   γ = Q_gn / Q_ht,   η from γ and a;
//   Q_H,nd = a_H,red · max(0, Q_H,ht − η_H · Q_gn),   Q_C,nd = a_C,red · max(0, Q_C,gn − η_C · Q_C,ht).
// Without hourly schedules the set-points are the given ones and a_red = 1. With hourly schedules (8760 values
// each) the month's set-points are the calculation set-points derived from them (for the τ of that month and the
// month's mean outdoor temperature), and a_red are the EN 13790 reduction factors for the month's fraction of
// hours (heating) and of days (cooling) at the normal set-point.
#pragma once

#include "Tarvo/librerias/puenteAnfitrion/ISO52016/metodoMensual.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion {

using SerieMensual = std::vector<double>;  // twelve values, January first

// ---------------------------------------------------------------------------------------------------------------
// Inputs: the base-case building (`datosIniciales`)

// One opaque envelope element of the host.
struct ElementoOpaco {
    std::string nombre;                    // unique name; key of the per-element maps
    std::string tipo;                      // "Fachada", "Cubierta", "Suelo", "Medianera" (or "Partición Interior")
    std::string enContactoCon = "aire";    // "aire", "terreno", "horizontal superior", "horizontal inferior", "vertical"
    std::optional<double> superficieNeta;  // m², net of its windows (preferred when present)
    std::optional<double> superficie;      // m²
    double U = 0.0;                        // W/(m²K), the host's present (already corrected) transmittance
    // "Norte", "NE", "Este", "SE", "Sur", "SO", "Oeste", "NO" for walls, "Techo" for roofs, "Suelo" for floors.
    std::string orientacion;
};

// One window or skylight of the host.
struct Ventana {
    std::string nombre;
    double superficie = 0.0;      // m², frame included
    double Uhueco = 0.0;          // W/(m²K)
    double porcMarco = 0.0;       // frame share, %
    double g = 0.0;               // solar factor of the glazing at normal incidence
    std::string orientacion;      // as for walls; "Techo" for a skylight
    std::string tipo = "Hueco";   // "Hueco" (window) or "Lucernario" (skylight)
    double factorSombra = 1.0;    // shading reduction of the opening, Fsh
};

struct PuenteTermico {
    std::string nombre;
    double longitud = 0.0;  // m
    double fi = 0.0;        // W/(m·K)
};

struct DatosIniciales {
    std::vector<ElementoOpaco> cerramientos;
    std::vector<Ventana> huecos;
    std::vector<PuenteTermico> puentesTermicos;
};

// ---------------------------------------------------------------------------------------------------------------
// Inputs: global data (`datosGlobales`)

// Monthly climate: mean outdoor temperatures (°C) and mean irradiance (W/m²) by orientation text, January first.
// The orientations used by the building's elements must be present ("Suelo" may be left out: it is zero).
struct ClimaMensual {
    std::array<double, 12> temperaturasExteriores{};
    std::map<std::string, std::array<double, 12>> radiacion;
};

// Hourly set-point schedules of a whole year, 8760 values each, 1 January 0:00 first.
struct HorariosConsigna {
    std::vector<double> calefaccion;
    std::vector<double> refrigeracion;
};

// The document's `calculoMensual` inputs. A "one or twelve" value holds one number for the whole year or twelve
// monthly numbers.
struct CalculoMensual {
    std::vector<double> temperaturaConsignaCalefaccion{20.0};   // °C, one or twelve
    std::vector<double> temperaturaConsignaRefrigeracion{25.0}; // °C, one or twelve
    std::optional<HorariosConsigna> horariosConsigna;           // when given, the set-points come from it
    std::optional<double> caudalVentilacion;                    // m³/s; or else both of:
    std::optional<double> renovacionesHora;                     //   air changes per hour, and
    std::optional<double> volumen;                              //   m³ of the zone
    double factorAjusteVentilacion = 1.0;                       // b_ve
    std::vector<double> gananciasInternas{4.0};                 // W/m² of floor, one or twelve
    double capacidadCalorificaPorArea = 165000.0;               // J/(K·m²) of floor
    std::optional<ClimaMensual> clima;                          // absent: the installation's climate of HE1
    // Latitude of the site, degrees north. When given, each window's monthly g comes from factorSolarCalculado
    // (its orientation and tilt); otherwise its g is used for every month.
    std::optional<double> latitud;
};

struct DatosGlobales {
    std::string HE1;          // climate zone, e.g. "D3"
    double superficie = 0.0;  // m² of useful floor
    std::string programa;     // "Residencial", "Terciario", …
    CalculoMensual calculoMensual;
};

// ---------------------------------------------------------------------------------------------------------------
// Result

// Per-element share of a demand: element `nombre` → twelve monthly kWh. Each month's need is shared out in
// proportion to the element's part of H_tr + H_ve (ventilation keeps its own part, which is not listed).
using RepartoPorElemento = std::map<std::string, SerieMensual>;
using ValorDemanda = std::variant<SerieMensual, RepartoPorElemento>;
// Exactly four values: heating needs [12] kWh, cooling needs [12] kWh, heating by element, cooling by element.
using RespuestaDemandas = std::vector<ValorDemanda>;

class ProyectoISO52016 {
public:
    ProyectoISO52016();
    ~ProyectoISO52016();
    ProyectoISO52016(const ProyectoISO52016&) = delete;
    ProyectoISO52016& operator=(const ProyectoISO52016&) = delete;

    // Builds the zone records and the climate. Throws std::invalid_argument for inputs it cannot use (no
    // ventilation flow, a "one or twelve" list of another length, a negative area, no climate for HE1) and
    // meteoDatos::ErrorDatosClima when the climate has to come from the installation's file and cannot be read.
    void creaDesdeDatosEdificio(const DatosIniciales& instanciaOriginal, const DatosGlobales& datosGlobales);

    // The monthly balance. Throws std::logic_error before creaDesdeDatosEdificio.
    RespuestaDemandas calculaDemandasISO52016() const;

    // What the calculation reads (for callers that want the intermediate functions).
    const metodoMensual::ProyectoIso& zona() const;
    const metodoMensual::ClimaIso& clima() const;

private:
    struct Estado;
    std::unique_ptr<Estado> estado_;
};

// Test hooks (never reachable from a document): make every driver answer a wrong number of values, or throw.
namespace pruebas {
enum class Respuesta { normal, tresValores, cincoValores, lanza };
void fijarRespuesta(Respuesta r, std::string textoError = "fallo de prueba del cálculo mensual");
}  // namespace pruebas

}  // namespace Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion
