// The action of a saving certificate and the selection of the sheets that apply.

#include "Tarvo/librerias/puenteAnfitrion/caes/interno.h"

#include <algorithm>
#include <vector>

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

namespace {

// ---------------------------------------------------------------------------------------------
// The instant the module was loaded: the default of the action's two dates.

std::string instanteActual() {
    // Local time, not UTC. localtime_r fills the caller's own structure instead of a shared one.
    // The text takes 19 characters plus the terminator for a four-digit year, well within the 32
    // of the buffer.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &local);
    return texto;
}
const std::string kCargaInicio = instanteActual();
const std::string kCargaFin = instanteActual();

// ---------------------------------------------------------------------------------------------
// Arithmetic of the stored savings (numbers of either kind, and the refused sheet's texts).

Valor sumar(const Valor& a, const Valor& b) {
    // Both operands are checked before any arithmetic, so a text raises ErrorTipo instead of
    // counting as zero. Two whole numbers give a whole number; one decimal operand is enough to
    // make the result decimal: 2 + 3 = 5, but 2 + 0.5 = 2.5.
    if (!a.esNumero() || !b.esNumero()) throw orm::ErrorTipo("No se pueden sumar " + orm::textoDe(a) + " y " + orm::textoDe(b));
    if (!a.esDecimal() && !b.esDecimal()) return Valor(static_cast<long long>(a.numero()) + static_cast<long long>(b.numero()));
    return Valor(a.numero() + b.numero());
}

}  // namespace

// =============================================================================================
// The action.

orm::Clase& Actuacion::meta() {
    using A = Actuacion;
    // The static reference makes the declaration run once, at the first call; later calls return
    // the same descriptor. Operations that compute without a result return an empty Valor, because
    // the table expects a value from each.
    static orm::Clase& c =
        orm::Clase::declarar<A>("Actuacion", kModulo)
            .registro()
            .campo("conjunto", orm::OneToOneField::crear({{"model", puente::ConjuntoMedidaMejora::meta()}, {"related_name", "actuacion"}}))
            // Never-set dates read as the load instant, a text "YYYY-MM-DD hh:mm:ss" (so their check says they are no date).
            .campo("fechaInicio", orm::DateField::crear({{"verbose_name", "Fecha inicio de la actuación"}, {"default", kCargaInicio}}))
            .campo("fechaFin", orm::DateField::crear({{"verbose_name", "Fecha realización"}, {"default", kCargaFin}}))
            .campo("idEnServidor", decimal("Id con el que se ha creado en el servidor. Si no se ha creado da False", Valor()))
            .calculado("existeIntermediario", calculado<A>([](const A& a) { return Valor(a.existeIntermediario()); }))
            .calculado("ahorroEnergetico", calculado<A>([](const A& a) { return a.ahorroEnergetico(); }))
            .calculado("ahorroEconomico", calculado<A>([](const A& a) { return a.ahorroEconomico(); }))
            .operacion("get_dict_datos", operacion<A>([](A& a) { return a.get_dict_datos(); }))
            .operacion("calculo", operacion<A>([](A& a) { a.calculo(); return Valor(); }))
            .operacion("calculoResidencial", operacion<A>([](A& a) { a.calculoResidencial(); return Valor(); }))
            .operacion("calculoTerciario", operacion<A>([](A& a) { a.calculoTerciario(); return Valor(); }));
    return c;
}

std::vector<std::shared_ptr<Ficha>> Actuacion::fichas() const { return listaDe<Ficha>("fichas"); }

// Goes from the action to its set of measures and from there to the project. The path is walked
// again at each call, so a change of set or project is seen at once.
orm::RefObjeto proyectoDe(const Actuacion& a) {
    return obj(obj(a.get("conjunto"), "conjunto")->get("proyecto"), "proyecto");
}

namespace {

// Sum of one value over the sheets, leaving out the markers of a refused sheet.
Valor sumaFichas(const Actuacion& a, const char* nombre, std::initializer_list<const char*> fuera) {
    // An action without the "fichas" attribute gives a decimal 0.0, while one with an empty list
    // gives the whole 0 below. Starting from a whole zero keeps the sum whole as long as every
    // sheet holds whole numbers.
    if (!a.tieneAtributo("fichas")) return Valor(0.0);
    Valor suma(0);
    for (const auto& f : a.fichas()) {
        Valor v = f->get(nombre);
        bool excluido = false;
        // Only the exact texts in fuera are skipped. Any other value goes on to sumar, which
        // throws if it is not a number, so an unexpected text stops the sum instead of being lost.
        for (const char* t : fuera) excluido = excluido || (v.esTexto() && v.comoTexto() == t);
        if (!excluido) suma = sumar(suma, v);
    }
    return suma;
}

// A text is returned as it stands, which covers the load instant used as default, already with its
// time. A date gets midnight added. Anything else, such as an empty value, throws.
std::string fechaHora(const Valor& v) {
    if (v.esTexto()) return v.comoTexto();
    if (v.esFecha()) return orm::textoDe(v) + " 00:00:00";
    throw orm::ErrorTipo("La fecha " + orm::textoDe(v) + " no se puede escribir");
}
}  // namespace

