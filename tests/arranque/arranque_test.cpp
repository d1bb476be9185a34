// Opening the audit on the stand-in host: first-use import, restore and correction of the stored audit,
// reconciliation by name, export and reopen, and the stored audit that cannot be read.
#include "Tarvo/arranque.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>

#include <unistd.h>

#include <wx/defs.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/models.h"
#include "Tarvo/tablasBase.h"
#include "arranque/anfitrionPrueba.h"
#include "plataforma/anfitrion/complemento.h"

namespace ar = Tarvo::arranque;
namespace avisos = Tarvo::librerias::avisos;
namespace m = Tarvo::models;
namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
using orm::Valor;
using pruebaArranque::cadena;
using pruebaArranque::caldera;
using pruebaArranque::conjunto;
using pruebaArranque::instalacion;

namespace {

// Each opening puts a new project in vg.proyecto, so the helpers below read it at the call and do
// not keep it.
auto& vg = Tarvo::estadoComun::vg;

// The names in list order. A list that the project lacks gives the same empty result as one
// without records.
std::vector<std::string> nombres(const char* lista) {
    std::vector<std::string> r;
    if (!vg.proyecto->tieneAtributo(lista)) return r;
    for (const Valor& v : *vg.proyecto->getLista(lista)) r.push_back(v.comoObjeto()->getTexto("nombre"));
    return r;
}

// Finds the first record with exactly this name, so "A" and "a" are different; null when there is
// none, which a test must rule out before it follows the pointer if the record may be missing.
template <class T>
std::shared_ptr<T> registro(const char* lista, const std::string& nombre) {
    for (const auto& r : vg.proyecto->listaDe<T>(lista))
        if (r->getTexto("nombre") == nombre) return r;
    return nullptr;
}

// The opening's notice of records that lack a number the summary's listings need.
const std::string kSinNumero = "Estos registros de la auditoría no tienen un dato que usa el resumen; los listados los "
                               "cuentan sin aportación donde les falta";

const std::string kResultados = R"({"enFinalCal_GasNatural": 80.0, "enFinalACS_GasNatural": 10.0, "ddaNetaCal": 68.0, "ddaNetaRef": 9.0})";
// Against the base results and with the 100 m² of the default project, gas falls by 80 + 10 = 90
// per m², which is 9000 in all, and electricity rises from nothing to 20 + 3 = 23 per m², which is
// 2300. The net demands are equal in both.
const std::string kResultadosBdC = R"({"enFinalCal_Electricidad": 20.0, "enFinalACS_Electricidad": 3.0, "ddaNetaCal": 68.0, "ddaNetaRef": 9.0})";

// Each test gets a new fixture, and with it a new host and document folder. Message boxes are
// answered by a function that stores their text, so a test can check what the user would read and
// nothing waits for a click.
class Arranque : public testing::Test {
protected:
    // A host with installations A (boiler) and B (lighting) and the set "BdC".
    pruebaArranque::Partes partes(const std::string& informacionExtra = "null") {
        pruebaArranque::Partes p;
        p.instalaciones = "[" + caldera("A") + ", " + instalacion("InstalacionIluminacion", "B", "iluminacion", "\"potenciaReal\": 250.0, \"tipoLampara\": \"LED\"") + "]";
        p.resultados = kResultados;
        p.conjuntos = "[" + conjunto("BdC", "", kResultadosBdC) + "]";
        p.informacionExtra = informacionExtra;
        return p;
    }
    // Exports the open audit, saves the document and opens it again, as the host does.
    void exportarYReabrir() {
        // The export only changes the document in memory; the save and the second opening make
        // sure that what a test reads afterwards has come back from the file.
        vg.proyecto->exportarAInterfazVadro();
        h.app.guardar(h.app.documento()->rutaArchivo().value());
        h.app.abrir(h.app.documento()->rutaArchivo().value());
        ar::inicializarProyecto();
    }
    void SetUp() override {
        avisos::establecerRespondedorAviso([this](const avisos::PeticionAviso& p) {
            mostrados.push_back(p.texto);
            return wxOK;
        });
    }
    // The responder captures this fixture, so it is removed before the fixture is destroyed.
    void TearDown() override { avisos::establecerRespondedorAviso(nullptr); }
    pruebaArranque::Anfitrion h;
    std::vector<std::string> mostrados;   // the texts of the message boxes shown
};

// The entries are called through the registered table, as the host does, and hayProyecto must
// follow the shared project: false after the host's constructor has cleared it, true after an
// opening.
TEST_F(Arranque, ElModuloRegistraSusEntradasAlCargarse) {
    const anfitrion::ArranqueComplemento* e = anfitrion::arranque();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->inicializarProyecto && e->inicializarPaneles && e->hayProyecto && e->exportarAInterfazVadro);
    EXPECT_FALSE(e->hayProyecto());
    h.abrir(pruebaArranque::documento(partes()));
    e->inicializarProyecto();
    EXPECT_TRUE(e->hayProyecto());
}

// The default parts write the extra information as null, which counts as a first use:
// installations and sets are imported with no stored audit to compare them with.
TEST_F(Arranque, PrimerUsoImportaInstalacionesYConjuntos) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    ASSERT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"A", "B"}));
    auto a = registro<m::InstalacionTermica>("instalacionesTermicas", "A");
    EXPECT_EQ(a->get("existeEnVadro"), Valor(true));
    EXPECT_EQ(a->get("esMixto2"), Valor(true));
    // The link goes both ways: the bridge's installation must point back at the audit's record.
    EXPECT_EQ(a->getObjeto("instalacionInterfazVadro")->getObjeto("instalacionTermicaTarvo"), a);
    EXPECT_EQ(registro<m::InstalacionTermica>("instalacionesTermicas", "B")->get("esIluminacion"), Valor(true));

    auto bdc = registro<m::MedidaMejora>("medidasMejora", "BdC");
    ASSERT_TRUE(bdc);
    EXPECT_EQ(bdc->get("esMedidaVadro"), Valor(true));
    EXPECT_EQ(bdc->get("vidaUtil"), Valor(20.0));
    // The cost is the `inversion` of the set's measure.
    EXPECT_EQ(bdc->get("coste"), Valor(9000.0));
    EXPECT_EQ(bdc->get("tipo"), Valor("Medida de mejora del VADRO3"));
    EXPECT_EQ(bdc->get("caracteristicas"), Valor("Características de BdC")) << "copied on first use too";
    EXPECT_EQ(bdc->get("otrosDatos"), Valor("Otros"));
    EXPECT_EQ(bdc->get("fuenteEnergiaAhorrada"), Valor("GasNatural"));
    // Base minus set for gas: (80 + 10) × 100 m² = 9000. The electricity below is the set's new
    // use, (20 + 3) × 100 = 2300.
    EXPECT_EQ(bdc->get("energiaAhorrada"), Valor(9000.0));
    EXPECT_EQ(bdc->get("fuenteOtraEnergia"), Valor("Electricidad"));
    EXPECT_EQ(bdc->get("incrementoConsumo"), Valor(2300.0));
    // Both names come from the project file: "casa.vadro" gives the folder "casa" and the XML
    // "casaAuditoriaTarvo.xml" beside it.
    EXPECT_TRUE(std::filesystem::is_directory(h.carpeta / "casa"));
    EXPECT_EQ(vg.proyecto->get("nombreXML"), Valor((h.carpeta / "casaAuditoriaTarvo.xml").string()));
}

// An empty text leaves the key out of the document, unlike the null of the test before; both must
// be taken as a first use.
TEST_F(Arranque, SinInformacionExtraEsPrimerUso) {
    h.abrir(pruebaArranque::documento(partes("")));
    ar::inicializarProyecto();
    EXPECT_FALSE(vg.proyecto->proyectoInterfazVadro()->tieneAtributo("informacionExtra"));
    EXPECT_EQ(registro<m::MedidaMejora>("medidasMejora", "BdC")->get("caracteristicas"), Valor("Características de BdC"));
}

// An auditor's measure "Y" is saved first, and then a set of the same name appears in the host.
// The update must turn the existing record into the host's and not add a second "Y".
TEST_F(Arranque, UnaMedidaPropiaConElNombreDeUnConjuntoPasaASerDelAnfitrion) {
    h.abrir(pruebaArranque::documento(partes("[]")));
    ar::inicializarProyecto();
    auto propia = orm::crear<m::MedidaMejora>({{"nombre", "Y"}, {"tipo", "Otra iluminación"}});
    propia->set("proyecto", Valor(vg.proyecto));
    exportarYReabrir();
    auto y = registro<m::MedidaMejora>("medidasMejora", "Y");
    ASSERT_TRUE(y);
    // The host has no set "Y" yet, so after the reopening the measure is still the auditor's.
    EXPECT_EQ(y->get("esMedidaVadro"), Valor(false));
    // The set is built directly on the bridge. It needs one measure, because the life and the
    // investment are taken from there and a set without measures makes the import fail.
    auto conjuntoY = puente::ConjuntoMedidaMejora::crear(
        {{"nombre", "Y"}, {"caracteristicas", "del conjunto"}, {"otrosDatos", ""},
         {"medidas", Valor::lista({Valor(orm::crear<puente::MedidaVadro>({{"vidaUtil", 10.0}, {"inversion", 5.0}}))})},
         {"resultados", vg.proyecto->resultados()}});
    vg.proyecto->proyectoInterfazVadro()->getLista("conjuntos")->push_back(Valor(conjuntoY));
    vg.proyecto->actualizarMejorasDeInterfazVadro();
    // The same object `y` is checked, which shows that the record was changed in place, with its
    // fields now taken from the set.
    EXPECT_EQ(y->get("esMedidaVadro"), Valor(true));
    EXPECT_EQ(y->get("caracteristicas"), Valor("del conjunto"));
    EXPECT_EQ(y->getObjeto("medidaMejoraInterfazVadro"), conjuntoY);
    EXPECT_EQ(nombres("medidasMejora"), (std::vector<std::string>{"Y", "BdC"})) << "restored own measures come first";
}

