// The CAE window's sheets as its HTML view lays them out, on a copy of the example project, through the main
// window's real menu (built twice: Spanish, and Catalan with IDIOMA_PRUEBA_CATALAN).
//
// The view's cells are read here only through inline accessors and virtual calls, so that this binary does not
// link the HTML library itself: the library comes in with the host's own libraries, as in the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "Tarvo/librerias/documentoJson.h"

#include "Tarvo/librerias/avisos.h"
#include "Tarvo/librerias/puenteAnfitrion/caes/models.h"
#include "plataforma/vadro/proyectoPuente.h"
#include "plataforma/vadro/ventanaPrincipal.h"
#include "soporte/gui.h"
#include "soporte/ventanaEjemplo.h"

namespace {

namespace fs = std::filesystem;

#ifdef IDIOMA_PRUEBA_CATALAN
constexpr const char* kIdioma = "ca";
#else
constexpr const char* kIdioma = "es";
#endif

std::string texto(const wxString& s) { return std::string(s.utf8_str()); }

// No CAE settings anywhere, made so before main starts the toolkit (setenv is not safe once other threads run).
const soporte::CarpetaTemporal& carpetaAjustes() {
    static const soporte::CarpetaTemporal carpeta("vadro-vista-cae-ajustes-");
    return carpeta;
}
[[maybe_unused]] const bool sinAjustesCaes = [] {
    setenv("HOME", carpetaAjustes().ruta().c_str(), 1);  // an empty home: no settings file
    for (const char* v : {"TARVO_CAES_AJUSTES", "TARVO_CAES_CLIENT_ID", "TARVO_CAES_CLIENT_SECRET", "TARVO_CAES_PASSWORD_USUARIO_CONSULTA"})
        unsetenv(v);
    return true;
}();

// One line of the laid-out page: its words from left to right (each word cell holds the blank after it), and
// whether all of them are drawn in bold.
struct Linea {
    std::string texto;
    bool negrita = true;
};

// The lines of the HTML view `vista`: the word cells grouped by the height they stand at, each in the font
// that the font cells before it select.
std::vector<Linea> lineasDibujadas(wxWindow* vista) {
    EXPECT_EQ(texto(vista->GetClassInfo()->GetClassName()), "wxHtmlWindow");
    struct Palabra {
        int x;
        std::string texto;
        bool negrita;
    };
    std::map<int, std::vector<Palabra>> porAltura;
    wxBitmap mapa(1, 1);
    wxMemoryDC dc(mapa);
    wxHtmlRenderingInfo info;
    std::function<void(wxHtmlCell*, int, int)> recorrer = [&](wxHtmlCell* c, int x0, int y0) {
        for (; c; c = c->GetNext()) {
            const int x = x0 + c->GetPosX(), y = y0 + c->GetPosY();
            const wxString clase = c->GetClassInfo()->GetClassName();
            if (clase == "wxHtmlFontCell") c->DrawInvisible(dc, x, y, info);
            else if (clase.StartsWith("wxHtmlWord"))
                porAltura[y].push_back({x, texto(c->ConvertToText(nullptr)), dc.GetFont().GetNumericWeight() >= wxFONTWEIGHT_BOLD});
            recorrer(c->GetFirstChild(), x, y);
        }
    };
    recorrer(static_cast<wxHtmlWindow*>(vista)->GetInternalRepresentation(), 0, 0);
    std::vector<Linea> lineas;
    for (auto& [y, palabras] : porAltura) {
        std::sort(palabras.begin(), palabras.end(), [](const Palabra& a, const Palabra& b) { return a.x < b.x; });
        Linea l;
        for (const Palabra& p : palabras) {
            l.texto += p.texto;
            l.negrita = l.negrita && p.negrita;
        }
        l.texto.erase(l.texto.find_last_not_of(' ') + 1);
        lineas.push_back(l);
    }
    return lineas;
}

class VistaActuacionCae : public soporte::VentanaEjemplo {
protected:
    VistaActuacionCae() : VentanaEjemplo("vadro-vista-cae-", kIdioma) {}
};

const Linea* buscar(const std::vector<Linea>& lineas, const std::string& t) {
    auto it = std::find_if(lineas.begin(), lineas.end(), [&](const Linea& l) { return l.texto == t; });
    return it == lineas.end() ? nullptr : &*it;
}

// What the CAE window draws for the example's first set: its lines and the settings' label; its screenshot is
// `captura` with the language.
struct Dibujado {
    std::vector<Linea> lineas;
    std::string ajustes;
};
Dibujado ventanaCae(wxFrame* ventana, const std::string& captura) {
    const bool catalan = std::string(kIdioma) == "ca";
    Dibujado r;
    soporte::ModalContestado contestado([&](wxDialog& d) {
        wxWindow* vista = d.FindWindow("fichasText");
        ASSERT_NE(vista, nullptr) << texto(d.GetTitle());
        r.lineas = lineasDibujadas(vista);
        r.ajustes = texto(dynamic_cast<wxStaticText*>(d.FindWindow("ajustesText"))->GetLabel());
        const fs::path capturas = fs::path(TARVO_BUILD) / "capturas";
        fs::create_directories(capturas);
        EXPECT_TRUE(soporte::capturarVentana(&d, (capturas / (captura + "_" + std::string(kIdioma) + ".png")).string()));
        soporte::pulsarBoton(dynamic_cast<wxButton*>(d.FindWindow(wxID_CANCEL)));
    });
    soporte::elegirEnMenu(ventana, catalan ? "Complements" : "Complementos", catalan ? "Actuació CAE…" : "Actuación CAE…");
    EXPECT_EQ(contestado.vistos(), 1);
    return r;
}

// The example's first set: RES010, its title in bold, one figure per line, the justification's headings and
// paragraphs on lines of their own; the labels in the interface's language.
TEST_F(VistaActuacionCae, CadaFichaConSuTituloEnNegritaUnaCifraPorLineaYLosParrafosDeLaJustificacion) {
    const bool catalan = std::string(kIdioma) == "ca";
    const Dibujado dibujado = ventanaCae(ventana, "actuacionCae");
    const std::vector<Linea>& lineas = dibujado.lineas;
    std::string ajustes = dibujado.ajustes;
    ASSERT_FALSE(lineas.empty());
    std::string todas;
    for (const Linea& l : lineas) todas += (l.negrita ? "[b] " : "    ") + l.texto + "\n";
    SCOPED_TRACE(todas);

    // The title, in bold, on the lines before the first figure (it is wider than the view).
    std::string titulo;
    for (const Linea& l : lineas) {
        if (l.texto == "duracion: 50.0") break;
        titulo += (titulo.empty() ? "" : " ") + l.texto;
        EXPECT_TRUE(l.negrita) << l.texto;
    }
    EXPECT_EQ(titulo, "RES010 – Rehabilitación de la envolvente térmica de edificios de viviendas con superficie afectada "
                      "mayor del 25%");
    const struct {
        std::string linea;
        bool negrita;
    } esperadas[] = {
        {"duracion: 50.0", false},
        {"K_casoBase: 1.56", false},
        {"K_cM: 0.767", false},
        {"inversion: 0.0", false},
        {"superficieEnvolvente: 742.0", false},
        {catalan ? "Justificació:" : "Justificación:", false},
        {"SITUACIÓN DE PARTIDA", true},
        {"TRAS LA ACTUACIÓN", true},
    };
    std::size_t antes = 0;
    for (const auto& e : esperadas) {
        const Linea* l = buscar(lineas, e.linea);
        ASSERT_NE(l, nullptr) << e.linea;
        EXPECT_EQ(l->negrita, e.negrita) << e.linea;
        const auto donde = static_cast<std::size_t>(l - lineas.data());
        EXPECT_GT(donde, antes) << e.linea;  // in the page's order
        antes = donde;
    }
    // Each heading opens a paragraph of its own: the line after it is not bold text.
    for (const char* titulo : {"SITUACIÓN DE PARTIDA", "TRAS LA ACTUACIÓN"}) {
        const Linea* l = buscar(lineas, titulo);
        ASSERT_LT(l + 1, lineas.data() + lineas.size());
        EXPECT_FALSE(l[1].negrita) << l[1].texto;
        EXPECT_EQ(l[1].texto.rfind("K", 0), 0u) << l[1].texto;
    }
    // Nothing has been sent: no figure of the server.
    for (const Linea& l : lineas) EXPECT_EQ(l.texto.find("ahorroEnergetico"), std::string::npos) << l.texto;

    std::replace(ajustes.begin(), ajustes.end(), '\n', ' ');  // the label is wrapped to the window
    EXPECT_EQ(ajustes, catalan ? "Per enviar l'actuació cal configurar el servidor CAE: les variables TARVO_CAES_* o el "
                                 "fitxer de configuració (client_id, client_secret i passwordUsuarioConsulta)."
                               : "Para enviar la actuación hay que configurar el servidor CAE: las variables TARVO_CAES_* o "
                                 "el archivo de ajustes (client_id, client_secret y passwordUsuarioConsulta).");
}

// A project that keeps the server's answer for the first set's sheet, with what was sent for it then: the
// window draws the sheet with the server's saving and price, one per line among its figures.
TEST_F(VistaActuacionCae, UnaFichaAceptadaQueElProyectoGuardaSeMuestraConLasCifrasDelServidor) {
    namespace caes = Tarvo::librerias::puenteAnfitrion::caes::models;
    namespace puente = Tarvo::librerias::puenteAnfitrion::models;
    {
        auto conjunto = vadro::proyectoPuenteAbierto(true)->listaDe<puente::ConjuntoMedidaMejora>("conjuntos").at(0);
        auto a = caes::Actuacion::crear();
        a->set("conjunto", conjunto);
        a->calculo();
        ASSERT_EQ(a->fichas().size(), 1u);
        const caes::Envio enviado = a->envioDe(*a->fichas()[0], {});
        rapidjson::Document lista(rapidjson::kArrayType);
        auto& al = lista.GetAllocator();
        rapidjson::Value e(rapidjson::kObjectType), g(rapidjson::kObjectType), campos(rapidjson::kObjectType);
        for (const auto& [campo, valor] : enviado)
            campos.AddMember(rapidjson::Value(campo.c_str(), al), rapidjson::Value(valor.c_str(), al), al);
        g.AddMember("clase", rapidjson::Value(a->fichas()[0]->clase().nombre().c_str(), al), al);
        g.AddMember("enviado", campos, al);
        g.AddMember("idEnServidor", 77, al);
        g.AddMember("preciokWh", 0.012, al);
        g.AddMember("ahorroEnergetico", 1500.5, al);
        rapidjson::Value fichas(rapidjson::kArrayType);
        fichas.PushBack(g, al);
        e.AddMember("conjunto", rapidjson::Value(conjunto->getTexto("nombre").c_str(), al), al);
        e.AddMember("posicion", 0, al);
        e.AddMember("fichas", fichas, al);
        lista.PushBack(e, al);
        app.documento()->reemplazarActuacionesCae(lista);
    }
    const std::vector<Linea> lineas = ventanaCae(ventana, "actuacionCae_aceptada").lineas;
    std::string todas;
    for (const Linea& l : lineas) todas += (l.negrita ? "[b] " : "    ") + l.texto + "\n";
    SCOPED_TRACE(todas);
    std::size_t antes = 0;
    for (const char* t : {"superficieEnvolvente: 742.0", "ahorroEnergetico: 1500.5", "preciokWh: 0.012",
                          std::string(kIdioma) == "ca" ? "Justificació:" : "Justificación:"}) {
        const Linea* l = buscar(lineas, t);
        ASSERT_NE(l, nullptr) << t;
        EXPECT_FALSE(l->negrita) << t;
        const auto donde = static_cast<std::size_t>(l - lineas.data());
        EXPECT_GT(donde, antes) << t;
        antes = donde;
    }
}

// Without the settings, "Enviar" (disabled; its event still comes) says what sending needs in a box whose
// title is in the interface's language.
TEST_F(VistaActuacionCae, SinAjustesEnviarLoDiceEnElIdiomaDeLaInterfaz) {
    const bool catalan = std::string(kIdioma) == "ca";
    std::string ajustes;
    soporte::ModalContestado contestado([&](wxDialog& d) {
        ajustes = texto(dynamic_cast<wxStaticText*>(d.FindWindow("ajustesText"))->GetLabel());
        soporte::pulsarBoton(dynamic_cast<wxButton*>(d.FindWindow("enviarButton")));
        soporte::pulsarBoton(dynamic_cast<wxButton*>(d.FindWindow(wxID_CANCEL)));
    });
    soporte::elegirEnMenu(ventana, catalan ? "Complements" : "Complementos", catalan ? "Actuació CAE…" : "Actuación CAE…");
    EXPECT_EQ(contestado.vistos(), 1);
    ASSERT_EQ(avisos.vistos().size(), 1u);
    EXPECT_EQ(avisos.vistos()[0].titulo, catalan ? "Avís" : "Aviso");
    std::string texto = avisos.vistos()[0].texto;
    EXPECT_EQ(texto.rfind(catalan ? "Per enviar l'actuació cal configurar" : "Para enviar la actuación hay que configurar", 0), 0u)
        << texto;
}

// A port of 127.0.0.1 that refuses connections: bound and closed at once.
int puertoCerrado() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&dir), sizeof dir);
    socklen_t largo = sizeof dir;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&dir), &largo);
    ::close(fd);
    return ntohs(dir.sin_port);
}

