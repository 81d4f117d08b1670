// The project model: the project tree, its descriptions (descricao.h), the
// counters, the options and the project file's name, and the project file
// itself, read and written as a component stream (its layout records are in
// arquivo_projeto.h).
//
// A project is read into a new model that replaces nothing: the caller swaps
// it in only once the whole file has been read and checked (sizes, counts,
// every description's node index and every node's link), and the statistics
// are recounted from the tree. Module paths are stored relative to the
// project's folder; when a project file is opened under another name than
// the one it was written with, the module paths are rebased so they keep
// naming the same files. The file is written to a temporary name and renamed
// into place.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/componente.h"
#include "environment/core/arvore_projeto.h"
#include "environment/core/descricao.h"

namespace tavo {

enum TAcaoProjeto : std::uint8_t;

class aOpcoesProjeto;

class aModeloProjeto : public TComponent {
 public:
  // Where the window is when the project is written.
  struct Geometria {
    int Left = 0, Top = 81, Width = 280, Height = 260;
  };

  // A new project named `nome` with the project file nome + ".tzp" in the
  // current directory; modified and never saved.
  static Possuido<aModeloProjeto> Novo(const std::string& nome, const std::string& descricao);
  // Reads the project file `arquivo`; any failure raises and leaves nothing
  // behind ("Formato do arquivo corrompido." for a tree, a count or a link
  // that does not hold together). A description whose node index is below
  // -1 is not a failure: `avisar` gets that message, the description
  // attaches to no node, and the project loads.
  using Aviso = std::function<void(const std::string&)>;
  static Possuido<aModeloProjeto> Carregar(const std::string& arquivo, const Aviso& avisar = nullptr);
  ~aModeloProjeto() override;

  // Writes the project file; Modificado is cleared once it is in place.
  // Raises, with nothing written, when a node's text is too long.
  void Gravar();
  // The whole project file.
  std::string Conteudo();

  const std::string& Nome() const { return nome_; }
  const std::string& Arquivo() const { return arquivo_; }
  // The directory part of the project file (no trailing "/" but the root).
  std::string DiretorioProjeto() const;
  // The stored form of the module path `arquivo`.
  std::string CaminhoRelativo(const std::string& arquivo) const;
  // Sets the project file (made absolute) and rebases every module path.
  void DefinirArquivo(const std::string& novo);

  bool Modificado() const { return modificado_; }
  void MarcarModificado() { modificado_ = true; }
  // Never saved under a name chosen by the user.
  bool NuncaSalvo() const { return novo_; }
  void DefinirNuncaSalvo(bool novo) { novo_ = novo; }

  int NumModulos() const { return numModulos_; }
  int NumSubProjetos() const { return numSubProjetos_; }
  // "Estatísticas: 3 Módulos, 0 Sub-Projetos."
  std::string TextoEstatisticas() const;

  aOpcoesProjeto& Opcoes() { return *opcoes_; }
  aNoProjeto& Raiz() { return *raiz_; }
  // The module texts, depth first from the top.
  std::vector<std::string> Modulos();
  // The modules a build action works on: the selected module for the
  // actions on one module (none when nothing is selected; a selected node
  // that is no module raises the silent abort), else every module.
  std::optional<std::vector<std::string>> ModulosDaAcao(TAcaoProjeto acao, const aNoProjeto* selecionado);

  // Where an item added with `selecionado` selected goes: the project node
  // when nothing is selected, the node itself when it has a description,
  // else the module's parent.
  aNoProjeto& Destino(aNoProjeto* selecionado);
  // A module node for `arquivo` (stored relative) as the last child of the
  // destination.
  aNoProjeto& AdicionarModulo(aNoProjeto* selecionado, const std::string& arquivo);
  aNoProjeto& AdicionarSubProjeto(aNoProjeto* selecionado, const std::string& nome, const std::string& descricao);
  // Removes a module node; the initial machine moves to the first other
  // module when it was this one.
  void RemoverModulo(aNoProjeto& no);
  // Removes a sub-project node: with its modules and sub-projects, or moving
  // its children, in order, to the end of its parent's children.
  void RemoverSubProjeto(aNoProjeto& no, bool comModulos);
  // New name and description of the project node or of a sub-project.
  void EditarNo(aNoProjeto& no, const std::string& nome, const std::string& descricao);

  Geometria Janela;

  std::string ClassName() const override { return "TProjeto"; }
  bool ReadProperty(TReader& leitor, std::string_view nome) override;
  void WriteProperties(TWriter& escritor) const override;
  void DefineProperties(TFiler& filer) override;
  void GetChildren(const std::function<void(TComponent&)>& proc) const override;

 private:
  aModeloProjeto();
  void LigarLidos(const Aviso& avisar);
  void Recontar();
  void NormalizarLidos();
  void CasarModulosSemCaixa();
  void Rebasear(const std::string& antigo);

  std::string nome_;
  int numModulos_ = 0;
  int numSubProjetos_ = 0;
  bool modificado_ = false;
  bool novo_ = false;
  std::string arquivo_;
  aOpcoesProjeto* opcoes_ = nullptr;
  std::unique_ptr<aNoProjeto> raiz_;
  std::vector<aDescricao*> descricoes_;
  // The toolkit records of the file being written, alive while it is.
  std::vector<std::unique_ptr<TComponent>> registros_;
};

}  // namespace tavo
