// The single-picture group ("Cargar imagen", "Ver imagen", "Borrar imagen") of the thermal, lighting and renewable
// detail panels, one table over the three: the dialog and its folder, the accepted and refused extensions, a file
// the host cannot convert, the modeless viewers, clearing, and the picture a record keeps until it is stored.
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/iluminacion/vistaDetalle.h"
#include "Tarvo/paneles/instalacionesTermicas/vistaDetalle.h"
#include "Tarvo/paneles/renovable/vistaDetalle.h"
#include "paneles/iluminacion_soporte.h"
#include "paneles/secciones_soporte.h"
#include "soporte/gui.h"

namespace {

namespace paneles = Tarvo::paneles;
namespace m = Tarvo::models;
using pruebaLuz::visores;
using Tarvo::estadoComun::vg;

// What the table needs of each panel: its name, its class, the record class it loads and its picture folder.
struct Termico {
    using Vista = paneles::instalacionesTermicas::vistaDetalle::VistaDetalle;
    using Registro = m::InstalacionTermica;
    static const std::string& directorio() { return paneles::instalacionesTermicas::vistaDetalle::Directorio(); }
};
struct Iluminacion {
    using Vista = paneles::iluminacion::vistaDetalle::VistaDetalle;
    using Registro = m::Iluminacion;
    static const std::string& directorio() { return paneles::iluminacion::vistaDetalle::Directorio(); }
};
struct Renovable {
    using Vista = paneles::renovable::vistaDetalle::VistaDetalle;
    using Registro = m::Renovable;
    static const std::string& directorio() { return paneles::renovable::vistaDetalle::Directorio(); }
};

template <class T>
class ImagenUnica : public pruebaLuz::PanelEnEjemplo<typename T::Vista> {};

// The cases are numbered in this order (<0> thermal, <1> lighting, <2> renewable): CTest names typed cases by
// their index.
using Paneles = testing::Types<Termico, Iluminacion, Renovable>;
TYPED_TEST_SUITE(ImagenUnica, Paneles);

TYPED_TEST(ImagenUnica, CargarVerYBorrarLaImagen) {
    auto* panel = this->panel;
    wxFrame* marco = this->marco;
    const auto& avisos = this->avisos;
    const pruebaLuz::Fotos fotos(this->ejemplo.carpeta, ".bmp");
    const std::string mixta = (this->ejemplo.carpeta / "Foto.pNg").string();
    std::filesystem::copy_file(fotos.png, mixta);
    const std::string formato = "La imagen seleccionada no puede ser cargada porque el formato es erróneo. Los "
                                "formatos disponibles son: .jpg, .png, .bmp, .ico, .tif.";

    // An accepted extension in any case.
    soporte::ArchivosElegidos archivos;
    archivos.responder(fotos.mayusculas);
    soporte::pulsarBoton(panel->imagenButton);
    ASSERT_EQ(archivos.vistos().size(), 1u);
    EXPECT_EQ(archivos.vistos()[0].mensaje, "Seleccione una imagen del edificio");
    EXPECT_EQ(archivos.vistos()[0].carpeta, TypeParam::directorio() + "/Imagenes");
    EXPECT_EQ(archivos.vistos()[0].comodin,
              "JPG files (*.jpg)|*.jpg|PNG files (*.png)|*.png|BMP files (*.bmp)|*.bmp|ICO files (*.ico)|*.ico|"
              "TIF files (*.tif)|*.tif|All files (*.*)|*.*");
    EXPECT_EQ(panel->imageFile, fotos.mayusculas);
    EXPECT_EQ(panel->imagenString, fotos.base64);
    EXPECT_TRUE(panel->verButton->IsEnabled());
    EXPECT_TRUE(panel->borrarButton->IsEnabled());
    EXPECT_TRUE(avisos.vistos().empty());
    EXPECT_FALSE(vg.panelSeleccionado.has_value());  // the shared id never reaches the refresh

    // Refused names keep the picture held; a folder's dot gives no extension.
    const char* rechazadas[] = {"/f/plano.jpeg", "/f/plano.tiff", "/f/plano.gif", "/f/plano",
                                "/f/.jpg",       "/f.d/plano",    "/f.jpg/plano"};
    for (const char* rechazada : rechazadas) {
        archivos.responder(std::string(rechazada));
        soporte::pulsarBoton(panel->imagenButton);
        EXPECT_EQ(panel->imagenString, fotos.base64) << rechazada;
        EXPECT_EQ(panel->imageFile, rechazada);
        EXPECT_TRUE(panel->verButton->IsEnabled()) << rechazada;
    }
    const std::size_t refusals = std::size(rechazadas);
    ASSERT_EQ(avisos.vistos().size(), refusals);
    EXPECT_EQ(avisos.vistos()[0].texto, formato);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");

    soporte::pulsarBoton(panel->imagenButton);  // cancelled: nothing changes
    EXPECT_EQ(panel->imagenString, fotos.base64);
    EXPECT_TRUE(panel->verButton->IsEnabled());
    EXPECT_EQ(avisos.vistos().size(), refusals);

    // One modeless viewer more per press, under the panel's owner.
    soporte::pulsarBoton(panel->verButton);
    soporte::pulsarBoton(panel->verButton);
    EXPECT_EQ(visores(marco), 2);

    // The host cannot convert the file (no picture, or no file): the held picture stays.
    for (const std::string& fallida : {fotos.roto, (this->ejemplo.carpeta / "noexiste.png").string()}) {
        archivos.responder(fallida);
        soporte::pulsarBoton(panel->imagenButton);
        ASSERT_FALSE(avisos.vistos().empty());
        EXPECT_EQ(avisos.vistos().back().texto, "La imagen seleccionada no puede ser cargada.") << fallida;
        EXPECT_EQ(avisos.vistos().back().titulo, "Aviso");
        EXPECT_EQ(panel->imagenString, fotos.base64) << fallida;
        EXPECT_TRUE(panel->verButton->IsEnabled());
        EXPECT_TRUE(panel->borrarButton->IsEnabled());
    }
    EXPECT_EQ(avisos.vistos().size(), refusals + 2);

    // "Borrar imagen" asks nothing and opens nothing; "Ver imagen" with nothing held opens no viewer.
    archivos.responder(mixta);
    soporte::pulsarBoton(panel->imagenButton);
    EXPECT_EQ(panel->imagenString, fotos.base64);
    soporte::pulsarBoton(panel->borrarButton);
    EXPECT_TRUE(panel->imagenString.empty());
    EXPECT_EQ(panel->imageFile, mixta);
    EXPECT_FALSE(panel->verButton->IsEnabled());
    EXPECT_FALSE(panel->borrarButton->IsEnabled());
    EXPECT_EQ(visores(marco), 2);
    soporte::pulsarBoton(panel->verButton);
    EXPECT_EQ(visores(marco), 2);
    EXPECT_EQ(avisos.vistos().size(), refusals + 2);
    EXPECT_EQ(archivos.vistos().size(), 1 + refusals + 1 + 2 + 1);

    // A picture dropped on the form stays on the record until the record is stored again.
    auto registro = std::dynamic_pointer_cast<typename TypeParam::Registro>(TypeParam::Registro::meta().crear());
    ASSERT_NE(registro, nullptr);
    registro->set("proyecto", vg.proyecto);
    registro->set("imagen", fotos.base64);
    panel->cargarDatos(registro);
    EXPECT_EQ(panel->imagenString, fotos.base64);
    soporte::pulsarBoton(panel->borrarButton);
    panel->cargarDatos(nullptr);
    EXPECT_EQ(registro->getTexto("imagen"), fotos.base64);
}

}  // namespace