// Here the list of extra information exists but holds no record of the audit. The result must
// match a first use, characteristics included.
TEST_F(Arranque, SinRegistroDeLaAuditoriaSeReconcilia) {
    h.abrir(pruebaArranque::documento(partes("[]")));
    ar::inicializarProyecto();
    EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(registro<m::MedidaMejora>("medidasMejora", "BdC")->get("caracteristicas"), Valor("Características de BdC"));
}

// Puts one record of many classes into the audit, edits two that came from the host, and checks
// that all of them return from the saved file.
TEST_F(Arranque, ExportarYReabrirRestauraCadaClaseDeRegistro) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    auto p = vg.proyecto;
    // Setting "proyecto" is what places the new record in the project's list for its class;
    // creating it alone would leave it out of the export.
    auto hijo = [&](orm::Clase& c, orm::Nombrados valores) {
        auto r = c.crear(valores);
        r->set("proyecto", Valor(p));
        return r;
    };
    hijo(m::OtroEquipo::meta(), {{"nombre", "Nevera"}, {"categoria", "Sistemas y equipos"}, {"consumoTotal", 300.0}});
    hijo(m::DatosGenerales::meta(), {{"codigoIdentificador", "ED-1"}, {"antecedentes", "Bloque de 1978 ñ"}});
    hijo(m::EstandaresGestion::meta(), {{"nombre", "ISO"}, {"checkISO50001", true}});
    hijo(m::Vehiculo::meta(), {{"nombre", "Furgoneta"}, {"unidades", 2}});
    hijo(m::Renovable::meta(), {{"nombre", "Eólica"}});
    hijo(m::Iluminacion::meta(), {{"nombre", "Garaje"}, {"superficie", 200.0}});
    hijo(m::MedidaMejora::meta(), {{"nombre", "Propia"}, {"tipo", "Otra iluminación"}, {"energiaAhorrada", 50.0}});
    hijo(m::Consumo::meta(), {{"nombre", "Gas 2024"}, {"consumoEnero", 120.5}});
    // Installations and measures of the host are imported again at each opening, so the auditor's
    // values on them survive only if the stored record is matched by name.
    registro<m::InstalacionTermica>("instalacionesTermicas", "A")->set("factorAjuste", 0.9);
    registro<m::MedidaMejora>("medidasMejora", "BdC")->set("factorAjuste", 0.7);

    exportarYReabrir();
    // A different object shows that the checks below look at the reopened audit and not at the
    // records created above.
    ASSERT_NE(vg.proyecto, p);
    ASSERT_EQ(h.informacionExtra().size(), 1u);
    EXPECT_EQ(h.informacionExtra()[0].first, "Tarvo");
    // One export hands the extra information to the application once.
    EXPECT_EQ(h.app.llamadasActualizarInformacionExtra, 1);
    EXPECT_EQ(nombres("otrosEquipos"), std::vector<std::string>{"Nevera"});
    EXPECT_EQ(nombres("estandaresGestion"), std::vector<std::string>{"ISO"});
    EXPECT_EQ(nombres("vehiculos"), std::vector<std::string>{"Furgoneta"});
    EXPECT_EQ(nombres("renovables"), std::vector<std::string>{"Eólica"});
    EXPECT_EQ(nombres("iluminaciones"), std::vector<std::string>{"Garaje"});
    EXPECT_EQ(nombres("consumos"), std::vector<std::string>{"Gas 2024"});
    // "Propia" was added after "BdC" but comes first: a reopening puts the auditor's own records
    // before the host's.
    EXPECT_EQ(nombres("medidasMejora"), (std::vector<std::string>{"Propia", "BdC"}));
    EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"A", "B"}));
    auto datos = vg.proyecto->listaDe<m::DatosGenerales>("datosGenerales");
    ASSERT_EQ(datos.size(), 1u);
    EXPECT_EQ(datos[0]->get("antecedentes"), Valor("Bloque de 1978 ñ"));
    EXPECT_TRUE(datos[0]->getDiccErrores().empty()) << "no stale twin from the previous opening";
    // Records of the former opening must have left the class's registry, or this one would meet
    // its own earlier copy there as a duplicate.
    EXPECT_EQ(m::DatosGenerales::meta().objects().all()->size(), 1u);
    EXPECT_EQ(registro<m::Consumo>("consumos", "Gas 2024")->get("consumoEnero"), Valor(120.5));
    EXPECT_EQ(registro<m::Vehiculo>("vehiculos", "Furgoneta")->get("unidades"), Valor(2));
    EXPECT_EQ(registro<m::EstandaresGestion>("estandaresGestion", "ISO")->get("checkISO50001"), Valor(true));

    auto a = registro<m::InstalacionTermica>("instalacionesTermicas", "A");
    EXPECT_EQ(a->get("factorAjuste"), Valor(0.9));
    EXPECT_TRUE(a->getObjeto("instalacionInterfazVadro")) << "relinked by name";
    auto bdc = registro<m::MedidaMejora>("medidasMejora", "BdC");
    EXPECT_EQ(bdc->get("factorAjuste"), Valor(0.7));
    EXPECT_EQ(bdc->get("caracteristicas"), Valor("Características de BdC"));
    EXPECT_EQ(bdc->getObjeto("medidaMejoraInterfazVadro")->getObjeto("medidaMejoraTarvo"), bdc);
    EXPECT_EQ(registro<m::MedidaMejora>("medidasMejora", "Propia")->get("energiaAhorrada"), Valor(50.0));
}

// The stored audit's numbers are read from their text: one that a fast parse reads a unit off in the last
// place comes back exactly.
TEST_F(Arranque, LosDecimalesGuardadosVuelvenExactos) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    const double limite = 1.2345678901234568e-300;
    vg.proyecto->set("decimalLimite", limite);
    exportarYReabrir();
    // Compared without a tolerance, since the value to tell apart differs just in the last place.
    EXPECT_EQ(vg.proyecto->get("decimalLimite"), Valor(limite));
}

// The second export must replace the first one's record. The vehicle created between them shows
// that the text kept is the later one.
TEST_F(Arranque, DosExportacionesDejanUnSoloRegistro) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    vg.proyecto->exportarAInterfazVadro();
    orm::crear<m::Vehiculo>({{"nombre", "Moto"}})->set("proyecto", Valor(vg.proyecto));
    vg.proyecto->exportarAInterfazVadro();
    auto info = h.informacionExtra();
    ASSERT_EQ(info.size(), 1u);
    EXPECT_NE(info[0].second.find("Moto"), std::string::npos);
    EXPECT_EQ(puente::InformacionExtra::meta().objects().filter({{"nombre", "Tarvo"}})->size(), 1u);
}

// The export has to serialize the audit before it removes the old record; in the other order a
// failure would leave the document without any audit.
TEST_F(Arranque, UnaSerializacionFallidaNoBorraElRegistroGuardado) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    vg.proyecto->exportarAInterfazVadro();
    auto guardado = puente::InformacionExtra::meta().objects().get({{"nombre", "Tarvo"}});
    const Valor texto = guardado->get("informacion");
    // A plain object in a list is not a record that can be serialized, which makes the export
    // throw.
    vg.proyecto->set("rotos", Valor::lista({Valor(std::make_shared<orm::Objeto>())}));
    EXPECT_THROW(vg.proyecto->exportarAInterfazVadro(), orm::ErrorModelo);
    auto sigue = puente::InformacionExtra::meta().objects().get({{"nombre", "Tarvo"}});
    // The same object, not an equal one: the stored record was neither deleted nor made again.
    EXPECT_EQ(sigue, guardado);
    EXPECT_EQ(sigue->get("informacion"), texto);
}

// A project without a host project can be serialized and its record is created, but linking that
// record to the missing host project throws. The record is therefore found by name, with no
// project set.
TEST_F(Arranque, ExportarSinProyectoAnfitrionFallaAlEntregar) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    auto suelto = orm::crear<m::Proyecto>();
    EXPECT_THROW(suelto->exportarAInterfazVadro(), orm::ErrorAtributo);
    auto r = puente::InformacionExtra::meta().objects().get({{"nombre", "Tarvo"}});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->get("proyecto").esNada());
}

// The stored audit of a host with installations A, B and sets S1, S2, with own records between them.
std::string auditoriaGuardada() {
    // Records are stored as JSON texts inside the lists of the project's JSON, so a name is
    // escaped here once and again when the whole record is wrapped by cadena below.
    auto inst = [](const std::string& n, bool host) {
        return "{\"className\": \"InstalacionTermica\", \"classModuleName\": \"Tarvo.models\", \"nombre\": " + cadena(n) +
               ", \"existeEnVadro\": " + (host ? "true" : "false") + ", \"factorAjuste\": 0.5}";
    };
    auto med = [](const std::string& n, bool host, const std::string& tipo) {
        return "{\"className\": \"MedidaMejora\", \"classModuleName\": \"Tarvo.models\", \"nombre\": " + cadena(n) +
               ", \"esMedidaVadro\": " + (host ? "true" : "false") + ", \"tipo\": " + cadena(tipo) +
               ", \"energiaAhorrada\": 11.0, \"fuenteEnergiaAhorrada\": \"GLP\"}";
    };
    // The categories are values the opening converts: a later test expects "Sistemas y equipos",
    // "Equipos TIC" and an empty third one.
    std::string otro = R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models", "nombre": "PC", "categoria": "Ofimatica", "categoria2": "x", "categoria3": "y", "consumoTotal": 120.0})";
    // The host's records and the auditor's are mixed on purpose of order: A, Propia, B, a and S1,
    // Mia, S2, Otra. The "a" differs from "A" only in case, and must be dropped because the host
    // has no such name.
    std::string doc = "{\"className\": \"Proyecto\", \"classModuleName\": \"Tarvo.models\", \"instalacionesTermicas\": [" +
                      cadena(inst("A", true)) + ", " + cadena(inst("Propia", false)) + ", " + cadena(inst("B", true)) + ", " +
                      cadena(inst("a", true)) + "], \"medidasMejora\": [" + cadena(med("S1", true, "Medida de mejora del VADRO3")) +
                      ", " + cadena(med("Mia", false, "Iluminación")) + ", " + cadena(med("S2", true, "Medida de mejora del VADRO3")) +
                      ", " + cadena(med("Otra", false, "Sin tabla")) + "], \"otrosEquipos\": [" + cadena(otro) + "]}";
    return doc;
}

