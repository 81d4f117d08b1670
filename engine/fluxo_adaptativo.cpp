// Stream forms of the adaptive machinery: functions with their slot types,
// elementary actions with their patterns, adaptive actions with their
// arguments. A function's elementary actions are written in table order and
// each one read goes before those of its kind already held, so every read
// reverses the order within a kind. In a token-level module machine an
// elementary action's origin atom is a local number, renumbered once its
// pattern has been read.
#include "engine/acao_adaptativa.h"
#include "engine/acao_elementar.h"
#include "engine/erros.h"
#include "engine/fluxo_modelo.h"
#include "engine/funcao.h"
#include "engine/submaquina.h"

namespace tavo {

namespace {

// Slots a function's stack may hold: any real function has a handful.
constexpr int32_t SlotsMaximos = 65535;

// The count is checked against 0..SlotsMaximos before ReservarItens sees it, so the reservation is
// sized from the count. For example, a stored 3 is returned and 3 items are reserved, while -1 or
// 70000 go to r.ErroValor.
int32_t LerContagem(TReader& r) {
  int32_t n = r.ReadInteger();
  if (n < 0 || n > SlotsMaximos) r.ErroValor();
  r.ReservarItens(static_cast<std::size_t>(n));
  return n;
}

}  // namespace

// ---- aAcaoParametro

void aAcaoParametro::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.ReferenceProperty("Estado", Estado);
  w.ReferenceProperty("SubMaquina", SubMaquina);
  w.IntegerProperty("Atomo", Atomo);
  w.IntegerProperty("Offset", Offset);
}

// A recognised name is read into its field and yields true. Any other name goes to
// TComponent::ReadProperty, whose answer is returned. Offset is range-checked through
// VerificarOffsetLido, but Atomo is taken as read.
bool aAcaoParametro::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "Estado")) {
    r.ReadReference(Estado);
  } else if (MesmoNome(nome, "SubMaquina")) {
    r.ReadReference(SubMaquina);
  } else if (MesmoNome(nome, "Atomo")) {
    Atomo = r.ReadInteger();
  } else if (MesmoNome(nome, "Offset")) {
    Offset = r.ReadInteger();
    VerificarOffsetLido(r, Offset);
  } else {
    return TComponent::ReadProperty(r, nome);
  }
  return true;
}

// ---- aAcaoAdaptativa

void aAcaoAdaptativa::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.ReferenceProperty("Funcao", Funcao);
  w.BooleanProperty("Ref", Ref);
  w.BooleanProperty("Composta", Composta);
  w.StringProperty("FuncaoCompostaNome", FuncaoCompostaNome);
  w.StringProperty("FuncaoCompostaSubMaquina", FuncaoCompostaSubMaquina);
}

// Follows the same dispatch as aAcaoParametro::ReadProperty, but no value read here gets a further
// check.
bool aAcaoAdaptativa::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "Funcao"))
    r.ReadReference(Funcao);
  else if (MesmoNome(nome, "Ref"))
    Ref = r.ReadBoolean();
  else if (MesmoNome(nome, "Composta"))
    Composta = r.ReadBoolean();
  else if (MesmoNome(nome, "FuncaoCompostaNome"))
    FuncaoCompostaNome = r.ReadString();
  else if (MesmoNome(nome, "FuncaoCompostaSubMaquina"))
    FuncaoCompostaSubMaquina = r.ReadString();
  else
    return TComponent::ReadProperty(r, nome);
  return true;
}

// Each list item becomes a new aAcaoParametro owned by this action and is appended. The writer
// walks Parametros in vector order, so a write followed by a read keeps the arguments in the same
// order.
void aAcaoAdaptativa::DefineProperties(TFiler& f) {
  TComponent::DefineProperties(f);
  f.DefineProperty(
      "Parametros",
      [this](TReader& r) {
        LerLista(
            r, [this] { return new aAcaoParametro(this); }, [this](aAcaoParametro* p) { Parametros.push_back(p); });
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (aAcaoParametro* p : Parametros) w.WriteComponent(*p);
        w.WriteListEnd();
      },
      true);
}

// ---- aAcaoElementar

void aAcaoElementar::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.CharProperty("Tipo", Tipo);
  w.ReferenceProperty("EstadoOrigem", EstadoOrigem);
  w.IntegerProperty("AtomoOrigem", AtomoOrigem);
  w.IntegerProperty("AtomoOrigemOffset", AtomoOrigemOffset);
  w.IntegerProperty("AtomoDestinoOffset", AtomoDestinoOffset);
  w.IntegerProperty("OrigemOffset", OrigemOffset);
  w.IntegerProperty("DestinoOffset", DestinoOffset);
  w.BooleanProperty("Ref", Ref);
}

