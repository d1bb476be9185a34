#include "Tarvo/librerias/puenteAnfitrion/caes/models.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <iostream>
#include <string_view>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Tarvo/librerias/numeros.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/auxiliares.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/controlIdentidad.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/enlaceRemoto.h"
#include "plataforma/puenteAnfitrion/models.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

namespace {

using orm::Valor;
namespace numeros = Tarvo::librerias::numeros;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
namespace identidad = Tarvo::librerias::puenteAnfitrion::caes::controlIdentidad;
namespace enlace = Tarvo::librerias::puenteAnfitrion::caes::enlaceRemoto;

// ---------------------------------------------------------------------------------------------
// The instant the module was loaded: the default of the action's two dates.

std::string instanteActual() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%d %H:%M:%S", &local);
    return texto;
}
const std::string kCargaInicio = instanteActual();
const std::string kCargaFin = instanteActual();

// ---------------------------------------------------------------------------------------------
// Reading host values by name.

// Truth as the host's flags count it: no value, false, zero, empty texts and containers are not set.
bool verdadero(const Valor& v) { return v.esVerdadero(); }

orm::RefObjeto obj(const Valor& v, std::string_view que) {
    if (!v.esObjeto()) throw orm::ErrorAtributo("'" + std::string(que) + "' no es un objeto (" + orm::textoDe(v) + ")");
    return v.comoObjeto();
}

std::vector<Valor> elementos(const Valor& v, std::string_view que) {
    if (v.esLista()) return *v.comoLista();
    if (v.esTupla()) return *v.comoTupla().elementos;
    throw orm::ErrorTipo("'" + std::string(que) + "' no es una secuencia");
}

std::pair<Valor, Valor> par(const Valor& v, std::string_view que) {
    auto e = elementos(v, que);
    if (e.size() != 2)
        throw orm::ErrorValor("'" + std::string(que) + "' debe tener exactamente dos elementos y tiene " +
                              std::to_string(e.size()));
    return {e[0], e[1]};
}

double numero(const orm::Objeto& o, std::string_view nombre) { return o.get(nombre).numero(); }

std::string nombreClaseDe(const orm::Objeto& o) {
    if (auto* v = dynamic_cast<const puente::ObjetoVadro*>(&o)) return v->nombreClase();
    return o.clase().nombre();
}

// ---------------------------------------------------------------------------------------------
// Texts.

// "{:.nf}": fixed decimals, correctly rounded on the binary value (exact halves to the even neighbour).
std::string fijo(double x, int decimales) {
    char texto[400];
    auto r = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, decimales);
    if (r.ec != std::errc()) return numeros::textoDecimal(x);
    return std::string(texto, r.ptr);
}

// Host names inside the justification mark-up.
std::string escapar(std::string_view t) {
    std::string r;
    r.reserve(t.size());
    for (char c : t) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else r += c;
    }
    return r;
}

// "{}" of a host value inside the mark-up: texts escaped, numbers in their display form.
std::string enMarcado(const Valor& v) { return v.esTexto() ? escapar(v.comoTexto()) : orm::textoDe(v); }

// Fills each "{}" of the template with the next value.
std::string rellenar(std::string_view plantilla, std::initializer_list<std::string> valores) {
    std::string r;
    auto it = valores.begin();
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] == '{' && i + 1 < plantilla.size() && plantilla[i + 1] == '}' && it != valores.end()) {
            r += *it++;
            ++i;
        } else {
            r += plantilla[i];
        }
    }
    return r;
}

std::size_t caracteres(std::string_view t) {
    std::size_t n = 0;
    for (unsigned char c : t)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

constexpr const char* kPartida = "<br/><font size='12'><strong>SITUACIÓN DE PARTIDA<br/></strong></font>";
constexpr const char* kTras = "<br/><br/><font size='12'><strong>TRAS LA ACTUACIÓN<br/></strong></font>";

// ---------------------------------------------------------------------------------------------
// JSON: values to the upload's texts, server replies to values.

using Escritor = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void escribir(Escritor& w, const Valor& v) {
    switch (v.tipo()) {
        case Valor::Tipo::Nada: w.Null(); return;
        case Valor::Tipo::Booleano: w.Bool(v.comoBool()); return;
        case Valor::Tipo::Entero: w.Int64(v.comoEntero()); return;
        case Valor::Tipo::Decimal:
            if (!std::isfinite(v.comoDecimal())) throw orm::ErrorValor("JSON no admite el número " + orm::textoDe(v));
            w.Double(v.comoDecimal());
            return;
        case Valor::Tipo::Texto: w.String(v.comoTexto().data(), static_cast<rapidjson::SizeType>(v.comoTexto().size())); return;
        case Valor::Tipo::Fecha: {
            std::string t = orm::textoDe(v);
            w.String(t.data(), static_cast<rapidjson::SizeType>(t.size()));
            return;
        }
        case Valor::Tipo::Lista:
        case Valor::Tipo::Tupla:
            w.StartArray();
            for (const Valor& e : elementos(v, "lista")) escribir(w, e);
            w.EndArray();
            return;
        case Valor::Tipo::Mapa:
            w.StartObject();
            for (const auto& [k, x] : *v.comoMapa()) {
                w.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
                escribir(w, x);
            }
            w.EndObject();
            return;
        default: throw orm::ErrorTipo("No se puede escribir en JSON: " + orm::textoDe(v));
    }
}

std::string json(const Valor& v) {
    rapidjson::StringBuffer b;
    Escritor w(b);
    w.SetIndent(' ', 4);
    escribir(w, v);
    return std::string(b.GetString(), b.GetSize());
}

Valor aValor(const rapidjson::Value& v) { return orm::valorDeJson(v); }

// ---------------------------------------------------------------------------------------------
// Arithmetic of the stored savings (numbers of either kind, and the refused sheet's texts).

Valor sumar(const Valor& a, const Valor& b) {
    if (!a.esNumero() || !b.esNumero()) throw orm::ErrorTipo("No se pueden sumar " + orm::textoDe(a) + " y " + orm::textoDe(b));
    if (!a.esDecimal() && !b.esDecimal()) return Valor(static_cast<long long>(a.numero()) + static_cast<long long>(b.numero()));
    return Valor(a.numero() + b.numero());
}

Valor multiplicar(const Valor& a, const Valor& b) {
    auto repetir = [](const std::string& t, const Valor& n) {
        std::string r;
        for (std::int64_t i = 0; i < n.comoEntero(); ++i) r += t;
        return Valor(r);
    };
    if (a.esTexto() && b.esEntero()) return repetir(a.comoTexto(), b);
    if (b.esTexto() && a.esEntero()) return repetir(b.comoTexto(), a);
    if (!a.esNumero() || !b.esNumero())
        throw orm::ErrorTipo("No se pueden multiplicar " + orm::textoDe(a) + " y " + orm::textoDe(b));
    if (!a.esDecimal() && !b.esDecimal()) return Valor(static_cast<long long>(a.numero()) * static_cast<long long>(b.numero()));
    return Valor(a.numero() * b.numero());
}

// ---------------------------------------------------------------------------------------------
// Declarations.

std::shared_ptr<orm::FloatField> decimal(const char* verbose, Valor porDefecto = Valor(0.0)) {
    return orm::FloatField::crear({{"verbose_name", verbose}, {"default", porDefecto}});
}

template <class T, class F>
orm::Operacion operacion(F f) { return orm::operacionDe<T>(std::move(f)); }

template <class T, class F>
std::function<Valor(const orm::Objeto&)> calculado(F f) { return orm::calculadoDe<T>(std::move(f)); }

// A sheet class with its own register, below `base`.
template <class T>
orm::Clase& declararFicha(const char* nombre, const orm::Clase& base) {
    return orm::Clase::declarar<T>(nombre, kModulo, &base).registro();
}

// ---------------------------------------------------------------------------------------------
// Identity numbers.

bool identificadorValido(const std::string& nif) {
    try {
        char primero = static_cast<char>(std::toupper(static_cast<unsigned char>(nif[0])));
        if (primero == 'X' || primero == 'Y' || primero == 'Z') return identidad::comprobacionLetraNIE(nif);
        if (primero >= '0' && primero <= '9')
            return identidad::comprobacionLetraDNI(caracteres(nif) == 8 ? "0" + nif : nif);
        return identidad::comprobacionCIF(nif);
    } catch (const std::exception&) {
        return false;
    }
}

// The check of a NIF/NIE/CIF of eight or nine characters; other lengths get the field's own checks. A check
// letter that does not match is an error even where the field's own checks find nothing.
std::vector<std::string> comprobarNif(orm::Model& m) {
    Valor v = m.get("nif");
    if (!v.esTexto() || (caracteres(v.comoTexto()) != 8 && caracteres(v.comoTexto()) != 9))
        return m.getListaErroresDeDescriptor("nif");
    if (identificadorValido(v.comoTexto())) return {};
    auto errores = m.getListaErroresDeDescriptor("nif");
    if (errores.empty()) errores.push_back("El campo no es válido");
    return errores;
}

// A representative may leave the number empty.
std::vector<std::string> comprobarNifRepresentante(orm::Model& m) {
    Valor v = m.get("nif");
    if (v.esNada() || (v.esTexto() && v.comoTexto().empty())) return {};
    return comprobarNif(m);
}

std::string textoParte(const Valor& v) {
    if (v.esNada()) return {};
    return v.esTexto() ? v.comoTexto() : orm::textoDe(v);
}

// A party's value, or the plain attribute it falls back on when the value is empty.
Valor conAlternativa(const orm::Model& m, const char* campo, const char* alternativa) {
    Valor v = m.get(campo);
    if (!verdadero(v) && m.tieneAtributo(alternativa)) return m.get(alternativa);
    return v;
}

Valor documentoDe(const orm::RefObjeto& o) { return o->llamar("get_dict_datos"); }

}  // namespace

