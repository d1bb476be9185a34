// Declarations, managers, field descriptors and checks, relations and model validation.
#include <gtest/gtest.h>

#include "librerias/ormLigero/clasesPrueba.h"

namespace {

using namespace pruebas;
using orm::Valor;

// Fixture for the tests that share registers living outside any one test. Its start is what lets
// them assert exact ids and counts: GetDevuelveUnoNadaOFallaConVarios, for one, relies on finding
// the register of Consumo empty.
class Nucleo : public ::testing::Test {
protected:
    void SetUp() override {
        vaciarRegistros();
        // The sink captures this fixture, so it must be taken down before lineas is destroyed;
        // TearDown does that by passing nullptr.
        orm::fijarSalida([this](const std::string& l) { lineas.push_back(l); });
    }
    void TearDown() override { orm::fijarSalida(nullptr); }
    std::vector<std::string> lineas;
};

// Builds an expected message list from literals. Lists are compared element by element, so the
// order given here is part of what a test asserts.
std::vector<std::string> textos(std::initializer_list<const char*> t) { return {t.begin(), t.end()}; }
// Relations are themselves objects held in the register of their class, so creating one makes this
// number grow.
std::size_t cuentaForeignKey() { return orm::ForeignKey::meta().objects().all()->size(); }

// ---- Declarations and access by name ---------------------------------------------------------

TEST_F(Nucleo, LosValoresDeClaseDeModelSeHeredanYUnAtributoPropioLosOcultaSoloEnSuObjeto) {
    auto a = orm::crear<Consumo>();
    auto b = orm::crear<Consumo>();
    // Bytes and text are different kinds of value, so the class value is compared with bytes and
    // its kind is tested as well.
    EXPECT_EQ(a->get("encoding"), Valor::bytes("cp1252"));
    EXPECT_TRUE(a->get("encoding").esBytes());
    EXPECT_EQ(a->get("duplicarDescendientes"), Valor(true));
    EXPECT_TRUE(a->get("rutaBaseDatos").esNada());
    // The write creates an attribute on this object alone: the other object and the class go on
    // reading nothing for the same name.
    a->set("nombreTabla", "materiales");
    EXPECT_EQ(a->get("nombreTabla"), Valor("materiales"));
    EXPECT_TRUE(b->get("nombreTabla").esNada());
    EXPECT_TRUE(Consumo::meta().get("nombreTabla").esNada());
    // The one list of Model, seen by every class that declares none.
    EXPECT_EQ(a->get("listaAtributosObligatorios").comoLista(), orm::crear<Proyecto>()->get("listaAtributosObligatorios").comoLista());
    // The list is shared by reference, so pushing into it through one object would change it for
    // Proyecto too. A class that needs its own list has to declare one.
    EXPECT_TRUE(a->get("listaAtributosObligatorios").comoLista()->empty());
}

// An undeclared name exists from its first write until quitarAtributo. Outside that span a read
// throws instead of giving an empty value, and so does deleting a name that was not there.
TEST_F(Nucleo, UnNombreSinDeclararFallaHastaQueSeEscribeYSoloEnEseObjeto) {
    auto a = orm::crear<Consumo>();
    auto b = orm::crear<Consumo>();
    EXPECT_THROW(a->get("observacion"), orm::ErrorAtributo);
    a->set("observacion", "revisar");
    EXPECT_EQ(a->get("observacion"), Valor("revisar"));
    EXPECT_THROW(b->get("observacion"), orm::ErrorAtributo);
    EXPECT_THROW(a->quitarAtributo("inexistente"), orm::ErrorAtributo);
    a->quitarAtributo("observacion");
    EXPECT_FALSE(a->tieneAtributo("observacion"));
    EXPECT_THROW(a->quitarAtributo("potencia"), orm::ErrorAtributo);  // fields have no delete
}

// A computed attribute rejects writes. The second read matters: a write that threw but still left
// an own attribute behind would hide the computed value.
TEST_F(Nucleo, LosAtributosCalculadosSonDeSoloLectura) {
    auto m = orm::crear<Muro>();
    EXPECT_EQ(m->get("nombreTablaSqlite"), Valor("obra_modelos_Muro"));
    EXPECT_THROW(m->set("nombreTablaSqlite", "otra"), orm::ErrorAtributo);
    EXPECT_EQ(m->get("nombreTablaSqlite"), Valor("obra_modelos_Muro"));
}

// The descriptor is compared by pointer. Since both classes hold one and the same, an option
// changed through a boiler is changed for the other equipment too. The class found for the name is
// the one that declares it, not the one asked.
TEST_F(Nucleo, UnaSubclaseVeElMismoDescriptorQueSuBase) {
    auto c = orm::crear<Caldera>();
    auto e = orm::crear<Equipo>();
    EXPECT_EQ(c->getInstanciaDescriptor("nombre"), e->getInstanciaDescriptor("nombre"));
    EXPECT_EQ(c->getClaseBaseDescriptor("nombre"), &Equipo::meta());
}

TEST_F(Nucleo, LasRelacionesSeRegistranYNumeranEnElRegistroDeSuClase) {
    // Taken first because fields of classes already declared may have put relations in this
    // register; the test asserts growth, not a total.
    std::size_t antes = cuentaForeignKey();
    auto uno = orm::ForeignKey::crear({{"model", Proyecto::meta()}, {"related_name", "a"}});
    auto dos = orm::ForeignKey::crear({{"model", Proyecto::meta()}, {"related_name", "b"}});
    // A OneToOneField goes to the register of its own class, so of the three relations created
    // here two count as foreign keys.
    auto otra = orm::OneToOneField::crear({{"model", Proyecto::meta()}});
    EXPECT_EQ(cuentaForeignKey(), antes + 2);
    EXPECT_EQ(dos->getEntero("id"), uno->getEntero("id") + 1);
    EXPECT_EQ(orm::OneToOneField::meta().objects().last(), otra);
    // Plain fields carry no id, unlike relations, whose id takes part in the slot name of their
    // children.
    EXPECT_FALSE(orm::CharField::crear({})->tieneAtributo("id"));
    // An option the field does not know is rejected when the field is created.
    EXPECT_THROW(orm::CharField::crear({{"longitud", 3}}), orm::ErrorTipo);
}

// The result keeps text keys, since "año" is still found by its text. First-level text values
// become UTF-8 bytes, so "ñ" turns into the two bytes C3 B1, while numbers and values already in
// bytes pass through unchanged.
TEST_F(Nucleo, EncodedDictCodificaSoloLosTextosDelPrimerNivel) {
    EXPECT_TRUE(orm::encoded_dict(Valor::mapa()).comoMapa()->empty());
    Valor lista = Valor::lista({"año"});
    Valor r = orm::encoded_dict(Valor::mapa({{"año", 1.5}, {"t", "ñ"}, {"l", lista}, {"b", Valor::bytes("x")}}));
    const orm::Tabla& m = *r.comoMapa();
    EXPECT_EQ(m.at("año"), Valor(1.5));
    EXPECT_EQ(m.at("t"), Valor::bytes("\xC3\xB1"));
    // The nested list is the same object as the one passed in, not a copy, so its texts stay text
    // and later changes to it show in both maps.
    EXPECT_EQ(m.at("l").comoLista(), lista.comoLista());
    EXPECT_TRUE(m.at("l").comoLista()->front().esTexto());
    EXPECT_EQ(m.at("b"), Valor::bytes("x"));
    // Nothing is not an empty map: it fails, where the empty map above gives an empty result.
    EXPECT_THROW(orm::encoded_dict(Valor()), orm::ErrorAtributo);
}

// Two classes may share a name if their modules differ. The pair is the key, so an unknown module
// gives nullptr, and declaring the same pair again throws instead of replacing the first class.
TEST_F(Nucleo, ElRegistroDeClasesDistingueModuloYNombre) {
    EXPECT_EQ(orm::Clase::buscarRegistrada("pruebas.auditoria", "Proyecto"), &Proyecto::meta());
    EXPECT_EQ(orm::Clase::buscarRegistrada("pruebas.puente", "Proyecto"), &ProyectoPuente::meta());
    EXPECT_EQ(orm::Clase::buscarRegistrada("no.cargado", "Proyecto"), nullptr);
    EXPECT_THROW(orm::Clase::declarar<Proyecto>("Proyecto", "pruebas.auditoria"), orm::ErrorValor);
    // A class may be declared without being a model. Creating through a class needs a register
    // somewhere up its chain, which Model itself does not supply.
    EXPECT_FALSE(ProyectoPuente::meta().esModelo());
    EXPECT_THROW(ProyectoPuente::meta().crear(), orm::ErrorAtributo);   // no register in its chain
    EXPECT_THROW(orm::Model::meta().crear(), orm::ErrorAtributo);
}

TEST(Verdad, CadaTipoTieneSuVerdadOrdinaria) {
    // Numbers are false at zero, -0.0 included. Text, bytes and containers go by length and not by
    // content, so a single space or a list holding 0 is true. The date, the class and the object
    // are true.
    const std::vector<std::pair<Valor, bool>> casos = {
        {Valor(), false}, {Valor(false), false}, {Valor(true), true}, {Valor(0), false}, {Valor(-3), true},
        {Valor(0.0), false}, {Valor(-0.0), false}, {Valor(0.1), true}, {Valor(""), false}, {Valor(" "), true},
        {Valor::bytes(""), false}, {Valor::bytes("x"), true}, {Valor::lista(), false}, {Valor::lista({0}), true},
        {Valor::tupla(), false}, {Valor::tupla({0}), true}, {Valor::mapa(), false}, {Valor::mapa({{"a", 0}}), true},
        {Valor(orm::Fecha{1, 1, 1}), true}, {Valor(Proyecto::meta()), true}, {Valor(orm::crear<Proyecto>()), true}};
    // The value's text goes with each failure, since the loop alone would not tell which case
    // broke.
    for (const auto& [v, esperado] : casos) EXPECT_EQ(v.esVerdadero(), esperado) << orm::textoDe(v);
}

// Operations and computed attributes written as functions of the class's own C++ type.
class Termo : public orm::Model {
public:
    // The static local makes the declaration run once, on the first call. That is required,
    // because declaring the same module and name twice throws ErrorValor.
    static orm::Clase& meta() {
        static orm::Clase& c =
            orm::Clase::declarar<Termo>("Termo", "pruebas.adaptadores")
                .registro()
                .campo("litros", orm::FloatField::crear({}))
                .operacion("doble", orm::operacionDe<Termo>([](Termo& t) { return Valor(2 * t.getDecimal("litros")); }))
                .calculado("vacio", orm::calculadoDe<Termo>([](const Termo& t) { return Valor(t.getDecimal("litros") == 0); }));
        return c;
    }
};

TEST(Adaptadores, OperacionDeYCalculadoDeRecibenElObjetoConSuTipo) {
    auto t = orm::crear<Termo>({{"litros", 80.0}});
    // The operation's function takes only the object, so the argument passed by name is dropped: 2
    // * 80.0 gives 160.0.
    EXPECT_EQ(t->llamar("doble", {{"ignorado", 1}}), Valor(160.0));
    EXPECT_EQ(t->get("vacio"), Valor(false));
    t->set("litros", 0.0);
    // The computed attribute is worked out on reading, so it follows the new value of litros with
    // nothing to refresh.
    EXPECT_EQ(t->get("vacio"), Valor(true));
    // This test has no fixture, so it clears the register it filled.
    Termo::meta().reset();
}

// Operations are looked up in the class and attributes in the object. The two tables stay apart
// even when a name is in both, and calling a name with no operation throws.
TEST_F(Nucleo, LasOperacionesSeEncuentranPorNombreEnLaTablaDeLaClase) {
    auto l = orm::crear<Luminaria>();
    EXPECT_TRUE(l->ofrece("posicionIcono"));
    EXPECT_EQ(l->llamar("posicionIcono"), Valor(4));
    EXPECT_FALSE(l->ofrece("validador_potencia"));
    l->setAtributoPropio("posicionIcono", 9);  // an attribute never replaces the operation
    EXPECT_EQ(l->llamar("posicionIcono"), Valor(4));
    EXPECT_THROW(l->llamar("inexistente"), orm::ErrorAtributo);
}

// ---- Managers --------------------------------------------------------------------------------

TEST_F(Nucleo, FilterSinCriteriosDevuelveElRegistroMismoYConCriteriosUnaListaNueva) {
    auto a = orm::crear<Consumo>({{"tipo", "gas"}});
    auto b = orm::crear<Consumo>({{"tipo", "gas"}});
    auto& objetos = Consumo::meta().objects();
    // With no criteria the very list of the register comes back, so changing it changes the
    // register.
    EXPECT_EQ(objetos.filter(), objetos.all());
    auto todos = objetos.filter({{"tipo", "gas"}});
    EXPECT_NE(todos, objetos.all());
    ASSERT_EQ(todos->size(), 2u);
    EXPECT_EQ((*todos)[0], a);
    EXPECT_EQ((*todos)[1], b);
    // Emptying the filtered list leaves both objects registered, while the pop_back on all() below
    // really takes one out.
    todos->clear();
    EXPECT_EQ(objetos.all()->size(), 2u);
    objetos.all()->pop_back();
    EXPECT_EQ(objetos.all()->size(), 1u);
}

// An empty register is treated differently by each call: get and first give nullptr, last throws.
// With one object get needs no criteria; with two matches it throws instead of choosing.
TEST_F(Nucleo, GetDevuelveUnoNadaOFallaConVarios) {
    auto& objetos = Consumo::meta().objects();
    EXPECT_EQ(objetos.get(), nullptr);
    EXPECT_EQ(objetos.first(), nullptr);
    EXPECT_THROW(objetos.last(), orm::ErrorIndice);
    auto a = orm::crear<Consumo>({{"tipo", "gas"}});
    EXPECT_EQ(objetos.get(), a);
    orm::crear<Consumo>({{"tipo", "gas"}});
    try {
        objetos.get({{"tipo", "gas"}});
        // Reached only if get returned. The try block is used in place of EXPECT_THROW because the
        // message text is checked too.
        FAIL();
    } catch (const orm::ErrorGeneral& e) {
        EXPECT_STREQ(e.what(), "Se han encontrado múltiples objetos");
    }
    // An undeclared name throws when it comes to be compared. In the next line both objects hold
    // "gas", so they already fail the first criterion and the bad name is not reached. The order
    // of the criteria therefore matters.
    EXPECT_THROW(objetos.filter({{"noExiste", 1}}), orm::ErrorAtributo);
    EXPECT_TRUE(objetos.filter({{"tipo", "luz"}, {"noExiste", 1}})->empty());  // later criteria not read
}

TEST_F(Nucleo, LosCriteriosComparanPorValorYLeenLosBytesComoCp1252) {
    auto a = orm::crear<Consumo>({{"codigo", "café"}, {"meses", 1}});
    orm::crear<Consumo>({{"codigo", "te"}});
    auto& objetos = Consumo::meta().objects();
    // In cp1252 the byte E9 is é, so these bytes equal the text "café" even though its UTF-8 form
    // is longer.
    EXPECT_EQ(objetos.get({{"codigo", Valor::bytes("caf\xE9")}}), a);
    // cp1252 assigns no character to byte 81; it drops out and "te" is left to compare. The
    // literal is split because a hex escape would otherwise take the following e as another digit.
    EXPECT_EQ(objetos.get({{"codigo", Valor::bytes("t\x81" "e")}})->getTexto("codigo"), "te");
    EXPECT_EQ(objetos.get({{"id", 1}}), a);
    // Numbers compare across kinds: a stored 1 matches true and 1.0. The field checks are stricter
    // and do tell these kinds apart.
    EXPECT_EQ(objetos.get({{"meses", true}}), a);
    EXPECT_EQ(objetos.get({{"meses", 1.0}}), a);
    EXPECT_EQ(objetos.getDe<Consumo>({{"id", 1}}), a);
}

// ---- Field descriptors -----------------------------------------------------------------------

TEST_F(Nucleo, UnCampoSinEscribirLeeSuDefectoYEscribirNadaNoLoDevuelve) {
    auto c = orm::crear<Caldera>();
    // Nothing has been written, so the read falls through to the descriptor's default; a field
    // with no default reads as nothing.
    EXPECT_EQ(c->get("rendimiento"), Valor(0.9));
    EXPECT_TRUE(c->get("nombre").esNada());
    // Writing nothing fills the slot "_rendimiento" with an empty value. The slot now exists, so
    // it wins over the default 0.9.
    c->set("rendimiento", Valor());
    EXPECT_TRUE(c->get("rendimiento").esNada());
    EXPECT_TRUE(c->tieneAtributo("_rendimiento"));
}

TEST_F(Nucleo, UnaListaPorDefectoEsLaMismaParaTodosLosObjetosSinValorPropio) {
    // Static so that the declaration runs once per process: if the test is repeated, a second
    // declaration of this name would throw.
    static orm::Clase& c = orm::Clase::declarar<orm::Model>("ConLista", "pruebas.auditoria")
                               .registro()
                               .campo("etiquetas", orm::ListField::crear({{"default", Valor::lista()}}));
    auto a = c.crear();
    auto b = c.crear();
    // The object has no list of its own, so this pushes into the default held by the descriptor.
    // The other object sees it, and so does one created afterwards.
    a->get("etiquetas").comoLista()->push_back(Valor("x"));
    EXPECT_EQ(b->get("etiquetas").comoLista()->size(), 1u);
    EXPECT_EQ(c.crear()->get("etiquetas").comoLista()->size(), 1u);
    // An own list cuts the link: the "y" pushed next goes to the shared default and does not reach
    // this object.
    b->set("etiquetas", Valor::lista());
    a->get("etiquetas").comoLista()->push_back(Valor("y"));
    EXPECT_TRUE(b->get("etiquetas").comoLista()->empty());
    c.reset();
}

TEST_F(Nucleo, ElCampoLeidoPorLaClaseEsSuDescriptorConSusOpciones) {
    // Read on an object a field gives its value; read on the class it gives the descriptor, which
    // is how its options are reached by name.
    Valor d = Consumo::meta().get("potencia");
    ASSERT_TRUE(d.esObjeto());
    auto f = d.comoObjeto<orm::FloatField>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->get("verbose_name"), Valor("Potencia"));
    EXPECT_EQ(f->get("required"), Valor(false));
    EXPECT_TRUE(f->get("val").esNada());
    EXPECT_TRUE(Consumo::meta().get("proyecto").esNada());  // a relation read on the class
}

