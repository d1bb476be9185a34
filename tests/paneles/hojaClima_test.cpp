// The thermal-installations page on the example project: its children, the tree of the twelve kinds with its
// icons, texts and colours, selection into the detail panel, storing through the modify bar and the refusal,
// and the refresh from the host (export, close and reopen through the host's real plug-in menu).
#include "Tarvo/paneles/hojaClima.h"
#include "Tarvo/paneles/paginaRegistros.h"

#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/stopwatch.h>
#include <wx/tooltip.h>
#include <wx/translation.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/controlesBase/campoEntero.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/instalacionesTermicas/vistaDetalle.h"
#include "Tarvo/tablasBase.h"
#include "paneles/secciones_soporte.h"
#include "paneles/ventanaAnfitrion_soporte.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "plataforma/vadro/menuTarvo.h"
#include "soporte/gui.h"
#include "soporte/registro.h"

namespace {

namespace hc = Tarvo::paneles::hojaClima;
using hc::HojaClima;
using pruebaSecciones::hijoConTexto;
using pruebaSecciones::textosHijos;
using pruebaSecciones::utf8;
using Tarvo::estadoComun::vg;
using Tarvo::models::InstalacionTermica;

constexpr const char* kCaldera = "Caldera central de gas natural";

// The pixels in which two pictures of one size differ: transparency, and the colour where both are opaque.
int pixelesDistintos(const wxImage& a, const wxImage& b) {
    int distintos = 0;
    for (int x = 0; x < a.GetWidth(); ++x)
        for (int y = 0; y < a.GetHeight(); ++y) {
            const bool ta = a.IsTransparent(x, y), tb = b.IsTransparent(x, y);
            if (ta != tb) {
                ++distintos;
            } else if (!ta && (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                             a.GetBlue(x, y) != b.GetBlue(x, y))) {
                ++distintos;
            }
        }
    return distintos;
}

class PaginaClima : public testing::Test {
protected:
    void SetUp() override {
        marco = pruebaSecciones::crearMarco();
        hoja = new HojaClima(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaClima");
        arbol = hoja->arbolInstalacionesTermicas;
    }
    void TearDown() override {
        marco->Destroy();
        soporte::procesarEventos();
    }
    void seleccionar(const std::string& nombre) {
        const wxTreeItemId item = hijoConTexto(arbol, nombre);
        ASSERT_TRUE(item.IsOk()) << nombre;
        soporte::seleccionarElemento(arbol, item);
    }
    void rellenarValido() {
        hoja->vistaDetalle->descripcion->SetValue("Caldera revisada en 2025");
        hoja->vistaDetalle->anno->SetValue("1998");
        hoja->vistaDetalle->factorAjuste->SetValue("0.99");
    }

    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    wxFrame* marco = nullptr;
    HojaClima* hoja = nullptr;
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol = nullptr;
};

TEST_F(PaginaClima, LaPaginaNuevaTieneSusCuatroHijosYSuRotulo) {
    EXPECT_EQ(hoja->nombre(), "CA - Descripción instalalaciones");
    EXPECT_EQ(hoja->parent, marco);
    EXPECT_EQ(arbol->GetId(), hc::wxID_PANEL1TREECTRL1());
    EXPECT_EQ(arbol->GetRect(), wxRect(0, 8, 216, 584));
    EXPECT_TRUE(arbol->HasFlag(wxTR_HAS_BUTTONS));
    EXPECT_EQ(hoja->vistaDetalle->GetRect(), wxRect(230, 83, 770, 500));
    EXPECT_EQ(hoja->vistaDetalle->parent, hoja);
    EXPECT_EQ(hoja->barraAcciones->GetRect(), wxRect(230, 600, 770, 100));
    EXPECT_EQ(hoja->barraAcciones->parent, hoja);
    EXPECT_EQ(hoja->franjaTitulo->GetRect(), wxRect(230, 8, 770, 75));
    EXPECT_EQ(utf8(hoja->vistaDetalle->GetName()), "vistaDetalle");
    // The help text is on the description field, which keeps its window name.
    ASSERT_NE(hoja->vistaDetalle->descripcion->GetToolTip(), nullptr);
    const std::string ayuda = utf8(hoja->vistaDetalle->descripcion->GetToolTip()->GetTip());
    EXPECT_EQ(ayuda.rfind("Descripción detallada de la instalación. Como mínimoindicar:", 0), 0u) << ayuda;
    EXPECT_EQ(utf8(hoja->vistaDetalle->descripcion->GetName()), "Descripcion");
    EXPECT_EQ(hoja->vistaDetalle->descripcionClaseFuncion->GetToolTip(), nullptr);
    // Registered with the host under its module path.
    EXPECT_NE(anfitrion::buscarPagina("Tarvo.paneles.hojaClima.HojaClima"), nullptr);
}

TEST_F(PaginaClima, ElArbolMuestraLasInstalacionesTipoTrasTipo) {
    const wxTreeItemId raiz = arbol->GetRootItem();
    EXPECT_EQ(utf8(arbol->GetItemText(raiz)), "Edificio Objeto");
    EXPECT_EQ(arbol->GetItemTextColour(raiz), wxColour("black"));
    EXPECT_TRUE(arbol->IsBold(raiz));
    EXPECT_EQ(arbol->GetItemImage(raiz), 0);
    EXPECT_TRUE(arbol->IsExpanded(raiz));

    const struct {
        const char* nombre;
        int icono;
    } esperados[] = {
        {"Equipos split de las viviendas", 4}, {kCaldera, 3},
        {"Solar térmica para ACS", 12},        {"Fotovoltaica de la cubierta", 12},
        {"Alumbrado del portal y escaleras", 9}, {"Alumbrado de los trasteros", 9},
        {"Extractores de las cocinas", 7},     {"Bomba circuladora de calefacción", 10},
    };
    ASSERT_EQ(textosHijos(arbol).size(), std::size(esperados));
    ASSERT_EQ(hoja->elementosArbol.size(), std::size(esperados));
    ASSERT_EQ(arbol->diccElementos.size(), std::size(esperados));
    for (std::size_t i = 0; i < std::size(esperados); ++i) {
        SCOPED_TRACE(esperados[i].nombre);
        const wxTreeItemId item = hoja->elementosArbol[i];
        EXPECT_EQ(utf8(arbol->GetItemText(item)), esperados[i].nombre);
        EXPECT_EQ(arbol->GetItemImage(item, wxTreeItemIcon_Normal), esperados[i].icono);
        EXPECT_EQ(arbol->GetItemImage(item, wxTreeItemIcon_Selected), -1);
        EXPECT_EQ(arbol->GetItemTextColour(item), wxColour(0, 64, 128));
        EXPECT_TRUE(arbol->IsBold(item));
        EXPECT_EQ(arbol->diccElementos.at(ejemplo.instalacion(esperados[i].nombre)->getEntero("id")), item);
    }
    EXPECT_EQ(hoja->refrigeracion.size(), 1u);
    EXPECT_EQ(hoja->mixto2.size(), 1u);
    EXPECT_EQ(hoja->contribuciones.size(), 2u);
    EXPECT_EQ(hoja->iluminacion.size(), 2u);
    EXPECT_TRUE(hoja->ACS.empty());
    EXPECT_TRUE(hoja->clima.empty());
}

TEST_F(PaginaClima, LosIconosSiguenElOrdenFijoACatorcePixeles) {
    const char* archivos[] = {
        "edificioObjeto.ico",
        "instalacionesTermicas/aguaCaliente.ico",
        "instalacionesTermicas/calefaccionRefrigeracionAguaCaliente.ico",
        "instalacionesTermicas/calefaccionAguaCaliente.ico",
        "instalacionesTermicas/refrigeracion.ico",
        "instalacionesTermicas/calefaccion.ico",
        "instalacionesTermicas/calefaccionRefrigeracion.ico",
        "instalacionesTermicas/ventiladores.ico",
        "instalacionesTermicas/ventilacion.ico",
        "instalacionesTermicas/iluminacion.ico",
        "instalacionesTermicas/bombeo.ico",
        "instalacionesTermicas/torreRefrigeracion.ico",
        "instalacionesTermicas/contribuciones.ico",
    };
    ASSERT_EQ(hoja->iconosArbol->GetImageCount(), 13);
    EXPECT_EQ(arbol->GetImageList(), hoja->iconosArbol.get());
    for (int i = 0; i < 13; ++i) {
        SCOPED_TRACE(archivos[i]);
        const wxImage enLista = hoja->iconosArbol->GetBitmap(i).ConvertToImage();
        EXPECT_EQ(enLista.GetSize(), wxSize(14, 14));
        wxImage archivo(wxString::FromUTF8(Tarvo::tablasBase::DirectorioImagenes() + "/" + archivos[i]));
        ASSERT_TRUE(archivo.IsOk());
        EXPECT_EQ(pixelesDistintos(enLista, archivo), 0);
        if (i > 0) {
            EXPECT_GT(pixelesDistintos(enLista, hoja->iconosArbol->GetBitmap(i - 1).ConvertToImage()), 0);
        }
    }
}

TEST_F(PaginaClima, UnIconoSeEscalaYUnoQueFaltaDejaSuHueco) {
    wxImage grande(32, 20);
    grande.SetRGB(wxRect(0, 0, 32, 20), 200, 0, 0);
    const std::string ruta = (ejemplo.carpeta / "grande.png").string();
    ASSERT_TRUE(grande.SaveFile(ruta, wxBITMAP_TYPE_PNG));
    const wxImage escalado = Tarvo::paneles::paginaRegistros::iconoArbol(ruta).ConvertToImage();
    EXPECT_EQ(escalado.GetSize(), wxSize(14, 14));
    EXPECT_EQ(escalado.GetRed(7, 7), 200);

    const wxImage hueco = Tarvo::paneles::paginaRegistros::iconoArbol((ejemplo.carpeta / "noexiste.ico").string()).ConvertToImage();
    EXPECT_EQ(hueco.GetSize(), wxSize(14, 14));
    ASSERT_TRUE(hueco.HasAlpha());
    EXPECT_EQ(hueco.GetAlpha(0, 0), wxIMAGE_ALPHA_TRANSPARENT);
    EXPECT_EQ(hueco.GetAlpha(13, 13), wxIMAGE_ALPHA_TRANSPARENT);
}

TEST_F(PaginaClima, CasosDeClasificacion) {
    auto caldera = ejemplo.instalacion(kCaldera);
    auto split = ejemplo.instalacion("Equipos split de las viviendas");
    auto bomba = ejemplo.instalacion("Bomba circuladora de calefacción");
    auto solar = ejemplo.instalacion("Solar térmica para ACS");
    // Hot water first; a record with two flags goes to the first kind, with the icon its own order gives.
    bomba->set("esBombas", false);
    bomba->set("esSoloACS", true);
    bomba->set("esSoloCal", true);
    split->set("esMixto3", true);
    split->set("esSoloRef", false);
    split->set("esClima", true);
    // No flag: left out.
    solar->set("esContribucion", false);
    hoja->cargarArbol(arbol);
    hoja->cargarArbol(arbol);  // twice: the same tree
    EXPECT_EQ(textosHijos(arbol),
              (std::vector<std::string>{"Bomba circuladora de calefacción", kCaldera, "Equipos split de las viviendas",
                                        "Fotovoltaica de la cubierta", "Alumbrado del portal y escaleras",
                                        "Alumbrado de los trasteros", "Extractores de las cocinas"}));
    EXPECT_EQ(arbol->GetItemImage(hijoConTexto(arbol, "Bomba circuladora de calefacción")), 1);
    EXPECT_EQ(arbol->GetItemImage(hijoConTexto(arbol, "Equipos split de las viviendas")), 6);
    EXPECT_EQ(hoja->ACS.size(), 1u);
    EXPECT_TRUE(hoja->calefaccion.empty());
    EXPECT_EQ(hoja->mixto3.size(), 1u);
    EXPECT_TRUE(hoja->clima.empty());
    EXPECT_EQ(arbol->diccElementos.size(), 7u);
    EXPECT_EQ(arbol->diccElementos.count(solar->getEntero("id")), 0u);
    EXPECT_EQ(hoja->elementosArbol.size(), 7u);
}

TEST_F(PaginaClima, ElegirUnaInstalacionLaCargaYLaRaizVaciaElPanel) {
    auto caldera = ejemplo.instalacion(kCaldera);
    caldera->set("descripcion", "Caldera atmosférica de 70 kW");
    caldera->set("anno", 1998);
    seleccionar(kCaldera);
    EXPECT_EQ(utf8(hoja->vistaDetalle->descripcion->wxTextCtrl::GetValue()), "Caldera atmosférica de 70 kW");
    EXPECT_EQ(utf8(hoja->vistaDetalle->anno->wxTextCtrl::GetValue()), "1998");
    seleccionar("Alumbrado del portal y escaleras");
    EXPECT_TRUE(hoja->vistaDetalle->iluminacionChoice->IsShown());
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    EXPECT_EQ(hoja->vistaDetalle->descripcion->wxTextCtrl::GetValue(), "");
    EXPECT_EQ(hoja->vistaDetalle->anno->wxTextCtrl::GetValue(), "");
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PaginaClima, ElRechazoDeUnPanelQueNoPasaSusComprobaciones) {
    seleccionar(kCaldera);
    rellenarValido();
    hoja->vistaDetalle->anno->SetValue("");
    hoja->cogerDatosDelPanel("modificarBoton", ejemplo.instalacion(kCaldera));
    hoja->vistaDetalle->factorAjuste->SetValue("-2");
    hoja->cogerDatosDelPanel("anadirBoton");
    ASSERT_EQ(avisos.vistos().size(), 2u);
    const std::string anno =
        "Año: Introduzca el año de las instalaciones entre 1950 y " + std::to_string(wxDateTime::Now().GetYear());
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se puede modificar el equipo. Necesita revisar los siguientes campos:\n   - " + anno);
    EXPECT_EQ(avisos.vistos()[1].texto,
              "No se puede añadir el equipo. Necesita revisar los siguientes campos:\n   - " + anno +
                  "\n   - Factor de ajuste: Introduzca un número mayor o igual que 0.");
    EXPECT_EQ(ejemplo.instalacion(kCaldera)->getTexto("descripcion"), "");
}

// The box of "Modificar" with nothing selected takes the toolkit's own title, in the language the host has
// given the toolkit's catalogue.
TEST_F(PaginaClima, SinSeleccionElTituloDelAvisoEstaEnElIdiomaDelToolkit) {
    const struct {
        const char* idioma;
        const char* titulo;
    } casos[] = {{"es", "Mensaje"}, {"ca", "Missatge"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.idioma);
        auto* traducciones = new wxTranslations;
        traducciones->SetLanguage(caso.idioma);
        ASSERT_TRUE(traducciones->AddStdCatalog()) << "wxWidgets' catalogue is not installed";
        wxTranslations::Set(traducciones);
        soporte::pulsarBoton(hoja->barraAcciones->modificarBoton);
        wxTranslations::Set(nullptr);
        ASSERT_FALSE(avisos.vistos().empty());
        EXPECT_EQ(avisos.vistos().back().texto, "Seleccione el elemento en el arbol");
        EXPECT_EQ(avisos.vistos().back().titulo, caso.titulo);
    }
}

TEST_F(PaginaClima, LaBarraGuardaLaEdicionEnLaInstalacionElegida) {
    auto* boton = hoja->barraAcciones->modificarBoton;
    EXPECT_EQ(utf8(boton->GetLabel()), "Modificar");
    EXPECT_EQ(utf8(boton->GetName()), "modificarBoton");
    EXPECT_EQ(boton->GetRect(), wxRect(0, 0, 75, 23));
    EXPECT_EQ(boton->GetForegroundColour(), wxColour(0, 64, 128));
    EXPECT_EQ(boton->GetBackgroundColour(), wxColour("white"));

    // Nothing selected, then the root: the bar's own message, nothing stored, the tree rebuilt.
    arbol->SetItemText(arbol->GetRootItem(), "sin reconstruir");  // item handles may be reused: mark the tree
    soporte::pulsarBoton(boton);
    EXPECT_EQ(utf8(arbol->GetItemText(arbol->GetRootItem())), "Edificio Objeto");
    soporte::seleccionarElemento(arbol, arbol->GetRootItem());
    soporte::pulsarBoton(boton);
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[0].texto, "Seleccione el elemento en el arbol");
    EXPECT_EQ(avisos.vistos()[0].titulo, "Message");

