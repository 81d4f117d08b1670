// Object code and executable code. An object-code file holds three component
// streams: a module machine's exports, its imports and the machine itself.
// Loading one reads the first two at once (so that every module's exported
// names are known) and keeps the rest of the file's bytes; the link reads the
// machine bodies of all the modules loaded since the last link. Only regular
// files are read, each within its size and a bound, and only once its first
// bytes hold a stream's signature. An executable-code file is one stream
// whose root is the whole compiler. Files are replaced whole.
#include "engine/codigo_objeto.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "engine/abertura_leitura.h"
#include "engine/acao_adaptativa.h"
#include "engine/arquivo_atomico.h"
#include "engine/erro_sistema.h"
#include "engine/erros.h"
#include "engine/fluxo_componentes.h"
#include "engine/transicao.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

// The largest code file read. A code file takes some five bytes for each
// byte of its modules' text, so even a recogniser of tens of MiB of grammar
// stays far below; and a machine in memory takes several times its stream,
// besides the copies loading keeps, so a larger file could not be loaded on
// the machines this runs on anyway. A file past it is refused from its size.
constexpr std::size_t kMaiorCodigo = std::size_t{1} << 30;  // 1 GiB

// The bytes of a regular file, read within the size it has when opened. A
// device, a FIFO or a folder is refused before anything is read (opening
// does not wait for a FIFO's writer). A file without a stream's signature is
// read no further than its first bytes, on which the stream's reader then
// fails as it would have on the whole.
std::string LerArquivoRegular(const std::string& nome) {
  AberturaLeitura abertura = AbrirParaLeitura(nome);
  if (abertura.NaoComum()) throw EInOutError(erArquivoNaoComum(nome));
  if (!abertura.arquivo) throw EInOutError(erAbrirArquivo(nome, MotivoErro(abertura.erro)));
  std::string bytes;
  const int erro = LerAberto(abertura, bytes, kMaiorCodigo, kAssinaturaFluxo);
  if (erro == EFBIG || erro == ENOMEM) throw EInOutError(erLerArquivo(nome, MotivoErro(erro)));
  if (erro != 0) throw EInOutError(erLeituraCodigo);
  return bytes;
}

// The bytes from the current position to the end.
std::string LerResto(std::istream& arquivo) {
  std::string bytes((std::istreambuf_iterator<char>(arquivo)), std::istreambuf_iterator<char>());
  if (arquivo.bad()) throw EInOutError(erLeituraCodigo);
  return bytes;
}

bool Dentro(const TComponent* c, const TComponent* ancestral) {
  for (; c != nullptr; c = c->Owner())
    if (c == ancestral) return true;
  return false;
}

}  // namespace

void aCompilador::SalvarCodigoObjeto(const std::string& NomeArquivo) {
  if (MaquinaGerada == nullptr) throw Exception(erSemMaquinaGerada(NomeArquivo));
  TWriter w;
  w.WriteRootComponent(MaquinaGerada->Exports());
  w.WriteRootComponent(MaquinaGerada->Imports());
  w.WriteRootComponent(*MaquinaGerada);
  GravarArquivoAtomico(NomeArquivo, w.Bytes());
}

void aCompilador::CarregarCodigoObjeto(const std::string& NomeArquivo, bool Inicial) {
  std::error_code ec;
  if (!fs::is_regular_file(NomeArquivo, ec))
    ReportarErro(CallBackProcs.get(), 1, 1, 1, erArquivoObjetoAusente(NomeArquivo));
  std::string bytes = LerArquivoRegular(NomeArquivo);
  Possuido<aSubMaquina> maquina(new aSubMaquina(this));
  maquina->MarcarModulo();
  TReader r(bytes);
  r.ReadRootComponent(maquina->Exports());
  r.ReadRootComponent(maquina->Imports());
  auto corpo = std::make_unique<std::istringstream>(bytes.substr(r.Position()), std::ios::binary);
  IncorporarAtomos(maquina->Exports().ImagemAtomos);
  MaquinasPendentes.push_back({std::move(corpo), maquina.get()});
  aSubMaquina* m = maquina.release();
  if (Inicial) MaquinaInicial = m;
}

void aCompilador::CarregarMaquinasPendentes() {
  std::vector<MaquinaPendente> pendentes;
  pendentes.swap(MaquinasPendentes);
  std::size_t i = 0;
  try {
    for (; i < pendentes.size(); ++i) {
      MaquinaPendente& p = pendentes[i];
      std::string bytes = LerResto(*p.Arquivo);
      p.Arquivo.reset();
      TReader r(bytes);
      r.ReadRootComponent(*p.Maquina);
      AdicionarMaquina(p.Maquina);
    }
  } catch (...) {
    // The machine that failed and those not read yet go, with whatever of
    // them was registered for the link.
    for (; i < pendentes.size(); ++i) DescartarMaquina(pendentes[i].Maquina);
    throw;
  }
}

void aCompilador::DescartarMaquina(aSubMaquina* M) {
  auto dentro = [M](const TComponent* c) { return Dentro(c, M); };
  if (TransicoesLigar) std::erase_if(*TransicoesLigar, dentro);
  if (AcoesCompostas) std::erase_if(*AcoesCompostas, dentro);
  if (MaquinaInicial == M) MaquinaInicial = nullptr;
  delete M;
}

void SalvarCodigoExecutavel(aCompilador& compilador, const std::string& nome) {
  TWriter w;
  w.WriteRootComponent(compilador);
  GravarArquivoAtomico(nome, w.Bytes());
}

void CarregarCodigoExecutavel(aCompilador& compilador, const std::string& nome) {
  std::string bytes = LerArquivoRegular(nome);
  BuscaGlobalInstalada busca([&compilador](std::string_view n) { return compilador.FindComponent(n); });
  TReader r(bytes);
  r.ReadRootComponent(compilador);
}

}  // namespace tavo
