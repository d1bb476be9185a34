/*
 * Turns the open VADRO3 document into model objects and hands extra-information records back to
 * the application. The base-case import fills a project with results, equipment, envelope and
 * prices; the import of improvement sets reads that project's installations again, so it expects
 * the base case to be in place. Each set is resolved against the base lists and shares base
 * objects where an entry is an exact copy. Comparison figures come from the document when it gives
 * them and are computed otherwise, the equipment changes not before they are first read. The
 * meta() functions register each type with the object model, along with the operations it can call
 * by name.
 */
#include "plataforma/puenteAnfitrion/models.h"

#include <algorithm>
#include <new>
#include <set>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "Tarvo/librerias/numeros.h"
#include "plataforma/vadro/aplicacion.h"

namespace Tarvo::librerias::puenteAnfitrion::models {

namespace {

using orm::Valor;
using rapidjson::Value;
namespace numeros = Tarvo::librerias::numeros;

// ---------------------------------------------------------------------------------------------
// From the document's JSON to values of the object model (integers stay integers, decimals decimals).

Valor aValor(const Value& v) { return orm::valorDeJson(v); }

Valor nuevaLista() { return Valor::lista(); }

// Compares by address and position, not by value: two objects with equal attributes still differ
// here, and so do the same objects in another order. Two empty lists match.
template <class T>
bool mismosObjetos(const std::vector<Valor>& lista, const std::vector<std::shared_ptr<T>>& objetos) {
    if (lista.size() != objetos.size()) return false;
    for (std::size_t k = 0; k < lista.size(); ++k)
        if (!lista[k].esObjeto() || lista[k].comoObjeto().get() != objetos[k].get()) return false;
    return true;
}

// A list of the objects, in order. The bridge's lists are read and never changed in place, so a list that
// would hold just the objects of `comun`, in its order, is `comun` itself.
template <class T>
Valor listaValor(const std::vector<std::shared_ptr<T>>& objetos, const std::optional<Valor>& comun = std::nullopt) {
    // An absent `comun`, or one that holds something other than a list, falls through to a new
    // list.
    if (comun && comun->esLista() && mismosObjetos(*comun->comoLista(), objetos)) return *comun;
    Valor l = nuevaLista();
    auto& elementos = *l.comoLista();
    elementos.reserve(objetos.size());
    for (const auto& o : objetos) elementos.emplace_back(o);
    return l;
}

// Null stands for both a missing key and a value that is not an object, which FindMember could not
// search. A key present with JSON null gives a real pointer to that null; the handling of
// proyectoMejorado and datosIntermediario depends on telling the two apart.
const Value* miembro(const Value& objeto, const char* clave) {
    if (!objeto.IsObject()) return nullptr;
    auto it = objeto.FindMember(clave);
    return it == objeto.MemberEnd() ? nullptr : &it->value;
}

// These keys tell what an entry is or which base entry it builds on, so copiar keeps them out of
// the attributes. The kind reaches the object through establecerNombreClase instead.
bool esReferencia(const std::string& clave) { return clave == "clase" || clave == "igualQue" || clave == "basadaEn"; }

// Copies the members of `entrada` into the object's own table, skipping `excluidas`; answers the names.
std::vector<std::string> copiar(orm::Objeto& o, const Value& entrada, const std::set<std::string>& excluidas = {}) {
    std::vector<std::string> nombres;
    // `entrada` has to be a JSON object, as GetObject requires; objetoDesde tests for that before
    // it calls.
    for (const auto& m : entrada.GetObject()) {
        std::string clave(m.name.GetString(), m.name.GetStringLength());
        if (esReferencia(clave) || excluidas.count(clave)) continue;
        // Writing over a member set earlier is what lets desdeEntrada lay an entry's own values on
        // top of its base's.
        o.setAtributoPropio(clave, aValor(m.value));
        nombres.push_back(clave);
    }
    return nombres;
}

// A resolved entry: the base's attributes replaced by its own; the kind from its own "clase", else the base's.
template <class T>
std::shared_ptr<T> desdeEntrada(const vadro::EntradaResuelta& e, std::vector<std::string>* nombres = nullptr) {
    auto o = orm::crear<T>();
    std::vector<std::string> vistos;
    std::string clase;
    // The base goes first so that the entry's own values overwrite it. A base {nombre: "A", U: 2}
    // with an own part {U: 1} ends as nombre "A" and U 1, and `vistos` holds nombre and U once
    // each. Either part may be null.
    for (const Value* parte : {e.base, e.propio}) {
        if (!parte) continue;
        if (const Value* c = miembro(*parte, "clase"); c && c->IsString()) clase = c->GetString();
        for (auto& n : copiar(*o, *parte))
            if (std::find(vistos.begin(), vistos.end(), n) == vistos.end()) vistos.push_back(n);
    }
    // With no "clase" text in either part, no name is set here and nombreClase() can fall back to
    // that of the registered class.
    if (!clase.empty()) o->establecerNombreClase(clase);
    if (nombres) *nombres = std::move(vistos);
    return o;
}

// The names that came from the document are noted apart from the attributes because igualA
// compares just those. An attribute that code adds later without noting it does not affect
// equality.
std::shared_ptr<Instalacion> instalacionDesde(const vadro::EntradaResuelta& e, const std::shared_ptr<Proyecto>& p) {
    std::vector<std::string> nombres;
    auto i = desdeEntrada<Instalacion>(e, &nombres);
    for (const auto& n : nombres) i->anotarAtributoDocumento(n);
    i->establecerProyecto(p);
    return i;
}

// The cast yields null both when no application exists and when it is of another kind, so callers
// get a usable reference or an exception. The application stays owned by the host.
vadro::Aplicacion& aplicacionEnMarcha() {
    auto* app = dynamic_cast<vadro::Aplicacion*>(anfitrion::application());
    if (!app) throw std::runtime_error("no hay ninguna aplicación VADRO3 en marcha");
    return *app;
}

// The stored import failure is tested before the document, so its message reaches the caller even
// if a document is also there. The reference belongs to the application and must not be kept
// beyond the life of that document.
const vadro::Documento& documentoAbierto() {
    vadro::Aplicacion& app = aplicacionEnMarcha();
    if (app.falloImportacion) throw std::runtime_error(*app.falloImportacion);
    const vadro::Documento* d = app.documento();
    if (!d) throw std::runtime_error("no hay ningún proyecto abierto en VADRO3");
    return *d;
}

// ---------------------------------------------------------------------------------------------
// Results, prices and the envelope.

std::shared_ptr<Resultados> resultadosDesde(const Value* r) {
    // A null `r` gives a complete object whose figures are all zero. Copying the document's
    // members first lets each later step fill just what they leave out.
    auto res = orm::crear<Resultados>();
    if (r)
        for (const auto& m : r->GetObject())
            res->setAtributoPropio(std::string(m.name.GetString(), m.name.GetStringLength()), aValor(m.value));
    // Runs over 8 fuels and 8 groups, 64 names such as enFinalACS_GasNatural. A name the document
    // lacks is created with 0.0, so later readers find every combination.
    double total = 0.0;
    Valor dicc = Valor::mapa();
    for (const auto& c : Resultados::combustibles()) {
        bool usado = false;
        for (const auto& g : Resultados::grupos()) {
            std::string nombre = "enFinal" + g + "_" + c;
            if (!res->tieneAtributo(nombre)) res->setAtributoPropio(nombre, Valor(0.0));
            double v = res->getDecimal(nombre);
            total += v;
            // Each figure is tested by itself, not their sum: 5 in one group and -5 in another add
            // up to zero, yet the fuel still counts as used.
            usado = usado || v != 0.0;
        }
        if (usado) dicc.comoMapa()->poner(c, Valor(c));
    }
    for (const char* n : {"ddaNetaCal", "ddaNetaRef", "ddaNetaACS", "ddaBrutaACS", "ddaBrutaCal", "ddaBrutaRef"})
        if (!res->tieneAtributo(n)) res->setAtributoPropio(n, Valor(0.0));
    // A total given by the document is kept even where it differs from the sum worked out above.
    if (!res->tieneAtributo("enFinal")) res->setAtributoPropio("enFinal", Valor(total));
    if (!res->tieneAtributo("diccNombresCombustibles")) res->setAtributoPropio("diccNombresCombustibles", dicc);
    return res;
}

// The pointers are shared so that a set's envelope can hold the very objects of the base envelope
// for the elements it leaves alone.
struct Envolvente {
    std::vector<std::shared_ptr<ElementoOpaco>> opacos;
    std::vector<std::shared_ptr<Hueco>> huecos;
    std::vector<std::shared_ptr<PuenteTermico>> puentes;
};

// The base case's lists, indexed by name once for all the sets of a document.
struct IndicesBase {
    // The document has to outlive the indices: entries resolved from them carry pointers to its
    // JSON values, which `elementos` turns into positions and conjuntoDesde uses as look-up keys.
    explicit IndicesBase(const vadro::Documento& d)
        : instalaciones(d.instalaciones()),
          cerramientos(vadro::listaEnvolvente(d.envolvente(), "cerramientos")),
          huecos(vadro::listaEnvolvente(d.envolvente(), "huecos")),
          puentes(vadro::listaEnvolvente(d.envolvente(), "puentesTermicos")) {}
    vadro::IndiceBase instalaciones, cerramientos, huecos, puentes;
};

// `comunes`: the objects made from the base list, one for each of its entries, which stand for the copies
// of a base entry as it is (envelope elements are read, never changed).
template <class T>
std::vector<std::shared_ptr<T>> elementos(const Value* envConjunto, const vadro::IndiceBase& base, const char* clave,
                                          bool esConjunto, const std::vector<std::shared_ptr<T>>* comunes) {
    std::vector<std::shared_ptr<T>> r;
    // The base case passes a null list, and so does a set without this key; resolver then answers
    // with the base's own entries.
    const Value* lista = esConjunto ? (envConjunto ? miembro(*envConjunto, clave) : nullptr) : nullptr;
    // Sharing relies on `comunes` having one object for each base entry, in the same order. When
    // the sizes differ the positions can't be relied on, and each element gets an object of its
    // own.
    const bool conComunes = comunes && base.lista().IsArray() && comunes->size() == base.lista().Size();
    for (const auto& e : vadro::Documento::resolver(lista, base)) {
        if (conComunes && e.copiaExacta()) {
            // The entry's base pointer lies inside the base array, so subtracting Begin() gives
            // its position: an entry at Begin() + 2 takes (*comunes)[2].
            r.push_back((*comunes)[static_cast<std::size_t>(e.base - base.lista().Begin())]);
            continue;
        }
        r.push_back(desdeEntrada<T>(e));
    }
    return r;
}

Envolvente envolventeDesde(const Value* envConjunto, const IndicesBase& base, bool esConjunto,
                           const Envolvente* comun = nullptr) {
    // Without `comun` all the elements are new objects. The base envelope is made that way once
    // and then passed as `comun` for each set.
    return {elementos<ElementoOpaco>(envConjunto, base.cerramientos, "cerramientos", esConjunto, comun ? &comun->opacos : nullptr),
            elementos<Hueco>(envConjunto, base.huecos, "huecos", esConjunto, comun ? &comun->huecos : nullptr),
            elementos<PuenteTermico>(envConjunto, base.puentes, "puentesTermicos", esConjunto, comun ? &comun->puentes : nullptr)};
}

// Thermal bridges are measured by length, so they add no area here although they do add to the
// heat loss in `transmitancia`. The result divides both K and the renovated percentage.
double superficieEnvolvente(const Envolvente& e) {
    double s = 0.0;
    for (const auto& o : e.opacos) s += o->getDecimal("superficie");
    for (const auto& h : e.huecos) s += h->getDecimal("superficie");
    return s;
}

// The two terms are kept apart because justificacionK prints them beside the quotient. An envelope
// with no area gives a K of 0 in place of a division by zero.
struct TransmitanciaMedia {
    double numerador = 0.0;    // W/K
    double denominador = 0.0;  // m²
    double K() const { return denominador > 0.0 ? numerador / denominador : 0.0; }
};

// With a 100 m² wall of U 0.5, a 20 m² window of Uhueco 2 and a 30 m bridge of fi 0.1, the
// numerator is 50 + 40 + 3 = 93 W/K. The denominator is 120 m², so K is 0.775.
TransmitanciaMedia transmitancia(const Envolvente& e) {
    TransmitanciaMedia t;
    for (const auto& o : e.opacos) t.numerador += o->getDecimal("superficie") * o->getDecimal("U");
    for (const auto& h : e.huecos) t.numerador += h->getDecimal("superficie") * h->getDecimal("Uhueco");
    for (const auto& p : e.puentes) t.numerador += p->getDecimal("longitud") * p->getDecimal("fi");
    t.denominador = superficieEnvolvente(e);
    return t;
}

// The escapes are UTF-8 bytes for the Greek letters, the dot and the superscript. The literal is
// split before each "A" because that letter is a hexadecimal digit and would otherwise be read as
// part of the escape; "L" needs no split.
std::string justificacionK(const TransmitanciaMedia& t) {
    return "<br/>K = (\xCE\xA3" "A\xC2\xB7U + \xCE\xA3L\xC2\xB7\xCF\x88) / \xCE\xA3" "A = " + numeros::fijoRedondeado(t.numerador, 1) +
           " W/K / " + numeros::fijoRedondeado(t.denominador, 1) + " m\xC2\xB2 = " + numeros::fijoRedondeado(t.K(), 3) +
           " W/m\xC2\xB2K";
}

// The break comes at the start of the line, so callers can append one element after another
// without a separator, and no elements give an empty text.
std::string lineaElemento(const std::string& nombre, double area, double U) {
    return "<br/> " + nombre + ": " + numeros::fijoRedondeado(area, 1) + " m\xC2\xB2, U " + numeros::fijoRedondeado(U, 2) +
           " W/m\xC2\xB2K";
}

// Looks for the fragment anywhere in the kind's name, with case respected. The name is the one set
// from the document's "clase" if there was one, so the document decides what counts as lighting.
bool esIluminacion(const Instalacion& i) { return i.nombreClase().find("Ilumina") != std::string::npos; }

// A lighting installation without potenciaReal adds nothing, and a list without lighting gives 0.
// Callers use the sum just where the document brings no figure of its own.
double potenciaIluminacion(const std::vector<std::shared_ptr<Instalacion>>& instalaciones) {
    double w = 0.0;
    for (const auto& i : instalaciones)
        if (esIluminacion(*i) && i->tieneAtributo("potenciaReal")) w += i->getDecimal("potenciaReal");
    return w;
}

// Unlike esIluminacion this needs the whole name to match. Keeping the order of the input matters:
// listaValor can share the host's list just when the same objects stand in the same places.
std::vector<std::shared_ptr<Instalacion>> contribuciones(const std::vector<std::shared_ptr<Instalacion>>& instalaciones) {
    std::vector<std::shared_ptr<Instalacion>> r;
    for (const auto& i : instalaciones)
        if (i->nombreClase() == "ContribucionEnergetica") r.push_back(i);
    return r;
}

// The envelope, lists and computed members shared by the host project and a set's improved project.
void ponerEnvolvente(Proyecto& p, const Envolvente& e, const Value* proyectoDoc) {
    p.setAtributoPropio("huecos", listaValor(e.huecos));
    p.setAtributoPropio("cerramientos", listaValor(e.opacos));
    p.setAtributoPropio("puentesTermicos", listaValor(e.puentes));
    // For the host project the document's members are already copied by now, so a figure given
    // there stays and the computed one is a fallback.
    if (!p.tieneAtributo("superficieEnvolvente")) p.setAtributoPropio("superficieEnvolvente", Valor(superficieEnvolvente(e)));
    TransmitanciaMedia t = transmitancia(e);
    // The host project passes its document object, so a stored K or text wins. A set's improved
    // project passes null and has both computed from its own envelope. The two are chosen
    // separately: a stored K can stand beside a computed text.
    const Value* k = proyectoDoc ? miembro(*proyectoDoc, "getCTE2020_HE1_K") : nullptr;
    const Value* kj = proyectoDoc ? miembro(*proyectoDoc, "getCTE2020_HE1_K_justificacion") : nullptr;
    p.calculos.K = k ? aValor(*k) : Valor(t.K());
    p.calculos.K_justificacion = kj ? aValor(*kj) : Valor(justificacionK(t));
}

// `base`, for a set's improved project: the host project, whose list of contributions it shares when it has
// the same ones.
void ponerInstalaciones(Proyecto& p, const Valor& lista, const std::vector<std::shared_ptr<Instalacion>>& instalaciones,
                        const Proyecto* base = nullptr) {
    p.setAtributoPropio("instalaciones", lista);
    // An absent `base` leaves listaValor nothing to compare with, so the host project gets a new
    // list of its own.
    p.setAtributoPropio("contribucionesEnergeticas",
                        listaValor(contribuciones(instalaciones),
                                   base ? base->atributoPropio("contribucionesEnergeticas") : std::nullopt));
    if (!p.tieneAtributo("potenciaInstaladaIluminacion"))
        p.setAtributoPropio("potenciaInstaladaIluminacion", Valor(potenciaIluminacion(instalaciones)));
}

// Does not return null: a missing, null or non-object value gives an object with nothing copied
// into it. Unlike desdeEntrada it does not look at "clase", so the object keeps the kind of its
// C++ type.
template <class T>
std::shared_ptr<T> objetoDesde(const Value* v, const std::set<std::string>& excluidas = {}) {
    auto o = orm::crear<T>();
    if (v && v->IsObject()) copiar(*o, *v, excluidas);
    return o;
}

// ---------------------------------------------------------------------------------------------
// What an improvement set changes in the envelope and the equipment.

template <class T>
std::shared_ptr<T> porNombre(const std::vector<std::shared_ptr<T>>& lista, const Valor& nombre) {
    // The first match wins, so a second element with the same name is never reached. An element
    // without a name is passed over before get() is tried on it.
    for (const auto& e : lista)
        if (e->tieneAtributo("nombre") && e->get("nombre") == nombre) return e;
    return nullptr;
}

// Filled by two calls of compararElementos, one for opaque elements and one for windows. The
// changed base area and `listado` gather both; the U sums and the two line texts are for opaque
// elements alone.
struct Rehabilitacion {
    double areaBaseCambiada = 0.0;      // changed pairs and removed elements (opaque and windows), base area
    double areaOpacaCambiada = 0.0;     // changed opaque pairs: base area
    double sumaUBase = 0.0;             // Σ A·U base of the changed opaque pairs
    double areaOpacaMejorada = 0.0;     // the same pairs, improved area
    double sumaUMejorada = 0.0;
    std::string lineasBase, lineasMejora, listado;
    Valor cerramientos = nuevaLista();
    Valor huecos = nuevaLista();
};

template <class T>
void compararElementos(const std::vector<std::shared_ptr<T>>& base, const std::vector<std::shared_ptr<T>>& mejora,
                       const char* claveU, bool opaco, Rehabilitacion& r) {
    // Absent sides are passed as an empty Valor: U_mejora is empty for a removed element and
    // U_base for an added one.
    auto fila = [](const Valor& nombre, const Valor& area, const Valor& ub, const Valor& um) {
        return Valor::mapa({{"nombre", nombre}, {"Superficie", area}, {"U_base", ub}, {"U_mejora", um}});
    };
    Valor& destino = opaco ? r.cerramientos : r.huecos;
    for (const auto& b : base) {
        auto m = porNombre(mejora, b->get("nombre"));
        double ab = b->getDecimal("superficie");
        double ub = b->getDecimal(claveU);
        // U alone decides whether an element changed: one with a new area and the same U is
        // skipped. The comparison is exact, with no tolerance. Elements shared with the base are
        // the same object and so drop out here.
        if (m && m->getDecimal(claveU) == ub) continue;
        // Added before the branch on `m`, so removed elements count towards the renovated area as
        // well as changed ones.
        r.areaBaseCambiada += ab;
        std::string nombre = b->getTexto("nombre");
        if (!m) {
            destino.comoLista()->push_back(fila(b->get("nombre"), Valor(ab), Valor(ub), Valor()));
            r.listado += lineaElemento(nombre, ab, ub);
            continue;
        }
        double am = m->getDecimal("superficie");
        double um = m->getDecimal(claveU);
        // The row and the listing show the improved area, while the total above took the base
        // area. For an element that grew from 10 to 12 m² the row says 12 and the total rises by
        // 10.
        destino.comoLista()->push_back(fila(b->get("nombre"), Valor(am), Valor(ub), Valor(um)));
        r.listado += lineaElemento(nombre, am, um);
        // Sums of area times U allow a weighted mean later. Walls of 50 m² from U 1.2 to 0.3 and
        // 100 m² from 0.6 to 0.3 give 120 / 150 = 0.8 for the base and 45 / 150 = 0.3 improved.
        if (opaco) {
            r.areaOpacaCambiada += ab;
            r.sumaUBase += ab * ub;
            r.areaOpacaMejorada += am;
            r.sumaUMejorada += am * um;
            r.lineasBase += lineaElemento(nombre, ab, ub);
            r.lineasMejora += lineaElemento(nombre, am, um);
        }
    }
    // Second pass, for elements whose name the base lacks. They get a row and a listing line but
    // enter neither the changed area nor the U sums, having no base side to compare with.
    for (const auto& m : mejora) {
        if (porNombre(base, m->get("nombre"))) continue;
        double am = m->getDecimal("superficie");
        double um = m->getDecimal(claveU);
        destino.comoLista()->push_back(fila(m->get("nombre"), Valor(am), Valor(), Valor(um)));
        r.listado += lineaElemento(m->getTexto("nombre"), am, um);
    }
}

// A missing attribute, or one of another type such as the number 1, counts as a service not given.
bool sirve(const Instalacion& i, const char* servicio) {
    auto v = i.atributoPropio(servicio);
    return v && v->esBool() && v->comoBool();
}

// Lets the rows of cambiosEquipos keep a fixed number of columns: an absent attribute leaves an
// empty place and does not shift the ones after it.
Valor atributoONada(const Instalacion& i, const char* nombre) {
    auto v = i.atributoPropio(nombre);
    return v ? *v : Valor();
}

// A host installation's name as a look-up key (the installations without one share a key of their own).
std::string claveNombre(const Instalacion& i) {
    // Whether there is a name is judged by the names noted from the document, the same ones igualA
    // compares. Installations that could be equal must get the same key, or tieneIgual would miss
    // the match.
    const auto& nombres = i.atributosDocumento();
    if (std::find(nombres.begin(), nombres.end(), "nombre") == nombres.end()) return std::string(1, '\0');
    const auto v = i.atributoPropio("nombre");
    // The prefix keeps a text name "5" apart from a number 5, two values that igualA would not
    // take as equal either.
    return v && v->esTexto() ? "t" + v->comoTexto() : "v" + (v ? orm::textoDe(*v) : std::string());
}

// The services an installation serves, of those the equipment changes list.
enum : unsigned { kServicioACS = 1, kServicioCal = 2 };
// The services are bits, so hot water and heating together give 3, and an installation with
// neither gives 0 and is left out of the changes.
unsigned serviciosDe(const Instalacion& i) {
    return (sirve(i, "servicioACS") ? kServicioACS : 0u) | (sirve(i, "servicioCal") ? kServicioCal : 0u);
}

// The base case's installations, read once for every set: a set's list holds the base's own objects for
// the installations it leaves as they are, so most comparisons are a look-up by address. Each base
// installation's services are read here once, for every set.
struct InstalacionesBase {
    // This list owns the objects; the two maps below hold plain pointers to them, so it must live
    // as long as they do and not lose elements.
    std::vector<std::shared_ptr<Instalacion>> lista;
    std::unordered_map<const Instalacion*, unsigned> servicios;  // every base object, with its services
    std::unordered_map<std::string, std::vector<const Instalacion*>> porNombre;

