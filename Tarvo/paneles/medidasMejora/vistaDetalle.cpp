/*
 * Builds and runs the form for one improvement measure: its type and up to three category levels,
 * the energy saved, an optional increase in another energy, cost and useful life. cargarDatos
 * fills the controls from a record and then calls the event handlers itself, with a null event, so
 * that the dependent controls follow. Typing a factor rewrites the saving and the increase on
 * screen, while two Ajustado records remember the values they came from. escribirDatos uses those
 * records to store the values before the factor. The type list depends on the record and on the
 * open project, and listaTipos_ remembers which one is in place.
 */
#include "Tarvo/paneles/medidasMejora/vistaDetalle.h"

#include <optional>
#include <stdexcept>
#include <variant>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/font.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/ayudasDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"

namespace Tarvo::paneles::medidasMejora::vistaDetalle {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace numeros = Tarvo::librerias::numeros;
namespace li = Tarvo::listados;
using controlesBase::campoDecimal::CampoDecimal;
using controlesBase::campoDecimal::Limites;
using controlesBase::campoDecimal::numeroDe;
using controlesBase::campoTexto::CampoTexto;
using controlesBase::rotuloFijo::RotuloFijo;
using controlesBase::selectorLista::Clave;
using controlesBase::selectorLista::Opciones;
using controlesBase::selectorLista::SelectorLista;
using estadoComun::vg;
using ayudasDetalle::fuenteDeGrupo;
using ayudasDetalle::opcionesDe;
using ayudasDetalle::texto;
using ayudasDetalle::textoCampo;
using ayudasDetalle::textoClave;
using ayudasDetalle::textoOVacio;
using ayudasDetalle::valorDe;
using protocoloSeccion::protegerManejador;
using models::MedidaMejora;

namespace {

// This is compared with keys, not with translated labels. It decides whether the category choices
// show, whether they are restored on loading and whether they are stored.
constexpr const char* kOtrosEquipos = "Otros equipos";

// The entries of the two energy-source choices: the carriers, then the hybrid and the combustion vehicle
// energies, repeats kept (18 entries; position 3 is "Electricidad").
Opciones opcionesFuentes() {
    return opcionesDe({&li::listadoTipoEnergia(), &li::listadoTiposHidrido(), &li::listadoTiposMCI()});
}

// The type list of a new measure: "Otros equipos" first once the open project holds other equipment.
const li::Listado& listaDeMedidaNueva() {
    // Returns a reference because callers keep the list's address and later compare it to see
    // whether the list has changed; the listing functions therefore have to return the same object
    // at each call.
    if (const auto& proyecto = vg.proyecto; proyecto && proyecto->tiene("otrosEquipos")) {
        const orm::Valor otros = proyecto->get("otrosEquipos");
        if (otros.esLista() && otros.comoLista() && !otros.comoLista()->empty())
            return li::listadoMejorasOtrosEquipos();
    }
    return li::listadoMejoras();
}

// A stored value as a number: numbers as they are, a text holding a typed number read; anything else nothing.
std::optional<double> comoNumero(const orm::Valor& v) {
    if (v.esNumero()) return v.numero();
    if (v.esTexto()) return numeros::leerNumeroEscrito(v.comoTexto());
    return std::nullopt;
}

// The measure selected in the tree of the page `pagina`: every key whose item is the selected one is looked
// up, the last lookup standing; none for the root, no selection, or a page that offers no tree.
std::shared_ptr<orm::Model> medidaSeleccionada(wxWindow* pagina) {
    // The page is reached by a cast, so a null owner or one of another type simply gives no
    // measure, and the factor handler then leaves the fields alone.
    auto* seccion = dynamic_cast<protocoloSeccion::PaginaSeccion*>(pagina);
    controlesBase::arbolFoco::ArbolFoco* arbol = seccion ? seccion->arbolSeccion() : nullptr;
    if (!arbol) return nullptr;
    const wxTreeItemId elemento = arbol->GetSelection();
    std::shared_ptr<orm::Model> instancia;
    for (const auto& [clave, item] : arbol->diccElementos)
        if (elemento.IsOk() && item == elemento)
            instancia = MedidaMejora::meta().objects().get({{"proyecto", vg.proyecto}, {"id", clave}});
    return instancia;
}

// A choice's entries become `opciones`, with the entry `seleccion` selected (none: wxNOT_FOUND). Each time a
// choice's entries are set, even to the same ones, or its selection changes, the toolkit lays out and draws
// the whole window anew: a choice that already offers these keeps them and goes straight to the selection.
void ponerOpciones(SelectorLista* selector, const Opciones& opciones, int seleccion) {
    // The entries go in before the selection because the index refers to the new list. The count
    // is compared as well as the remembered entries, so a control holding a different number of
    // them is filled again.
    if (selector->choices != opciones || selector->GetCount() != opciones.size()) selector->SetItems(opciones);
    if (selector->GetSelection() != seleccion) selector->SetSelection(seleccion);
}

// A caption in bold or in the normal weight; a caption already so is left alone, since setting the weight
// measures its text twice.
void ponerNegrita(RotuloFijo* r, bool negrita) {
    if ((r->GetFont().GetWeight() == wxFONTWEIGHT_BOLD) == negrita) return;
    if (negrita) r->SetFormatoTextoNormalNegrita();
    else r->SetFormatoTextoNormal();
}

RotuloFijo* rotulo(wxWindow* padre, wxWindowID id, const wxString& etiqueta, const wxPoint& pos, const wxSize& tam,
                   const char* nombre, bool negrita) {
    // The caption is owned by its parent window, which destroys it; callers keep the pointer only
    // to show, hide or restyle it.
    auto* r = new RotuloFijo(padre, id, etiqueta, pos, tam, 0, nombre);
    if (negrita) r->SetFormatoTextoNormalNegrita();
    return r;
}

}  // namespace

const Identificadores& identificadores() {
    // The static references keep the 35 ids reserved for the whole process, so panels created
    // later reuse them instead of drawing new ones.
    static const std::vector<wxWindowIDRef> reservados = [] {
        std::vector<wxWindowIDRef> r;
        for (int i = 0; i < 35; ++i) r.emplace_back(wxWindow::NewControlId());
        return r;
    }();
    static const Identificadores ids = [] {
        Identificadores i;
        // Ids are handed out through this table of addresses, so the drawing order is the order
        // here and does not depend on how the struct declares its members.
        wxWindowID* campos[] = {
            &i.wxID_PANEL1, &i.wxID_TIPOMEDIDASTATICBOX, &i.wxID_PANEL1NOMBRETEXT, &i.wxID_PANEL1NOMBRE,
            &i.wxID_PANEL1TIPOMEDIDATEXT, &i.wxID_PANEL1TIPOMEDIDA, &i.wxID_ARACTERISTICASTATICBOX,
            &i.wxID_PANEL1CARACTERISTICASTEXT, &i.wxID_PANEL1CARACTERISTICAS, &i.wxID_CONSUMOENERGETICOSTATICBOX,
            &i.wxID_PANEL1FACTORAJUSTE, &i.wxID_PANEL1FACTORAJUSTETEXT, &i.wxID_PANEL1FUENTEOTRATEXT,
            &i.wxID_PANEL1FUENTEOTRA, &i.wxID_PANEL1ENERGIAINCREMENTATEXT, &i.wxID_PANEL1ENERGIAINCREMENTA,
            &i.wxID_PANEL1PREGUNTACHECK, &i.wxID_PANEL1ENERGIAGASOIL, &i.wxID_PANEL1ENERGIAELECTRICA,
            &i.wxID_PANEL1PROPANOCHECK, &i.wxID_PANEL1ENERGIAPROPANOTEXT, &i.wxID_PANEL1ENERGIAPROPANO,
            &i.wxID_PANEL1COSTETEXT, &i.wxID_PANEL1COSTE, &i.wxID_PANEL1CATEGORIATEXT,
            &i.wxID_PANEL1CATEGORIAOCHOICE, &i.wxID_PANEL1VIDAUTILTEXT, &i.wxID_PANEL1VIDAUTIL,
            &i.wxID_PANEL1OTROSDATOSTEXT, &i.wxID_PANEL1OTROSDATOS, &i.wxID_PANEL1ACTUALIZARBUTTON,
            &i.wxID_PANEL1FUENTEENERGIATEXT, &i.wxID_PANEL1FUENTEENERGIA, &i.wxID_PANEL1ENERGIATEXT,
            &i.wxID_PANEL1ENERGIA};
        // An entry added to or dropped from the table stops the build here, before the loop could
        // run past an array or leave a table entry without its id.
        static_assert(sizeof(campos) / sizeof(campos[0]) == 35);
        for (std::size_t n = 0; n < 35; ++n) *campos[n] = reservados[n];
        return i;
    }();
    return ids;
}

// Turns four stored spellings into the keys the energy choices use, for example "Gasoil" into
// "Gasóleo-C"; other texts, an empty one included, come back unchanged. It is applied on loading
// only, and a later store writes the key selected in the choice.
std::string claveFuente(const std::string& guardada) {
    if (guardada == "GasNatural") return "Gas Natural";
    if (guardada == "Gasoil") return "Gasóleo-C";
    if (guardada == "Carbon") return "Carbón";
    if (guardada == "BiomasaNoDens") return "Biomasa/Renovable";
    return guardada;
}

VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxWindow* real_parent)
    : PanelSeccion(&MedidaMejora::meta()), parent(real_parent ? real_parent : parent_) {
    _init_ctrls(parent_, id, pos, size, style, name);
}

