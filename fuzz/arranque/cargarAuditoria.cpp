// libFuzzer target: a stored audit (any bytes) as the extra information of a small host project, opened
// as the plug-in opens it: loaded into the records (what cannot be read is kept aside), validated,
// exported to the host, saved, and opened again. Nothing may crash, hang or leak, an opening never
// fails, and the second opening reads what the first one wrote: nothing more is kept aside, dropped or
// told, and its export is the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Tarvo/arranque.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/models.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/documento.h"
#include "soporte/carpetaTemporal.h"

namespace orm = Tarvo::librerias::ormLigero::models;

namespace {

[[noreturn]] void hallazgo(const char* que, const std::string& detalle = "") {
    std::fprintf(stderr, "%s %s\n", que, detalle.c_str());
    std::abort();
}

std::string cadena(const std::string& texto) {
    rapidjson::StringBuffer b;
    rapidjson::Writer<rapidjson::StringBuffer> w(b);
    w.String(texto.data(), static_cast<rapidjson::SizeType>(texto.size()));
    return std::string(b.GetString(), b.GetSize());
}

// A host project with a boiler, a lighting installation and one improvement set.
const std::string kInstalaciones =
    R"([{"clase": "Caldera", "nombre": "A", "tipoInstalacion": "mixto2", "tipo": "", "modoDefinicion": "Estimado",
         "combustible": "Gas Natural", "consumoACS": 10.0, "consumoCal": 80.0, "consumoRef": 0.0,
         "porcCubiertaACS": 100.0, "porcCubiertaCal": 100.0, "porcCubiertaRef": 0.0, "supACS": 100.0,
         "supCal": 100.0, "supRef": 0.0},
        {"clase": "InstalacionIluminacion", "nombre": "B", "tipoInstalacion": "iluminacion", "tipo": "",
         "modoDefinicion": "Estimado", "potenciaReal": 250.0, "tipoLampara": "LED"}])";
const std::string kConjuntos =
    R"([{"nombre": "S1", "caracteristicas": "Caldera nueva", "otrosDatos": "", "ahorroEconomicoRealAnual": 500.0,
         "medidas": [{"clase": "MedidaMejoraInstalaciones", "vidaUtil": 20.0, "inversion": 9000.0}],
         "resultados": {"enFinalCal_Electricidad": 20.0, "ddaNetaCal": 68.0}}])";

std::string documento(const std::string& auditoria) {
    return R"({"formato": "vadro-standin", "version": 1, "proyecto": {"nombre": "Casa", "programa": "Residencial",
               "perfilDeUso": "Residencial", "superficie": 100.0}, "instalaciones": )" +
           kInstalaciones + R"(, "resultados": {"enFinalCal_GasNatural": 80.0, "ddaNetaCal": 68.0}, "conjuntos": )" +
           kConjuntos + R"(, "informacionExtra": [{"nombre": "Tarvo", "informacion": )" + cadena(auditoria) + "}]}";
}

// The start of the box that names the records the summary counts without a number.
constexpr const char* kSinNumero = "Estos registros de la auditoría no tienen un dato que usa el resumen";

struct Entorno {
    vadro::Aplicacion app;
    soporte::CarpetaTemporal carpeta{"fuzz-arranque-"};
    std::string ruta = (carpeta.ruta() / "casa.vadro").string();
    std::vector<std::string> avisos;
    std::vector<std::string> descartes;   // the log lines of records an opening dropped
    Entorno() {
        orm::fijarSalida([](const std::string&) {});
        anfitrion::facilidades().directorio = TARVO_BUILD "/instalacion";  // the staged catalogues
        anfitrion::facilidades().idioma = "es";
        anfitrion::facilidades().sumidero = [this](anfitrion::Nivel, const std::string& mensaje, const std::string&) {
            if (mensaje.rfind("Se descarta", 0) == 0) descartes.push_back(mensaje);
        };
        Tarvo::librerias::avisos::establecerRespondedorAviso([this](const Tarvo::librerias::avisos::PeticionAviso& p) {
            avisos.push_back(p.texto);
            return 0;
        });
        app.instalarComoGlobal();
    }
    // The extra-information records of the open document.
    std::vector<std::pair<std::string, std::string>> registros() const {
        std::vector<std::pair<std::string, std::string>> r;
        const rapidjson::Value* ie = app.documento()->informacionExtra();
        if (ie && ie->IsArray())
            for (const auto& e : ie->GetArray())
                r.emplace_back(std::string(e["nombre"].GetString(), e["nombre"].GetStringLength()),
                               std::string(e["informacion"].GetString(), e["informacion"].GetStringLength()));
        return r;
    }
    // Opens the audit of the open document, validates it and exports it; what the export left.
    std::vector<std::pair<std::string, std::string>> abrirValidarYExportar(const char* vez) {
        try {
            Tarvo::arranque::inicializarProyecto();
        } catch (const std::exception& e) {
            hallazgo(vez, std::string("la apertura falla: ") + e.what());
        }
        try {
            Tarvo::estadoComun::vg.proyecto->getDiccErrores(true);
        } catch (const std::exception& e) {
            hallazgo(vez, std::string("la validación falla: ") + e.what());
        }
        try {
            Tarvo::estadoComun::vg.proyecto->exportarAInterfazVadro();
            app.guardar(ruta);
        } catch (const std::exception& e) {
            hallazgo(vez, std::string("lo abierto no se puede exportar ni guardar: ") + e.what());
        }
        return registros();
    }
};

}  // namespace

// The form font is registered with fontconfig once, at the first opening; fontconfig keeps what it read
// until exit, as the suite's leak suppressions of the system libraries say.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    static Entorno e;
    { std::ofstream(e.ruta, std::ios::binary | std::ios::trunc) << documento(std::string(reinterpret_cast<const char*>(datos), tamano)); }
    try {
        e.app.abrir(e.ruta);
    } catch (const vadro::ErrorDocumento&) {
        return 0;   // not a text the host project can hold
    }
    e.avisos.clear();
    const auto primera = e.abrirValidarYExportar("primera apertura:");
    const std::vector<std::string> avisosPrimera = std::exchange(e.avisos, {});
    e.app.abrir(e.ruta);
    e.descartes.clear();
    const auto segunda = e.abrirValidarYExportar("segunda apertura:");
    // What the first opening corrected is not told again; the records the summary counts without a number
    // are named at every opening, and the second names just those the first named.
    for (const std::string& aviso : e.avisos)
        if (aviso.rfind(kSinNumero, 0) != 0 || std::find(avisosPrimera.begin(), avisosPrimera.end(), aviso) == avisosPrimera.end())
            hallazgo("la segunda apertura avisa de nuevo:", aviso);
    if (!e.descartes.empty()) hallazgo("la segunda apertura descarta de nuevo:", e.descartes.front());
    if (segunda != primera) hallazgo("la segunda exportación no es la primera");
    Tarvo::estadoComun::vg.proyecto.reset();
    Tarvo::models::Proyecto::resetearTodasLasClases();
    e.app.cerrar();
    return 0;
}
