// A host project and one improvement set built in code, with every member the energy-savings sheets
// read, and small helpers for the CAE tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Tarvo/librerias/puenteAnfitrion/caes/models.h"
#include "plataforma/puenteAnfitrion/models.h"

namespace pruebasCaes {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
namespace caes = Tarvo::librerias::puenteAnfitrion::caes::models;
using orm::Valor;

// Results of one case: every enFinal{G}_{C} at 0.0 unless given, the demands, and the fuels used.
inline std::shared_ptr<puente::Resultados> resultados(const orm::Nombrados& valores, const std::vector<std::string>& combustibles) {
    auto r = orm::crear<puente::Resultados>();
    for (const auto& g : puente::Resultados::grupos())
        for (const auto& c : puente::Resultados::combustibles()) r->setAtributoPropio("enFinal" + g + "_" + c, Valor(0.0));
    for (const char* n : {"enFinal", "ddaNetaCal", "ddaNetaACS", "ddaBrutaACS", "ddaBrutaCal", "ddaBrutaRef"})
        r->setAtributoPropio(n, Valor(0.0));
    Valor dicc = Valor::mapa();
    for (const auto& c : combustibles) dicc.comoMapa()->poner(c, Valor(c));
    r->setAtributoPropio("diccNombresCombustibles", dicc);
    for (const auto& [n, v] : valores) r->setAtributoPropio(n, v);
    return r;
}

inline std::shared_ptr<puente::Hueco> hueco(const std::string& nombre, double U, double superficie, double porcMarco = 20.0,
                                            double Uvidrio = 2.0, double Umarco = 3.0) {
    auto h = orm::crear<puente::Hueco>();
    for (const auto& [n, v] : orm::Nombrados{{"nombre", nombre}, {"Uhueco", U}, {"superficie", superficie},
                                              {"porcMarco", porcMarco}, {"Uvidrio", Uvidrio}, {"Umarco", Umarco}})
        h->setAtributoPropio(n, v);
    return h;
}

template <class T>
Valor lista(const std::vector<std::shared_ptr<T>>& objetos) {
    Valor l = Valor::lista();
    for (const auto& o : objetos) l.comoLista()->push_back(Valor(o));
    return l;
}

// A residential project in zone C4 with 100 m², one set with an improved project, and an action on the set.
struct Anfitrion {
    std::shared_ptr<puente::Proyecto> proyecto = puente::Proyecto::crear();
    std::shared_ptr<puente::Proyecto> mejorado = orm::nuevo<puente::Proyecto>();
    std::shared_ptr<puente::ConjuntoMedidaMejora> conjunto = puente::ConjuntoMedidaMejora::crear({{"nombre", "Conjunto CAE"}});
    std::shared_ptr<caes::Actuacion> actuacion = caes::Actuacion::crear();

