/*
 * Validates an XML file against a compiled schema and, on request, rewrites an invalid file into
 * plainer XML and validates it again. Both paths load documents through one size-limited reader,
 * and libxml2's schema problems are copied into RegistroError values by a callback. The rewrite
 * expands entities in the tree first, then removes the document type that declares them, and last
 * saves to a temporary file that is renamed over the target. A failure to read, expand or save
 * ends in ErrorXML, whereas an invalid document is an ordinary false result.
 */
#include "Tarvo/moduloXML/verificaEsquema.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include "Tarvo/librerias/numeros.h"

namespace Tarvo::moduloXML::verificaEsquema {
namespace {

namespace numeros = Tarvo::librerias::numeros;

// Never the network, never an external DTD or entity, no default attributes; errors kept, not printed.
constexpr int opcionesLectura = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Text expanded from internal entities during a rewrite, at most (guards against nested expansion).
constexpr std::size_t limiteExpansion = 10u << 20;

std::string sinSaltoFinal(const char* m) {
    std::string s = m ? m : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

std::string nombreDe(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// Copies the strings out of the libxml2 error, because that structure is reused once the callback
// returns. The element fields stay empty when the error points at no node or at something other
// than an element, such as an attribute.
RegistroError registro(const xmlError& e) {
    RegistroError r;
    r.message = sinSaltoFinal(e.message);
    r.level = static_cast<int>(e.level);
    r.line = e.line;
    r.column = e.int2;
    r.code = e.code;
    const auto* n = static_cast<const xmlNode*>(e.node);
    if (!n || n->type != XML_ELEMENT_NODE) return r;
    r.elemento = nombreDe(n->name);
    // Text is kept for elements without child elements: an element holding 12 gives texto "12",
    // while one that wraps another element leaves texto empty instead of joining its descendants'
    // text.
    bool hoja = true;
    for (const xmlNode* c = n->children; c && hoja; c = c->next) hoja = c->type != XML_ELEMENT_NODE;
    if (hoja) {
        std::unique_ptr<xmlChar, void (*)(void*)> texto(xmlNodeGetContent(n), xmlFree);
        r.texto = nombreDe(texto.get());
    }
    if (const xmlNode* p = n->parent; p && p->type == XML_ELEMENT_NODE) {
        r.padre = nombreDe(p->name);
        std::unique_ptr<xmlChar, void (*)(void*)> id(xmlGetProp(p, BAD_CAST "id"), xmlFree);
        r.idPadre = nombreDe(id.get());
    }
    return r;
}

std::shared_ptr<_xmlDoc> leerDocumento(const std::string& ruta, int opciones) {
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt) throw ErrorXML("libxml2: sin memoria");
    std::ifstream archivo(ruta, std::ios::binary);
    if (!archivo.is_open()) throw ErrorXML("No se puede leer el archivo " + ruta);
    // Builds the exception without throwing it, so the early size check and the check after
    // reading share one message.
    auto demasiado = [&](std::size_t tamano) {
        return ErrorXML("El archivo " + ruta + " ocupa " + numeros::textoMegabytes(tamano) + ", más del máximo de " +
                        numeros::textoMegabytes(tamanoMaximoArchivo));
    };
    struct stat datos {};
    // The size is meaningful for regular files; when stat fails or the path is something else, the
    // reading loop applies the limit.
    if (::stat(ruta.c_str(), &datos) == 0 && S_ISREG(datos.st_mode) &&
        static_cast<std::uintmax_t>(datos.st_size) > tamanoMaximoArchivo)
        throw demasiado(static_cast<std::size_t>(datos.st_size));
    // Read at most one byte past the limit: a file that grows meanwhile, or is no regular file, is held
    // to the same limit.
    std::string bytes;
    std::vector<char> bloque(1u << 16);
    // The loop still runs at exactly the limit, which tells a file of 1 GiB from a larger one:
    // after 16384 full blocks of 65536 bytes the size equals the limit, and one more read either
    // finds the end or takes the total past it.
    while (bytes.size() <= tamanoMaximoArchivo &&
           archivo.read(bloque.data(), static_cast<std::streamsize>(bloque.size())).gcount() > 0) {
        bytes.append(bloque.data(), static_cast<std::size_t>(archivo.gcount()));
        if (!archivo) break;
    }
    // Reaching the end sets the eof and fail bits, which is normal here; the bad bit marks a real
    // read error.
    if (archivo.bad()) throw ErrorXML("No se puede leer el archivo " + ruta);
    if (bytes.size() > tamanoMaximoArchivo) throw demasiado(bytes.size());
    // The cast to int holds because the size was checked just before: at most 2^30, below the int
    // maximum of 2^31 - 1.
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()), ruta.c_str(),
                                      nullptr, opciones);
    if (!doc) {
        const xmlError* e = xmlCtxtGetLastError(ctxt.get());
        throw ErrorXML("No se puede leer el documento XML " + ruta + (e ? ": " + sinSaltoFinal(e->message) : ""));
    }
    return std::shared_ptr<_xmlDoc>(doc, xmlFreeDoc);
}

// `destino` must be the address of a vector of RegistroError, as both callers register it.
void errorEstructurado(void* destino, xmlErrorPtr e) {
    static_cast<std::vector<RegistroError>*>(destino)->push_back(registro(*e));
}

// A null string counts as ASCII, which lets a default namespace, whose prefix is null, pass.
bool esAscii(const xmlChar* s) {
    for (; s && *s; ++s)
        if (*s >= 0x80) return false;
    return true;
}

// Names cannot be written as character references: a US-ASCII rewrite of such a document is impossible.
void comprobarNombres(xmlNodePtr n) {
    auto ascii = [](const xmlChar* nombre, xmlNsPtr ns) { return esAscii(nombre) && (!ns || esAscii(ns->prefix)); };
    bool bien = ascii(n->name, n->ns);
    for (xmlNsPtr ns = n->nsDef; ns && bien; ns = ns->next) bien = esAscii(ns->prefix);
    for (xmlAttrPtr a = n->properties; a && bien; a = a->next) bien = ascii(a->name, a->ns);
    if (!bien) throw ErrorXML("El documento tiene nombres que no se pueden escribir en US-ASCII");
}

// Replaces the entity references under `padre` (children or attribute values) by copies of the
// internal entities' content and drops comments and processing instructions. External or undeclared
// entities are never read: the rewrite stops.
void expandirEntidades(xmlDocPtr doc, xmlNodePtr padre, std::size_t& gastado, int profundidad) {
    // Depth grows per entity inside an entity, not per nested element: the content of the 40th
    // level is still walked, that of the 41st throws.
    if (profundidad > 40) throw ErrorXML("Entidades anidadas en exceso");
    for (xmlNodePtr n = padre->children; n;) {
        // Taken before `n` can be freed. Nodes inserted in place of an entity go before `n`, so
        // the loop doesn't visit them again; they were expanded already.
        xmlNodePtr siguiente = n->next;
        if (n->type == XML_ENTITY_REF_NODE) {
            xmlEntityPtr ent = xmlGetDocEntity(doc, n->name);
            if (!ent || ent->etype != XML_INTERNAL_GENERAL_ENTITY)
                throw ErrorXML(std::string("El documento usa la entidad externa o no declarada &") +
                               reinterpret_cast<const char*>(n->name) + "; que no se lee");
            // One total serves the whole document, and repeated or nested references are charged
            // each time. The extra 1 makes empty entities count too. With 1000-byte entities each
            // reference costs 1001, so 10475 references pass and the next one exceeds 10485760.
            gastado += 1 + static_cast<std::size_t>(ent->length);
            if (gastado > limiteExpansion) throw ErrorXML("Expansión de entidades excesiva");
            // A temporary parent lets the same function expand the entity's content; it also frees
            // whatever it still holds if the recursion throws.
            std::unique_ptr<xmlNode, decltype(&xmlFreeNode)> contenedor(
                xmlNewDocNode(doc, nullptr, BAD_CAST "e", nullptr), xmlFreeNode);
            if (ent->children) {
                // Copied, since the entity's own nodes belong to the document type and may be
                // referenced again.
                xmlAddChildList(contenedor.get(), xmlDocCopyNodeList(doc, ent->children));
            } else if (ent->content) {
                xmlAddChild(contenedor.get(), xmlNewDocText(doc, ent->content));
            }
            expandirEntidades(doc, contenedor.get(), gastado, profundidad + 1);
            while (xmlNodePtr c = contenedor->children) {
                xmlUnlinkNode(c);
                // Adding text beside text merges the two and frees `c`, so `c` must not be used
                // after this call succeeds.
                if (!xmlAddPrevSibling(n, c)) xmlFreeNode(c);
            }
            xmlUnlinkNode(n);
            xmlFreeNode(n);
        } else if (n->type == XML_COMMENT_NODE || n->type == XML_PI_NODE) {
            xmlUnlinkNode(n);
            xmlFreeNode(n);
        } else if (n->type == XML_ELEMENT_NODE) {
            comprobarNombres(n);
            // An attribute's value is a list of text and entity nodes under its children, and
            // xmlAttr begins with the same fields as xmlNode, hence the cast.
            for (xmlAttrPtr a = n->properties; a; a = a->next)
                expandirEntidades(doc, reinterpret_cast<xmlNodePtr>(a), gastado, profundidad);
            expandirEntidades(doc, n, gastado, profundidad);
        }
        n = siguiente;
    }
}

std::string carpetaDe(const std::string& ruta) {
    auto barra = ruta.find_last_of('/');
    return barra == std::string::npos ? std::string() : ruta.substr(0, barra);
}

}  // namespace

