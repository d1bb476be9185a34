// What a project keeps under "actuacionesCae" of the sheets the CAE server accepted: one entry per set of the
// project, naming the set by its name ("conjunto") and by its place in the list of sets ("posicion"). An entry
// belongs to the set of its name; the place only tells apart sets that share one name, so a set that only
// moved keeps its entry. What belongs to no set, a second entry of a set and a value that is no list are
// never taken up and never changed: they are written back as they were read, and named in the log when the
// project is opened.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Tarvo/librerias/documentoJson.h"

namespace vadro {
class Documento;
}

namespace vadro::actuacionesCae {

// Which entry of `lista` (the document's "actuacionesCae", or null when absent) belongs to each set.
struct Reparto {
    std::vector<const rapidjson::Value*> porConjunto;  // one per set, in the sets' order: its entry, or null
    bool danado = false;                               // present, and no list: nothing in it is taken up
    // The entries kept without being taken up, each as the log names it (its place in the list counted from 1).
    std::vector<std::string> sinConjunto;  // of no set of the project, or of another shape
    std::vector<std::string> segundas;     // a further entry of a set that has one already
    std::vector<std::vector<const rapidjson::Value*>> otrasPorConjunto;  // one per set: those further entries
};
Reparto repartir(const rapidjson::Value* lista, const std::vector<std::string>& nombres);

// The names of the document's sets, in order (the empty text for a set without a text name).
std::vector<std::string> nombresDeConjuntos(const Documento& d);

// Writes in the host's log, as warnings, what the document's "actuacionesCae" keeps without taking it up.
void registrarAlAbrir(const Documento& d);

}  // namespace vadro::actuacionesCae
