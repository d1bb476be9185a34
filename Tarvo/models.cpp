/*
 * Builds the record classes of the energy audit and registers them with the object model, where
 * forms and storage can reach their fields by name. A class's meta() runs its declaration once, on
 * the first call, and hands back the same object afterwards: a chain of fields, then validators
 * that return error texts, a computed icon position and, for two classes, an operation that copies
 * facts from the linked Vadro object. Validators share the helpers at the top, and some of them
 * change the field declaration itself, which outlives the record being checked. Labels go through
 * wxWidgets translation while a class is being declared and are kept as plain text, so the
 * interface language has to be chosen before the first meta() call.
 */
#include "Tarvo/models.h"

#include <cmath>
#include <string_view>

#include "Tarvo/estadoComun.h"
#include "Tarvo/listados.h"
#include "Tarvo/rotulosIdioma.h"
#include "Tarvo/tablasBase.h"

namespace Tarvo::models {
namespace {

namespace li = Tarvo::listados;
using orm::Valor;
using Errores = std::vector<std::string>;

// A translated label as the object model keeps it.
Valor rotulo(const wxString& texto) { return Valor(texto.utf8_string()); }

// The allowed values of a choice field: the keys of one or more choice lists, joined in order.
Valor opciones(std::initializer_list<const li::Listado*> listados) {
    // A new vector is built at each call and handed over through a shared pointer, so two fields
    // that ask for the same lists still hold separate vectors. Only the keys go in; the labels
    // stay in the choice lists.
    auto lista = std::make_shared<std::vector<Valor>>();
    for (const std::string& clave : li::claves(listados)) lista->emplace_back(clave);
    return Valor(orm::Lista(lista));
}

// True for a text of length zero and nothing else: the number 0, a value that is not text, and the
// single blank that some fields have as default all give false. The validators depend on this to
// tell "left blank" from "filled in".
bool esTextoVacio(const Valor& v) { return v.esTexto() && v.comoTexto().empty(); }
bool esTexto(const Valor& v, std::string_view texto) { return v.esTexto() && v.comoTexto() == texto; }

using orm::verdadero;

// The field made required (on its shared declaration) and checked.
Errores exigir(orm::Model& m, std::string_view campo) {
    // The flag goes up before the check so that the check sees it, and it stays up after the call.
    // A field declared with required false therefore counts as required from the first time a
    // validator comes through here.
    m.getInstanciaDescriptor(campo)->set("required", true);
    return m.getListaErroresDeDescriptor(campo);
}

// Whether a year converts to a whole number: a text of optional blanks, an optional sign and decimal
// digits; a whole number; a finite decimal (its fraction dropped).
bool anoConvertible(const Valor& v) {
    // No range is tested here, so 5 and -3 convert as well; the limit to four characters is added
    // by anoDeCuatroCaracteres.
    if (v.esEntero() || v.esBool()) return true;
    // Infinity and NaN have no whole number to drop to, so they are refused, while a value such as
    // 1998.5 is accepted.
    if (v.esDecimal()) return std::isfinite(v.comoDecimal());
    if (!v.esTexto()) return false;
    std::string_view t = v.comoTexto();
    const std::string_view blancos = " \t\n\r\f\v";
    const auto inicio = t.find_first_not_of(blancos);
    // A text that is empty or all blanks ends here. Without this exit, substr would be given npos
    // as its start and throw, and front() below could meet an empty view.
    if (inicio == std::string_view::npos) return false;
    // The length is last minus first plus one: for " 1998 " the first non-blank is at 1 and the
    // last at 4, so 4 characters are kept, "1998".
    t = t.substr(inicio, t.find_last_not_of(blancos) - inicio + 1);
    // One sign at most is dropped. In "+-5" the second sign stays and is refused by the digit
    // loop.
    if (t.front() == '+' || t.front() == '-') t.remove_prefix(1);
    // A lone "+" or "-" has nothing left at this point, and the loop below would accept it because
    // it would have no character to refuse.
    if (t.empty()) return false;
    // Plain comparison with '0' and '9' keeps the result independent of the locale. A decimal
    // point is refused too, so the text "1998.5" fails although the decimal number 1998.5
    // converts.
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// A stored year that converts and whose text form has exactly four characters.
bool anoDeCuatroCaracteres(const Valor& v) { return anoConvertible(v) && orm::textoDe(v).size() == 4; }

// The year wiped and reported as the field's check of the empty text.
Errores borrarAno(orm::Model& m) {
    // The wipe comes first because the check on the next line reads the stored value. The year
    // that was typed is lost, and the errors returned depend on whether the declaration has the
    // field as required at that moment.
    m.set("anno", "");
    return m.getListaErroresDeDescriptor("anno");
}

// Adds the link to the owning project and returns the class so that the caller can go on chaining
// fields. Asking for Proyecto::meta() here also makes sure that Proyecto is declared before the
// class that points to it. The list name becomes the related_name of the link, so it has to differ
// between the classes that use this helper.
orm::Clase& conProyecto(orm::Clase& c, const char* listaRelacionada) {
    return c.campo("proyecto", orm::ForeignKey::crear({{"model", Proyecto::meta()},
                                                       {"related_name", listaRelacionada}}));
}

// The position of a key in a list (0-based), or nothing.
std::optional<std::size_t> posicionDe(const li::Listado& listado, const Valor& v) {
    // A value that is not text cannot equal a key, and comoTexto() is not asked of it. Callers get
    // an empty optional and choose their own fallback icon.
    if (!v.esTexto()) return std::nullopt;
    return li::posicion(listado, v.comoTexto());
}

// The second and third equipment category levels (other equipment and improvement measures): any key of
// the lists of that level, whatever the level above.
std::shared_ptr<orm::ChoiceField> campoCategoria2() {
    // Returns a new field at each call, so OtroEquipo and MedidaMejora have a declaration each.
    // That matters because exigir writes to the declaration: with a shared one, a check in one
    // class would make the field required in the other.
    return orm::ChoiceField::crear(
        {{"default", ""},
         {"verbose_name", rotulo(_("Categoria 2 del equipo"))},
         {"required", false},
         {"choices", opciones({&li::listadoCategoria2ClimaACS(), &li::listadoCategoria2SistemasEquipos()})}});
}

// Built like campoCategoria2, with the keys of four lists joined. The field does not look at
// categoria2, so a key from one of these lists passes whichever second level was chosen.
std::shared_ptr<orm::ChoiceField> campoCategoria3() {
    return orm::ChoiceField::crear(
        {{"default", ""},
         {"verbose_name", rotulo(_("Categoria 3 del equipo"))},
         {"required", false},
         {"choices", opciones({&li::listadoCategoria3SistemaElectrico(), &li::listadoCategoria3EquipoElectrico(),
                               &li::listadoCategoria3TIC(), &li::listadoCategoria3Termicos()})}});
}

// A computed quantity (a saving from the building's area and a set's results) that is not finite: JSON
// cannot hold it, so the record could not be stored.
std::optional<std::string> errorNoFinito(const orm::Model& m, const char* campo) {
    // Decimals are the one kind tested. A text, a whole number or another kind of value gives no
    // error, which lets the validators of MedidaMejora call this on a choice field as well as on a
    // number.
    const Valor v = m.get(campo);
    if (!v.esDecimal() || std::isfinite(v.comoDecimal())) return std::nullopt;
    return std::string(_("El valor calculado no es un número finito: revise la superficie del edificio y los resultados "
                         "del conjunto de mejora de los que se obtiene.")
                           .utf8_str());
}

// A field checked only when it holds something other than the empty text.
orm::Validador siNoVacio(const char* campo) {
    // The closure keeps the pointer, not a copy of the name, so the argument has to outlive the
    // class declaration; the callers here pass string literals, which do. An empty field gives an
    // empty error list, and a filled one goes through exigir and must meet its limits or choices.
    return [campo](orm::Model& m, const orm::Nombrados&) -> Errores {
        if (esTextoVacio(m.get(campo))) return {};
        return exigir(m, campo);
    };
}

}  // namespace

// Reads the computed attribute by name, so a class sets its icon by registering a "posicionIcono"
// calculation in its meta(). Those calculations have to return whole numbers, since comoEntero()
// is taken without testing the kind.
int Registro::posicionIcono() const { return static_cast<int>(get("posicionIcono").comoEntero()); }

// ---------------------------------------------------------------------------------------------------

orm::Clase& Proyecto::meta() {
    // The initialiser of a local static runs once, even when two threads arrive together, and the
    // lambda gives it room for statements that do not fit in the field chain. The static is a
    // reference to the class that declarar returned, so callers share one object and see later
    // changes to it. The other meta() functions follow the same pattern.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k = orm::Clase::declarar<Proyecto>("Proyecto", kModulo)
            .registro()
            .campo("proyectoInterfazVadro",
                   orm::OneToOneField::crear({{"model", ProyectoInterfazVadro::meta()},
                                              {"related_name", "proyectoTarvo"}}));
        // Position 0 is the root's icon. OtroEquipo and Renovable give the same number to a record
        // whose kind is not recognised.
        k.calculado("posicionIcono", [](const orm::Objeto&) { return Valor(0); });
        return k;
    }();
    return c;
}

std::shared_ptr<ProyectoInterfazVadro> Proyecto::proyectoInterfazVadro() const {
    return getObjeto<ProyectoInterfazVadro>("proyectoInterfazVadro");
}

// ---------------------------------------------------------------------------------------------------

orm::Clase& SistemaControl::meta() {
    // Declares the control-system fields and their checks. This class is handed to declarar by
    // InstalacionTermica, OtroEquipo, DatosGenerales and EstandaresGestion, so a change here
    // concerns those four too. The validators look at the text of clase and descripcionSistema and
    // not at tieneSistema: an empty clase passes, and a filled one has to be a key of the list.
    static orm::Clase& c = orm::Clase::declarar<SistemaControl>("SistemaControl", kModulo)
        .registro()
        .campo("tieneSistema", orm::BooleanField::crear({{"default", false}}))
        .campo("clase", orm::ChoiceField::crear({
            {"default", ""},
            {"verbose_name", rotulo(_("Clase de sistema de control"))},
            {"choices", opciones({&li::listadoSistemaControlInstalacionesTermicas()})},
        }))
        .campo("descripcionSistema", orm::CharField::crear({
            {"default", ""},
            {"verbose_name", rotulo(_("Descripción del sistema de control"))},
            {"required", false},
        }))
        .validador("clase", siNoVacio("clase"))
        .validador("descripcionSistema", siNoVacio("descripcionSistema"));
    return c;
}

// ---------------------------------------------------------------------------------------------------

orm::Clase& InstalacionTermica::meta() {
    // Declares a thermal, lighting or similar installation of the building. Its kind is held as a
    // set of flags instead of one field: the tipoInstalacion operation raises the flag that fits
    // the host installation, and posicionIcono turns the flags into an icon.
    // SistemaControl::meta() is evaluated as an argument, so that class exists before this one is
    // declared.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k = orm::Clase::declarar<InstalacionTermica>("InstalacionTermica", kModulo,
                                                                  &SistemaControl::meta())
            .registro();
        // The host link is one to one, and tipoInstalacion needs it filled. The related_name
        // "instalacionTermicaTarvo" is the name of the way back from the host installation to this
        // record.
        conProyecto(k, "instalacionesTermicas")
            .campo("instalacionInterfazVadro",
                   orm::OneToOneField::crear({{"model", InstalacionInterfazVadro::meta()},
                                              {"related_name", "instalacionTermicaTarvo"}}))
            .campo("nombre", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Nombre de la instalación"))},
                                                    {"required", true},
                                                    {"unico", true}}))
            .campo("descripcion",
                   orm::CharField::crear({{"default", ""},
                                          {"verbose_name", rotulo(_("Descripción de la instalación"))},
                                          {"required", true}}))
            .campo("anno", orm::IntegerField::crear({{"default", ""},
                                                     {"verbose_name", rotulo(_("Año de la instalación"))},
                                                     {"required", true}}))
            .campo("factorAjuste", orm::FloatField::crear({{"default", 1.0},
                                                           {"verbose_name", rotulo(_("Factor de ajuste"))},
                                                           {"required", true}}))
            .campo("tipoIluminacion",
                   orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo de iluminación"))},
                                            {"required", false},
                                            {"choices", opciones({&li::listaTipoEquipoIluminacion()})}}));
        // Twelve flags for the kind, plus existeEnVadro, which takes no part in the icon or in
        // tipoInstalacion. The names are looked up as text in the two tables below, so a renamed
        // flag has to be changed in the three places.
        for (const char* bandera : {"esSoloACS", "esSoloCal", "esSoloRef", "esMixto2", "esClima", "esMixto3",
                                    "esContribucion", "esIluminacion", "esVentilacion", "esVentilador", "esBombas",
                                    "esTorresRefrigeracion", "existeEnVadro"})
            k.campo(bandera, orm::BooleanField::crear({{"default", false}}));
        k.campo("imagen", orm::CharField::crear({{"default", ""},
                                                 {"verbose_name", rotulo(_("Imagen"))},
                                                 {"required", false}}));

        // Works in two steps that lean on each other. "1998" passes both tests and gives no
        // errors. "98" converts but has two characters, so the first step wipes it, and the second
        // then finds the field empty and reports it as a missing required value. An empty year
        // goes straight to the second step.
        k.validador("anno", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            Errores errores;
            if (!esTextoVacio(m.get("anno")) && !anoDeCuatroCaracteres(m.get("anno"))) errores = borrarAno(m);
            // The field is read again, not taken from a saved copy, because the line above may
            // have just emptied it. The result replaces the earlier list, so the wiped year is not
            // reported twice.
            if (esTextoVacio(m.get("anno"))) errores = exigir(m, "anno");
            return errores;
        });
        k.validador("tipoIluminacion", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            // A record without a project cannot be judged, and that is raised as an exception, not
            // returned as an error text. The wording is the one Python uses for an attribute read
            // on None.
            auto proyecto = m.getObjeto("proyecto");
            if (!proyecto) throw orm::ErrorAtributo("'NoneType' object has no attribute 'programa'");
            // Residential projects may leave the lighting type out, so the check stops before
            // looking at the value.
            if (esTexto(proyecto->get("programa"), "Residencial")) return {};
            // From here on the value is the empty text. Anything else, including a type that
            // tipoInstalacion copied from the host, ends the check with no errors.
            if (!esTextoVacio(m.get("tipoIluminacion"))) return {};
            auto descriptor = m.getInstanciaDescriptor("tipoIluminacion");
            // Both changes are made on the field's declaration before the check runs: the type
            // becomes required, and its choices become the equipment list in place of the lighting
            // list it was declared with. They stay in force after this call.
            descriptor->set("required", true);
            descriptor->set("choices", opciones({&li::listaTipoEquipo()}));
            return m.getListaErroresDeDescriptor("tipoIluminacion");
        });
        // Turns the flags into one number. The pairs are tried in the order written, so when two
        // flags are up the earlier pair decides: with esSoloACS and esClima both true the result
        // is 1, not 6. The order of the rows is therefore part of the behaviour, while the numbers
        // need not be ascending.
        k.calculado("posicionIcono", [](const orm::Objeto& o) {
            static const std::pair<const char*, int> orden[] = {
                {"esSoloACS", 1},  {"esSoloCal", 5},      {"esSoloRef", 4},     {"esMixto2", 3},
                {"esClima", 6},    {"esMixto3", 2},       {"esContribucion", 12}, {"esIluminacion", 9},
                {"esVentilacion", 8}, {"esVentilador", 7}, {"esBombas", 10},    {"esTorresRefrigeracion", 11},
            };
            for (const auto& [bandera, indice] : orden)
                if (verdadero(o.get(bandera))) return Valor(indice);
            // With no flag raised the record gets 10, the same position as esBombas.
            return Valor(10);
        });
        // Takes the kind of installation from the linked host object and raises the matching flag
        // on this record. It returns an empty value; the result is the change made to the record.
        k.operacion("tipoInstalacion", [](orm::Model& m, const orm::Nombrados&) {
            auto host = m.getObjeto("instalacionInterfazVadro");
            // Without the host link there is nothing to copy from, so the operation throws before
            // it has changed any flag.
            if (!host) throw orm::ErrorAtributo("'NoneType' object has no attribute 'tipoInstalacion'");
            // Left, the host's word for the kind; right, the flag it raises. The two are not
            // spelled alike, as "ventiladores" with esVentilador or "renovable" with
            // esContribucion, so the flag cannot be derived from the word.
            static const std::pair<const char*, const char*> tipos[] = {
                {"ACS", "esSoloACS"},          {"calefaccion", "esSoloCal"},   {"refrigeracion", "esSoloRef"},
                {"climatizacion", "esClima"},  {"mixto2", "esMixto2"},         {"mixto3", "esMixto3"},
                {"renovable", "esContribucion"}, {"iluminacion", "esIluminacion"},
                {"ventilacion", "esVentilacion"}, {"ventiladores", "esVentilador"}, {"bombas", "esBombas"},
                {"torresRefrigeracion", "esTorresRefrigeracion"},
            };
            const Valor tipo = host->get("tipoInstalacion");
            for (const auto& [nombre, bandera] : tipos) {
                // A kind that is in none of the rows, or is not text, runs through the loop
                // without a match and leaves the record as it was.
                if (!esTexto(tipo, nombre)) continue;
                // Raises the matching flag and leaves the other flags with the value they had.
                m.set(bandera, true);
                // The lamp type is copied for lighting alone, and not when the host was defined as
                // known by test or justification; tipoIluminacion then keeps its value. nombre is
                // a pointer to characters, so it is wrapped in a string_view to compare the text
                // and not the address. The order of the two tests means that modoDefinicion is
                // read from lighting installations only.
                if (std::string_view(nombre) == "iluminacion" &&
                    !esTexto(host->get("modoDefinicion"), "Conocido(ensayado/justificado)"))
                    m.set("tipoIluminacion", host->get("tipoLampara"));
                break;
            }
            return Valor();
        });
        return k;
    }();
    return c;
}

