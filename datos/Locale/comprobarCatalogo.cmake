# Checks that a catalogue holds every message id that the plug-in's code and the stand-in host's pass to `_`
# (or to the summary's cached `traducido`, which calls `_` once per text, or to the host's `rotuloAnfitrion`),
# and every text marked with `N_` where it is written to reach one of those later through a variable. The Spanish one (IDIOMA es, the default) may leave a
# translation empty, since the id is the Spanish text; any other language needs a translation of each id,
# neither empty nor fuzzy.
# cmake -DFUENTES=<source tree> -DSALIDA=<folder for the template> -DXGETTEXT=... -DMSGCMP=... [-DIDIOMA=ca]
#       -P <this file>
if(NOT IDIOMA)
  set(IDIOMA es)
endif()
set(catalogo datos/Locale/${IDIOMA}/LC_MESSAGES/Tarvo.po)
file(GLOB_RECURSE codigo RELATIVE ${FUENTES} ${FUENTES}/Tarvo/*.cpp ${FUENTES}/Tarvo/*.h ${FUENTES}/plataforma/*.cpp
     ${FUENTES}/plataforma/*.h)
list(SORT codigo)
file(MAKE_DIRECTORY ${SALIDA})
set(plantilla ${SALIDA}/Tarvo.pot)
file(REMOVE ${plantilla})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
          ${XGETTEXT} --language=C++ --from-code=UTF-8 -k -k_ -ktraducido -kN_ -krotuloAnfitrion --force-po --no-location
          -o ${plantilla} ${codigo}
  WORKING_DIRECTORY ${FUENTES}
  RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "xgettext failed (${resultado})")
endif()
if(IDIOMA STREQUAL "es")
  set(sinTraducir --use-untranslated)
  set(falta "lacks message ids used in Tarvo/ or plataforma/ (listed above); add them")
else()
  set(sinTraducir)
  set(falta "lacks message ids used in Tarvo/ or plataforma/ or leaves them untranslated (listed above); translate them")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${MSGCMP} ${sinTraducir} ${FUENTES}/${catalogo} ${plantilla}
  RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "The catalogue ${catalogo} ${falta} (see ${plantilla}).")
endif()
