/*
 * Builds the form for one installation, fills it from a record, checks what was typed and writes
 * it back. The constructor creates the controls and leaves them in the layout for no record;
 * cargarDatos then lays them out for the record's kind before it fills them. comprobarDatos and
 * escribirDatos read those same controls. The control-system check box drives both the visibility
 * of the class question and the puedeSerVacio flag that the check consults, while imagenString
 * carries the picture and is what the picture buttons follow.
 */
#include "Tarvo/paneles/instalacionesTermicas/vistaDetalle.h"

#include <algorithm>
#include <cctype>
#include <exception>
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

namespace Tarvo::paneles::instalacionesTermicas::vistaDetalle {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::campoDecimal::CampoDecimal;
using controlesBase::campoDecimal::ValorCampo;
using controlesBase::campoEntero::CampoEntero;
using controlesBase::campoTexto::CampoTexto;
using controlesBase::rotuloFijo::RotuloFijo;
using controlesBase::selectorLista::Clave;
using controlesBase::selectorLista::Opciones;
using controlesBase::selectorLista::SelectorLista;
using ayudasDetalle::aviso;
using ayudasDetalle::banderaNumerica;
using ayudasDetalle::claveDe;
using ayudasDetalle::fuenteDeGrupo;
using ayudasDetalle::opcionesDe;
using ayudasDetalle::texto;
using ayudasDetalle::textoCampo;
using ayudasDetalle::valorDe;
using protocoloSeccion::protegerManejador;

namespace {

// The host's modoDefinicion must equal this text exactly for the lamp type to be editable; a
// different spelling on either side leaves the choice disabled.
constexpr const char* kConocido = "Conocido(ensayado/justificado)";


// Builds the hint of the year field so that its upper bound follows the clock: in 2030 it ends in
// "entre 1950 y 2030", the same bounds the field's limits carry.
wxString textoAnno(int anno) {
    return wxString::Format("%s %d", _("Introduzca el año de las instalaciones entre 1950 y"), anno);
}

}  // namespace

const Identificadores& identificadores() {
    // Static references keep the ids reserved for the whole process. 22 are drawn for 21 members:
    // position 10 is left out below, so the eleventh member takes position 11 and the last one,
    // wxID_PANEL1VERBUTTON, position 21. The initialiser goes by member order, so moving a member
    // in the struct changes which id it gets.
    static const std::vector<wxWindowIDRef> reservados = [] {
        std::vector<wxWindowIDRef> r;
        for (int i = 0; i < 22; ++i) r.emplace_back(wxWindow::NewControlId());
        return r;
    }();
    // The eleventh id is drawn and bound to wxID_PANEL1FACTORAJUSTE, which the twelfth then replaces.
    static const Identificadores ids{reservados[0],  reservados[1],  reservados[2],  reservados[3],
                                     reservados[4],  reservados[5],  reservados[6],  reservados[7],
                                     reservados[8],  reservados[9],  reservados[11], reservados[12],
                                     reservados[13], reservados[14], reservados[15], reservados[16],
                                     reservados[17], reservados[18], reservados[19], reservados[20],
                                     reservados[21]};
    return ids;
}

const std::string& Directorio() {
    // The locator is asked at the first call only; if it throws, the static stays uninitialised
    // and the next call asks again.
    static const std::string carpeta = anfitrion::LocalizadorCarpetas().Directorio();
    return carpeta;
}

VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxWindow* real_parent)
    : PanelSeccion(nullptr), parent(real_parent ? real_parent : parent_) {
    // The initialiser list has already set parent, and it must: _init_ctrls hands it to the set-up
    // of the picture buttons. The window parent goes in separately, since the two differ when
    // real_parent is given.
    _init_ctrls(parent_, id, pos, size, style, name);
    imagenString.clear();
}

