// The host application object as the plug-in sees it: the extra-information take-over, and its main
// window's rating run and building data. `application()` is null when no host is running.
#pragma once

#include "plataforma/ISO52016/vinculosAnfitrion.h"

namespace anfitrion {

// Building data left by the host's rating run, in the monthly driver's own input form; the plug-in passes
// them to ProyectoISO52016::creaDesdeDatosEdificio unread.
struct ObjEdificio {
    // Base-case building model: opaque elements, windows, thermal bridges.
    Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion::DatosIniciales datosIniciales;
    // Zone, floor area, programme and the monthly-calculation inputs (set-points, ventilation, gains, climate).
    Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion::DatosGlobales datosGlobales;
};

// The host's main window (or a headless stand-in for it).
class PrincipalVadro {
public:
    virtual ~PrincipalVadro() = default;
    // The host's rating run; afterwards objEdificio() holds the building data. May throw.
    virtual void calculoCalificacion() = 0;
    virtual const ObjEdificio& objEdificio() const = 0;
};

class AplicacionVadro {
public:
    virtual ~AplicacionVadro() = default;
    // Takes up the extra information the bridge project has just pushed into the application.
    virtual void actualizarInformacionExtra() = 0;
    virtual PrincipalVadro* main() = 0;
};

// The running host application, or null.
AplicacionVadro* application();
// The host (or a test) sets it; null clears it.
void establecerAplicacion(AplicacionVadro* aplicacion);

}  // namespace anfitrion
