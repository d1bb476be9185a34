/*
 * Pins down the caes models with GoogleTest: what a new sheet contains, which numbers and texts it
 * derives from a building, which sheets an action picks, and how the parties of the saving are
 * validated and written out. The sheet tests build a host with a base project, an improved project
 * and a set of measures, override the attributes that matter, and ask the host for a sheet tied to
 * its action. Such a sheet works in two steps: get_parametros_calculo reads the host and stores
 * values, then get_dict_datos turns the stored values and a justification text into a map. The
 * selection tests go one level up and call calculo on the action, which creates, refreshes or
 * removes sheets. Class registries and the call log are reached globally, so the tests compare
 * counts as differences or clear the log first.
 */
#include "Tarvo/librerias/puenteAnfitrion/caes/models.h"

#include <gtest/gtest.h>

#include <functional>

#include "librerias/puenteAnfitrion/caes/modelsAnfitrion.h"

using namespace pruebasCaes;

namespace {

// Counts UTF-8 characters rather than bytes by skipping continuation bytes, whose top two bits are
// 10. "Ó" takes two bytes but adds 1, so expected lengths don't depend on how many accents a text
// has.
std::size_t caracteres(const std::string& t) {
    std::size_t n = 0;
    // The unsigned type keeps bytes above 0x7F positive, so the mask works on the plain byte
    // value.
    for (unsigned char c : t)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// These two headings open the "before" and "after" parts of several justification texts. They are
// compared to the byte, so the markup and the line breaks inside them are part of the contract.
const std::string kPartida = "<br/><font size='12'><strong>SITUACIÓN DE PARTIDA<br/></strong></font>";
const std::string kTras = "<br/><br/><font size='12'><strong>TRAS LA ACTUACIÓN<br/></strong></font>";

// ---------------------------------------------------------------------------------------------
// Catalogue and construction.

struct Construccion {
    // A factory rather than a ready object, so a row of the table costs nothing until its turn and
    // the sheet is built inside the traced loop.
    std::function<std::shared_ptr<caes::Ficha>()> crear;
    const orm::Clase* clase;
    // The immediate parent expected in the model hierarchy, not the root: TER011 names TER010
    // here, although both descend from RES010.
    const orm::Clase* base;
    std::string codigo;
    double duracion;
    std::size_t documentos;
};

// Builds one row from the types alone: T is the sheet class and B the parent it must declare. The
// document count defaults to 7, and the two heat pump sheets override it with 9.
template <class T, class B>
Construccion de(std::string codigo, double duracion, std::size_t documentos = 7) {
    // The lambda captures nothing, and its result converts from a pointer to T into a pointer to
    // the common base, which lets one vector hold factories of different classes.
    return {[] { return T::crear(); }, &T::meta(), &B::meta(), codigo, duracion, documentos};
}

// Walks the whole catalogue and checks that a new sheet of each class carries its own code,
// duration and document count, knows its class and parent, and is entered in the right registry.
TEST(CatalogoCaes, CadaClaseLlevaSuCodigoTituloDuracionYDocumentos) {
    using namespace caes;
    // Derived classes follow their parent, so inherited durations are easy to compare: TER100
    // descends from RES060 but lasts 30 years' worth of value against 15. The code "RES071 " ends
    // in a space, and the comparison includes it.
    std::vector<Construccion> casos = {
        de<Ficha_Res010_envolvente_reformaMas25, Ficha>("RES010", 50.0),
        de<Ficha_Res011_envolvente_reformaMas25, Ficha_Res010_envolvente_reformaMas25>("RES011", 50.0),
        de<Ficha_Ter010_envolvente_reformaMas25, Ficha_Res010_envolvente_reformaMas25>("TER010", 50.0),
        de<Ficha_Ter011_envolvente_reformaMas25, Ficha_Ter010_envolvente_reformaMas25>("TER011", 50.0),
        de<Ficha_Res020_envolvente_reformaMenos25, Ficha>("RES020", 50.0),
        de<Ficha_Res021_envolvente_reformaMenos25, Ficha_Res020_envolvente_reformaMenos25>("RES021", 50.0),
        de<Ficha_Ter020_envolvente_reformaMenos25, Ficha_Res020_envolvente_reformaMenos25>("TER020", 50.0),
        de<Ficha_Ter021_envolvente_reformaMenos25, Ficha_Ter020_envolvente_reformaMenos25>("TER021", 50.0),
        de<Ficha_Res030_instalacion_solarTermica, Ficha>("RES030", 15.0),
        de<Ficha_Res060_instalacion_bombaDeCalor, Ficha>("RES060", 15.0, 9),
        de<Ficha_Ter100_instalacion_bombaDeCalor, Ficha_Res060_instalacion_bombaDeCalor>("TER100", 30.0, 9),
        de<Ficha_Res070_envolvente_renovacionHuecos, Ficha>("RES070", 30.0),
        de<Ficha_Res071_envolvente_renovacionHuecos, Ficha_Res070_envolvente_renovacionHuecos>("RES071 ", 30.0),
        de<Ficha_Ter060_envolvente_renovacionHuecos, Ficha_Res070_envolvente_renovacionHuecos>("TER060", 30.0),
        de<Ficha_Ter061_envolvente_renovacionHuecos, Ficha_Ter060_envolvente_renovacionHuecos>("TER061", 30.0),
        de<Ficha_Res080_envolvente_rehabilitacionProfunda, Ficha>("RES080", 30.0),
        de<Ficha_Ter080_envolvente_rehabilitacionProfunda, Ficha_Res080_envolvente_rehabilitacionProfunda>("TER080", 30.0),
        de<Ficha_Ter030_instalacion_luminariasLED, Ficha>("TER030", 10.0),
    };
    // Ties the table to the catalogue: a sheet class registered there without a row here stops the
    // test at once, instead of going unchecked.
    ASSERT_EQ(caes::catalogo().size(), casos.size());
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        auto f = c.crear();
        // Compares addresses, not contents: an instance must report the very metadata object that
        // its type returns from meta().
        EXPECT_EQ(&f->clase(), c.clase);
        EXPECT_EQ(c.clase->base(), c.base);
        EXPECT_EQ(f->getTexto("codigo"), c.codigo);
        EXPECT_EQ(f->get("duracion"), Valor(c.duracion));
        // Checked apart from the number, because the duration must be held as a decimal and not as
        // a whole number of equal value.
        EXPECT_TRUE(f->get("duracion").esDecimal());
        EXPECT_EQ(f->listaDe<caes::Documento>("documentos").size(), c.documentos);
        // A sheet made with crear() belongs to no action yet. Calculations that need the host
        // throw in this state, as later tests show.
        EXPECT_TRUE(f->get("actuacion").esNada());
        bool enSuRegistro = false;
        // The flag keeps its earlier value through the "or", so one match anywhere in the registry
        // is enough.
        for (const auto& m : *c.clase->objects().all()) enSuRegistro = enSuRegistro || m == f;
        EXPECT_TRUE(enSuRegistro);
        // An instance of a derived sheet must not appear among the objects of its concrete parent,
        // so listing RES010 sheets doesn't return RES011 ones. The check is skipped when the
        // parent is the root Ficha.
        if (c.base != &caes::Ficha::meta()) {
            for (const auto& m : *c.base->objects().all()) EXPECT_NE(m, f);
        }
    }
}

// Titles are compared as full literals, because they end up in documents and a changed space or
// accent would alter them.
TEST(CatalogoCaes, TitulosExactos) {
    auto res011 = caes::Ficha_Res011_envolvente_reformaMas25::crear();
    EXPECT_EQ(res011->getTexto("nombre"),
              "Rehabilitación de la envolvente térmica de edificios de viviendas con superficie afectada mayor del 25% (Canarias)");
    auto res060 = caes::Ficha_Res060_instalacion_bombaDeCalor::crear();
    // The length is counted in characters. Together with the search below, it fixes a title that
    // contains a run of several spaces, which a tidy-up of the literal would break.
    EXPECT_EQ(caracteres(res060->getTexto("nombre")), 117u);
    EXPECT_NE(res060->getTexto("nombre").find("bomba de         calor"), std::string::npos);
    EXPECT_EQ(caes::Ficha_Ter080_envolvente_rehabilitacionProfunda::crear()->getTexto("nombre"),
              "Rehabilitación profunda de un edificio existente del sector terciario.");
    auto res071 = caes::Ficha_Res071_envolvente_renovacionHuecos::crear();
    // Guards the trailing space of this code: trimming it in the model would make this fail, along
    // with the catalogue and selection tables that expect "RES071 ".
    EXPECT_NE(res071->getTexto("codigo"), "RES071");
}

// The documents must come in this exact order, because the loop pairs them with the expected array
// by position.
TEST(CatalogoCaes, DocumentosRequeridosEnOrden) {
    auto f = caes::Ficha_Ter100_instalacion_bombaDeCalor::crear();
    struct D {
        const char* nombre;
        bool seGenera, seModifica;
    };
    // The two flags vary independently of each other: the energy savings sheet is generated but
    // not modifiable, while the invoices are modifiable but not generated.
    const D esperados[] = {
        {"Declaración responsable", true, true},
        {"Convenio CAE", true, true},
        {"Ficha ahorros energéticos", true, false},
        {"Certificado de eficiencia energética_Estado final", true, true},
        {"Facturas justificativas de la inversión realizada", false, true},
        {"Informe fotográfico", false, true},
        {"Declaración responsable referida a la solicitud ayudas públicas", true, true},
        {"Certificado de instalación de la empresa instaladora", false, true},
        {"Copia de la comunicaicón de puesta en funcionamiento de la instalación térmica, no industrial.", false, true},
    };
    auto docs = f->listaDe<caes::Documento>("documentos");
    // Must stop the test on failure: the loop below indexes the nine expected entries with the
    // size of the returned list.
    ASSERT_EQ(docs.size(), 9u);
    for (std::size_t i = 0; i < docs.size(); ++i) {
        EXPECT_EQ(docs[i]->getTexto("nombre"), esperados[i].nombre);
        EXPECT_EQ(docs[i]->getTexto("tipo"), "pdf");
        EXPECT_EQ(docs[i]->getBool("seGenera"), esperados[i].seGenera);
        EXPECT_EQ(docs[i]->getBool("seModifica"), esperados[i].seModifica);
    }
    // Creation has already filled the list once. Calling this again appends a second full set, 9 +
    // 9 = 18, so it isn't safe to call as a refresh.
    f->getDocumentacion();
    EXPECT_EQ(f->listaDe<caes::Documento>("documentos").size(), 18u);
}

TEST(CatalogoCaes, ValoresDeUnaFichaNueva) {
    auto f = caes::Ficha_Ter030_instalacion_luminariasLED::crear();
    // The version is text, not a number, while the neighbouring Fp and inversion are decimals.
    EXPECT_EQ(f->get("version"), Valor("0.0"));
    EXPECT_EQ(f->get("Fp"), Valor(1.0));
    EXPECT_EQ(f->get("avisoProcesado"), Valor(""));
    EXPECT_EQ(f->get("inversion"), Valor(0.0));
    EXPECT_EQ(f->ahorroEconomico(), Valor(0.0));
    f->set("ahorroEnergetico", 1000.0);
    f->set("preciokWh", 0.05);
    // The economic saving is derived on each read from the two values just set: 1000 × 0.05 = 50.
    EXPECT_DOUBLE_EQ(f->get("ahorroEconomico").comoDecimal(), 50.0);
    f->set("ahorroEnergetico", "-");
    // With the saving still a dash and an integer price of 0, the product is an empty text instead
    // of an error or a zero: the text is repeated zero times.
    f->set("preciokWh", 0);
    EXPECT_EQ(f->get("ahorroEconomico"), Valor(""));
    // G needs the building behind the action, so a detached sheet throws a model error rather than
    // giving a default.
    EXPECT_THROW(f->G(), orm::ErrorModelo);
    Anfitrion h;
    f->set("actuacion", Valor(h.actuacion));
    EXPECT_EQ(f->get("G"), Valor(46));
    // G depends on the project's HE1 value, which must match a known key by case. With "c4" the
    // lookup throws out_of_range and doesn't fall back to the earlier 46.
    h.proyecto->setAtributoPropio("HE1", "c4");
    EXPECT_THROW(f->G(), std::out_of_range);
}

// ---------------------------------------------------------------------------------------------
// The sheets with the host's numbers.

TEST(FichasCaes, Res010RedondeaKYJustificaConElListado) {
    Anfitrion h;
    // The log is shared by the whole program, so entries left by an earlier test have to go before
    // the exact comparison below.
    puente::registroLlamadas().clear();
    auto f = h.ficha<caes::Ficha_Res010_envolvente_reformaMas25>();
    h.proyecto->setAtributoPropio("superficieEnvolvente", 320.0);
    // Deliberately different from the project's 320, to show which of the two areas reaches the
    // document: the base project's one.
    h.mejorado->setAtributoPropio("superficieEnvolvente", 250.0);
    f->get_parametros_calculo();
    // The second call is intended: the log must then show two conversions to the base case, which
    // proves that the calculation does its work again and caches nothing.
    f->get_parametros_calculo();
    EXPECT_EQ(puente::registroLlamadas(), (std::vector<std::string>{"convierteEnCasoBase:Conjunto CAE", "convierteEnCasoBase:Conjunto CAE"}));
    auto d = f->get_dict_datos();
    // The exact size catches an extra or missing key that the individual lookups below would not
    // notice.
    EXPECT_EQ(mapa(d).size(), 7u);
    EXPECT_EQ(mapa(d).at("K_casoBase"), Valor(0.488));
    EXPECT_EQ(mapa(d).at("K_cM"), Valor(0.311));
    EXPECT_EQ(mapa(d).at("superficieEnvolvente"), Valor(320.0));
    EXPECT_EQ(mapa(d).at("duracion"), Valor(50.0));
    EXPECT_EQ(mapa(d).at("inversion"), Valor(0.0));
    // The text is made of the two headings, each followed by the listing for its state. The
    // improved listing also carries the detail of an enclosure, newline included.
    EXPECT_EQ(mapa(d).at("justificacion"),
              Valor(kPartida + "<br/>K base" + kTras + "<br/>K mejorado\n<br/> Fachada: 10.0 m², U 0.30 W/m²K"));

    // A class two levels down the hierarchy inherits the calculation and the document, and
    // replaces the code with its own.
    auto ter011 = h.ficha<caes::Ficha_Ter011_envolvente_reformaMas25>();
    ter011->get_parametros_calculo();
    EXPECT_EQ(mapa(ter011->get_dict_datos()).at("codigo"), Valor("TER011"));
}

TEST(FichasCaes, Res010SinProyectoMejoradoNoDaDocumento) {
    Anfitrion h;
    // An explicit empty value stands for "no improved project", which is a different state from
    // removing the attribute.
    h.conjunto->setAtributoPropio("proyectoMejorado", Valor());
    auto f = h.ficha<caes::Ficha_Res010_envolvente_reformaMas25>();
    f->get_parametros_calculo();
    // The base K is stored before the improved project is needed. The calculation therefore ends
    // without error, with the base value filled in and the other two still at 0.0.
    EXPECT_EQ(f->get("K_casoBase"), Valor(0.488));
    EXPECT_EQ(f->get("K_cM"), Valor(0.0));
    EXPECT_EQ(f->get("superficieEnvolvente"), Valor(0.0));
    // The gap surfaces here: the document can't be written without an improved project, so
    // building it throws even though the calculation passed.
    EXPECT_THROW(f->get_dict_datos(), orm::ErrorModelo);
    // A sheet without an action fails earlier, in the calculation itself.
    EXPECT_THROW(caes::Ficha_Res010_envolvente_reformaMas25::crear()->get_parametros_calculo(), orm::ErrorModelo);
}

TEST(FichasCaes, Res020RedondeaUYLaSuperficieDelDocumento) {
    Anfitrion h;
    auto f = h.ficha<caes::Ficha_Res020_envolvente_reformaMenos25>();
    f->get_parametros_calculo();
    // Both U values are kept to three decimals.
    EXPECT_EQ(f->get("u_casoBase"), Valor(0.457));
    EXPECT_EQ(f->get("u_cM"), Valor(0.281));
    // The stored area keeps two decimals and the document shows one: 152.37 becomes 152.4. The U
    // values go into the document without further rounding.
    EXPECT_EQ(f->get("superficieEnvolvente"), Valor(152.37));
    auto d = f->get_dict_datos();
    EXPECT_EQ(mapa(d).size(), 6u);
    EXPECT_EQ(mapa(d).at("superficieEnvolvente"), Valor(152.4));
    EXPECT_EQ(mapa(d).at("u_cM"), Valor(0.281));
    EXPECT_EQ(mapa(d).at("justificacion"), Valor(kPartida + "<br/>U base" + kTras + "<br/>U mejorado"));

    // A list of this shape can't be taken as the improved U result, so the calculation has to stop
    // with a model error.
    h.conjunto->calculos.UcasoMejorado = Valor::lista({0.3, 10.0, 1.0});
    auto g = h.ficha<caes::Ficha_Ter021_envolvente_reformaMenos25>();
    EXPECT_THROW(g->get_parametros_calculo(), orm::ErrorModelo);
    // The base value is already in place after the failure: it is stored before the improved case
    // is read, so a throw leaves the sheet partly filled and not rolled back.
    EXPECT_EQ(g->get("u_casoBase"), Valor(0.457));
}

TEST(FichasCaes, Res030CuentaSoloLaSolarTermicaDeACS) {
    Anfitrion h;
    // Makes a contribution with a chosen solar flag and percentages for hot water, heating and
    // cooling. The instance is given the class name that the models see, because the host type
    // here is a general installation.
    auto contribucion = [](bool solar, Valor acs, Valor cal, Valor ref) {
        auto c = puente::Instalacion::crear({{"nombre", "Solar"}, {"esSolarTermicaACS", solar}, {"porcACS", acs}, {"porcCal", cal}, {"porcRef", ref}});
        c->establecerNombreClase("ContribucionEnergetica");
        return c;
    };
    // The second contribution has the solar flag off and large percentages. If it were counted,
    // its hot water part alone would add 20 × 0.90 × 100 = 1800 to the earlier energy.
    h.proyecto->setAtributoPropio("contribucionesEnergeticas",
                                  lista<puente::Instalacion>({contribucion(true, 60, 0, 0), contribucion(false, 90, 90, 90)}));
    h.resultadosBase()->setAtributoPropio("ddaBrutaACS", 20.0);
    h.resultadosBase()->setAtributoPropio("ddaBrutaCal", 50.0);
    h.mejorado->setAtributoPropio("contribucionesEnergeticas", lista<puente::Instalacion>({contribucion(true, 33, 0, 0)}));
    h.resultadosConjunto()->setAtributoPropio("ddaBrutaACS", 10.0);
    h.proyecto->setAtributoPropio("superficie", 100.0);
    auto f = h.ficha<caes::Ficha_Res030_instalacion_solarTermica>();
    // The document can be asked for before any calculation; it then shows the initial zero instead
    // of failing.
    EXPECT_EQ(mapa(f->get_dict_datos()).at("e_st_anterior"), Valor(0.0));
    f->get_parametros_calculo();
    auto d = f->get_dict_datos();
    // Demand × solar share × area: 20 × 0.60 × 100 = 1200 before, and 10 × 0.33 × 100 = 330 after.
    // The same project area serves both states.
    EXPECT_EQ(mapa(d).at("e_st_anterior"), Valor(1200.0));
    EXPECT_EQ(mapa(d).at("e_st_nueva"), Valor(330.0));
    // This sheet adds no listing of its own, so the text is just the two headings joined.
    EXPECT_EQ(mapa(d).at("justificacion"), Valor(kPartida + kTras));
    EXPECT_EQ(mapa(d).size(), 4u);
}

// Covers how heat pumps are matched against the list of changes, how their performance is
// averaged, and which figures reach the document.
TEST(FichasCaes, Res060PonderaElSCOPPorSuperficie) {
    Anfitrion h;
    // The named values arrive by copy, so adding the common fields here leaves the caller's list
    // untouched. The class name set afterwards is what tells a boiler from a heat pump, since the
    // tipo text is the same for both.
    auto instalacion = [](const char* nombre, const char* clase, bool acs, bool cal, orm::Nombrados valores) {
        valores.poner("nombre", nombre);
        valores.poner("tipo", "Bomba de calor aire-agua");
        valores.poner("servicioACS", acs);
        valores.poner("servicioCal", cal);
        auto i = puente::Instalacion::crear(valores);
        i->establecerNombreClase(clase);
        return i;
    };
    // The boiler serves both uses and is also listed as changed, but it has no performance or area
    // values and must stay out of the averages.
    h.mejorado->setAtributoPropio(
        "instalaciones",
        lista<puente::Instalacion>({instalacion("Caldera", "Caldera", true, true, {}),
                                    instalacion("BdC1", "BombaDeCalorConocida", false, true, {{"copCal", 3.0}, {"supCal", 100.0}}),
                                    instalacion("BdC2", "BombaDeCalorEstimada", true, true,
                                                {{"copCal", 4.0}, {"supCal", 50.0}, {"copACS", 2.5}, {"supACS", 80.0}, {"porcCubiertaACS", 60.0}})}));
    // An entry of a change list: the name comes first and the equipment type third. The middle
    // field is a filler that the expected results don't depend on.
    auto entrada = [](const char* nombre) { return Valor::lista({nombre, "x", "Bomba de calor aire-agua"}); };
    // The change lists are pairs, and the new equipment sits in the second half. The empty first
    // half doesn't prevent the calculation.
    h.conjunto->calculos.cambiosCal = Valor::lista({Valor::lista(), Valor::lista({entrada("BdC1"), entrada("BdC2"), entrada("Caldera")})});
    // BdC1 is listed as a hot water change although it doesn't serve hot water; it must not affect
    // the hot water average.
    h.conjunto->calculos.cambiosACS = Valor::lista({Valor::lista(), Valor::lista({entrada("BdC2"), entrada("BdC1")})});
    h.resultadosConjunto()->setAtributoPropio("ddaNetaCal", 45.678);
    h.resultadosConjunto()->setAtributoPropio("ddaNetaACS", 20.0);
    h.proyecto->setAtributoPropio("superficie", 120.0);
    auto f = h.ficha<caes::Ficha_Res060_instalacion_bombaDeCalor>();
    f->get_parametros_calculo();
    auto d = f->get_dict_datos();
    EXPECT_EQ(mapa(d).size(), 8u);
    // Average weighted by the area served: (3.0 × 100 + 4.0 × 50) / 150 = 3.333, rounded to 3.33.
    EXPECT_EQ(mapa(d).at("sCOPbdc"), Valor(3.33));
    // The heating area of the two pumps, 100 + 50, not the project's 120.
    EXPECT_EQ(mapa(d).at("superficie"), Valor(150.0));
    EXPECT_EQ(mapa(d).at("sCOPdhw"), Valor(2.5));
    // Net demand × project area × share covered by the pump: 20 × 120 × 0.60 = 1440. The heating
    // demand below is not multiplied by an area; it is just rounded from 45.678 to 45.68.
    EXPECT_EQ(mapa(d).at("demandaACS"), Valor(1440.0));
    EXPECT_EQ(mapa(d).at("demandaCalefaccion"), Valor(45.68));
    EXPECT_EQ(mapa(d).at("rendimientoCaldera"), Valor(0.92));
    // This document leaves the duration out, unlike the RES010 and TER080 ones.
    EXPECT_FALSE(mapa(d).contiene("duracion"));

    // With no changed equipment the total area is zero. The averages must come out as 0.0 instead
    // of dividing by it, and the figures of the previous calculation must be overwritten.
    h.conjunto->calculos.cambiosCal = Valor::lista({Valor::lista(), Valor::lista()});
    h.conjunto->calculos.cambiosACS = Valor::lista({Valor::lista(), Valor::lista()});
    f->get_parametros_calculo();
    EXPECT_EQ(f->get("sCOPbdc"), Valor(0.0));
    EXPECT_EQ(f->get("sCOPdhw"), Valor(0.0));
    EXPECT_EQ(f->get("superficie"), Valor(0.0));
}

// Windows of both states are paired by name: a changed pair gives a row, an equal pair gives
// nothing, and a window without a partner gives a warning.
TEST(FichasCaes, Res070FilaDeHuecoYAvisos) {
    Anfitrion h;
    h.proyecto->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("Ventana", 5.7, 2.0004), hueco("Cocina", 2.0, 1.0),
                                                                  hueco("Igual", 2.0, 1.0)}));
    // The order differs from the base list and "cocina" differs in case, so pairing goes by exact
    // name and not by position. "Igual" has the same values in both states.
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("cocina", 1.0, 1.0), hueco("Ventana", 1.4567, 3.0),
                                                                  hueco("Igual", 2.0, 1.0)}));
    auto f = h.ficha<caes::Ficha_Res070_envolvente_renovacionHuecos>();
    EXPECT_EQ(mapa(f->get_dict_datos()).at("huecos"), Valor::lista());
    // Text already present must survive the calculation; the new warning is added after it.
    f->set("avisoProcesado", "Antes.\n");
    f->get_parametros_calculo();
    auto filas = f->listaDe<caes::Ficha_Res070_Hueco>("huecos");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0]->get("UhuecoExistente"), Valor(5.7));
    // Rounded to three decimals in the row, 1.4567 to 1.457, and to two in the document, 1.46.
    EXPECT_EQ(filas[0]->get("UhuecoMejorado"), Valor(1.457));
    // The area comes from the existing window, 2.0004 rounded, and not from the 3.0 of the
    // improved one.
    EXPECT_EQ(filas[0]->get("superficie"), Valor(2.0));
    EXPECT_EQ(mapa(f->get_dict_datos()).at("huecos"),
              Valor::lista({Valor::mapa({{"UhuecoExistente", 5.7}, {"UhuecoMejorado", 1.46}, {"superficie", 2.0}})}));
    EXPECT_EQ(f->getTexto("avisoProcesado"),
              "Antes.\nEl hueco Cocina no se ha encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el "
              "caso base y en el mejorado\n");

    auto g = h.ficha<caes::Ficha_Ter061_envolvente_renovacionHuecos>();
    // The improved project still has "cocina", "Ventana" and "Igual", so none of these three names
    // finds a partner and the warning takes its plural form.
    h.proyecto->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("Cocina", 1, 1), hueco("Salon", 1, 1), hueco("Bano", 1, 1)}));
    g->get_parametros_calculo();
    // The names are joined with a space before the comma and none after it, exactly as the model
    // writes them.
    EXPECT_EQ(g->getTexto("avisoProcesado"),
              "Los huecos Cocina ,Salon ,Bano no se han encontrado en el estado reformado. Es necesario que los huecos se llamen "
              "igual en el caso base y en el mejorado\n");
    // With no row created, the attribute doesn't exist at all. Code that reads the rows must allow
    // for that; the document does, and is still built.
    EXPECT_FALSE(g->tieneAtributo("huecos"));
    EXPECT_EQ(mapa(g->get_dict_datos()).at("codigo"), Valor("TER061"));
}

