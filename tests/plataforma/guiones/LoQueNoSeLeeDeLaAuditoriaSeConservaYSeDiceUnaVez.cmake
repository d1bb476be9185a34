# A stored audit with a record in another list of the project, a record under an unknown key, two copies
# of a cut-off record and a number too large: opened, saved beside, reopened and saved again. The record
# goes to its own list, the others are kept aside each in a record of its own, told once; the lost
# number is logged and told at the first save.
include("${CMAKE_CURRENT_LIST_DIR}/auditoriaDosVeces.cmake")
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
