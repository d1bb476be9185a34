// Sending a saving certificate: the upload documents and the server replies.

#include "Tarvo/librerias/puenteAnfitrion/caes/interno.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

namespace {

Valor aValor(const rapidjson::Value& v) { return orm::valorDeJson(v); }

// The document is asked for by operation name, so one helper serves the owner, the intermediary
// and both representatives, whatever their model class.
Valor documentoDe(const orm::RefObjeto& o) { return o->llamar("get_dict_datos"); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sending.

Valor perfilPorDefecto() {
    // The variable is read at each call, and one that is set but empty counts as unset, so the
    // built-in contact address is used in both cases.
    const char* email = std::getenv("TARVO_CAES_EMAIL_CONTACTO");
    return Valor::mapa({{"username", "usuarioConsulta"},
                        {"first_name", "Usuario"},
                        {"last_name", "Consulta"},
                        {"id", 47309},
                        {"email", email && *email ? email : "contacto@tarvo.es"}});
}

namespace {
// The key "ficha" is present only when the failure belongs to one sheet; failures of the whole
// action, such as an empty sheet list, come without it.
Valor fallo(const std::string& motivo, const Ficha* ficha = nullptr) {
    Valor r = Valor::mapa({{"error", motivo}});
    if (ficha) r.comoMapa()->poner("ficha", ficha->get("codigo"));
    return r;
}

// The nine form fields of one sheet's upload and, under "file", the report's path when one goes.
Envio camposEnvio(const Actuacion& a, Ficha& f, const Valor& perfil, const Valor& documentoActuacion,
                           const OpcionesEnvio& op) {
    // The four parties start as the text "{}", so the form has the same fields whether or not the
    // saving is accepted; only an accepted one overwrites them below.
    enlace::Campos campos = {{"propietarioAhorro", "{}"},
                             {"representantePropietarioAhorro", "{}"},
                             {"intermediario", "{}"},
                             {"representanteIntermediario", "{}"}};
    campos["profile"] = json(perfil);
    campos["proyecto"] = json(documentoActuacion);
    campos["ficha"] = json(f.get_dict_datos());
    if (op.aceptado) {
        auto proyecto = proyectoDe(a);
        // An accepted saving cannot go out without an owner. The exception leaves this function,
        // and conexionServidorCaes turns it into a failure map that names the sheet.
        if (!proyecto->tieneAtributo("propietarioAhorro") || !proyecto->get("propietarioAhorro").esObjeto())
            throw orm::ErrorAtributo("El proyecto no tiene propietario del ahorro");
        auto propietario = proyecto->get("propietarioAhorro").comoObjeto();
        campos["propietarioAhorro"] = json(documentoDe(propietario));
        // A representative is optional: when it is missing or is not an object, the field keeps
        // its "{}" and nothing is thrown.
        if (propietario->tieneAtributo("representante") && propietario->get("representante").esObjeto())
            campos["representantePropietarioAhorro"] = json(documentoDe(propietario->get("representante").comoObjeto()));
        if (a.existeIntermediario()) {
            auto intermediario = obj(obj(proyecto->get("proyecto"), "proyecto")->get("datosIntermediario"), "datosIntermediario");
            campos["intermediario"] = json(documentoDe(intermediario));
            if (intermediario->tieneAtributo("representante") && intermediario->get("representante").esObjeto())
                campos["representanteIntermediario"] = json(documentoDe(intermediario->get("representante").comoObjeto()));
        }
    }
    campos["aceptado"] = op.aceptado ? "True" : "False";
    campos["versionComplemento"] = op.versionComplemento.value_or("");
    // This is the report's path, not a form field. It is kept in the map so that a different
    // report makes the upload differ from the accepted one; the sender removes it before posting.
    if (op.rutaInforme) campos["file"] = *op.rutaInforme;
    return campos;
}

bool esCifra(const Valor& v) { return v.esEntero() || v.esDecimal(); }
}  // namespace

// Builds what would be sent for one sheet without posting it. It picks the profile as
// conexionServidorCaes does, so for the same options the result can be compared with
// aceptadaCon(). Here exceptions reach the caller.
Envio Actuacion::envioDe(Ficha& f, const OpcionesEnvio& op) const {
    return camposEnvio(*this, f, verdadero(op.profile) ? op.profile : perfilPorDefecto(), get_dict_datos(), op);
}

// Posts the sheets one by one and stops at the first failure. Sheets accepted before that keep
// their record, so a repeated call with the same data skips them and resumes at the one that
// failed.
Valor Actuacion::conexionServidorCaes(const OpcionesEnvio& op) {
    Valor documentoActuacion;
    try {
        documentoActuacion = get_dict_datos();
    } catch (const std::exception& e) {
        return fallo(std::string("No se puede preparar el documento de la actuación: ") + e.what());
    }
    Valor perfil = verdadero(op.profile) ? op.profile : perfilPorDefecto();
    auto lista = fichas();
    if (lista.empty()) return fallo("No hay ficha estandard para esta actuación");

    // Stays an empty map when every sheet is skipped, which callers must tell apart from a map
    // with "error".
    Valor ultima = Valor::mapa();
    for (const auto& f : lista) {
        // Accepted, but with no record of what was sent: there is nothing to compare with, so the
        // sheet is not posted again.
        if (f->aceptadaPorServidor() && !f->conRegistroDeEnvio()) continue;
        Envio enviado;
        try {
            enviado = camposEnvio(*this, *f, perfil, documentoActuacion, op);
        } catch (const std::exception& e) {
            return fallo(std::string("No se puede preparar la ficha: ") + e.what(), f.get());
        }
        // An accepted sheet is skipped only if every field matches. If it was accepted with
        // versionComplemento "1" and now carries "2", the maps differ and it is posted again.
        if (f->aceptadaPorServidor() && f->aceptadaCon() == enviado) continue;
        // A copy, because `enviado` must keep "file" for the record stored after acceptance.
        enlace::Campos campos = enviado;
        campos.erase("file");
        Valor respuesta = aValor(enlace::postCreacionActuacionCae(campos, op.token, op.rutaInforme));
        std::string motivo;
        Valor porQue;  // for the user: the client's account of a post that failed, or the server's refusal
        bool avisado = false;  // the client has shown its account in its own box
        if (!respuesta.esMapa()) {
            motivo = "la respuesta no es un diccionario";
        } else if (const Valor* e = respuesta.comoMapa()->buscar("error")) {
            motivo = textoParte(*e);
            // Only the client's own failure map carries "motivo", and its box has already been
            // shown; a refusal by the server has "error" alone, so the text is composed here and
            // "avisado" stays unset.
            const Valor* delCliente = respuesta.comoMapa()->buscar("motivo");
            porQue = delCliente ? *delCliente : Valor("El servidor CAE ha rechazado la ficha: " + motivo);
            avisado = delCliente != nullptr;
        } else {
            const Valor* precio = respuesta.comoMapa()->buscar("precioCAEkWh");
            const Valor* ahorro = respuesta.comoMapa()->buscar("ahorroEnergetico");
            // A reply without "error" is not yet a success: both figures must be numbers, so a
            // price sent as the text "0.15" is refused.
            if (!precio || !ahorro || !esCifra(*precio) || !esCifra(*ahorro))
                motivo = "la respuesta no trae precioCAEkWh y ahorroEnergetico numéricos";
        }
        if (!motivo.empty()) {
            std::cout << "Error en la respuesta del servidor: " << motivo << "\n" << std::flush;
            f->set("preciokWh", 0);
            f->set("ahorroEnergetico", "-");
            Valor r = fallo(motivo, f.get());
            if (!porQue.esNada()) r.comoMapa()->poner("motivo", porQue);
            if (avisado) r.comoMapa()->poner("avisado", true);
            return r;
        }
        const orm::Tabla& r = *respuesta.comoMapa();
        f->set("preciokWh", r.at("precioCAEkWh"));
        f->set("ahorroEnergetico", r.at("ahorroEnergetico"));
        const Valor* id = r.buscar("id");
        // Without a numeric id, true is stored, so that aceptadaPorServidor() still sees the sheet
        // as accepted.
        f->set("idEnServidor", id && esCifra(*id) ? *id : Valor(true));
        // `enviado` is moved from here, so it must not be read afterwards in this pass.
        f->anotarAceptada(std::move(enviado));
        ultima = respuesta;
    }
    return ultima;
}

// Each meta() declares its class on its first call, so this makes all the models known before any
// is used. Documento::meta() already brings in Ficha and Actuacion through the foreign keys; their
// later calls just return the existing class.
void declararModelos() {
    Documento::meta();
    Ficha::meta();
    Ficha_Res010_envolvente_reformaMas25::meta();
    Ficha_Res011_envolvente_reformaMas25::meta();
    Ficha_Ter010_envolvente_reformaMas25::meta();
    Ficha_Ter011_envolvente_reformaMas25::meta();
    Ficha_Res020_envolvente_reformaMenos25::meta();
    Ficha_Res021_envolvente_reformaMenos25::meta();
    Ficha_Ter020_envolvente_reformaMenos25::meta();
    Ficha_Ter021_envolvente_reformaMenos25::meta();
    Ficha_Res030_instalacion_solarTermica::meta();
    Ficha_Res060_instalacion_bombaDeCalor::meta();
    Ficha_Ter100_instalacion_bombaDeCalor::meta();
    Ficha_Res070_envolvente_renovacionHuecos::meta();
    Ficha_Res071_envolvente_renovacionHuecos::meta();
    Ficha_Ter060_envolvente_renovacionHuecos::meta();
    Ficha_Ter061_envolvente_renovacionHuecos::meta();
    Ficha_Res070_Hueco::meta();
    Ficha_Res080_envolvente_rehabilitacionProfunda::meta();
    Ficha_Ter080_envolvente_rehabilitacionProfunda::meta();
    Ficha_Ter030_instalacion_luminariasLED::meta();
    PropietarioAhorro::meta();
    Intermediario::meta();
    RepresentanteAhorro::meta();
    RepresentanteAhorroIntermediario::meta();
    Actuacion::meta();
}

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
