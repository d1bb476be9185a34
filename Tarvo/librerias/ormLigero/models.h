// The object model library: declarative record classes with typed fields and relations, per-class
// registers with small queries, Spanish field checks and error lists, JSON serialisation of whole
// object graphs and table-per-class SQLite storage.
//
// How a using module declares and uses its model classes (everything by name; the ordered attribute
// table of each object is the truth, typed accessors are sugar over get/set):
//
//   namespace orm = Tarvo::librerias::ormLigero::models;
//
//   class Proyecto : public orm::Model {
//   public:
//       static orm::Clase& meta();                       // the class's one metadata object
//   };
//   class Consumo : public orm::Model {
//   public:
//       static orm::Clase& meta();
//       double potencia() const { return getDecimal("potencia"); }          // sugar over get
//       int posicionIcono() { return static_cast<int>(llamar("posicionIcono").comoEntero()); }
//   };
//
//   orm::Clase& Proyecto::meta() {                       // filled once, on first use
//       static orm::Clase& c = orm::Clase::declarar<Proyecto>("Proyecto", "Tarvo.models")
//           .registro()                                  // the class's own manager `objects`
//           .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre"}, {"max_length", 60}}))
//           .campo("proyectoTarvo", orm::OneToOneField::crear({{"model", ProyectoPuente::meta()},
//                                                               {"related_name", "proyectoTarvo"}}));
//       return c;
//   }
//   orm::Clase& Consumo::meta() {
//       static orm::Clase& c = orm::Clase::declarar<Consumo>("Consumo", "Tarvo.models")
//           .registro()
//           .campo("potencia", orm::FloatField::crear({{"verbose_name", "Potencia"}, {"min", 0.0}}))
//           .campo("fecha", orm::DateField::crear({{"default", orm::Valor()}}))
//           .campo("proyecto", orm::ForeignKey::crear({{"model", Proyecto::meta()},
//                                                      {"related_name", "consumos"}}))
//           .validador("potencia", [](orm::Model& m, const orm::Nombrados&) {
//               m.getInstanciaDescriptor("potencia")->set("required", true);
//               return m.getListaErroresDeDescriptor("potencia");
//           })
//           .operacion("posicionIcono", [](orm::Model&, const orm::Nombrados&) { return orm::Valor(3); });
//       return c;
//   }
//   // The module offers one function that touches every meta() of its classes; whoever loads stored
//   // documents calls it first, so the registry knows every class a document may name.
//   void declararModelos() { Proyecto::meta(); Consumo::meta(); }
//
//   auto p = orm::crear<Proyecto>({{"nombre", "Casa"}});         // numbered, registered
//   auto c = orm::crear<Consumo>({{"potencia", 2.5}, {"proyecto", p}}); // linked into p's "consumos"
//   c->set("fecha", "05/03/2021");                               // DateField reads the text
//   orm::Valor v = c->get("potencia");                           // 2.5 (decimal)
//   p->get("consumos").comoLista()->size();                      // 1; absent before the first child
//   orm::DiccErrores e = c->getDiccErrores();                    // {} when everything passes
//   std::string json = p->serializarInstanciaJson();             // project with its children
//   auto q = orm::crear<Proyecto>(); q->loadDesdeJson(json);     // fresh children, re-attached to q
//   auto mismo = Consumo::meta().objects().get({{"id", c->getEntero("id")}});
//   c->delete_();                                                // `delete`: out of register and lists
//   Consumo::meta().reset();                                     // empties the register
//
//   // A class with no C++ type of its own (rows of a table): objects are plain Model objects.
//   static orm::Clase& fila = orm::Clase::declarar<orm::Model>("Fila", "Tarvo.librerias.x").registro()
//       .campo("valor", orm::FloatField::crear({}));
//   auto f = fila.crear({{"valor", 0.5}});
//
//   // Host-bridge objects: plain objects (no register) with their own class in the registry.
//   class ProyectoPuente : public orm::Objeto { public: static orm::Clase& meta(); };   // declarar<ProyectoPuente>
//   auto h = orm::nuevo<ProyectoPuente>(); h->set("proyectoTarvo", p); h->quitarAtributo("proyectoTarvo");
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

// RapidJSON's value, named without its headers (only the modules that read JSON see RapidJSON).
namespace rapidjson {
template <typename CharType> struct UTF8;
class CrtAllocator;
template <typename BaseAllocator> class MemoryPoolAllocator;
template <typename Encoding, typename Allocator> class GenericValue;
using Value = GenericValue<UTF8<char>, MemoryPoolAllocator<CrtAllocator>>;
}  // namespace rapidjson

