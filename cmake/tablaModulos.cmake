# The one table of deliverables: every shared library the build must produce, by module path (the name
# of its target). The configure step fails when one of them is not declared, or when a declared module is
# missing here.
set(TARVO_TABLA_MODULOS
  # The plug-in's own modules.
  Tarvo.arranque
  Tarvo.estadoComun
  Tarvo.listados
  Tarvo.models
  Tarvo.moduloXML.verificaEsquema
  Tarvo.repartoMeses
  Tarvo.rotulosIdioma
  Tarvo.tablasBase
  Tarvo.tips
  # Libraries.
  Tarvo.librerias.avisos
  Tarvo.librerias.numeros
  Tarvo.librerias.ormLigero.enlaceRemoto
  Tarvo.librerias.ormLigero.models
  Tarvo.librerias.puenteAnfitrion.ISO52016.meteoDatos
  Tarvo.librerias.puenteAnfitrion.ISO52016.metodoMensual
  Tarvo.librerias.puenteAnfitrion.ISO52016.opticaSolar
  Tarvo.librerias.puenteAnfitrion.ISO52016.vinculosAnfitrion
  Tarvo.librerias.puenteAnfitrion.acristalaSombra
  Tarvo.librerias.puenteAnfitrion.caes.auxiliares
  Tarvo.librerias.puenteAnfitrion.caes.controlIdentidad
  Tarvo.librerias.puenteAnfitrion.caes.enlaceRemoto
  Tarvo.librerias.puenteAnfitrion.caes.models
  Tarvo.librerias.puenteAnfitrion.catalogoAnfitrion
  Tarvo.librerias.puenteAnfitrion.horarioLamas
  Tarvo.librerias.puenteAnfitrion.mejoraAislante
  Tarvo.librerias.puenteAnfitrion.models
  Tarvo.librerias.puenteAnfitrion.rentabilidad
  # Section pages, detail panels, bars and dialogs (with the sibling section parts under their module names).
  Tarvo.paneles.avisoSiNo
  Tarvo.paneles.ayudasDetalle
  Tarvo.paneles.consumoEnergetico.barraAcciones
  Tarvo.paneles.consumoEnergetico.vistaDetalle
  Tarvo.paneles.datosGenerales.barraAcciones
  Tarvo.paneles.datosGenerales.vistaDetalle
  Tarvo.paneles.estandaresGestion.barraAcciones
  Tarvo.paneles.estandaresGestion.vistaDetalle
  Tarvo.paneles.franjaTitulo
  Tarvo.paneles.hojaAparatos
  Tarvo.paneles.hojaBalance
  Tarvo.paneles.hojaClima
  Tarvo.paneles.hojaConsumos
  Tarvo.paneles.hojaFlota
  Tarvo.paneles.hojaLuz
  Tarvo.paneles.hojaNormas
  Tarvo.paneles.hojaPortada
  Tarvo.paneles.hojaPropuestas
  Tarvo.paneles.hojaRenovables
  Tarvo.paneles.iluminacion.barraAcciones
  Tarvo.paneles.iluminacion.vistaDetalle
  Tarvo.paneles.instalacionesTermicas.barraAcciones
  Tarvo.paneles.instalacionesTermicas.vistaDetalle
  Tarvo.paneles.medidasMejora.vistaDetalle
  Tarvo.paneles.renovable.barraAcciones
  Tarvo.paneles.renovable.vistaDetalle
  Tarvo.paneles.resumen.vistaDetalle
  Tarvo.paneles.visorFoto
  # Widgets, with the sibling widgets the host provides.
  KitVentanas.dialogoBase
  KitVentanas.tablaEditable
  Tarvo.controlesBase.arbolFoco
  Tarvo.controlesBase.asistenteLlano
  Tarvo.controlesBase.asistentePasos
  Tarvo.controlesBase.barraAvance
  Tarvo.controlesBase.campoDecimal
  Tarvo.controlesBase.campoEntero
  Tarvo.controlesBase.campoTexto
  Tarvo.controlesBase.lienzoBase
  Tarvo.controlesBase.marcoBase
  Tarvo.controlesBase.rotuloFijo
  Tarvo.controlesBase.selectorLista
  Tarvo.controlesBase.tablaEditable
  Tarvo.piezasComunes.mandosAsistente
  Tarvo.piezasComunes.rotuloAsistente
  # The stand-in host program's libraries.
  anfitrion
  Vadro.aplicacion
  Vadro.auditoriaXML
  Vadro.documento
  Vadro.envolvente
  Vadro.secciones.aparatosFlota
  Vadro.secciones.hojaSencilla
)