void VistaDetalle::_init_ctrls(wxWindow* prnt, wxWindowID, const wxPoint& posi, const wxSize& siz, long styles,
                               const wxString& named) {
    const Identificadores& ids = identificadores();
    Create(prnt, ids.wxID_PANEL1, posi, siz, styles, named);

    actualizarButton = new wxButton(this, ids.wxID_PANEL1ACTUALIZARBUTTON,
                                    _("Actualizar lista de medidas de mejora del certificado"), wxPoint(0, 0),
                                    wxSize(300, 20), 0, wxDefaultValidator, "actualizarButton");
    // The handlers take a pointer because the form also calls some of them itself with null; these
    // small lambdas adapt the toolkit's reference to that.
    actualizarButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) { OnActualizarConjuntosVADRO3Button(&e); },
                           ids.wxID_PANEL1ACTUALIZARBUTTON);

    tipoMedidaStaticBox = new wxStaticBox(this, ids.wxID_TIPOMEDIDASTATICBOX, _("Escoja el tipo de mejora"),
                                          wxPoint(0, 25), wxSize(720, 120), 0, "tipoMedida");
    fuenteDeGrupo(tipoMedidaStaticBox);
    nombreText = rotulo(this, ids.wxID_PANEL1NOMBRETEXT, _("Nombre"), wxPoint(25, 52), wxSize(50, 25), "nombreText",
                        true);
    nombre = new CampoTexto(this, ids.wxID_PANEL1NOMBRE, _("Nombre"), wxPoint(150, 50), wxSize(250, 21), 0,
                            wxString(), false, _("Introduzca un nombre"));
    tipoMedidaText = rotulo(this, ids.wxID_PANEL1TIPOMEDIDATEXT, _("Tipo de\nmejora"), wxPoint(420, 50),
                            wxSize(50, 25), "tipoMedidaText", true);

    // The type list of a project with other equipment offers "Otros equipos" first.
    listaTipos_ = &li::listadoMejoras();
    // listaTipos_ already points to a valid list before the project is asked, so an exception here
    // leaves it usable for the choice created next.
    try {
        listaTipos_ = &listaDeMedidaNueva();
    } catch (const std::exception&) {
        // a project that cannot tell gets the four types
    }
    tipoChoice = new SelectorLista(this, ids.wxID_PANEL1TIPOMEDIDA, opcionesDe({listaTipos_}), "tipoChoice",
                                   wxPoint(480, 50), wxSize(190, 21), 0);
    tipoChoice->SetStringSelection(std::string());
    tipoChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnTipoEvent(&e); }, ids.wxID_PANEL1TIPOMEDIDA);
    // The toolkit sends this event over and over in idle time, which lets the type list follow the
    // project as other equipment is added or removed, with no notice from elsewhere. The handler
    // must therefore be cheap when nothing has changed.
    tipoChoice->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent&) { seguirOtrosEquipos(); });

    categoriaText = rotulo(this, ids.wxID_PANEL1CATEGORIATEXT, _("Categoria"), wxPoint(25, 82), wxSize(50, 25),
                           "categoriaText", false);
    categoriaText->Hide();
    categoriaText->SetFormatoTextoNormalNegrita();
    categoriaChoice = new SelectorLista(this, ids.wxID_PANEL1CATEGORIAOCHOICE,
                                        opcionesDe({&li::listadoCategoriaOtrosEquipos()}), "categoriaChoice",
                                        wxPoint(150, 80), wxSize(250, 21), 0);
    categoriaChoice->SetSelection(0);
    categoriaChoice->Hide();
    categoriaChoice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnCategoriaEvent(&e); },
                          ids.wxID_PANEL1CATEGORIAOCHOICE);
    categoria2Text = rotulo(this, ids.wxID_PANEL1CATEGORIATEXT, _("Categoria 2"), wxPoint(370, 100), wxSize(50, 25),
                            "categoria2Text", false);
    categoria2Text->Hide();
    // Starts with the second-level list that belongs to position 0 of the first category, the one
    // selected just above, so the two levels agree from the start.
    categoria2Choice = new SelectorLista(this, ids.wxID_PANEL1CATEGORIAOCHOICE,
                                         opcionesDe({&li::listadoCategoria2ClimaACS()}), "categoria2Choice",
                                         wxPoint(150, 110), wxSize(275, 21), 0);
    categoria2Choice->SetSelection(0);
    categoria2Choice->Hide();
    categoria2Choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { OnCategoria2Event(&e); },
                           ids.wxID_PANEL1CATEGORIAOCHOICE);
    categoria3Text = rotulo(this, ids.wxID_PANEL1CATEGORIATEXT, _("Categoria 3"), wxPoint(370, 100), wxSize(50, 25),
                            "categoria3Text", false);
    categoria3Text->Hide();
    // Left without entries because its list depends on the second category; OnCategoria2Event
    // fills it.
    categoria3Choice = new SelectorLista(this, ids.wxID_PANEL1CATEGORIAOCHOICE, Opciones(), "categoria3Choice",
                                         wxPoint(435, 110), wxSize(270, 21), 0);
    categoria3Choice->Hide();

    caracteristicasStaticBox = new wxStaticBox(this, ids.wxID_ARACTERISTICASTATICBOX, _("Características"),
                                               wxPoint(0, 150), wxSize(720, 150), 0, "caracteristicasStaticBox");
    fuenteDeGrupo(caracteristicasStaticBox);
    caracteristicasText = rotulo(this, ids.wxID_PANEL1CARACTERISTICASTEXT, _("Descripción"), wxPoint(25, 172),
                                 wxSize(110, 25), "caracteristicassText", true);
    caracteristicas = new CampoTexto(this, ids.wxID_PANEL1CARACTERISTICAS, _("Descripcion"), wxPoint(150, 170),
                                     wxSize(520, 51), wxTE_MULTILINE, wxString(), false,
                                     _("Introduzca la descripción"));
    otrosDatosText = rotulo(this, ids.wxID_PANEL1OTROSDATOSTEXT, _("Otros Datos"), wxPoint(25, 232), wxSize(110, 25),
                            "otrosDatosText", false);
    otrosDatos = new CampoTexto(this, ids.wxID_PANEL1OTROSDATOS, _("Otros Datos"), wxPoint(150, 230),
                                wxSize(520, 51), wxTE_MULTILINE, wxString(), false, _("Introduzca otros datos"));

    consumoEnergeticoStaticBox = new wxStaticBox(this, ids.wxID_CONSUMOENERGETICOSTATICBOX, _("Ahorro energético"),
                                                 wxPoint(0, 310), wxSize(720, 180), 0, "consumoEnergeticoStaticBox");
    fuenteDeGrupo(consumoEnergeticoStaticBox);
    fuenteEnergiaAhorradaText = rotulo(this, ids.wxID_PANEL1FUENTEENERGIATEXT, _("Fuente de energía\nahorrada"),
                                       wxPoint(25, 332), wxSize(90, 25), "fuenteEnergiaAhorradaText", true);
    fuenteEnergiaAhorrada = new SelectorLista(this, ids.wxID_PANEL1FUENTEENERGIA, opcionesFuentes(),
                                              _("Fuente de energía\nahorrada"), wxPoint(150, 330), wxSize(190, 21), 0);
    // Both energy choices start at position 3, and cargarDatos returns them there when it clears
    // the form.
    fuenteEnergiaAhorrada->SetSelection(3);
    factorAjusteText = rotulo(this, ids.wxID_PANEL1FACTORAJUSTETEXT, _("Factor de ajuste"), wxPoint(370, 332),
                              wxSize(90, 25), "factorAjusteText", true);
    Limites limitesFactor;
    limitesFactor.mayorOIgualQ = 0;
    factorAjuste = new CampoDecimal(this, ids.wxID_PANEL1FACTORAJUSTE, _("Factor de ajuste"), wxPoint(490, 330),
                                    wxSize(190, 21), 0, wxString(), false, _("Introduzca un número entre 0 y 1"),
                                    limitesFactor);
    // Text events come from typing and also from SetValue, so loading a stored factor runs the
    // same calculation as typing one. They arrive at every keystroke, which is why the handler
    // cannot treat the shown saving as its starting value.
    factorAjuste->Bind(wxEVT_TEXT, [this](wxCommandEvent& e) { OnRecalcularFactorAjuste(&e); },
                       ids.wxID_PANEL1FACTORAJUSTE);
    energiaAhorradaText = rotulo(this, ids.wxID_PANEL1ENERGIATEXT, _("Energía ahorrada\n(kWh/año)"), wxPoint(25, 362),
                                 wxSize(90, 25), "energiaText", true);
    energia = new CampoDecimal(this, ids.wxID_PANEL1ENERGIA, _("Energía ahorrada"), wxPoint(150, 360),
                               wxSize(190, 21), 0, wxString(), false, _("Introduzca un número"));
    preguntaCheck = new wxCheckBox(
        this, ids.wxID_PANEL1PREGUNTACHECK,
        _("¿La medida propuesta ocasiona un incremento de consumo de otra fuente de energía?"), wxPoint(25, 390),
        wxSize(550, 25), 0, wxDefaultValidator, "esGasoilAhorrada");
    preguntaCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) { OnPreguntaCheck(&e); },
                        ids.wxID_PANEL1PREGUNTACHECK);
    fuenteOtraEnergiaText = rotulo(this, ids.wxID_PANEL1FUENTEOTRATEXT, _("Fuente de otra\nenergía"), wxPoint(25, 422),
                                   wxSize(110, 25), "fuenteOtraEnergiaText", false);
    // The three controls for the other energy start hidden, in step with an unticked box;
    // OnPreguntaCheck shows them together with the caption of the increase.
    fuenteOtraEnergiaText->Hide();
    fuenteOtraEnergia = new SelectorLista(this, ids.wxID_PANEL1FUENTEOTRA, opcionesFuentes(),
                                          _("Fuente de otra energía"), wxPoint(150, 420), wxSize(190, 21), 0);
    fuenteOtraEnergia->SetSelection(3);
    fuenteOtraEnergia->Hide();
    incrementoConsumoText = rotulo(this, ids.wxID_PANEL1ENERGIAINCREMENTATEXT, _("Incremento de\nconsumo (kWh/año)"),
                                   wxPoint(370, 422), wxSize(110, 25), "incrementoConsumoText", false);
    incrementoConsumoText->Hide();
    incrementoConsumo = new CampoDecimal(this, ids.wxID_PANEL1ENERGIAINCREMENTA,
                                         _("Incremento de consumo\n(kWh/año)"), wxPoint(490, 420), wxSize(190, 21),
                                         0, wxString(), false, _("Introduzca un número"));
    incrementoConsumo->Hide();
    costeText = rotulo(this, ids.wxID_PANEL1COSTETEXT, _("Coste de la medida\n(€)"), wxPoint(25, 450),
                       wxSize(110, 25), "costeText", true);
    coste = new CampoDecimal(this, ids.wxID_PANEL1COSTE, _("Coste de la medida (€)"), wxPoint(150, 450),
                             wxSize(190, 21), 0, wxString(), false, _("Introduzca un número"));
    vidaUtilText = rotulo(this, ids.wxID_PANEL1VIDAUTILTEXT, _("Vida útil (años)"), wxPoint(370, 452),
                          wxSize(110, 25), "vidaUtilText", true);
    vidaUtil = new CampoDecimal(this, ids.wxID_PANEL1VIDAUTIL, _("Vida útil (años)"), wxPoint(490, 450),
                                wxSize(190, 21), 0, wxString(), false, _("Introduzca un número"));
}

anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

// ---- Storing ----------------------------------------------------------------------------------------------

std::pair<bool, std::string> VistaDetalle::comprobarDatos(const std::string&) {
    ListadoErrores listadoErrores;
    auto lista = [&](SelectorLista* s, const char* mensaje) {
        // Callers only mark the message with N_, and it is translated here, at the moment of the
        // check, so it comes out in the language in use then. The control's window name labels the
        // error.
        if (!s->esCorrecto()) listadoErrores.anotar(s->GetName(), _(mensaje));
    };
    // Cost and useful life say where to fill them in.
    auto deCertificacion = [&](CampoTexto* c) {
        if (!c->esCorrecto())
            listadoErrores.anotar(c->GetName(), c->mensajeError + wxString::FromUTF8(" en la parte de certificación"));
    };
    listadoErrores.comprobar(nombre);
    lista(tipoChoice, N_("Seleccione un tipo de mejora"));
    listadoErrores.comprobar(caracteristicas);
    lista(fuenteEnergiaAhorrada, N_("Seleccione una fuente de energía ahorrada"));
    listadoErrores.comprobar(factorAjuste);
    listadoErrores.comprobar(energia);
    // The increase and its source are checked only while the box is ticked, since otherwise they
    // are hidden and the user could not see what to correct.
    if (preguntaCheck->GetValue()) {
        lista(fuenteOtraEnergia, N_("Seleccione una fuente de otra energía"));
        listadoErrores.comprobar(incrementoConsumo);
    }
    deCertificacion(coste);
    deCertificacion(vidaUtil);
    return listadoErrores.respuesta();
}