// =============================================================================================
// Catalogue.

const std::vector<EntradaCatalogo>& catalogo() {
    static const std::vector<EntradaCatalogo> c = {
        {"Ficha_Res010_envolvente_reformaMas25", "RES010",
         "Rehabilitación de la envolvente térmica de edificios de viviendas con superficie afectada mayor del 25%", 50.0},
        {"Ficha_Res011_envolvente_reformaMas25", "RES011",
         "Rehabilitación de la envolvente térmica de edificios de viviendas con superficie afectada mayor del 25% (Canarias)", 50.0},
        {"Ficha_Res020_envolvente_reformaMenos25", "RES020",
         "Rehabilitación de la parte opaca de la envolvente térmica de edificios de viviendas con superficie afectada inferior "
         "o igual al 25% de la envolvente térmica final",
         50.0},
        {"Ficha_Res021_envolvente_reformaMenos25", "RES021",
         "Rehabilitación de la parte opaca de la envolvente térmica de edificios de viviendas con superficie afectada inferior "
         "o igual al 25% de la envolvente térmica final (Canarias)",
         50.0},
        {"Ficha_Res030_instalacion_solarTermica", "RES030",
         "Nueva implantación, sustitución o ampliación de instalación térmica en un edificio y piscina con tecnología solar "
         "térmica",
         15.0},
        {"Ficha_Res060_instalacion_bombaDeCalor", "RES060",
         "Sustitución de caldera de combustión por una bomba de         calor tipo aire-aire, aire-agua, agua-agua o combinadas",
         15.0},
        {"Ficha_Res070_envolvente_renovacionHuecos", "RES070", "Renovación o sustitución de ventanas en edificios de viviendas", 30.0},
        {"Ficha_Res071_envolvente_renovacionHuecos", "RES071 ",
         "Renovación o sustitución de ventanas en edificios de viviendas (Canarias)", 30.0},
        {"Ficha_Res080_envolvente_rehabilitacionProfunda", "RES080", "Rehabilitación profunda de un edificio de viviendas", 30.0},
        {"Ficha_Ter010_envolvente_reformaMas25", "TER010",
         "Rehabilitación de la envolvente térmica de edificios terciarios existentes con superficie afectada mayor del 25 %", 50.0},
        {"Ficha_Ter011_envolvente_reformaMas25", "TER011",
         "Rehabilitación de la envolvente térmica de edificios terciarios existentes con superficie afectada mayor del 25 % "
         "(Canarias)",
         50.0},
        {"Ficha_Ter020_envolvente_reformaMenos25", "TER020",
         "Rehabilitación de la parte opaca de la envolvente térmica de edificios terciarios con superficie afectada inferior "
         "o igual del 25 % de la envolvente térmica final",
         50.0},
        {"Ficha_Ter021_envolvente_reformaMenos25", "TER021",
         "Rehabilitación de la parte opaca de la envolvente térmica de edificios terciarios con superficie afectada inferior "
         "o igual del 25 % de la envolvente térmica final (Canarias)",
         50.0},
        {"Ficha_Ter030_instalacion_luminariasLED", "TER030",
         "Sustitución del sistema iluminación por sistema con fuentes luminosas y/o luminarias tipo LED", 10.0},
        {"Ficha_Ter060_envolvente_renovacionHuecos", "TER060",
         "Renovación o sustitución de ventanas en edificios terciarios existentes", 30.0},
        {"Ficha_Ter061_envolvente_renovacionHuecos", "TER061",
         "Renovación o sustitución de ventanas en edificios terciarios existentes (Canarias)", 30.0},
        {"Ficha_Ter080_envolvente_rehabilitacionProfunda", "TER080",
         "Rehabilitación profunda de un edificio existente del sector terciario.", 30.0},
        {"Ficha_Ter100_instalacion_bombaDeCalor", "TER100",
         "Sustitución de caldera de combustión existente por bomba de calor de accionamiento eléctrico.", 30.0},
    };
    return c;
}

// =============================================================================================
// Documents and the sheet base.

orm::Clase& Documento::meta() {
    static orm::Clase& c =
        orm::Clase::declarar<Documento>("Documento", kModulo)
            .registro()
            .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre del documento"}, {"required", true}}))
            .campo("tipo", orm::CharField::crear({{"verbose_name", "Tipo"}, {"required", true}}))
            .campo("seGenera", orm::BooleanField::crear({{"verbose_name", "¿se genera la ficha?"}, {"default", false}, {"required", true}}))
            .campo("seModifica", orm::BooleanField::crear({{"verbose_name", "¿tiene que ser firmado o editado?"},
                                                            {"default", false},
                                                            {"required", true}}))
            .campo("ficha", orm::ForeignKey::crear({{"model", Ficha::meta()}, {"related_name", "documentos"}}));
    return c;
}

std::shared_ptr<Documento> Documento::crear() { return orm::crear<Documento>(); }

namespace {
void anadirDocumento(Ficha& ficha, const char* nombre, bool seGenera, bool seModifica) {
    auto d = Documento::crear();
    d->set("nombre", nombre);
    d->set("tipo", "pdf");
    d->set("seGenera", seGenera);
    d->set("seModifica", seModifica);
    d->set("ficha", Valor(ficha.shared_from_this()));
}
}  // namespace

orm::Clase& Ficha::meta() {
    static orm::Clase& c =
        orm::Clase::declarar<Ficha>("Ficha", kModulo)
            .registro()
            .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre de la medida de mejora"}, {"required", true}}))
            .campo("codigo", orm::CharField::crear({{"verbose_name", "Código de la medida de mejora"}, {"required", true}}))
            .campo("actuacion", orm::ForeignKey::crear({{"model", Actuacion::meta()}, {"related_name", "fichas"}}))
            .campo("preciokWh", decimal("Precio kWh"))
            .campo("inversion", decimal("Inversión [€]"))
            .campo("ahorroEnergetico", decimal("Ahorro energético"))
            .campo("duracion", decimal("Duración en años de la medida", Valor(10.0)))
            .campo("version", orm::CharField::crear({{"verbose_name", "Versión con la que se realiza el cálculo"},
                                                     {"default", "0.0"},
                                                     {"required", true}}))
            .campo("Fp", decimal("Factor de ponderación", Valor(1.0)))
            .campo("avisoProcesado",
                   orm::CharField::crear({{"verbose_name", "Avisos que se producen durante el procesado de la ficha"}, {"default", ""}}))
            .campo("idEnServidor", decimal("Id con el que se ha creado en el servidor. Si no se ha creado da False", Valor()))
            .calculado("G", calculado<Ficha>([](const Ficha& f) { return f.G(); }))
            .calculado("ahorroEconomico", calculado<Ficha>([](const Ficha& f) { return f.ahorroEconomico(); }))
            .operacion("getDocumentacion", operacion<Ficha>([](Ficha& f) { f.getDocumentacion(); return Valor(); }))
            .operacion("get_parametros_calculo", operacion<Ficha>([](Ficha& f) { f.get_parametros_calculo(); return Valor(); }))
            .operacion("get_dict_datos", operacion<Ficha>([](Ficha& f) { return f.get_dict_datos(); }));
    return c;
}

void Ficha::iniciarFicha() {
    for (const auto& e : catalogo())
        if (clase().nombre() == e.clase) {
            set("codigo", e.codigo);
            set("nombre", e.nombre);
            set("duracion", e.duracion);
            break;
        }
    getDocumentacion();
}

void Ficha::getDocumentacion() {
    anadirDocumento(*this, "Declaración responsable", true, true);
    anadirDocumento(*this, "Convenio CAE", true, true);
    anadirDocumento(*this, "Ficha ahorros energéticos", true, false);
    anadirDocumento(*this, "Certificado de eficiencia energética_Estado final", true, true);
    anadirDocumento(*this, "Facturas justificativas de la inversión realizada", false, true);
    anadirDocumento(*this, "Informe fotográfico", false, true);
    anadirDocumento(*this, "Declaración responsable referida a la solicitud ayudas públicas", true, true);
}

Valor Ficha::get_dict_datos() { throw orm::ErrorAtributo("La ficha " + clase().nombre() + " no tiene documento propio"); }

orm::RefObjeto Ficha::conjunto() const {
    auto actuacion = obj(get("actuacion"), "actuacion");
    return obj(actuacion->get("conjunto"), "conjunto");
}

Valor Ficha::G() const {
    auto proyecto = obj(conjunto()->get("proyecto"), "proyecto");
    return Valor(auxiliares::coeficienteGgradosHora(proyecto->get("HE1").comoTexto()));
}

Valor Ficha::ahorroEconomico() const { return multiplicar(get("ahorroEnergetico"), get("preciokWh")); }

bool Ficha::aceptadaPorServidor() const { return verdadero(get("idEnServidor")); }

namespace {
// A justification text the calculation stored, or the error that there is none yet.
std::string textoCalculado(const orm::Objeto& f, const char* nombre) {
    auto v = f.atributoPropio(nombre);
    if (!v) throw orm::ErrorAtributo(std::string("La ficha no tiene ") + nombre + ": hay que calcular antes sus parámetros");
    return v->comoTexto();
}
}  // namespace

// =============================================================================================
// Envelope renovation over 25 %.

