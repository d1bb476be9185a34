// Construction and registers, deletion and duplication, look-up and listing by name.
#include <gtest/gtest.h>

#include "librerias/ormLigero/clasesPrueba.h"

namespace {

using namespace pruebas;
using orm::Valor;

// Fixture for tests about ids and register contents, which hold only from a known start. It also
// captures what the library prints, so that tests can compare lineas with the expected output.
class Registro : public ::testing::Test {
protected:
    void SetUp() override {
        vaciarRegistros();
        orm::fijarSalida([this](const std::string& l) { lineas.push_back(l); });
    }
    // The sink points into this fixture, so it is removed before the fixture goes away.
    void TearDown() override { orm::fijarSalida(nullptr); }
    std::vector<std::string> lineas;
};

// Ids in list order, so comparing the result checks both which objects are present and how they
// are arranged.
std::vector<std::int64_t> ids(const orm::ListaModelos& l) {
    std::vector<std::int64_t> r;
    for (const auto& o : l) r.push_back(o->getEntero("id"));
    return r;
}

// ---- Construction and registers --------------------------------------------------------------

TEST_F(Registro, LosObjetosSeNumeranEnOrdenYElMayorIdVuelveAlSalir) {
    for (int i = 0; i < 5; ++i) orm::crear<Consumo>();
    auto& objetos = Consumo::meta().objects();
    EXPECT_EQ(ids(*objetos.all()), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    objetos.last()->delete_();
    // Ids are not reserved for good: with 5 gone the highest left is 4, so 5 is given out again.
    // Deleting 3 leaves a gap instead, because 5 is still there and the next one is 6.
    EXPECT_EQ(orm::crear<Consumo>()->getEntero("id"), 5);
    objetos.get({{"id", 3}})->delete_();
    EXPECT_EQ(orm::crear<Consumo>()->getEntero("id"), 6);
}

TEST_F(Registro, ResetDejaLaListaViejaASusDuenosYEmpiezaEnUno) {
    orm::crear<Consumo>();
    orm::crear<Consumo>();
    // Holding the list before the reset shows that reset puts a new list in the register and does
    // not empty the old one. Whoever keeps the old list still has its two objects.
    auto vieja = Consumo::meta().objects().all();
    Consumo::meta().reset();
    EXPECT_EQ(vieja->size(), 2u);
    EXPECT_TRUE(Consumo::meta().objects().all()->empty());
    EXPECT_EQ(orm::crear<Consumo>()->getEntero("id"), 1);
}

TEST_F(Registro, LasSubclasesSinRegistroPropioCompartenElDeSuBase) {
    auto e = orm::crear<Equipo>();
    auto c = orm::crear<Caldera>();
    auto b = orm::crear<Bomba>();
    // One manager serves the whole family, so ids run on across Equipo, Caldera and Bomba, and a
    // reset asked of one subclass empties the register for its base and siblings.
    EXPECT_EQ(&Caldera::meta().objects(), &Equipo::meta().objects());
    EXPECT_EQ(ids(*Equipo::meta().objects().all()), (std::vector<std::int64_t>{1, 2, 3}));
    Bomba::meta().reset();
    EXPECT_TRUE(Equipo::meta().objects().all()->empty());
    (void)e, (void)c, (void)b;
}

TEST_F(Registro, UnIdDadoSustituyeAlNumeroYElSiguienteSigueDesdeEl) {
    // A given id replaces the automatic one and moves the numbering: 7 is followed by 8. Setting
    // an id by hand later has the same effect, 20 being followed by 21.
    EXPECT_EQ(orm::crear<Consumo>({{"id", 7}})->getEntero("id"), 7);
    EXPECT_EQ(orm::crear<Consumo>()->getEntero("id"), 8);
    auto c = orm::crear<Consumo>({{"extra", "x"}});
    // A name the class does not declare is stored under that same name, with no underscore in
    // front.
    EXPECT_EQ(c->atributoPropio("extra"), Valor("x"));
    // Ids set later by hand count too.
    c->set("id", 20);
    EXPECT_EQ(orm::crear<Consumo>()->getEntero("id"), 21);
}

TEST_F(Registro, GetOrCreateDevuelveCreaOFalla) {
    // The register is empty, so this creates; the second call finds that one object and returns
    // it.
    auto a = Consumo::meta().getOrCreate();
    EXPECT_EQ(Consumo::meta().getOrCreate(), a);
    // Nothing matches, so an object is created with the criteria as its first values. The register
    // then holds two, and a call without criteria fails below.
    auto b = Consumo::meta().getOrCreate({{"tipo", "luz"}});
    EXPECT_EQ(b->get("tipo"), Valor("luz"));
    EXPECT_NE(a, b);
    try {
        Consumo::meta().getOrCreate();
        FAIL();
    } catch (const orm::ErrorGeneral& e) {
        // The message differs from the one objects().get() gives for the same situation, so code
        // that tells errors apart by text must know both.
        EXPECT_STREQ(e.what(), "Multiples intancias encontradas.");
    }
}

// The typed filter keeps its own hold on the list it walks: with criteria that list is a new one that
// nobody else owns (the register itself when there are none).
TEST_F(Registro, FilterDeDevuelveLosObjetosDelTipoPedidoQueCumplen) {
    // Ids 1 to 6 get months 0, 1, 2, 0, 1, 2; the first three are gas and the rest luz. Month 1 is
    // therefore ids 2 and 5, and month 2 with luz is id 6 alone, since id 3 is gas.
    for (int i = 0; i < 6; ++i) orm::crear<Consumo>({{"meses", i % 3}, {"tipo", i < 3 ? "gas" : "luz"}});
    auto idsDe = [](const std::vector<std::shared_ptr<Consumo>>& l) {
        std::vector<std::int64_t> r;
        for (const auto& c : l) r.push_back(c->getEntero("id"));
        return r;
    };
    const auto& objetos = Consumo::meta().objects();
    EXPECT_EQ(idsDe(objetos.filterDe<Consumo>()), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(idsDe(objetos.filterDe<Consumo>({{"meses", 1}})), (std::vector<std::int64_t>{2, 5}));
    EXPECT_EQ(idsDe(objetos.filterDe<Consumo>({{"meses", 2}, {"tipo", "luz"}})), (std::vector<std::int64_t>{6}));
    EXPECT_TRUE(objetos.filterDe<Consumo>({{"meses", 7}}).empty());

    // In a register shared by subclasses only the objects of the asked type come back.
    orm::crear<Caldera>({{"nombre", "A"}});
    orm::crear<Equipo>({{"nombre", "A"}});
    orm::crear<Caldera>({{"nombre", "B"}});
    // The shared register holds two objects named A, ids 1 and 2, but the second is a plain Equipo
    // and is left out by its type.
    auto calderas = Equipo::meta().objects().filterDe<Caldera>({{"nombre", "A"}});
    ASSERT_EQ(calderas.size(), 1u);
    EXPECT_EQ(calderas[0]->getEntero("id"), 1);
}

TEST_F(Registro, GetCamposDescriptoresListaSoloLasRelacionesPropias) {
    // Inherited relations are not listed: a boiler has "anexo" through Equipo, yet its own class
    // declares none.
    EXPECT_TRUE(orm::crear<Caldera>()->getCamposDescriptores().empty());
    auto e = orm::crear<Equipo>();
    ASSERT_EQ(e->getCamposDescriptores().size(), 1u);
    EXPECT_EQ(e->getCamposDescriptores()[0], e->getInstanciaDescriptor("anexo"));
    EXPECT_EQ(orm::crear<Consumo>()->getCamposDescriptores().size(), 1u);
    EXPECT_FALSE(orm::ForeignKey::meta().objects().last()->tieneAtributo("instanciaPadreProyecto"));
}

// ---- Deletion and duplication ----------------------------------------------------------------

TEST_F(Registro, BorrarUnHijoLoSacaDelRegistroYDeLaListaDelPadre) {
    auto p = orm::crear<Proyecto>();
    auto c = orm::crear<Consumo>({{"proyecto", p}, {"potencia", 3.0}});
    // Deleting takes the object out of the lists that hold it. The variable still owns it, so its
    // values can be read, but deleting it again throws because the register no longer has it.
    EXPECT_TRUE(c->delete_());
    EXPECT_TRUE(Consumo::meta().objects().all()->empty());
    EXPECT_TRUE(p->listaDe<Consumo>("consumos").empty());
    EXPECT_EQ(c->get("potencia"), Valor(3.0));
    EXPECT_THROW(c->delete_(), orm::ErrorNoEncontrado);
}

TEST_F(Registro, BorrarUnPadreBorraASusHijosYVaciaSusListas) {
    auto p = orm::crear<Proyecto>();
    auto c1 = orm::crear<Consumo>({{"proyecto", p}});
    auto c2 = orm::crear<Consumo>({{"proyecto", p}});
    // A plain list of numbers under an undeclared name. It is emptied along with the list of
    // children, so deleting affects lists that hold no models too.
    p->set("numeros", Valor::lista({1, 2}));
    p->delete_();
    EXPECT_TRUE(Consumo::meta().objects().all()->empty());
    EXPECT_TRUE(Proyecto::meta().objects().all()->empty());
    EXPECT_TRUE(p->getLista("consumos")->empty());
    EXPECT_TRUE(p->getLista("numeros")->empty());
    EXPECT_EQ(c1->getObjeto("proyecto"), p);  // children still read their parent
}

TEST_F(Registro, SinDuplicarDescendientesBorrarDejaLasListas) {
    static orm::Clase& c = orm::Clase::declarar<orm::Model>("Contenedor", "pruebas.auditoria")
                               .registro()
                               .valor("duplicarDescendientes", false);
    // The child sits in an ordinary list, with no relation involved. Because the class turns
    // duplicarDescendientes off, deleting the container neither empties the list nor deletes the
    // child.
    auto o = c.crear({{"hijos", Valor::lista({Valor(orm::crear<Consumo>())})}});
    o->delete_();
    EXPECT_EQ(o->getLista("hijos")->size(), 1u);
    EXPECT_EQ(Consumo::meta().objects().all()->size(), 1u);
    c.reset();
}

TEST_F(Registro, BorrarElLadoPadreDeUnaOneToOneNoTocaAlOtro) {
    auto p = orm::crear<Proyecto>();
    // The parent's side of this link is a single object and not a list, so deleting the project
    // does not carry on to the boiler, which stays registered and linked.
    auto c = orm::crear<Caldera>({{"anexo", p}});
    p->delete_();
    EXPECT_EQ(Equipo::meta().objects().all()->size(), 1u);
    EXPECT_EQ(p->getObjeto("caldera"), c);
}

TEST_F(Registro, DuplicarConElPadreDaUnaCopiaRegistradaEnSuLista) {
    auto p = orm::crear<Proyecto>();
    auto fuente = orm::crear<Consumo>({{"proyecto", p}, {"potencia", 2.5}, {"tipo", "gas"},
                                       {"valores", Valor::lista({1.0})}, {"fecha", orm::Fecha{2021, 3, 5}}});
    // Naming the parent keeps the copy beside its source. The id is not copied: the copy takes the
    // next number, 2.
    auto copia = fuente->duplicar({{"proyecto", p}});
    EXPECT_EQ(copia->getEntero("id"), 2);
    EXPECT_EQ(copia->get("potencia"), Valor(2.5));
    // Equal content in a different list: changing the copy's values must not touch the source.
    EXPECT_EQ(copia->get("valores"), fuente->get("valores"));
    EXPECT_NE(copia->getLista("valores"), fuente->getLista("valores"));  // lists are deep-copied
    EXPECT_EQ(copia->get("fecha"), Valor(orm::Fecha{2021, 3, 5}));
    auto lista = p->listaDe<Consumo>("consumos");
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[1], copia);
}

TEST_F(Registro, DuplicarSinElPadreCuelgaLaCopiaDeUnaCopiaDelPadre) {
    auto p = orm::crear<Proyecto>({{"nombre", "Obra"}});
    auto fuente = orm::crear<Consumo>({{"proyecto", p}});
    // With no parent given, the parent is copied as well and the new child hangs from that copy.
    auto copia = fuente->duplicar();
    auto padreCopia = copia->getObjeto<Proyecto>("proyecto");
    ASSERT_TRUE(padreCopia);
    EXPECT_NE(padreCopia, p);
    EXPECT_EQ(padreCopia->get("nombre"), Valor("Obra"));
    // The parent's copy is not put in the register, which still counts one project, and the
    // original keeps just its own child.
    EXPECT_EQ(Proyecto::meta().objects().all()->size(), 1u);
    EXPECT_EQ(p->listaDe<Consumo>("consumos").size(), 1u);
    copia->delete_();  // the copy and its parent's copy hold each other until the copy leaves
}

TEST_F(Registro, DuplicarUnPadreCopiaSusHijosYSusMapas) {
    auto p = orm::crear<Proyecto>({{"nombre", "Obra"}});
    orm::crear<Consumo>({{"proyecto", p}, {"potencia", 1.0}});
    orm::crear<Consumo>({{"proyecto", p}, {"potencia", 2.0}});
    p->set("tablas", Valor::lista({Valor::mapa({{"a", 1}})}));
    // Going down from the parent, the children are duplicated as registered objects: two originals
    // and two copies make 4. The copies point to the new parent, not to the source.
    auto copia = p->duplicar();
    auto hijos = copia->listaDe<Consumo>("consumos");
    ASSERT_EQ(hijos.size(), 2u);
    EXPECT_EQ(hijos[0]->get("potencia"), Valor(1.0));
    EXPECT_EQ(hijos[1]->getObjeto("proyecto"), copia);
    EXPECT_EQ(Consumo::meta().objects().all()->size(), 4u);
    EXPECT_EQ(copia->get("tablas"), p->get("tablas"));
    // The copy goes below the first level: the map inside the list is a new one as well.
    EXPECT_NE(copia->getLista("tablas")->front().comoMapa(), p->getLista("tablas")->front().comoMapa());
}

TEST_F(Registro, UnHijoQueNoSePuedeDuplicarSeAnotaYLosDemasSiguen) {
    auto p = orm::crear<Proyecto>();
    orm::crear<Consumo>({{"proyecto", p}});
    auto malo = orm::crear<Consumo>({{"proyecto", p}});
    // Writing the slot directly avoids the date field's check, which would reject this text on an
    // ordinary set.
    malo->setAtributoPropio("_fecha", "no es fecha");  // duplicating writes it through the date field
    orm::crear<Consumo>({{"proyecto", p}});
    auto copia = p->duplicar();
    // The failure is caught for that child and reported in one line naming its class. The copy
    // ends up with two of the three children and the caller gets no exception.
    EXPECT_EQ(lineas, (std::vector<std::string>{"Problemas aplicando el método duplicar a:  <class 'pruebas.auditoria.Consumo'>"}));
    EXPECT_EQ(copia->listaDe<Consumo>("consumos").size(), 2u);
}

// ---- Look-up and listing ---------------------------------------------------------------------

TEST_F(Registro, LaBusquedaPorNombreRecorreLaCadenaDeClases) {
    auto b = orm::crear<Bomba>();
    auto c = orm::crear<Caldera>();
    EXPECT_TRUE(c->getInstanciaDescriptor().get() == nullptr);
    // The search starts at the object's own class and goes up, so the nombre that Bomba redeclares
    // as an integer hides the text one of Equipo.
    EXPECT_EQ(b->getClaseBaseDescriptor("nombre"), &Bomba::meta());
    EXPECT_EQ(b->getNombreInstanciaDescriptor("nombre"), "IntegerField");
    EXPECT_EQ(c->getNombreInstanciaDescriptor("nombre"), "CharField");
    // The search does not go down: a field declared by Caldera is unknown when asked of its base.
    EXPECT_EQ(Equipo::meta().getClaseBaseDescriptor("rendimiento"), nullptr);
    // Names that are not fields are found too, here a method of Model. A name found nowhere gives
    // "NoneType" as its descriptor's class instead of an error.
    EXPECT_EQ(c->getClaseBaseDescriptor("esCorrecto"), &orm::Model::meta());
    EXPECT_EQ(c->getNombreInstanciaDescriptor("noExiste"), "NoneType");
    EXPECT_EQ(c->getNombreInstanciaDescriptor("anexo"), "OneToOneField");
}

TEST_F(Registro, ElMapaDeValoresDaUnoYCeroALosBooleanosYOmiteLasRelaciones) {
    auto p = orm::crear<Proyecto>();
    auto c = orm::crear<Consumo>({{"activo", true}, {"potencia", 2.0}, {"codigo", "X"}, {"proyecto", p}});
    orm::Tabla m = c->getDiccionarioValoresDescriptores();
    // Booleans come out as the texts "1" and "0", while other values keep their kind. An empty
    // boolean stays empty instead of becoming "0", and fields not written are still listed.
    EXPECT_EQ(m.at("activo"), Valor("1"));
    EXPECT_EQ(m.at("potencia"), Valor(2.0));
    EXPECT_EQ(m.at("codigo"), Valor("X"));
    EXPECT_TRUE(m.at("meses").esNada());
    EXPECT_FALSE(m.contiene("proyecto"));
    c->set("activo", false);
    EXPECT_EQ(c->getDiccionarioValoresDescriptores().at("activo"), Valor("0"));
    c->set("activo", Valor());
    EXPECT_TRUE(c->getDiccionarioValoresDescriptores().at("activo").esNada());
}

TEST_F(Registro, LosCamposRedeclaradosSeListanUnaVezPorClase) {
    auto b = orm::crear<Bomba>();
    // The object's class comes first and its base after it, with no removal of repeats, so nombre
    // appears once for Bomba and once for Equipo.
    EXPECT_EQ(b->getNombresDescriptoresInstancia(), (std::vector<std::string>{"nombre", "nombre", "anexo"}));
}

TEST_F(Registro, LosAtributosListadosDejanFueraLaContabilidad) {
    auto p = orm::crear<Proyecto>();
    auto c = orm::crear<Consumo>({{"proyecto", p}, {"potencia", 1.0}});
    c->set("__oculto__", 1);
    c->set("__visible", 1);
    c->set("identificador", 1);
    c->set("conInstanciaPadreDentro", 1);
    c->set("xinstanciaPadrex", 1);
    EXPECT_EQ(c->getNombresAtributosInstancia(), (std::vector<std::string>{"_potencia", "__visible", "identificador", "conInstanciaPadreDentro"}));
    EXPECT_EQ(p->getNombresAtributosInstancia(), (std::vector<std::string>{"consumos"}));
    auto sinNombre = orm::ForeignKey::crear({{"model", Proyecto::meta()}});
    // The relation belongs to no class, so it is written through the descriptor itself. With no
    // related name it leaves an attribute with an empty name on the parent, which the listing must
    // leave out.
    sinNombre->escribir(*c, Valor(p));
    EXPECT_TRUE(p->tieneAtributo(""));
    EXPECT_EQ(p->getNombresAtributosInstancia(), (std::vector<std::string>{"consumos"}));
}

TEST_F(Registro, ListaDescriptoresClaseOrdenaLasRelacionesPropiasPorNombre) {
    static orm::Clase& c = orm::Clase::declarar<orm::Model>("Relaciones", "pruebas.auditoria")
                               .registro()
                               .campo("zona", orm::ForeignKey::crear({{"model", Proyecto::meta()}, {"related_name", "z"}}))
                               .campo("Anexo", orm::OneToOneField::crear({{"model", Proyecto::meta()}}))
                               .campo("texto", orm::CharField::crear({}));
    // Each row gives the relation's name, its field class and the related class. Rows follow the
    // names and not the declaration order, and the plain text field is left out.
    EXPECT_EQ(c.listaDescriptoresClase(), (std::vector<std::vector<std::string>>{{"Anexo", "OneToOneField", "Proyecto"},
                                                                                  {"zona", "ForeignKey", "Proyecto"}}));
    EXPECT_TRUE(Caldera::meta().listaDescriptoresClase().empty());
}

TEST_F(Registro, ImprimeInstanciasClaseEscribeCabeceraYUnaLineaPorObjeto) {
    Consumo::meta().imprimeInstanciasClase();
    EXPECT_EQ(lineas, (std::vector<std::string>{"Consumo: Tabla vacía"}));
    // The captured lines pile up through the test, so the first output is dropped before the
    // second one is compared.
    lineas.clear();
    orm::crear<Consumo>({{"potencia", 1.5}, {"meses", 2}});
    orm::crear<Consumo>({{"potencia", 3.0}, {"meses", 4}});
    Consumo::meta().imprimeInstanciasClase();
    // The header shows the slot names, underscore included, and the values follow in the same
    // order, separated by tabs. Decimals keep their point, so 3.0 is not printed as 3.
    EXPECT_EQ(lineas, (std::vector<std::string>{"_potencia\t_meses", "1.5\t2", "3.0\t4"}));
}

}  // namespace