void VistaDetalle::_init_ctrls(wxWindow* prnt, wxWindowID, const wxPoint& posi, const wxSize& siz, long styles,
                               const wxString& named) {
    const Identificadores& ids = identificadores();
    Directorio();  // the host's folder is asked before any window exists
    Create(prnt, ids.wxID_PANEL1, posi, siz, styles, named);

    actualizarButton = new wxButton(this, ids.wxID_PANEL1ACTUALIZARBUTTON, _("Actualizar listado de instalaciones"),
                                    wxPoint(0, 10), wxSize(300, 20), 0, wxDefaultValidator, "actualizarButton");
    // Bound on the button and not on the panel: imagenButton is created with the same id, so a
    // binding on the panel by that id would receive its clicks too.
    actualizarButton->Bind(wxEVT_BUTTON, &VistaDetalle::OnActualizarInstalacionesVADRO3Button, this,
                           ids.wxID_PANEL1ACTUALIZARBUTTON);
    imagenButton = new wxButton(this, ids.wxID_PANEL1ACTUALIZARBUTTON, _("Cargar imagen"), wxPoint(320, 10),
                                wxSize(90, 20), 0, wxDefaultValidator, "actualizarButton");
    verButton = new wxButton(this, ids.wxID_PANEL1VERBUTTON, _("Ver imagen"), wxPoint(420, 10), wxSize(80, 20), 0,
                             wxDefaultValidator, "verButton");
    verButton->Disable();
    borrarButton = new wxButton(this, ids.wxID_PANEL1VERBUTTON, _("Borrar imagen"), wxPoint(520, 10),
                                wxSize(90, 20), 0, wxDefaultValidator, "borrarButton");
    borrarButton->Disable();
    ayudasDetalle::enlazarImagenUnica(parent, Directorio(), imagenButton, verButton, borrarButton, imageFile,
                                      imagenString);

    caracteristicasStaticBox = new wxStaticBox(this, ids.wxID_CARACTERISTICASTATICBOX, _("Características"),
                                               wxPoint(0, 40), wxSize(720, 140), 0, "caracteristicasStaticBox");
    fuenteDeGrupo(caracteristicasStaticBox);
    auto* descripcionText = new RotuloFijo(this, ids.wxID_PANEL1DESCRIPCIONTEXT, _("Descripción"), wxPoint(25, 62),
                                           wxSize(110, 25), 0, "descripcionText");
    descripcionText->SetFormatoTextoNormalNegrita();
    descripcion = new CampoTexto(this, ids.wxID_PANEL1DESCRIPCION, _("Descripcion"), wxPoint(150, 60),
                                 wxSize(520, 60), wxTE_MULTILINE, wxString(), false, _("Introduzca una descripción"));
    annoText = new RotuloFijo(this, ids.wxID_PANEL1ANNOINSTALACIONESTEXT, _("Año instalación"), wxPoint(25, 142),
                              wxSize(110, 25), 0, "annoText");
    annoText->SetFormatoTextoNormalNegrita();
    const int annoActual = wxDateTime::Now().GetYear();
    controlesBase::campoDecimal::Limites limitesAnno;
    // Both year limits are inclusive, and the upper one is fixed when the form is built: a panel
    // created in 2030 accepts 1950 and 2030 but not 2031.
    limitesAnno.mayorOIgualQ = 1950;
    limitesAnno.menorOIgualQ = annoActual;
    anno = new CampoEntero(this, ids.wxID_PANEL1ANNOINSTALACIONES, _("Año"), wxPoint(150, 140), wxSize(190, 21), 0,
                           wxString(), false, textoAnno(wxDateTime::Now().GetYear()), limitesAnno);

    consumoEnergeticoStaticBox = new wxStaticBox(this, ids.wxID_ONSUMOENERGETICOSTATICBOX, _("Consumo energético"),
                                                 wxPoint(0, 205), wxSize(720, 60), 0, "consumoEnergeticoStaticBox");
    fuenteDeGrupo(consumoEnergeticoStaticBox);
    factorAjusteText = new RotuloFijo(this, ids.wxID_PANEL1FACTORAJUSTETEXT, _("Factor de ajuste"), wxPoint(25, 232),
                                      wxSize(110, 25), 0, "factorAjusteText");
    factorAjusteText->SetFormatoTextoNormalNegrita();
    controlesBase::campoDecimal::Limites limitesFactor;
    limitesFactor.mayorOIgualQ = 0;
    factorAjuste = new CampoDecimal(this, ids.wxID_PANEL1FACTORAJUSTE, _("Factor de ajuste"), wxPoint(150, 230),
                                    wxSize(190, 21), 0, wxString(), false,
                                    _("Introduzca un número mayor o igual que 0."), limitesFactor);

    iluminacionStaticBox = new wxStaticBox(this, ids.wxID_ILUMINACIONSTATICBOX, _("Iluminación"), wxPoint(0, 280),
                                           wxSize(720, 60), 0, "iluminacionStaticBox");
    fuenteDeGrupo(iluminacionStaticBox);
    iluminacionText = new RotuloFijo(this, ids.wxID_PANEL1ILUMINACIONTEXT, _("Tipo de equipo"), wxPoint(25, 307),
                                     wxSize(-1, 25), 0, "iluminacionText");
    iluminacionText->SetFormatoTextoNormalNegrita();
    iluminacionChoice = new SelectorLista(this, ids.wxID_PANEL1ILUMINACIONCHOICE,
                                          opcionesDe(listados::listaTipoEquipoIluminacion()), "iluminacionChoice",
                                          wxPoint(150, 305), wxSize(190, 21), 0);

    sistemaControlStaticBox = new wxStaticBox(this, ids.wxID_SISTEMACONTROLSTATICBOX, _("Sistema de control"),
                                              wxPoint(0, 355), wxSize(720, 140), 0, "sistemaControlStaticBox");
    fuenteDeGrupo(sistemaControlStaticBox);
    sistemaControlCheckBox = new wxCheckBox(this, ids.wxID_PANEL1PREGUNTACHECK,
                                            _("La Instalación SÍ tiene sistema de control"), wxPoint(25, 382),
                                            wxSize(240, 21), 0, wxDefaultValidator, "sistemaControlCheckBox");
    sistemaControlCheckBox->Bind(wxEVT_CHECKBOX, &VistaDetalle::OnEleccionSistemaControl, this);
    claseFuncionText = new RotuloFijo(this, ids.wxID_PANEL1CLASEFUNCIONTEXT,
                                      _("¿Qué clase de función de eficiencia\nBAC tiene el edificio?"),
                                      wxPoint(25, 432), wxSize(-1, 25), 0, "claseFuncionText");
    claseFuncionChoice = new SelectorLista(this, ids.wxID_PANEL1CLASEFUNCIONCHOICE,
                                           opcionesDe(listados::listadoSistemaControlInstalacionesTermicas()),
                                           "claseFuncionChoice", wxPoint(305, 430), wxSize(235, 21), 0);
    claseFuncionChoice->SetSelection(0);
    // The position given here is provisional: the layout call that ends this method moves the
    // caption and its field from height 40 to height 340.
    descripcionClaseFuncionText = new RotuloFijo(this, ids.wxID_PANEL1DESCRIPCIONTEXT, _("Descripción"),
                                                 wxPoint(25, 40), wxSize(-1, 25), 0, "descripcionClaseFuncion");
    descripcionClaseFuncion = new CampoTexto(this, ids.wxID_PANEL1DESCRIPCION, _("Descripcion"), wxPoint(150, 40),
                                             wxSize(520, 60), wxTE_MULTILINE, wxString(), true,
                                             _("Introduzca la descripción del sistema de control"));

    // The class question starts hidden to match a check box that starts unticked;
    // mostrarSistemaControl brings both controls back.
    claseFuncionText->Hide();
    claseFuncionChoice->Hide();
    imageFile.clear();
    imagenString.clear();
    // Hides the lighting group and closes the gap it would leave: the control-system box, created
    // at height 355, moves up to 280, the height of the lighting box.
    OnMostrarIluminacion(nullptr);
}

