#!/usr/bin/env bash
# Configures and builds Tarvo and the stand-in host in ./build (or $TARVO_BUILD).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
build=${TARVO_BUILD:-$raiz/build}
cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${TARVO_TIPO:-RelWithDebInfo} "$@"
cmake --build "$build" -j "$(nproc)"
