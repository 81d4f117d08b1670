// The compile thread's work, inside one exception handler: whatever ends it,
// the module leaves at least one error row when it did not compile cleanly,
// and the handles this thread made are released before it ends.
//
// The module's text reaches the library through a source that stops
// delivering once a stop is requested: the library's next read fails, so
// the compile ends at once however long the text is. What the compile
// reports after the stop is about text it never got and is not listed; the
// build thread says that the build was interrupted.
#include "environment/core/thread_compilador.h"

#include <streambuf>

#include "engine/excecoes.h"
#include "environment/core/carregador.h"
#include "environment/core/saida_construcao.h"

namespace tavo {

namespace {

// The library's handlers: C entry points that forward to the thread. No
// exception goes back into the library.
void ErroDaBiblioteca(void* self, int32_t linha, int32_t inicio, int32_t fim, const char* msg) {
  try {
    static_cast<aThreadCompilador*>(self)->AdicionarErro(linha, inicio, fim, msg != nullptr ? msg : "");
  } catch (...) {
  }
}

void AvisoDaBiblioteca(void* self, int32_t linha, int32_t inicio, int32_t fim, const char* msg) {
  try {
    static_cast<aThreadCompilador*>(self)->AdicionarAviso(linha, inicio, fim, msg != nullptr ? msg : "");
  } catch (...) {
  }
}

void LinhaDaBiblioteca(void* self) { static_cast<aThreadCompilador*>(self)->NovaLinha(); }

// The bytes of `origem`, in blocks, until `parar` is set; a read after that
// fails (the stream that reads it turns bad).
class FonteInterrompivel : public std::streambuf {
 public:
  FonteInterrompivel(std::streambuf* origem, const std::atomic<bool>& parar) : origem_(origem), parar_(parar) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (parar_.load(std::memory_order_relaxed)) throw EAbort();
    std::streamsize lidos = origem_ != nullptr ? origem_->sgetn(bloco_, sizeof bloco_) : 0;
    setg(bloco_, bloco_, bloco_ + lidos);
    return lidos == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  std::streambuf* origem_;
  const std::atomic<bool>& parar_;
  char bloco_[4096];
};

}  // namespace

aThreadCompilador::aThreadCompilador(bool gerarCodigo, std::istream* fonte, IStatus* status, ITabErros* tabErros,
                                     aLoader* loader, std::string arquivo, std::string diretorioSaida)
    : gerarCodigo_(gerarCodigo),
      fonte_(fonte),
      status_(status),
      tabErros_(tabErros),
      loader_(loader),
      arquivo_(std::move(arquivo)),
      diretorioSaida_(std::move(diretorioSaida)) {}

aThreadCompilador::~aThreadCompilador() { Juntar(); }

void aThreadCompilador::Iniciar() {
  thread_.Iniciar([this] { Execute(); });
}

void aThreadCompilador::Execute() {
  try {
    Compilar();
  } catch (const EAbort& abortar) {
    // The library reports an error before it aborts. An abort that comes
    // without one (a loader that failed earlier, a library that reported
    // nothing) must still leave a row, or the build would end as a success
    // after skipping this module.
    if (erros_ == 0) RelatarFalha(abortar.Message().empty() ? kErroInterno : abortar.Message());
  } catch (const ELoaderErro& falha) {
    RelatarFalha(falha.Message());
  } catch (...) {
    RelatarFalha(kErroInterno);
  }
  try {
    loader_->LiberarHandles();
  } catch (...) {
  }
}

void aThreadCompilador::Compilar() {
  nomeCompilador_ = loader_->GetNameCompiler();
  if (status_ != nullptr) {
    status_->DefinirCompilador(nomeCompilador_);
    status_->IniciarAcao(AcaoConstrucao::Compilando);
  }
  loader_->SetCodeGeneration(gerarCodigo_);
  loader_->SetErrorProc(::TErrorProc{&ErroDaBiblioteca, this});
  loader_->SetWarningProc(::TWarningProc{&AvisoDaBiblioteca, this});
  loader_->SetLineProc(::TLineProc{&LinhaDaBiblioteca, this});
  loader_->SetStepProc(::TStepProc{nullptr, nullptr});
  FonteInterrompivel fonte(fonte_->rdbuf(), pararPedido_);
  std::istream entrada(&fonte);
  loader_->RunCompiler(arquivo_, entrada);
  if (!gerarCodigo_) return;
  try {
    arquivoObjeto_ = loader_->SaveObjCode(diretorioSaida_, arquivo_);
  } catch (const EAbort&) {
    throw;
  } catch (const Exception& falha) {
    arquivoObjeto_.clear();
    RelatarFalha(ErroInternoGravacao(falha.Message()));
    return;
  }
  // A compile without errors that wrote no object code would leave the
  // module out of the link without a word.
  if (arquivoObjeto_.empty()) RelatarFalha(kErroInterno);
}

// A failure of this thread, as a row at line 1, column 1. Reporting must not
// throw out of the thread.
void aThreadCompilador::RelatarFalha(const std::string& msg) {
  if (Parado()) return;
  try {
    AdicionarErro(1, 1, 1, msg);
  } catch (...) {
  }
}

void aThreadCompilador::AdicionarErro(int linha, int colunaInicio, int colunaFim, const std::string& msg) {
  gerarCodigo_ = false;
  if (Parado()) return;
  ++erros_;
  if (tabErros_ != nullptr) tabErros_->AdicionarErro(arquivo_, linha, colunaInicio, colunaFim, msg);
  if (status_ != nullptr) status_->Contar(Contagem::Erro);
}

void aThreadCompilador::AdicionarAviso(int linha, int colunaInicio, int colunaFim, const std::string& msg) {
  if (Parado()) return;
  if (tabErros_ != nullptr) tabErros_->AdicionarErro(arquivo_, linha, colunaInicio, colunaFim, msg);
  if (status_ != nullptr) status_->Contar(Contagem::Aviso);
}

void aThreadCompilador::NovaLinha() {
  if (status_ != nullptr) status_->Contar(Contagem::Linha);
}

}  // namespace tavo
