# The improvement-measures detail panel and its tests, alone and inside the real measures page.

tarvo_modulo(Tarvo.paneles.medidasMejora.vistaDetalle
  FUENTES Tarvo/paneles/medidasMejora/vistaDetalle.cpp
  CARGA Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.rotulosIdioma
  ENLACES Tarvo.controlesBase.lienzoBase Tarvo.controlesBase.rotuloFijo Tarvo.controlesBase.campoTexto
          Tarvo.controlesBase.campoDecimal Tarvo.controlesBase.selectorLista Tarvo.controlesBase.arbolFoco
          Tarvo.paneles.ayudasDetalle Tarvo.paneles.instalacionesTermicas.barraAcciones Tarvo.librerias.avisos
          Tarvo.librerias.numeros
          anfitrion
  WX)

tarvo_prueba(pruebas_medidasMejora
  FUENTES tests/paneles/medidasMejora_test.cpp tests/paneles/secciones_soporte.cpp
  ENLACES Tarvo.paneles.medidasMejora.vistaDetalle Tarvo.arranque Vadro.documento GUI)
tarvo_prueba(pruebas_medidasMejora_anfitrion
  FUENTES tests/paneles/medidasMejora_anfitrion_test.cpp tests/paneles/secciones_soporte.cpp
          tests/paneles/ventanaAnfitrion_soporte.cpp
  ENLACES Tarvo.paneles.hojaPropuestas Tarvo.paneles.medidasMejora.vistaDetalle Tarvo.arranque Vadro.documento
          Vadro.aplicacion GUI)
