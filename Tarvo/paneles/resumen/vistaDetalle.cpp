#include "Tarvo/paneles/resumen/vistaDetalle.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/font.h>
#include <wx/grid.h>
#include <wx/radiobut.h>
#include <wx/windowid.h>

#include "Tarvo/estadoComun.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/rotulosIdioma.h"
#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/controlesBase/rotuloFijo.h"

namespace Tarvo::paneles::resumen::vistaDetalle {

namespace orm = librerias::ormLigero::models;
using controlesBase::rotuloFijo::RotuloFijo;
using estadoComun::vg;
using models::InstalacionInterfazVadro;
using rotulosIdioma::_;

namespace {

// Loading the module: the process locale for display, then the window ids, in this order.
const bool cargado = [] {
    std::setlocale(LC_ALL, "");
    identificadores();
    return true;
}();

// A handler's failure is logged and goes no further: it never reaches the host's event loop.
template <class F>
void protegido(const char* que, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        anfitrion::registro(anfitrion::Nivel::error, que, anfitrion::descripcionExcepcion(e));
    } catch (...) {
        anfitrion::registro(anfitrion::Nivel::error, que, "excepción desconocida");
    }
}

wxString utf8(const std::string& s) { return wxString::FromUTF8(s); }

// A value as a text cell shows it: texts as they stand, anything else in its text form.
wxString textoCelda(const orm::Valor& v) { return v.esTexto() ? utf8(v.comoTexto()) : utf8(orm::textoDe(v)); }

// A fuel key of the listings: a text, or none (the ambient energy of the host is none or the empty text).
using Clave = std::optional<std::string>;

bool mismaClave(const orm::Valor& v, const Clave& clave) {
    if (!clave) return v.esNada();
    return v.esTexto() && v.comoTexto() == *clave;
}

// The adjustment factor of a host installation: that of its audit record, 1.0 when none is tied to it.
double factorDe(const InstalacionInterfazVadro& instalacion) {
    if (!instalacion.tieneAtributo("instalacionTermicaTarvo")) return 1.0;
    const orm::RefObjeto registro = instalacion.getObjeto("instalacionTermicaTarvo");
    if (!registro) return 1.0;
    return registro->getDecimal("factorAjuste");
}

// The yearly equivalent hours of the audit project of a host installation's project.
double horasEquivalentes(const InstalacionInterfazVadro& instalacion) {
    const auto anfitrion = instalacion.proyecto();
    if (!anfitrion) throw std::runtime_error("la instalación " + instalacion.getTexto("nombre") + " no tiene proyecto");
    const auto proyecto = anfitrion->getObjeto<models::Proyecto>("proyectoTarvo");
    if (!proyecto) throw std::runtime_error("el proyecto del anfitrión no está ligado a la auditoría");
    return proyecto->numeroHorasEquivalente();
}

bool contiene(const std::string& texto, const char* parte) { return texto.find(parte) != std::string::npos; }

bool esBomba(const std::string& clase) {
    for (const char* nombre : {"Bomba", "BombaConocida", "BombaEstimada", "BombaEstimadaPorCurva",
                               "BombaEstimadaPorEscalones"})
        if (clase == nombre) return true;
    return false;
}

constexpr const char* kContribucion = "ContribucionEnergetica";

const std::shared_ptr<models::Proyecto>& proyectoAbierto() {
    if (!vg.proyecto) throw std::runtime_error("no hay ninguna auditoría abierta");
    return vg.proyecto;
}

std::vector<std::shared_ptr<InstalacionInterfazVadro>> instalacionesAnfitrion() {
    const auto anfitrion = proyectoAbierto()->proyectoInterfazVadro();
    if (!anfitrion) throw std::runtime_error("la auditoría no está ligada a un proyecto del anfitrión");
    return anfitrion->listaDe<InstalacionInterfazVadro>("instalaciones");
}

// The records of one class that belong to the open project (with more criteria when given).
std::shared_ptr<orm::ListaModelos> delProyecto(const orm::Clase& clase, const orm::Nombrados& mas = {}) {
    orm::Nombrados criterios{{"proyecto", orm::Valor(proyectoAbierto())}};
    for (const auto& [nombre, valor] : mas) criterios.poner(nombre, valor);
    return clase.objects().filter(criterios);
}

void alinearDerecha(Tabla* t, int fila, int columna) { t->SetCellAlignment(fila, columna, wxALIGN_RIGHT, wxALIGN_CENTRE); }

void celdaNumero(Tabla* t, int fila, int columna, double valor) {
    t->SetCellValue(fila, columna, textoConsumo(valor));
    alinearDerecha(t, fila, columna);
}

void terminarFila(Tabla* t, int& contFilas) {
    ++contFilas;
    t->AppendRows(1);
}

void anchos(Tabla* t, std::initializer_list<int> columnas) {
    t->ForceRefresh();
    int columna = 0;
    for (int ancho : columnas) t->SetColSize(columna++, ancho);
}

void cabeceras(Tabla* t, std::initializer_list<wxString> textos) {
    t->CreateGrid(0, static_cast<int>(textos.size()));
    int columna = 0;
    for (const wxString& texto : textos) t->SetColLabelValue(columna++, texto);
}

// A fuel entry of the listings: the key and its translated label.
struct Entrada {
    Clave clave;
    wxString rotulo;
};

std::vector<Entrada> entradasDe(const listados::Listado& listado) {
    std::vector<Entrada> r;
    for (const auto& fila : listado) r.push_back({fila.clave, fila.rotulo()});
    return r;
}

// The two ambient entries: key none and key the empty text, both "Medioambiente".
void anadirMedioambiente(std::vector<Entrada>& entradas) {
    entradas.push_back({std::nullopt, _("Medioambiente")});
    entradas.push_back({std::string(), _("Medioambiente")});
}

// A fuel that a host installation names, as the listings show it: its translation, "Medioambiente" for
// the ambient energy (none or the empty text).
wxString textoCombustible(const orm::Valor& combustible) {
    if (combustible.esNada() || (combustible.esTexto() && combustible.comoTexto().empty())) return _("Medioambiente");
    return _(textoCelda(combustible));
}

// The open project's improvement measures, in the order they were made.
std::vector<std::shared_ptr<models::MedidaMejora>> medidasDelProyecto() {
    std::vector<std::shared_ptr<models::MedidaMejora>> r;
    const auto lista = delProyecto(models::MedidaMejora::meta());  // kept alive while it is walked
    for (const auto& m : *lista)
        if (auto medida = std::dynamic_pointer_cast<models::MedidaMejora>(m)) r.push_back(std::move(medida));
    return r;
}

// The unit price of a fuel key: the costeFijoMensual of the one consumption record of that key.
std::optional<double> precioUnitario(const std::string& clave) {
    try {
        const auto consumo = models::Consumo::meta().objects().get({{"tipoEnergia", clave}});
        if (!consumo) return std::nullopt;
        return consumo->getDecimal("costeFijoMensual");
    } catch (...) {
        return std::nullopt;
    }
}

// The fuel key of a measure's saved energy (host carrier names mapped to the keys of the consumption records).
std::string claveCombustibleMedida(const std::string& fuente) {
    if (fuente == "GasNatural") return "Gas Natural";
    if (fuente == "Gasoil") return "Gasóleo-C";
    if (fuente == "Carbon") return "Carbón";
    if (fuente == "BiomasaNoDens") return "Biomasa/Renovable";
    return fuente;
}

}  // namespace

