// Pieces shared by the stream forms of the model classes (fluxo_modelo.cpp,
// fluxo_adaptativo.cpp): optional nested records, module atom numbers, and
// the checks on what a stream says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fluxo_componentes.h"

namespace tavo {

class aSubMaquina;

// The global number of the atom at local position `local` of `imagem`, an
// image of the module machine `m`; fails the read when the position is
// outside the image or no loaded module exports the name.
int32_t AtomoGlobal(TReader& r, const aSubMaquina& m, const std::vector<std::string>& imagem, int32_t local);

// Whether `m` holds local origin atoms (a token-level module machine).
bool OrigensLocais(const aSubMaquina* m);

// Fails the read unless `atomo` fits a transition table (or is -1 where
// `indefinido` allows the undefined atom).
void VerificarAtomoLido(TReader& r, int32_t atomo, bool indefinido = false);

// Fails the read unless `offset` is -1 or a slot position.
void VerificarOffsetLido(TReader& r, int32_t offset);

// A table entry without a name could never be found by it.
void ExigirNome(TReader& r, const TComponent& c);

// A Boolean, then, when TRUE, a nested record read into the object that
// `criar` makes (owned by someone before it is read).
template <class T, class Criar>
void LerOpcional(TReader& r, Criar criar) {
  if (!r.ReadDefinedBoolean()) return;
  T& objeto = criar();
  r.ReadComponent(objeto);
}

void EscreverOpcional(TWriter& w, TComponent* c);

// A list of nested records, each read into the object `criar` makes and then
// handed to `guardar`.
template <class Criar, class Guardar>
void LerLista(TReader& r, Criar criar, Guardar guardar) {
  r.ReadListBegin();
  while (!r.EndOfList()) {
    auto* objeto = criar();
    r.ReadComponent(*objeto);
    guardar(objeto);
  }
  r.ReadListEnd();
}

// A name table as a defined property: the list of its objects in name order;
// reading makes each object with `criar`, requires its name and hands it to
// `adicionar`.
template <class Tabela, class Criar, class Adicionar>
void DefinirTabela(TFiler& f, std::string_view nome, const Tabela& tabela, Criar criar, Adicionar adicionar) {
  f.DefineProperty(
      nome,
      [&](TReader& r) {
        LerLista(r, criar, [&](auto* objeto) {
          ExigirNome(r, *objeto);
          adicionar(objeto);
        });
      },
      [&](TWriter& w) {
        w.WriteListBegin();
        for (const auto& entrada : tabela.Ordenadas()) w.WriteComponent(*entrada);
        w.WriteListEnd();
      },
      true);
}

}  // namespace tavo
