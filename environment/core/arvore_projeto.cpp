/*
 * Turns the project tree into the little-endian bytes of "Items.Data" and back, and finds nodes by
 * their position in a walk. CodificarItens writes a top-level count of one and then every node
 * through the recursive CodificarNo, numbering links 1, 2, 3 in walk order. DecodificarItens reads
 * through LeitorItens, which raises on any short read, and rebuilds the tree with an explicit
 * stack of open nodes, so reading, walking and freeing never recurse as deep as the tree.
 * PercorrerArvore visits nodes in the same order as the file, so IndiceAbsoluto, NoNoIndice and
 * comLigacao all count positions the way the file lays them out.
 */
#include "environment/core/arvore_projeto.h"

#include <algorithm>

#include "engine/excecoes.h"

namespace tavo {

namespace {

// The smallest node record: the size field and a node with an empty text.
constexpr std::size_t kRegistroMinimo = 4 + 25;
// Sub-projects nested deeper than this fail the read.
constexpr int kProfundidadeMaxima = 1000;

[[noreturn]] void Corrompido() { throw Exception(kFormatoCorrompido); }

// Writes the low byte first: 258 becomes 02 01 00 00.
void GravarInt32(std::string& s, int32_t v) {
  auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(u >> (8 * i)));
}

class LeitorItens {
 public:
  explicit LeitorItens(std::string_view dados) : dados_(dados) {}

  int32_t Int32() {
    if (dados_.size() < 4) Corrompido();
    uint32_t u = 0;
    // Each byte passes through uint8_t so that a byte above 127 is not sign-extended into the
    // higher bytes.
    for (int i = 0; i < 4; ++i) u |= uint32_t{static_cast<uint8_t>(dados_[i])} << (8 * i);
    dados_.remove_prefix(4);
    return static_cast<int32_t>(u);
  }
  std::string_view Bytes(std::size_t n) {
    if (dados_.size() < n) Corrompido();
    auto r = dados_.substr(0, n);
    dados_.remove_prefix(n);
    return r;
  }
  std::size_t Restantes() const { return dados_.size(); }

 private:
  std::string_view dados_;
};

struct NoLido {
  std::unique_ptr<aNoProjeto> no;
  bool ligado;
  int32_t filhos;
};

NoLido LerNo(LeitorItens& leitor) {
  int32_t tamanho = leitor.Int32();
  // 25 is the record without text: four image indexes, the link and the child count at 4 bytes
  // each, plus the length byte.
  if (tamanho < 25 || static_cast<std::size_t>(tamanho) > leitor.Restantes()) Corrompido();
  for (int i = 0; i < 4; ++i) leitor.Int32();  // image indexes: the window shows none
  int32_t ligacao = leitor.Int32();
  int32_t filhos = leitor.Int32();
  // The length byte is read unsigned, so a text can be 0 to 255 bytes long.
  auto texto = leitor.Bytes(static_cast<uint8_t>(leitor.Bytes(1)[0]));
  if (static_cast<std::size_t>(tamanho) != 25 + texto.size()) Corrompido();
  // Each child takes at least kRegistroMinimo (29) bytes, so a count too large for the remaining
  // bytes fails here: 100 bytes left allow at most 3 children.
  if (filhos < 0 || static_cast<std::size_t>(filhos) > leitor.Restantes() / kRegistroMinimo) Corrompido();
  // A module (link 0) cannot have children.
  if (ligacao == 0 && filhos > 0) Corrompido();
  return {std::make_unique<aNoProjeto>(std::string(texto)), ligacao != 0, filhos};
}

void CodificarNo(std::string& s, const aNoProjeto& no, int32_t& ligacao) {
  if (no.Texto.size() > kTextoMaximoNo)
    throw Exception("O item \"" + no.Texto.substr(0, 60) + "...\" tem mais de " + std::to_string(kTextoMaximoNo) +
                 " caracteres e não cabe no arquivo do projeto.");
  GravarInt32(s, static_cast<int32_t>(25 + no.Texto.size()));
  for (int32_t v : {0, 0, -1, -1}) GravarInt32(s, v);
  // A module writes 0; every other node takes the next number, so the first node with a
  // description gets 1.
  GravarInt32(s, no.EhModulo() ? 0 : ++ligacao);
  GravarInt32(s, no.NumeroFilhos());
  s.push_back(static_cast<char>(no.Texto.size()));
  s += no.Texto;
  // Recursion here goes as deep as the tree, unlike reading.
  for (const auto& filho : no.Filhos()) CodificarNo(s, *filho, ligacao);
}

}  // namespace

