// The project tree: one project node, sub-project nodes below it (nested to
// any depth) and module nodes below both. A node with a description is the
// project or a sub-project; a node without one is a module, whose text is
// the module's stored path. Nodes own their children.
//
// In the project file the tree is the tree view's "Items.Data": a 32-bit
// count of top-level nodes, then each node's record followed at once by its
// children's (depth first): a 32-bit size (25 + the text's length), image,
// selected image, state image and overlay indexes (0, 0, -1, -1), the link (0
// for a module, non-zero for a node with a description), the number of
// children, and the text as a short string. Reading checks every size,
// count and link against what the bytes hold.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

class aDescricao;

class aNoProjeto {
 public:
  explicit aNoProjeto(std::string texto, aDescricao* descricao = nullptr)
      : Texto(std::move(texto)), Descricao(descricao) {}
  ~aNoProjeto();
  aNoProjeto(const aNoProjeto&) = delete;
  aNoProjeto& operator=(const aNoProjeto&) = delete;

  std::string Texto;
  aDescricao* Descricao;  // the link; null for a module

  bool EhModulo() const { return Descricao == nullptr; }
  aNoProjeto* Pai() const { return pai_; }
  const std::vector<std::unique_ptr<aNoProjeto>>& Filhos() const { return filhos_; }
  int NumeroFilhos() const { return static_cast<int>(filhos_.size()); }

  // Adds `filho` as the last child and returns it.
  aNoProjeto& AdicionarFilho(std::unique_ptr<aNoProjeto> filho);
  // Takes `filho` (a child of this node) out of the tree.
  std::unique_ptr<aNoProjeto> Retirar(aNoProjeto& filho);

 private:
  aNoProjeto* pai_ = nullptr;
  std::vector<std::unique_ptr<aNoProjeto>> filhos_;
};

// Calls `visitar` for `raiz` and every node below it, depth first, parents
// before their children.
void PercorrerArvore(aNoProjeto& raiz, const std::function<void(aNoProjeto&)>& visitar);
// The 0-based position of `no` in that walk from the top of its tree.
int IndiceAbsoluto(const aNoProjeto& no);
// The node at position `indice` of that walk from `raiz`, or null.
aNoProjeto* NoNoIndice(aNoProjeto& raiz, int indice);

// The longest node text the project file holds.
inline constexpr std::size_t kTextoMaximoNo = 255;

// "Items.Data" for a tree with top node `raiz`; raises Exception with a message
// when a node's text is longer than kTextoMaximoNo.
std::string CodificarItens(const aNoProjeto& raiz);

// A tree read from "Items.Data": its top node, and for each node whose link
// was non-zero, in walk order, a node still waiting for its description.
struct ItensLidos {
  std::unique_ptr<aNoProjeto> raiz;
  std::vector<aNoProjeto*> comLigacao;
};
// Raises Exception("Formato do arquivo corrompido.") when the bytes do not hold
// exactly one well-formed tree whose top node has a link and whose modules
// have no children.
ItensLidos DecodificarItens(std::string_view dados);

inline constexpr const char* kFormatoCorrompido = "Formato do arquivo corrompido.";

}  // namespace tavo
