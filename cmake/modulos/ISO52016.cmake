# The monthly energy-need method and the solar geometry / glazing optics, the stand-in monthly-calculation
# driver that composes them, the opticaSolar program, their tests and benchmarks.
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.ISO52016.metodoMensual
  FUENTES Tarvo/librerias/puenteAnfitrion/ISO52016/metodoMensual.cpp)
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.ISO52016.opticaSolar
  FUENTES Tarvo/librerias/puenteAnfitrion/ISO52016/opticaSolar.cpp
  ENLACES Tarvo.librerias.numeros)

# Platform piece: the driver the host runs (both calculation modules and the climate data).
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.ISO52016.vinculosAnfitrion
  FUENTES plataforma/ISO52016/vinculosAnfitrion.cpp
  CARGA Tarvo.librerias.puenteAnfitrion.ISO52016.metodoMensual Tarvo.librerias.puenteAnfitrion.ISO52016.opticaSolar
        Tarvo.librerias.puenteAnfitrion.ISO52016.meteoDatos)

# opticaSolar run as a program: prints and plots the monthly solar factors of a sample glazing.
add_executable(opticaSolar Tarvo/librerias/puenteAnfitrion/ISO52016/opticaSolarPrograma.cpp)
target_link_libraries(opticaSolar PRIVATE Tarvo.librerias.puenteAnfitrion.ISO52016.opticaSolar Tarvo.librerias.numeros)
install(TARGETS opticaSolar RUNTIME DESTINATION Plugins_Tarvo/Tarvo/librerias/puenteAnfitrion/ISO52016)

tarvo_prueba(pruebas_ISO52016
  FUENTES tests/librerias/puenteAnfitrion/ISO52016/metodoMensual_test.cpp
          tests/librerias/puenteAnfitrion/ISO52016/consignas_test.cpp
          tests/librerias/puenteAnfitrion/ISO52016/opticaSolar_test.cpp
          tests/librerias/puenteAnfitrion/ISO52016/vinculosAnfitrion_test.cpp
  ENLACES Tarvo.librerias.puenteAnfitrion.ISO52016.vinculosAnfitrion)
if(TARVO_PRUEBAS)
  target_compile_definitions(pruebas_ISO52016 PRIVATE OPTICA_SOLAR_PROGRAMA="$<TARGET_FILE:opticaSolar>")
  add_dependencies(pruebas_ISO52016 opticaSolar)
endif()

tarvo_bench(bench_ISO52016 FUENTES bench/ISO52016/ISO52016_bench.cpp
  ENLACES Tarvo.librerias.puenteAnfitrion.ISO52016.vinculosAnfitrion)
