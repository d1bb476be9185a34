/*
 * Fills one Listados object with the choice lists and mapping tables and hands out read-only
 * references to its parts. In the lists the stored key is a fixed literal, while the label beside
 * it goes through the wxWidgets translation macro at the moment the row is made. construirListados
 * does that work from small row helpers, and listados() keeps a single result for the whole
 * process, which the named accessors at the end read. The first call to listados() or to an
 * accessor therefore builds every table and fixes the language of all labels, so the translation
 * catalogue must be loaded before it.
 */
#include "Tarvo/listados.h"

#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::listados {
namespace {

// The caller passes the key as a bare literal and the label already translated, because the macro
// runs before f is entered. Keeping the two arguments apart lets a label be reworded or translated
// without touching the key that records hold. The label is turned into UTF-8 here, the encoding
// that rotulo() expects when it converts back.
Fila f(const char* clave, const wxString& etiqueta) { return Fila{clave, etiqueta.utf8_string()}; }

// Rows of a come first, then those of b, and a key present in both would appear twice, since
// nothing is filtered. Both inputs are left unchanged, and the result shares no rows with them.
Listado unir(const Listado& a, const Listado& b) {
    Listado r(a);
    r.insert(r.end(), b.begin(), b.end());
    return r;
}

// The eleven lamp types; each call translates its labels anew, so every list that holds them has its
// own rows.
Listado lamparas() {
    // Key and label normally carry the same text, but "LED" is shown as "LED Spot (puntual,
    // bombilla)". Code that compares types must use the key, never the visible text.
    return {
        f("Incandescente", _("Incandescente")),
        f("Incandescentes halógenas", _("Incandescentes halógenas")),
        f("Fluorescencia lineal de 26 mm", _("Fluorescencia lineal de 26 mm")),
        f("Fluorescencia lineal de 16 mm", _("Fluorescencia lineal de 16 mm")),
        f("Fluorescencia compacta", _("Fluorescencia compacta")),
        f("Sodio Blanco", _("Sodio Blanco")),
        f("Vapor de Mercurio", _("Vapor de Mercurio")),
        f("Halogenuros metálicos", _("Halogenuros metálicos")),
        f("Inducción", _("Inducción")),
        f("LED", _("LED Spot (puntual, bombilla)")),
        f("LED Tube (lineal)", _("LED Tube (lineal)")),
    };
}

// The types of the auditor's own measures, translated anew on each call.
Listado mejorasPropias() {
    // These four rows end three of the measure lists built below, so a row added here reaches all
    // three.
    return {
        f("Movilidad", _("Movilidad")),
        f("Otra iluminación", _("Otra iluminación")),
        f("Otras renovables", _("Otras renovables")),
        f("Sistema de control", _("Sistema de control")),
    };
}

}  // namespace

// The result has one entry per row in row order, so index i in it is also position i in the list.
// Labels are dropped, and an empty list gives an empty vector.
std::vector<std::string> claves(const Listado& listado) {
    std::vector<std::string> r;
    r.reserve(listado.size());
    for (const Fila& fila : listado) r.push_back(fila.clave);
    return r;
}

// Walks the lists in argument order and keeps repeated keys, so an index in the result matches no
// single list once the first one is passed. Each pointer is dereferenced without a check and must
// point to a live list.
std::vector<std::string> claves(std::initializer_list<const Listado*> listados) {
    std::vector<std::string> r;
    for (const Listado* l : listados)
        for (const Fila& fila : *l) r.push_back(fila.clave);
    return r;
}

// Compares the stored key, not the label, and returns the first match. In listadoTipoEnergia,
// "Gasoil-A" gives 1, whereas "Gasóleo-A", which is only that row's label, gives nothing. The
// optional keeps a match at position 0 distinct from no match, so callers should test has_value()
// or compare with nullopt, not test the number itself.
std::optional<std::size_t> posicion(const Listado& listado, const std::string& clave) {
    for (std::size_t i = 0; i < listado.size(); ++i)
        if (listado[i].clave == clave) return i;
    return std::nullopt;
}

