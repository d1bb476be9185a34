/*
 * Attaches translated help texts to the input controls of a panel. Each public function passes its
 * own table of control names and texts to ponerTips, which takes the rows in order, finds each
 * control with buscarControl and gives it a new tooltip. A name that is not found ends the run
 * with ControlAusente, so the panel's controls must be created and named before its function is
 * called. Nothing is kept between calls, and a later call simply replaces the tooltips.
 */
#include "Tarvo/tips.h"

#include <initializer_list>

#include <wx/tooltip.h>
#include <wx/window.h>

#include "Tarvo/rotulosIdioma.h"

namespace Tarvo::tips {
namespace {

// One row: the control's name and its text, translated only once the control has been found.
struct Fila {
    // Compared with the window name as a whole and with case, and also the name reported by
    // ControlAusente.
    const char* control;
    // A plain function pointer, so the rows can use only lambdas without captures. Calling it late
    // means that `_` runs when the tooltip is made and not when the table is built.
    wxString (*texto)();
};

// Searches depth first: each child is tested before its own descendants, and those before the next
// sibling. `padre` itself is not tested. With duplicate names the first in this order wins, so a
// match nested inside the first child comes before a direct second child. Gives null when nothing
// matches.
wxWindow* buscarControl(wxWindow* padre, const wxString& nombre) {
    for (wxWindow* hijo : padre->GetChildren()) {
        if (hijo->GetName() == nombre) return hijo;
        if (wxWindow* nieto = buscarControl(hijo, nombre)) return nieto;
    }
    return nullptr;
}

void ponerTips(wxWindow* self, std::initializer_list<Fila> filas) {
    for (const Fila& fila : filas) {
        // A null panel is treated like a missing control, so the first row throws with its name
        // instead of dereferencing null.
        wxWindow* control = self ? buscarControl(self, wxString::FromUTF8(fila.control)) : nullptr;
        if (!control) throw ControlAusente(fila.control);
        // The window takes ownership of the tooltip and deletes the one it had, so nothing is
        // freed here.
        control->SetToolTip(new wxToolTip(fila.texto()));
    }
}

}  // namespace

// The name is stored apart from the message, so a handler can read it through atributo() without
// parsing what().
ControlAusente::ControlAusente(const std::string& atributo)
    : std::runtime_error("El panel no tiene el control '" + atributo + "'"), atributo_(atributo) {}

// Names such as "nombre" and "descripcion" recur in several of these tables. That works because
// the search stays below `self`, so pass the section's own panel and not a window that holds
// several of them.
void tipsOtrosEquipos(wxWindow* self) {
    ponerTips(self, {
        {"nombre", [] { return _("Nombre para el equipo"); }},
        {"categoriaChoice", [] { return _("Categoría a la que pertenece"); }},
        {"descripcion", [] {
             // The adjacent literals form one string, and that whole string is the key looked up
             // in the catalogue. Changing a word or a space here needs the same change in the
             // catalogues, or the Spanish text is shown.
             return _("Descripción detallada de la instalación. Como mínimo indicar: tipo de instalación, marca, "
                      "modelo, potencia, rendimiento, tipo de control y horario de funcionamiento, explicando la "
                      "metodología de obtención de los datos.");
         }},
        {"tipoEnergiaChoice", [] { return _("Tipo de energía utilizada por el equipo"); }},
        {"consumoTotal", [] { return _("Consumo total del equipo"); }},
        {"consumoUnitario", [] { return _("Consumo unitario del equipo"); }},
        {"unidades", [] { return _("Número de equipos iguales"); }},
    });
}

void tipsInstalacionesTermicas(wxWindow* self) {
    ponerTips(self, {
        {"descripcion", [] {
             return _("Descripción detallada de la instalación. Como mínimoindicar: tipo de instalación, marca, "
                      "modelo, potencia, rendimiento, tipo de control yhorario de funcionamiento, explicando la "
                      "metodología de obtención de los datos.");
         }},
    });
}

void tipsEstandaresGestion(wxWindow* self) {
    ponerTips(self, {
        {"descripcionVoluntario", [] { return _("Indique la norma o el certificado."); }},
        {"descripcionDetallada",
         [] { return _("Indique una descripción detallada de los estándares de gestión implementados."); }},
    });
}

// The row order decides what a failure leaves behind: if "unidades" is missing, the three rows
// before it already have their tooltips and the five after it are not reached.
void tipsMovilidad(wxWindow* self) {
    ponerTips(self, {
        {"nombre", [] { return _("Nombre para el vehiculo"); }},
        {"claseChoice", [] { return _("Clase a la que pertenece el vehiculo"); }},
        {"tipoChoice", [] { return _("Tipo al que pertenece el vehiculo"); }},
        {"unidades", [] { return _("Número de vehículos"); }},
        {"descripcion", [] { return _("Descripción detallada del vehiculo"); }},
        {"tipoEnergiaChoice", [] { return _("Tipo de energía utilizada por el vehiculo"); }},
        {"distancia", [] { return _("Distancia total de todos los vehículos de la flota"); }},
        {"ratioConsumo", [] { return _("Ratio de consumo del vehiculo"); }},
        {"consumoEnergiaFinal", [] { return _("Consumo de energía final del vehiculo"); }},
    });
}

// The three battery controls must exist even for an installation without batteries. They may be
// hidden, since the search looks at names and not at visibility, but leaving one out would stop
// the later rows.
void tipsRenovable(wxWindow* self) {
    ponerTips(self, {
        {"nombre", [] { return _("Nombre para la renovable"); }},
        {"tipoEnergiaChoice", [] { return _("Tipo de energía utilizada por la renovable"); }},
        {"baterias", [] { return _("¿Dispone de baterias?"); }},
        {"capacidadBaterias", [] { return _("Capacidad de las baterias"); }},
        {"descripcionBaterias", [] { return _("Descripción detallada de las baterias"); }},
        {"descripcion", [] { return _("Descripción detallada de la instalación renovable"); }},
        {"energiaGenerada", [] { return _("Energía generada por la instalación renovable"); }},
    });
}

// The accented letters and "Nº" reach `_` as UTF-8 bytes, so this source must stay encoded and
// compiled as UTF-8.
void tipsIluminacion(wxWindow* self) {
    ponerTips(self, {
        {"nombre", [] { return _("Nombre para la instalación de iluminación"); }},
        {"potenciaInstalada", [] { return _("Potencia instalada de la instalación de iluminación"); }},
        {"numeroHoras", [] { return _("Nº de horas equivalentes de funcionamiento de la iluminación"); }},
        {"descripcion", [] {
             return _("Descripción detallada de las características de la instalación de iluminación que no "
                      "forman parte de la certificación.");
         }},
    });
}

void tipsDatosGenerales(wxWindow* self) {
    ponerTips(self, {
        {"codigoIdentificador", [] { return _("Código identificador del edificio propio de la organización"); }},
        {"textoIntroduccionAntecedentes", [] {
             return _("Descripción de aspectos que han condicionado la auditoría comoantecedentes, objeto, "
                      "alcance, metodología, disponibilidad de información y otrosaspectos previos a la "
                      "auditoría");
         }},
        {"textoDatosGenerales", [] {
             return _("Información general del edificio como son la actividad del centro, distribución "
                      "deespacios, ocupación y horarios de funcionamiento");
         }},
    });
}

void tipsMejoras(wxWindow* self) {
    ponerTips(self, {
        {"nombre", [] { return _("Nombre para la mejora"); }},
        {"tipoChoice", [] { return _("Tipo de medida"); }},
        {"caracteristicas", [] { return _("Características detalladas de la mejora"); }},
        {"otrosDatos", [] { return _("Información adicional de la mejora"); }},
        {"coste", [] { return _("Coste de la mejora"); }},
        {"vidaUtil", [] { return _("Vida útil de la mejora"); }},
        {"energia", [] { return _("kWh de energia ahorrada con la medida de mejora"); }},
        {"incrementoConsumo", [] { return _("kWh consumidos de más debido a la mejora"); }},
    });
}

// "listaCoste" comes last, so a panel without it still gets the other three tooltips before the
// exception.
void tipsConsumos(wxWindow* self) {
    ponerTips(self, {
        {"nombre", [] { return _("Nombre para definir el consumo"); }},
        {"tipoEnergiaChoice", [] { return _("Tipo de energía asociada al consumo"); }},
        {"descripcion", [] {
             return _("Descripción del sistema energetico, tipologia, acometida, etc, y el análisis de los "
                      "consumos energéticos (semanal, diario, horaria),metodología y conclusiones de los "
                      "análisis");
         }},
        {"listaCoste", [] { return _("Tabla informativa de consumos"); }},
    });
}

}  // namespace Tarvo::tips
