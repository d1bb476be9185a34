// libFuzzer target: a `.vadro` project (any bytes) read by the stand-in host (from a file, as from its
// text), written back, imported by the bridge, exported to the host again and rated. Reading answers with
// ErrorDocumento or a document that is written and whose text reads back to the same tree and bytes;
// nothing may crash, hang, leak or write what cannot be read. Saving writes those bytes, and, with the same
// bytes as an audit text, refuses just what the reader refuses in the text written, in the reader's words.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/ormLigero/models.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/puenteAnfitrion/models.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/documento.h"
#include "soporte/carpetaTemporal.h"

namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;

namespace {

[[noreturn]] void hallazgo(const char* que, const std::string& detalle = "") {
    std::fprintf(stderr, "%s %s\n", que, detalle.c_str());
    std::abort();
}

// The first key that an object repeats, in document order (each key before the value it names), and the path
// of that object: a plain recursive walk, the reference for the reader's own check.
std::optional<std::pair<std::string, std::string>> repetida(const rapidjson::Value& v, const std::string& ruta) {
    if (v.IsObject()) {
        std::set<std::string> vistas;
        for (const auto& m : v.GetObject()) {
            std::string clave(m.name.GetString(), m.name.GetStringLength());
            if (!vistas.insert(clave).second) return std::make_pair(clave, ruta.empty() ? std::string("(raíz)") : ruta);
            if (auto r = repetida(m.value, ruta.empty() ? clave : ruta + "." + clave)) return r;
        }
    } else if (v.IsArray()) {
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i)
            if (auto r = repetida(v[i], ruta + "[" + std::to_string(i) + "]")) return r;
    }
    return std::nullopt;
}

// The repeated key the reader must name: in a text RapidJSON reads on its own whose format and version are this
// program's (the checks that come first).
std::optional<std::string> repeticionEsperada(const std::string& texto) {
    rapidjson::Document d;
    d.Parse<rapidjson::kParseValidateEncodingFlag>(texto.data(), texto.size());
    if (d.HasParseError() || !d.IsObject()) return std::nullopt;
    const auto formato = d.FindMember("formato");
    const auto version = d.FindMember("version");
    if (formato == d.MemberEnd() || !formato->value.IsString() || formato->value != vadro::kFormatoDocumento ||
        version == d.MemberEnd() || !version->value.IsInt() || version->value.GetInt() != vadro::kVersionDocumento)
        return std::nullopt;
    const auto r = repetida(d, "");
    if (!r) return std::nullopt;
    return "fuzz: " + r->second + ": clave \"" + r->first + "\" repetida";
}

std::string leerArchivo(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// What a call throws as ErrorDocumento ("" when it succeeds).
template <class F>
std::string errorDe(F&& f) {
    try {
        f();
    } catch (const vadro::ErrorDocumento& e) {
        return e.what();
    }
    return "";
}

struct Entorno {
    vadro::Aplicacion app;
    vadro::PrincipalDocumento principal{app};
    soporte::CarpetaTemporal carpeta{"fuzz-vadro-"};
    // A folder of its own: opening looks for stale temporaries beside the project.
    std::string ruta = (carpeta.ruta() / "p.vadro").string();
    Entorno() {
        orm::fijarSalida([](const std::string&) {});
        anfitrion::facilidades().directorio = TARVO_FUENTES "/datos";
        anfitrion::facilidades().sumidero = [](anfitrion::Nivel, const std::string&, const std::string&) {};
        puente::declararModelos();
        app.instalarComoGlobal();
        app.establecerPrincipal(&principal);
    }
};

}  // namespace

