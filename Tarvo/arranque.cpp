#include "Tarvo/arranque.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <wx/notebook.h>

#include "Tarvo/controlesBase/letraFormularios.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"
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

// The ordinary truth of a JSON value, by the rule of orm::verdadero.
bool verdaderoJson(const Value& v) {
    if (v.IsNull()) return false;
    if (v.IsBool()) return v.GetBool();
    if (v.IsNumber()) return v.GetDouble() != 0.0;
    if (v.IsString()) return v.GetStringLength() != 0;
    if (v.IsArray()) return !v.Empty();
    return v.MemberCount() != 0;
}

[[noreturn]] void documentoMalo(const std::string& que) { throw std::invalid_argument("Auditoría guardada no válida: " + que); }

// How many host objects of the list bear each text name.
std::unordered_map<std::string, std::size_t> nombresHost(const puente::Proyecto& host, const char* lista) {
    std::unordered_map<std::string, std::size_t> nombres;
    const Valor l = host.get(lista);
    if (!l.esLista()) throw orm::ErrorTipo(std::string("'NoneType' object is not iterable: ") + lista);
    for (const Valor& v : *l.comoLista())
        if (v.esObjeto()) {
            const Valor n = v.comoObjeto()->get("nombre");
            if (n.esTexto()) ++nombres[n.comoTexto()];
        }
    return nombres;
}

// The stored audit's JSON, numbers read exactly from their text. Audits saved before non-finite numbers
// were refused may hold them: they are read, and the loader takes them as no value.
Tarvo::librerias::lecturaJson::OpcionesLectura opcionesLectura() {
    Tarvo::librerias::lecturaJson::OpcionesLectura o;
    o.admiteNoFinitos = true;
    return o;
}
Tarvo::librerias::lecturaJson::ResultadoLectura leerJson(std::string_view texto, rapidjson::Document& documento) {
    return Tarvo::librerias::lecturaJson::leerTexto<rapidjson::kParseIterativeFlag | rapidjson::kParseNanAndInfFlag>(
        texto, documento, opcionesLectura());
}

// One stored list rewritten: the auditor's entries, then the host's that the host still has (of a name
// the host has k objects of, the first k in stored order); the texts are kept as they were stored. A copy
// dropped is logged under the list it was stored in, which `origenes` gives by place (empty: `clave`).
// Answers whether the document changed.
bool corregirLista(rapidjson::Document& doc, const char* clave, const char* bandera,
                   std::unordered_map<std::string, std::size_t> nombres, const std::vector<std::string>& origenes) {
    auto& a = doc.GetAllocator();
    std::vector<Value*> propias, delHost;
    auto it = doc.FindMember(clave);
    if (it != doc.MemberEnd()) {
        if (!it->value.IsArray()) documentoMalo(std::string(clave) + " no es una lista");
        std::size_t lugar = 0;
        for (Value& e : it->value.GetArray()) {
            const std::string& guardadaEn = lugar < origenes.size() ? origenes[lugar] : std::string(clave);
            ++lugar;
            rapidjson::Document registro;
            if (!e.IsString() || !leerJson(std::string_view(e.GetString(), e.GetStringLength()), registro).bien() ||
                !registro.IsObject()) {
                propias.push_back(&e);   // unreadable: the loader passes it over and it is kept aside
                continue;
            }
            auto b = registro.FindMember(bandera);
            if (b == registro.MemberEnd()) documentoMalo(std::string(clave) + ": falta " + bandera);
            if (!verdaderoJson(b->value)) {
                propias.push_back(&e);
                continue;
            }
            auto n = registro.FindMember("nombre");
            if (n == registro.MemberEnd()) documentoMalo(std::string(clave) + ": falta nombre");
            if (!n->value.IsString()) continue;
            const std::string nombre(n->value.GetString(), n->value.GetStringLength());
            auto quedan = nombres.find(nombre);
            if (quedan != nombres.end() && quedan->second > 0) {
                --quedan->second;
                delHost.push_back(&e);
            } else if (quedan != nombres.end()) {
                anfitrion::registro(anfitrion::Nivel::aviso, "Se descarta una copia de '" + nombre + "' guardada en '" +
                                                                 guardadaEn + "': el proyecto no tiene más con ese nombre");
            }
        }
    }
    bool igual = it != doc.MemberEnd() && propias.size() + delHost.size() == it->value.Size();
    rapidjson::SizeType lugar = 0;
    for (auto* grupo : {&propias, &delHost})
        for (const Value* e : *grupo) igual = igual && e == &it->value[lugar++];
    if (igual) return false;
    Value nueva(rapidjson::kArrayType);
    nueva.Reserve(static_cast<rapidjson::SizeType>(propias.size() + delHost.size()), a);
    for (auto* grupo : {&propias, &delHost})
        for (Value* e : *grupo) nueva.PushBack(e->Move(), a);
    if (it != doc.MemberEnd()) it->value = nueva;
    else doc.AddMember(Value(clave, a), nueva, a);
    return true;
}

