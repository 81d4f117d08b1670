#include "environment/core/classes_ambiente.h"

#include <mutex>

#include "engine/componente.h"
#include "environment/core/arquivo_projeto.h"
#include "environment/core/carregador.h"
#include "environment/core/depurador.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/tab_compiladores.h"

namespace tavo {

namespace {

// Each stream class of the environment, by the name its records carry.
void RegistrarUmaVez() {
  RegistrarLoader();
  RegistrarTabelaCompiladores();
  RegistrarOpcoesProjeto();
  RegistrarClassesProjeto();
  RegistrarDepurador();
}

}  // namespace

void RegistrarClassesAmbiente() {
  static std::once_flag uma;
  std::call_once(uma, RegistrarUmaVez);
}

}  // namespace tavo
