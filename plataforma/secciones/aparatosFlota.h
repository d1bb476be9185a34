// The stand-in host's sibling parts of three audit sections whose real panels and bars this repository does
// not hold: the detail panels of other equipment and of mobility (small forms of plain fields that follow the
// section protocol, with the controls the sections' tooltips name) and the add, modify and delete bars of other
// equipment, mobility and improvement measures. The measures bar refuses to delete a measure that stands for an
// improvement set of the host project: the next opening of the audit would bring it back.
#pragma once

#include "Tarvo/models.h"
#include "Tarvo/paneles/instalacionesTermicas/barraAcciones.h"
#include "plataforma/secciones/hojaSencilla.h"

namespace vadro::secciones::aparatosFlota {

// The two forms as the panels build them.
const hojaSencilla::Seccion& seccionOtrosEquipos();
const hojaSencilla::Seccion& seccionMovilidad();

// A section's detail panel, built as (page, id, pos, size, style, name); its `parent` is the page.
template <const hojaSencilla::Seccion& (*seccion)()>
class Vista : public hojaSencilla::VistaDetalle {
public:
    Vista(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style, const wxString& name)
        : hojaSencilla::VistaDetalle(seccion(), parent, id, pos, size, style, name) {}
};
using VistaOtrosEquipos = Vista<&seccionOtrosEquipos>;  // nombre, categoriaChoice, descripcion, …
using VistaMovilidad = Vista<&seccionMovilidad>;        // nombre, claseChoice, tipoChoice, …

using Tarvo::paneles::instalacionesTermicas::barraAcciones::BarraAnadirModificarBorrar;

// The bar of the section whose records are of class Registro; each bar class draws its own window ids once.
template <class Registro>
class Barra : public BarraAnadirModificarBorrar {
public:
    Barra(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style, const wxString& name)
        : BarraAnadirModificarBorrar(parent, id, pos, size, style, name, Registro::meta(), identificadores()) {}

    static const Identificadores& identificadores() {
        static const Identificadores ids = BarraAnadirModificarBorrar::reservarIdentificadores();
        return ids;
    }
};

using BarraOtrosEquipos = Barra<Tarvo::models::OtroEquipo>;
using BarraMovilidad = Barra<Tarvo::models::Vehiculo>;

// The improvement-measures bar: as the others, but "Borrar" on a host measure shows why it is not deleted
// ("Aviso") and deletes nothing.
class BarraMedidas : public Barra<Tarvo::models::MedidaMejora> {
public:
    BarraMedidas(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                 const wxString& name);
};

}  // namespace vadro::secciones::aparatosFlota
