// The audit project's views onto the host project, its file names, hours of use, register reset, and the
// savings of host measures per carrier and per installation.
#include "Tarvo/models.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <ostream>

#include "Tarvo/arranque.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/tablasBase.h"
#include "arranque/anfitrionPrueba.h"

namespace m = Tarvo::models;
namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
using orm::Valor;

namespace {

// Base of the tests that work on one linked pair: a host project and the audit project that reads
// it. A test changes the host and looks at the result through the audit project, which works
// because the link leads to the same host object and not to a copy of it.
class ProyectoAnfitrion : public testing::Test {
protected:
    void SetUp() override {
        // The declaration comes first because the resets and crear() work on declared classes. The
        // audit's registers and the host's objects are then emptied, so nothing left by an earlier
        // test can show up in the lists or ids of this one.
        m::declararModelos();
        m::Proyecto::resetearTodasLasClases();
        puente::Proyecto::resetTodosObjetos();
        host = puente::Proyecto::crear();
        proyecto = orm::crear<m::Proyecto>();
        proyecto->set("proyectoInterfazVadro", Valor(host));
        Tarvo::estadoComun::vg.proyecto = proyecto;
    }
    // The shared state outlives the fixture. Without this reset it would keep the test's project,
    // and through its link the host project, alive after the test has ended.
    void TearDown() override { Tarvo::estadoComun::vg.proyecto.reset(); }

