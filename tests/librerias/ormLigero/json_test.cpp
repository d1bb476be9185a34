// JSON documents of whole object graphs: writing, loading, and stored documents that must not harm.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <fstream>
#include <sstream>

#include "Tarvo/librerias/documentoJson.h"
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Tarvo/librerias/lecturaJson.h"
#include "librerias/ormLigero/clasesPrueba.h"
#include "soporte/numerosFueraDeRango.h"

namespace {

using namespace pruebas;
using orm::Valor;

class Json : public ::testing::Test {
protected:
    void SetUp() override {
        vaciarRegistros();
        orm::fijarSalida([this](const std::string& l) { lineas.push_back(l); });
    }
    void TearDown() override { orm::fijarSalida(nullptr); }
    std::vector<std::string> lineas;
};

TEST_F(Json, UnHijoSeEscribeComoDocumentoEnUnaLinea) {
    auto c = orm::crear<Consumo>({{"potencia", 2.5}, {"meses", 12}, {"activo", true}, {"tipo", "gas"}});
    EXPECT_EQ(c->serializarInstanciaJson(),
              "{\"className\": \"Consumo\", \"classModuleName\": \"pruebas.auditoria\", \"potencia\": 2.5, "
              "\"meses\": 12, \"activo\": true, \"tipo\": \"gas\", \"fecha\": null, \"valores\": null, \"codigo\": null, "
              "\"proyecto\": null}");
}

// Texts are escaped as RapidJSON escapes them: quotes, backslashes and control bytes only (short forms
// where JSON has them, \u00XX with capitals otherwise); "/", DEL and non-ASCII stay as they are. The child
// inside its parent is escaped once more.
TEST_F(Json, LosTextosSeEscapanComoEscribeRapidJson) {
    auto p = orm::crear<Proyecto>({{"nombre", std::string("a\"b\\c/\x01\x1f\b\f\n\r\t\x7f\xc3\xb1", 16)}});
    auto c = orm::crear<Consumo>({{"proyecto", p}, {"codigo", "x\"\n"}});
    EXPECT_EQ(c->serializarInstanciaJson(),
              "{\"className\": \"Consumo\", \"classModuleName\": \"pruebas.auditoria\", \"potencia\": null, "
              "\"meses\": null, \"activo\": null, \"tipo\": null, \"fecha\": null, \"valores\": null, "
              "\"codigo\": \"x\\\"\\n\"}");
    const std::string json = p->serializarInstanciaJson();
    EXPECT_NE(json.find("\"nombre\": \"a\\\"b\\\\c/\\u0001\\u001F\\b\\f\\n\\r\\t\x7f\xc3\xb1\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"consumos\": [\"{\\\"className\\\": \\\"Consumo\\\", "), std::string::npos) << json;
    EXPECT_NE(json.find("\\\"codigo\\\": \\\"x\\\\\\\"\\\\n\\\"}\"]"), std::string::npos) << json;
    auto q = orm::crear<Proyecto>();
    q->loadDesdeJson(json);
    EXPECT_EQ(q->get("nombre"), p->get("nombre"));
    ASSERT_EQ(q->listaDe<Consumo>("consumos").size(), 1u);
    EXPECT_EQ(q->listaDe<Consumo>("consumos")[0]->get("codigo"), Valor("x\"\n"));
}

TEST_F(Json, LosDecimalesSeEscribenConSusCifrasMasCortas) {
    const std::vector<std::pair<double, std::string>> casos = {
        {2400.0, "2400.0"}, {-3.0, "-3.0"}, {0.0, "0.0"}, {-0.0, "-0.0"}, {0.92, "0.92"}, {1250.75, "1250.75"},
        {9007199254740993.0, "9007199254740992.0"}, {999999999999999.0, "999999999999999.0"},
        {1e15, "1000000000000000.0"}, {1e22, "1e22"}, {1e-7, "1e-7"}};
    for (const auto& [x, texto] : casos) {
        auto p = orm::crear<Proyecto>({{"superficie", x}});
        EXPECT_NE(p->serializarInstanciaJson().find("\"superficie\": " + texto + ","), std::string::npos) << texto;
    }
}

TEST(ValorDeJson, CadaTipoDeJsonDaSuValor) {
    rapidjson::Document d;
    d.Parse(R"({"n": null, "b": true, "i": -7, "g": 18446744073709551615, "x": 2.5, "t": "añ",
               "l": [1, [2.0], {}], "m": {"a": 1, "b": 2, "a": 3}})");
    ASSERT_FALSE(d.HasParseError());
    Valor v = orm::valorDeJson(d);
    ASSERT_TRUE(v.esMapa());
    const orm::Tabla& m = *v.comoMapa();
    EXPECT_EQ(m.claves(), (std::vector<std::string>{"n", "b", "i", "g", "x", "t", "l", "m"}));
    EXPECT_TRUE(m.at("n").esNada());
    EXPECT_EQ(m.at("b"), Valor(true));
    EXPECT_TRUE(m.at("i").esEntero());
    EXPECT_EQ(m.at("i"), Valor(-7));
    EXPECT_TRUE(m.at("g").esDecimal());            // beyond a 64-bit integer
    EXPECT_EQ(m.at("x"), Valor(2.5));
    EXPECT_EQ(m.at("t"), Valor("añ"));
    EXPECT_EQ(m.at("l"), Valor::lista({1, Valor::lista({2.0}), Valor::mapa()}));
    EXPECT_TRUE(m.at("l").comoLista()->at(1).comoLista()->at(0).esDecimal());
    EXPECT_EQ(m.at("m"), Valor::mapa({{"a", 3}, {"b", 2}}));   // a repeated name: first place, last value
}

TEST(ValorDeJson, UnAnidamientoSinFinEsUnErrorNoUnDesbordamiento) {
    const std::string hondo = std::string(100000, '[') + std::string(100000, ']');
    rapidjson::Document d;
    d.Parse<rapidjson::kParseIterativeFlag>(hondo.c_str(), hondo.size());
    ASSERT_FALSE(d.HasParseError());
    EXPECT_THROW(orm::valorDeJson(d), orm::ErrorValor);
    const std::string justo = std::string(100, '[') + std::string(100, ']');
    d.Parse(justo.c_str(), justo.size());
    EXPECT_TRUE(orm::valorDeJson(d).esLista());
}