    seleccionar(kCaldera);
    soporte::enfocar(arbol);  // the user clicks into the tree: it remembers the item for after the rebuild
    rellenarValido();
    hoja->vistaDetalle->sistemaControlCheckBox->SetValue(true);
    hoja->vistaDetalle->claseFuncionChoice->SetSelection(3);
    hoja->vistaDetalle->descripcionClaseFuncion->SetValue("Reloj programador y sonda exterior");
    soporte::pulsarBoton(boton);
    EXPECT_EQ(avisos.vistos().size(), 2u);
    auto caldera = ejemplo.instalacion(kCaldera);
    EXPECT_EQ(caldera->getTexto("descripcion"), "Caldera revisada en 2025");
    EXPECT_EQ(caldera->getEntero("anno"), 1998);
    EXPECT_DOUBLE_EQ(caldera->getDecimal("factorAjuste"), 0.99);
    EXPECT_TRUE(caldera->getBool("tieneSistema"));
    EXPECT_EQ(caldera->getTexto("clase"), "D (BAC con baja eficiencia energética)");
    EXPECT_EQ(caldera->getTexto("descripcionSistema"), "Reloj programador y sonda exterior");
    // The rebuilt tree keeps the installation selected, and the panel shows what was stored.
    const wxTreeItemId elegido = arbol->GetSelection();
    ASSERT_TRUE(elegido.IsOk());
    EXPECT_EQ(utf8(arbol->GetItemText(elegido)), kCaldera);

