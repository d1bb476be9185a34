/*
 * Exercises the remote link's two version checks and its JSON download over real HTTP, against a
 * server that each test runs in its own process. Tests that use the server register the replies
 * first, then start it, call the function under test and look at the result, the requests received
 * and the log lines captured. The functions differ in how they fail: both version checks answer
 * that the version is current, the JSON one also leaving one notice, while the download throws
 * ErrorPeticion. The fixture holds the server and the log capture, so neither carries over from
 * one test to the next.
 */
#include "Tarvo/librerias/ormLigero/enlaceRemoto.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "librerias/puenteAnfitrion/caes/servidorPrueba.h"
#include "plataforma/anfitrion/facilidades.h"
#include "soporte/registro.h"

namespace er = Tarvo::librerias::ormLigero::enlaceRemoto;
using soporte::ServidorPrueba;

namespace {

class ComprobacionVersion : public testing::Test {
protected:
    // A proxy set in the environment could divert the requests meant for the local server, so
    // these variables are removed first. The capture begins after the facilities are reset, and
    // TearDown undoes the two in the opposite order.
    void SetUp() override {
        for (const char* v : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        anfitrion::restablecerFacilidades();
        capturado.emplace();
    }
    void TearDown() override {
        capturado.reset();
        anfitrion::restablecerFacilidades();
    }
    // host:port, as the JSON check wants it
    std::string anfitrionPuerto() const { return srv.base().substr(7); }

    // Optional so that SetUp and TearDown decide when the capture starts and ends, rather than the
    // fixture's construction and destruction. avisos() may be used only between the two.
    std::optional<soporte::RegistroCapturado> capturado;  // from the facilities' defaults on
    std::vector<soporte::RegistroCapturado::Linea>& avisos() { return capturado->lineas; }
    ServidorPrueba srv;
};

// Checks the fallback answer: true with an empty URL. The type checks come first because
// RapidJSON's getters require the matching type; a failed ASSERT leaves this helper only, and the
// calling test goes on.
void esperarActual(const er::VersionComprobada& r) {
    ASSERT_TRUE(r.esVersionActual.IsBool());
    EXPECT_TRUE(r.esVersionActual.GetBool());
    ASSERT_TRUE(r.urlVersionActual.IsString());
    EXPECT_STREQ(r.urlVersionActual.GetString(), "");
}

// The arguments are version then name, but the path carries name then version. The slash in
// "3.0/beta" must travel as %2F, or it would split the version into two path segments.
TEST_F(ComprobacionVersion, JsonConVersionNueva) {
    srv.responder("GET", "/controlUsoComplemento/comprobarVersion/.*", 200,
                  R"({"esVersionActual": false, "urlVersionActual": "https://descargas.example/t-3.1.zip", "otro": 7})");
    srv.arrancar();
    auto r = er::comprobarVersionActualComplemento("3.0/beta", "Tarvo Plus", anfitrionPuerto());
    ASSERT_TRUE(r.esVersionActual.IsBool());
    EXPECT_FALSE(r.esVersionActual.GetBool());
    EXPECT_STREQ(r.urlVersionActual.GetString(), "https://descargas.example/t-3.1.zip");
    ASSERT_EQ(srv.recibidas().size(), 1u);
    EXPECT_EQ(srv.recibidas()[0].ruta, "/controlUsoComplemento/comprobarVersion/Tarvo%20Plus/3.0%2Fbeta");
    EXPECT_TRUE(avisos().empty());
}

// A reply counts only if it has status 200 and is an object with both members. Thus "sinUrl"
// discards its false for lack of a URL, and "noEncontrado" discards a well-formed body because of
// its 404.
TEST_F(ComprobacionVersion, JsonFallidoEsVersionActualConUnAviso) {
    const struct {
        const char* nombre;
        int estado;
        const char* cuerpo;
    } casos[] = {
        {"sinUrl", 200, R"({"esVersionActual": false})"},
        {"noEncontrado", 404, R"({"esVersionActual": false, "urlVersionActual": "x"})"},
        {"errorServidor", 500, "fallo"},
        {"vacio", 200, ""},
        {"noJson", 200, "<html></html>"},
        {"lista", 200, R"([false, "x"])"},
    };
    // The case name doubles as the product name in the path, so one server can hold all the
    // replies.
    for (const auto& c : casos)
        srv.responder("GET", std::string("/controlUsoComplemento/comprobarVersion/") + c.nombre + "/1.0", c.estado,
                      c.cuerpo);
    srv.arrancar();
    for (const auto& c : casos) {
        // Emptied for each case, so the count of one below belongs to this call alone.
        avisos().clear();
        esperarActual(er::comprobarVersionActualComplemento("1.0", c.nombre, anfitrionPuerto()));
        ASSERT_EQ(avisos().size(), 1u) << c.nombre;
        EXPECT_EQ(avisos()[0].nivel, anfitrion::Nivel::aviso);
        EXPECT_EQ(avisos()[0].mensaje, "Exception");
        EXPECT_FALSE(avisos()[0].detalle.empty());
    }
}

TEST_F(ComprobacionVersion, JsonSinServidor) {
    soporte::PuertoMudo cerrado(false);
    esperarActual(er::comprobarVersionActualComplemento("1.0", "Tarvo", cerrado.base().substr(7)));
    esperarActual(er::comprobarVersionActualComplemento());
    EXPECT_EQ(avisos().size(), 2u);
}

// With status 200 only the exact body "True" means current: another case, a trailing newline or a
// trailing space gives false. A failed request gives true, and here no notice is logged.
TEST_F(ComprobacionVersion, TextoTrueExacto) {
    const std::pair<const char*, const char*> cuerpos[] = {
        {"a", "True"}, {"b", "true"}, {"c", "True\n"}, {"d", "False"}, {"e", ""}, {"f", "True "}};
    for (const auto& [clave, cuerpo] : cuerpos)
        srv.responder("GET", std::string("/esLaVersionActual/") + clave + "/2.1", 200, cuerpo, "text/plain");
    srv.responder("GET", "/esLaVersionActual/con blanco/2.1", 200, "True", "text/plain");
    srv.responder("GET", "/esLaVersionActual/roto/2.1", 500, "True", "text/plain");
    srv.arrancar();
    for (const auto& [clave, cuerpo] : cuerpos)
        EXPECT_EQ(er::OnComprobarVersionActual(srv.base(), clave, "2.1"), std::string(cuerpo) == "True") << clave;
    EXPECT_TRUE(er::OnComprobarVersionActual(srv.base(), "con blanco", "2.1"));
    EXPECT_TRUE(er::OnComprobarVersionActual(srv.base(), "roto", "2.1"));
    EXPECT_EQ(srv.recibidas().back().ruta, "/esLaVersionActual/roto/2.1");
    soporte::PuertoMudo cerrado(false);
    EXPECT_TRUE(er::OnComprobarVersionActual(cerrado.base(), "a", "2.1"));
    // The reply registered for "b" is "true", which would give false if it arrived, so a true
    // result shows that the request itself failed.
    EXPECT_TRUE(er::OnComprobarVersionActual(srv.base().substr(7), "b", "2.1"));  // no scheme
    EXPECT_TRUE(avisos().empty());
}

// A 200 reply that is empty or not JSON becomes an empty array, whereas an error status or a
// failed connection throws.
TEST_F(ComprobacionVersion, DescargaJson) {
    srv.responder("GET", "/datos/tablas.json", 200, R"({"a": [1, 2.5]})");
    srv.responder("GET", "/vacio", 200, "{}");
    srv.responder("GET", "/texto", 200, "no es json", "text/plain");
    srv.responder("GET", "/nada", 200, "", "text/plain");
    srv.responder("GET", "/roto", 500, "{}");
    // Set on the inner server because a redirect needs a Location header. The download has to
    // follow it to obtain the object at /vacio.
    srv.srv.Get("/movido", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/vacio"); });
    srv.arrancar();
    rapidjson::Document d = er::descargaDatosEnJSONDelServidor(srv.base(), "datos/tablas.json");
    ASSERT_TRUE(d.IsObject());
    EXPECT_DOUBLE_EQ(d["a"][1].GetDouble(), 2.5);
    EXPECT_TRUE(er::descargaDatosEnJSONDelServidor(srv.base(), "vacio").IsObject());
    EXPECT_EQ(er::descargaDatosEnJSONDelServidor(srv.base(), "vacio").MemberCount(), 0u);
    EXPECT_TRUE(er::descargaDatosEnJSONDelServidor(srv.base(), "movido").IsObject());
    for (const char* ruta : {"texto", "nada"}) {
        rapidjson::Document v = er::descargaDatosEnJSONDelServidor(srv.base(), ruta);
        ASSERT_TRUE(v.IsArray()) << ruta;
        EXPECT_EQ(v.Size(), 0u);
    }
    // The body "{}" is valid JSON, so it is the status alone that causes the throw.
    EXPECT_THROW(er::descargaDatosEnJSONDelServidor(srv.base(), "roto"), er::ErrorPeticion);
    soporte::PuertoMudo cerrado(false);
    EXPECT_THROW(er::descargaDatosEnJSONDelServidor(cerrado.base(), "vacio"), er::ErrorPeticion);
    EXPECT_THROW(er::descargaDatosEnJSONDelServidor(srv.base().substr(7), "vacio"), er::ErrorPeticion);
    EXPECT_TRUE(avisos().empty());
}

TEST_F(ComprobacionVersion, ServidorMudoAgotaElTiempo) {
    soporte::PuertoMudo mudo;
    // Shortens the total time limit so the test ends soon. It is removed at the end because the
    // environment belongs to the whole process and later tests would inherit it.
    setenv("TARVO_ENLACE_TIEMPO_TOTAL", "0.3", 1);
    EXPECT_TRUE(er::OnComprobarVersionActual(mudo.base(), "a", "1"));
    EXPECT_THROW(er::descargaDatosEnJSONDelServidor(mudo.base(), "x"), er::ErrorPeticion);
    unsetenv("TARVO_ENLACE_TIEMPO_TOTAL");
}

}  // namespace
