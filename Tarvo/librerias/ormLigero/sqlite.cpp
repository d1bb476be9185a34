// SQLite of the object model: tables of a class, reading, writing and deleting records.

#include "Tarvo/librerias/ormLigero/interno.h"

#include <sqlite3.h>

namespace Tarvo::librerias::ormLigero::models {

namespace {

// A decimal at twelve significant digits (the form in which stored decimals are matched).
double doceCifras(double d) {
    // Infinities and NaN go back unchanged, as they have no digits to round.
    if (!std::isfinite(d)) return d;
    char buf[40];
    // Writing and rereading the number drops the noise of binary arithmetic: 0.1 + 0.2, held as
    // 0.30000000000000004, becomes 0.3, and 1234567.891234 becomes 1234567.89123. Reads that
    // compare a stored decimal for equality depend on this form.
    auto r = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 12);  // never the locale's
    return numeros::leerDecimal(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf))).value_or(d);
}

}  // namespace

// ==========================================================================================
// SQLite.

namespace {

// Quotes a table or column name for SQL by doubling inner quotes, so a"b becomes "a""b". Names
// need this because a statement parameter can stand for a value but not for an identifier.
std::string comillas(std::string_view nombre) {
    std::string r = "\"";
    for (char c : nombre) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// Column names reach a statement only when they are the class's declared fields or "id".
const std::string& columnaDeclarada(const Clase& c, const std::string& nombre) {
    // An unknown name throws before any statement is prepared. An accepted one comes back
    // unchanged, so the call can sit inside the expression that builds the SQL.
    if (nombre != "id" && !conjuntoCampos(c).count(nombre))
        throw ErrorValor("La columna '" + nombre + "' no es un campo de la clase " + c.nombre());
    return nombre;
}

std::string codificacionDe(const Clase& c) { return nombreCodificacion(c.get("encoding")); }

// Owns one database handle for the length of a scope. Copying is disabled because two owners would
// close the same handle twice.
class Conexion {
public:
    // Opens the file named by the class's rutaBaseDatos, creating it if it does not exist. With
    // esperaMs at 0 no waiting time is set, so a database locked by another connection gives an
    // error at once.
    explicit Conexion(const Clase& c, int esperaMs = 0) {
        Valor ruta = c.get("rutaBaseDatos");
        if (!ruta.esTexto() && !ruta.esBytes())
            throw ErrorSqlite("La clase " + c.nombre() + " no tiene base de datos (rutaBaseDatos)");
        const std::string& r = ruta.esTexto() ? ruta.comoTexto() : ruta.comoBytes().bytes;
        int rc = sqlite3_open_v2(r.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails, and the destructor does
            // not run for a constructor that throws, so it is closed here. The message is copied
            // first because it belongs to the handle.
            std::string m = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            sqlite3_close(db_);
            throw ErrorSqlite(m);
        }
        if (esperaMs > 0) sqlite3_busy_timeout(db_, esperaMs);
    }
    ~Conexion() { sqlite3_close(db_); }
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;
    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Owns one prepared statement. It has to be destroyed before its Conexion, since sqlite3_close
// refuses to close while statements remain; declaring it after the connection, or using it as a
// temporary, gives that order.
class Sentencia {
public:
    Sentencia(Conexion& c, const std::string& sql) : db_(c.db()) {
        if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st_, nullptr) != SQLITE_OK)
            throw ErrorSqlite(sqlite3_errmsg(db_));
    }
    ~Sentencia() { sqlite3_finalize(st_); }
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // Parameters are numbered from 1. SQLITE_TRANSIENT makes SQLite take its own copy of the
    // bytes, which is needed because callers pass temporary strings that are gone before the
    // statement runs.
    void texto(int i, const std::string& bytes) { comprobar(sqlite3_bind_text(st_, i, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT)); }
    void entero(int i, std::int64_t v) { comprobar(sqlite3_bind_int64(st_, i, v)); }
    void decimal(int i, double v) { comprobar(sqlite3_bind_double(st_, i, v)); }
    void nulo(int i) { comprobar(sqlite3_bind_null(st_, i)); }

    // True means that a row is ready for fila(), false that the statement has finished. Any other
    // code, a lock or a broken constraint for instance, becomes an exception.
    bool paso() {
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw ErrorSqlite(sqlite3_errmsg(db_));
    }
    void ejecutar() {
        while (paso()) {
        }
    }
    // The current row; text as the stored bytes, or as text when `textoComoTexto`.
    FilaSqlite fila(bool textoComoTexto = false) const {
        FilaSqlite f;
        int n = sqlite3_column_count(st_);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st_, i)) {
                case SQLITE_INTEGER: f.push_back(Valor(static_cast<std::int64_t>(sqlite3_column_int64(st_, i)))); break;
                case SQLITE_FLOAT: f.push_back(Valor(sqlite3_column_double(st_, i))); break;
                case SQLITE_NULL: f.push_back(Valor()); break;
                default: {
                    // Reading as a blob gives the stored bytes with no conversion, which matters
                    // because text is written in the class's encoding. The pointer is null for a
                    // value of zero length, hence the empty string in its place.
                    const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
                    std::string b(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st_, i)));
                    f.push_back(textoComoTexto ? Valor(std::move(b)) : Valor(Bytes{std::move(b)}));
                }
            }
        }
        return f;
    }
    std::vector<FilaSqlite> filas(bool textoComoTexto = false) {
        std::vector<FilaSqlite> r;
        while (paso()) r.push_back(fila(textoComoTexto));
        return r;
    }