// A number read from a text no double holds as written, or one shorter than the writer's form, becomes a
// value that keeps that text wherever the number stands in the tree, read or copied, and a record writes it
// back with its digits.
TEST_F(Json, UnNumeroLeidoConservaSuTextoAlPasarAValor) {
    namespace lj = Tarvo::librerias::lecturaJson;
    const std::string textos[] = {"18446744073709551617", "1e5", "1.00605", "0e400", "123456789012345678901234",
                                  "18446744073709551615", "-9223372036854775809", "1e400"};
    using Extraer = std::function<Valor(const rapidjson::Value&)>;
    const std::pair<const char*, Extraer> lugares[] = {
        {"el número solo", [](const rapidjson::Value& d) { return orm::valorDeJson(d["x"]); }},
        {"un miembro", [](const rapidjson::Value& d) { return orm::valorDeJson(d).comoMapa()->at("x"); }},
        {"un elemento", [](const rapidjson::Value& d) { return orm::valorDeJson(d).comoMapa()->at("l").comoLista()->at(0); }},
        {"una lista en una lista",
         [](const rapidjson::Value& d) {
             return orm::valorDeJson(d).comoMapa()->at("l").comoLista()->at(1).comoLista()->at(0);
         }},
        {"un objeto en un objeto",
         [](const rapidjson::Value& d) { return orm::valorDeJson(d["m"]).comoMapa()->at("y"); }},
    };
    for (const std::string& t : textos) {
        const std::string json = "{\"x\": " + t + ", \"l\": [" + t + ", [" + t + "]], \"m\": {\"y\": " + t + "}}";
        rapidjson::Document d;
        ASSERT_TRUE(lj::leerTexto<rapidjson::kParseIterativeFlag>(json, d, {0, true}).bien()) << t;
        rapidjson::Document otro;
        const rapidjson::Value copia = lj::copiar(d, otro.GetAllocator());
        for (const auto* arbol : {static_cast<const rapidjson::Value*>(&d), &copia})
            for (const auto& [lugar, extraer] : lugares) {
                const std::string caso = t + " en " + lugar + (arbol == &d ? "" : " de una copia");
                const Valor v = extraer(*arbol);
                ASSERT_TRUE(v.esDecimal()) << caso;
                ASSERT_NE(v.textoLeido(), nullptr) << caso;
                EXPECT_EQ(*v.textoLeido(), t) << caso;
                auto p = orm::crear<Proyecto>({{"superficie", v}});
                EXPECT_NE(p->serializarInstanciaJson().find("\"superficie\": " + t + ","), std::string::npos) << caso;
            }
    }
}

TEST_F(Json, UnProyectoConDosConsumosVuelveAUnProyectoNuevo) {
    auto p = orm::crear<Proyecto>({{"nombre", "Casa"}, {"superficie", 120.0}});
    orm::crear<Consumo>({{"proyecto", p}, {"potencia", 1.0}, {"codigo", "añadido €"}});
    orm::crear<Consumo>({{"proyecto", p}, {"potencia", 2.0}, {"valores", Valor::lista({1.5, 2})}});
    std::string json = p->serializarInstanciaJson();
    EXPECT_NE(json.find("añadido €"), std::string::npos);  // written as themselves
    EXPECT_EQ(json.find("\"id\""), std::string::npos);
    EXPECT_EQ(json.find("instanciaPadre"), std::string::npos);
    auto q = orm::crear<Proyecto>();
    q->loadDesdeJson(json);
    EXPECT_EQ(q->get("nombre"), Valor("Casa"));
    EXPECT_EQ(q->get("superficie"), Valor(120.0));
    auto hijos = q->listaDe<Consumo>("consumos");
    ASSERT_EQ(hijos.size(), 2u);
    EXPECT_EQ(hijos[0]->getEntero("id"), 3);
    EXPECT_EQ(hijos[1]->getEntero("id"), 4);
    EXPECT_EQ(hijos[0]->getObjeto("proyecto"), q);
    EXPECT_EQ(hijos[0]->get("codigo"), Valor("añadido €"));
    EXPECT_EQ(hijos[1]->get("valores"), Valor::lista({1.5, 2}));
    EXPECT_TRUE(hijos[1]->getLista("valores")->at(1).esEntero());
    q->loadDesdeJson(json);
    EXPECT_EQ(q->listaDe<Consumo>("consumos").size(), 4u);  // loading appends
}

TEST_F(Json, LosAtributosSimplesVuelvenIguales) {
    auto p = orm::crear<Proyecto>();
    p->set("vacia", Valor::lista());
    p->set("textos", Valor::lista({"{\"a\": 1}", "b"}));
    p->set("entero", 5);
    p->set("grande", Valor(static_cast<std::int64_t>(1) << 40));
    p->set("bandera", false);
    p->set("nada", Valor());
    p->set("tupla", Valor::tupla({1, "x"}));
    p->set("bytes", Valor::bytes("caf\xE9"));
    p->set("mapa", Valor::mapa({{"k", Valor::lista({Valor(), true})}}));
    p->set("_oculto", 1);
    p->set("datosOriginalVadro", "x");
    p->set("fecha", orm::Fecha{2020, 1, 1});
    auto q = orm::crear<Proyecto>();
    q->loadDesdeJson(p->serializarInstanciaJson());
    EXPECT_EQ(q->get("vacia"), Valor::lista());
    EXPECT_EQ(q->get("textos"), Valor::lista({"{\"a\": 1}", "b"}));
    EXPECT_EQ(q->get("entero"), Valor(5));
    EXPECT_EQ(q->get("grande"), Valor(static_cast<std::int64_t>(1) << 40));
    EXPECT_EQ(q->get("bandera"), Valor(false));
    EXPECT_TRUE(q->get("nada").esNada());
    EXPECT_EQ(q->get("tupla"), Valor::lista({1, "x"}));
    EXPECT_EQ(q->get("bytes"), Valor("café"));
    EXPECT_EQ(q->get("mapa"), Valor::mapa({{"k", Valor::lista({Valor(), true})}}));
    EXPECT_FALSE(q->tieneAtributo("_oculto"));
    EXPECT_FALSE(q->tieneAtributo("datosOriginalVadro"));
    EXPECT_FALSE(q->tieneAtributo("fecha"));
}

TEST_F(Json, UnDecimalNoFinitoNoSeEscribeYElMensajeNombraElCampo) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* campo;
        Valor valor;
        bool enHijo;
    } casos[] = {
        {"superficie", Valor(inf), false},
        {"x", Valor(std::nan("")), false},
        {"lista", Valor::lista({1.0, -inf}), false},
        {"mapa", Valor::mapa({{"k", inf}}), false},
        {"potencia", Valor(inf), true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        vaciarRegistros();
        auto p = orm::crear<Proyecto>({{"nombre", "Casa"}});
        auto destino = c.enHijo ? orm::RefObjeto(orm::crear<Consumo>({{"proyecto", p}})) : orm::RefObjeto(p);
        destino->set(c.campo, c.valor);
        try {
            p->serializarInstanciaJson();
            ADD_FAILURE() << "written";
        } catch (const orm::ErrorValor& e) {
            const std::string texto = e.what();
            EXPECT_NE(texto.find(std::string("«") + c.campo + "»"), std::string::npos) << texto;
            EXPECT_NE(texto.find("no es un número finito"), std::string::npos) << texto;
            if (!c.enHijo) {
                EXPECT_NE(texto.find("Proyecto «Casa»"), std::string::npos) << texto;
            }
        }
        // Asked to go on: the field is written as null and named, with its record; the rest is written.
        std::vector<orm::CampoNoFinito> noFinitos;
        const std::string json = p->serializarInstanciaJson(&noFinitos);
        ASSERT_EQ(noFinitos.size(), 1u);
        EXPECT_EQ(noFinitos[0].registro, destino);
        EXPECT_EQ(noFinitos[0].campo, c.campo);
        const std::string comilla = c.enHijo ? "\\\"" : "\"";   // a child is a document inside a text
        EXPECT_NE(json.find(comilla + c.campo + comilla + ": null"), std::string::npos) << json;
        EXPECT_NE(json.find("\"nombre\": \"Casa\""), std::string::npos) << json;
    }
}

