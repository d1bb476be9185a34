// The stand-in host's command "Complementos › Tarvo › Actuación CAE…": a modal window where the user picks an
// improvement set of the open project; the window computes its energy-savings action and shows each sheet's
// code, title, figures, justification text and warnings. "Enviar" sends the action to the CAE server with the
// CAE client's settings and shows the server's answer, or the client's own message when it fails. Without the
// settings the window still computes and shows, and says that sending needs them. What the server accepted is
// kept in the open document with its set (Documento::actuacionesCae), so that a sheet is shown with the server's
// figures and not sent again, in this window or after the project is saved and opened, while an upload would
// carry what was accepted. While "Enviar" waits for the servers (on the interface's thread), the answer area
// says what is sent, where and how long the wait may last, the cursor is busy and no window takes input; when
// a sheet goes again although the project keeps something of its acceptance, the answer says why first.
// Loading the module registers the command under vadro::kAccionActuacionCae.
//
// Controls by window name: "conjuntoChoice", "fichasText", "ajustesText", "enviarButton", "respuestaText";
// wxID_CANCEL "Cerrar".
#pragma once

class wxWindow;

namespace vadro::actuacionCae {

// Shows the window over the application's open document (modal; answers when it is closed).
void mostrar(wxWindow* padre);

}  // namespace vadro::actuacionCae
