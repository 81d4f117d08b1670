// The languages of the side-by-side benchmark as modules of the
// specification language, and the generated inputs they read. Each project
// is a list of modules, the first holding the initial machine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavo::bench {

struct Modulo {
  std::string nome;   // file name of the module, without folder
  std::string texto;
};
using Projeto = std::vector<Modulo>;

// A character-level finite recogniser of identifiers, numbers and blanks.
Projeto ProjetoLexico();
// Balanced parentheses by a machine that calls itself.
Projeto ProjetoParenteses();
// Lines a^n b^n c^n: a self-calling machine matches a^n b^n, semantic
// routines of SemanticaBench.so count the a's and c's and compare them.
Projeto ProjetoPalavras();
// The same lines recognised without routines: the c's are not counted.
Projeto ProjetoPalavrasSemRotinas();
// Expressions of numbers, names, + * and parentheses, each ended by ';': a
// scanner module and parser modules calling each other.
Projeto ProjetoExpressoes();
// The adaptive recogniser of one word a^n b^n c^n, which grows its own
// transitions (two generated states per 'a' after the first).
Projeto ProjetoAdaptativo();

// Inputs, from a fixed seed, unless a file of that size is there. The
// lexer's words and numbers run up to about `comprimento` characters.
void GerarLexico(const std::string& nome, std::size_t bytes, uint32_t comprimento);
void GerarParenteses(const std::string& nome, std::size_t bytes, int profundidadeMaxima);
void GerarPalavras(const std::string& nome, std::size_t bytes, int nMaximo);
void GerarExpressoes(const std::string& nome, std::size_t bytes);
void GerarPalavraUnica(const std::string& nome, int n);  // a^n b^n c^n, no line end

}  // namespace tavo::bench
