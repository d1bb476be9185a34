// The key table of an opaque envelope entry, read from the bridge's values and written as JSON.
#include "plataforma/envolvente/cerramientoDocumento.h"

#include <string>
#include <variant>

#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/ormLigero/models.h"

namespace Vadro::envolvente::cerramientoDocumento {
namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
using rapidjson::Value;
using Asignador = rapidjson::Document::AllocatorType;

using Texto = std::optional<std::string> Cerramiento::*;
using Decimal = std::optional<double> Cerramiento::*;
using Logico = std::optional<bool> Cerramiento::*;
using Entero = std::optional<int> Cerramiento::*;
using Sistema = std::optional<SistemaConstructivo> Cerramiento::*;
using Capas = std::optional<tablasValores::DatosAislamiento> Cerramiento::*;

// One key of the entry and the element member it fills. The variant's alternative carries the
// member's type, which selects the matching reader in desdePuente and the matching writer in
// entradaDe, so a new key of an existing kind needs just one row in the table.
struct Clave {
    const char* nombre;
    std::variant<Texto, Decimal, Logico, Entero, Sistema, Capas> miembro;
};

// Every key of an entry that the element holds, in the order of cerramiento.h.
const std::vector<Clave>& claves() {
    using C = Cerramiento;
    // Naming the alias in each row converts a pointer to an inherited member into a pointer to a
    // Cerramiento member, the type the variant stores. The order matters when writing: keys that
    // an entry lacks are appended in this order.
    static const std::vector<Clave> tabla = {
        {"nombre", Texto{&C::nombre}},
        {"tipo", Texto{&C::tipo}},
        {"enContactoCon", Texto{&C::enContactoCon}},
        {"modoDefinicionU", Texto{&C::modoDefinicionU}},
        {"U", Decimal{&C::UAlmacenada}},
        {"superficie", Decimal{&C::superficie}},
        {"uConocida", Decimal{&C::uConocida}},
        {"masaM2Conocida", Decimal{&C::masaM2Conocida}},
        {"definidoPorCapas", Logico{&C::definidoPorCapas}},
        {"sistemaConstructivo", Sistema{&C::sistemaConstructivo}},
        {"tieneAislamiento", Logico{&C::tieneAislamiento}},
        {"definidoPorTipoAislamiento", Logico{&C::definidoPorTipoAislamiento}},
        {"definidoPorEspesorAislamiento", Logico{&C::definidoPorEspesorAislamiento}},
        {"espesorAislamiento", Decimal{&C::espesorAislamiento}},
        {"resistenciaAislamiento", Decimal{&C::resistenciaAislamiento}},
        {"resistenciaForjado", Decimal{&C::resistenciaForjado}},
        {"modoDefinirResistencia", Texto{&C::modoDefinirResistencia}},
        {"tipoInstalacionAislamiento", Texto{&C::tipoInstalacionAislamiento}},
        {"arrayDatosAislamiento", Capas{&C::arrayDatosAislamiento}},
        {"espesorCapaProteccionTierra", Decimal{&C::espesorCapaProteccionTierra}},
        {"profundidad", Decimal{&C::profundidad}},
        {"longitud", Decimal{&C::longitud}},
        {"altura", Decimal{&C::altura}},
        {"perimetro", Decimal{&C::perimetro}},
        {"tipoEspacioNoHabitable", Texto{&C::tipoEspacioNoHabitable}},
        {"superficieCerramiento", Decimal{&C::superficieCerramiento}},
        {"volumenEspacioNoHabitable", Decimal{&C::volumenEspacioNoHabitable}},
        {"tieneAislamientoElCerramiento", Logico{&C::tieneAislamientoElCerramiento}},
        {"modoDefinicionUparticion", Texto{&C::modoDefinicionUparticion}},
        {"UparticionConocidaDefinidaPorTransmitanciaTermica", Logico{&C::UparticionConocidaDefinidaPorTransmitanciaTermica}},
        {"UParticionConocida", Decimal{&C::UParticionConocida}},
        {"sistemaConstructivoParticion", Sistema{&C::sistemaConstructivoParticion}},
        {"casoAislamiento", Texto{&C::casoAislamiento}},
        {"gradoVentilacion", Entero{&C::gradoVentilacion}},
    };
    return tabla;
}

// ---- reading the bridge's values ------------------------------------------------------------------

class Lector {
public:
    // Reads bridge values into typed members and keeps the element's name for its error messages.
    // The leer overloads are chosen by the type of the destination, and each checks the kind of
    // the value before converting it.
    explicit Lector(std::string elemento) : elemento_(std::move(elemento)) {}

