/*
 * Creates uniquely named temporary folders and ties the removal of each to the object that holds
 * it.
 */
#include "soporte/carpetaTemporal.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace soporte {

std::filesystem::path carpetaNueva(const std::string& prefijo) {
    std::string plantilla = (std::filesystem::temp_directory_path() / (prefijo + "XXXXXX")).string();
    // mkdtemp writes the unique suffix over the X's in place, so it needs a writable buffer.
    if (::mkdtemp(plantilla.data()) == nullptr) throw std::runtime_error("mkdtemp: " + plantilla);
    return plantilla;
}

CarpetaTemporal::CarpetaTemporal(const std::string& prefijo) : ruta_(carpetaNueva(prefijo)) {}

CarpetaTemporal::~CarpetaTemporal() {
    std::error_code ignorado;
    // The error code form does not throw on a failed removal, which would end the process inside a
    // destructor.
    std::filesystem::remove_all(ruta_, ignorado);
}

}  // namespace soporte