bool Actuacion::existeIntermediario() const {
    auto interior = obj(proyectoDe(*this)->get("proyecto"), "proyecto");
    // Only a missing attribute means that there is no intermediary; other errors leave the
    // function. An attribute that exists but is empty also gives false, through the last line.
    try {
        interior->get("datosIntermediario");
    } catch (const orm::ErrorAtributo&) {
        return false;
    }
    return !interior->get("datosIntermediario").esNada();
}

// The energy sum skips only "-", while the economic one also skips the empty text. An empty text
// among the energy savings therefore reaches sumar.
Valor Actuacion::ahorroEnergetico() const { return sumaFichas(*this, "ahorroEnergetico", {"-"}); }
Valor Actuacion::ahorroEconomico() const { return sumaFichas(*this, "ahorroEconomico", {"-", ""}); }

Valor Actuacion::get_dict_datos() const {
    auto P = [this] { return proyectoDe(*this); };
    auto D = [&] { return obj(P()->get("datosAdministrativos"), "datosAdministrativos"); };
    // The first cadastral reference represents the whole project. The check comes before the map
    // is built, so an empty list gives a clear error and referencias[0] is always valid.
    auto referencias = elementos(D()->get("listadoReferenciasCatastrales"), "listadoReferenciasCatastrales");
    if (referencias.empty()) throw orm::ErrorIndice("El proyecto no tiene ninguna referencia catastral");
    Valor m = Valor::mapa({{"nombre", D()->get("nombre")}, {"referenciaCatastral", referencias[0]}});
    for (const char* k : {"nombreVia", "numeroVia", "escalera", "planta", "puerta", "codigoPostal"}) m.comoMapa()->poner(k, D()->get(k));
    m.comoMapa()->poner("provincia", P()->get("provincia"));
    m.comoMapa()->poner("localidad", P()->get("localidad"));
    m.comoMapa()->poner("utmX", 1);
    m.comoMapa()->poner("utmY", 1);
    m.comoMapa()->poner("utmUso", 30);
    m.comoMapa()->poner("zonaClimatica", P()->get("HE1"));
    m.comoMapa()->poner("fechaInicio", fechaHora(get("fechaInicio")));
    // The end date goes out under the key "fecha", not under its field name, whereas "fechaInicio"
    // keeps its own. Renaming either key changes what readers of this map find.
    m.comoMapa()->poner("fecha", fechaHora(get("fechaFin")));
    return m;
}

// ---------------------------------------------------------------------------------------------
// Sheet selection.

