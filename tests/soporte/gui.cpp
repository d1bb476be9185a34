#include "soporte/gui.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace soporte {

AvisosCapturados::AvisosCapturados() {
    Tarvo::librerias::avisos::establecerRespondedorAviso([this](const auto& p) {
        vistos_.push_back(p);
        if (!respuestas_.empty()) {
            int r = respuestas_.front();
            respuestas_.pop_front();
            return r;
        }
        return (p.estilo & wxYES_NO) ? wxYES : wxOK;
    });
}

AvisosCapturados::~AvisosCapturados() { Tarvo::librerias::avisos::establecerRespondedorAviso({}); }

void procesarEventos() {
    for (int i = 0; i < 5; ++i) {
        if (wxTheApp) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->ProcessIdle();
        }
    }
}

}  // namespace soporte

namespace {

// A modal window that reaches wx directly, not through the seam, must never block a test run.
class GanchoModal : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialogo) override {
        ADD_FAILURE() << "modal window shown outside the seam: " << dialogo->GetTitle().utf8_str();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

void afirmacionWx(const wxString& archivo, int linea, const wxString& funcion, const wxString& cond,
                  const wxString& msg) {
    ADD_FAILURE() << "wxWidgets assertion " << cond.utf8_str() << " in " << funcion.utf8_str() << " ("
                  << archivo.utf8_str() << ":" << linea << "): " << msg.utf8_str();
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "wxWidgets could not start (no display?)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    wxSetAssertHandler(afirmacionWx);
    GanchoModal gancho;
    gancho.Register();
    int resultado = RUN_ALL_TESTS();
    gancho.Unregister();
    wxEntryCleanup();
    return resultado;
}