    Anfitrion() {
        auto administrativos = orm::crear<puente::DatosAdministrativos>();
        for (const auto& [n, v] : orm::Nombrados{{"nombre", "Edificio Sol"},
                                                  {"listadoReferenciasCatastrales", Valor::lista({"9872023VH5797S0001WX", "otra"})},
                                                  {"nombreVia", "Calle Mayor"},
                                                  {"numeroVia", "12"},
                                                  {"escalera", "A"},
                                                  {"planta", "2"},
                                                  {"puerta", "B"},
                                                  {"codigoPostal", "28013"}})
            administrativos->setAtributoPropio(n, v);
        for (const auto& [n, v] : orm::Nombrados{{"nombre", "Edificio Sol"},
                                                  {"programa", "Residencial"},
                                                  {"estaEnCanarias", false},
                                                  {"HE1", "C4"},
                                                  {"superficie", 100.0},
                                                  {"superficieEnvolvente", 320.0},
                                                  {"provincia", "Madrid"},
                                                  {"localidad", "Madrid"},
                                                  {"potenciaInstaladaIluminacion", 1234},
                                                  {"contribucionesEnergeticas", Valor::lista()},
                                                  {"instalaciones", Valor::lista()},
                                                  {"huecos", Valor::lista()},
                                                  {"datosAdministrativos", Valor(administrativos)},
                                                  {"proyecto", Valor(orm::crear<puente::ProyectoVadro>())},
                                                  {"resultados", Valor(resultados({{"enFinal", 50.0}}, {}))}})
            proyecto->setAtributoPropio(n, v);
        proyecto->calculos.K = 0.48762;
        proyecto->calculos.K_justificacion = "<br/>K base";
        for (const auto& [n, v] : orm::Nombrados{{"superficie", 100.0},
                                                  {"potenciaInstaladaIluminacion", 617},
                                                  {"contribucionesEnergeticas", Valor::lista()},
                                                  {"instalaciones", Valor::lista()},
                                                  {"huecos", Valor::lista()}})
            mejorado->setAtributoPropio(n, v);
        mejorado->calculos.K = 0.31149;
        mejorado->calculos.K_justificacion = "<br/>K mejorado";

        conjunto->establecerProyecto(proyecto);
        conjunto->establecerNombreClase("ConjuntoMedidaMejora");
        for (const auto& [n, v] : orm::Nombrados{{"proyectoMejorado", Valor(mejorado)},
                                                  {"medidas", Valor::lista()},
                                                  {"porcentaje_envolvente_rehabilitada", 10.0},
                                                  {"potenciaInstaladaIluminacion", 900},
                                                  {"resultados", Valor(resultados({{"enFinal", 20.0}}, {}))},
                                                  {"get_datos_envolvente_rehabilitados_res080", Valor::lista({Valor::lista(), Valor::lista()})}})
            conjunto->setAtributoPropio(n, v);
        auto& k = conjunto->calculos;
        k.UcasoBase = 0.4567;
        k.UcasoBase_justificacion = "<br/>U base";
        k.UcasoMejorado = Valor::lista({0.28149, 152.37});
        k.UcasoMejorado_justificacion = "<br/>U mejorado";
        k.listadoRehabilitados_justificacion = "<br/> Fachada: 10.0 m², U 0.30 W/m²K";
        k.cambiosACS = Valor::lista({Valor::lista(), Valor::lista()});
        k.cambiosCal = Valor::lista({Valor::lista(), Valor::lista()});
        k.cambiosACSCal = Valor::lista({Valor::lista(), Valor::lista()});
        actuacion->set("conjunto", Valor(conjunto));
    }

    // A sheet of class T linked to the action, not yet computed.
    template <class T>
    std::shared_ptr<T> ficha() {
        auto f = T::crear();
        f->set("actuacion", Valor(actuacion));
        return f;
    }

    std::shared_ptr<puente::Resultados> resultadosBase() const { return proyecto->getObjeto<puente::Resultados>("resultados"); }
    std::shared_ptr<puente::Resultados> resultadosConjunto() const { return conjunto->getObjeto<puente::Resultados>("resultados"); }

    // A host measure of the given kind with its four change flags.
    static Valor medida(const std::string& clase, bool termicasOIlum = false, bool caldera = false, bool solar = false,
                        bool iluminacion = false) {
        auto m = orm::crear<puente::MedidaVadro>();
        m->establecerNombreClase(clase);
        m->setAtributoPropio("hay_cambios_instalacionesTermicas_o_iluminacion", termicasOIlum);
        m->setAtributoPropio("hay_cambio_caldera_por_BdC", caldera);
        m->setAtributoPropio("hay_cambios_instalaciones_SolarTermicaACS", solar);
        m->setAtributoPropio("hay_cambios_instalaciones_iluminacion", iluminacion);
        return Valor(m);
    }
};

// The codes of the action's sheets, in order.
inline std::vector<std::string> codigos(const caes::Actuacion& a) {
    std::vector<std::string> r;
    for (const auto& f : a.fichas()) r.push_back(f->getTexto("codigo"));
    return r;
}

inline const orm::Tabla& mapa(const Valor& v) { return *v.comoMapa(); }

}  // namespace pruebasCaes