TEST(FichasCaes, Res070JustificacionDeUnHuecoCambiado) {
    Anfitrion h;
    // The values after the name are U, area, frame share in percent, glass U and frame U. The name
    // has characters that are special in markup, to check that they are escaped.
    h.proyecto->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("Salón <sur> & patio", 5.7, 2.4, 25.0, 5.8, 5.4),
                                                                  hueco("Baño", 3.0, 1.0)}));
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("Salón <sur> & patio", 1.75, 2.4, 30.0, 1.4, 2.6),
                                                                  hueco("Baño", 3.0, 1.0)}));
    auto f = h.ficha<caes::Ficha_Res070_envolvente_renovacionHuecos>();
    // The fixed formula block that opens the text. Its inner line breaks and runs of spaces are
    // part of the expected output.
    const std::string cabecera =
        "U<sub size=6 rise=3>H</sub> = (1 - fm) · U<sub size=6 rise=3>v</sub> +  fm · U<sub size=6 rise=3>M</sub><br/>\n"
        "        <greek>S</greek>UA = <greek>S</greek>UA<sub size=6 rise=3>H</sub><br/>\n"
        "        <greek>S</greek>A =<greek>S</greek>A<sub size=6 rise=3>H</sub> + <greek>S</greek>A<sub size=6 rise=3>H</sub><br/>"
        "        \n        <br/><u>Listado huecos que han cambiado:</u> <br/>";
    // Checks the literal itself: if an edit here loses a space, this fails on its own, apart from
    // the long comparison below.
    EXPECT_EQ(caracteres(cabecera), 377u);
    // The frame share 25 becomes 0.25: 0.75 × 5.80 + 0.25 × 5.40 = 5.70. The result printed is the
    // window's own U, since the improved terms would give 1.76 and the text says 1.75. Sums stay
    // unrounded until printed: 5.70 × 2.4 = 13.68 shows as 13.7, yet dividing by 2.4 shows 5.70,
    // not 5.71. The unchanged "Baño" is left out.
    const std::string esperado =
        cabecera + "\n" +
        "Salón &lt;sur&gt; &amp; patio: (1 - 0.25) · 5.80W/m<sup size=6 rise=3>2</sup>K + 0.25 · 5.40W/m<sup size=6 rise=3>2</sup>K = "
        "5.70W/m<sup size=6 rise=3>2</sup>K ->  (1 - 0.30) · 1.40W/m<sup size=6 rise=3>2</sup>K + 0.30 · 2.60W/m<sup size=6 "
        "rise=3>2</sup>K = 1.75W/m<sup size=6 rise=3>2</sup>K <br/>\n"
        "<br/><greek>S</greek>UA<sub size=6 rise=3>H_existentes</sub>=5.70W/m<sup size=6 rise=3>2</sup>K · 2.4m<sup size=6 "
        "rise=3>2</sup> = 13.7W/K <br/>"
        "<br/><greek>S</greek>UA<sub size=6 rise=3>H_mejoraddos</sub>=1.75W/m<sup size=6 rise=3>2</sup>K · 2.4m<sup size=6 "
        "rise=3>2</sup> = 4.2W/K <br/>"
        "<br/><greek>S</greek>A<sub size=6 rise=3>H</sub>=2.4m<sup size=6 rise=3>2</sup> = 2.4m<sup size=6 rise=3>2</sup> <br/>"
        "<br/>U<sub size=6 rise=3>H_existentes</sub> = 13.7W/K   /  2.4m<sup size=6 rise=3>2</sup> = 5.70W/m<sup size=6 "
        "rise=3>2</sup>K"
        "<br/>U<sub size=6 rise=3>H_mejorados</sub> = 4.2W/K /  2.4m<sup size=6 rise=3>2</sup> = 1.75W/m<sup size=6 "
        "rise=3>2</sup>K";
    // No calculation was run first: the text is worked out from the host's windows and not from
    // the stored rows.
    EXPECT_EQ(f->getJustificacion(), esperado);
    EXPECT_EQ(mapa(f->get_dict_datos()).at("justificacion"), Valor(esperado));
}

