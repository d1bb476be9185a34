// Sheets of the installations: solar thermal hot water, heat pumps and LED lighting.

#include "Tarvo/librerias/puenteAnfitrion/caes/interno.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

// =============================================================================================
// Solar thermal hot water.

orm::Clase& Ficha_Res030_instalacion_solarTermica::meta() {
    // Both fields are yearly amounts of solar energy for the whole building, one for each
    // situation, and both are filled by the same helper.
    static orm::Clase& c =
        declararFicha<Ficha_Res030_instalacion_solarTermica>("Ficha_Res030_instalacion_solarTermica", Ficha::meta())
            .campo("e_st_nueva", decimal("Energía solar térmica aportada por la instalación al año"))
            .campo("e_st_anterior", decimal("Energía solar térmica que aportaba la instalación anterior al año"));
    return c;
}

namespace {
// Annual solar thermal energy of the contributions marked as solar hot water (kWh over the floor area).
double energiaSolar(const Valor& contribuciones, const orm::Objeto& resultados, double superficie) {
    // Each contribution covers a percentage of the gross demand of each service. A share of 60 %
    // of 20 kWh/m² over 100 m² gives 60 · 20 / 100 · 100 = 1200 kWh.
    double acs = 0.0, cal = 0.0, ref = 0.0;
    for (const Valor& v : elementos(contribuciones, "contribucionesEnergeticas")) {
        auto c = obj(v, "contribución");
        // Other contributions are skipped entirely. One that carries the mark counts for heating
        // and cooling as well as for hot water.
        if (!verdadero(c->get("esSolarTermicaACS"))) continue;
        acs += numero(*c, "porcACS") * numero(resultados, "ddaBrutaACS") / 100.0 * superficie;
        cal += numero(*c, "porcCal") * numero(resultados, "ddaBrutaCal") / 100.0 * superficie;
        ref += numero(*c, "porcRef") * numero(resultados, "ddaBrutaRef") / 100.0 * superficie;
    }
    return acs + cal + ref;
}
}  // namespace

// Runs the helper once for each situation. The improved contributions come from proyectoMejorado,
// but the demands they are applied to come from the results of the set, and the base floor area is
// used both times.
void Ficha_Res030_instalacion_solarTermica::get_parametros_calculo() {
    conjunto()->llamar("convierteEnCasoBase");
    auto proyecto = obj(conjunto()->get("proyecto"), "proyecto");
    double superficie = numero(*proyecto, "superficie");
    set("e_st_anterior", numeros::redondear(energiaSolar(proyecto->get("contribucionesEnergeticas"),
                                                         *obj(proyecto->get("resultados"), "resultados"), superficie),
                                            1));
    auto mejorado = obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado");
    set("e_st_nueva", numeros::redondear(energiaSolar(mejorado->get("contribucionesEnergeticas"),
                                                      *obj(conjunto()->get("resultados"), "resultados"), superficie),
                                         1));
}

// This sheet has no explanatory text of its own, so the justification consists of the two fixed
// parts kPartida and kTras.
Valor Ficha_Res030_instalacion_solarTermica::get_dict_datos() {
    return Valor::mapa({{"codigo", get("codigo")},
                        {"e_st_anterior", get("e_st_anterior")},
                        {"e_st_nueva", get("e_st_nueva")},
                        {"justificacion", std::string(kPartida) + kTras}});
}

// =============================================================================================
// Boiler replaced by heat pump.

orm::Clase& Ficha_Res060_instalacion_bombaDeCalor::meta() {
    // rendimientoCaldera is the only field here with a default, 0.92. The calculation does not set
    // it, so a value entered by hand survives a recalculation.
    static orm::Clase& c =
        declararFicha<Ficha_Res060_instalacion_bombaDeCalor>("Ficha_Res060_instalacion_bombaDeCalor", Ficha::meta())
            .campo("demandaCalefaccion", decimal("ddaCal"))
            .campo("demandaACS", decimal("ddaACS"))
            .campo("superficie", decimal("superficie calificable"))
            .campo("rendimientoCaldera", decimal("rendimiento caldera fósil", Valor(0.92)))
            .campo("sCOPbdc", decimal("SCOP_Cal"))
            .campo("sCOPdhw", decimal("SCOP_ACS"));
    return c;
}
orm::Clase& Ficha_Ter100_instalacion_bombaDeCalor::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter100_instalacion_bombaDeCalor>("Ficha_Ter100_instalacion_bombaDeCalor",
                                                                                Ficha_Res060_instalacion_bombaDeCalor::meta());
    return c;
}

