/*
 * Adds a layer of thickness `e` and conductivity `lambda` to an envelope element and returns the
 * element that carries the result. The entry method picks a rule by what the element touches, and
 * further dispatchers pick by type, definition mode or space below. The chosen rule works out a
 * new U or resistance from the element's attributes and the tables. Elements of known U, and
 * façades and floors against the ground in mode "Estimadas", are changed in place; the rest are
 * converted first. Missing attributes, zero divisors and non-finite results end in
 * ErrorMejoraAislante through `fallar`.
 */
#include "Tarvo/librerias/puenteAnfitrion/mejoraAislante.h"

#include "Tarvo/librerias/numeros.h"

#include <cmath>
#include <string>
#include <utility>

namespace Tarvo::librerias::puenteAnfitrion::mejoraAislante {
namespace {

using Vadro::envolvente::ElementoEnvolvente;
using Vadro::envolvente::OpcionesCerramientoEstimado;
using Vadro::envolvente::TablasEnvolvente;
using Vadro::envolvente::tablasValores::DatosAislamiento;
using numeros::redondear;
using numeros::textoDecimal;

constexpr double paso = 0.01;  // step of the table searches, and their tolerance on U
// Also the burial depth given to façades, and the earth depth put over roofs, when they are
// defined by default.
constexpr double profundidadLimite = 0.5;  // m: floors buried deeper keep their resistance in resistenciaForjado
// Multiplied by the depth of earth to give mass per area: 0.5 m adds 900 kg/m².
constexpr double densidadTierra = 1800.0;  // kg/m³ of the earth over a buried roof
constexpr double conductividadAislamientoEstimado = 0.046;  // W/(m·K): a known thickness turned into R

// Being noreturn, it may stand as the last statement of a function that returns a value. The
// message starts with the element's name, so the user can tell which one failed.
[[noreturn]] void fallar(const ElementoEnvolvente& c, const std::string& texto) {
    throw ErrorMejoraAislante("Cerramiento \"" + c.nombreParaMensajes() + "\": " + texto);
}

// The result refers to the value inside the optional that was passed. If that optional is a
// temporary, the reference lasts only to the end of the full expression, so the value must be
// copied or used there.
template <class T>
const T& leer(const ElementoEnvolvente& c, const std::optional<T>& valor, const char* atributo) {
    if (!valor) fallar(c, std::string("falta el atributo \"") + atributo + "\"");
    return *valor;
}

// Truth values whose empty value counts as false.
bool respuestaSi(const std::optional<bool>& valor) { return valor.value_or(false); }

// Returns its argument, so it can wrap an expression. It stops NaN and infinity before they reach
// an attribute or a comparison.
double finito(const ElementoEnvolvente& c, double x, const std::string& que) {
    if (!std::isfinite(x)) fallar(c, "valor no finito en " + que);
    return x;
}

// Only an exact zero divisor gets its own message; an overflow or a NaN from the quotient is
// caught by `finito`.
double dividir(const ElementoEnvolvente& c, double a, double b, const std::string& que) {
    if (b == 0.0) fallar(c, "división por cero en " + que);
    return finito(c, a / b, que);
}

// The negated comparison is also true for NaN, which `x < 0.0` would let through.
double raiz(const ElementoEnvolvente& c, double x, const std::string& que) {
    if (!(x >= 0.0)) fallar(c, "raíz de un valor negativo en " + que);
    return finito(c, std::sqrt(x), que);
}

// e/λ: the thermal resistance of the new layer.
double resistenciaCapa(const ElementoEnvolvente& c, double e, double lambda) {
    // A thickness of zero is accepted and gives a resistance of 0; a conductivity of zero fails.
    return dividir(c, e, lambda, "la resistencia del nuevo aislamiento (espesor / conductividad)");
}

// 1/(1/U + e/λ): a transmittance with the new layer added.
double anadirCapa(const ElementoEnvolvente& c, double U, double e, double lambda) {
    // Resistances add up, transmittances do not. With U = 2, e = 0.04 and lambda = 0.04 the sum is
    // 0.5 + 1 = 1.5, and the new U is 0.667.
    const double R = dividir(c, 1.0, U, "la resistencia inicial (1 / U)") + resistenciaCapa(c, e, lambda);
    return dividir(c, 1.0, R, "la transmitancia mejorada (1 / R)");
}

Elemento conocido(const ElementoEnvolvente& c) {
    // The null test lets callers write to the result at once.
    auto nuevo = c.convertirACerramientoConocido();
    if (!nuevo) fallar(c, "la conversión a U conocida no devolvió ningún cerramiento");
    return nuevo;
}

Elemento estimado(const ElementoEnvolvente& c, const OpcionesCerramientoEstimado& opciones) {
    auto nuevo = c.convertirACerramientoEstimado(opciones);
    if (!nuevo) fallar(c, "la conversión a valores estimados no devolvió ningún cerramiento");
    return nuevo;
}

// Writes the new known U on the element itself, or on the element of known U that stands for it.
Elemento conUConocida(const Elemento& self, bool convertir, double nuevaU) {
    // Without conversion the result is the caller's own element, changed in place. `nuevaU`
    // arrives already computed, so a failure in the calculation leaves the element as it was.
    auto resultado = convertir ? conocido(*self) : self;
    resultado->uConocida = nuevaU;
    return resultado;
}

const std::string& normativaVigente(const ElementoEnvolvente& c) {
    // The project pointer, its general data and the rules field are tested one after the other, so
    // the message names the level that is missing.
    if (!c.proyecto) fallar(c, "falta el atributo \"proyecto\"");
    return leer(c, leer(c, c.proyecto->datosGenerales, "proyecto.datosGenerales").normativaVigente,
                "proyecto.datosGenerales.normativaVigente");
}

double alturaMediaLibre(const ElementoEnvolvente& c) {
    if (!c.proyecto) fallar(c, "falta el atributo \"proyecto\"");
    return leer(c, c.proyecto->alturaMediaLibre, "proyecto.alturaMediaLibre");
}

// The partition's own U when it is known: given as a transmittance, or its construction system's.
double UParticionConocidaOSistema(const ElementoEnvolvente& c) {
    // An empty flag counts as false and leads to the construction system, whose U must then be
    // present.
    if (respuestaSi(c.UparticionConocidaDefinidaPorTransmitanciaTermica)) {
        return leer(c, c.UParticionConocida, "UParticionConocida");
    }
    return leer(c, leer(c, c.sistemaConstructivoParticion, "sistemaConstructivoParticion").U,
                "sistemaConstructivoParticion.U");
}

bool particionConocida(const ElementoEnvolvente& c) {
    return leer(c, c.modoDefinicionUparticion, "modoDefinicionUparticion") == "Conocida";
}

// Linear scan from `inicio` in steps of 0.01 (a running sum) until the table's U, `calcular(x)`, comes
// within 0.01 of `objetivo`. Gives up when the table steps over the target (from more than 0.01 on one side
// to more than 0.01 on the other) or after `pasosMaximosBusqueda` steps.
template <class F>
double buscar(const ElementoEnvolvente& c, double objetivo, double inicio, const char* que, F&& calcular) {
    // A NaN target would make the loop condition false at once and return the start value as if it
    // had been found, so it is rejected first. The table values are tested for the same reason.
    finito(c, objetivo, std::string("la U buscada (") + que + ")");
    auto evaluar = [&](double x) {
        return finito(c, calcular(x), std::string("la tabla de la búsqueda de ") + que);
    };
    double x = inicio;
    double diferencia = evaluar(x) - objetivo;
    // If the start value already fits, no step is taken. Otherwise the scan moves only upwards
    // from `inicio`, so that value must lie below the solution.
    for (int pasos = 0; std::fabs(diferencia) > paso; ++pasos) {
        // Tested before stepping, so the table is read at most once for the start and once for
        // each permitted step.
        if (pasos == pasosMaximosBusqueda) {
            fallar(c, std::string("la búsqueda de ") + que + " no alcanza U = " + textoDecimal(objetivo) + " tras " +
                          std::to_string(pasosMaximosBusqueda) + " pasos desde " + textoDecimal(inicio) +
                          " (la tabla da " + textoDecimal(diferencia + objetivo) + " en " + textoDecimal(x) + ")");
        }
        const double xAnterior = x;
        const double anterior = diferencia;
        x += paso;
        diferencia = evaluar(x) - objetivo;
        // With a target of 0.50, going from 0.53 to 0.48 gives differences of +0.03 and -0.02 and
        // fails. Going from 0.53 to 0.495 also crosses the target, but ends within 0.01 and is
        // accepted.
        if (std::fabs(diferencia) > paso && (diferencia > 0.0) != (anterior > 0.0)) {
            fallar(c, std::string("la búsqueda de ") + que + " no converge: entre " + textoDecimal(xAnterior) +
                          " y " + textoDecimal(x) + " la tabla pasa de " + textoDecimal(anterior + objetivo) + " a " +
                          textoDecimal(diferencia + objetivo) + " sin acercarse a U = " + textoDecimal(objetivo));
        }
    }
    // The first value within the tolerance, which need not be the closest one.
    return x;
}

// The resistance of a floor over a crawl space whose table U is the element's U.
double buscarResistenciaCamara(const ElementoEnvolvente& c, const TablasEnvolvente& t, double Bprima) {
    // Starts from a floor without resistance. The result is a resistance, so a new layer can be
    // added to it directly.
    return buscar(c, leer(c, c.U(), "U"), 0.0, "la resistencia del forjado sobre la cámara sanitaria",
                  [&](double R) { return t.camaraSanitaria(Bprima, R); });
}

// The own U of a floor over a garage whose U times its reduction factor is the element's U.
double buscarUGaraje(const ElementoEnvolvente& c, const TablasEnvolvente& t, double Ae, int grado, double V) {
    const double A = leer(c, c.superficie, "superficie");
    // The reduction factor itself depends on the floor's own U, so that U cannot be had by one
    // division and has to be searched. The result excludes the factor; callers must apply it again
    // after adding the layer.
    return buscar(c, leer(c, c.U(), "U"), 0.1, "la U propia del forjado sobre el garaje",
                  [&](double Up) { return Up * t.particionesInterioresCaso2(A, Up, Ae, grado, V); });
}

// Crawl space, default values and known U: the floor taken as a square, U searched, layer added.
double UcamaraCuadrada(const ElementoEnvolvente& c, const TablasEnvolvente& t, double e, double lambda) {
    const double A = leer(c, c.superficie, "superficie");
    const double perimetro = 4.0 * raiz(c, A, "el perímetro (4 · √superficie)");
    // For a square of 100 m² the perimeter is 40 m and B' is 100 / 20 = 5. An area of zero passes
    // the root but fails here as a division by zero.
    const double Bprima = dividir(c, A, 0.5 * perimetro, "B' (superficie / semiperímetro)");
    // The layer is added to the floor's resistance and the table is read again with the sum,
    // because the element's U also includes the effect of the crawl space.
    const double R = buscarResistenciaCamara(c, t, Bprima) + resistenciaCapa(c, e, lambda);
    return redondear(finito(c, t.camaraSanitaria(Bprima, R), "la U mejorada sobre la cámara sanitaria"), 2);
}

// Garage or buried space, default values and known U: the enclosure taken as the floor's area, the volume as
// that area times the mean clear height; ventilation grade 1 under the former rules ("Anterior"), else 0, and
// 0 for the improved floor.
double UgarajeDelProyecto(const ElementoEnvolvente& c, const TablasEnvolvente& t, double e, double lambda) {
    const int grado = normativaVigente(c) == "Anterior" ? 1 : 0;
    const double A = leer(c, c.superficie, "superficie");
    const double V = finito(c, A * alturaMediaLibre(c), "el volumen del espacio no habitable");
    // `grado` describes the state before the improvement, so it serves only to recover the floor's
    // own U; the layer is added to that U, without the factor.
    const double Um = anadirCapa(c, buscarUGaraje(c, t, A, grado, V), e, lambda);
    // The factor is read again with the improved U, since the table takes the floor's U as an
    // input.
    const double b = t.particionesInterioresCaso2(A, Um, A, 0, V);
    return redondear(finito(c, b * Um, "la U mejorada sobre el garaje"), 2);
}

// Upper and vertical partitions, default values and known U (`Uinicial` = U or uConocida).
double UparticionDelProyecto(const ElementoEnvolvente& c, const TablasEnvolvente& t, double Uinicial, double e,
                             double lambda) {
    const double A = leer(c, c.superficie, "superficie");
    const bool anterior = normativaVigente(c) == "Anterior";
    // The partition's own area also stands for the enclosure's area. Under rules other than
    // "Anterior" this factor and the final one come from the same table arguments; under
    // "Anterior" they are read for different cases.
    const double b = t.particionesInterioresCaso1(A, A, anterior ? "Ninguno" : "AisladoParticion", anterior ? 1 : 0);
    // Dividing by b removes the effect of the space before the layer is added. With U = 1.2 and b
    // = 0.8 the partition's own U is 1.5; a layer of 1 m²K/W brings it to 0.6, and a final factor
    // of 0.8 gives 0.48.
    const double Um = anadirCapa(c, dividir(c, Uinicial, b, "la U propia de la partición (U / b)"), e, lambda);
    const double bm = t.particionesInterioresCaso1(A, A, "AisladoParticion", 0);
    return finito(c, bm * Um, "la U mejorada de la partición");
}

}  // namespace

using Metodo = Elemento (AnadirAislamientoACerramiento::*)(double, double) const;

AnadirAislamientoACerramiento::AnadirAislamientoACerramiento(Elemento self,
                                                             const Vadro::envolvente::TablasEnvolvente& tablas)
    : self_(std::move(self)), tablas_(tablas) {
    // The other methods dereference the element without testing it, so a null one is refused here.
    if (!self_) throw ErrorMejoraAislante("No hay cerramiento al que añadir aislamiento");
}

Elemento AnadirAislamientoACerramiento::anadirAislamientoACerramiento(double e, double lambda) const {
    // The texts are compared exactly with the element's contact.
    static const std::pair<const char*, Metodo> contactos[] = {
        {"aire", &AnadirAislamientoACerramiento::anadirAislamiento_cerramientoContactoAire},
        {"terreno", &AnadirAislamientoACerramiento::anadirAislamiento_cerramientoContactoTerreno},
        {"horizontal superior", &AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalSuperior},
        {"horizontal inferior", &AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior},
        {"vertical", &AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorVertical},
    };
    const std::string& contacto = leer(*self_, self_->enContactoCon, "enContactoCon");
    for (const auto& [texto, metodo] : contactos) {
        if (contacto == texto) return (this->*metodo)(e, lambda);
    }
    // A contact outside the list is no error: the element comes back unchanged. The dispatchers
    // further down fail when they find no rule.
    return self_;
}

// The lower partitions over a "Local en superficie" use this rule too. The layer is added straight
// to 1 / U, with no reduction factor.
Elemento AnadirAislamientoACerramiento::anadirAislamiento_cerramientoContactoAire(double e, double lambda) const {
    auto& c = *self_;
    const double nuevaU = redondear(anadirCapa(c, leer(c, c.U(), "U"), e, lambda), 3);
    const std::string& modo = leer(c, c.modoDefinicionU, "modoDefinicionU");
    // These modes have no stored U to overwrite, so the element is converted to one of known U.
    if (modo == "Por defecto" || modo == "Estimadas") return conUConocida(self_, true, nuevaU);
    if (leer(c, c.definidoPorCapas, "definidoPorCapas")) {
        // The mass is read before the first write: once the element stops being defined by layers,
        // its mass has to be stored as a known value. If it is missing, the element stays
        // untouched.
        const double masa = leer(c, leer(c, c.sistemaConstructivo, "sistemaConstructivo").masaM2,
                                 "sistemaConstructivo.masaM2");
        c.definidoPorCapas = false;
        c.masaM2Conocida = masa;
    }
    c.uConocida = nuevaU;
    return self_;
}

// ---- Against the ground ----

Elemento AnadirAislamientoACerramiento::anadirAislamiento_cerramientoContactoTerreno(double e, double lambda) const {
    using A = AnadirAislamientoACerramiento;
    // One entry for each pair of type and mode, nine in all. The two texts must equal the
    // element's attributes for the method to be chosen.
    static const struct {
        const char* tipo;
        const char* modo;
        Metodo metodo;
    } casos[] = {
        {"Fachada", "Por defecto", &A::anadirAislamiento_terreno_fachadaDefecto},
        {"Cubierta", "Por defecto", &A::anadirAislamiento_terreno_cubiertaDefecto},
        {"Suelo", "Por defecto", &A::anadirAislamiento_terreno_sueloDefecto},
        {"Fachada", "Estimadas", &A::anadirAislamiento_terreno_fachadaEstimadas},
        {"Cubierta", "Estimadas", &A::anadirAislamiento_terreno_cubiertaEstimada},
        {"Suelo", "Estimadas", &A::anadirAislamiento_terreno_sueloEstimadas},
        {"Cubierta", "Conocidas", &A::anadirAislamiento_terreno_cubiertaConocida},
        {"Fachada", "Conocidas", &A::anadirAislamiento_terreno_fachadaConocida},
        {"Suelo", "Conocidas", &A::anadirAislamiento_terreno_sueloConocida},
    };
    const auto& c = *self_;
    const std::string& tipo = leer(c, c.tipo, "tipo");
    for (const auto& caso : casos) {
        // The mode is read only after the type has matched, so an element of an unlisted type gets
        // the message about the missing rule even if it has no mode.
        if (tipo == caso.tipo && leer(c, c.modoDefinicionU, "modoDefinicionU") == caso.modo) {
            return (this->*caso.metodo)(e, lambda);
        }
    }
    // value_or is needed because the mode may still be empty when no type matched.
    fallar(c, "no hay regla para añadir aislamiento a un elemento \"" + tipo +
                  "\" en contacto con el terreno definido por \"" + c.modoDefinicionU.value_or("") + "\"");
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_fachadaDefecto(double e, double lambda) const {
    OpcionesCerramientoEstimado o;
    o.tieneAislamiento = true;
    o.definidoPorTipoAislamiento = false;
    // Only the new layer counts, since a façade defined by default brings no insulation figure of
    // its own. 0.05 / 0.034 is stored as 1.471.
    o.resistenciaAislamiento = redondear(resistenciaCapa(*self_, e, lambda), 3);
    o.profundidadEnterrado = profundidadLimite;
    return estimado(*self_, o);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_cubiertaDefecto(double e, double lambda) const {
    const auto& c = *self_;
    // A single row with a single value, the resistance of the new layer, describes the insulation
    // to the table.
    const DatosAislamiento datos{{resistenciaCapa(c, e, lambda)}};
    const auto valores = tablas_.valoresCerramiento(leer(c, c.tipo, "tipo"), leer(c, c.enContactoCon, "enContactoCon"),
                                                    datos, "Estimado");
    // The table gives the roof without its earth; this second step adds the effect of 0.5 m of it.
    const double Utotal = finito(c, tablas_.cubiertaTerreno(valores.UCerramiento, profundidadLimite),
                                 "la U de la cubierta enterrada");
    const double masa = finito(c, valores.densidadCerramiento + densidadTierra * profundidadLimite,
                               "la masa por superficie");
    // Converted only after all the figures are known. Mass is stored along with U because an
    // element of known U no longer derives it from the table.
    auto nuevo = conocido(c);
    nuevo->uConocida = redondear(Utotal, 2);
    nuevo->masaM2Conocida = masa;
    return nuevo;
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_sueloDefecto(double e, double lambda) const {
    const auto& c = *self_;
    const double R = redondear(resistenciaCapa(c, e, lambda), 3);
    // A missing length or height counts as zero and leads to the square. A floor of 10 by 8 has a
    // perimeter of 36 m; from its 80 m² alone the result is about 35.78 m.
    const double longitud = c.longitud.value_or(0.0), altura = c.altura.value_or(0.0);
    const double perimetro =
        longitud != 0.0 && altura != 0.0
            ? finito(c, 2.0 * longitud + 2.0 * altura, "el perímetro")
            : 4.0 * raiz(c, leer(c, c.superficie, "superficie"), "el perímetro (4 · √superficie)");
    const double profundidad = leer(c, c.profundidad, "profundidad");
    OpcionesCerramientoEstimado o;
    o.tieneAislamiento = true;
    o.perimetro = perimetro;
    o.tipoInstalacionAislamiento = "Continuo";
    o.modoDefinirResistencia = "Conocida";
    // The resistance goes to one of two attributes according to depth: at 0.5 m or less to
    // resistenciaAislamiento, and below that to resistenciaForjado. A depth of exactly 0.5 counts
    // as shallow.
    o.definidoPorEspesorAislamiento = false;
    (profundidad <= profundidadLimite ? o.resistenciaAislamiento : o.resistenciaForjado) = R;
    o.profundidadEnterrado = profundidad;
    return estimado(c, o);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_fachadaEstimadas(double e, double lambda) const {
    auto& c = *self_;
    const double nuevo = resistenciaCapa(c, e, lambda);
    // Stays at zero for an element without insulation, so the total is then the new layer alone.
    double anterior = 0.0;
    if (leer(c, c.tieneAislamiento, "tieneAislamiento")) {
        if (leer(c, c.definidoPorTipoAislamiento, "definidoPorTipoAislamiento")) {
            // Insulation described by type has no stored resistance, so it is taken as the inverse
            // of the U that the table gives for its rows.
            const auto valores =
                tablas_.valoresCerramiento(leer(c, c.tipo, "tipo"), leer(c, c.enContactoCon, "enContactoCon"),
                                           leer(c, c.arrayDatosAislamiento, "arrayDatosAislamiento"), "Estimado");
            anterior = dividir(c, 1.0, valores.UCerramiento, "la resistencia del aislamiento anterior (1 / U)");
        } else {
            anterior = leer(c, c.resistenciaAislamiento, "resistenciaAislamiento");
        }
    }
    const double total = redondear(finito(c, anterior + nuevo, "la resistencia total del aislamiento"), 3);
    // Written last, when nothing can fail any more. With the type flag cleared, a second layer
    // starts from the stored total: 0.8 plus 1.25 leaves 2.05, and another 1 makes 3.05.
    c.tieneAislamiento = true;
    c.definidoPorTipoAislamiento = false;
    c.resistenciaAislamiento = total;
    return self_;
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_cubiertaEstimada(double e, double lambda) const {
    const auto& c = *self_;
    const std::string& tipo = leer(c, c.tipo, "tipo");
    const std::string& contacto = leer(c, c.enContactoCon, "enContactoCon");
    double inicial = 0.0;
    if (leer(c, c.tieneAislamiento, "tieneAislamiento")) {
        const auto& datos = leer(c, c.arrayDatosAislamiento, "arrayDatosAislamiento");
        // Row 1 is read next, so a shorter array has to be refused first.
        if (datos.size() < 2) fallar(c, "\"arrayDatosAislamiento\" necesita al menos dos filas");
        // Only the second row of the array is passed to the table, and the inverse of the
        // resulting U is the starting resistance.
        const auto valores = tablas_.valoresCerramiento(tipo, contacto, DatosAislamiento{datos[1]}, "Estimado");
        inicial = dividir(c, 1.0, valores.UCerramiento, "la resistencia del aislamiento inicial (1 / U)");
    }
    // Left unrounded because it is only an input to the table; the rounding comes with the final
    // U.
    const double total = finito(c, inicial + resistenciaCapa(c, e, lambda), "la resistencia total del aislamiento");
    const auto valores = tablas_.valoresCerramiento(tipo, contacto, DatosAislamiento{{total}}, "Estimado");
    // The element's own thickness of earth is used for both U and mass, where the default case
    // assumes 0.5 m.
    const double tierra = leer(c, c.espesorCapaProteccionTierra, "espesorCapaProteccionTierra");
    const double Utotal =
        finito(c, tablas_.cubiertaTerreno(valores.UCerramiento, tierra), "la U de la cubierta enterrada");
    const double masa = finito(c, valores.densidadCerramiento + densidadTierra * tierra, "la masa por superficie");
    // The estimated roof becomes one of known U, unlike the estimated façade and floor, which stay
    // estimated with a larger resistance.
    auto nuevo = conocido(c);
    nuevo->uConocida = redondear(Utotal, 2);
    nuevo->masaM2Conocida = masa;
    return nuevo;
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_sueloEstimadas(double e, double lambda) const {
    auto& c = *self_;
    const double nuevo = resistenciaCapa(c, e, lambda);
    double anterior = 0.0;
    if (leer(c, c.tieneAislamiento, "tieneAislamiento")) {
        // An earlier thickness is turned into a resistance so that both can be added: 0.092 m
        // gives 2, and a new layer of 1 makes a total of 3. Otherwise the stored floor resistance
        // is the starting point.
        anterior = leer(c, c.definidoPorEspesorAislamiento, "definidoPorEspesorAislamiento")
                       ? dividir(c, leer(c, c.espesorAislamiento, "espesorAislamiento"),
                                 conductividadAislamientoEstimado,
                                 "la resistencia del aislamiento anterior (espesor / 0.046)")
                       : leer(c, c.resistenciaForjado, "resistenciaForjado");
    }
    const double total = redondear(finito(c, anterior + nuevo, "la resistencia total del aislamiento"), 3);
    // The depth is read before the first write, so a missing one leaves the element unchanged.
    const bool somero = leer(c, c.profundidad, "profundidad") <= profundidadLimite;
    c.tieneAislamiento = true;
    // The three settings go together: the insulation is now stated by a known resistance and no
    // longer by a thickness.
    c.modoDefinirResistencia = "Conocida";
    c.definidoPorEspesorAislamiento = false;
    if (somero) {
        c.resistenciaAislamiento = total;
    } else {
        c.tipoInstalacionAislamiento = "Continuo";
        c.resistenciaForjado = total;
    }
    return self_;
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_cubiertaConocida(double e, double lambda) const {
    auto& c = *self_;
    // Starts from the stored U and rounds to two decimals, where the rule for air uses three. From
    // U = 0.5, a layer of 1 m²K/W gives 1 / 3, stored as 0.33.
    const double nuevaU = redondear(anadirCapa(c, leer(c, c.uConocida, "uConocida"), e, lambda), 2);
    c.definidoPorTipoAislamiento = false;
    c.uConocida = nuevaU;
    return self_;
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_fachadaConocida(double e, double lambda) const {
    // Once U is known, the rule needs nothing else from the element, so façade, roof and floor
    // share it.
    return anadirAislamiento_terreno_cubiertaConocida(e, lambda);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_terreno_sueloConocida(double e, double lambda) const {
    return anadirAislamiento_terreno_cubiertaConocida(e, lambda);
}

// ---- Lower horizontal partitions ----

namespace {

// Dispatch on the kind of non-habitable space below; an empty method means no rule.
Elemento porEspacio(const AnadirAislamientoACerramiento& a, const ElementoEnvolvente& c, Metodo camara,
                    Metodo garaje, Metodo local, double e, double lambda) {
    // The three methods are paired with the texts by position, so callers must pass them in the
    // order crawl space, garage, premises at ground level.
    const std::pair<const char*, Metodo> espacios[] = {
        {"Cámara Sanitaria", camara}, {"Garaje/espacio enterrado", garaje}, {"Local en superficie", local}};
    const std::string& espacio = leer(c, c.tipoEspacioNoHabitable, "tipoEspacioNoHabitable");
    for (const auto& [texto, metodo] : espacios) {
        if (espacio == texto) return (a.*metodo)(e, lambda);
    }
    fallar(c, "no hay regla para un forjado sobre un espacio no habitable \"" + espacio + "\"");
}

// The order is default, known, estimated. All three parameters have the same type, so two swapped
// methods would still compile.
Elemento porModo(const AnadirAislamientoACerramiento& a, const ElementoEnvolvente& c, Metodo defecto,
                 Metodo conocida, Metodo estimada, double e, double lambda) {
    const std::string& modo = leer(c, c.modoDefinicionU, "modoDefinicionU");
    if (modo == "Por defecto") return (a.*defecto)(e, lambda);
    if (modo == "Conocidas") return (a.*conocida)(e, lambda);
    if (modo == "Estimadas") return (a.*estimada)(e, lambda);
    fallar(c, "no hay regla para una partición interior definida por \"" + modo + "\"");
}

}  // namespace

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior(double e,
                                                                                             double lambda) const {
    using A = AnadirAislamientoACerramiento;
    // The mode is settled first; each of the three methods then chooses by the space below.
    return porModo(*this, *self_, &A::anadirAislamiento_particionInteriorHorizontalInferior_Defecto,
                   &A::anadirAislamiento_particionInteriorHorizontalInferior_Conocida,
                   &A::anadirAislamiento_particionInteriorHorizontalInferior_Estimada, e, lambda);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_Conocida(
    double e, double lambda) const {
    using A = AnadirAislamientoACerramiento;
    // Over premises at ground level all three modes use the rule for air, which itself decides by
    // mode whether to convert.
    return porEspacio(*this, *self_, &A::anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Conocida,
                      &A::anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Conocida,
                      &A::anadirAislamiento_cerramientoContactoAire, e, lambda);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_Defecto(
    double e, double lambda) const {
    using A = AnadirAislamientoACerramiento;
    return porEspacio(*this, *self_, &A::anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Defecto,
                      &A::anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Defecto,
                      &A::anadirAislamiento_cerramientoContactoAire, e, lambda);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_Estimada(
    double e, double lambda) const {
    using A = AnadirAislamientoACerramiento;
    return porEspacio(*this, *self_, &A::anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Estimada,
                      &A::anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Estimada,
                      &A::anadirAislamiento_cerramientoContactoAire, e, lambda);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Conocida(
    double e, double lambda) const {
    // Already of known U, so the result is written on the element itself. The default case shares
    // the calculation but converts.
    return conUConocida(self_, false, UgarajeDelProyecto(*self_, tablas_, e, lambda));
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Estimada(
    double e, double lambda) const {
    const auto& c = *self_;
    const double A = leer(c, c.superficie, "superficie");
    // The floor's own U, without the reduction factor, from one of three sources: the given
    // transmittance, the construction system, or a search.
    double Ui;
    if (particionConocida(c)) {
        // A given transmittance is used as it is, while the system's U first passes through the
        // resistance table for "HorizontalInferior".
        Ui = respuestaSi(c.UparticionConocidaDefinidaPorTransmitanciaTermica)
                 ? leer(c, c.UParticionConocida, "UParticionConocida")
                 : tablas_.particionesInterioresResistencias(
                       leer(c, leer(c, c.sistemaConstructivoParticion, "sistemaConstructivoParticion").U,
                            "sistemaConstructivoParticion.U"),
                       "HorizontalInferior");
    } else {
        // The search uses the element's own enclosure area, ventilation grade and volume. The
        // default case takes these from the floor area and the project instead.
        Ui = buscarUGaraje(c, tablas_, leer(c, c.superficieCerramiento, "superficieCerramiento"),
                           c.getIndiceGradoVentilacion(),
                           leer(c, c.volumenEspacioNoHabitable, "volumenEspacioNoHabitable"));
    }
    const double Um = anadirCapa(c, Ui, e, lambda);
    const double Ae = leer(c, c.superficieCerramiento, "superficieCerramiento");
    const int grado = c.getIndiceGradoVentilacion();
    const double V = leer(c, c.volumenEspacioNoHabitable, "volumenEspacioNoHabitable");
    // Area, grade and volume are the same as before the improvement; only the floor's U has
    // changed, and the factor depends on it.
    const double b = tablas_.particionesInterioresCaso2(A, Um, Ae, grado, V);
    // Stored without rounding, unlike the two decimals of the default and known cases.
    return conUConocida(self_, true, finito(c, b * Um, "la U mejorada sobre el garaje"));
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Defecto(
    double e, double lambda) const {
    return conUConocida(self_, true, UgarajeDelProyecto(*self_, tablas_, e, lambda));
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Estimada(
    double e, double lambda) const {
    const auto& c = *self_;
    // Uses the real perimeter, not that of a square: 120 m² with a perimeter of 44 m gives 120 /
    // 22 = 5.45.
    const double Bprima = dividir(c, leer(c, c.superficie, "superficie"), 0.5 * leer(c, c.perimetro, "perimetro"),
                                  "B' (superficie / semiperímetro)");
    // A known partition gives its resistance directly as 1 / U. Otherwise the table is searched
    // for the resistance that reproduces the element's present U, with the same B' that is used
    // afterwards.
    const double Rinicial =
        particionConocida(c)
            ? dividir(c, 1.0, UParticionConocidaOSistema(c), "la resistencia inicial del forjado (1 / U)")
            : buscarResistenciaCamara(c, tablas_, Bprima);
    const double R = Rinicial + resistenciaCapa(c, e, lambda);
    return conUConocida(self_, true,
                        finito(c, tablas_.camaraSanitaria(Bprima, R), "la U mejorada sobre la cámara sanitaria"));
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Conocida(
    double e, double lambda) const {
    // Changes the element in place; the default case below does the same calculation on a
    // converted one.
    return conUConocida(self_, false, UcamaraCuadrada(*self_, tablas_, e, lambda));
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Defecto(
    double e, double lambda) const {
    return conUConocida(self_, true, UcamaraCuadrada(*self_, tablas_, e, lambda));
}

// ---- Upper horizontal and vertical partitions ----

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorHorizontalSuperior(double e,
                                                                                             double lambda) const {
    using A = AnadirAislamientoACerramiento;
    // Upper and vertical partitions follow the same three rules, none of which asks for the kind
    // of space.
    return porModo(*this, *self_, &A::anadirAislamiento_particionInterior_PorDefecto,
                   &A::anadirAislamiento_particionInterior_Conocida, &A::anadirAislamiento_particionInterior_Estimada,
                   e, lambda);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInteriorVertical(double e, double lambda) const {
    return anadirAislamiento_particionInteriorHorizontalSuperior(e, lambda);
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInterior_PorDefecto(double e, double lambda) const {
    // Starts from the U that the element computes, while the known case starts from the stored
    // uConocida.
    return conUConocida(self_, true, UparticionDelProyecto(*self_, tablas_, leer(*self_, self_->U(), "U"), e, lambda));
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInterior_Conocida(double e, double lambda) const {
    return conUConocida(self_, false,
                        UparticionDelProyecto(*self_, tablas_, leer(*self_, self_->uConocida, "uConocida"), e, lambda));
}

Elemento AnadirAislamientoACerramiento::anadirAislamiento_particionInterior_Estimada(double e, double lambda) const {
    const auto& c = *self_;
    const double A = leer(c, c.superficie, "superficie");
    const double Ae = leer(c, c.superficieCerramiento, "superficieCerramiento");
    double Ui;
    // A known U belongs to the partition alone, so it is used without dividing by a factor.
    if (particionConocida(c)) {
        Ui = UParticionConocidaOSistema(c);
    } else {
        const std::string caso = c.getCasoAislamiento();
        const int grado = c.getIndiceGradoVentilacion();
        // The element's U includes the effect of the space, so it is divided by the factor for the
        // present insulation case and ventilation grade. A factor of zero fails.
        Ui = dividir(c, leer(c, c.U(), "U"), tablas_.particionesInterioresCaso1(A, Ae, caso, grado),
                     "la U propia de la partición (U / b)");
    }
    const double Um = anadirCapa(c, Ui, e, lambda);
    // The case after the improvement: the partition is now insulated, and so is the enclosure if
    // the flag says so. An empty flag counts as false.
    const char* caso = respuestaSi(c.tieneAislamientoElCerramiento) ? "AisladoCerramiento" : "AisladoParticion";
    auto nuevo = conocido(c);
    // The grade is 0 here, whatever it was before, so the final factor can differ from the one
    // used to recover the partition's own U.
    const double b = tablas_.particionesInterioresCaso1(A, Ae, caso, 0);
    nuevo->uConocida = finito(c, b * Um, "la U mejorada de la partición");
    return nuevo;
}

// One-call form that uses the constructor's default tables. The element passed may itself be
// modified, so callers should go on with the returned one.
Elemento anadirAislamientoACerramiento(Elemento elemento, double e, double lambda) {
    return AnadirAislamientoACerramiento(std::move(elemento)).anadirAislamientoACerramiento(e, lambda);
}

}  // namespace Tarvo::librerias::puenteAnfitrion::mejoraAislante
