// The detail form of the lighting section: one record of other lighting (name, description, installed power,
// equivalent hours of use, the annual consumption derived from those two, lamp technology, kind of lighting
// and one picture), the widget and record checks that store it, and the picture buttons.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Tarvo/paneles/controlesDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

namespace Tarvo::paneles::iluminacion::vistaDetalle {

namespace orm = librerias::ormLigero::models;

// The module's window ids, drawn once for the process in this order; every panel uses the same ones, and
// two pairs of controls share an id (their events are bound on the control itself).
struct Identificadores {
    wxWindowID wxID_PANEL1, wxID_PANEL1NOMBREINSTALACION, wxID_PANEL1NOMBREINSTALACIONTEXT, wxID_PANEL1DESCRIPCION,
        wxID_PANEL1DESCRIPCIONTEXT, wxID_PANEL1POTENCIAINSTALDATEXT, wxID_PANEL1POTENCIAINSTALDA,
        wxID_PANEL1POTENCIAUNIDDESTEXT, wxID_PANEL1ILUMINANCIAUNIDDESTEXT, wxID_CARACTERISTICASLINEATEXT,
        wxID_DEMANDALINEATEXT, wxID_PANEL1NUMEROHORASTEXT, wxID_PANEL1NUMEROHORAS,
        wxID_PANEL1CONSUMOANUALUNIDADESTEXT, wxID_PANEL1CONSUMOANUALTEXT, wxID_PANEL1CONSUMOANUAL,
        wxID_ILUMINACIONSTATICBOX, wxID_PANEL1ILUMINACIONCHOICE, wxID_PANEL1ILUMINACIONTEXT, wxID_TIPOSTATICBOX,
        wxID_PANEL1TIPOCHOICE, wxID_PANEL1VERBUTTON, wxID_PANEL1ACTUALIZARBUTTON;
};
const Identificadores& identificadores();

// The host's installation folder, asked once of the host's folder locator (before the first panel is built; start
// folder of the picture dialog: Directorio() + "/Imagenes").
const std::string& Directorio();

class VistaDetalle : public controlesBase::lienzoBase::LienzoBase,
                     public anfitrion::ConPadreTarvo,
                     public protocoloSeccion::PanelSeccion {
public:
    // `id` is not used: every panel has the id wxID_PANEL1. `real_parent` is the logical owner kept in
    // `parent` (the window parent when null). The page builds it with itself as parent, id -1, (230, 83),
    // 770 × 500, wxTAB_TRAVERSAL.
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, wxWindow* real_parent = nullptr);

    // The widget check of the seven inputs: (every control passes, the list of failing controls as
    // "  - name: message" lines joined by "\n   - "). `accion` is not consulted. Shows nothing.
    std::pair<bool, std::string> comprobarDatos(const std::string& accion) override;
    // Shows a record, or empties the form (null: the tree's root).
    void cargarDatos(const std::shared_ptr<orm::Model>& instancia) override;

    // The tooltip table (Tarvo/tips.h) finds controls by window name, while `nombre` and `descripcion` carry
    // their translated window names ("Nombre", "descripcion"; the check messages show them).
    // Runs `trabajo` (the page's tips call) while those controls carry their attribute names, then gives
    // them back their own names, also when `trabajo` throws.
    void conNombresDeAtributo(const std::function<void()>& trabajo);

    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the logical owner (the section page); not owned

    // Public for what reads them by name: the page's tooltip table, the page itself and the tests.
    controlesBase::rotuloFijo::RotuloFijo* nombreText = nullptr;
    controlesBase::campoTexto::CampoTexto* nombre = nullptr;
    wxButton* imagenButton = nullptr;
    wxButton* verButton = nullptr;
    wxButton* borrarButton = nullptr;
    wxStaticBox* CaracteristicasLineaText = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* descripcionText = nullptr;
    controlesBase::campoTexto::CampoTexto* descripcion = nullptr;
    wxStaticBox* eficienciaEnergeticaText = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* potenciaInstaladaText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* potenciaInstalada = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* potenciaInstaladaUnidadesText = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* numeroHorasText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* numeroHoras = nullptr;
    wxStaticText* numeroHorasUnidadesText = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* consumoAnualText = nullptr;
    controlesBase::campoDecimal::CampoDecimal* consumoAnual = nullptr;
    wxStaticText* consumoAnualUnidadesText = nullptr;
    wxStaticBox* iluminacionStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* iluminacionText = nullptr;
    controlesBase::selectorLista::SelectorLista* iluminacionChoice = nullptr;
    wxStaticBox* tipoStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* tipoText = nullptr;
    controlesBase::selectorLista::SelectorLista* tipoChoice = nullptr;

    std::string imageFile;     // the picture file last chosen
    std::string imagenString;  // the picture on show as Base64 text; empty for none

private:
    // The form into the record (a new Iluminacion for "anadirBoton").
    void escribirDatos(orm::Model& registro) override;
    // A modified record that its own check refuses (a repeated name, too many hours) keeps what was written
    // and stays in the tree; a new one is deleted.
    bool conservaLoEscrito() const override { return true; }
    // Keeps consumoAnual = hours × power / 1000 (kWh/año); empty when either is no number as typed.
    void OnCambioConsumo(wxCommandEvent& event);
    // "Ver imagen" and "Borrar imagen" enabled exactly while a picture is held.
    void habilitarBoton();
    void _init_ctrls(wxWindow* prnt, wxWindowID id, const wxPoint& posi, const wxSize& siz, long styles,
                     const wxString& named);
};

}  // namespace Tarvo::paneles::iluminacion::vistaDetalle
