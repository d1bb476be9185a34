/*
 * Matches the entries of a project's JSON list to its sets and logs what is left over. repartir
 * works on plain names; registrarAlAbrir feeds it the list and names of an open document and turns
 * the leftovers into warnings. The small JSON readers answer null or nothing for a wrong shape, so
 * a malformed entry ends among the leftovers instead of stopping the reading. The result points
 * into the list it was given, so it holds only while that list is unchanged.
 */
#include "plataforma/vadro/actuacionesCae.h"

#include <optional>
#include <string_view>

#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/documento.h"

namespace vadro::actuacionesCae {
namespace {

using rapidjson::Value;

// The type test has to come first, because RapidJSON's FindMember asserts that the value is an
// object.
const Value* miembro(const Value& o, const char* clave) {
    if (!o.IsObject()) return nullptr;
    auto it = o.FindMember(clave);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

// Takes a null pointer too, so it can be chained on miembro. Passing the length keeps a text with
// an embedded zero character whole.
std::optional<std::string> textoDe(const Value* v) {
    if (!v || !v->IsString()) return std::nullopt;
    return std::string(v->GetString(), v->GetStringLength());
}

// An entry as the log names it: its place in the list and what it says of its set.
std::string descripcion(const Value& e, rapidjson::SizeType k) {
    std::string s = "la entrada " + std::to_string(k + 1) + " de actuacionesCae";
    const auto nombre = textoDe(miembro(e, "conjunto"));
    if (!nombre) return s + " (sin el nombre de un conjunto)";
    s += " (conjunto «" + *nombre + "»";
    if (const Value* p = miembro(e, "posicion"); p && p->IsUint64()) s += ", posición " + std::to_string(p->GetUint64());
    return s + ")";
}

}  // namespace

// Hands out the entries in two passes, then files the rest. With names {A, B, A}, entry {A, 2}
// takes set 2 in the first pass; {B, 0} fails there, since place 0 is A, and takes set 1 in the
// second, as B is unique; {A, 1} fits neither pass and goes to sinConjunto.
Reparto repartir(const Value* lista, const std::vector<std::string>& nombres) {
    Reparto r;
    // Sized before the early returns, so a caller can index by set even when the list is absent or
    // no list.
    r.porConjunto.assign(nombres.size(), nullptr);
    r.otrasPorConjunto.resize(nombres.size());
    if (!lista) return r;
    if (!lista->IsArray()) {
        r.danado = true;
        return r;
    }
    const auto& entradas = lista->GetArray();
    std::vector<bool> tomada(entradas.Size(), false);
    // The sets of one name, by place.
    auto delNombre = [&](const std::string& nombre) {
        std::vector<std::size_t> s;
        for (std::size_t i = 0; i < nombres.size(); ++i)
            if (nombres[i] == nombre) s.push_back(i);
        return s;
    };
    // First the entries that stand where their set stands, then those of a set that moved: a name that only
    // one set has names that set wherever it stands now.
    for (int pasada = 0; pasada < 2; ++pasada)
        for (rapidjson::SizeType k = 0; k < entradas.Size(); ++k) {
            if (tomada[k]) continue;
            const auto nombre = textoDe(miembro(entradas[k], "conjunto"));
            if (!nombre) continue;
            const Value* p = miembro(entradas[k], "posicion");
            std::optional<std::size_t> donde;
            if (pasada == 0) {
                if (p && p->IsUint64() && p->GetUint64() < nombres.size() && nombres[p->GetUint64()] == *nombre)
                    donde = static_cast<std::size_t>(p->GetUint64());
            } else if (const auto s = delNombre(*nombre); s.size() == 1) {
                donde = s[0];
            }
            // The first entry to reach a free set keeps it; a later one stays untaken and is filed
            // below.
            if (donde && !r.porConjunto[*donde]) {
                r.porConjunto[*donde] = &entradas[k];
                tomada[k] = true;
            }
        }
    for (rapidjson::SizeType k = 0; k < entradas.Size(); ++k) {
        if (tomada[k]) continue;
        const auto nombre = textoDe(miembro(entradas[k], "conjunto"));
        std::optional<std::size_t> conjunto;
        if (nombre) {
            const auto s = delNombre(*nombre);
            const Value* p = miembro(entradas[k], "posicion");
            // A unique name here means its set was already taken, or the second pass would have
            // given it this entry. A repeated name needs a matching place to tell which set it
            // means.
            if (s.size() == 1) conjunto = s[0];
            else if (p && p->IsUint64() && p->GetUint64() < nombres.size() && nombres[p->GetUint64()] == *nombre)
                conjunto = static_cast<std::size_t>(p->GetUint64());
        }
        if (conjunto) r.otrasPorConjunto[*conjunto].push_back(&entradas[k]);
        (conjunto ? r.segundas : r.sinConjunto).push_back(descripcion(entradas[k], k));
    }
    return r;
}

std::vector<std::string> nombresDeConjuntos(const Documento& d) {
    std::vector<std::string> nombres;
    const Value& conjuntos = d.conjuntos();
    if (!conjuntos.IsArray()) return nombres;
    // A set without a text name still adds an element, so index i stays set i of the document.
    for (const Value& c : conjuntos.GetArray()) nombres.push_back(textoDe(miembro(c, "nombre")).value_or(""));
    return nombres;
}

void registrarAlAbrir(const Documento& d) {
    const Reparto r = repartir(d.actuacionesCae(), nombresDeConjuntos(d));
    if (r.danado)
        anfitrion::registro(anfitrion::Nivel::aviso,
                            "El apartado actuacionesCae del proyecto no es una lista: no se toma de él ninguna ficha "
                            "aceptada por el servidor CAE, no se guarda en él ninguna nueva y se conserva tal como está.");
    for (const std::string& e : r.sinConjunto)
        anfitrion::registro(anfitrion::Nivel::aviso,
                            "En el proyecto, " + e +
                                " no corresponde a ningún conjunto de medidas de mejora: no se toma y se conserva tal "
                                "como está.");
    for (const std::string& e : r.segundas)
        anfitrion::registro(anfitrion::Nivel::aviso,
                            "En el proyecto, " + e +
                                " es otra entrada de un conjunto que ya tiene la suya: no se toma y se conserva tal "
                                "como está.");
}

}  // namespace vadro::actuacionesCae