// Writing does not check or convert here: a number goes into a text field and a text into a
// decimal one. The wrong kind is reported later by validation, not by set. The slot is the
// declared name after an underscore.
TEST_F(Nucleo, LosValoresSeGuardanSinConvertirEnLaRanuraDelNombreDeclarado) {
    auto c = orm::crear<Caldera>({{"nombre", 7}});
    EXPECT_EQ(c->atributoPropio("_nombre"), Valor(7));
    auto k = orm::crear<Consumo>({{"potencia", "alta"}});
    EXPECT_EQ(k->get("potencia"), Valor("alta"));
}

TEST_F(Nucleo, UnDescriptorConDosNombresUsaLaRanuraDelQueOrdenaPrimero) {
    // One descriptor under two names has one slot. Since "alfa" sorts before "zeta", a value
    // written as zeta lands in "_alfa" and reads back as alfa, although zeta was declared first.
    auto d = orm::CharField::crear({});
    static orm::Clase& c = orm::Clase::declarar<orm::Model>("DosNombres", "pruebas.auditoria")
                               .registro()
                               .campo("zeta", d)
                               .campo("alfa", d);
    auto o = c.crear({{"zeta", "z"}});
    EXPECT_EQ(o->atributoPropio("_alfa"), Valor("z"));
    EXPECT_EQ(o->get("alfa"), Valor("z"));
    c.reset();
}