    // A failing panel: only the page's refusal; the installation is unchanged.
    hoja->vistaDetalle->descripcion->SetValue("");
    soporte::pulsarBoton(boton);
    ASSERT_EQ(avisos.vistos().size(), 3u);
    EXPECT_EQ(avisos.vistos()[2].texto.rfind("No se puede modificar el equipo.", 0), 0u);
    EXPECT_EQ(caldera->getTexto("descripcion"), "Caldera revisada en 2025");
}

// The refresh from the host with the stand-in host's real main window, notebook and plug-in menu: the audit
// is exported, the pages are closed and the audit opens again, from inside the panel's own handler.
TEST(RefrescoDesdeElAnfitrion, ExportaCierraYReabreSobreLasInstalacionesDelAnfitrion) {
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    // The menu loads the start-up and the page modules it finds in its folder: here only this section's page.
    pruebaSecciones::VentanaAnfitrion ventana(ejemplo, {"Tarvo.arranque", "Tarvo.paneles.hojaClima"});
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    ASSERT_EQ(ventana->menu().ultimoError(), "");
    HojaClima* hoja = ventana.pagina<HojaClima>();
    ASSERT_NE(hoja, nullptr);
    EXPECT_EQ(utf8(ventana->notebook()->GetPageText(ventana->notebook()->FindPage(hoja))),
              "CA - Descripción instalalaciones");
    EXPECT_EQ(&anfitrion::menuPorCadena(hoja->vistaDetalle, 3), &ventana->menu());

    // One edit stored with the bar, one only typed.
    soporte::seleccionarElemento(hoja->arbolInstalacionesTermicas,
                                 hijoConTexto(hoja->arbolInstalacionesTermicas, kCaldera));
    hoja->vistaDetalle->descripcion->SetValue(wxString::FromUTF8("Caldera atmosférica de 70 kW"));
    hoja->vistaDetalle->anno->SetValue("1998");
    hoja->vistaDetalle->factorAjuste->SetValue("0.99");
    soporte::pulsarBoton(hoja->barraAcciones->modificarBoton);
    hoja->vistaDetalle->descripcion->SetValue("Tecleado sin guardar");

    const auto proyectoAntes = vg.proyecto;
    const std::size_t llamadasAntes = ventana->menu().llamadas().size();
    soporte::pulsarBoton(hoja->vistaDetalle->actualizarButton);
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;
    EXPECT_EQ(ventana->menu().ultimoError(), "");
    ASSERT_EQ(vg.panelSeleccionado, std::optional<std::string>("instalacionesTermicas"));
    EXPECT_NE(vg.proyecto, proyectoAntes);
    const auto& llamadas = ventana->menu().llamadas();
    ASSERT_EQ(llamadas.size(), llamadasAntes + 2);
    EXPECT_EQ(llamadas[llamadasAntes].que, "cerrar");
    EXPECT_EQ(llamadas[llamadasAntes + 1].que, "abrir");
    EXPECT_TRUE(llamadas[llamadasAntes + 1].eventoNulo);
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 1);

