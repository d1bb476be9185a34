// The stand-in host's application object: the open document, the extra information the bridge hands over,
// and the rating run. It needs no display, so headless tests build one; the main window plugs itself in
// as `main`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/anfitrion/aplicacion.h"
#include "plataforma/vadro/documento.h"

namespace vadro {

class Aplicacion : public anfitrion::AplicacionVadro {
public:
    Aplicacion();
    ~Aplicacion() override;

    // Makes this the process's `anfitrion::application()` (until it is destroyed).
    void instalarComoGlobal();

    // The bounds every project file is opened and saved within: what is saved opens again.
    LimitesLectura limites;

    // The open document, or null.
    Documento* documento() { return documento_ ? &*documento_ : nullptr; }
    const Documento* documento() const { return documento_ ? &*documento_ : nullptr; }
    bool documentoAbierto() const { return documento_.has_value(); }
    void nuevo();
    // Reads the file; on failure throws ErrorDocumento and keeps the current document.
    void abrir(const std::string& ruta);
    // Takes a document read from its file (Documento::leer) as the open one.
    void abrir(Documento leido);
    // Saves the open document there and takes that path as its own. Throws ErrorDocumento.
    void guardar(const std::string& ruta);
    void cerrar();
    // Reads the building data from the file again, keeping the extra information and the CAE acceptances held
    // in memory (how a change made on the host side reaches an open audit through its refresh buttons). Throws
    // ErrorDocumento.
    void recargar();

    bool modificado() const { return modificado_; }
    void marcarModificado(bool valor);

    // The bridge hands over its project's extra information, sharing its texts; actualizarInformacionExtra()
    // commits it.
    void entregarInformacionExtra(RegistrosInformacionExtra registros) { pendiente_ = std::move(registros); }
    void actualizarInformacionExtra() override;
    // Whether the document holds extra information handed over since its file was read or saved (work that
    // the file does not hold yet).
    bool informacionExtraSinGuardar() const { return informacionExtraSinGuardar_; }

    anfitrion::PrincipalVadro* main() override { return principal_; }
    void establecerPrincipal(anfitrion::PrincipalVadro* principal) { principal_ = principal; }

    // Called after anything that changes the title (document, path, modified flag).
    std::function<void()> alCambiarEstado;

    // Test hooks.
    std::optional<std::string> falloImportacion;  // the bridge's base-case import throws with this text
    int llamadasActualizarInformacionExtra = 0;

private:
    void avisarCambio();
    std::optional<Documento> documento_;
    std::optional<RegistrosInformacionExtra> pendiente_;
    bool modificado_ = false;
    bool informacionExtraSinGuardar_ = false;
    anfitrion::PrincipalVadro* principal_ = nullptr;
};

// The host's rating run as the stand-in does it: the results are stored in the file, so it computes no
// rating; it rebuilds objEdificio from the open document
// (envelope and calculoMensual; without a climate there, the zone's climate of the installation's
// clima.dump; a malformed entry throws std::invalid_argument naming it). The main window delegates to one of these, and
// headless tests use it directly.
class PrincipalDocumento : public anfitrion::PrincipalVadro {
public:
    explicit PrincipalDocumento(Aplicacion& aplicacion) : aplicacion_(aplicacion) {}
    void calculoCalificacion() override;
    const anfitrion::ObjEdificio& objEdificio() const override { return objEdificio_; }

    // Test hooks.
    std::optional<std::string> falloCalculo;
    int llamadasCalculoCalificacion = 0;

private:
    Aplicacion& aplicacion_;
    anfitrion::ObjEdificio objEdificio_;
};

}  // namespace vadro
