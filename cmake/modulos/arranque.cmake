# The start-up module Tarvo.arranque, with the tests of the project exchange and the start-up.
tarvo_modulo(Tarvo.arranque FUENTES Tarvo/arranque.cpp
             CARGA Tarvo.tablasBase Tarvo.rotulosIdioma Tarvo.librerias.avisos Tarvo.librerias.puenteAnfitrion.models
                   Tarvo.models Tarvo.estadoComun Tarvo.listados Tarvo.controlesBase.letraFormularios
             ENLACES anfitrion Tarvo.librerias.lecturaJson Tarvo.librerias.numeros
             WX)
target_include_directories(Tarvo.arranque SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})
# libFuzzer target of the opening of a stored audit (clang only: scripts/fuzz.sh arranque <seconds>). The
# records' module Tarvo.models gets the same options where it is declared.
if(TARVO_FUZZ)
  target_compile_options(Tarvo.arranque PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(Tarvo.arranque PRIVATE -fsanitize=address,undefined)
  add_executable(fuzz_arranque fuzz/arranque/cargarAuditoria.cpp tests/soporte/carpetaTemporal.cpp)
  target_include_directories(fuzz_arranque PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(fuzz_arranque PRIVATE TARVO_BUILD="${CMAKE_BINARY_DIR}")
  add_dependencies(fuzz_arranque tarvo_catalogos)
  target_link_libraries(fuzz_arranque PRIVATE Tarvo.arranque Vadro.documento)
  target_compile_options(fuzz_arranque PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(fuzz_arranque PRIVATE -fsanitize=fuzzer,address,undefined)
endif()

tarvo_prueba(pruebas_modelsProyecto FUENTES tests/modelsProyecto_test.cpp tests/arranque/anfitrionPrueba.cpp
             ENLACES Tarvo.models Tarvo.arranque Vadro.documento)
tarvo_prueba(pruebas_arranque FUENTES tests/arranque/arranque_test.cpp tests/arranque/anfitrionPrueba.cpp
             ENLACES Tarvo.arranque Vadro.documento)
# The export's memory, counted by an allocator of the test's own: a binary of its own.
tarvo_prueba(pruebas_memoriaExportacion
             FUENTES tests/arranque/memoriaExportacion_test.cpp tests/arranque/anfitrionPrueba.cpp
                     tests/soporte/memoriaContada.cpp
             ENLACES Tarvo.arranque Vadro.documento)
tarvo_prueba(pruebas_arranquePaneles FUENTES tests/arranque/paneles_test.cpp ENLACES Tarvo.arranque GUI)
tarvo_bench(bench_arranque FUENTES bench/arranque/arranque_bench.cpp tests/arranque/anfitrionPrueba.cpp
            tests/soporte/carpetaTemporal.cpp
            ENLACES Tarvo.arranque Vadro.documento)
if(TARVO_BENCH)
  target_include_directories(bench_arranque PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(bench_arranque PRIVATE TARVO_BUILD="${CMAKE_BINARY_DIR}")
endif()