// Final energy is the value per area times the project area, with a correction on the improved
// side for the electricity contribution.
TEST(FichasCaes, Res080EnergiaFinalConLaCorreccionDeElectricidad) {
    Anfitrion h;
    h.proyecto->setAtributoPropio("superficie", 10);
    h.resultadosBase()->setAtributoPropio("enFinal", 50.0);
    h.resultadosBase()->setAtributoPropio("enFinalContrib_Electricidad", -5.0);
    h.resultadosConjunto()->setAtributoPropio("enFinal", 20.0);
    h.resultadosConjunto()->setAtributoPropio("enFinalContrib_Electricidad", -25.0);
    auto f = h.ficha<caes::Ficha_Res080_envolvente_rehabilitacionProfunda>();
    f->get_parametros_calculo();
    // The base side takes no correction: 50 × 10 = 500.
    EXPECT_EQ(f->get("enFinalAntesActuacion"), Valor(500.0));
    // The improved project contributes 25 and the base 5, so the difference of 20 is added back:
    // (20 + 20) × 10 = 400.
    EXPECT_EQ(f->get("enFinalDespuesActuacion"), Valor(400.0));
    h.resultadosBase()->setAtributoPropio("enFinalContrib_Electricidad", 0.0);
    h.resultadosConjunto()->setAtributoPropio("enFinalContrib_Electricidad", 10.0);
    f->get_parametros_calculo();
    // With contributions of 0 and 10 no correction applies, which leaves 20 × 10 = 200.
    EXPECT_EQ(f->get("enFinalDespuesActuacion"), Valor(200.0));
    h.proyecto->setAtributoPropio("superficie", 2);
    h.resultadosBase()->setAtributoPropio("enFinal", 0.125);
    f->get_parametros_calculo();
    // 0.125 × 2 = 0.25 lies exactly between two tenths and goes up to 0.3; rounding to the even
    // digit would give 0.2.
    EXPECT_EQ(f->get("enFinalAntesActuacion"), Valor(0.3));
    auto ter = h.ficha<caes::Ficha_Ter080_envolvente_rehabilitacionProfunda>();
    auto d = ter->get_dict_datos();
    EXPECT_EQ(mapa(d).size(), 5u);
    EXPECT_EQ(mapa(d).at("codigo"), Valor("TER080"));
    // The new sheet hasn't been calculated, so it shows its initial zero and doesn't take over the
    // figures of the sheet before it.
    EXPECT_EQ(mapa(d).at("enFinalAntesActuacion"), Valor(0.0));
    EXPECT_EQ(mapa(d).at("duracion"), Valor(30.0));
}

