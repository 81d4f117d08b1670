// Transitions and the atom-indexed transition table of a state. A
// transition's fields are written only through its setters, which keep its
// kind (plain, runs code, calls, pushes, leaves) and the shadow row of the
// table that holds it; the step reads the kind instead of the fields.
// aTransicao's stream form is in fluxo_modelo.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "engine/componente.h"
#include "engine/nome_opcional.h"
#include "engine/reserva_blocos.h"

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

class TAVO_API aTransicao final : public TComponent {
 public:
  explicit aTransicao(TComponent* AOwner);
  struct Campos;
  // A transition owned by `AOwner` with the fields `c`, whose storage comes
  // from `reserva` (a machine's pool of transitions), or from the heap when
  // it is nullptr. One from a pool is kept outside its owner's component
  // list (SemLista): the state whose table holds it frees it.
  TAVO_EM_LINHA static aTransicao* Criar(TComponent* AOwner, ReservaBlocos* reserva, const Campos& c) {
    if (reserva == nullptr) [[unlikely]]
      return CriarNoHeap(AOwner, c);
    return new (*reserva) aTransicao(AOwner, SemLista{}, c);
  }
  // The same from the pool `reserva` with the destination, atom to push,
  // called machine and routine of `padrao`, but none of its actions: the
  // caller copies those next (and the kind follows then).
  TAVO_EM_LINHA static aTransicao* CriarCopia(TComponent* AOwner, ReservaBlocos& reserva, const aTransicao& padrao) {
    return new (reserva) aTransicao(AOwner, SemLista{}, padrao);
  }
  ~aTransicao() override;

  // Storage: the heap, or a pool (Criar); `delete` gives it back where it
  // came from.
  static void* operator new(std::size_t n) { return ::operator new(n); }
  static void* operator new(std::size_t, ReservaBlocos& reserva) { return reserva.Tomar(); }
  static void operator delete(void* p) { ::operator delete(p); }
  static void operator delete(void* p, ReservaBlocos&) { ReservaBlocos::Devolver(p); }
  void operator delete(aTransicao* t, std::destroying_delete_t);

  std::string ClassName() const override;
  void Loaded() override;
  void WriteProperties(TWriter& writer) const override;
  bool ReadProperty(TReader& reader, std::string_view nome) override;
  void DefineProperties(TFiler& filer) override;

  // Hands the transition to its compiler's link list when the chain of owners
  // up to a compiler exists.
  void RegistrarPendente();

  // What the recognition step reads.
  aEstado* ProximoEstado() const { return proximoEstado_; }
  int32_t AtomoAEmpilhar() const { return atomoAEmpilhar_; }
  aSubMaquina* SubMaquina() const { return subMaquina_; }
  aAcaoAdaptativa* AcaoPre() const { return acaoPre_; }
  aAcaoAdaptativa* AcaoPos() const { return acaoPos_; }
  aRotinaSemantica EnderecoRotina() const { return enderecoRotina_; }

  // The kind of the transition, kept by every write: a plain transition
  // runs no code, calls nothing, pushes nothing and stays in the machine.
  static constexpr uint8_t RodaCodigoBit = 1;  // an action or a routine
  static constexpr uint8_t ChamaBit = 2;       // calls a sub-machine
  static constexpr uint8_t EmpilhaBit = 4;     // pushes an atom
  static constexpr uint8_t SaiBit = 8;         // no next state: leaves the machine
  uint8_t Tipo() const { return tipo_; }
  bool Simples() const { return tipo_ == 0; }
  bool RodaCodigo() const { return (tipo_ & RodaCodigoBit) != 0; }

  // Every change of the fields above goes through these: each stores its
  // value and then settles the kind and, for a transition that a state's
  // table holds, that state's rows (Alterada).
  struct Campos {
    aEstado* ProximoEstado = nullptr;
    int32_t AtomoAEmpilhar = 0;
    aSubMaquina* SubMaquina = nullptr;
    aRotinaSemantica EnderecoRotina = nullptr;
    aAcaoAdaptativa* AcaoPre = nullptr;
    aAcaoAdaptativa* AcaoPos = nullptr;
  };
  void Definir(const Campos& c) {
    proximoEstado_ = c.ProximoEstado;
    atomoAEmpilhar_ = c.AtomoAEmpilhar;
    subMaquina_ = c.SubMaquina;
    enderecoRotina_ = c.EnderecoRotina;
    acaoPre_ = c.AcaoPre;
    acaoPos_ = c.AcaoPos;
    Alterada();
  }
  void DefinirProximoEstado(aEstado* e) {
    proximoEstado_ = e;
    TrocarBit(SaiBit, e == nullptr);
  }
  void DefinirAtomoAEmpilhar(int32_t atomo) {
    atomoAEmpilhar_ = atomo;
    TrocarBit(EmpilhaBit, atomo != 0);
  }
  void DefinirSubMaquina(aSubMaquina* m) {
    subMaquina_ = m;
    Alterada();
  }
  void DefinirAcaoPre(aAcaoAdaptativa* acao) {
    acaoPre_ = acao;
    Alterada();
  }
  void DefinirAcaoPos(aAcaoAdaptativa* acao) {
    acaoPos_ = acao;
    Alterada();
  }
  void DefinirEnderecoRotina(aRotinaSemantica rotina) {
    enderecoRotina_ = rotina;
    Alterada();
  }

