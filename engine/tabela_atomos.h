// The built-in token alphabet: 60 atoms whose codes are their positions.
// Every compiler's atom-name list begins with these names.
#pragma once

#include "engine/excecoes.h"

namespace tavo {

struct RegistroAtomo {
  const char* Nome;
  const char* Imagem;
};

constexpr int NumeroAtomosBasicos = 60;
TAVO_API extern const RegistroAtomo TabelaAtomos[NumeroAtomosBasicos];

// Codes of the atoms, by internal name.
enum CodigoAtomo : int {
  emptyTK, errorTK, grammarTK, optionsTK, charactersTK, anyTK, keywordsTK, tokensTK, exceptTK, ifTK,
  followedTK, byTK, commentsTK, fromTK, toTK, nestedTK, attributesTK, rootTK, productionsTK, functionsTK,
  automatoTK, epsilonTK, endTK, idTK, idRedefinedTK, idAutomatoTK, idStateTK, idTokenTK, idFunctionTK, stringTK,
  numTK, equalTK, plusTK, minusTK, dotTK, sharpTK, lessTK, greaterTK, barTK, lparenTK,
  rparenTK, lbracketTK, rbracketTK, lbraceTK, rbraceTK, synTK, inhTK, commaTK, rangeTK, arrowTK,
  ddotTK, interTK, timesTK, SBGrammarTK, SBProductionTK, SBFunctionTK, inputTK, stateTK, tokenTK, eofTK,
};

}  // namespace tavo
