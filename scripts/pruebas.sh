#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice, each test once per run (GUI tests under
# Xvfb): in the normal build (./build or $TARVO_BUILD), then in a second build with AddressSanitizer and
# UndefinedBehaviorSanitizer (./build-asan or $TARVO_BUILD_ASAN), where any error, undefined behaviour or leak
# fails its test. The leak suppressions cover only the system libraries (tests/plataforma/lsan-sistema.supp).
# Prints what each build and each run took.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
bash "$raiz/scripts/instalar-dependencias.sh"

tiempos=()
medir() {  # medir <what> <command...>: runs the command and keeps its wall-clock time
  local que=$1 inicio=$SECONDS
  shift
  "$@"
  tiempos+=("$que: $((SECONDS - inicio)) s")
}
probar() {  # probar <build folder>: the whole suite, in parallel, no test retried
  (cd "$1" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" --timeout 300)
}

build=${TARVO_BUILD:-$raiz/build}
medir "compilación normal" env TARVO_BUILD="$build" bash "$raiz/scripts/compilar.sh"
medir "pruebas normales" probar "$build"

asan=${TARVO_BUILD_ASAN:-$raiz/build-asan}
medir "compilación ASan+UBSan" env TARVO_BUILD="$asan" bash "$raiz/scripts/compilar.sh" -DTARVO_ASAN=ON -DTARVO_BENCH=OFF
export LSAN_OPTIONS="suppressions=$raiz/tests/plataforma/lsan-sistema.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
medir "pruebas ASan+UBSan" probar "$asan"

printf '%s\n' "${tiempos[@]}"
