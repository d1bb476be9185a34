// Classes and objects of the object model: the class register, member look-up and attribute access.

#include "Tarvo/librerias/ormLigero/interno.h"

namespace Tarvo::librerias::ormLigero::models {

namespace {

// Advanced by registrar and declararMiembro; Clase::cache compares it with the value it was filled
// under. As a function-local static it is ready at the first call, even from another static's
// initialiser.
std::uint64_t& generacionDeclaraciones() {
    static std::uint64_t g = 1;
    return g;
}

// The static reference makes the declaration run once, when the first Objeto is constructed, and
// later calls reuse the entry.
Clase& claseObjeto() {
    static Clase& c = Clase::declarar<Objeto>("Objeto", kModuloLibreria, nullptr);
    return c;
}

}  // namespace

// AccesoInterno::asignar advances it when a slot called "id" is written; crear stores the current
// value beside the Manager's remembered figures, so a later difference means that some id has
// changed since.
std::uint64_t& generacionIds() {
    static std::uint64_t g = 1;
    return g;
}

// ==========================================================================================
// Classes.

namespace {
// clases owns the entries and porNombre points into them, keyed by (module, name). The entries sit
// behind unique_ptr, so the Clase addresses handed out stay valid as the deque grows.
struct Registro {
    std::deque<std::unique_ptr<Clase>> clases;
    std::map<std::pair<std::string, std::string>, Clase*, std::less<>> porNombre;
};
Registro& registroClases() {
    static Registro r;
    return r;
}
}  // namespace

// True when some foreign key that points at duenio, or at one of its bases, gives nombre as its
// related_name. The first question scans the declarations of every registered class and keeps the
// whole set in duenio's cache, so later ones are a set look-up. For example, a key to B with
// related_name "lineas" makes "lineas" a related list of B and of any class derived from B.
bool esListaRelacionada(const Clase& duenio, std::string_view nombre) {
    auto& listas = AccesoInterno::cache(duenio).listasRelacionadas;
    if (!listas) {
        listas.emplace();
        for (const auto& c : registroClases().clases)
            for (const auto& [campo, m] : c->declaraciones()) {
                if (m.tipo != Miembro::Tipo::Descriptor || !m.descriptor || !esForeignKey(*m.descriptor)) continue;
                const Clase& destino = modeloDe(*m.descriptor);
                const Valor lista = m.descriptor->opcion("related_name");
                if ((&destino == &duenio || duenio.derivaDe(destino)) && lista.esTexto()) listas->insert(lista.comoTexto());
            }
    }
    return listas->find(nombre) != listas->end();
}

Clase::Clase(std::string nombre, std::string modulo, const Clase* base, Fabrica fabrica)
    : nombre_(std::move(nombre)), modulo_(std::move(modulo)), base_(base), fabrica_(std::move(fabrica)) {}

Clase::~Clase() = default;

Clase& Clase::registrar(std::string nombre, std::string modulo, const Clase* base, Fabrica fabrica) {
    Registro& r = registroClases();
    auto clave = std::make_pair(modulo, nombre);
    // Checked before anything is stored, so a duplicate leaves the register as it was. The same
    // name in another module is a different key and is accepted.
    if (r.porNombre.count(clave))
        throw ErrorValor("La clase " + nombre + " del módulo " + modulo + " ya está declarada");
    r.clases.push_back(std::unique_ptr<Clase>(new Clase(nombre, modulo, base, std::move(fabrica))));
    Clase* c = r.clases.back().get();
    r.porNombre.emplace(std::move(clave), c);
    ++generacionDeclaraciones();
    return *c;
}

// A document names the same few classes record after record: the last class found is kept (a declared
// class is never removed nor replaced), and only another name is looked up.
const Clase* Clase::buscarRegistrada(std::string_view modulo, std::string_view nombre) {
    thread_local std::pair<std::string, std::string> ultimaClave;
    thread_local const Clase* ultima = nullptr;
    if (ultima && ultimaClave.first == modulo && ultimaClave.second == nombre) return ultima;
    Registro& r = registroClases();
    auto it = r.porNombre.find(std::make_pair(std::string(modulo), std::string(nombre)));
    // A miss is not remembered and leaves the last hit in place, so a class declared later is
    // found by the next call.
    if (it == r.porNombre.end()) return nullptr;
    ultimaClave = it->first;
    ultima = it->second;
    return ultima;
}

// The chained declaration calls below end here. The counter is global because a class derived from
// this one may have cached an answer, even a negative one, for the same name; advancing it
// discards the caches of all classes.
Clase& Clase::declararMiembro(std::string nombre, Miembro m) {
    propias_.poner(nombre, std::move(m));
    ++generacionDeclaraciones();
    return *this;
}

// Gives the class a Manager of its own under "objects". A derived class that does not call this
// finds its base's Manager through the chain, and so shares its list and its ids.
Clase& Clase::registro() {
    Miembro m;
    m.tipo = Miembro::Tipo::Registro;
    m.registro = std::make_shared<Manager>();
    return declararMiembro("objects", std::move(m));
}

Clase& Clase::campo(std::string nombre, std::shared_ptr<DescriptorBase> descriptor) {
    // Refused here because later reads dereference m.descriptor without testing it.
    if (!descriptor) throw ErrorTipo("Descriptor nulo para " + nombre);
    Miembro m;
    m.tipo = Miembro::Tipo::Descriptor;
    m.descriptor = std::move(descriptor);
    return declararMiembro(std::move(nombre), std::move(m));
}

// A value held by the class: objects read it until they get a slot of their own with the same
// name.
Clase& Clase::valor(std::string nombre, Valor v) {
    Miembro m;
    m.tipo = Miembro::Tipo::ValorClase;
    m.valor = std::move(v);
    return declararMiembro(std::move(nombre), std::move(m));
}

Clase& Clase::operacion(std::string nombre, Operacion op) {
    Miembro m;
    m.tipo = Miembro::Tipo::Operacion;
    m.operacion = std::move(op);
    return declararMiembro(std::move(nombre), std::move(m));
}

// Stored as an ordinary operation named after the attribute, so validador("precio") is reached
// with llamar("validador_precio", ...). The function is kept twice: as given in m.validador, and
// wrapped in m.operacion, which turns the texts it returns into a list Valor.
Clase& Clase::validador(std::string_view atributo, Validador v) {
    Miembro m;
    m.tipo = Miembro::Tipo::Operacion;
    m.validador = v;
    m.operacion = [v](Model& o, const Nombrados& n) {
        auto lista = std::make_shared<std::vector<Valor>>();
        for (auto& t : v(o, n)) lista->push_back(Valor(std::move(t)));
        return Valor(lista);
    };
    return declararMiembro("validador_" + std::string(atributo), std::move(m));
}

// The function runs again on each Objeto::get. Such a member has no storage, so writing or
// deleting it through an object throws.
Clase& Clase::calculado(std::string nombre, std::function<Valor(const Objeto&)> f) {
    Miembro m;
    m.tipo = Miembro::Tipo::Calculado;
    m.calculado = std::move(f);
    return declararMiembro(std::move(nombre), std::move(m));
}

bool Clase::esModelo() const {
    for (const Clase* c = this; c; c = c->base_)
        if (c == &Model::meta()) return true;
    return false;
}

// A class counts as derived from itself. Comparing addresses is enough because a declared class
// has a single Clase entry.
bool Clase::derivaDe(const Clase& otra) const {
    for (const Clase* c = this; c; c = c->base_)
        if (c == &otra) return true;
    return false;
}

// Runs from the class itself up to its root, the order in which members are resolved.
std::vector<const Clase*> Clase::cadena() const {
    std::vector<const Clase*> r;
    for (const Clase* c = this; c; c = c->base_) r.push_back(c);
    return r;
}

// Starts again from an empty Cache when anything has been declared since it was filled. References
// taken from it, such as a Resuelto&, must therefore not be kept across a declaration.
const Clase::Cache& Clase::cache() const {
    if (!cache_) cache_ = std::make_unique<Cache>();
    if (cache_->generacion != generacionDeclaraciones()) {
        *cache_ = Cache{};
        cache_->generacion = generacionDeclaraciones();
    }
    return *cache_;
}

const Miembro* Clase::miembroPropio(std::string_view nombre) const { return propias_.buscar(nombre); }

namespace {
// Walks from the class towards its root and stops at the first declaration, so a derived class
// hides its base's member. A name found nowhere is stored too, with a null miembro, which spares
// the walk next time.
Resuelto& resolver(const Clase& clase, std::string_view nombre,
                   std::unordered_map<std::string, Resuelto, HashTexto, std::equal_to<>>& tabla) {
    auto it = tabla.find(nombre);
    if (it != tabla.end()) return it->second;
    Resuelto r;
    for (const Clase* c = &clase; c; c = c->base())
        if (const Miembro* m = c->miembroPropio(nombre)) {
            r.miembro = m;
            r.declarante = c;
            break;
        }
    // An unordered_map keeps its elements in place when it grows, so the returned reference
    // survives the resolving of other names.
    return tabla.emplace(std::string(nombre), r).first->second;
}
}  // namespace

const Miembro* Clase::buscarMiembro(std::string_view nombre) const {
    auto& c = const_cast<Cache&>(cache());
    return resolver(*this, nombre, c.resueltos).miembro;
}

// Despite its name it answers for any kind of member: the nearest class in the chain that declares
// it, or null when none does.
const Clase* Clase::getClaseBaseDescriptor(std::string_view nombreDescriptor) const {
    auto& c = const_cast<Cache&>(cache());
    return resolver(*this, nombreDescriptor, c.resueltos).declarante;
}

Valor Clase::get(std::string_view nombre) const {
    const Miembro* m = buscarMiembro(nombre);
    if (!m) throw ErrorAtributo("La clase " + nombre_ + " no tiene el atributo '" + std::string(nombre) + "'");
    switch (m->tipo) {
        // There is no object in a class-level read, so the descriptor receives null and the class.
        case Miembro::Tipo::Descriptor: return m->descriptor->leer(nullptr, *this);
        case Miembro::Tipo::ValorClase: return m->valor;
        // Operations, computed members and the Manager exist but have no class-level value, so
        // they give an empty Valor instead of the error for an unknown name.
        default: return Valor();
    }
}

bool Clase::tieneRegistro() const {
    auto& c = const_cast<Cache&>(cache());
    // The flag tells "not looked for yet" from "looked for and absent", which a null registro
    // alone could not.
    if (!c.registroBuscado) {
        c.registroBuscado = true;
        const Miembro* m = resolver(*this, "objects", c.resueltos).miembro;
        c.registro = m && m->tipo == Miembro::Tipo::Registro ? m->registro.get() : nullptr;
    }
    return c.registro != nullptr;
}

Manager& Clase::objects() const {
    // This call must come first: it refreshes the cache and fills cache_->registro, which the
    // return then reads directly.
    if (!tieneRegistro())
        throw ErrorAtributo("La clase " + nombre_ + " no tiene el atributo 'objects'");
    return *cache_->registro;
}

// Lists the field names from the class towards its root; a field declared again in a derived class
// appears once for each declaration, while conjuntoCampos holds it once.
const std::vector<std::string>& Clase::nombresCampos() const {
    auto& c = const_cast<Cache&>(cache());
    if (!c.nombresCampos) {
        std::vector<std::string> r;
        for (const Clase* k = this; k; k = k->base_)
            for (const auto& [nombre, m] : k->propias_)
                if (m.tipo == Miembro::Tipo::Descriptor && esTipoDeDescriptor(m.descriptor->clase().nombre()))
                    r.push_back(nombre);
        // The set and the underscore flag are taken from r before it is moved into the cache,
        // which would leave it empty.
        c.conjuntoCampos = {r.begin(), r.end()};
        c.campoConGuion = std::any_of(r.begin(), r.end(), [](const std::string& n) { return !n.empty() && n[0] == '_'; });
        c.nombresCampos = std::move(r);
    }
    return *c.nombresCampos;
}

// Makes an object of the class without giving it an id or adding it to the Manager's list, unlike
// crear.
std::shared_ptr<Objeto> Clase::instanciar() const {
    auto o = fabrica_();
    // The Objeto constructor leaves the root class here, so attributes would be resolved against
    // the wrong class without this.
    o->clase_ = this;
    return o;
}

std::shared_ptr<Model> Clase::crear(const Nombrados& valores) const {
    // Asked for first, so that a class with no Manager throws before any object is built or any id
    // taken.
    Manager& registro = objects();
    auto o = fabrica_();
    auto m = std::dynamic_pointer_cast<Model>(o);
    if (!m) throw ErrorTipo("La clase " + nombre_ + " no es un modelo");
    m->clase_ = this;
    std::int64_t id = registro.siguienteId();
    // Room for what the last loaded record of the class held: no slot is made for a field it does not hold.
    m->atributos_.reserve(std::max<std::size_t>(AccesoInterno::cache(*this).atributosHabituales, 1));
    static const std::string* const kId = nombreCompartido("id");
    // Written straight into the slot instead of through asignar, so generacionIds does not move;
    // the Manager's figures are brought up to date by hand below.
    m->atributos_.emplace_back(kId, Valor(id));
    ListaModelos& lista = *registro.listadoObjetos;
    lista.push_back(m);
    registro.cacheMax_ = std::max(registro.cacheMax_, id);
    // Taken after the push, so size and last object already include the new one. With 3 objects in
    // the list before, cacheTam_ becomes 4.
    registro.cacheTam_ = lista.size();
    registro.cacheUltimo_ = m.get();
    registro.cacheGeneracion_ = generacionIds();
    // Comes before the given values, which would otherwise be overwritten by the defaults.
    m->inicializaDescriptoresANone();
    for (const auto& [nombre, valor] : valores) m->set(nombre, valor);
    return m;
}

// Puts a new list in place instead of emptying the old one, so whoever still holds the old list
// keeps its contents.
void Clase::reset() const { objects().listadoObjetos = std::make_shared<ListaModelos>(); }

// One match is returned, none creates an object with the criteria as its values, and two or more
// throw.
std::shared_ptr<Model> Clase::getOrCreate(const Nombrados& criterios) const {
    auto encontrados = objects().filter(criterios);
    if (encontrados->size() == 1) return encontrados->front();
    if (encontrados->empty()) return crear(criterios);
    throw ErrorGeneral("Multiples intancias encontradas.");
}

// Covers the relations declared on this very class, not those of its bases. Each row holds the
// field name, the descriptor's class name and the target model's name, or "NoneType" when the
// "model" option is not a class; rows are sorted by field name.
std::vector<std::vector<std::string>> Clase::listaDescriptoresClase() const {
    std::vector<std::vector<std::string>> r;
    for (const auto& [nombre, m] : propias_)
        if (m.tipo == Miembro::Tipo::Descriptor && esRelacion(*m.descriptor)) {
            Valor modelo = m.descriptor->opcion("model");
            r.push_back({nombre, m.descriptor->clase().nombre(), modelo.esClase() ? modelo.comoClase().nombre() : "NoneType"});
        }
    std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return r;
}

// The first object decides the columns for the whole table.
void Clase::imprimeInstanciasClase(std::string_view separador) const {
    auto primero = objects().first();
    if (!primero) {
        escribirLinea(nombre_ + ": Tabla vacía");
        return;
    }
    auto nombres = primero->getNombresAtributosInstancia();
    std::string cabecera;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
        if (i) cabecera += separador;
        cabecera += nombres[i];
    }
    escribirLinea(cabecera);
    const auto registro = objects().all();   // held: a read below may replace the register
    for (const auto& o : *registro) {
        std::string linea;
        // The column index cannot decide where separators go, because an object may lack the first
        // columns; this flag keeps a line from starting with one.
        bool primeraColumna = true;
        for (const auto& n : nombres) {
            if (n.empty() || !o->tieneAtributo(n)) continue;
            if (!primeraColumna) linea += separador;
            primeraColumna = false;
            linea += textoDe(*o->atributoPropio(n));
        }
        escribirLinea(linea);
    }
}

