#include "plataforma/vadro/documento.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/rotulosIdioma.h"

namespace vadro {

namespace fs = std::filesystem;
namespace numeros = Tarvo::librerias::numeros;
using rapidjson::Value;

namespace {

namespace lj = Tarvo::librerias::lecturaJson;

constexpr unsigned kBanderas = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

const Value& vacia() {
    static const Value lista(rapidjson::kArrayType);
    return lista;
}

// The user's sentences of a refused open or save, in the interface's language; the technical account (the
// parser's text, the system's error) stays in the exception's text, for the log.
using Tarvo::rotulosIdioma::N_;
using Tarvo::rotulosIdioma::rotuloAnfitrion;

std::string utf8(const wxString& s) { return s.utf8_string(); }
wxString ww(const std::string& s) { return wxString::FromUTF8(s); }

// Where a text stops being valid JSON, in words.
wxString motivoJson(const lj::ResultadoLectura& r, const lj::OpcionesLectura& opciones) {
    if (r.profundidadExcedida)
        return wxString::Format(rotuloAnfitrion("los datos se anidan en más de %s niveles"),
                                ww(std::to_string(opciones.profundidadMaxima)));
    switch (r.codigo) {
        case rapidjson::kParseErrorDocumentEmpty: return rotuloAnfitrion("el archivo está vacío");
        case rapidjson::kParseErrorDocumentRootNotSingular:
            return rotuloAnfitrion("tras el final de los datos sigue más texto");
        case rapidjson::kParseErrorValueInvalid: return rotuloAnfitrion("hay un valor que no es válido");
        case rapidjson::kParseErrorObjectMissName: return rotuloAnfitrion("falta el nombre entre comillas de un dato");
        case rapidjson::kParseErrorObjectMissColon: return rotuloAnfitrion("faltan los dos puntos tras el nombre de un dato");
        case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket:
            return rotuloAnfitrion("falta una coma o la llave «}» que cierra un grupo de datos");
        case rapidjson::kParseErrorArrayMissCommaOrSquareBracket:
            return rotuloAnfitrion("falta una coma o el corchete «]» que cierra una lista");
        case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex:
        case rapidjson::kParseErrorStringUnicodeSurrogateInvalid:
        case rapidjson::kParseErrorStringEscapeInvalid:
            return rotuloAnfitrion("un texto lleva una secuencia de escape «\\» que no es válida");
        case rapidjson::kParseErrorStringMissQuotationMark: return rotuloAnfitrion("un texto no tiene comillas de cierre");
        case rapidjson::kParseErrorStringInvalidEncoding: return rotuloAnfitrion("hay caracteres que no están en UTF-8");
        case rapidjson::kParseErrorNumberTooBig: return rotuloAnfitrion("hay un número demasiado grande");
        case rapidjson::kParseErrorNumberMissFraction:
        case rapidjson::kParseErrorNumberMissExponent: return rotuloAnfitrion("hay un número incompleto");
        default: return rotuloAnfitrion("el texto no sigue la sintaxis de JSON");
    }
}

std::string mensajeJsonNoValido(const std::string& origen, std::size_t linea, std::size_t columna, const wxString& motivo) {
    return utf8(wxString::Format(
        rotuloAnfitrion("El archivo «%s» no se puede abrir: su texto deja de ser JSON válido en la línea %s, columna %s "
                        "(%s). Compruebe que es un proyecto de VADRO3 y que no se ha dañado; si tiene una copia "
                        "anterior, ábrala."),
        ww(origen), ww(std::to_string(linea)), ww(std::to_string(columna)), motivo));
}

std::string mensajeNoEsProyecto(const std::string& origen, const std::string& que) {
    return utf8(wxString::Format(rotuloAnfitrion("El archivo «%s» no es un proyecto de VADRO3 válido (%s). Corrija ese "
                                                 "dato en el archivo o abra una copia anterior del proyecto."),
                                 ww(origen), ww(que)));
}

std::string mensajeDemasiadoGrande(const std::string& origen, std::uintmax_t tam, std::size_t maximo) {
    return utf8(wxString::Format(rotuloAnfitrion("El archivo «%s» ocupa %s, más de los %s que puede ocupar un "
                                                 "proyecto. Compruebe que ha elegido el archivo del proyecto."),
                                 ww(origen), ww(numeros::textoMegabytes(tam)), ww(numeros::textoMegabytes(maximo))));
}

// The length of the longest text of the tree, keys included.
std::size_t textoMasLargo(const Value& raiz) {
    std::size_t maximo = 0;
    std::vector<const Value*> pendientes{&raiz};
    while (!pendientes.empty()) {
        const Value& v = *pendientes.back();
        pendientes.pop_back();
        if (v.IsString()) maximo = std::max<std::size_t>(maximo, v.GetStringLength());
        else if (v.IsArray())
            for (const Value& e : v.GetArray()) pendientes.push_back(&e);
        else if (v.IsObject())
            for (const auto& m : v.GetObject()) {
                maximo = std::max<std::size_t>(maximo, m.name.GetStringLength());
                pendientes.push_back(&m.value);
            }
    }
    return maximo;
}

std::string mensajeTextoDemasiadoLargo(const std::string& origen, std::size_t largo, std::size_t maximo) {
    return utf8(wxString::Format(rotuloAnfitrion("El archivo «%s» no se puede abrir: tiene un texto de %s, más de los "
                                                 "%s que puede tener un texto de un proyecto, y no se podría guardar. "
                                                 "Compruebe que ha elegido el archivo del proyecto o abra una copia "
                                                 "anterior."),
                                 ww(origen), ww(numeros::textoMegabytes(largo)), ww(numeros::textoMegabytes(maximo))));
}

// A file that the system did not let this process read.
std::string mensajeLectura(const std::string& ruta, int error) {
    const char* formato;
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            formato = N_("El archivo «%s» no existe: puede que se haya movido, renombrado o borrado. Elíjalo de nuevo.");
            break;
        case EACCES:
        case EPERM:
            formato = N_("No hay permiso para leer el archivo «%s». Pida permiso de lectura o abra una copia que sea suya.");
            break;
        case EISDIR: formato = N_("«%s» es una carpeta, no un archivo de proyecto. Elija el archivo del proyecto."); break;
        default:
            formato = N_("El sistema no ha dejado leer el archivo «%s». Compruebe que el disco está disponible y vuelva "
                      "a intentarlo.");
    }
    return utf8(wxString::Format(rotuloAnfitrion(formato), ww(ruta)));
}

// A save that the system refused; the target, if it existed, is as it was. `ruta` is the file the save
// would have replaced (the end of a chain of links), so the folder named is the one that stopped it.
std::string mensajeGuardado(const std::string& ruta, int error) {
    const char* formato;
    switch (error) {
        case EACCES:
        case EPERM:
            formato = N_("No hay permiso para escribir en la carpeta de «%s» y el proyecto no se ha guardado. Guárdelo "
                      "en otra carpeta con «Guardar como…».");
            break;
        case EROFS:
            formato = N_("La carpeta de «%s» está en un disco de solo lectura y el proyecto no se ha guardado. Guárdelo "
                      "en otro disco con «Guardar como…».");
            break;
        case ENOSPC:
        case EDQUOT:
            formato = N_("No queda espacio en el disco para guardar «%s» y el proyecto no se ha guardado. Libere "
                      "espacio o guárdelo en otro disco con «Guardar como…».");
            break;
        case ENOENT:
        case ENOTDIR:
            formato = N_("La carpeta de «%s» no existe y el proyecto no se ha guardado. Elija una carpeta que exista "
                      "con «Guardar como…».");
            break;
        case ELOOP:
            formato = N_("La ruta «%s» pasa por enlaces simbólicos que forman un círculo o encadenan demasiados "
                      "enlaces, y el proyecto no se ha guardado. Guárdelo en otro lugar con «Guardar como…».");
            break;
        default:
            formato = N_("El sistema no ha dejado guardar «%s» y el proyecto no se ha guardado. Compruebe el disco y "
                      "vuelva a intentarlo, o guárdelo en otro lugar con «Guardar como…».");
    }
    return utf8(wxString::Format(rotuloAnfitrion(formato), ww(ruta)));
}

// Shape checks: each failure names the JSON path of what is wrong.
class Comprobador {
public:
    [[noreturn]] static void fallo(const std::string& ruta, const std::string& que) {
        throw ErrorDocumento(ruta + ": " + que);
    }

