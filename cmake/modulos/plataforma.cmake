# The host program's facilities and interfaces as the plug-in sees them (declared in plataforma/anfitrion).
add_library(anfitrion SHARED
  plataforma/anfitrion/facilidades.cpp
  plataforma/anfitrion/aplicacion.cpp
  plataforma/anfitrion/ventanas.cpp
  plataforma/anfitrion/complemento.cpp)
set_target_properties(anfitrion PROPERTIES OUTPUT_NAME Vadro.anfitrion)
target_include_directories(anfitrion PUBLIC ${CMAKE_SOURCE_DIR})
tarvo_usa_wx(anfitrion)

# The boundary to the host: files under Tarvo/ include from plataforma/ only the host's interfaces.
if(TARVO_PRUEBAS)
  add_test(NAME limite_anfitrion COMMAND sh ${CMAKE_SOURCE_DIR}/scripts/limiteAnfitrion.sh ${CMAKE_SOURCE_DIR})
endif()