// Opens stored audits on a host that has changed since they were saved. For installations the
// stored A, Propia, B, a becomes Propia, A, C: the auditor's record goes first, A is matched by
// name, B and a are dropped, and C is added at the end. Measures follow the same steps with S1 and
// S3.
class Reconciliacion : public Arranque {
protected:
    // The host now has A, C (B renamed) and the sets S1, S3 (S2 renamed).
    void abrirCon(const std::string& informacion) { abrirConRegistros({informacion}); }
    // The same host with one record "Tarvo" per text given.
    void abrirConRegistros(const std::vector<std::string>& informaciones) {
        pruebaArranque::Partes p;
        p.instalaciones = "[" + caldera("A") + ", " + caldera("C") + "]";
        p.resultados = kResultados;
        p.conjuntos = "[" + conjunto("S1", "", kResultadosBdC) + ", " + conjunto("S3", "", kResultadosBdC) + "]";
        p.informacionExtra = "[";
        // Each record ends in a comma, which is valid because the other add-in's record closes the
        // list. That last record also shows that the audit leaves what belongs to others alone.
        for (const std::string& i : informaciones) p.informacionExtra += "{\"nombre\": \"Tarvo\", \"informacion\": " + cadena(i) + "}, ";
        p.informacionExtra += "{\"nombre\": \"OtroComplemento\", \"informacion\": \"x\"}]";
        h.abrir(pruebaArranque::documento(p));
        ar::inicializarProyecto();
    }
    // What the opening of auditoriaGuardada() gives.
    void esperarAuditoriaGuardada() {
        EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"Propia", "A", "C"}));
        EXPECT_EQ(nombres("medidasMejora"), (std::vector<std::string>{"Mia", "Otra", "S1", "S3"}));
        EXPECT_EQ(nombres("otrosEquipos"), std::vector<std::string>{"PC"});
    }
    // The host's extra-information records of the audit kept aside, (nombre, informacion) in order.
    std::vector<std::pair<std::string, std::string>> apartados() const {
        std::vector<std::pair<std::string, std::string>> r;
        // Matched by the beginning of the name, so that the numbered ones, such as
        // "Tarvo.ilegible.2", are found as well.
        for (const auto& e : h.informacionExtra())
            if (e.first.rfind("Tarvo.ilegible", 0) == 0) r.push_back(e);
        return r;
    }
};

TEST_F(Reconciliacion, PorNombreConAltasBajasYRenombradas) {
    abrirCon(auditoriaGuardada());
    EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"Propia", "A", "C"}));
    auto a = registro<m::InstalacionTermica>("instalacionesTermicas", "A");
    EXPECT_EQ(a->get("factorAjuste"), Valor(0.5));
    EXPECT_TRUE(a->getObjeto("instalacionInterfazVadro"));
    EXPECT_EQ(registro<m::InstalacionTermica>("instalacionesTermicas", "C")->get("existeEnVadro"), Valor(true));
    EXPECT_EQ(nombres("medidasMejora"), (std::vector<std::string>{"Mia", "Otra", "S1", "S3"}));
    auto s1 = registro<m::MedidaMejora>("medidasMejora", "S1");
    // The stored source was GLP. A measure tied to a set gets its savings from the set's results,
    // while the auditor's "Mia" keeps its stored 11.
    EXPECT_EQ(s1->get("fuenteEnergiaAhorrada"), Valor("GasNatural")) << "savings recomputed from the set";
    EXPECT_TRUE(s1->getObjeto("medidaMejoraInterfazVadro"));
    auto mia = registro<m::MedidaMejora>("medidasMejora", "Mia");
    // The stored type "Iluminación" is converted to a current one; "Sin tabla", checked below, has
    // no conversion and stays as it was.
    EXPECT_EQ(mia->get("tipo"), Valor("Otra iluminación"));
    EXPECT_EQ(mia->get("energiaAhorrada"), Valor(11.0));
    EXPECT_EQ(registro<m::MedidaMejora>("medidasMejora", "Otra")->get("tipo"), Valor("Sin tabla"));
    auto pc = registro<m::OtroEquipo>("otrosEquipos", "PC");
    EXPECT_EQ(pc->get("categoria"), Valor("Sistemas y equipos"));
    EXPECT_EQ(pc->get("categoria2"), Valor("Equipos TIC"));
    EXPECT_EQ(pc->get("categoria3"), Valor(""));
}

// Calls the correction directly on a parsed document. An audit is opened first because the
// correction needs the host's present names to decide which records stay.
TEST_F(Reconciliacion, CorrigeDiccionarioOrdenaPropiasPrimero) {
    abrirCon(auditoriaGuardada());
    rapidjson::Document d;
    // A is flagged as the host's but no set has that name, so it goes; B is the auditor's; S3 is
    // the host's and still exists. The flags of the last two are numbers, which must work like
    // true and false.
    const std::string texto = R"({"medidasMejora": [)" + cadena(R"({"nombre": "A", "esMedidaVadro": true})") + ", " +
                              cadena(R"({"nombre": "B", "esMedidaVadro": 0})") + ", " +
                              cadena(R"({"nombre": "S3", "esMedidaVadro": 1})") + R"(], "otro": 1})";
    d.Parse(texto.c_str());
    ASSERT_FALSE(d.HasParseError());
    ar::corrigeDiccionario(d);
    // A missing list of installations is added as an empty one, so that later steps find it.
    ASSERT_TRUE(d.HasMember("instalacionesTermicas"));
    ASSERT_TRUE(d["instalacionesTermicas"].IsArray());
    EXPECT_TRUE(d["instalacionesTermicas"].Empty());
    ASSERT_EQ(d["medidasMejora"].Size(), 2u);
    // The texts are compared letter by letter: corrected lists are reordered and filtered, but
    // their records are not written anew.
    EXPECT_EQ(std::string(d["medidasMejora"][0].GetString()), R"({"nombre": "B", "esMedidaVadro": 0})");
    EXPECT_EQ(std::string(d["medidasMejora"][1].GetString()), R"({"nombre": "S3", "esMedidaVadro": 1})");
    EXPECT_EQ(d["otro"].GetInt(), 1);

    rapidjson::Document sinBandera;
    // Without the flag nobody can tell whose the measure is, so the correction throws instead of
    // choosing.
    const std::string sinFlag = R"({"medidasMejora": [)" + cadena(R"({"nombre": "A"})") + "]}";
    sinBandera.Parse(sinFlag.c_str());
    EXPECT_THROW(ar::corrigeDiccionario(sinBandera), std::exception);
    rapidjson::Document lista;
    // The root must be an object.
    lista.Parse("[1]");
    EXPECT_THROW(ar::corrigeDiccionario(lista), std::exception);
}

// The correction says whether it changed the document: an audit already in its corrected form (the
// auditor's entries first, then the host's that the host still has) is left as it was read.
TEST_F(Reconciliacion, CorrigeDiccionarioDiceSiCambiaElDocumento) {
    abrirCon(auditoriaGuardada());
    auto inst = [](const std::string& n, bool host) {
        return cadena(R"({"className": "InstalacionTermica", "classModuleName": "Tarvo.models", "nombre": )" + cadena(n) +
                      ", \"existeEnVadro\": " + (host ? "true" : "false") + "}");
    };
    auto med = [](const std::string& n, bool host) {
        return cadena(R"({"className": "MedidaMejora", "classModuleName": "Tarvo.models", "nombre": )" + cadena(n) +
                      ", \"esMedidaVadro\": " + (host ? "true" : "false") + "}");
    };
    // For the measures an empty text leaves the list out and "-" writes it empty. The two must be
    // told apart, because adding a missing list is a change and keeping an empty one is not.
    auto doc = [](const std::string& instalaciones, const std::string& medidas, const std::string& otros = "") {
        std::string d = "{\"instalacionesTermicas\": [" + instalaciones + "]";
        if (!medidas.empty()) d += ", \"medidasMejora\": [" + (medidas == "-" ? std::string() : medidas) + "]";
        return d + ", \"otrosEquipos\": [" + otros + "]}";
    };
    const std::pair<std::string, bool> casos[] = {
        {doc(inst("Propia", false) + ", " + inst("A", true) + ", " + inst("C", true), med("Mia", false) + ", " + med("S3", true)), false},
        {doc("", "-"), false},
        {doc(inst("A", true) + ", " + inst("Propia", false), "-"), true},             // the host's first
        {doc(inst("Propia", false) + ", " + inst("B", true), "-"), true},             // one the host no longer has
        {doc(inst("A", true), "-", med("S1", true)), true},                            // a measure among the equipment
        {doc(inst("A", true), ""), true},                                              // no list of measures
    };
    for (const auto& [texto, cambia] : casos) {
        SCOPED_TRACE(texto);
        rapidjson::Document d;
        d.Parse(texto.c_str());
        ASSERT_FALSE(d.HasParseError());
        // Starts at the opposite of the expected answer, so a correction that never writes the
        // flag fails the case.
        bool cambiado = !cambia;
        ar::corrigeDiccionario(d, &cambiado);
        EXPECT_EQ(cambiado, cambia);
    }
}

