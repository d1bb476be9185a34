// The scaled-project generator (see proyectoEscalado.h).
#include "bench/resumen/proyectoEscalado.h"

#include <stdexcept>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Tarvo/librerias/lecturaJson.h"

namespace benchResumen {

namespace {

using rapidjson::Value;
using Tarvo::librerias::lecturaJson::copiar;

// The first unit keeps the example's names: unit 0 gives an empty suffix, unit 1 gives " (2)" and
// unit 2 gives " (3)".
std::string sufijo(int unidad) { return unidad == 0 ? std::string() : " (" + std::to_string(unidad + 1) + ")"; }

// Leaves the object untouched when the key is absent, its value is not a string or the suffix is
// empty, so callers can try keys that only some entries have.
void renombrar(Value& objeto, const char* clave, const std::string& suf, rapidjson::Document::AllocatorType& a) {
    auto it = objeto.FindMember(clave);
    if (it == objeto.MemberEnd() || !it->value.IsString() || suf.empty()) return;
    const std::string nuevo = std::string(it->value.GetString(), it->value.GetStringLength()) + suf;
    // Passing the allocator makes RapidJSON copy the characters, which is needed because `nuevo`
    // ends with this function.
    it->value.SetString(nuevo.c_str(), static_cast<rapidjson::SizeType>(nuevo.size()), a);
}

}  // namespace

std::string proyectoEscalado(const std::string& ejemplo, int unidades) {
    if (unidades < 1) throw std::invalid_argument("a scaled project has at least one unit");
    rapidjson::Document d;
    d.Parse(ejemplo.c_str(), ejemplo.size());
    if (d.HasParseError() || !d.IsObject()) throw std::runtime_error("the example project is not JSON");
    auto& a = d.GetAllocator();
    // Both lists are needed whole for every unit, so they are kept apart from the members of `d`
    // that are replaced at the end.
    const Value instalacionesBase = copiar(d["instalaciones"], a);
    const Value conjuntosBase = copiar(d["conjuntos"], a);

    Value instalaciones(rapidjson::kArrayType);
    for (int u = 0; u < unidades; ++u)
        for (const auto& i : instalacionesBase.GetArray()) {
            Value copia = copiar(i, a);
            renombrar(copia, "nombre", sufijo(u), a);
            // PushBack moves the value and leaves `copia` null, hence a new copy for each
            // installation and unit.
            instalaciones.PushBack(copia, a);
        }

    Value conjuntos(rapidjson::kArrayType);
    for (int k = 0; k < unidades; ++k)
        for (const auto& c : conjuntosBase.GetArray()) {
            Value copia = copiar(c, a);
            renombrar(copia, "nombre", sufijo(k), a);
            auto lista = copia.FindMember("instalaciones");
            if (lista != copia.MemberEnd() && lista->value.IsArray()) {
                Value nueva(rapidjson::kArrayType);
                // With three units, a set of unit 1 lists plain references to unit 0, then its own
                // entries with " (2)", then references to unit 2 with " (3)". Each set names every
                // unit, so the output grows with the square of `unidades`.
                for (int u = 0; u < unidades; ++u) {
                    if (u == k) {
                        for (const auto& e : lista->value.GetArray()) {
                            Value propia = copiar(e, a);
                            // The references take the same suffix as the names, so the entry
                            // points at its own unit's installations.
                            for (const char* clave : {"nombre", "igualQue", "basadaEn"}) renombrar(propia, clave, sufijo(u), a);
                            nueva.PushBack(propia, a);
                        }
                        continue;
                    }
                    for (const auto& i : instalacionesBase.GetArray()) {
                        const std::string nombre = std::string(i["nombre"].GetString()) + sufijo(u);
                        Value ref(rapidjson::kObjectType);
                        ref.AddMember("igualQue", Value(nombre.c_str(), static_cast<rapidjson::SizeType>(nombre.size()), a), a);
                        nueva.PushBack(ref, a);
                    }
                }
                // Replaced only after the loop, which still reads the example's entries from it.
                lista->value = nueva;
            }
            conjuntos.PushBack(copia, a);
        }
    d["instalaciones"] = instalaciones;
    d["conjuntos"] = conjuntos;

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    d.Accept(w);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace benchResumen