// One write to a date field: what goes in, what must then be stored, and which kind of failure is
// expected, if any.
struct CasoFecha {
    Valor entrada;
    std::optional<orm::Fecha> guardada;  // nullopt: no value stored
    int fallo;                           // 0 none, 1 invalid value, 2 wrong kind
};

TEST_F(Nucleo, DateFieldLeeDiaMesYAnioDeCuatroCifras) {
    // Day and month may have one digit, but the year needs four and nothing may follow it. The
    // date must exist: April has 30 days, and 2023 has no 29 February while 2024 does. An integer
    // is neither text nor date, so it fails with the other error.
    const CasoFecha casos[] = {
        {Valor("05/03/2021"), orm::Fecha{2021, 3, 5}, 0},
        {Valor("5/3/2021"), orm::Fecha{2021, 3, 5}, 0},
        {Valor::bytes("29/02/2024"), orm::Fecha{2024, 2, 29}, 0},
        {Valor(orm::Fecha{2020, 1, 1}), orm::Fecha{2020, 1, 1}, 0},
        {Valor(), std::nullopt, 0},
        {Valor("31/04/2021"), std::nullopt, 1},
        {Valor("29/02/2023"), std::nullopt, 1},
        {Valor("05/03/21"), std::nullopt, 1},
        {Valor("05/03/2021 10:00"), std::nullopt, 1},
        {Valor(""), std::nullopt, 1},
        {Valor(20210305), std::nullopt, 2},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(orm::textoDe(caso.entrada));
        // Starting from a date none of the cases uses shows whether a failed write kept the old
        // value and whether writing nothing really cleared it.
        auto c = orm::crear<Consumo>({{"fecha", orm::Fecha{1999, 1, 1}}});
        if (caso.fallo == 1) {
            EXPECT_THROW(c->set("fecha", caso.entrada), orm::ErrorValor);
            EXPECT_EQ(c->get("fecha"), Valor(orm::Fecha{1999, 1, 1}));
        } else if (caso.fallo == 2) {
            // The wrong kind throws ErrorTipo, so callers that catch only ErrorValor do not cover
            // it.
            EXPECT_THROW(c->set("fecha", caso.entrada), orm::ErrorTipo);
        } else {
            c->set("fecha", caso.entrada);
            EXPECT_EQ(c->get("fecha"), caso.guardada ? Valor(*caso.guardada) : Valor());
        }
    }
}