// Tables are filled from top to bottom in a local object, and some later ones copy earlier ones,
// so the order of the assignments matters. Each call translates again and returns an independent
// object, unlike listados().
Listados construirListados() {
    Listados l;
    // The integer keys run against the usual truth values: 0 is yes and 1 is no. Converting a
    // stored key straight to bool would invert the answer.
    l.listadoSiNo = {{0, _("Sí").utf8_string()}, {1, _("No").utf8_string()}};
    // One extra row goes ahead of the lamps, so positions here are one higher than in
    // listaTipoEquipo: "LED" is at 10 here and at 9 there. Exchange keys between the two lists,
    // not indexes.
    l.listaTipoEquipoIluminacion = unir({Fila{"", ""}}, lamparas());
    // Several keys differ from what the user reads: "Gasoil-A", "Biomasa/Renovable" and
    // "BiomasaDens" have other labels. Changing a key to match its label would stop posicion()
    // from finding values stored under the old spelling.
    l.listadoTipoEnergia = {
        f("Gas Natural", _("Gas Natural")),
        f("Gasoil-A", _("Gasóleo-A")),
        f("Gasóleo-C", _("Gasóleo-C")),
        f("Electricidad", _("Electricidad")),
        f("GLP", _("GLP")),
        f("Carbón", _("Carbón")),
        f("Biocarburante", _("Biocarburante")),
        f("Biomasa/Renovable", _("Biomasa no densificada")),
        f("BiomasaDens", _("Biomasa densificada (pelets)")),
        f("Electricidad + Gasolina", _("Electricidad + Gasolina")),
        f("Gasolina", _("Gasolina")),
        f("GLP + Gasolina", _("GLP + Gasolina")),
        f("Gas Natural + Gasolina", _("Gas Natural + Gasolina")),
    };
    // The key is the whole phrase, not its leading letter, so looking up "A" alone finds nothing.
    l.listadoSistemaControlInstalacionesTermicas = {
        f("A (BAC con alta eficiencia energética)", _("A (BAC con alta eficiencia energética)")),
        f("B (BAC avanzado)", _("B (BAC avanzado)")),
        f("C (BAC estándar)", _("C (BAC estándar)")),
        f("D (BAC con baja eficiencia energética)", _("D (BAC con baja eficiencia energética)")),
    };
    // The first-level names used in dictMapeoCategoria below are keys of this list, so renaming a
    // key here means changing it there too.
    l.listadoCategoriaOtrosEquipos = {
        f("Otros sistemas de clima y ACS", _("Otros sistemas de clima y ACS")),
        f("Sistemas y equipos", _("Sistemas y equipos")),
        f("Procesos propios del edificio", _("Procesos propios del edificio")),
        f("Puntos de carga", _("Puntos de carga")),
    };
    l.listadoCategoria2ClimaACS = {
        f("Equipo de ACS", _("Equipo de ACS")),
        f("Equipo de sólo calefacción", _("Equipo de sólo calefacción")),
        f("Equipo de sólo refrigeración", _("Equipo de sólo refrigeración")),
        f("Equipo de calefacción y refrigeración", _("Equipo de calefacción y refrigeración")),
        f("Equipo mixto de calefacción y ACS", _("Equipo mixto de calefacción y ACS")),
        f("Equipo mixto de calefacción, refrigeración y ACS", _("Equipo mixto de calefacción, refrigeración y ACS")),
        f("Equipo de ventilación", _("Equipo de ventilación")),
        f("Equipos de aire primario", _("Equipos de aire primario")),
        f("Equipos de bombeo", _("Equipos de bombeo")),
        f("Torres de refrigeración", _("Torres de refrigeración")),
    };
    // Second-level values in dictMapeoCategoria, such as "Equipos TIC" and "Equipos eléctricos",
    // must match keys of this list exactly.
    l.listadoCategoria2SistemasEquipos = {
        f("Sistema eléctrico", _("Sistema eléctrico")),
        f("Equipos eléctricos", _("Equipos eléctricos")),
        f("Equipos TIC", _("Equipos TIC")),
        f("Cámaras frigoríficas", _("Cámaras frigoríficas")),
        f("Sistema térmico", _("Sistema térmico")),
    };
    l.listadoCategoria3SistemaElectrico = {
        f("Transformadores del sistema de alimentación", _("Transformadores del sistema de alimentación")),
        f("Sistema de alimentación Ininterrumpida (SAI)", _("Sistema de alimentación Ininterrumpida (SAI)")),
        f("Otros sistemas eléctricos", _("Otros sistemas eléctricos")),
    };
    // Third-level values in dictMapeoCategoria come from this list, accents included: its older
    // key "Electrodomesticos" leads to "Electrodomésticos" here.
    l.listadoCategoria3EquipoElectrico = {
        f("Máquinas expenedoras", _("Máquinas expenedoras")),
        f("Equipos elevadores y montacargas", _("Equipos elevadores y montacargas")),
        f("Electrodomésticos", _("Electrodomésticos")),
        f("Equipos de tratamiento de agua", _("Equipos de tratamiento de agua")),
        f("Otros equipos eléctricos", _("Otros equipos eléctricos")),
    };
    l.listadoCategoria3TIC = {
        f("Impresoras", _("Impresoras")),
        f("Ordenadores", _("Ordenadores")),
        f("Servidores (CPD)", _("Servidores (CPD)")),
        f("Otros equipos TIC", _("Otros equipos TIC")),
    };
    l.listadoCategoria3Termicos = {
        f("Gasodomesticos", _("Gasodomesticos")),
        f("Otros sistemas térmicos", _("Otros sistemas térmicos")),
    };
    l.listadoConsumoAnualOtrosEquipos = {
        f("Conocido", _("Conocido")),
        f("Estimado por horas de", _("Estimado por horas de")),
        f("Estimado por calendario", _("Estimado por calendario")),
    };
    l.listadoModoObtencionOtrosEquipos = {
        f("Conocido", _("Conocido")),
        f("Estimado", _("Estimado")),
    };
    l.listadoClaseVehiculo = {
        f("Motocicleta", _("Motocicleta")),
        f("Coche", _("Coche")),
        f("Furgoneta", _("Furgoneta")),
        f("Otro", _("Otro")),
    };
    l.listadoTipoVehiculo = {
        f("Electricidad", _("Electricidad")),
        f("Híbrido", _("Híbrido")),
        f("MCI", _("MCI")),
    };
    // The fuel keys in this list and the next two also occur in listadoTipoEnergia with identical
    // spelling, so a vehicle's fuel can be looked up there as well.
    l.listadoTiposElectricidad = {f("Electricidad", _("Electricidad"))};
    l.listadoTiposHidrido = {f("Electricidad + Gasolina", _("Electricidad + Gasolina"))};
    l.listadoTiposMCI = {
        f("Gasolina", _("Gasolina")),
        f("Gasoil-A", _("Gasóleo-A")),
        f("GLP + Gasolina", _("GLP + Gasolina")),
        f("Gas Natural + Gasolina", _("Gas Natural + Gasolina")),
    };
    // Must follow the three assignments above, because unir copies their rows as they stand at
    // this point; a row added to one of them later would not show up here. The order is
    // electricity, hybrid, then combustion: 1 + 1 + 4 = 6 rows, with "Gasolina" at position 2.
    l.listadoTipos = unir(unir(l.listadoTiposElectricidad, l.listadoTiposHidrido), l.listadoTiposMCI);
    l.listadoTipoEnergiaRenovable = {
        f("Electricidad", _("Electricidad")),
        f("Térmica", _("Térmica")),
    };
    // Some keys here and in tablaZona2 have two spaces after each comma. Matching is exact, so
    // tidying the spacing would break lookups of stored values, and the same text inside the macro
    // is what the translation catalogue is searched for.
    l.tablaZona1 = {
        f("Administrativo en general", _("Administrativo en general")),
        f("Salas de diagnóstico", _("Salas de diagnóstico")),
        f("Pabellones de exposición o ferias", _("Pabellones de exposición o ferias")),
        f("Aulas y laboratorios", _("Aulas y laboratorios")),
        f("Habitaciones de hospital", _("Habitaciones de hospital")),
        f("Zonas comunes", _("Zonas comunes")),
        f("Almacenes,  archivos,  salas técnicas y cocinas", _("Almacenes,  archivos,  salas técnicas y cocinas")),
        f("Espacios deportivos", _("Espacios deportivos")),
        f("Otros", _("Otros")),
    };
    // "Administrativo en general", "Zonas comunes" and "Otros" are keys in both zone tables, so a
    // zone key alone does not tell which table it was chosen from.
    l.tablaZona2 = {
        f("Administrativo en general", _("Administrativo en general")),
        f("Estaciones de transporte", _("Estaciones de transporte")),
        f("Supermercados,  hipermercados y grandes almacenes", _("Supermercados,  hipermercados y grandes almacenes")),
        f("Bibliotecas,  museos y galerías de arte", _("Bibliotecas,  museos y galerías de arte")),
        f("Zonas comunes en edificios residenciales", _("Zonas comunes en edificios residenciales")),
        f("Centros comerciales (excluidas tiendas)", _("Centros comerciales (excluidas tiendas)")),
        f("Hostelería y restauración", _("Hostelería y restauración")),
        f("Religioso en general", _("Religioso en general")),
        f("Auditorios,  salas de actos,  usos múltiples,  convenciones,  espectáculos...",
          _("Auditorios,  salas de actos,  usos múltiples,  convenciones,  espectáculos...")),
        f("Tiendas y pequeño comercio", _("Tiendas y pequeño comercio")),
        f("Zonas comunes", _("Zonas comunes")),
        f("Habitaciones de hoteles,  hostales...", _("Habitaciones de hoteles,  hostales...")),
        f("Otros", _("Otros")),
    };
    // The first key has no space before the parenthesis and is not the plain "Conocido" of the
    // other equipment lists, so a test for one will not match the other.
    l.listadoOpcionesIluminacion = {
        f("Conocido(ensayado/justificado)", _("Conocido(ensayado/justificado)")),
        f("Estimado", _("Estimado")),
    };
    // A second call gives this list its own copy of the lamp rows, without the extra first row of
    // listaTipoEquipoIluminacion.
    l.listaTipoEquipo = lamparas();
    l.listaTipo = {
        f("Exterior", _("Exterior")),
        f("Ornamental", _("Ornamental")),
        f("Parking interior", _("Parking interior")),
        f("Alumbrado de emergencia", _("Alumbrado de emergencia")),
        f("Iluminación deportiva", _("Iluminación deportiva")),
        f("Otros", _("Otros")),
    };
    // The four measure lists overlap but start differently, so one key sits at different
    // positions: "Movilidad" is at 0 in listadoMejoras, 1 in listadoMejorasOtrosEquipos and 2 in
    // listadoMejorasCompleto.
    l.listadoMejorasVADRO = {f("Medida de mejora del VADRO3", _("Medida de mejora del VADRO3"))};
    l.listadoMejoras = mejorasPropias();
    l.listadoMejorasOtrosEquipos = unir({f("Otros equipos", _("Otros equipos"))}, mejorasPropias());
    l.listadoMejorasCompleto = unir({f("Medida de mejora del VADRO3", _("Medida de mejora del VADRO3")),
                                      f("Otros equipos", _("Otros equipos"))},
                                     mejorasPropias());

    // In this table the key is fixed and the value is a translated label. The values change with
    // the language, so they must not be stored or compared as if they were list keys.
    l.dictTipologia.poner("ACS", _("Equipo de ACS").utf8_string());
    l.dictTipologia.poner("calefaccion", _("Equipo de sólo calefacción").utf8_string());
    l.dictTipologia.poner("refrigeracion", _("Equipo de sólo refrigeración").utf8_string());
    l.dictTipologia.poner("mixto2", _("Equipo de calefacción y ACS").utf8_string());
    l.dictTipologia.poner("climatizacion", _("Equipo mixto de calefacción y refrigeración").utf8_string());
    l.dictTipologia.poner("mixto3", _("Equipo mixto de calefacción, refrigeración y ACS").utf8_string());
    l.dictTipologia.poner("iluminacion", _("Equipos de iluminación").utf8_string());
    l.dictTipologia.poner("ventiladores", _("Equipo de ventilación").utf8_string());
    l.dictTipologia.poner("ventilacion", _("Equipos de aire primario").utf8_string());
    l.dictTipologia.poner("bombas", _("Equipos de bombeo").utf8_string());
    l.dictTipologia.poner("torresRefrigeracion", _("Torres de refrigeración").utf8_string());
    l.dictTipologia.poner("renovable", _("Medioambiente").utf8_string());

    // Here the translation is on the key side: the entries wrapped in the macro are found by their
    // text in the language active at build time, and the values are untranslated keys of
    // listadoMejorasCompleto. The reference matters, since a copy would be filled and then
    // discarded.
    auto& m = l.dictMedidasMejora;
    m.poner(_("Iluminación").utf8_string(), "Otra iluminación");
    m.poner(_("Sistemas climatización").utf8_string(), "Otras renovables");
    m.poner(_("ACS").utf8_string(), "Sistema de control");
    m.poner(_("Integración de renovables").utf8_string(), "Otras renovables");
    // This entry and the five after it map a current type's label to its own key, so a type that
    // is already current passes through the lookup like an older one.
    m.poner(_("Medida de mejora del VADRO3").utf8_string(), "Medida de mejora del VADRO3");
    m.poner(_("Movilidad").utf8_string(), "Movilidad");
    m.poner(_("Otra iluminación").utf8_string(), "Otra iluminación");
    m.poner(_("Otras renovables").utf8_string(), "Otras renovables");
    m.poner(_("Sistema de control").utf8_string(), "Sistema de control");
    m.poner(_("Otros equipos").utf8_string(), "Otros equipos");
    // This entry and the seven after it name the same older categories, in the same order, as
    // dictMapeoCategoria. This table gives the measure type and that one the category levels, so a
    // category added to one normally belongs in the other.
    m.poner(_("Ofimatica").utf8_string(), "Otros equipos");
    m.poner(_("Electrodomesticos").utf8_string(), "Otros equipos");
    m.poner(_("Equipos de tratamiento de agua").utf8_string(), "Otros equipos");
    m.poner(_("Aparatos elevadores y montacargas").utf8_string(), "Otros equipos");
    m.poner(_("Procesos propios del edificio").utf8_string(), "Otros equipos");
    m.poner(_("Consumo base").utf8_string(), "Otros equipos");
    m.poner(_("Aparcamiento").utf8_string(), "Otros equipos");
    m.poner(_("Máquinas expendedoras").utf8_string(), "Otros equipos");
    // The Catalan forms are plain literals, so they resolve whatever language is active. If the
    // catalogue already produced the same text for an entry above, poner overwrites that entry's
    // value in place instead of adding a second one, so both must map to the same type.
    m.poner("Altres equips", "Otros equipos");
    // The Catalan lighting type: "Iluminación" is no measure type, so a measure corrected to it could
    // never validate; it maps to the type its Spanish form maps to.
    m.poner("Il·luminació", "Otra iluminación");
    m.poner("Integració de renovables", "Otras renovables");
    m.poner("Mesura de millora del VADRO3", "Medida de mejora del VADRO3");
    m.poner("Sistemes climatització", "Otras renovables");
    m.poner("Mobilitat", "Movilidad");
    m.poner("Altres renovables", "Otras renovables");

    // Neither keys nor values are translated here, so lookups do not depend on the language. The
    // three strings fill categoria1, categoria2 and categoria3 in that order. "Electrodomesticos",
    // for example, leads to position 1 of listadoCategoriaOtrosEquipos, position 1 of
    // listadoCategoria2SistemasEquipos and position 2 of listadoCategoria3EquipoElectrico.
    auto& c = l.dictMapeoCategoria;
    c.poner("Ofimatica", {"Sistemas y equipos", "Equipos TIC", ""});
    c.poner("Electrodomesticos", {"Sistemas y equipos", "Equipos eléctricos", "Electrodomésticos"});
    c.poner("Equipos de tratamiento de agua",
            {"Sistemas y equipos", "Equipos eléctricos", "Equipos de tratamiento de agua"});
    c.poner("Aparatos elevadores y montacargas",
            {"Sistemas y equipos", "Equipos eléctricos", "Equipos elevadores y montacargas"});
    c.poner("Procesos propios del edificio", {"Procesos propios del edificio", "", ""});
    c.poner("Consumo base", {"", "", ""});
    c.poner("Aparcamiento", {"Puntos de carga", "", ""});
    c.poner("Máquinas expendedoras", {"Sistemas y equipos", "", ""});
    return l;
}

