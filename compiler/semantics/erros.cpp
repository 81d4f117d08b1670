/*
 * Holds the message catalogue as a constexpr table indexed by the underlying value of Mensagem,
 * with its order checked at compile time. A message is formatted by putting one argument into the
 * template's first placeholder, and Falhar raises EAbort carrying the result.
 */
#include "compiler/semantics/erros.h"

#include <array>

#include "engine/excecoes.h"

namespace tavo {

namespace {

// One catalogue row: the code it answers to and its exact template text.
struct EntradaCatalogo {
  Mensagem Codigo;
  const char* Texto;
};

// The 33 rows are 17 coded module errors, 8 internal ones, the two uncoded messages and 6 feature
// names. A new message needs its enumerator, a row in the same position and a larger size here.
constexpr std::array<EntradaCatalogo, 33> kCatalogo{{
    {Mensagem::E002, "E002 - Átomo númerico inválido \"%s\""},
    {Mensagem::E003, "E003 - O átomo \"%s\" não pode ser usado numa sub maquina que lê caracteres."},
    {Mensagem::E004, "E004 - O átomo de retorno \"%s\" já foi definido anteriormente"},
    {Mensagem::E005, "E005 - Átomo de retorno indefinido."},
    {Mensagem::E006, "E006 - Átomo de retorno \"%s\" invalido."},
    {Mensagem::E009, "E009 - A chamada de uma sub-máquina não pode conter estados de origem e destino diferentes."},
    {Mensagem::E010, "E010 - Erro interno do compilador.  O container da função \"%s\" é inválido."},
    {Mensagem::E011, "E011 - O estado \"%s\" foi referenciado por uma transicao mas não foi definido posteriormente"},
    {Mensagem::E012, "E012 - Estado de origem \"%s\" indefinido."},
    {Mensagem::E013, "E013 - Estado de destino \"%s\" indefinido."},
    {Mensagem::E014, "E014 - A função \"%s\" já foi definida anteriormente."},
    {Mensagem::E015, "E015 - A função \"%s\" foi utilizada numa ação adaptativa, porém não foi definida."},
    {Mensagem::E016, "E016 - Parametro \"%s\" indefinido."},
    {Mensagem::E017, "E017 - Número de parametros incorretos.  A funcao possui %d parametros."},
    {Mensagem::E018, "E018 - A variavel \"%s\" já foi definida anteriomente."},
    {Mensagem::E019, "E019 - A declaracao incorreta do estado \"%s\" na acao adaptativa elementar."},
    {Mensagem::E020, "E020 - A producao \"(%s).\" nao pode ser utilizada em funcoes adaptativas."},
    {Mensagem::E900, "E900 - Erro interno do sistema.  Favor entrar em contato com suporte."},
    {Mensagem::E901, "E901 - Erro interno do sistema.  Favor entrar em contato com suporte."},
    {Mensagem::E902, "E902 - Erro interno do sistema.  Favor entrar em contato com suporte."},
    {Mensagem::E903, "E903 - Erro interno do sistema.  Favor entrar em contato com suporte."},
    {Mensagem::E904, "E904 - Erro interno do sistema.  Favor entrar em contato com suporte."},
    {Mensagem::E905, "E905 - Erro interno do sistema.  Favor entrar em contato com suporte."},
    {Mensagem::E906, "E906 - Erro interno do sistema.  Favor entrar em contato com suporte."},
    {Mensagem::E907, "E907 - Erro interno do sistema.  Favor entrar em contato com suporte."},
    {Mensagem::NaoPermitido,
     "A sub maquina de entrada para %s não permite a manipulação de cadeias de caracteres"},
    {Mensagem::NaoImplementado, "O seguinte recurso não foi implementado. (%s)"},
    {Mensagem::CadeiaOrigem, "Cadeia de caracteres com mais de um caracter como átomo origem"},
    {Mensagem::CadeiaOrigemMaiuscula, "Cadeia de Caracteres com mais de um caracter como átomo origem"},
    {Mensagem::ArgumentoAtomo, "Argumento do tipo Atomo na chamada de uma funcao adaptativa."},
    {Mensagem::ArgumentoSubMaquina, "Argumento do tipo Sub Maquina na chamada de uma funcao adaptativa."},
    {Mensagem::QualquerNumero, "Operacao <qualquer-numero> numa acao elementar."},
    {Mensagem::QualquerString, "Operacao <qualquer-string> numa acao elementar."},
}};

// Each row's code must equal its index, and the last enumerator plus one must equal the table
// size. An enumerator appended without a row fails that second test.
constexpr bool CatalogoEmOrdem() {
  for (std::size_t i = 0; i < kCatalogo.size(); ++i)
    if (static_cast<std::size_t>(kCatalogo[i].Codigo) != i) return false;
  return static_cast<std::size_t>(Mensagem::QualquerString) + 1 == kCatalogo.size();
}
// A misordered or short table stops the build instead of producing the wrong text at run time.
static_assert(CatalogoEmOrdem(), "the catalogue is indexed by Mensagem");

// Replaces the first "%s" or "%d" of the template.
std::string Substituir(std::string_view modelo, std::string_view argumento) {
  // Only the first placeholder is filled, and %d takes the text argument too. E017 with 3 reads
  // "...possui 3 parametros." A lone trailing % is left as it is.
  for (std::size_t i = 0; i + 1 < modelo.size(); ++i) {
    if (modelo[i] == '%' && (modelo[i + 1] == 's' || modelo[i + 1] == 'd'))
      return std::string(modelo.substr(0, i)).append(argumento).append(modelo.substr(i + 2));
  }
  // A template without a placeholder comes back unchanged and the argument is dropped.
  return std::string(modelo);
}

}  // namespace

// Direct indexing is valid for every enumerator because the static_assert ties the table to the
// enum.
std::string_view TextoMensagem(Mensagem m) { return kCatalogo[static_cast<std::size_t>(m)].Texto; }

std::string FormatarMensagem(Mensagem m, std::string_view argumento) {
  return Substituir(TextoMensagem(m), argumento);
}

// The number goes through std::to_string and then the text path.
std::string FormatarMensagem(Mensagem m, int32_t numero) { return FormatarMensagem(m, std::to_string(numero)); }

void Falhar(Mensagem m, std::string_view argumento) { throw EAbort(FormatarMensagem(m, argumento)); }

// The not-implemented template gets the feature's own text in its parentheses; ArgumentoAtomo, for
// example, names the atom-argument call.
void FalharNaoImplementado(Mensagem recurso) { Falhar(Mensagem::NaoImplementado, TextoMensagem(recurso)); }

}  // namespace tavo