// A read as one text: the tree as written, or the error and the user's sentence.
template <class Leer>
std::string resultado(Leer leer) {
    try {
        return "leído: " + leer().texto();
    } catch (const vadro::ErrorDocumento& error) {
        return std::string("error: ") + error.what() + " / " + error.mensaje();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    static Entorno e;
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    // A file reads as its text does: the same tree, or the same error at the same place.
    { std::ofstream(e.ruta, std::ios::binary | std::ios::trunc) << texto; }
    const std::string delArchivo = resultado([&] { return vadro::Documento::leer(e.ruta); });
    const std::string delTexto = resultado([&] { return vadro::Documento::desdeTexto(texto, e.ruta); });
    if (delArchivo != delTexto) hallazgo("el archivo no se lee como su texto:", delArchivo.substr(0, 300) + " / " + delTexto.substr(0, 300));
    {
        // With the bound on texts lowered, the file and the text are refused alike; a project that opens
        // with the usual bound is refused, naming its longest text, just when RapidJSON's own reading of it
        // finds a key or string longer than the bound, and else reads as it did.
        vadro::LimitesLectura corto;
        corto.textoMaximo = 8;
        const std::string archivo = resultado([&] { return vadro::Documento::leer(e.ruta, corto); });
        const std::string acotado = resultado([&] { return vadro::Documento::desdeTexto(texto, e.ruta, corto); });
        if (archivo != acotado) hallazgo("con textos acotados, el archivo no se lee como su texto:", archivo.substr(0, 300) + " / " + acotado.substr(0, 300));
        rapidjson::Document d;
        d.Parse(texto.data(), texto.size());
        if (delTexto.rfind("leído: ", 0) == 0 && !d.HasParseError()) {
            std::size_t largo = 0;
            std::vector<const rapidjson::Value*> pendientes{&d};
            while (!pendientes.empty()) {
                const rapidjson::Value& v = *pendientes.back();
                pendientes.pop_back();
                if (v.IsString()) largo = std::max<std::size_t>(largo, v.GetStringLength());
                else if (v.IsArray())
                    for (const auto& x : v.GetArray()) pendientes.push_back(&x);
                else if (v.IsObject())
                    for (const auto& m : v.GetObject()) {
                        largo = std::max<std::size_t>(largo, m.name.GetStringLength());
                        pendientes.push_back(&m.value);
                    }
            }
            const std::string esperado = largo > corto.textoMaximo
                                             ? "error: " + e.ruta + ": tiene un texto de " + std::to_string(largo) + " bytes"
                                             : delTexto;
            if (acotado.compare(0, esperado.size(), esperado) != 0) hallazgo("el texto largo no se rechaza así:", acotado.substr(0, 300) + " / " + esperado.substr(0, 300));
        }
    }
    {
        // The save reads back from its file what the reader of a whole text reads.
        vadro::Documento d = vadro::Documento::nuevo();
        d.reemplazarInformacionExtra({{"Tarvo", texto}});
        const std::string escritoEntero = d.texto();
        const std::string esperado = errorDe([&] { vadro::Documento::desdeTexto(escritoEntero, e.ruta); });
        const std::string obtenido = errorDe([&] { d.guardar(e.ruta); });
        if (obtenido != esperado) hallazgo("el guardado no rechaza lo que el lector:", obtenido + " / " + esperado);
        if (esperado.empty() && leerArchivo(e.ruta) != escritoEntero) hallazgo("lo guardado no es el texto escrito");
    }
    std::optional<vadro::Documento> leido;
    std::string escrito;
    const std::optional<std::string> esperada = repeticionEsperada(texto);
    try {
        leido.emplace(vadro::Documento::desdeTexto(texto, "fuzz"));
    } catch (const vadro::ErrorDocumento& error) {
        // Only a text the strict reader refuses as JSON (numbers, surrogates, nesting) may fail otherwise.
        const std::string que = error.what();
        if (esperada && que != *esperada && que.rfind("fuzz: JSON no válido", 0) != 0 && que.find(" niveles") == std::string::npos)
            hallazgo("la clave repetida no se nombra así:", que + " / " + *esperada);
        return 0;
    }
    if (esperada) hallazgo("se ha leído un documento con una clave repetida:", *esperada);
    // Writing back: whatever the reader accepts the host writes, the text reads back to the same tree and
    // is written the same, byte for byte.
    try {
        escrito = leido->texto();
    } catch (const vadro::ErrorDocumento& error) {
        hallazgo("lo leído no se puede escribir:", error.what());
    }
    if (const std::string error = errorDe([&] { leido->guardar(e.ruta); }); !error.empty())
        hallazgo("lo leído no se puede guardar:", error);
    if (leerArchivo(e.ruta) != escrito) hallazgo("lo guardado no es el texto escrito");
    {
        // What opens saves within the bound it opened in: on one line it takes no more than the file (a
        // byte-order mark aside), its numbers included. The count of a save with its extra information as it
        // stands is what the save writes, bound to that.
        vadro::LimitesLectura suyo;
        suyo.tamanoMaximo = Tarvo::librerias::lecturaJson::sinMarcaDeOrden(texto).size();
        if (const std::string error = errorDe([&] { leido->guardar(e.ruta, suyo); }); !error.empty())
            hallazgo("no se guarda en lo que ocupaba:", error);
        if (const rapidjson::Value* ie = leido->informacionExtra(); ie && ie->IsArray()) {
            std::vector<std::pair<std::size_t, std::size_t>> registros;
            for (const rapidjson::Value& r : ie->GetArray())
                registros.emplace_back(
                    vadro::Documento::largoComoTextoJson({r["nombre"].GetString(), r["nombre"].GetStringLength()}),
                    vadro::Documento::largoComoTextoJson({r["informacion"].GetString(), r["informacion"].GetStringLength()}));
            vadro::LimitesLectura justo;
            justo.tamanoMaximo = leido->tamanoEnUnaLinea(registros);
            if (const std::string error = errorDe([&] { leido->guardar(e.ruta, justo); }); !error.empty())
                hallazgo("no se guarda en lo que cuenta en una línea:", error);
            if (leerArchivo(e.ruta).size() != justo.tamanoMaximo) hallazgo("el guardado no ocupa lo contado");
        }
    }
    try {
        const vadro::Documento releido = vadro::Documento::desdeTexto(escrito, "escrito");
        if (!(releido.raiz() == leido->raiz())) hallazgo("el texto escrito se relee como otro árbol");
        if (releido.texto() != escrito) hallazgo("el texto escrito cambia al releerlo");
    } catch (const vadro::ErrorDocumento& error) {
        hallazgo("el texto escrito no se puede leer:", error.what());
    }
    leido.reset();
    { std::ofstream(e.ruta, std::ios::binary | std::ios::trunc) << escrito; }
    e.app.abrir(e.ruta);
    // The bridge's import and the export back to the host; failures are the bridge's own errors.
    puente::Proyecto::resetTodosObjetos();
    try {
        auto p = puente::Proyecto::crear();
        p->importarDeAplicacionVadroCasoBase();
        p->importarDeVadroConjuntos();
        p->exportarAAplicacionVadroInformacionExtra();
        e.app.actualizarInformacionExtra();
    } catch (const std::exception&) {
    }
    puente::Proyecto::resetTodosObjetos();
    try {
        vadro::Documento::desdeTexto(e.app.documento()->texto(), "exportado");
    } catch (const vadro::ErrorDocumento& error) {
        hallazgo("el proyecto exportado no se puede leer:", error.what());
    }
    try {
        e.principal.calculoCalificacion();
    } catch (const std::exception&) {
    }
    e.app.cerrar();
    return 0;
}
