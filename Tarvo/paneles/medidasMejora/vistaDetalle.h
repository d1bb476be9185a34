// The detail form of the improvement-measures section: one improvement measure of the audit (name, type and,
// for measures on other equipment, three category levels; description and other data; saved energy source,
// adjustment factor, saved energy, the other energy whose consumption it raises, cost and useful life). It
// shows a measure, checks its inputs, creates or updates the record and runs the record's own checks; a
// measure that stands for an improvement set of the host project only lets its adjustment factor change. Its
// refresh button writes the audit into the host project and reopens it, so that the host's sets come in anew.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Tarvo/listados.h"
#include "Tarvo/paneles/controlesDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

namespace Tarvo::paneles::medidasMejora::vistaDetalle {

// The module's 35 window ids, drawn once for the process in this order; every panel uses the same ones. The
// three category captions share one id, and so do the three category choices (events are bound on the
// control itself); five ids are reserved and used by no control.
struct Identificadores {
    wxWindowID wxID_PANEL1, wxID_TIPOMEDIDASTATICBOX, wxID_PANEL1NOMBRETEXT, wxID_PANEL1NOMBRE,
        wxID_PANEL1TIPOMEDIDATEXT, wxID_PANEL1TIPOMEDIDA, wxID_ARACTERISTICASTATICBOX,
        wxID_PANEL1CARACTERISTICASTEXT, wxID_PANEL1CARACTERISTICAS, wxID_CONSUMOENERGETICOSTATICBOX,
        wxID_PANEL1FACTORAJUSTE, wxID_PANEL1FACTORAJUSTETEXT, wxID_PANEL1FUENTEOTRATEXT, wxID_PANEL1FUENTEOTRA,
        wxID_PANEL1ENERGIAINCREMENTATEXT, wxID_PANEL1ENERGIAINCREMENTA, wxID_PANEL1PREGUNTACHECK,
        wxID_PANEL1ENERGIAGASOIL, wxID_PANEL1ENERGIAELECTRICA, wxID_PANEL1PROPANOCHECK,
        wxID_PANEL1ENERGIAPROPANOTEXT, wxID_PANEL1ENERGIAPROPANO, wxID_PANEL1COSTETEXT, wxID_PANEL1COSTE,
        wxID_PANEL1CATEGORIATEXT, wxID_PANEL1CATEGORIAOCHOICE, wxID_PANEL1VIDAUTILTEXT, wxID_PANEL1VIDAUTIL,
        wxID_PANEL1OTROSDATOSTEXT, wxID_PANEL1OTROSDATOS, wxID_PANEL1ACTUALIZARBUTTON,
        wxID_PANEL1FUENTEENERGIATEXT, wxID_PANEL1FUENTEENERGIA, wxID_PANEL1ENERGIATEXT, wxID_PANEL1ENERGIA;
};
const Identificadores& identificadores();

// The carrier key that the energy-source choices select for a stored source: the host's codes "GasNatural",
// "Gasoil", "Carbon" and "BiomasaNoDens" become "Gas Natural", "Gasóleo-C", "Carbón" and "Biomasa/Renovable";
// every other value is its own key.
std::string claveFuente(const std::string& guardada);

// The panel's logical owner is the improvement-measures page. The factor handler scales the saving and the
// increase the form holds before the factor, while the page's tree has a measure selected.
class VistaDetalle : public controlesBase::lienzoBase::LienzoBase,
                     public anfitrion::ConPadreTarvo,
                     public protocoloSeccion::PanelSeccion {
public:
    using Medida = std::shared_ptr<librerias::ormLigero::models::Model>;  // a MedidaMejora

    // `id` is not used: every panel has the id wxID_PANEL1. `real_parent` is the logical owner kept in
    // `parent` (the window parent when null). Shows no record and selects no type.
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, wxWindow* real_parent = nullptr);

    // The section protocol.
    // The widget check: (every control passes, the list of failing controls). `accion` changes nothing.
    std::pair<bool, std::string> comprobarDatos(const std::string& accion) override;
    // The type list for the measure about to be shown (null: a new measure); selects nothing.
    void actualizarListado(const Medida& instancia = nullptr);
    // Shows a measure, or clears the form for a new one (null).
    void cargarDatos(const Medida& instancia) override;

    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the logical owner (the section page); not owned

