// The memory the JSON writer takes: the document of a project with many children, each with children of
// its own, is written holding little more than the document itself, and handed over as it is.
#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "librerias/ormLigero/clasesPrueba.h"

// Every allocation of this program is counted, whoever makes it (operator new or malloc): the bytes held
// now, and the most held since the mark.
namespace {
std::atomic<std::size_t> enUso{0};
std::atomic<std::size_t> pico{0};

void sumar(std::size_t n) {
    const std::size_t ahora = enUso += n;
    for (std::size_t visto = pico; ahora > visto && !pico.compare_exchange_weak(visto, ahora);) {
    }
}
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator tells of each block it hands out and takes back.
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t), void (*)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void*);
}
namespace {
const bool kContando = __sanitizer_install_malloc_and_free_hooks(
    [](const volatile void*, std::size_t n) { sumar(n); },
    [](const volatile void* p) { enUso -= __sanitizer_get_allocated_size(p); });
}  // namespace
#else
namespace {
// A block the C library has just handed out, counted.
void* contado(void* p) {
    if (p) sumar(::malloc_usable_size(p));
    return p;
}
}  // namespace

// The C library's allocator, under the names every caller reaches.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

void* malloc(std::size_t n) { return contado(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t t) { return contado(__libc_calloc(n, t)); }
void* realloc(void* p, std::size_t n) {
    const std::size_t antes = p ? ::malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, n);
    if (q || n == 0) enUso -= antes;
    return q ? contado(q) : q;
}
void* memalign(std::size_t alineacion, std::size_t n) { return contado(__libc_memalign(alineacion, n)); }
void* aligned_alloc(std::size_t alineacion, std::size_t n) { return memalign(alineacion, n); }
int posix_memalign(void** p, std::size_t alineacion, std::size_t n) {
    *p = memalign(alineacion, n);
    return *p || !n ? 0 : ENOMEM;
}
void free(void* p) {
    if (p) enUso -= ::malloc_usable_size(p);
    __libc_free(p);
}
}
#endif

namespace {

using namespace pruebas;
using orm::Valor;

TEST(MemoriaEscritura, ElDocumentoSeEscribeSinCopiasNiHijosRetenidos) {
    vaciarRegistros();
    orm::fijarSalida([](const std::string&) {});
    // Texts with every kind of byte the writer escapes, at each level, and a number JSON cannot hold.
    const std::string raro = "comilla \" barra \\ salto \n tab \t control \x01 fin";
    auto p = orm::crear<Proyecto>({{"nombre", "Casa"}});
    for (int i = 0; i < 3000; ++i) {
        auto c = orm::crear<Consumo>({{"proyecto", p}, {"potencia", 2.5}, {"codigo", raro + std::to_string(i)}});
        c->set("partes", Valor::lista({Valor(orm::crear<Consumo>({{"codigo", raro}, {"meses", i}})),
                                       Valor(orm::crear<Consumo>({{"tipo", "gas"}}))}));
    }
    p->listaDe<Consumo>("consumos")[1500]->set("potencia", std::numeric_limits<double>::infinity());

    std::vector<orm::CampoNoFinito> noFinitos;
    const std::size_t antes = enUso;
    pico = antes;
    const std::string json = p->serializarInstanciaJson(&noFinitos);
    const std::size_t maximo = pico - antes;

    ASSERT_GT(json.size(), 2'000'000u);
    EXPECT_EQ(noFinitos.size(), 1u);
    // The document takes the room of its text: no room left over, nor a copy made to hand it over.
    EXPECT_EQ(json.capacity(), json.size());
    // Beside the document, only what a child and a grandchild take while they are written.
    EXPECT_LE(maximo, json.size() + 64 * 1024) << "document of " << json.size() << " bytes";
    // What was written reads back.
    auto q = orm::crear<Proyecto>();
    q->loadDesdeJson(json);
    const auto consumos = q->listaDe<Consumo>("consumos");
    ASSERT_EQ(consumos.size(), 3000u);
    EXPECT_EQ(consumos[2999]->get("codigo"), Valor(raro + "2999"));
    EXPECT_TRUE(consumos[1500]->get("potencia").esNada());
    orm::fijarSalida(nullptr);
}

}  // namespace
