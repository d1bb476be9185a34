/*
 * Turns a host building into zone records for the monthly method, then works out twelve monthly
 * heating and cooling needs from them. creaDesdeDatosEdificio checks the inputs, picks the
 * ventilation flow and the climate, and stores the result in one Estado. The calculation and both
 * accessors read that Estado and throw std::logic_error until it exists. Control then runs from
 * heat-loss coefficients through time constants, set-points, transfers and gains to the needs,
 * which are finally shared out among the named elements. A process-wide test setting can replace
 * the answer of every project.
 */
#include "plataforma/ISO52016/vinculosAnfitrion.h"

#include "Tarvo/librerias/puenteAnfitrion/ISO52016/meteoDatos.h"
#include "Tarvo/librerias/puenteAnfitrion/ISO52016/opticaSolar.h"

#include <algorithm>
#include <numbers>
#include <stdexcept>

namespace Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion {
namespace {

namespace mm = metodoMensual;
namespace os = opticaSolar;

// Types whose U·A enters H_tr; party walls are adiabatic.
constexpr const char* tiposTransmision[] = {"Fachada", "Cubierta", "Suelo", "Partición Interior"};

// The contact decides before the declared type: a "Fachada" whose contact is "vertical" is counted
// as "Partición Interior".
bool esParticion(const std::string& contacto) {
    return contacto == "horizontal superior" || contacto == "horizontal inferior" || contacto == "vertical";
}

// Presents one host element to the monthly method. It holds its own copy, so the host's struct
// need not outlive the build.
class Cerramiento final : public mm::CerramientoIso {
public:
    explicit Cerramiento(const ElementoOpaco& e) : e_(e) {}

    std::string getTipoCerramiento() const override { return esParticion(e_.enContactoCon) ? "Partición Interior" : e_.tipo; }
    std::optional<double> superficieNeta() const override { return e_.superficieNeta; }
    std::optional<double> superficie() const override { return e_.superficie; }
    // The host's U is already corrected, so the temperatures passed in change nothing.
    double uCorregida(double, double) const override { return e_.U; }
    // Looks at the declared tipo, not the type derived from the contact, so a floor over another
    // room still answers "Suelo".
    std::string orientacion() const override { return e_.tipo == "Suelo" ? "Suelo" : e_.orientacion; }

    // [Asol, orientation value, area, U]. The orientation value is the type text for roofs, party walls and
    // partitions, "Suelo" for floors and elements against the ground (they take no sun), the compass text for walls.
    mm::AreaCaptadoraOpaco areaCaptadoraSolarEfectiva() const override {
        double area = areaUtil();
        std::string tipo = getTipoCerramiento();
        std::string valor;
        // Ground contact is tested first, so a roof or wall against the ground also becomes
        // "Suelo" and collects no sun.
        if (tipo == "Suelo" || e_.enContactoCon == "terreno") {
            valor = "Suelo";
        } else if (tipo == "Cubierta" || tipo == "Medianera" || tipo == "Partición Interior") {
            valor = tipo;
        } else {
            valor = e_.orientacion;
        }
        double asol = valor == "Suelo" || valor == "Partición Interior" || valor == "Medianera"
                          ? 0.0
                          : mm::getAreaSolarEfectivaElementoOpaco({.absortividadSolar = 0.6, .rSe = 0.04, .Uc = e_.U, .Ac = area});
        return {asol, valor, area, e_.U};
    }