// The text is cut short, so the whole audit is unreadable. The project opens as if there were
// none, and the text is kept under another name so that the next export does not overwrite it.
TEST_F(Reconciliacion, AuditoriaIlegibleSeAbreSinEllaYSeConserva) {
    const std::string roto = "{\"className\": \"Proyecto\", \"instalacionesTermicas\": [";
    abrirCon(roto);
    EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"A", "C"})) << "reconciled into the empty project";
    EXPECT_EQ(registro<m::MedidaMejora>("medidasMejora", "S1")->get("caracteristicas"), Valor("Características de S1"));
    ASSERT_EQ(h.registro.size(), 1u);
    EXPECT_EQ(h.registro[0].nivel, anfitrion::Nivel::aviso);
    EXPECT_NE(h.registro[0].mensaje.find("Tarvo.ilegible"), std::string::npos);
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0].rfind("La auditoría guardada no se ha podido leer y se abre sin ella", 0), 0u) << mostrados[0];
    EXPECT_NE(mostrados[0].find("«Tarvo.ilegible»"), std::string::npos) << mostrados[0];

    vg.proyecto->exportarAInterfazVadro();
    // The export writes the new audit after the others: the other add-in's record first, then the
    // one kept aside, then "Tarvo".
    auto info = h.informacionExtra();
    ASSERT_EQ(info.size(), 3u);
    EXPECT_EQ(info[0].first, "OtroComplemento");
    // The broken text must come back letter for letter.
    EXPECT_EQ(info[1], (std::pair<std::string, std::string>{"Tarvo.ilegible", roto}));
    EXPECT_EQ(info[2].first, "Tarvo");

    // After this reopening the main record is readable, so the older one kept aside must cause
    // neither a second copy nor another notice.
    h.app.guardar(h.app.documento()->rutaArchivo().value());
    h.app.abrir(h.app.documento()->rutaArchivo().value());
    ar::inicializarProyecto();
    EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(h.registro.size(), 1u) << "the readable audit is kept no second time";
    EXPECT_EQ(mostrados.size(), 1u);
}

// List items that are not texts cannot hold records. They are kept as their JSON, "1" and "[2]",
// the first under the plain name and the next with the suffix ".2"; the log has a line for each,
// the user one box for both.
TEST_F(Reconciliacion, ElementosQueNoSonTextosSeConservanAparteUnoAUno) {
    abrirCon(R"({"className": "Proyecto", "classModuleName": "Tarvo.models", "medidasMejora": [1, [2]]})");
    EXPECT_EQ(nombres("medidasMejora"), (std::vector<std::string>{"S1", "S3"}));
    EXPECT_EQ(h.registro.size(), 2u);
    vg.proyecto->exportarAInterfazVadro();
    EXPECT_EQ(apartados(), (std::vector<std::pair<std::string, std::string>>{{"Tarvo.ilegible", "1"}, {"Tarvo.ilegible.2", "[2]"}}));
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0].rfind("2 registros de la auditoría no se han podido leer y se conservan aparte.", 0), 0u) << mostrados[0];
}

// The stored audit of auditoriaGuardada() with one record that cannot be read put in a list.
struct CasoIlegible {
    // Names the case in the failure trace.
    const char* nombre;
    // Key of the list that receives the record; it must be one that auditoriaGuardada fills, since
    // the insertion adds a comma next to an existing item.
    const char* lista;
    bool alPrincipio;   // first of its list, else last
    std::string registro;
};

// Works on the text of the audit, so that a record that no builder would produce can be put in it.
std::string conRegistro(const CasoIlegible& c) {
    std::string doc = auditoriaGuardada();
    const std::string clave = std::string("\"") + c.lista + "\": [";
    std::size_t donde = doc.find(clave) + clave.size();
    // The first closing bracket after the key ends the list, which holds because the stored
    // records contain no brackets of their own.
    if (!c.alPrincipio) donde = doc.find(']', donde);
    doc.insert(donde, c.alPrincipio ? cadena(c.registro) + ", " : ", " + cadena(c.registro));
    return doc;
}

// Places one unreadable record at a time among good ones. The others must load as usual, and the
// bad one must be kept aside with its exact text, told in one box and one log line, and not told
// again after saving.
TEST_F(Reconciliacion, UnRegistroIlegibleSeConservaAparteSeAvisaUnaVezYNoSePierdeAlGuardar) {
    const std::string puente = R"("classModuleName": "Tarvo.librerias.puenteAnfitrion.models")";
    // The records are refused for different reasons: a class that does not exist, a text cut
    // short, a link to some other project, classes of the bridge, a whole audit inside a list, a
    // repeated key and half of a surrogate pair.
    const CasoIlegible casos[] = {
        {"clase desconocida, la primera", "medidasMejora", true,
         R"({"className": "MedidaRara", "classModuleName": "Tarvo.models", "nombre": "Z", "esMedidaVadro": false})"},
        {"truncado, el primero", "instalacionesTermicas", true,
         R"({"className": "InstalacionTermica", "classModuleName": "Tarvo.models", "nombre": "Corta)"},
        {"de otro proyecto", "otrosEquipos", false,
         R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models", "nombre": "Ajeno", "proyecto": "otro"})"},
        {"registro del puente llamado Tarvo", "otrosEquipos", false,
         R"({"className": "InformacionExtra", )" + puente + R"(, "nombre": "Tarvo", "informacion": "x"})"},
        {"proyecto del puente", "otrosEquipos", false, R"({"className": "Proyecto", )" + puente + "}"},
        {"conjunto del puente", "otrosEquipos", true, R"({"className": "ConjuntoMedidaMejora", )" + puente + R"(, "nombre": "S9"})"},
        {"proyecto de la auditoría en una lista", "otrosEquipos", false,
         R"({"className": "Proyecto", "classModuleName": "Tarvo.models", "otrosEquipos": [)" +
             cadena(R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models", "nombre": "Dentro"})") + "]}"},
        {"una clave repetida", "otrosEquipos", true,
         R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models", "nombre": "Ascensor", "nombre": "Montacargas"})"},
        {"un sustituto suelto", "otrosEquipos", false,
         R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models", "nombre": "PC\uDC00"})"},
    };
    for (const CasoIlegible& c : casos) {
        SCOPED_TRACE(c.nombre);
        // All cases run on the same host, so the log and the boxes of the case before are emptied
        // first.
        h.registro.clear();
        mostrados.clear();
        abrirCon(conRegistro(c));
        esperarAuditoriaGuardada();
        ASSERT_EQ(h.registro.size(), 1u);
        EXPECT_EQ(h.registro[0].nivel, anfitrion::Nivel::aviso);
        EXPECT_NE(h.registro[0].mensaje.find(std::string("de '") + c.lista + "'"), std::string::npos) << h.registro[0].mensaje;
        EXPECT_NE(h.registro[0].mensaje.find("'Tarvo.ilegible'"), std::string::npos) << h.registro[0].mensaje;
        ASSERT_EQ(mostrados.size(), 1u);
        EXPECT_EQ(mostrados[0].rfind("1 registro de la auditoría no se ha podido leer y se conserva aparte.", 0), 0u) << mostrados[0];
        EXPECT_NE(mostrados[0].find(std::string("de '") + c.lista + "': se conserva como «Tarvo.ilegible»"), std::string::npos)
            << mostrados[0];
        // A record naming a bridge class must not be built: an extra bridge project or a second
        // record called "Tarvo" would be found by searches that go through all of them.
        EXPECT_EQ(puente::Proyecto::meta().objects().all()->size(), 1u) << "the stored audit builds no bridge object";
        EXPECT_EQ(m::Proyecto::meta().objects().all()->size(), 1u);
        // Just "PC" is registered; neither a refused record nor what it holds inside may stay
        // behind half loaded.
        EXPECT_EQ(m::OtroEquipo::meta().objects().all()->size(), 1u);
        EXPECT_EQ(puente::ConjuntoMedidaMejora::meta().objects().filter({{"nombre", "S9"}})->size(), 0u);

        // Kept aside at every export and reopening, with its text as it was stored; told only once.
        exportarYReabrir();
        esperarAuditoriaGuardada();
        EXPECT_EQ(apartados(), (std::vector<std::pair<std::string, std::string>>{{"Tarvo.ilegible", c.registro}}));
        EXPECT_EQ(mostrados.size(), 1u);
        exportarYReabrir();
        // A third opening finds the same text again and must still keep a single copy.
        EXPECT_EQ(apartados().size(), 1u);
    }
}

// These numbers have no finite double: the largest is near 1.8e308, so 1e400, -1e309 and 401
// digits all overflow, and Infinity is no number in JSON. The field must open empty and the rest
// of the audit must load.
TEST_F(Reconciliacion, UnaAuditoriaGuardadaConUnNumeroNoFinitoSeAbreYSeVuelveAGuardar) {
    for (const std::string& numero : {std::string("Infinity"), std::string("1e400"), std::string("-1e309"), std::string(401, '7')}) {
        SCOPED_TRACE(numero);
        mostrados.clear();
        std::string doc = auditoriaGuardada();
        const std::size_t mia = doc.find("Mia");
        // The search starts at "Mia", so her 11.0 is replaced and not that of S1, which stands
        // earlier in the text. The 4 is the length of "11.0".
        doc.replace(doc.find("11.0", mia), 4, numero);
        abrirCon(doc);
        esperarAuditoriaGuardada();
        auto medida = registro<m::MedidaMejora>("medidasMejora", "Mia");
        ASSERT_TRUE(medida);
        EXPECT_TRUE(medida->get("energiaAhorrada").esNada());
        // The notice is about the summary, which needs this saving; an empty field that the
        // summary does not use would not appear in it.
        EXPECT_EQ(mostrados, std::vector<std::string>{kSinNumero + ":\n«Mia»: Energía ahorrada (kWh / año)"});
        vg.proyecto->exportarAInterfazVadro();
        for (const auto& e : h.informacionExtra())
            if (e.first == "Tarvo") {
                // The new text must hold neither the word nor the digits, or the next opening
                // would meet the same number again.
                EXPECT_EQ(e.second.find("Infinity"), std::string::npos);
                EXPECT_EQ(e.second.find(numero), std::string::npos);
            }
    }
}

