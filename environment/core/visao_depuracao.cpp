/*
 * Turns the values of each stop into the execution window's texts. aBlocoEntrada keeps the block
 * and its scroll range and builds the 42-column view and the atom text. aVisaoDepuracao stores a
 * stop's values through its Definir setters, and Atualizar then turns them into label texts,
 * keeping the previous atom and state and pushing or popping the sub-machine stack. DefinirPosicao
 * must come before DefinirBuffer, because the block puts the scroll bar at the stored position.
 */
#include "environment/core/visao_depuracao.h"

#include <algorithm>
#include <cstring>

namespace tavo {

namespace {

// The range the window's scroll bar has before the first stop.
constexpr int32_t kMaximoInicial = 1024;

const char kDigitos[] = "0123456789ABCDEF";

}  // namespace

// Space (32) is left out, so the character line shows it the same way as any non-printable byte.
bool EhImprimivel(uint8_t byte) { return byte >= 33 && byte <= 126; }

int32_t InicioJanela(int32_t posicao, int32_t maximo) {
  // Example with maximo 100: posicao 1 gives 1, posicao 30 gives 30, and posicao 80 gives 58
  // because 80 + 42 passes 100. With maximo 42 or less, the view always starts at 1.
  if (posicao <= 1 || maximo <= kLarguraVisaoBuffer) return 1;
  if (posicao + kLarguraVisaoBuffer > maximo) return maximo - kLarguraVisaoBuffer;
  return posicao;
}

void aBlocoEntrada::Definir(const uint8_t* dados, int32_t contagem) {
  int32_t n = std::clamp(contagem, 0, kTamanhoBlocoEntrada);
  if (dados == nullptr) n = 0;
  bytes_.fill(0);
  if (n > 0) std::memcpy(bytes_.data(), dados, static_cast<std::size_t>(n));
  // A short block keeps one spare position past its bytes: 10 bytes give the range 1 to 11, while
  // 4095 or 4096 bytes give 1 to 4096. The spare position reads the zeroed byte.
  maximo_ = n < kTamanhoBlocoEntrada ? n + 1 : kTamanhoBlocoEntrada;
}

void aBlocoEntrada::DefinirMaximo(int32_t maximo) { maximo_ = std::clamp(maximo, 1, kTamanhoBlocoEntrada); }

int32_t aBlocoEntrada::Limitar(int32_t posicao) const { return std::clamp(posicao, 1, maximo_); }

LinhasBuffer aBlocoEntrada::Visao(int32_t posicao) const {
  LinhasBuffer linhas;
  int32_t inicio = InicioJanela(Limitar(posicao), maximo_);
  int32_t n = std::min(kLarguraVisaoBuffer, maximo_);
  // Positions count from 1, hence bytes_[i - 1]. The last column stays within maximo_ because
  // InicioJanela starts at 1 when maximo is 42 or less, and otherwise at most at maximo - 42.
  for (int32_t i = inicio; i < inicio + n; ++i) {
    uint8_t byte = bytes_[i - 1];
    linhas.Asc += EhImprimivel(byte) ? static_cast<char>(byte) : ' ';
    // High nibble on the first hex line and low nibble on the second, so byte 0x4A reads 4 above
    // A, under its character.
    linhas.Hex1 += kDigitos[byte >> 4];
    linhas.Hex2 += kDigitos[byte & 0x0F];
  }
  return linhas;
}

std::string aBlocoEntrada::TextoAtomo(int32_t posicao) const {
  if (!Contem(posicao)) return "N/D";
  uint8_t byte = Byte(posicao);
  // Example: byte 65 gives A between apostrophes, and byte 10 gives 0x0A.
  if (EhImprimivel(byte)) return std::string{'\'', static_cast<char>(byte), '\''};
  return std::string{'0', 'x', kDigitos[byte >> 4], kDigitos[byte & 0x0F]};
}

aVisaoDepuracao::aVisaoDepuracao()
    : textoLinha_("000.000"),
      textoColuna_("000.000"),
      textoPosicao_("00.000"),
      textoTotal_("000.000"),
      atomoCorrente_("N/D"),
      ultimoAtomo_("N/D"),
      textoEstadoCorrente_("Não Disponível"),
      ultimoEstado_("Não Disponível") {
  // Before any stop the scroll range is 1 to 1024, not the 1 that an empty block would give.
  bloco_.DefinirMaximo(kMaximoInicial);
}

void aVisaoDepuracao::DefinirBuffer(const uint8_t* buffer, int32_t contagem) {
  bloco_.Definir(buffer, contagem);
  // The bar goes to the stop's position, brought into the new range. The total shows the range's
  // maximum, not the delivered count.
  posicaoBarra_ = bloco_.Limitar(posicao_);
  total_ = bloco_.Maximo();
}

void aVisaoDepuracao::DefinirSituacao(const SituacaoPasso& s) {
  DefinirLinha(s.Linha);
  DefinirColuna(s.Coluna);
  DefinirPosicao(s.Posicao);
  DefinirBuffer(s.Buffer.data(), s.Tamanho);
  DefinirEstadoEmpilhado(s.EstadoEmpilhado);
  DefinirEstadoCorrente(s.EstadoCorrente);
  DefinirMaquinaCorrente(s.MaquinaCorrente);
  DefinirDirecaoPilha(s.DirecaoPilha);
}

void aVisaoDepuracao::Atualizar() {
  textoLinha_ = std::to_string(linha_);
  textoColuna_ = std::to_string(coluna_);
  textoPosicao_ = std::to_string(posicao_);
  textoTotal_ = std::to_string(total_);
  // Current moves into last before the new atom is computed, so after the second stop UltimoAtomo
  // shows the first stop's atom. The atom comes from the stop's position, not from the scroll bar.
  ultimoAtomo_ = atomoCorrente_;
  atomoCorrente_ = bloco_.TextoAtomo(posicao_);
  ultimoEstado_ = textoEstadoCorrente_;
  textoEstadoCorrente_ = maquinaCorrente_ + "." + estadoCorrente_;
  AtualizarPilha();
  // Taken after AtualizarPilha, so a push at the next stop names the machine that was current at
  // this one.
  subMaquinaCorrente_ = maquinaCorrente_;
}

// 0: the current sub-machine has just started, called from the one shown
// before; 1: another sub-machine ran in between; 2: the same one goes on.
void aVisaoDepuracao::AtualizarPilha() {
  if (direcaoPilha_ == 0) {
    // The top sits at index 0. A pop on an empty stack is skipped, and direction 2 or any other
    // value leaves the stack unchanged.
    pilha_.insert(pilha_.begin(), subMaquinaCorrente_ + "." + estadoEmpilhado_);
  } else if (direcaoPilha_ == 1 && !pilha_.empty()) {
    pilha_.erase(pilha_.begin());
  }
}

void aVisaoDepuracao::Finalizar() {
  ultimoEstado_ = textoEstadoCorrente_;
  textoEstadoCorrente_ = "Compilação Finalizada";
  subMaquinaCorrente_ = "Compilação Finalizada";
}

}  // namespace tavo