orm::Clase& Ficha_Res010_envolvente_reformaMas25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res010_envolvente_reformaMas25>("Ficha_Res010_envolvente_reformaMas25", Ficha::meta())
                               .campo("K_casoBase", decimal("K_casoBase"))
                               .campo("K_cM", decimal("K_cM: caso mejorado"))
                               .campo("superficieEnvolvente", decimal("Superficie envolvente"));
    return c;
}
orm::Clase& Ficha_Res011_envolvente_reformaMas25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res011_envolvente_reformaMas25>("Ficha_Res011_envolvente_reformaMas25",
                                                                               Ficha_Res010_envolvente_reformaMas25::meta());
    return c;
}
orm::Clase& Ficha_Ter010_envolvente_reformaMas25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter010_envolvente_reformaMas25>("Ficha_Ter010_envolvente_reformaMas25",
                                                                               Ficha_Res010_envolvente_reformaMas25::meta());
    return c;
}
orm::Clase& Ficha_Ter011_envolvente_reformaMas25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter011_envolvente_reformaMas25>("Ficha_Ter011_envolvente_reformaMas25",
                                                                               Ficha_Ter010_envolvente_reformaMas25::meta());
    return c;
}

void Ficha_Res010_envolvente_reformaMas25::get_parametros_calculo() {
    conjunto()->llamar("convierteEnCasoBase");
    set("K_casoBase", numeros::redondear(obj(conjunto()->get("proyecto"), "proyecto")->llamar("getCTE2020_HE1_K").numero(), 3));
    setAtributoPropio("K_casoBase_justificacion",
                      obj(conjunto()->get("proyecto"), "proyecto")->llamar("getCTE2020_HE1_K_justificacion"));
    if (conjunto()->get("proyectoMejorado").esNada()) return;
    set("K_cM", numeros::redondear(obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado")->llamar("getCTE2020_HE1_K").numero(), 3));
    Valor j = obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado")->llamar("getCTE2020_HE1_K_justificacion");
    setAtributoPropio("K_cM_justificacion", j);
    setAtributoPropio("K_cM_justificacion",
                      j.comoTexto() + "\n" + conjunto()->llamar("get_listado_elementos_envolvente_rehabilitados_justificacion").comoTexto());
    set("superficieEnvolvente", obj(conjunto()->get("proyecto"), "proyecto")->get("superficieEnvolvente"));
}

Valor Ficha_Res010_envolvente_reformaMas25::get_dict_datos() {
    std::string j = std::string(kPartida) + textoCalculado(*this, "K_casoBase_justificacion") + kTras +
                    textoCalculado(*this, "K_cM_justificacion");
    return Valor::mapa({{"codigo", get("codigo")},
                        {"duracion", get("duracion")},
                        {"K_casoBase", get("K_casoBase")},
                        {"K_cM", get("K_cM")},
                        {"inversion", get("inversion")},
                        {"superficieEnvolvente", get("superficieEnvolvente")},
                        {"justificacion", j}});
}

// =============================================================================================
// Opaque envelope renovation up to 25 %.

orm::Clase& Ficha_Res020_envolvente_reformaMenos25::meta() {
    static orm::Clase& c =
        declararFicha<Ficha_Res020_envolvente_reformaMenos25>("Ficha_Res020_envolvente_reformaMenos25", Ficha::meta())
            .campo("u_casoBase", decimal("U antes [W/m²K]"))
            .campo("u_cM", decimal("U después [W/m²K]"))
            .campo("superficieEnvolvente", decimal("Superficie envolvente"));
    return c;
}
orm::Clase& Ficha_Res021_envolvente_reformaMenos25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res021_envolvente_reformaMenos25>("Ficha_Res021_envolvente_reformaMenos25",
                                                                                 Ficha_Res020_envolvente_reformaMenos25::meta());
    return c;
}
orm::Clase& Ficha_Ter020_envolvente_reformaMenos25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter020_envolvente_reformaMenos25>("Ficha_Ter020_envolvente_reformaMenos25",
                                                                                 Ficha_Res020_envolvente_reformaMenos25::meta());
    return c;
}
orm::Clase& Ficha_Ter021_envolvente_reformaMenos25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter021_envolvente_reformaMenos25>("Ficha_Ter021_envolvente_reformaMenos25",
                                                                                 Ficha_Ter020_envolvente_reformaMenos25::meta());
    return c;
}

void Ficha_Res020_envolvente_reformaMenos25::get_parametros_calculo() {
    conjunto()->llamar("convierteEnCasoBase");
    set("u_casoBase", numeros::redondear(conjunto()->llamar("get_UcasoBase").numero(), 3));
    setAtributoPropio("u_casoBase_justificacion", conjunto()->llamar("get_UcasoBase_justificacion"));
    auto [u, superficie] = par(conjunto()->llamar("get_UcasoMejorado"), "get_UcasoMejorado");
    set("u_cM", numeros::redondear(u.numero(), 3));
    set("superficieEnvolvente", superficie);
    setAtributoPropio("u_cM_justificacion", conjunto()->llamar("get_UcasoMejorado_justificacion"));
}

Valor Ficha_Res020_envolvente_reformaMenos25::get_dict_datos() {
    std::string j = std::string(kPartida) + textoCalculado(*this, "u_casoBase_justificacion") + kTras +
                    textoCalculado(*this, "u_cM_justificacion");
    return Valor::mapa({{"codigo", get("codigo")},
                        {"duracion", get("duracion")},
                        {"u_casoBase", get("u_casoBase")},
                        {"u_cM", get("u_cM")},
                        {"superficieEnvolvente", numeros::redondear(get("superficieEnvolvente").numero(), 1)},
                        {"justificacion", j}});
}

// =============================================================================================
// Solar thermal hot water.

orm::Clase& Ficha_Res030_instalacion_solarTermica::meta() {
    static orm::Clase& c =
        declararFicha<Ficha_Res030_instalacion_solarTermica>("Ficha_Res030_instalacion_solarTermica", Ficha::meta())
            .campo("e_st_nueva", decimal("Energía solar térmica aportada por la instalación al año"))
            .campo("e_st_anterior", decimal("Energía solar térmica que aportaba la instalación anterior al año"));
    return c;
}

namespace {
// Annual solar thermal energy of the contributions marked as solar hot water (kWh over the floor area).
double energiaSolar(const Valor& contribuciones, const orm::Objeto& resultados, double superficie) {
    double acs = 0.0, cal = 0.0, ref = 0.0;
    for (const Valor& v : elementos(contribuciones, "contribucionesEnergeticas")) {
        auto c = obj(v, "contribución");
        if (!verdadero(c->get("esSolarTermicaACS"))) continue;
        acs += numero(*c, "porcACS") * numero(resultados, "ddaBrutaACS") / 100.0 * superficie;
        cal += numero(*c, "porcCal") * numero(resultados, "ddaBrutaCal") / 100.0 * superficie;
        ref += numero(*c, "porcRef") * numero(resultados, "ddaBrutaRef") / 100.0 * superficie;
    }
    return acs + cal + ref;
}
}  // namespace

void Ficha_Res030_instalacion_solarTermica::get_parametros_calculo() {
    conjunto()->llamar("convierteEnCasoBase");
    auto proyecto = obj(conjunto()->get("proyecto"), "proyecto");
    double superficie = numero(*proyecto, "superficie");
    set("e_st_anterior", numeros::redondear(energiaSolar(proyecto->get("contribucionesEnergeticas"),
                                                         *obj(proyecto->get("resultados"), "resultados"), superficie),
                                            1));
    auto mejorado = obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado");
    set("e_st_nueva", numeros::redondear(energiaSolar(mejorado->get("contribucionesEnergeticas"),
                                                      *obj(conjunto()->get("resultados"), "resultados"), superficie),
                                         1));
}

Valor Ficha_Res030_instalacion_solarTermica::get_dict_datos() {
    return Valor::mapa({{"codigo", get("codigo")},
                        {"e_st_anterior", get("e_st_anterior")},
                        {"e_st_nueva", get("e_st_nueva")},
                        {"justificacion", std::string(kPartida) + kTras}});
}

// =============================================================================================
// Boiler replaced by heat pump.

orm::Clase& Ficha_Res060_instalacion_bombaDeCalor::meta() {
    static orm::Clase& c =
        declararFicha<Ficha_Res060_instalacion_bombaDeCalor>("Ficha_Res060_instalacion_bombaDeCalor", Ficha::meta())
            .campo("demandaCalefaccion", decimal("ddaCal"))
            .campo("demandaACS", decimal("ddaACS"))
            .campo("superficie", decimal("superficie calificable"))
            .campo("rendimientoCaldera", decimal("rendimiento caldera fósil", Valor(0.92)))
            .campo("sCOPbdc", decimal("SCOP_Cal"))
            .campo("sCOPdhw", decimal("SCOP_ACS"));
    return c;
}
orm::Clase& Ficha_Ter100_instalacion_bombaDeCalor::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter100_instalacion_bombaDeCalor>("Ficha_Ter100_instalacion_bombaDeCalor",
                                                                                Ficha_Res060_instalacion_bombaDeCalor::meta());
    return c;
}

void Ficha_Res060_instalacion_bombaDeCalor::getDocumentacion() {
    Ficha::getDocumentacion();
    anadirDocumento(*this, "Certificado de instalación de la empresa instaladora", false, true);
    anadirDocumento(*this,
                    "Copia de la comunicaicón de puesta en funcionamiento de la instalación térmica, no industrial.", false, true);
}