// Gives null when the logical owner is null or does not implement the interface, so callers have
// to test the result.
anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void VistaDetalle::conNombresDeAtributo(const std::function<void()>& trabajo) {
    // The guard needs a name of its own: an unnamed temporary would be destroyed at the end of its
    // statement, before trabajo runs.
    const ayudasDetalle::NombreProvisional d(descripcion, "descripcion");
    trabajo();
}

// Chooses one of three layouts: no record, a lighting installation, or another kind. It moves and
// shows groups but fills nothing, and it does not decide whether the class question is visible for
// a record with a control system; cargarDatos settles that afterwards through
// mostrarSistemaControl.
void VistaDetalle::OnMostrarIluminacion(const std::shared_ptr<orm::Model>& instancia) {
    // The six controls of the control-system group, in their order, with their places per layout.
    wxWindow* grupo[] = {sistemaControlStaticBox, sistemaControlCheckBox, claseFuncionText,
                         claseFuncionChoice,      descripcionClaseFuncionText, descripcionClaseFuncion};
    wxWindow* iluminacion[] = {iluminacionStaticBox, iluminacionText, iluminacionChoice};
    // Each table runs parallel to grupo, so entry i is the place of control i, and a reordering in
    // one has to be made in all of them. With the lighting group on show the control-system group
    // sits 75 pixels lower than without a record: 280 becomes 355, 305 becomes 380 and 340 becomes
    // 415.
    static const wxPoint sinRegistro[] = {{0, 280}, {25, 305}, {280, 305}, {480, 305}, {25, 340}, {150, 340}};
    static const wxPoint conIluminacion[] = {{0, 355}, {25, 380}, {280, 380}, {480, 380}, {25, 415}, {150, 415}};
    static const wxPoint otra[] = {{0, 280}, {25, 307}, {280, 307}, {480, 307}, {25, 340}, {150, 340}};
    static const wxPoint lugaresIluminacion[] = {{0, 280}, {25, 307}, {150, 305}};

    if (!instancia) {
        for (wxWindow* w : iluminacion) w->Hide();
        for (int i = 0; i < 6; ++i) grupo[i]->SetPosition(sinRegistro[i]);
        return;
    }
    if (banderaNumerica(instancia->get("esIluminacion"))) {
        for (wxWindow* w : iluminacion) w->Show();
        for (int i = 0; i < 3; ++i) iluminacion[i]->SetPosition(lugaresIluminacion[i]);
        for (int i = 0; i < 6; ++i) grupo[i]->SetPosition(conIluminacion[i]);
        bool conocido = false;
        // The attribute is looked for before it is read, and it counts only when it is a text.
        // Without a host object, without the attribute or with another type of value, conocido
        // stays false and the lamp type is shown but cannot be changed.
        if (auto host = instancia->getObjeto("instalacionInterfazVadro"); host && host->tiene("modoDefinicion")) {
            const orm::Valor modo = host->get("modoDefinicion");
            conocido = modo.esTexto() && modo.comoTexto() == kConocido;
        }
        if (conocido) iluminacionChoice->Enable();
        else iluminacionChoice->Disable();
        return;
    }
    // Only what changes is touched: hiding and showing again a control that stays (or moving it where it
    // is) has the toolkit lay out and draw the whole window anew, at every selection in the tree.
    for (wxWindow* w : iluminacion) w->Hide();
    for (int i = 0; i < 6; ++i) {
        // The class question is the pair that does not stay: it is hidden before it is moved, and
        // shown again by mostrarSistemaControl only if the record has a control system.
        const bool queda = grupo[i] != claseFuncionText && grupo[i] != claseFuncionChoice;
        if (!queda) grupo[i]->Hide();
        if (grupo[i]->GetPosition() != otra[i]) grupo[i]->SetPosition(otra[i]);
        if (queda) grupo[i]->Show();
    }
}