// Records whose fields are left at defaults of every kind, a text default taking escapes among them.
class ConDefectos : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c =
            orm::Clase::declarar<ConDefectos>("ConDefectos", "pruebas.auditoria")
                .registro()
                .campo("texto", orm::CharField::crear({{"default", std::string("a\"b\\\n\x01\xc3\xb1")}}))
                .campo("entero", orm::IntegerField::crear({{"default", 7}}))
                .campo("activo", orm::BooleanField::crear({{"default", true}}))
                .campo("decimal", orm::FloatField::crear({{"default", 0.25}}))
                .campo("vacio", orm::CharField::crear({}))
                .campo("proyecto", orm::ForeignKey::crear({{"model", Proyecto::meta()}, {"related_name", "conDefectos"}}));
        return c;
    }
};

// The count gives the length of the text the export writes (non-finite numbers as null) and of that text
// written as a JSON string, on records whose texts take every kind of escape, children inside children,
// fields left at their defaults and a number JSON cannot hold; nothing is noted or logged.
TEST_F(Json, ElLargoContadoEsElDelTextoEscritoYElDeSuTextoEscapado) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* que;
        std::function<orm::RefObjeto()> construir;
    } casos[] = {
        {"vacío", [] { return orm::crear<Proyecto>(); }},
        {"escapes", [] { return orm::crear<Proyecto>({{"nombre", std::string("a\"b\\c/\x01\x1f\b\f\n\r\t\x7f\xc3\xb1\0", 17)}}); }},
        {"hijos y nietos",
         [] {
             auto p = orm::crear<Proyecto>({{"nombre", "Casa \"grande\""}});
             for (int i = 0; i < 3; ++i) orm::crear<Consumo>({{"proyecto", p}, {"codigo", std::string(i, '\\') + "\n\x02"}});
             p->set("anidado", Valor(orm::crear<Proyecto>({{"nombre", "dentro \"\\"}})));
             return orm::RefObjeto(p);
         }},
        {"por defecto",
         [] {
             auto p = orm::crear<Proyecto>({{"nombre", "Casa"}});
             for (int i = 0; i < 3; ++i) orm::crear<ConDefectos>({{"proyecto", p}});
             orm::crear<ConDefectos>({{"proyecto", p}, {"texto", "x\"\""}, {"entero", 123456}, {"vacio", "\t"}});
             orm::crear<Consumo>({{"proyecto", p}});
             return orm::RefObjeto(p);
         }},
        {"no finito",
         [inf] {
             auto p = orm::crear<Proyecto>({{"nombre", "Casa"}});
             orm::crear<Consumo>({{"proyecto", p}})->set("potencia", Valor(inf));
             p->set("lista", Valor::lista({1.0, std::nan("")}));
             return orm::RefObjeto(p);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        vaciarRegistros();
        auto m = std::dynamic_pointer_cast<orm::Model>(c.construir());
        std::vector<orm::CampoNoFinito> noFinitos;
        const orm::Model::LargoJson largo = m->largoJson();
        EXPECT_TRUE(lineas.empty());
        const std::string texto = m->serializarInstanciaJson(&noFinitos);
        EXPECT_EQ(largo.largo, texto.size());
        rapidjson::StringBuffer escapado;
        rapidjson::Writer<rapidjson::StringBuffer> w(escapado);
        w.String(texto.data(), static_cast<rapidjson::SizeType>(texto.size()));
        EXPECT_EQ(largo.escapado, escapado.GetSize());
    }
}

// A field reads a number that is not finite as no value; a member the audit does not read keeps it, and
// is written back as it was read.
TEST_F(Json, UnNumeroNoFinitoGuardadoSeLeeSinValorYSePuedeVolverAEscribir) {
    auto p = orm::crear<Proyecto>();
    p->loadDesdeJson(R"({"superficie": Infinity, "x": NaN, "y": -Infinity, "w": [1.5, Infinity], "n": 2.5, "g": 1e400,
                         "h": -1e309, "i": )" + std::string(401, '9') + R"(, "t": "1e400"})");
    EXPECT_TRUE(p->get("superficie").esNada());
    EXPECT_EQ(p->get("t"), Valor("1e400"));
    EXPECT_EQ(p->get("n"), Valor(2.5));
    EXPECT_EQ(p->get("g"), Valor(HUGE_VAL));
    const std::string json = p->serializarInstanciaJson();
    EXPECT_NE(json.find(R"("x": NaN, "y": -Infinity, "w": [1.5, Infinity], "n": 2.5, "g": 1e400, "h": -1e309, "i": )" +
                        std::string(401, '9') + R"(, "t": "1e400")"),
              std::string::npos)
        << json;
    auto q = orm::crear<Proyecto>();
    q->loadDesdeJson(json);
    EXPECT_EQ(q->serializarInstanciaJson(), json);
}

// A decimal whose text is shorter than the writer's form of its value is written back as it was read, in a
// field as in a member the audit does not read; the same value set anew is written in the writer's form.
TEST_F(Json, UnDecimalMasCortoQueSuFormaEscritaSeVuelveAEscribirComoSeLeyo) {
    auto p = orm::crear<Proyecto>();
    p->loadDesdeJson(R"({"superficie": 1e5, "x": [1.5e3, 1.00605, 0.00000491, 123e-2], "y": -1E+05})");
    EXPECT_EQ(p->get("superficie"), Valor(1e5));
    const std::string json = p->serializarInstanciaJson();
    EXPECT_NE(json.find(R"("superficie": 1e5,)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("x": [1.5e3, 1.00605, 0.00000491, 1.23], "y": -1E+05)"), std::string::npos) << json;
    p->set("superficie", Valor(1e5));
    EXPECT_NE(p->serializarInstanciaJson().find(R"("superficie": 100000.0,)"), std::string::npos);
}

