#include "Tarvo/arranque.h"

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <wx/notebook.h>

#include "Tarvo/controlesBase/letraFormularios.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/tablasBase.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/anfitrion/ventanas.h"

namespace Tarvo::arranque {
namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
using estadoComun::vg;
using models::Proyecto;
using orm::Valor;
using rapidjson::Value;

bool verdadero(const Value& v) {
    if (v.IsNull()) return false;
    if (v.IsBool()) return v.GetBool();
    if (v.IsNumber()) return v.GetDouble() != 0.0;
    if (v.IsString()) return v.GetStringLength() != 0;
    if (v.IsArray()) return !v.Empty();
    return v.MemberCount() != 0;
}

[[noreturn]] void documentoMalo(const std::string& que) { throw std::invalid_argument("Auditoría guardada no válida: " + que); }

std::unordered_set<std::string> nombresHost(const puente::Proyecto& host, const char* lista) {
    std::unordered_set<std::string> nombres;
    const Valor l = host.get(lista);
    if (!l.esLista()) throw orm::ErrorTipo(std::string("'NoneType' object is not iterable: ") + lista);
    for (const Valor& v : *l.comoLista())
        if (v.esObjeto()) {
            const Valor n = v.comoObjeto()->get("nombre");
            if (n.esTexto()) nombres.insert(n.comoTexto());
        }
    return nombres;
}

// The stored audit's JSON, numbers read exactly from their text.
Tarvo::librerias::lecturaJson::ResultadoLectura leerJson(std::string_view texto, rapidjson::Document& documento) {
    return Tarvo::librerias::lecturaJson::leerTexto<rapidjson::kParseIterativeFlag>(texto, documento);
}

// One stored list rewritten: the auditor's entries, then the host's that the host still has; the texts
// are kept as they were stored.
void corregirLista(rapidjson::Document& doc, const char* clave, const char* bandera,
                   const std::unordered_set<std::string>& nombres) {
    auto& a = doc.GetAllocator();
    std::vector<Value*> propias, delHost;
    auto it = doc.FindMember(clave);
    if (it != doc.MemberEnd()) {
        if (!it->value.IsArray()) documentoMalo(std::string(clave) + " no es una lista");
        for (Value& e : it->value.GetArray()) {
            if (!e.IsString()) documentoMalo(std::string(clave) + " tiene un elemento que no es un texto");
            rapidjson::Document registro;
            if (!leerJson(std::string_view(e.GetString(), e.GetStringLength()), registro).bien() || !registro.IsObject())
                documentoMalo(std::string(clave) + " tiene un elemento que no es un documento JSON");
            auto b = registro.FindMember(bandera);
            if (b == registro.MemberEnd()) documentoMalo(std::string(clave) + ": falta " + bandera);
            if (!verdadero(b->value)) {
                propias.push_back(&e);
                continue;
            }
            auto n = registro.FindMember("nombre");
            if (n == registro.MemberEnd()) documentoMalo(std::string(clave) + ": falta nombre");
            if (n->value.IsString() && nombres.count(std::string(n->value.GetString(), n->value.GetStringLength())))
                delHost.push_back(&e);
        }
    }
    Value nueva(rapidjson::kArrayType);
    nueva.Reserve(static_cast<rapidjson::SizeType>(propias.size() + delHost.size()), a);
    for (auto* grupo : {&propias, &delHost})
        for (Value* e : *grupo) nueva.PushBack(e->Move(), a);
    if (it != doc.MemberEnd()) it->value = nueva;
    else doc.AddMember(Value(clave, a), nueva, a);
}

std::string aTexto(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A stored audit that could not be read stays in the host project under a record of its own, so the next
// export, which replaces the audit's record, does not lose it.
void apartarIlegible(const std::shared_ptr<puente::Proyecto>& host, const std::string& informacion, const std::string& motivo) {
    const std::string base = tablasBase::fabricante() + ".ilegible";
    std::string nombre = base;
    for (int i = 2;; ++i) {
        auto existente = puente::InformacionExtra::meta().objects().get({{"proyecto", Valor(host)}, {"nombre", nombre}});
        if (!existente) break;
        if (existente->get("informacion") == Valor(informacion)) return;  // already kept
        nombre = base + "." + std::to_string(i);
    }
    puente::InformacionExtra::crear(nombre, informacion)->set("proyecto", Valor(host));
    anfitrion::registro(anfitrion::Nivel::aviso,
                        "La auditoría guardada no se puede leer; se abre sin ella y se conserva como '" + nombre + "'",
                        motivo);
}

// Why a folder could not be made, in the user's words.
std::string motivoCarpeta(const std::error_code& ec) {
    switch (ec.value()) {
        case EACCES:
        case EPERM: return "no hay permiso para escribir en la carpeta del proyecto";
        case EROFS: return "el disco de la carpeta del proyecto es de solo lectura";
        case EEXIST:
        case ENOTDIR: return "ya hay un archivo con ese nombre";
        case ENOSPC: return "no queda espacio en el disco";
        default: return ec.message();
    }
}

// The folder beside the project where the audit keeps its photos.
void crearCarpetaImagenes() {
    const std::string ruta = vg.proyecto->rutaImagenes();
    if (ruta.empty()) throw std::runtime_error("No se puede crear la carpeta de imágenes: la ruta está vacía");
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(ruta), ec)) return;
    std::filesystem::create_directories(std::filesystem::path(ruta), ec);
    if (ec)
        throw std::runtime_error("No se puede crear la carpeta de imágenes junto al proyecto, en " + ruta + ": " +
                                 motivoCarpeta(ec) + ".");
}

