// Fields of the object model: the descriptors, their options, checks and relations.

#include "Tarvo/librerias/ormLigero/interno.h"

namespace Tarvo::librerias::ormLigero::models {

namespace {

// ------------------------------------------------------------------------------------------
// Dates.

bool esBisiesto(int a) { return (a % 4 == 0 && a % 100 != 0) || a % 400 == 0; }
// m must already be from 1 to 12, since it indexes the table; leerFecha tests the month before it
// asks.
int diasDelMes(int a, int m) {
    static constexpr int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && esBisiesto(a) ? 29 : d[m - 1];
}

// Day/month/four-digit year, nothing before or after; the date must exist.
std::optional<Fecha> leerFecha(std::string_view t) {
    // Reads from minimo to maximo digits at i and leaves i on the first character not taken. A
    // longer run is not refused here: in "123/1/2024" it takes "12", and the caller then finds a 3
    // where the slash is due. With at most four digits the sum cannot overflow an int.
    auto numero = [&](std::size_t& i, std::size_t minimo, std::size_t maximo) -> std::optional<int> {
        std::size_t ini = i;
        while (i < t.size() && i - ini < maximo && t[i] >= '0' && t[i] <= '9') ++i;
        if (i - ini < minimo) return std::nullopt;
        int v = 0;
        for (std::size_t k = ini; k < i; ++k) v = v * 10 + (t[k] - '0');
        return v;
    };
    std::size_t i = 0;
    auto d = numero(i, 1, 2);
    if (!d || i >= t.size() || t[i] != '/') return std::nullopt;
    ++i;
    auto m = numero(i, 1, 2);
    if (!m || i >= t.size() || t[i] != '/') return std::nullopt;
    ++i;
    auto a = numero(i, 4, 4);
    if (!a || i != t.size()) return std::nullopt;
    // The order matters: the month is proved valid before diasDelMes uses it as an index.
    // 29/02/2024 passes, 29/02/1900 fails because 1900 divides by 100 but not by 400, and the year
    // 0000 is refused.
    if (*m < 1 || *m > 12 || *d < 1 || *d > diasDelMes(*a, *m) || *a < 1) return std::nullopt;
    return Fecha{*a, *m, *d};
}

// The class names that esTipoDeDescriptor recognises. The base class Descriptor is not among them,
// and a new field class stays unknown to that function until its name is added here.
const std::array<std::string_view, 9>& tiposDeDescriptor() {
    static const std::array<std::string_view, 9> t = {"CharField",  "FloatField",    "IntegerField",
                                                       "BooleanField", "ChoiceField", "ListField",
                                                       "ForeignKey", "OneToOneField", "DateField"};
    return t;
}

// Stores each admitted option under its own name ("default" as "val"), given or default; an option
// the class does not list is refused.
void aplicarOpciones(Objeto& d, const Nombrados& dadas,
                     std::initializer_list<std::pair<const char*, Valor>> admitidas) {
    // All given names are checked before the first option is stored, so a refused option leaves
    // the descriptor as it was.
    for (const auto& [nombre, valor] : dadas) {
        bool conocida = false;
        for (const auto& a : admitidas)
            if (nombre == a.first) conocida = true;
        if (!conocida) throw ErrorTipo("Opción desconocida para " + d.clase().nombre() + ": '" + nombre + "'");
    }
    for (const auto& [nombre, defecto] : admitidas) {
        // Each admitted option ends up stored, given or not, so the checks can read it later
        // without asking whether it was declared.
        const Valor* dada = dadas.buscar(nombre);
        std::string guardado = std::string_view(nombre) == "default" ? "val" : nombre;
        d.setAtributoPropio(guardado, dada ? *dada : defecto);
    }
}

std::string reemplazar(std::string texto, std::string_view marca, const std::string& por) {
    auto p = texto.find(marca);
    if (p != std::string::npos) texto.replace(p, marca.size(), por);
    return texto;
}

}  // namespace

bool esTipoDeDescriptor(std::string_view nombreClase) {
    for (auto t : tiposDeDescriptor())
        if (t == nombreClase) return true;
    return false;
}

// Compares the address of the class object, which each meta() holds once, so only these two exact
// classes match and a class derived from one of them does not.
bool esRelacion(const DescriptorBase& d) {
    return &d.clase() == &ForeignKey::meta() || &d.clase() == &OneToOneField::meta();
}
bool esForeignKey(const DescriptorBase& d) { return &d.clase() == &ForeignKey::meta(); }
bool esOneToOne(const DescriptorBase& d) { return &d.clase() == &OneToOneField::meta(); }

// ==========================================================================================
// Descriptors.

void DescriptorBase::borrar(Objeto& objeto) const {
    (void)objeto;
    throw ErrorAtributo("Un campo no se puede borrar");
}

std::vector<std::string> DescriptorBase::getListaErrores(const Valor& val) const {
    (void)val;
    return {};
}

// Finds the name under which owner declares this descriptor, which does not know its own name. The
// answer, even a negative one, is kept in the cache of owner as a slot name, "_precio" for a field
// precio. Relations come out without a name here; their slots are named by nombreRanura.
std::optional<std::string> DescriptorBase::snoop_name(const Clase& owner) const {
    auto& c = AccesoInterno::cache(owner);
    auto it = c.ranuras.find(this);
    if (it != c.ranuras.end()) {
        if (!it->second) return std::nullopt;
        return it->second->substr(1);
    }
    // Gathers the names of the whole chain of bases, each once. The set is sorted, so a descriptor
    // declared under two names gets the alphabetically first.
    std::set<std::string> nombres;
    for (const Clase* k = &owner; k; k = k->base())
        for (const auto& [nombre, m] : k->declaraciones()) nombres.insert(nombre);
    std::optional<std::string> hallado;
    for (const auto& n : nombres) {
        // Each name is looked up again from owner, so what counts is the member owner itself
        // resolves it to, not what a base declared under it.
        const Miembro* m = owner.buscarMiembro(n);
        if (m && m->tipo == Miembro::Tipo::Descriptor && m->descriptor.get() == this && !esRelacion(*this)) {
            hallado = n;
            break;
        }
    }
    c.ranuras.emplace(this, hallado ? std::optional<std::string>("_" + *hallado) : std::nullopt);
    return hallado;
}

Valor DescriptorBase::opcion(std::string_view nombre) const {
    auto v = atributoPropio(nombre);
    return v ? *v : Valor();
}

namespace {
// The value slot "_<name>" of a field on objects of class `via`; ErrorTipo when the descriptor has no name.
const std::string& ranura(const DescriptorBase& d, const Clase& via) {
    auto& c = AccesoInterno::cache(via);
    auto it = c.ranuras.find(&d);
    if (it == c.ranuras.end()) {
        // Called for its effect on the cache: on a miss it adds an entry whether or not it finds a
        // name, so the second find succeeds and only an entry without a name is left to refuse.
        d.snoop_name(via);
        it = c.ranuras.find(&d);
    }
    if (!it->second) throw ErrorTipo("El descriptor no es miembro de la clase " + via.nombre());
    return *it->second;
}
}  // namespace

// Builds the class description on the first call and hands out the same one afterwards. Asking for
// Model::meta() here makes the base exist before the class that derives from it; the other meta()
// functions below follow the same pattern.
Clase& Descriptor::meta() {
    static Clase& c = Clase::declarar<Descriptor>("Descriptor", kModuloLibreria, &Model::meta())
                          .operacion("snoop_name", {});
    return c;
}

std::shared_ptr<Descriptor> Descriptor::crear(const Nombrados& opciones) {
    auto d = std::make_shared<Descriptor>();
    // The class is set before the options, because aplicarOpciones names it in its error message.
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones, {{"default", Valor()}, {"name", Valor("var")}});
    return d;
}

