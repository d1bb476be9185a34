// What exporting the audit into the host allocates: its text is written once and handed from the bridge's
// record to the host's document without a copy. The program counts the allocations through operator new.
#include <gtest/gtest.h>

#include <string>

#include "Tarvo/arranque.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "arranque/anfitrionPrueba.h"
#include "soporte/memoriaContada.h"

namespace {

namespace ar = Tarvo::arranque;
namespace m = Tarvo::models;
namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
namespace mc = soporte::memoriaContada;

auto& vg = Tarvo::estadoComun::vg;

// The export of a large audit, changed since the last export or not, which replaces the record that one
// left in the bridge and in the host: beside the text it writes, only a little more; the host's document
// then holds the bridge's text, and the project is modified when the audit changed.
TEST(MemoriaExportacion, ElTextoDeLaAuditoriaLlegaAlAnfitrionSinCopiarse) {
    for (const bool cambiada : {true, false}) {
        SCOPED_TRACE(cambiada ? "changed" : "unchanged");
        pruebaArranque::Anfitrion h;
        h.abrir(pruebaArranque::documento({}));
        ar::inicializarProyecto();
        auto vehiculo = [](int i) {
            orm::crear<m::Vehiculo>({{"nombre", "Furgoneta " + std::to_string(i)}})->set("proyecto", vg.proyecto);
        };
        for (int i = 0; i < 20000; ++i) vehiculo(i);
        vg.proyecto->exportarAInterfazVadro();
        h.app.marcarModificado(false);
        if (cambiada) vehiculo(20000);

        mc::enUso = mc::pico = 0;
        mc::contando = true;
        vg.proyecto->exportarAInterfazVadro();
        mc::contando = false;

        const orm::Valor informacion =
            puente::InformacionExtra::meta().objects().get({{"nombre", "Tarvo"}})->get("informacion");
        const std::string& texto = informacion.comoTexto();
        ASSERT_GT(texto.size(), 4u << 20);
        EXPECT_EQ(texto.find("Furgoneta 20000") != std::string::npos, cambiada);
        EXPECT_LE(mc::pico, texto.size() + (64u << 10)) << "audit of " << texto.size() << " bytes";
        const rapidjson::Value* registros = h.app.documento()->informacionExtra();
        ASSERT_TRUE(registros && registros->IsArray() && registros->Size() == 1);
        EXPECT_EQ((*registros)[0]["informacion"].GetString(), texto.data());
        EXPECT_EQ(h.app.modificado(), cambiada);
    }
}

}  // namespace
