// Climate data of the monthly calculation, read once from "clima.dump" in the host's installation folder:
// `climas` (climate zone -> monthly outdoor temperatures and irradiance by orientation) and
// `valoresMensuales` (named monthly tables, such as the days of each month).
//
// "clima.dump" holds two JSON documents one after the other, `climas` first; anything after the second
// is never read:
//   {"D3": {"temperaturasExteriores": [12 °C], "radiacion": {"Norte": [12 W/m²], …, "Suelo": [12]}}, …}
//   {"dias": [31, 28, …], …}
#pragma once

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tarvo::librerias::puenteAnfitrion::ISO52016::meteoDatos {

// The orientations every climate holds, in this order.
inline constexpr std::array<const char*, 10> orientaciones = {"Norte", "NE",  "Este",  "SE", "Sur",
                                                              "SO",    "Oeste", "NO", "Techo", "Suelo"};

struct Clima {
    std::array<double, 12> temperaturasExteriores{};           // monthly mean outdoor temperature, °C
    std::map<std::string, std::array<double, 12>> radiacion;   // orientation -> monthly mean irradiance, W/m²
};

using Climas = std::map<std::string, Clima>;                      // climate zone code -> climate
using ValoresMensuales = std::map<std::string, std::vector<double>>;  // table name -> 12 (or 13, year last) values

// The two objects of the installation's "clima.dump". The first call reads the file; later calls give the
// same objects without reading again. Throws ErrorDatosClima when the file cannot be read or is not as
// above (a later call then tries again), or whatever the host's folder locator throws.
const Climas& climas();
const ValoresMensuales& valoresMensuales();

struct ErrorDatosClima : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The lower-level steps, for readers of other files of the same format.
struct DatosClima {
    Climas climas;
    ValoresMensuales valoresMensuales;
};
// "clima.dump" inside `carpeta`, which must be an absolute path (a trailing separator changes nothing).
std::string rutaDatosClima(const std::string& carpeta);
// Reads the two documents of the file at `ruta`.
DatosClima leerDatosClima(const std::string& ruta);

}  // namespace Tarvo::librerias::puenteAnfitrion::ISO52016::meteoDatos