// The list each entry of a stored list was stored in, by place, for the lists that records were moved into
// or out of (reunirEnLista); a list it does not name holds only what was stored in it.
using Origenes = std::map<std::string, std::vector<std::string>, std::less<>>;

// Moves the records of `clase` stored in the audit's other lists into its list `clave`, after its own: the
// loader attaches each to that list through its relation, so the correction must see them there. `origenes`
// follows the moves. Answers whether any was moved.
bool reunirEnLista(rapidjson::Document& doc, const char* clave, const orm::Clase& clase, Origenes& origenes) {
    auto& a = doc.GetAllocator();
    auto esDeLaClase = [&](const Value& e) {
        if (!e.IsString()) return false;
        const std::string_view texto(e.GetString(), e.GetStringLength());
        // A record's text that holds neither its class's name nor an escape cannot name that class: it is
        // not read (a list of other records is the common case, and reading every one costs the opening).
        if (texto.find(clase.nombre()) == std::string_view::npos && texto.find('\\') == std::string_view::npos)
            return false;
        rapidjson::Document registro;
        if (!leerJson(texto, registro).bien() || !registro.IsObject()) return false;
        auto miembro = [&registro](const char* k) {   // empty when absent or not a text
            auto it = registro.FindMember(k);
            return it != registro.MemberEnd() && it->value.IsString()
                       ? std::string_view(it->value.GetString(), it->value.GetStringLength())
                       : std::string_view();
        };
        return miembro("className") == clase.nombre() && miembro("classModuleName") == clase.modulo();
    };
    // Where the entries of a list were stored, by place: as `origenes` has it, or the list itself.
    auto origenesDe = [&origenes](std::string_view lista, std::size_t cuantas) {
        auto o = origenes.find(lista);
        return o != origenes.end() ? o->second : std::vector<std::string>(cuantas, std::string(lista));
    };
    Value llegados(rapidjson::kArrayType);
    std::vector<std::string> deDonde;  // where each of `llegados` was stored
    std::vector<bool> deLaClase;
    for (auto& m : doc.GetObject()) {
        const std::string_view lista(m.name.GetString(), m.name.GetStringLength());
        if (!m.value.IsArray() || lista == clave) continue;
        deLaClase.clear();
        for (const Value& e : m.value.GetArray()) deLaClase.push_back(esDeLaClase(e));
        if (std::find(deLaClase.begin(), deLaClase.end(), true) == deLaClase.end()) continue;
        const std::vector<std::string> antes = origenesDe(lista, m.value.Size());
        std::vector<std::string> siguen;
        Value quedan(rapidjson::kArrayType);
        for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i) {
            (deLaClase[i] ? llegados : quedan).PushBack(m.value[i].Move(), a);
            (deLaClase[i] ? deDonde : siguen).push_back(antes[i]);
        }
        m.value = quedan;
        origenes.insert_or_assign(std::string(lista), std::move(siguen));
    }
    if (llegados.Empty()) return false;
    auto it = doc.FindMember(clave);
    if (it == doc.MemberEnd()) {
        doc.AddMember(Value(clave, a), llegados, a);
        origenes.insert_or_assign(clave, std::move(deDonde));
        return true;
    }
    if (!it->value.IsArray()) documentoMalo(std::string(clave) + " no es una lista");
    std::vector<std::string> todas = origenesDe(clave, it->value.Size());
    todas.insert(todas.end(), deDonde.begin(), deDonde.end());
    origenes.insert_or_assign(clave, std::move(todas));
    for (Value& e : llegados.GetArray()) it->value.PushBack(e.Move(), a);
    return true;
}

