/*
 * Lets the user add an insulation layer to one opaque element of the open project, in a modal
 * window opened by a registered action. The window reads the elements from a bridge copy of the
 * project, computes on a freshly read element and writes to the document only when the user
 * accepts. The computed element is the state its handlers share: a change of input drops it,
 * calculating fills it, and accepting reuses it or calculates first. The position in the element
 * selector ties the three together, as it indexes the bridge's list and the document's alike.
 */
#include "plataforma/vadro/aislamientoEnvolvente.h"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/librerias/puenteAnfitrion/mejoraAislante.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/envolvente/cerramientoDocumento.h"
#include "plataforma/puenteAnfitrion/models.h"
#include "plataforma/vadro/proyectoPuente.h"
#include "plataforma/vadro/accionesAnfitrion.h"
#include "plataforma/vadro/aplicacion.h"

namespace vadro::aislamientoEnvolvente {
namespace {

namespace avisos = Tarvo::librerias::avisos;
namespace numeros = Tarvo::librerias::numeros;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
namespace mejora = Tarvo::librerias::puenteAnfitrion::mejoraAislante;
namespace env = Vadro::envolvente;
using Objeto = Tarvo::librerias::ormLigero::models::Objeto;
using Tarvo::rotulosIdioma::_;
using Tarvo::rotulosIdioma::N_;
using Tarvo::rotulosIdioma::rotuloAnfitrion;
using Tarvo::rotulosIdioma::texto;

// The texts the tool tells apart, in the order of the choices, which show them translated.
const std::vector<const char*> kContactos = {N_("aire"), N_("terreno"), N_("horizontal superior"),
                                             N_("horizontal inferior"), N_("vertical")};
const std::vector<const char*> kModos = {N_("Por defecto"), N_("Estimadas"), N_("Conocidas")};
const std::vector<const char*> kEspacios = {N_("Cámara Sanitaria"), N_("Garaje/espacio enterrado"),
                                            N_("Local en superficie")};

wxChoice* selector(wxWindow* padre, const char* nombre, const std::vector<const char*>& opciones) {
    auto* c = new wxChoice(padre, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator, nombre);
    // The label is translated but the item's position equals the index in `opciones`, which is how
    // elegido gets back to the untranslated text.
    for (const char* o : opciones) c->Append(rotuloAnfitrion(o));
    return c;
}

// Selects `valor` among `opciones`, or nothing when the element holds none of them.
void elegir(wxChoice* c, const std::vector<const char*>& opciones, const std::optional<std::string>& valor) {
    // Cleared first, so the choice of the element shown before does not remain when `valor` is
    // empty or unknown.
    c->SetSelection(wxNOT_FOUND);
    for (std::size_t i = 0; valor && i < opciones.size(); ++i)
        if (*valor == opciones[i]) c->SetSelection(static_cast<int>(i));
}

// Answers the untranslated text, which is what the element stores and what the comparisons in this
// window use.
std::optional<std::string> elegido(const wxChoice* c, const std::vector<const char*>& opciones) {
    int i = c->GetSelection();
    if (i == wxNOT_FOUND) return std::nullopt;
    return std::string(opciones[static_cast<std::size_t>(i)]);
}

std::string textoU(const std::optional<double>& U) {
    return U ? numeros::textoDecimal(*U) + " W/m²K" : std::string("—");
}

class DialogoAislamiento : public wxDialog {
public:
    // Needs a project with at least one opaque element, since it selects item 0; mostrar checks
    // that beforehand. SetSelection sends no event, so the first element is loaded by an explicit
    // call. opacos_ is read through proyecto_, not the parameter, which has been moved from by
    // then.
    DialogoAislamiento(wxWindow* padre, Aplicacion& aplicacion, std::shared_ptr<puente::Proyecto> proyecto)
        : wxDialog(padre, wxID_ANY, rotuloAnfitrion("Añadir aislamiento"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialogoAislamiento"),
          aplicacion_(aplicacion),
          proyecto_(std::move(proyecto)),
          opacos_(proyecto_->listaDe<Objeto>("cerramientos")) {
        _init_ctrls();
        elemento_->SetSelection(0);
        cargarElemento();
    }

    ~DialogoAislamiento() override { Unbind(wxEVT_BUTTON, &DialogoAislamiento::OnBoton, this); }

private:
    // Creates the controls, lays them out and binds the events last, so that a handler finds the
    // controls it touches already made. The controls are children of the dialog, which destroys
    // them; the raw pointers own nothing.
    void _init_ctrls() {
        elemento_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                 "elementoChoice");
        // One item per element, in the list's order, with a placeholder for a nameless one:
        // skipping it would shift the later positions, and the window would read and replace
        // another element.
        for (const auto& o : opacos_)
            elemento_->Append(wxString::FromUTF8(o->tieneAtributo("nombre") ? o->getTexto("nombre") : rotuloAnfitrion("(sin nombre)").utf8_string()));
        contacto_ = selector(this, "contactoChoice", kContactos);
        modo_ = selector(this, "modoChoice", kModos);
        espacio_ = selector(this, "espacioChoice", kEspacios);
        espesor_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "espesorText");
        conductividad_ =
            new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "conductividadText");
        uAntes_ = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "uAntesText");
        uDespues_ = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0, "uDespuesText");
        auto* calcular = new wxButton(this, wxID_ANY, rotuloAnfitrion("Calcular"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                      "calcularButton");
        // The button was made with wxID_ANY, so wxWidgets picks its id; it is kept for OnBoton to
        // recognise the button.
        idCalcular_ = calcular->GetId();

        auto* rejilla = new wxFlexGridSizer(2, wxSize(12, 6));
        rejilla->AddGrowableCol(1);
        auto fila = [&](const char* rotulo, wxWindow* control) {
            rejilla->Add(new wxStaticText(this, wxID_ANY, rotuloAnfitrion(rotulo)), 0, wxALIGN_CENTER_VERTICAL);
            rejilla->Add(control, 1, wxEXPAND);
        };
        fila(N_("Elemento de la envolvente"), elemento_);
        fila(N_("En contacto con"), contacto_);
        fila(N_("Definición de la transmitancia"), modo_);
        fila(N_("Espacio no habitable inferior"), espacio_);
        fila(N_("Espesor del aislamiento (m)"), espesor_);
        fila(N_("Conductividad del aislamiento (W/mK)"), conductividad_);
        fila(N_("U actual"), uAntes_);
        fila(N_("U con el aislamiento"), uDespues_);

        auto* botones = new wxBoxSizer(wxHORIZONTAL);
        botones->Add(calcular);
        botones->AddStretchSpacer();
        botones->Add(new wxButton(this, wxID_OK, rotuloAnfitrion("Aceptar")), 0, wxRIGHT, 6);
        botones->Add(new wxButton(this, wxID_CANCEL, rotuloAnfitrion("Cancelar")));
        auto* caja = new wxBoxSizer(wxVERTICAL);
        caja->Add(rejilla, 1, wxEXPAND | wxALL, 12);
        caja->Add(botones, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
        SetSizerAndFit(caja);

        // Button events travel up from the buttons to the dialog, so this one handler gets all
        // three.
        Bind(wxEVT_BUTTON, &DialogoAislamiento::OnBoton, this);
        elemento_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { cargarElemento(); });
        for (wxChoice* c : {contacto_, modo_, espacio_}) c->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { cambiado(); });
        for (wxTextCtrl* t : {espesor_, conductividad_}) t->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { cambiado(); });
    }

    // The chosen element as the document holds it.
    std::shared_ptr<env::Cerramiento> leido() const {
        // at() turns a missing selection (-1, huge once cast) into an exception, which the callers
        // report like any other reading failure.
        return env::cerramientoDocumento::desdePuente(*opacos_.at(static_cast<std::size_t>(elemento_->GetSelection())), *proyecto_);
    }

    // Fills the choices and the present U from the selected element. The typed thickness and
    // conductivity are left alone, so the same layer can be tried on several elements.
    void cargarElemento() {
        resultado_.reset();
        try {
            auto c = leido();
            elegir(contacto_, kContactos, c->enContactoCon);
            elegir(modo_, kModos, c->modoDefinicionU);
            elegir(espacio_, kEspacios, c->tipoEspacioNoHabitable);
            uAntes_->SetLabel(wxString::FromUTF8(textoU(c->U())));
        } catch (const std::exception& e) {
            uAntes_->SetLabel(wxString::FromUTF8("—"));
            informarError("No se puede leer el elemento de la envolvente.", e, this);
        }
        // Setting the choices from code sends no event, so the result and the state of espacio_
        // are brought up to date here, after a failed reading too.
        cambiado();
    }

    // Runs after a change of input. Dropping the result makes aceptar calculate again, so it
    // cannot write an element computed from earlier inputs.
    void cambiado() {
        resultado_.reset();
        // The kind of space below counts only for an element whose contact is "horizontal
        // inferior"; calcular reads this enabled state.
        espacio_->Enable(elegido(contacto_, kContactos) == std::optional<std::string>("horizontal inferior"));
        uDespues_->SetLabel(wxString::FromUTF8("—"));
    }

    // The layer's thickness or conductivity as typed (a decimal point or comma, like every audit field): a
    // number above zero, or nothing after `aviso` has told the user (a layer of no or negative thickness or
    // conductivity is no insulation, and would give a U of no meaning).
    std::optional<double> positivo(const wxTextCtrl* campo, const wxString& aviso) {
        auto v = numeros::leerNumeroEscrito(std::string(campo->GetValue().utf8_str()));
        // A typed 0 or -0,05 is refused here as well as a text that is no number.
        if (v && *v > 0.0) return v;
        avisos::mostrarAviso(texto(aviso), texto(_("Aviso")), wxOK | wxICON_WARNING, this);
        return std::nullopt;
    }

    // Runs the tool on a fresh copy of the element with the window's choices; false (after telling why) when
    // it cannot. The document is not touched.
    bool calcular() {
        resultado_.reset();
        // The fields are checked one after the other, so two wrong fields give one notice at a
        // time, the thickness first.
        auto espesor = positivo(
            espesor_, _("Escriba el espesor del aislamiento (m) como un número mayor que cero, por ejemplo 0,05."));
        if (!espesor) return false;
        auto conductividad = positivo(conductividad_, _("Escriba la conductividad del aislamiento (W/mK) como un "
                                                        "número mayor que cero, por ejemplo 0,035."));
        if (!conductividad) return false;
        try {
            // Read again on each run: starting from resultado_ would put a second layer on top of
            // the first when the user calculates twice.
            auto c = leido();
            c->enContactoCon = elegido(contacto_, kContactos);
            c->modoDefinicionU = elegido(modo_, kModos);
            // While the choice is disabled, the copy keeps the value it was read with instead of
            // taking what the control still shows.
            if (espacio_->IsEnabled()) c->tipoEspacioNoHabitable = elegido(espacio_, kEspacios);
            // The tool answers through a more general type; the cast gives null when the object is
            // not this program's own element, and then nothing is kept in resultado_.
            auto r = std::dynamic_pointer_cast<env::Cerramiento>(mejora::anadirAislamientoACerramiento(c, *espesor, *conductividad));
            if (!r) throw std::runtime_error("la herramienta no ha devuelto un cerramiento del programa");
            resultado_ = std::move(r);
        } catch (const std::exception& e) {
            informarError("No se ha podido añadir el aislamiento.", e, this);
            return false;
        }
        uDespues_->SetLabel(wxString::FromUTF8(textoU(resultado_->U())));
        return true;
    }

    // Calculates only when there is no result for the present inputs. After a failure the window
    // stays open with what was typed, since EndModal is reached only once the element is written.
    void aceptar() {
        if (!resultado_ && !calcular()) return;
        try {
            const auto indice = static_cast<std::size_t>(elemento_->GetSelection());
            Documento* d = aplicacion_.documento();
            if (!d) throw std::runtime_error("no hay ningún proyecto abierto");
            // The document's own entry goes to entradaDe together with the result. The index is
            // valid here because the bridge's list and the document's share their order.
            const auto& original = listaEnvolvente(d->envolvente(), "cerramientos")[static_cast<rapidjson::SizeType>(indice)];
            // Declared before `entrada`, whose memory comes from this document's allocator and
            // must last until the replacement is done.
            rapidjson::Document destino;
            rapidjson::Value entrada = env::cerramientoDocumento::entradaDe(*resultado_, original, destino.GetAllocator());
            d->reemplazarCerramiento(indice, entrada);
            // Comes after the replacement, so a write that throws does not mark the project as
            // modified.
            aplicacion_.marcarModificado(true);
        } catch (const std::exception& e) {
            informarError("No se ha podido escribir el elemento en el proyecto.", e, this);
            return;
        }
        EndModal(wxID_OK);
    }

    // "Aceptar" is not skipped: wxDialog's default handling would close the window even when the
    // calculation or the writing failed.
    void OnBoton(wxCommandEvent& evento) {
        if (evento.GetId() == idCalcular_) calcular();
        else if (evento.GetId() == wxID_OK) aceptar();
        else evento.Skip();  // "Cancelar": the dialog's own handling ends it
    }

    Aplicacion& aplicacion_;
    // Must stay declared before opacos_, which is initialised from it.
    std::shared_ptr<puente::Proyecto> proyecto_;
    // In the order of elemento_'s items, so the selection is the index.
    std::vector<std::shared_ptr<Objeto>> opacos_;
    std::shared_ptr<env::Cerramiento> resultado_;  // the insulated element for the window's present inputs
    wxChoice* elemento_ = nullptr;
    wxChoice* contacto_ = nullptr;
    wxChoice* modo_ = nullptr;
    wxChoice* espacio_ = nullptr;
    wxTextCtrl* espesor_ = nullptr;
    wxTextCtrl* conductividad_ = nullptr;
    wxStaticText* uAntes_ = nullptr;
    wxStaticText* uDespues_ = nullptr;
    wxWindowID idCalcular_ = wxID_ANY;
};

