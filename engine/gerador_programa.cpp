// How the source writer keeps track of open constructs: the context stack.
//
// Each operation writes its fixed texts and the caller's names as separate
// pieces through the indented text writer (arquivo_texto.cpp), which breaks
// lines between pieces. What an operation writes may depend on what is open,
// so the constructs push a context code when they open and pop it when they
// close:
//   IniciarUnit            ContextoUnit (cleared by Interface,
//                          Implementation and the unit's end)
//   IniciarUses            ContextoUses, popped by TerminarUses
//   TYPE / VAR / CONST     ContextoDeclaracoes, pushed by the first section
//                          only: a further section just starts a new title,
//                          and IniciarBloco pops it to close the sections
//                          before "begin"
//   IniciarClasse          ContextoClasse, popped by TerminarClasse
//   DeclararParametro      ContextoParametros, pushed by the first
//                          parameter (later ones write "; " first), popped
//                          by TerminarParametros
//   a call with arguments  ContextoArgumentos, replaced by
//                          ContextoArgumentosSeguintes at the first
//                          argument (later ones write ", " first), popped
//                          by TerminarChamada
//   IniciarConjunto        ContextoConjunto, popped by TerminarConjunto
// The stack holds at most CapacidadeContexto codes. A push onto a full stack
// or a pop from an empty one is reported through the callback record's error
// handler and ignored, so a faulty caller gets a report and a file, not a
// crash.
#include "engine/gerador_programa.h"

#include "engine/callback.h"
#include "engine/erros.h"

