// Every caption of the ten pages readable in the forms' own font: the example project opened through the
// stand-in host's real window and plug-in menu, an other equipment added through its page (so that the measures
// offer that type and its categories), every page walked with each of its records selected, and on
// each record every check box ticked, every entry of every choice chosen and every radio button pressed,
// one at a time. In each state every shown caption, button, check box and radio button must hold its text
// in its own font, every choice its selected text, and no two shown sibling controls may print over each
// other. Every choice reached, also those shown only after another choice's entry, must be wide enough
// for its widest entry; every tree item must be drawn in the forms' font (bold items in its bold), and an
// item longer than its tree must tell its whole text in a tooltip; in every grid the selected cells must
// be readable (a contrast of at least 4.5:1, with and without the focus) and every column heading must fit
// its column. Built twice: in Spanish and, with IDIOMA_PRUEBA_CATALAN, in Catalan with the shipped catalogue.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/letraFormularios.h"
#include "Tarvo/estadoComun.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/cargador.h"
#include "plataforma/vadro/menuTarvo.h"
#include "plataforma/vadro/ventanaPrincipal.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"

namespace {

namespace fs = std::filesystem;
namespace letra = Tarvo::controlesBase::letraFormularios;

std::string utf8(const wxString& s) { return std::string(s.utf8_str()); }

// The text a control shows: its label without mnemonics.
wxString rotuloDe(wxWindow* w) { return wxControl::RemoveMnemonics(w->GetLabel()); }

wxSize texto(wxWindow* control, const wxString& t) { return letra::tamanoTexto(control, t); }

// What the toolkit asks for a check box or radio button with this label in this font: a fresh one, measured.
template <class Casilla>
wxSize tamanoCasilla(wxWindow* control) {
    wxFrame ventana(nullptr, wxID_ANY, wxString());
    auto* panel = new wxPanel(&ventana);
    panel->SetFont(control->GetFont());
    auto* c = new Casilla(panel, wxID_ANY, control->GetLabel());
    c->InvalidateBestSize();
    const wxSize tam = c->GetBestSize();
    ventana.DestroyChildren();
    return tam;
}

// The width the toolkit asks for a choice in this font that holds only `entrada`, measured once per font
// and text.
int anchoLista(wxChoice* lista, const wxString& entrada) {
    static std::map<std::string, int> medidos;
    const std::string clave = utf8(lista->GetFont().GetNativeFontInfoDesc() + "|" + entrada);
    if (auto it = medidos.find(clave); it != medidos.end()) return it->second;
    wxFrame ventana(nullptr, wxID_ANY, wxString());
    auto* panel = new wxPanel(&ventana);
    panel->SetFont(lista->GetFont());
    auto* c = new wxChoice(panel, wxID_ANY);
    c->Append(entrada);
    c->SetSelection(0);
    c->InvalidateBestSize();
    const int ancho = c->GetBestSize().x;
    ventana.DestroyChildren();
    return medidos[clave] = ancho;
}

// The relative luminance of a colour and the contrast of two colours, as the WCAG define them.
double luminancia(const wxColour& c) {
    auto lineal = [](unsigned char v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineal(c.Red()) + 0.7152 * lineal(c.Green()) + 0.0722 * lineal(c.Blue());
}
double contraste(const wxColour& a, const wxColour& b) {
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
std::string hex(const wxColour& c) { return utf8(c.GetAsString(wxC2S_HTML_SYNTAX)); }

// Where a control's text prints: a caption's text from its alignment, any other control its whole box.
wxRect tinta(wxWindow* control) {
    const wxRect caja = control->GetRect();
    auto* rotulo = dynamic_cast<wxStaticText*>(control);
    if (!rotulo) return caja;
    const wxSize t = texto(rotulo, rotulo->GetLabelText());
    int x = caja.x;
    if (rotulo->HasFlag(wxALIGN_RIGHT)) x = caja.GetRight() + 1 - t.x;
    else if (rotulo->HasFlag(wxALIGN_CENTRE_HORIZONTAL)) x = caja.x + (caja.width - t.x) / 2;
    return wxRect(wxPoint(x, caja.y), wxSize(std::min(t.x, caja.width), std::min(t.y, caja.height)));
}

bool cuenta(wxWindow* w) {
    return dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxButton*>(w) || dynamic_cast<wxCheckBox*>(w) ||
           dynamic_cast<wxRadioButton*>(w) || dynamic_cast<wxChoice*>(w) || dynamic_cast<wxTextCtrl*>(w);
}

std::string enUnaLinea(wxString t) {
    t.Replace("\n", " ");
    return utf8(t);
}

// A control's window name and the text it shows (a choice: its selected entry).
std::string nombre(wxWindow* w) {
    auto* lista = dynamic_cast<wxChoice*>(w);
    return enUnaLinea(w->GetName()) + " \"" + enUnaLinea(lista ? lista->GetStringSelection() : rotuloDe(w)) + "\"";
}

std::string medidas(const wxSize& necesita, const wxSize& tiene) {
    return std::to_string(necesita.x) + "x" + std::to_string(necesita.y) + " > " + std::to_string(tiene.x) + "x" +
           std::to_string(tiene.y);
}

// What is wrong with one control's size, or nothing.
std::string faltaSitio(wxWindow* w) {
    const wxSize tiene = w->GetSize();
    wxSize necesita;
    if (auto* c = dynamic_cast<wxChoice*>(w)) {
        const int alto = letra::altoLista(c->GetFont());
        return tiene.y < alto ? "choice lower than its text: " + std::to_string(alto) + " > " + std::to_string(tiene.y)
                              : std::string();
    }
    if (dynamic_cast<wxStaticText*>(w) || dynamic_cast<wxButton*>(w)) {
        necesita = texto(w, rotuloDe(w));
    } else if (dynamic_cast<wxCheckBox*>(w)) {
        necesita = wxSize(tamanoCasilla<wxCheckBox>(w).x, texto(w, rotuloDe(w)).y);
    } else if (dynamic_cast<wxRadioButton*>(w)) {
        necesita = wxSize(tamanoCasilla<wxRadioButton>(w).x, std::max(texto(w, rotuloDe(w)).y, letra::altoIndicador()));
    } else {
        return {};
    }
    if (necesita.x <= tiene.x && necesita.y <= tiene.y) return {};
    return "text does not fit: " + medidas(necesita, tiene);
}

class Maquetacion : public testing::Test {
protected:
    void SetUp() override {
        soporte::instalacionPrueba(IDIOMA_PRUEBA);
        anfitrion::facilidades().registroEnStderr = false;
        ASSERT_TRUE(soporte::catalogosReales());
        ASSERT_TRUE(fs::exists(fs::path(letra::kCarpetaLetras) / "tahoma.ttf"))
            << "the forms' font is missing: install the Debian package fonts-wine";
        ASSERT_TRUE(letra::registrarLetras());
        wxInitAllImageHandlers();
        fs::copy_file(fs::path(TARVO_FUENTES) / "ejemplos" / "almendros12.vadro", carpeta / "almendros12.vadro",
                      fs::copy_options::overwrite_existing);
        app.instalarComoGlobal();
        app.abrir((carpeta / "almendros12.vadro").string());
        ventana = new vadro::VentanaPrincipalVadro(app, cargador);
        ventana->SetSize(wxSize(1100, 900));
        ventana->Show();
        ventana->menu().OnMenuClickAbrirAuditoria(nullptr);
        ASSERT_EQ(ventana->menu().ultimoError(), "");
        soporte::procesarEventos();
    }
    void TearDown() override {
        ventana->cerrarAuditoria();
        ventana->Destroy();
        soporte::procesarEventos();
        Tarvo::estadoComun::vg.proyecto.reset();
        anfitrion::establecerAplicacion(nullptr);
    }

    // Records what is wrong in the page as it stands now.
    void revisar(wxWindow* pagina, const std::string& donde) {
        soporte::procesarEventos();
        revisarHijos(pagina, donde);
    }
    void revisarHijos(wxWindow* padre, const std::string& donde) {
        std::vector<wxWindow*> vistos;
        for (wxWindow* w : padre->GetChildren()) {
            if (!w->IsShown()) continue;
            if (auto* rejilla = dynamic_cast<wxGrid*>(w)) revisarRejilla(rejilla, donde);
            if (!cuenta(w)) {
                if (!dynamic_cast<wxStaticBox*>(w)) revisarHijos(w, donde);
                continue;
            }
            const std::string falta = faltaSitio(w);
            if (!falta.empty()) anotar("caption", enUnaLinea(w->GetName()), donde, nombre(w) + ": " + falta);
            if (auto* lista = dynamic_cast<wxChoice*>(w)) revisarLista(lista, donde);
            vistos.push_back(w);
            paginasMedidas.insert(paginaActual);
        }
        for (std::size_t i = 0; i < vistos.size(); ++i)
            for (std::size_t j = i + 1; j < vistos.size(); ++j)
                if (tinta(vistos[i]).Intersects(tinta(vistos[j])))
                    anotar("overlap", enUnaLinea(vistos[i]->GetName()) + " / " + enUnaLinea(vistos[j]->GetName()),
                           donde, nombre(vistos[i]) + " overlaps " + nombre(vistos[j]));
    }
    // A shown choice must be as wide as the toolkit asks for its widest entry.
    void revisarLista(wxChoice* lista, const std::string& donde) {
        if (lista->GetCount() == 0) return;
        listasMedidas.insert(paginaActual + ": " + utf8(lista->GetName()));
        wxString ancha;
        int maximo = -1;
        for (unsigned n = 0; n < lista->GetCount(); ++n) {
            const int ancho = texto(lista, lista->GetString(n)).x;
            if (ancho > maximo) maximo = ancho, ancha = lista->GetString(n);
        }
        const int necesita = anchoLista(lista, ancha);
        if (necesita > lista->GetSize().x)
            anotar("choice", enUnaLinea(lista->GetName()), donde,
                   utf8(lista->GetName()) + " cuts its entry \"" + enUnaLinea(ancha) + "\": " +
                       std::to_string(necesita) + " > " + std::to_string(lista->GetSize().x));
    }
    // A shown grid: its selected cells readable with and without the focus, each heading within its column.
    void revisarRejilla(wxGrid* rejilla, const std::string& donde) {
        const std::string nombreRejilla = enUnaLinea(rejilla->GetName());
        const wxColour texto = rejilla->GetSelectionForeground();
        // Without the focus, the grid paints its selected cells in the theme's button shadow.
        const std::pair<const char*, wxColour> fondos[] = {
            {"with the focus", rejilla->GetSelectionBackground()},
            {"without the focus", wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)}};
        for (const auto& [cuando, fondo] : fondos) {
            const double c = contraste(texto, fondo);
            if (c < 4.5)
                anotar("contrast", nombreRejilla + " " + cuando, donde,
                       nombreRejilla + ": selected cells " + cuando + " " + hex(texto) + " on " + hex(fondo) +
                           ", contrast " + std::to_string(c).substr(0, 4) + ":1");
        }
        wxClientDC dc(rejilla);
        dc.SetFont(rejilla->GetLabelFont());
        for (int c = 0; c < rejilla->GetNumberCols(); ++c) {
            // The grid draws a heading in its label cell less two pixels on every side.
            const wxSize necesita = dc.GetMultiLineTextExtent(rejilla->GetColLabelValue(c)) + wxSize(4, 4);
            const wxSize tiene(rejilla->GetColSize(c), rejilla->GetColLabelSize());
            if (necesita.x > tiene.x || necesita.y > tiene.y)
                anotar("heading", nombreRejilla + " " + std::to_string(c), donde,
                       nombreRejilla + " heading \"" + enUnaLinea(rejilla->GetColLabelValue(c)) +
                           "\" does not fit: " + medidas(necesita, tiene));
        }
    }
    // A tree item drawn in the forms' font (its bold when the item is bold); one wider than the tree's
    // window tells its whole text in the tooltip the tree shows while the pointer is over it.
    // True when the item reaches past the tree's edge.
    bool revisarElemento(wxTreeCtrl* arbol, const wxTreeItemId& item, const std::string& donde) {
        wxRect caja;
        if (!arbol->GetBoundingRect(item, caja, true)) return false;
        arbolesMedidos.insert(paginaActual);
        const wxString rotulo = arbol->GetItemText(item);
        const std::string quien = "tree item \"" + enUnaLinea(rotulo) + "\"";
        const wxFont forma = arbol->IsBold(item) ? letra::letraFormularios().Bold() : letra::letraFormularios();
        wxClientDC dc(arbol);
        dc.SetFont(forma);
        const int ancho = dc.GetTextExtent(rotulo).x;
        // The tree's item box is its text and a margin of a few pixels.
        if (caja.width < ancho || caja.width > ancho + 6)
            anotar("tree", quien, donde,
                   quien + " not drawn in the forms' font: " + std::to_string(caja.width) + " pixels wide for " +
                       std::to_string(ancho));
        if (caja.GetRight() < arbol->GetClientSize().x) return false;
        wxMouseEvent encima(wxEVT_MOTION);
        encima.SetPosition(wxPoint(caja.x + 4, caja.y + caja.height / 2));
        encima.SetEventObject(arbol);
        arbol->ProcessWindowEvent(encima);
        if (arbol->GetToolTipText() != rotulo)
            anotar("tree", quien + " cut", donde,
                   quien + " cut at the tree's edge (" + std::to_string(caja.GetRight()) + " > " +
                       std::to_string(arbol->GetClientSize().x - 1) + ") and its tooltip is \"" +
                       enUnaLinea(arbol->GetToolTipText()) + "\"");
        return true;
    }
    // One fault per kind, page and control (or pair of controls), reported with the first state that shows it.
    void anotar(const std::string& tipo, const std::string& control, const std::string& donde, const std::string& que) {
        if (fallos.emplace(tipo + " " + paginaActual + ": " + control, donde + ": " + que).second) ++porTipo[tipo];
    }

    template <class T>
    static void recoger(wxWindow* w, std::vector<T*>& r) {
        for (wxWindow* h : w->GetChildren()) {
            if (auto* t = dynamic_cast<T*>(h)) r.push_back(t);
            recoger(h, r);
        }
    }
    template <class T>
    static std::vector<T*> mostrados(wxWindow* pagina) {
        std::vector<T*> todos, r;
        recoger(pagina, todos);
        for (T* t : todos)
            if (t->IsShownOnScreen()) r.push_back(t);
        return r;
    }

    static void enviar(wxWindow* control, wxEventType tipo, int valor) {
        wxCommandEvent evento(tipo, control->GetId());
        evento.SetEventObject(control);
        evento.SetInt(valor);
        control->ProcessWindowEvent(evento);
    }

    // The states of the record shown now: each check box flipped, each entry of each choice, each radio button.
    void recorrerEstados(wxWindow* pagina, const std::string& donde) {
        revisar(pagina, donde);
        for (wxCheckBox* casilla : mostrados<wxCheckBox>(pagina)) {
            for (int vez = 0; vez < 2; ++vez) {
                casilla->SetValue(!casilla->GetValue());
                enviar(casilla, wxEVT_CHECKBOX, casilla->GetValue());
                if (vez == 0) revisar(pagina, donde + ", " + utf8(casilla->GetName()) + " flipped");
            }
        }
        std::set<wxChoice*> hechas;
        recorrerListas(pagina, donde, hechas, 0);
        for (wxRadioButton* boton : mostrados<wxRadioButton>(pagina)) {
            boton->SetValue(true);
            enviar(boton, wxEVT_RADIOBUTTON, 1);
            revisar(pagina, donde + ", " + utf8(boton->GetName()));
        }
    }
    // Each entry of each shown choice not walked yet; the choices an entry shows are walked in that state.
    void recorrerListas(wxWindow* pagina, const std::string& donde, std::set<wxChoice*>& hechas, int nivel) {
        std::vector<wxChoice*> nuevas;
        for (wxChoice* lista : mostrados<wxChoice>(pagina))
            if (hechas.insert(lista).second) nuevas.push_back(lista);
        for (wxChoice* lista : nuevas) {
            const int antes = lista->GetSelection();
            for (unsigned n = 0; n < lista->GetCount(); ++n) {
                if (!lista->IsShownOnScreen()) break;
                soporte::elegirEnLista(lista, static_cast<int>(n));
                const std::string aqui = donde + ", " + utf8(lista->GetName()) + " = " + utf8(lista->GetString(n));
                revisar(pagina, aqui);
                if (nivel < 3) {
                    std::set<wxChoice*> dentro = hechas;
                    recorrerListas(pagina, aqui, dentro, nivel + 1);
                }
            }
            if (lista->IsShownOnScreen() && antes != wxNOT_FOUND) soporte::elegirEnLista(lista, antes);
        }
    }

    void recorrerArbol(wxWindow* pagina, wxTreeCtrl* arbol, const wxTreeItemId& item, const std::string& titulo) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId h = arbol->GetFirstChild(item, cookie); h.IsOk(); h = arbol->GetNextChild(item, cookie)) {
            const std::string texto = utf8(arbol->GetItemText(h));
            soporte::seleccionarElemento(arbol, h);
            soporte::procesarEventos();
            revisarElemento(arbol, h, titulo);
            recorrerEstados(pagina, titulo + " / " + texto);
            recorrerArbol(pagina, arbol, h, titulo);
        }
    }

