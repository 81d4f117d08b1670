// Source emission of a recogniser as Object Pascal units: the pieces that the
// compiler unit, the machine units and the state and function classes share.
// Every value is written through a source writer as the arguments and
// expressions the generated code needs: atoms (decimal for a character-level
// machine, ORD(name) for a token-level one), states and sub-machines looked up
// by name, routines by name, and "nil" for what is absent.
#pragma once

#include <cstdint>
#include <string>

#include "engine/gerador_programa.h"

namespace tavo {

class aAcaoAdaptativa;
class aEstado;
class aFuncao;
class aSubMaquina;
class aTransicao;

// The creation expressions: a<name>.CreateName(Self, CallBackProcs, 'name')
// for machines and states, a<name>.CreateName(Self, 'name') for functions.
void GerarCriacaoSubMaquina(aGeradorPrograma& G, const aSubMaquina& M);
void GerarCriacaoEstado(aGeradorPrograma& G, const aEstado& E);
void GerarCriacaoFuncao(aGeradorPrograma& G, const aFuncao& F);

// The class of a state or function: the comment, then a class of `Pai`
// that overrides DefinirConfiguracaoInicial.
void GerarDeclaracaoConfiguravel(aGeradorPrograma& G, const std::string& comentario, const std::string& nome,
                                 const std::string& Pai);

// The state classes of a machine unit.
void GerarDeclaracaoEstado(aGeradorPrograma& G, const aEstado& E);
void GerarImplementacaoEstado(aGeradorPrograma& G, const aSubMaquina& M, const aEstado& E);

// The function classes of a machine unit.
void GerarDeclaracaoFuncao(aGeradorPrograma& G, const aFuncao& F);
void GerarImplementacaoFuncao(aGeradorPrograma& G, const aSubMaquina& M, const aFuncao& F);

// The statements that create the action A into the variable X.
void GerarAcaoAdaptativa(aGeradorPrograma& G, const aAcaoAdaptativa& A, const std::string& X);
// The pre and post actions of a transition (or pattern), created into the
// variables AcaoPre and AcaoPos.
void GerarAcoesDaTransicao(aGeradorPrograma& G, const aTransicao& T);
// The called machine, the routine and the two action variables (or nil) of
// a transition (or pattern), as arguments.
void ArgumentosChamadaEAcoes(aGeradorPrograma& G, const aTransicao& T);

// The atom names of the thread's current compiler beyond the built-in
// alphabet (whose names the engine's units declare) as integer constants, so
// that a unit can write a project's own atoms by name: a CONST section, or
// nothing when there are none.
void GerarConstantesAtomos(aGeradorPrograma& G);

// ---- values, written as arguments of the open call

// The name of the machine a transition calls: the linked machine, else the
// name still pending, else none.
std::string NomeSubMaquinaChamada(const aTransicao& T);
// The machine reads characters (its entry machine is the input string).
bool NivelCaractere(const aSubMaquina& M);
void ArgumentoDecimal(aGeradorPrograma& G, int32_t valor);
// ORD(name) with the atom's name in the thread's current compiler; the code
// in decimal when it has no name that can stand in source.
void ArgumentoNomeAtomo(aGeradorPrograma& G, int32_t atomo);
// Decimal in a character-level machine, the name form in a token-level one.
void ArgumentoAtomo(aGeradorPrograma& G, const aSubMaquina& M, int32_t atomo);
// The atom's name alone, or the code in decimal when it has none.
std::string AtomoNu(int32_t atomo);
void ArgumentoEstado(aGeradorPrograma& G, const aEstado* E);
// The machine called by name; `nome` empty writes nil.
void ArgumentoSubMaquina(aGeradorPrograma& G, const std::string& nome);
// A routine name as an identifier, "nil" when empty; a name that is no
// identifier is reported through the writer's record and ends the emission.
void ArgumentoRotina(aGeradorPrograma& G, const std::string& nome);

}  // namespace tavo
