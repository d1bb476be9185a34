// The host bridge: the project open in VADRO3, its installations, improvement sets and extra-information
// records, presented as object-model objects (module Tarvo.librerias.puenteAnfitrion.models).
//
// Every bridge object is an orm::Model with its own register `objects` (meta().objects(): get, filter,
// all) and an ordered attribute table read and written by name: an attribute is absent, present with no
// value (None), or present with a value, exactly as the project file has it. The host's kind of an object
// ("Caldera", "ContribucionEnergetica", "MedidaMejoraAislamiento", …) is nombreClase(), taken from the file;
// the object-model class names are fixed: Proyecto, Instalacion, InformacionExtra, ConjuntoMedidaMejora
// (and the helper classes below), told apart from the audit's classes by this module path.
//
// The bridge's lists are read and never changed in place, so what is the same is held once: a set whose
// installations are just the host project's, in order, holds the host's own list (its improved project too),
// an improved project with the host's contributions holds the host's list of them, and an envelope element
// that a set copies as it is is one object for every set.
//
// The plug-in's back links are plain attributes set by name and kept in memory only; the bridge never uses
// these names itself: proyectoTarvo, propietarioAhorro, intermediario (host project), instalacionTermicaTarvo
// (installation), medidaMejoraTarvo, actuacion (set).
//
//   namespace puente = Tarvo::librerias::puenteAnfitrion::models;
//   puente::Proyecto::resetTodosObjetos();
//   auto p = puente::Proyecto::crear();                 // empty: no instalaciones, conjuntos, informacionExtra
//   p->importarDeAplicacionVadroCasoBase();             // from anfitrion::application()'s open document
//   p->importarDeVadroConjuntos();
//   for (auto& i : p->listaDe<puente::Instalacion>("instalaciones"))
//       if (i->nombreClase() == "ContribucionEnergetica") i->getDecimal("energiaGenerada");
//   p->getObjeto("resultados")->getDecimal("enFinalCal_GasNatural");   // a missing name throws
//   auto r = puente::InformacionExtra::crear("Tarvo", texto);
//   r->set("proyecto", p);                              // joins p's informacionExtra list
//   puente::InformacionExtra::meta().objects().get({{"proyecto", p}, {"nombre", "Tarvo"}});
//   r->delete_();                                       // out of the register and of p's list
//   p->exportarAAplicacionVadroInformacionExtra();
//   p->vadro()->actualizarInformacionExtra();
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tarvo/librerias/ormLigero/models.h"
#include "plataforma/anfitrion/aplicacion.h"

namespace Tarvo::librerias::puenteAnfitrion::models {

namespace orm = Tarvo::librerias::ormLigero::models;

inline constexpr const char* kModulo = "Tarvo.librerias.puenteAnfitrion.models";

// What every bridge object shares: the host's kind name.
class ObjetoVadro : public orm::Model {
public:
    // The host kind class name (the file's "clase"); the object-model class name when the file gives none.
    virtual std::string nombreClase() const;
    std::string className() const { return nombreClase(); }
    // Whether both have the same nombreClase() (compared without copying the names where it can).
    bool mismaClaseQue(const ObjetoVadro& otro) const;
    void establecerNombreClase(std::string nombre) { nombreClase_ = std::move(nombre); }

private:
    std::optional<std::string> nombreClase_;
};

class Proyecto;

// A host installation of any kind. Attributes (by name): nombre, tipoInstalacion (one of the 12 kind
// keys), tipo, modoDefinicion, servicioACS/Cal/Ref, combustible (absent for lighting, fans, pumps,
// primary air and towers; "" for ambient), consumoACS/Cal/Ref (kWh per m² of the building and year),
// porcCubierta*, sup*, rendimiento*, copACS/copCal (heat pumps), energiaGenerada/energiaConsumida,
// esSolarTermicaACS, porcACS/Cal/Ref (contributions), potenciaReal, tipoLampara (lighting), consumo (fans,
// pumps); `proyecto` (read-only) is the bridge project it was imported with.
class Instalacion : public ObjetoVadro {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Instalacion> crear(const orm::Nombrados& valores = {});

    std::shared_ptr<Proyecto> proyecto() const { return proyecto_.lock(); }
    void establecerProyecto(const std::shared_ptr<Proyecto>& p) { proyecto_ = p; }

