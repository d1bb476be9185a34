/*
 * Builds the form for one renewable installation and moves values between its controls and a
 * record. The constructor creates the controls and settles which battery controls show;
 * cargarDatos then fills or clears them, and a store runs comprobarDatos before escribirDatos. The
 * picture has no control of its own: it lives in imagenString, which loading sets, storing writes
 * and the picture buttons depend on. Battery controls hang on two conditions, the kind of energy
 * and the tick of the baterias box, so code that changes either by program must also call the
 * method that shows or hides them.
 */
#include "Tarvo/paneles/renovable/vistaDetalle.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <optional>
#include <variant>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/datetime.h>
#include <wx/filedlg.h>
#include <wx/font.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/campoEntero.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/ayudasDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"

namespace Tarvo::paneles::renovable::vistaDetalle {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::campoDecimal::CampoDecimal;
using controlesBase::campoDecimal::Limites;
using controlesBase::campoDecimal::ValorCampo;
using controlesBase::campoEntero::CampoEntero;
using controlesBase::campoTexto::CampoTexto;
using controlesBase::rotuloFijo::RotuloFijo;
using controlesBase::selectorLista::Clave;
using controlesBase::selectorLista::Opciones;
using controlesBase::selectorLista::SelectorLista;
using ayudasDetalle::aviso;
using ayudasDetalle::fuenteDeGrupo;
using ayudasDetalle::texto;
using ayudasDetalle::textoCampo;
using ayudasDetalle::valorDe;

namespace {

// Gives the key under which the choice control knows a stored value: text is used as it is, and a
// value of another type goes through its text form, so the lookup is by text in both cases.
Clave claveDe(const orm::Valor& v) {
    if (v.esTexto()) return v.comoTexto();
    return orm::textoDe(v);
}

}  // namespace

const Identificadores& identificadores() {
    // The references keep the 21 ids reserved: wxWidgets may hand an automatic id out again once
    // nothing refers to it, and this static vector holds them after a panel is destroyed.
    static const std::vector<wxWindowIDRef> reservados = [] {
        std::vector<wxWindowIDRef> r;
        for (int i = 0; i < 21; ++i) r.emplace_back(wxWindow::NewControlId());
        return r;
    }();
    // Filled by position, so the order here is the member order of Identificadores. A new member
    // needs one more id in the loop above and one more entry at the matching place.
    static const Identificadores ids{
        reservados[0],  reservados[1],  reservados[2],  reservados[3],  reservados[4],  reservados[5],
        reservados[6],  reservados[7],  reservados[8],  reservados[9],  reservados[10], reservados[11],
        reservados[12], reservados[13], reservados[14], reservados[15], reservados[16], reservados[17],
        reservados[18], reservados[19], reservados[20]};
    return ids;
}

// The locator is asked on the first call and the answer is kept for the process. If that call
// throws, nothing is kept and the next call asks again.
const std::string& Directorio() {
    static const std::string carpeta = anfitrion::LocalizadorCarpetas().Directorio();
    return carpeta;
}

// Passing the Renovable class lets "anadirBoton" create records. The record check stays on by
// default and conservaLoEscrito is not overridden, so an existing record that fails its own check
// gets back its former values. The window parent and the logical one may differ: parent_ receives
// the window, while parent is set before _init_ctrls, which hands it to the picture helper.
VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxWindow* real_parent)
    : PanelSeccion(&models::Renovable::meta()), parent(real_parent ? real_parent : parent_) {
    _init_ctrls(parent_, id, pos, size, style, name);
    // Called by hand, with no event, because the baterias box is built hidden and has to follow
    // the option preselected in _init_ctrls.
    OnTipoEnergiaChoice(nullptr);
}