// Whole numbers beyond 64 bits and numbers too large for a double, bare or nested, are written back as
// they were read: in members the audit does not read, in a record's fields and in its unknown members. A
// field holding a number that is not finite, bare or nested, reads it as no value and is noted.
TEST_F(Json, LosNumerosQueUnDecimalNoGuardaSeEscribenComoSeLeyeron) {
    const std::string consumo = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", )"
                                R"("potencia": 18446744073709551617, "nota": [-9223372036854775809], "valores": [1, [1e400]]})";
    auto p = orm::crear<Proyecto>();
    std::vector<orm::CampoNoFinito> vaciados;
    p->loadDesdeJson(R"({"notaEnteros": [18446744073709551617, -9223372036854775809], "notaLista": [[1e400], )"
                     R"([[-1e309, 3]], 1e400], "notaObjeto": {"x": 1e400, "y": 0e400}, )"
                     R"("superficie": 123456789012345678901234567890, "consumos": [)" + comoTexto(consumo) + "]}",
                     &vaciados);
    EXPECT_EQ(p->getDecimal("superficie"), 1.2345678901234568e29);
    const std::string json = p->serializarInstanciaJson();
    for (const char* esperado : {R"("notaEnteros": [18446744073709551617, -9223372036854775809])",
                                 R"("notaLista": [[1e400], [[-1e309, 3]], 1e400])", R"("notaObjeto": {"x": 1e400, "y": 0e400})",
                                 R"("superficie": 123456789012345678901234567890)", R"(\"potencia\": 18446744073709551617)",
                                 R"(\"nota\": [-9223372036854775809])", R"(\"valores\": [1, [null]])"})
        EXPECT_NE(json.find(esperado), std::string::npos) << esperado << " en\n" << json;
    ASSERT_EQ(vaciados.size(), 1u);
    EXPECT_EQ(vaciados[0].campo, "valores");
    auto q = orm::crear<Proyecto>();
    q->loadDesdeJson(json);
    EXPECT_EQ(q->serializarInstanciaJson(), json);
}

// An element passed over is kept aside as it was written, digits included.
TEST_F(Json, LoQueSeApartaLlevaLasCifrasConQueSeGuardo) {
    const std::string largo = "123456789012345678901234567890";
    auto p = orm::crear<Proyecto>();
    const auto omitidos =
        p->loadDesdeJson(R"({"consumos": [[1e400], )" + largo + R"(, 0e400, -0E+400, [1,{"a":-1e309}], "x"]})");
    const std::vector<std::string> esperados = {"[1e400]", largo, "0e400", "-0E+400", R"([1,{"a":-1e309}])", "x"};
    ASSERT_EQ(omitidos.size(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) EXPECT_EQ(omitidos[i].texto, esperados[i]) << i;
}

TEST_F(Json, LosNumerosSeLeenExactosYSinComportamientoIndefinido) {
    auto p = orm::crear<Proyecto>();
    p->loadDesdeJson(R"({"a": 0E40, "b": 0.1, "c": 1e308, "d": -0.0, "e": 18446744073709551615, "f": 5e-324,
                         "g": 0.30000000000000004, "h": -9223372036854775808, "i": -1e-400,
                         "j": 0.00000000000000000000000000000000000000000000000000000001e-300})");
    EXPECT_EQ(p->get("a"), Valor(0.0));
    EXPECT_TRUE(p->get("a").esDecimal());
    EXPECT_EQ(p->getDecimal("b"), 0.1);
    EXPECT_EQ(p->getDecimal("c"), 1e308);
    EXPECT_TRUE(std::signbit(p->getDecimal("d")));
    EXPECT_EQ(p->getDecimal("e"), 18446744073709551615.0);
    EXPECT_EQ(p->getDecimal("f"), 5e-324);
    EXPECT_EQ(p->getDecimal("g"), 0.1 + 0.2);
    EXPECT_EQ(p->get("h"), Valor(std::numeric_limits<std::int64_t>::min()));
    // Below the smallest double is zero with its sign, not an infinity.
    EXPECT_EQ(p->getDecimal("i"), 0.0);
    EXPECT_TRUE(std::signbit(p->getDecimal("i")));
    EXPECT_EQ(p->get("j"), Valor(0.0));
    // What is written reads back as the same double.
    auto q = orm::crear<Proyecto>();
    q->loadDesdeJson(p->serializarInstanciaJson());
    EXPECT_EQ(q->getDecimal("g"), 0.1 + 0.2);
    EXPECT_EQ(q->getDecimal("f"), 5e-324);
}

// A stored number that RapidJSON's own range check stops at reads as its value, or the document is
// refused with the number's own error and place.
class JsonFueraDeRango : public Json, public testing::WithParamInterface<soporte::NumeroFueraDeRango> {};

TEST_P(JsonFueraDeRango, SeLeePorSuValorOSeRechazaPorSuGramatica) {
    const auto& c = GetParam();
    auto p = orm::crear<Proyecto>();
    const std::string texto = "{\"x\": " + c.texto + "}";
    if (c.codigo != rapidjson::kParseErrorNone) {
        try {
            p->loadDesdeJson(texto);
            FAIL() << "se esperaba un error";
        } catch (const orm::ErrorValor& e) {
            EXPECT_EQ(std::string(e.what()), std::string("No se puede cargar el documento: JSON no válido (") +
                                                 rapidjson::GetParseError_En(c.codigo) + ", posición " +
                                                 std::to_string(6 + c.posicion) + ")");
        }
        return;
    }
    p->loadDesdeJson(texto);
    ASSERT_TRUE(p->get("x").esDecimal());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(p->getDecimal("x")), std::bit_cast<std::uint64_t>(c.valor)) << p->getDecimal("x");
}

INSTANTIATE_TEST_SUITE_P(Casos, JsonFueraDeRango, testing::ValuesIn(soporte::numerosFueraDeRango()),
                         [](const auto& i) { return i.param.nombre; });

TEST_F(Json, UnaRelacionSinValorSeEscribeComoNullYAlCargarBorraElEnlace) {
    auto puente = orm::nuevo<ProyectoPuente>();
    auto suelto = orm::crear<Proyecto>();
    std::string json = suelto->serializarInstanciaJson();
    EXPECT_NE(json.find("\"proyectoAnfitrion\": null"), std::string::npos);
    auto enlazado = orm::crear<Proyecto>({{"proyectoAnfitrion", puente}});
    EXPECT_EQ(enlazado->serializarInstanciaJson().find("proyectoAnfitrion"), std::string::npos);
    enlazado->loadDesdeJson(json);
    EXPECT_TRUE(enlazado->get("proyectoAnfitrion").esNada());
}

TEST_F(Json, UnHijoUnicoEnUnAtributoSeReconstruyeYSeEnlazaUnoAUno) {
    auto p = orm::crear<Proyecto>();
    auto c = orm::crear<Caldera>({{"nombre", "Sala"}, {"anexo", p}});
    std::string json = p->serializarInstanciaJson();
    auto q = orm::crear<Proyecto>();
    q->loadDesdeJson(json);
    auto hijo = q->getObjeto<Caldera>("caldera");
    ASSERT_TRUE(hijo);
    EXPECT_NE(hijo, c);
    EXPECT_EQ(hijo->get("nombre"), Valor("Sala"));
    EXPECT_EQ(hijo->getObjeto("anexo"), q);
}

