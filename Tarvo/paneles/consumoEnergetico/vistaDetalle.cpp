/*
 * Builds the form for one energy supply and moves its values between the controls and a Consumo
 * record. The table kCeldasValor ties grid cells to record fields, and loading, checking, storing
 * and colouring all loop over it. An edited cell runs OnListaCoste, which sums the months into the
 * yearly cell; a new fuel runs OnCambioCombustible, which rewrites the price cell. The red marks
 * have no flag of their own: marcarVacias reads them back from the cell colours. Checking and
 * storing first end an open cell edit, so that the typed text counts.
 */
#include "Tarvo/paneles/consumoEnergetico/vistaDetalle.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <wx/font.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/tablaEditable.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/ayudasDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "plataforma/controlesBase/selectorLista.h"

namespace Tarvo::paneles::consumoEnergetico::vistaDetalle {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::campoTexto::CampoTexto;
using controlesBase::rotuloFijo::RotuloFijo;
using controlesBase::selectorLista::Clave;
using controlesBase::selectorLista::Opciones;
using controlesBase::selectorLista::SelectorLista;
using controlesBase::tablaEditable::MyGrid;
using estadoComun::vg;
using ayudasDetalle::fuenteDeGrupo;
using ayudasDetalle::texto;
using ayudasDetalle::textoCampo;
using ayudasDetalle::textoClave;

namespace {

// The host project's price object of the open audit, read anew (throws along a broken chain).
orm::RefObjeto preciosAnfitrion() {
    // Each missing link throws instead of giving null, so callers need no test of their own.
    // cargarDatos catches it and leaves the price cell empty; OnCambioCombustible leaves it to
    // protegerManejador.
    if (!vg.proyecto) throw std::runtime_error("no hay ninguna auditoría abierta");
    auto anfitrion = vg.proyecto->proyectoInterfazVadro();
    if (!anfitrion) throw std::runtime_error("la auditoría no tiene proyecto del anfitrión");
    orm::RefObjeto precios = anfitrion->getObjeto("preciosEnergia");
    if (!precios) throw std::runtime_error("el proyecto del anfitrión no tiene precios de la energía");
    return precios;
}

// A host price as the price cell shows it; a price the host leaves without value shows as nothing.
wxString textoPrecio(const orm::RefObjeto& precios, const char* atributo) {
    const orm::Valor v = precios->get(atributo);  // an absent attribute throws
    return textoCampo(v);
}

// The fuels of listadoTipoEnergia and the host price attribute of each (null: the host has none).
struct PrecioCombustible {
    // Matched as text against the key of the choice, so a fuel added to listadoTipoEnergia needs a
    // row here too.
    const char* clave;
    const char* atributo;
};
// A null attribute is not an error: choosing "Gasolina" empties the price cell, while a fuel with
// no row at all makes OnCambioCombustible throw.
constexpr PrecioCombustible kPrecios[] = {
    {"Gas Natural", "precioGasNatural"},
    {"Gasoil-A", nullptr},
    {"Gasóleo-C", "precioGasoleo"},
    {"Electricidad", "precioElectricidad"},
    {"GLP", "precioGLP"},
    {"Carbón", "precioCarbon"},
    {"Biocarburante", "precioBiocarburante"},
    {"Biomasa/Renovable", "precioBiomasaNoDensificada"},
    {"BiomasaDens", "precioBiomasaDensificada"},
    {"Electricidad + Gasolina", nullptr},
    {"Gasolina", nullptr},
    {"GLP + Gasolina", nullptr},
    {"Gas Natural + Gasolina", nullptr},
};

}  // namespace

const Identificadores& identificadores() {
    // A wxWindowIDRef keeps its id reserved as long as it lives. With plain ids, wxWidgets could
    // hand a number out again once the last window using it was destroyed.
    static const std::vector<wxWindowIDRef> reservados = [] {
        std::vector<wxWindowIDRef> r;
        for (int i = 0; i < 11; ++i) r.emplace_back(wxWindow::NewControlId());
        return r;
    }();
    // Filled by position: the eleven ids go to the eleven fields in their declared order. A new
    // field needs the loop count and this list extended together.
    static const Identificadores ids{reservados[0], reservados[1], reservados[2], reservados[3],
                                     reservados[4], reservados[5], reservados[6], reservados[7],
                                     reservados[8], reservados[9], reservados[10]};
    return ids;
}

std::optional<double> leerNumero(const wxString& texto) {
    return librerias::numeros::leerNumeroEscrito(texto.utf8_string());
}

VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxWindow* real_parent)
    : PanelSeccion(&models::Consumo::meta()), parent(real_parent ? real_parent : parent_) {
    _init_ctrls(parent_, id, pos, size, style, name);
}

