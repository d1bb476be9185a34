// The sibling widgets the system's windows are built from: their checks and key-based choices, and the
// forms' font they are made in.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include "Tarvo/controlesBase/letraFormularios.h"
#include "plataforma/KitVentanas/dialogoBase.h"
#include "plataforma/KitVentanas/tablaEditable.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/lienzoBase.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "plataforma/piezasComunes/mandosAsistente.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"
#include "soporte/registro.h"

using namespace Tarvo::controlesBase;
using campoDecimal::ValorCampo;

namespace {

// Gives each test its own top-level frame to parent the widgets under test. Widgets built on the
// stack end with the test body, before TearDown, and a wxWindow's destructor takes it off its
// parent's list, so the frame does not delete them twice. Widgets made with new are left to the
// frame, which deletes its children.
class Widgets : public testing::Test {
protected:
    void SetUp() override { marco = new wxFrame(nullptr, wxID_ANY, "pruebas"); }
    void TearDown() override {
        // Destroy on a top-level window only queues the deletion. Processing events afterwards
        // lets it happen here, so a frame does not linger into the next test.
        marco->Destroy();
        soporte::procesarEventos();
    }
    wxFrame* marco = nullptr;
};

// Checks the required-field rule and that the label passed to the constructor comes back as the
// window name.
TEST_F(Widgets, CampoTextoEsObligatorioSalvoQueSePermitaVacio) {
    campoTexto::CampoTexto campo(marco, wxID_ANY, L"Descripción");
    EXPECT_EQ(campo.GetName(), L"Descripción");
    EXPECT_FALSE(campo.puedeSerVacio);
    EXPECT_EQ(campo.mensajeError, "Introduzca un valor");
    EXPECT_FALSE(campo.esCorrecto());
    soporte::escribirTexto(&campo, " ");
    EXPECT_TRUE(campo.esCorrecto());  // a blank is content
    campo.Clear();
    // The flag is a public field consulted when the check runs, so changing it on a live control
    // takes effect at once.
    campo.puedeSerVacio = true;
    EXPECT_TRUE(campo.esCorrecto());
}

// The value is a variant with three outcomes: std::monostate for blank text, a double for a
// number, and the text itself when it cannot be read as one.
TEST_F(Widgets, CampoDecimalConvierteSuTexto) {
    campoDecimal::CampoDecimal campo(marco, wxID_ANY, "Factor");
    EXPECT_EQ(campo.mensajeError, L"Introduzca un número");
    EXPECT_FALSE(campo.puedeSerVacio);
    // Either a point or a comma works as the decimal mark, but not both and not twice: "1,5" gives
    // 1.5, while "1.234,5" and "1,2,3" come back as text. Surrounding blanks are ignored, so "
    // 0,85 " gives 0.85, and "nan" stays text although common number parsers accept it.
    const struct {
        const char* texto;
        ValorCampo valor;
    } casos[] = {
        {"", std::monostate{}},      {"   ", std::monostate{}}, {"1.5", 1.5},        {" -2 ", -2.0},
        {"+3e2", 300.0},             {".5", 0.5},               {"1,5", 1.5},
        {" 0,85 ", 0.85},            {"1.234,5", std::string("1.234,5")}, {"1,2,3", std::string("1,2,3")},
        {"1.2.3", std::string("1.2.3")}, {"abc", std::string("abc")}, {"1e", std::string("1e")},
        {"+-5", std::string("+-5")}, {"nan", std::string("nan")},
    };
    for (const auto& c : casos) {
        soporte::escribirTexto(&campo, wxString::FromUTF8(c.texto));
        // Variant equality compares the held type first, so a number returned as the string "1.5"
        // would not pass for 1.5.
        EXPECT_EQ(campo.GetValue(), c.valor) << c.texto;
    }
}

// The field takes an exclusive lower limit of 0 and an inclusive upper limit of 10; the unset
// optional in between puts no limit.
TEST_F(Widgets, CampoDecimalAplicaSusLimites) {
    campoDecimal::CampoDecimal campo(marco, wxID_ANY, L"Año", wxDefaultPosition, wxDefaultSize, 0, "", false,
                                     "fuera de rango", {.mayorQ = 0.0, .mayorOIgualQ = {}, .menorOIgualQ = 10.0});
    // The edges show which limit is strict: "0" fails because 0 is not greater than 0, while "10"
    // passes because it may equal the maximum. Limits apply after conversion, so "0,85" is tested
    // as 0.85 and "10,5" as 10.5. Text that is no number fails too.
    const struct {
        const char* texto;
        bool correcto;
    } casos[] = {{"", false}, {"0", false}, {"0.001", true}, {"10", true}, {"10.5", false}, {"x", false}, {"0,85", true}, {"10,5", false}};
    for (const auto& c : casos) {
        soporte::escribirTexto(&campo, c.texto);
        EXPECT_EQ(campo.esCorrecto(), c.correcto) << c.texto;
    }
    // Once blanks are permitted, a cleared field passes without being measured against the limits,
    // which are still set.
    campo.puedeSerVacio = true;
    campo.Clear();
    EXPECT_TRUE(campo.esCorrecto());
    // Limits can be changed on a live field and hold together: 4 is above 0 and below 10, yet
    // fails the new minimum of 5.
    campo.mayorOIgualQ = 5.0;
    soporte::escribirTexto(&campo, "4");
    EXPECT_FALSE(campo.esCorrecto());
}

// Setting the same text again still sends wxEVT_TEXT, so a handler must not take the event as
// proof that the value changed.
TEST_F(Widgets, CampoDecimalEmiteTextoAunConElMismoValor) {
    campoDecimal::CampoDecimal campo(marco, wxID_ANY, "Coste");
    int eventos = 0;
    campo.Bind(wxEVT_TEXT, [&](wxCommandEvent&) { ++eventos; });
    campo.SetValue("7");
    campo.SetValue("7");
    EXPECT_EQ(eventos, 2);
}

// Entries are pairs of key and visible label. Despite their wx-like names, the string selection
// methods work on the key, while GetString still returns the label.
TEST_F(Widgets, SelectorListaEligeYDevuelvePorClave) {
    // Keys and labels differ on purpose here: a control that looked up "LED" among the labels
    // would find no exact match.
    const selectorLista::Opciones opciones = {{std::string(""), ""},
                                              {std::string("LED"), "LED Spot (puntual, bombilla)"},
                                              {std::string("Inducción"), L"Inducció"}};
    selectorLista::SelectorLista lista(marco, wxID_ANY, opciones, L"Tipo de iluminación");
    EXPECT_EQ(lista.GetStringSelection(), selectorLista::Clave(std::string("")));
    EXPECT_FALSE(lista.esCorrecto());
    EXPECT_EQ(lista.mensajeError, "Seleccione un valor");

    lista.SetStringSelection(std::string("LED"));
    EXPECT_EQ(lista.GetSelection(), 1);
    EXPECT_EQ(lista.GetString(1), "LED Spot (puntual, bombilla)");
    EXPECT_EQ(lista.GetStringSelection(), selectorLista::Clave(std::string("LED")));
    EXPECT_TRUE(lista.esCorrecto());

    lista.SetStringSelectionValue(std::string("Inducción"));
    EXPECT_EQ(lista.GetSelection(), 2);
    lista.SetStringSelection(std::string("no existe"));  // a miss clears: no stale value is stored
    EXPECT_EQ(lista.GetSelection(), wxNOT_FOUND);
    // With nothing selected the getter still returns a key, so a caller who must know whether an
    // entry is chosen has to ask GetSelection.
    EXPECT_EQ(lista.GetStringSelection(), selectorLista::Clave(std::string("")));

    // A bad index and an unknown key behave differently: index 7 in a list of three leaves entry 1
    // selected, whereas an unknown key drops the selection.
    lista.SetSelection(1);
    lista.SetSelection(7);  // out of range: nothing changes
    EXPECT_EQ(lista.GetSelection(), 1);
}

// Integer keys are not positions: key 0 belongs to the second entry, at index 1. The LL suffix
// gives the literals the key's integer type.
TEST_F(Widgets, SelectorListaConClavesEnterasYNuevasEntradas) {
    selectorLista::SelectorLista lista(marco, wxID_ANY, {{1LL, L"Sí"}, {0LL, "No"}}, L"Baterías");
    lista.SetStringSelection(0LL);
    EXPECT_EQ(lista.GetStringSelection(), selectorLista::Clave(0LL));
    int eventos = 0;
    lista.Bind(wxEVT_CHOICE, [&](wxCommandEvent&) { ++eventos; });
    lista.SetStringSelection(1LL);
    EXPECT_EQ(eventos, 0);  // a selection by program sends no event

    // SetItems replaces the entries, may switch from integer to string keys, and drops the earlier
    // selection. Duplicate keys are kept as separate entries, and the public choices list stays as
    // long as the control's own.
    lista.SetItems({{std::string("a"), "A"}, {std::string("a"), "A bis"}});
    EXPECT_EQ(lista.GetCount(), 2u);
    EXPECT_EQ(lista.choices.size(), 2u);
    EXPECT_EQ(lista.GetSelection(), wxNOT_FOUND);
    lista.SetStringSelection(std::string("a"));
    EXPECT_EQ(lista.GetSelection(), 0);  // the first entry with that key

    lista.SetItems({});
    lista.SetSelection(0);  // on an empty list: no-op, no assertion
    EXPECT_EQ(lista.GetSelection(), wxNOT_FOUND);
}

// The weight must switch both ways without touching the label.
TEST_F(Widgets, RotuloFijoCambiaDeGrosor) {
    rotuloFijo::RotuloFijo rotulo(marco, wxID_ANY, L"Año:");
    EXPECT_EQ(rotulo.GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    rotulo.SetFormatoTextoNormalNegrita();
    EXPECT_EQ(rotulo.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    rotulo.SetFormatoTextoNormal();
    EXPECT_EQ(rotulo.GetFont().GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(rotulo.GetLabel(), L"Año:");
}

// The plug-in's panels and dialogs are in the settings' face at 8 points, and so are the controls and grids
// made in them; a bold caption has room for its bold text at once, before the main loop runs again.
TEST_F(Widgets, PanelesYDialogosEnLaLetraDeLosFormulariosYNegritaMedida) {
    soporte::instalacionPrueba();
    // Fatal on purpose: without the registered face, wx would substitute another and the font
    // checks below would say nothing about the controls.
    ASSERT_TRUE(Tarvo::controlesBase::letraFormularios::registrarLetras()) << "install the Debian package fonts-wine";
    auto* panel = new lienzoBase::LienzoBase(marco, wxID_ANY);
    auto* dialogo = new KitVentanas::dialogoBase::DialogoBase(marco, wxID_ANY, "Aviso");
    // The list type is spelled out because the two pointers have different classes, from which a
    // braced list cannot deduce one element type.
    for (wxWindow* padre : std::initializer_list<wxWindow*>{panel, dialogo}) {
        // The button is given no font here, so the checks show what it gets from being made in
        // that parent.
        auto* boton = new wxButton(padre, wxID_ANY, "Aceptar");
        EXPECT_EQ(boton->GetFont().GetFaceName(), "Tahoma");
        EXPECT_EQ(boton->GetFont().GetPointSize(), 8);
    }
    dialogo->Destroy();
    // A grid picks its fonts before it inherits its parent's; its labels are the forms' font in bold.
    auto* rejilla = new KitVentanas::tablaEditable::MyGrid(panel, wxID_ANY);
    for (const wxFont& letra : {rejilla->GetDefaultCellFont(), rejilla->GetLabelFont()}) {
        EXPECT_EQ(letra.GetFaceName(), "Tahoma");
        EXPECT_EQ(letra.GetPointSize(), 8);
    }
    EXPECT_EQ(rejilla->GetLabelFont().GetWeight(), wxFONTWEIGHT_BOLD);

    auto* rotulo = new rotuloFijo::RotuloFijo(panel, wxID_ANY, wxString::FromUTF8("Código identificador del edificio"),
                                              wxPoint(15, 12), wxSize(102, 13));
    marco->Show();  // shown and drawn once, as a caption is when its field becomes required
    soporte::procesarEventos();
    // No events are processed between this call and the measurements, so the caption has to resize
    // within the call itself.
    rotulo->SetFormatoTextoNormalNegrita();
    wxClientDC dc(rotulo);
    // Measuring with the caption's current font gives the extent of the bold text, which the box
    // must reach in both directions.
    dc.SetFont(rotulo->GetFont());
    const wxSize negrita = dc.GetTextExtent(rotulo->GetLabel());
    EXPECT_GE(rotulo->GetSize().x, negrita.x);
    EXPECT_GE(rotulo->GetSize().y, negrita.y);
    // The caption grows from its top-left corner and must not shift.
    EXPECT_EQ(rotulo->GetPosition(), wxPoint(15, 12));
}

// The face's regular and bold files are both needed; a missing one is one log line, never an error.
TEST(LetraFormularios, SinSusArchivosSeRegistraUnAvisoYNoUnError) {
    namespace fs = std::filesystem;
    const soporte::CarpetaTemporal carpeta("tarvo-letras-");
    const fs::path& soloNormal = carpeta.ruta();
    // Builds a folder holding the regular file but not the bold one. The copy throws if the source
    // is absent, so this test also needs the face installed.
    fs::copy_file(fs::path(Tarvo::controlesBase::letraFormularios::kCarpetaLetras) / "tahoma.ttf",
                  soloNormal / "tahoma.ttf", fs::copy_options::overwrite_existing);
    // The last folder lacks both files, yet one line is expected, naming the regular file.
    const struct {
        std::string carpeta;
        const char* falta;  // the file the log line names; nullptr: registered
    } casos[] = {
        {Tarvo::controlesBase::letraFormularios::kCarpetaLetras, nullptr},
        {soloNormal.string(), "tahomabd.ttf"},
        {"/no/existe", "tahoma.ttf"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.carpeta);
        // Made anew for each case, so lines logged by one folder do not count towards the next.
        const soporte::RegistroCapturado capturado;
        bool hallada = false;
        // If the call throws, the assignment does not happen and hallada stays false.
        EXPECT_NO_THROW(hallada = Tarvo::controlesBase::letraFormularios::registrarArchivos(caso.carpeta, "Tahoma"));
        EXPECT_EQ(hallada, caso.falta == nullptr);
        for (const auto& linea : capturado.lineas) EXPECT_EQ(linea.nivel, anfitrion::Nivel::aviso);
        const std::vector<std::string> registro = capturado.mensajes(anfitrion::Nivel::aviso, true);
        if (caso.falta) {
            // Fatal because the next line reads registro[0], which would be out of bounds on an
            // empty log.
            ASSERT_EQ(registro.size(), 1u);
            // The leading slash ties the match to the start of a file name within a path.
            EXPECT_NE(registro[0].find(std::string("/") + caso.falta), std::string::npos) << registro[0];
        } else {
            EXPECT_TRUE(registro.empty());
        }
    }
}

// The ink of one column of `texto` drawn in black on white: how dark it is, column by column.
std::vector<long> tintaPorColumna(const wxFont& letra, const wxString& texto, int x = 2) {
    // Text running past 400 pixels would be clipped and its ink not counted, so this suits short
    // captions only.
    wxBitmap lienzo(400, 40, 24);
    {
        // The inner scope ends the DC before the conversion, since a bitmap should not be read
        // while still selected into one.
        wxMemoryDC dc(lienzo);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(letra);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(texto, x, 2);
    }
    const wxImage imagen = lienzo.ConvertToImage();
    std::vector<long> columnas(imagen.GetWidth(), 0);
    // The red channel stands for darkness: a white pixel adds 0 and a black one 255, so an
    // untouched column sums to 0.
    for (int cx = 0; cx < imagen.GetWidth(); ++cx)
        for (int cy = 0; cy < imagen.GetHeight(); ++cy) columnas[cx] += 255 - imagen.GetRed(cx, cy);
    return columnas;
}

// The sum only means something against another drawing of the same text at the same size.
long tintaTotal(const wxFont& letra, const wxString& texto) {
    long total = 0;
    for (long c : tintaPorColumna(letra, texto)) total += c;
    return total;
}

// Asks for the face by name, and wx silently falls back to another if it is unknown, so callers
// register the face first.
wxFont tahoma(int puntos, wxFontWeight peso) {
    return wxFont(puntos, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, peso, false, "Tahoma");
}

// The face's bold is drawn thicker than its regular at every size the forms use it in, the summary's
// title (12 points) among them, in both languages.
TEST(LetraFormularios, LaNegritaSeVeGruesaEnCadaTamano) {
    ASSERT_TRUE(Tarvo::controlesBase::letraFormularios::registrarLetras()) << "install the Debian package fonts-wine";
    for (const char* texto : {"Auditoria del edificio", "Auditoria de l'edifici"}) {
        for (int puntos : {8, 10, 12}) {
            SCOPED_TRACE(std::string(texto) + " " + std::to_string(puntos));
            // Held as a double so that the ratio below is not cut to a whole number; the check
            // that it is above zero protects the division.
            const double normal = tintaTotal(tahoma(puntos, wxFONTWEIGHT_NORMAL), texto);
            ASSERT_GT(normal, 0);
            // With 10000 of ink in the regular, the bold needs more than 13000. A bold that fell
            // back to the regular file would give a ratio near 1 and fail.
            EXPECT_GT(tintaTotal(tahoma(puntos, wxFONTWEIGHT_BOLD), texto) / normal, 1.3);
        }
    }
}

// At 8 points the letter after an "m" sits as close to it as any two letters of the word sit together.
TEST(LetraFormularios, TrasLaEmeElMismoEspacioQueEntreLasDemasLetras) {
    ASSERT_TRUE(Tarvo::controlesBase::letraFormularios::registrarLetras()) << "install the Debian package fonts-wine";
    const wxFont letra = tahoma(8, wxFONTWEIGHT_NORMAL);
    for (const wxString& texto : std::initializer_list<wxString>{"Imagen", "Imatge", wxString::FromUTF8("Número"),
                                                                  "Coste de la medida", "Cost de la mesura"}) {
        SCOPED_TRACE(texto.utf8_string());
        // A memory DC needs a bitmap selected before it can measure. Its size does not matter, as
        // nothing is drawn on it.
        wxBitmap medida(10, 10);
        wxMemoryDC dc(medida);
        dc.SetFont(letra);
        wxArrayInt finales;
        // Entry i is the width of the text up to and including letter i, so letter i starts where
        // entry i - 1 ends.
        ASSERT_TRUE(dc.GetPartialTextExtents(texto, finales));
        // Each letter drawn alone where the word puts it; the blank columns between one's ink and the next's.
        int finAnterior = -1, trasEme = -1, mayorOtro = -1;
        for (size_t i = 0; i < texto.size(); ++i) {
            if (texto[i] == ' ') {
                // Forgetting the previous letter at a blank keeps the space between words out of
                // the comparison.
                finAnterior = -1;
                continue;
            }
            // The 2 is the same left margin the helper uses by default: if the first letter is 3
            // wide, the second is drawn at x = 5. Drawing each alone keeps neighbouring ink from
            // blurring where a letter begins.
            const std::vector<long> columnas = tintaPorColumna(letra, texto.Mid(i, 1), 2 + (i ? finales[i - 1] : 0));
            int primera = -1, ultima = -1;
            for (int c = 0; c < static_cast<int>(columnas.size()); ++c) {
                // Columns with a sum of 128 or less count as blank, so a faint smoothed edge does
                // not narrow the gap.
                if (columnas[c] <= 128) continue;
                if (primera < 0) primera = c;
                ultima = c;
            }
            ASSERT_GE(primera, 0);
            if (finAnterior >= 0) {
                // If one letter's ink ends at column 9 and the next begins at 11, the gap is 1.
                // Touching letters give 0 and overlapping ones a negative number.
                const int hueco = primera - finAnterior - 1;
                // The reference picks which maximum to raise, according to the letter on the left.
                // Index i - 1 is valid because finAnterior is only set after an earlier letter.
                int& mayor = texto[i - 1] == 'm' ? trasEme : mayorOtro;
                mayor = std::max(mayor, hueco);
            }
            finAnterior = ultima;
        }
        // Both maxima start at -1, so these fail if a word offered no usable gap of either kind,
        // instead of letting the comparison pass on nothing.
        ASSERT_GE(trasEme, 0);
        ASSERT_GE(mayorOtro, 0);
        EXPECT_LE(trasEme, mayorOtro);
    }
}

// A choice lower than its text grows in height only; one high enough keeps its size.
TEST_F(Widgets, SelectorListaTanAltoComoSuTexto) {
    auto* panel = new lienzoBase::LienzoBase(marco, wxID_ANY);
    const selectorLista::Opciones opciones = {{std::string("GasNatural"), "Gas Natural"}};
    // The requested height of 21 is too low for the text, so the control must end up taller while
    // keeping its position and its width of 190.
    auto* bajo = new selectorLista::SelectorLista(panel, wxID_ANY, opciones, "bajo", wxPoint(150, 230), wxSize(190, 21));
    EXPECT_EQ(bajo->GetPosition(), wxPoint(150, 230));
    EXPECT_EQ(bajo->GetSize().x, 190);
    wxClientDC dc(bajo);
    dc.SetFont(bajo->GetFont());
    EXPECT_GT(bajo->GetSize().y, 21);
    EXPECT_GT(bajo->GetSize().y, dc.GetTextExtent("Gas Natural").y + 8) << "room for the text within the frame";
    auto* alto = new selectorLista::SelectorLista(panel, wxID_ANY, opciones, "alto", wxPoint(150, 300), wxSize(190, 60));
    EXPECT_EQ(alto->GetSize(), wxSize(190, 60));
}

// Closing the dialog only hides it, so its owner can go on using the pointer.
TEST_F(Widgets, DialogoBaseSeCierraSinDestruirse) {
    auto* dialogo = new KitVentanas::dialogoBase::DialogoBase(marco, wxID_ANY, "Aviso", wxPoint(300, 380),
                                                              wxSize(392, 125));
    dialogo->Show();
    EXPECT_TRUE(dialogo->IsShown());
    dialogo->Close();
    soporte::procesarEventos();
    EXPECT_FALSE(dialogo->IsShown());
    // Checked after events have run, when a queued deletion would have taken effect; the title is
    // then read from the same live object.
    EXPECT_FALSE(dialogo->IsBeingDeleted());
    EXPECT_EQ(dialogo->GetTitle(), "Aviso");
}

// Serves as both the parent window and the receiver of the wizard buttons' handlers, recording
// each press as one character so that the order can be checked.
class Receptor : public wxFrame, public Tarvo::piezasComunes::mandosAsistente::ReceptorMandos {
public:
    Receptor() : wxFrame(nullptr, wxID_ANY, "asistente") {}
    void OnButtonAnterior(wxCommandEvent&) override { pulsados += "<"; }
    void OnButtonSiguiente(wxCommandEvent&) override { pulsados += ">"; }
    std::string pulsados;
};

TEST(MandosAsistente, CadaBotonLlamaASuVentana) {
    auto* ventana = new Receptor;
    auto* mandos = new Tarvo::piezasComunes::mandosAsistente::MandosAsistente(ventana);
    EXPECT_EQ(mandos->botonAnterior->GetLabel(), "< Anterior");
    EXPECT_EQ(mandos->botonSiguiente->GetLabel(), "Siguiente >");
    soporte::pulsarBoton(mandos->botonSiguiente);
    soporte::pulsarBoton(mandos->botonAnterior);
    // Next is pressed before previous, so swapped handlers would give "<>" instead.
    EXPECT_EQ(ventana->pulsados, "><");
    // The record is read first, because the window may be gone once events are processed.
    ventana->Destroy();
    soporte::procesarEventos();
}

}  // namespace
