# What every record page shares, tested once over all of them: the thermal, lighting, standards, general-data,
# other-equipment, mobility and measures pages and the stand-in consumption and renewable pages.

tarvo_prueba(pruebas_paginaRegistros
  FUENTES tests/paneles/paginaRegistros_test.cpp tests/paneles/secciones_soporte.cpp
  ENLACES Tarvo.paneles.hojaClima Tarvo.paneles.hojaLuz Tarvo.paneles.hojaNormas Tarvo.paneles.hojaPortada
          Tarvo.paneles.hojaAparatos Tarvo.paneles.hojaFlota Tarvo.paneles.hojaPropuestas Tarvo.paneles.hojaConsumos
          Tarvo.paneles.hojaRenovables Tarvo.arranque Vadro.documento Vadro.aplicacion GUI)
