#!/usr/bin/env python3
"""Derives the small test variants of the example project (ejemplos/almendros12.vadro) into this folder.

    python3 tests/datos/variantes.py
"""
import copy
import json
import pathlib

aqui = pathlib.Path(__file__).resolve().parent
ejemplo = json.loads((aqui.parent.parent / "ejemplos" / "almendros12.vadro").read_text(encoding="utf-8"))


def escribir(nombre, doc):
    texto = json.dumps(doc, ensure_ascii=False, indent=2) + "\n"
    (aqui / nombre).write_text(texto, encoding="utf-8")


def variante(cambio):
    doc = copy.deepcopy(ejemplo)
    cambio(doc)
    return doc


def sin_informacion_extra(d):  # B: the key is absent
    del d["informacionExtra"]


def solo_registro_ajeno(d):  # C: another plug-in's record only
    d["informacionExtra"] = [{"nombre": "OtroComplemento", "informacion": "{\"version\": 3, \"notas\": \"sin auditoría\"}"}]


def auditoria_ilegible(d):  # D: the stored audit is not JSON
    d["informacionExtra"] = [{"nombre": "Tarvo", "informacion": "{\"className\": \"Proyecto\", \"nombre\": "}]


def anfitrion_cambiado(d):  # E: one installation renamed, one removed, one set removed, one set added
    inst = d["instalaciones"]
    inst[1]["nombre"] = "Equipos split renovados"
    del inst[6]
    d["conjuntos"][1]["instalaciones"] = [e for e in d["conjuntos"][1]["instalaciones"]
                                          if e.get("igualQue") not in ("Equipos split de las viviendas", "Extractores de las cocinas")]
    del d["conjuntos"][0]
    nuevo = copy.deepcopy(d["conjuntos"][0])
    nuevo["nombre"] = "Renovación del alumbrado común con LED"
    nuevo["medidas"] = [{"clase": "MedidaMejoraInstalaciones", "vidaUtil": 15.0, "inversion": 3200.0,
                         "hay_cambios_instalacionesTermicas_o_iluminacion": True, "hay_cambio_caldera_por_BdC": False,
                         "hay_cambios_instalaciones_SolarTermicaACS": False, "hay_cambios_instalaciones_iluminacion": True}]
    nuevo["instalaciones"] = [{"basadaEn": e["nombre"], "tipoLampara": "LED", "potenciaReal": e["potenciaReal"] * 0.4}
                              if e["clase"] == "InstalacionIluminacion" else {"igualQue": e["nombre"]} for e in inst]
    d["conjuntos"].append(nuevo)


def duplicados(d):  # G: two host installations named alike
    d["instalaciones"][7]["nombre"] = d["instalaciones"][6]["nombre"]
    d["conjuntos"][1]["instalaciones"] = d["conjuntos"][1]["instalaciones"][:7]


def conjunto_vacio(d):  # H: a set without measures
    d["conjuntos"][0]["medidas"] = []


def terciario(d):  # I: a tertiary building
    d["proyecto"]["programa"] = "Terciario"
    d["proyecto"]["perfilDeUso"] = "Intensidad media - 12h"
    d["instalaciones"][5]["tipoLampara"] = ""


def demanda_cero(d):  # K: no cooling demand in the base case
    d["resultados"]["ddaNetaRef"] = 0.0


for nombre, cambio in [("B_sinInformacionExtra", sin_informacion_extra), ("C_registroAjeno", solo_registro_ajeno),
                       ("D_auditoriaIlegible", auditoria_ilegible), ("E_anfitrionCambiado", anfitrion_cambiado),
                       ("G_duplicados", duplicados), ("H_conjuntoVacio", conjunto_vacio), ("I_terciario", terciario),
                       ("K_demandaCero", demanda_cero)]:
    escribir(nombre + ".vadro", variante(cambio))
