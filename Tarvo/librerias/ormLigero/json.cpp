// JSON of the object model: writing a record as one line of JSON and loading records from it.

#include "Tarvo/librerias/ormLigero/interno.h"

// RapidJSON scans strings sixteen bytes at a time where the processor allows it.
#if defined(__SSE4_2__)
#define RAPIDJSON_SSE42
#elif defined(__SSE2__)
#define RAPIDJSON_SSE2
#endif
#include "Tarvo/librerias/documentoJson.h"
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Tarvo/librerias/lecturaJson.h"  // after the SIMD choice above

namespace Tarvo::librerias::ormLigero::models {

// ==========================================================================================
// JSON.

namespace {

// RapidJSON's writer puts its numbers and literals at the end of a text.
using EscritorJson = rapidjson::Writer<lecturaJson::SalidaATexto>;
using Documento = rapidjson::Document;
constexpr unsigned kFlagsLectura = rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag;
using Cuenta = lecturaJson::CuentaEscapes;

// One line of JSON: members separated by ", ", names from values by ": ". Numbers, booleans and null go
// through RapidJSON's writer; strings are escaped here the way that writer escapes them (byte for byte
// the same text), without its stream layers; only the separators are put by hand. The text is written
// into a string that the caller takes as it is.
class SalidaJson {
public:
    SalidaJson() : flujo_{&t_}, w_(flujo_) {}
    SalidaJson(const SalidaJson&) = delete;
    SalidaJson& operator=(const SalidaJson&) = delete;
    void caracter(char c) { t_.push_back(c); }
    void literal(const char* s) { t_.append(s); }
    void literal(std::string_view s) { t_.append(s); }
    // A fragment whose count is known: a counting output adds the count instead of holding the text.
    void fragmento(std::string_view s, const Cuenta& c) {
        if (contando_) cuenta_.sumar(c);
        else t_.append(s);
    }
    // A counting output's count of all it was given.
    Cuenta cuenta() {
        asentar();
        return cuenta_;
    }
    void texto(std::string_view s) {
        if (!esUtf8Valido(s)) throw ErrorValor("Texto que no es UTF-8 válido: no se puede escribir en JSON");
        textoConfiado(s);
    }
    // A text this library wrote itself (a nested document): valid UTF-8 by construction. The room it
    // takes is counted first, so the output grows by what is written and no more.
    void textoConfiado(std::string_view s) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const std::size_t antes = t_.size();
        t_.resize(antes + Cuenta::de(s).escapada().largo);
        char* p = t_.data() + antes;
        *p++ = '"';
        for (char ch : s) {
            const auto c = static_cast<unsigned char>(ch);
            const char e = lecturaJson::kEscapeEnCadena[c];
            if (!e) {
                *p++ = ch;
                continue;
            }
            *p++ = '\\';
            *p++ = e;
            if (e == 'u') {
                *p++ = '0';
                *p++ = '0';
                *p++ = kHex[c >> 4];
                *p++ = kHex[c & 0xF];
            }
        }
        *p = '"';
    }
    void valor(const Valor& v, int profundidad = 0);
    // The text written; the output is left empty.
    std::string tomar() { return std::move(t_); }
    std::size_t tamano() const { return t_.size(); }
    // Drops what was written after the first `n` bytes.
    void recortar(std::size_t n) { t_.resize(n); }
    void reservar(std::size_t n) { t_.reserve(n); }
    // Starts again from nothing, keeping the room already taken; a counting output keeps no text, only
    // the length of what it was given and how many of its bytes a JSON string escapes.
    void vaciar(bool contando) {
        t_.clear();
        contando_ = contando;
        cuenta_ = {};
    }
    // Writes a finished output of a child as a JSON string: its text, or when counting, what that text
    // escaped would count.
    void anidar(SalidaJson& hijo) {
        if (!contando_) {
            textoConfiado(hijo.t_);
            return;
        }
        asentar();
        hijo.asentar();
        cuenta_.sumar(hijo.cuenta_.escapada());
    }
    // The length of what was written (counted or held).
    std::size_t largo() {
        asentar();
        return contando_ ? cuenta_.largo : t_.size();
    }
    // When counting, the length of what was written once escaped as a JSON string.
    std::size_t largoEscapado() {
        asentar();
        return cuenta_.escapada().largo;
    }

private:
    // A counting output counts what it holds and lets it go.
    void asentar() {
        if (!contando_) return;
        cuenta_.sumar(Cuenta::de(t_));
        t_.clear();
    }

