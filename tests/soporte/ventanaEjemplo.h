// Test support: the stand-in host's main window, shown, on a copy of the example project in a folder of its
// own, with the plug-in's real modules and the given interface language; the base of the tests that drive
// the host's menus.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/ventanaPrincipal.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"

namespace soporte {

class VentanaEjemplo : public testing::Test {
protected:
    VentanaEjemplo(const std::string& prefijo, std::string idioma) : carpeta(prefijo), idioma_(std::move(idioma)) {}
    void SetUp() override {
        const std::filesystem::path archivo = carpeta.ruta() / "almendros12.vadro";
        std::filesystem::copy_file(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro", archivo);
        anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
        anfitrion::facilidades().directorioDoc = carpeta.ruta().string();
        anfitrion::facilidades().idioma = idioma_;
        anfitrion::facilidades().registroEnStderr = false;
        app.instalarComoGlobal();
        app.abrir(archivo.string());
        ventana = new vadro::VentanaPrincipalVadro(app, cargador);
        ventana->Show();
    }
    void TearDown() override {
        ventana->cerrarAuditoria();
        ventana->Destroy();
        procesarEventos();
        anfitrion::restablecerFacilidades();
    }

    CarpetaTemporal carpeta;
    vadro::CargadorModulos cargador{std::string(TARVO_BUILD) + "/lib"};
    AvisosCapturados avisos;
    vadro::Aplicacion app;
    vadro::VentanaPrincipalVadro* ventana = nullptr;

private:
    std::string idioma_;
};

}  // namespace soporte
