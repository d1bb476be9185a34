# Whole numbers beyond 64 bits under keys the host does not read keep their digits: open a project that
# holds two, save it beside, open the saved copy and save that again; each save is its input byte for byte.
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