// A field whose stored number is too large opens empty: the log says which at the opening, and the
// user is told once, at the next save, in the box of the values that are stored empty. A key the audit
// does not read keeps the number as it was stored.
TEST_F(Reconciliacion, UnNumeroDemasiadoGrandeSeAnotaYSeAvisaUnaVezAlGuardar) {
    for (const std::string& numero : {std::string("1e400"), std::string("-1e309"), std::string("1E+400"), std::string(400, '7')}) {
        SCOPED_TRACE(numero);
        h.registro.clear();
        mostrados.clear();
        std::string doc = auditoriaGuardada();
        doc.replace(doc.find("11.0", doc.find("Mia")), 4, numero);
        // Put before the final brace, at the root of the audit, under a key that the audit does
        // not read.
        doc.insert(doc.size() - 1, ", \"altura\": " + numero);
        // The quotes are escaped because the record of "PC" is a text inside the audit's text. The
        // digits inserted after it need no escaping at that level.
        const std::string pc = R"(\"nombre\": \"PC\")";
        doc.insert(doc.find(pc) + pc.size(), R"(, \"consumoUnitario\": )" + numero);
        abrirCon(doc);
        esperarAuditoriaGuardada();
        EXPECT_EQ(mostrados, std::vector<std::string>{kSinNumero + ":\n«Mia»: Energía ahorrada (kWh / año)"});
        mostrados.clear();
        std::vector<std::string> avisos;
        for (const auto& r : h.registro) avisos.push_back(r.mensaje);
        EXPECT_EQ(avisos, (std::vector<std::string>{
                              "El número guardado en 'energiaAhorrada' de MedidaMejora 'Mia' es demasiado grande y se lee vacío",
                              "El número guardado en 'consumoUnitario' de OtroEquipo 'PC' es demasiado grande y se lee vacío",
                              kSinNumero}));
        // With a value given before the save, this field is no longer stored empty, so the notice
        // below must name "Mia" alone although the log named both at the opening.
        registro<m::OtroEquipo>("otrosEquipos", "PC")->set("consumoUnitario", 1.5);   // given a value meanwhile
        vg.proyecto->exportarAInterfazVadro();
        ASSERT_EQ(mostrados.size(), 1u);
        EXPECT_EQ(mostrados[0], "Estos datos de la auditoría guardada tenían un número demasiado grande, que no se ha podido "
                                "leer, y se guardan vacíos:\n- Mia: Energía ahorrada (kWh / año)");
        const Valor guardado = puente::InformacionExtra::meta().objects().get({{"nombre", "Tarvo"}})->get("informacion");
        // The unread key goes out with the digits it came in with, not as infinity or null.
        EXPECT_NE(guardado.comoTexto().find("\"altura\": " + numero), std::string::npos);
        vg.proyecto->exportarAInterfazVadro();
        EXPECT_EQ(mostrados.size(), 1u) << "told once";
    }
}

// Numbers too large for a double, bare in a list of records, are kept aside as they were written.
TEST_F(Reconciliacion, UnNumeroDemasiadoGrandeEnUnaListaSeConservaComoSeEscribio) {
    const std::string digitos(400, '7');
    std::string doc = auditoriaGuardada();
    const std::string lista = "\"otrosEquipos\": [";
    // The numbers stand in the list without quotes, where texts of records are expected, so there
    // is no field to leave empty.
    doc.insert(doc.find(lista) + lista.size(), "1e400, " + digitos + ", ");
    abrirCon(doc);
    esperarAuditoriaGuardada();
    ASSERT_EQ(mostrados.size(), 1u);
    exportarYReabrir();
    esperarAuditoriaGuardada();
    // The written form is kept: "1e400" and the 400 digits would both be lost if the numbers
    // passed through a double.
    EXPECT_EQ(apartados(), (std::vector<std::pair<std::string, std::string>>{{"Tarvo.ilegible", "1e400"}, {"Tarvo.ilegible.2", digitos}}));
    EXPECT_EQ(mostrados.size(), 1u);
}

// Two copies of one unreadable text are two records kept aside; a reopening that finds them again keeps
// no third.
TEST_F(Reconciliacion, DosCopiasDeUnTextoIlegibleSeConservanCadaUnaAparte) {
    const std::string cortado = R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models", "nombre": "Cort)";
    std::string doc = auditoriaGuardada();
    const std::string lista = "\"otrosEquipos\": [";
    doc.insert(doc.find(lista) + lista.size(), cadena(cortado) + ", " + cadena(cortado) + ", ");
    abrirCon(doc);
    esperarAuditoriaGuardada();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_EQ(mostrados[0].rfind("2 registros de la auditoría no se han podido leer y se conservan aparte.", 0), 0u) << mostrados[0];
    const std::vector<std::pair<std::string, std::string>> dos{{"Tarvo.ilegible", cortado}, {"Tarvo.ilegible.2", cortado}};
    // This call hands over the extra records without writing the audit anew, so the stored audit
    // still holds both damaged copies and the reopening below meets them a second time.
    vg.proyecto->exportarAAplicacionVadroInformacionExtra();   // the stored audit left as it was, beside them
    EXPECT_EQ(apartados(), dos);
    h.app.guardar(h.app.documento()->rutaArchivo().value());
    h.app.abrir(h.app.documento()->rutaArchivo().value());
    ar::inicializarProyecto();
    vg.proyecto->exportarAAplicacionVadroInformacionExtra();
    // Still two: the copies met again are matched one by one with those already kept, not added to
    // them.
    EXPECT_EQ(apartados(), dos);
}

// A record stored in another related list of the project goes to its own list, as its relation says,
// and stays there through a save and a reopening; nothing is kept aside.
TEST_F(Reconciliacion, UnRegistroEnOtraListaDelProyectoVaALaSuya) {
    std::string doc = auditoriaGuardada();
    // A vehicle is stored among the consumptions and a lighting record among the renewables. Both
    // classes have a list of their own in the project.
    doc.insert(doc.size() - 1,
               ", \"consumos\": [" + cadena(R"({"className": "Vehiculo", "classModuleName": "Tarvo.models", "nombre": "Furgoneta"})") +
                   "], \"renovables\": [" +
                   cadena(R"({"className": "Iluminacion", "classModuleName": "Tarvo.models", "nombre": "Pasillo", "potenciaInstalada": 90.0, "numeroHoras": 2000.0})") + "]");
    abrirCon(doc);
    esperarAuditoriaGuardada();
    // The first round checks the opening, the second what comes back after a save and a reopening.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(nombres("vehiculos"), std::vector<std::string>{"Furgoneta"});
        EXPECT_EQ(nombres("iluminaciones"), std::vector<std::string>{"Pasillo"});
        EXPECT_TRUE(nombres("consumos").empty());
        EXPECT_TRUE(nombres("renovables").empty());
        EXPECT_TRUE(mostrados.empty());
        exportarYReabrir();
    }
    EXPECT_TRUE(apartados().empty());
}

