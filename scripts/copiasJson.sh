#!/bin/sh
# The one copy of a JSON tree (lecturaJson::copiar) and the one conversion of a JSON value into a value of the
# object model (orm::valorDeJson), which keep the text a number was read with: checked over what a Ninja
# build actually read and over the sources.
#  - Every object of the build whose compiler read RapidJSON's document (rapidjson/document.h) read
#    Tarvo/librerias/documentoJson.h too, where RapidJSON's own deep copy does not compile.
#  - No source or build file lets that copy through (TARVO_COPIA_RAPIDJSON_ADMITIDA) but documentoJson.h
#    itself and the exceptions below.
#  - No source calls CopyFrom, which copies with RapidJSON's copy whatever the allocators.
#  - No source under Tarvo/ or plataforma/ makes a value of the object model from a JSON number's double or
#    integer (GetDouble(), GetInt64(), ... handed to Valor, set or setAtributoPropio) but the conversion
#    itself, in Tarvo/librerias/ormLigero/json.cpp.
# Prints each finding ("<file>:<line>: <what>", "<source> ...") and exits 1 when there is one, 2 when the
# build cannot be read. Run after a build:
#     sh scripts/copiasJson.sh [BUILD_DIR [SOURCE_DIR]]      (defaults: build/ of the source tree)
set -u
raiz=$(cd "${2:-$(dirname "$0")/..}" && pwd -P) || exit 2
build=$(cd "${1:-$raiz/build}" && pwd -P) || exit 2
if [ ! -f "$build/build.ninja" ]; then
    echo "$build: not a Ninja build folder" >&2
    exit 2
fi
trabajo=$(mktemp -d) || exit 2
trap 'rm -rf "$trabajo"' EXIT

# Files that may let RapidJSON's copy through, each with the source it names there (pairs; none today).
admitidas=''

# The objects of the build, with the headers the compiler read for each.
(cd "$build" && ninja -t deps) >"$trabajo/deps" || exit 2
awk '$1 == "build" && $3 ~ /^CXX_COMPILER__/ { objeto = $2; sub(/:$/, "", objeto); print objeto }' \
    "$build/build.ninja" | sort -u >"$trabajo/objetos"
awk -v objetos="$trabajo/objetos" '
function fuente(o) { sub(/^CMakeFiles\/[^\/]+\.dir\//, "", o); sub(/\.o$/, "", o); return o }
function cerrar() {
    if (objeto != "" && documento && !propio) print fuente(objeto) " reads rapidjson/document.h without Tarvo/librerias/documentoJson.h"
}
BEGIN { while ((getline o < objetos) > 0) esperado[o] = 1 }
/^[^ \t]/ {
    cerrar()
    objeto = $1; sub(/:$/, "", objeto)
    if (!(objeto in esperado)) objeto = ""
    else visto[objeto] = 1
    documento = propio = 0
    next
}
objeto != "" && NF {
    if ($1 ~ /(^|\/)rapidjson\/document\.h$/) documento = 1
    if ($1 ~ /(^|\/)Tarvo\/librerias\/documentoJson\.h$/) propio = 1
}
END {
    cerrar()
    for (o in esperado) if (!(o in visto)) print fuente(o) " has no record of its includes: build it first"
}' "$trabajo/deps" | sort -u >"$trabajo/fallos"

cd "$raiz" || exit 2
fuentes() { find "$@" -type f \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort; }

for f in $(fuentes Tarvo plataforma tests bench fuzz) $(find cmake -name '*.cmake' | sort) CMakeLists.txt; do
    [ -f "$f" ] || continue
    [ "$f" = Tarvo/librerias/documentoJson.h ] && continue
    grep -n 'TARVO_COPIA_RAPIDJSON_ADMITIDA' "$f" | while IFS=: read -r linea texto; do
        admitida=0
        set -- $admitidas
        while [ $# -ge 2 ]; do
            case "$texto" in *"$2"*) [ "$f" = "$1" ] && admitida=1 ;; esac
            shift 2
        done
        [ $admitida = 1 ] || echo "$f:$linea: lets RapidJSON's own copy of a JSON value through"
    done
    case "$f" in *.cpp | *.h)
        grep -n 'CopyFrom *(' "$f" | while IFS=: read -r linea _; do
            echo "$f:$linea: copies a JSON value with RapidJSON's CopyFrom, which drops the texts of its numbers (lecturaJson::copiar keeps them)"
        done ;;
    esac
done >>"$trabajo/fallos"

conversion='(\<Valor *\(|\<Valor::[A-Za-z]+ *\(|(\.|->)set *\(|\<set *\(|setAtributoPropio *\().*(\.|->)Get(Double|Float|Int|Uint|Int64|Uint64) *\( *\)'
for f in $(fuentes Tarvo plataforma); do
    [ "$f" = Tarvo/librerias/ormLigero/json.cpp ] && continue
    grep -nE "$conversion" "$f" | while IFS=: read -r linea _; do
        echo "$f:$linea: makes a value of the object model from a JSON number without its text (orm::valorDeJson keeps it)"
    done
done >>"$trabajo/fallos"

if [ -s "$trabajo/fallos" ]; then
    cat "$trabajo/fallos"
    exit 1
fi
exit 0
