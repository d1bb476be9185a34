/*
 * Holds the host element's U lookup, its two conversions and the checked access to partition
 * attributes. Both conversions work on a full copy, so the source element stays as it was, while
 * the copy shares the same project object through its pointer. The mode text in modoDefinicionU
 * decides which stored number U() gives, so a conversion sets the mode and the matching number
 * together. An estimated conversion gets its number from the value tables.
 */
#include "plataforma/envolvente/cerramiento.h"

namespace Vadro::envolvente {

std::string ElementoEnvolvente::nombreParaMensajes() const {
    return nombre ? *nombre : std::string("(sin nombre)");
}

// The result is empty when the member chosen by the mode is empty; there is no fallback from one
// to the other. An element without a mode reads UAlmacenada.
std::optional<double> Cerramiento::U() const {
    if (modoDefinicionU && *modoDefinicionU == "Conocidas") return uConocida;
    return UAlmacenada;
}

std::shared_ptr<ElementoEnvolvente> Cerramiento::convertirACerramientoConocido() const {
    auto nuevo = std::make_shared<Cerramiento>(*this);
    // U() is asked of the source, whose mode still says where its value lives. Writing both
    // members keeps the copy's U the same under either mode.
    nuevo->uConocida = U();
    nuevo->UAlmacenada = U();
    nuevo->modoDefinicionU = "Conocidas";
    if (sistemaConstructivo && sistemaConstructivo->masaM2) nuevo->masaM2Conocida = sistemaConstructivo->masaM2;
    nuevo->definidoPorCapas = false;
    return nuevo;
}

std::shared_ptr<ElementoEnvolvente> Cerramiento::convertirACerramientoEstimado(
    const OpcionesCerramientoEstimado& o) const {
    auto nuevo = std::make_shared<Cerramiento>(*this);
    if (o.tieneAislamiento) nuevo->tieneAislamiento = o.tieneAislamiento;
    if (o.definidoPorTipoAislamiento) nuevo->definidoPorTipoAislamiento = o.definidoPorTipoAislamiento;
    if (o.definidoPorEspesorAislamiento) nuevo->definidoPorEspesorAislamiento = o.definidoPorEspesorAislamiento;
    if (o.resistenciaAislamiento) nuevo->resistenciaAislamiento = o.resistenciaAislamiento;
    if (o.resistenciaForjado) nuevo->resistenciaForjado = o.resistenciaForjado;
    if (o.perimetro) nuevo->perimetro = o.perimetro;
    if (o.tipoInstalacionAislamiento) nuevo->tipoInstalacionAislamiento = o.tipoInstalacionAislamiento;
    if (o.modoDefinirResistencia) nuevo->modoDefinirResistencia = o.modoDefinirResistencia;
    if (o.profundidadEnterrado) nuevo->profundidad = o.profundidadEnterrado;
    nuevo->modoDefinicionU = "Estimadas";
    // The insulation resistance wins when both are given. With neither, the copied UAlmacenada and
    // arrayDatosAislamiento stay as they are.
    const auto R = o.resistenciaAislamiento ? o.resistenciaAislamiento : o.resistenciaForjado;
    if (R) {
        if (!tipo || !enContactoCon) {
            throw ErrorEnvolvente("Cerramiento \"" + nombreParaMensajes() +
                                  "\": sin tipo o contacto no se puede estimar su transmitancia");
        }
        // The single row replaces any copied layers. For "Fachada" against "terreno" with R = 1.4,
        // the tables give 1/(0.60 + 1.4) = 0.5.
        nuevo->arrayDatosAislamiento = tablasValores::DatosAislamiento{{*R}};
        nuevo->UAlmacenada =
            tablasValores::ValoresCerramiento(*tipo, *enContactoCon, *nuevo->arrayDatosAislamiento, "Estimado")
                .UCerramiento;
    }
    return nuevo;
}

std::string Cerramiento::getCasoAislamiento() const {
    if (!casoAislamiento) {
        throw ErrorEnvolvente("Cerramiento \"" + nombreParaMensajes() + "\": falta el atributo \"casoAislamiento\"");
    }
    return *casoAislamiento;
}

int Cerramiento::getIndiceGradoVentilacion() const {
    if (!gradoVentilacion) {
        throw ErrorEnvolvente("Cerramiento \"" + nombreParaMensajes() + "\": falta el atributo \"gradoVentilacion\"");
    }
    return *gradoVentilacion;
}

}  // namespace Vadro::envolvente