TEST_F(Json, UnaClaseNoDeclaradaDejaElValorTalCual) {
    std::string hijo = R"({"className": "Consumo", "classModuleName": "no.cargado"})";
    auto p = orm::crear<Proyecto>();
    std::string doc = "{\"lista\": [\"" + std::string("{\\\"className\\\": \\\"Consumo\\\", \\\"classModuleName\\\": \\\"no.cargado\\\"}") + "\"]}";
    p->loadDesdeJson(doc);
    EXPECT_EQ(p->get("lista"), Valor::lista({hijo}));
    EXPECT_TRUE(Consumo::meta().objects().all()->empty());
}

// A child that no relation links to the owner under the list's name would be linked to no list, or to
// another, and be lost at the next save: it is passed over and returned, and nothing of it is built.
TEST_F(Json, SinRelacionConElDuenioLosHijosSeDevuelvenSinCrearse) {
    std::string json = orm::crear<Luminaria>()->serializarInstanciaJson();
    auto q = orm::crear<Luminaria>();
    const auto omitidos = q->loadDesdeJson("{\"hijas\": [" + comoTexto(json) + ", " + comoTexto(json) + "]}");
    EXPECT_FALSE(q->tieneAtributo("hijas"));
    EXPECT_EQ(Luminaria::meta().objects().all()->size(), 2u);
    ASSERT_EQ(omitidos.size(), 2u);
    EXPECT_EQ(omitidos[1].lista, "hijas");
    EXPECT_EQ(omitidos[1].texto, json);
}

TEST_F(Json, UnHijoIlegibleSeOmiteYSeDevuelveConSuTextoSinPerderLosDemas) {
    std::string bueno = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "potencia": 1.0})";
    std::string fechaMala = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "fecha": "31/02/2020"})";
    std::string truncado = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "poten)";
    std::string desconocida = R"({"className": "Consumo", "classModuleName": "no.cargado"})";
    // A record that no relation links to the owner: the owner's own class (holding a consumption of its own).
    std::string proyecto = R"({"className": "Proyecto", "classModuleName": "pruebas.auditoria", "consumos": [)" +
                           comoTexto(bueno) + "]}";
    std::string repetida = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "potencia": 1.0, "potencia": 2.0})";
    std::string repetidaDentro = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "valores": [{"a": 1, "a": 1}]})";
    std::string sustituto = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "codigo": "\uDC00"})";
    struct Caso {
        const char* nombre;
        std::vector<std::string> elementos;   // JSON values of the list
        std::vector<std::pair<std::size_t, std::string>> omitidos;
        std::size_t cargados;
    } casos[] = {
        {"entre buenos", {comoTexto(bueno), "\"no es json\"", comoTexto(fechaMala), "7", comoTexto(bueno)},
         {{1, "no es json"}, {2, fechaMala}, {3, "7"}}, 2},
        {"el primero de clase desconocida", {comoTexto(desconocida), comoTexto(bueno)}, {{0, desconocida}}, 1},
        {"el primero truncado", {comoTexto(truncado), comoTexto(bueno)}, {{0, truncado}}, 1},
        {"ninguno se lee", {"1", "[2]"}, {{0, "1"}, {1, "[2]"}}, 0},
        {"números demasiado grandes, como se escribieron", {"1e400", std::string(400, '9'), "-1E+309", "Infinity"},
         {{0, "1e400"}, {1, std::string(400, '9')}, {2, "-1E+309"}, {3, "Infinity"}}, 0},
        {"de una clase sin relación con el dueño", {comoTexto(proyecto), comoTexto(bueno)}, {{0, proyecto}}, 1},
        {"con una clave repetida", {comoTexto(repetida), comoTexto(bueno), comoTexto(repetidaDentro)},
         {{0, repetida}, {2, repetidaDentro}}, 1},
        {"con un sustituto suelto", {comoTexto(bueno), comoTexto(sustituto)}, {{1, sustituto}}, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        vaciarRegistros();
        lineas.clear();
        std::string doc = "{\"consumos\": [";
        for (std::size_t i = 0; i < c.elementos.size(); ++i) doc += (i ? ", " : "") + c.elementos[i];
        auto p = orm::crear<Proyecto>();
        const std::vector<orm::ElementoOmitido> omitidos = p->loadDesdeJson(doc + "]}");
        EXPECT_EQ(p->listaDe<Consumo>("consumos").size(), c.cargados);
        EXPECT_EQ(Consumo::meta().objects().all()->size(), c.cargados);  // no half-built child is left behind
        EXPECT_EQ(Proyecto::meta().objects().all()->size(), 1u);
        EXPECT_TRUE(Luminaria::meta().objects().all()->empty());
        ASSERT_EQ(omitidos.size(), c.omitidos.size());
        for (std::size_t i = 0; i < omitidos.size(); ++i) {
            EXPECT_EQ(omitidos[i].lista, "consumos");
            EXPECT_EQ(omitidos[i].posicion, c.omitidos[i].first);
            EXPECT_EQ(omitidos[i].texto, c.omitidos[i].second);
            EXPECT_FALSE(omitidos[i].motivo.empty());
        }
        ASSERT_FALSE(lineas.empty());
        EXPECT_EQ(lineas[0].rfind("Se ha omitido el elemento " + std::to_string(c.omitidos[0].first) + " de 'consumos'", 0), 0u);
    }
}

// A record stored in another list of its owner is attached through its relation, to the list that
// relation names, and nothing is passed over.
TEST_F(Json, UnRegistroEnOtraListaDelDuenioVaALaSuya) {
    const std::string luminaria = R"({"className": "Luminaria", "classModuleName": "pruebas.auditoria", "nombre": "L"})";
    const std::string consumo = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "potencia": 1.0})";
    auto p = orm::crear<Proyecto>();
    const auto omitidos = p->loadDesdeJson("{\"consumos\": [" + comoTexto(luminaria) + ", " + comoTexto(consumo) + "]}");
    EXPECT_TRUE(omitidos.empty());
    EXPECT_EQ(p->listaDe<Consumo>("consumos").size(), 1u);
    ASSERT_EQ(p->listaDe<Luminaria>("luminarias").size(), 1u);
    EXPECT_EQ(p->listaDe<Luminaria>("luminarias")[0]->get("nombre"), Valor("L"));
    EXPECT_EQ(Proyecto::meta().objects().all()->size(), 1u);
}

