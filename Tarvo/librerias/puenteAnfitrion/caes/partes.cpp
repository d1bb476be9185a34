// Parties of the saving: owner, intermediary and representatives, with their identity checks.

#include "Tarvo/librerias/puenteAnfitrion/caes/interno.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

namespace {

// Counts characters, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped.
// "Ñ" takes two bytes, 0xC3 and 0x91, and counts as one, so the length tests below hold for
// non-ASCII text too.
std::size_t caracteres(std::string_view t) {
    std::size_t n = 0;
    for (unsigned char c : t)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Identity numbers.

bool identificadorValido(const std::string& nif) {
    // The first character picks the check: X, Y or Z goes to the NIE check, a digit to the DNI
    // check, and whatever is left to the CIF check. comprobarNif calls this only with eight or
    // nine characters, so nif[0] is a real character.
    try {
        // toupper needs a value in the range of unsigned char, and a plain char from a UTF-8 text
        // may be negative, hence the inner cast.
        char primero = static_cast<char>(std::toupper(static_cast<unsigned char>(nif[0])));
        if (primero == 'X' || primero == 'Y' || primero == 'Z') return identidad::comprobacionLetraNIE(nif);
        // A number written without its leading zero is completed first, so "1234567L" is checked
        // as "01234567L"; nine characters go through unchanged.
        if (primero >= '0' && primero <= '9')
            return identidad::comprobacionLetraDNI(caracteres(nif) == 8 ? "0" + nif : nif);
        return identidad::comprobacionCIF(nif);
    } catch (const std::exception&) {
        // An exception thrown by a check means an invalid number, so the validator answers with an
        // error text and does not throw.
        return false;
    }
}

// The check of a NIF/NIE/CIF of eight or nine characters; other lengths get the field's own checks. A check
// letter that does not match is an error even where the field's own checks find nothing.
std::vector<std::string> comprobarNif(orm::Model& m) {
    Valor v = m.get("nif");
    if (!v.esTexto() || (caracteres(v.comoTexto()) != 8 && caracteres(v.comoTexto()) != 9))
        return m.getListaErroresDeDescriptor("nif");
    // A number that passes returns here, before the descriptor's own checks are asked; they run
    // only for a number that fails or has another length.
    if (identificadorValido(v.comoTexto())) return {};
    auto errores = m.getListaErroresDeDescriptor("nif");
    // The fallback text keeps the list from being empty, because an empty list means that the
    // value is accepted.
    if (errores.empty()) errores.push_back("El campo no es válido");
    return errores;
}

// A representative may leave the number empty.
std::vector<std::string> comprobarNifRepresentante(orm::Model& m) {
    Valor v = m.get("nif");
    // Both an absent value and an empty text are accepted here, before comprobarNif can hand them
    // to the checks of a field that is declared required.
    if (v.esNada() || (v.esTexto() && v.comoTexto().empty())) return {};
    return comprobarNif(m);
}

// A party's value, or the plain attribute it falls back on when the value is empty.
Valor conAlternativa(const orm::Model& m, const char* campo, const char* alternativa) {
    Valor v = m.get(campo);
    // The attribute is looked for before it is read. When the party has no such attribute, the
    // empty value itself is returned.
    if (!verdadero(v) && m.tieneAtributo(alternativa)) return m.get(alternativa);
    return v;
}

}  // namespace

// =============================================================================================
// Parties of the saving.

namespace {
// Shared builder for the text fields of the parties, so that they all carry the same four options;
// `email` is false unless the caller says otherwise.
std::shared_ptr<orm::CharField> texto(const char* verbose, int largo, bool obligatorio, bool email = false) {
    return orm::CharField::crear(
        {{"verbose_name", verbose}, {"max_length", largo}, {"required", obligatorio}, {"is_email", email}});
}
}  // namespace

// The class description is built on the first call and kept in a static, so later calls return the
// same object. The validator registered for "nif" and validador_nif both end in comprobarNif, so a
// change to the rule belongs there.
orm::Clase& PropietarioAhorro::meta() {
    using P = PropietarioAhorro;
    static orm::Clase& c =
        orm::Clase::declarar<P>("PropietarioAhorro", kModulo)
            .registro()
            .campo("proyecto", orm::OneToOneField::crear({{"model", puente::Proyecto::meta()}, {"related_name", "propietarioAhorro"}}))
            .campo("nombreYApellidos", texto("Nombre y apellidos o razón social", 100, true))
            .campo("nif", texto("NIF/NIE", 9, true))
            .campo("direccion", texto("Dirección", 200, true))
            .campo("localidad", texto("Localidad", 200, true))
            .campo("codigoPostal", texto("Código Postal", 5, true))
            .campo("provincia", texto("Dirección", 200, true))
            .campo("telefono", texto("Teléfono", 200, true))
            .campo("email", texto("Correo electrónico", 200, true, true))
            .campo("titularCuentaBancaria", texto("Titular de la cuenta", 100, false))
            .campo("Iban", texto("IBAN", 200, false))
            .validador("nif", [](orm::Model& m, const orm::Nombrados&) { return comprobarNif(m); })
            .calculado("direccionCompleta", calculado<P>([](const P& p) { return Valor(p.direccionCompleta()); }))
            .operacion("get_dict_datos", operacion<P>([](P& p) { return p.get_dict_datos(); }));
    return c;
}

std::vector<std::string> PropietarioAhorro::validador_nif() { return comprobarNif(*this); }

// Puts the four address fields in one line, for example "Calle Mayor 1, 28001, Alcobendas
// (Madrid)". The separators are fixed, so they stay even where a part is empty.
std::string PropietarioAhorro::direccionCompleta() const {
    return textoParte(get("direccion")) + ", " + textoParte(get("codigoPostal")) + ", " + textoParte(get("localidad")) + " (" +
           textoParte(get("provincia")) + ")";
}

// "direccion" carries the full composed line, not the bare field, although town, province and
// postal code also travel under their own keys. Name and number fall back on the attributes
// "nombre" and "dni" when their fields are empty.
Valor PropietarioAhorro::get_dict_datos() const {
    return Valor::mapa({{"nombreYApellidos", conAlternativa(*this, "nombreYApellidos", "nombre")},
                        {"nif", conAlternativa(*this, "nif", "dni")},
                        {"direccion", direccionCompleta()},
                        {"localidad", get("localidad")},
                        {"provincia", get("provincia")},
                        {"codigoPostal", get("codigoPostal")},
                        {"telefono", get("telefono")},
                        {"email", get("email")}});
}

// Built on the owner's description, passed as the base. The project link is declared again under
// related_name "intermediario", so it does not share the owner's "propietarioAhorro".
orm::Clase& Intermediario::meta() {
    static orm::Clase& c =
        orm::Clase::declarar<Intermediario>("Intermediario", kModulo, &PropietarioAhorro::meta())
            .campo("proyecto", orm::OneToOneField::crear({{"model", puente::Proyecto::meta()}, {"related_name", "intermediario"}}));
    return c;
}

// Same content as the owner's map except for one key: the identity number goes under "dni" here
// and under "nif" there. Readers of these maps depend on that difference.
Valor Intermediario::get_dict_datos() const {
    return Valor::mapa({{"nombreYApellidos", conAlternativa(*this, "nombreYApellidos", "nombre")},
                        {"dni", conAlternativa(*this, "nif", "dni")},
                        {"direccion", direccionCompleta()},
                        {"localidad", get("localidad")},
                        {"provincia", get("provincia")},
                        {"codigoPostal", get("codigoPostal")},
                        {"telefono", get("telefono")},
                        {"email", get("email")}});
}

// The number may have up to 100 characters here, against 9 for the owner, and its validator is the
// one that accepts an empty value. The link to the owner is one to one, under related_name
// "representante".
orm::Clase& RepresentanteAhorro::meta() {
    using R = RepresentanteAhorro;
    static orm::Clase& c =
        orm::Clase::declarar<R>("RepresentanteAhorro", kModulo)
            .registro()
            .campo("nombre", texto("Nombre", 100, true))
            .campo("apellidos", texto("Apellidos", 100, true))
            .campo("nif", texto("NIF/NIE", 100, true))
            .campo("direccion", texto("Dirección", 200, true))
            .campo("email", texto("Correo electrónico", 250, true, true))
            .campo("telefono", texto("Teléfono", 250, true))
            .campo("propietarioAhorro", orm::OneToOneField::crear({{"model", PropietarioAhorro::meta()}, {"related_name", "representante"}}))
            .validador("nif", [](orm::Model& m, const orm::Nombrados&) { return comprobarNifRepresentante(m); })
            .calculado("nombreCompleto", calculado<R>([](const R& r) { return Valor(r.nombreCompleto()); }))
            .operacion("get_dict_datos", operacion<R>([](R& r) { return r.get_dict_datos(); }));
    return c;
}

std::vector<std::string> RepresentanteAhorro::validador_nif() { return comprobarNifRepresentante(*this); }

std::string RepresentanteAhorro::nombreCompleto() const { return textoParte(get("nombre")) + " " + textoParte(get("apellidos")); }

// Plain field values with no fallback attributes. "direccion" is the bare field here, unlike in
// the maps of the owner and the intermediary.
Valor RepresentanteAhorro::get_dict_datos() const {
    return Valor::mapa({{"apellidos", get("apellidos")},
                        {"nombre", get("nombre")},
                        {"nif", get("nif")},
                        {"direccion", get("direccion")},
                        {"telefono", get("telefono")},
                        {"email", get("email")}});
}

// Takes the owner's representative as its base and adds a link to the intermediary, under the same
// related_name, "representante", that the base uses for the owner.
orm::Clase& RepresentanteAhorroIntermediario::meta() {
    static orm::Clase& c =
        orm::Clase::declarar<RepresentanteAhorroIntermediario>("RepresentanteAhorroIntermediario", kModulo, &RepresentanteAhorro::meta())
            .campo("intermediario", orm::OneToOneField::crear({{"model", Intermediario::meta()}, {"related_name", "representante"}}));
    return c;
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
