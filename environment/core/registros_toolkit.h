// Records of the windowing toolkit in a project file. The project file is the
// project window written whole, so it holds the records of the window's
// controls and components (tree view, panel and speed buttons, status bar,
// file dialogs, popup menu and items) with the toolkit's persisted properties
// (position, size, captions, fonts, hints, event bindings). Their stand-in,
// aRegistroToolkit, reads such a record by skipping every property value,
// whatever its tag, and writes one from the properties its maker lists. The
// tree view's stand-in also keeps its "Items.Data", which holds the project
// tree.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/componente.h"
#include "engine/fluxo_componentes.h"

namespace tavo {

// Reads one value of any tag and drops it (nested lists and collections
// included).
void SaltarValor(TReader& leitor);

class aRegistroToolkit : public TComponent {
 public:
  using EscritorPropriedade = std::function<void(TWriter&)>;

  aRegistroToolkit(TComponent* owner, std::string classe);
  ~aRegistroToolkit() override;

  std::string ClassName() const override { return classe_; }
  // Every property is the toolkit's: its value is skipped.
  bool ReadProperty(TReader& leitor, std::string_view nome) override;
  void WriteProperties(TWriter& escritor) const override;
  void GetChildren(const std::function<void(TComponent&)>& proc) const override;

  // For writing: a property (name and value) and a child record, in order.
  aRegistroToolkit& Propriedade(EscritorPropriedade escrever);
  aRegistroToolkit& Filho(std::unique_ptr<aRegistroToolkit> filho);

 private:
  std::string classe_;
  std::vector<EscritorPropriedade> propriedades_;
  std::vector<std::unique_ptr<aRegistroToolkit>> filhos_;
};

// The tree view's record: "Items.Data" is kept as read.
class aRegistroArvore : public aRegistroToolkit {
 public:
  explicit aRegistroArvore(TComponent* owner);
  bool ReadProperty(TReader& leitor, std::string_view nome) override;
  bool TemItens() const { return temItens_; }
  const std::string& Itens() const { return itens_; }

 private:
  bool temItens_ = false;
  std::string itens_;
};

// Registers the stand-ins under the toolkit's class names.
void RegistrarRegistrosToolkit();

}  // namespace tavo
