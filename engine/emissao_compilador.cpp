// The unit of a compiler: its class, whose constructor creates the initial
// machine, adds every machine, then runs CriarConfiguracaoInicial of every
// machine and only afterwards DefinirConfiguracaoInicial of every machine, so
// that every state, function and machine exists before a transition names it.
// Each machine's own unit is written, through a writer of its own, while the
// compiler's uses list is being written.
#include "engine/callback.h"
#include "engine/compilador.h"
#include "engine/emissao.h"
#include "engine/erros.h"
#include "engine/nomes.h"

namespace tavo {
namespace {

using G_ = aGeradorPrograma;

void DeclararParametrosCreateName(aGeradorPrograma& G) {
  G.DeclararParametro("AOwner", "TComponent", false);
  G.DeclararParametro("ACallBack", "aCallBackProcs", false);
  G.DeclararParametro("nm", "string", false);
  G.TerminarParametros();
}

void GerarDeclaracaoCompilador(aGeradorPrograma& G, const std::string& classe) {
  G.IniciarClasse(classe, "aCompilador");
  G.IniciarPublic();
  G.DeclararConstructor("CreateName", true);
  DeclararParametrosCreateName(G);
  G.TerminarClasse();
}

void ChamarComArgumento(aGeradorPrograma& G, const std::string& procedimento, const std::string& argumento) {
  G.ChamarProcedimento(procedimento, true);
  G.AdicionarArgumento(argumento);
  G.TerminarChamada();
  G.TerminarComando();
}

// Runs `operacao` of every machine, or reports the one not found.
void GerarConfiguracaoMaquinas(aGeradorPrograma& G, const aTabelaMaquinas& maquinas, const std::string& operacao) {
  for (auto* maquina : maquinas.Ordenadas()) {
    G.IniciarIf();
    G.ChamarProcedimento("LocalizarMaquinaString", true);
    G.AdicionarArgumento(G_::LiteralString(maquina->Nome()));
    G.AdicionarArgumento("MaquinaInicial");
    G.TerminarChamada();
    G.IniciarThen();
    G.ChamarProcedimento(G_::NomeQualificado("MaquinaInicial", operacao), false);
    G.TerminarComando();
    G.IniciarElse();
    G.ChamarProcedimento(G_::NomeQualificado("CallBackProcs", "AdicionarErro"), true);
    G.AdicionarArgumento("0,0,0, erInicializacao + " + G_::LiteralString(maquina->Nome()));
    G.TerminarChamada();
    G.TerminarIf();
  }
}

void GerarConstrutor(aGeradorPrograma& G, const aCompilador& C, const std::string& classe) {
  G.DeclararConstructor(G_::NomeQualificado(classe, "CreateName"), true);
  DeclararParametrosCreateName(G);
  G.IniciarVariaveis();
  G.DeclararVariavel("MaquinaInicial", "aSubMaquina");
  G.IniciarBloco();
  G.ChamarInherited("CreateName", true);
  for (const char* a : {"AOwner", "ACallBack", "nm"}) G.AdicionarArgumento(a);
  G.TerminarChamada();
  G.TerminarComando();
  const aSubMaquina* inicial = C.MaquinaInicial;
  if (inicial != nullptr) {
    G.IniciarAtribuicao("MaquinaInicial");
    GerarCriacaoSubMaquina(G, *inicial);
    G.TerminarComando();
    ChamarComArgumento(G, "AdicionarMaquina", "MaquinaInicial");
    ChamarComArgumento(G, "DefinirMaquinaInicial", "MaquinaInicial");
  }
  for (auto* maquina : C.Maquinas().Ordenadas()) {
    if (inicial != nullptr && maquina->Nome() == inicial->Nome()) continue;
    G.ChamarProcedimento("AdicionarMaquina", true);
    GerarCriacaoSubMaquina(G, *maquina);
    G.TerminarChamada();
    G.TerminarComando();
  }
  GerarConfiguracaoMaquinas(G, C.Maquinas(), "CriarConfiguracaoInicial");
  GerarConfiguracaoMaquinas(G, C.Maquinas(), "DefinirConfiguracaoInicial");
  G.TerminarBloco();
}

void GerarImplementacaoCompilador(aGeradorPrograma& G, const aCompilador& C, const std::string& classe) {
  G.IniciarUses("TavoObjects");
  G.AdicionarUses("TavoErros");
  for (auto* maquina : C.Maquinas().Ordenadas()) {
    std::unique_ptr<aGeradorPrograma> unidade = G.NovoGerador(maquina->Nome());
    maquina->GerarUnidade(*unidade);
    unidade->Fechar();
    G.AdicionarUses(maquina->Nome());
  }
  G.TerminarUses();
  GerarConstrutor(G, C, classe);
}

// A machine named like its compiler (names of units ignore case) would write
// its unit over the compiler's, which is still open.
void VerificarNomesUnidades(const aGeradorPrograma& G, const aCompilador& C) {
  for (auto* maquina : C.Maquinas().Ordenadas())
    if (MesmoNome(maquina->Nome(), C.Nome()))
      ReportarErro(G.CallBackProcs(), 1, 1, 1, erUnidadeDoCompilador(maquina->Nome()));
}

}  // namespace

void aCompilador::GerarPrograma(aGeradorPrograma& Gerador) {
  aGeradorPrograma& G = Gerador;
  VerificarNomesUnidades(G, *this);
  const std::string classe = "a" + Nome();
  G.IniciarUnit(Nome());
  G.IniciarInterface();
  G.IniciarUses("TavoCompilador");
  G.AdicionarUses("Classes");
  G.AdicionarUses("TavoaCallBack");
  G.TerminarUses();
  G.IniciarTipos();
  GerarDeclaracaoCompilador(G, classe);
  G.IniciarVariaveis();
  G.DeclararVariavel("Compilador", classe);
  G.IniciarImplementation();
  GerarImplementacaoCompilador(G, *this, classe);
  G.TerminarUnit();
}

}  // namespace tavo
