// The export table of Tavo100Seman.so: the 65 semantic routines of the
// specification language compiler under their own names, with C linkage, so
// that a link step binds them by name as it binds a user's routines. Each
// export calls the routine of the same name.
#include <cstdint>
#include <string>

#include "compiler/semantics/rotinas_semanticas.h"
#include "engine/excecoes.h"

// The 62 exports of the routine shape.
#define TAVO_ROTINAS_SEMANTICAS(X) \
  X(AdicionarArgumentoAcao) \
  X(AdicionarArgumentoAcaoAdaptativa) \
  X(AdicionarArgumentoAcaoAtomo) \
  X(AdicionarArgumentoAcaoEstado) \
  X(AdicionarArgumentoAcaoMaquina) \
  X(AdicionarArgumentoAtomoAcao) \
  X(DefinirAcaoAdaptativaPos) \
  X(DefinirAcaoAdaptativaPre) \
  X(DefinirAtomoDestino) \
  X(DefinirAtomoDestinoString) \
  X(DefinirAtomoOrigem) \
  X(DefinirAtomoOrigemNumero) \
  X(DefinirAtomoOrigemNumeroMenos) \
  X(DefinirAtomoOrigemString) \
  X(DefinirAtomoOrigemStringMenos) \
  X(DefinirAtomoSubMaquina) \
  X(DefinirCompiladorCorrente) \
  X(DefinirEstadoAtomoFinal) \
  X(DefinirEstadoOrigemFinal) \
  X(DefinirMaquinaCorrente) \
  X(DefinirRotinaSemantica) \
  X(DefinirSubMaquinaEntrada) \
  X(DefinirSubMaquinaInicial) \
  X(DefinirTransicaoAnalisada) \
  X(GerarCompiladorCorrente) \
  X(InicializarProducao) \
  X(InicioCompilacaoFuncao) \
  X(InicioCompilacaoProducao) \
  X(LimparImagemUltimoAtomo) \
  X(LocalizarCriarEstado) \
  X(LocalizarCriarEstadoDestino) \
  X(LocalizarCriarEstadoOrigem) \
  X(LocalizarCriarMaquinaDestino) \
  X(TerminoCompilacaoFuncao) \
  X(AdicionarAcaoElementar) \
  X(AdicionarGeradorAtomoFuncao) \
  X(AdicionarGeradorEstadoFuncao) \
  X(AdicionarGeradorFuncao) \
  X(AdicionarGeradorSubMaquinaFuncao) \
  X(AdicionarParametroAtomoFuncao) \
  X(AdicionarParametroEstadoFuncao) \
  X(AdicionarParametroFuncao) \
  X(AdicionarParametroSubMaquinaFuncao) \
  X(AdicionarVariavelAtomoFuncao) \
  X(AdicionarVariavelEstadoFuncao) \
  X(AdicionarVariavelFuncao) \
  X(AdicionarVariavelSubMaquinaFuncao) \
  X(DefinirAcaoAdaptativaComposta) \
  X(DefinirAcaoAdaptativaFinal) \
  X(DefinirAcaoAdaptativaInicial) \
  X(DefinirAcaoAdaptativaNaoComposta) \
  X(DefinirAcaoElementarConsulta) \
  X(DefinirAcaoElementarExclusao) \
  X(DefinirAcaoElementarInclusao) \
  X(DefinirFuncaoCorrente) \
  X(DefinirParamAtomoFuncao) \
  X(DefinirParamEstadoFuncao) \
  X(DefinirParamSubMaquinaFuncao) \
  X(DefinirVarAtomoFuncao) \
  X(DefinirVarEstadoFuncao) \
  X(DefinirVarSubMaquinaFuncao) \
  X(VerificarErrosSemanticos)

// Each expansion defines one global export with C linkage and the shared routine shape. The
// explicit tavo:: qualifier sends the call to the library routine rather than back into the
// export, which has the same unqualified name. MaquinaGerada is passed on as the same pointer
// reference, so a machine the routine creates or replaces is seen by the caller.
#define TAVO_EXPORTAR_ROTINA(nome)                                                                      \
  extern "C" TAVO_API void nome(tavo::aSubMaquina*& MaquinaGerada, tavo::aCadeiaEntrada* Entrada,       \
                                const std::string& Imagem) {                                           \
    tavo::nome(MaquinaGerada, Entrada, Imagem);                                                         \
  }
// Expanding the list here yields all 62 exports of that shape; a new routine with the same
// signature needs only one more X line in the list.
TAVO_ROTINAS_SEMANTICAS(TAVO_EXPORTAR_ROTINA)
#undef TAVO_EXPORTAR_ROTINA

extern "C" TAVO_API void SalvarMaquinaGerada(const std::string& NomeArquivo, tavo::TComponent* Maquina) {
  // This routine takes a file name and a component rather than the routine shape, so it is
  // exported by hand outside the list.
  tavo::SalvarMaquinaGerada(NomeArquivo, Maquina);
}

// Both sides of this boundary are C++: the descriptions cross as strings.
#ifdef __clang__
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
// Returning std::string by value under C linkage works only when host and library share the same
// string layout, that is, the same C++ standard library. The warning is silenced for these two
// exports only.
extern "C" TAVO_API std::string ObterDescricaoAtomo(int32_t N) { return tavo::ObterDescricaoAtomo(N); }
// Same form as above, giving the description of the routine numbered N.
extern "C" TAVO_API std::string ObterDescricaoRotina(int32_t N) { return tavo::ObterDescricaoRotina(N); }
#ifdef __clang__
#pragma clang diagnostic pop
#endif
