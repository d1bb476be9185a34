# The section pages of other equipment, mobility and improvement measures, and the stand-in host's sibling
# parts they are built with (the other-equipment and mobility detail panels, the three sections' bars).
# Declared after the thermal section (whose tree helpers, bars and stand-in pages they reuse): the call is
# deferred four times so that it runs after that section's and the measure panel's own deferred declarations.

function(tarvo_declarar_paginas13)
  foreach(necesario Vadro.secciones.hojaSencilla Tarvo.paneles.hojaClima Tarvo.tips)
    if(NOT TARGET ${necesario})
      message(STATUS "Other-equipment, mobility and measures pages not built: no ${necesario}")
      return()
    endif()
  endforeach()

  tarvo_modulo(Vadro.secciones.aparatosFlota
    FUENTES plataforma/secciones/aparatosFlota.cpp
    CARGA Vadro.secciones.hojaSencilla Tarvo.paneles.instalacionesTermicas.barraAcciones Tarvo.listados
          Tarvo.models Tarvo.rotulosIdioma
    ENLACES Tarvo.librerias.avisos Tarvo.controlesBase.arbolFoco
    WX)
  set(comunes Tarvo.controlesBase.arbolFoco Tarvo.estadoComun Tarvo.models Tarvo.paneles.franjaTitulo
              Tarvo.rotulosIdioma Tarvo.tablasBase Tarvo.tips)
  foreach(pagina hojaAparatos hojaFlota)
    tarvo_modulo(Tarvo.paneles.${pagina}
      FUENTES Tarvo/paneles/${pagina}.cpp
      CARGA ${comunes} Vadro.secciones.aparatosFlota Tarvo.paneles.hojaClima
      ENLACES Tarvo.controlesBase.lienzoBase anfitrion
      WX)
  endforeach()
  set(paginas Tarvo.paneles.hojaAparatos Tarvo.paneles.hojaFlota)
  set(pruebas pruebas_hojaAparatos pruebas_hojaFlota)

  # The measures page needs the measure detail panel.
  if(TARGET Tarvo.paneles.medidasMejora.vistaDetalle AND EXISTS ${CMAKE_SOURCE_DIR}/Tarvo/paneles/hojaPropuestas.cpp)
    tarvo_modulo(Tarvo.paneles.hojaPropuestas
      FUENTES Tarvo/paneles/hojaPropuestas.cpp
      CARGA ${comunes} Tarvo.paneles.medidasMejora.vistaDetalle Vadro.secciones.aparatosFlota
            Tarvo.paneles.hojaClima
      ENLACES Tarvo.controlesBase.lienzoBase anfitrion
      WX)
    list(APPEND paginas Tarvo.paneles.hojaPropuestas)
    list(APPEND pruebas pruebas_hojaPropuestas)
  else()
    message(STATUS "Improvement-measures page not built: no Tarvo.paneles.medidasMejora.vistaDetalle")
  endif()

  if(NOT TARGET Tarvo.arranque)
    message(STATUS "Other-equipment, mobility and measures page tests not built: no Tarvo.arranque")
    return()
  endif()
  set(soporte tests/paneles/instalacionesTermicas_soporte.cpp tests/paneles/hojaAparatos_soporte.cpp)
  foreach(prueba IN LISTS pruebas)
    string(REPLACE "pruebas_" "" pagina ${prueba})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/tests/paneles/${pagina}_test.cpp)
      continue()
    endif()
    tarvo_prueba(${prueba} FUENTES tests/paneles/${pagina}_test.cpp ${soporte}
                 ENLACES Tarvo.paneles.${pagina} Tarvo.arranque Vadro.documento GUI)
    if(TARVO_PRUEBAS)
      add_dependencies(${prueba} tarvo_catalogos)
    endif()
  endforeach()
endfunction()

function(tarvo_diferir_paginas13_4)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_declarar_paginas13)
endfunction()
function(tarvo_diferir_paginas13_3)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_paginas13_4)
endfunction()
function(tarvo_diferir_paginas13_2)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_paginas13_3)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_paginas13_2)
