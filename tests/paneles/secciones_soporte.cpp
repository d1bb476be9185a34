/*
 * Puts a private copy of the sample project behind global state for a test, then takes it down.
 * The application is made global and the copy opened before the audit starts, and look-ups then
 * read the audit from vg.proyecto. Because that state is global, keep one EjemploAbierto alive at
 * a time.
 */
#include "paneles/secciones_soporte.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/treectrl.h>

#include "Tarvo/arranque.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "plataforma/anfitrion/facilidades.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"

namespace pruebaSecciones {

namespace fs = std::filesystem;

EjemploAbierto::EjemploAbierto() {
    soporte::instalacionPrueba();
    anfitrion::facilidades().registroEnStderr = false;
    // The static initialiser runs once per process, so later fixtures don't register the image
    // handlers again.
    static const bool manejadores = (wxInitAllImageHandlers(), true);
    (void)manejadores;
    carpeta = soporte::carpetaNueva("tarvo-clima-");
    archivo = carpeta / "almendros12.vadro";
    fs::copy_file(fs::path(TARVO_FUENTES) / "ejemplos" / "almendros12.vadro", archivo);
    app.instalarComoGlobal();
    app.abrir(archivo.string());
    abrirAuditoria();
}

EjemploAbierto::~EjemploAbierto() {
    // Members such as app are destroyed after this body, so the globals are released while app
    // still exists.
    Tarvo::estadoComun::vg.proyecto.reset();
    Tarvo::estadoComun::vg.panelSeleccionado.reset();
    anfitrion::establecerAplicacion(nullptr);
    // With an error code, a failed removal doesn't throw out of the destructor, which would end
    // the test run.
    std::error_code ignorado;
    fs::remove_all(carpeta, ignorado);
}

void EjemploAbierto::abrirAuditoria() {
    Tarvo::arranque::inicializarProyecto();
    if (!Tarvo::estadoComun::vg.proyecto) ADD_FAILURE() << "the audit did not open";
}

std::shared_ptr<Tarvo::models::InstalacionTermica> EjemploAbierto::instalacion(const std::string& nombre) const {
    const auto& proyecto = Tarvo::estadoComun::vg.proyecto;
    for (const auto& i : proyecto->listaDe<Tarvo::models::InstalacionTermica>("instalacionesTermicas"))
        if (i->getTexto("nombre") == nombre) return i;
    // ADD_FAILURE doesn't stop the test, so callers must still handle the null result.
    ADD_FAILURE() << "no installation named " << nombre;
    return nullptr;
}

wxFrame* crearMarco() {
    auto* marco = new wxFrame(nullptr, wxID_ANY, "clima", wxPoint(0, 0), wxSize(1024, 760));
    marco->SetClientSize(1010, 710);
    marco->Show();
    return marco;
}

std::vector<std::string> textosHijos(wxTreeCtrl* arbol) {
    std::vector<std::string> r;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId h = arbol->GetFirstChild(arbol->GetRootItem(), cookie); h.IsOk();
         h = arbol->GetNextChild(arbol->GetRootItem(), cookie))
        r.push_back(utf8(arbol->GetItemText(h)));
    return r;
}

// Compares direct children exactly, including case; the first of several equal texts wins.
wxTreeItemId hijoConTexto(wxTreeCtrl* arbol, const std::string& texto) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId h = arbol->GetFirstChild(arbol->GetRootItem(), cookie); h.IsOk();
         h = arbol->GetNextChild(arbol->GetRootItem(), cookie))
        if (utf8(arbol->GetItemText(h)) == texto) return h;
    return wxTreeItemId();
}

// Copies the bytes before the temporary UTF-8 buffer goes away.
std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

}  // namespace pruebaSecciones