// ==========================================================================================
// Objects.

bool esNombreDeLaLibreria(std::string_view nombre) {
    return nombre == "id" || (!nombre.empty() && nombre[0] == '_') || contiene(nombre, "instanciaPadre");
}

// Returns one address per distinct text, so two shared names can be compared by pointer. The set's
// elements do not move when it grows, which keeps earlier addresses good.
const std::string* nombreCompartido(std::string_view nombre) {
    // Never freed: objects that outlive any other static may still point at their names.
    static auto* const nombres = new std::unordered_set<std::string, HashTexto, std::equal_to<>>();
    auto it = nombres->find(nombre);
    if (it == nombres->end()) it = nombres->emplace(nombre).first;
    return &*it;
}


Objeto::Objeto() : clase_(&claseObjeto()) {}
Objeto::~Objeto() = default;

namespace {
template <class V>
auto* buscarAtributo(V& atributos, std::string_view nombre) {
    for (auto& a : atributos)
        if (a.nombre() == nombre) return &a;
    // The cast gives both returns the same type, const or not according to V; decltype does not
    // evaluate atributos[0], so an empty container is no problem.
    return static_cast<decltype(&atributos[0])>(nullptr);
}
}  // namespace

bool Objeto::tieneAtributo(std::string_view nombre) const { return buscarAtributo(atributos_, nombre) != nullptr; }

