// Sheets of the thermal envelope: renovation over and up to 25 %, window renewal and deep renovation.

#include "Tarvo/librerias/puenteAnfitrion/caes/interno.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

// =============================================================================================
// Envelope renovation over 25 %.

orm::Clase& Ficha_Res010_envolvente_reformaMas25::meta() {
    // The static is built on the first call and the same object is returned afterwards.
    // Ficha::meta() is an argument of declararFicha, so the parent is declared before this class
    // and callers need no set order. The three decimals named here are the ones
    // get_parametros_calculo fills.
    static orm::Clase& c = declararFicha<Ficha_Res010_envolvente_reformaMas25>("Ficha_Res010_envolvente_reformaMas25", Ficha::meta())
                               .campo("K_casoBase", decimal("K_casoBase"))
                               .campo("K_cM", decimal("K_cM: caso mejorado"))
                               .campo("superficieEnvolvente", decimal("Superficie envolvente"));
    return c;
}
// Adds no fields of its own; it names Ficha_Res010_envolvente_reformaMas25 as parent, whose meta()
// runs first because it is an argument.
orm::Clase& Ficha_Res011_envolvente_reformaMas25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res011_envolvente_reformaMas25>("Ficha_Res011_envolvente_reformaMas25",
                                                                               Ficha_Res010_envolvente_reformaMas25::meta());
    return c;
}
orm::Clase& Ficha_Ter010_envolvente_reformaMas25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter010_envolvente_reformaMas25>("Ficha_Ter010_envolvente_reformaMas25",
                                                                               Ficha_Res010_envolvente_reformaMas25::meta());
    return c;
}
// The parent is the Ter010 class, not Res010, so the chain has three steps: Ter011, Ter010,
// Res010. A field added to the Res010 declaration concerns all of them.
orm::Clase& Ficha_Ter011_envolvente_reformaMas25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter011_envolvente_reformaMas25>("Ficha_Ter011_envolvente_reformaMas25",
                                                                               Ficha_Ter010_envolvente_reformaMas25::meta());
    return c;
}

// Fills the K values and their explanatory texts from the two projects of the set. get_dict_datos
// only reads what is stored here, so this has to run first for its output to be current.
void Ficha_Res010_envolvente_reformaMas25::get_parametros_calculo() {
    // Called before proyecto is read, so the base K below is taken from the state this call leaves
    // behind. Moving it lower could mix figures from two different states.
    conjunto()->llamar("convierteEnCasoBase");
    set("K_casoBase", numeros::redondear(obj(conjunto()->get("proyecto"), "proyecto")->llamar("getCTE2020_HE1_K").numero(), 3));
    // The explanation goes to an attribute of the object, not to one of the fields declared in
    // meta(); get_dict_datos picks it up again by this same name.
    setAtributoPropio("K_casoBase_justificacion",
                      obj(conjunto()->get("proyecto"), "proyecto")->llamar("getCTE2020_HE1_K_justificacion"));
    // Without an improved project only the base values are updated. K_cM, its explanation and
    // superficieEnvolvente keep whatever they held before, because everything that sets them
    // stands after this return.
    if (conjunto()->get("proyectoMejorado").esNada()) return;
    set("K_cM", numeros::redondear(obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado")->llamar("getCTE2020_HE1_K").numero(), 3));
    Valor j = obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado")->llamar("getCTE2020_HE1_K_justificacion");
    setAtributoPropio("K_cM_justificacion", j);
    // The final text is the K explanation, a line break and then the list of renovated envelope
    // elements that the set supplies.
    setAtributoPropio("K_cM_justificacion",
                      j.comoTexto() + "\n" + conjunto()->llamar("get_listado_elementos_envolvente_rehabilitados_justificacion").comoTexto());
    set("superficieEnvolvente", obj(conjunto()->get("proyecto"), "proyecto")->get("superficieEnvolvente"));
}

// Works from stored fields and calculates no K. The justification joins the base text and the
// improved text, with kPartida in front of the first and kTras between them, so the order of the
// two parts matters.
Valor Ficha_Res010_envolvente_reformaMas25::get_dict_datos() {
    std::string j = std::string(kPartida) + textoCalculado(*this, "K_casoBase_justificacion") + kTras +
                    textoCalculado(*this, "K_cM_justificacion");
    return Valor::mapa({{"codigo", get("codigo")},
                        {"duracion", get("duracion")},
                        {"K_casoBase", get("K_casoBase")},
                        {"K_cM", get("K_cM")},
                        {"inversion", get("inversion")},
                        {"superficieEnvolvente", get("superficieEnvolvente")},
                        {"justificacion", j}});
}

// =============================================================================================
// Opaque envelope renovation up to 25 %.

orm::Clase& Ficha_Res020_envolvente_reformaMenos25::meta() {
    // Same pattern as the sheets over 25 %, but the pair compared is a U value before and after
    // instead of a K value. The units in the labels are W/m²K.
    static orm::Clase& c =
        declararFicha<Ficha_Res020_envolvente_reformaMenos25>("Ficha_Res020_envolvente_reformaMenos25", Ficha::meta())
            .campo("u_casoBase", decimal("U antes [W/m²K]"))
            .campo("u_cM", decimal("U después [W/m²K]"))
            .campo("superficieEnvolvente", decimal("Superficie envolvente"));
    return c;
}
orm::Clase& Ficha_Res021_envolvente_reformaMenos25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res021_envolvente_reformaMenos25>("Ficha_Res021_envolvente_reformaMenos25",
                                                                                 Ficha_Res020_envolvente_reformaMenos25::meta());
    return c;
}
orm::Clase& Ficha_Ter020_envolvente_reformaMenos25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter020_envolvente_reformaMenos25>("Ficha_Ter020_envolvente_reformaMenos25",
                                                                                 Ficha_Res020_envolvente_reformaMenos25::meta());
    return c;
}
// Descends from Ter020, which in turn descends from Res020, so the fields come from the Res020
// declaration.
orm::Clase& Ficha_Ter021_envolvente_reformaMenos25::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter021_envolvente_reformaMenos25>("Ficha_Ter021_envolvente_reformaMenos25",
                                                                                 Ficha_Ter020_envolvente_reformaMenos25::meta());
    return c;
}

