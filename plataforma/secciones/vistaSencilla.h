// The detail panel of plain fields that the stand-in sections share: one row per field of a section's
// description (its caption, then its control, under the field's window name), the record's values in and out,
// following the section protocol. The sibling detail panels derive from it with their own fields; the
// description itself (hojaSencilla::Seccion) stays with the stand-in host.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "Tarvo/librerias/ormLigero/models.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

namespace vadro::secciones::hojaSencilla {
struct Seccion;
}

namespace vadro::secciones::vistaSencilla {

// Built as (section, page, id, pos, size, style, name); its `parent` is the page. The section description
// must outlive the panel.
class VistaSencilla : public Tarvo::controlesBase::lienzoBase::LienzoBase,
                      public anfitrion::ConPadreTarvo,
                      public Tarvo::paneles::protocoloSeccion::PanelSeccion {
public:
    VistaSencilla(const hojaSencilla::Seccion& seccion, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                  const wxSize& size, long style, const wxString& name);
    ~VistaSencilla() override;

    // The record's values into the form (an empty form for none).
    void cargarDatos(const std::shared_ptr<Tarvo::librerias::ormLigero::models::Model>& instancia) override;
    // Whether every control passes its check, and the list of those that fail.
    std::pair<bool, std::string> comprobarDatos(const std::string& accion) override;

    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the page; not owned
    std::map<std::string, wxWindow*> controles;  // the form's controls by window name

private:
    // The form's values into the record (a new one for the open audit on "anadirBoton"), then what the
    // section derives.
    void escribirDatos(Tarvo::librerias::ormLigero::models::Model& instancia) override;

    const hojaSencilla::Seccion& seccion_;
};

}  // namespace vadro::secciones::vistaSencilla
