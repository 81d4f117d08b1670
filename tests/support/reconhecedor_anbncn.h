// An adaptive recogniser of the words a^n b^n c^n (n >= 1), built through the
// engine's construction operations; with `linhas`, of any number of such
// words, each ended by a line feed.
//
// After k letters a the machine is in state q_k. B_j needs j more b's to reach
// `meio` (B_0), C_j needs j more c's to reach `fim` (C_0). q_k -b-> B_(k-1)
// runs Ligar(C_(k-1)), which points meio's c transition at C_(k-1), so that
// exactly k c's follow. The highest level built, q_K, holds q_K -a-> q_K with
// the pre action Estender(q_K, B_(K-1), C_(K-1)): it deletes that very
// transition and builds the next level (q_(K+1), B_K, C_K, three generated
// states) with its own frontier transition. So a word longer than any before
// creates states, and a word no longer than some before only moves the c link.
#pragma once

#include "engine/compilador.h"
#include "support/construcao_adaptativa.h"

namespace tavo::teste {

// Builds the recogniser as the machine "M" of `compilador`, its initial
// machine, and returns it.
inline aSubMaquina* MontarAnBnCn(aCompilador& compilador, bool linhas) {
  constexpr int32_t Fim = 255;
  auto* m = new aSubMaquina(&compilador, compilador.CallBackProcs.get(), "M");
  m->NomeMaquinaEntrada = "CadeiaEntrada";
  compilador.AdicionarMaquina(m);
  compilador.DefinirMaquinaInicial(m);
  aEstado* e1 = NovoEstado(m, "e1");
  aEstado* q1 = NovoEstado(m, "q1");
  aEstado* meio = NovoEstado(m, "meio");
  aEstado* fim = NovoEstado(m, "fim");
  m->DefinirEstadoInicial(e1);

  // Ligar(C), variable d: meio -c-> C, whatever it led to before.
  aFuncao* ligar = NovaFuncao(m, "Ligar", "e", "e");
  NovaAcaoElementar(ligar, 'c', meio, 'c', nullptr, 0, -1, 1);
  NovaAcaoElementar(ligar, 'e', meio, 'c', nullptr, 0, -1, 1);
  NovaAcaoElementar(ligar, 'i', meio, 'c', nullptr, 0, -1, 0);

  // Estender(Q, Bp, Cp), generators q, b, c: slots 0 to 5.
  aFuncao* estender = NovaFuncao(m, "Estender", "eee", "", "eee");
  NovaAcaoElementar(estender, 'e', nullptr, 'a', nullptr, 0, 0, 0);
  NovaAcaoElementar(estender, 'i', nullptr, 'a', nullptr, 0, 0, 3);
  NovaAcaoElementar(estender, 'i', nullptr, 'a', nullptr, 0, 3, 3, -1, -1, ChamadaComOffsets(estender, {3, 4, 5}));
  NovaAcaoElementar(estender, 'i', nullptr, 'b', nullptr, 0, 3, 4, -1, -1, nullptr, ChamadaComOffsets(ligar, {5}));
  NovaAcaoElementar(estender, 'i', nullptr, 'b', nullptr, 0, 4, 1);
  NovaAcaoElementar(estender, 'i', nullptr, 'c', nullptr, 0, 5, 2);

  e1->DefinirTransicao('a', q1, 0, nullptr, nullptr, nullptr, nullptr);
  q1->DefinirTransicao('a', q1, 0, nullptr, nullptr, ChamadaComEstados(q1, estender, {q1, meio, fim}), nullptr);
  q1->DefinirTransicao('b', meio, 0, nullptr, nullptr, nullptr, ChamadaComEstados(q1, ligar, {fim}));
  meio->DefinirTransicao('c', fim, 0, nullptr, nullptr, nullptr, nullptr);
  fim->DefinirTransicao(Fim, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  if (linhas) {
    fim->DefinirTransicao('\n', e1, 0, nullptr, nullptr, nullptr, nullptr);
    e1->DefinirTransicao(Fim, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  }
  return m;
}

}  // namespace tavo::teste
