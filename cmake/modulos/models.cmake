# The audit records (Tarvo.models). Declared at the end of the configure step, once the object model
# and the host bridge, declared in other areas, are known.
function(tarvo_declarar_models)
  foreach(necesario Tarvo.librerias.ormLigero.models Tarvo.librerias.puenteAnfitrion.models)
    if(NOT TARGET ${necesario})
      message(STATUS "Tarvo.models not built: no ${necesario}")
      return()
    endif()
  endforeach()
  tarvo_modulo(Tarvo.models FUENTES Tarvo/models.cpp
               CARGA Tarvo.estadoComun Tarvo.librerias.ormLigero.models Tarvo.librerias.puenteAnfitrion.models
                     Tarvo.listados Tarvo.rotulosIdioma Tarvo.tablasBase
               WX)
  tarvo_prueba(pruebas_models FUENTES tests/models_test.cpp ENLACES Tarvo.models)
  tarvo_prueba(pruebas_modelsCatalan FUENTES tests/modelsCatalan_test.cpp ENLACES Tarvo.models)
  if(TARVO_PRUEBAS)
    add_dependencies(pruebas_models tarvo_catalogos)
    add_dependencies(pruebas_modelsCatalan tarvo_catalogos)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_declarar_models)