// The corrected document as the text the loader reads. Numbers read from a text they do not hold (NaN,
// Infinity, too large for a double, whole numbers beyond 64 bits, ...) are written with that text, so that
// what the loader keeps keeps its digits.
std::string aTexto(const rapidjson::Document& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteNanAndInfFlag>
        writer(buffer);
    Tarvo::librerias::lecturaJson::escribir(doc, writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A stored text that could not be read stays in the host project under a record of its own
// ("Tarvo.ilegible", "Tarvo.ilegible.2", ...), so the next export, which replaces the audit's record, does
// not lose it; a text already kept is not kept twice, but each copy of a text in the audit has a record of
// its own: `usados` holds the names this opening has kept a text under. The name it is kept under.
std::string apartar(const std::shared_ptr<puente::Proyecto>& host, const orm::TextoCompartido& informacion,
                    std::set<std::string>& usados) {
    const std::string base = tablasBase::fabricante() + ".ilegible";
    std::string nombre = base;
    for (int i = 2;; ++i) {
        auto existente = puente::InformacionExtra::meta().objects().filter({{"proyecto", Valor(host)}, {"nombre", nombre}});
        if (existente->empty()) break;
        if (existente->front()->get("informacion") == Valor(informacion) && usados.insert(nombre).second)
            return nombre;  // already kept
        nombre = base + "." + std::to_string(i);
    }
    puente::InformacionExtra::crear(nombre, informacion)->set("proyecto", Valor(host));
    usados.insert(nombre);
    return nombre;
}

std::string utf8(const wxString& s) { return s.utf8_string(); }

// A list for a box, each line after a line break and `vineta`: as many lines as a screen holds, each cut to
// a line's width (acortarLinea, keeping whole what starts at the last `finFijo`), then how many more there
// are. The log takes the whole list.
constexpr std::size_t kLineasAviso = 15, kAnchoLineaAviso = 80;

wxString listaAcotada(const std::vector<std::string>& lineas, const char* vineta, const char* finFijo = nullptr) {
    wxString texto;
    for (std::size_t i = 0; i < lineas.size() && i < kLineasAviso; ++i)
        texto += "\n" + wxString(vineta) + wxString::FromUTF8(acortarLinea(lineas[i], kAnchoLineaAviso, finFijo));
    if (lineas.size() > kLineasAviso)
        texto += "\n" + wxString::Format(_("… y %d más."), static_cast<int>(lineas.size() - kLineasAviso));
    return texto;
}

// What an opening kept aside, told to the user in one box once the audit is open.
struct Apartados {
    std::string auditoria;                 // the whole stored audit, kept under this name
    std::vector<std::string> registros;    // one line per record kept aside
    std::set<std::string> nombres;         // the names of the records kept aside

    void avisar() const {
        if (auditoria.empty() && registros.empty()) return;
        std::string texto;
        if (!auditoria.empty())
            texto = utf8(wxString::Format(_("La auditoría guardada no se ha podido leer y se abre sin ella. Se conserva "
                                            "aparte en el proyecto como «%s»: no elimine ese registro si quiere recuperarla."),
                                          wxString::FromUTF8(auditoria)));
        if (!registros.empty()) {
            if (!texto.empty()) texto += "\n\n";
            texto += utf8(wxString::Format(_n("%d registro de la auditoría no se ha podido leer y se conserva aparte.",
                                              "%d registros de la auditoría no se han podido leer y se conservan aparte.",
                                              static_cast<unsigned>(registros.size())),
                                           static_cast<int>(registros.size())));
            texto += utf8(listaAcotada(registros, "- "));
            texto += "\n\n" + utf8(_("Revise esas partes de la auditoría y vuelva a introducir lo que falte; lo que se "
                                       "conserva aparte se sigue guardando con el proyecto."));
        }
        librerias::avisos::mostrarAviso(texto, utf8(_("Aviso")), wxOK | wxICON_WARNING);
    }
};

// A stored record of the audit that could not be read, kept aside, logged and noted for the user.
void apartarRegistro(const std::shared_ptr<puente::Proyecto>& host, Apartados& apartados,
                     const orm::TextoCompartido& informacion, const std::string& cual, const std::string& motivo) {
    const std::string nombre = apartar(host, informacion, apartados.nombres);
    anfitrion::registro(anfitrion::Nivel::aviso,
                        "No se ha podido leer " + cual + " de la auditoría; se conserva aparte como '" + nombre + "'", motivo);
    apartados.registros.push_back(utf8(wxString::Format(_("%s: se conserva como «%s»"), wxString::FromUTF8(cual),
                                                        wxString::FromUTF8(nombre))));
}

// The opening up to the host import: registers emptied, a new project linked to the host project.
void abrirSinAuditoria() {
    Proyecto::resetearTodasLasClases();
    models::ProyectoInterfazVadro::resetTodosObjetos();
    vg.proyecto = orm::crear<Proyecto>();
    vg.proyecto->importarDeInterfazDeVadro();
}

// The records of the host project named as the audit's, in register order.
std::shared_ptr<orm::ListaModelos> registrosAuditoria(const std::shared_ptr<puente::Proyecto>& host) {
    return models::InformacionExtraInterfazVadro::meta().objects().filter(
        {{"proyecto", Valor(host)}, {"nombre", tablasBase::fabricante()}});
}

// A record as the log names it: its class, and its name when it has one.
std::string nombreRegistro(const orm::Model& registro) {
    const Valor nombre = registro.tiene("nombre") ? registro.get("nombre") : Valor();
    return registro.clase().nombre() + (nombre.esTexto() && !nombre.comoTexto().empty() ? " '" + nombre.comoTexto() + "'" : "");
}

// The text of the record's "informacion", shared with the record.
orm::TextoCompartido informacionDe(const orm::Model& registro) {
    const Valor v = registro.get("informacion");
    return v.esTexto() ? v.comoTextoCompartido() : std::make_shared<const std::string>(orm::textoDe(v));
}

// Why a folder could not be made, in the user's words (the system's own text goes to the log).
wxString motivoCarpeta(const std::error_code& ec) {
    switch (ec.value()) {
        case EACCES:
        case EPERM: return _("no hay permiso para escribir en la carpeta del proyecto");
        case EROFS: return _("el disco de la carpeta del proyecto es de solo lectura");
        case EEXIST:
        case ENOTDIR: return _("ya hay un archivo con ese nombre");
        case ENOSPC: return _("no queda espacio en el disco");
        default: return _("el sistema no lo ha permitido");
    }
}

// The folder beside the project where the audit keeps its photos. A project never saved has no file to
// put it beside. A file or a link that holds the folder's name takes nothing from the audit, which keeps
// its pictures in its records: the folder is not made and the reason is answered, for a warning.
std::optional<std::string> crearCarpetaImagenes() {
    if (auto host = vg.proyecto->proyectoInterfazVadro();
        host && host->tieneAtributo("rutaArchivo") && !host->get("rutaArchivo").esTexto())
        throw std::runtime_error(utf8(_("El proyecto todavía no se ha guardado. Guárdelo primero y abra después la "
                                        "auditoría: sus imágenes se guardan en una carpeta junto al archivo del proyecto.")));
    const std::string ruta = vg.proyecto->rutaImagenes();
    if (ruta.empty()) throw std::runtime_error("No se puede crear la carpeta de imágenes: la ruta está vacía");
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(ruta), ec)) return std::nullopt;
    std::filesystem::create_directories(std::filesystem::path(ruta), ec);
    if (!ec) return std::nullopt;
    const bool nombreOcupado = ec.value() == EEXIST || ec.value() == ENOTDIR;
    anfitrion::registro(nombreOcupado ? anfitrion::Nivel::aviso : anfitrion::Nivel::error,
                        "No se puede crear la carpeta de imágenes " + ruta, ec.message());
    const std::string texto = utf8(wxString::Format(_("No se puede crear la carpeta de imágenes junto al proyecto, en %s: %s."),
                                                    wxString::FromUTF8(ruta), motivoCarpeta(ec)));
    if (nombreOcupado) return texto;
    throw std::runtime_error(texto);
}

