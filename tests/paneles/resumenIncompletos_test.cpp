// The summary's listings over audit records that lack a number a listing needs (no value, or a text where a
// stored file holds one): the opening of the audit tells the user once, in one box and one log line, which
// record lacks which field, and every listing is then shown whole, the record counting as no contribution
// where its number is missing, with nothing more told.
#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/radiobut.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/resumen/vistaDetalle.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/anfitrion/facilidades.h"
#include "soporte/gui.h"
#include "soporte/registro.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace m = Tarvo::models;
using Tarvo::estadoComun::vg;
using Tarvo::paneles::resumen::vistaDetalle::Tabla;
using Tarvo::paneles::resumen::vistaDetalle::VistaDetalle;
using pruebaSecciones::utf8;
using Filas = std::vector<std::vector<std::string>>;

constexpr const char* kFallo = "No se ha podido mostrar el listado del resumen.";

// Every row of a grid but the trailing empty one.
Filas filas(Tabla* t) {
    Filas r;
    // Stops one short of the last row: a grid of four rows yields rows 0 to 2, and one with a
    // single row or none yields an empty result, which the test treats as a listing not shown.
    for (int f = 0; f + 1 < t->GetNumberRows(); ++f) {
        std::vector<std::string> fila;
        for (int c = 0; c < t->GetNumberCols(); ++c) fila.push_back(utf8(t->GetCellValue(f, c)));
        r.push_back(fila);
    }
    return r;
}

// The audit's own records of every kind the listings read, each complete.
void anotar() {
    // Ties each record to the open project, so the example must be open before this function is
    // called.
    const orm::Valor p(vg.proyecto);
    orm::crear<m::OtroEquipo>({{"nombre", "Ascensor"}, {"tipoEnergia", "Electricidad"}, {"consumoTotal", 4980.0},
                               {"proyecto", p}});
    // 2540 W is the "2.5" expected in the ungrouped listing, in kW to one decimal. The grouped
    // figure needs the hours too, so lacking either number turns it into "0.0".
    orm::crear<m::Iluminacion>({{"nombre", "Garaje"}, {"potenciaInstalada", 2540.0}, {"numeroHoras", 2190.0},
                                {"proyecto", p}});
    // The increment is left without a value on purpose: that alone is not reported, as the other
    // cases expect a notice about their own field and no more. A text in its place is reported.
    orm::crear<m::MedidaMejora>({{"nombre", "LED en el aparcamiento"}, {"esMedidaVadro", false},
                                 {"tipo", "Otra iluminación"}, {"fuenteEnergiaAhorrada", "Electricidad"},
                                 {"energiaAhorrada", 1971.0}, {"factorAjuste", 1.0}, {"coste", 1200.0},
                                 {"vidaUtil", 15.0}, {"incrementoConsumo", orm::Valor()}, {"proyecto", p}});
    // Held in a variable, not passed directly, so that the loop can add the twelve monthly fields,
    // "consumoEnero" to "consumoDiciembre", before the record is created.
    orm::Nombrados consumo{{"nombre", "Factura de la luz"}, {"tipoEnergia", "Electricidad"},
                           {"costeFijoMensual", 0.19}, {"proyecto", p}};
    for (const char* mes : {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                            "Octubre", "Noviembre", "Diciembre"})
        consumo.poner(std::string("consumo") + mes, 1000.0);
    orm::crear<m::Consumo>(consumo);
}

template <class T>
std::shared_ptr<orm::Model> registro(const std::string& nombre) {
    return T::meta().objects().get({{"nombre", nombre}});
}

// The common heading of both messages: the box puts ":" and a new line between it and the record,
// the log line puts " | ".
constexpr const char* kAviso =
    "Estos registros de la auditoría no tienen un dato que usa el resumen; los listados los cuentan sin aportación "
    "donde les falta";

// The five listings, by the radio button that shows each.
enum Listado { sinAgrupar, agrupados, porCombustibles, porMejoras, instalacionPorMejoras };

// A row is matched with all its cells, in column order, so an expected row also fixes the columns
// next to the missing number.
struct Fila {
    Listado listado;
    std::vector<std::string> celdas;
};

// The record is given as a function because the cases are built when the tests are registered,
// before any project is open. The lookup runs inside the test, once anotar() has created the
// records.
struct Caso {
    const char* nombre;
    std::function<std::shared_ptr<orm::Model>()> registro;
    const char* campo;
    orm::Valor valor;  // what the stored record holds in place of the number
    const char* aviso;  // the record and field the box names; nullptr: no listing needs the field
    std::vector<Fila> filas;  // rows some listing must show
};

