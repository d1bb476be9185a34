// Fuzzes the audit XML check: reading any bytes as the audit file, validating it and, when invalid,
// rewriting it in place. A rewrite that succeeds must leave a readable, pure-ASCII document; a rewrite
// that fails must leave the file as it was.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Tarvo/moduloXML/verificaEsquema.h"
#include "soporte/carpetaTemporal.h"

namespace ve = Tarvo::moduloXML::verificaEsquema;

namespace {

std::string leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The scratch file of this process, in a folder of its own removed at exit.
const std::string& rutaTrabajo() {
    static const soporte::CarpetaTemporal carpeta("fuzz_verificaEsquema_");
    static const std::string ruta = (carpeta.ruta() / "auditoria.xml").string();
    return ruta;
}

// The element a schema error names at the head of libxml2's message ("Element 'x': ..."), compared with
// the element the record says the problem lies on.
void comprobarElemento(const std::optional<ve::RegistroError>& error) {
    if (!error || error->elemento.empty()) return;
    const std::string cabeza = "Element '";
    const std::string& m = error->message;
    if (m.compare(0, cabeza.size(), cabeza) != 0 || m.size() <= cabeza.size() || m[cabeza.size()] == '{') return;
    const auto fin = m.find('\'', cabeza.size());
    if (fin == std::string::npos) return;
    if (m.substr(cabeza.size(), fin - cabeza.size()) != error->elemento) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    static ve::Validator validador(ve::rutaEsquema());
    const std::string original(reinterpret_cast<const char*>(datos), tam);
    const std::string& ruta = rutaTrabajo();
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << original;

    try {
        if (validador.validate(ruta)) return 0;
    } catch (const ve::ErrorXML&) {
        return 0;  // not well-formed: never rewritten
    }
    comprobarElemento(validador.error);
    ve::ArbolXML arbol;
    try {
        arbol = ve::abreArchivoXML(ruta);
        ve::escribeArchivoXML(arbol, ruta);
    } catch (const ve::ErrorXML&) {
        if (leer(ruta) != original) std::abort();  // a failed rewrite changed the file
        return 0;
    }
    const std::string nuevo = leer(ruta);
    for (unsigned char c : nuevo)
        if (c >= 0x80) std::abort();  // the rewrite is US-ASCII only
    try {
        validador.validate(ruta);
    } catch (const ve::ErrorXML&) {
        std::abort();  // the rewrite produced a document that cannot be read back
    }
    return 0;
}
