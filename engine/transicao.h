// Transitions and the atom-indexed transition table of a state. The table is
// a dense array: finding the transition of an atom is one index.
// aTransicao's stream form is in fluxo_modelo.cpp, Reter in execucao.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/componente.h"

namespace tavo {

class aEstado;
class aSubMaquina;
class aAcaoAdaptativa;
class aCadeiaEntrada;

// The shape of every semantic routine: the machine under construction (which
// the routine may replace), the input string, the image of the current atom.
using aRotinaSemantica = void (*)(aSubMaquina*& Maquina, aCadeiaEntrada* Entrada, const std::string& Imagem);

// The largest atom code a transition table accepts.
constexpr int32_t AtomoMaximo = 65535;

// Pending name of the called sub-machine, until the link step resolves it.
struct aTransicaoCompilacao {
  std::string NomeSubMaquina;
};

class TAVO_API aTransicao : public TComponent {
 public:
  explicit aTransicao(TComponent* AOwner);
  ~aTransicao() override;
  std::string ClassName() const override;
  void Loaded() override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  void DefineProperties(TFiler& filer) override;

  // Hands the transition to its compiler's link list when the chain of owners
  // up to a compiler exists.
  void RegistrarPendente();

  // What the recognition step reads, together in one cache line; the atom
  // first, in the word the component base leaves free.
  int32_t AtomoAEmpilhar = 0;
  aEstado* ProximoEstado = nullptr;
  aSubMaquina* SubMaquina = nullptr;
  aAcaoAdaptativa* AcaoPre = nullptr;
  aAcaoAdaptativa* AcaoPos = nullptr;
  aRotinaSemantica EnderecoRotina = nullptr;
  std::string RotinaSemantica;
  std::unique_ptr<aTransicaoCompilacao> Pendente;

  // Recognition steps that hold this transition. A deletion while it is held
  // takes it out of its table and only marks it; the last step to let it go
  // frees it (Soltar), so an action may delete its own transition.
  int32_t Retencoes = 0;
  bool Excluida = false;
  void Reter() { ++Retencoes; }
  void Soltar() {
    if (--Retencoes == 0 && Excluida) delete this;
  }
};

// Maps an atom code to the state's transition; does not own its entries.
// A state that holds few transitions (generated states above all) keeps them
// as a few (atom, transition) pairs inside the table; once it holds more, or
// once its state has been read whole from a stream, the table becomes a dense
// array indexed by atom, so that a lookup is one index. Either way the count
// is the highest atom written plus one.
class TAVO_API aTabelaTransicao {
 public:
  // `capacidade`: the slots a dense array starts with.
  explicit aTabelaTransicao(int capacidade) : capacidade_(static_cast<uint16_t>(capacidade)) {}
  // nullptr outside 0..Count-1.
  aTransicao* Obter(int32_t atomo) const {
    auto i = static_cast<std::size_t>(static_cast<uint32_t>(atomo));  // a negative atom is out of range
    if (denso_ != nullptr) return i < static_cast<std::size_t>(count_) ? denso_[i] : nullptr;
    return ObterEntrePoucas(i);
  }
  // Grows the count to atomo + 1 when smaller; raises for an atom outside
  // 0..AtomoMaximo.
  void Colocar(int32_t atomo, aTransicao* t);
  int Count() const { return count_; }
  // A table read whole (a state of a loaded automaton): indexed by atom from
  // now on, so that each lookup is one index, unless its atoms span more
  // than LimiteFixado slots. States that an adaptive function generates
  // while the automaton runs keep their pairs.
  void Fixar();
  static constexpr int LimiteFixado = 1024;

 private:
  static constexpr int Poucas = 4;

  // Every pair is compared, a fixed count the compiler unrolls: the pairs in
  // use come first, and a pair not in use holds no transition.
  aTransicao* ObterEntrePoucas(std::size_t atomo) const {
    for (int k = 0; k < Poucas; ++k)
      if (atomos_[k] == atomo) return poucas_[k];
    return nullptr;
  }
  void TornarDenso(std::size_t capacidade);
  void CrescerDenso(std::size_t minimo);

  // Null while the pairs hold the table; else capacidadeDensa_ slots, those
  // from count_ on all null.
  std::unique_ptr<aTransicao*[]> denso_;
  aTransicao* poucas_[Poucas] = {};
  uint16_t atomos_[Poucas] = {};
  int32_t count_ = 0;
  uint32_t capacidadeDensa_ = 0;
  uint16_t capacidade_;
  uint8_t usadas_ = 0;  // pairs in use
};

// The sub-machine that owns a transition: through its state, or through the
// adaptive function of the elementary action whose pattern it is; nullptr
// when the chain breaks.
TAVO_API aSubMaquina* MaquinaDaTransicao(const aTransicao& t);

// An atom that a transition table can index.
inline bool AtomoValido(int32_t atomo) { return atomo >= 0 && atomo <= AtomoMaximo; }
// Raises a clear error for an atom that no transition table can index.
TAVO_API void VerificarAtomo(int32_t atomo);

}  // namespace tavo