const Identificadores& identificadores() {
    static const std::vector<wxWindowIDRef> reservados = [] {
        std::vector<wxWindowIDRef> r;
        for (int i = 0; i < 10; ++i) r.emplace_back(wxWindow::NewControlId());
        return r;
    }();
    static const Identificadores ids{reservados[0], reservados[1], reservados[2], reservados[3], reservados[4],
                                     reservados[5], reservados[6], reservados[7], reservados[8], reservados[9]};
    return ids;
}

wxString textoConsumo(double valor) {
    if (valor == 0.0) valor = 0.0;  // no "-0.0"
    // One decimal with the locale's decimal mark and thousands grouping (the "'" flag).
    static const std::string formato = "%'.1f";
    char texto[64];
    std::snprintf(texto, sizeof texto, formato.c_str(), valor);
    return wxString(texto, wxConvLibc);
}

VistaDetalle::VistaDetalle(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name, wxWindow* real_parent)
    : parent(real_parent ? real_parent : parent) {
    (void)cargado;
    // Checked before any window exists: a constructor that threw after Create() would leave its parent a
    // child that no longer exists.
    if (!vg.proyecto) throw std::runtime_error("el resumen necesita una auditoría abierta");
    _init_ctrls(parent, id, pos, size, style, name);
}

anfitrion::ConPadreTarvo* VistaDetalle::parentTarvo() { return dynamic_cast<anfitrion::ConPadreTarvo*>(parent); }

