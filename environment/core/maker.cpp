// The build thread's work: one action over the module list, inside one
// exception handler, then the end step. Modules are compiled one at a time,
// each by a compile thread that this thread starts, waits for in 500 ms
// slices (passing on a stop request) and joins; the end of each module is
// then handled here, on the build thread. Every call into the windows goes
// through IStatus and ITabErros, whose adapters make it on the main thread.
//
// A stop request ends the build: the compile under way gets no more text,
// no further module is compiled and nothing is linked; one message row says
// the build was interrupted. A module file is opened without waiting, and
// one that is no regular file (a FIFO, a device, a folder) is the module's
// error row: it is not compiled and the build goes on.
#include "environment/core/maker.h"

#include <filesystem>
#include <sstream>

#include "engine/erro_sistema.h"
#include "engine/excecoes.h"
#include "environment/core/editor_modulos.h"
#include "environment/core/leitura_sem_espera.h"
#include "environment/core/saida_construcao.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

std::string Absoluto(const std::string& caminho) {
  fs::path p(caminho.empty() ? "." : caminho);
  return (p.is_absolute() ? p : PastaAtual() / p).lexically_normal().string();
}

// The object-code file a module's compile writes is named after the
// module's file name without its folder and its extension.
std::string NomeDoObjeto(const std::string& modulo) { return fs::path(modulo).stem().string(); }

constexpr auto kFatia = std::chrono::milliseconds(500);

constexpr const char* kInterrompida = "Compilação Interrompida pelo Usuário.";

}  // namespace

aMaker::aMaker(PedidoConstrucao pedido)
    : status_(pedido.status),
      tabErros_(pedido.tabErros),
      nomeProjeto_(std::move(pedido.nomeProjeto)),
      arquivoProjeto_(std::move(pedido.arquivoProjeto)),
      mostrar_(pedido.Mostrar()),
      acao_(pedido.acao),
      tabCompiladores_(pedido.tabCompiladores),
      editor_(pedido.editor),
      opcoes_(new aOpcoesProjeto(nullptr)) {
  // Without a registry the environment's own extension is still compiled in
  // process, as an empty registry does.
  if (tabCompiladores_ == nullptr) {
    tabelaVazia_.reset(new aTabCompiladores(nullptr));
    tabCompiladores_ = tabelaVazia_.get();
  }
  for (const std::string& modulo : pedido.modulos) modulos_.push_back(Absoluto(modulo));
  if (const aOpcoesProjeto* opcoes = pedido.opcoes; opcoes != nullptr) {
    opcoes_->MaquinaInicial = opcoes->MaquinaInicial;
    opcoes_->ArquivoEntrada = opcoes->ArquivoEntrada;
    opcoes_->BibliotecaSemantica = opcoes->BibliotecaSemantica;
    opcoes_->CodigoObjeto = opcoes->CodigoObjeto;
    opcoes_->CodigoExecutavel = opcoes->CodigoExecutavel;
    opcoes_->DiretorioSaida = opcoes->DiretorioSaida;
  }
  opcoes_->DiretorioSaida = Absoluto(opcoes_->DiretorioSaida);
}

aMaker::~aMaker() { Juntar(); }

void aMaker::Iniciar() {
  thread_.Iniciar([this] { Execute(); }, aoTerminar_);
}

void aMaker::Parar() { pararPedido_.store(true, std::memory_order_relaxed); }

void aMaker::Execute() {
  try {
    ExecutarAcao();
  } catch (const EAbort& abortar) {
    // A silent abort means the error was reported; one that reached here
    // with nothing counted was reported nowhere the user sees.
    if (!abortar.Message().empty())
      MostrarMensagem(abortar.Message());
    else if (ErrosContados() == 0)
      MostrarMensagem(kErroInterno);
  } catch (...) {
    MostrarMensagem(kErroInterno);
  }
  try {
    falhou_ = ErrosContados() > 0 || (mostrar_ && status_ != nullptr && status_->Avisos() > 0);
    GarantirFim();
    if (!mostrar_ && status_ != nullptr && status_->Erros() == 0) status_->FecharStatus();
  } catch (...) {
  }
  // The linker's handles belong to this thread: released here, before it
  // ends.
  if (linker_ != nullptr && linker_->Loader() != nullptr) {
    try {
      linker_->Loader()->LiberarHandles();
    } catch (...) {
    }
  }
  linker_.reset();
  fonte_.reset();
}