// Asks the set itself for both U values instead of going through the projects. There is no early
// return here, so an improved case must be available for get_UcasoMejorado to answer.
void Ficha_Res020_envolvente_reformaMenos25::get_parametros_calculo() {
    conjunto()->llamar("convierteEnCasoBase");
    set("u_casoBase", numeros::redondear(conjunto()->llamar("get_UcasoBase").numero(), 3));
    setAtributoPropio("u_casoBase_justificacion", conjunto()->llamar("get_UcasoBase_justificacion"));
    // One call yields both the improved U and the area it belongs to, which keeps the two
    // consistent. U is rounded to three decimals, while the area is stored as received and rounded
    // only on output.
    auto [u, superficie] = par(conjunto()->llamar("get_UcasoMejorado"), "get_UcasoMejorado");
    set("u_cM", numeros::redondear(u.numero(), 3));
    set("superficieEnvolvente", superficie);
    setAtributoPropio("u_cM_justificacion", conjunto()->llamar("get_UcasoMejorado_justificacion"));
}

// The area is rounded to one decimal here and the stored field keeps its full value: 123.456 is
// delivered as 123.5. The U values were already rounded when they were stored.
Valor Ficha_Res020_envolvente_reformaMenos25::get_dict_datos() {
    std::string j = std::string(kPartida) + textoCalculado(*this, "u_casoBase_justificacion") + kTras +
                    textoCalculado(*this, "u_cM_justificacion");
    return Valor::mapa({{"codigo", get("codigo")},
                        {"duracion", get("duracion")},
                        {"u_casoBase", get("u_casoBase")},
                        {"u_cM", get("u_cM")},
                        {"superficieEnvolvente", numeros::redondear(get("superficieEnvolvente").numero(), 1)},
                        {"justificacion", j}});
}

// =============================================================================================
// Window renewal.

