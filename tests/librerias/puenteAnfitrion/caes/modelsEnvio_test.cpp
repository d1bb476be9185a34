// Sending an action's sheets to a CAE server on 127.0.0.1.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "Tarvo/librerias/documentoJson.h"

#include "librerias/puenteAnfitrion/caes/modelsAnfitrion.h"
#include "librerias/puenteAnfitrion/caes/servidorPrueba.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"

using namespace pruebasCaes;
namespace fs = std::filesystem;

namespace {

// Used both to register the queued answers and to check where a request arrived. The environment
// supplies the address up to /gestion/ and the client appends the rest.
const char* kRuta = "/gestion/creacionActuacionCaeDesdeVadro/";

// A test queues answers, starts the server, builds the host data and sends with
// conexionServidorCaes. It then compares three things: the returned value, the fields written on
// the sheet and the requests the server recorded.
class EnvioCaes : public testing::Test {
protected:
    // Environment variables belong to the process and survive from one test to the next, so the
    // ones that could alter a send are set or cleared here before each test.
    void SetUp() override {
        carpeta_ = temporal_.ruta();
        // HOME points to an empty temporary folder so that settings of the user running the tests
        // cannot take part.
        setenv("HOME", carpeta_.c_str(), 1);
        for (const char* v : {"TARVO_CAES_AJUSTES", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(v);
        // This address is expected back in the default profile of the upload.
        setenv("TARVO_CAES_EMAIL_CONTACTO", "caes@ejemplo.es", 1);
        srv.responderEnOrden(kRuta);
    }

    // The server is started before its base address is read and published in the variable that the
    // client uses. Tests queue their answers before calling this.
    void arrancar() {
        srv.arrancar();
        setenv("TARVO_CAES_SERVER_CAES", (srv.base() + "/gestion/").c_str(), 1);
    }
    // Answers are handed out in the order queued, one per request, so a test must queue them in
    // the order it expects the sends.
    void responder(int estado, std::string cuerpo) { srv.encolar(estado, std::move(cuerpo)); }
    // Writes a report with a NUL and a non-ASCII byte, to show that the upload is binary. The
    // explicit length is needed because a plain C string would end at the NUL. The stream is a
    // temporary, so the file is closed before its path is returned.
    std::string informe() {
        fs::path p = carpeta_ / "informe.pdf";
        std::ofstream(p, std::ios::binary) << std::string("%PDF\0\xff informe", 13);
        return p.string();
    }

    // Owner with representative, and an intermediary with representative in the host data.
    void partes(Anfitrion& h) {
        auto p = caes::PropietarioAhorro::crear();
        for (const auto& [n, v] : orm::Nombrados{{"nombreYApellidos", "Comunidad Peñalara"}, {"nif", "B12345678"},
                                                  {"direccion", "Calle Sol 3"}, {"localidad", "Segovia"}, {"codigoPostal", "40001"},
                                                  {"provincia", "Segovia"}, {"telefono", "600"}, {"email", "c@p.es"}})
            p->set(n, v);
        // The link goes from the owner to the project. Without an owner an accepted send is
        // refused before anything leaves, as the last test shows.
        p->set("proyecto", Valor(h.proyecto));
        auto r = caes::RepresentanteAhorro::crear();
        for (const auto& [n, v] : orm::Nombrados{{"nombre", "Ana"}, {"apellidos", "Gil"}, {"nif", "12345678Z"}, {"direccion", "Calle Luna 1"},
                                                  {"telefono", "611"}, {"email", "ana@p.es"}})
            r->set(n, v);
        // The representative hangs from the owner, not from the project.
        r->set("propietarioAhorro", Valor(p));
        // The intermediary is host data, so it is filled through setAtributoPropio, and its
        // identity number is stored under "dni" where the owner uses "nif".
        auto di = orm::crear<puente::DatosIntermediarioVadro>();
        for (const auto& [n, v] : orm::Nombrados{{"nombreYApellidos", "Gestora Ahorro SL"}, {"dni", "B87654321"}, {"direccion", "Gran Vía 1"},
                                                  {"localidad", "Madrid"}, {"provincia", "Madrid"}, {"codigoPostal", "28013"},
                                                  {"telefono", "91"}, {"email", "g@a.es"}})
            di->setAtributoPropio(n, v);
        auto ri = orm::crear<puente::RepresentanteVadro>();
        for (const auto& [n, v] : orm::Nombrados{{"apellidos", "Ruiz"}, {"nombre", "Luis"}, {"nif", "X1234567L"}, {"direccion", "Gran Vía 1"},
                                                  {"telefono", "92"}, {"email", "l@a.es"}})
            ri->setAtributoPropio(n, v);
        di->setAtributoPropio("representante", Valor(ri));
        // Attached to the host's own project object, which the imported project holds under
        // "proyecto".
        h.proyecto->getObjeto("proyecto")->setAtributoPropio("datosIntermediario", Valor(di));
    }

    // The marker tells a part that was not sent from one sent empty, and a comparison that fails
    // shows it in its message.
    static std::string parte(const soporte::Recibida& r, const std::string& nombre) {
        auto it = r.partes.find(nombre);
        return it == r.partes.end() ? std::string("<ninguna>") : it->second.content;
    }

    soporte::ServidorPrueba srv;
    // Collects the message boxes shown during the test, so a test can assert that there were none.
    soporte::AvisosCapturados avisos;
    soporte::CarpetaTemporal temporal_{"caesEnvio-"};
    fs::path carpeta_;
};

// Compared as text, so key order, the four-space indent, unescaped accents and 2500 without
// decimals all matter. Nothing is listed under either heading of the justification.
const std::string kFichaTer030 =
    "{\n"
    "    \"codigo\": \"TER030\",\n"
    "    \"potencia_anterior\": 1.234,\n"
    "    \"potencia_nueva\": 0.617,\n"
    "    \"tiempo_utilizacion\": 2500,\n"
    "    \"justificacion\": \"<br/><font size='12'><strong>SITUACIÓN DE PARTIDA<br/></strong></font><br/><br/><font size='12'>"
    "<strong>TRAS LA ACTUACIÓN<br/></strong></font>\"\n"
    "}";

TEST_F(EnvioCaes, CadaCampoDelEnvioMultipart) {
    // The price, the saving and the identifier come back under names that differ from some of the
    // sheet's fields: precioCAEkWh is stored as preciokWh and id as idEnServidor.
    responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": 77})");
    arrancar();
    Anfitrion h;
    partes(h);
    auto f = h.ficha<caes::Ficha_Ter030_instalacion_luminariasLED>();
    f->get_parametros_calculo();
    caes::OpcionesEnvio op;
    op.token = "tk";
    op.aceptado = true;
    op.rutaInforme = informe();
    op.versionComplemento = "3.0.0";
    Valor r = h.actuacion->conexionServidorCaes(op);

    // A successful send returns the server's answer unchanged.
    EXPECT_EQ(r, Valor::mapa({{"precioCAEkWh", 0.012}, {"ahorroEnergetico", 1500.5}, {"id", 77}}));
    EXPECT_EQ(f->get("preciokWh"), Valor(0.012));
    EXPECT_EQ(f->get("ahorroEnergetico"), Valor(1500.5));
    EXPECT_EQ(f->get("idEnServidor"), Valor(77));
    // The economic saving is price times energy: 0.012 · 1500.5 = 18.006.
    EXPECT_DOUBLE_EQ(h.actuacion->ahorroEconomico().numero(), 18.006);
    EXPECT_TRUE(avisos.vistos().empty());

    auto rec = srv.recibidas();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].ruta, kRuta);
    EXPECT_EQ(rec[0].cabecera("Authorization"), "Bearer tk");
    // Nine data fields plus the report file. Attaching the report is what makes the request
    // multipart.
    EXPECT_EQ(rec[0].partes.size(), 10u);
    // The options carry no profile, so the default user is sent, with the contact address taken
    // from the environment.
    EXPECT_EQ(parte(rec[0], "profile"),
              "{\n    \"username\": \"usuarioConsulta\",\n    \"first_name\": \"Usuario\",\n    \"last_name\": \"Consulta\",\n"
              "    \"id\": 47309,\n    \"email\": \"caes@ejemplo.es\"\n}");
    EXPECT_EQ(parte(rec[0], "ficha"), kFichaTer030);
    // Sent as the capitalised word, not as a JSON boolean.
    EXPECT_EQ(parte(rec[0], "aceptado"), "True");
    EXPECT_EQ(parte(rec[0], "versionComplemento"), "3.0.0");
    // The address is built from street, postal code, town and province, while those last three
    // also travel in their own fields. The representative's address below is sent as entered.
    EXPECT_EQ(parte(rec[0], "propietarioAhorro"),
              "{\n    \"nombreYApellidos\": \"Comunidad Peñalara\",\n    \"nif\": \"B12345678\",\n"
              "    \"direccion\": \"Calle Sol 3, 40001, Segovia (Segovia)\",\n    \"localidad\": \"Segovia\",\n"
              "    \"provincia\": \"Segovia\",\n    \"codigoPostal\": \"40001\",\n    \"telefono\": \"600\",\n    \"email\": \"c@p.es\"\n}");
    EXPECT_EQ(parte(rec[0], "representantePropietarioAhorro"),
              "{\n    \"apellidos\": \"Gil\",\n    \"nombre\": \"Ana\",\n    \"nif\": \"12345678Z\",\n    \"direccion\": \"Calle Luna 1\",\n"
              "    \"telefono\": \"611\",\n    \"email\": \"ana@p.es\"\n}");
    rapidjson::Document intermediario, representante, proyecto;
    intermediario.Parse(parte(rec[0], "intermediario").c_str());
    representante.Parse(parte(rec[0], "representanteIntermediario").c_str());
    proyecto.Parse(parte(rec[0], "proyecto").c_str());
    // Checked before any member is read, because indexing a rapidjson value that is not an object
    // is an assertion failure.
    ASSERT_TRUE(intermediario.IsObject() && representante.IsObject() && proyecto.IsObject());
    EXPECT_STREQ(intermediario["dni"].GetString(), "B87654321");
    EXPECT_STREQ(representante["nombre"].GetString(), "Luis");
    EXPECT_EQ(proyecto.MemberCount(), 16u);
    EXPECT_STREQ(proyecto["referenciaCatastral"].GetString(), "9872023VH5797S0001WX");
    EXPECT_EQ(proyecto["utmUso"].GetInt(), 30);
    for (const char* campo : {"profile", "proyecto", "ficha", "propietarioAhorro", "representantePropietarioAhorro", "intermediario",
                              "representanteIntermediario"}) {
        // No line of the JSON may end in a space before its line break.
        std::string t = parte(rec[0], campo);
        EXPECT_EQ(t.find(" \n"), std::string::npos) << campo;
    }
    auto archivo = rec[0].partes.find("upload_file");
    ASSERT_NE(archivo, rec[0].partes.end());
    EXPECT_EQ(archivo->second.filename, "informe.pdf");
    EXPECT_EQ(archivo->second.content, std::string("%PDF\0\xff informe", 13));

