/*
 * Runs a command by its module path and turns failures into messages. ejecutarAccionAnfitrion
 * loads the module, looks up its command and calls it, and an exception from any of these steps
 * ends in informarError. Exceptions not derived from std::exception pass through to the caller.
 */
#include "plataforma/vadro/accionesAnfitrion.h"

#include <exception>

#include <wx/defs.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/cargador.h"

namespace vadro {

namespace avisos = Tarvo::librerias::avisos;

void ejecutarAccionAnfitrion(CargadorModulos& cargador, const std::string& modulo, wxWindow* ventana,
                             const std::string& noInstalado, const std::string& fallo) {
    try {
        // Loading comes before the lookup so that a command registered by the module can be found.
        // The lookup runs even if nothing was loaded, since a command may be registered already.
        if (cargador.existe(modulo)) cargador.cargar(modulo);
        const anfitrion::AccionAnfitrion* accion = anfitrion::buscarAccion(modulo);
        if (!accion) {
            avisos::mostrarAviso(noInstalado, Tarvo::rotulosIdioma::rotuloAnfitrion("Aviso").utf8_string(),
                                 wxOK | wxICON_INFORMATION, ventana);
            return;
        }
        (*accion)(ventana);
    } catch (const std::exception& e) {
        informarError(fallo, e, ventana);
    }
}

void informarError(const std::string& que, const std::exception& e, wxWindow* ventana) {
    // Logged first, so the record exists before the box is shown.
    anfitrion::registro(anfitrion::Nivel::error, que, anfitrion::descripcionExcepcion(e));
    avisos::mostrarAviso(que + "\n" + e.what(), Tarvo::rotulosIdioma::rotuloAnfitrion("Error").utf8_string(),
                         wxOK | wxICON_ERROR, ventana);
}

}  // namespace vadro