namespace tavo {
namespace {

void Reportar(aCallBackProcs* cb, const std::string& msg) {
  if (cb != nullptr && cb->AdicionarErro) cb->AdicionarErro(1, 1, 1, msg);
}

}  // namespace

aGeradorPrograma::aGeradorPrograma(const std::string& NomeArquivo, aCallBackProcs* CallBackProcs,
                                   std::filesystem::path Pasta)
    : pasta_(std::move(Pasta)),
      arquivo_(std::make_unique<aArquivoTexto>(NaPasta(NomeArquivo))),
      callBackProcs_(CallBackProcs) {}

aGeradorPrograma::~aGeradorPrograma() = default;

std::unique_ptr<aGeradorPrograma> aGeradorPrograma::NovoGerador(const std::string& nm) const {
  return std::make_unique<aGeradorPrograma>(nm, callBackProcs_, pasta_);
}

std::string aGeradorPrograma::NaPasta(std::string_view nm) const {
  return pasta_.empty() ? std::string(nm) : (pasta_ / nm).string();
}

// ---- the context stack

int aGeradorPrograma::TopoPilha() const {
  return topoContexto_ < 0 ? -1 : contexto_[static_cast<std::size_t>(topoContexto_)];
}

void aGeradorPrograma::Empilhar(int Codigo) {
  if (topoContexto_ + 1 >= CapacidadeContexto) {
    Reportar(callBackProcs_, erPilhaCheia);
    return;
  }
  contexto_[static_cast<std::size_t>(++topoContexto_)] = Codigo;
}

int aGeradorPrograma::Desempilhar() {
  if (topoContexto_ < 0) {
    Reportar(callBackProcs_, erPilhaVazia);
    return -1;
  }
  return contexto_[static_cast<std::size_t>(topoContexto_--)];
}

// ---- unit structure

void aGeradorPrograma::IniciarUnit(std::string_view nm) {
  Empilhar(ContextoUnit);
  // The file is opened when the writer is made; a unit names it only when
  // it is not open yet.
  if (!arquivo_->Aberto) {
    arquivo_->DefinirNomeArquivo(NaPasta(nm));
    arquivo_->Abrir();
  }
  arquivo_->ReiniciarIndentacao();
  W("Unit ");
  W(nm);
  WL(";");
  arquivo_->PularLinhas(1);
}

void aGeradorPrograma::IniciarInterface() {
  arquivo_->PularLinhas(1);
  LimparPilha();
  arquivo_->ReiniciarIndentacao();
  WL("Interface");
}

void aGeradorPrograma::IniciarImplementation() {
  arquivo_->PularLinhas(1);
  LimparPilha();
  arquivo_->ReiniciarIndentacao();
  WL("Implementation");
}

void aGeradorPrograma::TerminarUnit() {
  arquivo_->PularLinhas(1);
  LimparPilha();
  arquivo_->ReiniciarIndentacao();
  WL("end.");
}

void aGeradorPrograma::IniciarUses(std::string_view nm) {
  Empilhar(ContextoUses);
  arquivo_->ReiniciarIndentacao();
  W("uses ");
  W(nm);
}

void aGeradorPrograma::AdicionarUses(std::string_view nm) {
  W(",");
  W(nm);
}

void aGeradorPrograma::TerminarUses() {
  Desempilhar();
  WL(";");
  arquivo_->PularLinhas(2);
}

void aGeradorPrograma::AbrirSecao(std::string_view titulo) {
  if (TopoPilha() == ContextoDeclaracoes)
    arquivo_->Desindentar();
  else
    Empilhar(ContextoDeclaracoes);
  arquivo_->PularLinhas(1);
  WL(titulo);
  arquivo_->Indentar();
}

void aGeradorPrograma::IniciarTipos() { AbrirSecao("TYPE"); }
void aGeradorPrograma::IniciarVariaveis() { AbrirSecao("VAR"); }
void aGeradorPrograma::IniciarConstantes() { AbrirSecao("CONST"); }

// ---- declarations

void aGeradorPrograma::IniciarClasse(std::string_view nm, std::string_view Pai) {
  Empilhar(ContextoClasse);
  arquivo_->PularLinhas(1);
  W(nm);
  W("= class ");
  if (!Pai.empty()) {
    W("( ");
    W(Pai);
    WL(" )");
  } else {
    arquivo_->PularLinhas(1);
  }
  arquivo_->Indentar();
}

void aGeradorPrograma::IniciarPublic() {
  arquivo_->PularLinhas(1);
  arquivo_->Desindentar();
  WL("public");
  arquivo_->Indentar();
}

void aGeradorPrograma::TerminarClasse() {
  arquivo_->Desindentar();
  WL("end;");
  arquivo_->PularLinhas(1);
  Desempilhar();
}

void aGeradorPrograma::DeclararRotina(std::string_view palavra, std::string_view nm, bool ComParametros) {
  W(palavra);
  W(nm);
  if (ComParametros)
    W("(");
  else
    WL(";");
}

void aGeradorPrograma::DeclararProcedure(std::string_view nm, bool ComParametros) {
  DeclararRotina("PROCEDURE ", nm, ComParametros);
}

void aGeradorPrograma::DeclararConstructor(std::string_view nm, bool ComParametros) {
  DeclararRotina("CONSTRUCTOR ", nm, ComParametros);
}

void aGeradorPrograma::DeclararParametro(std::string_view nm, std::string_view Tipo, bool PorReferencia) {
  if (TopoPilha() == ContextoParametros)
    W("; ");
  else
    Empilhar(ContextoParametros);
  if (PorReferencia) W("var ");
  W(nm);
  W(":");
  W(Tipo);
}

void aGeradorPrograma::TerminarParametros() {
  Desempilhar();
  WL(" );");
}

void aGeradorPrograma::DeclararVariavel(std::string_view nm, std::string_view Tipo) {
  W(nm);
  W(" : ");
  W(Tipo);
  WL(";");
}

void aGeradorPrograma::DeclararConstante(std::string_view nm, std::string_view Valor) {
  W(nm);
  W(" = ");
  W(Valor);
  WL(";");
}

void aGeradorPrograma::DeclararOverride() { WL("override;"); }

void aGeradorPrograma::Comentario(std::string_view Texto) {
  W("{");
  W(Texto);
  W("}");
}

void aGeradorPrograma::ComentarioLinha(std::string_view Texto) {
  Comentario(Texto);
  arquivo_->PularLinhas(1);
}

// ---- statements

void aGeradorPrograma::IniciarBloco() {
  if (TopoPilha() == ContextoDeclaracoes) {
    arquivo_->Desindentar();
    Desempilhar();
  }
  WL("begin");
  arquivo_->Indentar();
}

void aGeradorPrograma::TerminarBloco() {
  arquivo_->Desindentar();
  W("end");
  WL(";");
  arquivo_->PularLinhas(1);
}

void aGeradorPrograma::AbrirListaArgumentos(bool ComArgumentos) {
  if (!ComArgumentos) return;
  W("(");
  Empilhar(ContextoArgumentos);
}

void aGeradorPrograma::ChamarInherited(std::string_view nm, bool ComArgumentos) {
  W("inherited ");
  W(nm);
  AbrirListaArgumentos(ComArgumentos);
}

void aGeradorPrograma::ChamarProcedimento(std::string_view nm, bool ComArgumentos) {
  W(nm);
  AbrirListaArgumentos(ComArgumentos);
}

void aGeradorPrograma::AdicionarArgumento(std::string_view Texto) {
  if (TopoPilha() == ContextoArgumentos) {
    Desempilhar();
    Empilhar(ContextoArgumentosSeguintes);
  } else {
    W(", ");
  }
  W(Texto);
}

void aGeradorPrograma::TerminarChamada() {
  Desempilhar();
  W(")");
}

void aGeradorPrograma::IniciarAtribuicao(std::string_view nm) {
  W(nm);
  W(" := ");
}

void aGeradorPrograma::Atribuir(std::string_view nm, std::string_view Valor) {
  W(nm);
  W(" := ");
  W(Valor);
}

void aGeradorPrograma::TerminarComando() { WL(";"); }

void aGeradorPrograma::IniciarIf() { W("if "); }

void aGeradorPrograma::IniciarThen() {
  W(" then ");
  IniciarBloco();
}

void aGeradorPrograma::IniciarElse() {
  arquivo_->Desindentar();
  W("end else ");
  IniciarBloco();
}

void aGeradorPrograma::Negar() { W("NOT "); }
void aGeradorPrograma::Levantar() { W(" raise "); }

void aGeradorPrograma::IniciarConjunto(std::string_view Primeiro) {
  W("[");
  W(Primeiro);
  Empilhar(ContextoConjunto);
}

void aGeradorPrograma::AdicionarElemento(std::string_view Texto) {
  W(", ");
  W(Texto);
}

void aGeradorPrograma::TerminarConjunto() {
  Desempilhar();
  W("]");
}

// ---- texts

std::string aGeradorPrograma::NomeQualificado(std::string_view a, std::string_view b) {
  std::string r(a);
  r += '.';
  r += b;
  return r;
}

std::string aGeradorPrograma::LiteralString(std::string_view Texto) {
  std::string r = " '";
  for (char c : Texto) {
    auto b = static_cast<unsigned char>(c);
    if (b < 32 || b == 127) {
      r += "'#" + std::to_string(b) + "'";
    } else {
      if (c == '\'') r += '\'';
      r += c;
    }
  }
  r += "' ";
  return r;
}

std::string aGeradorPrograma::Conversao(std::string_view Expressao, std::string_view Tipo) {
  std::string r = "(";
  r += Expressao;
  r += " as ";
  r += Tipo;
  r += ')';
  return r;
}

}  // namespace tavo
