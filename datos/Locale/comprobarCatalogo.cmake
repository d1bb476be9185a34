# Checks that the Spanish catalogue holds every message id that the plug-in's code passes to `_`.
# cmake -DFUENTES=<source tree> -DSALIDA=<folder for the template> -DXGETTEXT=... -DMSGCMP=... -P <this file>
file(GLOB_RECURSE codigo RELATIVE ${FUENTES} ${FUENTES}/Tarvo/*.cpp ${FUENTES}/Tarvo/*.h)
list(SORT codigo)
file(MAKE_DIRECTORY ${SALIDA})
set(plantilla ${SALIDA}/Tarvo.pot)
file(REMOVE ${plantilla})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
          ${XGETTEXT} --language=C++ --from-code=UTF-8 -k -k_ --force-po --no-location
          -o ${plantilla} ${codigo}
  WORKING_DIRECTORY ${FUENTES}
  RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "xgettext failed (${resultado})")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 ${MSGCMP} --use-untranslated ${FUENTES}/datos/Locale/es/LC_MESSAGES/Tarvo.po ${plantilla}
  RESULT_VARIABLE resultado)
if(NOT resultado EQUAL 0)
  message(FATAL_ERROR "The Spanish catalogue datos/Locale/es/LC_MESSAGES/Tarvo.po lacks message ids used "
                      "in Tarvo/ (listed above); add them (see ${plantilla}).")
endif()
