/*
 * Builds the lighting form, works out the annual consumption while the user types, and copies
 * values between the form and an Iluminacion record. The constructor lays out the controls once;
 * after that cargarDatos shows a record, comprobarDatos checks the controls and escribirDatos
 * copies them into a record. The picture is held outside the controls, in imagenString, which
 * loading, storing and the picture buttons share. The consumption is never stored: it is derived
 * again from power and hours.
 */
#include "Tarvo/paneles/iluminacion/vistaDetalle.h"

#include <algorithm>
#include <iterator>
#include <variant>
#include <vector>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/font.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/windowid.h>

#include "Tarvo/librerias/numeros.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "Tarvo/paneles/ayudasDetalle.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"

namespace Tarvo::paneles::iluminacion::vistaDetalle {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace numeros = Tarvo::librerias::numeros;
using controlesBase::campoDecimal::CampoDecimal;
using controlesBase::campoDecimal::numeroDe;
using controlesBase::campoTexto::CampoTexto;
using controlesBase::rotuloFijo::RotuloFijo;
using controlesBase::selectorLista::Clave;
using controlesBase::selectorLista::Opciones;
using controlesBase::selectorLista::SelectorLista;
using ayudasDetalle::aviso;
using ayudasDetalle::claveDe;
using ayudasDetalle::opcionesDe;
using ayudasDetalle::texto;
using ayudasDetalle::textoCampo;
using ayudasDetalle::NombreProvisional;
using ayudasDetalle::valorDe;
using protocoloSeccion::protegerManejador;
using models::Iluminacion;

const Identificadores& identificadores() {
    // NewControlId reserves an id, but wxWidgets may hand it out again once nothing refers to it.
    // The static wxWindowIDRef objects keep the 23 ids taken for the life of the process, even
    // while no panel is open.
    static const std::vector<wxWindowIDRef> reservados = [] {
        std::vector<wxWindowIDRef> r;
        for (int i = 0; i < 23; ++i) r.emplace_back(wxWindow::NewControlId());
        return r;
    }();
    // Filled by position, so the order must match the fields of Identificadores: entry 0 is
    // wxID_PANEL1 and entry 22 is wxID_PANEL1ACTUALIZARBUTTON. A new field needs a higher loop
    // limit and its own entry here, at the same position; a field left without an entry would be
    // 0.
    static const Identificadores ids{
        reservados[0],  reservados[1],  reservados[2],  reservados[3],  reservados[4],  reservados[5],
        reservados[6],  reservados[7],  reservados[8],  reservados[9],  reservados[10], reservados[11],
        reservados[12], reservados[13], reservados[14], reservados[15], reservados[16], reservados[17],
        reservados[18], reservados[19], reservados[20], reservados[21], reservados[22]};
    return ids;
}

const std::string& Directorio() {
    // Set on the first call and reused afterwards. If the locator throws, nothing is kept and the
    // next call asks again.
    static const std::string carpeta = anfitrion::LocalizadorCarpetas().Directorio();
    return carpeta;
}

// The window itself is not created in the initialiser list but by Create in _init_ctrls. By then
// parent is set, which the picture buttons need, and the control pointers have had their null
// defaults, so the assignments made there are not overwritten.
VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxWindow* real_parent)
    : PanelSeccion(&Iluminacion::meta()), parent(real_parent ? real_parent : parent_) {
    _init_ctrls(parent_, id, pos, size, style, name);
}

