// What the tests of every section's page, detail panel and bars share: the example project open in a stand-in
// host application with the audit opened on it by the real start-up (vg.proyecto), a frame to build windows in,
// and small look-ups.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/treebase.h>

#include "plataforma/vadro/aplicacion.h"

class wxFrame;
class wxTreeCtrl;
class wxWindow;

namespace Tarvo::models {
class InstalacionTermica;
}

namespace pruebaSecciones {

// The example project copied to a folder of its own, opened in the application, and the audit opened on it.
class EjemploAbierto {
public:
    EjemploAbierto();
    ~EjemploAbierto();
    EjemploAbierto(const EjemploAbierto&) = delete;
    EjemploAbierto& operator=(const EjemploAbierto&) = delete;

    // Opens the audit again on the application's document (the start-up's inicializarProyecto()).
    void abrirAuditoria();
    // The installation of the open audit with that name (a test failure when there is none).
    std::shared_ptr<Tarvo::models::InstalacionTermica> instalacion(const std::string& nombre) const;

    vadro::Aplicacion app;
    std::filesystem::path carpeta;
    std::filesystem::path archivo;
};

// A shown top-level frame large enough for a section page (1000 × 700 of client area).
wxFrame* crearMarco();

// The texts of the root's children, in order.
std::vector<std::string> textosHijos(wxTreeCtrl* arbol);
// The child of the root with that text (invalid when none).
wxTreeItemId hijoConTexto(wxTreeCtrl* arbol, const std::string& texto);

// A child window of `ventana` (at any depth) of type T, or null.
template <class T>
T* buscarHijo(wxWindow* ventana);

std::string utf8(const wxString& s);

}  // namespace pruebaSecciones

#include <wx/window.h>

template <class T>
T* pruebaSecciones::buscarHijo(wxWindow* ventana) {
    for (wxWindow* hijo : ventana->GetChildren()) {
        if (auto* t = dynamic_cast<T*>(hijo)) return t;
        if (auto* t = buscarHijo<T>(hijo)) return t;
    }
    return nullptr;
}
