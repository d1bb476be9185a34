/*
 * Holds a fixed table of fuel keys and names and finds a name by scanning it for an equal key. Key
 * and name differ only for "Biomasa/Renovable" and "BiomasaDens", so a name cannot always serve as
 * a key.
 */
#include "Tarvo/librerias/puenteAnfitrion/catalogoAnfitrion.h"

namespace Tarvo::librerias::puenteAnfitrion::catalogoAnfitrion {

const std::vector<std::pair<std::string, std::string>>& diccCombustibles() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<std::string, std::string>> tabla{
        {"Gas Natural", "Gas Natural"},
        {"Gasóleo-C", "Gasóleo-C"},
        {"Electricidad", "Electricidad"},
        {"GLP", "GLP"},
        {"Carbón", "Carbón"},
        {"Biocarburante", "Biocarburante"},
        {"Biomasa/Renovable", "Biomasa no densificada"},
        {"BiomasaDens", "Biomasa densificada (pelets)"},
    };
    return tabla;
}

std::optional<std::string> nombreCombustible(const std::string& clave) {
    for (const auto& [k, nombre] : diccCombustibles())
        if (k == clave) return nombre;
    return std::nullopt;
}

}  // namespace Tarvo::librerias::puenteAnfitrion::catalogoAnfitrion