// Goes through the registered operation by name, so the text here has to match the one given to
// operacion in meta().
void InstalacionTermica::tipoInstalacion() { llamar("tipoInstalacion"); }

// ---------------------------------------------------------------------------------------------------

orm::Clase& OtroEquipo::meta() {
    // Declares the remaining equipment of the building, sorted by three category levels. The total
    // consumption is the figure that has to be given; consumption per unit, units, points and year
    // may be left out. SistemaControl is declared first here as well.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k =
            orm::Clase::declarar<OtroEquipo>("OtroEquipo", kModulo, &SistemaControl::meta()).registro();
        conProyecto(k, "otrosEquipos")
            .campo("nombre", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Nombre del equipo"))},
                                                    {"required", true},
                                                    {"unico", true}}))
            .campo("categoria",
                   orm::ChoiceField::crear({{"default", ""},
                                            {"verbose_name", rotulo(_("Categoria del equipo"))},
                                            {"choices", opciones({&li::listadoCategoriaOtrosEquipos()})}}))
            .campo("categoria2", campoCategoria2())
            .campo("categoria3", campoCategoria3())
            .campo("descripcion", orm::CharField::crear({{"default", ""},
                                                         {"verbose_name", rotulo(_("Descripción del equipo"))},
                                                         {"required", true}}))
            .campo("tipoEnergia", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo de energía"))},
                                                           {"choices", opciones({&li::listadoTipoEnergia()})}}))
            .campo("consumoUnitario",
                   orm::FloatField::crear({{"verbose_name", rotulo(_("Consumo Unitario (kWh)"))}, {"required", false}}))
            .campo("consumoTotal", orm::FloatField::crear({{"verbose_name", rotulo(_("Consumo Total (kWh)"))},
                                                           {"required", true},
                                                           {"min", 0.0}}))
            .campo("unidades", orm::IntegerField::crear({{"default", 1},
                                                         {"verbose_name", rotulo(_("Unidades"))},
                                                         {"required", false},
                                                         {"min", 1}}))
            .campo("numeroPunto",
                   orm::FloatField::crear({{"verbose_name", rotulo(_("Número de puntos"))}, {"required", false}}))
            .campo("anno", orm::IntegerField::crear({{"default", ""},
                                                     {"verbose_name", rotulo(_("Año del equipo"))},
                                                     {"required", false}}))
            .campo("imagen", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Imagen"))},
                                                    {"required", false}}));
        // Unlike in InstalacionTermica, an empty year is accepted. "2004" passes too, while "04"
        // has two characters, so it is wiped and the answer is the field's own check of the empty
        // text, with the field declared as optional.
        k.validador("anno", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            const Valor anno = m.get("anno");
            if (esTextoVacio(anno) || anoDeCuatroCaracteres(anno)) return {};
            return borrarAno(m);
        });
        // Optional fields whose limits and choices count once something is written: units left
        // empty pass, but units of 0 are checked against the minimum of 1. The loop variable ends
        // with the loop, yet the literals it points to remain, which is what siNoVacio needs.
        for (const char* campo : {"consumoUnitario", "unidades", "categoria2", "categoria3"})
            k.validador(campo, siNoVacio(campo));
        // The icon is the place of the category in its list plus one, so the first key gives 1 and
        // the fourth gives 4. Changing the order of the list changes the icons.
        k.calculado("posicionIcono", [](const orm::Objeto& o) {
            // A category that is none of the four keys gets the root's icon, 0.
            auto p = posicionDe(li::listadoCategoriaOtrosEquipos(), o.get("categoria"));
            return Valor(p ? static_cast<int>(*p) + 1 : 0);
        });
        return k;
    }();
    return c;
}

