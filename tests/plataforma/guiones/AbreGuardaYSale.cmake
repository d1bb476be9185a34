# The program itself, scripted: open a copy of the example, save it elsewhere, quit; the saved file is the
# example byte for byte and the exit code is 0.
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