namespace {
// The first installation of the improved case with the entry's name and type that serves the service.
orm::RefObjeto instalacionDe(const orm::Objeto& conjunto, const Valor& tupla, const char* servicio) {
    auto e = elementos(tupla, "equipo");
    if (e.size() < 3) throw orm::ErrorIndice("La entrada de equipo tiene menos de tres elementos");
    auto mejorado = obj(conjunto.get("proyectoMejorado"), "proyectoMejorado");
    for (const Valor& v : elementos(mejorado->get("instalaciones"), "instalaciones")) {
        auto i = obj(v, "instalación");
        if (i->get("nombre") == e[0] && i->get("tipo") == e[2] && verdadero(i->get(servicio))) return i;
    }
    return nullptr;
}

bool esBombaDeCalor(const orm::Objeto& i) {
    std::string c = nombreClaseDe(i);
    return c == "BombaDeCalorConocida" || c == "BombaDeCalorEstimada";
}

double cociente(double numerador, double denominador) {
    return denominador != 0.0 ? numeros::redondear(numerador / denominador, 2) : numeros::redondear(0.000001, 2);
}
}  // namespace

void Ficha_Res060_instalacion_bombaDeCalor::get_parametros_calculo() {
    set("demandaCalefaccion", numeros::redondear(numero(*obj(conjunto()->get("resultados"), "resultados"), "ddaNetaCal"), 2));
    double demandaNetaACS = numeros::redondear(numero(*obj(conjunto()->get("resultados"), "resultados"), "ddaNetaACS") *
                                                   numero(*obj(conjunto()->get("proyecto"), "proyecto"), "superficie"),
                                               1);

    double copPorSupACS = 0.0, superficieACS = 0.0, demandaACS = 0.0;
    auto cambiosACS = par(conjunto()->llamar("get_cambios_equipos_ACS"), "get_cambios_equipos_ACS");
    for (const Valor& tupla : elementos(cambiosACS.second, "get_cambios_equipos_ACS")) {
        auto i = instalacionDe(*conjunto(), tupla, "servicioACS");
        if (!i || !esBombaDeCalor(*i)) continue;
        copPorSupACS += numero(*i, "copACS") * numero(*i, "supACS");
        superficieACS += numero(*i, "supACS");
        demandaACS += demandaNetaACS * numero(*i, "porcCubiertaACS") / 100.0;
    }

    double copPorSupCal = 0.0, superficieCal = 0.0;
    auto cambiosCal = par(conjunto()->llamar("get_cambios_equipos_Cal"), "get_cambios_equipos_Cal");
    for (const Valor& tupla : elementos(cambiosCal.second, "get_cambios_equipos_Cal")) {
        auto i = instalacionDe(*conjunto(), tupla, "servicioCal");
        if (!i || !esBombaDeCalor(*i)) continue;
        copPorSupCal += numero(*i, "copCal") * numero(*i, "supCal");
        superficieCal += numero(*i, "supCal");
    }

    set("sCOPbdc", cociente(copPorSupCal, superficieCal));
    set("sCOPdhw", cociente(copPorSupACS, superficieACS));
    set("demandaACS", numeros::redondear(demandaACS, 3));
    set("superficie", numeros::redondear(superficieCal, 1));
}

Valor Ficha_Res060_instalacion_bombaDeCalor::get_dict_datos() {
    return Valor::mapa({{"codigo", get("codigo")},
                        {"demandaCalefaccion", get("demandaCalefaccion")},
                        {"demandaACS", get("demandaACS")},
                        {"superficie", get("superficie")},
                        {"rendimientoCaldera", get("rendimientoCaldera")},
                        {"sCOPbdc", get("sCOPbdc")},
                        {"sCOPdhw", get("sCOPdhw")},
                        {"justificacion", std::string(kPartida) + kTras}});
}

// =============================================================================================
// Window renewal.

orm::Clase& Ficha_Res070_envolvente_renovacionHuecos::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res070_envolvente_renovacionHuecos>("Ficha_Res070_envolvente_renovacionHuecos", Ficha::meta());
    return c;
}
orm::Clase& Ficha_Res071_envolvente_renovacionHuecos::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res071_envolvente_renovacionHuecos>("Ficha_Res071_envolvente_renovacionHuecos",
                                                                                   Ficha_Res070_envolvente_renovacionHuecos::meta());
    return c;
}
orm::Clase& Ficha_Ter060_envolvente_renovacionHuecos::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter060_envolvente_renovacionHuecos>("Ficha_Ter060_envolvente_renovacionHuecos",
                                                                                   Ficha_Res070_envolvente_renovacionHuecos::meta());
    return c;
}
orm::Clase& Ficha_Ter061_envolvente_renovacionHuecos::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter061_envolvente_renovacionHuecos>("Ficha_Ter061_envolvente_renovacionHuecos",
                                                                                   Ficha_Ter060_envolvente_renovacionHuecos::meta());
    return c;
}

orm::Clase& Ficha_Res070_Hueco::meta() {
    static orm::Clase& c =
        orm::Clase::declarar<Ficha_Res070_Hueco>("Ficha_Res070_Hueco", kModulo)
            .registro()
            .campo("ficha", orm::ForeignKey::crear({{"model", Ficha_Res070_envolvente_renovacionHuecos::meta()}, {"related_name", "huecos"}}))
            .campo("UhuecoExistente", decimal("UhuecoExistente"))
            .campo("UhuecoMejorado", decimal("UhuecoMejorado"))
            .campo("superficie", decimal("Superficie del hueco"))
            .operacion("get_dict_datos", operacion<Ficha_Res070_Hueco>([](Ficha_Res070_Hueco& h) { return h.get_dict_datos(); }));
    return c;
}

Valor Ficha_Res070_Hueco::get_dict_datos() const {
    return Valor::mapa({{"UhuecoExistente", numeros::redondear(numero(*this, "UhuecoExistente"), 2)},
                        {"UhuecoMejorado", numeros::redondear(numero(*this, "UhuecoMejorado"), 2)},
                        {"superficie", numeros::redondear(numero(*this, "superficie"), 2)}});
}

