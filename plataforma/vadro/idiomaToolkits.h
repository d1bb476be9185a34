// The toolkits' own texts (stock buttons, box titles, the file chooser) in the interface's language, whatever
// the system's locale: wxWidgets' catalogue through the process-wide translations, GTK's through gettext's
// language list.
#pragma once

#include <string>

namespace vadro {

// The language the toolkits speak for the interface language `idioma`: the code itself when it is one, else "es".
std::string idiomaParaToolkits(const std::string& idioma);

// Gives the process's message catalogues (GTK's among them) the language `idioma`: LANGUAGE names it, and the
// messages category, which gettext needs other than "C" for LANGUAGE to count, is "C.UTF-8" unless the
// environment gives one (LC_ALL becomes LANG, so that the categories can differ). The environment is changed,
// so that every later setlocale(LC_ALL, "") keeps it: call before the toolkit starts its threads.
void idiomaDeMensajes(const std::string& idioma);

// wxWidgets' own catalogue (wxstd) in `idioma`, as the process-wide translations.
void idiomaDeWx(const std::string& idioma);

}  // namespace vadro