void VistaDetalle::_init_ctrls(wxWindow* prnt, wxWindowID, const wxPoint& posi, const wxSize& siz, long styles,
                               const wxString& named) {
    const Identificadores& ids = identificadores();
    Directorio();  // the host's folder is asked before any window exists
    // The window must exist before the controls below, which are created as its children.
    Create(prnt, ids.wxID_PANEL1, posi, siz, styles, named);

    // The controls come from plain new and are not deleted here: wxWidgets destroys child windows
    // together with their parent.
    auto rotulo = [this](wxWindowID id, const wxString& etiqueta, const wxPoint& lugar, const wxSize& tamano,
                         const char* nombreVentana) {
        auto* r = new RotuloFijo(this, id, etiqueta, lugar, tamano, 0, nombreVentana);
        r->SetFormatoTextoNormalNegrita();
        return r;
    };
    auto boton = [this](wxWindowID id, const wxString& etiqueta, const wxPoint& lugar, const wxSize& tamano,
                        const char* nombreVentana) {
        return new wxButton(this, id, etiqueta, lugar, tamano, 0, wxDefaultValidator, nombreVentana);
    };

    tipoRenovableStaticBox = new wxStaticBox(this, ids.wxID_TIPORENOVABLETATICBOX, _("Escoja el tipo de renovable"),
                                             wxPoint(0, 10), wxSize(720, 150), 0, "tipoRenovable");
    fuenteDeGrupo(tipoRenovableStaticBox);
    nombreText = rotulo(ids.wxID_PANEL1NOMBRETEXT, _("Nombre"), wxPoint(25, 32), wxSize(50, 25), "nombreText");
    nombre = new CampoTexto(this, ids.wxID_PANEL1NOMBRE, _("Nombre"), wxPoint(160, 30), wxSize(190, 21), 0,
                            wxString(), false, _("Introduzca un nombre"));
    imagenButton = boton(ids.wxID_PANEL1ACTUALIZARBUTTON, _("Cargar imagen"), wxPoint(370, 30), wxSize(90, 20),
                         "actualizarButton");
    verButton = boton(ids.wxID_PANEL1VERBUTTON, _("Ver imagen"), wxPoint(480, 30), wxSize(80, 20), "verButton");
    // Disabled from the start because no picture is held yet; habilitarBoton sets the state again
    // after each load.
    verButton->Disable();
    borrarButton = boton(ids.wxID_PANEL1VERBUTTON, _("Borrar imagen"), wxPoint(580, 30), wxSize(90, 20),
                         "borrarButton");
    borrarButton->Disable();
    // Has to follow the creation of the three buttons, whose pointers are still null before that.
    ayudasDetalle::enlazarImagenUnica(parent, Directorio(), imagenButton, verButton, borrarButton, imageFile,
                                      imagenString);
    tipoEnergiaText = rotulo(ids.wxID_PANEL1TIPOENERGIATEXT, _("Tipo de energía\ngenerada"), wxPoint(25, 62),
                             wxSize(90, 100), "tipoEnergiaText");
    // Each option pairs a key with the label shown. The rest of the form works with the key, such
    // as "Electricidad", so labels can change without touching the comparison in
    // OnTipoEnergiaChoice or the stored value.
    Opciones opciones;
    for (const auto& fila : listados::listadoTipoEnergiaRenovable()) opciones.emplace_back(fila.clave, fila.rotulo());
    tipoEnergiaChoice = new SelectorLista(this, ids.wxID_PANEL1TIPOENERGIACHOICE, opciones, "tipoEnergiaChoice",
                                          wxPoint(160, 60), wxSize(190, 21), 0);
    tipoEnergiaChoice->SetSelection(0);
    tipoEnergiaChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnTipoEnergiaChoice(&e); },
                            ids.wxID_PANEL1TIPOENERGIACHOICE);
    baterias = new wxCheckBox(this, ids.wxID_PANEL1BATERIAS, _("¿Dispone de baterías?"), wxPoint(370, 60),
                              wxSize(276, 20), 0, wxDefaultValidator, "baterias");
    baterias->Hide();
    baterias->Bind(wxEVT_CHECKBOX, &VistaDetalle::OnBateriasCheck, this, ids.wxID_PANEL1BATERIAS);
    capacidadBateriasText = rotulo(ids.wxID_PANEL1CAPACIDADBATERIASTEXT, _("Capacidad de\nlas baterías (kWh)"),
                                   wxPoint(25, 92), wxSize(50, 13), "capacidadBateriasText");
    capacidadBateriasText->Hide();
    // One set of limits serves both the battery capacity and the generated energy, so a change
    // here affects both fields.
    Limites positivo;
    positivo.mayorQ = 0.0;
    capacidadBaterias = new CampoDecimal(this, ids.wxID_PANEL1CAPACIDADBATERIAS, _("Capacidad de las baterías"),
                                         wxPoint(160, 90), wxSize(190, 21), 0, wxString(), false,
                                         _("Introduzca un número"), positivo);
    capacidadBaterias->Hide();
    descripcionBateriasText = rotulo(ids.wxID_PANEL1DESCRIPCIONBATERIASTEXT, _("Descripción de\nlas baterías"),
                                     wxPoint(370, 92), wxSize(50, 13), "descripcionBateriasText");
    descripcionBateriasText->Hide();
    descripcionBaterias = new CampoTexto(this, ids.wxID_PANEL1DESCRIPCIONBATERIAS, _("Descripción de las baterías"),
                                         wxPoint(480, 90), wxSize(190, 51), wxTE_MULTILINE, wxString(), false,
                                         _("Introduzca una descripción"));
    descripcionBaterias->Hide();

    caracteristicasStaticBox = new wxStaticBox(this, ids.wxID_ARACTERISTICASTATICBOX, _("Características"),
                                               wxPoint(0, 170), wxSize(720, 150), 0, "caracteristicasStaticBox");
    fuenteDeGrupo(caracteristicasStaticBox);
    descripcionText = rotulo(ids.wxID_PANEL1DESCRIPCIONTEXT, _("Descripción"), wxPoint(25, 192), wxSize(110, 25),
                             "descripcionText");
    descripcion = new CampoTexto(this, ids.wxID_PANEL1DESCRIPCION, _("Descripción"), wxPoint(160, 190),
                                 wxSize(520, 81), wxTE_MULTILINE, wxString(), false, _("Introduzca una descripción"));
    annoText = rotulo(ids.wxID_PANEL1ANNOINSTALACIONESTEXT, _("Año instalación"), wxPoint(25, 282), wxSize(110, 25),
                      "annoText");
    // The limit and its message are those of the day the form is built.
    const int annoActual = wxDateTime::Now().GetYear();
    // A form built in 2025 gets the limits 1950 and 2025, and its message ends in "entre 1950 y
    // 2025". The year is read once so that limit and message agree.
    Limites limitesAnno;
    limitesAnno.mayorOIgualQ = 1950;
    limitesAnno.menorOIgualQ = annoActual;
    anno = new CampoEntero(this, ids.wxID_PANEL1ANNOINSTALACIONES, _("Año"), wxPoint(160, 280), wxSize(190, 21), 0,
                           wxString(), false,
                           wxString::Format("%s %d", _("Introduzca el año de las instalaciones entre 1950 y"),
                                            annoActual),
                           limitesAnno);

    consumoEnergeticoStaticBox = new wxStaticBox(this, ids.wxID_ONSUMOENERGETICOSTATICBOX, _("Consumo energético"),
                                                 wxPoint(0, 330), wxSize(720, 160), 0, "consumoEnergeticoStaticBox");
    fuenteDeGrupo(consumoEnergeticoStaticBox);
    energiaGeneradaText = rotulo(ids.wxID_PANEL1ENERGIAGENERADATEXT, _("Energía generada\n(kWh/año)"),
                                 wxPoint(25, 352), wxSize(50, 30), "energiaGeneradaText");
    energiaGenerada = new CampoDecimal(this, ids.wxID_PANEL1ENERGIAGENERADA, _("Energía generada (kWh/año)"),
                                       wxPoint(160, 350), wxSize(190, 21), 0, wxString(), false,
                                       _("Introduzca un número"), positivo);
    energiaGenerada->Bind(wxEVT_TEXT, &VistaDetalle::cambioEnergiaGenerada, this, ids.wxID_PANEL1ENERGIAGENERADA);

    imageFile.clear();
    imagenString.clear();
}

