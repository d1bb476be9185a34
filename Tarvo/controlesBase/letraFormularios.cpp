#include "Tarvo/controlesBase/letraFormularios.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/settings.h>

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "Tarvo/tablasBase.h"
#include "plataforma/anfitrion/facilidades.h"

namespace Tarvo::controlesBase::letraFormularios {
namespace {

constexpr int kPuntos = 8;
// A size at which the text outgrows every minimum height of the theme, so what the toolkit adds around
// it shows.
constexpr int kPuntosGrandes = 30;

struct Registro {
    bool hallada = false;
    wxString cara;
};

wxString caraAjustes() {
    try {
        return wxString::FromUTF8(tablasBase::tipoLetra());
    } catch (const std::exception& e) {
        anfitrion::registro(anfitrion::Nivel::aviso, "No se puede leer el tipo de letra de los ajustes",
                            anfitrion::descripcionExcepcion(e));
        return wxString();
    }
}

const Registro& registro() {
    static const Registro r = [] {
        Registro hecho;
        hecho.cara = caraAjustes();
        hecho.hallada = !hecho.cara.empty() && registrarArchivos(kCarpetaLetras, hecho.cara);
        return hecho;
    }();
    return r;
}

// The height of a line of text in `letra`.
int altoLinea(const wxFont& letra) {
    wxMemoryDC dc;
    dc.SetFont(letra);
    return dc.GetTextExtent("Ag").y;
}

// A control of a panel of a window never shown, made in `letra`, measured by the toolkit and destroyed.
template <class Control, class Hacer>
wxSize tamanoNatural(const wxFont& letra, Hacer hacer) {
    wxFrame ventana(nullptr, wxID_ANY, wxString());
    auto* panel = new wxPanel(&ventana);
    panel->SetFont(letra);
    Control* control = hacer(panel);
    control->InvalidateBestSize();  // the size cached when it was made is that of the toolkit's font
    const wxSize tam = control->GetBestSize();
    ventana.DestroyChildren();
    return tam;
}

// The contrast of two colours from their relative luminances, as the WCAG figure it.
double contraste(const wxColour& a, const wxColour& b) {
    auto luminancia = [](const wxColour& c) {
        auto lineal = [](unsigned char v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lineal(c.Red()) + 0.7152 * lineal(c.Green()) + 0.0722 * lineal(c.Blue());
    };
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The face's files carry small bitmap copies of their letters, drawn for some pixel sizes: at 8 points they
// space the letters after "m" unevenly, and the bold copies at 10 and 12 points are as thin as the regular
// ones, while the bold file's outlines are those of the regular face. The face is drawn from its outlines
// here, its bold thickened by the text library; the advances, and so every width, stay those of the files.
bool dibujarDeContornos(const wxString& cara) {
    wxString familia = cara;
    familia.Replace("&", "&amp;");
    familia.Replace("<", "&lt;");
    familia.Replace(">", "&gt;");
    const wxString reglas =
        "<?xml version=\"1.0\"?><fontconfig>"
        "<match target=\"font\"><test name=\"family\"><string>" + familia + "</string></test>"
        "<edit name=\"embeddedbitmap\" mode=\"assign\"><bool>false</bool></edit></match>"
        "<match target=\"font\"><test name=\"family\"><string>" + familia + "</string></test>"
        "<test name=\"weight\" compare=\"more_eq\"><const>bold</const></test>"
        "<edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit></match>"
        "</fontconfig>";
    // The toolkit's font map, which AddPrivateFont gave the configuration that knows the files.
    PangoFontMap* mapa = pango_cairo_font_map_get_default();
    if (!mapa || !PANGO_IS_FC_FONT_MAP(mapa)) return false;
    PangoFcFontMap* mapaFc = PANGO_FC_FONT_MAP(mapa);
    FcConfig* config = pango_fc_font_map_get_config(mapaFc);
    const wxScopedCharBuffer texto = reglas.utf8_str();
    if (!config || !FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(texto.data()), FcFalse))
        return false;
    pango_fc_font_map_config_changed(mapaFc);
    return true;
}

}  // namespace

bool registrarArchivos(const std::string& carpeta, const wxString& cara) {
    const wxString base = wxString::FromUTF8(carpeta) + "/" + cara.Lower();
    for (const wxString& archivo : {base + ".ttf", base + "bd.ttf"}) {
        if (!wxFileName::FileExists(archivo) || !wxFont::AddPrivateFont(archivo)) {
            anfitrion::registro(anfitrion::Nivel::aviso,
                                "Tipo de letra de los formularios no disponible; se usa la letra de 8 puntos de su familia",
                                archivo.utf8_string());
            return false;
        }
    }
    if (!dibujarDeContornos(cara))
        anfitrion::registro(anfitrion::Nivel::aviso,
                            "No se pueden dar las reglas de dibujo del tipo de letra de los formularios",
                            cara.utf8_string());
    return true;
}

bool registrarLetras() { return registro().hallada; }

wxFont letraFormularios() {
    const Registro& r = registro();
    return wxFont(kPuntos, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  r.hallada ? r.cara : wxString());
}

void aplicarLetra(wxWindow* ventana) {
    if (ventana) ventana->SetFont(letraFormularios());
}

void aplicarLetraRejilla(wxGrid* rejilla) {
    const wxFont letra = letraFormularios();
    rejilla->SetFont(letra);
    rejilla->SetDefaultCellFont(letra);
    rejilla->SetLabelFont(letra.Bold());

    const wxColour conFoco = rejilla->GetSelectionBackground();
    const wxColour sinFoco = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    auto peor = [&](const wxColour& texto) { return std::min(contraste(texto, conFoco), contraste(texto, sinFoco)); };
    rejilla->SetSelectionForeground(peor(*wxBLACK) >= peor(*wxWHITE) ? *wxBLACK : *wxWHITE);
}

wxSize tamanoTexto(wxWindow* control, const wxString& texto) {
    wxClientDC dc(control);
    dc.SetFont(control->GetFont());
    return dc.GetMultiLineTextExtent(texto);
}

int altoLista(const wxFont& letra) {
    // The toolkit's frame around a choice's text: what a choice in a large font, where the text outgrows
    // the theme's minimum height, asks for beyond its line of text.
    static const int marco = [] {
        const wxFont grande(kPuntosGrandes, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
        const wxSize lista = tamanoNatural<wxChoice>(grande, [](wxWindow* panel) {
            auto* l = new wxChoice(panel, wxID_ANY);
            l->Append("Ag");
            l->SetSelection(0);
            return l;
        });
        return lista.y - altoLinea(grande);
    }();
    return altoLinea(letra) + marco;
}

int altoIndicador() {
    static const int alto =
        tamanoNatural<wxRadioButton>(wxFont(1, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL),
                                     [](wxWindow* panel) { return new wxRadioButton(panel, wxID_ANY, "A"); })
            .y;
    return alto;
}

}  // namespace Tarvo::controlesBase::letraFormularios
