/*
 * Checks the records that hang from a project: their default values, validation messages, icon
 * positions, links to the project and to host objects, and their survival through JSON. Before
 * every test the fixture empties the class registries and builds a fresh project tied to a host
 * project. A test then creates records, fills fields by name through `set`, and compares the
 * messages returned by `errores` or `erroresDe` as exact, ordered lists. The registries are shared
 * by the whole process, and both ids and repeated-value checks depend on them, so an extra record
 * anywhere in a test can change another record's result.
 */
#include "Tarvo/models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "plataforma/anfitrion/facilidades.h"

namespace m = Tarvo::models;
namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;

namespace {

using Errores = std::map<std::string, std::vector<std::string>>;
using Lista = std::vector<std::string>;

// These texts are compared for exact equality with what the models report, accents included, so
// rewording or retranslating a message means changing it here as well.
const std::string kObligatorio = "El campo es obligatorio";
const std::string kNoValido = "El campo no es válido";
const std::string kEntero = "El campo tiene que ser un número entero";
const std::string kDecimal = "El campo tiene que ser un número decimal";
const std::string kUnicode = "El campo tiene que ser unicode";

// Spanish interface over the staged installation tree, set before any label is translated.
const bool preparado = [] {
    // Runs as the initialiser of a namespace-scope constant, so the settings are in place before
    // SetUp declares the models. TARVO_BUILD has to expand to something a std::string can be built
    // from, such as a quoted path.
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "es";
    return true;
}();

// Asks the record for its error dictionary anew on each call, so a later `set`, or a second record
// with the same value, shows up in the next call. Only the messages are kept; a test that needs
// `verbose_name` calls `getDiccErrores` directly.
Errores errores(orm::Model& r) {
    Errores e;
    for (const auto& [campo, entrada] : r.getDiccErrores()) e[campo] = entrada.error;
    return e;
}

// A field with no errors gives an empty list, so comparing with `Lista{}` means "accepted". A
// field name that does not exist in the record gives the same empty list, so spelling matters in
// such checks.
Lista erroresDe(orm::Model& r, const std::string& campo) {
    Errores e = errores(r);
    auto it = e.find(campo);
    return it == e.end() ? Lista{} : it->second;
}

// `veces` counts the record under validation too: two records named "Caldera" give "El atributo
// 'nombre' con el valor 'Caldera'se encuentra repetido 2 veces".
std::string repetido(const std::string& campo, const std::string& valor, int veces) {
    return "El atributo '" + campo + "' con el valor '" + valor + "'se encuentra repetido " + std::to_string(veces) +
           " veces";
}

// GoogleTest builds a new instance of this fixture for each test, so `proyecto` is not carried
// over, but the class registries are static and survive unless SetUp clears them.
class Modelos : public testing::Test {
protected:
    void SetUp() override {
        // Called before each test and ahead of the resets below, so it has to tolerate being
        // repeated within one process.
        m::declararModelos();
        // Without this, records left by an earlier test would shift the ids, change the registry
        // sizes and add repeated-value messages. A new model class used in these tests needs its
        // own entry in the list.
        for (orm::Clase* c : {&m::Proyecto::meta(), &m::SistemaControl::meta(), &m::InstalacionTermica::meta(),
                              &m::OtroEquipo::meta(), &m::DatosGenerales::meta(), &m::EstandaresGestion::meta(),
                              &m::Vehiculo::meta(), &m::Renovable::meta(), &m::Iluminacion::meta(),
                              &m::MedidaMejora::meta(), &m::Consumo::meta()})
            c->reset();
        // Host projects have a reset of their own. It comes before `usarPrograma`, which creates a
        // host project that must stay.
        puente::Proyecto::resetTodosObjetos();
        // Created after the resets so that it receives id 1, which the first test relies on.
        proyecto = orm::crear<m::Proyecto>();
        usarPrograma("Residencial");
    }

    // A project linked to a host project whose use is `programa`.
    void usarPrograma(const std::string& programa) {
        // A new host is made on each call and linked to whatever `proyecto` points at now, so a
        // test that swaps the project must do so before calling this.
        auto host = puente::Proyecto::crear();
        host->set("programa", programa);
        // The link works both ways: after this assignment the host's `proyectoTarvo` returns this
        // project.
        proyecto->set("proyectoInterfazVadro", host);
        // Stored on the instance only if the class declares no member called `programa`; a
        // declared member is left to supply its own value.
        if (!m::Proyecto::meta().buscarMiembro("programa")) proyecto->set("programa", programa);
    }

    // Setting `proyecto` is what adds the record to the project's related list. Records made with
    // plain `orm::crear` enter their class registry but belong to no project, and several tests
    // use that difference.
    template <class T>
    std::shared_ptr<T> nuevo() {
        auto r = orm::crear<T>();
        r->set("proyecto", proyecto);
        return r;
    }

    // Shared by `usarPrograma` and `nuevo`; reassigning it in a test redirects the records created
    // afterwards, while earlier ones keep their project.
    std::shared_ptr<m::Proyecto> proyecto;
};

}  // namespace

// ---- Proyecto and the shape of every record -------------------------------------------------------

TEST_F(Modelos, ProyectoIconoYRegistro) {
    EXPECT_EQ(proyecto->posicionIcono(), 0);
    // Ids count up from 1 within the class after a reset, so the project from SetUp is 1 and the
    // next one is 2.
    EXPECT_EQ(proyecto->getEntero("id"), 1);
    auto segundo = orm::crear<m::Proyecto>();
    EXPECT_EQ(segundo->getEntero("id"), 2);
    EXPECT_EQ(m::Proyecto::meta().objects().listadoObjetos->size(), 2u);
    EXPECT_EQ(segundo->posicionIcono(), 0);  // no host link
    // Only the project's side of the link was assigned in SetUp; the host's side was filled in as
    // a consequence.
    EXPECT_EQ(proyecto->proyectoInterfazVadro()->getObjeto("proyectoTarvo"), proyecto);
}

TEST_F(Modelos, ListasRelacionadasDelProyecto) {
    // The list attribute does not exist until a first record is linked, so its presence has to be
    // tested before the list is read.
    EXPECT_FALSE(proyecto->tieneAtributo("consumos"));
    // Created without a project: the registry counts it, yet no project list receives it.
    auto suelto = orm::crear<m::Consumo>();
    EXPECT_EQ(suelto->getObjeto("proyecto"), nullptr);
    EXPECT_EQ(m::Consumo::meta().objects().listadoObjetos->size(), 1u);

    auto c = nuevo<m::Consumo>();
    // `nuevo` has already linked `c` to this project. Assigning the same project again must not
    // add a second entry, hence the size of 1 below.
    c->set("proyecto", proyecto);
    ASSERT_TRUE(proyecto->tieneAtributo("consumos"));
    EXPECT_EQ(proyecto->listaDe<m::Consumo>("consumos").size(), 1u);
    auto otro = orm::crear<m::Proyecto>();
    // Moving `c` to another project adds it to the new list and leaves it in the old one, so both
    // lists hold one entry. Code walking a project's list cannot assume that each entry still
    // points back to that project.
    c->set("proyecto", otro);
    EXPECT_EQ(proyecto->listaDe<m::Consumo>("consumos").size(), 1u);
    EXPECT_EQ(otro->listaDe<m::Consumo>("consumos").size(), 1u);

    // The list names follow no single rule, since `datosGenerales` and `estandaresGestion` are the
    // class name unchanged while the others are plurals. That is why each pair is written out.
    struct Caso {
        orm::Clase& clase;
        const char* lista;
    } casos[] = {
        {m::InstalacionTermica::meta(), "instalacionesTermicas"}, {m::OtroEquipo::meta(), "otrosEquipos"},
        {m::DatosGenerales::meta(), "datosGenerales"},           {m::EstandaresGestion::meta(), "estandaresGestion"},
        {m::Vehiculo::meta(), "vehiculos"},                      {m::Renovable::meta(), "renovables"},
        {m::Iluminacion::meta(), "iluminaciones"},               {m::MedidaMejora::meta(), "medidasMejora"},
    };
    for (const Caso& caso : casos) {
        EXPECT_FALSE(proyecto->tieneAtributo(caso.lista)) << caso.lista;
        // Goes through the class object because the class is known only at run time here. The
        // attribute was absent one line earlier, so this assignment both creates the list and puts
        // the first record in it.
        caso.clase.crear()->set("proyecto", proyecto);
        EXPECT_EQ(proyecto->getLista(caso.lista)->size(), 1u) << caso.lista;
    }
}