// Changing the language after the first call does not alter these tables; a fresh translation
// needs a direct call to construirListados().
const Listados& listados() {
    // The language guarantees that a local static is initialised once even when threads race for
    // it. construirListados must not call listados() or any accessor below, because re-entering
    // this initialisation is undefined behaviour; that is why it reads its own local object when
    // one list builds on another.
    static const Listados l = construirListados();
    return l;
}

// Each accessor returns a reference into the shared object, so callers may keep it while the
// program runs without copying. Calling one from the initialiser of a global object would build
// the tables before main has had a chance to load a catalogue.
const ListadoEntero& listadoSiNo() { return listados().listadoSiNo; }
const Listado& listaTipoEquipoIluminacion() { return listados().listaTipoEquipoIluminacion; }
const Listado& listadoTipoEnergia() { return listados().listadoTipoEnergia; }
const Listado& listadoSistemaControlInstalacionesTermicas() {
    return listados().listadoSistemaControlInstalacionesTermicas;
}
const Listado& listadoCategoriaOtrosEquipos() { return listados().listadoCategoriaOtrosEquipos; }
const Listado& listadoCategoria2ClimaACS() { return listados().listadoCategoria2ClimaACS; }
const Listado& listadoCategoria2SistemasEquipos() { return listados().listadoCategoria2SistemasEquipos; }
const Listado& listadoCategoria3SistemaElectrico() { return listados().listadoCategoria3SistemaElectrico; }
const Listado& listadoCategoria3EquipoElectrico() { return listados().listadoCategoria3EquipoElectrico; }
const Listado& listadoCategoria3TIC() { return listados().listadoCategoria3TIC; }
const Listado& listadoCategoria3Termicos() { return listados().listadoCategoria3Termicos; }
const Listado& listadoConsumoAnualOtrosEquipos() { return listados().listadoConsumoAnualOtrosEquipos; }
const Listado& listadoModoObtencionOtrosEquipos() { return listados().listadoModoObtencionOtrosEquipos; }
const Listado& listadoClaseVehiculo() { return listados().listadoClaseVehiculo; }
const Listado& listadoTipoVehiculo() { return listados().listadoTipoVehiculo; }
const Listado& listadoTiposElectricidad() { return listados().listadoTiposElectricidad; }
const Listado& listadoTiposHidrido() { return listados().listadoTiposHidrido; }
const Listado& listadoTiposMCI() { return listados().listadoTiposMCI; }
const Listado& listadoTipos() { return listados().listadoTipos; }
const Listado& listadoTipoEnergiaRenovable() { return listados().listadoTipoEnergiaRenovable; }
const Listado& tablaZona1() { return listados().tablaZona1; }
const Listado& tablaZona2() { return listados().tablaZona2; }
const Listado& listadoOpcionesIluminacion() { return listados().listadoOpcionesIluminacion; }
const Listado& listaTipoEquipo() { return listados().listaTipoEquipo; }
const Listado& listaTipo() { return listados().listaTipo; }
const Listado& listadoMejorasVADRO() { return listados().listadoMejorasVADRO; }
const Listado& listadoMejoras() { return listados().listadoMejoras; }
const Listado& listadoMejorasOtrosEquipos() { return listados().listadoMejorasOtrosEquipos; }
const Listado& listadoMejorasCompleto() { return listados().listadoMejorasCompleto; }
// Pointers obtained with buscar() from these dictionaries stay valid, because the shared object is
// const and no later insertion can move its entries.
const Diccionario<std::string>& dictTipologia() { return listados().dictTipologia; }
const Diccionario<std::string>& dictMedidasMejora() { return listados().dictMedidasMejora; }
const Diccionario<Categorias>& dictMapeoCategoria() { return listados().dictMapeoCategoria; }

}  // namespace Tarvo::listados
