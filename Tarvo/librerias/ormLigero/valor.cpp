// Values of the object model: construction, conversions, comparison, text forms and the line output.

#include "Tarvo/librerias/ormLigero/interno.h"

namespace Tarvo::librerias::ormLigero::models {

namespace {

std::function<void(const std::string&)>& salidaLineas() {
    // A local static is built on first use, so the function is usable at any point of start-up. It
    // starts empty, which escribirLinea takes to mean standard output.
    static std::function<void(const std::string&)> s;
    return s;
}

std::string textoEntero(std::int64_t i) { return std::to_string(i); }

std::string textoSecuencia(const std::vector<Valor>& l, const char* abre, const char* cierra) {
    std::string r = abre;
    for (std::size_t i = 0; i < l.size(); ++i) {
        if (i) r += ", ";
        // Elements use repr rather than textoDe, so texts inside a sequence are quoted: the text a
        // and the number 1 give ['a', 1].
        r += repr(l[i]);
    }
    return r + cierra;
}

}  // namespace

std::string reprTexto(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        // Only the quote and the backslash are escaped, so it's becomes 'it\'s'; line breaks and
        // other bytes pass through unchanged.
        if (c == '\'' || c == '\\') r += '\\';
        r += c;
    }
    return r + "'";
}

// Differs from textoDe only for text and bytes, which are quoted here. Both look the same in the
// output, as bytes get no mark of their own.
std::string repr(const Valor& v) {
    if (v.esTexto()) return reprTexto(v.comoTexto());
    if (v.esBytes()) return reprTexto(v.comoBytes().bytes);
    return textoDe(v);
}

// ==========================================================================================
// Values.

Valor Valor::lista(std::initializer_list<Valor> elementos) {
    return Valor(std::make_shared<std::vector<Valor>>(elementos));
}
Valor Valor::tupla(std::initializer_list<Valor> elementos) {
    // The elements are held as a const vector, unlike those of a list, which stay modifiable
    // through the shared pointer.
    return Valor(models::Tupla{std::make_shared<const std::vector<Valor>>(elementos)});
}
Valor Valor::mapa(std::initializer_list<Tabla::Entrada> entradas) {
    auto m = std::make_shared<Tabla>();
    for (const auto& e : entradas) m->poner(e.first, e.second);
    return Valor(m);
}
Valor Valor::bytes(std::string b) { return Valor(models::Bytes{std::move(b)}); }
Valor Valor::decimalLeido(double valor, std::string_view texto) {
    Valor v;
    // Keeps the text as it was read beside the number, so that textoLeido can give back the exact
    // spelling, such as 1.50, which the double alone would lose.
    v.v_ = models::DecimalLeido{valor, std::make_shared<const std::string>(texto)};
    return v;
}
// Null for every value not made from a read decimal. The pointer refers to text owned by the
// value, so it must not be kept beyond it.
const std::string* Valor::textoLeido() const {
    const auto* d = std::get_if<models::DecimalLeido>(&v_);
    return d ? d->texto.get() : nullptr;
}

// Zero, Nada and empty texts or containers are false. Dates, objects and classes reach the default
// and are true.
bool Valor::esVerdadero() const {
    switch (tipo()) {
        case Tipo::Nada: return false;
        case Tipo::Booleano: return std::get<bool>(v_);
        case Tipo::Entero: return std::get<std::int64_t>(v_) != 0;
        // Goes through comoDecimal because a decimal has two stored forms, and a plain get of
        // double would throw on the read one.
        case Tipo::Decimal: return comoDecimal() != 0.0;
        case Tipo::Texto: return !comoTexto().empty();
        case Tipo::Bytes: return !std::get<models::Bytes>(v_).bytes.empty();
        case Tipo::Lista: return !std::get<models::Lista>(v_)->empty();
        case Tipo::Tupla: return !std::get<models::Tupla>(v_).elementos->empty();
        case Tipo::Mapa: return !std::get<models::Mapa>(v_)->empty();
        default: return true;
    }
}

namespace {
[[noreturn]] void tipoEquivocado(const char* esperado, const Valor& v) {
    throw ErrorTipo(std::string("Se esperaba ") + esperado + " y el valor es " + repr(v));
}
}  // namespace