    std::shared_ptr<puente::Proyecto> host;
    std::shared_ptr<m::Proyecto> proyecto;
};

// ---- Hours of use ---------------------------------------------------------------------------------------

struct CasoHoras {
    const char* programa;
    const char* perfil;
    double horas;
};

class HorasUso : public ProyectoAnfitrion, public testing::WithParamInterface<CasoHoras> {};

TEST_P(HorasUso, SigueLaTablaDeUsos) {
    host->set("programa", GetParam().programa);
    host->set("perfilDeUso", GetParam().perfil);
    // Compared exactly, without a tolerance: the expected hours are whole numbers, which a double
    // holds without rounding.
    EXPECT_EQ(proyecto->numeroHorasEquivalente(), GetParam().horas);
    // Asked for by name, the attribute must give what the method computes.
    EXPECT_EQ(proyecto->get("numeroHorasEquivalente"), Valor(GetParam().horas));
}

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// CasoHoras. Without it a failing case would be shown as raw bytes.
void PrintTo(const CasoHoras& c, std::ostream* os) { *os << c.programa << ", " << c.perfil; }
// A piece of the profile's text is enough: "18h" gives the same 2496 as "8h", which it contains,
// and "de 8h y 16h" takes the 8h figure and not the 4576 of 16h. A profile without known hours
// gives 0. The lower-case "residencial" gets 2496, the figure a Terciario has for 8h, and not the
// 8736 of "Residencial".
INSTANTIATE_TEST_SUITE_P(Tabla, HorasUso,
                         testing::Values(CasoHoras{"Residencial", "Intensidad alta - 12h", 8736.0},
                                         CasoHoras{"residencial", "Intensidad media - 8h", 2496.0},
                                         CasoHoras{"Terciario", "Intensidad baja - 12h", 3536.0},
                                         CasoHoras{"Terciario", "Intensidad media - 16h", 4576.0},
                                         CasoHoras{"Terciario", "Intensidad alta - 24h", 6656.0},
                                         CasoHoras{"Terciario", "de 8h y 16h", 2496.0},
                                         CasoHoras{"Terciario", "18h", 2496.0},
                                         CasoHoras{"Terciario", "sin horario", 0.0}));

TEST_F(ProyectoAnfitrion, HorasDeUnTerciarioSinPerfilFallan) {
    host->set("programa", "Terciario");
    host->set("perfilDeUso", Valor());
    // A null profile is an error, unlike a profile with no hours in its text, which counts as 0.
    EXPECT_THROW(proyecto->numeroHorasEquivalente(), orm::ErrorModelo);
}

// ---- File names -----------------------------------------------------------------------------------------

struct CasoRuta {
    const char* ruta;
    const char* carpeta;
    const char* nombre;
    const char* imagenes;
};

class NombresArchivo : public ProyectoAnfitrion, public testing::WithParamInterface<CasoRuta> {};

TEST_P(NombresArchivo, SeparaCarpetaNombreYCarpetaDeImagenes) {
    host->set("rutaArchivo", GetParam().ruta);
    EXPECT_EQ(proyecto->rutaArchivo(), GetParam().carpeta);
    EXPECT_EQ(proyecto->nombreArchivo(), GetParam().nombre);
    EXPECT_EQ(proyecto->rutaImagenes(), GetParam().imagenes);
    EXPECT_EQ(proyecto->get("rutaImagenes"), Valor(GetParam().imagenes));
}

void PrintTo(const CasoRuta& c, std::ostream* os) { *os << c.ruta; }
// The name loses its last extension, so "casa.final.vadro" gives "casa.final", while ".vadro" is
// kept whole. Spaces at its ends stay in the name but are trimmed for the images folder. The
// folder drops its trailing separators except at a root: "C:\" and "/" keep theirs. A path that
// starts with "/" is joined with "/", a drive path with a backslash even when it is written with
// "/", hence "D:/a\b". An empty path gives three empty strings.
INSTANTIATE_TEST_SUITE_P(
    Tabla, NombresArchivo,
    testing::Values(CasoRuta{R"(C:\obras\Casa B .vadro)", R"(C:\obras)", "Casa B ", R"(C:\obras\Casa B)"},
                    CasoRuta{R"(C:\obras\ Casa .vadro)", R"(C:\obras)", " Casa ", R"(C:\obras\Casa)"},
                    CasoRuta{R"(C:\obras\casa.final.vadro)", R"(C:\obras)", "casa.final", R"(C:\obras\casa.final)"},
                    CasoRuta{R"(C:\obras\.vadro)", R"(C:\obras)", ".vadro", R"(C:\obras\.vadro)"},
                    CasoRuta{R"(C:\casa.vadro)", R"(C:\)", "casa", R"(C:\casa)"},
                    CasoRuta{R"(C:\obras\\casa.vadro)", R"(C:\obras)", "casa", R"(C:\obras\casa)"},
                    CasoRuta{"D:/a/b.vadro", "D:/a", "b", R"(D:/a\b)"},
                    CasoRuta{"/home/ana/obras/Casa B .vadro", "/home/ana/obras", "Casa B ", "/home/ana/obras/Casa B"},
                    CasoRuta{"/casa.vadro", "/", "casa", "/casa"},
                    CasoRuta{"casa.vadro", "", "casa", "casa"},
                    CasoRuta{"", "", "", ""}));

struct CasoXML {
    // Nothing here puts a null path on the host. That is a separate case from the empty path,
    // although both end in the documents folder.
    std::optional<std::string> ruta;
    std::optional<std::string> xml;  // nothing: the documents folder's file
};

// Prints None for a null path, so that a failure can be told from one with the empty path.
void PrintTo(const CasoXML& c, std::ostream* os) { *os << c.ruta.value_or("None"); }

class NombreXML : public ProyectoAnfitrion, public testing::WithParamInterface<CasoXML> {};

TEST_P(NombreXML, SustituyeLaExtensionOUsaLosDocumentos) {
    host->set("rutaArchivo", GetParam().ruta ? Valor(*GetParam().ruta) : Valor());
    const std::string documentos = Tarvo::tablasBase::DirectorioDoc() + "/archivoXMlAuditoriaTarvo.xml";
    EXPECT_EQ(proyecto->nombreXML(), GetParam().xml.value_or(documentos));
}

// The replacement covers the whole path, folders included: "D:\a.vadro\b.vadro" changes in two
// places. The upper-case spelling is replaced when the path has no lower-case match, so in
// "C:\a.vadro\b.VADRO" the file's own extension stays. "casa.Vadro" matches neither spelling and
// falls back to the documents folder, as the empty and the null path do.
INSTANTIATE_TEST_SUITE_P(
    Tabla, NombreXML,
    testing::Values(CasoXML{R"(C:\obras\casa.vadro)", R"(C:\obras\casaAuditoriaTarvo.xml)"},
                    CasoXML{R"(D:\a.vadro\b.vadro)", R"(D:\aAuditoriaTarvo.xml\bAuditoriaTarvo.xml)"},
                    CasoXML{R"(C:\obras\CASA.VADRO)", R"(C:\obras\CASAAuditoriaTarvo.xml)"},
                    CasoXML{R"(C:\a.vadro\b.VADRO)", R"(C:\aAuditoriaTarvo.xml\b.VADRO)"},
                    CasoXML{R"(C:\obras\casa.Vadro)", std::nullopt}, CasoXML{"", std::nullopt},
                    CasoXML{std::nullopt, std::nullopt}, CasoXML{"/home/ana/casa.vadro", "/home/ana/casaAuditoriaTarvo.xml"}));

TEST_F(ProyectoAnfitrion, SinRutaDeArchivoLosNombresFallan) {
    // Null is not the same as empty: "" gives empty names, while null makes these three methods
    // throw. nombreXML() is not among them because it has a fallback for null.
    host->set("rutaArchivo", Valor());
    EXPECT_THROW(proyecto->rutaArchivo(), orm::ErrorModelo);
    EXPECT_THROW(proyecto->nombreArchivo(), orm::ErrorModelo);
    EXPECT_THROW(proyecto->rutaImagenes(), orm::ErrorModelo);
}

TEST_F(ProyectoAnfitrion, SinProyectoAnfitrionSoloCasoValidoResponde) {
    // A project created without a host link. casoValido() answers false for it, while the methods
    // that have to read through the link throw ErrorAtributo.
    auto solo = orm::crear<m::Proyecto>();
    EXPECT_EQ(solo->casoValido(), Valor(false));
    EXPECT_THROW(solo->superficie(), orm::ErrorAtributo);
    EXPECT_THROW(solo->nombreXML(), orm::ErrorAtributo);
    EXPECT_THROW(solo->numeroHorasEquivalente(), orm::ErrorAtributo);
    // The fixture's own project is linked, so a value set on the host is seen through it straight
    // away, by method and by name.
    host->set("casoValido", true);
    host->set("superficie", 120.5);
    EXPECT_EQ(proyecto->casoValido(), Valor(true));
    EXPECT_EQ(proyecto->get("superficie"), Valor(120.5));
}

// ---- Installations by host name, register reset ---------------------------------------------------------

TEST_F(ProyectoAnfitrion, InstalacionesDeIgualNombreDanUnaEntradaLaUltima) {
    // No record belongs to the project yet, so there is no list to go through. That throws instead
    // of giving an empty dictionary.
    EXPECT_THROW(proyecto->dictInstalaciones(), orm::ErrorAtributo);
    std::vector<std::shared_ptr<puente::Instalacion>> hosts;
    for (const char* nombre : {"Caldera", "Split", "Caldera"}) {
        auto h = puente::Instalacion::crear({{"nombre", nombre}});
        auto r = orm::crear<m::InstalacionTermica>({{"nombre", nombre}});
        r->set("instalacionInterfazVadro", Valor(h));
        // Setting this link also puts the record in the project's list of installations, the one
        // dictInstalaciones() goes through. Nothing here adds it to the list by hand.
        r->set("proyecto", Valor(proyecto));
        hosts.push_back(h);
    }
    auto d = proyecto->dictInstalaciones();
    ASSERT_EQ(d.claves(), (std::vector<std::string>{"Caldera", "Split"}));
    // The key keeps the place of its first appearance while its value is overwritten, so the third
    // host object replaces the first.
    EXPECT_EQ(*d.buscar("Caldera"), hosts[2]);
    // One record without a host link makes the whole dictionary fail; it is not skipped.
    orm::crear<m::InstalacionTermica>()->set("proyecto", Valor(proyecto));  // no host link
    EXPECT_THROW(proyecto->dictInstalaciones(), orm::ErrorAtributo);
}

TEST_F(ProyectoAnfitrion, ElReinicioVaciaLosRegistrosTambienDatosGeneralesYEstandares) {
    std::vector<orm::Clase*> clases = {&m::InstalacionTermica::meta(), &m::Consumo::meta(), &m::Iluminacion::meta(),
                                       &m::MedidaMejora::meta(), &m::OtroEquipo::meta(), &m::Renovable::meta(),
                                       &m::Vehiculo::meta(), &m::Proyecto::meta(), &m::DatosGenerales::meta(),
                                       &m::EstandaresGestion::meta()};
    std::vector<std::shared_ptr<orm::ListaModelos>> antes;
    for (orm::Clase* c : clases) {
        // The returned object is not kept here. The class's register holds it, which gives the
        // reset something to remove.
        c->crear();
        // Keeps the list object itself. The reset has to give the class a new list and not clear
        // this one, so that whoever still holds the old list keeps its contents.
        antes.push_back(c->objects().listadoObjetos);
    }
    m::Proyecto::resetearTodasLasClases();
    for (std::size_t i = 0; i < clases.size(); ++i) {
        EXPECT_TRUE(clases[i]->objects().all()->empty()) << clases[i]->nombre();
        EXPECT_FALSE(antes[i]->empty()) << "the old list is left as it was";
    }
    // The numbering starts again together with the registers: the next project gets id 1 although
    // others were created before the reset.
    EXPECT_EQ(orm::crear<m::Proyecto>()->getEntero("id"), 1);
}

// ---- Savings per energy carrier -------------------------------------------------------------------------

std::shared_ptr<puente::Resultados> resultados(std::initializer_list<std::pair<const char*, double>> valores, double todos = 0.0) {
    auto r = orm::crear<puente::Resultados>();
    for (const auto& g : puente::Resultados::grupos())
        for (const auto& c : puente::Resultados::combustibles()) r->set("enFinal" + g + "_" + c, todos);
    for (const char* d : {"ddaNetaCal", "ddaNetaRef"}) r->set(d, 0.0);
    for (const auto& [n, v] : valores) r->set(n, v);
    return r;
}

// Gives a measure its two sides: the results of the base case sit on the host project, those with
// the measure on the host's set. A saving is the difference between the two times the surface,
// which is 20 unless a test passes another.
class Ahorros : public ProyectoAnfitrion {
protected:
    std::shared_ptr<m::MedidaMejora> medida(const std::shared_ptr<puente::Resultados>& base,
                                            const std::shared_ptr<puente::Resultados>& conMedida, double superficie = 20.0) {
        host->set("resultados", Valor(base));
        host->set("superficie", superficie);
        // Kept in the fixture and not in a local, so that a test can go on changing the host's set
        // after the measure has been linked to it.
        conjunto = puente::ConjuntoMedidaMejora::crear({{"nombre", "Conjunto"}, {"resultados", Valor(conMedida)}});
        conjunto->establecerProyecto(host);
        auto r = orm::crear<m::MedidaMejora>({{"nombre", "Conjunto"}});
        r->set("proyecto", Valor(proyecto));
        r->set("medidaMejoraInterfazVadro", Valor(conjunto));
        return r;
    }
    std::shared_ptr<puente::ConjuntoMedidaMejora> conjunto;
};

TEST_F(Ahorros, CalderaDeGasPorBombaDeCalor) {
    // The map holds base minus measure for each carrier, summed over the services: gas 30 - 0 =
    // 30, electricity (0 + 1) - (12 + 1) = -12. The unchanged 1.0 of ACS cancels out. Carriers at
    // zero on both sides do not appear.
    auto r = medida(resultados({{"enFinalCal_GasNatural", 30.0}, {"enFinalACS_Electricidad", 1.0}}),
                    resultados({{"enFinalCal_Electricidad", 12.0}, {"enFinalACS_Electricidad", 1.0}}));
    auto mapa = r->ahorroFuentesEnergeticas();
    EXPECT_EQ(mapa.claves(), (std::vector<std::string>{"Electricidad", "GasNatural"}));
    EXPECT_EQ(*mapa.buscar("Electricidad"), -12.0);
    // The positive difference becomes the saving, 30 * 20 = 600. The negative one becomes the
    // increase and is stored without its sign, 12 * 20 = 240.
    r->getAhorroEnergetico();
    EXPECT_EQ(r->get("fuenteEnergiaAhorrada"), Valor("GasNatural"));
    EXPECT_EQ(r->get("energiaAhorrada"), Valor(600.0));
    EXPECT_EQ(r->get("fuenteOtraEnergia"), Valor("Electricidad"));
    EXPECT_EQ(r->get("incrementoConsumo"), Valor(240.0));
    EXPECT_EQ(r->get("incrementaConsumoOtraFuente"), Valor(true));
}

TEST_F(Ahorros, ResultadosIgualesDanAhorroCeroYSinIncremento) {
    auto r = medida(resultados({}, 2.5), resultados({}, 2.5));
    // Starts at true to show that the call below writes the flag back to false when no carrier
    // increases.
    r->set("incrementaConsumoOtraFuente", true);
    r->getAhorroEnergetico();
    // Equal consumption on both sides keeps a carrier in the map with a difference of 0; it is a
    // lack of consumption that leaves it out.
    EXPECT_EQ(r->ahorroFuentesEnergeticas().size(), 8u);
    EXPECT_EQ(r->get("energiaAhorrada"), Valor(0.0));
    // All the differences tie at 0. A carrier is still named, but the test does not fix which one.
    EXPECT_TRUE(r->get("fuenteEnergiaAhorrada").esTexto());
    EXPECT_EQ(r->get("incrementoConsumo"), Valor(0.0));
    EXPECT_EQ(r->get("fuenteOtraEnergia"), Valor(""));
    EXPECT_EQ(r->get("incrementaConsumoOtraFuente"), Valor(false));
}

TEST_F(Ahorros, TodoCeroConservaElAhorroAnterior) {
    auto r = medida(resultados({{"enFinalRef_Electricidad", 3.0}}), resultados({}));
    // Values from an earlier calculation. With an empty map there is no carrier to choose, so both
    // must survive the call, while the increase flag ends up false.
    r->set("fuenteEnergiaAhorrada", "Gasoil");
    r->set("energiaAhorrada", 123.0);
    r->getAhorroEnergetico();
    EXPECT_TRUE(r->ahorroFuentesEnergeticas().empty()) << "cooling takes no part";
    EXPECT_EQ(r->get("fuenteEnergiaAhorrada"), Valor("Gasoil"));
    EXPECT_EQ(r->get("energiaAhorrada"), Valor(123.0));
    EXPECT_EQ(r->get("incrementaConsumoOtraFuente"), Valor(false));
}

TEST_F(Ahorros, UnaFuenteQueSoloAparecePorLaMedidaEsUnIncremento) {
    // The two values stand in different groups, yet both count for GLP: 0 - 5 = -5, and times the
    // surface of 20 that is an increase of 100.
    auto r = medida(resultados({{"enFinalIlum_GLP", 0.0}}), resultados({{"enFinalContrib_GLP", 5.0}}));
    EXPECT_EQ(*r->ahorroFuentesEnergeticas().buscar("GLP"), -5.0);
    r->getAhorroEnergetico();
    EXPECT_EQ(r->get("incrementoConsumo"), Valor(100.0));
}

TEST_F(Ahorros, AhorroConFactorYEconomico) {
    auto r = medida(resultados({}), resultados({}));
    r->set("energiaAhorrada", 400.0);
    // Until a factor is set, the saving passes through unchanged.
    EXPECT_EQ(r->energiaAhorradaConFactor(), 400.0);
    r->set("factorAjuste", 0.5);
    EXPECT_EQ(r->energiaAhorradaConFactor(), 200.0);
    conjunto->set("ahorroEconomicoRealAnual", 1000.0);
    // The same factor scales the host's yearly figure: 1000 * 0.5 = 500.
    EXPECT_EQ(r->get("ahorroEconomicoAnual"), Valor(500.0));
    // Without the host's set the map can't be computed, but the saving with its factor rests on
    // the record's own fields and still answers.
    r->set("medidaMejoraInterfazVadro", Valor());
    EXPECT_THROW(r->ahorroFuentesEnergeticas(), orm::ErrorAtributo);
    EXPECT_EQ(r->energiaAhorradaConFactor(), 200.0);
}

// ---- Savings per installation ----------------------------------------------------------------------------

class PorInstalacion : public Ahorros {
protected:
    void SetUp() override {
        // Has to run first, since it creates the host and audit projects that medida() links. The
        // demands given next make both ratios 0.5: 34 / 68 for heating and 5 / 10 for cooling.
        Ahorros::SetUp();
        host->set("programa", "Residencial");
        r = medida(resultados({{"ddaNetaCal", 68.0}, {"ddaNetaRef", 10.0}}),
                   resultados({{"ddaNetaCal", 34.0}, {"ddaNetaRef", 5.0}}), 100.0);
        // An explicit empty list, so that enConjunto() has something to append to.
        conjunto->set("instalaciones", Valor::lista());
    }
    // A base-case installation with its audit record.
    std::shared_ptr<puente::Instalacion> enBase(const orm::Nombrados& valores, double factor = 1.0) {
        auto h = puente::Instalacion::crear(valores);
        // The record supplies the adjustment factor. It carries the host's name, and a base
        // installation is paired with the set's by that name, even when they are two different
        // objects.
        auto t = orm::crear<m::InstalacionTermica>({{"nombre", h->get("nombre")}, {"factorAjuste", factor}});
        t->set("instalacionInterfazVadro", Valor(h));
        t->set("proyecto", Valor(proyecto));
        return h;
    }
    // Adds to the set alone and creates no audit record. An installation whose name has no partner
    // in the base case is therefore listed as new, with a factor of 1.
    std::shared_ptr<puente::Instalacion> enConjunto(const orm::Nombrados& valores) {
        auto h = puente::Instalacion::crear(valores);
        conjunto->getLista("instalaciones")->push_back(Valor(h));
        return h;
    }
    // A failed size check does not stop the test, so the empty list has to be handled: front() on
    // an empty vector is undefined behaviour. The table is returned by value because the list it
    // comes from ends with this call.
    orm::Tabla unico() {
        auto l = r->listadoInstalaciones();
        EXPECT_EQ(l.size(), 1u);
        return l.empty() ? orm::Tabla{} : l.front();
    }
    std::shared_ptr<m::MedidaMejora> r;
};

// A boiler for two services, with cooling at zero. Consumption is given per unit of surface and
// the covered surface is 100, so an acs of 10 means a total of 1000 before any factor.
orm::Nombrados caldera(double acs, double cal) {
    return {{"nombre", "Caldera"},   {"tipoInstalacion", "mixto2"}, {"combustible", "Gas Natural"}, {"consumoACS", acs},
            {"consumoCal", cal},     {"consumoRef", 0.0},           {"porcCubiertaACS", 100.0},     {"porcCubiertaCal", 100.0},
            {"porcCubiertaRef", 0.0}, {"supACS", 100.0},            {"supCal", 100.0},              {"supRef", 0.0}};
}

TEST_F(PorInstalacion, IgualEnAmbosCasosAplicaFactoresDeDemanda) {
    // The same values on both sides mean an unchanged installation, so the set's lower demand is
    // applied to it. Heating is 80 * 100 * 0.8 = 6400 in the base case and, times 0.5, 3200 with
    // the measure: a saving of 50 %. ACS has no demand ratio and stays at 10 * 100 * 0.8 = 800.
    enBase(caldera(10.0, 80.0), 0.8);
    enConjunto(caldera(10.0, 80.0));
    orm::Tabla t = unico();
    EXPECT_EQ(t.at("factorAjuste"), Valor(0.8));
    EXPECT_EQ(t.at("nuevaEnConjunto"), Valor(false));
    EXPECT_EQ(t.at("factorReduccionDemandaCalefaccion"), Valor(0.5));
    EXPECT_EQ(t.at("factorReduccionDemandaRefrigeracion"), Valor(0.5));
    EXPECT_EQ(t.at("combustible"), Valor("Gas Natural"));
    EXPECT_EQ(t.at("tipologia"), Valor("Equipo de calefacción y ACS"));
    EXPECT_DOUBLE_EQ(t.at("consumoTotalACS").numero(), 800.0);
    EXPECT_DOUBLE_EQ(t.at("consumoTotalProyectoACS").numero(), 800.0);
    EXPECT_EQ(t.at("porcAhorroConsumoTotalACS"), Valor(0.0));
    EXPECT_DOUBLE_EQ(t.at("consumoTotalCal").numero(), 3200.0);
    EXPECT_DOUBLE_EQ(t.at("consumoTotalProyectoCal").numero(), 6400.0);
    EXPECT_DOUBLE_EQ(t.at("porcAhorroConsumoTotalCal").numero(), 50.0);
    EXPECT_EQ(t.at("servicioCal"), Valor("Instalación Cal"));
    EXPECT_EQ(t.at("PorcentajeCubiertaCal"), Valor(100.0));
    // Cooling is zero on both sides: its total is written, but neither a percentage nor a service
    // name goes with it.
    EXPECT_EQ(t.at("consumoTotalRef"), Valor(0.0));
    EXPECT_FALSE(t.contiene("porcAhorroConsumoTotalRef"));
    EXPECT_FALSE(t.contiene("servicioRef"));
    // The single servicio entry is for kinds such as lighting or pumps; a boiler names its
    // services one by one.
    EXPECT_FALSE(t.contiene("servicio"));
}

// The measures of one listing share a record only where it comes out the same: another set holding the base
// case's very installation under the same demand ratios shares it; under other ratios it has its own.
TEST_F(PorInstalacion, UnaMemoriaComparteSoloLosRegistrosIguales) {
    auto comun = enBase(caldera(10.0, 80.0), 0.8);
    // The very same host object stands in both lists, so it counts as unchanged and its totals
    // depend on the demand ratios.
    conjunto->getLista("instalaciones")->push_back(Valor(comun));
    // Makes one more set over the same base case with a heating demand of its own: 34 gives 34 /
    // 68 = 0.5, the ratio r has, and 17 gives 0.25. The cooling ratio is 0.5 in both.
    auto otraMedida = [&](double demandaCal) {
        auto c = puente::ConjuntoMedidaMejora::crear(
            {{"nombre", "Otro"}, {"resultados", Valor(resultados({{"ddaNetaCal", demandaCal}, {"ddaNetaRef", 5.0}}))}});
        c->establecerProyecto(host);
        c->set("instalaciones", Valor::lista());
        c->getLista("instalaciones")->push_back(Valor(comun));
        auto otra = orm::crear<m::MedidaMejora>({{"nombre", "Otro"}});
        otra->set("proyecto", Valor(proyecto));
        otra->set("medidaMejoraInterfazVadro", Valor(c));
        return otra;
    };
    const std::shared_ptr<m::MedidaMejora> medidas[] = {r, otraMedida(34.0), otraMedida(17.0)};
    using Entradas = std::vector<std::pair<std::string, Valor>>;
    // Declared outside the loop because it has to outlive the walks: registros keeps the addresses
    // of records handed out during them.
    m::MedidaMejora::MemoriaListado memoria;
    std::vector<const orm::Tabla*> registros;
    for (const auto& medida : medidas) {
        std::vector<Entradas> solos, compartidos;
        // The listing made without a shared memory is the reference. Sharing must change neither
        // the entries nor their order.
        for (const orm::Tabla& t : medida->listadoInstalaciones()) solos.emplace_back(t.begin(), t.end());
        medida->recorrerInstalaciones(memoria, [&](const orm::Tabla& t) {
            compartidos.emplace_back(t.begin(), t.end());
            registros.push_back(&t);
        });
        EXPECT_EQ(compartidos, solos);
    }
    ASSERT_EQ(registros.size(), 3u);
    EXPECT_EQ(registros[0], registros[1]) << "the same installation and ratios";
    EXPECT_NE(registros[0], registros[2]) << "the heating ratio differs";
    // The shared base of 80 * 100 * 0.8 = 6400 times this set's own ratio of 0.25.
    EXPECT_DOUBLE_EQ(registros[2]->at("consumoTotalCal").numero(), 1600.0);
}

struct CasoCaldera {
    const char* que;
    // What goes in: consumption in the base case, the record's factor, consumption in the set, and
    // the base heating demand that divides the set's 34.
    double baseACS, baseCal, factor, conjuntoACS, conjuntoCal, demandaBase;
    // What must come out: the heating ratio, the totals with the measure, and the savings in
    // percent.
    double kC, consumoACS, consumoCal, ahorroACS, ahorroCal;
};

class CalderaEnAmbos : public PorInstalacion, public testing::WithParamInterface<CasoCaldera> {};

TEST_P(CalderaEnAmbos, FactoresYAhorros) {
    const CasoCaldera& c = GetParam();
    // Replaces the 68 given in SetUp(). It is done before the listing, which works out the ratio.
    host->getObjeto("resultados")->set("ddaNetaCal", c.demandaBase);
    enBase(caldera(c.baseACS, c.baseCal), c.factor);
    enConjunto(caldera(c.conjuntoACS, c.conjuntoCal));
    orm::Tabla t = unico();
    EXPECT_EQ(t.at("factorReduccionDemandaCalefaccion"), Valor(c.kC));
    EXPECT_DOUBLE_EQ(t.at("consumoTotalACS").numero(), c.consumoACS);
    EXPECT_DOUBLE_EQ(t.at("consumoTotalCal").numero(), c.consumoCal);
    EXPECT_DOUBLE_EQ(t.at("porcAhorroConsumoTotalACS").numero(), c.ahorroACS);
    EXPECT_DOUBLE_EQ(t.at("porcAhorroConsumoTotalCal").numero(), c.ahorroCal);
}

void PrintTo(const CasoCaldera& c, std::ostream* os) { *os << c.que; }
// First case: a base demand of 0 gives a ratio of 1 instead of a division by zero. Second: a
// changed installation brings its own new consumption, so the ratio is 1, but the factor still
// applies; heating goes from 80 * 100 * 0.5 = 4000 to 40 * 100 * 0.5 = 2000 and saves 50 %, and
// ACS falls to 0 and saves 100 %. Third: ACS rises from 0 to 500, and with no base to divide by
// the percentage is 0.
INSTANTIATE_TEST_SUITE_P(
    Tabla, CalderaEnAmbos,
    testing::Values(CasoCaldera{"demanda base cero: factor 1", 10, 80, 1.0, 10, 80, 0.0, 1.0, 1000, 8000, 0, 0},
                    CasoCaldera{"cambiada: sin factores; servicio anulado", 10, 80, 0.5, 0, 40, 68.0, 1.0, 0, 2000, 100, 50},
                    CasoCaldera{"antes cero: nada que dividir", 0, 80, 1.0, 5, 80, 68.0, 1.0, 500, 8000, 0, 0}));

TEST_F(PorInstalacion, NuevaYQuitada) {
    enBase(caldera(10.0, 0.0), 0.5);
    orm::Nombrados bomba = caldera(3.0, 20.0);
    // poner() replaces the value under an existing key, so this is the boiler again with another
    // name and an empty fuel.
    bomba.poner("nombre", "Bomba de calor");
    bomba.poner("combustible", "");
    enConjunto(bomba);
    auto l = r->listadoInstalaciones();
    ASSERT_EQ(l.size(), 2u);
    // Installations of the base case come first in the listing and new ones after them.
    const orm::Tabla& quitada = l[0];
    EXPECT_EQ(quitada.at("nombre"), Valor("Caldera"));
    EXPECT_EQ(quitada.at("factorAjuste"), Valor(0.5));
    EXPECT_EQ(quitada.at("consumoTotalACS"), Valor(0.0));
    // Before the measure 10 * 100 * 0.5 = 500, after it nothing, hence a saving of 100 %. The
    // covered percentage below describes the state with the measure, so it is 0.
    EXPECT_DOUBLE_EQ(quitada.at("consumoTotalProyectoACS").numero(), 500.0);
    EXPECT_EQ(quitada.at("porcAhorroConsumoTotalACS"), Valor(100.0));
    EXPECT_EQ(quitada.at("PorcentajeCubiertaACS"), Valor(0.0));
    // A removed installation gets no entries for a service in which it consumed nothing.
    EXPECT_FALSE(quitada.contiene("consumoTotalCal"));
    const orm::Tabla& nueva = l[1];
    EXPECT_EQ(nueva.at("nuevaEnConjunto"), Valor(true));
    EXPECT_EQ(nueva.at("factorAjuste"), Valor(1.0));
    // An empty fuel is listed under this name and not left blank.
    EXPECT_EQ(nueva.at("combustible"), Valor("Medioambiente"));
    EXPECT_DOUBLE_EQ(nueva.at("consumoTotalCal").numero(), 2000.0);
    EXPECT_EQ(nueva.at("consumoTotalProyectoCal"), Valor(0.0));
    // The base total is 0 and the new one 20 * 100 = 2000. A new installation is put at -100 %
    // without dividing, whereas one that existed with zero consumption gets 0.
    EXPECT_EQ(nueva.at("porcAhorroConsumoTotalCal"), Valor(-100.0));
    EXPECT_EQ(nueva.at("SuperficieCubiertaCal"), Valor(100.0));
    EXPECT_FALSE(nueva.contiene("consumoTotalRef"));
}

TEST_F(PorInstalacion, IluminacionVentiladorBombaYOtras) {
    enBase({{"nombre", "Portal"}, {"tipoInstalacion", "iluminacion"}, {"potenciaReal", 250.0}});
    enConjunto({{"nombre", "Portal"}, {"tipoInstalacion", "iluminacion"}, {"potenciaReal", 200.0}});
    enBase({{"nombre", "Trastero"}, {"tipoInstalacion", "iluminacion"}, {"potenciaReal", 100.0}}, 0.0);
    enConjunto({{"nombre", "Trastero"}, {"tipoInstalacion", "iluminacion"}, {"potenciaReal", 100.0}});
    enConjunto({{"nombre", "Extractor"}, {"tipoInstalacion", "ventiladores"}, {"consumo", 350.0}});
    enBase({{"nombre", "Circuladora"}, {"tipoInstalacion", "bombas"}, {"consumo", 280.0}});
    enBase({{"nombre", "Rara"}, {"tipoInstalacion", "bombas"}, {"consumo", 1.0}});
    // The service is chosen by the host object's class name, so the names are given by hand here.
    // The positions follow the order of the enConjunto() calls above.
    conjunto->getLista("instalaciones")->at(0).comoObjeto<puente::ObjetoVadro>()->establecerNombreClase("InstalacionIluminacion");
    conjunto->getLista("instalaciones")->at(1).comoObjeto<puente::ObjetoVadro>()->establecerNombreClase("InstalacionIluminacion");
    // For a fan the word may stand in the middle of the class name. Pumps are matched more
    // strictly, as MiBombaX shows below.
    conjunto->getLista("instalaciones")->at(2).comoObjeto<puente::ObjetoVadro>()->establecerNombreClase("XVentiladorY");
    // The base objects were not kept when they were created, so they are reached through their
    // names, which are all different in this test.
    for (const auto& [nombre, clase] : std::vector<std::pair<std::string, std::string>>{
             {"Portal", "InstalacionIluminacion"}, {"Trastero", "InstalacionIluminacion"}, {"Circuladora", "BombaConocida"}, {"Rara", "MiBombaX"}})
        std::dynamic_pointer_cast<puente::ObjetoVadro>(*proyecto->dictInstalaciones().buscar(nombre))->establecerNombreClase(clase);

    auto l = r->listadoInstalaciones();
    // Four from the base case in the order they were added, whether or not the set still has them,
    // and then the Extractor, which is new.
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].at("servicio"), Valor("Iluminación"));
    EXPECT_EQ(l[0].at("combustible"), Valor("Electricidad"));
    // Power times the yearly hours of a Residencial program, divided by 1000: 250 * 8736 / 1000 =
    // 2184, and with the set's 200 it is 1747.2. The lighting totals take no demand ratio,
    // although both ratios are 0.5 here.
    EXPECT_DOUBLE_EQ(l[0].at("consumoTotalProyectoIluminacion").numero(), 2184.0);
    EXPECT_DOUBLE_EQ(l[0].at("consumoTotalIluminacion").numero(), 1747.2);
    // The percentage comes from a difference of two rounded products, so it is compared with a
    // tolerance.
    EXPECT_NEAR(l[0].at("porcAhorroConsumoTotalIluminacion").numero(), 20.0, 1e-9);
    EXPECT_EQ(l[1].at("porcAhorroConsumoTotalIluminacion"), Valor(0.0)) << "a zero factor leaves nothing to divide";
    EXPECT_EQ(l[2].at("tipologia"), Valor("Equipos de bombeo"));
    // The pump is missing from the set, so all of its consumption counts as saved.
    EXPECT_EQ(l[2].at("porcAhorroConsumoTotalBombas"), Valor(100.0));
    EXPECT_FALSE(l[3].contiene("servicio")) << "MiBombaX is no pump";
    // Just the common entries are left when no service is recognized. An entry added for all kinds
    // changes this count.
    EXPECT_EQ(l[3].size(), 7u);
    EXPECT_EQ(l[4].at("servicio"), Valor("Ventiladores"));
    EXPECT_EQ(l[4].at("consumoTotalVentilador"), Valor(350.0));
    EXPECT_EQ(l[4].at("porcAhorroConsumoTotalVentilador"), Valor(-100.0));
}

