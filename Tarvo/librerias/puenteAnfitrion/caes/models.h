// Energy-savings certificates (CAE): the standard sheets RES010 … TER100 with their parameters, documents
// and justification texts; the action that stands for one improvement set of the host project, the
// parties of the saving, the choice of sheets and the sending of each sheet to the CAE server.
//
// Every class here is a model class of the object model (fields and relations by name, its own register
// `objects`, validators in the class table). Host values are read afresh through `actuacion.conjunto` at
// every use, by name, so any host object that answers the names serves.
//
//   namespace caes = Tarvo::librerias::puenteAnfitrion::caes::models;
//   auto a = caes::Actuacion::crear();
//   a->set("conjunto", conjunto);                   // the host set gets the back link `actuacion`
//   a->calculo();                                   // chooses, creates and computes the sheets
//   orm::Valor r = a->conexionServidorCaes({.aceptado = true, .rutaInforme = "/ruta/informe.pdf"});
//   if (r.comoMapa()->contiene("error")) …         // which sheet ("ficha") failed and why ("error")
//
// A sheet is built in two steps, so that each class's own documents are made: the object is created and
// registered, then its code, title and lifetime are set and its getDocumentacion() runs. crear() does both.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Tarvo/librerias/ormLigero/models.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

namespace orm = Tarvo::librerias::ormLigero::models;

inline constexpr const char* kModulo = "Tarvo.librerias.puenteAnfitrion.caes.models";

// One row of the sheet catalogue: class name, code, title and lifetime in years.
struct EntradaCatalogo {
    const char* clase;
    const char* codigo;
    const char* nombre;
    double duracion;
};
const std::vector<EntradaCatalogo>& catalogo();

class Actuacion;

// What one upload of a sheet carries: the nine form fields by name and, under "file", the report's path when
// a report goes with it.
using Envio = std::map<std::string, std::string>;

// ---------------------------------------------------------------------------------------------
// Documents required by a sheet.

class Documento : public orm::Model {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Documento> crear();
};

// ---------------------------------------------------------------------------------------------
// Sheet base: name, code, action, price, investment, saving, lifetime, version, weighting factor,
// processing warnings and the server id once the server has accepted it; computed G and ahorroEconomico.

class Ficha : public orm::Model {
public:
    static orm::Clase& meta();

    // Second construction step: code, title and lifetime of the object's own class, then its documents.
    void iniciarFicha();

    // The seven standard documents (each call adds seven more).
    virtual void getDocumentacion();
    // Computes the sheet's parameters from the host set of its action (nothing in the base class).
    virtual void get_parametros_calculo() {}
    // Forgets what an earlier calculation added rather than set (window rows, warnings), before computing again.
    virtual void reiniciarCalculo() {}
    // The sheet document sent as the form field "ficha" (a map).
    virtual orm::Valor get_dict_datos();

    // The degree-hour coefficient of the climate zone of the building (an integer).
    orm::Valor G() const;
    // ahorroEnergetico times preciokWh ("" for the "-" of a refused sheet).
    orm::Valor ahorroEconomico() const;
    // True once the CAE server has accepted the sheet.
    bool aceptadaPorServidor() const;
    // The server has accepted the sheet sent with `enviado`.
    void anotarAceptada(Envio enviado) { aceptadaCon_ = std::move(enviado); }
    bool conRegistroDeEnvio() const { return aceptadaCon_.has_value(); }
    // What was sent when the server accepted the sheet, when known.
    const std::optional<Envio>& aceptadaCon() const { return aceptadaCon_; }
    // After a new calculation of a sheet the server accepted through this process: when the action's or the
    // sheet's document is no longer what was sent, the server's answer (id, price, saving) is forgotten, so
    // the sheet is sent again.
    void olvidarAceptacionSiCambio(const Actuacion& a);

protected:
    // actuacion.conjunto, read now; the reading error when either is missing.
    orm::RefObjeto conjunto() const;

private:
    std::optional<Envio> aceptadaCon_;  // what was sent when the server accepted the sheet
};

template <class T>
std::shared_ptr<T> crearFicha() {
    auto f = orm::crear<T>();
    f->iniciarFicha();
    return f;
}

// ---------------------------------------------------------------------------------------------
// Envelope renovation over 25 %: K before and after, envelope area.