void Ficha_Res070_envolvente_renovacionHuecos::get_parametros_calculo() {
    conjunto()->llamar("convierteEnCasoBase");
    std::vector<std::string> noEncontrados;
    for (const Valor& vb : elementos(obj(conjunto()->get("proyecto"), "proyecto")->get("huecos"), "huecos")) {
        auto existente = obj(vb, "hueco");
        Valor nombre = existente->get("nombre");
        orm::RefObjeto nuevo;
        for (const Valor& vm : elementos(obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado")->get("huecos"), "huecos")) {
            auto h = obj(vm, "hueco");
            if (h->get("nombre") == nombre) {
                nuevo = h;
                break;
            }
        }
        if (!nuevo) {
            noEncontrados.push_back(textoParte(nombre));
            continue;
        }
        if (numero(*nuevo, "Uhueco") == numero(*existente, "Uhueco")) continue;
        auto fila = orm::crear<Ficha_Res070_Hueco>();
        fila->set("ficha", Valor(shared_from_this()));
        fila->set("UhuecoExistente", numeros::redondear(numero(*existente, "Uhueco"), 3));
        fila->set("UhuecoMejorado", numeros::redondear(numero(*nuevo, "Uhueco"), 3));
        fila->set("superficie", numeros::redondear(numero(*existente, "superficie"), 3));
    }
    if (noEncontrados.empty()) return;
    std::string aviso;
    if (noEncontrados.size() == 1) {
        aviso = "El hueco " + noEncontrados[0] +
                " no se ha encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el caso base y en "
                "el mejorado\n";
    } else {
        std::string nombres;
        for (std::size_t i = 0; i < noEncontrados.size(); ++i) nombres += (i ? " ," : "") + noEncontrados[i];
        aviso = "Los huecos " + nombres +
                " no se han encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el caso base y en "
                "el mejorado\n";
    }
    set("avisoProcesado", textoParte(get("avisoProcesado")) + aviso);
}

void Ficha_Res070_envolvente_renovacionHuecos::reiniciarCalculo() {
    for (const auto& fila : listaDe<Ficha_Res070_Hueco>("huecos")) fila->delete_();
    quitarAtributoPropio("huecos");
    set("avisoProcesado", "");
}

Valor Ficha_Res070_envolvente_renovacionHuecos::get_listado_huecos() const {
    Valor lista = Valor::lista();
    for (const auto& h : listaDe<Ficha_Res070_Hueco>("huecos")) lista.comoLista()->push_back(h->get_dict_datos());
    return lista;
}

std::string Ficha_Res070_envolvente_renovacionHuecos::getJustificacion() const {
    static const std::string kSub = "<sub size=6 rise=3>";
    static const std::string kM2K = "W/m<sup size=6 rise=3>2</sup>K";
    static const std::string kM2 = "m<sup size=6 rise=3>2</sup>";
    const std::string blancos(8, ' ');
    std::vector<std::string> listadoHuecos = {
        "U" + kSub + "H</sub> = (1 - fm) · U" + kSub + "v</sub> +  fm · U" + kSub + "M</sub><br/>" + "\n" + blancos +
        "<greek>S</greek>UA = <greek>S</greek>UA" + kSub + "H</sub><br/>" + "\n" + blancos + "<greek>S</greek>A =<greek>S</greek>A" +
        kSub + "H</sub> + <greek>S</greek>A" + kSub + "H</sub><br/>" + blancos + "\n" + blancos +
        "<br/><u>Listado huecos que han cambiado:</u> <br/>"};
    std::string uaExistentes = "<br/><greek>S</greek>UA" + kSub + "H_existentes</sub>=";
    std::string uaMejorados = "<br/><greek>S</greek>UA" + kSub + "H_mejoraddos</sub>=";
    std::string areas = "<br/><greek>S</greek>A" + kSub + "H</sub>=";
    double UA_existentes = 0.0, UA_mejorados = 0.0, A_huecos = 0.0;
    bool hayTerminos = false;

    for (const Valor& vb : elementos(obj(conjunto()->get("proyecto"), "proyecto")->get("huecos"), "huecos")) {
        auto hE = obj(vb, "hueco");
        for (const Valor& vm : elementos(obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado")->get("huecos"), "huecos")) {
            auto hN = obj(vm, "hueco");
            if (!(hN->get("nombre") == hE->get("nombre")) || numero(*hN, "Uhueco") == numero(*hE, "Uhueco")) continue;
            double fmE = numero(*hE, "porcMarco") / 100.0, fmN = numero(*hN, "porcMarco") / 100.0;
            listadoHuecos.push_back(rellenar(
                "{}: (1 - {}) · {}" + kM2K + " + {} · {}" + kM2K + " = {}" + kM2K + " ->  (1 - {}) · {}" + kM2K + " + {} · {}" + kM2K +
                    " = {}" + kM2K + " <br/>",
                {enMarcado(hE->get("nombre")), fijo(fmE, 2), fijo(numero(*hE, "Uvidrio"), 2), fijo(fmE, 2), fijo(numero(*hE, "Umarco"), 2),
                 fijo(numero(*hE, "Uhueco"), 2), fijo(fmN, 2), fijo(numero(*hN, "Uvidrio"), 2), fijo(fmN, 2),
                 fijo(numero(*hN, "Umarco"), 2), fijo(numero(*hN, "Uhueco"), 2)}));
            uaExistentes += rellenar("{}" + kM2K + " · {}" + kM2 + " +", {fijo(numero(*hE, "Uhueco"), 2), fijo(numero(*hE, "superficie"), 1)});
            uaMejorados += rellenar("{}" + kM2K + " · {}" + kM2 + " +", {fijo(numero(*hN, "Uhueco"), 2), fijo(numero(*hN, "superficie"), 1)});
            areas += rellenar("{}" + kM2 + " +", {fijo(numero(*hE, "superficie"), 1)});
            UA_existentes += numero(*hE, "Uhueco") * numero(*hE, "superficie");
            UA_mejorados += numero(*hN, "Uhueco") * numero(*hN, "superficie");
            A_huecos += numero(*hE, "superficie");
            hayTerminos = true;
        }
    }

    std::string texto;
    for (std::size_t i = 0; i < listadoHuecos.size(); ++i) texto += (i ? "\n" : "") + listadoHuecos[i];
    texto += "\n";
    // Without any changed window the running texts hold only their labels, which keep their last characters.
    auto sinMasFinal = [hayTerminos](const std::string& t) { return hayTerminos ? t.substr(0, t.size() - 2) : t; };
    texto += sinMasFinal(uaExistentes) + rellenar(" = {}W/K <br/>", {fijo(UA_existentes, 1)});
    texto += sinMasFinal(uaMejorados) + rellenar(" = {}W/K <br/>", {fijo(UA_mejorados, 1)});
    texto += sinMasFinal(areas) + rellenar(" = {}" + kM2 + " <br/>", {fijo(A_huecos, 1)});
    if (A_huecos != 0.0) {
        texto += rellenar("<br/>U" + kSub + "H_existentes</sub> = {}W/K   /  {}" + kM2 + " = {}" + kM2K,
                          {fijo(UA_existentes, 1), fijo(A_huecos, 1), fijo(UA_existentes / A_huecos, 2)});
        texto += rellenar("<br/>U" + kSub + "H_mejorados</sub> = {}W/K /  {}" + kM2 + " = {}" + kM2K,
                          {fijo(UA_mejorados, 1), fijo(A_huecos, 1), fijo(UA_mejorados / A_huecos, 2)});
    }
    return texto;
}

Valor Ficha_Res070_envolvente_renovacionHuecos::get_dict_datos() {
    std::string j = getJustificacion();
    return Valor::mapa({{"codigo", get("codigo")}, {"duracion", get("duracion")}, {"huecos", get_listado_huecos()}, {"justificacion", j}});
}

// =============================================================================================
// Deep renovation.

orm::Clase& Ficha_Res080_envolvente_rehabilitacionProfunda::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res080_envolvente_rehabilitacionProfunda>("Ficha_Res080_envolvente_rehabilitacionProfunda",
                                                                                         Ficha::meta())
                               .campo("enFinalAntesActuacion", decimal("enFinalAntesActuacion (kWh)"))
                               .campo("enFinalDespuesActuacion", decimal("enFinalDespuesActuacion (kWh)"));
    return c;
}
orm::Clase& Ficha_Ter080_envolvente_rehabilitacionProfunda::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter080_envolvente_rehabilitacionProfunda>(
        "Ficha_Ter080_envolvente_rehabilitacionProfunda", Ficha_Res080_envolvente_rehabilitacionProfunda::meta());
    return c;
}

void Ficha_Res080_envolvente_rehabilitacionProfunda::get_parametros_calculo() {
    auto proyecto = [this] { return obj(conjunto()->get("proyecto"), "proyecto"); };
    auto resultadosBase = [&] { return obj(proyecto()->get("resultados"), "resultados"); };
    auto resultadosMejora = [this] { return obj(conjunto()->get("resultados"), "resultados"); };
    double S = numero(*proyecto(), "superficie");
    set("enFinalAntesActuacion", numeros::redondear(numero(*resultadosBase(), "enFinal") * S, 1));
    double despues = numero(*resultadosMejora(), "enFinal") * S;
    set("enFinalDespuesActuacion", despues);
    double diferencia = (numero(*resultadosBase(), "enFinalContrib_Electricidad") -
                         numero(*resultadosMejora(), "enFinalContrib_Electricidad")) *
                        S;
    if (diferencia > 0.0) despues += diferencia;
    set("enFinalDespuesActuacion", numeros::redondear(despues, 1));
}

Valor Ficha_Res080_envolvente_rehabilitacionProfunda::get_dict_datos() {
    std::string j = justificacion();
    return Valor::mapa({{"codigo", get("codigo")},
                        {"enFinalAntesActuacion", get("enFinalAntesActuacion")},
                        {"enFinalDespuesActuacion", get("enFinalDespuesActuacion")},
                        {"duracion", get("duracion")},
                        {"justificacion", j}});
}

namespace {
constexpr const char* kSangria = "<br/>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;- ";

std::string equipos(const Valor& lista) {
    std::string t;
    for (const Valor& v : elementos(lista, "equipos")) {
        auto e = elementos(v, "equipo");
        if (e.size() < 7) throw orm::ErrorIndice("La entrada de equipo tiene menos de siete elementos");
        t += "<br/>· Nombre: " + enMarcado(e[1]);
        t += std::string(kSangria) + "Tipo: " + enMarcado(e[3]);
        t += std::string(kSangria) + "Combustible: " + enMarcado(e[2]);
        const char* servicios[] = {"ACS", "Calefaccion", "Refrigeracion"};
        for (int i = 0; i < 3; ++i) {
            const Valor& r = e[4 + i];
            if (r.esNada() || (r.esTexto() && r.comoTexto().empty())) continue;
            t += std::string(kSangria) + "Rendimiento estacional " + servicios[i] + ": " + enMarcado(r) + "%";
        }
    }
    return t;
}

std::string elementosEnvolvente(const Valor& lista, bool opacos) {
    if (lista.esNada() || elementos(lista, "elementos").empty()) return {};
    std::string t = opacos ? "<br/><u>CERRAMIENTOS MODIFICADOS PRESENTES EN LA SITUACIÓN DE PARTIDA Y MEJORADA</u><br/>"
                           : "<br/><br/><u>HUECOS MODIFICADOS PRESENTES EN LA SITUACIÓN DE PARTIDA Y MEJORADA</u><br/>";
    for (const Valor& v : elementos(lista, "elementos")) {
        if (!v.esMapa()) throw orm::ErrorTipo("Un elemento de la envolvente no es un diccionario");
        const orm::Tabla& m = *v.comoMapa();
        std::string nombre = enMarcado(m.at("nombre")), superficie = enMarcado(m.at("Superficie"));
        const Valor& base = m.at("U_base");
        const Valor& mejora = m.at("U_mejora");
        if (base.esNada())
            t += rellenar(opacos ? "<br/> {}: {} m²,&nbsp; nuevo cerramiento -> U mejora {} W/m²K"
                                 : "<br/> {}: {} m²,&nbsp;  nuevo hueco -> U mejora {} W/m²K",
                          {nombre, superficie, enMarcado(mejora)});
        else if (mejora.esNada())
            t += rellenar(opacos ? "<br/> {}: {} m²,&nbsp;  U base {} W/m²K  -> elemento eliminado en el caso mejorado"
                                 : "<br/> {}: {} m²,&nbsp;  U base {} W/m²K -> elemento eliminado en el caso mejorado",
                          {nombre, superficie, enMarcado(base)});
        else
            t += rellenar(opacos ? "<br/> {}: {} m², &nbsp; U base {} W/m²K -> U mejora {} W/m²K"
                                 : "<br/> {}: {} m²,&nbsp;  U base {} W/m²K -> U mejora {} W/m²K",
                          {nombre, superficie, enMarcado(base), enMarcado(mejora)});
    }
    return t;
}

std::string consumos(const orm::Objeto& resultados, double superficie) {
    static const std::pair<const char*, const char*> servicios[] = {
        {"ACS", "ACS"},
        {"Cal", "CALEFACCIÓN"},
        {"Ref", "REFRIGERACIÓN"},
        {"Contrib", "CONTRIBUCIONES ENERGÉTICAS"},
        {"Ilum", "ILUMINACIÓN"},
        {"Ventiladores", "VENTILADORES"},
        {"Bombas", "BOMBEO"},
        {"TorresRef", "TORRES DE REFRIGERACIÓN"},
    };
    std::string t;
    Valor dicc = resultados.get("diccNombresCombustibles");
    if (!dicc.esMapa()) throw orm::ErrorTipo("diccNombresCombustibles no es un diccionario");
    for (const auto& [clave, valor] : *dicc.comoMapa()) {
        std::string comb = textoParte(valor);
        for (const auto& [grupo, rotulo] : servicios) {
            double v = numero(resultados, std::string("enFinal") + grupo + "_" + comb);
            if (v == 0.0) continue;
            t += rellenar("<br/>{}: Consumo de energía final de {} kWh de {}", {rotulo, fijo(v * superficie, 0), escapar(comb)});
        }
    }
    return t + rellenar("<br/>TOTAL CONSUMOS: {} kWh", {fijo(numero(resultados, "enFinal") * superficie, 0)});
}
}  // namespace