// First use: the host project has no extra information (None, or no such attribute, or no host at all).
bool esPrimerUso() {
    auto host = vg.proyecto->proyectoInterfazVadro();
    if (!host || !host->tieneAtributo("informacionExtra")) return true;
    return host->get("informacionExtra").esNada();
}

const bool registrado = [] {
    anfitrion::ArranqueComplemento entradas;
    entradas.inicializarProyecto = [] { inicializarProyecto(); };
    entradas.inicializarPaneles = [](wxNotebook* notebook, const std::vector<wxWindow*>& paginas) {
        inicializarPaneles(notebook, paginas);
    };
    entradas.hayProyecto = [] { return vg.proyecto != nullptr; };
    entradas.panelSeleccionado = [] { return vg.panelSeleccionado.value_or(std::string()); };
    entradas.exportarAInterfazVadro = [] {
        if (!vg.proyecto) throw std::runtime_error("No hay ninguna auditoría abierta");
        vg.proyecto->exportarAInterfazVadro();
    };
    anfitrion::registrarArranque(std::move(entradas));
    return true;
}();

}  // namespace

void inicializarProyecto() {
    controlesBase::letraFormularios::registrarLetras();  // before the host builds the pages
    models::declararModelos();
    puente::declararModelos();
    Proyecto::resetearTodasLasClases();
    models::ProyectoInterfazVadro::resetTodosObjetos();
    vg.proyecto = orm::crear<Proyecto>();
    vg.proyecto->importarDeInterfazDeVadro();
    crearCarpetaImagenes();
    getDiccInformacionExtra();
    if (esPrimerUso()) {
        vg.proyecto->importarInstalacionesDeInterfazDeVadro();
        vg.proyecto->importarMejorasDeInterfazVadro();
    } else {
        vg.proyecto->actualizarInstalacionesDeInterfazDeVadro();
        vg.proyecto->actualizarMejorasDeInterfazVadro();
    }
}