// ---- Field checks ----------------------------------------------------------------------------

struct CasoCheck {
    // Held through the common base so that one table can mix fields of different classes.
    std::shared_ptr<orm::DescriptorBase> campo;
    Valor valor;
    // Messages in the order the field gives them; an empty list means the value is accepted.
    std::vector<std::string> errores;
};

// Fields are checked directly, with no model object involved: getListaErrores takes the value as
// an argument, so one descriptor serves several rows.
TEST(ComprobacionCampos, CadaClaseDeCampoDaSusMensajes) {
    using orm::Fecha;
    auto real = orm::FloatField::crear({});
    auto requerido = orm::FloatField::crear({{"required", true}});
    auto min0 = orm::FloatField::crear({{"min", 0}});
    auto minEstricto = orm::FloatField::crear({{"minNoPuedeSerIgual", 0}});
    // The inclusive and the strict bound are separate options, each with its own message. At -1.0
    // both fail and the inclusive one is reported first.
    auto ambos = orm::FloatField::crear({{"min", 0}, {"minNoPuedeSerIgual", 0}});
    // With both limits at 100.0, the value 150.0 breaks both and 100.0 breaks only the strict one.
    // The message prints the limit in its own kind, so this one reads 100.0 and an integer limit
    // reads 10.
    auto max100 = orm::FloatField::crear({{"max", 100.0}, {"maxNoPuedeSerIgual", 100.0}});
    auto entero = orm::IntegerField::crear({{"max", 10}});
    // The length counts characters, not bytes: ten accented vowels take twenty bytes in UTF-8 and
    // still fit a limit of 10. An empty text counts as missing when the field is required.
    auto texto = orm::CharField::crear({{"max_length", 10}, {"required", true}});
    auto textoLargoDecimal = orm::CharField::crear({{"max_length", 10.0}});
    // Not required, so nothing passes, yet an empty text is still a value and fails the format
    // test.
    auto email = orm::CharField::crear({{"is_email", true}});
    auto booleano = orm::BooleanField::crear({});
    auto lista = orm::ListField::crear({{"max_length", 2}, {"required", true}});
    auto eleccion = orm::ChoiceField::crear({{"choices", Valor::lista({"gas", "luz"})}});
    // With a map of choices the stored value is matched against the keys, so "gas" is accepted.
    auto eleccionMapa = orm::ChoiceField::crear({{"choices", Valor::mapa({{"gas", "Gas natural"}})}});
    // A choice field with no choices has nothing to compare with and accepts the value, here the
    // number 42.
    auto libre = orm::ChoiceField::crear({});
    auto fecha = orm::DateField::crear({{"min", Fecha{2020, 1, 1}}, {"max", Fecha{2020, 12, 31}}});
    auto t = [](std::initializer_list<const char*> l) { return textos(l); };
    // A value of the wrong kind yields the kind message alone. Kinds are strict: 3 is not a
    // decimal, 3.0 and true are not integers, 1 is not a boolean and a tuple is not a list.
    const CasoCheck casos[] = {
        {real, Valor(), {}},
        {requerido, Valor(), t({"El campo es obligatorio"})},
        {real, Valor(3), t({"El campo tiene que ser un número decimal"})},
        {real, Valor(0.0), {}},
        {min0, Valor(0.0), {}},
        {minEstricto, Valor(0.0), t({"El valor debe ser superior a 0"})},
        {ambos, Valor(-1.0), t({"El valor debe ser superior o igual a 0", "El valor debe ser superior a 0"})},
        {max100, Valor(150.0), t({"El valor debe ser inferior o igual a 100.0", "El valor debe ser inferior a 100.0"})},
        {max100, Valor(100.0), t({"El valor debe ser inferior a 100.0"})},
        {entero, Valor(3.0), t({"El campo tiene que ser un número entero"})},
        {entero, Valor(true), t({"El campo tiene que ser un número entero"})},
        {entero, Valor(11), t({"El valor debe ser inferior o igual a 10"})},
        {texto, Valor::bytes("abc"), t({"El campo tiene que ser unicode"})},
        {texto, Valor(""), t({"El campo es obligatorio"})},
        {texto, Valor("áéíóúáéíóú"), {}},
        {texto, Valor("12345678901"), t({"El campo no puede tener más de 10 caracteres"})},
        {textoLargoDecimal, Valor("12345678901"), {}},
        {email, Valor(""), t({"El campo tiene que tener formato email"})},
        {email, Valor(), {}},
        {email, Valor("ana@correo.es"), {}},
        {email, Valor("ana@correoxes"), {}},
        {email, Valor("ana@correo.es\n"), {}},
        {email, Valor("anñ@correo.es"), t({"El campo tiene que tener formato email"})},
        {email, Valor(5), t({"El campo tiene que ser unicode"})},
        {booleano, Valor(1), t({"El campo tiene que ser de tipo boolean"})},
        {booleano, Valor(false), {}},
        {lista, Valor::tupla({1}), t({"El campo tiene que ser de tipo una lista"})},
        {lista, Valor::lista(), t({"El campo es obligatorio"})},
        {lista, Valor::lista({1, 2, 3}), t({"La lista no puede tener más de 2 elementos"})},
        {eleccion, Valor("gas"), {}},
        {eleccion, Valor(""), t({"El campo no es válido"})},
        {eleccion, Valor("Gas natural"), t({"El campo no es válido"})},
        {eleccionMapa, Valor("gas"), {}},
        {libre, Valor(42), {}},
        {fecha, Valor("01/01/2020"), t({"El campo tiene que ser datetime.date"})},
        {fecha, Valor(Fecha{2019, 12, 31}), t({"La fecha no puede ser anterior a 01/01/2020"})},
        {fecha, Valor(Fecha{2021, 1, 1}), t({"La fecha no puede ser posterior a 31/12/2020"})},
        {fecha, Valor(Fecha{2020, 6, 1}), {}},
    };
    for (const auto& caso : casos) {
        // Names the field class and the value, since the rows carry no label of their own.
        SCOPED_TRACE(caso.campo->clase().nombre() + " " + orm::textoDe(caso.valor));
        EXPECT_EQ(caso.campo->getListaErrores(caso.valor), caso.errores);
    }
    // A limit of the wrong kind is accepted at creation and throws only when a date is compared
    // with it, so such a mistake shows up at validation time.
    auto cotaMala = orm::DateField::crear({{"min", "01/01/2020"}});
    EXPECT_THROW(cotaMala->getListaErrores(Valor(Fecha{2020, 1, 1})), orm::ErrorTipo);
}

