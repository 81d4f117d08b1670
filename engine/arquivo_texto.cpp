// Placement of pieces: PosicionarTexto decides, before a piece of n bytes is
// written, whether it follows on the current line or starts a new one, and
// writes the blanks that put it in place. Coluna is the column after the
// piece about to be written.
#include "engine/arquivo_texto.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <system_error>

#include "engine/erro_sistema.h"
#include "engine/erros.h"

namespace tavo {

namespace fs = std::filesystem;

aArquivoTexto::aArquivoTexto(const std::string& nm) : aArquivoTexto(nm, Abrindo::Sim) {}

aArquivoTexto::aArquivoTexto(const std::string& nm, Abrindo abrindo) {
  DefinirNomeArquivo(nm);
  ReiniciarIndentacao();
  if (abrindo == Abrindo::Sim) Abrir();
}

aArquivoTexto aArquivoTexto::CreateSemAbrir(const std::string& nm) { return aArquivoTexto(nm, Abrindo::Nao); }

aArquivoTexto::~aArquivoTexto() {
  if (!Aberto || std::uncaught_exceptions() > excecoesAoAbrir_) return;  // an unfinished text is discarded
  try {
    Fechar();
  } catch (const EInOutError&) {
  }
}

void aArquivoTexto::DefinirNomeArquivo(const std::string& nm) {
  fs::path caminho = fs::path(nm).is_absolute() ? fs::path(nm) : PastaAtual() / nm;
  caminho = caminho.lexically_normal();
  caminho.replace_extension(Extensao);
  NomeArquivo = caminho.string();
}

void aArquivoTexto::GuardarCopia(const std::string& nm) {
  GuardarCopiaArquivo(nm, fs::path(nm).replace_extension(".BAK").string());
}

void aArquivoTexto::Abrir() {
  if (Aberto) return;
  arquivo_ = std::make_unique<ArquivoTemporario>(NomeArquivo);
  excecoesAoAbrir_ = std::uncaught_exceptions();
  Aberto = true;
}

void aArquivoTexto::Fechar() {
  if (!Aberto) return;
  Aberto = false;
  std::unique_ptr<ArquivoTemporario> arquivo = std::move(arquivo_);
  arquivo->Confirmar(ArquivoTemporario::Sincronizar::Nao, ".BAK");
}

void aArquivoTexto::ErroES(const char* operacao) const {
  throw EInOutError(erOperacaoArquivo(operacao, NomeArquivo, MotivoErro(errno)));
}

void aArquivoTexto::EscreverBytes(std::string_view s) {
  if (!Aberto) throw EInOutError(erArquivoFechado(NomeArquivo));
  if (s.empty() || std::fwrite(s.data(), 1, s.size(), arquivo_->Arquivo()) == s.size()) return;
  int erro = errno;
  Aberto = false;
  arquivo_.reset();  // a text that lost bytes is never put in place
  errno = erro;
  ErroES("gravar");
}

void aArquivoTexto::EscreverEspacos(int n) {
  static constexpr std::string_view brancos(
      "                                                                                ");
  static_assert(brancos.size() == Colunas);
  if (n > 0) EscreverBytes(brancos.substr(0, static_cast<std::size_t>(n)));
}

void aArquivoTexto::TerminarLinha() { EscreverBytes("\r\n"); }

void aArquivoTexto::IndentarLinha(int n) {
  EscreverEspacos(Indentacao);
  Coluna = Indentacao + n;
}

// A piece that starts a line: at the indentation when it fits there, else
// moved left to end in the last column (from column 0 when it is longer).
void aArquivoTexto::ColocarNoInicio(int n) {
  if (Indentacao + n <= Colunas) {
    IndentarLinha(n);
    return;
  }
  EscreverEspacos(Colunas - n);
  Coluna = Colunas;
}

void aArquivoTexto::PosicionarTexto(int n) {
  if (InicioLinha) {
    InicioLinha = false;
    ColocarNoInicio(n);
  } else if (Coluna + n <= Colunas) {
    Coluna += n;
  } else {
    TerminarLinha();
    ColocarNoInicio(n);
  }
}

void aArquivoTexto::Escrever(std::string_view s) {
  PosicionarTexto(static_cast<int>(s.size()));
  EscreverBytes(s);
}

void aArquivoTexto::EscreverLinha(std::string_view s) {
  Escrever(s);
  TerminarLinha();
  InicioLinha = true;
}

void aArquivoTexto::PularLinhas(int n) {
  for (int i = 0; i < n; ++i) TerminarLinha();
  if (n > 0) InicioLinha = true;
}

void aArquivoTexto::ReiniciarIndentacao() {
  Indentacao = 0;
  Coluna = 0;
}

void aArquivoTexto::Indentar() {
  if (Indentacao + Passo <= IndentacaoMaxima) Indentacao += Passo;
}

void aArquivoTexto::Desindentar() {
  if (Indentacao - Passo >= 0) Indentacao -= Passo;
}

}  // namespace tavo
