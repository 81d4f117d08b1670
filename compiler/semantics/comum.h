// Helpers the semantic routines share: the machine under construction and
// the current function and action (E907 when a routine runs before they
// exist), character-level checks and literals, finding or creating states
// and functions, symbols of the current function, and the source position of
// the atom a routine runs on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "compiler/semantics/erros.h"
#include "compiler/semantics/estado_modulo.h"

namespace tavo {

class aCadeiaEntrada;
class aDebugInfo;

aSubMaquina& MaquinaEmConstrucao(aSubMaquina* M);
aFuncao& FuncaoCorrente();
aAcaoAdaptativa& AcaoCorrente();
aAcaoElementar& AcaoElementarCorrente();

// The machine reads characters: its entry machine is the input string.
bool LeCaracteres(const aSubMaquina& M);
// Raises the not-permitted message naming M when it does not read characters.
void ExigirCaracteres(const aSubMaquina& M);
// The code of the one character between the quotes of `imagem`; a literal of
// another length raises the not-implemented message naming `recurso`.
int32_t CodigoDoLiteral(std::string_view imagem, Mensagem recurso);
// An origin number from 1 to 255, else E002.
int32_t NumeroDeOrigem(std::string_view imagem);

// The state of that name in M, created (and configured) when absent.
aEstado* LocalizarCriarEstadoDe(aSubMaquina& M, const std::string& nome, bool* criado = nullptr);
// The function of that name in M, created undefined when absent.
aFuncao* LocalizarCriarFuncao(aSubMaquina& M, const std::string& nome);

// Function mode: whether `nome` is a parameter, variable or generator of the
// current function; `posicao` receives its slot, or -1.
bool SimboloDaFuncao(const std::string& nome, int32_t& posicao);
// Function mode: a symbol (its slot into `posicao`, result nullptr) or a
// state of M (the result); neither raises `erro` with the name.
aEstado* SimboloOuEstado(aSubMaquina& M, const std::string& nome, int32_t& posicao, Mensagem erro);

int32_t LinhaDe(const aCadeiaEntrada* Entrada);
// A new position (no owner) spanning the atom image that ends just before
// the input's current column.
aDebugInfo* PosicaoDoAtomo(const aCadeiaEntrada* Entrada, std::string_view imagem);

}  // namespace tavo
