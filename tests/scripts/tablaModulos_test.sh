#!/bin/sh
# The configure check of the modules on a small tree of its own: a CARGA entry that names no declared module, a
# link (ENLACES of a module or of a test, or a plain target_link_libraries) that names neither a target nor a
# library of the system, and a library named Tarvo.* declared without tarvo_modulo each fail the configure step
# with a message that names the target; the same tree without them configures (linking a module, an imported
# target, a system library and a linker flag).
# Usage: sh tests/scripts/tablaModulos_test.sh <source tree>
set -eu
raiz=$(cd "$1" && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
s=$t/fuentes
mkdir -p "$s"
for f in a b c; do printf 'int %s() { return 0; }\n' "$f" >"$s/$f.cpp"; done
printf '#include <gtest/gtest.h>\nTEST(P, Vacia) {}\n' >"$s/p.cpp"
cat >"$s/CMakeLists.txt" <<FIN
cmake_minimum_required(VERSION 3.25)
project(tabla CXX)
include($raiz/cmake/tarvo.cmake)
set(TARVO_PRUEBAS ON)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
add_library(tarvo_prueba_soporte INTERFACE)
add_custom_target(tarvo_catalogos)
set(TARVO_TABLA_MODULOS Tarvo.a Tarvo.b)
tarvo_modulo(Tarvo.a FUENTES a.cpp ENLACES Threads::Threads m)
if(CASO STREQUAL "errata")
  tarvo_modulo(Tarvo.b FUENTES b.cpp CARGA Tarvo.a Tarvo.aa)
elseif(CASO STREQUAL "enlaceModulo")
  tarvo_modulo(Tarvo.b FUENTES b.cpp CARGA Tarvo.a ENLACES Tarvo.aa)
else()
  tarvo_modulo(Tarvo.b FUENTES b.cpp CARGA Tarvo.a)
endif()
if(CASO STREQUAL "enlacePrueba")
  tarvo_prueba(pruebas_b FUENTES p.cpp ENLACES Tarvo.b Tarvo.bb)
else()
  tarvo_prueba(pruebas_b FUENTES p.cpp ENLACES Tarvo.b)
endif()
add_executable(herramienta c.cpp)
if(CASO STREQUAL "enlaceSuelto")
  target_link_libraries(herramienta PRIVATE Tarvo.a Tarvo.aa)
else()
  target_link_libraries(herramienta PRIVATE Tarvo.a -pthread -lm)
endif()
if(CASO STREQUAL "suelta")
  add_library(Tarvo.c SHARED c.cpp)
endif()
tarvo_comprobar_tabla()
FIN

configurar() {
    cmake -S "$s" -B "$t/build-$1" -G Ninja -DCASO="$1" >"$t/$1.log" 2>&1
}
if ! configurar bien; then
    cat "$t/bien.log"
    exit 1
fi
for caso in errata enlaceModulo enlacePrueba enlaceSuelto suelta; do
    if configurar "$caso"; then
        echo "$caso: the configure step passed"
        exit 1
    fi
done
# CMake wraps long messages: compare the log with its lines joined.
unido() { tr '\n' ' ' <"$t/$1.log" | tr -s ' '; }
unido errata | grep -q "Tarvo.b: CARGA names Tarvo.aa, which is no declared module" ||
    { cat "$t/errata.log"; exit 1; }
unido enlaceModulo | grep -q "Tarvo.b: links Tarvo.aa, which is no target and no library of the system" ||
    { cat "$t/enlaceModulo.log"; exit 1; }
unido enlacePrueba | grep -q "pruebas_b: links Tarvo.bb, which is no target and no library of the system" ||
    { cat "$t/enlacePrueba.log"; exit 1; }
unido enlaceSuelto | grep -q "herramienta: links Tarvo.aa, which is no target and no library of the system" ||
    { cat "$t/enlaceSuelto.log"; exit 1; }
unido suelta | grep -q "Tarvo.c: a library named as a module, declared without tarvo_modulo" ||
    { cat "$t/suelta.log"; exit 1; }
echo "the configure check refuses each and names the target"
