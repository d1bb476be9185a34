# The stand-in host program: its document and application object (no display needed), the GUI library,
# the executable `vadro`, and the staged installation folder it runs from (build/instalacion).

tarvo_modulo(Vadro.documento
  FUENTES plataforma/vadro/documento.cpp plataforma/vadro/documentoEnvolvente.cpp plataforma/vadro/aplicacion.cpp
          plataforma/vadro/actuacionesCae.cpp
  CARGA Tarvo.librerias.puenteAnfitrion.ISO52016.meteoDatos Tarvo.librerias.lecturaJson Tarvo.rotulosIdioma
        Tarvo.librerias.numeros
  ENLACES anfitrion)
target_include_directories(Vadro.documento SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})

tarvo_modulo(Vadro.aplicacion
  FUENTES plataforma/vadro/opciones.cpp plataforma/vadro/idiomaToolkits.cpp plataforma/vadro/cargador.cpp
          plataforma/vadro/menuTarvo.cpp
          plataforma/vadro/accionesAnfitrion.cpp plataforma/vadro/ventanaPrincipal.cpp
  CARGA Vadro.documento Tarvo.librerias.avisos Tarvo.librerias.numeros Tarvo.controlesBase.tablaEditable
  ENLACES anfitrion
  WX)
target_compile_definitions(Vadro.aplicacion PRIVATE VADRO_RUTA_MODULOS_DEFECTO="${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")

add_executable(vadro plataforma/vadro/programa.cpp)
target_link_libraries(vadro PRIVATE Vadro.aplicacion)
tarvo_usa_wx(vadro)

# The installation folder (Directorio = rutaActual), assembled at every build from datos/ and from what the
# other areas compile into it (the message catalogues under <plugins folder>/Tarvo/Locale).
set(VADRO_INSTALACION ${CMAKE_BINARY_DIR}/instalacion)
add_custom_target(instalacion_vadro ALL
  COMMAND ${CMAKE_COMMAND} -DFUENTES=${CMAKE_SOURCE_DIR} -DDESTINO=${VADRO_INSTALACION}
          -P ${CMAKE_SOURCE_DIR}/cmake/montarInstalacion.cmake
  COMMENT "Montando la carpeta de instalación de vadro"
  VERBATIM)
add_dependencies(vadro instalacion_vadro)


# The host bridge (its module path is the plug-in's name for it). It alone reaches the host's document: the
# plug-in's libraries that load the bridge do not need the document's library.
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.models
  FUENTES plataforma/puenteAnfitrion/models.cpp
  CARGA Tarvo.librerias.ormLigero.models
  ENLACES Tarvo.librerias.numeros)
target_link_libraries(Tarvo.librerias.puenteAnfitrion.models PRIVATE Vadro.documento)

# The host commands over the plug-in's insulation tool and CAE actions: modules the menu loads at run time.
tarvo_modulo(Vadro.aislamientoEnvolvente
  FUENTES plataforma/vadro/aislamientoEnvolvente.cpp plataforma/envolvente/cerramientoDocumento.cpp
  CARGA Tarvo.librerias.puenteAnfitrion.mejoraAislante Tarvo.librerias.puenteAnfitrion.models Tarvo.rotulosIdioma
  ENLACES Vadro.aplicacion WX)
tarvo_modulo(Vadro.actuacionCae
  FUENTES plataforma/vadro/actuacionCae.cpp
  CARGA Tarvo.librerias.puenteAnfitrion.caes.models Tarvo.librerias.puenteAnfitrion.models Tarvo.rotulosIdioma
        Tarvo.librerias.numeros
  ENLACES Vadro.aplicacion WX)