class Ficha_Res010_envolvente_reformaMas25 : public Ficha {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res010_envolvente_reformaMas25> crear() { return crearFicha<Ficha_Res010_envolvente_reformaMas25>(); }
    void get_parametros_calculo() override;
    orm::Valor get_dict_datos() override;
};
class Ficha_Res011_envolvente_reformaMas25 : public Ficha_Res010_envolvente_reformaMas25 {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res011_envolvente_reformaMas25> crear() { return crearFicha<Ficha_Res011_envolvente_reformaMas25>(); }
};
class Ficha_Ter010_envolvente_reformaMas25 : public Ficha_Res010_envolvente_reformaMas25 {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter010_envolvente_reformaMas25> crear() { return crearFicha<Ficha_Ter010_envolvente_reformaMas25>(); }
};
class Ficha_Ter011_envolvente_reformaMas25 : public Ficha_Ter010_envolvente_reformaMas25 {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter011_envolvente_reformaMas25> crear() { return crearFicha<Ficha_Ter011_envolvente_reformaMas25>(); }
};

// ---------------------------------------------------------------------------------------------
// Opaque envelope renovation up to 25 %: U before and after, envelope area.

class Ficha_Res020_envolvente_reformaMenos25 : public Ficha {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res020_envolvente_reformaMenos25> crear() { return crearFicha<Ficha_Res020_envolvente_reformaMenos25>(); }
    void get_parametros_calculo() override;
    orm::Valor get_dict_datos() override;
};
class Ficha_Res021_envolvente_reformaMenos25 : public Ficha_Res020_envolvente_reformaMenos25 {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res021_envolvente_reformaMenos25> crear() { return crearFicha<Ficha_Res021_envolvente_reformaMenos25>(); }
};
class Ficha_Ter020_envolvente_reformaMenos25 : public Ficha_Res020_envolvente_reformaMenos25 {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter020_envolvente_reformaMenos25> crear() { return crearFicha<Ficha_Ter020_envolvente_reformaMenos25>(); }
};
class Ficha_Ter021_envolvente_reformaMenos25 : public Ficha_Ter020_envolvente_reformaMenos25 {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter021_envolvente_reformaMenos25> crear() { return crearFicha<Ficha_Ter021_envolvente_reformaMenos25>(); }
};

// ---------------------------------------------------------------------------------------------
// Solar thermal hot water: annual solar energy before and after.

class Ficha_Res030_instalacion_solarTermica : public Ficha {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res030_instalacion_solarTermica> crear() { return crearFicha<Ficha_Res030_instalacion_solarTermica>(); }
    void get_parametros_calculo() override;
    orm::Valor get_dict_datos() override;
};

// ---------------------------------------------------------------------------------------------
// Boiler replaced by heat pump: demands, heated area, area-weighted seasonal COP; two more documents.

class Ficha_Res060_instalacion_bombaDeCalor : public Ficha {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res060_instalacion_bombaDeCalor> crear() { return crearFicha<Ficha_Res060_instalacion_bombaDeCalor>(); }
    void getDocumentacion() override;
    void get_parametros_calculo() override;
    orm::Valor get_dict_datos() override;
};
class Ficha_Ter100_instalacion_bombaDeCalor : public Ficha_Res060_instalacion_bombaDeCalor {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter100_instalacion_bombaDeCalor> crear() { return crearFicha<Ficha_Ter100_instalacion_bombaDeCalor>(); }
};

// ---------------------------------------------------------------------------------------------
// Window renewal: one row per window whose U changed, a warning for windows that cannot be paired.

class Ficha_Res070_envolvente_renovacionHuecos : public Ficha {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res070_envolvente_renovacionHuecos> crear() {
        return crearFicha<Ficha_Res070_envolvente_renovacionHuecos>();
    }
    void get_parametros_calculo() override;
    void reiniciarCalculo() override;
    orm::Valor get_dict_datos() override;
    std::string getJustificacion() const;
    orm::Valor get_listado_huecos() const;    // a list of row documents

private:
    std::string avisoPropio_;  // the warning the last calculation appended to avisoProcesado
};
class Ficha_Res071_envolvente_renovacionHuecos : public Ficha_Res070_envolvente_renovacionHuecos {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res071_envolvente_renovacionHuecos> crear() {
        return crearFicha<Ficha_Res071_envolvente_renovacionHuecos>();
    }
};
class Ficha_Ter060_envolvente_renovacionHuecos : public Ficha_Res070_envolvente_renovacionHuecos {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter060_envolvente_renovacionHuecos> crear() {
        return crearFicha<Ficha_Ter060_envolvente_renovacionHuecos>();
    }
};
class Ficha_Ter061_envolvente_renovacionHuecos : public Ficha_Ter060_envolvente_renovacionHuecos {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter061_envolvente_renovacionHuecos> crear() {
        return crearFicha<Ficha_Ter061_envolvente_renovacionHuecos>();
    }
};

// One changed window of a window-renewal sheet.
class Ficha_Res070_Hueco : public orm::Model {
public:
    static orm::Clase& meta();
    orm::Valor get_dict_datos() const;
};

// ---------------------------------------------------------------------------------------------
// Deep renovation: final energy before and after.