    std::string t_;
    bool contando_ = false;
    Cuenta cuenta_;
    lecturaJson::SalidaATexto flujo_;
    EscritorJson w_;
};

// A decimal that JSON cannot hold (infinite or not a number); the writer of the object names the field.
struct ErrorNoFinito : ErrorValor {
    using ErrorValor::ErrorValor;
};

void SalidaJson::valor(const Valor& v, int profundidad) {
    if (profundidad > kProfundidadValores) throw ErrorValor("Valor demasiado anidado para escribirlo en JSON");
    auto secuencia = [&](const std::vector<Valor>& l) {
        caracter('[');
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (i) literal(", ");
            valor(l[i], profundidad + 1);
        }
        caracter(']');
    };
    switch (v.tipo()) {
        case Valor::Tipo::Nada: w_.Reset(flujo_); w_.Null(); break;
        case Valor::Tipo::Booleano: w_.Reset(flujo_); w_.Bool(v.comoBool()); break;
        case Valor::Tipo::Entero: w_.Reset(flujo_); w_.Int64(v.comoEntero()); break;
        case Valor::Tipo::Decimal: {
            if (const std::string* t = v.textoLeido()) {
                literal(*t);
                break;
            }
            const double d = v.comoDecimal();
            if (!std::isfinite(d)) throw ErrorNoFinito(textoDe(v));
            if (d != 0.0 && std::fabs(d) < 1e15 && d == std::trunc(d)) {
                // A whole decimal: its digits and ".0", as RapidJSON's writer puts it (without the search
                // for the shortest digits).
                char cifras[24];
                char* fin = std::to_chars(cifras, cifras + 22, static_cast<long long>(d)).ptr;
                *fin++ = '.';
                *fin++ = '0';
                literal(std::string_view(cifras, static_cast<std::size_t>(fin - cifras)));
            } else {
                w_.Reset(flujo_);
                w_.Double(d);
            }
            break;
        }
        case Valor::Tipo::Texto: texto(v.comoTexto()); break;
        case Valor::Tipo::Bytes: {
            const std::string& b = v.comoBytes().bytes;
            texto(esUtf8Valido(b) ? b : decodificar(b, "cp1252", true));
            break;
        }
        case Valor::Tipo::Lista: secuencia(*v.comoLista()); break;
        case Valor::Tipo::Tupla: secuencia(*v.comoTupla().elementos); break;
        case Valor::Tipo::Mapa: {
            caracter('{');
            bool primero = true;
            for (const auto& [k, x] : *v.comoMapa()) {
                if (!primero) literal(", ");
                primero = false;
                texto(k);
                literal(": ");
                valor(x, profundidad + 1);
            }
            caracter('}');
            break;
        }
        default: throw ErrorTipo(repr(v) + " is not JSON serializable");
    }
}

// Plain kinds are written as they are; dates, objects and classes are not.
bool esPlano(const Valor& v) {
    switch (v.tipo()) {
        case Valor::Tipo::Fecha:
        case Valor::Tipo::Objeto:
        case Valor::Tipo::Clase: return false;
        default: return true;
    }
}

struct Profundidad {
    explicit Profundidad(int& contador, const char* que) : c(contador) {
        if (++c > kProfundidadDocumentos) {
            --c;
            throw ErrorProfundidad(std::string("Documento demasiado anidado al ") + que);
        }
    }
    ~Profundidad() { --c; }
    int& c;
};

int& profundidadEscritura() {
    static int p = 0;
    return p;
}
int& profundidadCarga() {
    static int p = 0;
    return p;
}

std::string textoJson(const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }

// A JSON value as a value of the object model; a number read from a text it does not hold keeps that text.
// With `vaciado`, for a value the audit reads, a number that is not finite (anywhere in the value) is read
// as no value instead, and `vaciado` set.
Valor desdeJson(const rapidjson::Value& v, bool* vaciado = nullptr, int profundidad = 0) {
    if (profundidad > kProfundidadValores) throw ErrorProfundidad("Valor JSON demasiado anidado");
    switch (v.GetType()) {
        case rapidjson::kNullType: return Valor();
        case rapidjson::kFalseType: return Valor(false);
        case rapidjson::kTrueType: return Valor(true);
        case rapidjson::kStringType: return Valor(textoJson(v));
        case rapidjson::kNumberType: {
            if (v.IsInt64()) return Valor(static_cast<std::int64_t>(v.GetInt64()));
            const double d = v.GetDouble();
            if (v.IsUint64()) {
                // Beyond a 64-bit integer: a decimal that keeps the digits.
                char cifras[24];
                const char* fin = std::to_chars(cifras, cifras + sizeof cifras, v.GetUint64()).ptr;
                return Valor::decimalLeido(d, std::string_view(cifras, static_cast<std::size_t>(fin - cifras)));
            }
            if (vaciado && !std::isfinite(d)) {
                *vaciado = true;
                return Valor();
            }
            if (lecturaJson::llevaTexto(v))
                if (const std::string_view t = lecturaJson::textoLeido(v); !t.empty()) return Valor::decimalLeido(d, t);
            if (!std::isfinite(d)) return Valor();   // never stored again: JSON cannot hold it
            return Valor(d);
        }
        case rapidjson::kArrayType: {
            auto l = std::make_shared<std::vector<Valor>>();
            l->reserve(v.Size());
            for (const auto& e : v.GetArray()) {
                // A plain decimal within the depth limit is made where it stays; any other element the general way.
                if (profundidad < kProfundidadValores && e.IsDouble() && std::isfinite(e.GetDouble()) &&
                    !lecturaJson::llevaTexto(e))
                    l->emplace_back(e.GetDouble());
                else l->push_back(desdeJson(e, vaciado, profundidad + 1));
            }
            return Valor(l);
        }
        case rapidjson::kObjectType: {
            auto m = std::make_shared<Tabla>();
            for (const auto& e : v.GetObject())
                m->poner(std::string_view(e.name.GetString(), e.name.GetStringLength()),
                         desdeJson(e.value, vaciado, profundidad + 1));
            return Valor(m);
        }
    }
    return Valor();
}

int& profundidadCarga();

// Reads a document into `d`; `validado` says the text is known to be valid UTF-8 (it came out of a
// checked document). Numbers too large for a double read as non-finite, as Infinity does. With `copia`,
// the text is read in a copy there, which the document's strings then point into.
// What a text must be before it is read as a document.
bool textoLegible(std::string_view texto, std::string& motivo, bool validado) {
    if (texto.find('\0') != std::string_view::npos) {
        motivo = "el texto contiene un byte nulo";
        return false;
    }
    if (!validado && !esUtf8Valido(texto)) {
        motivo = "el texto no es UTF-8 válido";
        return false;
    }
    return true;
}

// What a document read must be to be loaded: an object whose objects repeat no key.
bool documentoCargable(const rapidjson::Value& d, std::string& motivo) {
    if (!d.IsObject()) {
        motivo = "el documento no es un objeto JSON";
        return false;
    }
    if (const auto repetida = lecturaJson::claveRepetida(d)) {
        // A repeated key would be read with its last value only. Of the keys its object repeats, the first
        // in sorted order is named.
        std::vector<std::string_view> claves;
        for (const auto& m : repetida->objeto->GetObject()) claves.emplace_back(m.name.GetString(), m.name.GetStringLength());
        std::sort(claves.begin(), claves.end());
        const std::string_view clave = *std::adjacent_find(claves.begin(), claves.end());
        motivo = "la clave \"" + std::string(clave) + "\" está repetida en " +
                 (repetida->ruta.empty() ? std::string("el documento") : "\"" + repetida->ruta + "\"");
        return false;
    }
    return true;
}

bool leerDocumento(Documento& d, std::string_view texto, std::string& motivo, bool validado = false,
                   std::vector<char>* copia = nullptr) {
    if (!textoLegible(texto, motivo, validado)) return false;
    static constexpr lecturaJson::OpcionesLectura opciones{0, true};
    const lecturaJson::ResultadoLectura r = copia ? lecturaJson::leerTextoEnSitio<kFlagsLectura>(texto, *copia, d, opciones)
                                                  : lecturaJson::leerTexto<kFlagsLectura>(texto, d, opciones);
    if (!r.bien()) {
        motivo = std::string("JSON no válido (") + rapidjson::GetParseError_En(r.codigo) + ", posición " +
                 std::to_string(r.posicion) + ")";
        return false;
    }
    return documentoCargable(d, motivo);
}

// One reusable document per nesting level for the stored children, so that loading thousands of
// children does not allocate a document each; each child's text is read in place in a copy in `texto`.
struct DocumentoReutilizable {
    std::vector<char> memoria = std::vector<char>(1 << 16);
    rapidjson::MemoryPoolAllocator<> asignador{memoria.data(), memoria.size()};
    Documento documento{&asignador};
    std::vector<char> texto;
};

