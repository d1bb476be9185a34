#!/bin/sh
# The boundary between the plug-in and its host, checked from what a Ninja build actually did:
#  - every header that the compiler read for a source under Tarvo/ (Ninja's dependency log), and
#  - every library of the build that a plug-in library needs (the NEEDED entries that readelf -d shows).
# Past the boundary are the files of plataforma/ other than the host's interfaces: the host (anfitrion/), the
# bridge (puenteAnfitrion/), the envelope element (envolvente/), the monthly driver (ISO52016/), the sibling
# widgets (controlesBase/, KitVentanas/, piezasComunes/) and the sibling section parts by their module folders
# (secciones/<section>/vistaDetalle and barraAcciones) with the header of the detail panel they derive from
# (secciones/vistaSencilla.h). A plug-in library may need the libraries built from Tarvo/ and from those
# interfaces, and no other library of the build.
# Prints each crossing ("<source> includes <header>", "<library> needs <library>") and exits 1 when there is
# one, 2 when the build cannot be read. Run after a build:
#     sh scripts/limiteAnfitrion.sh [BUILD_DIR [SOURCE_DIR]]      (defaults: build/ of the source tree)
set -u
raiz=$(cd "${2:-$(dirname "$0")/..}" && pwd -P) || exit 2
build=$(cd "${1:-$raiz/build}" && pwd -P) || exit 2
if [ ! -f "$build/build.ninja" ]; then
    echo "$build: not a Ninja build folder" >&2
    exit 2
fi
trabajo=$(mktemp -d) || exit 2
trap 'rm -rf "$trabajo"' EXIT

interfaz='^plataforma/(anfitrion|puenteAnfitrion|envolvente|ISO52016|controlesBase|KitVentanas|piezasComunes)/[A-Za-z0-9]+\.(h|cpp)$'
seccion='^plataforma/secciones/([A-Za-z0-9]+/(vistaDetalle|barraAcciones)\.(h|cpp)|vistaSencilla\.h)$'

# One line per shared library of the build: its file name, then the sources of its objects.
awk '$1 == "build" && $2 ~ /^lib\/lib[^\/]*\.so:$/ {
    nombre = $2; sub(/^lib\//, "", nombre); sub(/:$/, "", nombre)
    linea = nombre
    for (i = 4; i <= NF && $i != "|" && $i != "||"; i++) {
        fuente = $i
        if (sub(/^CMakeFiles\/[^\/]+\.dir\//, "", fuente) && sub(/\.o$/, "", fuente)) linea = linea " " fuente
    }
    print linea
}' "$build/build.ninja" >"$trabajo/bibliotecas"

# The plug-in's objects (built from Tarvo/), with the headers the compiler read for each.
(cd "$build" && ninja -t deps) >"$trabajo/deps" || exit 2
awk '$1 == "build" && $3 ~ /^CXX_COMPILER__/ {
    objeto = $2; sub(/:$/, "", objeto)
    fuente = objeto
    if (sub(/^CMakeFiles\/[^\/]+\.dir\//, "", fuente) && sub(/\.o$/, "", fuente) && fuente ~ /^Tarvo\//) print objeto
}' "$build/build.ninja" | sort -u >"$trabajo/objetos"

awk -v raiz="$raiz" -v build="$build" -v interfaz="$interfaz" -v seccion="$seccion" \
    -v objetos="$trabajo/objetos" '
function canonica(p) {
    if (p !~ /^\//) p = build "/" p
    while (sub(/\/\.\//, "/", p)) {}
    while (sub(/\/[^\/]+\/\.\.\//, "/", p)) {}
    return p
}
BEGIN { while ((getline o < objetos) > 0) propio[o] = 1 }
/^[^ \t]/ {
    objeto = $1; sub(/:$/, "", objeto)
    fuente = objeto; sub(/^CMakeFiles\/[^\/]+\.dir\//, "", fuente); sub(/\.o$/, "", fuente)
    mirar = (objeto in propio)
    if (mirar) visto[objeto] = 1
    next
}
mirar && NF {
    p = canonica($1)
    if (index(p, raiz "/") != 1) next
    p = substr(p, length(raiz) + 2)
    if (p ~ /^plataforma\// && p !~ interfaz && p !~ seccion) print fuente " includes " p
}
END {
    for (o in propio) if (!(o in visto)) {
        f = o; sub(/^CMakeFiles\/[^\/]+\.dir\//, "", f); sub(/\.o$/, "", f)
        print f " has no record of its includes: build it first"
    }
}' "$trabajo/deps" | sort -u >"$trabajo/fallos"

# What each plug-in library needs, of the libraries of the build.
awk -v interfaz="$interfaz" -v seccion="$seccion" '{
    propia = 0; limpia = 1
    for (i = 2; i <= NF; i++) {
        if ($i ~ /^Tarvo\//) propia = 1
        else if ($i !~ interfaz && $i !~ seccion) limpia = 0
    }
    print $1, (propia ? "propia" : "ajena"), (propia || limpia ? "interfaz" : "anfitrion")
}' "$trabajo/bibliotecas" >"$trabajo/clases"
while read -r nombre propia _; do
    [ "$propia" = propia ] || continue
    if [ ! -f "$build/lib/$nombre" ]; then
        echo "$nombre has not been linked: build it first" >>"$trabajo/fallos"
        continue
    fi
    readelf -d "$build/lib/$nombre" | sed -n 's/.*(NEEDED).*\[\(.*\)\].*/\1/p' | while read -r necesita; do
        if awk -v n="$necesita" '$1 == n && $3 == "anfitrion" { e = 1 } END { exit !e }' "$trabajo/clases"; then
            echo "$nombre needs $necesita"
        fi
    done >>"$trabajo/fallos"
done <"$trabajo/clases"

if [ -s "$trabajo/fallos" ]; then
    cat "$trabajo/fallos"
    exit 1
fi
exit 0
