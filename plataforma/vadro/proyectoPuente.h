// The open document's project as the bridge reads it, for a host command: its base case and, when asked, its
// improvement sets. The extra-information records that the import brings along are dropped at once: an open
// audit looks its own record up by name among all the bridge's records, and a second one would stop its export.
#pragma once

#include <memory>

#include "plataforma/puenteAnfitrion/models.h"

namespace vadro {

inline std::shared_ptr<Tarvo::librerias::puenteAnfitrion::models::Proyecto> proyectoPuenteAbierto(bool conConjuntos) {
    namespace puente = Tarvo::librerias::puenteAnfitrion::models;
    auto proyecto = puente::Proyecto::crear();
    proyecto->importarDeAplicacionVadroCasoBase();
    for (const auto& registro : proyecto->listaDe<puente::InformacionExtra>("informacionExtra")) registro->delete_();
    if (conConjuntos) proyecto->importarDeVadroConjuntos();
    return proyecto;
}

}  // namespace vadro