TEST(FichasCaes, Res080Justificacion) {
    Anfitrion h;
    // Fields of an equipment entry: class, name, fuel, type, then seasonal performance for hot
    // water, heating and cooling. An empty text or an empty value drops its line, but a numeric 0
    // is printed as "0%".
    h.conjunto->calculos.cambiosACSCal =
        Valor::lista({Valor::lista({Valor::lista({"Caldera", "Caldera gas & cía", "GasNatural", "Caldera <estándar>", "", Valor(), 0.85})}),
                      Valor::lista({Valor::lista({"BombaDeCalorConocida", "BdC", "Electricidad", "Aerotermia", 300, 0, ""})})});
    // A pair of lists, enclosures first and windows second. A missing U_base marks a new element
    // and a missing U_mejora a removed one. "Cubierta" has equal U values and is still listed, so
    // the text doesn't filter by change.
    h.conjunto->setAtributoPropio(
        "get_datos_envolvente_rehabilitados_res080",
        Valor::lista({Valor::lista({Valor::mapa({{"nombre", "Fachada norte"}, {"Superficie", 12.5}, {"U_base", Valor()}, {"U_mejora", 0.35}}),
                                    Valor::mapa({{"nombre", "Cubierta"}, {"Superficie", 50.0}, {"U_base", 0.6}, {"U_mejora", 0.6}})}),
                      Valor::lista({Valor::mapa({{"nombre", "V1"}, {"Superficie", 2}, {"U_base", 5.7}, {"U_mejora", Valor()}})})}));
    // The total energy and its breakdown by service and fuel are separate entries. The expected
    // 2046 is 20.456 × 100 rounded to a whole number.
    h.proyecto->setAtributoPropio("resultados",
                                  Valor(resultados({{"enFinal", 20.456}, {"enFinalACS_GasNatural", 20.456}}, {"GasNatural"})));
    // Natural gas is among the fuels but has no consumption here, so it must not produce a line. A
    // negative contribution keeps its sign in the text.
    h.conjunto->setAtributoPropio(
        "resultados", Valor(resultados({{"enFinal", 3.0}, {"enFinalCal_Electricidad", 10.0}, {"enFinalContrib_Electricidad", -7.0}},
                                       {"Electricidad", "GasNatural"})));
    const std::string sangria = "<br/>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;- ";
    // Numbers keep their kind when printed: the integer area 2 stays "2" and the decimal 50.0
    // stays "50.0". The improved total, 3.0 × 100 = 300, agrees with its parts, 1000 - 700.
    const std::string esperado =
        "<br/><font size='12'><strong>EQUIPOS QUE HAN CAMBIADO PRESENTES EN LA SITUACION DE PARTIDA<br/></strong></font>"
        "<br/>· Nombre: Caldera gas &amp; cía" +
        sangria + "Tipo: Caldera &lt;estándar&gt;" + sangria + "Combustible: GasNatural" + sangria +
        "Rendimiento estacional Refrigeracion: 0.85%"
        "<br/><br/><font size='12'><strong>EQUIPOS QUE HAN CAMBIADO PRESENTES EN LA REHABILITACION<br/></strong></font>"
        "<br/>· Nombre: BdC" +
        sangria + "Tipo: Aerotermia" + sangria + "Combustible: Electricidad" + sangria + "Rendimiento estacional ACS: 300%" + sangria +
        "Rendimiento estacional Calefaccion: 0%"
        "<br/><br/><font size='12'><strong>ELEMENTOS DE LA ENVOLVENTE MODIFICADOS EN LA REHABILITACIÓN<br/></strong></font>"
        "<br/><u>CERRAMIENTOS MODIFICADOS PRESENTES EN LA SITUACIÓN DE PARTIDA Y MEJORADA</u><br/>"
        "<br/> Fachada norte: 12.5 m²,&nbsp; nuevo cerramiento -> U mejora 0.35 W/m²K"
        "<br/> Cubierta: 50.0 m², &nbsp; U base 0.6 W/m²K -> U mejora 0.6 W/m²K"
        "<br/><br/><u>HUECOS MODIFICADOS PRESENTES EN LA SITUACIÓN DE PARTIDA Y MEJORADA</u><br/>"
        "<br/> V1: 2 m²,&nbsp;  U base 5.7 W/m²K -> elemento eliminado en el caso mejorado"
        "<br/><br/><br/><font size='14'><strong>CONSUMOS DE ENERGÍA FINAL DESGLOSADOS POR SERVICIO Y COMBUSTIBLE<br/></strong></font><br/>" +
        kPartida + "<br/>ACS: Consumo de energía final de 2046 kWh de GasNatural<br/>TOTAL CONSUMOS: 2046 kWh" + kTras +
        "<br/>CALEFACCIÓN: Consumo de energía final de 1000 kWh de Electricidad"
        "<br/>CONTRIBUCIONES ENERGÉTICAS: Consumo de energía final de -700 kWh de Electricidad"
        "<br/>TOTAL CONSUMOS: 300 kWh";
    auto f = h.ficha<caes::Ficha_Res080_envolvente_rehabilitacionProfunda>();
    EXPECT_EQ(f->justificacion(), esperado);

    // An empty list and an empty value must be treated alike. The main titles remain, while the
    // subtitles for enclosures and windows disappear.
    h.conjunto->setAtributoPropio("get_datos_envolvente_rehabilitados_res080", Valor::lista({Valor::lista(), Valor()}));
    h.conjunto->calculos.cambiosACSCal = Valor::lista({Valor::lista(), Valor::lista()});
    std::string t = f->justificacion();
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the text begins with this prefix.
    EXPECT_EQ(t.rfind("<br/><font size='12'><strong>EQUIPOS QUE HAN CAMBIADO PRESENTES EN LA SITUACION DE PARTIDA<br/></strong></font>"
                      "<br/><br/><font size='12'><strong>EQUIPOS QUE HAN CAMBIADO PRESENTES EN LA REHABILITACION<br/></strong></font>"
                      "<br/><br/><font size='12'><strong>ELEMENTOS DE LA ENVOLVENTE MODIFICADOS EN LA REHABILITACIÓN<br/></strong></font>"
                      "<br/><br/><br/><font size='14'>",
                      0),
              0u);
    // An equipment entry with two fields can't be described. The error must come out of the
    // document call, and not be swallowed into a partial text.
    h.conjunto->calculos.cambiosACSCal = Valor::lista({Valor::lista({Valor::lista({"a", "b"})}), Valor::lista()});
    EXPECT_THROW(f->get_dict_datos(), orm::ErrorModelo);
}

