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
  if (FThread != nullptr) FThread->Juntar();
}

std::string aDepurador::ClassName() const { return "aDepurador"; }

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

void aDepurador::Executar(const std::string& executavel, const aOpcoesProjeto& opcoes, IStatus& status) {
  const std::string entrada = opcoes.ArquivoEntrada;
  status.DefinirModulo(entrada);
  if (FaltaEntrada(entrada, executavel)) {
    status.Contar(Contagem::Erro);
    status.ExibirModal();
    ExibirErros();
    return;
  }
  AbrirEntrada(entrada);
  status.DefinirProjeto("");
  status.DefinirArquivoModulo(entrada);
  status.Iniciar();
  FThread = std::make_unique<aThreadDepurador>(true, FEntrada.get(), &status, FTabErros, entrada, executavel);
  // The end handler runs on the run thread as its last act; the window's
  // adapter makes its calls on the main thread.
  FThread->Iniciar([&status] {
    status.FinalizarModulo();
    status.Finalizar(FimConstrucao::Compilacao);
  });
  // "Cancelar" cannot stop a run: the window comes back until the run's end
  // has turned its button into "OK".
  while (status.ExibirModal() != ResultadoModal::OK && !FThread->Terminou()) {
  }
  FThread->Juntar();
  FThread.reset();
  FEntrada.reset();
  if (status.Erros() > 0 || status.Avisos() > 0) ExibirErros();
}

void aDepurador::ExecutarPassoAPasso(const std::string& executavel, const aOpcoesProjeto& opcoes,
                                     IJanelaExecucao& janela) {
  const std::string entrada = opcoes.ArquivoEntrada;
  janela.DefinirArquivoEntrada(entrada);
  if (FaltaEntrada(entrada, executavel)) {
    ExibirErros();
    return;
  }
  AbrirEntrada(entrada);
  FThread = std::make_unique<aThreadDepuradorPP>(true, FEntrada.get(), &janela, FTabErros, entrada, executavel);
  FThread->Iniciar([&janela] { janela.Finalizado(); });
  janela.ExibirModal();
  FThread->Juntar();
  FThread.reset();
  FEntrada.reset();
  ExibirErros();
}

void aDepurador::ExibirErros() {
  if (FTabErros != nullptr) FTabErros->Exibir();
}

void RegistrarDepurador() {
  RegistrarClasse("aDepurador", [](TComponent* o) -> TComponent* { return new aDepurador(o); });
}

}  // namespace tavo
