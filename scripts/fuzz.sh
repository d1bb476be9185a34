#!/usr/bin/env bash
# Builds one libFuzzer target with clang (AddressSanitizer, UndefinedBehaviorSanitizer) in its own
# build folder and runs it for the given seconds on its corpus folder fuzz/<target>/corpus.
# Usage: scripts/fuzz.sh <target> <seconds> [extra libFuzzer options...]
# Crashes land in fuzz/<target>/hallazgos/.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "uso: $0 <objetivo> <segundos> [opciones de libFuzzer...]" >&2
  exit 2
fi
objetivo=$1
segundos=$2
shift 2
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVO_BUILD_FUZZ:-$raiz/build-fuzz}
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVO_FUZZ=ON -DTARVO_PRUEBAS=OFF -DTARVO_BENCH=OFF >/dev/null
cmake --build "$build" -j "${TARVO_JOBS:-4}" --target "fuzz_$objetivo"
corpus=$raiz/fuzz/$objetivo/corpus
hallazgos=$raiz/fuzz/$objetivo/hallazgos
mkdir -p "$corpus" "$hallazgos"
# The corpus grows in a scratch copy; the seeds in the tree stay as they are.
trabajo=$build/corpus-$objetivo
mkdir -p "$trabajo"
cp -n "$corpus"/* "$trabajo"/ 2>/dev/null || true
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
supresiones=""
# Known faults inside third-party headers can be listed per target in fuzz/<target>/ubsan.supp.
[ -f "$raiz/fuzz/$objetivo/ubsan.supp" ] && supresiones=":suppressions=$raiz/fuzz/$objetivo/ubsan.supp"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1$supresiones}
# A target's dictionary of tokens, when it has one: fuzz/<target>/*.dict.
diccionario=()
for d in "$raiz/fuzz/$objetivo"/*.dict; do [ -f "$d" ] && diccionario=(-dict="$d"); done
# A target's own libFuzzer options (one a line) can be kept in fuzz/<target>/opciones; those given here win.
opciones=()
[ -f "$raiz/fuzz/$objetivo/opciones" ] && mapfile -t opciones < <(grep -v -e '^#' -e '^$' "$raiz/fuzz/$objetivo/opciones")
exec "$build/bin/fuzz_$objetivo" -max_total_time="$segundos" -artifact_prefix="$hallazgos/" \
  -print_final_stats=1 "${diccionario[@]}" "${opciones[@]}" "$@" "$trabajo" "$corpus"
