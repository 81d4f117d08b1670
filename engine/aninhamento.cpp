#include "engine/aninhamento.h"

#include <string>

#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/erros.h"
#include "engine/submaquina.h"

namespace tavo {

void GuardaAninhamento::Exceder(const aSubMaquina* maquina) {
  // A constructor that throws never gets its destructor run, so the level counted there is undone
  // here.
  --ctx_.Aninhamento;
  aCadeiaEntrada* entrada = ctx_.CadeiaEntradaAtual;
  int32_t linha = entrada != nullptr ? entrada->Linha : 1;
  int32_t coluna = entrada != nullptr ? entrada->Coluna : 1;
  ReportarErro(RegistroDaMaquina(maquina), linha, coluna, coluna, erLimiteAninhamento(LimiteAninhamento));
}

}  // namespace tavo