    // Marked noreturn because the callers go straight on to the conversion, which relies on the
    // kind check having passed.
    [[noreturn]] void fallo(const std::string& clave, const char* que) const {
        throw ErrorEnvolvente("Cerramiento \"" + elemento_ + "\": \"" + clave + "\" debe ser " + que);
    }
    // A whole number is accepted for a decimal member, so 3 and 3.0 both read as 3.0.
    double numero(const orm::Valor& v, const std::string& clave) const {
        if (!v.esEntero() && !v.esDecimal()) fallo(clave, "un número");
        return v.numero();
    }
    void leer(const orm::Valor& v, const std::string& clave, std::optional<std::string>& destino) const {
        if (!v.esTexto()) fallo(clave, "un texto");
        destino = v.comoTexto();
    }
    void leer(const orm::Valor& v, const std::string& clave, std::optional<double>& destino) const {
        destino = numero(v, clave);
    }
    void leer(const orm::Valor& v, const std::string& clave, std::optional<bool>& destino) const {
        if (!v.esBool()) fallo(clave, "true o false");
        destino = v.comoBool();
    }
    // Stricter than the decimal reader: a value held as a decimal is refused, even 2.0.
    void leer(const orm::Valor& v, const std::string& clave, std::optional<int>& destino) const {
        if (!v.esEntero()) fallo(clave, "un número entero");
        destino = static_cast<int>(v.comoEntero());
    }
    // A missing or null sub-key leaves that member empty. The result is built apart and assigned
    // last, so a sub-key of the wrong kind throws with the destination untouched. The message
    // names the full path, for example "sistemaConstructivo.U".
    void leer(const orm::Valor& v, const std::string& clave, std::optional<SistemaConstructivo>& destino) const {
        if (!v.esMapa()) fallo(clave, "un objeto");
        SistemaConstructivo s;
        for (auto [nombre, miembro] : {std::pair{"masaM2", &SistemaConstructivo::masaM2}, std::pair{"U", &SistemaConstructivo::U}})
            if (const orm::Valor* m = v.comoMapa()->buscar(nombre); m && !m->esNada())
                s.*miembro = numero(*m, clave + "." + nombre);
        destino = s;
    }
    // [[1.5], [0.4]] becomes two rows of one number each. An empty list gives a present value with
    // no rows, which differs from an absent key. Empty rows are accepted here, but
    // ValoresCerramiento throws on them.
    void leer(const orm::Valor& v, const std::string& clave, std::optional<tablasValores::DatosAislamiento>& destino) const {
        if (!v.esLista()) fallo(clave, "una lista de filas");
        tablasValores::DatosAislamiento datos;
        for (const orm::Valor& fila : *v.comoLista()) {
            if (!fila.esLista()) fallo(clave, "una lista de filas");
            std::vector<double> f;
            for (const orm::Valor& x : *fila.comoLista()) f.push_back(numero(x, clave));
            datos.push_back(std::move(f));
        }
        destino = std::move(datos);
    }

private:
    std::string elemento_;
};

// The result is never a null pointer: a bridge without an inner project gives a ProyectoEnvolvente
// whose members are all empty. A datosGenerales that is not a map is passed over, whereas a
// normativaVigente or alturaMediaLibre of the wrong kind throws.
std::shared_ptr<const ProyectoEnvolvente> proyectoDe(const orm::Objeto& puente) {
    auto p = std::make_shared<ProyectoEnvolvente>();
    if (!puente.tieneAtributo("proyecto")) return p;
    orm::RefObjeto interior = puente.getObjeto("proyecto");
    if (!interior) return p;
    Lector lector("proyecto");
    if (auto dg = interior->atributoPropio("datosGenerales"); dg && dg->esMapa()) {
        ProyectoEnvolvente::DatosGenerales datos;
        if (const orm::Valor* n = dg->comoMapa()->buscar("normativaVigente"); n && !n->esNada())
            lector.leer(*n, "datosGenerales.normativaVigente", datos.normativaVigente);
        p->datosGenerales = datos;
    }
    if (auto h = interior->atributoPropio("alturaMediaLibre"); h && !h->esNada())
        lector.leer(*h, "alturaMediaLibre", p->alturaMediaLibre);
    return p;
}

// ---- writing JSON ---------------------------------------------------------------------------------

Value json(const std::string& t, Asignador& a) { return Value(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), a); }
// The unused allocator gives the overloads one call shape, so the generic visitor in entradaDe can
// call json(*valor, a) for any plain member type.
Value json(double x, Asignador&) { return Value(x); }
Value json(bool b, Asignador&) { return Value(b); }
Value json(int i, Asignador&) { return Value(i); }
// Rows are moved into the outer array, because rapidjson values cannot be copied implicitly. The
// allocator must belong to the document that will hold the result.
Value json(const tablasValores::DatosAislamiento& datos, Asignador& a) {
    Value filas(rapidjson::kArrayType);
    for (const auto& f : datos) {
        Value fila(rapidjson::kArrayType);
        for (double x : f) fila.PushBack(Value(x), a);
        filas.PushBack(std::move(fila), a);
    }
    return filas;
}