// Installed power is read in watts and reported in kilowatts, and the hours of use are looked up
// from the activity.
TEST(FichasCaes, Ter030PotenciaEnKilovatiosYHorasPorActividad) {
    Anfitrion h;
    auto f = h.ficha<caes::Ficha_Ter030_instalacion_luminariasLED>();
    EXPECT_EQ(mapa(f->get_dict_datos()).at("potencia_nueva"), Valor(0.0));
    f->get_parametros_calculo();
    auto d = f->get_dict_datos();
    EXPECT_EQ(mapa(d).at("potencia_anterior"), Valor(1.234));
    EXPECT_EQ(mapa(d).at("potencia_nueva"), Valor(0.617));
    EXPECT_EQ(mapa(d).at("tiempo_utilizacion"), Valor(2500));
    EXPECT_EQ(mapa(d).size(), 5u);
    // Without an improved project the new power must come out as 0.9: neither the earlier 0.617
    // kept from the last calculation nor a zero.
    h.conjunto->setAtributoPropio("proyectoMejorado", Valor());
    h.proyecto->setAtributoPropio("potenciaInstaladaIluminacion", 12.3456);
    f->get_parametros_calculo();
    // 12.3456 W is 0.0123456 kW, kept to three decimals as 0.012.
    EXPECT_EQ(f->get("potencia_anterior"), Valor(0.012));
    EXPECT_EQ(f->get("potencia_nueva"), Valor(0.9));
    f->set("actividad", "Hoteles");
    EXPECT_EQ(f->tiempo_utilizacion(), 5000);
    // The activity must match a known key by case. An unknown one makes the document throw, and
    // the sheet also reports itself as not correct.
    f->set("actividad", "oficinas");
    EXPECT_THROW(f->get_dict_datos(), orm::ErrorClave);
    EXPECT_FALSE(f->esCorrecto());
}

