// The input string: the lowest sub-machine of every recogniser. It reads its
// source in blocks of 4096 bytes, offers the current character as the current
// atom, keeps a stack of atoms that transitions push on top of the characters,
// collects the characters consumed into the atom image, and counts lines and
// columns. A line is counted at a CR and at an LF that does not follow a CR,
// so CR LF, LF and CR texts all number their lines. Once the source is
// exhausted the current character is the end marker 255, for ever.
#pragma once

#include <algorithm>
#include <cstdint>
#include <istream>
#include <limits>
#include <string>
#include <vector>

#include "engine/contexto.h"
#include "engine/submaquina.h"

namespace tavo {

class TAVO_API aCadeiaEntrada : public aSubMaquina {
 public:
  static constexpr int32_t TamanhoBloco = 4096;
  static constexpr int32_t AtomoFim = 255;

  // Named "CadeiaEntrada", not opened: no line, no source; the exports image
  // names every character code.
  explicit aCadeiaEntrada(TComponent* AOwner);
  ~aCadeiaEntrada() override;
  std::string ClassName() const override;

  // Prepares a run over `Fonte` (read from its start; not owned).
  void AbrirEntrada(const std::string& NomeArquivo, std::istream& Fonte);

  // The top pushed atom, else the current character's code.
  int32_t AtomoCorrente() const { return atomo_; }
  // Pushes onto the reused cells; a cell is made only when all are in use.
  // A cell keeps the atom its push covered: the current one once it drops.
  TAVO_EM_LINHA void EmpilharAtomo(int32_t Atomo) {
    int32_t topo = topo_ + 1;
    if (topo < celulas_) {
      pilha_[static_cast<std::size_t>(topo)] = atomo_;
      topo_ = topo;
      atomo_ = Atomo;
    } else {
      EmpilharNovaCelula(Atomo);
    }
  }
  // Transitions taken in a row without consuming a character (empty
  // transitions, calls, pushed atoms and the end marker consumed). A run past
  // the limit keeps taking transitions on the end marker, or on empty
  // transitions, and would never stop.
  void ContarPassoSemAvanco() { ++passosSemAvanco_; }
  bool SemAvancoDemais() const { return passosSemAvanco_ > LimitePassosSemAvanco; }
  static constexpr int32_t LimitePassosSemAvanco = 1 << 20;
  // Adaptive work counts too, heavier than a step: an adaptive action and
  // each elementary action it runs count PesoAcaoAdaptativa steps, so that a
  // loop of empty transitions whose actions grow the automaton ends while it
  // is still small. True when the work done without consuming is too much.
  static constexpr int32_t PesoAcaoAdaptativa = 128;
  bool ContarAcoesSemAvanco(int32_t acoes) {
    int64_t passos = passosSemAvanco_ + int64_t{acoes} * PesoAcaoAdaptativa;
    passosSemAvanco_ = static_cast<int32_t>(std::min<int64_t>(passos, LimitePassosSemAvanco + int64_t{1}));
    return SemAvancoDemais();
  }

  // Both consume the current atom (drop the top pushed atom, else read the
  // next character); true while the source is not exhausted.
  bool Executar() override;
  bool AvancarAtomo() override;
  // The same read for a caller that holds the thread's context. One test
  // tells the usual character from the rest: the last of the block, the
  // end marker and a character to skip all stand at limite_.
  TAVO_EM_LINHA bool Ler(ContextoThread& ctx) {
    ctx.PrimeiraLeitura = false;
    if (topo_ >= 0) {
      atomo_ = pilha_[static_cast<std::size_t>(topo_)];
      --topo_;
      ++passosSemAvanco_;
      return !FimEntrada;
    }
    const unsigned char* consumido = atual_;
    if (consumido == limite_) return LerNoLimite(ctx);
    passosSemAvanco_ = 0;
    Coluna = Seguinte(Coluna);
    atual_ = consumido + 1;
    unsigned char proximo = consumido[1];
    atomo_ = proximo;
    if (proximo <= CR) ContarLinha(ctx, consumido);
    return true;
  }

  // Characters consumed in one go by a reader that needs nothing per
  // character but its code. The run starts at the current character; the
  // reader consumes the character at `atual` only while `atual` is before
  // `ultimo` (the block's last byte, which the next block follows) and the
  // byte after it may follow in the run (SegueNaCorrida), then hands back how far
  // it got. Empty (atual == ultimo) while an atom is pushed, a character
  // is to be skipped or the source is exhausted.
  struct Corrida {
    const unsigned char* atual;
    const unsigned char* ultimo;
  };
  Corrida AbrirCorrida() const { return {atual_, topo_ < 0 ? limite_ : atual_}; }
  // An atom is pushed: a run would be empty.
  bool AtomoEmpilhado() const { return topo_ >= 0; }
  // A character that may become current within a run: no line is counted
  // when it does, and it is not the empty atom (code 0, never consumed).
  TAVO_EM_LINHA static bool SegueNaCorrida(unsigned char c) { return c > CR || (c != CR && c != LF && c != 0); }
  // The characters before `ate` consumed, as that many reads would leave
  // them; `esvaziadaEm`, when not null, is the position after the last
  // character at which the image was emptied.
  void FecharCorrida(ContextoThread& ctx, const unsigned char* ate, const unsigned char* esvaziadaEm) {
    auto lidos = static_cast<int32_t>(ate - atual_);
    if (lidos <= 0) return;
    ctx.PrimeiraLeitura = false;
    atual_ = ate;
    atomo_ = *ate;
    passosSemAvanco_ = 0;
    int32_t coluna;
    Coluna = __builtin_add_overflow(Coluna, lidos, &coluna) ? std::numeric_limits<int32_t>::max() : coluna;
    if (esvaziadaEm != nullptr) imagemDesde_ = esvaziadaEm;
  }