aNoProjeto::~aNoProjeto() {
  // Deep trees are freed without deep recursion: children are moved out and
  // freed one level at a time.
  std::vector<std::unique_ptr<aNoProjeto>> pendentes = std::move(filhos_);
  while (!pendentes.empty()) {
    auto no = std::move(pendentes.back());
    pendentes.pop_back();
    for (auto& f : no->filhos_) pendentes.push_back(std::move(f));
    no->filhos_.clear();
  }
}

aNoProjeto& aNoProjeto::AdicionarFilho(std::unique_ptr<aNoProjeto> filho) {
  filho->pai_ = this;
  filhos_.push_back(std::move(filho));
  return *filhos_.back();
}

std::unique_ptr<aNoProjeto> aNoProjeto::Retirar(aNoProjeto& filho) {
  auto it = std::ranges::find_if(filhos_, [&](const auto& f) { return f.get() == &filho; });
  // Returns null and leaves the tree unchanged when `filho` is not a direct child.
  if (it == filhos_.end()) return nullptr;
  auto r = std::move(*it);
  filhos_.erase(it);
  r->pai_ = nullptr;
  return r;
}

void PercorrerArvore(aNoProjeto& raiz, const std::function<void(aNoProjeto&)>& visitar) {
  std::vector<aNoProjeto*> pilha{&raiz};
  while (!pilha.empty()) {
    aNoProjeto* no = pilha.back();
    pilha.pop_back();
    visitar(*no);
    // Children are pushed last to first so the first child is popped next, which gives the file's
    // parent-then-children order.
    for (auto it = no->Filhos().rbegin(); it != no->Filhos().rend(); ++it) pilha.push_back(it->get());
  }
}

int IndiceAbsoluto(const aNoProjeto& no) {
  // The walk starts from the top of the whole tree, so the index does not depend on which subtree
  // holds `no`.
  aNoProjeto* raiz = const_cast<aNoProjeto*>(&no);
  while (raiz->Pai() != nullptr) raiz = raiz->Pai();
  int indice = 0, achado = -1;
  PercorrerArvore(*raiz, [&](aNoProjeto& n) {
    if (&n == &no) achado = indice;
    ++indice;
  });
  return achado;
}

aNoProjeto* NoNoIndice(aNoProjeto& raiz, int indice) {
  aNoProjeto* achado = nullptr;
  int i = 0;
  PercorrerArvore(raiz, [&](aNoProjeto& n) {
    // A negative or too large index matches no node and yields null.
    if (i++ == indice) achado = &n;
  });
  return achado;
}

std::string CodificarItens(const aNoProjeto& raiz) {
  std::string s;
  GravarInt32(s, 1);
  int32_t ligacao = 0;
  CodificarNo(s, raiz, ligacao);
  return s;
}

ItensLidos DecodificarItens(std::string_view dados) {
  LeitorItens leitor(dados);
  // Only a single top-level node is accepted.
  if (leitor.Int32() != 1) Corrompido();
  ItensLidos lidos;
  NoLido topo = LerNo(leitor);
  if (!topo.ligado) Corrompido();
  lidos.raiz = std::move(topo.no);
  lidos.comLigacao.push_back(lidos.raiz.get());
  // Each open node with the number of children still to read.
  std::vector<std::pair<aNoProjeto*, int32_t>> abertos{{lidos.raiz.get(), topo.filhos}};
  while (!abertos.empty()) {
    // `faltam` is decremented before any push because emplace_back may move the vector, and the
    // reference is not used after that.
    auto& [pai, faltam] = abertos.back();
    if (faltam == 0) {
      abertos.pop_back();
      continue;
    }
    --faltam;
    NoLido lido = LerNo(leitor);
    aNoProjeto& no = pai->AdicionarFilho(std::move(lido.no));
    if (lido.ligado) lidos.comLigacao.push_back(&no);
    if (lido.filhos > 0) {
      // The stack holds the chain of open ancestors, so a chain of kProfundidadeMaxima open nodes
      // fails on the next level.
      if (static_cast<int>(abertos.size()) >= kProfundidadeMaxima) Corrompido();
      abertos.emplace_back(&no, lido.filhos);
    }
  }
  // Bytes left after the last node make the whole read fail.
  if (leitor.Restantes() != 0) Corrompido();
  return lidos;
}

}  // namespace tavo