// ---- Relations -------------------------------------------------------------------------------

TEST_F(Nucleo, UnaForeignKeyEnlazaAmbosLadosYNoDuplicaAlHijo) {
    auto a = orm::crear<Proyecto>();
    auto b = orm::crear<Proyecto>();
    auto c = orm::crear<Consumo>();
    EXPECT_TRUE(c->get("proyecto").esNada());
    EXPECT_FALSE(a->tieneAtributo("consumos"));  // absent until the first child
    c->set("proyecto", a);
    // Repeating the same link must not add the child again; the parent's list still has one entry.
    c->set("proyecto", a);
    EXPECT_EQ(a->listaDe<Consumo>("consumos").size(), 1u);
    // The new parent gains the child while the old one keeps its entry. Being in a parent's list
    // therefore does not prove that the child still points to that parent.
    c->set("proyecto", b);
    EXPECT_EQ(c->getObjeto("proyecto"), b);
    EXPECT_EQ(a->listaDe<Consumo>("consumos").size(), 1u);  // the old parent keeps it
    EXPECT_EQ(b->listaDe<Consumo>("consumos").size(), 1u);
    // Writing nothing clears the child's side alone; the list of the last parent stays as it was.
    c->set("proyecto", Valor());
    EXPECT_TRUE(c->get("proyecto").esNada());
    EXPECT_EQ(b->listaDe<Consumo>("consumos").size(), 1u);
    // A parent given at creation links exactly as a later write does. The new child goes to the
    // end, after the one that has already moved away.
    auto d = orm::crear<Consumo>({{"proyecto", a}});
    auto lista = a->listaDe<Consumo>("consumos");
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[1], d);
}

