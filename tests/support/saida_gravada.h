// Recording doubles of the progress window, the error list and the editor,
// for driving the build and run code without windows (also under
// ThreadSanitizer). They are called from worker threads; a mutex keeps each
// call whole. The progress double keeps the counters the window keeps and
// logs every call, with the end texts the window would show; its modal
// display, on the thread that plays the main thread, ends as the user ends
// it: with Cancel for the displays scripted so, else with OK once the work's
// end has turned the button into "OK".
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "environment/core/editor_modulos.h"
#include "environment/core/saida_construcao.h"
#include "support/prazo.h"

namespace tavo::teste {

class StatusGravado : public IStatus {
 public:
  void Iniciar() override {
    Anotar("Iniciar");
    std::lock_guard<std::mutex> t(m_);
    linhasModulo_ = 0;
    linhasTotal_ = erros_ = avisos_ = 0;
  }
  void Contar(Contagem contagem) override {
    if (contagem == Contagem::Linha) {
      linhasModulo_.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    std::lock_guard<std::mutex> t(m_);
    ++(contagem == Contagem::Erro ? erros_ : avisos_);
  }
  void DefinirModulo(const std::string& texto) override {
    Anotar("DefinirModulo " + texto);
    std::lock_guard<std::mutex> t(m_);
    modulo_ = texto;
  }
  void DefinirArquivoModulo(const std::string& texto) override { Anotar("DefinirArquivoModulo " + texto); }
  void DefinirProjeto(const std::string& nome) override { Anotar("DefinirProjeto " + nome); }
  void DefinirCompilador(const std::string& nome) override { Anotar("DefinirCompilador " + nome); }
  // Logged by the name of the window's operation the action becomes.
  void IniciarAcao(AcaoConstrucao acao) override {
    static constexpr const char* nomes[] = {"AcaoVerificando", "AcaoCompilando", "AcaoResolvendo", "AcaoMontando",
                                            "AcaoGerando"};
    Anotar(nomes[static_cast<int>(acao)]);
  }
  // Logged with the module's line count, which then joins the total.
  void FinalizarModulo() override {
    int linhas = linhasModulo_.exchange(0);
    Anotar("FinalizarModulo " + std::to_string(linhas));
    std::lock_guard<std::mutex> t(m_);
    linhasTotal_ += linhas;
  }
  void Finalizar(FimConstrucao fim) override {
    switch (fim) {
      case FimConstrucao::Compilacao:
        return MostrarFim("Compilação Finalizada Com Sucesso.", "Compilação Finalizada com Erros ou Avisos.");
      case FimConstrucao::Montagem:
        return MostrarFim("Montagem Finalizada com Sucesso.", "Montagem Finalizada com Erros ou Avisos.");
      case FimConstrucao::Geracao:
        return MostrarFim("Geração dos Arquivos Fontes Finalizada com Sucesso.",
                          "Geração dos Arquivos Fontes Finalizada com Erros ou Avisos.");
    }
  }
  int Erros() override {
    std::lock_guard<std::mutex> t(m_);
    return erros_;
  }
  int Avisos() override {
    std::lock_guard<std::mutex> t(m_);
    return avisos_;
  }
  std::string Modulo() override {
    std::lock_guard<std::mutex> t(m_);
    return modulo_;
  }
  // The end message: the build's end, then the window closes.
  void FecharStatus() override {
    Finalizar(FimConstrucao::Montagem);
    Anotar("FecharStatus");
  }
  ResultadoModal ExibirModal() override {
    std::unique_lock<std::mutex> t(m_);
    ++exibicoes_;
    if (cancelamentos_ > 0) {
      --cancelamentos_;
      return ResultadoModal::Cancelar;
    }
    if (semTrabalho_) return ResultadoModal::Cancelar;
    if (!fimDoTrabalho_.wait_for(t, kPrazo, [this] { return botaoOK_; })) {
      ADD_FAILURE() << "prazo esgotado: o fim do trabalho na janela de progresso";
      return ResultadoModal::Cancelar;  // a Cancel asks the work to stop
    }
    return ResultadoModal::OK;
  }

  // The next `vezes` displays end with Cancel at once.
  void Cancelar(int vezes) {
    std::lock_guard<std::mutex> t(m_);
    cancelamentos_ = vezes;
  }
  // No work stands behind the display: the user closes it with Cancel.
  void SemTrabalho() {
    std::lock_guard<std::mutex> t(m_);
    semTrabalho_ = true;
  }
  int Exibicoes() {
    std::lock_guard<std::mutex> t(m_);
    return exibicoes_;
  }

  // Forgets what was logged, for a next build.
  void Esquecer() {
    std::lock_guard<std::mutex> t(m_);
    chamadas_.clear();
    fins_.clear();
    botaoOK_ = false;
  }

  std::vector<std::string> Chamadas() {
    std::lock_guard<std::mutex> t(m_);
    return chamadas_;
  }
  // The end texts shown, in order.
  std::vector<std::string> Fins() {
    std::lock_guard<std::mutex> t(m_);
    return fins_;
  }
  int LinhasTotal() {
    std::lock_guard<std::mutex> t(m_);
    return linhasTotal_;
  }
  bool Fechado() {
    for (const std::string& c : Chamadas())
      if (c == "FecharStatus") return true;
    return false;
  }

 private:
  void Anotar(const std::string& chamada) {
    std::lock_guard<std::mutex> t(m_);
    chamadas_.push_back(chamada);
  }
  void MostrarFim(const char* sucesso, const char* falhas) {
    std::lock_guard<std::mutex> t(m_);
    fins_.push_back(erros_ == 0 && avisos_ == 0 ? sucesso : falhas);
    chamadas_.push_back("Fim " + fins_.back());
    botaoOK_ = true;
    fimDoTrabalho_.notify_all();
  }

  std::mutex m_;
  std::condition_variable fimDoTrabalho_;
  std::vector<std::string> chamadas_;
  std::vector<std::string> fins_;
  std::atomic<int> linhasModulo_{0};
  int linhasTotal_ = 0, erros_ = 0, avisos_ = 0;
  std::string modulo_;
  bool botaoOK_ = false;
  bool semTrabalho_ = false;
  int cancelamentos_ = 0;
  int exibicoes_ = 0;
};

// Each row as "file|line|column|end column|description".
class TabErrosGravada : public ITabErros {
 public:
  void Limpar() override {
    std::lock_guard<std::mutex> t(m_);
    linhas_.clear();
    ++limpezas_;
  }
  void AdicionarErro(const std::string& arquivo, int linha, int coluna, int colunaFim,
                     const std::string& descricao) override {
    std::lock_guard<std::mutex> t(m_);
    linhas_.push_back(arquivo + "|" + std::to_string(linha) + "|" + std::to_string(coluna) + "|" +
                      std::to_string(colunaFim) + "|" + descricao);
  }
  void Exibir() override {
    std::lock_guard<std::mutex> t(m_);
    ++exibicoes_;
  }
  std::vector<std::string> Linhas() {
    std::lock_guard<std::mutex> t(m_);
    return linhas_;
  }
  int Limpezas() {
    std::lock_guard<std::mutex> t(m_);
    return limpezas_;
  }
  // How many times the list was asked to show itself.
  int Exibida() {
    std::lock_guard<std::mutex> t(m_);
    return exibicoes_;
  }

 private:
  std::mutex m_;
  std::vector<std::string> linhas_;
  int limpezas_ = 0;
  int exibicoes_ = 0;
};

// An editor with pages open over some files, holding texts not yet saved.
class EditorGravado : public IEditorModulos {
 public:
  std::map<std::string, std::string> paginas;  // absolute file -> text

  std::optional<std::string> TextoDoModulo(const std::string& arquivo) override {
    std::lock_guard<std::mutex> t(m_);
    auto p = paginas.find(arquivo);
    if (p == paginas.end()) return std::nullopt;
    return p->second;
  }
  void IrPara(const std::string&, int, int, int) override {}
  void MostrarMensagem(const std::string&) override {}

 private:
  std::mutex m_;
};

}  // namespace tavo::teste
