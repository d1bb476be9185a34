// The stand-in host's command "Generar XML de la auditoría": writes the open audit as the audit XML file,
// in the layout of the plug-in's auditoriaTarvo.xsd, and has the plug-in check it against the schema.
// Loading the module registers the command under kAccion for the host's menu.
#pragma once

#include <string>
#include <utility>

class wxWindow;

namespace Tarvo::models {
class Proyecto;
}

namespace vadro::auditoriaXML {

inline constexpr const char* kAccion = "Vadro.auditoriaXML";

// Writes the project and the records of its related lists to `ruta`: <auditoriaTarvo><Proyecto id>
// with one element per record (named by its class, attribute id) holding its fields as child elements
// in declaration order, base class first; fields without value are left out. Throws on failure.
void escribirAuditoria(const Tarvo::models::Proyecto& proyecto, const std::string& ruta);

// Writes vg.proyecto to `ruta` (by default the project's nombreXML), checks it with
// compruebaArchivoXML(ruta, true) and shows "Archivo XML válido" with the file's path, or where the last
// schema error lies and what is wrong there, in the user's language, in a box captioned "Aviso" (the
// schema's message goes to the log). Answers the check's result. Throws when there is no open audit, writing
// fails or the file cannot be checked; a file that cannot be checked is removed.
std::pair<bool, std::string> generarXMLAuditoria(wxWindow* padre = nullptr, const std::string& ruta = {});

}  // namespace vadro::auditoriaXML