TEST_F(Nucleo, LaRanuraDelHijoLlevaLaClaseYElNumeroDeLaRelacion) {
    auto a = orm::crear<Proyecto>();
    auto c = orm::crear<Consumo>({{"proyecto", a}});
    auto fk = std::dynamic_pointer_cast<orm::ForeignKey>(c->getInstanciaDescriptor("proyecto"));
    ASSERT_TRUE(fk);
    // The slot joins the parent's class and the relation's id, so a relation numbered 3 would use
    // "instanciaPadreProyecto_3". The id keeps two relations to the same parent class from sharing
    // a slot.
    std::string ranura = "instanciaPadreProyecto_" + std::to_string(fk->getEntero("id"));
    EXPECT_EQ(fk->nombreRanura(), ranura);
    EXPECT_EQ(c->atributoPropio(ranura), Valor(a));
}

TEST_F(Nucleo, BorrarLaRelacionQuitaAlHijoDeLaListaOFalla) {
    auto a = orm::crear<Proyecto>();
    auto c = orm::crear<Consumo>({{"proyecto", a}});
    // Deleting works on the parent's list, not on the child's slot. That is why the child can
    // still read its parent, and why a second delete fails: the child is no longer there to be
    // found.
    c->quitarAtributo("proyecto");
    EXPECT_TRUE(a->listaDe<Consumo>("consumos").empty());
    EXPECT_EQ(c->getObjeto("proyecto"), a);  // the child still reads its parent
    EXPECT_THROW(c->quitarAtributo("proyecto"), orm::ErrorNoEncontrado);
    auto sinPadre = orm::crear<Consumo>();
    sinPadre->quitarAtributo("proyecto");  // no slot: nothing happens
    // Writing nothing creates the slot with an empty value. Deleting now has a slot but no parent
    // to search, so it throws, unlike the case with no slot just above.
    sinPadre->set("proyecto", Valor());
    EXPECT_THROW(sinPadre->quitarAtributo("proyecto"), orm::ErrorAtributo);
}

TEST_F(Nucleo, UnaOneToOneEnlazaConElObjetoDelPuente) {
    // The bridge class has no register in its chain, so it is made with nuevo and not through its
    // class's crear.
    auto puente = orm::nuevo<ProyectoPuente>();
    auto p = orm::crear<Proyecto>();
    EXPECT_TRUE(p->tieneAtributo("instanciaPadreProyecto"));
    // The slot is there right after creation, holding nothing; a one-to-one link does not wait for
    // its first write to have one.
    EXPECT_TRUE(p->atributoPropio("instanciaPadreProyecto")->esNada());
    // A single write fills both sides: the bridge gets the project under the related name, and the
    // project keeps the bridge in its own slot.
    p->set("proyectoAnfitrion", puente);
    EXPECT_EQ(puente->getObjeto("proyectoTarvo"), p);
    EXPECT_EQ(p->getObjeto("proyectoAnfitrion"), puente);
    EXPECT_EQ(p->atributoPropio("instanciaPadre"), Valor(puente));
    // Deleting empties the bridge's side but leaves its name in place, so reading it gives nothing
    // instead of throwing. The project's own side is untouched.
    p->quitarAtributo("proyectoAnfitrion");
    EXPECT_TRUE(puente->tieneAtributo("proyectoTarvo"));
    EXPECT_TRUE(puente->get("proyectoTarvo").esNada());
    EXPECT_EQ(p->getObjeto("proyectoAnfitrion"), puente);
}

