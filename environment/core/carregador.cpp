// The loader: binding, the per-thread handles and one wrapper per operation.
// Every wrapper that passes a failure record zeroes it first and raises what
// comes back in it; every text result goes through a zeroed buffer of this
// call only, read back no further than its size.
#include "environment/core/carregador.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/biblioteca_dinamica.h"
#include "engine/erro_sistema.h"
#include "engine/fluxo_componentes.h"
#include "engine/nomes.h"
#include "environment/core/caminhos.h"
#include "environment/core/formatar.h"

namespace tavo {

ELoaderErro::~ELoaderErro() = default;

namespace {

// A failure record cleared for one call.
struct Falha : TavoFailure {
  Falha() : TavoFailure{} {}

  // Raises on this side what the operation reported.
  void Relancar() const {
    const std::string mensagem(message, strnlen(message, sizeof message));
    switch (kind) {
      case TavoNothingRaised:
        return;
      case TavoSilentAbort:
        Abortar();
      case TavoAbortWithMessage:
        throw EAbort(mensagem);
      default:
        throw Exception(mensagem);
    }
  }
};

// A zeroed text buffer of `N` characters and the terminator.
template <int32_t N>
struct Texto {
  std::array<char, N + 1> bytes{};
  char* Dados() { return bytes.data(); }
  std::string Lido() const { return std::string(bytes.data(), strnlen(bytes.data(), N)); }
};

// Module text or run input handed to the operations as a TavoStream.
struct LeituraFluxo {
  std::istream& fluxo;
  TavoStream c{&Ler, this};

  // Called from the library's side: nothing may be thrown across it.
  static int64_t Ler(void* self, void* buffer, int64_t count) noexcept {
    auto& f = static_cast<LeituraFluxo*>(self)->fluxo;
    if (count <= 0) return 0;
    try {
      if (f.bad()) return -1;
      f.read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
      if (f.bad()) return -1;
      return static_cast<int64_t>(f.gcount());
    } catch (...) {
      return -1;
    }
  }
};

// A library named by a path, not a bare name left to the system's search,
// that does not exist as written is the one file that matches it component
// by component without regard to case; with none or several the name goes
// on as written.
std::string ArquivoNoDisco(const std::string& arquivo) {
  std::error_code erro;
  const std::string caminho = NormalizarSeparadores(arquivo);
  if (caminho.find('/') == std::string::npos || std::filesystem::exists(arquivo, erro)) return arquivo;
  std::optional<std::string> casado = CasarSemCaixa(CaminhoAbsoluto(caminho));
  return casado ? *casado : arquivo;
}

// The current directory, put back on every way out of a scope.
class DiretorioGuardado {
 public:
  DiretorioGuardado() : anterior_(PastaAtual()) {}
  ~DiretorioGuardado() {
    std::error_code ec;
    std::filesystem::current_path(anterior_, ec);
  }
  DiretorioGuardado(const DiretorioGuardado&) = delete;
  DiretorioGuardado& operator=(const DiretorioGuardado&) = delete;

 private:
  std::filesystem::path anterior_;
};

// A library without GenerateSourceCodeTo writes its units into the current
// directory, so for that one call the current directory is `pasta`, put back
// on every way out. This is the only place where the environment changes the
// current directory off the main thread, and only for such a foreign
// library: the built-in compiler and libtavodll.so have the entry point and
// never come here.
void GerarNaPastaAtual(decltype(&::GenerateSourceCode) gerar, HCompiler compilador, const std::string& pasta,
                       TavoFailure* falha) {
  if (pasta.empty()) {
    gerar(compilador, falha);
    return;
  }
  DiretorioGuardado guardado;
  EntrarNaPasta(pasta);
  gerar(compilador, falha);
}

}  // namespace

aLoader::aLoader(TComponent* owner) : TComponent(owner) {}

aLoader::~aLoader() {
  if (estado_ == Estado::Biblioteca && !falhou_) {
    LiberarHandles();
    LiberarBiblioteca(biblioteca_);
    biblioteca_ = nullptr;
    estado_ = Estado::Livre;
  }
}

std::string aLoader::ClassName() const { return "aLoader"; }

void aLoader::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.BooleanProperty("PreCarga", preCarga_);
  w.StringProperty("Arquivo", arquivo_);
}