Valor Descriptor::leer(const Objeto* objeto, const Clase& via) const {
    // Read through the class, without an object, a field answers with itself. This needs a
    // descriptor owned by a shared_ptr, as crear makes it.
    if (!objeto) return Valor(std::const_pointer_cast<Objeto>(shared_from_this()));
    const std::string& r = ranura(*this, via);
    // A slot that holds nothing still counts as written and is returned as it is; the default,
    // stored as "val", answers only when the slot does not exist.
    if (auto v = objeto->atributoPropio(r)) return *v;
    return opcion("val");
}

// Stores the value without checking it. The checks run only when getListaErrores is asked, so an
// object can hold an invalid value in between.
void Descriptor::escribir(Objeto& objeto, const Valor& valor) const {
    objeto.setAtributoPropio(ranura(*this, objeto.clase()), valor);
}

// ---- FloatField / IntegerField -----------------------------------------------------------

Clase& FloatField::meta() {
    static Clase& c = Clase::declarar<FloatField>("FloatField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {})
                          .operacion("getErrorVariableVacia", {})
                          .operacion("getErrorTipoVariable", {})
                          .operacion("getErrorValorMin", {})
                          .operacion("getErrorValorMax", {})
                          .operacion("getErrorValorMinNoPuedeSerIgual", {})
                          .operacion("getErrorValorMaxNoPuedeSerIgual", {});
    return c;
}

// Shared by FloatField and IntegerField, which take the same options. The class of f must already
// be set, and a bound left as nothing is not applied.
void FloatField::iniciar(FloatField& f, const Nombrados& opciones) {
    aplicarOpciones(f, opciones,
                    {{"default", Valor()},
                     {"verbose_name", Valor()},
                     {"min", Valor()},
                     {"max", Valor()},
                     {"minNoPuedeSerIgual", Valor()},
                     {"maxNoPuedeSerIgual", Valor()},
                     {"required", Valor(false)}});
}

std::shared_ptr<FloatField> FloatField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<FloatField>();
    AccesoInterno::fijarClase(*d, &meta());
    iniciar(*d, opciones);
    return d;
}

