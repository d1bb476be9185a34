/*
 * Holds the storage behind the `vg` that other sources see as extern.
 */
#include "Tarvo/estadoComun.h"

namespace Tarvo::estadoComun {

EstadoComun vg;

}  // namespace Tarvo::estadoComun