orm::Clase& Ficha_Res070_envolvente_renovacionHuecos::meta() {
    // No fields are declared because this sheet has no single before and after figure. Its results
    // are one Ficha_Res070_Hueco row for each changed window, reached through the related name
    // "huecos".
    static orm::Clase& c = declararFicha<Ficha_Res070_envolvente_renovacionHuecos>("Ficha_Res070_envolvente_renovacionHuecos", Ficha::meta());
    return c;
}
orm::Clase& Ficha_Res071_envolvente_renovacionHuecos::meta() {
    static orm::Clase& c = declararFicha<Ficha_Res071_envolvente_renovacionHuecos>("Ficha_Res071_envolvente_renovacionHuecos",
                                                                                   Ficha_Res070_envolvente_renovacionHuecos::meta());
    return c;
}
orm::Clase& Ficha_Ter060_envolvente_renovacionHuecos::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter060_envolvente_renovacionHuecos>("Ficha_Ter060_envolvente_renovacionHuecos",
                                                                                   Ficha_Res070_envolvente_renovacionHuecos::meta());
    return c;
}
// Third step of the chain Ter061, Ter060, Res070. The foreign key of the window rows points at the
// Res070 class, the root of this chain.
orm::Clase& Ficha_Ter061_envolvente_renovacionHuecos::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter061_envolvente_renovacionHuecos>("Ficha_Ter061_envolvente_renovacionHuecos",
                                                                                   Ficha_Ter060_envolvente_renovacionHuecos::meta());
    return c;
}

// A row holds the U of one window before and after, plus its area. Naming
// Ficha_Res070_envolvente_renovacionHuecos::meta() inside the foreign key declares the sheet
// first, and "huecos" is the name by which the sheet reads its rows back; the other methods repeat
// that string, so both must change together.
orm::Clase& Ficha_Res070_Hueco::meta() {
    static orm::Clase& c =
        orm::Clase::declarar<Ficha_Res070_Hueco>("Ficha_Res070_Hueco", kModulo)
            .registro()
            .campo("ficha", orm::ForeignKey::crear({{"model", Ficha_Res070_envolvente_renovacionHuecos::meta()}, {"related_name", "huecos"}}))
            .campo("UhuecoExistente", decimal("UhuecoExistente"))
            .campo("UhuecoMejorado", decimal("UhuecoMejorado"))
            .campo("superficie", decimal("Superficie del hueco"))
            .operacion("get_dict_datos", operacion<Ficha_Res070_Hueco>([](Ficha_Res070_Hueco& h) { return h.get_dict_datos(); }));
    return c;
}

// Output uses two decimals although the row stores three: a stored U of 1.456 is delivered as
// 1.46. The row itself is not altered.
Valor Ficha_Res070_Hueco::get_dict_datos() const {
    return Valor::mapa({{"UhuecoExistente", numeros::redondear(numero(*this, "UhuecoExistente"), 2)},
                        {"UhuecoMejorado", numeros::redondear(numero(*this, "UhuecoMejorado"), 2)},
                        {"superficie", numeros::redondear(numero(*this, "superficie"), 2)}});
}