    // Public for what reads them by name: the page's tooltip table, the page itself and the tests.
    wxButton* actualizarButton = nullptr;
    wxStaticBox* tipoMedidaStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* nombreText = nullptr;
    controlesBase::campoTexto::CampoTexto* nombre = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* tipoMedidaText = nullptr;
    controlesBase::selectorLista::SelectorLista* tipoChoice = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* categoriaText = nullptr;
    controlesBase::selectorLista::SelectorLista* categoriaChoice = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* categoria2Text = nullptr;
    controlesBase::selectorLista::SelectorLista* categoria2Choice = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* categoria3Text = nullptr;
    controlesBase::selectorLista::SelectorLista* categoria3Choice = nullptr;
    wxStaticBox* caracteristicasStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* caracteristicasText = nullptr;
    controlesBase::campoTexto::CampoTexto* caracteristicas = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* otrosDatosText = nullptr;
    controlesBase::campoTexto::CampoTexto* otrosDatos = nullptr;
    wxStaticBox* consumoEnergeticoStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* fuenteEnergiaAhorradaText = nullptr;
    controlesBase::selectorLista::SelectorLista* fuenteEnergiaAhorrada = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* factorAjusteText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* factorAjuste = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* energiaAhorradaText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* energia = nullptr;
    wxCheckBox* preguntaCheck = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* fuenteOtraEnergiaText = nullptr;
    controlesBase::selectorLista::SelectorLista* fuenteOtraEnergia = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* incrementoConsumoText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* incrementoConsumo = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* costeText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* coste = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* vidaUtilText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* vidaUtil = nullptr;

private:
    // The form into the measure (a new MedidaMejora of the open project for "anadirBoton").
    void escribirDatos(librerias::ormLigero::models::Model& instancia) override;
    // Event handlers; the panel runs them itself with a null event to bring dependent controls in line.
    void OnPreguntaCheck(wxCommandEvent* event = nullptr);
    void OnTipoEvent(wxCommandEvent* event = nullptr);
    void OnCategoriaEvent(wxCommandEvent* event = nullptr);
    void OnCategoria2Event(wxCommandEvent* event = nullptr);
    void OnActualizarConjuntosVADRO3Button(wxCommandEvent* event = nullptr);
    void OnRecalcularFactorAjuste(wxCommandEvent* event = nullptr);

    // While the panel is on screen, the type list of a measure of the auditor's own follows the other
    // equipment that other pages add or delete; the type shown stays chosen.
    void seguirOtrosEquipos();
    // The type list for the measure `instancia` (null: a new measure), with its entry `seleccion` selected;
    // entries the choice already offers are not set again.
    void ponerListaTipos(const Medida& instancia, int seleccion);

    void _init_ctrls(wxWindow* prnt, wxWindowID id, const wxPoint& posi, const wxSize& siz, long styles,
                     const wxString& named);
    const listados::Listado* listaTipos_ = nullptr;  // the list the type choice offers

    // The saving and the increase on show are the values before the factor times the factor. What a field
    // last showed from a stored value or from the factor handler, and the value before the factor it came
    // from, so that scaling and storing keep the value before the factor: a field still showing that text
    // stands for its source; a text the auditor typed is taken as typed.
    struct Ajustado {
        bool activo = false;
        wxString texto;
        double origen = 0.0;

        // The field's text as it stands now shows `origen` (nothing when there is none).
        static Ajustado de(controlesBase::campoDecimal::CampoDecimal* campo, std::optional<double> origen);
        bool muestra(controlesBase::campoDecimal::CampoDecimal* campo) const;
        std::optional<double> antesDelFactor(controlesBase::campoDecimal::CampoDecimal* campo) const;
    };
    Ajustado energiaAjustada_, incrementoAjustado_;
};

}  // namespace Tarvo::paneles::medidasMejora::vistaDetalle
