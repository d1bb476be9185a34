// The catalogue of saving sheets, the documents and the base of every sheet.

#include "Tarvo/librerias/puenteAnfitrion/caes/interno.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

namespace {

// Product of two dynamic values. A text and an integer, in either order, repeat the text: "ab" and
// 3 give "ababab". Two numbers are multiplied, and any other pair throws, including a text with a
// decimal.
Valor multiplicar(const Valor& a, const Valor& b) {
    auto repetir = [](const std::string& t, const Valor& n) {
        std::string r;
        // A count of zero or less never enters the loop and gives the empty text, so "-" times the
        // integer 0 is "".
        for (std::int64_t i = 0; i < n.comoEntero(); ++i) r += t;
        return Valor(r);
    };
    if (a.esTexto() && b.esEntero()) return repetir(a.comoTexto(), b);
    if (b.esTexto() && a.esEntero()) return repetir(b.comoTexto(), a);
    if (!a.esNumero() || !b.esNumero())
        throw orm::ErrorTipo("No se pueden multiplicar " + orm::textoDe(a) + " y " + orm::textoDe(b));
    // The result is an integer only when neither side is decimal: 3 and 4 give 12, while 1200 and
    // 0.5 go to the line below and give 600.0.
    if (!a.esDecimal() && !b.esDecimal()) return Valor(static_cast<long long>(a.numero()) * static_cast<long long>(b.numero()));
    return Valor(a.numero() * b.numero());
}

}  // namespace

// =============================================================================================
// Catalogue.

const std::vector<EntradaCatalogo>& catalogo() {
    // Built once, on the first call, and alive until the program ends, so callers may keep
    // references to its entries. Each row holds the class name, the code, the title and the
    // duration in years. The class name is the key that iniciarFicha looks up and must equal the
    // declared model name exactly; a new kind of sheet needs its own row to receive a code, title
    // and duration.
    static const std::vector<EntradaCatalogo> c = {
        {"Ficha_Res010_envolvente_reformaMas25", "RES010",
         "Rehabilitación de la envolvente térmica de edificios de viviendas con superficie afectada mayor del 25%", 50.0},
        {"Ficha_Res011_envolvente_reformaMas25", "RES011",
         "Rehabilitación de la envolvente térmica de edificios de viviendas con superficie afectada mayor del 25% (Canarias)", 50.0},
        {"Ficha_Res020_envolvente_reformaMenos25", "RES020",
         "Rehabilitación de la parte opaca de la envolvente térmica de edificios de viviendas con superficie afectada inferior "
         "o igual al 25% de la envolvente térmica final",
         50.0},
        {"Ficha_Res021_envolvente_reformaMenos25", "RES021",
         "Rehabilitación de la parte opaca de la envolvente térmica de edificios de viviendas con superficie afectada inferior "
         "o igual al 25% de la envolvente térmica final (Canarias)",
         50.0},
        {"Ficha_Res030_instalacion_solarTermica", "RES030",
         "Nueva implantación, sustitución o ampliación de instalación térmica en un edificio y piscina con tecnología solar "
         "térmica",
         15.0},
        {"Ficha_Res060_instalacion_bombaDeCalor", "RES060",
         "Sustitución de caldera de combustión por una bomba de         calor tipo aire-aire, aire-agua, agua-agua o combinadas",
         15.0},
        {"Ficha_Res070_envolvente_renovacionHuecos", "RES070", "Renovación o sustitución de ventanas en edificios de viviendas", 30.0},
        {"Ficha_Res071_envolvente_renovacionHuecos", "RES071 ",
         "Renovación o sustitución de ventanas en edificios de viviendas (Canarias)", 30.0},
        {"Ficha_Res080_envolvente_rehabilitacionProfunda", "RES080", "Rehabilitación profunda de un edificio de viviendas", 30.0},
        {"Ficha_Ter010_envolvente_reformaMas25", "TER010",
         "Rehabilitación de la envolvente térmica de edificios terciarios existentes con superficie afectada mayor del 25 %", 50.0},
        {"Ficha_Ter011_envolvente_reformaMas25", "TER011",
         "Rehabilitación de la envolvente térmica de edificios terciarios existentes con superficie afectada mayor del 25 % "
         "(Canarias)",
         50.0},
        {"Ficha_Ter020_envolvente_reformaMenos25", "TER020",
         "Rehabilitación de la parte opaca de la envolvente térmica de edificios terciarios con superficie afectada inferior "
         "o igual del 25 % de la envolvente térmica final",
         50.0},
        {"Ficha_Ter021_envolvente_reformaMenos25", "TER021",
         "Rehabilitación de la parte opaca de la envolvente térmica de edificios terciarios con superficie afectada inferior "
         "o igual del 25 % de la envolvente térmica final (Canarias)",
         50.0},
        {"Ficha_Ter030_instalacion_luminariasLED", "TER030",
         "Sustitución del sistema iluminación por sistema con fuentes luminosas y/o luminarias tipo LED", 10.0},
        {"Ficha_Ter060_envolvente_renovacionHuecos", "TER060",
         "Renovación o sustitución de ventanas en edificios terciarios existentes", 30.0},
        {"Ficha_Ter061_envolvente_renovacionHuecos", "TER061",
         "Renovación o sustitución de ventanas en edificios terciarios existentes (Canarias)", 30.0},
        {"Ficha_Ter080_envolvente_rehabilitacionProfunda", "TER080",
         "Rehabilitación profunda de un edificio existente del sector terciario.", 30.0},
        {"Ficha_Ter100_instalacion_bombaDeCalor", "TER100",
         "Sustitución de caldera de combustión existente por bomba de calor de accionamiento eléctrico.", 30.0},
    };
    return c;
}

