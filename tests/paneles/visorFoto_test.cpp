// The image viewer: pictures of every accepted format decoded from their Base64 text and shown unscaled,
// a large one scrolled within its area above the buttons, and broken or oversized pictures refused with the system's message instead of a viewer.
#include "Tarvo/paneles/visorFoto.h"

#include <sys/resource.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/base64.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/imagbmp.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/mstream.h>
#include <wx/scrolwin.h>
#include <wx/statbmp.h>

#include "Tarvo/paneles/ayudasDetalle.h"
#include "soporte/gui.h"

using Tarvo::paneles::visorFoto::Dialog1;
namespace visor = Tarvo::paneles::visorFoto;

namespace {

std::string base64(const void* datos, std::size_t n) { return std::string(wxBase64Encode(datos, n).utf8_str()); }

// The Base64 text of a picture file of `imagen` in format `tipo`.
std::string codificar(const wxImage& imagen, wxBitmapType tipo) {
    for (wxImageHandler* h : {static_cast<wxImageHandler*>(new wxPNGHandler), static_cast<wxImageHandler*>(new wxJPEGHandler),
                              static_cast<wxImageHandler*>(new wxICOHandler), static_cast<wxImageHandler*>(new wxTIFFHandler)}) {
        if (wxImage::FindHandler(h->GetType())) delete h;
        else wxImage::AddHandler(h);
    }
    wxMemoryOutputStream flujo;
    EXPECT_TRUE(imagen.SaveFile(flujo, tipo));
    std::vector<char> bytes(flujo.GetSize());
    flujo.CopyTo(bytes.data(), bytes.size());
    return base64(bytes.data(), bytes.size());
}

// A picture whose colour tells where each pixel lies.
wxImage degradado(int ancho, int alto) {
    wxImage im(ancho, alto);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) im.SetRGB(x, y, x * 255 / ancho, y * 255 / alto, 128);
    return im;
}

wxImage mostrada(const Dialog1& d) { return d.imagen->GetBitmap().ConvertToImage(); }

void le16(std::string& s, unsigned v) { s += char(v & 0xFF), s += char(v >> 8 & 0xFF); }
void le32(std::string& s, unsigned long v) { le16(s, v & 0xFFFF), le16(s, v >> 16 & 0xFFFF); }

// The bytes of an icon whose one directory entry says 16 x 16 while the 32-bit bitmap it points at says
// `ancho` x `alto` (its header holds twice the height, `campoAlto`); the bitmap's pixels are left out.
std::string icono(unsigned long ancho, unsigned long alto, unsigned long campoAlto = 0) {
    std::string s;
    le16(s, 0), le16(s, 1), le16(s, 1);                                      // icon directory, one entry
    s += char(16), s += char(16), s += char(0), s += char(0);                // 16 x 16, no palette
    le16(s, 1), le16(s, 32), le32(s, 40 + 16 * 16 * 4), le32(s, 22);         // planes, bits, size, offset
    le32(s, 40), le32(s, ancho), le32(s, campoAlto ? campoAlto : 2 * alto), le16(s, 1), le16(s, 32);
    for (int i = 0; i < 6; ++i) le32(s, 0);
    return s + std::string(64, '\0');
}

// The bytes of a baseline JPEG's header that states `ancho` x `alto` and holds no picture.
std::string cabeceraJPEG(unsigned ancho, unsigned alto) {
    std::string s = "\xFF\xD8\xFF\xC0";
    s += char(0), s += char(11), s += char(8);
    s += char(alto >> 8), s += char(alto & 0xFF), s += char(ancho >> 8), s += char(ancho & 0xFF);
    s += "\x01\x01\x11";
    s += char(0);
    return s + "\xFF\xD9";
}

// A photo as a current phone takes it, 8160 x 6120, as a JPEG file's bytes.
const std::string& fotoMovil() {
    static const std::string bytes = [] {
        wxImage foto(8160, 6120);
        foto.SetRGB(wxRect(0, 0, 8160, 6120), 30, 120, 200);
        const std::string texto = codificar(foto, wxBITMAP_TYPE_JPEG);
        wxMemoryBuffer b = wxBase64Decode(texto.data(), texto.size());
        return std::string(static_cast<const char*>(b.GetData()), b.GetDataLen());
    }();
    return bytes;
}