TEST_F(PorInstalacion, ContribucionQueGeneraPasaAElectricidad) {
    orm::Nombrados fv = {{"nombre", "FV"}, {"tipoInstalacion", "renovable"}, {"combustible", "Gas Natural"},
                         {"energiaGenerada", 3000.0}, {"energiaConsumida", 100.0}};
    enBase(fv)->establecerNombreClase("ContribucionEnergetica");
    // The base installation keeps its 3000, because crear() took the values before this change.
    fv.poner("energiaGenerada", 3150.0);
    enConjunto(fv)->establecerNombreClase("ContribucionEnergetica");
    orm::Tabla t = unico();
    // The contribution generates energy, so the Gas Natural it declares is not the carrier listed.
    EXPECT_EQ(t.at("combustible"), Valor("Electricidad"));
    EXPECT_EQ(t.at("servicio"), Valor("Contribuciones renovables"));
    EXPECT_EQ(t.at("energiaGenerada"), Valor(-3150.0));
    EXPECT_EQ(t.at("energiaGeneradaProyecto"), Valor(-3000.0));
    // Generation is kept as negative consumption, and the usual formula is applied to it: (-3000 +
    // 3150) / -3000 = -5 %. Generating more therefore shows as a negative percentage.
    EXPECT_DOUBLE_EQ(t.at("porcAhorroEnergiaGenerada").numero(), -5.0);
    EXPECT_EQ(t.at("porcAhorroEnergiaConsumida"), Valor(0.0));
}