bool Valor::comoBool() const {
    // This check, repeated in the accessors below, turns a wrong type into ErrorTipo with the
    // offending value in the message, instead of the variant's own exception.
    if (!esBool()) tipoEquivocado("un booleano", *this);
    return std::get<bool>(v_);
}
std::int64_t Valor::comoEntero() const {
    if (!esEntero()) tipoEquivocado("un entero", *this);
    return std::get<std::int64_t>(v_);
}
double Valor::comoDecimal() const {
    if (!esDecimal()) tipoEquivocado("un decimal", *this);
    if (const auto* d = std::get_if<models::DecimalLeido>(&v_)) return d->valor;
    return std::get<double>(v_);
}
// Booleans count as 1 and 0. Integers beyond 2^53 may be rounded on conversion to double.
double Valor::numero() const {
    if (esDecimal()) return comoDecimal();
    if (esEntero()) return static_cast<double>(std::get<std::int64_t>(v_));
    if (esBool()) return std::get<bool>(v_) ? 1.0 : 0.0;
    tipoEquivocado("un número", *this);
}
const std::string& Valor::comoTexto() const {
    // Text is stored either in the value or behind a shared pointer; both give a reference, which
    // holds only while the stored text lives.
    if (const auto* t = std::get_if<std::string>(&v_)) return *t;
    if (const auto* t = std::get_if<models::TextoCompartido>(&v_)) return **t;
    tipoEquivocado("un texto", *this);
}
models::TextoCompartido Valor::comoTextoCompartido() const {
    if (const auto* t = std::get_if<models::TextoCompartido>(&v_)) return *t;
    // Text held directly in the value is copied into a new shared string at each call; only the
    // already shared form is handed out without a copy.
    return std::make_shared<const std::string>(comoTexto());
}
const models::Bytes& Valor::comoBytes() const {
    if (!esBytes()) tipoEquivocado("un texto de bytes", *this);
    return std::get<models::Bytes>(v_);
}
models::Fecha Valor::comoFecha() const {
    if (!esFecha()) tipoEquivocado("una fecha", *this);
    return std::get<models::Fecha>(v_);
}
const models::Lista& Valor::comoLista() const {
    if (!esLista()) tipoEquivocado("una lista", *this);
    return std::get<models::Lista>(v_);
}
const models::Tupla& Valor::comoTupla() const {
    if (!esTupla()) tipoEquivocado("una tupla", *this);
    return std::get<models::Tupla>(v_);
}
const models::Mapa& Valor::comoMapa() const {
    if (!esMapa()) tipoEquivocado("un mapa", *this);
    return std::get<models::Mapa>(v_);
}
const RefObjeto& Valor::comoObjeto() const {
    if (!esObjeto()) tipoEquivocado("un objeto", *this);
    return std::get<RefObjeto>(v_);
}
const models::Clase& Valor::comoClase() const {
    if (!esClase()) tipoEquivocado("una clase", *this);
    return *std::get<const models::Clase*>(v_);
}

namespace {
bool secuenciasIguales(const std::vector<Valor>& a, const std::vector<Valor>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}
bool esAscii(std::string_view s) {
    // The bytes are read as unsigned because a signed char could never reach 0x80, and the test
    // would then accept everything.
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}
}  // namespace

bool operator==(const Valor& a, const Valor& b) {
    using T = Valor::Tipo;
    if (a.esNumero() && b.esNumero()) {
        // One decimal is enough to compare as doubles, so the integer 9007199254740993 equals the
        // decimal 9007199254740992.0. Without a decimal the comparison stays exact in integers,
        // with True as 1.
        if (a.esDecimal() || b.esDecimal()) return a.numero() == b.numero();
        auto entero = [](const Valor& v) { return v.esBool() ? (v.comoBool() ? 1 : 0) : v.comoEntero(); };
        return entero(a) == entero(b);
    }
    // Bytes equal a text only if they are all ASCII; the same accented word held as text and as
    // bytes is unequal, even when the bytes match.
    if (a.tipo() == T::Texto && b.tipo() == T::Bytes) return esAscii(b.comoBytes().bytes) && a.comoTexto() == b.comoBytes().bytes;
    // Swapping the operands keeps the rule in one place; the second call is caught by the line
    // above, so it goes no deeper.
    if (a.tipo() == T::Bytes && b.tipo() == T::Texto) return b == a;
    if (a.tipo() != b.tipo()) return false;
    switch (a.tipo()) {
        case T::Nada: return true;
        case T::Texto: return a.comoTexto() == b.comoTexto();
        case T::Bytes: return a.comoBytes() == b.comoBytes();
        case T::Fecha: return a.comoFecha() == b.comoFecha();
        // Two values sharing one list are equal without a walk. A shared list holding a NaN
        // therefore equals itself, though its elements would not.
        case T::Lista: return a.comoLista() == b.comoLista() || secuenciasIguales(*a.comoLista(), *b.comoLista());
        case T::Tupla: return secuenciasIguales(*a.comoTupla().elementos, *b.comoTupla().elementos);
        case T::Mapa: {
            const Tabla& x = *a.comoMapa();
            const Tabla& y = *b.comoMapa();
            // With equal sizes, finding each key of x in y with an equal value is enough; the
            // order of the entries does not matter.
            if (x.size() != y.size()) return false;
            for (const auto& [k, v] : x) {
                const Valor* o = y.buscar(k);
                if (!o || !(*o == v)) return false;
            }
            return true;
        }
        // Objects are equal only when they are the same instance, whatever their attributes hold;
        // classes likewise go by address.
        case T::Objeto: return a.comoObjeto() == b.comoObjeto();
        case T::Clase: return &a.comoClase() == &b.comoClase();
        default: return false;
    }
}