DocumentoReutilizable& documentoDeNivel(int nivel) {
    static std::vector<std::unique_ptr<DocumentoReutilizable>> niveles;
    auto n = static_cast<std::size_t>(std::max(nivel, 0));
    while (niveles.size() <= n) niveles.push_back(std::make_unique<DocumentoReutilizable>());
    DocumentoReutilizable& r = *niveles[n];
    r.documento.SetNull();
    r.asignador.Clear();
    if (r.texto.capacity() > r.memoria.size()) std::vector<char>().swap(r.texto);   // a large child's copy is not kept
    return r;
}

// A stored child: a text holding the document of an object of a declared model class. The class is
// chosen only among the classes that using modules have declared; nothing is ever loaded for it.
struct Hijo {
    Documento* documento = nullptr;
    const Clase* clase = nullptr;
};

// The load under way: the module whose record classes its children may be, the children passed over so
// far, the path of the child being loaded (its lists and places, written "equipos[2]." when needed), and
// where to note the members read empty for a number too large. A load started inside another keeps apart.
struct Carga {
    std::string modulo;
    std::vector<ElementoOmitido> omitidos;
    std::vector<std::pair<std::string_view, std::size_t>> ruta;   // the names live in the documents being read
    std::vector<CampoNoFinito>* vaciados = nullptr;   // members whose number was too large, when asked
    std::string textoRuta() const {
        std::string r;
        for (const auto& [lista, posicion] : ruta) r.append(lista).append("[").append(std::to_string(posicion)).append("].");
        return r;
    }
};
Carga*& cargaEnCurso() {
    static Carga* c = nullptr;
    return c;
}

// The text a passed-over element had in its document: a text as it is, any other value as its compact
// JSON, each number as it was written there.
std::string textoEnDocumento(const rapidjson::Value& v) {
    if (v.IsString()) return textoJson(v);
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteNanAndInfFlag>
        w(b);
    lecturaJson::escribir(v, w);
    return std::string(b.GetString(), b.GetSize());
}

void omitir(std::string_view lista, std::size_t posicion, const rapidjson::Value& v, const std::string& motivo) {
    escribirLinea("Se ha omitido el elemento " + std::to_string(posicion) + " de '" + std::string(lista) +
                  "', que no se ha podido leer: " + motivo);
    if (Carga* c = cargaEnCurso()) c->omitidos.push_back({c->textoRuta() + std::string(lista), posicion, textoEnDocumento(v), motivo});
}

std::optional<Hijo> leerHijo(const rapidjson::Value& v, std::string& motivo) {
    if (!v.IsString()) {
        motivo = "no es un texto";
        return std::nullopt;
    }
    Hijo h;
    DocumentoReutilizable& nivel = documentoDeNivel(profundidadCarga());
    h.documento = &nivel.documento;
    if (!leerDocumento(*h.documento, std::string_view(v.GetString(), v.GetStringLength()), motivo, true, &nivel.texto))
        return std::nullopt;
    const rapidjson::Value* nombre = nullptr;
    const rapidjson::Value* modulo = nullptr;
    for (const auto& m : h.documento->GetObject()) {
        std::string_view n(m.name.GetString(), m.name.GetStringLength());
        if (n == "className") nombre = &m.value;
        else if (n == "classModuleName") modulo = &m.value;
    }
    if (!nombre || !modulo || !nombre->IsString() || !modulo->IsString()) {
        motivo = "el documento no nombra su clase";
        return std::nullopt;
    }
    h.clase = Clase::buscarRegistrada(textoJson(*modulo), textoJson(*nombre));
    if (!h.clase || h.clase->modulo() == kModuloLibreria || !h.clase->esModelo() || !h.clase->tieneRegistro()) {
        motivo = "la clase " + textoJson(*modulo) + "." + textoJson(*nombre) + " no está declarada";
        return std::nullopt;
    }
    const Carga* carga = cargaEnCurso();
    if (carga && h.clase->modulo() != carga->modulo) {
        motivo = "la clase " + textoJson(*modulo) + "." + textoJson(*nombre) + " no es un registro de " + carga->modulo;
        return std::nullopt;
    }
    return h;
}

void cargarDocumento(Model& duenio, const rapidjson::Value& documento);

// The relation fields of an object's class with their descriptors, found once per class.
std::shared_ptr<const std::vector<std::pair<std::string, std::shared_ptr<DescriptorBase>>>> relacionesDe(const Model& m) {
    auto& cache = AccesoInterno::cache(m.clase());
    if (!cache.relaciones) {
        auto r = std::make_shared<std::vector<std::pair<std::string, std::shared_ptr<DescriptorBase>>>>();
        for (const auto& campo : m.clase().nombresCampos())
            if (auto d = m.getInstanciaDescriptor(campo); d && (esForeignKey(*d) || esOneToOne(*d)))
                r->emplace_back(campo, std::move(d));
        cache.relaciones = std::move(r);
    }
    return cache.relaciones;
}

