/*
 * Writes the open audit as an XML file, validates it against the schema and tells the user the
 * outcome. escribirAuditoria builds a libxml2 tree with one element per record, named after its
 * class and carrying its id. When validation fails, motivoRechazo uses that same name and id to
 * find the record again and word the error in terms of its fields, so the writing and the lookup
 * must stay in step. Loading the module registers the command that starts this sequence.
 */
#include "plataforma/vadro/auditoriaXML.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <wx/defs.h>
#include <wx/string.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/models.h"
#include "Tarvo/moduloXML/verificaEsquema.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/facilidades.h"

namespace vadro::auditoriaXML {
namespace {

namespace fs = std::filesystem;
namespace orm = Tarvo::librerias::ormLigero::models;
namespace ve = Tarvo::moduloXML::verificaEsquema;
using Tarvo::rotulosIdioma::N_;

// The project's related lists, in the order the records are written.
constexpr const char* listasProyecto[] = {"instalacionesTermicas", "otrosEquipos",  "datosGenerales",
                                          "estandaresGestion",     "vehiculos",     "renovables",
                                          "iluminaciones",         "medidasMejora", "consumos"};

// Only casts, with no copy. Temporaries' c_str() can be passed through it because the libxml2
// calls used here copy their strings.
const xmlChar* x(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// A field's text in the file; nothing for a field without value or of a kind the file does not hold.
std::optional<std::string> textoCampo(const orm::Valor& v) {
    if (v.esBool()) return std::string(v.comoBool() ? "true" : "false");
    if (v.esEntero()) return std::to_string(v.comoEntero());
    if (v.esDecimal()) return Tarvo::librerias::numeros::textoMaquina(v.comoDecimal());
    if (v.esTexto()) return v.comoTexto();
    if (v.esObjeto() && v.comoObjeto() && v.comoObjeto()->tiene("nombre"))  // a link to a host object
        return v.comoObjeto()->getTexto("nombre");
    // The caller then leaves the element out. An empty text is different: it is a value and gives
    // an empty element.
    return std::nullopt;
}

void anadirRegistro(xmlNodePtr padre, const orm::Objeto& registro) {
    const orm::Clase& clase = registro.clase();
    xmlNodePtr nodo = xmlNewChild(padre, nullptr, x(clase.nombre().c_str()), nullptr);
    xmlNewProp(nodo, x("id"), x(std::to_string(registro.getEntero("id")).c_str()));
    std::vector<const orm::Clase*> cadena = clase.cadena();
    // Goes from the last class of the chain to the first, taking each one's declarations in turn.
    // This fixes the order of the child elements, so changing it changes the written XML.
    for (auto it = cadena.rbegin(); it != cadena.rend(); ++it) {
        for (const auto& [nombre, miembro] : (*it)->declaraciones()) {
            // The id is already written as an attribute, and members that are not descriptors hold
            // no field to write.
            if (miembro.tipo != orm::Miembro::Tipo::Descriptor || nombre == "id") continue;
            if (miembro.descriptor && miembro.descriptor->clase().nombre() == "ForeignKey") continue;  // nesting
            // xmlNewTextChild escapes the text, so a name such as "Bomba & caldera" is written
            // intact; xmlNewChild would treat the ampersand as the start of an entity.
            if (auto texto = textoCampo(registro.get(nombre)))
                xmlNewTextChild(nodo, nullptr, x(nombre.c_str()), x(texto->c_str()));
        }
    }
}

// The record of the project written as element `clase` with attribute id `id`, if any.
std::shared_ptr<orm::Objeto> registroEscrito(const Tarvo::models::Proyecto& proyecto, const std::string& clase,
                                             const std::string& id) {
    // Class and id must both match, since records of different classes may share a number. The id
    // is compared as text, produced by the same to_string that wrote the attribute.
    for (const char* lista : listasProyecto) {
        if (!proyecto.tiene(lista)) continue;
        orm::Lista registros = proyecto.getLista(lista);
        if (!registros) continue;
        for (const orm::Valor& v : *registros)
            if (v.esObjeto() && v.comoObjeto() && v.comoObjeto()->clase().nombre() == clase &&
                std::to_string(v.comoObjeto()->getEntero("id")) == id)
                return v.comoObjeto();
    }
    return nullptr;
}

// Why the written XML fails its schema, in the user's language: the field by its label, the record by its
// name, the value and what it should be. libxml2's own text goes to the log.
std::string motivoRechazo(const Tarvo::models::Proyecto& proyecto, const ve::RegistroError& e) {
    using Tarvo::rotulosIdioma::rotuloAnfitrion;
    anfitrion::registro(anfitrion::Nivel::aviso, "El XML de la auditoría no cumple el esquema", e.message);
    // The error names the parent element and its id, which lead back to the record; e.elemento is
    // then the field's name within it.
    const auto registro = registroEscrito(proyecto, e.padre, e.idPadre);
    const orm::Miembro* miembro = registro ? registro->clase().buscarMiembro(e.elemento) : nullptr;
    // An error that cannot be traced to a field of a listed record is reported by its line alone.
    // Past this point registro and miembro are not null and miembro has a descriptor.
    if (!registro || !miembro || miembro->tipo != orm::Miembro::Tipo::Descriptor)
        return wxString::Format(rotuloAnfitrion("El XML de la auditoría no cumple su esquema en la línea %d. Revise los "
                                                "datos de la auditoría y vuelva a generarlo."),
                                e.line)
            .utf8_string();
    // The label falls back to the element name when the field has no verbose_name, and the
    // record's name falls back to its class name when missing or empty.
    const orm::Valor vn = miembro->descriptor->opcion("verbose_name");
    const std::string etiqueta = vn.esTexto() ? vn.comoTexto() : e.elemento;
    const orm::Valor nombre = registro->tiene("nombre") ? registro->get("nombre") : orm::Valor();
    const std::string cual =
        nombre.esTexto() && !nombre.comoTexto().empty() ? nombre.comoTexto() : registro->clase().nombre();
    // This span of libxml2 codes covers values that break their datatype or a facet such as
    // length, range, pattern or enumeration. Other errors, such as an unexpected element, are not
    // about the value, so the message does not quote it.
    if (e.code < XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1 || e.code > XML_SCHEMAV_CVC_ENUMERATION_VALID)
        return wxString::Format(rotuloAnfitrion("El dato «%s» de «%s» no tiene cabida en el XML de la auditoría tal como "
                                                "está. Revíselo y vuelva a generar el XML."),
                                wxString::FromUTF8(etiqueta), wxString::FromUTF8(cual))
            .utf8_string();
    // Cut by characters after decoding, so an accented letter is not split in the middle of its
    // UTF-8 bytes. A text of 45 characters shows 40 and the ellipsis; one of exactly 40 is shown
    // whole.
    const wxString valor = wxString::FromUTF8(e.texto).length() > 40
                               ? wxString::FromUTF8(e.texto).Left(40) + wxString::FromUTF8("…")
                               : wxString::FromUTF8(e.texto);
    const std::string tipo = miembro->descriptor->clase().nombre();
    // The chosen literal is looked up for translation only at the rotuloAnfitrion call below. The
    // four formats take label, record and value in the same order, which a translation has to
    // respect.
    const char* formato =
        tipo == "IntegerField"   ? N_("El dato «%s» de «%s» vale «%s», que no es un número entero. Corríjalo y vuelva a "
                                      "generar el XML de la auditoría.")
        : tipo == "FloatField"   ? N_("El dato «%s» de «%s» vale «%s», que no es un número. Corríjalo y vuelva a generar "
                                      "el XML de la auditoría.")
        : tipo == "BooleanField" ? N_("El dato «%s» de «%s» vale «%s», que no es sí ni no. Corríjalo y vuelva a generar "
                                      "el XML de la auditoría.")
                                 : N_("El dato «%s» de «%s» vale «%s», un valor que el XML de la auditoría no admite. "
                                      "Corríjalo y vuelva a generar el XML.");
    return wxString::Format(rotuloAnfitrion(formato), wxString::FromUTF8(etiqueta), wxString::FromUTF8(cual), valor)
        .utf8_string();
}

// Exists for the side effect of its initializer, which registers the command when the module is
// loaded. The command drops the returned pair, as the user has already seen the notice.
const bool registrado = [] {
    anfitrion::registrarAccion(kAccion, [](wxWindow* ventana) { generarXMLAuditoria(ventana); });
    return true;
}();

}  // namespace

void escribirAuditoria(const Tarvo::models::Proyecto& proyecto, const std::string& ruta) {
    ve::ArbolXML arbol;
    // The document owns its nodes, and xmlFreeDoc releases the whole tree if something below
    // throws. The raw node pointers are borrowed from it; raiz joins it at xmlDocSetRootElement.
    arbol.tree.reset(xmlNewDoc(x("1.0")), xmlFreeDoc);
    xmlNodePtr raiz = xmlNewNode(nullptr, x("auditoriaTarvo"));
    xmlDocSetRootElement(arbol.tree.get(), raiz);
    xmlNewProp(raiz, x("version"), x("3.0"));
    xmlNodePtr nodoProyecto = xmlNewChild(raiz, nullptr, x("Proyecto"), nullptr);
    xmlNewProp(nodoProyecto, x("id"), x(std::to_string(proyecto.getEntero("id")).c_str()));
    if (proyecto.tiene("proyectoInterfazVadro")) {
        if (auto texto = textoCampo(proyecto.get("proyectoInterfazVadro")))
            xmlNewTextChild(nodoProyecto, nullptr, x("proyectoInterfazVadro"), x(texto->c_str()));
    }
    for (const char* lista : listasProyecto) {
        // A list that is absent or null is skipped without leaving an element, and so are entries
        // that hold no object.
        if (!proyecto.tiene(lista)) continue;
        orm::Lista registros = proyecto.getLista(lista);
        if (!registros) continue;
        for (const orm::Valor& v : *registros)
            if (v.esObjeto() && v.comoObjeto()) anadirRegistro(nodoProyecto, *v.comoObjeto());
    }
    arbol.root = raiz;
    ve::escribeArchivoXML(arbol, ruta);
}

std::pair<bool, std::string> generarXMLAuditoria(wxWindow* padre, const std::string& ruta) {
    const auto& proyecto = Tarvo::estadoComun::vg.proyecto;
    if (!proyecto) throw std::runtime_error("No hay ninguna auditoría abierta");
    // An explicit path wins; an empty one means the project's own nombreXML.
    const std::string fichero = ruta.empty() ? proyecto->getTexto("nombreXML") : ruta;
    // Stays outside the try: the removal below is for a file that was written but could not be
    // checked.
    escribirAuditoria(*proyecto, fichero);
    using Tarvo::rotulosIdioma::rotuloAnfitrion;
    std::pair<bool, std::string> resultado;
    std::string texto;
    try {
        resultado = ve::compruebaArchivoXML(fichero, true);
        if (resultado.first) {
            texto = wxString::Format(rotuloAnfitrion("Archivo XML válido: %s"), wxString::FromUTF8(fichero)).utf8_string();
        } else {
            // The file as the check left it, validated once more for where its last error lies.
            ve::Validator validator(ve::rutaEsquema());
            validator.validate(fichero);
            // The pair from the check carries only its own text, while the validator keeps the
            // error with its element, parent and code. If this second pass records no error, the
            // check's text is shown instead.
            texto = validator.error ? motivoRechazo(*proyecto, *validator.error) : resultado.second;
        }
    } catch (const ve::ErrorXML&) {
        // An XML that cannot be checked is not left beside the project.
        std::error_code ec;
        // The error_code form does not throw, so a failed removal cannot replace the ErrorXML
        // being rethrown. A file that was checked and found invalid is kept.
        fs::remove(fichero, ec);
        throw;
    }
    Tarvo::librerias::avisos::mostrarAviso(texto, rotuloAnfitrion("Aviso").utf8_string(),
                                           wxOK | (resultado.first ? wxICON_INFORMATION : wxICON_WARNING), padre);
    // The text returned is the one from the check, not the sentence shown to the user.
    return resultado;
}

}  // namespace vadro::auditoriaXML