TEST_F(Modelos, CadaClaseTieneSuPropioRegistro) {
    nuevo<m::OtroEquipo>();
    nuevo<m::DatosGenerales>();
    // Records of the subclasses are not counted in the registry of `SistemaControl`, which stays
    // at 0 although two of its subclasses now have one record each.
    EXPECT_EQ(m::SistemaControl::meta().objects().listadoObjetos->size(), 0u);
    EXPECT_EQ(m::OtroEquipo::meta().objects().listadoObjetos->size(), 1u);
    EXPECT_EQ(m::DatosGenerales::meta().objects().listadoObjetos->size(), 1u);
}

// ---- SistemaControl, on its four subclasses -------------------------------------------------------

TEST_F(Modelos, ClaseYDescripcionDelSistemaDeControl) {
    // One value is tried on two fields with different rules: `clase` accepts a fixed set of texts
    // and `descripcionSistema` any text. The number 3 is thus "not valid" for the first and "not
    // unicode" for the second, while an absent value is "required" for both and an empty text
    // passes both. Case and spacing count: "b (BAC avanzado)" and "B(BAC avanzado)" are refused.
    struct Caso {
        orm::Valor valor;
        Lista clase;
        Lista descripcion;
    } casos[] = {
        {"", {}, {}},
        {"B (BAC avanzado)", {}, {}},
        {"b (BAC avanzado)", {kNoValido}, {}},
        {"B(BAC avanzado)", {kNoValido}, {}},
        {orm::Valor(), {kObligatorio}, {kObligatorio}},
        {3, {kNoValido}, {kUnicode}},
    };
    for (orm::Clase* c : {&m::InstalacionTermica::meta(), &m::OtroEquipo::meta(), &m::DatosGenerales::meta(),
                          &m::EstandaresGestion::meta()}) {
        for (const Caso& caso : casos) {
            auto r = c->crear();
            // `nuevo` needs the type at compile time, so a record made from an `orm::Clase`
            // pointer has its project linked by hand.
            r->set("proyecto", proyecto);
            EXPECT_EQ(r->get("tieneSistema"), orm::Valor(false));
            // Switched on so that the control-system fields are validated on a record that
            // declares a system.
            r->set("tieneSistema", true);
            r->set("clase", caso.valor);
            r->set("descripcionSistema", caso.valor);
            EXPECT_EQ(erroresDe(*r, "clase"), caso.clase) << c->nombre() << " " << orm::textoDe(caso.valor);
            EXPECT_EQ(erroresDe(*r, "descripcionSistema"), caso.descripcion)
                << c->nombre() << " " << orm::textoDe(caso.valor);
        }
    }
    auto r = nuevo<m::OtroEquipo>();
    // Text is not converted to a boolean, even when it reads as a yes.
    r->set("tieneSistema", "sí");
    EXPECT_EQ(erroresDe(*r, "tieneSistema"), Lista{"El campo tiene que ser de tipo boolean"});
}

// ---- InstalacionTermica ---------------------------------------------------------------------------

TEST_F(Modelos, InstalacionTermicaNueva) {
    auto r = nuevo<m::InstalacionTermica>();
    for (const char* bandera : {"esSoloACS", "esSoloCal", "esSoloRef", "esMixto2", "esClima", "esMixto3",
                                "esContribucion", "esIluminacion", "esVentilacion", "esVentilador", "esBombas",
                                "esTorresRefrigeracion", "existeEnVadro"})
        EXPECT_EQ(r->get(bandera), orm::Valor(false)) << bandera;
    // The kind is checked apart from the value, so that a default of integer 1 would not pass for
    // decimal 1.0.
    EXPECT_TRUE(r->get("factorAjuste").esDecimal());
    EXPECT_EQ(r->getDecimal("factorAjuste"), 1.0);
    for (const char* texto : {"nombre", "descripcion", "anno", "imagen"}) EXPECT_EQ(r->getTexto(texto), "") << texto;
    // Unlike the texts above, which start empty, this field starts with no value at all; the two
    // states are validated differently.
    EXPECT_TRUE(r->get("tipoIluminacion").esNada());
    // With no flag set the icon is 10, the same number that `esBombas` gives.
    EXPECT_EQ(r->posicionIcono(), 10);
}

TEST_F(Modelos, InstalacionTermicaIcono) {
    // The last two rows settle which flag wins. `esSoloRef` followed by `esSoloACS` gives 1, where
    // the flag set last wins; `esBombas` followed by `esTorresRefrigeracion` gives 10, where the
    // flag set first wins. Precedence therefore comes from a fixed order inside `posicionIcono`,
    // not from the order of assignment.
    struct Caso {
        std::vector<const char*> banderas;
        int icono;
    } casos[] = {
        {{}, 10},
        {{"esSoloACS"}, 1},
        {{"esSoloCal"}, 5},
        {{"esSoloRef"}, 4},
        {{"esMixto2"}, 3},
        {{"esClima"}, 6},
        {{"esMixto3"}, 2},
        {{"esContribucion"}, 12},
        {{"esIluminacion"}, 9},
        {{"esVentilacion"}, 8},
        {{"esVentilador"}, 7},
        {{"esBombas"}, 10},
        {{"esTorresRefrigeracion"}, 11},
        {{"esSoloRef", "esSoloACS"}, 1},
        {{"esBombas", "esTorresRefrigeracion"}, 10},
    };
    for (const Caso& caso : casos) {
        auto r = nuevo<m::InstalacionTermica>();
        for (const char* b : caso.banderas) r->set(b, true);
        // Only the first flag is printed on failure; a row with two flags has to be told apart by
        // its expected icon.
        EXPECT_EQ(r->posicionIcono(), caso.icono) << (caso.banderas.empty() ? "" : caso.banderas.front());
    }
}