// Sets `clave` of `objeto` to `nuevo` unless it already holds an equal value (3 and 3.0 are equal, so a
// number the element did not change keeps the file's spelling).
void poner(Value& objeto, const char* clave, Value nuevo, Asignador& a) {
    // An existing member is replaced in place and so keeps its position; a new one goes to the
    // end. The key text is copied into the allocator, so the JSON does not depend on the caller's
    // string.
    auto it = objeto.FindMember(clave);
    if (it == objeto.MemberEnd()) objeto.AddMember(Value(clave, a), std::move(nuevo), a);
    else if (it->value != nuevo) it->value = std::move(nuevo);
}

}  // namespace

std::shared_ptr<Cerramiento> desdePuente(const orm::Objeto& opaco, const orm::Objeto& proyecto) {
    auto c = std::make_shared<Cerramiento>();
    // The name is fetched before the table is walked so that errors on other keys can cite it. A
    // name that is not text leaves the placeholder here, then throws when the table reaches
    // "nombre".
    std::string nombre = "(sin nombre)";
    if (auto n = opaco.atributoPropio("nombre"); n && n->esTexto()) nombre = n->comoTexto();
    const Lector lector(nombre);
    for (const Clave& k : claves()) {
        auto v = opaco.atributoPropio(k.nombre);
        // A null counts as an absent key and leaves the member empty, without a kind check.
        if (!v || v->esNada()) continue;
        // The visitor is instantiated once per member kind, and the type of the dereferenced
        // member picks the leer overload.
        std::visit([&](auto miembro) { lector.leer(*v, k.nombre, (*c).*miembro); }, k.miembro);
    }
    c->proyecto = proyectoDe(proyecto);
    return c;
}

Value entradaDe(const Cerramiento& elemento, const Value& original, Asignador& a) {
    // Works on a deep copy made with the given allocator, so the original entry stays unchanged
    // and the result is valid as long as that allocator lives. An original that is not an object
    // is replaced by an empty one.
    Value entrada = Tarvo::librerias::lecturaJson::copiar(original, a);
    if (!entrada.IsObject()) entrada.SetObject();
    // The copy lets "U" go through the table like the other keys. With mode "Conocidas", uConocida
    // 0.35 and a stored 0.8, both "U" and "uConocida" are written as 0.35.
    Cerramiento e = elemento;
    e.UAlmacenada = elemento.U();
    for (const Clave& k : claves()) {
        std::visit(
            [&](auto miembro) {
                const auto& valor = e.*miembro;
                // An empty member leaves the file's key as it is; it does not remove it. Clearing
                // an attribute on the element therefore does not clear it in the entry.
                if (!valor) return;
                using T = std::decay_t<decltype(*valor)>;
                // A construction system is merged by sub-key instead of replaced, so other data
                // inside the file's object survive.
                if constexpr (std::is_same_v<T, SistemaConstructivo>) {
                    auto it = entrada.FindMember(k.nombre);
                    if (it == entrada.MemberEnd() || !it->value.IsObject()) {
                        poner(entrada, k.nombre, Value(rapidjson::kObjectType), a);
                        // Adding a member may move the object's storage and invalidate iterators,
                        // so the key is looked up again before use.
                        it = entrada.FindMember(k.nombre);
                    }
                    if (valor->masaM2) poner(it->value, "masaM2", Value(*valor->masaM2), a);
                    if (valor->U) poner(it->value, "U", Value(*valor->U), a);
                } else {
                    poner(entrada, k.nombre, json(*valor, a), a);
                }
            },
            k.miembro);
    }
    return entrada;
}

}  // namespace Vadro::envolvente::cerramientoDocumento