// After the host project was saved under a new name: the host project's path read again, and the images
// folder of the new name made when missing, as the opening makes it. The audit keeps its pictures in its
// records, so nothing is copied and the old folder stays as it is.
void seguirRutaProyecto() {
    auto host = vg.proyecto->proyectoInterfazVadro();
    if (!host) return;
    host->importarRutaArchivoDeAplicacionVadro();
    if (auto aviso = crearCarpetaImagenes()) throw std::runtime_error(*aviso);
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
        try {
            vg.proyecto->exportarAInterfazVadro();
        } catch (const orm::ErrorNoGuardable& e) {
            // The user is told the field by its label and the record by its name; the rest is for the log.
            anfitrion::registro(anfitrion::Nivel::error, "No se puede guardar la auditoría", anfitrion::descripcionExcepcion(e));
            const wxString etiqueta = wxString::FromUTF8(e.etiqueta);
            const wxString texto =
                e.registro.empty()
                    ? wxString::Format(_("El dato «%s» de un registro de la auditoría no tiene un valor que se pueda "
                                         "guardar: su cálculo no ha dado un número finito. Revise los datos de los que "
                                         "se obtiene y vuelva a guardar."),
                                       etiqueta)
                    : wxString::Format(_("El dato «%s» de «%s» no tiene un valor que se pueda guardar: su cálculo no ha "
                                         "dado un número finito. Revise los datos de los que se obtiene y vuelva a "
                                         "guardar."),
                                       etiqueta, wxString::FromUTF8(e.registro));
            throw std::runtime_error(utf8(texto));
        }
    };
    entradas.proyectoGuardadoComo = [] {
        if (vg.proyecto) seguirRutaProyecto();
    };
    anfitrion::registrarArranque(std::move(entradas));
    return true;
}();

