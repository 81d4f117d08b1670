// The build thread: one build request of the project window carried out on a
// worker thread while the progress window is shown modally on the main
// thread. For each module, in order, it takes the loader of the module's
// extension from the registry, opens the module's text (the editor's unsaved
// text when the module is open there) and runs one compile thread over it;
// depending on the action it then links the object-code files into the
// executable code and writes the recogniser's source. Everything it reports
// goes to the error list and the progress window through ITabErros and
// IStatus, whose adapters run each call on the main thread.
//
// How a requester uses it (main thread), with the main-thread faces of the
// windows and of the editor (windows/saida_janelas.h):
//   aMaker maker({.acao = acMontar,
//                 .modulos = modulos,
//                 .nomeProjeto = nome,
//                 .arquivoProjeto = arquivo,
//                 .opcoes = &opcoes,
//                 .status = &tstatus.Saida(),
//                 .tabErros = &ttabErros.Saida(),
//                 .editor = &editor,
//                 .tabCompiladores = tabCompiladores});
//   ExibirConstrucao(tstatus, maker);   // windows/status.h: starts the
//       // thread, shows the window modally (Cancel asks the build to stop
//       // and shows it again), then waits for the thread's end
//   ... maker.Executavel() ...
// The window reaches its end state (button "OK") on every way out of the
// action, exceptions included, so the modal display always ends.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "engine/componente.h"
#include "environment/core/linker.h"
#include "environment/core/opcoes_projeto.h"
#include "environment/core/tab_compiladores.h"
#include "environment/core/thread_compilador.h"
#include "environment/core/thread_trabalho.h"

namespace tavo {

class IStatus;
class ITabErros;
class IEditorModulos;

// The build action the project window asks for.
enum TAcaoProjeto : std::uint8_t {
  acCompilarModulo = 0,    // the selected module, object code written
  acCompilarProjeto = 1,   // every module, object code written
  acChecarModulo = 2,      // the selected module, a check only
  acChecarProjeto = 3,     // every module, a check only
  acMontar = 4,            // every module, then the link
  acPrepararExecucao = 5,  // as acMontar; the window closes itself without errors
  acGerarCodigoFonte = 6,  // as acMontar, then the recogniser's source
};

// One build request: what to build and where it reports. `modulos` are the
// module files in compile order; `arquivoProjeto` is the project file, kept
// with the request though the build does not read it. Every pointer may be null (no options: the
// defaults; no progress window, no error list, no editor, an empty
// registry); none is owned. `status`, `tabErros` and `editor` are called
// from worker threads, so they must make their calls on the main thread
// (the windows' adapters do). The pointers must outlive the build thread.
// Every field has its default, so a request names only what it sets.
struct PedidoConstrucao {
  TAcaoProjeto acao = acCompilarProjeto;
  std::vector<std::string> modulos{};
  std::string nomeProjeto{};
  std::string arquivoProjeto{};
  const aOpcoesProjeto* opcoes = nullptr;
  IStatus* status = nullptr;
  ITabErros* tabErros = nullptr;
  IEditorModulos* editor = nullptr;
  aTabCompiladores* tabCompiladores = nullptr;

  // The progress window stays up at the end of every action but the
  // preparation of a run, which closes it when nothing went wrong.
  bool Mostrar() const { return acao != acPrepararExecucao; }
};

class aMaker {
 public:
  // Stores the request; nothing runs yet. The modules and the output
  // directory of the options are made absolute here, against the current
  // directory (the project's folder); the options are copied.
  explicit aMaker(PedidoConstrucao pedido);
  // Joins the build thread (see Juntar).
  ~aMaker();
  aMaker(const aMaker&) = delete;
  aMaker& operator=(const aMaker&) = delete;

  // Starts the build thread. Once only.
  void Iniciar();
  // The stop request (the progress window's Cancel). It is passed to the
  // compile thread being waited for, which then ends at once; the build
  // compiles no further module, links nothing and ends with a message row.
  void Parar();
  // True once the build thread has made its last call into the windows.
  bool Terminou() const { return thread_.Terminou(); }
  // Called on the build thread right after `Terminou` becomes true: lets a
  // requester that waits on the main thread wake (post itself a message).
  // Set before `Iniciar`.
  void DefinirAoTerminar(std::function<void()> aoTerminar) { aoTerminar_ = std::move(aoTerminar); }
  // Joins the build thread. The build thread may still be making calls into
  // the main thread (the end of source generation, after the user closed the
  // window early), so on the main thread call it only once `Terminou` holds;
  // the windows' `ExibirConstrucao` serves those calls while it waits.
  void Juntar() { thread_.Juntar(); }

  // True when the build counted an error, or a warning where the progress
  // window stays up at the end; a build whose end could not be counted
  // failed. Read after the build thread has ended.
  bool Falhou() const { return falhou_; }

  // The executable-code file the link wrote; empty until a link succeeded.
  // Read after the build thread has ended.
  const std::string& Executavel() const { return executavel_; }

 private:
  void Execute();
  void ExecutarAcao();
  void IniciarMontagem();
  void CompilarModulo();
  void CompilarProjeto();
  void CompilarTodos();
  void Montar();
  void MontarExecutavel();
  void GerarCodigoFonte();
  void CompilarArquivo(const std::string& arquivo);
  bool AbrirFonte(const std::string& arquivo);
  void AguardarCompilacao();
  void FimCompilacao(aThreadCompilador& compilador);
  void MostrarMensagem(const std::string& mensagem);
  void MostrarErroModulo(const std::string& arquivo, const std::string& mensagem);
  // The action's end operations in the progress window, each remembered, so
  // an action cut short by an exception still reaches its end state.
  void FinalizarCompilacao();
  void FinalizarMontagem();
  void FinalizarGeracao();
  void GarantirFim();
  int ErrosContados();

  IStatus* status_;
  ITabErros* tabErros_;
  std::vector<std::string> modulos_;  // absolute
  std::string nomeProjeto_;
  std::string arquivoProjeto_;
  bool mostrar_;
  TAcaoProjeto acao_;
  aTabCompiladores* tabCompiladores_;
  Possuido<aTabCompiladores> tabelaVazia_;  // stands in for a registry not given
  IEditorModulos* editor_;
  // The project's options with the output directory made absolute: compile,
  // link and source generation write where the build started, whatever the
  // current directory is when they run.
  Possuido<aOpcoesProjeto> opcoes_;

  bool gerarCodigo_ = false;
  int indice_ = -1;
  std::string moduloAtual_;
  std::unique_ptr<std::istream> fonte_;
  ReconhecedorObtido loader_;
  std::unique_ptr<aThreadCompilador> compilador_;
  Possuido<aLinker> linker_;
  std::unique_ptr<std::vector<std::string>> objetos_;
  std::vector<std::string> modulosComObjeto_;  // the module of each entry of objetos_
  int erros_ = 0;                              // rows this build counted
  bool fimCompilacao_ = false, fimMontagem_ = false, fimGeracao_ = false;

  std::string executavel_;
  bool falhou_ = true;
  std::atomic<bool> pararPedido_{false};
  std::function<void()> aoTerminar_;
  aThreadTrabalho thread_;
};

}  // namespace tavo