void VistaDetalle::_init_ctrls(wxWindow* prnt, wxWindowID, const wxPoint& posi, const wxSize& siz, long styles,
                               const wxString& named) {
    const Identificadores& ids = identificadores();
    Create(prnt, ids.wxID_PANEL1, posi, siz, styles, named);

    auditoriaText = new RotuloFijo(this, ids.wxID_PANEL1AUDITORIA, _("Auditoria del edificio"), wxPoint(0, 0),
                                   wxSize(222, 18), 0, "auditoriaText");
    auditoriaText->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Tahoma"));
    auditoriaText->SetForegroundColour(wxColour(0, 64, 128));

    actualizarButton = new wxButton(this, ids.wxID_PANEL1ACTUALIZARBUTTON, _("Actualizar resumen"), wxPoint(225, 0),
                                    wxSize(300, 20), 0, wxDefaultValidator, "actualizarButton");
    actualizarButton->Bind(wxEVT_BUTTON, &VistaDetalle::OnActualizarButton, this, ids.wxID_PANEL1ACTUALIZARBUTTON);

    auto radio = [this](wxWindowID id, const wxString& rotulo, const char* nombre, wxPoint pos, wxSize tam,
                        long estilo) {
        auto* r = new wxRadioButton(this, id, rotulo, pos, tam, estilo, wxDefaultValidator, nombre);
        r->Bind(
            wxEVT_RADIOBUTTON,
            [this](wxCommandEvent& evt) {
                protegido("No se ha podido mostrar el listado del resumen.", [&] { onAgruparOSinAgruparRadio(&evt); });
            },
            id);
        return r;
    };
    sinAgrupar = radio(ids.wxID_PANEL1SINAGRUPAR, _("Listado de equipos y sistemas"), "sinAgrupar", wxPoint(20, 30),
                       wxSize(200, 13), wxRB_GROUP);
    agrupados = radio(ids.wxID_PANEL1AGRUPADOS, _("Agrupados por servicios y combustibles"), "agrupados",
                      wxPoint(20, 60), wxSize(300, 13), 0);
    agrupadosPorCombustibles = radio(ids.wxID_PANEL1AGRUPADOSPORCOMBUSTIBLES, _("Agrupados por combustibles"),
                                     "agrupadosPorCombustibles", wxPoint(20, 90), wxSize(200, 13), 0);
    agrupadosPorMejoras = radio(ids.wxID_PANEL1AGRUPADOSPORMEJORAS, _("Medidas de mejora"), "agrupadosPorMejoras",
                                wxPoint(20, 120), wxSize(200, 13), 0);
    instalacionPorMejoras =
        radio(ids.wxID_PANEL1INSTALACIONESAGRUPADOSPORMEJORAS, _("Medidas de mejora listado de equipos y sistemas"),
              "instalacionPorMejoras", wxPoint(20, 150), wxSize(250, 12), 0);

    using Montaje = void (VistaDetalle::*)(Tabla*);
    using Manejador = void (VistaDetalle::*)(wxGridEvent&);
    struct Rejilla {
        Tabla* VistaDetalle::*atributo;
        wxWindowID id;
        Montaje montaje;
        Manejador manejador;
    };
    const Rejilla rejillas[] = {
        {&VistaDetalle::listadoInstalacionPorMejoras, ids.wxID_PANEL1GRID3,
         &VistaDetalle::_init_coll_listadoResumenInstalacionPorMedidas_Columns,
         &VistaDetalle::OnListadoResumenInstalacionesMejoras},
        {&VistaDetalle::listadoResumenAgrupados, ids.wxID_PANEL1GRID3,
         &VistaDetalle::_init_coll_listadoResumenAgrupados_Columns, &VistaDetalle::OnListadoResumenAgrupados},
        {&VistaDetalle::listadoResumenSinAgrupar, ids.wxID_PANEL1GRID4,
         &VistaDetalle::_init_coll_listadoResumenSinAgrupar_Columns, &VistaDetalle::OnListadoResumenSinAgrupar},
        {&VistaDetalle::listadoResumenAgrupadosPorCombustibles, ids.wxID_PANEL1GRID4,
         &VistaDetalle::_init_coll_listadoResumenAgrupadosPorCombustibles_Columns,
         &VistaDetalle::OnListadoResumenAgrupadosPorCombustibles},
        {&VistaDetalle::listadoResumenAgrupadosPorMejoras, ids.wxID_PANEL1GRID4,
         &VistaDetalle::_init_coll_listadoResumenAgrupadosPorMejoras_Columns,
         &VistaDetalle::OnListadoResumenAgrupadosPorMejoras},
    };
    for (const Rejilla& r : rejillas) {
        Tabla* t = new Tabla(this, r.id, wxPoint(25, 180), wxSize(675, 320), wxRAISED_BORDER);
        this->*r.atributo = t;
        t->EnableEditing(false);
        (this->*r.montaje)(t);
        const Manejador manejador = r.manejador;
        t->Bind(
            wxEVT_GRID_CELL_CHANGED,
            [this, manejador](wxGridEvent& evt) {
                protegido("No se ha podido mostrar el listado del resumen.", [&] { (this->*manejador)(evt); });
            },
            r.id);
    }

    // The window exists now: a listing that fails is logged and leaves what it wrote (see the constructor).
    protegido("No se ha podido mostrar el listado del resumen.", [this] {
        onAgruparOSinAgruparRadio(nullptr);
        cargarDatos();
    });
}

// ---- Column set-ups

void VistaDetalle::_init_coll_listadoResumenInstalacionPorMedidas_Columns(Tabla*) {
    cabeceras(listadoInstalacionPorMejoras,
              {_("Nombre\nmedida"), _("Nombre instalación"), _("Servicio"), _("Tipología"), _("Combustible"),
               _("Consumo antes\nmedida (kWh/año)"), _("Consumo despues\nmedida (kWh/año)"), _("% \nahorro"),
               _("Factor\najuste"), _("Proviene\nde VADRO3")});
}

void VistaDetalle::_init_coll_listadoResumenAgrupados_Columns(Tabla*) {
    cabeceras(listadoResumenAgrupados, {_("Combustible"), _("Servicio"), _("Consumo (kWh/año)")});
}

void VistaDetalle::_init_coll_listadoResumenSinAgrupar_Columns(Tabla*) {
    cabeceras(listadoResumenSinAgrupar, {_("Nombre"), _("Servicio"), _("Tipología"), _("Combustible"),
                                         _("Consumo\n(kWh/año)"), _("Factor\najuste"), _("Proviene\nde VADRO3")});
}

void VistaDetalle::_init_coll_listadoResumenAgrupadosPorCombustibles_Columns(Tabla*) {
    cabeceras(listadoResumenAgrupadosPorCombustibles, {_("Combustible"), _("Consumo (kWh/año)")});
}

void VistaDetalle::_init_coll_listadoResumenAgrupadosPorMejoras_Columns(Tabla*) {
    cabeceras(listadoResumenAgrupadosPorMejoras, {_("Nombre"), _("Ahorro\neconómico (€)"), _("Factor\nde ajuste"),
                                                  _("Costo de\nla medida (€)"), _("Proviene\nde VADRO3")});
}

