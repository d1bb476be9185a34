// The stand-in host program `vadro`: sets the host facilities from the command line and environment before
// any plug-in module loads, opens the project, and runs the scripted steps the options ask for.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/documento.h"
#include "plataforma/vadro/idiomaToolkits.h"
#include "plataforma/vadro/menuTarvo.h"
#include "plataforma/vadro/opciones.h"
#include "plataforma/vadro/ventanaPrincipal.h"

namespace {

namespace fs = std::filesystem;

// wxWidgets' own log messages go to the host log (standard error), never to a message box.
class RegistroWx : public wxLog {
protected:
    void DoLogTextAtLevel(wxLogLevel nivel, const wxString& msg) override {
        anfitrion::Nivel n = nivel <= wxLOG_Error ? anfitrion::Nivel::error
                             : nivel == wxLOG_Warning ? anfitrion::Nivel::aviso
                             : nivel >= wxLOG_Debug   ? anfitrion::Nivel::depuracion
                                                      : anfitrion::Nivel::informacion;
        anfitrion::registro(n, std::string(msg.utf8_str()));
    }
};

std::string carpetaInstalacionPorDefecto() {
    fs::path exe(std::string(wxStandardPaths::Get().GetExecutablePath().utf8_str()));
    return (exe.parent_path().parent_path() / "instalacion").lexically_normal().string();
}

class AppVadro : public wxApp {
public:
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;

private:
    void pasosGuionados();
    void pasosSobreElProyecto();

    vadro::OpcionesVadro opciones_;
    std::string idiomaToolkits_ = "es";  // the language the interface speaks, for the toolkits' own texts
    std::unique_ptr<vadro::Aplicacion> aplicacion_;
    std::unique_ptr<vadro::CargadorModulos> cargador_;
    vadro::VentanaPrincipalVadro* ventana_ = nullptr;
    std::shared_ptr<std::ofstream> archivoRegistro_;
    int fallos_ = 0;
    bool falloApertura_ = false;
};

// The facilities that choose the plug-in's catalogue are set, and the language of GTK's texts with them,
// before GTK starts (and its threads with it, which read the environment); a command line in error is told
// by OnInit.
bool AppVadro::Initialize(int& argc, wxChar** argv) {
    std::vector<std::string> argumentos;
    for (int i = 1; i < argc; ++i) argumentos.emplace_back(wxString(argv[i]).utf8_str());
    try {
        const vadro::OpcionesVadro opciones = vadro::analizarOpciones(argumentos);
        auto& f = anfitrion::facilidades();
        f.modoDesarrollador = opciones.modoDesarrollador;
        f.idioma = opciones.idioma;
        f.directorio = opciones.directorio ? *opciones.directorio : carpetaInstalacionPorDefecto();
        idiomaToolkits_ = vadro::idiomaDeLaInterfaz();
        vadro::idiomaDeMensajes(idiomaToolkits_);
    } catch (const vadro::ErrorOpciones&) {
    }
    return wxApp::Initialize(argc, argv);
}

bool AppVadro::OnInit() {
    std::vector<std::string> argumentos;
    for (int i = 1; i < argc; ++i) argumentos.emplace_back(argv[i].utf8_str());
    try {
        opciones_ = vadro::analizarOpciones(argumentos);
    } catch (const vadro::ErrorOpciones& e) {
        std::fprintf(stderr, "vadro: %s\n%s", e.what(), vadro::usoVadro());
        return false;
    }

    // The facilities the plug-in reads once when it loads (the language, folder and flag are set by Initialize).
    auto& f = anfitrion::facilidades();
    vadro::idiomaDeWx(idiomaToolkits_);
    f.directorioDoc = opciones_.directorioDoc ? *opciones_.directorioDoc
                                              : std::string(wxStandardPaths::Get().GetDocumentsDir().utf8_str());
    if (f.directorioDoc.empty())
        if (auto home = vadro::leerEntorno("HOME")) f.directorioDoc = *home;
    if (opciones_.registro) {
        archivoRegistro_ = std::make_shared<std::ofstream>(*opciones_.registro, std::ios::app);
        if (!*archivoRegistro_) {
            std::fprintf(stderr, "vadro: no se puede escribir el registro %s\n", opciones_.registro->c_str());
            return false;
        }
        auto archivo = archivoRegistro_;
        f.sumidero = [archivo](anfitrion::Nivel n, const std::string& m, const std::string& d) {
            static const char* nombres[] = {"DEBUG", "INFO", "WARNING", "ERROR"};
            *archivo << nombres[static_cast<int>(n)] << ": " << m << (d.empty() ? "" : ": ") << d << std::endl;
        };
    }

    wxInitAllImageHandlers();
    delete wxLog::SetActiveTarget(new RegistroWx);

    if (opciones_.salir) {
        // A scripted run never blocks on a box: each one goes to the log, and an "Error" counts as a failure.
        Tarvo::librerias::avisos::establecerRespondedorAviso([this](const Tarvo::librerias::avisos::PeticionAviso& p) {
            const bool error = p.titulo == Tarvo::rotulosIdioma::rotuloAnfitrion("Error").utf8_string();
            anfitrion::registro(error ? anfitrion::Nivel::error : anfitrion::Nivel::informacion, p.titulo + ": " + p.texto);
            if (error) ++fallos_;
            return (p.estilo & wxYES_NO) ? wxNO : wxOK;
        });
    }

    aplicacion_ = std::make_unique<vadro::Aplicacion>();
    aplicacion_->instalarComoGlobal();
    aplicacion_->nuevo();
    cargador_ = std::make_unique<vadro::CargadorModulos>(vadro::carpetaModulosPorDefecto());
    ventana_ = new vadro::VentanaPrincipalVadro(*aplicacion_, *cargador_);
    ventana_->salirSinPreguntar = opciones_.salir;
    ventana_->Show();
    SetTopWindow(ventana_);
    if (opciones_.archivo && !ventana_->abrirArchivo(*opciones_.archivo)) {
        ++fallos_;
        falloApertura_ = true;
    }
    CallAfter([this] { pasosGuionados(); });
    return true;
}

// A project that did not open stops the steps: they would act on the empty new project instead, and a
// save would replace the file named on the command line with it.
void AppVadro::pasosGuionados() {
    if (falloApertura_) {
        anfitrion::registro(anfitrion::Nivel::error, "El proyecto no se ha abierto: no se sigue con los pasos pedidos.");
    } else {
        pasosSobreElProyecto();
    }
    if (opciones_.salir) CallAfter([this] { ventana_->Close(true); });
}

void AppVadro::pasosSobreElProyecto() {
    if (opciones_.abrirAuditoria) {
        ventana_->menu().OnMenuClickAbrirAuditoria(nullptr);
        if (!ventana_->menu().ultimoError().empty()) ++fallos_;
    }
    if (opciones_.guardarComo && !ventana_->guardarArchivo(vadro::conExtensionProyecto(*opciones_.guardarComo))) ++fallos_;
}

int AppVadro::OnRun() {
    int r = wxApp::OnRun();
    return fallos_ > 0 ? 1 : r;
}

int AppVadro::OnExit() {
    Tarvo::librerias::avisos::establecerRespondedorAviso({});
    aplicacion_.reset();
    anfitrion::facilidades().sumidero = nullptr;
    return wxApp::OnExit();
}

}  // namespace

wxIMPLEMENT_APP(AppVadro);