// Places the controls at fixed pixel positions, in four group boxes below the name row. The boxes
// are siblings of the controls they frame, so moving a box does not move its contents. Heights are
// tied together: the efficiency box starts at 160 and is 138 high, so it ends at 298, just above
// the lighting box at 300. Making one box taller means shifting what lies below it.
void VistaDetalle::_init_ctrls(wxWindow* prnt, wxWindowID, const wxPoint& posi, const wxSize& siz, long styles,
                               const wxString& named) {
    const Identificadores& ids = identificadores();
    Directorio();  // the host's folder is asked before any window exists
    Create(prnt, ids.wxID_PANEL1, posi, siz, styles, named);

    nombreText = new RotuloFijo(this, ids.wxID_PANEL1NOMBREINSTALACIONTEXT, _("Nombre"), wxPoint(15, 12),
                                wxSize(102, 13), 0, "nombreText");
    nombreText->SetFormatoTextoNormalNegrita();
    nombre = new CampoTexto(this, ids.wxID_PANEL1NOMBREINSTALACION, _("Nombre"), wxPoint(170, 10), wxSize(190, 21), 0,
                            _("Iluminación"), false, _("Introduzca un nombre"));
    imagenButton = new wxButton(this, ids.wxID_PANEL1ACTUALIZARBUTTON, _("Cargar imagen"), wxPoint(370, 10),
                                wxSize(90, 20), 0, wxDefaultValidator, "actualizarButton");
    verButton = new wxButton(this, ids.wxID_PANEL1VERBUTTON, _("Ver imagen"), wxPoint(480, 10), wxSize(80, 20), 0,
                             wxDefaultValidator, "verButton");
    // No picture is held yet, so there is nothing to view or delete until one is loaded.
    verButton->Disable();
    // Has the same id as verButton, so a search by id cannot tell the two apart; use the member
    // pointers.
    borrarButton = new wxButton(this, ids.wxID_PANEL1VERBUTTON, _("Borrar imagen"), wxPoint(580, 10),
                                wxSize(90, 20), 0, wxDefaultValidator, "borrarButton");
    borrarButton->Disable();
    // Called once the three buttons exist. It receives the logical owner rather than this panel,
    // together with the two strings that hold the picture's state.
    ayudasDetalle::enlazarImagenUnica(parent, Directorio(), imagenButton, verButton, borrarButton, imageFile,
                                      imagenString);

    CaracteristicasLineaText = new wxStaticBox(this, ids.wxID_CARACTERISTICASLINEATEXT, _("Características"),
                                               wxPoint(0, 36), wxSize(710, 120), 0, "CaracteristicasLineaText");
    ayudasDetalle::fuenteDeGrupo(CaracteristicasLineaText);
    descripcionText = new RotuloFijo(this, ids.wxID_PANEL1DESCRIPCIONTEXT, _("Descripción"), wxPoint(15, 56),
                                     wxSize(110, 25), 0, "descripcionText");
    descripcionText->SetFormatoTextoNormalNegrita();
    descripcion = new CampoTexto(this, ids.wxID_PANEL1DESCRIPCION, _("descripcion"), wxPoint(150, 56),
                                 wxSize(520, 81), wxTE_MULTILINE, wxString(), false, _("Introduzca una descripción"));

    eficienciaEnergeticaText = new wxStaticBox(this, ids.wxID_DEMANDALINEATEXT, _("Eficiencia energética"),
                                               wxPoint(0, 160), wxSize(710, 138), 0, "eficienciaEnergeticaText");
    ayudasDetalle::fuenteDeGrupo(eficienciaEnergeticaText);
    potenciaInstaladaText = new RotuloFijo(this, ids.wxID_PANEL1POTENCIAINSTALDATEXT, _("Potencia instalada"),
                                           wxPoint(15, 208), wxSize(150, 13), 0, "potenciaInstaladaText");
    potenciaInstaladaText->SetFormatoTextoNormalNegrita();
    potenciaInstalada = new CampoDecimal(this, ids.wxID_PANEL1POTENCIAINSTALDA, "potenciaInstalada",
                                         wxPoint(185, 206), wxSize(60, 21), 0, wxString(), false,
                                         _("Introduzca una potencia instalada correcta"));
    // Power and hours share one handler, so changing either recalculates the result. The handler
    // writes to consumoAnual, which is created further down, so the text of these two fields must
    // not change before that.
    potenciaInstalada->Bind(wxEVT_TEXT, &VistaDetalle::OnCambioConsumo, this, ids.wxID_PANEL1POTENCIAINSTALDA);
    potenciaInstaladaUnidadesText = new RotuloFijo(this, ids.wxID_PANEL1POTENCIAUNIDDESTEXT, _("W"),
                                                   wxPoint(250, 208), wxSize(14, 13), 0,
                                                   "potenciaInstaladaUnidadesText");
    numeroHorasText = new RotuloFijo(this, ids.wxID_PANEL1NUMEROHORASTEXT, _("Número de horas equivalente"),
                                     wxPoint(15, 233), wxSize(150, 13), 0, "numeroHorasText");
    numeroHorasText->SetFormatoTextoNormalNegrita();
    numeroHoras = new CampoDecimal(this, ids.wxID_PANEL1NUMEROHORAS, "numeroHoras", wxPoint(185, 231),
                                   wxSize(60, 21), 0);
    numeroHoras->Bind(wxEVT_TEXT, &VistaDetalle::OnCambioConsumo, this, ids.wxID_PANEL1NUMEROHORAS);
    numeroHorasUnidadesText = new wxStaticText(this, ids.wxID_PANEL1ILUMINANCIAUNIDDESTEXT, _("h/año"),
                                               wxPoint(250, 231), wxSize(160, 60), 0, "numeroHorasUnidadesText");
    consumoAnualText = new RotuloFijo(this, ids.wxID_PANEL1CONSUMOANUALTEXT, _("Consumo anual"), wxPoint(15, 260),
                                      wxSize(150, 13), 0, "consumoAnualText");
    consumoAnual = new CampoDecimal(this, ids.wxID_PANEL1CONSUMOANUAL, "consumoAnual", wxPoint(185, 258),
                                    wxSize(60, 21), 0);
    consumoAnualUnidadesText = new wxStaticText(this, ids.wxID_PANEL1CONSUMOANUALUNIDADESTEXT, _("kWh/año"),
                                                wxPoint(250, 258), wxSize(160, 20), 0, "consumoAnualsUnidadesText");
    // The user cannot type here because the value is derived. SetValue still works on a disabled
    // control, so OnCambioConsumo can go on updating it.
    consumoAnual->Enable(false);

    iluminacionStaticBox = new wxStaticBox(this, ids.wxID_ILUMINACIONSTATICBOX, _("Iluminación"), wxPoint(0, 300),
                                           wxSize(710, 60), 0, "iluminacionStaticBox");
    ayudasDetalle::fuenteDeGrupo(iluminacionStaticBox);
    iluminacionText = new RotuloFijo(this, ids.wxID_PANEL1ILUMINACIONTEXT, _("Tipo de equipo"), wxPoint(25, 327),
                                     wxSize(110, 25), 0, "iluminacionText");
    iluminacionText->SetFormatoTextoNormalNegrita();
    // The choices come from the shared list in listados, and the selection is stored as
    // "tipoIluminacion".
    iluminacionChoice = new SelectorLista(this, ids.wxID_PANEL1ILUMINACIONCHOICE,
                                          opcionesDe(listados::listaTipoEquipoIluminacion()), "iluminacionChoice",
                                          wxPoint(150, 325), wxSize(190, 21), 0);

    tipoStaticBox = new wxStaticBox(this, ids.wxID_TIPOSTATICBOX, _("Tipo"), wxPoint(0, 365), wxSize(710, 60), 0,
                                    "tipoStaticBox");
    ayudasDetalle::fuenteDeGrupo(tipoStaticBox);
    // Shares its id with tipoChoice, so reach either one through its member.
    tipoText = new RotuloFijo(this, ids.wxID_PANEL1TIPOCHOICE, _("Tipo"), wxPoint(25, 387), wxSize(110, 25), 0,
                              "tipoText");
    tipoText->SetFormatoTextoNormalNegrita();
    tipoChoice = new SelectorLista(this, ids.wxID_PANEL1TIPOCHOICE, opcionesDe(listados::listaTipo()), "tipoChoice",
                                   wxPoint(150, 385), wxSize(190, 21), 0);

    // A new panel starts without a picture, in agreement with the two disabled buttons.
    imageFile.clear();
    imagenString.clear();
}

