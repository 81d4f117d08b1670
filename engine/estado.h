// States of a sub-machine. A state owns its transitions (as components) and
// keeps them in a dense table by atom. The construction operations are those
// that generated code and the semantic routines call; the pattern operations
// are those that elementary actions use while the automaton runs.
//
// aEstado's members live in three files: estado.cpp (construction; the
// pattern operations are inline here), execucao.cpp (ExecutarPasso, the recognition step)
// and fluxo_modelo.cpp (the stream form, with the transition table's).
#pragma once

#include <cstdint>
#include <string>

#include "engine/componente.h"
#include "engine/debug_info.h"
#include "engine/tabela_nomes.h"
#include "engine/transicao.h"

namespace tavo {

class aCallBackProcs;

class TAVO_API aEstado : public TComponent {
 public:
  // Without name and record: the stream reader's constructor.
  explicit aEstado(TComponent* AOwner);
  aEstado(TComponent* AOwner, aCallBackProcs* ACallBack, const std::string& nm);
  // The same for an owner known to be a sub-machine, without a cast.
  aEstado(aSubMaquina* AOwner, aCallBackProcs* ACallBack, const std::string& nm);
  // A state that an adaptive function generates: `nm`, whose hash is
  // `hashNome`, is an identifier that no component of `AOwner` bears.
  struct NomeLivre {
    std::string nome;
    uint32_t hash;
  };
  // A generated state of `AOwner` whose storage comes from `reserva`, the
  // machine's pool of states, named outside the machine's index of
  // component names (the machine finds it through its state table).
  static aEstado* Gerar(aSubMaquina* AOwner, ReservaBlocos& reserva, aCallBackProcs* ACallBack, NomeLivre nm);
  // The same named by its number `numero` (TComponent::Numero), its table
  // of initial capacity `capacidade` (CapacidadeDaMaquina of `AOwner`).
  TAVO_EM_LINHA static aEstado* GerarNumerado(TComponent* AOwner, ReservaBlocos& reserva, aCallBackProcs* ACallBack,
                                uint32_t numero, int capacidade) {
    auto* e = new (reserva) aEstado(AOwner, ACallBack, Numero{numero}, capacidade);
    e->origem_ = Origem::Reserva;
    return e;
  }
  // The initial capacity of the tables of the states of `maquina`: 256 for a
  // machine that reads characters, 60 otherwise.
  static int CapacidadeDaMaquina(const aSubMaquina* maquina);
  ~aEstado() override;

  // Storage: the heap, or the machine's pool (Gerar); `delete` gives it
  // back where it came from. A pooled state that leaves together with its
  // machine ends in SairComMaquina instead, its block freed with the pool.
  static void* operator new(std::size_t n) { return ::operator new(n); }
  static void* operator new(std::size_t, ReservaBlocos& reserva) { return reserva.Tomar(); }
  static void operator delete(void* p) { ::operator delete(p); }
  static void operator delete(void* p, ReservaBlocos&) { ReservaBlocos::Devolver(p); }
  void operator delete(aEstado* e, std::destroying_delete_t);
  // Ends `e`, a pooled state that its machine, leaving, already took out of
  // its components: no thread's context is asked to forget it (the machine
  // asks once for all of them). Its transitions whose blocks lie in
  // `transicoes`, the leaving machine's pool, and that hold nothing to free
  // end with the pool (aTransicao::SoBlocoDe); returns how many. A
  // state still named by its number that holds nothing else to free skips
  // its destructor: its block goes with the pool too.
  static std::size_t SairComMaquina(aEstado* e, const ReservaBlocos* transicoes);
  bool DaReserva() const { return origem_ != Origem::Heap; }
  std::string ClassName() const override;
  void Loaded() override;
  void DefineProperties(TFiler& filer) override;

  const std::string& Nome() const { return Name(); }

  // Generated code's construction call: the first definition of an atom stays.
  void DefinirTransicao(int32_t Atomo, aEstado* ProximoEstado, int32_t AtomoAEmpilhar, aSubMaquina* SubMaquina,
                        aRotinaSemantica RotinaSemantica, aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos);
  // The semantic routines' construction call; takes ownership of the actions
  // when it stores them.
  void DefinirTransicaoSemantica(int32_t Atomo, aEstado* ProximoEstado, int32_t AtomoAEmpilhar,
                                 const std::string& NomeSubMaquina, const std::string& RotinaSemantica,
                                 aAcaoAdaptativa* AcaoPre, aAcaoAdaptativa* AcaoPos);
  aTransicao* ObterTransicaoAtomo(int32_t Atomo) const { return tabela_.Obter(Atomo); }
  // The transition on `Atomo`, when it matches `Padrao` (its destination and
  // called machine, and its pushed atom unless the pattern's is 0), leaves
  // the table and is freed (or marked, while a step holds it).
  TAVO_EM_LINHA void ExcluirTransicao(int32_t Atomo, const aTransicao& Padrao) {
    aTransicao* t = tabela_.Obter(Atomo);
    if (t == nullptr) return;
    if (t->ProximoEstado() != Padrao.ProximoEstado()) return;
    if (Padrao.AtomoAEmpilhar() != 0 && Padrao.AtomoAEmpilhar() != t->AtomoAEmpilhar()) return;
    if (t->SubMaquina() != Padrao.SubMaquina()) return;
    tabela_.Retirar(Atomo, t);
    TabelaAlterada();
    t->Excluir();
  }
  void IncluirTransicao(int32_t Atomo, const aTransicao& Padrao) { IncluirTransicao(Atomo, Padrao, nullptr); }
  // A new transition on `Atomo`, a copy of `Padrao` with copies of its
  // actions, when the table holds none there; its storage comes from
  // `reserva` (nullptr: the heap).
  TAVO_EM_LINHA void IncluirTransicao(int32_t Atomo, const aTransicao& Padrao, ReservaBlocos* reserva) {
    VerificarAtomo(Atomo);
    if (tabela_.Obter(Atomo) != nullptr) return;
    auto* t = reserva != nullptr ? aTransicao::CriarCopia(this, *reserva, Padrao)
                                 : aTransicao::Criar(this, nullptr,
                                                     {.ProximoEstado = Padrao.ProximoEstado(),
                                                      .AtomoAEmpilhar = Padrao.AtomoAEmpilhar(),
                                                      .SubMaquina = Padrao.SubMaquina(),
                                                      .EnderecoRotina = Padrao.EnderecoRotina()});
    if (Padrao.AcaoPre() != nullptr || Padrao.AcaoPos() != nullptr) CopiarAcoes(Padrao, t);
    tabela_.ColocarNovo(Atomo, t);
    TabelaAlterada();
    Definido = true;
  }
  // `t`, which this state's table holds, changed (aTransicao::Alterada).
  void TransicaoAlterada(const aTransicao& t);
  // The index of the state's row among its machine's compiled rows
  // (engine/linhas_compiladas.h), SemLinha while it has none.
  static constexpr uint16_t SemLinha = 0xFFFF;
  uint16_t IndiceLinha() const { return linha_; }

  // The stream forms of the transition table (defined property Transicoes).
  virtual void EscreverTransicoes(TWriter& writer);
  virtual void LerTransicoes(TReader& reader);
  // One recognition step from this state (the recognition engine).
  virtual aEstado* ExecutarPasso();
  // Sets EstadoFinal to false; generated states add their transitions.
  virtual void DefinirConfiguracaoInicial() { EstadoFinal = false; }

  const aTabelaTransicao& Transicoes() const { return tabela_; }

  // The fields are laid out so that none leaves a hole: the atom in the word
  // the component base leaves free, the flags in the table's last word.
  int32_t AtomoFinal = 0;
  aCallBackProcs* CallBackProcs = nullptr;
  Possuido<aDebugInfo> DebugInfo;

 private:
  static int CapacidadeInicial(TComponent* owner);
  [[noreturn]] void ErroTransicaoDuplicada(int32_t Atomo);
  // Gives `t`, a new transition, copies of the pattern's actions.
  static void CopiarAcoes(const aTransicao& Padrao, aTransicao* t);
  // The table changed: compiled rows that include this state are dropped.
  void TabelaAlterada() {
    if (linha_ != SemLinha) [[unlikely]]
      DescartarLinhasDaMaquina();
  }
  void DescartarLinhasDaMaquina();
  friend class LinhasCompiladas;

  aEstado(aSubMaquina* AOwner, aCallBackProcs* ACallBack, NomeLivre nm);
  TAVO_EM_LINHA aEstado(TComponent* AOwner, aCallBackProcs* ACallBack, Numero numero, int capacidade)
      : TComponent(AOwner, numero), CallBackProcs(ACallBack), tabela_(capacidade) {}

  [[no_unique_address]] aTabelaTransicao tabela_;

 public:
  bool Definido = false;
  bool EstadoFinal = false;

 private:
  enum class Origem : uint8_t { Heap, Reserva, SaiComMaquina };
  Origem origem_ = Origem::Heap;
  uint16_t linha_ = SemLinha;
};

class TAVO_API aTabelaEstados : public TabelaNomes<aEstado> {};

// The record that receives the reports about `estado`: its own, else that of
// its machine (RegistroDaMaquina).
TAVO_API aCallBackProcs* RegistroDoEstado(const aEstado& estado);

// Text of an atom in messages: its name in the imports image of `maquina`
// when it has one, the character for 32..126, else the code in decimal.
TAVO_API std::string TextoAtomo(const aSubMaquina* maquina, int32_t Atomo);

}  // namespace tavo
