# Server and check services: the CAE server client, identifier checks, degree-hour coefficient,
# the plug-in version check and the audit XML validation.
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.caes.controlIdentidad
  FUENTES Tarvo/librerias/puenteAnfitrion/caes/controlIdentidad.cpp)
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.caes.auxiliares
  FUENTES Tarvo/librerias/puenteAnfitrion/caes/auxiliares.cpp)
tarvo_modulo(Tarvo.librerias.puenteAnfitrion.caes.enlaceRemoto
  FUENTES Tarvo/librerias/puenteAnfitrion/caes/enlaceRemoto.cpp
  CARGA Tarvo.librerias.avisos Tarvo.librerias.numeros Tarvo.librerias.lecturaJson Tarvo.rotulosIdioma
  ENLACES CURL::libcurl WX)
target_include_directories(Tarvo.librerias.puenteAnfitrion.caes.enlaceRemoto SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})
tarvo_modulo(Tarvo.librerias.ormLigero.enlaceRemoto
  FUENTES Tarvo/librerias/ormLigero/enlaceRemoto.cpp
  CARGA Tarvo.librerias.numeros Tarvo.librerias.lecturaJson
  ENLACES anfitrion CURL::libcurl)
target_include_directories(Tarvo.librerias.ormLigero.enlaceRemoto SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})

# The schema travels beside the validation module, where the module looks for it.
tarvo_modulo(Tarvo.moduloXML.verificaEsquema
  FUENTES Tarvo/moduloXML/verificaEsquema.cpp
  CARGA Tarvo.librerias.numeros
  ENLACES LibXml2::LibXml2 ${CMAKE_DL_LIBS})
add_custom_command(TARGET Tarvo.moduloXML.verificaEsquema POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/Tarvo/moduloXML/auditoriaTarvo.xsd
          $<TARGET_FILE_DIR:Tarvo.moduloXML.verificaEsquema>/auditoriaTarvo.xsd
  COMMENT "auditoriaTarvo.xsd beside the validation module")

tarvo_prueba(pruebas_caes_controles
  FUENTES tests/librerias/puenteAnfitrion/caes/controlIdentidad_test.cpp
          tests/librerias/puenteAnfitrion/caes/auxiliares_test.cpp
  ENLACES Tarvo.librerias.puenteAnfitrion.caes.controlIdentidad Tarvo.librerias.puenteAnfitrion.caes.auxiliares)
tarvo_prueba(pruebas_caes_enlaceRemoto
  FUENTES tests/librerias/puenteAnfitrion/caes/enlaceRemoto_test.cpp
  ENLACES Tarvo.librerias.puenteAnfitrion.caes.enlaceRemoto PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto GUI)
tarvo_prueba(pruebas_ormLigero_enlaceRemoto
  FUENTES tests/librerias/ormLigero/enlaceRemoto_test.cpp
  ENLACES Tarvo.librerias.ormLigero.enlaceRemoto PkgConfig::HTTPLIB)
tarvo_prueba(pruebas_moduloXML
  FUENTES tests/moduloXML/verificaEsquema_test.cpp
  ENLACES Tarvo.moduloXML.verificaEsquema LibXml2::LibXml2)

if(TARVO_FUZZ)
  target_compile_options(Tarvo.moduloXML.verificaEsquema PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(Tarvo.moduloXML.verificaEsquema PRIVATE -fsanitize=address,undefined)
  add_executable(fuzz_verificaEsquema fuzz/verificaEsquema/fuzz_verificaEsquema.cpp tests/soporte/carpetaTemporal.cpp)
  target_include_directories(fuzz_verificaEsquema PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(fuzz_verificaEsquema PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_verificaEsquema PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(fuzz_verificaEsquema PRIVATE Tarvo.moduloXML.verificaEsquema LibXml2::LibXml2)
endif()

# The stand-in host's audit-XML writer.
tarvo_modulo(Vadro.auditoriaXML
  FUENTES plataforma/vadro/auditoriaXML.cpp
  CARGA Tarvo.models Tarvo.estadoComun Tarvo.moduloXML.verificaEsquema Tarvo.librerias.avisos Tarvo.rotulosIdioma
        Tarvo.librerias.numeros
  ENLACES anfitrion LibXml2::LibXml2 WX)
tarvo_prueba(pruebas_auditoriaXML FUENTES tests/moduloXML/auditoriaXML_test.cpp ENLACES Vadro.auditoriaXML GUI)