    // An accepted sheet is not sent again.
    Valor otra = h.actuacion->conexionServidorCaes(op);
    EXPECT_EQ(srv.recibidas().size(), 1u);
    // An empty map means that nothing was sent, which differs from both an answer and an error.
    EXPECT_EQ(otra, Valor::mapa());
}

// The parties are filled in here, yet they must travel as "{}" because aceptado keeps its default
// of false. With no report, the data arrive as form fields, so they are read with campo() and not
// with parte().
TEST_F(EnvioCaes, SinAceptarLasPartesVanVaciasYSinInformeEsUnFormulario) {
    responder(200, R"({"precioCAEkWh": 0.01, "ahorroEnergetico": 10})");
    arrancar();
    Anfitrion h;
    partes(h);
    h.ficha<caes::Ficha_Ter030_instalacion_luminariasLED>()->get_parametros_calculo();
    caes::OpcionesEnvio op;
    op.token = "tk";
    // An empty profile is treated like a missing one: the default user is still expected below.
    op.profile = Valor::mapa();
    Valor r = h.actuacion->conexionServidorCaes(op);
    EXPECT_FALSE(mapa(r).contiene("error"));
    auto rec = srv.recibidas();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_TRUE(rec[0].partes.empty());
    for (const char* campo : {"propietarioAhorro", "representantePropietarioAhorro", "intermediario", "representanteIntermediario"})
        EXPECT_EQ(rec[0].campo(campo), "{}") << campo;
    EXPECT_EQ(rec[0].campo("aceptado"), "False");
    EXPECT_EQ(rec[0].campo("versionComplemento"), "");   // sent empty: the nine fields always go
    EXPECT_EQ(rec[0].campos.size(), 9u);
    EXPECT_NE(rec[0].campo("profile").find("\"username\": \"usuarioConsulta\""), std::string::npos);
    EXPECT_EQ(rec[0].campo("ficha"), kFichaTer030);
}

