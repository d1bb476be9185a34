// Test support: temporary folders that no other process can share.
#pragma once

#include <filesystem>
#include <string>

namespace soporte {

// A new, empty folder under the system's temporary folder, named `prefijo` plus a unique suffix (mkdtemp).
// A name built from the process id is not enough: ids are reused, and a folder left behind by an earlier
// process that died with the same id would be found full. Throws std::runtime_error when it cannot.
std::filesystem::path carpetaNueva(const std::string& prefijo);

// A new folder (carpetaNueva) of one scope, removed with everything in it on release.
class CarpetaTemporal {
public:
    explicit CarpetaTemporal(const std::string& prefijo = "tarvo-prueba-");
    ~CarpetaTemporal();
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;
    const std::filesystem::path& ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

}  // namespace soporte