// Looks at the slots alone, passing over descriptors and class values. nullopt means there is no
// slot, which differs from a slot holding an empty Valor.
std::optional<Valor> Objeto::atributoPropio(std::string_view nombre) const {
    if (auto* a = buscarAtributo(atributos_, nombre)) return a->leer();
    return std::nullopt;
}

// The one place that decides how a slot holds its value. An object stored under a name containing
// "instanciaPadre" goes to debil and valor is emptied; anything else goes to valor.
void AccesoInterno::asignar(Objeto::Atributo& a, std::string_view nombre, Valor valor) {
    if (nombre == "id") ++generacionIds();
    if (valor.esObjeto() && contiene(nombre, "instanciaPadre")) {
        a.debil = valor.comoObjeto();
        a.valor = Valor();
    } else {
        // Clears the earlier reference, so that a slot which held a parent does not keep answering
        // with it after a plain value is written.
        a.debil.reset();
        a.valor = std::move(valor);
    }
}

void Objeto::setAtributoPropio(std::string_view nombre, Valor valor) {
    Atributo* a = buscarAtributo(atributos_, nombre);
    if (!a) {
        atributos_.emplace_back(nombre, Valor());
        // Taken after emplace_back, which may move the slots; the new one starts empty so that
        // asignar applies its rules to it as well.
        a = &atributos_.back();
    }
    AccesoInterno::asignar(*a, nombre, std::move(valor));
}

