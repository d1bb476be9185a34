# The widget library, the header strip and the two small dialogs, with the sibling widgets, the grid and
# dialog base and the wizard panels that stand in for what the host's widget packages provide.

# The forms' font and the measures of text in it.
tarvo_modulo(Tarvo.controlesBase.letraFormularios FUENTES Tarvo/controlesBase/letraFormularios.cpp
             CARGA Tarvo.tablasBase ENLACES anfitrion PkgConfig::LETRAS WX)

# Sibling widgets (plataforma/): what the system's windows are built from.
tarvo_modulo(Tarvo.controlesBase.lienzoBase FUENTES plataforma/controlesBase/lienzoBase.cpp
             CARGA Tarvo.controlesBase.letraFormularios WX)
tarvo_modulo(Tarvo.controlesBase.rotuloFijo FUENTES plataforma/controlesBase/rotuloFijo.cpp
             CARGA Tarvo.controlesBase.letraFormularios WX)
tarvo_modulo(Tarvo.controlesBase.campoTexto FUENTES plataforma/controlesBase/campoTexto.cpp CARGA Tarvo.rotulosIdioma WX)
tarvo_modulo(Tarvo.controlesBase.campoDecimal FUENTES plataforma/controlesBase/campoDecimal.cpp
             CARGA Tarvo.controlesBase.campoTexto ENLACES Tarvo.librerias.numeros WX)
tarvo_modulo(Tarvo.controlesBase.selectorLista FUENTES plataforma/controlesBase/selectorLista.cpp
             CARGA Tarvo.controlesBase.letraFormularios Tarvo.rotulosIdioma WX)
tarvo_modulo(KitVentanas.tablaEditable FUENTES plataforma/KitVentanas/tablaEditable.cpp
             CARGA Tarvo.controlesBase.letraFormularios Tarvo.controlesBase.tablaEditable WX)
tarvo_modulo(KitVentanas.dialogoBase FUENTES plataforma/KitVentanas/dialogoBase.cpp
             CARGA Tarvo.controlesBase.letraFormularios WX)
tarvo_modulo(Tarvo.piezasComunes.rotuloAsistente FUENTES plataforma/piezasComunes/rotuloAsistente.cpp WX)
tarvo_modulo(Tarvo.piezasComunes.mandosAsistente FUENTES plataforma/piezasComunes/mandosAsistente.cpp WX)

# The widget library.
tarvo_modulo(Tarvo.controlesBase.tablaEditable FUENTES Tarvo/controlesBase/tablaEditable.cpp
             CARGA Tarvo.controlesBase.letraFormularios WX)
tarvo_modulo(Tarvo.controlesBase.campoEntero FUENTES Tarvo/controlesBase/campoEntero.cpp
             ENLACES Tarvo.controlesBase.campoDecimal WX)
tarvo_modulo(Tarvo.controlesBase.arbolFoco FUENTES Tarvo/controlesBase/arbolFoco.cpp
             CARGA Tarvo.tablasBase Tarvo.controlesBase.letraFormularios WX)
tarvo_modulo(Tarvo.controlesBase.marcoBase FUENTES Tarvo/controlesBase/marcoBase.cpp
             CARGA Tarvo.tablasBase Tarvo.controlesBase.letraFormularios WX)
tarvo_modulo(Tarvo.controlesBase.barraAvance FUENTES Tarvo/controlesBase/barraAvance.cpp CARGA Tarvo.tablasBase WX)
tarvo_modulo(Tarvo.controlesBase.asistentePasos FUENTES Tarvo/controlesBase/asistentePasos.cpp
             CARGA Tarvo.controlesBase.marcoBase Tarvo.tablasBase
                   Tarvo.piezasComunes.rotuloAsistente Tarvo.piezasComunes.mandosAsistente WX)
tarvo_modulo(Tarvo.controlesBase.asistenteLlano FUENTES Tarvo/controlesBase/asistenteLlano.cpp
             CARGA Tarvo.controlesBase.marcoBase Tarvo.tablasBase WX)