    // A net area that is present wins even when it is 0; with neither area given the element
    // counts as 0 m².
    double areaUtil() const { return e_.superficieNeta.value_or(e_.superficie.value_or(0.0)); }
    const ElementoOpaco& datos() const { return e_; }

private:
    ElementoOpaco e_;
};

// Azimuth (radians, 0 south, west positive) of a compass text.
double acimutDe(const std::string& orientacion) {
    static const std::map<std::string, double> grados{{"Sur", 0.0},     {"SO", 45.0},    {"Oeste", 90.0},
                                                      {"NO", 135.0},    {"Norte", 180.0}, {"NE", -135.0},
                                                      {"Este", -90.0},  {"SE", -45.0},   {"Techo", 0.0}};
    auto it = grados.find(orientacion);
    // An unknown text throws instead of passing for south, which is also 0. For a known one such
    // as "SO", 45° gives 0.785 rad.
    if (it == grados.end()) throw std::invalid_argument("orientación desconocida: " + orientacion);
    return it->second * std::numbers::pi / 180;
}

// Works out the twelve monthly collecting areas once, in the constructor, so later reads only copy
// them.
class Hueco final : public mm::HuecoIso {
public:
    Hueco(const Ventana& v, std::optional<double> latitudGrados) : v_(v) {
        os::SerieMensual g{};
        g.fill(v.g);
        if (latitudGrados) {
            // Any tipo other than "Hueco" is taken as horizontal, with azimuth and tilt 0, and its
            // orientation text is not looked up. A "Hueco" is vertical, and an unknown orientation
            // makes the constructor throw, though only when a latitude is given.
            bool lucernario = v.tipo != "Hueco";
            g = os::factorSolarCalculado(v.Uhueco, v.g,
                                         {.anguloOrientacion = lucernario ? 0.0 : acimutDe(v.orientacion),
                                          .inclinacionSuperficie = lucernario ? 0.0 : std::numbers::pi / 2,
                                          .latitud = *latitudGrados * std::numbers::pi / 180});
        }
        // Takes the frame share off as a percentage: 2 m² with g 0.6, a 20 % frame and no shading
        // gives 0.6 · 0.8 · 2 = 0.96 m².
        for (std::size_t m = 0; m < 12; ++m) areas_.push_back(v.factorSombra * g[m] * (1 - v.porcMarco / 100) * v.superficie);
    }

    double superficie() const override { return v_.superficie; }
    double uCorregida(double, double) const override { return v_.Uhueco; }
    mm::AreaCaptadoraHueco areaCaptadoraSolarEfectiva() const override {
        return {areas_, v_.orientacion, v_.tipo, v_.Uhueco, v_.superficie};
    }

private:
    Ventana v_;
    mm::Serie areas_;
};

class Clima final : public mm::ClimaIso {
public:
    explicit Clima(ClimaMensual c) : c_(std::move(c)) {}