// ---- Choice of the listing shown

void VistaDetalle::onAgruparOSinAgruparRadio(wxCommandEvent*) {
    if (agrupados->GetValue()) {
        listadoResumenSinAgrupar->Hide();
        listadoResumenAgrupadosPorCombustibles->Hide();
        listadoResumenAgrupados->Show();
        listadoResumenAgrupadosPorMejoras->Hide();
        listadoInstalacionPorMejoras->Hide();
    } else if (sinAgrupar->GetValue()) {
        listadoResumenSinAgrupar->Show();
        listadoResumenAgrupados->Hide();
        listadoResumenAgrupadosPorCombustibles->Hide();
        listadoResumenAgrupadosPorMejoras->Hide();
        listadoInstalacionPorMejoras->Hide();
    } else if (agrupadosPorCombustibles->GetValue()) {
        listadoResumenAgrupadosPorCombustibles->Show();
        listadoResumenAgrupados->Hide();
        listadoResumenSinAgrupar->Hide();
        listadoResumenAgrupadosPorMejoras->Hide();
        listadoInstalacionPorMejoras->Hide();
    } else if (agrupadosPorMejoras->GetValue()) {
        listadoResumenAgrupadosPorMejoras->Show();
        listadoResumenAgrupadosPorCombustibles->Hide();
        listadoResumenAgrupados->Hide();
        listadoResumenSinAgrupar->Hide();
        listadoInstalacionPorMejoras->Hide();
    } else {
        listadoResumenAgrupadosPorMejoras->Hide();
        listadoResumenAgrupadosPorCombustibles->Hide();
        listadoResumenAgrupados->Hide();
        listadoResumenSinAgrupar->Hide();
        listadoInstalacionPorMejoras->Show();
    }
    cargarDatos();
}

void VistaDetalle::mostrarSolo(Tabla* tabla) {
    for (Tabla* t : {listadoResumenSinAgrupar, listadoResumenAgrupados, listadoResumenAgrupadosPorCombustibles,
                     listadoResumenAgrupadosPorMejoras, listadoInstalacionPorMejoras}) {
        if (t == tabla) t->Show();
        else t->Hide();
    }
}

void VistaDetalle::OnListadoResumenSinAgrupar(wxGridEvent&) { mostrarSolo(listadoResumenSinAgrupar); }
void VistaDetalle::OnListadoResumenAgrupados(wxGridEvent&) { mostrarSolo(listadoResumenAgrupados); }
void VistaDetalle::OnListadoResumenAgrupadosPorCombustibles(wxGridEvent&) {
    mostrarSolo(listadoResumenAgrupadosPorCombustibles);
}
void VistaDetalle::OnListadoResumenAgrupadosPorMejoras(wxGridEvent&) { mostrarSolo(listadoResumenAgrupadosPorMejoras); }
void VistaDetalle::OnListadoResumenInstalacionesMejoras(wxGridEvent&) { mostrarSolo(listadoInstalacionPorMejoras); }

// ---- Refresh

void VistaDetalle::refrescar(bool actualizar) {
    if (agrupados->GetValue()) cargarDatosAgrupados();
    else if (sinAgrupar->GetValue()) cargarDatosSinAgrupar();
    else if (agrupadosPorCombustibles->GetValue()) cargarDatosAgrupadosPorCombustibles();
    else if (agrupadosPorMejoras->GetValue()) cargarDatosAgrupadosPorMejoras(actualizar);
    else if (instalacionPorMejoras->GetValue()) cargarDatosInstalacionPorMejoras(actualizar);
}

void VistaDetalle::cargarDatos() { refrescar(false); }

void VistaDetalle::OnActualizarButton(wxCommandEvent&) {
    protegido("No se ha podido actualizar el resumen.", [this] { refrescar(true); });
}

void VistaDetalle::borradoTabla(Tabla* tabla) {
    tabla->ClearGrid();
    const int filas = tabla->GetNumberRows();
    for (int i = 0; i < filas; ++i) tabla->DeleteRows(0);
}

// The host keeps the closed pages alive until this handler has returned, so the listing goes on writing
// into this panel's grid afterwards.
void VistaDetalle::exportarYReabrir() {
    proyectoAbierto()->exportarAInterfazVadro();
    vg.panelSeleccionado = "resumen";
    anfitrion::menuPorCadena(this, 3).cerrarPanelesComplemento();
    anfitrion::menuPorCadena(this, 3).OnMenuClickAbrirAuditoria(nullptr);
}

// ---- Listing without grouping

