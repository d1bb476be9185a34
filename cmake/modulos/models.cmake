# The audit records (Tarvo.models) and the audit project's exchange with the host.
tarvo_modulo(Tarvo.models FUENTES Tarvo/models.cpp Tarvo/modelsProyecto.cpp
             CARGA Tarvo.estadoComun Tarvo.librerias.ormLigero.models Tarvo.librerias.puenteAnfitrion.models
                   Tarvo.listados Tarvo.rotulosIdioma Tarvo.tablasBase
             ENLACES Tarvo.librerias.numeros Tarvo.librerias.avisos anfitrion
             WX)
tarvo_prueba(pruebas_models FUENTES tests/models_test.cpp ENLACES Tarvo.models)
tarvo_prueba(pruebas_modelsCatalan FUENTES tests/modelsCatalan_test.cpp ENLACES Tarvo.models)