// compartido must come from nombreCompartido: slots are matched by address, and an equal text
// stored elsewhere would not match.
void AccesoInterno::ponerPropio(Objeto& o, const std::string* compartido, Valor valor) {
    Objeto::Atributo* a = nullptr;
    for (auto& x : o.atributos_)
        if (x.llamado(compartido)) {
            a = &x;
            break;
        }
    if (!a) a = &o.atributos_.emplace_back(compartido, Valor());
    asignar(*a, *compartido, std::move(valor));
}

bool Objeto::quitarAtributoPropio(std::string_view nombre) {
    for (auto it = atributos_.begin(); it != atributos_.end(); ++it)
        if (it->nombre() == nombre) {
            // Later slots move down one place, so position hints kept for the class may now point
            // at another attribute; buscarConPista checks the name before trusting them.
            atributos_.erase(it);
            return true;
        }
    return false;
}

std::vector<std::string> Objeto::nombresAtributosPropios() const {
    std::vector<std::string> r;
    r.reserve(atributos_.size());
    for (const auto& a : atributos_) r.push_back(a.nombre());
    return r;
}

namespace {
[[noreturn]] void sinAtributo(const Objeto& o, std::string_view nombre) {
    throw ErrorAtributo("El objeto " + o.clase().nombre() + " no tiene el atributo '" + std::string(nombre) + "'");
}
}  // namespace

