# The lighting, management-standards, general-data and summary pages, with stand-ins of the sibling parts.

set(carga_pagina Tarvo.controlesBase.arbolFoco Tarvo.estadoComun Tarvo.models Tarvo.paneles.franjaTitulo
                 Tarvo.rotulosIdioma Tarvo.tablasBase Tarvo.tips)
set(enlaces_pagina Tarvo.paneles.hojaClima Tarvo.paneles.instalacionesTermicas.barraAcciones
                   Tarvo.controlesBase.lienzoBase anfitrion)

# Sibling section bars (stand-ins).
foreach(seccion estandaresGestion iluminacion datosGenerales)
  tarvo_modulo(Tarvo.paneles.${seccion}.barraAcciones
    FUENTES plataforma/secciones/${seccion}/barraAcciones.cpp
    CARGA Tarvo.estadoComun Tarvo.models Tarvo.paneles.avisoSiNo Tarvo.rotulosIdioma
          Tarvo.paneles.instalacionesTermicas.barraAcciones
    WX)
endforeach()

tarvo_modulo(Tarvo.paneles.hojaLuz
  FUENTES Tarvo/paneles/hojaLuz.cpp
  CARGA ${carga_pagina} Tarvo.paneles.iluminacion.vistaDetalle Tarvo.paneles.iluminacion.barraAcciones
  ENLACES ${enlaces_pagina}
  WX)

# Management standards: its detail form is a stand-in too, derived from the stand-in sections' plain-field
# panel; the fields' description stays in the host.
tarvo_modulo(Tarvo.paneles.estandaresGestion.vistaDetalle
  FUENTES plataforma/secciones/estandaresGestion/vistaDetalle.cpp
  CARGA Tarvo.models Tarvo.controlesBase.lienzoBase
  ENLACES anfitrion
  WX)
target_link_libraries(Tarvo.paneles.estandaresGestion.vistaDetalle PRIVATE Vadro.secciones.hojaSencilla)
tarvo_modulo(Tarvo.paneles.hojaNormas
  FUENTES Tarvo/paneles/hojaNormas.cpp
  CARGA ${carga_pagina} Tarvo.paneles.estandaresGestion.vistaDetalle
        Tarvo.paneles.estandaresGestion.barraAcciones
  ENLACES ${enlaces_pagina}
  WX)

tarvo_modulo(Tarvo.paneles.hojaPortada
  FUENTES Tarvo/paneles/hojaPortada.cpp
  CARGA ${carga_pagina} Tarvo.paneles.datosGenerales.vistaDetalle Tarvo.paneles.datosGenerales.barraAcciones
  ENLACES ${enlaces_pagina}
  WX)

tarvo_modulo(Tarvo.paneles.hojaBalance
  FUENTES Tarvo/paneles/hojaBalance.cpp
  CARGA Tarvo.controlesBase.arbolFoco Tarvo.estadoComun Tarvo.paneles.franjaTitulo Tarvo.paneles.resumen.vistaDetalle
        Tarvo.rotulosIdioma Tarvo.tablasBase
  ENLACES ${enlaces_pagina}
  WX)

# The tests open the example project with the real start-up.
foreach(pagina hojaLuz hojaNormas hojaPortada hojaBalance)
  tarvo_prueba(pruebas_${pagina}
               FUENTES tests/paneles/${pagina}_test.cpp tests/paneles/secciones_soporte.cpp
                       tests/paneles/ventanaAnfitrion_soporte.cpp
               ENLACES Tarvo.paneles.${pagina} Tarvo.arranque Vadro.documento Vadro.aplicacion GUI)
endforeach()