// The path of the children below the child at `lista[posicion]` while it is loaded.
struct TramoRuta {
    TramoRuta(std::string_view lista, std::size_t posicion) : carga(cargaEnCurso()) {
        if (carga) carga->ruta.emplace_back(lista, posicion);
    }
    ~TramoRuta() {
        if (carga) carga->ruta.pop_back();
    }
    Carga* carga;
};

// A child that no relation of the kind links to the owner's class: it would be attached to nothing and
// lost at the next save.
struct ErrorSinEnlace : ErrorValor {
    using ErrorValor::ErrorValor;
};

// Builds a new registered object from a stored child and attaches it to the owner through its relations
// of kind `tipoRelacion` aimed at the owner's class name; a child of a list that no such relation links is
// not built. On failure the half-built object is deleted again, with what its load noted, and the failure
// passed on.
std::shared_ptr<Model> construirHijo(Model& duenio, const Hijo& h, bool (*tipoRelacion)(const DescriptorBase&),
                                     std::string_view lista, std::size_t posicion) {
    auto hijo = h.clase->crear();
    Carga* carga = cargaEnCurso();
    const std::size_t omitidos = carga ? carga->omitidos.size() : 0;
    const std::size_t vaciados = carga && carga->vaciados ? carga->vaciados->size() : 0;
    auto sinEnlace = [&] { return ErrorSinEnlace("un registro " + h.clase->nombre() + " no tiene relación con " + duenio.clase().nombre()); };
    auto enlaza = [&](const std::pair<std::string, std::shared_ptr<DescriptorBase>>& r) {
        return tipoRelacion(*r.second) && modeloDe(*r.second).nombre() == duenio.clase().nombre();
    };
    try {
        if (const auto relaciones = relacionesDe(*hijo);
            tipoRelacion == esForeignKey && std::none_of(relaciones->begin(), relaciones->end(), enlaza))
            throw sinEnlace();
        {
            Profundidad p(profundidadCarga(), "cargar");
            TramoRuta tramo(lista, posicion);
            cargarDocumento(*hijo, *h.documento);
        }
        bool enlazado = false;
        const auto relaciones = relacionesDe(*hijo);   // held: the class cache may be renewed meanwhile
        for (const auto& r : *relaciones) {
            if (!enlaza(r)) continue;
            const auto& [campo, d] = r;
            Valor padre(duenio.shared_from_this());
            if (esForeignKey(*d)) escribirForeignKey(static_cast<const ForeignKey&>(*d), *hijo, padre, !enlazado);
            else hijo->set(campo, padre);
            enlazado = true;
        }
        if (!enlazado) throw sinEnlace();
        AccesoInterno::ajustarAtributos(*hijo);
    } catch (...) {
        if (carga) {
            carga->omitidos.resize(omitidos);   // kept aside with this child's own text
            if (carga->vaciados) carga->vaciados->resize(vaciados);
        }
        try {
            hijo->delete_();
        } catch (const std::exception&) {
        }
        throw;
    }
    return hijo;
}

// Names a stored document may never set: the identity, the upward links, and every class member that is
// not a field or relation (the register, class values such as the table name or database path,
// operations, computed attributes). The answer for the key at place `lugar` of a document is kept with
// the class (for the first places, and keys of a field's length): its records are mostly written with
// their keys in one order.
bool nombreVedado(const Model& duenio, std::string_view k, std::size_t lugar, Resuelto*& resuelto) {
    constexpr std::size_t kLugaresRecordados = 256, kLargoRecordado = 64;
    if (auto& claves = AccesoInterno::cache(duenio.clase()).clavesCarga; lugar < claves.size() && claves[lugar].clave == k) {
        resuelto = claves[lugar].resuelto;
        return claves[lugar].vedada;
    }
    bool vedada = k == "id" || contiene(k, "instanciaPadre");
    if (!vedada) {
        resuelto = &AccesoInterno::resolverCampo(duenio.clase(), k);
        vedada = resuelto->miembro && resuelto->miembro->tipo != Miembro::Tipo::Descriptor;
    }
    if (auto& claves = AccesoInterno::cache(duenio.clase()).clavesCarga; lugar < kLugaresRecordados && k.size() <= kLargoRecordado) {
        if (claves.size() <= lugar) claves.resize(lugar + 1);
        claves[lugar] = {std::string(k), vedada, resuelto};
    }
    return vedada;
}

