// Loads the plug-in's entry modules at run time by module path (lib<module path>.so from one folder).
// Module names come from the host's own code, never from a document.
#pragma once

#include <map>
#include <memory>
#include <string>

class wxDynamicLibrary;

namespace vadro {

class CargadorModulos {
public:
    explicit CargadorModulos(std::string carpeta);
    ~CargadorModulos();

    const std::string& carpeta() const { return carpeta_; }
    std::string rutaModulo(const std::string& modulo) const;
    bool existe(const std::string& modulo) const;
    bool cargado(const std::string& modulo) const { return cargados_.count(modulo) != 0; }

    // Loads the module once (its dependencies come with it). On failure throws std::runtime_error with the
    // loader's reason.
    void cargar(const std::string& modulo);

private:
    std::string carpeta_;
    std::map<std::string, std::unique_ptr<wxDynamicLibrary>> cargados_;
};

// The module folder: VADRO_RUTA_MODULOS, else the build's library folder.
std::string carpetaModulosPorDefecto();

}  // namespace vadro