// An installation or measure stored in another list of the project is corrected with those of its own list,
// where the opening puts it: a second opening exports what the first exported, and a second copy of a name
// the host has once is dropped by the first opening already, named in the log with the list it was stored in.
TEST_F(Arranque, UnRegistroDelAnfitrionEnOtraListaSeCorrigeConLosDeLaSuya) {
    // Builds the text of a record with its owner flag. The adjustment factor marks which copy it
    // is, so a test can see which of two equal names was kept.
    auto registroGuardado = [](const char* clase, const char* nombre, const char* bandera, bool delHost, double factor) {
        return cadena(std::string("{\"className\": \"") + clase + "\", \"classModuleName\": \"Tarvo.models\", \"nombre\": \"" +
                      nombre + "\", \"" + bandera + "\": " + (delHost ? "true" : "false") +
                      ", \"factorAjuste\": " + std::to_string(factor) + "}");
    };
    // This local name hides the builder of host installations, which is why the document below
    // calls that one with its namespace.
    auto instalacion = [&](const char* nombre, bool delHost, double factor) {
        return registroGuardado("InstalacionTermica", nombre, "existeEnVadro", delHost, factor);
    };
    // The default of the last field places the record among the equipment; the last case overrides
    // it.
    struct Caso {
        const char* nombre;
        std::string otro;                      // the record stored in `guardadoEn`
        const char* lista;                     // the list it belongs in
        std::vector<std::string> esperados;    // that list after the opening
        const char* descartado;                // the copy the log names, if any
        const char* guardadoEn = "otrosEquipos";
    };
    // The host has A, X and B, and the audit stores A. A stored X of the host joins after A and B
    // is added: A, X, B. An X of the auditor goes first and takes over the host's name, so no
    // second X is added: X, A, B. A second A or BdC has nothing left to match and is dropped.
    const Caso casos[] = {
        {"una instalación del anfitrión", instalacion("X", true, 0.5), "instalacionesTermicas", {"A", "X", "B"}, nullptr},
        {"una instalación propia con el nombre de una del anfitrión", instalacion("X", false, 0.5), "instalacionesTermicas",
         {"X", "A", "B"}, nullptr},
        {"otra copia de una instalación", instalacion("A", true, 0.7), "instalacionesTermicas", {"A", "X", "B"},
         "Se descarta una copia de 'A' guardada en 'otrosEquipos': el proyecto no tiene más con ese nombre"},
        {"otra copia de una medida", registroGuardado("MedidaMejora", "BdC", "esMedidaVadro", true, 0.7), "medidasMejora",
         {"BdC"}, "Se descarta una copia de 'BdC' guardada en 'otrosEquipos': el proyecto no tiene más con ese nombre"},
        // Stored among the installations, after one: it leaves that list before the installations are corrected.
        {"otra copia de una medida entre las instalaciones", registroGuardado("MedidaMejora", "BdC", "esMedidaVadro", true, 0.7),
         "medidasMejora", {"BdC"},
         "Se descarta una copia de 'BdC' guardada en 'instalacionesTermicas': el proyecto no tiene más con ese nombre",
         "instalacionesTermicas"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        pruebaArranque::Partes p = partes();
        p.instalaciones = "[" + caldera("A") + ", " + caldera("X") + ", " +
                          pruebaArranque::instalacion("InstalacionIluminacion", "B", "iluminacion",
                                                      "\"potenciaReal\": 250.0, \"tipoLampara\": \"LED\"") +
                          "]";
        const bool entreInstalaciones = std::string(c.guardadoEn) == "instalacionesTermicas";
        const std::string auditoria =
            "{\"className\": \"Proyecto\", \"classModuleName\": \"Tarvo.models\", \"instalacionesTermicas\": [" +
            instalacion("A", true, 0.5) + (entreInstalaciones ? ", " + c.otro : "") + "], \"medidasMejora\": [" +
            registroGuardado("MedidaMejora", "BdC", "esMedidaVadro", true, 0.5) + "], \"otrosEquipos\": [" +
            (entreInstalaciones ? "" : c.otro) + "]}";
        p.informacionExtra = "[{\"nombre\": \"Tarvo\", \"informacion\": " + cadena(auditoria) + "}]";
        h.registro.clear();
        h.abrir(pruebaArranque::documento(p));
        ar::inicializarProyecto();
        EXPECT_EQ(nombres(c.lista), c.esperados);
        // 0.5 is the factor of the copy stored in its proper list; 0.7 would mean that the
        // misplaced copy had won.
        EXPECT_EQ(registro<m::InstalacionTermica>("instalacionesTermicas", "A")->get("factorAjuste"), Valor(0.5));
        EXPECT_EQ(registro<m::MedidaMejora>("medidasMejora", "BdC")->get("factorAjuste"), Valor(0.5));
        exportarYReabrir();
        const auto primera = h.informacionExtra();
        exportarYReabrir();
        // Saving what was just opened must change nothing more, so the correction is complete
        // after the first pass.
        EXPECT_EQ(h.informacionExtra(), primera);
        std::vector<std::string> descartes;
        for (const auto& l : h.registro)
            if (l.mensaje.rfind("Se descarta", 0) == 0) descartes.push_back(l.mensaje);
        // The log covers three openings, yet the dropped copy is named once: the first export no
        // longer contains it.
        EXPECT_EQ(descartes, c.descartado ? std::vector<std::string>{c.descartado} : std::vector<std::string>{});
    }
}

// A record stored as a single value under a name that no relation gives it is kept aside with the notice.
TEST_F(Reconciliacion, UnRegistroSueltoBajoUnaClaveDesconocidaSeConservaAparte) {
    const std::string vehiculo = R"({"className": "Vehiculo", "classModuleName": "Tarvo.models", "nombre": "Furgoneta"})";
    std::string doc = auditoriaGuardada();
    // The record is not in a list but is the value of a key that the project has no relation for,
    // so there is nowhere to link it.
    doc.insert(doc.size() - 1, ", \"vehiculoSuelto\": " + cadena(vehiculo));
    abrirCon(doc);
    esperarAuditoriaGuardada();
    // It must not be built either: a vehicle outside the project would be registered and never
    // saved.
    EXPECT_TRUE(m::Vehiculo::meta().objects().all()->empty());
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_NE(mostrados[0].find("de 'vehiculoSuelto': se conserva como «Tarvo.ilegible»"), std::string::npos) << mostrados[0];
    exportarYReabrir();
    EXPECT_EQ(apartados(), (std::vector<std::pair<std::string, std::string>>{{"Tarvo.ilegible", vehiculo}}));
    EXPECT_EQ(mostrados.size(), 1u);
}

// Many records kept aside: the box names as many as a screen holds and how many more; the log names each.
TEST_F(Reconciliacion, MuchosRegistrosApartadosSeNombranEnUnaCajaAcotada) {
    std::string medidas;
    // The items are the bare numbers 1 to 40, none of which can be a record.
    for (int i = 1; i <= 40; ++i) medidas += (i == 1 ? "" : ", ") + std::to_string(i);
    abrirCon(R"({"className": "Proyecto", "classModuleName": "Tarvo.models", "medidasMejora": [)" + medidas + "]}");
    // The names given to what is kept aside: the first has no number, the second ends in ".2", the
    // last in ".40".
    auto como = [](int i) { return "Tarvo.ilegible" + (i == 1 ? std::string() : "." + std::to_string(i)); };
    std::vector<std::string> esperadas, lineas;
    for (int i = 1; i <= 40; ++i)
        esperadas.push_back("No se ha podido leer el elemento " + std::to_string(i) +
                            " de 'medidasMejora' de la auditoría; se conserva aparte como '" + como(i) + "'");
    for (const auto& e : h.registro) lineas.push_back(e.mensaje);
    EXPECT_EQ(lineas, esperadas);
    std::string caja = "40 registros de la auditoría no se han podido leer y se conservan aparte.";
    // The box names the first 15 and counts the other 40 - 15 = 25, while the log above has a line
    // for all 40.
    for (int i = 1; i <= 15; ++i)
        caja += "\n- el elemento " + std::to_string(i) + " de 'medidasMejora': se conserva como «" + como(i) + "»";
    caja += "\n… y 25 más.\n\nRevise esas partes de la auditoría y vuelva a introducir lo que falte; lo que se conserva "
            "aparte se sigue guardando con el proyecto.";
    EXPECT_EQ(mostrados, std::vector<std::string>{caja});
}

// An audit kept aside for a repeated key: the log names the key and where it repeats.
TEST_F(Reconciliacion, UnaClaveRepetidaEnLaAuditoriaSeNombraEnElRegistro) {
    std::string doc = auditoriaGuardada();
    // The repetition is in the audit itself and not in the text of one record, so the audit as a
    // whole is kept aside.
    doc.insert(doc.size() - 1, R"(, "notas": {"a": 1, "a": 2})");
    abrirCon(doc);
    ASSERT_EQ(h.registro.size(), 1u);
    EXPECT_NE(h.registro[0].detalle.find(R"(la clave "a" está repetida en "notas")"), std::string::npos) << h.registro[0].detalle;
}

TEST_F(Reconciliacion, UnaMarcaDeOrdenAlPrincipioDeLaAuditoriaNoEsNada) {
    // The three bytes are the UTF-8 byte order mark. It is skipped before the parse and leaves no
    // trace in the log or the boxes.
    abrirCon("\xEF\xBB\xBF" + auditoriaGuardada());
    esperarAuditoriaGuardada();
    EXPECT_TRUE(mostrados.empty());
    EXPECT_TRUE(h.registro.empty());
}

// A record holding, in a list of its own, a project that holds a record again: the inner two would be
// linked only to each other and never saved. The inner project is kept aside with what it holds.
TEST_F(Reconciliacion, UnRegistroQueSoloSeAlcanzaPorUnCicloSeConservaAparte) {
    const std::string dentro = R"({"className": "Proyecto", "classModuleName": "Tarvo.models", "otrosEquipos": [)" +
                               cadena(R"({"className": "OtroEquipo", "classModuleName": "Tarvo.models", "nombre": "Eco"})") + "]}";
    std::string doc = auditoriaGuardada();
    const std::string pc = R"(\"nombre\": \"PC\")";
    // The list sits inside the text of "PC", which is itself a text in the audit, so its item is
    // encoded twice. The substr takes off the outer quotes, since the result continues a text that
    // is already open.
    doc.insert(doc.find(pc) + pc.size(), R"(, \"copias\": [)" + cadena(cadena(dentro)).substr(1, cadena(cadena(dentro)).size() - 2) + "]");
    abrirCon(doc);
    esperarAuditoriaGuardada();
    // Neither the inner project nor the "Eco" it holds may remain registered.
    EXPECT_EQ(m::Proyecto::meta().objects().all()->size(), 1u);
    EXPECT_EQ(m::OtroEquipo::meta().objects().all()->size(), 1u);
    ASSERT_EQ(mostrados.size(), 1u);
    // The notice gives the way to the place: the list, the position of the record in it and the
    // key inside that record.
    EXPECT_NE(mostrados[0].find("de 'otrosEquipos[0].copias': se conserva como «Tarvo.ilegible»"), std::string::npos) << mostrados[0];
    exportarYReabrir();
    esperarAuditoriaGuardada();
    EXPECT_EQ(apartados(), (std::vector<std::pair<std::string, std::string>>{{"Tarvo.ilegible", dentro}}));
    EXPECT_EQ(mostrados.size(), 1u);
}

TEST_F(Reconciliacion, UnaListaDeRegistrosQueNoEsUnaListaSeConservaAparte) {
    std::string doc = auditoriaGuardada();
    // A text stands where the list of vehicles should be.
    doc.insert(doc.size() - 1, R"(, "vehiculos": "Furgoneta")");
    abrirCon(doc);
    esperarAuditoriaGuardada();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_NE(mostrados[0].find("de 'vehiculos': se conserva como «Tarvo.ilegible»"), std::string::npos) << mostrados[0];
    // The export goes through the project's lists, so the key must have been left in a form that
    // it can handle.
    EXPECT_NO_THROW(vg.proyecto->exportarAInterfazVadro());
    // A text is kept by its content, without the JSON quotes.
    EXPECT_EQ(apartados(), (std::vector<std::pair<std::string, std::string>>{{"Tarvo.ilegible", "Furgoneta"}}));
}

TEST_F(Reconciliacion, DeDosRegistrosDeLaAuditoriaSeLeeElPrimeroYElSegundoSeConserva) {
    const std::string segundo = R"({"className": "Proyecto", "classModuleName": "Tarvo.models", "otrosEquipos": []})";
    // Two records share the audit's name. The first in the document is the one read, and the other
    // must not be lost when the export replaces the audit's record.
    abrirConRegistros({auditoriaGuardada(), segundo});
    esperarAuditoriaGuardada();
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_NE(mostrados[0].find("otro registro 'Tarvo': se conserva como «Tarvo.ilegible»"), std::string::npos) << mostrados[0];
    vg.proyecto->exportarAInterfazVadro();
    int deLaAuditoria = 0;
    for (const auto& e : h.informacionExtra()) deLaAuditoria += e.first == "Tarvo";
    EXPECT_EQ(deLaAuditoria, 1);
    EXPECT_EQ(apartados(), (std::vector<std::pair<std::string, std::string>>{{"Tarvo.ilegible", segundo}}));
}

TEST_F(Reconciliacion, UnaAuditoriaDemasiadoHondaSeConservaEnteraYNoDejaRegistrosAMedias) {
    // The own installation "Propia" is loaded before the nested lists fail the load.
    std::string doc = auditoriaGuardada();
    // A thousand lists one inside the other are valid JSON but deeper than the load accepts.
    doc.insert(doc.size() - 1, ", \"hondo\": " + std::string(1000, '[') + std::string(1000, ']'));
    EXPECT_NO_THROW(abrirCon(doc));
    EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"A", "C"}));
    // Only the host's A and C are registered: the records loaded before the failure, "Propia"
    // among them, have been taken back.
    EXPECT_EQ(m::InstalacionTermica::meta().objects().all()->size(), 2u);
    ASSERT_EQ(mostrados.size(), 1u);
    EXPECT_NE(mostrados[0].find("«Tarvo.ilegible»"), std::string::npos) << mostrados[0];
    vg.proyecto->exportarAInterfazVadro();
    // Here the whole audit is kept, not a single record, so its text must equal the complete
    // document.
    EXPECT_EQ(apartados(), (std::vector<std::pair<std::string, std::string>>{{"Tarvo.ilegible", doc}}));
}