void cargarDocumento(Model& duenio, const rapidjson::Value& documento) {
    std::size_t lugar = 0;
    for (const auto& m : documento.GetObject()) {
        std::string_view k(m.name.GetString(), m.name.GetStringLength());
        ++lugar;
        if (k.empty()) throw ErrorValor("El documento tiene un miembro sin nombre");
        if (k[0] == '_' || k == "className" || k == "classModuleName") continue;
        Resuelto* resuelto = nullptr;
        if (nombreVedado(duenio, k, lugar - 1, resuelto)) continue;
        const rapidjson::Value& v = m.value;
        if (resuelto->miembro) {
            // A number that is not finite, anywhere in the value, reads as no value, noted when asked.
            bool vaciado = false;
            Valor valor = desdeJson(v, &vaciado);
            if (Carga* c = cargaEnCurso(); vaciado && c && c->vaciados)
                if (auto registro = duenio.weak_from_this().lock())
                    c->vaciados->push_back({std::static_pointer_cast<Model>(registro), std::string(k)});
            AccesoInterno::escribir(duenio, k, std::move(valor), *resuelto);
            continue;
        }
        if (v.IsArray()) {
            std::string motivo;
            std::optional<Hijo> primero = v.Empty() ? std::nullopt : leerHijo(v[0], motivo);
            if (!primero && (v.Empty() || !esListaRelacionada(duenio.clase(), k))) {
                duenio.setAtributoPropio(k, desdeJson(v));
                continue;
            }
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                std::optional<Hijo> h = i == 0 ? std::move(primero) : leerHijo(v[i], motivo);
                try {
                    if (!h) throw ErrorValor(motivo);
                    construirHijo(duenio, *h, esForeignKey, k, i);
                } catch (const ErrorProfundidad&) {
                    throw;
                } catch (const std::exception& e) {
                    omitir(k, i, v[i], e.what());
                }
            }
            continue;
        }
        if (!v.IsNull() && esListaRelacionada(duenio.clase(), k)) {
            omitir(k, 0, v, "no es una lista");   // a related list holds only a list
            continue;
        }
        std::string motivo;
        if (auto h = leerHijo(v, motivo)) {
            try {
                construirHijo(duenio, *h, esOneToOne, k, 0);
                continue;
            } catch (const ErrorProfundidad&) {
                throw;
            } catch (const ErrorSinEnlace& e) {
                omitir(k, 0, v, e.what());
                continue;
            } catch (const std::exception&) {
            }
        }
        duenio.setAtributoPropio(k, desdeJson(v));
    }
}

}  // namespace

Valor valorDeJson(const rapidjson::Value& v) { return desdeJson(v); }

namespace {
// The parts of a class's documents that depend only on the class, written once by the JSON writer.
struct FragmentosJson {
    const std::string* inicio;
    const Cuenta* cuentaInicio;
    const std::vector<std::string>* claves;
    const std::vector<Cuenta>* cuentasClaves;
    const std::vector<Resuelto*>* resueltos;
};
FragmentosJson fragmentosJson(const Clase& c) {
    auto& cache = AccesoInterno::cache(c);
    const auto& campos = camposUnicos(c);
    if (cache.inicioJson.empty()) {
        // Entries of the resolution table stay where they are while others are added.
        for (const auto& n : campos) cache.resueltosJson.push_back(&AccesoInterno::resolverCampo(c, n));
        SalidaJson s;
        s.caracter('{');
        s.texto("className");
        s.literal(": ");
        s.texto(c.nombre());
        s.literal(", ");
        s.texto("classModuleName");
        s.literal(": ");
        s.texto(c.modulo());
        cache.inicioJson = s.tomar();
        cache.cuentaInicioJson = Cuenta::de(cache.inicioJson);
        for (const auto& n : campos) {
            SalidaJson k;
            k.literal(", ");
            k.texto(n);
            k.literal(": ");
            cache.clavesJson.push_back(k.tomar());
            cache.cuentasClavesJson.push_back(Cuenta::de(cache.clavesJson.back()));
        }
    }
    return {&cache.inicioJson, &cache.cuentaInicioJson, &cache.clavesJson, &cache.cuentasClavesJson, &cache.resueltosJson};
}
}  // namespace