void getDiccInformacionExtra() {
    auto host = vg.proyecto->proyectoInterfazVadro();
    if (!host || !host->tieneAtributo("informacionExtra") || host->get("informacionExtra").esNada()) return;
    auto registro = models::InformacionExtraInterfazVadro::meta().objects().get(
        {{"proyecto", Valor(host)}, {"nombre", tablasBase::fabricante()}});
    if (!registro) return;

    rapidjson::Document documento;
    std::string informacion;
    try {
        const Valor v = registro->get("informacion");
        if (v.esTexto()) informacion = v.comoTexto();
        else throw orm::ErrorTipo("la información guardada no es un texto");
        if (auto leido = leerJson(informacion, documento); !leido.bien())
            throw std::invalid_argument("JSON no válido: " + leido.descripcion({}) + " (posición " +
                                        std::to_string(leido.posicion) + ")");
        corrigeDiccionario(documento);
    } catch (const std::exception& e) {
        apartarIlegible(host, informacion, anfitrion::descripcionExcepcion(e));
        return;
    }

    vg.proyecto->loadDesdeJson(aTexto(documento));
    for (const auto& medida : vg.proyecto->listaDe<models::MedidaMejora>("medidasMejora")) {
        const Valor deVadro = medida->get("esMedidaVadro");
        if (!(deVadro.esNumero() && deVadro.numero() != 0.0)) continue;
        const orm::Lista conjuntos = host->getLista("conjuntos");
        if (!conjuntos) throw orm::ErrorTipo("'NoneType' object is not iterable");
        const Valor nombre = medida->get("nombre");
        for (const Valor& c : *conjuntos) {
            if (!c.esObjeto() || !(c.comoObjeto()->get("nombre") == nombre)) continue;
            medida->set("medidaMejoraInterfazVadro", c);
            medida->getAhorroEnergetico();
            break;
        }
    }
    correccionOtrosEquipos();
    correccionMedidasMejora();
}

rapidjson::Document& corrigeDiccionario(rapidjson::Document& diccionario) {
    if (!diccionario.IsObject()) documentoMalo("no es un mapa");
    auto host = vg.proyecto->proyectoInterfazVadro();
    if (!host) throw orm::ErrorAtributo("'NoneType' object has no attribute 'instalaciones'");
    corregirLista(diccionario, "instalacionesTermicas", "existeEnVadro", nombresHost(*host, "instalaciones"));
    corregirLista(diccionario, "medidasMejora", "esMedidaVadro", nombresHost(*host, "conjuntos"));
    return diccionario;
}

void correccionOtrosEquipos() {
    for (const auto& equipo : vg.proyecto->listaDe<models::OtroEquipo>("otrosEquipos")) {
        const Valor categoria = equipo->get("categoria");
        if (!categoria.esTexto()) continue;
        const listados::Categorias* nuevas = listados::dictMapeoCategoria().buscar(categoria.comoTexto());
        if (!nuevas) continue;
        const listados::Categorias c = *nuevas;
        equipo->set("categoria", c.categoria1);
        equipo->set("categoria2", c.categoria2);
        equipo->set("categoria3", c.categoria3);
    }
}

void correccionMedidasMejora() {
    for (const auto& medida : vg.proyecto->listaDe<models::MedidaMejora>("medidasMejora")) {
        const Valor tipo = medida->get("tipo");
        if (!tipo.esTexto()) continue;
        if (const std::string* actual = listados::dictMedidasMejora().buscar(tipo.comoTexto())) medida->set("tipo", *actual);
    }
}

void inicializarPaneles(wxNotebook* notebook, const std::vector<wxWindow*>& listadoPaneles) {
    for (wxWindow* pagina : listadoPaneles) {
        auto* seccion = dynamic_cast<anfitrion::PaginaTarvo*>(pagina);
        if (!seccion) throw std::invalid_argument("La página no es una sección de la auditoría (sin nombre)");
        if (!notebook) throw std::invalid_argument("No hay cuaderno donde añadir las páginas");
        if (!notebook->AddPage(pagina, wxString::FromUTF8(seccion->nombre()), false, -1))
            throw std::runtime_error("El cuaderno no ha aceptado la página " + seccion->nombre());
    }
}

}  // namespace Tarvo::arranque