// A saving that host data make infinite is refused by the measure's check; the export stores it as no
// value, the record keeps none, the user is told once which record and field, and the audit reopens.
TEST_F(Arranque, UnAhorroNoFinitoSeGuardaVacioYSeAvisaUnaVez) {
    pruebaArranque::Partes p = partes();
    // The area is the largest finite double, so multiplying it by the saving of 90 per m²
    // overflows to infinity.
    p.proyecto = R"({"nombre": "Casa", "programa": "Residencial", "perfilDeUso": "Residencial", "superficie": 1.7976931348623157e308})";
    h.abrir(pruebaArranque::documento(p));
    ar::inicializarProyecto();
    auto bdc = registro<m::MedidaMejora>("medidasMejora", "BdC");
    ASSERT_TRUE(bdc);
    ASSERT_TRUE(std::isinf(bdc->getDecimal("energiaAhorrada")));
    const orm::DiccErrores errores = bdc->getDiccErrores();
    const orm::EntradaError* e = errores.buscar("energiaAhorrada");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->error, std::vector<std::string>{"El valor calculado no es un número finito: revise la superficie del edificio y "
                                                 "los resultados del conjunto de mejora de los que se obtiene."});
    // Counted from here, so that boxes shown by the opening do not matter.
    const std::size_t antes = mostrados.size();
    ASSERT_NO_THROW(vg.proyecto->exportarAInterfazVadro());
    // The record in memory is emptied too, not just the stored text, so the screen and the file
    // agree.
    EXPECT_TRUE(bdc->get("energiaAhorrada").esNada());
    EXPECT_TRUE(bdc->get("incrementoConsumo").esNada());
    ASSERT_EQ(mostrados.size(), antes + 1);
    EXPECT_EQ(mostrados.back(), "Estos valores calculados no son números finitos y se guardan vacíos:\n"
                                "- BdC: Energía ahorrada (kWh / año)\n"
                                "- BdC: Incremento consumo (kWh / año)\n\n"
                                "Revise la superficie del edificio y los resultados de los conjuntos de mejora de los que "
                                "se obtienen.");
    const auto guardada = h.informacionExtra();
    ASSERT_EQ(guardada.size(), 1u);
    EXPECT_NE(guardada[0].second.find("\\\"energiaAhorrada\\\": null"), std::string::npos);   // inside the measure's text
    vg.proyecto->exportarAInterfazVadro();
    EXPECT_EQ(mostrados.size(), antes + 1) << "told once";
    // With the values already empty, a second export must produce the same text.
    EXPECT_EQ(h.informacionExtra(), guardada);
    ASSERT_NO_THROW(exportarYReabrir());
    EXPECT_TRUE(registro<m::MedidaMejora>("medidasMejora", "BdC"));
}

TEST_F(Arranque, ExportarSoloReemplazaElRegistroDeSuProyecto) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    vg.proyecto->exportarAInterfazVadro();
    // A record with the audit's name but tied to no project. The export must pick the one to
    // replace by its project as well as by its name.
    auto ajeno = puente::InformacionExtra::crear("Tarvo", "de ningún proyecto");
    EXPECT_NO_THROW(vg.proyecto->exportarAInterfazVadro());
    // The exported record and the foreign one; a replacement by name alone would leave one.
    EXPECT_EQ(puente::InformacionExtra::meta().objects().filter({{"nombre", "Tarvo"}})->size(), 2u);
    EXPECT_EQ(ajeno->get("informacion"), Valor("de ningún proyecto"));
    int deLaAuditoria = 0;
    for (const auto& e : h.informacionExtra()) deLaAuditoria += e.first == "Tarvo";
    EXPECT_EQ(deLaAuditoria, 1);
}

TEST_F(Arranque, PodarRelinkaLasQueQuedan) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    auto a = registro<m::InstalacionTermica>("instalacionesTermicas", "A");
    // Both are flagged as the host's, but the host has no X or Y, so the update must take them out
    // of the project.
    for (const char* n : {"X", "Y"}) {
        auto r = orm::crear<m::InstalacionTermica>({{"nombre", n}, {"existeEnVadro", true}});
        r->set("proyecto", Valor(vg.proyecto));
    }
    // The link of A is cut by hand to show that the update restores it for the records that stay,
    // and does not stop at removing the others.
    a->set("instalacionInterfazVadro", Valor());
    vg.proyecto->actualizarInstalacionesDeInterfazDeVadro();
    EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"A", "B"}));
    // A, B, X and Y: pruning removes a record from the project's list but not from its class's
    // registry.
    EXPECT_EQ(m::InstalacionTermica::meta().objects().all()->size(), 4u) << "pruned records stay registered";
    ASSERT_TRUE(a->getObjeto("instalacionInterfazVadro"));
    EXPECT_EQ(a->getObjeto("instalacionInterfazVadro")->get("nombre"), Valor("A"));
}

TEST_F(Arranque, ConjuntoSinMedidasFallaDejandoElRegistro) {
    pruebaArranque::Partes p = partes();
    p.conjuntos = R"([{"nombre": "Vacio", "caracteristicas": "", "otrosDatos": "", "medidas": [], "resultados": {}}])";
    h.abrir(pruebaArranque::documento(p));
    // The import reads the first measure of the set, and with an empty list that index does not
    // exist. The measure was created before that point, so it remains in the project although the
    // opening fails.
    EXPECT_THROW(ar::inicializarProyecto(), orm::ErrorIndice);
    EXPECT_EQ(nombres("medidasMejora"), std::vector<std::string>{"Vacio"});
}

TEST_F(Arranque, SinRutaDeArchivoLaAperturaFallaEnLaCarpetaDeImagenes) {
    // A new document has no path, and the name of the images folder derives from it. The bridge
    // project is imported earlier in the opening, so it is present when the failure comes.
    h.app.nuevo();
    EXPECT_THROW(ar::inicializarProyecto(), std::exception);
    ASSERT_TRUE(vg.proyecto);
    EXPECT_TRUE(vg.proyecto->proyectoInterfazVadro());
}

// A photos folder that cannot be made beside the project is named, and why, in Spanish. A file or a link
// that holds its name does not keep the audit from opening (its pictures are in its records): the user is
// warned and the file or link stays as it was. A folder without write permission refuses the opening to
// anyone but root.
TEST_F(Arranque, UnaCarpetaDeImagenesImposibleSeExplica) {
    h.abrir(pruebaArranque::documento(partes()));
    const std::filesystem::path imagenes = h.carpeta / "casa";
    const std::string aviso = "No se puede crear la carpeta de imágenes junto al proyecto, en " + imagenes.string() +
                              ": ya hay un archivo con ese nombre.";
    const std::filesystem::path otro = h.carpeta / "otro";
    std::ofstream(otro) << "no es una carpeta";
    const struct {
        const char* nombre;
        std::function<void()> ocupar;
    } ocupantes[] = {
        {"un archivo", [&] { std::ofstream(imagenes) << "no es una carpeta"; }},
        {"un enlace a un archivo", [&] { std::filesystem::create_symlink(otro, imagenes); }},
        {"un enlace roto", [&] { std::filesystem::create_symlink(h.carpeta / "no-existe", imagenes); }},
    };
    for (const auto& o : ocupantes) {
        SCOPED_TRACE(o.nombre);
        o.ocupar();
        // The status of the link itself is taken, without following it, so that a link replaced by
        // a folder or a file would be noticed.
        const auto antes = std::filesystem::symlink_status(imagenes).type();
        mostrados.clear();
        ASSERT_NO_THROW(ar::inicializarProyecto());
        EXPECT_EQ(mostrados, std::vector<std::string>{aviso});
        EXPECT_EQ(nombres("instalacionesTermicas"), (std::vector<std::string>{"A", "B"})) << "the audit is open";
        EXPECT_EQ(std::filesystem::symlink_status(imagenes).type(), antes);
        // Removes the file or the link and frees the name for the next case; the target of a link
        // is not touched.
        std::filesystem::remove(imagenes);
    }
    mostrados.clear();
    // Root can write whatever the permissions say, so the refusal cannot be provoked in that case.
    if (::geteuid() != 0) {
        std::filesystem::permissions(h.carpeta, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        try {
            ar::inicializarProyecto();
            // Records the failure without leaving the test, so that the permissions below are
            // still given back.
            ADD_FAILURE() << "opened without its folder";
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "No se puede crear la carpeta de imágenes junto al proyecto, en " +
                                                 imagenes.string() + ": no hay permiso para escribir en la carpeta del proyecto.");
        }
        // Needed for the opening that follows and for the host's destructor, which deletes the
        // folder.
        std::filesystem::permissions(h.carpeta, std::filesystem::perms::owner_all);
    }
    ASSERT_NO_THROW(ar::inicializarProyecto());
    EXPECT_TRUE(mostrados.empty());
    EXPECT_TRUE(std::filesystem::is_directory(imagenes));
}

