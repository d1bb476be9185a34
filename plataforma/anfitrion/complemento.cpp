/*
 * Three process-wide registries, each created on first use, hold what loaded modules announce:
 * page factories by class, host actions by name, and one set of start-up entry points. Registering
 * again replaces the earlier entry. Lookups return pointers into the registries, not copies, so
 * clearing the registries ends the life of those pointers.
 */
#include "plataforma/anfitrion/complemento.h"

#include <map>
#include <memory>

namespace anfitrion {

namespace {

// A function-local static exists by its first use, so registration can run during another file's
// static initialisation.
std::map<std::string, FabricaPagina>& fabricas() {
    static std::map<std::string, FabricaPagina> f;
    return f;
}

std::unique_ptr<ArranqueComplemento>& entradasArranque() {
    static std::unique_ptr<ArranqueComplemento> e;
    return e;
}

std::map<std::string, AccionAnfitrion>& acciones() {
    static std::map<std::string, AccionAnfitrion> a;
    return a;
}

}  // namespace

void registrarPagina(const std::string& clase, FabricaPagina fabrica) { fabricas()[clase] = std::move(fabrica); }

const FabricaPagina* buscarPagina(const std::string& clase) {
    auto it = fabricas().find(clase);
    // An empty function counts as missing, so a non-null result can be called.
    return it == fabricas().end() || !it->second ? nullptr : &it->second;
}

void registrarArranque(ArranqueComplemento entradas) {
    entradasArranque() = std::make_unique<ArranqueComplemento>(std::move(entradas));
}

const ArranqueComplemento* arranque() { return entradasArranque().get(); }

void registrarAccion(const std::string& nombre, AccionAnfitrion accion) { acciones()[nombre] = std::move(accion); }

const AccionAnfitrion* buscarAccion(const std::string& nombre) {
    auto it = acciones().find(nombre);
    return it == acciones().end() || !it->second ? nullptr : &it->second;
}

void olvidarRegistrosComplemento() {
    fabricas().clear();
    acciones().clear();
    entradasArranque().reset();
}

}  // namespace anfitrion