void VistaDetalle::escribirDatos(orm::Model& instancia) {
    // The saving and the increase are kept before the factor: a field still showing the factor handler's
    // adjusted text stores the value it was derived from.
    auto sinFactor = [](CampoDecimal* campoDecimal, const Ajustado& ajustado) -> orm::Valor {
        // For example, a saving of 1000 with a factor of 0.5 shows 500, but 1000 is stored next to
        // the factor. Storing 500 would apply the factor a second time when the measure is loaded
        // again. Once the text has been edited it no longer matches, and the field's own value is
        // stored.
        if (ajustado.muestra(campoDecimal)) return orm::Valor(ajustado.origen);
        return valorDe(campoDecimal->GetValue());
    };

    instancia.set("nombre", texto(nombre->GetValue()));
    instancia.set("tipo", valorDe(tipoChoice->GetStringSelection()));
    instancia.set("caracteristicas", texto(caracteristicas->GetValue()));
    instancia.set("otrosDatos", texto(otrosDatos->GetValue()));
    instancia.set("fuenteEnergiaAhorrada", valorDe(fuenteEnergiaAhorrada->GetStringSelection()));
    instancia.set("energiaAhorrada", sinFactor(energia, energiaAjustada_));
    // The source and the increase are stored whether or not this box is ticked, so unticking it
    // hides them without deleting them.
    instancia.set("incrementaConsumoOtraFuente", preguntaCheck->GetValue());
    instancia.set("fuenteOtraEnergia", valorDe(fuenteOtraEnergia->GetStringSelection()));
    instancia.set("incrementoConsumo", sinFactor(incrementoConsumo, incrementoAjustado_));
    instancia.set("coste", valorDe(coste->GetValue()));
    instancia.set("vidaUtil", valorDe(vidaUtil->GetValue()));
    instancia.set("factorAjuste", valorDe(factorAjuste->GetValue()));
    // The type is read back from the record, so it must be set before this point. For other types
    // the categories already in the record are left as they are.
    if (textoOVacio(instancia.get("tipo")) == kOtrosEquipos) {
        instancia.set("categoria", valorDe(categoriaChoice->GetStringSelection()));
        instancia.set("categoria2", valorDe(categoria2Choice->GetStringSelection()));
        instancia.set("categoria3", valorDe(categoria3Choice->GetStringSelection()));
    }
}

