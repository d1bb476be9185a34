#include "Tarvo/paneles/hojaPropuestas.h"

#include <stdexcept>
#include <utility>

#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/hojaClima.h"
#include "Tarvo/paneles/medidasMejora/vistaDetalle.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/selectorLista.h"

namespace Tarvo::paneles::hojaPropuestas {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using instalacionesTermicas::barraAcciones::protegerManejador;
using models::MedidaMejora;

namespace {

const bool registrada = [] {
    anfitrion::registrarPagina("Tarvo.paneles.hojaPropuestas.HojaPropuestas",
                               [](wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name) -> wxWindow* {
                                   return new HojaPropuestas(parent, id, pos, size, style, name);
                               });
    return true;
}();

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() {
    static const wxWindowIDRef id = wxWindow::NewControlId();
    return id;
}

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
    : parent(parent_) {
    (void)registrada;
    if (!vg.proyecto) throw std::runtime_error("la página de medidas de mejora necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    nombre_ = std::string(_("CA - Medidas de mejora").utf8_str());
    iniciaIconosArbol();
    elementosArbol.clear();
    cargarArbol(arbolMedidasMejora);
}

HojaPropuestas::~HojaPropuestas() {
    // The items go while the tree is whole, and the tree lets go of the image list that goes with the page.
    if (arbolMedidasMejora) {
        reconstruyendo_ = true;
        arbolMedidasMejora->DeleteAllItems();
        arbolMedidasMejora->SetImageList(nullptr);
    }
}

void HojaPropuestas::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt,
                                 const wxSize& size_prnt, long style_prnt, const wxString& name_prnt) {
    Create(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    parent = prnt;

    arbolMedidasMejora = new ArbolFoco(this, wxID_PANEL1TREECTRL1(), wxPoint(0, 8), wxSize(216, 584),
                                       wxTR_HAS_BUTTONS, "arbolMedidasMejora");
    arbolMedidasMejora->SetName("arbolMedidasMejora");  // the tree widget does not take the name it is given
    arbolMedidasMejora->Bind(wxEVT_TREE_SEL_CHANGED, &HojaPropuestas::OnArbolMedidasMejora, this,
                             wxID_PANEL1TREECTRL1());
    vistaDetalle = new VistaDetalle(this, wxID_ANY, wxPoint(230, 83), wxSize(770, 500), wxTAB_TRAVERSAL,
                                    "vistaDetalle");
    ponerTips();
    barraAcciones = new BarraAcciones(this, wxID_ANY, wxPoint(230, 600), wxSize(770, 100), wxTAB_TRAVERSAL,
                                      "barraAcciones");
    franjaTitulo = new franjaTitulo::FranjaTitulo(this, wxID_ANY, wxPoint(230, 8), wxSize(770, 75), wxTAB_TRAVERSAL,
                                                  "franjaTitulo");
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
        nombres.push_back(control->GetName());
        control->SetName(nombre);
    }
    struct Restaurar {
        decltype(controles)& lista;
        const std::vector<wxString>& nombres;
        ~Restaurar() {
            for (std::size_t i = 0; i < nombres.size(); ++i) lista[i].first->SetName(nombres[i]);
        }
    } restaurar{controles, nombres};
    tips::tipsMejoras(vistaDetalle);
}

anfitrion::ConPadreTarvo* HojaPropuestas::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void HojaPropuestas::iniciaIconosArbol() {
    iconosArbol = std::make_unique<wxImageList>(14, 14, true, 1);
    for (const auto& partes : archivosIconos()) {
        std::string ruta = tablasBase::DirectorioImagenes();
        for (const std::string& parte : partes) ruta = tablasBase::unirRuta({ruta, parte});
        iconosArbol->Add(hojaClima::iconoArbol(ruta));
    }
    arbolMedidasMejora->SetImageList(iconosArbol.get());
}

void HojaPropuestas::cargarArbol(ArbolFoco* arbol) {
    reconstruyendo_ = true;
    struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{reconstruyendo_};
    const wxTreeItemId raiz = hojaClima::empezarArbol(arbol);
    elementosArbol.clear();
    for (const auto& medida : vg.proyecto->listaDe<MedidaMejora>("medidasMejora"))
        elementosArbol.push_back(hojaClima::anadirRegistro(arbol, raiz, *medida, medida->posicionIcono()));
    arbol->Expand(raiz);
}

void HojaPropuestas::OnArbolMedidasMejora(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar la medida.", [this] {
        const wxTreeItemId elemento = arbolMedidasMejora->GetSelection();
        std::shared_ptr<MedidaMejora> instancia;
        for (const auto& [clave, item] : arbolMedidasMejora->diccElementos)
            if (elemento.IsOk() && item == elemento)
                instancia = MedidaMejora::meta().objects().getDe<MedidaMejora>(
                    {{"proyecto", vg.proyecto}, {"id", clave}});
        vistaDetalle->cargarDatos(instancia);
    });
}

void HojaPropuestas::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    const auto [datosCorrectos, mensajeError] = vistaDetalle->comprobarDatos(accion);
    if (datosCorrectos) vistaDetalle->cogerDatos(accion, std::dynamic_pointer_cast<MedidaMejora>(instancia));
    else instalacionesTermicas::barraAcciones::mostrarRechazo(accion, mensajeError);
}

}  // namespace Tarvo::paneles::hojaPropuestas
