/*
 * Keeps one process-wide application pointer, null until establecerAplicacion sets it; nothing
 * here owns or deletes the object.
 */
#include "plataforma/anfitrion/aplicacion.h"

namespace anfitrion {

namespace {
AplicacionVadro*& aplicacionActual() {
    static AplicacionVadro* a = nullptr;
    return a;
}
}  // namespace

AplicacionVadro* application() { return aplicacionActual(); }
void establecerAplicacion(AplicacionVadro* aplicacion) { aplicacionActual() = aplicacion; }

}  // namespace anfitrion
