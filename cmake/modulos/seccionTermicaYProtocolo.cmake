# The section protocol and panel helpers, the thermal section, the consumption and renewable bars and pages.

set(controles Tarvo.controlesBase.lienzoBase Tarvo.controlesBase.rotuloFijo Tarvo.controlesBase.campoTexto
              Tarvo.controlesBase.campoDecimal Tarvo.controlesBase.selectorLista)

# What every section's detail panel shares (value conversions, group look, picture buttons).
tarvo_modulo(Tarvo.paneles.ayudasDetalle
  FUENTES Tarvo/paneles/ayudasDetalle.cpp
  CARGA Tarvo.listados Tarvo.paneles.visorFoto Tarvo.rotulosIdioma
  ENLACES Tarvo.librerias.ormLigero.models Tarvo.controlesBase.campoDecimal Tarvo.controlesBase.selectorLista
          Tarvo.librerias.avisos Tarvo.paneles.instalacionesTermicas.barraAcciones anfitrion
  WX)
tarvo_modulo(Tarvo.paneles.instalacionesTermicas.vistaDetalle
  FUENTES Tarvo/paneles/instalacionesTermicas/vistaDetalle.cpp
  CARGA Tarvo.controlesBase.campoEntero Tarvo.estadoComun Tarvo.listados Tarvo.paneles.ayudasDetalle
        Tarvo.paneles.instalacionesTermicas.barraAcciones Tarvo.paneles.visorFoto Tarvo.rotulosIdioma
  ENLACES Tarvo.models ${controles} Tarvo.librerias.avisos anfitrion
  WX)
# The thermal bar, with the section protocol (Tarvo/paneles/protocoloSeccion.h) that every section's pages, panels
# and bars load through this module.
tarvo_modulo(Tarvo.paneles.instalacionesTermicas.barraAcciones
  FUENTES Tarvo/paneles/instalacionesTermicas/barraAcciones.cpp Tarvo/paneles/protocoloSeccion.cpp
  CARGA Tarvo.estadoComun Tarvo.models Tarvo.rotulosIdioma
  ENLACES Tarvo.paneles.avisoSiNo Tarvo.controlesBase.arbolFoco Tarvo.controlesBase.lienzoBase
          Tarvo.librerias.avisos anfitrion
  WX)
foreach(seccion consumoEnergetico renovable)
  tarvo_modulo(Tarvo.paneles.${seccion}.barraAcciones
    FUENTES Tarvo/paneles/${seccion}/barraAcciones.cpp
    CARGA Tarvo.estadoComun Tarvo.models Tarvo.paneles.avisoSiNo Tarvo.rotulosIdioma
          Tarvo.paneles.instalacionesTermicas.barraAcciones
    WX)
endforeach()
# The thermal page, with the base every record page of the section protocol derives from.
tarvo_modulo(Tarvo.paneles.hojaClima
  FUENTES Tarvo/paneles/hojaClima.cpp Tarvo/paneles/paginaRegistros.cpp
  CARGA Tarvo.controlesBase.arbolFoco Tarvo.estadoComun Tarvo.models Tarvo.paneles.franjaTitulo
        Tarvo.paneles.instalacionesTermicas.barraAcciones Tarvo.paneles.instalacionesTermicas.vistaDetalle
        Tarvo.rotulosIdioma Tarvo.tablasBase Tarvo.tips
  ENLACES Tarvo.controlesBase.lienzoBase anfitrion
  WX)

# The sibling consumption and renewable pages, as the stand-in host ships them.
tarvo_modulo(Vadro.secciones.hojaSencilla
  FUENTES plataforma/secciones/hojaSencilla.cpp plataforma/secciones/vistaSencilla.cpp
  CARGA Tarvo.controlesBase.arbolFoco Tarvo.controlesBase.campoEntero Tarvo.estadoComun Tarvo.models
        Tarvo.paneles.franjaTitulo Tarvo.paneles.hojaClima Tarvo.paneles.instalacionesTermicas.barraAcciones
        Tarvo.rotulosIdioma Tarvo.tablasBase Tarvo.tips
  ENLACES ${controles} Tarvo.librerias.avisos anfitrion
  WX)
tarvo_modulo(Tarvo.paneles.hojaConsumos
  FUENTES plataforma/secciones/hojaConsumos.cpp
  CARGA Vadro.secciones.hojaSencilla Tarvo.paneles.consumoEnergetico.barraAcciones Tarvo.listados
        Tarvo.paneles.consumoEnergetico.vistaDetalle
  WX)
tarvo_modulo(Tarvo.paneles.hojaRenovables
  FUENTES plataforma/secciones/hojaRenovables.cpp
  CARGA Vadro.secciones.hojaSencilla Tarvo.paneles.renovable.barraAcciones Tarvo.listados
        Tarvo.paneles.renovable.vistaDetalle
  WX)

# The tests open the example project with the real start-up.
set(soporte tests/paneles/secciones_soporte.cpp)
set(anfitrion_prueba Tarvo.arranque Vadro.documento)
tarvo_prueba(pruebas_instalacionesTermicas FUENTES tests/paneles/instalacionesTermicas_test.cpp ${soporte}
             ENLACES Tarvo.paneles.instalacionesTermicas.vistaDetalle ${anfitrion_prueba} GUI)
tarvo_prueba(pruebas_hojaClima FUENTES tests/paneles/hojaClima_test.cpp ${soporte} tests/paneles/ventanaAnfitrion_soporte.cpp
             ENLACES Tarvo.paneles.hojaClima ${anfitrion_prueba} Vadro.aplicacion GUI)
tarvo_prueba(pruebas_barras FUENTES tests/paneles/barras_test.cpp ${soporte}
             ENLACES Tarvo.paneles.hojaConsumos Tarvo.paneles.hojaRenovables ${anfitrion_prueba} GUI)
# The single-picture group of the thermal, lighting and renewable panels, one table over the three.
tarvo_prueba(pruebas_imagenUnica FUENTES tests/paneles/imagenUnica_test.cpp ${soporte} tests/paneles/iluminacion_soporte.cpp
             ENLACES Tarvo.paneles.instalacionesTermicas.vistaDetalle Tarvo.paneles.iluminacion.vistaDetalle
                     Tarvo.paneles.renovable.vistaDetalle ${anfitrion_prueba} GUI)
