// Internals shared by the sources of the saving-certificate sheets: reading host values, texts of the
// justifications, JSON of the upload and the declaration helpers.
#pragma once

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <iostream>
#include <string_view>
#include <utility>

#include "Tarvo/librerias/documentoJson.h"
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "Tarvo/librerias/puenteAnfitrion/caes/models.h"
#include "Tarvo/librerias/numeros.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/auxiliares.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/controlIdentidad.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/enlaceRemoto.h"
#include "plataforma/puenteAnfitrion/models.h"

namespace Tarvo::librerias::puenteAnfitrion::caes::models {

using orm::Valor;
namespace numeros = Tarvo::librerias::numeros;
namespace puente = Tarvo::librerias::puenteAnfitrion::models;
namespace identidad = Tarvo::librerias::puenteAnfitrion::caes::controlIdentidad;
namespace enlace = Tarvo::librerias::puenteAnfitrion::caes::enlaceRemoto;
// ---------------------------------------------------------------------------------------------
// Reading host values by name.

// Truth as the host's flags count it (orm::verdadero): no value, false, zero, empty texts and containers
// are not set.
using orm::verdadero;

inline orm::RefObjeto obj(const Valor& v, std::string_view que) {
    if (!v.esObjeto()) throw orm::ErrorAtributo("'" + std::string(que) + "' no es un objeto (" + orm::textoDe(v) + ")");
    return v.comoObjeto();
}

inline std::vector<Valor> elementos(const Valor& v, std::string_view que) {
    if (v.esLista()) return *v.comoLista();
    if (v.esTupla()) return *v.comoTupla().elementos;
    throw orm::ErrorTipo("'" + std::string(que) + "' no es una secuencia");
}

inline std::pair<Valor, Valor> par(const Valor& v, std::string_view que) {
    auto e = elementos(v, que);
    if (e.size() != 2)
        throw orm::ErrorValor("'" + std::string(que) + "' debe tener exactamente dos elementos y tiene " +
                              std::to_string(e.size()));
    return {e[0], e[1]};
}

inline double numero(const orm::Objeto& o, std::string_view nombre) { return o.get(nombre).numero(); }

inline std::string nombreClaseDe(const orm::Objeto& o) {
    if (auto* v = dynamic_cast<const puente::ObjetoVadro*>(&o)) return v->nombreClase();
    return o.clase().nombre();
}

// ---------------------------------------------------------------------------------------------
// Texts.

// "{:.nf}": fixed decimals, correctly rounded on the binary value (exact halves to the even neighbour).
inline std::string fijo(double x, int decimales) {
    char texto[400];
    auto r = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, decimales);
    if (r.ec != std::errc()) return numeros::textoDecimal(x);
    return std::string(texto, r.ptr);
}

// Host names inside the justification mark-up.
inline std::string escapar(std::string_view t) {
    std::string r;
    r.reserve(t.size());
    for (char c : t) {
        if (c == '&') r += "&amp;";
        else if (c == '<') r += "&lt;";
        else if (c == '>') r += "&gt;";
        else r += c;
    }
    return r;
}

// "{}" of a host value inside the mark-up: texts escaped, numbers in their display form.
inline std::string enMarcado(const Valor& v) { return v.esTexto() ? escapar(v.comoTexto()) : orm::textoDe(v); }

// Fills each "{}" of the template with the next value.
inline std::string rellenar(std::string_view plantilla, std::initializer_list<std::string> valores) {
    std::string r;
    auto it = valores.begin();
    for (std::size_t i = 0; i < plantilla.size(); ++i) {
        if (plantilla[i] == '{' && i + 1 < plantilla.size() && plantilla[i + 1] == '}' && it != valores.end()) {
            r += *it++;
            ++i;
        } else {
            r += plantilla[i];
        }
    }
    return r;
}

constexpr const char* kPartida = "<br/><font size='12'><strong>SITUACIÓN DE PARTIDA<br/></strong></font>";
constexpr const char* kTras = "<br/><br/><font size='12'><strong>TRAS LA ACTUACIÓN<br/></strong></font>";
// ---------------------------------------------------------------------------------------------
// JSON: values to the upload's texts, server replies to values.

using Escritor = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

inline void escribir(Escritor& w, const Valor& v) {
    switch (v.tipo()) {
        case Valor::Tipo::Nada: w.Null(); return;
        case Valor::Tipo::Booleano: w.Bool(v.comoBool()); return;
        case Valor::Tipo::Entero: w.Int64(v.comoEntero()); return;
        case Valor::Tipo::Decimal:
            if (!std::isfinite(v.comoDecimal())) throw orm::ErrorValor("JSON no admite el número " + orm::textoDe(v));
            w.Double(v.comoDecimal());
            return;
        case Valor::Tipo::Texto: w.String(v.comoTexto().data(), static_cast<rapidjson::SizeType>(v.comoTexto().size())); return;
        case Valor::Tipo::Fecha: {
            std::string t = orm::textoDe(v);
            w.String(t.data(), static_cast<rapidjson::SizeType>(t.size()));
            return;
        }
        case Valor::Tipo::Lista:
        case Valor::Tipo::Tupla:
            w.StartArray();
            for (const Valor& e : elementos(v, "lista")) escribir(w, e);
            w.EndArray();
            return;
        case Valor::Tipo::Mapa:
            w.StartObject();
            for (const auto& [k, x] : *v.comoMapa()) {
                w.Key(k.data(), static_cast<rapidjson::SizeType>(k.size()));
                escribir(w, x);
            }
            w.EndObject();
            return;
        default: throw orm::ErrorTipo("No se puede escribir en JSON: " + orm::textoDe(v));
    }
}

inline std::string json(const Valor& v) {
    rapidjson::StringBuffer b;
    Escritor w(b);
    w.SetIndent(' ', 4);
    escribir(w, v);
    return std::string(b.GetString(), b.GetSize());
}

// ---------------------------------------------------------------------------------------------
// Declarations.

inline std::shared_ptr<orm::FloatField> decimal(const char* verbose, Valor porDefecto = Valor(0.0)) {
    return orm::FloatField::crear({{"verbose_name", verbose}, {"default", porDefecto}});
}

template <class T, class F>
orm::Operacion operacion(F f) { return orm::operacionDe<T>(std::move(f)); }

template <class T, class F>
std::function<Valor(const orm::Objeto&)> calculado(F f) { return orm::calculadoDe<T>(std::move(f)); }

// A sheet class with its own register, below `base`.
template <class T>
orm::Clase& declararFicha(const char* nombre, const orm::Clase& base) {
    return orm::Clase::declarar<T>(nombre, kModulo, &base).registro();
}

inline std::string textoParte(const Valor& v) {
    if (v.esNada()) return {};
    return v.esTexto() ? v.comoTexto() : orm::textoDe(v);
}

// Defined with the action (actuacion.cpp).
orm::RefObjeto proyectoDe(const Actuacion& a);

// Defined with the sheet base (fichas.cpp).
void anadirDocumento(Ficha& ficha, const char* nombre, bool seGenera, bool seModifica);
// A justification text the calculation stored, or the error that there is none yet.
std::string textoCalculado(const orm::Objeto& f, const char* nombre);

}  // namespace Tarvo::librerias::puenteAnfitrion::caes::models