  // Recognition steps that hold this transition. A deletion while it is held
  // takes it out of its table and only marks it; the last step to let it go
  // frees it (Soltar), so an action may delete its own transition.
  void Reter() { ++retencoes_; }
  void Soltar() {
    if (--retencoes_ == 0 && excluida_) delete this;
  }
  // Frees the transition, taken out of its table, or marks it to be freed
  // by the last step that holds it.
  void Excluir() {
    if (retencoes_ > 0)
      excluida_ = true;
    else if (SoBloco())  // most transitions that actions insert: only the block goes back
      ReservaBlocos::Devolver(this);
    else
      delete this;
  }

  // Its owner's component list does not hold it (Criar from a pool).
  bool ForaDaLista() const { return foraDaLista_; }
  // A transition outside its owner's list whose storage is a block of
  // `reserva`, that holds nothing to free and that no step holds: when its
  // state leaves together with the pool's machine, its block goes with the
  // pool (ReservaBlocos::SoltarEmBloco) without its destructor.
  bool SoBlocoDe(const ReservaBlocos* reserva) const { return SoBloco() && ReservaBlocos::De(this) == reserva; }

 private:
  friend class aTabelaTransicao;
  // The one place where a change of a transition takes effect: its kind,
  // then the rows of the state whose table holds it.
  void Alterada() {
    bool codigo = (reinterpret_cast<uintptr_t>(acaoPre_) | reinterpret_cast<uintptr_t>(acaoPos_) |
                   reinterpret_cast<uintptr_t>(enderecoRotina_)) != 0;
    tipo_ = static_cast<uint8_t>((codigo ? RodaCodigoBit : 0) | (subMaquina_ != nullptr ? ChamaBit : 0) |
                                 (atomoAEmpilhar_ != 0 ? EmpilhaBit : 0) | (proximoEstado_ == nullptr ? SaiBit : 0));
    if (listada_) AvisarEstado();
  }
  // The same where one field changed, whose kind bit is `bit`.
  void TrocarBit(uint8_t bit, bool ligado) {
    tipo_ = static_cast<uint8_t>((tipo_ & ~bit) | (ligado ? bit : 0));
    if (listada_) AvisarEstado();
  }
  void AvisarEstado();
  // A pooled transition outside its owner's list that holds nothing its
  // destructor would free and that no step holds: ending it is giving its
  // block back.
  //
  // The condition covers every member that may own something: the list of
  // components (SemComponentes), the routine's name, the pending link, and
  // the entry in the owner's list (foraDaLista_). The name a transition
  // bears is empty: one kept outside its owner's list is never named. The
  // other members own nothing, which the first check holds. When the second
  // fails, a member was added or changed: review this condition so that it
  // still says whether the transition owns something, then update the size
  // (the same with g++ and clang on x86-64).
  bool SoBloco() const {
    static_assert(NadaPossuem<decltype(atomoAEmpilhar_), decltype(proximoEstado_), decltype(subMaquina_),
                              decltype(acaoPre_), decltype(acaoPos_), decltype(enderecoRotina_), decltype(retencoes_),
                              decltype(tipo_), decltype(excluida_), decltype(daReserva_), decltype(listada_),
                              decltype(foraDaLista_), decltype(atomo_), decltype(Tag)>,
                  "a member that SoBloco takes to own nothing owns something");
    static_assert(sizeof(aTransicao) == 128, "aTransicao changed: review SoBloco, then update the size");
    return daReserva_ && foraDaLista_ && retencoes_ == 0 && SemComponentes() && RotinaSemantica.empty() && !Pendente;
  }
  // A pooled transition outside its owner's list (Criar).
  TAVO_EM_LINHA aTransicao(TComponent* AOwner, SemLista, const Campos& c)
      : TComponent(AOwner, SemLista{}), daReserva_(true), foraDaLista_(true) {
    Definir(c);
  }
  // CriarCopia's: the kind is the pattern's, but for the actions it lacks.
  TAVO_EM_LINHA aTransicao(TComponent* AOwner, SemLista, const aTransicao& padrao)
      : TComponent(AOwner, SemLista{}),
        atomoAEmpilhar_(padrao.atomoAEmpilhar_),
        proximoEstado_(padrao.proximoEstado_),
        subMaquina_(padrao.subMaquina_),
        enderecoRotina_(padrao.enderecoRotina_),
        tipo_(static_cast<uint8_t>((padrao.tipo_ & ~RodaCodigoBit) |
                                   (padrao.enderecoRotina_ != nullptr ? RodaCodigoBit : 0))),
        daReserva_(true),
        foraDaLista_(true) {}
  static aTransicao* CriarNoHeap(TComponent* AOwner, const Campos& c);
  void DonoMudou() override { foraDaLista_ = false; }

