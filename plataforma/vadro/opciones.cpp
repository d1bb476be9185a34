/*
 * Builds the program's options in layers: the defaults of OpcionesVadro, then the environment,
 * then the arguments from left to right. Each layer overwrites the one before, so the last of a
 * repeated option wins. The first invalid value or argument ends the analysis with ErrorOpciones,
 * and no partial result is returned.
 */
#include "plataforma/vadro/opciones.h"

#include <cstdlib>

namespace vadro {

namespace {

// The match is exact, so "SI" or an empty text throws; the result is never an empty optional.
std::optional<bool> siNo(const std::string& valor, const std::string& origen) {
    if (valor == "si" || valor == "sí") return true;
    if (valor == "no") return false;
    throw ErrorOpciones(origen + ": se esperaba \"si\" o \"no\", no \"" + valor + "\"");
}

}  // namespace

// Keeps an unset variable (nullopt) apart from an empty one, and copies the text so later
// environment changes cannot affect it.
std::optional<std::string> leerEntorno(const char* nombre) {
    const char* v = std::getenv(nombre);
    if (!v) return std::nullopt;
    return std::string(v);
}

const char* usoVadro() {
    return "uso: vadro [ARCHIVO.vadro] [--abrir-auditoria] [--idioma=CODIGO] [--modo-desarrollador=si|no]\n"
           "             [--directorio=DIR] [--directorio-doc=DIR] [--registro=FICHERO] [--guardar-como=RUTA] [--salir]\n";
}

OpcionesVadro analizarOpciones(const std::vector<std::string>& argumentos, const LectorEntorno& entorno) {
    OpcionesVadro o;
    if (auto v = entorno("VADRO_IDIOMA"); v && !v->empty()) o.idioma = *v;
    // Unlike the other variables, an empty value here is not taken as unset: siNo rejects it.
    if (auto v = entorno("VADRO_MODO_DESARROLLADOR"); v) o.modoDesarrollador = siNo(*v, "VADRO_MODO_DESARROLLADOR");
    if (auto v = entorno("VADRO_DIRECTORIO"); v && !v->empty()) o.directorio = *v;
    if (auto v = entorno("VADRO_DIRECTORIO_DOC"); v && !v->empty()) o.directorioDoc = *v;

    for (const std::string& a : argumentos) {
        // Only a double dash marks an option, so "-x" is taken as the project file.
        if (a.rfind("--", 0) != 0) {
            if (o.archivo) throw ErrorOpciones("sobra el argumento \"" + a + "\": solo se abre un proyecto");
            o.archivo = a;
            continue;
        }
        // Splits at the first equals sign: "--registro=a=b" gives the value "a=b".
        auto igual = a.find('=');
        std::string nombre = a.substr(0, igual);
        std::optional<std::string> valor;
        if (igual != std::string::npos) valor = a.substr(igual + 1);
        auto conValor = [&]() -> std::string {
            if (!valor || valor->empty()) throw ErrorOpciones(nombre + " necesita un valor (" + nombre + "=…)");
            return *valor;
        };
        auto sinValor = [&] {
            // Even "--salir=" is refused, since its value is present though empty.
            if (valor) throw ErrorOpciones(nombre + " no lleva valor");
        };
        if (nombre == "--abrir-auditoria") { sinValor(); o.abrirAuditoria = true; }
        else if (nombre == "--salir") { sinValor(); o.salir = true; }
        else if (nombre == "--idioma") o.idioma = conValor();
        else if (nombre == "--modo-desarrollador") o.modoDesarrollador = siNo(conValor(), nombre);
        else if (nombre == "--directorio") o.directorio = conValor();
        else if (nombre == "--directorio-doc") o.directorioDoc = conValor();
        else if (nombre == "--registro") o.registro = conValor();
        else if (nombre == "--guardar-como") o.guardarComo = conValor();
        else throw ErrorOpciones("opción desconocida \"" + a + "\"");
    }
    return o;
}

}  // namespace vadro
