/*
 * Builds the improvement-measures page and moves measures between the project, the tree and the
 * detail panel. The constructor creates the controls, sets their tooltips, loads the icons and
 * then opens the page. cargarArbol rebuilds the tree from the project's list, and selecting an
 * item loads its measure into vistaDetalle. cogerDatosDelPanel passes a save request to that same
 * panel. While reconstruyendo_ is set, selection events are ignored.
 */
#include "Tarvo/paneles/hojaPropuestas.h"

#include <stdexcept>
#include <utility>

#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/paneles/medidasMejora/vistaDetalle.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/selectorLista.h"

namespace Tarvo::paneles::hojaPropuestas {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using protocoloSeccion::protegerManejador;
using models::MedidaMejora;

namespace {

// Its construction at load time registers the page, and it also supplies the tree's window id.
const paginaRegistros::RegistroPagina<HojaPropuestas> registro("Tarvo.paneles.hojaPropuestas.HojaPropuestas");

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() { return registro.idArbol(); }

// A measure's posicionIcono() picks its image by position, counting from 0: 1 is the logo and 9 is
// the car. Inserting or moving an entry therefore changes the icons of the measures that point
// past it, so the order must stay in step with posicionIcono().
const std::vector<std::vector<std::string>>& archivosIconos() {
    static const std::vector<std::vector<std::string>> archivos = {
        {"edificioObjeto.ico"},
        {"logoVadro.ico"},
        {"otrosEquipos", "mixto3.ico"},
        {"otrosEquipos", "electrodomesticos.png"},
        {"otrosEquipos", "tratamientoAgua.png"},
        {"otrosEquipos", "elevador.png"},
        {"instalacionesTermicas", "calefaccionRefrigeracionAguaCaliente.ico"},
        {"instalacionesTermicas", "iluminacion.ico"},
        {"instalacionesTermicas", "contribuciones.ico"},
        {"movilidad", "coche.png"},
        {"otrosEquipos", "ofimatica.png"},
    };
    return archivos;
}

HojaPropuestas::HojaPropuestas(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style, const wxString& name)
    : PaginaRegistros(parent_) {
    // Stops before any control exists, since cargarArbol dereferences vg.proyecto without a test
    // of its own.
    if (!vg.proyecto) throw std::runtime_error("la página de medidas de mejora necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    // Needs the tree made by _init_ctrls, because the images are attached to it.
    iniciaIconosArbol();
    estrenar(_("CA - Medidas de mejora"));
}

HojaPropuestas::~HojaPropuestas() { paginaRegistros::soltarArbol(arbolMedidasMejora, reconstruyendo_); }

void HojaPropuestas::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt,
                                 const wxSize& size_prnt, long style_prnt, const wxString& name_prnt) {
    crearPagina(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);

    arbolMedidasMejora = crearArbol(wxID_PANEL1TREECTRL1(), "arbolMedidasMejora", &HojaPropuestas::OnArbolMedidasMejora);
    vistaDetalle = crearVista<VistaDetalle>();
    // Must follow crearVista, as it reads the panel's controls through vistaDetalle.
    ponerTips();
    barraAcciones = crearBarra<BarraAcciones>();
    franjaTitulo = crearFranja();
}

void HojaPropuestas::ponerTips() {
    // The help texts go on the controls the tooltip table knows by the panel's member names; the controls keep
    // their own window names (the panel's messages show them).
    std::pair<wxWindow*, const char*> controles[] = {
        {vistaDetalle->nombre, "nombre"},
        {vistaDetalle->tipoChoice, "tipoChoice"},
        {vistaDetalle->caracteristicas, "caracteristicas"},
        {vistaDetalle->otrosDatos, "otrosDatos"},
        {vistaDetalle->coste, "coste"},
        {vistaDetalle->vidaUtil, "vidaUtil"},
        {vistaDetalle->energia, "energia"},
        {vistaDetalle->incrementoConsumo, "incrementoConsumo"},
    };
    std::vector<wxString> nombres;
    for (auto& [control, nombre] : controles) {
        // Names are saved in the order of controles, so index i in both lists means the same
        // control. The coste field, for example, is called "coste" during the tips call and then
        // gets its saved name back.
        nombres.push_back(control->GetName());
        control->SetName(nombre);
    }
    // The destructor puts the names back when ponerTips ends, also when tipsMejoras throws. It
    // holds references, so it must be declared after both lists in order to be destroyed before
    // them.
    struct Restaurar {
        decltype(controles)& lista;
        const std::vector<wxString>& nombres;
        ~Restaurar() {
            for (std::size_t i = 0; i < nombres.size(); ++i) lista[i].first->SetName(nombres[i]);
        }
    } restaurar{controles, nombres};
    tips::tipsMejoras(vistaDetalle);
}

void HojaPropuestas::iniciaIconosArbol() {
    iconosArbol = paginaRegistros::iconosDeArchivos(arbolMedidasMejora, archivosIconos());
}

void HojaPropuestas::cargarArbol(ArbolFoco* arbol) {
    // Keeps the selection handler quiet until the fill is over, including when the fill ends in an
    // exception.
    const paginaRegistros::Reconstruyendo enObras(reconstruyendo_);
    const wxTreeItemId raiz = paginaRegistros::empezarArbol(arbol);
    elementosArbol.clear();
    // Items are added in list order, so elementosArbol[i] belongs to the measure at position i. An
    // empty list leaves just the root.
    for (const auto& medida : vg.proyecto->listaDe<MedidaMejora>("medidasMejora"))
        elementosArbol.push_back(paginaRegistros::anadirRegistro(arbol, raiz, *medida, medida->posicionIcono()));
    arbol->Expand(raiz);
}

void HojaPropuestas::OnArbolMedidasMejora(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar la medida.", [this] {
        // With no measure chosen, or a record of another type, the cast yields null and the panel
        // receives null.
        vistaDetalle->cargarDatos(
            std::dynamic_pointer_cast<MedidaMejora>(paginaRegistros::registroElegido(arbolMedidasMejora, MedidaMejora::meta())));
    });
}

void HojaPropuestas::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace Tarvo::paneles::hojaPropuestas