    static std::string hijo(const std::string& ruta, const char* clave) { return ruta.empty() ? clave : ruta + "." + clave; }
    static std::string elemento(const std::string& ruta, rapidjson::SizeType i) { return ruta + "[" + std::to_string(i) + "]"; }

    // No object of the tree repeats a key; the first repeated key in the text is named with its object's path.
    static void sinDuplicados(const Value& raiz) {
        if (const auto r = lj::claveRepetida(raiz))
            fallo(r->ruta.empty() ? std::string("(raíz)") : r->ruta, "clave \"" + std::string(r->clave()) + "\" repetida");
    }

    static const Value& objeto(const Value& padre, const char* clave, const std::string& ruta) {
        auto it = padre.FindMember(clave);
        if (it == padre.MemberEnd()) fallo(ruta, std::string("falta la clave \"") + clave + "\"");
        if (!it->value.IsObject()) fallo(hijo(ruta, clave), "se esperaba un objeto");
        return it->value;
    }

    static const Value* opcional(const Value& padre, const char* clave) {
        auto it = padre.FindMember(clave);
        return it == padre.MemberEnd() ? nullptr : &it->value;
    }

    enum class Tipo { texto, numero, booleano, objeto, lista };

    static bool es(const Value& v, Tipo t) {
        switch (t) {
            case Tipo::texto: return v.IsString();
            case Tipo::numero: return v.IsNumber();
            case Tipo::booleano: return v.IsBool();
            case Tipo::objeto: return v.IsObject();
            case Tipo::lista: return v.IsArray();
        }
        return false;
    }

    static const char* nombre(Tipo t) {
        switch (t) {
            case Tipo::texto: return "un texto";
            case Tipo::numero: return "un número";
            case Tipo::booleano: return "true o false";
            case Tipo::objeto: return "un objeto";
            case Tipo::lista: return "una lista";
        }
        return "";
    }

    // Required (`obligatoria`) or optional key of a given kind; `admiteNulo` accepts null too.
    static void clave(const Value& padre, const char* c, Tipo t, const std::string& ruta, bool obligatoria,
                      bool admiteNulo = false) {
        const Value* v = opcional(padre, c);
        if (!v) {
            if (obligatoria) fallo(ruta, std::string("falta la clave \"") + c + "\"");
            return;
        }
        if (v->IsNull() && admiteNulo) return;
        if (!es(*v, t)) fallo(hijo(ruta, c), std::string("se esperaba ") + nombre(t) + (admiteNulo ? " o null" : ""));
    }

    static void listaDeObjetos(const Value& padre, const char* c, const std::string& ruta) {
        clave(padre, c, Tipo::lista, ruta, false);
        if (const Value* v = opcional(padre, c))
            for (rapidjson::SizeType i = 0; i < v->Size(); ++i)
                if (!(*v)[i].IsObject()) fallo(elemento(hijo(ruta, c), i), "se esperaba un objeto");
    }

    static void proyecto(const Value& p, const std::string& ruta) {
        clave(p, "nombre", Tipo::texto, ruta, true);
        clave(p, "programa", Tipo::texto, ruta, true);
        clave(p, "superficie", Tipo::numero, ruta, true);
        clave(p, "perfilDeUso", Tipo::texto, ruta, false, true);
        for (const char* c : {"casoValido", "estaEnCanarias"}) clave(p, c, Tipo::booleano, ruta, false);
        for (const char* c : {"HE1", "provincia", "localidad"}) clave(p, c, Tipo::texto, ruta, false);
        clave(p, "datosAdministrativos", Tipo::objeto, ruta, false);
        clave(p, "datosIntermediario", Tipo::objeto, ruta, false, true);
    }