TEST_F(EnvioCaes, UnaFichaRechazadaDetieneElEnvio) {
    responder(400, R"({"error": "Ficha no admitida"})");
    // Must remain unused by the first call, which stops at the refusal. The second call then takes
    // it for the first sheet.
    responder(200, R"({"precioCAEkWh": 0.01, "ahorroEnergetico": 10})");
    arrancar();
    Anfitrion h;
    // With this programme the opening and insulation measures give TER codes instead of RES ones.
    h.proyecto->setAtributoPropio("programa", "Terciario");
    h.conjunto->setAtributoPropio("medidas", Valor::lista({Anfitrion::medida("MedidaMejoraHueco"), Anfitrion::medida("MedidaMejoraAislamiento")}));
    h.actuacion->calculo();
    ASSERT_EQ(codigos(*h.actuacion), (std::vector<std::string>{"TER060", "TER020"}));
    caes::OpcionesEnvio op;
    op.token = "tk";
    // The refusal is also printed. Each capture has to be closed with GetCapturedStdout before
    // another can start.
    testing::internal::CaptureStdout();
    Valor r = h.actuacion->conexionServidorCaes(op);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error en la respuesta del servidor: Ficha no admitida\n");
    // The error names the sheet that stopped the send, so the caller knows which one of several
    // was refused.
    EXPECT_EQ(r, Valor::mapa({{"error", "Ficha no admitida"},
                              {"ficha", "TER060"},
                              {"motivo", "El servidor CAE ha rechazado la ficha: Ficha no admitida"}}));
    EXPECT_EQ(srv.recibidas().size(), 1u);
    auto fichas = h.actuacion->fichas();
    // A refused sheet is marked with "-" and a price of 0, whereas the next one, never tried,
    // keeps its initial 0.0. The action's total counts the dash as nothing.
    EXPECT_EQ(fichas[0]->get("ahorroEnergetico"), Valor("-"));
    EXPECT_EQ(fichas[0]->get("preciokWh"), Valor(0));
    EXPECT_EQ(fichas[1]->get("ahorroEnergetico"), Valor(0.0));
    EXPECT_EQ(h.actuacion->ahorroEnergetico(), Valor(0.0));

    // Sent again, the refused sheet goes first and then the next one.
    responder(200, R"({"precioCAEkWh": 0.02, "ahorroEnergetico": 5.0})");
    testing::internal::CaptureStdout();
    r = h.actuacion->conexionServidorCaes(op);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, Valor::mapa({{"precioCAEkWh", 0.02}, {"ahorroEnergetico", 5.0}}));
    // One request from the first call and two from the second. The value returned is the answer to
    // the last sheet.
    EXPECT_EQ(srv.recibidas().size(), 3u);
    // That answer brought no id, so true is stored to mark the sheet as accepted.
    EXPECT_EQ(fichas[0]->get("idEnServidor"), Valor(true));
    // 10 from the answer left in the queue plus 5 from the one added for the second call.
    EXPECT_DOUBLE_EQ(h.actuacion->ahorroEnergetico().numero(), 15.0);
}