bool aLoader::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "PreCarga"))
    SetPreCarga(r.ReadBoolean());
  else if (MesmoNome(nome, "Arquivo"))
    SetArquivo(r.ReadString());
  else
    return TComponent::ReadProperty(r, nome);
  return true;
}

void aLoader::Loaded() {
  TComponent::Loaded();
  if (preCarga_ && !BibliotecaCarregada()) CarregarBiblioteca();
}

void aLoader::SetArquivo(const std::string& arquivo) {
  arquivo_ = arquivo;
  if (preCarga_) CarregarBiblioteca();
}

void aLoader::VincularInterno() {
#define TAVO_INTERNO(nome) campos_.F##nome = &::nome;
  TAVO_CAMPOS_LOADER(TAVO_INTERNO, TAVO_INTERNO)
#undef TAVO_INTERNO
  campos_.FGenerateSourceCodeTo = &::GenerateSourceCodeTo;
}

void aLoader::CarregarBiblioteca() {
  if (BibliotecaCarregada()) return;
  if (falhou_) Abortar();
  if (arquivo_.empty()) {
    VincularInterno();
    estado_ = Estado::EmProcesso;
    return;
  }
  void* biblioteca = tavo::CarregarBiblioteca(ArquivoNoDisco(arquivo_));
  if (biblioteca == nullptr) {
    falhou_ = true;
    throw ELoaderErro(Formatar("Arquivo %s não encontrado.", {arquivo_}));
  }
  const char* faltando = nullptr;
  // Only the library's own exports count: a name found in a library it
  // depends on would be handed this library's handles.
#define TAVO_EXPORTADO(nome)                                                                          \
  if (faltando == nullptr) {                                                                          \
    campos_.F##nome = reinterpret_cast<decltype(&::nome)>(EnderecoProprioBiblioteca(biblioteca, #nome)); \
    if (campos_.F##nome == nullptr) faltando = #nome;                                                 \
  }
#define TAVO_NAO_EXPORTADO(nome)
  TAVO_CAMPOS_LOADER(TAVO_EXPORTADO, TAVO_NAO_EXPORTADO)
#undef TAVO_EXPORTADO
#undef TAVO_NAO_EXPORTADO
  if (faltando != nullptr) {
    // The addresses found so far lie in the library about to be unloaded.
    campos_ = Campos{};
    falhou_ = true;
    LiberarBiblioteca(biblioteca);
    throw ELoaderErro(
        Formatar("Não conseguiu obter o endereço da rotina %s na biblioteca %s", {faltando, arquivo_}));
  }
  campos_.FGenerateSourceCodeTo = reinterpret_cast<decltype(&::GenerateSourceCodeTo)>(
      EnderecoProprioBiblioteca(biblioteca, "GenerateSourceCodeTo"));
  biblioteca_ = biblioteca;
  estado_ = Estado::Biblioteca;
}

void aLoader::Vincular() {
  if (!BibliotecaCarregada()) CarregarBiblioteca();
}

void aLoader::AdotarHandles() {
  const std::thread::id eu = std::this_thread::get_id();
  if (donoHandles_ == eu) return;
  callBackProcs_ = nullptr;
  compilador_ = nullptr;
  codigoExecutavel_ = nullptr;
  donoHandles_ = eu;
}

void aLoader::LiberarHandles() {
  if (donoHandles_ != std::this_thread::get_id() || !BibliotecaCarregada()) {
    AdotarHandles();
    return;
  }
  // Release failures are not raised: this runs on the way out of a compile,
  // a run or the loader itself.
  if (callBackProcs_ != nullptr) campos_.FReleaseCallBackProcs(callBackProcs_, nullptr);
  callBackProcs_ = nullptr;
  if (compilador_ != nullptr) campos_.FReleaseCompiler(compilador_, nullptr);
  compilador_ = nullptr;
  if (codigoExecutavel_ != nullptr) campos_.FReleaseExeCode(codigoExecutavel_, nullptr);
  codigoExecutavel_ = nullptr;
}

void aLoader::SemHandle(const char* operacao) const {
  if (arquivo_.empty()) throw Exception(Formatar("A operação %s não devolveu o objeto pedido.", {operacao}));
  throw Exception(Formatar("A operação %s da biblioteca %s não devolveu o objeto pedido.", {operacao, arquivo_}));
}

void aLoader::Registro() {
  AdotarHandles();
  if (callBackProcs_ == nullptr) CreateCallBackProcs();
}

void aLoader::CreateCallBackProcs() {
  Vincular();
  AdotarHandles();
  if (callBackProcs_ != nullptr) {
    Falha f;
    HCallBackProcs antigo = callBackProcs_;
    callBackProcs_ = nullptr;
    campos_.FReleaseCallBackProcs(antigo, &f);
    f.Relancar();
  }
  Falha f;
  HCallBackProcs novo = campos_.FCreateCallBackProcs(&f);
  f.Relancar();
  if (novo == nullptr) SemHandle("CreateCallBackProcs");
  callBackProcs_ = novo;
}

void aLoader::CriarCompilador(decltype(&::NewCompiler) Campos::*criar, const char* operacao) {
  Vincular();
  AdotarHandles();
  if (compilador_ != nullptr) {
    Falha f;
    HCompiler antigo = compilador_;
    compilador_ = nullptr;
    campos_.FReleaseCompiler(antigo, &f);
    f.Relancar();
  }
  Registro();
  Falha f;
  HCompiler novo = (campos_.*criar)(callBackProcs_, &f);
  f.Relancar();
  if (novo == nullptr) SemHandle(operacao);
  compilador_ = novo;
}

void aLoader::CreateCompiler() { CriarCompilador(&Campos::FCreateCompiler, "CreateCompiler"); }
void aLoader::NewCompiler() { CriarCompilador(&Campos::FNewCompiler, "NewCompiler"); }

std::string aLoader::GetNameCompiler() {
  AdotarHandles();
  if (compilador_ == nullptr) CreateCompiler();
  Texto<TamanhoNome> t;
  Falha f;
  campos_.FGetNameCompiler(compilador_, t.Dados(), TamanhoNome, &f);
  f.Relancar();
  return t.Lido();
}

void aLoader::SetNameCompiler(const std::string& nome) {
  AdotarHandles();
  if (compilador_ == nullptr) NewCompiler();
  Falha f;
  campos_.FSetNameCompiler(compilador_, nome.c_str(), &f);
  f.Relancar();
}

void aLoader::RunCompiler(const std::string& fileName, std::istream& source) {
  if (!BibliotecaCarregada()) return;
  AdotarHandles();
  if (compilador_ == nullptr) CreateCompiler();
  LeituraFluxo leitura{source};
  Falha f;
  campos_.FRunCompiler(compilador_, callBackProcs_, fileName.c_str(), &leitura.c, &f);
  f.Relancar();
}

std::string aLoader::SaveObjCode(const std::string& dir, const std::string& sourceFile) {
  AdotarHandles();
  if (!BibliotecaCarregada() || compilador_ == nullptr) return {};
  Texto<TamanhoNome> t;
  Falha f;
  campos_.FSaveObjCode(compilador_, dir.c_str(), sourceFile.c_str(), t.Dados(), TamanhoNome, &f);
  f.Relancar();
  return t.Lido();
}

void aLoader::SetSemanticLibrary(const std::string& nome) {
  AdotarHandles();
  if (!BibliotecaCarregada() || compilador_ == nullptr) return;
  Falha f;
  campos_.FSetSemanticLibrary(compilador_, nome.c_str(), &f);
  f.Relancar();
}

void aLoader::FixupReferences() {
  AdotarHandles();
  if (!BibliotecaCarregada() || compilador_ == nullptr) return;
  Falha f;
  campos_.FFixupReferences(compilador_, &f);
  f.Relancar();
}

void aLoader::LoadObjCode(const std::string& fileName, bool inicial) {
  AdotarHandles();
  if (compilador_ == nullptr) NewCompiler();
  Falha f;
  campos_.FLoadObjCode(compilador_, fileName.c_str(), inicial ? 1 : 0, &f);
  f.Relancar();
}

std::string aLoader::SaveExeCode(const std::string& dir) {
  AdotarHandles();
  if (!BibliotecaCarregada() || compilador_ == nullptr) return {};
  Texto<TamanhoNome> t;
  Falha f;
  campos_.FSaveExeCode(compilador_, dir.c_str(), t.Dados(), TamanhoNome, &f);
  f.Relancar();
  return t.Lido();
}

void aLoader::GenerateSourceCode(const std::string& pasta) {
  AdotarHandles();
  if (!BibliotecaCarregada() || compilador_ == nullptr) return;
  Falha f;
  if (campos_.FGenerateSourceCodeTo != nullptr)
    campos_.FGenerateSourceCodeTo(compilador_, pasta.c_str(), &f);
  else
    GerarNaPastaAtual(campos_.FGenerateSourceCode, compilador_, pasta, &f);
  f.Relancar();
}

void aLoader::LoadExeCode(const std::string& fileName, bool debug) {
  Vincular();
  Registro();
  Falha f;
  HExeCode novo = campos_.FLoadExeCode(fileName.c_str(), debug ? 1 : 0, &f);
  f.Relancar();
  if (novo == nullptr) SemHandle("LoadExeCode");
  codigoExecutavel_ = novo;
}

void aLoader::RunExeCode(const std::string& fileName, std::istream& input) {
  AdotarHandles();
  if (!BibliotecaCarregada() || callBackProcs_ == nullptr || codigoExecutavel_ == nullptr) return;
  LeituraFluxo leitura{input};
  Falha f;
  campos_.FRunExeCode(codigoExecutavel_, callBackProcs_, fileName.c_str(), &leitura.c, &f);
  f.Relancar();
}

std::string aLoader::GetNameExeCode() {
  AdotarHandles();
  if (!BibliotecaCarregada() || codigoExecutavel_ == nullptr) return {};
  Texto<TamanhoNome> t;
  Falha f;
  campos_.FGetNameExeCode(codigoExecutavel_, t.Dados(), TamanhoNome, &f);
  f.Relancar();
  return t.Lido();
}

std::string aLoader::GetExtensionObjCode() {
  Vincular();
  Texto<TamanhoNome> t;
  campos_.FGetExtensionObjCode(t.Dados(), TamanhoNome);
  return t.Lido();
}

void aLoader::SetCodeGeneration(bool value) {
  Vincular();
  Registro();
  Falha f;
  campos_.FSetCodeGeneration(callBackProcs_, value ? 1 : 0, &f);
  f.Relancar();
}

void aLoader::SetErrorProc(::TErrorProc handler) {
  Vincular();
  Registro();
  Falha f;
  campos_.FSetErrorProc(callBackProcs_, handler, &f);
  f.Relancar();
}

void aLoader::SetWarningProc(::TWarningProc handler) {
  Vincular();
  Registro();
  Falha f;
  campos_.FSetWarningProc(callBackProcs_, handler, &f);
  f.Relancar();
}

void aLoader::SetLineProc(::TLineProc handler) {
  Vincular();
  Registro();
  if (campos_.FSetLineProc == nullptr) return;
  Falha f;
  campos_.FSetLineProc(callBackProcs_, handler, &f);
  f.Relancar();
}

void aLoader::SetStepProc(::TStepProc handler) {
  Vincular();
  Registro();
  if (campos_.FSetStepProc == nullptr) return;
  Falha f;
  campos_.FSetStepProc(callBackProcs_, handler, &f);
  f.Relancar();
}

// The queries run inside a step handler of a run on this bound loader; an
// unbound one answers nothing rather than calling a null entry point.
int32_t aLoader::GetLineNumber() { return campos_.FGetLineNumber ? campos_.FGetLineNumber() : 0; }
int32_t aLoader::GetColummNumber() { return campos_.FGetColummNumber ? campos_.FGetColummNumber() : 0; }
int32_t aLoader::GetPositionNumber() { return campos_.FGetPositionNumber ? campos_.FGetPositionNumber() : 0; }

int32_t aLoader::GetInputBuffer(void* buf, int32_t len) {
  return campos_.FGetInputBuffer ? campos_.FGetInputBuffer(buf, len) : 0;
}

namespace {

template <class F>
std::string NomeCurto(F* operacao) {
  Texto<aLoader::TamanhoEstado> t;
  if (operacao != nullptr) operacao(t.Dados(), aLoader::TamanhoEstado);
  return t.Lido();
}

}  // namespace

std::string aLoader::GetStackedState() { return NomeCurto(campos_.FGetStackedState); }
std::string aLoader::GetCurrentState() { return NomeCurto(campos_.FGetCurrentState); }
std::string aLoader::GetCurrentMachine() { return NomeCurto(campos_.FGetCurrentMachine); }
uint8_t aLoader::GetStackDirection() { return campos_.FGetStackDirection ? campos_.FGetStackDirection() : 0; }

void RegistrarLoader() {
  RegistrarClasse("aLoader", [](TComponent* o) -> TComponent* { return new aLoader(o); });
}

}  // namespace tavo