TEST_F(Modelos, TipoDeInstalacionDesdeElAnfitrion) {
    // Host types are matched with exact case: "iluminacion" turns on a flag, "Iluminacion" turns
    // on none, and neither does an empty type.
    struct Caso {
        const char* tipo;
        const char* bandera;  // null: none
    } casos[] = {
        {"ACS", "esSoloACS"},           {"calefaccion", "esSoloCal"},   {"refrigeracion", "esSoloRef"},
        {"climatizacion", "esClima"},   {"mixto2", "esMixto2"},         {"mixto3", "esMixto3"},
        {"renovable", "esContribucion"}, {"iluminacion", "esIluminacion"}, {"ventilacion", "esVentilacion"},
        {"ventiladores", "esVentilador"}, {"bombas", "esBombas"},       {"torresRefrigeracion", "esTorresRefrigeracion"},
        {"Iluminacion", nullptr},       {"", nullptr},
    };
    // All twelve are looked at for every row, so a type that turned on a second flag would fail
    // too.
    const char* banderas[] = {"esSoloACS", "esSoloCal", "esSoloRef", "esMixto2", "esClima", "esMixto3",
                              "esContribucion", "esIluminacion", "esVentilacion", "esVentilador", "esBombas",
                              "esTorresRefrigeracion"};
    for (const Caso& caso : casos) {
        // Definition mode and lamp are given for every type, because a lighting installation takes
        // its `tipoIluminacion` from them.
        auto host = puente::Instalacion::crear({{"tipoInstalacion", caso.tipo}, {"modoDefinicion", "Estimado"},
                                                {"tipoLampara", "LED"}});
        auto r = nuevo<m::InstalacionTermica>();
        // The link must exist before `tipoInstalacion` is called, since the type is read from the
        // host; without it the call throws `ErrorModelo`.
        r->set("instalacionInterfazVadro", host);
        EXPECT_EQ(host->getObjeto("instalacionTermicaTarvo"), r);
        r->tipoInstalacion();
        // The null test comes first and short-circuits, so a row without a flag never compares a
        // string with a null pointer and expects false throughout.
        for (const char* b : banderas)
            EXPECT_EQ(r->getBool(b), caso.bandera && std::string(b) == caso.bandera) << caso.tipo << " " << b;
    }
}

TEST_F(Modelos, TipoDeInstalacionDeIluminacionYRetipado) {
    // With this definition mode the lamp is not taken over: the lighting flag goes on, but
    // `tipoIluminacion` keeps no value although the host says "LED".
    auto conocida = puente::Instalacion::crear({{"tipoInstalacion", "iluminacion"},
                                                {"modoDefinicion", "Conocido(ensayado/justificado)"},
                                                {"tipoLampara", "LED"}});
    auto r = nuevo<m::InstalacionTermica>();
    r->set("instalacionInterfazVadro", conocida);
    r->tipoInstalacion();
    EXPECT_TRUE(r->getBool("esIluminacion"));
    EXPECT_TRUE(r->get("tipoIluminacion").esNada());

    // An empty mode copies the lamp just as "Estimado" does, so the copy does not depend on the
    // mode being "Estimado".
    for (const char* modo : {"Estimado", ""}) {
        auto estimada = puente::Instalacion::crear(
            {{"tipoInstalacion", "iluminacion"}, {"modoDefinicion", modo}, {"tipoLampara", "Sodio Blanco"}});
        auto s = nuevo<m::InstalacionTermica>();
        s->set("instalacionInterfazVadro", estimada);
        s->tipoInstalacion();
        EXPECT_EQ(s->getTexto("tipoIluminacion"), "Sodio Blanco");
    }

    auto host = puente::Instalacion::crear({{"tipoInstalacion", "mixto2"}});
    auto t = nuevo<m::InstalacionTermica>();
    t->set("instalacionInterfazVadro", host);
    t->tipoInstalacion();
    // Retyping adds the new flag and does not clear the old one. After "mixto2" and then "ACS"
    // both flags are on, and the icon is 1 rather than 3 because `esSoloACS` takes precedence over
    // `esMixto2`.
    host->set("tipoInstalacion", "ACS");
    t->tipoInstalacion();
    EXPECT_TRUE(t->getBool("esMixto2"));
    EXPECT_TRUE(t->getBool("esSoloACS"));
    EXPECT_EQ(t->posicionIcono(), 1);

    auto sinEnlace = nuevo<m::InstalacionTermica>();
    EXPECT_THROW(sinEnlace->tipoInstalacion(), orm::ErrorModelo);
}

TEST_F(Modelos, TipoDeIluminacionSegunElPrograma) {
    // SetUp gave the project the use "Residencial", under which an empty lighting type is
    // accepted.
    auto r = nuevo<m::InstalacionTermica>();
    r->set("tipoIluminacion", "");
    EXPECT_EQ(erroresDe(*r, "tipoIluminacion"), Lista{});

    // The new project has to be in place before `usarPrograma`, which writes to the current one.
    // Records made from here on belong to the "Terciario" project, while `r` stays with the
    // residential one.
    proyecto = orm::crear<m::Proyecto>();
    usarPrograma("Terciario");
    auto t = nuevo<m::InstalacionTermica>();
    t->set("tipoIluminacion", "");
    // The same empty text is refused under this use, although a field with no value at all still
    // passes below.
    EXPECT_EQ(erroresDe(*t, "tipoIluminacion"), Lista{kNoValido});
    t->set("tipoIluminacion", "LED");
    EXPECT_EQ(erroresDe(*t, "tipoIluminacion"), Lista{});
    t->set("tipoIluminacion", orm::Valor());
    EXPECT_EQ(erroresDe(*t, "tipoIluminacion"), Lista{});
}

TEST_F(Modelos, AnoDeLaInstalacion) {
    // A year passes as an integer, or as text of exactly four characters that reads as an integer.
    // A sign takes up one character, so "-999" passes, and " 2015" fails with five. Accepted
    // values keep their kind and leading zeros; refused ones read back as empty text. The decimal
    // 2015.0 is refused although it is whole.
    struct Caso {
        orm::Valor ano;
        Lista errores;
        orm::Valor queda;
    } casos[] = {
        {"2015", {}, "2015"},
        {"0999", {}, "0999"},
        {"-999", {}, "-999"},
        {2015, {}, 2015},
        {"201", {kEntero}, ""},
        {"20155", {kEntero}, ""},
        {"20a5", {kEntero}, ""},
        {" 2015", {kEntero}, ""},
        {"", {kEntero}, ""},
        {2015.0, {kEntero}, ""},
    };
    for (const Caso& caso : casos) {
        auto r = nuevo<m::InstalacionTermica>();
        r->set("anno", caso.ano);
        // Validation runs before the value is read back, because the next checks are about what
        // the field holds afterwards.
        EXPECT_EQ(erroresDe(*r, "anno"), caso.errores) << orm::textoDe(caso.ano);
        EXPECT_EQ(r->get("anno"), caso.queda) << orm::textoDe(caso.ano);
        // Keeps the integer 2015 and the text "2015" apart, whatever equality between values makes
        // of them.
        EXPECT_EQ(r->get("anno").tipo(), caso.queda.tipo()) << orm::textoDe(caso.ano);
    }
}

TEST_F(Modelos, InstalacionTermicaObligatoriosYUnicidad) {
    auto a = nuevo<m::InstalacionTermica>();
    Errores e = errores(*a);
    EXPECT_EQ(e["nombre"], Lista{kObligatorio});
    // Merely creating `b` changes the result for `a`: both names are empty and uniqueness looks at
    // the whole registry. The errors are therefore fetched again, and the required message comes
    // before the repeated one.
    auto b = nuevo<m::InstalacionTermica>();
    e = errores(*a);
    EXPECT_EQ(e["nombre"], (Lista{kObligatorio, repetido("nombre", "", 2)}));  // the empty text counts too
    // The descriptions are empty in both records as well, but this field is only required, not
    // unique.
    EXPECT_EQ(e["descripcion"], Lista{kObligatorio});
    a->set("nombre", "Caldera");
    b->set("nombre", "Caldera");
    EXPECT_EQ(erroresDe(*a, "nombre"), Lista{repetido("nombre", "Caldera", 2)});
    a->set("factorAjuste", orm::Valor());
    EXPECT_EQ(erroresDe(*a, "factorAjuste"), Lista{kObligatorio});
    // `at` throws if the field has no entry. It finds one here because both records are still
    // named "Caldera".
    EXPECT_EQ(a->getDiccErrores().at("nombre").verbose_name, "Nombre de la instalación");
}

