// The forms' font and the measures of text in it. The forms keep pixel positions and sizes drawn for the
// settings' face (tipoLetra) at 8 points; the face comes from the files of a Debian package, made known to
// the process here, and every plug-in window sets it before its controls are made, so they inherit it.
#pragma once

#include <string>

#include <wx/font.h>
#include <wx/gdicmn.h>

class wxGrid;
class wxString;
class wxWindow;

namespace Tarvo::controlesBase::letraFormularios {

// The folder where the Debian package fonts-wine installs its faces (not seen by fontconfig by default).
inline constexpr const char* kCarpetaLetras = "/usr/share/wine/fonts";

// Makes the face's regular and bold files ("<face in lower case>.ttf", "<face in lower case>bd.ttf" of
// kCarpetaLetras) known to the process; the work is done once, later calls answer the same. False, with
// one log line and no error, when a file is missing or refused.
bool registrarLetras();

// The step registrarLetras() takes on kCarpetaLetras and the settings' face: the face's two files of
// `carpeta` made known to the process; false, with one log line, when one is missing or refused.
bool registrarArchivos(const std::string& carpeta, const wxString& cara);

// The forms' font: the settings' face at 8 points once registrarLetras() has found its files; otherwise
// the Swiss family's 8-point font (the reason is logged once).
wxFont letraFormularios();

// Gives `ventana` the forms' font; the controls made afterwards with it as parent inherit it.
void aplicarLetra(wxWindow* ventana);

// A grid takes its cells' and labels' fonts when it is made, before it inherits its parent's: here they
// become the forms' font (the labels in bold). Its selected cells get the text colour, black or white,
// that reads best on both backgrounds the grid paints them in: the theme's selection colour while it has
// the focus, the theme's button shadow without it.
void aplicarLetraRejilla(wxGrid* rejilla);

// The extent of `texto` (one or more lines) in the font of `control`.
wxSize tamanoTexto(wxWindow* control, const wxString& texto);

// The height at which a choice in `letra` gets from the toolkit all the room its text asks for.
int altoLista(const wxFont& letra);

// The height the toolkit draws a radio button's indicator in, with its own margins.
int altoIndicador();

}  // namespace Tarvo::controlesBase::letraFormularios
