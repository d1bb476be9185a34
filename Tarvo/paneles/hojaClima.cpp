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
#include "plataforma/controlesBase/campoTexto.h"

namespace Tarvo::paneles::hojaClima {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;
using instalacionesTermicas::barraAcciones::BarraAcciones;
using instalacionesTermicas::barraAcciones::protegerManejador;
using instalacionesTermicas::vistaDetalle::VistaDetalle;
using models::InstalacionTermica;

namespace {

constexpr int kLadoIcono = 14;

}  // namespace

wxBitmap iconoArbol(const std::string& ruta) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    wxImage imagen;
    const wxString archivo = wxString::FromUTF8(ruta);
    if (wxFileName::FileExists(archivo)) {
        wxLogNull sinAvisos;
        imagen.LoadFile(archivo, wxBITMAP_TYPE_ANY);
    }
    if (!imagen.IsOk()) {
        imagen.Create(kLadoIcono, kLadoIcono);
        imagen.InitAlpha();
        for (int x = 0; x < kLadoIcono; ++x)
            for (int y = 0; y < kLadoIcono; ++y) imagen.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
        return wxBitmap(imagen);
    }
    if (imagen.GetWidth() != kLadoIcono || imagen.GetHeight() != kLadoIcono)
        imagen.Rescale(kLadoIcono, kLadoIcono, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(imagen);
}

namespace {

// The page class in the host's registry, under its module path.
const bool registrada = [] {
    anfitrion::registrarPagina("Tarvo.paneles.hojaClima.HojaClima",
                               [](wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name) -> wxWindow* {
                                   return new HojaClima(parent, id, pos, size, style, name);
                               });
    return true;
}();

}  // namespace

wxWindowID wxID_PANEL1TREECTRL1() {
    static const wxWindowIDRef id = wxWindow::NewControlId();
    return id;
}

wxTreeItemId empezarArbol(ArbolFoco* arbol) {
    arbol->DeleteAllItems();
    const wxTreeItemId raiz = arbol->AddRoot(_("Edificio Objeto"));
    arbol->SetItemTextColour(raiz, wxColour("black"));
    arbol->SetItemBold(raiz);
    arbol->SetItemImage(raiz, vg.proyecto->posicionIcono(), wxTreeItemIcon_Normal);
    arbol->diccElementos.clear();
    return raiz;
}

wxTreeItemId anadirRegistro(ArbolFoco* arbol, const wxTreeItemId& raiz, const orm::Model& registro, int icono) {
    const orm::Valor nombre = registro.get("nombre");
    const wxTreeItemId item =
        arbol->AppendItem(raiz, wxString::FromUTF8(nombre.esTexto() ? nombre.comoTexto() : orm::textoDe(nombre)));
    arbol->diccElementos[registro.getEntero("id")] = item;
    arbol->SetItemTextColour(item, wxColour(0, 64, 128));
    arbol->SetItemBold(item);
    arbol->SetItemImage(item, icono, wxTreeItemIcon_Normal);
    return item;
}

const std::vector<std::vector<std::string>>& archivosIconos() {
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
    : parent(parent_) {
    (void)registrada;
    if (!vg.proyecto) throw std::runtime_error("la página de instalaciones necesita la auditoría abierta");
    _init_ctrls(parent_, id, pos, size, style, name);
    nombre_ = std::string(_("CA - Descripción instalalaciones").utf8_str());
    iniciaIconosArbol();
    elementosArbol.clear();
    cargarArbol(arbolInstalacionesTermicas);
}

HojaClima::~HojaClima() {
    // The tree goes with the page's children, after this body. Its items go now, while it is still whole (their
    // deletion events reach its own handlers), and it must not keep the image list that goes with the page.
    if (arbolInstalacionesTermicas) {
        reconstruyendo_ = true;
        arbolInstalacionesTermicas->DeleteAllItems();
        arbolInstalacionesTermicas->SetImageList(nullptr);
    }
}

void HojaClima::_init_ctrls(wxWindow* prnt, wxWindowID id_prnt, const wxPoint& pos_prnt, const wxSize& size_prnt,
                            long style_prnt, const wxString& name_prnt) {
    Create(prnt, id_prnt, pos_prnt, size_prnt, style_prnt, name_prnt);
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    parent = prnt;

    arbolInstalacionesTermicas = new ArbolFoco(this, wxID_PANEL1TREECTRL1(), wxPoint(0, 8), wxSize(216, 584),
                                               wxTR_HAS_BUTTONS, "arbolInstalacionesTermicas");
    arbolInstalacionesTermicas->Bind(wxEVT_TREE_SEL_CHANGED, &HojaClima::OnArbolInstalacionesTermicas, this,
                                     wxID_PANEL1TREECTRL1());

    vistaDetalle = new VistaDetalle(this, wxID_ANY, wxPoint(230, 83), wxSize(770, 500), 0, "vistaDetalle");
    // The help text goes on the description field, which the tooltip table knows by the name "descripcion";
    // the field keeps its own window name (its error messages show it).
    const wxString nombreCampo = vistaDetalle->descripcion->GetName();
    vistaDetalle->descripcion->SetName("descripcion");
    try {
        tips::tipsInstalacionesTermicas(vistaDetalle);
    } catch (...) {
        vistaDetalle->descripcion->SetName(nombreCampo);
        throw;
    }
    vistaDetalle->descripcion->SetName(nombreCampo);

    barraAcciones = new BarraAcciones(this, wxID_ANY, wxPoint(230, 600), wxSize(770, 100), wxTAB_TRAVERSAL,
                                      "barraAcciones");
    franjaTitulo = new franjaTitulo::FranjaTitulo(this, wxID_ANY, wxPoint(230, 8), wxSize(770, 75), wxTAB_TRAVERSAL,
                                                  "franjaTitulo");
}

std::unique_ptr<wxImageList> iconosDeArchivos(ArbolFoco* arbol, const std::vector<std::vector<std::string>>& archivos) {
    auto iconos = std::make_unique<wxImageList>(kLadoIcono, kLadoIcono, true, 1);
    for (const auto& partes : archivos) {
        std::string ruta = tablasBase::DirectorioImagenes();
        for (const std::string& parte : partes) ruta = tablasBase::unirRuta({ruta, parte});
        iconos->Add(iconoArbol(ruta));
    }
    arbol->SetImageList(iconos.get());
    return iconos;
}

std::shared_ptr<orm::Model> registroElegido(ArbolFoco* arbol, const orm::Clase& clase) {
    const wxTreeItemId elemento = arbol->GetSelection();
    std::shared_ptr<orm::Model> instancia;
    for (const auto& [clave, item] : arbol->diccElementos)
        if (elemento.IsOk() && item == elemento)
            instancia = clase.objects().get({{"proyecto", vg.proyecto}, {"id", clave}});
    return instancia;
}

void soltarArbol(ArbolFoco* arbol, bool& reconstruyendo) {
    if (!arbol) return;
    reconstruyendo = true;
    arbol->DeleteAllItems();
    arbol->SetImageList(nullptr);
}

anfitrion::ConPadreTarvo* PaginaRegistros::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void PaginaRegistros::crearPagina(wxWindow* prnt, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name) {
    Create(prnt, id, pos, size, style, name);
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    parent = prnt;
}

franjaTitulo::FranjaTitulo* PaginaRegistros::crearFranja() {
    return new franjaTitulo::FranjaTitulo(this, wxID_ANY, wxPoint(230, 8), wxSize(770, 75), wxTAB_TRAVERSAL,
                                          "franjaTitulo");
}

void PaginaRegistros::estrenar(const wxString& titulo) {
    nombre_ = std::string(titulo.utf8_str());
    elementosArbol.clear();
    cargarArbol(arbolSeccion());
}

ArbolFoco* PaginaRegistros::nuevoArbol(wxWindowID id, const char* nombreArbol) {
    auto* arbol = new ArbolFoco(this, id, wxPoint(0, 8), wxSize(216, 584), wxTR_HAS_BUTTONS, nombreArbol);
    arbol->SetName(nombreArbol);  // the tree widget does not take the name it is given
    return arbol;
}

anfitrion::ConPadreTarvo* HojaClima::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void HojaClima::iniciaIconosArbol() {
    iconosArbol = std::make_unique<wxImageList>(kLadoIcono, kLadoIcono, true, 1);
    const std::string& carpeta = tablasBase::DirectorioImagenes();
    const auto& archivos = archivosIconos();
    std::vector<wxBitmap> iconos(archivos.size());
    // The kind icons first, the building last; all are read before the first is added.
    for (std::size_t i = 1; i <= archivos.size(); ++i) {
        const std::size_t indice = i % archivos.size();
        std::string ruta = carpeta;
        for (const std::string& parte : archivos[indice]) ruta = tablasBase::unirRuta({ruta, parte});
        iconos[indice] = iconoArbol(ruta);
    }
    for (const wxBitmap& icono : iconos) iconosArbol->Add(icono);
    arbolInstalacionesTermicas->SetImageList(iconosArbol.get());
}

void HojaClima::cargarArbol(ArbolFoco* arbol) {
    reconstruyendo_ = true;
    struct Fin {
        bool& bandera;
        ~Fin() { bandera = false; }
    } fin{reconstruyendo_};

    const wxTreeItemId raiz = empezarArbol(arbol);
    elementosArbol.clear();

    std::pair<const char*, Instalaciones*> tipos[] = {
        {"esSoloACS", &ACS},          {"esSoloCal", &calefaccion},     {"esSoloRef", &refrigeracion},
        {"esMixto2", &mixto2},        {"esMixto3", &mixto3},           {"esContribucion", &contribuciones},
        {"esIluminacion", &iluminacion}, {"esVentilacion", &ventilacion}, {"esVentilador", &ventiladores},
        {"esBombas", &bombas},        {"esTorresRefrigeracion", &torresRefrigeracion}, {"esClima", &clima},
    };
    for (auto& [bandera, lista] : tipos) lista->clear();

    for (const auto& instalacion : vg.proyecto->listaDe<InstalacionTermica>("instalacionesTermicas")) {
        for (auto& [bandera, lista] : tipos) {
            if (ayudasDetalle::banderaNumerica(instalacion->get(bandera))) {
                lista->push_back(instalacion);
                break;
            }
        }
    }
    for (auto& [bandera, lista] : tipos)
        for (const auto& instalacion : *lista)
            elementosArbol.push_back(anadirRegistro(arbol, raiz, *instalacion, instalacion->posicionIcono()));
    arbol->Expand(raiz);
}

void HojaClima::OnArbolInstalacionesTermicas(wxTreeEvent&) {
    if (reconstruyendo_) return;
    protegerManejador("No se ha podido mostrar la instalación.", [this] {
        const wxTreeItemId elemento = arbolInstalacionesTermicas->GetSelection();
        std::shared_ptr<InstalacionTermica> instancia;
        for (const auto& [clave, item] : arbolInstalacionesTermicas->diccElementos)
            if (elemento.IsOk() && item == elemento)
                instancia = InstalacionTermica::meta().objects().getDe<InstalacionTermica>(
                    {{"proyecto", vg.proyecto}, {"id", clave}});
        vistaDetalle->cargarDatos(instancia);
    });
}

void HojaClima::cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia) {
    const auto [datosCorrectos, mensajeError] = vistaDetalle->comprobarDatos(accion);
    if (datosCorrectos) {
        vistaDetalle->cogerDatos(accion, std::dynamic_pointer_cast<InstalacionTermica>(instancia));
        return;
    }
    instalacionesTermicas::barraAcciones::mostrarRechazo(accion, mensajeError);
}

}  // namespace Tarvo::paneles::hojaClima