void VistaDetalle::actualizarListado(const Medida& instancia) {
    // No entry is selected afterwards; a caller that wants to keep a type has to select it again.
    ponerListaTipos(instancia, wxNOT_FOUND);
}

void VistaDetalle::ponerListaTipos(const Medida& instancia, int seleccion) {
    // Measures from the host have their own list. A null record counts as a new measure and gets
    // the list that suits the open project.
    const bool esVadro = instancia && instancia->get("esMedidaVadro").esVerdadero();
    const li::Listado* lista = esVadro ? &li::listadoMejorasVADRO() : &listaDeMedidaNueva();
    ponerOpciones(tipoChoice, opcionesDe({lista}), seleccion);
    // Has to change together with the entries: seguirOtrosEquipos compares this pointer and does
    // not look at the control.
    listaTipos_ = lista;
}

void VistaDetalle::seguirOtrosEquipos() {
    protegerManejador("No se ha podido actualizar la lista de tipos de medida.", [this] {
        // The usual way out, taken while the list in place is still the right one. The host's list
        // is left alone because it does not depend on the project's other equipment.
        if (listaTipos_ == &li::listadoMejorasVADRO() || listaTipos_ == &listaDeMedidaNueva()) return;
        // The key is kept and not the position, since the list with "Otros equipos" at its head
        // moves the other types: what was at position 0 is then at position 1.
        const Clave tipo = tipoChoice->GetStringSelection();
        actualizarListado();
        tipoChoice->SetStringSelection(tipo);
        // The type chosen can be absent from the new list, as when the project's last other
        // equipment is removed with "Otros equipos" selected. Setting a choice from code sends no
        // event, so the handler is called here to hide the categories.
        if (tipoChoice->GetStringSelection() != tipo) OnTipoEvent(nullptr);
    });
}

