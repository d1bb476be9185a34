/*
 * Climbs the logical parent chain a given number of hops and returns the menu held by the window
 * reached, throwing where a link or the menu is missing.
 */
#include "plataforma/anfitrion/ventanas.h"

#include <stdexcept>
#include <string>

namespace anfitrion {

MenuComplementoTarvo& menuPorCadena(ConPadreTarvo* desde, int saltos) {
    if (!desde) throw std::runtime_error("no hay ventana desde la que subir");
    ConPadreTarvo* actual = desde;
    for (int i = 0; i < saltos; ++i) {
        actual = actual->parentTarvo();
        if (!actual) throw std::runtime_error("la ventana no tiene padre en el salto " + std::to_string(i + 1));
    }
    // A cast between unrelated bases: it succeeds only when the window's class derives from both.
    auto* porta = dynamic_cast<PortaMenuTarvo*>(actual);
    if (!porta) throw std::runtime_error("la ventana alcanzada no tiene menuComplementoTarvo");
    MenuComplementoTarvo* menu = porta->menuComplementoTarvo();
    if (!menu) throw std::runtime_error("menuComplementoTarvo es nulo");
    return *menu;
}

}  // namespace anfitrion