void VistaDetalle::cargarDatos(const std::shared_ptr<orm::Model>& instancia) {
    // Without a record the controls are emptied one by one and the method ends here, before the
    // code below that reads the record. The class question is hidden by hand because setting a
    // check box from code sends no event, so OnEleccionSistemaControl does not run.
    if (!instancia) {
        descripcion->SetValue(wxString());
        anno->SetValue(wxString());
        factorAjuste->SetValue(wxString());
        sistemaControlCheckBox->SetValue(false);
        claseFuncionChoice->SetSelection(3);
        claseFuncionChoice->Hide();
        claseFuncionText->Hide();
        descripcionClaseFuncion->SetValue(wxString());
        iluminacionChoice->SetSelection(0);
        imagenString.clear();
        habilitarBoton();
        return;
    }
    // The layout has to come before mostrarSistemaControl: for an installation that is not
    // lighting it hides the class question, and in the opposite order the question would stay
    // hidden under a ticked box.
    OnMostrarIluminacion(instancia);
    descripcion->SetValue(textoCampo(instancia->get("descripcion")));
    anno->SetValue(textoCampo(instancia->get("anno")));
    factorAjuste->SetValue(textoCampo(instancia->get("factorAjuste")));
    const bool tieneSistema = banderaNumerica(instancia->get("tieneSistema"));
    sistemaControlCheckBox->SetValue(tieneSistema);
    mostrarSistemaControl(tieneSistema);  // the description text itself is loaded below
    claseFuncionChoice->SetStringSelection(claveDe(instancia->get("clase")));
    descripcionClaseFuncion->SetValue(textoCampo(instancia->get("descripcionSistema")));
    // The lamp type is read only for lighting records; for the others its group is hidden and the
    // choice is left as it was.
    if (banderaNumerica(instancia->get("esIluminacion"))) {
        const orm::Valor tipo = instancia->get("tipoIluminacion");
        if (!tipo.esNada()) iluminacionChoice->SetStringSelection(claveDe(tipo));
    }
    const orm::Valor imagen = instancia->get("imagen");
    // A value that is not a text counts as no picture. The string must be set before
    // habilitarBoton, which works from it and not from the record.
    imagenString = imagen.esTexto() ? imagen.comoTexto() : std::string();
    habilitarBoton();
}