namespace {
// pista is a guess shared by the objects of a class, which tend to hold their slots in the same
// order. If it says 2 and the name is at 2, there is no scan; if the name is at 4, the scan finds
// it and sets pista to 4. A name not found leaves pista alone.
template <class V>
auto* buscarConPista(V& atributos, std::string_view nombre, std::size_t& pista) {
    if (pista < atributos.size() && atributos[pista].nombre() == nombre) return &atributos[pista];
    for (std::size_t i = 0; i < atributos.size(); ++i)
        if (atributos[i].nombre() == nombre) {
            pista = i;
            return &atributos[i];
        }
    return static_cast<decltype(&atributos[0])>(nullptr);
}

// The same for a shared name (see nombreCompartido), found by its address.
template <class V>
auto* buscarConPista(V& atributos, const std::string* compartido, std::size_t& pista) {
    if (pista < atributos.size() && atributos[pista].llamado(compartido)) return &atributos[pista];
    for (std::size_t i = 0; i < atributos.size(); ++i)
        if (atributos[i].llamado(compartido)) {
            pista = i;
            return &atributos[i];
        }
    return static_cast<decltype(&atributos[0])>(nullptr);
}

// What a field read the common way gives an object that holds no slot for it: its descriptor's "val".
const Valor& valDelDescriptor(Resuelto& r) {
    // Static because a reference is returned; it stands in when the descriptor has no "val" to
    // point at.
    static const Valor nada;
    const Valor* v = AccesoInterno::referencia(*r.miembro->descriptor, "val", &r.pistaVal);
    return v ? *v : nada;
}

bool lecturaComun(const DescriptorBase& d) {
    // Compares the exact type: a class derived from one of these may read or write in its own way,
    // and must go through its virtual methods.
    const std::type_info& t = typeid(d);
    return t == typeid(Descriptor) || t == typeid(FloatField) || t == typeid(IntegerField) || t == typeid(CharField) ||
           t == typeid(BooleanField) || t == typeid(ListField) || t == typeid(ChoiceField) || t == typeid(DateField);
}
}  // namespace

