# The audit records (Tarvo.models) and the audit project's exchange with the host.
tarvo_modulo(Tarvo.models FUENTES Tarvo/models.cpp Tarvo/modelsProyecto.cpp
             CARGA Tarvo.estadoComun Tarvo.librerias.ormLigero.models Tarvo.librerias.puenteAnfitrion.models
                   Tarvo.listados Tarvo.rotulosIdioma Tarvo.tablasBase
             ENLACES Tarvo.librerias.numeros Tarvo.librerias.avisos anfitrion
             WX)
# Instrumented for the libFuzzer target of the opening of a stored audit (cmake/modulos/arranque.cmake).
if(TARVO_FUZZ)
  target_compile_options(Tarvo.models PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(Tarvo.models PRIVATE -fsanitize=address,undefined)
endif()
tarvo_prueba(pruebas_models FUENTES tests/models_test.cpp ENLACES Tarvo.models)
tarvo_prueba(pruebas_modelsCatalan FUENTES tests/modelsCatalan_test.cpp ENLACES Tarvo.models)