std::vector<std::string> FloatField::getErrorVariableVacia(const Valor&) const {
    if (verdadero(opcionRef(*this, "required"))) return {kObligatorio};
    return {};
}

std::optional<std::string> FloatField::getErrorTipoVariable(const Valor& val) const {
    if (val.esDecimal()) return std::nullopt;
    return "El campo tiene que ser un número decimal";
}

namespace {
std::optional<std::string> comprobarCota(const Valor& cota, const char* opcion, const Valor& val,
                                         const char* mensaje, bool (*falla)(double, double)) {
    // A bound that was not given ends the check before the type test, so ErrorTipo can arise only
    // where a bound exists.
    if (cota.esNada()) return std::nullopt;
    if (!cota.esNumero() || !val.esNumero()) throw ErrorTipo(std::string("Cota no numérica: ") + opcion);
    // falla says when the value breaks the bound: with 5 as bound, the value 5 passes min, where 5
    // < 5 is false, but fails minNoPuedeSerIgual, where 5 <= 5 is true.
    if (falla(val.numero(), cota.numero())) return reemplazar(mensaje, "{0}", textoDe(cota));
    return std::nullopt;
}
}  // namespace

std::optional<std::string> FloatField::getErrorValorMin(const Valor& val) const {
    return comprobarCota(opcionRef(*this, "min"), "min", val, "El valor debe ser superior o igual a {0}",
                         [](double v, double c) { return v < c; });
}
std::optional<std::string> FloatField::getErrorValorMax(const Valor& val) const {
    return comprobarCota(opcionRef(*this, "max"), "max", val, "El valor debe ser inferior o igual a {0}",
                         [](double v, double c) { return v > c; });
}
std::optional<std::string> FloatField::getErrorValorMinNoPuedeSerIgual(const Valor& val) const {
    return comprobarCota(opcionRef(*this, "minNoPuedeSerIgual"), "minNoPuedeSerIgual", val, "El valor debe ser superior a {0}",
                         [](double v, double c) { return v <= c; });
}
std::optional<std::string> FloatField::getErrorValorMaxNoPuedeSerIgual(const Valor& val) const {
    return comprobarCota(opcionRef(*this, "maxNoPuedeSerIgual"), "maxNoPuedeSerIgual", val, "El valor debe ser inferior a {0}",
                         [](double v, double c) { return v >= c; });
}