Resuelto& AccesoInterno::resolverCampo(const Clase& c, std::string_view nombre) {
    Resuelto& r = resolver(c, nombre, cache(c).resueltos);
    // Negative means not worked out yet. The result is 0 for names that take the general path, 1
    // for DateField, whose reads are direct but whose writes go through the descriptor, and 2 for
    // fields read and written directly in their slot.
    if (r.campoSimple < 0) {
        r.campoSimple = 0;
        if (r.miembro && r.miembro->tipo == Miembro::Tipo::Descriptor && lecturaComun(*r.miembro->descriptor)) {
            const DescriptorBase& d = *r.miembro->descriptor;
            r.campoSimple = typeid(d) == typeid(DateField) ? 1 : 2;
            auto n = r.miembro->descriptor->snoop_name(c);
            r.sinNombre = !n;
            // If snoop_name gives "precio", the value lives in the object's slot "_precio".
            if (n) r.ranura = "_" + *n;
            if (n) r.ranuraCompartida = nombreCompartido(r.ranura);
            r.ranuraDePadre = contiene(r.ranura, "instanciaPadre");
        }
    }
    return r;
}

// The pointer leads into the object's own slot, so it lasts until the slots are changed. Null
// covers both a missing slot and one held through debil, which has no stored Valor to point at.
const Valor* AccesoInterno::referencia(const Objeto& o, std::string_view nombre, std::size_t* pista) {
    std::size_t local = 0;
    const Objeto::Atributo* a = buscarConPista(o.atributos_, nombre, pista ? *pista : local);
    return a && !a->esDebil() ? &a->valor : nullptr;
}