void VistaDetalle::_init_ctrls(wxWindow* prnt, wxWindowID, const wxPoint& posi, const wxSize& siz, long styles,
                               const wxString& named) {
    const Identificadores& ids = identificadores();
    // Comes before any child control, because the base window was only default-constructed and
    // does not exist natively until Create runs.
    Create(prnt, ids.wxID_PANEL1, posi, siz, styles, named);

    // The controls of a group are siblings of its box, not children. wxWidgets expects the box to
    // be created before the siblings it surrounds, so keep each box ahead of its group.
    consumoStaticBox = new wxStaticBox(this, ids.wxID_TIPOCONSUMOSTATICBOX, _("Escoja el consumo"), wxPoint(0, 10),
                                       wxSize(720, 60), 0, "tipoConsumo");
    fuenteDeGrupo(consumoStaticBox);
    nombreText = new RotuloFijo(this, ids.wxID_PANEL1NOMBRETEXT, _("Nombre"), wxPoint(25, 32), wxSize(50, 25), 0,
                                "nombreText");
    nombreText->SetFormatoTextoNormalNegrita();
    nombre = new CampoTexto(this, ids.wxID_PANEL1NOMBRE, _("Nombre"), wxPoint(150, 30), wxSize(190, 21), 0,
                            wxString(), false, _("Introduzca un nombre"));

    caracteristicasStaticBox = new wxStaticBox(this, ids.wxID_CARACTERISTICASTATICBOX, _("Características"),
                                               wxPoint(0, 80), wxSize(720, 120), 0, "caracteristicasStaticBox");
    fuenteDeGrupo(caracteristicasStaticBox);
    descripcionText = new RotuloFijo(this, ids.wxID_PANEL1DESCRIPCIONTEXT, _("Descripción"), wxPoint(25, 102),
                                     wxSize(110, 25), 0, "descripcionText");
    descripcionText->SetFormatoTextoNormalNegrita();
    descripcion = new CampoTexto(this, ids.wxID_PANEL1DESCRIPCION, _("Descripción"), wxPoint(150, 100),
                                 wxSize(520, 81), wxTE_MULTILINE, wxString(), false, _("Introduzca una descripcón"));

    consumoEnergeticoStaticBox = new wxStaticBox(this, ids.wxID_CONSUMOENERGETICOSTATICBOX, _("Consumo energético"),
                                                 wxPoint(0, 210), wxSize(720, 280), 0, "consumoEnergeticoStaticBox");
    fuenteDeGrupo(consumoEnergeticoStaticBox);
    tipoEnergiaText = new RotuloFijo(this, ids.wxID_PANEL1TIPOENERGIATEXT, _("Tipo de energía"), wxPoint(25, 232),
                                     wxSize(90, 25), 0, "tipoEnergiaText");
    tipoEnergiaText->SetFormatoTextoNormalNegrita();
    Opciones opciones;
    for (const auto& fila : listados::listadoTipoEnergia()) opciones.emplace_back(fila.clave, fila.rotulo());
    tipoEnergiaChoice = new SelectorLista(this, ids.wxID_PANEL1TIPOENERGIACHOICE, opciones, "tipoEnergiaChoice",
                                          wxPoint(150, 230), wxSize(190, 21), 0);
    // The same starting entry that cargarDatos(nullptr) selects. Set from code, it sends no
    // wxEVT_CHOICE, so no price is looked up here.
    tipoEnergiaChoice->SetSelection(3);
    tipoEnergiaChoice->Bind(wxEVT_CHOICE, &VistaDetalle::OnCambioCombustible, this,
                            ids.wxID_PANEL1TIPOENERGIACHOICE);

    listaCoste = new MyGrid(this, ids.wxID_PANEL1GRID3, wxPoint(25, 260), wxSize(675, 230), wxRAISED_BORDER);
    _init_coll_listaCoste_Columns(listaCoste);
    listaCoste->Bind(wxEVT_GRID_CELL_CHANGED, &VistaDetalle::OnListaCoste, this, ids.wxID_PANEL1GRID3);
}