// A single record under a name of the owner: attached when a one-to-one relation links it to the owner's
// class, else passed over and returned (built, it would be lost at the next save); a text of a class of no
// loaded module stays as it is.
TEST_F(Json, UnRegistroSueltoSinRelacionUnoAUnoSeDevuelve) {
    const std::string consumo = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "potencia": 1.0})";
    const std::string ajeno = R"({"className": "Consumo", "classModuleName": "no.cargado"})";
    auto p = orm::crear<Proyecto>();
    const auto omitidos = p->loadDesdeJson("{\"suelto\": " + comoTexto(consumo) + ", \"ajeno\": " + comoTexto(ajeno) + "}");
    ASSERT_EQ(omitidos.size(), 1u);
    EXPECT_EQ(omitidos[0].lista, "suelto");
    EXPECT_EQ(omitidos[0].texto, consumo);
    EXPECT_FALSE(p->tieneAtributo("suelto"));
    EXPECT_EQ(p->get("ajeno"), Valor(ajeno));
    EXPECT_TRUE(Consumo::meta().objects().all()->empty());
}

// Each member whose number was too large (or infinite) is noted, of the document and of the records below;
// a record passed over notes nothing, nor does a related list kept aside for holding such a number.
TEST_F(Json, LosNumerosDemasiadoGrandesSeNotanConSuRegistroYCampo) {
    const std::string consumo = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "potencia": 1E+400})";
    const std::string roto = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", "potencia": -1e309, "fecha": "31/02/2020"})";
    auto p = orm::crear<Proyecto>();
    std::vector<orm::CampoNoFinito> vaciados;
    const auto omitidos =
        p->loadDesdeJson(R"({"superficie": )" + std::string(400, '9') + R"(, "n": NaN, "w": [1e400], "luminarias": 1e999, "consumos": [)" +
                             comoTexto(consumo) + ", " + comoTexto(roto) + "]}",
                         &vaciados);
    ASSERT_EQ(omitidos.size(), 2u);
    EXPECT_EQ(omitidos[0].texto, "1e999");
    const auto consumos = p->listaDe<Consumo>("consumos");
    ASSERT_EQ(consumos.size(), 1u);
    ASSERT_EQ(vaciados.size(), 2u);
    EXPECT_EQ(vaciados[0].registro, p);
    EXPECT_EQ(vaciados[0].campo, "superficie");
    EXPECT_EQ(vaciados[1].registro, consumos[0]);
    EXPECT_EQ(vaciados[1].campo, "potencia");
    EXPECT_TRUE(consumos[0]->get("potencia").esNada());
}

// Loaded children join the very list the owner holds, after what it held; an owner whose attribute of
// that name is not a list keeps it, and the children are passed over.
TEST_F(Json, LosHijosSeAnadenALaListaQueElDuenioYaTiene) {
    auto origen = orm::crear<Proyecto>();
    orm::crear<Consumo>({{"proyecto", origen}, {"potencia", 1.0}});
    orm::crear<Consumo>({{"proyecto", origen}, {"potencia", 2.0}});
    const std::string json = origen->serializarInstanciaJson();
    auto p = orm::crear<Proyecto>();
    auto previo = orm::crear<Consumo>({{"proyecto", p}, {"potencia", 9.0}});
    const orm::Lista lista = p->getLista("consumos");
    EXPECT_TRUE(p->loadDesdeJson(json).empty());
    EXPECT_EQ(p->getLista("consumos"), lista);
    ASSERT_EQ(lista->size(), 3u);
    EXPECT_EQ(lista->at(0), Valor(previo));
    for (std::size_t i = 1; i < 3; ++i) {
        auto hijo = std::dynamic_pointer_cast<Consumo>(lista->at(i).comoObjeto());
        ASSERT_TRUE(hijo);
        EXPECT_EQ(hijo->getObjeto("proyecto"), p);
        EXPECT_EQ(hijo->get("potencia"), Valor(static_cast<double>(i)));
    }
    auto q = orm::crear<Proyecto>();
    q->set("consumos", "texto");
    EXPECT_EQ(q->loadDesdeJson(json).size(), 2u);
    EXPECT_EQ(q->get("consumos"), Valor("texto"));
}

TEST_F(Json, UnaListaRelacionadaQueNoEsUnaListaSeDevuelveEntera) {
    for (const char* valor : {R"("texto")", R"({"a":1})", "7"}) {
        SCOPED_TRACE(valor);
        auto p = orm::crear<Proyecto>();
        const auto omitidos = p->loadDesdeJson(std::string(R"({"consumos": )") + valor + "}");
        EXPECT_FALSE(p->tieneAtributo("consumos"));
        EXPECT_NO_THROW(p->getDiccErrores(true));
        ASSERT_EQ(omitidos.size(), 1u);
        EXPECT_EQ(omitidos[0].lista, "consumos");
        EXPECT_EQ(omitidos[0].texto, valor[0] == '"' ? "texto" : valor);
    }
}

// A reading of a consumption: a list below a child.
class Lectura : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = orm::Clase::declarar<Lectura>("Lectura", "pruebas.auditoria")
                                   .registro()
                                   .campo("valor", orm::FloatField::crear({}))
                                   .campo("consumo", orm::ForeignKey::crear({{"model", Consumo::meta()}, {"related_name", "lecturas"}}));
        return c;
    }
};

TEST_F(Json, UnNietoIlegibleSeDevuelveConLaRutaDeSuPadre) {
    Lectura::meta().reset();
    const std::string lectura = R"({"className": "Lectura", "classModuleName": "pruebas.auditoria", "valor": 3.0})";
    const std::string rota = R"({"className": "Lectura", "classModuleName": "pruebas.auditoria", "valor": )";
    const std::string consumo = "{\"className\": \"Consumo\", \"classModuleName\": \"pruebas.auditoria\", \"lecturas\": [" +
                                comoTexto(lectura) + ", " + comoTexto(rota) + "]}";
    auto p = orm::crear<Proyecto>();
    const auto omitidos = p->loadDesdeJson("{\"consumos\": [" + comoTexto(consumo) + ", " + comoTexto(consumo) + "]}");
    ASSERT_EQ(omitidos.size(), 2u);
    EXPECT_EQ(omitidos[0].lista, "consumos[0].lecturas");
    EXPECT_EQ(omitidos[1].lista, "consumos[1].lecturas");
    EXPECT_EQ(omitidos[1].posicion, 1u);
    EXPECT_EQ(omitidos[1].texto, rota);
    auto consumos = p->listaDe<Consumo>("consumos");
    ASSERT_EQ(consumos.size(), 2u);
    EXPECT_EQ(consumos[1]->listaDe<Lectura>("lecturas").size(), 1u);
}

