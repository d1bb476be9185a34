// Opening the audit of the host project: the registers emptied, the one project created and linked to
// the host project, the stored audit restored and corrected, the host's installations and measure sets
// imported or reconciled; and the section pages handed to the host's notebook.
//
// When loaded, the module registers these entry points with the host (anfitrion::registrarArranque).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Tarvo/librerias/documentoJson.h"

#include "plataforma/puenteAnfitrion/models.h"

class wxNotebook;
class wxWindow;

namespace Tarvo::arranque {

// Opens the audit; afterwards vg.proyecto is the open project. The forms' font files are made known to the
// process first, so the pages built next use them. Failures reach the caller, except a stored audit that
// cannot be read, parsed, corrected or loaded, which is passed over (and kept aside for the host). Last,
// the records that the summary's listings count without a number they need are named in one box.
void inicializarProyecto();

// Adds the pages to the notebook in list order, each under its caption (anfitrion::PaginaTarvo::nombre),
// none selected, no image. A page that is no plug-in page, or a notebook that refuses one, throws.
void inicializarPaneles(wxNotebook* notebook, const std::vector<wxWindow*>& listadoPaneles = {});

// Restores the audit stored in the host project's extra-information record into vg.proyecto. What cannot
// be read (the whole audit, one of its records, a second record of the audit's name) is kept aside in a
// record of its own beside the audit's, logged, and told to the user in one message box.
void getDiccInformacionExtra();

// The parsed stored audit with its host-derived installations and measures that the host no longer has
// dropped, and the auditor's own entries put first; the same document is returned. With `cambiado`, whether
// the correction changed the document is set there.
rapidjson::Document& corrigeDiccionario(rapidjson::Document& diccionario, bool* cambiado = nullptr);

// Why the audit does not open with the host project: the project's save with it (`guardado`) would pass the
// bound a project opens within, or the audit's own text, `largoTexto` bytes, would be longer than the save
// writes. The line for the log and the user's sentence; nothing when the project can be saved, or when the
// host holds an audit exported since its file was read or saved.
struct RechazoAlAbrir {
    std::string registro, mensaje;
};
std::optional<RechazoAlAbrir> rechazoAlAbrir(const Tarvo::librerias::puenteAnfitrion::models::Proyecto::TamanoGuardado& guardado,
                                             std::size_t largoTexto);

// A line of a message box's list cut to `ancho` characters: the line as it is when it fits; otherwise the
// middle of the part before the last `finFijo` (the whole line when it has none, or `finFijo` is null) gives
// way to "…", keeping as much of its start as of its end, and from `finFijo` on the line is kept whole, so
// that records whose names differ only at their end or start stay told apart and keep what follows them.
// The part cut keeps at least `kMinimoAcortado` characters, though the line is then longer than `ancho`.
constexpr std::size_t kMinimoAcortado = 24;
std::string acortarLinea(const std::string& lineaUtf8, std::size_t ancho, const char* finFijo = nullptr);

// The older vocabularies of the restored records mapped to the current ones.
void correccionOtrosEquipos();
void correccionMedidasMejora();

}  // namespace Tarvo::arranque