// Null when the owner does not implement the interface.
anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

// ---------------------------------------------------------------------------------------------------
// The cost grid.

void VistaDetalle::_init_coll_listaCoste_Columns(MyGrid* parent_) {
    const wxString meses[] = {_("Ene"), _("Feb"), _("Mar"), _("Abr"), _("May"), _("Jun"),
                              _("Jul"), _("Ago"), _("Sep"), _("Oct"), _("Nov"), _("Dic")};
    const wxString filas[] = {_("Consumo\nmensual\n(kWh/mes)"), _("Consumo\ntotal\n(kWh/año)"), _("Coste\n(€/kWh)"),
                              _("Coste total\n(€/año)")};
    parent_->CreateGrid(4, 12);
    for (int c = 0; c < 12; ++c) parent_->SetColLabelValue(c, meses[c]);
    for (int c = 0; c < 12; ++c) parent_->SetColSize(c, 48);
    // Also a floor for the AutoSizeColumns of cargarDatosTabla: months with short or no text do
    // not shrink their columns below 48 pixels.
    parent_->SetColMinimalAcceptableWidth(48);
    for (int r = 0; r < 4; ++r) {
        parent_->SetRowLabelValue(r, filas[r]);
        parent_->SetRowSize(r, 45);
    }
    // Rows 1 to 3 become one cell across the twelve months, which is why kCeldasValor addresses
    // them at column 0. Row 0 keeps its separate months.
    for (int r = 1; r < 4; ++r) parent_->SetCellSize(r, 0, 1, 12);
    parent_->DisableDragColSize();
    parent_->DisableDragRowSize();
    // formateaTabla works on the member listaCoste, not on `parent_`, so the grid must already be
    // stored there when this method is called.
    formateaTabla();
}

void VistaDetalle::formateaTabla() {
    for (const CeldaValor& celda : kCeldasValor) {
        listaCoste->SetCellAlignment(celda.fila, celda.columna, wxALIGN_CENTRE, wxALIGN_CENTRE);
        listaCoste->SetCellBackgroundColour(celda.fila, celda.columna, listaCoste->GetDefaultCellBackgroundColour());
        listaCoste->SetCellTextColour(celda.fila, celda.columna, listaCoste->GetDefaultCellTextColour());
    }
    // After the loop, which has just given this cell the default background with the others. The
    // grey sets the computed yearly total apart.
    listaCoste->SetCellBackgroundColour(1, 0, *wxLIGHT_GREY);
}

bool VistaDetalle::celdaRechazada(int fila, int columna) const {
    return !leerNumero(listaCoste->GetCellValue(fila, columna));
}

// Decides each cell from three facts: whether it is refused now, whether it is already red, and
// whether new marks are wanted. A refused cell that is not red is left untouched when `marcar` is
// false.
void VistaDetalle::marcarVacias(bool marcar) {
    for (const CeldaValor& celda : kCeldasValor) {
        const bool rechazada = celdaRechazada(celda.fila, celda.columna);
        const bool marcada = listaCoste->GetCellBackgroundColour(celda.fila, celda.columna) == *wxRED;
        // With `marcar` false, a mark already given stays but none is added. Typing January into a
        // new form therefore does not turn the eleven empty months red.
        if (rechazada && (marcar || marcada)) {
            // The text of a marked cell stays readable: the red it may have of its own would not show on the mark.
            listaCoste->SetCellBackgroundColour(celda.fila, celda.columna, *wxRED);
            listaCoste->SetCellTextColour(celda.fila, celda.columna, *wxWHITE);
        } else if (!rechazada) {
            listaCoste->SetCellBackgroundColour(celda.fila, celda.columna,
                                                celda.fila == 1 ? *wxLIGHT_GREY
                                                                : listaCoste->GetDefaultCellBackgroundColour());
            // Only the white that belongs to a mark is undone. A yearly total that OnListaCoste
            // wrote in red, because a month was not counted, keeps its red text.
            if (listaCoste->GetCellTextColour(celda.fila, celda.columna) == *wxWHITE)
                listaCoste->SetCellTextColour(celda.fila, celda.columna, listaCoste->GetDefaultCellTextColour());
        }
    }
    // Changing cell colours does not repaint the grid by itself.
    listaCoste->ForceRefresh();
}

