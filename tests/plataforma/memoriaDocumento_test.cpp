// What reading a project allocates: no copy of the file's text (one where it needs it), and nothing per node
// for the check of its tree for repeated keys. The program counts the allocations through operator new, and the bytes they hold at most.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "plataforma/vadro/documento.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/memoriaContada.h"

using namespace soporte::memoriaContada;

namespace {

using vadro::Documento;
using vadro::ErrorDocumento;

// A project whose administrative data hold `n` small objects (and one large one): only the check for
// repeated keys walks them.
std::string proyectoCon(int n, const std::string& ultimo = R"({"a": 1, "b": 2})") {
    std::string datos = "[";
    for (int i = 0; i < n; ++i) datos += R"({"clave": 1, "otra": [true, {"x": null}]}, )";
    std::string grande = "{";
    for (int i = 0; i < 40; ++i) grande += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    grande += R"("fin": 0})";
    datos += grande + ", " + ultimo + "]";
    return R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "Casa", "programa": "Residencial",)"
           R"( "superficie": 90.0, "datosAdministrativos": {"lista": )" + datos + "}}}";
}

TEST(MemoriaDocumento, LasClavesRepetidasSeBuscanSinAsignarPorNodo) {
    const int kObjetos = 5000;
    const std::string texto = proyectoCon(kObjetos);
    asignaciones = 0;
    contando = true;
    Documento d = Documento::desdeTexto(texto, "prueba.vadro");
    contando = false;
    EXPECT_LT(asignaciones, 100u);
}

// Reading a file builds the tree as the file is read, without holding its text, numbers that keep their
// text (a whole number beyond 64 bits, decimals the writer would write otherwise) given it as they are
// read; only a number RapidJSON refuses ("0e400") has the file read again as a whole text, held once with
// the copy in which such numbers are rewritten, not in a stream's buffer besides. Each reads as its text
// does, each number written as read.
TEST(MemoriaDocumento, LeerUnArchivoNoGuardaSuTextoSalvoQueLoNecesite) {
    soporte::CarpetaTemporal carpeta("vadro-memoria-");
    const struct {
        const char* numero;
        bool entero;   // the whole text is held
    } casos[] = {{"1", false}, {"123456789012345678901234567890", false}, {"1.00605", false}, {"1e5", false},
                 {"0.00000491", false}, {"0e400", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        const std::string texto = proyectoCon(50000, std::string(R"({"a": )") + c.numero + "}");
        const std::string ruta = (carpeta.ruta() / "casa.vadro").string();
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
        enUso = pico = 0;
        contando = true;
        Documento d = Documento::leer(ruta);
        contando = false;
        if (c.entero) {
            EXPECT_GT(pico, texto.size());
            EXPECT_LT(pico, 3 * texto.size());
        } else {
            EXPECT_LT(pico, texto.size() / 8);
        }
        const std::string escrito = d.texto();
        EXPECT_EQ(escrito, Documento::desdeTexto(texto).texto());
        EXPECT_NE(escrito.find(std::string("\"a\": ") + c.numero + "\n"), std::string::npos);
    }
}

// Saving writes the text straight into the file and reads it back from there: no copy of it is held.
TEST(MemoriaDocumento, GuardarNoGuardaElTexto) {
    const std::string texto = proyectoCon(50000);
    soporte::CarpetaTemporal carpeta("vadro-memoria-");
    const std::string ruta = (carpeta.ruta() / "casa.vadro").string();
    Documento d = Documento::desdeTexto(texto, "prueba.vadro");
    enUso = pico = 0;
    contando = true;
    d.guardar(ruta);
    contando = false;
    std::ifstream f(ruta, std::ios::binary | std::ios::ate);
    const auto tamano = static_cast<std::size_t>(f.tellg());
    EXPECT_GT(tamano, texto.size());
    EXPECT_LT(pico, tamano / 8);
}

// The repeated key is named with the path of its object, in a small object and in a large one.
TEST(MemoriaDocumento, LaClaveRepetidaSeNombraConSuRuta) {
    struct Caso {
        std::string ultimo;
        std::string mensaje;
    };
    std::string grande = "{";
    for (int i = 0; i < 30; ++i) grande += "\"k" + std::to_string(i) + "\": 0, ";
    grande += R"("k7": 1})";
    const Caso casos[] = {
        {R"({"a": 1, "a": 2})", "clave \"a\" repetida"},
        {R"({"a": {"b": [0, {"c": 1, "c": 1}]}})", "clave \"c\" repetida"},
        {grande, "clave \"k7\" repetida"},
    };
    const std::string ruta[] = {"proyecto.datosAdministrativos.lista[4]", "proyecto.datosAdministrativos.lista[4].a.b[1]",
                                "proyecto.datosAdministrativos.lista[4]"};
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(casos[i].ultimo);
        try {
            Documento::desdeTexto(proyectoCon(3, casos[i].ultimo), "prueba.vadro");
            ADD_FAILURE() << "se ha leído";
        } catch (const ErrorDocumento& e) {
            EXPECT_EQ(std::string(e.what()), "prueba.vadro: " + ruta[i] + ": " + casos[i].mensaje);
        }
    }
}

}  // namespace
