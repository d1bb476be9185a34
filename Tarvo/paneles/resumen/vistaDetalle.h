// The summary view of the audit: a title, the button "Actualizar resumen", five radio buttons and five
// read-only grids stacked on one rectangle, one shown at a time. The listings are computed afresh each time
// they are shown, from the host project's installations (corrected by each one's adjustment factor) and the
// audit's own records; nothing is stored and no record changes.
//
// Loading the module sets the process locale to the user's default (LC_ALL) for display: the listings show
// their numbers with one decimal and the locale's digit grouping. Stored and sent numbers never go through
// that locale (they use Tarvo/librerias/numeros.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <wx/string.h>

#include "Tarvo/librerias/ormLigero/models.h"
#include "plataforma/KitVentanas/tablaEditable.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

class wxButton;
class wxCommandEvent;
class wxGridEvent;
class wxRadioButton;

namespace Tarvo::controlesBase::rotuloFijo {
class RotuloFijo;
}

namespace Tarvo::paneles::resumen::vistaDetalle {

// The module's window ids, drawn once for the process in this order; every panel uses the same ones, and
// several grids share an id (their events are bound on the grid itself).
struct Identificadores {
    wxWindowID wxID_PANEL1, wxID_PANEL1AUDITORIA, wxID_PANEL1SINAGRUPAR, wxID_PANEL1AGRUPADOS, wxID_PANEL1GRID4,
        wxID_PANEL1GRID3, wxID_PANEL1AGRUPADOSPORCOMBUSTIBLES, wxID_PANEL1AGRUPADOSPORMEJORAS,
        wxID_PANEL1INSTALACIONESAGRUPADOSPORMEJORAS, wxID_PANEL1ACTUALIZARBUTTON;
};
const Identificadores& identificadores();

// A listing's number cell: "%.1f" with digit grouping under the process locale (display only).
wxString textoConsumo(double valor);

using Tabla = KitVentanas::tablaEditable::MyGrid;

// The bytes a listing's grid holds for its rows: the cells of its distinct rows and one entry for each run
// of rows that repeat kept ones (its texts, each kept once, aside). Zero for a grid that is not a listing.
std::size_t bytesDeFilas(Tabla* tabla);

// The rows of one listing as it is built (defined with the listings).
class Filas;

class VistaDetalle : public controlesBase::lienzoBase::LienzoBase, public anfitrion::ConPadreTarvo {
public:
    // Needs the open audit (vg.proyecto): without it std::runtime_error is thrown before any window is made.
    // The first listing runs during construction (after a refresh that reopened the audit, the listing the
    // refresh was made from); a listing that fails is logged and shown to the user as "No se ha podido
    // mostrar el listado del resumen.", its grid left empty. `id` is not used: the panel always has wxID_PANEL1. `real_parent`, when given, is kept in
    // `parent` instead of the window parent. The summary page builds it as
    //   new VistaDetalle(this, -1, wxPoint(230, 83), wxSize(770, 500), wxTAB_TRAVERSAL, "vistaDetalle");
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, wxWindow* real_parent = nullptr);

    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the logical owner (the summary page); not owned

    controlesBase::rotuloFijo::RotuloFijo* auditoriaText = nullptr;
    wxButton* actualizarButton = nullptr;
    wxRadioButton* sinAgrupar = nullptr;
    wxRadioButton* agrupados = nullptr;
    wxRadioButton* agrupadosPorCombustibles = nullptr;
    wxRadioButton* agrupadosPorMejoras = nullptr;
    wxRadioButton* instalacionPorMejoras = nullptr;
    Tabla* listadoInstalacionPorMejoras = nullptr;
    Tabla* listadoResumenAgrupados = nullptr;
    Tabla* listadoResumenSinAgrupar = nullptr;
    Tabla* listadoResumenAgrupadosPorCombustibles = nullptr;
    Tabla* listadoResumenAgrupadosPorMejoras = nullptr;

private:
    // Column set-ups (0 rows, the grid's columns and translated headings); `parent` is the grid just made.
    void _init_coll_listadoResumenInstalacionPorMedidas_Columns(Tabla* parent);
    void _init_coll_listadoResumenAgrupados_Columns(Tabla* parent);
    void _init_coll_listadoResumenSinAgrupar_Columns(Tabla* parent);
    void _init_coll_listadoResumenAgrupadosPorCombustibles_Columns(Tabla* parent);
    void _init_coll_listadoResumenAgrupadosPorMejoras_Columns(Tabla* parent);

    // Shows the grid of the selected radio button, hides the other four, then cargarDatos(). The event
    // (null when the panel calls it itself) is not read.
    void onAgruparOSinAgruparRadio(wxCommandEvent* event = nullptr);
    // Grid handlers: show their own grid and hide the other four; nothing else.
    void OnListadoResumenSinAgrupar(wxGridEvent& event);
    void OnListadoResumenAgrupados(wxGridEvent& event);
    void OnListadoResumenAgrupadosPorCombustibles(wxGridEvent& event);
    void OnListadoResumenAgrupadosPorMejoras(wxGridEvent& event);
    void OnListadoResumenInstalacionesMejoras(wxGridEvent& event);

    // Rebuilds the listing of the selected radio button (the measure listings without exporting).
    void cargarDatos();
    // "Actualizar resumen": as cargarDatos(), but the two measure listings run with `actualizar` true
    // (export to the host, all plug-in pages closed and the audit reopened, its summary showing the same
    // listing; this grid is filled only when no reopened summary did so). A failure is logged and the host
    // goes on.
    void OnActualizarButton(wxCommandEvent& event);
    // Empties a grid: ClearGrid(), then all its rows deleted at once.
    void borradoTabla(Tabla* tabla);

    // The listings; each empties its own grid first, builds its rows and only then shows them, ending
    // with one empty row. The grids draw their cells from the listing's rows, visible cells only.
    void cargarDatosSinAgrupar();
    void cargarDatosAgrupados();
    void cargarDatosAgrupadosPorCombustibles();
    void cargarDatosAgrupadosPorMejoras(bool actualizar = false);
    void cargarDatosInstalacionPorMejoras(bool actualizar = false);
    // One row of the installation-by-measure listing for one service of one installation of a host measure
    // set (`diccionario`: an entry of MedidaMejora::listadoInstalaciones()), added to `filas`.
    void filaGenerica(Filas& filas, const wxString& nombreConjunto,
                      const librerias::ormLigero::models::Tabla& diccionario, double consumoTotalProyecto,
                      double consumoTotal, double porcAhorro);

    void _init_ctrls(wxWindow* prnt, wxWindowID id, const wxPoint& posi, const wxSize& siz, long styles,
                     const wxString& named);
    void mostrarSolo(Tabla* tabla);
    // The five radio buttons in their order on the panel.
    std::vector<wxRadioButton*> radios() const;
    // The listing of the selected radio button; `actualizar` reaches the two measure listings.
    void refrescar(bool actualizar);
    // Export to the host, then all plug-in pages closed and the audit opened again; true when the reopened
    // audit's summary has built the selected listing.
    bool exportarYReabrir();
};

}  // namespace Tarvo::paneles::resumen::vistaDetalle
