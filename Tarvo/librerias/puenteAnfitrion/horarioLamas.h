// The blinds-lowered time table: for a climate zone, an activation threshold of radiation incident on the
// opening (200, 300 or 500 W/m²) and an orientation, the fraction of each month's time that the blinds stay
// lowered. One `HorarioLamas` record per table row (846), registered in the class's own register the
// first time the class is used and kept for the life of the process; no project reset touches them.
//
//   auto fila = HorarioLamas::meta().objects().getDe<HorarioLamas>(
//       {{"zonaClimatica", "D3"}, {"umbralActivacionProteccionSolar", 300}, {"orientacion", "Sur"}});
//   double julio = fila ? fila->getDecimal("julio") : ...;   // nullptr when the combination is absent
#pragma once

#include "Tarvo/librerias/ormLigero/models.h"

#include <memory>
#include <string>
#include <vector>

namespace Tarvo::librerias::puenteAnfitrion::horarioLamas {

namespace orm = Tarvo::librerias::ormLigero::models;

// "Gestiona la fracción del tiempo que están las persianas bajadas, para cada orientación, clima, radiación
// umbral y clima". Fields: umbralActivacionProteccionSolar, orientacion, zonaClimatica (choices), enero …
// diciembre (0.0 to 1.0).
class HorarioLamas : public orm::Model {
public:
    // The class's metadata; its first use also registers the 846 rows of the table (ids 1 to 846).
    static orm::Clase& meta();

    // "Constructor": a record from one row split into its columns (zone, threshold, orientation, January …
    // December; items after the fifteenth are ignored). Fewer than fifteen: orm::ErrorIndice; a threshold or
    // month that is not a number: orm::ErrorValor. Nothing is registered when it fails; otherwise the
    // record gets the next id and joins the register.
    static std::shared_ptr<HorarioLamas> crear(const std::vector<std::string>& auxL);

    std::string zonaClimatica() const { return getTexto("zonaClimatica"); }
    double umbralActivacionProteccionSolar() const { return getDecimal("umbralActivacionProteccionSolar"); }
    std::string orientacion() const { return getTexto("orientacion"); }
    // Fraction of month `mes` (1 = January … 12 = December) with the blinds lowered.
    double fraccionMes(int mes) const;
};

// The month attributes, January first.
extern const char* const nombresMeses[12];

// Every record of the class in table order: the register itself (what objects().all() answers), so a
// record constructed later joins it too.
std::shared_ptr<orm::ListaModelos> listadoInstanciasPersianasBajadas();

}  // namespace Tarvo::librerias::puenteAnfitrion::horarioLamas
