#include "Tarvo/librerias/puenteAnfitrion/caes/enlaceRemoto.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/defs.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "librerias/puenteAnfitrion/caes/servidorPrueba.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"

namespace er = Tarvo::librerias::puenteAnfitrion::caes::enlaceRemoto;
namespace fs = std::filesystem;
using soporte::ServidorPrueba;

namespace {

constexpr const char* clave = "a&b=c+d%e f";

std::string texto(const rapidjson::Value& v, const char* miembro) {
    auto it = v.FindMember(miembro);
    return it != v.MemberEnd() && it->value.IsString() ? it->value.GetString() : "<sin miembro>";
}

std::string recortado(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

class EnlaceCaes : public testing::Test {
protected:
    void SetUp() override {
        carpeta_ = temporal_.ruta();
        setenv("HOME", carpeta_.c_str(), 1);
        for (const char* v : {"TARVO_CAES_AJUSTES", "http_proxy", "HTTP_PROXY", "https_proxy", "all_proxy",
                              "ALL_PROXY", "TARVO_CAES_TIEMPO_CONEXION", "TARVO_CAES_TIEMPO_TOTAL"})
            unsetenv(v);
        setenv("TARVO_CAES_CLIENT_ID", "cliente40", 1);
        setenv("TARVO_CAES_CLIENT_SECRET", "secreto128", 1);
        setenv("TARVO_CAES_PASSWORD_USUARIO_CONSULTA", clave, 1);
        setenv("TARVO_CAES_TOKEN_COMPROBACION", "tokenDelInspector", 1);
    }

    void servidores(const std::string& identidad, const std::string& caes) {
        setenv("TARVO_CAES_SERVER", identidad.c_str(), 1);
        setenv("TARVO_CAES_SERVER_CAES", caes.c_str(), 1);
    }
    void arrancar() {
        srv.arrancar();
        servidores(srv.base() + "/id/", srv.base() + "/gestion/");
    }
    std::string archivo(const std::string& nombre, const std::string& contenido, fs::perms permisos) {
        fs::path p = carpeta_ / nombre;
        std::ofstream(p, std::ios::binary) << contenido;
        fs::permissions(p, permisos);
        return p.string();
    }

    // The failed action post `r` is told to the user: the last box is the "Error" box, with the answer's
    // "motivo" as its text.
    void mostrado(const rapidjson::Document& r) {
        ASSERT_FALSE(avisos.vistos().empty());
        const auto& caja = avisos.vistos().back();
        EXPECT_EQ(caja.titulo, "Error");
        EXPECT_EQ(caja.estilo, wxOK | wxICON_ERROR);
        EXPECT_EQ(caja.texto, texto(r, "motivo"));
    }

    ServidorPrueba srv;
    soporte::AvisosCapturados avisos;
    soporte::CarpetaTemporal temporal_{"caes-"};
    fs::path carpeta_;
};

TEST_F(EnlaceCaes, TokenPorConcesionDeContrasena) {
    srv.responder("POST", "/id/o/token/", 200, R"({"access_token": "tok-123", "token_type": "Bearer"})");
    arrancar();
    testing::internal::CaptureStdout();
    auto r = er::getToken("auditor", clave);
    std::string salida = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_EQ(std::get<std::string>(r), "tok-123");
    EXPECT_EQ(salida, "");
    auto rec = srv.recibidas();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].metodo, "POST");
    EXPECT_EQ(rec[0].cabecera("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(rec[0].cabecera("Cache-Control"), "no-cache");
    EXPECT_EQ(rec[0].cuerpo,
              "client_id=cliente40&client_secret=secreto128&grant_type=password&username=auditor&"
              "password=a%26b%3Dc%2Bd%25e%20f");
    EXPECT_EQ(rec[0].campo("password"), clave);
    EXPECT_EQ(rec[0].campo("grant_type"), "password");
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(EnlaceCaes, TokenRechazadoDevuelveLaRespuesta) {
    srv.responder("POST", "/id/o/token/", 400,
                  R"({"error": "invalid_grant", "error_description": "Invalid credentials given."})");
    arrancar();
    testing::internal::CaptureStdout();
    auto r = er::getToken("auditor", "mala");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Invalid credentials given.\n");
    ASSERT_TRUE(std::holds_alternative<rapidjson::Document>(r));
    const auto& d = std::get<rapidjson::Document>(r);
    EXPECT_EQ(texto(d, "error"), "invalid_grant");
    EXPECT_EQ(d.MemberCount(), 2u);
}

TEST_F(EnlaceCaes, RespuestasDeTokenInservibles) {
    srv.responder("POST", "/id/o/token/", 200, "<html>no</html>", "text/html");
    srv.responder("POST", "/id2/o/token/", 500, R"({"detail": "fallo"})");
    srv.responder("POST", "/id3/o/token/", 200, R"({"otro": 1})");
    srv.responder("POST", "/id4/o/token/", 400, R"({"error": "invalid_client"})");
    srv.arrancar();
    for (const char* ruta : {"/id/", "/id2/", "/id3/", "/id4/"}) {
        servidores(srv.base() + ruta, srv.base() + "/gestion/");
        EXPECT_THROW(er::getToken("u", "p"), er::ErrorEnlace) << ruta;
    }
}

TEST_F(EnlaceCaes, HaciaEstaMaquinaNuncaPorUnProxy) {
    srv.responder("POST", "/id/o/token/", 200, R"({"access_token": "local"})");
    arrancar();
    soporte::PuertoMudo proxy(false);
    setenv("http_proxy", proxy.base().c_str(), 1);
    EXPECT_EQ(std::get<std::string>(er::getToken("u", clave)), "local");
    unsetenv("http_proxy");
}

TEST_F(EnlaceCaes, DireccionBaseSinBarraPierdeSuUltimoSegmento) {
    srv.responder("POST", "/o/token/", 200, R"({"access_token": "t"})");
    srv.arrancar();
    servidores(srv.base() + "/id", srv.base() + "/gestion/");
    EXPECT_EQ(std::get<std::string>(er::getToken()), "t");
    EXPECT_EQ(srv.recibidas().at(0).ruta, "/o/token/");
}

TEST_F(EnlaceCaes, IntrospeccionConElTokenDelInspector) {
    srv.responder("POST", "/id/o/introspect/", 200, R"({"active": true, "username": "auditor"})");
    arrancar();
    testing::internal::CaptureStdout();
    rapidjson::Document d = er::compruebaToken("tokenInspeccionado");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(d["active"].GetBool());
    auto rec = srv.recibidas();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].cabecera("Authorization"), "Bearer tokenDelInspector");
    EXPECT_EQ(rec[0].cuerpo, "token=tokenInspeccionado");
}

TEST_F(EnlaceCaes, PerfilConElTokenDelUsuario) {
    srv.responder("GET", "/id/profile", 200, R"({"nombre": "Ana", "nif": "12345678Z"})");
    arrancar();
    testing::internal::CaptureStdout();
    rapidjson::Document d = er::getUserInfo("tok-usuario");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(texto(d, "nombre"), "Ana");
    auto rec = srv.recibidas();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].metodo, "GET");
    EXPECT_EQ(rec[0].cabecera("Authorization"), "Bearer tok-usuario");
    EXPECT_EQ(rec[0].cuerpo, "");
}