namespace {
// What the choice of sheets needs to know about a set of measures. Every flag starts false, so a
// kind of measure that is not found counts as absent.
struct LecturaConjunto {
    bool estaEnCanarias = false;
    bool aislamiento = false;
    bool hueco = false;
    bool instalaciones = false;
    bool termicasOIluminacion = false;
    bool calderaPorBdC = false;
    bool solarTermicaACS = false;
    bool iluminacion = false;
};

// Reduces two kinds of set to the same flags. A set for the complete building answers for itself
// through its own attributes; for the others the list of measures is walked and each one is
// classified by class name.
LecturaConjunto leerConjunto(const Actuacion& a, bool residencial) {
    auto c = obj(a.get("conjunto"), "conjunto");
    LecturaConjunto l;
    l.estaEnCanarias = verdadero(proyectoDe(a)->get("estaEnCanarias"));
    if (nombreClaseDe(*c) == "ConjuntoMedidaMejoraEdificioCompleto") {
        l.aislamiento = verdadero(c->get("esMejoraAislamiento"));
        l.hueco = verdadero(c->get("esMejoraHuecos"));
        l.termicasOIluminacion = verdadero(c->get("esMejoraInstalacionesTermicas"));
        l.calderaPorBdC = verdadero(c->get("hay_cambio_caldera_por_BdC"));
        l.solarTermicaACS = verdadero(c->get("hay_cambios_instalaciones_SolarTermicaACS"));
        l.iluminacion = verdadero(c->get("hay_cambios_instalaciones_iluminacion"));
        l.instalaciones = l.termicasOIluminacion || l.calderaPorBdC || l.solarTermicaACS || l.iluminacion;
        return l;
    }
    Valor medidas = Valor::lista();
    if (!residencial) {
        medidas = c->get("medidas");
    } else {
        // A residential set may lack "medidas" and is then read as having none. In the tertiary
        // case above, the same error reaches the caller.
        try {
            if (c->tiene("medidas")) medidas = c->get("medidas");
        } catch (const orm::ErrorAtributo&) {
        }
    }
    for (const Valor& v : elementos(medidas, "medidas")) {
        auto m = obj(v, "medida");
        std::string clase = nombreClaseDe(*m);
        if (clase == "MedidaMejoraAislamiento") l.aislamiento = true;
        if (clase == "MedidaMejoraHueco") l.hueco = true;
        if (clase == "MedidaMejoraInstalaciones") {
            l.instalaciones = true;
            l.termicasOIluminacion = verdadero(m->get("hay_cambios_instalacionesTermicas_o_iluminacion"));
            l.calderaPorBdC = verdadero(m->get("hay_cambio_caldera_por_BdC"));
            l.solarTermicaACS = verdadero(m->get("hay_cambios_instalaciones_SolarTermicaACS"));
            l.iluminacion = verdadero(m->get("hay_cambios_instalaciones_iluminacion"));
        }
    }
    return l;
}

// Both calculations ask for this only after the installations branch has returned, so the
// percentage is not needed when the set includes installations.
double porcentajeRehabilitado(const Actuacion& a) {
    return obj(a.get("conjunto"), "conjunto")->get("porcentaje_envolvente_rehabilitada").numero();
}

// The sheet classes that one calculation found to apply.
using Aplicadas = std::vector<const orm::Clase*>;

// Creates, attaches and computes a sheet of class T; a sheet of that class the action already holds is
// computed again instead, and stays accepted only while it is what the server accepted. A sheet accepted
// with no record of what was sent stays as it was.
template <class T>
void anadirFicha(Actuacion& a, Aplicadas& aplicadas) {
    // Noted before anything else, so that retirarFichasQueNoAplican keeps the class even when the
    // function returns early below.
    aplicadas.push_back(&T::meta());
    for (const auto& f : a.fichas())
        if (&f->clase() == &T::meta()) {
            if (f->aceptadaPorServidor() && !f->conRegistroDeEnvio()) return;
            f->reiniciarCalculo();
            f->get_parametros_calculo();
            // Must follow the recalculation, since the acceptance is judged against the new
            // values.
            f->olvidarAceptacionSiCambio(a);
            return;
        }
    auto f = T::crear();
    // shared_from_this requires the action to be owned by a shared_ptr already; one created on the
    // stack would throw here. The link is set before the parameters are computed.
    f->set("actuacion", Valor(a.shared_from_this()));
    f->get_parametros_calculo();
}

// Sheets of a class the calculation no longer chose, and that the server never accepted, leave the action
// with their rows and documents; accepted ones stay as they were sent.
void retirarFichasQueNoAplican(Actuacion& a, const Aplicadas& aplicadas) {
    // fichas() returns a vector by value, so deleting sheets inside the loop does not disturb the
    // iteration, and the shared pointers keep each sheet alive until its turn ends.
    for (const auto& f : a.fichas()) {
        if (f->aceptadaPorServidor() || std::find(aplicadas.begin(), aplicadas.end(), &f->clase()) != aplicadas.end())
            continue;
        f->reiniciarCalculo();
        // The documents go before the sheet they are listed from, while that list can still be
        // read.
        for (const auto& d : f->listaDe<Documento>("documentos")) d->delete_();
        f->delete_();
    }
}

void calculoResidencial(Actuacion& a, Aplicadas& aplicadas);
void calculoTerciario(Actuacion& a, Aplicadas& aplicadas);
}  // namespace

void Actuacion::calculo() {
    // Only the exact text "Residencial" leads to the residential rules. Any other programme, an
    // empty or non-text value included, is calculated as tertiary.
    Valor programa = proyectoDe(*this)->get("programa");
    if (programa.esTexto() && programa.comoTexto() == "Residencial") calculoResidencial();
    else calculoTerciario();
}