// The audit's records that the summary's listings count without a number they take from them, named once
// when the audit opens: every one in one log line, and in one box a bounded list of them.
void avisarRegistrosSinNumero() {
    const std::vector<std::string> lineas = vg.proyecto->registrosSinNumero();
    if (lineas.empty()) return;
    constexpr const char* kSinNumero =
        N_("Estos registros de la auditoría no tienen un dato que usa el resumen; los listados los cuentan sin "
           "aportación donde les falta:");
    std::string todas;
    for (const std::string& l : lineas) {
        if (!todas.empty()) todas += '\n';
        todas += l;
    }
    const std::string_view mensaje(kSinNumero);
    anfitrion::registro(anfitrion::Nivel::aviso, std::string(mensaje.substr(0, mensaje.size() - 1)), todas);
    // Each line is "«name»: field": the field stays whole, the name gives way in its middle.
    librerias::avisos::mostrarAviso(utf8(_(kSinNumero) + listaAcotada(lineas, "", "»: ")), utf8(_("Aviso")),
                                    wxOK | wxCENTRE);
}

// The project as its save would write it once the audit is exported must open again: when it would pass
// the bound the host opens a project within, or hold a text longer than the save writes, the audit does not
// open. Its records are let go and the registers emptied, with no project in the shared state; the host
// project stays as it was, unmodified.
void comprobarQueSePuedeGuardar() {
    const auto host = vg.proyecto->proyectoInterfazVadro();
    if (!host) return;
    const orm::Model::LargoJson largo = vg.proyecto->largoJson();
    const std::optional<RechazoAlAbrir> rechazo =
        rechazoAlAbrir(host->tamanoGuardado(tablasBase::fabricante(), largo.escapado), largo.largo);
    if (!rechazo) return;
    vg.proyecto.reset();
    Proyecto::resetearTodasLasClases();
    models::ProyectoInterfazVadro::resetTodosObjetos();
    anfitrion::registro(anfitrion::Nivel::aviso, rechazo->registro);
    throw std::runtime_error(rechazo->mensaje);
}

}  // namespace