    // The argument is moved into the member, so the loop has to read `lista`, as the parameter is
    // empty by then.
    explicit InstalacionesBase(std::vector<std::shared_ptr<Instalacion>> instalaciones) : lista(std::move(instalaciones)) {
        for (const auto& i : lista) {
            servicios.emplace(i.get(), serviciosDe(*i));
            porNombre[claveNombre(*i)].push_back(i.get());
        }
    }
};

// The base installation each entry of the document's base list was imported as (for the import only: the
// keys point into the document).
using EntradasBase = std::unordered_map<const Value*, std::shared_ptr<Instalacion>>;

// Pairs entries and objects by position. If the sizes differ the map stays empty, and each set
// then builds its own copies, which tieneIgual can still match through igualA at a higher cost.
EntradasBase entradasBase(const InstalacionesBase& base, const Value& entradas) {
    EntradasBase r;
    if (entradas.IsArray() && entradas.Size() == base.lista.size())
        for (rapidjson::SizeType k = 0; k < entradas.Size(); ++k) r.emplace(&entradas[k], base.lista[k]);
    return r;
}

// One set's installations beside the base's.
struct InstalacionesConjunto {
    // A reference and plain pointers: the base and the set's list must both outlive this object,
    // which cambiosEquipos uses within a single call.
    const InstalacionesBase& base;
    std::vector<const Instalacion*> lista;
    std::unordered_set<const Instalacion*> objetos;
    std::vector<const Instalacion*> propias;  // the set's objects that are not the base's