// ---- DatosGenerales and EstandaresGestion ---------------------------------------------------------

TEST_F(Modelos, DatosGeneralesNuevos) {
    auto r = nuevo<m::DatosGenerales>();
    // These texts start as a single space, not as empty text, and that is enough to satisfy the
    // required check: the new record has no errors, but clearing one of them to "" produces one.
    for (const char* texto : {"codigoIdentificador", "antecedentes", "datosGenerales", "sistemas", "conclusiones"})
        EXPECT_EQ(r->getTexto(texto), " ") << texto;
    for (const char* imagen : {"imagenAntecedentes", "imagenDatosGenerales", "imagenSistemas", "imagenConclusiones"})
        EXPECT_EQ(r->getTexto(imagen), "") << imagen;
    EXPECT_EQ(errores(*r), Errores{});
    EXPECT_EQ(r->posicionIcono(), 1);
    r->set("codigoIdentificador", "");
    EXPECT_EQ(erroresDe(*r, "codigoIdentificador"), Lista{kObligatorio});
    // The project's list and the record's text field of the same name are two things.
    EXPECT_EQ(proyecto->getLista("datosGenerales")->size(), 1u);
    EXPECT_EQ(r->getTexto("datosGenerales"), " ");
}

TEST_F(Modelos, DatosGeneralesUnicosEnTodoElRegistro) {
    auto a = nuevo<m::DatosGenerales>();
    auto b = orm::crear<m::DatosGenerales>();
    // Placed in another project to show that uniqueness spans the whole registry, not one
    // project's list.
    b->set("proyecto", orm::crear<m::Proyecto>());
    // Only this field now differs between the two records. The others still hold the same single
    // space, so `sistemas` and `antecedentes` count 2 while `codigoIdentificador` is absent from
    // the errors.
    b->set("codigoIdentificador", "B-2");
    Errores e = errores(*a);
    EXPECT_EQ(e["sistemas"], Lista{repetido("sistemas", " ", 2)});
    EXPECT_EQ(e["antecedentes"], Lista{repetido("antecedentes", " ", 2)});
    EXPECT_EQ(e.count("codigoIdentificador"), 0u);
    EXPECT_EQ(b->posicionIcono(), 1);
}

TEST_F(Modelos, EstandaresDeGestion) {
    auto r = nuevo<m::EstandaresGestion>();
    for (const char* p : {"checkISO50001", "checkISO14001", "checkCertificadoVoluntario", "checkPersonalEdificio",
                          "checkGestorEnergetico", "checkGestionEnergetica", "certificacionEMAS"})
        EXPECT_EQ(r->get(p), orm::Valor(false)) << p;
    EXPECT_EQ(r->getTexto("descripcionVoluntario"), "");
    EXPECT_EQ(r->getTexto("descripcionDetallada"), "");
    // Compares the whole dictionary, so it also proves that the flags and both descriptions may
    // stay at their defaults.
    EXPECT_EQ(errores(*r), (Errores{{"nombre", {kObligatorio}}}));
    EXPECT_EQ(r->getDiccErrores().at("nombre").verbose_name, "Nombre de la actuación");
    r->set("nombre", "Gestión 2024");
    EXPECT_EQ(errores(*r), Errores{});
    // Left without a project on purpose of the check below: its name still counts as a repetition
    // for `r`.
    auto otro = orm::crear<m::EstandaresGestion>();
    otro->set("nombre", "Gestión 2024");
    otro->set("checkISO50001", true);
    EXPECT_EQ(erroresDe(*r, "nombre"), Lista{repetido("nombre", "Gestión 2024", 2)});
    EXPECT_EQ(otro->posicionIcono(), 1);
}

// ---- OtroEquipo -----------------------------------------------------------------------------------

TEST_F(Modelos, OtroEquipoIcono) {
    // One record is reused for all rows, so the icon must be worked out from the current
    // `categoria` on each call. Unlisted and empty categories both give 0.
    auto r = nuevo<m::OtroEquipo>();
    struct Caso {
        const char* categoria;
        int icono;
    } casos[] = {{"Otros sistemas de clima y ACS", 1}, {"Sistemas y equipos", 2}, {"Procesos propios del edificio", 3},
                 {"Puntos de carga", 4},               {"", 0},                  {"Ofimatica", 0}};
    for (const Caso& caso : casos) {
        r->set("categoria", caso.categoria);
        EXPECT_EQ(r->posicionIcono(), caso.icono) << caso.categoria;
    }
}

TEST_F(Modelos, OtroEquipoCamposCondicionales) {
    // Empty text and no value are different inputs here: `consumoUnitario` accepts "" and asks for
    // a value when it has none. `unidades` also accepts "", but refuses 0 as below its minimum and
    // 2.0 as not an integer, even though it is whole.
    struct Caso {
        const char* campo;
        orm::Valor valor;
        Lista errores;
    } casos[] = {
        {"categoria2", "Equipos TIC", {}},
        {"categoria2", "Impresoras", {kNoValido}},
        {"categoria2", "", {}},  // after the field was made required by the cases above
        {"categoria3", "Impresoras", {}},
        {"categoria3", "Máquinas expendedoras", {kNoValido}},
        {"unidades", 1, {}},
        {"unidades", 0, {"El valor debe ser superior o igual a 1"}},
        {"unidades", "", {}},
        {"unidades", 2.0, {kEntero}},
        {"consumoUnitario", "", {}},
        {"consumoUnitario", 12.5, {}},
        {"consumoUnitario", orm::Valor(), {kObligatorio}},
    };
    // Each row gets a new record while the class object stays the same for all of them, so the
    // order of the `categoria2` rows carries meaning.
    for (const Caso& caso : casos) {
        auto r = nuevo<m::OtroEquipo>();
        r->set(caso.campo, caso.valor);
        EXPECT_EQ(erroresDe(*r, caso.campo), caso.errores) << caso.campo << " " << orm::textoDe(caso.valor);
    }
    // A record never filled: consumoUnitario holds no value and counts as present.
    m::OtroEquipo::meta().reset();
    // The reset also emptied the registry, so this record is alone in it and no repeated-value
    // message can join the lists below.
    auto nuevoEquipo = nuevo<m::OtroEquipo>();
    Errores e = errores(*nuevoEquipo);
    EXPECT_EQ(e["consumoUnitario"], Lista{kObligatorio});
    EXPECT_EQ(e["nombre"], Lista{kObligatorio});
    EXPECT_EQ(e["descripcion"], Lista{kObligatorio});
    EXPECT_EQ(e["consumoTotal"], Lista{kObligatorio});
    // `count` is used for fields expected to be free of errors because `operator[]` would insert
    // an empty entry for them.
    EXPECT_EQ(e.count("categoria2"), 0u);
    EXPECT_EQ(e.count("anno"), 0u);
    EXPECT_EQ(e.count("unidades"), 0u);
}

