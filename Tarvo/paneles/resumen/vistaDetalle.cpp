#include "Tarvo/paneles/resumen/vistaDetalle.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dynlib.h>
#include <wx/font.h>
#include <wx/grid.h>
#include <wx/hashmap.h>
#include <wx/radiobut.h>
#include <wx/windowid.h>

#include "Tarvo/controlesBase/letraFormularios.h"
#include "Tarvo/estadoComun.h"
#include "Tarvo/librerias/avisos.h"
#include "Tarvo/listados.h"
#include "Tarvo/models.h"
#include "Tarvo/paneles/protocoloSeccion.h"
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

constexpr const char* kFalloListado = N_("No se ha podido mostrar el listado del resumen.");

// A handler's failure is logged and goes no further: it never reaches the host's event loop. A listing
// that could not be shown is also told to the user (its grid stays empty rather than partial). Running
// out of memory is logged and told the same way.
template <class F>
bool protegido(const char* que, F&& f, bool avisar = false) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        anfitrion::registro(anfitrion::Nivel::error, que, anfitrion::descripcionExcepcion(e));
    } catch (...) {
        anfitrion::registro(anfitrion::Nivel::error, que, "excepción desconocida");
    }
    if (avisar)
        librerias::avisos::mostrarAviso(_(que).utf8_string(), _("Aviso").utf8_string(), wxOK | wxCENTRE);
    return false;
}

// The listing the summary built by the next opening shows first: set by a refresh that reopens the audit
// from a measure listing, taken by the panel that the reopening builds.
std::optional<int> listadoTrasReabrir;

wxString utf8(const std::string& s) { return wxString::FromUTF8(s); }

// A value as a text cell shows it: texts as they stand, anything else in its text form.
wxString textoCelda(const orm::Valor& v) { return v.esTexto() ? utf8(v.comoTexto()) : utf8(orm::textoDe(v)); }

// A fuel key of the listings: a text, or none (the ambient energy of the host is none or the empty text).
using Clave = std::optional<std::string>;

// The adjustment factor of a host installation in the totals: an installation whose audit record lacks it
// counts as no contribution.
double factorDe(const InstalacionInterfazVadro& instalacion) { return models::factorAjusteDe(instalacion).value_or(0.0); }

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


// A read-only listing is one stop of the panel's Tab order: Tab and Shift+Tab leave it at once from any
// cell, and the arrow keys move the cursor inside it. Bound after the grid's own handler of the key, which
// walks the cells, so it runs in its place.
void unaParadaDeTabulador(Tabla* t) {
    t->Bind(wxEVT_GRID_TABBING, [t](wxGridEvent& evento) {
        t->Navigate(evento.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    });
}

// GTK draws a scrolled window's bars as overlay indicators that show only on some pointer moves, so the
// columns out of a listing's view could not be seen to exist: the listing takes real bars instead. The call
// is found in the toolkit the program already runs on.
void barrasVisibles(Tabla* t) {
#ifdef __WXGTK3__
    using Fijar = void (*)(void* ventanaConBarras, int superpuestas);
    if (auto fijar = reinterpret_cast<Fijar>(wxDynamicLibrary::RawGetSymbol(
            wxDynamicLibrary::GetProgramHandle(), "gtk_scrolled_window_set_overlay_scrolling")))
        fijar(t->GetHandle(), 0);
#else
    (void)t;
#endif
}

}  // namespace

// ---- The rows of a listing

// A cell holds a number (shown with textoConsumo when drawn) or, as a NaN whose top bits no arithmetic
// gives, the index of a text in the listing's pool: eight bytes a cell, each distinct text kept once.
// The cells are kept once for each distinct row; the listing is a sequence of runs of kept rows, so rows
// that repeat earlier ones (the same installation records under another measure set) cost one run and not
// their cells, and a cell is found when the grid asks for it.
class Filas {
public:
    explicit Filas(int columnas) : columnas_(columnas) { indice(wxString()); }

    int columnas() const { return columnas_; }
    int filas() const { return static_cast<int>(filas_); }
    // The rows whose cells are kept (repeated rows are not).
    int filasGuardadas() const { return static_cast<int>(celdas_.size() / columnas_); }
    // Bytes held by the cells and the runs (the texts aside, each kept once).
    std::size_t bytesRetenidos() const { return celdas_.size() * sizeof(std::uint64_t) + tramos_.size() * sizeof(Tramo); }

    // Starts a new row, all its cells empty.
    void nueva() {
        const int guardada = filasGuardadas();
        celdas_.resize(celdas_.size() + columnas_, kTexto);
        anadirTramo(guardada, 1, std::nullopt);
    }
    void texto(int columna, const wxString& t) { ultima(columna) = kTexto | indice(t); }
    void numero(int columna, double v) { ultima(columna) = bitsDe(v); }
    // A value's text cell (texts as they stand, other values in their text form), through the translation
    // when asked; each distinct text is converted and translated once for the listing.
    void celdaDe(int columna, const orm::Valor& v, bool traducir) {
        const std::string clave = (traducir ? "t" : "c") + (v.esTexto() ? v.comoTexto() : orm::textoDe(v));
        auto it = porValor_.find(clave);
        if (it == porValor_.end()) {
            const wxString texto = wxString::FromUTF8(clave.data() + 1, clave.size() - 1);
            it = porValor_.emplace(clave, indice(traducir ? traducido(texto) : texto)).first;
        }
        ultima(columna) = kTexto | it->second;
    }
    // A text cell's content, to give several rows (see repetir).
    std::uint64_t celdaTexto(const wxString& t) { return kTexto | indice(t); }
    std::uint64_t celdaTexto(const char* t) { return celdaTexto(wxString::FromUTF8(t)); }
    void celda(int columna, std::uint64_t contenido) { ultima(columna) = contenido; }
    // The `cuantas` kept rows at `desde` (see filasGuardadas) once more at the end of the listing, column 0
    // of each showing `primera`; nothing is copied.
    void repetir(int desde, int cuantas, std::uint64_t primera) {
        if (cuantas > 0) anadirTramo(desde, cuantas, primera);
    }
    // A label through the translation, once for each distinct label of the listing.
    const wxString& traducido(const wxString& rotulo) {
        auto it = traducciones_.find(rotulo);
        if (it == traducciones_.end()) it = traducciones_.emplace(rotulo, _(rotulo)).first;
        return it->second;
    }
    // A label of the code, UTF-8 whatever the process locale (whose conversion may take ASCII only).
    const wxString& traducido(const char* rotulo) { return traducido(wxString::FromUTF8(rotulo)); }

