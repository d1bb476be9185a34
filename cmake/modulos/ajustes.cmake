# Settings, translation, shared state, choice lists, mapping tables and tooltips.
tarvo_modulo(Tarvo.tablasBase FUENTES Tarvo/tablasBase.cpp ENLACES anfitrion WX)
tarvo_modulo(Tarvo.rotulosIdioma FUENTES Tarvo/rotulosIdioma.cpp CARGA Tarvo.tablasBase ENLACES anfitrion WX)
tarvo_modulo(Tarvo.estadoComun FUENTES Tarvo/estadoComun.cpp)
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.catalogoAnfitrion
             FUENTES Tarvo/librerias/puenteAnfitrion/catalogoAnfitrion.cpp)
tarvo_modulo(Tarvo.listados FUENTES Tarvo/listados.cpp CARGA Tarvo.rotulosIdioma WX)
tarvo_modulo(Tarvo.tips FUENTES Tarvo/tips.cpp CARGA Tarvo.rotulosIdioma WX)

# Message catalogues: datos/Locale/<lang>/LC_MESSAGES/Tarvo.po compiled into the staged installation tree,
# <build>/instalacion/<plug-ins folder>/Tarvo/Locale/<lang>/LC_MESSAGES/<plug-ins folder>.Tarvo.mo, for
# both plug-ins folder names (developer flag on or missing: Plugins_Tarvo; off: Plugins).
set(TARVO_INSTALACION ${CMAKE_BINARY_DIR}/instalacion)
file(GLOB tarvo_po CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/datos/Locale/*/LC_MESSAGES/Tarvo.po)
set(tarvo_mo)
foreach(po IN LISTS tarvo_po)
  get_filename_component(carpeta_mensajes ${po} DIRECTORY)
  get_filename_component(carpeta_idioma ${carpeta_mensajes} DIRECTORY)
  get_filename_component(idioma ${carpeta_idioma} NAME)
  foreach(carpeta_plugins IN ITEMS Plugins_Tarvo Plugins)
    set(destino ${TARVO_INSTALACION}/${carpeta_plugins}/Tarvo/Locale/${idioma}/LC_MESSAGES)
    set(mo ${destino}/${carpeta_plugins}.Tarvo.mo)
    add_custom_command(OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${destino}
      COMMAND ${MSGFMT} --check -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Catalogue ${idioma} for ${carpeta_plugins}")
    list(APPEND tarvo_mo ${mo})
  endforeach()
endforeach()
add_custom_target(tarvo_catalogos ALL DEPENDS ${tarvo_mo})

# Tests. The catalogue tests read the staged tree, so they need the catalogues built.
tarvo_prueba(pruebas_tablasBase
             FUENTES tests/tablasBase_test.cpp tests/estadoComun_test.cpp
                     tests/librerias/puenteAnfitrion/catalogoAnfitrion_test.cpp
             ENLACES Tarvo.tablasBase Tarvo.estadoComun Tarvo.librerias.puenteAnfitrion.catalogoAnfitrion)
tarvo_prueba(pruebas_rotulosIdioma FUENTES tests/rotulosIdioma_test.cpp ENLACES Tarvo.rotulosIdioma)
tarvo_prueba(pruebas_listados FUENTES tests/listados_test.cpp ENLACES Tarvo.listados)
tarvo_prueba(pruebas_listadosCatalan FUENTES tests/listadosCatalan_test.cpp ENLACES Tarvo.listados)
tarvo_prueba(pruebas_tips FUENTES tests/tips_test.cpp ENLACES Tarvo.tips GUI)
if(TARVO_PRUEBAS)
  find_program(XGETTEXT xgettext REQUIRED)
  find_program(MSGCMP msgcmp REQUIRED)
  add_test(NAME catalogo_es_completo
           COMMAND ${CMAKE_COMMAND} -DFUENTES=${CMAKE_SOURCE_DIR} -DSALIDA=${CMAKE_BINARY_DIR}/catalogos
                   -DXGETTEXT=${XGETTEXT} -DMSGCMP=${MSGCMP} -P ${CMAKE_SOURCE_DIR}/datos/Locale/comprobarCatalogo.cmake)
  # The Catalan catalogue translates every one of them (its own folder: the two run side by side).
  add_test(NAME catalogo_ca_completo
           COMMAND ${CMAKE_COMMAND} -DFUENTES=${CMAKE_SOURCE_DIR} -DSALIDA=${CMAKE_BINARY_DIR}/catalogos/ca
                   -DXGETTEXT=${XGETTEXT} -DMSGCMP=${MSGCMP} -DIDIOMA=ca
                   -P ${CMAKE_SOURCE_DIR}/datos/Locale/comprobarCatalogo.cmake)
endif()
