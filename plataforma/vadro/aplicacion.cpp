/*
 * Holds the open document with its flags and pending records, and turns its JSON into the building
 * object the bridge reads. Operations that replace or save the document update that state first
 * and call avisarCambio last, so a listener sees the finished state. Extra information arrives in
 * two steps: the handed-over records wait in pendiente_ until actualizarInformacionExtra compares
 * them with the document and commits them. A rating run reads the envelope through datosIniciales
 * and the project and monthly data through datosGlobales; both report a malformed entry by its
 * path in the JSON.
 */
#include "plataforma/vadro/aplicacion.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "Tarvo/librerias/puenteAnfitrion/ISO52016/meteoDatos.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/actuacionesCae.h"

namespace vadro {

Aplicacion::Aplicacion() = default;

Aplicacion::~Aplicacion() {
    // Another Aplicacion may have been installed since; its registration must survive the end of
    // this one.
    if (anfitrion::application() == this) anfitrion::establecerAplicacion(nullptr);
}

void Aplicacion::instalarComoGlobal() { anfitrion::establecerAplicacion(this); }

void Aplicacion::avisarCambio() {
    if (alCambiarEstado) alCambiarEstado();
}

void Aplicacion::nuevo() {
    documento_ = Documento::nuevo();
    pendiente_.reset();
    modificado_ = false;
    informacionExtraSinGuardar_ = false;
    avisarCambio();
}

// The file is read in full before the other overload runs, so a throw leaves the document, flags
// and pending records as they were.
void Aplicacion::abrir(const std::string& ruta) { abrir(Documento::leer(ruta, limites)); }

void Aplicacion::abrir(Documento leido) {
    // Runs while leido still holds its path; the move below empties that object.
    if (leido.rutaArchivo()) limpiarTemporales(*leido.rutaArchivo());
    documento_ = std::move(leido);
    actuacionesCae::registrarAlAbrir(*documento_);
    // Records handed over for the previous document must not be committed into this one by the
    // next actualizarInformacionExtra.
    pendiente_.reset();
    modificado_ = false;
    informacionExtraSinGuardar_ = false;
    avisarCambio();
}

void Aplicacion::guardar(const std::string& ruta) {
    if (!documento_) throw ErrorDocumento("no hay ningún proyecto abierto");
    documento_->guardar(ruta, limites);  // checks that what it writes reads back before it replaces anything
    // Reached only when the write succeeded; a throw above keeps the old path and both flags. The
    // path is made absolute so that a later change of working directory does not lead recargar
    // elsewhere: "datos/../casa" under "/obra" becomes "/obra/casa". The ".." is resolved on the
    // text alone, without looking at the disk.
    documento_->establecerRutaArchivo(std::filesystem::absolute(ruta).lexically_normal().string());
    modificado_ = false;
    informacionExtraSinGuardar_ = false;
    avisarCambio();
}

void Aplicacion::recargar() {
    if (!documento_ || !documento_->rutaArchivo())
        throw ErrorDocumento("el proyecto no se ha guardado nunca: no hay nada que recargar",
                             Tarvo::rotulosIdioma::rotuloAnfitrion(
                                 "El proyecto no se ha guardado nunca, así que no hay ningún archivo del que recargar "
                                 "los datos. Guárdelo primero con «Guardar como…».")
                                 .utf8_string());
    // Read into a local object first: if this throws, the open document stays. What lives only in
    // memory is then copied across from the old document, which must happen before the assignment
    // destroys it.
    Documento leido = Documento::leer(*documento_->rutaArchivo(), limites);
    leido.copiarInformacionExtraDe(*documento_);
    leido.copiarActuacionesCaeDe(*documento_);
    documento_ = std::move(leido);
    // modificado_ and informacionExtraSinGuardar_ keep their values, because the extra information
    // carried over may still be missing from the file. Records waiting in pendiente_ also stay.
    avisarCambio();
}

void Aplicacion::cerrar() {
    documento_.reset();
    pendiente_.reset();
    modificado_ = false;
    informacionExtraSinGuardar_ = false;
    avisarCambio();
}

void Aplicacion::marcarModificado(bool valor) {
    modificado_ = valor;
    avisarCambio();
}

namespace {

// How the document's informacionExtra stands to those records: other records, the same ones in another order
// (matched by name: the export puts the audit's record last), or the same ones in the same order.
enum class Comparacion { distintos, otroOrden, iguales };

// Compares first in order, then sorted. Stored (a,1),(b,2) against new (b,2),(a,1) differs at
// first and matches once sorted, giving otroOrden; against (b,3),(a,1) it gives distintos. A
// missing or non-array value is distintos, even against an empty list.
Comparacion comparar(const rapidjson::Value* actual, const RegistrosInformacionExtra& registros) {
    if (!actual || !actual->IsArray() || actual->Size() != registros.size()) return Comparacion::distintos;
    using Par = std::pair<std::string_view, std::string_view>;
    // The pairs only view texts owned by the document and by the records, so long texts are not
    // copied. They are valid just for this call, while neither side changes.
    std::vector<Par> guardados, nuevos;
    for (const rapidjson::Value& r : actual->GetArray()) {
        // Precondition: each stored record has both keys, with text values.
        auto texto = [&r](const char* clave) { return std::string_view(r[clave].GetString(), r[clave].GetStringLength()); };
        guardados.emplace_back(texto("nombre"), texto("informacion"));
    }
    for (const auto& [nombre, informacion] : registros) nuevos.emplace_back(nombre, *informacion);
    if (guardados == nuevos) return Comparacion::iguales;
    // Sorting by name and then by text makes records that share a name line up as well.
    std::sort(guardados.begin(), guardados.end());
    std::sort(nuevos.begin(), nuevos.end());
    return guardados == nuevos ? Comparacion::otroOrden : Comparacion::distintos;
}

}  // namespace

// Records equal to those the document holds change nothing: the project is not marked modified by them. In
// the same order they are taken all the same, so that the document shares the texts the bridge holds and
// lets its own equal ones go.
void Aplicacion::actualizarInformacionExtra() {
    // Counts calls, including those that find nothing to commit.
    ++llamadasActualizarInformacionExtra;
    if (!pendiente_ || !documento_) return;
    const Comparacion c = comparar(documento_->informacionExtra(), *pendiente_);
    // With otroOrden the document keeps its own order and texts. The move leaves pendiente_
    // engaged with a moved-from list, hence the reset that follows in both cases.
    if (c != Comparacion::otroOrden) documento_->reemplazarInformacionExtra(std::move(*pendiente_));
    pendiente_.reset();
    if (c != Comparacion::distintos) return;
    // Set before marcarModificado, which notifies the listener; the other order would show it the
    // old value.
    informacionExtraSinGuardar_ = true;
    marcarModificado(true);
}

namespace {

namespace va = Tarvo::librerias::puenteAnfitrion::ISO52016::vinculosAnfitrion;
namespace md = Tarvo::librerias::puenteAnfitrion::ISO52016::meteoDatos;
using rapidjson::Value;

// Being noreturn, it lets the readers below use a pointer right after their check. A typical
// message starts "envolvente.huecos[2].g: ".
[[noreturn]] void malo(const std::string& ruta, const std::string& que) { throw std::invalid_argument(ruta + ": " + que); }

// Null means that the key is absent. A key present with a JSON null gives a valid pointer, so the
// typed readers reject it instead of taking it as missing. The value o must be an object.
const Value* clave(const Value& o, const char* k) {
    auto it = o.FindMember(k);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

double numero(const Value& o, const char* k, const std::string& ruta) {
    const Value* v = clave(o, k);
    if (!v || !v->IsNumber()) malo(ruta + "." + k, "se esperaba un número");
    return v->GetDouble();
}

// Only an absent key gives nullopt; a present value of another type still throws.
std::optional<double> numeroOpcional(const Value& o, const char* k, const std::string& ruta) {
    if (!clave(o, k)) return std::nullopt;
    return numero(o, k, ruta);
}

// The default stands in for an absent key only. Without a default the key is required.
std::string texto(const Value& o, const char* k, const std::string& ruta, const char* defecto = nullptr) {
    const Value* v = clave(o, k);
    if (!v && defecto) return defecto;
    if (!v || !v->IsString()) malo(ruta + "." + k, "se esperaba un texto");
    return v->GetString();
}

// A lone number becomes a list of one, so 20 and [20] read the same. An empty array gives an empty
// list.
std::vector<double> serie(const Value& v, const std::string& ruta) {
    std::vector<double> r;
    if (v.IsNumber()) return {v.GetDouble()};
    if (!v.IsArray()) malo(ruta, "se esperaba un número o una lista de números");
    for (const auto& e : v.GetArray()) {
        if (!e.IsNumber()) malo(ruta, "se esperaba una lista de números");
        r.push_back(e.GetDouble());
    }
    return r;
}

std::array<double, 12> doce(const Value& v, const std::string& ruta) {
    std::vector<double> s = serie(v, ruta);
    // Must come before the copy, which would otherwise overrun or only partly fill the fixed
    // array. A lone number counts as one value and is rejected here.
    if (s.size() != 12) malo(ruta, "se esperaban 12 valores mensuales");
    std::array<double, 12> r{};
    std::copy(s.begin(), s.end(), r.begin());
    return r;
}

va::DatosIniciales datosIniciales(const Documento& d) {
    va::DatosIniciales r;
    const Value* env = d.envolvente();
    const Value& opacos = listaEnvolvente(env, "cerramientos");
    // Loops by index because the position, counted from 0, goes into the error path.
    for (rapidjson::SizeType i = 0; i < opacos.Size(); ++i) {
        const Value& e = opacos[i];
        std::string ruta = "envolvente.cerramientos[" + std::to_string(i) + "]";
        va::ElementoOpaco o;
        o.nombre = texto(e, "nombre", ruta);
        o.tipo = texto(e, "tipo", ruta);
        o.enContactoCon = texto(e, "enContactoCon", ruta, "aire");
        // Both areas stay optional, so a missing one is passed on as missing and not as zero.
        o.superficieNeta = numeroOpcional(e, "superficieNeta", ruta);
        o.superficie = numeroOpcional(e, "superficie", ruta);
        o.U = numero(e, "U", ruta);
        o.orientacion = texto(e, "orientacion", ruta, "");
        r.cerramientos.push_back(std::move(o));
    }
    const Value& huecos = listaEnvolvente(env, "huecos");
    for (rapidjson::SizeType i = 0; i < huecos.Size(); ++i) {
        const Value& e = huecos[i];
        std::string ruta = "envolvente.huecos[" + std::to_string(i) + "]";
        va::Ventana h;
        h.nombre = texto(e, "nombre", ruta);
        h.superficie = numero(e, "superficie", ruta);
        h.Uhueco = numero(e, "Uhueco", ruta);
        h.porcMarco = numero(e, "porcMarco", ruta);
        h.g = numero(e, "g", ruta);
        // Required here, while an opaque element without orientation gets an empty text.
        h.orientacion = texto(e, "orientacion", ruta);
        h.tipo = texto(e, "tipoHueco", ruta, "Hueco");
        // A missing shading factor reads as 1.0.
        h.factorSombra = numeroOpcional(e, "factorSombra", ruta).value_or(1.0);
        r.huecos.push_back(std::move(h));
    }
    const Value& puentes = listaEnvolvente(env, "puentesTermicos");
    for (rapidjson::SizeType i = 0; i < puentes.Size(); ++i) {
        const Value& e = puentes[i];
        std::string ruta = "envolvente.puentesTermicos[" + std::to_string(i) + "]";
        r.puentesTermicos.push_back({texto(e, "nombre", ruta), numero(e, "longitud", ruta), numero(e, "fi", ruta)});
    }
    return r;
}

va::DatosGlobales datosGlobales(const Documento& d) {
    va::DatosGlobales g;
    const Value& p = d.proyecto();
    g.HE1 = texto(p, "HE1", "proyecto", "");
    g.superficie = p["superficie"].GetDouble();
    g.programa = p["programa"].GetString();
    const Value* cm = d.calculoMensual();
    // Without monthly data the remaining fields keep their defaults, and the installation's
    // climate file is not read.
    if (!cm) return g;
    const std::string ruta = "calculoMensual";
    auto& c = g.calculoMensual;
    // Here and below, an absent key leaves the default of the target struct; a present one is
    // checked and replaces it.
    if (const Value* v = clave(*cm, "temperaturaConsignaCalefaccion")) c.temperaturaConsignaCalefaccion = serie(*v, ruta + ".temperaturaConsignaCalefaccion");
    if (const Value* v = clave(*cm, "temperaturaConsignaRefrigeracion")) c.temperaturaConsignaRefrigeracion = serie(*v, ruta + ".temperaturaConsignaRefrigeracion");
    if (const Value* h = clave(*cm, "horariosConsigna")) {
        if (!h->IsObject()) malo(ruta + ".horariosConsigna", "se esperaba un objeto");
        va::HorariosConsigna horarios;
        if (const Value* v = clave(*h, "calefaccion")) horarios.calefaccion = serie(*v, ruta + ".horariosConsigna.calefaccion");
        if (const Value* v = clave(*h, "refrigeracion")) horarios.refrigeracion = serie(*v, ruta + ".horariosConsigna.refrigeracion");
        // Assigned whenever the object is present, even if it holds neither schedule.
        c.horariosConsigna = std::move(horarios);
    }
    c.caudalVentilacion = numeroOpcional(*cm, "caudalVentilacion", ruta);
    c.renovacionesHora = numeroOpcional(*cm, "renovacionesHora", ruta);
    c.volumen = numeroOpcional(*cm, "volumen", ruta);
    if (auto v = numeroOpcional(*cm, "factorAjusteVentilacion", ruta)) c.factorAjusteVentilacion = *v;
    if (const Value* v = clave(*cm, "gananciasInternas")) c.gananciasInternas = serie(*v, ruta + ".gananciasInternas");
    if (auto v = numeroOpcional(*cm, "capacidadCalorificaPorArea", ruta)) c.capacidadCalorificaPorArea = *v;
    c.latitud = numeroOpcional(*cm, "latitud", ruta);
    // Tests for absence of the key: "clima": null does not select the zone's climate but fails the
    // object check in the other branch.
    if (!clave(*cm, "clima")) {
        // The zone's climate of the installation's climate data.
        const auto datos = md::leerDatosClima(md::rutaDatosClima(anfitrion::rutaActual()));
        auto it = datos.climas.find(g.HE1);
        // A project without HE1 looks up an empty zone name, and the message then shows empty
        // quotes.
        if (it == datos.climas.end()) malo(ruta, "no hay clima y la zona \"" + g.HE1 + "\" no está en clima.dump");
        c.clima = va::ClimaMensual{it->second.temperaturasExteriores, it->second.radiacion};
    } else if (const Value* clima = clave(*cm, "clima")) {
        if (!clima->IsObject()) malo(ruta + ".clima", "se esperaba un objeto");
        va::ClimaMensual m;
        const Value* t = clave(*clima, "temperaturasExteriores");
        if (!t) malo(ruta + ".clima", "falta la clave \"temperaturasExteriores\"");
        m.temperaturasExteriores = doce(*t, ruta + ".clima.temperaturasExteriores");
        // Radiation may be missing, which leaves the map empty; each orientation that is present
        // needs its twelve values.
        if (const Value* rad = clave(*clima, "radiacion")) {
            if (!rad->IsObject()) malo(ruta + ".clima.radiacion", "se esperaba un objeto");
            for (const auto& o : rad->GetObject())
                m.radiacion[o.name.GetString()] = doce(o.value, ruta + ".clima.radiacion." + o.name.GetString());
        }
        c.clima = std::move(m);
    }
    return g;
}

}  // namespace

void PrincipalDocumento::calculoCalificacion() {
    // Counted before the checks, so failed runs count too.
    ++llamadasCalculoCalificacion;
    if (falloCalculo) throw std::runtime_error(*falloCalculo);
    const Documento* d = aplicacion_.documento();
    if (!d) throw std::runtime_error("no hay ningún proyecto abierto");
    // Built aside: if either reader throws, objEdificio_ keeps the result of the last good run.
    // The braces evaluate left to right, so an envelope error is reported before a project one.
    // The later assignment changes the member in place, and references obtained from objEdificio()
    // then see the new data.
    anfitrion::ObjEdificio nuevo{datosIniciales(*d), datosGlobales(*d)};
    objEdificio_ = std::move(nuevo);
}

}  // namespace vadro
