#!/bin/sh
# The boundary check on a small tree and Ninja build of its own: each way past the host's interfaces is found
# (angle brackets, a relative path, a spaced directive, a sibling header that pulls in the host, a library that
# needs a host library), and a source that keeps to the interfaces (a sibling detail panel on the stand-in
# sections' shared panel among them) is not named.
# Usage: sh tests/scripts/limiteAnfitrion_test.sh <scripts/limiteAnfitrion.sh>
set -eu
guion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
s=$t/fuentes
mkdir -p "$s/Tarvo" "$s/plataforma/anfitrion" "$s/plataforma/secciones/otra" "$s/plataforma/secciones/derivada"

printf 'int anfitrion();\n' >"$s/plataforma/anfitrion/facilidades.h"
printf '#include "plataforma/anfitrion/facilidades.h"\nint anfitrion() { return 1; }\n' \
    >"$s/plataforma/anfitrion/facilidades.cpp"
printf 'int sencilla();\n' >"$s/plataforma/secciones/hojaSencilla.h"
printf '#include "plataforma/secciones/hojaSencilla.h"\nint sencilla() { return 2; }\n' \
    >"$s/plataforma/secciones/hojaSencilla.cpp"
printf '#include "plataforma/secciones/hojaSencilla.h"\n' >"$s/plataforma/secciones/otra/vistaDetalle.h"
printf 'struct VistaSencilla {};\n' >"$s/plataforma/secciones/vistaSencilla.h"
printf '#include "plataforma/secciones/vistaSencilla.h"\nstruct VistaDetalle : VistaSencilla {};\n' \
    >"$s/plataforma/secciones/derivada/vistaDetalle.h"

printf '#include <plataforma/secciones/hojaSencilla.h>\nint angulos() { return 0; }\n' >"$s/Tarvo/angulos.cpp"
printf '#include "../plataforma/secciones/hojaSencilla.h"\nint relativa() { return 0; }\n' >"$s/Tarvo/relativa.cpp"
printf '#  include "plataforma/secciones/hojaSencilla.h"\nint espacios() { return 0; }\n' >"$s/Tarvo/espacios.cpp"
printf '#include "plataforma/secciones/otra/vistaDetalle.h"\nint atraves() { return 0; }\n' >"$s/Tarvo/atraves.cpp"
printf '#include "plataforma/anfitrion/facilidades.h"\nint limpia() { return anfitrion(); }\n' >"$s/Tarvo/limpia.cpp"
printf '#include "plataforma/secciones/derivada/vistaDetalle.h"\nVistaDetalle derivada;\n' >"$s/Tarvo/derivada.cpp"
printf 'int sencilla();\nint enlazada() { return sencilla(); }\n' >"$s/Tarvo/enlazada.cpp"
cat >"$s/CMakeLists.txt" <<'FIN'
cmake_minimum_required(VERSION 3.25)
project(limite CXX)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
include_directories(${CMAKE_SOURCE_DIR})
add_library(anfitrion SHARED plataforma/anfitrion/facilidades.cpp)
set_target_properties(anfitrion PROPERTIES OUTPUT_NAME Vadro.anfitrion)
add_library(Vadro.secciones.hojaSencilla SHARED plataforma/secciones/hojaSencilla.cpp)
foreach(m angulos relativa espacios atraves limpia derivada)
  add_library(Tarvo.${m} SHARED Tarvo/${m}.cpp)
  target_link_libraries(Tarvo.${m} PRIVATE anfitrion)
endforeach()
add_library(Tarvo.enlazada SHARED Tarvo/enlazada.cpp)
target_link_libraries(Tarvo.enlazada PRIVATE anfitrion Vadro.secciones.hojaSencilla)
FIN
cmake -S "$s" -B "$t/build" -G Ninja >"$t/cmake.log" 2>&1 || { cat "$t/cmake.log"; exit 1; }

# Before the build nothing can be judged.
if sh "$guion" "$t/build" "$s" >"$t/antes" 2>&1; then
    echo "the check passed an unbuilt tree"
    exit 1
fi
grep -q "Tarvo/limpia.cpp has no record of its includes: build it first" "$t/antes"

cmake --build "$t/build" >"$t/build.log" 2>&1 || { cat "$t/build.log"; exit 1; }
estado=0
sh "$guion" "$t/build" "$s" >"$t/salida" 2>&1 || estado=$?
cat >"$t/esperada" <<'FIN'
Tarvo/angulos.cpp includes plataforma/secciones/hojaSencilla.h
Tarvo/atraves.cpp includes plataforma/secciones/hojaSencilla.h
Tarvo/espacios.cpp includes plataforma/secciones/hojaSencilla.h
Tarvo/relativa.cpp includes plataforma/secciones/hojaSencilla.h
libTarvo.enlazada.so needs libVadro.secciones.hojaSencilla.so
FIN
if [ "$estado" -ne 1 ] || ! diff -u "$t/esperada" "$t/salida"; then
    echo "exit code $estado; output:"
    cat "$t/salida"
    exit 1
fi
echo "the boundary check names every crossing and nothing else"
