// Compiled rows of a character-level machine: one row per state it owns,
// each giving, for every character, the row of the next state when the
// state's transition on that character is plain (see aTransicao::Simples),
// else null. A run of plain steps then takes one load per character. Rows
// are built for a machine whose transitions run no adaptive action and
// which owns no adaptive function; any later change of a table or of a
// transition of one of its states drops them (aEstado::TabelaAlterada), and
// the machine runs from its tables' shadow rows from then on.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/excecoes.h"

namespace tavo {

class aEstado;
class aSubMaquina;

class TAVO_API LinhasCompiladas {
 public:
  static constexpr int Caracteres = 256;
  // The most states a machine may own to get rows (each takes 2 KB).
  static constexpr int LimiteEstados = 4096;

  struct Linha {
    const Linha* proxima[Caracteres];
    aEstado* estado;
  };

  // The rows of `maquina`, or nullptr when it may not have them.
  static std::unique_ptr<LinhasCompiladas> Compilar(aSubMaquina& maquina);
  ~LinhasCompiladas();

  // The row of index `indice` (aEstado::IndiceLinha).
  const Linha& De(uint16_t indice) const { return linhas_[indice]; }

 private:
  std::vector<Linha> linhas_;
};

}  // namespace tavo
