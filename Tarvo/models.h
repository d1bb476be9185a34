// The records of an audit: the project and the ten kinds of record that belong to it, with their
// fields, labels, defaults, conditional checks, tree icon index and the typing of thermal installations
// and host measures from the host's data. Everything is reached by name through the object model
// (get/set, getDiccErrores, the computed attribute "posicionIcono"); the members below are typed sugar.
//
// The classes are declared on first use of their meta() (labels translated then, choices copied from
// the choice lists then); declararModelos() declares all eleven in their order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tarvo/librerias/ormLigero/models.h"
#include "plataforma/puenteAnfitrion/models.h"

namespace Tarvo::models {

namespace orm = Tarvo::librerias::ormLigero::models;

// The host bridge classes under the names the audit uses for them.
using ProyectoInterfazVadro = Tarvo::librerias::puenteAnfitrion::models::Proyecto;
using InstalacionInterfazVadro = Tarvo::librerias::puenteAnfitrion::models::Instalacion;
using InformacionExtraInterfazVadro = Tarvo::librerias::puenteAnfitrion::models::InformacionExtra;
using ConjuntoMedidaMejoraInterfazVadro = Tarvo::librerias::puenteAnfitrion::models::ConjuntoMedidaMejora;

inline constexpr const char* kModulo = "Tarvo.models";

// The common base of the eleven record classes: the icon index of the record in its page's tree
// (the computed attribute "posicionIcono", which SistemaControl itself does not have).
class Registro : public orm::Model {
public:
    int posicionIcono() const;
};

// The audit project: one per opened audit, linked to the host project (proyectoInterfazVadro, back link
// proyectoTarvo). Its related lists (instalacionesTermicas, otrosEquipos, datosGenerales,
// estandaresGestion, vehiculos, renovables, iluminaciones, medidasMejora, consumos) exist only from the
// first record attached. posicionIcono is always 0.
class Proyecto : public Registro {
public:
    static orm::Clase& meta();
    std::shared_ptr<ProyectoInterfazVadro> proyectoInterfazVadro() const;

    // ---- The project's host exchange, files and savings (declared in models.cpp, in the section
    // ---- "Proyecto: intercambio con el anfitrión"): add their typed members here.

    // Exchange with the host project (Tarvo/modelsProyecto.cpp; each member is also reachable by name).
    // Views onto the host project, computed on every read; without a host project they throw (casoValido
    // answers false).
    orm::Valor perfilDeUso() const;
    orm::Valor superficie() const;                 // m²
    orm::Valor programa() const;
    orm::Valor resultados() const;                 // the host's results object of the base case
    orm::Valor casoValido() const;
    std::string rutaArchivo() const;               // folder of the host project file
    std::string nombreArchivo() const;             // file name without folder and extension
    std::string rutaImagenes() const;              // the audit's images folder beside the file
    std::string nombreXML() const;                 // path of the audit XML file
    // Host installation name -> host installation, for the project's thermal installations in order.
    orm::TablaOrdenada<std::shared_ptr<InstalacionInterfazVadro>> dictInstalaciones() const;
    double numeroHorasEquivalente() const;         // yearly equivalent hours of use
    // Empties the registers of the audit record classes (opening an audit begins with it).
    static void resetearTodasLasClases();
    // Import (first use) and reconciliation by name (later use) with the host project.
    void importarDeInterfazDeVadro();
    void importarInstalacionesDeInterfazDeVadro();
    void importarMejorasDeInterfazVadro();
    void actualizarInstalacionesDeInterfazDeVadro();
    void actualizarMejorasDeInterfazVadro();
    // The whole audit into the host's extra-information record named by the setting `fabricante`.
    void exportarAInterfazVadro();
    void exportarAInterfazVadroInformacionExtra();
    void eliminarInformacionExtra();
    void exportarAAplicacionVadroInformacionExtra();
    // The audit's own records that lack a number the summary's listings take from them (see
    // numeroDeRegistro; the listings count them as no contribution there), each "«name»: field label",
    // list by list and record by record in the project's order.
    std::vector<std::string> registrosSinNumero() const;
    // The fields whose stored number was too large and were read empty when the audit was opened; the
    // next export tells the user of them, with the computed values it stores empty, and forgets them.
    std::vector<orm::CampoNoFinito> numerosDemasiadoGrandes;
};

// A number the summary's listings take from one of the audit's own records: none when the record lacks
// it (no value, or a value that is no number, as a stored file may hold).
std::optional<double> numeroDeRegistro(const orm::Model& registro, const char* campo);

// The adjustment factor of a host installation's consumption: the factorAjuste of the audit's
// InstalacionTermica tied to it (read by numeroDeRegistro, so none when that record lacks it), 1.0 when
// none is tied to it.
std::optional<double> factorAjusteDe(const orm::Objeto& instalacion);

// Base of the records that can carry a building automation and control system: tieneSistema, clase,
// descripcionSistema. Never constructed by itself; its register stays empty.
class SistemaControl : public Registro {
public:
    static orm::Clase& meta();
};

// A thermal installation of the host project (link instalacionInterfazVadro, back link
// instalacionTermicaTarvo) with the twelve kind flags es*.
class InstalacionTermica : public SistemaControl {
public:
    static orm::Clase& meta();
    // Sets the kind flag of the linked host installation's tipoInstalacion (for lighting, may copy its
    // tipoLampara into tipoIluminacion). Sets flags to true only.
    void tipoInstalacion();
};

class OtroEquipo : public SistemaControl {
public:
    static orm::Clase& meta();
};

class DatosGenerales : public SistemaControl {
public:
    static orm::Clase& meta();
};

class EstandaresGestion : public SistemaControl {
public:
    static orm::Clase& meta();
};

class Vehiculo : public Registro {
public:
    static orm::Clase& meta();
};

class Renovable : public Registro {
public:
    static orm::Clase& meta();
};

class Iluminacion : public Registro {
public:
    static orm::Clase& meta();
};

// An improvement measure: a host measure (esMedidaVadro, link medidaMejoraInterfazVadro to a host set,
// back link medidaMejoraTarvo) or one the auditor adds.
class MedidaMejora : public Registro {
public:
    static orm::Clase& meta();
    // A host measure's type from the kind of the first measure of its set: "Medida de mejora del
    // VADRO3" for the four host measure kinds; otherwise, or for a set without measures, tipo stays.
    // Throws when no set is linked.
    void tipoMedida();

