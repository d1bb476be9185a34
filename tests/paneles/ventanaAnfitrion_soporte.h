// The stand-in host's real main window, notebook and plug-in menu on the example project, for the page tests that
// run inside the host: its menu loads only the modules given, linked from the build into a folder of the
// example's own.
#pragma once

#include <initializer_list>

#include "paneles/secciones_soporte.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/ventanaPrincipal.h"

namespace pruebaSecciones {

// Shown from the start; when it goes, the audit is closed and the window destroyed.
class VentanaAnfitrion {
public:
    VentanaAnfitrion(EjemploAbierto& ejemplo, std::initializer_list<const char*> modulos);
    ~VentanaAnfitrion();
    VentanaAnfitrion(const VentanaAnfitrion&) = delete;
    VentanaAnfitrion& operator=(const VentanaAnfitrion&) = delete;

    vadro::VentanaPrincipalVadro* operator->() const { return ventana_; }
    // The first page of the notebook of type P, or null.
    template <class P>
    P* pagina() const;

private:
    vadro::CargadorModulos cargador_;
    vadro::VentanaPrincipalVadro* ventana_;
};

}  // namespace pruebaSecciones

#include <wx/notebook.h>

template <class P>
P* pruebaSecciones::VentanaAnfitrion::pagina() const {
    for (size_t i = 0; i < ventana_->notebook()->GetPageCount(); ++i)
        if (auto* p = dynamic_cast<P*>(ventana_->notebook()->GetPage(i))) return p;
    return nullptr;
}
