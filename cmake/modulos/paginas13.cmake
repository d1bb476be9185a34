# The section pages of other equipment, mobility and improvement measures, and the stand-in host's sibling
# parts they are built with (the other-equipment and mobility detail panels, the three sections' bars).

tarvo_modulo(Vadro.secciones.aparatosFlota
  FUENTES plataforma/secciones/aparatosFlota.cpp
  CARGA Vadro.secciones.hojaSencilla Tarvo.paneles.instalacionesTermicas.barraAcciones Tarvo.listados
        Tarvo.models Tarvo.rotulosIdioma
  ENLACES Tarvo.librerias.avisos Tarvo.controlesBase.arbolFoco
  WX)
set(comunes Tarvo.controlesBase.arbolFoco Tarvo.estadoComun Tarvo.models Tarvo.paneles.franjaTitulo
            Tarvo.rotulosIdioma Tarvo.tablasBase Tarvo.tips)
foreach(pagina hojaAparatos hojaFlota)
  tarvo_modulo(Tarvo.paneles.${pagina}
    FUENTES Tarvo/paneles/${pagina}.cpp
    CARGA ${comunes} Vadro.secciones.aparatosFlota Tarvo.paneles.hojaClima
    ENLACES Tarvo.controlesBase.lienzoBase anfitrion
    WX)
endforeach()
# The measures page holds the measure detail panel.
tarvo_modulo(Tarvo.paneles.hojaPropuestas
  FUENTES Tarvo/paneles/hojaPropuestas.cpp
  CARGA ${comunes} Tarvo.paneles.medidasMejora.vistaDetalle Vadro.secciones.aparatosFlota
        Tarvo.paneles.hojaClima
  ENLACES Tarvo.controlesBase.lienzoBase anfitrion
  WX)

# The tests open the example project with the real start-up.
set(soporte tests/paneles/instalacionesTermicas_soporte.cpp tests/paneles/hojaAparatos_soporte.cpp)
foreach(pagina hojaAparatos hojaFlota hojaPropuestas)
  tarvo_prueba(pruebas_${pagina} FUENTES tests/paneles/${pagina}_test.cpp ${soporte}
               ENLACES Tarvo.paneles.${pagina} Tarvo.arranque Vadro.documento GUI)
  if(TARVO_PRUEBAS)
    add_dependencies(pruebas_${pagina} tarvo_catalogos)
  endif()
endforeach()