TEST_F(EnlaceCaes, PuertoCerradoDaElMapaDeConexion) {
    soporte::PuertoMudo cerrado(false);
    servidores(cerrado.base() + "/", cerrado.base() + "/gestion/");
    auto t = er::getToken("u", "p");
    ASSERT_TRUE(std::holds_alternative<rapidjson::Document>(t));
    rapidjson::Document respuestas[] = {std::move(std::get<rapidjson::Document>(t)), er::compruebaToken("x"),
                                        er::getUserInfo("x")};
    for (const auto& d : respuestas) {
        ASSERT_TRUE(d.IsObject());
        EXPECT_EQ(d.MemberCount(), 1u);
        EXPECT_EQ(texto(d, "error_description"), "Problema con la conexión con el servidor");
    }
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(EnlaceCaes, ServidorQueNuncaRespondeAgotaElTiempo) {
    soporte::PuertoMudo mudo;
    servidores(mudo.base() + "/", mudo.base() + "/gestion/");
    setenv("TARVO_CAES_TIEMPO_TOTAL", "0.3", 1);
    auto inicio = std::chrono::steady_clock::now();
    testing::internal::CaptureStdout();
    auto t = er::getToken("u", "p");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(std::holds_alternative<rapidjson::Document>(t));
    EXPECT_EQ(texto(std::get<rapidjson::Document>(t), "error_description"), "Problema con la conexión con el servidor");
    testing::internal::CaptureStdout();
    rapidjson::Document r = er::postCreacionActuacionCae({{"ficha", "{}"}}, std::string("tok"));
    testing::internal::GetCapturedStdout();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::seconds(5));
    EXPECT_EQ(texto(r, "error"), "error");
    EXPECT_EQ(texto(r, "motivo").rfind("No se ha podido entregar la ficha al servidor CAE (" + mudo.base() +
                                           "/gestion/creacionActuacionCaeDesdeVadro/): el servidor no ha contestado a "
                                           "tiempo (tiempoConexion 5.0 s, tiempoTotal 0.3 s); inténtelo más tarde (",
                                       0),
              0u)
        << texto(r, "motivo");
    ASSERT_EQ(avisos.vistos().size(), 1u);
    mostrado(r);
}