    wxString valor(int fila, int columna) const {
        const std::uint64_t c = leer(fila, columna);
        if ((c & kMascara) == kTexto) return textos_[c & ~kMascara];
        double v;
        std::memcpy(&v, &c, sizeof v);
        return textoConsumo(v);
    }
    bool vacia(int fila, int columna) const { return leer(fila, columna) == kTexto; }
    void poner(int fila, int columna, const wxString& t) {
        aplanar();
        celdas_[posicion(fila, columna)] = kTexto | indice(t);
    }
    void vaciarCeldas() {
        std::fill(celdas_.begin(), celdas_.end(), kTexto);
        for (Tramo& t : tramos_)
            if (t.primera) t.primera = kTexto;
    }
    void insertar(int fila, int cuantas) {
        aplanar();
        celdas_.insert(celdas_.begin() + static_cast<std::ptrdiff_t>(fila) * columnas_,
                       static_cast<std::size_t>(cuantas) * columnas_, kTexto);
        unTramo();
    }
    void quitar(int fila, int cuantas) {
        if (fila == 0 && cuantas == filas()) {
            celdas_.clear();
            tramos_.clear();
            filas_ = 0;
            return;
        }
        aplanar();
        const auto desde = celdas_.begin() + static_cast<std::ptrdiff_t>(fila) * columnas_;
        celdas_.erase(desde, desde + static_cast<std::ptrdiff_t>(cuantas) * columnas_);
        unTramo();
    }

    // What the widest cell of a column can be: the distinct texts it shows (each once) and, of its numbers,
    // the largest one that is not negative, the most negative one and those that are no finite number.
    struct Extremos {
        std::vector<const wxString*> textos;
        std::optional<double> mayor, menor;
        std::vector<double> noFinitos;
    };
    // Every column's, in one pass over the kept cells and the runs' first cells: every row shown is a kept
    // row, or one with another first cell.
    std::vector<Extremos> extremos() const {
        std::vector<Extremos> r(static_cast<std::size_t>(columnas_));
        std::vector<std::vector<bool>> vistos(r.size(), std::vector<bool>(textos_.size()));
        auto contar = [&](std::size_t columna, std::uint64_t c) {
            Extremos& e = r[columna];
            if ((c & kMascara) == kTexto) {
                const std::uint64_t i = c & ~kMascara;
                if (!vistos[columna][i]) {
                    vistos[columna][i] = true;
                    e.textos.push_back(&textos_[i]);
                }
            } else {
                double v;
                std::memcpy(&v, &c, sizeof v);
                if (!std::isfinite(v)) {
                    if (std::find_if(e.noFinitos.begin(), e.noFinitos.end(), [&](double o) {
                            return std::signbit(o) == std::signbit(v) && std::isnan(o) == std::isnan(v);
                        }) == e.noFinitos.end())
                        e.noFinitos.push_back(v);
                } else if (v < 0) {
                    if (!e.menor || v < *e.menor) e.menor = v;
                } else if (!e.mayor || v > *e.mayor) {
                    e.mayor = v;
                }
            }
        };
        std::size_t columna = 0;
        for (const std::uint64_t c : celdas_) {
            contar(columna, c);
            if (++columna == r.size()) columna = 0;
        }
        for (const Tramo& t : tramos_)
            if (t.primera) contar(0, *t.primera);
        return r;
    }

private:
    static constexpr std::uint64_t kMascara = 0xFFFF000000000000ull;
    static constexpr std::uint64_t kTexto = kMascara;  // index 0: the empty text

    // `cuantas` kept rows from `desde`, the listing's rows from `inicio`; `primera`, when given, in place
    // of their column 0.
    struct Tramo {
        std::size_t inicio;
        int desde, cuantas;
        std::optional<std::uint64_t> primera;
    };

    static std::uint64_t bitsDe(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        if ((b & kMascara) == kTexto) b = 0xFFF8000000000000ull;  // any other NaN: the plain one
        return b;
    }
    std::uint64_t indice(const wxString& t) {
        auto it = indices_.find(t);
        if (it == indices_.end()) {
            it = indices_.emplace(t, textos_.size()).first;
            textos_.push_back(t);
        }
        return it->second;
    }
    // A run that follows on from the last one in the kept rows, with the same first cell, lengthens it.
    void anadirTramo(int desde, int cuantas, std::optional<std::uint64_t> primera) {
        if (!tramos_.empty()) {
            Tramo& u = tramos_.back();
            if (u.desde + u.cuantas == desde && u.primera == primera) {
                u.cuantas += cuantas;
                filas_ += static_cast<std::size_t>(cuantas);
                return;
            }
        }
        tramos_.push_back({filas_, desde, cuantas, primera});
        filas_ += static_cast<std::size_t>(cuantas);
    }
    // The kept rows as the listing: each row of the listing kept once, in its order (before an edit).
    void aplanar() {
        if (tramos_.size() == 1 && !tramos_[0].primera && tramos_[0].desde == 0 &&
            static_cast<std::size_t>(tramos_[0].cuantas) * columnas_ == celdas_.size())
            return;
        std::deque<std::uint64_t> todas;
        for (int f = 0; f < filas(); ++f)
            for (int c = 0; c < columnas_; ++c) todas.push_back(leer(f, c));
        celdas_ = std::move(todas);
        unTramo();
    }
    void unTramo() {
        tramos_.clear();
        filas_ = 0;
        if (filasGuardadas() > 0) anadirTramo(0, filasGuardadas(), std::nullopt);
    }
    std::size_t posicion(int fila, int columna) const {
        return static_cast<std::size_t>(fila) * columnas_ + static_cast<std::size_t>(columna);
    }
    // The run of a row of the listing: the last one found when the row is in it (the grid asks for rows
    // in order), else by halving.
    const Tramo& tramoDe(std::size_t fila) const {
        if (ultimoTramo_ < tramos_.size()) {
            const Tramo& t = tramos_[ultimoTramo_];
            if (fila >= t.inicio && fila < t.inicio + static_cast<std::size_t>(t.cuantas)) return t;
        }
        const auto it = std::upper_bound(tramos_.begin(), tramos_.end(), fila,
                                         [](std::size_t f, const Tramo& t) { return f < t.inicio; });
        ultimoTramo_ = static_cast<std::size_t>(it - tramos_.begin()) - 1;
        return tramos_[ultimoTramo_];
    }
    std::uint64_t leer(int fila, int columna) const {
        const Tramo& t = tramoDe(static_cast<std::size_t>(fila));
        if (columna == 0 && t.primera) return *t.primera;
        return celdas_[posicion(t.desde + static_cast<int>(static_cast<std::size_t>(fila) - t.inicio), columna)];
    }
    std::uint64_t& ultima(int columna) { return celdas_[celdas_.size() - columnas_ + columna]; }

