#include "Tarvo/tips.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include "plataforma/anfitrion/facilidades.h"
#include "soporte/gui.h"

namespace tips = Tarvo::tips;

namespace {

// Catalan interface: the Catalan catalogue translates a few tooltips, the rest stay in Spanish.
const bool preparado = [] {
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "ca";
    return true;
}();

// A small detail panel inside a frame, with one text control per name (a check box for "baterias").
class PanelDePrueba {
public:
    explicit PanelDePrueba(std::initializer_list<const char*> nombres) {
        marco_ = new wxFrame(nullptr, wxID_ANY, "pruebas");
        panel_ = new wxPanel(marco_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "vistaDetalle");
        for (const char* nombre : nombres) {
            wxWindow* control;
            if (std::string(nombre) == "baterias")
                control = new wxCheckBox(panel_, wxID_ANY, wxString::FromUTF8("¿Dispone de baterías?"),
                                         wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, nombre);
            else
                control = new wxTextCtrl(panel_, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                         wxDefaultValidator, nombre);
            controles_[nombre] = control;
        }
    }
    ~PanelDePrueba() { marco_->Destroy(); soporte::procesarEventos(); }
    wxWindow* panel() const { return panel_; }
    // The tooltip text of a control, or nothing when it has none.
    std::optional<std::string> tip(const char* nombre) const {
        wxToolTip* t = controles_.at(nombre)->GetToolTip();
        if (!t) return std::nullopt;
        return t->GetTip().utf8_string();
    }

private:
    wxFrame* marco_;
    wxPanel* panel_;
    std::map<std::string, wxWindow*> controles_;
};

}  // namespace

TEST(Tips, IluminacionPoneCuatroTextos) {
    PanelDePrueba p{"nombre", "potenciaInstalada", "numeroHoras", "descripcion", "superficie"};
    tips::tipsIluminacion(p.panel());
    EXPECT_EQ(p.tip("nombre"), "Nom per a la instal·lació d'il·luminació");  // translated
    EXPECT_EQ(p.tip("potenciaInstalada"), "Potencia instalada de la instalación de iluminación");
    EXPECT_EQ(p.tip("numeroHoras"), "Nº de horas equivalentes de funcionamiento de la iluminación");
    EXPECT_EQ(p.tip("descripcion"),
              "Descripción detallada de las características de la instalación de iluminación que no forman "
              "parte de la certificación.");
    EXPECT_EQ(p.tip("superficie"), std::nullopt);
}

TEST(Tips, ControlAusenteDetieneLaFilaYLoNombra) {
    PanelDePrueba p{"nombre", "potenciaInstalada", "descripcion"};
    try {
        tips::tipsIluminacion(p.panel());
        FAIL() << "no error";
    } catch (const tips::ControlAusente& e) {
        EXPECT_EQ(e.atributo(), "numeroHoras");
        EXPECT_NE(std::string(e.what()).find("numeroHoras"), std::string::npos);
    }
    EXPECT_TRUE(p.tip("nombre"));
    EXPECT_TRUE(p.tip("potenciaInstalada"));
    EXPECT_EQ(p.tip("descripcion"), std::nullopt);
}

TEST(Tips, DosLlamadasDejanUnSoloTip) {
    PanelDePrueba p{"descripcion"};
    tips::tipsInstalacionesTermicas(p.panel());
    tips::tipsInstalacionesTermicas(p.panel());
    EXPECT_EQ(p.tip("descripcion"),
              "Descripción detallada de la instalación. Como mínimoindicar: tipo de instalación, marca, modelo, "
              "potencia, rendimiento, tipo de control yhorario de funcionamiento, explicando la metodología de "
              "obtención de los datos.");
}

TEST(Tips, OtrosEquipos) {
    PanelDePrueba p{"nombre", "categoriaChoice", "descripcion", "tipoEnergiaChoice", "consumoTotal",
                    "consumoUnitario", "unidades"};
    tips::tipsOtrosEquipos(p.panel());
    EXPECT_EQ(p.tip("nombre"), "Nom per a l'equip");
    EXPECT_EQ(p.tip("categoriaChoice"), "Categoría a la que pertenece");
    EXPECT_EQ(p.tip("descripcion"),
              "Descripción detallada de la instalación. Como mínimo indicar: tipo de instalación, marca, modelo, "
              "potencia, rendimiento, tipo de control y horario de funcionamiento, explicando la metodología de "
              "obtención de los datos.");
    EXPECT_EQ(p.tip("tipoEnergiaChoice"), "Tipo de energía utilizada por el equipo");
    EXPECT_EQ(p.tip("consumoTotal"), "Consumo total del equipo");
    EXPECT_EQ(p.tip("consumoUnitario"), "Consumo unitario del equipo");
    EXPECT_EQ(p.tip("unidades"), "Número de equipos iguales");
}

TEST(Tips, Movilidad) {
    PanelDePrueba p{"nombre", "claseChoice", "tipoChoice", "unidades", "descripcion", "tipoEnergiaChoice",
                    "distancia", "ratioConsumo", "consumoEnergiaFinal"};
    tips::tipsMovilidad(p.panel());
    EXPECT_EQ(p.tip("nombre"), "Nombre para el vehiculo");
    EXPECT_EQ(p.tip("claseChoice"), "Clase a la que pertenece el vehiculo");
    EXPECT_EQ(p.tip("tipoChoice"), "Tipo al que pertenece el vehiculo");
    EXPECT_EQ(p.tip("unidades"), "Número de vehículos");
    EXPECT_EQ(p.tip("descripcion"), "Descripción detallada del vehiculo");
    EXPECT_EQ(p.tip("tipoEnergiaChoice"), "Tipo de energía utilizada por el vehiculo");
    EXPECT_EQ(p.tip("distancia"), "Distancia total de todos los vehículos de la flota");
    EXPECT_EQ(p.tip("ratioConsumo"), "Ratio de consumo del vehiculo");
    EXPECT_EQ(p.tip("consumoEnergiaFinal"), "Consumo de energía final del vehiculo");
}