// ---------------------------------------------------------------------------------------------------

orm::Clase& DatosGenerales::meta() {
    // Declares the report texts about the building, with a picture path for four of the sections.
    // The text fields start as a single blank and the picture fields as the empty text, a
    // difference that esTextoVacio sees: it takes the blank as content. The identifier of the
    // building is the one field here declared as required.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k =
            orm::Clase::declarar<DatosGenerales>("DatosGenerales", kModulo, &SistemaControl::meta()).registro();
        // "datosGenerales" is used twice: here as the related_name of the link to the project, and
        // below as the name of a text field of this class. The two are separate, and renaming one
        // does not call for renaming the other.
        conProyecto(k, "datosGenerales")
            .campo("codigoIdentificador",
                   orm::CharField::crear({{"default", " "},
                                          {"verbose_name", rotulo(_("Código identificador del edificio"))},
                                          {"required", true},
                                          {"unico", true}}))
            .campo("antecedentes",
                   orm::CharField::crear({{"default", " "},
                                          {"verbose_name", rotulo(_("Texto para introduccion y antecedentes"))},
                                          {"required", false},
                                          {"unico", true}}))
            .campo("imagenAntecedentes", orm::CharField::crear({{"default", ""},
                                                                {"verbose_name", rotulo(_("Imagen antecedentes"))},
                                                                {"required", false}}))
            .campo("datosGenerales",
                   orm::CharField::crear({{"default", " "},
                                          {"verbose_name", rotulo(_("Texto para datos generales del edificio"))},
                                          {"required", false},
                                          {"unico", true}}))
            .campo("imagenDatosGenerales",
                   orm::CharField::crear({{"default", ""},
                                          {"verbose_name", rotulo(_("Imagen datosGenerales"))},
                                          {"required", false}}))
            .campo("sistemas",
                   orm::CharField::crear({{"default", " "},
                                          {"verbose_name", rotulo(_("Texto para datos generales de los sistemas"))},
                                          {"required", false},
                                          {"unico", true}}))
            .campo("imagenSistemas", orm::CharField::crear({{"default", ""},
                                                            {"verbose_name", rotulo(_("Imagen sistemas"))},
                                                            {"required", false}}))
            .campo("conclusiones",
                   orm::CharField::crear(
                       {{"default", " "},
                        {"verbose_name", rotulo(_("Texto para conclusiones y otras consideraciones"))},
                        {"required", false},
                        {"unico", true}}))
            .campo("imagenConclusiones", orm::CharField::crear({{"default", ""},
                                                                {"verbose_name", rotulo(_("Imagen conclusiones"))},
                                                                {"required", false}}));
        // A fixed position, the same 1 that EstandaresGestion and Iluminacion return; the icon of
        // these classes does not depend on their data.
        k.calculado("posicionIcono", [](const orm::Objeto&) { return Valor(1); });
        return k;
    }();
    return c;
}

// ---------------------------------------------------------------------------------------------------

orm::Clase& EstandaresGestion::meta() {
    // Declares the management standards of the building: a name, a series of yes/no questions and
    // two free texts. It adds no validators of its own, so the limits are those written in the
    // field declarations, where the name is the required one.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k = orm::Clase::declarar<EstandaresGestion>("EstandaresGestion", kModulo,
                                                                 &SistemaControl::meta())
                            .registro();
        // Makes a yes/no field for one question. The default is false and the field is optional,
        // so a question nobody touched reads the same as one answered with no. The text arrives
        // already translated.
        auto pregunta = [](const wxString& texto) {
            return orm::BooleanField::crear({{"default", false}, {"verbose_name", rotulo(texto)}, {"required", false}});
        };
        conProyecto(k, "estandaresGestion")
            .campo("nombre", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Nombre de la actuación"))},
                                                    {"required", true},
                                                    {"unico", true}}))
            .campo("checkISO50001", pregunta(_("¿Dispone de norma ISO-50.001?")))
            .campo("checkISO14001", pregunta(_("¿Dispone de la norma ISO-14.001?")))
            .campo("checkCertificadoVoluntario",
                   pregunta(_("¿Dispone de un certificado voluntario (LEED, BREEAM, VERDE, PASSIVHAUS...)?")))
            .campo("checkPersonalEdificio",
                   pregunta(_("¿El personal del edificio ha recibido formación en temas de energía?")))
            .campo("checkGestorEnergetico", pregunta(_("¿El edificio tiene un gestor energético asignado??")))
            .campo("checkGestionEnergetica", pregunta(_("¿La gestión energética está externalizada?")))
            .campo("certificacionEMAS", pregunta(_("¿Dispone de certificación EMAS?")))
            .campo("descripcionVoluntario",
                   orm::CharField::crear({{"default", ""},
                                          {"verbose_name", rotulo(_("Descripción de la norma o certificado"))},
                                          {"required", false}}))
            .campo("descripcionDetallada",
                   orm::CharField::crear(
                       {{"default", ""},
                        {"verbose_name", rotulo(_("Descripción detallada de los estándares de gestión implementados:"))},
                        {"required", false}}));
        k.calculado("posicionIcono", [](const orm::Objeto&) { return Valor(1); });
        return k;
    }();
    return c;
}

