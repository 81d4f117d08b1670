// The source writer: writes one Object Pascal unit, one operation per
// syntactic construct (unit heading, uses lists, declaration sections,
// classes, headings, blocks, calls, assignments, conditionals, sets,
// comments). Every operation writes fixed texts and the caller's names as
// separate pieces through an indented text-file writer, which places them and
// breaks lines between them. A stack of at most 21 context codes remembers the
// open constructs: whether the next parameter or argument needs a separator,
// and whether a declaration section must close before a block. Misuse of the
// stack is reported through the error handler of the callback record and
// writing goes on.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/arquivo_texto.h"
#include "engine/excecoes.h"

namespace tavo {

class aCallBackProcs;

class TAVO_API aGeradorPrograma {
 public:
  // Context codes: the open constructs.
  enum CodigoContexto : int {
    ContextoUnit = 0,
    ContextoClasse = 2,
    ContextoUses = 4,
    ContextoDeclaracoes = 5,       // a TYPE or VAR section
    ContextoParametros = 6,        // a formal parameter list with a parameter
    ContextoArgumentos = 8,        // an argument list before its first argument
    ContextoArgumentosSeguintes = 9,
    ContextoConjunto = 10,
  };
  static constexpr int CapacidadeContexto = 21;

  // Opens `NomeArquivo` with extension ".pas" in the folder `Pasta` at once
  // (a previous file becomes ".BAK"); an empty folder is the current
  // directory, a relative one is taken from it. The record is not owned.
  aGeradorPrograma(const std::string& NomeArquivo, aCallBackProcs* CallBackProcs,
                   std::filesystem::path Pasta = {});
  // Closes the file, ignoring a failure; call Fechar to have it reported.
  ~aGeradorPrograma();
  aGeradorPrograma(const aGeradorPrograma&) = delete;
  aGeradorPrograma& operator=(const aGeradorPrograma&) = delete;

  // A writer for the file `nm` in the same folder, reporting to the same
  // record.
  std::unique_ptr<aGeradorPrograma> NovoGerador(const std::string& nm) const;
  aArquivoTexto& Arquivo() { return *arquivo_; }
  aCallBackProcs* CallBackProcs() const { return callBackProcs_; }
  // Closes the file; raises EInOutError when its text could not be written.
  void Fechar() { arquivo_->Fechar(); }

  // The context stack.
  int TopoPilha() const;
  void LimparPilha() { topoContexto_ = -1; }
  void Empilhar(int Codigo);
  int Desempilhar();

  // Unit structure.
  void IniciarUnit(std::string_view nm);
  void IniciarInterface();
  void IniciarImplementation();
  void TerminarUnit();
  void IniciarUses(std::string_view nm);
  void AdicionarUses(std::string_view nm);
  void TerminarUses();
  void IniciarTipos();
  void IniciarVariaveis();
  void IniciarConstantes();

  // Declarations.
  void IniciarClasse(std::string_view nm, std::string_view Pai);
  void IniciarPublic();
  void TerminarClasse();
  void DeclararProcedure(std::string_view nm, bool ComParametros);
  void DeclararConstructor(std::string_view nm, bool ComParametros);
  void DeclararParametro(std::string_view nm, std::string_view Tipo, bool PorReferencia);
  void TerminarParametros();
  void DeclararVariavel(std::string_view nm, std::string_view Tipo);
  void DeclararConstante(std::string_view nm, std::string_view Valor);
  void DeclararOverride();
  void Comentario(std::string_view Texto);
  void ComentarioLinha(std::string_view Texto);

  // Statements.
  void IniciarBloco();
  void TerminarBloco();
  void ChamarInherited(std::string_view nm, bool ComArgumentos);
  void ChamarMetodo(std::string_view nm, bool ComArgumentos) { ChamarProcedimento(nm, ComArgumentos); }
  void ChamarProcedimento(std::string_view nm, bool ComArgumentos);
  void AdicionarArgumento(std::string_view Texto);
  void TerminarChamada();
  void IniciarAtribuicao(std::string_view nm);
  void Atribuir(std::string_view nm, std::string_view Valor);
  void TerminarComando();
  void IniciarIf();
  void IniciarThen();
  void IniciarElse();
  void TerminarIf() { TerminarBloco(); }
  void Negar();
  void Levantar();
  void IniciarConjunto(std::string_view Primeiro);
  void AdicionarElemento(std::string_view Texto);
  void TerminarConjunto();

  // Texts built without writing.
  static std::string NomeQualificado(std::string_view a, std::string_view b);
  // A Pascal string literal between two spaces. Quotes are doubled and
  // control characters written as #nn, so no text can end the literal early.
  static std::string LiteralString(std::string_view Texto);
  static std::string Conversao(std::string_view Expressao, std::string_view Tipo);

 private:
  void W(std::string_view s) { arquivo_->Escrever(s); }
  void WL(std::string_view s) { arquivo_->EscreverLinha(s); }
  void AbrirSecao(std::string_view titulo);
  void DeclararRotina(std::string_view palavra, std::string_view nm, bool ComParametros);
  void AbrirListaArgumentos(bool ComArgumentos);
  // The file `nm` in this writer's folder.
  std::string NaPasta(std::string_view nm) const;

  std::filesystem::path pasta_;
  std::unique_ptr<aArquivoTexto> arquivo_;
  std::array<int, CapacidadeContexto> contexto_{};
  int topoContexto_ = -1;
  aCallBackProcs* callBackProcs_;
};

}  // namespace tavo