void VistaDetalle::cargarDatosTabla(const std::shared_ptr<Registro>& instancia) {
    // Empties the texts only; the colours of the previous record stay until formateaTabla resets
    // them.
    listaCoste->ClearGrid();
    if (instancia) {
        for (const CeldaValor& celda : kCeldasValor)
            listaCoste->SetCellValue(celda.fila, celda.columna,
                                     wxString::FromUTF8(orm::textoDe(instancia->get(celda.campo))));
    }
    formateaTabla();
    // Follows formateaTabla, which would otherwise wipe the red text again. The returned sum is
    // ignored: the yearly total shown is the one stored in the record, not a new one.
    marcarMeses();
    listaCoste->SetCellTextColour(1, 0, listaCoste->GetDefaultCellTextColour());
    listaCoste->AutoSizeColumns();
}

// With "100", "50,5" and "abc" in three months and the rest empty, the result is 150.5 and true,
// and "abc" turns red. Empty months add nothing and raise no flag.
std::pair<double, bool> VistaDetalle::marcarMeses() {
    double suma = 0.0;
    bool falta = false;
    for (int c = 0; c < 12; ++c) {
        const wxString valor = listaCoste->GetCellValue(0, c);
        const std::optional<double> numero = leerNumero(valor);
        // A cell holding only blanks is not empty, so it is flagged like any other text that is no
        // number.
        const bool noCuenta = !numero && !valor.empty();
        listaCoste->SetCellTextColour(0, c, noCuenta ? *wxRED : listaCoste->GetDefaultCellTextColour());
        falta = falta || noCuenta;
        suma += numero.value_or(0.0);
    }
    // Each number is finite, but their sum may not be: 1e308 in two months overflows to infinity,
    // and the total is then flagged although every month reads.
    return {suma, falta || !std::isfinite(suma)};
}

void VistaDetalle::cogerDatosTabla(Registro& instancia) {
    // Text still in an open cell editor is not yet in the grid, and GetCellValue would return the
    // old value.
    controlesBase::tablaEditable::confirmarEdicion(listaCoste);
    for (const CeldaValor& celda : kCeldasValor) {
        const wxString valor = listaCoste->GetCellValue(celda.fila, celda.columna);
        // "12,5" is stored as the number 12.5. A text that does not read, the empty one included,
        // is stored as text, so the field's kind depends on what was typed.
        if (const auto numero = leerNumero(valor)) instancia.set(celda.campo, *numero);
        else instancia.set(celda.campo, texto(valor));
    }
}

bool VistaDetalle::hayValoresTablaVacios() const {
    bool vacio = false;
    for (const CeldaValor& celda : kCeldasValor)
        if (listaCoste->GetCellValue(celda.fila, celda.columna).empty()) vacio = true;
    return vacio;
}

// ---------------------------------------------------------------------------------------------------
// The section protocol.

void VistaDetalle::cargarDatos(const std::shared_ptr<Registro>& instancia) {
    if (!instancia) {
        wxString precioElectricidadEnVadro3;
        // The price is only an offer, so whatever fails on the way to the host is swallowed here
        // and a new supply can still be entered.
        try {
            precioElectricidadEnVadro3 = textoPrecio(preciosAnfitrion(), "precioElectricidad");
        } catch (...) {
            precioElectricidadEnVadro3.clear();  // no host price to offer: the cell stays empty
        }
        nombre->SetValue(wxString());
        descripcion->SetValue(wxString());
        // The entry at index 3 has to be electricity, since the price offered below is the
        // electricity one. Selecting from code triggers no handler, so that price is written by
        // hand.
        tipoEnergiaChoice->SetSelection(3);
        cargarDatosTabla(nullptr);
        // Must follow cargarDatosTabla, which empties the grid and would erase the price.
        listaCoste->SetCellValue(2, 0, precioElectricidadEnVadro3);
        return;
    }
    nombre->SetValue(textoCampo(instancia->get("nombre")));
    descripcion->SetValue(textoCampo(instancia->get("descripcion")));
    const orm::Valor tipo = instancia->get("tipoEnergia");
    tipoEnergiaChoice->SetStringSelection(tipo.esTexto() ? tipo.comoTexto() : orm::textoDe(tipo));
    cargarDatosTabla(instancia);
}

