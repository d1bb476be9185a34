// The plain-field detail panel: its rows built from the section's fields, and the record in and out of them.
#include "plataforma/secciones/vistaSencilla.h"

#include <type_traits>
#include <variant>

#include <wx/checkbox.h>

#include "Tarvo/controlesBase/campoEntero.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"
#include "plataforma/secciones/hojaSencilla.h"

namespace vadro::secciones::vistaSencilla {

namespace cb = Tarvo::controlesBase;
namespace orm = Tarvo::librerias::ormLigero::models;
using hojaSencilla::Campo;
using Tarvo::rotulosIdioma::texto;

namespace {

// No value gives an empty string, so an unset attribute shows as a blank field.
wxString textoCampo(const orm::Valor& v) {
    if (v.esNada()) return wxString();
    if (v.esTexto()) return wxString::FromUTF8(v.comoTexto());
    return wxString::FromUTF8(orm::textoDe(v));
}

// Turns what a numeric control holds into a record value, keeping the type of the alternative
// held.
orm::Valor valorDe(const cb::campoDecimal::ValorCampo& v) {
    return std::visit([](const auto& x) -> orm::Valor {
        using T = std::decay_t<decltype(x)>;
        // monostate means the control holds no number; it becomes an empty Valor, not 0, so
        // "nothing entered" stays distinct from zero. The branch must be constexpr, as it is
        // settled separately for each alternative's type.
        if constexpr (std::is_same_v<T, std::monostate>) return orm::Valor();
        else return orm::Valor(x);
    }, v);
}

}  // namespace

// Builds the form from the description, which is kept by reference and read again by the load,
// check and write methods. Create comes before the rows because their controls need this window to
// exist as their parent.
VistaSencilla::VistaSencilla(const hojaSencilla::Seccion& seccion, wxWindow* parent_, wxWindowID id,
                             const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : PanelSeccion(&seccion.clase()), parent(parent_), seccion_(seccion) {
    Create(parent_, id, pos, size, style, name);
    // Rows stand 35 pixels apart: the first at 10, the second at 45, and the ninth at 10 + 8 * 35
    // = 290.
    int y = 10;
    for (const Campo& c : seccion_.campos) {
        const wxString nombre = wxString::FromUTF8(c.control);
        const wxPoint lugar(250, y);
        auto* rotulo = new cb::rotuloFijo::RotuloFijo(this, wxID_ANY, _(c.rotulo), wxPoint(25, y + 2),
                                                       wxSize(210, 21), 0, nombre + "Text");
        // Fields that must be filled in get a different caption format.
        if (!c.puedeSerVacio) rotulo->SetFormatoTextoNormalNegrita();
        wxWindow* control = nullptr;
        switch (c.tipo) {
            case Campo::Tipo::Texto:
                control = new cb::campoTexto::CampoTexto(this, wxID_ANY, nombre, lugar, wxSize(400, 21), 0, wxString(),
                                                         c.puedeSerVacio, _(c.mensajeError));
                break;
            case Campo::Tipo::Decimal: {
                cb::campoDecimal::Limites limites;
                // The bound is inclusive: 0 is accepted.
                limites.mayorOIgualQ = 0.0;
                control = new cb::campoDecimal::CampoDecimal(this, wxID_ANY, nombre, lugar, wxSize(190, 21), 0,
                                                             wxString(), c.puedeSerVacio, _(c.mensajeError), limites);
                break;
            }
            case Campo::Tipo::Entero:
                control = new cb::campoEntero::CampoEntero(this, wxID_ANY, nombre, lugar, wxSize(190, 21), 0,
                                                           wxString(), c.puedeSerVacio, _(c.mensajeError));
                break;
            case Campo::Tipo::Lista: {
                cb::selectorLista::Opciones opciones;
                // The key is what the record stores and the label what the user sees. Labels are
                // fetched while the panel is built.
                for (const auto& fila : c.opciones()) opciones.emplace_back(fila.clave, fila.rotulo());
                auto* lista = new cb::selectorLista::SelectorLista(this, wxID_ANY, opciones, nombre, lugar,
                                                                   wxSize(190, 21), 0);
                // The selector's constructor is given no error text, so it is set here for
                // comprobarDatos to read.
                lista->mensajeError = _(c.mensajeError);
                control = lista;
                break;
            }
            case Campo::Tipo::Casilla:
                control = new wxCheckBox(this, wxID_ANY, wxString(), lugar, wxSize(21, 21), 0, wxDefaultValidator,
                                         nombre);
                break;
        }
        // The other methods find controls by this name with at(), which throws if it is missing.
        // Two fields with the same control name would leave only the later one reachable.
        controles[c.control] = control;
        y += 35;
    }
}

VistaSencilla::~VistaSencilla() = default;

// Gives null when the page is not a ConPadreTarvo.
anfitrion::ConPadreTarvo* VistaSencilla::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void VistaSencilla::cargarDatos(const std::shared_ptr<orm::Model>& instancia) {
    for (const Campo& c : seccion_.campos) {
        wxWindow* control = controles.at(c.control);
        // Without a record each field gets an empty value, which clears whatever an earlier record
        // left in the form.
        const orm::Valor v = instancia ? instancia->get(c.atributo) : orm::Valor();
        switch (c.tipo) {
            case Campo::Tipo::Lista: {
                auto* lista = static_cast<cb::selectorLista::SelectorLista*>(control);
                // A value that is not text clears the selection, so the previous record's choice
                // does not linger.
                if (v.esTexto()) lista->SetStringSelection(v.comoTexto());
                else lista->SetSelection(wxNOT_FOUND);
                break;
            }
            case Campo::Tipo::Casilla:
                // Any number but 0 ticks the box; a value that is no number unticks it.
                static_cast<wxCheckBox*>(control)->SetValue(v.esNumero() && v.numero() != 0.0);
                break;
            default:
                // Texto, Decimal and Entero share this branch, so their controls must derive from
                // wxTextCtrl. SetValue also raises a text event, as if the user had typed.
                static_cast<wxTextCtrl*>(control)->SetValue(textoCampo(v));
        }
    }
}

// Goes through the whole form instead of stopping at the first failure, so the answer covers each
// failing field. The action name is not used.
std::pair<bool, std::string> VistaSencilla::comprobarDatos(const std::string&) {
    ListadoErrores listadoErrores;
    for (const Campo& c : seccion_.campos) {
        wxWindow* control = controles.at(c.control);
        bool correcto = true;
        wxString mensaje;
        // The control's own class decides how it is checked, not the field's kind. A control of
        // neither class, such as a check box, counts as correct.
        if (auto* campo = dynamic_cast<cb::campoTexto::CampoTexto*>(control)) {
            correcto = campo->esCorrecto();
            mensaje = campo->mensajeError;
        } else if (auto* lista = dynamic_cast<cb::selectorLista::SelectorLista*>(control)) {
            correcto = lista->esCorrecto();
            mensaje = lista->mensajeError;
        }
        if (!correcto) listadoErrores.anotar(control->GetName(), mensaje);
    }
    return listadoErrores.respuesta();
}

// Does no checking of its own: it writes whatever the controls hold, overwriting the listed
// attributes.
void VistaSencilla::escribirDatos(orm::Model& instancia) {
    for (const Campo& c : seccion_.campos) {
        wxWindow* control = controles.at(c.control);
        switch (c.tipo) {
            case Campo::Tipo::Texto:
                // An empty field is stored as empty text, not as no value.
                instancia.set(c.atributo, texto(static_cast<wxTextCtrl*>(control)->GetValue()));
                break;
            case Campo::Tipo::Decimal:
            case Campo::Tipo::Entero:
                // The cast is unchecked, so the control of an Entero field must be a CampoDecimal
                // too.
                instancia.set(c.atributo, valorDe(static_cast<cb::campoDecimal::CampoDecimal*>(control)->GetValue()));
                break;
            case Campo::Tipo::Lista: {
                const auto clave = static_cast<cb::selectorLista::SelectorLista*>(control)->GetStringSelection();
                // The key may be of several types; visiting it stores it with its own type instead
                // of as text.
                instancia.set(c.atributo, std::visit([](const auto& x) { return orm::Valor(x); }, clave));
                break;
            }
            case Campo::Tipo::Casilla:
                instancia.set(c.atributo, static_cast<wxCheckBox*>(control)->GetValue());
                break;
        }
    }
    // Runs last so that it sees the values just written and can override them.
    if (seccion_.completar) seccion_.completar(instancia);
}

}  // namespace vadro::secciones::vistaSencilla
