// Registers and records of the object model: managers and their queries, the Model class, look-up, listing, deletion and duplication.

#include "Tarvo/librerias/ormLigero/interno.h"

namespace Tarvo::librerias::ormLigero::models {

// ==========================================================================================
// Managers.

Manager::Manager() : listadoObjetos(std::make_shared<ListaModelos>()) {}

// Null on an empty list, whereas last() throws ErrorIndice; a caller that can meet an empty
// manager has to handle the two differently.
std::shared_ptr<Model> Manager::first() const {
    return listadoObjetos->empty() ? nullptr : listadoObjetos->front();
}

std::shared_ptr<Model> Manager::last() const {
    if (listadoObjetos->empty()) throw ErrorIndice("list index out of range");
    return listadoObjetos->back();
}

// Gives one more than the largest numeric id in the list, so ids 1, 2 and 5 give 6 and gaps are
// not refilled. Finding the maximum takes a pass over the whole list, so it is kept in the cache
// members and reused while the list looks unchanged. Nothing is reserved: two calls with no change
// between them return the same number.
std::int64_t Manager::siguienteId() const {
    const ListaModelos& l = *listadoObjetos;
    // Numbering starts at 1 here, and the cache is reset with it so that a maximum from a fuller
    // state of the list cannot be taken up again.
    if (l.empty()) {
        cacheMax_ = 0;
        cacheTam_ = 0;
        cacheUltimo_ = nullptr;
        cacheLista_ = &l;
        cacheGeneracion_ = generacionIds();
        return 1;
    }
    // List address, size and last element cannot reveal an id changed inside an object already
    // listed, so the generation number has to agree as well.
    bool valida = cacheLista_ == &l && cacheTam_ == l.size() && cacheUltimo_ == l.back().get() &&
                  cacheGeneracion_ == generacionIds();
    if (!valida) {
        std::int64_t maximo = 0;
        // The flag lets the first id found replace the initial 0: a list whose only id is -3
        // yields -2, not 1. Objects without a numeric id are passed over, and if none has one the
        // result is 1.
        bool alguno = false;
        for (const auto& o : l) {
            auto id = o->atributoPropio("id");
            if (!id || !id->esNumero()) continue;
            // Decimal ids are rounded down, so 4.7 counts as 4 and the next id is 5.
            auto v = id->esDecimal() ? static_cast<std::int64_t>(std::floor(id->numero())) : static_cast<std::int64_t>(id->numero());
            if (!alguno || v > maximo) maximo = v;
            alguno = true;
        }
        cacheMax_ = maximo;
        cacheTam_ = l.size();
        cacheUltimo_ = l.back().get();
        cacheLista_ = &l;
        cacheGeneracion_ = generacionIds();
    }
    return cacheMax_ + 1;
}

// Narrows the list one criterion after another, so an object has to match them all, and the
// original order is kept. Without criteria the result is the manager's own list, not a copy:
// changing it changes the register, and adding or deleting objects while iterating over it
// invalidates the iterators.
std::shared_ptr<ListaModelos> Manager::filter(const Nombrados& criterios) const {
    if (criterios.empty()) return listadoObjetos;
    auto actual = listadoObjetos;
    for (const auto& [nombre, buscado] : criterios) {
        // Byte criteria are decoded as cp1252 whatever encoding the class declares; other kinds
        // are compared as given.
        Valor deseado = buscado.esBytes() ? Valor(decodificar(buscado.comoBytes().bytes, "cp1252", true)) : buscado;
        auto nuevo = std::make_shared<ListaModelos>();
        for (const auto& o : *actual)
            if (o->get(nombre) == deseado) nuevo->push_back(o);
        actual = nuevo;
    }
    return actual;
}

// No match gives null and more than one match throws. Called without criteria, it therefore throws
// as soon as the manager holds two objects.
std::shared_ptr<Model> Manager::get(const Nombrados& criterios) const {
    auto r = filter(criterios);
    if (r->size() > 1) throw ErrorGeneral("Se han encontrado múltiples objetos");
    return r->empty() ? nullptr : r->front();
}

// ==========================================================================================
// Model.

Model::Model() { clase_ = &meta(); }
Model::~Model() = default;

// The local static runs the registration once, on the first call; later calls return the same
// reference, and threads arriving during that first call wait for it to finish.
Clase& Model::meta() {
    static Clase& c = [] () -> Clase& {
        Clase& m = Clase::registrar("Model", kModuloLibreria, nullptr,
                                    [] { return std::static_pointer_cast<Objeto>(std::make_shared<Model>()); });
        m.valor("listaAtributosObligatorios", Valor::lista())
            .valor("rutaBaseDatos", Valor())
            .valor("nombreTabla", Valor())
            .valor("duplicarDescendientes", Valor(true))
            .valor("encoding", Valor::bytes("cp1252"));
        for (const char* op :
             {"esCorrecto", "getClaseBaseDescriptor", "getDiccionarioValoresDescriptores", "getInstanciaDescriptor",
              "getNombreInstanciaDescriptor", "getListaErroresDeDescriptor", "getDiccErrores", "getErroresDelDescriptor",
              "getErroresDelAtributo", "getListaErrores", "inicializaDescriptoresANone", "reset", "save", "delete",
              "duplicar", "listaDescriptoresClase", "getNombresDescriptoresInstancia", "getNombresAtributosInstancia",
              "getCamposDescriptores", "getOrCreate", "imprimeInstanciasClase", "crearColumnasTablaSqlite",
              "crearTablaSqlite", "rellenarTablaSqlite", "leerTablaSqlite", "informacionColumnasBaseDeDatos",
              "generarInstanciasDesdeLaBaseDeDatos", "existeInstanciaEnTablaSqlite", "leerInstanciaEnTablaSqlite",
              "existeTablaSqlite", "crearInstanciaEnTablaSqlite", "crearOActualizarInstanciaEnTablaSqlite",
              "actualizarInstanciaEnTablaSqlite", "eliminarTablaSqlite", "limpiarTablaSqlite", "borrarInstanciaEnTablaSqlite",
              "serializarInstanciaJson", "loadDesdeJson"})
            m.operacion(op, {});
        // The class is asked of the object at the moment of reading, so an object of a derived
        // class reports its own table and not Model's.
        m.calculado("nombreTablaSqlite", [](const Objeto& o) { return Valor(o.clase().nombreTablaSqlite()); });
        m.calculado("diccionarioTablaSqlite", [](const Objeto& o) {
            const auto* modelo = dynamic_cast<const Model*>(&o);
            // The pointer form of dynamic_cast gives null for an object that is no Model, and the
            // member then reads as nothing instead of throwing.
            if (!modelo) return Valor();
            return Valor(std::make_shared<Tabla>(modelo->diccionarioTablaSqlite()));
        });
        return m;
    }();
    return c;
}


// ---- Look-up and listing -----------------------------------------------------------------

const Clase* Model::getClaseBaseDescriptor(std::string_view nombreDescriptor) const {
    return clase().getClaseBaseDescriptor(nombreDescriptor);
}

// First finds the class that declares the name, then reads the member from that class. Null means
// either that the name is not declared or that it is declared as something other than a
// descriptor, such as an operation, so callers can use the result to test for a real field.
std::shared_ptr<DescriptorBase> Model::getInstanciaDescriptor(std::string_view nombreDescriptor) const {
    const Clase* c = getClaseBaseDescriptor(nombreDescriptor);
    if (!c) return nullptr;
    const Miembro* m = c->miembroPropio(nombreDescriptor);
    return m && m->tipo == Miembro::Tipo::Descriptor ? m->descriptor : nullptr;
}

namespace {
// These are Python 2 names, where text is "unicode" and a byte string is "str". An object answers
// with the name of its own class.
std::string nombreTipoPython(const Valor& v) {
    switch (v.tipo()) {
        case Valor::Tipo::Nada: return "NoneType";
        case Valor::Tipo::Booleano: return "bool";
        case Valor::Tipo::Entero: return "int";
        case Valor::Tipo::Decimal: return "float";
        case Valor::Tipo::Texto: return "unicode";
        case Valor::Tipo::Bytes: return "str";
        case Valor::Tipo::Fecha: return "date";
        case Valor::Tipo::Lista: return "list";
        case Valor::Tipo::Tupla: return "tuple";
        case Valor::Tipo::Mapa: return "dict";
        case Valor::Tipo::Objeto: return v.comoObjeto()->clase().nombre();
        case Valor::Tipo::Clase: return "type";
    }
    return "";
}
}  // namespace

std::string Model::getNombreInstanciaDescriptor(std::string_view nombreDescriptor) const {
    // A failure during the look-up is written out and answered with an empty text, which differs
    // from "NoneType", the answer for a name that no class declares.
    try {
        const Clase* c = getClaseBaseDescriptor(nombreDescriptor);
        if (!c) return "NoneType";
        const Miembro* m = c->miembroPropio(nombreDescriptor);
        switch (m->tipo) {
            case Miembro::Tipo::Descriptor: return m->descriptor->clase().nombre();
            case Miembro::Tipo::Registro: return "Manager";
            case Miembro::Tipo::Operacion: return "instancemethod";
            case Miembro::Tipo::Calculado: return "property";
            case Miembro::Tipo::ValorClase: return nombreTipoPython(m->valor);
        }
    } catch (const std::exception& e) {
        escribirLinea(e.what());
    }
    return "";
}

// Collects the field values that go into a table row. Relations are left out, and so are names for
// which no descriptor is found. diccionarioTablaSqlite builds on this result.
Tabla Model::getDiccionarioValoresDescriptores() const {
    Tabla r;
    for (const auto& n : clase().nombresCampos()) {
        auto d = getInstanciaDescriptor(n);
        if (!d) continue;
        // The comparison is by class identity, so a field type derived from BooleanField does not
        // get the "1"/"0" texts. A boolean field that holds something else, for instance nothing,
        // keeps that value.
        if (&d->clase() == &BooleanField::meta()) {
            Valor v = get(n);
            if (v == Valor(true)) r.poner(n, Valor("1"));
            else if (v == Valor(false)) r.poner(n, Valor("0"));
            else r.poner(n, v);
        } else if (!esRelacion(*d)) {
            r.poner(n, get(n));
        }
    }
    return r;
}

std::vector<std::string> Model::getNombresDescriptoresInstancia() const { return clase().nombresCampos(); }

// The names come back as a separate vector, which lets delete_ and duplicar set attributes while
// they walk through it.
std::vector<std::string> Model::getNombresAtributosInstancia() const {
    const auto& campos = conjuntoCampos(clase());
    std::vector<std::string> r;
    for (const auto& a : atributos_)
        if (esNombreListable(a.nombre(), campos)) r.push_back(a.nombre());
    return r;
}

// Plain fields are left out; inicializaDescriptoresANone makes one upward slot from each
// descriptor returned here.
std::vector<std::shared_ptr<DescriptorBase>> Model::getCamposDescriptores() const {
    std::vector<std::shared_ptr<DescriptorBase>> r;
    for (const auto& [nombre, m] : clase().declaraciones())
        if (m.tipo == Miembro::Tipo::Descriptor && esRelacion(*m.descriptor)) r.push_back(m.descriptor);
    return r;
}

// Sets an upward attribute to nothing for each relation; a relation to a model called Obra gives
// "instanciaPadreObra". The slots are kept in the class's cache, so the relations are collected
// once per class and not once per object.
void Model::inicializaDescriptoresANone() {
    // The relation types themselves get no upward slots.
    if (&clase() == &ForeignKey::meta() || &clase() == &OneToOneField::meta()) return;
    auto& cache = AccesoInterno::cache(clase());
    if (!cache.ranurasSubida) {
        cache.ranurasSubida.emplace();
        // A slot starts without a model, which forces the loop below to work out its name on the
        // first pass. It keeps a bare pointer, so the descriptor has to outlive the cache.
        for (const auto& d : getCamposDescriptores()) cache.ranurasSubida->push_back({d.get(), nullptr, nullptr});
    }
    for (auto& r : *cache.ranurasSubida) {
        // The slot's name follows the relation's model, should that be changed after the declaration.
        if (const Clase& modelo = modeloDe(*r.descriptor); r.modelo != &modelo) {
            r.modelo = &modelo;
            r.nombre = nombreCompartido("instanciaPadre" + modelo.nombre());
        }
        AccesoInterno::ponerPropio(*this, r.nombre, Valor());
    }
}

// ---- Deletion and duplication ------------------------------------------------------------

bool Model::delete_(const Clase* claseExclusionAscendente) {
    // The register may hold the last owner of this object: keep it alive until the deletion is done.
    const auto guarda = weak_from_this().lock();
    if (clase().tieneRegistro()) {
        auto& l = *clase().objects().listadoObjetos;
        // Compares addresses, not values, and leaves the loop right after the erase, since the
        // iterator is no longer valid then.
        for (auto it = l.begin(); it != l.end(); ++it)
            if (it->get() == this) {
                l.erase(it);
                break;
            }
    }
    // With this flag off, list attributes keep their contents and the objects in them are not
    // deleted.
    bool descendientes = verdadero(get("duplicarDescendientes"));
    for (const auto& n : getNombresAtributosInstancia()) {
        Valor v = get(n);
        if (!v.esLista() || !descendientes) continue;
        // Works on a copy because deleting a child may change the original list during the walk;
        // the copied values also keep the children alive meanwhile.
        std::vector<Valor> copia = *v.comoLista();
        // The child receives this object's class as its exclusion, so its own field loop leaves a
        // link to an object of exactly this class in place.
        for (const auto& e : copia)
            if (e.esObjeto())
                if (auto hijo = std::dynamic_pointer_cast<Model>(e.comoObjeto())) hijo->delete_(&clase());
        set(n, Valor::lista());
    }
    for (const auto& n : getNombresDescriptoresInstancia()) {
        Valor v;
        // A field that cannot be read is left as it is and the deletion goes on with the next one.
        try {
            v = get(n);
        } catch (const std::exception&) {
            continue;
        }
        // With a null exclusion nothing is skipped, since no class has a null address.
        if (v.esObjeto() && &v.comoObjeto()->clase() == claseExclusionAscendente) continue;
        try {
            quitarAtributo(n);
        } catch (const ErrorAtributo&) {
        }
    }
    return true;
}

namespace {
using Memo = std::unordered_map<const Objeto*, RefObjeto>;

// Declared ahead because the two functions call each other: values contain objects, and objects
// have attributes that are values.
Valor copiaProfunda(const Valor& v, Memo& memo, int profundidad = 0);

RefObjeto copiaObjeto(const Objeto& o, Memo& memo, int profundidad) {
    // An object met before yields its earlier copy, so two references to one object become two
    // references to one copy.
    if (auto it = memo.find(&o); it != memo.end()) return it->second;
    auto copia = o.clase().instanciar();
    // Entered before the attributes are copied. An object that leads back to itself finds this
    // entry and stops; entered later, it would recurse until the depth limit throws.
    memo.emplace(&o, copia);
    for (const auto& n : o.nombresAtributosPropios()) {
        Valor v = *o.atributoPropio(n);
        // Upward links keep pointing at the same objects: copying them would copy the whole graph above.
        if (contiene(n, "instanciaPadre")) copia->setAtributoPropio(n, v);
        else copia->setAtributoPropio(n, copiaProfunda(v, memo, profundidad + 1));
    }
    return copia;
}

Valor copiaProfunda(const Valor& v, Memo& memo, int profundidad) {
    // Only objects are remembered in the memo, so a list that contains itself ends in this
    // exception instead of exhausting the stack. Each nested container or object counts as one
    // level.
    if (profundidad > kProfundidadValores) throw ErrorValor("Copia demasiado profunda");
    switch (v.tipo()) {
        case Valor::Tipo::Lista: {
            auto l = std::make_shared<std::vector<Valor>>();
            for (const auto& e : *v.comoLista()) l->push_back(copiaProfunda(e, memo, profundidad + 1));
            return Valor(l);
        }
        case Valor::Tipo::Tupla: {
            auto l = std::make_shared<std::vector<Valor>>();
            for (const auto& e : *v.comoTupla().elementos) l->push_back(copiaProfunda(e, memo, profundidad + 1));
            return Valor(Tupla{l});
        }
        case Valor::Tipo::Mapa: {
            auto m = std::make_shared<Tabla>();
            for (const auto& [k, e] : *v.comoMapa()) m->poner(k, copiaProfunda(e, memo, profundidad + 1));
            return Valor(m);
        }
        case Valor::Tipo::Objeto: return Valor(copiaObjeto(*v.comoObjeto(), memo, profundidad));
        default: return v;
    }
}

// Integers, booleans and dates are not named here, but copiaProfunda returns them unchanged
// through its default branch, so they too arrive as they are.
bool seCopiaTalCual(const Valor& v) { return v.esDecimal() || v.esBytes() || v.esTexto() || v.esNada(); }

std::string textoClase(const Clase& c) { return "<class '" + c.modulo() + "." + c.nombre() + "'>"; }
}  // namespace

// Builds a new object of the same class, first from the attributes and then from the fields.
// Entries in nombrados replace the values of fields with the same name; this is how a parent hands
// its own copy to the copy of a child.
std::shared_ptr<Model> Model::duplicar(const Nombrados& nombrados) {
    auto copia = clase().crear();
    bool descendientes = verdadero(get("duplicarDescendientes"));
    for (const auto& n : getNombresAtributosInstancia()) {
        Valor v = get(n);
        if (v.esLista()) {
            auto nueva = std::make_shared<std::vector<Valor>>();
            copia->set(n, Valor(nueva));
            if (!descendientes) continue;
            // The elements are copied out first, so the walk does not depend on the original list
            // staying unchanged while children are duplicated.
            std::vector<Valor> elementos = *v.comoLista();
            for (const auto& e : elementos) {
                auto hijo = e.esObjeto() ? std::dynamic_pointer_cast<Model>(e.comoObjeto()) : nullptr;
                if (!hijo) {
                    // The memo lasts for one element: two elements that lead to the same object
                    // each get a copy of their own.
                    Memo memo;
                    nueva->push_back(copiaProfunda(e, memo));
                    continue;
                }
                // A child that fails is reported and left out of the copy; the remaining children
                // are still duplicated.
                try {
                    // The child's copy hangs from the copy through the child's relations to this object.
                    Nombrados enlace;
                    for (const auto& campo : hijo->getNombresDescriptoresInstancia()) {
                        auto d = hijo->getInstanciaDescriptor(campo);
                        if (d && esRelacion(*d) && hijo->get(campo) == Valor(shared_from_this()))
                            enlace.poner(campo, Valor(copia));
                    }
                    auto copiaHijo = hijo->duplicar(enlace);
                    // The list is read again from the copy because linking the child may already
                    // have placed it there; without the test it could appear twice.
                    Valor actual = copia->get(n);
                    if (actual.esLista() && !listaContiene(*actual.comoLista(), copiaHijo.get()))
                        actual.comoLista()->push_back(Valor(copiaHijo));
                } catch (const std::exception&) {
                    escribirLinea("Problemas aplicando el método duplicar a:  " + textoClase(hijo->clase()));
                }
            }
        } else if (v.esObjeto() && std::dynamic_pointer_cast<Model>(v.comoObjeto())) {
            auto objeto = std::dynamic_pointer_cast<Model>(v.comoObjeto());
            // With descendants off, the original and the copy share the same object.
            copia->set(n, descendientes ? Valor(objeto->duplicar({{"instanciaAscendente", Valor(copia)}})) : v);
        } else if (seCopiaTalCual(v)) {
            copia->set(n, v);
        } else {
            Memo memo;
            copia->set(n, copiaProfunda(v, memo));
        }
    }
    for (const auto& n : getNombresDescriptoresInstancia()) {
        // A given value wins and the object's own is not even read, so a link to the new parent
        // avoids a deep copy of the old one.
        if (const Valor* dado = nombrados.buscar(n)) {
            copia->set(n, *dado);
            continue;
        }
        Valor v = get(n);
        if (seCopiaTalCual(v)) {
            copia->set(n, v);
        } else {
            // Every field has its own memo, so an object held by two fields is copied once for
            // each of them.
            Memo memo;
            Valor c = copiaProfunda(v, memo);
            if (c.esObjeto()) copia->retener(c.comoObjeto());
            copia->set(n, c);
        }
    }
    return copia;
}

}  // namespace Tarvo::librerias::ormLigero::models
