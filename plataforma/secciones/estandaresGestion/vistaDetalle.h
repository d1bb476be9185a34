// Stand-in for the sibling management-standards detail form: the record's name, its seven yes/no answers
// and its two descriptions in the plain rows of the stand-in host's section form. The controls the
// section page reaches are typed members; their window names are those the tooltip table knows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

class wxCheckBox;

namespace Tarvo::paneles::estandaresGestion::vistaDetalle {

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

    wxWindow* nombre = nullptr;
    wxCheckBox* certificadoVoluntarioCheckBox = nullptr;
    wxWindow* descripcionVoluntarioText = nullptr;  // the caption of descripcionVoluntario
    wxWindow* descripcionVoluntario = nullptr;
    wxWindow* descripcionDetallada = nullptr;

private:
    // The form's values into the record (a new one for the open audit on "anadirBoton").
    void escribirDatos(Tarvo::librerias::ormLigero::models::Model& instancia) override;

    class Formulario;
    std::unique_ptr<Formulario> formulario_;
};

}  // namespace Tarvo::paneles::estandaresGestion::vistaDetalle