TEST_F(Nucleo, UnaOneToOneSinNombreRelacionadoUsaLaClaseDelHijoEnMinusculas) {
    auto p = orm::crear<Proyecto>();
    // With no related name the link uses the class of the actual child in lower case. The relation
    // is declared on Equipo, yet the parent gets "caldera", because the child is a Caldera.
    auto c = orm::crear<Caldera>({{"anexo", p}});
    EXPECT_EQ(p->getObjeto("caldera"), c);
    c->quitarAtributo("anexo");
    EXPECT_TRUE(p->get("caldera").esNada());
}

TEST_F(Nucleo, LaComprobacionOneToOneMiraSoloLaClaseRelacionada) {
    // The outcome depends on whether the related class declares the related name, not on the value
    // passed. The bridge does not, so even 42 is reported as missing; Proyecto does declare
    // "nombre", so nothing at all passes further down.
    auto requerida = orm::OneToOneField::crear({{"model", ProyectoPuente::meta()}, {"related_name", "proyectoTarvo"}, {"required", true}});
    EXPECT_EQ(requerida->getListaErrores(Valor(42)), textos({"El campo es obligatorio"}));
    auto libre = orm::OneToOneField::crear({{"model", ProyectoPuente::meta()}, {"related_name", "proyectoTarvo"}});
    EXPECT_TRUE(libre->getListaErrores(Valor()).empty());
    auto declarada = orm::OneToOneField::crear({{"model", Proyecto::meta()}, {"related_name", "nombre"}, {"required", true}});
    EXPECT_TRUE(declarada->getListaErrores(Valor()).empty());
}

TEST_F(Nucleo, LosEnlacesHaciaArribaNoMantienenVivoAlPadre) {
    auto c = orm::crear<Consumo>();
    {
        // Made with instanciar and not crear so that this variable is its one owner; a registered
        // project would be kept alive by the register.
        auto efimero = Proyecto::meta().instanciar();
        c->set("proyecto", efimero);
        EXPECT_TRUE(c->get("proyecto").esObjeto());
    }
    // The child's link did not keep the parent alive, and after the parent is gone it reads as
    // nothing instead of failing.
    EXPECT_TRUE(c->get("proyecto").esNada());
}

// ---- Model validation ------------------------------------------------------------------------

TEST_F(Nucleo, UnObjetoCorrectoNoTieneErrores) {
    // The three calls are views of one validation: no entries, a true result and no lines must go
    // together.
    auto c = orm::crear<Consumo>({{"potencia", 10.0}, {"meses", 12}, {"tipo", "gas"}});
    EXPECT_TRUE(c->getDiccErrores().empty());
    EXPECT_TRUE(c->esCorrecto());
    EXPECT_TRUE(c->getListaErrores().empty());
}

TEST_F(Nucleo, ElDiccionarioEtiquetaConVerboseNameOConElNombre) {
    // Three faults of different kinds: below the minimum, a decimal in an integer field and a
    // value outside the choices. The label is the verbose name when there is one, as "Potencia";
    // otherwise it is the field's own name, as "meses".
    auto c = orm::crear<Consumo>({{"potencia", -2.0}, {"meses", 1.5}, {"tipo", "agua"}});
    orm::DiccErrores e = c->getDiccErrores();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e.at("potencia").verbose_name, "Potencia");
    EXPECT_EQ(e.at("potencia").error, textos({"El valor debe ser superior o igual a 0.0"}));
    EXPECT_EQ(e.at("meses").verbose_name, "meses");
    EXPECT_EQ(e.at("tipo").error, textos({"El campo no es válido"}));
    EXPECT_FALSE(c->esCorrecto());
}

TEST_F(Nucleo, GetListaErroresUneCadaEntradaEnUnaLinea) {
    auto c = orm::crear<Consumo>({{"potencia", 150.0}});
    // The option is written on the descriptor that the objects of Consumo share, so it must be put
    // back at the end or later tests would meet a stricter field.
    c->getInstanciaDescriptor("potencia")->setAtributoPropio("maxNoPuedeSerIgual", 100.0);
    // The line is the label, a colon and then each message followed by a period and a space, which
    // explains the trailing space.
    EXPECT_EQ(c->getListaErrores(),
              textos({"Potencia: El valor debe ser inferior o igual a 100.0. El valor debe ser inferior a 100.0. "}));
    c->getInstanciaDescriptor("potencia")->setAtributoPropio("maxNoPuedeSerIgual", Valor());
}

TEST_F(Nucleo, LosAtributosObligatoriosYSusValidadores) {
    static orm::Clase& c = orm::Clase::declarar<orm::Model>("ConObligatorios", "pruebas.auditoria")
                               .registro()
                               .valor("listaAtributosObligatorios", Valor::lista({"titulo", "notas"}))
                               .validador("titulo", [](orm::Model&, const orm::Nombrados&) {
                                   return std::vector<std::string>{"Título repetido"};
                               });
    // Required attributes need not be fields. An empty text counts as missing, a single space does
    // not, and "otro" is ignored because the class's list does not name it.
    auto o = c.crear({{"titulo", ""}, {"notas", " "}, {"otro", Valor()}});
    orm::DiccErrores e = o->getDiccErrores();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e.at("titulo").verbose_name, "titulo");
    // Here the validator adds to the required message. For a field it takes the place of the
    // field's own checks, as the next test shows.
    EXPECT_EQ(e.at("titulo").error, textos({"El campo es obligatorio", "Título repetido"}));
    o->set("notas", Valor());
    EXPECT_EQ(o->getDiccErrores().at("notas").error, textos({"El campo es obligatorio"}));
    // An empty list counts as given, although it is false as a truth value: the required test is
    // not plain truth.
    o->set("notas", Valor::lista());
    EXPECT_FALSE(o->getDiccErrores().contiene("notas"));
    c.reset();
}