    int columnas_;
    // In blocks of a few hundred bytes: growing never copies the rows built, nor holds them twice.
    std::deque<std::uint64_t> celdas_;
    std::vector<Tramo> tramos_;
    std::size_t filas_ = 0;
    mutable std::size_t ultimoTramo_ = 0;
    std::vector<wxString> textos_;
    std::unordered_map<wxString, std::uint64_t, wxStringHash, wxStringEqual> indices_;
    std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual> traducciones_;
    std::unordered_map<std::string, std::uint64_t> porValor_;
};

namespace {

// The grid's table: the rows of the listing shown, drawn cell by cell as the grid asks for them, so a
// listing of any length costs the grid only its visible cells. Right-aligned columns are column attributes.
class TablaListado : public wxGridTableBase {
public:
    explicit TablaListado(int columnas) : filas_(columnas), rotulos_(columnas) {}

    int GetNumberRows() override { return filas_.filas(); }
    int GetNumberCols() override { return filas_.columnas(); }
    wxString GetValue(int fila, int columna) override { return filas_.valor(fila, columna); }
    void SetValue(int fila, int columna, const wxString& valor) override { filas_.poner(fila, columna, valor); }
    bool IsEmptyCell(int fila, int columna) override { return filas_.vacia(fila, columna); }
    void Clear() override { filas_.vaciarCeldas(); }
    bool InsertRows(size_t fila, size_t cuantas) override {
        filas_.insertar(static_cast<int>(fila), static_cast<int>(cuantas));
        return avisar(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(fila), static_cast<int>(cuantas));
    }
    bool AppendRows(size_t cuantas) override {
        filas_.insertar(filas_.filas(), static_cast<int>(cuantas));
        return avisar(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(cuantas), 0);
    }
    bool DeleteRows(size_t fila, size_t cuantas) override {
        const int n = filas_.filas();
        if (static_cast<int>(fila) >= n) return false;
        const int quitadas = std::min(static_cast<int>(cuantas), n - static_cast<int>(fila));
        filas_.quitar(static_cast<int>(fila), quitadas);
        return avisar(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(fila), quitadas);
    }
    wxString GetColLabelValue(int columna) override { return rotulos_[columna]; }
    void SetColLabelValue(int columna, const wxString& rotulo) override { rotulos_[columna] = rotulo; }

    const Filas& filas() const { return filas_; }
    // The rows of a new listing in place of the ones shown.
    void mostrar(Filas&& nuevas) {
        const int antes = filas_.filas();
        filas_ = std::move(nuevas);
        if (antes > 0) avisar(wxGRIDTABLE_NOTIFY_ROWS_DELETED, 0, antes);
        if (filas_.filas() > 0) avisar(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, filas_.filas(), 0);
    }

private:
    bool avisar(int que, int a, int b) {
        if (wxGrid* g = GetView()) {
            wxGridTableMessage mensaje(this, que, a, b);
            g->ProcessTableMessage(mensaje);
        }
        return true;
    }

    Filas filas_;
    std::vector<wxString> rotulos_;
};

// The grid's columns: the table, the translated headings and the right-aligned columns.
void cabeceras(Tabla* t, std::initializer_list<wxString> textos, std::initializer_list<int> aLaDerecha) {
    t->SetTable(new TablaListado(static_cast<int>(textos.size())), true);
    int columna = 0;
    for (const wxString& texto : textos) t->SetColLabelValue(columna++, texto);
    for (int c : aLaDerecha) {
        auto* atributo = new wxGridCellAttr;
        atributo->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        t->SetColAttr(c, atributo);
    }
}

// A finished listing into its grid, with the one empty row every listing ends with.
void mostrarFilas(Tabla* t, Filas&& filas) {
    filas.nueva();
    static_cast<TablaListado*>(t->GetTable())->mostrar(std::move(filas));
}

// Text widths in one font on one window, as the grid lays its cells out. A text's exact width takes a
// layout of its own (some 15-30 µs); its bound is a sum of the advances of its characters, each measured once
// for the font in the process.
class Medidor {
public:
    Medidor(wxWindow* ventana, const wxFont& letra) : dc_(ventana), avances_(avancesDe(letra)) { dc_.SetFont(letra); }

    int ancho(const wxString& texto) {
        wxCoord ancho = 0, alto = 0;
        dc_.GetMultiLineTextExtent(texto, &ancho, &alto);
        return ancho;
    }
    // No narrower than the text's width: the widest line's advances, plus 2 px and a quarter of a pixel a
    // character for the kerning between neighbours and the rounding of each advance (the laid-out widths of
    // texts of up to 60 characters exceed the plain sum by at most 3.5 px in the toolkit's fonts).
    double cota(const wxString& texto) {
        std::int64_t mayor = 0, linea = 0;  // sixteenths of a pixel: the sum is exact in any order
        auto cerrar = [&](std::int64_t caracteres) { mayor = std::max(mayor, linea + 32 + 4 * caracteres); };
        std::int64_t caracteres = 0;
        for (const wchar_t* c = texto.wc_str(); *c; ++c) {
            if (*c == L'\n') {
                cerrar(caracteres);
                linea = 0;
                caracteres = 0;
                continue;
            }
            linea += avance(*c);
            ++caracteres;
        }
        cerrar(caracteres);
        return static_cast<double>(mayor) / 16.0;
    }
    // A number's text with every digit made the font's widest: no number of as many digits is wider.
    wxString conDigitosAnchos(const wxString& texto) {
        wchar_t ancho = L'0';
        for (wchar_t d = L'1'; d <= L'9'; ++d)
            if (avance(d) > avance(ancho)) ancho = d;
        wxString r = texto;
        for (auto it = r.begin(); it != r.end(); ++it)
            if (*it >= '0' && *it <= '9') *it = ancho;
        return r;
    }

private:
    // The advances of one font, in sixteenths of a pixel (0: not measured yet).
    using Avances = std::unordered_map<wchar_t, std::int64_t>;
    static Avances& avancesDe(const wxFont& letra) {
        static std::map<wxString, Avances> porLetra;
        return porLetra[letra.GetNativeFontInfoDesc()];
    }
    std::int64_t avance(wchar_t c) {
        std::int64_t& a = avances_[c];
        // Sixteen in a row, for the fraction of a pixel that one alone would round away.
        if (a == 0) a = std::max<std::int64_t>(1, ancho(wxString(c, 16)));
        return a;
    }

