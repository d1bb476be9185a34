/*
 * Runs the audit XML generator end to end against an in-memory project and checks what the user,
 * the log and the disk end up with. The fixture publishes a fresh project through the shared vg
 * state, the tests attach records to it with registro, and generarXMLAuditoria then writes the
 * file and validates it against the schema. Notices are captured instead of shown, so each outcome
 * can be compared word for word. The parameterised suite reuses the same fixture for values the
 * schema refuses, one bad field per case.
 */
#include "plataforma/vadro/auditoriaXML.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/defs.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Tarvo/estadoComun.h"
#include "Tarvo/models.h"
#include "Tarvo/moduloXML/verificaEsquema.h"
#include "plataforma/anfitrion/complemento.h"
#include "plataforma/anfitrion/facilidades.h"
#include "soporte/carpetaTemporal.h"
#include "soporte/gui.h"
#include "soporte/registro.h"

namespace m = Tarvo::models;
namespace orm = Tarvo::librerias::ormLigero::models;
namespace fs = std::filesystem;
using Tarvo::estadoComun::vg;

namespace {

// The bool exists only so that the lambda runs during static initialisation: the host's folder and
// language are set before main starts, and therefore before any fixture is built.
const bool preparado = [] {
    anfitrion::facilidades().directorio = std::string(TARVO_BUILD) + "/instalacion";
    anfitrion::facilidades().idioma = "es";
    return true;
}();

// Binary mode keeps the bytes exactly as written, so size and text comparisons hold on any
// platform. A file that cannot be opened gives an empty string, which makes the later find checks
// fail rather than crash.
std::string leer(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Each test gets its own project, folder and captured notices, while the model classes and vg are
// shared by the whole process and have to be put back in order around every test.
class AuditoriaXML : public testing::Test {
protected:
    void SetUp() override {
        // Models are declared first, because the loop below and registro work on the class objects
        // that meta() returns. Those objects outlive a test, so each class used here is reset
        // before the new project is created; a model added to the tests belongs in this list too.
        m::declararModelos();
        for (orm::Clase* c : {&m::Proyecto::meta(), &m::InstalacionTermica::meta(), &m::OtroEquipo::meta(),
                              &m::DatosGenerales::meta(), &m::EstandaresGestion::meta(), &m::Vehiculo::meta(),
                              &m::Renovable::meta(), &m::Iluminacion::meta(), &m::MedidaMejora::meta(),
                              &m::Consumo::meta()})
            c->reset();
        proyecto = orm::crear<m::Proyecto>();
        // The generator receives no project as an argument. It takes the one in vg, so this
        // assignment has to come before any call to generarXMLAuditoria.
        vg.proyecto = proyecto;
        carpeta = soporte::carpetaNueva("auditoria-");
        ruta = (carpeta / "auditoria.xml").string();
    }
    void TearDown() override {
        vg.proyecto.reset();
        // Only the presence of the variable counts: even an empty CONSERVAR_XML keeps the folder.
        if (!std::getenv("CONSERVAR_XML")) fs::remove_all(carpeta);
    }
    // Creates a record of any model through its class object, so the caller needs no static type.
    // The project link is set first, then the values in the order given. Values are not checked
    // against the schema here, which lets the rejection cases store "dos" in a whole-number field.
    // Callers may drop the returned pointer: the generator still finds the record.
    std::shared_ptr<orm::Model> registro(orm::Clase& clase, const orm::Nombrados& valores) {
        auto r = clase.crear();
        r->set("proyecto", orm::Valor(proyecto));
        for (const auto& [nombre, valor] : valores) r->set(nombre, valor);
        return r;
    }

    std::shared_ptr<m::Proyecto> proyecto;
    fs::path carpeta;  // a folder of the test's own (soporte::carpetaNueva), kept with CONSERVAR_XML
    std::string ruta;
    soporte::AvisosCapturados avisos;
};

// Covers one record of each of nine models, mixing text, whole numbers, decimals and booleans, so
// that one valid file exercises how each kind of value is written.
TEST_F(AuditoriaXML, LaAuditoriaEscritaCumpleElEsquema) {
    registro(m::InstalacionTermica::meta(), {{"nombre", "Caldera de gasóleo"}, {"descripcion", "Sala de calderas"},
                                            {"anno", 2004}, {"esSoloCal", true}, {"tieneSistema", true}});
    registro(m::OtroEquipo::meta(), {{"nombre", "Ascensor"}, {"descripcion", "Tracción"}, {"consumoTotal", 3200.0}});
    registro(m::DatosGenerales::meta(), {{"codigoIdentificador", "ED-01"}});
    registro(m::EstandaresGestion::meta(), {{"nombre", "Gestión"}, {"checkISO50001", true}});
    registro(m::Vehiculo::meta(), {{"nombre", "Furgoneta"}, {"unidades", 2}, {"distancia", 15000.0}});
    registro(m::Renovable::meta(), {{"nombre", "Captadores"}, {"energiaGenerada", 1250.5}, {"anno", 2019}});
    registro(m::Iluminacion::meta(), {{"nombre", "Oficinas"}, {"superficie", 120.0}, {"numeroHoras", 2500.0}});
    registro(m::MedidaMejora::meta(), {{"nombre", "Aislamiento"}, {"coste", 9000.0}, {"vidaUtil", 30.0}});
    registro(m::Consumo::meta(), {{"nombre", "Gas natural"}, {"consumoEnero", 1500.25}, {"costeAnual", 980.0}});

    auto [valido, mensaje] = vadro::auditoriaXML::generarXMLAuditoria(nullptr, ruta);
    EXPECT_TRUE(valido) << mensaje;
    // This is an ASSERT because the next lines index element 0, which would be out of range if no
    // notice had been captured.
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto, "Archivo XML válido: " + ruta) << "names the file written";
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");

    const std::string xml = leer(ruta);
    // The trailing " id=" makes the match exact: it finds an opening tag of that class, not a
    // longer tag that merely starts with the same letters.
    for (const char* clase : {"InstalacionTermica", "OtroEquipo", "DatosGenerales", "EstandaresGestion", "Vehiculo",
                              "Renovable", "Iluminacion", "MedidaMejora", "Consumo"})
        EXPECT_NE(xml.find(std::string("<") + clase + " id="), std::string::npos) << clase;
    // The file is plain ASCII, so ó (U+00F3) appears as the decimal reference &#243;.
    EXPECT_NE(xml.find("<nombre>Caldera de gas&#243;leo</nombre>"), std::string::npos) << xml;
    // Searching both elements as one string also fixes their order and the absence of whitespace
    // between them. 1250.5 must come out without padding zeros.
    EXPECT_NE(xml.find("<energiaGenerada>1250.5</energiaGenerada><anno>2019</anno>"), std::string::npos);
    EXPECT_NE(xml.find("<tieneSistema>true</tieneSistema>"), std::string::npos);
    EXPECT_NE(xml.find("<consumoEnero>1500.25</consumoEnero>"), std::string::npos);
    // Checks the finished file again, independently of the generator's own answer. Passing false
    // asks for a check without correction.
    EXPECT_EQ(Tarvo::moduloXML::verificaEsquema::compruebaArchivoXML(ruta, false), std::make_pair(true, std::string()));
}

// A value the schema refuses is told in the user's words: the field by its label, the record by its name,
// the value and what it should be. libxml2's text is the check's answer and goes to the log.
struct CasoRechazo {
    const char* nombre;
    // A function pointer rather than a class reference: the cases are built before any SetUp has
    // run, so meta() is called only inside the test body, once the models are declared.
    orm::Clase& (*clase)();
    orm::Nombrados valores;
    const char* libxml2;
    const char* aviso;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// reports instead of a dump of the struct's bytes.
void PrintTo(const CasoRechazo& c, std::ostream* os) { *os << c.nombre; }

class RechazoXML : public AuditoriaXML, public testing::WithParamInterface<CasoRechazo> {};

TEST_P(RechazoXML, UnValorQueElEsquemaRechazaSeExplica) {
    const CasoRechazo& c = GetParam();
    // The capture has to be in place before the generator runs, since the refusal is logged during
    // that call.
    soporte::RegistroCapturado log;
    registro(c.clase(), c.valores);
    auto [valido, mensaje] = vadro::auditoriaXML::generarXMLAuditoria(nullptr, ruta);
    EXPECT_FALSE(valido);
    // The same refusal is checked in three forms: the returned message is libxml2's text, the
    // notice is the user's wording, and the log holds a fixed prefix, " | " and libxml2's text
    // again.
    EXPECT_EQ(mensaje, c.libxml2);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto, c.aviso);
    EXPECT_EQ(avisos.vistos()[0].titulo, "Aviso");
    EXPECT_EQ(log.mensajes(anfitrion::Nivel::aviso, true),
              std::vector<std::string>{std::string("El XML de la auditoría no cumple el esquema | ") + c.libxml2});
}

// The first three cases cover one kind of value each: decimal, whole number and boolean. In
// "logico" the notice shows the field name esSoloCal itself where the other cases show a label.
// "largoSinNombre" has no nombre, so the class name Renovable identifies the record, and its value
// of 51 characters (50 nines and an x) is cut with an ellipsis in the notice while libxml2's
// message keeps it whole. The final lambda turns nombre into the test's suffix, so names must be
// unique and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Casos, RechazoXML,
    testing::Values(
        CasoRechazo{"decimal", &m::Renovable::meta, {{"nombre", "Captadores"}, {"energiaGenerada", "mucha"}},
                    "Element 'energiaGenerada': 'mucha' is not a valid value of the union type 'decimal'.",
                    "El dato «Energía generada (kWh / año)» de «Captadores» vale «mucha», que no es un número. "
                    "Corríjalo y vuelva a generar el XML de la auditoría."},
        CasoRechazo{"entero", &m::Vehiculo::meta, {{"nombre", "Furgoneta"}, {"unidades", "dos"}},
                    "Element 'unidades': 'dos' is not a valid value of the union type 'entero'.",
                    "El dato «Número de vehículos» de «Furgoneta» vale «dos», que no es un número entero. Corríjalo y vuelva a "
                    "generar el XML de la auditoría."},
        CasoRechazo{"logico", &m::InstalacionTermica::meta, {{"nombre", "Caldera"}, {"esSoloCal", "a veces"}},
                    "Element 'esSoloCal': 'a veces' is not a valid value of the atomic type 'xs:boolean'.",
                    "El dato «esSoloCal» de «Caldera» vale «a veces», que no es sí ni no. Corríjalo y vuelva a "
                    "generar el XML de la auditoría."},
        CasoRechazo{"largoSinNombre", &m::Renovable::meta, {{"energiaGenerada", std::string(50, '9') + "x"}},
                    "Element 'energiaGenerada': '99999999999999999999999999999999999999999999999999x' is not a "
                    "valid value of the union type 'decimal'.",
                    "El dato «Energía generada (kWh / año)» de «Renovable» vale "
                    "«9999999999999999999999999999999999999999…», que no es un número. Corríjalo y vuelva a generar "
                    "el XML de la auditoría."}),
    [](const testing::TestParamInfo<CasoRechazo>& i) { return std::string(i.param.nombre); });

