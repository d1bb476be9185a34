#include "Tarvo/paneles/hojaFlota.h"

#include <stdexcept>

#include <wx/bitmap.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/hojaClima.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"

namespace Tarvo::paneles::hojaFlota {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using instalacionesTermicas::barraAcciones::protegerManejador;
using models::Vehiculo;

namespace {

const bool registrada = [] {
    anfitrion::registrarPagina("Tarvo.paneles.hojaFlota.HojaFlota",
                               [](wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name) -> wxWindow* {
                                   return new HojaFlota(parent, id, pos, size, style, name);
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
        {"edificioObjeto.ico"},          {"movilidad", "moto.png"},  {"movilidad", "coche.png"},
        {"movilidad", "furgoneta.png"}, {"movilidad", "otros.png"},
    };
    return archivos;
}

HojaFlota::HojaFlota(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : parent(parent_) {
    (void)registrada;
    if (!vg.proyecto) throw std::runtime_error("la página de movilidad necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    nombre_ = std::string(_("CA - Movilidad").utf8_str());
    iniciaIconosArbol();
    elementosArbol.clear();
    cargarArbol(arbolMovilidad);
}

HojaFlota::~HojaFlota() {
    // The items go while the tree is whole, and the tree lets go of the image list that goes with the page.
    if (arbolMovilidad) {
        reconstruyendo_ = true;
        arbolMovilidad->DeleteAllItems();
        arbolMovilidad->SetImageList(nullptr);
    }
}

void HojaFlota::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                            long style_prnt, const wxString& name_prnt) {
    Create(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    parent = prnt;

    arbolMovilidad = new ArbolFoco(this, wxID_PANEL1TREECTRL1(), wxPoint(0, 8), wxSize(216, 584), wxTR_HAS_BUTTONS,
                                   "arbolMovilidad");
    arbolMovilidad->SetName("arbolMovilidad");  // the tree widget does not take the name it is given
    arbolMovilidad->Bind(wxEVT_TREE_SEL_CHANGED, &HojaFlota::OnArbolMovilidad, this, wxID_PANEL1TREECTRL1());
    vistaDetalle = new VistaDetalle(this, wxID_ANY, wxPoint(230, 83), wxSize(770, 500), wxTAB_TRAVERSAL,
                                    "vistaDetalle");
    tips::tipsMovilidad(vistaDetalle);
    barraAcciones = new BarraAcciones(this, wxID_ANY, wxPoint(230, 600), wxSize(770, 100), wxTAB_TRAVERSAL,
                                      "barraAcciones");
    franjaTitulo = new franjaTitulo::FranjaTitulo(this, wxID_ANY, wxPoint(230, 8), wxSize(770, 75), wxTAB_TRAVERSAL,
                                                  "franjaTitulo");
}

anfitrion::ConPadreTarvo* HojaFlota::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void HojaFlota::iniciaIconosArbol() {
    iconosArbol = std::make_unique<wxImageList>(14, 14, true, 1);
    for (const auto& partes : archivosIconos()) {
        std::string ruta = tablasBase::DirectorioImagenes();
        for (const std::string& parte : partes) ruta = tablasBase::unirRuta({ruta, parte});
        iconosArbol->Add(hojaClima::iconoArbol(ruta));
    }
    arbolMovilidad->SetImageList(iconosArbol.get());
}

void HojaFlota::cargarArbol(ArbolFoco* arbol) {
    reconstruyendo_ = true;
    struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{reconstruyendo_};
    const wxTreeItemId raiz = hojaClima::empezarArbol(arbol);
    elementosArbol.clear();
    for (const auto& vehiculo : vg.proyecto->listaDe<Vehiculo>("vehiculos"))
        elementosArbol.push_back(hojaClima::anadirRegistro(arbol, raiz, *vehiculo, vehiculo->posicionIcono()));
    arbol->Expand(raiz);
}

void HojaFlota::OnArbolMovilidad(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar el vehículo.", [this] {
        const wxTreeItemId elemento = arbolMovilidad->GetSelection();
        std::shared_ptr<Vehiculo> instancia;
        for (const auto& [clave, item] : arbolMovilidad->diccElementos)
            if (elemento.IsOk() && item == elemento)
                instancia = Vehiculo::meta().objects().getDe<Vehiculo>({{"proyecto", vg.proyecto}, {"id", clave}});
        vistaDetalle->cargarDatos(instancia);
    });
}

void HojaFlota::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    const auto [datosCorrectos, mensajeError] = vistaDetalle->comprobarDatos(accion);
    if (datosCorrectos) vistaDetalle->cogerDatos(accion, instancia);
    else instalacionesTermicas::barraAcciones::mostrarRechazo(accion, mensajeError);
}

}  // namespace Tarvo::paneles::hojaFlota
