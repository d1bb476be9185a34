# The host's envelope element and tables (stand-in), and the insulation tool that works on them.
tarvo_modulo(Vadro.envolvente FUENTES
  plataforma/envolvente/apendiceE.cpp
  plataforma/envolvente/tablasValores.cpp
  plataforma/envolvente/tablasEnvolvente.cpp
  plataforma/envolvente/cerramiento.cpp)

tarvo_modulo(Tarvo.librerias.puenteAnfitrion.mejoraAislante
  FUENTES Tarvo/librerias/puenteAnfitrion/mejoraAislante.cpp
  ENLACES Vadro.envolvente Tarvo.librerias.numeros)

tarvo_prueba(pruebas_envolvente FUENTES tests/plataforma/envolvente_test.cpp ENLACES Vadro.envolvente)
tarvo_prueba(pruebas_mejoraAislante
  FUENTES tests/librerias/puenteAnfitrion/mejoraAislante_test.cpp
          tests/librerias/puenteAnfitrion/mejoraAislante_particiones_test.cpp
  ENLACES Tarvo.librerias.puenteAnfitrion.mejoraAislante)