void VistaDetalle::cargarDatosSinAgrupar() {
    Tabla* t = listadoResumenSinAgrupar;
    borradoTabla(t);
    t->AppendRows(1);
    const auto listado = instalacionesAnfitrion();
    int contFilas = 0;
    const double superficie = proyectoAbierto()->superficie().numero();
    const auto& tipologias = listados::dictTipologia();

    for (const auto& instalacion : listado) {
        const double factor = factorDe(*instalacion);
        const std::string clase = instalacion->nombreClase();
        auto filaAnfitrion = [&](const wxString& servicio, const wxString& tipologia, const wxString& combustible,
                                 double consumo) {
            t->SetCellValue(contFilas, 0, _(textoCelda(instalacion->get("nombre"))));
            t->SetCellValue(contFilas, 1, servicio);
            t->SetCellValue(contFilas, 2, tipologia);
            t->SetCellValue(contFilas, 3, combustible);
            celdaNumero(t, contFilas, 4, consumo);
            celdaNumero(t, contFilas, 5, factor);
            alinearDerecha(t, contFilas, 6);
            t->SetCellValue(contFilas, 6, utf8("Sí"));
            terminarFila(t, contFilas);
        };
        if (instalacion->tieneAtributo("combustible")) {
            const wxString combustible = textoCombustible(instalacion->get("combustible"));
            auto filaServicio = [&](const wxString& servicio, const char* atributo) {
                const double porMetro = instalacion->getDecimal(atributo);
                if (porMetro == 0.0) return;
                const std::string tipo = instalacion->getTexto("tipoInstalacion");
                const std::string* tipologia = tipologias.buscar(tipo);
                if (!tipologia) throw orm::ErrorClave(tipo);
                filaAnfitrion(servicio, utf8(*tipologia), combustible, porMetro * factor * superficie);
            };
            filaServicio(_("Instalación ACS"), "consumoACS");
            filaServicio(_("Instalación Cal"), "consumoCal");
            filaServicio(_("Instalación Ref"), "consumoRef");
            if (contiene(clase, kContribucion)) {
                const double generada = instalacion->getDecimal("energiaGenerada");
                if (generada > 0)
                    filaAnfitrion(_("Contribuciones renovables"), _("Contribuciones energética"),
                                  _("Electricidad"), -generada * factor);
                const double consumida = instalacion->getDecimal("energiaConsumida");
                if (consumida > 0)
                    filaAnfitrion(_("Contribuciones renovables"), _("Contribuciones energética"), combustible,
                                  consumida * factor);
            }
            continue;
        }
        const wxString electricidad = _("Electricidad");
        if (contiene(clase, "Ilumina"))
            filaAnfitrion(_("Iluminación"), _("Equipos de iluminación"), electricidad,
                          instalacion->getDecimal("potenciaReal") * horasEquivalentes(*instalacion) * factor / 1000.0);
        else if (contiene(clase, "Ventilador"))
            filaAnfitrion(_("Ventiladores"), _("Ventiladores"), electricidad,
                          instalacion->getDecimal("consumo") * factor);
        else if (esBomba(clase))
            filaAnfitrion(_("Bombeo"), _("Equipos de bombeo"), electricidad,
                          instalacion->getDecimal("consumo") * factor);
    }

    auto filaRegistro = [&](const orm::Model& registro, const wxString& servicio, const wxString& combustible,
                            const std::optional<double>& consumo) {
        t->SetCellValue(contFilas, 0, textoCelda(registro.get("nombre")));
        t->SetCellValue(contFilas, 1, _(servicio));
        t->SetCellValue(contFilas, 2, _(servicio));
        t->SetCellValue(contFilas, 3, combustible);
        t->SetCellValue(contFilas, 4, consumo ? textoConsumo(*consumo) : wxString());
        alinearDerecha(t, contFilas, 4);
        celdaNumero(t, contFilas, 5, 1.0);
        alinearDerecha(t, contFilas, 6);
        t->SetCellValue(contFilas, 6, "No");
        terminarFila(t, contFilas);
    };
    const auto equipos = delProyecto(models::OtroEquipo::meta());
    const auto vehiculos = delProyecto(models::Vehiculo::meta());
    const auto renovables = delProyecto(models::Renovable::meta());
    const auto luces = delProyecto(models::Iluminacion::meta());
    for (const auto& equipo : *equipos) {
        std::optional<double> consumo;
        try {
            consumo = std::trunc(equipo->get("consumoTotal").numero());  // whole kWh
        } catch (...) {
            consumo.reset();  // no number: the cell stays empty
        }
        filaRegistro(*equipo, _("Otros Equipos"), _(textoCelda(equipo->get("tipoEnergia"))), consumo);
    }
    for (const auto& vehiculo : *vehiculos)
        filaRegistro(*vehiculo, _("Movilidad"), _(textoCelda(vehiculo->get("tipoEnergia"))),
                     vehiculo->getDecimal("consumoEnergiaFinal"));
    for (const auto& renovable : *renovables)
        filaRegistro(*renovable, _("Renovable"), _(textoCelda(renovable->get("tipoEnergia"))),
                     -renovable->getDecimal("energiaGenerada"));
    for (const auto& iluminacion : *luces) {
        const double potencia = iluminacion->getDecimal("potenciaInstalada");
        const orm::Valor horas = iluminacion->get("numeroHoras");
        const double consumo = horas.esVerdadero() ? potencia * horas.numero() / 1000.0 : potencia * 1.0 / 1000.0;
        filaRegistro(*iluminacion, _("Iluminación"), _("Electricidad"), consumo);
    }

    anchos(t, {114, 100, 124, 90, 80, 80, 80});
}

// ---- Listing by service and fuel