// =============================================================================================
// Documents and the sheet base.

orm::Clase& Documento::meta() {
    // The function-local static makes the declaration happen once. Ficha::meta() runs while this
    // static is still being initialised, so neither it nor anything it calls during its own
    // declaration may call Documento::meta(): re-entering the initialisation is undefined
    // behaviour.
    static orm::Clase& c =
        orm::Clase::declarar<Documento>("Documento", kModulo)
            .registro()
            .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre del documento"}, {"required", true}}))
            .campo("tipo", orm::CharField::crear({{"verbose_name", "Tipo"}, {"required", true}}))
            .campo("seGenera", orm::BooleanField::crear({{"verbose_name", "¿se genera la ficha?"}, {"default", false}, {"required", true}}))
            .campo("seModifica", orm::BooleanField::crear({{"verbose_name", "¿tiene que ser firmado o editado?"},
                                                            {"default", false},
                                                            {"required", true}}))
            .campo("ficha", orm::ForeignKey::crear({{"model", Ficha::meta()}, {"related_name", "documentos"}}));
    return c;
}

std::shared_ptr<Documento> Documento::crear() { return orm::crear<Documento>(); }

// Creates a document and ties it to the sheet through the document's own foreign key. The sheet
// must already be owned by a shared_ptr, because shared_from_this() throws std::bad_weak_ptr
// otherwise; so this cannot be called from a sheet's constructor.
void anadirDocumento(Ficha& ficha, const char* nombre, bool seGenera, bool seModifica) {
    auto d = Documento::crear();
    d->set("nombre", nombre);
    d->set("tipo", "pdf");
    d->set("seGenera", seGenera);
    d->set("seModifica", seModifica);
    d->set("ficha", Valor(ficha.shared_from_this()));
}

orm::Clase& Ficha::meta() {
    // Three kinds of member are declared: stored fields, values computed from the sheet by a
    // lambda (G and ahorroEconomico), and operations that can be called by name. Operations
    // without a result return an empty Valor. The default duration of 10.0 holds only until
    // iniciarFicha finds a catalogue row, and idEnServidor starts empty, which means not accepted
    // yet.
    static orm::Clase& c =
        orm::Clase::declarar<Ficha>("Ficha", kModulo)
            .registro()
            .campo("nombre", orm::CharField::crear({{"verbose_name", "Nombre de la medida de mejora"}, {"required", true}}))
            .campo("codigo", orm::CharField::crear({{"verbose_name", "Código de la medida de mejora"}, {"required", true}}))
            .campo("actuacion", orm::ForeignKey::crear({{"model", Actuacion::meta()}, {"related_name", "fichas"}}))
            .campo("preciokWh", decimal("Precio kWh"))
            .campo("inversion", decimal("Inversión [€]"))
            .campo("ahorroEnergetico", decimal("Ahorro energético"))
            .campo("duracion", decimal("Duración en años de la medida", Valor(10.0)))
            .campo("version", orm::CharField::crear({{"verbose_name", "Versión con la que se realiza el cálculo"},
                                                     {"default", "0.0"},
                                                     {"required", true}}))
            .campo("Fp", decimal("Factor de ponderación", Valor(1.0)))
            .campo("avisoProcesado",
                   orm::CharField::crear({{"verbose_name", "Avisos que se producen durante el procesado de la ficha"}, {"default", ""}}))
            .campo("idEnServidor", decimal("Id con el que se ha creado en el servidor. Si no se ha creado da False", Valor()))
            .calculado("G", calculado<Ficha>([](const Ficha& f) { return f.G(); }))
            .calculado("ahorroEconomico", calculado<Ficha>([](const Ficha& f) { return f.ahorroEconomico(); }))
            .operacion("getDocumentacion", operacion<Ficha>([](Ficha& f) { f.getDocumentacion(); return Valor(); }))
            .operacion("get_parametros_calculo", operacion<Ficha>([](Ficha& f) { f.get_parametros_calculo(); return Valor(); }))
            .operacion("get_dict_datos", operacion<Ficha>([](Ficha& f) { return f.get_dict_datos(); }));
    return c;
}

