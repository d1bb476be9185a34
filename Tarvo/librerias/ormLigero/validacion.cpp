// Validation of the object model: field checks, the validators of a class and the errors of a record.

#include "Tarvo/librerias/ormLigero/interno.h"

namespace Tarvo::librerias::ormLigero::models {

// ---- Validation --------------------------------------------------------------------------

namespace {

// Two caches keep this cheap: a flag for the whole class chain, then a result for each attribute.
// Null means that the attribute has no usable validator, and callers test for it.
const Miembro* validadorDe(const Clase& clase, std::string_view atributo) {
    auto& cache = AccesoInterno::cache(clase);
    // A negative flag means not yet computed. It drops to 0 first and becomes 1 if the class or a
    // base declares an operation whose name starts with the prefix.
    if (cache.tieneValidadores < 0) {
        cache.tieneValidadores = 0;
        for (const Clase* k = &clase; k; k = k->base())
            for (const auto& [nombre, m] : k->declaraciones())
                if (nombre.rfind("validador_", 0) == 0 && m.tipo == Miembro::Tipo::Operacion) cache.tieneValidadores = 1;
    }
    // Classes without validators leave here, before a name is built and looked up for every
    // attribute.
    if (!cache.tieneValidadores) return nullptr;
    Resuelto& r = AccesoInterno::resolverCampo(clase, atributo);
    if (!r.validadorBuscado) {
        const Miembro* m = clase.buscarMiembro("validador_" + std::string(atributo));
        // A member that merely bears the name, or an operation with neither callable set, counts
        // as no validator. The search is marked as done either way, so a null result is remembered
        // too.
        if (m && (m->tipo != Miembro::Tipo::Operacion || (!m->operacion && !m->validador))) m = nullptr;
        r.validador = m;
        r.validadorBuscado = true;
    }
    return r.validador;
}

// Needs a member with at least one of the two callables set, which validadorDe has checked. The
// typed one already returns texts and is preferred; the result of the general one has to be
// converted.
std::vector<std::string> llamarValidador(const Miembro& m, Model& objeto, const Nombrados& nombrados) {
    if (m.validador) return m.validador(objeto, nombrados);
    Valor r = m.operacion(objeto, nombrados);
    std::vector<std::string> textos;
    // Any result other than a list, such as Nada, yields no errors. Elements that are not text are
    // turned into text by textoDe.
    if (r.esLista())
        for (const auto& e : *r.comoLista()) textos.push_back(e.esTexto() ? e.comoTexto() : textoDe(e));
    return textos;
}

}  // namespace

bool esNombreListable(std::string_view n, const std::unordered_set<std::string, HashTexto, std::equal_to<>>& campos,
                      bool campoConGuion) {
    if (n.empty()) return false;
    // The size test comes first because on a one-character name n.size() - 2 would wrap round and
    // substr would throw.
    if (n.size() >= 2 && n.substr(0, 2) == "__" && n.substr(n.size() - 2) == "__") return false;
    if (n == "objects" || n == "id" || contiene(n, "instanciaPadre")) return false;
    // With campoConGuion set the shortcut is not valid, so "_x" goes on to the lookup below and is
    // listed only if no field has that name.
    if (n[0] == '_' && !campoConGuion) return true;   // a value slot, and no field bears such a name
    return campos.find(n) == campos.end();
}

const std::unordered_set<std::string, HashTexto, std::equal_to<>>& conjuntoCampos(const Clase& c) {
    // The returned names are dropped; the call comes first so that the field names have been
    // worked out before the set is taken from the cache.
    c.nombresCampos();
    return AccesoInterno::cache(c).conjuntoCampos;
}

const std::vector<std::string>& camposUnicos(const Clase& c) {
    auto& cache = AccesoInterno::cache(c);
    if (!cache.camposUnicos) {
        std::vector<std::string> r;
        // Keeps the first occurrence and the order: a, b, a gives a, b. The linear search runs
        // once per class, since the result is then cached.
        for (const auto& n : c.nombresCampos())
            if (std::find(r.begin(), r.end(), n) == r.end()) r.push_back(n);
        cache.camposUnicos = std::move(r);
    }
    return *cache.camposUnicos;
}

namespace {
// The names of listaAtributosObligatorios (read once per validation).
bool esObligatorio(const Valor& obligatorios, std::string_view atributo) {
    // A value that is not a list makes no attribute mandatory. Names in the list may be text or
    // bytes.
    if (!obligatorios.esLista()) return false;
    for (const auto& e : *obligatorios.comoLista())
        if ((e.esTexto() && e.comoTexto() == atributo) || (e.esBytes() && e.comoBytes().bytes == atributo)) return true;
    return false;
}

std::vector<std::string> erroresDelAtributo(Model& o, std::string_view atributo, const Valor& obligatorios,
                                            const Nombrados& nombrados) {
    std::vector<std::string> r;
    const Miembro* validador = validadorDe(o.clase(), atributo);
    bool obligatorio = esObligatorio(obligatorios, atributo);
    // With nothing to check, the attribute is not even read.
    if (!validador && !obligatorio) return r;
    Valor v = o.get(atributo);
    if (obligatorio) {
        // Only Nada, empty text and empty bytes count as missing; 0, False or an empty list pass.
        // The validator still runs afterwards, so its errors follow this one.
        if (v.esNada()) r.push_back(kObligatorio);
        else if ((v.esTexto() && v.comoTexto().empty()) || (v.esBytes() && v.comoBytes().bytes.empty()))
            r.push_back(kObligatorio);
    }
    if (validador) {
        auto extra = llamarValidador(*validador, o, nombrados);
        r.insert(r.end(), extra.begin(), extra.end());
    }
    return r;
}

std::vector<std::string> erroresDelDescriptor(Model& o, std::string_view nombre, const Nombrados& nombrados) {
    // A validator replaces the descriptor's own checks altogether, including the uniqueness count
    // below.
    if (const Miembro* v = validadorDe(o.clase(), nombre)) return llamarValidador(*v, o, nombrados);
    Resuelto& r = AccesoInterno::resolverCampo(o.clase(), nombre);
    if (!r.miembro || r.miembro->tipo != Miembro::Tipo::Descriptor) return {};
    const DescriptorBase& d = *r.miembro->descriptor;
    // Simple fields may be read through a pointer without copying. When that gives null, the value
    // is read into copia, which must outlive the reference bound to it.
    const Valor* sinCopia = r.campoSimple > 0 ? AccesoInterno::leerSinCopia(o, nombre, r) : nullptr;
    Valor copia;
    if (!sinCopia) copia = d.leer(&o, o.clase());
    const Valor& valor = sinCopia ? *sinCopia : copia;
    std::vector<std::string> errores = d.getListaErrores(valor);
    if (verdadero(opcionRef(d, "unico"))) {
        // The record itself also matches when it is in the register, so one match is no repeat;
        // two records holding 5 give 2 and an error. The register comes from r.declarante, not
        // from the record's own class, and values are compared with Valor's ==, under which 1
        // equals 1.0.
        int cuenta = 0;
        const auto registro = r.declarante->objects().all();   // held: a read may replace the register
        for (const auto& otro : *registro)
            if (d.leer(otro.get(), otro->clase()) == valor) ++cuenta;
        if (cuenta > 1)
            errores.push_back("El atributo '" + std::string(nombre) + "' con el valor '" + textoDe(valor) +
                              "'se encuentra repetido " + std::to_string(cuenta) + " veces");
    }
    return errores;
}
}  // namespace

std::vector<std::string> Model::getErroresDelAtributo(std::string_view atributo, const Nombrados& nombrados) {
    get(atributo);  // an attribute the object does not have is a failure
    return erroresDelAtributo(*this, atributo, get("listaAtributosObligatorios"), nombrados);
}

std::vector<std::string> Model::getErroresDelDescriptor(std::string_view nombreDescriptor, const Nombrados& nombrados) {
    return erroresDelDescriptor(*this, nombreDescriptor, nombrados);
}

// Runs in two passes, first the listable attributes and then the declared fields. Attributes are
// labelled with their own name, fields with etiquetaCampo.
DiccErrores Model::getDiccErrores(bool getErroresInstanciasRelacionadas, const Nombrados& nombrados) {
    DiccErrores dicc;
    const auto& campos = conjuntoCampos(clase());
    Valor obligatorios = get("listaAtributosObligatorios");
    // The names are copied before any check runs, because validators receive the object as
    // modifiable and could change atributos_ during the loop.
    std::vector<std::string> atributos;
    bool conGuion = AccesoInterno::cache(clase()).campoConGuion;
    for (const auto& a : atributos_)
        if (esNombreListable(a.nombre, campos, conGuion)) atributos.push_back(a.nombre);
    for (const auto& n : atributos) {
        auto errores = erroresDelAtributo(*this, n, obligatorios, nombrados);
        if (!errores.empty()) dicc.poner(n, EntradaError{n, std::move(errores)});
    }
    for (const auto& n : clase().nombresCampos()) {
        if (n == "listaAtributosObligatorios") continue;
        auto errores = erroresDelDescriptor(*this, n, nombrados);
        if (!errores.empty()) {
            dicc.poner(n, EntradaError{etiquetaCampo(clase(), n), std::move(errores)});
        }
        if (getErroresInstanciasRelacionadas) {
            // Errors of a related record are merged under a prefixed key: "nombre" failing in the
            // record held by field "cliente" becomes "cliente_nombre". The nested call takes no
            // arguments, so neither this flag nor nombrados is passed on.
            Valor v = get(n);
            if (v.esObjeto())
                if (auto relacionado = std::dynamic_pointer_cast<Model>(v.comoObjeto()))
                    for (auto& [clave, entrada] : relacionado->getDiccErrores())
                        dicc.poner(n + "_" + clave, entrada);
        }
    }
    return dicc;
}

bool Model::esCorrecto(bool getErroresInstanciasRelacionadas, const Nombrados& nombrados) {
    // Builds the whole dictionary, so every validator runs even after a first error has been
    // found.
    return getDiccErrores(getErroresInstanciasRelacionadas, nombrados).empty();
}

std::vector<std::string> Model::getListaErrores(bool getErroresInstanciasRelacionadas, const Nombrados& nombrados) {
    std::vector<std::string> r;
    for (const auto& [clave, entrada] : getDiccErrores(getErroresInstanciasRelacionadas, nombrados)) {
        std::string texto;
        // Each error is closed with a full stop and a space, so errors A and B under the label
        // Nombre give "Nombre: A. B. ", trailing space included.
        for (const auto& e : entrada.error) texto += e + ". ";
        r.push_back(entrada.verbose_name + ": " + texto);
    }
    return r;
}

// Asks the descriptor directly, so neither the validator_ operations nor the uniqueness count of
// getErroresDelDescriptor take part. An unknown descriptor gives an empty list.
std::vector<std::string> Model::getListaErroresDeDescriptor(std::string_view nombreDescriptor, const Nombrados& opciones) {
    auto d = getInstanciaDescriptor(nombreDescriptor);
    if (!d) return {};
    // Options are written to the descriptor itself before its check runs; names it does not
    // already have are ignored.
    for (const auto& [nombre, valor] : opciones)
        if (d->tieneAtributo(nombre)) d->setAtributoPropio(nombre, valor);
    return d->getListaErrores(d->leer(this, clase()));
}


}  // namespace Tarvo::librerias::ormLigero::models
