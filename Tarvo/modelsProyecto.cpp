// The audit project's exchange with the host project: its views onto the host project, file and folder
// names, hours of use, the reset of the registers, the import and reconciliation of installations and
// measure sets, the export of the audit into the host's extra-information record, and the savings of a
// host measure per energy carrier and per installation.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"
#include "plataforma/anfitrion/facilidades.h"

namespace Tarvo::models {
namespace {

using orm::Valor;
using Instalaciones = orm::TablaOrdenada<std::shared_ptr<InstalacionInterfazVadro>>;
namespace numeros = Tarvo::librerias::numeros;

[[noreturn]] void sinAtributo(std::string_view nombre) {
    throw orm::ErrorAtributo("'NoneType' object has no attribute '" + std::string(nombre) + "'");
}

using Tarvo::rotulosIdioma::texto;

// ---- Paths ------------------------------------------------------------------------------------------
// Both the backslash and "/" separate, and a drive prefix ("C:" or "\\server\share") stays with the
// folder: the host's own rules, which also read plain POSIX paths.

bool esSeparador(char c) { return c == '/' || c == '\\'; }

std::size_t longitudUnidad(std::string_view p) {
    if (p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'))) return 2;
    if (p.size() >= 3 && esSeparador(p[0]) && esSeparador(p[1]) && !esSeparador(p[2])) {
        std::size_t servidor = p.find_first_of("/\\", 2);
        if (servidor == std::string_view::npos) return 0;
        std::size_t recurso = p.find_first_of("/\\", servidor + 1);
        if (recurso == servidor + 1) return 0;
        return recurso == std::string_view::npos ? p.size() : recurso;
    }
    return 0;
}

// (folder, last component); the folder loses its trailing separators unless it is a root.
std::pair<std::string, std::string> separarRuta(std::string_view ruta) {
    const std::size_t u = longitudUnidad(ruta);
    std::string_view resto = ruta.substr(u);
    std::size_t i = resto.size();
    while (i > 0 && !esSeparador(resto[i - 1])) --i;
    std::string_view cabeza = resto.substr(0, i);
    std::size_t k = cabeza.size();
    while (k > 0 && esSeparador(cabeza[k - 1])) --k;
    if (k > 0) cabeza = cabeza.substr(0, k);
    return {std::string(ruta.substr(0, u)) + std::string(cabeza), std::string(resto.substr(i))};
}

// The name without its extension; dots at the start of the name never begin one.
std::string sinExtension(const std::string& nombre) {
    const std::size_t punto = nombre.rfind('.');
    const std::size_t primero = nombre.find_first_not_of('.');
    if (punto == std::string::npos || primero == std::string::npos || punto < primero) return nombre;
    return nombre.substr(0, punto);
}

std::string recortar(const std::string& t) {
    const char* blancos = " \t\n\r\f\v";
    const std::size_t inicio = t.find_first_not_of(blancos);
    if (inicio == std::string::npos) return "";
    return t.substr(inicio, t.find_last_not_of(blancos) - inicio + 1);
}

// Joins a folder and a name with the separator of the folder's own style.
std::string unir(const std::string& carpeta, const std::string& nombre) {
    if (carpeta.empty()) return nombre;
    if (esSeparador(carpeta.back())) return carpeta + nombre;
    const std::size_t u = longitudUnidad(carpeta);
    if (u == carpeta.size() && u == 2) return carpeta + nombre;  // "C:" + name, relative to that drive
    const bool windows = u > 0 || carpeta.find('\\') != std::string::npos;
    return carpeta + (windows ? '\\' : '/') + nombre;
}

std::string reemplazarTodo(std::string t, const std::string& de, const std::string& por) {
    for (std::size_t i = t.find(de); i != std::string::npos; i = t.find(de, i + por.size())) t.replace(i, de.size(), por);
    return t;
}

// ---- Host objects -----------------------------------------------------------------------------------

std::shared_ptr<ProyectoInterfazVadro> hostDe(const Proyecto& p, std::string_view leido) {
    auto host = p.proyectoInterfazVadro();
    if (!host) sinAtributo(leido);
    return host;
}

double numero(const orm::Objeto& o, std::string_view nombre) { return o.get(nombre).numero(); }

orm::RefObjeto objetoDe(const Valor& v, std::string_view nombre) {
    if (!v.esObjeto()) sinAtributo(nombre);
    return v.comoObjeto();
}

orm::Lista listaValor(const Valor& v) {
    if (!v.esLista()) throw orm::ErrorTipo("'NoneType' object is not iterable");
    return v.comoLista();
}

// The host project's `instalaciones` or `conjuntos` (the read fails without a link or without the list).
const orm::Lista listaHost(const Proyecto& p, const char* nombre) {
    return listaValor(hostDe(p, nombre)->get(nombre));
}

std::size_t tamanoLista(const Proyecto& p, const char* nombre) {
    if (!p.tieneAtributo(nombre)) return 0;
    orm::Lista l = p.getLista(nombre);
    return l ? l->size() : 0;
}

void quitarDeLista(Proyecto& p, const char* nombre, const orm::Objeto* registro) {
    orm::Lista l = p.getLista(nombre);
    if (!l) return;
    auto it = std::find_if(l->begin(), l->end(), [&](const Valor& v) { return v.esObjeto() && v.comoObjeto().get() == registro; });
    if (it != l->end()) l->erase(it);
}

// A name as a key of the look-ups by name: texts by their text, values of other kinds apart from them.
std::string claveNombre(const Valor& nombre) {
    return nombre.esTexto() ? "t" + nombre.comoTexto() : "v" + orm::textoDe(nombre);
}

std::string claveNombreDe(const orm::Objeto& o) { return claveNombre(o.get("nombre")); }

// How many host objects of a list bear each name.
std::unordered_map<std::string, std::size_t> nombresHost(const orm::Lista& host) {
    std::unordered_map<std::string, std::size_t> r;
    for (const Valor& v : *host)
        if (v.esObjeto()) ++r[claveNombreDe(*v.comoObjeto())];
    return r;
}

// ---- Filling records from host objects ----------------------------------------------------------------

void rellenarInstalacion(InstalacionTermica& r, const orm::RefObjeto& host, Proyecto& p, bool marcar) {
    r.set("instalacionInterfazVadro", Valor(host));
    r.set("nombre", host->get("nombre"));
    r.set("proyecto", Valor(p.shared_from_this()));
    r.tipoInstalacion();
    if (marcar) r.set("existeEnVadro", true);
}

// The set's texts are copied on first use too: the first save of a new audit holds what every later one does.
void rellenarMedida(MedidaMejora& r, const orm::RefObjeto& conjunto, Proyecto& p) {
    r.set("medidaMejoraInterfazVadro", Valor(conjunto));
    r.set("nombre", conjunto->get("nombre"));
    r.set("caracteristicas", conjunto->get("caracteristicas"));
    r.set("otrosDatos", conjunto->get("otrosDatos"));
    r.set("proyecto", Valor(p.shared_from_this()));
    const orm::Lista medidas = listaValor(conjunto->get("medidas"));
    if (medidas->empty()) throw orm::ErrorIndice("list index out of range");
    orm::RefObjeto primera = objetoDe(medidas->front(), "vidaUtil");
    r.set("vidaUtil", primera->get("vidaUtil"));
    r.set("coste", primera->get("inversion"));
    r.set("esMedidaVadro", true);
    r.getAhorroEnergetico();
    r.tipoMedida();
}

// The project's records of class T by name, each name's records in register order. They are handed out in
// host order: the k-th host object of a name gets the k-th record of that name, so host objects that share
// a name each keep their own record.
template <class T>
class RegistrosPorNombre {
public:
    explicit RegistrosPorNombre(Proyecto& p) {
        const auto lista = T::meta().objects().filter({{"proyecto", Valor(p.shared_from_this())}});
        for (const auto& r : *lista)
            if (auto registro = std::dynamic_pointer_cast<T>(r))
                porNombre_[claveNombreDe(*registro)].registros.push_back(std::move(registro));
    }
    // The next record of that name not yet handed out; null when there is none.
    std::shared_ptr<T> siguiente(const Valor& nombre) {
        auto it = porNombre_.find(claveNombre(nombre));
        if (it == porNombre_.end() || it->second.usados == it->second.registros.size()) return nullptr;
        return it->second.registros[it->second.usados++];
    }

private:
    struct Nombre {
        std::vector<std::shared_ptr<T>> registros;
        std::size_t usados = 0;
    };
    std::unordered_map<std::string, Nombre> porNombre_;
};

// Every host installation's record, when there is one, linked again and retyped; none is created.
void enlazarInstalaciones(Proyecto& p, const orm::Lista& host, bool crearQueFalten) {
    RegistrosPorNombre<InstalacionTermica> registros(p);
    for (const Valor& v : *host) {
        orm::RefObjeto instalacion = objetoDe(v, "nombre");
        auto r = registros.siguiente(instalacion->get("nombre"));
        if (r) rellenarInstalacion(*r, instalacion, p, false);
        else if (crearQueFalten) rellenarInstalacion(*orm::crear<InstalacionTermica>(), instalacion, p, true);
    }
}

// Takes out of the project's list the host-derived records of the class that no host object backs: of a
// name the host has k objects of, the first k records in register order stay, the rest go.
template <class T>
void podar(Proyecto& p, const char* lista, const char* bandera, const orm::Lista& host) {
    // (the filtered list is held here: Manager::filterDe iterates a temporary that is already gone)
    const auto candidatos = T::meta().objects().filter({{"proyecto", Valor(p.shared_from_this())}, {bandera, true}});
    auto nombres = nombresHost(host);
    for (const auto& r : *candidatos) {
        auto quedan = nombres.find(claveNombreDe(*r));
        if (quedan != nombres.end() && quedan->second > 0) --quedan->second;
        else quitarDeLista(p, lista, r.get());
    }
}

// ---- Savings ------------------------------------------------------------------------------------------

std::shared_ptr<ConjuntoMedidaMejoraInterfazVadro> conjuntoDe(const MedidaMejora& m, std::string_view leido) {
    auto c = m.getObjeto<ConjuntoMedidaMejoraInterfazVadro>("medidaMejoraInterfazVadro");
    if (!c) sinAtributo(leido);
    return c;
}

std::shared_ptr<Proyecto> proyectoDe(const MedidaMejora& m, std::string_view leido) {
    auto p = m.getObjeto<Proyecto>("proyecto");
    if (!p) sinAtributo(leido);
    return p;
}

// Share of the base consumption saved; nothing is saved from a base of 0.
double porcentajeAhorro(double despues, double antes) { return antes == 0.0 ? 0.0 : 100.0 - (100.0 * despues) / antes; }

// A demand ratio of the set to the base case; a base demand of 0 leaves the consumption as it is.
double factorDemanda(const orm::Objeto& conjunto, const orm::Objeto& base, const char* nombre) {
    const double b = numero(base, nombre);
    return b == 0.0 ? 1.0 : numero(conjunto, nombre) / b;
}

enum class Caso { ambos, nueva, quitada };

struct Servicio {
    const char* sufijo;
    const char* consumo;
    const char* porcCubierta;
    const char* sup;
    const char* etiqueta;
};

const Servicio kServicios[] = {
    {"ACS", "consumoACS", "porcCubiertaACS", "supACS", N_("Instalación ACS")},
    {"Cal", "consumoCal", "porcCubiertaCal", "supCal", N_("Instalación Cal")},
    {"Ref", "consumoRef", "porcCubiertaRef", "supRef", N_("Instalación Ref")},
};

void cantidades(orm::Tabla& r, const std::string& despues, const std::string& antes, const std::string& ahorro, double d,
                double a, double porcentaje) {
    r.poner(despues, d);
    r.poner(antes, a);
    r.poner(ahorro, porcentaje);
}

double porcentajeDelCaso(Caso caso, double despues, double antes) {
    if (caso == Caso::nueva) return -100.0;
    if (caso == Caso::quitada) return 100.0;
    return porcentajeAhorro(despues, antes);
}

// The three services of a fuel-using installation.
void serviciosTermicos(orm::Tabla& r, Caso caso, const orm::Objeto* S, const orm::Objeto* B, double f, double A, double kC,
                       double kR) {
    for (const Servicio& s : kServicios) {
        const std::string sufijo = s.sufijo;
        const double k = sufijo == "Cal" ? kC : sufijo == "Ref" ? kR : 1.0;
        const std::string despues = "consumoTotal" + sufijo, antes = "consumoTotalProyecto" + sufijo,
                          ahorro = "porcAhorroConsumoTotal" + sufijo;
        auto etiquetas = [&](const Valor& cubierta, const Valor& superficie) {
            r.poner("servicio" + sufijo, texto(_(s.etiqueta)));
            r.poner("PorcentajeCubierta" + sufijo, cubierta);
            r.poner("SuperficieCubierta" + sufijo, superficie);
        };
        if (caso == Caso::ambos) {
            const double d = numero(*S, s.consumo) * f * A * k;
            const double a = numero(*B, s.consumo) * f * A;
            r.poner(despues, d);
            r.poner(antes, a);
            if (d != 0.0 || a != 0.0) {
                r.poner(ahorro, porcentajeAhorro(d, a));
                etiquetas(Valor(numero(*S, s.porcCubierta)), Valor(numero(*S, s.sup)));
            }
        } else if (caso == Caso::nueva) {
            if (numero(*S, s.consumo) == 0.0) continue;
            cantidades(r, despues, antes, ahorro, numero(*S, s.consumo) * f * A, 0.0, -100.0);
            etiquetas(Valor(numero(*S, s.porcCubierta)), Valor(numero(*S, s.sup)));
        } else {
            if (numero(*B, s.consumo) == 0.0) continue;
            cantidades(r, despues, antes, ahorro, 0.0, numero(*B, s.consumo) * f * A, 100.0);
            etiquetas(Valor(0.0), Valor(0.0));
        }
    }
}

// The generated and consumed energy of an energy contribution.
void contribucion(orm::Tabla& r, Caso caso, const orm::Objeto* S, const orm::Objeto* B, double f) {
    const orm::Objeto* X = caso == Caso::quitada ? B : S;
    const double genera = numero(*X, "energiaGenerada");
    if (genera > 0.0) {
        double d = 0.0, a = 0.0;
        if (caso != Caso::quitada) d = -genera * f;
        if (caso == Caso::quitada) a = -genera * f;
        if (caso == Caso::ambos) {
            const double G = B->tiene("instalacionInterfazVadro")
                                 ? numero(*objetoDe(B->get("instalacionInterfazVadro"), "energiaGenerada"), "energiaGenerada")
                                 : numero(*B, "energiaGenerada");
            a = -G * f;
        }
        cantidades(r, "energiaGenerada", "energiaGeneradaProyecto", "porcAhorroEnergiaGenerada", d, a, porcentajeDelCaso(caso, d, a));
        r.poner("combustible", texto(_("Electricidad")));
    }
    const double consume = numero(*X, "energiaConsumida");
    if (consume > 0.0) {
        double d = caso == Caso::quitada ? 0.0 : consume * f;
        double a = caso == Caso::nueva ? 0.0 : caso == Caso::quitada ? consume * f : numero(*B, "energiaConsumida") * f;
        cantidades(r, "energiaConsumida", "energiaConsumidaProyecto", "porcAhorroEnergiaConsumida", d, a, porcentajeDelCaso(caso, d, a));
    }
}

// Lighting, fans and pumps: one consumption each, from `cantidad` of an installation.
void electrico(orm::Tabla& r, Caso caso, const orm::Objeto* S, const orm::Objeto* B, const std::function<double(const orm::Objeto&)>& cantidad,
               const std::string& sufijo, const char* servicio, const char* tipologia) {
    const double d = caso == Caso::quitada ? 0.0 : cantidad(*S);
    const double a = caso == Caso::nueva ? 0.0 : cantidad(*B);
    cantidades(r, "consumoTotal" + sufijo, "consumoTotalProyecto" + sufijo, "porcAhorroConsumoTotal" + sufijo, d, a,
               porcentajeDelCaso(caso, d, a));
    r.poner("servicio", texto(_(servicio)));
    r.poner("tipologia", texto(_(tipologia)));
}

bool esBomba(const std::string& clase) {
    for (const char* b : {"Bomba", "BombaConocida", "BombaEstimada", "BombaEstimadaPorCurva", "BombaEstimadaPorEscalones"})
        if (clase == b) return true;
    return false;
}

std::string claseDe(const orm::Objeto& o) {
    if (auto v = dynamic_cast<const Tarvo::librerias::puenteAnfitrion::models::ObjetoVadro*>(&o)) return v->nombreClase();
    return o.clase().nombre();
}

// The yearly equivalent hours of the audit project behind the set's host project.
double horasDelConjunto(const ConjuntoMedidaMejoraInterfazVadro& conjunto) {
    auto host = conjunto.proyecto();
    if (!host) sinAtributo("proyectoTarvo");
    auto proyecto = std::dynamic_pointer_cast<Proyecto>(objetoDe(host->get("proyectoTarvo"), "numeroHorasEquivalente"));
    if (!proyecto) sinAtributo("numeroHorasEquivalente");
    return proyecto->numeroHorasEquivalente();
}

orm::Tabla registroInstalacion(const std::string& nombre, const ConjuntoMedidaMejoraInterfazVadro& conjunto,
                               const std::shared_ptr<InstalacionInterfazVadro>& S,
                               const std::shared_ptr<InstalacionInterfazVadro>& B, double A, const orm::Objeto& resBase,
                               const orm::Objeto& resConjunto) {
    orm::Tabla r;
    r.poner("nombre", nombre);
    // An installation whose record lacks its factor counts as no contribution: its quantities are zero.
    const std::optional<double> factor = B ? factorAjusteDe(*B) : 1.0;
    const double f = factor.value_or(0.0);
    r.poner("factorAjuste", factor ? Valor(*factor) : Valor());
    const Caso caso = S && B ? Caso::ambos : S ? Caso::nueva : Caso::quitada;
    r.poner("nuevaEnConjunto", caso == Caso::nueva);
    double kC = 1.0, kR = 1.0;
    if (S && B && S->igualA(*B)) {
        kC = factorDemanda(resConjunto, resBase, "ddaNetaCal");
        kR = factorDemanda(resConjunto, resBase, "ddaNetaRef");
    }
    r.poner("factorReduccionDemandaCalefaccion", kC);
    r.poner("factorReduccionDemandaRefrigeracion", kR);
    const std::shared_ptr<InstalacionInterfazVadro>& X = caso == Caso::quitada ? B : S;
    r.poner("instancia", Valor(X));
    const std::string clase = claseDe(*X);

    if (X->tiene("combustible")) {
        const Valor combustible = X->get("combustible");
        if (!combustible.esTexto()) throw orm::ErrorTipo("el combustible de '" + nombre + "' no es un texto");
        r.poner("combustible", texto(_(combustible.comoTexto().empty() ? std::string(N_("Medioambiente")) : combustible.comoTexto())));
        if (clase.find("ContribucionEnergetica") != std::string::npos) {
            r.poner("servicio", texto(_("Contribuciones renovables")));
            r.poner("tipologia", texto(_("Contribuciones energéticas")));
            contribucion(r, caso, S.get(), B.get(), f);
        } else {
            const Valor tipo = X->get("tipoInstalacion");
            const std::string* tipologia = tipo.esTexto() ? listados::dictTipologia().buscar(tipo.comoTexto()) : nullptr;
            if (!tipologia) throw orm::ErrorClave(orm::textoDe(tipo));
            r.poner("tipologia", *tipologia);
            serviciosTermicos(r, caso, S.get(), B.get(), f, A, kC, kR);
        }
        return r;
    }
    r.poner("combustible", texto(_("Electricidad")));
    auto consumo = [f](const orm::Objeto& i) { return numero(i, "consumo") * f; };
    if (clase.find("Ilumina") != std::string::npos) {
        const double H = horasDelConjunto(conjunto);
        electrico(r, caso, S.get(), B.get(), [&](const orm::Objeto& i) { return numero(i, "potenciaReal") * H * f / 1000.0; },
                  "Iluminacion", N_("Iluminación"), N_("Equipos de iluminación"));
    } else if (clase.find("Ventilador") != std::string::npos) {
        electrico(r, caso, S.get(), B.get(), consumo, "Ventilador", N_("Ventiladores"), N_("Ventiladores"));
    } else if (esBomba(clase)) {
        electrico(r, caso, S.get(), B.get(), consumo, "Bombas", N_("Bombeo"), N_("Equipos de bombeo"));
    }
    return r;
}

// Host installations by name in the order first seen; a later one of a name takes the earlier one's place.
// Looked up through a hash: a listing over every measure reads it once per installation and measure.
class PorNombre {
public:
    using Entrada = std::pair<std::string, std::shared_ptr<InstalacionInterfazVadro>>;
    void poner(std::string nombre, std::shared_ptr<InstalacionInterfazVadro> instalacion) {
        auto [it, nueva] = indice_.try_emplace(nombre, entradas_.size());
        if (nueva) entradas_.emplace_back(std::move(nombre), std::move(instalacion));
        else entradas_[it->second].second = std::move(instalacion);
    }
    const std::shared_ptr<InstalacionInterfazVadro>* buscar(const std::string& nombre) const {
        auto it = indice_.find(nombre);
        return it == indice_.end() ? nullptr : &entradas_[it->second].second;
    }
    auto begin() const { return entradas_.begin(); }
    auto end() const { return entradas_.end(); }

private:
    std::vector<Entrada> entradas_;
    std::unordered_map<std::string, std::size_t> indice_;
};

// The host installations of the project's installation records, by name (Proyecto::dictInstalaciones()).
PorNombre instalacionesPorNombre(const Proyecto& p) {
    if (!p.tieneAtributo("instalacionesTermicas")) throw orm::ErrorAtributo("'Proyecto' object has no attribute 'instalacionesTermicas'");
    PorNombre r;
    for (const Valor& v : *listaValor(p.get("instalacionesTermicas"))) {
        auto instalacion = objetoDe(v, "instalacionInterfazVadro")->getObjeto<InstalacionInterfazVadro>("instalacionInterfazVadro");
        if (!instalacion) sinAtributo("nombre");
        r.poner(instalacion->getTexto("nombre"), instalacion);
    }
    return r;
}

// ---- Members by name ----------------------------------------------------------------------------------

template <class T, class F>
orm::Operacion operacion(F f) { return orm::operacionDe<T>(std::move(f)); }

template <class T, class F>
std::function<Valor(const orm::Objeto&)> calculado(F f) { return orm::calculadoDe<T>(std::move(f)); }

Valor mapaDeTabla(orm::Tabla t) { return Valor(std::make_shared<orm::Tabla>(std::move(t))); }

void declararMiembrosProyecto() {
    using P = Proyecto;
    orm::Clase& c = Proyecto::meta();
    c.calculado("perfilDeUso", calculado<P>([](const P& p) { return p.perfilDeUso(); }))
        .calculado("superficie", calculado<P>([](const P& p) { return p.superficie(); }))
        .calculado("programa", calculado<P>([](const P& p) { return p.programa(); }))
        .calculado("resultados", calculado<P>([](const P& p) { return p.resultados(); }))
        .calculado("casoValido", calculado<P>([](const P& p) { return p.casoValido(); }))
        .calculado("rutaArchivo", calculado<P>([](const P& p) { return Valor(p.rutaArchivo()); }))
        .calculado("nombreArchivo", calculado<P>([](const P& p) { return Valor(p.nombreArchivo()); }))
        .calculado("rutaImagenes", calculado<P>([](const P& p) { return Valor(p.rutaImagenes()); }))
        .calculado("nombreXML", calculado<P>([](const P& p) { return Valor(p.nombreXML()); }))
        .calculado("numeroHorasEquivalente", calculado<P>([](const P& p) { return Valor(p.numeroHorasEquivalente()); }))
        .calculado("dictInstalaciones", calculado<P>([](const P& p) {
            orm::Tabla t;
            for (const auto& [nombre, instalacion] : p.dictInstalaciones()) t.poner(nombre, Valor(instalacion));
            return mapaDeTabla(std::move(t));
        }))
        .operacion("resetearTodasLasClases", [](orm::Model&, const orm::Nombrados&) { P::resetearTodasLasClases(); return Valor(); });
    const std::pair<const char*, void (P::*)()> operaciones[] = {
        {"importarDeInterfazDeVadro", &P::importarDeInterfazDeVadro},
        {"importarInstalacionesDeInterfazDeVadro", &P::importarInstalacionesDeInterfazDeVadro},
        {"importarMejorasDeInterfazVadro", &P::importarMejorasDeInterfazVadro},
        {"actualizarInstalacionesDeInterfazDeVadro", &P::actualizarInstalacionesDeInterfazDeVadro},
        {"actualizarMejorasDeInterfazVadro", &P::actualizarMejorasDeInterfazVadro},
        {"exportarAInterfazVadro", &P::exportarAInterfazVadro},
        {"exportarAInterfazVadroInformacionExtra", &P::exportarAInterfazVadroInformacionExtra},
        {"eliminarInformacionExtra", &P::eliminarInformacionExtra},
        {"exportarAAplicacionVadroInformacionExtra", &P::exportarAAplicacionVadroInformacionExtra},
    };
    for (const auto& [nombre, metodo] : operaciones)
        c.operacion(nombre, operacion<P>([metodo = metodo](P& p) { (p.*metodo)(); return Valor(); }));
}

// The measure's class translates its labels when it is declared, so its members by name are added on
// first use of the project's exchange (never at load).
void declararMiembrosMedida() {
    static const bool hecho = [] {
        MedidaMejora::declararAhorrosPorNombre(MedidaMejora::meta());
        return true;
    }();
    (void)hecho;
}

// The project's class holds no translated text: its members by name are there from load.
const bool miembrosProyecto = [] {
    declararMiembrosProyecto();
    return true;
}();

}  // namespace

void MedidaMejora::declararAhorrosPorNombre(orm::Clase& c) {
    using M = MedidaMejora;
    c.calculado("resultados", calculado<M>([](const M& m) { return m.resultados(); }))
        .calculado("energiaAhorradaConFactor", calculado<M>([](const M& m) { return Valor(m.energiaAhorradaConFactor()); }))
        .calculado("ahorroEconomicoAnual", calculado<M>([](const M& m) { return Valor(m.ahorroEconomicoAnual()); }))
        .calculado("listadoInstalaciones", calculado<M>([](const M& m) {
            Valor lista = Valor::lista();
            for (auto& r : m.listadoInstalaciones()) lista.comoLista()->push_back(mapaDeTabla(std::move(r)));
            return lista;
        }))
        .operacion("ahorroFuentesEnergeticas", operacion<M>([](M& m) {
            orm::Tabla t;
            for (const auto& [fuente, ahorro] : m.ahorroFuentesEnergeticas()) t.poner(fuente, ahorro);
            return mapaDeTabla(std::move(t));
        }))
        .operacion("getAhorroEnergetico", operacion<M>([](M& m) { m.getAhorroEnergetico(); return Valor(); }));
}

// ==== Proyecto: views onto the host project ============================================================

orm::Valor Proyecto::perfilDeUso() const { return hostDe(*this, "perfilDeUso")->get("perfilDeUso"); }
orm::Valor Proyecto::superficie() const { return hostDe(*this, "superficie")->get("superficie"); }
orm::Valor Proyecto::programa() const { return hostDe(*this, "programa")->get("programa"); }
orm::Valor Proyecto::resultados() const { return hostDe(*this, "resultados")->get("resultados"); }

orm::Valor Proyecto::casoValido() const {
    auto host = proyectoInterfazVadro();
    return host ? host->get("casoValido") : Valor(false);
}

namespace {
// The host project file's path; none (an unsaved project) cannot be split.
std::string rutaHost(const Proyecto& p) {
    Valor v = hostDe(p, "rutaArchivo")->get("rutaArchivo");
    if (!v.esTexto()) throw orm::ErrorTipo("expected str, bytes or os.PathLike object, not NoneType");
    return v.comoTexto();
}
}  // namespace

std::string Proyecto::rutaArchivo() const { return separarRuta(rutaHost(*this)).first; }
std::string Proyecto::nombreArchivo() const { return sinExtension(separarRuta(rutaHost(*this)).second); }
std::string Proyecto::rutaImagenes() const { return unir(rutaArchivo(), recortar(nombreArchivo())); }

std::string Proyecto::nombreXML() const {
    const std::string porDefecto = tablasBase::DirectorioDoc() + "/archivoXMlAuditoriaTarvo.xml";
    const Valor v = hostDe(*this, "rutaArchivo")->get("rutaArchivo");
    if (!v.esTexto() || v.comoTexto().empty()) return porDefecto;
    const std::string& ruta = v.comoTexto();
    for (const char* extension : {".vadro", ".VADRO"})
        if (ruta.find(extension) != std::string::npos) return reemplazarTodo(ruta, extension, "AuditoriaTarvo.xml");
    return porDefecto;
}

orm::TablaOrdenada<std::shared_ptr<InstalacionInterfazVadro>> Proyecto::dictInstalaciones() const {
    Instalaciones r;
    for (const auto& [nombre, instalacion] : instalacionesPorNombre(*this)) r.poner(nombre, instalacion);
    return r;
}

double Proyecto::numeroHorasEquivalente() const {
    struct Uso {
        const char* marca;
        double laborable, primerFinDeSemana, segundoFinDeSemana;
    };
    auto horas = [](double laborable, double primero, double segundo) { return 52.0 * (5.0 * laborable + primero + segundo); };
    const Valor prog = programa();
    if (prog.esTexto() && prog.comoTexto() == "Residencial") return horas(24, 24, 24);
    const Valor perfil = perfilDeUso();
    if (!perfil.esTexto()) throw orm::ErrorTipo("argument of type 'NoneType' is not iterable");
    static const Uso usos[] = {{"8h", 8, 8, 0}, {"12h", 12, 8, 0}, {"16h", 16, 8, 0}, {"24h", 24, 8, 0}};
    for (const Uso& u : usos)
        if (perfil.comoTexto().find(u.marca) != std::string::npos) return horas(u.laborable, u.primerFinDeSemana, u.segundoFinDeSemana);
    return 0.0;
}

// Also DatosGenerales and EstandaresGestion: a record restored from the stored audit would otherwise meet
// its stale twin of the previous opening in the uniqueness check and could never be saved.
void Proyecto::resetearTodasLasClases() {
    declararMiembrosMedida();
    for (orm::Clase* c : {&InstalacionTermica::meta(), &Consumo::meta(), &Iluminacion::meta(), &MedidaMejora::meta(),
                          &OtroEquipo::meta(), &Renovable::meta(), &Vehiculo::meta(), &Proyecto::meta(),
                          &DatosGenerales::meta(), &EstandaresGestion::meta()})
        c->reset();
}

// ==== Proyecto: import and reconciliation ================================================================

void Proyecto::importarDeInterfazDeVadro() {
    declararMiembrosMedida();
    ProyectoInterfazVadro::crear();
    ProyectoInterfazVadro::resetTodosObjetos();
    try {
        auto host = ProyectoInterfazVadro::crear();
        host->importarDeAplicacionVadroCasoBase();
        host->importarDeVadroConjuntos();
        set("proyectoInterfazVadro", Valor(host));
    } catch (const std::bad_alloc&) {
        throw;  // out of memory: the opening fails, it does not go on without a host project
    } catch (const std::exception& e) {
        anfitrion::registro(anfitrion::Nivel::informacion, "Exception", anfitrion::descripcionExcepcion(e));
    }
}

void Proyecto::importarInstalacionesDeInterfazDeVadro() {
    auto host = proyectoInterfazVadro();
    if (!host || !host->tieneAtributo("instalaciones")) return;
    for (const Valor& v : *listaValor(host->get("instalaciones")))
        rellenarInstalacion(*orm::crear<InstalacionTermica>(), objetoDe(v, "nombre"), *this, true);
}

void Proyecto::importarMejorasDeInterfazVadro() {
    declararMiembrosMedida();
    auto host = proyectoInterfazVadro();
    if (!host || !host->tieneAtributo("conjuntos")) return;
    for (const Valor& v : *listaValor(host->get("conjuntos")))
        rellenarMedida(*orm::crear<MedidaMejora>(), objetoDe(v, "nombre"), *this);
}

// The records that stay after a prune are linked to their host installations again, as the measures are:
// without the link they would have no host data for the rest of the session.
void Proyecto::actualizarInstalacionesDeInterfazDeVadro() {
    const orm::Lista host = listaHost(*this, "instalaciones");
    if (tamanoLista(*this, "instalacionesTermicas") <= host->size()) {
        enlazarInstalaciones(*this, host, true);
        return;
    }
    podar<InstalacionTermica>(*this, "instalacionesTermicas", "existeEnVadro", host);
    enlazarInstalaciones(*this, host, false);
}

void Proyecto::actualizarMejorasDeInterfazVadro() {
    declararMiembrosMedida();
    const orm::Lista host = listaHost(*this, "conjuntos");
    if (tamanoLista(*this, "medidasMejora") > host->size()) podar<MedidaMejora>(*this, "medidasMejora", "esMedidaVadro", host);
    RegistrosPorNombre<MedidaMejora> registros(*this);
    for (const Valor& v : *host) {
        orm::RefObjeto conjunto = objetoDe(v, "nombre");
        auto r = registros.siguiente(conjunto->get("nombre"));
        if (!r) r = orm::crear<MedidaMejora>();
        rellenarMedida(*r, conjunto, *this);
    }
}

// ==== Proyecto: export into the host record ==============================================================

void Proyecto::exportarAInterfazVadro() {
    exportarAInterfazVadroInformacionExtra();
    exportarAAplicacionVadroInformacionExtra();
}

namespace {

// Tells the user, in one box, of the computed values that were stored empty, and of the stored numbers
// too large to read that the opening read empty.
void avisarNoGuardados(const std::vector<orm::CampoNoFinito>& noFinitos, const std::vector<orm::CampoNoFinito>& grandes) {
    auto lineas = [](const std::vector<orm::CampoNoFinito>& campos) {
        std::string l;
        for (const auto& [registro, campo] : campos) {
            const Valor nombre = registro->tiene("nombre") ? registro->get("nombre") : Valor();
            const auto descriptor = registro->getInstanciaDescriptor(campo);
            const Valor rotulo = descriptor ? descriptor->get("verbose_name") : Valor();
            l += "\n- " + (nombre.esTexto() && !nombre.comoTexto().empty() ? nombre.comoTexto() : registro->clase().nombre()) +
                 ": " + (rotulo.esTexto() && !rotulo.comoTexto().empty() ? rotulo.comoTexto() : campo);
        }
        return l;
    };
    std::string mensaje;
    if (!noFinitos.empty())
        mensaje = rotulosIdioma::texto(_("Estos valores calculados no son números finitos y se guardan vacíos:")) + lineas(noFinitos) +
                  "\n\n" + rotulosIdioma::texto(_("Revise la superficie del edificio y los resultados de los conjuntos de mejora de los que se obtienen."));
    if (!grandes.empty())
        mensaje += (mensaje.empty() ? "" : "\n\n") +
                   rotulosIdioma::texto(_("Estos datos de la auditoría guardada tenían un número demasiado grande, que no se ha "
                                          "podido leer, y se guardan vacíos:")) +
                   lineas(grandes);
    librerias::avisos::mostrarAviso(mensaje, rotulosIdioma::texto(_("Aviso")), wxOK | wxICON_WARNING);
}

// While alive, the two lists that mirror the host stand as the opening reads them back: the auditor's
// entries first, then the host's, each in list order; so what is saved opens in the same order. The lists
// are put back as they were at the end.
class OrdenDeApertura {
public:
    explicit OrdenDeApertura(const Proyecto& p) {
        for (const auto& [lista, bandera] : {std::pair{"instalacionesTermicas", "existeEnVadro"},
                                             std::pair{"medidasMejora", "esMedidaVadro"}}) {
            const orm::Lista l = p.tieneAtributo(lista) ? p.getLista(lista) : nullptr;
            if (!l) continue;
            antes_.emplace_back(l, *l);
            std::stable_partition(l->begin(), l->end(), [bandera = bandera](const Valor& v) {
                const orm::RefObjeto o = v.esObjeto() ? v.comoObjeto() : nullptr;
                return !(o && orm::verdadero(o->get(bandera)));
            });
        }
    }
    ~OrdenDeApertura() {
        for (auto& [lista, elementos] : antes_) *lista = std::move(elementos);
    }
    OrdenDeApertura(const OrdenDeApertura&) = delete;
    OrdenDeApertura& operator=(const OrdenDeApertura&) = delete;

private:
    std::vector<std::pair<orm::Lista, std::vector<Valor>>> antes_;
};

}  // namespace

// The audit is serialised before the stored record goes: a failing serialisation leaves it in place. A
// computed value that JSON cannot hold is stored as no value, the record keeps none either, and the user
// is told which, with the stored numbers too large to read that the opening read empty.
void Proyecto::exportarAInterfazVadroInformacionExtra() {
    std::vector<orm::CampoNoFinito> noFinitos;
    std::string informacion;
    {
        const OrdenDeApertura orden(*this);
        informacion = serializarInstanciaJson(&noFinitos);
    }
    for (const auto& [registro, campo] : noFinitos) registro->set(campo, Valor());
    eliminarInformacionExtra();
    auto registro = InformacionExtraInterfazVadro::crear(tablasBase::fabricante(), std::move(informacion));
    registro->set("proyecto", Valor(proyectoInterfazVadro()));
    // A field given a value since the opening is no longer stored empty.
    std::erase_if(numerosDemasiadoGrandes, [](const orm::CampoNoFinito& c) { return !c.registro->get(c.campo).esNada(); });
    if (!noFinitos.empty() || !numerosDemasiadoGrandes.empty()) avisarNoGuardados(noFinitos, numerosDemasiadoGrandes);
    numerosDemasiadoGrandes.clear();
}

// Only the records of this audit's host project: a record of that name elsewhere in the bridge is not the audit's.
void Proyecto::eliminarInformacionExtra() {
    const auto registros = InformacionExtraInterfazVadro::meta().objects().filter(
        {{"proyecto", Valor(proyectoInterfazVadro())}, {"nombre", tablasBase::fabricante()}});
    for (const auto& registro : *registros) registro->delete_();
}

void Proyecto::exportarAAplicacionVadroInformacionExtra() {
    auto host = hostDe(*this, "exportarAAplicacionVadroInformacionExtra");
    host->exportarAAplicacionVadroInformacionExtra();
    anfitrion::AplicacionVadro* aplicacion = host->vadro();
    if (!aplicacion) sinAtributo("actualizarInformacionExtra");
    aplicacion->actualizarInformacionExtra();
}

// ==== The numbers the summary's listings take from the audit's records ====================================

std::optional<double> numeroDeRegistro(const orm::Model& registro, const char* campo) {
    const Valor v = registro.tiene(campo) ? registro.get(campo) : Valor();
    if (v.esEntero() || v.esDecimal()) return v.numero();
    return std::nullopt;
}

std::optional<double> factorAjusteDe(const orm::Objeto& instalacion) {
    if (!instalacion.tieneAtributo("instalacionTermicaTarvo")) return 1.0;
    const auto registro = instalacion.getObjeto<orm::Model>("instalacionTermicaTarvo");
    if (!registro) return 1.0;
    return numeroDeRegistro(*registro, "factorAjuste");
}

std::vector<std::string> Proyecto::registrosSinNumero() const {
    struct Numeros {
        const char* lista;
        std::vector<const char*> campos;
        const char* opcional;  // a field whose want of a value means "none" rather than a lack
    };
    static const Numeros numeros[] = {
        {"instalacionesTermicas", {"factorAjuste"}, nullptr},
        {"otrosEquipos", {"consumoTotal"}, nullptr},
        {"vehiculos", {"consumoEnergiaFinal"}, nullptr},
        {"renovables", {"energiaGenerada"}, nullptr},
        {"iluminaciones", {"potenciaInstalada", "numeroHoras"}, nullptr},
        {"medidasMejora", {"energiaAhorrada", "factorAjuste", "incrementoConsumo"}, "incrementoConsumo"},
    };
    std::vector<std::string> lineas;
    // A field's label, read once for each class and field (a class's declarations do not change while
    // the list is made).
    std::map<std::pair<const orm::Clase*, const char*>, std::string> etiquetas;
    auto etiquetaDe = [&](const orm::Clase& clase, const char* campo) -> const std::string& {
        auto [it, nueva] = etiquetas.try_emplace({&clase, campo}, campo);
        if (nueva)
            if (const orm::Miembro* m = clase.buscarMiembro(campo); m && m->descriptor && m->descriptor->tiene("verbose_name")) {
                const Valor rotulo = m->descriptor->get("verbose_name");
                if (rotulo.esTexto()) it->second = rotulo.comoTexto();
            }
        return it->second;
    };
    for (const Numeros& n : numeros) {
        for (const auto& registro : listaDe<orm::Model>(n.lista)) {
            std::string nombre;
            for (const char* campo : n.campos) {
                if (numeroDeRegistro(*registro, campo)) continue;
                if (campo == n.opcional && (!registro->tiene(campo) || registro->get(campo).esNada())) continue;
                if (nombre.empty()) {
                    const Valor v = registro->tiene("nombre") ? registro->get("nombre") : Valor();
                    nombre = "«" + (v.esTexto() ? v.comoTexto() : orm::textoDe(v)) + "»: ";
                }
                const std::string& etiqueta = etiquetaDe(registro->clase(), campo);
                std::string linea;
                linea.reserve(nombre.size() + etiqueta.size());
                linea.append(nombre).append(etiqueta);
                lineas.push_back(std::move(linea));
            }
        }
    }
    return lineas;
}

// ==== MedidaMejora: savings ==============================================================================

orm::Valor MedidaMejora::resultados() const { return conjuntoDe(*this, "resultados")->get("resultados"); }

double MedidaMejora::energiaAhorradaConFactor() const { return getDecimal("energiaAhorrada") * getDecimal("factorAjuste"); }

double MedidaMejora::ahorroEconomicoAnual() const {
    return conjuntoDe(*this, "ahorroEconomicoRealAnual")->get("ahorroEconomicoRealAnual").numero() * getDecimal("factorAjuste");
}

orm::TablaOrdenada<double> MedidaMejora::ahorroFuentesEnergeticas() const {
    static const char* const grupos[] = {"ACS", "Bombas", "Cal", "Contrib", "Ilum"};
    static const char* const fuentes[] = {"Biocarburante", "BiomasaDens", "BiomasaNoDens", "Carbon",
                                          "Electricidad",  "GLP",         "GasNatural",    "Gasoil"};
    orm::RefObjeto base = objetoDe(proyectoDe(*this, "resultados")->resultados(), "enFinal");
    orm::RefObjeto mejora = objetoDe(resultados(), "enFinal");
    orm::TablaOrdenada<double> ahorros;
    for (const char* grupo : grupos)
        for (const char* fuente : fuentes) {
            const std::string campo = std::string("enFinal") + grupo + "_" + fuente;
            const double b = numero(*base, campo);
            const double m = numero(*mejora, campo);
            if (b == 0.0 && m == 0.0) continue;
            if (double* e = ahorros.buscar(fuente)) *e += b - m;
            else ahorros.poner(fuente, b - m);
        }
    return ahorros;
}

void MedidaMejora::getAhorroEnergetico() {
    std::vector<std::pair<std::string, double>> ahorros, incrementos;
    for (const auto& [fuente, valor] : ahorroFuentesEnergeticas()) (valor >= 0.0 ? ahorros : incrementos).emplace_back(fuente, valor);
    std::stable_sort(ahorros.begin(), ahorros.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::stable_sort(incrementos.begin(), incrementos.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    auto superficie = [this] { return proyectoDe(*this, "superficie")->superficie().numero(); };
    if (!ahorros.empty()) {
        set("fuenteEnergiaAhorrada", ahorros.front().first);
        set("energiaAhorrada", numeros::redondear(ahorros.front().second * superficie(), 2));
    }
    if (!incrementos.empty()) {
        set("incrementoConsumo", std::fabs(numeros::redondear(incrementos.front().second * superficie(), 2)));
        set("fuenteOtraEnergia", incrementos.front().first);
        set("incrementaConsumoOtraFuente", true);
    } else {
        set("incrementoConsumo", 0.0);
        set("fuenteOtraEnergia", "");
        set("incrementaConsumoOtraFuente", false);
    }
}

struct MedidaMejora::MemoriaListado::Datos {
    // A record's inputs besides the project: the two installations (either may be none), the set's demand
    // ratios (their bits) and the set's host project.
    struct Clave {
        const void* delConjunto;
        const void* base;
        std::uint64_t kC, kR;
        const void* anfitrion;
        bool operator==(const Clave&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Clave& c) const {
            std::size_t h = std::hash<const void*>()(c.delConjunto);
            for (std::size_t v : {std::hash<const void*>()(c.base), std::hash<std::uint64_t>()(c.kC),
                                  std::hash<std::uint64_t>()(c.kR), std::hash<const void*>()(c.anfitrion)})
                h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h;
        }
    };
    // The installations are held with their record: no other object takes their address while it is kept.
    struct Registro {
        std::shared_ptr<InstalacionInterfazVadro> delConjunto, base;
        orm::Tabla tabla;
        std::size_t numero;
    };
    std::size_t numerar() { return registros.size() + sueltos.size(); }

    // Each installation name seen, numbered in the order first seen, and each host installation met with
    // the number of its name, read once (held here, so that no other object takes its address).
    struct Nombrada {
        std::shared_ptr<InstalacionInterfazVadro> instalacion;
        int nombre;
    };
    std::vector<std::string> nombres;
    std::unordered_map<std::string, int> numeroDeNombre;
    std::unordered_map<const orm::Objeto*, Nombrada> porObjeto;
    int numeroDe(std::string nombre) {
        auto [it, nuevo] = numeroDeNombre.try_emplace(nombre, static_cast<int>(nombres.size()));
        if (nuevo) {
            nombres.push_back(std::move(nombre));
            enBase.push_back(-1);
            enConjunto.push_back({0, 0});
        }
        return it->second;
    }

    // The base case's installations by name in their order, read once; by name number, the place of each
    // in it (-1: none) and, for the set being walked (its turn), the place of its installation of that name.
    std::optional<std::vector<std::pair<int, std::shared_ptr<InstalacionInterfazVadro>>>> base;
    std::vector<int> enBase;
    std::vector<std::pair<std::uint64_t, std::size_t>> enConjunto;
    std::uint64_t turno = 0;

    std::unordered_map<Clave, Registro, Hash> registros;
    std::deque<Registro> sueltos;  // the records of sets whose ratios could not be read, one per installation
};

MedidaMejora::MemoriaListado::MemoriaListado() : datos(std::make_unique<Datos>()) {}
MedidaMejora::MemoriaListado::~MemoriaListado() = default;

std::vector<orm::Tabla> MedidaMejora::listadoInstalaciones() const {
    MemoriaListado memoria;
    std::vector<orm::Tabla> listado;
    recorrerInstalaciones(memoria, [&](const orm::Tabla& registro) { listado.push_back(registro); });
    return listado;
}

void MedidaMejora::recorrerInstalaciones(MemoriaListado& memoria,
                                         const std::function<void(const orm::Tabla&)>& visitar) const {
    recorrerInstalaciones(memoria, [&](const orm::Tabla& registro, std::size_t) { visitar(registro); });
}

void MedidaMejora::recorrerInstalaciones(MemoriaListado& memoria,
                                         const std::function<void(const orm::Tabla&, std::size_t)>& visitar) const {
    auto conjunto = conjuntoDe(*this, "instalaciones");
    const auto& proyecto = estadoComun::vg.proyecto;
    if (!proyecto) sinAtributo("dictInstalaciones");
    MemoriaListado::Datos& datos = *memoria.datos;
    if (!datos.base) {
        std::vector<std::pair<int, std::shared_ptr<InstalacionInterfazVadro>>> base;
        for (const auto& [nombre, instalacion] : instalacionesPorNombre(*proyecto)) {
            const int n = datos.numeroDe(nombre);
            datos.enBase[static_cast<std::size_t>(n)] = static_cast<int>(base.size());
            base.emplace_back(n, instalacion);
        }
        datos.base = std::move(base);
    }
    const auto& base = *datos.base;
    // The set's installations by name, in the order first seen, a later one of a name in the earlier
    // one's place: numbers of names and places marked with this walk's turn.
    const std::uint64_t turno = ++datos.turno;
    std::vector<std::pair<int, const std::shared_ptr<InstalacionInterfazVadro>*>> delConjunto;
    for (const Valor& v : *listaValor(conjunto->get("instalaciones"))) {
        if (!v.esObjeto()) sinAtributo("nombre");
        const orm::RefObjeto& objeto = v.comoObjeto();
        auto it = datos.porObjeto.find(objeto.get());
        if (it == datos.porObjeto.end()) {
            auto instalacion = std::dynamic_pointer_cast<InstalacionInterfazVadro>(objeto);
            if (!instalacion) sinAtributo("nombre");
            const int n = datos.numeroDe(instalacion->getTexto("nombre"));
            it = datos.porObjeto.emplace(objeto.get(), MemoriaListado::Datos::Nombrada{std::move(instalacion), n}).first;
        }
        const int n = it->second.nombre;
        auto& marca = datos.enConjunto[static_cast<std::size_t>(n)];
        if (marca.first == turno) {
            delConjunto[marca.second].second = &it->second.instalacion;
        } else {
            marca = {turno, delConjunto.size()};
            delConjunto.emplace_back(n, &it->second.instalacion);
        }
    }
    std::vector<int> nombres;
    nombres.reserve(base.size() + delConjunto.size());
    for (const auto& entrada : base) nombres.push_back(entrada.first);
    for (const auto& entrada : delConjunto)
        if (datos.enBase[static_cast<std::size_t>(entrada.first)] < 0) nombres.push_back(entrada.first);
    const double A = proyecto->superficie().numero();
    orm::RefObjeto resBase = objetoDe(proyecto->resultados(), "ddaNetaCal");
    orm::RefObjeto resConjunto = objetoDe(conjunto->get("resultados"), "ddaNetaCal");

    // The set's demand ratios, for the records' key; when they cannot be read, each record is computed on
    // its own (and fails, if it reads them, as it would alone).
    std::optional<std::pair<double, double>> factores;
    try {
        factores.emplace(factorDemanda(*resConjunto, *resBase, "ddaNetaCal"), factorDemanda(*resConjunto, *resBase, "ddaNetaRef"));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
    }
    auto bits = [](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    const void* anfitrion = conjunto->proyecto().get();
    const std::shared_ptr<InstalacionInterfazVadro> ninguna;
    for (const int n : nombres) {
        const auto& marca = datos.enConjunto[static_cast<std::size_t>(n)];
        const int enBase = datos.enBase[static_cast<std::size_t>(n)];
        const auto& S = marca.first == turno ? *delConjunto[marca.second].second : ninguna;
        const auto& B = enBase >= 0 ? base[static_cast<std::size_t>(enBase)].second : ninguna;
        auto calcular = [&] {
            return registroInstalacion(datos.nombres[static_cast<std::size_t>(n)], *conjunto, S, B, A, *resBase, *resConjunto);
        };
        if (!factores) {
            auto& r = datos.sueltos.emplace_back(MemoriaListado::Datos::Registro{S, B, calcular(), datos.numerar()});
            visitar(r.tabla, r.numero);
            continue;
        }
        const MemoriaListado::Datos::Clave clave{S.get(), B.get(), bits(factores->first), bits(factores->second), anfitrion};
        auto it = datos.registros.find(clave);
        if (it == datos.registros.end()) {
            orm::Tabla tabla = calcular();
            const std::size_t numero = datos.numerar();
            it = datos.registros.emplace(clave, MemoriaListado::Datos::Registro{S, B, std::move(tabla), numero}).first;
        }
        visitar(it->second.tabla, it->second.numero);
    }
}

}  // namespace Tarvo::models