std::string Ficha_Res080_envolvente_rehabilitacionProfunda::justificacion() const {
    double superficie = numero(*obj(conjunto()->get("proyecto"), "proyecto"), "superficie");
    auto resultadoAntes = obj(obj(conjunto()->get("proyecto"), "proyecto")->get("resultados"), "resultados");
    auto resultadoDespues = obj(conjunto()->get("resultados"), "resultados");
    auto [equiposCB, equiposCM] = par(conjunto()->llamar("get_cambios_equipos_ACS_Cal"), "get_cambios_equipos_ACS_Cal");

    std::string t = "<br/><font size='12'><strong>EQUIPOS QUE HAN CAMBIADO PRESENTES EN LA SITUACION DE PARTIDA<br/></strong></font>";
    t += equipos(equiposCB);
    t += "<br/><br/><font size='12'><strong>EQUIPOS QUE HAN CAMBIADO PRESENTES EN LA REHABILITACION<br/></strong></font>";
    t += equipos(equiposCM);
    auto [cerramientos, huecos] =
        par(conjunto()->get("get_datos_envolvente_rehabilitados_res080"), "get_datos_envolvente_rehabilitados_res080");
    t += "<br/><br/><font size='12'><strong>ELEMENTOS DE LA ENVOLVENTE MODIFICADOS EN LA REHABILITACIÓN<br/></strong></font>";
    t += elementosEnvolvente(cerramientos, true);
    t += elementosEnvolvente(huecos, false);
    t += "<br/><br/><br/><font size='14'><strong>CONSUMOS DE ENERGÍA FINAL DESGLOSADOS POR SERVICIO Y COMBUSTIBLE<br/></strong></font><br/>";
    t += kPartida;
    t += consumos(*resultadoAntes, superficie);
    t += kTras;
    t += consumos(*resultadoDespues, superficie);
    return t;
}

// =============================================================================================
// LED lighting.

namespace {
const std::vector<std::pair<std::string, int>>& horasPorActividad() {
    static const std::vector<std::pair<std::string, int>> h = {
        {"Oficinas", 2500},          {"Edificios educativos", 2000},           {"Hospitales", 5000},
        {"Hoteles", 5000},           {"Restaurantes", 2500},                   {"Instalaciones deportivas", 4000},
        {"Comercio mayorista y minorista", 5000}, {"Industrias de fabricación", 4000},
    };
    return h;
}
}  // namespace

orm::Clase& Ficha_Ter030_instalacion_luminariasLED::meta() {
    static orm::Clase& c = []() -> orm::Clase& {
        Valor opciones = Valor::lista();
        for (const auto& [actividad, horas] : horasPorActividad()) opciones.comoLista()->push_back(actividad);
        return declararFicha<Ficha_Ter030_instalacion_luminariasLED>("Ficha_Ter030_instalacion_luminariasLED", Ficha::meta())
            .campo("potencia_nueva", decimal("Potencia nueva [kW]"))
            .campo("potencia_anterior", decimal("Potencia anterior [kW]"))
            .campo("actividad", orm::ChoiceField::crear({{"default", "Oficinas"}, {"required", true}, {"choices", opciones}}))
            .calculado("tiempo_utilizacion",
                       calculado<Ficha_Ter030_instalacion_luminariasLED>([](const auto& f) { return Valor(f.tiempo_utilizacion()); }));
    }();
    return c;
}

int Ficha_Ter030_instalacion_luminariasLED::tiempo_utilizacion() const {
    Valor actividad = get("actividad");
    for (const auto& [nombre, horas] : horasPorActividad())
        if (actividad.esTexto() && actividad.comoTexto() == nombre) return horas;
    throw orm::ErrorClave(textoParte(actividad));
}

