// The summary's listings of the example with the shipped message catalogues in place of the empty ones: the
// texts their cells hold in the interface's language, and no cell or heading showing the catalogue's header
// entry. Built twice: with the host's language "es" and with "ca".
#include <algorithm>
#include <clocale>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/radiobut.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/resumen/vistaDetalle.h"
#include "Tarvo/rotulosIdioma.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/facilidades.h"
#include "soporte/gui.h"

// The language is fixed for the process at the first translation, so each language has its own executable
// (and its own test names).
#ifdef IDIOMA_PRUEBA_CATALAN
#define ResumenCatalogos ResumenCatalogosCatalan
#endif

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::estadoComun::vg;
using Tarvo::paneles::resumen::vistaDetalle::Tabla;
using Tarvo::paneles::resumen::vistaDetalle::VistaDetalle;
using pruebaSecciones::utf8;

constexpr bool kCatalan = std::string_view(IDIOMA_PRUEBA) == "ca";

// Spanish text or its Catalan translation, by the language of the executable.
std::string segun(const char* es, const char* ca) { return kCatalan ? ca : es; }

// The test installation with the shipped catalogues, its language fixed by a first translation.
bool instalarCatalogos() {
    soporte::instalacionPrueba(IDIOMA_PRUEBA);
    if (!soporte::catalogosReales()) return false;
    if (Tarvo::rotulosIdioma::idioma() != IDIOMA_PRUEBA) {
        ADD_FAILURE() << "the interface's language is " << Tarvo::rotulosIdioma::idioma();
        return false;
    }
    return true;
}

class ResumenCatalogos : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(instalarCatalogos());
        // The process locale of a user whose environment names none: the plain C locale.
        ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
        ejemplo.emplace();
        const orm::Valor p(vg.proyecto);
        namespace m = Tarvo::models;
        orm::crear<m::OtroEquipo>({{"nombre", "Ascensor"}, {"tipoEnergia", "Electricidad"},
                                   {"consumoTotal", 4980.0}, {"proyecto", p}});
        orm::crear<m::Vehiculo>({{"nombre", "Furgoneta"}, {"tipoEnergia", "Gasoil-A"},
                                 {"consumoEnergiaFinal", 4500.0}, {"proyecto", p}});
        orm::crear<m::Renovable>({{"nombre", "Placas"}, {"tipoEnergia", "Electricidad"}, {"energiaGenerada", 450.0},
                                  {"proyecto", p}});
        orm::crear<m::Iluminacion>({{"nombre", "Garaje"}, {"potenciaInstalada", 2540.0}, {"numeroHoras", 2190.0},
                                    {"proyecto", p}});
        marco = pruebaSecciones::crearMarco();
        vista = new VistaDetalle(marco, -1, wxPoint(0, 0), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    }
    void TearDown() override {
        if (marco) marco->Destroy();
        soporte::procesarEventos();
    }
    // Columns 1 and 2 of every written row of the listing without grouping, by the row's name.
    std::vector<std::vector<std::string>> servicioYTipologia() {
        soporte::elegirOpcion(vista->sinAgrupar);
        Tabla* t = vista->listadoResumenSinAgrupar;
        std::vector<std::vector<std::string>> r;
        for (int f = 0; f + 1 < t->GetNumberRows(); ++f)
            r.push_back({utf8(t->GetCellValue(f, 0)), utf8(t->GetCellValue(f, 1)), utf8(t->GetCellValue(f, 2))});
        return r;
    }

    // Opened in SetUp, once the catalogues and the language are in place.
    std::optional<pruebaSecciones::EjemploAbierto> ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    VistaDetalle* vista = nullptr;
};