// The general documents of Ficha are added first and the two specific to this installation follow.
void Ficha_Res060_instalacion_bombaDeCalor::getDocumentacion() {
    Ficha::getDocumentacion();
    anadirDocumento(*this, "Certificado de instalación de la empresa instaladora", false, true);
    anadirDocumento(*this,
                    "Copia de la comunicaicón de puesta en funcionamiento de la instalación térmica, no industrial.", false, true);
}

namespace {
// The first installation of the improved case with the entry's name and type that serves the service.
orm::RefObjeto instalacionDe(const orm::Objeto& conjunto, const Valor& tupla, const char* servicio) {
    // Here position 0 is the name and position 2 the type, unlike the entries printed for the deep
    // renovation, where they are at 1 and 3. The size check covers the highest position read.
    auto e = elementos(tupla, "equipo");
    if (e.size() < 3) throw orm::ErrorIndice("La entrada de equipo tiene menos de tres elementos");
    auto mejorado = obj(conjunto.get("proyectoMejorado"), "proyectoMejorado");
    for (const Valor& v : elementos(mejorado->get("instalaciones"), "instalaciones")) {
        auto i = obj(v, "instalación");
        if (i->get("nombre") == e[0] && i->get("tipo") == e[2] && verdadero(i->get(servicio))) return i;
    }
    // No match is an expected result; both callers test for it and skip the entry.
    return nullptr;
}

// Decides by exact class name, so a new kind of heat pump is left out of the averages until its
// name is added here.
bool esBombaDeCalor(const orm::Objeto& i) {
    std::string c = nombreClaseDe(i);
    return c == "BombaDeCalorConocida" || c == "BombaDeCalorEstimada";
}

double cociente(double numerador, double denominador) {
    return denominador != 0.0 ? numeros::redondear(numerador / denominador, 2) : numeros::redondear(0.000001, 2);
}
}  // namespace

// Goes through the changed equipment of the improved case, keeps only heat pumps and averages
// their performance weighted by the area each one serves, separately for hot water and heating.
void Ficha_Res060_instalacion_bombaDeCalor::get_parametros_calculo() {
    set("demandaCalefaccion", numeros::redondear(numero(*obj(conjunto()->get("resultados"), "resultados"), "ddaNetaCal"), 2));
    // The hot water demand is multiplied by the floor area to get a building total, whereas the
    // heating demand just above is stored as the results give it.
    double demandaNetaACS = numeros::redondear(numero(*obj(conjunto()->get("resultados"), "resultados"), "ddaNetaACS") *
                                                   numero(*obj(conjunto()->get("proyecto"), "proyecto"), "superficie"),
                                               1);

    double copPorSupACS = 0.0, superficieACS = 0.0, demandaACS = 0.0;
    auto cambiosACS = par(conjunto()->llamar("get_cambios_equipos_ACS"), "get_cambios_equipos_ACS");
    for (const Valor& tupla : elementos(cambiosACS.second, "get_cambios_equipos_ACS")) {
        auto i = instalacionDe(*conjunto(), tupla, "servicioACS");
        if (!i || !esBombaDeCalor(*i)) continue;
        // Weighting by area lets a large unit count for more: 3.5 over 80 m² and 4.5 over 20 m²
        // give 370 / 100 = 3.7.
        copPorSupACS += numero(*i, "copACS") * numero(*i, "supACS");
        superficieACS += numero(*i, "supACS");
        // Only the share covered by each heat pump is counted: 3000 kWh at 70 % adds 2100 kWh.
        demandaACS += demandaNetaACS * numero(*i, "porcCubiertaACS") / 100.0;
    }

    // The heating area gathered here has two uses, as the divisor of the mean and as the
    // superficie field, which is therefore 0 when no heating heat pump was found.
    double copPorSupCal = 0.0, superficieCal = 0.0;
    auto cambiosCal = par(conjunto()->llamar("get_cambios_equipos_Cal"), "get_cambios_equipos_Cal");
    for (const Valor& tupla : elementos(cambiosCal.second, "get_cambios_equipos_Cal")) {
        auto i = instalacionDe(*conjunto(), tupla, "servicioCal");
        if (!i || !esBombaDeCalor(*i)) continue;
        copPorSupCal += numero(*i, "copCal") * numero(*i, "supCal");
        superficieCal += numero(*i, "supCal");
    }

    set("sCOPbdc", cociente(copPorSupCal, superficieCal));
    set("sCOPdhw", cociente(copPorSupACS, superficieACS));
    set("demandaACS", numeros::redondear(demandaACS, 3));
    set("superficie", numeros::redondear(superficieCal, 1));
}

