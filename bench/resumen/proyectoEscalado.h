// Scaled host projects for the benchmarks: the example project repeated N times. Every unit has its own
// installations (the names of units after the first end in " (k)") and its own improvement sets; a set of
// unit k changes unit k as the example's set does and leaves every other unit's installations as they are.
// The envelope is the example's, shared by every unit.
#pragma once

#include <string>

namespace benchResumen {

// The project file text of `unidades` copies of the example file `ejemplo` (unidades >= 1).
std::string proyectoEscalado(const std::string& ejemplo, int unidades);

}  // namespace benchResumen