    // Value equality with another host installation: same nombreClase() and the same attributes read from
    // the document, with equal values of equal kinds (back links and the project are left out).
    // An improvement set's list holds the base case's own objects for the installations it does not change
    // ("igualQue", or a set without a list), and its own objects for the others.
    bool igualA(const Instalacion& otra) const;
    // The names read from the document (equality and copies use them).
    const std::vector<std::string>& atributosDocumento() const { return atributosDocumento_; }
    void anotarAtributoDocumento(const std::string& nombre);

private:
    std::weak_ptr<Proyecto> proyecto_;
    std::vector<std::string> atributosDocumento_;
};

// An extra-information record: nombre ("Tarvo" for the audit; other plug-ins' records are kept as they
// are), informacion (the stored text, unchanged byte for byte), proyecto (assignable: the record joins
// that project's informacionExtra list, which becomes a list when it was absent or None).
class InformacionExtra : public ObjetoVadro {
public:
    static orm::Clase& meta();
    // A new registered record with no project. Its informacion shares the given text: copies of the value,
    // and the host's record, hold the same text.
    static std::shared_ptr<InformacionExtra> crear(const std::string& nombre, orm::TextoCompartido informacion);
    static std::shared_ptr<InformacionExtra> crear(const std::string& nombre, std::string informacion);
};

// One improvement set of the host. Attributes: nombre, caracteristicas, otrosDatos, medidas (host measures,
// MedidaVadro; absent only in fixtures), resultados, ahorroEconomicoRealAnual (may be None), instalaciones
// (the case with the set applied), proyectoMejorado (a bridge Proyecto, or None), the whole-building flags
// esMejoraAislamiento, esMejoraHuecos, esMejoraInstalacionesTermicas, hay_cambio_caldera_por_BdC,
// hay_cambios_instalaciones_SolarTermicaACS, hay_cambios_instalaciones_iluminacion, porcentaje_envolvente_rehabilitada,
// potenciaInstaladaIluminacion, get_datos_envolvente_rehabilitados_res080 (a value: [cerramientos, huecos]);
// `proyecto` (read-only) is the host project, the same object as the audit's proyectoInterfazVadro.
class ConjuntoMedidaMejora : public ObjetoVadro {
public:
    static orm::Clase& meta();
    static std::shared_ptr<ConjuntoMedidaMejora> crear(const orm::Nombrados& valores = {});

    std::shared_ptr<Proyecto> proyecto() const { return proyecto_.lock(); }
    void establecerProyecto(const std::shared_ptr<Proyecto>& p) { proyecto_ = p; }

    // What the energy-savings certificates read of the set (also offered as operations by name).
    void convierteEnCasoBase();                                   // changes nothing; logged (registroLlamadas)
    double get_UcasoBase() const;                                 // W/m²K, area-weighted, of the changed opaque elements
    std::string get_UcasoBase_justificacion() const;
    orm::Valor get_UcasoMejorado() const;                         // [U improved (W/m²K), area (m²)]
    std::string get_UcasoMejorado_justificacion() const;
    std::string get_listado_elementos_envolvente_rehabilitados_justificacion() const;
    orm::Valor get_cambios_equipos_ACS();                         // [base list, improved list] of [nombre, clase, tipo]
    orm::Valor get_cambios_equipos_Cal();
    orm::Valor get_cambios_equipos_ACS_Cal();                     // entries of 7 items

    // Filled by the import: the computed members, or the values the file stores under their names. The
    // equipment changes (cambios*) that the file does not store stay no value until one of their getters is
    // first called, which works out those of the three still without a value, in one pass.
    struct Calculos {
        orm::Valor UcasoBase, UcasoBase_justificacion, UcasoMejorado, UcasoMejorado_justificacion,
            listadoRehabilitados_justificacion, cambiosACS, cambiosCal, cambiosACSCal;
    };
    Calculos calculos;
    // What the first getter of the equipment changes runs on `calculos` (the import sets it).
    void aplazarCambiosEquipos(std::function<void(Calculos&)> calculo);

private:
    const Calculos& conCambiosEquipos();
    std::weak_ptr<Proyecto> proyecto_;
    std::function<void(Calculos&)> cambiosPendientes_;
};

// The host project (and, built by the bridge, a set's improved project). Attributes: rutaArchivo (None for
// an unsaved document), nombre, perfilDeUso, superficie (m²), programa, casoValido, estaEnCanarias, HE1,
// provincia, localidad, resultados, instalaciones, conjuntos (absent until importarDeVadroConjuntos()),
// informacionExtra (absent / None / a list, as the document has it), preciosEnergia, datosAdministrativos,
// proyecto (the inner host project, ProyectoVadro), superficieEnvolvente (m²), contribucionesEnergeticas,
// huecos, cerramientos, puentesTermicos, potenciaInstaladaIluminacion (W).
class Proyecto : public ObjetoVadro {
public:
    static orm::Clase& meta();
    // A new, empty, registered project (cheap, no side effects).
    static std::shared_ptr<Proyecto> crear();

    // Empties the registers of every bridge class; objects held elsewhere survive.
    static void resetTodosObjetos();