// The four offset fields share the lambda, so each one gets the same VerificarOffsetLido check
// right after it is read. Tipo accepts only 'c', 'e' or 'i'.
bool aAcaoElementar::ReadProperty(TReader& r, std::string_view nome) {
  auto offset = [&r](int32_t& campo) {
    campo = r.ReadInteger();
    VerificarOffsetLido(r, campo);
  };
  if (MesmoNome(nome, "Tipo")) {
    Tipo = r.ReadChar();
    if (Tipo != 'c' && Tipo != 'e' && Tipo != 'i') r.ErroValor();
  } else if (MesmoNome(nome, "EstadoOrigem")) {
    r.ReadReference(EstadoOrigem);
  } else if (MesmoNome(nome, "AtomoOrigem")) {
    AtomoOrigem = r.ReadInteger();
  } else if (MesmoNome(nome, "AtomoOrigemOffset")) {
    offset(AtomoOrigemOffset);
  } else if (MesmoNome(nome, "AtomoDestinoOffset")) {
    offset(AtomoDestinoOffset);
  } else if (MesmoNome(nome, "OrigemOffset")) {
    offset(OrigemOffset);
  } else if (MesmoNome(nome, "DestinoOffset")) {
    offset(DestinoOffset);
  } else if (MesmoNome(nome, "Ref")) {
    Ref = r.ReadBoolean();
  } else {
    return TComponent::ReadProperty(r, nome);
  }
  return true;
}

// The aTransicao is installed as the pattern before its contents are read. Renumbering comes after
// ReadComponent, once the pattern is complete. The writer side runs only when a pattern exists.
void aAcaoElementar::DefineProperties(TFiler& f) {
  TComponent::DefineProperties(f);
  f.DefineProperty(
      "Transicao",
      [this](TReader& r) {
        auto* padrao = new aTransicao(this);
        DefinirTransicaoPadrao(padrao);
        r.ReadComponent(*padrao);
        TComponent* funcao = Owner();
        // The machine is the owner of the owning function; it is null when there is no owner or
        // when that owner is not an aSubMaquina.
        auto* maquina = funcao != nullptr ? dynamic_cast<aSubMaquina*>(funcao->Owner()) : nullptr;
        // An AtomoOrigem of -1 is never renumbered. Otherwise, when OrigensLocais holds, the local
        // number is mapped through the machine's imported atom image. Either way,
        // VerificarAtomoLido checks the final value.
        if (AtomoOrigem != -1 && OrigensLocais(maquina))
          AtomoOrigem = AtomoGlobal(r, *maquina, maquina->Imports().ImagemAtomos, AtomoOrigem);
        VerificarAtomoLido(r, AtomoOrigem, true);
      },
      [this](TWriter& w) { w.WriteComponent(*TransicaoPadrao()); }, TransicaoPadrao() != nullptr);
}

// ---- aFuncao

void aFuncao::WriteProperties(TWriter& w) const {
  TComponent::WriteProperties(w);
  w.IntegerProperty("NumeroParametros", NumeroParametros);
  w.IntegerProperty("NumeroVariaveis", NumeroVariaveis);
  w.IntegerProperty("NumeroGeradores", NumeroGeradores);
}

// Each of the three slot counts goes through LerContagem, so each one is bounded to
// 0..SlotsMaximos.
bool aFuncao::ReadProperty(TReader& r, std::string_view nome) {
  if (MesmoNome(nome, "NumeroParametros"))
    NumeroParametros = LerContagem(r);
  else if (MesmoNome(nome, "NumeroVariaveis"))
    NumeroVariaveis = LerContagem(r);
  else if (MesmoNome(nome, "NumeroGeradores"))
    NumeroGeradores = LerContagem(r);
  else
    return TComponent::ReadProperty(r, nome);
  return true;
}

// Variable types are appended in stream order with no range check on each value. The writer emits
// them in the same order.
void aFuncao::DefineProperties(TFiler& f) {
  TComponent::DefineProperties(f);
  f.DefineProperty(
      "TiposVariaveis",
      [this](TReader& r) {
        r.ReadListBegin();
        while (!r.EndOfList()) TiposVariaveis.push_back(r.ReadInteger());
        r.ReadListEnd();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (int32_t tipo : TiposVariaveis) w.WriteInteger(tipo);
        w.WriteListEnd();
      },
      true);
  // The Tipo test is repeated here because the check in aAcaoElementar::ReadProperty runs only
  // when a Tipo property is present. An item that was read without one is caught here and reported
  // as erAcaoSemTipo.
  f.DefineProperty(
      "AcoesElementares",
      [this](TReader& r) {
        LerLista(
            r, [this] { return new aAcaoElementar(this); },
            [&](aAcaoElementar* a) {
              if (a->Tipo != 'c' && a->Tipo != 'e' && a->Tipo != 'i') r.Erro(erAcaoSemTipo);
              AcoesElementares.Adicionar(a);
            });
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        // Actions are written by index from 0 to Count()-1, in table order.
        for (int i = 0; i < AcoesElementares.Count(); ++i) w.WriteComponent(*AcoesElementares.Item(i));
        w.WriteListEnd();
      },
      true);
  // The two optional slots are read positionally, initial first and then final, matching the
  // writer's two EscreverOpcional calls. Swapping either side would load each action into the
  // other slot. Each slot present in the stream gets a new aAcaoAdaptativa owned by this function.
  f.DefineProperty(
      "AcaoInicialFinal",
      [this](TReader& r) {
        LerOpcional<aAcaoAdaptativa>(r, [this]() -> aAcaoAdaptativa& {
          AcaoInicial = new aAcaoAdaptativa(this);
          return *AcaoInicial.get();
        });
        LerOpcional<aAcaoAdaptativa>(r, [this]() -> aAcaoAdaptativa& {
          AcaoFinal = new aAcaoAdaptativa(this);
          return *AcaoFinal.get();
        });
      },
      [this](TWriter& w) {
        EscreverOpcional(w, AcaoInicial);
        EscreverOpcional(w, AcaoFinal);
      },
      true);
}

}  // namespace tavo