// ---------------------------------------------------------------------------------------------------

orm::Clase& Vehiculo::meta() {
    // Declares a vehicle, or a group of equal ones counted in unidades. The distance, the ratio
    // and the final consumption are stored as given: the class works out none of them from the
    // others.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k = orm::Clase::declarar<Vehiculo>("Vehiculo", kModulo).registro();
        // Makes a required amount that cannot be negative. It starts at 0.0, so a new record
        // already holds a number within the limits. The distance uses it too, as its limits are
        // the same.
        auto energia = [](const wxString& texto) {
            return orm::FloatField::crear(
                {{"default", 0.0}, {"verbose_name", rotulo(texto)}, {"required", true}, {"min", 0.0}});
        };
        // The recharge percentage is a whole number from 0 to 100 and is declared optional; the
        // validator further down makes it required for electric vehicles.
        conProyecto(k, "vehiculos")
            .campo("nombre", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Nombre del vehiculo"))},
                                                    {"required", true},
                                                    {"unico", true}}))
            .campo("clase", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Clase del vehículo"))},
                                                     {"choices", opciones({&li::listadoClaseVehiculo()})}}))
            .campo("tipo", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo del vehículo"))},
                                                    {"choices", opciones({&li::listadoTipoVehiculo()})}}))
            .campo("unidades", orm::IntegerField::crear({{"default", 1},
                                                         {"verbose_name", rotulo(_("Número de vehículos"))},
                                                         {"required", true},
                                                         {"min", 1}}))
            .campo("descripcion", orm::CharField::crear({{"default", ""},
                                                         {"verbose_name", rotulo(_("Descripción del vehiculo"))},
                                                         {"required", true}}))
            .campo("tipoEnergia", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo de energía"))},
                                                           {"choices", opciones({&li::listadoTipos()})}}))
            .campo("distancia", energia(_("Kilometros totales")))
            .campo("ratioConsumo", energia(_("Ratio consumo (kWh /km)")))
            .campo("consumoEnergiaFinal", energia(_("Consumo energía final")))
            .campo("porcentajeRecarga", orm::IntegerField::crear({{"default", 0.0},
                                                                  {"verbose_name", rotulo(_("Porcentaje recarga (%)"))},
                                                                  {"required", false},
                                                                  {"min", 0.0},
                                                                  {"max", 100.0}}))
            .campo("consumoEnergiaRecarga",
                   orm::FloatField::crear({{"default", 0.0},
                                           {"verbose_name", rotulo(_("Consumo energía recarga"))},
                                           {"required", false},
                                           {"min", 0.0}}))
            .campo("imagen", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Imagen"))},
                                                    {"required", false}}));
        // Place in the list plus one, so the second class of vehicle gives 2. A class that is
        // missing or not in the list gets 3, not the root's 0.
        k.calculado("posicionIcono", [](const orm::Objeto& o) {
            auto p = posicionDe(li::listadoClaseVehiculo(), o.get("clase"));
            return Valor(p ? static_cast<int>(*p) + 1 : 3);
        });
        // The deciding field is tipo, not tipoEnergia. For a vehicle that is not electric the
        // validator returns no errors without reading the percentage.
        k.validador("porcentajeRecarga", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            if (!esTexto(m.get("tipo"), "Electricidad")) return {};
            return exigir(m, "porcentajeRecarga");
        });
        return k;
    }();
    return c;
}

// ---------------------------------------------------------------------------------------------------

