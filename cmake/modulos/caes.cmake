# Energy-savings certificates: the sheet catalogue, the actions and their sending to the CAE server.
# Declared at the end of the configure step, once the object model, the host bridge and the services are known.
function(tarvo_declarar_caes)
  foreach(necesario Tarvo.librerias.ormLigero.models Tarvo.librerias.puenteAnfitrion.models
                    Tarvo.librerias.puenteAnfitrion.caes.enlaceRemoto)
    if(NOT TARGET ${necesario})
      message(STATUS "Tarvo.librerias.puenteAnfitrion.caes.models not built: no ${necesario}")
      return()
    endif()
  endforeach()
  tarvo_modulo(Tarvo.librerias.puenteAnfitrion.caes.models
    FUENTES Tarvo/librerias/puenteAnfitrion/caes/fichas.cpp Tarvo/librerias/puenteAnfitrion/caes/fichasEnvolvente.cpp
            Tarvo/librerias/puenteAnfitrion/caes/fichasInstalaciones.cpp Tarvo/librerias/puenteAnfitrion/caes/partes.cpp
            Tarvo/librerias/puenteAnfitrion/caes/actuacion.cpp Tarvo/librerias/puenteAnfitrion/caes/envio.cpp
    CARGA Tarvo.librerias.ormLigero.models Tarvo.librerias.puenteAnfitrion.caes.auxiliares
          Tarvo.librerias.puenteAnfitrion.caes.controlIdentidad Tarvo.librerias.puenteAnfitrion.caes.enlaceRemoto
          Tarvo.librerias.puenteAnfitrion.models Tarvo.librerias.numeros)
  tarvo_prueba(pruebas_caes_models
    FUENTES tests/librerias/puenteAnfitrion/caes/models_test.cpp
            tests/librerias/puenteAnfitrion/caes/modelsEnvio_test.cpp
            tests/librerias/puenteAnfitrion/caes/modelsEjemplo_test.cpp
    ENLACES Tarvo.librerias.puenteAnfitrion.caes.models Vadro.aplicacion PkgConfig::HTTPLIB
    GUI)
  if(TARVO_PRUEBAS)
    target_compile_definitions(pruebas_caes_models PRIVATE TARVO_DATOS_CAES="${CMAKE_SOURCE_DIR}/tests/datos/caes")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvo_declarar_caes)
