// The toolkits' own texts (stock buttons, box titles, the file chooser) in the interface's language, whatever
// the system's locale: wxWidgets' catalogue through the process-wide translations, GTK's through gettext's
// language list.
#pragma once

#include <string>

namespace vadro {

// The language the interface speaks for the host's facilities (language, installation folder, developer flag):
// that of the plug-in's catalogue opened for them, which is the Spanish one when the language has none ("fr"
// gives "es", "ca_ES" gives "ca"); "es" when no catalogue opens, as the host's own texts then are Spanish.
std::string idiomaDeLaInterfaz();

// Gives the process's message catalogues (GTK's among them) the language `idioma` (a value that is no
// language code counts as "es"): LANGUAGE names it, and the messages category, which gettext needs other than
// "C" for LANGUAGE to count, is "C.UTF-8" unless the environment gives one. Every other category keeps the
// locale the environment gives it (LC_ALL, when set, becomes each category's own variable, so that the
// messages one can differ). The environment is changed, so that every later setlocale(LC_ALL, "") keeps it:
// call before the toolkit starts its threads.
void idiomaDeMensajes(const std::string& idioma);

// wxWidgets' own catalogue (wxstd) in `idioma` (a value that is no language code counts as "es"), as the
// process-wide translations.
void idiomaDeWx(const std::string& idioma);

}  // namespace vadro
