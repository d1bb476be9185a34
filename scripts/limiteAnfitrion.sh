#!/bin/sh
# Prints every include of a file under Tarvo/ that reaches into plataforma/ past the host's interfaces:
# the host (anfitrion/), the bridge (puenteAnfitrion/), the envelope element (envolvente/), the monthly
# driver (ISO52016/), the sibling widgets (controlesBase/, KitVentanas/, piezasComunes/) and the sibling
# section parts by their module folders (secciones/<section>/vistaDetalle.h, barraAcciones.h).
# Exits 1 when there is one. Run from the source tree, or give its path.
cd "${1:-.}" || exit 2
grep -rnE '#include +"plataforma/' Tarvo |
    grep -vE '"plataforma/(anfitrion|puenteAnfitrion|envolvente|ISO52016|controlesBase|KitVentanas|piezasComunes)/[A-Za-z0-9]+\.h"' |
    grep -vE '"plataforma/secciones/[A-Za-z0-9]+/(vistaDetalle|barraAcciones)\.h"' && exit 1
exit 0