// Nothing and a wrong type end the check at once, which also keeps values that are not numbers
// away from comprobarCota. A value of the right type goes through all four bounds, and each broken
// one adds its message in this order: the value 3 with min 5 and minNoPuedeSerIgual 5 gives two.
std::vector<std::string> FloatField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return getErrorVariableVacia(val);
    if (auto e = getErrorTipoVariable(val)) return {*e};
    std::vector<std::string> r;
    for (auto e : {getErrorValorMin(val), getErrorValorMax(val), getErrorValorMinNoPuedeSerIgual(val),
                   getErrorValorMaxNoPuedeSerIgual(val)})
        if (e) r.push_back(*e);
    return r;
}

Clase& IntegerField::meta() {
    static Clase& c = Clase::declarar<IntegerField>("IntegerField", kModuloLibreria, &FloatField::meta())
                          .operacion("getErrorTipoVariable", {});
    return c;
}

std::shared_ptr<IntegerField> IntegerField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<IntegerField>();
    AccesoInterno::fijarClase(*d, &meta());
    iniciar(*d, opciones);
    return d;
}

// Takes the place of the decimal test of FloatField; the empty check and the four bounds are used
// as they are there.
std::optional<std::string> IntegerField::getErrorTipoVariable(const Valor& val) const {
    if (val.esEntero()) return std::nullopt;
    return "El campo tiene que ser un número entero";
}

// ---- CharField ---------------------------------------------------------------------------

Clase& CharField::meta() {
    static Clase& c = Clase::declarar<CharField>("CharField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<CharField> CharField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<CharField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones,
                    {{"default", Valor()},
                     {"verbose_name", Valor()},
                     {"max_length", Valor()},
                     {"required", Valor(false)},
                     {"unico", Valor(false)},
                     {"is_email", Valor(false)}});
    return d;
}

namespace {
bool formaEmail(const std::string& texto) {
    static const std::regex patron("[A-Za-z0-9.%+-]+@[A-Za-z0-9.-]+.[A-Za-z]{2,}");
    if (std::regex_match(texto, patron)) return true;
    // regex_match must cover the whole text, so one newline at the end is taken off and the rest
    // tried again. A second newline still fails, since the pattern ends in letters.
    return !texto.empty() && texto.back() == '\n' && std::regex_match(texto.substr(0, texto.size() - 1), patron);
}
}  // namespace

std::vector<std::string> CharField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    // The email form is tested before the required rule, so on such a field an empty text is
    // answered with the format message. Bytes are let into this test, but well-formed ones are
    // then turned away by the text test after it.
    if (verdadero(opcionRef(*this, "is_email"))) {
        if (!val.esTexto() && !val.esBytes()) return {"El campo tiene que ser unicode"};
        if (!formaEmail(val.esTexto() ? val.comoTexto() : val.comoBytes().bytes))
            return {"El campo tiene que tener formato email"};
    }
    if (!val.esTexto()) return {"El campo tiene que ser unicode"};
    if (val.comoTexto().empty() && verdadero(opcionRef(*this, "required"))) return {kObligatorio};
    const Valor& max = opcionRef(*this, "max_length");
    // The length is the count of longitudUtf8, not the number of bytes, and a text exactly as long
    // as max_length passes. The cast keeps the comparison signed, so a negative limit does not
    // turn into a huge one. A limit that is not an integer is not applied.
    if (max.esEntero() && static_cast<std::int64_t>(longitudUtf8(val.comoTexto())) > max.comoEntero())
        return {reemplazar("El campo no puede tener más de {numeroCaracteres} caracteres", "{numeroCaracteres}",
                           textoDe(max))};
    return {};
}

// ---- BooleanField / ListField / ChoiceField ----------------------------------------------