// ---- Showing ------------------------------------------------------------------------------------------------

void VistaDetalle::cargarDatos(const Medida& instancia) {
    // The records of the previous measure are dropped first. If they stayed, a new measure typed
    // as 500 would match an old text 500 that came from 1000, and 1000 would be stored.
    energiaAjustada_ = {};
    incrementoAjustado_ = {};
    wxWindow* entradas[] = {coste,      vidaUtil, nombre,           tipoChoice,        caracteristicas,
                            otrosDatos, energia,  fuenteOtraEnergia, fuenteEnergiaAhorrada, incrementoConsumo,
                            preguntaCheck};
    if (!instancia) {
        nombre->SetValue(wxString());
        categoriaChoice->SetSelection(0);
        categoria2Choice->SetSelection(0);
        caracteristicas->SetValue(wxString());
        otrosDatos->SetValue(wxString());
        coste->SetValue(wxString());
        vidaUtil->SetValue(wxString());
        fuenteEnergiaAhorrada->SetSelection(3);
        energia->SetValue(wxString());
        preguntaCheck->SetValue(false);
        fuenteOtraEnergia->SetSelection(3);
        incrementoConsumo->SetValue(wxString());
        for (wxWindow* w : entradas) w->Enable(true);
        factorAjuste->Enable(true);
        // The list is replaced, leaving no type selected, before OnTipoEvent reads the selection
        // and hides the categories.
        actualizarListado();  // a new measure has no type yet
        OnTipoEvent(nullptr);
        OnPreguntaCheck(nullptr);
        return;
    }

    nombre->SetValue(wxString::FromUTF8(textoOVacio(instancia->get("nombre"))));
    // The type shown stays selected until the stored one is: a choice going through no selection and back
    // lays the window out twice.
    ponerListaTipos(instancia, tipoChoice->GetSelection());
    // A type stored as its label is held as its key from now on.
    const orm::Valor tipoGuardado = instancia->get("tipo");
    // The stored type is compared with both the key and the label of each entry just placed in the
    // choice. Showing a measure can therefore change its record in memory. A text that matches
    // neither is left as it is.
    if (tipoGuardado.esTexto()) {
        std::optional<std::string> clave;
        for (const auto& [k, etiqueta] : tipoChoice->choices)
            if (tipoGuardado.comoTexto() == textoClave(k) || tipoGuardado.comoTexto() == texto(etiqueta))
                clave = textoClave(k);
        if (clave) instancia->set("tipo", *clave);
    }
    const std::string tipo = textoOVacio(instancia->get("tipo"));
    tipoChoice->SetStringSelection(tipo);
    caracteristicas->SetValue(wxString::FromUTF8(textoOVacio(instancia->get("caracteristicas"))));
    otrosDatos->SetValue(wxString::FromUTF8(textoOVacio(instancia->get("otrosDatos"))));

    const std::string categoria2 = textoOVacio(instancia->get("categoria2"));
    const std::string categoria3 = textoOVacio(instancia->get("categoria3"));
    // Restores the second level and then the third, in that order, because OnCategoria2Event
    // refills the third choice and selects its first entry; a third category set earlier would be
    // lost.
    auto categoriasInferiores = [&] {
        if (!categoria2.empty()) {
            categoria2Choice->SetStringSelection(categoria2);
            OnCategoria2Event(nullptr);
        }
        if (!categoria3.empty()) categoria3Choice->SetStringSelection(categoria3);
    };
    // Levels are restored from the top down, since each handler chooses the entries of the level
    // below and the stored key can only be selected once they are there.
    categoriaChoice->SetStringSelection(textoOVacio(instancia->get("categoria")));
    OnCategoriaEvent(nullptr);
    categoriasInferiores();

    coste->SetValue(textoCampo(instancia->get("coste")));
    vidaUtil->SetValue(textoCampo(instancia->get("vidaUtil")));
    fuenteEnergiaAhorrada->SetStringSelection(claveFuente(textoOVacio(instancia->get("fuenteEnergiaAhorrada"))));
    energia->SetValue(textoCampo(instancia->get("energiaAhorrada")));
    preguntaCheck->SetValue(instancia->get("incrementaConsumoOtraFuente").esVerdadero());
    fuenteOtraEnergia->SetStringSelection(claveFuente(textoOVacio(instancia->get("fuenteOtraEnergia"))));
    incrementoConsumo->SetValue(textoCampo(instancia->get("incrementoConsumo")));
    // The fields hold the stored values: the factor scales those, not their shown texts.
    energiaAjustada_ = Ajustado::de(energia, comoNumero(instancia->get("energiaAhorrada")));
    incrementoAjustado_ = Ajustado::de(incrementoConsumo, comoNumero(instancia->get("incrementoConsumo")));
    factorAjuste->SetValue(textoCampo(instancia->get("factorAjuste")));  // runs the factor handler

    const bool esVadro = instancia->get("esMedidaVadro").esVerdadero();
    // A measure from the host is shown read-only except for the factor, which belongs to the
    // audit; for a measure of the auditor's own the same loop enables what an earlier host measure
    // had disabled.
    for (wxWindow* w : entradas) w->Enable(!esVadro);
    factorAjuste->Enable(true);
    // A host measure whose description never came from the host would fail its check for ever behind a
    // disabled field: the auditor may write it.
    if (esVadro && caracteristicas->GetValue().empty()) caracteristicas->Enable(true);

    // For "Otros equipos" this handler goes through the category handlers, which put the lower
    // levels back to their first entries. That is why the stored categories are restored a second
    // time on the next line.
    OnTipoEvent(nullptr);
    if (textoClave(tipoChoice->GetStringSelection()) == kOtrosEquipos) categoriasInferiores();
    // Ticking the box from code sent no event, so the other-energy controls are brought into line
    // here.
    OnPreguntaCheck(nullptr);
}

