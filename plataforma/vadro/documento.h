// The stand-in host's project document: a `.vadro` file (our own JSON format, "vadro-standin" version 1)
// held in memory as its JSON tree. Reading checks the shape and names what is wrong; unknown keys are kept
// and written back; saving is atomic and writes the same bytes for the same tree.
#pragma once

#include <cstddef>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Tarvo/librerias/documentoJson.h"

namespace vadro {

// A document that cannot be read or saved. The text says what and where ("instalaciones[2].nombre: …"), in
// the terms of the file, for the log; `mensaje` is the sentence for the user, in the interface's language:
// what happened, where, and what to do (the text itself where none was given).
class ErrorDocumento : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ErrorDocumento(const std::string& detalle, std::string mensaje)
        : std::runtime_error(detalle), mensaje_(std::move(mensaje)) {}
    std::string mensaje() const { return mensaje_.empty() ? std::string(what()) : mensaje_; }

private:
    std::string mensaje_;
};

inline constexpr const char* kFormatoDocumento = "vadro-standin";
inline constexpr int kVersionDocumento = 1;

// The longest text, in bytes, a save writes: RapidJSON's writer makes room for a text as 2 + 6 × its length,
// counted in 32 bits, and a longer text would wrap that count around.
inline constexpr std::size_t kTextoMaximoEscribible = (std::numeric_limits<rapidjson::SizeType>::max() - 2) / 6;

// Limits of the strict reader. The same size bounds opening and saving, so what is saved opens again. A
// save can write much more than was read: the audit writes every field of its records, so a stored audit
// of bare records comes back several times larger; its opening counts what the save would write
// (tamanoEnUnaLinea) and does not open an audit that would pass the bound.
struct LimitesLectura {
    std::size_t tamanoMaximo = std::size_t{1} << 30;  // bytes
    unsigned profundidadMaxima = 64;       // nesting of objects and arrays
    // The longest text (a key or a string, in bytes) a project opens with: what a save can write. A file
    // holding a longer one is refused at opening, since no save of it could be written.
    std::size_t textoMaximo = kTextoMaximoEscribible;
};

// One extra-information record as the host keeps it: its name, and its text held once, shared with
// whoever handed it over (the bridge's record) and never changed in place.
struct RegistroInformacionExtra {
    RegistroInformacionExtra(std::string nombre_, std::shared_ptr<const std::string> informacion_)
        : nombre(std::move(nombre_)), informacion(std::move(informacion_)) {}
    // Takes the text given as a string.
    RegistroInformacionExtra(std::string nombre_, std::string informacion_)
        : RegistroInformacionExtra(std::move(nombre_), std::make_shared<const std::string>(std::move(informacion_))) {}
    std::string nombre;
    std::shared_ptr<const std::string> informacion;  // never null
};
using RegistrosInformacionExtra = std::vector<RegistroInformacionExtra>;

// One entry of a set's list (installations or envelope elements) resolved against the base case: the
// attributes are those of `base` (when it is a copy) replaced by those of `propio` (when given), with the
// reference keys "igualQue" and "basadaEn" left out.
struct EntradaResuelta {
    const rapidjson::Value* base = nullptr;
    const rapidjson::Value* propio = nullptr;
    bool copiaExacta() const { return base && !propio; }
};

// A base list's entries by name, built once for all the sets resolved against it: the first entry of each
// text name through a hash, a name of another kind entry by entry. It points into the list, which must
// outlive it unchanged.
class IndiceBase {
public:
    explicit IndiceBase(const rapidjson::Value& lista);
    const rapidjson::Value& lista() const { return *lista_; }
    // The first entry named `nombre`; null when there is none.
    const rapidjson::Value* buscar(const rapidjson::Value& nombre) const;

private:
    const rapidjson::Value* lista_;
    std::unordered_map<std::string_view, const rapidjson::Value*> porNombre_;
};

class Documento {
public:
    // An empty residential building: no installations, no sets, informacionExtra null, no file.
    static Documento nuevo();
    // Reads and checks a file. Throws ErrorDocumento; nothing else is touched.
    static Documento leer(const std::string& ruta, const LimitesLectura& limites = {});
    // Reads and checks a text (the same rules; `origen` names it in messages).
    static Documento desdeTexto(const std::string& texto, const std::string& origen = "documento",
                                const LimitesLectura& limites = {});

    Documento(Documento&&) noexcept = default;
    Documento& operator=(Documento&&) noexcept = default;

