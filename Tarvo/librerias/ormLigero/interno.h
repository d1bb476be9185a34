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
    bool ranuraDePadre = false;   // the slot's name holds "instanciaPadre" (an upward link when an object)
    // Where the name (or the field's slot) stood last time in an attribute table: objects of one class
    // mostly keep their attributes in the same order.
    std::size_t pista = 0;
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
    std::vector<Resuelto*> resueltosJson;                     // the resolution of each unique field
    // The relation fields of the chain (nombresCampos order, repeats kept) with their descriptors.
    std::shared_ptr<const std::vector<std::pair<std::string, std::shared_ptr<DescriptorBase>>>> relaciones;
    std::unordered_set<std::string, HashTexto, std::equal_to<>> conjuntoCampos;
    // The names of the related lists that many-to-one relations of declared classes aim at this class.
    std::optional<std::unordered_set<std::string, HashTexto, std::equal_to<>>> listasRelacionadas;
    bool campoConGuion = false;        // some field name begins with "_"
    int tieneValidadores = -1;         // -1 not yet known
    bool registroBuscado = false;
    Manager* registro = nullptr;
};

struct Objeto::Atributo {
    std::string nombre;
    Valor valor;
    std::weak_ptr<Objeto> debil;
    bool esDebil = false;

    Valor leer() const {
        if (!esDebil) return valor;
        return Valor(debil.lock());
    }
};

struct AccesoInterno {
    static Clase::Cache& cache(const Clase& c) { return const_cast<Clase::Cache&>(c.cache()); }
    static void fijarClase(Objeto& o, const Clase* c) { o.clase_ = c; }
    // The value held under a plain attribute, without copying it; nullptr when absent or an upward link.
    static const Valor* referencia(const Objeto& o, std::string_view nombre, std::size_t* pista = nullptr);
    // The value of a name read through the class rules without copying it, when it is a field read the
    // common way or a plain attribute; nullptr otherwise (the caller then reads it with get).
    static const Valor* leerSinCopia(const Objeto& o, std::string_view nombre);
    static const Valor* leerSinCopia(const Objeto& o, std::string_view nombre, Resuelto& r);
    static Resuelto& resolverCampo(const Clase& c, std::string_view nombre);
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

// Defined with the validation (validacion.cpp).
bool esNombreListable(std::string_view n, const std::unordered_set<std::string, HashTexto, std::equal_to<>>& campos,
                      bool campoConGuion = true);
const std::unordered_set<std::string, HashTexto, std::equal_to<>>& conjuntoCampos(const Clase& c);
const std::vector<std::string>& camposUnicos(const Clase& c);

}  // namespace Tarvo::librerias::ormLigero::models