// ---------------------------------------------------------------------------------------------
// Sheet selection.

struct Seleccion {
    const char* caso;
    std::string programa;
    // Whether the set covers the whole building is told by this class name, which decides if the
    // flags or the measures are used.
    std::string claseConjunto;
    std::vector<Valor> medidas;      // none given and sinMedidas: the set has no `medidas`
    bool sinMedidas;
    orm::Nombrados banderas;         // whole-building flags
    // Rehabilitated share of the envelope in percent. The limit is 25: a value of exactly 25.0
    // still belongs to the lower band.
    double porcentaje;
    bool canarias;
    // Expected codes in the order in which the action holds its sheets; an empty list means that
    // no sheet applies.
    std::vector<std::string> esperadas;
};

using A = Anfitrion;

// Each row sets up a fresh host and names the sheets that must result. The rows vary the building
// programme, the kind of set, its measures or flags, the envelope share and the Canary Islands
// location.
TEST(SeleccionCaes, TablasResidencialYTerciaria) {
    // The two class names that a set can take here: whole building, driven by flags, and ordinary,
    // driven by its list of measures.
    const std::string completo = "ConjuntoMedidaMejoraEdificioCompleto";
    const std::string normal = "ConjuntoMedidaMejora";
    // Combinations that are easy to break: residential insulation and windows share one RES020,
    // while tertiary gives TER060 and then TER020, whatever the order of the measures. With
    // several installation measures the last one decides. Boiler and solar changes give no sheet
    // in a tertiary building, where lighting does. Installations combined with insulation and no
    // actual change yield nothing in housing. The programme is compared by case, so "residencial"
    // counts as tertiary.
    std::vector<Seleccion> casos = {
        {"completo sin térmicas con caldera", "Residencial", completo, {}, false,
         {{"esMejoraInstalacionesTermicas", false}, {"hay_cambio_caldera_por_BdC", true}, {"esMejoraAislamiento", true}}, 10.0, false, {"RES060"}},
        {"completo profundo", "Residencial", completo, {}, false,
         {{"esMejoraInstalacionesTermicas", true}, {"esMejoraHuecos", true}}, 10.0, false, {"RES080"}},
        {"aislamiento e instalaciones sin cambios", "Residencial", normal,
         {A::medida("MedidaMejoraAislamiento"), A::medida("MedidaMejoraInstalaciones")}, false, {}, 10.0, false, {}},
        {"tres instalaciones", "Residencial", normal, {A::medida("MedidaMejoraInstalaciones", false, true, true, true)}, false, {}, 10.0,
         false, {"RES060", "RES030", "TER030"}},
        {"la última medida de instalaciones manda", "Residencial", normal,
         {A::medida("MedidaMejoraInstalaciones", false, true), A::medida("MedidaMejoraInstalaciones", false, false, false, true)}, false, {},
         10.0, false, {"TER030"}},
        {"envolvente hasta 25", "Residencial", normal, {A::medida("MedidaMejoraHueco"), A::medida("MedidaMejoraAislamiento")}, false, {},
         25.0, false, {"RES020"}},
        {"envolvente hasta 25 en Canarias", "Residencial", normal, {A::medida("MedidaMejoraAislamiento")}, false, {}, 20.0, true, {"RES021"}},
        {"huecos", "Residencial", normal, {A::medida("MedidaMejoraHueco"), A::medida("MedidaMejoraPT")}, false, {}, 5.0, false, {"RES070"}},
        {"huecos en Canarias", "Residencial", normal, {A::medida("MedidaMejoraHueco")}, false, {}, 5.0, true, {"RES071 "}},
        {"sin medidas y 30", "Residencial", normal, {}, true, {}, 30.0, false, {"RES010"}},
        {"más de 25 en Canarias", "Residencial", normal, {}, false, {}, 25.0001, true, {"RES011"}},
        {"nada", "Residencial", normal, {}, false, {}, 0.0, false, {}},
        {"terciario profundo", "Terciario", normal, {A::medida("MedidaMejoraInstalaciones"), A::medida("MedidaMejoraHueco")}, false, {}, 10.0,
         false, {"TER080"}},
        {"terciario iluminación", "Terciario", normal, {A::medida("MedidaMejoraInstalaciones", false, true, true, true)}, false, {}, 10.0, false,
         {"TER030"}},
        {"terciario instalaciones sin cambios", "Terciario", normal, {A::medida("MedidaMejoraInstalaciones", true, true)}, false, {}, 10.0,
         false, {}},
        {"terciario huecos y aislamiento", "Terciario", normal, {A::medida("MedidaMejoraAislamiento"), A::medida("MedidaMejoraHueco")}, false,
         {}, 25.0, false, {"TER060", "TER020"}},
        {"terciario en Canarias", "Terciario", normal, {A::medida("MedidaMejoraAislamiento"), A::medida("MedidaMejoraHueco")}, false, {}, 1.0,
         true, {"TER061", "TER021"}},
        {"terciario más de 25", "Terciario", normal, {}, false, {}, 25.0001, false, {"TER010"}},
        {"terciario más de 25 en Canarias", "Terciario", normal, {}, false, {}, 80.0, true, {"TER011"}},
        {"programa en minúsculas es terciario", "residencial", normal, {}, false, {}, 30.0, false, {"TER010"}},
        {"completo terciario", "Terciario", completo, {}, false, {{"esMejoraAislamiento", true}, {"hay_cambios_instalaciones_iluminacion", true}},
         10.0, false, {"TER080"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new host per row keeps sheets and attributes of one case from reaching the next.
        Anfitrion h;
        h.proyecto->setAtributoPropio("programa", c.programa);
        h.proyecto->setAtributoPropio("estaEnCanarias", c.canarias);
        h.conjunto->establecerNombreClase(c.claseConjunto);
        h.conjunto->setAtributoPropio("porcentaje_envolvente_rehabilitada", c.porcentaje);
        // Removing the attribute is a separate state from an empty list: residential selection
        // accepts both, as the rows at 30 and 25.0001 show.
        if (c.sinMedidas) h.conjunto->quitarAtributoPropio("medidas");
        else {
            Valor m = Valor::lista();
            // comoLista gives access to the list held by the value, so the measures are added to m
            // itself.
            for (const auto& v : c.medidas) m.comoLista()->push_back(v);
            h.conjunto->setAtributoPropio("medidas", m);
        }
        // Sets the six flags to false first, so that a row needs to name just the ones it turns
        // on. This has to come before the row's own flags, which overwrite them.
        for (const char* b : {"esMejoraAislamiento", "esMejoraHuecos", "esMejoraInstalacionesTermicas", "hay_cambio_caldera_por_BdC",
                              "hay_cambios_instalaciones_SolarTermicaACS", "hay_cambios_instalaciones_iluminacion"})
            h.conjunto->setAtributoPropio(b, false);
        for (const auto& [n, v] : c.banderas) h.conjunto->setAtributoPropio(n, v);
        h.actuacion->calculo();
        EXPECT_EQ(codigos(*h.actuacion), c.esperadas);
        // The attribute must be absent, not an empty list, when nothing applies.
        EXPECT_EQ(h.actuacion->tieneAtributo("fichas"), !c.esperadas.empty());
    }
}

// A tertiary building reads the measures without checking that they exist, so their absence is an
// error and not an empty selection.
TEST(SeleccionCaes, TerciarioSinMedidasFalla) {
    Anfitrion h;
    h.proyecto->setAtributoPropio("programa", "Terciario");
    h.conjunto->quitarAtributoPropio("medidas");
    EXPECT_THROW(h.actuacion->calculo(), orm::ErrorAtributo);
}

// A second calculation must reuse the sheet of the same class and rebuild its contents: one sheet,
// one row and one warning after two runs.
TEST(SeleccionCaes, CalcularDosVecesNoDuplicaFichas) {
    Anfitrion h;
    h.conjunto->setAtributoPropio("medidas", Valor::lista({A::medida("MedidaMejoraHueco")}));
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 1.5, 2.0)}));
    h.proyecto->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 5.7, 2.0), hueco("Sin pareja", 5.7, 1.0)}));
    h.actuacion->calculo();
    // Changes the improved U between the runs, so the row found at the end shows whether it was
    // rebuilt or left over from the first one.
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 1.2, 2.0)}));
    h.actuacion->calculo();
    ASSERT_EQ(codigos(*h.actuacion), (std::vector<std::string>{"RES070"}));
    auto f = h.actuacion->fichas()[0];
    auto filas = f->listaDe<caes::Ficha_Res070_Hueco>("huecos");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0]->get("UhuecoMejorado"), Valor(1.2));
    EXPECT_EQ(f->getTexto("avisoProcesado"),
              "El hueco Sin pareja no se ha encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el "
              "caso base y en el mejorado\n");
    // The calculation also links the set back to its action.
    EXPECT_EQ(h.conjunto->get("actuacion"), Valor(h.actuacion));

    // A sheet the server has accepted stays as it was sent.
    f->set("idEnServidor", 12);
    // Changes the source again after acceptance; this 0.9 must not reach the sheet, whose row
    // keeps 1.2.
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 0.9, 2.0)}));
    h.actuacion->calculo();
    EXPECT_EQ(f->listaDe<caes::Ficha_Res070_Hueco>("huecos")[0]->get("UhuecoMejorado"), Valor(1.2));
    // The accepted sheet still counts as the one for its class, so no second RES070 is created
    // next to it.
    EXPECT_EQ(h.actuacion->fichas().size(), 1u);
}

