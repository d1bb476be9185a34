// The image viewer: decodes a record's picture (Base64 text of a picture file's bytes) and shows it, unscaled
// (only a photo beyond the decoding limits smaller), in a small modeless dialog with "Aceptar" and "Cancelar":
// a picture larger than its area above the buttons scrolls within it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <wx/image.h>

#include "plataforma/KitVentanas/dialogoBase.h"

class wxButton;
class wxScrolledWindow;
class wxStaticBitmap;

namespace Tarvo::paneles::visorFoto {

// The module's window ids, reserved once in this order: the dialog, "Aceptar", "Cancelar".
struct Identificadores {
    wxWindowID wxID_DIALOG1, wxID_DIALOG1BOTONACEPTAR, wxID_DIALOG1BOTONCANCELAR;
};
const Identificadores& identificadores();

// The host's installation folder, asked once of the host's folder locator.
const std::string& Directorio();

// Limits of what the viewer decodes: longer texts and larger pictures are refused before decoding.
inline constexpr std::size_t maximoTextoImagen = 40u << 20;  // characters of Base64 text
inline constexpr long maximoLadoImagen = 10000;             // pixels per side, as decoded
inline constexpr long maximoPixelesImagen = 40'000'000;     // pixels of the whole picture, as decoded
// A JPEG photo may hold up to this many pixels (a current camera's 64 Mpx): one larger than the limits
// above is decoded scaled down by 1/2, 1/4 or 1/8, the smallest step that fits them.
inline constexpr long maximoPixelesFoto = 64l << 20;

// The format and size a picture file states before it is decoded, as the decoder will read it (for an
// icon, the largest picture its entries point at); none when the bytes hold no format the viewer reads.
struct Medidas {
    wxBitmapType tipo;
    long ancho;
    long alto;
};
std::optional<Medidas> medidasImagen(const unsigned char* datos, std::size_t tam);

// The picture of a picture file's bytes as the viewer shows it, decoded within the limits above: as plain
// 8-bit RGB, a large JPEG scaled down. Throws std::runtime_error when the viewer cannot show it.
wxImage leerImagen(const unsigned char* datos, std::size_t tam);
// The same from a record's picture, the Base64 text of a picture file's bytes.
wxImage decodificarImagen(const std::string& textoBase64);

class Dialog1 : public KitVentanas::dialogoBase::DialogoBase {
public:
    // When the text is no picture the viewer can show (not Base64, no JPEG/PNG/BMP/ICO/TIFF, too large),
    // the message "La imagen seleccionada no puede ser cargada." is shown under "Aviso", and the viewer
    // stays hidden: Show() then does nothing.
    Dialog1(wxWindow* parent, const std::string& rutaImagen);

    bool Show(bool show = true) override;
    bool imagenCargada() const { return cargada_; }

    std::string stringImagen;
    wxScrolledWindow* zonaImagen = nullptr;  // the picture's area, scrolled when the picture is larger
    wxStaticBitmap* imagen = nullptr;
    wxButton* botonAceptar = nullptr;
    wxButton* botonCancelar = nullptr;
    bool dev = false;

    void OnBotonAceptarButton(wxCommandEvent& event);
    void OnBotonCancelarButton(wxCommandEvent& event);

    // Decodes `stringImagen` into `imagen` (see decodificarImagen); throws std::runtime_error when it cannot.
    void cargarImagen();
    // The picture as plain 8-bit RGB: no alpha, no mask, each pixel keeping its stored colour.
    static wxImage ImagenToWX(const wxImage& image);

private:
    void _init_ctrls(wxWindow* prnt, const std::string& stringImagen);
    bool cargada_ = false;
};

}  // namespace Tarvo::paneles::visorFoto
