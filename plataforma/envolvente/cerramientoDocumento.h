// The host's envelope element built from the project's envelope data as the bridge reads them, and an
// element written back as an entry of the project file's `envolvente.cerramientos`. One table of keys (the
// list in cerramiento.h) serves both ways.
#pragma once

#include <memory>

#include "Tarvo/librerias/documentoJson.h"

#include "plataforma/envolvente/cerramiento.h"

namespace Tarvo::librerias::ormLigero::models {
class Objeto;
}

namespace Vadro::envolvente::cerramientoDocumento {

// The element of one opaque entry as the bridge holds it (an object of the bridge project's "cerramientos")
// in the bridge project `proyecto`, whose inner project gives datosGenerales.normativaVigente and
// alturaMediaLibre. A key the entry does not have stays empty; a key of the wrong kind throws
// ErrorEnvolvente naming the element and the key.
std::shared_ptr<Cerramiento> desdePuente(const Tarvo::librerias::ormLigero::models::Objeto& opaco,
                                         const Tarvo::librerias::ormLigero::models::Objeto& proyecto);

// `original` (the file's entry) with every key of the table whose value the element holds differently set to
// the element's value, and "U" to the element's present U(); other keys and their order are kept.
rapidjson::Value entradaDe(const Cerramiento& elemento, const rapidjson::Value& original,
                           rapidjson::Document::AllocatorType& asignador);

}  // namespace Vadro::envolvente::cerramientoDocumento