TEST_F(EnlaceCaes, ActuacionSinTokenPideUnoParaLaCuentaDeConsulta) {
    srv.responder("POST", "/id/o/token/", 200, R"({"access_token": "tok-consulta"})");
    srv.responder("POST", "/gestion/creacionActuacionCaeDesdeVadro/", 200,
                  R"({"precioCAEkWh": 0.12, "ahorroEnergetico": 3400.5})");
    arrancar();
    rapidjson::Document r = er::postCreacionActuacionCae({{"ficha", R"({"codigo": "RES010"})"}, {"aceptado", "True"}});
    EXPECT_DOUBLE_EQ(r["precioCAEkWh"].GetDouble(), 0.12);
    EXPECT_DOUBLE_EQ(r["ahorroEnergetico"].GetDouble(), 3400.5);
    auto rec = srv.recibidas();
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].ruta, "/id/o/token/");
    EXPECT_EQ(rec[0].campo("username"), "usuarioConsulta");
    EXPECT_EQ(rec[0].campo("password"), clave);
    EXPECT_EQ(rec[1].ruta, "/gestion/creacionActuacionCaeDesdeVadro/");
    EXPECT_EQ(rec[1].cabecera("Authorization"), "Bearer tok-consulta");
    EXPECT_EQ(rec[1].cabecera("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(rec[1].campo("ficha"), R"({"codigo": "RES010"})");
    EXPECT_EQ(rec[1].campo("aceptado"), "True");
    EXPECT_TRUE(rec[1].partes.empty());
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(EnlaceCaes, TokenVacioNoPideTokenYArchivoVacioVaSinParte) {
    srv.responder("POST", "/gestion/creacionActuacionCaeDesdeVadro/", 200, R"({"precioCAEkWh": 1})");
    arrancar();
    er::postCreacionActuacionCae({{"proyecto", "{}"}}, std::string(), std::string());
    auto rec = srv.recibidas();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(recortado(rec[0].cabecera("Authorization")), "Bearer");
    EXPECT_EQ(rec[0].campo("proyecto"), "{}");
    EXPECT_TRUE(rec[0].partes.empty());
    // A token cannot smuggle further header lines into the request, nor be shown.
    testing::internal::CaptureStdout();
    const rapidjson::Document r = er::postCreacionActuacionCae({}, std::string("t\r\nX-Otra: 1"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(texto(r, "error"), "error");
    EXPECT_EQ(texto(r, "motivo"), "No se ha podido entregar la ficha al servidor CAE (" + srv.base() +
                                      "/gestion/creacionActuacionCaeDesdeVadro/): Cabecera HTTP no válida");
    EXPECT_EQ(srv.recibidas().size(), 1u);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    mostrado(r);
}

TEST_F(EnlaceCaes, ActuacionConInformeEsMultipart) {
    srv.responder("POST", "/gestion/creacionActuacionCaeDesdeVadro/", 200, R"({"precioCAEkWh": 1})");
    arrancar();
    const std::string bytes("%PDF\0\xff\xc3\xb1 informe", 16);
    std::string informe = archivo("informe.pdf", bytes, fs::perms::owner_read | fs::perms::owner_write);
    er::postCreacionActuacionCae({{"ficha", "{\"a\": 1}"}, {"versionComplemento", "3.0"}}, std::string("tk"), informe);
    auto rec = srv.recibidas();
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_EQ(rec[0].cabecera("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_EQ(rec[0].cabecera("Authorization"), "Bearer tk");
    const auto& partes = rec[0].partes;
    ASSERT_EQ(partes.size(), 3u);
    EXPECT_EQ(partes.find("ficha")->second.content, "{\"a\": 1}");
    EXPECT_EQ(partes.find("versionComplemento")->second.content, "3.0");
    auto subida = partes.find("upload_file");
    ASSERT_NE(subida, partes.end());
    EXPECT_EQ(subida->second.content, bytes);
    EXPECT_EQ(subida->second.filename, "informe.pdf");
}

TEST_F(EnlaceCaes, InformeInexistenteMuestraErrorSinEnviar) {
    arrancar();
    testing::internal::CaptureStdout();
    rapidjson::Document r = er::postCreacionActuacionCae({}, std::string("tk"), (carpeta_ / "no.pdf").string());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(texto(r, "error"), "error");
    EXPECT_EQ(texto(r, "motivo"), "No se ha podido entregar la ficha al servidor CAE (" + srv.base() +
                                      "/gestion/creacionActuacionCaeDesdeVadro/): No se puede abrir el archivo " +
                                      (carpeta_ / "no.pdf").string());
    EXPECT_TRUE(srv.recibidas().empty());
    ASSERT_EQ(avisos.vistos().size(), 1u);
    mostrado(r);
    // The client's own post shows the same account of its address.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(er::conexion({}, srv.base() + "/gestion/", {}, (carpeta_ / "no.pdf").string()).has_value());
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[1].titulo, "Error");
    EXPECT_EQ(avisos.vistos()[1].texto, "No se ha podido entregar la ficha al servidor CAE (" + srv.base() +
                                            "/gestion/): No se puede abrir el archivo " + (carpeta_ / "no.pdf").string());
}

TEST_F(EnlaceCaes, RespuestasDelServidorCaes) {
    srv.responder("POST", "/a/creacionActuacionCaeDesdeVadro/", 400, R"({"error": "Ficha rechazada"})");
    srv.responder("POST", "/b/creacionActuacionCaeDesdeVadro/", 500, "<html>Server Error</html>", "text/html");
    srv.responder("POST", "/c/creacionActuacionCaeDesdeVadro/", 503, R"({"detail": "mantenimiento"})");
    srv.arrancar();
    struct Caso {
        const char* ruta;
        const char* error;
        const char* motivo;  // after the address; null: no member
    } casos[] = {{"/a/", "Ficha rechazada", nullptr},
                 {"/b/", "error", "La respuesta del servidor no es JSON: "},
                 {"/c/", "error", "El servidor respondió con el estado HTTP 503"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ruta);
        servidores(srv.base() + "/id/", srv.base() + c.ruta);
        const std::size_t cajas = avisos.vistos().size();
        testing::internal::CaptureStdout();
        rapidjson::Document r = er::postCreacionActuacionCae({}, std::string("tk"));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(texto(r, "error"), c.error);
        if (c.motivo) {
            EXPECT_EQ(texto(r, "motivo").rfind("No se ha podido entregar la ficha al servidor CAE (" + srv.base() + c.ruta +
                                                   "creacionActuacionCaeDesdeVadro/): " + c.motivo,
                                               0),
                      0u)
                << texto(r, "motivo");
            ASSERT_EQ(avisos.vistos().size(), cajas + 1);
            mostrado(r);
        } else {
            EXPECT_FALSE(r.HasMember("motivo"));
            EXPECT_EQ(avisos.vistos().size(), cajas);  // a refusal in JSON is the server's answer, not a failure
        }
    }
}

TEST_F(EnlaceCaes, TokenFallidoNoEnviaLaActuacion) {
    srv.responder("POST", "/id/o/token/", 401, R"({"error": "invalid_client", "error_description": "x"})");
    srv.responder("POST", "/gestion/creacionActuacionCaeDesdeVadro/", 200, R"({"precioCAEkWh": 1})");
    arrancar();
    testing::internal::CaptureStdout();
    rapidjson::Document r = er::postCreacionActuacionCae({{"ficha", "{}"}});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(texto(r, "error"), "error");
    ASSERT_EQ(srv.recibidas().size(), 1u);
    EXPECT_EQ(srv.recibidas()[0].ruta, "/id/o/token/");

    soporte::PuertoMudo cerrado(false);
    servidores(cerrado.base() + "/", srv.base() + "/gestion/");
    testing::internal::CaptureStdout();
    const rapidjson::Document sinServidor = er::postCreacionActuacionCae({});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(texto(sinServidor, "error"), "error");
    EXPECT_EQ(srv.recibidas().size(), 1u);
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[0].texto, texto(r, "motivo"));
    mostrado(sinServidor);

    // Which step failed, where and why, with the identity server's own words and no credential in it,
    // even when the server echoes one.
    const std::string paso = "No se ha podido pedir el token de acceso al servidor de identidad (";
    EXPECT_EQ(texto(r, "motivo"), paso + srv.base() + "/id/o/token/): el servidor de identidad ha rechazado las "
                                  "credenciales del cliente; revise client_id y client_secret en los ajustes "
                                  "(invalid_client: x)");
    EXPECT_EQ(texto(sinServidor, "motivo").rfind(paso + cerrado.base() + "/o/token/): el servidor no se puede alcanzar "
                                                 "en esa dirección; compruebe la dirección en los ajustes, la red y que "
                                                 "el servidor esté en marcha (",
                                                 0),
              0u)
        << texto(sinServidor, "motivo");
    ServidorPrueba eco;
    eco.responder("POST", "/o/token/", 400,
                  std::string(R"({"error": "invalid_grant", "error_description": "clave )") + clave +
                      R"( o secreto128 no valen"})");
    eco.arrancar();
    servidores(eco.base() + "/", srv.base() + "/gestion/");
    testing::internal::CaptureStdout();
    const std::string motivo = texto(er::postCreacionActuacionCae({}), "motivo");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), motivo + "\n");
    EXPECT_EQ(avisos.vistos().back().texto, motivo);
    EXPECT_EQ(motivo, paso + eco.base() + "/o/token/): el servidor de identidad ha rechazado la cuenta de consulta; "
                      "revise passwordUsuarioConsulta en los ajustes (invalid_grant: clave *** o *** no valen)");
}

// A failed action post is told to its caller's user by the client itself: the "Error" box and the standard
// output name the sheet of the field "ficha", the step, the address and why, as the answer's "motivo" does;
// the token in use is never part of it.
TEST_F(EnlaceCaes, UnEnvioFallidoSeMuestraConSuFichaPasoDireccionYCausa) {
    soporte::PuertoMudo cerrado(false);
    srv.responder("POST", "/id/o/token/", 200, R"({"access_token": "tok-secreto"})");
    srv.arrancar();
    const std::string ficha = "No se ha podido enviar la ficha RES020 de la actuación.\n";
    const std::string inalcanzable = "el servidor no se puede alcanzar en esa dirección; compruebe la dirección en los "
                                     "ajustes, la red y que el servidor esté en marcha (";
    const struct {
        const char* que;
        std::string identidad, caes, paso;
    } casos[] = {
        {"identity server down", cerrado.base() + "/", srv.base() + "/gestion/",
         "No se ha podido pedir el token de acceso al servidor de identidad (" + cerrado.base() + "/o/token/): "},
        {"CAE server down", srv.base() + "/id/", cerrado.base() + "/gestion/",
         "No se ha podido entregar la ficha al servidor CAE (" + cerrado.base() + "/gestion/creacionActuacionCaeDesdeVadro/): "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        servidores(c.identidad, c.caes);
        const std::size_t cajas = avisos.vistos().size();
        testing::internal::CaptureStdout();
        const rapidjson::Document r = er::postCreacionActuacionCae({{"ficha", R"({"codigo": "RES020", "K_cM": 0.767})"}});
        const std::string salida = testing::internal::GetCapturedStdout();
        EXPECT_EQ(texto(r, "error"), "error");
        EXPECT_EQ(texto(r, "motivo").rfind(ficha + c.paso + inalcanzable, 0), 0u) << texto(r, "motivo");
        ASSERT_EQ(avisos.vistos().size(), cajas + 1);
        mostrado(r);
        EXPECT_EQ(salida, texto(r, "motivo") + "\n");
        EXPECT_EQ(salida.find("tok-secreto"), std::string::npos);
    }
}

TEST_F(EnlaceCaes, CredencialesSinCifrarSoloHaciaEstaMaquina) {
    servidores("http://identidad.example.com/", "http://192.0.2.1/gestion/");
    EXPECT_THROW(er::getToken("u", "p"), er::ErrorEnlace);
    EXPECT_THROW(er::getUserInfo("t"), er::ErrorEnlace);
    testing::internal::CaptureStdout();
    const rapidjson::Document r = er::postCreacionActuacionCae({}, std::string("tk"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(texto(r, "error"), "error");
    EXPECT_EQ(texto(r, "motivo"), "No se ha podido entregar la ficha al servidor CAE "
                                  "(http://192.0.2.1/gestion/creacionActuacionCaeDesdeVadro/): Conexión rechazada: el "
                                  "servidor debe usar HTTPS");
    ASSERT_EQ(avisos.vistos().size(), 1u);
    mostrado(r);
    // An address is shown without the user and password it may carry.
    servidores("http://identidad.example.com/", "http://usuario:clave@192.0.2.1/gestion/?k=1#f");
    testing::internal::CaptureStdout();
    const std::string motivo = texto(er::postCreacionActuacionCae({}, std::string("tk")), "motivo");
    testing::internal::GetCapturedStdout();
    EXPECT_THAT(motivo, testing::HasSubstr("(http://192.0.2.1/gestion/"));
    EXPECT_EQ(motivo.find("usuario"), std::string::npos) << motivo;
    EXPECT_EQ(motivo.find("clave"), std::string::npos) << motivo;
}

// A self-signed certificate for 127.0.0.1, valid for an hour.
struct CertificadoPropio {
    EVP_PKEY* clave = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    CertificadoPropio() {
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, clave);
        X509_NAME* nombre = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(nombre, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                                   -1, -1, 0);
        X509_set_issuer_name(cert, nombre);
        X509_sign(cert, clave, EVP_sha256());
    }
    ~CertificadoPropio() {
        X509_free(cert);
        EVP_PKEY_free(clave);
    }
};

TEST_F(EnlaceCaes, CertificadoSinVerificarSeRechaza) {
    CertificadoPropio propio;
    ServidorPrueba tls(std::make_unique<httplib::SSLServer>(propio.cert, propio.clave), "https");
    tls.responder("POST", "/o/token/", 200, R"({"access_token": "t"})");
    tls.responder("POST", "/gestion/creacionActuacionCaeDesdeVadro/", 200, R"({"precioCAEkWh": 1})");
    tls.arrancar();
    servidores(tls.base() + "/", tls.base() + "/gestion/");
    EXPECT_THROW(er::getToken("u", "p"), er::ErrorEnlace);
    testing::internal::CaptureStdout();
    const rapidjson::Document r = er::postCreacionActuacionCae({}, std::string("tk"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(texto(r, "error"), "error");
    EXPECT_THAT(texto(r, "motivo"), testing::HasSubstr("): no se ha podido establecer la conexión segura con el servidor ("));
    EXPECT_THAT(texto(r, "motivo"), testing::HasSubstr("certificate"));
    ASSERT_EQ(avisos.vistos().size(), 1u);
    mostrado(r);
    EXPECT_TRUE(tls.recibidas().empty());
}

TEST_F(EnlaceCaes, AjustesDesdeArchivoPrivado) {
    unsetenv("TARVO_CAES_CLIENT_ID");
    unsetenv("TARVO_CAES_SERVER_CAES");
    std::string ruta = archivo("caes.conf",
                               "# conexión\nclient_id = delArchivo\nclient_secret=delArchivoTambien\n"
                               "tiempoConexion = 2.5\n",
                               fs::perms::owner_read | fs::perms::owner_write);
    setenv("TARVO_CAES_AJUSTES", ruta.c_str(), 1);
    er::Ajustes aj = er::leerAjustes();
    EXPECT_EQ(aj.client_id, "delArchivo");
    EXPECT_EQ(aj.client_secret, "secreto128");  // the environment wins over the file
    EXPECT_EQ(aj.serverCaes, "http://127.0.0.1:8000/gestion/");
    EXPECT_EQ(aj.tiempoConexionMs, 2500);
    EXPECT_EQ(aj.tiempoTotalMs, 60000);

    fs::permissions(ruta, fs::perms::group_read, fs::perm_options::add);
    EXPECT_THROW(er::leerAjustes(), er::ErrorEnlace);
    setenv("TARVO_CAES_AJUSTES", (carpeta_ / "falta.conf").c_str(), 1);
    EXPECT_THROW(er::leerAjustes(), er::ErrorEnlace);
}

// Each refusal of the settings file names it and says what to do for its cause.
TEST_F(EnlaceCaes, ArchivoDeAjustesRechazadoSegunLaCausa) {
    const std::string ruta = (carpeta_ / "caes.conf").string();
    const std::string nombre = "El archivo de ajustes de conexión " + ruta;
    struct Caso { const char* causa; std::function<void()> preparar; std::string mensaje; } casos[] = {
        {"permisos", [&] { archivo("caes.conf", "client_id=x\n", fs::perms::owner_read | fs::perms::others_read); },
         nombre + " lo pueden leer otros usuarios: déjelo solo para el suyo (chmod 600 " + ruta + ")"},
        {"propietario", [&] {
             archivo("caes.conf", "client_id=x\n", fs::perms::owner_read);
             ASSERT_EQ(::chown(ruta.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)), 0) << "se necesita root";
         },
         nombre + " es de otro usuario: debe ser del usuario que ejecuta el programa (chown)"},
        {"falta", [] {}, nombre + " no existe: créelo o corrija la variable TARVO_CAES_AJUSTES"},
        {"carpeta", [&] { fs::create_directory(ruta); }, nombre + " no es un archivo normal: indique un archivo de texto"},
        {"fifo", [&] { ASSERT_EQ(::mkfifo(ruta.c_str(), 0600), 0); },
         nombre + " no es un archivo normal: indique un archivo de texto"},
        {"enlace", [&] {
             archivo("otro.conf", "client_id=x\n", fs::perms::owner_read);
             fs::create_symlink(carpeta_ / "otro.conf", ruta);
         },
         nombre + " es un enlace simbólico: indique la ruta del archivo mismo"},
    };
    setenv("TARVO_CAES_AJUSTES", ruta.c_str(), 1);
    for (const auto& c : casos) {
        fs::remove_all(ruta);
        c.preparar();
        try {
            er::leerAjustes();
            ADD_FAILURE() << c.causa << ": se esperaba un error";
        } catch (const er::ErrorEnlace& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje) << c.causa;
        }
    }
}

// With every setting in the environment the settings file is not needed: one that is missing, or that
// others could read, is not looked at.
TEST_F(EnlaceCaes, TodosLosAjustesEnElEntornoNoLeenElArchivo) {
    servidores("https://identidad.ejemplo.es/", "https://caes.ejemplo.es/gestion/");
    setenv("TARVO_CAES_TIEMPO_CONEXION", "3", 1);
    setenv("TARVO_CAES_TIEMPO_TOTAL", "30", 1);
    const std::string publico = archivo("publico.conf", "client_id=delArchivo\n", fs::perms::owner_read | fs::perms::others_read);
    for (const std::string& ruta : {(carpeta_ / "falta.conf").string(), publico}) {
        SCOPED_TRACE(ruta);
        setenv("TARVO_CAES_AJUSTES", ruta.c_str(), 1);
        er::Ajustes aj;
        ASSERT_NO_THROW(aj = er::leerAjustes());
        EXPECT_EQ(aj.server, "https://identidad.ejemplo.es/");
        EXPECT_EQ(aj.serverCaes, "https://caes.ejemplo.es/gestion/");
        EXPECT_EQ(aj.client_id, "cliente40");
        EXPECT_EQ(aj.client_secret, "secreto128");
        EXPECT_EQ(aj.passwordUsuarioConsulta, clave);
        EXPECT_EQ(aj.tokenComprobacion, "tokenDelInspector");
        EXPECT_EQ(aj.tiempoConexionMs, 3000);
        EXPECT_EQ(aj.tiempoTotalMs, 30000);
    }
    unsetenv("TARVO_CAES_TIEMPO_TOTAL");  // one setting left to the file: the missing file is refused again
    setenv("TARVO_CAES_AJUSTES", (carpeta_ / "falta.conf").c_str(), 1);
    EXPECT_THROW(er::leerAjustes(), er::ErrorEnlace);
}

TEST_F(EnlaceCaes, ArchivoDeAjustesPorDefectoEnLaCarpetaDelUsuario) {
    unsetenv("TARVO_CAES_TOKEN_COMPROBACION");
    fs::create_directories(carpeta_ / ".config/tarvo");
    archivo(".config/tarvo/caes.conf", "tokenComprobacion=delUsuario\n", fs::perms::owner_read);
    EXPECT_EQ(er::leerAjustes().tokenComprobacion, "delUsuario");
    setenv("TARVO_CAES_TIEMPO_TOTAL", "-1", 1);
    EXPECT_THROW(er::leerAjustes(), er::ErrorEnlace);
}

}  // namespace