TEST_F(PorInstalacion, ConjuntoVacioOCasoBaseVacio) {
    EXPECT_THROW(r->listadoInstalaciones(), orm::ErrorAtributo) << "the project has no installation list yet";
    // An empty list is a base case with nothing in it and is accepted; it is the lack of a list
    // that throws.
    proyecto->set("instalacionesTermicas", Valor::lista());
    EXPECT_TRUE(r->listadoInstalaciones().empty());
    enConjunto(caldera(10.0, 80.0));
    // With nothing in the base case to pair it with, the boiler is new and counts as pure
    // increase.
    orm::Tabla t = unico();
    EXPECT_EQ(t.at("nuevaEnConjunto"), Valor(true));
    EXPECT_EQ(t.at("porcAhorroConsumoTotalACS"), Valor(-100.0));
}

}  // namespace

namespace {

// ---- Host objects that share a name --------------------------------------------------------------------

// Two host installations of one name and two sets of one name: each keeps one audit record of its own,
// matched in host order (the first record to the first of the name), through the first opening and every
// export and reopening after it, and the auditor's edits stay with their records.
TEST(NombresRepetidos, CadaObjetoDelAnfitrionConservaSuRegistroAlReabrir) {
    // Unlike the fixtures above, this test goes through documents and the start-up code, so the
    // links between records and host objects are made by the import and not by hand.
    pruebaArranque::Anfitrion h;
    pruebaArranque::Partes partes;
    partes.instalaciones = "[" + pruebaArranque::caldera("Caldera", 10.0, 80.0) + ", " +
                           pruebaArranque::caldera("Caldera", 20.0, 60.0) + "]";
    partes.resultados = R"({"enFinalCal_GasNatural": 80.0, "ddaNetaCal": 68.0})";
    partes.conjuntos = "[" + pruebaArranque::conjunto("Mejora", "", R"({"enFinalCal_GasNatural": 50.0, "ddaNetaCal": 60.0})") +
                       ", " + pruebaArranque::conjunto("Mejora", "", R"({"enFinalCal_GasNatural": 40.0, "ddaNetaCal": 50.0})") + "]";
    h.abrir(pruebaArranque::documento(partes));
    Tarvo::arranque::inicializarProyecto();
    auto& vg = Tarvo::estadoComun::vg;
    ASSERT_TRUE(vg.proyecto);
    {
        // These lists live in a scope of their own, because the loop below replaces the project
        // and its records. Nothing from the first opening is to be held or used after that.
        auto instalaciones = vg.proyecto->listaDe<m::InstalacionTermica>("instalacionesTermicas");
        auto medidas = vg.proyecto->listaDe<m::MedidaMejora>("medidasMejora");
        ASSERT_EQ(instalaciones.size(), 2u);
        ASSERT_EQ(medidas.size(), 2u);
        // Within each pair the two factors differ, so a swap between records of the same name can
        // be seen.
        instalaciones[0]->set("factorAjuste", 0.8);
        instalaciones[1]->set("factorAjuste", 0.6);
        medidas[0]->set("factorAjuste", 0.9);
        medidas[1]->set("factorAjuste", 0.7);
    }
    const std::string ruta = h.app.documento()->rutaArchivo().value();
    // More than one round is needed: if each reopening swapped the pairs, the result would look
    // right again after every second one.
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
        SCOPED_TRACE(vuelta);
        // The order matters. The export puts the audit's edits in the open document, guardar()
        // writes it, abrir() loads it again, and inicializarProyecto() then matches the stored
        // records to the host's objects.
        vg.proyecto->exportarAInterfazVadro();
        h.app.guardar(ruta);
        h.app.abrir(ruta);
        Tarvo::arranque::inicializarProyecto();
        ASSERT_TRUE(vg.proyecto);
        auto host = vg.proyecto->proyectoInterfazVadro();
        ASSERT_TRUE(host);
        const auto anfitrionas = host->listaDe<puente::Instalacion>("instalaciones");
        const auto conjuntos = host->listaDe<puente::ConjuntoMedidaMejora>("conjuntos");
        auto instalaciones = vg.proyecto->listaDe<m::InstalacionTermica>("instalacionesTermicas");
        auto medidas = vg.proyecto->listaDe<m::MedidaMejora>("medidasMejora");
        ASSERT_EQ(instalaciones.size(), 2u);
        ASSERT_EQ(medidas.size(), 2u);
        const double factoresInstalacion[] = {0.8, 0.6};
        const double factoresMedida[] = {0.9, 0.7};
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(instalaciones[i]->getDecimal("factorAjuste"), factoresInstalacion[i]) << i;
            // Checks that it is the host object in the same position. Comparing names would prove
            // nothing, since both have the same one.
            EXPECT_EQ(instalaciones[i]->getObjeto("instalacionInterfazVadro"), anfitrionas[i]) << i;
            EXPECT_EQ(medidas[i]->getDecimal("factorAjuste"), factoresMedida[i]) << i;
            EXPECT_EQ(medidas[i]->getObjeto("medidaMejoraInterfazVadro"), conjuntos[i]) << i;
        }
    }
    // Import failures can be logged without being thrown, so the log has to be read to find them.
    for (const auto& [nivel, mensaje, detalle] : h.registro)
        EXPECT_NE(nivel, anfitrion::Nivel::error) << mensaje << ": " << detalle;
}

