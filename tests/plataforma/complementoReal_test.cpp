// The host with the plug-in's real modules, when they are built: open the audit on a copy of the example,
// press the thermal panel's refresh button (export, close every page, reopen from inside its own handler).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

#include <wx/button.h>
#include <wx/notebook.h>

#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/menuTarvo.h"
#include "plataforma/vadro/ventanaPrincipal.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"

namespace {

namespace fs = std::filesystem;

wxWindow* buscarBoton(wxWindow* w, const wxString& etiqueta) {
    if (auto* b = dynamic_cast<wxButton*>(w); b && (b->GetName() == "actualizarButton" || b->GetLabel() == etiqueta)) return b;
    for (wxWindow* hijo : w->GetChildren())
        if (wxWindow* r = buscarBoton(hijo, etiqueta)) return r;
    return nullptr;
}

TEST(ComplementoReal, ActualizarInstalacionesReabreLaAuditoriaDesdeSuPropioManejador) {
    const std::string modulos = std::string(TARVO_BUILD) + "/lib";
    vadro::CargadorModulos cargador(modulos);
    ASSERT_TRUE(cargador.existe("Tarvo.arranque") && cargador.existe("Tarvo.paneles.hojaClima"))
        << "the plug-in's start-up and thermal page are not in " << modulos;
    const soporte::CarpetaTemporal temporal("vadro-real-");
    const fs::path carpeta = temporal.ruta();
    fs::copy_file(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro", carpeta / "almendros12.vadro",
                  fs::copy_options::overwrite_existing);
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().directorioDoc = carpeta.string();
    soporte::AvisosCapturados avisos;
    {
        vadro::Aplicacion app;
        app.instalarComoGlobal();
        app.abrir((carpeta / "almendros12.vadro").string());
        auto* ventana = new vadro::VentanaPrincipalVadro(app, cargador);
        auto& menu = ventana->menu();
        menu.OnMenuClickAbrirAuditoria(nullptr);
        ASSERT_TRUE(menu.auditoriaAbierta()) << menu.ultimoError();
        EXPECT_TRUE(fs::is_directory(carpeta / "almendros12"));  // the images folder beside the project
        wxWindow* hoja = nullptr;
        for (wxWindow* p : menu.paginasAbiertas())
            if (p->GetName() == "hojaClima") hoja = p;
        ASSERT_NE(hoja, nullptr);
        wxWindow* boton = buscarBoton(hoja, wxString::FromUTF8("Actualizar listado de instalaciones"));
        ASSERT_NE(boton, nullptr);
        const std::size_t antes = menu.paginasAbiertas().size();
        wxCommandEvent e(wxEVT_BUTTON, boton->GetId());
        e.SetEventObject(boton);
        boton->GetEventHandler()->ProcessEvent(e);
        EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
        ASSERT_EQ(menu.paginasAbiertas().size(), antes);
        EXPECT_EQ(menu.paginasCerradasPendientes(), antes);
        EXPECT_EQ(std::find(menu.paginasAbiertas().begin(), menu.paginasAbiertas().end(), hoja), menu.paginasAbiertas().end());
        // The export reached the document: one "Tarvo" record.
        const auto* ie = app.documento()->informacionExtra();
        ASSERT_TRUE(ie && ie->IsArray());
        ASSERT_EQ(ie->Size(), 1u);
        EXPECT_EQ((*ie)[0]["nombre"], "Tarvo");
        EXPECT_EQ(ventana->notebook()->GetPage(ventana->notebook()->GetSelection())->GetName(), "hojaClima");
        menu.destruirPaginasCerradas();
        ventana->cerrarAuditoria();
        ventana->Destroy();
        soporte::procesarEventos();
    }
    anfitrion::restablecerFacilidades();
}

}  // namespace
