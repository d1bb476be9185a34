// Every caption of the ten pages readable in the forms' own font: the example project opened through the
// stand-in host's real window and plug-in menu, every page walked with each of its records selected, and on
// each record every check box ticked, every entry of every choice chosen and every radio button pressed,
// one at a time. In each state every shown caption, button, check box and radio button must hold its text
// in its own font, every choice its selected text, and no two shown sibling controls may print over each
// other. Built twice: in Spanish and, with IDIOMA_PRUEBA_CATALAN, in Catalan with the shipped catalogue.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/control.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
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

#ifdef IDIOMA_PRUEBA_CATALAN
#define IDIOMA_PRUEBA "ca"
#else
#define IDIOMA_PRUEBA "es"
#endif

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
        // The shipped catalogues in place of the empty ones of the test installation.
        const fs::path instalacion = fs::path(anfitrion::facilidades().directorio) / "Plugins_Tarvo" / "Tarvo";
        for (const char* lengua : {"es", "ca"}) {
            const fs::path desde = fs::path(TARVO_BUILD) / "instalacion" / "Plugins_Tarvo" / "Tarvo" / "Locale" /
                                   lengua / "LC_MESSAGES" / "Plugins_Tarvo.Tarvo.mo";
            ASSERT_TRUE(fs::exists(desde)) << desde;
            fs::copy_file(desde, instalacion / "Locale" / lengua / "LC_MESSAGES" / "Plugins_Tarvo.Tarvo.mo",
                          fs::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(fs::exists(fs::path(letra::kCarpetaLetras) / "tahoma.ttf"))
            << "the forms' font is missing: install the Debian package fonts-wine";
        ASSERT_TRUE(letra::registrarLetras());
        wxInitAllImageHandlers();
        carpeta = soporte::carpetaNueva("tarvo-maquetacion-");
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
        std::error_code ignorado;
        fs::remove_all(carpeta, ignorado);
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
            if (!cuenta(w)) {
                if (!dynamic_cast<wxStaticBox*>(w)) revisarHijos(w, donde);
                continue;
            }
            const std::string falta = faltaSitio(w);
            if (!falta.empty()) anotar(enUnaLinea(w->GetName()), donde, nombre(w) + ": " + falta);
            vistos.push_back(w);
            paginasMedidas.insert(paginaActual);
        }
        for (std::size_t i = 0; i < vistos.size(); ++i)
            for (std::size_t j = i + 1; j < vistos.size(); ++j)
                if (tinta(vistos[i]).Intersects(tinta(vistos[j])))
                    anotar(enUnaLinea(vistos[i]->GetName()) + " / " + enUnaLinea(vistos[j]->GetName()), donde,
                           nombre(vistos[i]) + " overlaps " + nombre(vistos[j]));
    }
    // One fault per page and control (or pair of controls), reported with the first state that shows it.
    void anotar(const std::string& control, const std::string& donde, const std::string& que) {
        const std::string clave = paginaActual + ": " + control + (que.find(" overlaps ") == std::string::npos ? "" : " overlap");
        fallos.emplace(clave, donde + ": " + que);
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
        for (wxChoice* lista : mostrados<wxChoice>(pagina)) {
            const int antes = lista->GetSelection();
            for (unsigned n = 0; n < lista->GetCount(); ++n) {
                if (!lista->IsShownOnScreen()) break;
                soporte::elegirEnLista(lista, static_cast<int>(n));
                revisar(pagina, donde + ", " + utf8(lista->GetName()) + " = " + utf8(lista->GetString(n)));
            }
            if (lista->IsShownOnScreen() && antes != wxNOT_FOUND) soporte::elegirEnLista(lista, antes);
        }
        for (wxRadioButton* boton : mostrados<wxRadioButton>(pagina)) {
            boton->SetValue(true);
            enviar(boton, wxEVT_RADIOBUTTON, 1);
            revisar(pagina, donde + ", " + utf8(boton->GetName()));
        }
    }

    void recorrerArbol(wxWindow* pagina, wxTreeCtrl* arbol, const wxTreeItemId& item, const std::string& titulo) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId h = arbol->GetFirstChild(item, cookie); h.IsOk(); h = arbol->GetNextChild(item, cookie)) {
            const std::string texto = utf8(arbol->GetItemText(h));
            soporte::seleccionarElemento(arbol, h);
            recorrerEstados(pagina, titulo + " / " + texto);
            recorrerArbol(pagina, arbol, h, titulo);
        }
    }

    vadro::Aplicacion app;
    vadro::CargadorModulos cargador{vadro::carpetaModulosPorDefecto()};
    vadro::VentanaPrincipalVadro* ventana = nullptr;
    fs::path carpeta;
    std::string paginaActual;
    std::set<std::string> paginasMedidas;
    std::map<std::string, std::string> fallos;
};

TEST_F(Maquetacion, CadaRotuloCabeEnSuLetraYNadaSeSolapa) {
    soporte::AvisosCapturados avisos;
    wxNotebook* cuaderno = ventana->notebook();
    ASSERT_EQ(cuaderno->GetPageCount(), 11u) << "the host page and the ten plug-in pages";
    for (std::size_t i = 1; i < cuaderno->GetPageCount(); ++i) {
        cuaderno->SetSelection(i);
        wxWindow* pagina = cuaderno->GetPage(i);
        const std::string titulo = utf8(cuaderno->GetPageText(i));
        paginaActual = titulo;
        soporte::procesarEventos();
        std::vector<wxTreeCtrl*> arboles;
        recoger(pagina, arboles);
        recorrerEstados(pagina, titulo);
        if (!arboles.empty()) recorrerArbol(pagina, arboles.front(), arboles.front()->GetRootItem(), titulo);
        EXPECT_TRUE(paginasMedidas.count(titulo)) << titulo << ": no control measured";
    }
    for (const auto& [clave, fallo] : fallos) ADD_FAILURE() << fallo;
    std::cout << fallos.size() << " layout faults\n";
}

}  // namespace