    InstalacionesConjunto(const InstalacionesBase& b, const orm::Lista& l) : base(b) {
        if (l)
            for (const Valor& v : *l)
                if (auto i = v.comoObjeto<Instalacion>()) lista.push_back(i.get());
        // `lista` keeps the set's order and any repeats, for the output; `objetos` answers whether
        // an address belongs to the set. An address unknown to the base is one the set made for
        // itself.
        for (const Instalacion* i : lista) {
            objetos.insert(i);
            if (!base.servicios.count(i)) propias.push_back(i);
        }
    }

    // Base objects have their services ready from InstalacionesBase, so attributes are read here
    // just for the set's own objects.
    unsigned servicios(const Instalacion& i) const {
        auto it = base.servicios.find(&i);
        return it != base.servicios.end() ? it->second : serviciosDe(i);
    }

    // Whether the other side (the set's list for a base installation, the base for one of the set) holds
    // an installation equal to `i` (Instalacion::igualA).
    bool tieneIgual(const Instalacion& i, bool deLaBase) const {
        // An object held by both sides is equal to itself, so an installation the set left alone
        // ends here without its attributes being compared.
        if (deLaBase ? objetos.count(&i) != 0 : base.servicios.count(&i) != 0) return true;
        auto enElOtroLado = [&](const Instalacion* b) { return deLaBase ? objetos.count(b) != 0 : base.servicios.count(b) != 0; };
        // An equal installation has the same name: the base's of that name on the other side, then the
        // set's own ones.
        if (auto it = base.porNombre.find(claveNombre(i)); it != base.porNombre.end())
            for (const Instalacion* b : it->second)
                if (enElOtroLado(b) && i.igualA(*b)) return true;
        // The name index holds base objects only. When `i` comes from the base, the set's own
        // objects are therefore tried one by one; when `i` comes from the set, the other side is
        // the base and the index has already covered it.
        if (deLaBase)
            for (const Instalacion* o : propias)
                if (i.igualA(*o)) return true;
        return false;
    }
};

// The installations serving hot water, heating, or either, that the set changed: for each, [base list,
// improved list], in one pass over both lists.
struct CambiosEquipos {
    Valor acs = Valor::lista({nuevaLista(), nuevaLista()});
    Valor cal = Valor::lista({nuevaLista(), nuevaLista()});
    Valor acsCal = Valor::lista({nuevaLista(), nuevaLista()});
};

CambiosEquipos cambiosEquipos(const InstalacionesConjunto& c) {
    CambiosEquipos r;
    auto lado = [&](const std::vector<const Instalacion*>& estas, bool deLaBase, std::size_t k) {
        // `k` picks the side inside each pair: 0 for the base list, 1 for the improved one.
        auto poner = [k](Valor& cambios, Valor entrada) { (*(*cambios.comoLista())[k].comoLista()).push_back(std::move(entrada)); };
        for (const Instalacion* i : estas) {
            const unsigned servicios = c.servicios(*i);
            // The cheap test comes first: installations serving neither hot water nor heating are
            // dropped before any search for an equal one.
            if (!servicios || c.tieneIgual(*i, deLaBase)) continue;
            // A function, not a value, so that the hot water and heating lists each receive an
            // entry of their own when an installation serves both.
            auto tres = [&] { return Valor::lista({atributoONada(*i, "nombre"), Valor(i->nombreClase()), atributoONada(*i, "tipo")}); };
            if (servicios & kServicioACS) poner(r.acs, tres());
            if (servicios & kServicioCal) poner(r.cal, tres());
            // Here the kind comes before the name, the reverse of the three-column rows, so
            // readers must not treat the two layouts alike. An installation with both services
            // appears once in this list.
            poner(r.acsCal, Valor::lista({Valor(i->nombreClase()), atributoONada(*i, "nombre"), atributoONada(*i, "combustible"),
                                          atributoONada(*i, "tipo"), atributoONada(*i, "rendimientoACS"),
                                          atributoONada(*i, "rendimientoCal"), atributoONada(*i, "rendimientoRef")}));
        }
    };
    std::vector<const Instalacion*> base;
    for (const auto& i : c.base.lista) base.push_back(i.get());
    // Each side is searched against the other. A boiler whose efficiency the set alters appears
    // twice: with its old values under 0, since the set has no equal, and with its new ones under
    // 1, since the base has none.
    lado(base, true, 0);
    lado(c.lista, false, 1);
    return r;
}

// Presence decides, not content: a key stored with JSON null still takes precedence over the
// computed value. The caller has worked out `calculado` in either case.
Valor guardadoOCalculado(const Value& conjunto, const char* clave, Valor calculado) {
    const Value* v = miembro(conjunto, clave);
    return v ? aValor(*v) : std::move(calculado);
}

// conjuntoDesde handles these keys itself, turning them into objects or placing them in
// `calculos`, so the plain copy has to skip them. get_datos_envolvente_rehabilitados_res080 is not
// among them: it is copied as an attribute and computed when missing.
const std::set<std::string>& clavesConjuntoNoCopiadas() {
    static const std::set<std::string> c = {
        "medidas", "instalaciones", "envolvente", "resultados", "proyectoMejorado",
        "get_UcasoBase", "get_UcasoBase_justificacion", "get_UcasoMejorado", "get_UcasoMejorado_justificacion",
        "get_listado_elementos_envolvente_rehabilitados_justificacion", "get_cambios_equipos_ACS",
        "get_cambios_equipos_Cal", "get_cambios_equipos_ACS_Cal"};
    return c;
}

std::shared_ptr<ConjuntoMedidaMejora> conjuntoDesde(const Value& doc, const std::shared_ptr<Proyecto>& p,
                                                   const IndicesBase& indices, const EntradasBase& entradas,
                                                   const std::shared_ptr<const InstalacionesBase>& instBase,
                                                   const Envolvente& base) {
    auto c = orm::crear<ConjuntoMedidaMejora>();
    c->establecerNombreClase("ConjuntoMedidaMejora");
    if (const Value* clase = miembro(doc, "clase")) c->establecerNombreClase(clase->GetString());
    c->establecerProyecto(p);
    // Has to run before the defaults below, which are set just where this copy left no attribute.
    copiar(*c, doc, clavesConjuntoNoCopiadas());
    for (const char* bandera : {"esMejoraAislamiento", "esMejoraHuecos", "esMejoraInstalacionesTermicas", "hay_cambio_caldera_por_BdC",
                                "hay_cambios_instalaciones_SolarTermicaACS", "hay_cambios_instalaciones_iluminacion"})
        if (!c->tieneAtributo(bandera)) c->setAtributoPropio(bandera, Valor(false));
    if (const Value* medidas = miembro(doc, "medidas")) {
        std::vector<std::shared_ptr<MedidaVadro>> ms;
        // Measures have no base list to build on, so each is resolved from its own part alone,
        // with a null base.
        for (const auto& m : medidas->GetArray()) ms.push_back(desdeEntrada<MedidaVadro>({nullptr, &m}));
        c->setAtributoPropio("medidas", listaValor(ms));
    }
    c->setAtributoPropio("resultados", Valor(resultadosDesde(miembro(doc, "resultados"))));

    // A copy of a base installation as it is ("igualQue", or no list) is the base's own object.
    std::vector<std::shared_ptr<Instalacion>> instalaciones;
    for (const auto& e : vadro::Documento::resolver(miembro(doc, "instalaciones"), indices.instalaciones)) {
        // An exact copy looks up the object its base entry was imported as. If `entradas` is empty
        // because the lists did not pair up, the look-up fails and a separate object is made,
        // linked to the same project.
        const auto comun = e.copiaExacta() ? entradas.find(e.base) : entradas.end();
        instalaciones.push_back(comun != entradas.end() ? comun->second : instalacionDesde(e, p));
    }
    // When the set leaves all the installations as they are, this is the host project's own list,
    // not a second one with the same content.
    Valor listaInstalaciones = listaValor(instalaciones, p->atributoPropio("instalaciones"));
    c->setAtributoPropio("instalaciones", listaInstalaciones);
    if (!c->tieneAtributo("potenciaInstaladaIluminacion"))
        c->setAtributoPropio("potenciaInstaladaIluminacion", Valor(potenciaIluminacion(instalaciones)));

    // Passing `base` lets unchanged elements be the base's objects, which compararElementos then
    // skips because their U equals itself.
    Envolvente mejora = envolventeDesde(miembro(doc, "envolvente"), indices, true, &base);
    Rehabilitacion r;
    // Opaque elements go first, so their lines come before those of the windows in `listado`.
    compararElementos(base.opacos, mejora.opacos, "U", true, r);
    compararElementos(base.huecos, mejora.huecos, "Uhueco", false, r);
    double areaBase = superficieEnvolvente(base);
    // With 30 m² changed or removed in an envelope of 120 m² the result is 25. An envelope without
    // area gives 0, and a percentage given by the document is kept.
    if (!c->tieneAtributo("porcentaje_envolvente_rehabilitada"))
        c->setAtributoPropio("porcentaje_envolvente_rehabilitada", Valor(areaBase > 0.0 ? 100.0 * r.areaBaseCambiada / areaBase : 0.0));
    if (!c->tieneAtributo("get_datos_envolvente_rehabilitados_res080"))
        c->setAtributoPropio("get_datos_envolvente_rehabilitados_res080", Valor::lista({r.cerramientos, r.huecos}));

    auto& k = c->calculos;
    // Means weighted by area, each over its own side's area since an element's area may change
    // too. With no changed opaque element both are 0.
    double uBase = r.areaOpacaCambiada > 0.0 ? r.sumaUBase / r.areaOpacaCambiada : 0.0;
    double uMejora = r.areaOpacaMejorada > 0.0 ? r.sumaUMejorada / r.areaOpacaMejorada : 0.0;
    k.UcasoBase = guardadoOCalculado(doc, "get_UcasoBase", Valor(uBase));
    k.UcasoBase_justificacion = guardadoOCalculado(doc, "get_UcasoBase_justificacion", Valor(r.lineasBase));
    k.UcasoMejorado = guardadoOCalculado(doc, "get_UcasoMejorado", Valor::lista({Valor(uMejora), Valor(r.areaOpacaMejorada)}));
    k.UcasoMejorado_justificacion = guardadoOCalculado(doc, "get_UcasoMejorado_justificacion", Valor(r.lineasMejora));
    k.listadoRehabilitados_justificacion =
        guardadoOCalculado(doc, "get_listado_elementos_envolvente_rehabilitados_justificacion", Valor(r.listado));
    // The equipment changes the file does not give are worked out when first asked for.
    const bool calcularACS = !miembro(doc, "get_cambios_equipos_ACS"), calcularCal = !miembro(doc, "get_cambios_equipos_Cal"),
               calcularACSCal = !miembro(doc, "get_cambios_equipos_ACS_Cal");
    // An empty value marks a figure still to be worked out; the deferred function below fills in
    // just those.
    k.cambiosACS = guardadoOCalculado(doc, "get_cambios_equipos_ACS", Valor());
    k.cambiosCal = guardadoOCalculado(doc, "get_cambios_equipos_Cal", Valor());
    k.cambiosACSCal = guardadoOCalculado(doc, "get_cambios_equipos_ACS_Cal", Valor());
    // The function is stored in the set and may run long after the import, so it captures the base
    // installations and the list but nothing that points into the document. It is given `calculos`
    // as an argument: capturing `c` would make the set own itself and never be freed.
    if (calcularACS || calcularCal || calcularACSCal)
        c->aplazarCambiosEquipos([instBase, lista = listaInstalaciones.comoLista(), calcularACS, calcularCal,
                                  calcularACSCal](ConjuntoMedidaMejora::Calculos& k) {
            // One comparison yields all three lists, so the first getter called pays for the
            // others. Lists the document gave are not replaced.
            CambiosEquipos r = cambiosEquipos(InstalacionesConjunto(*instBase, lista));
            if (calcularACS && k.cambiosACS.esNada()) k.cambiosACS = std::move(r.acs);
            if (calcularCal && k.cambiosCal.esNada()) k.cambiosCal = std::move(r.cal);
            if (calcularACSCal && k.cambiosACSCal.esNada()) k.cambiosACSCal = std::move(r.acsCal);
        });

    // An explicit null means the set has no improved project. A missing key, or any other value,
    // has one built from the set's data.
    if (const Value* pm = miembro(doc, "proyectoMejorado"); pm && pm->IsNull()) {
        c->setAtributoPropio("proyectoMejorado", Valor());
    } else {
        auto mejorado = orm::nuevo<Proyecto>();
        // Besides its equipment and envelope, the improved project takes just these two attributes
        // from the host project; it is not a full copy.
        mejorado->setAtributoPropio("superficie", p->get("superficie"));
        mejorado->setAtributoPropio("programa", p->get("programa"));
        ponerInstalaciones(*mejorado, listaInstalaciones, instalaciones, p.get());
        ponerEnvolvente(*mejorado, mejora, nullptr);
        c->setAtributoPropio("proyectoMejorado", Valor(mejorado));
    }
    return c;
}

// The registered name can differ from the C++ type: MedidaVadro is declared as "MedidaMejora" and
// ElementoOpaco as "Cerramiento". Code that goes by nombreClase() sees the registered one unless
// an object was given its own.
template <class T>
orm::Clase& declarar(const char* nombre) {
    return orm::Clase::declarar<T>(nombre, kModulo).registro();
}

template <class T, class F>
orm::Operacion operacion(F f) { return orm::operacionDe<T>(std::move(f)); }

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string ObjetoVadro::nombreClase() const { return nombreClase_ ? *nombreClase_ : clase().nombre(); }

// When both objects carry their own name the texts are compared in place, without building copies.
// The second line covers an object that falls back to its registered class name.
bool ObjetoVadro::mismaClaseQue(const ObjetoVadro& otro) const {
    if (nombreClase_ && otro.nombreClase_) return *nombreClase_ == *otro.nombreClase_;
    return nombreClase() == otro.nombreClase();
}

// A single instance for the whole process. What is set in it makes resetTodosObjetos and
// importarDeVadroConjuntos fail on purpose, and stays in force until someone clears it.
GanchosPuente& ganchos() {
    static GanchosPuente g;
    return g;
}

// A process-wide log to which resetTodosObjetos and convierteEnCasoBase add an entry for each
// call, in the order they happen.
std::vector<std::string>& registroLlamadas() {
    static std::vector<std::string> r;
    return r;
}

// resultadosDesde builds attribute names from these texts, so the spelling has to match the
// document's keys exactly. A differing one would not fail: its figures would be read as zero and
// be absent from the total.
const std::vector<std::string>& Resultados::grupos() {
    static const std::vector<std::string> g = {"ACS", "Cal", "Ref", "Contrib", "Ilum", "Ventiladores", "Bombas", "TorresRef"};
    return g;
}

const std::vector<std::string>& Resultados::combustibles() {
    static const std::vector<std::string> c = {"Biocarburante", "BiomasaDens", "BiomasaNoDens", "Carbon",
                                               "Electricidad",  "GLP",         "GasNatural",    "Gasoil"};
    return c;
}

// The local static makes the declaration run once, on the first call; later calls return the same
// record. The other meta() functions work alike.
orm::Clase& Resultados::meta() { static orm::Clase& c = declarar<Resultados>("Resultados"); return c; }
orm::Clase& PreciosEnergia::meta() { static orm::Clase& c = declarar<PreciosEnergia>("PreciosEnergia"); return c; }
orm::Clase& MedidaVadro::meta() { static orm::Clase& c = declarar<MedidaVadro>("MedidaMejora"); return c; }
orm::Clase& Hueco::meta() { static orm::Clase& c = declarar<Hueco>("Hueco"); return c; }
orm::Clase& ElementoOpaco::meta() { static orm::Clase& c = declarar<ElementoOpaco>("Cerramiento"); return c; }
orm::Clase& PuenteTermico::meta() { static orm::Clase& c = declarar<PuenteTermico>("PuenteTermico"); return c; }
orm::Clase& DatosAdministrativos::meta() {
    static orm::Clase& c = declarar<DatosAdministrativos>("DatosAdministrativos");
    return c;
}
orm::Clase& ProyectoVadro::meta() { static orm::Clase& c = declarar<ProyectoVadro>("ProyectoVadro"); return c; }

namespace {
// Every requested key ends up in the map, with an empty value where the object has no such
// attribute, so readers can count on a fixed set of keys.
Valor diccDatos(const orm::Objeto& o, std::initializer_list<const char*> claves) {
    Valor m = Valor::mapa();
    for (const char* k : claves) {
        auto v = o.atributoPropio(k);
        m.comoMapa()->poner(k, v ? *v : Valor());
    }
    return m;
}
}  // namespace

// Registering the operation lets the object model call the C++ method of the same name.
orm::Clase& DatosIntermediarioVadro::meta() {
    static orm::Clase& c = declarar<DatosIntermediarioVadro>("DatosIntermediarioVadro")
                               .operacion("get_dict_datos", operacion<DatosIntermediarioVadro>([](auto& d) { return d.get_dict_datos(); }));
    return c;
}

Valor DatosIntermediarioVadro::get_dict_datos() const {
    return diccDatos(*this, {"nombreYApellidos", "dni", "direccion", "localidad", "provincia", "codigoPostal", "telefono", "email"});
}

orm::Clase& RepresentanteVadro::meta() {
    static orm::Clase& c = declarar<RepresentanteVadro>("RepresentanteVadro")
                               .operacion("get_dict_datos", operacion<RepresentanteVadro>([](auto& d) { return d.get_dict_datos(); }));
    return c;
}

Valor RepresentanteVadro::get_dict_datos() const {
    return diccDatos(*this, {"apellidos", "nombre", "nif", "direccion", "telefono", "email"});
}

// ---------------------------------------------------------------------------------------------

orm::Clase& Instalacion::meta() {
    // The project is answered from the C++ link each time it is asked for, and is not an attribute
    // noted from the document, so it plays no part in igualA.
    static orm::Clase& c = declarar<Instalacion>("Instalacion").calculado("proyecto", [](const orm::Objeto& o) {
        return Valor(dynamic_cast<const Instalacion&>(o).proyecto());
    });
    return c;
}

// Each given name is noted as if it came from a document. Without that, igualA would ignore these
// values and could take two different installations as equal.
std::shared_ptr<Instalacion> Instalacion::crear(const orm::Nombrados& valores) {
    auto i = orm::crear<Instalacion>();
    for (const auto& [nombre, valor] : valores) {
        i->setAtributoPropio(nombre, valor);
        i->anotarAtributoDocumento(nombre);
    }
    return i;
}

// A name is kept once, in order of first appearance. Repeats would upset igualA, which compares
// the number of names before it looks at the values.
void Instalacion::anotarAtributoDocumento(const std::string& nombre) {
    if (std::find(atributosDocumento_.begin(), atributosDocumento_.end(), nombre) == atributosDocumento_.end())
        atributosDocumento_.push_back(nombre);
}

bool Instalacion::igualA(const Instalacion& otra) const {
    if (this == &otra) return true;  // a set's copy of a base installation is the base's own object
    // The count and the kind are checked first, as they settle many comparisons without reading an
    // attribute. The order in which the names were noted does not matter.
    if (atributosDocumento_.size() != otra.atributosDocumento_.size() || !mismaClaseQue(otra)) return false;
    for (const auto& n : atributosDocumento_) {
        auto a = atributoPropio(n);
        auto b = otra.atributoPropio(n);
        // A noted name without an attribute on either side makes the two unequal. Types are
        // compared before values, so values of different types never match, even where == would
        // accept them.
        if (!a || !b || a->tipo() != b->tipo() || !(*a == *b)) return false;
    }
    return true;
}

namespace {

// The record's link to its project: a many-to-one link whose related list is the project's informacionExtra,
// which the host leaves None on first use; linking a record then makes it a list.
class EnlaceInformacionExtra : public orm::ForeignKey {
public:
    static orm::Clase& meta() {
        // Declared under the name of the kind it is, so the object model lists and deletes it as a relation.
        static orm::Clase& c =
            orm::Clase::declarar<EnlaceInformacionExtra>("ForeignKey", kModulo, &orm::ForeignKey::meta());
        return c;
    }
    static std::shared_ptr<EnlaceInformacionExtra> crear() {
        auto d = std::dynamic_pointer_cast<EnlaceInformacionExtra>(meta().crear());
        // Asking for Proyecto::meta() here also makes sure that class is declared before a link
        // points to it.
        d->setAtributoPropio("model", Valor(Proyecto::meta()));
        d->setAtributoPropio("verbose_name", Valor());
        d->setAtributoPropio("related_name", Valor("informacionExtra"));
        return d;
    }
    void escribir(orm::Objeto& objeto, const Valor& padre) const override {
        if (padre.esObjeto()) {
            auto actual = padre.comoObjeto()->atributoPropio("informacionExtra");
            // Has to happen before the link is written below. Just an attribute that is present
            // and empty is replaced; an existing list keeps its records.
            if (actual && actual->esNada()) padre.comoObjeto()->setAtributoPropio("informacionExtra", nuevaLista());
        }
        orm::ForeignKey::escribir(objeto, padre);
    }
};

}  // namespace

orm::Clase& InformacionExtra::meta() {
    static orm::Clase& c = declarar<InformacionExtra>("InformacionExtra").campo("proyecto", EnlaceInformacionExtra::crear());
    return c;
}

// The text travels as a shared pointer, so a long one is not duplicated. The record belongs to no
// project until the caller sets "proyecto".
std::shared_ptr<InformacionExtra> InformacionExtra::crear(const std::string& nombre, orm::TextoCompartido informacion) {
    auto r = orm::crear<InformacionExtra>({{"nombre", nombre}});
    r->set("informacion", Valor(std::move(informacion)));
    return r;
}

std::shared_ptr<InformacionExtra> InformacionExtra::crear(const std::string& nombre, std::string informacion) {
    return crear(nombre, std::make_shared<const std::string>(std::move(informacion)));
}

orm::Clase& ConjuntoMedidaMejora::meta() {
    using C = ConjuntoMedidaMejora;
    // Operations without a result return an empty Valor, because the object model expects one from
    // each call.
    static orm::Clase& c =
        declarar<C>("ConjuntoMedidaMejora")
            .calculado("proyecto", [](const orm::Objeto& o) { return Valor(dynamic_cast<const C&>(o).proyecto()); })
            .operacion("convierteEnCasoBase", operacion<C>([](C& s) { s.convierteEnCasoBase(); return Valor(); }))
            .operacion("get_UcasoBase", operacion<C>([](C& s) { return Valor(s.get_UcasoBase()); }))
            .operacion("get_UcasoBase_justificacion", operacion<C>([](C& s) { return Valor(s.get_UcasoBase_justificacion()); }))
            .operacion("get_UcasoMejorado", operacion<C>([](C& s) { return s.get_UcasoMejorado(); }))
            .operacion("get_UcasoMejorado_justificacion", operacion<C>([](C& s) { return Valor(s.get_UcasoMejorado_justificacion()); }))
            .operacion("get_listado_elementos_envolvente_rehabilitados_justificacion",
                       operacion<C>([](C& s) { return Valor(s.get_listado_elementos_envolvente_rehabilitados_justificacion()); }))
            .operacion("get_cambios_equipos_ACS", operacion<C>([](C& s) { return s.get_cambios_equipos_ACS(); }))
            .operacion("get_cambios_equipos_Cal", operacion<C>([](C& s) { return s.get_cambios_equipos_Cal(); }))
            .operacion("get_cambios_equipos_ACS_Cal", operacion<C>([](C& s) { return s.get_cambios_equipos_ACS_Cal(); }));
    return c;
}

std::shared_ptr<ConjuntoMedidaMejora> ConjuntoMedidaMejora::crear(const orm::Nombrados& valores) {
    auto c = orm::crear<ConjuntoMedidaMejora>();
    // Fills attributes only: `calculos` stays as constructed and no equipment calculation is
    // deferred, unlike in a set made by conjuntoDesde.
    for (const auto& [nombre, valor] : valores) c->setAtributoPropio(nombre, valor);
    return c;
}

// The call is recorded and the set itself is not altered. A set named "Reforma" logs
// "convierteEnCasoBase:Reforma"; a missing or non-text name leaves nothing after the colon.
void ConjuntoMedidaMejora::convierteEnCasoBase() {
    auto n = atributoPropio("nombre");
    registroLlamadas().push_back("convierteEnCasoBase:" + (n && n->esTexto() ? n->comoTexto() : std::string()));
}

namespace {
// Figures may come straight from the document with another type, or be empty. This and the two
// helpers below turn that into an attribute error that names the operation asked for.
double numeroDe(const Valor& v, const char* que) {
    if (!v.esNumero()) throw orm::ErrorAtributo(std::string(que) + " no está disponible");
    return v.numero();
}
std::string textoDe(const Valor& v, const char* que) {
    if (!v.esTexto()) throw orm::ErrorAtributo(std::string(que) + " no está disponible");
    return v.comoTexto();
}
// Rejects just the empty value; other types pass through, so callers must check the shape of what
// they get.
Valor valorDe(const Valor& v, const char* que) {
    if (v.esNada()) throw orm::ErrorAtributo(std::string(que) + " no está disponible");
    return v;
}
}  // namespace

double ConjuntoMedidaMejora::get_UcasoBase() const { return numeroDe(calculos.UcasoBase, "get_UcasoBase"); }
std::string ConjuntoMedidaMejora::get_UcasoBase_justificacion() const {
    return textoDe(calculos.UcasoBase_justificacion, "get_UcasoBase_justificacion");
}
Valor ConjuntoMedidaMejora::get_UcasoMejorado() const { return valorDe(calculos.UcasoMejorado, "get_UcasoMejorado"); }
std::string ConjuntoMedidaMejora::get_UcasoMejorado_justificacion() const {
    return textoDe(calculos.UcasoMejorado_justificacion, "get_UcasoMejorado_justificacion");
}
std::string ConjuntoMedidaMejora::get_listado_elementos_envolvente_rehabilitados_justificacion() const {
    return textoDe(calculos.listadoRehabilitados_justificacion, "get_listado_elementos_envolvente_rehabilitados_justificacion");
}
// A new function replaces one that is still waiting. Nothing runs until a getter goes through
// conCambiosEquipos.
void ConjuntoMedidaMejora::aplazarCambiosEquipos(std::function<void(Calculos&)> calculo) { cambiosPendientes_ = std::move(calculo); }

const ConjuntoMedidaMejora::Calculos& ConjuntoMedidaMejora::conCambiosEquipos() {
    if (cambiosPendientes_) {
        cambiosPendientes_(calculos);  // a failure leaves it to the next ask
        // Clearing it keeps the comparison from running again, and releases the installations the
        // function was holding.
        cambiosPendientes_ = nullptr;
    }
    return calculos;
}

// These getters are not const, unlike those above, because the first read may run the deferred
// comparison and write into `calculos`.
Valor ConjuntoMedidaMejora::get_cambios_equipos_ACS() { return valorDe(conCambiosEquipos().cambiosACS, "get_cambios_equipos_ACS"); }
Valor ConjuntoMedidaMejora::get_cambios_equipos_Cal() { return valorDe(conCambiosEquipos().cambiosCal, "get_cambios_equipos_Cal"); }
Valor ConjuntoMedidaMejora::get_cambios_equipos_ACS_Cal() {
    return valorDe(conCambiosEquipos().cambiosACSCal, "get_cambios_equipos_ACS_Cal");
}

// ---------------------------------------------------------------------------------------------

orm::Clase& Proyecto::meta() {
    using P = Proyecto;
    // resetTodosObjetos acts on all models and needs no project, so it is registered with a plain
    // function and not through the per-object wrapper.
    static orm::Clase& c =
        declarar<P>("Proyecto")
            .operacion("resetTodosObjetos", [](orm::Model&, const orm::Nombrados&) { P::resetTodosObjetos(); return Valor(); })
            .operacion("importarDeAplicacionVadroCasoBase", operacion<P>([](P& p) { p.importarDeAplicacionVadroCasoBase(); return Valor(); }))
            .operacion("importarDeVadroConjuntos", operacion<P>([](P& p) { p.importarDeVadroConjuntos(); return Valor(); }))
            .operacion("importarRutaArchivoDeAplicacionVadro",
                       operacion<P>([](P& p) { p.importarRutaArchivoDeAplicacionVadro(); return Valor(); }))
            .operacion("exportarAAplicacionVadroInformacionExtra",
                       operacion<P>([](P& p) { p.exportarAAplicacionVadroInformacionExtra(); return Valor(); }))
            .operacion("getCTE2020_HE1_K", operacion<P>([](P& p) { return Valor(p.getCTE2020_HE1_K()); }))
            .operacion("getCTE2020_HE1_K_justificacion", operacion<P>([](P& p) { return Valor(p.getCTE2020_HE1_K_justificacion()); }));
    return c;
}

std::shared_ptr<Proyecto> Proyecto::crear() { return orm::crear<Proyecto>(); }

// A class becomes known to the object model when its meta() first runs, so this call declares all
// of them at once, whatever gets used first. A new model has to be added here and to the list in
// resetTodosObjetos.
void declararModelos() {
    Proyecto::meta();
    Instalacion::meta();
    InformacionExtra::meta();
    ConjuntoMedidaMejora::meta();
    Resultados::meta();
    PreciosEnergia::meta();
    MedidaVadro::meta();
    Hueco::meta();
    ElementoOpaco::meta();
    PuenteTermico::meta();
    DatosAdministrativos::meta();
    ProyectoVadro::meta();
    DatosIntermediarioVadro::meta();
    RepresentanteVadro::meta();
}

void Proyecto::resetTodosObjetos() {
    // Logged before the hook is tested, so a call that is made to fail leaves its trace too.
    registroLlamadas().push_back("resetTodosObjetos");
    if (ganchos().falloResetTodosObjetos) throw std::runtime_error(*ganchos().falloResetTodosObjetos);
    for (orm::Clase* c : {&Proyecto::meta(), &Instalacion::meta(), &InformacionExtra::meta(), &ConjuntoMedidaMejora::meta(),
                          &Resultados::meta(), &PreciosEnergia::meta(), &MedidaVadro::meta(), &Hueco::meta(),
                          &ElementoOpaco::meta(), &PuenteTermico::meta(), &DatosAdministrativos::meta(), &ProyectoVadro::meta(),
                          &DatosIntermediarioVadro::meta(), &RepresentanteVadro::meta()})
        c->reset();
}

void Proyecto::importarDeAplicacionVadroCasoBase() {
    const vadro::Documento& d = documentoAbierto();
    // Needs the project to be owned by a shared pointer already, since the installations and
    // records made below are linked to it.
    auto self = std::dynamic_pointer_cast<Proyecto>(shared_from_this());
    const Value& p = d.proyecto();

    importarRutaArchivoDeAplicacionVadro();
    // Members that go elsewhere: the administrative data becomes an object, three others go into
    // the inner ProyectoVadro, and the two K values reach `calculos` through ponerEnvolvente.
    static const std::set<std::string> aparte = {"datosAdministrativos", "datosIntermediario", "datosGenerales", "alturaMediaLibre",
                                                 "getCTE2020_HE1_K", "getCTE2020_HE1_K_justificacion"};
    copiar(*this, p, aparte);
    // Defaults for what the document left out; they must follow the copy, or they could not tell a
    // missing member from a given one.
    if (!tieneAtributo("perfilDeUso")) setAtributoPropio("perfilDeUso", Valor());
    if (!tieneAtributo("casoValido")) setAtributoPropio("casoValido", Valor(true));
    if (!tieneAtributo("estaEnCanarias")) setAtributoPropio("estaEnCanarias", Valor(false));
    for (const char* t : {"HE1", "provincia", "localidad"})
        if (!tieneAtributo(t)) setAtributoPropio(t, Valor(""));

    setAtributoPropio("resultados", Valor(resultadosDesde(miembro(d.raiz(), "resultados"))));
    std::vector<std::shared_ptr<Instalacion>> instalaciones;
    const IndicesBase indices(d);
    // The null list makes resolver answer with the base entries in order. That order has to be
    // kept, as entradasBase later pairs these objects with the entries by position.
    for (const auto& e : vadro::Documento::resolver(nullptr, indices.instalaciones)) instalaciones.push_back(instalacionDesde(e, self));
    ponerInstalaciones(*this, listaValor(instalaciones), instalaciones);
    ponerEnvolvente(*this, envolventeDesde(nullptr, indices, false), &p);
    setAtributoPropio("preciosEnergia", Valor(objetoDesde<PreciosEnergia>(miembro(d.raiz(), "preciosEnergia"))));
    setAtributoPropio("datosAdministrativos", Valor(objetoDesde<DatosAdministrativos>(miembro(p, "datosAdministrativos"))));

    auto interior = orm::crear<ProyectoVadro>();
    // Three cases are kept apart: no key leaves the attribute unset, null sets it to an empty
    // value, and anything else builds an object. The representative is excluded from the copy
    // because it becomes an object of its own.
    if (const Value* di = miembro(p, "datosIntermediario")) {
        if (di->IsNull()) {
            interior->setAtributoPropio("datosIntermediario", Valor());
        } else {
            auto datos = objetoDesde<DatosIntermediarioVadro>(di, {"representante"});
            if (const Value* rep = miembro(*di, "representante"))
                datos->setAtributoPropio("representante", rep->IsNull() ? Valor() : Valor(objetoDesde<RepresentanteVadro>(rep)));
            interior->setAtributoPropio("datosIntermediario", Valor(datos));
        }
    }
    for (const char* k : {"datosGenerales", "alturaMediaLibre"})
        if (const Value* v = miembro(p, k)) interior->setAtributoPropio(k, aValor(*v));
    setAtributoPropio("proyecto", Valor(interior));

    // Here too a missing value, a null and an array differ: the attribute is left untouched,
    // emptied or made a list.
    if (const Value* ie = d.informacionExtra()) {
        if (ie->IsNull()) {
            setAtributoPropio("informacionExtra", Valor());
        } else {
            // Set before the records are made, so an empty array still gives a list. The records
            // are not pushed by hand: setting "proyecto" on each goes through the link whose
            // related list is informacionExtra.
            setAtributoPropio("informacionExtra", nuevaLista());
            for (const auto& r : ie->GetArray()) {
                auto registro = InformacionExtra::crear(r["nombre"].GetString(),
                                                        std::string(r["informacion"].GetString(), r["informacion"].GetStringLength()));
                registro->set("proyecto", Valor(self));
            }
        }
    }
}

void Proyecto::importarRutaArchivoDeAplicacionVadro() {
    const vadro::Documento& d = documentoAbierto();
    // A document without a path sets the attribute to an empty value, so a path from an earlier
    // import does not linger.
    setAtributoPropio("rutaArchivo", d.rutaArchivo() ? Valor(*d.rutaArchivo()) : Valor());
}

void Proyecto::importarDeVadroConjuntos() {
    // The hooks are tested before anything is read or changed, so a forced failure leaves the
    // project as it was.
    if (ganchos().falloImportarConjuntos) throw std::runtime_error(*ganchos().falloImportarConjuntos);
    if (ganchos().sinMemoriaImportarConjuntos) throw std::bad_alloc();
    const vadro::Documento& d = documentoAbierto();
    auto self = std::dynamic_pointer_cast<Proyecto>(shared_from_this());
    // Read from the project, not from the document, so that sets share the installations the
    // base-case import created. It is held by a shared pointer because the deferred comparisons of
    // the sets go on using it after this function returns.
    const auto base = std::make_shared<const InstalacionesBase>(listaDe<Instalacion>("instalaciones"));
    // Used during this call only, since its keys are addresses inside the open document.
    const EntradasBase entradas = entradasBase(*base, d.instalaciones());
    const IndicesBase indices(d);
    // The base case's envelope, which every set is compared with.
    const Envolvente envolvente = envolventeDesde(nullptr, indices, false);
    // Gathered apart and assigned at the end: if one set fails to import, the project keeps its
    // earlier "conjuntos".
    std::vector<std::shared_ptr<ConjuntoMedidaMejora>> conjuntos;
    for (const auto& c : d.conjuntos().GetArray())
        conjuntos.push_back(conjuntoDesde(c, self, indices, entradas, base, envolvente));
    setAtributoPropio("conjuntos", listaValor(conjuntos));
}

namespace {
// The extra-information records of `proyecto`, in register order.
std::vector<std::shared_ptr<InformacionExtra>> informacionDe(const Proyecto& proyecto) {
    // The cast removes const just to build a value to compare with; the project is not modified
    // through it.
    const Valor yo(std::const_pointer_cast<orm::Objeto>(proyecto.shared_from_this()));
    std::vector<std::shared_ptr<InformacionExtra>> propios;
    // The register holds the records of every project, so each is checked for its link to this
    // one.
    for (const auto& m : *InformacionExtra::meta().objects().all())
        if (auto r = std::dynamic_pointer_cast<InformacionExtra>(m); r && r->get("proyecto") == yo) propios.push_back(r);
    return propios;
}
}  // namespace

void Proyecto::exportarAAplicacionVadroInformacionExtra() {
    vadro::Aplicacion& app = aplicacionEnMarcha();
    const std::vector<std::shared_ptr<InformacionExtra>> propios = informacionDe(*this);
    vadro::RegistrosInformacionExtra registros;
    // Passes the shared text along, so long records are not copied on their way to the
    // application.
    for (const auto& r : propios) registros.emplace_back(r->getTexto("nombre"), r->get("informacion").comoTextoCompartido());
    app.entregarInformacionExtra(std::move(registros));
    // Comes after the delivery, so the attribute is not changed if the application refuses the
    // records with an exception.
    setAtributoPropio("informacionExtra", listaValor(propios));
}

// Works out how large the document would be with the record `nombre` holding a text of
// `informacionEscrita` length as written in JSON. Nothing is saved or changed. The result also
// carries the limits to compare it with.
Proyecto::TamanoGuardado Proyecto::tamanoGuardado(const std::string& nombre, std::size_t informacionEscrita) const {
    vadro::Aplicacion& app = aplicacionEnMarcha();
    const vadro::Documento* d = app.documento();
    if (!d) throw std::runtime_error("no hay ningún proyecto abierto en VADRO3");
    std::vector<std::pair<std::size_t, std::size_t>> registros;
    for (const auto& r : informacionDe(*this)) {
        const std::string n = r->getTexto("nombre");
        // The new text takes the place of a record with the same name, so the old one must not
        // count. With texts of 100 for A and 50 for B, asking about B with 80 counts 100 and 80.
        if (n == nombre) continue;
        // Lengths are measured as written in JSON, where escaped characters take more room than in
        // memory.
        registros.emplace_back(vadro::Documento::largoComoTextoJson(n),
                               vadro::Documento::largoComoTextoJson(r->get("informacion").comoTexto()));
    }
    registros.emplace_back(vadro::Documento::largoComoTextoJson(nombre), informacionEscrita);
    return {d->tamanoEnUnaLinea(registros), app.limites.tamanoMaximo, vadro::Documento::kTextoMaximoEscribible,
            app.informacionExtraSinGuardar()};
}

// Gives what ponerEnvolvente stored during the import. A document's own K that is not a number
// raises the attribute error here, when it is read, not while importing.
double Proyecto::getCTE2020_HE1_K() const { return numeroDe(calculos.K, "getCTE2020_HE1_K"); }
std::string Proyecto::getCTE2020_HE1_K_justificacion() const {
    return textoDe(calculos.K_justificacion, "getCTE2020_HE1_K_justificacion");
}

// Returns the host's pointer unchecked, unlike aplicacionEnMarcha, so the caller has to deal with
// null.
anfitrion::AplicacionVadro* Proyecto::vadro() const { return anfitrion::application(); }

}  // namespace Tarvo::librerias::puenteAnfitrion::models
