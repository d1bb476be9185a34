/*
 * Turns the Base64 text of a stored picture into a bitmap shown in a dialog, and refuses oversized
 * pictures before decoding them. A small parser per format reads the size from the header, cabe()
 * checks it against the limits, and only then does the wxWidgets decoder run; its result is
 * measured again and copied to plain RGB. Refusals on that path are thrown as std::runtime_error,
 * which the dialog's constructor catches and turns into a message. The dialog then exists but
 * Show() declines to open it, and imagenCargada() tells the caller which case holds.
 */
#include "Tarvo/paneles/visorFoto.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>

#include <wx/base64.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/imagbmp.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>
#include <wx/windowid.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"

namespace Tarvo::paneles::visorFoto {
namespace {

// Bytes are combined one by one, so the result does not depend on the machine's byte order or on
// alignment. No bounds are checked here: the caller must know that the bytes exist.
std::uint32_t be32(const unsigned char* p) { return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
std::uint32_t le32(const unsigned char* p) { return (std::uint32_t(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0]; }
std::uint16_t be16(const unsigned char* p) { return std::uint16_t((p[0] << 8) | p[1]); }
std::uint16_t le16(const unsigned char* p) { return std::uint16_t((p[1] << 8) | p[0]); }

std::optional<Medidas> medidasPNG(const unsigned char* d, std::size_t n) {
    static const unsigned char firma[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // IHDR comes first in a PNG, so the size sits at fixed offsets: 8 signature bytes, 4 of length
    // and 4 of name put the width at 16 and the height at 20, which needs 24 bytes.
    if (n < 24 || std::memcmp(d, firma, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return std::nullopt;
    return Medidas{wxBITMAP_TYPE_PNG, long(be32(d + 16)), long(be32(d + 20))};
}

std::optional<Medidas> medidasJPEG(const unsigned char* d, std::size_t n) {
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
    std::size_t i = 2;
    // The frame header is read up to d[i + 8], so this bound covers each read in the body.
    while (i + 9 < n) {
        if (d[i] != 0xFF) return std::nullopt;
        unsigned char marca = d[i + 1];
        if (marca == 0xFF) { ++i; continue; }
        // These markers carry no length field, so only their own two bytes are skipped.
        if (marca == 0xD8 || marca == 0x01 || (marca >= 0xD0 && marca <= 0xD7)) { i += 2; continue; }
        // C4, C8 and CC lie within the range of the frame headers but do not start a frame.
        const bool sof = marca >= 0xC0 && marca <= 0xCF && marca != 0xC4 && marca != 0xC8 && marca != 0xCC;
        if (sof) return Medidas{wxBITMAP_TYPE_JPEG, long(be16(d + i + 7)), long(be16(d + i + 5))};
        // The length counts its own two bytes but not the marker's: a segment of length 16 moves i
        // by 18.
        i += 2 + be16(d + i + 2);
    }
    return std::nullopt;
}

// A device-independent bitmap's own header, as the BMP and ICO decoders read it. An icon's bitmap states
// twice its height (the colours, then the transparency mask), and the decoder halves it.
std::optional<Medidas> medidasDIB(const unsigned char* d, std::size_t n, wxBitmapType tipo) {
    if (n < 12) return std::nullopt;
    if (le32(d) == 12) return Medidas{tipo, long(le16(d + 4)), long(le16(d + 6)) / (tipo == wxBITMAP_TYPE_ICO ? 2 : 1)};
    // A negative height marks rows stored top to bottom, so only its magnitude counts: -64 gives
    // 64, or 32 in an icon.
    const long alto = static_cast<std::int32_t>(le32(d + 8));
    return Medidas{tipo, long(static_cast<std::int32_t>(le32(d + 4))),
                   (alto < 0 ? -alto : alto) / (tipo == wxBITMAP_TYPE_ICO ? 2 : 1)};
}

std::optional<Medidas> medidasBMP(const unsigned char* d, std::size_t n) {
    if (n < 26 || d[0] != 'B' || d[1] != 'M') return std::nullopt;
    return medidasDIB(d + 14, n - 14, wxBITMAP_TYPE_BMP);
}

// The directory of an icon only names its pictures; the decoder takes the size from the picture an entry
// points at (a bitmap or a PNG), so that is what counts. An entry whose picture tells no size makes the
// whole icon unreadable.
std::optional<Medidas> medidasICO(const unsigned char* d, std::size_t n) {
    if (n < 6 || le16(d) != 0 || le16(d + 2) != 1) return std::nullopt;
    const std::size_t cuantos = le16(d + 4);
    if (cuantos == 0 || 6 + 16 * cuantos > n) return std::nullopt;
    Medidas mayor{wxBITMAP_TYPE_ICO, 0, 0};
    for (std::size_t k = 0; k < cuantos; ++k) {
        const std::size_t desde = le32(d + 6 + 16 * k + 12);
        if (desde >= n) return std::nullopt;
        std::optional<Medidas> m = medidasPNG(d + desde, n - desde);
        if (!m) m = medidasDIB(d + desde, n - desde, wxBITMAP_TYPE_ICO);
        if (!m || m->ancho <= 0 || m->alto <= 0) return std::nullopt;
        // The two sides are maximised separately, so entries of 256x32 and 48x64 give 256x64, a
        // bound that covers whichever entry is decoded.
        mayor.ancho = std::max(mayor.ancho, m->ancho);
        mayor.alto = std::max(mayor.alto, m->alto);
    }
    return mayor;
}

std::optional<Medidas> medidasTIFF(const unsigned char* d, std::size_t n) {
    if (n < 8) return std::nullopt;
    const bool intel = d[0] == 'I' && d[1] == 'I' && d[2] == 42 && d[3] == 0;
    const bool motorola = d[0] == 'M' && d[1] == 'M' && d[2] == 0 && d[3] == 42;
    if (!intel && !motorola) return std::nullopt;
    auto u16 = [&](std::size_t p) { return intel ? le16(d + p) : be16(d + p); };
    auto u32 = [&](std::size_t p) { return intel ? le32(d + p) : be32(d + p); };
    const std::size_t ifd = u32(4);
    if (ifd + 2 > n) return std::nullopt;
    const std::size_t entradas = u16(ifd);
    long ancho = -1, alto = -1;
    for (std::size_t k = 0; k < entradas && ifd + 2 + 12 * (k + 1) <= n; ++k) {
        const std::size_t e = ifd + 2 + 12 * k;
        const std::uint16_t etiqueta = u16(e), tipo = u16(e + 2);
        // A 16-bit value (type 3) fills only the first half of its four-byte field. Big-endian 640
        // is stored as 02 80 00 00, which read as 32 bits would give 41,943,040.
        const long valor = tipo == 3 ? long(u16(e + 8)) : long(u32(e + 8));
        // A tag given twice counts with its larger value, whichever of the two the decoder keeps.
        if (etiqueta == 256) ancho = std::max(ancho, valor);
        if (etiqueta == 257) alto = std::max(alto, valor);
    }
    if (ancho < 0 || alto < 0) return std::nullopt;
    return Medidas{wxBITMAP_TYPE_TIFF, ancho, alto};
}

bool cabe(long ancho, long alto) {
    // The sides are tested before multiplying, so the product stays within 100,000,000 and fits a
    // 32-bit long. 8000 x 5000 just passes; 8000 x 5001 does not.
    return ancho > 0 && alto > 0 && ancho <= maximoLadoImagen && alto <= maximoLadoImagen &&
           ancho * alto <= maximoPixelesImagen;
}

void asegurarLectores() {
    // wxImage keeps one handler list for the whole process and owns what is added, so looking
    // first avoids duplicates. BMP is not added because wxWidgets registers that handler itself.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_TIFF)) wxImage::AddHandler(new wxTIFFHandler);
}

}  // namespace

std::optional<Medidas> medidasImagen(const unsigned char* datos, std::size_t tam) {
    for (auto leer : {medidasPNG, medidasJPEG, medidasBMP, medidasICO, medidasTIFF}) {
        if (auto m = leer(datos, tam)) return m;
    }
    return std::nullopt;
}

wxImage leerImagen(const unsigned char* datos, std::size_t tam) {
    const auto medida = medidasImagen(datos, tam);
    if (!medida) throw std::runtime_error("formato de imagen desconocido");
    // A JPEG is decoded at 1/escala of its size, as the decoder steps allow; every other format at its size.
    long escala = 1;
    // A photo of 8000x6000 (48,000,000 pixels) does not fit, so escala becomes 2 and 4000x3000
    // passes. Above maximoPixelesFoto escala stays 1 and the check below refuses the picture.
    if (medida->tipo == wxBITMAP_TYPE_JPEG && medida->ancho > 0 && medida->alto > 0 &&
        medida->ancho * medida->alto <= maximoPixelesFoto) {
        while (escala < 8 && !cabe((medida->ancho + escala - 1) / escala, (medida->alto + escala - 1) / escala))
            escala *= 2;
    }
    // Rounded up as the JPEG decoder does: 8001 at one half is 4001. Rounding down would make the
    // check after decoding reject a good picture.
    const long ancho = (medida->ancho + escala - 1) / escala, alto = (medida->alto + escala - 1) / escala;
    if (!cabe(ancho, alto)) throw std::runtime_error("imagen demasiado grande");

    asegurarLectores();
    wxMemoryInputStream flujo(datos, tam);
    wxImage leida;
    if (escala > 1) {
        leida.SetOption(wxIMAGE_OPTION_MAX_WIDTH, int(ancho));
        leida.SetOption(wxIMAGE_OPTION_MAX_HEIGHT, int(alto));
    }
    {
        wxLogNull sinAvisos;
        if (!leida.LoadFile(flujo, medida->tipo) || !leida.IsOk())
            throw std::runtime_error("la imagen no se puede decodificar");
    }
    // The limits were applied to the header's numbers, so they hold for the decoded picture only
    // if it is no larger than those.
    if (leida.GetWidth() > ancho || leida.GetHeight() > alto)
        throw std::runtime_error("la imagen decodificada no tiene el tamaño de su cabecera");
    return Dialog1::ImagenToWX(leida);
}

wxImage decodificarImagen(const std::string& textoBase64) {
    if (textoBase64.size() > maximoTextoImagen) throw std::runtime_error("texto de imagen demasiado largo");
    size_t posicionError = 0;
    // Relaxed mode skips characters outside the Base64 alphabet, line breaks included. Text that
    // is not Base64 may therefore still yield bytes, which leerImagen() refuses when they match no
    // known format.
    wxMemoryBuffer bytes =
        wxBase64Decode(textoBase64.data(), textoBase64.size(), wxBase64DecodeMode_Relaxed, &posicionError);
    if (bytes.GetDataLen() == 0) throw std::runtime_error("texto Base64 no válido o vacío");
    return leerImagen(static_cast<const unsigned char*>(bytes.GetData()), bytes.GetDataLen());
}

const Identificadores& identificadores() {
    // The static references keep the three ids reserved until the process ends; the plain numbers
    // in `ids` would not stop wxWidgets from handing them out again once a dialog is destroyed.
    static const wxWindowIDRef dialogo = wxWindow::NewControlId(), aceptar = wxWindow::NewControlId(),
                               cancelar = wxWindow::NewControlId();
    static const Identificadores ids{dialogo, aceptar, cancelar};
    return ids;
}

const std::string& Directorio() {
    static const std::string carpeta = anfitrion::LocalizadorCarpetas().Directorio();
    return carpeta;
}

Dialog1::Dialog1(wxWindow* parent, const std::string& rutaImagen) { _init_ctrls(parent, rutaImagen); }

void Dialog1::_init_ctrls(wxWindow* prnt, const std::string& stringImagen_) {
    const Identificadores& ids = identificadores();
    stringImagen = stringImagen_;
    Create(prnt, ids.wxID_DIALOG1, _("Aviso"), wxPoint(475, 379), wxSize(400, 400), wxDEFAULT_DIALOG_STYLE,
           wxString());
    SetBackgroundColour(wxColour("white"));

    wxBitmap marcador;
    const wxString rutaMarcador = wxString::FromUTF8(Directorio() + "/Imagenes/Fotos_Materiales/blanco.bmp");
    if (wxFileName::FileExists(rutaMarcador)) {
        wxLogNull sinAvisos;  // without its placeholder the picture area starts empty
        marcador.LoadFile(rutaMarcador, wxBITMAP_TYPE_ANY);
    }
    // From the dialog's corner down to just above the buttons.
    zonaImagen = new wxScrolledWindow(this, wxID_ANY, wxPoint(10, 10), wxSize(380, 280), wxHSCROLL | wxVSCROLL,
                                      "zonaImagen");
    zonaImagen->SetBackgroundColour(*wxWHITE);
    zonaImagen->SetScrollRate(10, 10);
    imagen = new wxStaticBitmap(zonaImagen, wxID_ANY, marcador, wxPoint(0, 0), wxSize(250, 250), 0, "staticBitmap1");
    botonAceptar = new wxButton(this, ids.wxID_DIALOG1BOTONACEPTAR, _("Aceptar"), wxPoint(60, 300), wxSize(80, 23),
                                0, wxDefaultValidator, "botonAceptar");
    botonAceptar->Bind(wxEVT_BUTTON, &Dialog1::OnBotonAceptarButton, this, ids.wxID_DIALOG1BOTONACEPTAR);
    botonCancelar = new wxButton(this, ids.wxID_DIALOG1BOTONCANCELAR, _("Cancelar"), wxPoint(180, 300),
                                 wxSize(80, 23), 0, wxDefaultValidator, "botonCancelar");
    botonCancelar->Bind(wxEVT_BUTTON, &Dialog1::OnBotonCancelarButton, this, ids.wxID_DIALOG1BOTONCANCELAR);
    dev = false;

    // This runs last because cargarImagen() needs both the picture control and its scrolled area.
    // The exception stops here, so construction completes with cargada_ still false.
    try {
        cargarImagen();
        cargada_ = true;
    } catch (const std::exception& e) {
        anfitrion::registro(anfitrion::Nivel::informacion, "Imagen no mostrada", e.what());
        librerias::avisos::mostrarAviso(std::string(_("La imagen seleccionada no puede ser cargada.").utf8_str()),
                                        std::string(_("Aviso").utf8_str()), wxOK | wxCENTRE);
    }
}

bool Dialog1::Show(bool show) {
    if (show && !cargada_) return false;
    return DialogoBase::Show(show);
}

void Dialog1::cargarImagen() {
    // Decoding comes first, so a throw leaves the controls with what they showed before.
    wxBitmap mapa(decodificarImagen(stringImagen), wxBITMAP_SCREEN_DEPTH);
    imagen->SetBitmap(mapa);
    imagen->SetSize(mapa.GetSize());
    // The scroll range follows the virtual size: a 1000x800 picture gets scrollbars in the 380x280
    // area.
    zonaImagen->SetVirtualSize(mapa.GetSize());
    imagen->Refresh();
}

wxImage Dialog1::ImagenToWX(const wxImage& image) {
    const int ancho = image.GetWidth(), alto = image.GetHeight();
    // The new image is left uncleared because the copy overwrites all its pixels, three bytes
    // each. `image` must be valid, which leerImagen() has checked before calling.
    wxImage rgb(ancho, alto, false);
    std::memcpy(rgb.GetData(), image.GetData(), std::size_t(ancho) * std::size_t(alto) * 3);
    return rgb;
}

void Dialog1::OnBotonAceptarButton(wxCommandEvent&) {
    // Set before Close(), so that code run by the closing already finds the answer.
    dev = true;
    Close();
}

void Dialog1::OnBotonCancelarButton(wxCommandEvent&) {
    dev = false;
    Close();
}

}  // namespace Tarvo::paneles::visorFoto
