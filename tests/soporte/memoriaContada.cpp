// Test support: operator new and delete replaced by ones that count what they hand out (memoriaContada.h).
#include "soporte/memoriaContada.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace soporte::memoriaContada {
std::size_t asignaciones = 0;
std::size_t enUso = 0;
std::size_t pico = 0;
bool contando = false;
}  // namespace soporte::memoriaContada

namespace mc = soporte::memoriaContada;

void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (mc::contando) {
        ++mc::asignaciones;
        mc::enUso += ::malloc_usable_size(p);
        mc::pico = std::max(mc::pico, mc::enUso);
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (mc::contando && p) mc::enUso -= std::min(mc::enUso, ::malloc_usable_size(p));
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
