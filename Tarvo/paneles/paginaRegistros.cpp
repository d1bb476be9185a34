/*
 * Holds the steps a record page is built from and the tree work such pages share. Building starts
 * with crearPagina, which makes the native window that the children need as their parent, and ends
 * with estrenar, which asks the page for its tree and has it filled. empezarArbol and
 * anadirRegistro keep diccElementos in step with the tree's items, and registroElegido reads that
 * map backwards, from the selected item to a record id and on to the stored record. The open
 * project comes from the shared vg, so one must be open before a tree is started.
 */
#include "Tarvo/paneles/paginaRegistros.h"

#include <wx/bitmap.h>
#include <wx/dynlib.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/treectrl.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/franjaTitulo.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"

namespace Tarvo::paneles::paginaRegistros {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::arbolFoco::ArbolFoco;
using estadoComun::vg;

wxBitmap iconoArbol(const std::string& ruta) {
    // wxImage keeps one handler list for the whole process and owns what is in it, so a format is
    // added just when the list lacks it. Without its handler, LoadFile could not decode the file.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_ICO)) wxImage::AddHandler(new wxICOHandler);
    wxImage imagen;
    const wxString archivo = wxString::FromUTF8(ruta);
    if (wxFileName::FileExists(archivo)) {
        // Silences wxWidgets' own error messages until the block ends: a damaged icon gives a
        // blank square, not a message box.
        wxLogNull sinAvisos;
        imagen.LoadFile(archivo, wxBITMAP_TYPE_ANY);
    }
    if (!imagen.IsOk()) {
        imagen.Create(kLadoIcono, kLadoIcono);
        // A created image is black and has no alpha channel. The channel must exist before
        // SetAlpha, and without it the placeholder would show as a black square.
        imagen.InitAlpha();
        for (int x = 0; x < kLadoIcono; ++x)
            for (int y = 0; y < kLadoIcono; ++y) imagen.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
        return wxBitmap(imagen);
    }
    if (imagen.GetWidth() != kLadoIcono || imagen.GetHeight() != kLadoIcono)
        imagen.Rescale(kLadoIcono, kLadoIcono, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(imagen);
}

wxTreeItemId empezarArbol(ArbolFoco* arbol) {
    arbol->DeleteAllItems();
    const wxTreeItemId raiz = arbol->AddRoot(_("Edificio Objeto"));
    arbol->SetItemTextColour(raiz, wxColour("black"));
    arbol->SetItemBold(raiz);
    arbol->SetItemImage(raiz, vg.proyecto->posicionIcono(), wxTreeItemIcon_Normal);
    // The map goes with the items: after DeleteAllItems its handles point at items that no longer
    // exist, and a later comparison with the selection would use them.
    arbol->diccElementos.clear();
    return raiz;
}

wxTreeItemId anadirRegistro(ArbolFoco* arbol, const wxTreeItemId& raiz, const orm::Model& registro, int icono) {
    const orm::Valor nombre = registro.get("nombre");
    // The stored name need not be text; a value of another type is turned into text by textoDe.
    const wxTreeItemId item =
        arbol->AppendItem(raiz, wxString::FromUTF8(nombre.esTexto() ? nombre.comoTexto() : orm::textoDe(nombre)));
    // The id is the way back from the item to its record. A second item under the same id would
    // take over the entry, and the first could no longer be resolved.
    arbol->diccElementos[registro.getEntero("id")] = item;
    arbol->SetItemTextColour(item, wxColour(0, 64, 128));
    arbol->SetItemBold(item);
    arbol->SetItemImage(item, icono, wxTreeItemIcon_Normal);
    return item;
}

std::unique_ptr<wxImageList> iconosDeArchivos(ArbolFoco* arbol, const std::vector<std::vector<std::string>>& archivos) {
    auto iconos = std::make_unique<wxImageList>(kLadoIcono, kLadoIcono, true, 1);
    for (const auto& partes : archivos) {
        std::string ruta = tablasBase::DirectorioImagenes();
        // The components are joined one at a time, so {"a", "b.ico"} becomes the images directory,
        // then a, then b.ico.
        for (const std::string& parte : partes) ruta = tablasBase::unirRuta({ruta, parte});
        iconos->Add(iconoArbol(ruta));
    }
    // SetImageList, unlike AssignImageList, leaves ownership with the caller: the returned pointer
    // must be kept for as long as the tree draws with it.
    arbol->SetImageList(iconos.get());
    return iconos;
}

std::unique_ptr<wxImageList> iconosSeccion(ArbolFoco* arbol, std::initializer_list<std::string> icono) {
    return iconosDeArchivos(arbol, {{"edificioObjeto.ico"}, std::vector<std::string>(icono)});
}

void unSoloRegistro(const std::string& lista, wxWindow* anadirBoton) {
    if (!vg.proyecto->tieneAtributo(lista)) return;
    const orm::Lista registros = vg.proyecto->getLista(lista);
    // A null list counts as empty, so the button is enabled.
    const std::size_t cuantos = registros ? registros->size() : 0;
    if (cuantos > 0) anadirBoton->Disable();
    if (cuantos == 0) anadirBoton->Enable();
}

std::shared_ptr<orm::Model> registroElegido(ArbolFoco* arbol, const orm::Clase& clase) {
    const wxTreeItemId elemento = arbol->GetSelection();
    std::shared_ptr<orm::Model> instancia;
    // The map runs from id to item, so the selection is found by walking its values. The root has
    // no entry and therefore gives null. The query asks for the project as well as the id, which
    // keeps records of another project out.
    for (const auto& [clave, item] : arbol->diccElementos)
        if (elemento.IsOk() && item == elemento)
            instancia = clase.objects().get({{"proyecto", vg.proyecto}, {"id", clave}});
    return instancia;
}

void soltarArbol(ArbolFoco* arbol, bool& reconstruyendo) {
    if (!arbol) return;
    // The flag stays set on purpose of the teardown: unlike Reconstruyendo, nothing here clears
    // it, so events that arrive while the page is going are still told apart from selections.
    reconstruyendo = true;
    arbol->DeleteAllItems();
    arbol->SetImageList(nullptr);
}

namespace {

// GTK eases every change of a control's look (enabled or disabled, say) over a fifth of a second, and
// every step of the easing lays out and draws the whole window again: a click in the tree whose record
// enables or disables controls of the form took that long, the more so the longer the tree. The page's
// widget takes a name of its own, and one style sheet of the process, given once, eases nothing on it or
// under it. The calls are found in the toolkit the program already runs on.
constexpr const char* kNombreSinTransiciones = "TarvoPaginaRegistrosSinTransiciones";

void sinTransiciones(wxWindow* pagina) {
#ifdef __WXGTK3__
    // The static runs the lambda at the first page and remembers its result, so later pages add no
    // second sheet. A failure is remembered too and leaves the normal easing in place.
    static const bool hojaPuesta = [] {
        const wxDllType programa = wxDynamicLibrary::GetProgramHandle();
        auto simbolo = [&](const char* nombre) { return wxDynamicLibrary::RawGetSymbol(programa, nombre); };
        using Nueva = void* (*)();
        using Cargar = int (*)(void* hoja, const char* texto, long largo, void** error);
        using Pantalla = void* (*)();
        using Anadir = void (*)(void* pantalla, void* hoja, unsigned prioridad);
        auto nueva = reinterpret_cast<Nueva>(simbolo("gtk_css_provider_new"));
        auto cargar = reinterpret_cast<Cargar>(simbolo("gtk_css_provider_load_from_data"));
        auto pantalla = reinterpret_cast<Pantalla>(simbolo("gdk_screen_get_default"));
        auto anadir = reinterpret_cast<Anadir>(simbolo("gtk_style_context_add_provider_for_screen"));
        if (!nueva || !cargar || !pantalla || !anadir || !pantalla()) return false;
        // Two selectors: "#name" matches the page's widget itself and "#name *" what lies under
        // it.
        const std::string texto = std::string("#") + kNombreSinTransiciones + ", #" + kNombreSinTransiciones +
                                  " * { transition: none; }";
        void* hoja = nueva();
        if (!cargar(hoja, texto.c_str(), -1, nullptr)) return false;
        constexpr unsigned kPrioridadAplicacion = 600;  // GTK_STYLE_PROVIDER_PRIORITY_APPLICATION
        anadir(pantalla(), hoja, kPrioridadAplicacion);  // the screen keeps it for the process
        return true;
    }();
    using Nombrar = void (*)(void* widget, const char* nombre);
    static const auto nombrar = reinterpret_cast<Nombrar>(
        wxDynamicLibrary::RawGetSymbol(wxDynamicLibrary::GetProgramHandle(), "gtk_widget_set_name"));
    // The name can be set just when the native widget exists, which is why crearPagina calls this
    // after Create.
    if (hojaPuesta && nombrar && pagina->GetHandle()) nombrar(pagina->GetHandle(), kNombreSinTransiciones);
#else
    (void)pagina;
#endif
}

}  // namespace

anfitrion::ConPadreTarvo* PaginaRegistros::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void PaginaRegistros::crearPagina(wxWindow* prnt, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                                  const wxString& name) {
    // Second half of the two-step creation: the base was constructed without a window, and the
    // calls below need the one made here.
    Create(prnt, id, pos, size, style, name);
    SetBackgroundStyle(wxBG_STYLE_SYSTEM);
    sinTransiciones(this);
    parent = prnt;
}

franjaTitulo::FranjaTitulo* PaginaRegistros::crearFranja() {
    return new franjaTitulo::FranjaTitulo(this, wxID_ANY, kFranja.GetPosition(), kFranja.GetSize(), wxTAB_TRAVERSAL,
                                          "franjaTitulo");
}

void PaginaRegistros::estrenar(const wxString& titulo) {
    nombre_ = std::string(titulo.utf8_str());
    // Items of an earlier load are dropped before the page fills its tree again. The tree must
    // already exist, since it is handed to cargarArbol.
    elementosArbol.clear();
    cargarArbol(arbolSeccion());
}

ArbolFoco* PaginaRegistros::nuevoArbol(wxWindowID id, const char* nombreArbol) {
    return new ArbolFoco(this, id, kArbol.GetPosition(), kArbol.GetSize(), wxTR_HAS_BUTTONS, nombreArbol);
}

}  // namespace Tarvo::paneles::paginaRegistros
