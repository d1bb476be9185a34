// libFuzzer target: a `.vadro` project (any bytes) read by the stand-in host, written back, imported by
// the bridge, exported to the host again and rated. Reading answers with ErrorDocumento or a document
// that is written and whose text reads back to the same tree and bytes; nothing may crash, hang, leak or
// write what cannot be read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <string>

#include "Tarvo/librerias/ormLigero/models.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/puenteAnfitrion/models.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/documento.h"
#include "soporte/carpetaTemporal.h"

namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;

namespace {

[[noreturn]] void hallazgo(const char* que, const std::string& detalle = "") {
    std::fprintf(stderr, "%s %s\n", que, detalle.c_str());
    std::abort();
}

struct Entorno {
    vadro::Aplicacion app;
    vadro::PrincipalDocumento principal{app};
    soporte::CarpetaTemporal carpeta{"fuzz-vadro-"};
    // A folder of its own: opening looks for stale temporaries beside the project.
    std::string ruta = (carpeta.ruta() / "p.vadro").string();
    Entorno() {
        orm::fijarSalida([](const std::string&) {});
        anfitrion::facilidades().directorio = TARVO_FUENTES "/datos";
        anfitrion::facilidades().sumidero = [](anfitrion::Nivel, const std::string&, const std::string&) {};
        puente::declararModelos();
        app.instalarComoGlobal();
        app.establecerPrincipal(&principal);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    static Entorno e;
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    std::optional<vadro::Documento> leido;
    std::string escrito;
    try {
        leido.emplace(vadro::Documento::desdeTexto(texto, "fuzz"));
    } catch (const vadro::ErrorDocumento&) {
        return 0;
    }
    // Writing back: whatever the reader accepts the host writes, the text reads back to the same tree and
    // is written the same, byte for byte.
    try {
        escrito = leido->texto();
    } catch (const vadro::ErrorDocumento& error) {
        hallazgo("lo leído no se puede escribir:", error.what());
    }
    try {
        const vadro::Documento releido = vadro::Documento::desdeTexto(escrito, "escrito");
        if (!(releido.raiz() == leido->raiz())) hallazgo("el texto escrito se relee como otro árbol");
        if (releido.texto() != escrito) hallazgo("el texto escrito cambia al releerlo");
    } catch (const vadro::ErrorDocumento& error) {
        hallazgo("el texto escrito no se puede leer:", error.what());
    }
    leido.reset();
    { std::ofstream(e.ruta, std::ios::binary | std::ios::trunc) << escrito; }
    e.app.abrir(e.ruta);
    // The bridge's import and the export back to the host; failures are the bridge's own errors.
    puente::Proyecto::resetTodosObjetos();
    try {
        auto p = puente::Proyecto::crear();
        p->importarDeAplicacionVadroCasoBase();
        p->importarDeVadroConjuntos();
        p->exportarAAplicacionVadroInformacionExtra();
        e.app.actualizarInformacionExtra();
    } catch (const std::exception&) {
    }
    puente::Proyecto::resetTodosObjetos();
    try {
        vadro::Documento::desdeTexto(e.app.documento()->texto(), "exportado");
    } catch (const vadro::ErrorDocumento& error) {
        hallazgo("el proyecto exportado no se puede leer:", error.what());
    }
    try {
        e.principal.calculoCalificacion();
    } catch (const std::exception&) {
    }
    e.app.cerrar();
    return 0;
}