    mm::Serie radiacionPorOrientacion(const std::string& orientacionVADRO3) const override {
        if (orientacionVADRO3 == "Suelo") return mm::Serie(12, 0.0);
        // Opaque roofs report their type text as orientation, while the climate stores roof
        // irradiance under "Techo".
        const std::string& clave = orientacionVADRO3 == "Cubierta" ? std::string("Techo") : orientacionVADRO3;
        auto it = c_.radiacion.find(clave);
        // The build does not compare orientations with the climate, so a missing one first shows
        // up here, when the radiation is asked for.
        if (it == c_.radiacion.end()) throw std::invalid_argument("el clima no tiene radiación para " + orientacionVADRO3);
        return mm::Serie(it->second.begin(), it->second.end());
    }
    const std::array<double, 12>& temperaturasExteriores() const { return c_.temperaturasExteriores; }

private:
    ClimaMensual c_;
};

// Spreads one value over the year, so {20.0} becomes twelve times 20, and passes twelve through.
// Any other length, empty included, throws with `que` naming the input.
mm::Serie unoODoce(const std::vector<double>& v, const char* que) {
    if (v.size() == 1) return mm::Serie(12, v[0]);
    if (v.size() == 12) return v;
    throw std::invalid_argument(std::string(que) + ": se esperan 1 o 12 valores");
}

// The installation's climate of a zone (read once from its climate file).
ClimaMensual climaDeLaZona(const std::string& HE1) {
    const meteoDatos::Climas& climas = meteoDatos::climas();
    auto it = climas.find(HE1);
    if (it == climas.end()) throw std::invalid_argument("no hay datos de clima para la zona " + HE1);
    return {it->second.temperaturasExteriores, it->second.radiacion};
}

struct Pruebas {
    pruebas::Respuesta respuesta = pruebas::Respuesta::normal;
    std::string texto;
};
// One setting for the whole process, with no lock around it. It is returned by reference so that
// fijarRespuesta can overwrite it.
Pruebas& ganchos() {
    static Pruebas p;
    return p;
}

}  // namespace

struct ProyectoISO52016::Estado {
    mm::ProyectoIso zona;
    std::unique_ptr<Clima> clima;
    // The same objects as in zona.cerramientosIso, kept under their concrete type because the
    // sharing step calls areaUtil and datos.
    std::vector<std::shared_ptr<const Cerramiento>> cerramientos;
    DatosIniciales edificio;
    DatosGlobales globales;
    double caudal = 0.0;  // m³/s
};

// Constructor and destructor are defined here, after Estado, because unique_ptr needs the complete
// type to delete it.
ProyectoISO52016::ProyectoISO52016() = default;
ProyectoISO52016::~ProyectoISO52016() = default;

// Everything is built in a local Estado and moved into estado_ last, so an exception leaves a
// previously built project as it was. A second successful call replaces the old Estado and ends
// the life of references obtained from zona() and clima().
void ProyectoISO52016::creaDesdeDatosEdificio(const DatosIniciales& instanciaOriginal, const DatosGlobales& datosGlobales) {
    auto e = std::make_unique<Estado>();
    const CalculoMensual& cm = datosGlobales.calculoMensual;
    if (datosGlobales.superficie < 0) throw std::invalid_argument("superficie negativa");
    if (cm.caudalVentilacion) {
        e->caudal = *cm.caudalVentilacion;
    } else if (cm.renovacionesHora && cm.volumen) {
        // Air changes per hour times volume gives m³/h, hence the 3600: 0.5 · 300 / 3600 = 0.0417
        // m³/s. A flow given directly takes precedence.
        e->caudal = *cm.renovacionesHora * *cm.volumen / 3600.0;
    } else {
        throw std::invalid_argument("falta caudalVentilacion (o renovacionesHora y volumen)");
    }
    // The results are dropped: these three calls only check the lengths, so a bad list fails at
    // build time and not halfway through the calculation.
    unoODoce(cm.temperaturaConsignaCalefaccion, "temperaturaConsignaCalefaccion");
    unoODoce(cm.temperaturaConsignaRefrigeracion, "temperaturaConsignaRefrigeracion");
    unoODoce(cm.gananciasInternas, "gananciasInternas");
    // The calculation cuts monthly spans out of these vectors without bounds checks; a shorter
    // schedule would make it read past the end.
    if (cm.horariosConsigna && (cm.horariosConsigna->calefaccion.size() != 8760 || cm.horariosConsigna->refrigeracion.size() != 8760)) {
        throw std::invalid_argument("horariosConsigna: se esperan 8760 valores por horario");
    }
    e->clima = std::make_unique<Clima>(cm.clima ? *cm.clima : climaDeLaZona(datosGlobales.HE1));
    for (const auto& c : instanciaOriginal.cerramientos) {
        auto r = std::make_shared<const Cerramiento>(c);
        e->cerramientos.push_back(r);
        e->zona.cerramientosIso.push_back(r);
    }
    // Creates the optional list even for a building without windows, so the zone holds an empty
    // list and not an absent one. The thermal bridges get the same treatment.
    e->zona.huecosIso.emplace();
    for (const auto& v : instanciaOriginal.huecos) e->zona.huecosIso->push_back(std::make_shared<const Hueco>(v, cm.latitud));
    e->zona.puentesTermicosIso.emplace();
    for (const auto& pt : instanciaOriginal.puentesTermicos) e->zona.puentesTermicosIso->push_back({pt.longitud, pt.fi});
    // The sharing step needs the names of windows and bridges, which it takes from this copy of
    // the building.
    e->edificio = instanciaOriginal;
    e->globales = datosGlobales;
    estado_ = std::move(e);
}

const metodoMensual::ProyectoIso& ProyectoISO52016::zona() const {
    if (!estado_) throw std::logic_error("proyecto sin crear");
    return estado_->zona;
}

const metodoMensual::ClimaIso& ProyectoISO52016::clima() const {
    if (!estado_) throw std::logic_error("proyecto sin crear");
    return *estado_->clima;
}

RespuestaDemandas ProyectoISO52016::calculaDemandasISO52016() const {
    const Pruebas& gancho = ganchos();
    // Tested before the project's own state, so this answer comes even from a project that was
    // never built.
    if (gancho.respuesta == pruebas::Respuesta::lanza) throw std::runtime_error(gancho.texto);
    if (!estado_) throw std::logic_error("proyecto sin crear");
    const Estado& e = *estado_;
    const CalculoMensual& cm = e.globales.calculoMensual;
    const mm::ProyectoIso* p = &e.zona;

    const auto& te = e.clima->temperaturasExteriores();
    mm::Serie tE(te.begin(), te.end());
    mm::Serie consignaH = unoODoce(cm.temperaturaConsignaCalefaccion, "temperaturaConsignaCalefaccion");
    mm::Serie consignaC = unoODoce(cm.temperaturaConsignaRefrigeracion, "temperaturaConsignaRefrigeracion");

    // 1-2. Coefficients (the stand-in's U-values do not depend on the month's temperatures).
    mm::Serie htr(12, 0.0);
    // Adds one group's coefficients to the running total, month by month; a series shorter than
    // twelve leaves the remaining months unchanged.
    auto suma = [&](const mm::Serie& h) {
        for (std::size_t m = 0; m < 12 && m < h.size(); ++m) htr[m] += h[m];
    };
    for (const char* tipo : tiposTransmision) {
        suma(mm::getCoeficientesTransferenciaCalorPorTransmisionCerramientos(
            {.p = p, .tipoCerramiento = tipo, .temperaturasInteriores = consignaH, .temperaturasExteriores = tE}));
    }
    suma(mm::getCoeficientesTransferenciaCalorPorTransmisionHuecos({.p = p, .temperaturasInteriores = consignaH, .temperaturasExteriores = tE}));
    suma(mm::getCoeficientesTransferenciaCalorPorPuentesTermicos(p));
    const double caudales[] = {e.caudal}, factores[] = {cm.factorAjusteVentilacion};
    // One flow and one factor hold all year, so a single coefficient is repeated for the twelve
    // months.
    mm::Serie hve(12, mm::getHve(caudales, factores));

    // Dynamics.
    double capacidad = cm.capacidadCalorificaPorArea * e.globales.superficie;
    // Needs the finished htr and hve, and must precede the schedules, whose set-points depend on
    // tau. With 165000 J/(K·m²) over 100 m² and 200 W/K in total, tau is 16.5e6 / 3600 / 200 =
    // 22.9 h and a is 1 + 22.9 / 15 = 2.53.
    mm::Serie tau = mm::getConstanteTiempoEdificio({.cm = capacidad, .hTradj = htr, .hVeadj = hve});
    mm::Serie alfaH = mm::getAlfaH(tau), alfaC = mm::getAlfaC(tau);

    // Set-points and intermittency from hourly schedules.
    mm::Serie fraccionHoras(12, 1.0), fraccionDias(12, 1.0);
    bool intermitente = cm.horariosConsigna.has_value();
    if (intermitente) {
        // Offset of the month's first hour. With 744 hours in January, February's spans start at
        // index 744; the spans are views, so nothing is copied.
        std::size_t inicio = 0;
        for (std::size_t m = 0; m < 12; ++m) {
            std::size_t horas = static_cast<std::size_t>(mm::diccPeridosTiempo.horas[m]);
            std::span<const double> cal(cm.horariosConsigna->calefaccion.data() + inicio, horas);
            std::span<const double> ref(cm.horariosConsigna->refrigeracion.data() + inicio, horas);
            // Overwrites the given set-point of the month. The transfers below must therefore come
            // after this loop, or they would use the constant values.
            consignaH[m] = mm::determinacionConsignaCalefaccionCalculo(
                {.listaValoresMensualesConsigna = cal, .constanteTiempoEdificio = tau[m], .temperaturaExteriorMedia = tE[m]});
            consignaC[m] = mm::determinacionConsignaRefrigeracionCalculo(
                {.listaValoresMensualesConsigna = ref, .constanteTiempoEdificio = tau[m], .temperaturaExteriorMedia = tE[m]});
            fraccionHoras[m] = mm::determinacionFraccionHorasEnConsignaCalefaccion(cal);
            fraccionDias[m] = mm::determinacionFraccionDiasEnConsignaRefrigeracion(ref);
            inicio += horas;
        }
    }

    // 3-5. Transfers and gains, MJ.
    mm::Serie qtrH = mm::getTransferenciaTotalDeCalorPorTransmision({.htr = htr, .thetaIntSet = consignaH, .thetaExt = tE});
    mm::Serie qveH = mm::getTransferenciaTotalDeCalorPorVentilacion({.hVe = hve, .thetaIntSet = consignaH, .thetaExt = tE});
    mm::Serie qtrC = mm::getTransferenciaTotalDeCalorPorTransmision({.htr = htr, .thetaIntSet = consignaC, .thetaExt = tE});
    mm::Serie qveC = mm::getTransferenciaTotalDeCalorPorVentilacion({.hVe = hve, .thetaIntSet = consignaC, .thetaExt = tE});
    mm::Serie potenciaInterna = unoODoce(cm.gananciasInternas, "gananciasInternas");
    // Turns W/m² into W for the whole floor: 4 W/m² over 100 m² is 400 W.
    for (double& w : potenciaInterna) w *= e.globales.superficie;
    mm::Serie qint = mm::getTransferenciaDeCalorPorOcupacionSensible(potenciaInterna);
    mm::Serie qsolH = mm::getTransferenciaDeCalorPorGananciasSolaresElementosAcristalados(p, e.clima.get());
    mm::Serie qsolO = mm::getTransferenciaDeCalorPorGananciasSolaresElementosOpacos(p, e.clima.get());

    // 6-8. Utilisation, needs, kWh.
    SerieMensual calefaccion(12, 0.0), refrigeracion(12, 0.0);
    for (std::size_t m = 0; m < 12; ++m) {
        double qgn = qint[m] + qsolH[m] + qsolO[m];
        double qhtH = qtrH[m] + qveH[m], qhtC = qtrC[m] + qveC[m];
        double gammaH = mm::getGammaHCalefaccion(qgn, qhtH), gammaC = mm::getGammaCRefrigeracion(qgn, qhtC);
        double etaH = mm::factorUtilizacionGanaciasCalefaccion(gammaH, alfaH[m]);
        double etaC = mm::factorUtilizacionGanaciasRefrigeracion(gammaC, alfaC[m]);
        // The clamp keeps a month whose useful gains exceed its losses at zero instead of a
        // negative need. Losses of 1000 MJ, gains of 400 MJ and a utilisation of 0.9 leave 640 MJ,
        // about 178 kWh.
        double qH = std::max(0.0, qhtH - etaH * qgn), qC = std::max(0.0, qgn - etaC * qhtC);
        if (intermitente) {
            qH *= mm::factorReductorCalefaccionIntermitente({.constanteDeTiempo = tau[m], .gammaH = gammaH, .fraccionHoras = fraccionHoras[m]});
            qC *= mm::factorReductorRefrigeracionIntermitente({.constanteDeTiempo = tau[m], .gammaC = gammaC, .fraccionDias = fraccionDias[m]});
        }
        calefaccion[m] = mm::tokWh(qH);
        refrigeracion[m] = mm::tokWh(qC);
    }

    // Per-element shares of each month's need, in proportion to each element's part of H_tr + H_ve.
    RepartoPorElemento porElementoH, porElementoC;
    // Gives an element with coefficient h its part of every month: 50 W/K out of 200 W/K takes 100
    // of 400 kWh. Ventilation is in the total but gets no entry, so with a ventilation flow the
    // listed shares add up to less than the need. A month whose total is zero keeps zero shares.
    auto reparte = [&](const std::string& nombre, double h) {
        SerieMensual sh(12, 0.0), sc(12, 0.0);
        for (std::size_t m = 0; m < 12; ++m) {
            double total = htr[m] + hve[m];
            if (total != 0.0) {
                sh[m] = calefaccion[m] * h / total;
                sc[m] = refrigeracion[m] * h / total;
            }
        }
        // Walls, windows and bridges share one map, so names must differ across all three kinds; a
        // repeated name replaces the earlier entry.
        porElementoH[nombre] = std::move(sh);
        porElementoC[nombre] = std::move(sc);
    };
    // Party walls are listed with zero shares, matching their absence from htr. The derived type
    // is used, so one with a partition contact does get a share.
    for (const auto& c : e.cerramientos) reparte(c->datos().nombre, c->getTipoCerramiento() == "Medianera" ? 0.0 : c->areaUtil() * c->datos().U);
    for (const auto& v : e.edificio.huecos) reparte(v.nombre, v.superficie * v.Uhueco);
    for (const auto& pt : e.edificio.puentesTermicos) reparte(pt.nombre, pt.longitud * pt.fi);

    RespuestaDemandas r{calefaccion, refrigeracion, porElementoH, porElementoC};
    // The test answers alter only the number of values, after a full calculation: three without
    // the cooling shares, or five with the heating needs repeated.
    if (gancho.respuesta == pruebas::Respuesta::tresValores) r.pop_back();
    if (gancho.respuesta == pruebas::Respuesta::cincoValores) r.push_back(calefaccion);
    return r;
}

namespace pruebas {
// Stays in force for every project until the next call, so a test has to set `normal` again. The
// text is used only by `lanza`.
void fijarRespuesta(Respuesta r, std::string textoError) {
    ganchos() = {r, std::move(textoError)};
}
}  // namespace pruebas

}  // namespace Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion
