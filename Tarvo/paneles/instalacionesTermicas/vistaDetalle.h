// The detail form of the thermal-installations section: the audit data kept beside one installation of the
// host project (description, year, adjustment factor, lamp type for lighting, control system and its BAC
// class, one picture), the widget and model checks that store it, and the refresh that writes the audit
// into the host project and reopens it on the host's current installations.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Tarvo/paneles/controlesDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

namespace Tarvo::paneles::instalacionesTermicas::vistaDetalle {

namespace orm = librerias::ormLigero::models;

// The module's window ids, drawn once for the process in this order; every panel uses the same ones, and
// several controls share an id (their events are bound on the control itself).
struct Identificadores {
    wxWindowID wxID_PANEL1, wxID_PANEL1NUMERO, wxID_CARACTERISTICASTATICBOX, wxID_PANEL1DESCRIPCIONTEXT,
        wxID_PANEL1DESCRIPCION, wxID_PANEL1ANNOINSTALACIONESTEXT, wxID_PANEL1ANNOINSTALACIONES,
        wxID_PANEL1ACTUALIZARBUTTON, wxID_ONSUMOENERGETICOSTATICBOX, wxID_PANEL1FACTORAJUSTETEXT,
        wxID_PANEL1FACTORAJUSTE, wxID_PANEL1ILUMINACIONCHOICE, wxID_PANEL1ILUMINACIONTEXT,
        wxID_ILUMINACIONSTATICBOX, wxID_SISTEMACONTROLSTATICBOX, wxID_PANEL1SISTEMACONTROLTEXT,
        wxID_PANEL1SISTEMACONTROLCHOICE, wxID_PANEL1CLASEFUNCIONTEXT, wxID_PANEL1CLASEFUNCIONCHOICE,
        wxID_PANEL1PREGUNTACHECK, wxID_PANEL1VERBUTTON;
};
const Identificadores& identificadores();

// The host's installation folder, asked once of the host's folder locator (start folder of the picture
// dialog).
const std::string& Directorio();

class VistaDetalle : public controlesBase::lienzoBase::LienzoBase,
                     public anfitrion::ConPadreTarvo,
                     public protocoloSeccion::PanelSeccion {
public:
    // `id` is not used: every panel has the id wxID_PANEL1. `real_parent` is the logical owner kept in
    // `parent` (the window parent when null).
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, wxWindow* real_parent = nullptr);

    // Shows an installation, or clears the form (null).
    void cargarDatos(const std::shared_ptr<orm::Model>& instancia) override;
    // The widget check: description, year, adjustment factor, and the control-system description while it
    // is required.
    std::pair<bool, std::string> comprobarDatos(const std::string& accion) override;

    // The tooltip table (Tarvo/tips.h) finds controls by window name, while `descripcion` keeps its own
    // (its error messages show it). Runs `trabajo` (the page's tips call) while it carries the name
    // "descripcion", then gives it back its own name, also when `trabajo` throws.
    void conNombresDeAtributo(const std::function<void()>& trabajo);

    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the logical owner (the section page); not owned

    // Public for what reads them by name: the page's tooltip table, the page itself and the tests.
    wxButton* actualizarButton = nullptr;
    wxButton* imagenButton = nullptr;
    wxButton* verButton = nullptr;
    wxButton* borrarButton = nullptr;
    wxStaticBox* caracteristicasStaticBox = nullptr;
    controlesBase::campoTexto::CampoTexto* descripcion = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* annoText = nullptr;
    controlesBase::campoEntero::CampoEntero* anno = nullptr;
    wxStaticBox* consumoEnergeticoStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* factorAjusteText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* factorAjuste = nullptr;
    wxStaticBox* iluminacionStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* iluminacionText = nullptr;
    controlesBase::selectorLista::SelectorLista* iluminacionChoice = nullptr;
    wxStaticBox* sistemaControlStaticBox = nullptr;
    wxCheckBox* sistemaControlCheckBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* claseFuncionText = nullptr;
    controlesBase::selectorLista::SelectorLista* claseFuncionChoice = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* descripcionClaseFuncionText = nullptr;
    controlesBase::campoTexto::CampoTexto* descripcionClaseFuncion = nullptr;

    std::string imageFile;     // the picture file last chosen
    std::string imagenString;  // the picture on show as Base64 text; empty for none

private:
    // The form into the installation. Installations are never added here.
    void escribirDatos(orm::Model& instancia) override;
    // After a store the installation holds what the controls held, whether or not its own check passed.
    bool conservaLoEscrito() const override { return true; }
    // Lays out the lighting and control-system groups for the record's kind (null: no record).
    void OnMostrarIluminacion(const std::shared_ptr<orm::Model>& instancia = nullptr);
    void habilitarBoton();

    void OnEleccionSistemaControl(wxCommandEvent& evt);
    void OnActualizarInstalacionesVADRO3Button(wxCommandEvent& event);

    void _init_ctrls(wxWindow* prnt, wxWindowID id, const wxPoint& posi, const wxSize& siz, long styles,
                     const wxString& named);
    void mostrarSistemaControl(bool tieneSistema);
};

}  // namespace Tarvo::paneles::instalacionesTermicas::vistaDetalle