void VistaDetalle::cargarDatosAgrupados() {
    Tabla* t = listadoResumenAgrupados;
    borradoTabla(t);
    t->AppendRows(1);
    int contFilas = 0;
    const auto listado = instalacionesAnfitrion();
    const double superficie = proyectoAbierto()->superficie().numero();
    std::vector<Entrada> listadoTE = entradasDe(listados::listadoTipoEnergia());
    anadirMedioambiente(listadoTE);

    // One row: service, fuel (both through the translation), the consumption.
    auto fila = [&](const wxString& servicio, const wxString& combustible, double consumo) {
        t->SetCellValue(contFilas, 1, _(servicio));
        t->SetCellValue(contFilas, 0, _(combustible));
        celdaNumero(t, contFilas, 2, consumo);
        terminarFila(t, contFilas);
    };

    // Thermal installations, fuel by fuel.
    for (const Entrada& entrada : listadoTE) {
        double acs = 0, cal = 0, ref = 0;
        int encontradas = 0;
        for (const auto& instalacion : listado) {
            if (!instalacion->tieneAtributo("combustible")) continue;
            if (!mismaClave(instalacion->get("combustible"), entrada.clave)) continue;
            const double factor = factorDe(*instalacion);
            acs += instalacion->getDecimal("consumoACS") * factor * superficie;
            cal += instalacion->getDecimal("consumoCal") * factor * superficie;
            ref += instalacion->getDecimal("consumoRef") * factor * superficie;
            ++encontradas;
        }
        if (encontradas == 0) continue;
        if (acs > 0) fila(_("Instalación ACS"), entrada.rotulo, acs);
        if (cal > 0) fila(_("Instalación Cal"), entrada.rotulo, cal);
        if (ref > 0) fila(_("Instalación Ref"), entrada.rotulo, ref);
    }

    // Renewable contributions: generated energy (negative electricity), then consumed energy per fuel.
    std::vector<std::shared_ptr<InstalacionInterfazVadro>> contribuciones;
    for (const auto& instalacion : listado)
        if (instalacion->nombreClase() == kContribucion) contribuciones.push_back(instalacion);
    double generada = 0;
    for (const auto& c : contribuciones) generada += -c->getDecimal("energiaGenerada") * factorDe(*c);
    if (generada != 0) fila(_("Contribuciones renovables"), _("Electricidad"), generada);
    std::vector<std::shared_ptr<InstalacionInterfazVadro>> conConsumo;
    for (const auto& c : contribuciones)
        if (c->getDecimal("energiaConsumida") > 0.0) conConsumo.push_back(c);
    std::vector<orm::Valor> combustibles;
    for (const auto& c : conConsumo) {
        const orm::Valor combustible = c->get("combustible");
        bool visto = false;
        for (const auto& v : combustibles) visto = visto || v == combustible;
        if (!visto) combustibles.push_back(combustible);
    }
    for (const auto& combustible : combustibles) {
        double consumida = 0;
        for (const auto& c : conConsumo)
            if (c->get("combustible") == combustible) consumida += c->getDecimal("energiaConsumida") * factorDe(*c);
        fila(_("Contribuciones renovables"), textoCombustible(combustible), consumida);
    }

    // Lighting, fans and pumps of the host.
    double iluminacion = 0, ventiladores = 0, bombas = 0;
    int nIluminacion = 0, nVentiladores = 0, nBombas = 0;
    for (const auto& instalacion : listado) {
        const double factor = factorDe(*instalacion);
        const std::string clase = instalacion->nombreClase();
        if (contiene(clase, "Ilumin")) {
            iluminacion += instalacion->getDecimal("potenciaReal") * horasEquivalentes(*instalacion) * factor / 1000.0;
            ++nIluminacion;
        }
        if (contiene(clase, "Ventilador")) {
            ventiladores += instalacion->getDecimal("consumo") * factor;
            ++nVentiladores;
        }
        if (esBomba(clase)) {
            bombas += instalacion->getDecimal("consumo") * factor;
            ++nBombas;
        }
    }
    if (nIluminacion > 0 && iluminacion > 0) fila(_("Iluminación"), _("Electricidad"), iluminacion);
    if (nVentiladores > 0 && ventiladores > 0) fila(_("Ventiladores"), _("Electricidad"), ventiladores);
    if (nBombas > 0 && bombas > 0) fila(_("Bombeo"), _("Electricidad"), bombas);

    // The audit's own records, one row per stored key that has records; the cell shows the key translated.
    auto porClave = [&](const orm::Clase& clase, const listados::Listado& lista, const char* campo, double signo,
                        const wxString& servicio) {
        for (const auto& fila_ : lista) {
            const auto registros = delProyecto(clase, {{"tipoEnergia", fila_.clave}});
            if (registros->empty()) continue;
            double total = 0;
            for (const auto& r : *registros) total += signo * r->getDecimal(campo);
            fila(servicio, textoCelda(registros->back()->get("tipoEnergia")), total);
        }
    };
    porClave(models::OtroEquipo::meta(), listados::listadoTipoEnergia(), "consumoTotal", 1.0, _("Otros Equipos"));
    porClave(models::Vehiculo::meta(), listados::listadoTipos(), "consumoEnergiaFinal", 1.0, _("Movilidad"));
    porClave(models::Renovable::meta(), listados::listadoTipoEnergiaRenovable(), "energiaGenerada", -1.0,
             _("Otras renovables"));
    const auto luces = delProyecto(models::Iluminacion::meta());
    if (!luces->empty()) {
        double total = 0;
        for (const auto& l : *luces) total += l->getDecimal("potenciaInstalada") * l->getDecimal("numeroHoras") / 1000.0;
        fila(_("Otra iluminación"), _("Electricidad"), total);
    }

    anchos(t, {195, 195, 195});
}

// ---- Listing by fuel

