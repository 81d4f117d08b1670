// The catalogue of the engine's messages: every text the engine raises or
// reports, each with the occasion that raises it. A fixed text is a constant;
// a text with variable parts is a function that puts them in place. The
// raise sites choose how a text travels (which exception, or which callback
// record); the texts themselves live only here. Generated machines and the
// compiler use some of them too (the configuration and entry-machine
// errors), and tests compare against them.
#pragma once

#include <string>
#include <string_view>

namespace tavo {

// ---- running a recogniser

// A run started without an input string in the thread.
inline constexpr char erEntradaInexistente[] = "Erro Interno do Compilador. Cod. C0001";

// A compiler run whose initial machine was never named.
inline std::string erMaquinaInicialIndefinida(std::string_view compilador) {
  return "A Máquina Inicial Não Foi Definida no Compilador " + std::string(compilador);
}

// A sub-machine run whose initial state was never named.
inline std::string erEstadoInicialIndefinido(std::string_view maquina) {
  return "O Estado Inicial Não Foi Definido na Sub Máquina " + std::string(maquina);
}

// A machine whose entry machine does not exist, when it runs, when it is
// linked or when a generated machine binds it: the entry machine's name,
// then the machine's own name.
inline std::string erMaquinaEntradaInexistente(std::string_view entrada, std::string_view maquina) {
  return "A sub maquina de entrada \"" + std::string(entrada) + "\" da sub maquina \"" + std::string(maquina) +
         "\" não foi encontrada.";
}

// A step from a state that has no transition for the current atom and no
// empty one, or adaptive work or steps that consume nothing past their
// bound; reported at the input's position.
inline constexpr char erAtomoNaoEsperado[] = "Encontrado Atomo Não Esperado - ";

// A semantic routine raised something other than an abort: the routine's
// name follows the text.
inline std::string erRotinaSemantica(std::string_view rotina) {
  return "Ocorreu um Erro na Execução de uma Ação Semântica." + std::string(rotina);
}

// Sub-machine runs and adaptive actions nested past the bound.
inline std::string erLimiteAninhamento(int limite) {
  return "Excedido o limite de " + std::to_string(limite) +
         " chamadas aninhadas de sub máquinas e ações adaptativas";
}

// A step asked of a state that no sub-machine owns.
inline std::string erEstadoSemSubMaquina(std::string_view estado) {
  return "O estado " + std::string(estado) + " não pertence a uma sub máquina";
}

// The run ended but the input's end marker was not reached.
inline constexpr char erFinalizacaoTexto[] = "Erro na finalizacao do texto fonte.";

// ---- building the automaton

// Followed by the name of the machine, state or function that a
// configuration loop of a generated machine does not find.
inline constexpr char erInicializacao[] = "Erro Interno de Inicialização - ";

// A second transition defined for one atom of a state.
inline std::string erTransicaoDuplicada(std::string_view estado, std::string_view atomo) {
  return "O estado de origem " + std::string(estado) + " já possui uma transição definida para o átomo \"" +
         std::string(atomo) + "\"";
}

// An atom code outside what a transition table can hold.
inline std::string erAtomoForaDaTabela(int atomo, int maximo) {
  return "Átomo " + std::to_string(atomo) + " fora dos limites da tabela de transições (0.." +
         std::to_string(maximo) + ")";
}

// An adaptive function created with an owner that is not a sub-machine.
inline std::string erContainerFuncao(std::string_view funcao) {
  return "E010 - Erro interno do compilador.  O container da função \"" + std::string(funcao) + "\" é inválido.";
}

// Generated code defines an elementary action of a kind other than c, e, i.
inline std::string erTipoAcaoElementar(std::string_view funcao, std::string_view tipo) {
  return "Tipo de acao elementar desconhecido na funcao " + std::string(funcao) + ": \"" + std::string(tipo) + "\"";
}

// A query built with no slot to bind.
inline constexpr char erConsultaSemVariavel[] = "Acao elementar de consulta sem variavel indefinida.";

// ---- adaptive calls

// An argument that is neither a state nor an atom pushed onto a function's
// stack, or an action argument of no kind copied.
inline std::string erTipoParametroIndefinido(std::string_view funcao) {
  return "Tipo indefinido do parametro passado para a funcao " + std::string(funcao) + ".";
}

// A call that pushed a number of arguments other than the parameters.
inline std::string erNumeroArgumentos(int parametros, int argumentos, std::string_view funcao) {
  return "O numero de parametros(" + std::to_string(parametros) + ") e argumentos(" + std::to_string(argumentos) +
         ") na chamada da funcao adaptativa " + std::string(funcao) + " é diferente.";
}

// A function variable whose declared slot type is none of the three kinds.
inline std::string erTipoVariavel(int indice) {
  return "Tipo desconhecido da variavel(" + std::to_string(indice) + ").";
}

// A generator of a function that no sub-machine owns.
inline std::string erFuncaoSemSubMaquina(std::string_view funcao) {
  return "A funcao adaptativa " + std::string(funcao) + " nao pertence a uma sub maquina.";
}

// An elementary action that no function owns reads its function's stack.
inline std::string erAcaoSemFuncao(std::string_view acao) {
  return "Acao elementar " + std::string(acao) + " sem funcao adaptativa.";
}

// A query whose origin state is unbound.
inline constexpr char erConsultaEstadoOrigem[] = "Funcionalidade de consulta a estados origem nao implementada.";

// A typed read of a stack slot that holds another kind.
inline std::string erTipoSlot(int indice, std::string_view tipo) {
  return "A variavel(" + std::to_string(indice) + ") definida na pilha nao é do tipo \"" + std::string(tipo) + "\"";
}

// ---- linking

// The project's semantic library cannot be loaded.
inline std::string erBibliotecaSemantica(std::string_view biblioteca) {
  return "Não conseguiu carregar a biblioteca de rotinas semânticas \"" + std::string(biblioteca) + "\"";
}

// A routine a transition names is not in the semantic library.
inline std::string erRotinaAusente(std::string_view rotina, std::string_view biblioteca) {
  return "Não conseguiu obter o endereço da rotina semântica " + std::string(rotina) + " na biblioteca " +
         std::string(biblioteca);
}

// A called sub-machine, or the sub-machine of a composite action, that no
// loaded module holds.
inline std::string erLinkSubMaquina(std::string_view maquina) {
  return "Erro na Link-Edição.  Projeto não contém Sub Maquina " + std::string(maquina);
}

// The function of a composite action missing from its sub-machine.
inline std::string erLinkFuncao(std::string_view funcao) {
  return "Erro na Link-Edição.  Projeto não contém Funcao Adaptativa " + std::string(funcao);
}

// ---- code files and text files

// An object or executable code file that cannot be opened.
inline std::string erAbrirArquivo(std::string_view arquivo, std::string_view motivo) {
  return "Não foi possível abrir o arquivo \"" + std::string(arquivo) + "\": " + std::string(motivo) + ".";
}

// A code file name that names a folder, FIFO or device.
inline std::string erArquivoNaoComum(std::string_view arquivo) {
  return erAbrirArquivo(arquivo, "não é um arquivo comum");
}

// A code file too large to be read, or one memory ran out for.
inline std::string erLerArquivo(std::string_view arquivo, std::string_view motivo) {
  return "Não foi possível ler o arquivo \"" + std::string(arquivo) + "\": " + std::string(motivo) + ".";
}

// Reading a code file failed.
inline constexpr char erLeituraCodigo[] = "Falha na leitura de um arquivo de código.";

// Object code saved while no machine is under construction.
inline std::string erSemMaquinaGerada(std::string_view arquivo) {
  return "Não há sub máquina gerada para gravar em " + std::string(arquivo);
}

// An object code the project needs is not there.
inline std::string erArquivoObjetoAusente(std::string_view arquivo) {
  return "Não encontrado arquivo objeto - " + std::string(arquivo);
}

// Reading the input file of a run failed.
inline std::string erLeituraEntrada(std::string_view arquivo) {
  return "Falha na leitura de " + std::string(arquivo) + ".";
}

// A whole file could not be written or put in place (the system's reason
// follows).
inline std::string erGravarArquivo(std::string_view arquivo, std::string_view motivo) {
  return "Não foi possível gravar o arquivo " + std::string(arquivo) + ": " + std::string(motivo) + ".";
}

// A file its owner made read-only is never replaced.
inline std::string erSomenteLeitura(std::string_view arquivo) {
  return "O arquivo " + std::string(arquivo) + " é somente para leitura: não foi gravado.";
}

// The backup copy of a file could not be kept.
inline std::string erGuardarCopia(std::string_view copia, std::string_view motivo) {
  return "Não foi possível guardar a cópia " + std::string(copia) + ": " + std::string(motivo) + ".";
}

// A text file operation (operacao: "gravar", ...) failed.
inline std::string erOperacaoArquivo(std::string_view operacao, std::string_view arquivo, std::string_view motivo) {
  return "Não foi possível " + std::string(operacao) + " o arquivo " + std::string(arquivo) + ": " +
         std::string(motivo) + ".";
}

// Text written to a text file that is not open.
inline std::string erArquivoFechado(std::string_view arquivo) {
  return "O arquivo " + std::string(arquivo) + " não está aberto.";
}

// A warning: the statistics file of a run could not be written (the reason
// follows).
inline std::string erEstatisticas(std::string_view motivo) {
  return "As estatísticas da execução não foram gravadas. " + std::string(motivo);
}

// ---- files and folders (the system's reason, in Portuguese, follows)

// A failure of the file-system library that names no file.
inline std::string erFalhaSemArquivo(std::string_view motivo) {
  return "Uma operação com arquivos falhou: " + std::string(motivo) + ".";
}

// Memory ran out in the middle of an operation. A fixed text, so that
// reporting it asks for no memory.
inline constexpr char erMemoriaInsuficiente[] = "Operação cancelada: memória insuficiente.";

// A failure of the file-system library with one file or folder, or two.
inline std::string erFalhaArquivoOuPasta(std::string_view arquivo, std::string_view outro, std::string_view motivo) {
  std::string mensagem = "Operação com o arquivo ou pasta \"" + std::string(arquivo) + "\"";
  if (!outro.empty()) mensagem += " e \"" + std::string(outro) + "\"";
  return mensagem + " falhou: " + std::string(motivo) + ".";
}

// The current folder is gone.
inline std::string erPastaAtual(std::string_view motivo) {
  return "Não foi possível obter a pasta atual: " + std::string(motivo) + ".";
}

// A folder that cannot be made the current one.
inline std::string erEntrarNaPasta(std::string_view pasta, std::string_view motivo) {
  return "Não foi possível entrar na pasta \"" + std::string(pasta) + "\": " + std::string(motivo) + ".";
}

// ---- source emission

// The source writer's context stack is full.
inline constexpr char erPilhaCheia[] = "Estouro da Capacidade da Pilha Interna";

// The source writer's context stack is popped while empty.
inline constexpr char erPilhaVazia[] = "Tentativa de Desempilhar Elemento de uma Pilha Vazia";

// A machine named like its compiler: its unit would replace the compiler's.
inline std::string erUnidadeDoCompilador(std::string_view maquina) {
  return "A sub maquina \"" + std::string(maquina) +
         "\" tem o nome do compilador; sua unidade sobrescreveria a unidade do compilador.";
}

// A transition names a semantic routine that cannot be written as a name.
inline std::string erNomeRotina(std::string_view rotina) {
  return "O nome da rotina semântica \"" + std::string(rotina) + "\" não é um identificador válido.";
}

// ---- component streams

// A name longer than the short string that a stream keeps it in, when a
// machine, an object code or an executable code is written: its first 32
// characters are shown.
inline std::string erNomeLongoDemais(std::string_view nome) {
  return "E021 - O nome \"" + std::string(nome.substr(0, 32)) +
         "...\" tem mais de 255 caracteres e não pode ser gravado.";
}

// A reference to a component without a name (when writing).
inline std::string erReferenciaSemNome(std::string_view classe) {
  return "Cannot write a reference to an unnamed " + std::string(classe) + " component";
}

// A value of a kind the property does not take.
inline constexpr char erValorInvalido[] = "Invalid property value";

// A length or value runs past the end of the stream.
inline constexpr char erLeituraFluxo[] = "Stream read error";

// A value tag past the last one known.
inline std::string erTagDesconhecida(int tag) { return "Unknown value tag " + std::to_string(tag); }

// Records or lists nested past the reader's depth bound.
inline constexpr char erAninhamentoFluxo[] = "Stream nested too deep";

// Counts in the stream ask for more table entries than its size justifies.
inline constexpr char erMemoriaFluxo[] = "Stream asks for more memory than its size allows";

// The stream does not open with the signature.
inline constexpr char erFormatoFluxo[] = "Invalid stream format";

// A property named twice in one record.
inline std::string erPropriedadeRepetida(std::string_view propriedade) {
  return "Property " + std::string(propriedade) + " given twice";
}

// A property the class neither publishes nor defines.
inline constexpr char erPropriedadeInexistente[] = "Property does not exist";

// A record of a class missing from the registry.
inline std::string erClasseInexistente(std::string_view classe) {
  return "Class " + std::string(classe) + " not found";
}

// No free name for the root among the components the global lookup knows.
inline std::string erSemNomeLivre(std::string_view nome) { return "No free name for " + std::string(nome); }

// A reference to a name that resolves to nothing.
inline std::string erReferenciaNaoResolvida(std::string_view nome) {
  return "Unresolved reference to " + std::string(nome);
}

// A reference to a component of a class the field does not take.
inline std::string erReferenciaDeOutraClasse(std::string_view nome, std::string_view classe) {
  return "Invalid property value: " + std::string(nome) + " is a " + std::string(classe);
}

// A module atom number outside the machine's atom images.
inline std::string erAtomoLocal(int local, std::string_view maquina) {
  return "O átomo local " + std::to_string(local) + " da sub máquina \"" + std::string(maquina) +
         "\" está fora da sua tabela de átomos.";
}

// An atom a machine imports that no loaded module exports.
inline std::string erAtomoNaoExportado(std::string_view atomo, std::string_view maquina) {
  return "O átomo \"" + std::string(atomo) + "\" da sub máquina \"" + std::string(maquina) +
         "\" não é exportado por nenhum módulo carregado.";
}

// An atom code in a stream outside the atom range.
inline std::string erAtomoForaDosLimites(int atomo) { return "Átomo " + std::to_string(atomo) + " fora dos limites"; }

// A model record without the name its class needs.
inline std::string erSemNome(std::string_view classe) { return std::string(classe) + " sem nome"; }

// Two transitions of one state for the same atom in a stream.
inline std::string erDuasTransicoes(std::string_view estado, int atomo) {
  return "O estado " + std::string(estado) + " tem duas transições para o átomo " + std::to_string(atomo);
}

// An elementary action record without a kind.
inline constexpr char erAcaoSemTipo[] = "aAcaoElementar sem Tipo";

// ---- components and lists

// A component name the naming rules refuse.
inline std::string erNomeComponenteInvalido(std::string_view nome) {
  return "''" + std::string(nome) + "'' is not a valid component name";
}

// A second component of one name under one owner.
inline std::string erComponenteRepetido(std::string_view nome) {
  return "A component named " + std::string(nome) + " already exists";
}

// An index outside a list.
inline std::string erIndiceLista(int indice) { return "List index out of bounds (" + std::to_string(indice) + ")"; }

}  // namespace tavo
