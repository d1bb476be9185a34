#!/usr/bin/env bash
# Adds to the Spanish catalogue every message id that the code passes to `_`, `traducido` or `rotuloAnfitrion`
# or marks with `N_` (each one its own
# translation) and drops ids no longer used. Run from anywhere; then review the change.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/../.." && pwd)
es=$raiz/datos/Locale/es/LC_MESSAGES/Tarvo.po
plantilla=$(mktemp --suffix=.pot)
trap 'rm -f "$plantilla"' EXIT
cd "$raiz"
export LC_ALL=C.UTF-8
find Tarvo plataforma -name '*.cpp' -o -name '*.h' | sort |
    xargs xgettext --language=C++ --from-code=UTF-8 -k -k_ -ktraducido -kN_ -krotuloAnfitrion --force-po --no-location -o "$plantilla"
msgmerge --quiet --no-fuzzy-matching --no-wrap "$es" "$plantilla" | msgattrib --no-obsolete --no-wrap | msgen --no-wrap - -o "$es"