TEST_F(Modelos, AnoDelEquipo) {
    // Differs from the thermal installation in one row: an empty year is accepted here. Otherwise
    // the text must have four characters and read as an integer, so "19" and "2019.0" fail on
    // length and "abcd" on content.
    struct Caso {
        orm::Valor ano;
        Lista errores;
        orm::Valor queda;
    } casos[] = {
        {"2019", {}, "2019"}, {2019, {}, 2019},          {"", {}, ""},
        {"-123", {}, "-123"}, {"19", {kEntero}, ""},     {"20190", {kEntero}, ""},
        {" 2019", {kEntero}, ""}, {"2019.0", {kEntero}, ""}, {"abcd", {kEntero}, ""},
    };
    for (const Caso& caso : casos) {
        auto r = nuevo<m::OtroEquipo>();
        r->set("anno", caso.ano);
        EXPECT_EQ(erroresDe(*r, "anno"), caso.errores) << orm::textoDe(caso.ano);
        EXPECT_EQ(r->get("anno"), caso.queda) << orm::textoDe(caso.ano);
    }
}

// ---- Vehiculo -------------------------------------------------------------------------------------

TEST_F(Modelos, VehiculoIcono) {
    auto r = nuevo<m::Vehiculo>();
    // A vehicle with no class set gets 3, the number of "Furgoneta". It is also the fallback for
    // unknown text, as the lower-case "coche" shows.
    EXPECT_EQ(r->posicionIcono(), 3);
    struct Caso {
        const char* clase;
        int icono;
    } casos[] = {{"Motocicleta", 1}, {"Coche", 2}, {"Furgoneta", 3}, {"Otro", 4}, {"coche", 3}};
    for (const Caso& caso : casos) {
        r->set("clase", caso.clase);
        EXPECT_EQ(r->posicionIcono(), caso.icono) << caso.clase;
    }
}

TEST_F(Modelos, VehiculoPorcentajeDeRecarga) {
    // The percentage is checked only when `tipo` is exactly "Electricidad": it must then be an
    // integer from 0 to 100. For the other types, and for none, 150 passes. The decimal 0.0 is
    // within range but refused for its kind.
    struct Caso {
        orm::Valor tipo;
        orm::Valor porcentaje;
        Lista errores;
    } casos[] = {
        {"Electricidad", 80, {}},
        {"Electricidad", 150, {"El valor debe ser inferior o igual a 100.0"}},
        {"Electricidad", -5, {"El valor debe ser superior o igual a 0.0"}},
        {"Electricidad", 0.0, {kEntero}},
        {"Electricidad", "", {kEntero}},
        {"Electricidad", orm::Valor(), {kObligatorio}},
        {"Híbrido", 150, {}},
        {"MCI", 150, {}},
        {orm::Valor(), 150, {}},
    };
    for (const Caso& caso : casos) {
        auto r = nuevo<m::Vehiculo>();
        r->set("tipo", caso.tipo);
        r->set("porcentajeRecarga", caso.porcentaje);
        EXPECT_EQ(erroresDe(*r, "porcentajeRecarga"), caso.errores)
            << orm::textoDe(caso.tipo) << " " << orm::textoDe(caso.porcentaje);
    }
    auto combustion = nuevo<m::Vehiculo>();
    combustion->set("tipo", "MCI");
    // For a combustion vehicle even a missing percentage is accepted, where an electric one
    // reports it as required.
    combustion->set("porcentajeRecarga", orm::Valor());
    EXPECT_EQ(erroresDe(*combustion, "porcentajeRecarga"), Lista{});
}

TEST_F(Modelos, VehiculoNuevo) {
    auto r = nuevo<m::Vehiculo>();
    // The default is a decimal, the kind refused for electric vehicles, so once `tipo` is
    // "Electricidad" an integer has to be entered.
    EXPECT_TRUE(r->get("porcentajeRecarga").esDecimal());
    EXPECT_EQ(r->getEntero("unidades"), 1);
    Errores e = errores(*r);
    EXPECT_EQ(e["nombre"], Lista{kObligatorio});
    EXPECT_EQ(e["descripcion"], Lista{kObligatorio});
    EXPECT_EQ(e.count("distancia"), 0u);
    EXPECT_EQ(e.count("clase"), 0u);
    r->set("unidades", 0);
    EXPECT_EQ(erroresDe(*r, "unidades"), Lista{"El valor debe ser superior o igual a 1"});
    // The accepted spelling is "Gasoil-A". The same fuel name is used by the icon table for
    // consumption, so the two must be kept in step.
    r->set("tipoEnergia", "Gasóleo-A");
    EXPECT_EQ(erroresDe(*r, "tipoEnergia"), Lista{kNoValido});
    r->set("tipoEnergia", "Gasoil-A");
    EXPECT_EQ(erroresDe(*r, "tipoEnergia"), Lista{});
}

// ---- Renovable ------------------------------------------------------------------------------------

TEST_F(Modelos, RenovableNueva) {
    auto r = nuevo<m::Renovable>();
    Errores e = errores(*r);
    // The year starts as something that is not an integer and is not excused for being untouched,
    // in contrast to `OtroEquipo`.
    EXPECT_EQ(e["anno"], Lista{kEntero});
    EXPECT_EQ(e["nombre"], Lista{kObligatorio});
    EXPECT_EQ(e.count("baterias"), 0u);
    EXPECT_EQ(e.count("capacidadBaterias"), 0u);
    EXPECT_EQ(e.count("descripcionBaterias"), 0u);
    EXPECT_EQ(e.count("energiaGenerada"), 0u);
    EXPECT_EQ(e.count("tipoEnergia"), 0u);
    // Together with the counts above, this shows that year and name are the only fields a new
    // record has to have filled in.
    EXPECT_EQ(e.size(), 2u);
}

TEST_F(Modelos, RenovableBaterias) {
    // Two separate conditions are at work. A missing `baterias` is an error only for
    // "Electricidad"; capacity and description are checked only when `baterias` is true, whatever
    // the energy type. Hence a capacity of -1.0 passes with batteries off, while -2.0 with an
    // empty description gives one error on each field when they are on.
    struct Caso {
        orm::Valor tipoEnergia;
        orm::Valor baterias;
        orm::Valor capacidad;
        orm::Valor descripcion;
        Lista eBaterias, eCapacidad, eDescripcion;
    } casos[] = {
        {"Electricidad", false, -1.0, "", {}, {}, {}},
        {"Electricidad", orm::Valor(), 0.0, "", {kObligatorio}, {}, {}},
        {"Térmica", orm::Valor(), 0.0, "", {}, {}, {}},
        {orm::Valor(), "no", 0.0, "Litio", {}, {}, {}},
        {"Térmica", true, 0.0, "Litio", {}, {}, {}},
        {"Térmica", true, -2.0, "", {}, {"El valor debe ser superior o igual a 0.0"}, {kObligatorio}},
        {"Térmica", true, orm::Valor(), "Litio", {}, {kObligatorio}, {}},
    };
    for (const Caso& caso : casos) {
        auto r = nuevo<m::Renovable>();
        r->set("tipoEnergia", caso.tipoEnergia);
        r->set("baterias", caso.baterias);
        r->set("capacidadBaterias", caso.capacidad);
        r->set("descripcionBaterias", caso.descripcion);
        // The label names only type and batteries; several "Térmica" rows share it and are told
        // apart by the values in the failure.
        const std::string d = orm::textoDe(caso.tipoEnergia) + " " + orm::textoDe(caso.baterias);
        EXPECT_EQ(erroresDe(*r, "baterias"), caso.eBaterias) << d;
        EXPECT_EQ(erroresDe(*r, "capacidadBaterias"), caso.eCapacidad) << d;
        EXPECT_EQ(erroresDe(*r, "descripcionBaterias"), caso.eDescripcion) << d;
    }
}