// With the settings in place and servers that refuse connections, "Enviar" on the example's first set: while
// it waits the window says what it sends, where and for how long at most, in the interface's language, and
// takes no input; the client's "Error" box, shown while it waits, names the sheet in that language too.
TEST_F(VistaActuacionCae, MientrasEnviaLoDiceYElFalloNombraLaFichaEnElIdiomaDeLaInterfaz) {
    const bool catalan = std::string(kIdioma) == "ca";
    const std::string base = "http://127.0.0.1:" + std::to_string(puertoCerrado());
    const fs::path ajustes = carpetaAjustes().ruta() / ".config" / "tarvo" / "caes.conf";
    fs::create_directories(ajustes.parent_path());
    {
        std::ofstream f(ajustes, std::ios::trunc);
        f << "server = " << base << "/\nserverCaes = " << base << "/gestion/\n"
          << "client_id = cliente\nclient_secret = secreto\npasswordUsuarioConsulta = clave\n";
    }
    fs::permissions(ajustes, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    wxDialog* dialogo = nullptr;
    std::vector<Tarvo::librerias::avisos::PeticionAviso> cajas;
    std::string durante;
    bool activa = true;
    const fs::path capturas = fs::path(TARVO_BUILD) / "capturas";
    fs::create_directories(capturas);
    Tarvo::librerias::avisos::establecerRespondedorAviso([&](const Tarvo::librerias::avisos::PeticionAviso& p) {
        cajas.push_back(p);
        durante = texto(dynamic_cast<wxTextCtrl*>(dialogo->FindWindow("respuestaText"))->GetValue());
        activa = dialogo->IsEnabled();
        EXPECT_TRUE(soporte::capturarVentana(dialogo, (capturas / ("actuacionCae_esperando_" + std::string(kIdioma) + ".png")).string()));
        return wxOK;
    });
    std::string despues;
    soporte::ModalContestado contestado([&](wxDialog& d) {
        dialogo = &d;
        soporte::pulsarBoton(dynamic_cast<wxButton*>(d.FindWindow("enviarButton")));
        despues = texto(dynamic_cast<wxTextCtrl*>(d.FindWindow("respuestaText"))->GetValue());
        EXPECT_TRUE(soporte::capturarVentana(&d, (capturas / ("actuacionCae_fallo_" + std::string(kIdioma) + ".png")).string()));
        soporte::pulsarBoton(dynamic_cast<wxButton*>(d.FindWindow(wxID_CANCEL)));
    });
    soporte::elegirEnMenu(ventana, catalan ? "Complements" : "Complementos", catalan ? "Actuació CAE…" : "Actuación CAE…");
    Tarvo::librerias::avisos::establecerRespondedorAviso([](const Tarvo::librerias::avisos::PeticionAviso&) { return wxOK; });
    fs::remove(ajustes);
    EXPECT_EQ(contestado.vistos(), 1);

    const std::string direccion = base + "/gestion/creacionActuacionCaeDesdeVadro/";
    EXPECT_EQ(durante, catalan ? "S'està enviant al servidor CAE (" + direccion +
                                     "): RES010.\nS'espera la resposta com a màxim 120 s: cada petició, la del testimoni "
                                     "d'accés i la de cada fitxa, acaba als 60 s (tiempoTotal)."
                               : "Enviando al servidor CAE (" + direccion +
                                     "): RES010.\nSe espera la respuesta como mucho 120 s: cada petición, la del token de "
                                     "acceso y la de cada ficha, acaba a los 60 s (tiempoTotal).");
    EXPECT_FALSE(activa);
    ASSERT_EQ(cajas.size(), 1u);
    EXPECT_EQ(cajas[0].titulo, "Error");
    const std::string ficha = catalan ? "No s'ha pogut enviar la fitxa RES010 de l'actuació.\n"
                                      : "No se ha podido enviar la ficha RES010 de la actuación.\n";
    EXPECT_EQ(cajas[0].texto.rfind(ficha, 0), 0u) << cajas[0].texto;
    EXPECT_EQ(despues, cajas[0].texto);
}

}  // namespace
