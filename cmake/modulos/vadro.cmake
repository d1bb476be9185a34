# The stand-in host program: its document and application object (no display needed), the GUI library,
# the executable `vadro`, and the staged installation folder it runs from (build/instalacion).

tarvo_modulo(Vadro.documento
  FUENTES plataforma/vadro/documento.cpp plataforma/vadro/documentoEnvolvente.cpp plataforma/vadro/aplicacion.cpp
  CARGA Tarvo.librerias.puenteAnfitrion.ISO52016.meteoDatos Tarvo.librerias.lecturaJson Tarvo.rotulosIdioma
        Tarvo.librerias.numeros
  ENLACES anfitrion)
target_include_directories(Vadro.documento SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})

tarvo_modulo(Vadro.aplicacion
  FUENTES plataforma/vadro/opciones.cpp plataforma/vadro/idiomaToolkits.cpp plataforma/vadro/cargador.cpp
          plataforma/vadro/menuTarvo.cpp
          plataforma/vadro/accionesAnfitrion.cpp plataforma/vadro/ventanaPrincipal.cpp
  CARGA Vadro.documento Tarvo.librerias.avisos Tarvo.librerias.numeros
  ENLACES anfitrion
  WX)
target_compile_definitions(Vadro.aplicacion PRIVATE VADRO_RUTA_MODULOS_DEFECTO="${CMAKE_LIBRARY_OUTPUT_DIRECTORY}")

add_executable(vadro plataforma/vadro/programa.cpp)
target_link_libraries(vadro PRIVATE Vadro.aplicacion)
tarvo_usa_wx(vadro)