Validator::Validator(const std::string& xsd_path) {
    std::shared_ptr<_xmlDoc> doc = leerDocumento(xsd_path, opcionesLectura);
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> ctxt(
        xmlSchemaNewDocParserCtxt(doc.get()), xmlSchemaFreeParserCtxt);
    if (!ctxt) throw ErrorXML("libxml2: sin memoria");
    std::vector<RegistroError> errores;
    xmlSchemaSetParserStructuredErrors(ctxt.get(), errorEstructurado, &errores);
    xmlSchemaPtr esquema = xmlSchemaParse(ctxt.get());
    if (!esquema)
        throw ErrorXML("El esquema " + xsd_path + " no es válido" +
                       (errores.empty() ? std::string() : ": " + errores.back().message));
    xmlschema.reset(esquema, xmlSchemaFree);
}

bool Validator::validate(const std::string& xml_path) {
    std::shared_ptr<_xmlDoc> doc = leerDocumento(xml_path, opcionesLectura);
    error.reset();
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> ctxt(
        xmlSchemaNewValidCtxt(xmlschema.get()), xmlSchemaFreeValidCtxt);
    if (!ctxt) throw ErrorXML("libxml2: sin memoria");
    std::vector<RegistroError> registros;
    xmlSchemaSetValidStructuredErrors(ctxt.get(), errorEstructurado, &registros);
    int resultado = xmlSchemaValidateDoc(ctxt.get(), doc.get());
    // Searched from the end, so the latest error wins and later warnings are passed over: levels
    // 2, 2, 1 select the second entry.
    for (auto it = registros.rbegin(); it != registros.rend(); ++it) {
        if (it->level >= XML_ERR_ERROR) {
            error = *it;
            break;
        }
    }
    // libxml2 returns a positive number for an invalid document and a negative one for an internal
    // failure; both give false, and `error` may then be empty.
    return resultado == 0;
}

