// The unit of one sub-machine: the machine class in the interface; in the
// implementation the project's own atom names as constants, the state and
// function classes, then the machine's
// CriarConfiguracaoInicial (entry machine, states and functions created and
// added, initial state defined) and DefinirConfiguracaoInicial (every state
// and function configured, or an initialisation error reported).
#include "engine/emissao.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo {
namespace {

using G_ = aGeradorPrograma;

// Declares class "a"+M, derived from aSubMaquina, with the two overridden procedures. For M
// "Expr", the class is aExpr. These names must match the qualified names that IniciarProcedimento
// writes in the implementation.
void GerarDeclaracaoSubMaquina(aGeradorPrograma& G, const std::string& M) {
  G.IniciarClasse("a" + M, "aSubMaquina");
  G.IniciarPublic();
  G.DeclararProcedure("CriarConfiguracaoInicial", false);
  G.DeclararOverride();
  G.DeclararProcedure("DefinirConfiguracaoInicial", false);
  G.DeclararOverride();
  G.TerminarClasse();
}

// The heading of a configuration procedure with its local variables.
void IniciarProcedimento(aGeradorPrograma& G, const aSubMaquina& M, const std::string& operacao) {
  G.DeclararProcedure(G_::NomeQualificado("a" + M.Nome(), operacao), false);
  G.IniciarVariaveis();
  G.DeclararVariavel("EstadoInicial", "aEstado");
  // FuncaoAdaptativa is used only by the function loops, which emit nothing when there are no
  // functions, so it is declared only when there are some.
  if (M.Funcoes().Count() > 0) G.DeclararVariavel("FuncaoAdaptativa", "aFuncao");
  G.IniciarBloco();
}

// if [NOT] Localizar('nome', variavel) then begin
void IniciarSeLocalizado(aGeradorPrograma& G, bool negar, const std::string& localizar, const std::string& nome,
                         const std::string& variavel) {
  G.IniciarIf();
  // The creation code uses the negated form, so it creates and adds an object only when the lookup
  // does not find one. The configuration code uses the plain form.
  if (negar) G.Negar();
  G.ChamarProcedimento(localizar, true);
  G.AdicionarArgumento(G_::LiteralString(nome));
  G.AdicionarArgumento(variavel);
  G.TerminarChamada();
  G.IniciarThen();
}

void GerarMaquinaEntrada(aGeradorPrograma& G, const aSubMaquina& M) {
  // The name is stored first because both branches, and the error raised below, read
  // FNomeMaquinaEntrada.
  G.Atribuir("FNomeMaquinaEntrada", G_::LiteralString(M.NomeMaquinaEntrada));
  G.TerminarComando();
  // A character-level machine reads CadeiaEntrada directly, so the lookup and its error are
  // skipped.
  if (NivelCaractere(M)) {
    G.Atribuir("FMaquinaEntrada", "CadeiaEntrada");
    G.TerminarComando();
    return;
  }
  G.IniciarIf();
  G.Negar();
  // The owner is cast to aCompilador and looks up the entry machine by name into FMaquinaEntrada.
  // When it is not found, the generated code raises EAbort.
  G.ChamarProcedimento(G_::NomeQualificado(G_::Conversao("Self.Owner", "aCompilador"), "LocalizarMaquinaString"),
                       true);
  G.AdicionarArgumento("FNomeMaquinaEntrada");
  G.AdicionarArgumento("FMaquinaEntrada");
  G.TerminarChamada();
  G.IniciarThen();
  G.Levantar();
  G.ChamarProcedimento(G_::NomeQualificado("EAbort", "CreateFmt"), true);
  G.AdicionarArgumento("erMaquinaEntradaInexistente");
  // The empty argument lets the set that follows get its separator like any other argument.
  G.AdicionarArgumento("");
  // The set holds the entry machine's name, then the machine's own name, which is the order
  // erMaquinaEntradaInexistente expects.
  G.IniciarConjunto("FNomeMaquinaEntrada");
  G.AdicionarElemento(G_::NomeQualificado("Self", "Nome"));
  G.TerminarConjunto();
  G.TerminarChamada();
  G.TerminarComando();
  G.TerminarIf();
}

void GerarCriacaoDoEstado(aGeradorPrograma& G, const aSubMaquina& M, const aEstado& E) {
  IniciarSeLocalizado(G, true, "LocalizarEstadoString", E.Nome(), "EstadoInicial");
  // The initial state is matched by name, not by pointer.
  const bool inicial = M.EstadoInicial != nullptr && M.EstadoInicial->Nome() == E.Nome();
  if (inicial) {
    // The initial state is created into the EstadoInicial variable and then added, so the variable
    // holds it after the if.
    G.IniciarAtribuicao("EstadoInicial");
    GerarCriacaoEstado(G, *M.EstadoInicial);
    G.TerminarComando();
    G.ChamarProcedimento("AdicionarEstado", true);
    G.AdicionarArgumento("EstadoInicial");
  } else {
    G.ChamarProcedimento("AdicionarEstado", true);
    // Any other state is created directly as the argument of AdicionarEstado.
    GerarCriacaoEstado(G, E);
  }
  G.TerminarChamada();
  G.TerminarComando();
  G.TerminarIf();
  // DefinirEstadoInicial is written outside the if. EstadoInicial holds the state in both cases:
  // the lookup found it, or the branch just created it.
  if (inicial) {
    G.ChamarProcedimento("DefinirEstadoInicial", true);
    G.AdicionarArgumento("EstadoInicial");
    G.TerminarChamada();
    G.TerminarComando();
  }
}

void GerarCriarConfiguracaoInicial(aGeradorPrograma& G, const aSubMaquina& M) {
  G.ComentarioLinha("Implementacao Da SubMaquina " + M.Nome());
  IniciarProcedimento(G, M, "CriarConfiguracaoInicial");
  G.Atribuir("GerarImagemAtomo", M.GerarImagemAtomo ? "TRUE" : "FALSE");
  G.TerminarComando();
  // The entry machine is bound before any state is created. aEstado::CapacidadeDaMaquina sizes
  // each new state's table from its owner's entry machine.
  GerarMaquinaEntrada(G, M);
  for (auto* estado : M.Estados().Ordenadas()) GerarCriacaoDoEstado(G, M, *estado);
  for (auto* funcao : M.Funcoes().Ordenadas()) {
    IniciarSeLocalizado(G, true, "LocalizarFuncaoString", funcao->Name(), "FuncaoAdaptativa");
    G.ChamarProcedimento("AdicionarFuncao", true);
    GerarCriacaoFuncao(G, *funcao);
    G.TerminarChamada();
    G.TerminarComando();
    G.TerminarIf();
  }
  G.TerminarBloco();
}

// if Localizar('nome', variavel) then begin variavel.DefinirConfiguracaoInicial;
// end else begin CallBackProcs.AdicionarErro(0,0,0, erInicializacao + 'nome' ); end;
void GerarConfiguracaoDe(aGeradorPrograma& G, const std::string& localizar, const std::string& nome,
                         const std::string& variavel) {
  // A found object is configured through the variable. A missing one is reported as
  // erInicializacao plus its name at position 0,0,0, and the loop goes on.
  IniciarSeLocalizado(G, false, localizar, nome, variavel);
  G.ChamarProcedimento(G_::NomeQualificado(variavel, "DefinirConfiguracaoInicial"), false);
  G.TerminarComando();
  G.IniciarElse();
  G.ChamarProcedimento(G_::NomeQualificado("CallBackProcs", "AdicionarErro"), true);
  // The three positions and the message are written as one raw argument.
  G.AdicionarArgumento("0,0,0, erInicializacao + " + G_::LiteralString(nome));
  G.TerminarChamada();
  G.TerminarIf();
}

void GerarDefinirConfiguracaoInicial(aGeradorPrograma& G, const aSubMaquina& M) {
  IniciarProcedimento(G, M, "DefinirConfiguracaoInicial");
  // States are configured first, then functions, with the same two variables reused for each
  // lookup.
  for (auto* estado : M.Estados().Ordenadas())
    GerarConfiguracaoDe(G, "LocalizarEstadoString", estado->Nome(), "EstadoInicial");
  for (auto* funcao : M.Funcoes().Ordenadas())
    GerarConfiguracaoDe(G, "LocalizarFuncaoString", funcao->Name(), "FuncaoAdaptativa");
  G.TerminarBloco();
}

void GerarImplementacaoSubMaquina(aGeradorPrograma& G, const aSubMaquina& M) {
  // One type section holds the declarations of every state and function class. Their method bodies
  // follow, and the machine's two procedures come last.
  G.IniciarTipos();
  for (auto* estado : M.Estados().Ordenadas()) GerarDeclaracaoEstado(G, *estado);
  for (auto* funcao : M.Funcoes().Ordenadas()) GerarDeclaracaoFuncao(G, *funcao);
  for (auto* estado : M.Estados().Ordenadas()) GerarImplementacaoEstado(G, M, *estado);
  for (auto* funcao : M.Funcoes().Ordenadas()) GerarImplementacaoFuncao(G, M, *funcao);
  GerarCriarConfiguracaoInicial(G, M);
  GerarDefinirConfiguracaoInicial(G, M);
}

}  // namespace

void aSubMaquina::GerarUnidade(aGeradorPrograma& Gerador) const {
  aGeradorPrograma& G = Gerador;
  G.IniciarUnit(Nome());
  G.IniciarInterface();
  G.IniciarUses("TavoObjects");
  G.TerminarUses();
  G.IniciarTipos();
  GerarDeclaracaoSubMaquina(G, Nome());
  G.IniciarImplementation();
  G.IniciarUses("TavoErros");
  for (const char* u : {"Support", "TavoSemantica", "TavoCompilador", "TavoAcaoAdaptativa", "TavoFuncao", "SysUtils"})
    G.AdicionarUses(u);
  G.TerminarUses();
  // The atom constants are written after the implementation uses and before any code, so state
  // code can refer to atoms by the names that GerarConstantesAtomos declares.
  GerarConstantesAtomos(G);
  GerarImplementacaoSubMaquina(G, *this);
  G.TerminarUnit();
}

}  // namespace tavo
