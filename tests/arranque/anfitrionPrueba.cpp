/*
 * Gives the tests a host running on a document of their own. The builders join JSON fragments as
 * text: names and similar texts go through cadena, while lists, results and extra fields are
 * inserted as given and must already be valid JSON. Anfitrion writes that text to its temporary
 * folder and opens it through the application, which it installs as the global one. The shared
 * audit project is cleared at both ends of its life, so one test's project does not reach the
 * next.
 */
#include "arranque/anfitrionPrueba.h"

#include <fstream>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "soporte/carpetaTemporal.h"

namespace pruebaArranque {

namespace {

// Spanish interface over the staged installation tree, set before any label is translated.
const bool preparado = [] {
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    // Static, so the folder object lives on after the lambda returns; the setting below keeps just
    // its path.
    static const soporte::CarpetaTemporal documentos("tarvoDocumentos-");
    anfitrion::facilidades().directorioDoc = documentos.ruta().string();
    anfitrion::facilidades().idioma = "es";
    return true;
}();

}  // namespace

std::string documento(const Partes& p) {
    std::string d = R"({"formato": "vadro-standin", "version": 1, "proyecto": )" + p.proyecto +
                    ", \"instalaciones\": " + p.instalaciones + ", \"resultados\": " + p.resultados +
                    ", \"conjuntos\": " + p.conjuntos;
    if (!p.informacionExtra.empty()) d += ", \"informacionExtra\": " + p.informacionExtra;
    return d + "}";
}

// `resto` holds further members without a leading comma, such as "\"potenciaReal\": 250.0"; when
// empty no comma is written.
std::string instalacion(const std::string& clase, const std::string& nombre, const std::string& tipo, const std::string& resto) {
    return "{\"clase\": " + cadena(clase) + ", \"nombre\": " + cadena(nombre) + ", \"tipoInstalacion\": " + cadena(tipo) +
           ", \"tipo\": \"\", \"modoDefinicion\": \"Estimado\"" + (resto.empty() ? "" : ", " + resto) + "}";
}

std::string caldera(const std::string& nombre, double consumoACS, double consumoCal) {
    return instalacion("Caldera", nombre, "mixto2",
                       "\"combustible\": \"Gas Natural\", \"consumoACS\": " + std::to_string(consumoACS) +
                           ", \"consumoCal\": " + std::to_string(consumoCal) +
                           ", \"consumoRef\": 0.0, \"porcCubiertaACS\": 100.0, \"porcCubiertaCal\": 100.0, "
                           "\"porcCubiertaRef\": 0.0, \"supACS\": 100.0, \"supCal\": 100.0, \"supRef\": 0.0");
}

std::string conjunto(const std::string& nombre, const std::string& instalaciones, const std::string& resultados,
                     const std::string& claseMedida) {
    std::string c = "{\"nombre\": " + cadena(nombre) + ", \"caracteristicas\": " + cadena("Características de " + nombre) +
                    ", \"otrosDatos\": \"Otros\", \"ahorroEconomicoRealAnual\": 500.0, \"medidas\": [{\"clase\": " +
                    cadena(claseMedida) + ", \"vidaUtil\": 20.0, \"inversion\": 9000.0}], \"resultados\": " + resultados;
    // Leaving the key out differs from writing an empty list, which would describe a set without
    // installations.
    if (!instalaciones.empty()) c += ", \"instalaciones\": " + instalaciones;
    return c + "}";
}

// The writer adds the quotes and escapes. Applied to a text that is itself JSON, it nests it as a
// string, which is how stored audits are built.
std::string cadena(const std::string& texto) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    w.String(texto.data(), static_cast<rapidjson::SizeType>(texto.size()));
    return std::string(b.GetString(), b.GetSize());
}

Anfitrion::Anfitrion() : carpeta(soporte::carpetaNueva("tarvoArranque-")) {
    app.instalarComoGlobal();
    Tarvo::estadoComun::vg.proyecto.reset();
}

Anfitrion::~Anfitrion() {
    Tarvo::estadoComun::vg.proyecto.reset();
    std::error_code ec;
    // The error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(carpeta, ec);
}

void Anfitrion::abrir(const std::string& json, const std::string& archivo) {
    const auto ruta = carpeta / archivo;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the application reads it.
    std::ofstream(ruta, std::ios::binary) << json;
    app.abrir(ruta.string());
}

std::vector<std::pair<std::string, std::string>> Anfitrion::informacionExtra() const {
    std::vector<std::pair<std::string, std::string>> r;
    const rapidjson::Value* ie = app.documento()->informacionExtra();
    if (!ie || !ie->IsArray()) return r;
    for (const auto& e : ie->GetArray()) r.emplace_back(e["nombre"].GetString(), e["informacion"].GetString());
    return r;
}

}  // namespace pruebaArranque