private:
    void comprobar(int rc) {
        if (rc != SQLITE_OK) throw ErrorSqlite(sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// A value bound in a written row: text in the class's encoding, booleans as 1/0, decimals at twelve
// significant digits, dates as day/month/year, other kinds by their text form.
void enlazarValor(Sentencia& s, int i, const Valor& v, const std::string& cod) {
    // Used for inserted and updated values and also for the conditions of updates and deletions,
    // so a value is matched in the same form in which it was written.
    switch (v.tipo()) {
        case Valor::Tipo::Nada: s.nulo(i); break;
        case Valor::Tipo::Booleano: s.entero(i, v.comoBool() ? 1 : 0); break;
        case Valor::Tipo::Entero: s.entero(i, v.comoEntero()); break;
        case Valor::Tipo::Decimal: s.decimal(i, doceCifras(v.comoDecimal())); break;
        case Valor::Tipo::Texto: s.texto(i, codificar(v.comoTexto(), cod)); break;
        // Bytes are read as text in the class's encoding and encoded again, so they reach the
        // column in the same form as text values.
        case Valor::Tipo::Bytes: s.texto(i, codificar(decodificar(v.comoBytes().bytes, cod), cod)); break;
        case Valor::Tipo::Fecha: s.texto(i, codificar(textoFecha(v.comoFecha()), cod)); break;
        default: s.texto(i, codificar(textoDe(v), cod));
    }
}

// A condition of a read, bound as the text of the value.
void enlazarCondicion(Sentencia& s, int i, const Valor& v, const std::string& cod) {
    // Even a number is bound as text: 7 becomes "7". Against an INTEGER or REAL column SQLite
    // converts the text to a number before comparing, so it still matches a stored 7 or 7.0.
    std::string t;
    if (v.esBytes()) t = decodificar(v.comoBytes().bytes, cod);
    else if (v.esBool()) t = v.comoBool() ? "1" : "0";
    else if (v.esFecha()) t = textoFecha(v.comoFecha());
    else t = textoDe(v);
    s.texto(i, codificar(t, cod));
}

// The test is on the exact name of the field's class. Integer fields share REAL with decimals, so
// a stored 5 is read back as 5.0. Everything else, relations and booleans included, gets TEXT.
std::string tipoColumna(const Clase& c, const std::string& campo) {
    const Miembro* m = c.buscarMiembro(campo);
    if (m && m->tipo == Miembro::Tipo::Descriptor) {
        const std::string& n = m->descriptor->clase().nombre();
        if (n == "FloatField" || n == "IntegerField") return "REAL";
    }
    return "TEXT";
}

// The distinct field names that have columns (relations excluded when `sinRelaciones`), first place kept.
std::vector<std::string> columnasDeCampos(const Clase& c, bool sinRelaciones) {
    std::vector<std::string> r;
    for (const auto& n : c.nombresCampos()) {
        // A repeated name would make SQLite reject the table definition, so the names a, b, a give
        // a, b.
        if (std::find(r.begin(), r.end(), n) != r.end()) continue;
        if (sinRelaciones) {
            const Miembro* m = c.buscarMiembro(n);
            if (m && m->tipo == Miembro::Tipo::Descriptor && esRelacion(*m->descriptor)) continue;
        }
        r.push_back(n);
    }
    return r;
}

// For these class names actualizarInstanciaEnTablaSqlite does not fall back on the id when no
// search is given, and so writes nothing.
const std::array<std::string_view, 4> kClasesSinBusqueda = {"Compone", "CerramientoBD", "Material", "GrupoMaterial"};

Tabla mapaDe(const Valor& v, const char* nombre) {
    if (!v.esMapa()) throw ErrorTipo(std::string("'") + nombre + "' tiene que ser un mapa");
    return *v.comoMapa();
}

// Builds the text after WHERE and collects the values in the order of their question marks: an id
// of 3 with a null second entry gives "id" = ? and one value. The pointers refer into mapa, which
// must therefore live until the values are bound. At least one value must be non-null, because the
// callers' WHERE needs a condition.
std::string condiciones(const Clase& c, const Tabla& mapa, std::vector<const Valor*>& valores) {
    std::string r;
    for (const auto& [k, v] : mapa) {
        if (v.esNada()) continue;
        if (!r.empty()) r += " AND ";
        r += comillas(columnaDeclarada(c, k)) + " = ?";
        valores.push_back(&v);
    }
    return r;
}

// Accepts a whole number with blanks around it, so " +42 " gives 42. Text such as "4.5", blank
// text and a number beyond 64 bits give no value.
std::optional<std::int64_t> leerEnteroTexto(std::string t) {
    auto ini = t.find_first_not_of(" \t\n\r");
    auto fin = t.find_last_not_of(" \t\n\r");
    if (ini == std::string::npos) return std::nullopt;
    t = t.substr(ini, fin - ini + 1);
    std::int64_t v = 0;
    const char* p = t.data();
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    if (*p == '+') ++p;
    auto [q, ec] = std::from_chars(p, t.data() + t.size(), v);
    if (ec != std::errc() || q != t.data() + t.size()) return std::nullopt;
    return v;
}

}  // namespace

std::string Clase::nombreTablaSqlite() const {
    Valor propio = get("nombreTabla");
    if (propio.esTexto() && !propio.comoTexto().empty()) return propio.comoTexto();
    if (propio.esBytes() && !propio.comoBytes().bytes.empty()) return propio.comoBytes().bytes;
    std::string m = modulo_;
    std::replace(m.begin(), m.end(), '.', '_');
    return m + "_" + nombre_;
}

std::string Model::nombreTablaSqlite() const { return clase().nombreTablaSqlite(); }

// Turns the field values into a row. Bytes are decoded, and nothing as well as empty text become
// the word NULL. An update skips values that are nothing, so this marker is what lets a cleared
// field overwrite its old content.
Tabla Model::diccionarioTablaSqlite() const {
    std::string cod = codificacionDe(clase());
    Tabla r;
    // Taken by value, since the entries are rewritten before going into the result.
    for (auto [k, v] : getDiccionarioValoresDescriptores()) {
        if (v.esBytes()) v = Valor(decodificar(v.comoBytes().bytes, cod));
        if (v.esNada() || (v.esTexto() && v.comoTexto().empty())) v = Valor("NULL");
        r.poner(k, std::move(v));
    }
    return r;
}

// Creates the table with an id and a column for each distinct field, relations included. A table
// that already exists is left as it is; crearColumnasTablaSqlite adds columns for fields declared
// later.
void Clase::crearTablaSqlite() const {
    Conexion c(*this);
    std::string sql = "CREATE TABLE if not exists " + comillas(nombreTablaSqlite()) + " (\"id\" INTEGER PRIMARY KEY";
    for (const auto& n : columnasDeCampos(*this, false)) sql += ", " + comillas(n) + " " + tipoColumna(*this, n);
    sql += ");";
    Sentencia(c, sql).ejecutar();
}

std::vector<FilaSqlite> Clase::informacionColumnasBaseDeDatos() const {
    Conexion c(*this);
    // Each row describes one column, starting with its position, name and declared type;
    // generarInstanciasDesdeLaBaseDeDatos relies on that order. Text is requested as text so that
    // names can be compared with field names. A table that does not exist gives no rows.
    Sentencia s(c, "PRAGMA table_info(" + comillas(nombreTablaSqlite()) + ")");
    return s.filas(true);
}

// Adds the columns that plain fields lack and tells whether it added one. The table has to exist,
// as ALTER TABLE fails without it. Relations are not added here, unlike in crearTablaSqlite.
bool Clase::crearColumnasTablaSqlite(const std::vector<std::string>* excluidas) const {
    (void)excluidas;  // columns are compared by name: leaving names out of the comparison changes nothing
    std::set<std::string> existentes;
    for (const auto& fila : informacionColumnasBaseDeDatos())
        if (fila.size() > 1 && fila[1].esTexto()) existentes.insert(fila[1].comoTexto());
    bool seHaCreadoColumna = false;
    for (const auto& n : columnasDeCampos(*this, true)) {
        if (existentes.count(n)) continue;
        // A separate connection for each column, so columns added before a failure stay in the
        // table.
        Conexion c(*this);
        Sentencia(c, "ALTER TABLE " + comillas(nombreTablaSqlite()) + " ADD COLUMN " + comillas(n) + " " +
                         tipoColumna(*this, n) + ";")
            .ejecutar();
        seHaCreadoColumna = true;
    }
    return seHaCreadoColumna;
}

bool Clase::existeTablaSqlite() const {
    Conexion c(*this);
    Sentencia s(c, "SELECT name FROM sqlite_master WHERE type='table' AND name=?;");
    // Here the table name is a value to compare, not an identifier, so it is bound and not quoted.
    s.texto(1, nombreTablaSqlite());
    return s.paso();
}

void Clase::eliminarTablaSqlite() const {
    Conexion c(*this);
    Sentencia(c, "DROP TABLE if exists " + comillas(nombreTablaSqlite()) + ";").ejecutar();
}

void Clase::limpiarTablaSqlite() const {
    // DELETE on a table that does not exist would throw, so this case ends quietly.
    if (!existeTablaSqlite()) return;
    Conexion c(*this);
    Sentencia(c, "DELETE FROM " + comillas(nombreTablaSqlite()) + ";").ejecutar();
}

// Text comes back as raw bytes, to be decoded by the caller in the class's encoding. A table that
// does not exist reads the same as an empty one.
std::vector<FilaSqlite> Clase::leerTablaSqlite() const {
    if (!existeTablaSqlite()) return {};
    Conexion c(*this);
    Sentencia s(c, "SELECT * FROM " + comillas(nombreTablaSqlite()) + ";");
    return s.filas();
}

// Replaces the class's objects by one object for each row. Values are converted according to the
// declared column type, and a column whose type matches none of the cases is left out of the new
// object. A value that cannot be converted throws, after the reset and after the objects of
// earlier rows have been created.
void Clase::generarInstanciasDesdeLaBaseDeDatos() const {
    reset();
    auto filas = leerTablaSqlite();
    auto columnas = informacionColumnasBaseDeDatos();
    std::string cod = codificacionDe(*this);
    for (const auto& fila : filas) {
        Nombrados mapa;
        for (const auto& col : columnas) {
            if (col.size() < 3 || !col[0].esEntero() || !col[1].esTexto()) continue;
            // The position reported for the column is used as the index into the row, which works
            // because SELECT * returns columns in table order.
            auto p = static_cast<std::size_t>(col[0].comoEntero());
            const std::string& n = col[1].comoTexto();
            std::string tipo = col[2].esTexto() ? col[2].comoTexto() : "";
            // INTEGER, REAL and TEXT are recognised in either case, while NUMBER and VARCHAR2 have
            // to appear in capitals in the declared type.
            std::string mayus = tipo;
            for (char& ch : mayus) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (p >= fila.size()) continue;
            const Valor& v = fila[p];
            auto comoTexto = [&](const Valor& x) { return x.esBytes() ? decodificar(x.comoBytes().bytes, cod) : textoDe(x); };
            auto comoDecimal = [&](const Valor& x) {
                if (x.esNumero()) return x.numero();
                if (x.esBytes())
                    if (auto d = numeros::leerDecimal(comoTexto(x))) return *d;
                throw ErrorValor("could not convert to float: " + repr(x));
            };
            // Tested before the types, because the marker written by diccionarioTablaSqlite can
            // stand in a REAL column too, where the conversion to a number would throw.
            if (v == Valor("NULL")) {
                mapa.poner(n, Valor());
            } else if (mayus == "INTEGER") {
                // Decimals are cut towards zero, so 12.9 gives 12 and -12.9 gives -12. Bytes have
                // to contain a whole number, and an SQL null ends in the exception.
                if (v.esEntero()) mapa.poner(n, v);
                else if (v.esDecimal()) mapa.poner(n, Valor(static_cast<std::int64_t>(std::trunc(v.comoDecimal()))));
                else if (v.esBytes()) {
                    auto e = leerEnteroTexto(comoTexto(v));
                    if (!e) throw ErrorValor("invalid literal for int(): " + repr(v));
                    mapa.poner(n, Valor(*e));
                } else throw ErrorValor("int() argument must be a number: " + repr(v));
            } else if (mayus == "REAL" || contiene(tipo, "NUMBER")) {
                mapa.poner(n, Valor(comoDecimal(v)));
            } else if (mayus == "TEXT") {
                if (v.esBytes() && !v.comoBytes().bytes.empty()) mapa.poner(n, Valor(comoTexto(v)));
                else mapa.poner(n, v);
            } else if (contiene(tipo, "VARCHAR2")) {
                if (v.esNada()) throw ErrorValor("Columna VARCHAR2 sin valor");
                mapa.poner(n, Valor(comoTexto(v)));
            }
        }
        crear(mapa);
    }
}

// Writes every registered object, updating its row or inserting one. With no names given, the
// complete row of each object is passed on.
void Clase::rellenarTablaSqlite(const std::vector<std::string>& nombresCampos) const {
    auto lista = objects().all();
    for (const auto& o : *lista) {
        Nombrados mapa;
        if (nombresCampos.empty()) mapa = o->diccionarioTablaSqlite();
        else
            for (const auto& n : nombresCampos) mapa.poner(n, o->get(n));
        o->crearOActualizarInstanciaEnTablaSqlite(mapa);
    }
}

std::vector<FilaSqlite> Model::leerInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    if (!clase().existeTablaSqlite()) return {};
    // Entries are taken as conditions by column name unless diccAtributoABuscar is present; then
    // only the map inside it counts. The local map also has to live until the binding below, since
    // valores points into it.
    Tabla condicionesMapa = nombrados;
    if (const Valor* d = nombrados.buscar("diccAtributoABuscar")) condicionesMapa = mapaDe(*d, "diccAtributoABuscar");
    std::string cod = codificacionDe(clase());
    std::vector<const Valor*> valores;
    std::string sql = "SELECT * FROM " + comillas(nombreTablaSqlite()) + " WHERE " +
                      condiciones(clase(), condicionesMapa, valores);
    Conexion c(clase());
    Sentencia s(c, sql);
    for (std::size_t i = 0; i < valores.size(); ++i) enlazarCondicion(s, static_cast<int>(i + 1), *valores[i], cod);
    return s.filas();
}

