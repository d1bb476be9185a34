/*
 * Converts stored record values to and from what the controls of a detail panel hold, and carries
 * a picture from a chosen file to a Base64 string kept by the panel. enlazarImagenUnica ties the
 * picture work together: its handlers call cargarImagenDeArchivo and verImagen, and
 * habilitarBotonesImagen brings the buttons in line after a change. That string is owned by the
 * caller and captured by reference, so the three buttons work on the same one. A loaded picture is
 * decoded once before it is accepted, which keeps a file that cannot be shown out of the record.
 */
#include "Tarvo/paneles/ayudasDetalle.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/font.h>
#include <wx/msgdlg.h>
#include <wx/statbox.h>
#include <wx/window.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "Tarvo/paneles/visorFoto.h"
#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::paneles::ayudasDetalle {

namespace avisos = Tarvo::librerias::avisos;
using protocoloSeccion::protegerManejador;
using controlesBase::campoDecimal::ValorCampo;
using controlesBase::selectorLista::Clave;
using controlesBase::selectorLista::Opciones;

bool banderaNumerica(const orm::Valor& v) { return v.esNumero() && v.numero() != 0.0; }

wxString textoCampo(const orm::Valor& v) {
    if (v.esNada()) return wxString();
    if (v.esTexto()) return wxString::FromUTF8(v.comoTexto());
    return wxString::FromUTF8(orm::textoDe(v));
}

std::string textoOVacio(const orm::Valor& v) { return v.esTexto() ? v.comoTexto() : std::string(); }

orm::Valor valorDe(const ValorCampo& v) {
    return std::visit([](const auto& x) -> orm::Valor {
        using T = std::decay_t<decltype(x)>;
        // The empty alternative is split off at compile time, so orm::Valor(x) is never
        // instantiated for std::monostate.
        if constexpr (std::is_same_v<T, std::monostate>) return orm::Valor();
        else return orm::Valor(x);
    }, v);
}

orm::Valor valorDe(const Clave& c) {
    return std::visit([](const auto& x) { return orm::Valor(x); }, c);
}

Clave claveDe(const orm::Valor& v) {
    if (v.esTexto()) return v.comoTexto();
    if (v.esEntero()) return static_cast<long long>(v.comoEntero());
    return std::string();
}

std::string textoClave(const Clave& c) {
    if (const auto* s = std::get_if<std::string>(&c)) return *s;
    return std::to_string(std::get<long long>(c));
}

// The one-element list selects the overload below; it holds a pointer, so the list itself is not
// copied.
Opciones opcionesDe(const listados::Listado& listado) { return opcionesDe({&listado}); }

Opciones opcionesDe(std::initializer_list<const listados::Listado*> listados) {
    Opciones r;
    for (const listados::Listado* listado : listados)
        for (const auto& fila : *listado) r.emplace_back(fila.clave, fila.rotulo());
    return r;
}

// The own name is saved in the initialiser list, before the body replaces it. The window must
// outlive this object, because the destructor writes to it.
NombreProvisional::NombreProvisional(wxWindow* w, const wxString& provisional) : w_(w), propio_(w->GetName()) {
    w_->SetName(provisional);
}

NombreProvisional::~NombreProvisional() { w_->SetName(propio_); }

void fuenteDeGrupo(wxStaticBox* caja) {
    caja->SetFont(wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_NORMAL, false, "Tahoma"));
    caja->SetForegroundColour(wxColour(0, 0, 100));
}

void aviso(const wxString& mensaje) { avisos::mostrarAviso(texto(mensaje), texto(_("Aviso")), wxOK | wxCENTRE); }