    wxClientDC dc_;
    Avances& avances_;
};

// The width of a column's widest cell. Every number's text is no wider than that of the column's largest
// or most negative number with its digits widened; texts are measured widest bound first, until the next
// bound is no wider than a text measured, and past kMedidos texts the next bound stands for the rest.
int anchoDeCeldas(Medidor& m, const Filas::Extremos& e) {
    int mayor = 0;
    std::vector<double> numeros = e.noFinitos;
    if (e.mayor) numeros.push_back(*e.mayor);
    if (e.menor) numeros.push_back(*e.menor);
    for (double v : numeros) mayor = std::max(mayor, m.ancho(m.conDigitosAnchos(textoConsumo(v))));

    constexpr std::size_t kMedidos = 64;
    std::vector<std::pair<double, const wxString*>> cotas;
    cotas.reserve(e.textos.size());
    for (const wxString* t : e.textos)
        if (!t->empty()) cotas.emplace_back(m.cota(*t), t);
    const auto primeros = cotas.begin() + static_cast<std::ptrdiff_t>(std::min(cotas.size(), kMedidos + 1));
    const auto mayorCota = [](const auto& a, const auto& b) { return a.first > b.first; };
    std::partial_sort(cotas.begin(), primeros, cotas.end(), mayorCota);
    for (std::size_t i = 0; i < cotas.size() && cotas[i].first > mayor; ++i) {
        if (i == kMedidos) {
            mayor = std::max(mayor, static_cast<int>(std::ceil(cotas[i].first)));
            break;
        }
        mayor = std::max(mayor, m.ancho(*cotas[i].second));
    }
    return mayor;
}

// A listing's column widths, each widened where its longest text (heading or cell) needs more, so that no
// text is cut: to that text and a margin of 10 px, as the grid sizes a column to its contents. The cost
// follows the distinct texts of the listing and not its rows.
void anchos(Tabla* t, std::initializer_list<int> columnas) {
    t->ForceRefresh();
    const auto extremos = static_cast<TablaListado*>(t->GetTable())->filas().extremos();
    Medidor celdas(t->GetGridWindow(), t->GetDefaultCellFont());
    Medidor rotulos(t->GetGridWindow(), t->GetLabelFont());
    int columna = 0;
    for (int ancho : columnas) {
        const int texto = std::max(anchoDeCeldas(celdas, extremos[static_cast<std::size_t>(columna)]),
                                   rotulos.ancho(t->GetColLabelValue(columna)));
        t->SetColSize(columna, std::max(ancho, texto == 0 ? t->GetDefaultColSize() : texto + 10));
        ++columna;
    }
}

// A contribution's figure: none (0) when the value is absent or is not a number.
double aporte(const InstalacionInterfazVadro& contribucion, const char* campo) {
    if (!contribucion.tieneAtributo(campo)) return 0.0;
    const orm::Valor v = contribucion.get(campo);
    return v.esEntero() || v.esDecimal() ? v.numero() : 0.0;
}

// Every number a listing takes from one of the audit's own records: none, counted as no contribution, when
// the record lacks it (the opening of the audit names such records).
using models::numeroDeRegistro;

// An audit lighting record's yearly consumption in the grouped listings (kWh): power × hours / 1000, none
// when either is missing.
std::optional<double> consumoIluminacion(const orm::Model& luz) {
    const auto potencia = numeroDeRegistro(luz, "potenciaInstalada");
    const auto horas = numeroDeRegistro(luz, "numeroHoras");
    if (!potencia || !horas) return std::nullopt;
    return *potencia * *horas / 1000.0;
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
wxString textoCombustible(Filas& f, const orm::Valor& combustible) {
    if (combustible.esNada() || (combustible.esTexto() && combustible.comoTexto().empty()))
        return f.traducido("Medioambiente");
    return f.traducido(textoCelda(combustible));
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

std::size_t bytesDeFilas(Tabla* tabla) {
    const auto* listado = dynamic_cast<const TablaListado*>(tabla->GetTable());
    return listado ? listado->filas().bytesRetenidos() : 0;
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
        // Lower than the toolkit's indicator, the indicator is drawn flattened.
        tam.SetHeight(std::max(tam.GetHeight(), controlesBase::letraFormularios::altoIndicador()));
        auto* r = new wxRadioButton(this, id, rotulo, pos, tam, estilo, wxDefaultValidator, nombre);
        r->Bind(
            wxEVT_RADIOBUTTON,
            [this](wxCommandEvent& evt) {
                protegido(kFalloListado, [&] { onAgruparOSinAgruparRadio(&evt); }, true);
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
              "instalacionPorMejoras", wxPoint(20, 150), wxSize(270, 12), 0);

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
        unaParadaDeTabulador(t);
        barrasVisibles(t);
        (this->*r.montaje)(t);
        const Manejador manejador = r.manejador;
        t->Bind(
            wxEVT_GRID_CELL_CHANGED,
            [this, manejador](wxGridEvent& evt) {
                protegido(kFalloListado, [&] { (this->*manejador)(evt); }, true);
            },
            r.id);
    }

    // The window exists now: a listing that fails is logged and told, its grid left empty. After a
    // refresh that reopened the audit, the listing it was made from is the one shown. The radio handler
    // shows the chosen grid and fills it; filling it once more would give the same rows.
    if (listadoTrasReabrir) {
        radios()[*listadoTrasReabrir]->SetValue(true);
        listadoTrasReabrir.reset();
    }
    protegido(kFalloListado, [this] { onAgruparOSinAgruparRadio(nullptr); }, true);
}

std::vector<wxRadioButton*> VistaDetalle::radios() const {
    return {sinAgrupar, agrupados, agrupadosPorCombustibles, agrupadosPorMejoras, instalacionPorMejoras};
}

// ---- Column set-ups

void VistaDetalle::_init_coll_listadoResumenInstalacionPorMedidas_Columns(Tabla*) {
    cabeceras(listadoInstalacionPorMejoras,
              {_("Nombre\nmedida"), _("Nombre instalación"), _("Servicio"), _("Tipología"), _("Combustible"),
               _("Consumo antes\nmedida (kWh/año)"), _("Consumo despues\nmedida (kWh/año)"), _("% \nahorro"),
               _("Factor\najuste"), _("Proviene\nde VADRO3")},
              {5, 6, 7, 8, 9});
}

void VistaDetalle::_init_coll_listadoResumenAgrupados_Columns(Tabla*) {
    cabeceras(listadoResumenAgrupados, {_("Combustible"), _("Servicio"), _("Consumo (kWh/año)")}, {2});
}

void VistaDetalle::_init_coll_listadoResumenSinAgrupar_Columns(Tabla*) {
    cabeceras(listadoResumenSinAgrupar,
              {_("Nombre"), _("Servicio"), _("Tipología"), _("Combustible"), _("Consumo\n(kWh/año)"),
               _("Factor\najuste"), _("Proviene\nde VADRO3")},
              {4, 5, 6});
}

void VistaDetalle::_init_coll_listadoResumenAgrupadosPorCombustibles_Columns(Tabla*) {
    cabeceras(listadoResumenAgrupadosPorCombustibles, {_("Combustible"), _("Consumo (kWh/año)")}, {1});
}

void VistaDetalle::_init_coll_listadoResumenAgrupadosPorMejoras_Columns(Tabla*) {
    cabeceras(listadoResumenAgrupadosPorMejoras,
              {_("Nombre"), _("Ahorro\neconómico (€)"), _("Factor\nde ajuste"), _("Costo de\nla medida (€)"),
               _("Proviene\nde VADRO3")},
              {1, 2, 3, 4});
}

// ---- Choice of the listing shown

void VistaDetalle::onAgruparOSinAgruparRadio(wxCommandEvent*) {
    Tabla* elegida = agrupados->GetValue()                        ? listadoResumenAgrupados
                           : sinAgrupar->GetValue()               ? listadoResumenSinAgrupar
                           : agrupadosPorCombustibles->GetValue() ? listadoResumenAgrupadosPorCombustibles
                           : agrupadosPorMejoras->GetValue()      ? listadoResumenAgrupadosPorMejoras
                                                                  : listadoInstalacionPorMejoras;
    mostrarSolo(elegida);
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
    protegido(kFalloListado, [this] { refrescar(true); }, true);
}

void VistaDetalle::borradoTabla(Tabla* tabla) {
    tabla->ClearGrid();
    const int filas = tabla->GetNumberRows();
    if (filas > 0) tabla->DeleteRows(0, filas);
}

// The pages' refresh: export, section key, then the menu's close and reopen; a step that fails is told in
// its box. The host keeps the closed pages alive until this handler has returned. Answers whether the
// summary of the reopened audit took the listing to show: it has built it, and this panel's page is closed,
// so its grid is never shown again; otherwise the listing is made here all the same.
bool VistaDetalle::exportarYReabrir() {
    const auto botones = radios();
    for (std::size_t i = 0; i < botones.size(); ++i)
        if (botones[i]->GetValue()) listadoTrasReabrir = static_cast<int>(i);
    protocoloSeccion::actualizarDesdeAnfitrion(this, "resumen",
                                                                   "No se ha podido actualizar el resumen.");
    const bool reabierto = !listadoTrasReabrir;
    listadoTrasReabrir.reset();
    return reabierto;
}

// ---- Listing without grouping

void VistaDetalle::cargarDatosSinAgrupar() {
    Tabla* t = listadoResumenSinAgrupar;
    borradoTabla(t);
    Filas f(7);
    const auto listado = instalacionesAnfitrion();
    const double superficie = proyectoAbierto()->superficie().numero();
    const auto& tipologias = listados::dictTipologia();

    for (const auto& instalacion : listado) {
        // Without its factor the installation's rows leave the consumption and the factor empty.
        const std::optional<double> ajuste = models::factorAjusteDe(*instalacion);
        const double factor = ajuste.value_or(0.0);
        const std::string clase = instalacion->nombreClase();
        auto filaAnfitrion = [&](const wxString& servicio, const wxString& tipologia, const wxString& combustible,
                                 double consumo) {
            f.nueva();
            f.texto(0, f.traducido(textoCelda(instalacion->get("nombre"))));
            f.texto(1, servicio);
            f.texto(2, tipologia);
            f.texto(3, combustible);
            if (ajuste) {
                f.numero(4, consumo);
                f.numero(5, *ajuste);
            }
            f.texto(6, utf8("Sí"));
        };
        if (instalacion->tieneAtributo("combustible")) {
            const wxString combustible = textoCombustible(f, instalacion->get("combustible"));
            auto filaServicio = [&](const char* servicio, const char* atributo) {
                const double porMetro = instalacion->getDecimal(atributo);
                if (porMetro == 0.0) return;
                const std::string tipo = instalacion->getTexto("tipoInstalacion");
                const std::string* tipologia = tipologias.buscar(tipo);
                if (!tipologia) throw orm::ErrorClave(tipo);
                filaAnfitrion(f.traducido(servicio), utf8(*tipologia), combustible, porMetro * factor * superficie);
            };
            filaServicio("Instalación ACS", "consumoACS");
            filaServicio("Instalación Cal", "consumoCal");
            filaServicio("Instalación Ref", "consumoRef");
            if (contiene(clase, kContribucion)) {
                const double generada = aporte(*instalacion, "energiaGenerada");
                if (generada > 0)
                    filaAnfitrion(f.traducido("Contribuciones renovables"), f.traducido("Contribuciones energética"),
                                  f.traducido("Electricidad"), -generada * factor);
                const double consumida = aporte(*instalacion, "energiaConsumida");
                if (consumida > 0)
                    filaAnfitrion(f.traducido("Contribuciones renovables"), f.traducido("Contribuciones energética"),
                                  combustible, consumida * factor);
            }
            continue;
        }
        const wxString& electricidad = f.traducido("Electricidad");
        if (contiene(clase, "Ilumina"))
            filaAnfitrion(f.traducido("Iluminación"), f.traducido("Equipos de iluminación"), electricidad,
                          instalacion->getDecimal("potenciaReal") * horasEquivalentes(*instalacion) * factor / 1000.0);
        else if (contiene(clase, "Ventilador"))
            filaAnfitrion(f.traducido("Ventiladores"), f.traducido("Ventiladores"), electricidad,
                          instalacion->getDecimal("consumo") * factor);
        else if (esBomba(clase))
            filaAnfitrion(f.traducido("Bombeo"), f.traducido("Equipos de bombeo"), electricidad,
                          instalacion->getDecimal("consumo") * factor);
    }

    // A record's row: its name, its service twice, its fuel (its key translated, or the one given), the
    // figure, factor 1 and "No". The cells that are the same for every record are made once.
    const std::uint64_t no = f.celdaTexto("No");
    auto filaRegistro = [&](const orm::Model& registro, std::uint64_t servicio, const orm::Valor* tipoEnergia,
                            std::uint64_t combustible, const std::optional<double>& consumo) {
        f.nueva();
        f.celdaDe(0, registro.get("nombre"), false);
        f.celda(1, servicio);
        f.celda(2, servicio);
        if (tipoEnergia) f.celdaDe(3, *tipoEnergia, true);
        else f.celda(3, combustible);
        if (consumo) f.numero(4, *consumo);
        f.numero(5, 1.0);
        f.celda(6, no);
    };
    auto servicio = [&](const char* rotulo) { return f.celdaTexto(f.traducido(f.traducido(rotulo))); };
    const auto equipos = delProyecto(models::OtroEquipo::meta());
    const auto vehiculos = delProyecto(models::Vehiculo::meta());
    const auto renovables = delProyecto(models::Renovable::meta());
    const auto luces = delProyecto(models::Iluminacion::meta());
    // A record without the number leaves its cell empty.
    const std::uint64_t otrosEquipos = servicio("Otros Equipos");
    for (const auto& equipo : *equipos) {
        std::optional<double> consumo = numeroDeRegistro(*equipo, "consumoTotal");
        if (consumo) consumo = std::trunc(*consumo);  // whole kWh
        const orm::Valor tipo = equipo->get("tipoEnergia");
        filaRegistro(*equipo, otrosEquipos, &tipo, 0, consumo);
    }
    const std::uint64_t movilidad = servicio("Movilidad");
    for (const auto& vehiculo : *vehiculos) {
        const orm::Valor tipo = vehiculo->get("tipoEnergia");
        filaRegistro(*vehiculo, movilidad, &tipo, 0, numeroDeRegistro(*vehiculo, "consumoEnergiaFinal"));
    }
    const std::uint64_t renovable_ = servicio("Renovable");
    for (const auto& renovable : *renovables) {
        std::optional<double> generada = numeroDeRegistro(*renovable, "energiaGenerada");
        if (generada) generada = -*generada;
        const orm::Valor tipo = renovable->get("tipoEnergia");
        filaRegistro(*renovable, renovable_, &tipo, 0, generada);
    }
    const std::uint64_t iluminacion_ = servicio("Iluminación"), electricidad = f.celdaTexto(f.traducido("Electricidad"));
    for (const auto& iluminacion : *luces) {
        const std::optional<double> horas = numeroDeRegistro(*iluminacion, "numeroHoras");
        std::optional<double> consumo = numeroDeRegistro(*iluminacion, "potenciaInstalada");
        if (consumo) consumo = *consumo * (horas && *horas != 0.0 ? *horas : 1.0) / 1000.0;
        filaRegistro(*iluminacion, iluminacion_, nullptr, electricidad, consumo);
    }

    mostrarFilas(t, std::move(f));
    anchos(t, {114, 100, 124, 90, 80, 80, 80});
}

// ---- Listing by service and fuel

void VistaDetalle::cargarDatosAgrupados() {
    Tabla* t = listadoResumenAgrupados;
    borradoTabla(t);
    Filas f(3);
    const auto listado = instalacionesAnfitrion();
    const double superficie = proyectoAbierto()->superficie().numero();
    std::vector<Entrada> listadoTE = entradasDe(listados::listadoTipoEnergia());
    anadirMedioambiente(listadoTE);

    // One row: service, fuel (both through the translation), the consumption.
    auto fila = [&](const wxString& servicio, const wxString& combustible, double consumo) {
        f.nueva();
        f.texto(1, f.traducido(servicio));
        f.texto(0, f.traducido(combustible));
        f.numero(2, consumo);
    };

    // Thermal installations: the sums of each fuel key, in one pass.
    struct Sumas {
        double acs = 0, cal = 0, ref = 0;
        bool alguna = false;
    };
    std::map<Clave, Sumas> porCombustible;
    for (const auto& instalacion : listado) {
        if (!instalacion->tieneAtributo("combustible")) continue;
        const orm::Valor combustible = instalacion->get("combustible");
        if (!combustible.esNada() && !combustible.esTexto()) continue;  // matches no key
        Sumas& s = porCombustible[combustible.esNada() ? Clave() : Clave(combustible.comoTexto())];
        const double factor = factorDe(*instalacion);
        s.acs += instalacion->getDecimal("consumoACS") * factor * superficie;
        s.cal += instalacion->getDecimal("consumoCal") * factor * superficie;
        s.ref += instalacion->getDecimal("consumoRef") * factor * superficie;
        s.alguna = true;
    }
    for (const Entrada& entrada : listadoTE) {
        const auto it = porCombustible.find(entrada.clave);
        if (it == porCombustible.end() || !it->second.alguna) continue;
        if (it->second.acs > 0) fila(f.traducido("Instalación ACS"), entrada.rotulo, it->second.acs);
        if (it->second.cal > 0) fila(f.traducido("Instalación Cal"), entrada.rotulo, it->second.cal);
        if (it->second.ref > 0) fila(f.traducido("Instalación Ref"), entrada.rotulo, it->second.ref);
    }

    // Renewable contributions: generated energy (negative electricity), then consumed energy per fuel.
    std::vector<std::shared_ptr<InstalacionInterfazVadro>> contribuciones;
    for (const auto& instalacion : listado)
        if (instalacion->nombreClase() == kContribucion) contribuciones.push_back(instalacion);
    double generada = 0;
    for (const auto& c : contribuciones) generada += -aporte(*c, "energiaGenerada") * factorDe(*c);
    if (generada != 0) fila(f.traducido("Contribuciones renovables"), f.traducido("Electricidad"), generada);
    std::vector<orm::Valor> combustibles;
    std::vector<double> consumidas;
    for (const auto& c : contribuciones) {
        const double consumida = aporte(*c, "energiaConsumida");
        if (!(consumida > 0.0)) continue;
        const orm::Valor combustible = c->get("combustible");
        std::size_t i = 0;
        while (i < combustibles.size() && !(combustibles[i] == combustible)) ++i;
        if (i == combustibles.size()) {
            combustibles.push_back(combustible);
            consumidas.push_back(0.0);
        }
        consumidas[i] += consumida * factorDe(*c);
    }
    for (std::size_t i = 0; i < combustibles.size(); ++i)
        fila(f.traducido("Contribuciones renovables"), textoCombustible(f, combustibles[i]), consumidas[i]);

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
    if (nIluminacion > 0 && iluminacion > 0) fila(f.traducido("Iluminación"), f.traducido("Electricidad"), iluminacion);
    if (nVentiladores > 0 && ventiladores > 0) fila(f.traducido("Ventiladores"), f.traducido("Electricidad"), ventiladores);
    if (nBombas > 0 && bombas > 0) fila(f.traducido("Bombeo"), f.traducido("Electricidad"), bombas);

    // The audit's own records, one row per stored key that has records; the cell shows the key translated.
    auto porClave = [&](const orm::Clase& clase, const listados::Listado& lista, const char* campo, double signo,
                        const char* servicio) {
        for (const auto& fila_ : lista) {
            const auto registros = delProyecto(clase, {{"tipoEnergia", fila_.clave}});
            if (registros->empty()) continue;
            double total = 0;
            for (const auto& r : *registros)
                if (const auto valor = numeroDeRegistro(*r, campo)) total += signo * *valor;
            fila(f.traducido(servicio), textoCelda(registros->back()->get("tipoEnergia")), total);
        }
    };
    porClave(models::OtroEquipo::meta(), listados::listadoTipoEnergia(), "consumoTotal", 1.0, "Otros Equipos");
    porClave(models::Vehiculo::meta(), listados::listadoTipos(), "consumoEnergiaFinal", 1.0, "Movilidad");
    porClave(models::Renovable::meta(), listados::listadoTipoEnergiaRenovable(), "energiaGenerada", -1.0,
             "Otras renovables");
    const auto luces = delProyecto(models::Iluminacion::meta());
    if (!luces->empty()) {
        double total = 0;
        for (const auto& l : *luces)
            if (const auto consumo = consumoIluminacion(*l)) total += *consumo;
        fila(f.traducido("Otra iluminación"), f.traducido("Electricidad"), total);
    }

    mostrarFilas(t, std::move(f));
    anchos(t, {195, 195, 195});
}

// ---- Listing by fuel

void VistaDetalle::cargarDatosAgrupadosPorCombustibles() {
    Tabla* t = listadoResumenAgrupadosPorCombustibles;
    borradoTabla(t);
    Filas f(2);
    const double superficie = proyectoAbierto()->superficie().numero();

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
    // Each key's terms, added in one pass over the installations and the records in the order the totals
    // have always been summed: installations, other equipment, vehicles, renewables, then for electricity
    // the host's lighting, fans, pumps and generated energy and the audit's own lighting.
    std::map<Clave, double> totales;
    auto anadir = [&](const orm::Valor& clave, double valor) {
        if (clave.esNada()) totales[Clave()] += valor;
        else if (clave.esTexto()) totales[Clave(clave.comoTexto())] += valor;
    };
    std::vector<double> electricos;
    for (const auto& instalacion : listado) {
        const double f_ = factorDe(*instalacion);
        const std::string clase = instalacion->nombreClase();
        if (instalacion->tieneAtributo("combustible")) {
            const orm::Valor combustible = instalacion->get("combustible");
            anadir(combustible, instalacion->getDecimal("consumoACS") * f_ * superficie);
            anadir(combustible, instalacion->getDecimal("consumoCal") * f_ * superficie);
            anadir(combustible, instalacion->getDecimal("consumoRef") * f_ * superficie);
            if (clase == kContribucion && aporte(*instalacion, "energiaConsumida") > 0)
                anadir(combustible, aporte(*instalacion, "energiaConsumida") * f_);
        }
        if (contiene(clase, "Ilumin"))
            electricos.push_back(instalacion->getDecimal("potenciaReal") * horasEquivalentes(*instalacion) * f_ / 1000.0);
        if (contiene(clase, "Ventilador")) electricos.push_back(instalacion->getDecimal("consumo") * f_);
        if (esBomba(clase)) electricos.push_back(instalacion->getDecimal("consumo") * f_);
        if (clase == kContribucion && aporte(*instalacion, "energiaGenerada") > 0)
            electricos.push_back(-aporte(*instalacion, "energiaGenerada") * f_);
    }
    // (each filtered list is held while it is walked)
    const auto equipos = delProyecto(models::OtroEquipo::meta());
    const auto vehiculos = delProyecto(models::Vehiculo::meta());
    const auto renovables = delProyecto(models::Renovable::meta());
    const auto luces = delProyecto(models::Iluminacion::meta());
    for (const auto& e : *equipos)
        if (const auto consumo = numeroDeRegistro(*e, "consumoTotal")) anadir(e->get("tipoEnergia"), *consumo);
    for (const auto& v : *vehiculos)
        if (const auto consumo = numeroDeRegistro(*v, "consumoEnergiaFinal")) anadir(v->get("tipoEnergia"), *consumo);
    for (const auto& r : *renovables)
        if (const auto generada = numeroDeRegistro(*r, "energiaGenerada")) anadir(r->get("tipoEnergia"), -*generada);
    for (const auto& l : *luces)
        if (const auto consumo = consumoIluminacion(*l)) electricos.push_back(*consumo);

    for (const Entrada& candidato : candidatos) {
        const auto it = totales.find(candidato.clave);
        double total = it == totales.end() ? 0.0 : it->second;
        if (candidato.clave == Clave("Electricidad"))
            for (double termino : electricos) total += termino;
        if (total != 0) {
            f.nueva();
            f.texto(0, f.traducido(candidato.rotulo));
            f.numero(1, total);
        }
    }

    mostrarFilas(t, std::move(f));
    anchos(t, {285, 285});
}

// ---- Savings by measure

void VistaDetalle::cargarDatosAgrupadosPorMejoras(bool actualizar) {
    Tabla* t = listadoResumenAgrupadosPorMejoras;
    borradoTabla(t);
    Filas f(5);
    if (actualizar && exportarYReabrir()) return;

    std::unordered_map<std::string, std::optional<double>> precios;  // by fuel key, each looked up once
    for (const auto& medida : medidasDelProyecto()) {
        const std::string clave = claveCombustibleMedida(textoCelda(medida->get("fuenteEnergiaAhorrada")).utf8_string());
        auto precio = precios.find(clave);
        if (precio == precios.end()) precio = precios.emplace(clave, precioUnitario(clave)).first;
        f.nueva();
        f.texto(0, f.traducido(textoCelda(medida->get("nombre"))));
        try {
            f.numero(1, medida->ahorroEconomicoAnual());
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            std::optional<double> energia, factor;
            if (precio->second) energia = numeroDeRegistro(*medida, "energiaAhorrada");
            if (energia) factor = numeroDeRegistro(*medida, "factorAjuste");
            if (factor) f.numero(1, *energia * *factor * *precio->second);
            else f.texto(1, "-");
        }
        auto numeroOGuion = [&](int columna, const char* campo) {
            if (const auto valor = numeroDeRegistro(*medida, campo)) f.numero(columna, *valor);
            else f.texto(columna, "-");
        };
        numeroOGuion(2, "factorAjuste");
        try {
            f.texto(4, medida->get("medidaMejoraInterfazVadro").esNada() ? wxString("No") : utf8("Sí"));
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            f.texto(4, "-");
        }
        numeroOGuion(3, "coste");
    }

    mostrarFilas(t, std::move(f));
    anchos(t, {115, 90, 65, 85, 70});
}

// ---- Savings by installation and measure

void VistaDetalle::filaGenerica(Filas& f, const wxString& nombreConjunto, const orm::Tabla& diccionario,
                                double consumoTotalProyecto, double consumoTotal, double porcAhorro) {
    f.nueva();
    f.texto(0, f.traducido(nombreConjunto));
    f.celdaDe(1, diccionario.at("nombre"), true);
    f.celdaDe(2, diccionario.at("servicio"), true);
    f.celdaDe(3, diccionario.at("tipologia"), true);
    f.celdaDe(4, diccionario.at("combustible"), false);
    f.numero(5, consumoTotalProyecto);
    f.numero(6, consumoTotal);
    f.numero(7, porcAhorro);
    const orm::Valor& factor = diccionario.at("factorAjuste");
    if (factor.esNada()) f.texto(8, "-");
    else f.numero(8, factor.numero());
    f.texto(9, utf8("Sí"));
}

void VistaDetalle::cargarDatosInstalacionPorMejoras(bool actualizar) {
    Tabla* t = listadoInstalacionPorMejoras;
    borradoTabla(t);
    Filas f(10);
    if (actualizar) {
        proyectoAbierto()->dictInstalaciones();
        if (exportarYReabrir()) return;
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

    models::MedidaMejora::MemoriaListado memoria;
    std::vector<std::pair<int, int>> filasDe;  // by record number, its kept rows: the first, how many (-1: none yet)
    for (const auto& medida : medidasDelProyecto()) {
        if (!medida->get("esMedidaVadro").esVerdadero()) {
            auto numeroOGuion = [&](int columna, const std::optional<double>& valor) {
                if (valor) f.numero(columna, *valor);
                else f.texto(columna, "-");
            };
            auto filaPropia = [&](const orm::Valor& combustible, std::optional<double> despues) {
                f.nueva();
                f.texto(0, f.traducido(textoCelda(medida->get("nombre"))));
                f.texto(1, "-");
                f.texto(2, textoCelda(medida->get("tipo")));
                f.texto(3, "-");
                f.texto(4, combustible.esNada() ? wxString() : textoCelda(combustible));
                f.numero(5, 0.0);
                numeroOGuion(6, despues);
                f.numero(7, 100.0);
                numeroOGuion(8, numeroDeRegistro(*medida, "factorAjuste"));
                f.texto(9, "No");
            };
            std::optional<double> ahorrada = numeroDeRegistro(*medida, "energiaAhorrada");
            if (ahorrada) ahorrada = -*ahorrada;
            filaPropia(medida->get("fuenteEnergiaAhorrada"), ahorrada);
            if (!medida->get("incrementoConsumo").esNada())
                filaPropia(medida->get("fuenteOtraEnergia"), numeroDeRegistro(*medida, "incrementoConsumo"));
            continue;
        }
        const orm::Valor conjunto = medida->get("medidaMejoraInterfazVadro");
        if (!conjunto.esVerdadero()) continue;
        const wxString nombreConjunto = textoCelda(conjunto.comoObjeto()->get("nombre"));
        const std::uint64_t primera = f.celdaTexto(f.traducido(nombreConjunto));
        // A record that an earlier measure had gives the same rows: the kept ones are shown again, not built again.
        medida->recorrerInstalaciones(memoria, [&](const orm::Tabla& registro, std::size_t numero) {
            if (numero >= filasDe.size()) filasDe.resize(numero + 1, {-1, 0});
            auto& filas = filasDe[numero];
            if (filas.first >= 0) {
                f.repetir(filas.first, filas.second, primera);
                return;
            }
            const int desde = f.filasGuardadas();
            orm::Tabla diccionario = registro;
            for (const Bloque& b : bloques) {
                if (!diccionario.contiene(b.porcentaje)) continue;
                const double antes = diccionario.at(b.antes).numero();
                const double despues = diccionario.at(b.despues).numero();
                const double porcentaje = diccionario.at(b.porcentaje).numero();
                if (b.servicio) diccionario.poner("servicio", diccionario.at(b.servicio));
                filaGenerica(f, nombreConjunto, diccionario, antes, despues, porcentaje);
            }
            filasDe[numero] = {desde, f.filasGuardadas() - desde};
        });
    }

    mostrarFilas(t, std::move(f));
    anchos(t, {114, 120, 100, 114, 90, 110, 110, 55, 50, 70});
}

}  // namespace Tarvo::paneles::resumen::vistaDetalle
