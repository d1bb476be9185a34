// libFuzzer target: any bytes as a picture file given to the viewer, in every format it reads. The size
// check must refuse before decoding whatever would be decoded beyond the viewer's limits: a picture that
// decodes is never larger than the check said nor than the limits, and the decoders never crash, assert
// or run out of memory (run with a malloc limit, see scripts/fuzz.sh).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <wx/init.h>

#include "Tarvo/paneles/visorFoto.h"

namespace visor = Tarvo::paneles::visorFoto;

namespace {

void alAfirmar(const wxString& archivo, int linea, const wxString& funcion, const wxString& condicion,
               const wxString& mensaje) {
    std::fprintf(stderr, "wxWidgets assertion %s at %s:%d (%s): %s\n", condicion.utf8_str().data(),
                 archivo.utf8_str().data(), linea, funcion.utf8_str().data(), mensaje.utf8_str().data());
    std::abort();
}

void fallo(const char* que, long a, long b) {
    std::fprintf(stderr, "%s: %ld > %ld\n", que, a, b);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tam) {
    static const wxInitializer wx;
    static const bool afirmaciones = (wxSetAssertHandler(alAfirmar), true);
    (void)afirmaciones;

    const auto medida = visor::medidasImagen(datos, tam);
    wxImage imagen;
    try {
        imagen = visor::leerImagen(datos, tam);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (!medida) fallo("decoded without a stated size", 1, 0);
    const long ancho = imagen.GetWidth(), alto = imagen.GetHeight();
    if (ancho > medida->ancho) fallo("decoded width beyond the stated one", ancho, medida->ancho);
    if (alto > medida->alto) fallo("decoded height beyond the stated one", alto, medida->alto);
    if (ancho > visor::maximoLadoImagen) fallo("decoded width beyond the limit", ancho, visor::maximoLadoImagen);
    if (alto > visor::maximoLadoImagen) fallo("decoded height beyond the limit", alto, visor::maximoLadoImagen);
    if (ancho * alto > visor::maximoPixelesImagen)
        fallo("decoded pixels beyond the limit", ancho * alto, visor::maximoPixelesImagen);
    if (imagen.HasAlpha() || imagen.HasMask()) fallo("the viewer's picture keeps transparency", 1, 0);
    return 0;
}