// The warning field is shared between the model, which writes its own message, and the caller, who
// may add text. A recalculation has to replace the first and leave the second.
TEST(SeleccionCaes, RecalcularConservaElAvisoDeQuienLlama) {
    Anfitrion h;
    h.conjunto->setAtributoPropio("medidas", Valor::lista({A::medida("MedidaMejoraHueco")}));
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 1.5, 2.0)}));
    h.proyecto->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 5.7, 2.0), hueco("Sin pareja", 5.7, 1.0)}));
    h.actuacion->calculo();
    auto f = h.actuacion->fichas().at(0);
    const std::string propio =
        "El hueco Sin pareja no se ha encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el "
        "caso base y en el mejorado\n";
    // The caller's text goes in front of the generated message, so clearing the whole field or
    // appending blindly would both show up.
    f->set("avisoProcesado", "Revisado por el auditor\n" + f->getTexto("avisoProcesado"));
    // Two rounds, because a duplicated message could appear only from the second recalculation on.
    for (int vez = 0; vez < 2; ++vez) {
        h.actuacion->calculo();
        EXPECT_EQ(f->getTexto("avisoProcesado"), "Revisado por el auditor\n" + propio) << vez;
    }
    // Once the pair is found, only the caller's text is left.
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 1.5, 2.0), hueco("Sin pareja", 1.5, 1.0)}));
    h.actuacion->calculo();
    EXPECT_EQ(f->getTexto("avisoProcesado"), "Revisado por el auditor\n");
}

// A change of the set that makes a sheet class no longer apply takes its sheet (and its rows and documents)
// off the action, unless the server has accepted it.
TEST(SeleccionCaes, RecalcularQuitaLasFichasQueYaNoAplican) {
    Anfitrion h;
    h.conjunto->setAtributoPropio("medidas", Valor::lista({A::medida("MedidaMejoraAislamiento")}));
    h.conjunto->setAtributoPropio("porcentaje_envolvente_rehabilitada", 10.0);
    h.actuacion->calculo();
    ASSERT_EQ(codigos(*h.actuacion), (std::vector<std::string>{"RES020"}));
    // Holding the pointer keeps the old sheet readable after the action drops it, so its id can
    // still be looked up in the registry.
    auto vieja = h.actuacion->fichas().at(0);
    // The registry may hold documents of other sheets, so the count is taken now and compared
    // later as a difference.
    const std::size_t documentos = caes::Documento::meta().objects().all()->size();
    h.conjunto->setAtributoPropio("porcentaje_envolvente_rehabilitada", 30.0);
    h.actuacion->calculo();
    EXPECT_EQ(codigos(*h.actuacion), (std::vector<std::string>{"RES010"}));
    // The old sheet must leave the registry as well as the action's list.
    EXPECT_EQ(caes::Ficha::meta().objects().filter({{"id", vieja->get("id")}})->size(), 0u);
    EXPECT_EQ(caes::Documento::meta().objects().all()->size(), documentos);   // seven gone, seven new

    // Back to 10 %: the over-25 sheet goes once the server has not accepted it; an accepted one stays.
    h.actuacion->fichas().at(0)->set("idEnServidor", 41);
    h.conjunto->setAtributoPropio("porcentaje_envolvente_rehabilitada", 10.0);
    h.actuacion->calculo();
    // RES010 no longer applies at 10 % but was accepted, so it stays in first place and the newly
    // required RES020 is added after it.
    EXPECT_EQ(codigos(*h.actuacion), (std::vector<std::string>{"RES010", "RES020"}));

    // Window rows of a sheet that no longer applies go with it.
    Anfitrion v;
    v.conjunto->setAtributoPropio("medidas", Valor::lista({A::medida("MedidaMejoraHueco")}));
    v.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 1.5, 2.0)}));
    v.proyecto->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 5.7, 2.0)}));
    v.actuacion->calculo();
    ASSERT_EQ(codigos(*v.actuacion), (std::vector<std::string>{"RES070"}));
    // Taken after the first calculation, so it includes the single row that the window pair
    // produced.
    const std::size_t filas = caes::Ficha_Res070_Hueco::meta().objects().all()->size();
    // Above 25 % the envelope sheet replaces the window sheet, even though the measure is still a
    // window one.
    v.conjunto->setAtributoPropio("porcentaje_envolvente_rehabilitada", 30.0);
    v.actuacion->calculo();
    EXPECT_EQ(codigos(*v.actuacion), (std::vector<std::string>{"RES010"}));
    EXPECT_EQ(caes::Ficha_Res070_Hueco::meta().objects().all()->size(), filas - 1);
}

// ---------------------------------------------------------------------------------------------
// The action's document and sums.

TEST(ActuacionCaes, DocumentoDelEdificio) {
    // The document gathers the building's identity, location and dates from the host's project,
    // not from any sheet.
    Anfitrion h;
    auto d = h.actuacion->get_dict_datos();
    EXPECT_EQ(mapa(d).size(), 16u);
    EXPECT_EQ(mapa(d).at("referenciaCatastral"), Valor("9872023VH5797S0001WX"));
    EXPECT_EQ(mapa(d).at("nombreVia"), Valor("Calle Mayor"));
    EXPECT_EQ(mapa(d).at("zonaClimatica"), Valor("C4"));
    EXPECT_EQ(mapa(d).at("utmX"), Valor(1));
    EXPECT_EQ(mapa(d).at("utmUso"), Valor(30));
    // The end date isn't published under its own field name; once set, it appears under "fecha".
    EXPECT_FALSE(mapa(d).contiene("fechaFin"));
    // The start date is checked by shape alone: 19 characters as in "2024-06-15 00:00:00", with a
    // dash after the year and a space before the time.
    const std::string inicio = mapa(d).at("fechaInicio").comoTexto();
    ASSERT_EQ(inicio.size(), 19u);
    EXPECT_EQ(inicio[4], '-');
    EXPECT_EQ(inicio[10], ' ');
    // An action created without a host reports its start date as not being a date.
    EXPECT_EQ(caes::Actuacion::crear()->getDiccErrores().at("fechaInicio").error,
              (std::vector<std::string>{"El campo tiene que ser datetime.date"}));
    // The field accepts day/month/year text and the document writes it in year-month-day order
    // with a midnight time.
    h.actuacion->set("fechaFin", "15/06/2024");
    EXPECT_EQ(mapa(h.actuacion->get_dict_datos()).at("fecha"), Valor("2024-06-15 00:00:00"));
    // The document takes its cadastral reference from this list, so an empty list is an index
    // error and not a blank field.
    h.proyecto->getObjeto("datosAdministrativos")->setAtributoPropio("listadoReferenciasCatastrales", Valor::lista());
    EXPECT_THROW(h.actuacion->get_dict_datos(), orm::ErrorIndice);
}