// Returns null when the logical owner does not implement ConPadreTarvo, so callers have to test
// the result.
anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void VistaDetalle::conNombresDeAtributo(const std::function<void()>& trabajo) {
    // The guards must be named variables. As unnamed temporaries they would end at once and give
    // the old names back before trabajo runs.
    NombreProvisional n(nombre, "nombre");
    NombreProvisional d(descripcion, "descripcion");
    trabajo();
}

std::pair<bool, std::string> VistaDetalle::comprobarDatos(const std::string&) {
    ListadoErrores listadoErrores;
    // The casts bring the text and decimal fields to one pointer type so that a single loop can
    // check them. The order here is the order in which the fields are checked, with the two
    // selectors last. The loops do not stop at a failing control, so one answer covers the whole
    // form.
    for (const CampoTexto* campo : {static_cast<CampoTexto*>(nombre), descripcion,
                                    static_cast<CampoTexto*>(potenciaInstalada), static_cast<CampoTexto*>(numeroHoras),
                                    static_cast<CampoTexto*>(consumoAnual)})
        listadoErrores.comprobar(campo);
    for (const SelectorLista* lista : {iluminacionChoice, tipoChoice}) listadoErrores.comprobar(lista);
    return listadoErrores.respuesta();
}

void VistaDetalle::OnCambioConsumo(wxCommandEvent&) {
    protegerManejador("No se ha podido calcular el consumo anual.", [this] {
        // Both fields are read again on each change, whichever of them raised the event.
        const std::optional<double> horas = numeroDe(numeroHoras->GetValue());
        const std::optional<double> potencia = numeroDe(potenciaInstalada->GetValue());
        // Tests whether a number is present, not whether it is zero: 0 hours is valid and gives a
        // consumption of 0, while an empty or half-typed number blanks the result instead of
        // leaving an outdated one.
        if (!horas || !potencia) {
            consumoAnual->SetValue(wxString());
            return;
        }
        // Watts times hours gives Wh, and dividing by 1000 turns it into kWh: 150 W for 2000 h is
        // 300000 Wh, shown as 300. Writing the result does not call this handler again, since
        // consumoAnual is not bound to it.
        const double consumo = (*horas * *potencia) / 1000.0;
        consumoAnual->SetValue(wxString::FromUTF8(numeros::textoDecimal(consumo)));
    });
}

