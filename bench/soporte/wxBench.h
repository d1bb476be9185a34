// The toolkit as the window benchmarks run it: one application started once, its modal boxes answered
// "Cancelar" and counted, and the pending events and idle work handled on request.
#pragma once

#include <stdexcept>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/modalhook.h>

namespace bench {

struct GanchoModal : wxModalDialogHook {
    int vistos = 0;
    int Enter(wxDialog*) override { return ++vistos, wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

inline void procesarEventos() {
    for (int i = 0; i < 3; ++i) {
        while (wxTheApp->Pending()) wxTheApp->Dispatch();
        wxTheApp->ProcessIdle();
    }
}

// The benchmark's application; its executable names it with wxIMPLEMENT_APP_NO_MAIN(bench::AplicacionBench).
struct AplicacionBench : wxApp {
    bool OnInit() override { return true; }
};

struct Wx {
    Wx() {
        static int argc = 1;
        static char nombre[] = "bench";
        static char* argv[] = {nombre, nullptr};
        if (!wxEntryStart(argc, argv)) throw std::runtime_error("wxWidgets could not start (no display?)");
        wxTheApp->CallOnInit();
        gancho.Register();
    }
    GanchoModal gancho;
};

// The toolkit, started on first use.
inline Wx& wx() {
    static Wx w;
    return w;
}

}  // namespace bench