orm::Clase& Renovable::meta() {
    // Declares a renewable installation. Its checks form a chain: the kind of energy decides
    // whether the batteries question is checked, and the answer to that question decides whether
    // capacity and description of the batteries are.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k = orm::Clase::declarar<Renovable>("Renovable", kModulo).registro();
        conProyecto(k, "renovables")
            .campo("nombre", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Nombre de la renovable"))},
                                                    {"required", true},
                                                    {"unico", true}}))
            .campo("tipoEnergia",
                   orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo de energía generada"))},
                                            {"choices", opciones({&li::listadoTipoEnergiaRenovable()})}}))
            .campo("baterias", orm::BooleanField::crear({{"default", false},
                                                         {"verbose_name", rotulo(_("¿Dispone de baterías?"))},
                                                         {"required", false}}))
            .campo("capacidadBaterias", orm::FloatField::crear({{"default", 0.0},
                                                                {"verbose_name", rotulo(_("Capacidad"))},
                                                                {"required", false},
                                                                {"min", 0.0}}))
            .campo("descripcionBaterias", orm::CharField::crear({{"default", ""},
                                                                 {"verbose_name", rotulo(_("Descripción"))},
                                                                 {"required", false}}))
            .campo("descripcion", orm::CharField::crear({{"default", ""}, {"verbose_name", rotulo(_("Descripción"))}}))
            .campo("energiaGenerada",
                   orm::FloatField::crear({{"default", 0.0},
                                           {"verbose_name", rotulo(_("Energía generada (kWh / año)"))},
                                           {"required", true},
                                           {"min", 0.0}}))
            .campo("anno", orm::IntegerField::crear({{"default", ""},
                                                     {"verbose_name", rotulo(_("Año de la renovable"))},
                                                     {"required", true}}))
            .campo("imagen", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Imagen"))},
                                                    {"required", false}}));
        // Three outcomes: an empty year is reported as missing, "2015" passes, and "15" or "abcd"
        // is wiped and reported through the check of the empty text. The value is read once at the
        // start, which works because the wipe is the last step.
        k.validador("anno", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            const Valor anno = m.get("anno");
            if (esTextoVacio(anno)) return exigir(m, "anno");
            if (anoDeCuatroCaracteres(anno)) return {};
            return borrarAno(m);
        });
        // Without batteries the capacity is not looked at, so a number left from an earlier answer
        // causes no error. With batteries it becomes required and must be at least 0.
        k.validador("capacidadBaterias", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            if (!verdadero(m.get("baterias"))) return {};
            return exigir(m, "capacidadBaterias");
        });
        // Same condition as for the capacity. The description is optional in its declaration and
        // becomes required once the record says there are batteries.
        k.validador("descripcionBaterias", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            if (!verdadero(m.get("baterias"))) return {};
            return exigir(m, "descripcionBaterias");
        });
        // The question is checked for installations that generate electricity. The two validators
        // above look at baterias alone, so they still apply if the kind of energy is changed while
        // baterias stays true.
        k.validador("baterias", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            if (!esTexto(m.get("tipoEnergia"), "Electricidad")) return {};
            return exigir(m, "baterias");
        });
        // Same rule as in OtroEquipo: the first key gives 1 and the second gives 2, so the order
        // of the list decides the icon.
        k.calculado("posicionIcono", [](const orm::Objeto& o) {
            // A kind that is neither key gets the root's icon, 0.
            auto p = posicionDe(li::listadoTipoEnergiaRenovable(), o.get("tipoEnergia"));
            return Valor(p ? static_cast<int>(*p) + 1 : 0);
        });
        return k;
    }();
    return c;
}

// ---------------------------------------------------------------------------------------------------

orm::Clase& Iluminacion::meta() {
    // Declares a lit zone with its lamps and hours of use. Surface, lamp type and lighting type
    // may be left out; the equivalent hours are required and must lie between 0 and 8760.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k = orm::Clase::declarar<Iluminacion>("Iluminacion", kModulo).registro();
        conProyecto(k, "iluminaciones")
            .campo("nombre", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Nombre de la iluminación"))},
                                                    {"required", true},
                                                    {"unico", true}}))
            .campo("superficie", orm::FloatField::crear({{"default", 0.0},
                                                         {"verbose_name", rotulo(_("Superficie [m²]"))},
                                                         {"required", false},
                                                         {"min", 0.0}}))
            .campo("descripcion", orm::CharField::crear({{"default", ""},
                                                         {"verbose_name", rotulo(_("Descripción del equipo"))},
                                                         {"required", false}}))
            .campo("esZonaRepresentacion",
                   orm::BooleanField::crear({{"default", false},
                                             {"verbose_name", rotulo(_("¿Es zona de representación?"))},
                                             {"required", true}}))
            .campo("potenciaInstalada", orm::FloatField::crear({{"verbose_name", rotulo(_("Potencia instalada [W]"))},
                                                                {"required", false},
                                                                {"min", 0.0}}))
            .campo("tipoLampara", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo de lámpara"))},
                                                           {"required", false},
                                                           {"choices", opciones({&li::listaTipoEquipo()})}}))
            .campo("tipoIluminacion",
                   orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo de iluminación"))},
                                            {"required", false},
                                            {"choices", opciones({&li::listaTipoEquipoIluminacion()})}}))
            .campo("tipoTipo", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo"))},
                                                        {"required", false},
                                                        {"choices", opciones({&li::listaTipo()})}}))
            .campo("numeroHoras", orm::FloatField::crear({{"verbose_name", rotulo(_("Número de horas equivalente"))},
                                                          {"required", true},
                                                          {"min", 0.0},
                                                          {"max", 8760}}))
            .campo("imagen", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Imagen"))},
                                                    {"required", false}}))
            // The activity of the lit zone: optional; its choices depend on esZonaRepresentacion.
            .campo("actividad", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Actividad de la zona"))},
                                                         {"required", false},
                                                         {"choices", opciones({&li::tablaZona1()})}}));
        // The allowed activities come from one of two tables, chosen by esZonaRepresentacion at
        // the moment of the check and passed along with it. The declaration names tablaZona1,
        // which agrees with that flag's default of false. When the flag is switched, an activity
        // chosen earlier is judged against the other table and may stop being valid.
        k.validador("actividad", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            const bool representacion = verdadero(m.get("esZonaRepresentacion"));
            return m.getListaErroresDeDescriptor(
                "actividad", {{"choices", opciones({representacion ? &li::tablaZona2() : &li::tablaZona1()})}});
        });
        // The installed power is declared optional, but this validator sets no condition: when it
        // runs, the field is made required and must be at least 0.
        k.validador("potenciaInstalada",
                    [](orm::Model& m, const orm::Nombrados&) -> Errores { return exigir(m, "potenciaInstalada"); });
        k.calculado("posicionIcono", [](const orm::Objeto&) { return Valor(1); });
        return k;
    }();
    return c;
}

// ---------------------------------------------------------------------------------------------------

