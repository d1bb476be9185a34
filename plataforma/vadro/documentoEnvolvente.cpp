// Replacing one opaque envelope element of the base case, without changing what the sets hold.
#include "plataforma/vadro/documento.h"

#include <string>

#include "Tarvo/librerias/lecturaJson.h"

namespace vadro {

namespace {

using rapidjson::Value;
using Asignador = rapidjson::Document::AllocatorType;
using Tarvo::librerias::lecturaJson::copiar;

// Null when the key is absent, so callers can tell a missing member from a present one without
// adding it.
Value* miembro(Value& objeto, const char* clave) {
    auto it = objeto.FindMember(clave);
    return it == objeto.MemberEnd() ? nullptr : &it->value;
}

// The old element as a set held it: a full copy, with the set's own keys laid over it ("basadaEn").
Value entradaCompleta(const Value& base, const Value* propia, Asignador& a) {
    Value r = copiar(base, a);
    if (propia)
        for (const auto& m : propia->GetObject()) {
            // Dropping the reference makes the result self-contained: base {nombre: A, u: 2} with
            // the entry {basadaEn: A, u: 1} gives {nombre: A, u: 1}.
            if (m.name == "basadaEn") continue;
            if (Value* v = miembro(r, m.name.GetString())) *v = copiar(m.value, a);
            else r.AddMember(Value(m.name.GetString(), m.name.GetStringLength(), a), copiar(m.value, a), a);
        }
    return r;
}

}  // namespace

// Works on a complete copy of the document and swaps it in at the end, so an exception on the way
// leaves this document as it was.
void Documento::reemplazarCerramiento(std::size_t indice, const Value& entrada) {
    const Value& base = listaEnvolvente(envolvente(), "cerramientos");
    if (indice >= base.Size())
        throw ErrorDocumento("envolvente.cerramientos: no hay ningún elemento en la posición " + std::to_string(indice));
    if (!entrada.IsObject()) throw ErrorDocumento("envolvente.cerramientos[" + std::to_string(indice) + "]: se esperaba un objeto");
    const Value& viejo = base[static_cast<rapidjson::SizeType>(indice)];
    const Value& nombre = viejo["nombre"];

    Documento nuevo;
    Asignador& a = nuevo.dom_.GetAllocator();
    Value copia = copiar(dom_, a);
    // The cast picks the swap of plain values, which leaves the allocators alone; copia was
    // allocated from nuevo's allocator, so the tree and its memory stay together.
    static_cast<Value&>(nuevo.dom_).Swap(copia);
    if (Value* conjuntos = miembro(nuevo.dom_, "conjuntos"))
        for (auto& c : conjuntos->GetArray()) {
            Value* env = miembro(c, "envolvente");
            Value* propia = env ? miembro(*env, "cerramientos") : nullptr;
            if (!propia) {
                // The set followed the base case: it gets a list of its own, the other elements by reference.
                Value lista(rapidjson::kArrayType);
                for (const auto& e : base.GetArray()) {
                    // Compared by address, so only the element at indice is copied in full.
                    if (&e == &viejo) {
                        lista.PushBack(copiar(viejo, a), a);
                        continue;
                    }
                    Value referencia(rapidjson::kObjectType);
                    referencia.AddMember("igualQue", copiar(e["nombre"], a), a);
                    lista.PushBack(std::move(referencia), a);
                }
                if (!env) {
                    c.AddMember("envolvente", Value(rapidjson::kObjectType), a);
                    env = miembro(c, "envolvente");
                }
                env->AddMember("cerramientos", std::move(lista), a);
                continue;
            }
            for (auto& e : propia->GetArray()) {
                const Value* igual = miembro(e, "igualQue");
                const Value* basada = miembro(e, "basadaEn");
                // The old name is compared, so this also works when entrada brings a new one. The
                // right-hand side is complete before e is overwritten, which matters in the next
                // branch, where e itself is read.
                if (igual && *igual == nombre) e = entradaCompleta(viejo, nullptr, a);
                else if (basada && *basada == nombre) e = entradaCompleta(viejo, &e, a);
            }
        }
    nuevo.dom_["envolvente"]["cerramientos"][static_cast<rapidjson::SizeType>(indice)] = copiar(entrada, a);
    // Checked before the swap: if this throws, dom_ has not been touched.
    nuevo.comprobar();
    // Tree and allocator change hands together and the old tree dies with nuevo, so references
    // into the earlier document are invalid afterwards.
    dom_.Swap(nuevo.dom_);
}

}  // namespace vadro
