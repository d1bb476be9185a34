# What the scripts of a stored audit share: the example with the audit `informacion` (its text as it
# stands escaped in the project file) written to auditoria.vadro in a fresh `carpeta`, opened with its
# audit, saved beside as guardado.vadro, that opened and saved as guardado2.vadro, exit code 0 each.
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