# The installation folder (Directorio = rutaActual), assembled at every build from datos/ and from what the
# other areas compile into it (the message catalogues under <plugins folder>/Tarvo/Locale).
set(VADRO_INSTALACION ${CMAKE_BINARY_DIR}/instalacion)
set(_guion ${CMAKE_BINARY_DIR}/montarInstalacion.cmake)
file(WRITE ${_guion} [=[
set(fuentes "${FUENTES}")
set(destino "${DESTINO}")
file(MAKE_DIRECTORY "${destino}/Imagenes/Fotos_Materiales")
if(IS_DIRECTORY "${fuentes}/datos/imagenes/Imagenes")
  file(COPY "${fuentes}/datos/imagenes/Imagenes/" DESTINATION "${destino}/Imagenes")
endif()
if(EXISTS "${fuentes}/datos/clima.dump")
  file(COPY "${fuentes}/datos/clima.dump" DESTINATION "${destino}")
endif()
foreach(complementos Plugins_Tarvo Plugins)
  file(MAKE_DIRECTORY "${destino}/${complementos}/Tarvo/imagenes/informe")
  if(IS_DIRECTORY "${fuentes}/datos/imagenes/imagenes")
    file(COPY "${fuentes}/datos/imagenes/imagenes/" DESTINATION "${destino}/${complementos}/Tarvo/imagenes")
  endif()
  if(EXISTS "${fuentes}/Tarvo/moduloXML/auditoriaTarvo.xsd")
    file(COPY "${fuentes}/Tarvo/moduloXML/auditoriaTarvo.xsd" DESTINATION "${destino}/${complementos}/Tarvo/moduloXML")
  endif()
endforeach()
]=])
add_custom_target(instalacion_vadro ALL
  COMMAND ${CMAKE_COMMAND} -DFUENTES=${CMAKE_SOURCE_DIR} -DDESTINO=${VADRO_INSTALACION} -P ${_guion}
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
tarvo_prueba(pruebas_memoriaDocumento FUENTES tests/plataforma/memoriaDocumento_test.cpp ENLACES Vadro.documento)
tarvo_prueba(pruebas_vadro_gui FUENTES tests/plataforma/menu_test.cpp ENLACES Vadro.aplicacion GUI)
# The toolkits' own texts in the interface's language, Spanish and Catalan (one process each: gettext reads
# the language once).
tarvo_prueba(pruebas_idiomaToolkits FUENTES tests/plataforma/idiomaToolkits_test.cpp ENLACES Vadro.aplicacion
             IDIOMA es)
tarvo_prueba(pruebas_idiomaToolkits_ca FUENTES tests/plataforma/idiomaToolkits_test.cpp ENLACES Vadro.aplicacion
             IDIOMA ca)

if(TARVO_PRUEBAS)
  # A scripted run of the program on the example: the script `guion`, within `segundos`, one display at a time.
  function(vadro_guion nombre guion segundos)
    add_test(NAME ${nombre}
             COMMAND ${CMAKE_COMMAND} -DVADRO=$<TARGET_FILE:vadro> -DBUILD=${CMAKE_BINARY_DIR}
                     -DEJEMPLO=${CMAKE_SOURCE_DIR}/ejemplos/almendros12.vadro -P ${guion})
    set_tests_properties(${nombre} PROPERTIES LABELS gui TIMEOUT ${segundos} RESOURCE_LOCK pantalla)
  endfunction()
  # The program itself, scripted: open a copy of the example, save it elsewhere, quit; the saved file is the
  # example byte for byte and the exit code is 0.
  set(_guionPrueba ${CMAKE_BINARY_DIR}/pruebaGuionVadro.cmake)
  file(WRITE ${_guionPrueba} [=[
set(carpeta "${BUILD}/prueba-vadro-guion")
file(REMOVE_RECURSE "${carpeta}")
file(MAKE_DIRECTORY "${carpeta}")
file(COPY "${EJEMPLO}" DESTINATION "${carpeta}")
get_filename_component(nombre "${EJEMPLO}" NAME)
execute_process(COMMAND "${VADRO}" "${carpeta}/${nombre}" "--guardar-como=${carpeta}/guardado.vadro" --salir
                        "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vadro terminó con ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${EJEMPLO}" "${carpeta}/guardado.vadro" RESULT_VARIABLE distinto)
if(distinto)
  message(FATAL_ERROR "el proyecto guardado no es igual al ejemplo")
endif()
]=])
  vadro_guion(VadroGuion.AbreGuardaYSale ${_guionPrueba} 120)

  # A project that does not open stops the scripted steps: saving over it would replace it with the empty
  # new project. Each damaged copy stays byte for byte and the exit code is 1.
  set(_guionFallo ${CMAKE_BINARY_DIR}/pruebaGuionFalloVadro.cmake)
  file(WRITE ${_guionFallo} [=[
set(carpeta "${BUILD}/prueba-vadro-guion-fallo")
file(REMOVE_RECURSE "${carpeta}")
file(MAKE_DIRECTORY "${carpeta}")
file(READ "${EJEMPLO}" ejemplo)
string(SUBSTRING "${ejemplo}" 0 5000 truncado)
string(REPLACE "\"superficie\": 450.0" "\"superficie\": \"450\"" textoEnLaSuperficie "${ejemplo}")
string(REPLACE "\"igualQue\": \"Suelo sobre garaje\"" "\"igualQue\": \"No existe\"" igualQueRoto "${ejemplo}")
foreach(caso truncado textoEnLaSuperficie igualQueRoto)
  set(ruta "${carpeta}/${caso}.vadro")
  file(WRITE "${ruta}" "${${caso}}")
  execute_process(COMMAND "${VADRO}" "${ruta}" --abrir-auditoria "--guardar-como=${ruta}" --salir
                          "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${caso}: vadro terminó con ${rc}, se esperaba 1")
  endif()
  file(READ "${ruta}" despues)
  if(NOT despues STREQUAL "${${caso}}")
    message(FATAL_ERROR "${caso}: el proyecto que no se pudo abrir ha cambiado")
  endif()
endforeach()
]=])
  vadro_guion(VadroGuion.UnProyectoQueNoAbreNoSeGuarda ${_guionFallo} 120)

  # The example has no stored audit: the first save with the audit open writes what every later one does.
  # Open, open the audit, save, quit, twice over; the second save leaves the file byte for byte as it was.
  set(_guionPrimer ${CMAKE_BINARY_DIR}/pruebaGuionPrimerGuardadoVadro.cmake)
  file(WRITE ${_guionPrimer} [=[
set(carpeta "${BUILD}/prueba-vadro-guion-primero")
file(REMOVE_RECURSE "${carpeta}")
file(MAKE_DIRECTORY "${carpeta}")
file(COPY "${EJEMPLO}" DESTINATION "${carpeta}")
get_filename_component(nombre "${EJEMPLO}" NAME)
set(ruta "${carpeta}/${nombre}")
foreach(vez primera segunda)
  execute_process(COMMAND "${VADRO}" "${ruta}" --abrir-auditoria "--guardar-como=${ruta}" --salir
                          "--directorio-doc=${carpeta}" "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${vez} vez: vadro terminó con ${rc}")
  endif()
  file(READ "${ruta}" ${vez})
endforeach()
if(NOT primera STREQUAL segunda)
  file(WRITE "${carpeta}/primera.vadro" "${primera}")
  message(FATAL_ERROR "el segundo guardado cambia lo que escribió el primero (compare ${carpeta}/primera.vadro y ${ruta})")
endif()
]=])
  vadro_guion(VadroGuion.ElPrimerGuardadoEscribeLoMismoQueLosSiguientes ${_guionPrimer} 300)
  # A floor area of 1e308 makes a host measure's saving infinite: the audit opens, the project saves with
  # that value stored empty (the user told in the log) and the saved project opens again, exit code 0 each.
  set(_guionNoFinito ${CMAKE_BINARY_DIR}/pruebaGuionNoFinitoVadro.cmake)
  file(WRITE ${_guionNoFinito} [=[
set(carpeta "${BUILD}/prueba-vadro-guion-no-finito")
file(REMOVE_RECURSE "${carpeta}")
file(MAKE_DIRECTORY "${carpeta}")
file(READ "${EJEMPLO}" ejemplo)
string(REPLACE "\"superficie\": 450.0" "\"superficie\": 1e308" enorme "${ejemplo}")
if(enorme STREQUAL ejemplo)
  message(FATAL_ERROR "el ejemplo no tiene la superficie esperada")
endif()
file(WRITE "${carpeta}/enorme.vadro" "${enorme}")
foreach(archivo enorme.vadro guardado.vadro)
  set(orden)
  if(archivo STREQUAL "enorme.vadro")
    set(orden "--guardar-como=${carpeta}/guardado.vadro")
  endif()
  execute_process(COMMAND "${VADRO}" "${carpeta}/${archivo}" --abrir-auditoria ${orden} --salir
                          "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${archivo}: vadro terminó con ${rc}")
  endif()
endforeach()
file(READ "${carpeta}/registro.txt" registro)
string(FIND "${registro}" "Estos valores calculados no son números finitos y se guardan vacíos:" aviso)
if(aviso EQUAL -1)
  message(FATAL_ERROR "no se avisó de los valores que no se pudieron calcular:\n${registro}")
endif()
file(READ "${carpeta}/guardado.vadro" guardado)
string(FIND "${guardado}" "\"nombre\": \"Tarvo\"" auditoria)
if(auditoria EQUAL -1)
  message(FATAL_ERROR "el proyecto guardado no lleva la auditoría")
endif()
]=])
  vadro_guion(VadroGuion.UnValorCalculadoNoFinitoNoImpideGuardar ${_guionNoFinito} 120)
  # Whole numbers beyond 64 bits under keys the host does not read keep their digits: open a project that
  # holds two, save it beside, open the saved copy and save that again; each save is its input byte for byte.
  set(_guionEnteros ${CMAKE_BINARY_DIR}/pruebaGuionEnterosLargosVadro.cmake)
  file(WRITE ${_guionEnteros} [=[
set(carpeta "${BUILD}/prueba-vadro-guion-enteros")
file(REMOVE_RECURSE "${carpeta}")
file(MAKE_DIRECTORY "${carpeta}")
file(READ "${EJEMPLO}" ejemplo)
string(REPLACE "\"version\": 1,\n" "\"version\": 1,\n  \"claveDelFuturo\": 18446744073709551616,\n  \"otraClave\": -9223372036854775809,\n"
       proyecto "${ejemplo}")
if(proyecto STREQUAL ejemplo)
  message(FATAL_ERROR "el ejemplo no tiene la versión esperada")
endif()
file(WRITE "${carpeta}/proyecto.vadro" "${proyecto}")
foreach(paso "proyecto;guardado" "guardado;otraVez")
  list(GET paso 0 origen)
  list(GET paso 1 destino)
  execute_process(COMMAND "${VADRO}" "${carpeta}/${origen}.vadro" "--guardar-como=${carpeta}/${destino}.vadro" --salir
                          "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${origen}.vadro: vadro terminó con ${rc}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${carpeta}/${origen}.vadro" "${carpeta}/${destino}.vadro"
                  RESULT_VARIABLE distinto)
  if(distinto)
    message(FATAL_ERROR "${destino}.vadro no es igual a ${origen}.vadro")
  endif()
endforeach()
]=])
  vadro_guion(VadroGuion.LosEnterosDeMasDe64BitsSeGuardanConSusCifras ${_guionEnteros} 120)
  # A stored audit with a record in another list of the project, a record under an unknown key, two copies
  # of a cut-off record and a number too large: opened, saved beside, reopened and saved again. The record
  # goes to its own list, the others are kept aside each in a record of its own, told once; the lost
  # number is logged and told at the first save.
  # What the scripts of a stored audit share: the example with the audit `informacion` (its text as it
  # stands escaped in the project file) written to auditoria.vadro in a fresh `carpeta`, opened with its
  # audit, saved beside as guardado.vadro, that opened and saved as guardado2.vadro, exit code 0 each.
  set(_guionAuditoria ${CMAKE_BINARY_DIR}/pruebaGuionAuditoriaVadro.cmake)
  file(WRITE ${_guionAuditoria} [=[
function(abrir_y_guardar_dos_veces carpeta informacion)
  file(REMOVE_RECURSE "${carpeta}")
  file(MAKE_DIRECTORY "${carpeta}")
  file(READ "${EJEMPLO}" ejemplo)
  string(REPLACE "\"informacionExtra\": null" "\"informacionExtra\": [{\"nombre\": \"Tarvo\", \"informacion\": \"${informacion}\"}]"
         conAuditoria "${ejemplo}")
  if(conAuditoria STREQUAL ejemplo)
    message(FATAL_ERROR "el ejemplo no tiene la información adicional esperada")
  endif()
  file(WRITE "${carpeta}/auditoria.vadro" "${conAuditoria}")
  set(anterior auditoria)
  foreach(archivo guardado guardado2)
    execute_process(COMMAND "${VADRO}" "${carpeta}/${anterior}.vadro" --abrir-auditoria "--guardar-como=${carpeta}/${archivo}.vadro"
                            --salir "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${anterior}.vadro: vadro terminó con ${rc}")
    endif()
    set(anterior ${archivo})
  endforeach()
endfunction()
]=])
  set(_guionApartados ${CMAKE_BINARY_DIR}/pruebaGuionApartadosVadro.cmake)
  file(WRITE ${_guionApartados} [=[
include("${BUILD}/pruebaGuionAuditoriaVadro.cmake")
set(carpeta "${BUILD}/prueba-vadro-guion-apartados")
abrir_y_guardar_dos_veces("${carpeta}" [==[{\"className\": \"Proyecto\", \"classModuleName\": \"Tarvo.models\", \"consumos\": [\"{\\\"className\\\": \\\"Vehiculo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"Furgoneta\\\"}\"], \"renovables\": [\"{\\\"className\\\": \\\"Iluminacion\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"Pasillo\\\"}\"], \"vehiculoSuelto\": \"{\\\"className\\\": \\\"Vehiculo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"Moto\\\"}\", \"otrosEquipos\": [\"{\\\"className\\\": \\\"OtroEquipo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"Cort\", \"{\\\"className\\\": \\\"OtroEquipo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"Cort\", \"{\\\"className\\\": \\\"OtroEquipo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"PC\\\", \\\"consumoUnitario\\\": 1e400}\"]}]==])
file(READ "${carpeta}/guardado2.vadro" guardado)
file(READ "${carpeta}/registro.txt" registro)
foreach(esperado [==["nombre": "Tarvo.ilegible"]==] [==["nombre": "Tarvo.ilegible.2"]==] [==["nombre": "Tarvo.ilegible.3"]==]
                 [==["informacion": "{\"className\": \"Vehiculo\", \"classModuleName\": \"Tarvo.models\", \"nombre\": \"Moto\"}"]==]
                 [==[\"vehiculos\": [\"{\\\"className\\\": \\\"Vehiculo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"Furgoneta\\\"]==]
                 [==[\"iluminaciones\": [\"{\\\"className\\\": \\\"Iluminacion\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"Pasillo\\\"]==])
  string(FIND "${guardado}" "${esperado}" donde)
  if(donde EQUAL -1)
    message(FATAL_ERROR "el proyecto guardado de nuevo no lleva ${esperado}")
  endif()
endforeach()
# The cut-off record twice, each copy in a record of its own.
set(cortado [==["informacion": "{\"className\": \"OtroEquipo\", \"classModuleName\": \"Tarvo.models\", \"nombre\": \"Cort"]==])
string(FIND "${guardado}" "${cortado}" primero)
string(FIND "${guardado}" "${cortado}" ultimo REVERSE)
if(primero EQUAL -1 OR primero EQUAL ultimo)
  message(FATAL_ERROR "el registro cortado no se conserva dos veces")
endif()
string(FIND "${guardado}" "Tarvo.ilegible.4" cuarto)
if(NOT cuarto EQUAL -1)
  message(FATAL_ERROR "la segunda apertura ha vuelto a apartar algo")
endif()
foreach(esperado "3 registros de la auditoría no se han podido leer y se conservan aparte."
                 "El número guardado en 'consumoUnitario' de OtroEquipo 'PC' es demasiado grande y se lee vacío"
                 "Estos datos de la auditoría guardada tenían un número demasiado grande, que no se ha podido leer, y se guardan vacíos:")
  string(FIND "${registro}" "${esperado}" primero)
  string(FIND "${registro}" "${esperado}" ultimo REVERSE)
  if(primero EQUAL -1 OR NOT primero EQUAL ultimo)
    message(FATAL_ERROR "el registro no dice una vez «${esperado}»:\n${registro}")
  endif()
endforeach()
]=])
  vadro_guion(VadroGuion.LoQueNoSeLeeDeLaAuditoriaSeConservaYSeDiceUnaVez ${_guionApartados} 120)
  # A stored audit with whole numbers beyond 64 bits and numbers too large for a double under keys the audit
  # does not read, bare and nested, and three elements of a list of records that are numbers: opened, saved
  # beside, reopened and saved again. The keys keep their digits, each element is kept aside as it was
  # written, the user is told once, and the second save is the first byte for byte.
  set(_guionCifras ${CMAKE_BINARY_DIR}/pruebaGuionCifrasAuditoriaVadro.cmake)
  file(WRITE ${_guionCifras} [=[
include("${BUILD}/pruebaGuionAuditoriaVadro.cmake")
set(carpeta "${BUILD}/prueba-vadro-guion-cifras")
abrir_y_guardar_dos_veces("${carpeta}" [==[{\"className\": \"Proyecto\", \"classModuleName\": \"Tarvo.models\", \"notaEnteros\": [18446744073709551617, -9223372036854775809], \"notaLista\": [[1e400], [[-1e309, 3]], 1e400], \"notaObjeto\": {\"x\": 1e400}, \"vehiculos\": [[1e400], 123456789012345678901234567890, -0E+400]}]==])
file(READ "${carpeta}/guardado.vadro" primero)
file(READ "${carpeta}/guardado2.vadro" guardado)
if(NOT primero STREQUAL guardado)
  message(FATAL_ERROR "el segundo guardado cambia lo que escribió el primero")
endif()
file(READ "${carpeta}/registro.txt" registro)
foreach(esperado [==[\"notaEnteros\": [18446744073709551617, -9223372036854775809]]==]
                 [==[\"notaLista\": [[1e400], [[-1e309, 3]], 1e400]]==] [==[\"notaObjeto\": {\"x\": 1e400}]==]
                 [==["informacion": "[1e400]"]==] [==["informacion": "123456789012345678901234567890"]==]
                 [==["informacion": "-0E+400"]==])
  string(FIND "${guardado}" "${esperado}" donde)
  if(donde EQUAL -1)
    message(FATAL_ERROR "el proyecto guardado de nuevo no lleva ${esperado}")
  endif()
endforeach()
set(esperado "3 registros de la auditoría no se han podido leer y se conservan aparte.")
string(FIND "${registro}" "${esperado}" primero)
string(FIND "${registro}" "${esperado}" ultimo REVERSE)
if(primero EQUAL -1 OR NOT primero EQUAL ultimo)
  message(FATAL_ERROR "el registro no dice una vez «${esperado}»:\n${registro}")
endif()
]=])
  vadro_guion(VadroGuion.LasCifrasDeLaAuditoriaSeGuardanComoSeLeyeron ${_guionCifras} 120)
  # A stored audit holding a second copy of a host installation in the list of other equipment: the first
  # opening drops it and says so in the log, and the project saved again is what the first save wrote.
  set(_guionCopia ${CMAKE_BINARY_DIR}/pruebaGuionCopiaEnOtraListaVadro.cmake)
  file(WRITE ${_guionCopia} [=[
set(carpeta "${BUILD}/prueba-vadro-guion-copia")
file(REMOVE_RECURSE "${carpeta}")
file(MAKE_DIRECTORY "${carpeta}")
file(READ "${EJEMPLO}" ejemplo)
set(caldera [==[\"{\\\"className\\\": \\\"InstalacionTermica\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"nombre\\\": \\\"Caldera central de gas natural\\\", \\\"existeEnVadro\\\": true, \\\"factorAjuste\\\": FACTOR}\"]==])
string(REPLACE "FACTOR" "0.5" primera "${caldera}")
string(REPLACE "FACTOR" "0.7" copia "${caldera}")
string(REPLACE "\"informacionExtra\": null"
       "\"informacionExtra\": [{\"nombre\": \"Tarvo\", \"informacion\": \"{\\\"className\\\": \\\"Proyecto\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"instalacionesTermicas\\\": [${primera}], \\\"otrosEquipos\\\": [${copia}]}\"}]"
       conCopia "${ejemplo}")
if(conCopia STREQUAL ejemplo)
  message(FATAL_ERROR "el ejemplo no tiene la información adicional esperada")
endif()
file(WRITE "${carpeta}/copia.vadro" "${conCopia}")
foreach(paso "copia;guardado" "guardado;guardado2")
  list(GET paso 0 origen)
  list(GET paso 1 destino)
  execute_process(COMMAND "${VADRO}" "${carpeta}/${origen}.vadro" --abrir-auditoria "--guardar-como=${carpeta}/${destino}.vadro"
                          --salir "--directorio-doc=${carpeta}" "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${origen}.vadro: vadro terminó con ${rc}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${carpeta}/guardado.vadro" "${carpeta}/guardado2.vadro"
                RESULT_VARIABLE distinto)
if(distinto)
  message(FATAL_ERROR "el segundo guardado no es el primero (compare guardado.vadro y guardado2.vadro en ${carpeta})")
endif()
file(READ "${carpeta}/guardado.vadro" guardado)
string(FIND "${guardado}" [==[\\\"factorAjuste\\\": 0.7]==] sigue)
if(NOT sigue EQUAL -1)
  message(FATAL_ERROR "el proyecto guardado aún lleva la copia")
endif()
file(READ "${carpeta}/registro.txt" registro)
set(esperado "Se descarta una copia de 'Caldera central de gas natural' guardada en 'instalacionesTermicas'")
string(FIND "${registro}" "${esperado}" primero)
string(FIND "${registro}" "${esperado}" ultimo REVERSE)
if(primero EQUAL -1 OR NOT primero EQUAL ultimo)
  message(FATAL_ERROR "el registro no dice una vez «${esperado}»:\n${registro}")
endif()
]=])
  vadro_guion(VadroGuion.UnaCopiaDeUnaInstalacionEnOtraListaSeDescartaYSeDice ${_guionCopia} 120)
  # A project of 150,002 other equipment records stored bare (13.8 MB) opens with its audit and saves, though the
  # audit writes each record out in full (77 MB), and the saved project opens and saves again, exit code 0 each.
  set(_guionGrande ${CMAKE_BINARY_DIR}/pruebaGuionGrandeVadro.cmake)
  file(WRITE ${_guionGrande} [=[
set(carpeta "${BUILD}/prueba-vadro-guion-grande")
file(REMOVE_RECURSE "${carpeta}")
file(MAKE_DIRECTORY "${carpeta}")
file(READ "${EJEMPLO}" ejemplo)
set(registro [[\"{\\\"className\\\": \\\"OtroEquipo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\"}\", ]])
string(REPEAT "${registro}" 150001 registros)
set(ultimo [[\"{\\\"className\\\": \\\"OtroEquipo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\"}\"]])
set(auditoria "{\\\"className\\\": \\\"Proyecto\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\", \\\"otrosEquipos\\\": [${registros}${ultimo}]}")
string(REPLACE "\"informacionExtra\": null" "\"informacionExtra\": [{\"nombre\": \"Tarvo\", \"informacion\": \"${auditoria}\"}]"
       grande "${ejemplo}")
file(WRITE "${carpeta}/grande.vadro" "${grande}")
file(SIZE "${carpeta}/grande.vadro" leido)
foreach(paso "grande;guardado" "guardado;otraVez")
  list(GET paso 0 origen)
  list(GET paso 1 destino)
  execute_process(COMMAND "${VADRO}" "${carpeta}/${origen}.vadro" --abrir-auditoria "--guardar-como=${carpeta}/${destino}.vadro"
                          --salir "--directorio-doc=${carpeta}" "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    file(READ "${carpeta}/registro.txt" registro)
    message(FATAL_ERROR "${origen}.vadro: vadro terminó con ${rc}:\n${registro}")
  endif()
endforeach()
file(SIZE "${carpeta}/guardado.vadro" guardado)
math(EXPR maximoAnterior "64 << 20")
if(leido GREATER 14000000 OR guardado LESS_EQUAL maximoAnterior)
  message(FATAL_ERROR "el proyecto ocupaba ${leido} bytes y guardado ${guardado}: no es el caso que se quería probar")
endif()
file(REMOVE_RECURSE "${carpeta}")
]=])
  vadro_guion(VadroGuion.UnProyectoQueAbreSeGuardaAunqueSusRegistrosCrezcan ${_guionGrande} 300)
  # "--guardar-como" with a name without extension saves the project as "Guardar como…" does, under that name
  # with ".vadro", and the audit's images folder of that name is made beside it.
  set(_guionExtension ${CMAKE_BINARY_DIR}/pruebaGuionExtensionVadro.cmake)
  file(WRITE ${_guionExtension} [=[
set(carpeta "${BUILD}/prueba-vadro-guion-extension")
file(REMOVE_RECURSE "${carpeta}")
file(MAKE_DIRECTORY "${carpeta}")
file(COPY "${EJEMPLO}" DESTINATION "${carpeta}")
get_filename_component(nombre "${EJEMPLO}" NAME)
execute_process(COMMAND "${VADRO}" "${carpeta}/${nombre}" --abrir-auditoria "--guardar-como=${carpeta}/casa" --salir
                        "--directorio-doc=${carpeta}" "--registro=${carpeta}/registro.txt" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "vadro terminó con ${rc}")
endif()
if(NOT EXISTS "${carpeta}/casa.vadro" OR IS_DIRECTORY "${carpeta}/casa.vadro")
  message(FATAL_ERROR "no se ha guardado casa.vadro")
endif()
if(NOT IS_DIRECTORY "${carpeta}/casa")
  message(FATAL_ERROR "casa no es la carpeta de imágenes de casa.vadro")
endif()
file(READ "${carpeta}/registro.txt" registro)
if(NOT registro STREQUAL "")
  message(FATAL_ERROR "el registro no está vacío:\n${registro}")
endif()
]=])
  vadro_guion(VadroGuion.GuardarComoSinExtensionAnadeLaDeLosProyectos ${_guionExtension} 120)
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
  tests/soporte/carpetaTemporal.cpp)
if(TARVO_BENCH)
  target_compile_definitions(bench_memoria PRIVATE TARVO_FUENTES="${CMAKE_SOURCE_DIR}" TARVO_BUILD="${CMAKE_BINARY_DIR}")
  target_include_directories(bench_memoria PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_dependencies(bench_memoria vadro)
endif()
