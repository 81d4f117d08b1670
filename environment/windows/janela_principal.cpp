/*
 * Keeps the main window in force in one file-local pointer; installing returns the previous one,
 * so a caller can put it back.
 */
#include "environment/windows/janela_principal.h"

namespace tavo {

IJanelaPrincipal::~IJanelaPrincipal() = default;

namespace {

IJanelaPrincipal* emVigor = nullptr;

}  // namespace

IJanelaPrincipal* JanelaPrincipal() { return emVigor; }

IJanelaPrincipal* DefinirJanelaPrincipal(IJanelaPrincipal* janela) {
  IJanelaPrincipal* anterior = emVigor;
  emVigor = janela;
  return anterior;
}

}  // namespace tavo
