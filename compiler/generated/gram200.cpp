// The module syntax: the header that names the machine, its return atoms and
// its entry machine, then the productions (each parsed by Prod200), then the
// adaptive functions (each parsed by Func200), then the end of the text.
#include "compiler/generated/descricao_maquina.h"

namespace tavo {

namespace {

const LinhaTransicao linhas[] = {
    {"e1", automatoTK, "e2"},
    {"e2", idTK, "e3", "DefinirMaquinaCorrente"},
    {"e3", lparenTK, "e5"},
    {"e5", idTK, "e6", "DefinirAtomoSubMaquina"},
    {"e6", rparenTK, "e7"},
    {"e6", commaTK, "e5"},
    {"e7", productionsTK, "e4", "InicioCompilacaoProducao"},
    {"e7", inputTK, "e10"},
    {"e10", idTK, "e11", "DefinirSubMaquinaEntrada"},
    {"e11", productionsTK, "e4", "InicioCompilacaoProducao"},
    {"e4", functionsTK, "e12"},
    {"e4", idTK, "e4", Nenhuma, "Prod200"},
    {"e4", lparenTK, "e4", Nenhuma, "Prod200"},
    {"e4", SBProductionTK, "e8", "DefinirTransicaoAnalisada"},
    {"e4", eofTK, "e9", "VerificarErrosSemanticos", Nenhuma, SBGrammarTK},
    {"e8", dotTK, "e4"},
    {"e12", idTK, "e12", "InicioCompilacaoFuncao", "Func200"},
    {"e12", SBFunctionTK, "e12", "TerminoCompilacaoFuncao"},
    {"e12", eofTK, "e9", "VerificarErrosSemanticos", Nenhuma, SBGrammarTK},
    {"e9", emptyTK, Retorna},
};

}  // namespace

const DescricaoMaquina Gram200{"Gram200", "Scan200", false, linhas};

}  // namespace tavo