std::optional<RechazoAlAbrir> rechazoAlAbrir(const puente::Proyecto::TamanoGuardado& t, std::size_t largoTexto) {
    // An audit exported since the project's file was read or saved is the auditor's own work, which may be what
    // grew past the bound: it opens, so that it can be reduced, and the save says whether it fits.
    if (t.sinGuardar) return std::nullopt;
    auto megabytes = [](std::size_t bytes) { return wxString::FromUTF8(librerias::numeros::textoMegabytes(bytes)); };
    if (largoTexto > t.textoMaximo)
        return RechazoAlAbrir{"La auditoría no se abre: su texto ocuparía " + std::to_string(largoTexto) +
                                  " bytes, más de los " + std::to_string(t.textoMaximo) + " que se pueden guardar",
                              utf8(wxString::Format(_("La auditoría no se puede abrir: su texto ocuparía %s, más de los "
                                                      "%s que puede tener un texto de un proyecto. El proyecto no ha "
                                                      "cambiado y se puede seguir guardando."),
                                                    megabytes(largoTexto), megabytes(t.textoMaximo)))};
    if (t.tamano > t.maximo)
        return RechazoAlAbrir{"La auditoría no se abre: con ella el proyecto ocuparía " + std::to_string(t.tamano) +
                                  " bytes al guardarlo, más del máximo de " + std::to_string(t.maximo) +
                                  " que se puede abrir",
                              utf8(wxString::Format(_("La auditoría no se puede abrir: con ella, el proyecto ocuparía %s "
                                                      "al guardarlo, más de los %s que puede ocupar un proyecto. El "
                                                      "proyecto no ha cambiado y se puede seguir guardando."),
                                                    megabytes(t.tamano), megabytes(t.maximo)))};
    return std::nullopt;
}

void inicializarProyecto() {
    controlesBase::letraFormularios::registrarLetras();  // before the host builds the pages
    models::declararModelos();
    puente::declararModelos();
    abrirSinAuditoria();
    if (auto aviso = crearCarpetaImagenes()) librerias::avisos::mostrarAviso(*aviso, utf8(_("Aviso")), wxOK | wxICON_WARNING);
    getDiccInformacionExtra();
    if (esPrimerUso()) {
        vg.proyecto->importarInstalacionesDeInterfazDeVadro();
        vg.proyecto->importarMejorasDeInterfazVadro();
    } else {
        vg.proyecto->actualizarInstalacionesDeInterfazDeVadro();
        vg.proyecto->actualizarMejorasDeInterfazVadro();
    }
    comprobarQueSePuedeGuardar();
    avisarRegistrosSinNumero();
}

