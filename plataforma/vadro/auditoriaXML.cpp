#include "plataforma/vadro/auditoriaXML.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include <libxml/tree.h>
#include <wx/defs.h>
#include <wx/string.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/models.h"
#include "Tarvo/moduloXML/verificaEsquema.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/complemento.h"

namespace vadro::auditoriaXML {
namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace ve = Tarvo::moduloXML::verificaEsquema;

// The project's related lists, in the order the records are written.
constexpr const char* listasProyecto[] = {"instalacionesTermicas", "otrosEquipos",  "datosGenerales",
                                          "estandaresGestion",     "vehiculos",     "renovables",
                                          "iluminaciones",         "medidasMejora", "consumos"};

const xmlChar* x(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// A field's text in the file; nothing for a field without value or of a kind the file does not hold.
std::optional<std::string> textoCampo(const orm::Valor& v) {
    if (v.esBool()) return std::string(v.comoBool() ? "true" : "false");
    if (v.esEntero()) return std::to_string(v.comoEntero());
    if (v.esDecimal()) return Tarvo::librerias::numeros::textoMaquina(v.comoDecimal());
    if (v.esTexto()) return v.comoTexto();
    if (v.esObjeto() && v.comoObjeto() && v.comoObjeto()->tiene("nombre"))  // a link to a host object
        return v.comoObjeto()->getTexto("nombre");
    return std::nullopt;
}

void anadirRegistro(xmlNodePtr padre, const orm::Objeto& registro) {
    const orm::Clase& clase = registro.clase();
    xmlNodePtr nodo = xmlNewChild(padre, nullptr, x(clase.nombre().c_str()), nullptr);
    xmlNewProp(nodo, x("id"), x(std::to_string(registro.getEntero("id")).c_str()));
    std::vector<const orm::Clase*> cadena = clase.cadena();
    for (auto it = cadena.rbegin(); it != cadena.rend(); ++it) {
        for (const auto& [nombre, miembro] : (*it)->declaraciones()) {
            if (miembro.tipo != orm::Miembro::Tipo::Descriptor || nombre == "id") continue;
            if (miembro.descriptor && miembro.descriptor->clase().nombre() == "ForeignKey") continue;  // nesting
            if (auto texto = textoCampo(registro.get(nombre)))
                xmlNewTextChild(nodo, nullptr, x(nombre.c_str()), x(texto->c_str()));
        }
    }
}

const bool registrado = [] {
    anfitrion::registrarAccion(kAccion, [](wxWindow* ventana) { generarXMLAuditoria(ventana); });
    return true;
}();

}  // namespace

void escribirAuditoria(const Tarvo::models::Proyecto& proyecto, const std::string& ruta) {
    ve::ArbolXML arbol;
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
    const std::string fichero = ruta.empty() ? proyecto->getTexto("nombreXML") : ruta;
    escribirAuditoria(*proyecto, fichero);
    auto resultado = ve::compruebaArchivoXML(fichero, true);
    using Tarvo::rotulosIdioma::rotuloAnfitrion;
    const std::string texto =
        resultado.first ? wxString::Format(rotuloAnfitrion("Archivo XML válido: %s"), wxString::FromUTF8(fichero)).utf8_string()
                        : resultado.second;
    Tarvo::librerias::avisos::mostrarAviso(texto, rotuloAnfitrion("Aviso").utf8_string(),
                                           wxOK | (resultado.first ? wxICON_INFORMATION : wxICON_WARNING), padre);
    return resultado;
}

}  // namespace vadro::auditoriaXML
