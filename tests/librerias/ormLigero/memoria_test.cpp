// The memory a loaded record takes: what the record holds, with the names of its slots shared by every
// record, and no room for the fields its document leaves out.
#include <gtest/gtest.h>

#include <malloc.h>

#include <string>

#if defined(__SANITIZE_ADDRESS__)
// The address sanitizer's runtime keeps its own count of the bytes the program holds.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "clasesPrueba.h"

namespace {

using namespace pruebas;

// Bytes the process's allocator holds for the program right now.
std::size_t bytesEnUso() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = ::mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}

TEST(MemoriaRegistros, UnRegistroCargadoOcupaLoQueGuarda) {
    constexpr int kRegistros = 4000;
    struct Caso {
        const char* miembros;     // the stored record's members after its class
        std::size_t maximo;       // bytes per record, the project's list and register included
    };
    const Caso casos[] = {
        {"", 500},
        {R"(, "potencia": 2.5, "codigo": "C-1")", 650},
        {R"(, "potencia": 2.5, "meses": 3, "activo": true, "tipo": "gas", "valores": [1, 2], "codigo": "C-1")", 1100},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.miembros);
        const std::string registro =
            comoTexto(std::string(R"({"className": "Consumo", "classModuleName": "pruebas.auditoria")") + caso.miembros + "}");
        std::string documento = "{\"consumos\": [";
        for (int i = 0; i < kRegistros; ++i) documento += (i ? ", " : "") + registro;
        documento += "]}";
        Consumo::meta().reset();
        Proyecto::meta().reset();
        auto p = orm::crear<Proyecto>();
        const std::size_t antes = bytesEnUso();
        ASSERT_TRUE(p->loadDesdeJson(documento).empty());
        const std::size_t despues = bytesEnUso();
        ASSERT_EQ(p->listaDe<Consumo>("consumos").size(), static_cast<std::size_t>(kRegistros));
        ASSERT_GT(despues, antes);
        EXPECT_LE((despues - antes) / kRegistros, caso.maximo);
        // What the record holds reads back as stored.
        const auto ultimo = p->listaDe<Consumo>("consumos").back();
        EXPECT_EQ(ultimo->get("proyecto").comoObjeto().get(), p.get());
        if (caso.miembros[0]) EXPECT_EQ(ultimo->get("codigo"), orm::Valor("C-1"));
        else EXPECT_TRUE(ultimo->get("codigo").esNada());
        p.reset();
        Consumo::meta().reset();
        Proyecto::meta().reset();
    }
}

}  // namespace