void VistaDetalle::cargarDatosAgrupadosPorCombustibles() {
    Tabla* t = listadoResumenAgrupadosPorCombustibles;
    borradoTabla(t);
    const double superficie = proyectoAbierto()->superficie().numero();
    t->AppendRows(1);
    int contFilas = 0;

    // The distinct (key, label) pairs of the three lists, then the two ambient ones.
    std::vector<Entrada> candidatos;
    for (const auto* lista :
         {&listados::listadoTipoEnergia(), &listados::listadoTipos(), &listados::listadoTipoEnergiaRenovable()})
        for (const Entrada& e : entradasDe(*lista)) {
            bool visto = false;
            for (const Entrada& c : candidatos) visto = visto || (c.clave == e.clave && c.rotulo == e.rotulo);
            if (!visto) candidatos.push_back(e);
        }
    anadirMedioambiente(candidatos);

    const auto listado = instalacionesAnfitrion();
    const auto equipos = delProyecto(models::OtroEquipo::meta());
    const auto vehiculos = delProyecto(models::Vehiculo::meta());
    const auto renovables = delProyecto(models::Renovable::meta());
    const auto luces = delProyecto(models::Iluminacion::meta());

    for (const Entrada& candidato : candidatos) {
        double total = 0.0;
        for (const auto& instalacion : listado) {
            if (!instalacion->tieneAtributo("combustible")) continue;
            const double f = factorDe(*instalacion);
            const bool suyo = mismaClave(instalacion->get("combustible"), candidato.clave);
            if (suyo) {
                total += instalacion->getDecimal("consumoACS") * f * superficie;
                total += instalacion->getDecimal("consumoCal") * f * superficie;
                total += instalacion->getDecimal("consumoRef") * f * superficie;
            }
            if (instalacion->nombreClase() == kContribucion && instalacion->getDecimal("energiaConsumida") > 0 && suyo)
                total += instalacion->getDecimal("energiaConsumida") * f;
        }
        for (const auto& e : *equipos)
            if (mismaClave(e->get("tipoEnergia"), candidato.clave))
                total += e->getDecimal("consumoTotal");
        for (const auto& v : *vehiculos)
            if (mismaClave(v->get("tipoEnergia"), candidato.clave)) total += v->getDecimal("consumoEnergiaFinal");
        for (const auto& r : *renovables)
            if (mismaClave(r->get("tipoEnergia"), candidato.clave)) total -= r->getDecimal("energiaGenerada");
        if (candidato.clave == Clave("Electricidad")) {
            for (const auto& instalacion : listado) {
                const double f = factorDe(*instalacion);
                const std::string clase = instalacion->nombreClase();
                if (contiene(clase, "Ilumin"))
                    total += instalacion->getDecimal("potenciaReal") * horasEquivalentes(*instalacion) * f / 1000.0;
                if (contiene(clase, "Ventilador")) total += instalacion->getDecimal("consumo") * f;
                if (esBomba(clase)) total += instalacion->getDecimal("consumo") * f;
                if (clase == kContribucion && instalacion->getDecimal("energiaGenerada") > 0)
                    total -= instalacion->getDecimal("energiaGenerada") * f;
            }
            for (const auto& l : *luces)
                total += l->getDecimal("potenciaInstalada") * l->getDecimal("numeroHoras") / 1000.0;
        }
        if (total != 0) {
            t->SetCellValue(contFilas, 0, _(candidato.rotulo));
            celdaNumero(t, contFilas, 1, total);
            terminarFila(t, contFilas);
        }
    }

    anchos(t, {285, 285});
}

// ---- Savings by measure

void VistaDetalle::cargarDatosAgrupadosPorMejoras(bool actualizar) {
    Tabla* t = listadoResumenAgrupadosPorMejoras;
    borradoTabla(t);
    t->AppendRows(1);
    int contFilas = 0;
    if (actualizar) exportarYReabrir();

    for (const auto& medida : medidasDelProyecto()) {
        const std::string clave = claveCombustibleMedida(textoCelda(medida->get("fuenteEnergiaAhorrada")).utf8_string());
        const std::optional<double> precio = precioUnitario(clave);
        t->SetCellValue(contFilas, 0, _(textoCelda(medida->get("nombre"))));
        try {
            alinearDerecha(t, contFilas, 1);
            t->SetCellValue(contFilas, 1, textoConsumo(medida->ahorroEconomicoAnual()));
        } catch (...) {
            try {
                if (!precio) throw std::runtime_error("sin precio");
                t->SetCellValue(contFilas, 1, textoConsumo(medida->energiaAhorradaConFactor() * *precio));
            } catch (...) {
                t->SetCellValue(contFilas, 1, "-");
            }
        }
        auto numeroOGuion = [&](int columna, const char* campo) {
            try {
                alinearDerecha(t, contFilas, columna);
                t->SetCellValue(contFilas, columna, textoConsumo(medida->get(campo).numero()));
            } catch (...) {
                t->SetCellValue(contFilas, columna, "-");
            }
        };
        numeroOGuion(2, "factorAjuste");
        try {
            alinearDerecha(t, contFilas, 4);
            t->SetCellValue(contFilas, 4, medida->get("medidaMejoraInterfazVadro").esNada() ? wxString("No") : utf8("Sí"));
        } catch (...) {
            t->SetCellValue(contFilas, 4, "-");
        }
        numeroOGuion(3, "coste");
        terminarFila(t, contFilas);
    }

    anchos(t, {115, 90, 65, 85, 60});
}

