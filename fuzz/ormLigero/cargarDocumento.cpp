// libFuzzer target: a stored document (any bytes) loaded into a fresh project of a small declared
// graph. Loading must answer with the library's errors, never crash, hang or leak across runs. What a
// class keeps from earlier loads (where each key of its documents was) must not change a load: the
// document loaded again, after the runs before it left theirs, is written the same. Whether some object of
// the document repeats a key is checked against an independent reference: RapidJSON's own SAX reader with a
// set of keys per open object. The same bytes read first by the audit's reader (lecturaJson, the grammar the
// opening corrects the stored audit in) and loaded as that document load, or fail, exactly as the text does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/reader.h>

#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/ormLigero/models.h"

namespace orm = Tarvo::librerias::ormLigero::models;

namespace {

class Proyecto : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c = orm::Clase::declarar<Proyecto>("Proyecto", "Tarvo.models")
                                   .registro()
                                   .campo("nombre", orm::CharField::crear({{"max_length", 20}}))
                                   .campo("superficie", orm::FloatField::crear({{"min", 0.0}}))
                                   .campo("fechaVisita", orm::DateField::crear({}));
        return c;
    }
};

class Consumo : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c =
            orm::Clase::declarar<Consumo>("Consumo", "Tarvo.models")
                .registro()
                .campo("potencia", orm::FloatField::crear({{"min", 0.0}}))
                .campo("meses", orm::IntegerField::crear({}))
                .campo("activo", orm::BooleanField::crear({}))
                .campo("tipo", orm::ChoiceField::crear({{"choices", orm::Valor::lista({"a", "b"})}}))
                .campo("valores", orm::ListField::crear({{"max_length", 12}}))
                .campo("fecha", orm::DateField::crear({}))
                .campo("proyecto", orm::ForeignKey::crear({{"model", Proyecto::meta()}, {"related_name", "consumos"}}))
                .validador("potencia", [](orm::Model& m, const orm::Nombrados&) {
                    return m.getListaErroresDeDescriptor("potencia", {{"required", true}});
                });
        return c;
    }
};

class Ficha : public orm::Model {
public:
    static orm::Clase& meta() {
        static orm::Clase& c =
            orm::Clase::declarar<Ficha>("Ficha", "Tarvo.models")
                .registro()
                .campo("texto", orm::CharField::crear({}))
                .campo("proyecto", orm::OneToOneField::crear({{"model", Proyecto::meta()}, {"related_name", "ficha"}}));
        return c;
    }
};

// Whether some object of the text repeats a key, by the reference; nothing when it does not read the text.
std::optional<bool> repiteClave(const std::string& texto) {
    struct Claves : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, Claves> {
        std::vector<std::set<std::string>> abiertos;
        bool repetida = false;
        bool StartObject() {
            abiertos.emplace_back();
            return true;
        }
        bool Key(const char* s, rapidjson::SizeType n, bool) {
            repetida = !abiertos.back().emplace(s, n).second || repetida;
            return true;
        }
        bool EndObject(rapidjson::SizeType) {
            abiertos.pop_back();
            return true;
        }
    } claves;
    if (texto.find('\0') != std::string::npos) return std::nullopt;
    rapidjson::StringStream flujo(texto.c_str());
    rapidjson::Reader lector;
    constexpr unsigned banderas =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (lector.Parse<banderas>(flujo, claves).IsError()) return std::nullopt;
    return claves.repetida;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    static bool silencio = (orm::fijarSalida([](const std::string&) {}), true);
    (void)silencio;
    Proyecto::meta();
    Consumo::meta();
    Ficha::meta();
    const std::string_view texto(reinterpret_cast<const char*>(datos), tamano);
    auto proyecto = orm::crear<Proyecto>();
    bool cargado = false;
    std::string resultado;   // what the load of the text writes back and passes over, or its error
    // The children a load passed over, one line each.
    auto omitidos = [](const std::vector<orm::ElementoOmitido>& o) {
        std::string r;
        for (const auto& e : o) r += "\n" + e.lista + "[" + std::to_string(e.posicion) + "] " + e.texto + ": " + e.motivo;
        return r;
    };
    try {
        const auto pasados = proyecto->loadDesdeJson(texto);
        cargado = true;
        resultado = proyecto->serializarInstanciaJson() + omitidos(pasados);
        // Whatever loaded must also validate, write back, and what is written must load again.
        proyecto->getDiccErrores(true);
        for (auto& c : proyecto->listaDe<orm::Model>("consumos")) c->getListaErrores(true);
        const std::string escrito = proyecto->serializarInstanciaJson();
        auto otro = orm::crear<Proyecto>();
        otro->loadDesdeJson(escrito);
        otro->delete_();
        auto deNuevo = orm::crear<Proyecto>();
        deNuevo->loadDesdeJson(std::string_view(reinterpret_cast<const char*>(datos), tamano));
        if (deNuevo->serializarInstanciaJson() != escrito) {
            std::fprintf(stderr, "el mismo documento se carga distinto la segunda vez\n");
            std::abort();
        }
        deNuevo->delete_();
    } catch (const orm::ErrorModelo& e) {
        if (!cargado) resultado = std::string("error: ") + e.what();
        // A document that loaded is one the library can store and read back.
        if (cargado) {
            std::fprintf(stderr, "cargado pero no se vuelve a guardar o leer: %s\n", e.what());
            std::abort();
        }
        // A repeated key is named unless the text was refused first (not UTF-8, not JSON, not an object).
        const std::string_view motivo = e.what();
        constexpr std::string_view documento = "No se puede cargar el documento: ";
        const bool delTexto = motivo.substr(0, documento.size()) == documento;
        const bool repetida = delTexto && motivo.substr(documento.size(), 10) == "la clave \"";
        const bool antes = delTexto && !repetida;
        if (const auto referencia = repiteClave(std::string(reinterpret_cast<const char*>(datos), tamano));
            referencia && !antes && repetida != *referencia) {
            std::fprintf(stderr, "clave repetida: %d, según la referencia: %d (%s)\n", repetida, *referencia, e.what());
            std::abort();
        }
    }
    if (cargado)
        if (const auto referencia = repiteClave(std::string(reinterpret_cast<const char*>(datos), tamano)); referencia && *referencia) {
            std::fprintf(stderr, "cargado con una clave repetida\n");
            std::abort();
        }
    proyecto->delete_();
    if (rapidjson::Document leido;
        Tarvo::librerias::lecturaJson::leerTexto<rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag>(
            texto, leido, Tarvo::librerias::lecturaJson::OpcionesLectura{0, true})
            .bien()) {
        auto desdeLeido = orm::crear<Proyecto>();
        std::string otro;
        try {
            const auto pasados = desdeLeido->loadDesdeJson(texto, leido);
            otro = desdeLeido->serializarInstanciaJson() + omitidos(pasados);
        } catch (const orm::ErrorModelo& e) {
            otro = std::string("error: ") + e.what();
        }
        desdeLeido->delete_();
        if (otro != resultado) {
            std::fprintf(stderr, "el documento ya leído se carga distinto que su texto:\n%s\n%s\n", resultado.c_str(), otro.c_str());
            std::abort();
        }
    }
    Proyecto::meta().reset();
    Consumo::meta().reset();
    Ficha::meta().reset();
    return 0;
}