// Gives null when the logical owner does not implement ConPadreTarvo, so callers have to allow for
// that.
anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

// ---------------------------------------------------------------------------------------------------
// The section protocol.

void VistaDetalle::cargarDatos(const std::shared_ptr<Registro>& instancia) {
    if (!instancia) {
        nombre->SetValue(wxString());
        tipoEnergiaChoice->SetSelection(0);
        baterias->SetValue(false);
        // The casts give the braced list a single element type, which the loop needs because the
        // fields are of three different classes.
        for (CampoTexto* campo : {static_cast<CampoTexto*>(capacidadBaterias), descripcionBaterias, descripcion,
                                  static_cast<CampoTexto*>(energiaGenerada), static_cast<CampoTexto*>(anno)})
            campo->SetValue(wxString());
        // Setting a wxCheckBox by program raises no event, so OnBateriasCheck does not run and the
        // dependent fields must be hidden here.
        mostrarBaterias(false);
        imagenString.clear();
    } else {
        nombre->SetValue(textoCampo(instancia->get("nombre")));
        tipoEnergiaChoice->SetStringSelection(claveDe(instancia->get("tipoEnergia")));
        baterias->SetValue(instancia->get("baterias").esVerdadero());
        // Needed for the same reason as in the clearing branch: the tick was set by program, so
        // the fields have to be made to follow it.
        mostrarBaterias(baterias->GetValue());
        capacidadBaterias->SetValue(textoCampo(instancia->get("capacidadBaterias")));
        descripcionBaterias->SetValue(textoCampo(instancia->get("descripcionBaterias")));
        descripcion->SetValue(textoCampo(instancia->get("descripcion")));
        energiaGenerada->SetValue(textoCampo(instancia->get("energiaGenerada")));
        anno->SetValue(textoCampo(instancia->get("anno")));
        // A value that is not text counts as no picture, which also drops the picture of the
        // record shown before.
        const orm::Valor imagen = instancia->get("imagen");
        imagenString = imagen.esTexto() ? imagen.comoTexto() : std::string();
    }
    // Must come after the fields are loaded, as the kind of energy has the last word. A record
    // with baterias true but a kind other than "Electricidad" first has its battery fields shown
    // by mostrarBaterias, then ends with the box unticked and everything about batteries hidden.
    OnTipoEnergiaChoice(nullptr);
    // Reads imagenString, so it has to follow both branches, each of which sets it.
    habilitarBoton();
}

