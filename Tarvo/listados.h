// The fixed vocabulary of the audit: the choice lists (stored key, translated label), in the order in
// which choice controls offer them, and the three mapping tables that turn older stored vocabularies
// into current keys. Built once, on first use (after the translation catalogue), then only read.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

namespace Tarvo::listados {

// One row of a choice list: the key that records store and the label the user sees (UTF-8 both).
template <typename Clave>
struct FilaDe {
    Clave clave;
    std::string etiqueta;
    wxString rotulo() const { return wxString::FromUTF8(etiqueta); }  // the label for a control
};
using Fila = FilaDe<std::string>;
using Listado = std::vector<Fila>;
using ListadoEntero = std::vector<FilaDe<int>>;  // only listadoSiNo has integer keys

// The keys of one list, or of several joined in the order given.
std::vector<std::string> claves(const Listado& listado);
std::vector<std::string> claves(std::initializer_list<const Listado*> listados);
// The position of a key in a list (exact match), or nothing.
std::optional<std::size_t> posicion(const Listado& listado, const std::string& clave);

// A dictionary that keeps its insertion order; inserting a present key replaces its value in place.
template <typename Valor>
class Diccionario {
public:
    void poner(const std::string& clave, Valor valor) {
        for (auto& entrada : entradas_)
            if (entrada.first == clave) {
                entrada.second = std::move(valor);
                return;
            }
        entradas_.emplace_back(clave, std::move(valor));
    }
    bool contiene(const std::string& clave) const { return buscar(clave) != nullptr; }
    // The value of a key (exact match), or null when the table does not hold it.
    const Valor* buscar(const std::string& clave) const {
        for (const auto& entrada : entradas_)
            if (entrada.first == clave) return &entrada.second;
        return nullptr;
    }
    std::size_t size() const { return entradas_.size(); }
    auto begin() const { return entradas_.begin(); }
    auto end() const { return entradas_.end(); }

private:
    std::vector<std::pair<std::string, Valor>> entradas_;
};

// The three levels an older equipment category maps to ("" for an unset level).
struct Categorias {
    std::string categoria1;
    std::string categoria2;
    std::string categoria3;
};

struct Listados {
    ListadoEntero listadoSiNo;
    Listado listaTipoEquipoIluminacion;
    Listado listadoTipoEnergia;
    Listado listadoSistemaControlInstalacionesTermicas;
    Listado listadoCategoriaOtrosEquipos;
    Listado listadoCategoria2ClimaACS;
    Listado listadoCategoria2SistemasEquipos;
    Listado listadoCategoria3SistemaElectrico;
    Listado listadoCategoria3EquipoElectrico;
    Listado listadoCategoria3TIC;
    Listado listadoCategoria3Termicos;
    Listado listadoConsumoAnualOtrosEquipos;
    Listado listadoModoObtencionOtrosEquipos;
    Listado listadoClaseVehiculo;
    Listado listadoTipoVehiculo;
    Listado listadoTiposElectricidad;
    Listado listadoTiposHidrido;
    Listado listadoTiposMCI;
    Listado listadoTipos;
    Listado listadoTipoEnergiaRenovable;
    Listado tablaZona1;
    Listado tablaZona2;
    Listado listadoOpcionesIluminacion;
    Listado listaTipoEquipo;
    Listado listaTipo;
    Listado listadoMejorasVADRO;
    Listado listadoMejoras;
    Listado listadoMejorasOtrosEquipos;
    Listado listadoMejorasCompleto;
    // host installation type -> typology label (translated)
    Diccionario<std::string> dictTipologia;
    // stored measure type (older or translated) -> current measure type key
    Diccionario<std::string> dictMedidasMejora;
    // older equipment category -> the three category levels
    Diccionario<Categorias> dictMapeoCategoria;
};

// Builds every table afresh with the current translation function (tests use it directly).
Listados construirListados();

// The tables of the process, built on the first call (translating with `_`), shared afterwards.
const Listados& listados();

// The tables under their own names (each reads listados()).
const ListadoEntero& listadoSiNo();
const Listado& listaTipoEquipoIluminacion();
const Listado& listadoTipoEnergia();
const Listado& listadoSistemaControlInstalacionesTermicas();
const Listado& listadoCategoriaOtrosEquipos();
const Listado& listadoCategoria2ClimaACS();
const Listado& listadoCategoria2SistemasEquipos();
const Listado& listadoCategoria3SistemaElectrico();
const Listado& listadoCategoria3EquipoElectrico();
const Listado& listadoCategoria3TIC();
const Listado& listadoCategoria3Termicos();
const Listado& listadoConsumoAnualOtrosEquipos();
const Listado& listadoModoObtencionOtrosEquipos();
const Listado& listadoClaseVehiculo();
const Listado& listadoTipoVehiculo();
const Listado& listadoTiposElectricidad();
const Listado& listadoTiposHidrido();
const Listado& listadoTiposMCI();
const Listado& listadoTipos();
const Listado& listadoTipoEnergiaRenovable();
const Listado& tablaZona1();
const Listado& tablaZona2();
const Listado& listadoOpcionesIluminacion();
const Listado& listaTipoEquipo();
const Listado& listaTipo();
const Listado& listadoMejorasVADRO();
const Listado& listadoMejoras();
const Listado& listadoMejorasOtrosEquipos();
const Listado& listadoMejorasCompleto();
const Diccionario<std::string>& dictTipologia();
const Diccionario<std::string>& dictMedidasMejora();
const Diccionario<Categorias>& dictMapeoCategoria();

}  // namespace Tarvo::listados
