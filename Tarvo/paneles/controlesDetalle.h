// The controls the detail panels of the sections hold, declared only: a panel's header names them as members
// without pulling their headers (or the panels' shared helpers) into every includer.
#pragma once

class wxButton;
class wxCheckBox;
class wxCommandEvent;
class wxStaticBox;
class wxStaticText;

namespace Tarvo::controlesBase::campoDecimal {
class CampoDecimal;
}
namespace Tarvo::controlesBase::campoEntero {
class CampoEntero;
}
namespace Tarvo::controlesBase::campoTexto {
class CampoTexto;
}
namespace Tarvo::controlesBase::rotuloFijo {
class RotuloFijo;
}
namespace Tarvo::controlesBase::selectorLista {
class SelectorLista;
}
