# The detail panels of the renewable-installations and energy-consumption sections, and their tests.

set(controles Tarvo.controlesBase.lienzoBase Tarvo.controlesBase.rotuloFijo Tarvo.controlesBase.campoTexto
              Tarvo.controlesBase.campoDecimal Tarvo.controlesBase.selectorLista)

# The consumption panel guards its handlers as the thermal section's bars do.
tarvo_modulo(Tarvo.paneles.renovable.vistaDetalle
  FUENTES Tarvo/paneles/renovable/vistaDetalle.cpp
  CARGA Tarvo.controlesBase.campoEntero Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.paneles.visorFoto
        Tarvo.rotulosIdioma
  ENLACES ${controles} Tarvo.paneles.ayudasDetalle Tarvo.paneles.instalacionesTermicas.barraAcciones
          Tarvo.librerias.avisos anfitrion
  WX)
tarvo_modulo(Tarvo.paneles.consumoEnergetico.vistaDetalle
  FUENTES Tarvo/paneles/consumoEnergetico/vistaDetalle.cpp
  CARGA Tarvo.controlesBase.tablaEditable Tarvo.estadoComun Tarvo.listados Tarvo.models Tarvo.rotulosIdioma
  ENLACES Tarvo.paneles.ayudasDetalle Tarvo.paneles.instalacionesTermicas.barraAcciones ${controles}
          Tarvo.librerias.numeros
          Tarvo.librerias.avisos anfitrion
  WX)

# The tests open the example project with the real start-up, as the thermal section's do.
set(soporte tests/paneles/secciones_soporte.cpp)
tarvo_prueba(pruebas_renovable FUENTES tests/paneles/renovable_test.cpp ${soporte}
             ENLACES Tarvo.paneles.renovable.vistaDetalle Tarvo.arranque Vadro.documento GUI)
tarvo_prueba(pruebas_consumoEnergetico FUENTES tests/paneles/consumoEnergetico_test.cpp ${soporte}
             ENLACES Tarvo.paneles.consumoEnergetico.vistaDetalle Tarvo.arranque Vadro.documento GUI)
# The consumption page inside the host with the plug-in's real modules, driven with the display's own pointer and
# keyboard, in Spanish and in Catalan (one process each: the language is read once).
foreach(_idioma es ca)
  set(_prueba pruebas_consumoCeldaAbierta_${_idioma})
  tarvo_prueba(${_prueba} FUENTES tests/paneles/consumoCeldaAbierta_test.cpp
               ENLACES Tarvo.paneles.hojaConsumos Tarvo.arranque Vadro.aplicacion GUI IDIOMA ${_idioma})
  if(TARVO_PRUEBAS)
    add_dependencies(${_prueba} Tarvo.arranque Tarvo.paneles.hojaPortada Tarvo.paneles.hojaLuz)
  endif()
endforeach()