// Fills the sheet from the catalogue row of its own class: a
// Ficha_Ter030_instalacion_luminariasLED gets "TER030", its title and 10.0 years. A class without
// a row keeps its field values and raises no error, but its documents are still added.
void Ficha::iniciarFicha() {
    for (const auto& e : catalogo())
        if (clase().nombre() == e.clase) {
            set("codigo", e.codigo);
            set("nombre", e.nombre);
            set("duracion", e.duracion);
            break;
        }
    getDocumentacion();
}

// Adds the seven documents of a sheet. It does not look for existing ones, so a second call on the
// same sheet creates seven more; iniciarFicha already makes one call. The two flags are seGenera
// and then seModifica: the invoices and the photo report are supplied from outside (false, true),
// while the savings sheet is generated and needs no signature or editing (true, false).
void Ficha::getDocumentacion() {
    anadirDocumento(*this, "Declaración responsable", true, true);
    anadirDocumento(*this, "Convenio CAE", true, true);
    anadirDocumento(*this, "Ficha ahorros energéticos", true, false);
    anadirDocumento(*this, "Certificado de eficiencia energética_Estado final", true, true);
    anadirDocumento(*this, "Facturas justificativas de la inversión realizada", false, true);
    anadirDocumento(*this, "Informe fotográfico", false, true);
    anadirDocumento(*this, "Declaración responsable referida a la solicitud ayudas públicas", true, true);
}

// The base sheet has no document to send, so this throws. During a send, conexionServidorCaes
// catches it and returns a failure for that sheet before anything of it is posted.
Valor Ficha::get_dict_datos() { throw orm::ErrorAtributo("La ficha " + clase().nombre() + " no tiene documento propio"); }

// Goes from the sheet to its action and from there to the "conjunto", so a sheet must be linked to
// an action before this or G() is used.
orm::RefObjeto Ficha::conjunto() const {
    auto actuacion = obj(get("actuacion"), "actuacion");
    return obj(actuacion->get("conjunto"), "conjunto");
}

// Looks the coefficient up from the project's "HE1" text at each read and stores nothing, so a
// change of that text shows in the next value.
Valor Ficha::G() const {
    auto proyecto = obj(conjunto()->get("proyecto"), "proyecto");
    return Valor(auxiliares::coeficienteGgradosHora(proyecto->get("HE1").comoTexto()));
}

// Saving times price per kWh, computed at each read: 1200.0 and 0.15 give 180.0. The product goes
// through multiplicar because a failed send stores the text "-" as the saving, which a plain
// numeric product could not take.
Valor Ficha::ahorroEconomico() const { return multiplicar(get("ahorroEnergetico"), get("preciokWh")); }

// The field holds either the server's numeric id or plain true when the reply had none, so its
// truth value is tested and not its type.
bool Ficha::aceptadaPorServidor() const { return verdadero(get("idEnServidor")); }

// Withdraws the acceptance when the action's or the sheet's document no longer matches what the
// server accepted. Only "proyecto" and "ficha" are compared: a change of profile, parties, version
// or report is noticed when sending, where the whole upload is compared.
void Ficha::olvidarAceptacionSiCambio(const Actuacion& a) {
    // A field that is absent from the record counts as changed. The lambda dereferences
    // aceptadaCon_, so it may run only after the check for a record below.
    auto sigue = [this](const char* campo, const std::string& ahora) {
        auto it = aceptadaCon_->find(campo);
        return it != aceptadaCon_->end() && it->second == ahora;
    };
    // Without a record the function returns before building any document, so a sheet accepted
    // without one stays accepted, as the send loop also assumes. The comparison is between
    // serialised texts, and the sheet's document is built only if the action's still matches.
    if (!aceptadaCon_ || (sigue("proyecto", json(a.get_dict_datos())) && sigue("ficha", json(get_dict_datos())))) return;
    // The record, the id and the two figures go together: price and saving came from the accepted
    // reply and no longer apply. With the id empty, the next send posts the sheet again, and until
    // then ahorroEconomico is 0.0.
    aceptadaCon_.reset();
    set("idEnServidor", Valor());
    set("preciokWh", 0.0);
    set("ahorroEnergetico", 0.0);
}

// A justification text the calculation stored, or the error that there is none yet.
std::string textoCalculado(const orm::Objeto& f, const char* nombre) {
    // A missing attribute throws instead of passing as an empty text, so a caller cannot go on
    // with a justification that was never calculated. The message names the attribute and asks for
    // the calculation first.
    auto v = f.atributoPropio(nombre);
    if (!v) throw orm::ErrorAtributo(std::string("La ficha no tiene ") + nombre + ": hay que calcular antes sus parámetros");
    return v->comoTexto();
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
