# Energy-savings certificates: the sheet catalogue, the actions and their sending to the CAE server.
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