TEST_F(Nucleo, UnValidadorSustituyeALasComprobacionesDelCampo) {
    // The text in a decimal field shows that the validator for hours still reports a wrong kind.
    auto l = orm::crear<Luminaria>({{"horas", "muchas"}});
    EXPECT_EQ(l->getDiccErrores().at("horas").error, textos({"El campo tiene que ser un número decimal"}));
    l->set("horas", Valor());
    EXPECT_TRUE(l->getDiccErrores().empty());  // without a name, hours are not required
    l->set("nombre", "Pasillo");
    l->set("horas", Valor());
    // Once the light has a name its hours become required, so the same empty value that passed
    // before now fails.
    orm::DiccErrores e = l->getDiccErrores();
    ASSERT_TRUE(e.contiene("horas"));
    EXPECT_EQ(e.at("horas").verbose_name, "Horas");
    EXPECT_EQ(e.at("horas").error, textos({"El campo es obligatorio"}));
    l->set("nota", "mal");
    EXPECT_EQ(l->getDiccErrores().at("nota").error, textos({"Nota no válida"}));
    // The validator left the shared descriptor required, for every light.
    EXPECT_EQ(l->getInstanciaDescriptor("horas")->get("required"), Valor(true));
    l->set("nombre", Valor());
    // Called for its side effect: without a name the validator turns the requirement off again on
    // the shared descriptor, which also leaves it clean for other tests.
    l->getDiccErrores();
    EXPECT_EQ(l->getInstanciaDescriptor("horas")->get("required"), Valor(false));
}

TEST_F(Nucleo, GetListaErroresDeDescriptorDejaLasOpcionesPuestas) {
    auto c = orm::crear<Consumo>({{"codigo", "A"}});
    orm::crear<Consumo>({{"codigo", "A"}});
    // Options passed here are written on the descriptor and stay there. The unknown one is
    // ignored, whereas creating a field with an unknown option throws.
    EXPECT_EQ(c->getListaErroresDeDescriptor("meses", {{"required", true}, {"inventada", 1}}),
              textos({"El campo es obligatorio"}));
    // Another object, asked with no options, still gets the error: the requirement set by the
    // previous call is in force for the whole class.
    EXPECT_EQ(orm::crear<Consumo>()->getListaErroresDeDescriptor("meses"), textos({"El campo es obligatorio"}));
    // Puts the requirement back, since the descriptor outlives this test.
    c->getListaErroresDeDescriptor("meses", {{"required", false}});
    EXPECT_FALSE(c->getInstanciaDescriptor("meses")->tieneAtributo("inventada"));
    EXPECT_TRUE(c->getListaErroresDeDescriptor("codigo").empty());  // no uniqueness test here
    EXPECT_TRUE(c->getListaErroresDeDescriptor("noDeclarado").empty());
    EXPECT_TRUE(c->getListaErroresDeDescriptor().empty());
}

TEST_F(Nucleo, UnCampoUnicoRepetidoDaElTextoDeRepeticion) {
    // The object itself is included in the count, so two equal codes are reported as 2 and both
    // objects get the error. A value held by one object alone gives none.
    auto a = orm::crear<Consumo>({{"codigo", "A"}});
    auto b = orm::crear<Consumo>({{"codigo", "A"}});
    orm::crear<Consumo>({{"codigo", "B"}});
    EXPECT_EQ(a->getDiccErrores().at("codigo").error,
              textos({"El atributo 'codigo' con el valor 'A'se encuentra repetido 2 veces"}));
    EXPECT_TRUE(b->getDiccErrores().contiene("codigo"));
    auto solo = orm::crear<Consumo>({{"codigo", "C"}});
    EXPECT_FALSE(solo->getDiccErrores().contiene("codigo"));
    // Objects whose unique field holds no value count as repeated too.
    auto x = orm::crear<Consumo>();
    orm::crear<Consumo>();
    // The earlier objects all have a code, so the two without one are the whole count, and the
    // empty value is printed as None.
    EXPECT_EQ(x->getDiccErrores().at("codigo").error,
              textos({"El atributo 'codigo' con el valor 'None'se encuentra repetido 2 veces"}));
}

TEST_F(Nucleo, ConLaBanderaSeTomanLosErroresDelPadre) {
    // The name has 25 characters against a limit of 10, so the parent is invalid while the child's
    // own fields are fine.
    auto p = orm::crear<Proyecto>({{"nombre", "Un nombre demasiado largo"}});
    auto c = orm::crear<Consumo>({{"proyecto", p}});
    EXPECT_FALSE(c->getDiccErrores().contiene("proyecto_nombre"));
    // Parent errors are taken only on request. Their key joins the relation and the parent's
    // field, "proyecto" and "nombre", so they cannot be mistaken for an error of the child's own
    // field.
    orm::DiccErrores e = c->getDiccErrores(true);
    ASSERT_TRUE(e.contiene("proyecto_nombre"));
    EXPECT_EQ(e.at("proyecto_nombre").verbose_name, "Nombre");
    EXPECT_EQ(e.at("proyecto_nombre").error, textos({"El campo no puede tener más de 10 caracteres"}));
}

}  // namespace