// The XML of a project with large pictures is checked whatever its size up to the project's own limit; one
// that cannot be checked is not left beside the project.
TEST_F(AuditoriaXML, UnaAuditoriaConFotosGrandesSeComprueba) {
    // Eight pictures of 9 MiB give 72 MiB of text, which puts the file over the 64 MiB asserted
    // below.
    for (int i = 0; i < 8; ++i)
        registro(m::Renovable::meta(), {{"nombre", "Foto " + std::to_string(i)}, {"imagen", std::string(9u << 20, 'Q')}});
    auto [valido, mensaje] = vadro::auditoriaXML::generarXMLAuditoria(nullptr, ruta);
    EXPECT_TRUE(valido) << mensaje;
    EXPECT_GT(fs::file_size(ruta), 64u << 20);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].texto, "Archivo XML válido: " + ruta);

    // A text that XML cannot hold (a control character): the check fails and the file goes.
    registro(m::Renovable::meta(), {{"nombre", "Capta\x01dores"}});
    // The path still holds the valid file from the first call, so its absence afterwards shows
    // that a failed check removes what was there. This failure arrives as an exception, unlike a
    // schema refusal, which returns false with a message.
    EXPECT_THROW(vadro::auditoriaXML::generarXMLAuditoria(nullptr, ruta), Tarvo::moduloXML::verificaEsquema::ErrorXML);
    EXPECT_FALSE(fs::exists(ruta));
}

// Checks that the command is registered under kAccion, and that running it with no open project
// throws instead of writing an empty audit. TearDown resets the same pointer again, which is
// harmless.
TEST_F(AuditoriaXML, ElMenuEncuentraLaOrden) {
    const anfitrion::AccionAnfitrion* accion = anfitrion::buscarAccion(vadro::auditoriaXML::kAccion);
    ASSERT_NE(accion, nullptr);
    vg.proyecto.reset();
    EXPECT_THROW(vadro::auditoriaXML::generarXMLAuditoria(nullptr, ruta), std::runtime_error);
}

}  // namespace
