/*
 * Exercises the schema check on small files written to a temporary folder, comparing both the
 * verdict and the bytes left on disk. Most tests build a document with auditoria, save it with
 * escribir, call compruebaArchivoXML with or without correction, and read the file back. Schema
 * refusals come back as false with a message, while files that cannot be read, parsed or rewritten
 * raise ErrorXML. The last test uses the Validator and the reader directly, including the error a
 * Validator carries from one call to the next.
 */
#include "Tarvo/moduloXML/verificaEsquema.h"

#include "soporte/carpetaTemporal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace ve = Tarvo::moduloXML::verificaEsquema;
namespace fs = std::filesystem;

namespace {

const std::string cabecera = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string auditoria(const std::string& registros, const std::string& doctype = {}) {
    return cabecera + doctype + "<auditoriaTarvo version=\"3.0\">\n<Proyecto id=\"1\">\n" + registros +
           "</Proyecto>\n</auditoriaTarvo>\n";
}

// Accented letters are spelled as UTF-8 byte escapes, so the data matches the encoding named in
// cabecera whatever encoding the source file is compiled with. They also give the rewrite
// something to convert to ASCII.
const std::string renovableValida =
    "<Renovable id=\"4\"><nombre>Captadores en cubierta</nombre><tipoEnergia>T\xc3\xa9rmica</tipoEnergia>"
    "<baterias>false</baterias><capacidadBaterias>0.0</capacidadBaterias>"
    "<descripcion>Orientaci\xc3\xb3n sur</descripcion><energiaGenerada>1250.5</energiaGenerada>"
    "<anno>2019</anno></Renovable>\n";

class Validacion : public testing::Test {
protected:
    // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
    // file before the path is returned. Callers can therefore hand the result straight to the
    // validator.
    std::string escribir(const std::string& nombre, const std::string& contenido) {
        std::string ruta = (carpeta_ / nombre).string();
        std::ofstream(ruta, std::ios::binary) << contenido;
        return ruta;
    }
    static std::string leer(const std::string& ruta) {
        std::ifstream f(ruta, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Must stay declared before carpeta_: members are initialised in declaration order, and
    // carpeta_ takes its path from this one.
    soporte::CarpetaTemporal temporal_{"xml-"};
    fs::path carpeta_ = temporal_.ruta();
};

TEST_F(Validacion, EsquemaJuntoAlModulo) {
    EXPECT_EQ(ve::rutaEsquema(), std::string(TARVO_BUILD) + "/lib/auditoriaTarvo.xsd");
    EXPECT_TRUE(fs::exists(ve::rutaEsquema()));
}

// The comment and the unescaped UTF-8 text in the data would both disappear in a rewrite, so equal
// bytes prove that correction leaves a valid file alone. The empty anno is deliberate data as
// well: the schema accepts it.
TEST_F(Validacion, ArchivoValidoNoSeToca) {
    const std::string contenido =
        auditoria("<!-- nota -->\n" + renovableValida +
                  "<InstalacionTermica id=\"2\"><tieneSistema>true</tieneSistema><clase>B</clase>"
                  "<nombre>Caldera</nombre><anno></anno><factorAjuste>1.0</factorAjuste>"
                  "<esSoloACS>false</esSoloACS></InstalacionTermica>\n");
    std::string ruta = escribir("valido.xml", contenido);
    for (bool corrige : {false, true}) {
        EXPECT_EQ(ve::compruebaArchivoXML(ruta, corrige), std::make_pair(true, std::string()));
        EXPECT_EQ(leer(ruta), contenido);
    }
}

// Two records are wrong, anno in the first and numeroHoras in the second. Only the later one is
// reported, so a caller sees a single error even when there are several.
TEST_F(Validacion, InvalidoSinCorregirDaElUltimoError) {
    const std::string contenido = auditoria(
        "<Renovable id=\"4\"><nombre>A</nombre><anno>dosmil</anno></Renovable>\n"
        "<Iluminacion id=\"5\"><nombre>B</nombre><numeroHoras>muchas</numeroHoras></Iluminacion>\n");
    std::string ruta = escribir("invalido.xml", contenido);
    auto [valido, mensaje] = ve::compruebaArchivoXML(ruta, false);
    EXPECT_FALSE(valido);
    EXPECT_EQ(mensaje,
              "Element 'numeroHoras': 'muchas' is not a valid value of the union type 'decimal'.");
    EXPECT_EQ(leer(ruta), contenido);
}

// Correction normalises how the file is written, not what it says: the unknown element survives,
// so the verdict is still false although the file has been rewritten.
TEST_F(Validacion, CorreccionReescribeEnAsciiSinComentarios) {
    const std::string contenido = auditoria(
        "<!-- borrador -->\n<?tarvo revisar?>\n" + renovableValida +
        "<Consumo id=\"9\"><nombre>Gas\xc3\xb3leo-C \xe2\x82\xac</nombre><desconocido/></Consumo>\n"
        "<Vehiculo id=\"7\"><descripcion><![CDATA[a<b \xc3\xa9]]></descripcion></Vehiculo>\n");
    std::string ruta = escribir("corregir.xml", contenido);
    // The second argument is left out, and the changed file shows that correction is the default.
    // Callers that must not modify the file have to pass false.
    auto [valido, mensaje] = ve::compruebaArchivoXML(ruta);
    EXPECT_FALSE(valido);
    EXPECT_EQ(mensaje, "Element 'desconocido': This element is not expected. Expected is one of ( tipoEnergia, "
                       "descripcion, consumoEnero, consumoFebrero, consumoMarzo, consumoAbril, consumoMayo, "
                       "consumoJunio, consumoJulio, consumoAgosto ).");
    std::string nuevo = leer(ruta);
    // rfind with position 0 tests only the start of the string, so this means "begins with the
    // root element": the XML declaration is gone.
    EXPECT_EQ(nuevo.rfind("<auditoriaTarvo", 0), 0u) << nuevo;
    // Read as unsigned char because plain char may be signed, and a byte such as 0xC3 would then
    // be negative and pass the comparison.
    for (unsigned char c : nuevo) ASSERT_LT(c, 0x80);
    // Characters outside ASCII become decimal references: ó is U+00F3, hence 243, and € is U+20AC,
    // hence 8364.
    EXPECT_NE(nuevo.find("<nombre>Gas&#243;leo-C &#8364;</nombre>"), std::string::npos) << nuevo;
    EXPECT_NE(nuevo.find("<tipoEnergia>T&#233;rmica</tipoEnergia>"), std::string::npos);
    // The CDATA section becomes ordinary text, so its raw < has to be escaped.
    EXPECT_NE(nuevo.find("<descripcion>a&lt;b &#233;</descripcion>"), std::string::npos);
    EXPECT_EQ(nuevo.find("<!--"), std::string::npos);
    EXPECT_EQ(nuevo.find("<?"), std::string::npos);
    EXPECT_FALSE(fs::exists(ruta + ".tmp"));
    // The audit must be the only entry left, which catches a leftover temporary under any name,
    // not just the .tmp one checked above.
    EXPECT_EQ(std::distance(fs::directory_iterator(carpeta_), fs::directory_iterator()), 1);
}

TEST_F(Validacion, CorreccionQueLoDejaValido) {
    // Entity references cannot be schema-validated; the rewrite replaces the internal ones by their text.
    std::string ruta = escribir(
        "entidades.xml",
        auditoria("<Renovable id=\"4\"><nombre>&fab; &amp; co</nombre><anno>&anno;</anno></Renovable>\n",
                  "<!DOCTYPE auditoriaTarvo [<!ENTITY anno \"2019\"><!ENTITY fab \"Solar &#233;\">]>\n"));
    // Checking without correction comes first, because the next call replaces the file. It refuses
    // the same content that the correction then makes valid.
    EXPECT_FALSE(ve::compruebaArchivoXML(ruta, false).first);
    // The answer describes the file after the rewrite: with the references replaced by their text,
    // anno holds 2019 and the document passes.
    EXPECT_EQ(ve::compruebaArchivoXML(ruta), std::make_pair(true, std::string()));
    std::string nuevo = leer(ruta);
    // &fab; expands to "Solar é" and is written with a numeric reference, while the predefined
    // &amp; stays escaped, since a bare ampersand would not be well-formed.
    EXPECT_NE(nuevo.find("<nombre>Solar &#233; &amp; co</nombre><anno>2019</anno>"), std::string::npos) << nuevo;
    EXPECT_EQ(nuevo.find("DOCTYPE"), std::string::npos);
}

// The entity points to a file that exists, so a missing target cannot explain the result. Without
// correction the document is merely invalid and the message shows none of that file's text.
// Correction and the reader throw instead, and the audit keeps its bytes.
TEST_F(Validacion, EntidadExternaNoSeLee) {
    std::string secreto = escribir("secreto.txt", "CLAVE-SECRETA");
    const std::string contenido =
        auditoria("<Renovable id=\"4\"><nombre>&sec;</nombre></Renovable>\n",
                  "<!DOCTYPE auditoriaTarvo [<!ENTITY sec SYSTEM \"file://" + secreto + "\">]>\n");
    std::string ruta = escribir("externa.xml", contenido);
    auto [valido, mensaje] = ve::compruebaArchivoXML(ruta, false);
    EXPECT_FALSE(valido);
    EXPECT_EQ(mensaje.find("CLAVE"), std::string::npos);
    EXPECT_THROW(ve::compruebaArchivoXML(ruta, true), ve::ErrorXML);
    EXPECT_EQ(leer(ruta), contenido);
    EXPECT_THROW(ve::abreArchivoXML(ruta), ve::ErrorXML);
}

TEST_F(Validacion, DtdExternaNoSeCarga) {
    // Declares a default value, so a parser that loaded this DTD would add extra="x" to Proyecto.
    // The file really exists, so the pass below comes from not reading it.
    std::string dtd = escribir("audit.dtd", "<!ATTLIST Proyecto extra CDATA \"x\">");
    std::string ruta = escribir("dtd.xml", auditoria(renovableValida, "<!DOCTYPE auditoriaTarvo SYSTEM \"" + dtd +
                                                                          "\">\n"));
    // The external subset would add an attribute the schema refuses; it is never read.
    EXPECT_EQ(ve::compruebaArchivoXML(ruta, false), std::make_pair(true, std::string()));
}

// Each way of failing must surface as ErrorXML: an unclosed Proyecto, a missing document, a
// missing schema, a well-formed file that is no schema, and a destination whose parent folder does
// not exist.
TEST_F(Validacion, FallosQueLleganAlLlamador) {
    const std::string roto = cabecera + "<auditoriaTarvo><Proyecto id=\"1\"></auditoriaTarvo>";
    std::string ruta = escribir("roto.xml", roto);
    EXPECT_THROW(ve::compruebaArchivoXML(ruta, true), ve::ErrorXML);
    EXPECT_EQ(leer(ruta), roto);
    EXPECT_THROW(ve::compruebaArchivoXML((carpeta_ / "falta.xml").string()), ve::ErrorXML);
    EXPECT_THROW(ve::Validator((carpeta_ / "falta.xsd").string()), ve::ErrorXML);
    EXPECT_THROW(ve::Validator(escribir("no.xsd", "<raiz/>")), ve::ErrorXML);
    ve::ArbolXML arbol = ve::abreArchivoXML(escribir("b.xml", auditoria(renovableValida)));
    EXPECT_THROW(ve::escribeArchivoXML(arbol, (carpeta_ / "no/existe.xml").string()), ve::ErrorXML);
    // A name that US-ASCII cannot hold makes the rewrite fail: the file stays as it was, no temporary left.
    const std::string nombreNoAscii = auditoria("<A\xc3\xb1o>2019</A\xc3\xb1o>\n");
    std::string otra = escribir("nombre.xml", nombreNoAscii);
    // Text can fall back on &#241; for ñ, but XML allows no character references inside element
    // names, so this document has no ASCII form.
    EXPECT_THROW(ve::compruebaArchivoXML(otra), ve::ErrorXML);
    EXPECT_EQ(leer(otra), nombreNoAscii);
    // Temporaries are named after the target plus a suffix, as in "nombre.xml.tmp", so ".xml."
    // finds them without matching the test's own files.
    for (const auto& entrada : fs::directory_iterator(carpeta_))
        EXPECT_EQ(entrada.path().string().find(".xml."), std::string::npos) << entrada.path();
}

TEST_F(Validacion, UnArchivoMayorQueElMaximoSeRechazaSinLeerlo) {
    // A valid audit padded (sparsely) one byte past the limit: refused by the check, the correction and the
    // reader alike, and left as it was.
    const std::string ruta = escribir("grande.xml", auditoria(renovableValida));
    // Extending the file appends zero bytes, which would not parse as XML. The exact message
    // expected below therefore also shows that the size is tested before the content.
    fs::resize_file(ruta, ve::tamanoMaximoArchivo + 1);
    // A started megabyte counts as a whole one: a single byte over 1024 MB is reported as 1025, so
    // the message never shows a size equal to the limit.
    const std::string esperado = "El archivo " + ruta + " ocupa 1025 MB, más del máximo de 1024 MB";
    for (bool corrige : {false, true}) {
        try {
            ve::compruebaArchivoXML(ruta, corrige);
            // Reached only when nothing was thrown. It records a failure without leaving the test,
            // so the other mode is still tried.
            ADD_FAILURE() << "accepted, corrige " << corrige;
        } catch (const ve::ErrorXML& e) {
            EXPECT_EQ(std::string(e.what()), esperado);
        }
    }
    EXPECT_THROW(ve::abreArchivoXML(ruta), ve::ErrorXML);
    EXPECT_EQ(fs::file_size(ruta), ve::tamanoMaximoArchivo + 1);
    EXPECT_EQ(ve::compruebaArchivoXML(escribir("normal.xml", auditoria(renovableValida))),
              std::make_pair(true, std::string()));
}

// One Validator serves several files in a row, and the order of the calls is the point: each step
// checks what the previous one left in error.
TEST_F(Validacion, ValidadorYLector) {
    ve::Validator v(ve::rutaEsquema());
    EXPECT_FALSE(v.error.has_value());
    EXPECT_FALSE(v.validate(escribir("m.xml", auditoria("<Vehiculo id=\"3\"><unidades>x</unidades></Vehiculo>"))));
    ASSERT_TRUE(v.error.has_value());
    EXPECT_EQ(v.error->line, 4);
    // A document that cannot be parsed throws and leaves error as it was, so after an exception it
    // still describes the earlier file. Only the successful validation further down clears it.
    EXPECT_THROW(v.validate(escribir("r.xml", "<a>")), ve::ErrorXML);
    ASSERT_TRUE(v.error.has_value());
    EXPECT_EQ(v.error->message, "Element 'unidades': 'x' is not a valid value of the union type 'entero'.");
    EXPECT_TRUE(v.validate(escribir("ok.xml", auditoria(renovableValida))));
    EXPECT_FALSE(v.error.has_value());

    // With no path the reader opens nothing and returns an empty result, so callers have to test
    // tree and root for null before using them.
    ve::ArbolXML vacio = ve::abreArchivoXML();
    EXPECT_EQ(vacio.tree, nullptr);
    EXPECT_EQ(vacio.root, nullptr);
}

}  // namespace