const Valor* AccesoInterno::leerSinCopia(const Objeto& o, std::string_view nombre) {
    return leerSinCopia(o, nombre, resolverCampo(*o.clase_, nombre));
}

// Null means that the value cannot be had by pointer, not that the attribute is missing: custom
// descriptors, computed members and class values need get. porDefecto is set when the descriptor's
// "val" is returned but is not cleared otherwise, so the caller must start it at false.
const Valor* AccesoInterno::leerSinCopia(const Objeto& o, std::string_view nombre, Resuelto& r, bool* porDefecto) {
    if (r.campoSimple > 0) {
        if (r.sinNombre) return nullptr;
        if (auto* a = buscarConPista(o.atributos_, r.ranuraCompartida, r.pista)) return a->esDebil() ? nullptr : &a->valor;
        if (porDefecto) *porDefecto = true;
        return &valDelDescriptor(r);
    }
    if (r.miembro && (r.miembro->tipo == Miembro::Tipo::Descriptor || r.miembro->tipo == Miembro::Tipo::Calculado))
        return nullptr;
    return referencia(o, nombre, &r.pista);
}

// The order matters: descriptors and computed members win over a slot of the same name, and a slot
// wins over a class value. Operations and the Manager then read as an empty Valor, and a name
// unknown to both class and object throws.
Valor Objeto::get(std::string_view nombre) const {
    Resuelto& r = AccesoInterno::resolverCampo(*clase_, nombre);
    const Miembro* m = r.miembro;
    if (m) {
        if (r.campoSimple > 0) {
            if (r.sinNombre) throw ErrorTipo("El descriptor no es miembro de la clase " + clase_->nombre());
            if (auto* a = buscarConPista(atributos_, r.ranuraCompartida, r.pista)) return a->leer();
            return valDelDescriptor(r);
        }
        if (m->tipo == Miembro::Tipo::Descriptor) return m->descriptor->leer(this, *clase_);
        if (m->tipo == Miembro::Tipo::Calculado) return m->calculado(*this);
    }
    if (auto* a = buscarConPista(atributos_, nombre, r.pista)) return a->leer();
    if (m) {
        if (m->tipo == Miembro::Tipo::ValorClase) return m->valor;
        return Valor();
    }
    sinAtributo(*this, nombre);
}

void Objeto::set(std::string_view nombre, Valor valor) { AccesoInterno::escribir(*this, nombre, std::move(valor)); }

void AccesoInterno::escribir(Objeto& o, std::string_view nombre, Valor valor) {
    escribir(o, nombre, std::move(valor), resolverCampo(*o.clase_, nombre));
}

