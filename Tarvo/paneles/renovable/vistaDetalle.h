// The detail form of the renewable-installations section: one renewable installation (name, kind of energy
// generated, batteries for electricity, description, year, energy generated per year, one picture), the
// widget and model checks, and the record taken from the form or shown in it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "Tarvo/paneles/controlesDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

namespace Tarvo::librerias::ormLigero::models {
class Model;
}

namespace Tarvo::paneles::renovable::vistaDetalle {

// The module's window ids, drawn once for the process in this order; every panel uses the same ones. The
// view and delete picture buttons share wxID_PANEL1VERBUTTON (each binding is made on its own button).
struct Identificadores {
    wxWindowID wxID_PANEL1, wxID_TIPORENOVABLETATICBOX, wxID_PANEL1NOMBRETEXT, wxID_PANEL1NOMBRE,
        wxID_PANEL1TIPOENERGIATEXT, wxID_PANEL1TIPOENERGIACHOICE, wxID_PANEL1DESCRIPCIONTEXT,
        wxID_PANEL1DESCRIPCION, wxID_PANEL1BATERIAS, wxID_PANEL1CAPACIDADBATERIASTEXT,
        wxID_PANEL1CAPACIDADBATERIAS, wxID_PANEL1DESCRIPCIONBATERIASTEXT, wxID_PANEL1DESCRIPCIONBATERIAS,
        wxID_ARACTERISTICASTATICBOX, wxID_ONSUMOENERGETICOSTATICBOX, wxID_PANEL1ENERGIAGENERADATEXT,
        wxID_PANEL1ENERGIAGENERADA, wxID_PANEL1ANNOINSTALACIONESTEXT, wxID_PANEL1ANNOINSTALACIONES,
        wxID_PANEL1VERBUTTON, wxID_PANEL1ACTUALIZARBUTTON;
};
const Identificadores& identificadores();

// The host's installation folder, asked once of the host's folder locator (start folder of the picture
// dialog).
const std::string& Directorio();

class VistaDetalle : public controlesBase::lienzoBase::LienzoBase,
                     public anfitrion::ConPadreTarvo,
                     public protocoloSeccion::PanelSeccion {
public:
    using Registro = librerias::ormLigero::models::Model;

    // `id` is not used: every panel has the id wxID_PANEL1. `real_parent` is the logical owner kept in
    // `parent` (the window parent when null). Loads no record.
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, wxWindow* real_parent = nullptr);

    // Shows a Renovable, or clears the form (null).
    void cargarDatos(const std::shared_ptr<Registro>& instancia) override;
    // The widget check: (every control passes, the list of failing controls).
    std::pair<bool, std::string> comprobarDatos(const std::string& accion) override;
    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the logical owner (the section page); not owned

    // Public for what reads them by name: the page's tooltip table, the page itself and the tests.
    wxStaticBox* tipoRenovableStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* nombreText = nullptr;
    controlesBase::campoTexto::CampoTexto* nombre = nullptr;
    wxButton* imagenButton = nullptr;
    wxButton* verButton = nullptr;
    wxButton* borrarButton = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* tipoEnergiaText = nullptr;
    controlesBase::selectorLista::SelectorLista* tipoEnergiaChoice = nullptr;
    wxCheckBox* baterias = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* capacidadBateriasText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* capacidadBaterias = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* descripcionBateriasText = nullptr;
    controlesBase::campoTexto::CampoTexto* descripcionBaterias = nullptr;
    wxStaticBox* caracteristicasStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* descripcionText = nullptr;
    controlesBase::campoTexto::CampoTexto* descripcion = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* annoText = nullptr;
    controlesBase::campoEntero::CampoEntero* anno = nullptr;
    wxStaticBox* consumoEnergeticoStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* energiaGeneradaText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* energiaGenerada = nullptr;

    std::string imageFile;     // the picture file last confirmed in the dialog
    std::string imagenString;  // the picture held, as Base64 text; empty for none

private:
    // The form into the record (a new Renovable for "anadirBoton").
    void escribirDatos(Registro& instancia) override;
    void OnTipoEnergiaChoice(wxCommandEvent* event);
    void OnBateriasCheck(wxCommandEvent& event);
    void cambioEnergiaGenerada(wxCommandEvent& event);
    void habilitarBoton();

    void _init_ctrls(wxWindow* prnt, wxWindowID id, const wxPoint& posi, const wxSize& siz, long styles,
                     const wxString& named);
    void mostrarBaterias(bool mostrar);

};

}  // namespace Tarvo::paneles::renovable::vistaDetalle
