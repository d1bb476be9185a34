#!/bin/sh
# The check of the one JSON copy and the one conversion to values, on a small tree and Ninja build of its own
# with the project's documentoJson.h: RapidJSON's copy of a value does not compile past that header while a
# string's copy does; each way around the one copy and the one conversion is found (a source that reads
# RapidJSON's document without the header, directly or through a header of its own, a CopyFrom, a build file
# that lets the copy through for another source, a value of the object model made from a number's double, an
# object not built yet), and the sources that keep to them are not named.
# Usage: sh tests/scripts/copiasJson_test.sh <scripts/copiasJson.sh> <source dir of the project>
set -eu
guion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
proyecto=$(cd "$2" && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
s=$t/fuentes
mkdir -p "$s/Tarvo/librerias/ormLigero" "$s/plataforma/vadro" "$s/cmake/modulos"
cp "$proyecto/Tarvo/librerias/documentoJson.h" "$s/Tarvo/librerias/"

# The header keeps RapidJSON's copy from compiling in each of its forms, and lets a string be copied from its
# characters.
cat >"$t/copia.cpp" <<'FIN'
#include "Tarvo/librerias/documentoJson.h"
int main() {
    rapidjson::Document d;
    rapidjson::Value s("texto", d.GetAllocator());
    rapidjson::Value t(s.GetString(), s.GetStringLength(), d.GetAllocator());
#ifdef COPIA
    rapidjson::Value u(s, d.GetAllocator());
#endif
#ifdef COPIA_DE
    d.CopyFrom(s, d.GetAllocator());
#endif
#ifdef ACEPTAR
    rapidjson::Document e;
    s.Accept(e);
#endif
    return t.IsString() ? 0 : 1;
}
FIN
c++ -std=c++20 -fsyntax-only -I"$s" "$t/copia.cpp"
for forma in COPIA COPIA_DE ACEPTAR; do
    if c++ -std=c++20 -fsyntax-only -D$forma -I"$s" "$t/copia.cpp" >"$t/copia.log" 2>&1; then
        echo "RapidJSON's copy of a value ($forma) compiles past documentoJson.h"
        exit 1
    fi
    grep -q "deleted function" "$t/copia.log" || { cat "$t/copia.log"; exit 1; }
done

printf '#include "Tarvo/librerias/documentoJson.h"\nint propia() { rapidjson::Document d; return d.IsNull(); }\n' \
    >"$s/Tarvo/propia.cpp"
printf '#include <rapidjson/document.h>\nint sola() { rapidjson::Document d; return d.IsNull(); }\n' >"$s/Tarvo/sola.cpp"
printf '#pragma once\n#include <rapidjson/document.h>\n' >"$s/plataforma/vadro/cabecera.h"
printf '#include "plataforma/vadro/cabecera.h"\nint atraves() { rapidjson::Document d; return d.IsNull(); }\n' \
    >"$s/plataforma/vadro/atraves.cpp"
printf '#include <rapidjson/document.h>\n#include "plataforma/vadro/cabecera.h"\n#include "Tarvo/librerias/documentoJson.h"\nint ambas() { return 0; }\n' \
    >"$s/plataforma/vadro/ambas.cpp"
printf 'int pendiente() { return 0; }\n' >"$s/plataforma/vadro/pendiente.cpp"
printf 'void f(rapidjson::Document& d, const rapidjson::Value& v) {\n    d.CopyFrom(v, d.GetAllocator());\n}\n' \
    >"$s/plataforma/vadro/copiaDe.cpp"
printf 'Valor g(const rapidjson::Value& v) {\n    if (v.IsInt64()) return 1;\n    return Valor(v.GetDouble());\n}\nvoid h(Objeto& o, const rapidjson::Value& v) { o.set("coste", v["inversion"].GetDouble()); }\n' \
    >"$s/Tarvo/conversion.cpp"
printf 'Valor valorDeJson(const rapidjson::Value& v) { return Valor(v.GetDouble()); }\n' \
    >"$s/Tarvo/librerias/ormLigero/json.cpp"
printf 'double superficie(const rapidjson::Value& v) { return v["superficie"].GetDouble(); }\n' >"$s/Tarvo/calculo.cpp"
cat >"$s/cmake/modulos/vadro.cmake" <<'FIN'
include(otro.cmake)
set_source_files_properties(plataforma/vadro/otra.cpp PROPERTIES COMPILE_DEFINITIONS TARVO_COPIA_RAPIDJSON_ADMITIDA)
FIN
cat >"$s/CMakeLists.txt" <<'FIN'
cmake_minimum_required(VERSION 3.25)
project(copias CXX)
set(CMAKE_CXX_STANDARD 20)
include_directories(${CMAKE_SOURCE_DIR})
add_library(copias STATIC Tarvo/propia.cpp Tarvo/sola.cpp plataforma/vadro/atraves.cpp plataforma/vadro/ambas.cpp)
add_library(pendiente STATIC plataforma/vadro/pendiente.cpp)
FIN
cmake -S "$s" -B "$t/build" -G Ninja >"$t/cmake.log" 2>&1 || { cat "$t/cmake.log"; exit 1; }
cmake --build "$t/build" --target copias >"$t/build.log" 2>&1 || { cat "$t/build.log"; exit 1; }

estado=0
sh "$guion" "$t/build" "$s" >"$t/salida" 2>&1 || estado=$?
cat >"$t/esperada" <<'FIN'
Tarvo/sola.cpp reads rapidjson/document.h without Tarvo/librerias/documentoJson.h
plataforma/vadro/atraves.cpp reads rapidjson/document.h without Tarvo/librerias/documentoJson.h
plataforma/vadro/pendiente.cpp has no record of its includes: build it first
cmake/modulos/vadro.cmake:2: lets RapidJSON's own copy of a JSON value through
plataforma/vadro/copiaDe.cpp:2: copies a JSON value with RapidJSON's CopyFrom, which drops the texts of its numbers (lecturaJson::copiar keeps them)
Tarvo/conversion.cpp:3: makes a value of the object model from a JSON number without its text (orm::valorDeJson keeps it)
Tarvo/conversion.cpp:5: makes a value of the object model from a JSON number without its text (orm::valorDeJson keeps it)
FIN
LC_ALL=C sort "$t/esperada" >"$t/esperada.orden"
LC_ALL=C sort "$t/salida" >"$t/salida.orden"
if [ "$estado" != 1 ] || ! diff "$t/esperada.orden" "$t/salida.orden"; then
    echo "the check answered $estado:"
    cat "$t/salida"
    exit 1
fi

# Once everything is built and keeps to the one copy and the one conversion, nothing is named.
rm "$s/Tarvo/sola.cpp" "$s/plataforma/vadro/copiaDe.cpp" "$s/Tarvo/conversion.cpp"
printf '#pragma once\n#include "Tarvo/librerias/documentoJson.h"\n' >"$s/plataforma/vadro/cabecera.h"
sed -i '/otra.cpp/d' "$s/cmake/modulos/vadro.cmake"
sed -i 's| Tarvo/sola.cpp||' "$s/CMakeLists.txt"
cmake --build "$t/build" >"$t/build.log" 2>&1 || { cat "$t/build.log"; exit 1; }
sh "$guion" "$t/build" "$s" || { echo "the check names a tree that keeps to the one copy"; exit 1; }
