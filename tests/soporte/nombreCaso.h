// Test support: a case's text as one line, to print a table's case in its test's name.
#pragma once

#include <string>

namespace soporte {

// `texto` with each line break and the indentation after it written as "\n", and "(vacío)" for no text.
inline std::string enUnaLinea(const std::string& texto) {
    if (texto.empty()) return "(vacío)";
    std::string r;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] != '\n') {
            r += texto[i];
            continue;
        }
        r += "\\n";
        while (i + 1 < texto.size() && texto[i + 1] == ' ') ++i;
    }
    return r;
}

}  // namespace soporte