void aMaker::ExecutarAcao() {
  switch (acao_) {
    case acCompilarModulo:
    case acChecarModulo:
      CompilarModulo();
      break;
    case acCompilarProjeto:
    case acChecarProjeto:
      CompilarProjeto();
      break;
    case acMontar:
    case acPrepararExecucao:
      Montar();
      break;
    case acGerarCodigoFonte:
      GerarCodigoFonte();
      break;
    default:
      break;
  }
}

void aMaker::IniciarMontagem() {
  if (tabErros_ != nullptr) {
    tabErros_->Limpar();
    if (status_ != nullptr) {
      status_->Iniciar();
      status_->DefinirProjeto(nomeProjeto_);
    }
  }
  indice_ = 0;
  gerarCodigo_ = acao_ != acChecarModulo && acao_ != acChecarProjeto;
}

void aMaker::CompilarModulo() {
  IniciarMontagem();
  if (modulos_.empty()) ErroIndiceLista(0);
  CompilarArquivo(modulos_[0]);
  AguardarCompilacao();
  FinalizarCompilacao();
}

void aMaker::CompilarProjeto() {
  IniciarMontagem();
  if (acao_ == acCompilarProjeto) objetos_ = std::make_unique<std::vector<std::string>>();
  CompilarTodos();
  FinalizarCompilacao();
}

// Every module in order; a module with errors does not stop the loop. The
// first entry is taken before the count is compared, so an empty list is an
// index error.
void aMaker::CompilarTodos() {
  do {
    if (indice_ >= static_cast<int>(modulos_.size())) ErroIndiceLista(indice_);
    CompilarArquivo(modulos_[indice_]);
    AguardarCompilacao();
    ++indice_;
  } while (indice_ != static_cast<int>(modulos_.size()));
}

void aMaker::Montar() {
  IniciarMontagem();
  objetos_ = std::make_unique<std::vector<std::string>>();
  CompilarTodos();
  if (status_ != nullptr) status_->IniciarAcao(AcaoConstrucao::Montando);
  try {
    MontarExecutavel();
  } catch (const EAbort& abortar) {
    MostrarMensagem(abortar.Message().empty() ? std::string(kErroInterno) : abortar.Message());
  } catch (...) {
    MostrarMensagem(kErroInterno);
  }
  // A preparation without errors ends by the end message, which shows the
  // build's end and closes the window in one step on the main thread: the
  // window never offers an "OK" while that message is on its way.
  if (mostrar_ || ErrosContados() != 0)
    FinalizarMontagem();
  else
    fimMontagem_ = true;
}

// No link after any error.
void aMaker::MontarExecutavel() {
  if (ErrosContados() != 0) return;
  linker_.reset(new aLinker(nullptr, opcoes_.get()));
  linker_->DefinirNome(nomeProjeto_);
  for (const std::string& objeto : *objetos_) linker_->AdicionarObjeto(objeto);
  if (status_ != nullptr) status_->IniciarAcao(AcaoConstrucao::Resolvendo);
  linker_->ResolverReferencias();
  try {
    executavel_ = linker_->SalvarExecutavel();
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& falha) {
    MostrarMensagem(ErroInternoGravacao(falha.Message()));
  }
}

// The source of what the linker holds (when the link was started), written
// into the output directory: the linker has this build's options, whose
// output directory was made absolute when the build was asked for. The
// current directory is neither read nor changed here.
void aMaker::GerarCodigoFonte() {
  Montar();
  if (status_ != nullptr) status_->IniciarAcao(AcaoConstrucao::Gerando);
  if (linker_ != nullptr) linker_->GerarCodigoFonte();
  FinalizarGeracao();
}

void aMaker::CompilarArquivo(const std::string& arquivo) {
  if (pararPedido_.load(std::memory_order_relaxed)) throw EAbort(kInterrompida);
  moduloAtual_ = arquivo;
  if (status_ != nullptr) {
    status_->DefinirModulo(moduloAtual_);
    status_->IniciarAcao(AcaoConstrucao::Verificando);
  }
  compilador_.reset();
  std::string extensao = fs::path(arquivo).extension().string();
  loader_ = tabCompiladores_->ObterReconhecedor(extensao);
  if (!loader_) {
    MostrarMensagem("A extensão \"" + extensao + "\" não possui um compilador para seu reconhecimento.");
    return;
  }
  if (!AbrirFonte(arquivo)) {
    loader_ = ReconhecedorObtido{};
    MostrarErroModulo(arquivo, ErroNaoComum(arquivo));
    return;
  }
  // A second module of the same name would overwrite the first one's object
  // code: it is only checked, and the build reports why.
  bool gerar = gerarCodigo_;
  if (gerar && objetos_ != nullptr) {
    for (std::size_t i = 0; i < modulosComObjeto_.size(); ++i) {
      if (NomeDoObjeto(modulosComObjeto_[i]) != NomeDoObjeto(arquivo)) continue;
      MostrarMensagem("Os módulos \"" + modulosComObjeto_[i] + "\" e \"" + arquivo +
                      "\" gravariam o mesmo arquivo objeto.");
      gerar = false;
      break;
    }
  }
  compilador_ = std::make_unique<aThreadCompilador>(gerar, fonte_.get(), status_, tabErros_, loader_.Loader,
                                                    arquivo, opcoes_->DiretorioSaida);
  compilador_->Iniciar();
}