// The host drops one of two same-named installations and one of two same-named sets: of each name the first
// record in stored order stays with the one host object left, the second goes, and the remaining set's
// saving is counted once, at every reopening.
TEST(NombresRepetidos, ElAnfitrionQuitaUnoDeDosYSoloQuedaElPrimerRegistro) {
    pruebaArranque::Anfitrion h;
    pruebaArranque::Partes partes;
    // The first of each pair is kept in a variable because the second document repeats it word for
    // word.
    const std::string caldera = pruebaArranque::caldera("Caldera", 10.0, 80.0);
    const std::string mejora = pruebaArranque::conjunto("Mejora", "", R"({"enFinalCal_GasNatural": 50.0, "ddaNetaCal": 60.0})");
    partes.instalaciones = "[" + caldera + ", " + pruebaArranque::caldera("Caldera", 20.0, 60.0) + "]";
    partes.resultados = R"({"enFinalCal_GasNatural": 80.0, "ddaNetaCal": 68.0})";
    partes.conjuntos = "[" + mejora + ", " +
                       pruebaArranque::conjunto("Mejora", "", R"({"enFinalCal_GasNatural": 40.0, "ddaNetaCal": 50.0})") + "]";
    h.abrir(pruebaArranque::documento(partes));
    Tarvo::arranque::inicializarProyecto();
    auto& vg = Tarvo::estadoComun::vg;
    ASSERT_TRUE(vg.proyecto);
    const double factoresInstalacion[] = {0.8, 0.6}, factoresMedida[] = {0.9, 0.7};
    for (std::size_t i = 0; i < 2; ++i) {
        vg.proyecto->listaDe<m::InstalacionTermica>("instalacionesTermicas").at(i)->set("factorAjuste", factoresInstalacion[i]);
        vg.proyecto->listaDe<m::MedidaMejora>("medidasMejora").at(i)->set("factorAjuste", factoresMedida[i]);
    }
    vg.proyecto->exportarAInterfazVadro();
    h.app.guardar(h.app.documento()->rutaArchivo().value());

    std::string guardados;
    // Carries the saved audit data over by hand: each entry becomes a JSON object with its name
    // and content, both quoted by cadena(), and the objects are joined with commas.
    for (const auto& [nombre, informacion] : h.informacionExtra())
        guardados += (guardados.empty() ? "" : ", ") + std::string("{\"nombre\": ") + pruebaArranque::cadena(nombre) +
                     ", \"informacion\": " + pruebaArranque::cadena(informacion) + "}";
    // The new document has one host object for each name but still the stored records of two, so
    // one record of each name is left without a partner.
    partes.instalaciones = "[" + caldera + "]";
    partes.conjuntos = "[" + mejora + "]";
    partes.informacionExtra = "[" + guardados + "]";
    h.abrir(pruebaArranque::documento(partes));
    const std::string ruta = h.app.documento()->rutaArchivo().value();
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(vuelta);
        // The first round starts from the shortened document and the second from what the first
        // exported, so a dropped record that came back would be noticed.
        Tarvo::arranque::inicializarProyecto();
        ASSERT_TRUE(vg.proyecto);
        auto host = vg.proyecto->proyectoInterfazVadro();
        ASSERT_TRUE(host);
        const auto instalaciones = vg.proyecto->listaDe<m::InstalacionTermica>("instalacionesTermicas");
        const auto medidas = vg.proyecto->listaDe<m::MedidaMejora>("medidasMejora");
        ASSERT_EQ(instalaciones.size(), 1u);
        ASSERT_EQ(medidas.size(), 1u);
        EXPECT_EQ(instalaciones[0]->getDecimal("factorAjuste"), 0.8);
        EXPECT_EQ(instalaciones[0]->getObjeto("instalacionInterfazVadro"), host->listaDe<puente::Instalacion>("instalaciones").at(0));
        EXPECT_EQ(medidas[0]->getDecimal("factorAjuste"), 0.9);
        EXPECT_EQ(medidas[0]->getObjeto("medidaMejoraInterfazVadro"), host->listaDe<puente::ConjuntoMedidaMejora>("conjuntos").at(0));
        EXPECT_EQ(vg.proyecto->dictInstalaciones().claves(), std::vector<std::string>{"Caldera"});

        // By hand: 80 kWh/m² over 100 m² of the boiler, 0.8 of it, under the set's heating demand 60/68;
        // the saving, (80 - 50) kWh/m² over 100 m², once.
        const auto listado = medidas[0]->listadoInstalaciones();
        ASSERT_EQ(listado.size(), 1u);
        EXPECT_DOUBLE_EQ(listado[0].at("consumoTotalProyectoCal").numero(), 6400.0);
        EXPECT_DOUBLE_EQ(listado[0].at("factorReduccionDemandaCalefaccion").numero(), 60.0 / 68.0);
        EXPECT_DOUBLE_EQ(listado[0].at("consumoTotalCal").numero(), 6400.0 * 60.0 / 68.0);
        double ahorro = 0.0;
        // A second record left behind would add (80 - 40) * 100 = 4000 to the sum. The field holds
        // the saving before the record's factor; with the 0.9 applied it would be 2700.
        for (const auto& medida : medidas) ahorro += medida->getDecimal("energiaAhorrada");
        EXPECT_EQ(ahorro, 3000.0);

        vg.proyecto->exportarAInterfazVadro();
        h.app.guardar(ruta);
        h.app.abrir(ruta);
    }
    for (const auto& [nivel, mensaje, detalle] : h.registro)
        EXPECT_NE(nivel, anfitrion::Nivel::error) << mensaje << ": " << detalle;
}

