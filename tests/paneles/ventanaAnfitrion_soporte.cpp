/*
 * Turns a list of module names into a folder of links, which feeds the loader the main window is
 * built on.
 */
#include "paneles/ventanaAnfitrion_soporte.h"

#include <filesystem>
#include <string>

#include "soporte/gui.h"

namespace pruebaSecciones {

namespace {

std::string carpetaModulos(const EjemploAbierto& ejemplo, std::initializer_list<const char*> modulos) {
    const std::filesystem::path carpeta = ejemplo.carpeta / "modulos";
    std::filesystem::create_directories(carpeta);
    for (const char* modulo : modulos) {
        const std::string archivo = std::string("lib") + modulo + ".so";
        // Throws if the link already exists, so a module can be linked only once per example
        // folder.
        std::filesystem::create_symlink(std::filesystem::path(TARVO_BUILD) / "lib" / archivo, carpeta / archivo);
    }
    return carpeta.string();
}

}  // namespace

VentanaAnfitrion::VentanaAnfitrion(EjemploAbierto& ejemplo, std::initializer_list<const char*> modulos)
    : cargador_(carpetaModulos(ejemplo, modulos)),
      ventana_(new vadro::VentanaPrincipalVadro(ejemplo.app, cargador_)) {
    ventana_->Show();
}

VentanaAnfitrion::~VentanaAnfitrion() {
    ventana_->cerrarAuditoria();
    ventana_->Destroy();
    // Destroy() only queues a top-level window for deletion; events run here while cargador_ still
    // exists.
    soporte::procesarEventos();
}

}  // namespace pruebaSecciones