// The action is ignored: the same fields are checked whatever button started the store. The errors
// gather in one list, so a single answer can cover several fields.
std::pair<bool, std::string> VistaDetalle::comprobarDatos(const std::string&) {
    ListadoErrores listadoErrores;
    listadoErrores.comprobar(descripcion);
    listadoErrores.comprobar(anno);
    listadoErrores.comprobar(factorAjuste);
    // The flag follows the check box, so an empty control-system description is reported only
    // while the box is ticked.
    if (!descripcionClaseFuncion->puedeSerVacio) listadoErrores.comprobar(descripcionClaseFuncion);
    return listadoErrores.respuesta();
}

// Copies the controls into the record without checking them. The class is written even while its
// choice is hidden, so unticking the box does not remove it from the record.
void VistaDetalle::escribirDatos(orm::Model& instancia) {
    // The qualified call reads the text control's own content, bypassing whatever GetValue the
    // field class declares; the year and the factor go through their field's GetValue and valorDe
    // instead.
    instancia.set("descripcion", texto(descripcion->wxTextCtrl::GetValue()));
    instancia.set("anno", valorDe(anno->GetValue()));
    instancia.set("factorAjuste", valorDe(factorAjuste->GetValue()));
    instancia.set("tieneSistema", sistemaControlCheckBox->GetValue());
    instancia.set("clase", valorDe(claseFuncionChoice->GetStringSelection()));
    instancia.set("descripcionSistema", texto(descripcionClaseFuncion->wxTextCtrl::GetValue()));
    // The kind is asked of the record, since the form has no control for it; on other
    // installations tipoIluminacion is left untouched.
    if (banderaNumerica(instancia.get("esIluminacion")))
        instancia.set("tipoIluminacion", valorDe(iluminacionChoice->GetStringSelection()));
    instancia.set("imagen", imagenString);
}

void VistaDetalle::OnEleccionSistemaControl(wxCommandEvent&) {
    protegerManejador("No se ha podido cambiar el sistema de control.", [this] {
        const bool marcado = sistemaControlCheckBox->IsChecked();
        // Clearing happens only on unticking, so a box unticked and ticked again starts with an
        // empty description, which is then required. The chosen class is not cleared.
        if (!marcado) descripcionClaseFuncion->Clear();  // what was typed is dropped
        mostrarSistemaControl(marcado);
    });
}

// With a control system the class question shows and its description must be filled (bold caption); without
// one both hide and the description is optional.
void VistaDetalle::mostrarSistemaControl(bool tieneSistema) {
    claseFuncionText->Show(tieneSistema);
    claseFuncionChoice->Show(tieneSistema);
    // comprobarDatos reads this flag, so it has to change together with the visibility and the
    // bold caption; otherwise the caption would announce one rule and the check apply another.
    descripcionClaseFuncion->puedeSerVacio = !tieneSistema;
    if (tieneSistema) descripcionClaseFuncionText->SetFormatoTextoNormalNegrita();
    else descripcionClaseFuncionText->SetFormatoTextoNormal();
}

// Has to be called after each change this class makes to imagenString, because the buttons do not
// watch the string.
void VistaDetalle::habilitarBoton() { ayudasDetalle::habilitarBotonesImagen(imagenString, verButton, borrarButton); }

// Writes the audit into the host project and has the host's plug-in menu close every plug-in page and open
// the audit again. The menu removes the pages now and destroys them once this handler has returned.
void VistaDetalle::OnActualizarInstalacionesVADRO3Button(wxCommandEvent&) {
    protocoloSeccion::actualizarDesdeAnfitrion(this, "instalacionesTermicas",
                                            N_("No se ha podido actualizar el listado de instalaciones."));
}

}  // namespace Tarvo::paneles::instalacionesTermicas::vistaDetalle
