#!/usr/bin/env bash
# The README's main command: installs what is missing, builds, copies the example project into trabajo/
# and opens the copy in the stand-in host with the audit open. Extra arguments go to vadro
# (for instance --idioma=ca, or --guardar-como=RUTA --salir for a scripted run).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVO_BUILD:-$raiz/build}

bash "$raiz/scripts/instalar-dependencias.sh"
TARVO_BUILD="$build" bash "$raiz/scripts/compilar.sh"

# Opening the audit creates the images folder beside the project and saving rewrites it, so the host works
# on a copy; an earlier copy is kept aside rather than lost.
trabajo=$raiz/trabajo
mkdir -p "$trabajo"
proyecto=$trabajo/almendros12.vadro
if [ -e "$proyecto" ]; then
  mv -f "$proyecto" "$proyecto.anterior"
fi
cp "$raiz/ejemplos/almendros12.vadro" "$proyecto"

orden=("$build/bin/vadro" "$proyecto" --abrir-auditoria "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a "${orden[@]}"
fi
exec "${orden[@]}"
