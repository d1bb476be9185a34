# The object model library: declarations, registers, checks, JSON of object graphs, SQLite tables.
tarvo_modulo(Tarvo.librerias.ormLigero.models
  FUENTES Tarvo/librerias/ormLigero/valor.cpp Tarvo/librerias/ormLigero/cp1252.cpp
          Tarvo/librerias/ormLigero/clases.cpp Tarvo/librerias/ormLigero/campos.cpp
          Tarvo/librerias/ormLigero/registro.cpp Tarvo/librerias/ormLigero/validacion.cpp
          Tarvo/librerias/ormLigero/json.cpp Tarvo/librerias/ormLigero/sqlite.cpp
  ENLACES Tarvo.librerias.numeros Tarvo.librerias.lecturaJson SQLite::SQLite3)
target_include_directories(Tarvo.librerias.ormLigero.models SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})

tarvo_bench(bench_ormLigero FUENTES bench/ormLigero/models_bench.cpp tests/soporte/carpetaTemporal.cpp
  ENLACES Tarvo.librerias.ormLigero.models)
if(TARVO_BENCH)
  target_include_directories(bench_ormLigero PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()

# libFuzzer target of the stored-document loader (clang only: scripts/fuzz.sh ormLigero <seconds>).
if(TARVO_FUZZ)
  add_executable(fuzz_ormLigero fuzz/ormLigero/cargarDocumento.cpp)
  target_link_libraries(fuzz_ormLigero PRIVATE Tarvo.librerias.ormLigero.models)
  target_compile_options(fuzz_ormLigero PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(fuzz_ormLigero PRIVATE -fsanitize=fuzzer,address,undefined)
  target_compile_options(Tarvo.librerias.ormLigero.models PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(Tarvo.librerias.ormLigero.models PRIVATE -fsanitize=address,undefined)
endif()

tarvo_prueba(pruebas_ormLigero
  FUENTES tests/librerias/ormLigero/nucleo_test.cpp
          tests/librerias/ormLigero/registro_test.cpp
          tests/librerias/ormLigero/json_test.cpp
          tests/librerias/ormLigero/sqlite_test.cpp
          tests/librerias/ormLigero/memoria_test.cpp
  ENLACES Tarvo.librerias.ormLigero.models SQLite::SQLite3)

# The writer's memory, counted by an allocator of the test's own: a binary of its own.
tarvo_prueba(pruebas_ormLigero_memoriaEscritura
  FUENTES tests/librerias/ormLigero/memoriaEscritura_test.cpp
  ENLACES Tarvo.librerias.ormLigero.models)
