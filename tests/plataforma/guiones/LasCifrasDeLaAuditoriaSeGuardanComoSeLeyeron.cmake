# A stored audit with whole numbers beyond 64 bits and numbers too large for a double under keys the audit
# does not read, bare and nested, and three elements of a list of records that are numbers: opened, saved
# beside, reopened and saved again. The keys keep their digits, each element is kept aside as it was
# written, the user is told once, and the second save is the first byte for byte.
include("${CMAKE_CURRENT_LIST_DIR}/auditoriaDosVeces.cmake")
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
