// Adding an insulation layer to an opaque envelope element of the host project.
//
// `AnadirAislamientoACerramiento` is the behaviour the host's envelope element takes on: built over one
// element (`self`), it is given the thickness (m) and the conductivity (W/(m·K)) of the new layer, rewrites
// the element's transmittance definition for its contact kind and definition mode and, where it can, turns
// the element into one of known U. Every operation returns the element that now stands for the insulated
// one: `self` changed in place, or the new element that the host's conversion returned; the host puts that
// element in place of the original.
//
// Errors are `ErrorMejoraAislante` (a missing attribute, a division by zero or a non-finite value, a contact
// or mode with no rule, a table search that cannot find the element's U), each naming the element; errors of
// the host's element and tables pass unchanged. On an error the element called is left as it was.
#pragma once

#include "plataforma/envolvente/cerramiento.h"
#include "plataforma/envolvente/tablasEnvolvente.h"

#include <memory>
#include <stdexcept>

namespace Tarvo::librerias::puenteAnfitrion::mejoraAislante {

using Elemento = std::shared_ptr<Vadro::envolvente::ElementoEnvolvente>;

class ErrorMejoraAislante : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Steps a table search may take (0.01 each) before it gives up on reaching the element's U.
inline constexpr int pasosMaximosBusqueda = 10000;

class AnadirAislamientoACerramiento {
public:
    // `tablas`: the host's envelope tables; they must outlive this object.
    explicit AnadirAislamientoACerramiento(
        Elemento self, const Vadro::envolvente::TablasEnvolvente& tablas = Vadro::envolvente::tablasAnfitrion());

    // Entry: dispatch on `enContactoCon` ("aire", "terreno", "horizontal superior", "horizontal inferior",
    // "vertical"); any other contact kind returns `self` unchanged.
    Elemento anadirAislamientoACerramiento(double espesorNuevoAislamiento = 0.0,
                                           double conductividadNuevoAislamiento = 1.0) const;

    // In contact with the outside air: new U = 1/(1/U + e/λ), rounded to 3 decimals.
    Elemento anadirAislamiento_cerramientoContactoAire(double espesorNuevoAislamiento = 0.0,
                                                       double conductividadNuevoAislamiento = 1.0) const;

    // Against the ground: dispatch on `tipo` and `modoDefinicionU`, and the cases.
    Elemento anadirAislamiento_cerramientoContactoTerreno(double espesorNuevoAislamiento = 0.0,
                                                          double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_terreno_fachadaDefecto(double espesorNuevoAislamiento = 0.0,
                                                      double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_terreno_cubiertaDefecto(double espesorNuevoAislamiento = 0.0,
                                                       double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_terreno_sueloDefecto(double espesorNuevoAislamiento = 0.0,
                                                    double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_terreno_fachadaEstimadas(double espesorNuevoAislamiento = 0.0,
                                                        double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_terreno_cubiertaEstimada(double espesorNuevoAislamiento = 0.0,
                                                        double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_terreno_sueloEstimadas(double espesorNuevoAislamiento = 0.0,
                                                      double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_terreno_cubiertaConocida(double espesorNuevoAislamiento = 0.0,
                                                        double conductividadNuevoAislamiento = 1.0) const;
    // Walls and floors of known U against the ground take the layer as the known roof does:
    // uConocida = 1/(1/uConocida + e/λ), rounded to 2 decimals, in place.
    Elemento anadirAislamiento_terreno_fachadaConocida(double espesorNuevoAislamiento = 0.0,
                                                       double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_terreno_sueloConocida(double espesorNuevoAislamiento = 0.0,
                                                     double conductividadNuevoAislamiento = 1.0) const;

    // Lower horizontal partitions: dispatch on `modoDefinicionU`, then on `tipoEspacioNoHabitable`.
    Elemento anadirAislamiento_particionInteriorHorizontalInferior(double espesorNuevoAislamiento = 0.0,
                                                                   double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_Conocida(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_Defecto(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_Estimada(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;

    // Floors over a garage or buried space: the floor's own U is searched against the reduction-factor table.
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Conocida(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Estimada(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_garajeEspacioEnterrado_Defecto(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;

    // Floors over a crawl space: the floor's resistance is searched against the crawl-space table.
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Estimada(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Conocida(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInteriorHorizontalInferior_camaraSanitaria_Defecto(
        double espesorNuevoAislamiento = 0.0, double conductividadNuevoAislamiento = 1.0) const;

    // Upper horizontal and vertical partitions: dispatch on `modoDefinicionU` to the three shared handlers.
    Elemento anadirAislamiento_particionInteriorHorizontalSuperior(double espesorNuevoAislamiento = 0.0,
                                                                   double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInteriorVertical(double espesorNuevoAislamiento = 0.0,
                                                         double conductividadNuevoAislamiento = 1.0) const;
    Elemento anadirAislamiento_particionInterior_PorDefecto(double espesorNuevoAislamiento,
                                                            double conductividadNuevoAislamiento) const;
    Elemento anadirAislamiento_particionInterior_Conocida(double espesorNuevoAislamiento,
                                                          double conductividadNuevoAislamiento) const;
    Elemento anadirAislamiento_particionInterior_Estimada(double espesorNuevoAislamiento,
                                                          double conductividadNuevoAislamiento) const;

private:
    Elemento self_;
    const Vadro::envolvente::TablasEnvolvente& tablas_;
};

// The call the host makes on one of its elements.
Elemento anadirAislamientoACerramiento(Elemento elemento, double espesorNuevoAislamiento = 0.0,
                                       double conductividadNuevoAislamiento = 1.0);

}  // namespace Tarvo::librerias::puenteAnfitrion::mejoraAislante