// googletest uses this to show the parameter by its name; without it, a structure it cannot print
// appears as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) { *os << c.nombre; }

class ResumenConRegistroIncompleto : public testing::TestWithParam<Caso> {};

// The order of the steps matters. The records are created whole, one field is spoilt, the project
// is exported and only then is the audit opened, because the notice is expected from that opening.
// The listings come last and must add nothing to it.
TEST_P(ResumenConRegistroIncompleto, SeAvisaAlAbrirYCadaListadoSeMuestra) {
    const Caso& caso = GetParam();
    pruebaSecciones::EjemploAbierto ejemplo;
    anotar();
    caso.registro()->set(caso.campo, caso.valor);
    vg.proyecto->exportarAInterfazVadro();
    // Capturing starts after the example's first opening, so the counts below cover the opening of
    // the altered audit and what follows it.
    soporte::AvisosCapturados avisos;
    const soporte::RegistroCapturado capturado;
    ejemplo.abrirAuditoria();
    if (!caso.aviso) {
        EXPECT_TRUE(avisos.vistos().empty());
    } else {
        // Stops the test if the count is wrong, since the next lines read the first notice.
        ASSERT_EQ(avisos.vistos().size(), 1u) << "told at the opening";
        EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
        EXPECT_EQ(avisos.vistos()[0].texto, std::string(kAviso) + ":\n" + caso.aviso);
        EXPECT_EQ(capturado.mensajes(anfitrion::Nivel::aviso, true),
                  std::vector<std::string>{std::string(kAviso) + " | " + caso.aviso});
    }
    // Zero or one, depending on the case; comparing with it at the end serves both kinds.
    const std::size_t alAbrir = avisos.vistos().size();
    wxFrame* marco = pruebaSecciones::crearMarco();
    auto* vista = new VistaDetalle(marco, -1, wxPoint(0, 0), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    // Must keep the order of the Listado values, which are used below as positions in "mostradas";
    // changing one alone would look for rows in the wrong listing.
    const std::pair<wxRadioButton*, Tabla*> listados[] = {
        {vista->sinAgrupar, vista->listadoResumenSinAgrupar},
        {vista->agrupados, vista->listadoResumenAgrupados},
        {vista->agrupadosPorCombustibles, vista->listadoResumenAgrupadosPorCombustibles},
        {vista->agrupadosPorMejoras, vista->listadoResumenAgrupadosPorMejoras},
        {vista->instalacionPorMejoras, vista->listadoInstalacionPorMejoras},
    };
    std::vector<Filas> mostradas;
    for (const auto& [boton, tabla] : listados) {
        soporte::elegirOpcion(boton);
        mostradas.push_back(filas(tabla));
        // Some cases state rows for one listing only, so this check is what covers the others:
        // each must still have at least one written row.
        EXPECT_FALSE(mostradas.back().empty()) << utf8(boton->GetLabel());
    }
    soporte::elegirOpcion(vista->sinAgrupar);  // shown again: nothing more is told
    for (const Fila& fila : caso.filas) {
        const Filas& tabla = mostradas[fila.listado];
        // The row may stand anywhere in the listing, so the example's own rows and their order do
        // not affect the result.
        EXPECT_NE(std::find(tabla.begin(), tabla.end(), fila.celdas), tabla.end())
            << "listing " << fila.listado << " lacks the row of " << fila.celdas[0];
    }
    EXPECT_TRUE(capturado.mensajes(anfitrion::Nivel::error).empty());
    EXPECT_EQ(avisos.vistos().size(), alAbrir) << "the listings tell nothing more";
    // The window goes, and the pending events are processed, while the example is still open; the
    // local objects are destroyed afterwards.
    marco->Destroy();
    soporte::procesarEventos();
}

// The measure's row when nothing it shows is missing. Its 374.5 agrees with 1971.0 kWh at the
// bill's 0.19, which gives 374.49. It is expected unchanged without the useful life, without
// March's consumption and with a text as the increment.
const std::vector<std::string> kLed = {"LED en el aparcamiento", "374.5", "1.0", "1200.0", "No"};

// A missing number looks different in each listing: "-" in the measures' ones, an empty cell in
// the ungrouped one and "0.0" in the grouped one. A text counts as no value, so the lighting with
// "x" for its hours expects the same notice and rows as the one with none. The notices name the
// field by its title, not by the name in "campo".
INSTANTIATE_TEST_SUITE_P(
    Registros, ResumenConRegistroIncompleto,
    testing::Values(
        Caso{"medidaSinEnergiaAhorrada", [] { return registro<m::MedidaMejora>("LED en el aparcamiento"); },
             "energiaAhorrada", orm::Valor(), "«LED en el aparcamiento»: Energía ahorrada (kWh / año)",
             {{porMejoras, {"LED en el aparcamiento", "-", "1.0", "1200.0", "No"}},
              {instalacionPorMejoras,
               {"LED en el aparcamiento", "-", "Otra iluminación", "-", "Electricidad", "0.0", "-", "100.0", "1.0", "No"}}}},
        Caso{"medidaSinCoste", [] { return registro<m::MedidaMejora>("LED en el aparcamiento"); }, "coste", orm::Valor(), nullptr,
             {{porMejoras, {"LED en el aparcamiento", "374.5", "1.0", "-", "No"}}}},
        Caso{"medidaSinVidaUtil", [] { return registro<m::MedidaMejora>("LED en el aparcamiento"); }, "vidaUtil",
             orm::Valor(), nullptr, {{porMejoras, kLed}}},
        Caso{"iluminacionSinPotencia", [] { return registro<m::Iluminacion>("Garaje"); }, "potenciaInstalada",
             orm::Valor(), "«Garaje»: Potencia instalada [W]",
             {{sinAgrupar, {"Garaje", "Iluminación", "Iluminación", "Electricidad", "", "1.0", "No"}},
              {agrupados, {"Electricidad", "Otra iluminación", "0.0"}}}},
        Caso{"iluminacionSinHoras", [] { return registro<m::Iluminacion>("Garaje"); }, "numeroHoras",
             orm::Valor(), "«Garaje»: Número de horas equivalente",
             {{sinAgrupar, {"Garaje", "Iluminación", "Iluminación", "Electricidad", "2.5", "1.0", "No"}},
              {agrupados, {"Electricidad", "Otra iluminación", "0.0"}}}},
        Caso{"consumoSinMeses", [] { return registro<m::Consumo>("Factura de la luz"); }, "consumoMarzo", orm::Valor(), nullptr,
             {{porMejoras, kLed}}},
        Caso{"otroEquipoSinConsumo", [] { return registro<m::OtroEquipo>("Ascensor"); }, "consumoTotal",
             orm::Valor(), "«Ascensor»: Consumo Total (kWh)",
             {{sinAgrupar, {"Ascensor", "Otros Equipos", "Otros Equipos", "Electricidad", "", "1.0", "No"}},
              {agrupados, {"Electricidad", "Otros Equipos", "0.0"}}}},
        Caso{"iluminacionConHorasDeTexto", [] { return registro<m::Iluminacion>("Garaje"); }, "numeroHoras",
             orm::Valor("x"), "«Garaje»: Número de horas equivalente",
             {{sinAgrupar, {"Garaje", "Iluminación", "Iluminación", "Electricidad", "2.5", "1.0", "No"}},
              {agrupados, {"Electricidad", "Otra iluminación", "0.0"}}}},
        Caso{"medidaConIncrementoDeTexto", [] { return registro<m::MedidaMejora>("LED en el aparcamiento"); },
             "incrementoConsumo", orm::Valor("x"), "«LED en el aparcamiento»: Incremento consumo (kWh / año)",
             {{porMejoras, kLed},
              {instalacionPorMejoras,
               {"LED en el aparcamiento", "-", "Otra iluminación", "-", "", "0.0", "-", "100.0", "1.0", "No"}}}},
        Caso{"instalacionConFactorDeTexto", [] { return registro<m::InstalacionTermica>("Caldera central de gas natural"); },
             "factorAjuste", orm::Valor("x"), "«Caldera central de gas natural»: Factor de ajuste",
             {{sinAgrupar,
               {"Caldera central de gas natural", "Instalación Cal", "Equipo de calefacción y ACS", "Gas Natural", "", "", "Sí"}},
              {instalacionPorMejoras,
               {"Sustitución de caldera por bomba de calor aerotérmica", "Caldera central de gas natural", "Instalación Cal",
                "Equipo de calefacción y ACS", "Gas Natural", "0.0", "0.0", "100.0", "-", "Sí"}}}}),
    [](const testing::TestParamInfo<Caso>& i) { return std::string(i.param.nombre); });

}  // namespace