    // The JSON text as saved: keys in document order, numbers in their shortest round-trip form but for
    // those read from a text their value does not hold (whole numbers beyond 64 bits, ...), which keep it.
    std::string texto() const;
    // Writes the text straight into a temporary file in the target's folder (indented, or on one line when
    // the indented text would pass `limites`, with its final line break where that fits), reads that file back through the reader, and only then
    // renames it over the target. An existing target must be writable; on any failure the temporary file
    // is removed and the target is untouched. No copy of the text is held. Throws ErrorDocumento.
    void guardar(const std::string& ruta, const LimitesLectura& limites = {}) const;
    // The bytes a save writes on one line (its final line break aside, which goes only where it fits within
    // the bound) once informacionExtra holds, in
    // order, records whose "nombre" and "informacion" take these bytes written as JSON strings (quotes
    // included). Counted as the writer writes, without making the text.
    std::size_t tamanoEnUnaLinea(const std::vector<std::pair<std::size_t, std::size_t>>& informacionExtra) const;
    // The bytes a text takes written by a save as a JSON string, quotes included.
    static std::size_t largoComoTextoJson(std::string_view texto);
    // The longest text a save writes (see vadro::kTextoMaximoEscribible); a save of a longer one is refused.
    static constexpr std::size_t kTextoMaximoEscribible = vadro::kTextoMaximoEscribible;

    const rapidjson::Value& raiz() const { return dom_; }
    const rapidjson::Value& proyecto() const;
    // The base case's lists (empty when the key is absent).
    const rapidjson::Value& instalaciones() const;
    const rapidjson::Value& conjuntos() const;
    const rapidjson::Value* envolvente() const;        // null when absent
    const rapidjson::Value* calculoMensual() const;    // null when absent
    const rapidjson::Value* informacionExtra() const;  // null when the key is absent (the value may be null)

    // Takes the other document's informacionExtra as it stands (absent, null or a list).
    void copiarInformacionExtraDe(const Documento& otro);

    // What the CAE window keeps of the sheets the CAE server accepted, under "actuacionesCae"; absent in a
    // project where none was accepted, and read and written back as any key this reader does not know.
    // Null when absent.
    const rapidjson::Value* actuacionesCae() const;
    // Replaces it by a copy of `lista`.
    void reemplazarActuacionesCae(const rapidjson::Value& lista);
    // Takes the other document's "actuacionesCae" as it stands (absent or present).
    void copiarActuacionesCaeDe(const Documento& otro);
    // Replaces informacionExtra by the given records, in order; the document shares their texts, copying none.
    void reemplazarInformacionExtra(RegistrosInformacionExtra registros);

    // Replaces the base case's opaque element `indice` (of envolvente.cerramientos) by `entrada`. The sets
    // that referred to the old element ("igualQue", "basadaEn", or no list of their own) keep it as it was,
    // written out in full. All or nothing: throws ErrorDocumento, and changes nothing, when there is no such
    // element or the result would not read back.
    void reemplazarCerramiento(std::size_t indice, const rapidjson::Value& entrada);

    // Absolute path of the file it was read from or last saved to; nothing for a new document.
    const std::optional<std::string>& rutaArchivo() const { return rutaArchivo_; }
    void establecerRutaArchivo(std::optional<std::string> ruta) { rutaArchivo_ = std::move(ruta); }

    // Bytes the tree's pools and the texts it was given hold (test hook).
    std::size_t memoriaReservada();

    // Resolves a set's list against the base list, through its index: absent gives a copy of every base
    // entry; otherwise each entry is a full entry, {"igualQue": name} or {"basadaEn": name, overrides…}.
    static std::vector<EntradaResuelta> resolver(const rapidjson::Value* listaConjunto, const IndiceBase& base);

private:
    // A member's value built apart from the tree: its nodes in a pool of their own and the texts they
    // refer to, freed together when the member is replaced. Shared by the documents that took the member
    // from one another.
    struct Apartado {
        rapidjson::Document nodos;
        RegistrosInformacionExtra textos;
    };

    Documento() = default;
    void comprobar() const;
    // comprobar(), its failure told as a text `origen` that is not a project; and, for a text of `leidos`
    // bytes, that each of its texts fits limites.textoMaximo.
    void comprobarLeido(const std::string& origen, std::size_t leidos, const LimitesLectura& limites) const;
    // Puts the apartado's value under `clave`, in its place or last; the rest of the tree stays as it is.
    void ponerApartado(const char* clave, std::shared_ptr<Apartado> apartado);
    // Takes the other document's member `clave` as it stands (absent or present).
    void copiarMiembroDe(const Documento& otro, const char* clave);
    rapidjson::Document dom_;
    // By the name of the member whose value each one holds.
    std::map<std::string, std::shared_ptr<Apartado>, std::less<>> apartados_;
    std::optional<std::string> rutaArchivo_;
};

// The path of a project named `ruta`: a name without extension gets ".vadro", which "Abrir…" looks for.
std::string conExtensionProyecto(std::string ruta);

// Removes the temporary files that saves killed half-way left beside the project `ruta`: regular files
// named ".<file name>.XXXXXX" (six letters or digits) last written before this process started.
void limpiarTemporales(const std::string& ruta);

// The envelope list `clave` ("cerramientos", "huecos", "puentesTermicos") of an envelope object, or an empty
// list when either is absent.
const rapidjson::Value& listaEnvolvente(const rapidjson::Value* envolvente, const char* clave);

}  // namespace vadro