std::string extensionImagen(const std::string& ruta) {
    const std::size_t barra = ruta.find_last_of("/\\");
    std::string nombre = barra == std::string::npos ? ruta : ruta.substr(barra + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of an accented name can be where char is signed.
    std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::size_t punto = nombre.rfind('.');
    // "casa.jpg" has its last dot at 4 and its first other character at 0, so ".jpg" is returned.
    // ".jpg" has them at 0 and 1, so it counts as a name without extension.
    if (punto == std::string::npos || nombre.find_first_not_of('.') >= punto) return {};
    return nombre.substr(punto);
}

std::optional<std::string> cargarImagenDeArchivo(wxWindow* panel, const std::string& carpeta, std::string* elegido) {
    // The seam answers one path, so the dialog asks for one file.
    const avisos::PeticionArchivo peticion{"Seleccione una imagen del edificio", carpeta + "/Imagenes",
                                           "JPG files (*.jpg)|*.jpg|PNG files (*.png)|*.png|BMP files (*.bmp)|*.bmp|"
                                           "ICO files (*.ico)|*.ico|TIF files (*.tif)|*.tif|All files (*.*)|*.*",
                                           wxFD_OPEN};
    const std::optional<std::string> ruta = avisos::elegirArchivo(peticion, panel);
    if (!ruta) return std::nullopt;
    if (elegido) *elegido = *ruta;
    static const char* aceptadas[] = {".jpg", ".png", ".bmp", ".ico", ".tif"};
    const std::string extension = extensionImagen(*ruta);
    if (std::none_of(std::begin(aceptadas), std::end(aceptadas), [&](const char* e) { return extension == e; })) {
        aviso(_("La imagen seleccionada no puede ser cargada porque el formato es erróneo. Los formatos "
                "disponibles son: .jpg, .png, .bmp, .ico, .tif."));
        return std::nullopt;
    }
    if (std::optional<std::string> base64 = anfitrion::imagenATexto(*ruta)) {
        // What is stored must be what "Ver imagen" can show: the viewer's own decoding decides.
        try {
            visorFoto::decodificarImagen(*base64);
            return *base64;
        } catch (const std::runtime_error& e) {
            // Only std::runtime_error means "not a picture" here; another exception goes on to the
            // caller. After the log entry, control falls out of the block to the same warning that
            // a failed conversion by the host gets.
            anfitrion::registro(anfitrion::Nivel::informacion, "Imagen no cargada", e.what());
        }
    }
    aviso(_("La imagen seleccionada no puede ser cargada."));
    return std::nullopt;
}

void verImagen(wxWindow* padre, const std::string& imagen) {
    if (imagen.empty()) return;
    // Created on the heap because Show() returns at once and the viewer has to outlive this call.
    auto* visor = new visorFoto::Dialog1(padre, imagen);
    if (visor->imagenCargada()) visor->Show();
    else visor->Destroy();  // it has said why; a hidden viewer would only wait for its parent
}

void habilitarBotonesImagen(const std::string& imagen, wxButton* ver, wxButton* borrar) {
    ver->Enable(!imagen.empty());
    borrar->Enable(!imagen.empty());
}

void enlazarImagenUnica(wxWindow* padre, const std::string& carpeta, wxButton* cargar, wxButton* ver,
                        wxButton* borrar, std::string& archivo, std::string& imagen) {
    wxWindow* panel = cargar->GetParent();
    // The button pointers are copied, as the parameters are gone when a click arrives. The strings
    // are captured by reference, so the folder is read as it stands at the click.
    cargar->Bind(
        wxEVT_BUTTON,
        [=, &carpeta, &archivo, &imagen](wxCommandEvent&) {
            protegerManejador("No se ha podido cargar la imagen.", [&] {
                // The path is written as soon as a file is chosen, the picture only on success;
                // after a refused file the two can belong to different files.
                if (std::optional<std::string> cargada = cargarImagenDeArchivo(panel, carpeta, &archivo)) {
                    imagen = *cargada;
                    habilitarBotonesImagen(imagen, ver, borrar);
                }
            });
        },
        cargar->GetId());
    ver->Bind(
        wxEVT_BUTTON,
        [padre, &imagen](wxCommandEvent&) {
            protegerManejador("No se ha podido mostrar la imagen.", [&] { verImagen(padre, imagen); });
        },
        ver->GetId());
    borrar->Bind(
        wxEVT_BUTTON,
        [=, &imagen](wxCommandEvent&) {
            // Only the picture is dropped; the path in `archivo` stays.
            imagen.clear();
            habilitarBotonesImagen(imagen, ver, borrar);
        },
        borrar->GetId());
}

}  // namespace Tarvo::paneles::ayudasDetalle
