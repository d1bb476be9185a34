// Test support: the memory a program takes through operator new, for the tests of what an operation
// allocates. A test binary that includes memoriaContada.cpp among its sources replaces operator new and
// delete with these counting ones; while `contando` is set they count the allocations, the bytes held (a
// block freed that was counted before the mark takes nothing below zero) and the most held at once.
#pragma once

#include <cstddef>

namespace soporte::memoriaContada {

extern std::size_t asignaciones;
extern std::size_t enUso;
extern std::size_t pico;
extern bool contando;

}  // namespace soporte::memoriaContada