// The action word is ignored: adding and modifying get the same check. Failing fields are listed
// in the order of the calls below, and when none fails the answer is true with an empty list. The
// kind of energy and the picture are not checked here.
std::pair<bool, std::string> VistaDetalle::comprobarDatos(const std::string&) {
    ListadoErrores listadoErrores;
    listadoErrores.comprobar(nombre);
    // Battery fields count only while the box is ticked. With it unticked, an empty capacity does
    // not block the store, and only the name, description, year and energy are checked.
    if (baterias->GetValue()) {
        listadoErrores.comprobar(capacidadBaterias);
        listadoErrores.comprobar(descripcionBaterias);
    }
    listadoErrores.comprobar(descripcion);
    listadoErrores.comprobar(anno);
    listadoErrores.comprobar(energiaGenerada);
    return listadoErrores.respuesta();
}

// Writes the same nine fields that cargarDatos reads, under the same names; a field added to one
// method belongs in the other too, or it would be lost between storing and showing.
void VistaDetalle::escribirDatos(Registro& instancia) {
    instancia.set("nombre", texto(nombre->GetValue()));
    instancia.set("tipoEnergia", valorDe(tipoEnergiaChoice->GetStringSelection()));
    instancia.set("baterias", baterias->GetValue());
    // Written whether or not the battery fields are visible. Hiding them does not empty them, so
    // the record receives whatever they still hold.
    instancia.set("capacidadBaterias", valorDe(capacidadBaterias->GetValue()));
    instancia.set("descripcionBaterias", texto(descripcionBaterias->GetValue()));
    instancia.set("descripcion", texto(descripcion->GetValue()));
    instancia.set("energiaGenerada", valorDe(energiaGenerada->GetValue()));
    instancia.set("anno", valorDe(anno->GetValue()));
    // The picture is written on each store, even if it was not touched, so imagenString must
    // already hold the loaded record's picture.
    instancia.set("imagen", imagenString);
}

// ---------------------------------------------------------------------------------------------------
// Energy type and batteries.

void VistaDetalle::mostrarBaterias(bool mostrar) {
    // Changes visibility only: the contents stay, and the baterias box itself is left to
    // OnTipoEnergiaChoice.
    capacidadBateriasText->Show(mostrar);
    capacidadBaterias->Show(mostrar);
    descripcionBateriasText->Show(mostrar);
    descripcionBaterias->Show(mostrar);
}

// The event is never read, which is why the constructor and cargarDatos can pass null.
void VistaDetalle::OnTipoEnergiaChoice(wxCommandEvent*) {
    const Clave clave = tipoEnergiaChoice->GetStringSelection();
    // The key is a variant, so this pointer is null when it holds something other than text; such
    // a key is treated like a kind without batteries.
    const auto* elegida = std::get_if<std::string>(&clave);
    if (elegida && *elegida == "Electricidad") {
        // Only the box is shown. The battery fields keep their state, because cargarDatos may just
        // have shown them for a ticked record.
        baterias->Show(true);
        return;
    }
    // Unticking matters as much as hiding: comprobarDatos and escribirDatos read the tick, not the
    // visibility. Going from "Electricidad" with the box ticked to another kind and back therefore
    // brings the box back unticked, with the battery fields still hidden.
    baterias->SetValue(false);
    baterias->Hide();
    capacidadBateriasText->Hide();
    capacidadBaterias->Hide();
    descripcionBateriasText->Hide();
    descripcionBaterias->Hide();
}

// Runs when the user clicks the box; code that sets the tick calls mostrarBaterias itself.
void VistaDetalle::OnBateriasCheck(wxCommandEvent&) { mostrarBaterias(baterias->GetValue()); }

// Each change of the text puts its colour back to black. A failure here is logged at the
// informacion level instead of the guard's default, error.
void VistaDetalle::cambioEnergiaGenerada(wxCommandEvent&) {
    protocoloSeccion::protegerManejador(
        "Exception", [this] { energiaGenerada->SetForegroundColour(wxColour(0, 0, 0)); },
        anfitrion::Nivel::informacion);
}

// ---------------------------------------------------------------------------------------------------
// The picture.

void VistaDetalle::habilitarBoton() { ayudasDetalle::habilitarBotonesImagen(imagenString, verButton, borrarButton); }

}  // namespace Tarvo::paneles::renovable::vistaDetalle