// The editor's text when the module is open there (unsaved changes
// included), else the file; false when the file is no regular file.
bool aMaker::AbrirFonte(const std::string& arquivo) {
  fonte_.reset();
  std::optional<std::string> texto = editor_ != nullptr ? editor_->TextoDoModulo(arquivo) : std::nullopt;
  if (texto.has_value()) {
    fonte_ = std::make_unique<std::istringstream>(std::move(*texto));
    return true;
  }
  LeituraAberta leitura = AbrirSemEsperar(arquivo);
  if (leitura.naoComum) return false;
  if (leitura.fluxo == nullptr) throw Exception("O arquivo \"" + arquivo + "\" não pôde ser aberto.");
  fonte_ = std::move(leitura.fluxo);
  return true;
}

// Waits in slices; a stop request seen between slices is passed on once,
// and once the compile has ended it ends the build.
void aMaker::AguardarCompilacao() {
  if (compilador_ == nullptr) return;
  bool repassado = false;
  for (;;) {
    if (!repassado && pararPedido_.load(std::memory_order_relaxed)) {
      compilador_->Parar();
      repassado = true;
    }
    if (compilador_->Esperar(kFatia)) break;
  }
  compilador_->Juntar();
  FimCompilacao(*compilador_);
  compilador_.reset();
  if (pararPedido_.load(std::memory_order_relaxed)) throw EAbort(kInterrompida);
}

void aMaker::FimCompilacao(aThreadCompilador& compilador) {
  erros_ += compilador.Erros();
  if (status_ != nullptr) status_->FinalizarModulo();
  if (objetos_ != nullptr) {
    objetos_->push_back(compilador.ArquivoObjeto());
    if (!compilador.ArquivoObjeto().empty()) modulosComObjeto_.push_back(moduloAtual_);
  }
  gerarCodigo_ = compilador.GerarCodigo();
  loader_ = ReconhecedorObtido{};  // a fresh loader is freed, a registered one stays the registry's
}

void aMaker::MostrarMensagem(const std::string& mensagem) { MostrarErroModulo("", mensagem); }

// A row of the module `arquivo` is at its line 1, column 1, as the compile
// thread's own failures are; a message about no file is at line 0.
void aMaker::MostrarErroModulo(const std::string& arquivo, const std::string& mensagem) {
  ++erros_;
  const int posicao = arquivo.empty() ? 0 : 1;
  if (tabErros_ != nullptr) tabErros_->AdicionarErro(arquivo, posicao, posicao, posicao, mensagem);
  if (status_ != nullptr) status_->Contar(Contagem::Erro);
}

void aMaker::FinalizarCompilacao() {
  fimCompilacao_ = true;
  if (status_ != nullptr) status_->Finalizar(FimConstrucao::Compilacao);
}

void aMaker::FinalizarMontagem() {
  fimMontagem_ = true;
  if (status_ != nullptr) status_->Finalizar(FimConstrucao::Montagem);
}

void aMaker::FinalizarGeracao() {
  fimGeracao_ = true;
  if (status_ != nullptr) status_->Finalizar(FimConstrucao::Geracao);
}

// An action cut short by an exception shows the end it did not reach, so the
// progress window can be closed with OK.
void aMaker::GarantirFim() {
  switch (acao_) {
    case acCompilarModulo:
    case acCompilarProjeto:
    case acChecarModulo:
    case acChecarProjeto:
      if (!fimCompilacao_) FinalizarCompilacao();
      break;
    case acMontar:
    case acPrepararExecucao:
      if (!fimMontagem_) FinalizarMontagem();
      break;
    case acGerarCodigoFonte:
      if (!fimMontagem_) FinalizarMontagem();
      if (!fimGeracao_) FinalizarGeracao();
      break;
    default:
      break;
  }
}

int aMaker::ErrosContados() { return status_ != nullptr ? status_->Erros() : erros_; }

}  // namespace tavo
