// A project whose audit, once saved, would pass the bound a project is opened within, through the host's real
// menu with the plug-in's real modules (built twice: Spanish, and Catalan with IDIOMA_PRUEBA_CATALAN). The
// file of bare records opens, but "Abrir auditoría" refuses the audit with a sentence in the interface's
// language: no page, no project left, the host project unmodified and saved as it was. At the bound itself the
// audit opens and its save writes just that many bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/string.h>

#include "Tarvo/arranque.h"
#include "Tarvo/librerias/numeros.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/puenteAnfitrion/models.h"
#include "plataforma/vadro/menuTarvo.h"
#include "soporte/ventanaEjemplo.h"

namespace {

namespace fs = std::filesystem;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
namespace orm = Tarvo::librerias::ormLigero::models;

#ifdef IDIOMA_PRUEBA_CATALAN
constexpr bool kCatalan = true;
#else
constexpr bool kCatalan = false;
#endif

std::string leerArchivo(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The refusal's box as the menu shows it, for a save of `tamano` bytes against `maximo`.
std::string rechazo(std::size_t tamano, std::size_t maximo) {
    const char* formato =
        kCatalan ? "No s'ha pogut obrir l'auditoria.\nL'auditoria no es pot obrir: amb ella, el projecte ocuparia %s en "
                   "desar-lo, més dels %s que pot ocupar un projecte. El projecte no ha canviat i es pot continuar desant."
                 : "No se ha podido abrir la auditoría.\nLa auditoría no se puede abrir: con ella, el proyecto ocuparía %s al "
                   "guardarlo, más de los %s que puede ocupar un proyecto. El proyecto no ha cambiado y se puede seguir "
                   "guardando.";
    namespace numeros = Tarvo::librerias::numeros;
    return wxString::Format(wxString::FromUTF8(formato), wxString::FromUTF8(numeros::textoMegabytes(tamano)),
                            wxString::FromUTF8(numeros::textoMegabytes(maximo)))
        .utf8_string();
}

class AuditoriaAcotada : public soporte::VentanaEjemplo {
protected:
    AuditoriaAcotada() : VentanaEjemplo("vadro-acotada-", IDIOMA_PRUEBA) {}
    void SetUp() override {
        VentanaEjemplo::SetUp();
        anfitrion::facilidades().sumidero = [this](anfitrion::Nivel, const std::string& m, const std::string&) {
            registro.push_back(m);
        };
        // The example with 2,000 other equipment records stored bare: the audit writes each out in full.
        std::string registros;
        for (int i = 0; i < 2000; ++i)
            registros += std::string(i ? ", " : "") +
                         R"(\"{\\\"className\\\": \\\"OtroEquipo\\\", \\\"classModuleName\\\": \\\"Tarvo.models\\\"}\")";
        std::string texto = leerArchivo(carpeta.ruta() / "almendros12.vadro");
        const std::string nulo = "\"informacionExtra\": null";
        ASSERT_NE(texto.find(nulo), std::string::npos);
        texto.replace(texto.find(nulo), nulo.size(),
                      R"("informacionExtra": [{"nombre": "Tarvo", "informacion": "{\"className\": \"Proyecto\", )"
                      R"(\"classModuleName\": \"Tarvo.models\", \"otrosEquipos\": [)" +
                          registros + "]}\"}]");
        std::ofstream(desnudo, std::ios::binary) << texto;
    }
    void abrirAuditoria() { soporte::elegirEnMenu(ventana, kCatalan ? "Complements" : "Complementos",
                                                  kCatalan ? "Obrir l'auditoria" : "Abrir auditoría"); }
    void guardar() { soporte::elegirEnMenu(ventana, kCatalan ? "Fitxer" : "Archivo", kCatalan ? "Desar" : "Guardar"); }
    // The bytes the project with its audit takes saved on one line, its final line break aside: saved bound
    // to a byte less than its indented text, which the save then writes on one line.
    std::size_t tamanoEnUnaLinea() {
        const fs::path sangrado = carpeta.ruta() / "sangrado.vadro", compacto = carpeta.ruta() / "compacto.vadro";
        const vadro::LimitesLectura antes = app.limites;
        EXPECT_TRUE(ventana->guardarArchivo(sangrado.string()));
        app.limites.tamanoMaximo = fs::file_size(sangrado) - 1;
        EXPECT_TRUE(ventana->guardarArchivo(compacto.string()));
        app.limites = antes;
        const std::string texto = leerArchivo(compacto);
        EXPECT_EQ(texto.find('\n'), texto.size() - 1);
        return texto.size() - 1;
    }

    const fs::path desnudo = carpeta.ruta() / "desnudo.vadro";
    std::vector<std::string> registro;
};

TEST_F(AuditoriaAcotada, UnaAuditoriaQueAlGuardarsePasariaDelMaximoNoSeAbreYElProyectoSeGuardaComoEstaba) {
    // With the usual bound: the audit opens, and the size its save writes on one line is measured.
    ASSERT_TRUE(ventana->abrirArchivo(desnudo.string()));
    abrirAuditoria();
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    const std::size_t tamano = tamanoEnUnaLinea();
    ASSERT_GT(tamano, 3 * fs::file_size(desnudo));
    ventana->cerrarAuditoria();

    // A byte less: the file opens, its audit does not.
    app.limites.tamanoMaximo = tamano - 1;
    ASSERT_TRUE(ventana->abrirArchivo(desnudo.string()));
    const std::size_t paginas = ventana->notebook()->GetPageCount();
    const std::size_t vistos = avisos.vistos().size();
    registro.clear();
    abrirAuditoria();
    ASSERT_EQ(avisos.vistos().size(), vistos + 1);
    EXPECT_EQ(avisos.vistos().back().texto, rechazo(tamano, tamano - 1));
    EXPECT_FALSE(ventana->menu().auditoriaAbierta());
    EXPECT_EQ(ventana->notebook()->GetPageCount(), paginas);
    EXPECT_FALSE(app.modificado());
    const anfitrion::ArranqueComplemento* arranque = anfitrion::arranque();
    ASSERT_TRUE(arranque && arranque->hayProyecto);
    EXPECT_FALSE(arranque->hayProyecto());
    EXPECT_TRUE(puente::InformacionExtra::meta().objects().all()->empty());
    EXPECT_TRUE(puente::Proyecto::meta().objects().all()->empty());
    const std::string linea = "La auditoría no se abre: con ella el proyecto ocuparía " + std::to_string(tamano) +
                              " bytes al guardarlo, más del máximo de " + std::to_string(tamano - 1) + " que se puede abrir";
    EXPECT_NE(std::find(registro.begin(), registro.end(), linea), registro.end());

    // The project saves as it was read, and opens again.
    const vadro::Documento leido = vadro::Documento::leer(desnudo.string());
    guardar();
    EXPECT_EQ(avisos.vistos().size(), vistos + 1) << avisos.vistos().back().texto;
    EXPECT_EQ(vadro::Documento::leer(desnudo.string(), app.limites).raiz(), leido.raiz());

    // At the bound: the audit opens, and its save writes just that many bytes, which open again.
    app.limites.tamanoMaximo = tamano;
    ASSERT_TRUE(ventana->abrirArchivo(desnudo.string()));
    abrirAuditoria();
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    const std::size_t abierta = avisos.vistos().size();   // with the box naming the records without a number
    guardar();
    EXPECT_EQ(avisos.vistos().size(), abierta) << avisos.vistos().back().texto;
    EXPECT_EQ(fs::file_size(desnudo), tamano);
    EXPECT_NO_THROW(vadro::Documento::leer(desnudo.string(), app.limites));

    // Opened again from an open audit with a byte less: its pages go, and the audit is refused as well.
    app.limites.tamanoMaximo = tamano - 1;
    abrirAuditoria();
    ASSERT_EQ(avisos.vistos().size(), abierta + 1);
    EXPECT_EQ(avisos.vistos().back().texto, rechazo(tamano, tamano - 1));
    EXPECT_FALSE(ventana->menu().auditoriaAbierta());
    EXPECT_FALSE(arranque->hayProyecto());

    // The auditor's own work that passes the bound, kept in the project by closing the audit, opens again (so
    // that it can be reduced); the save is refused and the file stays as it was.
    app.limites.tamanoMaximo = tamano;
    abrirAuditoria();
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    const std::string nombre(100, 'x');
    {
        const orm::Clase* equipos = orm::Clase::buscarRegistrada("Tarvo.models", "OtroEquipo");
        ASSERT_TRUE(equipos);
        const auto todos = const_cast<orm::Clase*>(equipos)->objects().all();
        ASSERT_FALSE(todos->empty());
        todos->front()->set("nombre", orm::Valor(nombre));
    }
    ventana->menu().cerrarConservandoCambios();   // "Cerrar auditoría"
    ventana->menu().destruirPaginasCerradas();
    ASSERT_FALSE(ventana->menu().auditoriaAbierta());
    EXPECT_TRUE(app.modificado());
    const std::size_t cerrada = avisos.vistos().size();
    abrirAuditoria();
    ASSERT_TRUE(ventana->menu().auditoriaAbierta()) << ventana->menu().ultimoError();
    {
        const auto todos = const_cast<orm::Clase*>(orm::Clase::buscarRegistrada("Tarvo.models", "OtroEquipo"))->objects().all();
        ASSERT_FALSE(todos->empty());
        EXPECT_EQ(todos->front()->get("nombre"), orm::Valor(nombre));
    }
    const std::size_t reabierta = avisos.vistos().size();
    EXPECT_LE(reabierta, cerrada + 1);   // at most the box naming the records without a number
    guardar();
    ASSERT_EQ(avisos.vistos().size(), reabierta + 1);
    EXPECT_NE(avisos.vistos().back().texto.find("el proyecto ocuparía"), std::string::npos)
        << avisos.vistos().back().texto;
    EXPECT_EQ(fs::file_size(desnudo), tamano);
    EXPECT_TRUE(app.modificado());
    ventana->menu().destruirPaginasCerradas();
    soporte::procesarEventos();
}

// The opening's decision, on lengths alone: an audit whose own text is longer than the save writes does not
// open, however little the whole save takes, and is told in a sentence of its own; at that length it opens.
TEST_F(AuditoriaAcotada, UnaAuditoriaConUnTextoMasLargoDelQueSeGuardaNoSeAbre) {
    namespace numeros = Tarvo::librerias::numeros;
    puente::Proyecto::TamanoGuardado t{800'000'000, std::size_t{1} << 30, vadro::Documento::kTextoMaximoEscribible};
    ASSERT_EQ(t.textoMaximo, 715'827'882u);
    EXPECT_FALSE(Tarvo::arranque::rechazoAlAbrir(t, t.textoMaximo));
    const auto texto = Tarvo::arranque::rechazoAlAbrir(t, t.textoMaximo + 1);
    ASSERT_TRUE(texto);
    const char* formato = kCatalan ? "L'auditoria no es pot obrir: el seu text ocuparia %s, més dels %s que pot tenir un "
                                     "text d'un projecte. El projecte no ha canviat i es pot continuar desant."
                                   : "La auditoría no se puede abrir: su texto ocuparía %s, más de los %s que puede tener "
                                     "un texto de un proyecto. El proyecto no ha cambiado y se puede seguir guardando.";
    EXPECT_EQ(texto->mensaje, wxString::Format(wxString::FromUTF8(formato), wxString::FromUTF8(numeros::textoMegabytes(715'827'883)),
                                               wxString::FromUTF8(numeros::textoMegabytes(715'827'882)))
                                  .utf8_string());
    EXPECT_EQ(texto->registro,
              "La auditoría no se abre: su texto ocuparía 715827883 bytes, más de los 715827882 que se pueden guardar");
    // A save past the bound is told as before.
    t.tamano = t.maximo + 1;
    const auto tamano = Tarvo::arranque::rechazoAlAbrir(t, 1000);
    ASSERT_TRUE(tamano);
    const std::string enLaCaja = rechazo(t.tamano, t.maximo);
    EXPECT_EQ(enLaCaja.substr(enLaCaja.find('\n') + 1), tamano->mensaje);
}

}  // namespace