bool Model::existeInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    // Without criteria the question is whether a row with this object's id exists.
    if (nombrados.empty()) return !leerInstanciaEnTablaSqlite({{"diccAtributoABuscar", Valor::mapa({{"id", get("id")}})}}).empty();
    return !leerInstanciaEnTablaSqlite(nombrados).empty();
}

// Inserts one row and creates the table first if needed. The values come from the object itself
// when nothing is passed, from "diccionario" when that and a search map are both given, and
// otherwise from the entries by column name.
void Model::crearInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    if (!clase().existeTablaSqlite()) clase().crearTablaSqlite();
    Tabla fila;
    if (nombrados.empty()) fila = diccionarioTablaSqlite();
    else if (nombrados.contiene("diccionario") && nombrados.contiene("diccAtributoABuscar"))
        fila = mapaDe(nombrados.at("diccionario"), "diccionario");
    else fila = nombrados;
    // Rows carry the object's own id, so that the existence test, updates and inserts agree.
    if (!fila.contiene("id")) fila.poner("id", get("id"));
    std::string cod = codificacionDe(clase());
    std::string nombres, marcas;
    // Names and question marks are built in the map's own order, and the binding loop below walks
    // the same map, so the two stay in step: two entries give two names and "?, ?".
    for (const auto& [k, v] : fila) {
        if (!nombres.empty()) {
            nombres += ", ";
            marcas += ", ";
        }
        nombres += comillas(columnaDeclarada(clase(), k));
        marcas += "?";
    }
    Conexion c(clase());
    Sentencia s(c, "INSERT INTO " + comillas(nombreTablaSqlite()) + " (" + nombres + ") VALUES (" + marcas + ")");
    int i = 1;
    for (const auto& [k, v] : fila) enlazarValor(s, i++, v, cod);
    s.ejecutar();
}

