// Stream forms of the recogniser model: source positions, states,
// transitions, sub-machines with their import and export images, and the
// compiler object. Nested model objects travel inside defined properties.
//
// A machine marked as a module holds local atom numbers: a token-level
// machine's origin atoms index its imports image, and every pushed atom
// indexes its exports image (a negative one is a global code written
// negated). Reading such a machine turns them into the global numbers of the
// compiler's atom names; a name no loaded module exports fails the read.
#include <string>

#include "engine/acao_adaptativa.h"
#include "engine/compilador.h"
#include "engine/contexto.h"
#include "engine/debug_info.h"
#include "engine/erros.h"
#include "engine/estado.h"
#include "engine/fluxo_componentes.h"
#include "engine/fluxo_modelo.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"
#include "engine/transicao.h"

namespace tavo {

namespace {

// OrigensLocais excludes a machine whose input machine is named "CadeiaEntrada", so its origin
// atoms are taken as read even when it is a module.
bool EMaquinaDeCaracteres(const aSubMaquina& m) { return m.NomeMaquinaEntrada == "CadeiaEntrada"; }

// The compiler whose atom names number a module: the one that owns the
// machine, else the thread's current compiler.
const aCompilador* CompiladorDeAtomos(const aSubMaquina& m) {
  // The dynamic_cast yields nullptr when there is no owner or the owner is not a compiler, and the
  // thread's current compiler is used instead.
  if (auto* c = dynamic_cast<const aCompilador*>(m.Owner())) return c;
  return Contexto().CompiladorAtual;
}

}  // namespace

int32_t AtomoGlobal(TReader& r, const aSubMaquina& m, const std::vector<std::string>& imagem, int32_t local) {
  // A local position must index the image. For example, with an image of two names, 0 and 1 pass
  // and 2 or -1 fail.
  if (local < 0 || static_cast<std::size_t>(local) >= imagem.size())
    r.Erro(erAtomoLocal(local, m.Nome()));
  const std::string& nome = imagem[static_cast<std::size_t>(local)];
  const aCompilador* c = CompiladorDeAtomos(m);
  // Without any compiler the result is -1, which leads to the same not-exported error as an
  // unknown name.
  int32_t global = c != nullptr ? c->NumeroAtomo(nome) : -1;
  if (global < 0)
    r.Erro(erAtomoNaoExportado(nome, m.Nome()));
  return global;
}

// This is false for nullptr, so a state that no sub-machine owns keeps its atoms as read.
bool OrigensLocais(const aSubMaquina* m) { return m != nullptr && m->Modulo && !EMaquinaDeCaracteres(*m); }

void VerificarAtomoLido(TReader& r, int32_t atomo, bool indefinido) {
  // -1 passes only where the caller allows the undefined atom. Any other value must lie in
  // 0..AtomoMaximo.
  if (indefinido && atomo == -1) return;
  if (atomo < 0 || atomo > AtomoMaximo) r.Erro(erAtomoForaDosLimites(atomo));
}

void VerificarOffsetLido(TReader& r, int32_t offset) {
  // -1 and every non-negative value pass. Only values below -1 fail here.
  if (offset < -1) r.ErroValor();
}

void ExigirNome(TReader& r, const TComponent& c) {
  // The error names the class, since the object has no name to report.
  if (c.Name().empty()) r.Erro(erSemNome(c.ClassName()));
}

void EscreverOpcional(TWriter& w, TComponent* c) {
  // The flag always comes first. LerOpcional reads the same shape, a Boolean and then a nested
  // record only when it is true.
  w.WriteBoolean(c != nullptr);
  if (c != nullptr) w.WriteComponent(*c);
}

// ---- aDebugInfo

void aDebugInfo::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.IntegerProperty("Linha", Linha);
  w.IntegerProperty("ColunaInicio", ColunaInicio);
  w.IntegerProperty("ColunaFim", ColunaFim);
}

bool aDebugInfo::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "Linha"))
    Linha = r.ReadInteger();
  else if (MesmoNome(nome, "ColunaInicio"))
    ColunaInicio = r.ReadInteger();
  else if (MesmoNome(nome, "ColunaFim"))
    ColunaFim = r.ReadInteger();
  else
    return TComponent::ReadProperty(r, nome);
  return true;
}

// ---- aEstado

