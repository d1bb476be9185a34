# The summary section's detail view: five read-only listings of the audit's consumption and savings.

tarvo_modulo(Tarvo.paneles.resumen.vistaDetalle
  FUENTES Tarvo/paneles/resumen/vistaDetalle.cpp
  CARGA Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.rotulosIdioma
        Tarvo.paneles.instalacionesTermicas.barraAcciones
  ENLACES Tarvo.controlesBase.lienzoBase Tarvo.controlesBase.rotuloFijo KitVentanas.tablaEditable anfitrion
          Tarvo.librerias.avisos
  WX)

# The tests open the example project with the real start-up.
tarvo_prueba(pruebas_resumen
  FUENTES tests/paneles/resumen_test.cpp tests/paneles/secciones_soporte.cpp
  ENLACES Tarvo.paneles.resumen.vistaDetalle Tarvo.arranque Vadro.documento GUI)

# The summary's user actions on scaled projects, in the stand-in host with the real modules.
tarvo_bench(bench_resumen FUENTES bench/resumen/resumen_bench.cpp bench/resumen/proyectoEscalado.cpp
  tests/soporte/carpetaTemporal.cpp
  ENLACES Tarvo.paneles.resumen.vistaDetalle Vadro.aplicacion)
if(TARVO_BENCH)
  target_compile_definitions(bench_resumen PRIVATE TARVO_FUENTES="${CMAKE_SOURCE_DIR}" TARVO_BUILD="${CMAKE_BINARY_DIR}")
  target_include_directories(bench_resumen PRIVATE ${CMAKE_SOURCE_DIR}/tests)
endif()
tarvo_prueba(pruebas_resumenIncompletos
  FUENTES tests/paneles/resumenIncompletos_test.cpp tests/paneles/secciones_soporte.cpp
  ENLACES Tarvo.paneles.resumen.vistaDetalle Tarvo.arranque Vadro.documento GUI)

# The listings with the shipped message catalogues, in Spanish and in Catalan.
foreach(idioma es ca)
  tarvo_prueba(pruebas_resumenCatalogos_${idioma}
    FUENTES tests/paneles/resumenCatalogos_test.cpp tests/paneles/secciones_soporte.cpp
    ENLACES Tarvo.paneles.resumen.vistaDetalle Tarvo.arranque Vadro.documento GUI IDIOMA ${idioma})
endforeach()
