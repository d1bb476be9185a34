// The host with the plug-in's real modules, when they are built: open the audit on a copy of the example,
// press the thermal panel's refresh button (export, close every page, reopen from inside its own handler).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/timer.h>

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

// Standard error of this process, kept in a file while alive: what the toolkit prints there.
class SalidaDeErrores {
public:
    explicit SalidaDeErrores(const fs::path& archivo) : archivo_(archivo) {
        std::fflush(stderr);
        copia_ = ::dup(STDERR_FILENO);
        const int fd = ::open(archivo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (copia_ < 0 || fd < 0 || ::dup2(fd, STDERR_FILENO) < 0) ADD_FAILURE() << "standard error cannot be kept";
        if (fd >= 0) ::close(fd);
    }
    ~SalidaDeErrores() { devolver(); }
    // Gives standard error back and answers what was written to it.
    std::string devolver() {
        if (copia_ >= 0) {
            std::fflush(stderr);
            ::dup2(copia_, STDERR_FILENO);
            ::close(copia_);
            copia_ = -1;
        }
        std::ifstream f(archivo_);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

private:
    fs::path archivo_;
    int copia_ = -1;
};

// The host's main window on a copy of the example with the plug-in's real modules, from a fresh folder.
class ComplementoEnVentana : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(cargador.existe("Tarvo.arranque")) << "the plug-in's start-up is not in " << modulos;
        fs::copy_file(std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro", carpeta.ruta() / "almendros12.vadro");
        anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
        anfitrion::facilidades().directorioDoc = carpeta.ruta().string();
        anfitrion::facilidades().registroEnStderr = false;
        app.instalarComoGlobal();
        app.abrir((carpeta.ruta() / "almendros12.vadro").string());
        ventana = new vadro::VentanaPrincipalVadro(app, cargador);
    }
    void TearDown() override {
        ventana->cerrarAuditoria();
        ventana->Destroy();
        soporte::procesarEventos();
        anfitrion::restablecerFacilidades();
    }
    void menu(const char* barra, const char* entrada) { soporte::elegirEnMenu(ventana, barra, entrada); }

    const std::string modulos = std::string(TARVO_BUILD) + "/lib";
    vadro::CargadorModulos cargador{modulos};
    soporte::CarpetaTemporal carpeta{"vadro-real-"};
    soporte::AvisosCapturados avisos;
    vadro::Aplicacion app;
    vadro::VentanaPrincipalVadro* ventana = nullptr;
};

// The names in a folder, a link shown as "name -> target".
std::vector<std::string> contenido(const fs::path& carpeta) {
    std::vector<std::string> nombres;
    for (const auto& e : fs::directory_iterator(carpeta))
        nombres.push_back(e.path().filename().string() +
                          (e.is_symlink() ? " -> " + fs::read_symlink(e.path()).string() : std::string()));
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// After "Guardar como…" the audit's XML goes beside the new file and the new name's images folder is there,
// empty: the audit keeps its pictures in its records, so nothing is copied (not through a link to the
// folder above, not into the old folder itself when the new file is saved inside it), and the old folder
// stays as it was.
TEST_F(ComplementoEnVentana, TrasGuardarComoElXMLSigueAlNuevoArchivoYNoSeCopiaNingunaImagen) {
    const fs::path& c = carpeta.ruta();
    menu("Complementos", "Abrir auditoría");
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    fs::create_directories(c / "otra");
    const struct {
        const char* que;
        fs::path anterior, proyecto, imagenes;
        std::vector<std::string> quedanEnLaAnterior;
    } casos[] = {
        {"to another folder", c / "almendros12", c / "otra/casa.vadro", c / "otra/casa", {"arriba -> ..", "fachada.jpg"}},
        {"into the images folder itself", c / "otra/casa", c / "otra/casa/q.vadro", c / "otra/casa/q",
         {"arriba -> ..", "fachada.jpg", "q", "q.vadro"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.que);
        std::ofstream(caso.anterior / "fachada.jpg") << "foto";
        fs::create_directory_symlink("..", caso.anterior / "arriba");
        {
            soporte::ArchivosElegidos archivos;
            archivos.responder(caso.proyecto.string());
            menu("Archivo", "Guardar como…");
        }
        EXPECT_EQ(*app.documento()->rutaArchivo(), caso.proyecto.string());
        ASSERT_TRUE(fs::is_directory(caso.imagenes));
        EXPECT_EQ(contenido(caso.imagenes), std::vector<std::string>{});
        EXPECT_EQ(contenido(caso.anterior), caso.quedanEnLaAnterior);
    }
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;

    menu("Complementos", "Generar XML de la auditoría");
    const fs::path xml = c / "otra/casa/qAuditoriaTarvo.xml";
    EXPECT_TRUE(fs::is_regular_file(xml));
    EXPECT_FALSE(fs::exists(c / "almendros12AuditoriaTarvo.xml"));
    ASSERT_FALSE(avisos.vistos().empty());
    EXPECT_EQ(avisos.vistos().back().texto, "Archivo XML válido: " + xml.string());
}

// With the real audit open, a save leaves nothing to ask about on leaving: exporting it again changes nothing.
TEST_F(ComplementoEnVentana, SalirJustoDespuesDeGuardarNoVuelveAPreguntar) {
    menu("Complementos", "Abrir auditoría");
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    menu("Archivo", "Guardar");
    EXPECT_FALSE(app.modificado());
    EXPECT_TRUE(ventana->preguntarGuardar());
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
}

// The audit's record need not be the last of the project's extra information, where the export puts it:
// leaving a project opened with its audit and left untouched asks nothing.
TEST_F(ComplementoEnVentana, SalirSinCambiosNoPreguntaAunqueElRegistroDeLaAuditoriaNoSeaElUltimo) {
    const std::string ruta = (carpeta.ruta() / "almendros12.vadro").string();
    menu("Complementos", "Abrir auditoría");
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    menu("Archivo", "Guardar");
    {
        vadro::Documento d = vadro::Documento::leer(ruta);
        ASSERT_EQ(d.informacionExtra()->Size(), 1u);
        const std::string auditoria = (*d.informacionExtra())[0]["informacion"].GetString();
        d.reemplazarInformacionExtra({{"Tarvo", auditoria}, {"OtroComplemento", "{}"}});
        d.guardar(ruta);
    }
    ASSERT_TRUE(ventana->abrirArchivo(ruta));
    menu("Complementos", "Abrir auditoría");
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    EXPECT_TRUE(ventana->preguntarGuardar());
    EXPECT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    EXPECT_FALSE(app.modificado());
}

// A new project has no file yet, and the audit keeps its images beside it: the user is told to save first.
TEST_F(ComplementoEnVentana, LaAuditoriaDeUnProyectoSinGuardarPideGuardarloAntes) {
    app.nuevo();
    menu("Complementos", "Abrir auditoría");
    EXPECT_FALSE(ventana->menu().auditoriaAbierta());
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Error");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se ha podido abrir la auditoría.\nEl proyecto todavía no se ha guardado. Guárdelo primero y abra "
              "después la auditoría: sus imágenes se guardan en una carpeta junto al archivo del proyecto.");
}

// Opening another project while the audit is open, through the menu and the main loop (which destroys the
// closed pages when idle): the toolkit reports nothing and no wxWidgets check fails.
TEST_F(ComplementoEnVentana, AbrirOtroProyectoConLaAuditoriaAbiertaNoDaAvisosDelToolkit) {
    for (const auto& d : vadro::MenuComplementoTarvo::definicionesPaginas())
        ASSERT_TRUE(cargador.existe(d.modulo)) << d.modulo << " is not in " << modulos;
    fs::copy_file(carpeta.ruta() / "almendros12.vadro", carpeta.ruta() / "otro.vadro");
    ventana->Show();
    menu("Complementos", "Abrir auditoría");
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    soporte::procesarEventos();

    SalidaDeErrores errores(carpeta.ruta() / "stderr.txt");
    soporte::ArchivosElegidos archivos;
    archivos.responder((carpeta.ruta() / "otro.vadro").string());
    avisos.responder(wxNO);  // do not save the first project
    wxTimer fin;
    fin.Bind(wxEVT_TIMER, [](wxTimerEvent&) { wxTheApp->ExitMainLoop(); });
    wxTheApp->CallAfter([&] {
        menu("Archivo", "Abrir…");
        fin.StartOnce(500);
    });
    wxTheApp->MainLoop();
    const std::string texto = errores.devolver();

    EXPECT_EQ(*app.documento()->rutaArchivo(), (carpeta.ruta() / "otro.vadro").string());
    EXPECT_FALSE(ventana->menu().auditoriaAbierta());
    EXPECT_EQ(ventana->menu().paginasCerradasPendientes(), 0u);
    EXPECT_EQ(texto.find("CRITICAL"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("Gtk-WARNING"), std::string::npos) << texto;
}

}  // namespace