namespace {
// A plain value written under its name; a number JSON cannot hold is refused naming the record and field,
// or, with `noFinitos` and a record held by a shared pointer, written as null and noted there.
void escribirPlano(SalidaJson& s, const Model& m, const std::string& campo, const Valor& v,
                   std::vector<CampoNoFinito>* noFinitos) {
    const std::size_t antes = s.tamano();
    try {
        s.valor(v);
    } catch (const ErrorNoFinito& e) {
        if (auto registro = std::const_pointer_cast<Objeto>(m.weak_from_this().lock()); noFinitos && registro) {
            s.recortar(antes);
            s.valor(Valor());
            noFinitos->push_back({std::static_pointer_cast<Model>(registro), campo});
            return;
        }
        std::string registro = m.clase().nombre();
        const Valor nombre = m.tiene("nombre") ? m.get("nombre") : Valor();
        const bool conNombre = nombre.esTexto() && !nombre.comoTexto().empty();
        if (conNombre) registro += " «" + nombre.comoTexto() + "»";
        throw ErrorNoGuardable("No se puede guardar «" + campo + "» de " + registro + ": su valor (" + e.what() +
                                   ") no es un número finito. Corrija los datos de los que se obtiene y vuelva a guardar.",
                               conNombre ? nombre.comoTexto() : std::string(), etiquetaCampo(m.clase(), campo));
    }
}
}  // namespace

// Each record is written into the output of its nesting level, and each child, once written, is escaped
// into its parent's output: beside the result only one child per level is held, in an output reused
// from child to child. A first pass only counts what the second writes, so the result is given the room
// it takes before it is written, and a serialisation that fails does so before any of it is held. The
// root's output is the result, handed over as it is.
std::string Model::serializarInstanciaJson(std::vector<CampoNoFinito>* noFinitos) const {
    return escribirJson(noFinitos, nullptr);
}

// The count of the export's text, which writes what JSON cannot hold as null.
Model::LargoJson Model::largoJson() const {
    std::vector<CampoNoFinito> sinNotar;
    LargoJson largo;
    escribirJson(&sinNotar, &largo);
    return largo;
}

