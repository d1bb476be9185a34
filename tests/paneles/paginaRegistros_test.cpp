// Every record page on the example project, driven through its tree and its bar as the auditor drives it:
// a refused "Añadir" or "Modificar" leaves the selection, the form and the record as they were, so that
// correcting the field and pressing again stores the record; "Modificar" with no record selected says so and
// keeps the form for "Añadir"; a stored "Añadir" selects and shows the new record; a file that is no readable
// picture, loaded onto a record that has one, leaves the record its picture.
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/base64.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/controlesBase/campoEntero.h"
#include "Tarvo/controlesBase/tablaEditable.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/datosGenerales/vistaDetalle.h"
#include "Tarvo/paneles/hojaAparatos.h"
#include "Tarvo/paneles/hojaClima.h"
#include "Tarvo/paneles/hojaFlota.h"
#include "Tarvo/paneles/hojaLuz.h"
#include "Tarvo/paneles/hojaNormas.h"
#include "Tarvo/paneles/hojaPortada.h"
#include "Tarvo/paneles/hojaPropuestas.h"
#include "Tarvo/paneles/iluminacion/vistaDetalle.h"
#include "Tarvo/paneles/instalacionesTermicas/vistaDetalle.h"
#include "Tarvo/paneles/medidasMejora/vistaDetalle.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "plataforma/secciones/estandaresGestion/vistaDetalle.h"
#include "plataforma/secciones/hojaConsumos.h"
#include "plataforma/secciones/hojaRenovables.h"
#include "soporte/gui.h"

namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::controlesBase::arbolFoco::ArbolFoco;
using Tarvo::estadoComun::vg;
using Tarvo::paneles::protocoloSeccion::PaginaSeccion;
using pruebaSecciones::utf8;

wxTextCtrl* texto(wxWindow* w) { return dynamic_cast<wxTextCtrl*>(w); }
wxChoice* lista(wxWindow* w) { return dynamic_cast<wxChoice*>(w); }
void escribir(wxWindow* w, const std::string& s) { soporte::escribirTexto(texto(w), wxString::FromUTF8(s)); }