// ---- Handlers ----------------------------------------------------------------------------------------------

void VistaDetalle::OnPreguntaCheck(wxCommandEvent*) {
    protegerManejador("No se ha podido mostrar la otra fuente de energía.", [this] {
        const bool marcado = preguntaCheck->GetValue();
        fuenteOtraEnergiaText->Show(marcado);
        fuenteOtraEnergia->Show(marcado);
        incrementoConsumoText->Show(marcado);
        incrementoConsumo->Show(marcado);
        // Bold marks what must be filled in, and comprobarDatos asks for these two only while the
        // box is ticked.
        ponerNegrita(fuenteOtraEnergiaText, marcado);
        ponerNegrita(incrementoConsumoText, marcado);
    });
}

void VistaDetalle::OnTipoEvent(wxCommandEvent*) {
    protegerManejador("No se ha podido cambiar el tipo de medida.", [this] {
        if (textoClave(tipoChoice->GetStringSelection()) == kOtrosEquipos) {
            categoriaChoice->Show();
            categoriaText->Show();
            // Goes down the chain: the first category decides the second choice, and the second
            // decides the third, both for their entries and for whether they show.
            OnCategoriaEvent(nullptr);
            OnCategoria2Event(nullptr);
        } else {
            // Hiding keeps the selections, which does no harm to the record because escribirDatos
            // writes categories only for "Otros equipos".
            categoriaChoice->Hide();
            categoria2Choice->Hide();
            categoria3Choice->Hide();
            categoriaText->Hide();
        }
    });
}

void VistaDetalle::OnCategoriaEvent(wxCommandEvent*) {
    protegerManejador("No se ha podido cambiar la categoría.", [this] {
        // Each control goes straight to what it ends as: hiding and showing again a control that stays, or
        // setting a choice's entries anew, has the toolkit lay out and draw the whole window.
        const li::Listado* segundo = nullptr;
        // The decision goes by position and not by key, so the order of the first-level list
        // matters here. Positions other than 0 and 1, and no selection at all, have no second
        // level.
        switch (categoriaChoice->GetSelection()) {
            case 0: segundo = &li::listadoCategoria2ClimaACS(); break;
            case 1: segundo = &li::listadoCategoria2SistemasEquipos(); break;
            default: break;
        }
        categoria2Text->Hide();
        categoria2Choice->Show(segundo != nullptr);
        // With a list the first entry is selected; without one the choice is emptied, so no
        // category of the former list remains to be stored.
        ponerOpciones(categoria2Choice, segundo ? opcionesDe({segundo}) : Opciones(), segundo ? 0 : wxNOT_FOUND);
        // The second selection may just have changed from code, which sends no event, so the third
        // level is updated by calling its handler.
        OnCategoria2Event(nullptr);
    });
}