TEST_F(ResumenCatalogos, ElListadoSinAgruparMuestraServiciosYTipologiasTraducidos) {
    const std::vector<std::vector<std::string>> esperado{
        {"Caldera central de gas natural", segun("Instalación ACS", "Instal·lació ACS"),
         segun("Equipo de calefacción y ACS", "Equip de calefacció i ACS")},
        {"Caldera central de gas natural", segun("Instalación Cal", "Instal·lació Cal"),
         segun("Equipo de calefacción y ACS", "Equip de calefacció i ACS")},
        {"Equipos split de las viviendas", segun("Instalación Ref", "Instal·lació Ref"),
         segun("Equipo de sólo refrigeración", "Equip només de refrigeració")},
        {"Fotovoltaica de la cubierta", segun("Contribuciones renovables", "Contribucions renovables"),
         segun("Contribuciones energética", "Contribucions energètiques")},
        {"Alumbrado del portal y escaleras", segun("Iluminación", "Il·luminació"),
         segun("Equipos de iluminación", "Equips d'il·luminació")},
        {"Alumbrado de los trasteros", segun("Iluminación", "Il·luminació"),
         segun("Equipos de iluminación", "Equips d'il·luminació")},
        {"Extractores de las cocinas", segun("Ventiladores", "Ventiladors"), segun("Ventiladores", "Ventiladors")},
        {"Bomba circuladora de calefacción", segun("Bombeo", "Bombament"),
         segun("Equipos de bombeo", "Equips de bombament")},
        {"Ascensor", segun("Otros Equipos", "Altres equips"), segun("Otros Equipos", "Altres equips")},
        {"Furgoneta", segun("Movilidad", "Mobilitat"), segun("Movilidad", "Mobilitat")},
        {"Placas", "Renovable", "Renovable"},
        {"Garaje", segun("Iluminación", "Il·luminació"), segun("Iluminación", "Il·luminació")},
    };
    EXPECT_EQ(servicioYTipologia(), esperado);
}

// No cell and no heading of any listing holds the catalogue's header entry.
TEST_F(ResumenCatalogos, NingunListadoMuestraLaCabeceraDelCatalogo) {
    const std::vector<std::pair<wxRadioButton*, Tabla*>> listados{
        {vista->sinAgrupar, vista->listadoResumenSinAgrupar},
        {vista->agrupados, vista->listadoResumenAgrupados},
        {vista->agrupadosPorCombustibles, vista->listadoResumenAgrupadosPorCombustibles},
        {vista->agrupadosPorMejoras, vista->listadoResumenAgrupadosPorMejoras},
        {vista->instalacionPorMejoras, vista->listadoInstalacionPorMejoras}};
    for (const auto& [boton, t] : listados) {
        soporte::elegirOpcion(boton);
        SCOPED_TRACE(utf8(boton->GetLabel()));
        ASSERT_GT(t->GetNumberRows(), 1);
        for (int c = 0; c < t->GetNumberCols(); ++c) {
            EXPECT_EQ(utf8(t->GetColLabelValue(c)).find("Project-Id-Version"), std::string::npos) << "heading " << c;
            for (int f = 0; f < t->GetNumberRows(); ++f)
                EXPECT_EQ(utf8(t->GetCellValue(f, c)).find("Project-Id-Version"), std::string::npos)
                    << "row " << f << ", column " << c;
        }
    }
}

// The widest listing shown and scrolled to its last row and column, in the interface's language: each column
// is wider than every one of its translated cells and heading lines, measured as the grid draws them, and the
// page is captured for a look ("resumen-<language>.png").
TEST_F(ResumenCatalogos, ElListadoMasAnchoNoCortaSusTextosTraducidos) {
    soporte::elegirOpcion(vista->instalacionPorMejoras);
    Tabla* t = vista->listadoInstalacionPorMejoras;
    ASSERT_GT(t->GetNumberRows(), 1);
    wxClientDC dc(t);
    for (int c = 0; c < t->GetNumberCols(); ++c) {
        int ancho = 0;
        dc.SetFont(t->GetDefaultCellFont());
        for (int f = 0; f < t->GetNumberRows(); ++f) ancho = std::max(ancho, dc.GetTextExtent(t->GetCellValue(f, c)).x);
        dc.SetFont(t->GetLabelFont());
        for (const wxString& linea : wxSplit(t->GetColLabelValue(c), '\n', '\0'))
            ancho = std::max(ancho, dc.GetTextExtent(linea).x);
        EXPECT_LT(ancho, t->GetColSize(c)) << "column " << c;
    }
    marco->Show();
    t->MakeCellVisible(t->GetNumberRows() - 1, t->GetNumberCols() - 1);
    soporte::procesarEventos();
    EXPECT_TRUE(soporte::capturarVentana(marco, std::string("resumen-") + IDIOMA_PRUEBA + ".png"));
}

}  // namespace
