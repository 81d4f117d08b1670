// A small recogniser written as an executable-code file, for runs driven as
// the environment drives them: machine "Frase" (the initial one) reads 'a',
// then on '1' calls machine "Item", which reads the '1' and returns by
// pushing atom 200; "Frase" takes the 200 and accepts at the end of the
// input. So "a1" is accepted, each further "a1" line too ('\n' leads back to
// the start), and anything else is an unexpected atom.
#pragma once

#include <string>

#include "engine/codigo_objeto.h"
#include "engine/compilador.h"
#include "engine/estado.h"
#include "engine/submaquina.h"

namespace tavo::teste {

// Writes the recogniser named "Frases" into `arquivo`; `biblioteca` is the
// semantic library the executable code names (none when empty).
inline void SalvarFraseItem(const std::string& arquivo, const std::string& biblioteca = "") {
  constexpr int32_t Fim = 255;
  constexpr int32_t Retorno = 200;
  Possuido<aCompilador> c(new aCompilador(nullptr, new aCallBackProcs, "Frases"));
  auto maquina = [&](const char* nome, int estados) {
    auto* m = new aSubMaquina(c.get(), nullptr, nome);
    m->NomeMaquinaEntrada = "CadeiaEntrada";
    for (int i = 1; i <= estados; ++i) m->AdicionarEstado(new aEstado(m, nullptr, "e" + std::to_string(i)));
    m->DefinirEstadoInicial(m->ObterEstadoNome("e1"));
    c->AdicionarMaquina(m);
    return m;
  };
  aSubMaquina* frase = maquina("Frase", 3);
  aSubMaquina* item = maquina("Item", 2);
  auto e = [](aSubMaquina* m, const char* nome) { return m->ObterEstadoNome(nome); };
  e(frase, "e1")->DefinirTransicao('a', e(frase, "e2"), 0, nullptr, nullptr, nullptr, nullptr);
  e(frase, "e2")->DefinirTransicao('1', e(frase, "e2"), 0, item, nullptr, nullptr, nullptr);
  e(frase, "e2")->DefinirTransicao(Retorno, e(frase, "e3"), 0, nullptr, nullptr, nullptr, nullptr);
  e(frase, "e3")->DefinirTransicao('\n', e(frase, "e1"), 0, nullptr, nullptr, nullptr, nullptr);
  e(frase, "e3")->DefinirTransicao(Fim, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
  e(item, "e1")->DefinirTransicao('1', e(item, "e2"), 0, nullptr, nullptr, nullptr, nullptr);
  e(item, "e2")->DefinirTransicao(0, nullptr, Retorno, nullptr, nullptr, nullptr, nullptr);
  c->DefinirMaquinaInicial(frase);
  c->BibliotecaSemantica = biblioteca;
  SalvarCodigoExecutavel(*c, arquivo);
}

}  // namespace tavo::teste
