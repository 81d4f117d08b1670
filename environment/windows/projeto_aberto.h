// aProjeto holds the one open project's window. Replacing the project (new or
// opened) first asks about the open one ("may I close?": Yes saves it, Cancel
// keeps it intact and ends the command), then makes the new one, and only then
// replaces the window, so a file that fails to read leaves the open project in
// place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "environment/core/modelo_projeto.h"
#include "environment/windows/servicos.h"

class QWidget;

namespace tavo {

class TProjeto;

class aProjeto {
 public:
  aProjeto(const Servicos& servicos, QWidget* dono);
  // Frees the window without asking; ask first with PodeFechar.
  ~aProjeto();

  bool Aberto() const { return janela_ != nullptr; }
  TProjeto* Janela() const { return janela_.get(); }

  // A new project through the name dialog ("Novo Projeto"); anything but OK
  // changes nothing.
  void Novo();
  // Opens the project file `arquivo`: false, with nothing changed, for an
  // empty name or a missing file; a file that cannot be read raises after
  // the open project was asked about, and leaves that project open.
  bool Abrir(const std::string& arquivo);
  void Salvar();
  void SalvarComo();
  void Mostrar();
  void Fechar();  // hides the window; the project stays open
  void Organizar();
  // Asks about a modified project (Cancel: the silent abort), then frees
  // the window.
  void Liberar();

 private:
  // Asks about the open project, then makes the new one with `fazer` and
  // puts it in the window's place.
  void Substituir(const std::function<Possuido<aModeloProjeto>()>& fazer);

  Servicos servicos_;
  QWidget* dono_;
  std::unique_ptr<TProjeto> janela_;
};

}  // namespace tavo