std::string Model::escribirJson(std::vector<CampoNoFinito>* noFinitos, LargoJson* soloLargo) const {
    std::deque<SalidaJson> niveles(1);
    bool contando = true;
    std::vector<CampoNoFinito> contados;   // the first pass notes what the second notes again
    std::vector<CampoNoFinito>* const notados = noFinitos ? &contados : nullptr;
    // What a field left at its default counts (its key and value), by class and field, counted once per pass
    // for the kinds of value whose writing notes nothing: records of a class mostly leave the same fields so.
    std::unordered_map<const Clase*, std::vector<std::optional<Cuenta>>> porDefecto;
    auto cuentaPorDefecto = [&](const Model& m, std::size_t i, const FragmentosJson& f, const Valor& v) -> const Cuenta* {
        const Valor::Tipo t = v.tipo();
        if (t != Valor::Tipo::Nada && t != Valor::Tipo::Booleano && t != Valor::Tipo::Entero && t != Valor::Tipo::Texto)
            return nullptr;
        auto& cuentas = porDefecto[&m.clase()];
        if (cuentas.size() <= i) cuentas.resize(f.claves->size());
        if (!cuentas[i]) {
            SalidaJson s;
            s.vaciar(true);
            s.fragmento((*f.claves)[i], (*f.cuentasClaves)[i]);
            s.valor(v);
            cuentas[i] = s.cuenta();
        }
        return &*cuentas[i];
    };
    // The output of a level, emptied for the record about to be written there.
    auto salidaDe = [&](std::size_t nivel) -> SalidaJson& {
        if (nivel == niveles.size()) niveles.emplace_back();
        SalidaJson& s = niveles[nivel];
        s.vaciar(contando);
        return s;
    };
    auto escribir = [&](auto& self, const Model& m, std::size_t nivel) -> void {
        Profundidad p(profundidadEscritura(), "escribir");
        SalidaJson& s = salidaDe(nivel);
        std::vector<CampoNoFinito>* const nf = contando ? notados : noFinitos;
        const FragmentosJson f = fragmentosJson(m.clase());
        auto miembro = [&](std::string_view nombre) {
            s.literal(", ");
            s.texto(nombre);
            s.literal(": ");
        };
        s.fragmento(*f.inicio, *f.cuentaInicio);
        const auto& campos = conjuntoCampos(m.clase());
        for (const auto& a : m.atributos_) {
            if (a.nombreDeLaLibreria()) continue;   // the identity, a field's slot or an upward link
            const std::string& n = a.nombre();
            if (n.empty() || n[0] == '_' || !esNombreListable(n, campos) || n == "datosOriginalVadro") continue;
            if (n == "className" || n == "classModuleName") continue;
            Valor v = m.get(n);
            if (v.esLista() && !v.comoLista()->empty() && !esPlano(v.comoLista()->front())) {
                // A failing child fails the record whole, so what was written of the list goes with it.
                miembro(n);
                s.caracter('[');
                bool primero = true;
                for (const auto& e : *v.comoLista()) {
                    auto hijo = e.esObjeto() ? std::dynamic_pointer_cast<Model>(e.comoObjeto()) : nullptr;
                    if (!hijo) throw ErrorAtributo("Un elemento de '" + n + "' no se puede serializar: " + repr(e));
                    self(self, *hijo, nivel + 1);
                    if (!primero) s.literal(", ");
                    primero = false;
                    s.anidar(niveles[nivel + 1]);
                }
                s.caracter(']');
            } else if (esPlano(v)) {
                miembro(n);
                escribirPlano(s, m, n, v, nf);
            } else if (v.esObjeto()) {
                auto hijo = std::dynamic_pointer_cast<Model>(v.comoObjeto());
                if (!hijo) continue;
                try {
                    self(self, *hijo, nivel + 1);
                } catch (const ErrorProfundidad&) {
                    throw;
                } catch (const std::exception& e) {
                    if (!contando) escribirLinea(e.what());
                    continue;
                }
                miembro(n);
                s.anidar(niveles[nivel + 1]);
            }
        }
        // Plain attributes never bear a field's name, so each field is written once, under its name.
        const auto& unicos = camposUnicos(m.clase());
        for (std::size_t i = 0; i < unicos.size(); ++i) {
            const std::string& n = unicos[i];
            bool deDefecto = false;
            if (const Valor* sinCopia = AccesoInterno::leerSinCopia(m, n, *(*f.resueltos)[i], &deDefecto)) {
                if (!esPlano(*sinCopia)) continue;
                if (const Cuenta* c = contando && deDefecto ? cuentaPorDefecto(m, i, f, *sinCopia) : nullptr) {
                    s.fragmento({}, *c);
                    continue;
                }
                s.fragmento((*f.claves)[i], (*f.cuentasClaves)[i]);
                escribirPlano(s, m, n, *sinCopia, nf);
                continue;
            }
            Valor v = m.get(n);
            if (!esPlano(v)) continue;
            s.fragmento((*f.claves)[i], (*f.cuentasClaves)[i]);
            escribirPlano(s, m, n, v, nf);
        }
        s.caracter('}');
    };
    escribir(escribir, *this, 0);
    const std::size_t largo = niveles[0].largo();
    if (soloLargo) {
        *soloLargo = {largo, niveles[0].largoEscapado()};
        return {};
    }
    contando = false;
    niveles[0].reservar(largo);   // emptying an output keeps its room
    escribir(escribir, *this, 0);
    return niveles[0].tomar();
}

std::vector<ElementoOmitido> Model::loadDesdeJson(std::string_view string, std::vector<CampoNoFinito>* vaciados) {
    std::string motivo;
    Documento documento;
    std::vector<char> copia;
    if (!leerDocumento(documento, string, motivo, false, &copia))
        throw ErrorValor("No se puede cargar el documento: " + motivo);
    return cargarLeido(documento, vaciados);
}

std::vector<ElementoOmitido> Model::loadDesdeJson(std::string_view string, const rapidjson::Value& leido,
                                                  std::vector<CampoNoFinito>* vaciados) {
    std::string motivo;
    if (!textoLegible(string, motivo, false) || !documentoCargable(leido, motivo))
        throw ErrorValor("No se puede cargar el documento: " + motivo);
    return cargarLeido(leido, vaciados);
}

std::vector<ElementoOmitido> Model::cargarLeido(const rapidjson::Value& documento, std::vector<CampoNoFinito>* vaciados) {
    Profundidad p(profundidadCarga(), "cargar");
    Carga carga{clase().modulo(), {}, {}, vaciados};
    struct Vigente {
        Carga* anterior;
        explicit Vigente(Carga& c) : anterior(std::exchange(cargaEnCurso(), &c)) {}
        ~Vigente() { cargaEnCurso() = anterior; }
    } vigente(carga);
    cargarDocumento(*this, documento);
    return std::move(carga.omitidos);
}


}  // namespace Tarvo::librerias::ormLigero::models