Clase& BooleanField::meta() {
    static Clase& c = Clase::declarar<BooleanField>("BooleanField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<BooleanField> BooleanField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<BooleanField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones, {{"default", Valor()}, {"verbose_name", Valor()}, {"required", Valor(false)}});
    return d;
}

std::vector<std::string> BooleanField::getListaErrores(const Valor& val) const {
    // false is a given value, so required turns away only nothing.
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    if (!val.esBool()) return {"El campo tiene que ser de tipo boolean"};
    return {};
}

Clase& ListField::meta() {
    static Clase& c = Clase::declarar<ListField>("ListField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<ListField> ListField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<ListField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones,
                    {{"default", Valor()}, {"verbose_name", Valor()}, {"max_length", Valor()}, {"required", Valor(false)}});
    return d;
}

std::vector<std::string> ListField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    if (!val.esLista()) return {"El campo tiene que ser de tipo una lista"};
    const auto& l = *val.comoLista();
    // For a required list, having no elements is the same as being missing.
    if (l.empty() && verdadero(opcionRef(*this, "required"))) return {kObligatorio};
    const Valor& max = opcionRef(*this, "max_length");
    if (!max.esNada()) {
        // A limit of the wrong type is thrown, not returned among the errors of the value.
        if (!max.esNumero()) throw ErrorTipo("max_length no numérico");
        // Compared as doubles, so a decimal limit works too: with 2.5, two elements pass and three
        // do not.
        if (static_cast<double>(l.size()) > max.numero())
            return {reemplazar("La lista no puede tener más de {longitudMaxima} elementos", "{longitudMaxima}",
                               textoDe(max))};
    }
    return {};
}

Clase& ChoiceField::meta() {
    static Clase& c = Clase::declarar<ChoiceField>("ChoiceField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<ChoiceField> ChoiceField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<ChoiceField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones,
                    {{"default", Valor()}, {"verbose_name", Valor()}, {"choices", Valor()}, {"required", Valor(false)}});
    return d;
}

std::vector<std::string> ChoiceField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    const Valor& opciones = opcionRef(*this, "choices");
    // Without choices every value is valid, whereas an empty list of choices refuses every value.
    if (opciones.esNada()) return {};
    bool hallado = false;
    if (opciones.esLista()) {
        for (const auto& e : *opciones.comoLista()) hallado = hallado || e == val;
    } else if (opciones.esTupla()) {
        for (const auto& e : *opciones.comoTupla().elementos) hallado = hallado || e == val;
    } else if (opciones.esMapa()) {
        // For a map the choices are its keys; what they map to is not compared.
        for (const auto& [k, v] : *opciones.comoMapa()) hallado = hallado || Valor(k) == val;
    } else {
        hallado = opciones == val;
    }
    if (!hallado) return {"El campo no es válido"};
    return {};
}

// ---- DateField ---------------------------------------------------------------------------

