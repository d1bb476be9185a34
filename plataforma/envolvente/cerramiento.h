// The host's opaque envelope element (walls, roofs, floors, interior partitions) as the insulation tool and
// the rest of the host see it: `ElementoEnvolvente` is the contract, `Cerramiento` the host's element.
//
// The element is plain data. Every attribute is a public member named as the project file's envelope entry
// names it (`envolvente.cerramientos[]`), so building one from an entry is one assignment per key present:
//
//   key in the entry                          member
//   "nombre", "tipo", "enContactoCon"         nombre, tipo, enContactoCon               (text)
//   "modoDefinicionU"                         modoDefinicionU: "Por defecto", "Estimadas", "Conocidas"
//   "U"                                       Cerramiento::UAlmacenada (read through U(), see below)
//   "superficie", "uConocida", "masaM2Conocida", "definidoPorCapas"
//   "sistemaConstructivo": {"masaM2": …}      sistemaConstructivo->masaM2
//   ground ("terreno"): "tieneAislamiento", "definidoPorTipoAislamiento", "definidoPorEspesorAislamiento",
//     "espesorAislamiento", "resistenciaAislamiento", "resistenciaForjado",
//     "arrayDatosAislamiento" ([[R], …], R in m²·K/W), "espesorCapaProteccionTierra", "profundidad",
//     "longitud", "altura", "perimetro"
//   partitions ("horizontal superior", "horizontal inferior", "vertical"): "tipoEspacioNoHabitable",
//     "superficieCerramiento", "volumenEspacioNoHabitable", "tieneAislamientoElCerramiento",
//     "modoDefinicionUparticion", "UparticionConocidaDefinidaPorTransmitanciaTermica", "UParticionConocida",
//     "sistemaConstructivoParticion": {"U": …}, "casoAislamiento" (Cerramiento), "gradoVentilacion" (int,
//     Cerramiento)
//   the document's project                    proyecto (shared by all elements of one document):
//                                             datosGenerales.normativaVigente, alturaMediaLibre
//
// An entry carries only what its contact kind uses: a key that is not in the entry stays an empty optional,
// and whoever needs it fails with an error naming it (nothing defaults silently). Units: m, m², m³,
// W/(m²·K), m²·K/W, kg/m².
#pragma once

#include "plataforma/envolvente/tablasEnvolvente.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vadro::envolvente {

// The construction system of an element (`masaM2`, kg/m²) or of a partition (`U`, W/(m²·K), without
// surface resistances).
struct SistemaConstructivo {
    std::optional<double> masaM2;
    std::optional<double> U;
};

// What an element reads of its document's project.
struct ProyectoEnvolvente {
    struct DatosGenerales {
        std::optional<std::string> normativaVigente;  // "Anterior", "CTE 2019", …
    };
    std::optional<DatosGenerales> datosGenerales;
    std::optional<double> alturaMediaLibre;  // m
};

// The settings of a conversion to an element defined by estimated values; only the members given are set.
// `profundidadEnterrado` becomes the element's `profundidad`.
struct OpcionesCerramientoEstimado {
    std::optional<bool> tieneAislamiento;
    std::optional<bool> definidoPorTipoAislamiento;
    std::optional<bool> definidoPorEspesorAislamiento;
    std::optional<double> resistenciaAislamiento;
    std::optional<double> resistenciaForjado;
    std::optional<double> perimetro;
    std::optional<std::string> tipoInstalacionAislamiento;
    std::optional<std::string> modoDefinirResistencia;
    std::optional<double> profundidadEnterrado;
};

class ElementoEnvolvente {
public:
    virtual ~ElementoEnvolvente() = default;

    // The element's present thermal transmittance, W/(m²·K).
    virtual std::optional<double> U() const = 0;

    // A new element of known U standing for this one (this element is not changed).
    virtual std::shared_ptr<ElementoEnvolvente> convertirACerramientoConocido() const = 0;
    // A new element defined by estimated values with the given settings (this element is not changed).
    virtual std::shared_ptr<ElementoEnvolvente> convertirACerramientoEstimado(
        const OpcionesCerramientoEstimado& opciones) const = 0;
    // The insulation case of a partition: "Ninguno", "AisladoParticion" or "AisladoCerramiento".
    virtual std::string getCasoAislamiento() const = 0;
    // The ventilation grade index of the non-habitable space (0…4, see apendiceE::renovacionesHora).
    virtual int getIndiceGradoVentilacion() const = 0;

