// The environment's shared services. The main window creates and owns them
// and hands this record to the windows that use them (the project window,
// the editor, the error list); a test fills in only what it needs. A null
// entry is a service that is not there.
#pragma once

namespace tavo {

class TEditor;
class TTabErros;
class aTabCompiladores;
class aDepurador;

struct Servicos {
  TEditor* Editor = nullptr;
  TTabErros* TabErros = nullptr;
  aTabCompiladores* TabCompiladores = nullptr;
  aDepurador* Depurador = nullptr;
};

}  // namespace tavo