TEST_F(EnvioCaes, RespuestaSinCifrasEsUnRechazo) {
    // The price is text, not a number. Status 200 is not enough: both figures must be numeric for
    // the sheet to count as accepted.
    responder(200, R"({"precioCAEkWh": "0.01", "ahorroEnergetico": 10})");
    arrancar();
    Anfitrion h;
    auto f = h.ficha<caes::Ficha_Ter030_instalacion_luminariasLED>();
    caes::OpcionesEnvio op;
    op.token = "tk";
    testing::internal::CaptureStdout();
    Valor r = h.actuacion->conexionServidorCaes(op);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(mapa(r).at("ficha"), Valor("TER030"));
    EXPECT_EQ(mapa(r).at("error"), Valor("la respuesta no trae precioCAEkWh y ahorroEnergetico numéricos"));
    EXPECT_EQ(f->get("ahorroEnergetico"), Valor("-"));
    EXPECT_FALSE(f->aceptadaPorServidor());
}

TEST_F(EnvioCaes, ServidorQueNoContesta) {
    // One second for each limit keeps the test short, since the silent server is waited on until
    // the time runs out.
    setenv("TARVO_CAES_TIEMPO_CONEXION", "1", 1);
    setenv("TARVO_CAES_TIEMPO_TOTAL", "1", 1);
    // False leaves the port closed to connections; true accepts the connection and never answers.
    // The two must give different reasons in the message.
    for (bool escucha : {false, true}) {
        SCOPED_TRACE(escucha ? "acepta y calla" : "rechaza la conexión");
        // Created anew for each case, so the count of one box below refers to that case alone.
        soporte::AvisosCapturados cajas;
        soporte::PuertoMudo mudo(escucha);
        setenv("TARVO_CAES_SERVER_CAES", (mudo.base() + "/gestion/").c_str(), 1);
        Anfitrion h;
        auto f = h.ficha<caes::Ficha_Ter030_instalacion_luminariasLED>();
        caes::OpcionesEnvio op;
        op.token = "tk";
        testing::internal::CaptureStdout();
        Valor r = h.actuacion->conexionServidorCaes(op);
        std::string salida = testing::internal::GetCapturedStdout();
        // With no answer from a server the error is just this fixed word; the explanation for the
        // user is in motivo.
        EXPECT_EQ(mapa(r).at("error"), Valor("error"));
        EXPECT_EQ(mapa(r).at("ficha"), Valor("TER030"));
        // What the client said of the failed post, in its own box.
        EXPECT_EQ(mapa(r).at("motivo").comoTexto().rfind(
                      "No se ha podido enviar la ficha TER030 de la actuación.\n"
                      "No se ha podido entregar la ficha al servidor CAE (" + mudo.base() +
                          "/gestion/creacionActuacionCaeDesdeVadro/): " +
                          (escucha ? "el servidor no ha contestado a tiempo" : "el servidor no se puede alcanzar"),
                      0),
                  0u)
            << mapa(r).at("motivo").comoTexto();
        ASSERT_EQ(cajas.vistos().size(), 1u);
        EXPECT_EQ(cajas.vistos()[0].texto, mapa(r).at("motivo").comoTexto());
        // Tells the caller that the user has already seen this same text in a box, so it need not
        // be shown again.
        EXPECT_EQ(mapa(r).at("avisado"), Valor(true));
        EXPECT_NE(salida.find("Error en la respuesta del servidor: error\n"), std::string::npos);
        EXPECT_EQ(f->get("preciokWh"), Valor(0));
        EXPECT_EQ(f->get("ahorroEnergetico"), Valor("-"));
    }
    // SetUp does not clear these two, so they are removed here to keep the short limits out of
    // later tests.
    unsetenv("TARVO_CAES_TIEMPO_CONEXION");
    unsetenv("TARVO_CAES_TIEMPO_TOTAL");
}