    // Fills this object from the base case of the application's open document. Throws when no host is
    // running, no document is open, or the application's import failure hook is set.
    void importarDeAplicacionVadroCasoBase();
    // Sets `conjuntos`: one set per set of the document, in order.
    void importarDeVadroConjuntos();
    // Sets `rutaArchivo` to the open document's path again (after the document was saved under a new name).
    void importarRutaArchivoDeAplicacionVadro();
    // Hands this project's extra-information records (register order) to the application as pending and
    // sets `informacionExtra` to that list.
    void exportarAAplicacionVadroInformacionExtra();
    // The stand-in's own, for the audit's opening: the bytes the application's save of its open document
    // would write on one line once this project's extra-information records are handed over, those named
    // `nombre` replaced by one last record whose text takes `informacionEscrita` bytes written as a JSON
    // string; the most a project file may take there; and the longest text the save writes. Counted, no
    // text is made.
    // `sinGuardar`: the host holds extra information handed over since its file was read or saved.
    struct TamanoGuardado {
        std::size_t tamano = 0, maximo = 0, textoMaximo = 0;
        bool sinGuardar = false;
    };
    TamanoGuardado tamanoGuardado(const std::string& nombre, std::size_t informacionEscrita) const;

    // The envelope's mean transmittance K (W/m²K) and its justification text.
    double getCTE2020_HE1_K() const;
    std::string getCTE2020_HE1_K_justificacion() const;

    // The host application object (the plug-in's `vadro`); null when no host is running.
    anfitrion::AplicacionVadro* vadro() const;

    struct Calculos {
        orm::Valor K, K_justificacion;
    };
    Calculos calculos;
};

// Helper classes (each with its own register, emptied by resetTodosObjetos()).

// Results of one case, per m² of floor area and year: the 64 enFinal{G}_{C} (G in ACS, Cal, Ref, Contrib,
// Ilum, Ventiladores, Bombas, TorresRef; C in Biocarburante, BiomasaDens, BiomasaNoDens, Carbon,
// Electricidad, GLP, GasNatural, Gasoil), enFinal, ddaNetaCal/Ref/ACS, ddaBrutaACS/Cal/Ref and
// diccNombresCombustibles (insertion-ordered map).
class Resultados : public ObjetoVadro {
public:
    static orm::Clase& meta();
    static const std::vector<std::string>& grupos();
    static const std::vector<std::string>& combustibles();
};

// Energy prices in € per kWh: precioGasNatural, precioGasoleo, precioElectricidad, precioGLP, precioCarbon,
// precioBiocarburante, precioBiomasaNoDensificada, precioBiomasaDensificada (each may be absent or None).
class PreciosEnergia : public ObjetoVadro {
public:
    static orm::Clase& meta();
};

// A host measure of a set: nombreClase() "MedidaMejoraHueco", "MedidaMejoraAislamiento",
// "MedidaMejoraInstalaciones", "MedidaMejoraPT", …; vidaUtil, inversion and the change flags.
class MedidaVadro : public ObjetoVadro {
public:
    static orm::Clase& meta();
};

// A window: nombre, orientacion, superficie, Uhueco, porcMarco, Uvidrio, Umarco, g (and the file's extras).
class Hueco : public ObjetoVadro {
public:
    static orm::Clase& meta();
};

// A read-only view of an opaque envelope element (nombre, tipo, enContactoCon, superficie, U, …).
class ElementoOpaco : public ObjetoVadro {
public:
    static orm::Clase& meta();
};

// A thermal bridge: nombre, longitud (m), fi (W/mK).
class PuenteTermico : public ObjetoVadro {
public:
    static orm::Clase& meta();
};

// The project's administrative data: nombre, listadoReferenciasCatastrales, nombreVia, numeroVia, escalera,
// planta, puerta, codigoPostal.
class DatosAdministrativos : public ObjetoVadro {
public:
    static orm::Clase& meta();
};

// The inner host project (Proyecto.proyecto): datosIntermediario (absent, None or an object),
// datosGenerales, alturaMediaLibre.
class ProyectoVadro : public ObjetoVadro {
public:
    static orm::Clase& meta();
};

// The intermediary's data and its representative: get_dict_datos() gives the map of the file's values.
class DatosIntermediarioVadro : public ObjetoVadro {
public:
    static orm::Clase& meta();
    orm::Valor get_dict_datos() const;
};

class RepresentanteVadro : public ObjetoVadro {
public:
    static orm::Clase& meta();
    orm::Valor get_dict_datos() const;
};

// Touches every class of the module, so the registry knows them.
void declararModelos();

// Test hooks (never reachable from a document).
struct GanchosPuente {
    std::optional<std::string> falloResetTodosObjetos;    // resetTodosObjetos() throws std::runtime_error
    std::optional<std::string> falloImportarConjuntos;    // importarDeVadroConjuntos() throws
    bool sinMemoriaImportarConjuntos = false;             // importarDeVadroConjuntos() throws std::bad_alloc
};
GanchosPuente& ganchos();
// "resetTodosObjetos", "convierteEnCasoBase:<set name>", in call order.
std::vector<std::string>& registroLlamadas();

}  // namespace Tarvo::librerias::puenteAnfitrion::models
