// Internals shared by the sources of the object model: limits, the caches of a class, the attribute
// slots, the inner access to objects and the helpers that more than one source uses.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/librerias/numeros.h"

namespace Tarvo::librerias::ormLigero::models {

constexpr const char* kModuloLibreria = "Tarvo.librerias.ormLigero.models";
constexpr const char* kObligatorio = "El campo es obligatorio";
// Nesting limits: documents inside documents, and arrays/objects inside one plain value.
constexpr int kProfundidadDocumentos = 12;
constexpr int kProfundidadValores = 128;

// The depth limit of nested documents was passed: an error of the whole load, never absorbed.
struct ErrorProfundidad : ErrorValor {
    using ErrorValor::ErrorValor;
};

inline bool contiene(std::string_view texto, std::string_view parte) { return texto.find(parte) != std::string_view::npos; }

inline std::string minusculas(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct HashTexto {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Resuelto {
    const Miembro* miembro = nullptr;
    const Clase* declarante = nullptr;
    // A field read (and written, unless it is a date) the common way: its value slot on objects of the
    // class that resolved it. -1 not yet known, 0 not such a field, 1 read only, 2 read and write.
    int campoSimple = -1;
    bool sinNombre = false;
    std::string ranura;
    const std::string* ranuraCompartida = nullptr;   // the slot's shared name
    bool ranuraDePadre = false;   // the slot's name holds "instanciaPadre" (an upward link when an object)
    // Where the name (or the field's slot) stood last time in an attribute table: objects of one class
    // mostly keep their attributes in the same order.
    std::size_t pista = 0;
    std::size_t pistaVal = 0;   // the same for "val" among the options of the field's descriptor
    // The operation "validador_<name>" along the chain, looked up once.
    bool validadorBuscado = false;
    const Miembro* validador = nullptr;
};

struct Clase::Cache {
    std::uint64_t generacion = 0;
    std::unordered_map<std::string, Resuelto, HashTexto, std::equal_to<>> resueltos;
    std::unordered_map<const DescriptorBase*, std::optional<std::string>> ranuras;
    std::optional<std::vector<std::string>> nombresCampos;
    std::optional<std::vector<std::string>> camposUnicos;   // the same, each name once at its first place
    std::string inicioJson;                                   // {"className": ..., "classModuleName": ...
    std::vector<std::string> clavesJson;                      // ", \"<field>\": " per unique field
    // What the start and each key count as a JSON string's content, for a size count that does not write them.
    lecturaJson::CuentaEscapes cuentaInicioJson;
    std::vector<lecturaJson::CuentaEscapes> cuentasClavesJson;
    std::vector<Resuelto*> resueltosJson;                     // the resolution of each unique field
    // The keys of the documents last loaded into records of the class, by place: whether a document may
    // set each, and its resolution (null for a refused key that needs none).
    struct ClaveCargada {
        std::string clave;
        bool vedada = false;
        Resuelto* resuelto = nullptr;
    };
    std::vector<ClaveCargada> clavesCarga;
    // The upward slot a new record gets for each of the class's own relations ("instanciaPadre<model>").
    struct RanuraSubida {
        const DescriptorBase* descriptor;
        const Clase* modelo;
        const std::string* nombre;   // shared (nombreCompartido)
    };
    std::optional<std::vector<RanuraSubida>> ranurasSubida;
    // The relation fields of the chain (nombresCampos order, repeats kept) with their descriptors.
    std::shared_ptr<const std::vector<std::pair<std::string, std::shared_ptr<DescriptorBase>>>> relaciones;
    std::unordered_set<std::string, HashTexto, std::equal_to<>> conjuntoCampos;
    // The names of the related lists that many-to-one relations of declared classes aim at this class.
    std::optional<std::unordered_set<std::string, HashTexto, std::equal_to<>>> listasRelacionadas;
    std::size_t atributosHabituales = 0;   // the attributes the last record loaded of the class held
    bool campoConGuion = false;        // some field name begins with "_"
    int tieneValidadores = -1;         // -1 not yet known
    bool registroBuscado = false;
    Manager* registro = nullptr;
};

// The names of the slots the library itself makes ("id", a field's "_<name>", the upward links holding
// "instanciaPadre"), kept once for the whole program: every object holding such a slot points at the one copy.
// A stored document can name none of them, so their number is that of the declarations.
bool esNombreDeLaLibreria(std::string_view nombre);
const std::string* nombreCompartido(std::string_view nombre);   // one of those names (added when new)

// One attribute of an object: its name (shared, or the object's own copy of a name no declaration makes), its
// value and, for an upward link to an object, the link that does not own it.
struct Objeto::Atributo {
    Atributo(std::string_view n, Valor&& v)
        : nombre_(esNombreDeLaLibreria(n) ? reinterpret_cast<std::uintptr_t>(nombreCompartido(n))
                                          : reinterpret_cast<std::uintptr_t>(new std::string(n)) | 1),
          valor(std::move(v)) {}
    Atributo(const std::string* compartido, Valor&& v) : nombre_(reinterpret_cast<std::uintptr_t>(compartido)), valor(std::move(v)) {}
    Atributo(Atributo&& o) noexcept : nombre_(std::exchange(o.nombre_, 0)), valor(std::move(o.valor)), debil(std::move(o.debil)) {}
    Atributo& operator=(Atributo&& o) noexcept {
        std::swap(nombre_, o.nombre_);
        valor = std::move(o.valor);
        debil = std::move(o.debil);
        return *this;
    }
    ~Atributo() {
        if (nombre_ & 1) delete reinterpret_cast<std::string*>(nombre_ & ~std::uintptr_t{1});
    }
    const std::string& nombre() const { return *reinterpret_cast<const std::string*>(nombre_ & ~std::uintptr_t{1}); }
    // Whether the slot bears the shared name `compartido`: a name the library makes is only ever held as
    // its one shared copy, so the address tells.
    bool llamado(const std::string* compartido) const { return nombre_ == reinterpret_cast<std::uintptr_t>(compartido); }
    // Whether the name is one the library makes (held as its shared copy).
    bool nombreDeLaLibreria() const { return !(nombre_ & 1); }
    // Whether the slot holds an upward link (set with an object; it stays one when that object is gone).
    bool esDebil() const { return debil.owner_before(std::weak_ptr<Objeto>{}) || std::weak_ptr<Objeto>{}.owner_before(debil); }
    Valor leer() const {
        if (!esDebil()) return valor;
        return Valor(debil.lock());
    }

private:
    std::uintptr_t nombre_;   // the name's address; the low bit set when the object owns it

public:
    Valor valor;
    std::weak_ptr<Objeto> debil;
};

struct AccesoInterno {
    static Clase::Cache& cache(const Clase& c) { return const_cast<Clase::Cache&>(c.cache()); }
    static void fijarClase(Objeto& o, const Clase* c) { o.clase_ = c; }
    // Gives back the room a loaded object does not use, and keeps its size as its class's hint.
    static void ajustarAtributos(Objeto& o) {
        if (o.atributos_.capacity() != o.atributos_.size()) o.atributos_.shrink_to_fit();
        cache(o.clase()).atributosHabituales = o.atributos_.size();
    }
    // The value held under a plain attribute, without copying it; nullptr when absent or an upward link.
    static const Valor* referencia(const Objeto& o, std::string_view nombre, std::size_t* pista = nullptr);
    // The value of a name read through the class rules without copying it, when it is a field read the
    // common way or a plain attribute; nullptr otherwise (the caller then reads it with get).
    static const Valor* leerSinCopia(const Objeto& o, std::string_view nombre);
    // With `porDefecto`, whether the value is the field's default (the object holds no slot for it) is set there.
    static const Valor* leerSinCopia(const Objeto& o, std::string_view nombre, Resuelto& r, bool* porDefecto = nullptr);
    static Resuelto& resolverCampo(const Clase& c, std::string_view nombre);
    // A value put in the slot `a` named `nombre`: an object under an upward link is held without owning it.
    static void asignar(Objeto::Atributo& a, std::string_view nombre, Valor valor);
    // Objeto::setAtributoPropio for a name the library makes, given as its shared copy (nombreCompartido).
    static void ponerPropio(Objeto& o, const std::string* compartido, Valor valor);
    // Objeto::atributoPropio for a name the library makes, given as its shared copy: found by its address.
    static std::optional<Valor> leerPropio(const Objeto& o, const std::string* compartido) {
        for (const auto& a : o.atributos_)
            if (a.llamado(compartido)) return a.leer();
        return std::nullopt;
    }
    // Objeto::set for a name already resolved on the object's class.
    static void escribir(Objeto& o, std::string_view nombre, Valor valor);
    static void escribir(Objeto& o, std::string_view nombre, Valor valor, Resuelto& r);
};

// An option of a descriptor. Descriptors of one kind keep their options in one order, so the place
// found last time (remembered per length of the name) is tried first.
template <std::size_t N>
const Valor& opcionRef(const Objeto& d, const char (&nombre)[N]) {
    static const Valor nada;
    static std::size_t pista = 0;
    const Valor* v = AccesoInterno::referencia(d, std::string_view(nombre, N - 1), &pista);
    return v ? *v : nada;
}
inline const Valor& opcionRef(const Objeto& d, const char* nombre) {
    static const Valor nada;
    const Valor* v = AccesoInterno::referencia(d, nombre);
    return v ? *v : nada;
}

// The label of a field of class `c` for messages: its verbose_name, or the field's own name without one.
inline std::string etiquetaCampo(const Clase& c, const std::string& campo) {
    const Miembro* m = c.buscarMiembro(campo);
    if (!m || m->tipo != Miembro::Tipo::Descriptor) return campo;
    const Valor& vn = opcionRef(*m->descriptor, "verbose_name");
    if (vn.esNada()) return campo;
    return vn.esTexto() ? vn.comoTexto() : textoDe(vn);
}

// Defined with the values (valor.cpp).
std::string reprTexto(const std::string& s);
std::string repr(const Valor& v);

// Defined with the text conversions (cp1252.cpp).
bool esUtf8Valido(std::string_view s);
std::size_t longitudUtf8(std::string_view s);
std::string nombreCodificacion(const Valor& v);

// Defined with the classes (clases.cpp).
std::uint64_t& generacionIds();
// Whether `nombre` is the related list of a many-to-one relation of some declared class aimed at `duenio`
// (or a class it derives from): its elements are stored children even when none of them can be read.
bool esListaRelacionada(const Clase& duenio, std::string_view nombre);

// Defined with the fields (campos.cpp).
bool esTipoDeDescriptor(std::string_view nombreClase);
bool esRelacion(const DescriptorBase& d);
bool esForeignKey(const DescriptorBase& d);
bool esOneToOne(const DescriptorBase& d);
const Clase& modeloDe(const DescriptorBase& d);
bool listaContiene(const std::vector<Valor>& l, const Objeto* o);
// The many-to-one write; `nuevo` says the child was built a moment ago by the loader, so no list can hold
// it yet and the membership test is skipped.
void escribirForeignKey(const ForeignKey& fk, Objeto& objeto, const Valor& instanciaPadre, bool nuevo);
// ForeignKey::nombreRanura as its shared copy (nombreCompartido).
const std::string* ranuraCompartida(const ForeignKey& fk);

// Defined with the validation (validacion.cpp).
bool esNombreListable(std::string_view n, const std::unordered_set<std::string, HashTexto, std::equal_to<>>& campos,
                      bool campoConGuion = true);
const std::unordered_set<std::string, HashTexto, std::equal_to<>>& conjuntoCampos(const Clase& c);
const std::vector<std::string>& camposUnicos(const Clase& c);

}  // namespace Tarvo::librerias::ormLigero::models