// A sheet the server accepted is not sent again while the action is what was sent: computed again, it stays
// answered; once its set changes, the sheet is no longer the one accepted and goes again.
TEST_F(EnvioCaes, UnaFichaAceptadaSoloSeEnviaOtraVezSiLaActuacionCambia) {
    // Two answers for the two sends expected. The different identifiers show which answer a sheet
    // is holding.
    responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": 77})");
    responder(200, R"({"precioCAEkWh": 0.013, "ahorroEnergetico": 1600.0, "id": 78})");
    arrancar();
    Anfitrion h;
    h.conjunto->setAtributoPropio("medidas", Valor::lista({Anfitrion::medida("MedidaMejoraHueco")}));
    h.proyecto->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 5.7, 2.0)}));
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 1.5, 2.0)}));
    h.actuacion->calculo();
    ASSERT_EQ(codigos(*h.actuacion), (std::vector<std::string>{"RES070"}));
    caes::OpcionesEnvio op;
    op.token = "tk";
    h.actuacion->conexionServidorCaes(op);
    auto f = h.actuacion->fichas().at(0);
    ASSERT_EQ(f->get("idEnServidor"), Valor(77));

    h.actuacion->calculo();
    // Comparing shared pointers checks identity: computing again with unchanged data keeps the
    // same sheet object, not an equal copy.
    EXPECT_EQ(h.actuacion->fichas(), std::vector<std::shared_ptr<caes::Ficha>>{f});
    EXPECT_EQ(f->get("idEnServidor"), Valor(77));
    EXPECT_EQ(f->get("ahorroEnergetico"), Valor(1500.5));
    EXPECT_EQ(h.actuacion->conexionServidorCaes(op), Valor::mapa());
    EXPECT_EQ(srv.recibidas().size(), 1u);

    // Lowering the improved value from 1.5 to 1.2 changes what the sheet says. It is calculo()
    // that notices and withdraws the acceptance, putting the figures back to zero.
    h.mejorado->setAtributoPropio("huecos", lista<puente::Hueco>({hueco("V", 1.2, 2.0)}));
    h.actuacion->calculo();
    EXPECT_FALSE(f->aceptadaPorServidor());
    EXPECT_EQ(f->get("ahorroEnergetico"), Valor(0.0));
    EXPECT_EQ(f->get("preciokWh"), Valor(0.0));
    h.actuacion->conexionServidorCaes(op);
    ASSERT_EQ(srv.recibidas().size(), 2u);
    // The second upload has to carry the new figures, not repeat the first.
    EXPECT_NE(srv.recibidas()[1].campo("ficha"), srv.recibidas()[0].campo("ficha"));
    EXPECT_EQ(f->get("idEnServidor"), Valor(78));
    EXPECT_EQ(f->get("ahorroEnergetico"), Valor(1600.0));
}