namespace {
// Steps after the load: the host measures linked to their sets again, the older vocabularies mapped.
void relinkarYCorregir(const puente::Proyecto& host) {
    for (const auto& medida : vg.proyecto->listaDe<models::MedidaMejora>("medidasMejora")) {
        const Valor deVadro = medida->get("esMedidaVadro");
        if (!(deVadro.esNumero() && deVadro.numero() != 0.0)) continue;
        const orm::Lista conjuntos = host.getLista("conjuntos");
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
}  // namespace

void getDiccInformacionExtra() {
    auto host = vg.proyecto->proyectoInterfazVadro();
    if (!host || !host->tieneAtributo("informacionExtra") || host->get("informacionExtra").esNada()) return;
    auto registros = registrosAuditoria(host);
    if (registros->empty()) return;

    Apartados apartados;
    std::vector<orm::ElementoOmitido> omitidos;
    std::vector<orm::CampoNoFinito> vaciados;
    bool cargando = false;
    try {
        // A corrected tree is let go before the load, which reads its text; a tree the correction did not
        // change is loaded as it was read.
        const Valor v = registros->front()->get("informacion");
        if (!v.esTexto()) throw orm::ErrorTipo("la información guardada no es un texto");
        const std::string_view texto = Tarvo::librerias::lecturaJson::sinMarcaDeOrden(v.comoTexto());
        auto documento = std::make_unique<rapidjson::Document>();
        if (auto leido = leerJson(texto, *documento); !leido.bien())
            throw std::invalid_argument("JSON no válido: " + leido.descripcion(opcionesLectura()) + " (posición " +
                                        std::to_string(leido.posicion) + ")");
        bool cambiado = false;
        corrigeDiccionario(*documento, &cambiado);
        cargando = true;
        if (!cambiado) {
            omitidos = vg.proyecto->loadDesdeJson(texto, *documento, &vaciados);
        } else {
            const std::string corregido = aTexto(*documento);
            documento.reset();
            omitidos = vg.proyecto->loadDesdeJson(corregido, &vaciados);
        }
    } catch (const std::exception& e) {
        if (cargando) {
            // A load that failed half-way leaves records behind: the opening starts again without the audit.
            abrirSinAuditoria();
            host = vg.proyecto->proyectoInterfazVadro();
            registros = registrosAuditoria(host);
        }
        apartados.auditoria = apartar(host, informacionDe(*registros->front()), apartados.nombres);
        anfitrion::registro(anfitrion::Nivel::aviso,
                            "La auditoría guardada no se puede leer; se abre sin ella y se conserva como '" + apartados.auditoria +
                                "'. Consérvelo si quiere recuperarla.",
                            anfitrion::descripcionExcepcion(e));
        omitidos.clear();
        vaciados.clear();
    }
    // Only the first record of the audit's name is the audit; a further one would make every export fail.
    for (std::size_t i = 1; i < registros->size(); ++i) {
        const auto& otro = (*registros)[i];
        apartarRegistro(host, apartados, informacionDe(*otro), "otro registro '" + tablasBase::fabricante() + "'",
                        "solo se lee el primero");
        otro->delete_();
    }
    for (const orm::ElementoOmitido& o : omitidos)
        apartarRegistro(host, apartados, std::make_shared<const std::string>(o.texto),
                        "el elemento " + std::to_string(o.posicion + 1) + " de '" + o.lista + "'", o.motivo);
    for (const orm::CampoNoFinito& v : vaciados)
        anfitrion::registro(anfitrion::Nivel::aviso,
                            "El número guardado en '" + v.campo + "' de " + nombreRegistro(*v.registro) +
                                " es demasiado grande y se lee vacío");
    vg.proyecto->numerosDemasiadoGrandes = std::move(vaciados);
    if (apartados.auditoria.empty()) relinkarYCorregir(*host);
    apartados.avisar();
}

std::string acortarLinea(const std::string& lineaUtf8, std::size_t ancho, const char* finFijo) {
    const wxString linea = wxString::FromUTF8(lineaUtf8);
    if (linea.length() <= ancho) return lineaUtf8;
    const std::size_t corte = finFijo ? linea.rfind(wxString::FromUTF8(finFijo)) : wxString::npos;
    const wxString cuerpo = corte == wxString::npos ? linea : linea.Left(corte);
    const wxString fin = corte == wxString::npos ? wxString() : linea.Mid(corte);
    const std::size_t sitio = std::max(ancho > fin.length() ? ancho - fin.length() : 0, kMinimoAcortado);
    if (cuerpo.length() <= sitio) return lineaUtf8;
    const std::size_t quedan = sitio - 1;  // one for "…"
    return utf8(cuerpo.Left((quedan + 1) / 2) + wxString::FromUTF8("…") + cuerpo.Right(quedan / 2) + fin);
}

rapidjson::Document& corrigeDiccionario(rapidjson::Document& diccionario, bool* cambiado) {
    if (!diccionario.IsObject()) documentoMalo("no es un mapa");
    auto host = vg.proyecto->proyectoInterfazVadro();
    if (!host) throw orm::ErrorAtributo("'NoneType' object has no attribute 'instalaciones'");
    Origenes origenes;
    bool c = reunirEnLista(diccionario, "instalacionesTermicas", models::InstalacionTermica::meta(), origenes);
    c |= reunirEnLista(diccionario, "medidasMejora", models::MedidaMejora::meta(), origenes);
    c |= corregirLista(diccionario, "instalacionesTermicas", "existeEnVadro", nombresHost(*host, "instalaciones"),
                       origenes["instalacionesTermicas"]);
    c |= corregirLista(diccionario, "medidasMejora", "esMedidaVadro", nombresHost(*host, "conjuntos"),
                       origenes["medidasMejora"]);
    if (cambiado) *cambiado = c;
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