Valor Ficha_Res060_instalacion_bombaDeCalor::get_dict_datos() {
    return Valor::mapa({{"codigo", get("codigo")},
                        {"demandaCalefaccion", get("demandaCalefaccion")},
                        {"demandaACS", get("demandaACS")},
                        {"superficie", get("superficie")},
                        {"rendimientoCaldera", get("rendimientoCaldera")},
                        {"sCOPbdc", get("sCOPbdc")},
                        {"sCOPdhw", get("sCOPdhw")},
                        {"justificacion", std::string(kPartida) + kTras}});
}

// =============================================================================================
// LED lighting.

namespace {
// A single table supplies both the choices of the actividad field and the hours looked up by
// tiempo_utilizacion, so an activity added here appears in both. The vector keeps the order in
// which the choices are offered.
const std::vector<std::pair<std::string, int>>& horasPorActividad() {
    static const std::vector<std::pair<std::string, int>> h = {
        {"Oficinas", 2500},          {"Edificios educativos", 2000},           {"Hospitales", 5000},
        {"Hoteles", 5000},           {"Restaurantes", 2500},                   {"Instalaciones deportivas", 4000},
        {"Comercio mayorista y minorista", 5000}, {"Industrias de fabricación", 4000},
    };
    return h;
}
}  // namespace

orm::Clase& Ficha_Ter030_instalacion_luminariasLED::meta() {
    // The lambda is called at once, so the list of choices is built a single time, together with
    // the class.
    static orm::Clase& c = []() -> orm::Clase& {
        Valor opciones = Valor::lista();
        for (const auto& [actividad, horas] : horasPorActividad()) opciones.comoLista()->push_back(actividad);
        return declararFicha<Ficha_Ter030_instalacion_luminariasLED>("Ficha_Ter030_instalacion_luminariasLED", Ficha::meta())
            .campo("potencia_nueva", decimal("Potencia nueva [kW]"))
            .campo("potencia_anterior", decimal("Potencia anterior [kW]"))
            .campo("actividad", orm::ChoiceField::crear({{"default", "Oficinas"}, {"required", true}, {"choices", opciones}}))
            .calculado("tiempo_utilizacion",
                       calculado<Ficha_Ter030_instalacion_luminariasLED>([](const auto& f) { return Valor(f.tiempo_utilizacion()); }));
    }();
    return c;
}

// Worked out from the activity on every read and never stored, so it follows a change of actividad
// at once. "Hospitales" gives 5000 hours.
int Ficha_Ter030_instalacion_luminariasLED::tiempo_utilizacion() const {
    Valor actividad = get("actividad");
    for (const auto& [nombre, horas] : horasPorActividad())
        if (actividad.esTexto() && actividad.comoTexto() == nombre) return horas;
    // Reached when the activity is not a text or is not in the table. No default number of hours
    // is assumed.
    throw orm::ErrorClave(textoParte(actividad));
}

// Divides the installed lighting power by 1000 because the fields are in kW: 12500 becomes 12.5.
void Ficha_Ter030_instalacion_luminariasLED::get_parametros_calculo() {
    set("potencia_anterior",
        numeros::redondear(numero(*obj(conjunto()->get("proyecto"), "proyecto"), "potenciaInstaladaIluminacion") / 1000.0, 3));
    bool conMejorado = false;
    // The improved project may be missing, empty or raise ErrorAtributo when read. All three count
    // as not having one; other errors still reach the caller.
    try {
        conMejorado = conjunto()->tiene("proyectoMejorado") && verdadero(conjunto()->get("proyectoMejorado"));
    } catch (const orm::ErrorAtributo&) {
        conMejorado = false;
    }
    // Without an improved project, the new power is read from the set itself.
    double nueva = conMejorado ? numero(*obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado"), "potenciaInstaladaIluminacion")
                               : numero(*conjunto(), "potenciaInstaladaIluminacion");
    set("potencia_nueva", numeros::redondear(nueva / 1000.0, 3));
}

// The hours are calculated while the map is built, so an unknown activity raises its error here
// and no data are delivered.
Valor Ficha_Ter030_instalacion_luminariasLED::get_dict_datos() {
    return Valor::mapa({{"codigo", get("codigo")},
                        {"potencia_anterior", get("potencia_anterior")},
                        {"potencia_nueva", get("potencia_nueva")},
                        {"tiempo_utilizacion", tiempo_utilizacion()},
                        {"justificacion", std::string(kPartida) + kTras}});
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