// What the server accepted is everything the upload carried: a change of `aceptado` (the parties' documents
// come with it) or of the report sends the sheet again, once, and its answer is returned.
TEST_F(EnvioCaes, UnaFichaAceptadaSeEnviaOtraVezCuandoCambiaLoQueLlevaElEnvio) {
    // One answer for the first send and one for each change below, in that order.
    for (int id : {77, 78, 79}) responder(200, R"({"precioCAEkWh": 0.012, "ahorroEnergetico": 1500.5, "id": )" + std::to_string(id) + "}");
    arrancar();
    Anfitrion h;
    partes(h);
    auto f = h.ficha<caes::Ficha_Ter030_instalacion_luminariasLED>();
    f->get_parametros_calculo();
    caes::OpcionesEnvio op;
    op.token = "tk";
    h.actuacion->conexionServidorCaes(op);
    ASSERT_EQ(f->get("idEnServidor"), Valor(77));
    const std::string ruta = informe();
    // The changes add up: the report is attached while aceptado is still true. The lambdas hold op
    // by reference, so they alter the same options that are sent.
    const struct {
        const char* que;
        std::function<void()> cambiar;
        int id;
    } casos[] = {
        {"aceptado", [&] { op.aceptado = true; }, 78},
        {"informe", [&] { op.rutaInforme = ruta; }, 79},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        // Counting from here makes each case prove exactly one more request, whatever went before.
        const std::size_t antes = srv.recibidas().size();
        c.cambiar();
        const Valor r = h.actuacion->conexionServidorCaes(op);
        ASSERT_EQ(srv.recibidas().size(), antes + 1);
        EXPECT_EQ(mapa(r).at("id"), Valor(c.id));
        EXPECT_EQ(f->get("idEnServidor"), Valor(c.id));
        EXPECT_EQ(h.actuacion->conexionServidorCaes(op), Valor::mapa());  // the same again: nothing goes
        EXPECT_EQ(srv.recibidas().size(), antes + 1);
    }
    const auto rec = srv.recibidas();
    // The second request has no report and so is a form, now with the parties filled in. The third
    // has one and becomes multipart.
    EXPECT_EQ(rec[1].campo("aceptado"), "True");
    EXPECT_NE(rec[1].campo("propietarioAhorro").find("\"nombreYApellidos\": \"Comunidad Peñalara\""), std::string::npos);
    EXPECT_NE(rec[1].campo("intermediario").find("\"Gestora Ahorro SL\""), std::string::npos);
    EXPECT_EQ(rec[2].partes.count("upload_file"), 1u);
}

TEST_F(EnvioCaes, SinFichasOFichaSinCalcularNoSeEnvia) {
    // The server runs with no answers queued so that the final check means something: a request
    // sent by mistake would be recorded.
    arrancar();
    Anfitrion h;
    caes::OpcionesEnvio op;
    op.token = "tk";
    EXPECT_EQ(h.actuacion->conexionServidorCaes(op), Valor::mapa({{"error", "No hay ficha estandard para esta actuación"}}));
    // Added without computing its parameters, so preparing it fails before any request is made.
    h.ficha<caes::Ficha_Res010_envolvente_reformaMas25>();
    Valor r = h.actuacion->conexionServidorCaes(op);
    EXPECT_EQ(mapa(r).at("ficha"), Valor("RES010"));
    EXPECT_EQ(mapa(r).at("error").comoTexto().rfind("No se puede preparar la ficha: ", 0), 0u);
    // Acceptance requires the parties' data, and this test never calls partes(). Computing the
    // parameters first gets past the earlier error and reaches the missing owner.
    op.aceptado = true;
    h.actuacion->fichas()[0]->get_parametros_calculo();
    r = h.actuacion->conexionServidorCaes(op);
    EXPECT_EQ(mapa(r).at("error"), Valor("No se puede preparar la ficha: El proyecto no tiene propietario del ahorro"));
    EXPECT_TRUE(srv.recibidas().empty());
}

}  // namespace