void Model::actualizarInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    // Waits up to 50 seconds for a lock held by another connection, where the other operations
    // here give up at once.
    Conexion c(clase(), 50000);
    Tabla busqueda;
    if (const Valor* b = nombrados.buscar("diccAtributoABuscar"); b && !b->esNada()) busqueda = mapaDe(*b, "diccAtributoABuscar");
    Tabla nuevos = nombrados.contiene("diccionario") ? mapaDe(nombrados.at("diccionario"), "diccionario") : diccionarioTablaSqlite();
    const std::string& nombreClase = clase().nombre();
    bool sinBusqueda = std::find(kClasesSinBusqueda.begin(), kClasesSinBusqueda.end(), nombreClase) != kClasesSinBusqueda.end();
    // Without a search the row is found by the object's id. Classes in kClasesSinBusqueda keep an
    // empty search and return on the next line, which also prevents an update without conditions.
    if (busqueda.empty() && !sinBusqueda) busqueda.poner("id", get("id"));
    if (busqueda.empty()) return;
    std::string cod = codificacionDe(clase());
    std::vector<const Valor*> valores;
    std::string asignaciones;
    for (const auto& [k, v] : nuevos) {
        // A value that is nothing is left out of the assignments, so the column keeps what it had.
        if (v.esNada()) continue;
        if (!asignaciones.empty()) asignaciones += ", ";
        asignaciones += comillas(columnaDeclarada(clase(), k)) + " = ?";
        valores.push_back(&v);
    }
    std::vector<const Valor*> valoresBusqueda;
    std::string donde = condiciones(clase(), busqueda, valoresBusqueda);
    Sentencia s(c, "UPDATE " + comillas(nombreTablaSqlite()) + " SET " + asignaciones + " WHERE " + donde);
    // One counter runs through both loops because the question marks of SET come before those of
    // WHERE: two assignments and one condition take positions 1, 2 and 3.
    int i = 1;
    for (const Valor* v : valores) enlazarValor(s, i++, *v, cod);
    for (const Valor* v : valoresBusqueda) enlazarValor(s, i++, *v, cod);
    s.ejecutar();
}

