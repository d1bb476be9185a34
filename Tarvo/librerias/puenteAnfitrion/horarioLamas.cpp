#include "Tarvo/librerias/puenteAnfitrion/horarioLamas.h"

#include "Tarvo/librerias/numeros.h"

#include <string_view>

namespace Tarvo::librerias::puenteAnfitrion::horarioLamas {
namespace {

// The table text: datos/horarioLamas.txt, compiled in. A header line, then one row per zone, threshold and
// orientation; columns separated by four blanks. Its source and licence notice is
// datos/horarioLamas.FUENTE.md (monthly shading fractions of the open-source project "envolventecte",
// MIT License, Copyright (c) 2018-2021 Rafael Villar Burke, Daniel Jiménez González, Marta Sorribes Gil).
constexpr std::string_view tablaStr =
#include "Tarvo/librerias/puenteAnfitrion/horarioLamasTabla.inc"
    ;

constexpr std::string_view separador = "    ";

std::string_view recortar(std::string_view s) {
    constexpr std::string_view blancos = " \t\n\r\f\v";
    const auto a = s.find_first_not_of(blancos);
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(blancos) - a + 1);
}

std::vector<std::string_view> partir(std::string_view s, std::string_view sep) {
    std::vector<std::string_view> r;
    for (std::size_t desde = 0;;) {
        const auto p = s.find(sep, desde);
        if (p == std::string_view::npos) {
            r.push_back(s.substr(desde));
            return r;
        }
        r.push_back(s.substr(desde, p - desde));
        desde = p + sep.size();
    }
}

double real(const std::string& texto) {
    const auto v = numeros::leerDecimal(recortar(texto));
    if (!v) throw orm::ErrorValor("no se puede convertir a número: '" + texto + "'");
    return *v;
}

orm::Nombrados opcionesMes(const char* mes) {
    return {{"verbose_name", std::string("Fraccion tiempo persianas bajadas en ") + mes},
            {"min", 0.0},
            {"max", 1.0}};
}

void cargarTabla() {
    const auto lineas = partir(recortar(tablaStr), "\n");
    for (std::size_t i = 1; i < lineas.size(); ++i) {
        std::vector<std::string> columnas;
        for (auto c : partir(recortar(lineas[i]), separador)) columnas.emplace_back(c);
        HorarioLamas::crear(columnas);
    }
}

}  // namespace

const char* const nombresMeses[12] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                      "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};

orm::Clase& HorarioLamas::meta() {
    static orm::Clase& c = [] () -> orm::Clase& {
        auto& k = orm::Clase::declarar<HorarioLamas>("HorarioLamas", "Tarvo.librerias.puenteAnfitrion.horarioLamas");
        k.valor("__doc__", "Gestiona la fracción del tiempo que están las persianas bajadas, para cada orientación, "
                           "clima, radiación umbral y clima")
            .registro()
            .campo("umbralActivacionProteccionSolar",
                   orm::ChoiceField::crear(
                       {{"default", 300.0},
                        {"verbose_name",
                         "Umbral de radiación incidente sobre el hueco para que se bajen las persinas (W/m²)"},
                        {"choices", orm::Valor::lista({200.0, 300.0, 500.0})}}))
            .campo("orientacion",
                   orm::ChoiceField::crear(
                       {{"verbose_name", "Orientación"},
                        {"choices",
                         orm::Valor::lista({"Techo", "NE", "Este", "SE", "Sur", "SO", "Oeste", "NO", "Norte"})}}))
            .campo("zonaClimatica",
                   orm::ChoiceField::crear(
                       {{"verbose_name", "Zona climática"},
                        {"choices", orm::Valor::lista({"A3",  "A4",  "B3",  "B4",  "C1",  "C2",  "C3",  "C4",
                                                       "D1",  "D2",  "D3",  "E1",  "A1c", "A2c", "A3c", "A4c",
                                                       "B1c", "B2c", "B3c", "B4c", "C1c", "C2c", "C3c", "C4c",
                                                       "D1c", "D2c", "D3c", "E1c", "alpha1", "alpha2", "alpha3",
                                                       "alpha4"})}}));
        for (const char* mes : nombresMeses) k.campo(mes, orm::FloatField::crear(opcionesMes(mes)));
        return k;
    }();
    // The rows are registered on the class's first use, once. A row that cannot be read (never with the
    // table compiled in) leaves the register empty and the error goes to the caller; the next use tries again.
    static bool cargada = false;
    if (!cargada) {
        cargada = true;
        try {
            cargarTabla();
        } catch (...) {
            c.reset();
            cargada = false;
            throw;
        }
    }
    return c;
}

std::shared_ptr<HorarioLamas> HorarioLamas::crear(const std::vector<std::string>& auxL) {
    if (auxL.size() < 15) {
        throw orm::ErrorIndice("la fila tiene " + std::to_string(auxL.size()) + " columnas y necesita 15");
    }
    // Every value is converted before the record exists, so a failing row registers nothing.
    orm::Nombrados valores{{"zonaClimatica", auxL[0]},
                           {"umbralActivacionProteccionSolar", real(auxL[1])},
                           {"orientacion", auxL[2]}};
    for (int m = 0; m < 12; ++m) valores.poner(nombresMeses[m], real(auxL[static_cast<std::size_t>(3 + m)]));
    return std::dynamic_pointer_cast<HorarioLamas>(meta().crear(valores));
}

double HorarioLamas::fraccionMes(int mes) const {
    if (mes < 1 || mes > 12) throw orm::ErrorIndice("mes fuera de 1 a 12: " + std::to_string(mes));
    return getDecimal(nombresMeses[mes - 1]);
}

std::shared_ptr<orm::ListaModelos> listadoInstanciasPersianasBajadas() { return HorarioLamas::meta().objects().all(); }

}  // namespace Tarvo::librerias::puenteAnfitrion::horarioLamas