orm::Clase& MedidaMejora::meta() {
    // Declares an improvement measure, either described by hand or taken from a set of measures in
    // VADRO3. Several fields are declared optional and become required through the validators: the
    // second energy source when consumption of another source rises, the adjustment factor for
    // VADRO3 measures, and the category for other equipment.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k = orm::Clase::declarar<MedidaMejora>("MedidaMejora", kModulo).registro();
        // A function and not a saved value, so that the saved source and the other source get a
        // separate list of choices. The keys of the three lists are joined in this order.
        auto fuentes = [] {
            return opciones({&li::listadoTipoEnergia(), &li::listadoTiposHidrido(), &li::listadoTiposMCI()});
        };
        conProyecto(k, "medidasMejora")
            .campo("esMedidaVadro",
                   orm::BooleanField::crear({{"default", false},
                                             {"verbose_name", rotulo(_("¿La medida esta definida en VADRO3 ?"))}}))
            .campo("medidaMejoraInterfazVadro",
                   orm::OneToOneField::crear({{"model", ConjuntoMedidaMejoraInterfazVadro::meta()},
                                              {"related_name", "medidaMejoraTarvo"}}))
            .campo("nombre", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Nombre de la mejora"))},
                                                    {"required", true},
                                                    {"unico", true}}))
            .campo("tipo", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo de medida"))},
                                                    {"required", true},
                                                    {"choices", opciones({&li::listadoMejorasCompleto()})}}))
            .campo("caracteristicas",
                   orm::CharField::crear({{"default", ""},
                                          {"verbose_name", rotulo(_("Caracteristicas de la medida de mejora"))},
                                          {"required", true}}))
            .campo("otrosDatos", orm::CharField::crear({{"default", ""},
                                                        {"verbose_name", rotulo(_("Otros datos de la medida de mejora"))},
                                                        {"required", false}}))
            .campo("incrementaConsumoOtraFuente",
                   orm::BooleanField::crear(
                       {{"default", false},
                        {"verbose_name",
                         rotulo(_("¿La medida propuesta ocasiona un incremento de consumo de otra fuente de energía?"))}}))
            .campo("fuenteEnergiaAhorrada",
                   orm::ChoiceField::crear({{"verbose_name", rotulo(_("Fuente de energía ahorrada"))},
                                            {"required", true},
                                            {"choices", fuentes()}}))
            .campo("fuenteOtraEnergia",
                   orm::ChoiceField::crear({{"verbose_name", rotulo(_("Otra fuente de energía ahorrada"))},
                                            {"required", false},
                                            {"choices", fuentes()}}))
            .campo("energiaAhorrada",
                   orm::FloatField::crear({{"verbose_name", rotulo(_("Energía ahorrada (kWh / año)"))},
                                           {"required", true},
                                           {"min", 0.0}}))
            .campo("incrementoConsumo",
                   orm::FloatField::crear({{"verbose_name", rotulo(_("Incremento consumo (kWh / año)"))},
                                           {"required", false},
                                           {"min", 0.0}}))
            .campo("coste", orm::FloatField::crear({{"verbose_name", rotulo(_("Coste de la medida (€)"))},
                                                    {"required", true},
                                                    {"min", 0.0}}))
            .campo("vidaUtil", orm::FloatField::crear({{"verbose_name", rotulo(_("Vida útil (años)"))},
                                                       {"required", true},
                                                       {"min", 0.0}}))
            .campo("factorAjuste", orm::FloatField::crear({{"default", 1.0},
                                                           {"verbose_name", rotulo(_("Factor de ajuste"))},
                                                           {"required", false}}))
            .campo("categoria",
                   orm::ChoiceField::crear({{"default", ""},
                                            {"verbose_name", rotulo(_("Categoria del equipo"))},
                                            {"required", false},
                                            {"choices", opciones({&li::listadoCategoriaOtrosEquipos()})}}))
            .campo("categoria2", campoCategoria2())
            .campo("categoria3", campoCategoria3());
        // The two fields follow the same rule and share one body. The name is captured by value,
        // because the loop variable no longer exists when the validator runs.
        for (const char* campo : {"fuenteOtraEnergia", "incrementoConsumo"}) {
            k.validador(campo, [campo](orm::Model& m, const orm::Nombrados&) -> Errores {
                // The finite test comes before the flag is looked at: a number that JSON cannot
                // hold blocks the storing of the record even when the field would otherwise be
                // ignored. The energy source is a text and passes this test untouched.
                if (auto e = errorNoFinito(m, campo)) return {*e};
                // With the flag off, a source or an increase left from before is accepted without
                // further checks.
                if (!verdadero(m.get("incrementaConsumoOtraFuente"))) return {};
                return exigir(m, campo);
            });
        }
        // The field is declared as required, so its own check is enough and exigir is not needed.
        // The finite test goes first because infinity is above the minimum of 0.0 and the lower
        // limit alone would let it through; it also gives a message that says where the number
        // comes from.
        k.validador("energiaAhorrada", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            if (auto e = errorNoFinito(m, "energiaAhorrada")) return {*e};
            return m.getListaErroresDeDescriptor("energiaAhorrada");
        });
        // A measure that is not from VADRO3 may leave the factor empty. For the others it is
        // required, with 1.0 as the starting value.
        k.validador("factorAjuste", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            if (!verdadero(m.get("esMedidaVadro"))) return {};
            return exigir(m, "factorAjuste");
        });
        // The type may be stored as a key of the list or as its label, so it is searched for in
        // both ways. Entry 0 gives icon 1, entry 2 gives 9 and entry 3 gives 7, while entry 1
        // depends on the category.
        k.calculado("posicionIcono", [](const orm::Objeto& o) {
            const li::Listado& mejoras = li::listadoMejorasCompleto();
            const Valor tipo = o.get("tipo");
            // Turns a place in the list of improvements into an icon. Entry 1 does not use the
            // array: its icon is the place of the category plus 2, so the first category gives 2
            // and the fourth gives 5, and an unknown category also gives 2. The array is indexed
            // without a bounds test, so it needs one number for each entry of
            // listadoMejorasCompleto, in the same order.
            auto posicionEntrada = [&o](std::size_t entrada) {
                static const int posiciones[] = {1, 0, 9, 7, 8, 10};
                if (entrada != 1) return posiciones[entrada];
                auto categoria = posicionDe(li::listadoCategoriaOtrosEquipos(), o.get("categoria"));
                return categoria ? static_cast<int>(*categoria) + 2 : 2;
            };
            // A type found neither as key nor as label keeps this 7, the same number as entry 3.
            int posicion = 7;
            if (auto p = posicionDe(mejoras, tipo)) posicion = posicionEntrada(*p);
            // The search by label runs after the one by key and overwrites its result, so if a
            // text is the key of one entry and the label of another, the label decides. The first
            // matching label ends the search.
            if (tipo.esTexto())
                for (std::size_t i = 0; i < mejoras.size(); ++i)
                    if (mejoras[i].etiqueta == tipo.comoTexto()) {
                        posicion = posicionEntrada(i);
                        break;
                    }
            return Valor(posicion);
        });
        // Sets the type of this measure from the linked set in VADRO3, judging by the first
        // measure of the set. Three situations are kept apart: no linked set and no list of
        // measures throw, each with its own kind of exception, while an empty list changes
        // nothing.
        k.operacion("tipoMedida", [](orm::Model& m, const orm::Nombrados&) {
            auto conjunto = m.getObjeto("medidaMejoraInterfazVadro");
            if (!conjunto) throw orm::ErrorAtributo("'NoneType' object has no attribute 'medidas'");
            orm::Lista medidas = conjunto->getLista("medidas");
            if (!medidas) throw orm::ErrorTipo("'NoneType' object is not subscriptable");
            if (medidas->empty()) return Valor();  // a set without measures leaves the type as it is
            // The name of the class is found in up to three ways: a host object gives its own
            // class name, another object gives the name of its declared class, and a value that is
            // not an object gives the empty text, which matches none of the names below.
            auto primera = medidas->front().comoObjeto<Tarvo::librerias::puenteAnfitrion::models::ObjetoVadro>();
            const std::string clase = primera ? primera->nombreClase()
                                      : medidas->front().esObjeto() ? medidas->front().comoObjeto()->clase().nombre()
                                                                    : std::string();
            // The four classes lead to the same type, so the loop only asks whether the name is
            // one of them. With another class the type keeps its value.
            for (const char* tipoVadro :
                 {"MedidaMejoraHueco", "MedidaMejoraAislamiento", "MedidaMejoraInstalaciones", "MedidaMejoraPT"})
                if (clase == tipoVadro) {
                    m.set("tipo", "Medida de mejora del VADRO3");
                    break;
                }
            return Valor();
        });
        // The category is required when the type is other equipment, where it also decides the
        // icon. For other types it is not checked here.
        k.validador("categoria", [](orm::Model& m, const orm::Nombrados&) -> Errores {
            if (!esTexto(m.get("tipo"), "Otros equipos")) return {};
            return exigir(m, "categoria");
        });
        // The lower levels are checked when filled, whatever the type and the first category say.
        for (const char* campo : {"categoria2", "categoria3"}) k.validador(campo, siNoVacio(campo));
        return k;
    }();
    return c;
}