void VistaDetalle::OnCategoria2Event(wxCommandEvent*) {
    protegerManejador("No se ha podido cambiar la categoría.", [this] {
        // Pairs a second-level key with the function that gives its third-level list; the function
        // is called only for the row that matches. These keys have to be spelled as in the
        // second-level lists, or the third choice stays hidden.
        static const std::pair<const char*, const li::Listado& (*)()> tercerNivel[] = {
            {"Sistema eléctrico", &li::listadoCategoria3SistemaElectrico},
            {"Equipos eléctricos", &li::listadoCategoria3EquipoElectrico},
            {"Equipos TIC", &li::listadoCategoria3TIC},
            {"Sistema térmico", &li::listadoCategoria3Termicos}};
        const std::string segundo = textoClave(categoria2Choice->GetStringSelection());
        const li::Listado* tercero = nullptr;
        for (const auto& [clave, listado] : tercerNivel)
            if (segundo == clave) tercero = &listado();
        categoria3Text->Hide();
        categoria3Choice->Show(tercero != nullptr);
        // The first entry is selected even when the list was already in place, so a caller
        // restoring a stored third category has to do it after this handler.
        ponerOpciones(categoria3Choice, tercero ? opcionesDe({tercero}) : Opciones(), tercero ? 0 : wxNOT_FOUND);
    });
}

// Writes the audit into the host project and has the host's plug-in menu close every plug-in page and open
// the audit again, on the improvement-measures section. The menu removes the pages now and destroys them
// once this handler has returned.
void VistaDetalle::OnActualizarConjuntosVADRO3Button(wxCommandEvent*) {
    // The message is only marked with N_ for the translation catalogue and is passed on
    // untranslated.
    protocoloSeccion::actualizarDesdeAnfitrion(
        this, "mejoras", N_("No se ha podido actualizar la lista de medidas de mejora."));
}

VistaDetalle::Ajustado VistaDetalle::Ajustado::de(CampoDecimal* campo, std::optional<double> origen) {
    // Without a starting number there is nothing to remember, and the empty record makes later
    // readings use the field itself.
    if (!origen) return {};
    return {true, campo->wxTextCtrl::GetValue(), *origen};
}

bool VistaDetalle::Ajustado::muestra(CampoDecimal* campo) const {
    // An edit is recognised by its text alone: the record holds while the field shows exactly what
    // was written into it. Changing 500 to 600 ends it, whereas retyping the same 500 counts as no
    // change.
    return activo && campo->wxTextCtrl::GetValue() == texto;
}

std::optional<double> VistaDetalle::Ajustado::antesDelFactor(CampoDecimal* campo) const {
    // Starting from the remembered value keeps factors from piling up: with a saving of 1000, a
    // factor of 0.5 shows 500 and a later 0.8 shows 800, not 400. It also survives typing 0.5
    // digit by digit, when the first 0 makes the field show zero.
    if (muestra(campo)) return origen;
    return numeroDe(campo->GetValue());
}

// With a measure selected in the page's tree, the saving and the increase the form holds before the factor
// (what the auditor typed, or the values the shown text came from) times the factor typed; a factor, saving
// or increase that is no number changes neither field. With the root or nothing selected, as while a new
// measure is typed in, nothing changes.
void VistaDetalle::OnRecalcularFactorAjuste(wxCommandEvent*) {
    protegerManejador("No se ha podido aplicar el factor de ajuste.", [this] {
        if (!medidaSeleccionada(parent)) return;
        // The three numbers are obtained before anything is written, so an early return leaves
        // both fields and both records as they were, and the saving and the increase change
        // together.
        const std::optional<double> factor = numeroDe(factorAjuste->GetValue());
        if (!factor) return;
        const std::optional<double> ahorro = energiaAjustada_.antesDelFactor(energia);
        if (!ahorro) return;
        const std::optional<double> incremento = incrementoAjustado_.antesDelFactor(incrementoConsumo);
        if (!incremento) return;
        // Rounding to two decimals affects only the text: 123.456 with a factor of 0.5 shows
        // 61.73, while the record keeps 123.456 for the next factor.
        const wxString textoEnergia =
            wxString::FromUTF8(numeros::textoDecimal(numeros::redondear(*ahorro * *factor, 2)));
        const wxString textoIncremento =
            wxString::FromUTF8(numeros::textoDecimal(numeros::redondear(*factor * *incremento, 2)));
        energia->SetValue(textoEnergia);
        // The record is renewed with the new text and the unchanged starting value; with the
        // former text left in it, the field would look edited and the next factor would start from
        // the scaled number.
        energiaAjustada_ = {true, textoEnergia, *ahorro};
        incrementoConsumo->SetValue(textoIncremento);
        incrementoAjustado_ = {true, textoIncremento, *incremento};
    });
}

}  // namespace Tarvo::paneles::medidasMejora::vistaDetalle
