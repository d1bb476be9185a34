/*
 * Builds and runs a form for one record: a code field and four groups, each with a text and a
 * picture held as a string. Two parallel tables drive it: kGrupos gives the fixed names and
 * positions, miembros() gives references to one panel's members, and both are walked with the same
 * index. Loading copies the record into the fields and strings, and storing copies them back. The
 * picture handlers touch only the strings, so a loaded or deleted picture reaches the record when
 * the form is next stored. Whatever changes a string must call habilitarBoton afterwards.
 */
#include "Tarvo/paneles/datosGenerales/vistaDetalle.h"

#include <vector>

#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/windowid.h>

#include "Tarvo/models.h"
#include "Tarvo/paneles/ayudasDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/rotuloFijo.h"

namespace Tarvo::paneles::datosGenerales::vistaDetalle {

namespace orm = Tarvo::librerias::ormLigero::models;
using controlesBase::campoTexto::CampoTexto;
using controlesBase::rotuloFijo::RotuloFijo;
using ayudasDetalle::texto;
using ayudasDetalle::textoOVacio;
using protocoloSeccion::protegerManejador;
using models::DatosGenerales;

namespace {

// One report text with its picture: the names of the panel's members and of the record's fields.
struct Grupo {
    // The window name of the box, not its visible title, which comes translated from rotulos in
    // _init_ctrls.
    const char* caja;
    const char* campoTexto;
    const char* imagen;  // the image text's name, also the window name of the group's three buttons
    const char* campoRegistro;
    const char* imagenRegistro;
    // Top of the group's box in pixels; the group's other controls sit 20 below it.
    int y;
};

// The order must match miembros() and the rotulos table, since the loops pair the three by index.
// Boxes are 100 high and start 114 apart (36, 150, 264, 378), which leaves a gap of 14 between
// them.
constexpr Grupo kGrupos[] = {
    {"introduccionAntecedentesText", "textoIntroduccionAntecedentes", "imagenStringAntecedentes", "antecedentes",
     "imagenAntecedentes", 36},
    {"datosGeneralesText", "textoDatosGenerales", "imagenStringDatosEdificio", "datosGenerales",
     "imagenDatosGenerales", 150},
    {"datosGeneralesSistemasText", "textoDatosGeneralesSistemas", "imagenStringSistemas", "sistemas",
     "imagenSistemas", 264},
    {"conclusionesConsideracionesText", "textoConclusionesConsideraciones", "imagenStringConclusiones",
     "conclusiones", "imagenConclusiones", 378},
};

// A group's controls and image text on one panel, in the order of kGrupos.
struct Miembros {
    // References to the pointers, not copies, so that _init_ctrls can fill the panel's own members
    // through them.
    wxStaticBox*& caja;
    CampoTexto*& texto;
    std::string& imagen;
    wxButton*& cargar;
    wxButton*& ver;
    wxButton*& borrar;
};

// Cheap to rebuild, so callers make a fresh one each time instead of keeping it. The references
// are valid as long as the panel lives, but the control pointers behind them are null until
// _init_ctrls has run.
std::vector<Miembros> miembros(VistaDetalle& p) {
    return {
        {p.introduccionAntecedentesText, p.textoIntroduccionAntecedentes, p.imagenStringAntecedentes,
         p.imagenIntroduccionAntecedentesButton, p.verButtonAntecedentes, p.borrarButtonAntecedentes},
        {p.datosGeneralesText, p.textoDatosGenerales, p.imagenStringDatosEdificio, p.imagenDatosEdificioButton,
         p.verButtonDatosEdificio, p.borrarButtonDatosEdificio},
        {p.datosGeneralesSistemasText, p.textoDatosGeneralesSistemas, p.imagenStringSistemas,
         p.imagenGeneralesSistemasButton, p.verButtonGeneralesSistemas, p.borrarButtonGeneralesSistemas},
        {p.conclusionesConsideracionesText, p.textoConclusionesConsideraciones, p.imagenStringConclusiones,
         p.imagenConclusionesConsideracionesButton, p.verButtonConclusiones, p.borrarButtonConclusiones},
    };
}

// The window name of the button that raised a click.
wxString nombreDelBoton(const wxCommandEvent& evento) {
    // If the event's source is not a window the cast gives null and the name comes back empty,
    // which matches no group, so the handlers then change nothing.
    const auto* boton = dynamic_cast<const wxWindow*>(evento.GetEventObject());
    return boton ? boton->GetName() : wxString();
}

}  // namespace

const Identificadores& identificadores() {
    // A wxWindowIDRef keeps its automatic id reserved while it exists. Being static, the vector
    // stops NewControlId from handing these ids to other windows even when no panel is open.
    static const std::vector<wxWindowIDRef> reservados = [] {
        std::vector<wxWindowIDRef> r;
        // Seven ids, one for each field of Identificadores; a new field needs this count and the
        // list below extended.
        for (int i = 0; i < 7; ++i) r.emplace_back(wxWindow::NewControlId());
        return r;
    }();
    static const Identificadores ids{reservados[0], reservados[1], reservados[2], reservados[3],
                                     reservados[4], reservados[5], reservados[6]};
    return ids;
}

const std::string& Directorio() {
    static const std::string carpeta = anfitrion::LocalizadorCarpetas().Directorio();
    return carpeta;
}

// Two-step creation: the window base is default constructed and becomes a real window only when
// _init_ctrls calls Create.
VistaDetalle::VistaDetalle(wxWindow* parent_, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxWindow* real_parent)
    : PanelSeccion(&DatosGenerales::meta(), false), parent(real_parent ? real_parent : parent_) {
    _init_ctrls(parent_, id, pos, size, style, name);
}

void VistaDetalle::_init_ctrls(wxWindow* prnt, wxWindowID, const wxPoint& posi, const wxSize& siz, long styles,
                               const wxString& named) {
    const Identificadores& ids = identificadores();
    Directorio();  // the host's folder is asked before any window exists
    // The window must exist before the controls below, which are created as its children.
    Create(prnt, ids.wxID_PANEL1, posi, siz, styles, named);

    codigoIdentificadorText = new RotuloFijo(this, ids.wxID_PANEL1NOMBREINSTALACIONTEXT,
                                             _("Código identificador del edificio"), wxPoint(15, 12), wxSize(150, 13),
                                             0, "codigoIdentificadorText");
    codigoIdentificador = new CampoTexto(this, ids.wxID_PANEL1NOMBREINSTALACION, _("codigoIdentificador"),
                                         wxPoint(170, 10), wxSize(230, 21), 0, wxString(), false,
                                         _("Introduzca un código identificador del edificio"));

    // The translated texts of each group: box title, text field's window name, the field's message.
    const wxString rotulos[][3] = {
        {_("Introducción y antecedentes"), _("textoIntroduccionAntecedentes"),
         _("Introduzca un texto para introduccion y antecedentes")},
        {_("Datos generales del edificio"), _("textoDatosGenerales"),
         _("Introduzca un texto para los datos generales del edificio")},
        {_("Datos generales de los sistemas"), _("textoDatosGeneralesSistemas"),
         _("Introduzca un texto para los datos generales de los sistemas")},
        {_("Conclusiones y otras consideraciones"), _("textoConclusionesConsideraciones"),
         _("Introduzca un texto para las conclusiones y otras consideraciones")},
    };
    // Assignments through these references set the panel's members, so after the loop every group
    // pointer is valid.
    std::vector<Miembros> grupos = miembros(*this);
    for (std::size_t i = 0; i < grupos.size(); ++i) {
        const Grupo& g = kGrupos[i];
        Miembros& m = grupos[i];
        // The box only frames the group: the field and buttons are children of the panel, placed
        // in panel coordinates. For the second group, y is 150 and its controls start at 170.
        m.caja = new wxStaticBox(this, ids.wxID_CARACTERISTICASLINEATEXT, rotulos[i][0], wxPoint(0, g.y),
                                 wxSize(730, 100), 0, g.caja);
        ayudasDetalle::fuenteDeGrupo(m.caja);
        m.texto = new CampoTexto(this, ids.wxID_PANEL1DESCRIPCION, rotulos[i][1], wxPoint(15, g.y + 20),
                                 wxSize(400, 65), wxTE_MULTILINE, wxString(), false, rotulos[i][2]);
        m.imagen.clear();
        // All three buttons of a group carry the image text's name as their window name; the
        // handlers have no other way to tell which group was clicked, because the ids repeat
        // across groups.
        m.cargar = new wxButton(this, ids.wxID_PANEL1ACTUALIZARBUTTON, _("Imagen"), wxPoint(450, g.y + 20),
                                wxSize(80, 20), 0, wxDefaultValidator, g.imagen);
        // Bound on the button itself, so the handler receives this button's clicks although three
        // others have the same id.
        m.cargar->Bind(wxEVT_BUTTON, &VistaDetalle::OnCargarImagen, this, ids.wxID_PANEL1ACTUALIZARBUTTON);
        m.ver = new wxButton(this, ids.wxID_PANEL1VERBUTTON, _("Ver imagen"), wxPoint(540, g.y + 20), wxSize(80, 20),
                             0, wxDefaultValidator, g.imagen);
        // The group starts without a picture, so there is nothing to view or delete yet.
        m.ver->Disable();
        m.ver->Bind(wxEVT_BUTTON, &VistaDetalle::OnVerImagen, this, ids.wxID_PANEL1VERBUTTON);
        m.borrar = new wxButton(this, ids.wxID_PANEL1VERBUTTON, _("Borrar imagen"), wxPoint(630, g.y + 20),
                                wxSize(90, 20), 0, wxDefaultValidator, g.imagen);
        m.borrar->Disable();
        // "Ver imagen" has this same id. Binding on each button keeps the two actions apart; a
        // binding on the panel by id could not.
        m.borrar->Bind(wxEVT_BUTTON, &VistaDetalle::OnBorrarImagen, this, ids.wxID_PANEL1VERBUTTON);
    }
}

// Null when the logical owner does not implement ConPadreTarvo.
anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

// The returned pointer leads to the panel's own string, not into the local vector, so it stays
// valid after the return.
std::string* VistaDetalle::imagenDeGrupo(const wxString& nombre) {
    std::vector<Miembros> grupos = miembros(*this);
    for (std::size_t i = 0; i < grupos.size(); ++i)
        if (nombre == kGrupos[i].imagen) return &grupos[i].imagen;
    return nullptr;
}

void VistaDetalle::conNombresDeAtributo(const std::function<void()>& trabajo) {
    std::vector<std::pair<wxWindow*, wxString>> propios;
    // Saves the current name before replacing it, so that the names can be given back exactly as
    // they were.
    auto provisional = [&](wxWindow* w, const char* nombre) {
        propios.emplace_back(w, w->GetName());
        w->SetName(nombre);
    };
    provisional(codigoIdentificador, "codigoIdentificador");
    std::vector<Miembros> grupos = miembros(*this);
    for (std::size_t i = 0; i < grupos.size(); ++i) provisional(grupos[i].texto, kGrupos[i].campoTexto);
    // The names are restored in a destructor, so it happens on a normal return and when the work
    // throws.
    struct Devolver {
        std::vector<std::pair<wxWindow*, wxString>>& propios;
        ~Devolver() {
            for (auto& [w, nombre] : propios) w->SetName(nombre);
        }
    } devolver{propios};
    trabajo();
}

// The action is ignored: the same check applies to adding and modifying.
std::pair<bool, std::string> VistaDetalle::comprobarDatos(const std::string&) {
    ListadoErrores listadoErrores;
    listadoErrores.comprobar(codigoIdentificador);
    return listadoErrores.respuesta();
}

// Writes every field whether or not it changed. The four texts go first, then the four pictures.
void VistaDetalle::escribirDatos(orm::Model& registro) {
    registro.set("codigoIdentificador", texto(codigoIdentificador->GetValue()));
    std::vector<Miembros> grupos = miembros(*this);
    for (std::size_t i = 0; i < grupos.size(); ++i)
        registro.set(kGrupos[i].campoRegistro, texto(grupos[i].texto->GetValue()));
    // An empty string is written too; that is how a deleted picture is removed from the record.
    for (std::size_t i = 0; i < grupos.size(); ++i) registro.set(kGrupos[i].imagenRegistro, grupos[i].imagen);
}

// All nine values are replaced on each call, so nothing of the record shown before remains,
// including pictures loaded but not stored.
void VistaDetalle::cargarDatos(const std::shared_ptr<orm::Model>& instancia) {
    std::vector<Miembros> grupos = miembros(*this);
    codigoIdentificador->SetValue(
        instancia ? wxString::FromUTF8(textoOVacio(instancia->get("codigoIdentificador"))) : wxString());
    for (std::size_t i = 0; i < grupos.size(); ++i)
        grupos[i].texto->SetValue(
            instancia ? wxString::FromUTF8(textoOVacio(instancia->get(kGrupos[i].campoRegistro))) : wxString());
    for (std::size_t i = 0; i < grupos.size(); ++i)
        grupos[i].imagen = instancia ? textoOVacio(instancia->get(kGrupos[i].imagenRegistro)) : std::string();
    // Must follow the loop above, since the buttons' state is derived from the new image strings.
    habilitarBoton();
}

// Replaces one group's picture in memory.
void VistaDetalle::OnCargarImagen(wxCommandEvent& event) {
    protegerManejador("No se ha podido cargar la imagen.", [&] {
        const wxString grupo = nombreDelBoton(event);
        std::optional<std::string> imagen = ayudasDetalle::cargarImagenDeArchivo(this, Directorio());
        // With no image returned, the group keeps the picture it had and the buttons stay as they
        // are.
        if (!imagen) return;
        if (std::string* destino = imagenDeGrupo(grupo)) *destino = *imagen;
        habilitarBoton();
    });
}

// Goes over all four groups, so callers need not say which one changed.
void VistaDetalle::habilitarBoton() {
    for (Miembros& m : miembros(*this)) {
        // An empty string is the only mark of a missing picture; there is no separate flag to keep
        // in step.
        const bool conImagen = !m.imagen.empty();
        m.ver->Enable(conImagen);
        m.borrar->Enable(conImagen);
    }
}

void VistaDetalle::OnVerImagen(wxCommandEvent& event) {
    protegerManejador("No se ha podido mostrar la imagen.", [&] {
        // The picture is shown with the logical owner as parent, not this panel. An unknown button
        // name gives null and shows nothing.
        if (const std::string* imagen = imagenDeGrupo(nombreDelBoton(event)))
            ayudasDetalle::verImagen(parent, *imagen);
    });
}

// Group names are unique, so at most one picture is cleared. A click on a button named
// "imagenStringSistemas" empties the string at index 2, and that group's two picture buttons are
// then disabled.
void VistaDetalle::OnBorrarImagen(wxCommandEvent& event) {
    const wxString pulsado = nombreDelBoton(event);
    std::vector<Miembros> grupos = miembros(*this);
    for (std::size_t i = 0; i < grupos.size(); ++i)
        if (!grupos[i].imagen.empty() && pulsado == kGrupos[i].imagen) grupos[i].imagen.clear();
    habilitarBoton();
}

}  // namespace Tarvo::paneles::datosGenerales::vistaDetalle