void aEstado::DefineProperties(TFiler& f) {
  TComponent::DefineProperties(f);
  f.DefineProperty(
      "DebugInfo",
      [this](TReader& r) {
        // A fresh aDebugInfo with no owner replaces any earlier one. The unique_ptr DebugInfo
        // holds it.
        LerOpcional<aDebugInfo>(r, [this]() -> aDebugInfo& {
          DebugInfo.reset(new aDebugInfo(nullptr));
          return *DebugInfo;
        });
      },
      [this](TWriter& w) { EscreverOpcional(w, DebugInfo.get()); }, true);
  // The stream form is a list of pairs, each an atom number followed by the transition stored
  // under it.
  f.DefineProperty(
      "Transicoes", [this](TReader& r) { LerTransicoes(r); }, [this](TWriter& w) { EscreverTransicoes(w); }, true);
}

void aEstado::EscreverTransicoes(TWriter& w) {
  w.WriteListBegin();
  // The atom written is the table index. Empty slots are skipped, so the pairs need not be
  // consecutive.
  for (int32_t atomo = 0; atomo < tabela_.Count(); ++atomo) {
    if (aTransicao* t = tabela_.Obter(atomo)) {
      w.WriteInteger(atomo);
      w.WriteComponent(*t);
    }
  }
  w.WriteListEnd();
}

void aEstado::LerTransicoes(TReader& r) {
  auto* maquina = dynamic_cast<aSubMaquina*>(Owner());
  bool local = OrigensLocais(maquina);
  r.ReadListBegin();
  while (!r.EndOfList()) {
    int32_t atomo = r.ReadInteger();
    // The local number is turned into a global one before the range check, so the check sees the
    // global number.
    if (local) atomo = AtomoGlobal(r, *maquina, maquina->Imports().ImagemAtomos, atomo);
    VerificarAtomoLido(r, atomo);
    // A second transition for the same atom in one state fails the read.
    if (tabela_.Obter(atomo) != nullptr)
      r.Erro(erDuasTransicoes(Nome(), atomo));
    // The reader is asked to reserve the missing count. For example, with a count of 10 and atom
    // 14, that is 5 items.
    if (atomo >= tabela_.Count()) r.ReservarItens(static_cast<std::size_t>(atomo + 1 - tabela_.Count()));
    auto* t = new aTransicao(this);
    // The transition is placed in the table and the table change is reported before its own
    // properties are read.
    tabela_.Colocar(atomo, t);
    TabelaAlterada();
    r.ReadComponent(*t);
  }
  r.ReadListEnd();
}

// ---- aTransicao

void aTransicao::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.ReferenceProperty("ProximoEstado", proximoEstado_);
  w.IntegerProperty("AtomoAEmpilhar", atomoAEmpilhar_);
  w.ReferenceProperty("SubMaquina", subMaquina_);
  w.StringProperty("RotinaSemantica", RotinaSemantica);
}

bool aTransicao::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "ProximoEstado")) {
    // The setter is handed to the reader as a callback instead of assigning the field directly.
    r.ReadReferenceBy<aEstado>([this](aEstado* e) { DefinirProximoEstado(e); });
  } else if (MesmoNome(nome, "AtomoAEmpilhar")) {
    int32_t atomo = r.ReadInteger();
    // Negative values are accepted here. Their sign is handled when EmCompilacao is read.
    if (atomo < -AtomoMaximo || atomo > AtomoMaximo) r.ErroValor();
    DefinirAtomoAEmpilhar(atomo);
  } else if (MesmoNome(nome, "SubMaquina")) {
    r.ReadReferenceBy<aSubMaquina>([this](aSubMaquina* m) { DefinirSubMaquina(m); });
  } else if (MesmoNome(nome, "RotinaSemantica")) {
    RotinaSemantica = r.ReadString();
  } else {
    return TComponent::ReadProperty(r, nome);
  }
  return true;
}