TEST_F(Json, UnDocumentoSoloConstruyeRegistrosDelModuloDeSuRaiz) {
    // Muro is a registered record class, but of another module than the project's.
    const std::string muro = R"({"className": "Muro", "classModuleName": "obra.modelos", "nombre": "N"})";
    const std::string bueno = R"({"className": "Consumo", "classModuleName": "pruebas.auditoria"})";
    auto p = orm::crear<Proyecto>();
    const auto omitidos = p->loadDesdeJson("{\"consumos\": [" + comoTexto(bueno) + ", " + comoTexto(muro) + "], \"muro\": " +
                                           comoTexto(muro) + "}");
    EXPECT_TRUE(Muro::meta().objects().all()->empty());
    ASSERT_EQ(omitidos.size(), 1u);
    EXPECT_EQ(omitidos[0].texto, muro);
    EXPECT_NE(omitidos[0].motivo.find("obra.modelos.Muro"), std::string::npos) << omitidos[0].motivo;
    EXPECT_EQ(p->get("muro"), Valor(muro)) << "a single child of another module stays the stored text";
}

TEST_F(Json, UnDocumentoNoEligeNiIdNiRegistroNiTablaNiOperaciones) {
    auto p = orm::crear<Proyecto>();
    p->loadDesdeJson(R"({"id": 99, "objects": 1, "nombreTabla": "otra", "rutaBaseDatos": "/tmp/x.db",
                         "encoding": "utf-8", "duplicarDescendientes": false, "listaAtributosObligatorios": ["x"],
                         "esCorrecto": 1, "serializarInstanciaJson": 2, "nombreTablaSqlite": "t",
                         "instanciaPadreProyecto": 3, "_nombre": "x", "nombre": "ok"})");
    EXPECT_EQ(p->getEntero("id"), 1);
    EXPECT_EQ(p->get("nombre"), Valor("ok"));
    for (const char* n : {"objects", "nombreTabla", "rutaBaseDatos", "encoding", "duplicarDescendientes",
                          "listaAtributosObligatorios", "esCorrecto", "serializarInstanciaJson", "nombreTablaSqlite"})
        EXPECT_FALSE(p->tieneAtributo(n)) << n;
    EXPECT_TRUE(p->atributoPropio("instanciaPadreProyecto")->esNada());
    EXPECT_EQ(p->nombreTablaSqlite(), "pruebas_auditoria_Proyecto");
    // A document cannot make objects of the library's own classes either.
    p->loadDesdeJson(R"({"x": "{\"className\": \"ForeignKey\", \"classModuleName\": \"Tarvo.librerias.ormLigero.models\"}"})");
    EXPECT_TRUE(p->get("x").esTexto());
}

TEST_F(Json, UnDocumentoMalFormadoODemasiadoHondoEsUnError) {
    auto p = orm::crear<Proyecto>();
    for (const char* malo : {"", "{", "[1, 2]", "\"texto\"", "{\"a\": }", "{\"\": 1}", "{\"nombre\": \"\xFF\"}"}) {
        SCOPED_TRACE(malo);
        EXPECT_THROW(p->loadDesdeJson(malo), orm::ErrorValor);
    }
    std::string hondo(100000, '[');
    EXPECT_THROW(p->loadDesdeJson("{\"a\": " + hondo + std::string(100000, ']') + "}"), orm::ErrorValor);
    // Documents nested inside documents, far deeper than any stored audit (each level doubles the
    // escapes, so real documents never get near the limit).
    auto anidado = [](int niveles) {
        std::string doc = R"({"className": "Caldera", "classModuleName": "pruebas.auditoria"})";
        for (int i = 0; i < niveles; ++i)
            doc = R"({"className": "Caldera", "classModuleName": "pruebas.auditoria", "hijo": )" + comoTexto(doc) + "}";
        return "{\"hijo\": " + comoTexto(doc) + "}";
    };
    EXPECT_NO_THROW(p->loadDesdeJson(anidado(8)));
    EXPECT_THROW(p->loadDesdeJson(anidado(14)), orm::ErrorValor);
}

// Documents of one class with their keys in other orders, or a refused key where another document had a
// field, each load by their own keys.
TEST_F(Json, CadaClaveSeLeePorSuNombreEnCualquierOrden) {
    auto hijo = [](const std::string& miembros) {
        return comoTexto(R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", )" + miembros + "}");
    };
    auto p = orm::crear<Proyecto>();
    p->loadDesdeJson("{\"consumos\": [" + hijo(R"("potencia": 1.5, "codigo": "a")") + ", " +
                     hijo(R"("codigo": "b", "potencia": 2.5)") + ", " + hijo(R"("id": 70, "potencia": 3.5)") + ", " +
                     hijo(R"("potencia": 4.5, "id": 80, "meses": 3)") + ", " + hijo(R"("meses": 5, "potencia": 6.5)") + "]}");
    const auto c = p->listaDe<Consumo>("consumos");
    ASSERT_EQ(c.size(), 5u);
    const struct { Valor potencia, codigo, meses; } esperados[] = {
        {Valor(1.5), Valor("a"), Valor()}, {Valor(2.5), Valor("b"), Valor()}, {Valor(3.5), Valor(), Valor()},
        {Valor(4.5), Valor(), Valor(3)},   {Valor(6.5), Valor(), Valor(5)},
    };
    for (std::size_t i = 0; i < c.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c[i]->get("potencia"), esperados[i].potencia);
        EXPECT_EQ(c[i]->get("codigo"), esperados[i].codigo);
        EXPECT_EQ(c[i]->get("meses"), esperados[i].meses);
        EXPECT_EQ(c[i]->getEntero("id"), 1 + static_cast<std::int64_t>(i));   // numbered, never the stored id
    }
}

// A repeated key is named with the path of keys to the object that repeats it (the first in sorted order
// when there are several).
// Keys of one length whose first, middle and last bytes agree: n of them, then the i-th again (none
// when i is n).
std::string clave(std::size_t i) {
    std::string k = "a" + std::to_string(10000 + i) + "a";
    std::swap(k[2], k[4]);   // the middle byte stays the same
    return k;
}
std::string clavesParecidas(std::size_t n, std::size_t repetida) {
    std::string d = "{";
    for (std::size_t i = 0; i < n; ++i) d += "\"" + clave(i) + "\": " + std::to_string(i) + ", ";
    return d + "\"" + (repetida < n ? clave(repetida) : "fin") + "\": 0}";
}
std::string repetidaEn(std::size_t i) { return "la clave \"" + clave(i) + "\" está repetida en el documento"; }

