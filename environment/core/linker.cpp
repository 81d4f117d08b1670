// The linker drives its own in-process loader: an empty compiler named after
// the project, every object-code file loaded into it (the one of the module
// named MaquinaInicial flagged initial), the semantic library set and the
// references resolved, the executable code written, the source emitted (both
// into the output directory).
#include "environment/core/linker.h"

#include <filesystem>
#include <system_error>

#include "environment/core/formatar.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

// The file name without its folder; "\" of older stored paths counts as "/".
std::string SemPasta(std::string nome) {
  for (char& c : nome)
    if (c == '\\') c = '/';
  std::size_t barra = nome.find_last_of('/');
  return barra == std::string::npos ? nome : nome.substr(barra + 1);
}

// `nome` (a file name without folder) with its extension replaced.
std::string TrocarExtensao(const std::string& nome, const std::string& extensao) {
  std::size_t ponto = nome.find_last_of('.');
  return (ponto == std::string::npos ? nome : nome.substr(0, ponto)) + extensao;
}

}  // namespace

aLinker::aLinker(TComponent* owner, const aOpcoesProjeto* opcoes) : TComponent(owner), opcoes_(opcoes) {}
aLinker::~aLinker() = default;

std::string aLinker::ClassName() const { return "aLinker"; }

void aLinker::CriarLoader() { loader_.reset(new aLoader(nullptr)); }

void aLinker::DefinirNome(const std::string& nome) {
  nome_ = nome;
  if (loader_ == nullptr) CriarLoader();
  loader_->SetNameCompiler(nome);
}

void aLinker::AdicionarObjeto(const std::string& fileName) {
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec))
    throw EAbort(Formatar("O arquivo objeto \"%s\" não foi encontrado.", {fileName}));
  CarregarObjeto(fileName);
}

bool aLinker::EhMaquinaInicial(const std::string& fileName) {
  const std::string inicial = SemPasta(opcoes_ != nullptr ? opcoes_->MaquinaInicial : std::string());
  if (inicial.empty()) return false;
  return SemPasta(fileName) == TrocarExtensao(inicial, loader_->GetExtensionObjCode());
}

void aLinker::CarregarObjeto(const std::string& fileName) {
  if (loader_ == nullptr) CriarLoader();
  loader_->LoadObjCode(fileName, EhMaquinaInicial(fileName));
}

void aLinker::ResolverReferencias() {
  if (loader_ == nullptr) return;
  loader_->SetSemanticLibrary(opcoes_ != nullptr ? opcoes_->BibliotecaSemantica : std::string());
  loader_->FixupReferences();
}

std::string aLinker::SalvarExecutavel() {
  if (loader_ == nullptr) return {};
  std::string nome = loader_->SaveExeCode(opcoes_ != nullptr ? opcoes_->DiretorioSaida : std::string());
  if (nome.empty()) return nome;
  std::error_code ec;
  fs::path absoluto = fs::absolute(nome, ec);
  return ec ? nome : absoluto.lexically_normal().string();
}

void aLinker::GerarCodigoFonte() {
  if (loader_ != nullptr) loader_->GenerateSourceCode(opcoes_ != nullptr ? opcoes_->DiretorioSaida : std::string());
}

}  // namespace tavo
