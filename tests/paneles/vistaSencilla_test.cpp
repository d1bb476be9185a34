// What the stand-in sections' detail panels of other equipment, mobility and management standards draw, read
// back from a capture of the display: each row's caption in the interface's language and in its weight (bold
// for a required field), drawn as the forms' font draws that text, the row's control drawn in its box, and
// nothing else on the panel. Built twice: in Spanish and, with IDIOMA_PRUEBA_CATALAN, in Catalan with the
// shipped catalogue.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/region.h>
#include <wx/stattext.h>

#include "Tarvo/controlesBase/letraFormularios.h"
#include "plataforma/secciones/estandaresGestion/vistaDetalle.h"
#include "plataforma/secciones/movilidad/vistaDetalle.h"
#include "plataforma/secciones/otrosEquipos/vistaDetalle.h"
#include "soporte/gui.h"

namespace {

namespace fs = std::filesystem;
namespace letra = Tarvo::controlesBase::letraFormularios;
using vadro::secciones::vistaSencilla::VistaSencilla;

constexpr bool kCatalan = std::string_view(IDIOMA_PRUEBA) == "ca";

// One row of a panel: the control's window name, its caption in Spanish and in Catalan, and whether the field
// is required.
struct Fila {
    const char* control;
    const char* es;
    const char* ca;
    bool negrita;
};

struct Panel {
    const char* nombre;
    std::function<VistaSencilla*(wxWindow*)> crear;
    std::vector<Fila> filas;
};

template <class Vista>
std::function<VistaSencilla*(wxWindow*)> constructor() {
    return [](wxWindow* padre) -> VistaSencilla* {
        return new Vista(padre, -1, wxPoint(0, 0), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    };
}

const Panel kPaneles[] = {
    {"otrosEquipos",
     constructor<Tarvo::paneles::otrosEquipos::vistaDetalle::VistaDetalle>(),
     {{"nombre", "Nombre", "Nom", true},
      {"categoriaChoice", "Categoría", "Categoria", true},
      {"descripcion", "Descripción", "Descripció", true},
      {"tipoEnergiaChoice", "Tipo de energía", "Tipus d'energia", true},
      {"consumoTotal", "Consumo total (kWh)", "Consum total (kWh)", true},
      {"consumoUnitario", "Consumo unitario (kWh)", "Consum unitari (kWh)", true},
      {"unidades", "Unidades", "Unitats", true}}},
    {"movilidad",
     constructor<Tarvo::paneles::movilidad::vistaDetalle::VistaDetalle>(),
     {{"nombre", "Nombre", "Nom", true},
      {"claseChoice", "Clase de vehículo", "Classe de vehicle", true},
      {"tipoChoice", "Tipo de vehículo", "Tipus de vehicle", true},
      {"unidades", "Número de vehículos", "Nombre de vehicles", true},
      {"descripcion", "Descripción", "Descripció", true},
      {"tipoEnergiaChoice", "Tipo de energía", "Tipus d'energia", true},
      {"distancia", "Kilómetros totales", "Quilòmetres totals", true},
      {"ratioConsumo", "Ratio de consumo (kWh/km)", "Ràtio de consum (kWh/km)", true},
      {"consumoEnergiaFinal", "Consumo de energía final (kWh)", "Consum d'energia final (kWh)", true}}},
    {"estandaresGestion",
     constructor<Tarvo::paneles::estandaresGestion::vistaDetalle::VistaDetalle>(),
     {{"nombre", "Nombre de la actuación", "Nom de l'actuació", true},
      {"ISO50001CheckBox", "Norma ISO-50.001", "Norma ISO-50.001", false},
      {"ISO14001CheckBox", "Norma ISO-14.001", "Norma ISO-14.001", false},
      {"certificadoVoluntarioCheckBox", "Certificado voluntario", "Certificat voluntari", false},
      {"descripcionVoluntario", "Norma o certificado", "Norma o certificat", false},
      {"personalEdificioCheckBox", "Personal formado en energía", "Personal format en energia", false},
      {"gestorEnergeticoCheckBox", "Gestor energético asignado", "Gestor energètic assignat", false},
      {"gestionEnergeticaCheckBox", "Gestión energética externa", "Gestió energètica externa", false},
      {"certificacionEMASCheckBox", "Certificación EMAS", "Certificació EMAS", false},
      {"descripcionDetallada", "Descripción detallada", "Descripció detallada", false}}},
};

// The pixels of `imagen` inside `zona` that are not the background: their bounding box and their count.
struct Tinta {
    wxRect caja;
    int pixeles = 0;
};
bool esFondo(const wxImage& imagen, int x, int y, const wxColour& fondo) {
    return std::abs(imagen.GetRed(x, y) - fondo.Red()) + std::abs(imagen.GetGreen(x, y) - fondo.Green()) +
               std::abs(imagen.GetBlue(x, y) - fondo.Blue()) <= 24;
}
Tinta tinta(const wxImage& imagen, const wxRect& zona, const wxColour& fondo) {
    Tinta t;
    for (int y = zona.GetTop(); y <= zona.GetBottom(); ++y)
        for (int x = zona.GetLeft(); x <= zona.GetRight(); ++x)
            if (!esFondo(imagen, x, y, fondo)) {
                t.caja = t.pixeles ? t.caja.Union(wxRect(x, y, 1, 1)) : wxRect(x, y, 1, 1);
                ++t.pixeles;
            }
    return t;
}

// `texto` as the caption's font would draw it in weight `peso`, on the background, in a box of `tam`.
Tinta referencia(const wxStaticText* rotulo, const wxString& texto, wxFontWeight peso, const wxColour& fondo) {
    wxFont letraRotulo = rotulo->GetFont();
    letraRotulo.SetWeight(peso);
    const wxSize tam = rotulo->GetSize() + wxSize(40, 0);
    wxBitmap mapa(tam);
    {
        wxMemoryDC dc(mapa);
        dc.SetBackground(wxBrush(fondo));
        dc.Clear();
        dc.SetFont(letraRotulo);
        dc.SetTextForeground(rotulo->GetForegroundColour());
        dc.DrawText(texto, 0, 0);
    }
    return tinta(mapa.ConvertToImage(), wxRect(wxPoint(0, 0), tam), fondo);
}

class PanelSencillo : public testing::TestWithParam<Panel> {
protected:
    void SetUp() override {
        soporte::instalacionPrueba(IDIOMA_PRUEBA);
        ASSERT_TRUE(soporte::catalogosReales());
        ASSERT_TRUE(fs::exists(fs::path(letra::kCarpetaLetras) / "tahoma.ttf"))
            << "the forms' font is missing: install the Debian package fonts-wine";
        ASSERT_TRUE(letra::registrarLetras());
        marco = new wxFrame(nullptr, wxID_ANY, "CA", wxPoint(0, 0), wxSize(800, 560));
        marco->SetClientSize(wxSize(770, 500));
        vista = GetParam().crear(marco);
        marco->Show();
    }
    void TearDown() override {
        if (marco) marco->Destroy();
        soporte::procesarEventos();
    }
    wxFrame* marco = nullptr;
    VistaSencilla* vista = nullptr;
};

TEST_P(PanelSencillo, CadaFilaDibujaSuRotuloEnSuIdiomaYSuPesoYSuControl) {
    const Panel& p = GetParam();
    const std::string ruta =
        (fs::path(TARVO_BUILD) / "capturas" / ("vistaSencilla_" + std::string(p.nombre) + "_" IDIOMA_PRUEBA ".png"))
            .string();
    ASSERT_TRUE(soporte::capturarVentana(marco, ruta));
    wxImage captura;
    ASSERT_TRUE(captura.LoadFile(wxString::FromUTF8(ruta), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(captura.GetSize(), wxSize(770, 500));
    const wxColour fondo(captura.GetRed(5, 5), captura.GetGreen(5, 5), captura.GetBlue(5, 5));

    ASSERT_EQ(vista->controles.size(), p.filas.size());
    wxRegion dibujado;   // where the rows may draw
    for (std::size_t i = 0; i < p.filas.size(); ++i) {
        const Fila& f = p.filas[i];
        SCOPED_TRACE(f.control);
        auto* rotulo = dynamic_cast<wxStaticText*>(wxWindow::FindWindowByName(std::string(f.control) + "Text", vista));
        ASSERT_NE(rotulo, nullptr);
        wxWindow* control = vista->controles.at(f.control);
        // One row every 35 pixels from the top: the caption at x = 25, the control at x = 250.
        const int y = 10 + 35 * static_cast<int>(i);
        EXPECT_EQ(rotulo->GetPosition(), wxPoint(25, y + 2));
        EXPECT_EQ(control->GetPosition().x, 250);
        EXPECT_EQ(control->GetPosition().y, y);

        const wxString esperado = wxString::FromUTF8(kCatalan ? f.ca : f.es);
        // The caption's box may reach into the control's (it grows by what its bold text needs more); its text
        // ends before the control.
        wxRect zonaRotulo = rotulo->GetRect();
        zonaRotulo.SetRight(std::min(zonaRotulo.GetRight(), control->GetPosition().x - 1));
        const Tinta dibujada = tinta(captura, zonaRotulo, fondo);
        const Tinta suya = referencia(rotulo, esperado, f.negrita ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, fondo);
        const Tinta otra = referencia(rotulo, esperado, f.negrita ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD, fondo);
        ASSERT_GT(dibujada.pixeles, 0) << "no caption drawn";
        EXPECT_NEAR(dibujada.caja.width, suya.caja.width, 1) << "drawn " << dibujada.caja.width << " px wide";
        EXPECT_NEAR(dibujada.caja.height, suya.caja.height, 1);
        EXPECT_LT(std::abs(dibujada.pixeles - suya.pixeles), std::abs(dibujada.pixeles - otra.pixeles))
            << "drawn " << dibujada.pixeles << " px of ink; " << (f.negrita ? "bold " : "normal ") << suya.pixeles
            << ", the other weight " << otra.pixeles;

        const Tinta caja = tinta(captura, control->GetRect(), fondo);
        EXPECT_GT(caja.pixeles, control->GetSize().x) << "the control's box is not drawn";
        dibujado.Union(zonaRotulo);
        dibujado.Union(control->GetRect());
    }
    // Nothing drawn outside the rows.
    wxRegion resto(0, 0, 770, 500);
    resto.Subtract(dibujado);
    int fuera = 0;
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 770; ++x)
            if (resto.Contains(x, y) == wxInRegion && !esFondo(captura, x, y, fondo)) ++fuera;
    EXPECT_EQ(fuera, 0) << "pixels drawn outside the rows";
}

std::string nombreDe(const testing::TestParamInfo<Panel>& i) { return i.param.nombre; }
INSTANTIATE_TEST_SUITE_P(Paneles, PanelSencillo, testing::ValuesIn(kPaneles), nombreDe);

}  // namespace