// ---- Savings by installation and measure

int VistaDetalle::filaGenerica(int contFilas, const wxString& nombreConjunto, const orm::Tabla& diccionario,
                               double consumoTotalProyecto, double consumoTotal, double porcAhorro) {
    Tabla* t = listadoInstalacionPorMejoras;
    t->SetCellValue(contFilas, 0, _(nombreConjunto));
    t->SetCellValue(contFilas, 1, _(textoCelda(diccionario.at("nombre"))));
    t->SetCellValue(contFilas, 2, _(textoCelda(diccionario.at("servicio"))));
    t->SetCellValue(contFilas, 3, _(textoCelda(diccionario.at("tipologia"))));
    t->SetCellValue(contFilas, 4, textoCelda(diccionario.at("combustible")));
    celdaNumero(t, contFilas, 5, consumoTotalProyecto);
    celdaNumero(t, contFilas, 6, consumoTotal);
    celdaNumero(t, contFilas, 7, porcAhorro);
    celdaNumero(t, contFilas, 8, diccionario.at("factorAjuste").numero());
    alinearDerecha(t, contFilas, 9);
    t->SetCellValue(contFilas, 9, utf8("Sí"));
    ++contFilas;
    t->AppendRows(1);
    return contFilas;
}

void VistaDetalle::cargarDatosInstalacionPorMejoras(bool actualizar) {
    Tabla* t = listadoInstalacionPorMejoras;
    borradoTabla(t);
    t->AppendRows(1);
    int contFilas = 0;
    if (actualizar) {
        proyectoAbierto()->dictInstalaciones();
        exportarYReabrir();
    }

    struct Bloque {
        const char* porcentaje;
        const char* antes;
        const char* despues;
        const char* servicio;  // the dictionary entry that gives the row's service (thermal services only)
    };
    static const Bloque bloques[] = {
        {"porcAhorroConsumoTotalACS", "consumoTotalProyectoACS", "consumoTotalACS", "servicioACS"},
        {"porcAhorroConsumoTotalCal", "consumoTotalProyectoCal", "consumoTotalCal", "servicioCal"},
        {"porcAhorroConsumoTotalRef", "consumoTotalProyectoRef", "consumoTotalRef", "servicioRef"},
        {"porcAhorroEnergiaGenerada", "energiaGeneradaProyecto", "energiaGenerada", nullptr},
        {"porcAhorroEnergiaConsumida", "energiaConsumidaProyecto", "energiaConsumida", nullptr},
        {"porcAhorroConsumoTotalIluminacion", "consumoTotalProyectoIluminacion", "consumoTotalIluminacion", nullptr},
        {"porcAhorroConsumoTotalVentilador", "consumoTotalProyectoVentilador", "consumoTotalVentilador", nullptr},
        {"porcAhorroConsumoTotalBombas", "consumoTotalProyectoBombas", "consumoTotalBombas", nullptr},
    };

    for (const auto& medida : medidasDelProyecto()) {
        if (!medida->get("esMedidaVadro").esVerdadero()) {
            auto filaPropia = [&](const orm::Valor& combustible, double despues) {
                t->SetCellValue(contFilas, 0, _(textoCelda(medida->get("nombre"))));
                t->SetCellValue(contFilas, 1, "-");
                t->SetCellValue(contFilas, 2, textoCelda(medida->get("tipo")));
                t->SetCellValue(contFilas, 3, "-");
                t->SetCellValue(contFilas, 4, combustible.esNada() ? wxString() : textoCelda(combustible));
                celdaNumero(t, contFilas, 5, 0.0);
                celdaNumero(t, contFilas, 6, despues);
                celdaNumero(t, contFilas, 7, 100.0);
                celdaNumero(t, contFilas, 8, medida->get("factorAjuste").numero());
                alinearDerecha(t, contFilas, 9);
                t->SetCellValue(contFilas, 9, "No");
                terminarFila(t, contFilas);
            };
            filaPropia(medida->get("fuenteEnergiaAhorrada"), -medida->get("energiaAhorrada").numero());
            const orm::Valor incremento = medida->get("incrementoConsumo");
            if (!incremento.esNada()) filaPropia(medida->get("fuenteOtraEnergia"), incremento.numero());
            continue;
        }
        const orm::Valor conjunto = medida->get("medidaMejoraInterfazVadro");
        if (!conjunto.esVerdadero()) continue;
        const wxString nombreConjunto = textoCelda(conjunto.comoObjeto()->get("nombre"));
        for (orm::Tabla diccionario : medida->listadoInstalaciones()) {
            for (const Bloque& b : bloques) {
                if (!diccionario.contiene(b.porcentaje)) continue;
                const double antes = diccionario.at(b.antes).numero();
                const double despues = diccionario.at(b.despues).numero();
                const double porcentaje = diccionario.at(b.porcentaje).numero();
                if (b.servicio) diccionario.poner("servicio", diccionario.at(b.servicio));
                filaGenerica(contFilas, nombreConjunto, diccionario, antes, despues, porcentaje);
                ++contFilas;
            }
        }
    }

    anchos(t, {114, 120, 100, 114, 90, 110, 110, 55, 50, 50});
}

}  // namespace Tarvo::paneles::resumen::vistaDetalle