    // The numbers the bridge computes with, by list.
    static std::vector<const char*> numericas(const char* lista) {
        std::string l(lista);
        if (l == "cerramientos") return {"superficie", "U"};
        if (l == "huecos") return {"superficie", "Uhueco"};
        if (l == "puentesTermicos") return {"longitud", "fi"};
        return {};
    }

    static void entradaCompleta(const Value& e, const std::string& ruta, bool conClase, const char* lista) {
        if (conClase) clave(e, "clase", Tipo::texto, ruta, true);
        clave(e, "nombre", Tipo::texto, ruta, true);
        for (const char* n : numericas(lista)) clave(e, n, Tipo::numero, ruta, true);
        // Every installation has its kind; the audit tells them apart by it.
        if (std::string_view(lista) == "instalaciones") {
            const Value& nombre = e["nombre"];
            if (!opcional(e, "tipoInstalacion"))
                fallo(ruta, "falta la clave \"tipoInstalacion\" de la instalación \"" +
                                std::string(nombre.GetString(), nombre.GetStringLength()) + "\"");
            clave(e, "tipoInstalacion", Tipo::texto, ruta, true);
        }
    }

    static void listaBase(const Value& padre, const char* c, const std::string& ruta, bool conClase) {
        listaDeObjetos(padre, c, ruta);
        if (const Value* v = opcional(padre, c))
            for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
                std::string r = elemento(hijo(ruta, c), i);
                if ((*v)[i].HasMember("igualQue") || (*v)[i].HasMember("basadaEn"))
                    fallo(r, "\"igualQue\" y \"basadaEn\" solo caben en un conjunto");
                entradaCompleta((*v)[i], r, conClase, c);
            }
    }

    // The text names of a list's entries (views into the document).
    using Nombres = std::unordered_set<std::string_view>;
    static Nombres nombrados(const Value& lista) {
        Nombres r;
        for (auto& e : lista.GetArray())
            if (auto it = e.FindMember("nombre"); it != e.MemberEnd() && it->value.IsString())
                r.emplace(it->value.GetString(), it->value.GetStringLength());
        return r;
    }

    // A set's list: full entries or references to an existing base entry (the base's names, built once
    // for all the sets).
    static void listaConjunto(const Value& padre, const char* c, const Nombres& nombresBase, const std::string& ruta,
                              bool conClase) {
        listaDeObjetos(padre, c, ruta);
        const Value* v = opcional(padre, c);
        if (!v) return;
        for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
            const Value& e = (*v)[i];
            std::string r = elemento(hijo(ruta, c), i);
            const Value* igual = opcional(e, "igualQue");
            const Value* basada = opcional(e, "basadaEn");
            if (igual && basada) fallo(r, "\"igualQue\" y \"basadaEn\" no pueden ir juntos");
            if (igual && e.MemberCount() != 1) fallo(r, "una entrada \"igualQue\" no lleva más claves");
            if (const Value* ref = igual ? igual : basada) {
                const char* k = igual ? "igualQue" : "basadaEn";
                if (!ref->IsString()) fallo(hijo(r, k), "se esperaba un texto");
                if (!nombresBase.count(std::string_view(ref->GetString(), ref->GetStringLength())))
                    fallo(hijo(r, k), std::string("no hay en el caso base ningún elemento llamado \"") +
                                          ref->GetString() + "\"");
                if (basada) {
                    clave(e, "nombre", Tipo::texto, r, false);
                    for (const char* n : numericas(c)) clave(e, n, Tipo::numero, r, false);
                }
            } else {
                entradaCompleta(e, r, conClase, c);
            }
        }
    }

    static void resultados(const Value& padre, const std::string& ruta) {
        clave(padre, "resultados", Tipo::objeto, ruta, false);
        const Value* r = opcional(padre, "resultados");
        if (!r) return;
        std::string rr = hijo(ruta, "resultados");
        for (auto& m : r->GetObject()) {
            std::string n(m.name.GetString());
            if (n == "diccNombresCombustibles") {
                if (!m.value.IsObject()) fallo(hijo(rr, n.c_str()), "se esperaba un objeto");
                for (auto& c : m.value.GetObject())
                    if (!c.value.IsString()) fallo(hijo(hijo(rr, n.c_str()), c.name.GetString()), "se esperaba un texto");
            } else if (!m.value.IsNumber()) {
                fallo(hijo(rr, n.c_str()), "se esperaba un número");
            }
        }
    }

    static constexpr const char* kListasEnvolvente[] = {"cerramientos", "huecos", "puentesTermicos"};

    // The base case's envelope (`base` null) or a set's, against the names of the base's three lists.
    static void envolvente(const Value& padre, const std::array<Nombres, 3>* base, const std::string& ruta) {
        clave(padre, "envolvente", Tipo::objeto, ruta, false);
        const Value* env = opcional(padre, "envolvente");
        if (!env) return;
        std::string re = hijo(ruta, "envolvente");
        for (std::size_t i = 0; i < 3; ++i) {
            if (base) listaConjunto(*env, kListasEnvolvente[i], (*base)[i], re, false);
            else listaBase(*env, kListasEnvolvente[i], re, false);
        }
    }

    static void documento(const Value& raiz) {
        if (!raiz.IsObject()) fallo("(raíz)", "se esperaba un objeto");
        const Value* formato = opcional(raiz, "formato");
        if (!formato) fallo("(raíz)", "falta la clave \"formato\": no es un proyecto .vadro");
        if (!formato->IsString() || std::string(formato->GetString()) != kFormatoDocumento)
            fallo("formato", std::string("formato desconocido; se esperaba \"") + kFormatoDocumento + "\"");
        const Value* version = opcional(raiz, "version");
        if (!version) fallo("(raíz)", "falta la clave \"version\"");
        if (!version->IsInt()) fallo("version", "se esperaba un número entero");
        if (version->GetInt() != kVersionDocumento)
            fallo("version", "versión " + std::to_string(version->GetInt()) +
                                 " no admitida: este programa lee la versión " + std::to_string(kVersionDocumento));
        sinDuplicados(raiz);
        proyecto(objeto(raiz, "proyecto", "(raíz)"), "proyecto");
        envolvente(raiz, nullptr, "");
        listaBase(raiz, "instalaciones", "", true);
        resultados(raiz, "");
        clave(raiz, "preciosEnergia", Tipo::objeto, "", false);
        if (const Value* p = opcional(raiz, "preciosEnergia"))
            for (auto& m : p->GetObject())
                if (!m.value.IsNumber() && !m.value.IsNull())
                    fallo(hijo("preciosEnergia", m.name.GetString()), "se esperaba un número o null");
        clave(raiz, "calculoMensual", Tipo::objeto, "", false);
        const Value& instBase = opcional(raiz, "instalaciones") ? raiz["instalaciones"] : vacia();
        const Value* envBase = opcional(raiz, "envolvente");
        const Nombres nombresInstalaciones = nombrados(instBase);
        std::array<Nombres, 3> nombresEnvolvente;
        for (std::size_t i = 0; i < 3; ++i) nombresEnvolvente[i] = nombrados(listaEnvolvente(envBase, kListasEnvolvente[i]));
        listaDeObjetos(raiz, "conjuntos", "");
        if (const Value* cs = opcional(raiz, "conjuntos"))
            for (rapidjson::SizeType i = 0; i < cs->Size(); ++i) {
                const Value& c = (*cs)[i];
                std::string r = elemento("conjuntos", i);
                clave(c, "nombre", Tipo::texto, r, true);
                for (const char* k : {"clase", "caracteristicas", "otrosDatos"}) clave(c, k, Tipo::texto, r, false);
                clave(c, "ahorroEconomicoRealAnual", Tipo::numero, r, false, true);
                listaDeObjetos(c, "medidas", r);
                if (const Value* ms = opcional(c, "medidas"))
                    for (rapidjson::SizeType j = 0; j < ms->Size(); ++j)
                        clave((*ms)[j], "clase", Tipo::texto, elemento(hijo(r, "medidas"), j), true);
                listaConjunto(c, "instalaciones", nombresInstalaciones, r, true);
                envolvente(c, &nombresEnvolvente, r);
                resultados(c, r);
                if (const Value* pm = opcional(c, "proyectoMejorado"); pm && !pm->IsNull())
                    fallo(hijo(r, "proyectoMejorado"), "solo admite null (sin proyecto mejorado)");
            }
        if (const Value* ie = opcional(raiz, "informacionExtra"); ie && !ie->IsNull()) {
            if (!ie->IsArray()) fallo("informacionExtra", "se esperaba una lista o null");
            for (rapidjson::SizeType i = 0; i < ie->Size(); ++i) {
                std::string r = elemento("informacionExtra", i);
                if (!(*ie)[i].IsObject()) fallo(r, "se esperaba un objeto");
                clave((*ie)[i], "nombre", Tipo::texto, r, true);
                clave((*ie)[i], "informacion", Tipo::texto, r, true);
            }
        }
    }
};

