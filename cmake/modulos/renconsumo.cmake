# The detail panels of the renewable-installations and energy-consumption sections, and their tests.
# Declared once the audit records (Tarvo.models, itself declared at the end of the configure step) exist:
# the call is deferred twice so that it runs after that declaration.

function(tarvo_declarar_renconsumo)
  foreach(necesario Tarvo.models Tarvo.controlesBase.tablaEditable Tarvo.controlesBase.campoEntero
                    Tarvo.paneles.visorFoto Tarvo.paneles.avisoSiNo Tarvo.controlesBase.arbolFoco
                    Tarvo.paneles.franjaTitulo Tarvo.tips Tarvo.paneles.ayudasDetalle
                    Tarvo.paneles.instalacionesTermicas.barraAcciones)
    if(NOT TARGET ${necesario})
      message(STATUS "Renewable and consumption panels not built: no ${necesario}")
      return()
    endif()
  endforeach()
  set(controles Tarvo.controlesBase.lienzoBase Tarvo.controlesBase.rotuloFijo Tarvo.controlesBase.campoTexto
                Tarvo.controlesBase.campoDecimal Tarvo.controlesBase.selectorLista)

  # The consumption panel guards its handlers as the thermal section's bars do.
  tarvo_modulo(Tarvo.paneles.renovable.vistaDetalle
    FUENTES Tarvo/paneles/renovable/vistaDetalle.cpp
    CARGA Tarvo.controlesBase.campoEntero Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.paneles.visorFoto
          Tarvo.rotulosIdioma
    ENLACES ${controles} Tarvo.paneles.ayudasDetalle Tarvo.paneles.instalacionesTermicas.barraAcciones
            Tarvo.librerias.avisos anfitrion
    WX)
  tarvo_modulo(Tarvo.paneles.consumoEnergetico.vistaDetalle
    FUENTES Tarvo/paneles/consumoEnergetico/vistaDetalle.cpp
    CARGA Tarvo.controlesBase.tablaEditable Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.rotulosIdioma
    ENLACES Tarvo.paneles.ayudasDetalle Tarvo.paneles.instalacionesTermicas.barraAcciones ${controles}
            Tarvo.librerias.numeros
            Tarvo.librerias.avisos anfitrion
    WX)

  # The tests open the example project with the real start-up, as the thermal section's do.
  if(NOT TARGET Tarvo.arranque)
    message(STATUS "Renewable and consumption panel tests not built: no Tarvo.arranque")
    return()
  endif()
  set(soporte tests/paneles/instalacionesTermicas_soporte.cpp)
  tarvo_prueba(pruebas_renovable FUENTES tests/paneles/renovable_test.cpp ${soporte}
               ENLACES Tarvo.paneles.renovable.vistaDetalle Tarvo.arranque Vadro.documento GUI)
  tarvo_prueba(pruebas_consumoEnergetico FUENTES tests/paneles/consumoEnergetico_test.cpp ${soporte}
               ENLACES Tarvo.paneles.consumoEnergetico.vistaDetalle Tarvo.arranque Vadro.documento GUI)
  if(TARVO_PRUEBAS)
    foreach(prueba pruebas_renovable pruebas_consumoEnergetico)
      add_dependencies(${prueba} tarvo_catalogos)
    endforeach()
  endif()
endfunction()

function(tarvo_diferir_renconsumo)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_declarar_renconsumo)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_renconsumo)
