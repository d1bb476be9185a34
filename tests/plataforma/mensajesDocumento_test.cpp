// What the user reads when the stand-in host refuses to open or save a project: one sentence per kind of
// refusal, in the interface's language (built twice: Spanish, and Catalan with IDIOMA_PRUEBA_CATALAN), while
// the exception's own text keeps the technical account for the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include <wx/string.h>

#include "plataforma/anfitrion/facilidades.h"
#include "plataforma/vadro/aplicacion.h"
#include "plataforma/vadro/documento.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/nombreCaso.h"

namespace {

namespace fs = std::filesystem;
using vadro::Documento;
using vadro::ErrorDocumento;

#ifdef IDIOMA_PRUEBA_CATALAN
// Chosen when the binary is built, so one run checks one language. Both texts of an expectation
// are still compiled in either build, and a new case has to supply the two of them.
constexpr bool kCatalan = true;
#else
constexpr bool kCatalan = false;
#endif

// Initialised before main, and so before any test runs: the bool is there to give the lambda a
// moment to set the installation folder and the interface language that the sentences below are
// expected in.
const bool preparado = [] {
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = kCatalan ? "ca" : "es";
    return true;
}();

// The sentence of a text that stops being valid JSON at (linea, columna), for `motivo`.
std::string jsonNoValido(const std::string& archivo, int linea, int columna, const std::string& motivo) {
    // Both formats take file, line, column and reason in that same order, so the single argument
    // list below serves either language. A translation that needs another order would have to
    // change the call too.
    const char* formato =
        kCatalan ? "El fitxer «%s» no es pot obrir: el seu text deixa de ser JSON vàlid a la línia %d, columna %d (%s). "
                   "Comproveu que és un projecte de VADRO3 i que no s'ha malmès; si en teniu una còpia anterior, "
                   "obriu-la."
                 : "El archivo «%s» no se puede abrir: su texto deja de ser JSON válido en la línea %d, columna %d (%s). "
                   "Compruebe que es un proyecto de VADRO3 y que no se ha dañado; si tiene una copia anterior, ábrala.";
    // The pieces are UTF-8 and are converted explicitly on the way in and out. A plain narrow
    // string would be read in the locale's encoding, and the accents and «» could then differ from
    // those in the message under test.
    return wxString::Format(wxString::FromUTF8(formato), wxString::FromUTF8(archivo), linea, columna,
                            wxString::FromUTF8(motivo))
        .utf8_string();
}

// The refusal of reading `texto` as the project "casa.vadro" (nesting limited to 4 levels).
const ErrorDocumento rechazoDe(const std::string& texto) {
    // The limits are a local copy with one value lowered, so five nested brackets are enough to
    // pass the nesting limit while the other limits keep their defaults.
    vadro::LimitesLectura limites;
    limites.profundidadMaxima = 4;
    try {
        Documento::desdeTexto(texto, "casa.vadro", limites);
    } catch (const ErrorDocumento& e) {
        // Returned by value, since the caught exception ends with the handler and the tests go on
        // to compare both of its texts.
        return e;
    }
    // ADD_FAILURE rather than FAIL: FAIL returns without a value, which a function that returns an
    // error cannot do. The empty error below lets the caller finish its comparisons.
    ADD_FAILURE() << "read without error: " << texto;
    return ErrorDocumento("");
}

// One text that is not accepted as JSON and what must be said of it. Line and column count from 1,
// and name the place where reading stopped, which may be one past the last character.
struct CasoJson {
    const char* texto;
    int linea, columna;
    const char* es;
    const char* ca;
    const char* tecnico;  // part of the account for the log
};

// Adds nothing to the gtest base. It ties the suite to its parameter type, so that TEST_P and the
// instantiation below can refer to it.
class TextoNoJson : public testing::TestWithParam<CasoJson> {};

// Each case is checked from both sides: the user's sentence must match whole, and the technical
// account must be in what() and absent from that sentence.
TEST_P(TextoNoJson, DiceDondeYQueHacerEnElIdiomaDeLaInterfaz) {
    const CasoJson& c = GetParam();
    const ErrorDocumento e = rechazoDe(c.texto);
    EXPECT_EQ(e.mensaje(), jsonNoValido("casa.vadro", c.linea, c.columna, kCatalan ? c.ca : c.es));
    EXPECT_NE(std::string(e.what()).find(c.tecnico), std::string::npos) << e.what();
    // Some rows share words between the two texts, such as "número demasiado grande" for 1e400.
    // The technical fragment therefore has to be longer than the shared part, here by "para un
    // double", or this check would fail.
    EXPECT_EQ(e.mensaje().find(c.tecnico), std::string::npos) << e.mensaje();
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CasoJson. It
// keeps a parameter on one line in the test output, although some of the texts hold line breaks.
void PrintTo(const CasoJson& c, std::ostream* os) { *os << soporte::enUnaLinea(c.texto); }
// Columns can be checked by counting: the unclosed string has 7 characters up to its opening quote
// and 10 after it, so reading stops at column 18. In the encoding row \xF1 announces a longer
// UTF-8 sequence that the next byte does not continue; that byte is written \x61 because a plain
// "a" would be taken as another hex digit of the escape. Tests are named by index, as gtest names
// admit only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextoNoJson,
    testing::Values(
        CasoJson{"", 1, 1, "el archivo está vacío", "el fitxer és buit", "The document is empty."},
        CasoJson{"{\"a\": \"sin cierre", 1, 18, "un texto no tiene comillas de cierre", "un text no té cometes de tancament",
                 "Missing a closing quotation mark in string."},
        CasoJson{"{\"a\": 1\n \"b\": 2}", 2, 2, "falta una coma o la llave «}» que cierra un grupo de datos",
                 "falta una coma o la clau «}» que tanca un grup de dades",
                 "Missing a comma or '}' after an object member."},
        CasoJson{"{\"a\": tru}", 1, 10, "hay un valor que no es válido", "hi ha un valor que no és vàlid", "Invalid value."},
        CasoJson{"{}\n\n  {}", 3, 3, "tras el final de los datos sigue más texto",
                 "després del final de les dades hi ha més text", "The document root must not be followed by other values."},
        CasoJson{"{\"a\" 1}", 1, 6, "faltan los dos puntos tras el nombre de un dato",
                 "falten els dos punts després del nom d'una dada", "Missing a colon after a name of object member."},
        CasoJson{"{, }", 1, 2, "falta el nombre entre comillas de un dato", "falta el nom entre cometes d'una dada",
                 "Missing a name for object member."},
        CasoJson{"[1 2]", 1, 4, "falta una coma o el corchete «]» que cierra una lista",
                 "falta una coma o el claudàtor «]» que tanca una llista", "Missing a comma or ']' after an array element."},
        CasoJson{"[\"\\q\"]", 1, 3, "un texto lleva una secuencia de escape «\\» que no es válida",
                 "un text porta una seqüència d'escapament «\\» que no és vàlida", "Invalid escape character in string."},
        CasoJson{"[\"ca\xF1\x61\"]", 1, 5, "hay caracteres que no están en UTF-8", "hi ha caràcters que no estan en UTF-8",
                 "Invalid encoding in string."},
        CasoJson{"{\"superficie\":\n    1e400}", 2, 5, "hay un número demasiado grande", "hi ha un nombre massa gran",
                 "número demasiado grande para un double"},
        CasoJson{"[1.]", 1, 4, "hay un número incompleto", "hi ha un nombre incomplet", "Miss fraction part in number."},
        CasoJson{"[[[[[1]]]]]", 1, 5, "los datos se anidan en más de 4 niveles", "les dades s'imbriquen en més de 4 nivells",
                 "anidamiento de más de 4 niveles"}),
    [](const testing::TestParamInfo<CasoJson>& i) { return "caso" + std::to_string(i.index); });

// The other refusals of an open, and those of a save: each names the file and says what to do.
TEST(RechazoDocumento, UnArchivoQueNoEsUnProyecto) {
    // This text is valid JSON, so the refusal comes from the check of its contents and carries no
    // line or column. The part in brackets is the path of the datum and the reason, which stays in
    // Spanish inside the Catalan sentence too.
    const ErrorDocumento e = rechazoDe(R"({"formato": "otro", "version": 1})");
    EXPECT_EQ(e.mensaje(),
              kCatalan ? "El fitxer «casa.vadro» no és un projecte de VADRO3 vàlid (formato: formato desconocido; se "
                         "esperaba \"vadro-standin\"). Corregiu aquesta dada al fitxer o obriu una còpia anterior del projecte."
                       : "El archivo «casa.vadro» no es un proyecto de VADRO3 válido (formato: formato desconocido; se "
                         "esperaba \"vadro-standin\"). Corrija ese dato en el archivo o abra una copia anterior del proyecto.");
}

TEST(RechazoDocumento, UnArchivoDemasiadoGrande) {
    vadro::LimitesLectura limites;
    limites.tamanoMaximo = 1u << 20;
    try {
        // The text has 1,048,576 letters plus 9 characters of JSON around them, so it passes the
        // limit by 9 bytes. The sentence says 2 MB because the size is rounded up: rounding to the
        // nearest would give "1 MB, more than 1 MB".
        Documento::desdeTexto("{\"a\": \"" + std::string(limites.tamanoMaximo, 'x') + "\"}", "casa.vadro", limites);
        FAIL() << "read";
    } catch (const ErrorDocumento& e) {
        EXPECT_EQ(e.mensaje(), kCatalan ? "El fitxer «casa.vadro» ocupa 2 MB, més dels 1 MB que pot ocupar un projecte. "
                                          "Comproveu que heu triat el fitxer del projecte."
                                        : "El archivo «casa.vadro» ocupa 2 MB, más de los 1 MB que puede ocupar un "
                                          "proyecto. Compruebe que ha elegido el archivo del proyecto.");
    }
}

// A text longer than a save can write (the bound lowered to 1 MB here, the writer's 715,827,882 bytes
// otherwise), as a string or as a key, read from a text or from a file: the project does not open, with a
// sentence that says so in MB and what to do. A text of the bound itself opens.
TEST(RechazoDocumento, UnTextoMasLargoDeLoQueSeGuardaNoSeAbre) {
    // The default is pinned first, on limits of its own. The rest of the test works with the
    // lowered bound, so it needs texts of a few megabytes and not of hundreds.
    EXPECT_EQ(vadro::LimitesLectura{}.textoMaximo, 715'827'882u);
    vadro::LimitesLectura limites;
    limites.textoMaximo = std::size_t{1} << 20;
    const std::string vacio = Documento::nuevo().texto();
    // Puts one member at the front of an empty project: substr(1) drops the opening brace of its
    // text, and the new brace, the member and a comma take its place. The result is a valid
    // project in everything but the long text, so no other check refuses it first.
    const auto conTexto = [&](const std::string& miembro) { return "{" + miembro + ", " + vacio.substr(1); };
    // 3 × 1,048,576 is 3,145,728 bytes, exactly the 3 MB of the sentence and the byte count of the
    // log. The other string sits on the bound itself.
    const std::string largo(3 * limites.textoMaximo, 'x'), justo(limites.textoMaximo, 'x');
    soporte::CarpetaTemporal carpeta("vadro-texto-largo-");
    const std::string ruta = (carpeta.ruta() / "casa.vadro").string();
    // The first text carries the long string as a value and the second as a key, since the bound
    // holds for both.
    for (const std::string& texto : {conTexto("\"otro\": \"" + largo + "\""), conTexto("\"" + largo + "\": 1")}) {
        // The stream is a temporary, closed at the end of the statement, so the whole text is on
        // disk before it is read below.
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
        for (const bool archivo : {false, true}) {
            SCOPED_TRACE(archivo);
            try {
                // Both ways of reading are given the same name, the path, so one expected sentence
                // serves the two. The document is dropped: only the exception matters here.
                archivo ? Documento::leer(ruta, limites) : Documento::desdeTexto(texto, ruta, limites);
                ADD_FAILURE() << "opened";
            } catch (const ErrorDocumento& e) {
                EXPECT_EQ(e.mensaje(), (kCatalan ? "El fitxer «" + ruta + "» no es pot obrir: té un text de 3 MB, més dels 1 MB que "
                                                   "pot tenir un text d'un projecte, i no es podria desar. Comproveu que heu "
                                                   "triat el fitxer del projecte o obriu-ne una còpia anterior."
                                                 : "El archivo «" + ruta + "» no se puede abrir: tiene un texto de 3 MB, más de "
                                                   "los 1 MB que puede tener un texto de un proyecto, y no se podría guardar. "
                                                   "Compruebe que ha elegido el archivo del proyecto o abra una copia anterior."));
                // The log keeps exact bytes where the user's sentence speaks in megabytes.
                EXPECT_EQ(std::string(e.what()), ruta + ": tiene un texto de 3145728 bytes, más de los 1048576 que se pueden guardar");
            }
        }
    }
    // The bound is inclusive: a string of 1,048,576 bytes opens from the file and from memory, and
    // its length shows that nothing was cut off.
    const std::string texto = conTexto("\"otro\": \"" + justo + "\"");
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
    EXPECT_EQ(Documento::leer(ruta, limites).raiz()["otro"].GetStringLength(), limites.textoMaximo);
    EXPECT_EQ(Documento::desdeTexto(texto, ruta, limites).raiz()["otro"].GetStringLength(), limites.textoMaximo);
}

// The message of reading or saving `ruta` ("(sin error)" when it works).
std::string alLeer(const std::string& ruta) {
    try {
        // The document read is discarded. The caller wants only the sentence of the refusal, and
        // the fixed text below makes an unexpected success show up as a mismatch.
        Documento::leer(ruta);
    } catch (const ErrorDocumento& e) {
        return e.mensaje();
    }
    return "(sin error)";
}
std::string alGuardar(const std::string& ruta) {
    try {
        // Saves a new, empty project, so the contents give no reason to refuse and what comes back
        // is about the path.
        Documento::nuevo().guardar(ruta);
    } catch (const ErrorDocumento& e) {
        EXPECT_EQ(std::string(e.what()).find(ruta), 0u) << e.what();  // the account names the path and the cause
        return e.mensaje();
    }
    return "(sin error)";
}

TEST(RechazoDocumento, ErroresDelSistemaEnPalabrasDelUsuario) {
    soporte::CarpetaTemporal carpeta;
    const std::string c = carpeta.ruta().string();
    const std::string protegido = c + "/protegido.vadro";
    // The contents are not a valid project, but the sentence expected below is about permission:
    // the file has to be refused before its text is looked at.
    std::ofstream(protegido) << "{}";
    fs::permissions(protegido, fs::perms::none);
    const std::string soloLectura = c + "/soloLectura";
    fs::create_directories(soloLectura);
    // Read and search without write: the folder can be entered, but no file can be created in it.
    fs::permissions(soloLectura, fs::perms::owner_read | fs::perms::owner_exec);
    // Taken once and used by the rows that depend on permissions. As root those operations may
    // succeed, so their results are not compared.
    const bool sinPrivilegios = ::geteuid() != 0;  // root reads and writes whatever the permissions say

    // The reads and saves run while this array is being initialised, including those of rows that
    // do not apply. The files and permissions above must therefore be ready before it, and the
    // permissions are given back only after it.
    struct Caso {
        std::string obtenido;
        bool aplica;
        std::string es, ca;
    } casos[] = {
        {alLeer(c + "/no.vadro"), true,
         "El archivo «" + c + "/no.vadro» no existe: puede que se haya movido, renombrado o borrado. Elíjalo de nuevo.",
         "El fitxer «" + c + "/no.vadro» no existeix: potser s'ha mogut, canviat de nom o esborrat. Trieu-lo de nou."},
        {alLeer(protegido), sinPrivilegios,
         "No hay permiso para leer el archivo «" + protegido + "». Pida permiso de lectura o abra una copia que sea suya.",
         "No hi ha permís per llegir el fitxer «" + protegido + "». Demaneu permís de lectura o obriu-ne una còpia que sigui vostra."},
        {alGuardar(soloLectura + "/casa.vadro"), sinPrivilegios,
         "No hay permiso para escribir en la carpeta de «" + soloLectura +
             "/casa.vadro» y el proyecto no se ha guardado. Guárdelo en otra carpeta con «Guardar como…».",
         "No hi ha permís per escriure a la carpeta de «" + soloLectura +
             "/casa.vadro» i el projecte no s'ha desat. Deseu-lo en una altra carpeta amb «Desar com a…»."},
        {alGuardar(c + "/falta/casa.vadro"), true,
         "La carpeta de «" + c + "/falta/casa.vadro» no existe y el proyecto no se ha guardado. Elija una carpeta que "
                                 "exista con «Guardar como…».",
         "La carpeta de «" + c + "/falta/casa.vadro» no existeix i el projecte no s'ha desat. Trieu una carpeta que "
                                 "existeixi amb «Desar com a…»."},
    };
    // Reloading a project that was never saved.
    vadro::Aplicacion nueva;
    // Gives the application a project without a path, which is the state that reloading has to
    // refuse.
    nueva.nuevo();
    // Kept if recargar() returns normally, so the comparison below fails instead of passing
    // unnoticed.
    std::string recarga = "(sin error)";
    try {
        nueva.recargar();
    } catch (const ErrorDocumento& e) {
        recarga = e.mensaje();
    }
    EXPECT_EQ(recarga, kCatalan ? "El projecte no s'ha desat mai, així que no hi ha cap fitxer del qual tornar a carregar "
                                  "les dades. Deseu-lo primer amb «Desar com a…»."
                                : "El proyecto no se ha guardado nunca, así que no hay ningún archivo del que recargar "
                                  "los datos. Guárdelo primero con «Guardar como…».");
    for (const Caso& caso : casos) {
        if (!caso.aplica) continue;
        EXPECT_EQ(caso.obtenido, kCatalan ? caso.ca : caso.es);
    }
    // Gives back write permission on the folder, without which an ordinary user could not delete
    // entries inside it when the temporary tree is removed.
    fs::permissions(soloLectura, fs::perms::owner_all);
}

// What `f` answers when run in a child process, which may take other ids or mounts without touching this one.
std::string enProcesoHijo(const std::function<std::string()>& f) {
    // tubo[0] is the reading end, kept by the parent, and tubo[1] the writing end, kept by the
    // child. Each process closes the end it does not use.
    int tubo[2];
    if (::pipe(tubo) != 0) return "pipe: " + std::string(std::strerror(errno));
    const pid_t hijo = ::fork();
    // The child leaves through _exit and not by returning. Otherwise it would go on with the
    // remaining tests as a second copy of the program, or run the exit handlers and flush the
    // output buffers inherited from the parent.
    if (hijo == 0) {
        ::close(tubo[0]);
        const std::string r = f();
        const ssize_t escrito = ::write(tubo[1], r.data(), r.size());
        ::_exit(escrito == static_cast<ssize_t>(r.size()) ? 0 : 1);
    }
    ::close(tubo[1]);
    // The parent has already closed its writing end. Were it still open, the loop below would wait
    // for ever, as a pipe gives end of file only when no process holds that end.
    std::string r;
    char trozo[512];
    // Reads pieces of up to 512 bytes until end of file, and before waiting for the child: a child
    // whose answer did not fit in the pipe would block in write, and waiting first would block
    // both.
    for (ssize_t n; (n = ::read(tubo[0], trozo, sizeof trozo)) > 0;) r.append(trozo, static_cast<std::size_t>(n));
    ::close(tubo[0]);
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
    return r;
}

// The expected sentence for links that cannot be followed to an end. There is no final file to
// name in that case, so `ruta` is the link that was chosen.
std::string enlaces(const std::string& ruta) {
    return kCatalan ? "El camí «" + ruta + "» passa per enllaços simbòlics que formen un cercle o n'encadenen massa, i el "
                                           "projecte no s'ha desat. Deseu-lo en un altre lloc amb «Desar com a…»."
                    : "La ruta «" + ruta + "» pasa por enlaces simbólicos que forman un círculo o encadenan demasiados "
                                           "enlaces, y el proyecto no se ha guardado. Guárdelo en otro lugar con «Guardar como…».";
}

// A save through symbolic links names the place that stopped it: the link the user chose when the links
// never end, and otherwise the folder of the file the links lead to, with the cause found there.
TEST(RechazoDocumento, GuardarAtravesDeEnlacesNombraLaCarpetaYLaCausaQueLoImpiden) {
    soporte::CarpetaTemporal carpeta;
    const fs::path& c = carpeta.ruta();
    // Group and others need search permission here, because the child that changes its user below
    // reaches "abierta" and "cerrada" through this folder.
    fs::permissions(c, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                           fs::perms::others_exec);
    fs::create_symlink("circulo2.vadro", c / "circulo1.vadro");
    fs::create_symlink("circulo1.vadro", c / "circulo2.vadro");
    fs::create_symlink("propio.vadro", c / "propio.vadro");
    // Builds cadena0 to cadena40, each pointing to the next and the last to fin.vadro. Linux
    // follows at most 40 links in one path, so 41 is the shortest chain that fails although it is
    // not a circle.
    for (int i = 0; i < 41; ++i)
        fs::create_symlink(i == 40 ? "fin.vadro" : "cadena" + std::to_string(i + 1) + ".vadro",
                           c / ("cadena" + std::to_string(i) + ".vadro"));
    // The link itself can be read, but the folder "falta" is not created, so the save has to fail
    // at the target and name it.
    fs::create_symlink(c / "falta/p.vadro", c / "colgante.vadro");
    // A link in a folder that anyone may write, to a file in a folder that only its owner, root, may write.
    fs::create_directories(c / "abierta");
    // Full permissions without the sticky bit. In a sticky folder that anyone may write, Linux can
    // refuse to follow another user's link, and the cause would no longer be the closed folder.
    fs::permissions(c / "abierta", fs::perms::all);
    fs::create_directories(c / "cerrada");
    fs::create_symlink(c / "cerrada/p.vadro", c / "abierta/p.vadro");

    // This text and the next name the file the link leads to, not the link that was chosen: the
    // cause lies in the target's folder.
    const std::string sinPermiso =
        kCatalan ? "No hi ha permís per escriure a la carpeta de «" + (c / "cerrada/p.vadro").string() +
                       "» i el projecte no s'ha desat. Deseu-lo en una altra carpeta amb «Desar com a…»."
                 : "No hay permiso para escribir en la carpeta de «" + (c / "cerrada/p.vadro").string() +
                       "» y el proyecto no se ha guardado. Guárdelo en otra carpeta con «Guardar como…».";
    const std::string sinCarpeta =
        kCatalan ? "La carpeta de «" + (c / "falta/p.vadro").string() +
                       "» no existeix i el projecte no s'ha desat. Trieu una carpeta que existeixi amb «Desar com a…»."
                 : "La carpeta de «" + (c / "falta/p.vadro").string() +
                       "» no existe y el proyecto no se ha guardado. Elija una carpeta que exista con «Guardar como…».";
    const struct {
        const char* que;
        std::string obtenido, esperado;
    } casos[] = {
        {"a circle of two links", alGuardar((c / "circulo1.vadro").string()), enlaces((c / "circulo1.vadro").string())},
        {"a link to itself", alGuardar((c / "propio.vadro").string()), enlaces((c / "propio.vadro").string())},
        {"a chain of 41 links", alGuardar((c / "cadena0.vadro").string()), enlaces((c / "cadena0.vadro").string())},
        {"a dangling link into a missing folder", alGuardar((c / "colgante.vadro").string()), sinCarpeta},
        {"a link to a folder that this user may not write",
         enProcesoHijo([&] {
             // The group goes first, because once the user is no longer root the process may not
             // change its group. A failure here comes back as the answer, so the mismatch shows
             // its cause.
             if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "setuid: " + std::string(std::strerror(errno));
             return alGuardar((c / "abierta/p.vadro").string());
         }),
         sinPermiso},
    };
    for (const auto& caso : casos) EXPECT_EQ(caso.obtenido, caso.esperado) << caso.que;
}

// On a read-only file system the box says so, for a file already there (whose mode would let it be
// written) as for a new one beside it. The file system is a read-only tmpfs in a mount namespace of a child.
TEST(RechazoDocumento, EnUnDiscoDeSoloLecturaLoDiceAunqueElArchivoSeaEscribible) {
    soporte::CarpetaTemporal carpeta;
    const fs::path disco = carpeta.ruta() / "disco";
    // A mount needs an existing folder, and this one is made before the fork so that parent and
    // child agree on its path.
    fs::create_directories(disco);
    const std::string obtenido = enProcesoHijo([&] {
        // The order matters: first a mount namespace of its own, then all mounts made private so
        // that nothing spreads back to the parent, and only then the tmpfs. It disappears with the
        // child, and the parent sees an empty folder throughout.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", disco.c_str(), "tmpfs", 0, nullptr) != 0)
            return "mount namespace: " + std::string(std::strerror(errno));
        // Written while the file system still accepts writes. The temporary stream closes at once,
        // which the remount needs: Linux refuses to make a file system read-only while a file in
        // it is open for writing.
        std::ofstream(disco / "p.vadro") << "{}";
        // Mode 0644 lets the owner write, so a check of the file's permissions alone would find no
        // obstacle.
        fs::permissions(disco / "p.vadro", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                               fs::perms::others_read);
        if (::mount(nullptr, disco.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            return "remount: " + std::string(std::strerror(errno));
        // The two answers travel as one string, joined by a line break, since the child has a
        // single pipe to reply through.
        return alGuardar((disco / "p.vadro").string()) + "\n" + alGuardar((disco / "nuevo.vadro").string());
    });
    auto soloLectura = [](const fs::path& ruta) {
        return kCatalan ? "La carpeta de «" + ruta.string() +
                              "» és en un disc de només lectura i el projecte no s'ha desat. Deseu-lo en un altre disc "
                              "amb «Desar com a…»."
                        : "La carpeta de «" + ruta.string() +
                              "» está en un disco de solo lectura y el proyecto no se ha guardado. Guárdelo en otro "
                              "disco con «Guardar como…».";
    };
    // If the child could not set up the mounts, `obtenido` holds the system's error instead, and
    // the failed comparison prints it.
    EXPECT_EQ(obtenido, soloLectura(disco / "p.vadro") + "\n" + soloLectura(disco / "nuevo.vadro"));
}

}  // namespace