TEST_F(Modelos, AnoDeLaRenovable) {
    // Length is counted with blanks included: " 123" has four characters, reads as an integer and
    // is kept as typed, whereas "2020 " and "02020" have five and are refused. Empty text is an
    // error here, as it is for the thermal installation.
    struct Caso {
        orm::Valor ano;
        Lista errores;
        orm::Valor queda;
    } casos[] = {
        {"2020", {}, "2020"},  {2020, {}, 2020},          {"-123", {}, "-123"},
        {" 123", {}, " 123"},  {"20", {kEntero}, ""},     {"abcd", {kEntero}, ""},
        {"2020 ", {kEntero}, ""}, {"02020", {kEntero}, ""}, {2020.0, {kEntero}, ""},
        {"", {kEntero}, ""},
    };
    for (const Caso& caso : casos) {
        auto r = nuevo<m::Renovable>();
        r->set("anno", caso.ano);
        EXPECT_EQ(erroresDe(*r, "anno"), caso.errores) << orm::textoDe(caso.ano);
        EXPECT_EQ(r->get("anno"), caso.queda) << orm::textoDe(caso.ano);
        EXPECT_EQ(r->get("anno").tipo(), caso.queda.tipo()) << orm::textoDe(caso.ano);
    }
}

TEST_F(Modelos, RenovableIconoYUnicidad) {
    auto a = nuevo<m::Renovable>();
    a->set("tipoEnergia", "Electricidad");
    EXPECT_EQ(a->posicionIcono(), 1);
    a->set("tipoEnergia", "Térmica");
    EXPECT_EQ(a->posicionIcono(), 2);
    // With no energy type the icon falls to 0, not to either of the two known types.
    a->set("tipoEnergia", orm::Valor());
    EXPECT_EQ(a->posicionIcono(), 0);
    a->set("nombre", "Placas");
    auto b = nuevo<m::Renovable>();
    b->set("nombre", "Placas");
    // Checked on the newer record; a repetition is reported for the record asked, not only for the
    // one created first.
    EXPECT_EQ(erroresDe(*b, "nombre"), Lista{repetido("nombre", "Placas", 2)});
}

// ---- Iluminacion ----------------------------------------------------------------------------------

TEST_F(Modelos, IluminacionNueva) {
    auto r = nuevo<m::Iluminacion>();
    // The lamp is missing from this list because an untouched one passes, although setting it to
    // empty text explicitly is refused in the next test.
    EXPECT_EQ(errores(*r), (Errores{{"nombre", {kObligatorio}},
                                    {"potenciaInstalada", {kObligatorio}},
                                    {"numeroHoras", {kObligatorio}}}));
    EXPECT_EQ(r->posicionIcono(), 1);
}

TEST_F(Modelos, IluminacionCampos) {
    // Both limits of `numeroHoras` are inclusive: 0.0 and 8760.0 pass, 8761.0 and -1.0 do not.
    // `tipoIluminacion` accepts empty text where `tipoLampara` does not.
    struct Caso {
        const char* campo;
        orm::Valor valor;
        Lista errores;
    } casos[] = {
        {"potenciaInstalada", 0.0, {}},
        {"potenciaInstalada", -1.0, {"El valor debe ser superior o igual a 0.0"}},
        {"numeroHoras", 0.0, {}},
        {"numeroHoras", 8760.0, {}},
        {"numeroHoras", 8761.0, {"El valor debe ser inferior o igual a 8760"}},
        {"numeroHoras", -1.0, {"El valor debe ser superior o igual a 0.0"}},
        {"tipoIluminacion", "", {}},
        {"tipoLampara", "", {kNoValido}},
        {"tipoLampara", "LED", {}},
        {"tipoTipo", "Exterior", {}},
        {"tipoTipo", "Outdoor", {kNoValido}},
    };
    for (const Caso& caso : casos) {
        auto r = nuevo<m::Iluminacion>();
        r->set(caso.campo, caso.valor);
        EXPECT_EQ(erroresDe(*r, caso.campo), caso.errores) << caso.campo << " " << orm::textoDe(caso.valor);
    }
}

TEST_F(Modelos, IluminacionActividadSegunLaZona) {
    // The same record is kept throughout because the set of allowed activities depends on
    // `esZonaRepresentacion`. "Salas de diagnóstico" is valid while the flag is off and becomes
    // invalid once it is on, without the activity itself being touched.
    auto r = nuevo<m::Iluminacion>();
    EXPECT_EQ(erroresDe(*r, "actividad"), Lista{});
    r->set("actividad", "Salas de diagnóstico");
    EXPECT_EQ(erroresDe(*r, "actividad"), Lista{});
    r->set("esZonaRepresentacion", true);
    EXPECT_EQ(erroresDe(*r, "actividad"), Lista{kNoValido});
    // Belongs to the set used when the flag is on; the hotel rooms tried afterwards do not.
    r->set("actividad", "Estaciones de transporte");
    EXPECT_EQ(erroresDe(*r, "actividad"), Lista{});
    r->set("actividad", "Habitaciones de hoteles, hostales...");
    EXPECT_EQ(erroresDe(*r, "actividad"), Lista{kNoValido});

    // A stored lighting record that carries an activity validates once restored.
    auto restaurado = orm::crear<m::Iluminacion>();
    // The text gives the three required fields so that the final comparison with no errors can
    // hold. It does not mention `esZonaRepresentacion`, so the activity is judged with that flag
    // at its initial value. The two raw literals are joined into one string.
    restaurado->loadDesdeJson(
        R"({"nombre": "Patio", "potenciaInstalada": 100.0, "numeroHoras": 2000.0, "actividad": "Zonas comunes",)"
        R"( "className": "Iluminacion", "classModuleName": "Tarvo.models"})");
    EXPECT_EQ(restaurado->getTexto("actividad"), "Zonas comunes");
    EXPECT_EQ(errores(*restaurado), Errores{});
}

// ---- MedidaMejora ---------------------------------------------------------------------------------

TEST_F(Modelos, MedidaNueva) {
    auto r = nuevo<m::MedidaMejora>();
    Errores e = errores(*r);
    // Each of these must carry only the required message; the size check after the loop rules out
    // errors on further fields.
    for (const char* campo : {"nombre", "tipo", "caracteristicas", "fuenteEnergiaAhorrada", "energiaAhorrada", "coste",
                              "vidaUtil"})
        EXPECT_EQ(e[campo], Lista{kObligatorio}) << campo;
    EXPECT_EQ(e.size(), 7u);
}