void Ficha_Ter030_instalacion_luminariasLED::get_parametros_calculo() {
    set("potencia_anterior",
        numeros::redondear(numero(*obj(conjunto()->get("proyecto"), "proyecto"), "potenciaInstaladaIluminacion") / 1000.0, 3));
    bool conMejorado = false;
    try {
        conMejorado = conjunto()->tiene("proyectoMejorado") && verdadero(conjunto()->get("proyectoMejorado"));
    } catch (const orm::ErrorAtributo&) {
        conMejorado = false;
    }
    double nueva = conMejorado ? numero(*obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado"), "potenciaInstaladaIluminacion")
                               : numero(*conjunto(), "potenciaInstaladaIluminacion");
    set("potencia_nueva", numeros::redondear(nueva / 1000.0, 3));
}

Valor Ficha_Ter030_instalacion_luminariasLED::get_dict_datos() {
    return Valor::mapa({{"codigo", get("codigo")},
                        {"potencia_anterior", get("potencia_anterior")},
                        {"potencia_nueva", get("potencia_nueva")},
                        {"tiempo_utilizacion", tiempo_utilizacion()},
                        {"justificacion", std::string(kPartida) + kTras}});
}

// =============================================================================================
// Parties of the saving.

namespace {
std::shared_ptr<orm::CharField> texto(const char* verbose, int largo, bool obligatorio, bool email = false) {
    return orm::CharField::crear(
        {{"verbose_name", verbose}, {"max_length", largo}, {"required", obligatorio}, {"is_email", email}});
}
}  // namespace

orm::Clase& PropietarioAhorro::meta() {
    using P = PropietarioAhorro;
    static orm::Clase& c =
        orm::Clase::declarar<P>("PropietarioAhorro", kModulo)
            .registro()
            .campo("proyecto", orm::OneToOneField::crear({{"model", puente::Proyecto::meta()}, {"related_name", "propietarioAhorro"}}))
            .campo("nombreYApellidos", texto("Nombre y apellidos o razón social", 100, true))
            .campo("nif", texto("NIF/NIE", 9, true))
            .campo("direccion", texto("Dirección", 200, true))
            .campo("localidad", texto("Localidad", 200, true))
            .campo("codigoPostal", texto("Código Postal", 5, true))
            .campo("provincia", texto("Dirección", 200, true))
            .campo("telefono", texto("Teléfono", 200, true))
            .campo("email", texto("Correo electrónico", 200, true, true))
            .campo("titularCuentaBancaria", texto("Titular de la cuenta", 100, false))
            .campo("Iban", texto("IBAN", 200, false))
            .validador("nif", [](orm::Model& m, const orm::Nombrados&) { return comprobarNif(m); })
            .calculado("direccionCompleta", calculado<P>([](const P& p) { return Valor(p.direccionCompleta()); }))
            .operacion("get_dict_datos", operacion<P>([](P& p) { return p.get_dict_datos(); }));
    return c;
}

std::vector<std::string> PropietarioAhorro::validador_nif() { return comprobarNif(*this); }

std::string PropietarioAhorro::direccionCompleta() const {
    return textoParte(get("direccion")) + ", " + textoParte(get("codigoPostal")) + ", " + textoParte(get("localidad")) + " (" +
           textoParte(get("provincia")) + ")";
}

Valor PropietarioAhorro::get_dict_datos() const {
    return Valor::mapa({{"nombreYApellidos", conAlternativa(*this, "nombreYApellidos", "nombre")},
                        {"nif", conAlternativa(*this, "nif", "dni")},
                        {"direccion", direccionCompleta()},
                        {"localidad", get("localidad")},
                        {"provincia", get("provincia")},
                        {"codigoPostal", get("codigoPostal")},
                        {"telefono", get("telefono")},
                        {"email", get("email")}});
}

orm::Clase& Intermediario::meta() {
    static orm::Clase& c =
        orm::Clase::declarar<Intermediario>("Intermediario", kModulo, &PropietarioAhorro::meta())
            .campo("proyecto", orm::OneToOneField::crear({{"model", puente::Proyecto::meta()}, {"related_name", "intermediario"}}));
    return c;
}

Valor Intermediario::get_dict_datos() const {
    return Valor::mapa({{"nombreYApellidos", conAlternativa(*this, "nombreYApellidos", "nombre")},
                        {"dni", conAlternativa(*this, "nif", "dni")},
                        {"direccion", direccionCompleta()},
                        {"localidad", get("localidad")},
                        {"provincia", get("provincia")},
                        {"codigoPostal", get("codigoPostal")},
                        {"telefono", get("telefono")},
                        {"email", get("email")}});
}

orm::Clase& RepresentanteAhorro::meta() {
    using R = RepresentanteAhorro;
    static orm::Clase& c =
        orm::Clase::declarar<R>("RepresentanteAhorro", kModulo)
            .registro()
            .campo("nombre", texto("Nombre", 100, true))
            .campo("apellidos", texto("Apellidos", 100, true))
            .campo("nif", texto("NIF/NIE", 100, true))
            .campo("direccion", texto("Dirección", 200, true))
            .campo("email", texto("Correo electrónico", 250, true, true))
            .campo("telefono", texto("Teléfono", 250, true))
            .campo("propietarioAhorro", orm::OneToOneField::crear({{"model", PropietarioAhorro::meta()}, {"related_name", "representante"}}))
            .validador("nif", [](orm::Model& m, const orm::Nombrados&) { return comprobarNifRepresentante(m); })
            .calculado("nombreCompleto", calculado<R>([](const R& r) { return Valor(r.nombreCompleto()); }))
            .operacion("get_dict_datos", operacion<R>([](R& r) { return r.get_dict_datos(); }));
    return c;
}

std::vector<std::string> RepresentanteAhorro::validador_nif() { return comprobarNifRepresentante(*this); }

std::string RepresentanteAhorro::nombreCompleto() const { return textoParte(get("nombre")) + " " + textoParte(get("apellidos")); }

Valor RepresentanteAhorro::get_dict_datos() const {
    return Valor::mapa({{"apellidos", get("apellidos")},
                        {"nombre", get("nombre")},
                        {"nif", get("nif")},
                        {"direccion", get("direccion")},
                        {"telefono", get("telefono")},
                        {"email", get("email")}});
}

orm::Clase& RepresentanteAhorroIntermediario::meta() {
    static orm::Clase& c =
        orm::Clase::declarar<RepresentanteAhorroIntermediario>("RepresentanteAhorroIntermediario", kModulo, &RepresentanteAhorro::meta())
            .campo("intermediario", orm::OneToOneField::crear({{"model", Intermediario::meta()}, {"related_name", "representante"}}));
    return c;
}

// =============================================================================================
// The action.

orm::Clase& Actuacion::meta() {
    using A = Actuacion;
    static orm::Clase& c =
        orm::Clase::declarar<A>("Actuacion", kModulo)
            .registro()
            .campo("conjunto", orm::OneToOneField::crear({{"model", puente::ConjuntoMedidaMejora::meta()}, {"related_name", "actuacion"}}))
            // Never-set dates read as the load instant, a text "YYYY-MM-DD hh:mm:ss" (so their check says they are no date).
            .campo("fechaInicio", orm::DateField::crear({{"verbose_name", "Fecha inicio de la actuación"}, {"default", kCargaInicio}}))
            .campo("fechaFin", orm::DateField::crear({{"verbose_name", "Fecha realización"}, {"default", kCargaFin}}))
            .campo("idEnServidor", decimal("Id con el que se ha creado en el servidor. Si no se ha creado da False", Valor()))
            .calculado("existeIntermediario", calculado<A>([](const A& a) { return Valor(a.existeIntermediario()); }))
            .calculado("ahorroEnergetico", calculado<A>([](const A& a) { return a.ahorroEnergetico(); }))
            .calculado("ahorroEconomico", calculado<A>([](const A& a) { return a.ahorroEconomico(); }))
            .operacion("get_dict_datos", operacion<A>([](A& a) { return a.get_dict_datos(); }))
            .operacion("calculo", operacion<A>([](A& a) { a.calculo(); return Valor(); }))
            .operacion("calculoResidencial", operacion<A>([](A& a) { a.calculoResidencial(); return Valor(); }))
            .operacion("calculoTerciario", operacion<A>([](A& a) { a.calculoTerciario(); return Valor(); }));
    return c;
}

std::vector<std::shared_ptr<Ficha>> Actuacion::fichas() const { return listaDe<Ficha>("fichas"); }

namespace {
orm::RefObjeto proyectoDe(const Actuacion& a) {
    return obj(obj(a.get("conjunto"), "conjunto")->get("proyecto"), "proyecto");
}

// Sum of one value over the sheets, leaving out the markers of a refused sheet.
Valor sumaFichas(const Actuacion& a, const char* nombre, std::initializer_list<const char*> fuera) {
    if (!a.tieneAtributo("fichas")) return Valor(0.0);
    Valor suma(0);
    for (const auto& f : a.fichas()) {
        Valor v = f->get(nombre);
        bool excluido = false;
        for (const char* t : fuera) excluido = excluido || (v.esTexto() && v.comoTexto() == t);
        if (!excluido) suma = sumar(suma, v);
    }
    return suma;
}

std::string fechaHora(const Valor& v) {
    if (v.esTexto()) return v.comoTexto();
    if (v.esFecha()) return orm::textoDe(v) + " 00:00:00";
    throw orm::ErrorTipo("La fecha " + orm::textoDe(v) + " no se puede escribir");
}
}  // namespace

bool Actuacion::existeIntermediario() const {
    auto interior = obj(proyectoDe(*this)->get("proyecto"), "proyecto");
    try {
        interior->get("datosIntermediario");
    } catch (const orm::ErrorAtributo&) {
        return false;
    }
    return !interior->get("datosIntermediario").esNada();
}

Valor Actuacion::ahorroEnergetico() const { return sumaFichas(*this, "ahorroEnergetico", {"-"}); }
Valor Actuacion::ahorroEconomico() const { return sumaFichas(*this, "ahorroEconomico", {"-", ""}); }

Valor Actuacion::get_dict_datos() const {
    auto P = [this] { return proyectoDe(*this); };
    auto D = [&] { return obj(P()->get("datosAdministrativos"), "datosAdministrativos"); };
    auto referencias = elementos(D()->get("listadoReferenciasCatastrales"), "listadoReferenciasCatastrales");
    if (referencias.empty()) throw orm::ErrorIndice("El proyecto no tiene ninguna referencia catastral");
    Valor m = Valor::mapa({{"nombre", D()->get("nombre")}, {"referenciaCatastral", referencias[0]}});
    for (const char* k : {"nombreVia", "numeroVia", "escalera", "planta", "puerta", "codigoPostal"}) m.comoMapa()->poner(k, D()->get(k));
    m.comoMapa()->poner("provincia", P()->get("provincia"));
    m.comoMapa()->poner("localidad", P()->get("localidad"));
    m.comoMapa()->poner("utmX", 1);
    m.comoMapa()->poner("utmY", 1);
    m.comoMapa()->poner("utmUso", 30);
    m.comoMapa()->poner("zonaClimatica", P()->get("HE1"));
    m.comoMapa()->poner("fechaInicio", fechaHora(get("fechaInicio")));
    m.comoMapa()->poner("fecha", fechaHora(get("fechaFin")));
    return m;
}

// ---------------------------------------------------------------------------------------------
// Sheet selection.

namespace {
struct LecturaConjunto {
    bool estaEnCanarias = false;
    bool aislamiento = false;
    bool hueco = false;
    bool instalaciones = false;
    bool termicasOIluminacion = false;
    bool calderaPorBdC = false;
    bool solarTermicaACS = false;
    bool iluminacion = false;
};

LecturaConjunto leerConjunto(const Actuacion& a, bool residencial) {
    auto c = obj(a.get("conjunto"), "conjunto");
    LecturaConjunto l;
    l.estaEnCanarias = verdadero(proyectoDe(a)->get("estaEnCanarias"));
    if (nombreClaseDe(*c) == "ConjuntoMedidaMejoraEdificioCompleto") {
        l.aislamiento = verdadero(c->get("esMejoraAislamiento"));
        l.hueco = verdadero(c->get("esMejoraHuecos"));
        l.termicasOIluminacion = verdadero(c->get("esMejoraInstalacionesTermicas"));
        l.calderaPorBdC = verdadero(c->get("hay_cambio_caldera_por_BdC"));
        l.solarTermicaACS = verdadero(c->get("hay_cambios_instalaciones_SolarTermicaACS"));
        l.iluminacion = verdadero(c->get("hay_cambios_instalaciones_iluminacion"));
        l.instalaciones = l.termicasOIluminacion || l.calderaPorBdC || l.solarTermicaACS || l.iluminacion;
        return l;
    }
    Valor medidas = Valor::lista();
    if (!residencial) {
        medidas = c->get("medidas");
    } else {
        try {
            if (c->tiene("medidas")) medidas = c->get("medidas");
        } catch (const orm::ErrorAtributo&) {
        }
    }
    for (const Valor& v : elementos(medidas, "medidas")) {
        auto m = obj(v, "medida");
        std::string clase = nombreClaseDe(*m);
        if (clase == "MedidaMejoraAislamiento") l.aislamiento = true;
        if (clase == "MedidaMejoraHueco") l.hueco = true;
        if (clase == "MedidaMejoraInstalaciones") {
            l.instalaciones = true;
            l.termicasOIluminacion = verdadero(m->get("hay_cambios_instalacionesTermicas_o_iluminacion"));
            l.calderaPorBdC = verdadero(m->get("hay_cambio_caldera_por_BdC"));
            l.solarTermicaACS = verdadero(m->get("hay_cambios_instalaciones_SolarTermicaACS"));
            l.iluminacion = verdadero(m->get("hay_cambios_instalaciones_iluminacion"));
        }
    }
    return l;
}

double porcentajeRehabilitado(const Actuacion& a) {
    return obj(a.get("conjunto"), "conjunto")->get("porcentaje_envolvente_rehabilitada").numero();
}

// Creates, attaches and computes a sheet of class T; a sheet of that class the action already holds is
// computed again instead, unless the server has accepted it.
template <class T>
void anadirFicha(Actuacion& a) {
    for (const auto& f : a.fichas())
        if (&f->clase() == &T::meta()) {
            if (f->aceptadaPorServidor()) return;
            f->reiniciarCalculo();
            f->get_parametros_calculo();
            return;
        }
    auto f = T::crear();
    f->set("actuacion", Valor(a.shared_from_this()));
    f->get_parametros_calculo();
}
}  // namespace

void Actuacion::calculo() {
    Valor programa = proyectoDe(*this)->get("programa");
    if (programa.esTexto() && programa.comoTexto() == "Residencial") calculoResidencial();
    else calculoTerciario();
}

void Actuacion::calculoResidencial() {
    LecturaConjunto l = leerConjunto(*this, true);
    if (l.instalaciones) {
        if ((l.aislamiento || l.hueco) && l.termicasOIluminacion) {
            anadirFicha<Ficha_Res080_envolvente_rehabilitacionProfunda>(*this);
            return;
        }
        if (l.calderaPorBdC) anadirFicha<Ficha_Res060_instalacion_bombaDeCalor>(*this);
        if (l.solarTermicaACS) anadirFicha<Ficha_Res030_instalacion_solarTermica>(*this);
        if (l.iluminacion) anadirFicha<Ficha_Ter030_instalacion_luminariasLED>(*this);
        return;
    }
    if (porcentajeRehabilitado(*this) <= 25.0) {
        if (l.aislamiento) {
            if (l.estaEnCanarias) anadirFicha<Ficha_Res021_envolvente_reformaMenos25>(*this);
            else anadirFicha<Ficha_Res020_envolvente_reformaMenos25>(*this);
        } else if (l.hueco) {
            if (l.estaEnCanarias) anadirFicha<Ficha_Res071_envolvente_renovacionHuecos>(*this);
            else anadirFicha<Ficha_Res070_envolvente_renovacionHuecos>(*this);
        }
    } else if (porcentajeRehabilitado(*this) > 25.0) {
        if (l.estaEnCanarias) anadirFicha<Ficha_Res011_envolvente_reformaMas25>(*this);
        else anadirFicha<Ficha_Res010_envolvente_reformaMas25>(*this);
    }
}

void Actuacion::calculoTerciario() {
    LecturaConjunto l = leerConjunto(*this, false);
    if (l.instalaciones) {
        if (l.aislamiento || l.hueco) anadirFicha<Ficha_Ter080_envolvente_rehabilitacionProfunda>(*this);
        else if (l.iluminacion) anadirFicha<Ficha_Ter030_instalacion_luminariasLED>(*this);
        return;
    }
    if (porcentajeRehabilitado(*this) <= 25.0) {
        if (l.hueco) {
            if (l.estaEnCanarias) anadirFicha<Ficha_Ter061_envolvente_renovacionHuecos>(*this);
            else anadirFicha<Ficha_Ter060_envolvente_renovacionHuecos>(*this);
        }
        if (l.aislamiento) {
            if (l.estaEnCanarias) anadirFicha<Ficha_Ter021_envolvente_reformaMenos25>(*this);
            else anadirFicha<Ficha_Ter020_envolvente_reformaMenos25>(*this);
        }
    } else if (porcentajeRehabilitado(*this) > 25.0) {
        if (l.estaEnCanarias) anadirFicha<Ficha_Ter011_envolvente_reformaMas25>(*this);
        else anadirFicha<Ficha_Ter010_envolvente_reformaMas25>(*this);
    }
}

// ---------------------------------------------------------------------------------------------
// Sending.

Valor perfilPorDefecto() {
    const char* email = std::getenv("TARVO_CAES_EMAIL_CONTACTO");
    return Valor::mapa({{"username", "usuarioConsulta"},
                        {"first_name", "Usuario"},
                        {"last_name", "Consulta"},
                        {"id", 47309},
                        {"email", email && *email ? email : "contacto@tarvo.es"}});
}

namespace {
Valor fallo(const std::string& motivo, const Ficha* ficha = nullptr) {
    Valor r = Valor::mapa({{"error", motivo}});
    if (ficha) r.comoMapa()->poner("ficha", ficha->get("codigo"));
    return r;
}

// The nine form fields of one sheet's upload.
enlace::Campos camposEnvio(const Actuacion& a, Ficha& f, const Valor& perfil, const Valor& documentoActuacion,
                           const OpcionesEnvio& op) {
    enlace::Campos campos = {{"propietarioAhorro", "{}"},
                             {"representantePropietarioAhorro", "{}"},
                             {"intermediario", "{}"},
                             {"representanteIntermediario", "{}"}};
    campos["profile"] = json(perfil);
    campos["proyecto"] = json(documentoActuacion);
    campos["ficha"] = json(f.get_dict_datos());
    if (op.aceptado) {
        auto proyecto = proyectoDe(a);
        if (!proyecto->tieneAtributo("propietarioAhorro") || !proyecto->get("propietarioAhorro").esObjeto())
            throw orm::ErrorAtributo("El proyecto no tiene propietario del ahorro");
        auto propietario = proyecto->get("propietarioAhorro").comoObjeto();
        campos["propietarioAhorro"] = json(documentoDe(propietario));
        if (propietario->tieneAtributo("representante") && propietario->get("representante").esObjeto())
            campos["representantePropietarioAhorro"] = json(documentoDe(propietario->get("representante").comoObjeto()));
        if (a.existeIntermediario()) {
            auto intermediario = obj(obj(proyecto->get("proyecto"), "proyecto")->get("datosIntermediario"), "datosIntermediario");
            campos["intermediario"] = json(documentoDe(intermediario));
            if (intermediario->tieneAtributo("representante") && intermediario->get("representante").esObjeto())
                campos["representanteIntermediario"] = json(documentoDe(intermediario->get("representante").comoObjeto()));
        }
    }
    campos["aceptado"] = op.aceptado ? "True" : "False";
    if (op.versionComplemento) campos["versionComplemento"] = *op.versionComplemento;
    return campos;
}

bool esCifra(const Valor& v) { return v.esEntero() || v.esDecimal(); }
}  // namespace

Valor Actuacion::conexionServidorCaes(const OpcionesEnvio& op) {
    Valor documentoActuacion;
    try {
        documentoActuacion = get_dict_datos();
    } catch (const std::exception& e) {
        return fallo(std::string("No se puede preparar el documento de la actuación: ") + e.what());
    }
    Valor perfil = verdadero(op.profile) ? op.profile : perfilPorDefecto();
    auto lista = fichas();
    if (lista.empty()) return fallo("No hay ficha estandard para esta actuación");

    Valor ultima = Valor::mapa();
    for (const auto& f : lista) {
        if (f->aceptadaPorServidor()) continue;
        enlace::Campos campos;
        try {
            campos = camposEnvio(*this, *f, perfil, documentoActuacion, op);
        } catch (const std::exception& e) {
            return fallo(std::string("No se puede preparar la ficha: ") + e.what(), f.get());
        }
        Valor respuesta = aValor(enlace::postCreacionActuacionCae(campos, op.token, op.rutaInforme));
        std::string motivo;
        if (!respuesta.esMapa()) {
            motivo = "la respuesta no es un diccionario";
        } else if (const Valor* e = respuesta.comoMapa()->buscar("error")) {
            motivo = textoParte(*e);
        } else {
            const Valor* precio = respuesta.comoMapa()->buscar("precioCAEkWh");
            const Valor* ahorro = respuesta.comoMapa()->buscar("ahorroEnergetico");
            if (!precio || !ahorro || !esCifra(*precio) || !esCifra(*ahorro))
                motivo = "la respuesta no trae precioCAEkWh y ahorroEnergetico numéricos";
        }
        if (!motivo.empty()) {
            std::cout << "Error en la respuesta del servidor: " << motivo << "\n" << std::flush;
            f->set("preciokWh", 0);
            f->set("ahorroEnergetico", "-");
            return fallo(motivo, f.get());
        }
        const orm::Tabla& r = *respuesta.comoMapa();
        f->set("preciokWh", r.at("precioCAEkWh"));
        f->set("ahorroEnergetico", r.at("ahorroEnergetico"));
        const Valor* id = r.buscar("id");
        f->set("idEnServidor", id && esCifra(*id) ? *id : Valor(true));
        ultima = respuesta;
    }
    return ultima;
}

void declararModelos() {
    Documento::meta();
    Ficha::meta();
    Ficha_Res010_envolvente_reformaMas25::meta();
    Ficha_Res011_envolvente_reformaMas25::meta();
    Ficha_Ter010_envolvente_reformaMas25::meta();
    Ficha_Ter011_envolvente_reformaMas25::meta();
    Ficha_Res020_envolvente_reformaMenos25::meta();
    Ficha_Res021_envolvente_reformaMenos25::meta();
    Ficha_Ter020_envolvente_reformaMenos25::meta();
    Ficha_Ter021_envolvente_reformaMenos25::meta();
    Ficha_Res030_instalacion_solarTermica::meta();
    Ficha_Res060_instalacion_bombaDeCalor::meta();
    Ficha_Ter100_instalacion_bombaDeCalor::meta();
    Ficha_Res070_envolvente_renovacionHuecos::meta();
    Ficha_Res071_envolvente_renovacionHuecos::meta();
    Ficha_Ter060_envolvente_renovacionHuecos::meta();
    Ficha_Ter061_envolvente_renovacionHuecos::meta();
    Ficha_Res070_Hueco::meta();
    Ficha_Res080_envolvente_rehabilitacionProfunda::meta();
    Ficha_Ter080_envolvente_rehabilitacionProfunda::meta();
    Ficha_Ter030_instalacion_luminariasLED::meta();
    PropietarioAhorro::meta();
    Intermediario::meta();
    RepresentanteAhorro::meta();
    RepresentanteAhorroIntermediario::meta();
    Actuacion::meta();
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
