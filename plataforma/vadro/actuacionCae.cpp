#include "plataforma/vadro/actuacionCae.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Tarvo/librerias/documentoJson.h"
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/lecturaJson.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/enlaceRemoto.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/models.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/puenteAnfitrion/models.h"
#include "plataforma/vadro/accionesAnfitrion.h"
#include "plataforma/vadro/actuacionesCae.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/proyectoPuente.h"

namespace vadro::actuacionCae {
namespace {

namespace orm = Tarvo::librerias::ormLigero::models;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
namespace caes = Tarvo::librerias::puenteAnfitrion::caes::models;
namespace enlace = Tarvo::librerias::puenteAnfitrion::caes::enlaceRemoto;
using Tarvo::rotulosIdioma::_;
using Tarvo::rotulosIdioma::rotuloAnfitrion;

// A label of the window in the interface's language, as the UTF-8 the page is built from.
std::string rotulo(const char* texto) { return Tarvo::rotulosIdioma::texto(rotuloAnfitrion(texto)); }

// Why the action cannot be sent with the present settings, or nothing when it can. Only whether the
// credentials are there is said, never what they are.
std::optional<std::string> faltaParaEnviar() {
    try {
        const enlace::Ajustes aj = enlace::leerAjustes();
        if (aj.client_id.empty() || aj.client_secret.empty() || aj.passwordUsuarioConsulta.empty())
            return rotulo("Para enviar la actuación hay que configurar el servidor CAE: las variables TARVO_CAES_* o el "
                          "archivo de ajustes (client_id, client_secret y passwordUsuarioConsulta).");
    } catch (const std::exception& e) {
        return rotulo("No se pueden leer los ajustes del servidor CAE: ") + e.what();
    }
    return std::nullopt;
}

// A value as the sheet's figures show it.
std::string texto(const orm::Valor& v) { return v.esTexto() ? v.comoTexto() : orm::textoDe(v); }

// A plain text as HTML: mark-up characters escaped, line breaks as breaks.
std::string html(const std::string& t) {
    std::string s;
    for (char c : t) {
        if (c == '<') s += "&lt;";
        else if (c == '>') s += "&gt;";
        else if (c == '&') s += "&amp;";
        else if (c == '"') s += "&quot;";
        else if (c == '\n') s += "<br>";
        else s += c;
    }
    return s;
}

// The justification as the HTML window renders it: its mark-up is the sheet's own (breaks, bold, sizes,
// underlines, subscripts); the Greek letters it marks for the report are written as such.
std::string justificacionVisible(std::string t) {
    const std::string griega = "<greek>S</greek>";
    for (std::size_t i; (i = t.find(griega)) != std::string::npos;) t.replace(i, griega.size(), "Σ");
    return t;
}

// One sheet: code and title, its figures, its justification and its warnings; once the server has accepted
// it, the saving and price it answered.
std::string paginaFicha(caes::Ficha& f) {
    std::string s = "<p><b>" + html(f.getTexto("codigo") + " – " + f.getTexto("nombre")) + "</b><br>";
    orm::Valor documento = f.get_dict_datos();
    std::string justificacion;
    for (const auto& [clave, valor] : *documento.comoMapa()) {
        if (clave == "codigo") continue;
        if (clave == "justificacion") justificacion = texto(valor);
        else s += html(clave + ": " + texto(valor)) + "<br>";
    }
    if (f.aceptadaPorServidor())
        for (const char* campo : {"ahorroEnergetico", "preciokWh"}) s += html(std::string(campo) + ": " + texto(f.get(campo))) + "<br>";
    s += "</p><p>" + html(rotulo("Justificación:")) + "<br>" + justificacionVisible(justificacion) + "</p>";
    if (std::string avisos = f.getTexto("avisoProcesado"); !avisos.empty())
        s += "<p>" + html(rotulo("Avisos:")) + "<br>" + html(avisos) + "</p>";
    return s + "<hr>";
}

std::string paginaFichas(const caes::Actuacion& a) {
    std::string s;
    for (const auto& f : a.fichas()) s += paginaFicha(*f);
    return s.empty() ? html("No hay ficha estandard para esta actuación") : s;
}

// A failed sending as the user reads it, and whether the CAE client has shown it already in its own box.
struct Fallo {
    std::string texto;
    bool avisado = false;
};

// A failed sending: which sheet, and why (the client's account of the step that failed, which already names
// the sheet, or the server's refusal); nothing when `r` is no failure.
std::optional<Fallo> textoFallo(const orm::Valor& r) {
    if (!r.esMapa()) return std::nullopt;
    const orm::Tabla& m = *r.comoMapa();
    const orm::Valor* e = m.buscar("error");
    if (!e) return std::nullopt;
    const orm::Valor* motivo = m.buscar("motivo");
    std::string s = texto(motivo ? *motivo : *e);
    if (const orm::Valor* avisado = m.buscar("avisado"); avisado && orm::verdadero(*avisado)) return Fallo{s, true};
    if (const orm::Valor* f = m.buscar("ficha"))
        s = Tarvo::rotulosIdioma::texto(wxString::Format(_("No se ha podido enviar la ficha %s de la actuación."),
                                                         wxString::FromUTF8(texto(*f)))) +
            "\n" + s;
    return Fallo{s};
}

std::string textoRespuesta(const orm::Valor& r) {
    if (!r.esMapa()) return rotulo("Respuesta del servidor:") + " " + texto(r);
    std::string s = rotulo("Respuesta del servidor:") + "\n";
    for (const auto& [clave, valor] : *r.comoMapa()) s += "  " + clave + ": " + texto(valor) + "\n";
    return s;
}

// ---- What the project keeps of the sheets the CAE server accepted ------------------------------------
// The document's "actuacionesCae" holds one entry per set of the project that had a sheet accepted: the set
// by its name and place in the project's list of sets (see actuacionesCae.h for which entry is whose), and for
// each sheet class what the upload carried and what the server answered. What an upload carries holds no
// token or credential. What is of another shape is never taken up; a new acceptance replaces the record of its
// sheet class (and an entry of its set whose sheets are no list) and leaves everything else as it was, with
// every number as it was written: other entries, other records and the keys of the set's entry it does not
// know. A value that is no list is never replaced.

using rapidjson::Value;
namespace lj = Tarvo::librerias::lecturaJson;

const Value* miembro(const Value& o, const char* clave) {
    if (!o.IsObject()) return nullptr;
    auto it = o.FindMember(clave);
    return it == o.MemberEnd() ? nullptr : &it->value;
}

bool esTexto(const Value* v, const std::string& t) {
    return v && v->IsString() && std::string_view(v->GetString(), v->GetStringLength()) == t;
}

std::optional<caes::Envio> envioGuardado(const Value* v) {
    if (!v || !v->IsObject()) return std::nullopt;
    caes::Envio e;
    for (const auto& m : v->GetObject()) {
        if (!m.value.IsString()) return std::nullopt;
        e.emplace(m.name.GetString(), std::string(m.value.GetString(), m.value.GetStringLength()));
    }
    return e;
}

// Whether an upload kept in the project carried what `ahora` carries. The action's two dates in its building
// document are the instant the session loaded the CAE module, not data of the project: they are left out.
bool mismoEnvio(const caes::Envio& guardado, const caes::Envio& ahora) {
    auto sinFechas = [](const std::string& texto, rapidjson::Document& d) {
        d.Parse(texto.c_str(), texto.size());
        if (d.HasParseError() || !d.IsObject()) return false;
        d.RemoveMember("fechaInicio");
        d.RemoveMember("fecha");
        return true;
    };
    if (guardado.size() != ahora.size()) return false;
    for (const auto& [campo, valor] : guardado) {
        auto it = ahora.find(campo);
        if (it == ahora.end()) return false;
        if (valor == it->second) continue;
        if (campo != "proyecto") return false;
        rapidjson::Document a, b;
        if (!sinFechas(valor, a) || !sinFechas(it->second, b) || a != b) return false;
    }
    return true;
}

std::string conCodigo(const char* plantilla, const caes::Ficha& f) {
    return Tarvo::rotulosIdioma::texto(
        wxString::Format(rotuloAnfitrion(plantilla), wxString::FromUTF8(f.getTexto("codigo"))));
}

// The sheets of `a` that the server accepted with just what they would carry now take up its answer again.
// For each sheet whose kept acceptance cannot be taken up, why it goes to the server again.
std::vector<std::string> retomarAceptadas(caes::Actuacion& a, const Value& entrada, const caes::OpcionesEnvio& opciones) {
    std::vector<std::string> porQue;
    const Value* guardadas = miembro(entrada, "fichas");
    for (const auto& f : a.fichas()) {
        if (!guardadas || !guardadas->IsArray()) {
            porQue.push_back(conCodigo(N_("La ficha %s se vuelve a enviar: lo que el proyecto guarda de las fichas "
                                       "aceptadas de este conjunto no tiene la forma de una lista de fichas."),
                                       *f));
            continue;
        }
        bool vista = false, tomada = false, distinta = false;
        for (const Value& g : guardadas->GetArray()) {
            if (!esTexto(miembro(g, "clase"), f->clase().nombre())) continue;
            vista = true;
            const auto enviado = envioGuardado(miembro(g, "enviado"));
            const Value* id = miembro(g, "idEnServidor");
            const Value* precio = miembro(g, "preciokWh");
            const Value* ahorro = miembro(g, "ahorroEnergetico");
            if (!enviado || !id || !(id->IsNumber() || id->IsTrue()) || !precio || !precio->IsNumber() || !ahorro ||
                !ahorro->IsNumber())
                continue;
            caes::Envio ahora = a.envioDe(*f, opciones);
            if (!mismoEnvio(*enviado, ahora)) {
                distinta = true;
                continue;
            }
            f->set("idEnServidor", orm::valorDeJson(*id));
            f->set("preciokWh", orm::valorDeJson(*precio));
            f->set("ahorroEnergetico", orm::valorDeJson(*ahorro));
            f->anotarAceptada(std::move(ahora));
            tomada = true;
            break;
        }
        if (tomada || !vista) continue;
        porQue.push_back(distinta ? conCodigo(N_("La ficha %s se vuelve a enviar: el servidor aceptó otros datos que los "
                                              "que lleva ahora."),
                                              *f)
                                  : conCodigo(N_("La ficha %s se vuelve a enviar: lo que el proyecto guarda de su "
                                              "aceptación está incompleto o dañado."),
                                              *f));
    }
    return porQue;
}

// A number or truth value of the server's answer as the document holds it.
Value cifra(const orm::Valor& v) {
    if (v.esEntero()) return Value(static_cast<std::int64_t>(v.comoEntero()));
    if (v.esDecimal()) {
        Value r(v.comoDecimal());   // with the text the number was read with, which is written again
        if (const std::string* t = v.textoLeido()) Tarvo::librerias::lecturaJson::ponerTextoLeido(r, *t);
        return r;
    }
    return Value(orm::verdadero(v));
}

Value textoJson(const std::string& t, rapidjson::Document::AllocatorType& al) {
    return Value(t.c_str(), static_cast<rapidjson::SizeType>(t.size()), al);
}

// Sets the member `clave` of the object `o` to `v`, where it stands, or adds it at the end.
void poner(Value& o, const char* clave, Value v, rapidjson::Document::AllocatorType& al) {
    if (auto it = o.FindMember(clave); it != o.MemberEnd()) it->value = v;
    else o.AddMember(Value(clave, al), v, al);
}

// Keeps in the document the sheets of `a` the server has accepted, in the entry `anterior` of its set (null
// when it has none), beside what the entry held for other sheet classes. Marks the project modified when that
// changes the document.
void guardarAceptadas(Aplicacion& aplicacion, std::size_t posicion, const std::string& nombre, const Value* anterior,
                      const caes::Actuacion& a) {
    Documento* d = aplicacion.documento();
    if (!d) return;
    const Value* antes = d->actuacionesCae();
    if (antes && !antes->IsArray()) return;  // not ours to replace
    rapidjson::Document lista(rapidjson::kArrayType);
    auto& al = lista.GetAllocator();
    Value entrada = anterior && anterior->IsObject() ? lj::copiar(*anterior, al) : Value(rapidjson::kObjectType);
    poner(entrada, "conjunto", textoJson(nombre, al), al);
    poner(entrada, "posicion", Value(static_cast<std::uint64_t>(posicion)), al);
    const Value* viejas = anterior ? miembro(*anterior, "fichas") : nullptr;
    if (viejas && !viejas->IsArray()) viejas = nullptr;
    // The kept record of the class of `f`, when `f` took that acceptance up again.
    auto retomada = [viejas](const caes::Ficha& f) -> const Value* {
        if (!viejas) return nullptr;
        for (const Value& g : viejas->GetArray()) {
            if (!esTexto(miembro(g, "clase"), f.clase().nombre())) continue;
            const auto enviado = envioGuardado(miembro(g, "enviado"));
            const Value* id = miembro(g, "idEnServidor");
            if (enviado && mismoEnvio(*enviado, *f.aceptadaCon()) && id && *id == cifra(f.get("idEnServidor"))) return &g;
        }
        return nullptr;
    };
    Value fichas(rapidjson::kArrayType);
    std::vector<std::string> clases;
    for (const auto& f : a.fichas()) {
        if (!f->aceptadaPorServidor() || !f->aceptadaCon()) continue;
        clases.push_back(f->clase().nombre());
        if (const Value* g = retomada(*f)) {  // what was sent then stays as it was written
            fichas.PushBack(lj::copiar(*g, al), al);
            continue;
        }
        Value g(rapidjson::kObjectType), enviado(rapidjson::kObjectType);
        g.AddMember("clase", textoJson(f->clase().nombre(), al), al);
        for (const auto& [campo, valor] : *f->aceptadaCon()) enviado.AddMember(textoJson(campo, al), textoJson(valor, al), al);
        g.AddMember("enviado", enviado, al);
        for (const char* campo : {"idEnServidor", "preciokWh", "ahorroEnergetico"}) g.AddMember(Value(campo, al), cifra(f->get(campo)), al);
        fichas.PushBack(g, al);
    }
    if (viejas)
        for (const Value& g : viejas->GetArray()) {
            const Value* clase = miembro(g, "clase");
            if (!clase || !clase->IsString() || std::find(clases.begin(), clases.end(), clase->GetString()) == clases.end())
                fichas.PushBack(lj::copiar(g, al), al);
        }
    if (fichas.Empty()) return;
    poner(entrada, "fichas", std::move(fichas), al);
    if (anterior && *anterior == entrada) return;
    bool puesta = false;
    if (antes)
        for (const Value& e : antes->GetArray()) {
            if (&e == anterior) {
                lista.PushBack(entrada, al);  // moves it
                puesta = true;
            } else {
                lista.PushBack(lj::copiar(e, al), al);
            }
        }
    if (!puesta) lista.PushBack(entrada, al);
    d->reemplazarActuacionesCae(lista);
    aplicacion.marcarModificado(true);
}

// A page of the sheets that follows no link and loads nothing from outside.
class VistaFichas : public wxHtmlWindow {
public:
    VistaFichas(wxWindow* padre, const wxSize& tam)
        : wxHtmlWindow(padre, wxID_ANY, wxDefaultPosition, tam, wxHW_DEFAULT_STYLE | wxBORDER_SUNKEN, "fichasText") {}

private:
    void OnLinkClicked(const wxHtmlLinkInfo&) override {}
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType, const wxString&, wxString*) const override {
        return wxHTML_BLOCK;
    }
};

wxTextCtrl* areaTexto(wxWindow* padre, const char* nombre, const wxSize& tam) {
    return new wxTextCtrl(padre, wxID_ANY, "", wxDefaultPosition, tam, wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator,
                          nombre);
}

class DialogoActuacionCae : public wxDialog {
public:
    DialogoActuacionCae(wxWindow* padre, Aplicacion& aplicacion, std::shared_ptr<puente::Proyecto> proyecto)
        : wxDialog(padre, wxID_ANY, Tarvo::rotulosIdioma::rotuloAnfitrion("Actuación CAE"), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialogoActuacionCae"),
          aplicacion_(aplicacion),
          proyecto_(std::move(proyecto)),
          conjuntos_(proyecto_->listaDe<puente::ConjuntoMedidaMejora>("conjuntos")),
          faltaParaEnviar_(faltaParaEnviar()) {
        _init_ctrls();
        conjunto_->SetSelection(0);
        mostrarActuacion();
    }

    ~DialogoActuacionCae() override { Unbind(wxEVT_BUTTON, &DialogoActuacionCae::OnBoton, this); }

private:
    void _init_ctrls() {
        conjunto_ = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                                 "conjuntoChoice");
        for (const auto& c : conjuntos_) conjunto_->Append(wxString::FromUTF8(c->getTexto("nombre")));
        fichas_ = new VistaFichas(this, wxSize(760, 420));
        ajustes_ = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(faltaParaEnviar_.value_or("")), wxDefaultPosition,
                                    wxDefaultSize, 0, "ajustesText");
        ajustes_->Wrap(760);
        enviar_ = new wxButton(this, wxID_ANY, Tarvo::rotulosIdioma::rotuloAnfitrion("Enviar"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                               "enviarButton");
        respuesta_ = areaTexto(this, "respuestaText", wxSize(760, 90));

        auto* arriba = new wxBoxSizer(wxHORIZONTAL);
        arriba->Add(new wxStaticText(this, wxID_ANY, Tarvo::rotulosIdioma::rotuloAnfitrion("Conjunto de medidas de mejora")), 0,
                    wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        arriba->Add(conjunto_, 1, wxEXPAND);
        auto* botones = new wxBoxSizer(wxHORIZONTAL);
        botones->Add(enviar_);
        botones->AddStretchSpacer();
        botones->Add(new wxButton(this, wxID_CANCEL, Tarvo::rotulosIdioma::rotuloAnfitrion("Cerrar")));
        auto* caja = new wxBoxSizer(wxVERTICAL);
        caja->Add(arriba, 0, wxEXPAND | wxALL, 12);
        caja->Add(fichas_, 1, wxEXPAND | wxLEFT | wxRIGHT, 12);
        caja->Add(ajustes_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
        caja->Add(respuesta_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
        caja->Add(botones, 0, wxEXPAND | wxALL, 12);
        SetSizerAndFit(caja);

        Bind(wxEVT_BUTTON, &DialogoActuacionCae::OnBoton, this);
        conjunto_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { mostrarActuacion(); });
    }

    // The action of the chosen set, computed the first time the window shows it, with the server's answers
    // that the project keeps for the set.
    // The entry of the document's "actuacionesCae" that belongs to the set at `posicion`, or null; whether the
    // value is no list in `danado`, and the set's further entries, which are not taken up, in `otras`.
    const Value* entradaDelConjunto(std::size_t posicion, bool* danado = nullptr,
                                    std::vector<const Value*>* otras = nullptr) const {
        const Documento* d = aplicacion_.documento();
        if (!d) return nullptr;
        std::vector<std::string> nombres;
        for (const auto& c : conjuntos_) nombres.push_back(c->getTexto("nombre"));
        vadro::actuacionesCae::Reparto r = vadro::actuacionesCae::repartir(d->actuacionesCae(), nombres);
        if (danado) *danado = r.danado;
        if (otras && posicion < r.otrasPorConjunto.size()) *otras = r.otrasPorConjunto[posicion];
        return posicion < r.porConjunto.size() ? r.porConjunto[posicion] : nullptr;
    }

    // The action of the chosen set, computed the first time the window shows it, with the server's answers
    // that the project keeps for the set.
    std::shared_ptr<caes::Actuacion> actuacion() {
        const int i = conjunto_->GetSelection();
        auto& a = actuaciones_[i];
        if (!a) {
            const auto posicion = static_cast<std::size_t>(i);
            const auto& conjunto = conjuntos_.at(posicion);
            bool danado = false;
            std::vector<const Value*> otras;
            const Value* guardada = entradaDelConjunto(posicion, &danado, &otras);
            auto nueva = caes::Actuacion::crear();
            nueva->set("conjunto", orm::Valor(conjunto));
            nueva->calculo();
            std::vector<std::string> porQue;
            if (guardada) porQue = retomarAceptadas(*nueva, *guardada, kOpciones);
            for (const auto& f : nueva->fichas()) {
                if (f->aceptadaPorServidor()) continue;
                const bool enOtra = std::any_of(otras.begin(), otras.end(), [&](const Value* e) {
                    const Value* fichas = miembro(*e, "fichas");
                    return fichas && fichas->IsArray() &&
                           std::any_of(fichas->Begin(), fichas->End(),
                                       [&](const Value& g) { return esTexto(miembro(g, "clase"), f->clase().nombre()); });
                });
                if (enOtra)
                    porQue.push_back(conCodigo(N_("La ficha %s se vuelve a enviar: lo que el proyecto guarda de su "
                                                  "aceptación está en otra entrada de este conjunto en actuacionesCae, "
                                                  "que no se toma."),
                                               *f));
            }
            if (danado)
                porQue.push_back(Tarvo::rotulosIdioma::texto(rotuloAnfitrion("El apartado actuacionesCae del proyecto no es una lista: no se toma de él "
                                        "ninguna ficha aceptada, no se guardará en él lo que acepte el servidor y se "
                                        "conserva tal como está.")));
            reenvios_[i] = std::move(porQue);
            a = std::move(nueva);
        }
        return a;
    }

    void mostrarActuacion() {
        respuesta_->ChangeValue("");
        bool hayFichas = false;
        std::string s;
        try {
            auto a = actuacion();
            s = paginaFichas(*a);
            hayFichas = !a->fichas().empty();
        } catch (const std::exception& e) {
            s = html(rotulo("No se ha podido calcular la actuación: ") + e.what());
        }
        fichas_->SetPage(wxString::FromUTF8(s));
        enviar_->Enable(hayFichas && !faltaParaEnviar_);
    }

    // What the answer area says while the sheets of `a` not accepted yet go to the server: which, where, and
    // how long the exchange may last at most (each of its requests, a token and an upload per sheet, ends at
    // the settings' tiempoTotal).
    static std::string textoEspera(const caes::Actuacion& a) {
        const enlace::Ajustes aj = enlace::leerAjustes();
        std::string codigos;
        long peticiones = 0;
        for (const auto& f : a.fichas())
            if (!f->aceptadaPorServidor()) {
                codigos += (codigos.empty() ? "" : ", ") + f->getTexto("codigo");
                peticiones += 2;
            }
        auto segundos = [](long ms) {
            return ms % 1000 == 0 ? std::to_string(ms / 1000) : Tarvo::librerias::numeros::textoDecimal(ms / 1000.0);
        };
        const wxString direccion = wxString::FromUTF8(enlace::direccionVisible(aj.serverCaes + "creacionActuacionCaeDesdeVadro/"));
        return Tarvo::rotulosIdioma::texto(
            wxString::Format(rotuloAnfitrion("Enviando al servidor CAE (%s): %s."), direccion, wxString::FromUTF8(codigos)) +
            "\n" +
            wxString::Format(rotuloAnfitrion("Se espera la respuesta como mucho %s s: cada petición, la del token de "
                                             "acceso y la de cada ficha, acaba a los %s s (tiempoTotal)."),
                             wxString::FromUTF8(segundos(peticiones * aj.tiempoTotalMs)),
                             wxString::FromUTF8(segundos(aj.tiempoTotalMs))));
    }

    // The exchange with the servers runs on this thread until they answer or the time-outs end it. Meanwhile
    // the window says what it waits for, shows the busy cursor and takes no input: what is clicked or typed in
    // the meantime reaches disabled windows when the exchange ends, and is dropped there, instead of acting
    // after the answer.
    orm::Valor enviarEsperando(caes::Actuacion& a, const std::string& espera) {
        struct EntradaDescartada {
            ~EntradaDescartada() {
                if (auto* bucle = wxEventLoopBase::GetActive()) bucle->YieldFor(wxEVT_CATEGORY_USER_INPUT);
            }
        };
        wxBusyCursor ocupado;
        wxWindowDisabler desactivadas;
        EntradaDescartada descartada;  // before the windows are enabled again
        respuesta_->ChangeValue(wxString::FromUTF8(espera));
        if (auto* bucle = wxEventLoopBase::GetActive()) bucle->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
        return a.conexionServidorCaes(kOpciones);
    }

    void enviar() {
        if (faltaParaEnviar_) {
            Tarvo::librerias::avisos::mostrarAviso(*faltaParaEnviar_, rotulo("Aviso"), wxOK | wxICON_INFORMATION, this);
            return;
        }
        try {
            auto a = actuacion();
            const auto fichas = a->fichas();
            if (!fichas.empty() && std::all_of(fichas.begin(), fichas.end(), [](const auto& f) { return f->aceptadaPorServidor(); })) {
                respuesta_->ChangeValue(_("El servidor ya ha aceptado las fichas de esta actuación: no se ha vuelto a "
                                          "enviar nada."));
                return;
            }
            // Why a sheet goes again although the project keeps something of an acceptance of it.
            std::string porQue;
            for (const std::string& motivo : reenvios_[conjunto_->GetSelection()]) porQue += motivo + "\n";
            orm::Valor r = enviarEsperando(*a, porQue + textoEspera(*a));
            const auto posicion = static_cast<std::size_t>(conjunto_->GetSelection());
            guardarAceptadas(aplicacion_, posicion, conjuntos_.at(posicion)->getTexto("nombre"), entradaDelConjunto(posicion), *a);
            fichas_->SetPage(wxString::FromUTF8(paginaFichas(*a)));
            if (auto fallo = textoFallo(r)) {
                respuesta_->ChangeValue(wxString::FromUTF8(porQue + fallo->texto));
                if (!fallo->avisado)
                    Tarvo::librerias::avisos::mostrarAviso(fallo->texto, rotulo("Error"), wxOK | wxICON_ERROR, this);
                return;
            }
            respuesta_->ChangeValue(wxString::FromUTF8(porQue + textoRespuesta(r)));
        } catch (const std::exception& e) {
            respuesta_->ChangeValue("");
            informarError("No se ha podido enviar la actuación.", e, this);
        }
    }

    void OnBoton(wxCommandEvent& evento) {
        if (evento.GetId() == enviar_->GetId()) enviar();
        else evento.Skip();  // "Cerrar": the dialog's own handling ends it
    }

    // How the window sends: the default profile, no token of its own, no report, the parties left out.
    inline static const caes::OpcionesEnvio kOpciones{};

    Aplicacion& aplicacion_;
    std::shared_ptr<puente::Proyecto> proyecto_;
    std::vector<std::shared_ptr<puente::ConjuntoMedidaMejora>> conjuntos_;
    std::map<int, std::shared_ptr<caes::Actuacion>> actuaciones_;
    std::map<int, std::vector<std::string>> reenvios_;  // per set: why its sheets go to the server again
    const std::optional<std::string> faltaParaEnviar_;
    wxChoice* conjunto_ = nullptr;
    wxHtmlWindow* fichas_ = nullptr;
    wxStaticText* ajustes_ = nullptr;
    wxButton* enviar_ = nullptr;
    wxTextCtrl* respuesta_ = nullptr;
};

const bool registrado = [] {
    anfitrion::registrarAccion(kAccionActuacionCae, [](wxWindow* ventana) { mostrar(ventana); });
    return true;
}();

}  // namespace

void mostrar(wxWindow* padre) {
    auto* aplicacion = dynamic_cast<Aplicacion*>(anfitrion::application());
    if (!aplicacion || !aplicacion->documento()) throw std::runtime_error("no hay ningún proyecto abierto");
    auto proyecto = proyectoPuenteAbierto(true);
    if (proyecto->listaDe<puente::ConjuntoMedidaMejora>("conjuntos").empty()) {
        using Tarvo::rotulosIdioma::rotuloAnfitrion;
        Tarvo::librerias::avisos::mostrarAviso(
            rotuloAnfitrion("El proyecto no tiene conjuntos de medidas de mejora.").utf8_string(),
            rotuloAnfitrion("Aviso").utf8_string(), wxOK | wxICON_INFORMATION, padre);
        return;
    }
    DialogoActuacionCae dialogo(padre, *aplicacion, std::move(proyecto));
    dialogo.ShowModal();
}

}  // namespace vadro::actuacionCae