void anadir(Value& objeto, const char* clave, Value valor, rapidjson::Document::AllocatorType& a) {
    objeto.AddMember(Value(clave, a), valor, a);
}

}  // namespace

const Value& listaEnvolvente(const Value* envolvente, const char* clave) {
    if (!envolvente) return vacia();
    auto it = envolvente->FindMember(clave);
    return it == envolvente->MemberEnd() ? vacia() : it->value;
}

Documento Documento::nuevo() {
    Documento d;
    auto& a = d.dom_.GetAllocator();
    d.dom_.SetObject();
    anadir(d.dom_, "formato", Value(kFormatoDocumento, a), a);
    anadir(d.dom_, "version", Value(kVersionDocumento), a);
    Value p(rapidjson::kObjectType);
    anadir(p, "nombre", Value("Proyecto nuevo", a), a);
    anadir(p, "programa", Value("Residencial", a), a);
    anadir(p, "superficie", Value(0.0), a);
    anadir(d.dom_, "proyecto", std::move(p), a);
    anadir(d.dom_, "instalaciones", Value(rapidjson::kArrayType), a);
    anadir(d.dom_, "conjuntos", Value(rapidjson::kArrayType), a);
    anadir(d.dom_, "informacionExtra", Value(rapidjson::kNullType), a);
    return d;
}

Documento Documento::desdeTexto(const std::string& textoLeido, const std::string& origen, const LimitesLectura& limites) {
    const std::string_view texto = lj::sinMarcaDeOrden(textoLeido);  // lines and columns are counted after the mark
    if (texto.size() > limites.tamanoMaximo)
        throw ErrorDocumento(origen + ": el archivo ocupa " + numeros::textoMegabytes(texto.size()) +
                                 ", más del máximo de " + numeros::textoMegabytes(limites.tamanoMaximo),
                             mensajeDemasiadoGrande(origen, texto.size(), limites.tamanoMaximo));
    Documento d;
    const lj::OpcionesLectura opciones{limites.profundidadMaxima, false};
    const lj::ResultadoLectura r = lj::leerTexto<kBanderas>(texto, d.dom_, opciones);
    if (!r.bien()) {
        std::size_t offset = std::min(r.posicion, texto.size());
        std::size_t linea = 1, columna = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            if (texto[i] == '\n') { ++linea; columna = 1; }
            else if ((static_cast<unsigned char>(texto[i]) & 0xC0) != 0x80) ++columna;
        }
        const std::string mensaje = mensajeJsonNoValido(origen, linea, columna, motivoJson(r, opciones));
        if (r.profundidadExcedida) throw ErrorDocumento(origen + ": " + r.descripcion(opciones), mensaje);
        throw ErrorDocumento(origen + ": JSON no válido en la línea " + std::to_string(linea) + ", columna " +
                                 std::to_string(columna) + ": " + r.descripcion(opciones),
                             mensaje);
    }
    d.comprobarLeido(origen, texto.size(), limites);
    return d;
}

void Documento::comprobarLeido(const std::string& origen, std::size_t leidos, const LimitesLectura& limites) const {
    try {
        comprobar();
    } catch (const ErrorDocumento& e) {
        throw ErrorDocumento(origen + ": " + e.what(), mensajeNoEsProyecto(origen, e.what()));
    }
    // A text takes at least its length in the file (an escape is never shorter than what it stands for).
    if (leidos <= limites.textoMaximo) return;
    if (const std::size_t largo = textoMasLargo(dom_); largo > limites.textoMaximo)
        throw ErrorDocumento(origen + ": tiene un texto de " + std::to_string(largo) + " bytes, más de los " +
                                 std::to_string(limites.textoMaximo) + " que se pueden guardar",
                             mensajeTextoDemasiadoLargo(origen, largo, limites.textoMaximo));
}