Clase& DateField::meta() {
    static Clase& c = Clase::declarar<DateField>("DateField", kModuloLibreria, &Descriptor::meta())
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<DateField> DateField::crear(const Nombrados& opciones) {
    auto d = std::make_shared<DateField>();
    AccesoInterno::fijarClase(*d, &meta());
    aplicarOpciones(*d, opciones,
                    {{"default", Valor()}, {"verbose_name", Valor()}, {"min", Valor()}, {"max", Valor()}, {"required", Valor(false)}});
    return d;
}

// Converts while writing, unlike Descriptor::escribir: text or bytes become a Fecha, so what is
// read back is a date and not the text. A text that is no valid date, such as "31/04/2024", throws
// before the slot is touched, and the earlier value stays.
void DateField::escribir(Objeto& objeto, const Valor& valor) const {
    const std::string& r = ranura(*this, objeto.clase());
    if (valor.esFecha() || valor.esNada()) {
        objeto.setAtributoPropio(r, valor);
        return;
    }
    if (valor.esTexto() || valor.esBytes()) {
        const std::string& t = valor.esTexto() ? valor.comoTexto() : valor.comoBytes().bytes;
        auto f = leerFecha(t);
        if (!f) throw ErrorValor("time data " + reprTexto(t) + " does not match format '%d/%m/%Y'");
        objeto.setAtributoPropio(r, Valor(*f));
        return;
    }
    throw ErrorTipo("Una fecha se escribe como fecha o como texto día/mes/año, no como " + repr(valor));
}

std::vector<std::string> DateField::getListaErrores(const Valor& val) const {
    if (val.esNada()) return verdadero(opcionRef(*this, "required")) ? std::vector<std::string>{kObligatorio} : std::vector<std::string>{};
    if (!val.esFecha()) return {"El campo tiene que ser datetime.date"};
    std::vector<std::string> r;
    // Both bounds belong to the valid range, so a date equal to min or max passes. A bound written
    // as text is not converted here and throws.
    const Valor& min = opcionRef(*this, "min");
    const Valor& max = opcionRef(*this, "max");
    if (!min.esNada()) {
        if (!min.esFecha()) throw ErrorTipo("La cota min de una fecha tiene que ser una fecha");
        if (val.comoFecha() < min.comoFecha())
            r.push_back("La fecha no puede ser anterior a " + textoFecha(min.comoFecha()));
    }
    if (!max.esNada()) {
        if (!max.esFecha()) throw ErrorTipo("La cota max de una fecha tiene que ser una fecha");
        if (val.comoFecha() > max.comoFecha())
            r.push_back("La fecha no puede ser posterior a " + textoFecha(max.comoFecha()));
    }
    return r;
}

// ---- Relations ---------------------------------------------------------------------------


const Clase& modeloDe(const DescriptorBase& d) {
    // Both kinds of relation build their slot name from this class, so one whose model is not set
    // fails with ErrorAtributo as soon as it is read or written on an object.
    const Valor& m = opcionRef(d, "model");
    if (!m.esClase()) throw ErrorAtributo("La relación no tiene 'model'");
    return m.comoClase();
}

namespace {

// The parent as an object that accepts attributes by name.
Objeto& padreObjeto(const Valor& instanciaPadre) {
    if (!instanciaPadre.esObjeto()) throw ErrorAtributo("El valor " + repr(instanciaPadre) + " no admite atributos");
    return *instanciaPadre.comoObjeto();
}

std::string textoOpcion(const DescriptorBase& d, const char* nombre) {
    Valor v = d.opcion(nombre);
    if (v.esTexto()) return v.comoTexto();
    if (v.esBytes()) return v.comoBytes().bytes;
    if (v.esNada()) return "";
    return textoDe(v);
}

}  // namespace

// Compares addresses, not contents: two separate records with equal fields count as two, and a
// record is still found after its fields change.
bool listaContiene(const std::vector<Valor>& l, const Objeto* o) {
    for (const auto& e : l)
        if (e.esObjeto() && e.comoObjeto().get() == o) return true;
    return false;
}

Clase& ForeignKey::meta() {
    static Clase& c = Clase::declarar<ForeignKey>("ForeignKey", kModuloLibreria, &Model::meta()).registro();
    return c;
}

std::shared_ptr<ForeignKey> ForeignKey::crear(const Nombrados& opciones) {
    for (const auto& [nombre, v] : opciones)
        if (nombre != "model" && nombre != "verbose_name" && nombre != "related_name" && nombre != "required")
            throw ErrorTipo("Opción desconocida para ForeignKey: '" + nombre + "'");
    auto d = std::dynamic_pointer_cast<ForeignKey>(meta().crear());
    auto opcion = [&](const char* n, Valor defecto) {
        const Valor* v = opciones.buscar(n);
        d->setAtributoPropio(n, v ? *v : defecto);
    };
    opcion("model", Valor());
    opcion("verbose_name", Valor());
    opcion("related_name", Valor(""));
    return d;
}

// Gives the name of the slot where a child keeps its parent for this relation, made of the model's
// name and the relation's id: with model Cliente and id 7 it is "instanciaPadreCliente_7", and
// without an id it ends in "None". The id keeps apart two relations to the same model.
const std::string* ranuraCompartida(const ForeignKey& fk) {
    // Built once per declaration, and again only if its id or model were changed by hand.
    struct Ranura {
        Valor id;
        const Clase* modelo = nullptr;
        const std::string* nombre = nullptr;
    };
    static std::unordered_map<const ForeignKey*, Ranura> ranuras;
    static const std::string* const kId = nombreCompartido("id");
    // The entry of the declaration asked last (a loader asks for one thousands of times in a row); entries
    // stay where they are while others are added.
    static std::pair<const ForeignKey*, Ranura*> ultima{nullptr, nullptr};
    // Both are read on every call, since a changed id or model must be noticed. modeloDe throws
    // when there is no model, before an entry is made for the relation.
    auto id = AccesoInterno::leerPropio(fk, kId);
    const Clase& modelo = modeloDe(fk);
    // For a relation not asked before this creates an empty entry, whose null nombre makes the
    // test below build the name.
    if (ultima.first != &fk) ultima = {&fk, &ranuras[&fk]};
    Ranura& r = *ultima.second;
    // The type is compared besides the value, so ids that compare equal but differ in type, and
    // may be written differently, do not share a name. After a change the name is new, and a
    // parent stored under the old one is no longer found by leer.
    if (!r.nombre || r.modelo != &modelo || !(r.id == (id ? *id : Valor())) || r.id.tipo() != (id ? id->tipo() : Valor::Tipo::Nada)) {
        r.id = id ? *id : Valor();
        r.modelo = &modelo;
        r.nombre = nombreCompartido("instanciaPadre" + modelo.nombre() + "_" + (id ? textoDe(*id) : "None"));
    }
    return r.nombre;
}

std::string ForeignKey::nombreRanura() const { return *ranuraCompartida(*this); }

Valor ForeignKey::leer(const Objeto* objeto, const Clase&) const {
    // Without an object the answer is nothing, not the relation itself as Descriptor::leer would
    // give.
    if (!objeto) return Valor();
    auto v = AccesoInterno::leerPropio(*objeto, ranuraCompartida(*this));
    return v ? *v : Valor();
}


// The many-to-one write; `nuevo` says the child was built a moment ago by the loader, so no list can hold
// it yet and the membership test is skipped.
void escribirForeignKey(const ForeignKey& fk, Objeto& objeto, const Valor& instanciaPadre, bool nuevo) {
    // The child's side is written first and in every case, so writing nothing ends here with an
    // emptied slot. The list of an earlier parent is not changed: borrar does that, and it finds
    // the parent through this slot, so it has to run before the slot is overwritten.
    AccesoInterno::ponerPropio(objeto, ranuraCompartida(fk), instanciaPadre);
    if (instanciaPadre.esNada()) return;
    Objeto& padre = padreObjeto(instanciaPadre);
    const Valor& relacionada = opcionRef(fk, "related_name");   // a text, unless changed by hand
    const std::string nombreLista = relacionada.esTexto() ? relacionada.comoTexto() : textoOpcion(fk, "related_name");
    // A record just built joins a list the parent holds as its own attribute straight away: what the
    // general way below would read and put back is that very list.
    if (Resuelto* r = nuevo ? &AccesoInterno::resolverCampo(padre.clase(), nombreLista) : nullptr; r && !r->miembro)
        if (const Valor* l = AccesoInterno::referencia(padre, nombreLista, &r->pista); l && l->esLista()) {
            l->comoLista()->push_back(Valor(objeto.shared_from_this()));
            return;
        }
    if (!padre.tiene(nombreLista)) padre.set(nombreLista, Valor::lista());
    Valor lista = padre.get(nombreLista);
    if (!lista.esLista()) throw ErrorTipo("El atributo '" + nombreLista + "' del padre no es una lista");
    // Writing the same parent twice must not list the child twice, so it is searched by address.
    // Skipping the search for a new child matters in a long load: adding 1000 children one by one
    // would compare 499500 entries.
    if (nuevo || !listaContiene(*lista.comoLista(), &objeto)) {
        lista.comoLista()->push_back(Valor(objeto.shared_from_this()));
        padre.set(nombreLista, lista);
    }
}

void ForeignKey::escribir(Objeto& objeto, const Valor& instanciaPadre) const {
    escribirForeignKey(*this, objeto, instanciaPadre, false);
}

// Takes the child out of the parent's list but leaves its slot, so the child still reads that
// parent. A child without a slot is left alone, while a slot set to nothing throws, and so does a
// child that is not in the list.
void ForeignKey::borrar(Objeto& instancia) const {
    auto ranuraPadre = instancia.atributoPropio(nombreRanura());
    if (!ranuraPadre) return;
    if (ranuraPadre->esNada()) throw ErrorAtributo("'NoneType' object has no attribute");
    Objeto& padre = *ranuraPadre->comoObjeto();
    Valor lista = padre.get(textoOpcion(*this, "related_name"));
    if (!lista.esLista()) throw ErrorAtributo("El atributo del padre no es una lista");
    auto& l = *lista.comoLista();
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->esObjeto() && it->comoObjeto().get() == &instancia) {
            // erase makes the iterator invalid, so the loop has to end here.
            l.erase(it);
            return;
        }
    throw ErrorNoEncontrado("list.remove(x): x not in list");
}