// Pairs each window of the base project with one of the same name in the improved project and
// creates a row when their U differs. It only adds rows and warning text; reiniciarCalculo is what
// removes them, so a repeated calculation without that reset would leave the earlier rows in
// place. Windows found only in the improved project are never looked at.
void Ficha_Res070_envolvente_renovacionHuecos::get_parametros_calculo() {
    conjunto()->llamar("convierteEnCasoBase");
    std::vector<std::string> noEncontrados;
    for (const Valor& vb : elementos(obj(conjunto()->get("proyecto"), "proyecto")->get("huecos"), "huecos")) {
        auto existente = obj(vb, "hueco");
        Valor nombre = existente->get("nombre");
        // Stays empty when no window has the wanted name, which is how the code below tells a
        // missing window from an unchanged one.
        orm::RefObjeto nuevo;
        for (const Valor& vm : elementos(obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado")->get("huecos"), "huecos")) {
            auto h = obj(vm, "hueco");
            if (h->get("nombre") == nombre) {
                nuevo = h;
                // The first match wins, so if two improved windows share a name the later one is
                // ignored here.
                break;
            }
        }
        // A missing window does not stop the calculation: its name is kept for the warning and the
        // loop goes on with the next one.
        if (!nuevo) {
            noEncontrados.push_back(textoParte(nombre));
            continue;
        }
        // The comparison is exact and uses the unrounded values. A change from 2.8001 to 2.8
        // therefore produces a row, although both sides are stored as 2.8. A window whose area
        // alone changed produces none.
        if (numero(*nuevo, "Uhueco") == numero(*existente, "Uhueco")) continue;
        auto fila = orm::crear<Ficha_Res070_Hueco>();
        // Links the row to this sheet. shared_from_this needs the sheet to be already held by a
        // shared pointer, so this method cannot run on an object created on the stack.
        fila->set("ficha", Valor(shared_from_this()));
        fila->set("UhuecoExistente", numeros::redondear(numero(*existente, "Uhueco"), 3));
        fila->set("UhuecoMejorado", numeros::redondear(numero(*nuevo, "Uhueco"), 3));
        // The area comes from the base window, also when the improved one has a different area.
        fila->set("superficie", numeros::redondear(numero(*existente, "superficie"), 3));
    }
    // With every window matched, neither avisoPropio_ nor avisoProcesado is touched.
    if (noEncontrados.empty()) return;
    std::string aviso;
    if (noEncontrados.size() == 1) {
        aviso = "El hueco " + noEncontrados[0] +
                " no se ha encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el caso base y en "
                "el mejorado\n";
    } else {
        std::string nombres;
        // The separator goes before every name but the first, so the names V1, V2 and V3 become
        // "V1 ,V2 ,V3".
        for (std::size_t i = 0; i < noEncontrados.size(); ++i) nombres += (i ? " ," : "") + noEncontrados[i];
        aviso = "Los huecos " + nombres +
                " no se han encontrado en el estado reformado. Es necesario que los huecos se llamen igual en el caso base y en "
                "el mejorado\n";
    }
    // Keeps an exact copy of the text appended to avisoProcesado on the next line.
    // reiniciarCalculo searches for this copy, so the two must stay identical.
    avisoPropio_ = aviso;
    set("avisoProcesado", textoParte(get("avisoProcesado")) + aviso);
}

// Undoes what get_parametros_calculo added, both the window rows and the warning, so that the
// calculation can be run again from a clean start.
void Ficha_Res070_envolvente_renovacionHuecos::reiniciarCalculo() {
    for (const auto& fila : listaDe<Ficha_Res070_Hueco>("huecos")) fila->delete_();
    quitarAtributoPropio("huecos");
    // Only the warning the last calculation added goes; what a caller wrote stays.
    std::string avisos = textoParte(get("avisoProcesado"));
    // The search starts from the end because the warning was appended there, so an equal text
    // written earlier by a caller survives. If the warning is no longer found as it was written,
    // nothing is erased.
    if (const auto donde = avisos.rfind(avisoPropio_); !avisoPropio_.empty() && donde != std::string::npos)
        avisos.erase(donde, avisoPropio_.size());
    // Forgetting the text makes a second reset harmless: with an empty copy the erase above is
    // skipped.
    avisoPropio_.clear();
    set("avisoProcesado", avisos);
}

// Returns the rows of the last calculation in output form, or an empty list when no window
// changed.
Valor Ficha_Res070_envolvente_renovacionHuecos::get_listado_huecos() const {
    Valor lista = Valor::lista();
    for (const auto& h : listaDe<Ficha_Res070_Hueco>("huecos")) lista.comoLista()->push_back(h->get_dict_datos());
    return lista;
}

// Builds the text straight from the two projects and not from the stored rows, so it works with
// unrounded U values and shows the glass and frame data that the rows lack. It keeps three running
// sums in step with three running texts, so each printed addition ends in its own total.
std::string Ficha_Res070_envolvente_renovacionHuecos::getJustificacion() const {
    static const std::string kSub = "<sub size=6 rise=3>";
    static const std::string kM2K = "W/m<sup size=6 rise=3>2</sup>K";
    static const std::string kM2 = "m<sup size=6 rise=3>2</sup>";
    const std::string blancos(8, ' ');
    std::vector<std::string> listadoHuecos = {
        "U" + kSub + "H</sub> = (1 - fm) · U" + kSub + "v</sub> +  fm · U" + kSub + "M</sub><br/>" + "\n" + blancos +
        "<greek>S</greek>UA = <greek>S</greek>UA" + kSub + "H</sub><br/>" + "\n" + blancos + "<greek>S</greek>A =<greek>S</greek>A" +
        kSub + "H</sub> + <greek>S</greek>A" + kSub + "H</sub><br/>" + blancos + "\n" + blancos +
        "<br/><u>Listado huecos que han cambiado:</u> <br/>"};
    std::string uaExistentes = "<br/><greek>S</greek>UA" + kSub + "H_existentes</sub>=";
    std::string uaMejorados = "<br/><greek>S</greek>UA" + kSub + "H_mejoraddos</sub>=";
    std::string areas = "<br/><greek>S</greek>A" + kSub + "H</sub>=";
    // The sums are U times area before, U times area after, and the area of the base windows. They
    // add unrounded products, so a printed total may differ slightly from the sum of the rounded
    // terms shown.
    double UA_existentes = 0.0, UA_mejorados = 0.0, A_huecos = 0.0;
    bool hayTerminos = false;

    for (const Valor& vb : elementos(obj(conjunto()->get("proyecto"), "proyecto")->get("huecos"), "huecos")) {
        auto hE = obj(vb, "hueco");
        for (const Valor& vm : elementos(obj(conjunto()->get("proyectoMejorado"), "proyectoMejorado")->get("huecos"), "huecos")) {
            auto hN = obj(vm, "hueco");
            // The same test as in get_parametros_calculo, equal name and different U, but here the
            // inner loop has no break: each improved window that passes adds its own line and
            // terms.
            if (!(hN->get("nombre") == hE->get("nombre")) || numero(*hN, "Uhueco") == numero(*hE, "Uhueco")) continue;
            // The frame share is stored as a percentage and the formula needs a fraction: 25
            // becomes 0.25.
            double fmE = numero(*hE, "porcMarco") / 100.0, fmN = numero(*hN, "porcMarco") / 100.0;
            // Each line shows the glass and frame formula before and after. With a frame share of
            // 0.25, glass at 1.60 and frame at 2.00 it reads 0.75 · 1.60 + 0.25 · 2.00 = 1.70. The
            // result printed is the window's own Uhueco, not a recalculation, and the placeholders
            // are filled strictly in list order.
            listadoHuecos.push_back(rellenar(
                "{}: (1 - {}) · {}" + kM2K + " + {} · {}" + kM2K + " = {}" + kM2K + " ->  (1 - {}) · {}" + kM2K + " + {} · {}" + kM2K +
                    " = {}" + kM2K + " <br/>",
                {enMarcado(hE->get("nombre")), fijo(fmE, 2), fijo(numero(*hE, "Uvidrio"), 2), fijo(fmE, 2), fijo(numero(*hE, "Umarco"), 2),
                 fijo(numero(*hE, "Uhueco"), 2), fijo(fmN, 2), fijo(numero(*hN, "Uvidrio"), 2), fijo(fmN, 2),
                 fijo(numero(*hN, "Umarco"), 2), fijo(numero(*hN, "Uhueco"), 2)}));
            // Every term ends in a space and a plus sign. The cut made by sinMasFinal counts on
            // exactly these two characters, so a change to the ending here needs the same change
            // there.
            uaExistentes += rellenar("{}" + kM2K + " · {}" + kM2 + " +", {fijo(numero(*hE, "Uhueco"), 2), fijo(numero(*hE, "superficie"), 1)});
            uaMejorados += rellenar("{}" + kM2K + " · {}" + kM2 + " +", {fijo(numero(*hN, "Uhueco"), 2), fijo(numero(*hN, "superficie"), 1)});
            areas += rellenar("{}" + kM2 + " +", {fijo(numero(*hE, "superficie"), 1)});
            UA_existentes += numero(*hE, "Uhueco") * numero(*hE, "superficie");
            UA_mejorados += numero(*hN, "Uhueco") * numero(*hN, "superficie");
            A_huecos += numero(*hE, "superficie");
            hayTerminos = true;
        }
    }

    std::string texto;
    for (std::size_t i = 0; i < listadoHuecos.size(); ++i) texto += (i ? "\n" : "") + listadoHuecos[i];
    texto += "\n";
    // Without any changed window the running texts hold only their labels, which keep their last characters.
    auto sinMasFinal = [hayTerminos](const std::string& t) { return hayTerminos ? t.substr(0, t.size() - 2) : t; };
    texto += sinMasFinal(uaExistentes) + rellenar(" = {}W/K <br/>", {fijo(UA_existentes, 1)});
    texto += sinMasFinal(uaMejorados) + rellenar(" = {}W/K <br/>", {fijo(UA_mejorados, 1)});
    texto += sinMasFinal(areas) + rellenar(" = {}" + kM2 + " <br/>", {fijo(A_huecos, 1)});
    // Guards the divisions: without changed windows, or with a total area of zero, the two mean U
    // values are left out. As an example, 2 m² at 5.70 and 1 m² at 3.00 give 14.4 W/K, and 14.4 /
    // 3 = 4.80.
    if (A_huecos != 0.0) {
        texto += rellenar("<br/>U" + kSub + "H_existentes</sub> = {}W/K   /  {}" + kM2 + " = {}" + kM2K,
                          {fijo(UA_existentes, 1), fijo(A_huecos, 1), fijo(UA_existentes / A_huecos, 2)});
        texto += rellenar("<br/>U" + kSub + "H_mejorados</sub> = {}W/K /  {}" + kM2 + " = {}" + kM2K,
                          {fijo(UA_mejorados, 1), fijo(A_huecos, 1), fijo(UA_mejorados / A_huecos, 2)});
    }
    return texto;
}

// The list comes from the stored rows while the justification is derived from the projects at this
// moment. If the projects change after the calculation, the two can disagree until it is run
// again.
Valor Ficha_Res070_envolvente_renovacionHuecos::get_dict_datos() {
    std::string j = getJustificacion();
    return Valor::mapa({{"codigo", get("codigo")}, {"duracion", get("duracion")}, {"huecos", get_listado_huecos()}, {"justificacion", j}});
}

// =============================================================================================
// Deep renovation.

orm::Clase& Ficha_Res080_envolvente_rehabilitacionProfunda::meta() {
    // Compares two yearly amounts of final energy in kWh for the whole building, so the
    // calculation has to multiply the results by the floor area.
    static orm::Clase& c = declararFicha<Ficha_Res080_envolvente_rehabilitacionProfunda>("Ficha_Res080_envolvente_rehabilitacionProfunda",
                                                                                         Ficha::meta())
                               .campo("enFinalAntesActuacion", decimal("enFinalAntesActuacion (kWh)"))
                               .campo("enFinalDespuesActuacion", decimal("enFinalDespuesActuacion (kWh)"));
    return c;
}
orm::Clase& Ficha_Ter080_envolvente_rehabilitacionProfunda::meta() {
    static orm::Clase& c = declararFicha<Ficha_Ter080_envolvente_rehabilitacionProfunda>(
        "Ficha_Ter080_envolvente_rehabilitacionProfunda", Ficha_Res080_envolvente_rehabilitacionProfunda::meta());
    return c;
}

// Turns final energy per unit of area into totals before and after. The base results hang from the
// project and the improved results from the set itself, which the two helper lambdas keep apart.
void Ficha_Res080_envolvente_rehabilitacionProfunda::get_parametros_calculo() {
    auto proyecto = [this] { return obj(conjunto()->get("proyecto"), "proyecto"); };
    auto resultadosBase = [&] { return obj(proyecto()->get("resultados"), "resultados"); };
    auto resultadosMejora = [this] { return obj(conjunto()->get("resultados"), "resultados"); };
    // One area, that of the base project, scales both situations, so the difference between them
    // reflects energy and not a change of size.
    double S = numero(*proyecto(), "superficie");
    set("enFinalAntesActuacion", numeros::redondear(numero(*resultadosBase(), "enFinal") * S, 1));
    double despues = numero(*resultadosMejora(), "enFinal") * S;
    set("enFinalDespuesActuacion", despues);
    // Measures how much more contributed electricity the base case had than the improved one. Only
    // a loss is added to the later consumption; a gain leaves it as it is. With 100 m², 40 kWh/m²
    // afterwards and contributions falling from 10 to 4, the result is 4000 + 600 = 4600 kWh.
    double diferencia = (numero(*resultadosBase(), "enFinalContrib_Electricidad") -
                         numero(*resultadosMejora(), "enFinalContrib_Electricidad")) *
                        S;
    if (diferencia > 0.0) despues += diferencia;
    set("enFinalDespuesActuacion", numeros::redondear(despues, 1));
}

// The energy figures are the stored ones, while the long justification is assembled anew on each
// call and reads both sets of results again.
Valor Ficha_Res080_envolvente_rehabilitacionProfunda::get_dict_datos() {
    std::string j = justificacion();
    return Valor::mapa({{"codigo", get("codigo")},
                        {"enFinalAntesActuacion", get("enFinalAntesActuacion")},
                        {"enFinalDespuesActuacion", get("enFinalDespuesActuacion")},
                        {"duracion", get("duracion")},
                        {"justificacion", j}});
}

namespace {
constexpr const char* kSangria = "<br/>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;- ";

// Prints one block for each equipment entry, addressed by position: 1 is the name, 2 the fuel, 3
// the type and 4 to 6 the seasonal performances. An empty list gives an empty text.
std::string equipos(const Valor& lista) {
    std::string t;
    for (const Valor& v : elementos(lista, "equipos")) {
        auto e = elementos(v, "equipo");
        // Checked before any indexing, since position 6 is the highest one read below.
        if (e.size() < 7) throw orm::ErrorIndice("La entrada de equipo tiene menos de siete elementos");
        t += "<br/>· Nombre: " + enMarcado(e[1]);
        t += std::string(kSangria) + "Tipo: " + enMarcado(e[3]);
        t += std::string(kSangria) + "Combustible: " + enMarcado(e[2]);
        const char* servicios[] = {"ACS", "Calefaccion", "Refrigeracion"};
        for (int i = 0; i < 3; ++i) {
            const Valor& r = e[4 + i];
            // Only a null or an empty text counts as no value for that service. A numeric zero is
            // still printed as a performance of 0.
            if (r.esNada() || (r.esTexto() && r.comoTexto().empty())) continue;
            t += std::string(kSangria) + "Rendimiento estacional " + servicios[i] + ": " + enMarcado(r) + "%";
        }
    }
    return t;
}

std::string elementosEnvolvente(const Valor& lista, bool opacos) {
    // With nothing to list, the heading is left out too, so the caller can append the result
    // without a check.
    if (lista.esNada() || elementos(lista, "elementos").empty()) return {};
    std::string t = opacos ? "<br/><u>CERRAMIENTOS MODIFICADOS PRESENTES EN LA SITUACIÓN DE PARTIDA Y MEJORADA</u><br/>"
                           : "<br/><br/><u>HUECOS MODIFICADOS PRESENTES EN LA SITUACIÓN DE PARTIDA Y MEJORADA</u><br/>";
    for (const Valor& v : elementos(lista, "elementos")) {
        if (!v.esMapa()) throw orm::ErrorTipo("Un elemento de la envolvente no es un diccionario");
        const orm::Tabla& m = *v.comoMapa();
        std::string nombre = enMarcado(m.at("nombre")), superficie = enMarcado(m.at("Superficie"));
        const Valor& base = m.at("U_base");
        const Valor& mejora = m.at("U_mejora");
        // A null U tells what happened to the element: no base value means it is new, no improved
        // value means it was removed, and both present means it was changed. The base is tested
        // first, so an entry with both null is shown as new.
        if (base.esNada())
            t += rellenar(opacos ? "<br/> {}: {} m²,&nbsp; nuevo cerramiento -> U mejora {} W/m²K"
                                 : "<br/> {}: {} m²,&nbsp;  nuevo hueco -> U mejora {} W/m²K",
                          {nombre, superficie, enMarcado(mejora)});
        else if (mejora.esNada())
            t += rellenar(opacos ? "<br/> {}: {} m²,&nbsp;  U base {} W/m²K  -> elemento eliminado en el caso mejorado"
                                 : "<br/> {}: {} m²,&nbsp;  U base {} W/m²K -> elemento eliminado en el caso mejorado",
                          {nombre, superficie, enMarcado(base)});
        else
            t += rellenar(opacos ? "<br/> {}: {} m², &nbsp; U base {} W/m²K -> U mejora {} W/m²K"
                                 : "<br/> {}: {} m²,&nbsp;  U base {} W/m²K -> U mejora {} W/m²K",
                          {nombre, superficie, enMarcado(base), enMarcado(mejora)});
    }
    return t;
}

// Lists the final energy by fuel and service, scaled from a value per unit of area to the whole
// building. The caller passes the area so that both situations can use the same one.
std::string consumos(const orm::Objeto& resultados, double superficie) {
    // The left text is part of an attribute name and the right one is the printed label. A new
    // pair needs results with matching attributes for every fuel in the dictionary.
    static const std::pair<const char*, const char*> servicios[] = {
        {"ACS", "ACS"},
        {"Cal", "CALEFACCIÓN"},
        {"Ref", "REFRIGERACIÓN"},
        {"Contrib", "CONTRIBUCIONES ENERGÉTICAS"},
        {"Ilum", "ILUMINACIÓN"},
        {"Ventiladores", "VENTILADORES"},
        {"Bombas", "BOMBEO"},
        {"TorresRef", "TORRES DE REFRIGERACIÓN"},
    };
    std::string t;
    Valor dicc = resultados.get("diccNombresCombustibles");
    if (!dicc.esMapa()) throw orm::ErrorTipo("diccNombresCombustibles no es un diccionario");
    for (const auto& [clave, valor] : *dicc.comoMapa()) {
        std::string comb = textoParte(valor);
        for (const auto& [grupo, rotulo] : servicios) {
            // The attribute name is put together from group and fuel, for example
            // "enFinalContrib_Electricidad". With 12.4 kWh/m² and 100 m² the line shows 1240 kWh.
            double v = numero(resultados, std::string("enFinal") + grupo + "_" + comb);
            // Drops only exact zeros, so negative amounts are still listed.
            if (v == 0.0) continue;
            t += rellenar("<br/>{}: Consumo de energía final de {} kWh de {}", {rotulo, fijo(v * superficie, 0), escapar(comb)});
        }
    }
    // The total is read from enFinal and is not the sum of the lines above, so it is printed even
    // when there are none.
    return t + rellenar("<br/>TOTAL CONSUMOS: {} kWh", {fijo(numero(resultados, "enFinal") * superficie, 0)});
}
}  // namespace

// Assembles the whole text in reading order: changed equipment before and after, changed envelope
// elements, then the consumption of both situations. It stores nothing.
std::string Ficha_Res080_envolvente_rehabilitacionProfunda::justificacion() const {
    // The base area is used for both consumption lists below, as in get_parametros_calculo, so the
    // totals are comparable.
    double superficie = numero(*obj(conjunto()->get("proyecto"), "proyecto"), "superficie");
    auto resultadoAntes = obj(obj(conjunto()->get("proyecto"), "proyecto")->get("resultados"), "resultados");
    auto resultadoDespues = obj(conjunto()->get("resultados"), "resultados");
    auto [equiposCB, equiposCM] = par(conjunto()->llamar("get_cambios_equipos_ACS_Cal"), "get_cambios_equipos_ACS_Cal");

    std::string t = "<br/><font size='12'><strong>EQUIPOS QUE HAN CAMBIADO PRESENTES EN LA SITUACION DE PARTIDA<br/></strong></font>";
    t += equipos(equiposCB);
    t += "<br/><br/><font size='12'><strong>EQUIPOS QUE HAN CAMBIADO PRESENTES EN LA REHABILITACION<br/></strong></font>";
    t += equipos(equiposCM);
    // Gives two lists, opaque elements first and windows second. The flag passed to
    // elementosEnvolvente below must follow that order, as it selects the heading and wording.
    auto [cerramientos, huecos] =
        par(conjunto()->get("get_datos_envolvente_rehabilitados_res080"), "get_datos_envolvente_rehabilitados_res080");
    t += "<br/><br/><font size='12'><strong>ELEMENTOS DE LA ENVOLVENTE MODIFICADOS EN LA REHABILITACIÓN<br/></strong></font>";
    t += elementosEnvolvente(cerramientos, true);
    t += elementosEnvolvente(huecos, false);
    t += "<br/><br/><br/><font size='14'><strong>CONSUMOS DE ENERGÍA FINAL DESGLOSADOS POR SERVICIO Y COMBUSTIBLE<br/></strong></font><br/>";
    t += kPartida;
    t += consumos(*resultadoAntes, superficie);
    t += kTras;
    t += consumos(*resultadoDespues, superficie);
    return t;
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