namespace {

// A file as RapidJSON's input stream, read a piece at a time, so that its text is never held whole. A
// leading UTF-8 byte-order mark is skipped, and offsets count from after it, as for a text. Past `maximo`
// bytes it ends, as at the end of the file, and says so. A failed read ends it too, and is kept (its errno).
class FlujoArchivo {
public:
    using Ch = char;
    FlujoArchivo(std::FILE* f, std::size_t maximo) : f_(f), maximo_(maximo) {
        static constexpr char kMarca[] = "\xEF\xBB\xBF";
        if (llenar() && fin_ - actual_ >= 3 && std::memcmp(actual_, kMarca, 3) == 0) {
            actual_ += 3;
            inicio_ = 3;
            maximo_ += 3;
        }
    }
    // The reader calls these for every byte: the buffer's bytes are given inline, the refill is not.
    Ch Peek() { return actual_ != fin_ ? *actual_ : siguienteBufer(); }
    Ch Take() {
        if (actual_ != fin_) return *actual_++;
        const Ch c = siguienteBufer();
        if (actual_ != fin_) ++actual_;
        return c;
    }
    std::size_t Tell() const { return anteriores_ + static_cast<std::size_t>(actual_ - bufer_.data()) - inicio_; }
    // Whether the file was read to its end within the bound, with no read error.
    bool completo() const { return !excedido_ && error_ == 0; }
    int error() const { return error_; }