std::vector<std::string> ForeignKey::getListaErrores(const Valor&) const { return {}; }

Clase& OneToOneField::meta() {
    static Clase& c = Clase::declarar<OneToOneField>("OneToOneField", kModuloLibreria, &Model::meta())
                          .registro()
                          .operacion("getListaErrores", {});
    return c;
}

std::shared_ptr<OneToOneField> OneToOneField::crear(const Nombrados& opciones) {
    for (const auto& [nombre, v] : opciones)
        if (nombre != "model" && nombre != "verbose_name" && nombre != "related_name" && nombre != "required")
            throw ErrorTipo("Opción desconocida para OneToOneField: '" + nombre + "'");
    auto d = std::dynamic_pointer_cast<OneToOneField>(meta().crear());
    auto opcion = [&](const char* n, Valor defecto) {
        const Valor* v = opciones.buscar(n);
        d->setAtributoPropio(n, v ? *v : defecto);
    };
    opcion("model", Valor());
    opcion("related_name", Valor());
    opcion("verbose_name", Valor());
    opcion("required", Valor(false));
    return d;
}

// Carries no id, unlike the slot of a ForeignKey: with the model Cliente it is
// "instanciaPadreCliente".
std::string OneToOneField::nombreRanura() const { return "instanciaPadre" + modeloDe(*this).nombre(); }