void aTransicao::DefineProperties(TFiler& f) {
  TComponent::DefineProperties(f);
  f.DefineProperty(
      "EmCompilacao",
      [this](TReader& r) {
        if (r.ReadDefinedBoolean()) {
          Pendente = std::make_unique<aTransicaoCompilacao>(aTransicaoCompilacao{r.ReadStr()});
          RegistrarPendente();
        }
        // Each read of this property clears the routine address, whether or not a pending record
        // was present.
        DefinirEnderecoRotina(nullptr);
        // This uses whatever atomoAEmpilhar_ holds when this property is read. A negative value is
        // negated for every machine, so -7 becomes 7.
        if (atomoAEmpilhar_ < 0) {
          DefinirAtomoAEmpilhar(-atomoAEmpilhar_);
        } else if (atomoAEmpilhar_ > 0) {
          aSubMaquina* m = MaquinaDaTransicao(*this);
          if (m != nullptr && m->Modulo) DefinirAtomoAEmpilhar(AtomoGlobal(r, *m, m->Exports().ImagemAtomos, atomoAEmpilhar_));
        }
      },
      [this](TWriter& w) {
        // Only the flag and the pending sub-machine name are written. The atom conversion happens
        // only on reading.
        w.WriteBoolean(Pendente != nullptr);
        if (Pendente) w.WriteStr(Pendente->NomeSubMaquina);
      },
      true);
  f.DefineProperty(
      "AcaoAdaptativa",
      [this](TReader& r) {
        // The pre action is read before the post action, matching the order the writer uses below.
        LerOpcional<aAcaoAdaptativa>(r, [this]() -> aAcaoAdaptativa& {
          DefinirAcaoPre(new aAcaoAdaptativa(this));
          return *acaoPre_;
        });
        LerOpcional<aAcaoAdaptativa>(r, [this]() -> aAcaoAdaptativa& {
          DefinirAcaoPos(new aAcaoAdaptativa(this));
          return *acaoPos_;
        });
      },
      [this](TWriter& w) {
        EscreverOpcional(w, acaoPre_);
        EscreverOpcional(w, acaoPos_);
      },
      true);
}

// ---- aSubMaquinaImports, aSubMaquinaExports

void aSubMaquinaImports::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.StringsProperty("ImagemAtomos", ImagemAtomos);
}

bool aSubMaquinaImports::ReadProperty(TReader& r, std::string_view nome) {
  // Only the exact name "ImagemAtomos.Strings" loads the image. Every other name goes to the base
  // class.
  if (!MesmoNome(nome, "ImagemAtomos.Strings")) return TComponent::ReadProperty(r, nome);
  r.ReadStrings(ImagemAtomos);
  return true;
}

void aSubMaquinaExports::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.StringProperty("MaquinaOwner", MaquinaOwner);
  w.StringsProperty("ImagemAtomos", ImagemAtomos);
}

bool aSubMaquinaExports::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "MaquinaOwner"))
    MaquinaOwner = r.ReadString();
  else if (MesmoNome(nome, "ImagemAtomos.Strings"))
    r.ReadStrings(ImagemAtomos);
  else
    return TComponent::ReadProperty(r, nome);
  return true;
}

// ---- aSubMaquina

void aSubMaquina::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.ReferenceProperty("EstadoInicial", EstadoInicial);
  w.StringProperty("NomeMaquinaEntrada", NomeMaquinaEntrada);
  w.StringProperty("ArquivoFonte", ArquivoFonte);
  w.BooleanProperty("GerarImagemAtomo", GerarImagemAtomo);
}

bool aSubMaquina::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "EstadoInicial"))
    r.ReadReference(EstadoInicial);
  else if (MesmoNome(nome, "NomeMaquinaEntrada"))
    NomeMaquinaEntrada = r.ReadString();
  else if (MesmoNome(nome, "ArquivoFonte"))
    ArquivoFonte = r.ReadString();
  else if (MesmoNome(nome, "GerarImagemAtomo"))
    GerarImagemAtomo = r.ReadBoolean();
  else
    return TComponent::ReadProperty(r, nome);
  return true;
}

void aSubMaquina::DefineProperties(TFiler& f) {
  TComponent::DefineProperties(f);
  // Each state and function is created owned by this machine and must have a name before it is
  // added. States are defined before functions.
  DefinirTabela(
      f, "Estados", estados_, [this] { return new aEstado(this); }, [this](aEstado* e) { AdicionarEstado(e); });
  DefinirTabela(
      f, "Funcoes", funcoes_, [this] { return new aFuncao(this); }, [this](aFuncao* funcao) { AdicionarFuncao(funcao); });
}

// ---- aCompilador

void aCompilador::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.ReferenceProperty("MaquinaInicial", MaquinaInicial);
  w.StringProperty("BibliotecaSemantica", BibliotecaSemantica);
}

bool aCompilador::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "MaquinaInicial"))
    r.ReadReference(MaquinaInicial);
  else if (MesmoNome(nome, "BibliotecaSemantica"))
    BibliotecaSemantica = r.ReadString();
  else
    return TComponent::ReadProperty(r, nome);
  return true;
}

void aCompilador::DefineProperties(TFiler& f) {
  TComponent::DefineProperties(f);
  // Machines are created owned by the compiler, so a module machine read inside it finds this
  // compiler for its atom numbers.
  DefinirTabela(
      f, "Maquinas", maquinas_, [this] { return new aSubMaquina(this); }, [this](aSubMaquina* m) { AdicionarMaquina(m); });
}

}  // namespace tavo