TEST_F(Arranque, UnaImportacionFallidaQuedaEnElRegistroYLaAperturaFalla) {
    h.abrir(pruebaArranque::documento(partes()));
    // Makes the import throw. The opening logs that as information and goes on without a bridge
    // project, and then fails at the first step that needs one, which is why the error expected is
    // about an attribute.
    h.app.falloImportacion = "documento bloqueado";
    EXPECT_THROW(ar::inicializarProyecto(), orm::ErrorAtributo);
    ASSERT_EQ(h.registro.size(), 1u);
    EXPECT_EQ(h.registro[0].nivel, anfitrion::Nivel::informacion);
    EXPECT_EQ(h.registro[0].mensaje, "Exception");
    EXPECT_NE(h.registro[0].detalle.find("documento bloqueado"), std::string::npos);
    EXPECT_FALSE(vg.proyecto->proyectoInterfazVadro());
}

TEST_F(Arranque, AbrirDosVecesDejaSoloLaSegunda) {
    h.abrir(pruebaArranque::documento(partes()));
    // The images folder exists already and has something in it, which an opening must neither
    // empty nor replace.
    std::filesystem::create_directories(h.carpeta / "casa" / "ya");
    ar::inicializarProyecto();
    auto primero = vg.proyecto;
    auto a = registro<m::InstalacionTermica>("instalacionesTermicas", "A");
    // Opens again without closing, as a reload would; the second opening has to clear the
    // registries itself.
    ar::inicializarProyecto();
    EXPECT_NE(vg.proyecto, primero);
    EXPECT_EQ(m::Proyecto::meta().objects().all()->size(), 1u);
    // The count alone would not show which copy stayed, so the first opening's installation is
    // looked for among those left.
    for (const auto& r : *m::InstalacionTermica::meta().objects().all()) EXPECT_NE(r, a);
    EXPECT_TRUE(std::filesystem::is_directory(h.carpeta / "casa" / "ya")) << "an existing folder is left as it is";
}

TEST_F(Arranque, LoGuardadoSeAbreEnElMismoOrden) {
    h.abrir(pruebaArranque::documento(partes()));
    ar::inicializarProyecto();
    orm::crear<m::MedidaMejora>({{"nombre", "Mia"}, {"tipo", "Otra iluminación"}})->set("proyecto", Valor(vg.proyecto));
    vg.proyecto->exportarAInterfazVadro();
    // The export leaves the list in memory as the user sees it: the imported measure first and the
    // new one after it.
    EXPECT_EQ(nombres("medidasMejora"), (std::vector<std::string>{"BdC", "Mia"})) << "saving reorders nothing";
    h.app.guardar(h.app.documento()->rutaArchivo().value());
    const auto guardado = h.informacionExtra();
    h.app.abrir(h.app.documento()->rutaArchivo().value());
    ar::inicializarProyecto();
    EXPECT_EQ(nombres("medidasMejora"), (std::vector<std::string>{"Mia", "BdC"}));
    vg.proyecto->exportarAInterfazVadro();
    // The lists in memory were BdC, Mia at the first export and Mia, BdC at this one, yet the
    // stored text must be equal. So the text cannot depend on that order, or opening and saving
    // would count as a change.
    EXPECT_EQ(h.informacionExtra(), guardado) << "the untouched reopened audit saves as it was saved";
}

// One record per line of the box, at most a screenful of them, each cut to the line's width; the log has all.
TEST_F(Arranque, LosRegistrosSinUnNumeroSeNombranAlAbrirEnUnaCajaAcotada) {
    h.abrir(pruebaArranque::documento(partes("[]")));
    ar::inicializarProyecto();
    const std::string largo(200, 'L');
    std::vector<std::string> lineas;
    for (int i = 0; i < 40; ++i) {
        const std::string nombre = i == 0 ? largo : "Equipo " + std::to_string(i);
        // The equipment has an energy source but no total consumption, which is the number that
        // the summary misses.
        orm::crear<m::OtroEquipo>({{"nombre", nombre}, {"tipoEnergia", "Electricidad"}})->set("proyecto", Valor(vg.proyecto));
        lineas.push_back("«" + nombre + "»: Consumo Total (kWh)");
    }
    exportarYReabrir();
    // The line is cut to 80 characters: the opening mark, 28 letters, the ellipsis, 28 letters and
    // the 22 of "»: Consumo Total (kWh)".
    std::string caja = kSinNumero + ":\n«" + std::string(28, 'L') + "…" + std::string(28, 'L') + "»: Consumo Total (kWh)";
    for (int i = 1; i < 15; ++i) caja += "\n" + lineas[i];
    caja += "\n… y 25 más.";
    EXPECT_EQ(mostrados, std::vector<std::string>{caja});
    std::string todas;
    for (const std::string& l : lineas) todas += (todas.empty() ? "" : "\n") + l;
    std::vector<std::string> enElRegistro;
    for (const auto& e : h.registro)
        if (e.nivel == anfitrion::Nivel::aviso) enElRegistro.push_back(e.mensaje + " | " + e.detalle);
    // The log has one entry, with all 40 lines uncut in its detail.
    EXPECT_EQ(enElRegistro, std::vector<std::string>{kSinNumero + " | " + todas});
}

// Records whose long names differ only at their end stay told apart in the box, each with its field.
TEST_F(Arranque, LosNombresLargosQueSoloDifierenAlFinalSeDistinguenEnLaCaja) {
    h.abrir(pruebaArranque::documento(partes("[]")));
    ar::inicializarProyecto();
    // The three names are equal but for the last word. A cut at the end would make their lines the
    // same; the cut in the middle keeps the last 28 characters, where they differ.
    const std::string comun = "Alumbrado de emergencia de la escalera principal del edificio de oficinas, planta ";
    for (const char* planta : {"primera", "segunda", "tercera"})
        orm::crear<m::OtroEquipo>({{"nombre", comun + planta}, {"tipoEnergia", "Electricidad"}})
            ->set("proyecto", Valor(vg.proyecto));
    exportarYReabrir();
    ASSERT_EQ(mostrados.size(), 1u);
    std::string caja = kSinNumero + ":";
    for (const char* planta : {"primera", "segunda", "tercera"})
        caja += "\n«Alumbrado de emergencia de l… de oficinas, planta " + std::string(planta) + "»: Consumo Total (kWh)";
    EXPECT_EQ(mostrados[0], caja);
}

// How a line is cut: the middle of what stands before the kept end gives way, the kept end never.
TEST(AcortarLinea, CortaElMedioYGuardaElFinal) {
    // The room left by the kept end is shared around the ellipsis, the front taking the odd
    // character. At width 44 the kept "»: campo" takes 8 and the ellipsis 1, which leaves 35: 18
    // before and 17 after. The name never goes below 12 + 1 + 11 = 24 characters, so a line may
    // end up longer than its width.
    const struct {
        const char* linea;
        // Counted in characters, not bytes.
        std::size_t ancho;
        // The kept end starts at the last place where this mark appears; null, or a mark that the
        // line lacks, means that no end is kept.
        const char* finFijo;
        const char* esperada;
    } casos[] = {
        // Fits: as it is, however it ends.
        {"«Caldera»: Factor de ajuste", 80, "»: ", "«Caldera»: Factor de ajuste"},
        {"«0123456789»: campo", 19, "»: ", "«0123456789»: campo"},
        // One over: the name gives way in its middle, the field stays.
        {"«0123456789abcdefghijklmnopqrstuvwxyz»: campo", 44, "»: ", "«0123456789abcdefg…jklmnopqrstuvwxyz»: campo"},
        // No kept end: the whole line gives way in its middle.
        {"0123456789abcdefghijklmnopqrstuvwxyz0123456789", 30, nullptr, "0123456789abcde…wxyz0123456789"},
        {"0123456789abcdefghijklmnopqrstuvwxyz0123456789", 30, "»: ", "0123456789abcde…wxyz0123456789"},
        // The last mark starts the kept end (a name may hold the mark itself), and the name keeps its least.
        {"«a»: b 0123456789012345678901234567890»: campo", 30, "»: ", "«a»: b 01234…01234567890»: campo"},
        // Characters, not bytes: accents and the guillemets count one each.
        {"«ññññññññññááááááááááéééééééééé»: año", 30, "»: ", "«ññññññññññá…áéééééééééé»: año"},
        // A kept end too long for the width: the name keeps its least, the end stays whole.
        {"«0123456789abcdefghijklmnopqrstuvwxyz»: un campo con un rótulo muy largo de verdad", 40, "»: ",
         "«0123456789a…pqrstuvwxyz»: un campo con un rótulo muy largo de verdad"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const std::string r = ar::acortarLinea(c.linea, c.ancho, c.finFijo);
        EXPECT_EQ(r, c.esperada);
    }
}

TEST_F(Arranque, ElProyectoDeEjemploSeAbreYSeReabre) {
    // A copy is opened, because the test saves the project and would otherwise write over the
    // example.
    std::filesystem::copy_file(std::filesystem::path(TARVO_FUENTES) / "ejemplos" / "almendros12.vadro", h.carpeta / "almendros12.vadro");
    h.app.abrir((h.carpeta / "almendros12.vadro").string());
    ar::inicializarProyecto();
    EXPECT_TRUE(mostrados.empty()) << "every stored record of the example is read";
    EXPECT_EQ(nombres("instalacionesTermicas").size(), 8u);
    EXPECT_EQ(nombres("medidasMejora").size() >= 2u, true);
    for (const auto& medida : vg.proyecto->listaDe<m::MedidaMejora>("medidasMejora")) {
        // Only measures tied to a set are asked for their listing; the auditor's own have no
        // installations of the host to list.
        if (medida->getObjeto("medidaMejoraInterfazVadro")) {
            EXPECT_NO_THROW(medida->listadoInstalaciones()) << medida->getTexto("nombre");
        }
    }
    // The number is taken before the reopening, so the check below finds measures that were lost
    // or doubled without fixing how many the example has.
    const std::size_t medidas = nombres("medidasMejora").size();
    exportarYReabrir();
    EXPECT_EQ(nombres("instalacionesTermicas").size(), 8u);
    EXPECT_EQ(nombres("medidasMejora").size(), medidas);
}

}  // namespace