std::string textoFecha(const Fecha& f) {
    char buf[32];
    // Day first, padded with zeros: 5 March 2024 gives 05/03/2024, while textoDe writes the same
    // date as 2024-03-05.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", f.dia, f.mes, f.anio);
    return buf;
}

std::string textoDe(const Valor& v) {
    switch (v.tipo()) {
        case Valor::Tipo::Nada: return "None";
        case Valor::Tipo::Booleano: return v.comoBool() ? "True" : "False";
        case Valor::Tipo::Entero: return textoEntero(v.comoEntero());
        case Valor::Tipo::Decimal: return numeros::textoDecimal(v.comoDecimal());
        case Valor::Tipo::Texto: return v.comoTexto();
        case Valor::Tipo::Bytes: return v.comoBytes().bytes;
        case Valor::Tipo::Fecha: {
            char buf[32];
            Fecha f = v.comoFecha();
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", f.anio, f.mes, f.dia);
            return buf;
        }
        case Valor::Tipo::Lista: return textoSecuencia(*v.comoLista(), "[", "]");
        case Valor::Tipo::Tupla: return textoSecuencia(*v.comoTupla().elementos, "(", ")");
        case Valor::Tipo::Mapa: {
            std::string r = "{";
            bool primero = true;
            for (const auto& [k, x] : *v.comoMapa()) {
                if (!primero) r += ", ";
                primero = false;
                r += reprTexto(k) + ": " + repr(x);
            }
            return r + "}";
        }
        case Valor::Tipo::Objeto: {
            const Objeto& o = *v.comoObjeto();
            std::string r = "<" + o.clase().modulo() + "." + o.clase().nombre() + " object";
            // The id is added only if the object has one of its own and it is an integer, giving
            // for instance <ventas.Pedido object id=7>.
            if (auto id = o.atributoPropio("id"); id && id->esEntero()) r += " id=" + textoEntero(id->comoEntero());
            return r + ">";
        }
        case Valor::Tipo::Clase: return "<class '" + v.comoClase().modulo() + "." + v.comoClase().nombre() + "'>";
    }
    return "";
}

// Builds a new table and leaves the given one as it was. Only texts that are direct values become
// bytes; keys, and texts inside nested lists or maps, stay text.
Valor encoded_dict(const Valor& in_dict) {
    if (!in_dict.esMapa()) throw ErrorAtributo("encoded_dict: el valor no es un mapa: " + repr(in_dict));
    auto nuevo = std::make_shared<Tabla>();
    for (const auto& [k, v] : *in_dict.comoMapa())
        nuevo->poner(k, v.esTexto() ? Valor(Bytes{v.comoTexto()}) : v);
    return Valor(nuevo);
}

// Passing an empty function brings back standard output.
void fijarSalida(std::function<void(const std::string& linea)> salida) { salidaLineas() = std::move(salida); }

void escribirLinea(const std::string& linea) {
    // The receiver gets the line without a line break and must add its own if needed; the standard
    // output branch adds one and flushes each time.
    if (salidaLineas()) salidaLineas()(linea);
    else std::cout << linea << std::endl;
}

}  // namespace Tarvo::librerias::ormLigero::models
