// The plug-in's fixed settings: its name, the folders of icons, pictures and translations, the colours,
// the font face and the web addresses. The folders and the plug-ins folder name come from the host
// (developer flag, folder locator) and are read once, on first use, never from a static initialiser.
#pragma once

#include <initializer_list>
#include <string>

#include <wx/colour.h>

namespace Tarvo::tablasBase {

// Every setting, in the order in which it is set.
struct Ajustes {
    std::string fabricante;                          // name of the host record that stores the audit
    std::string nombreComplemento;                   // the plug-in's name
    std::string nombreContribucionEnergeticaBrisol;
    std::string url_Web;
    std::string url_Web_morlant;
    std::string nombreCarpeta;                       // the plug-in's folder inside the plug-ins folder
    std::string tipoLetra;                           // font face name
    std::string nombreCarpetaPlugins;                // "Plugins_Tarvo" or "Plugins"
    std::string DirectorioDoc;                       // the user's documents folder
    std::string Directorio;                          // the host's base folder
    std::string DirectorioImagenes;                  // Directorio/nombreCarpetaPlugins/nombreCarpeta/imagenes
    std::string DirectorioImagenesInforme;           // DirectorioImagenes/informe
    wxColour colorGrisOscuro;
    wxColour colorBlanco;
    wxColour colorNaranja;
    wxColour colorAzulClaro;                         // background of the section tree
    wxColour colorGrisClaro;                         // background of the base frame
};

// The plug-ins folder name chosen by the host's developer flag: "Plugins" only when the flag exists
// and is false; "Plugins_Tarvo" when it is true, missing or cannot be read. Never throws.
std::string elegirCarpetaPlugins();

// Builds the settings afresh from the host's current facilities. Throws when the host's folder locator
// cannot be built or does not report a folder.
Ajustes leerAjustes();

// The settings of the process: built by the first call (throws then as leerAjustes does), then the same
// object for the life of the process.
const Ajustes& ajustes();

// The settings under their own names (each one reads ajustes()).
const std::string& fabricante();
const std::string& nombreComplemento();
const std::string& nombreContribucionEnergeticaBrisol();
const std::string& url_Web();
const std::string& url_Web_morlant();
const std::string& nombreCarpeta();
const std::string& tipoLetra();
const std::string& nombreCarpetaPlugins();
const std::string& DirectorioDoc();
const std::string& Directorio();
const std::string& DirectorioImagenes();
const std::string& DirectorioImagenesInforme();
const wxColour& colorGrisOscuro();
const wxColour& colorBlanco();
const wxColour& colorNaranja();
const wxColour& colorAzulClaro();
const wxColour& colorGrisClaro();

// Joins path components with the platform's separator, in order ("a", "b" -> "a/b").
std::string unirRuta(std::initializer_list<std::string> partes);

}  // namespace Tarvo::tablasBase