# Header strip and dialogs.
tarvo_modulo(Tarvo.paneles.franjaTitulo FUENTES Tarvo/paneles/franjaTitulo.cpp
             CARGA Tarvo.tablasBase ENLACES Tarvo.controlesBase.lienzoBase anfitrion WX)
tarvo_modulo(Tarvo.paneles.visorFoto FUENTES Tarvo/paneles/visorFoto.cpp
             CARGA Tarvo.rotulosIdioma ENLACES KitVentanas.dialogoBase Tarvo.librerias.avisos anfitrion WX)
tarvo_modulo(Tarvo.paneles.avisoSiNo FUENTES Tarvo/paneles/avisoSiNo.cpp
             CARGA Tarvo.rotulosIdioma ENLACES KitVentanas.dialogoBase WX)

tarvo_prueba(pruebas_widgets_plataforma FUENTES tests/plataforma/widgets_test.cpp
             ENLACES Tarvo.controlesBase.lienzoBase Tarvo.controlesBase.rotuloFijo Tarvo.controlesBase.campoDecimal
                     Tarvo.controlesBase.selectorLista KitVentanas.tablaEditable KitVentanas.dialogoBase
                     Tarvo.piezasComunes.mandosAsistente GUI)
tarvo_prueba(pruebas_controlesBase FUENTES tests/controlesBase/tablaEditable_test.cpp
             tests/controlesBase/arbolFoco_test.cpp tests/controlesBase/campoEntero_test.cpp
             tests/controlesBase/ventanas_test.cpp
             ENLACES Tarvo.controlesBase.tablaEditable KitVentanas.tablaEditable Tarvo.controlesBase.arbolFoco
                     Tarvo.controlesBase.campoEntero
                     Tarvo.controlesBase.marcoBase Tarvo.controlesBase.barraAvance Tarvo.controlesBase.asistentePasos
                     Tarvo.controlesBase.asistenteLlano GUI)
tarvo_prueba(pruebas_franjaTitulo FUENTES tests/paneles/franjaTitulo_test.cpp
             ENLACES Tarvo.paneles.franjaTitulo GUI IDIOMA es)
tarvo_prueba(pruebas_franjaTitulo_ca FUENTES tests/paneles/franjaTitulo_test.cpp
             ENLACES Tarvo.paneles.franjaTitulo GUI IDIOMA ca)
tarvo_prueba(pruebas_visorFoto FUENTES tests/paneles/visorFoto_test.cpp
             ENLACES Tarvo.paneles.visorFoto Tarvo.paneles.ayudasDetalle GUI)
tarvo_prueba(pruebas_avisoSiNo FUENTES tests/paneles/avisoSiNo_test.cpp ENLACES Tarvo.paneles.avisoSiNo GUI)
tarvo_prueba(pruebas_soporte_gui FUENTES tests/soporte/gui_test.cpp GUI)

# The layout of the ten pages in the forms' font, in Spanish and in Catalan.
foreach(idioma es ca)
  set(prueba pruebas_maquetacion_${idioma})
  tarvo_prueba(${prueba} FUENTES tests/paneles/maquetacion_test.cpp
               ENLACES Tarvo.controlesBase.letraFormularios Tarvo.estadoComun Vadro.aplicacion GUI IDIOMA ${idioma})
endforeach()

# libFuzzer target of the picture viewer's size check and decoders (clang only: scripts/fuzz.sh visorFoto <s>).
if(TARVO_FUZZ)
  target_compile_options(Tarvo.paneles.visorFoto PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(Tarvo.paneles.visorFoto PRIVATE -fsanitize=address,undefined)
  add_executable(fuzz_visorFoto fuzz/visorFoto/leerImagen.cpp)
  target_link_libraries(fuzz_visorFoto PRIVATE Tarvo.paneles.visorFoto)
  target_compile_options(fuzz_visorFoto PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(fuzz_visorFoto PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