// Runs the operation registered in meta() under this name; the two texts have to stay equal.
void MedidaMejora::tipoMedida() { llamar("tipoMedida"); }

// ---------------------------------------------------------------------------------------------------

orm::Clase& Consumo::meta() {
    // Declares a yearly consumption of one kind of energy, month by month. The annual figure is a
    // field of its own and is not added up from the twelve months here, so the two can differ.
    static orm::Clase& c = [] () -> orm::Clase& {
        orm::Clase& k = orm::Clase::declarar<Consumo>("Consumo", kModulo).registro();
        // Makes a required amount that cannot be negative. In contrast to the amounts of Vehiculo
        // it has no default, so a month without consumption has to be given as 0.
        auto numero = [](const wxString& texto) {
            return orm::FloatField::crear({{"verbose_name", rotulo(texto)}, {"required", true}, {"min", 0.0}});
        };
        conProyecto(k, "consumos")
            .campo("nombre", orm::CharField::crear({{"default", ""},
                                                    {"verbose_name", rotulo(_("Nombre del consumo"))},
                                                    {"required", true},
                                                    {"unico", true}}))
            .campo("tipoEnergia", orm::ChoiceField::crear({{"verbose_name", rotulo(_("Tipo de energía"))},
                                                           {"choices", opciones({&li::listadoTipoEnergia()})}}))
            .campo("descripcion", orm::CharField::crear({{"default", ""}, {"verbose_name", rotulo(_("Descripción"))}}))
            .campo("consumoEnero", numero(_("Consumo enero (kWh)")))
            .campo("consumoFebrero", numero(_("Consumo febrero (kWh)")))
            .campo("consumoMarzo", numero(_("Consumo marzo (kWh)")))
            .campo("consumoAbril", numero(_("Consumo abril (kWh)")))
            .campo("consumoMayo", numero(_("Consumo mayo (kWh)")))
            .campo("consumoJunio", numero(_("Consumo junio (kWh)")))
            .campo("consumoJulio", numero(_("Consumo julio (kWh)")))
            .campo("consumoAgosto", numero(_("Consumo agosto (kWh)")))
            .campo("consumoSeptiembre", numero(_("Consumo septiembre (kWh)")))
            .campo("consumoOctubre", numero(_("Consumo octubre (kWh)")))
            .campo("consumoNoviembre", numero(_("Consumo noviembre (kWh)")))
            .campo("consumoDiciembre", numero(_("Consumo diciembre (kWh)")))
            .campo("consumoAnual", numero(_("Consumo anual (kWh / año)")))
            .campo("costeAnual", numero(_("Coste total(€/año)")))
            .campo("costeFijoMensual", numero(_("Coste variable(€/kWh)")));
        // Place of the energy in the list plus one: the first key gives 1. An energy that is
        // missing or unknown gets 12.
        k.calculado("posicionIcono", [](const orm::Objeto& o) {
            auto p = posicionDe(li::listadoTipoEnergia(), o.get("tipoEnergia"));
            return Valor(p ? static_cast<int>(*p) + 1 : 12);
        });
        return k;
    }();
    return c;
}

// ---------------------------------------------------------------------------------------------------

void declararModelos() {
    // Calling meta() is what declares a class, so this makes the whole set exist before a record
    // is created or looked up. Repeating the call does no harm, as the statics are already built.
    // The order is not critical, because a meta() that needs another class asks for it itself; a
    // new class has to be added here to be declared with the rest.
    Proyecto::meta();
    SistemaControl::meta();
    InstalacionTermica::meta();
    OtroEquipo::meta();
    DatosGenerales::meta();
    EstandaresGestion::meta();
    Vehiculo::meta();
    Renovable::meta();
    Iluminacion::meta();
    MedidaMejora::meta();
    Consumo::meta();
}

}  // namespace Tarvo::models
