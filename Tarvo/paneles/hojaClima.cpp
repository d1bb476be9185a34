/*
 * Sorts the audit's installations into twelve lists by their flags and shows them in a tree;
 * choosing an item loads its record into the detail panel, and cogerDatosDelPanel passes a store
 * request on to the panel's guardar. Construction has a fixed order: audit check, windows, icons,
 * then estrenar with the caption. The fill, the selection handler and the destructor share
 * reconstruyendo_, which keeps the handler quiet while tree items come and go.
 */
#include "Tarvo/paneles/hojaClima.h"

#include <stdexcept>
#include <utility>

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/treectrl.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/arbolFoco.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/ayudasDetalle.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/paneles/instalacionesTermicas/vistaDetalle.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"
#include "Tarvo/tips.h"
#include "plataforma/anfitrion/complemento.h"

namespace Tarvo::paneles::hojaClima {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using instalacionesTermicas::barraAcciones::BarraAcciones;
using protocoloSeccion::protegerManejador;
using instalacionesTermicas::vistaDetalle::VistaDetalle;
using models::InstalacionTermica;
using paginaRegistros::anadirRegistro;
using paginaRegistros::empezarArbol;
using paginaRegistros::iconoArbol;
using paginaRegistros::kLadoIcono;
using paginaRegistros::Reconstruyendo;
using paginaRegistros::registroElegido;
using paginaRegistros::soltarArbol;

namespace {

// The page class in the host's registry, under its module path.
const paginaRegistros::RegistroPagina<HojaClima> registro("Tarvo.paneles.hojaClima.HojaClima");

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() { return registro.idArbol(); }

const std::vector<std::vector<std::string>>& archivosIconos() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. The position matters: posicionIcono() picks an image by this order, so a file
    // inserted in the middle shifts the icons of the kinds after it.
    static const std::vector<std::vector<std::string>> archivos = {
        {"edificioObjeto.ico"},
        {"instalacionesTermicas", "aguaCaliente.ico"},
        {"instalacionesTermicas", "calefaccionRefrigeracionAguaCaliente.ico"},
        {"instalacionesTermicas", "calefaccionAguaCaliente.ico"},
        {"instalacionesTermicas", "refrigeracion.ico"},
        {"instalacionesTermicas", "calefaccion.ico"},
        {"instalacionesTermicas", "calefaccionRefrigeracion.ico"},
        {"instalacionesTermicas", "ventiladores.ico"},
        {"instalacionesTermicas", "ventilacion.ico"},
        {"instalacionesTermicas", "iluminacion.ico"},
        {"instalacionesTermicas", "bombeo.ico"},
        {"instalacionesTermicas", "torreRefrigeracion.ico"},
        {"instalacionesTermicas", "contribuciones.ico"},
    };
    return archivos;
}

HojaClima::HojaClima(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    : PaginaRegistros(parent_) {
    if (!vg.proyecto) throw std::runtime_error("la página de instalaciones necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    iniciaIconosArbol();
    estrenar(_("CA - Descripción instalalaciones"));
}

// The flag goes along so that a selection event raised while the items are removed meets the early
// return in the handler.
HojaClima::~HojaClima() { soltarArbol(arbolInstalacionesTermicas, reconstruyendo_); }

void HojaClima::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                            long style_prnt, const wxString& name_prnt) {
    crearPagina(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);
    arbolInstalacionesTermicas = crearArbol(wxID_PANEL1TREECTRL1(), "arbolInstalacionesTermicas",
                                            &HojaClima::OnArbolInstalacionesTermicas);

    vistaDetalle = crearVista<VistaDetalle>(0);
    // The lambda captures the page and reads the member vistaDetalle when it runs, so the member
    // has to be assigned before this call.
    vistaDetalle->conNombresDeAtributo([this] { tips::tipsInstalacionesTermicas(vistaDetalle); });

    barraAcciones = crearBarra<BarraAcciones>();
    franjaTitulo = crearFranja();
}

void HojaClima::iniciaIconosArbol() {
    iconosArbol = std::make_unique<wxImageList>(kLadoIcono, kLadoIcono, true, 1);
    const std::string& carpeta = tablasBase::DirectorioImagenes();
    const auto& archivos = archivosIconos();
    std::vector<wxBitmap> iconos(archivos.size());
    // The kind icons first, the building last; all are read before the first is added.
    for (std::size_t i = 1; i <= archivos.size(); ++i) {
        // With 13 files, i runs from 1 to 13 and the index from 1 to 12, then 13 % 13 = 0, the
        // building. Each bitmap goes into its own slot, so the reading order leaves the image
        // order as it is in archivosIconos().
        const std::size_t indice = i % archivos.size();
        std::string ruta = carpeta;
        for (const std::string& parte : archivos[indice]) ruta = tablasBase::unirRuta({ruta, parte});
        iconos[indice] = iconoArbol(ruta);
    }
    for (const wxBitmap& icono : iconos) iconosArbol->Add(icono);
    // SetImageList does not take ownership, so the page keeps the list in iconosArbol for as long
    // as the tree draws from it.
    arbolInstalacionesTermicas->SetImageList(iconosArbol.get());
}

void HojaClima::cargarArbol(ArbolFoco* arbol) {
    const Reconstruyendo enObras(reconstruyendo_);

    const wxTreeItemId raiz = empezarArbol(arbol);
    elementosArbol.clear();

    // The order here is both the order of the tests and that of the groups in the tree. It is not
    // the icon order: refrigeracion stands third here, while refrigeracion.ico has index 4.
    std::pair<const char*, Instalaciones*> tipos[] = {
        {"esSoloACS", &ACS},          {"esSoloCal", &calefaccion},     {"esSoloRef", &refrigeracion},
        {"esMixto2", &mixto2},        {"esMixto3", &mixto3},           {"esContribucion", &contribuciones},
        {"esIluminacion", &iluminacion}, {"esVentilacion", &ventilacion}, {"esVentilador", &ventiladores},
        {"esBombas", &bombas},        {"esTorresRefrigeracion", &torresRefrigeracion}, {"esClima", &clima},
    };
    // The lists live on between fills; without this the records of the last fill would be shown
    // again beside the new ones.
    for (auto& [bandera, lista] : tipos) lista->clear();

    for (const auto& instalacion : vg.proyecto->listaDe<InstalacionTermica>("instalacionesTermicas")) {
        for (auto& [bandera, lista] : tipos) {
            // The first set flag wins: a record with both esSoloCal and esClima set goes into
            // calefaccion alone. A record with none of the flags set enters no list and so gets no
            // tree item.
            if (ayudasDetalle::banderaNumerica(instalacion->get(bandera))) {
                lista->push_back(instalacion);
                break;
            }
        }
    }
    // A second pass groups the kinds: an audit list of heating, hot water, heating comes out as
    // hot water, heating, heating, with the audit's order kept inside each kind. elementosArbol
    // follows the same order.
    for (auto& [bandera, lista] : tipos)
        for (const auto& instalacion : *lista)
            elementosArbol.push_back(anadirRegistro(arbol, raiz, *instalacion, instalacion->posicionIcono()));
    arbol->Expand(raiz);
}

void HojaClima::OnArbolInstalacionesTermicas(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar la instalación.", [this] {
        // The cast gives null when there is no chosen record or it is not an InstalacionTermica,
        // and cargarDatos then receives that null.
        vistaDetalle->cargarDatos(std::dynamic_pointer_cast<InstalacionTermica>(
            registroElegido(arbolInstalacionesTermicas, InstalacionTermica::meta())));
    });
}

void HojaClima::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    vistaDetalle->guardar(accion, instancia);
}

}  // namespace Tarvo::paneles::hojaClima
