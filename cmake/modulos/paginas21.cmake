# The management-standards, lighting, general-data and summary pages, and the stand-ins of the sibling
# pieces they hold that this repository does not include (the standards detail form, the bars of the
# standards, lighting and general-data sections). Declared after the thermal section (whose shared bar,
# tree helpers and stand-in section form they reuse) and after the detail panels of the other sections:
# the call is deferred four times.

function(tarvo_declarar_paginas21)
  foreach(necesario Tarvo.paneles.hojaClima Tarvo.paneles.instalacionesTermicas.barraAcciones
                    Vadro.secciones.hojaSencilla)
    if(NOT TARGET ${necesario})
      message(STATUS "Management-standards, lighting, general-data and summary pages not built: no ${necesario}")
      return()
    endif()
  endforeach()
  set(paginas "")
  set(carga_pagina Tarvo.controlesBase.arbolFoco Tarvo.estadoComun Tarvo.models Tarvo.paneles.franjaTitulo
                   Tarvo.rotulosIdioma Tarvo.tablasBase Tarvo.tips)
  set(enlaces_pagina Tarvo.paneles.hojaClima Tarvo.paneles.instalacionesTermicas.barraAcciones
                     Tarvo.controlesBase.lienzoBase anfitrion)

  # Sibling section bars (stand-ins).
  foreach(seccion estandaresGestion iluminacion datosGenerales)
    tarvo_modulo(Tarvo.paneles.${seccion}.barraAcciones
      FUENTES plataforma/secciones/${seccion}/barraAcciones.cpp
      CARGA Tarvo.estadoComun Tarvo.models Tarvo.paneles.avisoSiNo Tarvo.rotulosIdioma
            Tarvo.paneles.instalacionesTermicas.barraAcciones
      WX)
  endforeach()

  # The lighting page is the protocol's reference: the standards and general-data pages share its steps.
  if(NOT TARGET Tarvo.paneles.iluminacion.vistaDetalle)
    message(STATUS "Lighting, management-standards and general-data pages not built: no Tarvo.paneles.iluminacion.vistaDetalle")
  else()
    tarvo_modulo(Tarvo.paneles.hojaLuz
      FUENTES Tarvo/paneles/hojaLuz.cpp
      CARGA ${carga_pagina} Tarvo.paneles.iluminacion.vistaDetalle Tarvo.paneles.iluminacion.barraAcciones
      ENLACES ${enlaces_pagina}
      WX)
    list(APPEND paginas hojaLuz)

    # Management standards: its detail form is a stand-in too.
    tarvo_modulo(Tarvo.paneles.estandaresGestion.vistaDetalle
      FUENTES plataforma/secciones/estandaresGestion/vistaDetalle.cpp
      CARGA Vadro.secciones.hojaSencilla Tarvo.models
      WX)
    tarvo_modulo(Tarvo.paneles.hojaNormas
      FUENTES Tarvo/paneles/hojaNormas.cpp
      CARGA ${carga_pagina} Tarvo.paneles.estandaresGestion.vistaDetalle
            Tarvo.paneles.estandaresGestion.barraAcciones
      ENLACES ${enlaces_pagina} Tarvo.paneles.hojaLuz
      WX)
    list(APPEND paginas hojaNormas)

    if(NOT TARGET Tarvo.paneles.datosGenerales.vistaDetalle)
      message(STATUS "General-data page not built: no Tarvo.paneles.datosGenerales.vistaDetalle")
    else()
      tarvo_modulo(Tarvo.paneles.hojaPortada
        FUENTES Tarvo/paneles/hojaPortada.cpp
        CARGA ${carga_pagina} Tarvo.paneles.datosGenerales.vistaDetalle Tarvo.paneles.datosGenerales.barraAcciones
        ENLACES ${enlaces_pagina} Tarvo.paneles.hojaLuz
        WX)
      list(APPEND paginas hojaPortada)
    endif()
  endif()

  if(NOT TARGET Tarvo.paneles.resumen.vistaDetalle)
    message(STATUS "Summary page not built: no Tarvo.paneles.resumen.vistaDetalle")
  else()
    tarvo_modulo(Tarvo.paneles.hojaBalance
      FUENTES Tarvo/paneles/hojaBalance.cpp
      CARGA Tarvo.controlesBase.arbolFoco Tarvo.estadoComun Tarvo.paneles.franjaTitulo Tarvo.paneles.resumen.vistaDetalle
            Tarvo.rotulosIdioma Tarvo.tablasBase
      ENLACES ${enlaces_pagina}
      WX)
    list(APPEND paginas hojaBalance)
  endif()

  # The tests open the example project with the real start-up.
  if(NOT TARGET Tarvo.arranque)
    message(STATUS "Tests of the pages not built: no Tarvo.arranque")
    return()
  endif()
  foreach(pagina ${paginas})
    tarvo_prueba(pruebas_${pagina}
                 FUENTES tests/paneles/${pagina}_test.cpp tests/paneles/instalacionesTermicas_soporte.cpp
                 ENLACES Tarvo.paneles.${pagina} Tarvo.arranque Vadro.documento Vadro.aplicacion GUI)
    if(TARVO_PRUEBAS)
      add_dependencies(pruebas_${pagina} tarvo_catalogos)
    endif()
  endforeach()
endfunction()

function(tarvo_diferir_paginas21_3)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_declarar_paginas21)
endfunction()
function(tarvo_diferir_paginas21_2)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_paginas21_3)
endfunction()
function(tarvo_diferir_paginas21_1)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_paginas21_2)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_diferir_paginas21_1)
