// SQLite tables, rows written and rows read back.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include <sqlite3.h>

#include "librerias/ormLigero/clasesPrueba.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/localeComa.h"

namespace {

using namespace pruebas;
using orm::Valor;

// Muro's metadata is shared by the whole process, so every test points it at its own database file
// before it starts and detaches it afterwards. The tests then work on the table through the class
// or its objects, and check the stored rows through a second connection opened by columna.
class Sqlite : public ::testing::Test {
protected:
    void SetUp() override {
        vaciarRegistros();
        // The file name carries the running test's name. GoogleTest returns null from
        // current_test_info() outside a running test, so this cannot move to SetUpTestSuite.
        ruta = carpeta.ruta() /
               ("orm_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".db");
        Muro::meta().valor("rutaBaseDatos", ruta.string());
    }
    // An empty Valor unsets a property. Without this, the path and the table names set by single
    // tests, such as "materiales", would carry over into the next test.
    void TearDown() override {
        Muro::meta().valor("rutaBaseDatos", Valor());
        Muro::meta().valor("nombreTabla", Valor());
        // Some tests never open the database. remove() then just returns false, because a missing
        // file is not an error for it.
        std::filesystem::remove(ruta);
    }
    // One column of every row, read with a plain connection of the test's own.
    std::vector<std::string> columna(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open(ruta.c_str(), &db);
        sqlite3_stmt* st = nullptr;
        std::vector<std::string> r;
        // Only the first statement in sql is compiled and run. CREATE and INSERT also work here:
        // the first step returns SQLITE_DONE and the result stays empty. SQL that fails to compile
        // gives the same empty result, so a typo shows up only in a later expectation.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                // SQLite owns this text and may free it at the next step, so it is copied at once.
                // A real NULL becomes "<NULL>", which keeps it apart from the four-letter text
                // "NULL" that rows can hold.
                auto* t = sqlite3_column_text(st, 0);
                r.push_back(t ? reinterpret_cast<const char*>(t) : "<NULL>");
            }
        // The statement must be finalized before the close, or sqlite3_close answers SQLITE_BUSY
        // and leaves the connection open. Finalizing a null statement does nothing.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return r;
    }
    const soporte::CarpetaTemporal carpeta{"tarvo-orm-"};  // of this test alone
    std::filesystem::path ruta;
};

TEST_F(Sqlite, ElNombreDeLaTablaSaleDelModuloYLaClaseOdeNombreTabla) {
    EXPECT_EQ(Muro::meta().nombreTablaSqlite(), "obra_modelos_Muro");
    EXPECT_EQ(orm::crear<Muro>()->nombreTablaSqlite(), "obra_modelos_Muro");
    // An empty name counts as no name, so the default made from module and class returns.
    Muro::meta().valor("nombreTabla", "");
    EXPECT_EQ(Muro::meta().nombreTablaSqlite(), "obra_modelos_Muro");
    Muro::meta().valor("nombreTabla", "materiales");
    EXPECT_EQ(orm::crear<Muro>()->get("nombreTablaSqlite"), Valor("materiales"));
}

TEST_F(Sqlite, LaTablaTieneIdYUnaColumnaPorCampoConSuTipo) {
    EXPECT_FALSE(Muro::meta().existeTablaSqlite());
    EXPECT_TRUE(std::filesystem::exists(ruta));  // the test leaves an empty database there
    // A missing table gives an empty list of columns, not an exception.
    EXPECT_TRUE(Muro::meta().informacionColumnasBaseDeDatos().empty());
    Muro::meta().crearTablaSqlite();
    // The second call meets an existing table and must leave it as it is without failing.
    Muro::meta().crearTablaSqlite();
    EXPECT_TRUE(Muro::meta().existeTablaSqlite());
    std::vector<std::string> nombres, tipos;
    for (const auto& f : Muro::meta().informacionColumnasBaseDeDatos()) {
        nombres.push_back(f[1].comoTexto());
        tipos.push_back(f[2].comoTexto());
    }
    EXPECT_EQ(nombres, (std::vector<std::string>{"id", "nombre", "alto", "capas", "visible"}));
    EXPECT_EQ(tipos, (std::vector<std::string>{"INTEGER", "TEXT", "REAL", "REAL", "TEXT"}));
    EXPECT_TRUE(Muro::meta().objects().all()->empty());  // no sample object left behind
    // The first object still gets id 1, so creating the table has not used up an id.
    EXPECT_EQ(orm::crear<Muro>()->getEntero("id"), 1);
    Muro::meta().eliminarTablaSqlite();
    EXPECT_FALSE(Muro::meta().existeTablaSqlite());
}

TEST_F(Sqlite, UnaRelacionTieneColumnaTextoAlCrearPeroNuncaSeAnade) {
    // The static reference declares the class once per process, with the path of that first run.
    static orm::Clase& c = orm::Clase::declarar<orm::Model>("Ventana", "obra.modelos")
                               .registro()
                               .valor("rutaBaseDatos", ruta.string())
                               .campo("ancho", orm::FloatField::crear({}))
                               .campo("proyecto", orm::ForeignKey::crear({{"model", Proyecto::meta()}, {"related_name", "ventanas"}}));
    // When the test is repeated in the same process, the declaration above does not run again, so
    // the current path has to be set here.
    c.valor("rutaBaseDatos", ruta.string());
    c.crearTablaSqlite();
    EXPECT_EQ(columna("SELECT type FROM pragma_table_info('obra_modelos_Ventana') WHERE name='proyecto'"),
              (std::vector<std::string>{"TEXT"}));
    // False means that no column was added: the table just created already has them all.
    EXPECT_FALSE(c.crearColumnasTablaSqlite());
}

TEST_F(Sqlite, LasColumnasQueFaltanSeAnadenPorNombre) {
    // An older table: one column less, and one that the class no longer declares.
    columna("CREATE TABLE obra_modelos_Muro (id INTEGER PRIMARY KEY, nombre TEXT, alto REAL, viejo TEXT)");
    // capas and visible are missing and get added, hence true. The undeclared viejo is left in
    // place.
    EXPECT_TRUE(Muro::meta().crearColumnasTablaSqlite());
    // SQLite appends new columns at the end, so index 3 is viejo here but capas in a freshly
    // created table. Code that reads such a table must go by column name, not by declared
    // position.
    EXPECT_EQ(columna("SELECT name FROM pragma_table_info('obra_modelos_Muro')"),
              (std::vector<std::string>{"id", "nombre", "alto", "viejo", "capas", "visible"}));
    EXPECT_FALSE(Muro::meta().crearColumnasTablaSqlite());
}

TEST_F(Sqlite, ElMapaDeFilaDaNullAlVacioYUnoOCeroALosBooleanos) {
    // \xE9 is é in cp1252. The name goes in as bytes and the row map gives it back as Unicode
    // text.
    auto m = orm::crear<Muro>({{"nombre", Valor::bytes("Tabique de \xE9poca")}, {"alto", 0.0}, {"visible", true}});
    orm::Tabla t = m->diccionarioTablaSqlite();
    EXPECT_EQ(t.at("nombre"), Valor("Tabique de época"));
    // Zero is a value. Only an unset field, like capas below, turns into the text "NULL".
    EXPECT_EQ(t.at("alto"), Valor(0.0));
    EXPECT_EQ(t.at("capas"), Valor("NULL"));
    EXPECT_EQ(t.at("visible"), Valor("1"));
    EXPECT_FALSE(t.contiene("id"));
    // Empty text is treated like an unset field and also becomes "NULL", while false becomes "0"
    // and stays distinct from it.
    m->set("nombre", "");
    m->set("visible", false);
    EXPECT_EQ(m->diccionarioTablaSqlite().at("nombre"), Valor("NULL"));
    EXPECT_EQ(m->diccionarioTablaSqlite().at("visible"), Valor("0"));
}

TEST_F(Sqlite, UnaFilaSeGuardaConElIdDelObjetoYTextoEnCp1252) {
    auto m = orm::crear<Muro>({{"id", 3}, {"nombre", "Muro de pie"}, {"alto", 1.0 / 3.0}, {"visible", true}});
    m->set("nombre", "Pared é");
    // Nothing has created the table yet in this test, so writing the row has to create it too.
    m->crearInstanciaEnTablaSqlite();
    EXPECT_EQ(columna("SELECT id FROM obra_modelos_Muro"), (std::vector<std::string>{"3"}));
    // The last byte is E9, the single cp1252 byte for é. UTF-8 would have stored C3A9.
    EXPECT_EQ(columna("SELECT hex(nombre) FROM obra_modelos_Muro"), (std::vector<std::string>{"506172656420E9"}));
    // One third is cut to twelve digits before it is stored.
    EXPECT_EQ(columna("SELECT alto FROM obra_modelos_Muro"), (std::vector<std::string>{"0.333333333333"}));
    // This is the text "NULL", not an SQL null, which columna would show as "<NULL>". A REAL
    // column keeps text that it cannot convert to a number.
    EXPECT_EQ(columna("SELECT capas FROM obra_modelos_Muro"), (std::vector<std::string>{"NULL"}));
    EXPECT_EQ(columna("SELECT visible FROM obra_modelos_Muro"), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(m->existeInstanciaEnTablaSqlite());
    // The unrounded third still finds the row stored as 0.333333333333, so a caller can search
    // with the value its object holds.
    EXPECT_TRUE(m->existeInstanciaEnTablaSqlite({{"alto", 1.0 / 3.0}}));
    auto filas = Muro::meta().leerTablaSqlite();
    ASSERT_EQ(filas.size(), 1u);
    // Reading the table does not decode: the name comes back as cp1252 bytes. Index 1 is nombre,
    // after id.
    EXPECT_EQ(filas[0][1], Valor::bytes("Pared \xE9"));
}

TEST_F(Sqlite, InsertarOActualizarAcuerdaConElId) {
    auto m = orm::crear<Muro>({{"nombre", "A"}, {"alto", 2.0}});
    m->crearOActualizarInstanciaEnTablaSqlite();
    m->set("alto", 3.0);
    // The object's id already has a row, so the second call updates it. A second insert would show
    // up below as two entries instead of "1:3.0".
    m->crearOActualizarInstanciaEnTablaSqlite();
    EXPECT_EQ(columna("SELECT id || ':' || alto FROM obra_modelos_Muro"), (std::vector<std::string>{"1:3.0"}));
    auto otro = orm::crear<Muro>({{"nombre", "B"}});
    otro->crearOActualizarInstanciaEnTablaSqlite();
    otro->set("nombre", "C");
    // Without arguments the update takes the object's current values and touches its own row only,
    // so "A" stays.
    otro->actualizarInstanciaEnTablaSqlite();
    EXPECT_EQ(columna("SELECT nombre FROM obra_modelos_Muro ORDER BY id"), (std::vector<std::string>{"A", "C"}));
}

TEST_F(Sqlite, ActualizarSoloAsignaLosValoresQueTienenValor) {
    auto m = orm::crear<Muro>({{"nombre", "A"}, {"alto", 2.0}});
    m->crearInstanciaEnTablaSqlite();
    // The dictionary limits the update to its own keys, and a key without value is skipped instead
    // of clearing the column: nombre keeps "A".
    m->actualizarInstanciaEnTablaSqlite({{"diccionario", Valor::mapa({{"alto", 5.0}, {"nombre", Valor()}})}});
    EXPECT_EQ(columna("SELECT nombre || ':' || alto FROM obra_modelos_Muro"), (std::vector<std::string>{"A:5.0"}));
    // With its only value empty, nothing is left to assign, and that is an error rather than a
    // silent success.
    EXPECT_THROW(m->actualizarInstanciaEnTablaSqlite({{"diccionario", Valor::mapa({{"alto", Valor()}})}}), orm::ErrorSqlite);
}

TEST_F(Sqlite, BorrarQuitaLasFilasQueCumplenTodasLasCondiciones) {
    orm::crear<Muro>({{"nombre", "A"}, {"alto", 0.0}})->crearInstanciaEnTablaSqlite();
    orm::crear<Muro>({{"nombre", "A"}, {"alto", 1.0}})->crearInstanciaEnTablaSqlite();
    auto b = orm::crear<Muro>({{"nombre", "B"}, {"alto", 0.0}});
    b->crearInstanciaEnTablaSqlite();
    auto c = orm::crear<Muro>({{"nombre", "B"}, {"alto", 1.0}});
    // The rows are A/0.0, A/1.0 and B/0.0. Conditions joined by OR would have deleted the last two
    // for this B/1.0 object.
    c->borrarInstanciaEnTablaSqlite();  // no row is the object's own: the conditions meet none
    EXPECT_EQ(columna("SELECT count(*) FROM obra_modelos_Muro"), (std::vector<std::string>{"3"}));
    b->borrarInstanciaEnTablaSqlite();
    EXPECT_EQ(columna("SELECT nombre || alto FROM obra_modelos_Muro ORDER BY id"), (std::vector<std::string>{"A0.0", "A1.0"}));
    // Given conditions replace the object's own values: both "A" rows go although b is neither of
    // them.
    b->borrarInstanciaEnTablaSqlite({{"nombre", "A"}});
    EXPECT_EQ(columna("SELECT count(*) FROM obra_modelos_Muro"), (std::vector<std::string>{"0"}));
    // An empty condition raises an error, so it can never widen into a delete of the whole table.
    EXPECT_THROW(b->borrarInstanciaEnTablaSqlite({{"nombre", Valor()}}), orm::ErrorSqlite);
    Muro::meta().eliminarTablaSqlite();
    b->borrarInstanciaEnTablaSqlite({{"nombre", "A"}});  // no table: nothing happens
}

TEST_F(Sqlite, LosNombresNoDeclaradosNoLleganALaSentencia) {
    auto m = orm::crear<Muro>({{"nombre", "A"}});
    m->crearInstanciaEnTablaSqlite();
    // Column names cannot be bound as parameters the way values can. Each name is therefore
    // checked against the declared fields and refused before it becomes part of the statement.
    EXPECT_THROW(m->crearInstanciaEnTablaSqlite({{"nombre\" TEXT); DROP TABLE obra_modelos_Muro; --", 1}}), orm::ErrorValor);
    EXPECT_THROW(m->leerInstanciaEnTablaSqlite({{"1=1 OR nombre", "x"}}), orm::ErrorValor);
    EXPECT_THROW(m->borrarInstanciaEnTablaSqlite({{"nombre = nombre OR 1", 1}}), orm::ErrorValor);
    // The row is still there and the table still answers, so none of the three refused calls
    // reached the database.
    EXPECT_EQ(columna("SELECT count(*) FROM obra_modelos_Muro"), (std::vector<std::string>{"1"}));
    // Values are bound, so quotes in a value stay text.
    EXPECT_TRUE(m->leerInstanciaEnTablaSqlite({{"nombre", "A' OR '1'='1"}}).empty());
    // A table name with quotes is quoted, not pasted.
    Muro::meta().valor("nombreTabla", "raro\"nombre");
    Muro::meta().crearTablaSqlite();
    // Creation and lookup must treat the quote inside the name alike, or the table just made would
    // not be found.
    EXPECT_TRUE(Muro::meta().existeTablaSqlite());
}

TEST_F(Sqlite, LeerConCondicionesIgnoraLasVaciasYLeeLosBooleanosComoTexto) {
    orm::crear<Muro>({{"nombre", "A"}, {"alto", 2.0}, {"visible", false}})->crearInstanciaEnTablaSqlite();
    orm::crear<Muro>({{"nombre", "B"}, {"alto", 2.0}, {"visible", true}})->crearInstanciaEnTablaSqlite();
    auto m = orm::crear<Muro>();
    // The empty alto is left out of the search. Compared with NULL in SQL, it would match no row
    // at all.
    EXPECT_EQ(m->leerInstanciaEnTablaSqlite({{"nombre", "A"}, {"alto", Valor()}}).size(), 1u);
    // Booleans are stored as the texts "0" and "1", so false has to be searched as "0".
    EXPECT_EQ(m->leerInstanciaEnTablaSqlite({{"visible", false}}).size(), 1u);
    EXPECT_EQ(m->leerInstanciaEnTablaSqlite({{"alto", 2}}).size(), 2u);
    // Requiring nombre to be both "A" and "B" would give no rows. One row comes back, so the two
    // conditions are not added together.
    EXPECT_EQ(m->leerInstanciaEnTablaSqlite({{"nombre", "A"}, {"diccAtributoABuscar", Valor::mapa({{"nombre", "B"}})}}).size(), 1u);
    EXPECT_FALSE(m->existeInstanciaEnTablaSqlite());  // its own id, 3, has no row
}

TEST_F(Sqlite, RellenarEscribeCadaObjetoDelRegistro) {
    orm::crear<Muro>({{"nombre", "A"}, {"alto", 1.0}});
    orm::crear<Muro>({{"nombre", "B"}, {"alto", 2.0}});
    Muro::meta().rellenarTablaSqlite();
    EXPECT_EQ(columna("SELECT id || nombre FROM obra_modelos_Muro ORDER BY id"), (std::vector<std::string>{"1A", "2B"}));
    Muro::meta().objects().first()->set("alto", 9.0);
    // Filling again updates the rows by id: row 1 takes 9.0 and no duplicates appear.
    Muro::meta().rellenarTablaSqlite();
    EXPECT_EQ(columna("SELECT alto FROM obra_modelos_Muro ORDER BY id"), (std::vector<std::string>{"9.0", "2.0"}));
    orm::crear<Muro>({{"nombre", "C"}, {"alto", 3.0}});
    // Only the listed columns are written. Row 3 is new and its alto is a real NULL, shown as "-",
    // while rows 1 and 2 keep their earlier heights.
    Muro::meta().rellenarTablaSqlite({"nombre"});
    EXPECT_EQ(columna("SELECT coalesce(alto, '-') FROM obra_modelos_Muro ORDER BY id"), (std::vector<std::string>{"9.0", "2.0", "-"}));
    Muro::meta().reset();
    // Nothing is expected after this call except that it does not throw once the registry has been
    // reset.
    Muro::meta().rellenarTablaSqlite();
}

TEST_F(Sqlite, GenerarInstanciasReconstruyeElRegistroConLosIdsGuardados) {
    // The last four columns are not declared by Muro. They show which column types become
    // attributes: VARCHAR2 and NUMBER do, lower-case number and BLOB do not, so the type name is
    // matched with its case.
    columna("CREATE TABLE obra_modelos_Muro (id INTEGER PRIMARY KEY, nombre TEXT, alto REAL, capas REAL, visible TEXT, "
            "nota VARCHAR2(20), peso NUMBER(5), precio number(5), foto BLOB)");
    columna("INSERT INTO obra_modelos_Muro VALUES (4, 'NULL', 2, 3, '1', 'x', 7, 8, x'00')");
    // The cast stores the raw cp1252 bytes of "Pé". The text '5' turns into 5.0 because of the
    // REAL column.
    columna("INSERT INTO obra_modelos_Muro VALUES (9, CAST(x'50E9' AS TEXT), 1.5, '5', '', 'y', 1, 1, NULL)");
    // This object must disappear: the registry is rebuilt from the rows, so two objects are
    // expected below and not three.
    orm::crear<Muro>();
    Muro::meta().generarInstanciasDesdeLaBaseDeDatos();
    auto todos = Muro::meta().objects().all();
    ASSERT_EQ(todos->size(), 2u);
    auto& a = (*todos)[0];
    EXPECT_EQ(a->getEntero("id"), 4);
    // The stored text "NULL" is read back as no value, the reverse of what writing a row does.
    EXPECT_TRUE(a->get("nombre").esNada());
    EXPECT_EQ(a->get("alto"), Valor(2.0));
    EXPECT_TRUE(a->get("capas").esDecimal());
    // The boolean column is not converted back: the object holds the text "1", not true.
    EXPECT_EQ(a->get("visible"), Valor("1"));
    EXPECT_EQ(a->get("nota"), Valor("x"));
    EXPECT_EQ(a->get("peso"), Valor(7.0));
    EXPECT_FALSE(a->tieneAtributo("precio"));
    EXPECT_FALSE(a->tieneAtributo("foto"));
    auto& b = (*todos)[1];
    EXPECT_EQ(b->get("nombre"), Valor("Pé"));
    EXPECT_EQ(b->get("capas"), Valor(5.0));
    EXPECT_EQ(b->get("visible"), Valor::bytes(""));
    // Numbering goes on after the highest id loaded, 9, and does not fill the gaps.
    EXPECT_EQ(orm::crear<Muro>()->getEntero("id"), 10);
    // A REAL column without value cannot be read as a decimal: the rows before it stay built.
    columna("INSERT INTO obra_modelos_Muro VALUES (12, 'C', NULL, 1, '', 'z', 1, 1, NULL)");
    EXPECT_THROW(Muro::meta().generarInstanciasDesdeLaBaseDeDatos(), orm::ErrorValor);
    // The two are rows 4 and 9. The object created above with id 10 is gone, so a failed rebuild
    // does not restore the earlier registry.
    EXPECT_EQ(Muro::meta().objects().all()->size(), 2u);
}

TEST_F(Sqlite, SinTablaLosLectoresNoFallanYSinRutaTodoFalla) {
    auto m = orm::crear<Muro>();
    EXPECT_TRUE(Muro::meta().leerTablaSqlite().empty());
    EXPECT_FALSE(m->existeInstanciaEnTablaSqlite());
    // With no table there are no rows, yet the registry is still emptied: m is no longer in it.
    Muro::meta().generarInstanciasDesdeLaBaseDeDatos();
    EXPECT_TRUE(Muro::meta().objects().all()->empty());
    Muro::meta().limpiarTablaSqlite();
    // An update needs an existing table, unlike the readers and the clearing call above.
    EXPECT_THROW(m->actualizarInstanciaEnTablaSqlite(), orm::ErrorSqlite);
    Muro::meta().valor("rutaBaseDatos", Valor());
    EXPECT_THROW(Muro::meta().existeTablaSqlite(), orm::ErrorSqlite);
}

TEST_F(Sqlite, LimpiarDejaLaTablaSinFilas) {
    orm::crear<Muro>({{"nombre", "A"}})->crearInstanciaEnTablaSqlite();
    Muro::meta().limpiarTablaSqlite();
    EXPECT_TRUE(Muro::meta().existeTablaSqlite());
    EXPECT_TRUE(Muro::meta().leerTablaSqlite().empty());
}

TEST(Cp1252, ConvierteEnAmbosSentidosYRechazaLoQueNoCabe) {
    EXPECT_EQ(orm::decodificar("\x80\xE9\x9F"), "€éŸ");
    EXPECT_EQ(orm::codificar("€éŸ"), "\x80\xE9\x9F");
    // 0x81 is one of the five bytes without a character in cp1252; the next check lists them all.
    EXPECT_THROW(orm::decodificar("a\x81"), orm::ErrorCodificacion);
    // The third argument drops undefined bytes instead of throwing. The literal is split because a
    // hex escape takes every hex digit that follows, and "b" is one.
    EXPECT_EQ(orm::decodificar("a\x81\x8D\x8F\x90\x9D" "b", "cp1252", true), "ab");
    EXPECT_THROW(orm::codificar("日本"), orm::ErrorCodificacion);
    // A lone C3 opens a two-byte UTF-8 sequence that never ends, so the input itself is malformed.
    EXPECT_THROW(orm::codificar("\xC3"), orm::ErrorCodificacion);
    EXPECT_THROW(orm::codificar("x", "latin9"), orm::ErrorCodificacion);
}

}  // namespace

namespace {

// A text held once is, wherever a value goes, the plain text it holds: its kind, truth, equality both ways
// (with Unicode and with byte text), its text forms, the JSON and the SQLite row written. Copies share it,
// and a record that takes another value lets it go.
TEST_F(Sqlite, UnTextoCompartidoEsElTextoQueGuarda) {
    // The samples cover empty text, plain ASCII, a two-byte character, the characters that JSON
    // and SQL must escape, and a text far too long for a string's inline buffer.
    const std::string textos[] = {"", "Muro", "Pared \xC3\xA9", "comilla ' barra \\ \"doble\"\n", std::string(100000, 'x')};
    for (const std::string& t : textos) {
        SCOPED_TRACE(t.substr(0, 24));
        auto m = orm::crear<Muro>({{"alto", 1.0}});
        // A weak pointer watches the text without keeping it alive, so expired() tells when the
        // last holder has let go.
        std::weak_ptr<const std::string> guardado;
        {
            auto compartido = std::make_shared<const std::string>(t);
            guardado = compartido;
            const Valor llano(t), s(compartido);
            EXPECT_EQ(s.tipo(), Valor::Tipo::Texto);
            EXPECT_TRUE(s.esTexto());
            EXPECT_EQ(s.comoTexto(), t);
            EXPECT_EQ(s.esVerdadero(), !t.empty());
            EXPECT_TRUE(s == llano && llano == s);
            EXPECT_FALSE(s == Valor(t + "y") || Valor(t + "y") == s);
            // Byte text equals Unicode text only when it is pure ASCII. For "Pared é" both hold
            // the same bytes and still compare as different.
            const bool ascii = t.find('\xC3') == std::string::npos;
            EXPECT_EQ(s == Valor::bytes(t), ascii);
            EXPECT_EQ(Valor::bytes(t) == s, ascii);
            EXPECT_FALSE(s == Valor() || s == Valor(0));
            EXPECT_EQ(orm::textoDe(s), t);
            EXPECT_EQ(orm::textoDe(Valor::lista({s})), orm::textoDe(Valor::lista({llano})));
            EXPECT_THROW(s.comoEntero(), orm::ErrorTipo);

            const Valor copia = s;
            // Equal addresses prove that the copy shares the string; equal contents alone would
            // not.
            EXPECT_EQ(&copia.comoTexto(), compartido.get());
            EXPECT_EQ(copia.comoTextoCompartido(), compartido);
            EXPECT_EQ(*llano.comoTextoCompartido(), t);

            // quote() shows an SQL null as NULL and text within quotes, so a change of stored type
            // would be noticed too.
            const std::string fila = "SELECT quote(nombre) FROM obra_modelos_Muro WHERE id = " + std::to_string(m->getEntero("id"));
            m->set("nombre", llano);
            // The JSON and the row of the plain text are taken first, from the same object and id,
            // so any later difference can come only from the shared text.
            const std::string jsonLlano = m->serializarInstanciaJson();
            m->crearOActualizarInstanciaEnTablaSqlite();
            const auto filaLlano = columna(fila);
            m->set("nombre", s);
            EXPECT_EQ(&m->get("nombre").comoTexto(), compartido.get());
            EXPECT_EQ(m->serializarInstanciaJson(), jsonLlano);
            m->crearOActualizarInstanciaEnTablaSqlite();
            EXPECT_EQ(columna(fila), filaLlano);
        }
        // Every local holder ended with the block above, which leaves the record as the only
        // owner.
        EXPECT_FALSE(guardado.expired()) << "the record holds it";
        m->set("nombre", "Otro");
        EXPECT_TRUE(guardado.expired());
    }
}

// Under a locale whose decimal mark is a comma (the summary sets the user's locale for display), stored decimals
// are still rounded to twelve digits and written in C notation.
TEST_F(Sqlite, LosDecimalesNoDependenDelLocale) {
    {
        // With a decimal comma the value would be written as 0,333333333333, which SQLite cannot
        // read as a number and would keep as text.
        const soporte::LocaleComa coma(LC_NUMERIC);
        auto m = orm::crear<Muro>({{"nombre", "A"}, {"alto", 1.0 / 3.0}});
        m->crearInstanciaEnTablaSqlite();
    }
    EXPECT_EQ(columna("SELECT alto FROM obra_modelos_Muro"), (std::vector<std::string>{"0.333333333333"}));
}

}  // namespace