namespace {
std::string nombreEnPadre(const OneToOneField& d, const Objeto& hijo) {
    // Without related_name the parent knows the child by its class name in lower case: a child of
    // class Factura goes under "factura".
    Valor rn = d.opcion("related_name");
    if (!rn.esNada()) return textoOpcion(d, "related_name");
    return minusculas(hijo.clase().nombre());
}
}  // namespace

Valor OneToOneField::leer(const Objeto* objeto, const Clase&) const {
    if (!objeto) return Valor();
    auto v = objeto->atributoPropio(nombreRanura());
    return v ? *v : Valor();
}

// Links both sides: the child keeps the parent in its slot, and the parent gets the child itself
// under one attribute, so there is no list and no membership test. Writing nothing only sets the
// slot.
void OneToOneField::escribir(Objeto& objeto, const Valor& instanciaPadre) const {
    objeto.setAtributoPropio(nombreRanura(), instanciaPadre);
    std::string nombre = nombreEnPadre(*this, objeto);
    if (instanciaPadre.esNada()) return;
    Objeto& padre = padreObjeto(instanciaPadre);
    // A second reference, under a plain name that does not depend on the model; leer and borrar
    // use the slot above.
    objeto.setAtributoPropio("instanciaPadre", instanciaPadre);
    padre.set(nombre, Valor(objeto.shared_from_this()));
}

void OneToOneField::borrar(Objeto& instancia) const {
    auto ranuraPadre = instancia.atributoPropio(nombreRanura());
    if (!ranuraPadre) return;
    if (ranuraPadre->esNada()) throw ErrorAtributo("'NoneType' object has no attribute");
    // The parent's attribute is set to nothing and not removed, and the child's own slot stays as
    // it was.
    ranuraPadre->comoObjeto()->set(nombreEnPadre(*this, instancia), Valor());
}

// Looks at the declaration and not at the value: a required relation with a related_name gives no
// error when its model has a member of that name. Without a related_name there is nothing to look
// up and the answer is empty.
std::vector<std::string> OneToOneField::getListaErrores(const Valor&) const {
    if (!verdadero(opcionRef(*this, "required"))) return {};
    Valor rn = opcion("related_name");
    if (rn.esNada()) return {};
    if (!modeloDe(*this).buscarMiembro(textoOpcion(*this, "related_name"))) return {kObligatorio};
    return {};
}

}  // namespace Tarvo::librerias::ormLigero::models
