// What the benchmark program shares between its parts: the generated inputs
// and the two sides of each comparison (the engine's recognisers and the
// flex and bison peers), each answering whether a file is accepted.
#pragma once

#include <cstdint>
#include <string>

namespace tavo::bench {

// Writes `nome` with `bytes` bytes of the language, from a fixed seed,
// unless a file of that size is there.
void GerarLexico(const std::string& nome, std::size_t bytes);
void GerarParenteses(const std::string& nome, std::size_t bytes, int profundidadeMaxima);

// The engine: a character-level finite recogniser, and a sub-machine that
// calls itself; true when the file is accepted.
bool LexicoMotor(const std::string& arquivo);
bool ParentesesMotor(const std::string& arquivo);

// The peers: a flex -Cf scanner, and flex -Cf with a bison parser.
bool LexicoFlex(const std::string& arquivo);
bool ParentesesBison(const std::string& arquivo);

extern uint64_t atomosFlex;  // tokens the flex scanner matched

}  // namespace tavo::bench