TEST(Tips, RenovableConCasillaDeBaterias) {
    PanelDePrueba p{"nombre", "tipoEnergiaChoice", "baterias", "capacidadBaterias", "descripcionBaterias",
                    "descripcion", "energiaGenerada"};
    tips::tipsRenovable(p.panel());
    EXPECT_EQ(p.tip("nombre"), "Nombre para la renovable");
    EXPECT_EQ(p.tip("tipoEnergiaChoice"), "Tipo de energía utilizada por la renovable");
    EXPECT_EQ(p.tip("baterias"), "¿Dispone de baterias?");
    EXPECT_EQ(p.tip("capacidadBaterias"), "Capacidad de las baterias");
    EXPECT_EQ(p.tip("descripcionBaterias"), "Descripción detallada de las baterias");
    EXPECT_EQ(p.tip("descripcion"), "Descripción detallada de la instalación renovable");
    EXPECT_EQ(p.tip("energiaGenerada"), "Energía generada por la instalación renovable");
}

TEST(Tips, DatosGeneralesSoloTres) {
    PanelDePrueba p{"codigoIdentificador", "textoIntroduccionAntecedentes", "textoDatosGenerales",
                    "textoDatosGeneralesSistemas", "textoConclusionesConsideraciones"};
    tips::tipsDatosGenerales(p.panel());
    EXPECT_EQ(p.tip("codigoIdentificador"), "Código identificador del edificio propio de la organización");
    EXPECT_EQ(p.tip("textoIntroduccionAntecedentes"),
              "Descripción de aspectos que han condicionado la auditoría comoantecedentes, objeto, alcance, "
              "metodología, disponibilidad de información y otrosaspectos previos a la auditoría");
    EXPECT_EQ(p.tip("textoDatosGenerales"),
              "Información general del edificio como son la actividad del centro, distribución deespacios, "
              "ocupación y horarios de funcionamiento");
    EXPECT_EQ(p.tip("textoDatosGeneralesSistemas"), std::nullopt);
    EXPECT_EQ(p.tip("textoConclusionesConsideraciones"), std::nullopt);
}

TEST(Tips, MejorasEstandaresYConsumos) {
    PanelDePrueba m{"nombre", "tipoChoice", "caracteristicas", "otrosDatos", "coste", "vidaUtil", "energia",
                    "incrementoConsumo"};
    tips::tipsMejoras(m.panel());
    EXPECT_EQ(m.tip("tipoChoice"), "Tipus de mesura");
    EXPECT_EQ(m.tip("nombre"), "Nombre para la mejora");
    EXPECT_EQ(m.tip("caracteristicas"), "Características detalladas de la mejora");
    EXPECT_EQ(m.tip("otrosDatos"), "Información adicional de la mejora");
    EXPECT_EQ(m.tip("coste"), "Coste de la mejora");
    EXPECT_EQ(m.tip("vidaUtil"), "Vida útil de la mejora");
    EXPECT_EQ(m.tip("energia"), "kWh de energia ahorrada con la medida de mejora");
    EXPECT_EQ(m.tip("incrementoConsumo"), "kWh consumidos de más debido a la mejora");

    PanelDePrueba e{"descripcionVoluntario", "descripcionDetallada"};
    tips::tipsEstandaresGestion(e.panel());
    EXPECT_EQ(e.tip("descripcionVoluntario"), "Indique la norma o el certificado.");
    EXPECT_EQ(e.tip("descripcionDetallada"),
              "Indique una descripción detallada de los estándares de gestión implementados.");

    PanelDePrueba c{"nombre", "tipoEnergiaChoice", "descripcion", "listaCoste"};
    tips::tipsConsumos(c.panel());
    EXPECT_EQ(c.tip("nombre"), "Nombre para definir el consumo");
    EXPECT_EQ(c.tip("tipoEnergiaChoice"), "Tipo de energía asociada al consumo");
    EXPECT_EQ(c.tip("descripcion"),
              "Descripción del sistema energetico, tipologia, acometida, etc, y el análisis de los consumos "
              "energéticos (semanal, diario, horaria),metodología y conclusiones de los análisis");
    EXPECT_EQ(c.tip("listaCoste"), "Tabla informativa de consumos");
}

TEST(Tips, ControlesEnUnSubpanelTambienSeEncuentran) {
    wxFrame* marco = new wxFrame(nullptr, wxID_ANY, "pruebas");
    wxPanel* panel = new wxPanel(marco);
    wxPanel* interior = new wxPanel(panel);
    auto* texto = new wxTextCtrl(interior, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                 "descripcion");
    tips::tipsInstalacionesTermicas(panel);
    ASSERT_NE(texto->GetToolTip(), nullptr);
    EXPECT_THROW(tips::tipsInstalacionesTermicas(nullptr), tips::ControlAusente);
    marco->Destroy();
    soporte::procesarEventos();
}
