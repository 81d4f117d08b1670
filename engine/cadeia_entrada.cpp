// Reading the input. The block holds the bytes of the source read so far;
// atual_ points at the current character in it. Consuming a character appends
// it to the image (unless the skip flag says otherwise), moves atual_ on,
// reads the next block when atual_ leaves the last valid byte, and puts the
// end marker after the last byte of the source when nothing more arrives.
// The plain read (in the header) stops at limite_, where this file's
// LerNoLimite takes over.
#include "engine/cadeia_entrada.h"

#include <algorithm>
#include <cstring>

#include "engine/callback.h"
#include "engine/erros.h"

namespace tavo {

aCadeiaEntrada::aCadeiaEntrada(TComponent* AOwner) : aSubMaquina(AOwner) {
  SetName("CadeiaEntrada");
  aSubMaquinaExports& exports = Exports();
  exports.MaquinaOwner = "CadeiaEntrada";
  exports.ImagemAtomos.assign(1, "emptyTK");
  for (int c = 1; c <= 255; ++c) exports.ImagemAtomos.emplace_back(1, static_cast<char>(c));
}

aCadeiaEntrada::~aCadeiaEntrada() { EsquecerObjeto(this); }

std::string aCadeiaEntrada::ClassName() const { return "aCadeiaEntrada"; }

void aCadeiaEntrada::AbrirEntrada(const std::string& NomeArquivo, std::istream& Fonte) {
  GuardarImagem(atual_);
  ArquivoFonte = NomeArquivo;
  ignorar_ = false;
  passosSemAvanco_ = 0;
  Linha = 1;
  Coluna = 0;
  fonte_ = &Fonte;
  std::vector<int32_t>().swap(pilha_);
  celulas_ = 0;
  topo_ = -1;
  atual_ = area_;
  FimEntrada = false;
  tamanho_ = 0;
  total_ = 0;
  Fonte.clear();
  if (!Fonte.seekg(0, std::ios::beg)) Fonte.clear();  // a stream that cannot seek is read from where it is
  LerBloco();
  if (tamanho_ == 0) {
    Bloco()[0] = AtomoFim;
    FimEntrada = true;
  } else {
    Coluna = 1;
  }
  ++atual_;
  guardadaAte_ = atual_;
  atomo_ = *atual_;
  AjustarLimite();
}

// Reads up to one block into the buffer; tamanho_ becomes the count read.
void aCadeiaEntrada::LerBloco() {
  tamanho_ = 0;
  if (fonte_ == nullptr) return;
  fonte_->read(reinterpret_cast<char*>(Bloco()), TamanhoBloco);
  if (fonte_->bad()) throw EInOutError(erLeituraEntrada(ArquivoFonte));
  tamanho_ = static_cast<int32_t>(fonte_->gcount());
  total_ += tamanho_;
}

bool aCadeiaEntrada::LerNoLimite(ContextoThread& ctx) {
  unsigned char consumido = *atual_;
  if (ignorar_) IgnorarConsumido();
  if (FimEntrada) {
    EsvaziarImagem();
    atual_ = Bloco() + tamanho_ - 1;
    ++passosSemAvanco_;
  } else {
    passosSemAvanco_ = 0;
    if (atual_ == Bloco() + tamanho_ - 1)
      ProximoBloco();
    else
      Coluna = Seguinte(Coluna);
  }
  ++atual_;
  AjustarLimite();
  unsigned char atual = *atual_;
  atomo_ = atual;
  if (atual <= CR && (atual == CR || (atual == LF && consumido != CR))) NovaLinha(ctx);
  return !FimEntrada;
}

// The current character is the last valid byte: the next block follows, or
// the end marker after the last byte of the source.
void aCadeiaEntrada::ProximoBloco() {
  GuardarImagem(atual_ + 1);
  int32_t anterior = tamanho_;
  LerBloco();
  if (tamanho_ > 0) {
    atual_ = area_;
    guardadaAte_ = Bloco();
    Coluna = Seguinte(Coluna);
    return;
  }
  tamanho_ = anterior < TamanhoBloco ? anterior : 0;
  atual_ = Bloco() + tamanho_ - 1;
  guardadaAte_ = Bloco() + tamanho_;
  Bloco()[tamanho_] = AtomoFim;
  FimEntrada = true;
}

void aCadeiaEntrada::NovaLinha(ContextoThread& ctx) {
  aCallBackProcs* cb = ctx.CallBackProcsAtual;
  if (cb != nullptr && cb->NovaLinha) cb->NovaLinha();
  Linha = Seguinte(Linha);
  Coluna = 0;
}

bool aCadeiaEntrada::Executar() { return Ler(Contexto()); }
bool aCadeiaEntrada::AvancarAtomo() { return Ler(Contexto()); }

void aCadeiaEntrada::EmpilharNovaCelula(int32_t Atomo) {
  pilha_.push_back(atomo_);
  celulas_ = static_cast<int32_t>(pilha_.size());
  topo_ = celulas_ - 1;
  atomo_ = Atomo;
}

void aCadeiaEntrada::GuardarImagem(const unsigned char* fim) {
  const unsigned char* desde = guardadaAte_;
  if (imagemDesde_ != nullptr) {
    Imagem.clear();
    desde = imagemDesde_;
  }
  if (fim > desde) Imagem.append(reinterpret_cast<const char*>(desde), static_cast<std::size_t>(fim - desde));
  imagemDesde_ = nullptr;
  guardadaAte_ = fim;
}

void aCadeiaEntrada::IgnorarConsumido() {
  ignorar_ = false;
  GuardarImagem(atual_);
  guardadaAte_ = atual_ + 1;
}

std::string aCadeiaEntrada::ObterImagem() {
  GuardarImagem(atual_);
  return Imagem;
}

// The image starts in Imagem: the rest follows it there.
const std::string& aCadeiaEntrada::CopiarImagem() {
  GuardarImagem(atual_);
  copiaImagem_ = Imagem;
  return copiaImagem_;
}

int32_t aCadeiaEntrada::CopiarBufferEntrada(void* Buffer, int32_t Tamanho) const {
  int32_t n = std::max(0, std::min(Tamanho, tamanho_));
  if (n > 0) std::memcpy(Buffer, Bloco(), static_cast<std::size_t>(n));
  return n;
}

std::string aCadeiaEntradaDebug::ClassName() const { return "aCadeiaEntradaDebug"; }
bool aCadeiaEntradaDebug::Executar() { return aCadeiaEntrada::Executar(); }

}  // namespace tavo