// Tests for the row and then updates or inserts. Each step opens its own connection, so test and
// write do not form a single transaction.
void Model::crearOActualizarInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    Valor porId = Valor::mapa({{"id", get("id")}});
    if (nombrados.empty()) {
        Tabla t = diccionarioTablaSqlite();
        // The same map serves both calls: the existence test looks only at the search part, while
        // the update takes the new values from "diccionario" as well.
        Nombrados conBusqueda{{"diccionario", Valor(std::make_shared<Tabla>(t))}, {"diccAtributoABuscar", porId}};
        if (existeInstanciaEnTablaSqlite(conBusqueda)) actualizarInstanciaEnTablaSqlite(conBusqueda);
        else crearInstanciaEnTablaSqlite(t);
        return;
    }
    if (nombrados.contiene("diccAtributoABuscar")) {
        if (existeInstanciaEnTablaSqlite(nombrados)) actualizarInstanciaEnTablaSqlite(nombrados);
        else crearInstanciaEnTablaSqlite(nombrados);
        return;
    }
    // Field values by name: the row of this object is the one with its id.
    if (existeInstanciaEnTablaSqlite({{"diccAtributoABuscar", porId}})) actualizarInstanciaEnTablaSqlite({{"diccAtributoABuscar", porId}});
    else crearInstanciaEnTablaSqlite(nombrados);
}

// Deletes the rows that match all the non-null values given. Without arguments the object's own
// row values are the conditions, so a row that differs from the object in one of them stays.
void Model::borrarInstanciaEnTablaSqlite(const Nombrados& nombrados) {
    if (!clase().existeTablaSqlite()) return;
    Tabla mapa = nombrados.empty() ? diccionarioTablaSqlite() : nombrados;
    std::string cod = codificacionDe(clase());
    std::vector<const Valor*> valores;
    std::string sql = "DELETE FROM " + comillas(nombreTablaSqlite()) + " WHERE " + condiciones(clase(), mapa, valores);
    Conexion c(clase());
    Sentencia s(c, sql);
    // Bound with enlazarValor, so decimals get the same twelve digits as when they were written;
    // the unrounded value could miss its own row.
    for (std::size_t i = 0; i < valores.size(); ++i) enlazarValor(s, static_cast<int>(i + 1), *valores[i], cod);
    s.ejecutar();
}

}  // namespace Tarvo::librerias::ormLigero::models