class Ficha_Res080_envolvente_rehabilitacionProfunda : public Ficha {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Res080_envolvente_rehabilitacionProfunda> crear() {
        return crearFicha<Ficha_Res080_envolvente_rehabilitacionProfunda>();
    }
    void get_parametros_calculo() override;
    orm::Valor get_dict_datos() override;
    std::string justificacion() const;
};
class Ficha_Ter080_envolvente_rehabilitacionProfunda : public Ficha_Res080_envolvente_rehabilitacionProfunda {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter080_envolvente_rehabilitacionProfunda> crear() {
        return crearFicha<Ficha_Ter080_envolvente_rehabilitacionProfunda>();
    }
};

// ---------------------------------------------------------------------------------------------
// LED lighting: installed power before and after, hours of use by activity.

class Ficha_Ter030_instalacion_luminariasLED : public Ficha {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Ficha_Ter030_instalacion_luminariasLED> crear() { return crearFicha<Ficha_Ter030_instalacion_luminariasLED>(); }
    void get_parametros_calculo() override;
    orm::Valor get_dict_datos() override;
    // Hours of use of the current activity; ErrorClave naming an activity that is not in the table.
    int tiempo_utilizacion() const;
};

// ---------------------------------------------------------------------------------------------
// Parties of the saving.

class PropietarioAhorro : public orm::Model {
public:
    static orm::Clase& meta();
    static std::shared_ptr<PropietarioAhorro> crear() { return orm::crear<PropietarioAhorro>(); }
    std::vector<std::string> validador_nif();
    std::string direccionCompleta() const;
    virtual orm::Valor get_dict_datos() const;
};

class Intermediario : public PropietarioAhorro {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Intermediario> crear() { return orm::crear<Intermediario>(); }
    orm::Valor get_dict_datos() const override;
};

class RepresentanteAhorro : public orm::Model {
public:
    static orm::Clase& meta();
    static std::shared_ptr<RepresentanteAhorro> crear() { return orm::crear<RepresentanteAhorro>(); }
    std::vector<std::string> validador_nif();
    std::string nombreCompleto() const;
    orm::Valor get_dict_datos() const;
};

class RepresentanteAhorroIntermediario : public RepresentanteAhorro {
public:
    static orm::Clase& meta();
    static std::shared_ptr<RepresentanteAhorroIntermediario> crear() { return orm::crear<RepresentanteAhorroIntermediario>(); }
};

// ---------------------------------------------------------------------------------------------
// The action of one host improvement set.

struct OpcionesEnvio {
    orm::Valor profile;                          // a map; no value or an empty map: the default profile
    std::optional<std::string> token;            // none: the client asks for one
    bool aceptado = false;                       // the parties' documents go too
    std::optional<std::string> rutaInforme;      // the report file, sent with every sheet
    std::optional<std::string> versionComplemento;
};

class Actuacion : public orm::Model {
public:
    static orm::Clase& meta();
    static std::shared_ptr<Actuacion> crear() { return orm::crear<Actuacion>(); }

    bool existeIntermediario() const;
    orm::Valor ahorroEnergetico() const;
    orm::Valor ahorroEconomico() const;
    // The building document (sixteen entries).
    orm::Valor get_dict_datos() const;

    // Chooses the sheets for the set and computes them. A class the action already holds is not created
    // again: its sheet is computed afresh; one the server accepted stays accepted while its documents are
    // those that were sent (one accepted with no record of what was sent stays as it was). A sheet of a class
    // no longer chosen is removed with its rows and documents, unless the server has accepted it.
    void calculo();
    void calculoResidencial();
    void calculoTerciario();

    // What an upload of `f` with `opciones` carries now (the action's and the sheet's documents built afresh).
    // Throws what building a document throws.
    Envio envioDe(Ficha& f, const OpcionesEnvio& opciones) const;

    // Sends every sheet not accepted with what it would carry now, one upload each, in order; stops at the first sheet that cannot be
    // documented or that the server refuses. Answers the last reply, or {"error": why, "ficha": code} (with
    // "motivo" for the user: the client's account of a post that failed, which step, where and why, or the
    // server's refusal in its own words), or {"error": "No hay
    // ficha estandard para esta actuación"} for an action without sheets. Sheets the server has accepted
    // are not sent again while the upload would carry what they were accepted with (form fields and report):
    // with every such sheet accepted, nothing is sent and the answer is an empty map. A failure
    // that the CAE client has already shown in its "Error" box carries "avisado": true.
    orm::Valor conexionServidorCaes(const OpcionesEnvio& opciones = {});

    // The sheets, in attachment order (empty before the first one).
    std::vector<std::shared_ptr<Ficha>> fichas() const;
};

// The profile sent when the caller gives none.
orm::Valor perfilPorDefecto();

// Touches every class of the module, so the registry knows them.
void declararModelos();

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