// The action name is not used: adding and modifying pass the same checks. No check stops the
// others, so the answer lists every failure at once.
std::pair<bool, std::string> VistaDetalle::comprobarDatos(const std::string&) {
    controlesBase::tablaEditable::confirmarEdicion(listaCoste);
    ListadoErrores listadoErrores;
    listadoErrores.comprobar(nombre);
    listadoErrores.comprobar(descripcion);
    if (!tipoEnergiaChoice->esCorrecto())
        listadoErrores.anotar(tipoEnergiaChoice->GetName(), _("Seleccione un tipo de energía"));
    // Marks every refused cell, even when an earlier control has already failed, so the user sees
    // them all together.
    marcarVacias(true);
    const bool celdasRechazadas = std::any_of(std::begin(kCeldasValor), std::end(kCeldasValor),
                                              [&](const CeldaValor& c) { return celdaRechazada(c.fila, c.columna); });
    // One entry stands for the whole grid: fifteen empty cells add a single line to the list, and
    // the red marks show which ones.
    if (celdasRechazadas) listadoErrores.anotar(_("Consumo energético"), _("Revise los valores de la tabla"));
    return listadoErrores.respuesta();
}

// Nothing is tested here; comprobarDatos is what keeps refused cells out of a record.
void VistaDetalle::escribirDatos(Registro& instancia) {
    instancia.set("nombre", texto(nombre->GetValue()));
    instancia.set("descripcion", texto(descripcion->GetValue()));
    instancia.set("tipoEnergia", textoClave(tipoEnergiaChoice->GetStringSelection()));
    cogerDatosTabla(instancia);
}

// ---------------------------------------------------------------------------------------------------
// Handlers.

void VistaDetalle::OnCambioCombustible(wxCommandEvent&) {
    protocoloSeccion::protegerManejador("No se ha podido poner el precio del combustible.", [this] {
        const std::string combustibleEscogido = textoClave(tipoEnergiaChoice->GetStringSelection());
        listados::Diccionario<wxString> diccionarioConCostesVADRO3;
        // The whole table is filled before the lookup. If the host lacks the attribute of one
        // fuel, the exception leaves the price cell as it was, whichever fuel was chosen.
        for (const PrecioCombustible& p : kPrecios)
            diccionarioConCostesVADRO3.poner(p.clave, p.atributo ? textoPrecio(preciosAnfitrion(), p.atributo)
                                                                 : wxString());
        const wxString* precio = diccionarioConCostesVADRO3.buscar(combustibleEscogido);
        if (!precio) throw std::runtime_error("combustible sin precio: " + combustibleEscogido);
        // Replaces a price typed by hand. The yearly cost in (3, 0) is not recalculated.
        listaCoste->SetCellValue(2, 0, *precio);
    });
}

void VistaDetalle::OnListaCoste(wxGridEvent&) {
    protocoloSeccion::protegerManejador("No se ha podido sumar el consumo anual.", [this] {
        // Runs after an edit of any cell, the yearly total included, so a total typed by hand is
        // replaced at once by the sum of the months.
        const auto [consumoTotal, falta] = marcarMeses();
        // wxGrid sends no cell-changed event for a value set from code, so this does not call the
        // handler again.
        listaCoste->SetCellValue(1, 0, wxString::FromUTF8(librerias::numeros::textoDecimal(consumoTotal)));
        listaCoste->SetCellTextColour(1, 0, falta ? *wxRED : listaCoste->GetDefaultCellTextColour());
        // Last, so that it judges the total just written: a yearly cell that the check had marked
        // as empty loses its mark here.
        marcarVacias(false);
    });
}

}  // namespace Tarvo::paneles::consumoEnergetico::vistaDetalle
