# The improvement-measures detail panel and its tests. Declared once the audit records (Tarvo.models, itself
# declared at the end of the configure step) and the thermal section's bars exist: the call is deferred three
# times so that it runs after those declarations; the test inside the real measures page one time more.

function(tarvo_declarar_medidas)
  foreach(necesario Tarvo.models Tarvo.controlesBase.arbolFoco Tarvo.paneles.instalacionesTermicas.barraAcciones
                    Tarvo.paneles.ayudasDetalle)
    if(NOT TARGET ${necesario})
      message(STATUS "Improvement-measures panel not built: no ${necesario}")
      return()
    endif()
  endforeach()
  tarvo_modulo(Tarvo.paneles.medidasMejora.vistaDetalle
    FUENTES Tarvo/paneles/medidasMejora/vistaDetalle.cpp
    CARGA Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.rotulosIdioma
    ENLACES Tarvo.controlesBase.lienzoBase Tarvo.controlesBase.rotuloFijo Tarvo.controlesBase.campoTexto
            Tarvo.controlesBase.campoDecimal Tarvo.controlesBase.selectorLista Tarvo.controlesBase.arbolFoco
            Tarvo.paneles.ayudasDetalle Tarvo.paneles.instalacionesTermicas.barraAcciones Tarvo.librerias.avisos
            Tarvo.librerias.numeros
            anfitrion
    WX)

  if(NOT TARGET Tarvo.arranque)
    message(STATUS "Improvement-measures panel tests not built: no Tarvo.arranque")
    return()
  endif()
  tarvo_prueba(pruebas_medidasMejora
    FUENTES tests/paneles/medidasMejora_test.cpp tests/paneles/instalacionesTermicas_soporte.cpp
    ENLACES Tarvo.paneles.medidasMejora.vistaDetalle Tarvo.arranque Vadro.documento GUI)
  if(TARVO_PRUEBAS)
    add_dependencies(pruebas_medidasMejora tarvo_catalogos)
  endif()
  # The panel inside the real measures page, declared once that page exists (the page is declared one
  # deferral after this panel, so two more).
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_medidas_anfitrion)
endfunction()

function(tarvo_diferir_medidas_anfitrion)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_declarar_medidas_anfitrion)
endfunction()

function(tarvo_declarar_medidas_anfitrion)
  if(NOT TARGET Tarvo.paneles.hojaPropuestas OR NOT TARGET Vadro.aplicacion)
    message(STATUS "Improvement-measures panel host test not built: no Tarvo.paneles.hojaPropuestas")
    return()
  endif()
  tarvo_prueba(pruebas_medidasMejora_anfitrion
    FUENTES tests/paneles/medidasMejora_anfitrion_test.cpp tests/paneles/instalacionesTermicas_soporte.cpp
    ENLACES Tarvo.paneles.hojaPropuestas Tarvo.paneles.medidasMejora.vistaDetalle Tarvo.arranque Vadro.documento
            Vadro.aplicacion GUI)
  if(TARVO_PRUEBAS)
    add_dependencies(pruebas_medidasMejora_anfitrion tarvo_catalogos)
  endif()
endfunction()

function(tarvo_diferir_medidas_2)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_declarar_medidas)
endfunction()
function(tarvo_diferir_medidas)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_medidas_2)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_medidas)