  // The atom first, in the word the component base leaves free.
  int32_t atomoAEmpilhar_ = 0;
  aEstado* proximoEstado_ = nullptr;
  aSubMaquina* subMaquina_ = nullptr;
  aAcaoAdaptativa* acaoPre_ = nullptr;
  aAcaoAdaptativa* acaoPos_ = nullptr;
  aRotinaSemantica enderecoRotina_ = nullptr;
  int32_t retencoes_ = 0;
  uint8_t tipo_ = SaiBit;
  bool excluida_ : 1 = false;
  bool daReserva_ : 1 = false;  // its storage is a pool's block
  bool listada_ : 1 = false;  // a state's table holds it, at atomo_ (set by the table)
  bool foraDaLista_ : 1 = false;  // its owner's component list does not hold it
  uint16_t atomo_ = 0;

 public:
  // Neither is read by the step nor changes the kind: the routine's name,
  // which the link step binds, and the called machine's name until it
  // resolves it. Most transitions have neither: each is one word.
  NomeOpcional RotinaSemantica;
  std::unique_ptr<aTransicaoCompilacao> Pendente;
};

// Maps an atom code to the state's transition; does not own its entries.
// A state that holds few transitions (generated states above all) keeps them
// as a few (atom, transition) pairs inside the table; once it holds more, or
// once its state has been read whole from a stream, the table becomes a dense
// array indexed by atom, so that a lookup is one index. Either way the count
// is the highest atom written plus one. Beside each transition the dense
// array keeps its shadow: the next state when the transition is plain, else
// null, so that neither a run of plain steps nor a step that takes a plain
// transition reads the transition. Colocar and Atualizar, through which
// every change of an entry or of a transition that the table holds passes,
// keep the shadows.
class TAVO_API aTabelaTransicao {
 public:
  // `capacidade`: the slots a dense array starts with.
  explicit aTabelaTransicao(int capacidade) : capacidade_(static_cast<uint16_t>(capacidade)) {}
  // A transition with its shadow: the next state when the transition is
  // plain, else null.
  struct Casa {
    aTransicao* transicao;
    aEstado* proximoSimples;
  };
  // The transition on `atomo` and its shadow, read together from a dense
  // array, so that a step that takes a plain transition never reads the
  // transition itself; both null outside 0..Count-1.
  Casa Consultar(int32_t atomo) const {
    auto i = static_cast<std::size_t>(static_cast<uint32_t>(atomo));  // a negative atom is out of range
    if (denso_ != nullptr) return i < static_cast<std::size_t>(count_) ? denso_[i] : Casa{nullptr, nullptr};
    aTransicao* t = ObterEntrePoucas(i);
    return {t, ProximoSeSimples(t)};
  }
  // nullptr outside 0..Count-1.
  aTransicao* Obter(int32_t atomo) const {
    auto i = static_cast<std::size_t>(static_cast<uint32_t>(atomo));  // a negative atom is out of range
    if (denso_ != nullptr) return i < static_cast<std::size_t>(count_) ? denso_[i].transicao : nullptr;
    return ObterEntrePoucas(i);
  }
  // The next state of the plain transition on `atomo`; nullptr when there is
  // none or it is not plain.
  TAVO_EM_LINHA aEstado* ProximoSimples(unsigned char atomo) const {
    if (denso_ != nullptr) [[likely]]
      return atomo < capacidadeDensa_ ? denso_[atomo].proximoSimples : nullptr;
    return ProximoSimplesEntrePoucas(atomo);
  }
  // Grows the count to atomo + 1 when smaller; raises for an atom outside
  // 0..AtomoMaximo.
  void Colocar(int32_t atomo, aTransicao* t);
  // The same for a transition `t` on an atom in range whose slot is empty.
  TAVO_EM_LINHA void ColocarNovo(int32_t atomo, aTransicao* t) {
    const auto i = static_cast<uint32_t>(atomo);
    const bool cabe = denso_ != nullptr ? i < capacidadeDensa_ : usadas_ < Poucas;
    if (!cabe) [[unlikely]]
      return Colocar(atomo, t);
    Marcar(atomo, t);
    if (atomo >= count_) count_ = atomo + 1;
    if (denso_ != nullptr) {
      denso_[i] = CasaDe(t);
      return;
    }
    NotarSimples(t);
    AcrescentarPar(i, t);
  }
  // Empties the slot of `atomo`, which holds `t`.
  void Retirar(int32_t atomo, aTransicao* t) {
    t->listada_ = false;
    if (denso_ != nullptr) {
      denso_[static_cast<uint32_t>(atomo)] = Casa{nullptr, nullptr};
      return;
    }
    Colocar(atomo, nullptr);
  }
  // `t`, which the table holds, changed: its shadow follows.
  void Atualizar(const aTransicao& t);
  // False while no plain transition was ever written into the table: a run
  // of plain steps cannot go on from its state.
  bool TemSimples() const { return temSimples_; }
  // True once a transition outside its owner's component list was written
  // into the table.
  bool TemForaDaLista() const { return temForaDaLista_; }
  // The table is a dense array (else a few pairs).
  bool Densa() const { return denso_ != nullptr; }
  // Calls `f` with every transition the table holds.
  template <class F>
  void ParaCada(F f) const {
    if (denso_ == nullptr) {
      for (int k = 0; k < usadas_; ++k) f(poucas_[k]);
      return;
    }
    for (int32_t i = 0; i < count_; ++i)
      if (denso_[i].transicao != nullptr) f(denso_[i].transicao);
  }
  int Count() const { return count_; }
  // A table read whole (a state of a loaded automaton): indexed by atom from
  // now on, so that each lookup is one index, unless its atoms span more
  // than LimiteFixado slots. States that an adaptive function generates
  // while the automaton runs keep their pairs.
  void Fixar();
  static constexpr int LimiteFixado = 1024;