  // The image is the characters consumed since it was last emptied: those of
  // the current block from imagemDesde_ on; or, once some were appended to
  // Imagem (when the image is read, the block is replaced, or a character is
  // skipped; imagemDesde_ is then null), Imagem and those from guardadaAte_
  // on. Read it through ObterImagem.
  std::string ObterImagem() override;
  void LimparImagem() override { EsvaziarImagem(); }
  void EsvaziarImagem() {
    if (!Imagem.empty()) Imagem.clear();
    imagemDesde_ = atual_;
  }
  // The same when `esvaziar` holds, with one conditional move: Imagem, no
  // longer part of the image, is emptied when next appended to.
  void EsvaziarImagemSe(bool esvaziar) { imagemDesde_ = esvaziar ? atual_ : imagemDesde_; }
  // The image copied into a buffer of the input that keeps its capacity:
  // what a semantic routine receives, stable while it changes the image.
  // An image still all in the block is copied here; a single character
  // without a call.
  TAVO_EM_LINHA const std::string& CopiaImagem() {
    if (imagemDesde_ == nullptr) return CopiarImagem();
    std::ptrdiff_t pendentes = atual_ - imagemDesde_;
    copiaImagem_.clear();
    if (pendentes == 1)
      copiaImagem_.push_back(static_cast<char>(*imagemDesde_));
    else if (pendentes > 1)
      copiaImagem_.append(reinterpret_cast<const char*>(imagemDesde_), static_cast<std::size_t>(pendentes));
    return copiaImagem_;
  }
  // The next character consumed is not appended to the image.
  void IgnorarProximoCaractere() {
    ignorar_ = true;
    limite_ = atual_;
  }

  // Index of the current character in the block, plus 1.
  int32_t PosicaoEntrada() const { return static_cast<int32_t>(atual_ - area_); }
  // Copies the first min(Tamanho, block size) bytes of the block.
  int32_t CopiarBufferEntrada(void* Buffer, int32_t Tamanho) const;

  // Both stop at the largest int32_t: a longer line or text keeps reporting
  // that position, never a negative one.
  int32_t Linha = 0;
  int32_t Coluna = 0;
  bool FimEntrada = false;

 private:
  static constexpr unsigned char CR = 13;
  static constexpr unsigned char LF = 10;

  // The counter after one more, saturated.
  static int32_t Seguinte(int32_t n) { return n + (n != std::numeric_limits<int32_t>::max()); }

  // The read of the character at limite_, and of any character once the
  // source is exhausted.
  bool LerNoLimite(ContextoThread& ctx);
  // The line count after the character `consumido` was consumed.
  void ContarLinha(ContextoThread& ctx, const unsigned char* consumido) {
    unsigned char atual = consumido[1];
    if (atual == CR || (atual == LF && *consumido != CR)) NovaLinha(ctx);
  }
  // The last valid byte of the block, or the current character while it
  // needs more than a plain read.
  void AjustarLimite() { limite_ = ignorar_ || FimEntrada ? atual_ : Bloco() + tamanho_ - 1; }
  // The copy when part of the image is in Imagem.
  const std::string& CopiarImagem();
  void LerBloco();
  // Appends the pending characters before `fim` to Imagem, emptied first
  // when the image does not start there; the image then starts in Imagem.
  void GuardarImagem(const unsigned char* fim);
  // The character consumed is left out of the image.
  void IgnorarConsumido();
  void ProximoBloco();
  void NovaLinha(ContextoThread& ctx);
  void EmpilharNovaCelula(int32_t Atomo);

  // Cells made on demand, reused until reopened. While atoms are pushed the
  // current character stays where it is: the bottom cell keeps its code.
  std::vector<int32_t> pilha_;
  int32_t celulas_ = 0;  // pilha_'s size
  int32_t topo_ = -1;
  std::istream* fonte_ = nullptr;
  // One byte before the block so that an input never opened (position -1)
  // reads the end marker, and one after it for the marker at the end.
  unsigned char area_[TamanhoBloco + 2] = {AtomoFim};
  unsigned char* Bloco() { return area_ + 1; }
  const unsigned char* Bloco() const { return area_ + 1; }
  int32_t tamanho_ = 0;
  int64_t total_ = 0;
  const unsigned char* atual_ = area_;  // the current character
  const unsigned char* limite_ = area_;
  const unsigned char* imagemDesde_ = area_;  // the image's first character, or null
  const unsigned char* guardadaAte_ = area_;  // with imagemDesde_ null: the first not yet in Imagem
  int32_t atomo_ = AtomoFim;  // the top pushed atom, else *atual_: set wherever either changes
  bool ignorar_ = false;
  int32_t passosSemAvanco_ = 0;
  std::string copiaImagem_;
};

// The input of a step-by-step run; it reads exactly as the plain one.
class TAVO_API aCadeiaEntradaDebug : public aCadeiaEntrada {
 public:
  using aCadeiaEntrada::aCadeiaEntrada;
  std::string ClassName() const override;
  bool Executar() override;
};

}  // namespace tavo
