// The detail form of the energy-consumption section: one energy supply of the building (name, description,
// energy carrier) with its cost grid of four rows by twelve months: the monthly consumption, the yearly
// total that follows the months, the price per kWh that follows the chosen fuel (the host project's energy
// prices) and the yearly cost; the widget and model checks, and the record taken from the form or shown in it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <wx/string.h>

#include "Tarvo/paneles/controlesDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

class wxGridEvent;

namespace Tarvo::librerias::ormLigero::models {
class Model;
class Valor;
}
namespace Tarvo::controlesBase::tablaEditable {
class MyGrid;
}

namespace Tarvo::paneles::consumoEnergetico::vistaDetalle {

// The module's window ids, drawn once for the process in this order; every panel uses the same ones.
struct Identificadores {
    wxWindowID wxID_PANEL1, wxID_TIPOCONSUMOSTATICBOX, wxID_PANEL1NOMBRETEXT, wxID_PANEL1NOMBRE,
        wxID_CARACTERISTICASTATICBOX, wxID_PANEL1DESCRIPCIONTEXT, wxID_PANEL1DESCRIPCION,
        wxID_CONSUMOENERGETICOSTATICBOX, wxID_PANEL1TIPOENERGIATEXT, wxID_PANEL1TIPOENERGIACHOICE,
        wxID_PANEL1GRID3;
};
const Identificadores& identificadores();

// A cell text as a finite number: blanks around dropped, an optional sign, digits with at most one decimal
// point (or one decimal comma in its place) and an optional exponent; whatever the process locale. Nothing
// otherwise (inf, nan, a number out of range, thousands separators, units, the empty text).
std::optional<double> leerNumero(const wxString& texto);

// The value cells of the grid in record order: the twelve months (row 0), then the yearly consumption
// (1, 0), the price per kWh (2, 0) and the yearly cost (3, 0), with the Consumo field each one holds.
struct CeldaValor {
    int fila, columna;
    const char* campo;
};
inline constexpr CeldaValor kCeldasValor[15] = {
    {0, 0, "consumoEnero"},      {0, 1, "consumoFebrero"},  {0, 2, "consumoMarzo"},     {0, 3, "consumoAbril"},
    {0, 4, "consumoMayo"},       {0, 5, "consumoJunio"},    {0, 6, "consumoJulio"},     {0, 7, "consumoAgosto"},
    {0, 8, "consumoSeptiembre"}, {0, 9, "consumoOctubre"},  {0, 10, "consumoNoviembre"}, {0, 11, "consumoDiciembre"},
    {1, 0, "consumoAnual"},      {2, 0, "costeFijoMensual"}, {3, 0, "costeAnual"},
};

class VistaDetalle : public controlesBase::lienzoBase::LienzoBase,
                     public anfitrion::ConPadreTarvo,
                     public protocoloSeccion::PanelSeccion {
public:
    using Registro = librerias::ormLigero::models::Model;

    // `id` is not used: every panel has the id wxID_PANEL1. `real_parent` is the logical owner kept in
    // `parent` (the window parent when null). Loads no record: every cell starts empty.
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, wxWindow* real_parent = nullptr);

    // The widget check: (every check passes, the list of failures), name, description, energy, grid; the
    // grid's value cells that are empty or do not read as a number are refused and marked red. A cell still
    // being edited counts with what was typed into it: its editing is ended first.
    std::pair<bool, std::string> comprobarDatos(const std::string& accion) override;
    // Whether one of the fifteen value cells is the empty text (blanks are not empty).
    bool hayValoresTablaVacios() const;
    // The fifteen cells into the record: numbers as decimals, other texts unchanged; a cell still being
    // edited with what was typed into it.
    void cogerDatosTabla(Registro& instancia);
    // Shows a Consumo, or clears the form (null) with the host's electricity price offered.
    void cargarDatos(const std::shared_ptr<Registro>& instancia) override;
    void formateaTabla();
    // The record's fifteen values into the emptied grid (null: only emptied), then formatted and fitted.
    void cargarDatosTabla(const std::shared_ptr<Registro>& instancia);
    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the logical owner (the section page); not owned

    // Public for what reads them by name: the page's tooltip table, the page itself and the tests.
    wxStaticBox* consumoStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* nombreText = nullptr;
    controlesBase::campoTexto::CampoTexto* nombre = nullptr;
    wxStaticBox* caracteristicasStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* descripcionText = nullptr;
    controlesBase::campoTexto::CampoTexto* descripcion = nullptr;
    wxStaticBox* consumoEnergeticoStaticBox = nullptr;
    controlesBase::rotuloFijo::RotuloFijo* tipoEnergiaText = nullptr;
    controlesBase::selectorLista::SelectorLista* tipoEnergiaChoice = nullptr;
    controlesBase::tablaEditable::MyGrid* listaCoste = nullptr;

private:
    // Name, description, energy type, then the grid ("anadirBoton" stores into a new Consumo).
    void escribirDatos(Registro& registro) override;
    // A value cell that is empty or does not read as a number.
    bool celdaRechazada(int fila, int columna) const;

    void _init_coll_listaCoste_Columns(controlesBase::tablaEditable::MyGrid* parent);

    // The host price of the chosen fuel into the price cell.
    void OnCambioCombustible(wxCommandEvent& event);
    // The yearly total, the sum of the twelve month cells that read as numbers, into (1, 0). A month that
    // holds a text that is no number is not counted: it and the total are shown in red.
    void OnListaCoste(wxGridEvent& event);

    void _init_ctrls(wxWindow* prnt, wxWindowID id, const wxPoint& posi, const wxSize& siz, long styles,
                     const wxString& named);

    // Colours each month cell red when it holds a text that does not read as a number (an empty cell
    // aside), in the grid's own colour otherwise; gives the sum of the months that read and whether one
    // did not or the sum is out of range.
    std::pair<double, bool> marcarMeses();
    // Takes the red mark off every value cell that holds a number; with `marcar`, gives it to every refused
    // one (celdaRechazada: the widget check's refusal). A marked cell's text is white, whatever colour it had.
    // Loading a record takes every mark off.
    void marcarVacias(bool marcar);
};

}  // namespace Tarvo::paneles::consumoEnergetico::vistaDetalle