// Initialising this constant is what registers the action, when the module is loaded; the value
// itself carries nothing.
const bool registrado = [] {
    anfitrion::registrarAccion(kAccionAislamiento, [](wxWindow* ventana) { mostrar(ventana); });
    return true;
}();

}  // namespace

// Throws without an open document, and only informs when there is no opaque element, a case the
// dialog's constructor cannot take. The answer of ShowModal is not needed, because aceptar has
// already written the change by then.
void mostrar(wxWindow* padre) {
    auto* aplicacion = dynamic_cast<Aplicacion*>(anfitrion::application());
    if (!aplicacion || !aplicacion->documento()) throw std::runtime_error("no hay ningún proyecto abierto");
    auto proyecto = proyectoPuenteAbierto(false);
    if (proyecto->listaDe<Objeto>("cerramientos").empty()) {
        avisos::mostrarAviso(rotuloAnfitrion("El proyecto no tiene cerramientos opacos a los que añadir aislamiento.")
                                 .utf8_string(),
                             rotuloAnfitrion("Aviso").utf8_string(), wxOK | wxICON_INFORMATION, padre);
        return;
    }
    DialogoAislamiento dialogo(padre, *aplicacion, std::move(proyecto));
    dialogo.ShowModal();
}

}  // namespace vadro::aislamientoEnvolvente
