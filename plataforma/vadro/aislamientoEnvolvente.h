// The stand-in host's command "Envolvente › Añadir aislamiento…": a modal window where the user picks one
// opaque envelope element of the open project, its contact kind and definition mode (and, below a lower
// partition, the kind of the non-habitable space), the thickness and conductivity of the new layer, sees the
// element's U before and after the insulation tool, and on "Aceptar" writes the insulated element into the
// document (the save writes it to the file); "Cancelar" changes nothing. Loading the module registers the
// command under vadro::kAccionAislamiento.
//
// Controls by window name: "elementoChoice", "contactoChoice", "modoChoice", "espacioChoice", "espesorText"
// (m), "conductividadText" (W/(m·K)), "calcularButton", "uAntesText", "uDespuesText"; wxID_OK "Aceptar" and
// wxID_CANCEL "Cancelar".
#pragma once

class wxWindow;

namespace vadro::aislamientoEnvolvente {

// Shows the window over the application's open document (modal; answers when it is closed).
void mostrar(wxWindow* padre);

}  // namespace vadro::aislamientoEnvolvente
