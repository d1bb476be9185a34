// Validation of the audit XML file against the schema auditoriaTarvo.xsd that lies beside this module,
// with an optional in-place rewrite of an invalid file (plain XML, US-ASCII with character references).
// Documents are read without network access, without loading external entities or DTDs.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

struct _xmlSchema;
struct _xmlDoc;
struct _xmlNode;

namespace Tarvo::moduloXML::verificaEsquema {

// The largest file read (bytes), the same limit as the project reader's (1 GiB), so that the XML of a
// project that opens can be checked; a larger one is refused before it is read.
inline constexpr std::size_t tamanoMaximoArchivo = std::size_t{1} << 30;

// A file that cannot be read, is larger than tamanoMaximoArchivo, cannot be parsed or written, or a schema
// that cannot be compiled.
struct ErrorXML : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One problem reported by libxml2 (message without its trailing line end), with libxml2's error number
// and, for a problem on an element, where it lies: the element's name, its text when it holds no
// elements, and the name and id attribute of the element that holds it.
struct RegistroError {
    std::string message;
    int level = 0;
    int line = 0;
    int column = 0;
    int code = 0;
    std::string elemento;
    std::string texto;
    std::string padre;
    std::string idPadre;
};

// A compiled schema and the last error (level error or fatal) of its latest validation.
class Validator {
public:
    explicit Validator(const std::string& xsd_path);
    // True when the document is valid. Throws ErrorXML when it cannot be read (error is then unchanged).
    bool validate(const std::string& xml_path);
    std::optional<RegistroError> error;

private:
    std::shared_ptr<_xmlSchema> xmlschema;
};

// A document tree read from a file and its root element (none for an empty path).
struct ArbolXML {
    std::shared_ptr<_xmlDoc> tree;
    _xmlNode* root = nullptr;
};

// Reads the file with a plain reader: elements, attributes and character data; internal entity
// references replaced by their text; no comments, processing instructions or document type.
// Throws ErrorXML for a file that cannot be read, is not well-formed or refers to an external entity.
ArbolXML abreArchivoXML(const std::string& file = {});

// Writes the tree over `ruta` (through a temporary file and a rename): no XML declaration, US-ASCII with
// decimal character references. Throws ErrorXML and leaves the file as it was when writing fails.
void escribeArchivoXML(const ArbolXML& arbol, const std::string& ruta);

// The path of auditoriaTarvo.xsd in the folder of this module's library.
std::string rutaEsquema();

// (true, "") for a valid file; (false, message of the last schema error) otherwise. With `corrige`, an
// invalid file is rewritten in place and checked again. Throws ErrorXML for the failures above.
std::pair<bool, std::string> compruebaArchivoXML(const std::string& fichero, bool corrige = true);

}  // namespace Tarvo::moduloXML::verificaEsquema
