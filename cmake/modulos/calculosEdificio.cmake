# Building calculations: glazing shading, NPV/IRR, climate data, the blinds table, the monthly distribution.
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.acristalaSombra FUENTES Tarvo/librerias/puenteAnfitrion/acristalaSombra.cpp)
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.rentabilidad FUENTES Tarvo/librerias/puenteAnfitrion/rentabilidad.cpp)

tarvo_prueba(pruebas_acristalaSombra FUENTES tests/librerias/puenteAnfitrion/acristalaSombra_test.cpp
             ENLACES Tarvo.librerias.puenteAnfitrion.acristalaSombra)
tarvo_prueba(pruebas_rentabilidad FUENTES tests/librerias/puenteAnfitrion/rentabilidad_test.cpp
             ENLACES Tarvo.librerias.puenteAnfitrion.rentabilidad)

tarvo_bench(bench_calculosEdificio FUENTES bench/calculosEdificio/rentabilidad_bench.cpp
            ENLACES Tarvo.librerias.puenteAnfitrion.rentabilidad)

tarvo_modulo(Tarvo.librerias.puenteAnfitrion.ISO52016.meteoDatos
             FUENTES Tarvo/librerias/puenteAnfitrion/ISO52016/meteoDatos.cpp
             CARGA Tarvo.librerias.numeros
             ENLACES anfitrion Tarvo.librerias.lecturaJson)
tarvo_prueba(pruebas_meteoDatos FUENTES tests/librerias/puenteAnfitrion/meteoDatos_test.cpp
             ENLACES Tarvo.librerias.puenteAnfitrion.ISO52016.meteoDatos anfitrion)

# The blinds-lowered table is compiled in from datos/horarioLamas.txt (notice: datos/horarioLamas.FUENTE.md).
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_SOURCE_DIR}/datos/horarioLamas.txt)
file(READ ${CMAKE_SOURCE_DIR}/datos/horarioLamas.txt TARVO_TABLA_HORARIO_LAMAS)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generado/Tarvo/librerias/puenteAnfitrion/horarioLamasTabla.inc
     CONTENT "// Generated from datos/horarioLamas.txt; source and licence notice: datos/horarioLamas.FUENTE.md.\nR\"tabla(@TARVO_TABLA_HORARIO_LAMAS@)tabla\"\n"
     @ONLY)
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.horarioLamas FUENTES Tarvo/librerias/puenteAnfitrion/horarioLamas.cpp
             CARGA Tarvo.librerias.ormLigero.models ENLACES Tarvo.librerias.numeros)
target_include_directories(Tarvo.librerias.puenteAnfitrion.horarioLamas PRIVATE ${CMAKE_BINARY_DIR}/generado)
tarvo_prueba(pruebas_horarioLamas FUENTES tests/librerias/puenteAnfitrion/horarioLamas_test.cpp
             ENLACES Tarvo.librerias.puenteAnfitrion.horarioLamas)

# The monthly distribution runs the host's rating calculation and the monthly-calculation driver.
tarvo_modulo(Tarvo.repartoMeses FUENTES Tarvo/repartoMeses.cpp
             ENLACES anfitrion Tarvo.librerias.puenteAnfitrion.ISO52016.vinculosAnfitrion)
tarvo_prueba(pruebas_repartoMeses FUENTES tests/repartoMeses_test.cpp
             ENLACES Tarvo.repartoMeses Tarvo.librerias.puenteAnfitrion.ISO52016.meteoDatos)
