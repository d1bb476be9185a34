// The detail form of the general data section: the audit's one general data record (the building identifier
// code and four report texts, each with a picture of its own), its load, check and store, and the picture
// buttons of each report text.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Tarvo/paneles/controlesDetalle.h"
#include "Tarvo/paneles/protocoloSeccion.h"
#include "plataforma/anfitrion/ventanas.h"
#include "plataforma/controlesBase/lienzoBase.h"

namespace Tarvo::paneles::datosGenerales::vistaDetalle {

namespace orm = librerias::ormLigero::models;

// The module's window ids, drawn once for the process in this order. Like controls share one: the four
// boxes, the four texts, the four "Imagen" buttons, and the eight "Ver imagen" / "Borrar imagen" buttons.
struct Identificadores {
    wxWindowID wxID_PANEL1, wxID_PANEL1NOMBREINSTALACION, wxID_PANEL1NOMBREINSTALACIONTEXT, wxID_PANEL1DESCRIPCION,
        wxID_CARACTERISTICASLINEATEXT, wxID_PANEL1ACTUALIZARBUTTON, wxID_PANEL1VERBUTTON;
};
const Identificadores& identificadores();

// The host's installation folder, asked once of the host's folder locator (before the first panel is built).
const std::string& Directorio();

class VistaDetalle : public controlesBase::lienzoBase::LienzoBase,
                     public anfitrion::ConPadreTarvo,
                     public protocoloSeccion::PanelSeccion {
public:
    // `id` is not used: every panel has the id wxID_PANEL1. `real_parent` is the logical owner kept in
    // `parent` (the window parent when null). The page builds it with itself as parent, id -1, (230, 83),
    // 770 × 500, wxTAB_TRAVERSAL.
    VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name, wxWindow* real_parent = nullptr);

    // The widget check: only the identifier code is consulted; (passes, "" or one "  - name: message" line).
    std::pair<bool, std::string> comprobarDatos(const std::string& accion) override;
    // Shows the record, or empties the form (null).
    void cargarDatos(const std::shared_ptr<orm::Model>& instancia) override;
    // The tooltip table (Tarvo/tips.h) finds controls by window name, while the code field and the texts carry
    // their window names through the translation function (the check message shows them).
    // Runs `trabajo` (the page's tips call) while those controls carry their attribute names, then gives
    // them back their own names, also when `trabajo` throws.
    void conNombresDeAtributo(const std::function<void()>& trabajo);

    anfitrion::ConPadreTarvo* parentTarvo() override;

    wxWindow* parent;  // the logical owner (the section page); not owned

    // Public for what reads them by name: the page's tooltip table, the page itself and the tests.
    controlesBase::rotuloFijo::RotuloFijo* codigoIdentificadorText = nullptr;
    controlesBase::campoTexto::CampoTexto* codigoIdentificador = nullptr;

    wxStaticBox* introduccionAntecedentesText = nullptr;
    controlesBase::campoTexto::CampoTexto* textoIntroduccionAntecedentes = nullptr;
    wxButton* imagenIntroduccionAntecedentesButton = nullptr;
    wxButton* verButtonAntecedentes = nullptr;
    wxButton* borrarButtonAntecedentes = nullptr;

    wxStaticBox* datosGeneralesText = nullptr;
    controlesBase::campoTexto::CampoTexto* textoDatosGenerales = nullptr;
    wxButton* imagenDatosEdificioButton = nullptr;
    wxButton* verButtonDatosEdificio = nullptr;
    wxButton* borrarButtonDatosEdificio = nullptr;

    wxStaticBox* datosGeneralesSistemasText = nullptr;
    controlesBase::campoTexto::CampoTexto* textoDatosGeneralesSistemas = nullptr;
    wxButton* imagenGeneralesSistemasButton = nullptr;
    wxButton* verButtonGeneralesSistemas = nullptr;
    wxButton* borrarButtonGeneralesSistemas = nullptr;

    wxStaticBox* conclusionesConsideracionesText = nullptr;
    controlesBase::campoTexto::CampoTexto* textoConclusionesConsideraciones = nullptr;
    wxButton* imagenConclusionesConsideracionesButton = nullptr;
    wxButton* verButtonConclusiones = nullptr;
    wxButton* borrarButtonConclusiones = nullptr;

    // The pictures of the four groups as Base64 text; empty for none.
    std::string imagenStringAntecedentes;
    std::string imagenStringDatosEdificio;
    std::string imagenStringSistemas;
    std::string imagenStringConclusiones;

private:
    // The form into the record (a new DatosGenerales for "anadirBoton"). No record check follows a store.
    void escribirDatos(orm::Model& registro) override;
    // The picture buttons; the group is the clicked button's window name (an image text's name below).
    void OnCargarImagen(wxCommandEvent& event);
    // Each group's "Ver imagen" and "Borrar imagen" enabled exactly while the group holds a picture.
    void habilitarBoton();
    void OnVerImagen(wxCommandEvent& event);
    void OnBorrarImagen(wxCommandEvent& event);

    // The image text of a group by its name ("imagenStringAntecedentes", "imagenStringDatosEdificio",
    // "imagenStringSistemas", "imagenStringConclusiones"); null for any other name.
    std::string* imagenDeGrupo(const wxString& nombre);

    void _init_ctrls(wxWindow* prnt, wxWindowID id, const wxPoint& posi, const wxSize& siz, long styles,
                     const wxString& named);
};

}  // namespace Tarvo::paneles::datosGenerales::vistaDetalle