// The action's totals are sums over its sheets, and the kind of the result depends on what was
// added.
TEST(ActuacionCaes, SumasDeAhorros) {
    Anfitrion h;
    EXPECT_EQ(h.actuacion->ahorroEnergetico(), Valor(0.0));
    EXPECT_TRUE(h.actuacion->ahorroEconomico().esDecimal());
    auto a = h.ficha<caes::Ficha_Ter030_instalacion_luminariasLED>();
    auto b = h.ficha<caes::Ficha_Res030_instalacion_solarTermica>();
    // A dash stands for a saving not yet known. With both sheets in this state nothing is added,
    // and the energy total is an integer zero, whereas the economic total without sheets is a
    // decimal.
    a->set("ahorroEnergetico", "-");
    a->set("preciokWh", 0);
    b->set("ahorroEnergetico", "-");
    b->set("preciokWh", 0);
    EXPECT_TRUE(h.actuacion->ahorroEnergetico().esEntero());
    EXPECT_EQ(h.actuacion->ahorroEconomico(), Valor(0));
    b->set("ahorroEnergetico", 1200.5);
    b->set("preciokWh", 0.01);
    // The sheet that still holds a dash is skipped and doesn't spoil the total: 1200.5 comes from
    // the other one, and 1200.5 × 0.01 = 12.005 is the economic sum.
    EXPECT_EQ(h.actuacion->get("ahorroEnergetico"), Valor(1200.5));
    EXPECT_DOUBLE_EQ(h.actuacion->get("ahorroEconomico").numero(), 12.005);
}

TEST(ActuacionCaes, ExisteIntermediario) {
    Anfitrion h;
    EXPECT_FALSE(h.actuacion->existeIntermediario());
    // The intermediary data hang from an inner project object, one level below the host's project.
    auto interior = h.proyecto->getObjeto("proyecto");
    // An attribute that is present but empty must count as no intermediary, the same as the
    // initial state.
    interior->setAtributoPropio("datosIntermediario", Valor());
    EXPECT_FALSE(h.actuacion->existeIntermediario());
    interior->setAtributoPropio("datosIntermediario", Valor(orm::crear<puente::DatosIntermediarioVadro>()));
    EXPECT_TRUE(h.actuacion->get("existeIntermediario").comoBool());
}

// ---------------------------------------------------------------------------------------------
// Parties of the saving.

TEST(PartesCaes, ComprobacionDelNif) {
    struct Caso {
        const char* nif;
        std::vector<std::string> propietario;
        std::vector<std::string> representante;
    };
    const std::vector<std::string> noValido = {"El campo no es válido"};
    const std::vector<std::string> obligatorio = {"El campo es obligatorio"};
    // The control letter follows from the number modulo 23: 12345678 leaves 14, which is Z, and
    // 1234567 leaves 19, which is L. In an NIE a leading X counts as 0, so X1234567L passes. A
    // leading Y counts as 1, and 11234567 leaves 10, which is X, so the L is refused. Lower case
    // is accepted, and ten digits pass for the representative, which has no length limit.
    const std::vector<Caso> casos = {
        {"12345678Z", {}, {}},
        {"12345678z", {}, {}},
        {"12345678A", noValido, noValido},
        {"1234567L", {}, {}},
        {"1234567A", noValido, noValido},
        {"12345678", noValido, noValido},
        {"X1234567L", {}, {}},
        {"x1234567l", {}, {}},
        {"Y1234567L", noValido, noValido},
        {"B12345678", {}, {}},
        {"1234567890", {"El campo no puede tener más de 9 caracteres"}, {}},
        {"", obligatorio, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nif);
        auto p = caes::PropietarioAhorro::crear();
        p->set("nif", c.nif);
        EXPECT_EQ(p->validador_nif(), c.propietario);
        auto i = caes::Intermediario::crear();
        i->set("nif", c.nif);
        // Uses the owner's expected column on purpose: the intermediary follows the same rules.
        EXPECT_EQ(i->validador_nif(), c.propietario);
        auto r = caes::RepresentanteAhorroIntermediario::crear();
        r->set("nif", c.nif);
        EXPECT_EQ(r->validador_nif(), c.representante);
    }
    // An NIE never makes the shared field optional.
    auto p = caes::PropietarioAhorro::crear();
    EXPECT_EQ(p->validador_nif(), obligatorio);
    // Both classes share one field descriptor, so changing an option through one of them would
    // also change the other. This is why the option must still be required after the NIE cases
    // above.
    EXPECT_EQ(p->getInstanciaDescriptor("nif"), caes::Intermediario::crear()->getInstanciaDescriptor("nif"));
    EXPECT_EQ(p->getInstanciaDescriptor("nif")->opcion("required"), Valor(true));
    p->set("nif", "12345678A");
    // The same message must arrive through the general error collection, under the field name and
    // with its display label.
    auto errores = p->getDiccErrores();
    ASSERT_TRUE(errores.contiene("nif"));
    EXPECT_EQ(errores.at("nif").verbose_name, "NIF/NIE");
    EXPECT_EQ(errores.at("nif").error, noValido);
}

TEST(PartesCaes, DocumentosDeLasPartes) {
    Anfitrion h;
    auto p = caes::PropietarioAhorro::crear();
    // The full name is left empty so that the document has to take it from the separate "nombre"
    // attribute set below.
    for (const auto& [n, v] : orm::Nombrados{{"nombreYApellidos", ""}, {"nif", "B12345678"}, {"direccion", "Calle Sol 3"},
                                              {"localidad", "Toledo"}, {"codigoPostal", "45001"}, {"provincia", "Toledo"},
                                              {"telefono", "600000000"}, {"email", "a@b.es"}})
        p->set(n, v);
    p->setAtributoPropio("nombre", "Comunidad Sol");
    // Assigning the project also makes the owner reachable from the project, without a second
    // assignment.
    p->set("proyecto", Valor(h.proyecto));
    EXPECT_EQ(h.proyecto->get("propietarioAhorro"), Valor(p));
    // Built as street, postal code, town and province in brackets; the document gives this
    // composed text as its "direccion".
    EXPECT_EQ(p->get("direccionCompleta"), Valor("Calle Sol 3, 45001, Toledo (Toledo)"));
    EXPECT_EQ(p->get_dict_datos(), Valor::mapa({{"nombreYApellidos", "Comunidad Sol"}, {"nif", "B12345678"},
                                                 {"direccion", "Calle Sol 3, 45001, Toledo (Toledo)"}, {"localidad", "Toledo"},
                                                 {"provincia", "Toledo"}, {"codigoPostal", "45001"}, {"telefono", "600000000"},
                                                 {"email", "a@b.es"}}));
    auto i = caes::Intermediario::crear();
    i->set("nif", "X1234567L");
    // The intermediary has its own place in the project, so linking it must not displace the
    // owner.
    i->set("proyecto", Valor(h.proyecto));
    EXPECT_EQ(h.proyecto->get("intermediario"), Valor(i));
    EXPECT_EQ(h.proyecto->get("propietarioAhorro"), Valor(p));
    auto di = i->get_dict_datos();
    // The intermediary's document publishes the same identifier under "dni" instead of "nif".
    EXPECT_EQ(mapa(di).at("dni"), Valor("X1234567L"));
    EXPECT_FALSE(mapa(di).contiene("nif"));
    // With neither name source set, the key is present and holds an empty value.
    EXPECT_EQ(mapa(di).at("nombreYApellidos"), Valor());

    auto r = caes::RepresentanteAhorro::crear();
    for (const auto& [n, v] : orm::Nombrados{{"nombre", "Ana"}, {"apellidos", "Gil Pérez"}, {"nif", "12345678Z"}, {"direccion", "Calle Luna 1"},
                                              {"telefono", "611"}, {"email", "ana@b.es"}})
        r->set(n, v);
    r->set("propietarioAhorro", Valor(p));
    EXPECT_EQ(p->get("representante"), Valor(r));
    EXPECT_EQ(r->nombreCompleto(), "Ana Gil Pérez");
    // Here "direccion" is the street as entered, not a composed address as in the owner's
    // document.
    EXPECT_EQ(r->get_dict_datos(), Valor::mapa({{"apellidos", "Gil Pérez"}, {"nombre", "Ana"}, {"nif", "12345678Z"},
                                                 {"direccion", "Calle Luna 1"}, {"telefono", "611"}, {"email", "ana@b.es"}}));
    // The intermediary's representative is a separate class, but it is linked back under the same
    // name, "representante".
    auto ri = caes::RepresentanteAhorroIntermediario::crear();
    ri->set("intermediario", Valor(i));
    EXPECT_EQ(i->get("representante"), Valor(ri));
    bool enRegistroDeLosRepresentantes = false;
    // Unlike the derived sheets, this derived class shares the registry of its parent, so listing
    // the owners' representatives also returns the intermediaries' ones.
    for (const auto& m : *caes::RepresentanteAhorro::meta().objects().all()) enRegistroDeLosRepresentantes |= m == ri;
    EXPECT_TRUE(enRegistroDeLosRepresentantes);
}

}  // namespace
