#include "engine/aninhamento.h"

#include <string>

#include "engine/cadeia_entrada.h"
#include "engine/callback.h"
#include "engine/submaquina.h"

namespace tavo {

void GuardaAninhamento::Exceder(const aSubMaquina* maquina) {
  --ctx_.Aninhamento;
  aCadeiaEntrada* entrada = ctx_.CadeiaEntradaAtual;
  int32_t linha = entrada != nullptr ? entrada->Linha : 1;
  int32_t coluna = entrada != nullptr ? entrada->Coluna : 1;
  ReportarErro(RegistroDaMaquina(maquina), linha, coluna, coluna,
               "Excedido o limite de " + std::to_string(LimiteAninhamento) +
                   " chamadas aninhadas de sub máquinas e ações adaptativas");
}

}  // namespace tavo
