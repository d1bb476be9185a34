# The other-equipment, mobility and measures pages, with stand-ins of the sibling panels and bars they load.

# The sibling parts, under their module names (stand-ins).
# Their panels derive from the stand-in sections' plain-field panel; the fields' description stays in the host.
foreach(seccion otrosEquipos movilidad)
  tarvo_modulo(Tarvo.paneles.${seccion}.vistaDetalle
    FUENTES plataforma/secciones/${seccion}/vistaDetalle.cpp
    CARGA Tarvo.listados Tarvo.models Tarvo.controlesBase.lienzoBase
    ENLACES anfitrion
    WX)
  target_link_libraries(Tarvo.paneles.${seccion}.vistaDetalle PRIVATE Vadro.secciones.hojaSencilla)
endforeach()
foreach(seccion otrosEquipos movilidad medidasMejora)
  tarvo_modulo(Tarvo.paneles.${seccion}.barraAcciones
    FUENTES plataforma/secciones/${seccion}/barraAcciones.cpp
    CARGA Tarvo.estadoComun Tarvo.models Tarvo.rotulosIdioma Tarvo.paneles.instalacionesTermicas.barraAcciones
    ENLACES Tarvo.librerias.avisos
    WX)
endforeach()

set(comunes Tarvo.controlesBase.arbolFoco Tarvo.estadoComun Tarvo.models Tarvo.paneles.franjaTitulo
            Tarvo.rotulosIdioma Tarvo.tablasBase Tarvo.tips)
set(paginas hojaAparatos hojaFlota)
set(secciones otrosEquipos movilidad)
foreach(pagina seccion IN ZIP_LISTS paginas secciones)
  tarvo_modulo(Tarvo.paneles.${pagina}
    FUENTES Tarvo/paneles/${pagina}.cpp
    CARGA ${comunes} Tarvo.paneles.${seccion}.vistaDetalle Tarvo.paneles.${seccion}.barraAcciones
          Tarvo.paneles.hojaClima
    ENLACES Tarvo.controlesBase.lienzoBase anfitrion
    WX)
endforeach()
# The measures page holds the measure detail panel.
tarvo_modulo(Tarvo.paneles.hojaPropuestas
  FUENTES Tarvo/paneles/hojaPropuestas.cpp
  CARGA ${comunes} Tarvo.paneles.medidasMejora.vistaDetalle Tarvo.paneles.medidasMejora.barraAcciones
        Tarvo.paneles.hojaClima
  ENLACES Tarvo.controlesBase.lienzoBase anfitrion
  WX)

# The tests open the example project with the real start-up.
set(soporte tests/paneles/secciones_soporte.cpp tests/paneles/hojaAparatos_soporte.cpp)
foreach(pagina hojaAparatos hojaFlota hojaPropuestas)
  tarvo_prueba(pruebas_${pagina} FUENTES tests/paneles/${pagina}_test.cpp ${soporte}
               ENLACES Tarvo.paneles.${pagina} Tarvo.arranque Vadro.documento GUI)
endforeach()

# What the stand-in detail panels draw, in Spanish and in Catalan.
foreach(idioma es ca)
  tarvo_prueba(pruebas_vistaSencilla_${idioma} FUENTES tests/paneles/vistaSencilla_test.cpp
               ENLACES Tarvo.paneles.otrosEquipos.vistaDetalle Tarvo.paneles.movilidad.vistaDetalle
                       Tarvo.paneles.estandaresGestion.vistaDetalle Vadro.secciones.hojaSencilla
                       Tarvo.controlesBase.letraFormularios GUI IDIOMA ${idioma})
endforeach()