 private:
  static constexpr int Poucas = 4;

  aEstado* ProximoSimplesEntrePoucas(unsigned char atomo) const;
  static aEstado* ProximoSeSimples(const aTransicao* t) {
    return t != nullptr && t->Simples() ? t->ProximoEstado() : nullptr;
  }
  void NotarSimples(const aTransicao* t) { temSimples_ = temSimples_ || ProximoSeSimples(t) != nullptr; }
  // `t` is held at `atomo` from now on.
  void Marcar(int32_t atomo, aTransicao* t) {
    t->listada_ = true;
    t->atomo_ = static_cast<uint16_t>(atomo);
    if (t->foraDaLista_) temForaDaLista_ = true;
  }
  // A new pair, while fewer than Poucas are in use.
  void AcrescentarPar(std::size_t atomo, aTransicao* t) {
    atomos_[usadas_] = static_cast<uint16_t>(atomo);
    poucas_[usadas_] = t;
    ++usadas_;
  }
  Casa CasaDe(aTransicao* t) {
    NotarSimples(t);
    return {t, ProximoSeSimples(t)};
  }

  // Every pair is compared, a fixed count the compiler unrolls: the pairs in
  // use come first, and a pair not in use holds no transition.
  aTransicao* ObterEntrePoucas(std::size_t atomo) const {
    for (int k = 0; k < Poucas; ++k)
      if (atomos_[k] == atomo) return poucas_[k];
    return nullptr;
  }
  void ColocarEntrePoucas(std::size_t atomo, aTransicao* t);
  // `antiga` leaves its slot to `nova`: the table no longer holds it.
  static void Substituida(aTransicao* antiga, const aTransicao* nova) {
    if (antiga != nullptr && antiga != nova) antiga->listada_ = false;
  }
  void TornarDenso(std::size_t capacidade);
  void CrescerDenso(std::size_t minimo);

  // Null while the pairs hold the table; else capacidadeDensa_ slots, those
  // from count_ on all empty.
  std::unique_ptr<Casa[]> denso_;
  aTransicao* poucas_[Poucas] = {};
  uint16_t atomos_[Poucas] = {};
  int32_t count_ = 0;
  uint32_t capacidadeDensa_ = 0;
  uint16_t capacidade_;
  // One byte for the three, so that the state that holds the table has a
  // byte of its own in the table's last word.
  uint8_t usadas_ : 6 = 0;  // pairs in use
  uint8_t temSimples_ : 1 = false;
  uint8_t temForaDaLista_ : 1 = false;
};

// The sub-machine that owns a transition: through its state, or through the
// adaptive function of the elementary action whose pattern it is; nullptr
// when the chain breaks.
TAVO_API aSubMaquina* MaquinaDaTransicao(const aTransicao& t);

// An atom that a transition table can index.
inline bool AtomoValido(int32_t atomo) { return atomo >= 0 && atomo <= AtomoMaximo; }
// Raises a clear error for an atom that no transition table can index.
[[noreturn]] TAVO_API void ErroAtomoForaDaTabela(int32_t atomo);
inline void VerificarAtomo(int32_t atomo) {
  if (!AtomoValido(atomo)) [[unlikely]]
    ErroAtomoForaDaTabela(atomo);
}

}  // namespace tavo
