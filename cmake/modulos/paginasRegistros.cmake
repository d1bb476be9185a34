# What every record page shares, tested once over all of them: the thermal, lighting, standards, general-data,
# other-equipment, mobility and measures pages and the stand-in consumption and renewable pages.

tarvo_prueba(pruebas_paginaRegistros
  FUENTES tests/paneles/paginaRegistros_test.cpp tests/paneles/secciones_soporte.cpp
  ENLACES Tarvo.paneles.hojaClima Tarvo.paneles.hojaLuz Tarvo.paneles.hojaNormas Tarvo.paneles.hojaPortada
          Tarvo.paneles.hojaAparatos Tarvo.paneles.hojaFlota Tarvo.paneles.hojaPropuestas Tarvo.paneles.hojaConsumos
          Tarvo.paneles.hojaRenovables Tarvo.arranque Vadro.documento Vadro.aplicacion GUI)

# A click from record to record in every page's tree on scaled projects, in the stand-in host with the real
# modules.
tarvo_bench(bench_seleccion FUENTES bench/paginas/seleccion_bench.cpp bench/resumen/proyectoEscalado.cpp
  tests/soporte/carpetaTemporal.cpp
  ENLACES Tarvo.paneles.instalacionesTermicas.barraAcciones Tarvo.controlesBase.arbolFoco Vadro.aplicacion)
if(TARVO_BENCH)
  target_compile_definitions(bench_seleccion PRIVATE TARVO_FUENTES="${CMAKE_SOURCE_DIR}" TARVO_BUILD="${CMAKE_BINARY_DIR}")
  target_include_directories(bench_seleccion PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
