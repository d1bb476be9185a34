// What the detail panels of the sections share: the conversions between their controls and the record
// values, the look of their group boxes, the warning box and the single-picture buttons ("Cargar imagen",
// "Ver imagen"). Their event handlers are guarded by the section protocol's protegerManejador.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include <wx/string.h>

#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/listados.h"
#include "Tarvo/paneles/controlesDetalle.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/campoDecimal.h"
#include "plataforma/controlesBase/selectorLista.h"

class wxWindow;

namespace Tarvo::paneles::ayudasDetalle {

namespace orm = Tarvo::librerias::ormLigero::models;

using rotulosIdioma::texto;

// A yes/no flag the host stores as a number (0 or 1): set only when it is a non-zero number. Unlike
// orm::verdadero, a text, a list or a boolean never counts as set.
bool banderaNumerica(const orm::Valor& v);

// What a field shows of a stored value: text as it is, numbers in their display form, none as nothing.
wxString textoCampo(const orm::Valor& v);
// A stored text field, or the empty text for no value (or any other kind of value).
std::string textoOVacio(const orm::Valor& v);

// The stored value of a field's value (none for an empty field) and of a choice's key.
orm::Valor valorDe(const controlesBase::campoDecimal::ValorCampo& v);
orm::Valor valorDe(const controlesBase::selectorLista::Clave& c);
// The choice key of a stored value: texts and whole numbers as they are; the empty text for anything else.
controlesBase::selectorLista::Clave claveDe(const orm::Valor& v);
// A choice key as text (whole numbers in digits).
std::string textoClave(const controlesBase::selectorLista::Clave& c);

// The entries of a choice: each row's key and label, in the lists' order (repeats kept).
controlesBase::selectorLista::Opciones opcionesDe(const listados::Listado& listado);
controlesBase::selectorLista::Opciones opcionesDe(std::initializer_list<const listados::Listado*> listados);

// The look of a panel's group box: 8-point italic Swiss "Tahoma", label colour RGB (0, 0, 100).
void fuenteDeGrupo(wxStaticBox* caja);

// Gives a window a provisional name while alive, and its own name back when the scope ends (also when it
// ends by an exception). The tooltip table finds controls by their attribute names.
class NombreProvisional {
public:
    NombreProvisional(wxWindow* w, const wxString& provisional);
    ~NombreProvisional();
    NombreProvisional(const NombreProvisional&) = delete;
    NombreProvisional& operator=(const NombreProvisional&) = delete;

private:
    wxWindow* w_;
    wxString propio_;
};

// A warning box captioned "Aviso" (through the box seam).
void aviso(const wxString& mensaje);

// The extension of a picture file's path as the panels judge it: lower-cased, from the last "." of the file
// name; empty when the name has no dot or only dots before its last one (a folder's dot never counts).
std::string extensionImagen(const std::string& ruta);

// "Cargar imagen" as every single-picture group of a panel does it: asks for a picture file below
// `carpeta` (through the dialog seam, owned by `panel`), refuses any extension but .jpg, .png, .bmp, .ico
// and .tif with the format message, and has the host turn the file into Base64 text; when the host
// cannot, or the viewer could not show it, shows "La imagen seleccionada no puede ser cargada.".
// Nothing (the held picture stays) when the dialog is cancelled, the format refused or the file no picture
// the viewer shows. `elegido`, when given, receives the path chosen (also for a refused one).
std::optional<std::string> cargarImagenDeArchivo(wxWindow* panel, const std::string& carpeta,
                                                 std::string* elegido = nullptr);

// "Ver imagen": a modeless image viewer owned by `padre` showing `imagen`; nothing for the empty text. A
// picture the viewer cannot decode opens nothing (the viewer says why).
void verImagen(wxWindow* padre, const std::string& imagen);

// "Ver imagen" and "Borrar imagen" enabled exactly while `imagen` holds a picture.
void habilitarBotonesImagen(const std::string& imagen, wxButton* ver, wxButton* borrar);

// The three buttons of a panel's single-picture group at work: "Cargar imagen" (cargarImagenDeArchivo below
// `carpeta`, owned by the buttons' panel; the path chosen into `archivo`, the picture into `imagen`), "Ver
// imagen" (verImagen owned by `padre`) and "Borrar imagen" (the picture dropped); after a change the last two
// follow habilitarBotonesImagen. A failure is logged as an error ("No se ha podido cargar la imagen.", "No se
// ha podido mostrar la imagen.") and never leaves the handler. `carpeta`, `archivo` and `imagen` outlive the
// buttons (the panel's own members).
void enlazarImagenUnica(wxWindow* padre, const std::string& carpeta, wxButton* cargar, wxButton* ver,
                        wxButton* borrar, std::string& archivo, std::string& imagen);

}  // namespace Tarvo::paneles::ayudasDetalle
