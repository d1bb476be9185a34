#include "plataforma/secciones/hojaSencilla.h"

#include <stdexcept>
#include <variant>

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/controlesBase/campoEntero.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"

namespace vadro::secciones::hojaSencilla {

namespace barras = Tarvo::paneles::instalacionesTermicas::barraAcciones;
namespace paginas = Tarvo::paneles::paginaRegistros;
namespace cb = Tarvo::controlesBase;
using cb::arbolFoco::ArbolFoco;
using Tarvo::estadoComun::vg;

namespace {

using Tarvo::rotulosIdioma::texto;
wxString traducido(const std::string& s) { return _(s); }

wxString textoCampo(const orm::Valor& v) {
    if (v.esNada()) return wxString();
    if (v.esTexto()) return wxString::FromUTF8(v.comoTexto());
    return wxString::FromUTF8(orm::textoDe(v));
}

orm::Valor valorDe(const cb::campoDecimal::ValorCampo& v) {
    return std::visit([](const auto& x) -> orm::Valor {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) return orm::Valor();
        else return orm::Valor(x);
    }, v);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

VistaDetalle::VistaDetalle(const Seccion& seccion, wxWindow* parent_, wxWindowID id, const wxPoint& pos,
                           const wxSize& size, long style, const wxString& name)
    : Formulario(seccion), parent(parent_) {
    Create(parent_, id, pos, size, style, name);
    construir(this);
}

anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void Formulario::construir(wxWindow* panel) {
    int y = 10;
    for (const Campo& c : seccion_.campos) {
        const wxString nombre = wxString::FromUTF8(c.control);
        const wxPoint lugar(250, y);
        auto* rotulo = new cb::rotuloFijo::RotuloFijo(panel, wxID_ANY, traducido(c.rotulo), wxPoint(25, y + 2),
                                                       wxSize(210, 21), 0, nombre + "Text");
        if (!c.puedeSerVacio) rotulo->SetFormatoTextoNormalNegrita();
        wxWindow* control = nullptr;
        switch (c.tipo) {
            case Campo::Tipo::Texto:
                control = new cb::campoTexto::CampoTexto(panel, wxID_ANY, nombre, lugar, wxSize(400, 21), 0, wxString(),
                                                         c.puedeSerVacio, traducido(c.mensajeError));
                break;
            case Campo::Tipo::Decimal: {
                cb::campoDecimal::Limites limites;
                limites.mayorOIgualQ = 0.0;
                control = new cb::campoDecimal::CampoDecimal(panel, wxID_ANY, nombre, lugar, wxSize(190, 21), 0,
                                                             wxString(), c.puedeSerVacio, traducido(c.mensajeError),
                                                             limites);
                break;
            }
            case Campo::Tipo::Entero:
                control = new cb::campoEntero::CampoEntero(panel, wxID_ANY, nombre, lugar, wxSize(190, 21), 0,
                                                           wxString(), c.puedeSerVacio, traducido(c.mensajeError));
                break;
            case Campo::Tipo::Lista: {
                cb::selectorLista::Opciones opciones;
                for (const auto& fila : c.opciones()) opciones.emplace_back(fila.clave, fila.rotulo());
                auto* lista = new cb::selectorLista::SelectorLista(panel, wxID_ANY, opciones, nombre, lugar,
                                                                   wxSize(190, 21), 0);
                lista->mensajeError = traducido(c.mensajeError);
                control = lista;
                break;
            }
            case Campo::Tipo::Casilla:
                control = new wxCheckBox(panel, wxID_ANY, wxString(), lugar, wxSize(21, 21), 0, wxDefaultValidator,
                                         nombre);
                break;
        }
        controles[c.control] = control;
        y += 35;
    }
}

void Formulario::cargarDatos(const std::shared_ptr<orm::Model>& instancia) {
    for (const Campo& c : seccion_.campos) {
        wxWindow* control = controles.at(c.control);
        const orm::Valor v = instancia ? instancia->get(c.atributo) : orm::Valor();
        switch (c.tipo) {
            case Campo::Tipo::Lista: {
                auto* lista = static_cast<cb::selectorLista::SelectorLista*>(control);
                if (v.esTexto()) lista->SetStringSelection(v.comoTexto());
                else lista->SetSelection(wxNOT_FOUND);
                break;
            }
            case Campo::Tipo::Casilla:
                static_cast<wxCheckBox*>(control)->SetValue(v.esNumero() && v.numero() != 0.0);
                break;
            default:
                static_cast<wxTextCtrl*>(control)->SetValue(textoCampo(v));
        }
    }
}

std::pair<bool, std::string> Formulario::comprobarDatos(const std::string&) {
    ListadoErrores listadoErrores;
    for (const Campo& c : seccion_.campos) {
        wxWindow* control = controles.at(c.control);
        bool correcto = true;
        wxString mensaje;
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

void Formulario::escribirDatos(orm::Model& instancia) {
    for (const Campo& c : seccion_.campos) {
        wxWindow* control = controles.at(c.control);
        switch (c.tipo) {
            case Campo::Tipo::Texto:
                instancia.set(c.atributo, texto(static_cast<wxTextCtrl*>(control)->GetValue()));
                break;
            case Campo::Tipo::Decimal:
            case Campo::Tipo::Entero:
                instancia.set(c.atributo, valorDe(static_cast<cb::campoDecimal::CampoDecimal*>(control)->GetValue()));
                break;
            case Campo::Tipo::Lista: {
                const auto clave = static_cast<cb::selectorLista::SelectorLista*>(control)->GetStringSelection();
                instancia.set(c.atributo, std::visit([](const auto& x) { return orm::Valor(x); }, clave));
                break;
            }
            case Campo::Tipo::Casilla:
                instancia.set(c.atributo, static_cast<wxCheckBox*>(control)->GetValue());
                break;
        }
    }
    if (seccion_.completar) seccion_.completar(instancia);
}

// ---------------------------------------------------------------------------------------------------

HojaSencilla::HojaSencilla(const Seccion& seccion, const std::string& nombreArbol, wxWindow* parent_, wxWindowID id,
                           const wxPoint& pos, const wxSize& size, long style, const wxString& name)
    : PaginaRegistros(parent_), seccion_(seccion) {
    if (!vg.proyecto) throw std::runtime_error("la página necesita la auditoría abierta");
    crearPagina(parent_, id, pos, size, style, name);
    arbol_ = crearArbol(wxID_ANY, nombreArbol.c_str(), &HojaSencilla::OnArbol);
    vistaDetalle = crearVista<VistaDetalle>(wxTAB_TRAVERSAL, seccion_);
    if (seccion_.tips) seccion_.tips(vistaDetalle);
    barraAcciones = seccion_.crearBarra(this);
    franjaTitulo = crearFranja();
    iniciaIconosArbol();
    estrenar(traducido(seccion_.nombre));
}

HojaSencilla::~HojaSencilla() { paginas::soltarArbol(arbol_, reconstruyendo_); }

void HojaSencilla::iniciaIconosArbol() { iconosArbol = paginas::iconosDeArchivos(arbol_, seccion_.iconos); }

void HojaSencilla::cargarArbol(ArbolFoco* arbol) {
    const paginas::Reconstruyendo enObras(reconstruyendo_);
    const wxTreeItemId raiz = paginas::empezarArbol(arbol);
    elementosArbol.clear();
    for (const auto& registro : vg.proyecto->listaDe<Tarvo::models::Registro>(seccion_.lista)) {
        const int icono = registro->posicionIcono();
        elementosArbol.push_back(
            paginas::anadirRegistro(arbol, raiz, *registro, icono < iconosArbol->GetImageCount() ? icono : 0));
    }
    arbol->Expand(raiz);
}

void HojaSencilla::OnArbol(wxTreeEvent&) {
    if (reconstruyendo_) return;
    barras::protegerManejador("No se ha podido mostrar el elemento.",
                              [this] { mostrarRegistro(paginas::registroElegido(arbol_, seccion_.clase())); });
}

void HojaSencilla::mostrarRegistro(const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->cargarDatos(instancia);
}

void HojaSencilla::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace vadro::secciones::hojaSencilla
