// The indented text-file writer. It writes one file of lines of at most 80
// columns, piece by piece: each piece goes on the current line while it fits,
// on a new line at the current indentation when it does not, and, when it
// does not fit after the indentation either, moved left so that it ends in
// column 80. A piece is never split. Lines end with CR LF. The text goes to a
// temporary file beside the target; closing puts it in place, the previous
// file of that name kept under the extension ".BAK". So a write that fails
// leaves the last good file and its copy as they were.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/arquivo_atomico.h"
#include "engine/excecoes.h"

namespace tavo {

class TAVO_API aArquivoTexto {
 public:
  static constexpr int Colunas = 80;
  static constexpr int IndentacaoMaxima = 60;

  // Names the file (with extension ".pas") and opens it.
  explicit aArquivoTexto(const std::string& nm);
  // Names the file without opening it: the user may change Extensao, name
  // the file again and then call Abrir.
  static aArquivoTexto CreateSemAbrir(const std::string& nm);
  // Closes the file when it is open, ignoring a failure; call Fechar to have
  // it reported. A writer destroyed by an exception discards what it wrote.
  ~aArquivoTexto();
  aArquivoTexto(const aArquivoTexto&) = delete;
  aArquivoTexto& operator=(const aArquivoTexto&) = delete;

  // NomeArquivo := nm expanded against the current directory, its extension
  // replaced by Extensao.
  void DefinirNomeArquivo(const std::string& nm);
  // Keeps the file nm under the extension ".BAK" too, replacing an older
  // copy; nm itself stays.
  static void GuardarCopia(const std::string& nm);
  // Starts a new text for NomeArquivo; nothing when open.
  void Abrir();
  // Writes the text out and puts it in place of NomeArquivo, whose previous
  // file becomes the ".BAK" copy; raises EInOutError when that fails, with
  // the previous file and copy untouched.
  void Fechar();

  void Escrever(std::string_view s);
  void EscreverLinha(std::string_view s);
  // Ends the line n times: the current one, then n - 1 empty lines.
  void PularLinhas(int n);

  void ReiniciarIndentacao();
  void Indentar();
  void Desindentar();
  void DefinirPasso(int n) { Passo = n; }

  std::string NomeArquivo;
  std::string Extensao = ".pas";
  int Passo = 3;
  int Indentacao = 0;
  int Coluna = 0;
  bool Aberto = false;
  bool InicioLinha = false;

 private:
  enum class Abrindo { Sim, Nao };
  aArquivoTexto(const std::string& nm, Abrindo abrindo);

  void PosicionarTexto(int n);
  void ColocarNoInicio(int n);
  void IndentarLinha(int n);
  void EscreverBytes(std::string_view s);
  void EscreverEspacos(int n);
  void TerminarLinha();
  [[noreturn]] void ErroES(const char* operacao) const;

  std::unique_ptr<ArquivoTemporario> arquivo_;
  int excecoesAoAbrir_ = 0;  // exceptions in flight when the file was opened
};

}  // namespace tavo
