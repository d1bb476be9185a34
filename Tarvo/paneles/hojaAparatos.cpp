/*
 * Shows the open project's equipment as a tree grouped by category, beside a detail panel that
 * follows the selection. The constructor builds the controls, then the tree's icons. cargarArbol
 * reads the register, sorts the records into one list per category and hands each list to
 * anadirHijo, which adds the node and its items. A selection loads the record into the detail
 * panel, and storing goes back through that same panel. The flag reconstruyendo_ keeps the
 * selection handler quiet while the tree is being filled.
 */
#include "Tarvo/paneles/hojaAparatos.h"

#include <algorithm>
#include <stdexcept>

#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"

namespace Tarvo::paneles::hojaAparatos {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using protocoloSeccion::protegerManejador;
using models::OtroEquipo;

namespace {

// An index into archivosIconos(). Category 2 gets 9 + 2 = 11, "azul.png"; adding or moving a file
// before these four means changing this number.
constexpr int kPrimerIconoCategoria = 9;  // the node of the first category; the others follow

// Constructed when the module loads, which is what registers the page; it also supplies the tree's
// window id.
const paginaRegistros::RegistroPagina<HojaAparatos> registro("Tarvo.paneles.hojaAparatos.HojaAparatos");

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() { return registro.idArbol(); }

const std::vector<std::vector<std::string>>& archivosIconos() {
    static const std::vector<std::vector<std::string>> archivos = [] {
        // Index 0 lies directly in the images folder; the twelve added below lie in "otrosEquipos"
        // and take indices 1 to 12.
        std::vector<std::vector<std::string>> r = {{"edificioObjeto.ico"}};
        for (const char* archivo : {"mixto3.ico", "electrodomesticos.png", "tratamientoAgua.png", "elevador.png",
                                    "edificio.png", "consumo.png", "parking.png", "vending.png", "verde.png",
                                    "rojo.png", "azul.png", "naranja.png"})
            r.push_back({"otrosEquipos", archivo});
        return r;
    }();
    return archivos;
}

const std::vector<std::string>& categorias() {
    // N_ only marks the texts for translation. The keys stay untranslated because they are
    // compared with stored values; _() is applied when a node is labelled.
    static const std::vector<std::string> claves = {N_("Otros sistemas de clima y ACS"), N_("Sistemas y equipos"),
                                                    N_("Procesos propios del edificio"), N_("Puntos de carga")};
    return claves;
}

HojaAparatos::HojaAparatos(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : PaginaRegistros(parent_) {
    // Checked before any control is created, because cargarArbol uses the project without testing
    // it.
    if (!vg.proyecto) throw std::runtime_error("la página de otros equipos necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    // Needs the tree that _init_ctrls has just created.
    iniciaIconosArbol();
    estrenar(_("CA - Otros equipos"));
}

HojaAparatos::~HojaAparatos() { paginaRegistros::soltarArbol(arbolOtrosEquipos, reconstruyendo_); }

void HojaAparatos::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt,
                               const wxSize& size_prnt, long style_prnt, const wxString& name_prnt) {
    crearPagina(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);

    arbolOtrosEquipos = crearArbol(wxID_PANEL1TREECTRL1(), "arbolOtrosEquipos", &HojaAparatos::OnArbolOtrosEquipos);
    vistaDetalle = crearVista<VistaDetalle>();
    tips::tipsOtrosEquipos(vistaDetalle);
    barraAcciones = crearBarra<BarraAcciones>(150);
    franjaTitulo = crearFranja();
}

void HojaAparatos::iniciaIconosArbol() {
    iconosArbol = paginaRegistros::iconosDeArchivos(arbolOtrosEquipos, archivosIconos());
}

void HojaAparatos::cargarArbol(ArbolFoco* arbol) {
    // Lives until the function returns, so selection events raised while the tree changes do not
    // reload the detail panel.
    const paginaRegistros::Reconstruyendo enObras(reconstruyendo_);
    const wxTreeItemId raiz = paginaRegistros::empezarArbol(arbol);
    // The old ids belong to the previous fill and must not be mixed with the new ones.
    elementosArbol.clear();
    if (vg.proyecto->tieneAtributo("otrosEquipos")) {
        // The project's equipment by category in one reading of the register, held here while it is read.
        std::vector<Equipos> porCategoria(categorias().size());
        // Wrapped as Valor so that they compare directly with the field read from each record.
        std::vector<orm::Valor> claves(categorias().begin(), categorias().end());
        const orm::Valor proyecto(vg.proyecto);
        const auto registros = OtroEquipo::meta().objects().all();
        for (const auto& registro : *registros) {
            const orm::Valor categoria = registro->get("categoria");
            const auto clave = std::find(claves.begin(), claves.end(), categoria);
            // Records of another project, or with a category outside the four keys, do not appear
            // in the tree.
            if (clave == claves.end() || !(registro->get("proyecto") == proyecto)) continue;
            // The key's position is the list's index: "Procesos propios del edificio" goes to list
            // 2. Records keep the register's order within their category.
            if (auto equipo = std::dynamic_pointer_cast<OtroEquipo>(registro))
                porCategoria[static_cast<std::size_t>(clave - claves.begin())].push_back(std::move(equipo));
        }
        for (std::size_t i = 0; i < categorias().size(); ++i)
            anadirHijo(raiz, arbol, porCategoria[i], _(categorias()[i]));
    }
    arbol->ExpandAll();
}

void HojaAparatos::anadirHijo(const wxTreeItemId& root, ArbolFoco* arbol, const Equipos& listado,
                              const wxString& nombreCategoriaegoria) {
    const wxTreeItemId nodo = arbol->AppendItem(root, nombreCategoriaegoria);
    elementosArbol.push_back(nodo);
    arbol->SetItemTextColour(nodo, wxColour(0, 64, 128));
    arbol->SetItemBold(nodo);
    for (std::size_t i = 0; i < categorias().size(); ++i) {
        // Matched on the translated label, so callers must pass the text through _() as
        // cargarArbol does.
        if (nombreCategoriaegoria == _(categorias()[i])) {
            arbol->SetItemImage(nodo, kPrimerIconoCategoria + static_cast<int>(i), wxTreeItemIcon_Normal);
            break;
        }
    }
    // Each record takes its own icon from posicionIcono(), independently of the node's.
    for (const auto& equipo : listado)
        elementosArbol.push_back(paginaRegistros::anadirRegistro(arbol, nodo, *equipo, equipo->posicionIcono()));
}

void HojaAparatos::OnArbolOtrosEquipos(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar el equipo.", [this] {
        // The cast gives null when the selection yields no equipment record, and that null is
        // passed on to the detail panel.
        vistaDetalle->cargarDatos(
            std::dynamic_pointer_cast<OtroEquipo>(paginaRegistros::registroElegido(arbolOtrosEquipos, OtroEquipo::meta())));
    });
}

// The page holds no form data itself; the detail panel does the storing.
void HojaAparatos::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace Tarvo::paneles::hojaAparatos
