/*
 * Computes the terms of a monthly heat balance: transfer coefficients, heat transfers, solar and
 * internal gains, utilisation factors, intermittency reductions and the set-points used in the
 * calculation. Building elements are reduced to parallel lists of sizes and monthly U-values that
 * getHx sums into coefficients; these are multiplied by temperature differences and by the
 * durations in diccPeridosTiempo.t. Hourly set-points take another path: they are split into runs,
 * filtered against the time constant and averaged. The functions share no mutable state, and where
 * monthly lists of different lengths meet, the result generally shortens to the shortest.
 */
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/metodoMensual.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tarvo::librerias::puenteAnfitrion::ISO52016::metodoMensual {
namespace {

constexpr double capacidadCalorificaAire = 1211.224;  // J/(m³K): 1006 J/(kgK) x 1.204 kg/m³

// A real division that refuses a zero divisor.
double dividir(double a, double b, const char* que) {
    // Only an exact zero is refused, of either sign; a NaN divisor passes through into the result.
    if (b == 0.0) throw std::domain_error(std::string("division by zero: ") + que);
    return a / b;
}

// A real power that refuses what has no finite value.
double potencia(double base, double exponente) {
    // Checked first because std::pow would return infinity here, which the test below would report
    // as an overflow.
    if (base == 0.0 && exponente < 0.0) throw std::domain_error("zero raised to a negative power");
    double r = std::pow(base, exponente);
    // Infinite or NaN arguments keep whatever std::pow gives. From finite arguments an infinite
    // result means overflow, and NaN means a case such as (-8)^0.5.
    if (std::isfinite(base) && std::isfinite(exponente)) {
        if (std::isinf(r)) throw std::overflow_error("power too large to represent");
        if (std::isnan(r)) throw std::domain_error("power of a negative number to a fractional exponent");
    }
    return r;
}

std::size_t menor(std::size_t a, std::size_t b) { return a < b ? a : b; }

// Applies f to the entries at each position of three lists, up to the end of the shortest.
template <class F>
Serie enParalelo(std::span<const double> a, std::span<const double> b, std::span<const double> c, F f) {
    std::size_t n = menor(menor(a.size(), b.size()), c.size());
    Serie r;
    r.reserve(n);
    for (std::size_t m = 0; m < n; ++m) r.push_back(f(a[m], b[m], c[m]));
    return r;
}

Serie doceCeros() { return Serie(12, 0.0); }

// Area of an opaque record: net area, else area, else 0.0; an accessor that throws counts as absent.
double superficieDe(const CerramientoIso& c) {
    // Presence is tested, not value: a net area of 0.0 is returned as it is and does not fall back
    // to the gross area. An element with neither area stays in the list but adds nothing to the
    // sum.
    try {
        if (auto s = c.superficieNeta()) return *s;
    } catch (const std::exception&) {
    }
    try {
        if (auto s = c.superficie()) return *s;
    } catch (const std::exception&) {
    }
    return 0.0;
}

// The U-value is asked for month by month because it depends on the indoor and outdoor
// temperatures of that month.
template <class Registro>
Serie uMensuales(const Registro& r, std::span<const double> tI, std::span<const double> tE) {
    Serie u;
    std::size_t n = menor(tI.size(), tE.size());
    u.reserve(n);
    for (std::size_t m = 0; m < n; ++m) u.push_back(r.uCorregida(tI[m], tE[m]));
    return u;
}

// Adds `valores` to `suma` month by month over the common length; the sum shortens to it.
void acumula(Serie& suma, const Serie& valores) {
    std::size_t n = menor(suma.size(), valores.size());
    suma.resize(n);
    for (std::size_t m = 0; m < n; ++m) suma[m] = suma[m] + valores[m];
}

Serie porDuraciones(const Serie& potencias) {
    Serie r;
    // Stops at twelve even for longer input, whereas getTransferenciaDeCalorPorOcupacionSensible
    // reads the same table up to a thirteenth entry.
    std::size_t n = menor(potencias.size(), 12);
    r.reserve(n);
    for (std::size_t m = 0; m < n; ++m) r.push_back(potencias[m] * diccPeridosTiempo.t[m]);
    return r;
}

// Monthly net gain of one element: area x irradiance - sky loss (Fshobk = 1.0).
Serie gananciaElemento(std::span<const double> areas, const Serie& irradiancias, double perdidasCielo) {
    constexpr double Fshobk = 1.0;
    Serie g;
    std::size_t n = menor(areas.size(), irradiancias.size());
    g.reserve(n);
    // The sky loss is the same every month and is not clamped, so a month with little sun can give
    // a negative gain. With 2 m², 150 W/m² and a loss of 20 W the result is 280 W; with 5 W/m² it
    // is -10 W.
    for (std::size_t m = 0; m < n; ++m) g.push_back(Fshobk * areas[m] * irradiancias[m] - perdidasCielo);
    return g;
}

// Called at the point of use, so a missing climate is an error only once some element really needs
// its irradiance.
const ClimaIso& climaExigido(const ClimaIso* clima) {
    if (clima == nullptr) throw std::invalid_argument("no climate given");
    return *clima;
}

const ProyectoIso& proyectoExigido(const ProyectoIso* p) {
    if (p == nullptr) throw std::invalid_argument("no project given");
    return *p;
}

// Opaque element contribution: skipped types give nothing (std::nullopt); otherwise the monthly net gains.
std::optional<Serie> gananciaOpaco(const AreaCaptadoraOpaco& a, const ClimaIso* clima) {
    double factorDeForma;
    // A roof takes the full form factor and the remaining exposed orientations take half. The
    // excluded orientations return before the climate is touched, so they work even with a null
    // climate.
    if (a.orientacion == "Cubierta") {
        factorDeForma = 1.0;
    } else if (a.orientacion == "Suelo" || a.orientacion == "Medianera" || a.orientacion == "Partición Interior") {
        return std::nullopt;
    } else {
        factorDeForma = 0.5;
    }
    double perdidasCielo = potenciaPorRadiacionTermicaAlCielo({.FSky = factorDeForma, .Uc = a.Uc, .Ac = a.superficie});
    Serie irradiancias = climaExigido(clima).radiacionPorOrientacion(a.orientacion);
    // The collecting area of an opaque element is constant, so it is repeated for each month to
    // share gananciaElemento with glazing, whose areas come as a monthly list.
    Serie areas(irradiancias.size(), a.areaC);
    return gananciaElemento(areas, irradiancias, perdidasCielo);
}

}  // namespace

namespace porDefecto {
const std::array<double, 12> doce20{20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
const std::array<double, 12> doce10{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
const std::array<double, 12> doce0{};
const std::array<double, 12> doce05{0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
const std::array<double, 12> doce08{0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8, 0.8};
const std::array<double, 12> doce15{15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0, 15.0};
const std::array<double, 12> doce8{8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};
const std::array<double, 12> doce1{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
}  // namespace porDefecto

double ln(double x) {
    // Written as a negation so that NaN also enters the branch; it is returned unchanged, while
    // zero and negative numbers throw.
    if (!(x > 0.0)) {
        if (std::isnan(x)) return x;
        throw std::domain_error("logarithm of a number that is not positive");
    }
    return std::log(x);
}

double exp(double x) {
    double r = std::exp(x);
    // Only a finite argument that overflows is an error, as with 710; an infinite argument gives
    // its usual result. Underflow quietly becomes 0.
    if (std::isinf(r) && !std::isinf(x)) throw std::overflow_error("exponential too large to represent");
    return r;
}

// One kWh is 3.6 MJ, so 36 MJ give 10 kWh.
double tokWh(double megaJulio) { return megaJulio / 3.6; }

// ---------------------------------------------------------------------------------------------------------------

Serie getHx(const ArgsHx& a) {
    Serie sumatorio = doceCeros();
    std::size_t n = menor(a.listSuperficies.size(), a.listUCerramientos.size());
    for (std::size_t i = 0; i < n; ++i) {
        double sup = a.listSuperficies[i];
        const Serie& uArray = a.listUCerramientos[i];
        std::size_t meses = menor(sumatorio.size(), uArray.size());
        sumatorio.resize(meses);
        for (std::size_t m = 0; m < meses; ++m) sumatorio[m] = sumatorio[m] + sup * uArray[m];
    }
    for (double& s : sumatorio) s = a.btrx * s;
    return sumatorio;
}

// Adds up the opaque elements of one type. A null project throws here, unlike in the window and
// thermal bridge versions, which return zeros.
Serie getCoeficientesTransferenciaCalorPorTransmisionCerramientos(const ArgsHtrCerramientos& a) {
    const ProyectoIso& p = proyectoExigido(a.p);
    std::vector<const CerramientoIso*> seleccion;
    for (const auto& c : p.cerramientosIso) {
        if (c->getTipoCerramiento() == a.tipoCerramiento) seleccion.push_back(c.get());
    }
    if (seleccion.empty()) return doceCeros();
    Serie superficies;
    std::vector<Serie> us;
    // Both loops walk `seleccion` in the same order, because getHx pairs area and U-value by
    // position alone.
    for (const auto* c : seleccion) superficies.push_back(superficieDe(*c));
    for (const auto* c : seleccion) us.push_back(uMensuales(*c, a.temperaturasInteriores, a.temperaturasExteriores));
    return getHx({.listSuperficies = superficies, .listUCerramientos = us, .btrx = 1});
}

// A missing project or an absent window list means no windows, so the coefficient is zero in all
// twelve months.
Serie getCoeficientesTransferenciaCalorPorTransmisionHuecos(const ArgsHtrHuecos& a) {
    if (a.p == nullptr || !a.p->huecosIso) return doceCeros();
    Serie superficies;
    std::vector<Serie> us;
    for (const auto& h : *a.p->huecosIso) superficies.push_back(h->superficie());
    for (const auto& h : *a.p->huecosIso) us.push_back(uMensuales(*h, a.temperaturasInteriores, a.temperaturasExteriores));
    return getHx({.listSuperficies = superficies, .listUCerramientos = us, .btrx = 1});
}

// Reuses getHx with lengths in place of areas and the linear coefficient, constant over the year,
// in place of U: 5 m at 0.1 W/(mK) add 0.5 W/K to every month.
Serie getCoeficientesTransferenciaCalorPorPuentesTermicos(const ProyectoIso* p) {
    if (p == nullptr || !p->puentesTermicosIso || p->puentesTermicosIso->empty()) return doceCeros();
    Serie longitudes;
    std::vector<Serie> fis;
    for (const auto& pt : *p->puentesTermicosIso) {
        longitudes.push_back(pt.longitud);
        fis.push_back(Serie(12, pt.fi));
    }
    return getHx({.listSuperficies = longitudes, .listUCerramientos = fis, .btrx = 1});
}

// Volumetric heat capacity times the weighted sum of air flows, which gives W/K when the flows are
// in m³/s: a flow of 0.05 with factor 1 yields about 60.6 W/K.
double getHve(std::span<const double> caudales, std::span<const double> factores) {
    double suma = 0;
    std::size_t n = menor(caudales.size(), factores.size());
    for (std::size_t k = 0; k < n; ++k) suma += caudales[k] * factores[k];
    return capacidadCalorificaAire * suma;
}

// ---------------------------------------------------------------------------------------------------------------

Serie getTransferenciaTotalDeCalorPorTransmision(const ArgsTransmision& a) {
    std::size_t n = menor(menor(a.htr.size(), a.thetaIntSet.size()), menor(a.thetaExt.size(), 12));
    Serie qtr;
    qtr.reserve(n);
    for (std::size_t m = 0; m < n; ++m) {
        // The sign follows the temperature difference, so a month warmer outside than the
        // set-point gives a negative transfer. For 100 W/K, 20 °C inside and 10 °C outside, 1000 W
        // are multiplied by the month's duration.
        qtr.push_back(a.htr[m] * (a.thetaIntSet[m] - a.thetaExt[m]) * diccPeridosTiempo.t[m]);
    }
    return qtr;
}

// Ventilation obeys the same formula, with hVe taking the place of the transmission coefficient.
Serie getTransferenciaTotalDeCalorPorVentilacion(const ArgsVentilacion& a) {
    return getTransferenciaTotalDeCalorPorTransmision({.htr = a.hVe, .thetaIntSet = a.thetaIntSet, .thetaExt = a.thetaExt});
}

// ---------------------------------------------------------------------------------------------------------------

Serie getTransferenciaDeCalorPorOcupacionSensible(std::span<const double> potencia) {
    // An empty list means no gains and becomes twelve zeros. Otherwise the result has as many
    // entries as the input, up to thirteen, so callers must not assume twelve.
    if (potencia.empty()) return doceCeros();
    std::size_t n = menor(potencia.size(), 13);
    Serie r;
    r.reserve(n);
    for (std::size_t m = 0; m < n; ++m) r.push_back(potencia[m] * diccPeridosTiempo.t[m]);
    return r;
}

Serie getTransferenciaDeCalorPorIluminacion(std::span<const double> potencia) {
    return getTransferenciaDeCalorPorOcupacionSensible(potencia);
}

// ---------------------------------------------------------------------------------------------------------------

double potenciaPorRadiacionTermicaAlCielo(const ArgsRadiacionCielo& a) {
    // The three constants multiply to about 2.108 W/m². A half-exposed element (FSky 0.5) with U =
    // 2.0 and 10 m² therefore loses about 21.1 W.
    constexpr double Rse = 0.0414, hlr = 4.14, deltaTSky = 12.3;
    return a.FSky * Rse * a.Uc * a.Ac * hlr * deltaTSky;
}

// Gives the area of a perfect absorber with the same gain: 0.6 x 0.04 x 0.5 x 20 m² is 0.24 m².
double getAreaSolarEfectivaElementoOpaco(const ArgsAreaSolarOpaco& a) {
    return a.absortividadSolar * a.rSe * a.Uc * a.Ac;
}

Serie getTransferenciaDeCalorPorGananciasSolaresElementosAcristalados(const ProyectoIso* p, const ClimaIso* clima) {
    if (p == nullptr || !p->huecosIso) return doceCeros();
    Serie gananciasSolares = doceCeros();
    std::vector<AreaCaptadoraHueco> registros;
    registros.reserve(p->huecosIso->size());
    // All records are gathered before the climate is first used, so a failure in an element
    // surfaces ahead of the missing-climate error.
    for (const auto& h : *p->huecosIso) registros.push_back(h->areaCaptadoraSolarEfectiva());
    for (const auto& r : registros) {
        // Exactly "Hueco" takes the half form factor; any other text is treated as a horizontal
        // opening with the full one.
        double factorDeForma = r.huecoOLucernario == "Hueco" ? 0.5 : 1.0;
        double perdidasCielo = potenciaPorRadiacionTermicaAlCielo({.FSky = factorDeForma, .Uc = r.Uc, .Ac = r.superficie});
        Serie iSol = climaExigido(clima).radiacionPorOrientacion(r.orientacion);
        acumula(gananciasSolares, gananciaElemento(r.listadoAreas, iSol, perdidasCielo));
    }
    return porDuraciones(gananciasSolares);
}

Serie getTransferenciaDeCalorPorGananciasSolaresElementosOpacos(const ProyectoIso* p, const ClimaIso* clima) {
    const ProyectoIso& proyecto = proyectoExigido(p);
    Serie gananciasSolares = doceCeros();
    std::vector<AreaCaptadoraOpaco> registros;
    for (const auto& c : proyecto.cerramientosIso) {
        // Floors are dropped before their record is requested. The version by type below requests
        // a record for every element and leaves the exclusion to gananciaOpaco, so an element that
        // fails to produce its record can affect the two differently.
        if (c->orientacion() != "Suelo") registros.push_back(c->areaCaptadoraSolarEfectiva());
    }
    for (const auto& r : registros) {
        if (auto g = gananciaOpaco(r, clima)) acumula(gananciasSolares, *g);
    }
    return porDuraciones(gananciasSolares);
}

std::map<std::string, Serie> getTransferenciaDeCalorPorGananciasSolaresPorTipoElementosOpacos(const ProyectoIso* p,
                                                                                              const ClimaIso* clima) {
    const ProyectoIso& proyecto = proyectoExigido(p);
    std::vector<AreaCaptadoraOpaco> registros;
    registros.reserve(proyecto.cerramientosIso.size());
    for (const auto& c : proyecto.cerramientosIso) registros.push_back(c->areaCaptadoraSolarEfectiva());
    std::map<std::string, Serie> aux;
    // All five keys are present in the result whatever the project holds. Only "Fachada" and
    // "Cubierta" can receive gains, since gananciaOpaco returns nothing for the other three, which
    // stay at zero.
    for (const char* clave : {"Fachada", "Cubierta", "Suelo", "Partición Interior", "Medianera"}) aux[clave] = doceCeros();
    for (const auto& r : registros) {
        // Orientations other than "Cubierta" that do give gains, such as the compass points, are
        // all gathered under "Fachada".
        if (auto g = gananciaOpaco(r, clima)) acumula(aux[r.orientacion == "Cubierta" ? "Cubierta" : "Fachada"], *g);
    }
    std::map<std::string, Serie> resultado;
    for (const auto& [clave, suma] : aux) resultado[clave] = porDuraciones(suma);
    return resultado;
}

// ---------------------------------------------------------------------------------------------------------------

double getCapacidadCalorificaInterna(double superficie, std::string_view clase) {
    // The values are J/K per m² of floor. An unknown class counts as "Medio", so 100 m² of an
    // unrecognised class give 16,500,000 J/K. The string_view keys refer to literals, which
    // outlive the map.
    static const std::map<std::string_view, double> diccionarioValores{
        {"Muy ligero", 80000.0}, {"Ligero", 110000.0}, {"Medio", 165000.0}, {"Pesado", 260000.0},
        {"Muy pesado", 370000.0}};
    auto it = diccionarioValores.find(clase);
    return superficie * (it == diccionarioValores.end() ? 165000.0 : it->second);
}

Serie getConstanteTiempoEdificio(const ArgsConstanteTiempo& a) {
    std::size_t n = menor(a.hTradj.size(), a.hVeadj.size());
    Serie tau;
    tau.reserve(n);
    for (std::size_t m = 0; m < n; ++m) {
        double suma = a.hTradj[m] + a.hVeadj[m];
        // Dividing by 3600 turns J/K into Wh/K, and dividing that by W/K leaves hours: 16,500,000
        // J/K with 100 W/K in total is about 45.8 h. A zero sum would divide by zero, so it takes
        // a fixed 8760 h.
        tau.push_back(suma != 0.0 ? (a.cm / 3600) / suma : 8760);
    }
    return tau;
}

Serie getAlfaH(std::span<const double> constanteDeTiempo) {
    Serie a;
    a.reserve(constanteDeTiempo.size());
    // The exponent grows linearly with the time constant: 45 h give 4, and 0 h give 1.
    for (double cT : constanteDeTiempo) a.push_back(1.0 + cT / 15.0);
    return a;
}

Serie getAlfaC(std::span<const double> constanteDeTiempo) { return getAlfaH(constanteDeTiempo); }

// Without a positive heat demand the ratio is 0, which avoids the division and leads
// factorUtilizacionGanaciasCalefaccion to a factor of 1 for a positive exponent.
double getGammaHCalefaccion(double qHgn, double qHht) { return qHht > 0 ? qHgn / qHht : 0; }

double getGammaCRefrigeracion(double qCgn, double qCht) { return qCht > 0 ? qCgn / qCht : 0; }

// Share of the gains that is useful for heating. With gamma = 0.5 and a = 1 it is (1 - 0.5) / (1 -
// 0.25) = 0.667, and with gamma = 0 and a positive it is 1. At gamma = 1 the quotient would be
// 0/0, so its limit a / (a + 1) is used. A negative ratio gives 1 / gamma. NaN fails every
// comparison and reaches the final throw.
double factorUtilizacionGanaciasCalefaccion(double gamma, double a) {
    if (gamma >= 0.0 && gamma != 1.0) {
        return dividir(1.0 - potencia(gamma, a), 1.0 - potencia(gamma, a + 1), "utilisation factor");
    }
    if (gamma == 1.0) return dividir(a, a + 1.0, "utilisation factor");
    if (gamma < 0.0) return 1.0 / gamma;
    throw std::domain_error("heat-balance ratio is not a number");
}

// Mirror of the heating factor with negated exponents, so gamma = 2 here gives the same 0.667 as
// gamma = 0.5 there when a = 1. Zero must stay out of the first branch, because potencia refuses
// zero raised to a negative power; zero and negative ratios give 1.
double factorUtilizacionGanaciasRefrigeracion(double gamma, double a) {
    if (gamma > 0.0 && gamma != 1.0) {
        return dividir(1.0 - potencia(gamma, -a), 1.0 - potencia(gamma, -(a + 1)), "utilisation factor");
    }
    if (gamma == 1.0) return dividir(a, a + 1.0, "utilisation factor");
    if (gamma <= 0.0) return 1.0;
    throw std::domain_error("heat-balance ratio is not a number");
}

// ---------------------------------------------------------------------------------------------------------------

namespace {
double reductorIntermitente(double tau, double gamma, double fraccion) {
    constexpr double bRed = 3.0, tau0 = 15.0;
    // A zero time constant takes the factor's limit as the time constant falls to 0: the correction grows
    // without bound in the sign of gamma x (1 - fraccion), so the lower bound when that is positive, 1 when
    // it is not (then both bounds apply as usual).
    const double signo = gamma * (1 - fraccion);
    double a = tau != 0.0 ? 1 - bRed * (tau0 / tau) * gamma * (1 - fraccion) : signo > 0.0 ? fraccion : 1.0;
    // For tau = 45, gamma = 0.5 and fraccion = 0.7 the formula gives 1 - 3 x (15/45) x 0.5 x 0.3 =
    // 0.85 and stands. With tau = 15 it gives 0.55 and is raised to 0.7. A negative gamma pushes
    // it above 1, where the next line cuts it.
    if (a <= fraccion) a = fraccion;
    if (a > 1.0) a = 1.0;
    return a;
}
}  // namespace

double factorReductorCalefaccionIntermitente(const ArgsReductorCalefaccion& a) {
    return reductorIntermitente(a.constanteDeTiempo, a.gammaH, a.fraccionHoras);
}

double factorReductorRefrigeracionIntermitente(const ArgsReductorRefrigeracion& a) {
    return reductorIntermitente(a.constanteDeTiempo, a.gammaC, a.fraccionDias);
}

// ---------------------------------------------------------------------------------------------------------------

Serie reduccionDelSaltoTermicoAdimensionalConsignaReducida(const ArgsConsignaReducida& a) {
    return enParalelo(a.temperaturasConsigna, a.temperaturasReducida, a.temperaturasExteriores,
                      [](double tC, double tR, double tE) {
                          // With the set-point at or below the outdoor temperature the denominator
                          // is zero or negative, so the answer is chosen directly: 0 if the
                          // reduced set-point is not above outdoors either, 1 if it is. Otherwise
                          // 20, 15 and 10 °C give (15 - 10) / (20 - 10) = 0.5.
                          if (tC <= tE) return tR <= tE ? 0.0 : 1.0;
                          return (tR - tE) / (tC - tE);
                      });
}

Serie reduccionDelSaltoTermicoAdimensionalLibreOscilacion(const ArgsLibreOscilacion& a) {
    return enParalelo(a.temperaturasConsigna, a.gammasModoContinuo, a.temperaturasExteriores,
                      [](double tC, double gamma, double tE) {
                          // The free-floating level is the gain ratio held between 0 and 1; a
                          // set-point at or below the outdoor temperature counts as fully
                          // maintained.
                          double v = tC <= tE ? 1.0 : gamma;
                          if (v < 0) return 0.0;
                          if (v > 1) return 1.0;
                          return v;
                      });
}

Serie tiempoRelativoAdimensionalHastaAlcanzarTemperaturaReducida(const ArgsTiempoRelativo& a) {
    // No reduced period means no time to measure, and returning here also avoids dividing by it
    // below. The twelve zeros do not depend on the lengths of the inputs.
    if (a.tiempoConsignaReducida <= 0.0) return doceCeros();
    return enParalelo(a.deltaTSetpointReducido, a.deltaTLibreOscilacion, a.constanteDeTiempo,
                      [&](double dTSPR, double dTLO, double cT) {
                          // If free floating never drops below the reduced level, the whole period
                          // passes without reaching it, hence 1. A floating level of exactly 1
                          // means no cooling down at all and gives 0, which also keeps that case
                          // away from the zero divisor below.
                          if (dTSPR <= dTLO) return dTLO == 1.0 ? 0.0 : 1.0;
                          double cociente = dividir(dTSPR - dTLO, 1 - dTLO, "relative time to the reduced set-point");
                          // Solves the exponential decay for the moment the reduced level is
                          // reached. For levels 0.6 and 0.2 with a 50 h constant the quotient is
                          // 0.5 and the time about 34.7 h; over a 10 h period the result is about
                          // 3.47. Values above 1 are kept and mean that the period ends first.
                          double tiempoLibreOscilacion = cT * (-1) * ln(cociente);
                          return tiempoLibreOscilacion / a.tiempoConsignaReducida;
                      });
}

Serie reduccionDelSaltoTermicoAdimensionalDuranteElPeriodoReducido(const ArgsPeriodoReducido& a) {
    // With no reduced period the temperature difference is not reduced, so the factor is 1. It
    // must come first, since a zero period would make `rel` zero and the divisions by it would
    // throw.
    if (a.tiempoConsignaReducida <= 0.0) return Serie(12, 1.0);
    std::size_t n = menor(menor(a.fHRedLow.size(), a.deltaTLibreOscilacion.size()),
                          menor(a.deltaTSetpointReducido.size(), a.constanteDeTiempo.size()));
    Serie r;
    r.reserve(n);
    for (std::size_t m = 0; m < n; ++m) {
        double fH = a.fHRedLow[m], dTLO = a.deltaTLibreOscilacion[m], dTSR = a.deltaTSetpointReducido[m];
        double cT = a.constanteDeTiempo[m];
        double rel = dividir(a.tiempoConsignaReducida, cT, "time constant");
        double v;
        if (fH >= 1) {
            // The reduced level is not reached within the period, so this is the mean of a decay
            // from 1 towards dTLO. With dTLO = 0.2, a 50 h constant and a 10 h period, rel = 0.2
            // and the mean is 0.2 + 4 x 0.181 = 0.925.
            v = dTLO + dividir(1 - dTLO, rel, "reduced period") * (1 - exp(-a.tiempoConsignaReducida / cT));
        } else {
            // Mean of two stretches: the decay down to dTSR during the share fH, then dTSR held
            // for the rest. With dTSR = 0.8, dTLO = 0.2, rel = 1 and fH = 0.288 it gives 0.2 +
            // 0.058 + 0.570, about 0.83.
            v = dividir(1 - dTSR, rel, "reduced period") + fH * dTLO + (1 - fH) * dTSR;
        }
        r.push_back(v);
    }
    return r;
}

Serie factorReductor(const ArgsFactorReductor& a) {
    return enParalelo(a.duracionPeriodoReducido, a.numeroVecesSeRepiteALaSemana, a.deltaTPeriodoTemperaturaReducida,
                      [](double d, double n, double deltaT) {
                          // Share of the week's 168 hours spent in the reduced period. Eight hours
                          // on seven days are 56/168 = 1/3, and with deltaT = 0.7 the factor is
                          // 0.667 + 0.233 = 0.9. Only the upper side is limited, to 1.
                          double fHRed = (d * n) / 168.0;
                          double aH = (1.0 - fHRed) + fHRed * deltaT;
                          return aH > 1.0 ? 1.0 : aH;
                      });
}

double coeficienteReductorFrioIntermitencia(double duracion, double n) {
    // Hours become days and then a share of the week, and that share is weighted at 0.3. One
    // 48-hour break gives 2/7, so the factor is 5/7 + 0.3 x 2/7 = 0.8.
    double fCRedWknd = (duracion * n) / 24.0 / 7.0;
    return (1.0 - fCRedWknd) + fCRedWknd * 0.3;
}

// ---------------------------------------------------------------------------------------------------------------

Serie agrupaValoresHorariosEnDias(std::span<const double> valores) {
    Serie r;
    r.reserve(valores.size() / 24 + 1);
    // A last day with fewer than 24 hours is averaged over the hours it has: 30 values give two
    // means, the second over 6. An empty list gives an empty result, since `media` is never
    // called.
    for (std::size_t i = 0; i < valores.size(); i += 24) r.push_back(media(valores.subspan(i, menor(24, valores.size() - i))));
    return r;
}

std::vector<Serie> agrupaValoresDiariosEnMeses(std::span<const double> valores) {
    // Both ends are clamped to the list, so short input yields short or empty months instead of
    // reading past the end. Twelve months come back in any case, and values after the last day of
    // December are ignored.
    auto parte = [&](std::size_t desde, std::size_t hasta) {
        desde = menor(desde, valores.size());
        hasta = menor(hasta, valores.size());
        return Serie(valores.begin() + static_cast<std::ptrdiff_t>(desde), valores.begin() + static_cast<std::ptrdiff_t>(hasta));
    };
    std::vector<Serie> meses;
    meses.reserve(12);
    meses.push_back(parte(0, 31));
    std::size_t diasTrascurridos = 31;
    for (std::size_t m = 1; m < 12; ++m) {
        std::size_t nDias = static_cast<std::size_t>(detalle::diasMes[m]);
        meses.push_back(parte(diasTrascurridos, diasTrascurridos + nDias));
        diasTrascurridos += nDias;
    }
    return meses;
}

// ---------------------------------------------------------------------------------------------------------------

ListaRachas devuelveRachas(std::span<const double> valores, double S) {
    if (valores.empty()) throw std::invalid_argument("no hourly values to split into runs");
    ListaRachas rachas;
    Racha actual{valores[0]};
    for (std::size_t p = 1; p < valores.size(); ++p) {
        double anterior = valores[p - 1], valor = valores[p];
        // A run ends only where the value changes and one side is the set-point, so different
        // values away from it stay together. With S = 20, the hours 20, 20, 17, 16, 20 split into
        // [20, 20], [17, 16] and [20]. The comparison is exact, so S must be a value taken from
        // the list.
        if (valor != anterior && (valor == S || anterior == S)) {
            rachas.push_back(std::move(actual));
            actual = Racha{valor};
        } else {
            actual.push_back(valor);
        }
    }
    rachas.push_back(std::move(actual));
    return rachas;
}

Serie serializaListaRachas(const ListaRachas& rachas) {
    std::size_t total = 0;
    for (const auto& r : rachas) total += r.size();
    Serie valores;
    valores.reserve(total);
    for (const auto& r : rachas) valores.insert(valores.end(), r.begin(), r.end());
    return valores;
}

// Treats short interruptions as if the set-point had held: with tau = 30 h, runs of fewer than 10
// hours are overwritten with S. Splitting again is necessary because an overwritten run now merges
// with its neighbours. An empty list of runs makes devuelveRachas throw.
ListaRachas filtroModoB(const ListaRachas& rachas, double S, double tau) {
    double nHorasParaConsideraRachaBreve = tau / 3.0;
    ListaRachas intermedia;
    intermedia.reserve(rachas.size());
    for (const auto& r : rachas) {
        if (static_cast<double>(r.size()) < nHorasParaConsideraRachaBreve) {
            intermedia.push_back(Racha(r.size(), S));
        } else {
            intermedia.push_back(r);
        }
    }
    return devuelveRachas(serializaListaRachas(intermedia), S);
}

ListaRachas filtroModoA(const ListaRachas& rachas, double S, double tau) {
    double nHorasParaConsiderIntermitencia = tau * 5.0;
    ListaRachas kept;
    for (const auto& r : rachas) {
        if (static_cast<double>(r.size()) > nHorasParaConsiderIntermitencia) {
            // A run longer than five time constants survives only if its mean is within 3 degrees
            // of the set-point, inclusive. With tau = 10 h that concerns runs of more than 50
            // hours. Dropped hours are removed, not replaced, so they do not weigh on the later
            // mean.
            if (std::fabs(S - media(r)) <= 3) kept.push_back(r);
        } else {
            kept.push_back(r);
        }
    }
    return kept;
}

ListaRachas filtroModoCalefaccion(const ListaRachas& rachas, double temperaturaExteriorMedia) {
    ListaRachas kept;
    for (const auto& r : rachas) {
        // The comparison is strict: a run whose mean equals the outdoor temperature is dropped.
        if (media(r) > temperaturaExteriorMedia) kept.push_back(r);
    }
    return kept;
}

ListaRachas filtroModoRefrigeracion(const ListaRachas& rachas, double temperaturaExteriorMedia) {
    ListaRachas kept;
    for (const auto& r : rachas) {
        if (media(r) < temperaturaExteriorMedia + 30) kept.push_back(r);
    }
    return kept;
}

double media(std::span<const double> lista) {
    if (lista.empty()) throw std::domain_error("mean of an empty list");
    double suma = 0.0;
    for (double v : lista) suma += v;
    return suma / static_cast<double>(lista.size());
}

// ---------------------------------------------------------------------------------------------------------------

double determinacionConsignaCalefaccionContinua(std::span<const double> lista) {
    if (lista.empty()) throw std::invalid_argument("no hourly set-points");
    return *std::max_element(lista.begin(), lista.end());
}

double determinacionConsignaRefrigeracionContinua(std::span<const double> lista) {
    if (lista.empty()) throw std::invalid_argument("no hourly set-points");
    return *std::min_element(lista.begin(), lista.end());
}

// The exact count is valid because S is copied from the same list, so at least one hour matches
// and the result is above 0.
double determinacionFraccionHorasEnConsignaCalefaccion(std::span<const double> lista) {
    double S = determinacionConsignaCalefaccionContinua(lista);
    auto nHoras = std::count(lista.begin(), lista.end(), S);
    return static_cast<double>(nHoras) / static_cast<double>(lista.size());
}

double determinacionFraccionDiasEnConsignaRefrigeracion(std::span<const double> lista) {
    double S = determinacionConsignaRefrigeracionContinua(lista);
    std::size_t n = lista.size();
    int nDias = 0;
    for (std::size_t i = 0; i < n; i += 24) {
        auto dia = lista.subspan(i, menor(24, n - i));
        // A day counts once however many of its hours are at the set-point. Over 48 hours with S
        // reached on one day only, the result is 1 / 2.
        if (std::find(dia.begin(), dia.end(), S) != dia.end()) ++nDias;
    }
    return nDias / (static_cast<double>(n) / 24.0);
}

namespace {
enum class Modo { calefaccion, refrigeracion };

// A run as a stretch [inicio, fin) of the month's working values.
struct Tramo {
    std::size_t inicio, fin;
};

// The same split as devuelveRachas, as stretches of `v`.
void tramos(const Serie& v, double S, std::vector<Tramo>& salida) {
    // Reuses the caller's vector. The list must not be empty, as there is no check here;
    // consignaCalculo meets this by finding S first, which throws on an empty list.
    salida.clear();
    std::size_t inicio = 0;
    for (std::size_t p = 1; p < v.size(); ++p) {
        if (v[p] != v[p - 1] && (v[p] == S || v[p - 1] == S)) {
            salida.push_back({inicio, p});
            inicio = p;
        }
    }
    salida.push_back({inicio, v.size()});
}

double mediaTramo(const Serie& v, Tramo t) {
    return media(std::span<const double>(v.data() + t.inicio, t.fin - t.inicio));
}

// The chain devuelveRachas → filtroModoB → filtroModoA → filtroModoCalefaccion / filtroModoRefrigeracion →
// serializaListaRachas → media, worked on stretches of one copy of the month instead of lists of runs. Same
// comparisons and the same order of additions, so the same result to the last bit.
double consignaCalculo(const ArgsConsignaCalculo& a, Modo modo) {
    bool cal = modo == Modo::calefaccion;
    double S = cal ? determinacionConsignaCalefaccionContinua(a.listaValoresMensualesConsigna)
                   : determinacionConsignaRefrigeracionContinua(a.listaValoresMensualesConsigna);
    // Mode B overwrites hours in place, which must not reach the caller's list.
    Serie v(a.listaValoresMensualesConsigna.begin(), a.listaValoresMensualesConsigna.end());
    std::vector<Tramo> rachas;
    rachas.reserve(64);
    tramos(v, S, rachas);
    // Mode B: short runs take the set-point, then the month is split afresh.
    double breve = a.constanteTiempoEdificio / 3.0;
    // The stretches were fixed before this loop, so filling one does not change how the others are
    // judged. With a 30 h constant, 8 hours at 16 between hours at S = 20 become 20, and the
    // second split joins all three into one long run.
    for (Tramo t : rachas) {
        if (static_cast<double>(t.fin - t.inicio) < breve) {
            std::fill(v.begin() + static_cast<std::ptrdiff_t>(t.inicio), v.begin() + static_cast<std::ptrdiff_t>(t.fin), S);
        }
    }
    tramos(v, S, rachas);
    // Mode A and the switched-off filter.
    double intermitencia = a.constanteTiempoEdificio * 5.0;
    double suma = 0.0;
    std::size_t n = 0;
    for (Tramo t : rachas) {
        double m = mediaTramo(v, t);
        // The negated comparisons drop a run whose mean is NaN, just as the separate filters do;
        // rewriting them as `> 3` or `<=` would keep it.
        if (static_cast<double>(t.fin - t.inicio) > intermitencia && !(std::fabs(S - m) <= 3)) continue;
        if (cal ? !(m > a.temperaturaExteriorMedia) : !(m < a.temperaturaExteriorMedia + 30)) continue;
        // Adding hour by hour weights each run by its length. A mean of the run means would not,
        // and multiplying mean by length could change the last bits.
        for (std::size_t i = t.inicio; i < t.fin; ++i) suma += v[i];
        n += t.fin - t.inicio;
    }
    // If the filters leave no hours there is no mean to take, so heating answers 0 and cooling
    // 100.0 instead of throwing as `media` would.
    if (n == 0) return cal ? 0 : 100.0;
    return suma / static_cast<double>(n);
}
}  // namespace

double determinacionConsignaCalefaccionCalculo(const ArgsConsignaCalculo& a) { return consignaCalculo(a, Modo::calefaccion); }

double determinacionConsignaRefrigeracionCalculo(const ArgsConsignaCalculo& a) {
    return consignaCalculo(a, Modo::refrigeracion);
}

}  // namespace Tarvo::librerias::puenteAnfitrion::ISO52016::metodoMensual