    // ---- The measure's savings (declared in models.cpp, section "MedidaMejora: ahorros"): add their
    // ---- typed members here.

    // Savings of a host measure (Tarvo/modelsProyecto.cpp; each member is also reachable by name).
    orm::Valor resultados() const;                 // the host set's results object
    double energiaAhorradaConFactor() const;       // energiaAhorrada × factorAjuste
    double ahorroEconomicoAnual() const;           // the set's ahorroEconomicoRealAnual × factorAjuste
    // Carrier key -> final energy saved per m² (base case minus with the set), carriers that take part.
    orm::TablaOrdenada<double> ahorroFuentesEnergeticas() const;
    // Writes fuenteEnergiaAhorrada, energiaAhorrada, incrementoConsumo, fuenteOtraEnergia and
    // incrementaConsumoOtraFuente from the host results.
    void getAhorroEnergetico();
    // One record per installation name of the base case or of the set: consumption before and after the
    // measure per service and the share saved (a new list on every call).
    std::vector<orm::Tabla> listadoInstalaciones() const;
    // What the installation records of the measures of one listing share: the base case's installations by
    // name, taken once, and each distinct record, computed once (a record depends only on the set's and the
    // base case's installation, the set's demand ratios and its host project). Holds no more than the
    // listing's life: the records are not refreshed when the project changes.
    class MemoriaListado {
    public:
        MemoriaListado();
        ~MemoriaListado();
        MemoriaListado(const MemoriaListado&) = delete;
        MemoriaListado& operator=(const MemoriaListado&) = delete;
        struct Datos;
        std::unique_ptr<Datos> datos;
    };
    // The records of listadoInstalaciones(), in its order, each handed to `visitar`; a record that another
    // measure of the same `memoria` already had is the same object (its address tells it apart). Each host
    // installation's name is read once for the `memoria`.
    void recorrerInstalaciones(MemoriaListado& memoria, const std::function<void(const orm::Tabla&)>& visitar) const;
    // The same, each record with its number in the `memoria`: 0, 1, 2… in the order the records were first made.
    void recorrerInstalaciones(MemoriaListado& memoria,
                               const std::function<void(const orm::Tabla&, std::size_t numero)>& visitar) const;
    // Adds the members above by name to the measure's class `c` (done on the first use of the project's
    // exchange; safe to call from the class's own declaration, and more than once).
    static void declararAhorrosPorNombre(orm::Clase& c);
};

class Consumo : public Registro {
public:
    static orm::Clase& meta();
};

// Declares the eleven classes in their order (Proyecto, SistemaControl, InstalacionTermica, OtroEquipo,
// DatosGenerales, EstandaresGestion, Vehiculo, Renovable, Iluminacion, MedidaMejora, Consumo), so the
// registry knows every class a stored audit may name.
void declararModelos();

}  // namespace Tarvo::models