template <class Hoja>
Hoja* como(wxWindow* w) {
    return dynamic_cast<Hoja*>(w);
}
template <class Hoja>
std::function<wxWindow*(wxWindow*)> fabrica() {
    return [](wxWindow* marco) -> wxWindow* {
        return new Hoja(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hoja");
    };
}
// A field of the stand-in host's plain section form, by its window name.
template <class Hoja>
wxWindow* sencillo(wxWindow* hoja, const char* nombre) {
    return como<Hoja>(hoja)->vistaDetalle->controles.at(nombre);
}

// What a stored value reads as, compared with what was typed.
std::string guardado(const orm::Valor& v) { return v.esTexto() ? v.comoTexto() : orm::textoDe(v); }

// One record page: the field a refusal names (the text refused, the text accepted and its record field),
// a field typed beside it (and its record field), and what a new record needs besides.
struct Pagina {
    const char* nombre;
    std::function<wxWindow*(wxWindow*)> crear;
    const char* lista;  // the project's list of the section's records
    bool anade;         // the bar has "Añadir"
    std::function<wxWindow*(wxWindow*)> corregido;
    const char* malo;
    const char* bueno;
    const char* atributo;
    std::function<wxWindow*(wxWindow*)> alLado;
    const char* atributoAlLado;
    std::function<void(wxWindow*)> rellenar;
    // The picture group of the form: its "Cargar imagen" and the record field it stores into (null: none).
    std::function<wxButton*(wxWindow*)> cargarImagen;
    const char* atributoImagen;
    // The refused text passes the form and the record's own check refuses it, on a page whose records then
    // keep what was written (the lighting records); any other refusal leaves the record as it was.
    bool quedaLoEscrito = false;
};

void PrintTo(const Pagina& p, std::ostream* os) { *os << p.nombre; }

using Tarvo::paneles::hojaAparatos::HojaAparatos;
using Tarvo::paneles::hojaClima::HojaClima;
using Tarvo::paneles::hojaFlota::HojaFlota;
using Tarvo::paneles::hojaLuz::HojaLuz;
using Tarvo::paneles::hojaNormas::HojaNormas;
using Tarvo::paneles::hojaPortada::HojaPortada;
using Tarvo::paneles::hojaPropuestas::HojaPropuestas;
using vadro::secciones::hojaConsumos::HojaConsumos;
using vadro::secciones::hojaRenovables::HojaRenovables;

const Pagina kPaginas[] = {
    {"instalaciones", fabrica<HojaClima>(), "instalacionesTermicas", false,
     [](wxWindow* h) -> wxWindow* { return como<HojaClima>(h)->vistaDetalle->anno; }, "19x9", "1999", "anno",
     [](wxWindow* h) -> wxWindow* { return como<HojaClima>(h)->vistaDetalle->descripcion; }, "descripcion",
     [](wxWindow* h) { escribir(como<HojaClima>(h)->vistaDetalle->factorAjuste, "0.99"); },
     [](wxWindow* h) { return como<HojaClima>(h)->vistaDetalle->imagenButton; }, "imagen"},
    // The hours pass the field and fail the record's own check (at most 8760).
    {"iluminacion", fabrica<HojaLuz>(), "iluminaciones", true,
     [](wxWindow* h) -> wxWindow* { return como<HojaLuz>(h)->vistaDetalle->numeroHoras; }, "9000", "8000.0",
     "numeroHoras",
     [](wxWindow* h) -> wxWindow* { return como<HojaLuz>(h)->vistaDetalle->descripcion; }, "descripcion",
     [](wxWindow* h) {
         auto* vista = como<HojaLuz>(h)->vistaDetalle;
         escribir(vista->nombre, "Focos del jardín");
         escribir(vista->potenciaInstalada, "400");
         soporte::elegirEnLista(vista->iluminacionChoice, 1);
         soporte::elegirEnLista(vista->tipoChoice, 1);
     },
     [](wxWindow* h) { return como<HojaLuz>(h)->vistaDetalle->imagenButton; }, "imagen", true},
    {"estandares", fabrica<HojaNormas>(), "estandaresGestion", true,
     [](wxWindow* h) { return como<HojaNormas>(h)->vistaDetalle->nombre; }, "", "Gestión certificada", "nombre",
     [](wxWindow* h) { return como<HojaNormas>(h)->vistaDetalle->descripcionDetallada; }, "descripcionDetallada",
     [](wxWindow*) {}, nullptr, nullptr},
    {"datosGenerales", fabrica<HojaPortada>(), "datosGenerales", true,
     [](wxWindow* h) -> wxWindow* { return como<HojaPortada>(h)->vistaDetalle->codigoIdentificador; }, "",
     "ALM-12", "codigoIdentificador",
     [](wxWindow* h) -> wxWindow* { return como<HojaPortada>(h)->vistaDetalle->textoDatosGenerales; },
     "datosGenerales", [](wxWindow*) {},
     [](wxWindow* h) { return como<HojaPortada>(h)->vistaDetalle->imagenDatosEdificioButton; },
     "imagenDatosGenerales"},
    {"otrosEquipos", fabrica<HojaAparatos>(), "otrosEquipos", true,
     [](wxWindow* h) { return sencillo<HojaAparatos>(h, "nombre"); }, "", "Bomba del pozo", "nombre",
     [](wxWindow* h) { return sencillo<HojaAparatos>(h, "descripcion"); }, "descripcion",
     [](wxWindow* h) {
         soporte::elegirEnLista(lista(sencillo<HojaAparatos>(h, "categoriaChoice")), 1);
         soporte::elegirEnLista(lista(sencillo<HojaAparatos>(h, "tipoEnergiaChoice")), 3);
         escribir(sencillo<HojaAparatos>(h, "consumoTotal"), "2100");
         escribir(sencillo<HojaAparatos>(h, "consumoUnitario"), "2100");
         escribir(sencillo<HojaAparatos>(h, "unidades"), "1");
     },
     nullptr, nullptr},
    {"movilidad", fabrica<HojaFlota>(), "vehiculos", true,
     [](wxWindow* h) { return sencillo<HojaFlota>(h, "nombre"); }, "", "Furgoneta de mantenimiento", "nombre",
     [](wxWindow* h) { return sencillo<HojaFlota>(h, "descripcion"); }, "descripcion",
     [](wxWindow* h) {
         soporte::elegirEnLista(lista(sencillo<HojaFlota>(h, "claseChoice")), 2);
         soporte::elegirEnLista(lista(sencillo<HojaFlota>(h, "tipoChoice")), 0);
         escribir(sencillo<HojaFlota>(h, "unidades"), "1");
         soporte::elegirEnLista(lista(sencillo<HojaFlota>(h, "tipoEnergiaChoice")), 0);
         escribir(sencillo<HojaFlota>(h, "distancia"), "6000");
         escribir(sencillo<HojaFlota>(h, "ratioConsumo"), "0.75");
         escribir(sencillo<HojaFlota>(h, "consumoEnergiaFinal"), "4500");
     },
     nullptr, nullptr},
    {"medidas", fabrica<HojaPropuestas>(), "medidasMejora", true,
     [](wxWindow* h) -> wxWindow* { return como<HojaPropuestas>(h)->vistaDetalle->nombre; }, "",
     "LED en el aparcamiento", "nombre",
     [](wxWindow* h) -> wxWindow* { return como<HojaPropuestas>(h)->vistaDetalle->caracteristicas; },
     "caracteristicas",
     [](wxWindow* h) {
         auto* vista = como<HojaPropuestas>(h)->vistaDetalle;
         soporte::elegirEnLista(vista->tipoChoice, 1);
         escribir(vista->energia, "1971");
         escribir(vista->factorAjuste, "1");
         escribir(vista->coste, "2400");
         escribir(vista->vidaUtil, "15");
     },
     nullptr, nullptr},
    {"consumos", fabrica<HojaConsumos>(), "consumos", true,
     [](wxWindow* h) -> wxWindow* { return como<HojaConsumos>(h)->panel->nombre; }, "", "Contador general",
     "nombre", [](wxWindow* h) -> wxWindow* { return como<HojaConsumos>(h)->panel->descripcion; }, "descripcion",
     [](wxWindow* h) {
         auto* panel = como<HojaConsumos>(h)->panel;
         soporte::elegirEnLista(panel->tipoEnergiaChoice, 0);
         for (int mes = 0; mes < 12; ++mes) panel->listaCoste->SetCellValue(0, mes, "3333.3");
         panel->listaCoste->SetCellValue(1, 0, "40000");
         panel->listaCoste->SetCellValue(3, 0, "3000");
     },
     nullptr, nullptr},
    {"renovables", fabrica<HojaRenovables>(), "renovables", true,
     [](wxWindow* h) -> wxWindow* { return como<HojaRenovables>(h)->panel->nombre; }, "", "Colectores solares",
     "nombre", [](wxWindow* h) -> wxWindow* { return como<HojaRenovables>(h)->panel->descripcion; },
     "descripcion",
     [](wxWindow* h) {
         auto* panel = como<HojaRenovables>(h)->panel;
         soporte::elegirEnLista(panel->tipoEnergiaChoice, 1);
         escribir(panel->energiaGenerada, "2200");
         escribir(panel->anno, "2015");
     },
     [](wxWindow* h) { return como<HojaRenovables>(h)->panel->imagenButton; }, "imagen"},
};

class PaginasDeRegistros : public testing::TestWithParam<Pagina> {
protected:
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        hoja = GetParam().crear(marco);
        auto* pagina = dynamic_cast<PaginaSeccion*>(hoja);
        ASSERT_NE(pagina, nullptr);
        arbol = pagina->arbolSeccion();
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    wxButton* boton(const char* nombre) const {
        return dynamic_cast<wxButton*>(wxWindow::FindWindowByName(nombre, hoja));
    }
    std::vector<std::shared_ptr<orm::Model>> registros() const {
        return vg.proyecto->listaDe<orm::Model>(GetParam().lista);
    }
    // The record the tree's selection shows; none for nothing, the root or a category node.
    std::optional<long long> elegido() const {
        const wxTreeItemId item = arbol->GetSelection();
        for (const auto& [id, elemento] : arbol->diccElementos)
            if (item.IsOk() && elemento == item) return id;
        return std::nullopt;
    }
    // A click on the record's item: the tree takes the focus, then the selection (from the root, so that the
    // form loads the record even when its item was selected).
    void elegir(long long id) {
        soporte::seleccionarElemento(arbol, arbol->GetRootItem());
        soporte::enfocar(arbol);
        soporte::seleccionarElemento(arbol, arbol->diccElementos.at(id));
    }
    std::string enFormulario(const std::function<wxWindow*(wxWindow*)>& campo) const {
        return utf8(texto(campo(hoja))->GetValue());
    }
    // Presses the button with the form as the auditor left it: refused (one box more) or stored (none).
    void pulsar(const char* nombre, bool rechazado) {
        const std::size_t antes = avisos.vistos().size();
        soporte::pulsarBoton(boton(nombre));
        ASSERT_EQ(avisos.vistos().size(), antes + (rechazado ? 1 : 0)) << nombre << ": " << (avisos.vistos().empty() ? "" : avisos.vistos().back().texto);
        if (!rechazado) return;
        EXPECT_EQ(avisos.vistos().back().titulo, "Aviso");
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    wxWindow* hoja = nullptr;
    ArbolFoco* arbol = nullptr;
};

TEST_P(PaginasDeRegistros, TrasUnRechazoSeCorrigeYSeGuarda) {
    const Pagina& p = GetParam();
    std::shared_ptr<orm::Model> registro;
    if (p.anade) {
        // With some record selected, if the section has any, the root otherwise.
        const std::optional<long long> antes =
            arbol->diccElementos.empty() ? std::nullopt : std::optional(arbol->diccElementos.begin()->first);
        if (antes) elegir(*antes);
        else soporte::seleccionarElemento(arbol, arbol->GetRootItem());
        const std::size_t cuantos = registros().size();
        p.rellenar(hoja);
        escribir(p.alLado(hoja), "Escrito al lado");
        escribir(p.corregido(hoja), p.malo);
        pulsar("anadirBoton", true);
        EXPECT_EQ(registros().size(), cuantos);
        EXPECT_EQ(elegido(), antes);
        EXPECT_EQ(enFormulario(p.alLado), "Escrito al lado");
        EXPECT_EQ(enFormulario(p.corregido), p.malo);

        escribir(p.corregido(hoja), p.bueno);
        pulsar("anadirBoton", false);
        ASSERT_EQ(registros().size(), cuantos + 1);
        registro = registros().back();
        EXPECT_EQ(guardado(registro->get(p.atributo)), p.bueno);
        EXPECT_EQ(guardado(registro->get(p.atributoAlLado)), "Escrito al lado");
        // The new record is the one selected and shown.
        EXPECT_EQ(elegido(), registro->getEntero("id"));
        EXPECT_EQ(enFormulario(p.alLado), "Escrito al lado");
        EXPECT_EQ(enFormulario(p.corregido), p.bueno);
    } else {
        ASSERT_FALSE(registros().empty());
        registro = registros().front();
    }

    const long long id = registro->getEntero("id");
    elegir(id);
    p.rellenar(hoja);
    escribir(p.alLado(hoja), "Cambiado al lado");
    escribir(p.corregido(hoja), p.malo);
    // A refused store leaves the record exactly as it was, but where the record's own check refuses it on
    // a page whose records keep what was written.
    const std::string antes = registro->serializarInstanciaJson();
    pulsar("modificarBoton", true);
    if (p.quedaLoEscrito) {
        EXPECT_EQ(guardado(registro->get(p.atributo)), guardado(orm::Valor(std::stod(p.malo))));
        EXPECT_EQ(guardado(registro->get(p.atributoAlLado)), "Cambiado al lado");
    } else {
        EXPECT_EQ(registro->serializarInstanciaJson(), antes);
    }
    EXPECT_EQ(elegido(), id);
    EXPECT_EQ(enFormulario(p.alLado), "Cambiado al lado");
    EXPECT_EQ(enFormulario(p.corregido), p.malo);

    escribir(p.corregido(hoja), p.bueno);
    pulsar("modificarBoton", false);
    EXPECT_EQ(guardado(registro->get(p.atributo)), p.bueno);
    EXPECT_EQ(guardado(registro->get(p.atributoAlLado)), "Cambiado al lado");
    EXPECT_EQ(elegido(), id);
}

// The pages of kPaginas for which `cumple` holds.
std::vector<Pagina> paginasQue(bool (*cumple)(const Pagina&)) {
    std::vector<Pagina> r;
    for (const Pagina& p : kPaginas)
        if (cumple(p)) r.push_back(p);
    return r;
}

// The pages whose bar has "Añadir" beside "Modificar".
class PaginasQueAnaden : public PaginasDeRegistros {};

// "Modificar" with no record to change (nothing or the root selected) says so and leaves the form as typed,
// so that "Añadir" then stores what was typed.
TEST_P(PaginasQueAnaden, ModificarSinRegistroLoDiceYDejaLoEscrito) {
    const Pagina& p = GetParam();
    const std::size_t cuantos = registros().size();
    for (const bool raiz : {false, true}) {
        SCOPED_TRACE(raiz ? "the root selected" : "nothing selected");
        if (raiz) soporte::seleccionarElemento(arbol, arbol->GetRootItem());
        else arbol->Unselect();
        ASSERT_EQ(arbol->GetSelection().IsOk(), raiz);
        p.rellenar(hoja);
        escribir(p.alLado(hoja), "Escrito al lado");
        escribir(p.corregido(hoja), p.bueno);
        ASSERT_NO_FATAL_FAILURE(pulsar("modificarBoton", true));
        EXPECT_EQ(avisos.vistos().back().texto,
                  "Seleccione en el árbol el elemento que desea modificar o pulse \"Añadir\" para crear uno nuevo.");
        EXPECT_EQ(registros().size(), cuantos);
        EXPECT_EQ(enFormulario(p.alLado), "Escrito al lado");
        EXPECT_EQ(enFormulario(p.corregido), p.bueno);
    }
    pulsar("anadirBoton", false);
    ASSERT_EQ(registros().size(), cuantos + 1);
    EXPECT_EQ(guardado(registros().back()->get(p.atributo)), p.bueno);
    EXPECT_EQ(guardado(registros().back()->get(p.atributoAlLado)), "Escrito al lado");
}

// The pages whose form holds a record's picture.
class PaginasConImagen : public PaginasDeRegistros {};

TEST_P(PaginasConImagen, UnArchivoQueNoEsImagenDejaLaDelRegistro) {
    const Pagina& p = GetParam();
    // A record stored through the page, then given a picture.
    if (p.anade) {
        p.rellenar(hoja);
        escribir(p.alLado(hoja), "Con foto");
        escribir(p.corregido(hoja), p.bueno);
        pulsar("anadirBoton", false);
    }
    ASSERT_FALSE(registros().empty());
    const auto registro = p.anade ? registros().back() : registros().front();
    wxImage foto(8, 8);
    wxMemoryOutputStream png;
    ASSERT_TRUE(foto.SaveFile(png, wxBITMAP_TYPE_PNG));
    std::string bytes(png.GetSize(), '\0');
    png.CopyTo(bytes.data(), bytes.size());
    const std::string base64 = std::string(wxBase64Encode(bytes.data(), bytes.size()).utf8_str());
    registro->set(p.atributoImagen, base64);
    elegir(registro->getEntero("id"));
    p.rellenar(hoja);
    escribir(p.alLado(hoja), "Con foto");
    escribir(p.corregido(hoja), p.bueno);

    const std::string falsa = (ejemplo.carpeta / "plano.png").string();
    std::ofstream(falsa) << "esto no es una imagen";
    soporte::ArchivosElegidos archivos;
    archivos.responder(falsa);
    soporte::pulsarBoton(p.cargarImagen(hoja));
    ASSERT_EQ(archivos.vistos().size(), 1u);
    ASSERT_FALSE(avisos.vistos().empty());
    EXPECT_EQ(avisos.vistos().back().texto, "La imagen seleccionada no puede ser cargada.");

    pulsar("modificarBoton", false);
    EXPECT_EQ(guardado(registro->get(p.atributoImagen)), base64);
}

// The consumption page, whose grid cells must hold numbers.
class PaginaDeConsumos : public PaginasDeRegistros {
protected:
    // The auditor ends the editing of a cell with a new text: the grid's own cell-change event.
    void editarCelda(int fila, int columna, const wxString& texto) {
        auto* grid = como<HojaConsumos>(hoja)->panel->listaCoste;
        grid->SetCellValue(fila, columna, texto);
        wxGridEvent e(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, fila, columna);
        grid->GetEventHandler()->ProcessEvent(e);
    }
};

// A cell that does not hold a number is refused with the form's other checks: the record keeps what it held,
// and once the cell is put right the same press stores it.
TEST_P(PaginaDeConsumos, UnaCeldaQueNoEsNumeroSeRechazaSinTocarElRegistro) {
    const Pagina& p = GetParam();
    p.rellenar(hoja);
    escribir(p.alLado(hoja), "Contador de la cocina");
    escribir(p.corregido(hoja), p.bueno);
    editarCelda(2, 0, "0,18");
    ASSERT_NO_FATAL_FAILURE(pulsar("anadirBoton", false));
    const auto registro = registros().back();
    ASSERT_EQ(registro->get("costeFijoMensual"), orm::Valor(0.18));
    const struct {
        int fila, columna;
        const char* texto;
        const char* atributo;
    } casos[] = {{2, 0, "x", "costeFijoMensual"}, {0, 3, "abc", "consumoAbril"}, {3, 0, " ", "costeAnual"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        elegir(registro->getEntero("id"));
        const orm::Valor antes = registro->get(c.atributo);
        const std::string registroAntes = registro->serializarInstanciaJson();
        editarCelda(c.fila, c.columna, c.texto);
        ASSERT_NO_FATAL_FAILURE(pulsar("modificarBoton", true));
        EXPECT_EQ(avisos.vistos().back().texto,
                  "No se puede modificar el equipo. Necesita revisar los siguientes campos:\n   - Consumo "
                  "energético: Revise los valores de la tabla");
        EXPECT_EQ(registro->serializarInstanciaJson(), registroAntes);
        EXPECT_TRUE(soporte::capturarVentana(
            marco, std::string(TARVO_BUILD) + "/capturas/consumoRechazado_" + std::to_string(c.fila) + ".png"));
        editarCelda(c.fila, c.columna, "7");
        ASSERT_NO_FATAL_FAILURE(pulsar("modificarBoton", false));
        EXPECT_EQ(registro->get(c.atributo), orm::Valor(7.0));
        EXPECT_NE(registro->get(c.atributo), antes);
    }
}

std::string nombreDe(const testing::TestParamInfo<Pagina>& i) { return i.param.nombre; }
INSTANTIATE_TEST_SUITE_P(Paginas, PaginasDeRegistros, testing::ValuesIn(kPaginas), nombreDe);
INSTANTIATE_TEST_SUITE_P(Paginas, PaginasConImagen,
                         testing::ValuesIn(paginasQue([](const Pagina& p) { return bool(p.cargarImagen); })), nombreDe);
INSTANTIATE_TEST_SUITE_P(Paginas, PaginasQueAnaden, testing::ValuesIn(paginasQue([](const Pagina& p) { return p.anade; })),
                         nombreDe);
INSTANTIATE_TEST_SUITE_P(Paginas, PaginaDeConsumos,
                         testing::ValuesIn(paginasQue([](const Pagina& p) { return std::string(p.lista) == "consumos"; })),
                         nombreDe);

}  // namespace
