# Small shared helpers of the system: locale-independent numbers and the modal-box seam.
tarvo_modulo(Tarvo.librerias.numeros FUENTES Tarvo/librerias/numeros.cpp)
tarvo_modulo(Tarvo.librerias.avisos FUENTES Tarvo/librerias/avisos.cpp WX)
# JSON reading with exact numbers and bounded nesting, for every JSON reader.
tarvo_modulo(Tarvo.librerias.lecturaJson FUENTES Tarvo/librerias/lecturaJson.cpp)
target_include_directories(Tarvo.librerias.lecturaJson SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})

# libFuzzer target of the texts numbers carry (clang only: scripts/fuzz.sh lecturaJson <seconds>).
if(TARVO_FUZZ)
  add_executable(fuzz_lecturaJson fuzz/lecturaJson/textosLeidos.cpp)
  target_link_libraries(fuzz_lecturaJson PRIVATE Tarvo.librerias.lecturaJson)
  target_include_directories(fuzz_lecturaJson PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(fuzz_lecturaJson PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(fuzz_lecturaJson PRIVATE -fsanitize=fuzzer,address,undefined)
endif()

tarvo_prueba(pruebas_numeros FUENTES tests/librerias/numeros_test.cpp ENLACES Tarvo.librerias.numeros)
tarvo_prueba(pruebas_lecturaJson FUENTES tests/librerias/lecturaJson_test.cpp ENLACES Tarvo.librerias.lecturaJson)

# Support linked into every test (temporary folders of its own, a comma-decimal locale built for the test)
# and, for the GUI tests, a real wxApp under Xvfb, assertions as failures, boxes answered through the seam,
# and the staged installation tree of the tests (host facilities).
if(TARVO_PRUEBAS)
  add_library(tarvo_prueba_soporte STATIC tests/soporte/carpetaTemporal.cpp tests/soporte/localeComa.cpp)
  target_include_directories(tarvo_prueba_soporte PUBLIC ${CMAKE_SOURCE_DIR}/tests)
  add_library(tarvo_prueba_gui STATIC tests/soporte/gui.cpp)
  target_include_directories(tarvo_prueba_gui PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(tarvo_prueba_gui PUBLIC tarvo_prueba_soporte Tarvo.librerias.avisos anfitrion GTest::gtest)
  # The window capture reads the screen through wxWidgets' cairo context.
  target_link_libraries(tarvo_prueba_gui PRIVATE PkgConfig::LETRAS)
  target_compile_definitions(tarvo_prueba_gui PRIVATE TARVO_FUENTES="${CMAKE_SOURCE_DIR}" TARVO_BUILD="${CMAKE_BINARY_DIR}")
endif()
tarvo_prueba(pruebas_avisos FUENTES tests/librerias/avisos_test.cpp ENLACES Tarvo.librerias.avisos GUI)
