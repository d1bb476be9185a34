// The general data detail panel on the example project: its form, the identifier check, storing and loading
// the record with its four report texts, and the picture of each text.
#include "Tarvo/paneles/datosGenerales/vistaDetalle.h"


#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/statbox.h>
#include <wx/tooltip.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/visorFoto.h"
#include "Tarvo/tips.h"
#include "paneles/iluminacion_soporte.h"
#include "paneles/secciones_soporte.h"
#include "plataforma/controlesBase/campoTexto.h"
#include "plataforma/controlesBase/rotuloFijo.h"
#include "soporte/gui.h"

namespace {

namespace vd = Tarvo::paneles::datosGenerales::vistaDetalle;
namespace orm = Tarvo::librerias::ormLigero::models;
using Tarvo::estadoComun::vg;
using Tarvo::models::DatosGenerales;
using pruebaSecciones::utf8;
using pruebaLuz::escribir;
using pruebaLuz::texto;
using pruebaLuz::visores;
using vd::VistaDetalle;



// The inherited fixture supplies `panel`, `marco`, `ejemplo` and `avisos`. This class only adds
// ordered lists of the panel's controls, so that the tests can loop over them and compare their
// states in one go.
class PanelDatosGenerales : public pruebaLuz::PanelEnEjemplo<VistaDetalle> {
protected:
    std::vector<wxTextCtrl*> campos() const {
        return {panel->codigoIdentificador, panel->textoIntroduccionAntecedentes, panel->textoDatosGenerales,
                panel->textoDatosGeneralesSistemas, panel->textoConclusionesConsideraciones};
    }
    // The order is part of the contract: group by group from the top, "ver" before "borrar". Group
    // g, counted from 0, has its pair at positions 2g and 2g + 1, so the building's data (g = 1)
    // are at 2 and 3. The literal vectors compared with habilitados() rely on it.
    std::vector<wxButton*> verYBorrar() const {
        return {panel->verButtonAntecedentes,      panel->borrarButtonAntecedentes,
                panel->verButtonDatosEdificio,     panel->borrarButtonDatosEdificio,
                panel->verButtonGeneralesSistemas, panel->borrarButtonGeneralesSistemas,
                panel->verButtonConclusiones,      panel->borrarButtonConclusiones};
    }
    // A snapshot, not a live view: it has to be taken again after each action. One comparison then
    // covers the eight buttons, including those that should not have changed.
    std::vector<bool> habilitados() const {
        std::vector<bool> r;
        for (wxButton* b : verYBorrar()) r.push_back(b->IsEnabled());
        return r;
    }
};

TEST_F(PanelDatosGenerales, ElPanelNuevoTieneSuFormulario) {
    const auto& ids = vd::identificadores();
    comprobarIdentidad(ids.wxID_PANEL1);

    EXPECT_EQ(utf8(panel->codigoIdentificadorText->GetLabel()), "Código identificador del edificio");
    EXPECT_EQ(utf8(panel->codigoIdentificador->GetName()), "codigoIdentificador");
    EXPECT_EQ(panel->codigoIdentificador->GetRect(), wxRect(170, 10, 230, 21));
    // One row per group. Only `y`, the top of the box, is given; the places of the box and the
    // text are derived from it. The rows are 114 apart: a box of 100 and a gap of 14.
    const struct {
        wxStaticBox* caja;
        wxTextCtrl* texto;
        wxButton* imagen;
        const char* titulo;
        const char* nombreTexto;
        const char* nombreBotones;
        int y;
    } grupos[] = {
        {panel->introduccionAntecedentesText, panel->textoIntroduccionAntecedentes,
         panel->imagenIntroduccionAntecedentesButton, "Introducción y antecedentes", "textoIntroduccionAntecedentes",
         "imagenStringAntecedentes", 36},
        {panel->datosGeneralesText, panel->textoDatosGenerales, panel->imagenDatosEdificioButton,
         "Datos generales del edificio", "textoDatosGenerales", "imagenStringDatosEdificio", 150},
        {panel->datosGeneralesSistemasText, panel->textoDatosGeneralesSistemas, panel->imagenGeneralesSistemasButton,
         "Datos generales de los sistemas", "textoDatosGeneralesSistemas", "imagenStringSistemas", 264},
        {panel->conclusionesConsideracionesText, panel->textoConclusionesConsideraciones,
         panel->imagenConclusionesConsideracionesButton, "Conclusiones y otras consideraciones",
         "textoConclusionesConsideraciones", "imagenStringConclusiones", 378},
    };
    for (const auto& g : grupos) {
        EXPECT_EQ(utf8(g.caja->GetLabel()), g.titulo);
        EXPECT_EQ(g.caja->GetRect(), wxRect(0, g.y, 730, 100));
        EXPECT_EQ(g.caja->GetForegroundColour(), wxColour(0, 0, 100));
        EXPECT_EQ(g.caja->GetFont().GetStyle(), wxFONTSTYLE_ITALIC);
        EXPECT_EQ(utf8(g.texto->GetName()), g.nombreTexto);
        EXPECT_TRUE(g.texto->IsMultiLine());
        // Relative to the box: for the first group, y = 36, the text starts at 56 and ends at 121,
        // inside a box that ends at 136.
        EXPECT_EQ(g.texto->GetRect(), wxRect(15, g.y + 20, 400, 65));
        EXPECT_EQ(utf8(g.imagen->GetName()), g.nombreBotones);
        EXPECT_EQ(utf8(g.imagen->GetLabel()), "Imagen");
        EXPECT_TRUE(g.imagen->IsEnabled());
        // The four image buttons share one id and so do the four texts, so an id tells the kind of
        // control but not its group.
        EXPECT_EQ(g.imagen->GetId(), ids.wxID_PANEL1ACTUALIZARBUTTON);
        EXPECT_EQ(g.texto->GetId(), ids.wxID_PANEL1DESCRIPCION);
    }
    // A view or delete button has the same name as the image button of its group, and that name is
    // also the panel's string member that holds the picture. The name tells the group, not the
    // action.
    EXPECT_EQ(utf8(panel->verButtonDatosEdificio->GetName()), "imagenStringDatosEdificio");
    EXPECT_EQ(utf8(panel->borrarButtonConclusiones->GetName()), "imagenStringConclusiones");
    // The buttons start 20 below the top of their box, like the text: 378 + 20 = 398. The right
    // edge, 630 + 90 = 720, stays 10 inside the box's 730.
    EXPECT_EQ(panel->borrarButtonConclusiones->GetRect(), wxRect(630, 398, 90, 20));
    // Without a picture there is nothing to see or delete, so the eight start disabled, unlike the
    // image buttons above.
    for (wxButton* b : verYBorrar()) {
        EXPECT_FALSE(b->IsEnabled());
        EXPECT_EQ(b->GetId(), ids.wxID_PANEL1VERBUTTON);
    }
    // The cast is unchecked: it holds only while the panel really creates a CampoTexto for this
    // member. The control carries this message even though an empty text is accepted, as the next
    // test shows.
    EXPECT_EQ(utf8(static_cast<Tarvo::controlesBase::campoTexto::CampoTexto*>(panel->textoDatosGenerales)->mensajeError),
              "Introduzca un texto para los datos generales del edificio");

    panel->conNombresDeAtributo([this] { Tarvo::tips::tipsDatosGenerales(panel); });
    // Fatal on failure, because the next line dereferences the tooltip.
    ASSERT_NE(panel->codigoIdentificador->GetToolTip(), nullptr);
    EXPECT_EQ(utf8(panel->codigoIdentificador->GetToolTip()->GetTip()),
              "Código identificador del edificio propio de la organización");
    EXPECT_NE(panel->textoDatosGenerales->GetToolTip(), nullptr);
    // The name is read again because the tips were set inside conNombresDeAtributo, which must
    // leave the control with the name it was built with.
    EXPECT_EQ(utf8(panel->codigoIdentificador->GetName()), "codigoIdentificador");
}

TEST_F(PanelDatosGenerales, SoloElCodigoIdentificadorSeComprueba) {
    const std::string linea = "  - codigoIdentificador: Introduzca un código identificador del edificio";
    // The new form has an empty code, and both actions must refuse it alike. The pair holds the
    // verdict and the text for the message; the whole text is compared, leading blanks included.
    for (const char* accion : {"anadirBoton", "modificarBoton"})
        EXPECT_EQ(panel->comprobarDatos(accion), std::make_pair(false, linea)) << accion;
    escribir(panel->codigoIdentificador, "ED-042");
    EXPECT_EQ(panel->comprobarDatos("anadirBoton"), std::make_pair(true, std::string()));  // texts empty
    // comprobarDatos hands its text back to the caller and shows nothing itself, not even for the
    // two refusals above.
    EXPECT_TRUE(avisos.vistos().empty());
}

TEST_F(PanelDatosGenerales, AnadirYModificarGuardanLosNueveCampos) {
    // The example starts without this list, so the sizes 1 and 2 expected further down count only
    // the records made here.
    EXPECT_FALSE(vg.proyecto->tiene("datosGenerales"));
    escribir(panel->codigoIdentificador, "ED-042");
    escribir(panel->textoIntroduccionAntecedentes, "Auditoría pedida por la comunidad");
    escribir(panel->textoDatosGenerales, " ");
    escribir(panel->textoConclusionesConsideraciones, "Cambiar la caldera");
    // The member is set directly, without the file dialog: cogerDatos takes the picture from this
    // string, so the state of the buttons plays no part.
    panel->imagenStringDatosEdificio = "iVBORw0KGgo=";
    panel->cogerDatos("anadirBoton");
    auto lista = vg.proyecto->listaDe<DatosGenerales>("datosGenerales");
    // Fatal on failure, because the first element is read next.
    ASSERT_EQ(lista.size(), 1u);
    const auto r = lista[0];
    EXPECT_EQ(r->getTexto("codigoIdentificador"), "ED-042");
    EXPECT_EQ(r->getTexto("antecedentes"), "Auditoría pedida por la comunidad");
    EXPECT_EQ(r->getTexto("datosGenerales"), " ");
    EXPECT_EQ(r->getTexto("sistemas"), "");  // emptied text: empty, not the default blank
    EXPECT_EQ(r->getTexto("conclusiones"), "Cambiar la caldera");
    EXPECT_EQ(r->getTexto("imagenDatosGenerales"), "iVBORw0KGgo=");
    EXPECT_EQ(r->getTexto("imagenAntecedentes"), "");
    // Not one of the nine values taken from the form; it is expected to be false after an add.
    EXPECT_FALSE(r->get("tieneSistema").comoBool());
    EXPECT_TRUE(avisos.vistos().empty());

    // A modify writes in place; an empty code is stored as it is (no record check here).
    const auto id = r->getEntero("id");
    escribir(panel->codigoIdentificador, "");
    escribir(panel->textoDatosGeneralesSistemas, "Caldera de gas");
    // An empty string has to overwrite the stored picture. If a modify skipped empty values, a
    // deleted picture would come back at the next load.
    panel->imagenStringDatosEdificio.clear();
    panel->imagenStringSistemas = "Qk0=";
    panel->cogerDatos("modificarBoton", r);
    // Still one record, and with the same id: the modify neither adds a record nor replaces the
    // old one.
    EXPECT_EQ(vg.proyecto->listaDe<DatosGenerales>("datosGenerales").size(), 1u);
    EXPECT_EQ(r->getEntero("id"), id);
    EXPECT_EQ(r->getTexto("codigoIdentificador"), "");
    EXPECT_EQ(r->getTexto("sistemas"), "Caldera de gas");
    EXPECT_EQ(r->getTexto("imagenDatosGenerales"), "");
    EXPECT_EQ(r->getTexto("imagenSistemas"), "Qk0=");
    EXPECT_TRUE(avisos.vistos().empty());

    // An add with a record given creates another one and leaves the given one alone.
    escribir(panel->codigoIdentificador, "ED-043");
    // The action's name decides between creating and writing in place, not the presence of a
    // record.
    panel->cogerDatos("anadirBoton", r);
    EXPECT_EQ(vg.proyecto->listaDe<DatosGenerales>("datosGenerales").size(), 2u);
    // The given record still has the empty code of the modify above, so a stray write of "ED-043"
    // into it would show here.
    EXPECT_EQ(r->getTexto("codigoIdentificador"), "");
}

TEST_F(PanelDatosGenerales, CargarYVaciarElFormulario) {
    // Built without the form, and with two texts and two pictures left unset, so that loading has
    // to cope with defaults as well as with values.
    auto r = orm::crear<DatosGenerales>();
    r->set("proyecto", vg.proyecto);
    r->set("codigoIdentificador", "ED-042");
    r->set("antecedentes", "Antecedentes");
    r->set("conclusiones", "Conclusiones");
    r->set("imagenAntecedentes", "AAAA");
    r->set("imagenSistemas", "BBBB");
    panel->cargarDatos(r);
    EXPECT_EQ(texto(panel->codigoIdentificador), "ED-042");
    EXPECT_EQ(texto(panel->textoIntroduccionAntecedentes), "Antecedentes");
    EXPECT_EQ(texto(panel->textoDatosGenerales), " ");  // the field's default
    EXPECT_EQ(texto(panel->textoConclusionesConsideraciones), "Conclusiones");
    EXPECT_EQ(panel->imagenStringAntecedentes, "AAAA");
    EXPECT_EQ(panel->imagenStringDatosEdificio, "");
    EXPECT_EQ(panel->imagenStringSistemas, "BBBB");
    // Each pair follows its own string: the first and third groups have one, so positions 0, 1, 4
    // and 5 are enabled, and the other two groups stay disabled.
    EXPECT_EQ(habilitados(), (std::vector<bool>{true, true, false, false, true, true, false, false}));

    // Stored again unchanged, the blank default stays a blank.
    panel->cogerDatos("modificarBoton", r);
    EXPECT_EQ(r->getTexto("datosGenerales"), " ");
    EXPECT_EQ(r->getTexto("imagenSistemas"), "BBBB");

    // Loading a null record is how the form is emptied. The texts become truly empty, not the
    // single blank that an unset text of a record gives.
    panel->cargarDatos(nullptr);
    for (wxTextCtrl* c : campos()) EXPECT_EQ(texto(c), "") << utf8(c->GetName());
    for (const std::string* i : {&panel->imagenStringAntecedentes, &panel->imagenStringDatosEdificio,
                                 &panel->imagenStringSistemas, &panel->imagenStringConclusiones})
        EXPECT_TRUE(i->empty());
    EXPECT_EQ(habilitados(), std::vector<bool>(8, false));
    // Choosing a picture must stay possible on an empty form, so this button does not follow the
    // string as the other two do.
    EXPECT_TRUE(panel->imagenDatosEdificioButton->IsEnabled());
}

TEST_F(PanelDatosGenerales, LasImagenesDeCadaTexto) {
    // The references below bind to members of this object, so it has to live until the end of the
    // test. Both `mayusculas` and `png` are expected to load as the same `base64`.
    const pruebaLuz::Fotos fotos(ejemplo.carpeta, ".tif");
    const std::string& png = fotos.png;
    const std::string& mayusculas = fotos.mayusculas;
    const std::string& roto = fotos.roto;
    const std::string& base64 = fotos.base64;

    // Stands in for the file dialog: each responder() call gives the answer to the next press, and
    // a press without an answer counts as cancelled.
    soporte::ArchivosElegidos archivos;
    archivos.responder(mayusculas);
    soporte::pulsarBoton(panel->imagenDatosEdificioButton);
    ASSERT_EQ(archivos.vistos().size(), 1u);
    EXPECT_EQ(archivos.vistos()[0].mensaje, "Seleccione una imagen del edificio");
    EXPECT_EQ(archivos.vistos()[0].carpeta, vd::Directorio() + "/Imagenes");
    EXPECT_EQ(panel->imagenStringDatosEdificio, base64);
    EXPECT_TRUE(panel->imagenStringAntecedentes.empty());
    // Only the pair of the building's data, positions 2 and 3, changes. A picture stored under the
    // wrong group would enable another pair.
    EXPECT_EQ(habilitados(), (std::vector<bool>{false, false, true, true, false, false, false, false}));

    archivos.responder(png);
    soporte::pulsarBoton(panel->imagenGeneralesSistemasButton);
    EXPECT_EQ(panel->imagenStringSistemas, base64);

    // Refused formats keep the group's picture.
    for (const char* rechazada : {"/f/plano.jpeg", "/f/plano.gif", "/f.d/plano"}) {
        // The three cases are an ending close to an accepted one (.jpeg against .jpg), one that is
        // not listed, and a path whose only dot is in the folder, so the file has no extension at
        // all.
        archivos.responder(std::string(rechazada));
        soporte::pulsarBoton(panel->imagenDatosEdificioButton);
        EXPECT_EQ(panel->imagenStringDatosEdificio, base64) << rechazada;
    }
    // One message for each refusal and none for the two accepted files before them, so index 2 is
    // the last refusal.
    ASSERT_EQ(avisos.vistos().size(), 3u);
    EXPECT_EQ(avisos.vistos()[2].texto,
              "La imagen seleccionada no puede ser cargada porque el formato es erróneo. Los formatos disponibles "
              "son: .jpg, .png, .bmp, .ico, .tif.");
    EXPECT_EQ(avisos.vistos()[2].titulo, "Aviso");
    soporte::pulsarBoton(panel->imagenDatosEdificioButton);  // cancelled
    EXPECT_EQ(panel->imagenStringDatosEdificio, base64);

    // Each "Ver imagen" opens a viewer of its own group; "Borrar imagen" opens none.
    soporte::pulsarBoton(panel->verButtonDatosEdificio);
    // The second press must open a second viewer beside the first rather than reuse it, hence the
    // count of 2.
    soporte::pulsarBoton(panel->verButtonDatosEdificio);
    EXPECT_EQ(visores(marco), 2);
    soporte::pulsarBoton(panel->borrarButtonGeneralesSistemas);
    EXPECT_EQ(visores(marco), 2);
    // Deleting empties only its own group's string; the building's picture and its two buttons
    // keep their state.
    EXPECT_TRUE(panel->imagenStringSistemas.empty());
    EXPECT_EQ(panel->imagenStringDatosEdificio, base64);
    EXPECT_EQ(habilitados(), (std::vector<bool>{false, false, true, true, false, false, false, false}));

    // A file the host cannot convert keeps that group's picture.
    archivos.responder(roto);
    soporte::pulsarBoton(panel->imagenDatosEdificioButton);
    // The fourth message also proves that the cancelled dialog showed none. This file passes the
    // check of its extension and fails later, so the text differs from the one for a wrong format.
    ASSERT_EQ(avisos.vistos().size(), 4u);
    EXPECT_EQ(avisos.vistos()[3].texto, "La imagen seleccionada no puede ser cargada.");
    EXPECT_EQ(panel->imagenStringDatosEdificio, base64);
    EXPECT_EQ(habilitados(), (std::vector<bool>{false, false, true, true, false, false, false, false}));

    // The pictures reach the record's four fields when it is stored.
    archivos.responder(png);
    soporte::pulsarBoton(panel->imagenConclusionesConsideracionesButton);
    escribir(panel->codigoIdentificador, "ED-042");
    panel->cogerDatos("anadirBoton");
    const auto r = vg.proyecto->listaDe<DatosGenerales>("datosGenerales").at(0);
    EXPECT_EQ(r->getTexto("imagenConclusiones"), base64);
    EXPECT_EQ(r->getTexto("imagenDatosGenerales"), base64);
    // This picture was chosen and then deleted before storing, so the new record must not receive
    // it.
    EXPECT_EQ(r->getTexto("imagenSistemas"), "");
}

}  // namespace
