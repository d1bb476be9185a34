/*
 * Gathers the plug-in's settings into one constant Ajustes object and hands out references to its
 * members. The first accessor called runs ajustes(), which builds the object through
 * leerAjustes(): fixed values first, then the plug-ins folder name and the host's folders, then
 * the picture paths joined from them. Later calls read that same object, so a change of the
 * developer flag or of the host's folders is not seen until the process restarts.
 */
#include "Tarvo/tablasBase.h"

#include <wx/filename.h>

#include "plataforma/anfitrion/facilidades.h"

namespace Tarvo::tablasBase {

std::string elegirCarpetaPlugins() {
    try {
        // The optional tells a missing flag from a false one: an empty or true value falls through
        // to the last return.
        std::optional<bool> modo = anfitrion::modoDesarrollador();
        if (modo.has_value() && !*modo) return "Plugins";
    } catch (...) {
        // A flag that cannot be read counts as a missing one.
    }
    return "Plugins_Tarvo";
}

std::string unirRuta(std::initializer_list<std::string> partes) {
    std::string ruta;
    const std::string separador(wxString(wxFileName::GetPathSeparator()).utf8_string());
    bool primera = true;
    for (const std::string& parte : partes) {
        // A flag marks the first part, not a test for an empty `ruta`, so an empty first part
        // still gives a leading separator: {"", "a"} becomes "/a" on Unix. An empty list gives an
        // empty string.
        if (!primera) ruta += separador;
        ruta += parte;
        primera = false;
    }
    return ruta;
}

Ajustes leerAjustes() {
    Ajustes a;
    a.fabricante = "Tarvo";
    a.nombreComplemento = "Tarvo";
    a.nombreContribucionEnergeticaBrisol = "xxxx";
    a.url_Web = "https://www.administracion-energia.example/";
    a.url_Web_morlant = "https://www.morlant.example/productos/tarvo/";
    a.nombreCarpeta = "Tarvo";
    a.tipoLetra = "Tahoma";
    // Must be set before the picture paths below, which contain it.
    a.nombreCarpetaPlugins = elegirCarpetaPlugins();
    a.DirectorioDoc = anfitrion::LocalizadorCarpetas().DirectorioDoc();
    a.Directorio = anfitrion::LocalizadorCarpetas().Directorio();
    a.DirectorioImagenes = unirRuta({a.Directorio, a.nombreCarpetaPlugins, a.nombreCarpeta, "imagenes"});
    a.DirectorioImagenesInforme =
        unirRuta({a.Directorio, a.nombreCarpetaPlugins, a.nombreCarpeta, "imagenes", "informe"});
    a.colorGrisOscuro = wxColour(115, 115, 115);
    a.colorBlanco = wxColour(255, 255, 255);
    a.colorNaranja = wxColour(252, 212, 104);
    a.colorAzulClaro = wxColour(236, 238, 255);
    a.colorGrisClaro = wxColour(240, 240, 240);
    return a;
}

const Ajustes& ajustes() {
    // If leerAjustes() throws, the static stays uninitialised and the next call tries again.
    // Concurrent first calls wait for a single construction.
    static const Ajustes a = leerAjustes();
    return a;
}

const std::string& fabricante() { return ajustes().fabricante; }
const std::string& nombreComplemento() { return ajustes().nombreComplemento; }
const std::string& nombreContribucionEnergeticaBrisol() { return ajustes().nombreContribucionEnergeticaBrisol; }
const std::string& url_Web() { return ajustes().url_Web; }
const std::string& url_Web_morlant() { return ajustes().url_Web_morlant; }
const std::string& nombreCarpeta() { return ajustes().nombreCarpeta; }
const std::string& tipoLetra() { return ajustes().tipoLetra; }
const std::string& nombreCarpetaPlugins() { return ajustes().nombreCarpetaPlugins; }
const std::string& DirectorioDoc() { return ajustes().DirectorioDoc; }
const std::string& Directorio() { return ajustes().Directorio; }
const std::string& DirectorioImagenes() { return ajustes().DirectorioImagenes; }
const std::string& DirectorioImagenesInforme() { return ajustes().DirectorioImagenesInforme; }
const wxColour& colorGrisOscuro() { return ajustes().colorGrisOscuro; }
const wxColour& colorBlanco() { return ajustes().colorBlanco; }
const wxColour& colorNaranja() { return ajustes().colorNaranja; }
const wxColour& colorAzulClaro() { return ajustes().colorAzulClaro; }
const wxColour& colorGrisClaro() { return ajustes().colorGrisClaro; }

}  // namespace Tarvo::tablasBase