// Running out of memory while the host project is imported is not taken for a missing host: the opening
// fails with std::bad_alloc and the audit keeps no host project.
TEST_F(ProyectoAnfitrion, SinMemoriaAlImportarLaAperturaFalla) {
    pruebaArranque::Anfitrion h;
    h.abrir(pruebaArranque::documento({}));
    // The fixture has already linked a host project. With that link removed, one found after the
    // call could only come from the import.
    proyecto->set("proyectoInterfazVadro", Valor());
    // The hook stays set until it is cleared. The checks that follow do not stop the test when
    // they fail, so the clearing line still runs and later imports are not affected.
    puente::ganchos().sinMemoriaImportarConjuntos = true;
    EXPECT_THROW(proyecto->importarDeInterfazDeVadro(), std::bad_alloc);
    puente::ganchos().sinMemoriaImportarConjuntos = false;
    // The import broke off partway, and the link must not be left pointing to a half-read host
    // project.
    EXPECT_FALSE(proyecto->proyectoInterfazVadro());
    // Any other failure of the import is still only logged.
    puente::ganchos().falloImportarConjuntos = "roto";
    // The same call with an ordinary failure returns normally, so a caller can't tell from an
    // exception that the import went wrong.
    EXPECT_NO_THROW(proyecto->importarDeInterfazDeVadro());
    puente::ganchos().falloImportarConjuntos.reset();
}

}  // namespace