// Copies the form as it stands, without checking it. Name and description are stored as text,
// while the numbers and selections go through valorDe. The attribute names must match those read
// in cargarDatos, or a saved value would not come back.
void VistaDetalle::escribirDatos(orm::Model& registro) {
    registro.set("nombre", texto(nombre->GetValue()));
    registro.set("descripcion", texto(descripcion->GetValue()));
    registro.set("potenciaInstalada", valorDe(potenciaInstalada->GetValue()));
    registro.set("numeroHoras", valorDe(numeroHoras->GetValue()));
    registro.set("tipoIluminacion", valorDe(iluminacionChoice->GetStringSelection()));
    registro.set("tipoTipo", valorDe(tipoChoice->GetStringSelection()));
    // Written even when empty, so deleting the picture and saving also clears it in the record.
    registro.set("imagen", imagenString);
}

void VistaDetalle::cargarDatos(const std::shared_ptr<orm::Model>& instancia) {
    if (instancia) {
        nombre->SetValue(textoCampo(instancia->get("nombre")));
        descripcion->SetValue(textoCampo(instancia->get("descripcion")));
        // The consumption is not set in this method; it follows from the text events of power and
        // hours. Going from 100 W and 1000 h to 50 W and 2000 h, it passes through 50 kWh, new
        // power with old hours, before settling at 100. ChangeValue sends no event and would leave
        // the previous record's figure on show.
        potenciaInstalada->SetValue(textoCampo(instancia->get("potenciaInstalada")));
        numeroHoras->SetValue(textoCampo(instancia->get("numeroHoras")));
        iluminacionChoice->SetStringSelectionValue(claveDe(instancia->get("tipoIluminacion")));
        tipoChoice->SetStringSelectionValue(claveDe(instancia->get("tipoTipo")));
        const orm::Valor imagen = instancia->get("imagen");
        // A picture attribute that is not text counts as no picture, so the string never keeps the
        // previous record's image.
        imagenString = imagen.esTexto() ? imagen.comoTexto() : std::string();
    } else {
        // Without a record the inputs are cleared one by one, so that nothing of the previous
        // record can be saved into another. A field added to the form has to be handled in both
        // branches.
        nombre->SetValue(wxString());
        descripcion->SetValue(wxString());
        potenciaInstalada->SetValue(wxString());
        numeroHoras->SetValue(wxString());
        iluminacionChoice->SetStringSelectionValue(std::string());
        tipoChoice->SetStringSelectionValue(std::string());
        imagenString.clear();
    }
    // Runs after both branches because the buttons depend on the imagenString just set.
    habilitarBoton();
}

// Looks at imagenString rather than at the record, so it must be called after that string changes.
void VistaDetalle::habilitarBoton() { ayudasDetalle::habilitarBotonesImagen(imagenString, verButton, borrarButton); }

}  // namespace Tarvo::paneles::iluminacion::vistaDetalle
