// What the execution window of a step run shows, computed without widgets.
// At each stop the window receives the eight values the recogniser library
// reports (line, column, position in the current input block, the block
// itself, the stacked, current and machine names, the stack direction) and
// refreshes: a 42-column view of the block around the scroll bar's position
// (a character line, and each byte's two hexadecimal digits written
// vertically in two lines below it), the atom at the position and the one
// shown before it, the current and the previous state, and the stack of
// called sub-machines, pushed and popped by the stack direction.
//
// Nothing a library reports is trusted: the delivered byte count is clamped
// to the block, the scroll position into the scroll range, and a position
// outside the range shows "N/D" instead of reading outside the block.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

inline constexpr int32_t kTamanhoBlocoEntrada = 4096;
inline constexpr int32_t kLarguraVisaoBuffer = 42;

// The eight values of one stop of a step run, as the library reported them.
struct SituacaoPasso {
  int32_t Linha = 0;
  int32_t Coluna = 0;
  int32_t Posicao = 0;  // in the block, from 1
  std::array<uint8_t, kTamanhoBlocoEntrada> Buffer{};
  int32_t Tamanho = 0;  // bytes the library delivered into Buffer
  std::string EstadoEmpilhado;
  std::string EstadoCorrente;
  std::string MaquinaCorrente;
  uint8_t DirecaoPilha = 0;
};

// The three lines of the buffer view, one column per byte.
struct LinhasBuffer {
  std::string Asc;
  std::string Hex1;
  std::string Hex2;
  bool operator==(const LinhasBuffer&) const = default;
};

// A byte the character line shows as itself (33 to 126).
bool EhImprimivel(uint8_t byte);

// The first position (from 1) of the view for the scroll bar at `posicao`
// in the range 1 to `maximo`.
int32_t InicioJanela(int32_t posicao, int32_t maximo);

// The input block as the window keeps it: 4096 bytes and one spare zero,
// and the scroll range 1 to Maximo() that the delivered count gives.
class aBlocoEntrada {
 public:
  // Copies the first `contagem` bytes of `dados` (clamped to 0 ... 4096)
  // and zeroes the rest; the range becomes 1 to contagem + 1 below a full
  // block, else 1 to 4096.
  void Definir(const uint8_t* dados, int32_t contagem);
  int32_t Maximo() const { return maximo_; }
  // Sets the maximum alone, for the range the window has before any stop.
  void DefinirMaximo(int32_t maximo);
  bool Contem(int32_t posicao) const { return posicao >= 1 && posicao <= maximo_; }
  // `posicao` brought into the range.
  int32_t Limitar(int32_t posicao) const;
  // The byte at `posicao` (from 1); 0 outside the range.
  uint8_t Byte(int32_t posicao) const { return Contem(posicao) ? bytes_[posicao - 1] : 0; }
  // The view of the scroll bar at `posicao`: min(42, Maximo()) columns.
  LinhasBuffer Visao(int32_t posicao) const;
  // The atom at `posicao` as the window shows it: 'A' between apostrophes
  // when printable, else 0x followed by two upper-case digits; "N/D" outside
  // the range.
  std::string TextoAtomo(int32_t posicao) const;

 private:
  std::array<uint8_t, kTamanhoBlocoEntrada + 1> bytes_{};
  int32_t maximo_ = 1;
};

// Everything the execution window shows but its buttons, from its opening
// texts through each stop to the run's end.
class aVisaoDepuracao {
 public:
  aVisaoDepuracao();

  // The values of one stop, stored for the next refresh. The block sets the
  // scroll range and puts the scroll bar at the stored position (so
  // DefinirPosicao comes first).
  void DefinirLinha(int32_t linha) { linha_ = linha; }
  void DefinirColuna(int32_t coluna) { coluna_ = coluna; }
  void DefinirPosicao(int32_t posicao) { posicao_ = posicao; }
  void DefinirBuffer(const uint8_t* buffer, int32_t contagem);
  void DefinirEstadoEmpilhado(const std::string& nome) { estadoEmpilhado_ = nome; }
  void DefinirEstadoCorrente(const std::string& nome) { estadoCorrente_ = nome; }
  void DefinirMaquinaCorrente(const std::string& nome) { maquinaCorrente_ = nome; }
  void DefinirDirecaoPilha(uint8_t direcao) { direcaoPilha_ = direcao; }
  // All eight, in the order the step-run thread hands them over.
  void DefinirSituacao(const SituacaoPasso& situacao);

  // The user moved the scroll bar (brought into the range).
  void DefinirPosicaoBarra(int32_t posicao) { posicaoBarra_ = bloco_.Limitar(posicao); }

  // The refresh at a stop: numbers, atoms, states, the stack.
  void Atualizar();
  // The run's end: the previous state takes the current one, and the
  // current state and sub-machine read "Compilação Finalizada".
  void Finalizar();

  int32_t MaximoBarra() const { return bloco_.Maximo(); }
  int32_t PosicaoBarra() const { return posicaoBarra_; }
  LinhasBuffer Linhas() const { return bloco_.Visao(posicaoBarra_); }

  // The labels' texts.
  const std::string& TextoLinha() const { return textoLinha_; }
  const std::string& TextoColuna() const { return textoColuna_; }
  const std::string& TextoPosicao() const { return textoPosicao_; }
  const std::string& TextoTotal() const { return textoTotal_; }
  const std::string& AtomoCorrente() const { return atomoCorrente_; }
  const std::string& UltimoAtomo() const { return ultimoAtomo_; }
  const std::string& EstadoCorrente() const { return textoEstadoCorrente_; }
  const std::string& UltimoEstado() const { return ultimoEstado_; }
  const std::string& SubMaquinaCorrente() const { return subMaquinaCorrente_; }
  // The stack of called sub-machines, the top first.
  const std::vector<std::string>& Pilha() const { return pilha_; }

 private:
  void AtualizarPilha();

  aBlocoEntrada bloco_;
  int32_t posicaoBarra_ = 1;
  int32_t total_ = 0;
  int32_t linha_ = 0;
  int32_t coluna_ = 0;
  int32_t posicao_ = 0;
  std::string estadoEmpilhado_;
  std::string estadoCorrente_;
  std::string maquinaCorrente_;
  uint8_t direcaoPilha_ = 0;

  std::string textoLinha_;
  std::string textoColuna_;
  std::string textoPosicao_;
  std::string textoTotal_;
  std::string atomoCorrente_;
  std::string ultimoAtomo_;
  std::string textoEstadoCorrente_;
  std::string ultimoEstado_;
  std::string subMaquinaCorrente_;
  std::vector<std::string> pilha_;
};

}  // namespace tavo
