#include "plataforma/vadro/cargador.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include <wx/dynlib.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>

#ifndef VADRO_RUTA_MODULOS_DEFECTO
#define VADRO_RUTA_MODULOS_DEFECTO "."
#endif

namespace vadro {

namespace {

// Keeps the loader's own messages (dlerror) instead of letting them reach the log as errors.
class CapturaLog : public wxLog {
public:
    std::string texto;

protected:
    void DoLogTextAtLevel(wxLogLevel, const wxString& msg) override {
        if (!texto.empty()) texto += "; ";
        texto += msg.utf8_str();
    }
};

}  // namespace

// wxWidgets starts the modules of the libraries that are loaded when it starts, and only those; the HTML
// view's tag handlers are such modules. A module loaded later that shows an HTML view (the CAE window) would
// get a view that drops every tag, so the host links the HTML library in with itself.
extern const wxClassInfo* const vistaHtmlDelAnfitrion = wxCLASSINFO(wxHtmlWindow);

std::string carpetaModulosPorDefecto() {
    if (const char* v = std::getenv("VADRO_RUTA_MODULOS"); v && *v) return v;
    return VADRO_RUTA_MODULOS_DEFECTO;
}

CargadorModulos::CargadorModulos(std::string carpeta) : carpeta_(std::move(carpeta)) {}
CargadorModulos::~CargadorModulos() = default;  // the libraries stay loaded for the life of the process

std::string CargadorModulos::rutaModulo(const std::string& modulo) const {
    return (std::filesystem::path(carpeta_) / ("lib" + modulo + ".so")).string();
}

bool CargadorModulos::existe(const std::string& modulo) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(rutaModulo(modulo), ec);
}

void CargadorModulos::cargar(const std::string& modulo) {
    if (cargado(modulo)) return;
    const std::string ruta = rutaModulo(modulo);
    if (!existe(modulo)) throw std::runtime_error("no se encuentra el módulo " + modulo + " (" + ruta + ")");
    auto biblioteca = std::make_unique<wxDynamicLibrary>();
    CapturaLog captura;
    wxLog* anterior = wxLog::SetActiveTarget(&captura);
    bool bien = biblioteca->Load(wxString::FromUTF8(ruta), wxDL_NOW | wxDL_GLOBAL);
    wxLog::SetActiveTarget(anterior);
    if (!bien) throw std::runtime_error("no se ha podido cargar el módulo " + modulo + ": " + captura.texto);
    biblioteca->Detach();  // never unloaded: pages and records of the module live on
    cargados_[modulo] = std::move(biblioteca);
}

}  // namespace vadro
