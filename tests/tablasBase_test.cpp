/*
 * Checks how the settings are derived from the host's facilities: the installation and document
 * folders, the developer flag and the switches that simulate a failing host. Most tests set those
 * facilities and then call leerAjustes(), which reads them afresh, so each case sees its own
 * values. ajustes() instead keeps its first reading for the rest of the process, and only the last
 * test uses it.
 */
#include "Tarvo/tablasBase.h"

#include <gtest/gtest.h>

#include "plataforma/anfitrion/facilidades.h"

namespace tb = Tarvo::tablasBase;

namespace {

class TablasBase : public testing::Test {
protected:
    void SetUp() override {
        // Resetting first leaves the developer flag unset and the failure switches off, whatever
        // ran before; the two folders then get fixed values that the expected paths are built
        // from.
        anfitrion::restablecerFacilidades();
        anfitrion::facilidades().directorio = "/opt/vadro";
        anfitrion::facilidades().directorioDoc = "/home/auditor/Documentos";
    }
    void TearDown() override { anfitrion::restablecerFacilidades(); }
};

}  // namespace

TEST_F(TablasBase, SinIndicadorDeDesarrolloLaCarpetaEsPluginsTarvo) {
    tb::Ajustes a = tb::leerAjustes();
    EXPECT_EQ(a.nombreCarpetaPlugins, "Plugins_Tarvo");
    EXPECT_EQ(a.DirectorioImagenes, "/opt/vadro/Plugins_Tarvo/Tarvo/imagenes");
    EXPECT_EQ(a.DirectorioImagenesInforme, "/opt/vadro/Plugins_Tarvo/Tarvo/imagenes/informe");
    EXPECT_EQ(a.Directorio, "/opt/vadro");
    EXPECT_EQ(a.DirectorioDoc, "/home/auditor/Documentos");
}

TEST_F(TablasBase, IndicadorFalsoDaPlugins) {
    anfitrion::facilidades().modoDesarrollador = false;
    tb::Ajustes a = tb::leerAjustes();
    EXPECT_EQ(a.nombreCarpetaPlugins, "Plugins");
    EXPECT_EQ(a.DirectorioImagenes, "/opt/vadro/Plugins/Tarvo/imagenes");
    EXPECT_EQ(a.DirectorioImagenesInforme, "/opt/vadro/Plugins/Tarvo/imagenes/informe");
}

TEST_F(TablasBase, IndicadorVerdaderoDaPluginsTarvo) {
    anfitrion::facilidades().modoDesarrollador = true;
    EXPECT_EQ(tb::elegirCarpetaPlugins(), "Plugins_Tarvo");
    EXPECT_EQ(tb::leerAjustes().DirectorioImagenes, "/opt/vadro/Plugins_Tarvo/Tarvo/imagenes");
}

TEST_F(TablasBase, IndicadorIlegibleCuentaComoAusente) {
    // A readable false would give "Plugins", so getting "Plugins_Tarvo" shows that the failed
    // reading overrides the stored value.
    anfitrion::facilidades().modoDesarrollador = false;
    anfitrion::facilidades().modoDesarrolladorFalla = true;
    EXPECT_EQ(tb::elegirCarpetaPlugins(), "Plugins_Tarvo");
    EXPECT_NO_THROW(tb::leerAjustes());
}

TEST_F(TablasBase, ValoresFijos) {
    tb::Ajustes a = tb::leerAjustes();
    EXPECT_EQ(a.fabricante, "Tarvo");
    EXPECT_EQ(a.nombreComplemento, "Tarvo");
    EXPECT_EQ(a.nombreCarpeta, "Tarvo");
    EXPECT_EQ(a.nombreContribucionEnergeticaBrisol, "xxxx");
    EXPECT_EQ(a.tipoLetra, "Tahoma");
    EXPECT_FALSE(a.url_Web.empty());
    EXPECT_FALSE(a.url_Web_morlant.empty());
    EXPECT_EQ(a.colorGrisOscuro, wxColour(115, 115, 115));
    EXPECT_EQ(a.colorBlanco, wxColour(255, 255, 255));
    EXPECT_EQ(a.colorNaranja, wxColour(252, 212, 104));
    EXPECT_EQ(a.colorAzulClaro, wxColour(236, 238, 255));
    // For this colour only validity is checked, so its exact shade can change without failing
    // here.
    EXPECT_TRUE(a.colorGrisClaro.IsOk());
    EXPECT_EQ(a.colorAzulClaro.Alpha(), wxALPHA_OPAQUE);
}

TEST_F(TablasBase, SinLocalizadorDeCarpetasNoSePuedeCargar) {
    // The switches are turned on one at a time and off again before the next, so each exception is
    // due to that one failure alone.
    for (bool* fallo : {&anfitrion::facilidades().localizadorFalla, &anfitrion::facilidades().directorioFalla,
                        &anfitrion::facilidades().directorioDocFalla}) {
        *fallo = true;
        EXPECT_THROW(tb::leerAjustes(), std::runtime_error);
        *fallo = false;
    }
}

TEST_F(TablasBase, LosAjustesDelProcesoSeLeenUnaVez) {
    const tb::Ajustes& primera = tb::ajustes();
    // Changing the folder after the first reading must have no effect: same object, old paths. The
    // values expected below need that first reading to happen under this fixture, so a call to
    // ajustes() in an earlier test could fix others for the process.
    anfitrion::facilidades().directorio = "/otra";
    EXPECT_EQ(&tb::ajustes(), &primera);
    EXPECT_EQ(tb::Directorio(), "/opt/vadro");
    EXPECT_EQ(tb::DirectorioImagenes(), "/opt/vadro/Plugins_Tarvo/Tarvo/imagenes");
    EXPECT_EQ(tb::colorAzulClaro(), wxColour(236, 238, 255));
}