namespace Tarvo::librerias::ormLigero::models {

class Objeto;
class Model;
class Clase;
class Manager;
class Valor;
class DescriptorBase;
struct AccesoInterno;

// ---------------------------------------------------------------------------------------------
// Errors. Callers may tell the kinds apart; validation never throws for a wrong value.

struct ErrorModelo : std::runtime_error {
    using std::runtime_error::runtime_error;
};
struct ErrorAtributo : ErrorModelo { using ErrorModelo::ErrorModelo; };     // name bound nowhere
struct ErrorClave : ErrorModelo { using ErrorModelo::ErrorModelo; };        // map access
struct ErrorIndice : ErrorModelo { using ErrorModelo::ErrorModelo; };       // list access
struct ErrorNoEncontrado : ErrorModelo { using ErrorModelo::ErrorModelo; }; // removing a missing element
struct ErrorArgumentos : ErrorModelo { using ErrorModelo::ErrorModelo; };   // wrong number of arguments
struct ErrorTipo : ErrorModelo { using ErrorModelo::ErrorModelo; };         // wrong kind
struct ErrorValor : ErrorModelo { using ErrorModelo::ErrorModelo; };        // unreadable text, bad JSON
struct ErrorCodificacion : ErrorValor { using ErrorValor::ErrorValor; };    // cp1252 <-> UTF-8
struct ErrorSqlite : ErrorModelo { using ErrorModelo::ErrorModelo; };       // database layer, unchanged
struct ErrorGeneral : ErrorModelo { using ErrorModelo::ErrorModelo; };      // carries a Spanish message
// A number JSON cannot hold (infinite or not a number) in a record being written: the text names them
// for the log; the parts let a caller tell the user which record and which field.
struct ErrorNoGuardable : ErrorValor {
    ErrorNoGuardable(const std::string& texto, std::string registro_, std::string etiqueta_)
        : ErrorValor(texto), registro(std::move(registro_)), etiqueta(std::move(etiqueta_)) {}
    std::string registro;  // the record's "nombre", empty when it has none
    std::string etiqueta;  // the field's label (its verbose_name, or its name)
};

// ---------------------------------------------------------------------------------------------
// Ordered table of named entries: insertion order kept, names compared exactly.

template <class V>
class TablaOrdenada {
public:
    using Entrada = std::pair<std::string, V>;

    TablaOrdenada() = default;
    TablaOrdenada(std::initializer_list<Entrada> entradas) {
        for (const auto& e : entradas) poner(e.first, e.second);
    }

    const V* buscar(std::string_view nombre) const {
        for (const auto& e : entradas_)
            if (e.first == nombre) return &e.second;
        return nullptr;
    }
    V* buscar(std::string_view nombre) {
        for (auto& e : entradas_)
            if (e.first == nombre) return &e.second;
        return nullptr;
    }
    bool contiene(std::string_view nombre) const { return buscar(nombre) != nullptr; }
    // Sets the entry, replacing an existing one in place (its position is kept).
    void poner(std::string_view nombre, V valor) {
        if (V* v = buscar(nombre)) *v = std::move(valor);
        else entradas_.emplace_back(std::string(nombre), std::move(valor));
    }
    // Removes the entry; false when there was none.
    bool quitar(std::string_view nombre) {
        for (auto it = entradas_.begin(); it != entradas_.end(); ++it)
            if (it->first == nombre) { entradas_.erase(it); return true; }
        return false;
    }
    // The entry, or ErrorClave.
    const V& at(std::string_view nombre) const {
        if (const V* v = buscar(nombre)) return *v;
        throw ErrorClave(std::string(nombre));
    }
    std::vector<std::string> claves() const {
        std::vector<std::string> r;
        r.reserve(entradas_.size());
        for (const auto& e : entradas_) r.push_back(e.first);
        return r;
    }
    std::size_t size() const { return entradas_.size(); }
    bool empty() const { return entradas_.empty(); }
    void clear() { entradas_.clear(); }
    auto begin() const { return entradas_.begin(); }
    auto end() const { return entradas_.end(); }
    auto begin() { return entradas_.begin(); }
    auto end() { return entradas_.end(); }

private:
    std::vector<Entrada> entradas_;
};

// ---------------------------------------------------------------------------------------------
// Values.

// Byte text (8-bit text as exchanged with SQLite); distinct from Unicode text (std::string, UTF-8).
struct Bytes {
    std::string bytes;
    bool operator==(const Bytes&) const = default;
};

// Calendar date (no time of day).
struct Fecha {
    int anio = 1;
    int mes = 1;
    int dia = 1;
    auto operator<=>(const Fecha&) const = default;
    bool operator==(const Fecha&) const = default;
};

using Lista = std::shared_ptr<std::vector<Valor>>;                // changeable, shared by reference
using Tabla = TablaOrdenada<Valor>;
using Mapa = std::shared_ptr<Tabla>;                              // shared by reference
using Nombrados = Tabla;                                          // named values (options, criteria)
using RefObjeto = std::shared_ptr<Objeto>;

// Fixed sequence (refused where a list is wanted).
struct Tupla {
    std::shared_ptr<const std::vector<Valor>> elementos;
};

// A decimal read from a text it does not hold exactly (a whole number beyond 64 bits, a number beyond a
// double's range): its value, and the text, which is what is written again.
struct DecimalLeido {
    double valor = 0;
    std::shared_ptr<const std::string> texto;
};

// A Unicode text held once and shared by every value copied from it; never changed in place.
using TextoCompartido = std::shared_ptr<const std::string>;

// One value of any kind the object model holds. The kinds are kept apart exactly: a boolean is not an
// integer, an integer is not a decimal, Unicode text is not byte text.
class Valor {
public:
    enum class Tipo { Nada, Booleano, Entero, Decimal, Texto, Bytes, Fecha, Lista, Tupla, Mapa, Objeto, Clase };
    using Variante = std::variant<std::monostate, bool, std::int64_t, double, std::string, models::Bytes,
                                  models::Fecha, models::Lista, models::Tupla, models::Mapa, RefObjeto,
                                  const models::Clase*, models::DecimalLeido, models::TextoCompartido>;