ArbolXML abreArchivoXML(const std::string& file) {
    ArbolXML arbol;
    if (file.empty()) return arbol;
    // CDATA becomes plain text, so that every character can be written as a character reference.
    arbol.tree = leerDocumento(file, opcionesLectura | XML_PARSE_NOCDATA);
    xmlDocPtr doc = arbol.tree.get();
    std::size_t gastado = 0;
    expandirEntidades(doc, reinterpret_cast<xmlNodePtr>(doc), gastado, 0);
    // The entity declarations live in this subset, so it can go only after the expansion has
    // looked them up.
    if (xmlDtdPtr dtd = xmlGetIntSubset(doc)) {
        xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(dtd));
        xmlFreeDtd(dtd);
    }
    arbol.root = xmlDocGetRootElement(doc);
    return arbol;
}

void escribeArchivoXML(const ArbolXML& arbol, const std::string& ruta) {
    if (!arbol.tree) throw ErrorXML("No hay documento que escribir");
    struct stat original {};
    bool existe = ::stat(ruta.c_str(), &original) == 0;
    std::string temporal = ruta + ".XXXXXX";
    int fd = ::mkstemp(temporal.data());
    if (fd < 0) throw ErrorXML("No se puede escribir el archivo " + ruta);
    // The mask can be read only by setting it, so it is put back at once. A new file with mask 022
    // gets 0666 & ~022 = 0644, instead of the 0600 that mkstemp gives; an existing file keeps its
    // mode.
    mode_t mascara = ::umask(0);
    ::umask(mascara);
    bool bien = ::fchmod(fd, existe ? (original.st_mode & 07777) : (0666 & ~mascara)) == 0;
    if (bien) {
        xmlSaveCtxtPtr s = xmlSaveToFd(fd, "US-ASCII", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
        bien = s && xmlSaveDoc(s, arbol.tree.get()) >= 0;
        // Closing flushes the remaining output, so its result counts as well. The call stands left
        // of && so that it runs, and frees the context, even after a failed save.
        if (s) bien = xmlSaveClose(s) >= 0 && bien;
    }
    // Data reaches the disk before the rename, so the final name doesn't point at unwritten
    // content. Here too the calls come first, so the descriptor is closed whatever failed earlier.
    bien = ::fsync(fd) == 0 && bien;
    bien = ::close(fd) == 0 && bien;
    if (!bien || std::rename(temporal.c_str(), ruta.c_str()) != 0) {
        ::unlink(temporal.c_str());
        throw ErrorXML("No se puede escribir el archivo " + ruta);
    }
}

std::string rutaEsquema() {
    Dl_info info{};
    std::string modulo;
    // The address of this function identifies the binary that contains it, which gives the folder
    // to search.
    if (::dladdr(reinterpret_cast<void*>(&rutaEsquema), &info) && info.dli_fname) modulo = info.dli_fname;
    std::string carpeta = carpetaDe(modulo);
    return carpeta.empty() ? std::string("auditoriaTarvo.xsd") : carpeta + "/auditoriaTarvo.xsd";
}

std::pair<bool, std::string> compruebaArchivoXML(const std::string& fichero, bool corrige) {
    Validator validator(rutaEsquema());
    // Reads `validator.error` when called, so after the second validation it reports that run's
    // message; the text is empty if no error was recorded.
    auto resultado = [&](bool valido) {
        return std::pair<bool, std::string>(valido, valido || !validator.error ? "" : validator.error->message);
    };
    if (validator.validate(fichero)) return resultado(true);
    if (!corrige) return resultado(false);
    ArbolXML arbol = abreArchivoXML(fichero);
    escribeArchivoXML(arbol, fichero);
    // The rewritten file stays in place whatever this second check returns.
    return resultado(validator.validate(fichero));
}

}  // namespace Tarvo::moduloXML::verificaEsquema