    std::optional<std::string> nombre;
    // "aire", "terreno", "horizontal superior", "horizontal inferior", "vertical"
    std::optional<std::string> enContactoCon;
    std::optional<std::string> tipo;  // "Fachada", "Cubierta", "Suelo", …
    std::optional<std::string> modoDefinicionU;
    // "Cámara Sanitaria", "Garaje/espacio enterrado", "Local en superficie"
    std::optional<std::string> tipoEspacioNoHabitable;

    std::optional<double> uConocida;
    std::optional<bool> definidoPorCapas;
    std::optional<SistemaConstructivo> sistemaConstructivo;
    std::optional<double> masaM2Conocida;

    std::optional<bool> tieneAislamiento;
    std::optional<bool> definidoPorTipoAislamiento;
    std::optional<bool> definidoPorEspesorAislamiento;
    std::optional<double> espesorAislamiento;
    std::optional<double> resistenciaAislamiento;
    std::optional<double> resistenciaForjado;
    std::optional<std::string> modoDefinirResistencia;      // "Conocida"
    std::optional<std::string> tipoInstalacionAislamiento;  // "Continuo"
    std::optional<tablasValores::DatosAislamiento> arrayDatosAislamiento;
    std::optional<double> espesorCapaProteccionTierra;
    std::optional<double> profundidad;

    // Empty or zero `longitud` / `altura` mean "not given" (the floor is then taken as a square).
    std::optional<double> longitud;
    std::optional<double> altura;
    std::optional<double> superficie;
    std::optional<double> perimetro;

    std::optional<double> superficieCerramiento;
    std::optional<double> volumenEspacioNoHabitable;
    // Empty counts as false for these two truth values.
    std::optional<bool> tieneAislamientoElCerramiento;
    std::optional<bool> UparticionConocidaDefinidaPorTransmitanciaTermica;
    std::optional<std::string> modoDefinicionUparticion;  // "Conocida"
    std::optional<double> UParticionConocida;
    std::optional<SistemaConstructivo> sistemaConstructivoParticion;

    std::shared_ptr<const ProyectoEnvolvente> proyecto;  // empty: the element has no project

    // The element's name for messages ("(sin nombre)" when it has none).
    std::string nombreParaMensajes() const;
};

// The host's element. `U()` is `uConocida` for an element of known U ("Conocidas") and the stored
// `UAlmacenada` otherwise (the default value, or the value-table U of an estimated element), so an element
// whose known U is rewritten shows the new value at once.
class Cerramiento : public ElementoEnvolvente {
public:
    std::optional<double> U() const override;

    // All attributes copied; then modoDefinicionU "Conocidas", uConocida = U(), masaM2Conocida =
    // sistemaConstructivo.masaM2 (when the element has one), definidoPorCapas false.
    std::shared_ptr<ElementoEnvolvente> convertirACerramientoConocido() const override;
    // All attributes copied, the given settings set, modoDefinicionU "Estimadas"; when a resistance is given
    // (resistenciaAislamiento, else resistenciaForjado) arrayDatosAislamiento becomes [[R]] and UAlmacenada
    // the value tables' UCerramiento for (tipo, enContactoCon, [[R]], "Estimado").
    std::shared_ptr<ElementoEnvolvente> convertirACerramientoEstimado(
        const OpcionesCerramientoEstimado& opciones) const override;
    // The stored `casoAislamiento` / `gradoVentilacion`; throw ErrorEnvolvente when the element has none.
    std::string getCasoAislamiento() const override;
    int getIndiceGradoVentilacion() const override;

    std::optional<double> UAlmacenada;  // the entry's "U"
    std::optional<std::string> casoAislamiento;
    std::optional<int> gradoVentilacion;
};

}  // namespace Vadro::envolvente