    // The old page is off the notebook but still alive; the new one is shown.
    EXPECT_EQ(ventana->notebook()->FindPage(hoja), wxNOT_FOUND);
    EXPECT_GT(ventana->menu().paginasCerradasPendientes(), 0u);
    EXPECT_EQ(utf8(hoja->vistaDetalle->GetName()), "vistaDetalle");
    HojaClima* nueva = ventana.pagina<HojaClima>();
    ASSERT_NE(nueva, nullptr);
    EXPECT_NE(nueva, hoja);
    EXPECT_EQ(ventana->notebook()->GetCurrentPage(), nueva);
    ventana->menu().destruirPaginasCerradas();

    auto caldera = ejemplo.instalacion(kCaldera);
    EXPECT_EQ(caldera->getTexto("descripcion"), "Caldera atmosférica de 70 kW");
    EXPECT_EQ(caldera->getEntero("anno"), 1998);
    EXPECT_DOUBLE_EQ(caldera->getDecimal("factorAjuste"), 0.99);
    EXPECT_EQ(textosHijos(nueva->arbolInstalacionesTermicas).size(), 8u);

    // Saved to disk and read back in a fresh audit: the edit is still there.
    ASSERT_TRUE(ventana->guardarArchivo(ejemplo.archivo.string()));
    ventana->cerrarAuditoria();
    ejemplo.app.abrir(ejemplo.archivo.string());
    ejemplo.abrirAuditoria();
    caldera = ejemplo.instalacion(kCaldera);
    EXPECT_EQ(caldera->getTexto("descripcion"), "Caldera atmosférica de 70 kW");
    EXPECT_EQ(caldera->getEntero("anno"), 1998);
    EXPECT_DOUBLE_EQ(caldera->getDecimal("factorAjuste"), 0.99);
}