TEST_F(Modelos, MedidaValidadoresCondicionales) {
    const std::string kNoFinito = "El valor calculado no es un número finito: revise la superficie del edificio y los "
                                  "resultados del conjunto de mejora de los que se obtiene.";
    // Infinity and NaN have a message of their own, while the largest finite double passes, so the
    // test is for finiteness and not for size.
    const double inf = std::numeric_limits<double>::infinity();
    // The rules that depend on another field come in pairs. `categoria` matters only when `tipo`
    // is "Otros equipos", the other-source fields only when `incrementaConsumoOtraFuente` is true,
    // and `factorAjuste` is required only when `esMedidaVadro` is true, with negative factors
    // accepted either way.
    struct Caso {
        // Applied in order to a new measure; fields left out keep their defaults. An untouched
        // `categoria` gives "not valid" and one set to no value gives "required", so its default
        // is not the absent value.
        std::vector<std::pair<const char*, orm::Valor>> valores;
        const char* campo;
        // Turning a condition off does not silence everything: with `incrementaConsumoOtraFuente`
        // false an increment of -3.0 passes, but minus infinity is still reported.
        Lista errores;
    } casos[] = {
        {{{"tipo", "Otros equipos"}}, "categoria", {kNoValido}},
        {{{"tipo", "Otros equipos"}, {"categoria", orm::Valor()}}, "categoria", {kObligatorio}},
        {{{"tipo", "Otros equipos"}, {"categoria", "Puntos de carga"}}, "categoria", {}},
        {{{"tipo", "Movilidad"}, {"categoria", ""}}, "categoria", {}},
        {{{"categoria2", ""}}, "categoria2", {}},
        {{{"categoria2", "Sistema térmico"}, {"categoria", "Otros sistemas de clima y ACS"}}, "categoria2", {}},
        {{{"categoria2", "Otros"}}, "categoria2", {kNoValido}},
        {{{"categoria3", "Gasodomesticos"}}, "categoria3", {}},
        {{{"categoria3", "Gasodomésticos"}}, "categoria3", {kNoValido}},
        {{{"incrementaConsumoOtraFuente", false}, {"incrementoConsumo", -3.0}}, "incrementoConsumo", {}},
        {{{"incrementaConsumoOtraFuente", false}}, "fuenteOtraEnergia", {}},
        {{{"incrementaConsumoOtraFuente", true}}, "fuenteOtraEnergia", {kObligatorio}},
        {{{"incrementaConsumoOtraFuente", true}, {"fuenteOtraEnergia", "Gasolina"}}, "fuenteOtraEnergia", {}},
        {{{"incrementaConsumoOtraFuente", true}}, "incrementoConsumo", {kObligatorio}},
        {{{"incrementaConsumoOtraFuente", true}, {"incrementoConsumo", -3.0}},
         "incrementoConsumo",
         {"El valor debe ser superior o igual a 0.0"}},
        {{{"esMedidaVadro", false}, {"factorAjuste", orm::Valor()}}, "factorAjuste", {}},
        {{{"esMedidaVadro", false}, {"factorAjuste", -1.0}}, "factorAjuste", {}},
        {{{"esMedidaVadro", true}, {"factorAjuste", orm::Valor()}}, "factorAjuste", {kObligatorio}},
        {{{"esMedidaVadro", true}, {"factorAjuste", -1.0}}, "factorAjuste", {}},
        {{{"energiaAhorrada", inf}}, "energiaAhorrada", {kNoFinito}},
        {{{"energiaAhorrada", std::nan("")}}, "energiaAhorrada", {kNoFinito}},
        {{{"energiaAhorrada", 1.7976931348623157e308}}, "energiaAhorrada", {}},
        {{{"energiaAhorrada", -1.0}}, "energiaAhorrada", {"El valor debe ser superior o igual a 0.0"}},
        {{{"incrementaConsumoOtraFuente", false}, {"incrementoConsumo", -inf}}, "incrementoConsumo", {kNoFinito}},
    };
    // Several rows check the same field, so the zero-based row number is what identifies a failing
    // one.
    int n = 0;
    for (const Caso& caso : casos) {
        auto r = nuevo<m::MedidaMejora>();
        for (const auto& [campo, valor] : caso.valores) r->set(campo, valor);
        EXPECT_EQ(erroresDe(*r, caso.campo), caso.errores) << "caso " << n << " " << caso.campo;
        ++n;
    }
}

TEST_F(Modelos, MedidaIcono) {
    // `categoria` is decisive only for "Otros equipos", where the four known ones give 2 to 5 and
    // an empty one gives 2 again. Unknown types and a missing type give 7, the number of "Otra
    // iluminación".
    struct Caso {
        orm::Valor tipo;
        const char* categoria;
        int icono;
    } casos[] = {
        {"Medida de mejora del VADRO3", "", 1},
        {"Otros equipos", "Otros sistemas de clima y ACS", 2},
        {"Otros equipos", "Sistemas y equipos", 3},
        {"Otros equipos", "Procesos propios del edificio", 4},
        {"Otros equipos", "Puntos de carga", 5},
        {"Otros equipos", "", 2},
        {"Movilidad", "", 9},
        {"Otra iluminación", "", 7},
        {"Otras renovables", "", 8},
        {"Sistema de control", "", 10},
        {orm::Valor(), "", 7},
        {"Iluminación", "", 7},
    };
    for (const Caso& caso : casos) {
        auto r = nuevo<m::MedidaMejora>();
        r->set("tipo", caso.tipo);
        r->set("categoria", caso.categoria);
        EXPECT_EQ(r->posicionIcono(), caso.icono) << orm::textoDe(caso.tipo) << " / " << caso.categoria;
    }
}

TEST_F(Modelos, TipoDeMedidaDesdeElConjuntoDelAnfitrion) {
    // Builds a host measure that reports the class name it is given, so one host type can play
    // several kinds of measure. It is wrapped in a `Valor` because the set's list holds values,
    // not typed pointers.
    auto medida = [](const char* clase) {
        auto mv = orm::crear<puente::MedidaVadro>();
        mv->establecerNombreClase(clase);
        return orm::Valor(mv);
    };
    // Only the first measure in the set decides. With "MedidaMejoraPT" in front the type changes;
    // with the same two in reverse order it stays "Movilidad", as it does for an empty set.
    struct Caso {
        std::vector<const char*> clases;
        const char* tipo;
    } casos[] = {
        {{"MedidaMejoraHueco"}, "Medida de mejora del VADRO3"},
        {{"MedidaMejoraAislamiento"}, "Medida de mejora del VADRO3"},
        {{"MedidaMejoraInstalaciones"}, "Medida de mejora del VADRO3"},
        {{"MedidaMejoraPT", "MedidaMejoraOtra"}, "Medida de mejora del VADRO3"},
        {{"MedidaMejoraOtra", "MedidaMejoraPT"}, "Movilidad"},
        {{}, "Movilidad"},
    };
    for (const Caso& caso : casos) {
        // This list is the one the models use, a shared vector of values, unlike the `Lista` alias
        // above, which is a vector of strings for messages.
        auto lista = std::make_shared<std::vector<orm::Valor>>();
        for (const char* c : caso.clases) lista->push_back(medida(c));
        auto conjunto = puente::ConjuntoMedidaMejora::crear({{"nombre", "Conjunto"}, {"medidas", orm::Lista(lista)}});
        auto r = nuevo<m::MedidaMejora>();
        r->set("esMedidaVadro", true);
        r->set("medidaMejoraInterfazVadro", conjunto);
        EXPECT_EQ(conjunto->getObjeto("medidaMejoraTarvo"), r);
        // Set beforehand to a value that `tipoMedida` never assigns in these rows, so "left
        // unchanged" can be told from "assigned".
        r->set("tipo", "Movilidad");
        r->tipoMedida();
        EXPECT_EQ(r->getTexto("tipo"), caso.tipo) << (caso.clases.empty() ? "(vacío)" : caso.clases.front());
    }
    auto sinConjunto = nuevo<m::MedidaMejora>();
    sinConjunto->set("tipo", "Movilidad");
    // Without a linked set the call throws before touching `tipo`, which the next line confirms.
    EXPECT_THROW(sinConjunto->tipoMedida(), orm::ErrorModelo);
    EXPECT_EQ(sinConjunto->getTexto("tipo"), "Movilidad");
}

// ---- Consumo --------------------------------------------------------------------------------------

