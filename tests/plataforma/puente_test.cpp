/*
 * Opens an example project document in the host application, imports it through the bridge and
 * checks the resulting objects, figures, links and failures against known values. The fixture
 * resets the state that tests share through globals (the current application, the call log, the
 * failure hooks and the object registers) and opens the example before a test body runs. The
 * import has two steps, the base case and then the improvement sets, and most figures depend on
 * the exact contents of the example file. Other tests edit a copy of that file, open stored
 * variants or start an empty document. The equipment changes are also checked against a plain
 * pairwise comparison written here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "plataforma/puenteAnfitrion/models.h"
#include "plataforma/vadro/aplicacion.h"
#include "soporte/carpetaTemporal.h"

namespace {

namespace fs = std::filesystem;
namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;

// TARVO_FUENTES must be defined by the build as a string holding the root of the source tree. The
// expected figures below are tied to this file, so editing the example means working them out
// again.
const std::string kEjemplo = std::string(TARVO_FUENTES) + "/ejemplos/almendros12.vadro";

// An audit-side record with the three one-to-one links the audit sets on host objects.
class RegistroAuditoria : public orm::Model {
public:
    static orm::Clase& meta() {
        // The function-local static declares the class once, on the first call; later calls return
        // the same descriptor. The three puente meta() calls in the chain run during that first
        // call.
        static orm::Clase& c =
            orm::Clase::declarar<RegistroAuditoria>("RegistroAuditoria", "pruebas.puenteAnfitrion")
                .registro()
                .campo("proyectoInterfazVadro", orm::OneToOneField::crear({{"model", orm::Valor(puente::Proyecto::meta())},
                                                                            {"related_name", "proyectoTarvo"}}))
                .campo("instalacionInterfazVadro", orm::OneToOneField::crear({{"model", orm::Valor(puente::Instalacion::meta())},
                                                                               {"related_name", "instalacionTermicaTarvo"}}))
                .campo("medidaMejoraInterfazVadro",
                       orm::OneToOneField::crear({{"model", orm::Valor(puente::ConjuntoMedidaMejora::meta())},
                                                  {"related_name", "medidaMejoraTarvo"}}));
        return c;
    }
};

std::string leer(const std::string& ruta) {
    // Binary mode keeps the bytes as they are, line ends included, so that searches for text
    // containing newlines match. A file that cannot be opened gives an empty string.
    std::ifstream f(ruta, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The example with one text replaced, written to a file of a temporary folder of the process.
std::string variante(const std::string& buscar, const std::string& poner) {
    // Being static, the folder lasts until the process ends, so the returned path stays usable
    // after this function returns. The file name is fixed, so a second call overwrites the first
    // variant: open and import one before asking for the next.
    static const soporte::CarpetaTemporal carpeta("vadro-puente-");
    std::string texto = leer(kEjemplo);
    // Finds the first occurrence only. If the text is not there, the expectation reports it and
    // replace then throws std::out_of_range, so a test never goes on with an unchanged example.
    auto pos = texto.find(buscar);
    EXPECT_NE(pos, std::string::npos) << buscar;
    texto.replace(pos, buscar.size(), poner);
    const std::string ruta = (carpeta.ruta() / "variante.vadro").string();
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the caller opens it.
    std::ofstream(ruta, std::ios::binary) << texto;
    return ruta;
}

// Googletest builds a new fixture for each test, so app starts fresh, while the registers, hooks,
// log and global application outlive a test and have to be put back by SetUp.
class Puente : public testing::Test {
protected:
    void SetUp() override {
        puente::declararModelos();
        app.instalarComoGlobal();
        app.abrir(kEjemplo);
        // The log is cleared before the reset below, which writes to it, so every test starts with
        // one entry, resetTodosObjetos. The hooks must also be cleared before that reset: a test
        // that leaves falloResetTodosObjetos set would otherwise make it throw here.
        puente::registroLlamadas().clear();
        puente::ganchos() = {};
        puente::Proyecto::resetTodosObjetos();
    }

    // Runs both import steps in the order the host uses them here: the first fills the project and
    // its base lists, the second adds conjuntos. The project returned keeps its objects alive even
    // after the registers are emptied.
    std::shared_ptr<puente::Proyecto> importar() {
        auto p = puente::Proyecto::crear();
        p->importarDeAplicacionVadroCasoBase();
        p->importarDeVadroConjuntos();
        return p;
    }

    // The index counts from zero, while the comments in the tests count sets from one: conjunto(p,
    // 1) is set 2, the heat pump. An index past the end throws std::out_of_range.
    static std::shared_ptr<puente::ConjuntoMedidaMejora> conjunto(const std::shared_ptr<puente::Proyecto>& p, std::size_t i) {
        return p->listaDe<puente::ConjuntoMedidaMejora>("conjuntos").at(i);
    }

    vadro::Aplicacion app;
};

TEST_F(Puente, UnProyectoNuevoEstaVacio) {
    auto p = puente::Proyecto::crear();
    // Before an import these attributes do not exist at all, which differs from existing with no
    // value.
    for (const char* n : {"instalaciones", "conjuntos", "informacionExtra", "superficie", "resultados"})
        EXPECT_FALSE(p->tieneAtributo(n)) << n;
    // One object, because SetUp emptied the register and the project just created is its sole
    // entry.
    EXPECT_EQ(puente::Proyecto::meta().objects().all()->size(), 1u);
    EXPECT_EQ(p->nombreClase(), "Proyecto");
    EXPECT_EQ(puente::Proyecto::meta().modulo(), "Tarvo.librerias.puenteAnfitrion.models");
    EXPECT_EQ(orm::Clase::buscarRegistrada("Tarvo.librerias.puenteAnfitrion.models", "Proyecto"), &puente::Proyecto::meta());
}

TEST_F(Puente, ElCasoBaseSeImportaDelDocumentoAbierto) {
    auto p = puente::Proyecto::crear();
    p->importarDeAplicacionVadroCasoBase();
    // The base case step leaves conjuntos unset; the second import step creates it.
    EXPECT_FALSE(p->tieneAtributo("conjuntos"));
    // The stored path is absolute and normalised, so the expected one gets the same treatment in
    // case TARVO_FUENTES is relative or contains dot segments.
    EXPECT_EQ(p->getTexto("rutaArchivo"), fs::absolute(kEjemplo).lexically_normal().string());
    EXPECT_EQ(p->get("superficie").tipo(), orm::Valor::Tipo::Decimal);
    EXPECT_EQ(p->getDecimal("superficie"), 450.0);
    EXPECT_EQ(p->getTexto("programa"), "Residencial");
    EXPECT_EQ(p->getTexto("HE1"), "D3");
    EXPECT_FALSE(p->getBool("estaEnCanarias"));
    // The example holds informacionExtra as null, which gives an attribute that exists and has no
    // value. A document without the key gives no attribute, and an empty array gives an empty
    // list.
    EXPECT_TRUE(p->tieneAtributo("informacionExtra"));
    EXPECT_TRUE(p->get("informacionExtra").esNada());
    EXPECT_EQ(p->vadro(), &app);

    auto inst = p->listaDe<puente::Instalacion>("instalaciones");
    ASSERT_EQ(inst.size(), 8u);
    // The order matters beyond this test: others pick the boiler as item 0 and the split unit as
    // item 1, and compare the lists of the sets with this one position by position.
    const char* clases[] = {"Caldera", "EquipoSplit", "ContribucionEnergetica", "ContribucionEnergetica",
                            "InstalacionIluminacion", "InstalacionIluminacion", "Ventilador", "BombaConocida"};
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(inst[i]->nombreClase(), clases[i]);
    EXPECT_EQ(inst[0]->getTexto("combustible"), "Gas Natural");
    // Two different absences: the first contribution has a fuel whose text is empty, while the
    // lighting installation has no such attribute.
    EXPECT_EQ(inst[2]->getTexto("combustible"), "");
    EXPECT_FALSE(inst[4]->tieneAtributo("combustible"));
    // This name belongs to the audit record's side of the link; the installation's side is called
    // instalacionTermicaTarvo.
    EXPECT_FALSE(inst[3]->tieneAtributo("instalacionInterfazVadro"));
    EXPECT_EQ(inst[4]->getTexto("modoDefinicion"), "Conocido(ensayado/justificado)");
    EXPECT_EQ(inst[5]->getTexto("tipoLampara"), "Fluorescencia lineal de 26 mm");
    EXPECT_EQ(inst[7]->getDecimal("consumo"), 280.0);
    EXPECT_EQ(inst[0]->getObjeto("proyecto"), p);

    // The contributions are listed twice: here on their own and as items 2 and 3 of the eight
    // installations.
    EXPECT_EQ(p->listaDe<puente::Instalacion>("contribucionesEnergeticas").size(), 2u);
    EXPECT_EQ(p->getDecimal("potenciaInstaladaIluminacion"), 370.0);
    EXPECT_EQ(p->getDecimal("superficieEnvolvente"), 742.0);
    // 1157.7 W/K divided by 742.0 m² gives 1.56024..., the same quotient that the justification
    // below shows rounded to 1.560. The tolerance allows for rounding in the sums and the
    // division.
    EXPECT_NEAR(p->getCTE2020_HE1_K(), 1.5602425876, 1e-9);
    EXPECT_EQ(p->getCTE2020_HE1_K_justificacion(),
              "<br/>K = (\u03A3A\u00B7U + \u03A3L\u00B7\u03C8) / \u03A3A = 1157.7 W/K / 742.0 m\u00B2 = 1.560 W/m\u00B2K");
    // Calling by name must give exactly the same number as the direct call, hence no tolerance.
    EXPECT_EQ(p->llamar("getCTE2020_HE1_K").numero(), p->getCTE2020_HE1_K());
    auto huecos = p->listaDe<puente::Hueco>("huecos");
    ASSERT_EQ(huecos.size(), 3u);
    EXPECT_EQ(huecos[1]->getDecimal("Uhueco"), 3.1);

    auto precios = p->getObjeto("preciosEnergia");
    EXPECT_EQ(precios->getDecimal("precioGasoleo"), 0.105);
    EXPECT_EQ(precios->getDecimal("precioBiomasaDensificada"), 0.065);

    auto admin = p->getObjeto("datosAdministrativos");
    EXPECT_EQ(admin->getLista("listadoReferenciasCatastrales")->at(0).comoTexto(), "5423108XM7152C0001QW");
    // The project's own proyecto attribute holds an inner data object, unlike that of an
    // installation, which points back to the project.
    auto interior = p->getObjeto("proyecto");
    auto intermediario = interior->getObjeto<puente::DatosIntermediarioVadro>("datosIntermediario");
    // An assertion rather than an expectation, so that a null object ends the test before it is
    // dereferenced.
    ASSERT_TRUE(intermediario);
    auto dicc = intermediario->get_dict_datos();
    EXPECT_EQ(dicc.comoMapa()->at("dni").comoTexto(), "B00000000");
    EXPECT_EQ(dicc.comoMapa()->claves().size(), 8u);
    auto representante = intermediario->getObjeto<puente::RepresentanteVadro>("representante");
    EXPECT_EQ(representante->get_dict_datos().comoMapa()->at("nif").comoTexto(), "00000000T");
    EXPECT_EQ(interior->get("alturaMediaLibre").numero(), 2.5);
}

TEST_F(Puente, LosResultadosSeLeenPorNombre) {
    auto p = importar();
    auto r = p->getObjeto("resultados");
    EXPECT_EQ(r->getDecimal("enFinalCal_GasNatural"), 80.0);
    // Contributions are stored with a negative sign, here -7.0.
    EXPECT_EQ(r->getDecimal("enFinalContrib_Electricidad"), -7.0);
    EXPECT_EQ(r->getDecimal("enFinalTorresRef_Gasoil"), 0.0);  // not in the file: 0.0
    EXPECT_EQ(r->getDecimal("enFinal"), 92.782933333);
    EXPECT_EQ(r->getDecimal("ddaNetaRef"), 9.0);
    // Gasoil is not among these names, yet its figure above reads 0.0. Hidrogeno, in the next
    // check, is refused with ErrorAtributo, so the 0.0 does not extend to just any name.
    EXPECT_EQ(r->get("diccNombresCombustibles").comoMapa()->claves(), (std::vector<std::string>{"Electricidad", "GasNatural"}));
    EXPECT_THROW(r->get("enFinalCal_Hidrogeno"), orm::ErrorAtributo);
    // Once removed, the attribute throws when read; it does not fall back to the 0.0 given for a
    // figure the file leaves out.
    r->quitarAtributo("enFinalIlum_Electricidad");
    EXPECT_THROW(r->get("enFinalIlum_Electricidad"), orm::ErrorAtributo);
    // Set 2 computes its own total only when the file gives none; here the file gives it.
    EXPECT_EQ(conjunto(p, 1)->getObjeto("resultados")->getDecimal("enFinal"), 25.818647619);
    EXPECT_EQ(conjunto(p, 1)->getObjeto("resultados")->getDecimal("enFinalCal_Electricidad"), 20.0);
}

TEST_F(Puente, LosConjuntosTraenSuCasoMejorado) {
    auto p = importar();
    auto conjuntos = p->listaDe<puente::ConjuntoMedidaMejora>("conjuntos");
    ASSERT_EQ(conjuntos.size(), 7u);
    auto sate = conjuntos[0];
    auto bdc = conjuntos[1];
    EXPECT_EQ(sate->nombreClase(), "ConjuntoMedidaMejora");
    EXPECT_EQ(sate->getTexto("nombre"), "Aislamiento térmico de fachadas y cubierta (SATE)");
    EXPECT_EQ(sate->getObjeto("proyecto"), p);
    auto medidas = sate->listaDe<puente::MedidaVadro>("medidas");
    ASSERT_EQ(medidas.size(), 1u);
    EXPECT_EQ(medidas[0]->nombreClase(), "MedidaMejoraAislamiento");
    EXPECT_EQ(medidas[0]->getDecimal("inversion"), 46500.0);
    // The flag reads false although the set's one measure has class MedidaMejoraAislamiento, so
    // neither can be inferred from the other.
    EXPECT_FALSE(sate->getBool("esMejoraAislamiento"));
    EXPECT_EQ(sate->getDecimal("ahorroEconomicoRealAnual"), 1178.16);

    // Set 1 leaves the installations as they are: the base's own objects.
    auto base = p->listaDe<puente::Instalacion>("instalaciones");
    auto enSate = sate->listaDe<puente::Instalacion>("instalaciones");
    ASSERT_EQ(enSate.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        // The first check compares pointers, so it proves sharing; igualA compares the
        // installations themselves and would also accept a copy.
        EXPECT_EQ(enSate[i], base[i]);
        EXPECT_TRUE(enSate[i]->igualA(*base[i])) << i;
    }
    // Set 2 removes the boiler, adds a heat pump and copies the other seven.
    auto enBdc = bdc->listaDe<puente::Instalacion>("instalaciones");
    ASSERT_EQ(enBdc.size(), 8u);
    // The heat pump takes position 0, where the boiler was, so positions 1 to 7 still line up with
    // the base list.
    EXPECT_EQ(enBdc[0]->nombreClase(), "BombaDeCalorConocida");
    EXPECT_EQ(enBdc[0]->getDecimal("copCal"), 3.4);
    for (const auto& b : base) EXPECT_FALSE(enBdc[0]->igualA(*b));
    for (std::size_t i = 1; i < 8; ++i) EXPECT_TRUE(enBdc[i]->igualA(*base[i])) << i;
    // An installation in a set's list still points to the imported project, not to the set's
    // improved project.
    EXPECT_EQ(enBdc[3]->getObjeto("proyecto"), p);

    auto mejorado = bdc->getObjeto<puente::Proyecto>("proyectoMejorado");
    ASSERT_TRUE(mejorado);
    // The improved project and its set give the same installations, so a change made through one
    // shows in the other.
    EXPECT_EQ(mejorado->getLista("instalaciones"), bdc->getLista("instalaciones"));
    EXPECT_FALSE(mejorado->tieneAtributo("proyectoTarvo"));
}

// What a set leaves as it is, it shares: a list of just the base's installations (or contributions), in
// their order, is the host project's own list; an envelope element copied as it is is one object for every
// set. The lists take the room of their entries.
TEST_F(Puente, LoQueUnConjuntoDejaComoEstaSeComparte) {
    auto p = importar();
    const orm::Lista instalaciones = p->getLista("instalaciones");
    const orm::Lista contribuciones = p->getLista("contribucionesEnergeticas");
    // Improved project of a set, with the index counted from zero: mejorado(4) is set 5.
    auto mejorado = [&](std::size_t i) { return conjunto(p, i)->getObjeto<puente::Proyecto>("proyectoMejorado"); };

    // Set 1 (the SATE) has no list of its own; set 2 changes the boiler and copies the contributions; set 5
    // changes the solar one.
    EXPECT_EQ(conjunto(p, 0)->getLista("instalaciones").get(), instalaciones.get());
    EXPECT_EQ(mejorado(0)->getLista("instalaciones").get(), instalaciones.get());
    EXPECT_EQ(mejorado(0)->getLista("contribucionesEnergeticas").get(), contribuciones.get());
    EXPECT_NE(conjunto(p, 1)->getLista("instalaciones").get(), instalaciones.get());
    EXPECT_EQ(mejorado(1)->getLista("contribucionesEnergeticas").get(), contribuciones.get());
    // Changing one contribution gives the set a new list, but only the changed entry is a new
    // object: item 0 differs from the base and item 1 is still the base's own.
    const orm::Lista solar = mejorado(4)->getLista("contribucionesEnergeticas");
    ASSERT_NE(solar.get(), contribuciones.get());
    ASSERT_EQ(solar->size(), 2u);
    EXPECT_NE((*solar)[0].comoObjeto().get(), (*contribuciones)[0].comoObjeto().get());
    EXPECT_EQ((*solar)[0].comoObjeto<puente::Instalacion>()->getTexto("tipo"), "Captadores solares planos selectivos");
    EXPECT_EQ((*solar)[1].comoObjeto().get(), (*contribuciones)[1].comoObjeto().get());

    // Sets 2 and 5 have no envelope of their own, set 1 none of its windows, set 3 a roof of its own.
    for (const char* lista : {"cerramientos", "huecos", "puentesTermicos"}) {
        const auto base = p->listaDe<orm::Objeto>(lista);
        const auto en2 = mejorado(1)->listaDe<orm::Objeto>(lista);
        const auto en5 = mejorado(4)->listaDe<orm::Objeto>(lista);
        ASSERT_EQ(en2.size(), base.size()) << lista;
        ASSERT_EQ(en5.size(), base.size()) << lista;
        for (std::size_t i = 0; i < base.size(); ++i) {
            // The sets share one copy of each element between them, and that copy is not the base
            // project's object, although the names match.
            EXPECT_EQ(en2[i].get(), en5[i].get()) << lista << i;
            EXPECT_NE(en2[i].get(), base[i].get()) << lista << i;
            EXPECT_EQ(en2[i]->get("nombre"), base[i]->get("nombre")) << lista << i;
        }
    }
    const auto huecos1 = mejorado(0)->listaDe<orm::Objeto>("huecos");
    const auto huecos2 = mejorado(1)->listaDe<orm::Objeto>("huecos");
    // Comparing the two vectors compares their shared pointers one by one, so this holds only if
    // both sets have the very same windows.
    EXPECT_TRUE(huecos1 == huecos2);
    const auto techos2 = mejorado(2)->listaDe<orm::Objeto>("cerramientos");
    const auto techos1 = mejorado(1)->listaDe<orm::Objeto>("cerramientos");
    // Sharing works element by element: the first enclosure is common to sets 2 and 3, while item
    // 3, the roof, is set 3's own object with another U value.
    EXPECT_EQ(techos2[0].get(), techos1[0].get());
    EXPECT_NE(techos2[3].get(), techos1[3].get());
    EXPECT_NE(techos2[3]->getDecimal("U"), techos1[3]->getDecimal("U"));

    // Capacity equal to size means no spare room is kept; a list that grows by push_back and is
    // not trimmed would usually fail here.
    for (const char* lista : {"instalaciones", "contribucionesEnergeticas", "cerramientos", "huecos", "puentesTermicos", "conjuntos"})
        EXPECT_EQ(p->getLista(lista)->capacity(), p->getLista(lista)->size()) << lista;
}

TEST_F(Puente, CifrasDeLaEnvolventeRehabilitada) {
    auto p = importar();
    auto sate = conjunto(p, 0);
    // The share is 510.0 m² over the 742.0 m² envelope, 68.733 %. The 510.0 is the second item of
    // get_UcasoMejorado, whose first item is the improved U.
    EXPECT_NEAR(sate->getDecimal("porcentaje_envolvente_rehabilitada"), 68.733153638814, 1e-9);
    EXPECT_NEAR(sate->get_UcasoBase(), 1.2245098039, 1e-9);
    auto mejor = sate->get_UcasoMejorado().comoLista();
    ASSERT_EQ(mejor->size(), 2u);
    EXPECT_NEAR((*mejor)[0].numero(), 0.3002156863, 1e-9);
    EXPECT_EQ((*mejor)[1].numero(), 510.0);
    auto mejorado = sate->getObjeto<puente::Proyecto>("proyectoMejorado");
    // With the same 742.0 m² envelope, K falls from 1.560 to 0.767, equal to about 569.31 W/K over
    // 742.0 m².
    EXPECT_NEAR(mejorado->getCTE2020_HE1_K(), 0.7672641509, 1e-9);
    EXPECT_EQ(mejorado->llamar("getCTE2020_HE1_K").numero(), mejorado->getCTE2020_HE1_K());
    EXPECT_EQ(sate->llamar("get_UcasoMejorado"), sate->get_UcasoMejorado());
    EXPECT_EQ(mejorado->getDecimal("superficieEnvolvente"), 742.0);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the text
    // starts with this line.
    EXPECT_EQ(sate->get_UcasoBase_justificacion().rfind("<br/> Fachada norte: 150.0 m\u00B2, U 1.35 W/m\u00B2K", 0), 0u);
    // Here the name is read with get, as an attribute, and not called as a method. The answer is a
    // pair of lists: four elements in the first and none in the second.
    auto res080 = sate->get("get_datos_envolvente_rehabilitados_res080").comoLista();
    ASSERT_EQ(res080->size(), 2u);
    ASSERT_EQ((*res080)[0].comoLista()->size(), 4u);
    EXPECT_TRUE((*res080)[1].comoLista()->empty());
    auto cubierta = (*res080)[0].comoLista()->at(3).comoMapa();
    EXPECT_EQ(cubierta->at("nombre").comoTexto(), "Cubierta");
    EXPECT_EQ(cubierta->at("U_base").numero(), 0.95);
    EXPECT_EQ(cubierta->at("U_mejora").numero(), 0.281);
    // Set 2 does not touch the envelope.
    EXPECT_EQ(conjunto(p, 1)->get_UcasoBase(), 0.0);
    EXPECT_EQ(conjunto(p, 1)->getDecimal("porcentaje_envolvente_rehabilitada"), 0.0);
}

TEST_F(Puente, CambiosDeEquipos) {
    auto p = importar();
    auto bdc = conjunto(p, 1);
    // The answer is a pair: installations of the base with no equal in the set, then those of the
    // set with no equal in the base. For this set that is the boiler on one side and the heat pump
    // on the other.
    auto acs = bdc->get_cambios_equipos_ACS().comoLista();
    ASSERT_EQ(acs->size(), 2u);
    ASSERT_EQ((*acs)[0].comoLista()->size(), 1u);
    EXPECT_EQ((*acs)[0].comoLista()->at(0),
              orm::Valor::lista({"Caldera central de gas natural", "Caldera", "Caldera estándar"}));
    EXPECT_EQ((*acs)[1].comoLista()->at(0),
              orm::Valor::lista({"Bomba de calor aerotérmica", "BombaDeCalorConocida", "Bomba de calor aire-agua"}));
    auto mixto = bdc->get_cambios_equipos_ACS_Cal().comoLista();
    auto caldera = (*mixto)[0].comoLista()->at(0).comoLista();
    // The combined query gives rows of seven: class, name, fuel, type and the ACS, Cal and Ref
    // performances. So item 2 is the fuel, item 5 the 85.0 for Cal, and item 6 an empty text.
    ASSERT_EQ(caldera->size(), 7u);
    EXPECT_EQ(caldera->at(2).comoTexto(), "Gas Natural");
    EXPECT_EQ(caldera->at(5).numero(), 85.0);
    EXPECT_EQ(caldera->at(6).comoTexto(), "");
    // Set 1 shares the base's installations, so both sides come out empty.
    auto sate = conjunto(p, 0)->get_cambios_equipos_Cal().comoLista();
    EXPECT_TRUE((*sate)[0].comoLista()->empty());
    EXPECT_TRUE((*sate)[1].comoLista()->empty());

    conjunto(p, 1)->convierteEnCasoBase();
    conjunto(p, 1)->llamar("convierteEnCasoBase");
    // The first entry comes from the reset in SetUp. Then there is one per call, whether made
    // directly or by name, and the repeated call is logged again.
    EXPECT_EQ(puente::registroLlamadas(),
              (std::vector<std::string>{"resetTodosObjetos", "convierteEnCasoBase:Sustitución de caldera por bomba de calor aerotérmica",
                                        "convierteEnCasoBase:Sustitución de caldera por bomba de calor aerotérmica"}));
}

// [base list, improved list] of the installations serving one of `servicios` with no equal one on the other
// side, worked out here by comparing every pair.
orm::Valor cambiosDeReferencia(const std::shared_ptr<puente::Proyecto>& p, const std::shared_ptr<puente::ConjuntoMedidaMejora>& c,
                               std::vector<std::string> servicios, bool siete) {
    // An attribute the installation does not have becomes a value with nothing in it instead of an
    // error, so it counts as false for a service and fills its place in a row.
    auto atributo = [](const puente::Instalacion& i, const char* n) { return i.atributoPropio(n).value_or(orm::Valor()); };
    auto lado = [&](const std::vector<std::shared_ptr<puente::Instalacion>>& estas,
                    const std::vector<std::shared_ptr<puente::Instalacion>>& otras) {
        orm::Valor lista = orm::Valor::lista();
        for (const auto& i : estas) {
            bool sirve = false;
            // One of the services is enough: with ACS and Cal asked for, an installation that
            // gives heating alone is still considered.
            for (const auto& s : servicios) sirve = sirve || atributo(*i, s.c_str()).esVerdadero();
            bool igual = false;
            for (const auto& o : otras) igual = igual || i->igualA(*o);
            // Rows follow the order of the first list. An installation with an equal on the other
            // side is left out, even if it is a separate object.
            if (!sirve || igual) continue;
            lista.comoLista()->push_back(
                siete ? orm::Valor::lista({i->nombreClase(), atributo(*i, "nombre"), atributo(*i, "combustible"), atributo(*i, "tipo"),
                                           atributo(*i, "rendimientoACS"), atributo(*i, "rendimientoCal"), atributo(*i, "rendimientoRef")})
                      : orm::Valor::lista({atributo(*i, "nombre"), i->nombreClase(), atributo(*i, "tipo")}));
        }
        return lista;
    };
    const auto base = p->listaDe<puente::Instalacion>("instalaciones");
    const auto mejora = c->listaDe<puente::Instalacion>("instalaciones");
    // The same comparison runs twice with the lists swapped: the first result holds what the base
    // loses, the second what the set brings.
    return orm::Valor::lista({lado(base, mejora), lado(mejora, base)});
}

// Every set's equipment changes, asked for in either order, and once the host has opened another project
// and the registers were emptied: each the same as comparing every pair of the import's lists.
TEST_F(Puente, LosCambiosDeEquiposDeCadaConjuntoSonLosDeSusListas) {
    auto p = importar();
    const auto conjuntos = p->listaDe<puente::ConjuntoMedidaMejora>("conjuntos");
    ASSERT_EQ(conjuntos.size(), 7u);
    // Three entries per set, in the order ACS, Cal, both: set k has them at 3k, 3k + 1 and 3k + 2,
    // so the second set uses 3, 4 and 5. They are worked out before the application and the
    // registers change below.
    std::vector<orm::Valor> esperados;
    for (const auto& c : conjuntos)
        for (auto [servicios, siete] : {std::pair{std::vector<std::string>{"servicioACS"}, false},
                                        std::pair{std::vector<std::string>{"servicioCal"}, false},
                                        std::pair{std::vector<std::string>{"servicioACS", "servicioCal"}, true}})
            esperados.push_back(cambiosDeReferencia(p, c, servicios, siete));
    // From here the imported document is no longer the open one and the registers are empty, so
    // the answers have to come from the objects that p and conjuntos keep alive.
    app.nuevo();
    puente::Proyecto::resetTodosObjetos();
    int conCambios = 0;
    for (std::size_t k = 0; k < conjuntos.size(); ++k) {
        const auto& c = conjuntos[k];
        const std::string nombre = c->getTexto("nombre");
        // Even positions ask by name and odd ones directly. The combined query goes first, then
        // Cal, then ACS, and the combined one again at the end, so that an earlier answer cannot
        // alter a later one unnoticed.
        const orm::Valor acsCal = k % 2 ? c->get_cambios_equipos_ACS_Cal() : c->llamar("get_cambios_equipos_ACS_Cal");
        EXPECT_EQ(c->llamar("get_cambios_equipos_Cal"), esperados[3 * k + 1]) << nombre;
        EXPECT_EQ(c->get_cambios_equipos_ACS(), esperados[3 * k]) << nombre;
        EXPECT_EQ(acsCal, esperados[3 * k + 2]) << nombre;
        EXPECT_EQ(c->get_cambios_equipos_ACS_Cal(), acsCal) << nombre;
        const auto& lados = *acsCal.comoLista();
        // Counts the sets with at least one change, since comparing pairs of empty lists would
        // prove little.
        if (!lados[0].comoLista()->empty() || !lados[1].comoLista()->empty()) ++conCambios;
    }
    EXPECT_EQ(conCambios, 3);  // the heat pump, the solar installation and the whole refurbishment
}

// A change the file stores under its name is answered as stored (no value: not available); the others
// of the same set are worked out.
TEST_F(Puente, UnCambioDeEquiposGuardadoSeRespetaYLosDemasSeCalculan) {
    // The text ends in the comma after the name, so the members added behind it land in the same
    // JSON object and keep it valid.
    const std::string nombre = "\"nombre\": \"Sustitución de caldera por bomba de calor aerotérmica\",";
    app.abrir(variante(nombre, nombre + " \"get_cambios_equipos_Cal\": [[\"guardado\"], []], \"get_cambios_equipos_ACS_Cal\": null,"));
    auto p = importar();
    auto bdc = conjunto(p, 1);
    EXPECT_EQ(bdc->get_cambios_equipos_Cal(), orm::Valor::lista({orm::Valor::lista({"guardado"}), orm::Valor::lista()}));
    EXPECT_THROW(bdc->get_cambios_equipos_ACS_Cal(), orm::ErrorAtributo);
    // ACS is not stored in the variant, so it must match the pairwise comparison, even though its
    // two neighbours came from the file.
    EXPECT_EQ(bdc->get_cambios_equipos_ACS(), cambiosDeReferencia(p, bdc, {"servicioACS"}, false));
    EXPECT_EQ((*bdc->get_cambios_equipos_ACS().comoLista())[0].comoLista()->size(), 1u);
    // Asked again after ACS was worked out, to show that the calculation does not replace the
    // stored answer.
    EXPECT_EQ(bdc->get_cambios_equipos_Cal(), orm::Valor::lista({orm::Valor::lista({"guardado"}), orm::Valor::lista()}));
}

TEST_F(Puente, LosEnlacesDeLaAuditoriaSePonenPorNombre) {
    auto p = importar();
    auto inst = p->listaDe<puente::Instalacion>("instalaciones")[1];
    auto sate = conjunto(p, 0);
    // The reverse names do not exist until a record is linked; they are not present with an empty
    // value.
    EXPECT_FALSE(p->tieneAtributo("proyectoTarvo"));
    EXPECT_FALSE(inst->tieneAtributo("instalacionTermicaTarvo"));
    auto r = orm::crear<RegistroAuditoria>();
    r->set("proyectoInterfazVadro", orm::Valor(p));
    r->set("instalacionInterfazVadro", orm::Valor(inst));
    r->set("medidaMejoraInterfazVadro", orm::Valor(sate));
    // Only the record's side was set; the host object answers with the record through the
    // related_name.
    EXPECT_EQ(p->getObjeto("proyectoTarvo"), r);
    EXPECT_EQ(inst->getObjeto("instalacionTermicaTarvo"), r);
    EXPECT_EQ(sate->getObjeto("medidaMejoraTarvo"), r);
    EXPECT_EQ(r->getObjeto("proyectoInterfazVadro"), p);
    // The CAE links are plain attributes too.
    p->set("propietarioAhorro", orm::Valor(r));
    sate->set("actuacion", orm::Valor(r));
    EXPECT_EQ(sate->getObjeto("actuacion"), r);
    // Links never change what the installation equals.
    EXPECT_TRUE(inst->igualA(*sate->listaDe<puente::Instalacion>("instalaciones")[1]));
    r->delete_();
}

TEST_F(Puente, InformacionExtraBuscaEnlazaYBorra) {
    auto p = importar();
    auto otro = puente::InformacionExtra::crear("OtroComplemento", "datos de otro");
    auto tarvo = puente::InformacionExtra::crear("Tarvo", "{\"className\": \"Proyecto\", \"nombre\": \"Año\"}");
    auto& objetos = puente::InformacionExtra::meta().objects();
    // get returns the one object that meets the conditions, null when there is none, and throws
    // when there are several.
    EXPECT_EQ(objetos.get({{"nombre", "Tarvo"}}), tarvo);
    EXPECT_EQ(objetos.get({{"nombre", "Nadie"}}), nullptr);
    EXPECT_TRUE(tarvo->get("proyecto").esNada());
    otro->set("proyecto", orm::Valor(p));
    tarvo->set("proyecto", orm::Valor(p));  // informacionExtra was None: now a list
    auto lista = p->getLista("informacionExtra");
    ASSERT_TRUE(lista);
    ASSERT_EQ(lista->size(), 2u);
    // Both conditions must hold: two records are linked to this project, and the name picks one of
    // them.
    EXPECT_EQ(objetos.get({{"proyecto", orm::Valor(p)}, {"nombre", "Tarvo"}}), tarvo);
    auto segundo = puente::InformacionExtra::crear("Tarvo", "otra");
    try {
        objetos.get({{"nombre", "Tarvo"}});
        FAIL();
    } catch (const orm::ErrorGeneral& e) {
        EXPECT_STREQ(e.what(), "Se han encontrado múltiples objetos");
    }
    // Deleting the duplicate first leaves one Tarvo record. Deleting that one takes it out of the
    // register and out of the project's list, where the other record stays.
    segundo->delete_();
    tarvo->delete_();
    EXPECT_EQ(objetos.get({{"nombre", "Tarvo"}}), nullptr);
    ASSERT_EQ(p->getLista("informacionExtra")->size(), 1u);
    EXPECT_EQ(p->getLista("informacionExtra")->at(0).comoObjeto(), otro);
}

TEST_F(Puente, ExportarEntregaYLaAplicacionLoGuarda) {
    auto p = importar();
    auto otro = puente::InformacionExtra::crear("OtroComplemento", "x");
    otro->set("proyecto", orm::Valor(p));
    auto tarvo = puente::InformacionExtra::crear("Tarvo", "{\"ñ\": 1}");
    tarvo->set("proyecto", orm::Valor(p));
    // This record is never linked to the project, so it must not appear in the list or in the
    // exported document, both of which hold two.
    auto ajeno = puente::InformacionExtra::crear("Tarvo.ilegible", "sin proyecto");
    p->exportarAAplicacionVadroInformacionExtra();
    EXPECT_EQ(p->getLista("informacionExtra")->size(), 2u);
    // Handed over, not yet taken up: a failure here leaves the document as it was.
    EXPECT_TRUE(app.documento()->informacionExtra()->IsNull());
    EXPECT_FALSE(app.modificado());
    // The second half of saving: the application takes the records handed over, writes them to its
    // document in list order and marks it as modified.
    p->vadro()->actualizarInformacionExtra();
    const auto& ie = *app.documento()->informacionExtra();
    ASSERT_EQ(ie.Size(), 2u);
    EXPECT_EQ(ie[0]["nombre"], "OtroComplemento");
    EXPECT_EQ(ie[1]["nombre"], "Tarvo");
    EXPECT_EQ(std::string(ie[1]["informacion"].GetString()), "{\"ñ\": 1}");
    EXPECT_TRUE(app.modificado());

    // The next opening reads the records back, linked to the new project.
    puente::Proyecto::resetTodosObjetos();
    EXPECT_TRUE(puente::InformacionExtra::meta().objects().all()->empty());
    auto q = importar();
    auto registros = q->listaDe<puente::InformacionExtra>("informacionExtra");
    ASSERT_EQ(registros.size(), 2u);
    EXPECT_EQ(registros[1]->getTexto("informacion"), "{\"ñ\": 1}");
    EXPECT_EQ(puente::InformacionExtra::meta().objects().get({{"proyecto", orm::Valor(q)}, {"nombre", "Tarvo"}}), registros[1]);
}

TEST_F(Puente, InformacionExtraAusenteONula) {
    // Renames the key instead of removing it, so the JSON stays valid. The line breaks in the
    // search text tie it to the key's own line.
    app.abrir(variante("\n  \"informacionExtra\": null\n", "\n  \"otraClave\": null\n"));
    auto p = importar();
    EXPECT_FALSE(p->tieneAtributo("informacionExtra"));
    // variante starts again from the example, so the renaming above is not carried over. Here the
    // attribute exists and holds an empty list.
    app.abrir(variante("\"informacionExtra\": null", "\"informacionExtra\": []"));
    auto q = importar();
    ASSERT_TRUE(q->tieneAtributo("informacionExtra"));
    EXPECT_TRUE(q->getLista("informacionExtra")->empty());
}

TEST_F(Puente, ResetVaciaLosRegistrosPeroNoLoRetenido) {
    auto p = importar();
    auto inst = p->listaDe<puente::Instalacion>("instalaciones");
    // The base's eight and the sets' own: the ones they change or add (the others are the base's objects).
    EXPECT_EQ(puente::Instalacion::meta().objects().all()->size(), 14u);
    puente::Proyecto::resetTodosObjetos();
    for (orm::Clase* c : {&puente::Proyecto::meta(), &puente::Instalacion::meta(), &puente::ConjuntoMedidaMejora::meta(),
                          &puente::Resultados::meta(), &puente::Hueco::meta()})
        EXPECT_TRUE(c->objects().all()->empty()) << c->nombre();
    // Emptying the registers drops only their own references; inst and p still hold the objects.
    EXPECT_EQ(inst[0]->getTexto("nombre"), "Caldera central de gas natural");
    EXPECT_EQ(p->listaDe<puente::ConjuntoMedidaMejora>("conjuntos").size(), 7u);

    // The hook makes the next reset throw. It is still set when the test ends, and SetUp clears it
    // for the following one.
    puente::ganchos().falloResetTodosObjetos = "registros bloqueados";
    EXPECT_THROW(puente::Proyecto::resetTodosObjetos(), std::runtime_error);
}

TEST_F(Puente, LaImportacionFallaSinAplicacionNiDocumento) {
    auto p = puente::Proyecto::crear();
    app.falloImportacion = "el caso base no es válido";
    try {
        p->importarDeAplicacionVadroCasoBase();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "el caso base no es válido");
    }
    // The planned failure is removed before closing the document, so that the next exception can
    // come only from having no document open.
    app.falloImportacion.reset();
    app.cerrar();
    EXPECT_THROW(p->importarDeAplicacionVadroCasoBase(), std::runtime_error);
    // With no global application, vadro() gives null, and both import and export throw.
    anfitrion::establecerAplicacion(nullptr);
    EXPECT_THROW(p->importarDeAplicacionVadroCasoBase(), std::runtime_error);
    EXPECT_EQ(p->vadro(), nullptr);
    EXPECT_THROW(p->exportarAAplicacionVadroInformacionExtra(), std::runtime_error);
    app.instalarComoGlobal();
    app.abrir(kEjemplo);
    // The same project imports without trouble once the application and document are back, so the
    // failed attempts left nothing in its way.
    p->importarDeAplicacionVadroCasoBase();
    // This hook affects the second step only. After it fails, conjuntos must not exist, not even
    // as an empty list.
    puente::ganchos().falloImportarConjuntos = "conjuntos ilegibles";
    EXPECT_THROW(p->importarDeVadroConjuntos(), std::runtime_error);
    EXPECT_FALSE(p->tieneAtributo("conjuntos"));
}

TEST_F(Puente, LasVariantesDePruebaSeImportan) {
    struct Caso {
        const char* archivo;
        std::size_t instalaciones, conjuntos;
        bool conInformacionExtra;
    };
    // Each row gives the file, its installations, its sets and whether informacionExtra exists. B
    // is the one without the attribute and E the one with seven installations.
    for (const Caso& c : {Caso{"B_sinInformacionExtra", 8, 2, false}, Caso{"C_registroAjeno", 8, 2, true},
                          Caso{"D_auditoriaIlegible", 8, 2, true}, Caso{"E_anfitrionCambiado", 7, 2, true},
                          Caso{"G_duplicados", 8, 2, true}, Caso{"H_conjuntoVacio", 8, 2, true},
                          Caso{"I_terciario", 8, 2, true}, Caso{"K_demandaCero", 8, 2, true}}) {
        app.abrir(std::string(TARVO_FUENTES) + "/tests/datos/" + c.archivo + ".vadro");
        // Resetting on every round keeps records of one variant from being counted with the next.
        puente::Proyecto::resetTodosObjetos();
        auto p = importar();
        EXPECT_EQ(p->getLista("instalaciones")->size(), c.instalaciones) << c.archivo;
        EXPECT_EQ(p->getLista("conjuntos")->size(), c.conjuntos) << c.archivo;
        EXPECT_EQ(p->tieneAtributo("informacionExtra"), c.conInformacionExtra) << c.archivo;
    }
    // The unreadable stored audit reaches the bridge unchanged.
    EXPECT_EQ(puente::InformacionExtra::meta().objects().all()->size(), 0u);
    app.abrir(std::string(TARVO_FUENTES) + "/tests/datos/D_auditoriaIlegible.vadro");
    auto p = importar();
    // The stored text is JSON cut short. The bridge hands it over as plain text without parsing
    // it, so the import succeeds and reading it is left to the caller.
    EXPECT_EQ(p->listaDe<puente::InformacionExtra>("informacionExtra").at(0)->getTexto("informacion"),
              "{\"className\": \"Proyecto\", \"nombre\": ");
}

TEST_F(Puente, UnDocumentoNuevoDaUnProyectoSinRuta) {
    app.nuevo();
    auto p = importar();
    // The attribute exists with no value, since a document that was never saved has no path.
    EXPECT_TRUE(p->get("rutaArchivo").esNada());
    EXPECT_TRUE(p->getLista("instalaciones")->empty());
    EXPECT_TRUE(p->getLista("conjuntos")->empty());
    EXPECT_EQ(p->getDecimal("superficie"), 0.0);
    // With nothing to add up, K is 0.0 and not the NaN that dividing zero by zero would give.
    EXPECT_EQ(p->getCTE2020_HE1_K(), 0.0);
}

}  // namespace