// Takes the same Resuelto as the reads, so a value written directly lands in the slot that get
// looks at.
void AccesoInterno::escribir(Objeto& o, std::string_view nombre, Valor valor, Resuelto& r) {
    auto& atributos_ = o.atributos_;
    const Miembro* m = r.miembro;
    if (r.campoSimple == 2 && !r.sinNombre) {
        auto* a = buscarConPista(atributos_, r.ranuraCompartida, r.pista);
        // Overwriting in place skips asignar, which is sound here: the slot name starts with "_",
        // so it is not "id", and a value that is no object has no use for debil.
        if (a && !a->esDebil() && !valor.esObjeto()) {
            a->valor = std::move(valor);
            return;
        }
        if (!a && !(valor.esObjeto() && r.ranuraDePadre)) {   // a new plain slot (never "id")
            // Set before the slot is added: with 3 slots present the new one gets index 3, and the
            // next access finds it at once.
            r.pista = atributos_.size();
            atributos_.emplace_back(r.ranuraCompartida, std::move(valor));
            return;
        }
        // What remains involves an object value or a slot held through debil, so asignar has to
        // choose how it is kept.
        o.setAtributoPropio(r.ranura, std::move(valor));
        return;
    }
    if (m && m->tipo == Miembro::Tipo::Descriptor) {
        m->descriptor->escribir(o, valor);
        return;
    }
    if (m && m->tipo == Miembro::Tipo::Calculado)
        throw ErrorAtributo("El atributo '" + std::string(nombre) + "' es de solo lectura");
    // Writing over a class value makes a slot in this object and leaves the class as it was, so
    // other objects still read the class value.
    o.setAtributoPropio(nombre, std::move(valor));
}

void Objeto::quitarAtributo(std::string_view nombre) {
    const Miembro* m = clase_->buscarMiembro(nombre);
    if (m && m->tipo == Miembro::Tipo::Descriptor) {
        m->descriptor->borrar(*this);
        return;
    }
    if (m && m->tipo == Miembro::Tipo::Calculado)
        throw ErrorAtributo("El atributo '" + std::string(nombre) + "' no se puede borrar");
    // A class value cannot be removed through an object: with no slot of its own, this throws even
    // though get would succeed.
    if (!quitarAtributoPropio(nombre)) sinAtributo(*this, nombre);
}

// Answers from the declarations and slots without reading the value, so no descriptor or computed
// function runs.
bool Objeto::tiene(std::string_view nombre) const {
    if (clase_->buscarMiembro(nombre)) return true;
    return tieneAtributo(nombre);
}

bool Objeto::ofrece(std::string_view operacion) const {
    const Miembro* m = clase_->buscarMiembro(operacion);
    return m && m->tipo == Miembro::Tipo::Operacion && m->operacion;
}

// Looks the operation up in the class alone, so a slot of the same name in the object does not
// replace it. ofrece tests the same conditions beforehand, except that the object must also be a
// Model.
Valor Objeto::llamar(std::string_view operacion, const Nombrados& nombrados) {
    const Miembro* m = clase_->buscarMiembro(operacion);
    if (!m || m->tipo != Miembro::Tipo::Operacion || !m->operacion) sinAtributo(*this, operacion);
    auto* modelo = dynamic_cast<Model*>(this);
    if (!modelo) throw ErrorTipo("La operación '" + std::string(operacion) + "' necesita un modelo");
    return m->operacion(*modelo, nombrados);
}

std::string Objeto::getTexto(std::string_view nombre) const { return get(nombre).comoTexto(); }
double Objeto::getDecimal(std::string_view nombre) const { return get(nombre).numero(); }
std::int64_t Objeto::getEntero(std::string_view nombre) const { return get(nombre).comoEntero(); }
bool Objeto::getBool(std::string_view nombre) const { return get(nombre).comoBool(); }
// An empty Valor becomes a null pointer here and in getObjeto, while the getters above pass it to
// the conversion as it is.
Lista Objeto::getLista(std::string_view nombre) const {
    Valor v = get(nombre);
    return v.esNada() ? nullptr : v.comoLista();
}
RefObjeto Objeto::getObjeto(std::string_view nombre) const {
    Valor v = get(nombre);
    return v.esNada() ? nullptr : v.comoObjeto();
}

// Null is ignored, and an object passed twice is kept twice.
void Objeto::retener(RefObjeto o) {
    if (o) retenidos_.push_back(std::move(o));
}

}  // namespace Tarvo::librerias::ormLigero::models