// A failure inside the refresh (here: no plug-in menu up the chain) is logged and shown; the handler returns
// normally, after the export and the section key that come before the menu is looked for.
TEST(RefrescoDesdeElAnfitrion, UnFalloSeRegistraYNoSaleDelManejador) {
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    const soporte::RegistroCapturado capturado;
    wxFrame* marco = pruebaSecciones::crearMarco();
    auto* hoja = new HojaClima(marco, -1, wxPoint(0, 0), wxSize(1000, 700), wxTAB_TRAVERSAL, "hojaClima");
    soporte::pulsarBoton(hoja->vistaDetalle->actualizarButton);
    const std::vector<std::string> registro = capturado.mensajes(anfitrion::Nivel::error, true);
    ASSERT_EQ(registro.size(), 1u);
    EXPECT_EQ(registro[0].rfind("No se ha podido actualizar el listado de instalaciones.", 0), 0u);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto,
              "No se ha podido actualizar el listado de instalaciones.\nNo se ha encontrado el menú del complemento.");
    EXPECT_EQ(vg.panelSeleccionado, std::optional<std::string>("instalacionesTermicas"));
    EXPECT_EQ(ejemplo.app.llamadasActualizarInformacionExtra, 1);
    marco->Destroy();
    soporte::procesarEventos();
}

}  // namespace

