#include "environment/core/thread_depurador.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/excecoes.h"
#include "environment/core/carregador.h"
#include "environment/core/saida_construcao.h"

namespace tavo {

aThreadExecucao::aThreadExecucao(bool gerarCodigo, std::istream* entrada, ITabErros* tabErros,
                                 std::string arquivoEntrada, std::string executavel)
    : entrada_(entrada),
      tabErros_(tabErros),
      gerarCodigo_(gerarCodigo),
      arquivoEntrada_(std::move(arquivoEntrada)),
      executavel_(std::move(executavel)) {}

aThreadExecucao::~aThreadExecucao() { Juntar(); }

void aThreadExecucao::Iniciar(std::function<void()> aoTerminar) {
  aoTerminar_ = std::move(aoTerminar);
  thread_.Iniciar([this] { Execute(); });
}

void aThreadExecucao::Execute() {
  try {
    loader_.reset(new aLoader(nullptr));
    if (Carregar()) Rodar();
  } catch (...) {
    // Only the loader's construction gets here: nothing was run.
  }
  if (loader_ != nullptr) {
    loader_->LiberarHandles();
    loader_.reset();
  }
  try {
    if (aoTerminar_) aoTerminar_();
  } catch (...) {
    // The end handler's windows calls do not raise; nothing to report to.
  }
}

// The report handlers are installed before the load, so that what the link
// reports while the executable code is read becomes rows as well.
bool aThreadExecucao::Carregar() {
  try {
    loader_->SetErrorProc(::TErrorProc{&ErroC, this});
    loader_->SetWarningProc(::TWarningProc{&AvisoC, this});
    loader_->LoadExeCode(executavel_, Depuracao());
    return true;
  } catch (const EAbort& abortar) {
    if (!abortar.Message().empty()) {
      // A link failure (the semantic library, a missing machine): a message
      // about no position in the input.
      gerarCodigo_ = false;
      linha_ = colunaInicio_ = colunaFim_ = 0;
      msg_ = abortar.Message();
      MostrarErro("");
    } else if (erros_ == 0) {
      FalhaNaoRelatada(kErroInterno);
    }
  } catch (...) {
    FalhaNaoRelatada(kErroInterno);
  }
  return false;
}

void aThreadExecucao::Rodar() {
  try {
    nomeCompilador_ = loader_->GetNameExeCode();
    MostrarCompilador();
    loader_->SetCodeGeneration(gerarCodigo_);
    loader_->SetErrorProc(::TErrorProc{&ErroC, this});
    loader_->SetWarningProc(::TWarningProc{&AvisoC, this});
    loader_->SetLineProc(::TLineProc{&LinhaC, this});
    loader_->SetStepProc(ManipuladorPasso());
    loader_->RunExeCode(arquivoEntrada_, *entrada_);
  } catch (const EAbort&) {
    // The recogniser reported its error before it aborted: it is a row.
  } catch (...) {
    FalhaNaoRelatada(kErroInterno);
  }
}

void aThreadExecucao::FalhaNaoRelatada(const std::string& mensagem) {
  AdicionarErro(1, 1, 1, mensagem.c_str());
}

void aThreadExecucao::AdicionarErro(int32_t linha, int32_t colunaInicio, int32_t colunaFim, const char* msg) {
  gerarCodigo_ = false;
  linha_ = linha;
  colunaInicio_ = colunaInicio;
  colunaFim_ = colunaFim;
  msg_ = msg != nullptr ? msg : "";
  MostrarErro(ArquivoDasLinhas());
}

void aThreadExecucao::AdicionarAviso(int32_t linha, int32_t colunaInicio, int32_t colunaFim, const char* msg) {
  linha_ = linha;
  colunaInicio_ = colunaInicio;
  colunaFim_ = colunaFim;
  msg_ = msg != nullptr ? msg : "";
  MostrarAviso();
}

void aThreadExecucao::NovaLinha() { ContarLinha(); }

void aThreadExecucao::MostrarErro(const std::string& arquivo) {
  ++erros_;
  if (tabErros_ != nullptr) tabErros_->AdicionarErro(arquivo, linha_, colunaInicio_, colunaFim_, msg_);
  ContarErro();
}

void aThreadExecucao::MostrarAviso() {
  if (tabErros_ != nullptr) tabErros_->AdicionarErro(ArquivoDasLinhas(), linha_, colunaInicio_, colunaFim_, msg_);
  ContarAviso();
}

// The handlers are called by the library through C entry points: nothing
// may leave them by an exception.
void aThreadExecucao::ErroC(void* self, int32_t linha, int32_t colunaInicio, int32_t colunaFim, const char* msg) {
  try {
    static_cast<aThreadExecucao*>(self)->AdicionarErro(linha, colunaInicio, colunaFim, msg);
  } catch (...) {
  }
}

void aThreadExecucao::AvisoC(void* self, int32_t linha, int32_t colunaInicio, int32_t colunaFim, const char* msg) {
  try {
    static_cast<aThreadExecucao*>(self)->AdicionarAviso(linha, colunaInicio, colunaFim, msg);
  } catch (...) {
  }
}

void aThreadExecucao::LinhaC(void* self) {
  try {
    static_cast<aThreadExecucao*>(self)->NovaLinha();
  } catch (...) {
  }
}

aThreadDepurador::aThreadDepurador(bool gerarCodigo, std::istream* entrada, IStatus* status, ITabErros* tabErros,
                                   std::string arquivoEntrada, std::string executavel)
    : aThreadExecucao(gerarCodigo, entrada, tabErros, std::move(arquivoEntrada), std::move(executavel)),
      status_(status) {}

// The thread calls this class's overrides: it is joined before they go.
aThreadDepurador::~aThreadDepurador() { Juntar(); }

// The caption names the executable code; the action reads "Compilando..."
// during a run too.
void aThreadDepurador::MostrarCompilador() {
  status_->DefinirCompilador(NomeCompilador());
  status_->IniciarAcao(AcaoConstrucao::Compilando);
}

void aThreadDepurador::ContarErro() { status_->Contar(Contagem::Erro); }
void aThreadDepurador::ContarAviso() { status_->Contar(Contagem::Aviso); }
void aThreadDepurador::ContarLinha() { status_->Contar(Contagem::Linha); }

aThreadDepuradorPP::aThreadDepuradorPP(bool gerarCodigo, std::istream* entrada, IJanelaExecucao* janela,
                                       ITabErros* tabErros, std::string arquivoEntrada, std::string executavel)
    : aThreadExecucao(gerarCodigo, entrada, tabErros, std::move(arquivoEntrada), std::move(executavel)),
      janela_(janela) {
  janela_->DefinirThread(this);
}

aThreadDepuradorPP::~aThreadDepuradorPP() { Juntar(); }

void aThreadDepuradorPP::MostrarCompilador() { janela_->DefinirCompilador(NomeCompilador()); }

bool aThreadDepuradorPP::Suspensa() const {
  std::lock_guard<std::mutex> trava(mutex_);
  return aguardando_;
}

bool aThreadDepuradorPP::Retomar(uint8_t comando) {
  {
    std::lock_guard<std::mutex> trava(mutex_);
    if (!aguardando_) return false;
    comando_ = comando;
    aguardando_ = false;
  }
  retomada_.notify_one();
  return true;
}

uint8_t aThreadDepuradorPP::PassoDepuracao() {
  SituacaoPasso situacao = LerSituacao();
  {
    std::lock_guard<std::mutex> trava(mutex_);
    aguardando_ = true;
  }
  janela_->Aguardar(situacao);
  uint8_t comando;
  {
    std::unique_lock<std::mutex> trava(mutex_);
    retomada_.wait(trava, [this] { return !aguardando_; });
    comando = comando_;
  }
  janela_->Prosseguir();
  return comando;
}

SituacaoPasso aThreadDepuradorPP::LerSituacao() {
  aLoader& loader = *Loader();
  SituacaoPasso s;
  s.Linha = loader.GetLineNumber();
  s.Coluna = loader.GetColummNumber();
  s.Posicao = loader.GetPositionNumber();
  s.Tamanho = std::clamp(loader.GetInputBuffer(s.Buffer.data(), kTamanhoBlocoEntrada), 0, kTamanhoBlocoEntrada);
  s.EstadoEmpilhado = loader.GetStackedState();
  s.EstadoCorrente = loader.GetCurrentState();
  s.MaquinaCorrente = loader.GetCurrentMachine();
  s.DirecaoPilha = loader.GetStackDirection();
  return s;
}

// A failure inside the handler (a window call that raised) must not stop
// the run halfway: the run goes on without stops.
uint8_t aThreadDepuradorPP::PassoC(void* self) {
  try {
    return static_cast<aThreadDepuradorPP*>(self)->PassoDepuracao();
  } catch (...) {
    return kFinalizarExecucao;
  }
}

}  // namespace tavo
