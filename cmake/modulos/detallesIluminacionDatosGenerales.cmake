# The detail panels of the lighting and general-data sections, and their tests.

set(controles Tarvo.controlesBase.lienzoBase Tarvo.controlesBase.rotuloFijo Tarvo.controlesBase.campoTexto
              Tarvo.controlesBase.campoDecimal Tarvo.controlesBase.selectorLista)

tarvo_modulo(Tarvo.paneles.iluminacion.vistaDetalle
  FUENTES Tarvo/paneles/iluminacion/vistaDetalle.cpp
  CARGA Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.paneles.visorFoto Tarvo.rotulosIdioma
  ENLACES ${controles} Tarvo.paneles.ayudasDetalle Tarvo.paneles.instalacionesTermicas.barraAcciones
          Tarvo.librerias.avisos
          Tarvo.librerias.numeros anfitrion
  WX)
tarvo_modulo(Tarvo.paneles.datosGenerales.vistaDetalle
  FUENTES Tarvo/paneles/datosGenerales/vistaDetalle.cpp
  CARGA Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.paneles.visorFoto Tarvo.rotulosIdioma
  ENLACES ${controles} Tarvo.paneles.ayudasDetalle Tarvo.paneles.instalacionesTermicas.barraAcciones anfitrion
  WX)

# The tests open the example project with the real start-up.
set(soporte tests/paneles/secciones_soporte.cpp tests/paneles/iluminacion_soporte.cpp)
tarvo_prueba(pruebas_iluminacion FUENTES tests/paneles/iluminacion_test.cpp ${soporte}
             ENLACES Tarvo.paneles.iluminacion.vistaDetalle Tarvo.tips Tarvo.arranque Vadro.documento GUI)
tarvo_prueba(pruebas_datosGenerales FUENTES tests/paneles/datosGenerales_test.cpp ${soporte}
             ENLACES Tarvo.paneles.datosGenerales.vistaDetalle Tarvo.tips Tarvo.arranque Vadro.documento GUI)
