// The host program's fuel names, by the fuel keys the audit vocabulary also stores. Plain texts, not
// translated; read by host-side code that shares the bridge's package.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tarvo::librerias::puenteAnfitrion::catalogoAnfitrion {

// The eight (fuel key, fuel name) entries, in their fixed order.
const std::vector<std::pair<std::string, std::string>>& diccCombustibles();

// The fuel name of a key (exact match), or nothing for a key the table does not hold.
std::optional<std::string> nombreCombustible(const std::string& clave);

}  // namespace Tarvo::librerias::puenteAnfitrion::catalogoAnfitrion
