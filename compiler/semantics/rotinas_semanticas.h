// The semantic routines that build a recogniser while a module written in the
// specification language compiles. The transitions of the grammar machines
// name them, the recognition step calls them with the machine under
// construction (by reference: a routine may replace it), the input string and
// the image of the current atom. Between calls they keep what the module has
// declared so far in the module state (estado_modulo.h). A routine fails by
// raising an abort that carries its message (erros.h); the step reports it.
//
// 62 of the 65 exports have the routine shape `aRotinaSemantica`;
// SalvarMaquinaGerada, ObterDescricaoAtomo and ObterDescricaoRotina do not.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/transicao.h"

namespace tavo {

// Declared only, never defined here: it appears only as a pointer, in SalvarMaquinaGerada's
// parameter and in RotinaExportada::Salvar.
class TComponent;

// The routine of that name when it has the routine shape; nullptr for an
// unknown name (names compare exactly, as a library's exports do).
aRotinaSemantica ObterRotinaSemantica(std::string_view nome);

// Modules, productions, transitions, atoms and the actions of transitions.
void AdicionarArgumentoAcao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarArgumentoAcaoAdaptativa(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarArgumentoAcaoAtomo(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarArgumentoAcaoEstado(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarArgumentoAcaoMaquina(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarArgumentoAtomoAcao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAcaoAdaptativaPos(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAcaoAdaptativaPre(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Looks first among the machine's export atoms. If the name is not there, it matches only the name
// of the current origin atom, and that match pushes atom 0. Otherwise it fails with E006. In
// function mode a symbol of the current function is taken before either lookup.
void DefinirAtomoDestino(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAtomoDestinoString(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// In a machine that does not read characters, an unknown name is appended to the imports and gets
// the next position: with three imports it becomes atom 3. In a machine that reads characters, any
// name other than entry 0 fails with E003, new names included.
void DefinirAtomoOrigem(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAtomoOrigemNumero(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Stores the bitwise complement of the number, so "every character but 65" becomes -66 and "every
// character but 0" becomes -1. Negative values therefore mark a complement. Not available in
// function mode.
void DefinirAtomoOrigemNumeroMenos(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAtomoOrigemString(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Same complement encoding as DefinirAtomoOrigemNumeroMenos, applied to the literal's character
// code.
void DefinirAtomoOrigemStringMenos(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAtomoSubMaquina(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// The new compiler is built before the previous one is released. Releasing the previous one
// restores M to the machine it was handed. Only then does the new compiler take its place.
void DefinirCompiladorCorrente(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirEstadoAtomoFinal(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirEstadoOrigemFinal(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Without a current compiler, it names the machine under construction and records its source file,
// which is empty when there is no input. In compiler mode it finds or creates the machine of that
// name inside the compiler. The first one created after DefinirSubMaquinaInicial becomes the
// compiler's initial machine. It then replaces M, and the machine originally handed over is
// remembered once so it can be restored.
void DefinirMaquinaCorrente(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirRotinaSemantica(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirSubMaquinaEntrada(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirSubMaquinaInicial(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirTransicaoAnalisada(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Does nothing without a current compiler. The program generator is closed and destroyed inside
// its own scope, before the compiler is released and M restored. A failure to write the whole unit
// is therefore raised while the compiler still exists.
void GerarCompiladorCorrente(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Resets the per-production state, so pending action names, origin and destination are cleared. It
// also drops a pending DefinirSubMaquinaInicial that no new machine has consumed yet.
void InicializarProducao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void InicioCompilacaoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void InicioCompilacaoProducao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void LimparImagemUltimoAtomo(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Like LocalizarCriarEstadoOrigem in production mode, but fails with E019 in function mode instead
// of accepting a symbol.
void LocalizarCriarEstado(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void LocalizarCriarEstadoDestino(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void LocalizarCriarEstadoOrigem(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void LocalizarCriarMaquinaDestino(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// N counts from 1. When N is 0, negative or past the end of the list, the result is
// "AtomoDesconhecido".
std::string ObterDescricaoAtomo(int32_t N);
std::string ObterDescricaoRotina(int32_t N);
// Clears function mode exactly as InicioCompilacaoProducao does.
void TerminoCompilacaoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);

// Adaptive functions, elementary actions, the end-of-module check, saving.
void AdicionarAcaoElementar(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Declares nothing, and neither does AdicionarGeradorSubMaquinaFuncao. Only
// AdicionarGeradorEstadoFuncao adds a generator with a kind.
void AdicionarGeradorAtomoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarGeradorEstadoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarGeradorFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarGeradorSubMaquinaFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarParametroAtomoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarParametroEstadoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Checks for a duplicate name (E018) and adds only the name. The kind comes from a separate
// DefinirParam*Funcao call. Names and kinds sit in two lists, so positions stay aligned only if
// each name receives exactly one kind.
void AdicionarParametroFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarParametroSubMaquinaFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarVariavelAtomoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarVariavelEstadoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarVariavelFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void AdicionarVariavelSubMaquinaFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Imagem names the function and the pending name names the other machine. The action calls nothing
// until linking binds the two names.
void DefinirAcaoAdaptativaComposta(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAcaoAdaptativaFinal(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAcaoAdaptativaInicial(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Needs a pending initial or final name, otherwise it fails with E905; when both are pending, the
// initial one is used. The called function is found or created by that name, so it may be defined
// later in the module.
void DefinirAcaoAdaptativaNaoComposta(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAcaoElementarConsulta(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAcaoElementarExclusao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirAcaoElementarInclusao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Fails with E014 when the function is already defined. A function created earlier only through a
// reference from an action is not yet defined, so it may still be defined here.
void DefinirFuncaoCorrente(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// Adds only a kind, with no name. It pairs with AdicionarParametroFuncao, as the DefinirVar*Funcao
// routines pair with AdicionarVariavelFuncao.
void DefinirParamAtomoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirParamEstadoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirParamSubMaquinaFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirVarAtomoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirVarEstadoFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
void DefinirVarSubMaquinaFuncao(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);
// One of the three exports without the routine shape, so ObterRotinaSemantica never returns it.
void SalvarMaquinaGerada(const std::string& NomeArquivo, TComponent* Maquina);
void VerificarErrosSemanticos(aSubMaquina*& MaquinaGerada, aCadeiaEntrada* Entrada, const std::string& Imagem);

// The 65 exports, in export order. Each entry holds its routine in the one
// member that matches the routine's shape.
struct RotinaExportada {
  // The stringized identifier, so lookups compare against the exact C++ name.
  std::string_view Nome;
  // Set only for routines of the standard shape. ObterRotinaSemantica indexes only entries where
  // this is non-null.
  aRotinaSemantica Rotina = nullptr;
  // Set only for SalvarMaquinaGerada.
  void (*Salvar)(const std::string& NomeArquivo, TComponent* Maquina) = nullptr;
  // Set only for ObterDescricaoAtomo and ObterDescricaoRotina.
  std::string (*Descricao)(int32_t N) = nullptr;
};

namespace exportacao {
// Overload resolution on the routine's type chooses which member is filled. The other members keep
// their nullptr defaults.
constexpr RotinaExportada Exportar(std::string_view nome, aRotinaSemantica rotina) { return {nome, rotina}; }
constexpr RotinaExportada Exportar(std::string_view nome, void (*rotina)(const std::string&, TComponent*)) {
  return {nome, nullptr, rotina};
}
constexpr RotinaExportada Exportar(std::string_view nome, std::string (*rotina)(int32_t)) {
  return {nome, nullptr, nullptr, rotina};
}
}  // namespace exportacao

// Stringizing makes each entry's name equal to the routine's identifier, so a name cannot drift
// from the routine it exports.
#define TAVO_EXPORTAR(rotina) exportacao::Exportar(#rotina, rotina)
// Thirty-six entries for the first group and twenty-nine for the second make up the 65. If a name
// appeared twice, only its first occurrence would be kept in ObterRotinaSemantica's map, because
// emplace does not overwrite.
inline constexpr std::array<RotinaExportada, 65> RotinasExportadas{{
    TAVO_EXPORTAR(AdicionarArgumentoAcao),
    TAVO_EXPORTAR(AdicionarArgumentoAcaoAdaptativa),
    TAVO_EXPORTAR(AdicionarArgumentoAcaoAtomo),
    TAVO_EXPORTAR(AdicionarArgumentoAcaoEstado),
    TAVO_EXPORTAR(AdicionarArgumentoAcaoMaquina),
    TAVO_EXPORTAR(AdicionarArgumentoAtomoAcao),
    TAVO_EXPORTAR(DefinirAcaoAdaptativaPos),
    TAVO_EXPORTAR(DefinirAcaoAdaptativaPre),
    TAVO_EXPORTAR(DefinirAtomoDestino),
    TAVO_EXPORTAR(DefinirAtomoDestinoString),
    TAVO_EXPORTAR(DefinirAtomoOrigem),
    TAVO_EXPORTAR(DefinirAtomoOrigemNumero),
    TAVO_EXPORTAR(DefinirAtomoOrigemNumeroMenos),
    TAVO_EXPORTAR(DefinirAtomoOrigemString),
    TAVO_EXPORTAR(DefinirAtomoOrigemStringMenos),
    TAVO_EXPORTAR(DefinirAtomoSubMaquina),
    TAVO_EXPORTAR(DefinirCompiladorCorrente),
    TAVO_EXPORTAR(DefinirEstadoAtomoFinal),
    TAVO_EXPORTAR(DefinirEstadoOrigemFinal),
    TAVO_EXPORTAR(DefinirMaquinaCorrente),
    TAVO_EXPORTAR(DefinirRotinaSemantica),
    TAVO_EXPORTAR(DefinirSubMaquinaEntrada),
    TAVO_EXPORTAR(DefinirSubMaquinaInicial),
    TAVO_EXPORTAR(DefinirTransicaoAnalisada),
    TAVO_EXPORTAR(GerarCompiladorCorrente),
    TAVO_EXPORTAR(InicializarProducao),
    TAVO_EXPORTAR(InicioCompilacaoFuncao),
    TAVO_EXPORTAR(InicioCompilacaoProducao),
    TAVO_EXPORTAR(LimparImagemUltimoAtomo),
    TAVO_EXPORTAR(LocalizarCriarEstado),
    TAVO_EXPORTAR(LocalizarCriarEstadoDestino),
    TAVO_EXPORTAR(LocalizarCriarEstadoOrigem),
    TAVO_EXPORTAR(LocalizarCriarMaquinaDestino),
    TAVO_EXPORTAR(ObterDescricaoAtomo),
    TAVO_EXPORTAR(ObterDescricaoRotina),
    TAVO_EXPORTAR(TerminoCompilacaoFuncao),
    TAVO_EXPORTAR(AdicionarAcaoElementar),
    TAVO_EXPORTAR(AdicionarGeradorAtomoFuncao),
    TAVO_EXPORTAR(AdicionarGeradorEstadoFuncao),
    TAVO_EXPORTAR(AdicionarGeradorFuncao),
    TAVO_EXPORTAR(AdicionarGeradorSubMaquinaFuncao),
    TAVO_EXPORTAR(AdicionarParametroAtomoFuncao),
    TAVO_EXPORTAR(AdicionarParametroEstadoFuncao),
    TAVO_EXPORTAR(AdicionarParametroFuncao),
    TAVO_EXPORTAR(AdicionarParametroSubMaquinaFuncao),
    TAVO_EXPORTAR(AdicionarVariavelAtomoFuncao),
    TAVO_EXPORTAR(AdicionarVariavelEstadoFuncao),
    TAVO_EXPORTAR(AdicionarVariavelFuncao),
    TAVO_EXPORTAR(AdicionarVariavelSubMaquinaFuncao),
    TAVO_EXPORTAR(DefinirAcaoAdaptativaComposta),
    TAVO_EXPORTAR(DefinirAcaoAdaptativaFinal),
    TAVO_EXPORTAR(DefinirAcaoAdaptativaInicial),
    TAVO_EXPORTAR(DefinirAcaoAdaptativaNaoComposta),
    TAVO_EXPORTAR(DefinirAcaoElementarConsulta),
    TAVO_EXPORTAR(DefinirAcaoElementarExclusao),
    TAVO_EXPORTAR(DefinirAcaoElementarInclusao),
    TAVO_EXPORTAR(DefinirFuncaoCorrente),
    TAVO_EXPORTAR(DefinirParamAtomoFuncao),
    TAVO_EXPORTAR(DefinirParamEstadoFuncao),
    TAVO_EXPORTAR(DefinirParamSubMaquinaFuncao),
    TAVO_EXPORTAR(DefinirVarAtomoFuncao),
    TAVO_EXPORTAR(DefinirVarEstadoFuncao),
    TAVO_EXPORTAR(DefinirVarSubMaquinaFuncao),
    TAVO_EXPORTAR(SalvarMaquinaGerada),
    TAVO_EXPORTAR(VerificarErrosSemanticos),
}};
#undef TAVO_EXPORTAR

}  // namespace tavo