long memoriaMaximaKB() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

class Visor : public testing::Test {
protected:
    void SetUp() override {
        soporte::instalacionPrueba();
        pagina = new wxFrame(nullptr, wxID_ANY, "CA - Iluminación");
        pagina->Show();
    }
    void TearDown() override {
        for (wxWindow* w : wxTopLevelWindows) w->Destroy();
        soporte::procesarEventos();
    }
    wxFrame* pagina = nullptr;
};

TEST_F(Visor, MuestraLaImagenSinEscalar) {
    soporte::AvisosCapturados cajas;
    auto* d = new Dialog1(pagina, codificar(degradado(1000, 800), wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(d->imagenCargada());
    EXPECT_FALSE(d->IsShown());
    EXPECT_FALSE(d->dev);
    EXPECT_TRUE(d->Show());
    EXPECT_EQ(d->imagen->GetBitmap().GetSize(), wxSize(1000, 800));
    EXPECT_EQ(d->GetPosition(), wxPoint(475, 379));
    EXPECT_EQ(d->GetSize(), wxSize(400, 400));
    EXPECT_EQ(d->GetTitle(), "Aviso");
    EXPECT_EQ(d->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(d->zonaImagen->GetPosition(), wxPoint(10, 10));
    EXPECT_EQ(d->imagen->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(d->imagen->GetName(), "staticBitmap1");
    EXPECT_EQ(d->botonAceptar->GetRect(), wxRect(60, 300, 80, 23));
    EXPECT_EQ(d->botonCancelar->GetRect(), wxRect(180, 300, 80, 23));
    const wxImage im = mostrada(*d);
    EXPECT_EQ(im.GetRed(999, 0), 254);
    EXPECT_EQ(im.GetGreen(0, 799), 254);
    EXPECT_TRUE(cajas.vistos().empty());
}

TEST_F(Visor, CadaFormatoAdmitido) {
    const wxImage original = degradado(16, 16);
    for (wxBitmapType tipo : {wxBITMAP_TYPE_PNG, wxBITMAP_TYPE_JPEG, wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_ICO,
                              wxBITMAP_TYPE_TIFF}) {
        soporte::AvisosCapturados cajas;
        Dialog1 d(pagina, codificar(original, tipo));
        EXPECT_TRUE(d.imagenCargada()) << tipo;
        EXPECT_EQ(d.imagen->GetBitmap().GetSize(), wxSize(16, 16)) << tipo;
        EXPECT_TRUE(cajas.vistos().empty()) << tipo;
    }
}

TEST_F(Visor, TextoEnLineasDe76EsLaMismaImagen) {
    const std::string seguido = codificar(degradado(40, 30), wxBITMAP_TYPE_PNG);
    std::string partido;
    for (std::size_t i = 0; i < seguido.size(); i += 76) partido += seguido.substr(i, 76) + "\r\n";
    Dialog1 a(pagina, seguido), b(pagina, partido);
    ASSERT_TRUE(b.imagenCargada());
    const wxImage ia = mostrada(a), ib = mostrada(b);
    ASSERT_EQ(ib.GetSize(), wxSize(40, 30));
    EXPECT_EQ(std::memcmp(ia.GetData(), ib.GetData(), 40 * 30 * 3), 0);
}

TEST_F(Visor, TransparenciaYGrisesEnSusColores) {
    wxImage transparente = degradado(8, 8);
    transparente.SetRGB(0, 0, 200, 10, 20);
    transparente.InitAlpha();
    transparente.SetAlpha(0, 0, 0);  // fully transparent, stored colour (200, 10, 20)
    Dialog1 d(pagina, codificar(transparente, wxBITMAP_TYPE_PNG));
    const wxImage im = mostrada(d);
    EXPECT_FALSE(im.HasAlpha());
    EXPECT_EQ(wxColour(im.GetRed(0, 0), im.GetGreen(0, 0), im.GetBlue(0, 0)), wxColour(200, 10, 20));

    wxImage gris(4, 4);
    gris.SetRGB(wxRect(0, 0, 4, 4), 90, 90, 90);
    gris.SetOption(wxIMAGE_OPTION_PNG_FORMAT, wxPNG_TYPE_GREY_RED);  // grey level = red
    Dialog1 g(pagina, codificar(gris, wxBITMAP_TYPE_PNG));
    const wxImage ig = mostrada(g);
    EXPECT_EQ(wxColour(ig.GetRed(1, 1), ig.GetGreen(1, 1), ig.GetBlue(1, 1)).GetAsString(wxC2S_CSS_SYNTAX),
              "rgb(90, 90, 90)");

    wxImage paleta(4, 4);
    paleta.SetRGB(wxRect(0, 0, 4, 4), 0, 128, 255);
    paleta.SetOption(wxIMAGE_OPTION_BMP_FORMAT, wxBMP_8BPP);
    Dialog1 p(pagina, codificar(paleta, wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(p.imagenCargada());
    const wxImage ip = mostrada(p);
    EXPECT_NEAR(ip.GetBlue(2, 2), 255, 8);
    EXPECT_NEAR(ip.GetGreen(2, 2), 128, 8);
}

TEST_F(Visor, ImagenesRotasOEnormesMuestranElMensaje) {
    const unsigned char cabeceraEnorme[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                            'I',  'H', 'D', 'R', 0, 0, 0x4E, 0x20, 0, 0, 0x4E, 0x20,
                                            8,    2,   0,   0,   0, 0, 0, 0, 0};
    const std::string noImagen = "hola, esto no es una imagen";
    const struct {
        const char* caso;
        std::string texto;
    } casos[] = {
        {"vacío", ""},
        {"fuera del alfabeto", "@@@@ !!!"},
        {"relleno erróneo", "QUJ"},
        {"bytes sin formato", base64(noImagen.data(), noImagen.size())},
        {"PNG truncado", codificar(degradado(20, 20), wxBITMAP_TYPE_PNG).substr(0, 60)},
        {"20000 x 20000 declarados", base64(cabeceraEnorme, sizeof cabeceraEnorme)},
        {"12000 x 1", codificar(degradado(12000, 1), wxBITMAP_TYPE_PNG)},
        {"texto demasiado largo", std::string(visor::maximoTextoImagen + 4, 'A')},
    };
    for (const auto& c : casos) {
        soporte::AvisosCapturados cajas;
        auto* d = new Dialog1(pagina, c.texto);
        EXPECT_FALSE(d->imagenCargada()) << c.caso;
        EXPECT_FALSE(d->Show()) << c.caso;
        EXPECT_FALSE(d->IsShown()) << c.caso;
        ASSERT_EQ(cajas.vistos().size(), 1u) << c.caso;
        EXPECT_EQ(cajas.vistos()[0].texto, "La imagen seleccionada no puede ser cargada.") << c.caso;
        EXPECT_EQ(cajas.vistos()[0].titulo, "Aviso") << c.caso;
        EXPECT_EQ(cajas.vistos()[0].estilo, wxOK | wxCENTRE) << c.caso;
    }
}

// The size check reads the size the decoder will read: an icon's bitmap, not its directory entry. Such an
// icon is refused before anything is decoded.
TEST_F(Visor, UnIconoSeMidePorSuMapaDeBits) {
    const struct {
        const char* caso;
        std::string bytes;
    } casos[] = {
        {"16000 de ancho", icono(16000, 16000)},
        {"30000 de ancho", icono(30000, 16)},
        {"alto cero", icono(16, 0)},
        {"ancho negativo", icono(0xFFFFFFF0ul, 16)},
        {"alto negativo, caso del fuzzer", icono(16, 0, 0x9E000018ul)},
    };
    for (const auto& c : casos) {
        soporte::AvisosCapturados cajas;
        const long antes = memoriaMaximaKB();
        auto* d = new Dialog1(pagina, base64(c.bytes.data(), c.bytes.size()));
        EXPECT_LT(memoriaMaximaKB() - antes, 64 * 1024) << c.caso;  // decoding it took 750 MB
        EXPECT_FALSE(d->imagenCargada()) << c.caso;
        ASSERT_EQ(cajas.vistos().size(), 1u) << c.caso;
        EXPECT_EQ(cajas.vistos()[0].texto, "La imagen seleccionada no puede ser cargada.") << c.caso;
        d->Destroy();
    }
    // A true icon of that build is still shown at its bitmap's size.
    wxImage grande = degradado(48, 40);
    Dialog1 d(pagina, codificar(grande, wxBITMAP_TYPE_ICO));
    ASSERT_TRUE(d.imagenCargada());
    EXPECT_EQ(d.imagen->GetBitmap().GetSize(), wxSize(48, 40));
}

// A phone photo beyond the decoding limits is viewed, decoded at half its size; the limits of the
// photo itself still hold.
TEST_F(Visor, UnaFotoDeMovilSeVeReducidaAlDecodificarla) {
    soporte::AvisosCapturados cajas;
    Dialog1 d(pagina, base64(fotoMovil().data(), fotoMovil().size()));
    ASSERT_TRUE(d.imagenCargada());
    EXPECT_EQ(d.imagen->GetBitmap().GetSize(), wxSize(4080, 3060));
    const wxImage im = mostrada(d);
    EXPECT_NEAR(im.GetBlue(2000, 1500), 200, 4);
    EXPECT_TRUE(cajas.vistos().empty());

    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(fotoMovil().data());
    EXPECT_EQ(visor::leerImagen(bytes, fotoMovil().size()).GetSize(), wxSize(4080, 3060));
    const std::string enorme = cabeceraJPEG(9000, 8000);  // 72 Mpx: more than a photo
    EXPECT_THROW(visor::leerImagen(reinterpret_cast<const unsigned char*>(enorme.data()), enorme.size()),
                 std::runtime_error);
}

// A 6000 x 4000 photo keeps to its area within the dialog, clear of the buttons, and scrolls there to its
// far corner.
TEST_F(Visor, UnaFotoGrandeSeDesplazaDentroDeSuZona) {
    wxImage foto(6000, 4000);
    foto.SetRGB(wxRect(0, 0, 6000, 4000), 30, 120, 200);
    foto.SetRGB(wxRect(5900, 3900, 100, 100), 250, 40, 40);
    auto* d = new Dialog1(pagina, codificar(foto, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(d->imagenCargada());
    d->Show();
    soporte::procesarEventos();
    const wxRect zona = d->zonaImagen->GetRect();
    EXPECT_TRUE(wxRect(d->GetClientSize()).Contains(zona)) << zona.x << "," << zona.y << " " << zona.width << "x"
                                                            << zona.height;
    for (wxButton* boton : {d->botonAceptar, d->botonCancelar}) {
        EXPECT_FALSE(zona.Intersects(boton->GetRect()));
        EXPECT_TRUE(wxRect(d->GetClientSize()).Contains(boton->GetRect()));
    }
    EXPECT_EQ(d->imagen->GetBitmap().GetSize(), wxSize(6000, 4000));
    EXPECT_EQ(d->zonaImagen->GetVirtualSize(), wxSize(6000, 4000));
    d->zonaImagen->Scroll(d->zonaImagen->GetScrollRange(wxHORIZONTAL), d->zonaImagen->GetScrollRange(wxVERTICAL));
    soporte::procesarEventos();
    const wxSize vista = d->zonaImagen->GetClientSize();
    // The corner of the picture shows at the view's far corner.
    EXPECT_EQ(d->zonaImagen->CalcUnscrolledPosition(wxPoint(vista.x, vista.y)), wxPoint(6000, 4000));
    EXPECT_EQ(d->imagen->GetPosition() + wxPoint(6000, 4000), wxPoint(vista.x, vista.y));
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(TARVO_BUILD) / "capturas");
    EXPECT_TRUE(soporte::capturarVentana(d, (fs::path(TARVO_BUILD) / "capturas" / "visorFotoGrande.png").string()));
}

// "Cargar imagen" stores only what "Ver imagen" shows: a file the viewer would refuse gets the viewer's
// message at load and is not stored.
TEST_F(Visor, CargarYVerAceptanLoMismo) {
    namespace fs = std::filesystem;
    const fs::path carpeta = fs::path(soporte::instalacionPrueba()) / "Imagenes";
    const struct {
        const char* archivo;
        std::string bytes;
        bool aceptada;
    } casos[] = {
        {"foto.jpg", fotoMovil(), true},
        {"icono.ico", icono(16000, 16000), false},
        {"cabecera.jpg", cabeceraJPEG(20000, 20000), false},
        {"vacia.jpg", cabeceraJPEG(640, 480), false},
    };
    for (const auto& c : casos) {
        const fs::path ruta = carpeta / c.archivo;
        std::ofstream(ruta, std::ios::binary) << c.bytes;
        soporte::AvisosCapturados cajas;
        soporte::ArchivosElegidos archivos;
        archivos.responder(ruta.string());
        const std::optional<std::string> cargada =
            Tarvo::paneles::ayudasDetalle::cargarImagenDeArchivo(pagina, soporte::instalacionPrueba());
        if (c.aceptada) {
            ASSERT_TRUE(cargada.has_value()) << c.archivo;
            EXPECT_EQ(*cargada, base64(c.bytes.data(), c.bytes.size())) << c.archivo;
            EXPECT_TRUE(cajas.vistos().empty()) << c.archivo;
            Dialog1 d(pagina, *cargada);
            EXPECT_TRUE(d.imagenCargada()) << c.archivo;
        } else {
            EXPECT_FALSE(cargada.has_value()) << c.archivo;  // the picture held before stays
            ASSERT_EQ(cajas.vistos().size(), 1u) << c.archivo;
            EXPECT_EQ(cajas.vistos()[0].texto, "La imagen seleccionada no puede ser cargada.") << c.archivo;
        }
        fs::remove(ruta);
    }
}

TEST_F(Visor, RespuestasYDosVisoresALaVez) {
    const std::string texto = codificar(degradado(30, 30), wxBITMAP_TYPE_PNG);
    auto* primero = new Dialog1(pagina, texto);
    auto* segundo = new Dialog1(pagina, texto);  // the same record viewed twice
    primero->Show();
    segundo->Show();
    EXPECT_TRUE(primero->IsShown() && segundo->IsShown());
    EXPECT_TRUE(pagina->IsEnabled());  // modeless: the page stays usable

    soporte::pulsarBoton(primero->botonAceptar);
    EXPECT_TRUE(primero->dev);
    EXPECT_FALSE(primero->IsShown());
    soporte::pulsarBoton(segundo->botonCancelar);
    EXPECT_FALSE(segundo->dev);
    soporte::procesarEventos();
    EXPECT_FALSE(primero->IsBeingDeleted());  // closed, not destroyed: dev stays readable

    primero->Show();
    soporte::cerrarConAspa(primero);  // the close box leaves the answer as it was
    EXPECT_TRUE(primero->dev);
    EXPECT_FALSE(primero->IsShown());
    EXPECT_EQ(primero->stringImagen, texto);
}

TEST_F(Visor, CapturaDelVisor) {
    wxImage foto = degradado(240, 180);
    for (int y = 60; y < 120; ++y)
        for (int x = 80; x < 160; ++x) foto.SetRGB(x, y, 250, 250, 250);
    auto* d = new Dialog1(pagina, codificar(foto, wxBITMAP_TYPE_JPEG));
    d->Show();
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(TARVO_BUILD) / "capturas");
    EXPECT_TRUE(soporte::capturarVentana(d, (fs::path(TARVO_BUILD) / "capturas" / "visorFoto.png").string()));
}

}  // namespace
