// Placement of pieces: PosicionarTexto decides, before a piece of n bytes is
// written, whether it follows on the current line or starts a new one, and
// writes the blanks that put it in place. Coluna is the column after the
// piece about to be written.
#include "engine/arquivo_texto.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tavo {

namespace fs = std::filesystem;

aArquivoTexto::aArquivoTexto(const std::string& nm) : aArquivoTexto(nm, Abrindo::Sim) {}

aArquivoTexto::aArquivoTexto(const std::string& nm, Abrindo abrindo) {
  DefinirNomeArquivo(nm);
  ReiniciarIndentacao();
  if (abrindo == Abrindo::Sim) Abrir();
}

aArquivoTexto aArquivoTexto::CreateSemAbrir(const std::string& nm) { return aArquivoTexto(nm, Abrindo::Nao); }

aArquivoTexto::~aArquivoTexto() = default;

void aArquivoTexto::DefinirNomeArquivo(const std::string& nm) {
  fs::path caminho = fs::absolute(fs::path(nm)).lexically_normal();
  caminho.replace_extension(Extensao);
  NomeArquivo = caminho.string();
}

void aArquivoTexto::GuardarCopia(const std::string& nm) {
  fs::path copia = fs::path(nm).replace_extension(".BAK");
  std::error_code ec;
  if (!fs::exists(nm, ec)) {
    fs::remove(copia, ec);  // no file to keep: an old copy simply goes
    return;
  }
  // rename replaces an older copy atomically: the file is never lost.
  fs::rename(nm, copia, ec);
  if (ec) throw EInOutError("I/O error: não foi possível guardar a cópia " + copia.string() + ": " + ec.message());
}

void aArquivoTexto::Abrir() {
  if (Aberto) return;
  GuardarCopia(NomeArquivo);
  arquivo_.reset(std::fopen(NomeArquivo.c_str(), "wb"));
  if (!arquivo_) ErroES("criar");
  Aberto = true;
}

void aArquivoTexto::Fechar() {
  if (!Aberto) return;
  Aberto = false;
  std::FILE* f = arquivo_.release();
  bool falhou = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || falhou) ErroES("gravar");
}

void aArquivoTexto::ErroES(const char* operacao) const {
  throw EInOutError("I/O error: não foi possível " + std::string(operacao) + " o arquivo " + NomeArquivo + ": " +
                    std::strerror(errno));
}

void aArquivoTexto::EscreverBytes(std::string_view s) {
  if (!Aberto) throw EInOutError("I/O error: o arquivo " + NomeArquivo + " não está aberto");
  if (!s.empty() && std::fwrite(s.data(), 1, s.size(), arquivo_.get()) != s.size()) ErroES("gravar");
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