TEST_F(Modelos, ConsumoIcono) {
    // The number 12 belongs to "GLP + Gasolina" and is also the fallback, which is why "Gasóleo-A"
    // and a missing type give it too. "Gasoil-A" and "Gasóleo-C" are matched as spelled.
    struct Caso {
        orm::Valor tipo;
        int icono;
    } casos[] = {{"Gas Natural", 1},  {"Gasoil-A", 2}, {"Gasóleo-C", 3},   {"Electricidad", 4},
                 {"GLP", 5},          {"Carbón", 6},   {"Biocarburante", 7}, {"Biomasa/Renovable", 8},
                 {"BiomasaDens", 9},  {"Electricidad + Gasolina", 10}, {"Gasolina", 11}, {"GLP + Gasolina", 12},
                 {"Gas Natural + Gasolina", 13}, {"Gasóleo-A", 12}, {orm::Valor(), 12}};
    auto r = nuevo<m::Consumo>();
    for (const Caso& caso : casos) {
        r->set("tipoEnergia", caso.tipo);
        EXPECT_EQ(r->posicionIcono(), caso.icono) << orm::textoDe(caso.tipo);
    }
}

TEST_F(Modelos, ConsumoNuevoYValores) {
    auto r = nuevo<m::Consumo>();
    Errores e = errores(*r);
    EXPECT_EQ(e["nombre"], Lista{kObligatorio});
    // `nombre` and fifteen further fields are required; the loop below samples five of them by
    // name.
    EXPECT_EQ(e.size(), 16u);
    for (const char* campo : {"consumoEnero", "consumoDiciembre", "consumoAnual", "costeAnual", "costeFijoMensual"})
        EXPECT_EQ(e[campo], Lista{kObligatorio}) << campo;
    EXPECT_EQ(r->getDiccErrores().at("costeAnual").verbose_name, "Coste total(€/año)");
    // Zero is a value, so it satisfies the required check and the lower limit, which is inclusive.
    r->set("consumoMarzo", 0.0);
    EXPECT_EQ(erroresDe(*r, "consumoMarzo"), Lista{});
    r->set("consumoMarzo", -0.5);
    EXPECT_EQ(erroresDe(*r, "consumoMarzo"), Lista{"El valor debe ser superior o igual a 0.0"});
    r->set("nombre", "Gas");
    auto otro = nuevo<m::Consumo>();
    otro->set("nombre", "Gas");
    EXPECT_EQ(erroresDe(*r, "nombre"), Lista{repetido("nombre", "Gas", 2)});
}

// ---- JSON round trip ------------------------------------------------------------------------------

TEST_F(Modelos, IdaYVueltaPorJson) {
    // The years are deliberately of two kinds, text "2010" here and integer 2021 for the
    // renewable, so that a conversion on the way through JSON would be noticed.
    auto it = nuevo<m::InstalacionTermica>();
    it->set("nombre", "Caldera");
    it->set("anno", "2010");
    it->set("esMixto2", true);
    it->set("clase", "C (BAC estándar)");
    auto oe = nuevo<m::OtroEquipo>();
    oe->set("nombre", "Ascensor");
    oe->set("categoria", "Sistemas y equipos");
    oe->set("consumoTotal", 1200.5);
    auto dg = nuevo<m::DatosGenerales>();
    dg->set("codigoIdentificador", "ED-7");
    auto eg = nuevo<m::EstandaresGestion>();
    eg->set("nombre", "Normas");
    eg->set("checkISO14001", true);
    auto ve = nuevo<m::Vehiculo>();
    ve->set("nombre", "Furgón");
    ve->set("clase", "Furgoneta");
    ve->set("unidades", 3);
    auto re = nuevo<m::Renovable>();
    re->set("nombre", "Placas");
    re->set("tipoEnergia", "Térmica");
    re->set("anno", 2021);
    auto il = nuevo<m::Iluminacion>();
    il->set("nombre", "Patio");
    il->set("numeroHoras", 8760.0);
    auto me = nuevo<m::MedidaMejora>();
    me->set("nombre", "Cambio de caldera");
    me->set("tipo", "Otros equipos");
    me->set("categoria", "Puntos de carga");
    auto co = nuevo<m::Consumo>();
    co->set("nombre", "Luz");
    co->set("tipoEnergia", "Electricidad");
    co->set("consumoEnero", 10.25);

    // One call on the project writes out its linked records too; they are reached through the
    // related lists that `nuevo` filled.
    const std::string json = proyecto->serializarInstanciaJson();
    // Originals and copies now share the registries, so unique fields such as `nombre` occur
    // twice. The checks below compare values and do not validate.
    auto copia = orm::crear<m::Proyecto>();
    copia->loadDesdeJson(json);

    // Besides values set above, the rows include untouched ones: defaults such as `factorAjuste`
    // 1.0 and fields without a value such as `consumoFebrero` must come back as they were, not
    // vanish or turn into empty text.
    struct Caso {
        const char* lista;
        std::vector<std::pair<const char*, orm::Valor>> valores;
        int icono;
    } casos[] = {
        {"instalacionesTermicas", {{"nombre", "Caldera"}, {"anno", "2010"}, {"esMixto2", true},
                                   {"factorAjuste", 1.0}, {"clase", "C (BAC estándar)"}}, 3},
        {"otrosEquipos", {{"nombre", "Ascensor"}, {"consumoTotal", 1200.5}, {"unidades", 1}, {"anno", ""}}, 2},
        {"datosGenerales", {{"codigoIdentificador", "ED-7"}, {"sistemas", " "}}, 1},
        {"estandaresGestion", {{"nombre", "Normas"}, {"checkISO14001", true}, {"checkISO50001", false}}, 1},
        {"vehiculos", {{"nombre", "Furgón"}, {"unidades", 3}, {"porcentajeRecarga", 0.0}}, 3},
        {"renovables", {{"nombre", "Placas"}, {"anno", 2021}, {"energiaGenerada", 0.0}}, 2},
        {"iluminaciones", {{"nombre", "Patio"}, {"numeroHoras", 8760.0}, {"potenciaInstalada", orm::Valor()}}, 1},
        {"medidasMejora", {{"nombre", "Cambio de caldera"}, {"tipo", "Otros equipos"}, {"factorAjuste", 1.0}}, 5},
        {"consumos", {{"nombre", "Luz"}, {"consumoEnero", 10.25}, {"consumoFebrero", orm::Valor()}}, 4},
    };
    for (const Caso& caso : casos) {
        // The assertions stop the test at once where going on would read a missing list, take the
        // front of an empty one or use a null record.
        ASSERT_TRUE(copia->tieneAtributo(caso.lista)) << caso.lista;
        auto hijos = copia->getLista(caso.lista);
        ASSERT_EQ(hijos->size(), 1u) << caso.lista;
        // Read through the common base so that one loop can serve all nine classes.
        auto hijo = hijos->front().comoObjeto<m::Registro>();
        ASSERT_NE(hijo, nullptr) << caso.lista;
        // The restored record must point to the copy, not to the project it was written from.
        EXPECT_EQ(hijo->getObjeto("proyecto"), copia) << caso.lista;
        for (const auto& [campo, valor] : caso.valores) {
            EXPECT_EQ(hijo->get(campo), valor) << caso.lista << "." << campo;
            // Catches a change of kind that equal values could hide, such as 1.0 coming back as
            // the integer 1.
            EXPECT_EQ(hijo->get(campo).tipo(), valor.tipo()) << caso.lista << "." << campo;
        }
        // Worked out from the restored fields: `esMixto2` gives 3 for the installation, and "Otros
        // equipos" with "Puntos de carga" gives 5 for the measure.
        EXPECT_EQ(hijo->posicionIcono(), caso.icono) << caso.lista;
    }
}