    // An input stream only.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    [[gnu::noinline]] Ch siguienteBufer() { return llenar() ? *actual_ : '\0'; }
    bool llenar() {
        anteriores_ += static_cast<std::size_t>(fin_ - bufer_.data());
        actual_ = fin_ = bufer_.data();
        if (excedido_ || error_) return false;
        errno = 0;
        std::size_t n = std::fread(bufer_.data(), 1, bufer_.size(), f_);
        if (n < bufer_.size() && std::ferror(f_)) error_ = errno ? errno : EIO;
        if (n > maximo_ - std::min(maximo_, anteriores_)) {
            n = maximo_ - std::min(maximo_, anteriores_);
            excedido_ = true;
        }
        fin_ = actual_ + n;
        return n > 0;
    }
    std::FILE* f_;
    std::size_t maximo_;
    std::array<char, 1 << 16> bufer_{};
    const char* actual_ = bufer_.data();
    const char* fin_ = bufer_.data();
    std::size_t anteriores_ = 0;  // bytes of the pieces before the current one
    std::size_t inicio_ = 0;      // the mark's bytes
    bool excedido_ = false;
    int error_ = 0;
};

struct CerrarArchivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

Documento Documento::leer(const std::string& ruta, const LimitesLectura& limites) {
    std::error_code ec;
    auto tam = fs::file_size(ruta, ec);
    if (ec) throw ErrorDocumento(ruta + ": no se puede leer (" + ec.message() + ")", mensajeLectura(ruta, ec.value()));
    if (tam > limites.tamanoMaximo)
        throw ErrorDocumento(ruta + ": el archivo ocupa " + numeros::textoMegabytes(tam) + ", más del máximo de " +
                                 numeros::textoMegabytes(limites.tamanoMaximo),
                             mensajeDemasiadoGrande(ruta, tam, limites.tamanoMaximo));
    const auto noSePuedeAbrir = [&ruta](int error) {
        return ErrorDocumento(ruta + ": no se puede abrir (" + std::strerror(error) + ")", mensajeLectura(ruta, error));
    };
    {
        // Built from the file as it is read, each number that keeps its text given it there. A read that
        // ends any other way than well (an error to place in the text, a number RapidJSON refuses, a file
        // grown past the bound) is read again from the whole text below, which tells it as every text is told.
        const std::unique_ptr<std::FILE, CerrarArchivo> archivo(std::fopen(ruta.c_str(), "rb"));
        if (!archivo) throw noSePuedeAbrir(errno);
        Documento d;
        FlujoArchivo flujo(archivo.get(), limites.tamanoMaximo);
        const lj::ResultadoLectura r =
            lj::leerDocumento<kBanderas>(flujo, d.dom_, lj::OpcionesLectura{limites.profundidadMaxima, false});
        if (r.bien() && flujo.completo()) {
            d.comprobarLeido(ruta, flujo.Tell(), limites);
            d.rutaArchivo_ = fs::absolute(ruta, ec).lexically_normal().string();
            return d;
        }
    }
    std::ifstream f(ruta, std::ios::binary);
    if (!f) throw noSePuedeAbrir(errno);
    // Read straight into a text of the file's size: a stream's buffer and its copy would hold it twice more.
    // What the file gained since its size was taken is read too; the reader bounds the whole.
    std::string contenido(static_cast<std::size_t>(tam), '\0');
    f.read(contenido.data(), static_cast<std::streamsize>(contenido.size()));
    contenido.resize(static_cast<std::size_t>(f.gcount()));
    if (f && f.peek() != std::char_traits<char>::eof())
        contenido.append(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    Documento d = desdeTexto(contenido, ruta, limites);
    d.rutaArchivo_ = fs::absolute(ruta, ec).lexically_normal().string();
    return d;
}

void Documento::comprobar() const { Comprobador::documento(dom_); }

namespace {

// The start of this process (near enough: when the stand-in's document library was loaded, at start-up).
const fs::file_time_type kInicioProceso = fs::file_time_type::clock::now();

// The tree's texts must all fit the writers: the refusal comes before anything is written.
void comprobarTextos(const Value& raiz) {
    if (const std::size_t largo = textoMasLargo(raiz); largo > Documento::kTextoMaximoEscribible)
        throw ErrorDocumento("el proyecto tiene un texto de " + std::to_string(largo) + " bytes, más de los " +
                             std::to_string(Documento::kTextoMaximoEscribible) + " que se pueden escribir");
}

// Writes the tree and (with `salto`) a final line break into a RapidJSON output stream, indented by two spaces
// or on one line.
template <class Flujo>
void escribirJson(const Value& raiz, Flujo& flujo, bool sangrado, bool salto = true) {
    bool bien;
    if (sangrado) {
        rapidjson::PrettyWriter<Flujo> escritor(flujo);
        escritor.SetIndent(' ', 2);
        bien = lj::escribir(raiz, escritor);
    } else {
        rapidjson::Writer<Flujo> escritor(flujo);
        bien = lj::escribir(raiz, escritor);
    }
    if (!bien) throw ErrorDocumento("el proyecto tiene un valor que no se puede escribir en JSON");
    if (salto) flujo.Put('\n');
    flujo.Flush();
}

// A name mkstemp made from `.<nombre>.XXXXXX`: the six characters are letters or digits.
bool esTemporalDe(const std::string& candidato, const std::string& nombre) {
    const std::string prefijo = "." + nombre + ".";
    if (candidato.size() != prefijo.size() + 6 || candidato.compare(0, prefijo.size(), prefijo) != 0) return false;
    return std::all_of(candidato.begin() + static_cast<std::ptrdiff_t>(prefijo.size()), candidato.end(),
                       [](unsigned char c) { return std::isalnum(c); });
}

// Saving never replaces a file this process could not write in place. The effective ids decide, as open()
// would (faccessat with AT_EACCESS); root passes that check for any file, so a file whose mode grants
// write permission to nobody counts as read-only too: it was protected on purpose, and a rename over it
// would undo that silently. On a read-only disk the disk is what stops the save, and the box says so.
void comprobarEscribible(const std::string& ruta, const std::string& archivo, const struct stat& previo) {
    const bool protegido = (previo.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    const bool escribible = ::faccessat(AT_FDCWD, archivo.c_str(), W_OK, AT_EACCESS) == 0;
    if (!escribible && errno == EROFS)
        throw ErrorDocumento(ruta + ": no se ha podido guardar (" + std::strerror(EROFS) + ")", mensajeGuardado(archivo, EROFS));
    if (protegido || !escribible)
        throw ErrorDocumento(ruta + ": el archivo es de solo lectura y no se ha tocado; quite la protección "
                                    "contra escritura o guarde el proyecto con otro nombre");
}

bool escribirTodo(int fd, const char* p, std::size_t quedan) {
    while (quedan > 0) {
        ssize_t n = ::write(fd, p, quedan);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        quedan -= static_cast<std::size_t>(n);
    }
    return true;
}

// A RapidJSON output stream into a file, through a buffer, counting the bytes it is given. Past `maximo` it
// writes nothing more: it goes on counting, or, when `cortar`, throws Excedido. A failed write is kept
// (its errno) and nothing more is written either.
struct Excedido {};

class FlujoEscritura {
public:
    using Ch = char;
    FlujoEscritura(int fd, std::size_t maximo, bool cortar) : fd_(fd), maximo_(maximo), cortar_(cortar) {}
    void Put(char c) {
        if (lleno_ == kTamano) Flush();
        buffer_[lleno_++] = c;
    }
    void Flush() {
        contados_ += lleno_;
        if (contados_ > maximo_ && cortar_) throw Excedido{};
        if (contados_ <= maximo_ && !error_ && !escribirTodo(fd_, buffer_.get(), lleno_)) error_ = errno;
        lleno_ = 0;
    }
    std::size_t contados() const { return contados_ + lleno_; }
    int error() const { return error_; }

private:
    static constexpr std::size_t kTamano = std::size_t{1} << 16;
    int fd_;
    std::size_t maximo_;
    bool cortar_;
    std::unique_ptr<char[]> buffer_{new char[kTamano]};
    std::size_t lleno_ = 0;
    std::size_t contados_ = 0;
    int error_ = 0;
};

// The rename itself reaches the disk with the folder's entry.
void sincronizarCarpeta(const fs::path& carpeta) {
    int fd = ::open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file a save replaces: the end of the chain of symbolic links that `ruta` names (a relative link is
// read from its own folder), so that the link stays and the project it points to gets the new content.
fs::path archivoDestino(const std::string& ruta) {
    fs::path destino(ruta);
    for (int enlaces = 0;; ++enlaces) {
        std::error_code ec;
        if (!fs::is_symlink(destino, ec)) return destino;
        if (enlaces == 40)
            throw ErrorDocumento(ruta + ": no se ha podido guardar (" + std::strerror(ELOOP) + ")", mensajeGuardado(ruta, ELOOP));
        fs::path siguiente = fs::read_symlink(destino, ec);
        if (ec)
            throw ErrorDocumento(ruta + ": no se ha podido guardar (" + ec.message() + ")", mensajeGuardado(ruta, ec.value()));
        destino = siguiente.is_absolute() ? siguiente : destino.parent_path() / siguiente;
    }
}

}  // namespace

std::string conExtensionProyecto(std::string ruta) {
    if (fs::path(ruta).extension().empty()) ruta += ".vadro";
    return ruta;
}

void limpiarTemporales(const std::string& ruta) {
    fs::path destino(ruta);
    fs::path carpeta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
    const std::string nombre = destino.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(carpeta, ec), fin; !ec && it != fin; it.increment(ec)) {
        const std::string candidato = it->path().filename().string();
        if (!esTemporalDe(candidato, nombre)) continue;
        std::error_code e;
        if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
        auto cuando = fs::last_write_time(it->path(), e);
        if (!e && cuando < kInicioProceso) fs::remove(it->path(), e);
    }
}

std::size_t Documento::largoComoTextoJson(std::string_view texto) { return lj::largoComoCadena(texto); }

// The tree is written but for informacionExtra, and the records with empty texts, whose lengths are then
// put in their place.
std::size_t Documento::tamanoEnUnaLinea(const std::vector<std::pair<std::size_t, std::size_t>>& informacionExtra) const {
    lj::SalidaQueCuenta flujo;
    rapidjson::Writer<lj::SalidaQueCuenta> w(flujo);
    std::size_t textos = 0;
    bool bien = w.StartObject();
    for (const auto& m : dom_.GetObject())
        if (m.name != "informacionExtra")
            bien = bien && w.Key(m.name.GetString(), m.name.GetStringLength(), true) && lj::escribir(m.value, w);
    bien = bien && w.Key("informacionExtra") && w.StartArray();
    for (const auto& [nombre, informacion] : informacionExtra) {
        bien = bien && w.StartObject() && w.Key("nombre") && w.String("") && w.Key("informacion") && w.String("") &&
               w.EndObject();
        textos += nombre + informacion - 2 * largoComoTextoJson("");
    }
    bien = bien && w.EndArray() && w.EndObject();
    if (!bien) throw ErrorDocumento("el proyecto tiene un valor que no se puede escribir en JSON");
    return flujo.contados + textos;
}

std::string Documento::texto() const {
    comprobarTextos(dom_);
    std::string texto;
    lj::SalidaATexto flujo{&texto};
    escribirJson(dom_, flujo, true);
    return texto;
}

namespace {

[[noreturn]] void falloGuardado(const std::string& ruta, const std::string& archivo, int error) {
    throw ErrorDocumento(ruta + ": no se ha podido guardar (" + std::strerror(error) + ")", mensajeGuardado(archivo, error));
}

// Writes the tree into the empty file `fd`: indented while that fits within `maximo`, on one line otherwise;
// beyond that it refuses. The size written.
std::size_t escribirProyecto(const Value& raiz, int fd, std::size_t maximo, const std::string& ruta,
                             const std::string& archivo) {
    try {
        FlujoEscritura sangrado(fd, maximo, true);
        escribirJson(raiz, sangrado, true);
        if (sangrado.error()) falloGuardado(ruta, archivo, sangrado.error());
        return sangrado.contados();
    } catch (const Excedido&) {
    }
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) falloGuardado(ruta, archivo, errno);
    FlujoEscritura compacto(fd, maximo, false);
    escribirJson(raiz, compacto, false, false);
    // The line break that ends the text goes where it fits: a text that fills the bound is whole without it,
    // as a file of that size read without one was.
    if (compacto.contados() < maximo) {
        compacto.Put('\n');
        compacto.Flush();
    }
    if (compacto.contados() > maximo)
        throw ErrorDocumento(ruta + ": el proyecto ocuparía " + numeros::textoMegabytes(compacto.contados()) +
                             ", más del máximo de " + numeros::textoMegabytes(maximo) +
                             " que se puede abrir; no se ha guardado");
    if (compacto.error()) falloGuardado(ruta, archivo, compacto.error());
    return compacto.contados();
}

// What was written reads back: the file, read from the disk through the reader without building a tree (its
// grammar, encoding, nesting and numbers; the shape and the keys were checked on the tree it was written
// from). Only a file the reader does not take as it stands, which it then refuses or takes through a
// number's own text, is read whole by the opening's reader, which gives the refusal its words.
void comprobarEscrito(int fd, std::size_t tamano, const std::string& ruta, const std::string& archivo,
                      const LimitesLectura& limites) {
    const int copia = ::dup(fd);
    const std::unique_ptr<std::FILE, CerrarArchivo> leido(copia < 0 ? nullptr : ::fdopen(copia, "rb"));
    if (!leido) {
        const int error = errno;
        if (copia >= 0) ::close(copia);
        falloGuardado(ruta, archivo, error);
    }
    if (std::fseek(leido.get(), 0, SEEK_SET) != 0) falloGuardado(ruta, archivo, errno);
    FlujoArchivo flujo(leido.get(), limites.tamanoMaximo);
    rapidjson::BaseReaderHandler<> nada;
    const lj::ResultadoLectura r = lj::leerSax<kBanderas>(flujo, nada, {limites.profundidadMaxima, false});
    if (flujo.error()) falloGuardado(ruta, archivo, flujo.error());
    if (r.bien()) return;
    std::string contenido(tamano, '\0');
    if (const ssize_t n = ::pread(fd, contenido.data(), tamano, 0); n != static_cast<ssize_t>(tamano))
        falloGuardado(ruta, archivo, n < 0 ? errno : EIO);
    Documento::desdeTexto(contenido, ruta, limites);
}

}  // namespace

void Documento::guardar(const std::string& ruta, const LimitesLectura& limites) const {
    try {
        comprobar();
    } catch (const ErrorDocumento& e) {
        throw ErrorDocumento(ruta + ": " + e.what(), mensajeNoEsProyecto(ruta, e.what()));
    }
    comprobarTextos(dom_);
    const fs::path destino = archivoDestino(ruta);
    const std::string archivo = destino.string();
    fs::path carpeta = destino.has_parent_path() ? destino.parent_path() : fs::path(".");
    struct stat previo {};
    const bool existe = ::stat(archivo.c_str(), &previo) == 0;
    if (existe) comprobarEscribible(ruta, archivo, previo);
    limpiarTemporales(archivo);
    std::string plantilla = (carpeta / ("." + destino.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(plantilla.data());
    if (fd < 0) {
        const int error = errno;
        throw ErrorDocumento(ruta + ": no se puede crear el archivo temporal (" + std::strerror(error) + ")",
                             mensajeGuardado(archivo, error));
    }
    // The temporary file is created private; the saved project keeps the owner (where this process may
    // set it) and the permissions it had, or gets the usual ones for a new file.
    mode_t modo;
    if (existe) {
        // Another owner takes a privileged process; the group, a member of it. Failing both, the file
        // gets this process's ids, as any new file would.
        if (::fchown(fd, previo.st_uid, previo.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), previo.st_gid) != 0) {
        }
        modo = previo.st_mode & 07777;
    } else {
        mode_t mascara = ::umask(0);
        ::umask(mascara);
        modo = 0666 & ~mascara;
    }
    ::fchmod(fd, modo);
    try {
        comprobarEscrito(fd, escribirProyecto(dom_, fd, limites.tamanoMaximo, ruta, archivo), ruta, archivo, limites);
    } catch (...) {
        ::close(fd);
        ::unlink(plantilla.c_str());
        throw;
    }
    bool bien = ::fsync(fd) == 0;
    int errorEscritura = errno;
    bien = (::close(fd) == 0) && bien;
    if (!bien || std::rename(plantilla.c_str(), archivo.c_str()) != 0) {
        int e = bien ? errno : errorEscritura;
        ::unlink(plantilla.c_str());
        falloGuardado(ruta, archivo, e);
    }
    sincronizarCarpeta(carpeta);
}

const Value& Documento::proyecto() const { return dom_["proyecto"]; }

const Value& Documento::instalaciones() const {
    auto it = dom_.FindMember("instalaciones");
    return it == dom_.MemberEnd() ? vacia() : it->value;
}

const Value& Documento::conjuntos() const {
    auto it = dom_.FindMember("conjuntos");
    return it == dom_.MemberEnd() ? vacia() : it->value;
}

const Value* Documento::envolvente() const {
    auto it = dom_.FindMember("envolvente");
    return it == dom_.MemberEnd() ? nullptr : &it->value;
}

const Value* Documento::calculoMensual() const {
    auto it = dom_.FindMember("calculoMensual");
    return it == dom_.MemberEnd() ? nullptr : &it->value;
}

const Value* Documento::informacionExtra() const {
    auto it = dom_.FindMember("informacionExtra");
    return it == dom_.MemberEnd() ? nullptr : &it->value;
}

// The records' texts stay as they were handed over, and their nodes are built in a pool of their own: the
// pool of the tree never frees a value, so records put there would keep every earlier audit text for as
// long as the document lives.
void Documento::reemplazarInformacionExtra(RegistrosInformacionExtra registros) {
    auto apartado = std::make_shared<Apartado>();
    apartado->textos = std::move(registros);
    rapidjson::Document& lista = apartado->nodos;
    auto& a = lista.GetAllocator();
    lista.SetArray().Reserve(static_cast<rapidjson::SizeType>(apartado->textos.size()), a);
    auto texto = [](const std::string& t) { return Value(rapidjson::StringRef(t.data(), t.size())); };
    for (const auto& [nombre, informacion] : apartado->textos) {
        Value r(rapidjson::kObjectType);
        r.AddMember("nombre", texto(nombre), a);
        r.AddMember("informacion", texto(*informacion), a);
        lista.PushBack(std::move(r), a);
    }
    ponerApartado("informacionExtra", std::move(apartado));
}

void Documento::ponerApartado(const char* clave, std::shared_ptr<Apartado> apartado) {
    auto it = dom_.FindMember(clave);
    if (it == dom_.MemberEnd()) {
        dom_.AddMember(Value(clave, dom_.GetAllocator()), Value(), dom_.GetAllocator());
        it = dom_.MemberEnd() - 1;
    }
    it->value = static_cast<Value&>(apartado->nodos);  // takes the nodes; they stay in the apartado's pool
    apartados_[clave] = std::move(apartado);           // the value it replaces goes with its own apartado
}

void Documento::copiarMiembroDe(const Documento& otro, const char* clave) {
    auto& a = dom_.GetAllocator();
    dom_.RemoveMember(clave);
    apartados_.erase(clave);
    const auto suyo = otro.dom_.FindMember(clave);
    if (suyo == otro.dom_.MemberEnd()) return;
    // A copy of the nodes; the texts they refer to outside any pool are shared with the other document.
    anadir(dom_, clave, lj::copiar(suyo->value, a), a);
    if (const auto propio = otro.apartados_.find(clave); propio != otro.apartados_.end()) apartados_.emplace(clave, propio->second);
}

std::size_t Documento::memoriaReservada() {
    std::size_t total = dom_.GetAllocator().Capacity();
    for (const auto& [clave, apartado] : apartados_) {
        total += apartado->nodos.GetAllocator().Capacity();
        for (const auto& [nombre, informacion] : apartado->textos) total += nombre.capacity() + informacion->capacity();
    }
    return total;
}

const Value* Documento::actuacionesCae() const {
    auto it = dom_.FindMember("actuacionesCae");
    return it == dom_.MemberEnd() ? nullptr : &it->value;
}

void Documento::reemplazarActuacionesCae(const Value& lista) {
    auto apartado = std::make_shared<Apartado>();
    Value copia = lj::copiar(lista, apartado->nodos.GetAllocator());
    static_cast<Value&>(apartado->nodos) = copia;
    ponerApartado("actuacionesCae", std::move(apartado));
}

void Documento::copiarActuacionesCaeDe(const Documento& otro) { copiarMiembroDe(otro, "actuacionesCae"); }

void Documento::copiarInformacionExtraDe(const Documento& otro) { copiarMiembroDe(otro, "informacionExtra"); }

IndiceBase::IndiceBase(const Value& lista) : lista_(&lista) {
    for (auto& e : lista.GetArray())
        if (auto it = e.FindMember("nombre"); it != e.MemberEnd() && it->value.IsString())
            porNombre_.emplace(std::string_view(it->value.GetString(), it->value.GetStringLength()), &e);
}

const Value* IndiceBase::buscar(const Value& nombre) const {
    if (nombre.IsString()) {
        auto it = porNombre_.find(std::string_view(nombre.GetString(), nombre.GetStringLength()));
        return it == porNombre_.end() ? nullptr : it->second;
    }
    for (auto& e : lista_->GetArray())
        if (e.HasMember("nombre") && e["nombre"] == nombre) return &e;
    return nullptr;
}

std::vector<EntradaResuelta> Documento::resolver(const Value* listaConjunto, const IndiceBase& base) {
    std::vector<EntradaResuelta> salida;
    if (!listaConjunto) {
        for (auto& e : base.lista().GetArray()) salida.push_back({&e, nullptr});
        return salida;
    }
    salida.reserve(listaConjunto->Size());
    for (auto& e : listaConjunto->GetArray()) {
        if (auto it = e.FindMember("igualQue"); it != e.MemberEnd()) salida.push_back({base.buscar(it->value), nullptr});
        else if (auto jt = e.FindMember("basadaEn"); jt != e.MemberEnd()) salida.push_back({base.buscar(jt->value), &e});
        else salida.push_back({nullptr, &e});
    }
    return salida;
}

}  // namespace vadro
