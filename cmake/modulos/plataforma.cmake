# The host program's facilities and interfaces as the plug-in sees them (declared in plataforma/anfitrion).
add_library(anfitrion SHARED
  plataforma/anfitrion/facilidades.cpp
  plataforma/anfitrion/aplicacion.cpp
  plataforma/anfitrion/ventanas.cpp
  plataforma/anfitrion/complemento.cpp)
set_target_properties(anfitrion PROPERTIES OUTPUT_NAME Vadro.anfitrion)
target_include_directories(anfitrion PUBLIC ${CMAKE_SOURCE_DIR})
tarvo_usa_wx(anfitrion)

# The boundary to the host, from what this build did: the sources under Tarvo/ read from plataforma/ only the
# host's interfaces, and the plug-in's libraries need no other library of the host. The check itself is tested
# on a small tree of its own, as is the configure check of the modules.
if(TARVO_PRUEBAS)
  if(CMAKE_GENERATOR MATCHES "Ninja")
    add_test(NAME limite_anfitrion
             COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/limiteAnfitrion.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  endif()
  # The one copy of a JSON tree and the one conversion of a JSON value to the object model's values, which keep
  # the texts of numbers, from what this build read and from the sources; the check itself on a tree of its own.
  if(CMAKE_GENERATOR MATCHES "Ninja")
    add_test(NAME copias_json COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/copiasJson.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
  endif()
  add_test(NAME copias_json_comprobacion
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/copiasJson_test.sh ${CMAKE_SOURCE_DIR}/scripts/copiasJson.sh
                   ${CMAKE_SOURCE_DIR})
  add_test(NAME limite_anfitrion_comprobacion
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/limiteAnfitrion_test.sh
                   ${CMAKE_SOURCE_DIR}/scripts/limiteAnfitrion.sh)
  add_test(NAME tabla_modulos_comprobacion
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/scripts/tablaModulos_test.sh ${CMAKE_SOURCE_DIR})
  add_test(NAME nombres_pruebas COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR}
                                        -P ${CMAKE_SOURCE_DIR}/tests/scripts/nombresPruebas.cmake)
  set_tests_properties(limite_anfitrion_comprobacion tabla_modulos_comprobacion nombres_pruebas copias_json_comprobacion
                       PROPERTIES TIMEOUT 300)
endif()