namespace {

// The display's events handled for `ms` milliseconds, as the main loop would while the user waits: the
// toolkit's frames (its layouts, drawings and eased changes) come in that time.
void dejarPasar(int ms) {
    for (wxStopWatch reloj; reloj.Time() < ms;) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

}  // namespace

// A click in the tree on a lighting installation whose lighting choice is enabled where the shown one had it
// disabled (and back) draws the bar beside the form once at most: the toolkit does not ease the choice's new
// look over many frames, each of which laid out and drew the whole window again.
TEST(SeleccionEnElAnfitrion, ActivarUnControlNoRedibujaLaVentanaEnCadaFotograma) {
    pruebaSecciones::EjemploAbierto ejemplo;
    soporte::AvisosCapturados avisos;
    pruebaSecciones::VentanaAnfitrion ventana(ejemplo, {"Tarvo.arranque", "Tarvo.paneles.hojaClima"});
    ventana->SetSize(1280, 900);
    ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
    ASSERT_EQ(ventana->menu().ultimoError(), "");
    HojaClima* hoja = ventana.pagina<HojaClima>();
    ASSERT_NE(hoja, nullptr);
    ventana->notebook()->SetSelection(ventana->notebook()->FindPage(hoja));
    auto* arbol = hoja->arbolInstalacionesTermicas;
    auto* eleccion = hoja->vistaDetalle->iluminacionChoice;
    int dibujos = 0;
    hoja->barraAcciones->Bind(wxEVT_PAINT, [&](wxPaintEvent& e) {
        ++dibujos;
        e.Skip();
    });
    auto clic = [&](const char* nombre) {
        const wxTreeItemId item = hijoConTexto(arbol, nombre);
        ASSERT_TRUE(item.IsOk()) << nombre;
        arbol->EnsureVisible(item);
        dejarPasar(300);
        wxRect lugar;
        ASSERT_TRUE(arbol->GetBoundingRect(item, lugar, true)) << nombre;
        ASSERT_NO_FATAL_FAILURE(soporte::clicEnPantalla(arbol, wxPoint(lugar.x + 4, lugar.y + lugar.height / 2)));
        ASSERT_EQ(arbol->GetSelection(), item) << nombre;
    };
    const char* kPortal = "Alumbrado del portal y escaleras";  // lighting, known: the choice is enabled
    const char* kTrasteros = "Alumbrado de los trasteros";     // lighting, estimated: the choice is disabled
    ASSERT_NO_FATAL_FAILURE(clic(kPortal));
    dejarPasar(600);
    ASSERT_TRUE(eleccion->IsShown() && eleccion->IsEnabled());
    for (const char* nombre : {kTrasteros, kPortal}) {
        SCOPED_TRACE(nombre);
        dibujos = 0;
        ASSERT_NO_FATAL_FAILURE(clic(nombre));
        dejarPasar(600);
        EXPECT_EQ(eleccion->IsEnabled(), nombre == kPortal);
        EXPECT_LE(dibujos, 1);
    }
    for (const auto& a : avisos.vistos()) ADD_FAILURE() << a.titulo << ": " << a.texto;
}