    soporte::CarpetaTemporal temporal{"tarvo-maquetacion-"};
    const fs::path carpeta = temporal.ruta();
    vadro::Aplicacion app;
    vadro::CargadorModulos cargador{vadro::carpetaModulosPorDefecto()};
    vadro::VentanaPrincipalVadro* ventana = nullptr;
    std::string paginaActual;
    std::set<std::string> paginasMedidas, arbolesMedidos, listasTodas, listasMedidas;
    std::map<std::string, std::string> fallos;
    std::map<std::string, int> porTipo;
};

TEST_F(Maquetacion, CadaRotuloCabeEnSuLetraYNadaSeSolapa) {
    soporte::AvisosCapturados avisos;
    wxNotebook* cuaderno = ventana->notebook();
    ASSERT_EQ(cuaderno->GetPageCount(), 11u) << "the host page and the ten plug-in pages";
    // The example project has no other equipment: one is added through its page, so that the measures offer
    // the type "Otros equipos" and its three category choices show.
    wxWindow* aparatos = nullptr;
    for (std::size_t i = 1; i < cuaderno->GetPageCount(); ++i)
        if (wxWindow::FindWindowByName("arbolOtrosEquipos", cuaderno->GetPage(i))) aparatos = cuaderno->GetPage(i);
    ASSERT_NE(aparatos, nullptr) << "no page of other equipment";
    cuaderno->SetSelection(static_cast<std::size_t>(cuaderno->FindPage(aparatos)));
    soporte::procesarEventos();
    auto campo = [aparatos](const char* nombre) {
        wxWindow* w = wxWindow::FindWindowByName(nombre, aparatos);
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    };
    const std::pair<const char*, const char*> escritos[] = {{"nombre", "Ascensor"},
                                                            {"descripcion", "Motor de 7,5 kW"},
                                                            {"consumoTotal", "2100"},
                                                            {"consumoUnitario", "2100"},
                                                            {"unidades", "1"}};
    for (const auto& [nombre, valor] : escritos) {
        auto* c = dynamic_cast<wxTextCtrl*>(campo(nombre));
        ASSERT_NE(c, nullptr) << nombre;
        c->SetValue(valor);
    }
    auto* categoriaEquipo = dynamic_cast<wxChoice*>(campo("categoriaChoice"));
    auto* energiaEquipo = dynamic_cast<wxChoice*>(campo("tipoEnergiaChoice"));
    auto* anadirEquipo = dynamic_cast<wxButton*>(campo("anadirBoton"));
    ASSERT_TRUE(categoriaEquipo && energiaEquipo && anadirEquipo);
    soporte::elegirEnLista(categoriaEquipo, 1);
    soporte::elegirEnLista(energiaEquipo, 3);
    soporte::pulsarBoton(anadirEquipo);
    soporte::procesarEventos();
    ASSERT_TRUE(avisos.vistos().empty()) << avisos.vistos().front().texto;
    auto* arbolEquipos = dynamic_cast<wxTreeCtrl*>(campo("arbolOtrosEquipos"));
    ASSERT_NE(arbolEquipos, nullptr);
    std::vector<std::string> equipos;
    std::function<void(const wxTreeItemId&)> leer = [&](const wxTreeItemId& item) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId h = arbolEquipos->GetFirstChild(item, cookie); h.IsOk();
             h = arbolEquipos->GetNextChild(item, cookie)) {
            equipos.push_back(utf8(arbolEquipos->GetItemText(h)));
            leer(h);
        }
    };
    leer(arbolEquipos->GetRootItem());
    ASSERT_EQ(std::count(equipos.begin(), equipos.end(), "Ascensor"), 1) << "the equipment added is not in its tree";
    // A measure looked at and then a new one started from the measures tree's root, as the auditor does:
    // the new one is offered the type of the equipment just added.
    wxTreeCtrl* arbolMedidas = nullptr;
    for (std::size_t i = 1; i < cuaderno->GetPageCount() && !arbolMedidas; ++i)
        arbolMedidas = dynamic_cast<wxTreeCtrl*>(wxWindow::FindWindowByName("arbolMedidasMejora", cuaderno->GetPage(i)));
    ASSERT_NE(arbolMedidas, nullptr) << "no page of measures";
    wxTreeItemIdValue cookieMedidas;
    const wxTreeItemId primeraMedida = arbolMedidas->GetFirstChild(arbolMedidas->GetRootItem(), cookieMedidas);
    ASSERT_TRUE(primeraMedida.IsOk()) << "the example project has no measure";
    soporte::seleccionarElemento(arbolMedidas, primeraMedida);
    soporte::seleccionarElemento(arbolMedidas, arbolMedidas->GetRootItem());
    soporte::procesarEventos();
    for (std::size_t i = 1; i < cuaderno->GetPageCount(); ++i) {
        cuaderno->SetSelection(i);
        wxWindow* pagina = cuaderno->GetPage(i);
        const std::string titulo = utf8(cuaderno->GetPageText(i));
        paginaActual = titulo;
        soporte::procesarEventos();
        std::vector<wxTreeCtrl*> arboles;
        recoger(pagina, arboles);
        std::vector<wxChoice*> listas;
        recoger(pagina, listas);
        for (wxChoice* lista : listas) listasTodas.insert(titulo + ": " + utf8(lista->GetName()));
        recorrerEstados(pagina, titulo);
        if (!arboles.empty()) {
            ASSERT_EQ(arboles.front()->GetFont(), letra::letraFormularios()) << titulo;
            revisarElemento(arboles.front(), arboles.front()->GetRootItem(), titulo);
            recorrerArbol(pagina, arboles.front(), arboles.front()->GetRootItem(), titulo);
            EXPECT_TRUE(arbolesMedidos.count(titulo)) << titulo << ": no tree item measured";
            // A name longer than the tree, as an auditor may type it, on the tree's first item.
            wxTreeCtrl* arbol = arboles.front();
            wxTreeItemIdValue cookie;
            const wxTreeItemId primero = arbol->GetFirstChild(arbol->GetRootItem(), cookie);
            const wxTreeItemId largo = primero.IsOk() ? primero : arbol->GetRootItem();
            const wxString antes = arbol->GetItemText(largo);
            arbol->SetItemText(largo, antes + " " + antes + " " + antes + " " + antes);
            arbol->EnsureVisible(largo);
            soporte::procesarEventos();
            EXPECT_TRUE(revisarElemento(arbol, largo, titulo + ", a long name")) << titulo << ": the long name fits";
            arbol->SetItemText(largo, antes);
        }
        EXPECT_TRUE(paginasMedidas.count(titulo)) << titulo << ": no control measured";
    }
    std::vector<std::string> sinMedir;
    std::set_difference(listasTodas.begin(), listasTodas.end(), listasMedidas.begin(), listasMedidas.end(),
                        std::back_inserter(sinMedir));
    for (const std::string& lista : sinMedir) ADD_FAILURE() << lista << ": choice never shown with its entries";
    for (const auto& [clave, fallo] : fallos) ADD_FAILURE() << fallo;
    std::cout << listasMedidas.size() << " of " << listasTodas.size() << " choices measured\n";
    for (const char* tipo : {"caption", "overlap", "choice", "tree", "contrast", "heading"})
        std::cout << tipo << ": " << porTipo[tipo] << " faults\n";
}