# libFuzzer target of the project reader (clang only: scripts/fuzz.sh vadro <seconds>).
if(TARVO_FUZZ)
  foreach(objetivo Vadro.documento Tarvo.librerias.lecturaJson Tarvo.librerias.puenteAnfitrion.models)
    target_compile_options(${objetivo} PRIVATE -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
    target_link_options(${objetivo} PRIVATE -fsanitize=address,undefined)
  endforeach()
  add_executable(fuzz_vadro fuzz/vadro/leerDocumento.cpp tests/soporte/carpetaTemporal.cpp)
  target_include_directories(fuzz_vadro PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(fuzz_vadro PRIVATE TARVO_FUENTES="${CMAKE_SOURCE_DIR}")
  target_link_libraries(fuzz_vadro PRIVATE Vadro.documento Tarvo.librerias.puenteAnfitrion.models)
  target_compile_options(fuzz_vadro PRIVATE -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer)
  target_link_options(fuzz_vadro PRIVATE -fsanitize=fuzzer,address,undefined)
endif()

# Tests: the document, the application object and the command line need no display; the menu, the
# parent chain and the deferred destruction of pages run under Xvfb.
tarvo_prueba(pruebas_vadro FUENTES tests/plataforma/documento_test.cpp ENLACES Vadro.aplicacion)
tarvo_prueba(pruebas_puente FUENTES tests/plataforma/puente_test.cpp
             ENLACES Tarvo.librerias.puenteAnfitrion.models Vadro.documento)
# The sentences of a refused open or save, in Spanish and in Catalan (one process each: the language is read once).
tarvo_prueba(pruebas_mensajesDocumento FUENTES tests/plataforma/mensajesDocumento_test.cpp ENLACES Vadro.documento
             IDIOMA es)
tarvo_prueba(pruebas_mensajesDocumento_ca FUENTES tests/plataforma/mensajesDocumento_test.cpp ENLACES Vadro.documento
             IDIOMA ca)
tarvo_prueba(pruebas_memoriaDocumento FUENTES tests/plataforma/memoriaDocumento_test.cpp tests/soporte/memoriaContada.cpp
             ENLACES Vadro.documento)
tarvo_prueba(pruebas_vadro_gui FUENTES tests/plataforma/menu_test.cpp ENLACES Vadro.aplicacion GUI)
# The toolkits' own texts in the interface's language, Spanish and Catalan (one process each: gettext reads
# the language once).
tarvo_prueba(pruebas_idiomaToolkits FUENTES tests/plataforma/idiomaToolkits_test.cpp ENLACES Vadro.aplicacion
             IDIOMA es)
tarvo_prueba(pruebas_idiomaToolkits_ca FUENTES tests/plataforma/idiomaToolkits_test.cpp ENLACES Vadro.aplicacion
             IDIOMA ca)

if(TARVO_PRUEBAS)
  # A scripted run of the program on the example, VadroGuion.<caso>: the script
  # tests/plataforma/guiones/<caso>.cmake (which says what it runs and checks), within `segundos`, one display
  # at a time.
  function(vadro_guion caso segundos)
    set(guion tests/plataforma/guiones/${caso}.cmake)
    tarvo_fuentes_presentes(VadroGuion.${caso} ${guion})
    add_test(NAME VadroGuion.${caso}
             COMMAND ${CMAKE_COMMAND} -DVADRO=$<TARGET_FILE:vadro> -DBUILD=${CMAKE_BINARY_DIR}
                     -DEJEMPLO=${CMAKE_SOURCE_DIR}/ejemplos/almendros12.vadro -P ${CMAKE_SOURCE_DIR}/${guion})
    set_tests_properties(VadroGuion.${caso} PROPERTIES LABELS gui TIMEOUT ${segundos} RESOURCE_LOCK pantalla)
  endfunction()
  vadro_guion(AbreGuardaYSale 120)
  vadro_guion(UnProyectoQueNoAbreNoSeGuarda 120)
  vadro_guion(ElPrimerGuardadoEscribeLoMismoQueLosSiguientes 300)
  vadro_guion(UnValorCalculadoNoFinitoNoImpideGuardar 120)
  vadro_guion(LosEnterosDeMasDe64BitsSeGuardanConSusCifras 120)
  vadro_guion(LoQueNoSeLeeDeLaAuditoriaSeConservaYSeDiceUnaVez 120)
  vadro_guion(LasCifrasDeLaAuditoriaSeGuardanComoSeLeyeron 120)
  vadro_guion(LasCifrasDelAnfitrionPasanALaAuditoriaComoSeLeyeron 120)
  vadro_guion(UnaCopiaDeUnaInstalacionEnOtraListaSeDescartaYSeDice 120)
  vadro_guion(UnProyectoQueAbreSeGuardaAunqueSusRegistrosCrezcan 300)
  vadro_guion(GuardarComoSinExtensionAnadeLaDeLosProyectos 120)
endif()
# The two host commands through the real menu (the CAE one against a server on 127.0.0.1).
tarvo_prueba(pruebas_comandos_anfitrion FUENTES tests/plataforma/comandosAnfitrion_test.cpp
  ENLACES Vadro.aplicacion Tarvo.librerias.puenteAnfitrion.caes.models PkgConfig::HTTPLIB GUI)
if(TARVO_PRUEBAS)
  # The two commands, and the start-up with one page so that an audit can be open beside them.
  add_dependencies(pruebas_comandos_anfitrion Vadro.aislamientoEnvolvente Vadro.actuacionCae Tarvo.arranque
                   Tarvo.paneles.hojaPortada)
endif()
# The insulation window and the audit-XML box in Catalan (one process: the language is read once).
tarvo_prueba(pruebas_comandos_anfitrion_ca FUENTES tests/plataforma/comandosCatalan_test.cpp ENLACES Vadro.aplicacion GUI)
if(TARVO_PRUEBAS)
  add_dependencies(pruebas_comandos_anfitrion_ca Vadro.aislamientoEnvolvente Vadro.auditoriaXML Tarvo.arranque
                   Tarvo.paneles.hojaPortada)
endif()
# The CAE window's sheets as the HTML view lays them out, in Spanish and in Catalan (one process each). The
# binaries do not link the HTML library themselves, as the program does not.
foreach(_idioma es ca)
  set(_prueba pruebas_actuacionCae_vista_${_idioma})
  tarvo_prueba(${_prueba} FUENTES tests/plataforma/actuacionCaeVista_test.cpp
               ENLACES Vadro.aplicacion Tarvo.librerias.puenteAnfitrion.caes.models Tarvo.librerias.puenteAnfitrion.models
               GUI IDIOMA ${_idioma})
  if(TARVO_PRUEBAS)
    add_dependencies(${_prueba} Vadro.actuacionCae Tarvo.arranque)
  endif()
endforeach()
# An audit whose save would pass the bound a project opens within, through the real menu, in Spanish and in
# Catalan (one process each).
foreach(_idioma es ca)
  set(_prueba pruebas_auditoriaAcotada_${_idioma})
  tarvo_prueba(${_prueba} FUENTES tests/plataforma/auditoriaAcotada_test.cpp
               ENLACES Vadro.aplicacion Tarvo.librerias.puenteAnfitrion.models Tarvo.librerias.numeros Tarvo.arranque
               GUI IDIOMA ${_idioma})
  if(TARVO_PRUEBAS)
    add_dependencies(${_prueba} Tarvo.arranque Tarvo.paneles.hojaPortada)
  endif()
endforeach()
# With the plug-in's real modules, which the program loads by path.
tarvo_prueba(pruebas_vadro_complemento FUENTES tests/plataforma/complementoReal_test.cpp ENLACES Vadro.aplicacion GUI)
if(TARVO_PRUEBAS)
  add_dependencies(pruebas_vadro_complemento Tarvo.arranque Tarvo.paneles.hojaClima Vadro.auditoriaXML
                   Tarvo.paneles.hojaPortada Tarvo.paneles.hojaLuz Tarvo.paneles.hojaConsumos Tarvo.paneles.hojaRenovables
                   Tarvo.paneles.hojaAparatos Tarvo.paneles.hojaFlota Tarvo.paneles.hojaNormas
                   Tarvo.paneles.hojaPropuestas Tarvo.paneles.hojaBalance)
endif()

# Peak memory of the host opening and saving large projects with their audit, each run in a process of its own.
tarvo_bench(bench_memoria FUENTES bench/vadro/memoria_bench.cpp bench/resumen/proyectoEscalado.cpp
  tests/soporte/carpetaTemporal.cpp ENLACES Tarvo.librerias.lecturaJson)
if(TARVO_BENCH)
  target_compile_definitions(bench_memoria PRIVATE TARVO_FUENTES="${CMAKE_SOURCE_DIR}" TARVO_BUILD="${CMAKE_BINARY_DIR}")
  target_include_directories(bench_memoria PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_dependencies(bench_memoria vadro)
endif()