void Actuacion::calculoResidencial() {
    Aplicadas aplicadas;
    // The qualified name is necessary: inside the member, the plain name finds the member itself
    // and hides the free function. Sheets are withdrawn only after the choice is complete, so an
    // exception during the calculation removes none.
    caes::models::calculoResidencial(*this, aplicadas);
    retirarFichasQueNoAplican(*this, aplicadas);
}

void Actuacion::calculoTerciario() {
    Aplicadas aplicadas;
    caes::models::calculoTerciario(*this, aplicadas);
    retirarFichasQueNoAplican(*this, aplicadas);
}

namespace {
void calculoResidencial(Actuacion& a, Aplicadas& aplicadas) {
    LecturaConjunto l = leerConjunto(a, true);
    if (l.instalaciones) {
        // Envelope work together with thermal installations or lighting is covered by this single
        // sheet. The return prevents the separate sheets below from being added for the same work.
        if ((l.aislamiento || l.hueco) && l.termicasOIluminacion) {
            anadirFicha<Ficha_Res080_envolvente_rehabilitacionProfunda>(a, aplicadas);
            return;
        }
        // Three independent tests: a set with a heat pump and solar thermal gets two sheets.
        // Envelope work gets none of its own in this branch.
        if (l.calderaPorBdC) anadirFicha<Ficha_Res060_instalacion_bombaDeCalor>(a, aplicadas);
        if (l.solarTermicaACS) anadirFicha<Ficha_Res030_instalacion_solarTermica>(a, aplicadas);
        if (l.iluminacion) anadirFicha<Ficha_Ter030_instalacion_luminariasLED>(a, aplicadas);
        return;
    }
    // Exactly 25 belongs to this side. Insulation takes precedence over openings: a set with both
    // gets only the insulation sheet, 020 or 021 in the Canary Islands.
    if (porcentajeRehabilitado(a) <= 25.0) {
        if (l.aislamiento) {
            if (l.estaEnCanarias) anadirFicha<Ficha_Res021_envolvente_reformaMenos25>(a, aplicadas);
            else anadirFicha<Ficha_Res020_envolvente_reformaMenos25>(a, aplicadas);
        } else if (l.hueco) {
            if (l.estaEnCanarias) anadirFicha<Ficha_Res071_envolvente_renovacionHuecos>(a, aplicadas);
            else anadirFicha<Ficha_Res070_envolvente_renovacionHuecos>(a, aplicadas);
        }
    } else if (porcentajeRehabilitado(a) > 25.0) {
        // Above 25 the percentage alone decides, without looking at the insulation and openings
        // flags.
        if (l.estaEnCanarias) anadirFicha<Ficha_Res011_envolvente_reformaMas25>(a, aplicadas);
        else anadirFicha<Ficha_Res010_envolvente_reformaMas25>(a, aplicadas);
    }
}

void calculoTerciario(Actuacion& a, Aplicadas& aplicadas) {
    LecturaConjunto l = leerConjunto(a, false);
    if (l.instalaciones) {
        // At most one sheet comes out of this branch. Unlike the residential rule, any
        // installation measure is enough beside envelope work, and lighting counts only when there
        // is none.
        if (l.aislamiento || l.hueco) anadirFicha<Ficha_Ter080_envolvente_rehabilitacionProfunda>(a, aplicadas);
        else if (l.iluminacion) anadirFicha<Ficha_Ter030_instalacion_luminariasLED>(a, aplicadas);
        return;
    }
    if (porcentajeRehabilitado(a) <= 25.0) {
        // These are two separate tests, not alternatives as in the residential case: with 20 %
        // rehabilitated, a set with openings and insulation gets both sheets, 060 and 020, or 061
        // and 021 in the Canary Islands.
        if (l.hueco) {
            if (l.estaEnCanarias) anadirFicha<Ficha_Ter061_envolvente_renovacionHuecos>(a, aplicadas);
            else anadirFicha<Ficha_Ter060_envolvente_renovacionHuecos>(a, aplicadas);
        }
        if (l.aislamiento) {
            if (l.estaEnCanarias) anadirFicha<Ficha_Ter021_envolvente_reformaMenos25>(a, aplicadas);
            else anadirFicha<Ficha_Ter020_envolvente_reformaMenos25>(a, aplicadas);
        }
    } else if (porcentajeRehabilitado(a) > 25.0) {
        if (l.estaEnCanarias) anadirFicha<Ficha_Ter011_envolvente_reformaMas25>(a, aplicadas);
        else anadirFicha<Ficha_Ter010_envolvente_reformaMas25>(a, aplicadas);
    }
}
}  // namespace

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