    Valor() = default;                                            // no value
    Valor(std::nullptr_t) {}
    Valor(bool b) : v_(b) {}
    Valor(int i) : v_(static_cast<std::int64_t>(i)) {}
    Valor(long i) : v_(static_cast<std::int64_t>(i)) {}
    Valor(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Valor(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Valor(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Valor(double d) : v_(d) {}
    Valor(const char* t) : v_(std::string(t)) {}
    Valor(std::string t) : v_(std::move(t)) {}
    Valor(std::string_view t) : v_(std::string(t)) {}
    // A text whose copies share it: it is a text in every respect, and copying the value copies no text.
    Valor(models::TextoCompartido t) {                            // a null pointer is no value
        if (t) v_ = std::move(t);
    }
    Valor(models::Bytes b) : v_(std::move(b)) {}
    Valor(models::Fecha f) : v_(f) {}
    Valor(models::Lista l) : v_(std::move(l)) {}                  // a null Lista is no value
    Valor(models::Tupla t) : v_(std::move(t)) {}
    Valor(models::Mapa m) : v_(std::move(m)) {}                   // a null Mapa is no value
    template <class T, std::enable_if_t<std::is_base_of_v<Objeto, T>, int> = 0>
    Valor(std::shared_ptr<T> o) {                                 // a null pointer is no value
        if (o) v_ = RefObjeto(std::move(o));
    }
    Valor(const models::Clase& c) : v_(&c) {}
    Valor(const models::Clase* c) {
        if (c) v_ = c;
    }

    // New containers.
    static Valor lista(std::initializer_list<Valor> elementos = {});
    static Valor tupla(std::initializer_list<Valor> elementos = {});
    static Valor mapa(std::initializer_list<Tabla::Entrada> entradas = {});
    static Valor bytes(std::string b);
    // A decimal that keeps the text it was read with: it is a decimal of value `valor` in every respect
    // but writing, which writes `texto`.
    static Valor decimalLeido(double valor, std::string_view texto);

    Tipo tipo() const {
        static constexpr Tipo kTipos[] = {Tipo::Nada,  Tipo::Booleano, Tipo::Entero, Tipo::Decimal, Tipo::Texto,
                                          Tipo::Bytes, Tipo::Fecha,    Tipo::Lista,  Tipo::Tupla,   Tipo::Mapa,
                                          Tipo::Objeto, Tipo::Clase,   Tipo::Decimal, Tipo::Texto};
        static_assert(std::size(kTipos) == std::variant_size_v<Variante>);
        return kTipos[v_.index()];
    }
    const Variante& variante() const { return v_; }

    bool esNada() const { return tipo() == Tipo::Nada; }
    bool esBool() const { return tipo() == Tipo::Booleano; }
    bool esEntero() const { return tipo() == Tipo::Entero; }
    bool esDecimal() const { return tipo() == Tipo::Decimal; }
    bool esNumero() const { return esBool() || esEntero() || esDecimal(); }   // bool, integer, decimal
    bool esTexto() const { return tipo() == Tipo::Texto; }
    bool esBytes() const { return tipo() == Tipo::Bytes; }
    bool esFecha() const { return tipo() == Tipo::Fecha; }
    bool esLista() const { return tipo() == Tipo::Lista; }
    bool esTupla() const { return tipo() == Tipo::Tupla; }
    bool esMapa() const { return tipo() == Tipo::Mapa; }
    bool esObjeto() const { return tipo() == Tipo::Objeto; }
    bool esClase() const { return tipo() == Tipo::Clase; }

    // Accessors; each throws ErrorTipo when the kind differs.
    bool comoBool() const;
    std::int64_t comoEntero() const;
    double comoDecimal() const;               // exactly a decimal
    const std::string* textoLeido() const;    // the text a decimal was read with; null for any other value
    double numero() const;                    // a boolean, an integer or a decimal, as a double
    const std::string& comoTexto() const;
    // The text as one held once: the one this value shares, or a new one holding a copy of a plain text.
    models::TextoCompartido comoTextoCompartido() const;
    const models::Bytes& comoBytes() const;
    models::Fecha comoFecha() const;
    const models::Lista& comoLista() const;
    const models::Tupla& comoTupla() const;
    const models::Mapa& comoMapa() const;
    const RefObjeto& comoObjeto() const;
    const models::Clase& comoClase() const;
    template <class T>
    std::shared_ptr<T> comoObjeto() const {   // nullptr when no value or another C++ type
        if (esNada()) return nullptr;
        return std::dynamic_pointer_cast<T>(comoObjeto());
    }

    // Ordinary truth: no value, false, zero, empty texts (Unicode or byte) and empty containers are
    // false; everything else (dates, objects, classes) is true.
    bool esVerdadero() const;

    // Ordinary equality: texts by content (Unicode text equals byte text only when that is plain ASCII
    // spelling the same), numbers by value across boolean, integer and decimal (true == 1, 3 == 3.0),
    // lists and tuples element by element, maps entry by entry, objects and classes by identity.
    friend bool operator==(const Valor& a, const Valor& b);

private:
    Variante v_;
};

// A value's ordinary truth (Valor::esVerdadero), for conditions on stored values.
inline bool verdadero(const Valor& v) { return v.esVerdadero(); }

// The text form of a value ("Python str"): integers in digits, decimals with 12 significant digits
// and ".0" on whole values, dates as YYYY-MM-DD, no value as "None", true/false as "True"/"False".
std::string textoDe(const Valor& v);
// A date as day/month/year with two, two and four digits ("05/03/2021").
std::string textoFecha(const Fecha& f);

// A RapidJSON value as a value of the object model: null as no value, numbers that fit a 64-bit integer as
// integers and the other numbers as decimals, strings as Unicode text, arrays as lists and objects as maps
// in member order (a repeated name keeps its first place and takes the last value). A decimal keeps the
// text its number was read with (see Valor::textoLeido), and one of a whole number beyond a 64-bit integer
// its digits, so that it is written back as it was read. The one conversion from JSON to values: a value
// taken from a JSON number by any other way loses that text.
Valor valorDeJson(const rapidjson::Value& v);

// The entries of `in_dict` (a map) with every Unicode text value turned into byte text of its UTF-8
// encoding; only the top level. Keys are already UTF-8 text in this library and stay as they are.
// No value in place of a map: ErrorAtributo.
Valor encoded_dict(const Valor& in_dict);

// Windows-1252: decoding never leaves a byte undefined in the code page out unless `omitirIndefinidos`
// is false, in which case such a byte raises ErrorCodificacion; encoding raises ErrorCodificacion for a
// character the code page cannot hold. `codificacion` is "cp1252" (other names: ErrorCodificacion).
std::string decodificar(std::string_view bytes, std::string_view codificacion = "cp1252",
                        bool omitirIndefinidos = false);
std::string codificar(std::string_view textoUtf8, std::string_view codificacion = "cp1252");

// Where the library's diagnostic lines go (the register listing, a failing nested serialisation, a
// skipped stored child, ...). By default each line is written to the standard output.
void fijarSalida(std::function<void(const std::string& linea)> salida);
void escribirLinea(const std::string& linea);

// ---------------------------------------------------------------------------------------------
// Objects: the common base of model records, host-bridge objects and descriptors.

// An object with an ordered table of named plain attributes; each name is absent, present with no
// value, or present with a value. Reading, writing and removing by name follow the class chain: a
// field or relation descriptor bound by the chain decides first, then the object's own table, then the
// class values of the chain. Attributes whose name contains "instanciaPadre" (the upward links) keep
// object references without owning them.
class Objeto : public std::enable_shared_from_this<Objeto> {
public:
    Objeto();
    virtual ~Objeto();
    Objeto(const Objeto&) = delete;
    Objeto& operator=(const Objeto&) = delete;

    // The object's class (never absent: plain objects have the library's class "Objeto").
    const Clase& clase() const { return *clase_; }

    // Access by name, by the rules above. get of an unbound name: ErrorAtributo.
    Valor get(std::string_view nombre) const;
    void set(std::string_view nombre, Valor valor);
    // Removes a plain attribute (ErrorAtributo when absent) or runs a relation's delete operation;
    // removing a field or a computed attribute fails with ErrorAtributo and changes nothing.
    void quitarAtributo(std::string_view nombre);
    // Whether reading the name would succeed.
    bool tiene(std::string_view nombre) const;

    // The object's own attribute table, without the class rules.
    bool tieneAtributo(std::string_view nombre) const;              // present (with or without value)
    std::optional<Valor> atributoPropio(std::string_view nombre) const;  // nullopt when absent
    void setAtributoPropio(std::string_view nombre, Valor valor);
    bool quitarAtributoPropio(std::string_view nombre);              // false when absent
    std::vector<std::string> nombresAtributosPropios() const;       // in table order

    // Operations declared by name along the class chain (validators, posicionIcono, ...).
    bool ofrece(std::string_view operacion) const;
    Valor llamar(std::string_view operacion, const Nombrados& nombrados = {});   // ErrorAtributo if none

    // Typed sugar over get (ErrorTipo when the kind differs, ErrorAtributo when unbound).
    std::string getTexto(std::string_view nombre) const;            // Unicode text
    double getDecimal(std::string_view nombre) const;               // boolean, integer or decimal
    std::int64_t getEntero(std::string_view nombre) const;          // integer
    bool getBool(std::string_view nombre) const;                    // boolean
    Lista getLista(std::string_view nombre) const;                  // nullptr for no value
    RefObjeto getObjeto(std::string_view nombre) const;             // nullptr for no value
    template <class T>
    std::shared_ptr<T> getObjeto(std::string_view nombre) const {
        return std::dynamic_pointer_cast<T>(getObjeto(nombre));
    }
    // The objects of a related list (or any list attribute) that are of C++ type T, in list order; an
    // empty vector when the list does not exist yet (tell the two apart with tieneAtributo).
    template <class T>
    std::vector<std::shared_ptr<T>> listaDe(std::string_view nombre) const {
        std::vector<std::shared_ptr<T>> r;
        if (!tieneAtributo(nombre)) return r;
        Lista l = getLista(nombre);
        if (!l) return r;
        for (const Valor& v : *l)
            if (auto o = v.comoObjeto<T>()) r.push_back(std::move(o));
        return r;
    }

    // Keeps `o` alive as long as this object (for an upward link to an object nothing else owns).
    void retener(RefObjeto o);

private:
    friend class Clase;
    friend class Model;
    friend class DescriptorBase;
    friend struct AccesoInterno;
    struct Atributo;
    std::vector<Atributo> atributos_;
    std::vector<RefObjeto> retenidos_;
    const Clase* clase_;
};

// ---------------------------------------------------------------------------------------------
// Validation results.

struct EntradaError {
    std::string verbose_name;                 // the label to show
    std::vector<std::string> error;           // never empty, in the order produced
};
using DiccErrores = TablaOrdenada<EntradaError>;
using ListaModelos = std::vector<std::shared_ptr<Model>>;
using FilaSqlite = std::vector<Valor>;        // integers, decimals, text as Bytes, no value

// A stored child that a load passed over because it could not be read or built: where it stood (the
// member, with the path of the children above it, and its 0-based place in that list), its stored text
// as it was (the element's JSON text when it was not a text) and why it was passed over.
struct ElementoOmitido {
    std::string lista;                        // "consumos", or "equipos[2].lecturas" below a child
    std::size_t posicion = 0;
    std::string texto;
    std::string motivo;
};

// A plain field whose value JSON cannot hold (a number that is not finite, or a list or map with one),
// written as no value by a serialisation that was asked to go on.
struct CampoNoFinito {
    std::shared_ptr<Model> registro;
    std::string campo;
};

// ---------------------------------------------------------------------------------------------
// Models.

// The root of every record class. Construction goes through Clase::crear / crear<T>.
class Model : public Objeto {
public:
    Model();
    ~Model() override;

    static Clase& meta();                     // the class Model itself (cannot be constructed)

    // Validation (validators are found only in the class tables).
    bool esCorrecto(bool getErroresInstanciasRelacionadas = false, const Nombrados& nombrados = {});
    virtual DiccErrores getDiccErrores(bool getErroresInstanciasRelacionadas = false,
                                       const Nombrados& nombrados = {});
    std::vector<std::string> getListaErrores(bool getErroresInstanciasRelacionadas = false,
                                             const Nombrados& nombrados = {});
    std::vector<std::string> getErroresDelAtributo(std::string_view atributo, const Nombrados& nombrados = {});
    std::vector<std::string> getErroresDelDescriptor(std::string_view nombreDescriptor,
                                                     const Nombrados& nombrados = {});
    // Sets each option the field's shared descriptor has (for good, for every object), then checks.
    std::vector<std::string> getListaErroresDeDescriptor(std::string_view nombreDescriptor = "",
                                                         const Nombrados& opciones = {});

    // Look-up by name.
    const Clase* getClaseBaseDescriptor(std::string_view nombreDescriptor = "") const;
    // The field or relation descriptor declared under the name along the chain; nullptr otherwise.
    std::shared_ptr<DescriptorBase> getInstanciaDescriptor(std::string_view nombreDescriptor = "") const;
    // "CharField", "ForeignKey", ... ; "NoneType" for an undeclared name.
    std::string getNombreInstanciaDescriptor(std::string_view nombreDescriptor = "") const;
    Tabla getDiccionarioValoresDescriptores() const;

    // Listing.
    std::vector<std::string> getNombresDescriptoresInstancia() const;
    std::vector<std::string> getNombresAtributosInstancia() const;
    std::vector<std::shared_ptr<DescriptorBase>> getCamposDescriptores() const;

    // Life cycle.
    void inicializaDescriptoresANone();
    void save() {}
    // `delete` of the model protocol (a C++ keyword): out of the register and the parents' lists,
    // with the listed children. Answers true.
    bool delete_(const Clase* claseExclusionAscendente = nullptr);
    std::shared_ptr<Model> duplicar(const Nombrados& nombrados = {});

    // JSON: the object and everything below it as one line; loading applies a document to this object.
    // A number that is not finite is refused (ErrorValor naming the field): JSON cannot hold it. With
    // `noFinitos`, such a field is written as null instead and added there, for this object and those below.
    std::string serializarInstanciaJson(std::vector<CampoNoFinito>* noFinitos = nullptr) const;
    // The lengths of what serializarInstanciaJson(&noFinitos) gives: the text's, and the text's written as a
    // JSON string (its quotes and escapes included). Counted without making the text; nothing is noted or
    // logged.
    struct LargoJson {
        std::size_t largo = 0, escapado = 0;
    };
    LargoJson largoJson() const;
    // Children are built only of the declared record classes of this object's own module. A child of a
    // list that cannot be read or built (in a related list, even the first), or that no many-to-one
    // relation links to this object's class, is passed over, the others are loaded; so is a single child
    // that no one-to-one relation links to it. The passed-over children are returned in document order. A stored number that is not
    // finite is read as no value; with `vaciados`, each member (of this object or one below) whose number
    // was too large (or infinite) is added there. A document that cannot be read at all, or nests too
    // deep: ErrorValor.
    std::vector<ElementoOmitido> loadDesdeJson(std::string_view string, std::vector<CampoNoFinito>* vaciados = nullptr);
    // The same for a text already read into `leido` by a reader of the same grammar (lecturaJson's, numbers
    // with their text and non-finite values admitted): the text is checked as above, the document not read again.
    std::vector<ElementoOmitido> loadDesdeJson(std::string_view string, const rapidjson::Value& leido,
                                               std::vector<CampoNoFinito>* vaciados = nullptr);

    // SQLite rows (the class-level operations are on Clase).
    std::string nombreTablaSqlite() const;
    Tabla diccionarioTablaSqlite() const;
    bool existeInstanciaEnTablaSqlite(const Nombrados& nombrados = {});
    std::vector<FilaSqlite> leerInstanciaEnTablaSqlite(const Nombrados& nombrados = {});
    void crearInstanciaEnTablaSqlite(const Nombrados& nombrados = {});
    void actualizarInstanciaEnTablaSqlite(const Nombrados& nombrados = {});
    void crearOActualizarInstanciaEnTablaSqlite(const Nombrados& nombrados = {});
    void borrarInstanciaEnTablaSqlite(const Nombrados& nombrados = {});

private:
    // serializarInstanciaJson, or with `soloLargo` only its count, put there (the text is then empty).
    std::string escribirJson(std::vector<CampoNoFinito>* noFinitos, LargoJson* soloLargo) const;
    std::vector<ElementoOmitido> cargarLeido(const rapidjson::Value& documento, std::vector<CampoNoFinito>* vaciados);
};

// ---------------------------------------------------------------------------------------------
// Descriptors: field and relation descriptors are model objects whose options are plain attributes.

// What field and relation descriptors share: read, write, delete and the check of a value.
class DescriptorBase : public Model {
public:
    // The read through an object (`objeto` null when read through the class `via`).
    virtual Valor leer(const Objeto* objeto, const Clase& via) const = 0;
    virtual void escribir(Objeto& objeto, const Valor& valor) const = 0;
    // Relations only; fields answer ErrorAtributo.
    virtual void borrar(Objeto& objeto) const;
    // The Spanish error texts that `val` earns here (a new list).
    virtual std::vector<std::string> getListaErrores(const Valor& val) const;
    // The name under which this descriptor is a member of `owner` or one of its bases (first in
    // ascending order), or nullopt.
    std::optional<std::string> snoop_name(const Clase& owner) const;
    // An option (plain attribute) of the descriptor, no value when it has none.
    Valor opcion(std::string_view nombre) const;
};

class Descriptor : public DescriptorBase {
public:
    static Clase& meta();
    // Options: default ("val"), name ("var").
    static std::shared_ptr<Descriptor> crear(const Nombrados& opciones = {});
    Valor leer(const Objeto* objeto, const Clase& via) const override;
    void escribir(Objeto& objeto, const Valor& valor) const override;
};

class FloatField : public Descriptor {
public:
    static Clase& meta();
    // Options: default, verbose_name, min, max, minNoPuedeSerIgual, maxNoPuedeSerIgual, required (false).
    static std::shared_ptr<FloatField> crear(const Nombrados& opciones = {});
    std::vector<std::string> getListaErrores(const Valor& val) const override;
    std::vector<std::string> getErrorVariableVacia(const Valor& val) const;
    virtual std::optional<std::string> getErrorTipoVariable(const Valor& val) const;
    std::optional<std::string> getErrorValorMin(const Valor& val) const;
    std::optional<std::string> getErrorValorMax(const Valor& val) const;
    std::optional<std::string> getErrorValorMinNoPuedeSerIgual(const Valor& val) const;
    std::optional<std::string> getErrorValorMaxNoPuedeSerIgual(const Valor& val) const;
protected:
    static void iniciar(FloatField& f, const Nombrados& opciones);
};

class IntegerField : public FloatField {
public:
    static Clase& meta();
    // The options of FloatField.
    static std::shared_ptr<IntegerField> crear(const Nombrados& opciones = {});
    std::optional<std::string> getErrorTipoVariable(const Valor& val) const override;
};

class CharField : public Descriptor {
public:
    static Clase& meta();
    // Options: default, verbose_name, max_length, required (false), unico (false), is_email (false).
    static std::shared_ptr<CharField> crear(const Nombrados& opciones = {});
    std::vector<std::string> getListaErrores(const Valor& val) const override;
};

class BooleanField : public Descriptor {
public:
    static Clase& meta();
    // Options: default, verbose_name, required (false).
    static std::shared_ptr<BooleanField> crear(const Nombrados& opciones = {});
    std::vector<std::string> getListaErrores(const Valor& val) const override;
};

class ListField : public Descriptor {
public:
    static Clase& meta();
    // Options: default, verbose_name, max_length, required (false).
    static std::shared_ptr<ListField> crear(const Nombrados& opciones = {});
    std::vector<std::string> getListaErrores(const Valor& val) const override;
};

class ChoiceField : public Descriptor {
public:
    static Clase& meta();
    // Options: default, verbose_name, choices (a list of keys, or a map whose keys count), required (false).
    static std::shared_ptr<ChoiceField> crear(const Nombrados& opciones = {});
    std::vector<std::string> getListaErrores(const Valor& val) const override;
};

class DateField : public Descriptor {
public:
    static Clase& meta();
    // Options: default, verbose_name, min, max (dates), required (false).
    static std::shared_ptr<DateField> crear(const Nombrados& opciones = {});
    // A date is stored as it is; text is read as day/month/four-digit year (ErrorValor when it is not
    // one, ErrorTipo for another kind); no value stays no value.
    void escribir(Objeto& objeto, const Valor& valor) const override;
    std::vector<std::string> getListaErrores(const Valor& val) const override;
};

// Many-to-one: the child keeps its parent in "instanciaPadre<Clase>_<id>", the parent keeps its
// children in the list named by related_name (absent until the first child).
class ForeignKey : public DescriptorBase {
public:
    static Clase& meta();
    // Options: model (a class), verbose_name, related_name (""), required (accepted, not kept).
    // Registered and numbered in ForeignKey's own register.
    static std::shared_ptr<ForeignKey> crear(const Nombrados& opciones = {});
    Valor leer(const Objeto* objeto, const Clase& via) const override;
    void escribir(Objeto& objeto, const Valor& instanciaPadre) const override;
    void borrar(Objeto& instancia) const override;
    std::vector<std::string> getListaErrores(const Valor& val) const override;
    std::string nombreRanura() const;         // "instanciaPadre<Clase>_<id>"
};

// One-to-one: the child keeps the related object in "instanciaPadre<Clase>" (and "instanciaPadre"),
// the related object keeps the child under related_name (or the child's class name in lower case).
class OneToOneField : public DescriptorBase {
public:
    static Clase& meta();
    // Options: model, related_name (no value), verbose_name, required (false).
    static std::shared_ptr<OneToOneField> crear(const Nombrados& opciones = {});
    Valor leer(const Objeto* objeto, const Clase& via) const override;
    void escribir(Objeto& objeto, const Valor& instanciaPadre) const override;
    void borrar(Objeto& instancia) const override;
    std::vector<std::string> getListaErrores(const Valor& val) const override;
    std::string nombreRanura() const;         // "instanciaPadre<Clase>"
};

// ---------------------------------------------------------------------------------------------
// Managers.

class Manager {
public:
    Manager();
    std::shared_ptr<ListaModelos> listadoObjetos;   // the register itself, in construction order
    Valor model;                                     // no value; kept for the protocol

    std::shared_ptr<ListaModelos> all() const { return listadoObjetos; }
    std::shared_ptr<Model> first() const;            // nullptr when empty
    std::shared_ptr<Model> last() const;             // ErrorIndice when empty
    // No criteria: the register itself; otherwise a new list in register order. A byte-text criterion
    // is read as cp1252 (undefined bytes dropped). ErrorAtributo for a name an object lacks.
    std::shared_ptr<ListaModelos> filter(const Nombrados& criterios = {}) const;
    // nullptr when none matches; ErrorGeneral "Se han encontrado múltiples objetos" for several.
    std::shared_ptr<Model> get(const Nombrados& criterios = {}) const;

    template <class T>
    std::vector<std::shared_ptr<T>> filterDe(const Nombrados& criterios = {}) const {
        std::vector<std::shared_ptr<T>> r;
        // With criteria the list is a new one that only the returned pointer owns: hold it while walking it.
        const std::shared_ptr<ListaModelos> lista = filter(criterios);
        for (const auto& m : *lista)
            if (auto t = std::dynamic_pointer_cast<T>(m)) r.push_back(std::move(t));
        return r;
    }
    template <class T>
    std::shared_ptr<T> getDe(const Nombrados& criterios = {}) const {
        return std::dynamic_pointer_cast<T>(get(criterios));
    }

    // The id a new object gets: 1 on an empty register, else the highest registered id plus 1.
    std::int64_t siguienteId() const;

private:
    friend class Clase;
    friend class Model;
    mutable std::int64_t cacheMax_ = 0;
    mutable std::size_t cacheTam_ = 0;
    mutable const void* cacheUltimo_ = nullptr;
    mutable const void* cacheLista_ = nullptr;
    mutable std::uint64_t cacheGeneracion_ = ~0ull;
};

// ---------------------------------------------------------------------------------------------
// Classes: one metadata object per class, filled once by its declaring module.

using Operacion = std::function<Valor(Model& objeto, const Nombrados& nombrados)>;
using Validador = std::function<std::vector<std::string>(Model& objeto, const Nombrados& nombrados)>;

// One member of a class's own declaration table.
struct Miembro {
    enum class Tipo { Descriptor, Registro, ValorClase, Operacion, Calculado };
    Tipo tipo = Tipo::ValorClase;
    std::shared_ptr<DescriptorBase> descriptor;      // Tipo::Descriptor (field or relation)
    std::shared_ptr<Manager> registro;               // Tipo::Registro ("objects")
    Valor valor;                                     // Tipo::ValorClase (lists and maps by reference)
    Operacion operacion;                             // Tipo::Operacion (empty for the library's methods)
    Validador validador;                             // Tipo::Operacion declared with Clase::validador
    std::function<Valor(const Objeto&)> calculado;   // Tipo::Calculado (read-only)
};

class Clase {
public:
    using Fabrica = std::function<std::shared_ptr<Objeto>()>;

    // Declares class `nombre` of module `modulo`, whose objects are C++ objects of type T, and makes it
    // findable in the registry by (modulo, nombre). `base` null: Model for a T derived from Model,
    // else no base (a plain object class, such as the host bridge's). Declaring the same module and
    // name twice: ErrorValor.
    template <class T>
    static Clase& declarar(std::string nombre, std::string modulo, const Clase* base = nullptr) {
        static_assert(std::is_base_of_v<Objeto, T>);
        if (!base && std::is_base_of_v<Model, T>) base = &Model::meta();
        return registrar(std::move(nombre), std::move(modulo), base,
                         [] { return std::static_pointer_cast<Objeto>(std::make_shared<T>()); });
    }
    // The class declared under module path and class name, or nullptr (no code is ever loaded).
    static const Clase* buscarRegistrada(std::string_view modulo, std::string_view nombre);

    // Declaration (chainable; used while the class is declared).
    Clase& registro();                                                  // own manager "objects"
    Clase& campo(std::string nombre, std::shared_ptr<DescriptorBase> descriptor);   // field or relation
    Clase& valor(std::string nombre, Valor v);                          // plain class value (or replaced)
    Clase& operacion(std::string nombre, Operacion op);
    Clase& validador(std::string_view atributo, Validador v);          // operation "validador_<atributo>"
    Clase& calculado(std::string nombre, std::function<Valor(const Objeto&)> f);

    const std::string& nombre() const { return nombre_; }
    const std::string& modulo() const { return modulo_; }
    const Clase* base() const { return base_; }
    bool esModelo() const;                                              // the chain ends with Model
    bool derivaDe(const Clase& otra) const;                             // otra is in the chain
    std::vector<const Clase*> cadena() const;                           // nearest first

    // Own declarations, in declaration order, and look-ups.
    const TablaOrdenada<Miembro>& declaraciones() const { return propias_; }
    const Miembro* miembroPropio(std::string_view nombre) const;
    const Miembro* buscarMiembro(std::string_view nombre) const;        // nearest along the chain
    const Clase* getClaseBaseDescriptor(std::string_view nombreDescriptor = "") const;
    // Reading a name on the class: a descriptor's read with no object, a class value, ... ErrorAtributo.
    Valor get(std::string_view nombre) const;

    // The register reached under "objects" (own or nearest inherited); ErrorAtributo when none.
    Manager& objects() const;
    bool tieneRegistro() const;

    // Full construction: numbered, registered, back-references cleared, named values applied.
    std::shared_ptr<Model> crear(const Nombrados& valores = {}) const;
    // A bare object of this class: no id, no register (host-bridge objects, copies).
    std::shared_ptr<Objeto> instanciar() const;
    void reset() const;
    std::shared_ptr<Model> getOrCreate(const Nombrados& criterios = {}) const;
    // [field name, "ForeignKey"/"OneToOneField", related class name] per own relation, by name.
    std::vector<std::vector<std::string>> listaDescriptoresClase() const;
    void imprimeInstanciasClase(std::string_view separador = "\t") const;

    // SQLite table of the class (database at the class value rutaBaseDatos).
    std::string nombreTablaSqlite() const;
    void crearTablaSqlite() const;
    bool crearColumnasTablaSqlite(const std::vector<std::string>* excluidas = nullptr) const;
    std::vector<FilaSqlite> informacionColumnasBaseDeDatos() const;
    bool existeTablaSqlite() const;
    void eliminarTablaSqlite() const;
    void limpiarTablaSqlite() const;
    void rellenarTablaSqlite(const std::vector<std::string>& nombresCampos = {}) const;
    std::vector<FilaSqlite> leerTablaSqlite() const;
    void generarInstanciasDesdeLaBaseDeDatos() const;

    // Field names along the chain (nearest class first, repeats kept), computed once per class.
    const std::vector<std::string>& nombresCampos() const;

    Clase(const Clase&) = delete;
    Clase& operator=(const Clase&) = delete;
    ~Clase();

private:
    friend class Objeto;
    friend class Model;
    friend class DescriptorBase;
    friend struct AccesoInterno;
    struct Cache;
    Clase(std::string nombre, std::string modulo, const Clase* base, Fabrica fabrica);
    static Clase& registrar(std::string nombre, std::string modulo, const Clase* base, Fabrica fabrica);
    Clase& declararMiembro(std::string nombre, Miembro m);
    const Cache& cache() const;

    std::string nombre_;
    std::string modulo_;
    const Clase* base_;
    Fabrica fabrica_;
    TablaOrdenada<Miembro> propias_;
    mutable std::unique_ptr<Cache> cache_;
};

// Typed construction and look-up for a class T that offers `static Clase& meta()`.
template <class T>
std::shared_ptr<T> crear(const Nombrados& valores = {}) {
    return std::dynamic_pointer_cast<T>(T::meta().crear(valores));
}
template <class T>
std::shared_ptr<T> nuevo() {                          // bare object, no register (host-bridge objects)
    return std::dynamic_pointer_cast<T>(T::meta().instanciar());
}

// Operations and computed attributes written as functions of the declaring class's own C++ type T:
//   .operacion("posicionIcono", orm::operacionDe<Consumo>([](Consumo& c) { return orm::Valor(c.icono()); }))
//   .calculado("total", orm::calculadoDe<Consumo>([](const Consumo& c) { return orm::Valor(c.total()); }))
// The named values of a call are not passed on. An object of another C++ type: std::bad_cast.
template <class T, class F>
Operacion operacionDe(F f) {
    return [f = std::move(f)](Model& m, const Nombrados&) -> Valor { return f(dynamic_cast<T&>(m)); };
}
template <class T, class F>
std::function<Valor(const Objeto&)> calculadoDe(F f) {
    return [f = std::move(f)](const Objeto& o) -> Valor { return f(dynamic_cast<const T&>(o)); };
}

}  // namespace Tarvo::librerias::ormLigero::models
