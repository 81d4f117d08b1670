#include "environment/core/depurador.h"

#include <filesystem>

#include "engine/excecoes.h"
#include "environment/core/janela_execucao.h"
#include "environment/core/leitura_sem_espera.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/saida_construcao.h"
#include "environment/core/thread_depurador.h"

namespace tavo {

aDepurador::aDepurador(TComponent* owner) : TComponent(owner) {}

aDepurador::aDepurador(TComponent* owner, ITabErros* tabErros) : TComponent(owner), FTabErros(tabErros) {}

aDepurador::~aDepurador() {
  if (FThread != nullptr) FThread->Aguardar();
}

std::string aDepurador::ClassName() const { return "aDepurador"; }

std::string aDepurador::ArquivoEntrada() const { return FOpcoes != nullptr ? FOpcoes->ArquivoEntrada : std::string(); }

bool aDepurador::FaltaEntrada(const std::string& arquivoEntrada, const std::string& executavel) {
  std::error_code erro;
  if (!arquivoEntrada.empty() && std::filesystem::exists(arquivoEntrada, erro) &&
      !std::filesystem::is_directory(arquivoEntrada, erro))
    return false;
  if (FTabErros != nullptr)
    FTabErros->AdicionarErro("", 0, 0, 0,
                             "O arquivo de entrada \"" + arquivoEntrada + "\" para execução do compilador em \"" +
                                 executavel + "\" não foi encontrado");
  return true;
}

// Opened without waiting: an input that is no regular file (a FIFO, a
// device) is refused with a message, before anything runs.
void aDepurador::AbrirEntrada(const std::string& arquivoEntrada) {
  LeituraAberta leitura = AbrirSemEsperar(arquivoEntrada);
  if (leitura.naoComum) throw EInOutError(ErroNaoComum(arquivoEntrada));
  if (leitura.fluxo == nullptr) throw EInOutError("Não foi possível abrir o arquivo " + arquivoEntrada + ".");
  FEntrada = std::move(leitura.fluxo);
}

void aDepurador::Executar(const std::string& executavel) {
  if (FStatus == nullptr) throw Exception("Execução sem janela de progresso.");
  const std::string entrada = ArquivoEntrada();
  FStatus->DefinirModulo(entrada);
  if (FaltaEntrada(entrada, executavel)) {
    FStatus->IncErro();
    FStatus->ExibirModal();
    ExibirErros();
    return;
  }
  AbrirEntrada(entrada);
  FStatus->DefinirProjeto("");
  FStatus->DefinirArquivoModulo(entrada);
  FStatus->Iniciar();
  FThread = std::make_unique<aThreadDepurador>(true, FEntrada.get(), FStatus, FTabErros, entrada, executavel);
  FThread->Iniciar([this] { FimExecucao(); });
  // "Cancelar" cannot stop a run: the window comes back until the run's end
  // has turned its button into "OK".
  while (FStatus->ExibirModal() != 1 && !FThread->Terminou()) {
  }
  FThread->Aguardar();
  FThread.reset();
  FEntrada.reset();
  if (FStatus->Erros() > 0 || FStatus->Avisos() > 0) ExibirErros();
}

void aDepurador::ExecutarPassoAPasso(const std::string& executavel) {
  if (FDebugStatus == nullptr) throw Exception("Execução passo a passo sem janela de execução.");
  const std::string entrada = ArquivoEntrada();
  FDebugStatus->DefinirArquivoEntrada(entrada);
  if (FaltaEntrada(entrada, executavel)) {
    ExibirErros();
    return;
  }
  AbrirEntrada(entrada);
  FThread = std::make_unique<aThreadDepuradorPP>(true, FEntrada.get(), FDebugStatus, FTabErros, entrada, executavel);
  FThread->Iniciar([this] { FimExecucaoPassoAPasso(); });
  FDebugStatus->ExibirModal();
  FThread->Aguardar();
  FThread.reset();
  FEntrada.reset();
  ExibirErros();
}

// The end handlers run on the run thread as its last act; the windows'
// adapters make their calls on the main thread.
void aDepurador::FimExecucao() {
  FStatus->FinalizarModulo();
  FStatus->FinalizarCompilacao();
}

void aDepurador::FimExecucaoPassoAPasso() { FDebugStatus->Finalizado(); }

void aDepurador::ExibirErros() {
  if (FTabErros != nullptr) FTabErros->Exibir();
}

void RegistrarDepurador() {
  RegistrarClasse("aDepurador", [](TComponent* o) -> TComponent* { return new aDepurador(o); });
}

}  // namespace tavo