TEST_F(Json, UnaClaveRepetidaSeNombraConDondeSeRepite) {
    const std::pair<std::string, std::string> casos[] = {
        {R"({"a": 1, "b": 2, "a": 3})", R"(la clave "a" está repetida en el documento)"},
        {R"({"z": 1, "b": 2, "z": 3, "b": 4})", R"(la clave "b" está repetida en el documento)"},
        {R"({"m": {"b": [0, {"c": 1, "c": 2}]}})", R"(la clave "c" está repetida en "m.b[1]")"},
        {R"({"aXbYc": 1, "aYbXc": 2, "aZbZc": 3, "aYbXc": 4})", R"(la clave "aYbXc" está repetida en el documento)"},
        {R"({"": 1, "x": 2, "": 3})", R"(la clave "" está repetida en el documento)"},
        {clavesParecidas(40, 13), repetidaEn(13)},
        {clavesParecidas(300, 0), repetidaEn(0)},
        {clavesParecidas(300, 299), repetidaEn(299)},
        {clavesParecidas(1500, 1234), repetidaEn(1234)},
    };
    // Keys that only look alike are not repeated.
    for (const std::size_t n : {2u, 40u, 300u, 1500u}) {
        SCOPED_TRACE(n);
        auto p = orm::crear<Proyecto>();
        EXPECT_NO_THROW(p->loadDesdeJson(clavesParecidas(n, n)));
        EXPECT_EQ(p->get(clave(1)), Valor(1));
    }
    for (const auto& [documento, motivo] : casos) {
        SCOPED_TRACE(documento);
        try {
            orm::crear<Proyecto>()->loadDesdeJson(documento);
            ADD_FAILURE() << "loaded";
        } catch (const orm::ErrorValor& e) {
            EXPECT_EQ(std::string(e.what()), std::string("No se puede cargar el documento: ") + motivo);
        }
    }
}

// A document the caller has already read, with the grammar of the audit's reader, loads as its text would:
// the same records and numbers, the same refusals, and the text itself checked.
TEST_F(Json, UnDocumentoYaLeidoSeCargaComoSuTexto) {
    auto leido = [](const std::string& texto, rapidjson::Document& d) {
        const auto r = Tarvo::librerias::lecturaJson::leerTexto<rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag>(
            texto, d, Tarvo::librerias::lecturaJson::OpcionesLectura{0, true});
        return r.bien();
    };
    auto consumo = [](const std::string& miembros) {
        return comoTexto(R"({"className": "Consumo", "classModuleName": "pruebas.auditoria", )" + miembros + "}");
    };
    // What a load gives: the records written back and the children passed over, or the load's error.
    auto cargar = [](const std::function<std::vector<orm::ElementoOmitido>(Proyecto&)>& carga) {
        auto p = orm::crear<Proyecto>();
        try {
            std::string r;
            for (const auto& o : carga(*p)) r += o.lista + "[" + std::to_string(o.posicion) + "] " + o.texto + ": " + o.motivo + "\n";
            return r + p->serializarInstanciaJson();
        } catch (const orm::ErrorValor& e) {
            return std::string("error: ") + e.what();
        }
    };
    const std::string casos[] = {
        "{\"consumos\": [" + consumo(R"("potencia": 1.00605, "codigo": "a")") + ", " +
            consumo(R"("potencia": 1e5, "meses": 18446744073709551615)") + ", 7], \"nota\": \"caf\u00e9\"}",
        R"({"valores": [0e400, NaN, -Infinity, 123456789012345678901234], "hondo": [[[{"a": null}]]]})",
        R"({"a": 1, "b": {"c": 2, "c": 3}})",
        "{\"nombre\": \"\xff\"}",
        "[1, 2]",
    };
    for (const std::string& texto : casos) {
        SCOPED_TRACE(texto);
        rapidjson::Document d;
        ASSERT_TRUE(leido(texto, d));
        EXPECT_EQ(cargar([&](Proyecto& p) { return p.loadDesdeJson(texto, d); }),
                  cargar([&](Proyecto& p) { return p.loadDesdeJson(texto); }));
    }
    const std::string primero = cargar([&](Proyecto& p) {
        rapidjson::Document d;
        leido(casos[0], d);
        return p.loadDesdeJson(casos[0], d);
    });
    EXPECT_EQ(primero.rfind("consumos[2] 7: ", 0), 0u) << primero;
    EXPECT_NE(primero.find(R"(\"potencia\": 1.00605)"), std::string::npos) << primero;
    EXPECT_EQ(cargar([&](Proyecto& p) {
                  rapidjson::Document d;
                  leido(casos[3], d);
                  return p.loadDesdeJson(casos[3], d);
              }),
              "error: No se puede cargar el documento: el texto no es UTF-8 válido");
}

// A stored value nested deeper than the limit is an error of the load, whatever kind its innermost
// element is; one level less loads.
TEST_F(Json, UnValorGuardadoDemasiadoHondoEsUnError) {
    for (const char* elemento : {"1.5", "1", "\"x\""}) {
        SCOPED_TRACE(elemento);
        auto documento = [&](std::size_t niveles) {
            return "{\"hondo\": " + std::string(niveles, '[') + elemento + std::string(niveles, ']') + "}";
        };
        EXPECT_THROW(orm::crear<Proyecto>()->loadDesdeJson(documento(129)), orm::ErrorValor);
        auto p = orm::crear<Proyecto>();
        EXPECT_NO_THROW(p->loadDesdeJson(documento(128)));
        EXPECT_TRUE(p->get("hondo").esLista());
    }
}

TEST_F(Json, UnCicloAlEscribirTerminaEnError) {
    auto p = orm::crear<Proyecto>();
    auto c = orm::crear<Consumo>();
    p->set("hijos", Valor::lista({Valor(c)}));
    c->set("hijos", Valor::lista({Valor(p)}));
    EXPECT_THROW(p->serializarInstanciaJson(), orm::ErrorValor);
    c->set("hijos", Valor::lista());
}

TEST_F(Json, UnValorQueJsonNoAdmiteHaceFallarLaEscritura) {
    auto p = orm::crear<Proyecto>();
    p->set("mezcla", Valor::lista({1, Valor(orm::crear<Consumo>())}));
    EXPECT_THROW(p->serializarInstanciaJson(), orm::ErrorTipo);
    p->set("mezcla", Valor::lista({Valor(orm::crear<Consumo>()), 1}));
    EXPECT_THROW(p->serializarInstanciaJson(), orm::ErrorAtributo);
    p->set("mezcla", Valor("\xFF"));
    EXPECT_THROW(p->serializarInstanciaJson(), orm::ErrorValor);
}

// Inputs the loader's fuzzer once found troublesome; each must load or fail with the library's errors.
TEST_F(Json, LosCasosDelFuzzerNoRompenElCargador) {
    namespace fs = std::filesystem;
    fs::path carpeta = fs::path(TARVO_FUENTES) / "tests/librerias/ormLigero/fuzz";
    ASSERT_TRUE(fs::exists(carpeta)) << "sin casos: " << carpeta;
    for (const auto& f : fs::directory_iterator(carpeta)) {
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        SCOPED_TRACE(f.path().filename().string());
        auto p = orm::crear<Proyecto>();
        bool cargado = false;
        try {
            p->loadDesdeJson(ss.str());
            cargado = true;
            // What loads validates and writes back.
            p->getDiccErrores(true);
            p->serializarInstanciaJson();
        } catch (const orm::ErrorModelo& e) {
            EXPECT_FALSE(cargado) << e.what();
        }
        vaciarRegistros();
    }
}

}  // namespace
