// The stand-in host's pages for the sibling sections whose real pages this repository does not hold (energy
// consumption, renewable installations): a section page that follows the section protocol with a small
// detail panel of plain fields, built from a description of the section. They exist so that the sections'
// button bars run against a real page. The page is a record page of the plug-in's own page base: what the
// base builds and does (tree, header strip, icons, tree fill, selection, release) is its.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/listados.h"
#include "Tarvo/paneles/paginaRegistros.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/secciones/vistaSencilla.h"

class wxTreeEvent;

namespace Tarvo::paneles::franjaTitulo {
class FranjaTitulo;
}

namespace vadro::secciones::hojaSencilla {

namespace orm = Tarvo::librerias::ormLigero::models;

// One control of the detail panel (vistaSencilla::VistaSencilla): its window name (the tooltip table knows it),
// the record field it edits, its caption and kind, and its own check.
struct Campo {
    enum class Tipo { Texto, Decimal, Entero, Lista, Casilla };
    std::string control;
    std::string atributo;
    std::string rotulo;             // Spanish; translated when the panel is built
    Tipo tipo = Tipo::Texto;
    const Tarvo::listados::Listado& (*opciones)() = nullptr;  // Lista
    bool puedeSerVacio = false;
    std::string mensajeError;       // Spanish
};

// What a section is made of.
struct Seccion {
    std::string nombre;                  // caption, Spanish ("CA - …")
    orm::Clase& (*clase)();        // record class
    std::string lista;                   // the project's related list ("consumos")
    std::vector<Campo> campos;
    // Values the panel derives when it stores a record (after the fields are copied); may be empty.
    std::function<void(orm::Model&)> completar;
    std::vector<std::vector<std::string>> iconos;   // per index, path components under DirectorioImagenes
    void (*tips)(wxWindow*) = nullptr;
    // Builds the section's bar with the page as parent (at its place: paginaRegistros::barraEn).
    std::function<wxWindow*(wxWindow* pagina)> crearBarra;
};

class HojaSencilla : public Tarvo::paneles::paginaRegistros::PaginaRegistros {
public:
    // Needs the open audit (vg.proyecto): without it nothing is built and std::runtime_error is thrown.
    // `nombreArbol` is the tree's window name ("arbolConsumo").
    HojaSencilla(const Seccion& seccion, const std::string& nombreArbol, wxWindow* parent, wxWindowID id,
                 const wxPoint& pos, const wxSize& size, long style, const wxString& name);
    ~HojaSencilla() override;

    void cargarArbol(Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol) override;
    void cogerDatosDelPanel(const std::string& accion, const std::shared_ptr<orm::Model>& instancia = nullptr) override;
    void iniciaIconosArbol();
    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbolSeccion() override { return arbol_; }

    vistaSencilla::VistaSencilla* vistaDetalle = nullptr;
    wxWindow* barraAcciones = nullptr;
    Tarvo::paneles::franjaTitulo::FranjaTitulo* franjaTitulo = nullptr;

protected:
    // Shows the record of the tree's selection (null: none) in the form.
    virtual void mostrarRegistro(const std::shared_ptr<orm::Model>& instancia);

    Tarvo::controlesBase::arbolFoco::ArbolFoco* arbol_ = nullptr;
    const Seccion& seccion_;

private:
    void OnArbol(wxTreeEvent& event);
};

}  // namespace vadro::secciones::hojaSencilla
