// Stand-in for the sibling other-equipment detail panel: a small form of plain fields in the rows of the stand-in
// host's section form, following the section protocol; its controls bear the window names the section's
// tooltips know (nombre, categoriaChoice, descripcion, tipoEnergiaChoice, consumoTotal, consumoUnitario, unidades).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

namespace Tarvo::paneles::otrosEquipos::vistaDetalle {

// Built as (page, id, pos, size, style, name); its `parent` is the page.
class VistaDetalle : public Tarvo::controlesBase::lienzoBase::LienzoBase,
                     public anfitrion::ConPadreTarvo,
                     public Tarvo::paneles::instalacionesTermicas::barraAcciones::PanelSeccion {
public:
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);
    ~VistaDetalle() override;

    // The record's values into the form (an empty form for none).
    void cargarDatos(const std::shared_ptr<Tarvo::librerias::ormLigero::models::Model>& instancia) override;
    // Whether every control passes its check, and the list of those that fail.
    std::pair<bool, std::string> comprobarDatos(const std::string& accion) override;

    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the page; not owned
    std::map<std::string, wxWindow*> controles;  // the form's controls by window name

private:
    // The form's values into the record (a new one for the open audit on "anadirBoton").
    void escribirDatos(Tarvo::librerias::ormLigero::models::Model& instancia) override;

    class Formulario;
    std::unique_ptr<Formulario> formulario_;
};

}  // namespace Tarvo::paneles::otrosEquipos::vistaDetalle