// The host's menus, its page and the tabs of its stand-in pages, and the stand-in widgets' messages in a
// plug-in box, all in the interface's language.
TEST_F(Maquetacion, ElAnfitrionYSusControlesHablanElIdiomaDeLaInterfaz) {
    const bool ca = std::string(IDIOMA_PRUEBA) == "ca";
    wxMenuBar* barra = ventana->GetMenuBar();
    ASSERT_EQ(barra->GetMenuCount(), 3u);
    std::vector<std::string> menus, archivo;
    for (std::size_t i = 0; i < barra->GetMenuCount(); ++i) menus.push_back(utf8(barra->GetMenuLabelText(i)));
    for (wxMenuItem* item : barra->GetMenu(0)->GetMenuItems())
        if (!item->IsSeparator()) archivo.push_back(utf8(item->GetItemLabelText()));
    const std::vector<std::string> menusEsperados =
        ca ? std::vector<std::string>{"Fitxer", "Envolupant", "Complements"}
           : std::vector<std::string>{"Archivo", "Envolvente", "Complementos"};
    const std::vector<std::string> archivoEsperado =
        ca ? std::vector<std::string>{"Nou", "Obrir…", "Desar", "Desar com a…", "Tornar a carregar les dades de l'edifici",
                                      "Sortir"}
           : std::vector<std::string>{"Nuevo", "Abrir…", "Guardar", "Guardar como…", "Recargar datos del edificio",
                                      "Salir"};
    EXPECT_EQ(menus, menusEsperados);
    EXPECT_EQ(archivo, archivoEsperado);
    wxMenu* tarvo = barra->GetMenu(2)->GetMenuItems().front()->GetSubMenu();
    ASSERT_NE(tarvo, nullptr);
    EXPECT_EQ(utf8(tarvo->GetMenuItems().front()->GetItemLabelText()), ca ? "Obrir l'auditoria" : "Abrir auditoría");

    wxNotebook* cuaderno = ventana->notebook();
    std::set<std::string> pestanas;
    for (std::size_t i = 0; i < cuaderno->GetPageCount(); ++i) pestanas.insert(utf8(cuaderno->GetPageText(i)));
    for (const char* t : ca ? std::vector<const char*>{"Edifici", "CA - Consums energètics", "CA - Renovables",
                                                       "CA - Altres equips", "CA - Mobilitat"}
                            : std::vector<const char*>{"Edificio", "CA - Consumos energéticos", "CA - Renovables",
                                                       "CA - Otros equipos", "CA - Movilidad"})
        EXPECT_TRUE(pestanas.count(t)) << t;
    auto* edificio = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("resumenEdificio", ventana));
    ASSERT_NE(edificio, nullptr);
    EXPECT_EQ(utf8(edificio->GetValue()).rfind(ca ? "Edifici: " : "Edificio: ", 0), 0u) << utf8(edificio->GetValue());

    // An empty lighting form refused: the fields' own messages come from the stand-in widgets.
    const std::string iluminacion = ca ? "CA - Altra il·luminació" : "CA - Otra iluminación";
    wxWindow* pagina = nullptr;
    for (std::size_t i = 0; i < cuaderno->GetPageCount(); ++i)
        if (utf8(cuaderno->GetPageText(i)) == iluminacion) pagina = cuaderno->GetPage(i);
    ASSERT_NE(pagina, nullptr);
    auto* anadir = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("anadirBoton", pagina));
    auto* horas = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowByName("numeroHoras", pagina));
    auto* tipo = dynamic_cast<wxChoice*>(wxWindow::FindWindowByName("tipoChoice", pagina));
    ASSERT_TRUE(anadir && horas && tipo);
    cuaderno->SetSelection(static_cast<std::size_t>(cuaderno->FindPage(pagina)));
    horas->ChangeValue(wxString());
    tipo->SetSelection(wxNOT_FOUND);
    soporte::AvisosCapturados avisos;
    soporte::pulsarBoton(anadir);
    soporte::procesarEventos();
    ASSERT_EQ(avisos.vistos().size(), 1u);
    const std::string caja = avisos.vistos()[0].texto;
    for (const char* t : ca ? std::vector<const char*>{"numeroHoras: Introduïu un nombre", "tipoChoice: Seleccioneu un valor"}
                            : std::vector<const char*>{"numeroHoras: Introduzca un número", "tipoChoice: Seleccione un valor"})
        EXPECT_NE(caja.find(t), std::string::npos) << t << " in " << caja;

    // A damaged project refused: the box says what, where and what to do; the parser's text goes to the log.
    const std::string danado = (carpeta / "danado.vadro").string();
    std::ofstream(danado) << "{\"formato\": \"vadro-standin\",\n  \"version\" 1}";
    std::string registro;
    anfitrion::facilidades().sumidero = [&registro](anfitrion::Nivel, const std::string& m, const std::string& d) {
        registro += m + ": " + d + "\n";
    };
    EXPECT_FALSE(ventana->abrirArchivo(danado));
    anfitrion::facilidades().sumidero = nullptr;
    ASSERT_EQ(avisos.vistos().size(), 2u);
    EXPECT_EQ(avisos.vistos()[1].texto,
              ca ? "No s'ha pogut obrir el projecte.\nEl fitxer «" + danado + "» no es pot obrir: el seu text deixa de "
                   "ser JSON vàlid a la línia 2, columna 13 (falten els dos punts després del nom d'una dada). Comproveu "
                   "que és un projecte de VADRO3 i que no s'ha malmès; si en teniu una còpia anterior, obriu-la."
                 : "No se ha podido abrir el proyecto.\nEl archivo «" + danado + "» no se puede abrir: su texto deja de "
                   "ser JSON válido en la línea 2, columna 13 (faltan los dos puntos tras el nombre de un dato). Compruebe "
                   "que es un proyecto de VADRO3 y que no se ha dañado; si tiene una copia anterior, ábrala.");
    EXPECT_NE(registro.find("Missing a colon after a name of object member."), std::string::npos) << registro;
}

}  // namespace
